// The intraday chart's self-drawn lines and colour sticks: anchors for the
// shown day or days, the hit test of every tool, the drawing by tool on the
// recording device, the regression fit against GSL's least squares, and
// the colour sticks with their selection squares.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gsl/gsl_fit.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "quote/chart/chart_letters.h"
#include "quote/chart/line_geometry.h"
#include "quote/intraday/tests/intraday_line_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using intradaytest::IntradayFixture;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

// Serves both as a stored price that cannot be placed on the chart and as a missing indicator
// value among the colour sticks.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Has to stay equal to the default colour of the fixture's record(), because the drawing test
// compares the recorded pen with it.
constexpr QRgb kRed = 0xFFE04040;

// Tests call the panel's line methods directly: anchor() for placement, hit() for selection and
// draw() or forcast() for drawing onto a recording device whose records the helpers then filter.
// The panel, the line list and the selection fields are shared by these calls, so a test that
// changes one of them keeps that state until it resets it or calls rig() again.
class IntradayLines : public intradaytest::IntradayLineChart {
 protected:
  // The fixture's SetUp() calls rig() virtually, so this override already runs for the first
  // set-up. A later call, such as rig(400), also empties the line list, so records have to be
  // added again and their indexes restart at 0.
  void rig(int perDay, int items = 600) override {
    IntradayLineChart::rig(perDay, items);
    panel->lineMarksDrawn = false;
  }
  // With 100 px per price unit, 10.1 gives y 110 and 10.3 gives y 90. The result counts from the
  // panel's own top; a test that moves the panel adds the origin itself.
  static double yOf(double price) { return 100 * (11 - price) + 20; }
  // The inverse of yOf(), for tests that choose a y first: priceAt(230) is 8.9.
  static double priceAt(double y) { return 11 - (y - 20) / 100; }

  // Hands back the index and not a reference, because a later append may reallocate the vector and
  // leave references to its records dangling.
  int add(const DRAWLINE& l) {
    lines().append(l);
    return lines().size() - 1;
  }
  // `which` is 0 for the first anchor, 1 for the second and 2 for the third, which in the
  // single-day cases repeats the first unless the tool has a third point of its own.
  QPointF anchor(int index, int which) { return panel->UTransToPoint(index, which); }
  // Which handle a press at p gives line `index`, -1 for a miss.
  int hit(int index, QPointF p) {
    // Clears what an earlier hit left behind, so that successive calls in one test do not depend
    // on each other.
    panel->lineGrabbed = false;
    panel->selfLineIndex = -1;
    // -7 is neither a handle number nor the -1 of a miss. A hit that forgot to store its handle
    // would therefore come back as -7 and fail the comparison.
    panel->selectedHit = -7;
    if (!panel->IsSelectOne(0, p, index, lines()[index]))
      return -1;
    // 0 means the line was hit away from its handles, 1 and 2 name the first and second handle.
    return panel->selectedHit;
  }

  // Empties the device first, so the records afterwards belong to this call alone. The record is
  // passed by reference from the list, which lets the drawing write back to it, as it does with
  // fitted prices and note widths. With fullDraw false the panel draws the outline form.
  void draw(int index, bool fullDraw = true) {
    device.clear();
    QPainter p(&device);
    panel->MoveDrawPanRatio(p, index, lines()[index], QPainter::RasterOp_SetDestination, fullDraw);
  }
  // The panel's line pass over the whole list, as the paint runs it.
  void linePass(QPainter& p) {
    // The rig's fixed 500 by 240 area does not fit a chart that has been laid out for real, so the
    // area is taken from region 0 here. The clip is the same rectangle moved by the panel's
    // origin, because the line drawing works in the host's coordinates.
    panel->drawRegion = 0;
    panel->drawRect = panel->regions[0].plotRect;
    panel->drawClipRect = panel->drawRect.translated(panel->topLeft());
    for (int i = 0; i < lines().size(); ++i)
      if (!lines()[i].bDelete)
        panel->MoveDrawPanRatio(p, i, lines()[i], QPainter::RasterOp_SetDestination, true);
  }
  // Flattens the line records in drawing order, so tests can address a line by its position. The
  // style filter separates solid rays from dotted levels and extensions.
  QVector<QLineF> linesDrawn(Qt::PenStyle style = Qt::SolidLine) const {
    QVector<QLineF> out;
    for (const auto& r : device.recordsOf(Kind::Line))
      if (r.pen.style() == style)
        out += r.lines;
    return out;
  }
  // Takes filled rectangles whose brush has the skin colour now stored under `key`. A frame drawn
  // without a brush is left out, so the outline of a selected note is not mistaken for a handle.
  QVector<QRectF> rectsIn(const char* key) const {
    QVector<QRectF> out;
    const QColor c = context->skin()->GetColor(QString::fromLatin1(key));
    for (const auto& r : device.recordsOf(Kind::Rect))
      if (r.brush.style() != Qt::NoBrush && r.brush.color() == c)
        out += r.rect;
    return out;
  }
  QStringList texts() const {
    QStringList out;
    for (const auto& r : device.recordsOf(Kind::Text))
      out << r.text;
    return out;
  }
  // Every recorded coordinate is finite.
  bool allFinite() const {
    // Walks the records of all kinds. One infinite or NaN end of a line is enough to fail, which
    // is how a division by a zero run or an overflowing price would show up.
    for (const auto& r : device.records()) {
      for (const QLineF& l : r.lines)
        if (!std::isfinite(l.x1()) || !std::isfinite(l.y1()) || !std::isfinite(l.x2()) || !std::isfinite(l.y2()))
          return false;
      if (!std::isfinite(r.rect.x()) || !std::isfinite(r.rect.width()))
        return false;
    }
    return true;
  }
  // Sets today's minute prices (one record per price).
  void todayPrices(const QVector<double>& prices) {
    // minuteRun() builds complete records first and the prices are then overwritten one by one.
    // loadedMinutes has to match the vector's size, since the panel's count of recorded minutes
    // would otherwise disagree with the data.
    panel->minutes = minuteRun(prices.size(), today, 10);
    for (int i = 0; i < prices.size(); ++i)
      panel->minutes[i].price = prices[i];
    panel->loadedMinutes = prices.size();
  }
  // Calls the regression directly, without the anchor and clip checks of the line drawing. The
  // interval a..b and the kind are arguments of their own, so one stored record can be drawn as a
  // plain line, a band or an extended band.
  void forcast(int index, int a, int b, int kind, bool selected = false) {
    device.clear();
    QPainter p(&device);
    panel->Forcast(p, a, b, index, kind, QPainter::RasterOp_SetDestination, selected);
  }

  // Wider and taller than the rig's 500 by 240 drawing area, so a shape that runs past the clip
  // still gets recorded.
  RecordingDevice device{QSize(800, 600)};
};

// --- anchors -------------------------------------------------------------

TEST_F(IntradayLines, AnchorsArePlacedOnTheLinesDayInSeveralDays) {
  // With 240 items a day the slots start at item 0 for the oldest day, 240 for the next and 480
  // for today. TimeS 10 on the second day therefore lands at x 240 + 10 = 250, and on today at
  // 490.
  threeDays();
  struct Case {
    const char* what;
    int64_t date;
    QPointF first, second;  // origin (0, 0) = hidden
  } cases[] = {
      {"the later earlier day", today - 1, {250, yOf(10.1)}, {270, yOf(10.3)}},
      {"the oldest earlier day", today - 2, {10, yOf(10.1)}, {30, yOf(10.3)}},
      {"today", today, {490, yOf(10.1)}, {510, yOf(10.3)}},
      {"a date that is no shown day goes on today's slot", today + 5, {490, yOf(10.1)}, {510, yOf(10.3)}},
      {"older than the oldest shown day: hidden", today - 3, {0, 0}, {0, 0}},
  };
  // The same two times and prices are used for each date, so only the slot offset can change x;
  // the y values stay at 110 and 90.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lines().clear();
    add(record(DRAW_SEGMENT, 10, 10.1, 30, 10.3, c.date));
    EXPECT_EQ(anchor(0, 0), c.first);
    EXPECT_EQ(anchor(0, 1), c.second);
    EXPECT_EQ(anchor(0, 2), c.first);
  }
}

