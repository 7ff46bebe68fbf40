// The chart painter, the price bars and the special price charts on the
// recording paint device: the test chart shows the last 30 of 40 bars;
// regions 0 and 1 both range over 0 .. 100.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "quote/chart/chart_letters.h"
#include "quote/chart/chart_painter.h"
#include "quote/chart/tests/chart_panel_fixture.h"
#include "quote/facade/chart_records.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"

using namespace Orvex;
using charttest::RangeObject;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;

namespace {

constexpr int kBars = 40;
constexpr int kShown = 30;
// 40 - 30 = 10, the index of the first shown bar. The tests write per-bar input at kFirst + n,
// while xPositions counts from the first shown bar, so the same bar is drawn at xPositions[n].
constexpr int kFirst = kBars - kShown;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using Series = std::vector<double>;

// The reference equals the open and the time is the same for all bars, so a test that depends on
// either has to set it afterwards.
AnalyData barOf(double open, double high, double low, double close, double volume = 100) {
  AnalyData b{};
  b.time = 20240101;
  b.open = open;
  b.high = high;
  b.low = low;
  b.close = close;
  b.reference = open;
  b.volume = volume;
  b.amount = volume * close;
  return b;
}

// Tests draw on the recording device through draw or paintRegion, then compare its records with
// positions worked out from the chart's own geometry and with colours taken from the skin, so no
// skin colour is written into a test.
class ChartPainting : public charttest::ChartPanelFixture {
 protected:
  // The bars and the two range objects go in before the ratios are calculated, since the region
  // scales that y() relies on come from them.
  void SetUp() override {
    startChart(2);
    chart->setBars(rising(kBars, 10, 0.1));
    chart->showBars(kShown, 8);
    chart->appendObject(0, price = new RangeObject(0, 100));
    chart->appendObject(1, indicator = new RangeObject(0, 100));
    ASSERT_TRUE(chart->CalcOneRegionRatio(0));
    ASSERT_TRUE(chart->CalcOneRegionRatio(1));
  }
  // Bars of the chart replaced (all shown: 40 bars from x 5, 10 apart).
  void useBars(const QVector<AnalyData>& series, double pitch = 10) {
    // With the whole series shown, shown index and bar index are the same, so kFirst does not
    // apply after this call. The region ratios are not recalculated here.
    chart->setBars(series);
    chart->showBars(series.size(), pitch);
  }
  // The records are cleared first, so they hold one drawing at a time; a test must copy what it
  // needs before drawing again. The painter is gone when this returns, so the drawing is finished
  // before the records are read.
  void draw(const std::function<void(QPainter&)>& paint) {
    device.clear();
    QPainter painter(&device);
    paint(painter);
  }
  // Builds a new CChartPainter for each call, so the title position, the colour counter and the
  // overlay counter start afresh; steps that depend on one another must share one paint function.
  // The region's first object becomes the current one, which is why a region needs at least one
  // object.
  void paintRegion(int region, int bar, const std::function<void(CChartPainter&)>& paint) {
    draw([&](QPainter& p) {
      CChartPainter painter(chart, p, region, bar);
      painter.setCurrentObject(chart->regions[region].objects[0], 0);
      paint(painter);
    });
  }
  QVector<RecordingDevice::Record> of(Kind kind) const { return device.recordsOf(kind); }
  QColor skinColour(const QString& key) const { return context->skin()->GetColor(key); }
  double y(int region, double value) const { return chart->GetYPosOfRegion(region, value, 0); }
  // Colours of the pens (strokes) or brushes (fills) of the records.
  QVector<QColor> pens(Kind kind) const {
    QVector<QColor> out;
    for (const auto& r : of(kind))
      out << r.pen.color();
    return out;
  }
  // Takes the filled rectangles alone; outlines without a brush are passed over, so the indexes
  // here need not match those of the Rect records.
  QVector<QColor> brushes() const {
    QVector<QColor> out;
    for (const auto& r : of(Kind::Rect))
      if (r.brush.style() != Qt::NoBrush)
        out << r.brush.color();
    return out;
  }
  // The image a skin image name draws into a square of `size`.
  QImage imageOf(const char* name, double size) {
    // Uses a device of its own, so the records of the drawing under test stay intact. If the skin
    // draws no image, value(0) gives an empty record and a null image comes back.
    RecordingDevice probe{QSize(100, 100)};
    {
      QPainter p(&probe);
      context->skin()->drawImage(p, QRectF(0, 0, size, size), QString::fromLatin1(name));
    }
    return probe.recordsOf(Kind::Image).value(0).image;
  }

