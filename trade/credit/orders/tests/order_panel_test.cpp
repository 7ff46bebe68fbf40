// The order panel of the credit order-entry page: its titles for every
// order type, the buy/sell switch of the caption, the form and the quote
// panel wired to each other, and the screen group handed on once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_tooltip.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/entrust_with_market_info_view.h"
#include "trade/credit/orders/tests/entrust_fixture.h"
#include "trade/credit/orders/tests/market_info_fixture.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/tests/skin_shots.h"
#include "skin/skin.h"

namespace {

using namespace marketinfotest;
using orvex::testing::BusObserver;
using orvex::testing::ScriptedTrade;

// Logs in before a test builds its panel, so every panel starts with a session that has account
// entries for "1" and "2".
class OrderPanel : public PanelTest {
 protected:
  OrderPanel() {
    setMode(0);
    auto* session = trade.login("c1", "880001");
    session->SetCreditGdInfo("1", "A100");
    session->SetCreditGdInfo("2", "B300");
  }
  // Gives the caller a panel of its own for one order type. bs is 0 for buying and 1 for selling;
  // kind is 0 for ordinary orders, 1 for financing and 2 for securities lending, as the titles
  // below show.
  std::unique_ptr<CEntrustWithMaretInfoView> orderPanel(int bs, int kind, bool batch) {
    return std::make_unique<CEntrustWithMaretInfoView>(&trade, R"({"custid":"c1"})", bs, kind, batch);
  }
};

TEST_F(OrderPanel, EveryOrderTypeHasItsTitles) {
  // The caption is "信用-" followed by the form's title, and a batch order puts "大单" before that
  // title. The window title equals the form's title for kinds 1 and 2, but for kind 0 it is the
  // shorter "信用买入" or "信用卖出", batch or not.
  struct Case {
    int bs, kind;
    bool batch;
    const char* caption;
    const char* formTitle;
    const char* windowTitle;
  } cases[] = {
      {0, 0, false, "信用-普通买入", "普通买入", "信用买入"},
      {1, 0, false, "信用-普通卖出", "普通卖出", "信用卖出"},
      {0, 1, false, "信用-融资买入", "融资买入", "融资买入"},
      {1, 1, false, "信用-卖券还款", "卖券还款", "卖券还款"},
      {1, 2, false, "信用-融券卖出", "融券卖出", "融券卖出"},
      {0, 2, false, "信用-买券还券", "买券还券", "买券还券"},
      {0, 0, true, "信用-大单普通买入", "大单普通买入", "信用买入"},
      {1, 0, true, "信用-大单普通卖出", "大单普通卖出", "信用卖出"},
      {0, 1, true, "信用-大单融资买入", "大单融资买入", "大单融资买入"},
      {1, 1, true, "信用-大单卖券还款", "大单卖券还款", "大单卖券还款"},
      {1, 2, true, "信用-大单融券卖出", "大单融券卖出", "大单融券卖出"},
      {0, 2, true, "信用-大单买券还券", "大单买券还券", "大单买券还券"},
  };
  for (const Case& c : cases) {
    auto panel = orderPanel(c.bs, c.kind, c.batch);
    EXPECT_EQ(panel->caption()->form().titleLbl->text(), c.caption);
    EXPECT_EQ(panel->getEntrustView()->title(), c.formTitle) << c.caption;
    EXPECT_EQ(panel->getEntrustView()->windowTitle(), c.windowTitle) << c.caption;
    EXPECT_EQ(panel->getEntrustView()->getEntrustModel()->isBatch(), c.batch) << c.caption;
    // Only ordinary orders can switch direction by a click on the caption, so the other kinds show
    // neither the hint nor the hand cursor.
    EXPECT_EQ(panel->caption()->toolTip(), c.kind == 0 ? "单击以切换买卖" : "") << c.caption;
    // A switch shows it is one under the pointer.
    EXPECT_EQ(panel->caption()->cursor().shape(), c.kind == 0 ? Qt::PointingHandCursor : Qt::ArrowCursor) << c.caption;
    QPushButton* help = panel->teachButton();
    EXPECT_EQ(help->text(), "");
    EXPECT_EQ(help->toolTip(), "单击以了解更多交易规则");
    EXPECT_FALSE(help->icon().isNull());
    // The button has to share its parent with the "teachBtn" found in the caption, which places it
    // in the caption and not loose on the panel.
    EXPECT_EQ(help->parentWidget(), panel->caption()->findChild<QPushButton*>("teachBtn")->parentWidget());
    EXPECT_EQ(panel->marketInfoView()->parentWidget(), panel.get());
    EXPECT_EQ(panel->getEntrustView()->parentWidget(), panel.get());
  }
}

TEST_F(OrderPanel, TheCaptionClickAsksForTheOtherDirection) {
  BusObserver observer(orvex::platform::applicationDirPath());
  // Subscribed before any panel exists, so no message can be sent before the observer listens.
  observer.endpoint().subscribe("screen7", "Trade");
  // The target is always the opposite direction and keeps the batch mark: buying with batch set,
  // {0, 0, true}, asks for "credit:batch_sell". Kinds 1 and 2 send nothing.
  struct Case {
    int bs, kind;
    bool batch;
    const char* target;  // null: nothing is sent
  } cases[] = {
      {0, 0, false, "credit:sell"}, {1, 0, false, "credit:buy"},  {0, 0, true, "credit:batch_sell"},
      {1, 0, true, "credit:batch_buy"}, {0, 1, false, nullptr}, {1, 2, true, nullptr},
  };
  for (const Case& c : cases) {
    // One observer serves all the cases, so the message of the case before has to go or it would
    // be counted here.
    observer.clear();
    auto panel = orderPanel(c.bs, c.kind, c.batch);
    // The group set here is the one the message must go out under.
    panel->setScreenGroup("screen7");
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), orvex::testing::kEventMs));
    QTest::mouseClick(panel->caption(), Qt::LeftButton, {}, QPoint(5, 5));
    if (!c.target) {
      // That nothing was sent cannot be waited for as an event, so the test lets a fixed time pass
      // and then counts.
      orvex::testing::settle(200);
      EXPECT_EQ(observer.count(), 0) << c.bs << c.kind;
      // The slot itself ignores pages of credit kinds 1 and 2 too.
      panel->onCaptionClicked();
      orvex::testing::settle(100);
      EXPECT_EQ(observer.count(), 0);
      continue;
    }
    ASSERT_TRUE(observer.waitForCount(1)) << c.target;
    const orvex::testing::BusMessage sent = observer.messages().first();
    EXPECT_EQ(sent.group, "screen7");
    EXPECT_EQ(sent.topic, "Trade");
    EXPECT_EQ(QJsonDocument::fromJson(sent.msg).object(),
              (QJsonObject{{"cmd", "switchWidget"}, {"funcid", "1"}, {"client_id", c.target}}));
    EXPECT_TRUE(sent.msg.contains("\n    ")) << "the indented form";
  }
}

