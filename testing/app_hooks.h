#pragma once
// Work the test main does before it makes the application object (for
// example Qt WebEngine's start-up settings). A test program registers its
// hook from a static initialiser:
//   static const bool registered = orvex::testing::addBeforeApplicationHook(&prepare);

namespace orvex::testing {

using BeforeApplicationHook = void (*)();
bool addBeforeApplicationHook(BeforeApplicationHook hook);
// Runs the registered hooks in order (the test main).
void runBeforeApplicationHooks();

}  // namespace orvex::testing
