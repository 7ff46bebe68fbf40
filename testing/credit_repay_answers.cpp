/*
 * Applies cash repayments to the contracts of the credit book and answers what is still due. Both
 * repayment handlers pass checkRequest first, lower the contract fields with take, and then hand
 * the sum really taken to payFromCash, so that contracts, cash and debt move by the same amount.
 * The book is the only state, and it is written after the refusals are behind. Amounts are stored
 * as text with two decimals.
 */
#include "testing/credit_repay_answers.h"

#include "testing/credit_contract_answers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;

QString amount(double v) { return QString::number(v, 'f', 2); }
double number(const QJsonObject& row, const char* field) { return row.value(QLatin1String(field)).toString().toDouble(); }
// Amounts in cents, so that repeated repayments never drift.
double cents(double v) { return std::round(v * 100) / 100; }

bool financing(const QJsonObject& contract) { return contract.value("crdtype").toString() == QLatin1String("0"); }

// Lowers `field` of the contract by at most `left`; what it took.
double take(QJsonObject& contract, const char* field, double left) {
  const double owed = number(contract, field);
  // Owed 300.00 with 500.00 left takes 300.00 and leaves "0.00". Only the caller's copy changes,
  // so the caller must store the contract back in the book.
  const double taken = cents(std::min(owed, left));
  if (taken <= 0) return 0;
  contract.insert(QLatin1String(field), amount(owed - taken));
  return taken;
}

// The request's amount, or a refusal: no positive number, another
// currency, more than the cash available.
bool checkRequest(const QJsonObject& request, const CreditBook& b, double* value, Reply* refusal) {
  if (!b.isCreditFund(requestText(request, "fundid"))) {
    *refusal = Reply::failure(-410, QStringLiteral("信用资金账号不存在"));
    return false;
  }
  bool read = false;
  *value = cents(requestText(request, "fundeffect").toDouble(&read));
  if (!read || !std::isfinite(*value) || *value <= 0) {
    *refusal = Reply::failure(-411, QStringLiteral("还款金额无效"));
    return false;
  }
  const QString currency = requestText(request, "moneytype");
  if (!currency.isEmpty() && currency != QLatin1String("0")) {
    *refusal = Reply::failure(-412, QStringLiteral("该币种无可偿还负债"));
    return false;
  }
  // The cash must cover the full amount asked, even when less is owed and less would be taken.
  if (*value > number(b.cash, "fundavl")) {
    *refusal = Reply::failure(-413, QStringLiteral("可用资金不足"));
    return false;
  }
  return true;
}

// The cash and the credit line after `applied` was repaid (`principal` of
// it financing balance).
void payFromCash(CreditBook& b, double applied, double principal) {
  for (const char* field : {"fundbal", "fundavl", "debt"})
    b.cash.insert(QLatin1String(field), amount(number(b.cash, field) - applied));
  // Must follow the loop, as it caps maxdraw at the lowered fundavl: when that falls from 1000 to
  // 700, a maxdraw of 900 becomes 700 and one of 500 stays.
  b.cash.insert("maxdraw", amount(std::min(number(b.cash, "maxdraw"), number(b.cash, "fundavl"))));
  // Only repaid principal frees the credit line; repaid interest leaves it as it is.
  b.creditLines.insert("fundcreditused", amount(number(b.creditLines, "fundcreditused") - principal));
  b.creditLines.insert("fundcreditavl", amount(number(b.creditLines, "fundcreditavl") + principal));
}

Reply applied(const CreditBook& b, double value) {
  Reply r;
  r.data.append(QJsonObject{{"fundid", b.fundid}, {"moneytype", QStringLiteral("0")}, {"fundeffect", amount(value)}});
  return r;
}

Reply totalDue(const QJsonObject& request, GatewayAccountData& a) {
  Reply r;
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return r;
  if (requestText(request, "moneytype") != QLatin1String("0")) return r;
  r.data.append(QJsonObject{{"fundid", a.credit.fundid},
                            {"moneytype", QStringLiteral("0")},
                            {"fpaybal", amountDue(a.credit)}});
  return r;
}

