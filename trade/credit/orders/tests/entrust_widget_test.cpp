// The credit order-entry page: the factory's twelve order types, the order
// panel beside the positions/orders/trades container, the refresh and
// clear chains, the focus a second after construction, the credit
// shortcut keys, a double-clicked position and an accepted order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_today_view.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/entrust_widget.h"
#include "trade/credit/orders/entrust_with_market_info_view.h"
#include "trade/credit/orders/query_asset_stock_view.h"
#include "trade/credit/orders/query_trade_info_view.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/orders/tests/market_info_fixture.h"
#include "trade/credit/common/tests/skin_shots.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

using namespace marketinfotest;
using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;

// The page with its shortcut filter callable.
struct Page : CEntrustWidget {
  using CEntrustWidget::CEntrustWidget;
  using CEntrustWidget::eventFilter;
};

// Pairs the type string handed to credit::createPage with the title the order panel must then
// show. The factory test and the screenshot test both walk the table, so a row added here is
// covered by both.
struct OrderType {
  const char* type;
  const char* caption;
};
// Six single order types, then their six batch counterparts in the same order, whose captions add
// 大单 after the dash. A batch key is not simply the single key with a prefix: sell_sec_repayment
// pairs with batch_selling_to_repayment, so the strings have to be spelled out.
const OrderType kTypes[] = {
    {"buy", "信用-普通买入"},
    {"sell", "信用-普通卖出"},
    {"margin_buy", "信用-融资买入"},
    {"sell_sec_repayment", "信用-卖券还款"},
    {"short_sell", "信用-融券卖出"},
    {"buy_sec_repayment", "信用-买券还券"},
    {"batch_buy", "信用-大单普通买入"},
    {"batch_sell", "信用-大单普通卖出"},
    {"batch_margin_buy", "信用-大单融资买入"},
    {"batch_selling_to_repayment", "信用-大单卖券还款"},
    {"batch_short_sell", "信用-大单融券卖出"},
    {"batch_buy_sec_repayment", "信用-大单买券还券"},
};

class EntrustPage : public PanelTest {
 protected:
  // The base constructor has already logged c1 in. The login is repeated here for the session it
  // returns, which receives one account for each of the markets "1" and "2". All of this, the
  // shortcut keys included, is in place before a test builds its page.
  EntrustPage() {
    // Mode 0 puts the quote panel inside the page on the bus route, so a stock change makes no
    // subscribe call to the trade module.
    setMode(0);
    auto* session = trade.login("c1", "880001");
    session->SetCreditGdInfo("1", "A100");
    session->SetCreditGdInfo("2", "B300");
    QelmTrade::ShortcutCredit& keys = trade.GetConfig()->shortcutCredit;
    keys.sPosition = "F2";
    keys.sEntrust = "F3";
    keys.sTrade = "Ctrl+F4";
    keys.sAllCancle = "F8";
  }
  // The page keeps working with the fixture's trade, so it must go before the fixture does. A
  // local unique_ptr in the test body ensures that.
  std::unique_ptr<Page> page(int bs = 0, int kind = 1, bool batch = false) {
    return std::make_unique<Page>(&trade, R"({"custid":"c1"})", bs, kind, batch);
  }
  // Index 0 is the positions tab, 1 the orders and 2 the trades, as the shortcut steps below show.
  static int tab(const CEntrustWidget& p) { return p.tradeInfoView()->form().stackedWidget->currentIndex(); }
  // Calls the filter directly with the container as the watched object and returns whether the key
  // was consumed. Focus and window activation play no part, unlike with QTest::keyClick.
  static bool press(Page& p, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return p.eventFilter(p.tradeInfoView(), &event);
  }
};

TEST_F(EntrustPage, TheFactoryMakesThisPageForTheTwelveOrderTypes) {
  orvex::testing::FakeTrade fake;
  fake.login("c1");
  for (const OrderType& t : kTypes) {
    // The page has WA_DeleteOnClose set, but nothing closes it here, so the unique_ptr remains its
    // only deleter. Each page also goes before the trade declared outside the loop.
    std::unique_ptr<CZoTradePage> made(credit::createPage(t.type, R"({"custid":"c1"})", &fake));
    auto* entrust = qobject_cast<CEntrustWidget*>(made.get());
    ASSERT_TRUE(entrust) << t.type;
    EXPECT_EQ(entrust->orderPanel()->caption()->form().titleLbl->text(), t.caption);
    EXPECT_TRUE(entrust->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(entrust->GetParams(), R"({"custid":"c1"})");
  }
}

TEST_F(EntrustPage, TheOrderPanelSitsLeftOfTheContainer) {
  auto p = page();
  auto* layout = qobject_cast<QHBoxLayout*>(p->layout());
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->count(), 2);
  EXPECT_EQ(layout->itemAt(0)->widget(), p->orderPanel());
  EXPECT_EQ(layout->itemAt(1)->widget(), p->tradeInfoView());
  EXPECT_EQ(layout->stretch(0), 0);
  EXPECT_EQ(layout->stretch(1), 0);
  EXPECT_EQ(layout->contentsMargins(), QMargins());
  EXPECT_EQ(p->tradeInfoView()->parentWidget(), p.get());
}