  RecordingDevice device{QSize(800, 600)};
  RangeObject* price = nullptr;
  RangeObject* indicator = nullptr;
};

// Colour sequence, title pieces and the overlay name.

TEST_F(ChartPainting, TheColourSequenceRunsThroughZb1ToZb20AndRestoresBySavedCounter) {
  // Gives the colour a title piece takes after the step: the -1 asks for the current sequence
  // colour, and the single text's pen shows which one that is. Each call has a new painter, so the
  // counter starts from 0 again.
  const auto titleColour = [&](const std::function<void(CChartPainter&)>& step) {
    QColor c;
    paintRegion(1, 0, [&](CChartPainter& painter) {
      step(painter);
      painter.drawTitleText("x", -1);
    });
    c = of(Kind::Text).value(0).pen.color();
    return c;
  };
  const QColor zb1 = skinColour("ZB1"), zb6 = skinColour("ZB6");
  // If both keys had the same colour, the checks on restoring the counter could not tell ZB6 from
  // the start of the sequence.
  ASSERT_NE(zb1, zb6);
  int saved = -1;
  EXPECT_EQ(titleColour([&](CChartPainter& p) { saved = p.saveZbColor(); }), zb1);
  EXPECT_EQ(saved, 0);
  // The first change still gives ZB1: a change takes the colour at the counter and then moves the
  // counter on. So two changes give ZB2, and the 21st, at counter 20, wraps round to ZB1.
  EXPECT_EQ(titleColour([](CChartPainter& p) { p.changeZbColor(); }), zb1);
  EXPECT_EQ(titleColour([](CChartPainter& p) { p.changeZbColor(), p.changeZbColor(); }), skinColour("ZB2"));
  EXPECT_EQ(titleColour([](CChartPainter& p) {
              for (int i = 0; i < 21; ++i)
                p.changeZbColor();
            }),
            zb1);
  // Restoring 5 selects the sixth colour at once. The change after it again takes the colour at
  // counter 5, so both lines expect ZB6.
  EXPECT_EQ(titleColour([](CChartPainter& p) { p.restoreZbColor(5); }), zb6);
  EXPECT_EQ(titleColour([](CChartPainter& p) { p.restoreZbColor(5), p.changeZbColor(); }), zb6);
  // An explicit colour leaves the counter alone; its top byte is ignored.
  int counter = -1;
  // The value is passed as a long long and so stays positive; cut to 32 signed bits it would be
  // negative, which stands for no explicit colour.
  EXPECT_EQ(titleColour([&](CChartPainter& p) {
              p.changeZbColor(), p.changeZbColor(0x80FF0000LL);
              counter = p.saveZbColor();
            }),
            QColor(255, 0, 0));
  // One of the two changes named a colour, so just the other one counted.
  EXPECT_EQ(counter, 1);
}

TEST_F(ChartPainting, TitlePiecesFollowFourPixelsApartAndStyleSixDrawsNone) {
  paintRegion(1, 0, [](CChartPainter& p) {
    p.drawTitleText("MA5", 0x00FF00);
    p.drawTitleText("MA10", -1);
  });
  auto texts = of(Kind::Text);
  ASSERT_EQ(texts.size(), 2);
  const QRectF region = chart->regions[1].rect;
  // The expected place of the second piece rests on the width the skin measures for the
  // \"StockChart\" text style on this same device; another device or style could give another
  // width.
  const double width = context->skin()->textSize(&device, "StockChart", "MA5").width();
  EXPECT_DOUBLE_EQ(texts[0].position.x(), region.x() + chart->leftAxisWidth + 1);
  EXPECT_DOUBLE_EQ(texts[1].position.x(), texts[0].position.x() + width + 4);
  EXPECT_EQ(texts[0].pen.color(), QColor(0, 255, 0));

  // Set after the first drawing was checked, since the style stays with the chart for the rest of
  // the test.
  chart->setPanelStyle(chart->panelType(), 6);
  const tagCodeWithMultiNames stock = stockOf(1, "600000");
  paintRegion(1, 0, [&](CChartPainter& p) {
    p.drawTitleText("hidden", -1);
    p.drawStockInfo(stock);
  });
  // Only the overlay name is drawn in style 6, where the first piece would be.
  texts = of(Kind::Text);
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].text.startsWith('<'));
  // The hidden piece must not use up room either: the name stands at the very x where \"MA5\"
  // stood above.
  EXPECT_DOUBLE_EQ(texts[0].position.x(), region.x() + chart->leftAxisWidth + 1);
}

// A K-line header as the price and indicator objects write it: every
// piece's ink, read back from the pixels, ends before the next one starts.
TEST_F(ChartPainting, TitlePiecesNeverTouchTheirNeighbours) {
  // The pieces mix Chinese text, digits and arrows, whose ink may reach beyond the width measured
  // for them. Each row must have exactly five pieces, as the size check below expects.
  const char* const headers[][5] = {
      {"平安银行(日线)", "MA2(5,10,20,30,60,120)", "MA1:11.062", "↑", "MA2:11.058"},
      {"MACD(12,26,9)", "DIF:0.006", "↑", "DEA:-0.010", "MACD:0.032"},
      {"VOL(5,10)", "VOLUME:78190.000", "↓", "MAVOL1:54667.200", "MAVOL2:62640.600"},
  };
  for (const auto& header : headers) {
    paintRegion(1, 0, [&](CChartPainter& p) {
      for (const char* piece : header)
        p.drawTitleText(piece, -1);
    });
    const auto pieces = of(Kind::Text);
    ASSERT_EQ(pieces.size(), 5) << header[0];
    for (int i = 1; i < pieces.size(); ++i) {
      // The boxes come from rendered pixels rather than from text widths, so a glyph that
      // overhangs its advance is noticed.
      const QRectF before = orvex::testing::renderedInkBox(pieces[i - 1]);
      const QRectF after = orvex::testing::renderedInkBox(pieces[i]);
      // Pieces are placed 4 pixels apart by measured width; the ink may use up some of that gap
      // but has to leave one whole pixel.
      EXPECT_GE(after.left() - before.right(), 1.0)
          << qPrintable(pieces[i - 1].text) << " ends at " << before.right() << ", "
          << qPrintable(pieces[i].text) << " starts at " << after.left();
    }
  }
}

// A header longer than its region stops before the region's right edge,
// where the right axis's labels start: the piece that would cross it and
// every piece after it (a short one included) are left out.
TEST_F(ChartPainting, ATitleLineEndsBeforeTheRightAxisLabels) {
  const QRectF region = chart->regions[1].rect;
  const double start = region.x() + chart->leftAxisWidth + 1;
  const double piece = context->skin()->textSize(&device, "StockChart", "MACD:0.032").width();
  // Counts the pieces that fit by the painter's own spacing: a piece fits if its right end is at
  // or before the region's right edge, and the next one starts 4 pixels further on.
  int fit = 0;
  for (double x = start; x + piece <= region.right(); x += piece + 4)
    ++fit;
  // With no piece fitting, the test would pass on an empty title line.
  ASSERT_GE(fit, 1);
  paintRegion(1, 0, [&](CChartPainter& p) {
    // The loop runs to fit inclusive, so it offers one piece too many.
    for (int i = 0; i <= fit; ++i)
      p.drawTitleText("MACD:0.032", -1);
    // The arrow is narrow and might fit into the room left over. It must still be dropped, as must
    // the stock name, or the line would read as if nothing were missing between them.
    p.drawTitleText("↑", -1);
    p.drawStockInfo(stockOf(1, "600000"));
  });
  const auto pieces = of(Kind::Text);
  ASSERT_EQ(pieces.size(), fit) << "region " << region.x() << ".." << region.right();
  for (const auto& drawn : pieces)
    EXPECT_LE(orvex::testing::renderedInkBox(drawn).right(), region.right()) << qPrintable(drawn.text);
}

TEST_F(ChartPainting, TheSecondOverlaidStocksNameTakesTheSecondOverlayColour) {
  const tagCodeWithMultiNames stock = stockOf(1, "600000");
  // Copies the chart's bars, so the overlay has the same prices but its own storage. The copy
  // starts at bar 0, not at the first shown bar.
  const std::vector<AnalyData> series(chart->bars, chart->bars + kBars);
  paintRegion(0, 0, [&](CChartPainter& p) {
    p.drawStockInfo(stock);
    // Drawing the overlay is what moves on to the next overlay colour; the name before it takes
    // the first colour and the name after it the second. Without this call both names would look
    // alike.
    p.drawHisLine(series.data(), nullptr, true);
    p.drawStockInfo(stock);
  });
  const auto texts = of(Kind::Text);
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0].text, QStringLiteral("<%1>").arg(GetStockNameByLocale(stock, QLocale())));
  EXPECT_EQ(texts[0].pen.color(), skinColour("KLineOverlap1"));
  EXPECT_EQ(texts[1].pen.color(), skinColour("KLineOverlap2"));
  // Keeps the two colour checks above from passing merely because the skin gives both keys one
  // colour.
  ASSERT_NE(skinColour("KLineOverlap1"), skinColour("KLineOverlap2"));
  // The overlay's bars were drawn in the first overlay colour.
  EXPECT_TRUE(pens(Kind::Rect).contains(skinColour("KLineOverlap1")));
}

