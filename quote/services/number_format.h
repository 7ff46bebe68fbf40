#pragma once
// Display texts of quantities, amounts, share capital, dates and times.
// Stateless, any thread. The unit words depend on the language of a
// default-constructed QLocale: Chinese takes 万, 亿, 万亿, 兆; every other
// language K, M, B, T, P. Numbers are written in fixed notation with the
// stated decimals; out-of-range values (and NaN) give "--". User texts pass
// through the translation system (context "Orvex").

#include <quote/orvex_global.h>
#include <quote/services/quote_time.h>

#include <QString>

#include "skin/skin_implement.h"

namespace Orvex {

using DateFormatType = OrvexSkin::CSkinImplement::DateFormatType;

// Compact quantities: MakeVol unsigned (0 and below give "--"), MakeVol2
// signed within +-2x10^10, MakeVol3 as MakeVol2 with share words in
// Chinese, MakeVol4 MakeVol plus the trading-unit word in Chinese.
ORVEX_EXPORT QString MakeVol(double v);
ORVEX_EXPORT QString MakeVol2(double v);
ORVEX_EXPORT QString MakeVol3(double v);
ORVEX_EXPORT QString MakeVol4(double v);

// Amounts: MakeVol or MakeVol2 behind a validity filter. MakeJE: NaN or
// zero give "--"; MakeJE2: negatives; MakeJE3: below 1e-4 or above 1e15;
// MakeJE5: NaN and infinities give "--", zero "0.00", else MakeVol2.
ORVEX_EXPORT QString MakeJE(double v);
ORVEX_EXPORT QString MakeJE2(double v);
ORVEX_EXPORT QString MakeJE3(double v);
ORVEX_EXPORT QString MakeJE5(double v);
// About four significant digits, right-aligned in a field of five.
ORVEX_EXPORT QString MakeJE4(double v);
// Share capital given in 10,000 shares; below 1 or above 10^12 "--".
ORVEX_EXPORT QString MakeGB(double capital);

// Dates by format type (an invalid date gives ""), minute-of-day times.
ORVEX_EXPORT QString GetCPTDateStr(long yyyymmdd, DateFormatType type);
ORVEX_EXPORT QString GetCPTTimeStr(int minuteOfDay);
ORVEX_EXPORT QString GetCPTTimeStr(int minuteOfDay, int seconds);
ORVEX_EXPORT QString GetWexaDateStr(QuoteTime time, DateFormatType type);
ORVEX_EXPORT QString GetWexaTimeStr(QuoteTime time, bool withSeconds, bool withMillis);

}  // namespace Orvex
