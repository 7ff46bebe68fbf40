/*
 * Runs in one of two modes that the constructor reads from the JSON text. In both, calcIt stores
 * the bars; mode 0 then asks for the cost, while mode 1 requests history for a new date range and
 * has calcTradeData sort the fills held into six series. The fills in trades keep history at the
 * front and today's at the back, and each kind of answer replaces its own part. Bar times, highs,
 * lows and series share the bar index that painting, hit testing and clicks use.
 */
#include "quote/chartmarks/chart_trade_object.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "common/platform/apphome.h"
#include "quote/chart/chart_painter.h"
#include "quote/chartmarks/trade_mark_bus.h"

using namespace TradeChart;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const QByteArray kGlobal = QByteArrayLiteral("Global");
const QByteArray kService = QByteArrayLiteral("TradeQuery");

bool marked(const std::vector<double>& s, int i) { return i >= 0 && i < int(s.size()) && std::isfinite(s[size_t(i)]); }

// A fill's date-time from its text: its digits, yyyymmdd (the day's
// start) or yyyymmddhhmmss; anything else 0, which marks no bar.
long long dateTimeOf(const QJsonValue& value) {
  // Separators are dropped before the length decides: "2024-03-15" becomes 20240315 and then
  // 20240315000000, and "2024-03-15 09:30:05" becomes 20240315093005. A JSON number has no string
  // value, so it yields no digits, the conversion fails and the result is 0.
  QString digits;
  for (const QChar c : value.toString())
    if (c.isDigit()) digits += c;
  bool ok = false;
  const long long n = digits.toLongLong(&ok);
  if (!ok) return 0;
  if (digits.size() == 8) return n * 1000000;
  return digits.size() == 14 ? n : 0;
}

}  // namespace

CChartTradeObject::CChartTradeObject(Orvex::IChartAxis& axis, const char* json)
    : QObject(nullptr), axis(axis), maxValue(kNaN), minValue(kNaN), costPrice(kNaN) {
  std::memset(static_cast<void*>(&stock), 0, sizeof stock);
  stock.setcode = -1;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json ? json : ""));
  if (doc.isObject()) {
    const QJsonValue type = doc.object().value(QLatin1String(TradeKeyFields::ALGORITHMTYPE));
    const double t = type.toDouble(kNaN);
    // The bound keeps the cast within int's range. Any other value leaves the type at -1, for
    // which neither mode does anything.
    if (type.isDouble() && std::isfinite(t) && t == std::floor(t) && std::fabs(t) < 1e9) algorithmType = int(t);
  }
  endPoint.connect(orvex::platform::applicationDirPath());
  connect(&endPoint, &LocalCommunication::EndPoint::messageReceived, this,
          [this](const QByteArray& topic, const QByteArray& msg, const QByteArray&) { handleTradeNotify(topic, msg); });
  endPoint.subscribe(kGlobal, QList<QByteArray>{Topic::TRADENOTIFY, Topic::TRADEQUERY});
}

CChartTradeObject::~CChartTradeObject() {
  // Qualified to reach QObject's overload, which cuts the signal connections to this object. Done
  // first, so that leaving the bus cannot deliver a message into an object being destroyed.
  endPoint.QObject::disconnect(this);
  endPoint.disconnect();
}

const std::vector<double>& CChartTradeObject::series(int k) const {
  // Returning a reference needs an object that outlives the call, so an index outside 0 to 5 gets
  // this shared empty vector.
  static const std::vector<double> none;
  switch (k) {
    case 0: return buyAbove;
    case 1: return sellAbove;
    case 2: return bothAbove;
    case 3: return buyBelow;
    case 4: return sellBelow;
    case 5: return bothBelow;
    default: return none;
  }
}

QJsonObject CChartTradeObject::ask(const char* cmd) {
  QJsonObject query;
  query.insert(QLatin1String(TradeKeyFields::CMD), QLatin1String(cmd));
  query.insert(QLatin1String(TradeKeyFields::STKCODE), stockCode(stock));
  query.insert(QLatin1String(TradeKeyFields::MARKET), getMarketId(stock.setcode));
  const QByteArray reply = endPoint.request(kService, QJsonDocument(query).toJson(QJsonDocument::Indented));
  // No reply, unreadable JSON and a reply that is no object all end as an empty object, which
  // callers take as failure.
  if (reply.isEmpty()) return {};
  const QJsonDocument doc = QJsonDocument::fromJson(reply);
  return doc.isObject() ? doc.object() : QJsonObject();
}