TEST_F(ChartPainting, ALinesTipSitsAtTheLeftOfTheDrawingAreaAtItsFirstShownValue) {
  // All other values are 70, so a tip placed by bar 0 or by the last bar would stand at y(1, 70)
  // and not at y(1, 25).
  Series values(kBars, 70);
  values[kFirst] = 25;
  paintRegion(1, 0, [&](CChartPainter& p) {
    // Two changes are needed to reach ZB2, since the first one gives ZB1; ZB2 shows that -1 means
    // the current colour and not the start of the sequence.
    p.changeZbColor(), p.changeZbColor();
    p.drawZbTipText(values.data(), "MA5", -1);
    p.drawZbTipText(values.data(), "MA10", 0x0000FF);
  });
  const auto texts = of(Kind::Text);
  ASSERT_EQ(texts.size(), 2);
  // As the skin draws "MA5" in "StockAxis" with its top-left there.
  RecordingDevice probe{QSize(800, 600)};
  {
    QPainter p(&probe);
    context->skin()->drawText(p, QPointF(chart->regions[1].plotRect.x() + 2, y(1, 25)), "StockAxis", "MA5");
  }
  const auto want = probe.recordsOf(Kind::Text);
  ASSERT_EQ(want.size(), 1);
  // The recorded position need not be the corner passed to drawText, so it is compared with that
  // of a text drawn through the same skin call.
  EXPECT_EQ(texts[0].position, want[0].position);
  EXPECT_EQ(texts[0].font.toString(), want[0].font.toString());
  EXPECT_EQ(texts[0].pen.color(), skinColour("ZB2"));
  EXPECT_EQ(texts[1].pen.color(), QColor(0, 0, 255));
}

// Forwarded primitives with colours, signals and marks.

TEST_F(ChartPainting, VolumeSticksColourByRiseAndFallForNegativeRgbElseInTheOpaqueColour) {
  // Equal volumes make all sticks alike in height, so only the colour rule differs between the
  // cases.
  const Series volumes(kBars, 50);
  struct Case {
    long long rgb;
    bool byRise;
  };
  // The last two cases must both give plain red: the top byte of 0x80FF0000 neither makes the
  // value negative nor makes the colour translucent.
  for (const Case c : {Case{-1, true}, Case{0xFF0000, false}, Case{0x80FF0000LL, false}}) {
    SCOPED_TRACE(c.rgb);
    paintRegion(1, 0, [&](CChartPainter& p) { p.drawVolStick(0, volumes.data(), c.rgb); });
    const auto rects = of(Kind::Rect);
    ASSERT_EQ(rects.size(), kShown);
    for (const auto& r : rects) {
      // A stick may be filled or just outlined; the colour is read from the brush if there is one
      // and otherwise from the pen.
      const QColor got = r.brush.style() != Qt::NoBrush ? r.brush.color() : r.pen.color();
      if (c.byRise)
        EXPECT_EQ(got, skinColour("KP"));  // every test bar rises
      else
        EXPECT_EQ(got, QColor(255, 0, 0));
    }
  }
}

TEST_F(ChartPainting, SignalArrowsSitUnderTheLowOrOverTheHighAndTurnHighlightedWhenSelected) {
  Series signal(kBars, 0);
  // One signal in an otherwise zero series: the image count of 2 below is then one buy and one
  // sell arrow, and any arrow for a zero or for the NaN would raise it.
  signal[kFirst + 3] = 1;
  signal[kFirst + 5] = NaN;  // not drawn
  for (const bool selected : {false, true}) {
    // Must be set before painting, since the painter picks the highlighted image by comparing its
    // current object, here price, with the selected one.
    chart->selectedObject = selected ? static_cast<IChartObject*>(price) : nullptr;
    paintRegion(0, 0, [&](CChartPainter& p) {
      p.drawBuySignal(true, signal.data());
      p.drawSellSignal(false, signal.data());
    });
    const auto images = of(Kind::Image);
    ASSERT_EQ(images.size(), 2);
    // An arrow is as wide as a bar but at least 16 pixels. With bars narrower than that it
    // overlaps its neighbours and stays centred on its own bar.
    const double s = std::max(16.0, chart->itemWidth);
    const AnalyData& bar = chart->bars[kFirst + 3];
    // Both rectangles are given by their top left corner: the buy arrow's top is 2 pixels below
    // the low, while the sell arrow needs its own height taken off as well to end 2 pixels above
    // the high.
    EXPECT_EQ(images[0].rect, QRectF(chart->xPositions[3] - s / 2, y(0, bar.low) + 2, s, s));
    EXPECT_EQ(images[1].rect, QRectF(chart->xPositions[3] - s / 2, y(0, bar.high) - s - 2, s, s));
    EXPECT_EQ(images[0].image, imageOf(selected ? "ExpUpSel" : "ExpUp", s));
    EXPECT_EQ(images[1].image, imageOf(selected ? "ExpDownSel" : "ExpDown", s));
  }
  // The image checks above would prove nothing about the highlight if both names drew the same
  // picture, or none.
  EXPECT_NE(imageOf("ExpUp", 16), imageOf("ExpUpSel", 16));
}

