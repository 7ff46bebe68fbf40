/*
 * Marks day bars with the fills of each day. calcIt takes over bar times and highs, resets the
 * marks and publishes a history query when the date range changes; answers arrive later at
 * handleTradeNotify, are stored per day in fillsByDate, and calcBSPointPriceInfo derives the mark
 * vectors from them. Painting, hit testing and clicks read those vectors by bar index, so calcIt
 * has to run first.
 */
#include "quote/chartmarks/bs_point.h"

#include <QDebug>
#include <QJsonDocument>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "quote/chart/chart_painter.h"
#include "quote/chartmarks/chart_mark_params.h"
#include "quote/chartmarks/trade_mark_bus.h"

using namespace TradeChart;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// One fill of an answer item; false for an item of unknown side.
bool readFill(const QJsonObject& item, const char* dateKey, const char* timeKey, trade_cj& fill) {
  const Side side = sideOfItem(item);
  if (side == Side::Unknown) {
    qDebug().noquote() << "BSPoint: fill of unknown side dropped:" << compact(item);
    return false;
  }
  fill.buy = side == Side::Buy;
  // Today's and history answers name their date and time fields differently, hence the keys as
  // parameters. Later code splits the result by decimal places: division by 1000000 leaves the
  // day, and the last six digits are the time.
  fill.date = fillDateTime(stringInteger(item, dateKey), stringInteger(item, timeKey));
  fill.price = stringNumber(item, TradeKeyFields::RTSMATCHPRICE);
  fill.vol = stringNumber(item, TradeKeyFields::RTSMATCHQTY);
  return true;
}

}  // namespace

BSPoint::BSPoint(Orvex::IChartAxis& axis, const QJsonObject& param, QObject*) : QObject(nullptr), axis(axis) {
  std::memset(static_cast<void*>(&stock), 0, sizeof stock);
  stock.setcode = -1;
  refreshTimer = new QTimer(this);
  // Single shot, so polling goes on only when restartTimer runs again, after an answer or from
  // calcIt.
  refreshTimer->setSingleShot(true);
  connect(refreshTimer, &QTimer::timeout, this, &BSPoint::sendQueryTodayTradeInfoReq);
  autoRefreshTime = refreshSeconds(param);
  refreshTimer->start(autoRefreshTime * 1000);
  // Connected before joining the bus, so a message that arrives at once already finds its handler.
  connect(&endPoint, &LocalCommunication::EndPoint::messageReceived, this,
          [this](const QByteArray& topic, const QByteArray& msg, const QByteArray&) { handleTradeNotify(topic, msg); });
  joinTradeBus(endPoint, axis);
}

BSPoint::~BSPoint() { endPoint.disconnect(); }

// Frees the timer but not the object itself. The other timer code tests the pointer for null, so
// it may still run afterwards, and a second call finds nothing to delete.
bool BSPoint::deleteObject() {
  if (refreshTimer) {
    refreshTimer->stop();
    delete refreshTimer;
    refreshTimer = nullptr;
  }
  return true;
}

int BSPoint::refreshInterval() const { return refreshTimer ? refreshTimer->interval() : -1; }
bool BSPoint::refreshActive() const { return refreshTimer && refreshTimer->isActive(); }

void BSPoint::restartTimer() {
  if (refreshTimer) refreshTimer->start(autoRefreshTime * 1000);
}

// numeric_limits min is the smallest positive normal double, not the most negative one. Paired
// with the largest double as minimum, it leaves a range of positive prices unchanged when ranges
// are combined through max and min.
double BSPoint::maximizeValue(int&) { return std::numeric_limits<double>::min(); }
double BSPoint::minimizeValue(int&) { return std::numeric_limits<double>::max(); }

void BSPoint::sendQueryTodayTradeInfoReq() {
  QByteArray text;
  publishTradeRequest(endPoint, tradeRequest(axis, CmdType::TODAYTRADE, stock), &text);
  qDebug().noquote() << "send sendQueryTodayTradeInfoReq:" << text;
}

bool BSPoint::sendQueryHistoryTradeInfoReq() {
  QJsonObject request = tradeRequest(axis, CmdType::HISTORYTRADE, stock);
  request.insert(QLatin1String(TradeKeyFields::START), QString::number(firstDate));
  request.insert(QLatin1String(TradeKeyFields::END), QString::number(lastDate));
  QByteArray text;
  if (!publishTradeRequest(endPoint, request, &text)) return false;
  qDebug().noquote() << "send sendQueryHistoryTradeInfoReq:" << text;
  return true;
}

