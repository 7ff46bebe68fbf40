/*
 * Opens libraries through Qt or dlopen with a flag that keeps them mapped after any close.
 */
#include "common/platform/kept_library.h"

#include <dlfcn.h>

namespace orvex::platform {

bool loadKept(QLibrary& library) {
  library.setLoadHints(library.loadHints() | QLibrary::PreventUnloadHint);
  return library.load();
}

void* openKept(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE); }

}  // namespace orvex::platform
