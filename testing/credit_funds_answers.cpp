/*
 * Answers the funds, asset, balance, position, stock and reservation requests of the credit pages.
 * Sums are worked out on each request from the cash, collateral and contracts in the credit book,
 * through the shared helpers stockValue and debtsOf, so the different answers agree with each
 * other. The fund list takes the transfer page's answer and adds to it. Of the functions here,
 * reserve is the one that itself writes to the book.
 */
#include "testing/credit_funds_answers.h"

#include "testing/credit_transfer_answers.h"
#include "testing/quote_market.h"

#include <algorithm>

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;

QString amount(double v) { return QString::number(v, 'f', 2); }
// Book fields hold numbers as text. A missing field, unreadable text or a real JSON number all
// read as 0, so values put into the book must be strings.
double number(const QJsonObject& row, const char* field) { return row.value(QLatin1String(field)).toString().toDouble(); }

// Codes starting with 5 or 6 belong to setcode 1, all others to 0; "510050" is therefore looked up
// in the first.
qint16 setcodeOf(const QString& code) { return code.startsWith('6') || code.startsWith('5') ? 1 : 0; }

// Returns null for a code the market does not list. The market is static so that the returned
// pointer stays usable.
const MarketStock* listed(const QString& code) {
  static const QuoteMarket market = QuoteMarket::standard();
  return market.find(setcodeOf(code), code.toLatin1());
}

// The first holder account of the market, or empty text when the book has none for it.
QString holderOf(const CreditBook& b, qint16 setcode) {
  const QString market = setcode == 1 ? QStringLiteral("1") : QStringLiteral("2");
  for (const QJsonValue& h : b.holders)
    if (h.toObject().value("market").toString() == market) return h.toObject().value("secuid").toString();
  return QString();
}

// Adds the market values stored in the positions; it does not work them out again from price and
// quantity.
double stockValue(const CreditBook& b) {
  double value = 0;
  for (const QJsonValue& p : b.collateral) value += number(p.toObject(), "mktval");
  return value;
}

// Financing and lending debt with their fees, from the contracts.
struct Debts {
  double financed = 0, financingFee = 0, lent = 0, lendingFee = 0;
};
Debts debtsOf(const CreditBook& b) {
  Debts d;
  for (const QJsonValue& v : b.contracts) {
    const QJsonObject c = v.toObject();
    // Lending debt is valued at the order price: 1000 shares at 35.00 add 35000. Financing debt
    // uses the remaining balance instead. Any "crdtype" other than "0" counts as lending.
    const double value = number(c, "orderprice") * number(c, "orderqty");
    if (c.value("crdtype").toString() == QLatin1String("0")) {
      d.financed += number(c, "fundbal");  // lowered by repayments
      d.financingFee += number(c, "remaininterest");
    } else {
      d.lent += value;
      d.lendingFee += number(c, "remaininterest");
    }
  }
  return d;
}

// The fund list of the transfer page (one row per currency and bank), the
// renminbi row also with the collateral's value the asset summary reads.
Reply funds(const QJsonObject& request, GatewayAccountData& a) {
  // The handler is looked up once and kept. at() throws if the transfer handlers no longer contain
  // this id.
  static const GatewayAccount::Handler fundList = creditTransferHandlers().at(QStringLiteral("420530"));
  Reply r = fundList(request, a);
  // `row` refers to the array's element but toObject() gives a copy, so the object must be
  // assigned back for the new field to reach the answer.
  for (QJsonValueRef row : r.data) {
    QJsonObject o = row.toObject();
    if (o.value("moneytype").toString() != QLatin1String("0")) continue;
    o.insert("stkvalue", amount(stockValue(a.credit)));
    row = o;
  }
  return r;
}

// An account that is not the credit account gets an answer without rows, not an error.
Reply totalAsset(const QJsonObject& request, GatewayAccountData& a) {
  Reply r;
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return r;
  // Cash plus collateral, with debts not taken off; balanceSheet reports the same sum as "asset".
  const double total = number(a.credit.cash, "fundbal") + stockValue(a.credit);
  // The row with "moneytype" "0", the only one with a value, comes last, so a reader has to pick
  // it by type and not by position.
  for (const char* type : {"2", "1"})
    r.data.append(QJsonObject{{"fundid", a.credit.fundid}, {"moneytype", QLatin1String(type)},
                              {"marketvalue", amount(0)}});
  r.data.append(QJsonObject{{"fundid", a.credit.fundid}, {"moneytype", QStringLiteral("0")},
                            {"marketvalue", amount(total)}});
  return r;
}

