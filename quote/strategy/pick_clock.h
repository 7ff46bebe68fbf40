#pragma once
// The "now" of the stock-picking front ends: condition dates, the check
// that a condition's date lies in the past, the default span of a run.
// The local clock unless a test sets its own. Set it before the front ends
// are made and clear it after they are gone; reading it is for the GUI
// thread.

#include <quote/orvex_global.h>

#include <QDateTime>

#include <functional>

namespace Orvex {

// The current local date and time.
ORVEX_EXPORT QDateTime PickNow();
// Replaces the clock; an empty function restores the local clock.
ORVEX_EXPORT void SetPickClock(std::function<QDateTime()> clock);

}  // namespace Orvex
