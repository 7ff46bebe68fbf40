#pragma once
// The program's platform helpers, exported under plain C names. Every text
// result is owned by the program and stays valid for the process; the
// caller never frees it. Each is filled once on first use (the first call
// of ApplicationHomePath comes from main before other threads run; the
// others are called on the GUI thread).

#include <QString>

#include "app/shell/host_global.h"

extern "C" {
// The per-user home folder (UTF-8, no trailing separator).
HOST_EXPORT const char* ApplicationHomePath();
// Removes the title bar of the window that holds the native view: `view`
// is a widget's winId(). Unknown views are ignored.
HOST_EXPORT void hideWindowCaptionBar(void* view);
// The program's version text, for example "3.0.2".
HOST_EXPORT const char* GetMainExecutableVersion();
// GetMainExecutableVersion as a number (see versionNumber).
HOST_EXPORT int GetMainExecutableVersionNum();
// The machine's serial number: its first hardware address; empty when none.
HOST_EXPORT const char* GetDiskId();
// The machine's UUID from its machine id; empty when none.
HOST_EXPORT const char* GetSystemUuid();
}

namespace orvex::shell {

// "a.b.c" gives a * 1000000 + b * 10000 + c, "a.b" gives a * 1000000 and a
// text without a dot 0. Each part counts its leading digits (after blanks
// and a sign; 0 when none); the result saturates at the int range.
int versionNumber(const QString& text);

}  // namespace orvex::shell
