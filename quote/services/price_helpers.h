#pragma once
// Numeric helpers of the charts and quote panels: rounding, the 1e-6
// tolerance, bar validity, snapshot comparison, the price of a snapshot,
// the day's average price, price colours and letter grades. Stateless, any
// thread. The order price from the book (CalcEntrustPrice) reads the
// communicator and lives with the context (quote/services/context/).

#include <quote/comm/quote_records.h>
#include <quote/orvex_global.h>

#include <QString>

namespace Orvex {

// Rounds to `decimals` places, halves away from zero, on the binary value:
// Round(2.675, 2) is 2.67 because 2.675 is stored just below it.
ORVEX_EXPORT double Round(double x, short decimals);
// |x| < 1e-6 and |a - b| < 1e-6.
ORVEX_EXPORT bool IsDoubleZero(double x);
ORVEX_EXPORT bool IsEquals(double a, double b);
// The nearest int, halves to the even neighbour.
ORVEX_EXPORT int double2int(double x);
// The bar count after zooming by `factor` at `width` pixels: at least 5,
// at least one bar per 100 pixels, at most 200 more or fewer per call.
// False when factor is not a positive finite number or nothing changes.
ORVEX_EXPORT bool adjustChartNumber(int& count, double width, double factor);
// The largest of n values; NaN never replaces the running maximum. With no
// values (n below 1 or a null array) minus infinity, so nothing is read.
ORVEX_EXPORT double GetMax(const double* values, int n);

// A bar is invalid when a price, the amount, the volume or the reference
// is NaN or its count is negative; SetInvalidAnalyData sets all 80 bytes
// of n bars to 0xFF.
ORVEX_EXPORT bool IsValidAnalyData(const AnalyData& bar);
ORVEX_EXPORT void SetInvalidAnalyData(AnalyData* bars, int n);

// Whether two snapshots show the same quote: identity, status, time and
// the day's prices always; with `deep` also the book, the queues (up to
// a's counts, at most 50 entries) and the extended values. `source` is
// not compared.
ORVEX_EXPORT bool IsSameQuote(const CurrStockDataEx& a, const CurrStockDataEx& b, bool deep);

// The last price, or when it is zero the previous settlement (settle) or
// the previous close.
ORVEX_EXPORT double GetNowPrice(const CurrStockDataEx& quote, bool settle);
// The day's average price line of a stock.
ORVEX_EXPORT double cal_averagetmp(short setcode, const char* code, const CurrStockDataEx& quote,
                                   long unit);

// Skin colour key of a price against a reference: "LEVEL", "UP" or "DOWN".
ORVEX_EXPORT QString GetPriceColor(double price, double reference);
// Letter grade of a score: "A" above 95 down to "G" (also for NaN).
ORVEX_EXPORT QString GetPJ(double score);

}  // namespace Orvex
