// Painting of the self-drawn lines: what each tool draws on a recording
// device or on an image, which record fields a paint writes, the selection
// and detail switches, and anchors or bars that are missing.
#include <gtest/gtest.h>
#include <gsl/gsl_fit.h>

#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <random>

#include "quote/chart/chart_letters.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/facade/chart_records.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"

using namespace Orvex;
using Device = orvex::testing::RecordingDevice;
using Kind = Device::Kind;

namespace {

constexpr quint32 kColour = 0xFA9D00;

class KLineDrawing : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(makeLineChart());
    kline->anchor = [this](int l, int w) { return kline->CPTChart::UTransToPoint(l, w); };
    kline->drawingMode = false;
    lines().clear();
    prepare(0);
  }
  void TearDown() override { lines().clear(); }

  QVector<DRAWLINE>& lines() { return context->config().getAllDrawLineData(); }
  // What the line display sets up before it paints a line of `region`.
  void prepare(int region) {
    kline->drawRegion = region;
    const QRectF r = kline->regions[region].rect.translated(kline->topLeft());
    kline->drawRect = r;
    kline->drawClipRect = r.adjusted(0, kline->topMargin, 0, 0);
  }
  // New bars clear the x tables: lay them out again on the same axis.
  void relayout() {
    ASSERT_TRUE(kline->CalcAllRatio(true, false));
    ChartRegion& r = kline->regions[0];
    r.minValue = 0;
    r.maxValue = 100;
    r.scale = r.plotRect.height() / 100;
    prepare(kline->drawRegion);
  }
  static DRAWLINE make(int kind) {
    DRAWLINE line = newDrawLine();
    line.nWay = kind;
    line.color = kColour;
    return line;
  }
  DRAWLINE make(int kind, int barS, double vS, int barE, double vE) {
    DRAWLINE line = make(kind);
    line.TimeS = timeOf(barS);
    line.fPriceS = vS;
    line.TimeE = timeOf(barE);
    line.fPriceE = vE;
    return line;
  }
  int add(const DRAWLINE& line) {
    lines().append(line);
    return lines().size() - 1;
  }
  void select(int index) {
    kline->selfLineIndex = int16_t(index);
    kline->dragTime = kline->bars[0].time;
    kline->dragY = 100;
  }
  qint32 timeOf(int bar) { return qint32(kline->bars[bar].time); }
  double X(int bar) { return kline->itemX[bar]; }
  double Y(double v) { return kline->GetYPosOfRegion(0, v, 0); }
  QRectF R() const { return kline->drawClipRect; }

  const QVector<Device::Record>& paint(int index, bool detail = true) {
    device.clear();
    QPainter p(&device);
    kline->MoveDrawPanRatio(p, index, detail, QPainter::CompositionMode_SourceOver);
    p.end();
    return device.records();
  }
  QImage paintImage(int index, bool detail = true) {
    QImage image(1000, 600, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    kline->MoveDrawPanRatio(p, index, detail, QPainter::CompositionMode_SourceOver);
    p.end();
    return image;
  }
  // Lines drawn, with their pens.
  QVector<QPair<QLineF, QPen>> drawnLines() const {
    QVector<QPair<QLineF, QPen>> out;
    for (const Device::Record& r : device.records())
      if (r.kind == Kind::Line)
        for (const QLineF& l : r.lines)
          out.append({l, r.pen});
    return out;
  }
  QStringList texts() const {
    QStringList out;
    for (const Device::Record& r : device.recordsOf(Kind::Text))
      out << r.text;
    return out;
  }
  QString joinedText() const { return texts().join(QString()); }
  // The 6 x 6 handles ("LEVEL" squares) drawn, by their centres.
  QVector<QPointF> handles() const {
    QVector<QPointF> out;
    for (const Device::Record& r : device.recordsOf(Kind::Rect))
      if (r.rect.size() == QSizeF(6, 6) && r.brush.style() != Qt::NoBrush)
        out << r.rect.center();
    return out;
  }
  bool hasLine(QPointF a, QPointF b, double tol = 0.01) const {
    for (const auto& l : drawnLines()) {
      const QLineF& x = l.first;
      if ((QLineF(x.p1(), a).length() <= tol && QLineF(x.p2(), b).length() <= tol) ||
          (QLineF(x.p1(), b).length() <= tol && QLineF(x.p2(), a).length() <= tol))
        return true;
    }
    return false;
  }

  Device device{QSize(1000, 600)};
};

bool near(QPointF a, QPointF b, double tol = 0.01) { return QLineF(a, b).length() <= tol; }

// Every kind, every switch: nothing is drawn while overlays are shown, and
// kinds outside the tools draw nothing.
TEST_F(KLineDrawing, OverlaysAndNonToolKindsDrawNothing) {
  for (int kind = -1; kind <= 33; ++kind) {
    SCOPED_TRACE(kind);
    lines().clear();
    const int i = add(make(kind, 5, 40, 20, 60));
    select(i);
    kline->hasOverlapedStock = true;
    EXPECT_TRUE(paint(i).isEmpty());
    kline->hasOverlapedStock = false;
    const bool tool = kind >= 1 && kind <= 31 && !(kind >= 20 && kind <= 22);
    if (!tool) {
      EXPECT_TRUE(paint(i).isEmpty());
    }
  }
}

// The selection shows only with detail on and a recorded hit; showing it
// sets the drawing marker.
TEST_F(KLineDrawing, HandlesOnlyForAShownSelection) {
  const int i = add(make(DRAW_SEGMENT, 5, 40, 20, 60));
  const struct {
    bool selected;
    int64_t dragTime, dragY;
    bool detail;
    int handles;
    bool marker;
  } cases[] = {
      {false, 1, 1, true, 0, true},   // another line is selected
      {true, 0, 0, true, 0, false},   // no hit recorded
      {true, 1, 0, true, 0, false},   {true, 0, 1, true, 0, false},
      {true, 1, 1, false, 0, false},  // detail off
      {true, 1, 1, true, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selected << c.dragTime << c.dragY << c.detail);
    kline->selfLineIndex = int16_t(c.selected ? i : i + 1);
    kline->dragTime = c.dragTime;
    kline->dragY = c.dragY;
    kline->lineMarksDrawn = false;
    paint(i, c.detail);
    EXPECT_EQ(handles().size(), c.handles);
    EXPECT_EQ(texts().size(), c.handles);  // a label per handle
    EXPECT_EQ(kline->lineMarksDrawn, c.marker);
  }
  // The handles sit on the anchors and the anchors are kept in the chart.
  select(i);
  paint(i);
  const QPointF a(X(5), Y(40)), b(X(20), Y(60));
  ASSERT_EQ(handles().size(), 2);
  EXPECT_TRUE(near(handles()[0], a) && near(handles()[1], b));
  EXPECT_TRUE(near(kline->handlePoints[0], a) && near(kline->handlePoints[1], b));
}