TEST_F(ChartPainting, CapitalAndInformationMarksSitAtTheBottomOfThePriceRegionFromAnyRegion) {
  // The counts matter just where a flag is set: bar 2 has count 1 and gets the single mark, bar 4
  // has count 3 and gets the other one.
  Series flags(kBars, 0), counts(kBars, 1);
  flags[kFirst + 2] = 1;
  flags[kFirst + 4] = NaN;  // a NaN flag counts
  counts[kFirst + 4] = 3;
  // Painted for region 1 on purpose: the marks must still be placed by the rectangle of region 0.
  paintRegion(1, 0, [&](CChartPainter& p) {
    p.drawGbbq(flags.data());
    p.drawThunder(flags.data(), counts.data());
  });
  const auto images = of(Kind::Image);
  // Two flags in two calls, in call order: images 0 and 1 are the capital marks, 2 and 3 the
  // information marks.
  ASSERT_EQ(images.size(), 4);
  const QRectF priceRect = chart->regions[0].rect;
  // Half of 32 to the left centres the mark on its bar, and its lower edge lies on the region's
  // bottom; the information mark does the same with 16.
  EXPECT_EQ(images[0].rect, QRectF(chart->xPositions[2] - 16, priceRect.bottom() - 32, 32, 32));
  EXPECT_EQ(images[0].image, imageOf("GBBQ", 32));
  EXPECT_EQ(images[2].rect, QRectF(chart->xPositions[2] - 8, priceRect.bottom() - 16, 16, 16));
  EXPECT_EQ(images[2].image, imageOf("OneThunder", 16));
  EXPECT_EQ(images[3].image, imageOf("MoreThunder", 16));
}

TEST_F(ChartPainting, FormulaPrimitivesTakeTheCurrentColourAndTheRegionsScale) {
  const Series values(kBars, 40);
  paintRegion(1, 0, [&](CChartPainter& p) {
    p.changeZbColor(0x0000FF);
    p.drawZbLine(0, values.data(), 2);
  });
  const auto lines = of(Kind::Polyline);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].pen.color(), QColor(0, 0, 255));
  // Line points lie on whole pixels: the height is cut to an int, not rounded.
  EXPECT_EQ(lines[0].points[0].y(), int(y(1, 40)));
}

// Price bars.

TEST_F(ChartPainting, ARisingBarOnOneRowIsALineInStandardAndARectangleInColouredKDrawing) {
  // Close just above open: a scale of 0.1 pixel per unit puts both on
  // one row.
  QVector<AnalyData> series(4, barOf(50, 80, 20, 50.000002));
  useBars(series);
  // Set after useBars and directly on the region, bypassing the ratio calculation. The open and
  // close are 0.000002 apart, so at 0.1 pixel per unit their heights differ by 0.0000002 pixel.
  chart->regions[0].scale = 0.1;
  ASSERT_TRUE(IsEquals(y(0, 50.000002), y(0, 50)));
  draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, nullptr, false, 0, -1, 0, 0, -10); });
  EXPECT_TRUE(of(Kind::Rect).isEmpty());
  // Body, two shadows per bar.
  ASSERT_EQ(of(Kind::Line).size(), 3 * 4);
  EXPECT_EQ(of(Kind::Line)[0].pen.color(), skinColour("KP"));

  chart->colourKOn = true;
  // Sixteen null outputs: coloured drawing is on but nothing picks a bar, so all four fall back to
  // the default colour.
  double* picks[16] = {};
  draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, picks, false, 0, -1, 0, 0, -10); });
  const auto rects = of(Kind::Rect);
  ASSERT_EQ(rects.size(), 4);
  // A body without height is stretched to one pixel, so that it stays visible as a rectangle.
  EXPECT_EQ(rects[0].rect.height(), 1);
  EXPECT_EQ(rects[0].pen.color(), skinColour("DEFAULTK"));
}

TEST_F(ChartPainting, FlatBarsTakeTheirColourFromThePreviousCloseAndTheFirstFromItsReference) {
  QVector<AnalyData> series;
  // Open and close agree within each bar, so the bar itself gives no direction. The closes 10, 11,
  // 10, 10 then give level, up, down and level; the first has no bar before it and compares 10
  // with its reference 10.
  series << barOf(10, 10.5, 9.5, 10) << barOf(11, 11.5, 10.5, 11) << barOf(10, 10.5, 9.5, 10)
         << barOf(10, 10.5, 9.5, 10);
  series[0].reference = 10;
  useBars(series);
  draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, nullptr, false, 0, -1, 0, 0, -10); });
  // Two strokes per flat bar, in bar order.
  const auto colours = pens(Kind::Line);
  // Two strokes for each of four bars; the first stroke of bar n is at index 2 * n, hence the even
  // indexes below.
  ASSERT_EQ(colours.size(), 8);
  EXPECT_EQ(colours[0], skinColour("LEVEL"));
  EXPECT_EQ(colours[2], skinColour("KP"));
  EXPECT_EQ(colours[4], skinColour("KN"));
  EXPECT_EQ(colours[6], skinColour("LEVEL"));
}

TEST_F(ChartPainting, ColouredKDrawsUnpickedBarsInDefaultKAndAPickedBarOncePerOutput) {
  useBars(rising(6, 10, 1));
  chart->colourKOn = true;
  // Both outputs pick bar 2, so it is drawn twice on top of its default drawing; picks are not
  // merged across outputs.
  Series a(6, 0), b(6, 0);
  a[2] = 1;
  b[2] = 1;
  a[4] = NaN;  // not a pick
  // The null between the two outputs shows that a gap is skipped and does not end the list.
  double* picks[16] = {a.data(), nullptr, b.data()};
  draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, picks, false, 0, -1, 0, 0, -10); });
  const auto colours = pens(Kind::Rect);
  // 6 default bars and 2 picks of bar 2. The NaN at bar 4 would have made it 9.
  ASSERT_EQ(colours.size(), 8);
  EXPECT_EQ(colours.count(skinColour("DEFAULTK")), 6);
  EXPECT_EQ(colours.count(skinColour("KP")), 2);
  // The picks come after all the default bars, as records 6 and 7, and cover the very rectangle of
  // bar 2. Drawn earlier, they would be hidden under the default colour.
  EXPECT_EQ(of(Kind::Rect)[6].rect, of(Kind::Rect)[2].rect);
  EXPECT_EQ(of(Kind::Rect)[7].rect, of(Kind::Rect)[2].rect);
  // Not in region 1.
  draw([&](QPainter& p) { chart->DrawHisLine(p, 1, 0, chart->bars, picks, false, 0, -1, 0, 0, -10); });
  // Coloured drawing is still switched on here; region 1 must ignore it.
  EXPECT_FALSE(pens(Kind::Rect).contains(skinColour("DEFAULTK")));
}

