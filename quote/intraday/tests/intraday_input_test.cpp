// Keys, the pre-filter, the double click, the context menu with quick
// trading and right drags, the day-count commands with the swap to the
// K-line chart, history paging and overlays of the intraday chart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTranslator>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/intraday/tests/intraday_fixture.h"
#include "quote/panels/base/standin_panel.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"
#include "testing/analysis_dialog_standins.h"
#include "testing/block_dialog_standins.h"
#include "testing/bytes_at.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/menu_responder.h"
#include "testing/recording_dialog.h"
#include "testing/wait.h"

using namespace Orvex;
using intradaytest::IntradayFixture;

namespace {

using orvex::testing::bytesAt;

// Each test starts with a style 2 chart on stock 1:600000 whose minutes are loaded. The helpers
// call the panel's handlers directly, without Qt's event delivery, so their result is the
// handler's own answer: true when the event was taken, false when it is passed on.
class IntradayInput : public IntradayFixture {
 protected:
  void SetUp() override {
    IntradayFixture::SetUp();
    startPanel();
    // An ASSERT that fails inside startPanel only returns from there. Without this check show
    // would go on with a panel that may still be null.
    ASSERT_FALSE(HasFatalFailure());
    show(1, "600000");
    ASSERT_FALSE(HasFatalFailure());
  }
  bool key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    return panel->keyPressEvent(&e);
  }
  bool pre(int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    return panel->preEvent(&e);
  }
  // Host points: the panel's top-left corner plus a panel point.
  QPointF at(double x, double y) const { return panel->topLeft() + QPointF(x, y); }
  // Sends press, an optional move and release, all in host coordinates. Only the result of the
  // release is returned, since that is where the menu or the drag's outcome appears. The menu and
  // message boxes open inside this call, so a test has to arm its responder before it.
  bool rightClick(QPointF from, QPointF to) {
    QMouseEvent down(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    panel->mousePressEvent(&down);
    if (to != from) {
      QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton, Qt::NoModifier);
      panel->mouseMoveEvent(&move);
    }
    QMouseEvent up(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    return panel->mouseReleaseEvent(&up);
  }
};

// --- keys ------------------------------------------------------------------------

TEST_F(IntradayInput, DayKeysSetTheShownDays) {
  // Read once while one day is shown, as the unit for the totals below.
  const int perDay = panel->minutesPerDay;
  struct Case {
    int key;
    bool multi;
    int previous;
  };
  // Alt with a digit n shows n days, which is n - 1 earlier ones, and 0 stands for ten. Alt+3 thus
  // gives two previous days and 3 * perDay items, while Alt+1 turns the multi-day axis off. Alt+9
  // comes last on purpose: the checks after the loop rely on its eight previous days.
  const Case cases[] = {{Qt::Key_0, true, 9}, {Qt::Key_3, true, 2}, {Qt::Key_1, false, 0}, {Qt::Key_9, true, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(key(c.key, Qt::AltModifier));
    EXPECT_EQ(panel->multiDay, c.multi);
    EXPECT_EQ(panel->previousDays, c.previous);
    EXPECT_EQ(panel->totalItems, c.multi ? perDay * (c.previous + 1) : perDay);
    // Lets the answers for this day count arrive before the next key changes it.
    settle();
  }
  // Without the modifier the digit is taken and does nothing.
  EXPECT_TRUE(key(Qt::Key_1));
  // Still the state Alt+9 left behind.
  EXPECT_TRUE(panel->multiDay);
  EXPECT_EQ(panel->previousDays, 8);
  // One day on the multi-day axis, then off.
  panel->OnManyDayZST(1);
  // Unlike Alt+1, the command with 1 keeps the multi-day axis on, with no earlier day on it.
  EXPECT_TRUE(panel->multiDay);
  EXPECT_EQ(panel->previousDays, 0);
  panel->OnManyDayZST(0);
  EXPECT_FALSE(panel->multiDay);
  settle();
  // History mode ignores day commands.
  panel->showDate_ = 20200102;
  panel->OnManyDayZST(5);
  EXPECT_FALSE(panel->multiDay);
  panel->showDate_ = 0;
}

TEST_F(IntradayInput, TabDeleteCursorAndOtherKeys) {
  // Tab toggles the whole-day axis in one day and is passed on in several.
  const bool whole = panel->wholeDayAxis;
  EXPECT_TRUE(key(Qt::Key_Tab));
  EXPECT_EQ(panel->wholeDayAxis, !whole);
  // Written straight to the field, so the axis changes without a request for more days.
  panel->multiDay = true;
  EXPECT_FALSE(key(Qt::Key_Tab));
  EXPECT_EQ(panel->wholeDayAxis, !whole);
  panel->multiDay = false;

  // Delete without a selection keeps every line.
  auto& lines = context->config().getAllDrawLineDataZST();
  // `lines` is a reference to the configuration's own list, so the panel's Delete works on the
  // very line appended here.
  lines.clear();
  lines.append(newDrawLine());
  // -1 means that no line is selected, and 0 selects the first. After the deletion the index has
  // to return to -1, or it would point past the end of the emptied list.
  panel->selfLineIndex = -1;
  EXPECT_TRUE(key(Qt::Key_Delete));
  EXPECT_EQ(lines.size(), 1);
  panel->selfLineIndex = 0;
  EXPECT_TRUE(key(Qt::Key_Delete));
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_EQ(panel->selfLineIndex, -1);

  // The keyboard cursor: Home, Right, Left, End.
  const int n = panel->loadedMinutes;
  // Home and two Rights lead to item 3. With more than three minutes loaded that is still short of
  // the end, so End and the Right after it are tested separately.
  ASSERT_GT(n, 3);
  struct Step {
    int key;
    int item;
  };
  // Items count from 1. Left at item 1 and Right at item n stay where they are, which the repeated
  // Left and the final Right check.
  const Step steps[] = {{Qt::Key_Home, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2},
                        {Qt::Key_Left, 1}, {Qt::Key_Left, 1},  {Qt::Key_End, n}, {Qt::Key_Right, n}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_TRUE(key(s.key));
    EXPECT_TRUE(panel->keyCursor);
    EXPECT_TRUE(panel->infoDrawn);
    EXPECT_EQ(panel->cursorItem, s.item);
    EXPECT_DOUBLE_EQ(panel->cursorPoint.x(), panel->xPositions[s.item]);
    // Item s.item belongs to minutes[s.item - 1], while xPositions is indexed by the item itself.
    // The cursor's height follows the price of that minute, not its average.
    EXPECT_NEAR(panel->cursorPoint.y(), panel->GetYFromValue(panel->minutes[s.item - 1].price), 1e-9);
  }
  EXPECT_FALSE(key(Qt::Key_A));
  // Only a panel that takes input handles keys.
  panel->setPanelStyle(7, 1);
  EXPECT_FALSE(key(Qt::Key_Home));
}

TEST_F(IntradayInput, ThePreFilter) {
  // Escape hides the cursor in style 2 and is passed on in styles 1 and 6.
  for (int style : {2, 1, 6}) {
    SCOPED_TRACE(style);
    panel->setPanelStyle(7, style);
    // Both flags are raised again for each style, because Escape in style 2 has just cleared the
    // drawn one.
    panel->infoShown = panel->infoDrawn = true;
    EXPECT_EQ(pre(Qt::Key_Escape), style == 2);
    EXPECT_EQ(panel->infoDrawn, style != 2);
  }
  panel->setPanelStyle(7, 2);
  // Page keys are never consumed; other keys neither.
  EXPECT_FALSE(pre(Qt::Key_PageUp));
  EXPECT_FALSE(pre(Qt::Key_A));
  // Return in a small panel is passed on.
  panel->setPanelStyle(7, 1);
  EXPECT_FALSE(pre(Qt::Key_Return));
  // startPanel never made the chart the host's own panel, so a null here means that no swap took
  // place.
  EXPECT_EQ(host->panel(), nullptr);
}

TEST_F(IntradayInput, ReturnSwapsToTheKLineChartOnTheStandIn) {
  // With no maker for type 8 the host builds a CStandInPanel, which records the attributes and
  // groups it is given. SetPanelMaker returns the former maker, and the end of the test puts it
  // back because the setting reaches beyond this host.
  const PanelMaker kline = SetPanelMaker(8, nullptr);
  panel->setScreenGroup("screen7");
  panel->setMessageGroup("message7");
  panel->setInnerGroup("inner7");
  panel->setOuterGroup("outer7");
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen7", "PanelChanged"));
  // The subscription needs a moment to take effect on the bus. A message published before that
  // would be missed and the count below never reached.
  orvex::testing::waitUntil([] { return false; }, 100);
  // A new intraday chart offers the chart marks, and so does the K-line it
  // becomes (its "显示" menu).
  EXPECT_TRUE(panel->chartMarksEnabled);
  int swaps = 0;
  for (int k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F5}) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(pre(k));
    auto* made = qobject_cast<CStandInPanel*>(host->panel());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->panelType(), 8);
    EXPECT_EQ(made->panelStyle(), 2);
    // Keyed by attribute id, so where an id was delivered more than once the last value is the one
    // checked.
    QMap<int, QPair<QString, QVariant>> got;
    for (const CStandInPanel::Delivery& d : made->deliveries())
      got.insert(d.id, {d.kind, d.value});
    EXPECT_EQ(got.value(3012), qMakePair(QStringLiteral("bool"), QVariant(true)));
    EXPECT_EQ(got.value(4004), qMakePair(QStringLiteral("int"), QVariant(4)));
    EXPECT_EQ(got.value(6001), qMakePair(QStringLiteral("stock"), QVariant(QStringLiteral("1:600000"))));
    // The host stored no list: an empty one goes on.
    EXPECT_EQ(got.value(6003), qMakePair(QStringLiteral("stocks"), QVariant(QString())));
    for (const char* g : {"screen:screen7", "message:message7", "inner:inner7", "outer:outer7"})
      EXPECT_TRUE(made->journal().contains(QString::fromLatin1(g))) << g;
    // One PanelChanged message per swap: the expected total is 1, 2 and 3 over the three keys.
    ASSERT_TRUE(observer.waitForCount(++swaps));
    EXPECT_EQ(observer.messages().last().group, "screen7");
    EXPECT_EQ(observer.messages().last().msg, QByteArray("{}"));
  }
  SetPanelMaker(8, kline);
}

