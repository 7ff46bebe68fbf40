/*
 * Answers the requests around entering a credit order: stock information, the largest quantity,
 * the order type and the order itself. Prices come from one shared quote market, or from constants
 * for the bond, while holdings, cash, credit lines and debts come from the account's credit book.
 * Each handler first checks the fund account. placeOrder runs the same maximumRow as the quantity
 * request, so both apply one limit. An accepted order is only added to the book's orders of today;
 * cash, lines and holdings stay unchanged, and so does the next maximum.
 */
#include "testing/credit_entry_answers.h"

#include <QTime>

#include <cmath>

#include "testing/quote_market.h"

namespace orvex::testing {
namespace {

// Built once at first use and kept until the program ends. Quote holds a pointer found in this
// market after quoteOf has returned, so the market must not be a temporary.
const QuoteMarket& market() {
  static const QuoteMarket standard = QuoteMarket::standard();
  return standard;
}

// Prices are whole thousandths until they are printed: 10250 with two decimals gives "10.25".
QString priceText(qint64 thousandths, int decimals) { return QString::number(thousandths / 1000.0, 'f', decimals); }

// Setcode 1 becomes market "1" and every other value market "2"; quoteOf maps the other way.
QString tradeMarket(qint16 setcode) { return setcode == 1 ? QStringLiteral("1") : QStringLiteral("2"); }

// The book's treasury bond, which the quote market does not list.
const char kBondCode[] = "019666";
// In thousandths, so 100.350. bondRow repeats this price and both limits as text and quoteOf holds
// the limits as numbers; change them together, or an order is checked against other limits than
// the ones shown.
constexpr qint64 kBondPrice = 100350;

// The code's prefix decides before the exchange does, and only codes without a listed prefix are
// told apart by setcode.
QString submarketOf(const QByteArray& code, qint16 setcode) {
  if (code.startsWith("688")) return QStringLiteral("0KSH");
  if (code.startsWith("689")) return QStringLiteral("1KSH");
  if (code.startsWith("30")) return QStringLiteral("0003");
  return setcode == 1 ? QStringLiteral("0001") : QStringLiteral("0002");
}

// Quantity of the account's collateral position in a code of a market.
int heldQuantity(const CreditBook& book, const QString& market, const QString& code) {
  // The market is compared too, because the same code can be listed in both exchanges. Without a
  // matching position the answer is 0.
  for (const QJsonValue& v : book.collateral) {
    const QJsonObject p = v.toObject();
    if (p.value("market").toString() == market && p.value("stkcode").toString() == code)
      return p.value("stkavl").toString().toInt();
  }
  return 0;
}

// Securities still owed on lending contracts, and financing debt, per code.
int owedQuantity(const CreditBook& book, const QString& code) {
  // Adds up all lending contracts of the code. It reads the balance "stkbal", not the ordered
  // quantity.
  int owed = 0;
  for (const QJsonValue& v : book.contracts) {
    const QJsonObject c = v.toObject();
    if (c.value("crdtype").toString() == QLatin1String("1") && c.value("stkcode").toString() == code)
      owed += c.value("stkbal").toString().toInt();
  }
  return owed;
}

// Financing debt of the account in a code.
double financedDebt(const CreditBook& book, const QString& code) {
  double debt = 0;
  for (const QJsonValue& v : book.contracts) {
    const QJsonObject c = v.toObject();
    if (c.value("crdtype").toString() == QLatin1String("0") && c.value("stkcode").toString() == code)
      debt += c.value("fundbal").toString().toDouble();
  }
  return debt;
}

// Eight digits: the local time of day followed by two fixed zeros, such as "09301500".
QString phyTime() { return QTime::currentTime().toString(QStringLiteral("hhmmss")) + QStringLiteral("00"); }

QJsonObject stockRow(const MarketStock& s, const CreditBook& book) {
  const QuoteMarket& m = market();
  const QuoteMarket::Limits limits = QuoteMarket::limitsOf(s);
  const QuoteMarket::DayFigures day = m.todayFigures(s);
  const QString code = QString::fromLatin1(s.code);
  const QString mkt = tradeMarket(s.setcode);
  const int d = s.decimals;
  // Flags depend on a few fixed codes and on the prefix "30". Those codes also get an after-hours
  // trade of 1200 shares at the last close: a close of 25000 thousandths gives an amount of
  // "30000.00".
  QJsonObject row{{"market", mkt},
                  {"submkttype", submarketOf(s.code, s.setcode)},
                  {"stkcode", code},
                  {"stkname", s.name},
                  {"last_price", priceText(m.nowPrice(s), d)},
                  {"lastprice", priceText(m.nowPrice(s), d)},
                  {"upprice", priceText(limits.up, d)},
                  {"downprice", priceText(limits.down, d)},
                  {"close_price", priceText(s.lastClose, d)},
                  {"open_price", priceText(day.open, d)},
                  {"stkavl", QString::number(heldQuantity(book, mkt, code))},
                  {"fundavl", book.cash.value("fundavl").toString()},
                  {"bondintr", ""},
                  {"stkrzrqflag", code == QLatin1String("600000") || code == QLatin1String("600036") ? "1" : "0"},
                  {"stk300flag", code == QLatin1String("600000") || code == QLatin1String("600036") ? "1" : "0"},
                  {"stktype", code == QLatin1String("510050") ? "E" : "0"},
                  {"maxriserate", code == QLatin1String("510050") ? "20" : (code.startsWith("30") ? "20" : "10")},
                  {"cxcyflag", code.startsWith("30") ? "01" : ""},
                  {"phytime", phyTime()},
                  {"phmatchqty", code.startsWith("30") ? "1200" : "0"},
                  {"phmatchamt", code.startsWith("30") ? priceText(s.lastClose * 1200, 2) : "0"}};
  const QVector<QuoteMarket::BookLevel> bids = m.bookSide(s, true), asks = m.bookSide(s, false);
  for (int level = 1; level <= 5; ++level) {
    // value() returns a default-built level when a side has fewer than five, so the row still
    // carries all five levels and nothing is read past the end.
    const QuoteMarket::BookLevel bid = bids.value(level - 1), ask = asks.value(level - 1);
    row.insert(QStringLiteral("buy_price%1").arg(level), priceText(bid.price, d));
    row.insert(QStringLiteral("buy_amount%1").arg(level), QString::number(bid.volume));
    row.insert(QStringLiteral("sale_price%1").arg(level), priceText(ask.price, d));
    row.insert(QStringLiteral("sale_amount%1").arg(level), QString::number(ask.volume));
  }
  return row;
}

// The bond is not in the quote market, so its row is fixed text except for the time, the holding
// and the cash.
QJsonObject bondRow(const CreditBook& book) {
  QJsonObject row{{"market", "1"},          {"submkttype", "0001"},   {"stkcode", kBondCode},
                  {"stkname", "22国债01"},  {"last_price", "100.350"}, {"lastprice", "100.350"},
                  {"upprice", "110.385"},   {"downprice", "90.315"},  {"close_price", "100.350"},
                  {"open_price", "100.350"}, {"bondintr", "1.25"},    {"stktype", "8"},
                  {"stkrzrqflag", "0"},     {"stk300flag", "0"},      {"maxriserate", "10"},
                  {"phytime", phyTime()},   {"phmatchqty", "0"},      {"phmatchamt", "0"}};
  row.insert("stkavl", QString::number(heldQuantity(book, "1", kBondCode)));
  row.insert("fundavl", book.cash.value("fundavl").toString());
  // Each level lies 0.010 further from the price: level 1 buys at 100.340 and sells at 100.360,
  // level 5 at 100.300 and 100.400.
  for (int level = 1; level <= 5; ++level) {
    row.insert(QStringLiteral("buy_price%1").arg(level), priceText(kBondPrice - 10 * level, 3));
    row.insert(QStringLiteral("buy_amount%1").arg(level), QString::number(10 * level));
    row.insert(QStringLiteral("sale_price%1").arg(level), priceText(kBondPrice + 10 * level, 3));
    row.insert(QStringLiteral("sale_amount%1").arg(level), QString::number(20 * level));
  }
  return row;
}

// Gives one row per exchange that lists the code, setcode 1 first. An unknown code gives no rows,
// which the 420421 handler turns into an error.
QJsonArray stockRows(const QString& code, const CreditBook& book) {
  QJsonArray rows;
  if (code == QLatin1String(kBondCode)) rows.append(bondRow(book));
  for (qint16 setcode : {qint16(1), qint16(0)})
    if (const MarketStock* s = market().find(setcode, code.toLatin1())) rows.append(stockRow(*s, book));
  return rows;
}

GatewayAccount::Reply refused() { return GatewayAccount::Reply::failure(-1, QStringLiteral("[-110]资金账号不存在")); }

// Prices in thousandths. `stock` is null both for the bond and for an unknown code, so `bond` must
// be checked as well before a code is taken as unknown.
struct Quote {
  const MarketStock* stock = nullptr;
  qint64 now = 0, up = 0, down = 0;
  bool bond = false;
};

// The bond is recognised by its code alone, whatever the market.
Quote quoteOf(const QString& market, const QString& code) {
  Quote q;
  if (code == QLatin1String(kBondCode)) {
    q.bond = true;
    q.now = kBondPrice;
    q.up = 110385;
    q.down = 90315;
    return q;
  }
  // The full name is needed because the parameter `market` hides the function of the same name.
  q.stock = orvex::testing::market().find(market == QLatin1String("1") ? 1 : 0, code.toLatin1());
  if (!q.stock) return q;
  q.now = orvex::testing::market().nowPrice(*q.stock);
  const QuoteMarket::Limits l = QuoteMarket::limitsOf(*q.stock);
  q.up = l.up;
  q.down = l.down;
  return q;
}

// Any flag outside this list counts as a buy, so a new sell flag must be added here or its maximum
// would be worked out from cash.
bool isSellFlag(const QString& flag) {
  static const QStringList sellFlags = {"0S", "0f", "0g", "0i", "0h", "0j", "0r", "1s"};
  return sellFlags.contains(flag);
}

double money(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString().toDouble(); }

// The largest order of a request: buys from cash (financing: the credit
// line), sells from the collateral, short sells from the lending line.
QJsonObject maximumRow(const QJsonObject& request, const CreditBook& book) {
  const QString code = requestText(request, "stkcode"), mkt = requestText(request, "market");
  const bool sell = isSellFlag(requestText(request, "bsflag"));
  const int credit = requestText(request, "credittype").toInt();
  const Quote q = quoteOf(mkt, code);
  // A missing or zero price is replaced by the current one. For an unknown code that is 0 too, and
  // the maximum from cash becomes 0.
  double price = requestText(request, "price").toDouble();
  if (price < 0.000001) price = q.now / 1000.0;
  const int unit = q.bond ? 10 : 100;
  // Rounds down to whole trading units: 10000 in cash at 10.30 buys 970.87 shares, which gives
  // 900. The price test keeps the division from dividing by zero.
  auto lots = [&](double cash) { return price > 0 ? qint64(cash / price / unit) * unit : 0; };
  qint64 max = 0;
  // Credit type 1 buys from the financing line and type 2 sells from the lending line. Other sells
  // take the available holding as it is, without rounding it to units.
  if (!sell)
    max = lots(credit == 1 ? money(book.creditLines, "fundcreditavl") : money(book.cash, "fundavl"));
  else if (credit == 2)
    max = lots(money(book.creditLines, "stkcreditavl"));
  else
    max = heldQuantity(book, mkt, code);
  return QJsonObject{{"maxstkqty", QString::number(max)},
                     {"maxunlimitstkqty", QString::number(max)},
                     {"maxpayqty", QString::number(owedQuantity(book, code))},
                     {"sepremqty", QString::number(credit == 2 ? 2000 : 0)},
                     {"fundcreditavl", book.creditLines.value("fundcreditavl").toString()},
                     {"stkdebtsavl", QString::number(owedQuantity(book, code))},
                     {"sgmaxstkqty", "0"}};
}

// Only orders with these two flags have their price checked against the day's limits.
bool isLimitFlag(const QString& flag) { return flag == QLatin1String("0B") || flag == QLatin1String("0S"); }

// The checks run in turn for code, price limits, unit and maximum, and the first that fails gives
// the answer. Nothing is written to the book until all have passed.
GatewayAccount::Reply placeOrder(const QJsonObject& request, CreditBook& book) {
  const QString code = requestText(request, "stkcode"), mkt = requestText(request, "market");
  const QString flag = requestText(request, "bsflag");
  const Quote q = quoteOf(mkt, code);
  if (!q.stock && !q.bond) return GatewayAccount::Reply::failure(-1, QStringLiteral("[-150]证券代码不存在"));
  const double price = requestText(request, "price").toDouble();
  // Rounding matters because a decimal price times 1000 can come out just below the whole number;
  // cutting it off could refuse a price exactly at the lower limit.
  const qint64 thousandths = qint64(std::llround(price * 1000));
  if (isLimitFlag(flag) && (thousandths < q.down || thousandths > q.up))
    return GatewayAccount::Reply::failure(-1, QStringLiteral("[-251005]委托价格超出涨跌停范围"));
  const qint64 qty = requestText(request, "qty").toLongLong();
  const bool star = code.startsWith(QLatin1String("688"));
  // Codes starting with "688" need at least 200 shares but no round number, so 201 passes. The
  // bond goes in tens and everything else in hundreds.
  const bool offUnit = star ? qty < 200 : (q.bond ? qty % 10 != 0 : qty % 100 != 0);
  // Zero and negative multiples leave no remainder, so the sign needs its own test.
  if (qty <= 0 || offUnit) return GatewayAccount::Reply::failure(-1, QStringLiteral("[-251006]委托数量不是交易单位的整数倍"));
  if (qty > maximumRow(request, book).value("maxstkqty").toString().toLongLong())
    return GatewayAccount::Reply::failure(-1, QStringLiteral("[-251007]委托数量超过最大可委托数量"));
  // The number follows from the length of the list: with three orders filed the next is 800004.
  // Removing orders from the list would let a number come up again.
  const QString number = QString::number(800001 + book.todayOrders.size());
  // The order is filed with nothing matched. The bond needs its name written here because its
  // quote has no stock to take it from.
  book.todayOrders.append(QJsonObject{
      {"orderdate", book.tradingDate.toString(QStringLiteral("yyyyMMdd"))},
      {"ordersno", number},
      {"opertime", QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))},
      {"fundid", book.fundid},
      {"orgid", book.orgid},
      {"market", mkt},
      {"secuid", requestText(request, "secuid")},
      {"stkcode", code},
      {"stkname", q.stock ? q.stock->name : QStringLiteral("22国债01")},
      {"bsflag", flag},
      {"credittype", requestText(request, "credittype")},
      {"orderprice", QString::number(price, 'f', 3)},
      {"orderqty", QString::number(qty)},
      {"matchqty", "0"},
      {"matchamt", "0.00"},
      {"orderstatus", "2"},
      {"cancelflag", "F"}});
  GatewayAccount::Reply r;
  r.data.append(QJsonObject{{"ordersno", number}, {"orderid", number}});
  return r;
}

}  // namespace