TEST_F(IntradayLines, AnchorsByKindInOneDay) {
  // 110 and 90. The panel stands at (0, 0) here, so an empty QPointF in the table means a hidden
  // anchor.
  const double y1 = yOf(10.1), y2 = yOf(10.3);
  struct Case {
    const char* what;
    DRAWLINE line;
    QPointF a0, a1, a2;
  } cases[] = {
      {"segment: earlier first whatever the stored order", record(DRAW_SEGMENT, 30, 10.3, 10, 10.1), {10, y1}, {30, y2},
       {10, y1}},
      {"both ends of the session", record(DRAW_LINE, 0, 10.1, 239, 10.3), {0, y1}, {239, y2}, {0, y1}},
      {"lunch break: the first afternoon item follows the last morning one", record(DRAW_SEGMENT, 119, 10.1, 120, 10.3),
       {119, y1}, {120, y2}, {119, y1}},
      {"equal times: TimeS is the later anchor", record(DRAW_SEGMENT, 50, 10.1, 50, 10.3), {50, y2}, {50, y1}, {50, y2}},
      {"yesterday's segment is hidden", record(DRAW_SEGMENT, 10, 10.1, 30, 10.3, 20000101), {}, {}, {}},
      {"yesterday's golden section stays, at the first item x", record(DRAW_GOLDEN, 10, 10.1, 30, 10.3, 20000101),
       {0, y1}, {0, y2}, {0, y1}},
      {"yesterday's Fibonacci lines stay", record(DRAW_FIBONACCI, 10, 10.1, 30, 10.3, 20000101), {30, y2}, {30, y2},
       {30, y2}},
      {"a regression line from item 0 is hidden", record(DRAW_REGRESS_LINE, 0, 10.1, 30, 10.3), {}, {}, {}},
      {"a regression line over two days is hidden", record(DRAW_REGRESS_BAND, 230, 10.1, 250, 10.3), {}, {}, {}},
      {"a regression line within the day", record(DRAW_REGRESS_BAND, 1, 10.1, 30, 10.3), {1, y1}, {30, y2}, {1, y1}},
      {"speed lines keep the stored order", record(DRAW_SPEED, 30, 10.3, 10, 10.1), {30, y2}, {10, y1}, {30, y2}},
      {"a kind outside 1 to 19 has no anchors", record(DRAW_NONE, 10, 10.1, 30, 10.3), {}, {}, {}},
      {"a point fan neither", record(DRAW_POINT_FAN, 10, 10.1, 30, 10.3), {}, {}, {}},
  };
  // Each case starts from an empty list, which makes its record index 0. The three anchors are
  // compared separately because kinds differ in which end they report first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lines().clear();
    add(c.line);
    EXPECT_EQ(anchor(0, 0), c.a0);
    EXPECT_EQ(anchor(0, 1), c.a1);
    EXPECT_EQ(anchor(0, 2), c.a2);
  }
  SCOPED_TRACE("the third anchor of the parallel lines and a bad index");
  lines().clear();
  DRAWLINE parallel = record(DRAW_PARALLEL, 10, 10.1, 30, 10.3);
  // Slot 0 of TimeR and fPriceR holds the third point: item 20 and price 9.5, hence (20, 170).
  // TimeR[1] is the line's date, so the two slots must not be mixed up.
  parallel.TimeR[0] = 20;
  parallel.fPriceR[0] = 9.5;
  add(parallel);
  EXPECT_EQ(anchor(0, 2), QPointF(20, yOf(9.5)));
  // The list has one record, so 1 is just past its end and -1 just before its start. Both have to
  // give the origin without reading a record.
  EXPECT_EQ(anchor(1, 0), QPointF(0, 0));
  EXPECT_EQ(anchor(-1, 1), QPointF(0, 0));
}

TEST_F(IntradayLines, AnchorsCarryThePanelOriginAndTheAuctionArea) {
  // Panel origin, auction strip and item position add up: item 10 lands at x 20 + 90 + 10 = 120,
  // and price 10.1 at y 30 + 110 = 140.
  panel->moveTopLeft(QPointF(20, 30));
  panel->auctionView = true;
  panel->auctionWidth = 90;
  add(record(DRAW_SEGMENT, 10, 10.1, 30, 10.3));
  EXPECT_EQ(anchor(0, 0), QPointF(20 + 90 + 10, 30 + yOf(10.1)));
  EXPECT_EQ(anchor(0, 1), QPointF(20 + 90 + 30, 30 + yOf(10.3)));
  // A press on the line at item 25: the offset counts items from the later anchor.
  const QLineF segment(anchor(0, 0), anchor(0, 1));
  // The anchors are (120, 140) and (140, 120), so three quarters along is (135, 125). Taking off
  // the origin and the strip leaves item 25, which is nearer to the second end and so gives handle
  // 2. If the strip were not taken off, the drag offset below would be wrong by 90.
  ASSERT_EQ(hit(0, segment.pointAt(0.75)), 2);
  EXPECT_EQ(panel->dragTime, 30 - 25);
  // An old date hides the segment, and the result moves with the panel: (20, 30) here, not (0, 0).
  // A test on hidden lines has to compare with the panel's origin.
  lines()[0].TimeR[1] = 20000101;
  EXPECT_EQ(anchor(0, 1), QPointF(20, 30)) << "hidden is the origin";
}

// --- hit tests -----------------------------------------------------------

