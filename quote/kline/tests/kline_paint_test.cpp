// The K-line chart's paint on the recording paint device: where a paint
// stops, which regions it draws, the highest and lowest marks, the frame,
// the time axis and the cursor's date box.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>

#include "quote/chart/chart_painter.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"
#include "skin/tests/skin_fixture.h"
#include "testing/recording_painter.h"
#include "testing/time_zone.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;
using Record = RecordingDevice::Record;

namespace {

// A chart object that counts its paints, remembers the bar the painter
// showed it and reports its extremes at fixed bars.
class PaintProbe : public charttest::RangeObject {
 public:
  PaintProbe(double low, double high, int lowBar = 0, int highBar = 0)
      : RangeObject(low, high), lowBar(lowBar), highBar(highBar) {}
  bool paintIt(IChartPainter& painter) override {
    ++paints;
    shownBar = painter.currentBar();
    return true;
  }
  double maximizeValue(int& bar) override { return bar = highBar, high; }
  double minimizeValue(int& bar) override { return bar = lowBar, low; }
  int lowBar, highBar;
  int paints = 0, shownBar = -1;
};

class KLinePaint : public klinetest::KLineFixture {
 protected:
  void SetUp() override { startMarket(); }


  // A chart of `style` with `windows` windows over `count` trading days.
  void chartOf(int style, int windows, int count, int wanted = 100) {
    context->zbWinNum(0) = windows;
    make(style);
    if (count > 0)
      putTradingDays(count, QDate(2023, 1, 3));
    layOut(wanted);
  }
  // Axes of 60 on both sides, `wanted` bars wanted, the newest shown; one
  // paint lays the chart out.
  void layOut(int wanted) {
    kline->wantedCount = wanted;
    kline->lastItem = std::max(kline->itemCount, 1) - 1;
    kline->needLayout = kline->needRatio = true;
    paint([this](QPainter& p) { kline->paintEvent(p); });
  }
  void paint(const std::function<void(QPainter&)>& draw) {
    device.clear();
    QPainter painter(&device);
    draw(painter);
  }
  QColor colour(const char* key) const { return context->skin()->GetColor(QString::fromLatin1(key)); }
  QVector<QLineF> lines(const char* key) const {
    QVector<QLineF> out;
    for (const Record& r : device.recordsOf(Kind::Line))
      if (r.pen.color() == colour(key))
        out += r.lines;
    return out;
  }
  QVector<Record> texts() const { return device.recordsOf(Kind::Text); }
  QStringList textList() const {
    QStringList out;
    for (const Record& r : texts())
      out << r.text;
    return out;
  }
  // The right end of a text drawn in "StockChart", measured as the skin
  // measures it.
  double rightEnd(const Record& text) const {
    return text.position.x() + context->skin()->textSize(&device, QStringLiteral("StockChart"), text.text).width();
  }
  // Replaces a region's objects by probes.
  PaintProbe* probe(int region, double low = 10, double high = 11) {
    auto* p = new PaintProbe(low, high);
    EXPECT_TRUE(kline->appendObject(region, p));
    return p;
  }
  void replacePrice(IChartObject* object) {
    IChartObject*& slot = kline->regions[0].objects[0];
    slot->deleteObject();
    delete slot;
    slot = object;
  }

