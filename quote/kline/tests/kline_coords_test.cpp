// The K-line chart's regions and coordinates: bar step and body width,
// the shown window, x to bar, values to y on the axis kinds, the cursor
// following its bar across a reload, divider drags, and the shared
// cost-distribution record.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>

#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"

using namespace Orvex;

namespace {

class KLineCoords : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    make(3);
  }
  // Axes of 60 on both sides, `width` wide, `wanted` bars wanted.
  void axes(double width, int wanted) {
    kline->setWidth(width);
    kline->leftAxisWidth = kline->rightAxisWidth = 60;
    kline->wantedCount = wanted;
  }
};

TEST_F(KLineCoords, StepAndBodyWidthFollowTheWantedCount) {
  struct Case {
    double width;
    int wanted;
    double step, body;
  } cases[] = {
      {1000, 94, 860.0 / 94, 0.6 * 860.0 / 94},
      {140 + 1.9 * 100, 100, 1.9, 0},  // below 2: bars become lines
      {140 + 25 * 40, 40, 25, 18.75},
      {1000, 43, 20, 12},
  };
  putBars(500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    axes(c.width, c.wanted);
    ASSERT_TRUE(kline->CalcAllRatio(true, false));
    EXPECT_NEAR(kline->itemWidth + kline->itemDistance, c.step, 1e-9);
    EXPECT_NEAR(kline->itemWidth, c.body, 1e-9);
  }
}

TEST_F(KLineCoords, FewerBarsThanWantedFillOnlyTheLeftPart) {
  putBars(30);
  axes(1000, 180);
  kline->lastItem = 29;
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  EXPECT_EQ(kline->visibleCount, 30);
  EXPECT_EQ(kline->firstItem, 0);
  const double plot = 1000 - 60 - 60 - 20;
  EXPECT_LT(kline->xPositions.last(), 60 + plot / 6);
  EXPECT_NEAR(kline->xPositions.last() - kline->xPositions.first(), 29 * plot / 180, 1e-9);

  // No bar array: nothing is laid out.
  delete[] kline->bars;
  kline->bars = nullptr;
  EXPECT_FALSE(kline->CalcAllRatio(true, false));
}

TEST_F(KLineCoords, XMapsToTheNearestShownBar) {
  putBars(100);
  axes(1000, 50);
  kline->lastItem = 99;
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  ASSERT_EQ(kline->firstItem, 50);
  const QVector<double>& t = kline->xPositions;
  const double step = kline->itemWidth + kline->itemDistance;
  struct Case {
    double x;
    int item;
  } cases[] = {
      {t[3], 3},
      {(t[3] + t[4]) / 2, 3},           // the exact midpoint: the left bar
      {(t[3] + t[4]) / 2 + 0.01, 4},
      {t[49] + 3 * step, 49},           // beyond the last: the last shown
      {t[0] - step, 49},                // positive but left of the first
      {0, -4},                          // x <= 0: bars left of the window
      {kline->itemX[50 - 6], -6},
      {kline->itemX[0] - 2 * step, 0},  // left of every bar
  };
  for (const Case& c : cases)
    EXPECT_EQ(kline->GetItemNoFromX(c.x), c.item) << "x " << c.x;
  EXPECT_LE(kline->GetItemNoFromX(-1e9), 0);
  // Every column over the bars: the nearest centre, the left one on a tie.
  for (double x = t[0] - step / 2; x <= t[49] + step / 2; x += 0.25) {
    int nearest = 0;
    for (int k = 1; k < 50; ++k)
      if (std::fabs(t[k] - x) < std::fabs(t[nearest] - x))
        nearest = k;
    ASSERT_EQ(kline->GetItemNoFromX(x), nearest) << "x " << x;
  }
}

TEST_F(KLineCoords, PointOfAnItemReadsOnlyBarsThatExist) {
  putBars(20);
  axes(1000, 10);
  kline->lastItem = 19;
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  const double last = kline->xPositions.last();
  EXPECT_EQ(kline->GetPointFromItem(9).x(), last);
  EXPECT_EQ(kline->GetPointFromItem(10), QPointF(0, 0));  // not below the table's length
  EXPECT_EQ(kline->GetPointFromItem(-2).x(), kline->itemX[kline->firstItem - 2]);
  EXPECT_EQ(kline->GetPointFromItem(-50), QPointF(0, 0));
  kline->xPositions.clear();
  EXPECT_EQ(kline->GetPointFromItem(0), QPointF(0, 0));
}

TEST_F(KLineCoords, CursorStaysOnItsBarWhenABarArrivesInFront) {
  putBars(40);
  axes(1000, 20);
  kline->lastItem = 39;
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  kline->keyboardCross = true;
  kline->cursorItem = 0;  // bar 20
  kline->cursorBarTime = int(kline->bars[20].time);

  putBars(41, 20240101 - 1);  // one bar more in front: bar 20 is now at 21
  ASSERT_TRUE(kline->CalcAllRatio(true, true));
  EXPECT_EQ(int(kline->bars[kline->firstItem + kline->cursorItem].time), 20240101 + 20);
  EXPECT_EQ(kline->cursorBarTime, 20240101 + 20);
  EXPECT_TRUE(kline->keyboardCross);

  // A reload without the cursor's bar ends the cross.
  putBars(40, 20250101);
  ASSERT_TRUE(kline->CalcAllRatio(true, true));
  EXPECT_FALSE(kline->keyboardCross);
  EXPECT_EQ(kline->selectedBar, -1);
}

