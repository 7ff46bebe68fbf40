// Anchors of the self-drawn lines: which fields a press sets by kind, the
// snapping of trade lines, the time order kept outside drawing mode, and
// the points of anchors whose bars are or are not loaded.
#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <cstring>
#include <limits>

#include "quote/chart/chart_letters.h"
#include "quote/facade/chart_records.h"
#include "quote/kline/tests/kline_fixture.h"

using namespace Orvex;

namespace {

// Markers for fields a press should leave alone: a field still holding one was not written.
constexpr qint32 kUnset = -7;
constexpr double kUnsetValue = -7.5;

// Gives each test a line chart with region 0 as the drawing region and drawing mode off. The lines
// live in the context's config, not in the chart, so they are emptied both before and after a
// test.
class KLineAnchors : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(makeLineChart());
    // The tests index bars up to 59, so fewer positions would read past the end.
    ASSERT_GE(kline->itemX.size(), 60);
    kline->drawRegion = 0;
    kline->drawingMode = false;
    lines().clear();
  }
  void TearDown() override { lines().clear(); }

  QVector<DRAWLINE>& lines() { return context->config().getAllDrawLineData(); }
  // A line of `kind` whose every anchor field holds a marker.
  static DRAWLINE marked(int kind) {
    DRAWLINE line = newDrawLine();
    line.nWay = kind;
    line.TimeS = line.TimeE = kUnset;
    line.fPriceS = line.fPriceE = kUnsetValue;
    for (int i = 0; i < 10; ++i) {
      line.TimeR[i] = kUnset;
      line.fPriceR[i] = kUnsetValue;
    }
    return line;
  }
  // The returned index is what the chart's index-based calls take; it holds until the list is
  // cleared.
  int add(const DRAWLINE& line) {
    lines().append(line);
    return lines().size() - 1;
  }
  // The real conversion: the fixture's chart stands it in for other tests.
  QPointF point(int index, int which) { return kline->CPTChart::UTransToPoint(index, which); }
  // The host point over bar `bar` at value v (the panel sits at its origin).
  QPointF at(int bar, double v) { return QPointF(kline->itemX[bar], kline->GetYPosOfRegion(0, v, 0)) + kline->topLeft(); }
  // Anchor times are stored signed, so a packed minute time from 2020 on turns negative here just
  // as it does in a stored line.
  qint32 timeOf(int bar) { return qint32(kline->bars[bar].time); }
  // The y inside the panel, without its origin; tests that move the panel add the origin
  // themselves.
  double Y(double v) { return kline->GetYPosOfRegion(0, v, 0); }
};