TEST_F(ChartPainting, ForecastLinesRepeatTheLastHeightForValuesAtOrBelowZero) {
  useBars(rising(10, 40, 1));
  const auto forecast = [](double base, double step) {
    std::vector<double> v(15);
    for (int j = 0; j < 15; ++j)
      v[size_t(j)] = base + j * step;
    return v;
  };
  // Three vectors of 15 values: one rises to 64, one falls to 36 and one stays at 50. Their
  // direction decides the line's colour.
  chart->forecastData[0] = forecast(50, 1);
  chart->forecastData[1] = forecast(50, -1);
  chart->forecastData[2] = forecast(50, 0);
  chart->forecastData[1][5] = 0;  // repeats point 4
  draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, nullptr, false, 0, -1, 0, 0, -10); });
  const auto lines = of(Kind::Polyline);
  ASSERT_EQ(lines.size(), 3);
  // The values start at 50 although the last close is something else: a line begins at the height
  // of the last close, and just the differences from its first value are drawn.
  const double yLast = y(0, chart->bars[9].close);
  // The forecast goes on with the spacing of the last two shown bars. Point j lies j + 1 steps
  // after the last bar, so point 14 is 15 steps away.
  const double step = chart->xPositions[9] - chart->xPositions[8];
  for (const auto& l : lines) {
    ASSERT_EQ(l.points.size(), 15);
    EXPECT_EQ(l.points[0], QPointF(chart->xPositions[9] + step, yLast));
    EXPECT_DOUBLE_EQ(l.points[14].x(), chart->xPositions[9] + 15 * step);
  }
  EXPECT_EQ(lines[0].pen.color(), skinColour("ForecastLineUp"));
  EXPECT_LT(lines[0].points[14].y(), yLast);
  EXPECT_GT(lines[1].points[14].y(), yLast);
  EXPECT_EQ(lines[1].points[5].y(), lines[1].points[4].y());
  // The repeated height lasts for one point; point 6, with value 44, goes back to the falling
  // line.
  EXPECT_NE(lines[1].points[6].y(), lines[1].points[5].y());
  EXPECT_EQ(lines[2].points[14].y(), yLast);
  // 90 % of the room above the last close for the largest offset (14)
  // or below it for the smallest (-50, the zero value), whichever is less.
  const QRectF room = chart->regions[0].rect;
  const double scale = std::min(0.9 * (yLast - room.top()) / 14, 0.9 * (room.bottom() - yLast) / 50);
  // The rising line ends at 64, an offset of 14 from 50; the falling one at 36, an offset of -14.
  // One scale serves all lines, so they end equally far above and below the last close.
  EXPECT_NEAR(lines[0].points[14].y(), yLast - 14 * scale, 1e-9);
  EXPECT_NEAR(lines[1].points[14].y(), yLast + 14 * scale, 1e-9);
  EXPECT_NEAR(lines[1].points[4].y(), yLast + 4 * scale, 1e-9);
}

TEST_F(ChartPainting, ForecastsWithOneShownBarShortVectorsOrNoOffsetsStayBounded) {
  useBars(rising(10, 40, 1));
  // Zeros in all places: there is no usable value and no offset to scale by, yet three lines are
  // drawn, level at the last close.
  for (auto& v : chart->forecastData)
    v.assign(15, 0);
  draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, nullptr, false, 0, -1, 0, 0, -10); });
  const auto flat = of(Kind::Polyline);
  ASSERT_EQ(flat.size(), 3);
  for (const QPointF& pt : flat[0].points)
    EXPECT_EQ(pt.y(), y(0, chart->bars[9].close));

  // One vector that is a value short stops all three lines, not just its own.
  chart->forecastData[2].resize(14);
  draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, nullptr, false, 0, -1, 0, 0, -10); });
  EXPECT_TRUE(of(Kind::Polyline).isEmpty());

  for (auto& v : chart->forecastData)
    v.assign(15, 5);
  // With a single shown bar there is no distance between two bars to carry on with, so no line can
  // be placed although the vectors are full again.
  chart->showBars(1, 10);
  draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, nullptr, false, 0, -1, 0, 0, -10); });
  EXPECT_TRUE(of(Kind::Polyline).isEmpty());
  EXPECT_FALSE(of(Kind::Rect).isEmpty());  // the one bar is drawn
}

TEST_F(ChartPainting, SelectionMarksFallOnEverySixthBarMoreThanFortyPixelsOnAndOverlaysUseOverlap) {
  useBars(rising(40, 40, 0.2));
  // Sets the places by hand, so the expected marks follow from whole numbers: bar i lies at 5 + 10
  // * i, and bars 6, 12 .. 36 at 65, 125 .. 365.
  for (int i = 0; i < 40; ++i)
    chart->xPositions[i] = 5 + 10 * i;
  // Marks are drawn for a selected object; price is the one in region 0.
  chart->selectedObject = price;
  struct Case {
    bool overlay;
    const char* key;
  };
  for (const Case c : {Case{false, "LEVEL"}, Case{true, "OVERLAP"}}) {
    // Reset for each case, since the first drawing leaves it true and the check below would then
    // say nothing about the second.
    chart->marksDrawn = false;
    draw([&](QPainter& p) { chart->DrawHisLine(p, 0, 0, chart->bars, nullptr, c.overlay, 0, -1, 1, 1, -10); });
    QVector<double> xs;
    // The bars are rectangles too; the size of 4 by 4 and the key's colour pick out the marks.
    for (const auto& r : of(Kind::Rect))
      if (r.rect.size() == QSizeF(4, 4) && r.brush.color() == skinColour(c.key))
        xs << r.rect.center().x();
    EXPECT_EQ(xs, (QVector<double>{65, 125, 185, 245, 305, 365}));
    EXPECT_TRUE(chart->marksDrawn);
    if (c.overlay) {
      EXPECT_TRUE(pens(Kind::Rect).contains(skinColour("KLineOverlap2")));
    }
  }
}

// Special price charts.

