// The intraday chart's painting on the recording device: what is drawn
// before the open, the price, volume, lead and overlay lines, the frame's
// section and hour lines, the axes' labels and the information line.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTranslator>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "quote/intraday/tests/intraday_fixture.h"
#include "quote/services/number_format.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using intradaytest::IntradayFixture;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

// Each test brings an intraday panel into a known state, paints it into a recording device and
// compares the recorded lines, polylines and texts with the panel's own scales and the skin's
// colours. Minutes, reference price and day data are written straight into the panel's fields, so
// the expected prices and positions follow from simple numbers. A full paint computes the plot
// geometry and scales; tests that draw an axis or the information line alone therefore paint first
// and then override what they need fixed. The records are sorted by pen colour, since a colour
// looked up by skin key is what tells a price line from an average line or a rising bar from a
// falling one. The last tests paint into real images instead, to store screenshots and to compare
// pixels.
constexpr int64_t kDay = 20261216;

// 2026-12-16 hh:mm:ss as a quote time.
int64_t quoteTime(int hh, int mm, int ss) { return kDay * 1000000000LL + hh * 10000000LL + mm * 100000LL + ss * 1000LL; }

// One recorded text with its pen colour and drawing position. The colour tells which kind of label
// it is, and the position lets the axis tests sort labels and measure the gaps between them.
struct Label {
  QString text;
  QColor colour;
  QPointF at;
};

// Base of all the tests here. It adds hand-made data, repeatable painting into one device and
// filters over the records to the common fixture. The filters read the last recording, so a helper
// that paints again replaces what they return.
class IntradayPaint : public IntradayFixture {
 protected:
  // A chart of 600000 whose minutes are `count` hand-made ones from 10.00
  // up by 0.01 against the reference 10.00.
  void chart(int count, int style = 2, QSize size = QSize(800, 600), const QMap<QByteArray, QByteArray>& dynamic = {}) {
    startPanel(style, size, dynamic);
    // A failed ASSERT inside a helper leaves that helper alone, not its caller. So this returns
    // early, and each test checks HasFatalFailure() again after calling chart().
    if (HasFatalFailure())
      return;
    panel->setPanelAttributeValue(6001, stockOf(1, "600000"));
    // Before the open the server keeps some answers back: the minutes are
    // set by hand anyway.
    orvex::testing::waitUntil([&] { return panel->pendingAnswers() == 0; });
    // The condition is never true, so this uses up its whole wait. It gives late answers time to
    // arrive before the minutes are replaced rather than after.
    orvex::testing::waitUntil([] { return false; }, 50);
    // The first minute gets 10.00 itself and the one at index j gets 10.00 + 0.01 * j, so the
    // minute at index 1, which is item 2 on the chart, stands at 10.01.
    setMinutes(count, 10.0, 0.01);
  }
  // Replaces the minutes and their count together, as the two must agree. The reference goes back
  // to 10.0 on every call, so a test that needs another one has to set it afterwards.
  void setMinutes(int count, double start, double step) {
    panel->minutes = minuteRun(count, kDay, start, step);
    panel->loadedMinutes = count;
    panel->referencePrice_ = 10.0;
  }
  // A multi-day view of `count` earlier days of 240 minutes before today,
  // each a wave around the reference.
  void showEarlierDays(int count) {
    panel->multiDay = true;
    panel->previousDays = count;
    for (int d = 0; d < count; ++d) {
      panel->dayReference[d] = panel->referencePrice_;
      // Plain subtraction on a yyyymmdd number, which gives real dates as long as it stays inside
      // the month: with count 3 the days are 20261213, 20261214 and 20261215.
      panel->dayDate[d] = kDay - count + d;
      const QVector<MinuteData> run = minuteRun(240, kDay - count + d, panel->referencePrice_, 0);
      for (int i = 0; i < 240; ++i) {
        MinuteData m = run[i];
        // The price swings by 1.2 percent and the average by 0.6 percent around the reference, for
        // 10.00 between 9.88 and 10.12. Adding d shifts the phase, so that the days differ from
        // one another.
        m.price = panel->referencePrice_ * (1 + 0.012 * std::sin(i / 20.0 + d));
        m.average = panel->referencePrice_ * (1 + 0.006 * std::sin(i / 40.0 + d));
        // Gives uneven bars between 50 and 249 without random numbers: minute 1 gets 50 + 37 = 87,
        // minute 6 gets 50 + 222 % 200 = 72.
        m.volume = 50 + (i * 37) % 200;
        // All days share one flat array with kDayMinutes slots per day, so day d starts at d *
        // kDayMinutes even though 240 slots of it are filled here.
        panel->dayMinutes[size_t(d) * CPTDynPanel::kDayMinutes + size_t(i)] = m;
      }
    }
  }
  // Asks the skin on each call instead of keeping the colour, so expectations follow the skin that
  // is in use at that moment.
  QColor colour(const char* key) const { return context->skin()->GetColor(QString::fromLatin1(key)); }
  // Paints the chart content (panel coordinates) into a fresh recording.
  void paint() {
    // Without clearing, the records of an earlier paint would stay in the device and be counted
    // again.
    device.clear();
    QPainter p(&device);
    panel->DrawIt(p);
  }
  // Draws one axis without the cursor mark. Mode 0 is the time axis, 1 the left and 2 the right
  // side axis. It uses the geometry and scales already in the panel, so a paint() has to come
  // before it.
  void paintAxis(int mode, QPointF origin) {
    device.clear();
    QPainter p(&device);
    panel->DrawAxisArea(p, origin, mode, false, 0);
  }
  // Picks lines by pen colour alone. Skin keys that share a colour can't be told apart here, which
  // is why many callers also check where a line ends.
  QVector<QLineF> linesOf(const char* key) const {
    QVector<QLineF> out;
    for (const auto& r : device.recordsOf(Kind::Line))
      if (r.pen.color() == colour(key))
        out += r.lines;
    return out;
  }
  // Narrows the colour match by exact pen style and width. In the frame that separates hour lines,
  // half-hour lines and section boundaries, which share the colour AXIS2.
  QVector<QLineF> linesOf(const char* key, Qt::PenStyle style, double width) const {
    QVector<QLineF> out;
    for (const auto& r : device.recordsOf(Kind::Line))
      if (r.pen.color() == colour(key) && r.pen.style() == style && r.pen.widthF() == width)
        out += r.lines;
    return out;
  }
  // Keeps one entry per recorded polyline, so a test can check the number of curves as well as the
  // number of points in each.
  QVector<QPolygonF> polylinesOf(const char* key) const {
    QVector<QPolygonF> out;
    for (const auto& r : device.recordsOf(Kind::Polyline))
      if (r.pen.color() == colour(key))
        out += r.points;
    return out;
  }
  // The texts stay in drawing order. Several tests depend on it: a caption is followed by its
  // value, and the cursor mark comes last.
  QVector<Label> labels() const {
    QVector<Label> out;
    for (const auto& r : device.recordsOf(Kind::Text))
      out.append({r.text, r.pen.color(), r.position});
    return out;
  }
  QStringList texts() const {
    QStringList out;
    for (const Label& l : labels())
      out << l.text;
    return out;
  }
  // Vertical lines at x (within half a pixel).
  static QVector<QLineF> at(const QVector<QLineF>& lines, double x) {
    QVector<QLineF> out;
    for (const QLineF& l : lines)
      if (std::fabs(l.x1() - x) < 0.5 && std::fabs(l.x2() - x) < 0.5)
        out.append(l);
    return out;
  }

