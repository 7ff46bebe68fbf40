/*
 * Produces a credit account's securities lists, margin figure, contracts and money and debt
 * movements, and answers gateway requests with them. Each handler first checks that the request
 * names the book's customer or credit fund account, then has a row builder compute the full list,
 * and the long lists pass through one paging function. The builders combine a fixed table of
 * securities, the standard quote market and the credit book, which they take as const. Paging
 * therefore keeps no state: rows are rebuilt per request and must come out in the same order with
 * the same positions.
 */
#include "testing/credit_secinfo_answers.h"

#include "testing/quote_market.h"

namespace orvex::testing {
namespace {

using Reply = GatewayAccount::Reply;

QString amount(double v) { return QString::number(v, 'f', 2); }
// Amounts under one as gateways send them: ".25".
QString gatewayAmount(double v) {
  // Only a zero before the point is dropped: 0.25 gives ".25", -0.5 gives "-.50", 0 gives ".00",
  // and 10 stays "10.00". The two tests cannot both apply, since the first leaves text that starts
  // with a point.
  QString text = amount(v);
  if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
  if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
  return text;
}
// Zero padding to six digits makes text order match number order, "000009" before "000010", which
// the "poststr" test in page() needs.
QString serial(int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); }
QString day(const CreditBook& b, int offsetDays = 0) {
  return b.tradingDate.addDays(offsetDays).toString(QStringLiteral("yyyyMMdd"));
}

// One security with its terms. The rates are kept as text and sent unchanged, so forms with and
// without a leading zero, such as "0.70" and ".65", both reach the client.
struct Listed {
  qint16 setcode;
  const char* code;
  const char* fundCtrl;
  const char* stkCtrl;
  const char* fundRate;
  const char* stkRate;
  const char* pledgeRate;
};
// The order matters: these 21 entries take positions "000001" to "000021" in the collateral list,
// so inserting or moving one shifts the positions after it.
const Listed kListed[] = {
    {1, "600000", "0", "0", "1.00", "1.00", "0.70"}, {1, "600028", "0", "0", "1.00", "1.00", ".65"},
    {1, "600036", "0", "0", "1.00", "1.00", "0.70"}, {1, "600104", "0", "1", "1.00", "1.00", ".65"},
    {1, "600519", "0", "0", "1.00", "1.50", "0.70"}, {1, "600900", "0", "0", "1.00", "1.00", "0.70"},
    {1, "601318", "0", "0", "1.00", "1.00", "0.70"}, {1, "601398", "0", "0", "1.00", "1.00", "0.70"},
    {1, "601857", "0", "0", "1.00", "1.00", ".65"},  {1, "688001", "1", "1", "1.20", "1.20", "0.50"},
    {1, "510050", "0", "0", ".80", ".80", "0.90"},   {0, "000001", "0", "0", "1.00", "1.00", "0.70"},
    {0, "000002", "0", "1", "1.00", "1.00", ".60"},  {0, "000333", "0", "0", "1.00", "1.00", "0.70"},
    {0, "000651", "0", "0", "1.00", "1.00", "0.70"}, {0, "000858", "0", "0", "1.00", "1.00", "0.70"},
    {0, "002415", "0", "0", "1.00", "1.00", "0.65"}, {0, "002594", "0", "0", "1.00", "1.00", "0.65"},
    {0, "300059", "0", "0", "1.00", "1.00", "0.60"}, {0, "300750", "0", "0", "1.00", "1.00", "0.60"},
    {0, "159915", "0", "0", ".80", ".80", "0.90"}};

// The market code differs from the quote market's set code: 1 stays "1", but 0 becomes "2".
QString tradeMarket(qint16 setcode) { return setcode == 1 ? QStringLiteral("1") : QStringLiteral("2"); }

// Rows after "poststr" (and of "stkcode", when given), at most "count"
// (`page` when it names none or more).
QJsonArray page(const QJsonArray& rows, const QJsonObject& request, int limit) {
  const QString code = requestText(request, "stkcode"), after = requestText(request, "poststr");
  int count = requestText(request, "count").toInt();
  // Missing, unreadable, negative and oversized counts all become the limit, so count is at least
  // 1 and the equality test below ends the loop at the right row.
  if (count <= 0 || count > limit) count = limit;
  QJsonArray out;
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    if (!code.isEmpty() && row.value("stkcode").toString() != code) continue;
    // The position given is that of the last row already received, so it is skipped too. Rows
    // without a "poststr" field read as empty text and are all dropped once a position is sent;
    // this is what happens with the underlying securities.
    if (!after.isEmpty() && row.value("poststr").toString() <= after) continue;
    out.append(row);
    if (out.size() == count) break;
  }
  return out;
}