TEST_F(IntradayLines, HitTestsPerKind) {
  // Lines repeat every 40 - 10 = 30 items, so the next one after the two anchors stands at x 70.
  DRAWLINE cycle = record(DRAW_CYCLE, 10, 10, 40, 10);
  // Both times are equal, which makes the spacing 0 and leaves no series of lines to step through.
  DRAWLINE cycleFlat = record(DRAW_CYCLE, 10, 10, 10, 10);
  // The base runs from (100, 120) to (200, 220), one pixel down per pixel right. The third point
  // (150, 120) is 50 px to the right of it, so the two channel lines lie 50 px to either side: at
  // y 170 the three cross x 100, 150 and 200.
  DRAWLINE channel = record(DRAW_CHANNEL, 100, 10.0, 200, 9.0);  // a 1-to-1 slope
  channel.TimeR[0] = 150;
  channel.fPriceR[0] = 10.0;  // 50 px right of the base at its height
  // A horizontal base has no horizontal distance to the third point, so no channel lines can be
  // placed. The third price of 9.5 puts that point at y 170, where the table expects a miss.
  DRAWLINE flatChannel = record(DRAW_CHANNEL, 100, 10.0, 200, 10.0);
  flatChannel.TimeR[0] = 150;
  flatChannel.fPriceR[0] = 9.5;
  // Both ends share x 100, so the slope has no finite value. The parallel has to be handled as the
  // vertical through x 300.
  DRAWLINE verticalParallel = record(DRAW_PARALLEL, 100, 10.0, 100, 9.0);
  verticalParallel.TimeR[0] = 300;
  verticalParallel.fPriceR[0] = 9.5;
  DRAWLINE note = record(DRAW_TEXT, 100, 10.0, 100, 10.0);
  // The width normally comes from drawing the note; here it is set by hand so that the hit range
  // runs from x 100 to 140.
  note.textWidth = 40;
  DRAWLINE bareNote = note;
  bareNote.textWidth = 0;
  // The band is read from the stored prices: slots 9 and 8 are the upper line at the first and
  // second anchor (10.5, y 70), slots 7 and 6 the lower one (9.5, y 170).
  DRAWLINE band = record(DRAW_REGRESS_BAND, 100, 10.0, 200, 10.0);
  band.fPriceR[9] = band.fPriceR[8] = 10.5;
  band.fPriceR[7] = band.fPriceR[6] = 9.5;
  DRAWLINE bandExt = band;
  bandExt.nWay = DRAW_REGRESS_EXT;
  // Centre of the clip rectangle: x 250; golden levels from y 120 (10.0)
  // to y 20 (11.0): 0.382 at y 81.8.
  struct Case {
    const char* what;
    DRAWLINE line;
    QPointF at;
    int handle;  // -1 miss
  } cases[] = {
      {"golden: 3 px off fPriceS at the centre", record(DRAW_GOLDEN, 1, 10.0, 2, 11.0), {250, 123}, 1},
      {"golden: fPriceE at the centre", record(DRAW_GOLDEN, 1, 10.0, 2, 11.0), {255, 20}, 2},
      {"golden: 50 px left of the centre", record(DRAW_GOLDEN, 1, 10.0, 2, 11.0), {200, 123}, 0},
      {"golden: on the 0.382 level", record(DRAW_GOLDEN, 1, 10.0, 2, 11.0), {250, 81.8}, 0},
      {"golden: 6 px off every level", record(DRAW_GOLDEN, 1, 10.0, 2, 11.0), {250, 126}, -1},
      {"golden: the 261.8% level", record(DRAW_GOLDEN, 1, 10.0, 2, 10.1), {10, 120 - 26.18}, 0},
      {"percentage: 33.3%", record(DRAW_PERCENT, 1, 10.0, 2, 11.0), {10, 120 - 33.3}, 0},
      {"percentage: between 33.3% and 50%", record(DRAW_PERCENT, 1, 10.0, 2, 11.0), {10, 80}, -1},
      {"bands: 87.5%", record(DRAW_BANDS, 1, 10.0, 2, 11.0), {10, 120 - 87.5}, 0},
      {"segment: the middle is a tie", record(DRAW_SEGMENT, 100, 10.0, 200, 10.0), {150, 120}, 2},
      {"segment: one left of the middle", record(DRAW_SEGMENT, 100, 10.0, 200, 10.0), {149, 120}, 1},
      {"segment: 5 px off", record(DRAW_SEGMENT, 100, 10.0, 200, 10.0), {150, 125}, 2},
      {"segment: 6 px off", record(DRAW_SEGMENT, 100, 10.0, 200, 10.0), {150, 126}, -1},
      {"segment: past its end", record(DRAW_SEGMENT, 100, 10.0, 200, 10.0), {201, 120}, -1},
      {"line: past its end within the clip", record(DRAW_LINE, 100, 10.0, 200, 10.0), {400, 120}, 2},
      {"line: beyond the clip", record(DRAW_LINE, 100, 10.0, 200, 10.0), {501, 120}, -1},
      {"a zero-length segment is a point", record(DRAW_SEGMENT, 100, 10.0, 100, 10.0), {100, 200}, -1},
      {"parallel with a vertical base: the vertical through the third anchor", verticalParallel, {302, 50}, 1},
      {"channel: the base", channel, {150, 170}, 2},
      {"channel: the parallel 50 px right", channel, {200, 170}, 2},
      {"channel: the parallel 50 px left", channel, {100, 170}, 2},
      {"flat channel: the base only", flatChannel, {150, 120}, 2},
      {"flat channel: no channel lines", flatChannel, {150, 170}, -1},
      {"regression band: the upper band", band, {150, 70}, 2},
      {"regression band: past the second anchor", band, {250, 120}, -1},
      {"extended band: past the second anchor up to the area's right edge", bandExt, {450, 70}, 2},
      {"extended band: beyond the area", bandExt, {501, 70}, -1},
      {"regression line: the band is not its", record(DRAW_REGRESS_LINE, 100, 10.0, 200, 10.0), {150, 70}, -1},
      {"cycle: a later line", cycle, {70 + 2, 10}, 0},
      {"cycle: 3 px off", cycle, {73, 10}, -1},
      {"cycle: TimeS near the region's middle", cycle, {10, panel->regions[0].rect.center().y() + 15}, 1},
      {"cycle: TimeE near the region's middle", cycle, {40, panel->regions[0].rect.center().y()}, 2},
      {"cycle: TimeS = TimeE is never hit", cycleFlat, {10, 120}, -1},
      {"Fibonacci: start + 13", record(DRAW_FIBONACCI, 0, 10, 100, 10.0), {113 + 5, 10}, 0},
      {"Fibonacci: between 21 and 34", record(DRAW_FIBONACCI, 0, 10, 100, 10.0), {127, 10}, -1},
      {"speed: first handle", record(DRAW_SPEED, 100, 10.0, 200, 9.0), {104, 124}, 1},
      {"speed: second handle", record(DRAW_SPEED, 100, 10.0, 200, 9.0), {196, 216}, 2},
      {"speed: the 0.618 line", record(DRAW_SPEED, 100, 10.0, 200, 9.0), {200, 220 + 61.8}, 0},
      {"Gann: the 1/8 slope", record(DRAW_GANN, 100, 10.0, 200, 9.0), {500, 120 + 0.125 * 400}, 0},
      {"Gann: the vertical down from the first anchor", record(DRAW_GANN, 100, 10.0, 200, 9.0), {100, 230}, 0},
      {"Gann leftwards is never hit", record(DRAW_GANN, 200, 10.0, 100, 9.0), {300, 120}, -1},
      {"rectangle: corner", record(DRAW_RECT, 100, 10.0, 200, 9.0), {108, 128}, 1},
      {"rectangle: left side", record(DRAW_RECT, 100, 10.0, 200, 9.0), {108, 170}, 0},
      {"rectangle: right side at the second corner", record(DRAW_RECT, 100, 10.0, 200, 9.0), {191, 211}, 2},
      {"rectangle: top side", record(DRAW_RECT, 100, 10.0, 200, 9.0), {150, 116}, 0},
      {"rectangle: inside", record(DRAW_RECT, 100, 10.0, 200, 9.0), {150, 170}, -1},
      {"arc: the right end", record(DRAW_ARC, 100, 9.2, 150, 9.7), {148, 150}, 0},
      {"arc: the top", record(DRAW_ARC, 100, 9.2, 150, 9.7), {100, 101}, 0},
      {"arc: its centre", record(DRAW_ARC, 100, 9.2, 150, 9.7), {115, 150}, -1},
      {"arc: the left half is not drawn", record(DRAW_ARC, 100, 9.2, 150, 9.7), {52, 150}, -1},
      {"arc of no height", record(DRAW_ARC, 100, 9.2, 150, 9.2), {150, 200}, -1},
      {"note: within its width", note, {139, 134}, 0},
      {"note: beyond its width", note, {141, 120}, -1},
      {"note of width 0: its exact x", bareNote, {100, 110}, 0},
      {"note of width 0: one off", bareNote, {101, 120}, -1},
      {"rise mark: 10 px", record(DRAW_UP_MARK, 100, 10.0, 100, 10.0), {110, 110}, 0},
      {"fall mark: 11 px", record(DRAW_DOWN_MARK, 100, 10.0, 100, 10.0), {111, 120}, -1},
      {"a kind outside 1 to 19", record(DRAW_POINT_FAN, 100, 10.0, 200, 10.0), {150, 120}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lines().clear();
    add(c.line);
    EXPECT_EQ(hit(0, c.at), c.handle);
    // Holds for hits and misses alike, since the anchors are stored before the outcome is known. A
    // vertical or flat shape must not leave a NaN behind for a later drag to use.
    EXPECT_TRUE(std::isfinite(panel->handlePoints[0].x()));
  }
}

TEST_F(IntradayLines, AHitFillsTheSelectionAndAMissLeavesIt) {
  add(record(DRAW_SEGMENT, 100, 10.0, 200, 10.0));
  // 3, 77 and 5 are values the hit further down would not produce, so the checks can tell fields
  // that were left alone from fields that were written.
  panel->selectedObjectRegion = 3;
  panel->dragTime = 77;
  panel->dragY = 5;
  // The segment lies at y 120, so this press is 40 px off.
  EXPECT_FALSE(panel->IsSelectOne(0, QPointF(150, 160), 0, lines()[0]));
  EXPECT_EQ(panel->selectedObjectRegion, 3);
  EXPECT_EQ(panel->dragTime, 77);
  EXPECT_EQ(panel->handlePoints[0], QPointF(100, 120)) << "the anchors are stored on a miss too";
  EXPECT_EQ(panel->handlePoints[1], QPointF(200, 120));
  ASSERT_TRUE(panel->IsSelectOne(0, QPointF(130, 120), 0, lines()[0]));
  EXPECT_TRUE(panel->lineGrabbed);
  EXPECT_EQ(panel->selectedObjectRegion, 0);
  EXPECT_EQ(panel->selfLineIndex, 0);
  // Item 130 is 30 px from the first end and 70 px from the second, so the nearer handle is 1.
  EXPECT_EQ(panel->selectedHit, 1);
  EXPECT_EQ(panel->dragTime, 200 - 130) << "the later time less the item under the pointer";
  // Pointer and line are both at y 120. The 5 stored before the hit has to be replaced by 0.
  EXPECT_EQ(panel->dragY, 0);
}

TEST_F(IntradayLines, LookupWalksTheCurrentStocksLinesFromTheFirst) {
  // Two segments crossing at (150, 120).
  add(record(DRAW_SEGMENT, 100, 10.5, 200, 9.5));
  // This one rises from (100, 170) to (200, 70), the other falls from (100, 70) to (200, 170).
  // Both pass through the crossing, so only their order in the list can decide.
  add(record(DRAW_SEGMENT, 100, 9.5, 200, 10.5));
  EXPECT_EQ(panel->SelectSelfLine(0, QPointF(150, 120)), 0) << "the earlier in the list wins";
  // After the swap the falling segment has index 1. The point (110, 80) lies on it alone, which
  // shows that the search goes on after a miss on index 0.
  std::swap(lines()[0], lines()[1]);
  EXPECT_EQ(panel->SelectSelfLine(0, QPointF(150, 120)), 0);
  EXPECT_EQ(panel->SelectSelfLine(0, QPointF(110, 80)), 1);
  EXPECT_EQ(panel->SelectSelfLine(0, QPointF(150, 180)), -1);
  panel->drawingMode = true;
  EXPECT_EQ(panel->SelectSelfLine(0, QPointF(150, 120)), -1) << "drawing mode";
  panel->drawingMode = false;

  struct Case {
    const char* what;
    qint8 setcode;
    const char* code;
    bool deleted;
    int found;
  } cases[] = {
      {"another market", 0, "600000", false, -1},
      {"another code", 1, "600001", false, -1},
      {"a longer code with the same six characters", 1, "6000001", false, 0},
      {"the deleted flag is not looked at", 1, "600000", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lines().clear();
    DRAWLINE l = record(DRAW_SEGMENT, 100, 10.0, 200, 10.0);
    l.SetCode = c.setcode;
    // Codes are compared over six characters, so the seventh character of 6000001 has no effect.
    // The rule matters for a list that mixes codes of different lengths.
    std::strcpy(l.Code, c.code);
    // The lookup can still return a deleted line. Leaving such lines out is up to the caller, as
    // linePass() does for the drawing.
    l.bDelete = c.deleted;
    add(l);
    EXPECT_EQ(panel->SelectSelfLine(0, QPointF(150, 120)), c.found);
  }
}

TEST_F(IntradayLines, HiddenLinesAreNeitherDrawnNorFound) {
  // The three records tell two rules apart: segment and cycle lines belong to their day, while a
  // golden section marks prices and stays valid on later days.
  add(record(DRAW_SEGMENT, 10, 10.1, 30, 10.3, 20000101));
  add(record(DRAW_GOLDEN, 10, 9.0, 30, 9.5, 20000101));
  add(record(DRAW_CYCLE, 10, 10.0, 40, 10.0, 20000101));
  // y 100 is also clear of the golden section's levels, so the miss speaks for the segment. Its
  // base is at y 220 and its unit 50 px, which puts the 261.8% level at 220 - 130.9 = 89.1, about
  // 11 px away.
  EXPECT_EQ(panel->SelectSelfLine(0, QPointF(20, yOf(10.2))), -1);
  EXPECT_EQ(panel->SelectSelfLine(0, QPointF(10, 50)), -1) << "yesterday's cycle lines";
  // 9.0 is at y 220 and x 250 is the clip's centre, so the press lands on the first handle.
  EXPECT_EQ(panel->SelectSelfLine(0, QPointF(250, 220)), 1) << "yesterday's golden section";
  EXPECT_EQ(panel->selectedHit, 1);
  draw(0);
  EXPECT_TRUE(device.records().isEmpty());
  draw(2);
  EXPECT_TRUE(device.records().isEmpty());
  draw(1);
  EXPECT_EQ(linesDrawn(Qt::DotLine).size(), 9);
}

TEST_F(IntradayLines, CycleHitsFollowTheDrawnLinesInSeveralDays) {
  threeDays();
  // On the second of three days the stored items 10 and 40 become x 250 and 280.
  add(record(DRAW_CYCLE, 10, 10.0, 40, 10.0, today - 1));
  // Handles count only near this height. The same x at y 10 is still a hit on the line but gives
  // 0.
  const double middle = panel->regions[0].rect.center().y();
  EXPECT_EQ(hit(0, QPointF(250, 10)), 0) << "on the line's day slot";
  EXPECT_EQ(hit(0, QPointF(250, middle)), 1);
  EXPECT_EQ(hit(0, QPointF(280, middle)), 2);
  EXPECT_EQ(hit(0, QPointF(10, 10)), -1) << "not where the stored items would be";
}

// --- drawing ---------------------------------------------------------------

TEST_F(IntradayLines, StraightToolsRunToTheClipRectangle) {
  add(record(DRAW_SEGMENT, 100, 10.0, 200, 10.0));
  draw(0);
  // The clip runs from x 0 to 500 and from y 0 to 240, which is where the expected end points come
  // from.
  const QVector<QLineF> drawn = linesDrawn();
  ASSERT_EQ(drawn.size(), 1);
  EXPECT_EQ(drawn[0], QLineF(100, 120, 500, 120)) << "from the first anchor through the second to the border";
  EXPECT_EQ(device.recordsOf(Kind::Line)[0].pen.color(), QColor(kRed));

  lines()[0].nWay = DRAW_LINE;
  draw(0);
  ASSERT_EQ(linesDrawn().size(), 1);
  EXPECT_EQ(linesDrawn()[0], QLineF(0, 120, 500, 120)) << "a full line crosses the whole rectangle";

  SCOPED_TRACE("a vertical base of parallel lines and a flat channel divide by nothing");
  lines().clear();
  DRAWLINE parallel = record(DRAW_PARALLEL, 100, 10.0, 100, 9.0);
  parallel.TimeR[0] = 300;
  parallel.fPriceR[0] = 9.5;
  add(parallel);
  draw(0);
  EXPECT_TRUE(allFinite());
  ASSERT_EQ(linesDrawn().size(), 2);
  // The parallel through the third point is drawn before the base, so index 0 is the line at x
  // 300.
  EXPECT_EQ(linesDrawn()[0], QLineF(300, 0, 300, 240));
  DRAWLINE channel = record(DRAW_CHANNEL, 100, 10.0, 200, 10.0);
  channel.TimeR[0] = 150;
  channel.fPriceR[0] = 9.5;
  add(channel);
  // This record has index 1; the parallel lines stay in the list at index 0 but are not drawn by
  // this call.
  draw(1);
  EXPECT_TRUE(allFinite());
  ASSERT_EQ(linesDrawn().size(), 1) << "the base only";
  lines()[1].fPriceE = 9.0;  // a 1-to-1 slope: the third anchor is 50 px off
  lines()[1].fPriceR[0] = 10.0;
  draw(1);
  ASSERT_EQ(linesDrawn().size(), 3);
  // The two channel lines come first and start at the base's first anchor moved 50 px left and
  // right: 100 - 50 and 100 + 50. The base is the third line.
  EXPECT_EQ(linesDrawn()[0].p1(), QPointF(50, 120));
  EXPECT_EQ(linesDrawn()[1].p1(), QPointF(150, 120));
}

TEST_F(IntradayLines, SelectionHandlesAndTheMarksFlag) {
  add(record(DRAW_SEGMENT, 100, 10.0, 200, 10.0));
  // 11.5 gives y -30, above the clip; 9.0 gives y 220, within it.
  add(record(DRAW_SEGMENT, 100, 11.5, 200, 9.0));  // its first end lies above the clip
  add(record(DRAW_SEGMENT, 100, 9.5, 200, 9.5));
  draw(0);
  EXPECT_TRUE(rectsIn("LEVEL").isEmpty());
  EXPECT_FALSE(panel->lineMarksDrawn) << "no selection leaves the flag alone";
  panel->selfLineIndex = 2;
  // The flag reports that a full drawing ran while some line was selected. Drawing record 0 sets
  // it although the selected line is record 2, so it does not prove that handles were painted.
  draw(0);
  EXPECT_TRUE(panel->lineMarksDrawn);
  EXPECT_TRUE(rectsIn("LEVEL").isEmpty()) << "another line is selected";
  draw(2);
  // Handles are 6 px squares centred on the anchors: (100, 170) gives a corner at (97, 167).
  EXPECT_EQ(rectsIn("LEVEL"), QVector<QRectF>({QRectF(97, 167, 6, 6), QRectF(197, 167, 6, 6)}));
  panel->selfLineIndex = 1;
  draw(1);
  EXPECT_EQ(rectsIn("LEVEL"), QVector<QRectF>({QRectF(197, 217, 6, 6)})) << "only handles the clip holds";
  panel->lineMarksDrawn = false;
  draw(1, false);
  EXPECT_TRUE(rectsIn("LEVEL").isEmpty()) << "the outline has no handles";
  EXPECT_FALSE(panel->lineMarksDrawn);
}

TEST_F(IntradayLines, RatioToolsDrawTheirLevelsAndLabels) {
  // fPriceS 10.0 at y 120, fPriceE 11.0 at y 20; the area ends at y 240.
  add(record(DRAW_GOLDEN, 1, 10.0, 2, 11.0));
  draw(0);
  const QVector<QLineF> dotted = linesDrawn(Qt::DotLine);
  ASSERT_EQ(dotted.size(), 9);
  for (int i = 0; i < 9; ++i) {
    // Levels are fractions of the distance from fPriceS to fPriceE, here 100 px. The 38.2% level
    // is at 120 - 38.2 = 81.8, and the 261.8% level at -141.8 is still recorded as a line although
    // it lies above the area.
    const double y = 120 - fGOLD[i] * 100;
    EXPECT_NEAR(dotted[i].y1(), y, 1e-9) << i;
    EXPECT_EQ(dotted[i].x1(), 0);
    EXPECT_EQ(dotted[i].x2(), 500);
  }
  // 161.8% and 261.8% lie above the area: no label.
  EXPECT_EQ(texts(), QStringList({"Base", "23.6%", "38.2%", "50%", "61.8%", "80.9%", "100.0%"}));
  EXPECT_TRUE(linesDrawn().isEmpty());

  SCOPED_TRACE("a base 10 px above the bottom has no label; percentage levels are solid");
  // The prices are 8.9 and 9.9, so the five levels fall on y 230, 205, 196.7, 180 and 130. The
  // first is too close to the bottom at 240 to carry a label.
  lines()[0] = record(DRAW_PERCENT, 1, priceAt(230), 2, priceAt(130));
  draw(0);
  EXPECT_EQ(linesDrawn().size(), 5);
  EXPECT_TRUE(linesDrawn(Qt::DotLine).isEmpty());
  EXPECT_EQ(texts(), QStringList({"25.0%", "33.3%", "50.0%", "100.0%"}));
  draw(0, false);
  EXPECT_TRUE(texts().isEmpty()) << "the outline has no labels";
  // Only the kind changes, so the same two prices now produce nine levels and the handles keep
  // their heights.
  lines()[0].nWay = DRAW_BANDS;
  panel->selfLineIndex = 0;
  draw(0);
  EXPECT_EQ(linesDrawn().size(), 9);
  EXPECT_EQ(rectsIn("LEVEL").size(), 2);
  EXPECT_EQ(rectsIn("LEVEL")[0].center(), QPointF(250, 230)) << "handles at the clip's centre x";
}

TEST_F(IntradayLines, CycleLinesStopAtTheShownItems) {
  // The lines stand 30 items apart. With 241 shown items the last is at 220, because 250 would be
  // past item 240; with 60 shown items the third line at 70 is already dropped.
  add(record(DRAW_CYCLE, 10, 10.0, 40, 10.0));
  panel->selfLineIndex = 0;
  struct Case {
    int shown;
    QVector<double> xs;
  } cases[] = {
      {241, {10, 40, 70, 100, 130, 160, 190, 220}},
      {60, {10, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    panel->visibleCount = c.shown;
    draw(0);
    QVector<double> xs;
    for (const QLineF& l : linesDrawn()) {
      EXPECT_EQ(l.x1(), l.x2());
      EXPECT_EQ(l.y1(), 0);
      EXPECT_EQ(l.y2(), 240);
      xs << l.x1();
    }
    EXPECT_EQ(xs, c.xs);
    // The handles start 3 px left of each line and 3 px above the middle of the 240 px area, at y
    // 117. Both anchors are below 60 items, so the smaller count does not remove them.
    EXPECT_EQ(rectsIn("LEVEL"), QVector<QRectF>({QRectF(7, 117, 6, 3), QRectF(37, 117, 6, 3)}));
  }
  SCOPED_TRACE("no item x past the list's end");
  // 20 positions cover the items 0 to 19. Item 10 can be looked up and 40 cannot, although the
  // shown count of 600 would allow it; both limits have to be respected.
  panel->itemX.resize(20);
  panel->visibleCount = 600;
  draw(0);
  EXPECT_EQ(linesDrawn().size(), 1);
  EXPECT_EQ(rectsIn("LEVEL").size(), 1) << "the second handle lies past the item x positions";
}

TEST_F(IntradayLines, FibonacciLinesAndTheirNumbers) {
  // The series starts at TimeE, item 100, and TimeS plays no part in the positions.
  add(record(DRAW_FIBONACCI, 0, 10.0, 100, 10.0));
  panel->visibleCount = 241;
  draw(0);
  QVector<double> xs;
  for (const QLineF& l : linesDrawn())
    xs << l.x1();
  // Offsets from item 100 are 0, 1, 2, 3, 5, 8 and so on up to 89. The next number, 144, would
  // need item 244, which is past the 241 shown ones. The first line, at offset 0, carries the
  // label 1 as well.
  EXPECT_EQ(xs, QVector<double>({100, 101, 102, 103, 105, 108, 113, 121, 134, 155, 189}));
  EXPECT_EQ(texts(), QStringList({"1", "1", "2", "3", "5", "8", "13", "21", "34", "55", "89"}));
  const auto text = device.recordsOf(Kind::Text);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_EQ(text[0].position.x(), 100);
  panel->itemX.clear();
  draw(0);
  EXPECT_TRUE(device.records().isEmpty()) << "no item x positions, nothing read";
}

TEST_F(IntradayLines, FansShapesNotesAndMarks) {
  {
    SCOPED_TRACE("speed lines: three rays from the first anchor");
    add(record(DRAW_SPEED, 100, 10.0, 200, 9.0));
    draw(0);
    const QVector<QLineF> rays = linesDrawn();
    ASSERT_EQ(rays.size(), 3);
    for (const QLineF& l : rays) {
      EXPECT_EQ(l.p1(), QPointF(100, 120));
      EXPECT_EQ(l.x2(), 500);
    }
    // The base slope is 1, and the other rays multiply it by 1.382 and 1.618. Over the 400 px to
    // the right border that reaches y 520, 672.8 and 767.2, so the rays end at the border's x and
    // are not cut at the clip's bottom.
    EXPECT_NEAR(rays[0].y2(), 120 + 400 * 1.0, 1e-9);
    EXPECT_NEAR(rays[1].y2(), 120 + 400 * 1.382, 1e-9);
    EXPECT_NEAR(rays[2].y2(), 120 + 400 * 1.618, 1e-9);
  }
  {
    SCOPED_TRACE("a Gann fan drawn leftwards: only the drawing-mode cross");
    // The second anchor lies left of the first. The fan opens to the right, so the finished
    // drawing is empty, while drawing mode still shows where the first point was set.
    lines()[0] = record(DRAW_GANN, 200, 10.0, 100, 9.0);
    draw(0);
    EXPECT_TRUE(device.records().isEmpty());
    panel->drawingMode = true;
    draw(0);
    const QVector<QLineF> cross = linesDrawn();
    ASSERT_EQ(cross.size(), 2);
    // The cross has arms of 6 px around (200, 120), the vertical stroke first.
    EXPECT_EQ(cross[0].p1(), QPointF(200, 114));
    EXPECT_EQ(cross[1].p1(), QPointF(194, 120));
    // Drawing mode has to go off before the next checks, or the cross would be counted among the
    // fan's solid lines.
    panel->drawingMode = false;
    lines()[0] = record(DRAW_GANN, 100, 10.0, 200, 9.0);
    draw(0);
    EXPECT_EQ(linesDrawn().size(), 3) << "the horizontal, the vertical and the 1-to-1 ray";
    EXPECT_EQ(linesDrawn(Qt::DotLine).size(), 8);
  }
  {
    SCOPED_TRACE("rectangle: four sides as rays");
    lines()[0] = record(DRAW_RECT, 100, 10.0, 200, 9.0);
    draw(0);
    ASSERT_EQ(linesDrawn().size(), 4);
    // The corners are (100, 120) and (200, 220). The left side starts at the first corner and goes
    // on to the clip's bottom at 240, the bottom side to the right border at 500.
    EXPECT_EQ(linesDrawn()[0], QLineF(100, 120, 100, 240));
    EXPECT_EQ(linesDrawn()[1], QLineF(100, 220, 500, 220));
  }
  {
    SCOPED_TRACE("arc (100, 200)-(150, 150): the right half of the circle about (100, 150)");
    // Prices 9.2 and 9.7 give y 200 and 150. The centre takes its x from the first point and its y
    // from the second, so both radii are 50 and the full ellipse spans x 50 to 150 and y 100 to
    // 200.
    const HalfArc arc = halfArc(QPointF(100, 200), QPointF(150, 150));
    ASSERT_TRUE(arc.valid);
    EXPECT_EQ(arc.ellipse, QRectF(50, 100, 100, 100));
    EXPECT_EQ(arc.start, 270);
    lines()[0] = record(DRAW_ARC, 100, 9.2, 150, 9.7);
    draw(0);
    const auto paths = device.recordsOf(Kind::Path);
    ASSERT_EQ(paths.size(), 1);
    const QRectF box = paths[0].path.boundingRect();
    // The path's box starts at the centre x of 100, not at the ellipse's left edge of 50, which
    // shows that only the right half was drawn.
    EXPECT_NEAR(box.left(), 100, 0.5);
    EXPECT_NEAR(box.right(), 150, 0.5);
    EXPECT_NEAR(box.top(), 100, 0.5);
    EXPECT_NEAR(box.bottom(), 200, 0.5);
    // The arc is drawn in the skin's colour and not in the colour stored with the line.
    EXPECT_EQ(paths[0].pen.color(), context->skin()->GetColor(QStringLiteral("DRAWLINETOOL")));
    lines()[0].fPriceE = 9.2;
    draw(0);
    EXPECT_TRUE(device.records().isEmpty()) << "an arc of no height";
  }
  {
    SCOPED_TRACE("rise and fall marks");
    // With 240 items a day, item 300 would not belong to the shown day; 400 makes it fit. The call
    // also empties the list, so the mark gets index 0.
    rig(400);
    add(record(DRAW_UP_MARK, 300, 10.0, 300, 10.0));
    draw(0);
    auto images = device.recordsOf(Kind::Image);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].rect.topLeft(), QPointF(287, 112));
    // The drawing replaces the stored anchor (300, 120) with the picture's top left corner, 13 px
    // left and 8 px up. The fall mark is placed 24 px up instead.
    EXPECT_EQ(panel->handlePoints[0], QPointF(287, 112));
    const QImage plain = images[0].image;
    panel->selfLineIndex = 0;
    draw(0);
    images = device.recordsOf(Kind::Image);
    ASSERT_EQ(images.size(), 1);
    EXPECT_NE(images[0].image, plain) << "the selected form";
    lines()[0].nWay = DRAW_DOWN_MARK;
    draw(0);
    images = device.recordsOf(Kind::Image);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].rect.topLeft(), QPointF(287, 96));
    draw(0, false);
    EXPECT_TRUE(device.records().isEmpty());
    panel->selfLineIndex = -1;
  }
}

