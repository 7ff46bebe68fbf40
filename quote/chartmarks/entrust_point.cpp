/*
 * Keeps the account's orders for one stock and turns them into icons on the intraday bars. calcIt
 * takes the stock and its bars and asks for the orders; the answer reaches handleTradeNotify, and
 * fileOrders keys each order by a minute of the session. calcEntrustPointPriceInfo then joins
 * those minutes with the bar times into marks, which paintIt and hitTest read, and ordersByBar,
 * which handleMousePress reads. Bars and answers arrive independently, so that join runs after
 * either changes. A press can lead to a cancel request, whose answer is recognised by objectId.
 */
#include "quote/chartmarks/entrust_point.h"

#include "common/numbers/scaled_price.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "quote/chart/chart_painter.h"
#include "quote/chartmarks/chart_mark_params.h"
#include "quote/chartmarks/trade_mark_bus.h"

using namespace TradeChart;

namespace {

constexpr double kBand = 8;    // half the hit band's width
constexpr double kIcon = 16;   // the icon's height
// Compared with the clock's milliseconds when a notice arrives: from 23:59:59.000 on, 86399000 +
// 1000 reaches this value and the pause becomes 0.
constexpr int kDayMs = 24 * 3600 * 1000;

// A JSON number, like a missing field, gives an empty string, so the numeric readers built on this
// return 0 for it.
QString text(const QJsonObject& item, const char* key) {
  const QJsonValue v = item.value(QLatin1String(key));
  return v.isString() ? v.toString() : QString();
}

// A 32-bit decimal text widened; anything else 0.
long long int32Of(const QJsonObject& item, const char* key) {
  bool ok = false;
  const int n = text(item, key).toInt(&ok);
  return ok ? n : 0;
}

double doubleOf(const QJsonObject& item, const char* key) {
  bool ok = false;
  const double d = text(item, key).toDouble(&ok);
  return ok ? d : 0;
}

// The empty string returned for any other number equals neither "SH" nor "SZ", so fileOrders drops
// such an order from a chart of either market.
QString marketOf(const QJsonObject& item) {
  bool ok = false;
  const short m = text(item, "market").toShort(&ok);
  if (!ok) return QString();
  return m == 2 ? QStringLiteral("SZ") : m == 1 ? QStringLiteral("SH") : QString();
}

bool oneOf(const QString& status, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (status == QLatin1String(c)) return true;
  return false;
}

// The icon of a bar and price after one more order; 0 keeps what is there
// (absent stays absent).
int nextIcon(const EntrustInfo& order, int current) {
  // Two buys at one price show how orders fold together: status "2" sets 20, then status "8" finds
  // 20 and turns it into 21, since one is open and one filled. The reverse order gives 22 and then
  // 21 as well.
  const int open = order.buy ? 20 : 23, partly = order.buy ? 21 : 24, filled = order.buy ? 22 : 25;
  const QString& s = order.orderStatus;
  if (oneOf(s, {"7", "5", "4"})) return partly;
  if (oneOf(s, {"0", "1", "A", "2"})) return current == 0 ? open : current == filled ? partly : current;
  if (s == QLatin1String("8")) return current == 0 ? filled : current == open ? partly : current;
  // An unlisted status changes nothing, so a bar and price with only such orders stays at 0 and
  // gets no icon.
  return current;
}

}  // namespace

