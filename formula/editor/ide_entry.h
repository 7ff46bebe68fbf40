#pragma once
// The formula editor library's C entry points: setting up, releasing and
// configuring its context, and the windows opened on one formula. Each
// window runs modally without a parent; its function returns whether it
// closed accepted, and false before IDE_Initial. Codes are GBK.
// GUI thread only.

#include "formula/editor/edlane_global.h"

extern "C" {
// Sets up the editor's context on the formula root (UTF-8); always true.
EDLANE_EXPORT bool IDE_Initial(const char* rootDir);
// Releases the context's catalogue interface and endpoint; always true.
EDLANE_EXPORT bool IDE_UnInitial();
EDLANE_EXPORT void IDE_SetUserLevel(int level);
// The formula manager; true when closed with "退出" or "选中退出".
EDLANE_EXPORT bool IDE_ShowFormularTree();
// The editor on a new formula of the set.
EDLANE_EXPORT bool IDE_CreateNewFormular(short set);
// The editor on a stored formula, its password asked first; a null or
// empty code opens a new formula. False for a formula not stored.
EDLANE_EXPORT bool IDE_PopFormularInfo(short set, const char* code);
// The information text of a stored formula, saved when accepted.
EDLANE_EXPORT bool IDE_FormularComment(short set, const char* code);
}