Reply listed(const QJsonArray& rows) {
  Reply r;
  r.data = rows;
  return r;
}

// The two securities lists are asked for by customer number, while the other requests here are
// matched on the fund account.
bool isBookCustomer(const QJsonObject& request, const CreditBook& b) {
  return requestText(request, "custid") == b.custid;
}

}  // namespace

// The result does not depend on the book. A security the quote market lacks keeps its row with an
// empty name.
QJsonArray CreditSecInfo::underlying(const CreditBook&) {
  const QuoteMarket market = QuoteMarket::standard();
  QJsonArray rows;
  for (const Listed& l : kListed) {
    const MarketStock* stock = market.find(l.setcode, l.code);
    rows.append(QJsonObject{{"market", tradeMarket(l.setcode)},
                            {"stkcode", QLatin1String(l.code)},
                            {"stkname", stock ? stock->name : QString()},
                            {"creditfundctrl", QLatin1String(l.fundCtrl)},
                            {"creditstkctrl", QLatin1String(l.stkCtrl)},
                            {"marginratefund", QLatin1String(l.fundRate)},
                            {"marginratestk", QLatin1String(l.stkRate)}});
  }
  return rows;
}

// Fills the list to exactly kCollateralRows in three steps: the table, the book's own bond, then
// generated bonds. Each row's position is its place in the list.
QJsonArray CreditSecInfo::collateral(const CreditBook& book) {
  const QuoteMarket market = QuoteMarket::standard();
  QJsonArray rows;
  // The size is read before the row is appended, hence the + 1: the first row gets "000001".
  // Adding rows by any other way than this lambda would need the same numbering.
  auto add = [&rows](const QString& marketCode, const QString& code, const QString& name, const QString& rate) {
    rows.append(QJsonObject{{"market", marketCode},
                            {"stkcode", code},
                            {"stkname", name},
                            {"pledgerate", rate},
                            {"poststr", serial(rows.size() + 1)}});
  };
  for (const Listed& l : kListed) {
    const MarketStock* stock = market.find(l.setcode, l.code);
    add(tradeMarket(l.setcode), QLatin1String(l.code), stock ? stock->name : QString(), QLatin1String(l.pledgeRate));
  }
  // The account's treasury bond, then Shanghai and Shenzhen bonds.
  for (const QJsonValue& v : book.collateral) {
    const QJsonObject held = v.toObject();
    // Only this code is taken from the holdings. If the book does not hold it, the loop below
    // makes one more generated bond and the total stays the same.
    if (held.value("stkcode").toString() == QLatin1String("019666"))
      add(held.value("market").toString(), held.value("stkcode").toString(), held.value("stkname").toString(),
          held.value("pledgerate").toString());
  }
  // The loop is bounded by the list's size, not by i, so the total holds whatever came before.
  // With 22 rows present it adds 2718.
  for (int i = 0; rows.size() < kCollateralRows; ++i) {
    // Even and odd turns alternate between markets, each with its own code series: 110000, 120000,
    // 110001, 120001. About 1,360 codes per series leave the two far from overlapping. Every third
    // bond, starting with the first, has the rate "0.75".
    const bool shanghai = i % 2 == 0;
    add(shanghai ? QStringLiteral("1") : QStringLiteral("2"),
        QString::number(shanghai ? 110000 + i / 2 : 120000 + i / 2),
        QStringLiteral("%1债%2").arg(shanghai ? QStringLiteral("沪") : QStringLiteral("深")).arg(i / 2 + 1, 4, 10,
                                                                                                QLatin1Char('0')),
        i % 3 ? QStringLiteral(".80") : QStringLiteral("0.75"));
  }
  return rows;
}