// Coordinate labels: the minute form on the minute periods, the day form
// elsewhere (120 minutes included).
TEST_F(KLineDrawing, CoordinateLabelsByPeriod) {
  const struct {
    Period period;
    bool minutes;
    const char* expected;
  } cases[] = {
      {PERIOD_MIN5, true, "(0603 09:35 , 12.500)"},  {PERIOD_MIN1, true, "(0603 09:35 , 12.500)"},
      {PERIOD_MIN60, true, "(0603 09:35 , 12.500)"}, {PERIOD_DAY, false, "(20240603 , 12.500)"},
      {PERIOD_MIN120, false, "(20240603 , 12.500)"}, {PERIOD_WEEK, false, "(20240603 , 12.500)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.period));
    if (c.minutes)
      putMinutes(60, QDate(2024, 6, 3), 9 * 60 + 35, 5);
    else
      putTradingDays(60, QDate(2024, 6, 3));
    relayout();
    kline->period = c.period;
    lines().clear();
    const int i = add(make(DRAW_SEGMENT, 0, 12.5, 10, 50));
    select(i);
    paint(i);
    ASSERT_FALSE(texts().isEmpty());
    EXPECT_EQ(texts()[0], QString::fromUtf8(c.expected));
  }
  // A custom period over 1-minute bars labels in the minute form.
  putMinutes(60, QDate(2024, 6, 3), 9 * 60 + 35, 5);
  relayout();
  kline->period = PERIOD_DAY;
  kline->customPeriodOn = true;
  kline->customPeriod.period = 0;
  kline->customPeriod.factor = 3;
  lines().clear();
  const int i = add(make(DRAW_SEGMENT, 0, 12.5, 10, 50));
  select(i);
  paint(i);
  ASSERT_FALSE(texts().isEmpty());
  EXPECT_EQ(texts()[0], QStringLiteral("(0603 09:35 , 12.500)"));
}

// Segments stop at their anchors; lines and rays run to R's border; the
// clip holds on the image.
TEST_F(KLineDrawing, SegmentsLinesAndRaysEndWhereTheyShould) {
  const QPointF a(X(10), Y(40)), b(X(20), Y(50));
  const double right = R().x() + R().width();
  const double slope = (b.y() - a.y()) / (b.x() - a.x());
  auto yAt = [&](double x) { return a.y() + (x - a.x()) * slope; };

  const int seg = add(make(DRAW_SEGMENT, 10, 40, 20, 50));
  paint(seg);
  EXPECT_TRUE(hasLine(a, b));

  const int ray = add(make(DRAW_MEASURE, 10, 40, 20, 50));
  paint(ray);
  EXPECT_TRUE(hasLine(a, QPointF(right, yAt(right))));

  const int whole = add(make(DRAW_LINE, 10, 40, 20, 50));
  paint(whole);
  ASSERT_EQ(drawnLines().size(), 1);
  const QLineF l = drawnLines()[0].first;
  EXPECT_NEAR(std::min(l.y1(), l.y2()), R().top(), 0.01);
  EXPECT_NEAR(std::max(l.y1(), l.y2()), R().bottom(), 0.01);
  EXPECT_EQ(drawnLines()[0].second.width(), 3);
  EXPECT_EQ(drawnLines()[0].second.style(), Qt::DashDotDotLine);
  EXPECT_EQ(drawnLines()[0].second.capStyle(), Qt::SquareCap);
  EXPECT_EQ(drawnLines()[0].second.joinStyle(), Qt::BevelJoin);

  // On an image: pixels on the line inside R are the line's colour, the
  // same line's continuation outside R stays untouched.
  const QImage image = paintImage(whole);
  auto lit = [&](QPointF p) {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const QColor c = image.pixelColor(int(p.x()) + dx, int(p.y()) + dy);
        if (c.red() > 120 && c.green() > 60 && c.blue() < 60)
          return true;
      }
    return false;
  };
  const double mx = (a.x() + b.x()) / 2;
  EXPECT_TRUE(lit(QPointF(mx, yAt(mx))));
  // The line's own height over R's top edge is outside: nothing there.
  const double xTop = a.x() + (R().top() - 8 - a.y()) / slope;
  if (xTop >= 0 && xTop < 1000 && R().top() - 8 >= 0) {
    EXPECT_FALSE(lit(QPointF(xTop, R().top() - 8)));
  }
  int outside = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1000; ++x)
      if (!R().adjusted(-1, -1, 1, 1).contains(QPointF(x, y)) && image.pixelColor(x, y) != QColor(Qt::black))
        ++outside;
  EXPECT_EQ(outside, 0);
}

// Parallel lines write the parallel's horizontal offset; a level base and
// an unmapped third point keep it.
TEST_F(KLineDrawing, ParallelLinesOffset) {
  DRAWLINE line = make(DRAW_PARALLEL, 10, 40, 20, 50);
  line.TimeR[0] = timeOf(15);
  line.fPriceR[0] = 30;
  line.TimeR[3] = -99;
  const int i = add(line);
  paint(i);
  const QPointF p0(X(10), Y(40)), p1(X(20), Y(50)), p2(X(15), Y(30));
  const double k = (p1.y() - p0.y()) / (p1.x() - p0.x());
  EXPECT_EQ(lines()[i].TimeR[3], qint64(std::trunc(p2.x() - std::trunc((p2.y() - p0.y()) / k + p0.x()))));
  EXPECT_GT(lines()[i].TimeR[3], 0);  // the third point lies right of the base at its height
  EXPECT_EQ(drawnLines().size(), 2);

  // A vertical base: the offset is the whole-pixel distance.
  lines()[i].TimeE = timeOf(10);
  lines()[i].fPriceE = 60;
  paint(i);
  EXPECT_EQ(lines()[i].TimeR[3], qint64(std::fabs(X(15) - X(10))));

  const struct {
    const char* what;
    int barE;
    double vE;
    qint64 timeR;
    int lines;
  } keep[] = {{"level base", 20, 40, timeOf(15), 2}, {"third point not loaded", 20, 50, 19000101, 1}};
  for (const auto& c : keep) {
    SCOPED_TRACE(c.what);
    lines()[i].TimeE = timeOf(c.barE);
    lines()[i].fPriceE = c.vE;
    lines()[i].TimeR[0] = c.timeR;
    lines()[i].TimeR[3] = -99;
    paint(i);
    EXPECT_EQ(lines()[i].TimeR[3], -99);
    EXPECT_EQ(drawnLines().size(), c.lines);
  }
  // The level base's parallel is level through the third point.
  lines()[i].TimeR[0] = timeOf(15);
  lines()[i].TimeE = timeOf(20);
  lines()[i].fPriceE = 40;
  paint(i);
  EXPECT_TRUE(hasLine(QPointF(R().left(), p2.y()), QPointF(R().right(), p2.y())));
}