TEST_F(KLineCoords, DividerDragKeepsOrMovesThePairsShare) {
  kline->setHeight(600);
  kline->topMargin = 0;
  const double usable = 600 - kline->xAxisHeight;
  const double edge = usable * kline->ratios[0];  // lower edge of region 0
  struct Case {
    const char* name;
    double y;
    bool moved;
  } cases[] = {
      {"5 px", edge + 5, false},
      {"onto the next region's lower edge", usable, false},
      {"above the region's top", -10, false},
      {"20 px down", edge + 20, true},
      {"20 px up", edge - 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kline->ratios[0] = 2.0 / 3;
    kline->ratios[1] = 1.0 / 3;
    kline->dividerRegion = 0;
    kline->dividerPoint = QPointF(10, c.y);
    kline->needLayout = false;
    kline->SetMyAxis();
    if (c.moved) {
      EXPECT_NEAR(kline->ratios[0], c.y / usable, 1e-12);
      EXPECT_NEAR(kline->ratios[0] + kline->ratios[1], 1.0, 1e-12);
      EXPECT_TRUE(kline->needLayout);
    } else {
      EXPECT_EQ(kline->ratios[0], 2.0 / 3);
      EXPECT_EQ(kline->ratios[1], 1.0 / 3);
      EXPECT_FALSE(kline->needLayout);
    }
  }
}

TEST_F(KLineCoords, ValuesMapToYOnEveryAxisKind) {
  show(1, "600000");  // the price object reads its own bars from the cache
  axes(1000, 30);
  kline->InitRegion();
  ChartRegion& r = kline->regions[0];
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  const double bottom = r.plotRect.bottom();
  // Normal and equal ratio: linear in the region's range.
  for (int kind : {0, 3}) {
    kline->axisMode = kind;
    ASSERT_TRUE(kline->CalcAllRatio(true, false));
    EXPECT_NEAR(kline->GetYPosOfRegion(0, r.minValue, 0), bottom, 1e-9);
    EXPECT_NEAR(kline->GetYPosOfRegion(0, r.maxValue, 0), bottom - r.plotRect.height(), 1e-6);
    EXPECT_NEAR(kline->GetValFromY(0, kline->GetYPosOfRegion(0, 12.5, 0)), 12.5, 1e-9);
  }
  // Logarithmic: the inverse of the chart core's reading, and no position
  // for a value at or below 0.
  kline->axisMode = 1;
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  EXPECT_NEAR(kline->GetValFromY(0, kline->GetYPosOfRegion(0, 12.5, 0)), 12.5, 1e-9);
  EXPECT_FALSE(std::isfinite(kline->GetYPosOfRegion(0, 0.0, 0)));
  EXPECT_TRUE(std::isnan(kline->GetYPosOfRegion(0, -3.0, 0)));
  // Percentage: the change from the first shown open.
  kline->axisMode = 2;
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  ASSERT_GT(kline->percentScale, 0);
  const double open = kline->bars[kline->firstItem].open;
  EXPECT_NEAR(kline->GetValFromY(0, kline->GetYPosOfRegion(0, open * 1.05, 0)), open * 1.05, 1e-9);
  // A missing object or region gives 0.
  EXPECT_EQ(kline->GetYPosOfRegion(0, 12.5, 50), 0);
  EXPECT_EQ(kline->GetYPosOfRegion(9, 12.5, 0), 0);
  EXPECT_EQ(kline->GetValFromItemNo(0, 0), kline->bars[kline->firstItem].close);
  EXPECT_EQ(kline->GetValFromItemNo(0, 30), 0);
  EXPECT_EQ(kline->GetValFromItemNo(0, -1), 0);
}

TEST_F(KLineCoords, CostRecordKeepsFieldsWithoutAPosition) {
  show(1, "600000");
  axes(1000, 30);
  kline->InitRegion();
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  QSignalSpy told(context.get(), &COrvexGlobal::cbInfoChanged);
  CostDistributionInfo& info = context->cbInfo();

  kline->FillCbInfo(333, 10);
  EXPECT_EQ(info.bar, 10);
  EXPECT_EQ(info.value, 333);
  const double closeY = kline->GetYPosOfRegion(0, kline->bars[10].close, 0);
  ASSERT_TRUE(std::isfinite(closeY));
  EXPECT_EQ(info.closeY, int(closeY));
  EXPECT_EQ(info.highest, kline->regions[0].scaleTop);
  EXPECT_EQ(info.barCount, kline->itemCount);
  EXPECT_EQ(info.bars, kline->bars);
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told.at(0).at(0).toInt(), 6);

  // Bar = bar count: only the always-written fields change.
  const CostDistributionInfo before = info;
  kline->keyboardCross = true;
  kline->FillCbInfo(444, kline->itemCount);
  EXPECT_EQ(info.bar, before.bar);
  EXPECT_EQ(info.value, before.value);
  EXPECT_EQ(info.closeY, before.closeY);
  EXPECT_EQ(info.highest, before.highest);
  EXPECT_TRUE(info.keyboardCross);

  // A close without a position (logarithmic axis at 0) keeps its field.
  kline->axisMode = 1;
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  kline->bars[12].close = 0;
  kline->FillCbInfo(555, 12);
  EXPECT_EQ(info.bar, 12);
  EXPECT_EQ(info.closeY, before.closeY);
}

}  // namespace