TEST_F(ChartPainting, PointAndFigureColumnsGrowAndTurnByTheirRules) {
  // Each bar reaches 0.5 above and below its close, so a close of 12 gives a high of 12.5 and a
  // low of 11.5.
  const auto closes = [](std::initializer_list<double> cs) {
    QVector<AnalyData> out;
    for (double c : cs)
      out << barOf(c, c + 0.5, c - 0.5, c);
    return out;
  };
  // Ten cell rows per price unit below 13.
  chart->regions[0].scaleTop = 13;
  // 80 pixels per unit over cells of 8 pixels make the ten rows. Both values are set on the region
  // by hand and hold as long as its ratio is not calculated again.
  chart->regions[0].linearScale = 80;
  // The centre of the first column: cells are 8 pixels wide, so each later column lies 8 further
  // right.
  const double cellX = chart->regions[0].rect.x() + 4;
  // Kind 3: closes 10, 11, 12, 11.
  useBars(closes({10, 11, 12, 11}));
  // The closes rise over three bars and then fall, so crosses fill column 0 and the last bar opens
  // column 1 with circles.
  draw([&](QPainter& p) { chart->DrawSpecialLine(p, 0, 0, 3); });
  const auto crosses = of(Kind::Path);
  const auto circles = of(Kind::Ellipse);
  ASSERT_FALSE(crosses.isEmpty());
  ASSERT_FALSE(circles.isEmpty());
  for (const auto& l : crosses)
    EXPECT_DOUBLE_EQ(l.path.boundingRect().center().x(), cellX) << "column 0";
  for (const auto& e : circles)
    EXPECT_DOUBLE_EQ(e.rect.center().x(), cellX + 8);
  EXPECT_EQ(crosses[0].pen.color(), skinColour("KN"));
  EXPECT_EQ(circles[0].pen.color(), skinColour("KP"));
  // Bar 2 grew the first column upwards: cells above bar 1's range.
  const double scale = chart->regions[0].linearScale / 8;
  // The centre of a price's cell: 12.5 is 0.5 below the top of 13, which makes 5 rows, so 5 * 8 +
  // 4 = 44 pixels below the region's top.
  const auto rowY = [&](double price) {
    return chart->regions[0].rect.y() + std::round((chart->regions[0].scaleTop - price) * scale) * 8 + 4;
  };
  double top = 1e9;
  for (const auto& l : crosses)
    top = std::min(top, l.path.boundingRect().center().y());
  EXPECT_DOUBLE_EQ(top, rowY(12.5));  // bar 2's high
  // 11.5 is the high of bar 1, 15 rows down. A column that had not grown with bar 2 would end
  // there.
  EXPECT_LT(top, rowY(11.5));

  // Kind 4: a drop smaller than two cells keeps the rising column.
  // Drawn in region 1: its scale sizes the reversal box.
  const double cell = (chart->regions[1].scaleTop - chart->regions[1].scaleBottom) /
                      ((chart->regions[1].rect.height() + 5) / 8);
  // Bar 1 has a low of 10.5 and a high of 11.5. The third bar is replaced below so that it makes
  // no new high and its low alone decides whether the column turns.
  QVector<AnalyData> small = closes({10, 11, 11});
  small[2] = barOf(11, 11.2, 10.5 - 1.5 * cell, 10.8);  // high below the previous high
  useBars(small);
  draw([&](QPainter& p) { chart->DrawSpecialLine(p, 1, 0, 4); });  // region 1: placed by region 0
  EXPECT_TRUE(of(Kind::Ellipse).isEmpty());
  ASSERT_FALSE(of(Kind::Path).isEmpty());
  for (const auto& l : of(Kind::Path))
    EXPECT_DOUBLE_EQ(l.path.boundingRect().center().x(), cellX);
  // 2.5 cells under the low of bar 1 instead of 1.5, on the other side of the two cell limit; the
  // high stays as it was.
  small[2].low = 10.5 - 2.5 * cell;  // now it turns
  useBars(small);
  draw([&](QPainter& p) { chart->DrawSpecialLine(p, 1, 0, 4); });
  ASSERT_FALSE(of(Kind::Ellipse).isEmpty());
  EXPECT_DOUBLE_EQ(of(Kind::Ellipse)[0].rect.center().x(), cellX + 8);
}

TEST_F(ChartPainting, TheLetterChartLabelsBarsAToZThenSmallLettersThenDigits) {
  // Seventy equal bars, more than the 62 signs there are (26 + 26 + 10), all touching the same
  // price rows, so one row holds a letter for each bar.
  QVector<AnalyData> series(70, barOf(50, 50.2, 49.8, 50));
  useBars(series, 8);
  chart->regions[0].rect.setWidth(2000);  // room for every letter of a row
  draw([&](QPainter& p) { chart->DrawSpecialLine(p, 0, 0, 5); });
  QString firstRow;
  double rowY = -1;
  // A row is recognised by the height of the first text. Heights are compared exactly, which works
  // because the letters of one row share one computed height.
  for (const auto& t : of(Kind::Text)) {
    if (rowY < 0)
      rowY = t.position.y();
    if (t.position.y() == rowY)
      firstRow += t.text;
  }
  ASSERT_EQ(firstRow.size(), 70);
  EXPECT_EQ(firstRow[0], 'A');
  EXPECT_EQ(firstRow[26], 'a');
  EXPECT_EQ(firstRow[61], '9');
  // Bar 61 takes the last sign, and the bars after it repeat it: the index is held at the end
  // rather than wrapped to 'A'.
  EXPECT_EQ(firstRow[69], '9');
  EXPECT_EQ(of(Kind::Text)[0].pen.color(), skinColour("TXT"));
  EXPECT_EQ(getAsc(0), "A");
  EXPECT_EQ(getAsc(61), "9");
  EXPECT_EQ(getAsc(100), "9");
  // A negative index gives an empty text and no sign from the front of the list.
  EXPECT_EQ(getAsc(-1), "");
  // Prices far above the scale fall on no row.
  useBars(QVector<AnalyData>(3, barOf(500, 500, 400, 450)), 8);
  draw([&](QPainter& p) { chart->DrawSpecialLine(p, 0, 0, 5); });
  EXPECT_TRUE(of(Kind::Text).isEmpty());
}

TEST_F(ChartPainting, TheTowerLineStartsAtTheThirdBarAndSplitsAtTheTurn) {
  QVector<AnalyData> series;
  // Four bars without any range, so the closes alone shape the tower. The first two bars serve as
  // a base for comparison and draw nothing themselves.
  for (double c : {10.0, 20.0, 30.0, 5.0})
    series << barOf(c, c, c, c);
  useBars(series);
  draw([&](QPainter& p) { chart->DrawSpecialLine(p, 0, 0, 7); });
  const auto colours = brushes();
  // Bar 2: up from 20 to 30; bar 3 falls below 20: up 30 -> 20, down 20 -> 5.
  ASSERT_EQ(colours.size(), 3);
  EXPECT_EQ(colours[0], skinColour("TOWUP"));
  EXPECT_EQ(colours[1], skinColour("TOWUP"));
  EXPECT_EQ(colours[2], skinColour("TOWDOWN"));
  // The left edge is half a bar width from the centre of bar 2, cut to a whole pixel.
  const double left = int(chart->xPositions[2] - chart->itemWidth / 2);
  EXPECT_EQ(of(Kind::Rect)[0].rect.left(), left);
}

