#pragma once
// The formula editor library's C entry points for setting up, releasing
// and configuring its context. GUI thread only.

#include "formula/editor/edlane_global.h"

extern "C" {
// Sets up the editor's context on the formula root (UTF-8); always true.
EDLANE_EXPORT bool IDE_Initial(const char* rootDir);
// Releases the context's catalogue interface and endpoint; always true.
EDLANE_EXPORT bool IDE_UnInitial();
EDLANE_EXPORT void IDE_SetUserLevel(int level);
}
