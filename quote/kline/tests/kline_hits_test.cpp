// The hit tests of the self-drawn lines: one table of presses against
// lines whose anchors the test places on screen, and the selection a hit
// writes; the bar of a bar time on day and minute charts.
#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <vector>

#include "quote/chart/chart_letters.h"
#include "quote/facade/chart_records.h"
#include "quote/kline/tests/kline_fixture.h"

using namespace Orvex;

namespace {

// Tests IsSelectOne and GetItemNoFromTime on a chart of 60 bars. Figures that are hit by their
// anchors take these from `points`, in screen pixels; levels, marks and bands also use the prices
// of the line record, and bar lines use its times.
class KLineHits : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    // A fatal failure inside makeLineChart would only end that method, so it is caught here before
    // regions that were never laid out are used.
    ASSERT_NO_FATAL_FAILURE(makeLineChart());
    const ChartRegion& r = kline->regions[0];
    ASSERT_GT(r.plotRect.height(), 120);
    // Turning a pixel into a price and back has to give the same pixel, since the tests below set
    // prices by the height at which they should appear.
    ASSERT_NEAR(yOf(valueAt(r.plotRect.top() + 7)), r.plotRect.top() + 7, 1e-9);
    // The rectangle spans x 60 to 940 and y 20 to 520. Lines that run on beyond their anchors end
    // at its edges, and the edge cases in the table are worked out from these numbers.
    kline->drawClipRect = QRectF(60, 20, 880, 500);
    // The line's number is ignored, and every anchor above 2 is given the third point. The lambda
    // reads `points` at each call, so a test can move the anchors without setting it again.
    kline->anchor = [this](int, int which) { return points[std::min(which, 2)]; };
  }
  // The value drawn at y in region 0.
  double valueAt(double y) { return kline->GetValFromY(0, y); }
  double yOf(double v) { return kline->GetYPosOfRegion(0, v, 0); }
  double barX(int bar) { return kline->itemX[bar]; }
  // Signed, as a line record keeps its times; a minute time past 2^31 turns negative here.
  int32_t timeOf(int bar) { return int32_t(kline->bars[bar].time); }

  // Stays at (0, 0) until a test sets it, so tests of figures placed by price or bar time can
  // leave it alone.
  QPointF points[3];
};

// One press and the part it should select. Part 0 is the body of the figure, 1 and 2 are its
// handles. For a segment these are the start and the end; for a parallel, 1 is the third anchor
// and 2 the place where its line meets the left edge of the clip rectangle.
struct HitCase {
  const char* what;
  int kind;
  QPointF p0, p1, p2;
  QPointF press;
  int part;  // -1: a miss
};