  RecordingDevice device{QSize(800, 600)};
};

TEST_F(IntradayPaint, BeforeTheOpenOnlyTheAuctionStripIsDrawnUnlessAPastDayOrAClosedMarketIsShown) {
  // The clock has to stand before the open from the start, since the first case expects that the
  // minutes, although present, are not drawn.
  market->serverClock = QTime(9, 10);
  chart(5);
  ASSERT_FALSE(HasFatalFailure());
  panel->auctionView = true;
  AuctionDataBEx a{};
  // The two records lie 30 and 300 seconds after 09:15:00, and their flags 1 and 0 lead to the UP
  // and the DOWN bars checked below.
  a.time = quoteTime(9, 15, 30);
  a.price = 10.02;
  a.matchedVolume = 10;
  a.unmatchedVolume = 5;
  a.flag = 1;
  panel->auctionEx = {a};
  a.time = quoteTime(9, 20, 0);
  a.flag = 0;
  panel->auctionEx.append(a);
  struct Case {
    const char* what;
    int date;
    bool closed;
    bool lines;
  } cases[] = {
      {"today before the open", 0, false, false},
      {"a past day", 20261215, false, true},
      {"a market closed for the day", 0, true, true},
  };
  for (const Case& c : cases) {
    // The minutes and auction records stay the same in all three cases. The shown date and the
    // closed flag alone decide whether the price, average and volume are drawn, while the auction
    // strip is expected each time.
    SCOPED_TRACE(c.what);
    panel->showDate_ = c.date;
    panel->marketClosed_ = c.closed;
    paint();
    EXPECT_EQ(panel->linesShown, c.lines);
    EXPECT_EQ(!polylinesOf("PriceLine").isEmpty(), c.lines);
    EXPECT_EQ(!polylinesOf("AveLine").isEmpty(), c.lines);
    // A volume bar is a vertical line at a minute's x that ends on the volume area's bottom. Each
    // match adds 1, so five minutes must give exactly five bars, or none when the lines are held
    // back.
    int bars = 0;
    for (const auto& r : device.recordsOf(Kind::Line))
      for (const QLineF& l : r.lines)
        for (int k = 1; k <= 5; ++k)
          bars += l.x1() == panel->xPositions[k] && l.x2() == l.x1() && l.y2() == panel->volumeBottom;
    EXPECT_EQ(bars, c.lines ? 5 : 0);
    // The strip: the auction line from (L, M) and one bar pair per record
    // (UP above, DOWN below in this market).
    const QVector<QPolygonF> auction = polylinesOf("AuctionLine");
    ASSERT_EQ(auction.size(), 1);
    // The starting point on the reference line plus one point for each of the two records.
    ASSERT_EQ(auction[0].size(), 3);
    EXPECT_EQ(auction[0][0], QPointF(panel->plotLeft, panel->priceMiddle));
    // The strip's width stands for 600 seconds from 09:15, so 09:15:30 lies at 30 / 600, a
    // twentieth of the width, and 09:20:00 at 300 / 600, its middle.
    EXPECT_DOUBLE_EQ(auction[0][1].x(), panel->plotLeft + 30 * panel->auctionWidth / 600);
    EXPECT_DOUBLE_EQ(auction[0][2].x(), panel->plotLeft + 300 * panel->auctionWidth / 600);
    EXPECT_EQ(at(linesOf("UP"), auction[0][1].x()).size(), 2);
    EXPECT_EQ(at(linesOf("DOWN"), auction[0][2].x()).size(), 2);
  }
}