// The parent argument is ignored and QObject gets nullptr, so no Qt parent deletes this object;
// whoever created it has to. The timers do have it as their parent.
EntrustPoint::EntrustPoint(Orvex::IChartAxis& axis, const QJsonObject& param, QObject*)
    : QObject(nullptr), axis(axis) {
  std::memset(static_cast<void*>(&stock), 0, sizeof stock);
  // Tells calcIt that no stock has been set yet. The zeroed nkey alone could not, as a first stock
  // with key 0 would look unchanged.
  stock.setcode = -1;
  refreshTimer = new QTimer(this);
  refreshTimer->setSingleShot(true);
  connect(refreshTimer, &QTimer::timeout, this, &EntrustPoint::sendQueryTodayEntrustInfoReq);
  // Calling start() on a running timer begins its wait again, so a burst of notices within a
  // second ends in one query.
  notifyTimer = new QTimer(this);
  notifyTimer->setSingleShot(true);
  connect(notifyTimer, &QTimer::timeout, this, &EntrustPoint::sendQueryTodayEntrustInfoReq);
  autoRefreshTime = refreshSeconds(param);
  refreshTimer->setInterval(autoRefreshTime * 1000);
  // Connected before joinTradeBus, so the handler is in place before the first message can come
  // in.
  connect(&endPoint, &LocalCommunication::EndPoint::messageReceived, this,
          [this](const QByteArray& topic, const QByteArray& msg, const QByteArray&) { handleTradeNotify(topic, msg); });
  joinTradeBus(endPoint, axis);
  objectId = QUuid::createUuid().toString();
}

EntrustPoint::~EntrustPoint() { endPoint.disconnect(); }

bool EntrustPoint::deleteObject() {
  // The null pointer is what the other methods test: after this, calcIt and restartTimer start
  // nothing, refreshInterval gives -1, and a second call passes over the block.
  if (refreshTimer) {
    refreshTimer->stop();
    delete refreshTimer;
    refreshTimer = nullptr;
  }
  if (notifyTimer) notifyTimer->stop();
  return true;
}

int EntrustPoint::refreshInterval() const { return refreshTimer ? refreshTimer->interval() : -1; }
bool EntrustPoint::refreshActive() const { return refreshTimer && refreshTimer->isActive(); }

void EntrustPoint::restartTimer() {
  // Restarting a running timer counts the whole interval anew, so after an answer the next query
  // is a full autoRefreshTime away.
  if (refreshTimer) refreshTimer->start(autoRefreshTime * 1000);
}

// min() is the smallest positive normal double, not the most negative one. With the max() of
// minimizeValue it forms a pair that cannot widen a range of positive prices when folded in by
// maximum and minimum. The bar argument stays as it was.
double EntrustPoint::maximizeValue(int&) { return std::numeric_limits<double>::min(); }
double EntrustPoint::minimizeValue(int&) { return std::numeric_limits<double>::max(); }

// The nearest count of thousandths: 1.005 keys 1005, not the 1004 of its
// double's product; a price without one keys 0.
long long EntrustPoint::priceKey(double price) { return orvex::numbers::scaledPrice(price, 3).value_or(0); }

// handleMousePress asks this once an order has been picked. For a status outside the list, such as
// "8" or "5", the press ends with the menu and no confirmation appears.
bool EntrustPoint::isCancellable(const QString& status) { return oneOf(status, {"7", "1", "A", "2"}); }

// Both timers fire into this slot, and calcIt calls it directly for a new stock on a chart of data
// type 1. It doesn't restart the refresh timer itself; the handler of the answer does.
void EntrustPoint::sendQueryTodayEntrustInfoReq() {
  QByteArray json;
  if (publishTradeRequest(endPoint, tradeRequest(axis, CmdType::ENTRUSTTODAYTRADE, stock), &json))
    qDebug().noquote() << "send sendQueryTodayEntrustInfoReq:" << json;
}

void EntrustPoint::sendQueryHistoryEntrustInfoReq(long long date) {
  QJsonObject request = tradeRequest(axis, CmdType::ENTRUSTHISTORYTRADE, stock);
  // The date goes out as a JSON number, whereas the cancel request sends its date as text. A
  // yyyymmdd value is far below the range where a double loses whole numbers.
  request.insert(QLatin1String(TradeKeyFields::DATE), double(date));
  QByteArray json;
  if (publishTradeRequest(endPoint, request, &json))
    qDebug().noquote() << "send sendQueryHistoryEntrustInfoReq:" << json;
}

