/*
 * Gives formula keys and work items a strict order, so that they can be sorted and looked up, and
 * compares two values for sorting rows, settling validity before the direction is looked at.
 */
#include "quote/grid/grid_records.h"

#include <cmath>

#include "quote/services/price_helpers.h"

namespace Orvex {

const QString MIME_TYPE_CODE = QStringLiteral("application/x-code");

bool operator<(const calc_key& a, const calc_key& b) {
  // C++ leaves the order of unrelated pointers unspecified; as integers they compare reliably.
  const auto fa = reinterpret_cast<uintptr_t>(a.formula);
  const auto fb = reinterpret_cast<uintptr_t>(b.formula);
  if (fa != fb)
    return fa < fb;
  if (a.period != b.period)
    return a.period < b.period;
  if (a.output != b.output)
    return a.output < b.output;
  return a.column < b.column;
}

bool operator==(const calc_key& a, const calc_key& b) {
  return a.formula == b.formula && a.period == b.period && a.output == b.output &&
         a.column == b.column;
}

bool operator<(const calc_item& a, const calc_item& b) {
  if (a.key == b.key)
    return a.stock < b.stock;
  return a.key < b.key;
}

namespace {

int compareValid(double a, double b, bool validA, bool validB, bool ascend) {
  if (!validA && !validB)
    return 0;
  if (!validA)
    return 1;
  if (!validB)
    return -1;
  if (IsEquals(a, b))
    return 0;
  // With a 5 and b 3, ascend gives -1, so a comes first; otherwise the result is 1.
  const int larger = a > b ? -1 : 1;  // the larger first
  return ascend ? larger : -larger;
}

}  // namespace

int CompareDouble(double a, double b, bool ascend) {
  return compareValid(a, b, std::isfinite(a), std::isfinite(b), ascend);
}

int ComparePrice(double a, double b, bool ascend) {
  return compareValid(a, b, std::isfinite(a) && a >= 0, std::isfinite(b) && b >= 0, ascend);
}

}  // namespace Orvex
