/*
 * Turns a fixed table of fills into the rows of 420512 and cuts them into pages. The handler
 * rebuilds the whole list at each request and leaves the cutting to Reply::pageAfter, so "poststr"
 * keeps its meaning between pages only while the table and the book's fund account and stocks stay
 * the same. The book is only read here.
 */
#include "testing/credit_trades_answers.h"

#include <QJsonObject>

#include "testing/credit_book.h"

namespace orvex::testing {

namespace {

using Reply = GatewayAccount::Reply;

struct Fill {
  const char* digest;
  const char* bsflag;
  const char* matchtype;
  const char* time;
  int qty;
};

// Digest, business flag, trade type, time (hhmmsscc, leading zero dropped
// before ten o'clock), quantity.
const Fill kFills[] = {
    {"b", "0B", "0", "9301512", 500},  {"a", "0B", "0", "9450003", 200},  {"c", "0S", "0", "10051207", 100},
    {"U", "0S", "0", "10302088", 300}, {"9", "0B", "1", "11000000", 100}, {"z", "0S", "2", "13150550", 200},
    {"", "0B", "0", "14205999", 100},  {"d", "0S", "1", "14565901", 400},
};

QString amount(double value) { return QString::number(value, 'f', 2); }

Reply page(const QJsonObject& request, GatewayAccountData& a) {
  const QJsonArray rows = creditTradeRows(a.credit, requestText(request, "fundid"));
  return Reply::pageAfter(rows, request);
}

}  // namespace

QJsonArray creditTradeRows(const CreditBook& book, const QString& fundid) {
  QJsonArray out;
  if (!book.isCreditFund(fundid) || book.collateral.isEmpty()) return out;
  int serial = 0;
  for (const Fill& fill : kFills) {
    // Fills take the stocks in turn and wrap around: with three stocks, the fourth fill (serial 3)
    // gets stock 0 again. The empty check above also keeps this modulo from dividing by zero.
    const QJsonObject stock = book.collateral.at(serial % book.collateral.size()).toObject();
    // The cost price is used only when "lastprice" is missing or not a string.
    const QString price = stock.value("lastprice").toString(stock.value("costprice").toString());
    const double px = price.toDouble();
    const bool filled = QLatin1String(fill.matchtype) == QLatin1String("0");
    // A first fill of 500 at a price of "10.00" gives "matchamt" "5000.00". Rows of another trade
    // type keep their order quantity and price but report zero matched.
    out.append(QJsonObject{{"ordersno", QString::number(810001 + serial)},
                           {"creditdigestid", QLatin1String(fill.digest)},
                           {"bsflag2", QLatin1String(fill.bsflag)},
                           {"market", stock.value("market")},
                           {"secuid", stock.value("secuid")},
                           {"stkcode", stock.value("stkcode")},
                           {"stkname", stock.value("stkname")},
                           {"matchtype", QLatin1String(fill.matchtype)},
                           {"matchqty", QString::number(filled ? fill.qty : 0)},
                           {"matchprice", filled ? price : QStringLiteral("0.000")},
                           {"matchamt", amount(filled ? px * fill.qty : 0)},
                           {"matchtime", QLatin1String(fill.time)},
                           {"orderqty", QString::number(fill.qty)},
                           {"orderprice", price},
                           {"poststr", QString::number(serial + 1)}});
    ++serial;
  }
  return out;
}

std::map<QString, GatewayAccount::Handler> creditTradesHandlers() { return {{"420512", &page}}; }

}  // namespace orvex::testing
