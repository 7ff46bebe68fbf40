// The K-line chart's input: zoom and pan, the key map, mouse presses,
// moves and releases, cursor shapes, the double click with window
// enlarging, and the context menu.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

#include "formula/compiler/selfface.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/panels/base/standin_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/input_name.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/menu_responder.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::MenuResponder;

namespace {

class KLineInput : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    context->zbWinNum(0) = 3;
    context->zbMain(0) = IndicatorEntry{"MA2", 0};
    const char* favs[] = {"VOL", "MACD", "DMI", "KDJ", "SUB"};
    for (int i = 0; i < 5; ++i)
      context->zbFav(0, i) = IndicatorEntry{favs[i], 0};
    make(2);
  }
  // `count` rising bars, `wanted` of them wanted, the newest `shown` last
  // (laid out in the chart's own regions).
  void bars(int count, int wanted, int last = -1) {
    putBars(count);
    kline->wantedCount = wanted;
    kline->lastItem = last < 0 ? count - 1 : last;
    kline->InitRegion();
    kline->needLayout = false;
    ASSERT_TRUE(kline->CalcAllRatio(true, false));
  }
  static bool key(CPTChart* chart, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool pre = false) {
    QKeyEvent event(QEvent::KeyPress, k, mods);
    return pre ? chart->preEvent(&event) : chart->keyPressEvent(&event);
  }
  // The pointer at `p` (host coordinates) and a move event there.
  bool move(QPointF p, Qt::MouseButtons buttons = Qt::NoButton) {
    QCursor::setPos(host->mapToGlobal(p.toPoint()));
    QMouseEvent event(QEvent::MouseMove, p, Qt::NoButton, buttons, Qt::NoModifier);
    return kline->mouseMoveEvent(&event);
  }
  bool press(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonPress, p, button, button, Qt::NoModifier);
    return kline->mousePressEvent(&event);
  }
  bool release(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(QEvent::MouseButtonRelease, p, button, Qt::NoButton, Qt::NoModifier);
    return kline->mouseReleaseEvent(&event);
  }
  bool doubleClick(QPointF p) {
    QMouseEvent event(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return kline->mouseDoubleClickEvent(&event);
  }
  // The x of shown bar k, in host coordinates.
  double barX(int k) const { return kline->x() + kline->xPositions[k]; }
  // The cross cursor on shown bar k: the chart follows that bar's time.
  void follow(int k) {
    kline->cursorItem = k;
    kline->cursorBarTime = int(kline->bars[kline->firstItem + k].time);
  }
  QImage cursorImage() const { return host->cursor().pixmap().toImage(); }
  QImage skinCursor(const char* name) const {
    return context->skin()->GetCursor(QString::fromLatin1(name), -1, -1).pixmap().toImage();
  }
  // A point in the empty top left of the main window's plot, away from
  // the rising lines.
  QPointF emptyMainPoint() const {
    const QRectF& plot = kline->regions[0].plotRect;
    return QPointF(plot.left() + 30, plot.top() + 6);
  }
};

