#include "testing/credit_today_answers.h"

#include <QJsonObject>

namespace orvex::testing {

namespace {

using Reply = GatewayAccount::Reply;

// 已报, 部成, 已报待撤 and 部成待撤 can still be cancelled.
bool cancelable(const QString& status) {
  return status == QLatin1String("2") || status == QLatin1String("7") || status == QLatin1String("3") ||
         status == QLatin1String("4");
}

Reply page(const QJsonObject& request, GatewayAccountData& a, bool cancelableOnly) {
  const QJsonArray rows = creditTodayRows(a.credit, requestText(request, "fundid"), cancelableOnly);
  const QString after = requestText(request, "poststr");
  int count = requestText(request, "count").toInt();
  if (count <= 0 || count > 200) count = 200;
  Reply r;
  bool started = after.isEmpty();
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    if (!started) {
      started = row.value("poststr").toString() == after;
      continue;
    }
    r.data.append(row);
    if (r.data.size() == count) break;
  }
  return r;
}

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
    const int matched = o.value("matchqty").toString().toInt();
    o.insert("orderstatus", matched > 0 ? QStringLiteral("5") : QStringLiteral("6"));
    o.insert("cancelqty", QString::number(o.value("orderqty").toString().toInt() - matched));
    a.credit.todayOrders[i] = o;
    Reply r;
    r.data.append(QJsonObject{{"ordersno", sno}, {"msgok", QStringLiteral("-420413[0]撤单请求已受理")}});
    return r;
  }
  return Reply::failure(-420413, QStringLiteral("-420413[-2]委托不存在"));
}

}  // namespace

QJsonArray creditTodayRows(const CreditBook& book, const QString& fundid, bool cancelableOnly) {
  QJsonArray out;
  const QJsonArray rows = book.todayOrderRows(fundid);
  for (int i = 0; i < rows.size(); ++i) {
    QJsonObject row = rows[i].toObject();
    if (cancelableOnly && !cancelable(row.value("orderstatus").toString())) continue;
    if (!row.contains("bsflag2")) row.insert("bsflag2", row.value("bsflag"));
    row.insert("poststr", QString::number(i + 1));
    out.append(row);
  }
  return out;
}

std::map<QString, GatewayAccount::Handler> creditTodayHandlers() {
  return {{"420510", [](const QJsonObject& q, GatewayAccountData& a) { return page(q, a, false); }},
          {"420414", [](const QJsonObject& q, GatewayAccountData& a) { return page(q, a, true); }},
          {"420413", &cancel}};
}

}  // namespace orvex::testing