TEST_F(KLineDrawing, PriceChannelCopiesAndLevelBase) {
  DRAWLINE line = make(DRAW_CHANNEL, 10, 40, 20, 50);
  line.TimeR[0] = timeOf(15);
  line.fPriceR[0] = 30;
  const int i = add(line);
  paint(i);
  EXPECT_EQ(drawnLines().size(), 3);
  lines()[i].fPriceE = 40;  // level base: no shifted copies
  paint(i);
  EXPECT_EQ(drawnLines().size(), 1);
}

// Trade lines: pens, the price box and the break lines' reference value.
TEST_F(KLineDrawing, TradeLines) {
  const struct {
    int kind;
    bool selected;
    double width;
    Qt::PenStyle style;
  } cases[] = {
      {DRAW_TRADE_REF, false, 1, Qt::DashLine},     {DRAW_TAKE_PROFIT, false, 2, Qt::DashLine},
      {DRAW_TAKE_PROFIT, true, 2, Qt::SolidLine},   {DRAW_STOP_LOSS, false, 2, Qt::DashLine},
      {DRAW_STOP_LOSS, true, 2, Qt::SolidLine},     {DRAW_BREAK_UP, false, 2, Qt::DashLine},
      {DRAW_BREAK_DOWN, true, 2, Qt::SolidLine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << c.selected);
    lines().clear();
    const int i = add(make(c.kind, 10, 40, 30, 40));
    if (c.selected)
      select(i);
    else
      kline->selfLineIndex = -1;
    paint(i);
    ASSERT_EQ(drawnLines().size(), 1);
    const auto l = drawnLines()[0];
    EXPECT_EQ(l.second.widthF(), c.width);
    EXPECT_EQ(l.second.style(), c.style);
    EXPECT_TRUE(near(l.first.p1(), QPointF(R().left(), Y(40))) || near(l.first.p2(), QPointF(R().left(), Y(40))));
    EXPECT_NEAR(std::fabs(l.first.dx()), R().width(), 0.01);
    EXPECT_EQ(handles().size(), c.selected && c.kind >= DRAW_BREAK_UP ? 2 : 0);
  }
  // The trade reference line's box when selected.
  lines().clear();
  DRAWLINE ref = make(DRAW_TRADE_REF, 10, 12.346, 30, 12.346);
  const int r = add(ref);
  select(r);
  paint(r);
  EXPECT_EQ(joinedText(), QStringLiteral("现价12.35"));
  bool box = false;
  for (const auto& rec : device.records())
    if (rec.kind == Kind::Path || rec.kind == Kind::Rect || rec.kind == Kind::Polygon) {
      const QRectF b = rec.kind == Kind::Path ? rec.path.boundingRect()
                                              : rec.kind == Kind::Rect ? rec.rect : rec.points.boundingRect();
      box = box || near(b.topLeft(), QPointF(500 - 90, Y(12.346) - 15), 1);
    }
  EXPECT_TRUE(box);
}

TEST_F(KLineDrawing, BreakLineReferenceValue) {
  // Anchors at bars 10 and 20 (values 20 and 30): the newest bar is 59.
  const int i = add(make(DRAW_BREAK_UP, 10, 20, 20, 30));
  lines()[i].referencePrice = 7;
  kline->selfLineIndex = -1;
  paint(i);
  EXPECT_EQ(lines()[i].referencePrice, 7);  // unselected: kept
  select(i);
  paint(i);
  EXPECT_DOUBLE_EQ(lines()[i].referencePrice, 20 + (59 - 10) * 1.0);
  lines()[i].TimeE = timeOf(40);  // moved: refreshed on the next paint
  paint(i);
  EXPECT_DOUBLE_EQ(lines()[i].referencePrice, 20 + (59 - 10) * (10.0 / 30));

  const struct {
    const char* what;
    qint32 s, e;
    int bar;
    double value;
  } refs[] = {
      {"through both anchors", timeOf(0), timeOf(1), 59, 20 + 59 * 10.0},
      {"same bar", timeOf(5), timeOf(5), -1, 0},
      {"start not loaded", 19000101, timeOf(5), -1, 0},
  };
  for (const auto& c : refs) {
    SCOPED_TRACE(c.what);
    DRAWLINE l = make(DRAW_BREAK_UP);
    l.TimeS = c.s;
    l.TimeE = c.e;
    l.fPriceS = 20;
    l.fPriceE = 30;
    const auto got = kline->CalcTradeRef(&l);
    EXPECT_EQ(got.first, c.bar);
    if (c.bar >= 0) {
      EXPECT_DOUBLE_EQ(got.second, c.value);
    }
  }
  // Both anchors on one bar while selected: the reference stays.
  lines()[i].TimeE = lines()[i].TimeS;
  lines()[i].referencePrice = 7;
  paint(i);
  EXPECT_EQ(lines()[i].referencePrice, 7);
  // No bars: no reference.
  kline->itemCount = 0;
  EXPECT_EQ(kline->CalcTradeRef(&lines()[i]).first, -1);
}

// The measure's text: bars spanned, change with the stock's decimals and
// the percentage; right-aligned near the right edge; "--" from 0.
TEST_F(KLineDrawing, MeasureText) {
  const int i = add(make(DRAW_MEASURE, 10, 20, 20, 25));
  paint(i);
  const int decimals = kline->priceDecimals();
  const QString change = QString::number(5.0, 'f', decimals);
  ASSERT_FALSE(texts().isEmpty());
  const double va = kline->GetValFromY(0, Y(20)), vb = kline->GetValFromY(0, Y(25));
  EXPECT_EQ(joinedText(), QStringLiteral("共11组数据,涨跌:%1,幅度:%2%")
                            .arg(vb - va, 0, 'f', decimals)
                            .arg((vb - va) * 100 / va, 0, 'f', 2));
  EXPECT_EQ(QString::number(vb - va, 'f', decimals), change);
  const double leftStart = device.recordsOf(Kind::Text)[0].position.x();
  EXPECT_NEAR(leftStart, X(10), 1.5);

  // 100 px from the right edge: right-aligned within the 300 px left of it.
  kline->anchor = [this](int, int w) { return w == 0 ? QPointF(900, 200) : QPointF(950, 150); };
  paint(i);
  ASSERT_FALSE(texts().isEmpty());
  const auto text = device.recordsOf(Kind::Text)[0];
  const double width = context->skin()->textSize(&device, QStringLiteral("StockText"), joinedText()).width();
  EXPECT_LE(text.position.x(), 900 - width + 1.5);
  EXPECT_GE(text.position.x(), 900 - width - 1.5);
  EXPECT_GE(text.position.x(), 600 - 1);

  // Start at 0: no infinite or undefined percentage.
  kline->anchor = [this](int, int w) { return w == 0 ? QPointF(X(10), Y(0)) : QPointF(X(20), Y(25)); };
  paint(i);
  EXPECT_TRUE(joinedText().endsWith(QStringLiteral("幅度:--%"))) << joinedText().toStdString();
  EXPECT_FALSE(joinedText().contains(QStringLiteral("inf")) || joinedText().contains(QStringLiteral("nan")));
}