  orvex::testing::FixedTimeZone zone{"Asia/Shanghai"};
  RecordingDevice device{QSize(1000, 600)};
};

TEST_F(KLinePaint, StopsEarlyWithoutRoomOrStock) {
  struct Case {
    const char* name;
    int style;
    double height;
  } cases[] = {
      {"no taller than the time axis", 3, 20},
      {"embedded chart without a code record", 6, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chartOf(c.style, 2, 60);
    kline->setHeight(c.height);
    kline->needLayout = true;
    paint([this](QPainter& p) { kline->paintEvent(p); });
    ASSERT_EQ(device.records().size(), 2);
    EXPECT_EQ(device.records()[0].brush.color(), colour("BACK"));
    EXPECT_EQ(device.records()[1].pen.color(), colour("BORDER"));
  }
}

TEST_F(KLinePaint, EmbeddedChartDrawsNeitherMarksNorTimeAxis) {
  make(6);
  show(1, "600000");
  layOut(50);
  ASSERT_GT(device.records().size(), 2) << "a stock with its code record is drawn";
  EXPECT_TRUE(lines("TXT").isEmpty()) << "no mark arrows";
  for (const QString& t : textList())
    EXPECT_FALSE(t.contains(QStringLiteral("月")) || t.contains(QStringLiteral("年"))) << "no date label: " << t.toStdString();
}

TEST_F(KLinePaint, WithoutBarsFrameAndAxesButNoObjects) {
  chartOf(3, 2, 0);
  PaintProbe* p0 = probe(0);
  PaintProbe* p1 = probe(1);
  layOut(100);
  EXPECT_EQ(p0->paints + p1->paints, 0);
  EXPECT_FALSE(device.recordsOf(Kind::Rect).isEmpty());
  bool innerBg = false;
  for (const Record& r : device.recordsOf(Kind::Rect))
    innerBg = innerBg || r.brush.color() == colour("InnerBg");
  EXPECT_TRUE(innerBg) << "the frame's inner background";
  const double axisY = kline->height() - kline->xAxisHeight;
  EXPECT_TRUE(lines("AXIS").contains(QLineF(0, axisY, kline->width(), axisY))) << "the time axis line";
}

TEST_F(KLinePaint, ZoomedChartDrawsTheMainAndTheZoomedRegionOnly) {
  chartOf(2, 3, 80);
  ASSERT_EQ(kline->regionCount, 3);
  PaintProbe* probes[3] = {probe(0), probe(1), probe(2)};
  struct Case {
    int zoom;
    bool keyboard;
    int painted[3];
  } cases[] = {{1, false, {1, 1, 0}}, {2, false, {1, 0, 1}}, {0, false, {1, 1, 1}}, {0, true, {1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    kline->zoomRegion = c.zoom;
    kline->keyboardCross = c.keyboard;
    kline->cursorItem = 7;
    for (PaintProbe* p : probes)
      p->paints = 0;
    paint([this](QPainter& p) { kline->paintEvent(p); });
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(probes[r]->paints, c.painted[r]) << "region " << r;
      if (c.painted[r]) {
        EXPECT_EQ(probes[r]->shownBar, c.keyboard ? kline->firstItem + 7 : kline->lastItem);
      }
    }
  }
}

// The drawing family collects line vertices in a buffer the chart keeps:
// a formula window draws its line over every shown bar.
TEST_F(KLinePaint, FormulaWindowsDrawTheirLines) {
  make(3);
  show(1, "600000");
  const int before = kline->calcs;
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return kline->calcs > before; }));
  layOut(kline->itemCount);
  const QRectF plot = kline->regions[1].plotRect;
  int vertices = 0;
  for (const Record& r : device.recordsOf(Kind::Polyline))
    if (plot.adjusted(-1, -1, 1, 1).contains(r.points.boundingRect()))
      vertices += r.points.size();
  EXPECT_EQ(vertices, kline->visibleCount) << "the VOL line through every bar";
}

