/*
 * Builds history rows from the credit book's trades anew for each request and cuts one page out of
 * them. For the credit fund account a handler has creditHistoryRows turn the trades into the row
 * shape of its query, then passes them to page, which filters and limits them. The statement
 * balance is summed over the whole history before that filtering, so a row shows the same balance
 * on whichever page it appears. The handlers made here store nothing between requests;
 * failingOnCall keeps a count of its calls.
 */
#include "testing/credit_history_answers.h"

#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;

constexpr int kDefaultPage = 500;

QString amount(double v) { return QString::number(v, 'f', 2); }

// Goes by the last letter alone, so a flag that is missing or ends otherwise counts as a buy.
bool isSell(const QJsonObject& trade) { return trade.value("bsflag").toString().endsWith(QLatin1Char('S')); }

// A filled order of the trade: nothing cancelled; a buy froze its amount.
QJsonObject orderRow(const QJsonObject& t) {
  return QJsonObject{{"orderdate", t.value("bizdate")}, {"operdate", t.value("bizdate")},
                     {"opertime", t.value("matchtime")}, {"ordersno", t.value("ordersno")},
                     {"market", t.value("market")},     {"secuid", t.value("secuid")},
                     {"stkcode", t.value("stkcode")},   {"stkname", t.value("stkname")},
                     {"bsflag", t.value("bsflag")},     {"bsflag2", t.value("bsflag")},
                     {"credittype", t.value("credittype")}, {"orderprice", t.value("matchprice")},
                     {"orderqty", t.value("matchqty")}, {"matchqty", t.value("matchqty")},
                     {"matchprice", t.value("matchprice")}, {"matchamt", t.value("matchamt")},
                     {"orderfrzamt", isSell(t) ? QStringLiteral("0.00") : t.value("matchamt").toString()},
                     {"cancelqty", QStringLiteral("0")},  {"orderstatus", QStringLiteral("8")},
                     {"poststr", t.value("poststr")}};
}

// `balance` runs on from call to call, so trades must come in book order, each once. It changes
// before the row is built: from 10000.00, a buy of 2000.00 gives a fundeffect of -2000.00 and a
// fundbal of 8000.00.
QJsonObject statementRow(const QJsonObject& t, double& balance) {
  const double value = t.value("matchamt").toString().toDouble();
  const bool sell = isSell(t);
  balance += sell ? value : -value;
  return QJsonObject{{"bizdate", t.value("bizdate")},    {"cleardate", t.value("bizdate")},
                     {"orderdate", t.value("bizdate")},  {"ordertime", t.value("matchtime")},
                     {"orderid", t.value("ordersno")},   {"moneytype", QStringLiteral("0")},
                     {"stkbal", t.value("stkbal")},      {"matchamt", t.value("matchamt")},
                     {"digestid", sell ? QStringLiteral("220001") : QStringLiteral("220000")},
                     {"digestname", sell ? QStringLiteral("证券卖出") : QStringLiteral("证券买入")},
                     {"market", t.value("market")}, {"secuid", t.value("secuid")},
                     {"stkcode", t.value("stkcode")}, {"stkname", t.value("stkname")},
                     {"matchqty", t.value("matchqty")}, {"matchprice", t.value("matchprice")},
                     {"fundeffect", amount(sell ? value : -value)}, {"fundbal", amount(balance)},
                     {"poststr", t.value("poststr")}};
}

QJsonObject deliveryRow(const QJsonObject& t, int serial) {
  const double value = t.value("matchamt").toString().toDouble();
  // 0.03 % of the value, rounded to the cent, but at least 5: 10000 gives 3.00 and so 5.00, 50000
  // gives 15.00. The fee lowers the cash effect both ways: 49985.00 for a sell of 50000, -50015.00
  // for a buy.
  const double fee = std::max(5.0, std::round(value * 0.0003 * 100) / 100);
  const bool sell = isSell(t);
  return QJsonObject{{"bizdate", t.value("bizdate")}, {"sno", QString::number(900000 + serial)},
                     {"market", t.value("market")}, {"secuid", t.value("secuid")},
                     {"stkcode", t.value("stkcode")}, {"stkname", t.value("stkname")},
                     {"bsflag", t.value("bsflag")}, {"matchqty", t.value("matchqty")},
                     {"matchprice", t.value("matchprice")}, {"matchamt", t.value("matchamt")},
                     {"fee", amount(fee)}, {"fundeffect", amount(sell ? value - fee : -value - fee)},
                     {"poststr", t.value("poststr")}};
}

