#pragma once
// Bar times of a period, over any source of trading hours: the quote
// communicator's caches or the context's quote link (both answer
// GetMinuteIdxByMarket and the two GetMinuteByMarket forms). The context's
// GetAnalyTime and GetAnalyQuoteTime (quote/services/context/analy_time.h)
// and the local history store are built on these. Stateless, any thread.

#include <quote/comm/stock_code.h>
#include <quote/facade/chart_records.h>
#include <quote/facade/period.h>
#include <quote/orvex_global.h>
#include <quote/services/quote_time.h>

#include <ctime>

namespace Orvex {

// The date (yyyymmdd) and the minute of the day of a packed minute bar time.
ORVEX_EXPORT int BarDate(long_short time);
inline int BarMinute(long_short time) { return int(time & 0xFFFF); }
// Day, week, month, quarter and year.
ORVEX_EXPORT bool IsDayTypePeriod(Period period);
// The combining key of a day-type period for a date: the date, the Monday of
// its week, the first of its month, the first day of the last month of its
// quarter, January 1.
ORVEX_EXPORT QuoteTime CalendarAnalyKey(int date, Period period);
// The group of a date in a day-type period, as a number: equal for two
// dates exactly when DayAnalyTime with periodStart is (the day, the week
// from Sunday, the month, the quarter, the year); -1 for other periods.
ORVEX_EXPORT long long CalendarGroup(int date, Period period);
// Local midnight of the date, or with periodStart of the start of the week
// (Sunday), month, quarter (its last month) or year holding it.
ORVEX_EXPORT time_t DayAnalyTime(int date, Period period, bool periodStart);

// The local time of a bar: minute periods the end of the bar, or with n > 1
// the end of its group of n bars; day-type periods as DayAnalyTime. -1 for
// multi-day, periods 13-20 and above 21.
template <class Hours>
time_t AnalyTimeWith(const Hours& hours, const tagCodeWithNkey& stock, Period period, long_short time, int n,
                     bool periodStart) {
  if (IsMinutePeriod(period)) {
    const int index = hours.GetMinuteIdxByMarket(stock, period, short(BarMinute(time)));
    const CustomPeriod groups{period, n, QString()};
    const int minute = n > 1 ? hours.GetMinuteByMarket(stock, groups, short(index / n + 1))
                             : hours.GetMinuteByMarket(stock, period, short(index));
    return QuoteTime2Time_t(Minutes2QuoteTime(BarDate(time), minute));
  }
  if (!IsDayTypePeriod(period)) return -1;
  return DayAnalyTime(int(time), period, periodStart);
}

// The combining key of a minute: the end of the group of n bars of the
// period that holds it (n below 1 counts as 1).
template <class Hours>
QuoteTime MinuteAnalyKey(const Hours& hours, const tagCodeWithNkey& stock, Period period, int date, int minute,
                         int n) {
  const int per = n < 1 ? 1 : n;
  const int index = hours.GetMinuteIdxByMarket(stock, period, short(minute));
  const int bar = index / per * per;
  return Minutes2QuoteTime(date, hours.GetMinuteByMarket(stock, period, short(bar)));
}

}  // namespace Orvex
