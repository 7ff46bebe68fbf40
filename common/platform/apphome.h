#pragma once
// Where the application lives. Every library that needs these folders
// compiles this code in (hidden), so no copy interposes on another.

#include <QString>

namespace orvex::platform {

// Per-user home folder of the application: findHomeFolder() under the
// user's home. ORVEX_HOME overrides it (tests). Thread-safe; the result is
// computed once unless the override is set. A home that cannot be used is
// still named here; applicationHomeProblem says why.
QString applicationHomePath();

// Why the home cannot be used (it cannot be made, or no file can be made
// in it): the system's reason, such as "Permission denied". Empty when it
// serves. The program does not start without a home.
QString applicationHomeProblem();

// The same folder as UTF-8 text for C callers; every text handed out stays
// valid for the life of the process, and the same text gives the same
// pointer.
const char* applicationHomePathText();

// Folder of the installed program (read-only content). ORVEX_APPDIR
// overrides it (tests); otherwise QCoreApplication::applicationDirPath.
QString applicationDirPath();

// How many names findHomeFolder tries under the user's home.
constexpr int kHomeFolderTries = 16;

// The folder "<home>/.<bundle id>", created when missing. While a file or a
// dangling link holds the name, one more dot goes in front of the last
// component, at most kHomeFolderTries names in all. Then, or when `home`
// is no folder, the standard application-data folder (created). A folder
// found there is the home whether or not it can be used: *problem gets
// the reason it cannot (no second home is made beside it), else empty.
QString findHomeFolder(const QString& home, QString* problem = nullptr);

}  // namespace orvex::platform