bool EntrustPoint::calcIt(const Orvex::tagCodeWithMultiNames& newStock, const Orvex::AnalyData* bars, int count,
                          Orvex::Period chartPeriod, int, int) {
  if (!isPaintItPeriod(chartPeriod)) return false;
  period = chartPeriod;
  // The second test catches the first call, when stock is still the zeroed one from the
  // constructor.
  const bool changed = newStock.nkey != stock.nkey || stock.setcode == -1;
  if (changed) {
    // Everything held belongs to the former stock. Its orders have to go before the join below
    // runs, or they would be matched to the new stock's bars by minute alone.
    if (refreshTimer) refreshTimer->stop();
    ordersByMinute.clear();
    priceKeysByMinute.clear();
    marks.clear();
    ordersByBar.clear();
    stock = newStock;
  }
  if (count < 0 || !bars) count = 0;
  barTimes.resize(size_t(count));
  // These keys must have the same yyyymmddhhmmss form as the minutes built in fileOrders, because
  // the join looks for exact equality.
  for (int i = 0; i < count; ++i) barTimes[size_t(i)] = barTimeKey(Orvex::PERIOD_TIMESHARE, bars[i].time);
  if (count == 0) return true;
  // Only an idle timer is started. Restarting it on each calculation would keep pushing the query
  // away while the chart recalculates often.
  if (refreshTimer && !refreshTimer->isActive()) restartTimer();
  // Dividing drops the six time digits: 20230512093100 gives 20230512. It is set before the
  // queries because the history request sends it and fileOrders later uses it for today's orders.
  lastBarDate = barTimes.back() / 1000000;
  if (changed) {
    ordersByMinute.clear();
    priceKeysByMinute.clear();
    if (axis.datatype() == 2)
      sendQueryHistoryEntrustInfoReq(lastBarDate);
    else if (axis.datatype() == 1)
      sendQueryTodayEntrustInfoReq();
  }
  // Runs for an unchanged stock too: bars may have been added or shifted, and marks are kept by
  // bar index, not by time.
  calcEntrustPointPriceInfo();
  return true;
}

void EntrustPoint::handleTradeNotify(const QByteArray& topic, const QByteArray& message) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject()) return;
  const QJsonObject answer = doc.object();
  if (topic == Topic::TRADEQUERY) {
    const QString cmd = answer.value(QLatin1String(TradeKeyFields::CMD)).toString();
    // Handled before the stock code is compared, because a cancel answer is matched by the
    // object's id instead.
    if (cmd == QLatin1String(CmdType::ENTRUSTCANCEL)) {
      handleCancelAnswer(answer);
      return;
    }
    const bool today = cmd == QLatin1String(CmdType::ENTRUSTTODAYTRADE);
    const bool history = cmd == QLatin1String(CmdType::ENTRUSTHISTORYTRADE);
    // The code test also drops a late answer to a query made for the stock shown before.
    if ((!today && !history) || !sameCode(answer.value(QLatin1String(TradeKeyFields::STKCODE)), stock)) return;
    const QJsonArray data = answer.value(QLatin1String(TradeKeyFields::DATA)).toArray();
    if (today)
      handleQueryTodayEntrustInfoRes(data);
    else
      handleQueryHistoryEntrustInfoRes(data);
  } else if (topic == Topic::TRADENOTIFY) {
    // Only a chart of data type 1 follows notices; a history chart keeps the orders of its own
    // query.
    if (!sameCode(answer.value(QLatin1String(TradeKeyFields::STKCODE)), stock) || axis.datatype() != 1) return;
    // A second's pause on a timer of the object's own (no nested loop, so
    // the object may go meanwhile); a pause that would pass midnight is none.
    if (notifyTimer) notifyTimer->start(currentMsecsOfDay() + 1000 >= kDayMs ? 0 : 1000);
  }
}