TEST_F(IntradayPaint, PriceVolumeLeadAndOverlayLinesFollowTheirRules) {
  chart(4);
  ASSERT_FALSE(HasFatalFailure());
  // With the fourth minute left at 10.03, the prices run 10.05, 10.05, 10.01, 10.03. Against the
  // reference 10.00 that gives up, level, down and up for the volume bars.
  panel->minutes[0].price = 10.05;  // above the reference
  panel->minutes[1].price = 10.05;  // level with minute 0
  panel->minutes[2].price = 10.01;  // below minute 1
  {
    SCOPED_TRACE("a stock that traded today starts at (x0, open)");
    panel->snapshot_.nkey = panel->currentStock().nkey;
    panel->snapshot_.openPrice = 9.90;
    panel->snapshot_.nowPrice = 10.03;
    paint();
    const QVector<QPolygonF> price = polylinesOf("PriceLine");
    ASSERT_FALSE(price.isEmpty());
    // Five points for four minutes: the open at slot 0 comes first, and the minute at index j
    // stands at xPositions[j + 1].
    EXPECT_EQ(price.last().size(), 5);
    EXPECT_DOUBLE_EQ(price.last()[0].x(), panel->xPositions[0]);
    EXPECT_DOUBLE_EQ(price.last()[0].y(), panel->GetYFromValue(9.90));
    EXPECT_DOUBLE_EQ(price.last()[1].x(), panel->xPositions[1]);
  }
  {
    SCOPED_TRACE("a suspended stock starts at its first minute");
    // To count as suspended here the stock has neither an open nor a current price, and its buy
    // and sell prices are cleared too. The open point then drops out and the line has four points,
    // from slot 1 on.
    panel->snapshot_.openPrice = panel->snapshot_.nowPrice = 0;
    std::fill(std::begin(panel->snapshot_.buyPriceArray), std::end(panel->snapshot_.buyPriceArray), 0.0);
    std::fill(std::begin(panel->snapshot_.sellPriceArray), std::end(panel->snapshot_.sellPriceArray), 0.0);
    paint();
    const QVector<QPolygonF> price = polylinesOf("PriceLine");
    ASSERT_FALSE(price.isEmpty());
    EXPECT_EQ(price.last().size(), 4);
    EXPECT_DOUBLE_EQ(price.last()[0].x(), panel->xPositions[1]);
  }
  {
    SCOPED_TRACE("volume bars: the first against the reference, then against the minute before");
    paint();
    const double V = panel->volumeBottom;
    // Looks for a vertical line of the colour at slot k whose second end is exactly the volume
    // bottom, so other lines that share the colour don't pass for a bar.
    const auto barAt = [&](const char* key, int k) {
      for (const QLineF& l : at(linesOf(key), panel->xPositions[k]))
        if (l.y2() == V)
          return true;
      return false;
    };
    EXPECT_TRUE(barAt("VOLUP", 1));
    EXPECT_TRUE(barAt("VOLLEVEL", 2));
    EXPECT_TRUE(barAt("VOLDOWN", 3));
    EXPECT_TRUE(barAt("VOLUP", 4));
  }
  {
    SCOPED_TRACE("item numbers left of x0 and the main region's y");
    // Left of the plot the answer is the first item, 1, for a single day but 0 in a multi-day
    // view. Both fields are put back afterwards because the next check uses the single-day chart.
    EXPECT_EQ(panel->GetItemNoFromX(panel->plotLeft - 5), 1);
    panel->multiDay = true;
    panel->previousDays = 2;
    EXPECT_EQ(panel->GetItemNoFromX(panel->plotLeft - 5), 0);
    panel->multiDay = false;
    panel->previousDays = 0;
    EXPECT_DOUBLE_EQ(panel->GetYPosOfRegion(0, 10.02, 0), panel->GetYFromValue(10.02) + 20);
  }
}

TEST_F(IntradayPaint, LeadBarsNeedThreeMinutesAndTheLargestReachesAThirdUp) {
  startPanel();
  ASSERT_FALSE(HasFatalFailure());
  panel->setPanelAttributeValue(6001, stockOf(1, "000001"));
  settle();
  // The lead bars depend on this flag, which the panel has set by now for the index 000001. If it
  // were off, the case with two minutes would pass without testing anything.
  ASSERT_TRUE(panel->leadLine);
  for (int n : {2, 3}) {
    SCOPED_TRACE(n);
    setMinutes(n, 3350, 1);
    // setMinutes() has just put the reference back to 10.0, which is far from an index level of
    // 3350.
    panel->referencePrice_ = 3350;
    for (int j = 0; j < n; ++j)
      panel->minutes[j].lead = j == 0 ? 6 : -3;
    paint();
    const double M = panel->priceMiddle, T = panel->chartTop;
    QVector<QLineF> up, down;
    // Lead bars are vertical and end on the middle line. The check leaves out other lines drawn in
    // the same colours.
    for (const QLineF& l : linesOf("KP"))
      if (l.y2() == M && l.x1() == l.x2())
        up.append(l);
    for (const QLineF& l : linesOf("KN"))
      if (l.y2() == M && l.x1() == l.x2())
        down.append(l);
    if (n < 3) {
      EXPECT_TRUE(up.isEmpty());
      EXPECT_TRUE(down.isEmpty());
      continue;
    }
    ASSERT_EQ(up.size(), 1);
    EXPECT_DOUBLE_EQ(up[0].x1(), panel->xPositions[1]);
    // The largest lead, 6, takes a third of the upper half. A lead of -3 is half as large, so its
    // bar reaches a sixth of that height, below the middle line.
    EXPECT_NEAR(up[0].y1(), M - (M - T) / 3, 1e-9);
    ASSERT_EQ(down.size(), 2);
    EXPECT_NEAR(down[0].y1(), M + (M - T) / 6, 1e-9);
  }
}

TEST_F(IntradayPaint, OverlaysStartOnTheReferenceLineAndTheTwelfthTakesTheFirstColourAgain) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  setMinutes(3, 10.5, 0.01);  // the shown stock's own line starts elsewhere
  const tagCodeWithMultiNames other = stockOf(1, "600000");
  StkInfo info{};
  ASSERT_TRUE(comm().GetStockCode(other, info));
  // The overlay is scaled by its own close, so a zero close would leave no reference to compare
  // with.
  ASSERT_GT(info.close, 0.001);
  // Starting at its own reference, it starts on the shown stock's 10.00.
  QVector<MinuteData> run = minuteRun(3, kDay, info.close, 0.1);
  for (int i = 0; i < 12; ++i)
    panel->overlays.append(other);
  // Minutes are kept per stock key, so this one run serves all twelve overlays of the same stock.
  panel->overlayMinutes[other.nkey] = run;
  paint();
  QVector<QColor> drawn;
  // An overlay is recognised by its three points and its start at slot 1 on the height of 10.00.
  // The shown stock's price line starts at 10.50 and so isn't counted.
  for (const auto& r : device.recordsOf(Kind::Polyline))
    if (r.points.size() == 3 && r.points[0] == QPointF(panel->xPositions[1], panel->GetYFromValue(10.0)))
      drawn.append(r.pen.color());
  ASSERT_EQ(drawn.size(), 12);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(drawn[i], colour(QStringLiteral("KLineOverlap%1").arg(i + 1).toLatin1().constData())) << i;
  // There are eleven overlay colours: index 11 wraps round to 0 and takes KLineOverlap1 again.
  EXPECT_EQ(drawn[11], colour("KLineOverlap1"));
}

