// The intraday chart's scales: the x axis, the price half-range with its
// floors and repairs, and the volume maximum.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "quote/intraday/tests/intraday_fixture.h"
#include "testing/wait.h"

using namespace Orvex;
using intradaytest::IntradayFixture;

namespace {

// Each test starts from a settled chart, overwrites the panel's data by hand, calls CalcIt() and
// reads the resulting scale.
class IntradayScale : public IntradayFixture {
 protected:
  void SetUp() override {
    startPanel();
    // An assertion that fails inside startPanel() returns only from there, so without this check
    // the set-up would go on without a usable panel.
    if (HasFatalFailure())
      return;
    show(1, "600000");
    settle();
    panel->priceRows = 10;
  }
  // Pushes the stock's snapshot with these extremes and limit.
  void quote(double high, double low, double limitUp) {
    CurrStockDataEx q = snapshotOf(1, "600000");
    q.quoteTime += 100000;
    q.tickCount += 1;
    q.highPrice = high;
    q.lowPrice = low;
    q.limitUpPrice = limitUp;
    pushSnapshot(q);
    settle();
  }
  // `count` minutes, all at `price`.
  void flat(int count, double price) {
    // Price, average and reference all coincide, so nothing in the minutes themselves widens the
    // range.
    panel->minutes = minuteRun(count, 20261216, price, 0);
    for (MinuteData& m : panel->minutes)
      m.average = price;
    panel->loadedMinutes = count;
    panel->referencePrice_ = price;
  }
};

// The half-range is the larger distance of high and low from the reference: 10.4 and 9.8 around 10
// give 0.4. A flat day falls back to 0.1, capped to 0.05 by a limit of 10.05. A limit equal to the
// reference would cap it to nothing and is passed over.
TEST_F(IntradayScale, TheHalfRangeHasItsFloorsAndTheLimitCap) {
  struct Case {
    const char* what;
    int minutes;
    double high, low, limitUp;
    double half;
  } cases[] = {
      {"no minutes, no trades", 0, 0, 0, 0, 0.1},
      {"flat", 30, 10, 10, 0, 0.1},
      {"flat under a near limit", 30, 10, 10, 10.05, 0.05},
      {"traded range", 30, 10.4, 9.8, 11, 0.4},
      {"limit at the reference", 30, 10, 10, 10, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The push goes first, as it may touch the current minute; flat() then replaces whatever it
    // left.
    quote(c.high, c.low, c.limitUp);
    flat(c.minutes, 10.0);
    panel->CalcIt();
    EXPECT_NEAR(panel->priceHalfRange, c.half, 1e-9);
  }
}

TEST_F(IntradayScale, OutsizedVolumesAreClearedAndTheMaximumKeepsAMargin) {
  quote(10, 10, 0);
  flat(4, 10.0);
  // One above the bound is cleared, while exactly 2000000000 stays.
  panel->minutes[1].volume = 2000000001;
  panel->minutes[2].volume = 2000000000;
  panel->CalcIt();
  EXPECT_EQ(+(panel->minutes[1].volume), 0);
  EXPECT_EQ(+(panel->minutes[2].volume), 2000000000);
  // The margin of a tenth gives 2200000000, more than a signed 32-bit integer can hold.
  EXPECT_DOUBLE_EQ(panel->volumeMax, 2000000000.0 * 11 / 10);
}

// Codes are matched without regard to case, and only a gross mismatch is repaired: an average 50
// times the price returns to the price, one at 1.09 times is left alone.
TEST_F(IntradayScale, AnAverageInAnotherUnitIsBroughtBackToThePrice) {
  struct Case {
    const char* code;
    double averageFactor;
    double want;  // factor of the price after the fix
  } cases[] = {
      {"BWGS", 50, 1}, {"bwgs", 50, 1}, {"BWGS", 1.09, 1.09}, {"BLC", 100, 1}, {"BNI", 10, 1}, {"600000", 1.09, 1.09},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " x" << c.averageFactor);
    quote(10, 10, 0);
    flat(5, 10.0);
    for (MinuteData& m : panel->minutes)
      m.average = 10.0 * c.averageFactor;
    // strncpy pads with zeros up to 8 bytes, so a short code leaves no tail of a longer one before
    // it.
    std::strncpy(panel->stockCode(), c.code, 8);
    panel->market_ = 2;  // a market without the average outlier fix
    panel->CalcIt();
    EXPECT_NEAR(panel->minutes[2].average, 10.0 * c.want, 1e-9);
  }
}

// The overlay is scaled to this stock's reference: 5 % above its own close becomes 10.5, a
// half-range of 0.5. A single record leaves the floor of 0.1.
TEST_F(IntradayScale, AnOverlayOfOneRecordDoesNotWidenTheRange) {
  quote(10, 10, 0);
  const tagCodeWithMultiNames other = stockOf(1, "600036");
  StkInfo info{};
  ASSERT_TRUE(comm().GetStockCode(other, info));
  panel->overlays = {other};
  struct Case {
    int records;
    double half;
  } cases[] = {{1, 0.1}, {2, 0.5}, {3, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    flat(30, 10.0);
    // 5 % above its reference: half a unit above 10 once scaled.
    panel->overlayMinutes[other.nkey] = minuteRun(c.records, 20261216, info.close * 1.05, 0);
    panel->CalcIt();
    EXPECT_NEAR(panel->priceHalfRange, c.half, 1e-9);
  }
}

TEST_F(IntradayScale, TheXAxisSpansTheSectionsAndTheCurrentSectionKeepsTheDaysPitch) {
  flat(30, 10.0);
  panel->CalcIt();
  const double whole = panel->pixelsPerMinute;
  EXPECT_EQ(panel->sectionCount, 2);
  EXPECT_EQ(panel->axisMinutes, 240);
  EXPECT_DOUBLE_EQ(whole, (panel->plotRight - panel->plotLeft) / 240);
  // One more position than minutes, since both ends of the axis are included.
  ASSERT_EQ(panel->xPositions.size(), 241);
  EXPECT_DOUBLE_EQ(panel->xPositions[10], panel->plotLeft + 10 * whole);
  EXPECT_DOUBLE_EQ(panel->xPositions.last(), panel->plotRight);

  panel->wholeDayAxis = false;
  panel->CalcIt();
  // Only 09:30 to 11:30 remains, 120 minutes, yet a minute keeps the width it has on the whole
  // day.
  EXPECT_EQ(panel->sectionCount, 1);
  EXPECT_EQ(panel->axisSections[0][0], 570);
  EXPECT_EQ(panel->axisSections[0][1], 690);
  EXPECT_DOUBLE_EQ(panel->pixelsPerMinute, whole);

  panel->wholeDayAxis = true;
  panel->multiDay = true;
  panel->previousDays = 2;
  panel->CalcIt();
  // Two earlier days and today, with two sections each.
  EXPECT_EQ(panel->sectionCount, 6);
  EXPECT_EQ(panel->axisMinutes, 720);
  EXPECT_DOUBLE_EQ(panel->pixelsPerMinute, whole / 3);

  panel->multiDay = false;
  panel->auctionView = true;
  panel->CalcIt();
  // The auction view moves the first minute 90 to the right of the plot's left edge.
  EXPECT_DOUBLE_EQ(panel->xPositions[0], panel->plotLeft + 90);
}

}  // namespace