// Up and Down zoom through preEvent on the full chart; a pinch zooms by
// its inverse ratio. Refusals change nothing.
TEST_F(KLineInput, ZoomStepsRecordsAndRefusals) {
  struct Case {
    const char* name;
    int bars, wanted, key;  // key 0: a pinch of ratio 2
    double plotWidth;
    int expected;
  } cases[] = {
      {"Up below 5 bars is refused", 500, 4, Qt::Key_Up, 900, 4},
      {"Up at 5 is raised to one bar per 100 pixels", 500, 5, Qt::Key_Up, 900, 9},
      {"Down on a short stock without a zoom-in is refused", 120, 120, Qt::Key_Down, 900, 120},
      {"Down from 180", 1000, 180, Qt::Key_Down, 900, 291},
      {"Down from 400 is capped at 200 more", 1000, 400, Qt::Key_Down, 900, 600},
      {"A pinch of ratio 2 halves the count", 1000, 200, 0, 900, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kline->zoomInRecord.clear();
    kline->zoomOutRecord.clear();
    bars(c.bars, c.wanted);
    kline->regions[0].plotRect.setWidth(c.plotWidth);
    if (c.key == 0)
      kline->touchZoom(QPointF(300, 200), QPointF(300, 200), 2, 0);
    else
      EXPECT_TRUE(key(kline, c.key, Qt::NoModifier, true));
    EXPECT_EQ(kline->wantedCount, c.expected);
  }

  // The short stock zooms out once it was zoomed in, and the records
  // tell which way it went.
  bars(120, 120);
  kline->zoomInRecord.clear();
  kline->zoomOutRecord.clear();
  ASSERT_TRUE(key(kline, Qt::Key_Up, Qt::NoModifier, true));
  EXPECT_EQ(kline->wantedCount, 74);
  EXPECT_EQ(kline->zoomInRecord, QVector<int>({74}));
  ASSERT_TRUE(key(kline, Qt::Key_Down, Qt::NoModifier, true));
  EXPECT_EQ(kline->wantedCount, 120);
  EXPECT_TRUE(kline->zoomInRecord.isEmpty());
  EXPECT_EQ(kline->zoomOutRecord, QVector<int>({120}));

  // A zoom with the keyboard cross on a bar keeps it there; a bad factor
  // (a pinch of ratio 0) changes nothing.
  bars(1000, 180);
  kline->selectedBar = 20;
  kline->mouseCross = true;
  follow(20);
  kline->zoomWillNum(0.618, QPointF(0, 0));
  EXPECT_TRUE(kline->keyboardCross);
  EXPECT_FALSE(kline->mouseCross);
  const int wanted = kline->wantedCount;
  kline->touchZoom(QPointF(1, 1), QPointF(1, 1), 0, 0);
  kline->zoomWillNum(std::nan(""), QPointF(0, 0));
  EXPECT_EQ(kline->wantedCount, wanted);
}

TEST_F(KLineInput, PanStopsAtTheEdgesOfTheData) {
  bars(300, 100);
  ASSERT_EQ(kline->firstItem, 200);
  EXPECT_FALSE(kline->XPan(5, true)) << "at the newest bar";
  EXPECT_FALSE(kline->XPan(0, true));
  EXPECT_EQ(kline->firstItem, 200);

  bars(300, 100, 102);
  ASSERT_EQ(kline->firstItem, 3);
  EXPECT_TRUE(kline->XPan(-10, true));
  EXPECT_EQ(kline->firstItem, 0);
  EXPECT_EQ(kline->lastItem, 99);
  EXPECT_FALSE(kline->XPan(-1, true)) << "at the oldest bar";
  EXPECT_TRUE(kline->XPan(50, true));
  EXPECT_EQ(kline->firstItem, 50);
  EXPECT_EQ(kline->lastItem, 149);
  // The bar tables follow the window: bar 50 now stands first.
  EXPECT_DOUBLE_EQ(kline->itemX[50], kline->xPositions[0]);
}

// Holding Left at the first bar: the first press stays on bar 0, the
// following ones do nothing until Right resets the counters.
TEST_F(KLineInput, LeftAtTheFirstBarCountsPressesUntilRight) {
  bars(300, 100, 99);
  ASSERT_EQ(kline->firstItem, 0);
  kline->keyboardCross = true;
  follow(0);
  kline->selectedBar = 0;
  EXPECT_TRUE(key(kline, Qt::Key_Left));
  EXPECT_EQ(kline->cursorItem, 0);
  EXPECT_EQ(kline->homeKeyCount, 1);
  kline->selectedBar = 77;  // a press that does not move leaves it alone
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(key(kline, Qt::Key_Left));
  EXPECT_EQ(kline->cursorItem, 0);
  EXPECT_EQ(kline->selectedBar, 77);
  EXPECT_EQ(kline->homeKeyCount, 4);
  EXPECT_TRUE(key(kline, Qt::Key_Right));
  EXPECT_EQ(kline->homeKeyCount, 0);
  EXPECT_EQ(kline->cursorItem, 1);
  EXPECT_EQ(kline->selectedBar, 1);
  EXPECT_EQ(kline->cursorBarTime, int(kline->bars[1].time));
  // Ctrl moves four bars; past the right edge the window scrolls.
  EXPECT_TRUE(key(kline, Qt::Key_Right, Qt::ControlModifier));
  EXPECT_EQ(kline->cursorItem, 5);
  follow(98);
  EXPECT_TRUE(key(kline, Qt::Key_Right, Qt::ControlModifier));
  EXPECT_EQ(kline->firstItem, 3);
  EXPECT_EQ(kline->cursorItem, 99);
  // The info window shows the cursor's bar.
  EXPECT_EQ(kline->infoDlg->close, QString::number(kline->bars[102].close, 'f', kline->priceDecimals()));
}

TEST_F(KLineInput, FirstArrowTurnsTheKeyboardCrossOnAtTheNewestBar) {
  bars(300, 100);
  ASSERT_FALSE(kline->mouseCross || kline->keyboardCross);
  EXPECT_TRUE(key(kline, Qt::Key_Left));
  EXPECT_TRUE(kline->keyboardCross);
  EXPECT_EQ(kline->cursorItem, 99);
  EXPECT_TRUE(kline->infoDlg->isVisibleTo(host.get()));
  // From the mouse cross the first press takes over on the same bar.
  kline->keyboardCross = false;
  kline->mouseCross = true;
  kline->cursorItem = 40;
  EXPECT_TRUE(key(kline, Qt::Key_Left));
  EXPECT_TRUE(kline->keyboardCross);
  EXPECT_FALSE(kline->mouseCross);
  EXPECT_EQ(kline->cursorItem, 40);
  // Home and End put it on the first and last shown bar.
  EXPECT_TRUE(key(kline, Qt::Key_Home));
  EXPECT_EQ(kline->cursorItem, 0);
  EXPECT_TRUE(key(kline, Qt::Key_End));
  EXPECT_EQ(kline->cursorItem, 99);
  // Ctrl+Home scrolls to the first bar of the data, once.
  EXPECT_TRUE(key(kline, Qt::Key_Home, Qt::ControlModifier));
  EXPECT_EQ(kline->firstItem, 0);
  EXPECT_EQ(kline->cursorItem, 0);
  EXPECT_TRUE(kline->homeKeyCount & 0x10000);
}

TEST_F(KLineInput, TheWheelZoomsOnlyWithTheMouseCrossAndAMarkedStart) {
  bars(1000, 180);
  const auto wheel = [this](int delta) {
    QWheelEvent event(QPointF(300, 200), QPointF(300, 200), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    event.ignore();
    const bool taken = kline->wheelEvent(&event);
    EXPECT_EQ(taken, event.isAccepted());
    return taken;
  };
  EXPECT_FALSE(wheel(120));
  kline->mouseCross = true;
  EXPECT_FALSE(wheel(120)) << "no interval start";
  kline->mouseCross = false;
  kline->intervalFirst = 10;
  EXPECT_FALSE(wheel(120)) << "no mouse cross";
  EXPECT_EQ(kline->wantedCount, 180);
  kline->mouseCross = true;
  follow(150);
  EXPECT_TRUE(wheel(120));
  EXPECT_EQ(kline->wantedCount, 162);
  EXPECT_TRUE(wheel(-120));
  EXPECT_EQ(kline->wantedCount, 178);
  // The zoom kept the cross on the bar it selected, in keyboard mode.
  EXPECT_TRUE(kline->keyboardCross);
  EXPECT_FALSE(wheel(120));
  kline->mouseCross = true;
  EXPECT_TRUE(wheel(14));
  EXPECT_TRUE(wheel(-14));
  EXPECT_EQ(kline->wantedCount, 178) << "small deltas are taken but do nothing";
}

// Enter without the cross (or with Shift) turns the full chart into the
// intraday chart of the stock; with the cross it asks for the history day.
TEST_F(KLineInput, EnterSwapsToTheIntradayChartOrAsksForTheHistoryDay) {
  const PanelMaker intraday = SetPanelMaker(7, nullptr);
  for (const bool crossWithShift : {false, true}) {
    SCOPED_TRACE(crossWithShift);
    const PanelAttibutes attributes{{6003, QJsonArray{BuildStock(stockOf(1, "600000"))}}};
    ASSERT_TRUE(host->createPanel(8, 2, &attributes));
    QPointer<CPTChart> chart = qobject_cast<CPTChart*>(host->panel());
    ASSERT_TRUE(chart);
    chart->setPanelAttributeValue(PanelAttibute(6001), stockOf(1, "600036"));
    chart->mouseCross = crossWithShift;
    EXPECT_TRUE(key(chart, Qt::Key_Return, crossWithShift ? Qt::ShiftModifier : Qt::NoModifier, true));
    auto* made = qobject_cast<CStandInPanel*>(host->panel());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->panelType(), 7);
    QMap<int, QVariant> got;
    for (const CStandInPanel::Delivery& d : made->deliveries())
      got.insert(d.id, d.value);
    EXPECT_EQ(got.keys(), QList<int>({3012, 4002, 6001, 6003}));
    EXPECT_EQ(got.value(4002), QVariant(0));
    EXPECT_EQ(got.value(6001), QVariant(QStringLiteral("1:600036")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetPanelMaker(7, intraday);

  show(1, "600000");
  kline->keyboardCross = true;
  EXPECT_TRUE(key(kline, Qt::Key_Enter, Qt::NoModifier, true));
  EXPECT_EQ(kline->hooks, QStringList({"history"}));
  // Other styles leave Enter and F5 to the view.
  make(3);
  EXPECT_FALSE(key(kline, Qt::Key_F5, Qt::NoModifier, true));
  EXPECT_FALSE(key(kline, Qt::Key_Up, Qt::NoModifier, true));
}

TEST_F(KLineInput, KeyMap) {
  show(1, "600000");
  // Esc turns both cross modes off; without a cross it is not taken.
  kline->mouseCross = kline->keyboardCross = true;
  kline->selectedBar = 5;
  kline->homeKeyCount = 3;
  EXPECT_TRUE(key(kline, Qt::Key_Escape, Qt::NoModifier, true));
  EXPECT_FALSE(kline->mouseCross || kline->keyboardCross);
  EXPECT_EQ(kline->selectedBar, -1);
  EXPECT_EQ(kline->homeKeyCount, 0);
  EXPECT_FALSE(key(kline, Qt::Key_Escape, Qt::NoModifier, true));

  // Ctrl+B switches the backward adjustment on and off.
  ASSERT_EQ(kline->adjustMode, 1);
  EXPECT_TRUE(key(kline, Qt::Key_B, Qt::ControlModifier));
  EXPECT_EQ(kline->adjustMode, 2);
  EXPECT_TRUE(key(kline, Qt::Key_B, Qt::ControlModifier));
  EXPECT_EQ(kline->adjustMode, 0);
  EXPECT_TRUE(key(kline, Qt::Key_V, Qt::ControlModifier));
  EXPECT_EQ(kline->adjustMode, 1);

  // Windows: Alt+digit, Alt+A up to 12, Alt+D down to 1.
  EXPECT_TRUE(key(kline, Qt::Key_5, Qt::AltModifier));
  EXPECT_EQ(kline->regionCount, 5);
  kline->OnSelNum(12);
  EXPECT_TRUE(key(kline, Qt::Key_A, Qt::AltModifier));
  EXPECT_EQ(kline->regionCount, 12);
  kline->OnSelNum(1);
  EXPECT_TRUE(key(kline, Qt::Key_D, Qt::AltModifier));
  EXPECT_EQ(kline->regionCount, 1);
  kline->OnSelNum(3);

  // Tab shows "MA" in the main window.
  ASSERT_FALSE(kcodes(0).contains("MA"));
  EXPECT_TRUE(key(kline, Qt::Key_Tab));
  EXPECT_TRUE(kcodes(0).contains("MA"));

  // Space marks with a cross only.
  EXPECT_TRUE(key(kline, Qt::Key_Space));
  EXPECT_TRUE(kline->hooks.isEmpty());
  kline->keyboardCross = true;
  EXPECT_TRUE(key(kline, Qt::Key_Space));
  EXPECT_EQ(kline->hooks, QStringList({"section 1"}));
  EXPECT_EQ(kline->intervalState, 1);

  // The Shift key anchors a range at the cursor's bar.
  kline->cursorItem = 7;
  EXPECT_TRUE(key(kline, Qt::Key_Shift, Qt::ShiftModifier));
  EXPECT_EQ(kline->shiftAnchor, kline->firstItem + 7);

  // Unknown keys stay unhandled and unaccepted.
  QKeyEvent other(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
  other.ignore();
  EXPECT_FALSE(kline->keyPressEvent(&other));
  EXPECT_FALSE(other.isAccepted());
  // The zooms of Up and Down return true without accepting.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  up.ignore();
  EXPECT_TRUE(kline->keyPressEvent(&up));
  EXPECT_FALSE(up.isAccepted());
}

// "[" from the day period goes to 120 minutes, the custom period of two
// 60-minute bars; "]" goes back to day.
TEST_F(KLineInput, PeriodKeysWalkThroughTheCustom120Minutes) {
  show(1, "600000");
  ASSERT_EQ(kline->period, PERIOD_DAY);
  EXPECT_TRUE(key(kline, Qt::Key_BracketLeft));
  EXPECT_TRUE(kline->customPeriodOn);
  EXPECT_EQ(kline->customPeriod.period, PERIOD_MIN60);
  EXPECT_EQ(kline->customPeriod.factor, 2);
  EXPECT_EQ(kline->customPeriod.name, QStringLiteral("120分钟"));
  EXPECT_EQ(kline->period, PERIOD_MIN120);
  EXPECT_TRUE(key(kline, Qt::Key_BracketRight));
  EXPECT_FALSE(kline->customPeriodOn);
  EXPECT_EQ(kline->period, PERIOD_DAY);
  EXPECT_TRUE(key(kline, Qt::Key_F8));
  EXPECT_EQ(kline->period, PERIOD_WEEK);
}

TEST_F(KLineInput, LeftDragsZoomOnlyPastTenPixels) {
  bars(1000, 100);
  const double y = emptyMainPoint().y();
  const double x0 = barX(30);
  // Ten pixels: neither zoom nor mark.
  EXPECT_TRUE(press(QPointF(x0, y)));
  EXPECT_TRUE(kline->rubberBand);
  move(QPointF(x0 + 10, y), Qt::LeftButton);
  EXPECT_TRUE(release(QPointF(x0 + 10, y)));
  EXPECT_EQ(kline->wantedCount, 100);
  EXPECT_FALSE(kline->rubberBand);
  EXPECT_TRUE(kline->hooks.isEmpty());
  // Eleven pixels, released over 20 bars to the right: zoom by 0.8.
  EXPECT_TRUE(press(QPointF(x0, y)));
  move(QPointF(x0 + 11, y), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(kline->dragEnd.x(), x0 + 11);
  EXPECT_TRUE(release(QPointF(barX(50), y)));
  EXPECT_EQ(kline->wantedCount, 80);

  // A right drag past ten pixels marks the interval and shows no menu.
  MenuResponder menus;
  EXPECT_TRUE(press(QPointF(x0, y), Qt::RightButton));
  move(QPointF(x0 + 11, y), Qt::RightButton);
  EXPECT_TRUE(release(QPointF(x0 + 11, y), Qt::RightButton));
  EXPECT_EQ(kline->hooks, QStringList({"section 0"}));
  EXPECT_TRUE(menus.seen().isEmpty());
}

TEST_F(KLineInput, TheTimeAxisPansWithTheLeftButtonAndZoomsWithTheRight) {
  bars(1000, 100);
  const double axisY = kline->y() + kline->height() - kline->xAxisHeight / 2;
  const int grabbed = kline->firstItem + 50;
  EXPECT_TRUE(press(QPointF(barX(50), axisY)));
  EXPECT_EQ(kline->dragStartBar, grabbed);
  EXPECT_FALSE(move(QPointF(barX(60), axisY), Qt::LeftButton));
  EXPECT_EQ(kline->firstItem + kline->GetItemNoFromX(barX(60) - kline->x()), grabbed) << "the bar stays under the pointer";
  EXPECT_TRUE(host->cursor().pixmap().toImage() == skinCursor("CursorVersplit"));
  release(QPointF(barX(60), axisY));
  EXPECT_EQ(kline->dragStartBar, 0);

  // Right: away from the start bar to the right zooms out.
  EXPECT_TRUE(press(QPointF(barX(50), axisY), Qt::RightButton));
  move(QPointF(barX(60), axisY), Qt::RightButton);
  EXPECT_EQ(kline->wantedCount, 110);
  MenuResponder menus;
  EXPECT_TRUE(release(QPointF(barX(60), axisY), Qt::RightButton));
  EXPECT_TRUE(menus.seen().isEmpty()) << "the end of a drag shows no menu";
}

TEST_F(KLineInput, DividersAreReachedWithinFivePixels) {
  bars(300, 100);
  const double edge = kline->regions[0].rect.bottom();
  const double x = barX(20);
  for (const double d : {5.0, 6.0}) {
    SCOPED_TRACE(d);
    kline->dividerDragging = false;
    move(QPointF(x, edge - d));
    if (d == 5)
      EXPECT_TRUE(cursorImage() == skinCursor("CursorHorsplit"));
    else
      EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor);
    press(QPointF(x, edge - d));
    EXPECT_EQ(kline->dividerDragging, d == 5);
    release(QPointF(x, edge - d));
  }
  // A divider dragged down gives the main window more room.
  const double before = kline->ratios[0];
  press(QPointF(x, edge));
  move(QPointF(x, edge + 40), Qt::LeftButton);
  release(QPointF(x, edge + 40));
  EXPECT_GT(kline->ratios[0], before);
  EXPECT_FALSE(kline->dividerDragging);
}

// Over a self-drawn line: its end handles turn the pointer, its body
// shows the pointing hand; drawing shows the pen.
TEST_F(KLineInput, CursorShapesOverLines) {
  bars(300, 100);
  QVector<DRAWLINE>& lines = context->config().getAllDrawLineData();
  lines.clear();
  lines.append(DRAWLINE{});
  const QPointF start(200, 150), end(400, 250);
  kline->anchor = [&](int, int which) { return which == 0 ? start : which == 1 ? end : QPointF(0, 0); };
  kline->lineAt = [&](int region, QPointF p, int& hit) {
    const bool onLine = region == 0 && std::fabs((p.y() - start.y()) - (p.x() - start.x()) / 2) < 3 &&
                        p.x() >= start.x() - 3 && p.x() <= end.x() + 3;
    hit = QLineF(p, start).length() < 4 || QLineF(p, end).length() < 4 ? 1 : 0;
    return onLine ? 0 : -1;
  };
  move(start + QPointF(2, 1));
  EXPECT_TRUE(cursorImage() == context->skin()->GetCursor("CursorRotate", 0, 0).pixmap().toImage());
  EXPECT_EQ(kline->editCounter, 1);
  move(QPointF(300, 200));
  EXPECT_EQ(host->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(kline->selfLineIndex, -1) << "the probe keeps the selection as it was";
  move(QPointF(300, 120));
  EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor);
  kline->drawingMode = true;
  move(QPointF(300, 120));
  EXPECT_TRUE(cursorImage() == skinCursor("CursorDraw"));
  kline->drawingMode = false;
  lines.clear();
}

// Releasing the text-note tool asks for the text; it goes into the line
// as UTF-8, cut to 255 bytes. Cancelling leaves it empty.
TEST_F(KLineInput, TextNoteAsksForItsText) {
  bars(300, 100);
  QVector<DRAWLINE>& lines = context->config().getAllDrawLineData();
  const QPointF at(barX(40), emptyMainPoint().y());
  struct Case {
    const char* name;
    QString typed;
    bool accept;
    QByteArray stored;
  } cases[] = {
      {"accepted", QStringLiteral("突破"), true, QStringLiteral("突破").toUtf8()},
      {"cancelled", QStringLiteral("x"), false, QByteArray()},
      {"long", QString(300, QLatin1Char('a')), true, QByteArray(255, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    lines.append(DRAWLINE{});
    kline->drawingMode = true;
    kline->drawTool = 17;
    kline->drawPointStep = 1;
    orvex::testing::DialogResponder responder;
    responder.act([&](QDialog* d) {
      auto* dialog = qobject_cast<CInputName*>(d);
      ASSERT_NE(dialog, nullptr);
      dialog->lineEdit->setText(c.typed);
      c.accept ? dialog->accept() : dialog->reject();
    });
    EXPECT_TRUE(release(at));
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().first().title, QStringLiteral("添加文字"));
    EXPECT_EQ(QByteArray(lines[0].buffer), c.stored);
    EXPECT_FALSE(kline->drawingMode) << "a one-point tool ends drawing";
  }
  lines.clear();
}

TEST_F(KLineInput, PressesInTheInfoWindowAndMovesOfTheKeyboardCross) {
  bars(300, 100);
  kline->CreateInfoDlg();
  const QRect info = kline->infoDlg->geometry();
  EXPECT_FALSE(press(info.center()));
  EXPECT_FALSE(kline->rubberBand);
  EXPECT_FALSE(kline->drawButtonHeld);

  const QPointF p(barX(70), kline->regions[0].plotRect.center().y());
  move(p);
  kline->mouseCross = false;
  kline->keyboardCross = true;
  move(p);
  EXPECT_TRUE(kline->keyboardCross) << "no move at the same position";
  move(p + QPointF(3, 0));
  EXPECT_TRUE(kline->mouseCross);
  EXPECT_FALSE(kline->keyboardCross);
  EXPECT_EQ(kline->cursorItem, kline->GetItemNoFromX(p.x() + 3 - kline->x()));
  // The info window steps aside from the pointer.
  move(QPointF(kline->leftAxisWidth + 20, p.y()));
  EXPECT_GT(kline->infoDlg->x(), kline->width() / 2);
  move(QPointF(kline->x() + kline->width() - kline->rightAxisWidth - 30, p.y()));
  EXPECT_EQ(kline->infoDlg->x(), int(kline->leftAxisWidth));
  // No bars: moves do nothing.
  kline->itemCount = 0;
  EXPECT_FALSE(move(p));
}

// Three windows: window 2 fills the lower area, the main window keeps its
// height; a double click there brings back all three with what changed.
TEST_F(KLineInput, DoubleClickEnlargesAndRestoresAnIndicatorWindow) {
  show(1, "600000");
  kline->InitRegion();
  kline->CalcAllRatio(true, false);
  ASSERT_EQ(kline->regionCount, 3);
  const double mainHeight = kline->regions[0].rect.height();
  IChartObject* third = kline->regions[2].objects[0];
  const QStringList before = kcodes(1);
  EXPECT_TRUE(doubleClick(kline->regions[1].rect.center()));
  ASSERT_EQ(kline->regionCount, 2);
  EXPECT_EQ(kline->doubleClickZoom, 1);
  EXPECT_EQ(kcodes(1), before);
  EXPECT_DOUBLE_EQ(kline->regions[0].rect.height(), mainHeight);
  EXPECT_NEAR(kline->regions[1].rect.bottom(), kline->regions[0].rect.bottom() + 2 * kline->regions[1].rect.height() / 2, 1e-9);
  EXPECT_FALSE(kline->mouseCross) << "outside the main window nothing toggles";

  // An indicator changed in the enlarged window stays after the restore.
  char kdj[] = "KDJ";
  kline->ChangGS(1, face().GetIndexNo(0, kdj), OBJECT_TYPE(0), true);
  const QStringList changed = kcodes(1);
  ASSERT_NE(changed, before);
  EXPECT_TRUE(doubleClick(emptyMainPoint()));
  EXPECT_EQ(kline->regionCount, 2) << "outside the enlarged area";
  EXPECT_TRUE(kline->mouseCross) << "the main window toggles the cross";
  EXPECT_TRUE(doubleClick(kline->regions[1].rect.center()));
  ASSERT_EQ(kline->regionCount, 3);
  EXPECT_EQ(kline->doubleClickZoom, 0);
  EXPECT_EQ(kcodes(1), changed);
  EXPECT_EQ(kline->regions[2].objects[0], third);

  // Enlarged again, a new window count puts the hidden ones back first
  // (nothing is lost; the sanitizer checks that nothing leaks).
  EXPECT_TRUE(doubleClick(kline->regions[2].rect.center()));
  ASSERT_EQ(kline->regionCount, 2);
  kline->OnSelNum(4);
  EXPECT_EQ(kline->regionCount, 4);
  EXPECT_EQ(kline->regions[2].objects[0], third);
  kline->InitRegion();
  EXPECT_TRUE(doubleClick(kline->regions[3].rect.center()));
  ASSERT_EQ(kline->regionCount, 2);  // destroyed while enlarged by the fixture

  // Two windows: nothing to enlarge.
  make(2);
  show(1, "600000");
  kline->OnSelNum(2);
  kline->InitRegion();
  EXPECT_TRUE(doubleClick(kline->regions[1].rect.center()));
  EXPECT_EQ(kline->regionCount, 2);
  EXPECT_EQ(kline->doubleClickZoom, 0);
}

TEST_F(KLineInput, DoubleClickOnThePriceSeriesAsksForTheHistoryDay) {
  show(1, "600000");
  kline->InitRegion();
  kline->CalcAllRatio(true, false);
  const int k = kline->visibleCount / 2;
  const AnalyData& bar = kline->bars[kline->firstItem + k];
  const QPointF on(barX(k), kline->GetYPosOfRegion(0, (bar.high + bar.low) / 2, 0));
  EXPECT_TRUE(doubleClick(on));
  EXPECT_EQ(kline->hooks, QStringList({"history"}));
  EXPECT_EQ(kline->regionCount, 3);
}

TEST_F(KLineInput, DoubleClickOnAnEmbeddedChartAsksForTheFullChart) {
  make(6);
  show(1, "600000");
  kline->setScreenGroup("screen5");
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen5", "SwitchView"));
  orvex::testing::settle(100);
  EXPECT_TRUE(doubleClick(QPointF(300, 300)));
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject got = QJsonDocument::fromJson(observer.messages().first().msg).object();
  const QJsonObject wanted{{"type", 2},
                           {"param1", 300},
                           {"param2", int(PERIOD_DAY)},
                           {"attrs", QJsonArray{QJsonObject{{"key", 6001}, {"value", BuildStock(kline->currentStock())}}}}};
  EXPECT_EQ(got, wanted);
  // The compact chart takes no double click.
  make(4);
  show(1, "600000");
  EXPECT_FALSE(doubleClick(QPointF(300, 300)));
}

class KLineMenu : public KLineInput {
 protected:
  // Right press and release at `p`; the menu is answered by `menus`.
  void rightClick(QPointF p) {
    press(p, Qt::RightButton);
    release(p, Qt::RightButton);
  }
  MenuResponder::Menu menuAt(QPointF p) {
    MenuResponder menus;
    menus.close();
    rightClick(p);
    EXPECT_EQ(menus.seen().size(), 1);
    return menus.seen().value(0);
  }
  static QStringList checkedOf(const MenuResponder::Entry* submenu) {
    QStringList out;
    if (submenu)
      for (const MenuResponder::Entry& e : submenu->submenu)
        if (e.checked)
          out << e.text;
    return out;
  }
};

TEST_F(KLineMenu, OverTheLeftAxisOnlyTheAxisKinds) {
  show(1, "600000");
  kline->InitRegion();
  kline->CalcAllRatio(true, false);
  kline->leftAxisWidth = 60;
  const MenuResponder::Menu menu = menuAt(QPointF(30, kline->regions[0].plotRect.center().y()));
  EXPECT_EQ(menu.texts(), QStringList({"普通坐标(&N)", "百分比坐标(&B)", "对数坐标(&L)", "等比坐标"}));
  QStringList checked;
  for (const MenuResponder::Entry& e : menu.entries)
    if (e.checked)
      checked << e.text;
  EXPECT_EQ(checked, QStringList({"等比坐标"}));
  // A choice sets the axis kind.
  MenuResponder menus;
  menus.choose({"对数坐标(&L)"});
  rightClick(QPointF(30, kline->regions[0].plotRect.center().y()));
  EXPECT_EQ(kline->axisMode, 1);
}

TEST_F(KLineMenu, TheChartMenu) {
  show(1, "600000");
  kline->OnSelNum(5);
  kline->InitRegion();
  kline->CalcAllRatio(true, false);
  const MenuResponder::Menu menu = menuAt(emptyMainPoint());
  EXPECT_EQ(menu.texts(), QStringList({"主图指标", "指标组合", "闪电买入", "闪电卖出", "复权处理", "K线坐标",
                                       "分析周期", "窗口个数", "所属板块"}));
  EXPECT_EQ(checkedOf(menu.find({"窗口个数"})), QStringList({"五个窗口"}));
  EXPECT_EQ(checkedOf(menu.find({"分析周期"})), QStringList({"日线"}));
  EXPECT_EQ(checkedOf(menu.find({"复权处理"})), QStringList({"前复权(&R)"}));
  EXPECT_EQ(checkedOf(menu.find({"K线坐标"})), QStringList({"等比坐标"}));
  // Main-chart formulas in the main window, the shown one checked.
  const MenuResponder::Entry* main = menu.find({"主图指标"});
  ASSERT_NE(main, nullptr);
  QStringList all;
  for (const MenuResponder::Entry& group : main->submenu)
    for (const MenuResponder::Entry& e : group.submenu)
      all << e.text.section('\t', 0, 0) + (e.checked ? "*" : "");
  EXPECT_TRUE(all.contains("MA2*")) << all.join(',').toStdString();
  EXPECT_TRUE(all.contains("MA")) << all.join(',').toStdString();
  EXPECT_FALSE(all.contains("VOL"));

  // A lower window lists the other formulas.
  const MenuResponder::Menu lower = menuAt(QPointF(barX(0), kline->regions[1].plotRect.top() + 2));
  EXPECT_EQ(lower.texts().mid(0, 3), QStringList({"副图指标", "指标组合", "复权处理"}));

  // 120 minutes checks only its own entry.
  kline->OnSetPeriod(PERIOD_MIN120);
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return kline->itemCount > 0; }));
  kline->InitRegion();
  kline->CalcAllRatio(true, false);
  EXPECT_EQ(checkedOf(menuAt(emptyMainPoint()).find({"分析周期"})), QStringList({"120分钟"}));

  // An index has no quick orders.
  kline->isIndex_ = true;
  EXPECT_FALSE(menuAt(emptyMainPoint()).texts().contains("闪电买入"));
}

TEST_F(KLineMenu, QuickBuyPublishesAnOrderFormAtThePointersPrice) {
  show(1, "600000");
  kline->InitRegion();
  kline->CalcAllRatio(true, false);
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("Global", "Trade"));
  orvex::testing::settle(100);
  const QPointF p = emptyMainPoint();
  const QString price = QString::number(kline->GetValFromY(0, p.y()), 'f', kline->priceDecimals());
  {
    MenuResponder menus;
    menus.choose({"闪电买入"});
    rightClick(p);
  }
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject got = QJsonDocument::fromJson(observer.messages().first().msg).object();
  EXPECT_EQ(got.value("cmd").toString(), "Entrust");
  EXPECT_EQ(got.value("price").toString(), price);
  EXPECT_EQ(got.value("vol").toString(), "1");
  EXPECT_EQ(got.value("bs").toInt(), 1);
  EXPECT_TRUE(got.value("fill").toBool());

  // A pointer whose price is not above 0 offers no order and sends none.
  kline->axisMode = 0;
  kline->regions[0].minValue = -100;
  kline->regions[0].scale = 1;
  MenuResponder more;
  more.close();
  rightClick(QPointF(p.x(), kline->regions[0].plotRect.bottom() - 1));
  ASSERT_EQ(more.seen().size(), 1);
  const MenuResponder::Entry* sell = more.seen().first().find({"闪电卖出"});
  ASSERT_NE(sell, nullptr);
  EXPECT_FALSE(sell->enabled);
  orvex::testing::settle(200);
  EXPECT_EQ(observer.messages().size(), 1);
}

TEST_F(KLineMenu, FormulaGroupsAndCombinations) {
  ASSERT_TRUE(AddGroup(0, toGBK(QStringLiteral("均线")).constData(), 0));
  int count = 0;
  const FGroupInfo* groups = GetGroupInfo(0, &count);
  uint32_t key = 0;
  for (int g = 0; g < count; ++g)
    if (fromGBK(groups[g].szgrp) == QStringLiteral("均线"))
      key = groups[g].nkey;
  ASSERT_NE(key, 0u);
  char ma[] = "MA", ma2[] = "MA2";
  face().GetIndexInfo(0, face().GetIndexNo(0, ma))->ngrp = key;
  face().GetIndexInfo(0, face().GetIndexNo(0, ma2))->ngrp = 0x7fff1234;  // no such group
  QVector<ZBZHInfo>& combos = context->config().getAllZbZh();
  combos.clear();
  ZBZHInfo named, unnamed, last;
  named.name = QStringLiteral("趋势");
  last.name = QStringLiteral("短线");
  combos << named << unnamed << last;
  show(1, "600000");
  kline->currentCombination = 2;
  kline->InitRegion();
  kline->CalcAllRatio(true, false);
  const MenuResponder::Menu menu = menuAt(emptyMainPoint());
  const MenuResponder::Entry* grouped = menu.find({"主图指标", "均线"});
  ASSERT_NE(grouped, nullptr);
  ASSERT_EQ(grouped->submenu.size(), 1);
  EXPECT_EQ(grouped->submenu.first().text.section('\t', 0, 0), "MA");
  const MenuResponder::Entry* others = menu.find({"主图指标", "其他"});
  ASSERT_NE(others, nullptr);
  QStringList codes;
  for (const MenuResponder::Entry& e : others->submenu)
    codes << e.text.section('\t', 0, 0);
  EXPECT_TRUE(codes.contains("MA2"));
  const MenuResponder::Entry* combined = menu.find({"指标组合"});
  ASSERT_NE(combined, nullptr);
  QStringList texts;
  for (const MenuResponder::Entry& e : combined->submenu)
    if (!e.separator)
      texts << e.text + (e.checked ? "*" : "");
  EXPECT_EQ(texts, QStringList({"趋势", "短线*", "载入指标组合", "保存指标组合", "删除指标组合"}));
}

}  // namespace

namespace {

// A three-window chart with window 2 enlarged and the mouse cross with its
// info window, on a real X server: the test runs itself again on a
// virtual desktop and that run saves the screenshot.
class KLineOnScreen : public KLineInput {};

TEST_F(KLineOnScreen, EnlargedWindowWithTheMouseCross) {
  const QString name = QStringLiteral("kline_enlarged_cross");
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    run.environment.insert("TZ", "Asia/Shanghai");
    run.screenshots = QStringList{name};
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1100, 700), run);
    return;
  }
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  // The host paints only its own panel: the chart is made through it.
  ASSERT_TRUE(showHostedChart(1, "600000"));
  ASSERT_EQ(kline->regionCount, 3);
  EXPECT_TRUE(doubleClick(kline->regions[1].rect.center()));
  ASSERT_EQ(kline->regionCount, 2);
  // The cross from a double click in the main window, off the bars.
  EXPECT_TRUE(doubleClick(emptyMainPoint()));
  ASSERT_TRUE(kline->mouseCross);
  const int k = kline->visibleCount * 2 / 3;
  const AnalyData& bar = kline->bars[kline->firstItem + k];
  move(QPointF(barX(k), kline->GetYPosOfRegion(0, bar.high, 0) - 20));
  host->repaint();
  orvex::testing::settle(300);
  ASSERT_TRUE(kline->infoDlg->isVisible());
  const QImage shot = host->screen()->grabWindow(host->winId()).toImage();
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(shot.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name)));
  // The info window's title band and the cross-hair's cursor date box.
  const QRgb title = context->skin()->GetColor(QStringLiteral("PopInfoTitle")).rgb();
  const QRect band(kline->infoDlg->pos() + QPoint(2, 2), QSize(20, 10));
  bool found = false;
  for (int y = band.top(); y <= band.bottom() && !found; ++y)
    for (int x = band.left(); x <= band.right() && !found; ++x)
      found = shot.pixel(x, y) == title;
  EXPECT_TRUE(found);
}

}  // namespace
