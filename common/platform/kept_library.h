#pragma once
// Libraries the program opens at run time stay mapped until the process
// ends. What such a library made (a widget left in a frame, a style, a
// static, a timer, an accessibility interface) may outlive every call that
// asks for its unloading, and running it after the unmap is a crash far from
// its cause. Every run-time load goes through here; an unload() or dlclose()
// afterwards only drops the reference.

#include <QLibrary>

namespace orvex::platform {

// Loads `library` (its file name set) so that it is never unmapped; other
// hints set before stay. Thread-safe as QLibrary::load.
bool loadKept(QLibrary& library);

// dlopen() with the same promise, for code outside Qt's loader: RTLD_NOW and
// RTLD_LOCAL besides. Null on failure, as dlopen.
void* openKept(const char* path);

}  // namespace orvex::platform