TEST_F(IntradayLines, EachNoteMeasuresItsOwnText) {
  // Gives the day 600 items, so that item 550 is a valid time and the third note is left out for
  // its x beyond the area's 500 px, not for its time.
  rig(600);
  DRAWLINE longNote = record(DRAW_TEXT, 100, 10.0, 100, 10.0);
  std::strcpy(longNote.buffer, "a much longer note text");
  DRAWLINE shortNote = record(DRAW_TEXT, 300, 10.0, 300, 10.0);
  std::strcpy(shortNote.buffer, "ab");
  DRAWLINE outside = record(DRAW_TEXT, 550, 10.0, 550, 10.0);
  std::strcpy(outside.buffer, "far");
  add(longNote);
  add(shortNote);
  add(outside);
  panel->selfLineIndex = 0;
  device.clear();
  {
    // All three are drawn with one painter and without clearing the device in between. The inner
    // block ends the painter before the widths and records are read.
    QPainter p(&device);
    for (int i = 0; i < 3; ++i)
      panel->MoveDrawPanRatio(p, i, lines()[i], QPainter::RasterOp_SetDestination, true);
  }
  OrvexSkin::CSkinImplement& skin = *context->skin();
  // Repeats the measurement with the same font key and the same cut to whole pixels, because the
  // record stores an integer width.
  const auto width = [&](const char* t) {
    return int(skin.textSize(panel->host(), QStringLiteral("StockChart"), QString::fromUtf8(t)).width());
  };
  EXPECT_EQ(lines()[0].textWidth, width("a much longer note text"));
  EXPECT_EQ(lines()[1].textWidth, width("ab"));
  EXPECT_GT(lines()[0].textWidth, lines()[1].textWidth + 20);
  EXPECT_EQ(lines()[2].textWidth, 0) << "a note outside the area measures nothing";
  EXPECT_EQ(texts(), QStringList({"a much longer note text", "ab"}));
  const QColor outline = skin.GetColor(QStringLiteral("FLOATCURSOR"));
  // Looks for the frame colour together with the first note's corner, so frames of other notes or
  // other rectangles do not count.
  int framed = 0;
  for (const auto& r : device.recordsOf(Kind::Rect))
    framed += r.pen.color() == outline && r.rect.topLeft() == QPointF(100, 120);
  EXPECT_EQ(framed, 1) << "the selected note is outlined";
  // The older note is hit over its own width.
  EXPECT_EQ(hit(0, QPointF(100 + lines()[0].textWidth - 1, 120)), 0);
  // With one width shared by all notes this point would hit the short note. It is more than 20 px
  // past that note's own text.
  EXPECT_EQ(hit(1, QPointF(300 + lines()[0].textWidth - 1, 120)), -1);
}