TEST_F(EntrustPage, TheCodeFieldHasTheFocusOnceASecondAfterConstruction) {
  auto p = page();
  p->show();
  QApplication::setActiveWindow(p.get());
  // hasFocus() is true only in the active window, so without this wait the focus checks would
  // depend on the window system's timing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(p.get(), orvex::testing::kEventMs));
  XLineEdit* code = p->orderPanel()->getEntrustView()->form().stockCodeLedt;
  // Puts the focus somewhere known first, so that finding it in the code field later proves that
  // the page moved it.
  p->tradeInfoView()->form().refreshBtn->setFocus();
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(waitUntil([&] { return code->hasFocus(); }));
  // The clock starts only after the window became active, when part of the second is already used
  // up. The lower bound is therefore 500 ms and not 1000.
  EXPECT_GE(clock.elapsed(), 500) << "not at once";
  // Once only.
  p->tradeInfoView()->form().refreshBtn->setFocus();
  // Longer than a second, so a repeating timer would have fired again and taken the focus back
  // from the button.
  orvex::testing::settle(1300);
  EXPECT_FALSE(code->hasFocus());
}

// A page hidden before its second is up (the user went to another tab)
// leaves the keyboard with the widget shown.
TEST_F(EntrustPage, AHiddenPageDoesNotTakeTheFocus) {
  // Declared before the page on purpose: the layout makes the page a child of this window, so the
  // page must be destroyed first, or the window would delete it and the unique_ptr would delete it
  // again.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* other = new QLineEdit(&window);
  layout->addWidget(other);
  auto p = page();
  layout->addWidget(p.get());
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, orvex::testing::kEventMs));
  p->hide();
  other->setFocus();
  orvex::testing::settle(1300);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_FALSE(p->orderPanel()->getEntrustView()->form().stockCodeLedt->hasFocus());
}

// Each step depends on the key before it. F3 selects tab 1 and is consumed, while a second F3 is
// passed on. F2 and F3 work again at the end because another key came in between. F4 without Ctrl
// does not match "Ctrl+F4" and leaves tab 2 showing.
TEST_F(EntrustPage, CreditShortcutsSelectTabsAndARepeatedKeyIsNotMatchedAgain) {
  auto p = page();
  p->show();
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool consumed;
    int tab;  // after the key
  } steps[] = {
      {Qt::Key_F3, {}, true, 1},  {Qt::Key_F3, {}, false, 1},   // the same key again
      {Qt::Key_F2, {}, true, 0},  {Qt::Key_F9, {}, false, 0},   // no credit shortcut
      {Qt::Key_F4, Qt::ControlModifier, true, 2},  {Qt::Key_F4, {}, false, 2},
      {Qt::Key_F2, {}, true, 0},  {Qt::Key_F3, {}, true, 1},
  };
  int i = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(press(*p, s.key, s.modifiers), s.consumed) << "step " << i;
    EXPECT_EQ(tab(*p), s.tab) << "step " << i;
    ++i;
  }
  // F2 twice switches once: a tab chosen otherwise in between stays.
  EXPECT_TRUE(press(*p, Qt::Key_F2));
  EXPECT_EQ(tab(*p), 0);
  // Moves to the orders tab without a key press, so F2 is still the last key the filter saw and
  // the next F2 must not pull the page back to tab 0.
  p->tradeInfoView()->showEntrust();
  EXPECT_FALSE(press(*p, Qt::Key_F2));
  EXPECT_EQ(tab(*p), 1);

  // Other events pass, and real key presses reach the filter on the container.
  QEvent other(QEvent::Enter);
  EXPECT_FALSE(p->eventFilter(p->tradeInfoView(), &other));
  // Goes through Qt's own event delivery, so it reaches tab 2 only if the page installed itself as
  // a filter on the container.
  QTest::keyClick(p->tradeInfoView(), Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(tab(*p), 2);
}