void EntrustPoint::fileOrders(const QJsonArray& orders, bool ownDay) {
  // An answer replaces what was filed instead of adding to it, so repeated polling makes no
  // duplicates. Both maps are cleared and filled together, since the join pairs their vectors by
  // position.
  ordersByMinute.clear();
  priceKeysByMinute.clear();
  // Today's chart whose session is of an earlier day than the clock's (the
  // market has not opened since, as over a weekend) shows that session's
  // orders as today's.
  long long today = currentDate();
  // With the clock at 20230514 and the last bar on 20230512, today becomes 20230512, so the orders
  // land on bars that exist.
  if (!ownDay && axis.datatype() == 1 && lastBarDate > 0 && lastBarDate < today) today = lastBarDate;
  const QString market = getMarketId(stock.setcode);
  for (const QJsonValue& value : orders) {
    const QJsonObject item = value.toObject();
    // The answer was matched by stock code only; this keeps out orders of the other market under
    // the same code.
    if (marketOf(item) != market) continue;
    const QString status = text(item, TradeKeyFields::RTSORDERSTATUS);
    const Side side = sideOfItem(item);
    if (status.isEmpty() || side == Side::Unknown) {
      qDebug() << "Error:unknown bsflag2 or order status is empty:";
      qDebug().noquote() << QJsonDocument(item).toJson(QJsonDocument::Indented);
      continue;
    }
    EntrustInfo order;
    order.buy = side == Side::Buy;
    order.orderStatus = status;
    order.fundId = text(item, TradeKeyFields::RTSFUNDID);
    order.orderNo = int32Of(item, TradeKeyFields::RTSORDERNO);
    order.orderDate = int32Of(item, TradeKeyFields::RTSENTRUSTDATE);
    const long long o = int32Of(item, TradeKeyFields::RTSENTRUSTTIME);
    // The time text carries two digits after the seconds: 9302512 becomes 93025, shown as
    // 09:30:25. The session limits below compare the full value o, hence their two extra digits.
    order.orderTime = o / 100;
    order.orderPrice = doubleOf(item, TradeKeyFields::RTSENTRUSTPRICE);
    order.orderQty = int32Of(item, TradeKeyFields::RTSENTRUSTQTY);
    order.matchQty = int32Of(item, TradeKeyFields::RTSMATCHQTY);
    order.matchAvgPrice = doubleOf(item, TradeKeyFields::RTSMATCHAMT) / double(order.matchQty);
    order.cancelQty = int32Of(item, TradeKeyFields::RTSCANCELQTY);
    // History orders keep their own date. Today's orders all take one date, even those entered
    // earlier, which the next test then puts on the day's first minute.
    const long long day = ownDay ? order.orderDate : today;
    long long hhmmss;
    // Orders outside the session would match no bar, so they move to a minute inside it: early
    // ones and those carried over from an earlier day to 09:31, late ones to 15:00, and those of
    // the midday break to 13:01.
    if (o < 9300100 || (!ownDay && order.orderDate < today))
      hhmmss = 93100;
    else if (o >= 15000100)
      hhmmss = 150000;
    else if (o > 11310099 && o < 13010000)
      hhmmss = 130100;
    else
      hhmmss = o / 100;
    // Cuts the seconds and puts the date in front: day 20230512 with 101537 gives 20230512101500.
    const long long minute = day * 1000000 + hhmmss / 100 * 100;
    ordersByMinute[minute].push_back(order);
    priceKeysByMinute[minute].push_back(priceKey(order.orderPrice));
  }
}

bool EntrustPoint::handleQueryTodayEntrustInfoRes(const QJsonArray& orders) {
  // An empty answer leaves the orders and marks as they are and only sets up the next query.
  if (orders.isEmpty()) {
    restartTimer();
    return true;
  }
  fileOrders(orders, false);
  // The marks are rebuilt before the chart is told, so a repaint set off by objectChanged finds
  // the new ones.
  calcEntrustPointPriceInfo();
  axis.objectChanged(this);
  restartTimer();
  return true;
}

// Unlike the handler of today's orders, this one starts no timer: a history answer does not by
// itself lead to another query.
bool EntrustPoint::handleQueryHistoryEntrustInfoRes(const QJsonArray& orders) {
  if (orders.isEmpty()) return true;
  fileOrders(orders, true);
  calcEntrustPointPriceInfo();
  axis.objectChanged(this);
  return true;
}

