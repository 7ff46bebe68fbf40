// The positions/orders/trades container beside the collateral form: which
// account's positions it lists, a double-clicked position filling the
// code, F6/F7/F8 switching its tabs and the page's refresh reaching it.
#include <QStackedWidget>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/orders/query_asset_stock_model.h"
#include "trade/credit/orders/query_asset_stock_view.h"
#include "trade/credit/orders/query_trade_info_view.h"
#include "trade/credit/funds/tests/collateral_fixture.h"

namespace {

using collateraltest::CollateralFixture;
using collateraltest::stockRow;
using orvex::testing::ScriptedTrade;

// A position row under the session's one Shenzhen credit holder. Apart from code and name the
// values are fixed, and its 300 shares match the quantity the double-click test scripts for the
// stock information.
QJsonObject position(const QString& code, const QString& name) {
  return {{"stkcode", code}, {"stkname", name}, {"market", "2"}, {"secuid", "0608880001"},
          {"stkbal", "300"}, {"stkavl", "300"}, {"lastprice", "11.00"}, {"mktval", "3300.00"},
          {"moneytype", "0"}, {"poststr", "1"}};
}

class CollateralContainer : public CollateralFixture {
 protected:
  // Looked up through the page at each call, because open() replaces the page and a kept pointer
  // would dangle.
  QStackedWidget* stack() const { return page->tradeInfoView()->form().stackedWidget; }
};

TEST_F(CollateralContainer, ThePositionsAreTheCreditAccountsExceptForATransferIn) {
  struct Case {
    const char* mode;
    int kind;
    QString fundid;
  };
  const Case cases[] = {{"XQHQ", 2, "120000889"}, {"DBZC", 2, "120000889"}, {"DBZR", 1, "120000888"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The scripted trader keeps its sent requests across the cases, so the count is compared with
    // its value before the page was built. That also catches a query sent by the construction
    // itself.
    const int before = trade.sentCount("420503");
    open(c.mode);
    ASSERT_TRUE(page->tradeInfoView());
    EXPECT_EQ(page->tradeInfoView()->parentWidget(), page.get()) << "beside the form";
    EXPECT_EQ(trade.sentCount("420503"), before) << "nothing is asked before the refresh";
    trade.answer("420503", ScriptedTrade::rows({position("000001", "平安银行")}));
    // waitForAnswers() takes the total number of answers, not the number still to come, hence the
    // count noted before the refresh.
    const int answered = trade.answered();
    page->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(answered + 1));
    ASSERT_EQ(trade.sentCount("420503"), before + 1);
    const ScriptedTrade::Sent sent = sentOf("420503").last();
    EXPECT_EQ(sent.kind, c.kind);
    EXPECT_EQ(sent.param("fundid"), c.fundid);
    EXPECT_EQ(page->tradeInfoView()->m_stockView->getTableCount(), 1);
    EXPECT_EQ(stack()->currentIndex(), 0);
  }
}

TEST_F(CollateralContainer, ADoubleClickedPositionFillsTheCodeOnce) {
  open("DBZC");
  trade.answer("420503", ScriptedTrade::rows({position("000001", "平安银行")}));
  page->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(1));
  CQueryAssetStockView* positions = page->tradeInfoView()->m_stockView;

  // Scripted before the double-click, which sets off the request. The row has no secuid, but
  // Shenzhen has a single credit holder in this session, so no choice dialog is prepared.
  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
  positions->tableDoubleClicked(positions->model()->getGridModel()->index(0, 1));
  // Two answers in total: the positions from the refresh and the stock information for the code.
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(ui().stkCodeLedt->text(), "000001");
  EXPECT_EQ(trade.sentCount("420421"), 1) << "the field's own completion does not ask again";
  EXPECT_EQ(sentOf("420421").last().param("stkcode"), "000001");
  EXPECT_EQ(ui().secuidCombx->currentText(), "0608880001");
  EXPECT_EQ(ui().availableVolumeLbl->text(), "[最大可转出：300 股]");
  EXPECT_EQ(page->focusWidget(), ui().numberLedt);

  // The code already in the field: nothing.
  positions->tableDoubleClicked(positions->model()->getGridModel()->index(0, 1));
  // A request that must not be sent cannot be waited for, so the page gets a short time to settle
  // before the count is compared.
  orvex::testing::settle(30);
  EXPECT_EQ(trade.sentCount("420421"), 1);
}

TEST_F(CollateralContainer, FunctionKeysSwitchTheTabsFromTheQuantityAndTheResetLink) {
  open("XQHQ");
  struct Case {
    QWidget* from;
    Qt::Key key;
    int tab;
  };
  // The cases run in order on one page and depend on each other: the tab goes 1, 2, 0, 2, and the
  // last two keys must leave it at 2. Reordering them changes what they prove.
  const Case cases[] = {{ui().numberLedt, Qt::Key_F7, 1},
                        {ui().numberLedt, Qt::Key_F8, 2},
                        {ui().resetLbl, Qt::Key_F6, 0},
                        {ui().resetLbl, Qt::Key_F8, 2},
                        // The tab last chosen by shortcut is not chosen again.
                        {ui().numberLedt, Qt::Key_F8, 2},
                        // The code field has no shortcuts.
                        {ui().stkCodeLedt, Qt::Key_F6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(c.from->objectName()).arg(c.key, 0, 16).toStdString());
    QTest::keyClick(c.from, c.key);
    EXPECT_EQ(stack()->currentIndex(), c.tab);
  }
  EXPECT_GE(trade.sentCount("420503"), 1) << "the positions tab queried when chosen";

  // A digit still reaches the quantity.
  ui().numberLedt->clear();
  QTest::keyClick(ui().numberLedt, Qt::Key_5);
  EXPECT_EQ(ui().numberLedt->text(), "5");
}

}  // namespace