TEST_F(ChartPainting, VolumeChartsDrawNothingForAWindowWithoutVolume) {
  EXPECT_EQ(chart->GetAllVolume(0), 0);
  EXPECT_EQ(chart->GetAllVolume(-3), 0);
  // The count runs from the first shown bar, not from bar 0. A count of zero or below gives 0.
  EXPECT_DOUBLE_EQ(chart->GetAllVolume(2), chart->bars[kFirst].volume + chart->bars[kFirst + 1].volume);
  QVector<AnalyData> series(5, barOf(10, 11, 9, 10.5, 0));
  useBars(series);
  for (int kind : {0, 1, 2}) {
    draw([&](QPainter& p) { chart->DrawSpecialLine(p, 0, 0, kind); });
    // Not a single record of any kind is allowed, so frames or labels without volume would fail as
    // well.
    EXPECT_TRUE(device.records().isEmpty()) << kind;
  }
  // One bar with volume among five is enough for all three kinds to draw.
  series[2].volume = 100;
  useBars(series);
  for (int kind : {0, 1, 2}) {
    draw([&](QPainter& p) { chart->DrawSpecialLine(p, 0, 0, kind); });
    EXPECT_FALSE(of(Kind::Rect).isEmpty()) << kind;
  }
}

TEST_F(ChartPainting, DrawOxCirclesWhereTheConditionHoldsAndPointsForWidthZero) {
  // This price is a series and hides the fixture's range object of the same name within the test.
  Series cond(kBars, 0), price(kBars, 30);
  cond[kFirst + 1] = cond[kFirst + 7] = 1;
  // The condition holds at bars 1 and 7, but bar 7 has no price to be placed at, so one mark
  // remains.
  price[kFirst + 7] = NaN;
  for (const double width : {0.0, 4.0}) {
    paintRegion(1, 0, [&](CChartPainter& p) {
      p.changeZbColor(0x00FF00);
      p.drawOX(0, cond.data(), price.data(), width);
    });
    // A width of 0 draws points, any other width here circles, so the two cases are found under
    // different record kinds.
    const auto marks = of(width == 0 ? Kind::Point : Kind::Ellipse);
    ASSERT_EQ(marks.size(), 1) << width;
    EXPECT_EQ(marks[0].pen.color(), QColor(0, 255, 0));
    const QPointF at(chart->xPositions[1], y(1, 30));
    if (width == 0)
      EXPECT_EQ(marks[0].points.value(0), at);
    else
      EXPECT_EQ(marks[0].rect, QRectF(at.x() - 6, at.y() - 6, 12, 12));
  }
}

TEST_F(ChartPainting, SarDotsAndThePucuPathTakeTheirKeysByPlaceAndDirection) {
  useBars(QVector<AnalyData>(4, barOf(50, 55, 45, 50)));
  // All closes are 50: 49 lies below, 50.005 counts as equal, 60 lies above, and NaN gives no dot,
  // so three dots remain.
  const Series sar{49, 50.005, 60, NaN};
  draw([&](QPainter& p) { chart->DrawSAR(p, 0, 0, sar.data()); });
  const auto dots = of(Kind::Ellipse);
  ASSERT_EQ(dots.size(), 3);
  const double d = chart->itemWidth + chart->itemDistance;
  // The radius d is a bar and its gap together. The height of the centre is cut to a whole pixel
  // before d is taken off, while the x is not.
  EXPECT_EQ(dots[0].rect, QRectF(chart->xPositions[0] - d, int(y(0, 49)) - d, 2 * d, 2 * d));
  EXPECT_EQ(dots[0].pen.color(), skinColour("KP"));
  EXPECT_EQ(dots[1].pen.color(), skinColour("KP"));  // within 0.01 of the close
  EXPECT_EQ(dots[2].pen.color(), skinColour("DOWN"));

  // Up at one place, left at one height, right at one height, then the tick.
  const Series prices{50, 60, 60, 60}, values{10, 10, 20, 10};
  draw([&](QPainter& p) { chart->DrawPUCU(p, 0, 0, prices.data(), values.data()); });
  QStringList keys;
  for (const QColor& c : pens(Kind::Line))
    for (const char* k : {"PUCU1", "PUCU2", "PUCU3", "PUCU4", "PUCU5"})
      if (c == skinColour(k)) {
        // Turns each pen back into its key name. The first key with that colour is taken, so keys
        // that share a colour would be reported under the earlier name.
        keys << k;
        break;
      }
  EXPECT_EQ(keys, (QStringList{"PUCU2", "PUCU4", "PUCU2", "PUCU2"}));
  const auto lines = of(Kind::Line);
  ASSERT_EQ(lines.size(), 4);
  const QLineF tick = lines[3].lines.value(0);
  EXPECT_DOUBLE_EQ(tick.length(), 10);
  // The tick ends exactly where the last segment ends, so it marks the newest point of the path.
  EXPECT_EQ(tick.p2(), lines[2].lines.value(0).p2());
}

// The loopback market's chart with price bars, a moving average, volume
// and MACD, painted object by object through the chart painter.
TEST_F(ChartPainting, TheLoopbackMarketsChartWithBarsMaVolumeAndMacd) {
  // The counts go to zero before the objects are deleted, so that the chart no longer reaches them
  // through its regions.
  chart->regions[0].objectCount = chart->regions[1].objectCount = 0;  // the range objects stay out
  delete price;
  delete indicator;
  // The third region must exist before an object is appended to region 2 below.
  chart->layout(3);
  const std::vector<AnalyData> daily = loaded(1, "600000", PERIOD_DAY);
  chart->setBars(QVector<AnalyData>(daily.begin(), daily.end()));
  chart->showBars(std::min<int>(int(daily.size()), 80));
  // The formulas are registered before the objects are made, because indexOf looks them up by
  // name.
  formula("MA", true, "params\n  int N(5,1,100);\n  int M(10,1,100);\nMA1:MA(CLOSE,N);MA2:MA(CLOSE,M);");
  formula("VOL", false, "VOLUME:VOL,VOLSTICK;MAVOL:MA(VOLUME,5);");
  formula("MACD", false,
          "params\n  int SHORT(12,2,200);\n  int LONG(26,2,200);\n  int MID(9,2,200);\n"
          "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;");
  chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(34), -1, nullptr));
  chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(0), indexOf("MA"), nullptr));
  chart->appendObject(1, chart->AddObjectByIndex(OBJECT_TYPE(0), indexOf("VOL"), nullptr));
  chart->appendObject(2, chart->AddObjectByIndex(OBJECT_TYPE(0), indexOf("MACD"), nullptr));
  // The data are cached before recalculate, and both come before painting, so that the objects
  // have their outputs when paintIt runs.
  chart->CacheStockAnalyData();
  chart->recalculate();

  QImage image(800, 600, QImage::Format_ARGB32);
  image.fill(skinColour("BACK"));
  {
    QPainter p(&image);
    // The chart paints itself first and the objects go on top of it. The inner block ends the
    // painter before the image is read and saved.
    chart->paintEvent(p);
    for (int r = 0; r < chart->regionCount; ++r) {
      // One painter for each region, shared by its objects, so that title pieces and sequence
      // colours carry on from one object to the next.
      CChartPainter painter(chart, p, r, chart->lastItem);
      for (int i = 0; i < chart->regions[r].objectCount; ++i) {
        painter.setCurrentObject(chart->regions[r].objects[i], i);
        EXPECT_TRUE(chart->regions[r].objects[i]->paintIt(painter));
      }
    }
  }
  // Rising and falling bars in the price region, the volume bars below.
  const auto count = [&](int region, const char* key) {
    // Counts exact matches of the colour, so blended edge pixels are left out. The limits of 50
    // below ask for visible bars and not for an exact picture.
    const QRgb want = skinColour(key).rgb();
    const QRect area = chart->regions[region].plotRect.toRect();
    int n = 0;
    for (int yy = area.top(); yy < area.bottom(); ++yy)
      for (int xx = area.left(); xx < area.right(); ++xx)
        n += image.pixel(xx, yy) == want;
    return n;
  };
  EXPECT_GT(count(0, "KP"), 50);
  EXPECT_GT(count(0, "KN"), 50);
  EXPECT_GT(count(1, "KP") + count(1, "KN"), 50);
  // QImage::save does not create missing directories.
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/chart_painter.png")));
}

}  // namespace

