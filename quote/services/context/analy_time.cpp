#include "quote/services/context/analy_time.h"

#include <algorithm>

#include "formula/kernel/quote_time.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

constexpr time_t kDaySeconds = 86400;

int dateOfBar(long_short time) { return GetDateFromQuoteTime(LongShort2QuoteTime(time, false)); }
int minuteOfBar(long_short time) { return int(time & 0xFFFF); }

bool isDayType(Period period) {
  return period == PERIOD_DAY || period == PERIOD_WEEK || period == PERIOD_MONTH ||
         period == PERIOD_QUARTER || period == PERIOD_YEAR;
}

// Day, week, month, quarter and year keys need no trading hours: the
// formula engine's key computation serves them.
QuoteTime calendarKey(int date, Period period) {
  static const short noSections[8] = {};
  return ::GetAnalyQuoteTime(noSections, Date2QuoteTime(date), short(period), 1);
}

// The end of the group of n bars of `period` that holds the minute.
QuoteTime minuteKey(const IQuoteLink& quotes, const tagCodeWithNkey& stock, Period period, int date,
                    int minute, int n) {
  const int per = n < 1 ? 1 : n;
  const int index = quotes.GetMinuteIdxByMarket(stock, period, short(minute));
  const int bar = index / per * per;
  return Minutes2QuoteTime(date, quotes.GetMinuteByMarket(stock, period, short(bar)));
}

time_t periodStart(int date, Period period) {
  switch (period) {
    case PERIOD_WEEK: return Date2Time_t(date) - GetWeek(date) * kDaySeconds;
    case PERIOD_MONTH: return Date2Time_t(date / 100 * 100 + 1);
    case PERIOD_QUARTER: return Date2Time_t(GetDateFromQuoteTime(calendarKey(date, period)));
    case PERIOD_YEAR: return Date2Time_t(date / 10000 * 10000 + 101);
    default: return Date2Time_t(date);
  }
}

}  // namespace

time_t GetAnalyTime(const tagCodeWithNkey& stock, Period period, long_short time, int n,
                    bool periodStart) {
  return GetAnalyTime(COrvexGlobal::Instance(), stock, period, time, n, periodStart);
}

time_t GetAnalyTime(const COrvexGlobal& context, const tagCodeWithNkey& stock, Period period,
                    long_short time, int n, bool start) {
  if (IsMinutePeriod(period)) {
    const IQuoteLink& quotes = context.quoteLink();
    const int index = quotes.GetMinuteIdxByMarket(stock, period, short(minuteOfBar(time)));
    const CustomPeriod groups{period, n, QString()};
    const int minute = n > 1 ? quotes.GetMinuteByMarket(stock, groups, short(index / n + 1))
                             : quotes.GetMinuteByMarket(stock, period, short(index));
    return QuoteTime2Time_t(Minutes2QuoteTime(dateOfBar(time), minute));
  }
  if (!isDayType(period))
    return -1;
  const int date = int(time);
  return start ? periodStart(date, period) : Date2Time_t(date);
}

QuoteTime GetAnalyQuoteTime(const tagCodeWithNkey& stock, Period period, long_short time, int n) {
  return GetAnalyQuoteTime(COrvexGlobal::Instance(), stock, period, time, n);
}

QuoteTime GetAnalyQuoteTime(const COrvexGlobal& context, const tagCodeWithNkey& stock,
                            Period period, long_short time, int n) {
  if (IsMinutePeriod(period))
    return minuteKey(context.quoteLink(), stock, period, dateOfBar(time), minuteOfBar(time), n);
  return isDayType(period) ? calendarKey(int(time), period) : 0;
}

QuoteTime GetAnalyQuoteTime(const tagCodeWithNkey& stock, QuoteTime qt, Period period, int n) {
  return GetAnalyQuoteTime(COrvexGlobal::Instance(), stock, qt, period, n);
}

QuoteTime GetAnalyQuoteTime(const COrvexGlobal& context, const tagCodeWithNkey& stock, QuoteTime qt,
                            Period period, int n) {
  if (IsMinutePeriod(period))
    return minuteKey(context.quoteLink(), stock, period, GetDateFromQuoteTime(qt),
                     GetMinutesFromQuoteTime(qt), n);
  return isDayType(period) ? calendarKey(GetDateFromQuoteTime(qt), period) : qt;
}

long GetAnalyTimeSpan(const tagCodeWithNkey& stock, Period period, const AnalyData* bars, long n) {
  return GetAnalyTimeSpan(COrvexGlobal::Instance(), stock, period, bars, n);
}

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
  if (!localtime_r(&now, &tm))
    return false;
  const int minute = tm.tm_hour * 60 + tm.tm_min;
  return minute >= 905 && minute <= 930;
}

}  // namespace Orvex
