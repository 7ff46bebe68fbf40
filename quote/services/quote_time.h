#pragma once
// The quote library's time forms and their conversions: the decimal
// QuoteTime YYYYMMDDhhmmssmmm of snapshots, ticks and formula data; the
// packed 32-bit long_short of bar times; time_t, QDateTime and QDate. Also
// the calendar helpers, the chart-period order and the minute-of-day
// arithmetic of the trading-hours functions. Stateless, any thread. Local
// time is the process time zone; times built from date and clock fields
// take daylight saving as off.
// The period keys that need a stock's trading hours are in
// quote/services/context/analy_time.h.

#include <quote/facade/period.h>
#include <quote/orvex_global.h>

#include <QDate>
#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <ctime>

namespace Orvex {

// year x 10^13 + month x 10^11 + day x 10^9 + hour x 10^7 + minute x 10^5
// + second x 10^3 + milliseconds; a date alone is yyyymmdd x 10^9.
using QuoteTime = qint64;
// A bar time. Minute periods: bits 0-15 the minute of the day, bits 16-26
// month x 100 + day, bits 27-31 the year minus 2004. Day periods: yyyymmdd.
using long_short = quint32;
// A system-clock time point in microseconds.
using MicrosecondTimepoint =
    std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

// Construction.
ORVEX_EXPORT QuoteTime Minutes2QuoteTime(int date, int minuteOfDay);
ORVEX_EXPORT QuoteTime Date2QuoteTime(int date);
ORVEX_EXPORT QuoteTime YearMonth2QuoteTime(int yearMonth);
ORVEX_EXPORT QuoteTime Year2QuoteTime(int year);
ORVEX_EXPORT QuoteTime LongShort2QuoteTime(long_short time, bool isDate);
ORVEX_EXPORT QuoteTime Time_t2QuoteTime(time_t time);
ORVEX_EXPORT QuoteTime Timepoint2QuoteTime(MicrosecondTimepoint time);
ORVEX_EXPORT QuoteTime QDateTime2QuoteTime(const QDateTime& time);

// Decomposition.
ORVEX_EXPORT int GetDateFromQuoteTime(QuoteTime qt);       // yyyymmdd
ORVEX_EXPORT int GetYearMonthFromQuoteTime(QuoteTime qt);  // yyyymm
ORVEX_EXPORT int GetYearFromQuoteTime(QuoteTime qt);
ORVEX_EXPORT int GetMonthFromQuoteTime(QuoteTime qt);
ORVEX_EXPORT int GetDayFromQuoteTime(QuoteTime qt);
ORVEX_EXPORT int GetHourFromQuoteTime(QuoteTime qt);
ORVEX_EXPORT int GetMinuteFromQuoteTime(QuoteTime qt);
ORVEX_EXPORT int GetSecondFromQuoteTime(QuoteTime qt);
ORVEX_EXPORT int GetMSecondFromQuoteTime(QuoteTime qt);
ORVEX_EXPORT int GetMinutesFromQuoteTime(QuoteTime qt);  // hour x 60 + minute
ORVEX_EXPORT int GetTimeFromQuoteTime(QuoteTime qt);     // hhmmss

// Platform forms (local time).
ORVEX_EXPORT time_t Date2Time_t(int date);
ORVEX_EXPORT time_t QuoteTime2Time_t(QuoteTime qt);  // milliseconds dropped
ORVEX_EXPORT QDateTime QuoteTime2QDateTime(QuoteTime qt);
ORVEX_EXPORT int GetTimeLong(const QDate& date);  // yyyymmdd

// Calendar (yyyymmdd, Gregorian).
ORVEX_EXPORT int GetWeek(int date);  // 0 Sunday .. 6 Saturday
ORVEX_EXPORT int GetBackDate(int date);
ORVEX_EXPORT int GetForwardDate(int date);

// Periods: the minute-type ones are 0-3, 7, 8, 12 and 21. Prev and Next
// walk 1, 5, 15, 30, 60, 120 minutes, day, week, month, quarter, year and
// round again; multi-minute, multi-day and unknown periods step to day.
ORVEX_EXPORT bool IsMinutePeriod(Period period);
ORVEX_EXPORT Period PrevPeriod(Period period);
ORVEX_EXPORT Period NextPeriod(Period period);

// Minutes of the day, wrapping at 1440.
ORVEX_EXPORT int TimeAdd(int a, int b);    // (a + b) mod 1440
ORVEX_EXPORT int TimeSub(int a, int b);    // a - b, plus 1440 when not positive
ORVEX_EXPORT int TimeSpan(int a, int b);   // minutes from b forward to a
// t in (start, end]; a span with start > end passes midnight.
ORVEX_EXPORT bool isInTimeSpan(int t, int start, int end);
// t in [start, end); a span with start > end passes midnight.
ORVEX_EXPORT bool isInTimePre(int t, int start, int end);
// Leading (open, close) pairs of eight section minutes whose open differs
// from their close, at most 4.
ORVEX_EXPORT int GetCPTSectNum(const short* sections);

}  // namespace Orvex