TEST(LineHelpers, IsFBLQKnowsTheFibonacciNumbers) {
  // 1836311903 is the largest Fibonacci number that fits into a 32-bit int; the next one would
  // overflow a plain search that adds ints.
  for (int n : {1, 2, 3, 5, 8, 13, 21, 1836311903})
    EXPECT_TRUE(IsFBLQ(n)) << n;
  // 0 is refused although it is often counted as part of the sequence, and so are negative numbers
  // such as -8.
  for (int n : {0, 4, 6, 7, -1, -8, 22, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    EXPECT_FALSE(IsFBLQ(n)) << n;
  // Against the sequence built by hand.
  std::vector<bool> fib(2000, false);
  // Starts with 1, 2 so that 1 is entered once. make_pair works out both new values before tie
  // assigns them, so b is not added to an a that has already changed.
  for (int a = 1, b = 2; a < 2000; std::tie(a, b) = std::make_pair(b, a + b))
    fib[a] = true;
  for (int n = 0; n < 2000; ++n)
    ASSERT_EQ(IsFBLQ(n), fib[n]) << n;
}

TEST(LineHelpers, PointToLineIsThePerpendicularDistance) {
  // The fixed seed gives the same 5000 cases on each run with a given library, so a reported index
  // can be looked at again.
  std::mt19937 random(56);
  std::uniform_real_distribution<double> coord(-2000, 2000);
  for (int i = 0; i < 5000; ++i) {
    const QPointF a(coord(random), coord(random)), b(coord(random), coord(random));
    const QPointF p(coord(random), coord(random));
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double cross = dx * (p.y() - a.y()) - dy * (p.x() - a.x());
    // The cross product is twice the area of the triangle of a, b and p; divided by the length of
    // the base it leaves the height, which is the distance.
    const double expected = std::fabs(cross) / std::sqrt(dx * dx + dy * dy);
    // The tolerance grows with the distance, since rounding errors do; below a distance of 1 it
    // stays at 1e-9.
    ASSERT_NEAR(PointToLine(p, QLineF(a, b)), expected, 1e-9 * std::max(1.0, expected)) << i;
    // The line is unbounded and has no direction.
    ASSERT_NEAR(PointToLine(p, QLineF(b, a)), expected, 1e-9 * std::max(1.0, expected)) << i;
  }
  const QLineF flat(QPointF(10, 20), QPointF(30, 20)), upright(QPointF(5, 0), QPointF(5, 100));
  EXPECT_NEAR(PointToLine(QPointF(500, 24), flat), 4, 1e-9);  // beyond the end: still the line
  // The line stands at x = 5, so the distance from x = -1 is 6, whatever the y.
  EXPECT_NEAR(PointToLine(QPointF(-1, -50), upright), 6, 1e-9);
  EXPECT_NEAR(PointToLine(QPointF(20, 20), flat), 0, 1e-9);
  // No length, or the point on the first end: 0.
  EXPECT_EQ(PointToLine(QPointF(40, 70), QLineF(QPointF(3, 4), QPointF(3, 4))), 0);
  EXPECT_EQ(PointToLine(QPointF(10, 20), flat), 0);
}

TEST(LineHelpers, TheLevelLabelsReadTheirRatios) {
  // Checks a label table against its ratio table: entry 0 is the base line, the others must be
  // percentages that rise strictly from entry to entry.
  auto check = [](const double* ratios, const QString* labels, int count) {
    EXPECT_EQ(labels[0], "Base");
    EXPECT_EQ(ratios[0], 0);
    for (int i = 1; i < count; ++i) {
      QString text = labels[i];
      ASSERT_TRUE(text.endsWith('%')) << i;
      text.chop(1);
      bool ok = false;
      // Labels carry a rounded percentage, so a ratio may differ from its text by up to 0.05
      // points.
      EXPECT_NEAR(text.toDouble(&ok), ratios[i] * 100, 0.05) << text.toStdString();
      EXPECT_TRUE(ok);
      EXPECT_GT(ratios[i], ratios[i - 1]) << i;
    }
  };
  check(fGOLD, szGOLD, 9);
  check(fDFBX, szDFBX, 5);
  check(fBDX, szBDX, 9);
  // The counts passed above are written by hand; equal sizes make sure that neither table has
  // entries without a partner.
  EXPECT_EQ(std::size(fGOLD), std::size(szGOLD));
  EXPECT_EQ(std::size(fDFBX), std::size(szDFBX));
  EXPECT_EQ(std::size(fBDX), std::size(szBDX));
  // The Gann slopes fall, with the 1 x 1 line in the middle.
  ASSERT_EQ(std::size(fang), 9u);
  EXPECT_EQ(fang[4], 1);
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(fang[i] * fang[8 - i], 1, 1e-12) << i;
  // The kinds agree with the record's own numbers.
  EXPECT_EQ(kDrawlineLast - kDrawlineFirst + 1, 31);
  EXPECT_EQ(DRAW_TEXT, kDrawLineText);
  EXPECT_EQ(DRAW_POINT_FAN, kDrawLinePoints);
}
