// The chart panel's drawing family on the recording paint device: the
// test chart shows the last 30 of 40 bars; the members draw into region 1,
// whose value range is 0 .. 100.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <functional>
#include <vector>

#include "quote/chart/chart_drawing.h"
#include "quote/chart/tests/chart_panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"

using namespace Orvex;
using charttest::RangeObject;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

// The object under test sits in region 1, not 0, so a member that ignored its region argument
// would use another region's value range and plot area.
constexpr int kRegion = 1;
constexpr int kBars = 40;
constexpr int kShown = 30;
// Series are indexed by absolute bar, x positions by shown position, and this is the difference
// between them: shown bar 5 is element 15 of a series. A test that mixes the two is off by 10
// bars.
constexpr int kFirst = kBars - kShown;  // firstItem
// Stands for "no value at this bar" in the series. NaN compares unequal even to itself, so it can
// only serve as input here and never as an expected value in a plain comparison.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using Series = std::vector<double>;

// Shared set-up for the drawing tests. A test builds series over all 40 bars, passes one painting
// call to draw(), then reads the recorded shapes back through of(), marks() or texts(). Expected
// coordinates come from the chart's own x() and y(), so the tests check which points are joined
// and how they are rounded, not the layout itself.
class ChartDrawing : public charttest::ChartPanelFixture {
 protected:
  // The order matters: the bars have to exist before they are shown, and the region needs its
  // object before its ratio can be computed, which y() relies on. A failed ASSERT here keeps the
  // test body from running, so no test works on a half-built chart.
  void SetUp() override {
    startChart(2);
    chart->setBars(rising(kBars, 10, 0.1));
    chart->showBars(kShown, 8);
    // This is object 0 of the region, the index nearly all tests pass. The pointer is kept because
    // the selection tests compare it with the chart's selected object.
    chart->appendObject(kRegion, object = new RangeObject(0, 100));
    ASSERT_TRUE(chart->CalcOneRegionRatio(kRegion));
    ASSERT_EQ(chart->firstItem, kFirst);
  }
  // The device is cleared first, so the records are those of the latest call alone. The painter is
  // local and ends its painting on return, which leaves the device free for the next painter and
  // the records complete when a test reads them.
  void draw(const std::function<void(QPainter&)>& paint) {
    device.clear();
    QPainter painter(&device);
    paint(painter);
  }
  // Returns its own vector, so a result taken from one draw stays valid after the next draw has
  // cleared the device.
  QVector<RecordingDevice::Record> of(Kind kind) const { return device.recordsOf(kind); }
  // Not rounded. Where a member truncates to whole pixels the test wraps this in int(), and where
  // it does not the bare value is expected; the difference is part of what is tested. Larger
  // values lie higher and so have a smaller y.
  double y(double value) const { return chart->GetYPosOfRegion(kRegion, value, 0); }
  // Takes a shown position, 0 to 29 in the usual set-up; the absolute bar b lies at x(b - kFirst).
  double x(int shown) const { return chart->xPositions[shown]; }
  // Looked up on every call, so after a change of skin the same key gives the new skin's colour.
  QColor skinColour(const char* key) const { return context->skin()->GetColor(QString::fromLatin1(key)); }
  // Holds all 40 bars, also those before the first shown one, because the members index their
  // arrays by absolute bar.
  static Series filled(double v) { return Series(kBars, v); }
  // A series that is `v` on the given absolute bars and `rest` elsewhere.
  static Series on(std::initializer_list<int> at, double v = 1, double rest = 0) {
    // The bars given must lie in 0 .. kBars - 1, as the write is unchecked. With `rest` NaN the
    // series has values only at the given bars; with the default 0 it serves as a condition that
    // holds there.
    Series s = filled(rest);
    for (int b : at)
      s[size_t(b)] = v;
    return s;
  }
  // The series whose absolute bar b is 20 + b.
  static Series ramp() {
    // At shown position s the value is 30 + s, so the shown part runs from 30 to 59, inside the
    // region's range, and each bar has a different y. A vertex taken from the wrong bar therefore
    // shows up.
    Series s(kBars);
    for (int b = 0; b < kBars; ++b)
      s[size_t(b)] = 20 + b;
    return s;
  }
  // Centres of the 4 x 4 selection marks drawn.
  QVector<QPointF> marks() const {
    // Marks are told from other rectangles by both size and the skin's "LEVEL" colour. The centre
    // gives back the point the mark was placed on.
    QVector<QPointF> out;
    for (const auto& r : of(Kind::Rect))
      if (r.rect.size() == QSizeF(4, 4) && r.brush.color() == skinColour("LEVEL"))
        out << r.rect.center();
    return out;
  }
  QString texts() const {
    // Joining keeps the count and order of the texts visible, so one comparison also fails on a
    // text too many.
    QStringList out;
    for (const auto& r : of(Kind::Text))
      out << r.text;
    return out.join('|');
  }
  // Top-left corner of a recorded text (the record holds its baseline).
  QPointF topLeft(const RecordingDevice::Record& r) const {
    // Measured with the recorded font on the recording device, so that the metrics match the ones
    // the text was placed with. Only y changes; the x of the record is already the left edge.
    return r.position - QPointF(0, QFontMetricsF(r.font, &device).boundingRect(r.text).height());
  }

  RecordingDevice device{QSize(800, 600)};
  RangeObject* object = nullptr;
  const QColor colour{10, 200, 30};
};

