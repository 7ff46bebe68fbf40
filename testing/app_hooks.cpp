/*
 * Collects function pointers and calls them in the order they were added.
 */
#include "testing/app_hooks.h"

#include <vector>

namespace orvex::testing {
namespace {

std::vector<BeforeApplicationHook>& hooks() {
  // Built on first use, so a static initialiser in another source can register before this one's
  // statics are set up.
  static std::vector<BeforeApplicationHook> list;
  return list;
}

}  // namespace

bool addBeforeApplicationHook(BeforeApplicationHook hook) {
  hooks().push_back(hook);
  return true;
}

void runBeforeApplicationHooks() {
  for (BeforeApplicationHook hook : hooks())
    hook();
}

}  // namespace orvex::testing