// Golden section, percentage and band levels.
TEST_F(KLineDrawing, Levels) {
  const int i = add(make(DRAW_GOLDEN, 10, 10, 20, 20));
  paint(i);
  const double expected[] = {10, 12.36, 13.82, 15, 16.18, 18.09, 20, 26.18, 36.18};
  auto levels = drawnLines();
  ASSERT_EQ(levels.size(), 9);
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(levels[k].first.y1(), Y(expected[k]), 0.02 * std::fabs(Y(0) - Y(1)));
    EXPECT_EQ(levels[k].first.y1(), levels[k].first.y2());
    EXPECT_EQ(levels[k].first.x1(), R().left());
    EXPECT_EQ(levels[k].first.x2(), R().right());
    EXPECT_EQ(levels[k].second.style(), k == 0 || k == 8 ? Qt::SolidLine : Qt::DotLine);
    EXPECT_EQ(levels[k].second.color().rgb() & 0xFFFFFF, kColour);
  }
  // Labels for the levels above R's bottom band.
  QStringList golden;
  for (int k = 0; k < 9; ++k)
    if (R().top() < levels[k].first.y1() && levels[k].first.y1() < R().bottom() - 20)
      golden << szGOLD[k];
  EXPECT_GE(golden.size(), 8);
  EXPECT_EQ(texts(), golden);
  paint(i, false);
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(drawnLines().size(), 9);

  // Percentage lines: five dotted levels in the tool colour.
  lines()[i].nWay = DRAW_PERCENT;
  paint(i);
  levels = drawnLines();
  ASSERT_EQ(levels.size(), 5);
  const QColor tool = context->skin()->GetColor(QStringLiteral("DRAWLINETOOL"));
  for (const auto& l : levels) {
    EXPECT_EQ(l.second.style(), Qt::DotLine);
    EXPECT_EQ(l.second.color(), tool);
  }
  EXPECT_NE(tool.rgb() & 0xFFFFFF, kColour);
  lines()[i] = make(DRAW_BANDS, 10, 30, 20, 50);
  paint(i);
  EXPECT_EQ(drawnLines().size(), 9);
  EXPECT_EQ(texts().size(), 9);

  // A level less than 20 px above R's bottom gets no label.
  const double v = kline->GetValFromY(0, R().bottom() - 10);
  lines()[i] = make(DRAW_BANDS, 10, v, 20, 80);
  paint(i);
  EXPECT_FALSE(texts().contains(QStringLiteral("Base")));
  EXPECT_TRUE(texts().contains(QStringLiteral("100.0%")));
  // Selected: handles at R's middle on both anchors' heights.
  select(i);
  paint(i);
  const double mid = R().x() + R().width() / 2;
  ASSERT_EQ(handles().size(), 2);
  EXPECT_TRUE(near(handles()[0], QPointF(mid, Y(v))));
  EXPECT_TRUE(near(handles()[1], QPointF(mid, Y(80))));
}

TEST_F(KLineDrawing, CycleLines) {
  const int i = add(make(DRAW_CYCLE, 10, 40, 4, 40));
  select(i);
  paint(i);
  EXPECT_EQ(lines()[i].TimeR[0], 6);
  QVector<double> xs;
  for (const auto& l : drawnLines()) {
    EXPECT_EQ(l.first.x1(), l.first.x2());
    xs << l.first.x1();
  }
  QVector<double> want;
  for (int b = 4; b < 60; b += 6)
    want << X(b);
  EXPECT_EQ(xs, want);
  ASSERT_EQ(texts().size(), 1);
  EXPECT_EQ(texts()[0], QStringLiteral("间距:6"));
  EXPECT_NEAR(device.recordsOf(Kind::Text)[0].position.x(), X(4), 1);
  // Drawn at y 50: the skin puts the baseline one text height below.
  const double height = context->skin()->textSize(&device, QStringLiteral("StockChart"), texts()[0]).height();
  EXPECT_NEAR(device.recordsOf(Kind::Text)[0].position.y(), 50 + height, 0.5);
  // Two 6 x 3 handles on the first two lines.
  int small = 0;
  for (const auto& r : device.recordsOf(Kind::Rect))
    if (r.rect.size() == QSizeF(6, 3)) {
      EXPECT_TRUE(r.rect.left() == X(4) - 3 || r.rect.left() == X(10) - 3);
      EXPECT_EQ(r.rect.top(), R().y() + R().height() / 2 - 3);
      ++small;
    }
  EXPECT_EQ(small, 2);
  lines()[i] = make(DRAW_CYCLE, 30, 40, 58, 40);
  paint(i);
  EXPECT_EQ(lines()[i].TimeR[0], 28);
  EXPECT_EQ(drawnLines().size(), 2);
  // Both anchors on one bar: nothing, not even the text; length 0.
  lines()[i] = make(DRAW_CYCLE, 7, 40, 7, 30);
  EXPECT_TRUE(paint(i).isEmpty());
  EXPECT_EQ(lines()[i].TimeR[0], 0);
}

TEST_F(KLineDrawing, FibonacciTimeLines) {
  const int i = add(make(DRAW_FIBONACCI, 0, 40, 0, 40));
  select(i);
  paint(i);
  QVector<double> xs;
  for (const auto& l : drawnLines())
    xs << l.first.x1();
  const int offsets[] = {0, 1, 2, 3, 5, 8, 13, 21, 34, 55};
  QVector<double> want;
  for (int o : offsets)
    want << X(o);
  EXPECT_EQ(xs, want);
  EXPECT_EQ(texts().mid(0, 8), (QStringList{"1", "1", "2", "3", "5", "8", "13", "21"}));
  ASSERT_EQ(handles().size(), 1);
  EXPECT_EQ(handles()[0].x(), std::trunc(X(0)));
  // Scrolled left of the window: only offsets inside it.
  kline->firstItem = 10;
  paint(i);
  for (const auto& l : drawnLines())
    EXPECT_GE(l.first.x1(), X(10));
  EXPECT_EQ(drawnLines().size(), 4);  // 13, 21, 34, 55
  kline->firstItem = 0;
  // An anchor past the shown bars draws nothing.
  lines()[i].TimeE = 29000101;
  kline->period = PERIOD_MIN5;  // exact times: not found
  paint(i);
  EXPECT_GE(drawnLines().size(), 1);  // counted from bar -1: offsets 1, 2, 3, 5...
  EXPECT_EQ(drawnLines()[0].first.x1(), X(0));
}

