#pragma once
// The credit pages' clock and month arithmetic on "yyyyMMdd" texts (read as
// one integer; a text that is not a number reads as 0). The month rules are
// the trade module's (trade/module/month_dates.h). Hidden inside libcredit.

#include <QDateTime>
#include <QString>

#include <functional>

namespace credit {

// The current local time, or the test clock's when one is set.
QDateTime now();
// Tests only: a clock in place of the system's; an empty function restores it.
void setClockForTests(std::function<QDateTime()> clock);

// The first day of the following month (December and later go to January
// of the next year).
QString firstOfNextMonth(const QString& date);
// The last day of the date's month; a month outside 1 to 12 gives day 01.
QString lastOfMonth(const QString& date);

}  // namespace credit
