// The computations the formula engine has as well come from its helpers
// (formula/kernel/quote_time.h); these names forward to them.

#include "quote/services/quote_time.h"

#include "formula/kernel/quote_time.h"

namespace Orvex {

namespace {

constexpr qint64 kE3 = 1000, kE5 = 100000, kE7 = 10000000, kE9 = 1000000000, kE11 = 100000000000,
                 kE13 = 10000000000000;
constexpr int kMinutesPerDay = 1440;

// mktime of a local wall-clock time, daylight saving off.
time_t localTime(int date, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = date / 10000 - 1900;
  tm.tm_mon = date / 100 % 100 - 1;
  tm.tm_mday = date % 100;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = 0;
  return std::mktime(&tm);
}

}  // namespace

QuoteTime Minutes2QuoteTime(int date, int minuteOfDay) {
  return ::Minutes2QuoteTime(date, minuteOfDay);
}
QuoteTime Date2QuoteTime(int date) { return ::Date2QuoteTime(date); }
QuoteTime YearMonth2QuoteTime(int yearMonth) { return ::YearMonth2QuoteTime(yearMonth); }
QuoteTime Year2QuoteTime(int year) { return ::Year2QuoteTime(year); }

QuoteTime LongShort2QuoteTime(long_short time, bool isDate) {
  if (isDate)
    return qint64(time) * kE9;
  const qint64 date = (qint64(time >> 27) + 2004) * 10000 + ((time >> 16) & 2047);
  const int minutes = int(time & 0xFFFF);
  return date * kE9 + (minutes / 60) * kE7 + (minutes % 60) * kE5;
}

QuoteTime Time_t2QuoteTime(time_t time) {
  std::tm tm{};
  if (!localtime_r(&time, &tm))
    return 0;
  const qint64 date = (tm.tm_year + 1900) * 10000LL + (tm.tm_mon + 1) * 100 + tm.tm_mday;
  return date * kE9 + tm.tm_hour * kE7 + tm.tm_min * kE5 + tm.tm_sec * kE3;
}

QuoteTime Timepoint2QuoteTime(MicrosecondTimepoint time) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time - seconds);
  return Time_t2QuoteTime(time_t(seconds.time_since_epoch().count())) + ms.count();
}

QuoteTime QDateTime2QuoteTime(const QDateTime& time) {
  const QDate d = time.date();
  const QTime t = time.time();
  return qint64(GetTimeLong(d)) * kE9 + t.hour() * kE7 + t.minute() * kE5 + t.second() * kE3 +
         t.msec();
}

int GetDateFromQuoteTime(QuoteTime qt) { return ::GetDateFromQuoteTime(qt); }
int GetYearMonthFromQuoteTime(QuoteTime qt) { return ::GetYearMonthFromQuoteTime(qt); }
int GetYearFromQuoteTime(QuoteTime qt) { return ::GetYearFromQuoteTime(qt); }
int GetMonthFromQuoteTime(QuoteTime qt) { return ::GetMonthFromQuoteTime(qt); }
int GetDayFromQuoteTime(QuoteTime qt) { return int((qt % kE11) / kE9); }
int GetHourFromQuoteTime(QuoteTime qt) { return ::GetHourFromQuoteTime(qt); }
int GetMinuteFromQuoteTime(QuoteTime qt) { return ::GetMinuteFromQuoteTime(qt); }
int GetSecondFromQuoteTime(QuoteTime qt) { return int((qt % kE5) / kE3); }
int GetMSecondFromQuoteTime(QuoteTime qt) { return int(qt % kE3); }
int GetMinutesFromQuoteTime(QuoteTime qt) {
  return GetHourFromQuoteTime(qt) * 60 + GetMinuteFromQuoteTime(qt);
}
int GetTimeFromQuoteTime(QuoteTime qt) { return int((qt % kE9) / kE3); }

time_t Date2Time_t(int date) { return localTime(date, 0, 0, 0); }

time_t QuoteTime2Time_t(QuoteTime qt) {
  return localTime(GetDateFromQuoteTime(qt), GetHourFromQuoteTime(qt), GetMinuteFromQuoteTime(qt),
                   GetSecondFromQuoteTime(qt));
}

QDateTime QuoteTime2QDateTime(QuoteTime qt) {
  const int date = GetDateFromQuoteTime(qt);
  return QDateTime(QDate(date / 10000, date / 100 % 100, date % 100),
                   QTime(GetHourFromQuoteTime(qt), GetMinuteFromQuoteTime(qt),
                         GetSecondFromQuoteTime(qt), GetMSecondFromQuoteTime(qt)),
                   Qt::LocalTime);
}

int GetTimeLong(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

int GetWeek(int date) { return ::GetWeek(date); }
int GetBackDate(int date) { return ::GetBackDate(date); }
int GetForwardDate(int date) { return ::GetForwardDate(date); }

bool IsMinutePeriod(Period period) {
  switch (period) {
    case PERIOD_MIN5: case PERIOD_MIN15: case PERIOD_MIN30: case PERIOD_MIN60:
    case PERIOD_MIN1: case PERIOD_MULTIMIN: case PERIOD_MIN120: case PERIOD_TIMESHARE:
      return true;
    default:
      return false;
  }
}

Period PrevPeriod(Period period) {
  static const Period prev[] = {PERIOD_MIN1,  PERIOD_MIN5,  PERIOD_MIN15,   PERIOD_MIN30,
                                PERIOD_MIN120, PERIOD_DAY,  PERIOD_WEEK,    PERIOD_YEAR,
                                PERIOD_DAY,   PERIOD_DAY,   PERIOD_MONTH,   PERIOD_QUARTER,
                                PERIOD_MIN60};
  return period >= 0 && period <= PERIOD_MIN120 ? prev[period] : PERIOD_DAY;
}

Period NextPeriod(Period period) {
  static const Period next[] = {PERIOD_MIN15, PERIOD_MIN30,   PERIOD_MIN60, PERIOD_MIN120,
                                PERIOD_WEEK,  PERIOD_MONTH,   PERIOD_QUARTER, PERIOD_MIN5,
                                PERIOD_DAY,   PERIOD_DAY,     PERIOD_YEAR,  PERIOD_MIN1,
                                PERIOD_DAY};
  return period >= 0 && period <= PERIOD_MIN120 ? next[period] : PERIOD_DAY;
}

int TimeAdd(int a, int b) { return (a + b) % kMinutesPerDay; }
int TimeSub(int a, int b) { return a - b > 0 ? a - b : a - b + kMinutesPerDay; }
int TimeSpan(int a, int b) { return ::TimeSpan(a, b); }
bool isInTimeSpan(int t, int start, int end) { return ::isInTimeSpan(t, start, end); }

bool isInTimePre(int t, int start, int end) {
  if (start <= end)
    return start <= t && t < end;
  return (start <= t && t <= kMinutesPerDay) || (0 <= t && t < end);
}

int GetCPTSectNum(const short* sections) {
  int n = 0;
  while (sections && n < 4 && sections[2 * n] != sections[2 * n + 1])
    ++n;
  return n;
}

}  // namespace Orvex