void BSPoint::handleTradeNotify(const QByteArray& topic, const QByteArray& message) {
  qDebug().noquote() << "handleTradeNotify receive topic:" << topic << ", msg:" << message;
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject()) return;
  const QJsonObject answer = doc.object();
  if (topic == Topic::TRADEQUERY) {
    const QString cmd = answer.value(QLatin1String(TradeKeyFields::CMD)).toString();
    const bool history = cmd == QLatin1String(CmdType::HISTORYTRADE);
    const bool today = cmd == QLatin1String(CmdType::TODAYTRADE);
    // An answer to a query sent before a change of security can still arrive; without the code
    // check its fills would be marked on the wrong chart.
    if ((!history && !today) || !sameCode(answer.value(QLatin1String(TradeKeyFields::STKCODE)), stock)) return;
    const QJsonArray data = answer.value(QLatin1String(TradeKeyFields::DATA)).toArray();
    if (history)
      handleQueryHistoryTradeInfoRes(data);
    else
      handleQueryTodayTradeInfoRes(data);
  } else if (topic == Topic::TRADENOTIFY) {
    if (sameCode(answer.value(QLatin1String(TradeKeyFields::STKCODE)), stock)) sendQueryTodayTradeInfoReq();
  }
}

bool BSPoint::handleQueryTodayTradeInfoRes(const QJsonArray& data) {
  std::vector<trade_cj> fills;
  long long date = 0;
  for (const QJsonValue& value : data) {
    const QJsonObject item = value.toObject();
    qDebug().noquote() << "handleQueryTradeInfoRes obo:" << compact(item);
    trade_cj fill;
    if (!readFill(item, TradeKeyFields::RTSORDERDATE, TradeKeyFields::RTSENTRUSTTIME, fill)) continue;
    date = fill.date / 1000000;
    fills.push_back(fill);
  }
  if (fills.empty()) return true;
  // Replaces the day's list instead of appending, so repeated polling does not double the fills.
  // The last readable fill names the day for the whole answer. An answer without a readable fill
  // has returned above and leaves earlier ones in place.
  fillsByDate[date] = std::move(fills);
  calcBSPointPriceInfo();
  axis.objectChanged(this);
  restartTimer();
  return true;
}

bool BSPoint::handleQueryHistoryTradeInfoRes(const QJsonArray& data) {
  std::map<long long, std::vector<trade_cj>> byDate;
  for (const QJsonValue& value : data) {
    const QJsonObject item = value.toObject();
    qDebug().noquote() << "handleQueryHistoryTradeInfoRes obo:" << compact(item);
    trade_cj fill;
    if (!readFill(item, TradeKeyFields::RTSDATE, TradeKeyFields::RTSMATCHTIME, fill)) continue;
    byDate[fill.date / 1000000].push_back(fill);
  }
  if (data.isEmpty()) {
    restartTimer();
    return true;
  }
  // Days in the answer replace their stored lists; days it does not mention stay as they are.
  for (auto& entry : byDate) fillsByDate[entry.first] = std::move(entry.second);
  calcBSPointPriceInfo();
  axis.objectChanged(this);
  return true;
}

bool BSPoint::calcIt(const Orvex::tagCodeWithMultiNames& newStock, const Orvex::AnalyData* bars, int count,
                     Orvex::Period chartPeriod, int, int) {
  period = chartPeriod;
  if (!isPaintItPeriod()) return false;
  if (newStock.nkey != stock.nkey) {
    if (refreshTimer) refreshTimer->stop();
    fillsByDate.clear();
    stock = newStock;
    // No bar has the day -1, so the range comparison below sees a change and asks for the new
    // security's history even when the dates shown are the same.
    firstDate = lastDate = -1;
  }
  if (count < 0 || !bars) count = 0;
  barTimes.resize(size_t(count));
  highs.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    barTimes[size_t(i)] = barTimeKey(Orvex::PERIOD_DAY, bars[i].time);
    highs[size_t(i)] = bars[i].high;
  }
  if (count == 0) {
    buyMarks.clear();
    sellMarks.clear();
    bothMarks.clear();
    return true;
  }
  // A timer that has fired stays idle until it is started again, and a change of security stops
  // it; this resumes polling. A running countdown is left alone, since restarting it on each
  // recalculation could put the query off indefinitely.
  if (refreshTimer && !refreshTimer->isActive()) restartTimer();
  // Every vector keeps one entry per bar, whatever happens below.
  buyMarks.assign(size_t(count), kNaN);
  sellMarks.assign(size_t(count), kNaN);
  bothMarks.assign(size_t(count), kNaN);
  const long long first = barTimes.front() / 1000000;
  const long long last = barTimes.back() / 1000000;
  if (first != firstDate || last != lastDate) {
    // Stored before sending, because the request reads both members.
    firstDate = first;
    lastDate = last;
    if (!sendQueryHistoryTradeInfoReq()) return false;
  }
  calcBSPointPriceInfo();
  return true;
}