// Sums in double and rounds once at the end. With 1000.00 available, a holding worth 2000.00 at
// .70 and debts of 500.00 the result is 1000 + 1400 - 500 = 1900.00. The rate comes from the
// holding in the book, not from the table above. Fields that are absent or not numeric count as 0,
// and the result may be negative.
QString CreditSecInfo::marginAvailable(const CreditBook& book) {
  double value = book.cash.value("fundavl").toString().toDouble();
  for (const QJsonValue& v : book.collateral) {
    const QJsonObject held = v.toObject();
    value += held.value("mktval").toString().toDouble() * held.value("pledgerate").toString().toDouble();
  }
  value -= book.cash.value("debt").toString().toDouble();
  return amount(value);
}

// Returns the running contract first and the expired one after it. Both span 365 days, and the
// older one ends on the day the newer begins, 120 days before the trading date. The total limit is
// the sum of the financing and securities limits in the book.
QJsonArray CreditSecInfo::contracts(const CreditBook& book) {
  const QJsonObject& lines = book.creditLines;
  const double fund = lines.value("fundcreditlimit").toString().toDouble();
  const double stk = lines.value("stkcreditlimit").toString().toDouble();
  QJsonObject current{{"moneytype", "0"},
                      {"contractno", QStringLiteral("HT") + book.custid + QStringLiteral("02")},
                      {"contractlimit", "365"},
                      {"begindate", day(book, -120)},
                      {"enddate", day(book, 245)},
                      {"contractstatus", "0"},
                      {"creditbal", amount(fund + stk)},
                      {"fcreditbal", amount(fund)},
                      {"fcreditrate", ".0835"},
                      {"fyearmgfee", ".0010"},
                      {"fyearsrfee", "0.0000"},
                      {"fprate", ".1800"},
                      {"dcreditbal", amount(stk)},
                      {"dcreditrate", ".1035"},
                      {"dyearmgfee", ".0010"},
                      {"dyearsrfee", "0.0000"},
                      {"dprate", ".1800"}};
  // QJsonObject has value semantics, so the changes below leave current as it is; all terms not
  // overwritten are shared by both contracts.
  QJsonObject earlier = current;
  earlier["contractno"] = QStringLiteral("HT") + book.custid + QStringLiteral("01");
  earlier["begindate"] = day(book, -485);
  earlier["enddate"] = day(book, -120);
  earlier["contractstatus"] = "1";
  return QJsonArray{current, earlier};
}

// Walks through five kinds of movement in turn while keeping a running balance that starts from
// the book's "fundbal". The 230 rows exceed one page of 200, so a client has to ask twice and gets
// 30 the second time.
QJsonArray CreditSecInfo::capitalMoves(const CreditBook& book) {
  static const char* const digests[] = {"融资买入", "卖券还款", "直接还款", "担保品买入", "利息归本"};
  QJsonArray rows;
  double balance = book.cash.value("fundbal").toString().toDouble();
  for (int i = 0; i < kCapitalRows; ++i) {
    // The kind is also the index into digests, so the modulus must match the number of texts.
    const int kind = i % 5;
    // Kind 4 gives amounts under one to exercise the form without a leading zero: row 4 is 0.25 +
    // 4 * 0.05, sent as ".45". Row 0 is -100.00 and row 1 is 103.50.
    const double effect = kind == 4 ? 0.25 + (i % 7) * 0.05 : (kind % 2 ? 1 : -1) * (100.0 + i * 3.5);
    // Kinds 2 and 4 move money only, and their rows also report a share balance of 0.
    const int shares = kind == 4 || kind == 2 ? 0 : (kind % 2 ? -100 : 100);
    // Added before the row is written, so "fundbal" is the balance after the movement.
    balance += effect;
    rows.append(QJsonObject{{"sno", QString::number(500001 + i)},
                            {"moneytype", "0"},
                            {"digestname", QString::fromUtf8(digests[kind])},
                            {"fundeffect", gatewayAmount(effect)},
                            {"fundbal", gatewayAmount(balance)},
                            {"stkeffect", QString::number(shares)},
                            {"stkbal", QString::number(shares ? 1000 + i * 100 : 0)},
                            {"poststr", serial(i + 1)}});
  }
  return rows;
}