// --- mouse -----------------------------------------------------------------------

TEST_F(IntradayInput, DoubleClickTogglesTheCursorOrSwitchesTheView) {
  // `p` is a host point. The same x without the panel's offset goes to GetItemNoFromX below, which
  // counts in panel coordinates.
  const QPointF p = at(panel->plotLeft + 50, panel->chartTop + 30);
  QMouseEvent e(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(panel->mouseDoubleClickEvent(&e));
  EXPECT_TRUE(panel->infoDrawn);
  EXPECT_EQ(panel->cursorItem, panel->GetItemNoFromX(panel->plotLeft + 50));
  // The second double click at the same point takes the cursor away again.
  EXPECT_TRUE(panel->mouseDoubleClickEvent(&e));
  EXPECT_FALSE(panel->infoDrawn);

  panel->setScreenGroup("screen3");
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen3", "SwitchView"));
  orvex::testing::waitUntil([] { return false; }, 100);
  // In these styles the double click publishes a SwitchView message to the screen group instead.
  // The loop sends one for each style, hence the count of two below.
  for (int style : {1, 6}) {
    panel->setPanelStyle(7, style);
    EXPECT_TRUE(panel->mouseDoubleClickEvent(&e));
    EXPECT_FALSE(panel->infoDrawn) << "a small panel never toggles the cursor";
  }
  ASSERT_TRUE(observer.waitForCount(2));
  const QJsonObject m = QJsonDocument::fromJson(observer.messages().first().msg).object();
  EXPECT_EQ(m.value("type").toInt(), 2);
  EXPECT_EQ(m.value("param1").toInt(), 501);
  // The stock travels as a JSON object under attribute key 6001. Only its code is looked for, so
  // the test doesn't depend on the object's other fields.
  const QJsonObject attr = m.value("attrs").toArray().first().toObject();
  EXPECT_EQ(attr.value("key").toInt(), 6001);
  EXPECT_TRUE(QJsonDocument(attr.value("value").toObject()).toJson().contains("600000"));
}

TEST_F(IntradayInput, RightClickSetsTheQuickPriceAndQuickBuyPrefillsAnOrder) {
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("Global", "Trade"));
  orvex::testing::waitUntil([] { return false; }, 100);
  // The reference price sits at priceMiddle and priceHalfRange is the distance from there to the
  // top edge, in price. A half range of zero would make the cases below equal, so it is ruled out
  // first.
  const double r = panel->referencePrice_, h = panel->priceHalfRange;
  ASSERT_GT(h, 0);
  struct Case {
    double y;
    double price;
  };
  // With a reference of 10 and a half range of 0.5 the middle gives 10 and the top 10.5. A click
  // below the price window has no price of its own and falls back to the reference.
  const Case cases[] = {{panel->priceMiddle, r}, {panel->chartTop, r + h}, {panel->chartBottom + 5, r}};
  orvex::testing::MenuResponder menus;
  for (const Case& c : cases) {
    // Armed before the click, because the menu runs inside rightClick and would otherwise find no
    // choice waiting.
    menus.choose({QString::fromUtf8("闪电买入")});
    const QPointF p = at(panel->plotLeft + 40, c.y);
    EXPECT_TRUE(rightClick(p, p));
    EXPECT_NEAR(panel->quickPrice, c.price, 1e-9);
  }
  ASSERT_TRUE(observer.waitForCount(3));
  EXPECT_EQ(observer.messages()[1].group, "Global");
  // Message 1 is the click at the top of the window. It is the one whose price differs from the
  // reference, so it shows that the clicked price reaches the order.
  const QJsonObject first = QJsonDocument::fromJson(observer.messages()[1].msg).object();
  EXPECT_EQ(first.value("cmd").toString(), "Entrust");
  EXPECT_EQ(first.value("bs").toInt(), 1);
  EXPECT_EQ(first.value("vol").toString(), "1");
  // The price is sent as text with the stock's decimals, so it may be off by rounding. The
  // tolerance is one unit of the last decimal: 0.01 for two decimals.
  EXPECT_NEAR(first.value("price").toString().toDouble(), r + h, std::pow(10, -panel->priceDecimals()));
  ASSERT_EQ(menus.seen().size(), 3);
  const QStringList texts = menus.seen().first().texts();
  EXPECT_EQ(texts, QStringList({QString::fromUtf8("闪电买入"), QString::fromUtf8("闪电卖出"),
                                QString::fromUtf8("多日分时图"), QString::fromUtf8("品种叠加"),
                                QString::fromUtf8("删除叠加"), QString::fromUtf8("所属板块")}));
  const auto* today = menus.seen().first().find({QString::fromUtf8("多日分时图"), QString::fromUtf8("当日分时")});
  ASSERT_NE(today, nullptr);
  // One day is shown, so the entry for today carries the check mark.
  EXPECT_TRUE(today->checked);
}

