#pragma once
// CChartTradeObject: one object for either job, by the "type" of its JSON
// text: 0 the holding cost line (two decimals, widening the chart's range
// to the cost), 1 the account's fills on minute and day bars as six icon
// series (buys, sells and both, above the high or below the low) with the
// fills of a clicked mark listed. Cost and today's fills are asked with
// synchronous requests of the bus service "TradeQuery", the history is
// published. The plug-in's entry does not make it. GUI thread.

#include <QJsonArray>
#include <QObject>

#include <vector>

#include "bus/endpoint.h"
#include "quote/chart/chart_object.h"
#include "quote/chartmarks/trade_chart_global.h"

class CChartTradeObject : public QObject, public Orvex::IChartObject {
  Q_OBJECT
 public:
  CChartTradeObject(Orvex::IChartAxis& axis, const char* json);
  ~CChartTradeObject() override;

  int type() const override { return 3; }
  bool deleteObject() override { return true; }
  bool calcIt(const Orvex::tagCodeWithMultiNames& stock, const Orvex::AnalyData* bars, int count,
              Orvex::Period period, int factor, int adjust) override;
  bool calcRatio(int first, int last) override;
  double maximizeValue(int&) override { return maxValue; }
  double minimizeValue(int&) override { return minValue; }
  bool paintIt(Orvex::IChartPainter& painter) override;
  int hitTest(double x, double y) override;
  void handleMousePress(double x, double y) override;
  void handleMousePressR(double, double) override {}
  void handleMouseRelease(double, double) override {}
  void handleMouseReleaseR(double, double) override {}
  void handleMouseMove(double, double) override {}

  int algorithm() const { return algorithmType; }
  double cost() const { return costPrice; }
  const std::vector<TradeChart::trade_cj>& fills() const { return trades; }
  // The six mark series in paint order: buy, sell, both above; buy, sell,
  // both below.
  const std::vector<double>& series(int k) const;

  bool requestHolderPrice();
  bool requestHistoryTradeInfo(long long start, long long end);
  bool requestTodayTradeInfo();
  void parseTradeInfo(const QJsonArray& rows, bool today);
  void calcTradeData(const Orvex::AnalyData* bars, int count);

 public slots:
  void handleTradeNotify(const QByteArray& topic, const QByteArray& message);

 private:
  // A synchronous request to the service; an empty object when none answers.
  QJsonObject ask(const char* cmd);
  bool validBar(int i) const { return i >= 0 && i < int(barTimes.size()) && i < int(highs.size()); }

  Orvex::IChartAxis& axis;
  LocalCommunication::EndPoint endPoint;
  Orvex::tagCodeWithMultiNames stock;
  Orvex::Period period = Orvex::Period(-1);
  double maxValue, minValue;
  std::vector<long long> barTimes;
  int algorithmType = -1;
  double costPrice;
  long long firstDate = -1, lastDate = -1;
  std::vector<TradeChart::trade_cj> trades;
  std::vector<double> highs, lows;
  std::vector<double> buyAbove, buyBelow, sellAbove, sellBelow, bothAbove, bothBelow;
};