TEST_F(KLinePaint, ExtremeMarksPointFromTheSideWithRoom) {
  chartOf(3, 2, 100, 60);
  const int first = kline->firstItem;
  auto* price = new PaintProbe(10.5, 14.5, first + 20, first + 30);
  replacePrice(price);
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  const double w = kline->width();
  struct Case {
    double room;  // from the bar to the panel's right edge
    bool highNear, lowNear;
  } cases[] = {{150, false, false}, {104, false, false}, {103.5, true, false},
               {90, true, false},   {84, true, false},   {83.5, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    kline->xPositions[20] = kline->xPositions[30] = w - c.room;
    const double bx = w - c.room;
    paint([this](QPainter& p) { kline->MarkInfo(p); });
    const double yHigh = kline->GetYPosOfRegion(0, 14.5, 0);
    const double yLow = kline->GetYPosOfRegion(0, 10.5, 0) + 12;
    const QVector<QLineF> arrows = lines("TXT");
    const double oh = c.highNear ? -20 : 12, ol = c.lowNear ? -20 : 12;
    EXPECT_TRUE(arrows.contains(QLineF(bx + oh, yHigh, bx, yHigh)));
    EXPECT_TRUE(arrows.contains(QLineF(bx + ol, yLow - 8, bx, yLow - 8)));
    const QVector<Record> prices = texts();
    ASSERT_EQ(prices.size(), 2);
    EXPECT_EQ(prices[0].text, QString::number(14.5, 'f', kline->priceDecimals()));
    EXPECT_EQ(prices[1].text, QString::number(10.5, 'f', kline->priceDecimals()));
    if (c.highNear)
      EXPECT_NEAR(rightEnd(prices[0]), bx - 20, 1.0 / 32);
    else
      EXPECT_NEAR(prices[0].position.x(), bx + 24, 1.0 / 32);
    if (c.lowNear)
      EXPECT_NEAR(rightEnd(prices[1]), bx - 20, 1.0 / 32);
    else
      EXPECT_NEAR(prices[1].position.x(), bx + 12, 1.0 / 32);
  }
  // Bars the object names outside the shown ones get no mark.
  for (int bar : {-1, first - 1, first + 60, 100000}) {
    price->highBar = price->lowBar = bar;
    paint([this](QPainter& p) { kline->MarkInfo(p); });
    EXPECT_TRUE(device.records().isEmpty()) << bar;
  }
  price->highBar = price->lowBar = first;
  price->high = std::numeric_limits<double>::quiet_NaN();
  paint([this](QPainter& p) { kline->MarkInfo(p); });
  EXPECT_EQ(textList(), QStringList{QString::number(10.5, 'f', kline->priceDecimals())})
      << "only the finite extreme";
}

TEST_F(KLinePaint, PointOfAnItemPastTheShownBarsIsTheLastShown) {
  chartOf(3, 2, 50, 20);
  const QVector<double> table = kline->xPositions;
  kline->visibleCount = 15;  // a table longer than the shown bars
  EXPECT_EQ(kline->GetPointFromItem(17).x(), table[14]);
  EXPECT_EQ(kline->GetPointFromItem(3).x(), table[3]);
  EXPECT_EQ(kline->GetPointFromItem(-2).x(), kline->itemX[kline->firstItem - 2]);
  EXPECT_EQ(kline->GetPointFromItem(20), QPointF(0, 0));
}

TEST_F(KLinePaint, SelectedWindowGetsTheThickOutline) {
  struct Case {
    int windows, selected, thick;
  } cases[] = {{3, 0, 2}, {3, -1, 2}, {3, 1, 1}, {1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windows << " windows, selected " << c.selected);
    chartOf(2, c.windows, 60);
    kline->selectedRegion = int16_t(c.selected);
    paint([this](QPainter& p) { kline->DrawFrame(p); });
    QVector<QRectF> thick;
    for (const Record& r : device.recordsOf(Kind::Rect))
      if (r.pen.widthF() == 2 && r.pen.color() == colour("AXIS"))
        thick << r.rect;
    ASSERT_EQ(thick.size(), 1);
    EXPECT_EQ(thick[0], kline->regions[c.thick].rect);
    EXPECT_EQ(kline->selectedRegion, c.thick);
  }
}

TEST_F(KLinePaint, CompactStylesCaptionTheStockAndPeriod) {
  for (int style : {0, 4, 3}) {
    SCOPED_TRACE(style);
    make(style);
    show(1, "600000");
    layOut(60);
    paint([this](QPainter& p) { kline->DrawFrame(p); });
    const QStringList shown = textList();
    if (style == 3) {
      EXPECT_TRUE(shown.isEmpty());
      continue;
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], GetStockNameByLocale(kline->currentStock(), QLocale()));
    EXPECT_EQ(shown[1], context->config().getPeriodString(Period(4)));
    EXPECT_EQ(texts()[0].position.x(), std::trunc(kline->leftAxisWidth + 3));
    EXPECT_NEAR(texts()[1].position.x(), std::trunc(rightEnd(texts()[0]) + 10), 1.0 / 32);
  }
}