TEST_F(IntradayInput, TheMenuInEnglishWithItsDayChecks) {
  QTranslator english;
  ASSERT_TRUE(english.load(QStringLiteral(":/QM/en_US/orvex_intraday.qm")));
  QCoreApplication::installTranslator(&english);
  // Set on the fields directly: the menu reads them when it opens, and no minutes need loading for
  // that.
  panel->multiDay = true;
  panel->previousDays = 2;
  orvex::testing::MenuResponder menus;
  menus.close();
  QStringList shortcuts;
  // Shortcuts are read from the live actions while the menu is open. Only entries of submenus are
  // visited, and separators are left out because they have none.
  menus.inspect([&](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->menu())
        for (QAction* d : a->menu()->actions())
          if (!d->isSeparator())
            shortcuts << d->shortcut().toString();
  });
  const QPointF p = at(panel->plotLeft + 40, panel->priceMiddle);
  EXPECT_TRUE(rightClick(p, p));
  // An empty callback replaces the one above, so the second menu below adds nothing to
  // `shortcuts`.
  menus.inspect([](QMenu*) {});
  // The first menu's texts are already recorded in English. From here on menus are Chinese again,
  // which the index check at the end relies on.
  QCoreApplication::removeTranslator(&english);
  EXPECT_EQ(shortcuts, QStringList({"Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+7", "Alt+8",
                                    "Alt+9", "Alt+0"}));
  ASSERT_EQ(menus.seen().size(), 1);
  const auto& menu = menus.seen().first();
  EXPECT_EQ(menu.texts(), QStringList({"Quick Buy", "Quick Sell", "Multi-day Chart", "Supperpostion",
                                       "Delete the supperpostion", "Belongs to"}));
  const auto* days = menu.find({"Multi-day Chart"});
  ASSERT_NE(days, nullptr);
  QStringList texts;
  QList<bool> checked;
  for (const auto& e : days->submenu)
    if (!e.separator) {
      texts << e.text;
      checked << e.checked;
    }
  ASSERT_EQ(texts.size(), 10);
  EXPECT_EQ(texts.first(), "Time Frame");
  EXPECT_EQ(texts[1], "Last 2 day(s)");
  EXPECT_EQ(texts.last(), "Last 10 day(s)");
  // Entry i stands for i + 1 days. Two previous days plus today make three, so entry 2 is the only
  // one checked.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(checked[i], i == 2) << i;  // three days: two earlier days
  // An index has no quick trading.
  panel->isIndex_ = true;
  menus.close();
  EXPECT_TRUE(rightClick(p, p));
  // With both quick-trade entries gone the multi-day submenu moves up to first place.
  EXPECT_EQ(menus.seen().last().texts().first(), QString::fromUtf8("多日分时图"));
  panel->isIndex_ = false;
  panel->multiDay = false;
}

TEST_F(IntradayInput, QuickTradeAtAPriceThatIsNoPricePublishesNothing) {
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("Global", "Trade"));
  orvex::testing::waitUntil([] { return false; }, 100);
  // Zero, a negative price, not-a-number and infinity are each refused with false. NaN needs a
  // test of its own, since every ordered comparison with it is false and a plain "price <= 0"
  // would let it through.
  for (double price : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    panel->quickPrice = price;
    EXPECT_FALSE(panel->OnFastTrade(true)) << price;
  }
  // Gives a message that should not exist time to arrive before the count is read.
  orvex::testing::waitUntil([] { return false; }, 100);
  EXPECT_EQ(observer.count(), 0);
  // A valid price shows that the observer was listening all along; without it the zero count above
  // would prove nothing.
  panel->quickPrice = 10.5;
  EXPECT_TRUE(panel->OnFastTrade(false));
  ASSERT_TRUE(observer.waitForCount(1));
}