bool EntrustPoint::calcEntrustPointPriceInfo() {
  // With no orders or no bars the previous marks stay untouched, so whoever needs them gone must
  // clear them, as calcIt does for a new stock.
  if (ordersByMinute.empty() || barTimes.empty()) return true;
  marks.clear();
  ordersByBar.clear();
  for (int i = int(barTimes.size()) - 1; i >= 0; --i) {
    // Only an exact match of the minute counts. Orders whose minute has no bar stay in
    // ordersByMinute and can show up once such a bar arrives.
    const auto found = ordersByMinute.find(barTimes[size_t(i)]);
    if (found == ordersByMinute.end()) continue;
    ordersByBar[i] = found->second;
    const std::vector<long long>& keys = priceKeysByMinute[found->first];
    for (size_t k = 0; k < found->second.size() && k < keys.size(); ++k) {
      const EntrustInfo& order = found->second[k];
      const long long p = keys[k];
      std::map<long long, int>& bar = marks[i];
      const auto entry = bar.find(p);
      // Orders sharing a price key are folded into one icon in the order the answer listed them; 0
      // stands for no icon so far.
      const int icon = nextIcon(order, entry == bar.end() ? 0 : entry->second);
      if (icon != 0) bar[p] = icon;
    }
    // Taking the reference above created an entry even if no order gave an icon. Removing it keeps
    // marks.empty() meaning that there is nothing to paint or hit.
    if (marks[i].empty()) marks.erase(i);
  }
  return true;
}

bool EntrustPoint::barShown(int bar) const {
  const double x = axis.getXpos(bar);
  return x >= axis.x() && x <= axis.x() + axis.width();
}

EntrustPoint::Spot EntrustPoint::spotOf(double price, double low, double high) const {
  const double yLow = axis.getYpos(low, -1, -1), yHigh = axis.getYpos(high, -1, -1);
  // The chart may map values below its plot (the intraday chart's region
  // 0 lies 20 px above its objects' scale), where a press reaches another
  // region: the plot's edges bound the marks.
  const double plotTop = axis.y(), plotBottom = axis.y() + axis.height();
  // A plot without height gives no usable edges, so the lines of low and high bound the marks
  // instead.
  const bool plot = plotBottom > plotTop;
  const double bottom = plot ? std::min(yLow, plotBottom) : yLow;
  const double top = plot ? std::max(yHigh, plotTop) : yHigh;
  // The price at a line, along the scale of low and high.
  const auto priceAt = [&](double y) {
    // The ends return their price exactly, and a range with no height returns before the division
    // by zero. Between them, with low 10 at y 220 and high 12 at y 20, a plot edge at y 200 gives
    // 10 + (-20) * 2 / (-200) = 10.2.
    if (y == yLow || yHigh == yLow) return low;
    if (y == yHigh) return high;
    return low + (y - yLow) * (high - low) / (yHigh - yLow);
  };
  // Prices at or beyond the range take the known line of that end, so the axis is not asked to map
  // a price it does not show.
  const double y = price <= low ? yLow : price >= high ? yHigh : axis.getYpos(price, -1, -1);
  // Larger y lies lower on the screen. At the bottom edge the band has to stand on the line: with
  // the edge at y 200 it covers 184 to 200. Elsewhere it hangs down from its line.
  if (price <= low || y > bottom) return {bottom - kIcon, priceAt(bottom), true};
  if (price >= high || y < top) return {top, priceAt(top), false};
  return {y, price, false};
}

bool EntrustPoint::paintIt(Orvex::IChartPainter& painter) {
  if (!isPaintItPeriod(Orvex::Period(period)) || marks.empty()) return false;
  double low = 0, high = 0;
  // Without a price range no mark can be placed, so nothing is painted.
  if (!axis.getMaxMinPrice(low, high)) return false;
  for (const auto& bar : marks) {
    if (!barShown(bar.first)) continue;
    for (const auto& mark : bar.second) {
      // Turns the key of thousandths back into a price, 10500 into 10.5. hitTest divides the same
      // way, so the band it tests lies where the icon was placed.
      const Spot spot = spotOf(double(mark.first) / 1000.0, low, high);
      painter.drawIcon(0, bar.first, spot.price, mark.second, spot.above);
    }
  }
  return true;
}