TEST_F(IntradayLines, ExtremeStoredValuesDrawNothingThatIsNotFinite) {
  // A full day of minutes, so the regression kinds can get as far as fitting and are not passed
  // over for lack of data.
  todayPrices(QVector<double>(240, 10.0));
  // Covers the ends of the int range in both orders, where a difference of the two times
  // overflows, then a far second time and a negative first one.
  const int times[][2] = {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {10, INT_MAX}, {-5, 30}};
  const double prices[][2] = {{1e300, -1e300}, {kNaN, 10.0}, {10.0, 10.5}};
  // Runs over the kinds 1 to 19, each with 4 pairs of times and 3 pairs of prices.
  for (int kind = DRAW_SEGMENT; kind <= DRAW_DOWN_MARK; ++kind)
    for (const auto& t : times)
      for (const auto& p : prices) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " times " << t[0] << ", " << t[1] << " price "
                                        << p[0]);
        lines().clear();
        DRAWLINE l = record(kind, t[0], p[0], t[1], p[1]);
        // The third point and the four band prices get extreme values too, since parallel lines,
        // channels and bands read them in addition to the two ends.
        l.TimeR[0] = INT64_MIN;
        l.fPriceR[0] = p[0];
        for (int k = 6; k <= 9; ++k)
          l.fPriceR[k] = p[1];
        std::strcpy(l.buffer, "x");
        add(l);
        // Selecting the line makes the full drawing place its handles as well, which uses the same
        // extreme coordinates.
        panel->selfLineIndex = 0;
        draw(0);
        EXPECT_TRUE(allFinite());
        draw(0, false);
        EXPECT_TRUE(allFinite());
        // The results do not matter here. The calls have to come back without a crash for an
        // ordinary point, the clip's centre and the origin that stands for hidden anchors.
        for (const QPointF at : {QPointF(10, 120), QPointF(250, 120), QPointF(0, 0)})
          hit(0, at);
        EXPECT_EQ(lines().size(), 1);
      }
  panel->selfLineIndex = -1;
}