TEST_F(IntradayInput, RightDragsMenusAndWhereThereIsNoMenu) {
  orvex::testing::MenuResponder menus;
  orvex::testing::DialogResponder dialogs;
  const double y = panel->priceMiddle;
  // Ten pixels: the menu.
  menus.close();
  // From 40 to 50 is a move of exactly ten pixels, which still counts as a click. One pixel more,
  // 40 to 51, is a drag.
  EXPECT_TRUE(rightClick(at(panel->plotLeft + 40, y), at(panel->plotLeft + 50, y)));
  EXPECT_EQ(menus.seen().size(), 1);
  // Eleven in several days: interval statistics' warning, no menu.
  panel->multiDay = true;
  // Queued before the drag because the warning is answered while rightClick is still running.
  dialogs.answer(QMessageBox::Ok);
  EXPECT_TRUE(rightClick(at(panel->plotLeft + 40, y), at(panel->plotLeft + 51, y)));
  // Still the one menu from the short move: a drag opens none.
  EXPECT_EQ(menus.seen().size(), 1);
  ASSERT_EQ(dialogs.seen().size(), 1);
  EXPECT_EQ(dialogs.seen().first().text, QString::fromUtf8("多日走势图不支持区间统计!"));
  panel->multiDay = false;
  // Markets 2 and 8, history mode, styles 1 and 6: no menu.
  for (int market : {2, 8}) {
    // Only the field is changed and the stock stays the same, so the refusal can come only from
    // the market number. It is set back to 1 before the next cases.
    panel->market_ = qint16(market);
    EXPECT_FALSE(rightClick(at(panel->plotLeft + 40, y), at(panel->plotLeft + 40, y)));
  }
  panel->market_ = 1;
  panel->showDate_ = 20200102;
  EXPECT_FALSE(rightClick(at(panel->plotLeft + 40, y), at(panel->plotLeft + 40, y)));
  panel->showDate_ = 0;
  for (int style : {1, 6}) {
    panel->setPanelStyle(7, style);
    EXPECT_FALSE(rightClick(at(panel->plotLeft + 40, y), at(panel->plotLeft + 40, y)));
  }
  // The total over all the cases above, so a menu opened by any refused click would show here.
  EXPECT_EQ(menus.seen().size(), 1);
}

// --- overlays ----------------------------------------------------------------------

TEST_F(IntradayInput, OverlayRefusals) {
  orvex::testing::DialogResponder dialogs;
  struct Case {
    int overlays;
    int date;
    bool multi;
    const char* text;
  };
  // Eight overlays are the limit. The second case breaks all three rules at once and still expects
  // the limit's text, so that rule has to be checked before the history and multi-day ones.
  const Case cases[] = {{8, 0, false, "叠加品种个数已达到上限!"},
                        {8, 20200102, true, "叠加品种个数已达到上限!"},
                        {0, 20200102, false, "历史分时图不允许叠加"},
                        {0, 0, true, "多日分时图不允许叠加"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    panel->overlays.clear();
    for (int i = 0; i < c.overlays; ++i)
      panel->overlays.append(stockOf(1, "600000"));
    // The fields are set directly to reach each state without loading a day. They are put back
    // after the loop.
    panel->showDate_ = c.date;
    panel->multiDay = c.multi;
    dialogs.answer(QMessageBox::Ok);
    panel->OnOverlap({});
    ASSERT_FALSE(dialogs.seen().isEmpty());
    EXPECT_EQ(dialogs.seen().last().text, QString::fromUtf8(c.text));
    // A refusal must leave the list as it was: still eight in the first two cases and none in the
    // last two.
    EXPECT_EQ(panel->GetOverlapNum(), c.overlays);
  }
  panel->showDate_ = 0;
  panel->multiDay = false;
  panel->overlays.clear();
}

TEST_F(IntradayInput, SameTradingHours) {
  // Market 4 is futures-type here when the stock table says so.
  tagCode a{}, b{};
  a.setcode = 1;
  std::strcpy(a.code, "600000");
  b.setcode = 0;
  std::strcpy(b.code, "000001");
  // The two stocks have different setcodes, 1 and 0, and still count as having the same hours.
  EXPECT_TRUE(CPTDynPanel::IsSameOpenCloseTimer(a, b));
  EXPECT_TRUE(CPTDynPanel::IsSameOpenCloseTimer(a, a));
  for (short market = 0; market < 100; ++market) {
    // The loop looks for the first futures-type market below 100, tests that one and returns. If
    // there is none the test is skipped rather than passed.
    if (!IsQHMarket(market))
      continue;
    tagCode f{};
    f.setcode = market;
    std::strcpy(f.code, "IF2401");
    tagCode g = f;
    std::strcpy(g.code, "IF2402");
    EXPECT_TRUE(CPTDynPanel::IsSameOpenCloseTimer(f, f));
    // Two contracts of one futures market do not count as the same, and neither do a future and a
    // stock, in either order. Only a contract compared with itself does.
    EXPECT_FALSE(CPTDynPanel::IsSameOpenCloseTimer(f, g));
    EXPECT_FALSE(CPTDynPanel::IsSameOpenCloseTimer(f, a));
    EXPECT_FALSE(CPTDynPanel::IsSameOpenCloseTimer(a, f));
    return;
  }
  GTEST_SKIP() << "no futures market";
}

TEST_F(IntradayInput, OverlapSubscribesAndRequestsOneDay) {
  // Both counts are taken before the overlay is added, so that requests and subscriptions made
  // when the chart opened are not mistaken for its own.
  const int before = requestCount();
  const int subscribed = subscriptions(134, 0, "000001");
  EXPECT_TRUE(panel->OverlapStk(stockOf(0, "000001")));
  EXPECT_FALSE(panel->OverlapStk(stockOf(0, "000001"))) << "already overlaid";
  EXPECT_EQ(panel->GetOverlapNum(), 1);
  EXPECT_STREQ(panel->GetOverlapMemStkInfo(0).code, "000001");
  ASSERT_TRUE(waitRequests(before + 1));
  settle();
  // One request of one day, for the new stock only.
  const auto asks = requestsOf(1369, before);
  // Exactly one request also shows that the refused second call asked for nothing and that the
  // main stock was not loaded again.
  ASSERT_EQ(asks.size(), 1);
  EXPECT_EQ(bytesAt<qint64>(asks[0].payload, 0), stockOf(0, "000001").nkey);
  // The payload starts with the 8-byte stock key; the 32-bit number of days follows at byte 8.
  EXPECT_EQ(bytesAt<qint32>(asks[0].payload, 8), 1);
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return subscriptions(134, 0, "000001") > subscribed; }))
      << "the server saw no subscription";
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return !panel->overlayMinutes.isEmpty(); }));
  // Removing the overlays must drop their minutes as well as the stocks, or old lines would remain
  // in the data.
  panel->OnUnoverlap();
  EXPECT_EQ(panel->GetOverlapNum(), 0);
  EXPECT_TRUE(panel->overlayMinutes.isEmpty());
}