// Regression lines against a plain least-squares fit.
TEST_F(KLineDrawing, RegressionValues) {
  for (int b = 0; b < 3; ++b) {
    kline->bars[20 + b].close = 10 + b;
    kline->bars[20 + b].high = 10 + b + 0.5;
    kline->bars[20 + b].low = 10 + b - 0.5;
  }
  const int i = add(make(DRAW_REGRESS_LINE, 20, 0, 22, 0));
  paint(i);
  EXPECT_NEAR(lines()[i].fPriceS, 10, 1e-9);
  EXPECT_NEAR(lines()[i].fPriceE, 12, 1e-9);
  ASSERT_GE(drawnLines().size(), 1);

  std::mt19937 random(57);
  std::uniform_real_distribution<double> price(5, 60);
  std::uniform_int_distribution<int> bar(0, 59);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    for (int b = 0; b < 60; ++b) {
      const double a = price(random), c = price(random);
      kline->bars[b].open = a;
      kline->bars[b].close = c;
      kline->bars[b].high = std::max(a, c) + price(random) / 20;
      kline->bars[b].low = std::min(a, c) - price(random) / 20;
    }
    int h = bar(random), e = bar(random);
    if (h == e)
      continue;
    if (h > e)
      std::swap(h, e);
    lines()[i] = make(round % 3 == 0 ? DRAW_REGRESS_LINE : round % 3 == 1 ? DRAW_REGRESS_BAND : DRAW_REGRESS_EXT,
                      h, 0, e, 0);
    paint(i);
    std::vector<double> js, cs;
    for (int j = h; j <= e; ++j) {
      js.push_back(j);
      cs.push_back(kline->bars[j].close);
    }
    double c0, c1, cov00, cov01, cov11, sumsq;
    gsl_fit_linear(js.data(), 1, cs.data(), 1, js.size(), &c0, &c1, &cov00, &cov01, &cov11, &sumsq);
    const DRAWLINE& l = lines()[i];
    EXPECT_NEAR(l.fPriceS, c0 + c1 * h, 1e-9);
    EXPECT_NEAR(l.fPriceE, c0 + c1 * e, 1e-9);
    // The band: same slope, touching the highest high and the lowest low,
    // enclosing every bar.
    const double up = (l.fPriceR[8] - l.fPriceR[9]) / (e - h), down = (l.fPriceR[6] - l.fPriceR[7]) / (e - h);
    EXPECT_NEAR(up, c1, 1e-9);
    EXPECT_NEAR(down, c1, 1e-9);
    double above = 1e9, below = 1e9;
    for (int j = h; j <= e; ++j) {
      const double u = l.fPriceR[9] + c1 * (j - h), lo = l.fPriceR[7] + c1 * (j - h);
      above = std::min(above, u - kline->bars[j].high);
      below = std::min(below, kline->bars[j].low - lo);
    }
    EXPECT_NEAR(above, 0, 1e-9);
    EXPECT_NEAR(below, 0, 1e-9);
    const int expectedLines = l.nWay == DRAW_REGRESS_LINE ? 1 : l.nWay == DRAW_REGRESS_BAND ? 3 : e < 59 ? 6 : 3;
    EXPECT_EQ(drawnLines().size(), expectedLines);
  }
}