bool CChartTradeObject::requestHolderPrice() {
  if (stock.setcode == -1) return false;
  const QJsonObject reply = ask(CmdType::HOLDERCOSTPRICE);
  if (reply.isEmpty()) return false;
  costPrice = reply.value(QLatin1String(TradeKeyFields::COSTPRICE)).toString().toDouble();
  return true;
}

bool CChartTradeObject::requestHistoryTradeInfo(long long start, long long end) {
  QJsonObject query;
  query.insert(QLatin1String(TradeKeyFields::CMD), QLatin1String(CmdType::HISTORYTRADE));
  query.insert(QLatin1String(TradeKeyFields::STKCODE), stockCode(stock));
  query.insert(QLatin1String(TradeKeyFields::MARKET), getMarketId(stock.setcode));
  query.insert(QLatin1String(TradeKeyFields::START), QString::number(start));
  query.insert(QLatin1String(TradeKeyFields::END), QString::number(end));
  if (!endPoint.sendMessage(kGlobal, QByteArray(Topic::TRADEQUERY), QJsonDocument(query).toJson(QJsonDocument::Indented)))
    return false;
  // Remembered only once the query is out, so after a failed send calcIt still sees a changed
  // range and tries again.
  firstDate = start;
  lastDate = end;
  return true;
}

bool CChartTradeObject::requestTodayTradeInfo() {
  const QJsonObject reply = ask(CmdType::TODAYTRADE);
  // Checked before anything is dropped, so a failed request leaves the fills already held.
  if (reply.isEmpty()) return false;
  // The day's start in the fills' own format: 20240315 gives 20240315000000, so fills of earlier
  // days compare smaller.
  const long long todayStart = currentDate() * 1000000;
  std::vector<trade_cj> kept;
  for (const trade_cj& t : trades)
    if (t.date < todayStart) kept.push_back(t);
  trades = std::move(kept);
  parseTradeInfo(reply.value(QLatin1String(TradeKeyFields::DATA)).toArray(), true);
  return true;
}

void CChartTradeObject::parseTradeInfo(const QJsonArray& rows, bool today) {
  if (rows.isEmpty()) return;
  std::vector<trade_cj> block;
  for (const QJsonValue& v : rows) {
    const QJsonObject row = v.toObject();
    trade_cj t;
    t.buy = row.value(QLatin1String(TradeKeyFields::BUY)).toBool(false);
    t.date = dateTimeOf(row.value(QLatin1String(TradeKeyFields::DATE)));
    t.price = row.value(QLatin1String(TradeKeyFields::PRICE)).toDouble(0);
    t.vol = row.value(QLatin1String(TradeKeyFields::VOL)).toDouble(0);
    block.push_back(t);
  }
  // History goes in front of today's fills and today's go behind history. Nothing is sorted here:
  // calcTradeData walks the list forwards in time, so the rows have to come in ascending order.
  trades.insert(today ? trades.end() : trades.begin(), block.begin(), block.end());
}

void CChartTradeObject::handleTradeNotify(const QByteArray& topic, const QByteArray& message) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject()) return;
  const QJsonObject o = doc.object();
  if (!sameCode(o.value(QLatin1String(TradeKeyFields::STKCODE)), stock)) return;
  if (topic == Topic::TRADEQUERY) {
    if (o.value(QLatin1String(TradeKeyFields::CMD)).toString() != QLatin1String(CmdType::HISTORYTRADE)) return;
    // A history answer replaces whatever is older than today. Today's fills come from
    // requestTodayTradeInfo and are kept.
    const long long todayStart = currentDate() * 1000000;
    std::vector<trade_cj> kept;
    for (const trade_cj& t : trades)
      if (t.date >= todayStart) kept.push_back(t);
    trades = std::move(kept);
    parseTradeInfo(o.value(QLatin1String(TradeKeyFields::DATA)).toArray(), false);
  } else if (topic == Topic::TRADENOTIFY) {
    requestTodayTradeInfo();
  }
}

