/*
 * Asks the trade bus for the holding cost of the shown stock and draws it as a level line across
 * the bars. calcIt notes the stock and the bar count, sends the query for a new stock and keeps a
 * single-shot timer going for the later ones. handleTradeNotify stores the answer in costPrice,
 * which paintIt and hitTest read. A NaN there means that no cost is known, so nothing is drawn or
 * hit.
 */
#include "quote/chartmarks/position_cost.h"

#include <QDebug>
#include <QJsonDocument>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "quote/chart/chart_painter.h"
#include "quote/chartmarks/chart_mark_params.h"
#include "quote/chartmarks/trade_chart_global.h"
#include "quote/chartmarks/trade_mark_bus.h"

using namespace TradeChart;

PositionCost::PositionCost(Orvex::IChartAxis& axis, const QJsonObject& param, QObject*)
    : QObject(nullptr), axis(axis), costPrice(std::numeric_limits<double>::quiet_NaN()) {
  std::memset(static_cast<void*>(&stock), 0, sizeof stock);
  // Marks that no stock is set; sendQueryPositionCostReq sends nothing while it stands.
  stock.setcode = -1;
  autoRefreshTime = refreshSeconds(param);
  refreshTimer = new QTimer(this);
  refreshTimer->setSingleShot(true);
  refreshTimer->setInterval(autoRefreshTime * 1000);
  connect(refreshTimer, &QTimer::timeout, this, &PositionCost::sendQueryPositionCostReq);
  connect(&endPoint, &LocalCommunication::EndPoint::messageReceived, this,
          [this](const QByteArray& topic, const QByteArray& msg, const QByteArray&) { handleTradeNotify(topic, msg); });
  joinTradeBus(endPoint, axis);
}

PositionCost::~PositionCost() { endPoint.disconnect(); }

bool PositionCost::deleteObject() {
  // Once the pointer is null, calcIt starts no timer and a second call does nothing.
  if (refreshTimer) {
    refreshTimer->stop();
    delete refreshTimer;
    refreshTimer = nullptr;
  }
  return true;
}

int PositionCost::refreshInterval() const { return refreshTimer ? refreshTimer->interval() : -1; }
bool PositionCost::refreshActive() const { return refreshTimer && refreshTimer->isActive(); }

double PositionCost::maximizeValue(int&) { return std::numeric_limits<double>::min(); }
double PositionCost::minimizeValue(int&) { return std::numeric_limits<double>::max(); }

bool PositionCost::calcIt(const Orvex::tagCodeWithMultiNames& newStock, const Orvex::AnalyData*, int count,
                          Orvex::Period, int, int) {
  if (newStock.nkey != stock.nkey) {
    // The stock is stored before the query because the request is built from it. The old cost is
    // dropped at once, so the former stock's line is not drawn while the answer is awaited.
    stock = newStock;
    costPrice = std::numeric_limits<double>::quiet_NaN();
    sendQueryPositionCostReq();
  }
  barCount = count > 0 ? count : 0;
  // The timer is started only when idle and fires once, so repeated calculations neither delay a
  // query nor add one; after it has fired, the next calculation starts it again.
  if (refreshTimer && !refreshTimer->isActive()) refreshTimer->start(autoRefreshTime * 1000);
  return true;
}

void PositionCost::sendQueryPositionCostReq() {
  if (stock.setcode == -1) return;
  QByteArray text;
  if (publishTradeRequest(endPoint, tradeRequest(axis, CmdType::HOLDERCOSTPRICE, stock), &text))
    qDebug().noquote() << "send sendQueryPositionCostReq:" << text;
}

void PositionCost::handleTradeNotify(const QByteArray& topic, const QByteArray& message) {
  if (topic != Topic::TRADEQUERY) return;
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject() || doc.object().isEmpty()) return;
  const QJsonObject answer = doc.object();
  if (answer.value(QLatin1String(TradeKeyFields::CMD)).toString() != QLatin1String(CmdType::HOLDERCOSTPRICE)) return;
  const QJsonObject data = answer.value(QLatin1String(TradeKeyFields::DATA)).toObject();
  // The market is read as text; a missing or unreadable one becomes 0 and so an empty name.
  const short market = short(data.value(QLatin1String(TradeKeyFields::MARKET)).toString().toInt());
  const QString name = market == 2 ? QStringLiteral("SZ") : market == 1 ? QStringLiteral("SH") : QString();
  // A code alone may exist in both markets, so both have to match the stock now shown.
  if (getMarketId(stock.setcode) != name || !sameCode(data.value(QLatin1String(TradeKeyFields::STKCODE)), stock))
    return;
  // An answer without the field means no cost to show: the old one is forgotten and the next paint
  // draws no line.
  if (!data.contains(QLatin1String(TradeKeyFields::COSTPRICE))) {
    costPrice = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  costPrice = stringNumber(data, TradeKeyFields::COSTPRICE);
  axis.objectChanged(this);
}

bool PositionCost::paintIt(Orvex::IChartPainter& painter) {
  double low = 0, high = 0;
  // The finite test comes first, and getMaxMinPrice must succeed before low and high are compared.
  // A cost outside the shown range is left out, not moved to the edge.
  if (std::isfinite(costPrice) && barCount > 0 && axis.getMaxMinPrice(low, high) && low <= costPrice &&
      costPrice <= high) {
    char label[128];
    std::snprintf(label, sizeof label, "持仓成本:%.3f", costPrice);
    // The painter takes a series, so the one price is repeated for each bar.
    std::vector<double> line(size_t(barCount), costPrice);
    painter.drawZbLine(0, line.data(), 1.0);
    painter.drawZbTipText(line.data(), label, -1);
  }
  // Reached with or without a line.
  painter.changeZbColor();
  return true;
}

int PositionCost::hitTest(double, double y) {
  if (!std::isfinite(costPrice)) return -1;
  // The line spans the bars, so x plays no part; up to 5 px above or below counts as a hit.
  return std::fabs(axis.getYpos(costPrice, -1, -1) - y) <= 5.0 ? 0 : -1;
}