int EntrustPoint::hitTest(double x, double y) {
  if (!isPaintItPeriod(Orvex::Period(period)) || barTimes.empty() || marks.empty()) return -1;
  for (const auto& bar : marks) {
    // The bar's centre must be less than 8 px away on either side; exactly 8 is a miss.
    if (!barShown(bar.first) || std::fabs(x - axis.getXpos(bar.first)) >= kBand) continue;
    double low = 0, high = 0;
    if (!axis.getMaxMinPrice(low, high)) return -1;
    for (const auto& mark : bar.second) {
      const double top = bandTop(double(mark.first) / 1000.0, low, high);
      if (y >= top && y <= top + kIcon) return 0;
    }
  }
  return -1;
}

// The wording and the quantities depend on the status. snprintf cuts a text that would not fit the
// 512 bytes and still ends it with a zero.
QByteArray EntrustPoint::detailText(const EntrustInfo& o, const QByteArray& name) {
  const char* side = o.buy ? "买入" : "卖出";
  // Splits hhmmss by its digits: 93025 gives 9, 30 and 25, which the format pads to 09:30:25.
  const long long hh = o.orderTime / 10000, mm = o.orderTime / 100 % 100, ss = o.orderTime % 100;
  char buffer[512];
  // Status "8" leaves out the fill figures. "7" and "4" show the rest still open, ordered minus
  // matched: 1000 ordered and 400 matched leave 600. "5" shows the cancelled quantity the answer
  // reported.
  if (o.orderStatus == QLatin1String("8"))
    std::snprintf(buffer, sizeof buffer,
                  "%s[%s]\n状态:已成交\n编号:%lld\n委托时间:%02lld:%02lld:%02lld\n委托价格:%.3f\n委托数量:%lld\n"
                  "委托日期:%06lld",
                  side, name.constData(), o.orderNo, hh, mm, ss, o.orderPrice, o.orderQty, o.orderDate);
  else if (oneOf(o.orderStatus, {"7", "4"}))
    std::snprintf(buffer, sizeof buffer,
                  "%s[%s]\n状态:部成(未成可撤)\n编号:%lld\n委托时间:%02lld:%02lld:%02lld\n委托价格:%.3f\n"
                  "委托数量:%lld\n成交均价:%.3f\n成交数量:%lld\n可撤数量:%lld\n委托日期:%06lld",
                  side, name.constData(), o.orderNo, hh, mm, ss, o.orderPrice, o.orderQty, o.matchAvgPrice,
                  o.matchQty, o.orderQty - o.matchQty, o.orderDate);
  else if (o.orderStatus == QLatin1String("5"))
    std::snprintf(buffer, sizeof buffer,
                  "%s[%s]\n状态:部成(未成已撤)\n编号:%lld\n委托时间:%02lld:%02lld:%02lld\n委托价格:%.3f\n"
                  "委托数量:%lld\n成交均价:%.3f\n成交数量:%lld\n已撤数量:%lld\n委托日期:%06lld",
                  side, name.constData(), o.orderNo, hh, mm, ss, o.orderPrice, o.orderQty, o.matchAvgPrice,
                  o.matchQty, o.cancelQty, o.orderDate);
  else
    std::snprintf(buffer, sizeof buffer,
                  "%s[%s]\n状态:未成交\n编号:%lld\n委托时间:%02lld:%02lld:%02lld\n委托价格:%.3f\n委托数量:%lld\n"
                  "委托日期:%06lld",
                  side, name.constData(), o.orderNo, hh, mm, ss, o.orderPrice, o.orderQty, o.orderDate);
  return QByteArray(buffer);
}