bool matches(const QJsonObject& row, const QJsonObject& request, const QString& dateField) {
  const QString date = row.value(dateField).toString();
  const QString from = requestText(request, "strdate"), to = requestText(request, "enddate");
  // Both ends are included. Dates compare as text, which is calendar order only while they share
  // one fixed-width, year-first form.
  if ((!from.isEmpty() && date < from) || (!to.isEmpty() && date > to)) return false;
  for (const char* key : {"stkcode", "market", "secuid"}) {
    const QString wanted = requestText(request, key);
    if (!wanted.isEmpty() && row.value(QLatin1String(key)).toString() != wanted) return false;
  }
  return true;
}

// One page of `rows` (oldest first) as the request asks it.
QJsonArray page(const QJsonArray& rows, const QJsonObject& request, const QString& dateField) {
  const bool newestFirst = requestText(request, "qryflag") == QLatin1String("1");
  const QString after = requestText(request, "poststr");
  int count = requestText(request, "count").toInt();
  if (count <= 0) count = kDefaultPage;
  QJsonArray out;
  // The limit counts accepted rows, not visited ones, so rows that the filter drops do not shorten
  // a page.
  for (int i = 0; i < rows.size() && out.size() < count; ++i) {
    const QJsonObject row = rows.at(newestFirst ? rows.size() - 1 - i : i).toObject();
    if (!matches(row, request, dateField)) continue;
    const QString post = row.value("poststr").toString();
    // The cursor row itself is left out, or it would repeat at the top of the next page. This
    // compares text too, so poststr needs one width and must rise with the rows: "10" sorts before
    // "9".
    if (!after.isEmpty() && (newestFirst ? post >= after : post <= after)) continue;
    out.append(row);
  }
  return out;
}

// Rows of orderRow carry no bizdate. With the wrong field the date would read as empty and a given
// strdate would drop every row.
QString dateFieldOf(const QString& funcid) {
  return funcid == QLatin1String("411511") ? QStringLiteral("orderdate") : QStringLiteral("bizdate");
}

}  // namespace

QJsonArray creditHistoryRows(const CreditBook& book, const QString& funcid) {
  QJsonArray rows;
  double balance = book.cash.value("fundbal").toString().toDouble();
  int serial = 0;
  for (const QJsonValue& v : book.trades) {
    const QJsonObject t = v.toObject();
    if (funcid == QLatin1String("411513"))
      rows.append(t);
    else if (funcid == QLatin1String("411511"))
      rows.append(orderRow(t));
    else if (funcid == QLatin1String("411521"))
      rows.append(statementRow(t, balance));
    else if (funcid == QLatin1String("411520"))
      rows.append(deliveryRow(t, serial));
    ++serial;
  }
  return rows;
}

std::map<QString, GatewayAccount::Handler> creditHistoryHandlers(GatewayAccount::Handler landedTrades) {
  std::map<QString, GatewayAccount::Handler> handlers;
  for (const char* id : {"411511", "411513", "411521", "411520"}) {
    const QString funcid = QLatin1String(id);
    const bool trades = funcid == QLatin1String("411513");
    handlers[funcid] = [funcid, trades, landedTrades](const QJsonObject& request, GatewayAccountData& a) {
      if (!a.credit.isCreditFund(requestText(request, "fundid"))) {
        // Calling an empty std::function would throw, so without a landed handler the answer is an
        // empty reply.
        if (trades && landedTrades) return landedTrades(request, a);
        return Reply();
      }
      Reply r;
      r.data = page(creditHistoryRows(a.credit, funcid), request, dateFieldOf(funcid));
      return r;
    };
  }
  return handlers;
}

GatewayAccount::Handler failingOnCall(GatewayAccount::Handler inner, int n) {
  // Copying a std::function copies its captures; through the shared pointer all copies of the
  // returned handler still use one count.
  auto calls = std::make_shared<std::atomic<int>>(0);
  return [inner, n, calls](const QJsonObject& request, GatewayAccountData& a) {
    // With n = 2 the first call passes, the second fails without reaching `inner`, and the third
    // passes again.
    if (++*calls == n) return Reply::failure(kFailedPageCode, QString::fromUtf8(kFailedPageText));
    return inner(request, a);
  };
}

}  // namespace orvex::testing
