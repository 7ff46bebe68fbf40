// Drawing and editing self-drawn lines on the K-line chart: starting and
// cancelling tools, placing lines with the mouse, the records they get,
// selecting, dragging whole lines and their handles, deleting lines and
// which regions show which lines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QFontMetricsF>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "quote/chart/chart_letters.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/facade/chart_records.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/input_name.h"
#include "skin/skin_implement.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::DialogResponder;

namespace {

constexpr short kMarket = 1;
const char kCode[] = "600000";
const char kOtherCode[] = "600036";
constexpr qint16 kDayPeriod = 4;

bool validUtf8(const QByteArray& bytes) {
  QTextCodec::ConverterState state;
  QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
  return state.invalidChars == 0 && state.remainingChars == 0;
}

// A full chart of 600000 with four windows: the price window (STANDK and
// MA2) on a plain axis from 0 to 100, MACD, VOL and MACD again; 60 daily
// bars, all shown.
class KLineSelfLines : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startMarket());
    context->zbWinNum(0) = 4;
    context->zbMain(0) = IndicatorEntry{"MA2", 0};
    const char* favs[] = {"MACD", "VOL", "MACD", "KDJ", "SUB"};
    for (int i = 0; i < 5; ++i)
      context->zbFav(0, i) = IndicatorEntry{favs[i], 0};
    make(2, [this](klinetest::CountingChart& c) { c.stock_ = stockOf(kMarket, kCode); });
    // The bars are the test's: no arrival of the stock's own replaces them.
    QObject::disconnect(context->ChartCache(), nullptr, kline, nullptr);
    QObject::disconnect(kline->recalcTimer, nullptr, kline, nullptr);
    ASSERT_EQ(kline->regionCount, 4);
    ASSERT_EQ(kcodes(0).value(0), "STANDK");
    ASSERT_EQ(kcodes(1).value(0), "MACD");
    ASSERT_EQ(kcodes(2).value(0), "VOL");
    ASSERT_EQ(kcodes(3).value(0), "MACD");
    putBars(60);
    kline->wantedCount = 60;
    kline->lastItem = 59;
    kline->InitRegion();
    kline->needLayout = false;
    ASSERT_TRUE(kline->CalcAllRatio(true, false));
    ASSERT_EQ(kline->firstItem, 0);
    ChartRegion& r = kline->regions[0];
    kline->axisMode = 0;
    r.minValue = 0;
    r.maxValue = 100;
    r.scale = r.plotRect.height() / 100;
    // The indicator windows from 0 to 10, both ways of reading the scale.
    for (int i = 1; i < 4; ++i) {
      ChartRegion& w = kline->regions[i];
      w.minValue = w.scaleBottom = 0;
      w.maxValue = w.scaleTop = 10;
      w.scale = w.linearScale = w.plotRect.height() / 10;
    }
    ASSERT_EQ(kline->period, Period(kDayPeriod));
    lines().clear();
  }
  void TearDown() override {
    if (context)
      lines().clear();
  }

  QVector<DRAWLINE>& lines() { return context->config().getAllDrawLineData(); }
  // Host point over bar `bar` at value v of region `region`.
  QPointF at(int bar, double v, int region = 0) {
    return QPointF(kline->itemX[bar], kline->GetYPosOfRegion(region, v, 0)) + kline->topLeft();
  }
  // Host point over bar `bar` at a fraction of the region's plot height.
  QPointF inPlot(int bar, int region, double fraction) {
    const QRectF& plot = kline->regions[region].plotRect;
    return QPointF(kline->itemX[bar], plot.top() + plot.height() * fraction) + kline->topLeft();
  }
  double valueAt(QPointF p, int region = 0) { return kline->GetValFromY(region, p.y() - kline->y()); }
  qint32 timeOf(int bar) { return qint32(kline->bars[bar].time); }
  // A line of the chart's stock and period from bar a at va to bar b at vb.
  DRAWLINE line(int kind, int a, double va, int b, double vb, const char* on = "STANDK") {
    DRAWLINE l = newDrawLine();
    l.SetCode = kMarket;
    qstrcpy(l.Code, kCode);
    qstrcpy(l.acCode, on);
    l.nPeriod = kDayPeriod;
    l.nWay = kind;
    l.TimeS = timeOf(a);
    l.fPriceS = va;
    l.TimeE = timeOf(b);
    l.fPriceE = vb;
    l.color = 0xFA9D00;
    return l;
  }
  int add(const DRAWLINE& l) {
    lines().append(l);
    return lines().size() - 1;
  }

  bool move(QPointF p, Qt::MouseButtons buttons = Qt::NoButton) {
    QCursor::setPos(host->mapToGlobal(p.toPoint()));
    QMouseEvent event(QEvent::MouseMove, p, Qt::NoButton, buttons, Qt::NoModifier);
    return kline->mouseMoveEvent(&event);
  }
  bool press(QPointF p) {
    QMouseEvent event(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return kline->mousePressEvent(&event);
  }
  bool release(QPointF p) {
    QMouseEvent event(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    return kline->mouseReleaseEvent(&event);
  }
  // Press, one move with the button held, release.
  void drag(QPointF from, QPointF to) {
    press(from);
    move(to, Qt::LeftButton);
    release(to);
  }
};

// The tool state: a tool starts drawing, 22 cancels it, and a three-anchor
// tool is complete only with its third anchor.
TEST_F(KLineSelfLines, ToolsStartAndCancelDrawing) {
  kline->handlePoints[2] = QPointF(7, 7);
  kline->SetSelfLine(DRAW_GOLDEN);
  EXPECT_TRUE(kline->drawingMode);
  EXPECT_EQ(kline->GetSelfLine(), DRAW_GOLDEN);
  EXPECT_EQ(kline->handlePoints[2], QPointF(0, 0));

  kline->drawPointStep = 1;
  kline->drawRegion = 2;
  kline->drawButtonHeld = true;
  kline->drawRect = QRectF(1, 2, 3, 4);
  kline->setRect(10, 20, 990, 580);
  kline->SetSelfLine(DRAW_CANCEL);
  EXPECT_FALSE(kline->drawingMode);
  EXPECT_EQ(kline->GetSelfLine(), 0);
  EXPECT_EQ(kline->drawPointStep, 0);
  EXPECT_EQ(kline->drawRegion, 0);
  EXPECT_FALSE(kline->drawButtonHeld);
  EXPECT_TRUE(kline->drawRect.isNull());
  for (const QPointF& h : kline->handlePoints)
    EXPECT_EQ(h, QPointF(10, 20)) << "handles go to the panel origin";

  const struct {
    int tool, placed;
    bool complete;
  } cases[] = {{DRAW_SEGMENT, 1, true}, {DRAW_PARALLEL, 2, false}, {DRAW_CHANNEL, 1, false},
               {DRAW_PARALLEL, 3, true}, {DRAW_CHANNEL, 3, true},  {DRAW_TEXT, 0, true}};
  for (const auto& c : cases) {
    kline->drawTool = c.tool;
    kline->drawPointStep = c.placed;
    EXPECT_EQ(kline->IsResetSelfLine(), c.complete) << c.tool << " with " << c.placed;
  }

  kline->OnSetSel(5);
  EXPECT_TRUE(kline->selectedFlag);
  kline->OnSetSel(0);
  EXPECT_FALSE(kline->selectedFlag);
}

// The palette's and the menu's entry starts the tool and puts the bar
// information window away.
TEST_F(KLineSelfLines, DrawLineToolsStartTheToolThroughSetSelfLine) {
  kline->infoShown = true;
  kline->mouseCross = true;
  kline->infoDlg->show();
  kline->OnDrawLineTools(DRAW_RECT);
  EXPECT_TRUE(kline->drawingMode);
  EXPECT_EQ(kline->drawTool, DRAW_RECT);
  EXPECT_FALSE(kline->infoShown);
  EXPECT_FALSE(kline->mouseCross);
  EXPECT_TRUE(kline->infoDlg->isHidden());
  kline->OnDrawLineTools(DRAW_CANCEL);
  EXPECT_FALSE(kline->drawingMode);
  kline->OnMeterMsg(0);
  EXPECT_EQ(kline->drawTool, DRAW_MEASURE);
}

// A segment drawn with the mouse: the record of the stock, the window's
// object and the chart's period in the default colour, its anchors and
// slope; drawing ends with the release.
TEST_F(KLineSelfLines, ASegmentDrawnWithTheMouse) {
  const struct {
    const char* name;
    int region;
    const char* object;
  } cases[] = {{"price window", 0, "STANDK"}, {"MACD window", 1, "MACD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    kline->SetSelfLine(DRAW_SEGMENT);
    const QPointF from = inPlot(10, c.region, 0.6), to = inPlot(20, c.region, 0.3);
    press(from);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(kline->drawRegion, c.region);
    EXPECT_EQ(kline->drawClipRect, kline->regions[c.region].rect.translated(kline->topLeft()));
    EXPECT_EQ(lines()[0].TimeE, timeOf(10)) << "the end starts on the start";
    move(to, Qt::LeftButton);
    EXPECT_EQ(lines()[0].TimeE, timeOf(20)) << "the end follows the held button";
    release(to);
    ASSERT_EQ(lines().size(), 1);
    const DRAWLINE& l = lines()[0];
    EXPECT_EQ(l.color, 0xFA9D00u);
    EXPECT_STREQ(l.acCode, c.object);
    EXPECT_EQ(l.nPeriod, kDayPeriod);
    EXPECT_EQ(l.SetCode, kMarket);
    EXPECT_STREQ(l.Code, kCode);
    EXPECT_EQ(l.nWay, DRAW_SEGMENT);
    EXPECT_EQ(l.TimeS, timeOf(10));
    EXPECT_EQ(l.TimeE, timeOf(20));
    EXPECT_NEAR(l.fPriceS, valueAt(from, c.region), 1e-9);
    EXPECT_NEAR(l.fPriceE, valueAt(to, c.region), 1e-9);
    EXPECT_NEAR(l.fRatio, (valueAt(to, c.region) - valueAt(from, c.region)) / 10, 1e-9);
    EXPECT_FALSE(kline->drawingMode);
    EXPECT_EQ(kline->drawTool, 0);
    DRAWLINE rest = l;  // nothing else is set
    std::memset(rest.Code, 0, sizeof rest.Code);
    std::memset(rest.acCode, 0, sizeof rest.acCode);
    rest.SetCode = 0;
    rest.nPeriod = 0;
    rest.nWay = 0;
    rest.TimeS = rest.TimeE = 0;
    rest.fPriceS = rest.fPriceE = rest.fRatio = 0;
    rest.color = 0;
    EXPECT_TRUE(rest == newDrawLine());
  }
}

// Kind 3 takes press, release, press: the second press places the third
// anchor and ends drawing.
TEST_F(KLineSelfLines, ParallelLinesTakeAThirdClick) {
  kline->SetSelfLine(DRAW_PARALLEL);
  drag(at(10, 40), at(20, 60));
  ASSERT_EQ(lines().size(), 1);
  EXPECT_TRUE(kline->drawingMode) << "waiting for the third anchor";
  EXPECT_FALSE(kline->IsResetSelfLine());
  EXPECT_EQ(lines()[0].TimeR[0], 0);
  press(at(15, 30));
  EXPECT_EQ(lines()[0].TimeR[0], timeOf(15));
  EXPECT_NEAR(lines()[0].fPriceR[0], 30, 1e-9);
  EXPECT_EQ(lines()[0].TimeE, timeOf(20));
  EXPECT_FALSE(kline->drawingMode);
  release(at(15, 30));
  EXPECT_EQ(lines().size(), 1);
  EXPECT_EQ(lines()[0].TimeR[0], timeOf(15));
}

// Refusals: no line, and drawing ends.
TEST_F(KLineSelfLines, RefusedStartsLeaveNoLine) {
  struct Case {
    const char* name;
    int tool;
    QPointF where;
    bool overlay;
    bool warned;
  };
  const Case cases[] = {
      {"overlaid stocks", DRAW_SEGMENT, at(10, 40), true, true},
      {"Gann line off a price object", DRAW_GANN, inPlot(10, 1, 0.5), false, false},
      {"break-up line without the trade dialog", DRAW_BREAK_UP, at(10, 40), false, false},
      {"a tool the mouse does not place", DRAW_BAR_MARK, at(10, 40), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogResponder responder;
    if (c.warned)
      responder.answer(QMessageBox::Ok);
    kline->hasOverlapedStock = c.overlay;
    kline->SetSelfLine(unsigned(c.tool));
    press(c.where);
    release(c.where);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(kline->drawingMode);
    ASSERT_EQ(responder.seen().size(), c.warned ? 1 : 0);
    if (c.warned) {
      EXPECT_EQ(responder.seen().first().text, QStringLiteral("叠加品种时不能画线!"));
    }
    kline->hasOverlapedStock = false;
  }
  // Outside every region.
  kline->SetSelfLine(DRAW_SEGMENT);
  EXPECT_FALSE(kline->BeginDrawSelfLine(QPointF(5000, 5000)));
  // The Gann line on the price window is fine.
  kline->SetSelfLine(DRAW_GANN);
  drag(at(10, 40), at(20, 60));
  ASSERT_EQ(lines().size(), 1);
  EXPECT_EQ(lines()[0].nWay, DRAW_GANN);
}

// Break lines go to the trade dialog with the skin's colours and their
// values snapped to the bar's prices.
TEST_F(KLineSelfLines, BreakLinesAreHandedToTheTradeDialog) {
  for (int kind : {DRAW_BREAK_UP, DRAW_BREAK_DOWN}) {
    SCOPED_TRACE(kind);
    QVector<DRAWLINE> handed;
    kline->tradeLine = [&](const DRAWLINE& l) {
      handed.append(l);
      lines().append(l);
      return true;
    };
    lines().clear();
    kline->SetSelfLine(unsigned(kind));
    const AnalyData& bar = kline->bars[10];
    press(at(10, bar.high + 0.01));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(lines().size(), 1) << "only the dialog appends it";
    const QColor skin = context->skin()->GetColor(kind == DRAW_BREAK_UP ? "DrawTradeSpm" : "DrawTradeXpm");
    EXPECT_EQ(handed[0].color, skin.rgb());
    EXPECT_EQ(handed[0].fPriceS, bar.high);
    kline->SetSelfLine(DRAW_CANCEL);
    kline->tradeLine = nullptr;
  }
}

// The text note's text is cut at a character boundary within 255 bytes,
// in the chart and when read from the file; cancelling leaves it empty.
TEST_F(KLineSelfLines, TextNoteKeepsWholeCharacters) {
  const QString chinese = QStringLiteral("a") + QString(100, QChar(0x6C49));  // 301 bytes
  const QByteArray cut = chinese.left(85).toUtf8();                             // 253 bytes
  ASSERT_EQ(cut.size(), 253);
  const struct {
    const char* name;
    QString typed;
    bool accept;
    QByteArray stored;
  } cases[] = {{"Chinese past 255 bytes", chinese, true, cut},
               {"exactly 255 bytes", QString(85, QChar(0x6C49)), true, QString(85, QChar(0x6C49)).toUtf8()},
               {"cancelled", QStringLiteral("x"), false, QByteArray()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    DialogResponder responder;
    responder.act([&](QDialog* d) {
      auto* dialog = qobject_cast<CInputName*>(d);
      ASSERT_NE(dialog, nullptr);
      dialog->lineEdit->setText(c.typed);
      c.accept ? dialog->accept() : dialog->reject();
    });
    kline->SetSelfLine(DRAW_TEXT);
    press(at(12, 40));
    move(at(30, 70), Qt::LeftButton);
    release(at(30, 70));
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(responder.seen().value(0).title, QStringLiteral("添加文字"));
    const DRAWLINE& l = lines()[0];
    EXPECT_EQ(QByteArray(l.buffer), c.stored);
    EXPECT_TRUE(validUtf8(QByteArray(l.buffer)));
    EXPECT_EQ(l.TimeE, timeOf(12)) << "moves and the release leave a note's end anchor";
    EXPECT_EQ(l.fPriceE, l.fPriceS);
  }
  // Saved and read back.
  lines().clear();
  DRAWLINE note = line(DRAW_TEXT, 12, 40, 12, 40);
  setDrawLineText(note, chinese.toUtf8());
  lines().append(note);
  ASSERT_TRUE(context->config().saveUserDrawLine());
  lines().clear();
  ASSERT_TRUE(context->config().loadUserDrawlineData());
  ASSERT_EQ(lines().size(), 1);
  EXPECT_EQ(QByteArray(lines()[0].buffer), cut);
}

// Selection: later lines first in the price window; another stock, object,
// period or a deleted line is not selected; nothing while drawing.
TEST_F(KLineSelfLines, TheLaterOfTwoOverlappingLinesIsSelected) {
  add(line(DRAW_SEGMENT, 10, 40, 30, 60));
  add(line(DRAW_SEGMENT, 10, 40, 30, 60));
  const QPointF onBoth = at(20, 50);
  EXPECT_EQ(kline->SelectSelfLine(0, onBoth), 1);
  EXPECT_TRUE(kline->lineGrabbed);
  EXPECT_EQ(kline->selfLineIndex, 1);

  struct Case {
    const char* name;
    void (*change)(DRAWLINE&);
  };
  const Case cases[] = {
      {"other stock", [](DRAWLINE& l) { qstrcpy(l.Code, kOtherCode); }},
      {"other market", [](DRAWLINE& l) { l.SetCode = 0; }},
      {"other object", [](DRAWLINE& l) { qstrcpy(l.acCode, "MACD"); }},
      {"other period", [](DRAWLINE& l) { l.nPeriod = 5; }},
      {"deleted", [](DRAWLINE& l) { l.bDelete = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    DRAWLINE l = line(DRAW_SEGMENT, 10, 40, 30, 60);
    c.change(l);
    add(l);
    EXPECT_EQ(kline->SelectSelfLine(0, onBoth), -1);
  }
  lines().clear();
  add(line(DRAW_SEGMENT, 10, 40, 30, 60));
  kline->drawingMode = true;
  EXPECT_EQ(kline->SelectSelfLine(0, onBoth), -1);
  kline->drawingMode = false;
  EXPECT_EQ(kline->SelectSelfLine(0, onBoth), 0);
  EXPECT_EQ(kline->SelectSelfLine(9, onBoth), -1);
}

// A MACD line is found in every MACD window through that window's own
// scale, whatever region the last paint left as the drawing region.
TEST_F(KLineSelfLines, IndicatorLinesAreFoundThroughTheirWindowsScale) {
  const QPointF a = inPlot(10, 3, 0.7), b = inPlot(30, 3, 0.2);
  add(line(DRAW_SEGMENT, 10, valueAt(a, 3), 30, valueAt(b, 3), "MACD"));
  kline->drawRegion = 0;
  const QPointF mid = (a + b) / 2;
  EXPECT_EQ(kline->SelectSelfLine(3, mid), 0);
  EXPECT_EQ(kline->drawRegion, 0) << "the drawing region is left as it was";
  EXPECT_EQ(kline->SelectSelfLine(2, mid), -1) << "not on VOL";
}

// A price object of another stock in a lower window: its own lines, first
// of the list first; a line drawn there belongs to that stock.
TEST_F(KLineSelfLines, AStockInItsOwnWindow) {
  CChartSelfIndexObject* other = kline->AddObjectNameCode(OBJECT_TYPE(34), "STANDK", kOtherCode, kMarket);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(other->isStockObject());
  ASSERT_STRCASEEQ(reinterpret_cast<const tagCode*>(other->stock())->code, kOtherCode);
  kline->RegionSubOne(2, kline->regions[2].objects[0]);
  ASSERT_EQ(kline->regions[2].objectCount, 0);
  ASSERT_TRUE(kline->appendObject(2, other));

  const QPointF a = inPlot(10, 2, 0.7), b = inPlot(30, 2, 0.2);
  DRAWLINE l = line(DRAW_SEGMENT, 10, valueAt(a, 2), 30, valueAt(b, 2), "standk");
  qstrcpy(l.Code, kOtherCode);
  add(line(DRAW_SEGMENT, 10, valueAt(a, 2), 30, valueAt(b, 2)));  // the chart's stock
  add(l);
  add(l);
  EXPECT_EQ(kline->SelectSelfLine(2, (a + b) / 2), 1) << "the first of the other stock's lines";

  lines().clear();
  kline->SetSelfLine(DRAW_SEGMENT);
  drag(a, b);
  ASSERT_EQ(lines().size(), 1);
  EXPECT_STREQ(lines()[0].Code, kOtherCode);
  EXPECT_STREQ(lines()[0].acCode, "STANDK");
}

// Dragging a line by its body moves both anchors by the bars and the
// value the pointer moved; an anchor on the last bar keeps the bars.
TEST_F(KLineSelfLines, DraggingALineMovesItWhole) {
  const struct {
    const char* name;
    int a, b;      // anchors' bars
    int from, to;  // pointer's bars
    int wantA, wantB;
    QPointF origin;  // the chart's top-left in the host
  } cases[] = {
      {"right by five", 10, 20, 15, 20, 15, 25, QPointF(0, 0)},
      {"left by three", 10, 20, 15, 12, 7, 17, QPointF(0, 0)},
      {"end on the last bar", 50, 59, 55, 57, 50, 59, QPointF(0, 0)},
      {"start on bar 0, moving left", 0, 10, 5, 2, 0, 10, QPointF(0, 0)},
      {"start on bar 0, moving right", 0, 10, 5, 7, 2, 12, QPointF(0, 0)},
      {"right by five, chart placed in", 10, 20, 15, 20, 15, 25, QPointF(130, 45)},
      {"left by three, chart placed in", 10, 20, 15, 12, 7, 17, QPointF(130, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    kline->setRect(c.origin.x(), c.origin.y(), 1000, 600);
    add(line(DRAW_SEGMENT, c.a, 40, c.b, 60));
    const double midValue = 40 + 20.0 * (c.from - c.a) / (c.b - c.a);
    const QPointF from = at(c.from, midValue), to = at(c.to, midValue + 5);
    kline->handleGrabbed[2] = true;  // as the hover probe leaves it over a third handle
    press(from);
    EXPECT_FALSE(kline->handleGrabbed[0] || kline->handleGrabbed[1] || kline->handleGrabbed[2]);
    ASSERT_EQ(kline->selfLineIndex, 0);
    ASSERT_TRUE(kline->lineGrabbed);
    const double dv = valueAt(to) - kline->GetValFromY(0, std::trunc(from.y()) - kline->y());
    move(to, Qt::LeftButton);
    const DRAWLINE& l = lines()[0];
    EXPECT_EQ(l.TimeS, timeOf(c.wantA));
    EXPECT_EQ(l.TimeE, timeOf(c.wantB));
    EXPECT_NEAR(l.fPriceS, 40 + dv, 1e-9);
    EXPECT_NEAR(l.fPriceE, 60 + dv, 1e-9);
    EXPECT_EQ(l.TimeR[0], 0) << "an anchor whose bar is not loaded keeps its time";
    EXPECT_TRUE(kline->lineModified);
    release(to);
    EXPECT_FALSE(kline->lineGrabbed);
  }
  kline->setRect(0, 0, 1000, 600);
}

// Trade lines: the reference and break lines never move whole; take-profit
// and stop-loss lines only while the pointer is in the tag's band.
TEST_F(KLineSelfLines, TradeLinesMoveOnlyInTheTagsBand) {
  const QRectF tagBand(600, 200, 180, 36);
  const struct {
    const char* name;
    int kind;
    bool tagShown;
    bool moves;
  } cases[] = {
      {"take-profit off the band", DRAW_TAKE_PROFIT, false, false},
      {"take-profit in the band", DRAW_TAKE_PROFIT, true, true},
      {"stop-loss in the band", DRAW_STOP_LOSS, true, true},
      {"reference line", DRAW_TRADE_REF, true, false},
      {"break-up line", DRAW_BREAK_UP, true, false},
      {"break-down line", DRAW_BREAK_DOWN, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    add(line(c.kind, 10, 50, 50, 50));
    kline->drawClipRect = kline->regions[0].rect;
    kline->tag = c.tagShown ? tagBand : QRectF();
    const QPointF from = at(30, 50);
    const QPointF to(from.x() + 40, tagBand.center().y());
    press(from);
    ASSERT_EQ(kline->selfLineIndex, 0);
    const DRAWLINE before = lines()[0];
    kline->SelfLinePan(to);
    EXPECT_EQ(lines()[0].TimeS != before.TimeS || lines()[0].fPriceS != before.fPriceS, c.moves);
    release(to);
  }
  kline->tag.reset();
}

// Dragging the end handle past the start swaps the anchors and the drag
// goes on with the start handle; onto the start's bar nothing changes.
TEST_F(KLineSelfLines, DraggingHandles) {
  add(line(DRAW_SEGMENT, 10, 40, 20, 60));
  press(at(20, 60));
  ASSERT_TRUE(kline->handleGrabbed[1]);
  const DRAWLINE untouched = lines()[0];
  move(at(10, 70), Qt::LeftButton);
  EXPECT_TRUE(lines()[0] == untouched) << "onto the start's bar";

  move(at(5, 30), Qt::LeftButton);
  EXPECT_EQ(lines()[0].TimeS, timeOf(5));
  EXPECT_NEAR(lines()[0].fPriceS, 30, 1e-9);
  EXPECT_EQ(lines()[0].TimeE, timeOf(10));
  EXPECT_NEAR(lines()[0].fPriceE, 40, 1e-9);
  EXPECT_TRUE(kline->handleGrabbed[0]);
  EXPECT_FALSE(kline->handleGrabbed[1]);
  move(at(8, 35), Qt::LeftButton);
  EXPECT_EQ(lines()[0].TimeS, timeOf(8));
  EXPECT_NEAR(lines()[0].fPriceS, 35, 1e-9);
  EXPECT_EQ(lines()[0].TimeE, timeOf(10));
  release(at(8, 35));
  EXPECT_FALSE(kline->handleGrabbed[0]);

  // The start handle dragged past the end.
  press(at(8, 35));
  ASSERT_TRUE(kline->handleGrabbed[0]);
  move(at(25, 80), Qt::LeftButton);
  EXPECT_EQ(lines()[0].TimeS, timeOf(10));
  EXPECT_EQ(lines()[0].TimeE, timeOf(25));
  EXPECT_NEAR(lines()[0].fPriceE, 80, 1e-9);
  EXPECT_TRUE(kline->handleGrabbed[1]);
  EXPECT_NEAR(lines()[0].fRatio, (80 - 40) / 15.0, 1e-9);
  release(at(25, 80));

  // A break line's handle snaps to the nearest price of its bar.
  lines().clear();
  add(line(DRAW_BREAK_UP, 10, 40, 20, 60));
  kline->selfLineIndex = 0;
  kline->handleGrabbed[1] = true;
  const AnalyData& bar = kline->bars[30];
  kline->SelfLineRotate(at(30, bar.low - 0.01));
  EXPECT_EQ(lines()[0].TimeE, timeOf(30));
  EXPECT_EQ(lines()[0].fPriceE, bar.low);
  kline->handleGrabbed[1] = false;

  // The third handle of parallel lines.
  lines().clear();
  DRAWLINE parallel = line(DRAW_PARALLEL, 10, 40, 20, 60);
  parallel.TimeR[0] = timeOf(15);
  parallel.fPriceR[0] = 30;
  add(parallel);
  kline->selfLineIndex = 0;
  kline->lineGrabbed = true;
  kline->handleGrabbed[2] = true;
  kline->SelfLineRotate(at(17, 25));
  EXPECT_EQ(lines()[0].TimeR[0], timeOf(17));
  EXPECT_NEAR(lines()[0].fPriceR[0], 25, 1e-9);
  EXPECT_EQ(lines()[0].TimeS, timeOf(10));
  kline->handleGrabbed[2] = false;
}

// A line grabbed by an anchor keeps its slope from the start to the
// pointer; grabbed whole, or with the pointer on the start's bar, not.
TEST_F(KLineSelfLines, SlopeFollowsAGrabbedPart) {
  const struct {
    const char* name;
    int part, bar;
    bool changes;
  } cases[] = {{"start part", 1, 30, true}, {"end part", 2, 14, true}, {"whole line", 0, 30, false},
               {"on the start's bar", 2, 10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    add(line(DRAW_SEGMENT, 10, 40, 20, 60));
    kline->selfLineIndex = 0;
    kline->lineGrabbed = true;
    kline->selectedHit = c.part;
    kline->dragTime = 0;
    kline->SelfLineRotia(at(c.bar, 70));
    if (c.changes) {
      EXPECT_NEAR(lines()[0].fRatio, (70 - 40) / double(c.bar - 10), 1e-9);
      EXPECT_EQ(kline->dragTime, timeOf(c.bar));
      EXPECT_TRUE(kline->lineModified);
    } else {
      EXPECT_EQ(lines()[0].fRatio, 0);
      EXPECT_EQ(kline->dragTime, 0);
    }
    kline->lineModified = false;
  }
}

// While stocks are overlaid nothing follows the mouse or moves.
TEST_F(KLineSelfLines, OverlaysFreezeTheLines) {
  add(line(DRAW_SEGMENT, 10, 40, 20, 60));
  kline->selfLineIndex = 0;
  kline->lineGrabbed = true;
  kline->selectedHit = 2;
  kline->dragTime = timeOf(15);
  kline->dragY = 100;
  kline->drawButtonHeld = true;
  kline->hasOverlapedStock = true;
  const DRAWLINE before = lines()[0];
  kline->handleGrabbed[1] = true;
  kline->SelfLineMouseMove(at(30, 20));
  kline->SelfLinePan(at(30, 20));
  kline->SelfLineRotia(at(30, 20));
  kline->SelfLineRotate(at(30, 20));
  EXPECT_TRUE(lines()[0] == before);
  EXPECT_EQ(kline->editCounter, 0);
  kline->hasOverlapedStock = false;
  kline->SelfLineRotate(at(30, 20));
  EXPECT_EQ(lines()[0].TimeE, timeOf(30));
  EXPECT_EQ(kline->editCounter, 1);
  EXPECT_EQ(kline->dragTime, timeOf(30));
  kline->handleGrabbed[1] = false;
  kline->SelfLinePan(at(35, 30));
  EXPECT_EQ(kline->editCounter, 2);
  EXPECT_EQ(lines()[0].TimeS, timeOf(15)) << "five bars from the drag reference";
  EXPECT_EQ(kline->dragTime, timeOf(15)) << "the earlier anchor's bar";
  EXPECT_EQ(kline->dragY, qint64(std::trunc(at(35, 30).y())));
  kline->handleGrabbed[1] = false;
}

// Pointers beside the bars and anchors whose bars are not loaded never
// reach outside the bar array.
TEST_F(KLineSelfLines, PointersBesideTheBarsStayInsideTheBarArray) {
  DRAWLINE far = line(DRAW_SEGMENT, 10, 40, 20, 60);
  far.TimeS = 19990101;  // before the loaded bars
  add(far);
  kline->selfLineIndex = 0;
  kline->lineGrabbed = true;
  kline->selectedHit = 1;
  kline->dragTime = timeOf(15);
  kline->dragY = 100;
  const QPointF outside[] = {QPointF(-500, 200), QPointF(5000, 200), QPointF(0, 200)};
  for (const QPointF& p : outside) {
    kline->SelfLinePan(p);
    kline->SelfLineRotia(p);
    kline->SelfLineRotate(p);
  }
  EXPECT_EQ(lines()[0].TimeS, 19990101) << "not loaded: kept";
  const qint32 te = lines()[0].TimeE;
  EXPECT_TRUE(te == timeOf(0) || te == timeOf(59) || te == timeOf(20));
  kline->drawButtonHeld = true;
  kline->drawPointStep = 1;
  kline->SelfLineMouseMove(QPointF(5000, 200));
  kline->SelfLineMouseMove(QPointF(-500, 200));
}

// Deleting: the selected line alone without a question; else every line
// of the stock in every period after one Yes; nothing to ask about asks
// nothing.
TEST_F(KLineSelfLines, DeletingLines) {
  // Nothing selected, only another stock's line: no question.
  DRAWLINE foreign = line(DRAW_SEGMENT, 10, 40, 20, 60);
  qstrcpy(foreign.Code, kOtherCode);
  add(foreign);
  {
    DialogResponder responder;
    kline->SetSelfLine(DRAW_DELETE);
    EXPECT_TRUE(responder.seen().isEmpty());
    EXPECT_EQ(lines().size(), 1);
  }
  // Lines of the stock in two periods and on MACD: No keeps them, Yes
  // removes them all.
  DRAWLINE weekly = line(DRAW_SEGMENT, 10, 40, 20, 60);
  weekly.nPeriod = 5;
  add(line(DRAW_SEGMENT, 10, 40, 20, 60));
  add(weekly);
  add(line(DRAW_RECT, 10, 1, 20, 2, "MACD"));
  for (int answer : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
    DialogResponder responder;
    responder.answer(answer);
    kline->OnDrawLineTools(DRAW_DELETE);
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().first().text, QStringLiteral("您要删除所有的画线吗?"));
    EXPECT_EQ(lines().size(), answer == QMessageBox::Yes ? 1 : 4);
  }
  EXPECT_STREQ(lines()[0].Code, kOtherCode);

  // A line selected by a click goes alone.
  add(line(DRAW_SEGMENT, 10, 40, 30, 60));
  add(line(DRAW_SEGMENT, 40, 40, 50, 60));
  press(at(20, 50));
  release(at(20, 50));
  ASSERT_EQ(kline->selfLineIndex, 1);
  ASSERT_GT(kline->dragTime, 0);
  {
    DialogResponder responder;
    kline->SetSelfLine(DRAW_DELETE);
    EXPECT_TRUE(responder.seen().isEmpty());
  }
  ASSERT_EQ(lines().size(), 2);
  EXPECT_EQ(lines()[1].TimeS, timeOf(40));
  EXPECT_EQ(kline->selfLineIndex, 0);
  EXPECT_FALSE(kline->lineGrabbed);
  EXPECT_EQ(kline->dragTime, 0);
  EXPECT_EQ(kline->dragY, 0);
  EXPECT_EQ(kline->selectedHit, 0);
}

// Which lines are painted where: the stock's price lines of the period in
// the price window, indicator lines in every window of their indicator;
// unmappable price lines only for the bar highlight.
TEST_F(KLineSelfLines, LinesAreShownInTheRegionsOfTheirObject) {
  const QPointF a = inPlot(10, 1, 0.7), b = inPlot(30, 1, 0.2);
  DRAWLINE weekly = line(DRAW_SEGMENT, 10, 40, 20, 60);
  weekly.nPeriod = 5;
  DRAWLINE deleted = line(DRAW_SEGMENT, 10, 40, 20, 60);
  deleted.bDelete = true;
  DRAWLINE foreignMacd = line(DRAW_SEGMENT, 10, 1, 20, 2, "MACD");
  qstrcpy(foreignMacd.Code, kOtherCode);
  DRAWLINE foreignPrice = line(DRAW_SEGMENT, 10, 40, 20, 60);
  qstrcpy(foreignPrice.Code, kOtherCode);
  DRAWLINE unloaded = line(DRAW_SEGMENT, 10, 40, 20, 60);
  unloaded.TimeS = 19990101;
  DRAWLINE weeklyMacd = line(DRAW_SEGMENT, 10, 1, 20, 2, "MACD");
  weeklyMacd.nPeriod = 5;
  DRAWLINE highlight = line(DRAW_BAR_MARK, 10, 40, 10, 40);
  highlight.TimeS = 19990101;
  add(line(DRAW_SEGMENT, 10, 40, 20, 60, "standk"));                        // 0: price window
  add(weekly);                                                               // 1
  add(deleted);                                                              // 2
  add(line(DRAW_SEGMENT, 10, valueAt(a, 1), 30, valueAt(b, 1), "macd"));    // 3: both MACD windows
  add(foreignMacd);                                                          // 4
  add(foreignPrice);                                                         // 5
  add(unloaded);                                                             // 6
  add(highlight);                                                            // 7
  add(weeklyMacd);                                                           // 8
  kline->setRect(0, 0, 1000, 600);
  QImage image(1000, 600, QImage::Format_ARGB32);
  QPainter painter(&image);
  kline->drawn.clear();
  kline->ShowSelfLine(painter);
  const struct {
    int line, region;
  } want[] = {{0, 0}, {3, 1}, {3, 3}, {7, 0}};
  ASSERT_EQ(kline->drawn.size(), int(std::size(want)));
  for (int i = 0; i < kline->drawn.size(); ++i) {
    SCOPED_TRACE(i);
    const klinetest::CountingChart::Drawn& d = kline->drawn[i];
    EXPECT_EQ(d.line, want[i].line);
    EXPECT_EQ(d.region, want[i].region);
    EXPECT_TRUE(d.detail);
    const QRectF rect = kline->regions[d.region].rect;
    EXPECT_EQ(d.clip, rect.adjusted(0, kline->topMargin, 0, 0));
  }
  EXPECT_EQ(kline->drawn[0].handles[0], at(10, 40));
  EXPECT_EQ(kline->drawn[0].handles[1], at(20, 60));
  EXPECT_NEAR(kline->drawn[1].handles[1].y(), b.y(), 1e-9);
  EXPECT_EQ(kline->drawn[3].handles[0], QPointF(0, 0)) << "drawn unmapped all the same";
}

// What ShowSelfLine paints inside `area` (host coordinates), and where a
// press lands on it: the strokes, the notes' text boxes and the marks'
// images.
struct Painted {
  QVector<QLineF> strokes;
  QVector<QRectF> boxes;

  static Painted of(CPTChart& chart, const QRectF& area) {
    orvex::testing::RecordingDevice device(QSize(1400, 900));
    QPainter painter(&device);
    chart.ShowSelfLine(painter);
    painter.end();
    Painted out;
    for (const orvex::testing::RecordingDevice::Record& r : device.records()) {
      using Kind = orvex::testing::RecordingDevice::Kind;
      QVector<QRectF> boxes;
      if (r.kind == Kind::Line) {
        for (const QLineF& l : r.lines)
          if (const std::optional<QLineF> in = orvex::testing::clippedTo(r.transform.map(l), area))
            out.strokes.append(*in);
      } else if (r.kind == Kind::Text && !r.text.trimmed().isEmpty()) {
        const QRectF glyphs = QFontMetricsF(r.font).boundingRect(r.text);
        boxes.append(r.transform.mapRect(glyphs.translated(r.position)));
      } else if (r.kind == Kind::Image) {
        boxes.append(r.transform.mapRect(r.rect));
      }
      for (const QRectF& b : boxes)
        if (area.contains(b.center()))
          out.boxes.append(b);
    }
    return out;
  }
  // A point on the longest stroke, `along` of the way from its left end;
  // else the middle of the first box.
  std::optional<QPointF> onIt(double along) const {
    const QLineF* longest = nullptr;
    for (const QLineF& l : strokes)
      if (!longest || l.length() > longest->length())
        longest = &l;
    if (longest && longest->length() > 0) {
      const QLineF rightwards = longest->x1() <= longest->x2() ? *longest : QLineF(longest->p2(), longest->p1());
      return rightwards.pointAt(along);
    }
    if (!boxes.isEmpty())
      return boxes.first().center();
    return std::nullopt;
  }
  double distance(QPointF p) const {
    double d = orvex::testing::distanceTo(p, strokes);
    for (const QRectF& b : boxes) {
      const double dx = std::max({b.left() - p.x(), 0.0, p.x() - b.right()});
      const double dy = std::max({b.top() - p.y(), 0.0, p.y() - b.bottom()});
      d = std::min(d, std::hypot(dx, dy));
    }
    return d;
  }
  // A point of `area` at least `gap` from everything painted, near `from`.
  std::optional<QPointF> besideIt(QPointF from, const QRectF& area, double gap) const {
    for (const double r : {30.0, 45.0, 60.0, 90.0, 120.0})
      for (int k = 0; k < 16; ++k) {
        const double a = k * M_PI / 8;
        const QPointF p = from + r * QPointF(std::cos(a), std::sin(a));
        if (area.contains(p) && distance(p) >= gap)
          return p;
      }
    return std::nullopt;
  }
};

// A press on a painted line selects it and a press beside it does not,
// whether the chart starts at the host's left edge or is placed further in,
// in the price window and in an indicator window; the pointer over the
// painted line shows the hand.
TEST_F(KLineSelfLines, APressWhereALineIsPaintedSelectsIt) {
  struct Kind {
    int kind;
    double a, b;         // values as fractions of the window's range
    double along = 0.3;  // where on its longest stroke it is pressed
  };
  const Kind kinds[] = {
      {DRAW_SEGMENT, 0.3, 0.7},   {DRAW_LINE, 0.3, 0.7},    {DRAW_GOLDEN, 0.4, 0.55},
      {DRAW_PERCENT, 0.4, 0.6},   {DRAW_CYCLE, 0.3, 0.3},   {DRAW_FIBONACCI, 0.5, 0.5},
      {DRAW_RECT, 0.4, 0.6},      {DRAW_SPEED, 0.3, 0.7},   {DRAW_REGRESS_LINE, 0.3, 0.3},
      {DRAW_REGRESS_EXT, 0.3, 0.3, 0.9},  // past its end bar
      {DRAW_LINE, 0.45, 0.5, 0.97},       // near the window's right edge
      {DRAW_TEXT, 0.5, 0.5},      {DRAW_UP_MARK, 0.5, 0.5}, {DRAW_DOWN_MARK, 0.5, 0.5},
  };
  const struct {
    const char* name;
    int region;
    const char* object;
    double range;
    QPointF origin;
  } places[] = {
      {"price window at the host's corner", 0, "STANDK", 100, QPointF(0, 0)},
      {"price window placed in", 0, "STANDK", 100, QPointF(130, 0)},
      {"price window placed in and down", 0, "STANDK", 100, QPointF(130, 45)},
      {"indicator window at the host's corner", 1, "MACD", 10, QPointF(0, 0)},
      {"indicator window placed in and down", 1, "MACD", 10, QPointF(130, 45)},
      {"third indicator window placed in", 3, "MACD", 10, QPointF(130, 0)},
  };
  for (const auto& place : places) {
    kline->setRect(place.origin.x(), place.origin.y(), 1000, 600);
    const QRectF plot = kline->regions[place.region].plotRect.translated(kline->topLeft());
    for (const Kind& k : kinds) {
      if ((k.kind == DRAW_REGRESS_LINE || k.kind == DRAW_REGRESS_EXT) && place.region != 0)
        continue;  // fitted to the bars: drawn over prices only
      SCOPED_TRACE(::testing::Message() << place.name << ", kind " << k.kind);
      lines().clear();
      DRAWLINE l = line(k.kind, 10, k.a * place.range, 30, k.b * place.range, place.object);
      if (k.kind == DRAW_TEXT)
        setDrawLineText(l, QByteArrayLiteral("note"));
      const int index = add(l);
      kline->selfLineIndex = -1;
      const Painted painted = Painted::of(*kline, plot);
      const std::optional<QPointF> on = painted.onIt(k.along);
      ASSERT_TRUE(on.has_value()) << "nothing painted";

      move(*on);
      EXPECT_EQ(host->cursor().shape(), Qt::PointingHandCursor) << "the hand over the line";
      press(*on);
      EXPECT_EQ(kline->selfLineIndex, index) << "press on the painted line at " << on->x() << ", " << on->y();
      release(*on);

      // Clear of the window's dividers, where a press moves the divider.
      const std::optional<QPointF> beside = painted.besideIt(*on, plot.adjusted(0, 10, 0, -10), 16);
      ASSERT_TRUE(beside.has_value());
      kline->selfLineIndex = index;
      press(*beside);
      EXPECT_EQ(kline->selfLineIndex, -1) << "press beside it at " << beside->x() << ", " << beside->y();
      release(*beside);
    }
  }
  kline->setRect(0, 0, 1000, 600);
}

// A line drawn with the mouse is painted through the points it was drawn
// with, in an indicator window and with the chart placed in its host.
TEST_F(KLineSelfLines, ALineDrawnWithTheMouseIsPaintedUnderIt) {
  const struct {
    const char* name;
    int tool;
    int region;
    QPointF origin;
  } cases[] = {
      {"segment, price window", DRAW_SEGMENT, 0, QPointF(0, 0)},
      {"segment, price window placed in", DRAW_SEGMENT, 0, QPointF(130, 45)},
      {"segment, indicator window", DRAW_SEGMENT, 1, QPointF(0, 0)},
      {"segment, indicator window placed in", DRAW_SEGMENT, 2, QPointF(130, 45)},
      {"golden section, indicator window placed in", DRAW_GOLDEN, 1, QPointF(130, 45)},
      {"rectangle, indicator window placed in", DRAW_RECT, 3, QPointF(130, 45)},
      {"cycle lines, indicator window placed in", DRAW_CYCLE, 1, QPointF(130, 45)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    kline->setRect(c.origin.x(), c.origin.y(), 1000, 600);
    const QPointF from = inPlot(10, c.region, 0.7), to = inPlot(30, c.region, 0.35);
    kline->SetSelfLine(unsigned(c.tool));
    drag(from, to);
    ASSERT_EQ(lines().size(), 1);
    ASSERT_FALSE(kline->drawingMode);
    kline->selfLineIndex = -1;
    const QRectF plot = kline->regions[c.region].plotRect.translated(kline->topLeft());
    const Painted painted = Painted::of(*kline, plot);
    ASSERT_FALSE(painted.strokes.isEmpty());
    EXPECT_LT(painted.distance(from), 0.5) << "first point " << from.x() << ", " << from.y();
    EXPECT_LT(painted.distance(to), 0.5) << "second point " << to.x() << ", " << to.y();
  }
  kline->setRect(0, 0, 1000, 600);
}

// The measure's text reads the values of the window it is drawn in.
TEST_F(KLineSelfLines, AMeasureReadsItsOwnWindowsValues) {
  const struct {
    const char* name;
    int region;
    const char* object;
    double a, b;
    const char* change;
  } cases[] = {
      {"price window", 0, "STANDK", 40, 60, "20.00"},
      {"indicator window", 1, "MACD", 2, 5, "3.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines().clear();
    add(line(DRAW_MEASURE, 10, c.a, 30, c.b, c.object));
    orvex::testing::RecordingDevice device(QSize(1400, 900));
    QPainter painter(&device);
    kline->ShowSelfLine(painter);
    painter.end();
    QString text;
    for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Text))
      text += r.text;
    EXPECT_TRUE(text.contains(QStringLiteral("涨跌:%1").arg(QLatin1String(c.change)))) << text.toStdString();
  }
}

// A segment drawn with real mouse input on the shown chart, on a virtual
// desktop: the line record is made and the chart still paints. The test
// runs itself again there and that run saves the screenshot.
class KLineSelfLinesOnScreen : public klinetest::KLineFixture {};

TEST_F(KLineSelfLinesOnScreen, SegmentDrawnWithTheMouse) {
  const QString name = QStringLiteral("kline_selfline_drawn");
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    run.environment.insert("TZ", "Asia/Shanghai");
    run.screenshots = QStringList{name};
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1100, 700), run);
    return;
  }
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  startMarket();
  context->zbWinNum(0) = 3;
  context->zbMain(0) = IndicatorEntry{QStringLiteral("MA"), 0};
  context->zbFav(0, 0) = IndicatorEntry{QStringLiteral("VOL"), 0};
  context->zbFav(0, 1) = IndicatorEntry{QStringLiteral("MACD"), 0};
  ASSERT_TRUE(showHostedChart(1, "600000"));
  context->config().getAllDrawLineData().clear();

  kline->OnDrawLineTools(DRAW_SEGMENT);
  const int k0 = kline->visibleCount / 4, k1 = kline->visibleCount * 3 / 4;
  const QRectF& plot = kline->regions[0].plotRect;
  const QPoint from = (QPointF(kline->x() + kline->xPositions[k0], plot.top() + plot.height() * 0.8)).toPoint();
  const QPoint to = (QPointF(kline->x() + kline->xPositions[k1], plot.top() + plot.height() * 0.2)).toPoint();
  QTest::mousePress(host.get(), Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 10; ++i) {
    const QPoint p = from + (to - from) * i / 10;
    QMouseEvent moved(QEvent::MouseMove, p, host->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host.get(), &moved);
  }
  QTest::mouseRelease(host.get(), Qt::LeftButton, Qt::NoModifier, to);
  host->repaint();
  orvex::testing::settle(300);

  const QVector<DRAWLINE>& drawnLines = context->config().getAllDrawLineData();
  ASSERT_EQ(drawnLines.size(), 1);
  EXPECT_EQ(drawnLines[0].nWay, DRAW_SEGMENT);
  EXPECT_EQ(drawnLines[0].TimeS, qint32(kline->bars[kline->firstItem + k0].time));
  EXPECT_EQ(drawnLines[0].TimeE, qint32(kline->bars[kline->firstItem + k1].time));
  EXPECT_FALSE(kline->drawingMode);
  const QImage shot = host->screen()->grabWindow(host->winId()).toImage();
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name)));
  const QRgb up = context->skin()->GetColor(QStringLiteral("UP")).rgb();
  bool candles = false;
  for (int y = int(plot.top()); y < int(plot.bottom()) && !candles; ++y)
    for (int x = int(plot.left()); x < int(plot.right()) && !candles; ++x)
      candles = shot.pixel(x, y) == up;
  EXPECT_TRUE(candles) << "the chart still paints its bars";
  context->config().getAllDrawLineData().clear();
}

}  // namespace