TEST_F(KLineDrawing, RegressionDrawsNothingWhereItCannot) {
  const int i = add(make(DRAW_REGRESS_BAND, 10, 0, 20, 0));
  lines()[i].fPriceS = 1.5;
  lines()[i].fPriceR[9] = 2.5;
  const DRAWLINE before = lines()[i];
  const struct {
    const char* what;
    int region;
    int s, e;
  } cases[] = {{"indicator window", 1, 10, 20}, {"same bar", 0, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepare(c.region);
    lines()[i] = before;
    lines()[i].TimeS = timeOf(c.s);
    lines()[i].TimeE = timeOf(c.e);
    const DRAWLINE was = lines()[i];
    paint(i);
    EXPECT_TRUE(drawnLines().isEmpty());
    EXPECT_TRUE(lines()[i] == was);
  }
  // Equal closes fit a level line; the record gets the values.
  prepare(0);
  lines()[i] = before;
  for (int b = 10; b <= 20; ++b)
    kline->bars[b].close = 33;
  paint(i);
  EXPECT_NEAR(lines()[i].fPriceS, 33, 1e-9);
  // Detail off: the span's two boundaries as well.
  const int verticals = [&] {
    paint(i, false);
    int n = 0;
    for (const auto& l : drawnLines())
      n += l.first.x1() == l.first.x2();
    return n;
  }();
  EXPECT_EQ(verticals, 2);
}

// Fans and shapes with fixed handle points.
TEST_F(KLineDrawing, RectangleRaysPassTheirCorners) {
  const int i = add(make(DRAW_RECT, 10, 40, 20, 50));
  kline->anchor = [](int, int w) { return w == 0 ? QPointF(100, 50) : QPointF(200, 150); };
  kline->drawClipRect = QRectF(50, 20, 300, 300);
  paint(i);
  const QRectF r = kline->drawClipRect;
  EXPECT_TRUE(hasLine(QPointF(100, 50), QPointF(100, r.bottom())));   // left side, down
  EXPECT_TRUE(hasLine(QPointF(100, 150), QPointF(r.right(), 150)));   // bottom, right
  EXPECT_TRUE(hasLine(QPointF(200, 150), QPointF(200, r.top())));     // right side, up
  EXPECT_TRUE(hasLine(QPointF(200, 50), QPointF(r.left(), 50)));      // top, left
  EXPECT_EQ(drawnLines().size(), 4);
  select(i);
  paint(i);
  EXPECT_EQ(handles().size(), 2);
  EXPECT_EQ(texts().size(), 2);
}

TEST_F(KLineDrawing, GannFanAndSpeedLines) {
  const int i = add(make(DRAW_GANN, 10, 40, 20, 50));
  kline->anchor = [](int, int w) { return w == 0 ? QPointF(100, 200) : QPointF(150, 150); };
  kline->drawClipRect = QRectF(0, 0, 300, 400);
  paint(i);
  EXPECT_TRUE(hasLine(QPointF(100, 200), QPointF(300, 0)));
  EXPECT_TRUE(hasLine(QPointF(100, 200), QPointF(300, -200)));
  EXPECT_TRUE(hasLine(QPointF(100, 200), QPointF(300, 200)));  // level
  EXPECT_TRUE(hasLine(QPointF(100, 200), QPointF(100, 0)));    // upwards: p1 above
  EXPECT_EQ(drawnLines().size(), 11);
  int solid = 0;
  for (const auto& l : drawnLines())
    solid += l.second.style() == Qt::SolidLine;
  EXPECT_EQ(solid, 3);
  // End left of (or above) the start: only the placing cross, while placing.
  kline->anchor = [](int, int w) { return w == 0 ? QPointF(100, 200) : QPointF(100, 150); };
  EXPECT_TRUE(paint(i).isEmpty());
  kline->drawingMode = true;
  paint(i);
  EXPECT_EQ(drawnLines().size(), 2);
  kline->drawingMode = false;
  // A start on R's right border has no fan rays through points of its x.
  kline->anchor = [](int, int w) { return w == 0 ? QPointF(300, 200) : QPointF(350, 150); };
  paint(i);
  for (const auto& l : drawnLines())
    EXPECT_TRUE(std::isfinite(l.first.x2()) && std::isfinite(l.first.y2()));

  lines()[i].nWay = DRAW_SPEED;
  kline->anchor = [](int, int w) { return w == 0 ? QPointF(100, 200) : QPointF(200, 100); };
  paint(i);
  ASSERT_EQ(drawnLines().size(), 3);
  // Through p1 and through (200, 100 - 38.2) and (200, 100 - 61.8).
  EXPECT_TRUE(hasLine(QPointF(100, 200), QPointF(300, 0)));
  EXPECT_TRUE(hasLine(QPointF(100, 200), QPointF(300, 200 - 2 * 138.2)));
  EXPECT_TRUE(hasLine(QPointF(100, 200), QPointF(300, 200 - 2 * 161.8)));
}

TEST_F(KLineDrawing, ArcCasesAndWhenItIsDrawn) {
  const int i = add(make(DRAW_ARC, 10, 40, 20, 50));
  const struct {
    QPointF p0, p1;
    QRectF box;
  } cases[] = {
      {{100, 100}, {150, 50}, {100, 0, 50, 100}},    // right, up: start 270
      {{100, 100}, {50, 50}, {0, 50, 100, 50}},      // left, up: start 0, to (0, 100)
      {{100, 100}, {50, 150}, {50, 100, 50, 100}},   // left, down: start 90
      {{100, 100}, {150, 150}, {100, 100, 100, 50}},  // right, down: start 180
  };
  kline->drawClipRect = QRectF(-10, -10, 400, 400);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p1.x() << "," << c.p1.y());
    kline->anchor = [&c](int, int w) { return w == 0 ? c.p0 : c.p1; };
    paint(i);
    const auto paths = device.recordsOf(Kind::Path);
    ASSERT_EQ(paths.size(), 1);
    const QRectF b = paths[0].path.boundingRect();
    EXPECT_TRUE(near(b.topLeft(), c.box.topLeft(), 0.5) && near(b.bottomRight(), c.box.bottomRight(), 0.5))
        << b.x() << " " << b.y() << " " << b.width() << " " << b.height();
    EXPECT_TRUE(near(paths[0].path.pointAtPercent(0), c.p0, 0.5));
  }
  // Not drawn when R misses the far end, an anchor is unmapped or the
  // anchors coincide.
  kline->anchor = [](int, int w) { return w == 0 ? QPointF(100, 100) : QPointF(150, 50); };
  kline->drawClipRect = QRectF(0, 10, 400, 400);
  paint(i);
  EXPECT_TRUE(device.recordsOf(Kind::Path).isEmpty());
  kline->drawClipRect = QRectF(0, 0, 400, 400);
  select(i);
  for (const auto& pair : {std::make_pair(QPointF(0, 100), QPointF(150, 50)),
                           std::make_pair(QPointF(100, 100), QPointF(100, 100))}) {
    kline->anchor = [pair](int, int w) { return w == 0 ? pair.first : pair.second; };
    EXPECT_TRUE(paint(i).isEmpty());
  }
}

TEST_F(KLineDrawing, MarksAndNotes) {
  const int up = add(make(DRAW_UP_MARK, 10, 40, 10, 40));
  kline->anchor = [](int, int) { return QPointF(200, 100); };
  paint(up);
  auto images = device.recordsOf(Kind::Image);
  ASSERT_EQ(images.size(), 1);
  EXPECT_EQ(images[0].rect, QRectF(187, 92, 32, 32));
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(kline->handlePoints[0], QPointF(187, 92));
  select(up);
  paint(up);
  images = device.recordsOf(Kind::Image);
  ASSERT_EQ(images.size(), 1);
  EXPECT_EQ(images[0].rect, QRectF(187, 92, 32, 32));
  ASSERT_EQ(texts().size(), 1);
  EXPECT_NEAR(device.recordsOf(Kind::Text)[0].position.x(), 184, 1);
  EXPECT_GT(device.recordsOf(Kind::Text)[0].position.y(), 110);
  // The selected image differs from the plain one.
  const QImage plain = context->skin()->GetBitmap(QStringLiteral("EXP_UP")).toImage();
  EXPECT_FALSE(plain.isNull());
  EXPECT_FALSE(context->skin()->GetBitmap(QStringLiteral("EXP_UP_SEL")).isNull());
  EXPECT_FALSE(context->skin()->GetBitmap(QStringLiteral("EXP_DOWN_SEL")).isNull());
  lines()[up].nWay = DRAW_DOWN_MARK;
  kline->selfLineIndex = -1;
  paint(up);
  ASSERT_EQ(device.recordsOf(Kind::Image).size(), 1);
  EXPECT_EQ(device.recordsOf(Kind::Image)[0].rect, QRectF(187, 76, 32, 32));
  // Detail off or outside R: nothing.
  EXPECT_TRUE(paint(up, false).isEmpty());
  kline->anchor = [](int, int) { return QPointF(-5, 100); };
  EXPECT_TRUE(paint(up).isEmpty());

  // Notes keep their own widths, whatever their place in the list.
  kline->anchor = [](int l, int) { return QPointF(150 + 200 * l, 120); };
  lines().clear();
  const char* notes[] = {"短", "a much longer note text"};
  for (const char* n : notes) {
    DRAWLINE note = make(DRAW_TEXT, 10, 40, 10, 40);
    std::strncpy(note.buffer, n, sizeof note.buffer - 1);
    add(note);
  }
  for (int l = 0; l < 2; ++l)
    paint(l);
  for (int l = 0; l < 2; ++l) {
    SCOPED_TRACE(l);
    const int w = int(context->skin()->textSize(host.get(), QStringLiteral("StockChart"),
                                                 QString::fromUtf8(notes[l])).width());
    EXPECT_EQ(lines()[l].textWidth, w);
    EXPECT_GT(w, 0);
  }
  EXPECT_LT(lines()[0].textWidth, lines()[1].textWidth);
  // A buffer without its terminating NUL is read up to its end only.
  std::memset(lines()[0].buffer, 'x', sizeof lines()[0].buffer);
  select(0);
  paint(0);
  EXPECT_EQ(lines()[0].textWidth, int(context->skin()->textSize(host.get(), QStringLiteral("StockChart"),
                                                                  QString(256, QLatin1Char('x'))).width()));
  EXPECT_FALSE(texts().isEmpty());
  bool outline = false;  // the selection outline from the note's corner
  for (const auto& r : device.records())
    outline = outline || (r.kind == Kind::Rect && near(r.rect.topLeft(), QPointF(150, 120), 1)) ||
              (r.kind == Kind::Polygon && near(r.points.boundingRect().topLeft(), QPointF(150, 120), 1));
  EXPECT_TRUE(outline);
}

