#pragma once
// PositionCost: a line at the holding cost price of the shown security with
// its label, drawn only inside the price range the chart shows anyway. Asks
// "HolderCostPrice" on a new stock, then at most once per interval while the
// chart keeps calculating. GUI thread; bus answers are queued to it.

#include <QJsonObject>
#include <QObject>

#include "bus/endpoint.h"
#include "quote/chart/chart_object.h"

class QTimer;

class PositionCost : public QObject, public Orvex::IChartObject {
  Q_OBJECT
 public:
  PositionCost(Orvex::IChartAxis& axis, const QJsonObject& param, QObject* parent = nullptr);
  ~PositionCost() override;

  int type() const override { return 3; }
  bool deleteObject() override;
  bool calcIt(const Orvex::tagCodeWithMultiNames& stock, const Orvex::AnalyData* bars, int count,
              Orvex::Period period, int factor, int adjust) override;
  bool calcRatio(int, int) override { return false; }
  double maximizeValue(int&) override;
  double minimizeValue(int&) override;
  bool paintIt(Orvex::IChartPainter& painter) override;
  int hitTest(double x, double y) override;
  void handleMousePress(double, double) override {}
  void handleMousePressR(double, double) override {}
  void handleMouseRelease(double, double) override {}
  void handleMouseReleaseR(double, double) override {}
  void handleMouseMove(double, double) override {}

  double cost() const { return costPrice; }
  int refreshInterval() const;  // ms; -1 without a timer
  bool refreshActive() const;

 public slots:
  void sendQueryPositionCostReq();
  void handleTradeNotify(const QByteArray& topic, const QByteArray& message);

 private:
  Orvex::IChartAxis& axis;
  LocalCommunication::EndPoint endPoint;
  Orvex::tagCodeWithMultiNames stock;
  int barCount = 0;
  double costPrice;
  QTimer* refreshTimer = nullptr;
  int autoRefreshTime = 10;
};
