#pragma once
// Waiting on a condition with a bound, instead of fixed sleeps.

#include <functional>

namespace orvex::testing {

// Polls `done` (processing Qt events between polls) until it returns true
// or `timeoutMs` has passed, asking at most every `pollMs` (for conditions
// that cost something to ask, such as another program's windows). Returns
// the last result of `done`. The default bound is generous: a wait ends as
// soon as `done` holds, and a loaded machine can take seconds to answer.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000, int pollMs = 1);

// Processes Qt events for `ms` milliseconds: for checking that something
// does NOT happen within a short window.
void settle(int ms);

// Runs `work` in a child process (fork) and waits at most `timeoutMs` for
// it to end: its result (0 to 255) as the child's exit status, or -1 when
// it did not end in time (the child is then killed) or died of a signal.
// For code that may never return, such as a loop that misses a read error.
int resultWithin(int timeoutMs, const std::function<int()>& work);

}  // namespace orvex::testing