Reply cashRepayment(const QJsonObject& request, GatewayAccountData& a) {
  CreditBook& b = a.credit;
  double value = 0;
  Reply refusal;
  if (!checkRequest(request, b, &value, &refusal)) return refusal;
  if (financingDebt(b) <= 0) return Reply::failure(-414, QStringLiteral("无待偿还的融资负债"));
  double left = value;
  // The array order decides who is paid first: 500 against balances of 300 and 400 clears the
  // first and leaves 200 on the second. Rounding `left` in each round lets it reach exactly 0 and
  // end the loop.
  for (int i = 0; i < b.contracts.size() && left > 0; ++i) {
    QJsonObject c = b.contracts.at(i).toObject();
    if (!financing(c)) continue;
    left = cents(left - take(c, "fundbal", left));
    b.contracts[i] = c;
  }
  // What was asked beyond the debt stays in the cash: 1000 against 700 owed applies 700.
  const double done = cents(value - left);
  payFromCash(b, done, done);
  return applied(b, done);
}

// The book contract of a listed contract row ("ordersno", "orderdate").
int contractIndex(const CreditBook& b, const QString& ordersno, const QString& orderdate) {
  QJsonArray listed = marginContractRows(b);
  for (const QJsonValue& v : shortContractRows(b)) listed.append(v);
  for (const QJsonValue& v : listed) {
    const QJsonObject row = v.toObject();
    if (row.value("ordersno").toString() != ordersno) continue;
    if (!orderdate.isEmpty() && row.value("orderdate").toString() != orderdate) continue;
    if (row.value("lifestatus").toString() == QLatin1String("1")) continue;
    const QString sno = row.value("sno").toString();
    for (int i = 0; i < b.contracts.size(); ++i)
      if (b.contracts.at(i).toObject().value("sno").toString() == sno) return i;
  }
  return -1;
}

Reply contractRepayment(const QJsonObject& request, GatewayAccountData& a) {
  CreditBook& b = a.credit;
  double value = 0;
  Reply refusal;
  if (!checkRequest(request, b, &value, &refusal)) return refusal;
  const int index = contractIndex(b, requestText(request, "ordersno"), requestText(request, "orderdate"));
  if (index < 0) return Reply::failure(-415, QStringLiteral("合约不存在或已了结"));
  QJsonObject c = b.contracts.at(index).toObject();
  // Principal comes first and interest gets the rest: 1000 against a balance of 800 and interest
  // of 50 takes 800 and 50, so 850 is applied.
  const double principal = financing(c) ? take(c, "fundbal", value) : 0;
  const double interest = take(c, "remaininterest", cents(value - principal));
  const double done = cents(principal + interest);
  // Tested before `c` is stored, so this refusal leaves the book unchanged.
  if (done <= 0) return Reply::failure(-414, QStringLiteral("该合约无待偿还负债"));
  b.contracts[index] = c;
  payFromCash(b, done, principal);
  return applied(b, done);
}

}  // namespace

double financingDebt(const CreditBook& book) {
  double owed = 0;
  for (const QJsonValue& v : book.contracts)
    if (financing(v.toObject())) owed += number(v.toObject(), "fundbal");
  return cents(owed);
}

QString amountDue(const CreditBook& book) {
  // Lending contracts add their interest but no balance: a financing balance of 1000.00 with
  // interest 5.20 and a lending interest of 1.30 give "1006.50".
  double owed = financingDebt(book);
  for (const QJsonValue& v : book.contracts) owed += number(v.toObject(), "remaininterest");
  return amount(cents(owed));
}

std::map<QString, GatewayAccount::Handler> creditRepayHandlers() {
  return {{"420913", &totalDue}, {"420417", &cashRepayment}, {"420419", &contractRepayment}};
}

}  // namespace orvex::testing