// Follows the link both ways: the form's code reaches the quote panel, the stock answer brings
// market and limits, and a clicked price comes back into the form.
TEST_F(OrderPanel, TheQuotePanelFollowsTheFormAndFillsItsPrice) {
  BusObserver observer(orvex::platform::applicationDirPath());
  observer.endpoint().subscribe("Global", "OrvexQuote");
  auto panel = orderPanel(0, 1, false);
  panel->show();
  CEntrustView* form = panel->getEntrustView();
  CMarketInfoView* quotes = panel->marketInfoView();
  // Five characters are not a code yet, so the quote panel must still have none.
  form->form().stockCodeLedt->setText("60000");
  EXPECT_EQ(quotes->currentCode(), "");
  // The answer is prepared before the sixth character is typed, because completing the code is
  // what sends the request.
  trade.answer("420421", ScriptedTrade::rows({entrusttest::stockRow()}));
  // Answers are counted from here, so only one that arrives after the code was typed ends the
  // wait.
  const int before = trade.answered();
  form->form().stockCodeLedt->setText("600000");
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  // The market comes with the answer, and the quote panel may take it a little later than the
  // answer is counted, so it is waited for.
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return quotes->currentMarket() == "1"; }));
  EXPECT_EQ(quotes->currentCode(), "600000");
  EXPECT_EQ(quotes->form().upLmtShowLbl->text(), "11.00");
  EXPECT_EQ(quotes->form().downLmtShowLbl->text(), "9.00");
  // The subscription goes out once the market is known. It carries the market as the number 1,
  // although the panel keeps it as the text "1".
  ASSERT_TRUE(observer.waitForCount(1));
  EXPECT_EQ(QJsonDocument::fromJson(observer.messages().first().msg).object(),
            (QJsonObject{{"cmd", "SubcribeStock"}, {"setcode", 1}, {"code", "600000"}}));

  // A quote, then a click on ask 1: the form takes its price.
  quotes->onModuleMessage("SH600000", bytesOf(busQuote("600000", "93000")));
  ASSERT_EQ(quotes->item(4)->GetPrice(), "10.01");
  const int sentBefore = trade.sentCount("420411");
  // Row 4 is ask 1. Only the price part of the emitted "price:quantity" text is checked in the
  // form.
  quotes->onPriceSingleClicked(quotes->form().aksAndBidPriceList->model()->index(4, 0));
  EXPECT_EQ(form->form().entrustPriceDsbx->value(), 10.01);
  EXPECT_EQ(trade.sentCount("420411"), sentBefore) << "a single click places no order";
  // A limit label reading "-" fills nothing.
  form->form().stockCodeLedt->setText("60000");
  EXPECT_EQ(quotes->currentCode(), "");
  QTest::mouseClick(quotes->form().upLmtShowLbl, Qt::LeftButton);
  EXPECT_EQ(form->form().stockCodeLedt->text(), "60000");
}

