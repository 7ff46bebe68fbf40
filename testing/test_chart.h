#pragma once
// A chart panel for tests of the chart panel base before the real charts
// exist: regions stacked evenly below each other with a title line each,
// Y axes of `axisWidth` on both sides, bars evenly spaced, and the
// linear value-to-pixel mapping the base relies on (log10 of the value in
// the logarithmic mode of region 0). Painting calculates every region's
// grid and draws the rulers with the value box at `mousePoint`.

#include "quote/chart/base_chart_panel.h"

namespace orvex::testing {

class TestChart : public Orvex::CBaseChartPanel {
  Q_OBJECT
 public:
  using CBaseChartPanel::CBaseChartPanel;

  bool create() override { return true; }
  void paintEvent(QPainter& painter) override;
  double GetYPosOfRegion(int region, double value, int object) override;
  int GetItemNoFromX(double x) override;

  // Lays `count` regions over the panel, the first `mainShare` of the
  // height for region 0; the shown bars are the last `shown` of
  // `itemCount`, `pitch` pixels apart, with a point buffer for them.
  void layout(int count, double mainShare = 0.5);
  void showBars(int shown, double pitch = 8);
  // Copies `series` into the bar buffer (RejustAllObject first).
  void setBars(const QVector<Orvex::AnalyData>& series);
  // The whole upkeep after new data: objects, their ranges, region
  // ranges and grids.
  void recalculate();

  using CStockPanel::referencePrice_;
};

}  // namespace orvex::testing