TEST_F(KLinePaint, EmbeddedTitleShowsChangeAndLeavesTheAmountOutWithoutRoom) {
  make(6);
  show(1, "600000");
  layOut(50);
  const int n = kline->itemCount;
  const double reference = kline->bars[n - 2].close;
  kline->snapshot_.nowPrice = reference + 0.25;
  paint([this](QPainter& p) { kline->DrawFrame(p); });
  QStringList shown = textList();
  ASSERT_GE(shown.size(), 5) << shown.join('|').toStdString();
  EXPECT_EQ(shown[0], GetStockNameByLocale(kline->currentStock(), QLocale()) + QStringLiteral(" (600000)"));
  EXPECT_EQ(shown[1], QStringLiteral("(") + context->config().getPeriodString(Period(4)) + QStringLiteral(")"));
  EXPECT_EQ(shown[2], QStringLiteral("0.25"));
  EXPECT_EQ(shown[3], QString::number(0.25 / reference * 100, 'f', 2) + QStringLiteral("%"));
  EXPECT_EQ(shown[4], MakeJE(kline->bars[n - 1].amount));

  // No price: "--" twice; the amount needs 100 pixels right of its place.
  kline->snapshot_.nowPrice = kline->snapshot_.preClosePrice = kline->snapshot_.settle = 0;
  for (double room : {100.0, 100.5, 300.0}) {
    SCOPED_TRACE(room);
    paint([this](QPainter& p) { kline->DrawFrame(p); });
    ASSERT_GE(texts().size(), 4);
    EXPECT_EQ(texts()[2].text, QStringLiteral("--"));
    EXPECT_EQ(texts()[3].text, QStringLiteral("--"));
    const double x3 = std::trunc(rightEnd(texts()[3]) + 15);
    kline->setWidth(x3 + room);
    paint([this](QPainter& p) { kline->DrawFrame(p); });
    EXPECT_EQ(texts().size(), room > 100 ? 5 : 4);
    kline->setWidth(1000);
  }
}

// A skin of its own that asks for the dotted line, loaded into the
// process's skin engine beside the shipped ones.
class KLineDottedSkin : public KLinePaint {
 protected:
  void SetUp() override {
    KLinePaint::SetUp();
    if (context->skin()->SupportSkinTypes().contains(QStringLiteral("dotted")))
      return;  // loaded by a test before
    QFile source(QStringLiteral(DARK_SKIN_XML));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray dotted = source.readAll();
    dotted.replace("<skin name=\"dark\"", "<skin name=\"dotted\"");
    dotted.replace("frame_first_line_draw_dot=\"false\"", "frame_first_line_draw_dot=\"true\"");
    ASSERT_TRUE(folder.addXml(QStringLiteral("dotted.skin"), dotted));
    ASSERT_TRUE(context->skin()->LoadSkin(QFileInfo(folder.path() + QStringLiteral("/dotted.skin"))));
  }
  void TearDown() override { context->skin()->ChangeSkin(QStringLiteral("dark")); }
  skintest::PackageFolder folder;
};