// --- dialogs opened by class name ---------------------------------------------------

// The context's dialog list without some classes, restored on leaving.
class DialogListWithout {
 public:
  // The full list is copied in the initialiser, before the body removes anything. The entries are
  // matched by the class name in their meta object.
  explicit DialogListWithout(const QList<QByteArray>& names) : saved_(COrvexGlobal::layoutDialogClasses()) {
    // A reference to the shared list: the removal takes effect for every opener of dialogs until
    // the destructor puts the copy back.
    auto& list = COrvexGlobal::layoutDialogClasses();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const QMetaObject* m) { return names.contains(QByteArray(m->className())); }),
               list.end());
  }
  ~DialogListWithout() { COrvexGlobal::layoutDialogClasses() = saved_; }

 private:
  QVector<const QMetaObject*> saved_;
};

TEST_F(IntradayInput, BlockAndStockDialogsOpenByClassName) {
  using orvex::testing::RecordingDialog;
  orvex::testing::registerBlockDialogStandIns();
  orvex::testing::registerAnalysisDialogStandIns();
  // Openings recorded by earlier tests would shift the counts and indexes used below.
  RecordingDialog::reset();
  panel->setScreenGroup("screen9");
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen9", "SwitchView"));
  orvex::testing::waitUntil([] { return false; }, 100);

  // Containing blocks: the stock goes in, the chosen block to the screen.
  RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Accepted, {{"selectedBlock", 880471}});
  panel->OnInBlock();
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  EXPECT_EQ(RecordingDialog::openings()[0].className, "Orvex::CInBlockDlg");
  // The dialog must be given the chart's current stock, compared by its key.
  EXPECT_EQ(RecordingDialog::openings()[0].inputs.value("stock").value<tagCodeWithMultiNames>().nkey,
            panel->currentStock().nkey);
  ASSERT_TRUE(observer.waitForCount(1));
  // param1 is the block number the dialog returned. The text is compared byte for byte, so the
  // order of the keys matters too.
  EXPECT_EQ(observer.messages()[0].msg, QByteArray(R"({"param1":880471,"param2":14,"param3":1,"type":1})"));
  RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Rejected, {{"selectedBlock", 5}});
  // The rejected dialog is opened, which makes two openings, but its block 5 must not be
  // published. The message count at the end of the test confirms that.
  panel->OnInBlock();
  ASSERT_EQ(RecordingDialog::openings().size(), 2);

  // Overlays: one stock of the overlay purpose; a rejected choice changes nothing.
  const QVector<tagCodeWithMultiNames> chosen{stockOf(0, "000001")};
  const int asked = requestCount();
  RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Rejected, {{"selectedStocks", QVariant::fromValue(chosen)}});
  // Rejected although it carries a chosen stock: the dialog's result decides, not whether the list
  // is filled.
  panel->OnOverlap({});
  EXPECT_EQ(panel->GetOverlapNum(), 0);
  RecordingDialog::preset("Orvex::CSelectGPDlg", QDialog::Accepted, {{"selectedStocks", QVariant::fromValue(chosen)}});
  panel->OnOverlap({});
  // Two openings of the block dialog and two of the stock dialog. Index 3 below is therefore the
  // accepted stock choice.
  ASSERT_EQ(RecordingDialog::openings().size(), 4);
  const QVariantMap inputs = RecordingDialog::openings()[3].inputs;
  EXPECT_EQ(inputs.value("multiSelect"), QVariant(false));
  EXPECT_EQ(inputs.value("purpose"), QVariant(1));
  ASSERT_EQ(panel->GetOverlapNum(), 1);
  EXPECT_STREQ(panel->GetOverlapMemStkInfo(0).code, "000001");
  ASSERT_TRUE(waitRequests(asked + 1));

  // Neither class listed: one warning each, nothing opened, nothing changes.
  {
    // Both classes are missing only inside this block, and its end restores the list.
    DialogListWithout without({"Orvex::CInBlockDlg", "Orvex::CSelectGPDlg"});
    orvex::testing::LogCapture log;
    panel->OnInBlock();
    panel->OnOverlap({});
    EXPECT_EQ(log.count("Orvex::CInBlockDlg"), 1);
    EXPECT_EQ(log.count("Orvex::CSelectGPDlg"), 1);
  }
  // Still four openings, one overlay and, after the wait, one message: without the classes neither
  // command has any effect beyond its warning.
  EXPECT_EQ(RecordingDialog::openings().size(), 4);
  EXPECT_EQ(panel->GetOverlapNum(), 1);
  EXPECT_TRUE(observer.waitForCount(1));
  orvex::testing::settle(200);
  EXPECT_EQ(observer.count(), 1);
  settle();
  panel->OnUnoverlap();
  RecordingDialog::reset();
}

// --- history paging ----------------------------------------------------------------