// DrawZBLine must split its line wherever a bar has no value or no x position. With gaps at 4 and
// 6, bars 0 to 3 give 4 vertices, bar 5 stands alone and gives no polyline, and bars 7 to 29 give
// 23.
TEST_F(ChartDrawing, AnIndicatorLineBreaksAtGapsAndAtBarsWithoutAnX) {
  struct Case {
    const char* name;
    std::vector<int> gaps;  // shown positions without a value
    int zeroX;              // shown position whose x is 0, or -1
    std::vector<int> runs;  // vertex counts of the polylines
  };
  const Case cases[] = {
      {"valid everywhere", {}, -1, {30}},
      {"one gap", {15}, -1, {15, 14}},
      {"a single bar between gaps", {4, 6}, -1, {4, 23}},
      {"a bar at x 0", {}, 10, {10, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called for each case so that it starts from a fresh layout, since one case overwrites an x
    // position.
    chart->showBars(kShown, 8);
    Series values = ramp();
    for (int g : c.gaps)
      values[size_t(kFirst + g)] = NaN;
    if (c.zeroX >= 0)
      chart->xPositions[c.zeroX] = 0;
    draw([&](QPainter& p) { chart->DrawZBLine(p, kRegion, 0, 0, values.data(), colour, 2); });
    const auto lines = of(Kind::Polyline);
    // Must be fatal: the checks below index the list by the expected runs.
    ASSERT_EQ(lines.size(), int(c.runs.size()));
    for (size_t i = 0; i < c.runs.size(); ++i)
      EXPECT_EQ(lines[int(i)].points.size(), c.runs[i]) << i;
    // Vertices are the bars' truncated points.
    EXPECT_EQ(lines[0].points[1], QPointF(int(x(1)), int(y(20 + kFirst + 1))));
    EXPECT_EQ(lines[0].pen.color(), colour);
    EXPECT_EQ(lines[0].pen.widthF(), 2);
    EXPECT_EQ(lines[0].pen.capStyle(), Qt::SquareCap);
    EXPECT_EQ(lines[0].pen.joinStyle(), Qt::BevelJoin);
  }
  // An object index the region does not have draws nothing.
  const Series values = ramp();
  draw([&](QPainter& p) { chart->DrawZBLine(p, kRegion, 1, 0, values.data(), colour, 1); });
  EXPECT_TRUE(device.records().isEmpty());
}

// A mark needs more than 40 px from the last one, counted from 0 at the start. With x at 5, 15, 25
// and so on, 45 is the first to qualify; 85 is exactly 40 further and does not, so 95 follows,
// then every 50 px up to 295.
TEST_F(ChartDrawing, SelectionMarksLieMoreThanFortyPixelsApartOnTheSelectedLineOnly) {
  for (int i = 0; i < kShown; ++i)
    chart->xPositions[i] = 5 + 10 * i;
  const Series values = ramp();
  struct Case {
    const char* name;
    IChartObject* selected;
    int line;
    QVector<double> xs;
  };
  const Case cases[] = {
      {"the selected line", object, 2, {45, 95, 145, 195, 245, 295}},
      {"another line of the selected object", object, 3, {}},
      {"nothing selected", nullptr, 2, {}},
  };
  // Marks need both the selected object and the selected line to match, so each of the last two
  // cases breaks one of these conditions.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart->selectedObject = c.selected;
    chart->selectedLine = 2;
    // Reset so that the check below sees what this call did; the flag must become true only if a
    // mark was drawn.
    chart->marksDrawn = false;
    draw([&](QPainter& p) { chart->DrawZBLine(p, kRegion, 0, c.line, values.data(), colour, 1); });
    QVector<double> xs;
    for (const QPointF& m : marks()) {
      xs << m.x();
      // Inverts x = 5 + 10 * i to find the marked bar: 45 gives shown position 4, whose value is
      // 34.
      const int shown = (int(m.x()) - 5) / 10;
      EXPECT_EQ(m.y(), int(y(values[size_t(kFirst + shown)]))) << m.x();
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(chart->marksDrawn, !c.xs.isEmpty());
  }
  // Sticks mark their tops with the same spacing.
  chart->selectedObject = object;
  // The last case left no object selected, so it is selected again first. The selected line is
  // still 2, which is the line number passed here.
  draw([&](QPainter& p) { chart->DrawStick(p, kRegion, 0, 2, values.data(), colour, 1); });
  EXPECT_EQ(marks().size(), 6);
}

// The two members share the zero line as the foot of their sticks but differ in rounding:
// DrawLineStick truncates its sticks and not its line, while DrawColorStick keeps the exact y of
// the zero line.
TEST_F(ChartDrawing, LineSticksAndColourSticksStandOnTheZeroLine) {
  Series values = ramp();
  values[size_t(kFirst + 12)] = NaN;
  draw([&](QPainter& p) { chart->DrawLineStick(p, kRegion, 0, 0, values.data(), colour, 1); });
  const auto lines = of(Kind::Polyline);
  ASSERT_EQ(lines.size(), 2);
  // The gap at shown bar 12 leaves 12 vertices before it and 17 after it, 29 in all, and the stick
  // at that bar is left out as well.
  EXPECT_EQ(lines[0].points.size() + lines[1].points.size(), kShown - 1);
  EXPECT_EQ(lines[1].points[0], QPointF(x(13), y(20 + kFirst + 13)));  // not truncated
  const auto sticks = of(Kind::Line);
  ASSERT_EQ(sticks.size(), kShown - 1);
  EXPECT_EQ(sticks[0].lines[0], QLineF(int(x(0)), int(y(0)), int(x(0)), int(y(20 + kFirst))));

  // Red sticks first, then green; marks keep their spacing across both.
  for (int i = 0; i < kShown; ++i)
    chart->xPositions[i] = 5 + 10 * i;
  // Overwrites the gap too, so all 30 bars have a value. The first shown bar is absolute bar 10,
  // so even shown positions are positive and odd ones negative, 15 of each.
  for (int b = 0; b < kBars; ++b)
    values[size_t(b)] = b % 2 == 0 ? 30 : -30;
  chart->selectedObject = object;
  chart->selectedLine = 1;
  draw([&](QPainter& p) { chart->DrawColorStick(p, kRegion, 0, 1, values.data()); });
  const auto drawn = of(Kind::Line);
  ASSERT_EQ(drawn.size(), kShown);
  for (int i = 0; i < kShown; ++i) {
    // The record order is by colour and not by bar: the first 15 sticks are the positive ones, the
    // next 15 the negative ones.
    const bool red = i < kShown / 2;
    EXPECT_EQ(drawn[i].pen.color(), skinColour(red ? "KP" : "KN")) << i;
    EXPECT_EQ(drawn[i].lines[0].y1(), y(0)) << i;
  }
  QVector<double> xs;
  for (const QPointF& m : marks())
    xs << m.x();
  // Positive sticks stand at 5, 25, 45 and so on. The first beyond 40 is 45; 85 is only 40
  // further, so 105 is next. The negative pass starts with 285 as the last mark, and its furthest
  // stick, at 295, is too near. A spacing that started again for that pass would put a mark at 55.
  EXPECT_EQ(xs, QVector<double>({45, 105, 165, 225, 285}));  // none on the green pass after 285
}

// A pair opens at the first bar where the first condition holds and closes at the next bar where
// the second does. Shown bar 4 falls inside the pair opened at 3 and is ignored. The pairs are 3
// to 6 and 10 to 12, three points each, all in a single record.
TEST_F(ChartDrawing, PointPairsRepeatTheOpeningPointBeforeTheClosingOne) {
  const Series cond1 = on({kFirst + 3, kFirst + 4, kFirst + 10}), cond2 = on({kFirst + 6, kFirst + 12});
  const Series values1 = filled(30), values2 = filled(70);
  draw([&](QPainter& p) {
    chart->xDrawPointDot(p, kRegion, 0, 0, cond1.data(), values1.data(), cond2.data(), values2.data(), colour, 2);
  });
  const auto points = of(Kind::Point);
  ASSERT_EQ(points.size(), 1);
  EXPECT_EQ(points[0].points, QPolygonF({QPointF(x(3), y(30)), QPointF(x(3), y(30)), QPointF(x(6), y(70)),
                                         QPointF(x(10), y(30)), QPointF(x(10), y(30)), QPointF(x(12), y(70))}));
  EXPECT_EQ(points[0].pen.widthF(), 2);
}

// Unlike DrawZBLine, which breaks at a bar without a value, xPloyLine skips the bars between and
// connects the ones that hold: 3, 7 and 20 become one line of three vertices, at exact
// coordinates.
TEST_F(ChartDrawing, APolylineJoinsTheBarsWhoseConditionHoldsAcrossTheGaps) {
  const Series cond = on({kFirst + 3, kFirst + 7, kFirst + 20});
  const Series price = ramp();
  draw([&](QPainter& p) { chart->xPloyLine(p, kRegion, 0, 0, cond.data(), price.data(), colour, 1, 1); });
  const auto lines = of(Kind::Polyline);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].points, QPolygonF({QPointF(x(3), y(20 + kFirst + 3)), QPointF(x(7), y(20 + kFirst + 7)),
                                        QPointF(x(20), y(20 + kFirst + 20))}));
  EXPECT_EQ(lines[0].pen.style(), Qt::DashLine);  // style word 1

  const Series never = filled(0);
  // With a condition that never holds, not even an empty polyline may be recorded.
  draw([&](QPainter& p) { chart->xPloyLine(p, kRegion, 0, 0, never.data(), price.data(), colour, 1, 0); });
  EXPECT_TRUE(device.records().isEmpty());
}