TEST_F(KLineDrawing, BarHighlight) {
  const int i = add(make(DRAW_BAR_MARK));
  lines()[i].TimeS = timeOf(20);
  kline->bars[20].open = kline->bars[20].close = 10;
  kline->bars[20].high = 12;
  kline->bars[20].low = 8;
  kline->itemWidth = 1;
  kline->itemDistance = 0;
  paint(i);
  const double x = X(20);
  EXPECT_TRUE(hasLine(QPointF(x, Y(10)), QPointF(x + 1, Y(10))));
  EXPECT_TRUE(hasLine(QPointF(x, Y(12)), QPointF(x, Y(8))));
  EXPECT_EQ(drawnLines().size(), 2);

  const struct {
    double open, close;
    int lines;
    bool filled;
  } cases[] = {{10, 11, 2, true}, {11, 10, 1, true}, {10, 10, 2, false}};
  kline->itemWidth = 9;
  kline->itemDistance = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.close - c.open);
    kline->bars[20].open = c.open;
    kline->bars[20].close = c.close;
    paint(i);
    EXPECT_EQ(drawnLines().size(), c.lines);
    bool body = false;
    for (const auto& r : device.recordsOf(Kind::Rect))
      body = body || (std::fabs(r.rect.width() - 9) < 0.01 && r.brush.style() != Qt::NoBrush);
    EXPECT_EQ(body, c.filled);
  }
  // Not loaded, or left of the value axis: nothing.
  lines()[i].TimeS = 19000101;
  EXPECT_TRUE(paint(i).isEmpty());
  lines()[i].TimeS = timeOf(0);
  kline->axisWidth = X(0) + 100;
  EXPECT_TRUE(paint(i).isEmpty());
}

TEST_F(KLineDrawing, PointFanLeavesOutPointsNotLoaded) {
  DRAWLINE fan = make(DRAW_POINT_FAN);
  fan.TimeS = timeOf(5);
  fan.fPriceS = 30;
  for (int l = 0; l < 9; ++l) {
    fan.TimeR[l] = timeOf(10 + l);
    fan.fPriceR[l] = 30 + 2 * l;
  }
  const int i = add(fan);
  paint(i);
  EXPECT_EQ(drawnLines().size(), 9 * 2 + 2);
  lines()[i].TimeR[3] = 19000101;  // before the first bar: not found
  lines()[i].TimeR[4] = timeOf(5);  // same bar as the start
  lines()[i].fPriceR[4] = 30;
  paint(i);
  EXPECT_EQ(drawnLines().size(), 7 * 2 + 2);
  lines()[i].TimeS = 19000101;
  EXPECT_TRUE(paint(i).isEmpty());
}

// No bars, no x positions or anchors on unloaded bars: every kind paints
// without reading outside the arrays (checked by the sanitizers).
TEST_F(KLineDrawing, MissingBarsAndAnchorsReadNothingOutside) {
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    for (int kind = 1; kind <= 31; ++kind) {
      lines().clear();
      DRAWLINE line = make(kind, 5, 40, 50, 60);
      if (pass == 1) {
        line.TimeS = 19000101;
        line.TimeE = 29000101;
      }
      for (int l = 0; l < 10; ++l)
        line.TimeR[l] = pass == 1 ? 29000101 : line.TimeE;
      std::memset(line.buffer, 'y', sizeof line.buffer);
      const int i = add(line);
      select(i);
      for (const bool detail : {true, false}) {
        paint(i, detail);
        for (const auto& l : drawnLines())
          EXPECT_TRUE(std::isfinite(l.first.x1()) && std::isfinite(l.first.y1()) && std::isfinite(l.first.x2()) &&
                      std::isfinite(l.first.y2()))
              << kind;
        // Nothing of a bar highlight, a point fan or a regression line
        // without its bars.
        if (pass > 0 && (kind == DRAW_BAR_MARK || kind == DRAW_POINT_FAN)) {
          EXPECT_TRUE(device.records().isEmpty()) << kind;
        }
        if (pass == 2 && kind >= DRAW_REGRESS_BAND && kind <= DRAW_REGRESS_LINE) {
          EXPECT_TRUE(drawnLines().isEmpty()) << kind;
          EXPECT_EQ(lines()[i].fPriceS, 40) << kind;
        }
      }
    }
    if (pass == 1) {
      kline->itemX.clear();
      kline->xPositions.clear();
      kline->itemCount = 0;
    }
  }
}