bool CChartTradeObject::calcIt(const Orvex::tagCodeWithMultiNames& newStock, const Orvex::AnalyData* bars, int count,
                               Orvex::Period chartPeriod, int, int) {
  // Dates of -1 match no bar, so the new security's history is requested even for an unchanged
  // range. The stock is set before the requests below, which read it.
  if (newStock.nkey != stock.nkey) {
    trades.clear();
    firstDate = lastDate = -1;
  }
  stock = newStock;
  period = chartPeriod;
  if (count < 0 || !bars) count = 0;
  barTimes.resize(size_t(count));
  for (int i = 0; i < count; ++i) barTimes[size_t(i)] = barTimeKey(chartPeriod, bars[i].time);
  if (count == 0) return true;
  const long long first = barTimes.front() / 1000000, last = barTimes.back() / 1000000;
  if (algorithmType == 1) {
    if (first != firstDate || last != lastDate) requestHistoryTradeInfo(first, last);
    highs.resize(size_t(count));
    lows.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
      highs[size_t(i)] = bars[i].high;
      lows[size_t(i)] = bars[i].low;
    }
    for (std::vector<double>* s : {&buyAbove, &buyBelow, &sellAbove, &sellBelow, &bothAbove, &bothBelow})
      s->assign(size_t(count), kNaN);
    calcTradeData(bars, count);
  } else if (algorithmType == 0) {
    // Cleared first, so a failed request shows no line instead of an outdated cost.
    costPrice = kNaN;
    requestHolderPrice();
  }
  return true;
}

void CChartTradeObject::calcTradeData(const Orvex::AnalyData* bars, int count) {
  const size_t n = std::min({size_t(count), barTimes.size(), buyAbove.size()});
  if (trades.empty() || n == 0 || !bars) return;
  // Joins a buy and a sell on the same side of a bar into one mark. The sides are handled apart,
  // so a bar can carry one mark above and another below.
  const auto merge = [this](size_t i) {
    if (std::isfinite(buyAbove[i]) && std::isfinite(sellAbove[i])) {
      bothAbove[i] = 1.0;
      buyAbove[i] = sellAbove[i] = kNaN;
    }
    if (std::isfinite(buyBelow[i]) && std::isfinite(sellBelow[i])) {
      bothBelow[i] = 1.0;
      buyBelow[i] = sellBelow[i] = kNaN;
    }
  };
  // Bars and fills are walked together, each fill going to the first bar whose time is not earlier
  // than its own. With bars at 09:31:00 and 09:32:00, a fill at 09:31:20 belongs to the second.
  // Fills later than the last bar are left out.
  size_t i = 0;
  while (i < n && barTimes[i] < trades.front().date) ++i;
  if (i == n) return;
  bool pending = false;
  for (const trade_cj& t : trades) {
    if (t.date > barTimes[i]) {
      if (pending) merge(i);
      pending = false;
      while (i < n && barTimes[i] < t.date) ++i;
      if (i == n) return;
    }
    // With a close of 10.00, fills at 10.00 and 10.05 go above the bar and one at 9.95 below.
    // handleMousePress applies the same split.
    const bool above = bars[i].close <= t.price;
    (t.buy ? (above ? buyAbove : buyBelow) : (above ? sellAbove : sellBelow))[i] = 1.0;
    pending = true;
  }
  // Merging otherwise happens on moving to a later bar, which the last marked bar never sees.
  if (pending) merge(i);
}

bool CChartTradeObject::calcRatio(int, int) {
  // NaN stands for no range and remains when there is no cost or no finite price. The range covers
  // the whole set of bars held, as the two arguments are not used.
  maxValue = minValue = kNaN;
  if (algorithmType == 0) {
    if (std::isfinite(costPrice)) maxValue = minValue = costPrice;
  } else if (algorithmType == 1) {
    for (const std::vector<double>* s : {&highs, &lows})
      for (double v : *s) {
        if (!std::isfinite(v)) continue;
        // A comparison with NaN is false, so the first finite value has to be let in by the
        // isfinite test.
        if (!std::isfinite(maxValue) || v > maxValue) maxValue = v;
        if (!std::isfinite(minValue) || v < minValue) minValue = v;
      }
  }
  return true;
}