// The handlers capture nothing; all they read or change is in the account data passed with each
// request.
std::map<QString, GatewayAccount::Handler> creditEntryHandlers() {
  using Reply = GatewayAccount::Reply;
  return {
      {"420421",
       [](const QJsonObject& request, GatewayAccountData& a) {
         if (!a.credit.isCreditFund(requestText(request, "fundid"))) return refused();
         Reply r;
         r.data = stockRows(requestText(request, "stkcode"), a.credit);
         if (r.data.isEmpty()) return Reply::failure(-1, QStringLiteral("[-150]证券代码不存在"));
         return r;
       }},
      {"420410",
       [](const QJsonObject& request, GatewayAccountData& a) {
         if (!a.credit.isCreditFund(requestText(request, "fundid"))) return refused();
         Reply r;
         r.data.append(maximumRow(request, a.credit));
         return r;
       }},
      {"420625",
       [](const QJsonObject& request, GatewayAccountData& a) {
         if (!a.credit.isCreditFund(requestText(request, "fundid"))) return refused();
         Reply r;
         const QString code = requestText(request, "stkcode");
         const bool ordinarySell = requestText(request, "credittype") == QLatin1String("0") &&
                                   isSellFlag(requestText(request, "bsflag"));
         QString type = QStringLiteral("0");
         // An ordinary sell of a financed security repays: its own debt when the
         // proceeds cover no more ("2"), else all financing debt ("3").
         const double debt = financedDebt(a.credit, code);
         const double proceeds = requestText(request, "price").toDouble() * requestText(request, "qty").toDouble();
         if (ordinarySell && debt > 0) type = proceeds <= debt ? QStringLiteral("2") : QStringLiteral("3");
         r.data.append(QJsonObject{{"ordertype", type}});
         return r;
       }},
      {"420411",
       [](const QJsonObject& request, GatewayAccountData& a) {
         if (!a.credit.isCreditFund(requestText(request, "fundid"))) return refused();
         return placeOrder(request, a.credit);
       }},
  };
}

}  // namespace orvex::testing