TEST_F(KLineHits, PressesHitTheDrawnFigureWithItsTolerances) {
  // The segment (200, 300) - (400, 200): its unit normal is (1, 2) / sqrt(5).
  const QPointF a(200, 300), b(400, 200), mid(300, 250), normal = QPointF(1, 2) / std::sqrt(5.0);
  const QPointF none;
  // Most rows share the line y = 300 - (x - 200) / 2, which gives 150 at x 500, 350 at x 100 and
  // 390 at x 20. The parallel through (300, 400) is at 300 for x 500 and at 520 for x 60, hence
  // the presses at (500, 303) and (62, 519). The 0.618 ray passes 61.8 px above the end anchor, at
  // y 138.2. At x 600 the Gann ray through p1 is at y 100 and the one of factor 0.5 at y 200. Most
  // presses lie a few pixels off, to try the tolerance as well.
  const HitCase cases[] = {
      {"segment, 4 px beside its middle", DRAW_SEGMENT, a, b, none, mid + 4 * normal, 0},
      {"segment, 6 px beside its middle", DRAW_SEGMENT, a, b, none, mid + 6 * normal, -1},
      {"segment, on its start", DRAW_SEGMENT, a, b, none, a + QPointF(3, -1.5), 1},
      {"segment, on its end", DRAW_SEGMENT, a, b, none, b - QPointF(4, -2), 2},
      {"segment, on its extension", DRAW_SEGMENT, a, b, none, QPointF(500, 150), -1},
      {"measure, on its extension", DRAW_MEASURE, a, b, none, QPointF(500, 150), -1},
      {"two-point line, on its extension", DRAW_LINE, a, b, none, QPointF(500, 150), 0},
      {"two-point line, beyond the clip rectangle", DRAW_LINE, a, b, none, QPointF(20, 390), -1},
      {"take-profit line, on its extension", DRAW_TAKE_PROFIT, a, b, none, QPointF(100, 350), 0},
      {"parallel, on the line through the third anchor", DRAW_PARALLEL, a, b, QPointF(300, 400),
       QPointF(500, 303), 0},
      {"parallel, on the third anchor", DRAW_PARALLEL, a, b, QPointF(300, 400), QPointF(302, 399), 1},
      {"parallel, at the clip rectangle's left edge", DRAW_CHANNEL, a, b, QPointF(300, 400), QPointF(62, 519),
       2},
      {"parallel of a vertical base", DRAW_PARALLEL, QPointF(300, 100), QPointF(300, 300), QPointF(500, 200),
       QPointF(500, 200), -1},
      {"speed lines, start handle", DRAW_SPEED, a, b, none, a + QPointF(4, 4), 1},
      {"speed lines, end handle", DRAW_SPEED, a, b, none, b + QPointF(-4, 4), 2},
      {"speed lines, the 0.618 ray", DRAW_SPEED, a, b, none, QPointF(400, 200 - 0.618 * 100 + 3), 0},
      {"speed lines, between the rays", DRAW_SPEED, a, b, none, QPointF(400, 200 - 0.5 * 100), -1},
      {"Gann line, on the 1 x 1 ray beyond p1", DRAW_GANN, a, b, none, QPointF(600, 100 + 4), 0},
      {"Gann line, on the ray of factor 0.5", DRAW_GANN, a, b, none, QPointF(600, 203), 0},
      {"Gann line, the horizontal through p0", DRAW_GANN, a, b, none, QPointF(900, 303), 0},
      {"Gann line, the vertical through p0", DRAW_GANN, a, b, none, QPointF(204, 500), 0},
      {"Gann line, away from every ray", DRAW_GANN, a, b, none, QPointF(700, 500), -1},
      {"Gann line drawn leftwards", DRAW_GANN, b, a, none, QPointF(400, 200), -1},
      {"rectangle, top side", DRAW_RECT, a, b, none, QPointF(300, 203), 0},
      {"rectangle, start corner", DRAW_RECT, a, b, none, QPointF(205, 295), 1},
      {"rectangle, left side", DRAW_RECT, a, b, none, QPointF(208, 250), 0},
      {"rectangle, end corner", DRAW_RECT, a, b, none, QPointF(392, 205), 2},
      {"rectangle, side extension beyond a corner", DRAW_RECT, a, b, none, QPointF(450, 200), -1},
      {"rectangle, inside", DRAW_RECT, a, b, none, QPointF(300, 250), -1},
      // The arc from (300, 300) over (400, 200): a circle of radius 100
      // around (300, 200) of which the right half is drawn.
      {"arc, on the undrawn half", DRAW_ARC, QPointF(300, 300), QPointF(400, 200), none, QPointF(205, 200), 0},
      {"arc, on the drawn half", DRAW_ARC, QPointF(300, 300), QPointF(400, 200), none, QPointF(395, 200), 0},
      {"arc, at its centre", DRAW_ARC, QPointF(300, 300), QPointF(400, 200), none, QPointF(300, 200), -1},
      {"arc of no height", DRAW_ARC, QPointF(300, 300), QPointF(400, 300), none, QPointF(300, 300), -1},
      {"arc of no width", DRAW_ARC, QPointF(300, 300), QPointF(300, 200), none, QPointF(300, 200), -1},
      {"arc at x 0", DRAW_ARC, QPointF(0, 300), QPointF(100, 200), none, QPointF(5, 200), -1},
      {"two-point line whose bars left the cache", DRAW_LINE, QPointF(0, 0), QPointF(0, 0), none,
       QPointF(300, 250), -1},
      {"no tool", DRAW_NONE, a, b, none, mid, -1},
      {"ellipse", DRAW_ELLIPSE, a, b, none, mid, -1},
      {"point fan", DRAW_POINT_FAN, a, b, none, mid, -1},
      {"kind 0", 0, a, b, none, mid, -1},
      {"kind 32", 32, a, b, none, mid, -1},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.what);
    DRAWLINE line = newDrawLine();
    line.nWay = c.kind;
    // Two different bars, because a segment with both anchors on one bar is hit along the whole
    // vertical.
    line.TimeS = timeOf(10);
    line.TimeE = timeOf(20);
    points[0] = c.p0;
    points[1] = c.p1;
    points[2] = c.p2;
    kline->selfLineIndex = -1;
    // No part has the number 77, so finding it unchanged after a miss proves that nothing was
    // written.
    kline->selectedHit = 77;
    kline->lineGrabbed = false;
    const bool hit = kline->IsSelectOne(0, c.press, 3, line);
    // Fatal, since the checks below depend on whether the press was a hit.
    ASSERT_EQ(hit, c.part >= 0);
    // The handle points are filled in even when the press misses or the kind is unknown, so they
    // alone do not show that a line is selected.
    EXPECT_EQ(kline->handlePoints[0], c.p0);
    if (!hit) {  // a miss leaves the selection alone
      EXPECT_EQ(kline->selfLineIndex, -1);
      EXPECT_EQ(kline->selectedHit, 77);
      continue;
    }
    EXPECT_EQ(kline->selectedHit, c.part);
    EXPECT_EQ(kline->selfLineIndex, 3);
    EXPECT_TRUE(kline->lineGrabbed);
  }
}

