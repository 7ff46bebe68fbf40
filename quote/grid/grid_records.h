#pragma once
// The records of the quote list grid that are not the grid itself: a
// formula column's calculation key and one cell's work item with their
// orderings, a formula column's parameter block, the drag-and-drop type of
// stock codes, and the two comparisons with invalid values last that the
// grid and the grids built on it share. Plain values; any thread.

#include <quote/orvex_global.h>

#include <QString>

#include <cstdint>

struct SelfIndex;

namespace Orvex {

// The drag-and-drop data type of stock codes: "application/x-code".
ORVEX_EXPORT extern const QString MIME_TYPE_CODE;

// One formula column's calculation: the catalogue's record names the
// formula; `column` is the display position the key was made for.
struct calc_key {
  SelfIndex* formula = nullptr;
  int32_t period = 0;
  int32_t output = 0;
  int32_t column = 0;
};
// By formula address (unsigned), period, output, then column.
ORVEX_EXPORT bool operator<(const calc_key& a, const calc_key& b);
ORVEX_EXPORT bool operator==(const calc_key& a, const calc_key& b);

// One cell to compute: a formula column's key and the row's stock key.
struct calc_item {
  calc_key key;
  int64_t stock = 0;
};
// By key; equal keys by stock key (signed).
ORVEX_EXPORT bool operator<(const calc_item& a, const calc_item& b);

// A formula's parameter values by parameter index.
struct _cal_param {
  double values[32] = {};
};

// -1 when a comes first, 1 when b does, 0 when they tie. `ascend` puts the
// larger value first; NaN and infinities (and, for prices, negative
// values) come last in both directions; values within 1e-6 tie.
ORVEX_EXPORT int CompareDouble(double a, double b, bool ascend);
ORVEX_EXPORT int ComparePrice(double a, double b, bool ascend);

}  // namespace Orvex
