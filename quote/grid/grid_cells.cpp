/*
 * Turns a row's raw quote into the number texts, sign colours and derived values that the cell
 * formatters share; a Facts keeps references to the stock and quote it was built from, so it must
 * not outlive them.
 */
#include "quote/grid/grid_cells.h"

#include <QtGlobal>

#include <cmath>

#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"

namespace Orvex::gridcells {

QString fixed(double v, int decimals) {
  if (!std::isfinite(v))
    return Cell().text;
  return QString::number(v, 'f', qBound(0, decimals, 10));
}

void setBySign(Cell& c, double v, int decimals) {
  c.text = fixed(v, decimals);
  c.colorKey = GetPriceColor(v, 0);
}

Facts Facts::of(const tagCodeWithMultiNames& stock, const CReportGrid::RowData_t& data) {
  const CurrStockDataEx& q = data.quote;
  // The code may fill its whole array without a terminator, so its length is bounded before the
  // copy is made.
  const QByteArray code(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
  const bool futures = IsQHMarket(stock.setcode);
  return Facts{stock,
               q,
               data.precision,
               IsStockClosed(q),
               testzs(code.constData(), stock.setcode) || testzs_other(code.constData(), stock.setcode),
               futures && q.settle > 0 ? q.settle : q.preClosePrice,
               GetNowPrice(q, futures)};
}

bool Facts::auctionMatched() const {
  const double bid = q.buyPriceArray[0], ask = q.sellPriceArray[0];
  return !index && !IsDoubleZero(bid) && !IsDoubleZero(ask) && IsEquals(bid, ask);
}

}  // namespace Orvex::gridcells