// --- regression --------------------------------------------------------------

// GSL's least-squares fit over minutes a..b of `prices`.
void gslFit(const QVector<double>& prices, int a, int b, double& intercept, double& slope) {
  // x is the minute's index and not its distance from `a`, so the intercept belongs to minute 0
  // and the fitted price at minute k is intercept + k * slope. `b` has to be below the number of
  // prices.
  std::vector<double> x, y;
  for (int i = a; i <= b; ++i) {
    x.push_back(i);
    y.push_back(prices[i]);
  }
  double cov00, cov01, cov11, sumsq;
  gsl_fit_linear(x.data(), 1, y.data(), 1, x.size(), &intercept, &slope, &cov00, &cov01, &cov11, &sumsq);
}

TEST_F(IntradayLines, RegressionFitAndBand) {
  // Worked by hand: the fitted minutes are 10, 12, 10, 12, with mean 11. The slope is 2 / 5 = 0.4,
  // so the line runs from 11 - 1.5 * 0.4 = 10.4 to 11.6. The prices differ from it by -0.4, 1.2,
  // -1.2 and 0.4, so the band lies 1.2 above and below. The 11.0 elsewhere must not enter the fit.
  QVector<double> prices(20, 11.0);
  prices[5] = 10;
  prices[6] = 12;
  prices[7] = 10;
  prices[8] = 12;
  todayPrices(prices);
  // The stored prices of 0 are placeholders; the fit overwrites them with the line's two end
  // prices.
  const int band = add(record(DRAW_REGRESS_BAND, 5, 0, 8, 0));
  forcast(band, 5, 8, DRAW_REGRESS_BAND);
  const DRAWLINE& l = lines()[band];
  EXPECT_NEAR(l.fPriceS, 10.4, 1e-12);
  EXPECT_NEAR(l.fPriceE, 11.6, 1e-12);
  EXPECT_NEAR(l.fPriceR[9], 11.6, 1e-12);
  EXPECT_NEAR(l.fPriceR[8], 12.8, 1e-12);
  EXPECT_NEAR(l.fPriceR[7], 9.2, 1e-12);
  EXPECT_NEAR(l.fPriceR[6], 10.4, 1e-12);
  double c = 0, s = 0;
  gslFit(prices, 5, 8, c, s);
  EXPECT_NEAR(l.fPriceS, c + 5 * s, 1e-12);
  EXPECT_NEAR(l.fPriceE, c + 8 * s, 1e-12);
  // The line and both band lines, each a ray from the first minute's x.
  const QVector<QLineF> drawn = linesDrawn();
  ASSERT_EQ(drawn.size(), 3);
  // The order is the regression line, then the upper and then the lower band line.
  EXPECT_EQ(drawn[0].p1(), QPointF(5, yOf(10.4)));
  EXPECT_EQ(drawn[0].x2(), 500);
  EXPECT_EQ(drawn[1].p1(), QPointF(5, yOf(11.6)));
  EXPECT_EQ(drawn[2].p1(), QPointF(5, yOf(9.2)));
  // The record is still a band; the kind passed in decides what is drawn. Selecting it adds a
  // square at each end, although the end at 11.6 is at y -40 and above the clip.
  forcast(band, 5, 8, DRAW_REGRESS_LINE, true);
  EXPECT_EQ(linesDrawn().size(), 1) << "the regression line alone";
  EXPECT_EQ(rectsIn("LEVEL").size(), 2);
}

TEST_F(IntradayLines, RegressionOnAnEarlierDayFromItsFirstMinute) {
  threeDays();
  const double day[4] = {10.0, 10.1, 10.2, 10.3};
  // The earlier days share one flat array with kDayMinutes entries reserved for each, so the
  // second day starts at that offset and not at the 240 items it takes on the chart.
  for (int i = 0; i < 4; ++i)
    panel->dayMinutes[size_t(CPTDynPanel::kDayMinutes) + size_t(i)].price = day[i];
  todayPrices(QVector<double>(10, 50.0));  // not read: the line is dated the later earlier day
  // Items 240 to 243 are the minutes 0 to 3 of the second day. Their prices lie exactly on a line,
  // so the band has no width and both of its lines equal the regression line.
  const int line = add(record(DRAW_REGRESS_BAND, 240, 0, 243, 0, today - 1));
  forcast(line, 240, 243, DRAW_REGRESS_BAND);
  const DRAWLINE& l = lines()[line];
  EXPECT_NEAR(l.fPriceS, 10.0, 1e-9);
  EXPECT_NEAR(l.fPriceE, 10.3, 1e-9);
  for (int k : {9, 7})
    EXPECT_NEAR(l.fPriceR[k], 10.0, 1e-9) << k;
  for (int k : {8, 6})
    EXPECT_NEAR(l.fPriceR[k], 10.3, 1e-9) << k;
}