TEST_F(IntradayPaint, AnEmptyRangeMapsToNoPointAndNoItem) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  paint();
  // Each case pairs a way to empty one scale with the mapping that divides by it. An empty range
  // must give a value that is not finite rather than a wrong but plausible position.
  struct Case {
    const char* what;
    std::function<void()> empty;
    std::function<double()> map;
  } cases[] = {
      {"price", [&] { panel->priceHalfRange = 0; }, [&] { return panel->GetYFromValue(10.1); }},
      {"price back", [&] { panel->chartTop = panel->priceMiddle; }, [&] { return panel->GetValFromY(0, 50); }},
      {"volume", [&] { panel->volumeMax = 0; }, [&] { return panel->GetYVolFromValue(100, true); }},
      {"holding", [&] { panel->holdMax = panel->holdMin = 5; }, [&] { return panel->GetYVolFromValue(5, false); }},
      {"volume ratio", [&] { panel->ratioMax = panel->ratioMin; }, [&] { return panel->GetYLbFromValue(1); }},
      {"indicator", [&] { panel->indicatorMax = panel->indicatorMin = 0; }, [&] { return panel->GetYZBFromValue(1); }},
      {"power", [&] { panel->powerMax = 0; }, [&] { return panel->GetYMmldFromValue(7); }},
      {"power difference", [&] { panel->powerMax = 0; }, [&] { return panel->GetYDiffFromValue(-7); }},
      {"lead", [&] { panel->leadMax = 0; }, [&] { return panel->GetYLxFromValue(3); }},
      {"lead, not finite", [&] { panel->leadMax = std::numeric_limits<double>::infinity(); },
       [&] { return panel->GetYLxFromValue(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Painting recomputes the scales, so the range emptied by the case before doesn't carry over
    // into this one.
    paint();  // fresh scales
    panel->indicatorMax = 2;  // nothing here sets the indicator range
    // Proves that the mapping works before its range is emptied, so a later non-finite result
    // comes from the emptying and not from the setup.
    ASSERT_TRUE(std::isfinite(c.map()));
    c.empty();
    EXPECT_FALSE(std::isfinite(c.map()));
  }
  paint();
  panel->pixelsPerMinute = 0;
  // With no width per minute an x can't be divided into items, so the answer falls back to the
  // first item.
  EXPECT_EQ(panel->GetItemNoFromX(500), 1);
  // Brings back a valid width per minute, so the next two checks test the odd x values and not the
  // zero width again.
  paint();
  // Converting NaN or a number far beyond the range of int to an int is undefined in C++, so such
  // an x has to be caught before the conversion. Both fall back to item 1.
  EXPECT_EQ(panel->GetItemNoFromX(std::nan("")), 1);
  EXPECT_EQ(panel->GetItemNoFromX(1e300), 1);
}

TEST_F(IntradayPaint, TheFrameDrawsSectionBoundariesAndHalfHourLines) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  const Qt::PenStyle hourStyle = Qt::PenStyle(context->skin()->DynamicFrameTimeLineStyle());
  // The pen style is how this test tells hour lines from dashed half-hour lines, so a skin that
  // used dashes for both would make the lists below meaningless.
  ASSERT_NE(hourStyle, Qt::DashLine);
  // The x of trading minute t on an axis of axisMinutes: minute 60 of 240 lies a quarter of the
  // way across the plot.
  const auto xOf = [&](int t) {
    return panel->plotLeft + (panel->plotRight - panel->plotLeft) * t / panel->axisMinutes;
  };
  // Time lines start at the chart top; section boundaries (width 2) one
  // pixel lower, day ends at the top.
  const auto timeLines = [&](Qt::PenStyle style) {
    QVector<int> at;
    // Width 1 and a start exactly at the chart top mark a time line, and the plot's left border is
    // left out. The inner loop turns each x back into its minute, so the result can be read as a
    // list of minutes.
    for (const QLineF& l : linesOf("AXIS2", style, 1))
      if (l.x1() == l.x2() && l.y1() == panel->chartTop && l.y2() == panel->pricePlotBottom && l.x1() > panel->plotLeft)
        for (int t = 1; t < panel->axisMinutes; ++t)
          if (std::fabs(l.x1() - xOf(t)) < 1e-6)
            at.append(t);
    return at;
  };
  const auto boundaries = [&](double top) {
    QVector<int> at;
    // Here t runs up to axisMinutes itself, unlike in timeLines, because the end of the last day
    // lies on the right edge and counts as a boundary.
    for (const QLineF& l : linesOf("AXIS2", Qt::SolidLine, 2))
      if (l.x1() == l.x2() && l.y1() == top && l.y2() == panel->pricePlotBottom)
        for (int t = 1; t <= panel->axisMinutes; ++t)
          if (std::fabs(l.x1() - xOf(t)) < 1e-6)
            at.append(t);
    return at;
  };
  {
    SCOPED_TRACE("one day, 240 minutes");
    paint();
    EXPECT_EQ(panel->axisMinutes, 240);
    // The two sections have 120 minutes each, so the lunch break is a single boundary at minute
    // 120. An hour line is expected there as well, one pixel higher.
    EXPECT_EQ(boundaries(panel->chartTop + 1), QVector<int>({120}));
    EXPECT_EQ(timeLines(hourStyle), QVector<int>({60, 120, 180}));
    EXPECT_EQ(timeLines(Qt::DashLine), QVector<int>({30, 90, 150, 210}));
  }
  {
    SCOPED_TRACE("three days: hourly only, day and lunch boundaries");
    panel->multiDay = true;
    panel->previousDays = 2;
    paint();
    EXPECT_EQ(panel->axisMinutes, 720);
    EXPECT_EQ(boundaries(panel->chartTop), QVector<int>({240, 480, 720}));
    EXPECT_EQ(boundaries(panel->chartTop + 1), QVector<int>({120, 360, 600}));
    EXPECT_TRUE(timeLines(Qt::DashLine).isEmpty());
    // 720 minutes hold twelve hours, and the line on the right edge is not counted, which leaves
    // eleven.
    EXPECT_EQ(timeLines(hourStyle).size(), 11);
    panel->multiDay = false;
    panel->previousDays = 0;
  }
}

TEST_F(IntradayPaint, SmallPanelsDrawHourLinesOnlyAndNarrowOnesNoLowerAreaLabel) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    const char* what;
    int style;
    int width;
    bool dashed;
    bool label;
  } cases[] = {
      {"style 2", 2, 800, true, false},
      {"style 1", 1, 800, false, false},
      {"style 8, wide", 8, 800, true, true},
      {"style 8, 300 wide", 8, 300, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->setPanelStyle(7, c.style);
    host->resize(c.width, 600);
    // The panel gets the resize event by hand, so its layout fits the new width at the next paint
    // without waiting for the event loop to deliver one.
    QResizeEvent resize(host->size(), QSize());
    panel->resizeEvent(&resize);
    paint();
    bool dashed = false;
    // Half-hour lines are the vertical dashed ones from the chart top. Horizontal dashed lines of
    // the frame are not counted.
    for (const QLineF& l : linesOf("AXIS2", Qt::DashLine, 1))
      dashed = dashed || (l.x1() == l.x2() && l.y1() == panel->chartTop);
    EXPECT_EQ(dashed, c.dashed);
    EXPECT_EQ(texts().contains(QStringLiteral("量比")), c.label);
  }
}