TEST_F(KLineDottedSkin, DotsTheFirstCaptionLineUnlessItIsSelected) {
  ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("dotted")));
  ASSERT_TRUE(context->skin()->ChartFrameFirstLineDrawDotLine());
  struct Case {
    int windows;
    Qt::PenStyle style;
  } cases[] = {{3, Qt::DotLine}, {1, Qt::SolidLine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    chartOf(2, c.windows, 60);
    paint([this](QPainter& p) { kline->DrawFrame(p); });
    const QRectF r0 = kline->regions[0].rect;
    const double y = r0.top() + kline->titleHeight;
    int found = 0;
    for (const Record& r : device.recordsOf(Kind::Line)) {
      if (r.lines.contains(QLineF(r0.left(), y, r0.right(), y))) {
        ++found;
        EXPECT_EQ(r.pen.style(), c.style);
      }
    }
    EXPECT_EQ(found, 1);
  }
}

// Time-axis labels: the texts drawn on the axis row after the first one.
class KLineTimeAxis : public KLinePaint {
 protected:
  struct Label {
    int item;
    QString text;
  };
  QVector<Label> labels() const {
    QVector<Label> out;
    const double row = kline->height() - kline->xAxisHeight + 2;
    for (const Record& r : texts()) {
      if (r.position.x() == 0 || r.position.y() < row)
        continue;
      int item = -1;
      for (int i = 0; i < kline->visibleCount; ++i)
        if (std::fabs(kline->xPositions[i] + 1 - r.position.x()) < 1.0 / 32)  // text places are 1/64 px steps
          item = i;
      out.append({item, r.text});
    }
    return out;
  }
  QString first() const {
    for (const Record& r : texts())
      if (r.position.x() == 0)
        return r.text;
    return QString();
  }
  int date(int item) const { return int(kline->bars[kline->firstItem + item].time); }
  double firstWidth() const { return context->skin()->textSize(host.get(), "StockAxisTime", first()).width(); }
  void drawAxis(QPointF cross = QPointF()) {
    paint([&](QPainter& p) { kline->DrawXRule(p, cross); });
  }
};

TEST_F(KLineTimeAxis, DayChartsLabelBarsMonthsOrYearsByBodyWidth) {
  // Wide bodies: every bar whose label has room; one that would cover the
  // label before it is left out.
  QVector<Label> shown;
  for (const int wanted : {10, 20}) {
    SCOPED_TRACE(wanted);
    chartOf(3, 2, 300, wanted);
    ASSERT_GT(kline->itemWidth, 27);
    drawAxis();
    EXPECT_EQ(first(), GetCPTDateStr(date(0), DateFormatType(6)));
    shown = labels();
    if (wanted == 10)
      ASSERT_EQ(shown.size(), kline->visibleCount - 1) << "room for all";
    else
      ASSERT_GE(shown.size(), kline->visibleCount / 3);
    for (int k = 0; k < shown.size(); ++k) {
      EXPECT_GE(shown[k].item, 1);
      EXPECT_EQ(shown[k].text, GetCPTDateStr(date(shown[k].item), DateFormatType(5)));
    }
    const QStringList faults = orvex::testing::textFaults(device.records());
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  }

  // Bodies of 1.8 to 27 pixels: month starts, 30 pixels apart.
  layOut(250);
  ASSERT_GT(kline->itemWidth, 1.8);
  ASSERT_LE(kline->itemWidth, 27);
  drawAxis();
  shown = labels();
  ASSERT_GE(shown.size(), 5);
  double lastX = firstWidth() - 30;
  for (const Label& l : shown) {
    ASSERT_GE(l.item, 1);
    EXPECT_NE(date(l.item) / 100, date(l.item - 1) / 100) << "a month start";
    EXPECT_GT(kline->xPositions[l.item], std::trunc(lastX + 30));
    lastX = kline->xPositions[l.item];
  }

  // Thin bodies: year starts, 50 pixels apart.
  chartOf(3, 2, 2000, 2000);
  ASSERT_LE(kline->itemWidth, 1.8);
  drawAxis();
  EXPECT_EQ(first(), GetCPTDateStr(date(0), DateFormatType(1)));
  shown = labels();
  ASSERT_GE(shown.size(), 3);
  lastX = -1;
  for (const Label& l : shown) {
    EXPECT_NE(date(l.item) / 10000, date(l.item - 1) / 10000) << "a year start";
    EXPECT_EQ(l.text, GetCPTDateStr(date(l.item), DateFormatType(1)));
    if (lastX >= 0) {
      EXPECT_GT(kline->xPositions[l.item], std::trunc(lastX + 50));
    }
    lastX = kline->xPositions[l.item];
  }
}