TEST_F(IntradayInput, PageKeysWalkTheCachedDaysOfAHistoryDay) {
  // The chosen day is stored on the host: a chart the host holds.
  const PanelMaker made = SetPanelMaker(7, &MakePanel<intradaytest::Probe>);
  // The test needs a host that holds its chart, because the paging writes the day to the host's
  // attribute 4001. The chart made by the fixture is not held by its host. The Probe maker set
  // just before makes the fields of this one readable.
  COrvexWidget other(*context, nullptr, nullptr);
  other.resize(800, 600);
  PanelAttibutes attributes;
  attributes.insert(6001, BuildStock(stockOf(1, "600000")));
  const bool created = other.createPanel(7, 2, &attributes);
  // Put back before the result is checked, so that a failed creation does not leave the Probe
  // maker in place for later tests.
  SetPanelMaker(7, made);
  ASSERT_TRUE(created);
  // The cast holds because the maker in force during createPanel built a Probe.
  auto* hosted = static_cast<intradaytest::Probe*>(other.panel());
  const auto idle = [&] {
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return hosted->pendingAnswers() == 0; }));
  };
  // The day bars the cache holds.
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  std::set<int> held;
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] {
        // Each poll reads the cache anew into fresh containers. The set sorts the dates and drops
        // duplicates, so four entries are four different days, enough for d[0] to d[3]. The
        // chart's own adjustMode is used in order to look at the bars the chart would page
        // through.
        std::vector<AnalyData> out;
        cache->GetCacheData(1, "600000", PERIOD_DAY, hosted->adjustMode, false, out);
        held.clear();
        for (const AnalyData& a : out)
          held.insert(int(a.time));
        return held.size() >= 4;
      }));
  const std::vector<int> d(held.begin(), held.end());
  const int first = d.front(), last = d.back();
  struct Case {
    int from;
    int key;
    int to;
  };
  // PageUp goes to the nearest held date before the current one, PageDown to the nearest after it,
  // and with no such date the day stays. The current day need not be held itself: from last + 1,
  // PageUp leads to last. The values first - 1 and last + 1 only have to lie outside the range and
  // may be no real calendar dates.
  const Case cases[] = {
      {d[2], Qt::Key_PageUp, d[1]},
      {d[2], Qt::Key_PageDown, d[3]},
      {first, Qt::Key_PageUp, first},  // the first cached date is kept
      {first - 1, Qt::Key_PageUp, first - 1},
      {first - 1, Qt::Key_PageDown, first},
      {last, Qt::Key_PageDown, last},  // nothing after the last
      {last + 1, Qt::Key_PageDown, last + 1},
      {last + 1, Qt::Key_PageUp, last},
      {d[1], Qt::Key_Home, d[1]},  // only the page keys
      {0, Qt::Key_PageDown, 0},    // today: no paging
      {0, Qt::Key_PageUp, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << (c.key == Qt::Key_PageUp ? " up" : " down"));
    // The day is set through the host, so that the host's attribute and the chart's field start
    // out equal.
    ASSERT_TRUE(other.setPanelAttribute(4001, c.from));
    // Answers for the day just set are let in before the key starts another load.
    idle();
    ASSERT_EQ(hosted->showDate_, c.from);
    QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier);
    EXPECT_FALSE(hosted->preEvent(&e)) << "page keys are passed on";
    // The new day is checked in both places, the host's attribute and the chart's field, since
    // they have to agree.
    EXPECT_EQ(other.panelAttribute(4001).toInt(), c.to);
    EXPECT_EQ(hosted->showDate_, c.to);
    idle();
  }
  // A stock without cached day bars: neither key changes anything.
  ASSERT_TRUE(other.setPanelAttribute(6001, BuildStock(stockOf(1, "600036"))));
  // d[1] has held days on both sides for the first stock. If paging used that stock's dates for
  // this one, the day would move.
  ASSERT_TRUE(other.setPanelAttribute(4001, d[1]));
  idle();
  for (int key : {Qt::Key_PageUp, Qt::Key_PageDown}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    hosted->preEvent(&e);
    EXPECT_EQ(other.panelAttribute(4001).toInt(), d[1]);
  }
  idle();
}

// --- watch list, call auction, custom buttons -------------------------------------

TEST_F(IntradayInput, WatchListCommands) {
  CQuoteComm& c = comm();
  const int64_t key = panel->currentStock().nkey;
  // Starts with the stock outside the list whatever earlier tests did, and the next line confirms
  // that the chart has noticed.
  c.DeleteZXG(key, 9002);
  ASSERT_FALSE(panel->inWatchList());
  CPTDynPanel* p = panel;
  // OnDelFromZxg and OnDelFromZXG differ only in letter case but are two separate methods, so each
  // gets a command of its own here.
  const auto add = [p] { p->OnAddZxg(); };
  const auto del = [p] { p->OnDelFromZxg(); };
  const auto toggle = [p] { p->OnRightAddZXG(); };
  const auto remove = [p] { p->OnDelFromZXG(); };
  struct Step {
    std::function<void()> command;
    bool after;
  };
  // Adding twice and removing twice must leave the same result as once, while the toggle flips
  // each time: in, out, in. That leaves the stock in the list for the second remove command.
  const Step steps[] = {{add, true},     {add, true},     {del, false},    {del, false},   {toggle, true},
                        {toggle, false}, {toggle, true},  {remove, false}, {remove, false}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    s.command();
    // The chart's answer and the communicator's list are compared after every step, so neither can
    // lag behind the other.
    EXPECT_EQ(panel->inWatchList(), s.after);
    EXPECT_EQ(c.IsInZXG(key, -1), s.after);
  }
}

TEST_F(IntradayInput, CallAuctionToggleAndCustomButtons) {
  // The strip is on and several days are shown, so the command has to end with it off.
  panel->multiDay = true;
  panel->auctionView = true;
  panel->OnZstAution();
  EXPECT_FALSE(panel->auctionView) << "several days show no auction strip";
  panel->multiDay = false;
  // A leftover count of earlier days, set so that its return to 0 below can be seen.
  panel->previousDays = 3;
  const int before = requestCount();
  panel->OnZstAution();
  EXPECT_TRUE(panel->auctionView);
  // For a stock that counts as closed only the flag is checked, because the reset of the days and
  // the auction request are expected of a traded one.
  const bool traded = !IsStockClosed(panel->currentStock(), panel->snapshot_);
  if (traded) {
    EXPECT_EQ(panel->previousDays, 0);
    EXPECT_TRUE(waitRequests(before + 1));
    EXPECT_FALSE(requestsOf(10029, before).isEmpty());
  }
  settle();
  panel->OnZstAution();
  EXPECT_FALSE(panel->auctionView);
  // Switching the strip off also drops the auction data, so it is not left over for the next time.
  EXPECT_TRUE(panel->auctionEx.isEmpty());

  QList<int> ids;
  QObject::connect(host.get(), &COrvexWidget::customMinuteDataClicked, [&](int id) { ids << id; });
  // The ids are not checked against the configuration here: both arrive at the host as given and
  // in the order of the calls.
  panel->OnCustomZST(7);
  panel->OnCustomZST(2);
  EXPECT_EQ(ids, QList<int>({7, 2}));
}

