/*
 * Builds contract rows from a few contracts in the credit book and answers the contract page
 * requests with them. The row functions copy the book's fields, add fixed order numbers, due dates
 * and states, and number each row for paging; the expiring list is a filter over the two full
 * lists. Rows are built anew for each request, so a change in the book shows in the next answer.
 * The one thing kept between requests is the serial of the extension application.
 */
#include "testing/credit_contract_answers.h"

#include <QJsonObject>

#include <memory>

namespace orvex::testing {
namespace {

QString amount(double v) { return QString::number(v, 'f', 2); }

// Returns the first contract with this serial number, or an empty object. A row made from an empty
// object lacks the copied fields, because inserting an undefined value removes the key, and its
// amounts read "0.00".
QJsonObject bookContract(const CreditBook& b, const QString& sno) {
  for (const QJsonValue& v : b.contracts)
    if (v.toObject().value("sno").toString() == sno) return v.toObject();
  return {};
}

// The fixed-width year, month, day form matters: expiringContractRows compares these texts
// directly, and text order equals date order only in this form.
QString dueIn(const CreditBook& b, int days) { return b.tradingDate.addDays(days).toString(QStringLiteral("yyyyMMdd")); }

// A financing contract row of 420921 from a book contract.
QJsonObject marginRow(const CreditBook& b, const QJsonObject& c, const char* ordersno, const QString& enddate,
                      const char* lifestatus) {
  // The debt comes from "fundbal", not from quantity times price, so a contract whose balance was
  // lowered shows the lower debt.
  const double owed = c.value("fundbal").toString().toDouble();
  const double qty = c.value("orderqty").toString().toDouble();
  const double price = c.value("orderprice").toString().toDouble();
  // "profitcost" is a fixed 1.2 percent of the order value: 1000 shares at 10.00 give "120.00".
  return QJsonObject{{"orderdate", c.value("orderdate")},
                     {"moneytype", QStringLiteral("0")},
                     {"ordersno", QLatin1String(ordersno)},
                     {"sno", c.value("sno")},
                     {"stkcode", c.value("stkcode")},
                     {"stkname", c.value("stkname")},
                     {"fdealbal", amount(owed)},
                     {"fdealavl", amount(owed)},
                     {"fexpcetintr", c.value("remaininterest")},
                     {"profitcost", amount(qty * price * 0.012)},
                     {"profcostprice", c.value("orderprice")},
                     {"enddate", enddate},
                     {"sysdate", b.tradingDate.toString(QStringLiteral("yyyyMMdd"))},
                     {"dstkbal", c.value("orderqty")},
                     {"creditrepayunfrz", amount(0)},
                     {"stkrepayunfrz", QStringLiteral("0")},
                     {"overduefeeunfrz", amount(0)},
                     {"allfeeunfrz", amount(0)},
                     {"lifestatus", QLatin1String(lifestatus)},
                     {"creditdirect", QStringLiteral("0")}};
}

QJsonObject shortRow(const CreditBook& b, const QJsonObject& c, const char* ordersno, const QString& enddate,
                     const char* lifestatus, const QString& fee) {
  const double qty = c.value("orderqty").toString().toDouble();
  const double price = c.value("orderprice").toString().toDouble();
  return QJsonObject{{"orderdate", c.value("orderdate")},
                     {"ordersno", QLatin1String(ordersno)},
                     {"sno", c.value("sno")},
                     {"market", c.value("market")},
                     {"secuid", c.value("secuid")},
                     {"stkcode", c.value("stkcode")},
                     {"stkname", c.value("stkname")},
                     {"dstkbal", c.value("orderqty")},
                     {"dstkavl", c.value("orderqty")},
                     {"lastprice", c.value("orderprice")},
                     {"mktval", amount(qty * price)},
                     {"buycost", amount(qty * price)},
                     {"expcetintr", fee},
                     {"profitcost", amount(-qty * price * 0.008)},
                     {"profcostprice", c.value("orderprice")},
                     {"enddate", enddate},
                     {"sysdate", b.tradingDate.toString(QStringLiteral("yyyyMMdd"))},
                     {"stkrepayunfrz", QStringLiteral("0")},
                     {"allfeeunfrz", amount(0)},
                     {"releseamt", amount(0)},
                     {"releseamtunfrz", amount(0)},
                     {"lifestatus", QLatin1String(lifestatus)},
                     {"creditdirect", QStringLiteral("1")}};
}

// Marks each row with the prefix and its position from 1, such as "RZ0001". page() finds its place
// by this mark, so marks must stay unique within a list and keep their order between requests.
QJsonArray withPostStr(QJsonArray rows, const char* prefix) {
  for (int i = 0; i < rows.size(); ++i) {
    // at() gives a copy, so the changed row has to be stored back into the array below.
    QJsonObject row = rows.at(i).toObject();
    row.insert("poststr", QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1, 4, 10, QLatin1Char('0')));
    rows[i] = row;
  }
  return rows;
}

// The rows after the request's "poststr", at most "count" and the page size.
QJsonArray page(const QJsonArray& rows, const QJsonObject& request, int pageSize) {
  const QString after = requestText(request, "poststr");
  // An empty "poststr" starts at the first row. A mark that is not in the list leaves the start at
  // the end, so the answer is an empty page instead of the first page again. After "RZ0002" in a
  // list of four rows, the page begins with the third.
  int start = 0;
  if (!after.isEmpty()) {
    start = rows.size();
    for (int i = 0; i < rows.size(); ++i)
      if (rows.at(i).toObject().value("poststr").toString() == after) start = i + 1;
  }
  // A missing or unreadable "count" converts to 0 and so falls back to the page size, as does a
  // count above it.
  int count = requestText(request, "count").toInt();
  if (count <= 0 || count > pageSize) count = pageSize;
  QJsonArray out;
  for (int i = start; i < rows.size() && out.size() < count; ++i) out.append(rows.at(i));
  return out;
}

using Reply = GatewayAccount::Reply;

}  // namespace