bool BSPoint::calcBSPointPriceInfo() {
  if (fillsByDate.empty() || barTimes.empty()) return true;
  const size_t n = std::min(barTimes.size(), buyMarks.size());
  for (size_t i = 0; i < n; ++i) {
    const auto found = fillsByDate.find(barTimes[i] / 1000000);
    if (found != fillsByDate.end())
      for (const trade_cj& fill : found->second) (fill.buy ? buyMarks : sellMarks)[i] = 1.0;
    // A day with a buy and a sell ends with both at 1.0 and the two single marks at NaN, so it
    // gets one icon instead of two on the same spot. Running again over such a bar gives the same
    // result, as its fills set both sides anew before this test.
    if (std::isfinite(buyMarks[i]) && std::isfinite(sellMarks[i])) {
      bothMarks[i] = 1.0;
      buyMarks[i] = sellMarks[i] = kNaN;
    }
  }
  return true;
}

bool BSPoint::paintIt(Orvex::IChartPainter& painter) {
  if (!isPaintItPeriod() || buyMarks.empty()) return isPaintItPeriod();
  painter.drawIcon(0, buyMarks.data(), highs.data(), 0, true);
  painter.drawIcon(0, sellMarks.data(), highs.data(), 2, true);
  painter.drawIcon(0, bothMarks.data(), highs.data(), 4, true);
  return true;
}

int BSPoint::hitTest(double x, double y) {
  if (!isPaintItPeriod()) return -1;
  const int i = axis.getItemNo(x);
  if (!validBar(i)) return -1;
  if (!std::isfinite(bothMarks[size_t(i)]) && !std::isfinite(buyMarks[size_t(i)]) &&
      !std::isfinite(sellMarks[size_t(i)]))
    return -1;
  const double top = axis.getYpos(highs[size_t(i)], -1, -1);
  // Screen y grows downwards, so the zone reaches from the bar's high upwards by the item width
  // less 2. With the high at y 100 and a width of 12, presses from 90 to 100 hit.
  return y <= top && y >= top - axis.itemWidth() + 2.0 ? 0 : -1;
}

void BSPoint::handleMousePress(double x, double) {
  qDebug() << "BSPoint::handleMousePress is called.";
  const int i = axis.getItemNo(x);
  if (!validBar(i)) return;
  const auto found = fillsByDate.find(barTimes[size_t(i)] / 1000000);
  if (found == fillsByDate.end()) return;
  const bool both = std::isfinite(bothMarks[size_t(i)]);
  const bool buys = std::isfinite(buyMarks[size_t(i)]);
  const bool sells = std::isfinite(sellMarks[size_t(i)]);
  std::vector<QByteArray> lines;
  for (const trade_cj& fill : found->second) {
    const char* side = nullptr;
    if (both)
      side = fill.buy ? "买入" : "卖出";
    else if (buys)
      side = "买入";
    else if (sells)
      side = "卖出";
    if (!side) continue;
    char text[160];
    // The time is cut out of the number by decimal places: 20240315093005 / 10000 ends in 09, /
    // 100 ends in 30, and the number itself in 05, giving 09:30:05.
    std::snprintf(text, sizeof text, "%s\t%02lld:%02lld:%02lld\t成交价:%.2f\t成交量:%.0f", side,
                  (fill.date / 10000) % 100, (fill.date / 100) % 100, fill.date % 100, fill.price, fill.vol);
    lines.emplace_back(text);
  }
  if (lines.empty()) return;
  // The list holds bare pointers into lines, so it is built once lines is complete, and lines must
  // outlive the call. The null entry ends it.
  std::vector<const char*> items;
  for (const QByteArray& line : lines) items.push_back(line.constData());
  items.push_back(nullptr);
  axis.makeChoices(items.data(), nullptr);
}
