/*
 * Prices an order against one side of the stock's ten-level book: the sell side for a buy, the buy
 * side for a sale. The size is cut to whole units and doubled, checked against the side's total,
 * then worked off level by level. A false return leaves price untouched.
 */
#include "quote/services/context/entrust_price.h"

#include <cmath>
#include <cstring>

#include "quote/services/context/orvex_context.h"

namespace Orvex {

bool CalcEntrustPrice(const COrvexGlobal& context, const tagCodeWithNkey& stock, long quantity,
                      bool buy, double& price) {
  StkInfo record;
  CurrStockDataEx q;
  if (!context.quoteLink().GetStockCode(stock, record) ||
      !context.quoteLink().GetCurrStockDataEx(stock.nkey, q))
    return false;
  // A record without a trading unit, or no quantity, sizes no order.
  const long unit = record.unit;
  if (unit < 1 || quantity < 1)
    return false;
  const long whole = quantity - quantity % unit;
  if (whole == 0)
    return false;
  const long need = 2 * whole;
  if (1.3 * double(need) > (buy ? q.totalSellVolume : q.totalBuyVolume))
    return false;
  double volumes[10], prices[10];
  std::memcpy(volumes, buy ? q.sellVolumeArray : q.buyVolumeArray, sizeof volumes);
  std::memcpy(prices, buy ? q.sellPriceArray : q.buyPriceArray, sizeof prices);
  // The levels are compared in trading units: a quantity of 250 with a unit of 100 gives whole
  // 200, need 400 and 4 here.
  double remaining = double(need / unit);
  for (int level = 0; level < 10; ++level) {
    if (volumes[level] >= remaining) {
      price = prices[level];
      return true;
    }
    remaining -= volumes[level];
    if (!buy)
      remaining = std::trunc(remaining);
  }
  return false;
}

bool CalcEntrustPrice(const tagCodeWithNkey& stock, long quantity, bool buy, double& price) {
  return CalcEntrustPrice(COrvexGlobal::Instance(), stock, quantity, buy, price);
}

}  // namespace Orvex