QJsonArray marginContractRows(const CreditBook& b) {
  const QJsonObject spdb = bookContract(b, QStringLiteral("R0000001"));
  const QJsonObject catl = bookContract(b, QStringLiteral("R0000002"));
  // The repaid and the second open row are copies of book contracts under their own serial
  // numbers; the inserts change the copies only, not the contracts they came from.
  QJsonObject repaid = spdb;
  repaid.insert("sno", QStringLiteral("R0000003"));
  QJsonObject again = catl;
  again.insert("sno", QStringLiteral("R0000004"));
  const QString far = dueIn(b, 182);
  // Order numbers have five or six digits, so text order differs from number order ("100023" sorts
  // before "90017"), and "90017" stands on two contracts, so only "sno" identifies a row.
  return withPostStr(QJsonArray{marginRow(b, spdb, "90017", far, "0"), marginRow(b, catl, "100023", dueIn(b, 12), "0"),
                                marginRow(b, repaid, "100031", far, "1"), marginRow(b, again, "90017", dueIn(b, 28), "0")},
                     "RZ");
}

QJsonArray shortContractRows(const CreditBook& b) {
  const QJsonObject cmb = bookContract(b, QStringLiteral("Q0000001"));
  // The repaid lending row is a copy under its own serial number, with a fee text that has no
  // leading zero.
  QJsonObject repaid = cmb;
  repaid.insert("sno", QStringLiteral("Q0000002"));
  return withPostStr(
      QJsonArray{shortRow(b, cmb, "70011", dueIn(b, 25), "0", cmb.value("remaininterest").toString()),
                 shortRow(b, repaid, "8002", dueIn(b, 182), "1", QStringLiteral(".85"))},
      "RQ");
}

// Keeps the unrepaid contracts due within 30 days, financing rows first. Of the six rows, those
// due in 12, 28 and 25 days remain; the rows due in 182 days drop out.
QJsonArray expiringContractRows(const CreditBook& b) {
  const QString limit = dueIn(b, 30);
  QJsonArray out;
  QJsonArray all = marginContractRows(b);
  for (const QJsonValue& v : shortContractRows(b)) all.append(v);
  for (const QJsonValue& v : all) {
    const QJsonObject c = v.toObject();
    // "lifestatus" "1" marks a repaid contract. A contract due exactly on the limit date is still
    // listed.
    if (c.value("lifestatus").toString() == QLatin1String("1") || c.value("enddate").toString() > limit) continue;
    // Financing and lending rows keep their fee under differently spelled keys. A lending row has
    // no "fexpcetintr", which reads as empty text, and so its "expcetintr" is taken.
    out.append(QJsonObject{{"sno", c.value("sno")},
                           {"creditdirect", c.value("creditdirect")},
                           {"stkcode", c.value("stkcode")},
                           {"stkname", c.value("stkname")},
                           {"orderdate", c.value("orderdate")},
                           {"sysdate", c.value("sysdate")},
                           {"enddate", c.value("enddate")},
                           {"Allfee", c.value("fexpcetintr").toString().isEmpty() ? c.value("expcetintr")
                                                                                  : c.value("fexpcetintr")},
                           {"lifestatus", c.value("lifestatus")},
                           {"applystatus", QStringLiteral("*")}});
  }
  return out;
}

std::map<QString, GatewayAccount::Handler> creditContractHandlers(ContractKnobs knobs) {
  // The counter is shared through a pointer so that copies of the handler go on with the same
  // numbering. Each new call of creditContractHandlers starts it again, and the first "logsno" is
  // 52001.
  auto serial = std::make_shared<int>(0);  // called under the account's lock
  // Wraps a row function into a handler that pages its rows. The knobs are captured by value, so
  // later changes to the caller's copy have no effect on it.
  const auto listed = [knobs](QJsonArray (*rows)(const CreditBook&)) {
    return [knobs, rows](const QJsonObject& request, GatewayAccountData& a) {
      Reply r;
      if (a.credit.isCreditFund(requestText(request, "fundid"))) r.data = page(rows(a.credit), request, knobs.pageSize);
      return r;
    };
  };
  return {
      {"420921", listed(&marginContractRows)},
      {"420923", listed(&shortContractRows)},
      {"420433",
       [](const QJsonObject& request, GatewayAccountData& a) {
         Reply r;
         if (a.credit.isCreditFund(requestText(request, "fundid"))) r.data = expiringContractRows(a.credit);
         return r;
       }},
      {"420434",
       [knobs, serial](const QJsonObject& request, GatewayAccountData& a) {
         // The configured error comes before the account and contract checks, so it is returned
         // whatever the request holds.
         if (!knobs.extendError.isEmpty()) return Reply::failure(-150, knobs.extendError);
         if (!a.credit.isCreditFund(requestText(request, "fundid")) || requestText(request, "sno").isEmpty())
           return Reply::failure(-151, QStringLiteral("合约不存在"));
         Reply r;
         // The serial moves on only here, so refused applications use up no number. The book is
         // left as it is: the contract's "enddate" does not change.
         r.data.append(QJsonObject{{"logsno", QString::number(52000 + ++*serial)},
                                   {"sno", requestText(request, "sno")}});
         return r;
       }},
  };
}

// Builds a fresh set of handlers and installs all four, so the extension serial begins again as
// well.
void setContractKnobs(GatewayAccount& account, ContractKnobs knobs) {
  for (auto& [funcid, handler] : creditContractHandlers(std::move(knobs))) account.setHandler(funcid, handler);
}

}  // namespace orvex::testing