TEST_F(IntradayLines, RegressionLeavesTheRecordAloneWithoutAFit) {
  todayPrices({10, 11, 12, 13, 14});
  // The prices 7.5 and the numbers 6 to 9 in the band slots are marks: a partial write before the
  // fit is given up would change at least one of them.
  DRAWLINE l = record(DRAW_REGRESS_BAND, 2, 7.5, 2, 7.5);
  for (int k = 6; k <= 9; ++k)
    l.fPriceR[k] = k;
  const int index = add(l);
  struct Case {
    const char* what;
    int a, b;
  } cases[] = {
      {"one minute", 2, 2},
      {"the second minute before the first", 3, 2},
      {"no minute recorded in the interval", 10, 20},
      {"one recorded minute in the interval", 4, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Recorded minutes are 0 to 4, so the interval 4 to 20 holds a single price and no slope can
    // be computed. The record then has to keep its last valid state.
    forcast(index, c.a, c.b, DRAW_REGRESS_EXT);
    EXPECT_TRUE(lines()[index] == l) << "record bytes unchanged";
    EXPECT_TRUE(device.records().isEmpty());
  }
  SCOPED_TRACE("no minutes at all");
  panel->minutes.clear();
  forcast(index, 1, 3, DRAW_REGRESS_BAND);
  EXPECT_TRUE(lines()[index] == l);
}

TEST_F(IntradayLines, RegressionOverRandomPricesMatchesGslAndItsBandEnclosesThem) {
  // A fixed seed gives the same prices on each run, so a failing run number can be reproduced.
  std::mt19937 random(58);
  std::uniform_real_distribution<double> step(-0.05, 0.05);
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    QVector<double> prices(240);
    double p = 10;
    for (double& v : prices)
      v = p += step(random);
    todayPrices(prices);
    lines().clear();
    // `a` is between 1 and 100 and `b` between 2 and 131 minutes later, so `b` is at most 231 and
    // stays inside the 240 prices. `a` is worked out in its own declarator, before `b` uses it.
    const int a = 1 + int(random() % 100), b = a + 2 + int(random() % 130);
    const int index = add(record(DRAW_REGRESS_EXT, a, 0, b, 0));
    forcast(index, a, b, DRAW_REGRESS_EXT);
    const DRAWLINE& l = lines()[index];
    double c = 0, s = 0;
    gslFit(prices, a, b, c, s);
    EXPECT_NEAR(l.fPriceS, c + s * a, 1e-9);
    EXPECT_NEAR(l.fPriceE, c + s * b, 1e-9);
    // Each band line is stored as two end prices, so its slope is their difference over b - a.
    // Both have to equal the fitted slope, which makes the band parallel to the line.
    const double su = (l.fPriceR[8] - l.fPriceR[9]) / (b - a), sl = (l.fPriceR[6] - l.fPriceR[7]) / (b - a);
    EXPECT_NEAR(su, s, 1e-9);
    EXPECT_NEAR(sl, s, 1e-9);
    double above = 1e9, below = 1e9;
    for (int i = a; i <= b; ++i) {
      const double upper = l.fPriceR[9] + s * (i - a), lower = l.fPriceR[7] + s * (i - a);
      EXPECT_LE(prices[i], upper + 1e-9) << i;
      EXPECT_GE(prices[i], lower - 1e-9) << i;
      // Keeps the smallest gap to either side. A gap of 0 on both sides means that the upper and
      // the lower line each use the largest deviation on their own side, so the band need not be
      // symmetric.
      above = std::min(above, upper - prices[i]);
      below = std::min(below, prices[i] - lower);
    }
    EXPECT_NEAR(above, 0, 1e-9) << "the upper band touches a price";
    EXPECT_NEAR(below, 0, 1e-9) << "the lower band touches a price";
    // Dotted extensions to the last shown item when the interval ends before it.
    EXPECT_EQ(linesDrawn(Qt::DotLine).size(), 3);
  }
}

TEST_F(IntradayLines, RegressionReadsOnlyRecordedMinutesAndExtendsToTheLastShownItem) {
  QVector<double> prices(50);
  // The extra 0.05 on every third minute keeps the prices off a straight line, so the band has a
  // width and the fit is not trivial.
  for (int i = 0; i < 50; ++i)
    prices[i] = 10 + 0.01 * i + (i % 3 == 0 ? 0.05 : 0);
  todayPrices(prices);
  const int index = add(record(DRAW_REGRESS_EXT, 40, 0, 100, 0));
  forcast(index, 40, 100, DRAW_REGRESS_EXT);
  double c = 0, s = 0;
  // Minutes 50 to 100 are not recorded yet, so the fit rests on the ten minutes 40 to 49, while
  // the end price is continued to minute 100.
  gslFit(prices, 40, 49, c, s);
  EXPECT_NEAR(lines()[index].fPriceS, c + 40 * s, 1e-9);
  EXPECT_NEAR(lines()[index].fPriceE, c + 100 * s, 1e-9) << "written for the anchors' minutes";
  panel->visibleCount = 50;  // the last shown item lies before the interval's end
  forcast(index, 40, 100, DRAW_REGRESS_EXT);
  EXPECT_TRUE(linesDrawn(Qt::DotLine).isEmpty());
  // The last shown item is now 199, past the interval's end at 100, so there is room for the three
  // extensions.
  panel->visibleCount = 200;
  forcast(index, 40, 100, DRAW_REGRESS_EXT);
  const QVector<QLineF> dotted = linesDrawn(Qt::DotLine);
  ASSERT_EQ(dotted.size(), 3);
  EXPECT_EQ(dotted[1].p1(), QPointF(100, yOf(lines()[index].fPriceE)));
  EXPECT_NEAR(dotted[1].pointAt(1).x(), 500, 1e-9) << "a ray";
  // One item is 1 px wide and one price unit 100 px high with y pointing down, so a slope of s per
  // minute appears as -100 * s.
  const double slopeOnScreen = dotted[1].dy() / dotted[1].dx();
  EXPECT_NEAR(slopeOnScreen, -100 * s, 1e-6) << "on the continuation of the fitted line";
}

