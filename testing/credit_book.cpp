#include "testing/credit_book.h"

#include <map>

#include "testing/credit_transfer_answers.h"
#include "testing/quote_market.h"

namespace orvex::testing {
namespace {

QString price(qint64 thousandths) { return QString::number(thousandths / 1000.0, 'f', 3); }
QString amount(double v) { return QString::number(v, 'f', 2); }
QString tradeMarket(qint16 setcode) { return setcode == 1 ? QStringLiteral("1") : QStringLiteral("2"); }

const char kShanghaiHolder[] = "E018880001";
const char kShanghaiHolder2[] = "E018880002";
const char kShenzhenHolder[] = "0608880001";

QString holderOf(qint16 setcode) { return QLatin1String(setcode == 1 ? kShanghaiHolder : kShenzhenHolder); }

struct Collateral {
  const char* code;
  qint16 setcode;
  int quantity;
  qint64 cost;  // thousandths
  const char* pledgeRate;
};
const Collateral kCollateral[] = {{"600000", 1, 5000, 9800, "0.70"},
                                  {"688001", 1, 400, 25600, "0.50"},
                                  {"300750", 0, 300, 201000, "0.60"},
                                  {"510050", 1, 20000, 2610, "0.90"}};

// A treasury bond of the account that the quote market does not list.
const char kBondCode[] = "019666";
const char kBondName[] = "22国债01";
constexpr qint64 kBondPrice = 100350;
constexpr int kBondQuantity = 100;

QJsonObject position(const QString& fundid, const QString& market, const QString& secuid, const QString& code,
                     const QString& name, int quantity, qint64 cost, qint64 now, const char* pledgeRate) {
  return QJsonObject{{"fundid", fundid},
                     {"market", market},
                     {"secuid", secuid},
                     {"stkcode", code},
                     {"stkname", name},
                     {"stkbal", QString::number(quantity)},
                     {"stkavl", QString::number(quantity)},
                     {"costprice", price(cost)},
                     {"lastprice", price(now)},
                     {"mktval", amount(now / 1000.0 * quantity)},
                     {"income", amount((now - cost) / 1000.0 * quantity)},
                     {"pledgerate", QLatin1String(pledgeRate)}};
}

QJsonObject contract(const CreditBook& b, const char* sno, const char* type, const MarketStock& stock,
                     int quantity, qint64 px, const QString& openDate) {
  const double value = px / 1000.0 * quantity;
  const bool financing = QLatin1String(type) == QLatin1String("0");
  return QJsonObject{{"sno", QLatin1String(sno)},
                     {"crdtype", QLatin1String(type)},
                     {"fundid", b.fundid},
                     {"market", tradeMarket(stock.setcode)},
                     {"secuid", holderOf(stock.setcode)},
                     {"stkcode", QString::fromLatin1(stock.code)},
                     {"stkname", stock.name},
                     {"orderdate", openDate},
                     {"enddate", b.tradingDate.addMonths(6).toString(QStringLiteral("yyyyMMdd"))},
                     {"orderqty", QString::number(quantity)},
                     {"orderprice", price(px)},
                     {"fundbal", financing ? amount(value) : amount(0)},
                     {"stkbal", financing ? QStringLiteral("0") : QString::number(quantity)},
                     {"remaininterest", amount(value * 0.065 / 360 * 30)},
                     {"status", QStringLiteral("0")}};
}

// The credit digest of an order ("b" margin buy, "d" short sell, "a" and
// "c" ordinary buy and sell) and its remark, as the counter files them.
const char* digestOf(const char* bsflag, const char* creditType) {
  const bool sell = QLatin1String(bsflag).endsWith(QLatin1Char('S'));
  const bool credit = QLatin1String(creditType) != QLatin1String("0");
  return sell ? (credit ? "d" : "c") : (credit ? "b" : "a");
}

QJsonObject order(const CreditBook& b, const MarketStock& stock, const QuoteMarket& market, const char* sno,
                  const char* bsflag, const char* creditType, const char* status, int quantity, int matched,
                  const char* time) {
  const qint64 px = market.nowPrice(stock);
  const bool filled = matched >= quantity;
  return QJsonObject{{"orderdate", b.tradingDate.toString(QStringLiteral("yyyyMMdd"))},
                     {"ordersno", QLatin1String(sno)},
                     {"opertime", QLatin1String(time)},
                     {"fundid", b.fundid},
                     {"orgid", b.orgid},
                     {"market", tradeMarket(stock.setcode)},
                     {"secuid", holderOf(stock.setcode)},
                     {"stkcode", QString::fromLatin1(stock.code)},
                     {"stkname", stock.name},
                     {"bsflag", QLatin1String(bsflag)},
                     {"credittype", QLatin1String(creditType)},
                     {"orderprice", price(px)},
                     {"orderqty", QString::number(quantity)},
                     {"operdate", b.tradingDate.toString(QStringLiteral("yyyyMMdd"))},
                     {"matchqty", QString::number(matched)},
                     {"matchprice", matched > 0 ? price(px) : price(0)},
                     {"matchamt", amount(px / 1000.0 * matched)},
                     {"cancelqty", QStringLiteral("0")},
                     {"orderstatus", QLatin1String(status)},
                     {"creditdigestid", QLatin1String(digestOf(bsflag, creditType))},
                     {"remark", filled ? QStringLiteral("全部成交") : QStringLiteral("已申报")},
                     {"cancelflag", QStringLiteral("F")}};
}

// The business of a history trade by credit type and side.
QString digestName(bool credit, bool sell) {
  if (credit) return sell ? QStringLiteral("卖券还款") : QStringLiteral("融资买入");
  return sell ? QStringLiteral("证券卖出") : QStringLiteral("证券买入");
}

// Four trades a weekday over the three months before the trading date,
// through the collateral stocks, alternating buys and sells. Each carries
// its business ("digestname") and the code's balance after it ("stkbal"),
// which starts at the holding plus everything sold later, so it never
// goes below 0.
QJsonArray makeTrades(const CreditBook& b, const QuoteMarket& market) {
  const auto quantityOf = [](int serial) { return 100 * (1 + serial % 3); };
  const auto sells = [](int serial) { return serial % 2 != 0; };
  std::map<int, int> balance;
  for (int i = 0; i < 4; ++i) balance[i] = kCollateral[i].quantity;
  int days = 0;
  for (QDate day = b.tradingDate.addMonths(-3); day < b.tradingDate; day = day.addDays(1))
    if (day.dayOfWeek() <= 5) ++days;
  for (int serial = 0; serial < days * 4; ++serial)
    if (sells(serial)) balance[serial % 4] += quantityOf(serial);
  QJsonArray trades;
  int serial = 0;
  for (QDate day = b.tradingDate.addMonths(-3); day < b.tradingDate; day = day.addDays(1)) {
    if (day.dayOfWeek() > 5) continue;
    for (int k = 0; k < 4; ++k, ++serial) {
      const Collateral& c = kCollateral[serial % 4];
      const MarketStock* stock = market.find(c.setcode, c.code);
      const qint64 px = stock->lastClose - (serial % 5) * 10;
      const int qty = quantityOf(serial);
      const bool sell = sells(serial);
      int& held = balance[serial % 4];
      held += sell ? -qty : qty;
      const QString date = day.toString(QStringLiteral("yyyyMMdd"));
      trades.append(QJsonObject{
          {"bizdate", date},
          {"matchtime", QStringLiteral("%1:%2:00").arg(10 + k).arg(15 + k * 7)},
          {"matchcode", QStringLiteral("C%1").arg(serial, 8, 10, QLatin1Char('0'))},
          {"ordersno", QString::number(700000 + serial)},
          {"market", tradeMarket(c.setcode)},
          {"secuid", holderOf(c.setcode)},
          {"stkcode", QString::fromLatin1(c.code)},
          {"stkname", stock->name},
          {"bsflag", sell ? QStringLiteral("0S") : QStringLiteral("0B")},
          {"credittype", serial % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
          {"digestname", digestName(serial % 3 == 0, sell)},
          {"matchprice", price(px)},
          {"matchqty", QString::number(qty)},
          {"stkbal", QString::number(held)},
          {"matchamt", amount(px / 1000.0 * qty)},
          {"poststr", date + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'))},
      });
    }
  }
  return trades;
}

}  // namespace

CreditBook CreditBook::standard() {
  const QuoteMarket market = QuoteMarket::standard();
  CreditBook b;
  b.custid = QStringLiteral("120000888");
  b.custname = QStringLiteral("普通客户");
  b.orgid = QStringLiteral("1300");
  b.bankcode = QStringLiteral("3004");
  b.fundid = QStringLiteral("120000889");
  b.fullFundid = QStringLiteral("1300120000889");
  b.clientCode = QStringLiteral("000120000888");
  b.tradingDate = market.tradingDate;
  b.holders = QJsonArray{QJsonObject{{"market", "1"}, {"secuid", kShanghaiHolder}},
                         QJsonObject{{"market", "1"}, {"secuid", kShanghaiHolder2}},
                         QJsonObject{{"market", "2"}, {"secuid", kShenzhenHolder}}};
  double value = 0;
  for (const Collateral& c : kCollateral) {
    const MarketStock* stock = market.find(c.setcode, c.code);
    const qint64 now = market.nowPrice(*stock);
    value += now / 1000.0 * c.quantity;
    b.collateral.append(position(b.fundid, tradeMarket(c.setcode), holderOf(c.setcode), QString::fromLatin1(c.code),
                                 stock->name, c.quantity, c.cost, now, c.pledgeRate));
  }
  value += kBondPrice / 1000.0 * kBondQuantity;
  b.collateral.append(position(b.fundid, QStringLiteral("1"), QLatin1String(kShanghaiHolder), QLatin1String(kBondCode),
                               QString::fromUtf8(kBondName), kBondQuantity, 100000, kBondPrice, "0.95"));
  const MarketStock* spdb = market.find(1, "600000");
  const MarketStock* cmb = market.find(1, "600036");
  const MarketStock* catl = market.find(0, "300750");
  const QString opened = b.tradingDate.addMonths(-1).toString(QStringLiteral("yyyyMMdd"));
  b.contracts.append(contract(b, "R0000001", "0", *spdb, 2000, spdb->lastClose, opened));
  b.contracts.append(contract(b, "R0000002", "0", *catl, 100, catl->lastClose, opened));
  b.contracts.append(contract(b, "Q0000001", "1", *cmb, 500, cmb->lastClose, opened));
  const double financed = spdb->lastClose / 1000.0 * 2000 + catl->lastClose / 1000.0 * 100;
  const double lent = cmb->lastClose / 1000.0 * 500;
  b.creditLines = QJsonObject{{"fundid", b.fundid},
                              {"fundcreditlimit", amount(500000)},
                              {"fundcreditused", amount(financed)},
                              {"fundcreditavl", amount(500000 - financed)},
                              {"stkcreditlimit", amount(300000)},
                              {"stkcreditused", amount(lent)},
                              {"stkcreditavl", amount(300000 - lent)},
                              {"marginratefund", QStringLiteral("1.00")},
                              {"marginratestk", QStringLiteral("1.00")}};
  b.cash = QJsonObject{{"fundid", b.fundid},
                       {"moneytype", QStringLiteral("0")},
                       {"fundbal", amount(150000)},
                       {"fundavl", amount(120000)},
                       {"maxdraw", amount(80000)},
                       {"marketvalue", amount(value)},
                       {"fundasset", amount(150000 + value)},
                       {"debt", amount(financed + lent)}};
  b.bankCards = QJsonArray{QJsonObject{{"bankcode", b.bankcode},
                                       {"bankname", QStringLiteral("工商银行")},
                                       {"bankid", QStringLiteral("6222020000000889")},
                                       {"moneytype", QStringLiteral("0")}}};
  b.todayOrders.append(order(b, *spdb, market, "800001", "0B", "1", "8", 500, 500, "09:41:07"));
  b.todayOrders.append(order(b, *cmb, market, "800002", "0S", "2", "2", 200, 0, "10:05:33"));
  // The answers file positions by account and branch.
  for (int i = 0; i < b.collateral.size(); ++i) {
    QJsonObject row = b.collateral.at(i).toObject();
    row.insert("orgid", b.orgid);
    b.collateral[i] = row;
  }
  b.trades = makeTrades(b, market);
  addTransferBook(b);
  return b;
}

QJsonArray CreditBook::loginRows() const {
  QJsonArray rows;
  for (const QJsonValue& holder : holders) {
    QJsonObject row = holder.toObject();
    row.insert("custid", custid);
    row.insert("custname", custname);
    row.insert("fundid", fundid);
    row.insert("orgid", orgid);
    row.insert("bankcode", bankcode);
    row.insert("creditflag", QStringLiteral("1"));
    rows.append(row);
  }
  return rows;
}

QJsonArray CreditBook::todayOrderRows(const QString& id) const {
  return isCreditFund(id) ? todayOrders : QJsonArray();
}

}  // namespace orvex::testing