TEST_F(KLineTimeAxis, MinuteChartsSpaceTimeLabelsBySpan) {
  make(3);
  show(1, "600000");
  kline->period = Period(7);
  struct Case {
    int bars, wanted, minGap;  // minutes between labels; 0: every bar; -1: only the last
  } cases[] = {{21, 21, 2}, {46, 46, 5}, {8, 8, 0}, {8, 100, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bars << " bars, " << c.wanted << " wanted");
    putMinutes(c.bars, QDate(2024, 1, 19), 9 * 60 + 31, 1);
    layOut(c.wanted);
    drawAxis();
    const QVector<Label> shown = labels();
    auto minute = [this](int item) { return int(kline->bars[kline->firstItem + item].time & 0xFFFF); };
    if (c.minGap == -1) {
      ASSERT_EQ(shown.size(), 1);
      EXPECT_EQ(shown[0].item, c.bars - 1);
      continue;
    }
    if (c.minGap == 0) {
      ASSERT_EQ(shown.size(), c.bars);
      continue;
    }
    ASSERT_GE(shown.size(), 3);
    for (int k = 0; k < shown.size(); ++k) {
      ASSERT_GE(shown[k].item, 0) << "a label at a bar";
      EXPECT_EQ(shown[k].text, GetCPTTimeStr(minute(shown[k].item)));
      if (k > 0) {
        EXPECT_GE(minute(shown[k].item) - minute(shown[k - 1].item), c.minGap);
      }
    }
  }
}

TEST_F(KLineTimeAxis, LabelsSitInTheMiddleOfTheAxisBandAboveTheBorder) {
  // A CJK font's line box is taller than its ink: a label hung from the
  // band's top by its full height sinks into the panel's bottom border.
  for (const int wanted : {20, 250, 2000}) {
    SCOPED_TRACE(wanted);
    chartOf(3, 2, wanted, wanted);
    drawAxis();
    const double axisY = kline->height() - kline->xAxisHeight;
    const double middle = axisY + kline->xAxisHeight / 2;
    int seen = 0;
    for (const Record& r : texts()) {
      const QRectF ink = orvex::testing::inkBox(r);
      if (ink.isEmpty() || ink.top() < axisY)
        continue;
      ++seen;
      EXPECT_LE(ink.bottom(), kline->height()) << r.text.toStdString() << " leaves the panel";
      EXPECT_NEAR(ink.center().y(), middle, 2) << r.text.toStdString();
    }
    EXPECT_GE(seen, 2) << "the first label and at least one more";
  }
}

TEST_F(KLineTimeAxis, CursorBoxShowsTheDateAndWeekday) {
  make(3);
  putTradingDays(30, QDate(2024, 1, 2));
  layOut(30);
  int friday = -1;
  for (int i = 0; i < kline->visibleCount; ++i)
    if (date(i) == 20240119)
      friday = i;
  ASSERT_GE(friday, 0);
  kline->keyboardCross = true;
  kline->cursorItem = friday;
  const QPointF cross(kline->xPositions[friday], 300);
  drawAxis(cross);
  const QString expected = QStringLiteral("2024年01月19日/五");
  EXPECT_TRUE(textList().contains(expected)) << textList().join('|').toStdString();
  bool box = false;
  for (const Record& r : device.recordsOf(Kind::Rect))
    box = box || (r.brush.color() == colour("INVERSE") && r.rect.right() <= cross.x());
  EXPECT_TRUE(box) << "the box ends left of the cross";

  // Outside the cursor area there is no box; off the bars it says "--".
  drawAxis(QPointF(cross.x(), 10));
  EXPECT_FALSE(textList().contains(expected));
  kline->cursorItem = kline->visibleCount;
  drawAxis(cross);
  EXPECT_TRUE(textList().contains(QStringLiteral("--")));
}