Reply balanceSheet(const QJsonObject& request, GatewayAccountData& a) {
  Reply r;
  if (!a.credit.isCreditFund(requestText(request, "fundid"))) return r;
  const CreditBook& b = a.credit;
  const Debts d = debtsOf(b);
  const double stocks = stockValue(b);
  const double asset = number(b.cash, "fundbal") + stocks;
  // The total debts include fees while "fdealavl" and "dealfmktavl" leave them out: 100000
  // financed with a fee of 500 gives "100500.00" as "ftotaldebts".
  const double financing = d.financed + d.financingFee;
  const double lending = d.lent + d.lendingFee;
  const QJsonObject& lines = b.creditLines;
  // "marginrate" is assets over all debts with fees, as a ratio and not a percentage: 300000
  // against 120000 gives "2.5000".
  r.data.append(QJsonObject{
      {"fundid", b.fundid},
      {"fundbal", b.cash.value("fundbal")},
      {"fundavl", b.cash.value("fundavl")},
      {"fundavlfrz", amount(0)},
      {"dsaleamtbal", amount(d.lent)},
      {"dsaleamtfrz", amount(0)},
      {"gagemktavl", amount(stocks)},
      {"creditbuy", amount(0)},
      {"creditsale", amount(d.lent)},
      {"creditbuysale", amount(d.lent)},
      // Nothing released today and no money-market fund bought with lending proceeds.
      {"releseamtunfrz", amount(0)},
      {"creditamt", amount(0)},
      {"hbjjbal", amount(0)},
      {"hbjjbuy", amount(0)},
      {"hbjjsale", amount(0)},
      {"hbjjamt", amount(0)},
      {"hbjjremainamt", amount(0)},
      {"asset", amount(asset)},
      {"fdealavl", amount(d.financed)},
      {"fundfee", amount(d.financingFee)},
      {"fundoverduefee", amount(0)},
      {"fundpunifee", amount(0)},
      {"fundmanagefee", amount(0)},
      {"ftotaldebts", amount(financing)},
      {"dealfmktavl", amount(d.lent)},
      {"stkfee", amount(d.lendingFee)},
      {"stkoverduefee", amount(0)},
      {"stkpunifee", amount(0)},
      {"stkmanagefee", amount(0)},
      {"dtotaldebts", amount(lending)},
      {"marginrate", QString::number(asset / (financing + lending), 'f', 4)},
      {"funddraw", b.cash.value("maxdraw")},
      {"fillamt", amount(0)},
      {"creditbal", amount(number(lines, "fundcreditlimit") + number(lines, "stkcreditlimit"))},
      {"creditavl", amount(number(lines, "fundcreditavl") + number(lines, "stkcreditavl"))},
      {"fcreditbal", lines.value("fundcreditlimit")},
      {"fcreditavl", lines.value("fundcreditavl")},
      {"dcreditbal", lines.value("stkcreditlimit")},
      {"dcreditavl", lines.value("stkcreditavl")},
  });
  return r;
}

// Needs only a listed code; the fund account in the request is not looked at. The holder account
// comes from the credit book. creditEntryHandlers answers the same id with prices and five levels
// instead.
Reply stockInfo(const QJsonObject& request, GatewayAccountData& a) {
  const QString code = requestText(request, "stkcode");
  const MarketStock* stock = listed(code);
  if (!stock) return Reply::failure(-420421, QStringLiteral("证券代码不存在"));
  Reply r;
  r.data.append(QJsonObject{{"stkcode", code}, {"stkname", stock->name},
                            {"market", stock->setcode == 1 ? QStringLiteral("1") : QStringLiteral("2")},
                            {"secuid", holderOf(a.credit, stock->setcode)}});
  return r;
}