// --- switch bars ---------------------------------------------------------------------

// Every item's label, leading items first; the selection ends on the last.
QStringList labelsOf(CSwitchEx& bar) {
  QStringList out;
  // SetCurSel returns false past the last item, which ends the loop. Its second argument, false,
  // selects an item without running its command, so reading the labels cannot swap the chart or
  // change its days.
  for (int i = 0; bar.SetCurSel(i, false); ++i)
    out << bar.GetCurItem()->label;
  return out;
}

TEST_F(IntradayInput, SwitchBarsAndTheWatchListItem) {
  // The full chart's own bars.
  auto* days = dynamic_cast<CSwitchEx*>(panel->periodBar.data());
  auto* groups = dynamic_cast<CSwitchEx*>(panel->indicatorBar.data());
  // The casts give null if a bar is missing or of another class, and the checks below would then
  // use a null pointer.
  ASSERT_NE(days, nullptr);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(days->mode(), int(CSwitchEx::ModeButton));
  EXPECT_EQ(groups->mode(), int(CSwitchEx::ModeButton));
  CQuoteComm& c = comm();
  // Makes sure the watch-list item reads "+自选" when the bar is built.
  c.DeleteZXG(panel->currentStock().nkey, 9002);
  // Day buttons as the system configuration gives them.
  TiXmlDocument doc;
  // Three day buttons, the last placed on the right, and one custom button. The right-hand one
  // must not appear among the leading items checked below.
  doc.Parse("<root><KLine/><Minute><Botton ID=\"0\" title=\"today\"/><Botton ID=\"5\" title=\"five\"/>"
            "<Botton ID=\"10\" title=\"ten\" pos=\"right\"/></Minute><CustomKLine/>"
            "<CustomMinute><Botton ID=\"301\" title=\"mine\"/></CustomMinute></root>");
  ASSERT_FALSE(doc.Error());
  context->config().loadTimeTrendConfig(doc.RootElement());
  panel->InitSwitch();
  const CConfig& config = context->config();
  ASSERT_EQ(config.getTimeTrendZS().size(), 3);
  QStringList expected;
  // The expected leading items depend on the stock: with the multi-day view they are the
  // configured buttons and then the custom ones, here today, five and mine. Without it they are a
  // fixed pair.
  if (hasManyDayZst(panel->currentStock())) {
    for (const ButtonInfo& b : config.getTimeTrendZS())
      if (!b.right)
        expected << b.title;
    for (const ButtonInfo& b : config.getCustomTrendZS())
      if (!b.right)
        expected << b.title;
  } else {
    expected << QString::fromUtf8("分时") << QString::fromUtf8("日K");
  }
  const QStringList shown = labelsOf(*days);
  // Every item is wide enough for its label.
  for (CSwitchEx* bar : {days, groups})
    for (int i = 0; bar->SetCurSel(i, false); ++i) {
      const Orvex::SwitchItem* item = bar->GetCurItem();
      // The item is measured with the skin's own "Switch" text, so a label too long for its button
      // fails here.
      EXPECT_GE(item->rect.width(), context->skin()->textSize(bar, "Switch", item->label).width()) << qPrintable(item->label);
    }
  // Only the start of the bar is compared. The watch-list and overlay items are looked for by
  // label, wherever they stand.
  EXPECT_EQ(shown.mid(0, expected.size()), expected);
  EXPECT_TRUE(shown.contains(QString::fromUtf8("+自选")));
  EXPECT_TRUE(shown.contains(QString::fromUtf8("品种叠加▼")));
  // The auction item comes first. After it come the special indicators in the order of the
  // configuration, without those of type "fxt" or "special" in any letter case.
  QStringList special{QString::fromUtf8("集合竞价")};
  for (const QString& t : config.getAllSpecialZBTitle()) {
    const QByteArray type = config.getSpecialZB(t).type.toLower();
    if (type != "fxt" && type != "special")
      special << t;
  }
  EXPECT_EQ(labelsOf(*groups), special);

  // The watch-list item follows the list.
  panel->OnAddZxg();
  // The label is read again after each command, because the bar must follow the list without
  // another InitSwitch from the test.
  EXPECT_TRUE(labelsOf(*days).contains(QString::fromUtf8("-自选")));
  panel->OnDelFromZxg();
  EXPECT_TRUE(labelsOf(*days).contains(QString::fromUtf8("+自选")));

  // A day command selects its item without running it.
  if (!hasManyDayZst(panel->currentStock())) {
    panel->OnManyDayZST(0);
    ASSERT_NE(days->GetCurItem(), nullptr);
    EXPECT_EQ(days->GetCurItem()->label, QString::fromUtf8("分时"));
    // labelsOf left the selection on the last item, so the command has moved it to the first. The
    // host still holds no panel, which shows that nothing was swapped.
    EXPECT_EQ(host->panel(), nullptr) << "the swap item was not run";
  } else {
    EXPECT_EQ(shown.mid(0, 3), QStringList({"today", "five", "mine"}));
    EXPECT_TRUE(shown.contains("ten"));
    panel->OnManyDayZST(5);
    ASSERT_NE(days->GetCurItem(), nullptr);
    // Five days select the button with ID 5 by that id and not by its place, which is index 1.
    EXPECT_EQ(days->GetCurItem()->label, "five");
    EXPECT_TRUE(panel->multiDay);
    // The custom button goes to the host.
    QList<int> ids;
    QObject::connect(host.get(), &COrvexWidget::customMinuteDataClicked, [&](int id) { ids << id; });
    // Index 2 is "mine", the custom button after the two leading day buttons. It is selected
    // silently first, and only DoClickItem runs it and sends its id 301 to the host.
    ASSERT_TRUE(days->SetCurSel(2, false));
    days->DoClickItem();
    EXPECT_EQ(ids, QList<int>({301}));
  }
  settle();
  // The auction switch runs its command (in one day).
  panel->OnManyDayZST(0);
  settle();
  ASSERT_TRUE(groups->SetCurSel(0, false));
  // The value before the click is kept, so the check holds whichever way the strip stood.
  const bool auction = panel->auctionView;
  groups->DoClickItem();
  EXPECT_NE(panel->auctionView, auction);
  settle();
}