// The axes over a fixed scale: 4 price rows around 10.00 with a half-range
// of 0.40 (DrawFrame would recompute them, so the axes are drawn alone).
class IntradayAxes : public IntradayPaint {
 protected:
  // Call it after paint(), which provides the geometry but would compute these values anew, and
  // before paintAxis(). Four rows over 0.40 make steps of 0.10, which is 1 percent of 10.00.
  void fixScale() {
    panel->priceRows = 4;
    panel->referencePrice_ = 10.0;
    panel->priceHalfRange = 0.4;
  }
  QVector<QPair<QString, QColor>> coloured(std::initializer_list<const char*> keys) const {
    QVector<QPair<QString, QColor>> out;
    for (const Label& l : labels())
      for (const char* k : keys)
        if (l.colour == colour(k)) {
          out.append({l.text, l.colour});
          // Two keys may have the same colour in a skin; stopping at the first match lists such a
          // label once.
          break;
        }
    return out;
  }
  QStringList timeLabels() const {
    QVector<Label> all = labels();
    // Sorts from left to right, because the labels need not be drawn in the order of time. Labels
    // at the same x keep their drawing order.
    std::stable_sort(all.begin(), all.end(), [](const Label& a, const Label& b) { return a.at.x() < b.at.x(); });
    QStringList out;
    for (const Label& l : all)
      if (l.colour == colour("TIME"))
        out << l.text;
    return out;
  }
};

TEST_F(IntradayAxes, SideAxesLabelPricesAndPercentagesAroundTheReference) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  paint();
  fixScale();
  paintAxis(1, QPointF(0, 0));
  const auto row = [&](const char* text, const char* key) { return qMakePair(QString::fromLatin1(text), colour(key)); };
  // The order is the drawing order: the reference first, then the upper half from the top down,
  // then the lower half from the middle down. The left axis stops at 9.70, one row above the
  // bottom line where 9.60 would stand.
  EXPECT_EQ(coloured({"KP", "KN", "LEVEL"}),
            (QVector<QPair<QString, QColor>>{row("10.00", "LEVEL"), row("10.40", "KP"), row("10.30", "KP"),
                                             row("10.20", "KP"), row("10.10", "KP"), row("9.90", "KN"),
                                             row("9.80", "KN"), row("9.70", "KN")}));
  paintAxis(2, QPointF(panel->plotRight, 0));
  // The percentages below the reference carry no minus sign; the colour KN alone marks them as
  // falls. Unlike the left axis, this one also labels the bottom line, with 4.00%.
  EXPECT_EQ(coloured({"KP", "KN", "LEVEL"}),
            (QVector<QPair<QString, QColor>>{row("0.00%", "LEVEL"), row("4.00%", "KP"), row("3.00%", "KP"),
                                             row("2.00%", "KP"), row("1.00%", "KP"), row("1.00%", "KN"),
                                             row("2.00%", "KN"), row("3.00%", "KN"), row("4.00%", "KN")}));
}