// Files a reservation. The request's fields carry the prefix "kx_", so the account is read from
// "kx_fundId" here and not from "fundid".
Reply reserve(const QJsonObject& request, GatewayAccountData& a) {
  CreditBook& b = a.credit;
  if (!b.isCreditFund(requestText(request, "kx_fundId")))
    return Reply::failure(-11360031, QStringLiteral("信用资金账号不存在"));
  // A missing quantity converts to 0 and is refused here too.
  if (requestText(request, "kx_reserveQty").toInt() < 100)
    return Reply::failure(-11360032, QStringLiteral("预约数量不足"));
  // Numbered by the list's length, so the first reservation is "YY000001".
  const QString sno = QStringLiteral("YY%1").arg(b.reservations.size() + 1, 6, 10, QLatin1Char('0'));
  // The whole request is kept with its new number, so the book's entry has the field names of the
  // request.
  QJsonObject filed = request;
  filed.insert("sno", sno);
  b.reservations.append(filed);
  Reply r;
  r.data.append(QJsonObject{{"sno", sno}});
  return r;
}

// A position row as 420503 lists it; the cost of a row is its "costprice",
// or the last price for 510050.
QJsonObject positionRow(QJsonObject p, int index) {
  const QString code = p.value("stkcode").toString();
  const QString cost = code == QLatin1String("510050") ? p.value("lastprice").toString() : p.value("costprice").toString();
  const double quantity = number(p, "stkbal");
  // 100 shares bought at 10.000 and now at 10.500 give a profit of "50.00". 510050 takes its last
  // price as cost, so its profit is 0.
  const double profit = (number(p, "lastprice") - cost.toDouble()) * quantity;
  p.insert("rembal", p.value("stkbal"));
  p.insert("stkremain", QStringLiteral("0"));
  p.insert("profitprice", cost);
  p.insert("proincome", amount(profit));
  p.insert("income", amount(profit));
  p.insert("profitrate", QStringLiteral("0"));
  p.insert("moneytype", QStringLiteral("0"));
  // The mark is the row's position counted from 1, which is also the index of the row after it;
  // positionPage relies on that.
  p.insert("poststr", QStringLiteral("%1").arg(index + 1, 8, 10, QLatin1Char('0')));
  return p;
}

// Makes up a position from its index alone, so any page can be built without storing a list. The
// remainder keeps codes within six digits, from 600000 to 999999; after 400000 rows they repeat.
QJsonObject generatedRow(int i) {
  const QString code = QStringLiteral("%1").arg(600000 + i % 400000, 6, 10, QLatin1Char('0'));
  return positionRow(QJsonObject{{"stkcode", code},
                                 {"stkname", QStringLiteral("证券%1").arg(i)},
                                 {"market", QStringLiteral("1")},
                                 {"secuid", QStringLiteral("E018880001")},
                                 {"stkbal", QStringLiteral("100")},
                                 {"stkavl", QStringLiteral("100")},
                                 {"costprice", QStringLiteral("10.000")},
                                 {"lastprice", QStringLiteral("10.500")},
                                 {"mktval", QStringLiteral("1050.00")}},
                     i);
}

Reply positionPage(const QJsonObject& request, GatewayAccountData& a, int generated) {
  // Any other account number gets the ordinary account's positions. Generated rows replace the
  // collateral for the credit account only.
  const bool credit = a.credit.isCreditFund(requestText(request, "fundid"));
  const QJsonArray& held = credit ? a.credit.collateral : a.positions;
  const int total = credit && generated > 0 ? generated : held.size();
  // A missing or zero count becomes 1, and larger ones stop at the history page size.
  const int count = std::min(std::max(requestText(request, "count").toInt(), 1), GatewayAccount::kHistoryPage);
  // After "00000050" the next page starts at index 50, the 51st row. A mark at or past the end
  // gives an empty page.
  const int first = requestText(request, "poststr").toInt();  // the last row's position, "" before the first
  Reply r;
  for (int i = first; i < total && i < first + count; ++i)
    r.data.append(credit && generated > 0 ? generatedRow(i) : positionRow(held.at(i).toObject(), i));
  return r;
}

}  // namespace

// With 0 the handler lists the book's own positions; a larger number gives the credit account that
// many made-up rows, which allows long lists to be paged.
GatewayAccount::Handler creditPositionsHandler(int generated) {
  return [generated](const QJsonObject& request, GatewayAccountData& a) { return positionPage(request, a, generated); };
}

std::map<QString, GatewayAccount::Handler> creditFundsHandlers() {
  return {{"420530", funds},     {"420502", totalAsset}, {"420920", balanceSheet},
          // The underlying-security check 420903 is the securities pages' list.
          {"420421", stockInfo}, {"11360031", reserve},
          {"420503", creditPositionsHandler(0)}};
}

}  // namespace orvex::testing