TEST_F(EntrustPage, AnUnmatchedKeyReachesTheOrdersPageAndIsNotConsumed) {
  auto p = page();
  p->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get(), orvex::testing::kEventMs));
  p->updateAllInfo();
  ASSERT_EQ(tab(*p), 1);
  ASSERT_TRUE(p->tradeInfoView()->entrustView()->isVisible());
  trade.GetConfig()->iCancleConfirm = 1;
  orvex::testing::DialogResponder responder;
  // Queued before the key press, because the question opens and is answered while press() is still
  // running.
  responder.answer(0);  // the cancel-all question, declined
  // The result is false although F8 did something: the filter passes the key on and the orders
  // page acts on it.
  EXPECT_FALSE(press(*p, Qt::Key_F8));
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().title, "撤单");
  EXPECT_EQ(trade.sentCount("420413"), 0) << "declined: nothing cancelled";
  // Also when it repeats the last key: the orders page hears every press.
  responder.answer(0);
  EXPECT_FALSE(press(*p, Qt::Key_F8));
  EXPECT_EQ(responder.seen().size(), 2);
}

TEST_F(EntrustPage, RefreshHandsTheScreenGroupOnOnceAndClearReachesBothParts) {
  auto p = page();
  p->setScreenGroup("s1");
  p->RefreshFormInfo();
  EXPECT_EQ(p->orderPanel()->getScreenId(), "s1");
  EXPECT_EQ(p->tradeInfoView()->getScreenId(), "s1");
  EXPECT_EQ(p->orderPanel()->getEntrustView()->getScreenId(), "s1");
  EXPECT_EQ(p->orderPanel()->marketInfoView()->getScreenId(), "s1");
  // The second group is set but not handed on, since only the first refresh passes it down. Both
  // parts therefore stay at "s1", also after the clear below.
  p->setScreenGroup("s2");
  p->RefreshFormInfo();
  EXPECT_EQ(p->orderPanel()->getScreenId(), "s1");
  EXPECT_EQ(p->tradeInfoView()->getScreenId(), "s1");
  p->ClearFormInfo();
  p->setCurrCustId("nobody");  // no session: the shell's clear
  EXPECT_EQ(p->orderPanel()->getScreenId(), "s1");
}

TEST_F(EntrustPage, ADoubleClickedPositionFillsTheFormAndAnAcceptedOrderShowsTheOrders) {
  auto p = page(1, 0, false);
  trade.answer("420421", ScriptedTrade::rows({entrusttest::stockRow()}));
  // Building the page may already have used up some answers, so the wait below counts from here.
  const int before = trade.answered();
  emit p->tradeInfoView()->m_stockView->stkTableDoubleClicked("600000");
  EXPECT_EQ(p->orderPanel()->getEntrustView()->form().stockCodeLedt->text(), "600000");
  ASSERT_TRUE(trade.waitForAnswers(before + 1)) << "the form asks for the stock";
  EXPECT_EQ(p->orderPanel()->marketInfoView()->currentCode(), "600000");

  // Goes back to the positions first, so that tab 1 afterwards can only come from the success
  // signal.
  p->tradeInfoView()->shortCutSlot(0);
  ASSERT_EQ(tab(*p), 0);
  emit p->orderPanel()->getEntrustView()->getEntrustModel()->entrustSuccess();
  EXPECT_EQ(tab(*p), 1);
}

TEST_F(EntrustPage, ScreenshotsOfEveryOrderTypeInBothSkins) {
  credittest::shootInBothSkins([&](const char* skin) {
    for (const OrderType& t : kTypes) {
      std::unique_ptr<CZoTradePage> made(credit::createPage(t.type, R"({"custid":"c1"})", &trade));
      ASSERT_TRUE(made) << t.type;
      OrvexSkin::CSkin::Instance()->setStyleSheet(made.get());
      made->resize(1100, 520);
      made->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(made.get(), orvex::testing::kEventMs));
      // Exposure says the window is on screen, not that layout and style changes have been
      // processed. The short wait lets them finish before the grab.
      orvex::testing::settle(50);
      EXPECT_TRUE(made->grab().save(QString("%1/credit_order_page_%2_%3.png").arg(SCREENSHOT_DIR, t.type, skin)));
    }
  });
}

}  // namespace
