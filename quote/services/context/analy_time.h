#pragma once
// Bar keys: the time of a bar, or of the longer period that contains it,
// from the stock's trading hours (asked of the quote communicator) and the
// calendar; and whether the STAR market's after-hours session runs by the
// server clock. Each function reads the process's context; the overload with
// a context first reads that one. Any thread.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/period.h>
#include <quote/orvex_global.h>
#include <quote/services/quote_time.h>

#include <ctime>

namespace Orvex {

class COrvexGlobal;

// The local time of a bar, or with periodStart the start of the week
// (Sunday), month, quarter (its last month) or year that holds it; minute
// periods give the end of the bar, or with n > 1 the end of its group of n
// bars. -1 for multi-day and periods 13-20 and above 21.
ORVEX_EXPORT time_t GetAnalyTime(const tagCodeWithNkey& stock, Period period, long_short time,
                                 int n, bool periodStart);
ORVEX_EXPORT time_t GetAnalyTime(const COrvexGlobal& context, const tagCodeWithNkey& stock,
                                 Period period, long_short time, int n, bool periodStart);

// The key by which bars combine: minute periods the end of the group of n
// bars (n below 1 counts as 1), day the date, week its Monday (a Sunday
// belongs to the next week), month its first day, quarter the first day of
// its last month, year January 1. Other periods: 0 from a bar time, the
// given time unchanged from a QuoteTime.
ORVEX_EXPORT QuoteTime GetAnalyQuoteTime(const tagCodeWithNkey& stock, Period period,
                                         long_short time, int n);
ORVEX_EXPORT QuoteTime GetAnalyQuoteTime(const COrvexGlobal& context, const tagCodeWithNkey& stock,
                                         Period period, long_short time, int n);
ORVEX_EXPORT QuoteTime GetAnalyQuoteTime(const tagCodeWithNkey& stock, QuoteTime qt, Period period,
                                         int n);
ORVEX_EXPORT QuoteTime GetAnalyQuoteTime(const COrvexGlobal& context, const tagCodeWithNkey& stock,
                                         QuoteTime qt, Period period, int n);

// Latest minus earliest GetAnalyTime of n bars, in seconds; 0 for n <= 0.
ORVEX_EXPORT long GetAnalyTimeSpan(const tagCodeWithNkey& stock, Period period,
                                   const AnalyData* bars, long n);
ORVEX_EXPORT long GetAnalyTimeSpan(const COrvexGlobal& context, const tagCodeWithNkey& stock,
                                   Period period, const AnalyData* bars, long n);

// The server clock's local time lies in 15:05 to 15:30 inclusive.
ORVEX_EXPORT bool isKcbAfterTradeTime();
ORVEX_EXPORT bool isKcbAfterTradeTime(const COrvexGlobal& context);

}  // namespace Orvex
