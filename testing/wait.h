#pragma once
// Waiting on a condition with a bound, instead of fixed sleeps.

#include <functional>

namespace orvex::testing {

// The bound of every wait for something that must come (an answer, a
// request, a window, a log line): it ends as soon as the thing comes, so it
// costs nothing when the machine is fast, and a sanitizer build on two
// loaded cores can take many seconds for what takes milliseconds alone.
// Waits of the fixtures default to it; a test never passes a shorter one.
inline constexpr int kEventMs = 60000;

// Polls `done` (processing Qt events between polls) until it returns true
// or `timeoutMs` has passed, asking at most every `pollMs` (for conditions
// that cost something to ask, such as another program's windows). Returns
// the last result of `done`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = kEventMs, int pollMs = 1);

// Processes Qt events for `ms` milliseconds: for checking that something
// does NOT happen within a short window. What must happen meanwhile is
// waited for with waitUntil, never assumed to fit in the window.
void settle(int ms);

// Runs `work` in a child process (fork) and waits at most `timeoutMs` for
// it to end: its result (0 to 255) as the child's exit status, or -1 when
// it did not end in time (the child is then killed) or died of a signal.
// For code that may never return, such as a loop that misses a read error.
int resultWithin(int timeoutMs, const std::function<int()>& work);

}  // namespace orvex::testing
