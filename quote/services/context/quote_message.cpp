/*
 * Builds the JSON message for one changed quote, including its percentage change as text. The
 * precision is fetched once from the context's quote link and applied to the prices, while volumes
 * are rounded to whole numbers. Both are sent as text, which keeps trailing zeros: 12.5 at
 * precision 2 becomes "12.50".
 */
#include "quote/services/context/quote_message.h"

#include <QJsonArray>

#include <cmath>
#include <cstring>

#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

// Ten levels of a packed snapshot, read without assuming alignment.
QJsonArray texts(const void* levels, int decimals) {
  // Ten doubles are copied whatever the pointer leads to, so the argument must be an array of at
  // least that size.
  double values[10];
  std::memcpy(values, levels, sizeof values);
  QJsonArray array;
  for (double v : values)
    array.append(QString::number(v, 'f', decimals));
  return array;
}

}  // namespace

QString QuoteChangeText(const CurrStockDataEx& q, short setcode) {
  const double base = q.preClosePrice;
  double price = q.nowPrice;
  // With no current price another takes its place: for setcodes 0, 1 and 12 the previous close,
  // which makes the change 0.00%, for the rest the settle price. A previous close of 10 and a
  // settle of 10.2 give 2.00%.
  if (std::fabs(price) < 0.000001)
    price = (setcode == 0 || setcode == 1 || setcode == 12) ? q.preClosePrice : q.settle;
  // Without a previous close there is no change to show.
  if (std::fabs(base) < 0.000001)
    return QStringLiteral("--");
  // 10.5 against 10 gives 1050 / 10 - 100, shown as 5.00%. A NaN price passes both near-zero
  // tests, as comparisons with NaN are false, and is caught by the finite check.
  const double zaf = price * 100 / base - 100;
  return std::isfinite(zaf) ? QString::number(zaf, 'f', 2) + QLatin1Char('%')
                            : QStringLiteral("--");
}

QJsonObject BuildQuote(const COrvexGlobal& context, const CurrStockDataEx& q,
                       const tagCodeWithNkey& stock) {
  const int precise = context.quoteLink().GetPrecise(stock);
  const auto price = [precise](double v) { return QString::number(v, 'f', precise); };
  const auto volume = [](double v) { return QString::number(v, 'f', 0); };
  QJsonObject m;
  m.insert(QLatin1String("cmd"), QLatin1String("QuoteChanged"));
  m.insert(QLatin1String("precise"), precise);
  // A code may fill its array without a terminating zero, so the length is bounded.
  m.insert(QLatin1String("code"),
           QString::fromUtf8(stock.code, int(qstrnlen(stock.code, sizeof stock.code))));
  m.insert(QLatin1String("setcode"), int(stock.setcode));
  m.insert(QLatin1String("status"), int(q.status));
  m.insert(QLatin1String("tick"), int(q.tickCount));
  m.insert(QLatin1String("time"), QString::number(q.quoteTime));
  m.insert(QLatin1String("average"), price(q.average));
  m.insert(QLatin1String("now"), price(q.nowPrice));
  m.insert(QLatin1String("now_vol"), volume(q.nowVol));
  m.insert(QLatin1String("open"), price(q.openPrice));
  m.insert(QLatin1String("high"), price(q.highPrice));
  m.insert(QLatin1String("low"), price(q.lowPrice));
  // Under "close" goes the previous close, the base of "zaf", not the latest price.
  m.insert(QLatin1String("close"), price(q.preClosePrice));
  m.insert(QLatin1String("settle"), price(q.settle));
  m.insert(QLatin1String("zaf"), QuoteChangeText(q, stock.setcode));
  m.insert(QLatin1String("limit_up"), price(q.limitUpPrice));
  m.insert(QLatin1String("limit_down"), price(q.limitDownPrice));
  m.insert(QLatin1String("buy_price"), texts(q.buyPriceArray, precise));
  m.insert(QLatin1String("buy_vol"), texts(q.buyVolumeArray, 0));
  m.insert(QLatin1String("sell_price"), texts(q.sellPriceArray, precise));
  m.insert(QLatin1String("sell_vol"), texts(q.sellVolumeArray, 0));
  return m;
}

QJsonObject BuildQuote(const CurrStockDataEx& quote, const tagCodeWithNkey& stock) {
  return BuildQuote(COrvexGlobal::Instance(), quote, stock);
}

}  // namespace Orvex