// A stock without the multi-day view gets the fixed pair whatever the
// configuration's day buttons; "日K" swaps to the K-line chart.
TEST_F(IntradayInput, AStockWithoutMultiDayViewGetsTimeFrameAndDayK) {
  TiXmlDocument doc;
  doc.Parse("<root><KLine/><Minute><Botton ID=\"0\" title=\"today\"/><Botton ID=\"5\" title=\"five\"/></Minute>"
            "<CustomKLine/><CustomMinute/></root>");
  ASSERT_FALSE(doc.Error());
  // The configuration names two day buttons, so that their absence from the bar below means
  // something.
  context->config().loadTimeTrendConfig(doc.RootElement());
  // The rest of the test rests on this stock having no multi-day view, so that is made certain
  // first.
  ASSERT_FALSE(hasManyDayZst(stockOf(2, "430047")));
  panel->setPanelAttributeValue(6001, stockOf(2, "430047"));
  settle();
  auto* days = dynamic_cast<CSwitchEx*>(panel->periodBar.data());
  ASSERT_NE(days, nullptr);
  const QStringList shown = labelsOf(*days);
  ASSERT_GE(shown.size(), 2);
  EXPECT_EQ(shown.mid(0, 2), QStringList({QString::fromUtf8("分时"), QString::fromUtf8("日K")}));
  EXPECT_FALSE(shown.contains("today"));
  // Only the entry for 0 days is registered. The day command with 5 therefore has no item to
  // select on this bar.
  EXPECT_EQ(panel->dayItems.keys(), QList<int>({0}));
  // The bars in English.
  {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/QM/en_US/orvex_intraday.qm")));
    QCoreApplication::installTranslator(&english);
    comm().DeleteZXG(panel->currentStock().nkey, 9002);
    // The labels are translated while the bars are built, so the translator is needed only around
    // this call. The bars keep their English labels after it is removed.
    panel->InitSwitch();
    QCoreApplication::removeTranslator(&english);
    const QStringList english_ = labelsOf(*days);
    EXPECT_EQ(english_.mid(0, 2), QStringList({"Time Frame", "1day"}));
    EXPECT_TRUE(english_.contains("+Watchlists"));
    // Only a market that is not futures-type gets the overlay item.
    EXPECT_EQ(english_.contains(QString::fromUtf8("Supperpostion▼")), !IsQHMarket(2)) << qPrintable(english_.join("|"));
    auto* groups = dynamic_cast<CSwitchEx*>(panel->indicatorBar.data());
    ASSERT_NE(groups, nullptr);
    ASSERT_FALSE(labelsOf(*groups).isEmpty());
    EXPECT_EQ(labelsOf(*groups).first(), "Auction");
  }
  const PanelMaker kline = SetPanelMaker(8, nullptr);
  ASSERT_TRUE(days->SetCurSel(1, false));
  days->DoClickItem();
  SetPanelMaker(8, kline);
  auto* made = qobject_cast<CStandInPanel*>(host->panel());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->panelType(), 8);
}

TEST_F(IntradayInput, IndicatorChangesAndTheCloseButton) {
  // The last argument decides where the formula belongs: 1 makes a main-chart formula, which the
  // check of the lowest bit of ndrawmode confirms, and 0 one with a window of its own.
  addFormula(0, "INPMAIN", "M:MA(C,5);", 1);
  addFormula(0, "INPSUB", "V:VOL;", 0);
  char mainCode[] = "INPMAIN", subCode[] = "INPSUB";
  const int main = face().GetIndexNo(0, mainCode);
  const int sub = face().GetIndexNo(0, subCode);
  ASSERT_NE(face().GetIndexInfo(0, main), nullptr);
  EXPECT_EQ(face().GetIndexInfo(0, main)->ndrawmode & 1, 1);
  ASSERT_GE(main, 0);
  ASSERT_GE(sub, 0);
  // An index without a formula must be ignored, leaving the price window as the only region.
  panel->OnChangeZB(100000, 0, OBJECT_TYPE(0));  // no such formula
  EXPECT_EQ(panel->regionCount, 1);
  panel->OnChangeZB(main, 0, OBJECT_TYPE(0));
  EXPECT_EQ(panel->regionCount, 1) << "a main-chart formula stays over the price line";
  panel->OnChangeZB(sub, 0, OBJECT_TYPE(0));
  // The volume formula opens a second region, at index 1, below the price window.
  EXPECT_EQ(panel->regionCount, 2);
  EXPECT_TRUE(panel->indicatorOpened);
  ASSERT_GE(panel->regions[1].objectCount, 1);
  EXPECT_STREQ(static_cast<CChartSelfIndexObject*>(panel->regions[1].objects[0])->zbcode(), "INPSUB");
  // An unknown group name is answered with false.
  EXPECT_FALSE(panel->ChangeToSpecialZB(QStringLiteral("no such group")));

  // A release on the close button closes the indicator window.
  ASSERT_FALSE(panel->closeButton.isNull());
  // closeButton is in panel coordinates, so the panel's corner is added to get a host point. The
  // release alone is enough to close the window; no press is sent.
  QMouseEvent up(QEvent::MouseButtonRelease, panel->topLeft() + panel->closeButton.center(), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(panel->mouseReleaseEvent(&up));
  EXPECT_EQ(panel->regionCount, 1);
  EXPECT_FALSE(panel->indicatorOpened);
  // Lowering regionCount alone would leave the indicator's objects in the hidden region, so their
  // count is checked as well.
  EXPECT_EQ(panel->regions[1].objectCount, 0) << "the window's objects are released";
}

}  // namespace