TEST_F(IntradayLines, ExtendedBandOfAnEarlierDayEndsOnThatDay) {
  threeDays();
  // A rising price with a small saw-tooth of four minutes, written to the second day's part of the
  // array. The items 250 to 290 read its minutes 10 to 50.
  for (int i = 0; i < 240; ++i)
    panel->dayMinutes[size_t(CPTDynPanel::kDayMinutes) + size_t(i)].price = 10 + 0.002 * i + (i % 4) * 0.01;
  const int index = add(record(DRAW_REGRESS_EXT, 250, 0, 290, 0, today - 1));
  struct Case {
    int shown;
    size_t dotted;
  } cases[] = {{600, 3}, {270, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // With 270 shown items the last one, 269, lies before the interval's end at 290, so nothing is
    // left to extend.
    panel->visibleCount = c.shown;
    forcast(index, 250, 290, DRAW_REGRESS_EXT);
    const QVector<QLineF> dotted = linesDrawn(Qt::DotLine);
    ASSERT_EQ(size_t(dotted.size()), c.dotted);
    if (dotted.isEmpty())
      continue;
    // From the interval's end (item 290) towards the day's last item (479),
    // along the fitted line of the day's minutes.
    const DRAWLINE& l = lines()[index];
    // The two end prices are 290 - 250 = 40 minutes apart. The fitted slope is recovered from the
    // record, since the drawing does not return it.
    const double s = (l.fPriceE - l.fPriceS) / 40;
    EXPECT_EQ(dotted[1].p1(), QPointF(290, yOf(l.fPriceE)));
    EXPECT_NEAR(dotted[1].dy() / dotted[1].dx(), -100 * s, 1e-9);
  }
}

TEST_F(IntradayLines, RegressionToolsThroughTheLineDrawing) {
  const QVector<double> prices = {10, 10.2, 10.1, 10.4, 10.3, 10.6, 10.5};
  todayPrices(prices);
  const int index = add(record(DRAW_REGRESS_BAND, 1, 10.0, 6, 10.5));
  // Goes through the general line drawing, which finds the interval from the stored times and then
  // runs the fit. The stored 10.0 and 10.5 are replaced on the way.
  draw(index);
  double c = 0, s = 0;
  gslFit(prices, 1, 6, c, s);
  EXPECT_NEAR(lines()[index].fPriceS, c + s, 1e-9) << "the fit was written";
  EXPECT_NEAR(lines()[index].fPriceE, c + 6 * s, 1e-9);
  EXPECT_EQ(linesDrawn().size(), 3);
  draw(index, false);
  EXPECT_EQ(linesDrawn().size(), 5) << "the outline adds the interval's two limits";
  // 12.5 is at y -130. Nothing is drawn, so the stored end price decides whether the tool appears,
  // even though a new fit would give a price inside the chart.
  lines()[index].fPriceE = 12.5;  // the second anchor above the clip
  draw(index);
  EXPECT_TRUE(device.records().isEmpty());
}

// --- colour sticks -----------------------------------------------------------

class IntradaySticks : public IntradayLines {
 protected:
  void SetUp() override {
    IntradayLines::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // The slot's real object is kept so that TearDown() can put it back.
    saved = panel->regions[0].objects[1];
    // Only the address of `dummy` counts: the stick drawing compares it with the selected object.
    // It is no chart object, so a test must not run code that would call into this slot.
    panel->regions[0].objects[1] = reinterpret_cast<IChartObject*>(&dummy);
    panel->itemX.clear();
    // 20 items at x 10, 20 and so on to 200, wide enough apart to count the squares by hand.
    for (int i = 0; i < 20; ++i)
      panel->itemX << 10.0 * (i + 1);
    panel->visibleCount = 20;
    panel->firstItem = 0;
    panel->marksDrawn = false;
  }
  void TearDown() override {
    // The slot and the selection both have to stop pointing at `dummy` before the base class tears
    // the panel down, since the address is no real object and ends with the test.
    panel->regions[0].objects[1] = saved;
    panel->selectedObject = nullptr;
    IntradayLines::TearDown();
  }
  void sticks(const std::vector<double>& values, int line = 2) {
    device.clear();
    QPainter p(&device);
    // Draws output `line` of object 1 in region 0. The panel receives a bare pointer without a
    // length, so `values` needs an entry for each item from firstItem to the last shown one.
    panel->DrawColorStick(p, 0, 1, line, values.data());
  }
  QVector<QLineF> sticksIn(const char* key) const {
    QVector<QLineF> out;
    for (const auto& r : device.recordsOf(Kind::Line))
      if (r.pen.color() == context->skin()->GetColor(QString::fromLatin1(key)))
        out += r.lines;
    return out;
  }
  // A selection is the pair of object and output line. With the same object but another line the
  // sticks drawn by sticks() stay unmarked.
  void select(int line) {
    panel->selectedObject = panel->regions[0].objects[1];
    panel->selectedLine = int16_t(line);
  }
  int dummy = 0;
  IChartObject* saved = nullptr;
};

TEST_F(IntradaySticks, RisingAndFallingByTheThreshold) {
  panel->visibleCount = 5;
  // 0.5 takes the rising colour, 0.0005 and -0.5 the falling one. The sticks stand on the level of
  // 0, which this geometry puts at y 1120; that is below the panel, but the device records them
  // all the same.
  sticks({0.5, 0.0, 0.0005, kNaN, -0.5});
  const double y0 = yOf(0);
  EXPECT_EQ(sticksIn("KP"), QVector<QLineF>({QLineF(10, y0, 10, yOf(0.5))}));
  // A zero stick has no length (the painter drops it); 0.0005 falls.
  EXPECT_EQ(sticksIn("KN"), QVector<QLineF>({QLineF(30, y0, 30, yOf(0.0005)), QLineF(50, y0, 50, yOf(-0.5))}))
      << "the NaN draws nothing";
  EXPECT_FALSE(panel->marksDrawn);
  // Values are read from index 2 on, while positions start at the first x again: 0.5 goes to x 10
  // and 0.001 to x 60. The two leading 9s would show as tall sticks if the offset were missed.
  panel->firstItem = 2;
  panel->visibleCount = 6;
  sticks({9, 9, 0.5, 0.0, 0.0005, kNaN, -0.5, 0.001});
  EXPECT_EQ(sticksIn("KP"), QVector<QLineF>({QLineF(10, y0, 10, yOf(0.5)), QLineF(60, y0, 60, yOf(0.001))}))
      << "values from the first shown item; 0.001 rises";
}

TEST_F(IntradaySticks, SelectionSquaresEveryFortyPixels) {
  // A square needs more than 40 px from the one before, counted from x 0 at the start. So the
  // first is at 50 and the next at 100, as 90 is exactly 40 px on. With a NaN at x 50 the first
  // moves to 60, and 100 is then too close. In the mixed case the falling stick at 100 is 50 px
  // from the rising square at 50.
  struct Case {
    const char* what;
    std::vector<double> values;
    int selected;
    QVector<double> squares;
  } cases[] = {
      {"all rising", std::vector<double>(20, 0.5), 2, {50, 100, 150, 200}},
      {"another output selected", std::vector<double>(20, 0.5), 3, {}},
      {"zeros are falling sticks with squares on the zero level", std::vector<double>(10, 0.0), 2, {50, 100}},
      {"a NaN keeps the last square", {0.5, 0.5, 0.5, 0.5, kNaN, 0.5, 0.5, 0.5, 0.5, 0.5}, 2, {60}},
      {"falling sticks near or left of the last rising square get none",
       {-1, -1, -1, -1, 0.5, -1, -1, -1, -1, -1}, 2, {50, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The shown count follows the length of the values, so the drawing does not read past the
    // vector.
    panel->visibleCount = int(c.values.size());
    panel->marksDrawn = false;
    select(c.selected);
    sticks(c.values);
    QVector<double> xs;
    for (const QRectF& r : rectsIn("LEVEL")) {
      EXPECT_EQ(r.size(), QSizeF(4, 4));
      xs << r.center().x();
    }
    EXPECT_EQ(xs, c.squares);
    EXPECT_EQ(panel->marksDrawn, !c.squares.isEmpty());
  }
}

TEST_F(IntradaySticks, NothingWithoutShownItems) {
  // The output is selected, so missing squares are due to the empty view and not to a missing
  // selection.
  select(2);
  panel->visibleCount = 0;
  sticks(std::vector<double>(20, 0.5));
  EXPECT_TRUE(device.records().isEmpty());
  EXPECT_FALSE(panel->marksDrawn);
  // The count of 600 exceeds the 20 values passed in. The call is valid only because the empty
  // position list has to stop the drawing before a value is read.
  panel->visibleCount = 600;
  panel->itemX.clear();
  sticks(std::vector<double>(20, 0.5));
  EXPECT_TRUE(device.records().isEmpty()) << "no item x positions";
}

// --- screenshot --------------------------------------------------------------

TEST_F(IntradayLines, Screenshot) {
  // Away and back, so that the chart loads the stock afresh over the rig.
  show(0, "000001");
  ASSERT_FALSE(HasFatalFailure());
  show(1, "600000");
  ASSERT_FALSE(HasFatalFailure());
  // The clock's own minute (10:30) joins with the snapshot push that follows
  // the answer; under load it can come after the fixture's settling.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->loadedMinutes > 60; }));
  QResizeEvent resize(host->size(), QSize());
  // The old size is invalid and the new one is the host's present size, which runs the layout
  // again without changing the window.
  panel->resizeEvent(&resize);  // the layout the rig replaced
  // Recomputes positions and price scale for the new layout; the two checks that follow confirm
  // that the rig's 600 items and its reference price of 10 are gone.
  panel->CalcIt();
  ASSERT_EQ(panel->visibleCount, panel->loadedMinutes);
  ASSERT_NE(panel->referencePrice_, 10.0);
  const double r = panel->referencePrice_;
  const int n = panel->loadedMinutes;
  ASSERT_GT(n, 60);
  // Limits the index to the last recorded minute, so the set of lines does not depend on how many
  // minutes have arrived.
  const auto price = [&](int i) { return panel->minutes[std::min(i, n - 1)].price; };
  DRAWLINE segment = record(DRAW_SEGMENT, 5, price(5), 40, price(40));
  // A strong magenta with full red and blue and little green, which the pixel test further down
  // looks for.
  segment.color = 0xFFFF40FF;
  // The order of these calls fixes the indexes used later: the segment is 0, the extended band 2
  // and the note 6. A new line belongs at the end.
  add(segment);
  add(record(DRAW_GOLDEN, 1, r * 0.995, 2, r * 1.005));
  add(record(DRAW_REGRESS_EXT, 10, price(10), n / 2, price(n / 2)));
  add(record(DRAW_CYCLE, 20, 0, 50, 0));
  add(record(DRAW_RECT, n / 2 + 5, r * 1.004, n / 2 + 40, r * 1.001));
  add(record(DRAW_ARC, n / 4, r * 0.996, n / 4 + 20, r * 0.993));
  DRAWLINE note = record(DRAW_TEXT, n / 2 + 8, r * 1.0035, 0, 0);
  std::strcpy(note.buffer, "突破 note");
  add(note);
  add(record(DRAW_UP_MARK, n - 5, price(n - 5), 0, 0));
  add(record(DRAW_DOWN_MARK, 30, price(30), 0, 0));
  panel->selfLineIndex = 2;  // the extended band selected
  QImage image(host->size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    // The chart is painted first and the lines on top of it, in list order.
    panel->paintEvent(p);
    linePass(p);
  }
  EXPECT_NE(lines()[2].fPriceS, 0) << "the band was fitted";
  // The segment's own colour shows along it, between its anchors.
  const QLineF drawn(panel->UTransToPoint(0, 0), panel->UTransToPoint(0, 1));
  int onLine = 0;
  // Samples the middle part of the segment and stays away from both ends.
  for (double t = 0.2; t <= 0.8; t += 0.1) {
    const QPoint at = drawn.pointAt(t).toPoint();
    bool found = false;
    // Looks at the 3 by 3 pixels around each point, because rounding to whole pixels can miss a
    // thin slanted line by one.
    for (int dx = -1; dx <= 1 && !found; ++dx)
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        const QColor px = image.pixelColor(at.x() + dx, at.y() + dy);
        found = px.red() > 150 && px.blue() > 150 && px.green() < 120;
      }
    onLine += found;
  }
  // One sample may fail, for instance where a later drawing covers the segment.
  EXPECT_GE(onLine, 6);
  // Saving does not create missing folders, so the target folder has to exist first.
  QDir().mkpath(SCREENSHOT_DIR);
  ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/intraday_lines.png")));

  // The light skin: the note's outline, the arc and the handles take its colours.
  ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("light")));
  panel->selfLineIndex = 6;  // the note selected
  image.fill(Qt::black);
  {
    QPainter p(&image);
    panel->paintEvent(p);
    linePass(p);
  }
  const QRgb outline = context->skin()->GetColor(QStringLiteral("FLOATCURSOR")).rgb();
  // Anchors include the panel's origin, so the point can be used directly as a pixel position in
  // the host-sized image.
  const QPoint corner = panel->UTransToPoint(6, 0).toPoint();
  int framed = 0;
  // Searches 20 px along the frame's upper edge, one row above and below to allow for rounding. A
  // 1 px edge gives up to 20 matches, so 15 leaves room for a few covered pixels.
  for (int x = corner.x(); x < corner.x() + 20; ++x)
    for (int y = corner.y() - 1; y <= corner.y() + 1; ++y)
      framed += image.pixel(x, y) == outline;
  EXPECT_GE(framed, 15) << "the selected note's outline";
  ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/intraday_lines_light.png")));
  // Goes back to the dark skin, so that the light one does not stay set in the context after the
  // test.
  context->skin()->ChangeSkin(QStringLiteral("dark"));
}

}  // namespace