TEST_F(KLineHits, BothAnchorsOnOneBarHitAlongTheWholeVertical) {
  DRAWLINE line = newDrawLine();
  line.nWay = DRAW_SEGMENT;
  // Equal times put both anchors on one bar. The press at y 450 is 250 px below the lower anchor
  // and still hits at 3 px to the side, but not at 6 px.
  line.TimeS = line.TimeE = timeOf(10);
  points[0] = QPointF(300, 100);
  points[1] = QPointF(300, 200);
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(303, 450), 0, line));
  // The part is the end handle, although the press is far away from it.
  EXPECT_EQ(kline->selectedHit, 2);
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(306, 450), 0, line));
  // On different bars the segment ends at its anchors.
  line.TimeE = timeOf(11);
  // The points have not moved; the different end time alone makes the press miss.
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(303, 450), 0, line));
}

TEST_F(KLineHits, LevelsAreHitAcrossTheChartAndHandlesOnlyInTheMiddle) {
  // The handles of a level sit at the middle of the clip rectangle, x 500. A press 9 or 10 px to
  // the side selects a handle; at 11 px it selects the level itself.
  const double centre = 60 + 880 / 2.0;
  const QRectF plot = kline->regions[0].plotRect;
  ASSERT_GT(plot.height(), 120);
  // The two levels are 105 px apart, which leaves gaps wide enough for a miss. A press at 0.44 is
  // 0.058 x 105 = 6.1 px from the 0.382 level, and one at 0.81 is 6.8 px from the 0.875 band,
  // while 5 px still hits.
  const double top = plot.bottom() - 110, bottom = plot.bottom() - 5;
  const double y0 = yOf(valueAt(bottom)), y1 = yOf(valueAt(top));
  ASSERT_NEAR(y0, bottom, 1e-6);
  ASSERT_NEAR(y1, top, 1e-6);
  struct Level {
    int kind;
    QPointF press;
    int part;
  } levels[] = {
      {DRAW_GOLDEN, QPointF(70, y0 - 5), 0},
      {DRAW_GOLDEN, QPointF(centre + 9, y0 + 4), 1},
      {DRAW_GOLDEN, QPointF(centre - 10, y1), 2},
      {DRAW_GOLDEN, QPointF(centre + 11, y1), 0},
      {DRAW_GOLDEN, QPointF(900, y0 + 0.382 * (y1 - y0) + 5), 0},
      {DRAW_GOLDEN, QPointF(centre, y0 + 2.618 * (y1 - y0) - 4), 0},
      {DRAW_GOLDEN, QPointF(900, y0 + 0.44 * (y1 - y0)), -1},
      {DRAW_PERCENT, QPointF(900, y0 + 0.333 * (y1 - y0)), 0},
      {DRAW_PERCENT, QPointF(900, y0 + 0.618 * (y1 - y0)), -1},
      {DRAW_BANDS, QPointF(900, y0 + 0.875 * (y1 - y0) - 5), 0},
      {DRAW_BANDS, QPointF(900, y0 + 0.81 * (y1 - y0)), -1},
  };
  for (const Level& l : levels) {
    SCOPED_TRACE(::testing::Message() << l.kind << " at " << l.press.x() << ", " << l.press.y());
    DRAWLINE line = newDrawLine();
    line.nWay = l.kind;
    // These kinds take their heights from the two prices, so the prices are derived from the
    // wanted pixels and `points` is not set.
    line.fPriceS = valueAt(bottom);
    line.fPriceE = valueAt(top);
    kline->selectedHit = 77;
    ASSERT_EQ(kline->IsSelectOne(0, l.press, 1, line), l.part >= 0);
    EXPECT_EQ(kline->selectedHit, l.part >= 0 ? l.part : 77);
  }
}