// A later start replaces an earlier one that has not been closed: with starts at 2 and 4 and an
// end at 9, the segment runs from 4 to 9. This is the opposite of xDrawPointDot and xFillBack,
// which keep the first start.
TEST_F(ChartDrawing, DrawLineRunsFromTheLatestStartBeforeEachEnd) {
  // Must equal the pitch used in SetUp, as it places bars left of the first shown one.
  const double pitch = 8;
  const double right = chart->regions[kRegion].plotRect.right();
  Series price1(kBars), price2(kBars);
  for (int b = 0; b < kBars; ++b) {
    // One price rises and the other falls, so an end point taken from the wrong series gets a
    // different y. At shown bars 4 and 9 the segment runs from 44 to 61.
    price1[size_t(b)] = 30 + b;
    price2[size_t(b)] = 80 - b;
  }
  struct Case {
    const char* name;
    Series cond1, cond2, expand;
    QVector<QLineF> lines;
  };
  // In the second case the start is absolute bar 4, six bars before the first shown one, so it is
  // expected 6 * 8 = 48 px left of x(0), at the price 34. The start must be looked for from the
  // beginning of the series and not only among shown bars. In the third case a y2 of 0 means "not
  // compared here".
  const Case cases[] = {
      {"one segment",
       on({kFirst + 2, kFirst + 4}),
       on({kFirst + 9}),
       filled(0),
       {QLineF(x(4), y(30 + kFirst + 4), x(9), y(80 - kFirst - 9))}},
      {"a start before the first shown bar",
       on({4}),
       on({kFirst + 5}),
       filled(0),
       {QLineF(x(0) - (kFirst - 4) * pitch, y(34), x(5), y(80 - kFirst - 5))}},
      {"two extended segments",
       on({kFirst + 2, kFirst + 15}),
       on({kFirst + 8, kFirst + 20}),
       filled(1),
       // The first extension ends at the bar before the second start, the
       // last at the drawing area's right edge.
       {QLineF(x(2), y(30 + kFirst + 2), x(14), 0), QLineF(x(15), y(30 + kFirst + 15), right, 0)}},
      {"an end without a start", filled(0), on({kFirst + 8}), filled(0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draw([&](QPainter& p) {
      chart->xDrawLine(p, kRegion, 0, 0, c.cond1.data(), price1.data(), c.cond2.data(), price2.data(),
                       c.expand.data(), colour, 1, 0);
    });
    const auto drawn = of(Kind::Line);
    ASSERT_EQ(drawn.size(), c.lines.size());
    for (int i = 0; i < drawn.size(); ++i) {
      const QLineF got = drawn[i].lines[0], want = c.lines[i];
      EXPECT_DOUBLE_EQ(got.x1(), want.x1());
      EXPECT_DOUBLE_EQ(got.y1(), want.y1());
      EXPECT_DOUBLE_EQ(got.x2(), want.x2());
      // The extended segments carry 0 as a placeholder; the end of the first one is checked
      // through its slope after the loop.
      if (want.y2() != 0) {
        EXPECT_DOUBLE_EQ(got.y2(), want.y2());
      }
    }
  }
  // An extension keeps the segment's slope.
  const Case& ext = cases[2];
  draw([&](QPainter& p) {
    chart->xDrawLine(p, kRegion, 0, 0, ext.cond1.data(), price1.data(), ext.cond2.data(), price2.data(),
                     ext.expand.data(), colour, 1, 0);
  });
  const QLineF first = of(Kind::Line)[0].lines[0];
  // In pixels per pixel, from the segment's own two ends: value 42 at shown bar 2 and value 62 at
  // shown bar 8. The extended end at x(14) has to lie on that same line, within rounding error.
  const double slope = (y(80 - kFirst - 8) - y(30 + kFirst + 2)) / (x(8) - x(2));
  EXPECT_NEAR(first.y2(), first.y1() + slope * (first.x2() - first.x1()), 1e-9);
}

// Narrow bars leave no room for full shapes, so the members choose a simpler one from the pitch.
// The cases sit on both sides of the limits at 6 px for circles and 10 px for crosses.
TEST_F(ChartDrawing, DotsTakeTheirShapeFromTheBarPitch) {
  // Only one bar has a value, so all that is recorded belongs to one dot.
  const Series values = on({kFirst + 5}, 50, NaN);
  struct Case {
    const char* name;
    bool cross;
    double pitch;
    std::function<void()> check;
  };
  // Flattens the lines of all records, so it does not matter whether a shape was drawn in one call
  // or several. It returns a value, which rules out ASSERT; the count is therefore only an EXPECT.
  const auto lineSet = [&](int n) {
    QVector<QLineF> out;
    for (const auto& r : of(Kind::Line))
      out += r.lines;
    EXPECT_EQ(out.size(), n);
    return out;
  };
  // Each check runs after its own drawing, so it reads the records of that case. An ASSERT inside
  // leaves just that check, not the whole test.
  const Case cases[] = {
      {"circles from a 6-px pitch", false, 6,
       [&] {
         const auto e = of(Kind::Ellipse);
         ASSERT_EQ(e.size(), 1);
         EXPECT_EQ(e[0].rect, QRectF(x(5) - 6, int(y(50)) - 6, 12, 12));
         EXPECT_EQ(e[0].pen.widthF(), 3);
       }},
      {"four neighbours below a 6-px pitch", false, 5,
       [&] {
         const int cx = int(x(5)), cy = int(y(50));
         QVector<QPointF> dots;
         for (const QLineF& l : lineSet(4)) {
           // A line whose ends are equal is a single dot of the pen.
           EXPECT_EQ(l.p1(), l.p2());
           dots << l.p1();
         }
         EXPECT_EQ(dots, QVector<QPointF>({QPointF(int(x(5) - 1), cy), QPointF(cx, cy - 1), QPointF(cx, cy + 1),
                                           QPointF(int(x(5) + 1), cy)}));
       }},
      {"small crosses below a 5-px pitch", true, 4,
       [&] {
         const auto l = lineSet(2);
         EXPECT_EQ(l[0].dx(), 2);
         EXPECT_EQ(l[0].dy(), 2);
       }},
      {"middle crosses below a 10-px pitch", true, 9,
       [&] {
         const auto l = lineSet(2);
         EXPECT_EQ(l[0].dx(), 4);
         EXPECT_EQ(l[1].dy(), 4);
       }},
      {"the skin's cross from a 10-px pitch", true, 10,
       [&] {
         const auto paths = of(Kind::Path);
         ASSERT_EQ(paths.size(), 1);
         EXPECT_EQ(paths[0].path.boundingRect(), QRectF(x(5) - 3, int(y(50)) - 3, 6, 6));
         EXPECT_EQ(paths[0].pen.color(), colour);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Changes the pitch alone; the same 30 bars stay in view, so shown position 5 keeps its value.
    chart->showBars(kShown, c.pitch);
    draw([&](QPainter& p) {
      if (c.cross)
        chart->DrawCrossDot(p, kRegion, 0, 0, values.data(), colour, 3);
      else
        chart->DrawCircleDot(p, kRegion, 0, 0, values.data(), colour, 3);
    });
    c.check();
  }
}

// A width of 3 gives a horizontal dash one pixel long at the truncated point. A width of 6 gives a
// filled square of that side, whose corner is half the width, 3 px, up and left of the point and
// is truncated only after the subtraction.
TEST_F(ChartDrawing, PointDotsAreDashesOrSquaresByWidth) {
  const Series values = on({kFirst + 5}, 50, NaN);
  draw([&](QPainter& p) { chart->DrawPointDot(p, kRegion, 0, 0, values.data(), colour, 3); });
  ASSERT_EQ(of(Kind::Line).size(), 1);
  EXPECT_EQ(of(Kind::Line)[0].lines[0], QLineF(int(x(5)), int(y(50)), int(x(5) + 1), int(y(50))));
  draw([&](QPainter& p) { chart->DrawPointDot(p, kRegion, 0, 0, values.data(), colour, 6); });
  ASSERT_EQ(of(Kind::Rect).size(), 1);
  EXPECT_EQ(of(Kind::Rect)[0].rect, QRectF(int(x(5) - 3), int(y(50) - 3), 6, 6));
  EXPECT_EQ(of(Kind::Rect)[0].brush.color(), colour);
}

// High is 70 and low is 30 in all cases, so there is room for wicks on both sides of the body. A
// hollow body needs two separate wicks, as a single one would show through it; a filled body needs
// only one.
TEST_F(ChartDrawing, FormulaCandlesAreColouredByTheSkin) {
  struct Case {
    const char* name;
    double open, close;
    const char* key;
    int rects, filled, lines;
  };
  const Case cases[] = {
      {"rising: hollow body, two wicks", 40, 60, "KP", 1, 0, 2},
      {"falling: filled body, one wick", 60, 40, "KN", 0, 1, 1},
      {"flat: a level body and a wick", 50, 50, "LEVEL", 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // High and low are valid at all bars, open and close only at one. A bar that lacks any of them
    // must not be drawn, or the counts below would rise.
    const Series open = on({kFirst + 3}, c.open, NaN), close = on({kFirst + 3}, c.close, NaN);
    const Series high = filled(70), low = filled(30);
    draw([&](QPainter& p) {
      chart->DrawKLine(p, kRegion, 0, 0, open.data(), high.data(), low.data(), close.data(), 2);
    });
    const QColor want = skinColour(c.key);
    int rects = 0, filledRects = 0, lines = 0;
    for (const auto& r : device.records()) {
      // The style is tested before the colour, since a brush without a pattern still has a colour
      // that says nothing. Whatever fits none of the three forms is reported, so a stray shape or
      // a wrong pen width fails the test.
      if (r.kind == Kind::Rect && r.brush.style() == Qt::NoBrush && r.pen.color() == want)
        ++rects;
      else if (r.kind == Kind::Rect && r.brush.color() == want)
        ++filledRects;
      else if (r.kind == Kind::Line && r.pen.color() == want && r.pen.widthF() == 2)
        ++lines;
      else
        ADD_FAILURE() << "unexpected record " << int(r.kind);
    }
    EXPECT_EQ(rects, c.rects);
    EXPECT_EQ(filledRects, c.filled);
    EXPECT_EQ(lines, c.lines);
  }
}

// The bar's direction comes from the chart's own bars and not from an array passed in. A flat bar
// takes its direction from the previous close: bar 4 is flat at 10.5, under bar 3's close of
// 11.0005, so it is filled like a falling one.
TEST_F(ChartDrawing, VolumeBarsShowAtLeastOnePixelInTheirPriceBarsColour) {
  // With all 40 bars shown, shown positions and absolute bars are the same. Bar 0 then really has
  // no bar before it, the case in which a flat bar counts as rising.
  chart->showBars(kBars, 8);  // from bar 0 of the series
  // Bars: 0 flat (first of the series), 1 rising, 2 falling, 3 flat above
  // bar 2's close, 4 flat below bar 3's close.
  const double opens[] = {10, 10, 12, 11, 10.5}, closes[] = {10, 12, 11, 11.0005, 10.5};
  for (int b = 0; b < 5; ++b) {
    chart->bars[b].open = opens[b];
    chart->bars[b].close = closes[b];
  }
  const Series volume = {50, 60, 70, 80, 90};
  Series values = filled(NaN);
  // The other 35 bars stay NaN and must give no rectangle, so the five records match bars 0 to 4.
  std::copy(volume.begin(), volume.end(), values.begin());
  draw([&](QPainter& p) { chart->DrawVolStick(p, kRegion, 0, 0, values.data(), false, colour); });
  const auto rects = of(Kind::Rect);
  ASSERT_EQ(rects.size(), 5);
  const QColor kp = skinColour("KP"), kn = skinColour("KN");
  const bool hollow[] = {true, true, false, true, false};
  for (int b = 0; b < 5; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(rects[b].brush.style() == Qt::NoBrush, hollow[b]);
    // A hollow bar shows its colour in the pen and a filled one in the brush, so the place to look
    // depends on the shape.
    EXPECT_EQ(hollow[b] ? rects[b].pen.color() : rects[b].brush.color(), hollow[b] ? kp : kn);
    EXPECT_DOUBLE_EQ(rects[b].rect.top(), y(volume[size_t(b)]));
    EXPECT_DOUBLE_EQ(rects[b].rect.width(), chart->itemWidth);
  }

  // A tiny and a zero volume are one pixel high at the zero line.
  values = filled(NaN);
  // On a range of 100, a volume of 0.05 would be far less than a pixel high, and 0 would have no
  // height at all.
  values[0] = 0.05;
  values[1] = 0;
  // With the flag set, the bars are filled in the colour passed in, whatever their price bars do.
  draw([&](QPainter& p) { chart->DrawVolStick(p, kRegion, 0, 0, values.data(), true, colour); });
  const auto thin = of(Kind::Rect);
  ASSERT_EQ(thin.size(), 2);
  for (const auto& r : thin) {
    EXPECT_EQ(r.rect.height(), 1);
    EXPECT_NEAR(r.rect.top(), y(0), 0.5);
    EXPECT_EQ(r.brush.color(), colour);
  }
}

// DrawStickLine picks its shape in steps: width 0 gives a line from price to price, equal prices
// give a level line, and otherwise the EMPTY value decides between filled and hollow. A NaN there
// keeps the state of the bar before, so a single value at shown bar 2 still decides bar 6.
TEST_F(ChartDrawing, StickLinesAreLinesOrFilledOrHollowBodies) {
  // Half the body's width in pixels: 8 * 4 / 16 = 2, so a stick of width 4 is 4 px wide at this
  // pitch. The same factor gives 8 px for a width of 8.
  const double half = 8.0 * 4 / 16;  // pitch 8, width 4
  const QColor back = skinColour("BACK");
  struct Case {
    const char* name;
    double width, price1, price2;
    Series empty;
    // per drawn bar: 'v' vertical line, 'h' horizontal line, 'f' filled,
    // 'o' hollow (background fill and outline)
    const char* shapes;
  };
  const Case cases[] = {
      {"width 0: vertical lines", 0, 40, 60, filled(0), "vv"},
      {"equal prices: a line of the body's width", 4, 50, 50, filled(0), "hh"},
      {"EMPTY 0 filled, else hollow", 4, 40, 60, on({kFirst + 6}, 2, 0), "fo"},
      {"NaN keeps a filled state", 4, 40, 60, on({kFirst + 2}, 0, NaN), "ff"},
      {"NaN keeps a hollow state", 4, 40, 60, on({kFirst + 2}, 2, NaN), "oo"},
  };
  // Two bars hold, so each case expects two letters, the first for shown bar 2 and the second for
  // bar 6.
  const Series cond = on({kFirst + 2, kFirst + 6});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Series p1 = filled(c.price1), p2 = filled(c.price2);
    const Series& empty = c.empty;
    draw([&](QPainter& p) {
      chart->DrawStickLine(p, kRegion, 0, 0, cond.data(), p1.data(), p2.data(), c.width, empty.data(), colour);
    });
    QString got;
    const auto& records = device.records();
    for (int i = 0; i < records.size(); ++i) {
      const auto& r = records[i];
      if (r.kind == Kind::Line) {
        const QLineF l = r.lines[0];
        // Told apart by direction alone: a line from price to price has the same x at both ends.
        got += l.dx() == 0 ? 'v' : 'h';
        if (l.dx() != 0) {
          EXPECT_EQ(l.dx(), int(x(6) + half) - int(x(6) - half));
        }
      } else if (r.kind == Kind::Rect && r.brush.color() == colour) {
        got += 'f';
        EXPECT_DOUBLE_EQ(r.rect.width(), 2 * half);
      } else if (r.kind == Kind::Rect && r.brush.color() == back) {
        // A background fill must be followed by its outline, so the next record is checked for
        // existence before it is read.
        ASSERT_LT(i + 1, records.size());
        EXPECT_EQ(records[i + 1].brush.style(), Qt::NoBrush);  // the outline
        EXPECT_EQ(records[i + 1].pen.color(), colour);
        got += 'o';
        // The outline has been consumed with its fill; without this step it would be counted again
        // as an unknown shape.
        ++i;
      } else {
        got += '?';
      }
    }
    EXPECT_EQ(got, QString::fromLatin1(c.shapes));
  }
}

// Each body is painted as two rectangles that meet in the middle, each with its own gradient. Type
// 1 splits it into left and right halves of full height, type 2 into top and bottom halves of half
// the height, which is how the test tells the directions apart.
TEST_F(ChartDrawing, ThreeDimensionalBarsFillWithMirroredGradients) {
  const Series cond = on({kFirst + 4});
  const Series p1 = filled(40), p2 = filled(60);
  // Rows trunc(y(60)) + 1 .. trunc(y(40)): the body's bottom moves a pixel up.
  const double bodyHeight = int(y(40)) - int(y(60)) - 1;
  // The two halves of a mirrored gradient: both run from the colour at
  // the body's edge to the second colour at its middle.
  const auto checkHalves = [&](Qt::Orientation orientation, const QColor& first, const QColor& second) {
    const auto rects = of(Kind::Rect);
    ASSERT_EQ(rects.size(), 2);
    for (const auto& r : rects) {
      ASSERT_TRUE(r.brush.gradient());
      EXPECT_EQ(r.brush.gradient()->stops().first().second, first);
      EXPECT_EQ(r.brush.gradient()->stops().last().second, second);
    }
    if (orientation == Qt::Horizontal)
      EXPECT_DOUBLE_EQ(rects[0].rect.height(), bodyHeight);  // split into left and right
    else
      EXPECT_DOUBLE_EQ(rects[0].rect.height(), bodyHeight / 2);  // split into top and bottom
  };
  const QColor other(200, 0, 200);
  struct Case {
    const char* name;
    double type;
    Qt::Orientation orientation;
  };
  // Type 1.4 shows that the type is rounded and not compared exactly with 1.
  for (const Case& c : {Case{"type 1 across", 1, Qt::Horizontal}, Case{"type 2 along", 2, Qt::Vertical},
                        Case{"type 1.4 rounds to 1", 1.4, Qt::Horizontal}}) {
    SCOPED_TRACE(c.name);
    const Series type = filled(c.type);
    draw([&](QPainter& p) {
      chart->DrawStickLine3DEx(p, kRegion, 0, 0, cond.data(), p1.data(), p2.data(), 4, type.data(), colour, other);
    });
    checkHalves(c.orientation, colour, other);
  }
  // STICKLINE3D: white is the second colour; EMPTY other than 0 is hollow.
  const Series solid = filled(0), hollow = filled(1);
  draw([&](QPainter& p) {
    chart->DrawStickLine3D(p, kRegion, 0, 0, cond.data(), p1.data(), p2.data(), 4, solid.data(), colour);
  });
  checkHalves(Qt::Horizontal, colour, skinColour("WHITE"));
  // Both rounds expect the same hollow body, reached in two ways: EMPTY 1 for DrawStickLine3D and
  // type 0 for DrawStickLine3DEx. The series named `solid` holds zeros, which mean filled for the
  // first member but hollow for the second.
  for (const Series* typeOrEmpty : {&hollow, &solid}) {
    draw([&](QPainter& p) {
      if (typeOrEmpty == &hollow)
        chart->DrawStickLine3D(p, kRegion, 0, 0, cond.data(), p1.data(), p2.data(), 4, hollow.data(), colour);
      else  // type 0
        chart->DrawStickLine3DEx(p, kRegion, 0, 0, cond.data(), p1.data(), p2.data(), 4, solid.data(), colour,
                                 other);
    });
    const auto rects = of(Kind::Rect);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_EQ(rects[0].brush.color(), skinColour("BACK"));
    EXPECT_EQ(rects[1].pen.color(), colour);
    // Normalized, so that an outline drawn from bottom to top compares equal. It keeps the full
    // height between the two truncated prices, one pixel more than the gradient body.
    EXPECT_EQ(rects[1].rect.normalized(), QRectF(int(x(4) - 2), int(y(60)), 4, int(y(40)) - int(y(60))));
  }
}

// Vertices of every piece a band or region path holds, as polygons.
QList<QPolygonF> pieces(const RecordingDevice::Record& r) { return r.path.toSubpathPolygons(); }

// The first colour is for stretches where the first line is above the second, the other colour for
// those where it is below. At the crossing the edge must be interpolated; switching at a bar would
// leave the border off by up to a pitch.
TEST_F(ChartDrawing, ABandChangesColourExactlyWhereTheLinesCross) {
  const QColor up(255, 0, 0), down(0, 0, 255);
  Series v1(kBars), v2 = filled(50);
  for (int b = 0; b < kBars; ++b)
    v1[size_t(b)] = 50 + 2 * (b - kFirst - 10.5);  // crosses halfway between shown bars 10 and 11
  draw([&](QPainter& p) { chart->xDrawBand(p, kRegion, 0, 0, v1.data(), v2.data(), up, down); });
  auto paths = of(Kind::Path);
  // There is one path per colour, in the order of the colour arguments and not from left to right:
  // the stretch below comes first on the chart but second here.
  ASSERT_EQ(paths.size(), 2);
  // The first line is 49 at shown bar 10 and 51 at bar 11, so it meets 50 exactly halfway.
  const QPointF crossing((x(10) + x(11)) / 2, y(50));
  const QRectF below = paths[1].path.boundingRect(), above = paths[0].path.boundingRect();
  EXPECT_EQ(paths[0].brush.color(), up);
  EXPECT_EQ(paths[1].brush.color(), down);
  EXPECT_NEAR(below.right(), crossing.x(), 1e-9);
  EXPECT_NEAR(above.left(), crossing.x(), 1e-9);
  EXPECT_DOUBLE_EQ(below.left(), x(0));
  EXPECT_DOUBLE_EQ(above.right(), x(kShown - 1));
  // QPolygonF takes contains() from its list of points, so this asks whether the crossing is a
  // vertex, not whether it lies inside the area.
  EXPECT_TRUE(pieces(paths[0])[0].contains(crossing));

  // Touching without crossing: two pieces, both in the first colour.
  for (int b = 0; b < kBars; ++b)
    v1[size_t(b)] = 50 + std::abs(b - kFirst - 10);
  // The first line falls to 50 at shown bar 10 and rises again without going below. The piece is
  // still closed there and a new one begun, both ending on the touching point, but no path in the
  // second colour may appear.
  draw([&](QPainter& p) { chart->xDrawBand(p, kRegion, 0, 0, v1.data(), v2.data(), up, down); });
  paths = of(Kind::Path);
  ASSERT_EQ(paths.size(), 1);
  EXPECT_EQ(paths[0].brush.color(), up);
  const auto parts = pieces(paths[0]);
  ASSERT_EQ(parts.size(), 2);
  EXPECT_DOUBLE_EQ(parts[0].boundingRect().right(), x(10));
  EXPECT_DOUBLE_EQ(parts[1].boundingRect().left(), x(10));

  // A gap closes the piece; nothing valid draws nothing.
  v1[size_t(kFirst + 20)] = NaN;
  draw([&](QPainter& p) { chart->xDrawBand(p, kRegion, 0, 0, v1.data(), v2.data(), up, down); });
  // The gap splits the second piece into bars 10 to 19 and 21 to 29; with the first piece that
  // makes three.
  EXPECT_EQ(pieces(of(Kind::Path)[0]).size(), 3);
  const Series none = filled(NaN);
  draw([&](QPainter& p) { chart->xDrawBand(p, kRegion, 0, 0, none.data(), v2.data(), up, down); });
  EXPECT_TRUE(device.records().isEmpty());
}

// The start at shown bar 8 lies inside the span already opened at bar 5 and changes nothing, so
// there is one rectangle from 5 to 12. It covers the full height of the plot, since no prices are
// involved.
TEST_F(ChartDrawing, BackgroundsSpanFromTheFirstStartToTheNextEnd) {
  const Series cond1 = on({kFirst + 5, kFirst + 8}), cond2 = on({kFirst + 12}), type = filled(0);
  const QColor a(255, 0, 0), b(0, 0, 255);
  draw([&](QPainter& p) { chart->xFillBack(p, kRegion, 0, 0, cond1.data(), cond2.data(), type.data(), a, b); });
  const auto rects = of(Kind::Rect);
  ASSERT_EQ(rects.size(), 1);
  const QRectF plot = chart->regions[kRegion].plotRect;
  EXPECT_EQ(rects[0].rect, QRectF(x(5), plot.y(), x(12) - x(5), plot.height()));
  ASSERT_TRUE(rects[0].brush.gradient());
  EXPECT_EQ(rects[0].brush.gradient()->stops().first().second, a);
  EXPECT_EQ(rects[0].brush.gradient()->stops().last().second, b);

  draw([&](QPainter& p) { chart->xFillAllBack(p, kRegion, 0, 0, false, a, b); });
  ASSERT_EQ(of(Kind::Rect).size(), 1);
  EXPECT_EQ(of(Kind::Rect)[0].rect, plot);
  const auto* g = static_cast<const QLinearGradient*>(of(Kind::Rect)[0].brush.gradient());
  EXPECT_EQ(g->start().x(), g->finalStop().x());  // vertical
}

// The four numbers are edges in thousandths of the plot area: left 100, top 200, right 600, bottom
// 700, so both sides span 500. A negative edge means no drawing at all.
TEST_F(ChartDrawing, ARectangleAtThousandthsIsFilledAndFramed) {
  const QRectF plot = chart->regions[kRegion].plotRect;
  draw([&](QPainter& p) { chart->xDrawRectRelate(p, kRegion, 0, 0, 100, 200, 600, 700, colour); });
  const auto rects = of(Kind::Rect);
  ASSERT_EQ(rects.size(), 2);
  const int left = int(plot.x() + plot.width() / 1000 * 100), top = int(plot.y() + plot.height() / 1000 * 200);
  // Width and height are truncated on their own, not derived from truncated edges; computing the
  // right edge first could differ by a pixel. The fill and the frame must use the same rectangle.
  const QRectF want(left, top, int(500 * (plot.width() / 1000)), int(500 * (plot.height() / 1000)));
  EXPECT_EQ(rects[0].rect, want);
  EXPECT_EQ(rects[0].brush.color(), colour);
  EXPECT_EQ(rects[1].rect, want);
  EXPECT_EQ(rects[1].pen.color(), skinColour("WHITE"));
  draw([&](QPainter& p) { chart->xDrawRectRelate(p, kRegion, 0, 0, -1, 200, 600, 700, colour); });
  EXPECT_TRUE(device.records().isEmpty());
}

// There are ten slots of condition and colour, and a null condition is skipped. A run needs two
// bars because the area spans from the first bar's x to the last one's, which has no width for a
// single bar.
TEST_F(ChartDrawing, RegionFillsDrawRunsOfTwoBarsOrMore) {
  QColor colours[10];
  double* conds[10] = {};
  Series isolated = on({kFirst + 3}), run = on({kFirst + 10, kFirst + 11, kFirst + 12});
  conds[0] = isolated.data();
  conds[4] = run.data();
  colours[4] = colour;
  const Series p1 = filled(60), p2 = filled(40);
  draw([&](QPainter& p) { chart->DrawFILLRGN(p, kRegion, 0, 0, p1.data(), p2.data(), conds, colours); });
  const auto paths = of(Kind::Path);
  ASSERT_EQ(paths.size(), 1);  // the isolated bar draws nothing
  EXPECT_EQ(paths[0].brush.color(), colour);
  const QRectF area = paths[0].path.boundingRect();
  EXPECT_DOUBLE_EQ(area.left(), x(10));
  EXPECT_DOUBLE_EQ(area.right(), x(12));
  // The area is widened by 0.01 in value on both sides. The constant is a float in the drawing,
  // and its double value is not exactly 0.01, so the expected value has to pass through float as
  // well.
  EXPECT_DOUBLE_EQ(area.top(), y(60 + double(0.01f)));
  EXPECT_DOUBLE_EQ(area.bottom(), y(40 - double(0.01f)));
}

// The band starts just above the price and reaches up by a width given in pixels, not in values.
// Three runs are used: one at the first bar of the series, one at the top of the range and one
// still open at the last bar.
TEST_F(ChartDrawing, AFloatingRegionIsABandOfPixelsAboveTheLineInsideTheRange) {
  chart->showBars(kBars, 8);  // a run may start at bar 0 of the series
  const double top = chart->regions[kRegion].maxValue;
  QColor colours[10];
  double* conds[10] = {};
  Series cond = on({0, 1, 2, 3, 20, 21, 22, 38, 39}), price = filled(50), width = filled(10);
  // Covers exactly the middle run, so the other two keep the plain band at 50 for comparison.
  price[20] = price[21] = price[22] = top;  // a band there would leave the range
  conds[2] = cond.data();
  colours[2] = colour;
  draw([&](QPainter& p) { chart->DrawFLOATRGN(p, kRegion, 0, 0, price.data(), width.data(), conds, colours); });
  const auto paths = of(Kind::Path);
  ASSERT_EQ(paths.size(), 1);
  EXPECT_EQ(paths[0].brush.color(), colour);
  const auto parts = pieces(paths[0]);
  ASSERT_EQ(parts.size(), 3);
  // Half of the 8-px pitch: a run covers whole bar slots, so it extends this far beyond the outer
  // bars' x positions.
  const double half = 4;
  const double line = y(50 + double(0.01f));
  // The first run starts at the first shown bar with that bar's own edges
  // and reaches half a pitch before the bar after it.
  EXPECT_EQ(parts[0].boundingRect(), QRectF(x(0) - half, line - 10, x(4) - x(0), 10));
  EXPECT_EQ(parts[0].first(), QPointF(x(0) - half, line));
  // At the range's top the band is cut there instead of 10 px up.
  const double limit = y(top - double(0.01f)), edge = y(top + double(0.01f));
  for (int i : {20, 21, 22}) {
    // Asks for vertices again. At the top of the range the band runs from 0.01 below the maximum
    // to 0.01 above it, instead of rising by its 10 px.
    EXPECT_TRUE(parts[1].contains(QPointF(x(i), edge))) << i;
    EXPECT_TRUE(parts[1].contains(QPointF(x(i), limit))) << i;
  }
  // Confirms that what remains of the band is less than a pixel high, so it cannot spill over the
  // region's edge.
  EXPECT_LT(limit - edge, 1);
  // A run still open at the last shown bar ends half a pitch after it.
  EXPECT_DOUBLE_EQ(parts[2].boundingRect().right(), x(39) + half);
  EXPECT_EQ(parts[2].boundingRect().top(), line - 10);
}

// The count of decimals comes from a formula and may be any number, so it is limited to 0 .. 20
// before formatting. With no decimals the number is rounded, not cut: 3.64159 becomes 4.
TEST_F(ChartDrawing, NumbersAreFormattedWithABoundedCountOfDecimals) {
  const Series cond = on({kFirst + 3}), price = filled(50);
  struct Case {
    const char* name;
    double number;
    int decimals;
    QString text;
  };
  const Case cases[] = {
      {"two decimals", 3.14159, 2, "3.14"},
      {"NaN", NaN, 2, "nan"},
      {"a huge count is cut to 20", 3.14159, 1000000000, QString::number(3.14159, 'f', 20)},
      {"a negative count is 0", 3.64159, -5, "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Series number = filled(c.number);
    draw([&](QPainter& p) {
      chart->xDrawNumber(p, kRegion, 0, 0, cond.data(), price.data(), number.data(), c.decimals, colour);
    });
    const auto t = of(Kind::Text);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].text, c.text);
    EXPECT_EQ(t[0].pen.color(), colour);
    const QFont chartFont = context->skin()->GetFont(QStringLiteral("StockChart"), &device);
    EXPECT_EQ(t[0].font.family(), chartFont.family());
    EXPECT_EQ(t[0].font.pixelSize(), chartFont.pixelSize());
    EXPECT_NEAR(topLeft(t[0]).x(), x(3), 1e-9);
    EXPECT_NEAR(topLeft(t[0]).y(), y(50), 1e-6);
  }
  // One digit, the point and 20 decimals make 22 characters, the most this value may take.
  EXPECT_LE(cases[2].text.size(), 22);

  // The count as the formula hands it over, before it becomes an int.
  const std::pair<double, int> counts[] = {{2, 2},    {2.9, 2}, {-1, 0}, {NaN, 0},
                                           {-NaN, 0}, {1e300, 20}, {INFINITY, 0}, {-INFINITY, 0}};
  // The limiting has to happen on the double, because converting an out-of-range or NaN double to
  // int is undefined in C++. Fractions are cut, so 2.9 gives 2; 1e300 gives the upper limit, but
  // both infinities and NaN give 0.
  for (const auto& [count, want] : counts)
    EXPECT_EQ(chartdraw::numberDecimals(count), want) << count;
}

// The members differ in what their position means: fractions of the plot area, thousandths of it,
// pixels from its corner, or a bar and a price. They also differ in whether they draw once or at
// every bar where the condition holds.
TEST_F(ChartDrawing, FixedTextsSitAtFractionsOfTheDrawingArea) {
  const QRectF plot = chart->regions[kRegion].plotRect;
  const QPointF centre = plot.center();
  Series number(kBars);
  // Each bar has its own number, so the text reveals which bar was used: shown bar 5 is absolute
  // bar 15 and gives 15.250.
  for (int b = 0; b < kBars; ++b)
    number[size_t(b)] = b + 0.25;
  const Series cond = on({kFirst + 5, kFirst + 9});
  // The members take text as GBK bytes, and the recorded text is compared as Unicode, so the
  // conversion is tested too. The array must outlive the calls, which receive only a pointer into
  // it.
  const QByteArray gbk = toGBK(QStringLiteral("金叉"));

  draw([&](QPainter& p) { chart->xDrawNumberFix(p, kRegion, 0, 0, cond.data(), 0.5, 0.5, 0, number.data(), colour); });
  EXPECT_EQ(texts(), QString::number(kFirst + 5) + ".250");  // the first holding bar, 3 decimals

  struct Case {
    const char* name;
    double x, y;
    int type;
    QPointF at;  // top-left; for type 1 the right end is at x
  };
  const Case cases[] = {
      {"X 1.2 draws nothing", 1.2, 0.5, 0, {}},
      {"a quarter in, left-aligned", 0.25, 0.25, 0, {plot.x() + plot.width() / 4, plot.y() + plot.height() / 4}},
      {"type 1 ends at the centre", 0.5, 0.5, 1, centre},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draw([&](QPainter& p) {
      chart->xDrawTextFix(p, kRegion, 0, 0, cond.data(), c.x, c.y, c.type, gbk.constData(), colour);
    });
    const auto t = of(Kind::Text);
    // A case without a position expects no text; the default point is null, and no real position
    // in the table is.
    if (c.at.isNull()) {
      EXPECT_TRUE(t.isEmpty());
      continue;
    }
    ASSERT_EQ(t.size(), 1);  // once, though two bars hold
    EXPECT_EQ(t[0].text, QStringLiteral("金叉"));
    const double width = QFontMetricsF(t[0].font, &device).boundingRect(t[0].text).width();
    // For type 1 the position is the text's right end, so the measured width is added to the left
    // edge before comparing.
    EXPECT_NEAR(topLeft(t[0]).x() + (c.type == 1 ? width : 0), c.at.x(), 0.5);
    EXPECT_NEAR(topLeft(t[0]).y(), c.at.y(), 1e-6);
  }

  // Once per holding bar, with no range check.
  draw([&](QPainter& p) { chart->xDrawText_Fix(p, kRegion, 0, 0, cond.data(), 1.2, 0, 1, gbk.constData(), colour); });
  ASSERT_EQ(of(Kind::Text).size(), 2);
  // An x of 1.2 puts the text beyond the plot's right edge, and it is still drawn. xDrawTextFix
  // draws nothing for the same value.
  EXPECT_NEAR(of(Kind::Text)[0].position.x(), plot.x() + 1.2 * plot.width(), 1e-9);

  draw([&](QPainter& p) { chart->xDrawTextRelate(p, kRegion, 0, 0, 500, 500, gbk.constData(), colour); });
  ASSERT_EQ(of(Kind::Text).size(), 1);
  EXPECT_NEAR(topLeft(of(Kind::Text)[0]).x(), centre.x(), 1e-9);
  EXPECT_NEAR(topLeft(of(Kind::Text)[0]).y(), centre.y(), 1e-6);

  draw([&](QPainter& p) { chart->xDrawTextAbs(p, kRegion, 0, 0, 7, 9, gbk.constData(), colour); });
  ASSERT_EQ(of(Kind::Text).size(), 1);
  EXPECT_NEAR(topLeft(of(Kind::Text)[0]).x(), plot.x() + 7, 1e-9);

  // Texts at prices.
  const Series price = filled(30);
  draw([&](QPainter& p) { chart->xDrawText(p, kRegion, 0, 0, cond.data(), price.data(), gbk.constData(), colour); });
  ASSERT_EQ(of(Kind::Text).size(), 2);
  // The second record belongs to the second holding bar, shown position 9, so the texts follow the
  // order of the bars.
  EXPECT_NEAR(topLeft(of(Kind::Text)[1]).x(), x(9), 1e-9);
  EXPECT_NEAR(topLeft(of(Kind::Text)[1]).y(), y(30), 1e-6);
  EXPECT_EQ(of(Kind::Text)[1].pen.color(), colour);
}

// The condition must equal 1; another non-zero value such as 2 draws nothing. The icon is centred
// on the bar, 2 px away from the price, and its side is 16 px on a 10-px bar but grows to 24 px on
// a 24-px one.
TEST_F(ChartDrawing, IconsSitBesideThePriceWhereTheConditionIsOne) {
  const Series price = filled(50);
  OrvexSkin::CSkinImplement* skin = context->skin();
  const QImage three = skin->GetImage(QStringLiteral("drawicon3"), QSize(16, 16));
  ASSERT_FALSE(three.isNull()) << "the skin ships drawicon3";
  // If two numbers gave the same picture, the comparison below could not tell whether the right
  // icon was drawn.
  ASSERT_NE(three, skin->GetImage(QStringLiteral("drawicon4"), QSize(16, 16)));
  struct Case {
    const char* name;
    double cond;
    double itemWidth;
    bool above;
    int images;
    double side;
  };
  const Case cases[] = {
      {"condition 2 is not 1", 2, 6, false, 0, 0},
      {"below on 10-px bars", 1, 10, false, 1, 16},
      {"above on 24-px bars", 1, 24, true, 1, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set directly, without a new layout, so the icon size changes while the x positions stay.
    chart->itemWidth = c.itemWidth;
    const Series cond = on({kFirst + 7}, c.cond);
    draw([&](QPainter& p) { chart->DrawIcons(p, kRegion, 0, 0, cond.data(), price.data(), 3, c.above); });
    const auto images = of(Kind::Image);
    ASSERT_EQ(images.size(), c.images);
    if (!c.images)
      continue;
    const QRectF r = images[0].rect;
    EXPECT_EQ(r.size(), QSizeF(c.side, c.side));
    EXPECT_DOUBLE_EQ(r.center().x(), x(7));
    EXPECT_DOUBLE_EQ(c.above ? r.bottom() : r.top(), c.above ? y(50) - 2 : y(50) + 2);
    const QImage want = skin->GetImage(QStringLiteral("drawicon3"), QSize(int(c.side), int(c.side)));
    // Images of different formats do not compare equal even with the same picture, so the recorded
    // one is first brought to the expected format.
    EXPECT_EQ(images[0].image.convertToFormat(want.format()), want);
  }
  // One bar: shown bars only; a number without an image draws nothing.
  chart->itemWidth = 6;
  // The bar is absolute here: 12 is shown position 2, 9 lies just before the first shown bar and
  // 40 is one past the last. Number 999 has a valid bar but no image, so only the first call
  // leaves a record.
  draw([&](QPainter& p) {
    chart->DrawIcon(p, kRegion, 0, 0, kFirst + 2, 50, 3, true);
    chart->DrawIcon(p, kRegion, 0, 0, kFirst - 1, 50, 3, true);
    chart->DrawIcon(p, kRegion, 0, 0, kBars, 50, 3, true);
    chart->DrawIcon(p, kRegion, 0, 0, kFirst + 2, 50, 999, true);
  });
  ASSERT_EQ(of(Kind::Image).size(), 1);
  EXPECT_DOUBLE_EQ(of(Kind::Image)[0].rect.center().x(), x(2));
}

// All calls share one painter, so a single stray record from any of them fails the test. They
// cover a region index below and beyond the range, missing value, condition, colour and text
// pointers, and an object index far too large.
TEST_F(ChartDrawing, BadIndexesAndMissingArraysDrawNothing) {
  const Series values = ramp();
  draw([&](QPainter& p) {
    chart->DrawStick(p, -1, 0, 0, values.data(), colour, 1);
    chart->DrawStick(p, CBaseChartPanel::kMaxRegions, 0, 0, values.data(), colour, 1);
    chart->xDrawBand(p, kRegion, 0, 0, values.data(), nullptr, colour, colour);
    chart->DrawFILLRGN(p, kRegion, 0, 0, values.data(), values.data(), nullptr, nullptr);
    chart->xDrawText(p, kRegion, 0, 0, values.data(), values.data(), nullptr, colour);
    chart->DrawZBLine(p, kRegion, CBaseChartPanel::kMaxRegions * 100, 0, values.data(), colour, 1);
  });
  EXPECT_TRUE(device.records().isEmpty());
  // More shown bars than x positions: only the bars with one are drawn.
  chart->xPositions.resize(5);
  // 30 bars are still shown, but only five have an x, so the loop has to stop at the shorter of
  // the two.
  draw([&](QPainter& p) { chart->DrawStick(p, kRegion, 0, 0, values.data(), colour, 1); });
  EXPECT_EQ(of(Kind::Line).size(), 5);
}

}  // namespace

// A chart of formula output in both shipped skins, saved for a look: candles
// with a moving line, a band and icons above; volume sticks, formula bars,
// a floating region and texts below.
TEST_F(ChartDrawing, PaintsAChartOfFormulaOutputInBothSkins) {
  // Replaces the bars of the usual set-up and shows all 40, so shown positions equal absolute bars
  // below.
  chart->setBars(rising(kBars, 40, 0.5));
  chart->showBars(kBars, 16);
  // The candles, high and low included, stay within about 36 and 60, so the range 30 .. 70 holds
  // them with room for the icons.
  chart->appendObject(0, new RangeObject(30, 70));
  ASSERT_TRUE(chart->CalcOneRegionRatio(0));
  Series open(kBars), high(kBars), low(kBars), close(kBars), mean(kBars), volume(kBars);
  for (int b = 0; b < kBars; ++b) {
    const double wave = 8 * std::sin(b / 4.0);
    open[size_t(b)] = 48 + wave;
    // Repeats every three bars: falling, rising, flat. Bar 3 falls and bar 4 rises, which the
    // pixel checks at the end depend on.
    close[size_t(b)] = 48 + wave + (b % 3 == 0 ? -2 : b % 3 == 1 ? 2.5 : 0);
    high[size_t(b)] = std::max(open[size_t(b)], close[size_t(b)]) + 1.5;
    low[size_t(b)] = std::min(open[size_t(b)], close[size_t(b)]) - 1.5;
    mean[size_t(b)] = b < 4 ? NaN : 48 + 8 * std::sin((b - 2) / 4.0);
    volume[size_t(b)] = 30 + 25 * std::fabs(std::cos(b / 5.0));
    // The volume sticks take their colours from the chart's own bars, so these must agree with the
    // series drawn as candles.
    chart->bars[b].open = open[size_t(b)];
    chart->bars[b].close = close[size_t(b)];
  }
  const Series up = on({6, 31}), down = on({19});
  const Series band2 = filled(48), floatWidth = filled(12), sticks = on({3, 12, 25});
  // EMPTY is 1 at bar 12 only, so the picture shows one hollow stick between two filled ones.
  const Series p1 = filled(70), p2 = filled(85), hollow = on({12}, 1, 0);
  const QByteArray label = toGBK(QStringLiteral("多空分界"));
  QColor colours[10];
  double* conds[10] = {};
  Series floating = on({8, 9, 10, 11, 12, 13, 14});
  conds[0] = floating.data();
  colours[0] = QColor(230, 180, 60, 160);

  // The series are the same for both skins; colours are fetched inside the loop so that they
  // follow the skin just chosen.
  for (const char* name : {"dark", "light"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(name)));
    QImage image(800, 600, QImage::Format_ARGB32);
    // Filling with the background colour is also what lets the check of the hollow bar expect
    // "BACK" in its middle.
    image.fill(skinColour("BACK"));
    {
      // The inner block ends the painter before the pixels are read and the image is saved.
      QPainter p(&image);
      p.setPen(skinColour("AXIS"));
      for (int r = 0; r < 2; ++r)
        p.drawRect(chart->regions[r].plotRect);
      // The translucent band goes first, so that the candles and the line are painted over it and
      // stay clear.
      chart->xDrawBand(p, 0, 0, 0, mean.data(), band2.data(), QColor(220, 60, 60, 70), QColor(0, 170, 90, 70));
      chart->DrawKLine(p, 0, 0, 0, open.data(), high.data(), low.data(), close.data(), 1);
      chart->DrawZBLine(p, 0, 0, 0, mean.data(), QColor(240, 200, 60), 1.5);
      chart->DrawIcons(p, 0, 0, 0, up.data(), low.data(), 0, false);
      chart->DrawIcons(p, 0, 0, 0, down.data(), high.data(), 1, true);
      chart->xDrawText(p, 0, 0, 0, down.data(), high.data(), label.constData(), QColor(60, 130, 230));
      chart->xDrawTextRelate(p, 0, 0, 0, 20, 20, label.constData(), skinColour("LEVEL"));
      chart->DrawVolStick(p, kRegion, 0, 0, volume.data(), false, colour);
      chart->DrawFLOATRGN(p, kRegion, 0, 0, volume.data(), floatWidth.data(), conds, colours);
      chart->DrawStickLine(p, kRegion, 0, 0, sticks.data(), p1.data(), p2.data(), 6, hollow.data(),
                           QColor(60, 130, 230));
      chart->xDrawNumber(p, kRegion, 0, 0, sticks.data(), p2.data(), volume.data(), 1, skinColour("LEVEL"));
    }
    // A falling volume bar is filled in "KN", a rising one hollow in "KP".
    const int falling = 3, rising = 4;  // bars 3 and 4: close below / above open
    // Halfway between the volume's top and the zero line, well inside the bar. The floating region
    // starts at bar 8 and the stick at bar 3 only spans 70 to 85, so nothing else covers this
    // pixel.
    const QPoint fallingCentre(int(x(falling)), int((y(volume[falling]) + y(0)) / 2));
    EXPECT_EQ(image.pixelColor(fallingCentre), skinColour("KN"));
    const QPoint risingCentre(int(x(rising)), int((y(volume[rising]) + y(0)) / 2));
    EXPECT_EQ(image.pixelColor(risingCentre), skinColour("BACK"));
    // QImage::save does not create folders, so the folder has to exist first.
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/chart_drawing_%1.png").arg(QString::fromLatin1(name))));
  }
}
