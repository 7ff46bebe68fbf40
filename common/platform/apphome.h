#pragma once
// Where the application lives. Every library that needs these folders
// compiles this code in (hidden), so no copy interposes on another.

#include <QString>

namespace orvex::platform {

// Per-user home folder of the application: $HOME/.<bundle id>, created
// when missing (another dot is put in front while a file blocks the name).
// ORVEX_HOME overrides it (tests). Falls back to the working directory.
// Thread-safe; the result is computed once unless the override is set.
QString applicationHomePath();

// The same folder as UTF-8 text for C callers; every text handed out stays
// valid for the life of the process.
const char* applicationHomePathText();

// Folder of the installed program (read-only content). ORVEX_APPDIR
// overrides it (tests); otherwise QCoreApplication::applicationDirPath.
QString applicationDirPath();

}  // namespace orvex::platform