TEST_F(KLineTimeAxis, SimilarKChartAndAFullLeftAxisDrawNoAxis) {
  chartOf(5, 1, 60, 30);
  drawAxis();
  EXPECT_TRUE(device.records().isEmpty());
  chartOf(3, 2, 60, 30);
  kline->leftAxisWidth = kline->width();
  drawAxis();
  EXPECT_TRUE(device.records().isEmpty());
}

}  // namespace

namespace {

// Pixels of two paints that differ (inside `area` when it is given), for
// the failure message.
int differingPixels(const QImage& a, const QImage& b, QRect area = QRect()) {
  if (a.size() != b.size())
    return -1;
  area = area.isNull() ? a.rect() : area & a.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

// A paint that copies the background layer (drawn afresh or kept from the
// paint before) leaves the pixels a paint drawing everything leaves: after
// changes of the shown bars, the size, the selected window and the skin
// (one differing in its dotted caption line alone), on images of two
// formats, with a painter that brings its own brush.
TEST_F(KLineDottedSkin, ACopiedBackgroundPaintsWhatADrawnOneDoes) {
  // The dotted skin's twin without the dots: the two differ in the flag.
  if (!context->skin()->SupportSkinTypes().contains(QStringLiteral("undotted"))) {
    QFile source(QStringLiteral(DARK_SKIN_XML));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray plain = source.readAll();
    plain.replace("<skin name=\"dark\"", "<skin name=\"undotted\"");
    ASSERT_TRUE(folder.addXml(QStringLiteral("undotted.skin"), plain));
    ASSERT_TRUE(context->skin()->LoadSkin(QFileInfo(folder.path() + QStringLiteral("/undotted.skin"))));
  }
  chartOf(2, 3, 300, 120);
  auto shot = [this](bool layer, QImage::Format format, bool brush) {
    kline->backgroundLayerOn = layer;
    QImage image(1000, 600, format);
    image.fill(QColor(0x12, 0x34, 0x56));
    QPainter painter(&image);
    if (brush)
      painter.setBrush(QColor(0xFF, 0x00, 0xFF));
    kline->paintEvent(painter);
    painter.end();
    kline->backgroundLayerOn = true;
    return image;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"first paint", [] {}},
      {"kept layer", [] {}},
      {"fewer bars shown",
       [this] {
         kline->wantedCount = 40;
         kline->lastItem = kline->itemCount - 30;
         kline->needLayout = kline->needRatio = true;
       }},
      {"smaller chart",
       [this] {
         kline->setRect(0, 0, 800, 500);
         kline->needLayout = kline->needRatio = true;
       }},
      {"another window selected", [this] { kline->selectedRegion = 1; }},
      {"skin without dots", [this] { ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("undotted"))); }},
      {"dotted skin", [this] { ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("dotted"))); }},
      {"light skin", [this] { ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("light"))); }},
  };
  // One format throughout, so a layer can be kept from step to step.
  const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
  for (const auto& [name, change] : changes) {
    change();
    const QImage drawn = shot(false, format, false);
    const QImage copied = shot(true, format, false);
    ASSERT_FALSE(kline->backgroundLayer().isNull()) << name << ": the paint used no layer";
    EXPECT_EQ(kline->backgroundLayer().size(), QSize(int(kline->width()), int(kline->height()))) << name;
    EXPECT_EQ(differingPixels(drawn, copied), 0) << name;
    // The caller's brush fills nothing.
    EXPECT_EQ(differingPixels(drawn, shot(true, format, true)), 0) << name << " with a brush";
    EXPECT_EQ(differingPixels(drawn, shot(false, format, true)), 0) << name << " with a brush, drawn";
  }
  // A device of another format gets a layer of its own.
  EXPECT_EQ(differingPixels(shot(false, QImage::Format_RGB32, false), shot(true, QImage::Format_RGB32, false)), 0);
  EXPECT_EQ(kline->backgroundLayer().format(), QImage::Format_RGB32);
}

