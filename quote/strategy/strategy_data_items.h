#pragma once
// The figures of the data-item conditions (kind 2): financial figures from
// the stock's financial record, quote figures from its snapshot (live) or
// from its bar t (history), and the figures built from them. Pure: the
// caller gathers the records; any thread.

#include <quote/comm/quote_records.h>
#include <quote/orvex_global.h>

#include "formula/kernel/calc_environ.h"

namespace Orvex {

struct DataItemInputs {
  const BaseInfo* base = nullptr;          // the financial record; null: none
  CurrStockDataEx quote{};                 // the snapshot (zeros: none)
  const StkInfo* info = nullptr;           // the code-list record; null: none
  bool index = false;                      // the stock is an index
  const tag_HISDAT* bars = nullptr;        // the stock's bars in the span
  int n = 0;                               // their number
  int gap = 0;                             // bar t = n - 1 - gap; gap <= 0: live
  int minuteIndex = -1;                    // bar of the snapshot's minute (item 52)
};

// The minute of the day of a QuoteTime (hour x 60 + minute).
ORVEX_EXPORT short QuoteTimeMinute(int64_t quoteTime);

// The figure of item `code`; NaN when it cannot be computed (no record, a
// zero divisor, a bar outside the series, a snapshot whose open is zero,
// an unknown code).
ORVEX_EXPORT double CalcDataItem(int code, const DataItemInputs& in);

}  // namespace Orvex