// The group has to be set before the first refresh. That refresh hands it to the form and the
// quote panel, and a later one does not replace it, so "g2" reaches neither.
TEST_F(OrderPanel, TheScreenGroupIsHandedOnAtTheFirstRefreshOnly) {
  auto panel = orderPanel(0, 0, false);
  panel->setScreenGroup("g1");
  panel->RefreshFormInfo();
  EXPECT_EQ(panel->getEntrustView()->getScreenId(), "g1");
  EXPECT_EQ(panel->marketInfoView()->getScreenId(), "g1");
  panel->setScreenGroup("g2");
  panel->RefreshFormInfo();
  EXPECT_EQ(panel->getEntrustView()->getScreenId(), "g1");
  EXPECT_EQ(panel->marketInfoView()->getScreenId(), "g1");
}

}  // namespace

namespace {

TEST_F(OrderPanel, ScreenshotsInBothSkins) {
  credittest::shootInBothSkins([&](const char* skin) {
    auto panel = orderPanel(0, 0, false);
    OrvexSkin::CSkin::Instance()->setStyleSheet(panel.get());
    // Keeps the width the panel chose for itself and fixes only the height, so the check on the
    // right edge below tests the panel's own layout.
    panel->resize(panel->width(), 520);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), orvex::testing::kEventMs));
    trade.answer("420421", ScriptedTrade::rows({entrusttest::stockRow()}));
    // Both skins share one trade object, so the count already includes the answers of the first
    // round.
    const int before = trade.answered();
    panel->getEntrustView()->form().stockCodeLedt->setText("600000");
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    // The quote is sent only after the stock's data has come in, so that the picture shows the
    // limits together with the prices.
    orvex::testing::waitUntil([&] { return panel->marketInfoView()->currentMarket() == "1"; });
    panel->marketInfoView()->onModuleMessage("SH600000", bytesOf(busQuote("600000", QString("9300%1").arg(skin))));
    // Every part of the quote panel lies inside the order panel.
    const QRect quotes = panel->marketInfoView()->geometry();
    // QRect counts right() as the last pixel inside on both sides, so equal values still mean that
    // the quote panel fits.
    EXPECT_LE(quotes.right(), panel->rect().right());
    EXPECT_EQ(quotes.width(), 200);
    EXPECT_TRUE(panel->grab().save(QString("%1/credit_order_panel_%2.png").arg(SCREENSHOT_DIR, skin)));
  });
}

}  // namespace