bool CChartTradeObject::paintIt(Orvex::IChartPainter& painter) {
  if (algorithmType == 1 && !buyAbove.empty()) {
    painter.drawIcon(0, buyAbove.data(), highs.data(), 0, true);
    painter.drawIcon(0, sellAbove.data(), highs.data(), 2, true);
    painter.drawIcon(0, bothAbove.data(), highs.data(), 4, true);
    painter.drawIcon(0, buyBelow.data(), lows.data(), 1, false);
    painter.drawIcon(0, sellBelow.data(), lows.data(), 3, false);
    painter.drawIcon(0, bothBelow.data(), lows.data(), 5, false);
  } else if (algorithmType == 0 && std::isfinite(costPrice) && !barTimes.empty()) {
    char text[128];
    std::snprintf(text, sizeof text, "持仓成本:%.2f", costPrice);
    std::vector<double> line(barTimes.size(), costPrice);
    painter.drawZbLine(0, line.data(), 1.0);
    painter.drawZbTipText(line.data(), text, -1);
  }
  painter.changeZbColor();
  return true;
}

int CChartTradeObject::hitTest(double x, double y) {
  const int i = axis.getItemNo(x);
  if (i < 0 || i >= int(barTimes.size())) return -1;
  if (algorithmType == 0) {
    if (!std::isfinite(costPrice)) return -1;
    // The line can be hit within 5 units of y on either side.
    return std::fabs(axis.getYpos(costPrice, -1, -1) - y) <= 5.0 ? 0 : -1;
  }
  if (algorithmType != 1 || !validBar(i)) return -1;
  const double yHigh = axis.getYpos(highs[size_t(i)], -1, -1), yLow = axis.getYpos(lows[size_t(i)], -1, -1);
  // The hit zone is the bar between its high and low, not the icons. Screen y grows downwards, so
  // with the high at 100 and the low at 140, a y of 120 hits and 100 does not.
  if (!(yHigh < y && y < yLow)) return -1;
  for (int k = 0; k < 6; ++k)
    if (marked(series(k), i)) return 0;
  return -1;
}

void CChartTradeObject::handleMousePress(double x, double y) {
  if (algorithmType != 1) return;
  const int i = axis.getItemNo(x);
  if (!validBar(i)) return;
  Orvex::AnalyData bar{};
  if (!axis.getItemValue(i, bar)) return;
  const double close = bar.close;
  // The close divides the bar: a press over it on the screen, at a smaller y, selects the marks
  // above, any other press those below.
  const bool above = axis.getYpos(close, -1, -1) > y;
  const std::vector<double>* const order[] = {above ? &bothAbove : &bothBelow, above ? &buyAbove : &buyBelow,
                                              above ? &sellAbove : &sellBelow};
  int deciding = -1;  // 0 both, 1 buys, 2 sells
  for (int k = 0; k < 3 && deciding < 0; ++k)
    if (marked(*order[k], i)) deciding = k;
  if (deciding < 0) return;
  const long long from = i > 0 ? barTimes[size_t(i - 1)] : 0, to = barTimes[size_t(i)];
  std::vector<QByteArray> lines;
  for (const trade_cj& t : trades) {
    if (t.date < from || t.date > to) continue;
    if (above ? t.price < close : t.price >= close) continue;
    // A mark for one side lists that side's fills; a merged mark lists both.
    if ((deciding == 1 && !t.buy) || (deciding == 2 && t.buy)) continue;
    char text[128];
    const long long hh = t.date / 10000 % 100, mm = t.date / 100 % 100, ss = t.date % 100;
    const char* side = t.buy ? "买入" : "卖出";
    std::snprintf(text, sizeof text, "%s\t%02lld:%02lld:%02lld\t成交价:%.2f\t成交量:%.0f", side, hh, mm, ss, t.price,
                  t.vol);
    lines.emplace_back(text);
  }
  if (lines.empty()) return;
  // These point into lines, which must stay unchanged until makeChoices returns. A null entry ends
  // the list.
  std::vector<const char*> items;
  for (const QByteArray& l : lines) items.push_back(l.constData());
  items.push_back(nullptr);
  axis.makeChoices(items.data(), nullptr);
}