TEST_F(KLineHits, BarLinesMarksAndNotesNeedTheirBars) {
  // Bars 10 and 14 give a step of 4, so the line repeats at bar 18 but not at 16. The handles are
  // at half the region's height, part 1 on the start bar and part 2 on the end bar.
  DRAWLINE cycle = newDrawLine();
  cycle.nWay = DRAW_CYCLE;
  cycle.TimeS = timeOf(10);
  cycle.TimeE = timeOf(14);
  const double middle = kline->regions[0].rect.center().y();
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(barX(18) + 3, 300), 0, cycle));  // tolerance 2
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(barX(18) + 2, 300), 0, cycle));
  EXPECT_EQ(kline->selectedHit, 0);
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(barX(10) - 1, middle + 15), 0, cycle));
  EXPECT_EQ(kline->selectedHit, 1);
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(barX(14), middle - 10), 0, cycle));
  EXPECT_EQ(kline->selectedHit, 2);
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(barX(16), 300), 0, cycle));
  // Equal times leave a step of 0, which has nothing to repeat; even a press on the start bar has
  // to miss.
  cycle.TimeE = cycle.TimeS;  // no length
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(barX(10), 300), 0, cycle));
  // The date is earlier than every loaded bar, so the search finds no bar for it.
  cycle.TimeE = 19990101;  // a bar that is not loaded
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(barX(10), 300), 0, cycle));

  DRAWLINE fib = newDrawLine();
  fib.nWay = DRAW_FIBONACCI;
  fib.TimeE = timeOf(10);
  // Starts one bar before the base, where the offset is -1 and nothing should be hit. The base bar
  // itself counts as drawn, and from there on IsFBLQ decides, so this checks that the hit test
  // agrees with that function rather than with a fixed list.
  for (int bar = 9; bar < 60; ++bar) {
    const int offset = bar - 10;
    const bool drawn = offset == 0 || IsFBLQ(offset);
    EXPECT_EQ(kline->IsSelectOne(0, QPointF(barX(bar) + 4, 77), 0, fib), drawn) << bar;
  }

  const double y = yOf(valueAt(250));
  for (int kind : {DRAW_TEXT, DRAW_UP_MARK, DRAW_DOWN_MARK}) {
    SCOPED_TRACE(kind);
    DRAWLINE mark = newDrawLine();
    mark.nWay = kind;
    mark.TimeS = timeOf(20);
    mark.fPriceS = valueAt(250);
    // A note whose text has not been measured has no width, so it is hit on its bar's x only, up
    // to 15 px above or below. The marks take 10 px each way. The two misses below lie just 1 px
    // outside these limits.
    const double across = kind == DRAW_TEXT ? 0 : 10, up = kind == DRAW_TEXT ? 15 : 10;
    EXPECT_TRUE(kline->IsSelectOne(0, QPointF(barX(20) + across, y - up), 0, mark));
    EXPECT_FALSE(kline->IsSelectOne(0, QPointF(barX(20) + across + 1, y), 0, mark));
    EXPECT_FALSE(kline->IsSelectOne(0, QPointF(barX(20), y + up + 1), 0, mark));
    mark.TimeS = 19990101;
    EXPECT_FALSE(kline->IsSelectOne(0, QPointF(barX(20), y), 0, mark));
  }
  // A measured note is hit across its text.
  DRAWLINE note = newDrawLine();
  note.nWay = DRAW_TEXT;
  note.TimeS = timeOf(20);
  note.fPriceS = valueAt(250);
  note.textWidth = 40;
  // The right edge belongs to the note: 40 px hits and 41 px misses.
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(barX(20) + 40, y), 0, note));
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(barX(20) + 41, y), 0, note));
}

