/*
 * Supplies the current time from one replaceable clock and hands month arithmetic to the trade
 * module's functions.
 */
#include "trade/credit/common/credit_dates.h"

#include "trade/module/month_dates.h"

namespace credit {

namespace {

// A function-local static, so it is built on first use, whatever the start-up order of other
// statics.
std::function<QDateTime()>& testClock() {
  static std::function<QDateTime()> clock;
  return clock;
}

}  // namespace

QDateTime now() {
  const auto& clock = testClock();
  return clock ? clock() : QDateTime::currentDateTime();
}

void setClockForTests(std::function<QDateTime()> clock) { testClock() = std::move(clock); }

QString firstOfNextMonth(const QString& date) { return ::NextMonth(date); }

QString lastOfMonth(const QString& date) { return ::GetMonthLastDay(date); }

}  // namespace credit
