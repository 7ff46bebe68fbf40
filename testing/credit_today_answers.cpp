/*
 * Lists the credit account's orders of the day and cancels them, after topping up the book with a
 * chosen number of generated orders. Every handler makes that top-up first, and it takes effect
 * once, so requests may arrive in any order. A cancellation rewrites the order inside the book's
 * list, where the next listing picks it up. The same status test decides which orders the
 * cancelable listing shows and which ones a cancellation accepts.
 */
#include "testing/credit_today_answers.h"

#include <QJsonObject>

#include "testing/quote_market.h"

namespace orvex::testing {

namespace {

using Reply = GatewayAccount::Reply;

// 已报, 部成, 已报待撤 and 部成待撤 can still be cancelled.
bool cancelable(const QString& status) {
  return status == QLatin1String("2") || status == QLatin1String("7") || status == QLatin1String("3") ||
         status == QLatin1String("4");
}

// Generated numbers start at kFirstExtraOrder + 1 for k = 0; addTodayExtraOrders() looks for that
// first one.
QString extraNumber(int k) { return QString::number(kFirstExtraOrder + 1 + k); }

Reply page(const QJsonObject& request, GatewayAccountData& a, bool cancelableOnly) {
  const QJsonArray rows = creditTodayRows(a.credit, requestText(request, "fundid"), cancelableOnly);
  return Reply::pageAfter(rows, request);
}

// Searches the book's orders by number and changes the match in place. Since the new status is no
// longer cancelable, a repeated request fails with the already-cancelled text and does not alter
// the quantities again.
Reply cancel(const QJsonObject& request, GatewayAccountData& a) {
  if (!a.credit.isCreditFund(requestText(request, "fundid")))
    return Reply::failure(-420413, QStringLiteral("-420413[-1]资金账号不存在"));
  const QString sno = requestText(request, "ordersno");
  for (int i = 0; i < a.credit.todayOrders.size(); ++i) {
    QJsonObject o = a.credit.todayOrders[i].toObject();
    if (o.value("ordersno").toString() != sno) continue;
    const QString status = o.value("orderstatus").toString();
    if (!cancelable(status))
      return Reply::failure(-420413, QStringLiteral("-420413[-150906090]委托已成交或已撤销，不能撤单"));
    // The matched part stands and only the rest is cancelled: an order for 400 with 200 matched
    // becomes "5" with "cancelqty" 200, while one with nothing matched becomes "6" with the full
    // quantity.
    const int matched = o.value("matchqty").toString().toInt();
    o.insert("orderstatus", matched > 0 ? QStringLiteral("5") : QStringLiteral("6"));
    o.insert("cancelqty", QString::number(o.value("orderqty").toString().toInt() - matched));
    // o is a copy, so without this assignment the change would be lost.
    a.credit.todayOrders[i] = o;
    Reply r;
    r.data.append(QJsonObject{{"ordersno", sno}, {"msgok", QStringLiteral("-420413[0]撤单请求已受理")}});
    return r;
  }
  return Reply::failure(-420413, QStringLiteral("-420413[-2]委托不存在"));
}

}  // namespace

// Depends only on k, the quote market and the book's identity and date, so the same k yields the
// same order. The market is static and built once, and it must contain both stocks, as the result
// of find() is used without a test.
QJsonObject creditTodayExtraOrder(const CreditBook& book, int k) {
  static const QuoteMarket market = QuoteMarket::standard();
  const MarketStock* stock = market.find(1, k % 2 ? "600036" : "600000");
  const TodayDigest& digest = kTodayDigests[k % kTodayDigestCount];
  // Orders 8, 17, 26 and so on are cancel records. Their status is forced to "8": 17 would
  // otherwise get "9" from the cycle of six.
  const bool cancelRecord = k % 9 == 8;
  static const char* const kStatuses[] = {"2", "7", "8", "6", "5", "9"};
  const QString status = QLatin1String(cancelRecord ? "8" : kStatuses[k % 6]);
  // Runs from 200 to 1000 in steps of 200, so half of it, used for partial matches, is a whole
  // number of hundreds.
  const int quantity = 200 * (1 + k % 5);
  const int matched = status == QLatin1String("8") ? quantity
                      : (status == QLatin1String("7") || status == QLatin1String("5")) ? quantity / 2
                                                                                         : 0;
  // "6" cancels the full quantity and "5" the unmatched half; a "7" order is also half matched but
  // still open, so nothing is cancelled.
  const int cancelled = status == QLatin1String("6") || status == QLatin1String("5") ? quantity - matched : 0;
  const int seconds = 9 * 3600 + 30 * 60 + 3 * k;
  // Packs hours, minutes, seconds and two final digits into one number. For k = 25 the time is
  // 9:31:15 and the result 9311525. The three-second step outweighs the final digits wrapping at
  // 100, so times keep rising with k.
  const int time = (seconds / 3600) * 1000000 + (seconds / 60 % 60) * 10000 + (seconds % 60) * 100 + k % 100;
  // Prices are held in thousandths, hence the division by 1000.0 and the three decimals below.
  const qint64 px = market.nowPrice(*stock);
  return QJsonObject{{"orderdate", book.tradingDate.toString(QStringLiteral("yyyyMMdd"))},
                     {"operdate", book.tradingDate.toString(QStringLiteral("yyyyMMdd"))},
                     {"ordersno", extraNumber(k)},
                     {"opertime", QString::number(time)},
                     {"fundid", book.fundid},
                     {"orgid", book.orgid},
                     {"market", QStringLiteral("1")},
                     {"secuid", QStringLiteral("E018880001")},
                     {"stkcode", QString::fromLatin1(stock->code)},
                     {"stkname", stock->name},
                     {"bsflag", k % 2 ? QStringLiteral("0S") : QStringLiteral("0B")},
                     {"credittype", QStringLiteral("0")},
                     {"orderprice", QString::number(px / 1000.0, 'f', 3)},
                     {"orderqty", QString::number(quantity)},
                     {"matchqty", QString::number(matched)},
                     {"matchprice", matched > 0 ? QString::number(px / 1000.0, 'f', 3) : QStringLiteral("0")},
                     {"matchamt", matched > 0 ? QStringLiteral(".5") : QStringLiteral("0.00")},
                     {"cancelqty", QString::number(cancelled)},
                     {"orderstatus", status},
                     {"creditdigestid", QLatin1String(digest.code)},
                     {"extkind1", QLatin1String(digest.extkind)},
                     {"cancelflag", cancelRecord ? QStringLiteral("t") : QStringLiteral("F")}};
}

void addTodayExtraOrders(CreditBook& book, int count) {
  if (count <= 0) return;
  const QString first = extraNumber(0);
  // The presence of the first generated order marks the top-up as done. Cancelled orders stay in
  // the list, so a later request neither duplicates orders nor undoes a cancellation. A later call
  // with a larger count adds nothing.
  for (const QJsonValue& value : book.todayOrders)
    if (value.toObject().value("ordersno").toString() == first) return;
  for (int k = 0; k < count; ++k) book.todayOrders.append(creditTodayExtraOrder(book, k));
}

QJsonArray creditTodayRows(const CreditBook& book, const QString& fundid, bool cancelableOnly) {
  QJsonArray out;
  const QJsonArray rows = book.todayOrderRows(fundid);
  for (int i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    if (cancelableOnly && !cancelable(row.value("orderstatus").toString())) continue;
    // Rows that already have "bsflag2" keep it; the rest repeat "bsflag".
    if (!row.contains("bsflag2")) row.insert("bsflag2", row.value("bsflag"));
    // The position is taken from the unfiltered list, so the cancelable listing can have gaps such
    // as 1, 2, 7. An order leaving that listing does not renumber the others between two pages.
    row.insert("poststr", QString::number(i + 1));
    out.append(row);
  }
  return out;
}

std::map<QString, GatewayAccount::Handler> creditTodayHandlers(CreditTodayKnobs knobs) {
  const int extra = knobs.extraOrders;
  // Makes the two listing handlers, which differ only in the filter. The values are captured by
  // copy because the handlers outlive this function.
  auto listing = [extra](bool cancelableOnly) {
    return [extra, cancelableOnly](const QJsonObject& q, GatewayAccountData& a) {
      addTodayExtraOrders(a.credit, extra);
      return page(q, a, cancelableOnly);
    };
  };
  return {{"420510", listing(false)},
          {"420414", listing(true)},
          {"420413", [extra](const QJsonObject& q, GatewayAccountData& a) {
             // Needed here too, so that a cancellation sent before any listing still finds the
             // generated orders.
             addTodayExtraOrders(a.credit, extra);
             return cancel(q, a);
           }}};
}

}  // namespace orvex::testing
