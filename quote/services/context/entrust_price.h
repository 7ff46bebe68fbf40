#pragma once
// The price at which an order of a given size would fill against the
// stock's book with a safety margin: twice the order, rounded down to whole
// trading units, must be covered 1.3 times by the book's side, and the
// price is that of the first level at which the doubled order (in units)
// is met. False when the stock has no code-list record or snapshot, the
// quantity is below one trading unit, or the book is too thin. Reads the
// context's quote link; any thread.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

namespace Orvex {

class COrvexGlobal;

ORVEX_EXPORT bool CalcEntrustPrice(const tagCodeWithNkey& stock, long quantity, bool buy,
                                   double& price);
ORVEX_EXPORT bool CalcEntrustPrice(const COrvexGlobal& context, const tagCodeWithNkey& stock,
                                   long quantity, bool buy, double& price);

}  // namespace Orvex
