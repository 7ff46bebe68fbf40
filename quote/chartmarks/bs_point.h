#pragma once
// BSPoint: buy, sell and both-sides icons above the day bars on which the
// screen's trade account dealt in the charted security, with a list of the
// day's fills on a click. History fills come with every change of the shown
// date range, today's from the refresh timer and on "TradeNotify". Draws
// nothing on other periods. GUI thread; bus answers are queued to it.

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <map>
#include <vector>

#include "bus/endpoint.h"
#include "quote/chart/chart_object.h"
#include "quote/chartmarks/trade_chart_global.h"

class QTimer;

class BSPoint : public QObject, public Orvex::IChartObject {
  Q_OBJECT
 public:
  BSPoint(Orvex::IChartAxis& axis, const QJsonObject& param, QObject* parent = nullptr);
  ~BSPoint() override;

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

  int refreshInterval() const;  // ms; -1 without a timer
  bool refreshActive() const;

 public slots:
  void sendQueryTodayTradeInfoReq();
  void handleTradeNotify(const QByteArray& topic, const QByteArray& message);

 private:
  bool sendQueryHistoryTradeInfoReq();
  bool handleQueryTodayTradeInfoRes(const QJsonArray& data);
  bool handleQueryHistoryTradeInfoRes(const QJsonArray& data);
  bool calcBSPointPriceInfo();
  bool isPaintItPeriod() const { return period == Orvex::PERIOD_DAY; }
  bool validBar(int i) const { return i >= 0 && i < int(barTimes.size()) && i < int(buyMarks.size()); }
  void restartTimer();

  Orvex::IChartAxis& axis;
  LocalCommunication::EndPoint endPoint;
  Orvex::tagCodeWithMultiNames stock;
  int period = -1;
  std::vector<long long> barTimes;
  std::vector<double> highs;
  long long firstDate = -1;
  long long lastDate = -1;
  std::map<long long, std::vector<TradeChart::trade_cj>> fillsByDate;
  std::vector<double> buyMarks, sellMarks, bothMarks;
  QTimer* refreshTimer = nullptr;
  int autoRefreshTime = 10;
};