QJsonArray CreditSecInfo::debtMoves(const CreditBook& book) {
  // Fourteen characters, matched by the modulus 14 below; change both together.
  static const char kinds[] = "*0123456789ABC";
  const QuoteMarket market = QuoteMarket::standard();
  // Both stocks are used below without a null test, so the standard market must contain 600000 and
  // 600036.
  const MarketStock* spdb = market.find(1, "600000");
  const MarketStock* cmb = market.find(1, "600036");
  QJsonArray rows;
  // The fields cycle with different periods: the type letter runs from a to t every 20 rows, the
  // pay kind every 14, and odd rows are repayments with a negative amount. Every fourth row is
  // scaled by 0.1 and moves 100 shares: row 0 is 0.5 * 0.1, sent as ".05", while row 9 is sent as
  // "-.50".
  for (int i = 0; i < kDebtRows; ++i) {
    const MarketStock* stock = i % 3 ? spdb : cmb;
    const bool repay = i % 2;
    rows.append(QJsonObject{{"sno", QString::number(700001 + i)},
                            {"creditdebtstype", QString(QLatin1Char(char('a' + i % 20)))},
                            {"direct", repay ? QStringLiteral("1") : QStringLiteral("0")},
                            {"paykind", QString(QLatin1Char(kinds[i % 14]))},
                            {"stkcode", QString::fromLatin1(stock->code)},
                            {"stkname", stock->name},
                            {"fundeffect", gatewayAmount((repay ? -1 : 1) * (0.5 + i % 9) * (i % 4 ? 1 : 0.1))},
                            {"stkeffect", QString::number(i % 4 ? 0 : 100)},
                            {"reladate", day(book)},
                            {"moneytype", "0"},
                            {"poststr", serial(i + 1)}});
  }
  return rows;
}

std::map<QString, GatewayAccount::Handler> creditSecInfoHandlers() {
  using Data = GatewayAccountData;
  std::map<QString, GatewayAccount::Handler> handlers;
  handlers["420903"] = [](const QJsonObject& request, Data& a) {
    if (!isBookCustomer(request, a.credit)) return listed({});
    // The limit is far above the table's length, so without a smaller count the whole list fits in
    // one reply.
    return listed(page(CreditSecInfo::underlying(a.credit), request, CreditSecInfo::kCollateralRows));
  };
  handlers["420902"] = [](const QJsonObject& request, Data& a) {
    if (!isBookCustomer(request, a.credit)) return listed({});
    // With 2740 rows, a full first page leaves 240 for the request that continues after "002500".
    return listed(page(CreditSecInfo::collateral(a.credit), request, 2500));
  };
  handlers["420911"] = [](const QJsonObject& request, Data& a) {
    if (!a.credit.isCreditFund(requestText(request, "fundid"))) return listed({});
    return listed(QJsonArray{QJsonObject{{"fundid", a.credit.fundid},
                                         {"moneytype", "0"},
                                         {"marginavl", CreditSecInfo::marginAvailable(a.credit)}}});
  };
  handlers["420928"] = [](const QJsonObject& request, Data& a) {
    if (!a.credit.isCreditFund(requestText(request, "fundid"))) return listed({});
    return listed(CreditSecInfo::contracts(a.credit));
  };
  handlers["410523"] = [](const QJsonObject& request, Data& a) {
    if (!a.credit.isCreditFund(requestText(request, "fundid"))) return listed({});
    // Capital rows have no "stkcode" field, so a request that names one matches nothing. Debt rows
    // do have it and are narrowed.
    return listed(page(CreditSecInfo::capitalMoves(a.credit), request, 200));
  };
  handlers["420924"] = [](const QJsonObject& request, Data& a) {
    if (!a.credit.isCreditFund(requestText(request, "fundid"))) return listed({});
    return listed(page(CreditSecInfo::debtMoves(a.credit), request, 200));
  };
  return handlers;
}

}  // namespace orvex::testing