TEST_F(KLineHits, RegressionBandsAreHitOnTheirThreeLines) {
  const QPointF a(200, 300), b(400, 200);
  points[0] = a;
  points[1] = b;
  DRAWLINE band = newDrawLine();
  band.nWay = DRAW_REGRESS_BAND;
  // Upper line 50 px above, lower 50 px below the regression line.
  band.fPriceR[9] = valueAt(250);
  band.fPriceR[8] = valueAt(150);
  band.fPriceR[7] = valueAt(350);
  band.fPriceR[6] = valueAt(250);
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(300, 250), 0, band));
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(300, 202), 0, band));
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(300, 297), 0, band));
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(300, 225), 0, band));
  // The point lies exactly on the extended regression line, 300 - 250 / 2 = 175, so only the end
  // of the band makes it miss.
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(450, 175), 0, band));  // beyond the end bar
  band.nWay = DRAW_REGRESS_EXT;  // runs on to the last shown bar
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(450, 175), 0, band));
  band.nWay = DRAW_REGRESS_LINE;  // the line alone
  EXPECT_FALSE(kline->IsSelectOne(0, QPointF(300, 202), 0, band));
  // The press is 3 px before the end anchor, so it selects the end handle and not the line.
  EXPECT_TRUE(kline->IsSelectOne(0, QPointF(397, 201), 0, band));
  EXPECT_EQ(kline->selectedHit, 2);
}

TEST_F(KLineHits, AHitWritesTheSelectionTheDragStartsFrom) {
  points[0] = QPointF(200, 300);
  points[1] = QPointF(400, 200);
  points[2] = QPointF(1, 2);
  DRAWLINE line = newDrawLine();
  line.nWay = DRAW_SEGMENT;
  // The fields start with values that the hit has to change, so a field left unwritten shows up
  // below.
  kline->lineModified = true;
  kline->selectedObjectRegion = 0;
  kline->dragTime = kline->dragY = -1;
  ASSERT_TRUE(kline->IsSelectOne(1, QPointF(300, 250.7), 5, line));
  EXPECT_TRUE(kline->lineGrabbed);
  EXPECT_EQ(kline->selectedObjectRegion, 1);
  EXPECT_EQ(kline->selfLineIndex, 5);
  EXPECT_EQ(kline->selectedHit, 0);
  EXPECT_FALSE(kline->lineModified);
  // The press at 250.7 is cut to a whole pixel, not rounded to 251.
  EXPECT_EQ(kline->dragY, 250);
  const int bar = kline->firstItem + kline->GetItemNoFromX(300);
  ASSERT_GE(bar, 0);
  // A drag starts from the time of the bar under the press, not from the time of either anchor.
  EXPECT_EQ(kline->dragTime, int64_t(kline->bars[bar].time));
  EXPECT_EQ(kline->handlePoints[1], QPointF(400, 200));
  EXPECT_EQ(kline->handlePoints[2], QPointF(1, 2));
}

TEST_F(KLineHits, BarTimesMapExactlyOnMinuteChartsAndToTheEarlierBarOtherwise) {
  // Bars 0 to 4 are 1 to 5 January and bars 5 to 9 are 8 to 12 January. Sunday the 7th therefore
  // gives bar 4, the 31st the last bar, and a day before the first bar gives -1.
  putTradingDays(10, QDate(2024, 1, 1));  // Monday 1 January to Friday 12 January
  kline->period = PERIOD_DAY;
  EXPECT_EQ(kline->GetItemNoFromTime(20240103), 2);
  EXPECT_EQ(kline->GetItemNoFromTime(20240107), 4);  // a Sunday: the Friday before
  EXPECT_EQ(kline->GetItemNoFromTime(20240131), 9);
  EXPECT_EQ(kline->GetItemNoFromTime(20231229), -1);
  // Bar 3 is at minute 570 + 3 x 5 = 585. One minute later there is no bar, and on a 5-minute
  // chart that gives -1 instead of the bar before.
  putMinutes(10, QDate(2024, 1, 2), 570, 5);
  kline->period = PERIOD_MIN5;
  EXPECT_EQ(kline->GetItemNoFromTime(long(kline->bars[3].time)), 3);
  EXPECT_EQ(kline->GetItemNoFromTime(long(kline->bars[3].time) + 1), -1);
  // A line record keeps the time signed: this year's minute times are past
  // 2^31 and still find their bar (every hit test reads them through here).
  ASSERT_GT(kline->bars[3].time, 0x7fffffffu);
  EXPECT_EQ(kline->GetItemNoFromTime(timeOf(3)), 3);
  // The bars stay as they are and only the period changes, so the same query now falls back to bar
  // 3.
  kline->period = PERIOD_MIN120;  // not a minute period searched exactly
  EXPECT_EQ(kline->GetItemNoFromTime(long(kline->bars[3].time) + 1), 3);
  // With a custom period switched on and its period at 0, the search is exact again, although
  // `period` still holds PERIOD_MIN120.
  kline->customPeriodOn = true;
  kline->customPeriod.period = 0;
  EXPECT_EQ(kline->GetItemNoFromTime(long(kline->bars[3].time) + 1), -1);
  // The old times are still in the bar array; the count alone has to keep the search from finding
  // them.
  kline->itemCount = 0;
  EXPECT_EQ(kline->GetItemNoFromTime(long(kline->bars[3].time)), -1);
}

}  // namespace