// One chart image per group of tools, several lines on a full day chart
// of the loopback market.
TEST_F(KLineDrawing, Screenshots) {
  QDir().mkpath(SCREENSHOT_DIR);
  make(2);
  kline->anchor = [this](int l, int w) { return kline->CPTChart::UTransToPoint(l, w); };
  ASSERT_NO_FATAL_FAILURE(show(1, "600519"));
  QImage image(host->size(), QImage::Format_ARGB32);
  {
    QPainter p(&image);
    kline->paintEvent(p);  // lays the chart out
  }
  const int f = kline->firstItem, n = kline->visibleCount;
  ASSERT_GT(n, 30);
  const double lo = kline->visibleLow, hi = kline->visibleHigh;
  ASSERT_LT(lo, hi);
  // A shown bar by its place in the window, a value by its place in the
  // shown range.
  auto B = [&](double t) { return f + int(t * (n - 1)); };
  auto V = [&](double t) { return lo + t * (hi - lo); };
  auto C = [&](double t) { return kline->bars[B(t)].close; };
  auto at = [&](int kind, double a, double b) { return make(kind, B(a), C(a), B(b), C(b)); };
  auto put = [&](int kind, double a, double va, double b, double vb) { return make(kind, B(a), V(va), B(b), V(vb)); };
  auto withThird = [&](DRAWLINE l, double t, double v) {
    l.TimeR[0] = timeOf(B(t));
    l.fPriceR[0] = V(v);
    return l;
  };
  DRAWLINE note = put(DRAW_TEXT, 0.45, 0.95, 0.45, 0.95);
  std::strcpy(note.buffer, "突破 breakout");
  DRAWLINE fan = make(DRAW_POINT_FAN);
  fan.TimeS = timeOf(B(0.55));
  fan.fPriceS = V(0.1);
  for (int l = 0; l < 9; ++l) {
    fan.TimeR[l] = timeOf(B(0.6 + 0.01 * l));
    fan.fPriceR[l] = V(0.15 + 0.03 * l);
  }
  DRAWLINE bar = make(DRAW_BAR_MARK);
  bar.TimeS = timeOf(B(0.75));
  struct Group {
    const char* name;
    QVector<DRAWLINE> lines;
    QVector<int> selected;
  };
  const Group groups[] = {
      {"lines", {at(DRAW_SEGMENT, 0.05, 0.3), at(DRAW_LINE, 0.35, 0.5), withThird(at(DRAW_PARALLEL, 0.1, 0.25), 0.2, 0.9),
                 withThird(put(DRAW_CHANNEL, 0.6, 0.2, 0.75, 0.3), 0.68, 0.35), at(DRAW_MEASURE, 0.78, 0.92),
                 put(DRAW_ELLIPSE, 0.02, 0.9, 0.12, 0.75)},
       {0, 2}},
      {"trade", {put(DRAW_TRADE_REF, 0, 0.5, 1, 0.5), put(DRAW_TAKE_PROFIT, 0, 0.9, 1, 0.9),
                 put(DRAW_STOP_LOSS, 0, 0.1, 1, 0.1), at(DRAW_BREAK_UP, 0.3, 0.5), at(DRAW_BREAK_DOWN, 0.6, 0.8)},
       {0, 3}},
      {"levels", {put(DRAW_GOLDEN, 0.1, 0.1, 0.2, 0.35), put(DRAW_PERCENT, 0.1, 0.6, 0.2, 0.8),
                  put(DRAW_CYCLE, 0.1, 0.5, 0.2, 0.5), put(DRAW_FIBONACCI, 0.05, 0.5, 0.05, 0.5)},
       {0, 2}},
      {"regression", {at(DRAW_REGRESS_BAND, 0.03, 0.3), at(DRAW_REGRESS_EXT, 0.4, 0.65), at(DRAW_REGRESS_LINE, 0.75, 0.95)},
       {1}},
      {"shapes", {put(DRAW_SPEED, 0.05, 0.2, 0.15, 0.5), put(DRAW_GANN, 0.3, 0.1, 0.35, 0.3),
                  put(DRAW_RECT, 0.8, 0.6, 0.9, 0.85), put(DRAW_ARC, 0.2, 0.55, 0.27, 0.7), note,
                  put(DRAW_UP_MARK, 0.7, 0.4, 0.7, 0.4), put(DRAW_DOWN_MARK, 0.95, 0.9, 0.95, 0.9), fan, bar},
       {2, 5}},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    lines().clear();
    for (const DRAWLINE& l : g.lines)
      add(l);
    image.fill(Qt::black);
    QPainter p(&image);
    kline->paintEvent(p);
    int drawn = 0;
    for (int i = 0; i < lines().size(); ++i) {
      kline->selfLineIndex = int16_t(g.selected.contains(i) ? i : -1);
      kline->dragTime = kline->dragY = 1;
      prepare(0);
      device.clear();
      {
        QPainter r(&device);
        kline->MoveDrawPanRatio(r, i, true, QPainter::CompositionMode_SourceOver);
      }
      drawn += !device.records().isEmpty();
      if (device.records().isEmpty())
        ADD_FAILURE() << "nothing drawn for kind " << lines()[i].nWay;
      kline->MoveDrawPanRatio(p, i, true, QPainter::CompositionMode_SourceOver);
    }
    p.end();
    EXPECT_EQ(drawn, g.lines.size());  // every line shows something
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/kline_lines_%1.png").arg(g.name)));
  }

  // Lines of the first indicator window, painted by the chart itself: every
  // stroke starts inside that window (the painter clips the rest).
  ASSERT_GE(kline->regionCount, 2);
  const ChartRegion& w = kline->regions[1];
  ASSERT_GT(w.objectCount, 0);
  const auto* indicator = dynamic_cast<const CChartSelfIndexObject*>(w.objects[0]);
  ASSERT_TRUE(indicator && indicator->zbcode());
  const double wlo = w.scaleBottom, whi = w.scaleTop;
  ASSERT_LT(wlo, whi);
  auto inWindow = [&](int kind, double a, double va, double b, double vb) {
    DRAWLINE l = make(kind, B(a), wlo + va * (whi - wlo), B(b), wlo + vb * (whi - wlo));
    l.SetCode = kline->stock_.setcode;
    std::strncpy(l.Code, kline->stock_.code, sizeof l.Code - 1);
    std::strncpy(l.acCode, indicator->zbcode(), sizeof l.acCode - 1);
    l.nPeriod = qint16(kline->period);
    return l;
  };
  DRAWLINE windowNote = inWindow(DRAW_TEXT, 0.5, 0.8, 0.5, 0.8);
  std::strcpy(windowNote.buffer, "note");
  lines().clear();
  for (const DRAWLINE& l : {inWindow(DRAW_SEGMENT, 0.05, 0.2, 0.3, 0.8), inWindow(DRAW_GOLDEN, 0.35, 0.3, 0.45, 0.6),
                            inWindow(DRAW_RECT, 0.6, 0.25, 0.75, 0.6), inWindow(DRAW_MEASURE, 0.8, 0.3, 0.95, 0.7),
                            windowNote})
    add(l);
  kline->selfLineIndex = -1;
  device.clear();
  {
    QPainter r(&device);
    kline->ShowSelfLine(r);
  }
  const QRectF window = w.rect.translated(kline->topLeft());
  int strokes = 0, notes = 0;
  for (const Device::Record& r : device.records()) {
    if (r.kind == Kind::Text && r.text == QLatin1String("note"))
      notes += window.contains(r.position);
    if (r.kind != Kind::Line)
      continue;
    for (const QLineF& l : r.lines) {
      ++strokes;
      EXPECT_TRUE(window.adjusted(-1, -1, 1, 1).contains(l.p1())) << l.x1() << "," << l.y1();
    }
  }
  EXPECT_GE(strokes, 5);
  EXPECT_EQ(notes, 1);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    kline->paintEvent(p);
    kline->ShowSelfLine(p);
  }
  EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/kline_lines_indicator.png")));
}

}  // namespace
