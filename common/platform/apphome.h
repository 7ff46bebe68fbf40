#pragma once
// Where the application lives. Every library that needs these folders
// compiles this code in (hidden), so no copy interposes on another.

#include <QString>

namespace orvex::platform {

// Per-user home folder of the application: findHomeFolder() under the
// user's home. ORVEX_HOME overrides it (tests). Thread-safe; the result is
// computed once unless the override is set.
QString applicationHomePath();

// The same folder as UTF-8 text for C callers; every text handed out stays
// valid for the life of the process, and the same text gives the same
// pointer.
const char* applicationHomePathText();

// Folder of the installed program (read-only content). ORVEX_APPDIR
// overrides it (tests); otherwise QCoreApplication::applicationDirPath.
QString applicationDirPath();

// How many names findHomeFolder tries under the user's home.
constexpr int kHomeFolderTries = 16;

// The folder "<home>/.<bundle id>", created when missing. While a file, a
// dangling link or a folder we may not write holds the name, one more dot goes
// in front of the last component, at most kHomeFolderTries names in all.
// Then, or when `home` is no folder, the standard application-data folder
// (created); the working directory when even that cannot be made.
QString findHomeFolder(const QString& home);

}  // namespace orvex::platform
