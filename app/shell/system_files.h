#pragma once
// The copy of the shipped folders into the per-user home folder at every
// start: "rts", "config" and "wt" of the application folder. Every shipped
// file replaces the user's copy whole or not at all, except files named
// "wt_config.ini" or "mv_local.ini" (at any depth) that the user already
// has, as long as they are sound: one that is damaged (a folder, unreadable,
// not text, not INI) or, for "mv_local.ini", without "Main/UnitID" is set
// aside as "<name>.damaged-<yyyyMMdd-HHmmss>" and the shipped file copied.
// A folder in the place of any other shipped file is set aside too. Files
// that exist only in the home folder stay. GUI thread, at start-up.

#include <QString>

// Copies the three shipped folders; failures of single files are logged.
void copySystemFile();

// Copies the folder tree `source` into `target` (created when missing, one
// level). With `overwrite`, an existing target file is replaced unless its
// name is on the keep-list. False only when the target folder is missing
// and cannot be created.
bool copyDirectoryFiles(const QString& source, const QString& target, bool overwrite);