// The kept layer is laid down as bands of equal rows, run by run, or row by
// row where a row has many runs (the dotted caption line): wherever the
// chart sits, however the painter is shifted or clipped and on each image
// format, it leaves the pixels of a paint drawing its background. The
// device holds other pixels before each paint, so a run left out shows.
// Compared inside the chart: a chart away from the host's origin draws
// some frame and time-axis lines past its edge, which the layer cuts.
TEST_F(KLineDottedSkin, TheKeptLayerLandsWhereTheChartAndThePainterPutIt) {
  chartOf(2, 3, 300, 120);
  struct Case {
    const char* name;
    QRectF chart;
    QPoint shift;
    QRect clip;  // none when null
    QImage::Format format;
    const char* skin;
  } cases[] = {
      {"at the origin", {0, 0, 1000, 600}, {}, {}, QImage::Format_ARGB32_Premultiplied, "dark"},
      {"smaller, shifted", {0, 0, 900, 540}, {25, 12}, {}, QImage::Format_ARGB32_Premultiplied, "dark"},
      {"moved into the image", {40, 30, 900, 540}, {}, {}, QImage::Format_ARGB32_Premultiplied, "dark"},
      {"painter shifted", {40, 30, 900, 540}, {-25, 12}, {}, QImage::Format_ARGB32_Premultiplied, "dark"},
      {"clipped across bands", {40, 30, 900, 540}, {}, {95, 18, 410, 333}, QImage::Format_ARGB32_Premultiplied,
       "dark"},
      {"dotted rows", {40, 30, 900, 540}, {3, -2}, {}, QImage::Format_ARGB32_Premultiplied, "dotted"},
      {"dotted rows, clipped", {40, 30, 900, 540}, {}, {0, 0, 520, 200}, QImage::Format_ARGB32_Premultiplied,
       "dotted"},
      {"opaque format", {40, 30, 900, 540}, {}, {}, QImage::Format_RGB32, "dark"},
      {"straight alpha", {40, 30, 900, 540}, {}, {}, QImage::Format_ARGB32, "light"},
      {"16-bit format", {40, 30, 900, 540}, {}, {}, QImage::Format_RGB16, "dark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(c.skin)));
    kline->setRect(c.chart.x(), c.chart.y(), c.chart.width(), c.chart.height());
    kline->needLayout = kline->needRatio = true;
    auto shot = [&](bool layer) {
      kline->backgroundLayerOn = layer;
      QImage image(1000, 600, c.format);
      image.fill(QColor(0x12, 0x34, 0x56));
      QPainter painter(&image);
      painter.translate(c.shift);
      if (!c.clip.isNull())
        painter.setClipRect(c.clip);
      kline->paintEvent(painter);
      painter.end();
      kline->backgroundLayerOn = true;
      return image;
    };
    const QImage drawn = shot(false);
    const QImage laid = shot(true);
    ASSERT_FALSE(kline->backgroundLayer().isNull()) << "the paint used no layer";
    const QRect inside =
        QRectF(kline->topLeft(), QSizeF(kline->width(), kline->height())).toRect().translated(c.shift);
    EXPECT_EQ(differingPixels(drawn, laid, inside), 0);
    EXPECT_EQ(differingPixels(drawn, shot(true), inside), 0) << "the layer kept";
  }
}
