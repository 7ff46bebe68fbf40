#pragma once

// QuoteTime, calendar, period and trading-session helpers shared by the
// kernel, the compiler and the function plug-ins (object library
// calvex_quotetime, linked into each of them).
//
// QuoteTime: yyyymmdd x 10^9 + hour x 10^7 + minute x 10^5 (+ second x 10^3
// + millisecond). Dates are yyyymmdd integers. Minutes of day run 0-1439.
// Trading sections: eight minutes of day, open and close of up to four
// sections; a section whose open equals its close is empty.

#include <QtCore/qglobal.h>

#include <cstdint>

extern "C" {
// |x| < 1e-6.
Q_DECL_EXPORT bool IsDoubleZero(double x);
Q_DECL_EXPORT bool IsDoubleEquals(double a, double b);
// a < b beyond the tolerance; false when either is NaN.
Q_DECL_EXPORT bool IsDoubleLess(double a, double b);
}

int GetDateFromQuoteTime(long long t);
int GetYearMonthFromQuoteTime(long long t);
int GetYearFromQuoteTime(long long t);
int GetMonthFromQuoteTime(long long t);
int GetHourFromQuoteTime(long long t);
int GetMinuteFromQuoteTime(long long t);
short GetMinutesFromQuoteTime(long long t);
long long Date2QuoteTime(int date);
long long Year2QuoteTime(int year);
long long YearMonth2QuoteTime(int yearMonth);
long long Minutes2QuoteTime(int date, int minutes);

// Minutes from b forward to a on the 24-hour circle.
int TimeSpan(int a, int b);
// x in (from, to] on the circle.
bool isInTimeSpan(int x, int from, int to);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 0 Sunday .. 6 Saturday.
int GetWeek(int date);
int GetBackDate(int date);
int GetForwardDate(int date);

// Periods 0-3, 7 and 21.
bool IsMinutePeriod(short period);
short GetBiggerPeriod(short p1, short p2);

// Index of the bar of period that holds the minute of day.
short GetMinuteIdxByMarket(const short* sessions, short period, short minute);
// Minute of day at which bar n of period ends.
short GetMinuteByMarket(const short* sessions, short period, short n);
// Time stamp of the bar of period holding t; n (>= 1) base bars per bar.
long long GetAnalyQuoteTime(const short* sessions, long long t, short period, int n);