TEST_F(KLineAnchors, NearestPriceOfABarPrefersTheEarlierOnATie) {
  AnalyData bar;
  bar.open = 10;
  bar.high = 11;
  bar.low = 9;
  bar.close = 10;
  EXPECT_EQ(kline->GetLastestValue(&bar, 10), 10);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  bar.open = 10;
  bar.high = 12;
  bar.low = 8;
  bar.close = 10.5;
  // Ties fall to the first of open, high, low, close. 11.25 is 0.75 from both 12 and 10.5 and
  // gives the high; 9 is 1 from both 10 and 8 and gives the open. No comparison with NaN is true,
  // so the open stays.
  const struct {
    double v, expected;
  } cases[] = {{11, 10.5}, {11.25, 12}, {11.5, 12}, {20, 12}, {8.9, 8}, {9, 10}, {10.4, 10.5}, {10.25, 10}, {-5, 8}, {nan, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(kline->GetLastestValue(&bar, c.v), c.expected);
    // The first of the strictly nearest prices, by a plain loop.
    const double prices[] = {bar.open, bar.high, bar.low, bar.close};
    double best = prices[0];
    for (double p : prices)
      if (std::fabs(p - c.v) < std::fabs(best - c.v))
        best = p;
    EXPECT_EQ(kline->GetLastestValue(&bar, c.v), best);
  }
}

// One press and the fields it may change. A false flag means the marker must survive. arcCopy
// stands for a value written to fPriceR[0] while TimeR[0] stays untouched.
struct SetCase {
  const char* what;
  int kind;
  int which;
  bool start, startValue, end, endValue, third, arcCopy;
};

TEST_F(KLineAnchors, APressSetsTheFieldsItsKindKeeps) {
  const int bar = 20;
  const double v = 40;
  // Regression kinds take only a time, a text note has only a start, and the kinds without anchors
  // take nothing. Anchor 2 means a third point for parallels and channels, but the end for a
  // segment.
  const SetCase cases[] = {
      {"segment start", DRAW_SEGMENT, 0, true, true, false, false, false, false},
      {"segment end", DRAW_SEGMENT, 1, false, false, true, true, false, false},
      {"parallel end", DRAW_PARALLEL, 1, false, false, true, true, false, false},
      {"parallel third", DRAW_PARALLEL, 2, false, false, false, false, true, false},
      {"channel third", DRAW_CHANNEL, 2, false, false, false, false, true, false},
      {"segment with anchor 2: the end", DRAW_SEGMENT, 2, false, false, true, true, false, false},
      {"golden section end", DRAW_GOLDEN, 1, false, false, true, true, false, false},
      {"regression band start", DRAW_REGRESS_BAND, 0, true, false, false, false, false, false},
      {"regression line end", DRAW_REGRESS_LINE, 1, false, false, true, false, false, false},
      {"arc start", DRAW_ARC, 0, true, true, false, false, false, true},
      {"arc end", DRAW_ARC, 1, false, false, true, true, false, true},
      {"text note start", DRAW_TEXT, 0, true, true, false, false, false, false},
      {"text note end", DRAW_TEXT, 1, false, false, false, false, false, false},
      {"up mark end", DRAW_UP_MARK, 1, false, false, true, true, false, false},
      {"measure end", DRAW_MEASURE, 1, false, false, true, true, false, false},
      {"no tool", DRAW_NONE, 0, false, false, false, false, false, false},
      {"delete command", DRAW_DELETE, 0, false, false, false, false, false, false},
      {"cancel command", DRAW_CANCEL, 1, false, false, false, false, false, false},
      {"bar highlight", DRAW_BAR_MARK, 0, false, false, false, false, false, false},
      {"point fan", DRAW_POINT_FAN, 0, false, false, false, false, false, false},
      {"kind 0", 0, 0, false, false, false, false, false, false},
      {"kind 32", 32, 0, false, false, false, false, false, false},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    DRAWLINE line = marked(c.kind);
    kline->TransSelfLine(at(bar, v), line, c.which);
    EXPECT_EQ(line.TimeS, c.start ? timeOf(bar) : kUnset);
    // Values pass through a pixel position and back, so they are compared with a tolerance, while
    // times must match exactly.
    EXPECT_NEAR(line.fPriceS, c.startValue ? v : kUnsetValue, 1e-9);
    EXPECT_EQ(line.TimeE, c.end ? timeOf(bar) : kUnset);
    EXPECT_NEAR(line.fPriceE, c.endValue ? v : kUnsetValue, 1e-9);
    EXPECT_EQ(line.TimeR[0], c.third ? timeOf(bar) : kUnset);
    // Either flag expects the value here; only a real third anchor also sets the time checked
    // above.
    EXPECT_NEAR(line.fPriceR[0], c.third || c.arcCopy ? v : kUnsetValue, 1e-9);
    // The next slot of the array must not be touched by any press.
    EXPECT_EQ(line.TimeR[1], kUnset);
  }
}

TEST_F(KLineAnchors, TradeLinesSnapToTheNearestPriceOfTheirBar) {
  const int bar = 20;
  const AnalyData& b = kline->bars[bar];
  // Keeps the low apart from the open and the high apart from the close, so a snap to the wrong
  // price shows up.
  ASSERT_LT(b.low, b.open);
  ASSERT_LT(b.close, b.high);
  for (const int kind : {DRAW_BREAK_UP, DRAW_BREAK_DOWN}) {
    SCOPED_TRACE(kind);
    DRAWLINE line = marked(kind);
    // A press 3 above the high has the high as its nearest price. The bar's own price is stored,
    // not a converted pixel, so the comparison is exact.
    kline->TransSelfLine(at(bar, b.high + 3), line, 0);
    EXPECT_EQ(line.TimeS, timeOf(bar));
    EXPECT_EQ(line.fPriceS, b.high);
    kline->TransSelfLine(at(bar, b.low - 3), line, 1);
    EXPECT_EQ(line.TimeE, timeOf(bar));
    EXPECT_EQ(line.fPriceE, b.low);
  }
  // Other kinds keep the value under the pointer.
  DRAWLINE line = marked(DRAW_TAKE_PROFIT);
  kline->TransSelfLine(at(bar, b.high + 3), line, 0);
  EXPECT_NEAR(line.fPriceS, b.high + 3, 1e-9);
}

TEST_F(KLineAnchors, PressesBesideTheBarsStayInsideTheBarArray) {
  DRAWLINE line = marked(DRAW_SEGMENT);
  // Far right of the panel the press falls on the last bar, 59, and far left on bar 0.
  kline->TransSelfLine(QPointF(5000, 200), line, 1);
  EXPECT_EQ(line.TimeE, timeOf(59));
  kline->TransSelfLine(QPointF(-5000, 200), line, 0);
  EXPECT_EQ(line.TimeS, timeOf(0));
  // Scrolled: the bar left of the shown ones is still in the array.
  kline->firstItem = 30;
  kline->TransSelfLine(QPointF(-5000, 200), line, 0);
  // With 30 as the first shown bar, any bar from 0 to 30 is accepted; what matters is that the
  // index does not go below the array.
  EXPECT_GE(line.TimeS, timeOf(0));
  EXPECT_LE(line.TimeS, timeOf(30));
  kline->firstItem = 0;
  // No bars: nothing is placed.
  DRAWLINE empty = marked(DRAW_SEGMENT);
  // Only the count is set to zero; the bar array stays, and the count is put back at the end.
  kline->itemCount = 0;
  kline->TransSelfLine(QPointF(300, 200), empty, 0);
  EXPECT_EQ(empty.TimeS, kUnset);
  EXPECT_EQ(empty.fPriceS, kUnsetValue);
  kline->itemCount = 60;
}

// An index outside the list must change no line when placing, and give the plain point (0, 0) when
// reading, also when the list is empty.
TEST_F(KLineAnchors, TheListIndexPlacesTheStoredLine) {
  const int i = add(marked(DRAW_SEGMENT));
  kline->TransSelfLine(at(12, 30), i, 0);
  EXPECT_EQ(lines()[i].TimeS, timeOf(12));
  EXPECT_NEAR(lines()[i].fPriceS, 30, 1e-9);
  kline->TransSelfLine(at(13, 30), i + 1, 0);  // no such line
  kline->TransSelfLine(at(13, 30), -1, 0);
  EXPECT_EQ(lines()[i].TimeS, timeOf(12));
  EXPECT_EQ(point(i + 1, 0), QPointF(0, 0));
  EXPECT_EQ(point(-1, 0), QPointF(0, 0));
  lines().clear();
  EXPECT_EQ(point(0, 0), QPointF(0, 0));
}

// Reading a point is what reorders the line: with drawing mode off, the conversion swaps the
// anchors in the stored record for the kinds marked ordered. The start is placed at bar 40 and the
// end at bar 10 so that a swap is due.
TEST_F(KLineAnchors, ASegmentDrawnLeftwardsIsStoredInTimeOrderOnceDrawn) {
  const struct {
    int kind;
    bool ordered;
  } cases[] = {{DRAW_SEGMENT, true},     {DRAW_CHANNEL, true}, {DRAW_REGRESS_BAND, true}, {DRAW_ELLIPSE, true},
               {DRAW_BREAK_DOWN, true},  {DRAW_MEASURE, true}, {DRAW_GOLDEN, false},      {DRAW_CYCLE, false},
               {DRAW_RECT, false},       {DRAW_ARC, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    lines().clear();
    const int i = add(marked(c.kind));
    kline->drawingMode = true;
    kline->TransSelfLine(at(40, 70), i, 0);
    kline->TransSelfLine(at(10, 20), i, 1);
    // Has to be a copy, since the later reading may rewrite the stored line.
    const DRAWLINE placed = lines()[i];
    ASSERT_EQ(placed.TimeS, timeOf(40));
    ASSERT_EQ(placed.TimeE, timeOf(10));
    // While drawing the anchors stay as placed.
    if (c.kind != DRAW_GOLDEN) {
      EXPECT_EQ(point(i, 0).x(), kline->itemX[40]);
    }
    EXPECT_EQ(lines()[i].TimeS, timeOf(40));
    kline->drawingMode = false;
    // This call does the swap, so it must come before the checks on the stored line.
    const QPointF start = point(i, 0);
    const DRAWLINE& stored = lines()[i];
    if (c.ordered) {
      // Time and price move together; swapping only the times would tilt the line the other way.
      EXPECT_EQ(stored.TimeS, placed.TimeE);
      EXPECT_EQ(stored.TimeE, placed.TimeS);
      EXPECT_EQ(stored.fPriceS, placed.fPriceE);
      EXPECT_EQ(stored.fPriceE, placed.fPriceS);
      EXPECT_EQ(start.x(), kline->itemX[10]);
    } else {
      // Compares the whole record, so a change to any field of an unordered kind fails.
      EXPECT_EQ(std::memcmp(&stored, &placed, sizeof placed), 0);
    }
    // The third anchor takes no part in the swap.
    EXPECT_EQ(lines()[i].fPriceR[0], placed.fPriceR[0]);
  }
}

// The panel moved off the host's corner: points carry its origin.
TEST_F(KLineAnchors, AnchorsMapToTheirBarsPlusThePanelOrigin) {
  const QPointF origin(30, 40);
  kline->moveTopLeft(origin);
  const double v = 55;
  // The bar and value tables are relative to the panel, so the expected host point is their sum
  // with the origin.
  const QPointF onBar(kline->itemX[20] + origin.x(), Y(v) + origin.y());
  for (const int kind : {DRAW_SEGMENT, DRAW_PARALLEL, DRAW_REGRESS_LINE, DRAW_CYCLE, DRAW_GANN, DRAW_RECT, DRAW_ARC,
                         DRAW_TEXT, DRAW_UP_MARK, DRAW_ELLIPSE, DRAW_TRADE_REF, DRAW_MEASURE}) {
    SCOPED_TRACE(kind);
    DRAWLINE line = marked(kind);
    line.TimeS = timeOf(20);
    line.fPriceS = v;
    line.TimeE = timeOf(30);
    line.fPriceE = v + 10;
    line.TimeR[0] = timeOf(25);
    line.fPriceR[0] = v - 10;
    lines().clear();
    const int i = add(line);
    EXPECT_EQ(point(i, 0), onBar);
    const QPointF end = point(i, 1);
    EXPECT_EQ(end, QPointF(kline->itemX[30], Y(v + 10)) + origin);
    const QPointF third = point(i, 2);
    // Of the kinds listed only the parallel reads its third anchor; the others answer anchor 2
    // with the end point.
    if (kind == DRAW_PARALLEL)
      EXPECT_EQ(third, QPointF(kline->itemX[25], Y(v - 10)) + origin);
    else
      EXPECT_EQ(third, end);
  }
  // A round trip through a press gives the same point.
  lines().clear();
  const int i = add(marked(DRAW_SEGMENT));
  kline->TransSelfLine(onBar, i, 0);
  // The end lies to the right of the start, so the readings below find the anchors in order and
  // swap nothing.
  kline->TransSelfLine(onBar + QPointF(100, 0), i, 1);
  EXPECT_EQ(lines()[i].TimeS, timeOf(20));
  EXPECT_EQ(point(i, 0).x(), onBar.x());
  EXPECT_NEAR(point(i, 0).y(), onBar.y(), 1e-9);
  // Levels start at the drawing's left edge; Fibonacci lines use the end.
  DRAWLINE levels = marked(DRAW_GOLDEN);
  // Left as a marker on purpose: the level's x must come out right without a usable start time.
  levels.TimeS = kUnset;
  levels.fPriceS = v;
  const int g = add(levels);
  EXPECT_EQ(point(g, 0), QPointF(kline->xPositions[0], Y(v)) + origin);
  DRAWLINE fib = marked(DRAW_FIBONACCI);
  fib.TimeS = timeOf(5);
  fib.TimeE = timeOf(20);
  fib.fPriceE = v;
  const int f = add(fib);
  // Bar 20 and value v are in the end fields only, so both readings must have used the end.
  EXPECT_EQ(point(f, 0), onBar);
  EXPECT_EQ(point(f, 1), onBar);
  for (const int kind : {DRAW_NONE, DRAW_BAR_MARK, DRAW_POINT_FAN}) {
    DRAWLINE none = marked(kind);
    none.TimeS = timeOf(20);
    // These kinds have no anchor, yet the origin is still added; the unknown kind 40 below gives
    // (0, 0) without it.
    EXPECT_EQ(point(add(none), 0), origin) << kind;
  }
  DRAWLINE unknown = marked(40);
  EXPECT_EQ(point(add(unknown), 0), QPointF(0, 0));
}

// A line drawn on a 5-minute chart whose start bar left the cache.
TEST_F(KLineAnchors, AMinuteLineWhoseBarLeftTheCache) {
  // Ten bars from minute 570, which is 9:30, at steps of 5 minutes.
  putMinutes(10, QDate(2024, 1, 2), 570, 5);
  kline->period = PERIOD_MIN5;
  kline->lastItem = 9;
  kline->InitRegion();
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  ASSERT_EQ(kline->firstItem, 0);
  ChartRegion& r = kline->regions[0];
  // Fixes the scale to 0 to 100 by hand, so one unit is a hundredth of the plot height and the
  // expected y does not depend on the bars' prices.
  r.minValue = 0;
  r.maxValue = 100;
  r.scale = r.plotRect.height() / 100;
  const QPointF origin(30, 40);
  kline->moveTopLeft(origin);
  const qint32 gone = timeOf(0) - 5;  // 9:25, before the first loaded bar
  const double v = 50;
  // A lost start bar has three outcomes by kind: plain (0, 0) without the origin, x = -1 with y =
  // 0 plus the origin, or x = -1 with the y of the stored value plus the origin.
  const struct {
    int kind;
    QPointF expected;
  } cases[] = {
      {DRAW_SEGMENT, QPointF(0, 0)},
      {DRAW_LINE, QPointF(0, 0)},
      {DRAW_PARALLEL, QPointF(0, 0)},
      {DRAW_CHANNEL, QPointF(0, 0)},
      {DRAW_ELLIPSE, QPointF(0, 0)},
      {DRAW_BREAK_UP, QPointF(0, 0)},
      {DRAW_REGRESS_BAND, QPointF(-1, 0) + origin},
      {DRAW_REGRESS_EXT, QPointF(-1, 0) + origin},
      {DRAW_REGRESS_LINE, QPointF(-1, 0) + origin},
      {DRAW_CYCLE, QPointF(-1, 0) + origin},
      {DRAW_SPEED, QPointF(-1, 0) + origin},
      {DRAW_GANN, QPointF(-1, 0) + origin},
      {DRAW_RECT, QPointF(-1, 0) + origin},
      {DRAW_ARC, QPointF(-1, 0) + origin},
      {DRAW_TEXT, QPointF(-1, Y(v)) + origin},
      {DRAW_UP_MARK, QPointF(-1, Y(v)) + origin},
      {DRAW_DOWN_MARK, QPointF(-1, Y(v)) + origin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    DRAWLINE line = marked(c.kind);
    // Earlier than the end, so the anchors are in order already and the lost bar stays the start.
    line.TimeS = gone;
    line.fPriceS = v;
    line.TimeE = timeOf(3);
    line.fPriceE = v;
    lines().clear();
    const int i = add(line);
    EXPECT_EQ(point(i, 0), c.expected);
    // The end bar is still loaded, so it must map normally whatever became of the start.
    EXPECT_EQ(point(i, 1), QPointF(kline->itemX[3], Y(v)) + origin);
  }
  // Fibonacci lines take the end anchor; its bar gone, both map to x = -1.
  DRAWLINE fib = marked(DRAW_FIBONACCI);
  fib.TimeS = timeOf(3);
  fib.TimeE = gone;
  lines().clear();
  const int f = add(fib);
  EXPECT_EQ(point(f, 0), QPointF(-1, 0) + origin);
  EXPECT_EQ(point(f, 1), QPointF(-1, 0) + origin);
  // The third anchor of a channel whose bar is gone.
  DRAWLINE channel = marked(DRAW_CHANNEL);
  channel.TimeS = timeOf(1);
  channel.TimeE = timeOf(3);
  // Only the third bar is missing; the start and end are loaded.
  channel.TimeR[0] = gone;
  const int ch = add(channel);
  EXPECT_EQ(point(ch, 2), QPointF(0, 0));
  // Minute times of later years pass 2^31: still kept in time order.
  DRAWLINE leftwards = marked(DRAW_SEGMENT);
  leftwards.TimeS = timeOf(5);
  leftwards.TimeE = timeOf(2);
  const int lw = add(leftwards);
  EXPECT_EQ(point(lw, 0).x(), kline->itemX[2] + origin.x());
  EXPECT_EQ(lines()[lw].TimeS, timeOf(2));
  // 15 << 27 plus the month-day and minute stays below 2^31, so this time is positive, while 2024
  // gives 20 << 27 and turns negative. A signed comparison would take 2019 for the later one and
  // swap the anchors.
  const qint32 before2020 = qint32(uint32_t(2019 - 2004) << 27 | uint32_t(1231) << 16 | 900u);
  ASSERT_GT(before2020, 0);
  ASSERT_LT(timeOf(0), 0);
  leftwards.TimeS = before2020;
  leftwards.TimeE = timeOf(0);
  const int old = add(leftwards);
  // Called only for the reordering it may do; the point itself is not checked.
  point(old, 0);
  EXPECT_EQ(lines()[old].TimeS, before2020);
  // No bar positions at all.
  kline->itemX.clear();
  EXPECT_EQ(point(ch, 0), QPointF(0, 0));
}

TEST_F(KLineAnchors, TimesBetweenBarsMapToTheEarlierBarOnlyOnDayCharts) {
  // Bars 0 to 4 are the first week and 5 to 9 the second, so the weekend between them has no bar.
  putTradingDays(10, QDate(2024, 1, 1));  // Monday 1 January to Friday 12 January
  kline->period = PERIOD_DAY;
  DRAWLINE weekly = marked(DRAW_SEGMENT);
  weekly.TimeS = 20240107;  // a Sunday: Friday the 5th is bar 4
  weekly.fPriceS = 30;
  weekly.TimeE = 20240112;
  weekly.fPriceE = 30;
  const int i = add(weekly);
  EXPECT_EQ(point(i, 0), QPointF(kline->itemX[4], Y(30)));
  putMinutes(10, QDate(2024, 1, 2), 570, 5);
  kline->period = PERIOD_MIN5;
  // One minute past bar 3 matches no bar. On a minute chart that gives (0, 0) and not bar 3, while
  // the end on bar 5 still maps.
  lines()[i].TimeS = timeOf(3) + 1;
  lines()[i].TimeE = timeOf(5);
  EXPECT_EQ(point(i, 0), QPointF(0, 0));
  EXPECT_EQ(point(i, 1), QPointF(kline->itemX[5], Y(30)));
}

}  // namespace