// Side-axis labels never cover one another: without the information line
// the price area's lowest label and the volume scale's highest meet; rows
// closer than a line keep the labels drawn first.
TEST_F(IntradayAxes, SideAxisLabelsThatWouldCoverAnotherAreLeftOut) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  paint();
  // The height of one text line in the axis font is the smallest distance at which two labels
  // don't touch.
  const double line = context->skin()->textSize(host.get(), "StockAxis", "0").height();
  ASSERT_GT(line, 0);
  struct Case {
    int mode;
    int rows;
    QStringList volume;  // the volume scale's labels, bottom up
  } cases[] = {
      {2, 4, {MakeVol(500.0)}},  // 1000 would sit on the lowest percentage
      {1, 4, {MakeVol(500.0), MakeVol(1000.0)}},  // no price label at the bottom line
      {2, 40, {MakeVol(500.0)}},
      {1, 40, {MakeVol(500.0), MakeVol(1000.0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rows " << c.rows);
    fixScale();
    panel->priceRows = c.rows;
    panel->volumeRows = 2;
    panel->volumeMax = 1000;
    // Takes away the gap between the price plot and the volume area, so the lowest price label and
    // the highest volume label want the same place.
    panel->pricePlotBottom = panel->priceBottom;
    // The reference line lies halfway between the chart top and the plot's bottom, so it has to
    // move along with the new bottom.
    panel->priceMiddle = panel->chartTop + 0.5 * (panel->pricePlotBottom - panel->chartTop);
    ASSERT_GT(panel->volumeBottom, panel->priceBottom);
    paintAxis(c.mode, QPointF(c.mode == 1 ? 0 : panel->plotRight, 0));
    QVector<double> ys;
    for (const Label& l : labels())
      ys << l.at.y();
    std::sort(ys.begin(), ys.end());
    // In sorted order it is enough to compare neighbours: if each pair is at least a line apart,
    // no two labels overlap.
    for (int i = 1; i < ys.size(); ++i)
      EXPECT_GE(ys[i] - ys[i - 1], line) << "labels at " << ys[i - 1] << " and " << ys[i];
    QStringList volume;
    for (const auto& l : coloured({"AXISVOL"}))
      volume << l.first;
    EXPECT_EQ(volume, c.volume);
    // The reference and the top labels stay.
    const QStringList shown = texts();
    EXPECT_TRUE(shown.contains(c.mode == 1 ? "10.00" : "0.00%"));
    EXPECT_TRUE(shown.contains(c.mode == 1 ? "10.40" : "4.00%"));
  }
  // With room for every label nothing is left out.
  fixScale();
  paintAxis(2, QPointF(panel->plotRight, 0));
  // One reference label, four rows above it and four below make nine.
  EXPECT_EQ(coloured({"KP", "KN", "LEVEL"}).size(), 9);
}

TEST_F(IntradayAxes, TheCursorMarkShowsTheValueUnderTheCursor) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  paint();
  fixScale();
  // Full height of the volume area stands for 1000, so the cursor in its middle must read 500.
  panel->volumeMax = 1000;
  panel->powerMax = 500;
  const double T = panel->chartTop, M = panel->priceMiddle, A = panel->priceBottom, V = panel->volumeBottom;
  struct Case {
    const char* what;
    int mode;
    double y;
    QString mark;
  } cases[] = {
      {"left, reference line", 1, M, "10.00"},
      {"left, chart top", 1, T, "10.40"},
      {"right, chart top", 2, T, "4.00%"},
      {"left, volume area middle", 1, (A + V) / 2, "500"},
      {"right, volume area middle", 2, (A + V) / 2, "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    device.clear();
    {
      QPainter p(&device);
      panel->DrawAxisArea(p, QPointF(c.mode == 1 ? 0 : panel->plotRight, 0), c.mode, true, c.y);
    }
    ASSERT_FALSE(texts().isEmpty());
    // The mark is drawn after the axis labels, so it is the last text in the recording.
    EXPECT_EQ(texts().last(), c.mark);
  }
}

TEST_F(IntradayAxes, AnIndexLabelsItsVolumeInTenThousandsOfItsAmount) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  paint();
  panel->isIndex_ = true;
  panel->volumeRows = 2;
  panel->volumeMax = 120000;
  ASSERT_GT(panel->volumeBottom, panel->priceBottom);
  paintAxis(1, QPointF(0, 0));
  QStringList volume;
  for (const auto& l : coloured({"AXISVOL"}))
    volume << l.first;
  // Two rows up to 120000 give labels at 60000 and 120000. For an index each is multiplied by
  // 10000 before formatting, so the lower label stands for 600 million.
  EXPECT_EQ(volume, QStringList({MakeVol(60000.0 * 10000), MakeVol(120000.0 * 10000)}));
}

TEST_F(IntradayAxes, TimeLabelsMarkSectionOpensHoursAndTheClose) {
  chart(3);
  ASSERT_FALSE(HasFatalFailure());
  paint();
  // Section times are minutes after midnight: 570 is 09:30 and 690 is 11:30. A close that meets
  // the next section's open gets no label, so 13:00 stands where 11:30 would; the last close is
  // labelled, even if off the hour like 02:30.
  struct Case {
    const char* what;
    QVector<short> sections;  // open, close pairs
    bool auction;
    QStringList labels;
  } cases[] = {
      {"two sections", {570, 690, 780, 900}, false, {"09:30", "10:30", "13:00", "14:00", "15:00"}},
      {"with the auction view", {570, 690, 780, 900}, true, {"09:15", "09:30", "10:30", "13:00", "14:00", "15:00"}},
      {"a night section over midnight",
       {1260, 150},
       false,
       {"21:00", "22:00", "23:00", "00:00", "01:00", "02:00", "02:30"}},
      {"a section opening at 09:15", {555, 690}, false, {"09:15", "09:30", "10:30", "11:30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->sectionCount = c.sections.size() / 2;
    panel->axisMinutes = 0;
    for (int i = 0; i < panel->sectionCount; ++i) {
      panel->axisSections[i][0] = c.sections[2 * i];
      panel->axisSections[i][1] = c.sections[2 * i + 1];
      // Adding 1440 before the remainder keeps a section over midnight positive: from 1260 to 150
      // it is (150 - 1260 + 1440) % 1440 = 330 minutes.
      panel->axisMinutes += (c.sections[2 * i + 1] - c.sections[2 * i] + 1440) % 1440;
    }
    panel->auctionView = c.auction;
    paintAxis(0, QPointF(0, panel->chartBottom));
    EXPECT_EQ(timeLabels(), c.labels);
    // Each label's ink lies in the axis band, centred: a CJK font's line
    // box hung from the band's top sinks into the bottom border.
    const double middle = panel->chartBottom + panel->timeAxis / 2;
    for (const auto& r : device.recordsOf(Kind::Text)) {
      // Measures the painted glyphs rather than the font's line box, which can be taller than what
      // is seen. A text without ink has no position to check and is skipped.
      const QRectF ink = orvex::testing::inkBox(r);
      if (ink.isEmpty())
        continue;
      EXPECT_LE(ink.bottom(), panel->chartBottom + panel->timeAxis) << r.text.toStdString();
      EXPECT_NEAR(ink.center().y(), middle, 2) << r.text.toStdString();
    }
  }
}

// Runs the axis tests' helpers once per flag value. The parameter stays a string because it is
// handed to the skin settings as it is.
class IntradayAxisFlags : public IntradayAxes, public ::testing::WithParamInterface<const char*> {};

TEST_P(IntradayAxisFlags, TheSkinChoosesTheAxes) {
  const int flags = QByteArray(GetParam()).toInt();
  chart(3, 2, QSize(800, 600), {{"axis_flag", GetParam()}, {"axis_show_max_value", "false"}});
  ASSERT_FALSE(HasFatalFailure());
  paint();
  fixScale();
  // The time axis needs both low bits, the left axis bit 4 and the right axis bit 8. So "3" shows
  // the time axis alone, "12" both side axes, and "1" none, as one low bit is not enough.
  const bool time = (flags & 3) == 3, left = flags & 4, right = flags & 8;
  paintAxis(0, QPointF(0, panel->chartBottom));
  EXPECT_EQ(!timeLabels().isEmpty(), time);
  paintAxis(1, QPointF(0, 0));
  EXPECT_EQ(texts().contains(QStringLiteral("10.40")), left);
  paintAxis(2, QPointF(panel->plotRight, 0));
  EXPECT_EQ(texts().contains(QStringLiteral("3.00%")), right);
  // Without the max-value option the price-plot bottom has no percentage.
  EXPECT_EQ(texts().count(QStringLiteral("4.00%")), right ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, IntradayAxisFlags, ::testing::Values("3", "12", "1"));

// The information line (the skin's setting on) and the window it fills.
class IntradayInfo : public IntradayPaint {
 protected:
  void SetUp() override {
    chart(5, 2, QSize(800, 600), {{"show_price_info", "true"}});
    if (HasFatalFailure())
      return;
    // Makes the average equal to the price, so the line's average has a known value, such as 10.01
    // for the second minute.
    for (MinuteData& m : panel->minutes)
      m.average = m.price;
    // Gives the panel its geometry, which the information line needs when it is drawn alone later.
    paint();
  }
  // Draws the line for one item and returns its texts. Items count from 1, so item 2 is the minute
  // at index 1, 09:32. With fill set, the information window is asked for as well.
  QStringList info(int index, bool fill = false) {
    device.clear();
    QPainter p(&device);
    panel->DrawInfoArea(p, index, fill);
    return texts();
  }
  // The value drawn after a caption, with its colour.
  Label valueOf(const QString& caption) const {
    const QVector<Label> all = labels();
    for (int i = 0; i + 1 < all.size(); ++i)
      if (all[i].text == caption)
        return all[i + 1];
    return {};
  }
};

TEST_F(IntradayInfo, TheLineShowsWhatFitsOfTheMinute) {
  EXPECT_EQ(info(2), QStringList({"时间", "09:32", "成交量", "100", "现价", "10.01", "均价", "10.01", "涨跌", "0.01",
                                  "涨幅", "0.10%"}));
  EXPECT_EQ(info(0), info(1)) << "index 0 counts as 1";
  EXPECT_EQ(info(99).mid(0, 2), QStringList({"时间", "09:35"})) << "past the last minute: the last";
  // A minute without a price has no change to show. It must read 0.00 in the level colour, not a
  // fall of 10.00 or 100 percent.
  panel->minutes[0].price = 0;
  info(1);
  EXPECT_EQ(valueOf("涨跌").text, QStringLiteral("0.00"));
  EXPECT_EQ(valueOf("涨跌").colour, colour("LEVEL"));
  EXPECT_EQ(valueOf("涨幅").text, QStringLiteral("0.00%"));
  EXPECT_EQ(valueOf("涨幅").colour, colour("LEVEL"));
}

TEST_F(IntradayInfo, AnEarlierDayWithoutReferenceShowsNoPercentage) {
  panel->multiDay = true;
  // With one earlier day in front, item 1 is that day's first minute, so its own reference of 0 is
  // used and not today's 10.00.
  panel->previousDays = 1;
  panel->dayMinutes[0] = minuteRun(1, kDay - 1, 10.0)[0];
  panel->dayReference[0] = 0;
  info(1);
  EXPECT_EQ(valueOf("涨幅").text, QStringLiteral("--"));
  for (const QString& t : texts())
    EXPECT_FALSE(t.contains(QStringLiteral("inf")) || t.contains(QStringLiteral("nan"))) << t.toStdString();
}

TEST_F(IntradayInfo, ANarrowChartShowsOnlyTheTime) {
  host->resize(300, 600);
  QResizeEvent resize(host->size(), QSize());
  panel->resizeEvent(&resize);
  // At this width the time and its value still fit while the other pairs are dropped. Twenty
  // pixels less and even the time is left out.
  EXPECT_EQ(info(1), QStringList({"时间", "09:31"}));
  host->resize(280, 600);
  QResizeEvent smaller(host->size(), QSize());
  panel->resizeEvent(&smaller);
  EXPECT_TRUE(info(1).isEmpty()) << "no room for the line at all";
}

TEST_F(IntradayInfo, EnglishCaptionsComeFromTheTranslation) {
  // The wide host makes room for the last pair; otherwise "%Chg" could be dropped for lack of
  // space and the test would fail for the wrong reason.
  host->resize(1400, 600);  // the English captions are wider
  QResizeEvent resize(host->size(), QSize());
  panel->resizeEvent(&resize);
  QTranslator english;
  ASSERT_TRUE(english.load(QStringLiteral(":/QM/en_US/orvex_intraday.qm")));
  QCoreApplication::installTranslator(&english);
  const QStringList shown = info(1);
  // Taken out before the checks, so texts looked up later are again in the source language and the
  // application doesn't keep a translator that ends with this test.
  QCoreApplication::removeTranslator(&english);
  EXPECT_TRUE(shown.contains(QStringLiteral("Time")));
  EXPECT_TRUE(shown.contains(QStringLiteral("%Chg")));
  EXPECT_FALSE(shown.contains(QStringLiteral("时间")));
}

// Without the skin's setting nothing is drawn, but the window still gets
// the minute.
TEST_F(IntradayPaint, TheInformationWindowIsFilledEvenWithoutTheLine) {
  chart(5);
  ASSERT_FALSE(HasFatalFailure());
  paint();
  // The host is the parent and deletes the window. It starts hidden, so that being shown
  // afterwards is the work of DrawInfoArea().
  panel->infoWindow = new QWidget(host.get());
  panel->infoWindow->hide();
  device.clear();
  {
    QPainter p(&device);
    panel->DrawInfoArea(p, 2, true);
  }
  EXPECT_TRUE(texts().isEmpty());
  QWidget* w = panel->infoWindow.data();
  EXPECT_FALSE(w->isHidden());
  EXPECT_EQ(w->size(), QSize(180, 178));
  // The minute of the day for item 2: 9 * 60 + 32 = 572.
  EXPECT_EQ(w->property("minute").toInt(), 572);
  EXPECT_DOUBLE_EQ(w->property("referencePrice").toDouble(), 10.0);
  EXPECT_EQ(w->property("panelStyle").toInt(), 2);
  EXPECT_FALSE(w->property("isIndex").toBool());
  // The minute travels as the raw bytes of a MinuteData, so the size has to match before the bytes
  // are read back as one. The next statement copies it while the temporary byte array still
  // exists.
  EXPECT_EQ(w->property("minuteData").toByteArray().size(), int(sizeof(MinuteData)));
  const MinuteData shown = *reinterpret_cast<const MinuteData*>(w->property("minuteData").toByteArray().constData());
  EXPECT_DOUBLE_EQ(shown.price, 10.01);
  EXPECT_EQ(w->property("stock").toMap().value("code").toString(), QStringLiteral("600000"));
}

TEST_F(IntradayPaint, TheCompactTitleShowsPriceChangeAndAmountOrDashesWithoutReference) {
  chart(3, 6);
  ASSERT_FALSE(HasFatalFailure());
  paint();
  const QStringList normal = texts();
  ASSERT_FALSE(normal.isEmpty());
  // The first text drawn is the title, which carries the stock's code in brackets.
  EXPECT_TRUE(normal[0].contains(QStringLiteral("(600000)"))) << normal[0].toStdString();
  EXPECT_TRUE(normal.filter(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d\\d%$"))).size() >= 1);
  CurrStockDataEx q = snapshotOf(1, "600000");
  // Makes the snapshot later than the one already shown. In the format of quoteTime() 100000 is
  // one minute.
  q.quoteTime += 100000;
  q.tickCount += 1;
  // Without a previous close there is nothing to divide by, so dashes have to stand in for the
  // percentage.
  q.preClosePrice = 0;
  pushSnapshot(q);
  paint();
  EXPECT_TRUE(texts().contains(QStringLiteral("--")));
  for (const QString& t : texts())
    EXPECT_FALSE(t.contains(QStringLiteral("inf")) || t.contains(QStringLiteral("nan"))) << t.toStdString();
}

TEST_F(IntradayPaint, Screenshots) {
  startPanel();
  ASSERT_FALSE(HasFatalFailure());
  panel->auctionView = true;
  show(1, "600000");
  AuctionDataBEx a{};
  for (int i = 0; i < 20; ++i) {
    // One record every 30 seconds, from 09:15:00 for i = 0 to 09:24:30 for i = 19.
    a.time = quoteTime(9, 15 + i / 2, (i % 2) * 30);
    a.price = panel->referencePrice_ * (1 + 0.001 * (i % 7));
    a.matchedVolume = 1000 + 100 * i;
    a.unmatchedVolume = 300 + 50 * (i % 5);
    a.flag = i % 3;
    panel->auctionEx.append(a);
  }
  for (short setcode : {1, 0}) {
    const tagCodeWithMultiNames other = stockOf(setcode, "000001");
    StkInfo info{};
    if (!comm().GetStockCode(other, info))
      continue;
    panel->overlays.append(other);
    QVector<MinuteData> run = minuteRun(panel->loadedMinutes, kDay, info.close, info.close * 0.0004);
    // Replaces the straight run by a wave of 1 percent around the other stock's close. The setcode
    // shifts its phase, so the two overlays don't lie on each other.
    for (int i = 0; i < run.size(); ++i)
      run[i].price = info.close * (1 + 0.01 * std::sin(i / 9.0 + setcode));
    panel->overlayMinutes[other.nkey] = run;
  }
  screenshot("single_day");
  // The overlays and the auction strip belong to the first picture and are removed before the
  // multi-day one.
  panel->overlays.clear();
  panel->auctionView = false;
  showEarlierDays(2);
  screenshot("three_days");
  panel->multiDay = false;
  panel->previousDays = 0;
  panel->setPanelStyle(7, 6);
  host->resize(400, 300);
  QResizeEvent resize(host->size(), QSize());
  panel->resizeEvent(&resize);
  screenshot("compact_title");
  // Loading each picture back shows that the file was written and can be read as an image.
  for (const char* name : {"single_day", "three_days", "compact_title"})
    EXPECT_FALSE(QImage(QStringLiteral(SCREENSHOT_DIR "/intraday_%1.png").arg(name)).isNull()) << name;
}

// The earlier days of a multi-day view come from a kept layer while they
// would draw the same; after a change of anything they draw, the paint
// shows what drawing them in place shows.
TEST_F(IntradayPaint, TheEarlierDaysLayerShowsWhatDrawingInPlaceShows) {
  chart(240, 2, QSize(1000, 600));
  ASSERT_FALSE(HasFatalFailure());
  showEarlierDays(3);
  // Paints the whole panel into a new image, either with the kept layer for the earlier days or
  // with those days drawn in place. The switch stays as last set, so each call sets it.
  const auto image = [&](bool layer) {
    panel->earlierDaysLayerOn = layer;
    QImage out(host->size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter p(&out);
    panel->paintEvent(p);
    return out;
  };
  // Pixels apart by more than the rounding of blending a layer (a unit or
  // two of a channel where a translucent fill lies over a line).
  const auto differing = [](const QImage& a, const QImage& b) {
    // Images of different sizes count as different in every pixel. This is how the wider chart
    // passes the check that the change shows.
    if (a.size() != b.size())
      return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
      const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
      const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
      for (int x = 0; x < a.width(); ++x)
        n += std::abs(qRed(p[x]) - qRed(q[x])) > 2 || std::abs(qGreen(p[x]) - qGreen(q[x])) > 2 ||
             std::abs(qBlue(p[x]) - qBlue(q[x])) > 2 || std::abs(qAlpha(p[x]) - qAlpha(q[x])) > 2;
    }
    return n;
  };
  // Minute 100 of the second earlier day. That day is still in view after the case that shortens
  // the view to two days, and both minute cases change it through this reference.
  MinuteData& dayMinute = panel->dayMinutes[size_t(1) * CPTDynPanel::kDayMinutes + 100];
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"nothing changed", [] {}},
      {"a minute of an earlier day moved", [&] { dayMinute.price *= 1.008; }},
      {"a minute's volume grew", [&] { dayMinute.volume *= 3; }},
      {"another reference price: a new scale", [&] { panel->referencePrice_ = 10.4; }},
      {"one earlier day less", [&] { panel->previousDays = 2; }},
      {"a wider chart",
       [&] {
         host->resize(1100, 600);
         QResizeEvent resize(host->size(), QSize());
         panel->resizeEvent(&resize);
       }},
      {"a thicker price pen", [&] { panel->pricePen = 3; }},
      {"another skin", [&] { ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("light"))); }},
      {"the cursor's information line", [&] {
         // Turns on the cursor at item 50, whose information belongs to the cursor and not to the
         // days in the layer.
         panel->infoDrawn = panel->keyCursor = true;
         panel->cursorItem = 50;
       }},
  };
  // The changes add up: each case starts from the state the earlier ones left, so the order of the
  // table matters.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Painting with the layer on before the change gives the panel a layer of the old state. If
    // the change didn't renew it, the next image would show the old days.
    const QImage before = image(true);
    c.change();
    const QImage kept = image(true);
    EXPECT_EQ(differing(kept, image(false)), 0);
    // A second paint without any change has to match as well, whether the layer is reused or drawn
    // again.
    EXPECT_EQ(differing(kept, image(true)), 0) << "the layer drawn after the change";
    // strcmp() returns non-zero for different strings, so this skips the two named cases, in which
    // the picture need not change. In the others a visible difference proves that the change
    // reached the drawing at all.
    if (std::strcmp(c.what, "nothing changed") && std::strcmp(c.what, "the cursor's information line")) {
      EXPECT_GT(differing(before, kept), 0) << "the change shows";
    }
  }
  // The light skin chosen by one of the cases would otherwise stay selected.
  ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("dark")));
}

}  // namespace
