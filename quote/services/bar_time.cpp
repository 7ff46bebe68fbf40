/*
 * Converts packed bar times and yyyymmdd dates into dates, group numbers and local times for the
 * calendar periods. CalendarGroup works by integer arithmetic on the date, while DayAnalyTime
 * gives midnight of the date or of its period's start and takes the quarter's start from
 * CalendarAnalyKey.
 */
#include "quote/services/bar_time.h"

#include "formula/kernel/quote_time.h"

namespace Orvex {

namespace {

constexpr time_t kDaySeconds = 86400;

}  // namespace

int BarDate(long_short time) { return GetDateFromQuoteTime(LongShort2QuoteTime(time, false)); }

bool IsDayTypePeriod(Period period) {
  return period == PERIOD_DAY || period == PERIOD_WEEK || period == PERIOD_MONTH || period == PERIOD_QUARTER ||
         period == PERIOD_YEAR;
}

// The formula engine's key computation serves the calendar periods.
QuoteTime CalendarAnalyKey(int date, Period period) {
  static const short noSections[8] = {};
  return ::GetAnalyQuoteTime(noSections, Date2QuoteTime(date), short(period), 1);
}

long long CalendarGroup(int date, Period period) {
  switch (period) {
    case PERIOD_DAY: return date;
    case PERIOD_WEEK: {
      const QDate day(date / 10000, date / 100 % 100, date % 100);
      // Qt counts Monday as 1 and Sunday as 7, so a Wednesday goes back three days and a Sunday
      // stays.
      return day.toJulianDay() - day.dayOfWeek() % 7;  // back to Sunday
    }
    case PERIOD_MONTH: return date / 100;
    // Year and quarter from 0: 20240515 gives 20240 + (5 - 1) / 3 = 20241.
    case PERIOD_QUARTER: return date / 10000 * 10 + (date / 100 % 100 - 1) / 3;
    case PERIOD_YEAR: return date / 10000;
    default: return -1;
  }
}

time_t DayAnalyTime(int date, Period period, bool periodStart) {
  if (!periodStart) return Date2Time_t(date);
  switch (period) {
    case PERIOD_WEEK: return Date2Time_t(date) - GetWeek(date) * kDaySeconds;
    case PERIOD_MONTH: return Date2Time_t(date / 100 * 100 + 1);
    case PERIOD_QUARTER: return Date2Time_t(GetDateFromQuoteTime(CalendarAnalyKey(date, period)));
    case PERIOD_YEAR: return Date2Time_t(date / 10000 * 10000 + 101);
    default: return Date2Time_t(date);
  }
}

}  // namespace Orvex
