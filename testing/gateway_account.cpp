/*
 * Answers trade requests from one account held in memory, so that a client meets the same data in
 * each run. answer looks up a handler by function id under the mutex; the handler reads or edits
 * the shared account data and returns a Reply, which becomes the JSON answer. standardData derives
 * positions, today's orders and past trades from the standard quote market, so their prices agree
 * with the quotes. The constructor builds the handler table in steps whose order matters: a later
 * step replaces a row with the same id, and some steps build on handlers already present.
 */
#include "testing/gateway_account.h"

#include "testing/credit_collateral_answers.h"
#include "testing/credit_contract_answers.h"
#include "testing/credit_entry_answers.h"
#include "testing/credit_funds_answers.h"
#include "testing/credit_history_answers.h"
#include "testing/credit_ipo_answers.h"
#include "testing/credit_repay_answers.h"
#include "testing/credit_reserve_answers.h"
#include "testing/credit_secinfo_answers.h"
#include "testing/credit_today_answers.h"
#include "testing/credit_trades_answers.h"
#include "testing/credit_transfer_answers.h"
#include "testing/gateway_signon.h"
#include "testing/gateway_staff.h"
#include "testing/quote_market.h"

#include <algorithm>

namespace orvex::testing {
namespace {

// Trade-side market codes: Shanghai "1", Shenzhen "2".
QString tradeMarket(qint16 setcode) { return setcode == 1 ? QStringLiteral("1") : QStringLiteral("2"); }
// Shareholder rows, positions, orders and trades all take the account number from here, so they
// agree for a market.
QString secuidOf(qint16 setcode) {
  return setcode == 1 ? QStringLiteral("A118880001") : QStringLiteral("0188800001");
}

// Prices are kept as whole thousandths and become text with three decimals: 33800 gives "33.800".
QString price(qint64 thousandths) { return QString::number(thousandths / 1000.0, 'f', 3); }
// A time of day as the gateway's hhmmsscc digits (9302512 is 09:30:25.12).
QString hhmmsscc(int h, int m, int s, int cc = 0) { return QString::number(((h * 100 + m) * 100 + s) * 100 + cc); }
// Money text has two decimals, and callers divide thousandths by 1000 before they pass a value.
QString amount(double v) { return QString::number(v, 'f', 2); }

// Each code must exist in the quote market, because the lookups below use the found stock
// directly.
struct Holding {
  const char* code;
  qint16 setcode;
  int quantity;
  qint64 cost;  // thousandths
};
// Row order and count matter: makeTrades cycles with serial % 4, and standardData takes rows 0 and
// 2 for today's orders.
const Holding kHoldings[] = {
    {"600036", 1, 1000, 33800}, {"600519", 1, 100, 1602000}, {"000001", 0, 2000, 11650},
    {"300750", 0, 200, 198500}};

// The trades of the account: twelve a weekday over the three months before
// the trading date, cycling through the held stocks; of three weekdays one
// only buys, one only sells and one does both.
QJsonArray makeTrades(const QuoteMarket& market, const QDate& tradingDate) {
  QJsonArray trades;
  // serial runs on across days and so numbers each trade uniquely; weekday counts Monday to Friday
  // alone, so the buy and sell pattern is not shifted by weekends.
  int serial = 0, weekday = -1;
  for (QDate day = tradingDate.addMonths(-3); day < tradingDate; day = day.addDays(1)) {
    if (day.dayOfWeek() > 5) continue;
    ++weekday;
    for (int k = 0; k < 12; ++k, ++serial) {
      // Day 0 of the cycle buys and day 1 sells. On day 2 each serial divisible by 3 sells, which
      // makes 4 sales and 8 purchases of the twelve trades.
      const bool sell = weekday % 3 == 0 ? false : weekday % 3 == 1 ? true : serial % 3 == 0;
      const Holding& h = kHoldings[serial % 4];
      const MarketStock* stock = market.find(h.setcode, h.code);
      // The price lies 0 to 60 thousandths below the last close. Serial 8, for instance, trades
      // the first holding at 10 thousandths below it, with a quantity of 400.
      qint64 px = stock->lastClose - (serial % 7) * 10;
      int qty = 100 * (1 + serial % 5);
      QString date = day.toString(QStringLiteral("yyyyMMdd"));
      // Times rise within the day: k = 5 gives 10:36:20, written "10362000". "poststr" joins the
      // date and a zero-filled serial, both of fixed width, so comparing it as text gives the
      // order of the trades, which history relies on.
      trades.append(QJsonObject{
          {"bizdate", date},
          {"matchtime", hhmmsscc(9 + k / 4, 31 + k, k * 4)},
          {"matchcode", QStringLiteral("M%1").arg(serial, 8, 10, QLatin1Char('0'))},
          {"ordersno", QString::number(500000 + serial)},
          {"market", tradeMarket(h.setcode)},
          {"secuid", secuidOf(h.setcode)},
          {"stkcode", QString::fromLatin1(h.code)},
          {"stkname", stock->name},
          {"bsflag", sell ? QStringLiteral("0S") : QStringLiteral("0B")},
          {"matchprice", price(px)},
          {"matchqty", QString::number(qty)},
          {"matchamt", amount(px / 1000.0 * qty)},
          {"poststr", date + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'))},
      });
    }
  }
  return trades;
}

QJsonObject order(const QuoteMarket& market, const GatewayAccountData& a, const Holding& h,
                  const char* sno, const char* status, int matched, const QString& time) {
  const MarketStock* stock = market.find(h.setcode, h.code);
  // The order is placed at the current quote for a fixed 100 shares. With matched at 0 the match
  // price and amount become zero too.
  qint64 px = market.nowPrice(*stock);
  const QString date = a.tradingDate.toString(QStringLiteral("yyyyMMdd"));
  return QJsonObject{
      {"orderdate", date},
      {"operdate", date},
      {"ordersno", QString::fromLatin1(sno)},
      {"opertime", time},
      {"fundid", a.fundid},
      {"orgid", a.orgid},
      {"market", tradeMarket(h.setcode)},
      {"secuid", secuidOf(h.setcode)},
      {"stkcode", QString::fromLatin1(h.code)},
      {"stkname", stock->name},
      {"bsflag", QStringLiteral("0B")},
      {"bsflag2", QStringLiteral("B")},
      {"orderprice", price(px)},
      {"orderqty", QString::number(100)},
      {"matchqty", QString::number(matched)},
      {"matchprice", price(matched > 0 ? px : 0)},
      {"matchamt", amount(px / 1000.0 * matched)},
      {"cancelqty", QString::number(0)},
      {"orderstatus", QString::fromLatin1(status)},
      {"cancelflag", QStringLiteral("F")},
  };
}

// Rows of the account as the requester's: its fund account ("fundid", or
// the customer's own when the query leaves it empty) and branch ("orgid").
QJsonArray requesterRows(const QJsonArray& rows, const QJsonObject& request, const GatewayAccountData& a) {
  // The requester's account is tried as "fundid", then "custid", then the account's own, so the
  // rows come back under the number the client asked with.
  QString fundid = requestText(request, "fundid");
  if (fundid.isEmpty()) fundid = requestText(request, "custid");
  if (fundid.isEmpty()) fundid = a.fundid;
  QString orgid = requestText(request, "orgid");
  if (orgid.isEmpty()) orgid = a.orgid;
  QJsonArray out;
  // Rows are changed as copies; the stored account keeps its own "fundid" and "orgid".
  for (const QJsonValue& v : rows) {
    QJsonObject row = v.toObject();
    row.insert("fundid", fundid);
    row.insert("orgid", orgid);
    out.append(row);
  }
  return out;
}

using Reply = GatewayAccount::Reply;

// Shareholder rows of the login answer carry the customer's fields.
Reply login(const QJsonObject& request, GatewayAccountData& a) {
  QString id = requestText(request, "inputid");
  // The credit fund account is tested first and gets its rows from the credit book. In both
  // branches the password only has to be non-empty.
  if (a.credit.isCreditFund(id) && !requestText(request, "trdpwd").isEmpty()) {
    Reply r;
    r.data = a.credit.loginRows();
    return r;
  }
  if ((id != a.fundid && id != a.custid) || requestText(request, "trdpwd").isEmpty())
    return Reply::failure(-410301, QStringLiteral("账号或密码错误"));
  Reply r;
  // Stored shareholder rows hold just market and "secuid", so the customer's fields are merged in
  // here, giving one row per market.
  for (const QJsonValue& holder : a.shareholders) {
    QJsonObject row = holder.toObject();
    row.insert("custid", a.custid);
    row.insert("custname", a.custname);
    row.insert("fundid", a.fundid);
    row.insert("orgid", a.orgid);
    row.insert("bankcode", a.bankcode);
    row.insert("creditflag", QStringLiteral("0"));
    r.data.append(row);
  }
  return r;
}

Reply serverId(const QJsonObject& request, GatewayAccountData& a) {
  // Unlike login, this compares with the fund account alone and not with the customer number.
  if (requestText(request, "inputid") != a.fundid) return Reply::failure(-410312, QStringLiteral("资金账号不存在"));
  Reply r;
  r.data.append(QJsonObject{{"serverid", QStringLiteral("1")}, {"fundid", a.fundid}});
  return r;
}

Reply positions(const QJsonObject& request, GatewayAccountData& a) {
  Reply r;
  r.data = requesterRows(a.positions, request, a);
  return r;
}

Reply todayOrders(const QJsonObject& request, GatewayAccountData& a) {
  Reply r;
  r.data = requesterRows(a.todayOrders, request, a);
  return r;
}

// Trades between "strdate" and "enddate" (and of "stkcode" when given),
// after "poststr", at most "count" (200 at most).
Reply history(const QJsonObject& request, GatewayAccountData& a) {
  QString from = requestText(request, "strdate"), to = requestText(request, "enddate");
  QString code = requestText(request, "stkcode"), after = requestText(request, "poststr");
  int count = requestText(request, "count").toInt();
  // A missing or non-numeric count reads as 0 and, like one above the page size, becomes a full
  // page.
  if (count <= 0 || count > GatewayAccount::kHistoryPage) count = GatewayAccount::kHistoryPage;
  Reply r;
  for (const QJsonValue& v : a.trades) {
    QJsonObject t = v.toObject();
    QString date = t.value("bizdate").toString();
    // Dates are yyyyMMdd text, so text order is date order. An empty start excludes nothing by
    // itself, but an empty end has to be tested, since any date sorts after it.
    if (date < from || (!to.isEmpty() && date > to)) continue;
    if (!code.isEmpty() && t.value("stkcode").toString() != code) continue;
    // The cursor is compared by order, so it need not name an existing trade; pageAfter, in
    // contrast, looks for an exact match.
    if (!after.isEmpty() && t.value("poststr").toString() <= after) continue;
    r.data.append(t);
    if (r.data.size() == count) break;
  }
  return r;
}

Reply cancel(const QJsonObject& request, GatewayAccountData& a) {
  QString sno = requestText(request, "ordersno");
  for (int i = 0; i < a.todayOrders.size(); ++i) {
    QJsonObject o = a.todayOrders[i].toObject();
    if (o.value("ordersno").toString() != sno) continue;
    // Status "2" is the one that can be cancelled. A second cancel of the same order finds "6" and
    // gets this failure.
    if (o.value("orderstatus").toString() != QLatin1String("2"))
      return Reply::failure(-410413, QStringLiteral("委托已成交或已撤销，不能撤单"));
    o.insert("orderstatus", QStringLiteral("6"));
    o.insert("cancelflag", QStringLiteral("T"));
    // The unfilled rest is cancelled: 100 ordered and 0 matched gives "100".
    o.insert("cancelqty", QString::number(o.value("orderqty").toString().toInt() - o.value("matchqty").toString().toInt()));
    // o is a copy, so without this assignment the cancel would be lost and later order queries
    // would still show the order pending.
    a.todayOrders[i] = o;
    Reply r;
    r.data.append(QJsonObject{{"ordersno", sno}, {"msgok", QStringLiteral("撤单成功")}});
    return r;
  }
  return Reply::failure(-410414, QStringLiteral("委托不存在"));
}

Reply version(const QJsonObject& request, GatewayAccountData&) {
  Reply r;
  // The client's own version is echoed with "upgrade" "0".
  r.data.append(QJsonObject{{"zo_version", requestText(request, "zo_version")}, {"upgrade", QStringLiteral("0")},
                            {"WanIP", QStringLiteral("127.0.0.1")}, {"WanPort", QStringLiteral("0")}});
  return r;
}

// Uploads get the default Reply: code 0, "ok" and no rows.
Reply events(const QJsonObject&, GatewayAccountData&) { return Reply(); }

}  // namespace

GatewayAccountData GatewayAccount::standardData() {
  QuoteMarket market = QuoteMarket::standard();
  GatewayAccountData a;
  a.custid = QStringLiteral("110000888");
  a.custname = QStringLiteral("测试客户");
  a.fundid = QStringLiteral("110000888");
  a.orgid = QStringLiteral("1100");
  a.bankcode = QStringLiteral("1001");
  // Customer fields and trading date must be set before the rows below, because order and
  // makeTrades copy them.
  a.tradingDate = market.tradingDate;
  for (qint16 setcode : {qint16(1), qint16(0)})
    a.shareholders.append(QJsonObject{{"market", tradeMarket(setcode)}, {"secuid", secuidOf(setcode)}});
  double value = 0;
  for (const Holding& h : kHoldings) {
    const MarketStock* stock = market.find(h.setcode, h.code);
    qint64 now = market.nowPrice(*stock);
    // The total market value is summed from the same price and quantity as each "mktval", so the
    // funds row below agrees with the positions.
    value += now / 1000.0 * h.quantity;
    a.positions.append(QJsonObject{
        {"fundid", a.fundid}, {"orgid", a.orgid}, {"market", tradeMarket(h.setcode)},
        {"secuid", secuidOf(h.setcode)}, {"stkcode", QString::fromLatin1(h.code)},
        {"stkname", stock->name}, {"stkbal", QString::number(h.quantity)},
        {"stkavl", QString::number(h.quantity)}, {"costprice", price(h.cost)},
        {"lastprice", price(now)}, {"mktval", amount(now / 1000.0 * h.quantity)},
        {"income", amount((now - h.cost) / 1000.0 * h.quantity)}});
  }
  // "fundasset" is the cash balance plus the holdings' value, so its 200000.0 must stay equal to
  // "fundbal".
  a.funds = QJsonObject{{"fundid", a.fundid}, {"orgid", a.orgid}, {"moneytype", QStringLiteral("0")},
                        {"fundbal", QStringLiteral("200000.00")}, {"fundavl", QStringLiteral("185000.00")},
                        {"marketvalue", amount(value)}, {"fundasset", amount(200000.0 + value)}};
  // The first order is fully filled and the second has nothing matched, so a cancel succeeds for
  // "600002" and is refused for "600001".
  a.todayOrders.append(order(market, a, kHoldings[0], "600001", "8", 100, hhmmsscc(9, 35, 12)));
  a.todayOrders.append(order(market, a, kHoldings[2], "600002", "2", 0, hhmmsscc(10, 12, 40)));
  a.trades = makeTrades(market, a.tradingDate);
  a.credit = CreditBook::standard();
  return a;
}

GatewayAccount::Reply GatewayAccount::Reply::pageAfter(const QJsonArray& rows, const QJsonObject& request) {
  const QString after = requestText(request, "poststr");
  int count = requestText(request, "count").toInt();
  if (count <= 0 || count > 200) count = 200;
  Reply r;
  // Rows are skipped up to and including the one named by "poststr". A name that matches no row
  // therefore gives an empty page, not the first one.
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

GatewayAccount::GatewayAccount() : data_(standardData()) {
  // These rows come first because the sign-on and history steps below fetch two of them with at(),
  // which throws when the id is missing.
  handlers_ = {{"410305", login},  {"410312", serverId}, {"410503", positions},
               {"410510", todayOrders}, {"411513", history}, {"410413", cancel},
               {"801", version}, {"12000033", events}};
  for (auto& [funcid, handler] : signOnHandlers(handlers_.at("410312"))) handlers_[funcid] = handler;
  for (auto& [funcid, handler] : staffHandlers()) handlers_[funcid] = handler;
  for (auto& [funcid, handler] : creditSecInfoHandlers()) handlers_[funcid] = handler;
  for (auto& [funcid, handler] : creditTransferHandlers()) handlers_[funcid] = handler;
  for (auto& [funcid, handler] : creditContractHandlers()) handlers_[funcid] = handler;
  // The ordinary history handler is passed in before the loop can overwrite its row, so the credit
  // side can still call it.
  for (auto& [funcid, handler] : creditHistoryHandlers(handlers_.at("411513"))) handlers_[funcid] = handler;
  // The delivery slips 411520 are the reservation side's month of 200 rows.
  for (auto& [funcid, handler] : creditReserveHandlers()) handlers_[funcid] = handler;
  for (auto& [funcid, handler] : creditFundsHandlers()) handlers_[funcid] = handler;
  for (auto& [funcid, handler] : creditEntryHandlers()) handlers_[funcid] = handler;
  // Orders and new-share subscriptions share the purchasable quantity and
  // the order: a code of the day's issues is a subscription.
  for (auto& [funcid, handler] : creditIpoHandlers()) {
    auto order = handlers_.find(funcid);
    if (order == handlers_.end()) {
      handlers_[funcid] = handler;
      continue;
    }
    // The capture copies the earlier handler before the assignment replaces it; otherwise an
    // ordinary order would have nothing left to run.
    order->second = [subscription = handler, ordinary = order->second](const QJsonObject& request,
                                                                        GatewayAccountData& a) {
      return isIpoIssue(requestText(request, "stkcode")) ? subscription(request, a) : ordinary(request, a);
    };
  }
  // Today's orders 420510/420414, paged, and their cancels 420413.
  for (auto& [funcid, handler] : creditTodayHandlers()) handlers_[funcid] = handler;
  // Today's fills 420512, paged.
  for (auto& [funcid, handler] : creditTradesHandlers()) handlers_[funcid] = handler;
  // The amount due 420913 and the cash repayments 420417/420419.
  for (auto& [funcid, handler] : creditRepayHandlers()) handlers_[funcid] = handler;
  // Securities repayment and collateral transfers: 420421/420410 of their business flags, 420415, 410427.
  for (auto& [funcid, handler] : creditCollateralHandlers(handlers_)) handlers_[funcid] = handler;
}

bool GatewayAccount::answer(const QJsonObject& request, QJsonObject& out) {
  QString funcid = requestText(request, "funcid");
  // The lock is held while the handler runs, so a handler must work through its account argument;
  // calling data, change or setHandler on the same object would deadlock.
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = handlers_.find(funcid);
  // For an unknown function id out is left untouched.
  if (found == handlers_.end()) return false;
  Reply r = found->second(request, data_);
  out = QJsonObject{{"code", r.code}, {"msg", r.msg}, {"synid", requestText(request, "synid")}, {"funcid", funcid}};
  // A non-empty object takes the place of the rows, so a handler that fills both loses its rows.
  if (r.object.isEmpty())
    out.insert("data", r.data);
  else
    out.insert("data", r.object);
  return true;
}

void GatewayAccount::setHandler(const QString& funcid, Handler handler) {
  // Waits for a running answer, so a handler is not replaced while it executes.
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[funcid] = std::move(handler);
}

GatewayAccountData GatewayAccount::data() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy; to alter the account use change.
  return data_;
}

void GatewayAccount::change(const std::function<void(GatewayAccountData&)>& edit) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The edit runs under the lock and must not call back into this object.
  edit(data_);
}

}  // namespace orvex::testing