namespace {

// The plain scan the search must agree with: exact periods take the first
// bar of the time, the others the last bar at or before it.
int scanItemNo(const std::vector<uint32_t>& times, long t, bool exact) {
  // Brings a negative time back to its unsigned value: -2147483648 becomes 2147483648, which can
  // then be compared with the bar times.
  t = long(quint32(t));
  const int n = int(times.size());
  for (int i = 0; i < n; ++i) {
    const long time = long(times[i]);
    if (exact) {
      if (time == t)
        return i;
    } else if (time <= t && (i == n - 1 || long(times[i + 1]) > t)) {
      // The next time has to be greater than t, so a run of equal times gives its last bar. For
      // 10, 20, 20, 20, 30 and t = 20, bars 1 and 2 are passed over and bar 3 is returned.
      return i;
    }
  }
  // Reached when there is no bar, when t is before the first bar, or when an exact search finds no
  // equal time.
  return -1;
}

TEST_F(KLineHits, BarTimeSearchAgreesWithAPlainScan) {
  const uint32_t high = 0x80000000u;  // minute times past 2^31
  const struct {
    const char* what;
    std::vector<uint32_t> times;
  } cases[] = {
      {"no bars", {}},
      {"one bar", {20}},
      {"spaced", {10, 20, 30, 40, 50}},
      {"equal times", {10, 20, 20, 20, 30, 40, 40}},
      {"all equal", {30, 30, 30}},
      {"past 2^31", {high - 10, high, high + 10, high + 10, high + 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The chart is filled with at least one bar even for the empty case; the real count, which may
    // be 0, is set afterwards.
    putBars(std::max<int>(1, int(c.times.size())));
    kline->itemCount = int(c.times.size());
    for (size_t i = 0; i < c.times.size(); ++i)
      kline->bars[i].time = c.times[i];
    // Before the first, on each bar, between bars, after the last.
    std::vector<long> queries{0, 5, 0xffffffffL};
    // The bars are mostly 10 apart, so +5 lands between two of them and +15 goes past the next
    // one.
    for (uint32_t time : c.times)
      for (long d : {-1L, 0L, 1L, 5L, 15L})
        queries.push_back(long(time) + d);
    for (uint32_t time : c.times)
      queries.push_back(long(int32_t(time)));  // a line record's signed copy
    // One period that is searched exactly and two that take the bar at or before the time, so each
    // list is checked under both rules.
    for (const Period period : {PERIOD_MIN5, PERIOD_DAY, PERIOD_MIN120}) {
      kline->period = period;
      const bool exact = period == PERIOD_MIN5;
      for (long t : queries) {
        SCOPED_TRACE(::testing::Message() << "period " << period << " time " << t);
        EXPECT_EQ(kline->GetItemNoFromTime(t), scanItemNo(c.times, t, exact));
      }
    }
  }
  // The equal-time cases pick their own bars, not just any of the run.
  putBars(7);
  // Fixed answers, independent of the scan above. Time 20 is on bars 1 to 3: the exact search
  // gives the first of them, the day search the last, and 25 also falls back to bar 3.
  const uint32_t runs[] = {10, 20, 20, 20, 30, 40, 40};
  for (int i = 0; i < 7; ++i)
    kline->bars[i].time = runs[i];
  kline->period = PERIOD_MIN5;
  EXPECT_EQ(kline->GetItemNoFromTime(20), 1);
  EXPECT_EQ(kline->GetItemNoFromTime(40), 5);
  kline->period = PERIOD_DAY;
  EXPECT_EQ(kline->GetItemNoFromTime(20), 3);
  EXPECT_EQ(kline->GetItemNoFromTime(25), 3);
  EXPECT_EQ(kline->GetItemNoFromTime(99), 6);
  EXPECT_EQ(kline->GetItemNoFromTime(9), -1);
}

}  // namespace
