#pragma once
// A test chart in a host widget over the chart objects' fixture (loopback
// market, formula store, the dark skin), and an object with a fixed value
// range standing in for any chart object.

#include <QStringList>

#include <limits>
#include <memory>

#include "quote/chart/tests/chart_object_fixture.h"
#include "quote/facade/host/orvex_widget.h"
#include "testing/test_chart.h"

namespace charttest {

// A chart object (a chart mark, type 3) that reports a fixed value range
// and counts what the chart asks of it.
class RangeObject : public Orvex::IChartObject {
 public:
  RangeObject(double low, double high, bool* deleted = nullptr) : low(low), high(high), deleted(deleted) {}
  ~RangeObject() override {
    if (deleted)
      *deleted = true;
  }
  int type() const override { return 3; }
  bool deleteObject() override { return ++deleteCalls > 0; }
  bool calcIt(const Orvex::tagCodeWithMultiNames&, const Orvex::AnalyData*, int count, Orvex::Period,
              int factor, int) override {
    ++calcCalls;
    lastCount = count;
    lastFactor = factor;
    return true;
  }
  bool calcRatio(int first, int last) override {
    ratioFirst = first;
    ratioLast = last;
    return true;
  }
  double maximizeValue(int& bar) override { return bar = 0, high; }
  double minimizeValue(int& bar) override { return bar = 0, low; }
  bool paintIt(Orvex::IChartPainter&) override { return true; }
  int hitTest(double, double) override { return -1; }
  void handleMousePress(double, double) override {}
  void handleMousePressR(double, double) override {}
  void handleMouseRelease(double, double) override {}
  void handleMouseReleaseR(double, double) override {}
  void handleMouseMove(double, double) override {}

  double low, high;
  bool* deleted;
  int deleteCalls = 0, calcCalls = 0, lastCount = 0, lastFactor = 0;
  int ratioFirst = -1, ratioLast = -1;
};

class ChartPanelFixture : public ChartObjectFixture {
 protected:
  ~ChartPanelFixture() override;
  // Starts the market and the store, loads the dark skin and makes an
  // 800 x 600 test chart showing `stock` with `regionCount` regions.
  void startChart(int regionCount = 3, short setcode = 1, const char* code = "600000");
  // Bars rising from `start` by `step` (open = close - step / 2).
  static QVector<Orvex::AnalyData> rising(int count, double start, double step);
  // The codes of a region's objects ("*" for objects that are not the
  // chart's own), UTF-8.
  QStringList codes(int region) const;
  // Stores a formula of set 0. Storing one moves the others: take their
  // indexes (indexOf) after the last is stored.
  void formula(const char* code, bool mainChart, const char* source = "X:C;");
  int indexOf(const char* code) const;

  static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  std::unique_ptr<Orvex::COrvexWidget> host;
  orvex::testing::TestChart* chart = nullptr;
};

}  // namespace charttest
