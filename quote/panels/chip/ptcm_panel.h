#pragma once
// Orvex::CPTCMPanel (panel kind 12): the chip (cost) distribution beside a
// K-line chart. For the bar under the chart's cursor it spreads the volume
// of every bar up to it over 1000 price buckets, each bar first wearing
// down the earlier chips by its turnover of the floating capital, and
// draws the result as a histogram in the chart's own pixel rows (below the
// close "ZB2", at or above it "ZB1") with the date, the profit ratio with
// a gauge, the profit share at the cursor's price, the average cost and
// the 90 % and 70 % cost ranges with their concentration.
//
// Input: the context's cost-distribution record (cbInfo), which the chart
// fills and announces with COrvexGlobal::cbInfoChanged: 4 after a reload,
// 5 after a change of stock or period, 6 after the cursor moved (only a
// repaint when nothing but the cursor changed). The panel keeps pointing
// at the chart's bars and reads them while painting; the chart keeps them
// alive while the record names them. The floating capital comes from the
// base data (indices: their constituents' sum), fetched once per stock.
//
// Bucket and row indices stay inside their arrays: the rows follow the
// price area's row count, the bar under the cursor is limited to the bars
// there are, and a flat price range puts every volume into one bucket.
// GUI thread only.

#include <quote/panels/stock/stock_panel.h>

#include <vector>

namespace Orvex {

struct CostDistributionInfo;

class ORVEX_EXPORT CPTCMPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kBuckets = 1000;

  explicit CPTCMPanel(COrvexWidget* host);

  bool create() override;
  void paintEvent(QPainter& painter) override;

  // The floating capital of every bar (units of 10,000 shares), fetched
  // only when the stock changed.
  void ReadData();
  // The price range from the record widened to every bar's low and high;
  // the bucket width and numbers; an empty distribution.
  void Reset();
  // The distribution up to the bar under the cursor, the rows, the profit
  // ratio and the cost ranges. Nothing for a price area under one pixel.
  void MainCalc();
  // The cost ranges, their concentration and the average cost.
  void GetGotLostRate();
  void DrawEx(QPainter& painter);
  void DrawIt(QPainter& painter);
  void DispInfo(QPainter& painter);
  // The top of the figures under the bars, and the text of a cost range
  // (part 0 whole, 1 the range, 2 the concentration) when it is split.
  double infoY() const;
  QString rangeText(int percent, double low, double high, double concentration, int part) const;
  bool splitRanges() const;

  // The share of the chips at or below `price` (0 to 1; 0 without chips).
  double profitShareAt(double price) const;

  bool ready() const { return ready_; }
  int currentIndex() const { return current_; }
  const std::vector<double>& capital() const { return capital_; }
  const std::vector<double>& distribution() const { return distribution_; }
  const std::vector<double>& rows() const { return rows_; }
  double minPrice() const { return min_; }
  double maxPrice() const { return max_; }
  double step() const { return step_; }
  qint64 baseBucket() const { return base_; }
  qint64 topBucket() const { return topBucket_; }
  double peak() const { return peak_; }
  double profitRatio() const { return profitRatio_; }
  double averageCost() const { return averageCost_; }
  double low90() const { return low90_; }
  double high90() const { return high90_; }
  double low70() const { return low70_; }
  double high70() const { return high70_; }
  double concentration90() const { return concentration90_; }
  double concentration70() const { return concentration70_; }
  // The date line's value for the bar under the cursor.
  qint64 shownDate() const;

 public slots:
  void onReflectMsg(int message);

 private:
  void reload();
  void cursorMoved();
  bool onlyCursorMoved(const CostDistributionInfo& info) const;
  void takeInputs(const CostDistributionInfo& info);
  void recalculate();
  double floatingCapital() const;
  // One bar of MainCalc: capital fallback, turnover decay, spreading.
  void decayAndSpread(int bar);
  int entryOf(qint64 bucket) const;
  int entryCount() const;
  void fillRows(int rowCount);

  bool ready_ = false;
  const AnalyData* bars_ = nullptr;  // the chart's
  int barCount_ = 0;
  int current_ = 0;
  int period_ = 0;
  double bottom_ = 0;
  double top_ = 0;
  double closeY_ = 0;
  double cursorPrice_ = 0;
  std::vector<double> capital_;
  tagCodeWithNkey lastStock_{};
  double lastCapital_ = 0;
  double min_ = 0;
  double max_ = 0;
  double step_ = 1.0;
  qint64 base_ = 0;
  qint64 topBucket_ = 0;
  std::vector<double> distribution_;
  std::vector<double> rows_;
  double rowPrice_ = 0;
  double pixelsPerPrice_ = 0;
  double peak_ = 0;
  double profitRatio_ = 0;
  double total_ = 0;
  double low90_ = 0;
  double high90_ = 0;
  double low70_ = 0;
  double high70_ = 0;
  double concentration90_ = 0;
  double concentration70_ = 0;
  double averageCost_ = 0;
};

}  // namespace Orvex