void EntrustPoint::handleMousePress(double x, double y) {
  if (!isPaintItPeriod(Orvex::Period(period))) return;
  // Copies: answers arriving during the menu or the prompts change nothing here.
  std::vector<EntrustInfo> hit;
  for (const auto& bar : ordersByBar) {
    if (!barShown(bar.first) || std::fabs(x - axis.getXpos(bar.first)) >= kBand) continue;
    double low = 0, high = 0;
    if (!axis.getMaxMinPrice(low, high)) return;
    for (const EntrustInfo& order : bar.second) {
      const double top = bandTop(order.orderPrice, low, high);
      if (y >= top && y <= top + kIcon) hit.push_back(order);
    }
    // Bars are tried from the lowest index up, and the first with an order under the press decides
    // the list; neighbours whose bands overlap it add nothing.
    if (!hit.empty()) break;
  }
  if (hit.empty()) return;
  // The length is bounded by the array, so a name that fills it without a closing zero is not read
  // past its end.
  const QByteArray name(stock.name, int(strnlen(stock.name, sizeof stock.name)));
  std::vector<QByteArray> texts;
  for (const EntrustInfo& order : hit) texts.push_back(detailText(order, name));
  std::vector<const char*> items;
  // These pointers lead into texts, which therefore must stay alive and unchanged until the menu
  // returns.
  for (const QByteArray& t : texts) items.push_back(t.constData());
  items.push_back(nullptr);
  // The chart may delete the object while a menu or a box is open.
  const QPointer<EntrustPoint> alive(this);
  // Taken before the menu opens, so that the calls go through a local reference and not through a
  // member of an object that may be gone.
  Orvex::IChartAxis& chart = axis;
  const int chosen = chart.makeChoices(items.data(), nullptr);
  if (!alive) return;
  // The chosen number indexes texts and hit alike, so a negative or too large one ends here.
  if (chosen < 0 || chosen >= int(texts.size())) {
    qDebug() << "Unknown select:" << chosen << ", select size:" << int(texts.size());
    return;
  }
  const EntrustInfo order = hit[size_t(chosen)];
  if (!isCancellable(order.orderStatus)) return;
  const QByteArray question = QByteArray("撤单?\n") + texts[size_t(chosen)];
  const bool yes = chart.makeConfirm(question.constData());
  // The object is checked again after the second box, because the request below reads its members.
  if (!alive || !yes) return;
  sendCancelOrderReq(order);
}

// Answered later through handleCancelAnswer; nothing here changes the order's status or icon.
void EntrustPoint::sendCancelOrderReq(const EntrustInfo& order) {
  QJsonObject request;
  request.insert(QLatin1String(TradeKeyFields::SCREENID), QString::fromUtf8(axis.getScreenId() ? axis.getScreenId() : ""));
  request.insert(QLatin1String(TradeKeyFields::CMD), QLatin1String(CmdType::ENTRUSTCANCEL));
  request.insert(QLatin1String(TradeKeyFields::RTSORDERDATE), QString::number(order.orderDate));
  request.insert(QLatin1String(TradeKeyFields::RTSORDERNO), QString::number(order.orderNo));
  request.insert(QLatin1String(TradeKeyFields::STKCODE), stockCode(stock));
  request.insert(QLatin1String(TradeKeyFields::MARKET), getMarketId(stock.setcode));
  // The answer is expected to carry this id back, which is how the object finds its own among
  // those on the bus.
  request.insert(QLatin1String(TradeKeyFields::OBJECTID), objectId);
  QByteArray json;
  if (publishTradeRequest(endPoint, request, &json)) qDebug().noquote() << "send sendCancelOrderReq:" << json;
}

void EntrustPoint::handleCancelAnswer(const QJsonObject& answer) {
  if (answer.value(QLatin1String(TradeKeyFields::OBJECTID)).toString() != objectId) return;
  // A missing or non-boolean flag counts as failure, and the message field is shown instead.
  const bool success = answer.value(QLatin1String(TradeKeyFields::SUCCESS)).toBool(false);
  QString shown;
  if (success) {
    // The strings of the data array are joined without a separator; entries that are not strings
    // add nothing.
    for (const QJsonValue& v : answer.value(QLatin1String(TradeKeyFields::DATA)).toArray()) shown += v.toString();
  } else {
    shown = answer.value(QLatin1String(TradeKeyFields::MSG)).toString();
  }
  const QByteArray utf8 = shown.toUtf8();
  // Comes last, so no member is read after the box closes. The text is held in a named local
  // because the axis gets only a pointer to its bytes.
  axis.makeAlert(utf8.constData());
}
