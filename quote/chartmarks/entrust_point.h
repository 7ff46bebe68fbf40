#pragma once
// EntrustPoint: the account's orders of the shown security on the intraday
// minute bars, one icon per bar and price telling side and fill state; a
// click lists the orders under the icon, and an order still open can be
// cancelled after a confirmation. Orders are filed by the minute they were
// placed, clamped into the trading session. Only period 21 is drawn. GUI
// thread; bus answers are queued to it.

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <map>
#include <vector>

#include "bus/endpoint.h"
#include "quote/chart/chart_object.h"
#include "quote/chartmarks/trade_chart_global.h"

class QTimer;

class EntrustPoint : public QObject, public Orvex::IChartObject {
  Q_OBJECT
 public:
  EntrustPoint(Orvex::IChartAxis& axis, const QJsonObject& param, QObject* parent = nullptr);
  ~EntrustPoint() override;

  int type() const override { return 3; }
  bool deleteObject() override;
  bool calcIt(const Orvex::tagCodeWithMultiNames& stock, const Orvex::AnalyData* bars, int count,
              Orvex::Period period, int factor, int adjust) override;
  bool calcRatio(int, int) override { return true; }
  double maximizeValue(int&) override;
  double minimizeValue(int&) override;
  bool paintIt(Orvex::IChartPainter& painter) override;
  int hitTest(double x, double y) override;
  void handleMousePress(double x, double y) override;
  void handleMousePressR(double, double) override {}
  void handleMouseRelease(double, double) override {}
  void handleMouseReleaseR(double, double) override {}
  void handleMouseMove(double, double) override {}

  const QString& getObjectId() const { return objectId; }
  // bar -> price key -> icon, as painted.
  const std::map<int, std::map<long long, int>>& iconMarks() const { return marks; }
  int refreshInterval() const;  // ms; -1 without a timer
  bool refreshActive() const;

  // The price key of an order price: thousandths, truncated.
  static long long priceKey(double price);
  // The detail text of an order under the stock's name (UTF-8).
  static QByteArray detailText(const TradeChart::EntrustInfo& order, const QByteArray& stockName);
  static bool isCancellable(const QString& status);

 public slots:
  void sendQueryTodayEntrustInfoReq();
  void sendQueryHistoryEntrustInfoReq(long long date);
  void handleTradeNotify(const QByteArray& topic, const QByteArray& message);

 private:
  bool handleQueryTodayEntrustInfoRes(const QJsonArray& orders);
  bool handleQueryHistoryEntrustInfoRes(const QJsonArray& orders);
  // Files the orders by minute; `ownDay` keys each under its own date.
  void fileOrders(const QJsonArray& orders, bool ownDay);
  bool calcEntrustPointPriceInfo();
  void handleCancelAnswer(const QJsonObject& answer);
  void sendCancelOrderReq(const TradeChart::EntrustInfo& order);
  bool isPaintItPeriod(Orvex::Period p) const { return p == Orvex::PERIOD_TIMESHARE; }
  // The bar is one the chart shows.
  bool barShown(int bar) const;
  // Where a mark of `price` is drawn and hit: the top of its 16-px band,
  // whether it stands above the line there (the low edge) or hangs below
  // it, and the price at that line. A price beyond the range, or one whose
  // line falls outside the region's plot, sits at the plot's nearer edge.
  struct Spot {
    double top;
    double price;
    bool above;
  };
  Spot spotOf(double price, double low, double high) const;
  double bandTop(double price, double low, double high) const { return spotOf(price, low, high).top; }
  void restartTimer();

  Orvex::IChartAxis& axis;
  LocalCommunication::EndPoint endPoint;
  Orvex::tagCodeWithMultiNames stock;
  int period = -1;
  std::vector<long long> barTimes;
  long long lastBarDate = -1;
  std::map<int, std::map<long long, int>> marks;
  std::map<int, std::vector<TradeChart::EntrustInfo>> ordersByBar;
  std::map<long long, std::vector<TradeChart::EntrustInfo>> ordersByMinute;
  // The price key of each of those orders, worked out once per answer.
  std::map<long long, std::vector<long long>> priceKeysByMinute;
  QTimer* refreshTimer = nullptr;
  // The wait between a "TradeNotify" and today's query.
  QTimer* notifyTimer = nullptr;
  int autoRefreshTime = 10;
  QString objectId;
};
