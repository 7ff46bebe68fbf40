/*
 * Turns bar times into local times or combining keys, with a context's quote link as the source of
 * trading hours. The overloads without a context pass the process's instance to the one that takes
 * it, so each rule stands in one place. The time span builds on GetAnalyTime, while the
 * after-hours test needs only the server clock.
 */
#include "quote/services/context/analy_time.h"

#include <algorithm>

#include "quote/services/bar_time.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

time_t GetAnalyTime(const tagCodeWithNkey& stock, Period period, long_short time, int n,
                    bool periodStart) {
  return GetAnalyTime(COrvexGlobal::Instance(), stock, period, time, n, periodStart);
}

time_t GetAnalyTime(const COrvexGlobal& context, const tagCodeWithNkey& stock, Period period,
                    long_short time, int n, bool start) {
  return AnalyTimeWith(context.quoteLink(), stock, period, time, n, start);
}

QuoteTime GetAnalyQuoteTime(const tagCodeWithNkey& stock, Period period, long_short time, int n) {
  return GetAnalyQuoteTime(COrvexGlobal::Instance(), stock, period, time, n);
}

// Only minute periods need the trading hours and n; the calendar periods work from the date alone.
QuoteTime GetAnalyQuoteTime(const COrvexGlobal& context, const tagCodeWithNkey& stock,
                            Period period, long_short time, int n) {
  if (IsMinutePeriod(period))
    return MinuteAnalyKey(context.quoteLink(), stock, period, BarDate(time), BarMinute(time), n);
  return IsDayTypePeriod(period) ? CalendarAnalyKey(int(time), period) : 0;
}

QuoteTime GetAnalyQuoteTime(const tagCodeWithNkey& stock, QuoteTime qt, Period period, int n) {
  return GetAnalyQuoteTime(COrvexGlobal::Instance(), stock, qt, period, n);
}

QuoteTime GetAnalyQuoteTime(const COrvexGlobal& context, const tagCodeWithNkey& stock, QuoteTime qt,
                            Period period, int n) {
  if (IsMinutePeriod(period))
    return MinuteAnalyKey(context.quoteLink(), stock, period, GetDateFromQuoteTime(qt),
                          GetMinutesFromQuoteTime(qt), n);
  return IsDayTypePeriod(period) ? CalendarAnalyKey(GetDateFromQuoteTime(qt), period) : qt;
}

long GetAnalyTimeSpan(const tagCodeWithNkey& stock, Period period, const AnalyData* bars, long n) {
  return GetAnalyTimeSpan(COrvexGlobal::Instance(), stock, period, bars, n);
}

// Looks at every bar for the extremes, so the bars need not be in order. A single bar gives 0.
long GetAnalyTimeSpan(const COrvexGlobal& context, const tagCodeWithNkey& stock, Period period,
                      const AnalyData* bars, long n) {
  if (n <= 0 || !bars)
    return 0;
  time_t low = GetAnalyTime(context, stock, period, bars[0].time, 1, false);
  time_t high = low;
  for (long i = 1; i < n; ++i) {
    const time_t t = GetAnalyTime(context, stock, period, bars[i].time, 1, false);
    low = std::min(low, t);
    high = std::max(high, t);
  }
  return long(high - low);
}

bool isKcbAfterTradeTime() { return isKcbAfterTradeTime(COrvexGlobal::Instance()); }

bool isKcbAfterTradeTime(const COrvexGlobal& context) {
  const time_t now = time_t(context.quoteLink().GetServerTime());
  std::tm tm{};
  // localtime_r fills the local tm, whereas localtime would share one buffer between threads.
  if (!localtime_r(&now, &tm))
    return false;
  const int minute = tm.tm_hour * 60 + tm.tm_min;
  // Minutes of the day: 15 * 60 + 5 = 905 and 15 * 60 + 30 = 930. Seconds are dropped, so 15:30:59
  // still counts.
  return minute >= 905 && minute <= 930;
}

}  // namespace Orvex
