// Today's trades page: the factory's two forms and the container's tab,
// refresh and clear, paging on scrolling and the caption's texts.
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/orders/tests/trades_fixture.h"
#include "trade/credit/orders/trade_today_view.h"

namespace {

using orvex::testing::ScriptedTrade;
using tradestest::fillRow;
using tradestest::fills;
using tradestest::TradesTest;

// Runs the page on the scripted trader, where a test decides what is answered and when, so the
// states between request and answer can be checked.
class TradesPage : public TradesTest {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  // Refreshes `view` and waits for the answer `rows`.
  void load(CTradeTodayView& view, const QList<QJsonObject>& rows) {
    trade.answer("420512", ScriptedTrade::rows(rows));
    // The trader's count of answers runs on through the whole test, so it is read before the
    // refresh and the wait is for one more.
    const int before = trade.answered();
    view.RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
  }
};

TEST_F(TradesPage, TheFactorysFormsAndTheContainersTab) {
  struct Row {
    const char* type;
    bool caption;
    const char* windowTitle;
  };
  const Row rows[] = {{"query_deal", true, "CTradeTodayView"}, {"panel_trade", false, "当日成交(信用)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    std::unique_ptr<CZoTradePage> made(credit::createPage(row.type, params, &trade));
    ASSERT_TRUE(made);
    // The factory returns the base type; the class name is asserted first because the static_cast
    // below is valid only for this class.
    ASSERT_STREQ(made->metaObject()->className(), "CTradeTodayView");
    auto* view = static_cast<CTradeTodayView*>(made.get());
    EXPECT_EQ(view->GetElementInfo(), params);
    EXPECT_EQ(view->windowTitle(), row.windowTitle);
    EXPECT_EQ(view->font().family(), "Noto Sans CJK SC");
    EXPECT_FALSE(view->model()->embedded()) << "both show the standard columns";
    ASSERT_EQ(view->caption() != nullptr, row.caption);
    if (row.caption) {
      EXPECT_EQ(view->caption()->form().titleLbl->text(), "信用-当日成交");
      EXPECT_TRUE(view->caption()->refreshButton());
    }
    // Both forms have the 13 columns of the model's list; being embedded changes what column 1
    // reads, not how many there are.
    EXPECT_EQ(view->model()->getGridModel()->columnCount(), 13);
  }
  EXPECT_EQ(trade.sentCount(), 0) << "construction sends nothing";
  CTradeTodayView tab(&trade, params, nullptr, true, false);
  EXPECT_FALSE(tab.caption());
  EXPECT_TRUE(tab.model()->embedded());
  // The last two arguments ask for embedded and panel at once; the panel flag decides, so the
  // direction column keeps the credit digest.
  CTradeTodayView panelWins(&trade, params, nullptr, true, true);
  EXPECT_FALSE(panelWins.model()->embedded()) << "a panel is never embedded";
}

TEST_F(TradesPage, TheRefreshButtonQueriesAndTheCaptionCounts) {
  CTradeTodayView view(&trade, params);
  trade.answer("420512", ScriptedTrade::rows(fills(0, 3)));
  view.caption()->refreshButton()->click();
  // The answer has not been handled when the click returns, so the waiting text can still be seen
  // here.
  EXPECT_EQ(view.caption()->form().queryResult->text(), "正在查询...");
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(view.caption()->form().queryResult->text(), "查询结果：共「3」条记录");
  EXPECT_EQ(view.getTableCount(), 3);
  EXPECT_EQ(view.form().tradeTable->model()->rowCount(), 3);
  // Three rows are on show at this point, so the zeros below prove that the time-out removed them
  // from both the count and the table.
  trade.answer("420512", ScriptedTrade::timeout());
  view.RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(view.caption()->form().queryResult->text(), "请求超时...");
  EXPECT_EQ(view.getTableCount(), 0) << "no rows of the earlier answer under the time-out";
  EXPECT_EQ(view.form().tradeTable->model()->rowCount(), 0);
}

TEST_F(TradesPage, ARefreshStartsOverAndKeepsTheRowsUntilTheAnswer) {
  CTradeTodayView view(&trade, params);
  load(view, fills(0, 5));
  // Held answers wait for releaseHeld, which leaves room to look at the page while its request is
  // out.
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420512", ScriptedTrade::rows(fills(10, 2)));
  view.RefreshFormInfo();
  // The load left the position "T0004"; the empty string shows that the refresh forgot it and asks
  // for the first page.
  EXPECT_EQ(trade.sent().last().param("poststr"), "");
  EXPECT_EQ(view.form().tradeTable->model()->rowCount(), 5) << "shown until the answer";
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(2));
  // Two and not seven: a first page rewinds the row count before its rows are added, and row 0 is
  // now fill 10, numbered 6000 + 10.
  EXPECT_EQ(view.getTableCount(), 2);
  EXPECT_EQ(view.model()->getGridModel()->getData(0, 0), "6010");
}

TEST_F(TradesPage, ScrollingToTheBottomAsksForTheNextPage) {
  CTradeTodayView view(&trade, params);
  // 200 rows in a window 200 high leave something to scroll, and showing the window gives the
  // table its real layout; without a range the bottom could not be told from the top.
  view.resize(700, 200);
  view.show();
  load(view, fills(0, 200));
  QScrollBar* bar = view.form().tradeTable->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420512", ScriptedTrade::rows(fills(200, 20)));
  bar->setValue(bar->maximum() / 2);
  EXPECT_EQ(trade.sentCount("420512"), 1) << "not at the bottom";
  bar->setValue(bar->maximum());
  ASSERT_EQ(trade.sentCount("420512"), 2);
  // The position of the last of the 200 rows, i = 199 padded to four digits.
  EXPECT_EQ(trade.sent().last().param("poststr"), "T0199");
  // The status is 1 while the answer is held, so the model returns before it builds a request and
  // the count stays at 2.
  view.scrollBarChanged(bar->maximum());
  EXPECT_EQ(trade.sentCount("420512"), 2) << "nothing while the answer is out";
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(2));
  // The second request carried a position string, so its rows are appended: 200 + 20.
  EXPECT_EQ(view.getTableCount(), 220);
}

TEST_F(TradesPage, AnAnswerAfterClearingIsNeitherShownNorCounted) {
  CTradeTodayView view(&trade, params);
  load(view, fills(0, 4));
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  trade.answer("420512", ScriptedTrade::rows(fills(0, 6)));
  view.RefreshFormInfo();
  // Created after the refresh, so that the signals of the load and the request are not counted.
  QSignalSpy updates(view.model(), &CommonTradeModel::dataUpdated);
  view.ClearFormInfo();
  EXPECT_EQ(view.form().tradeTable->model()->rowCount(), 0);
  EXPECT_EQ(view.caption()->form().queryResult->text(), "");
  EXPECT_EQ(view.model()->getQueryStatus(), 0);
  trade.releaseHeld();
  // The load's answer and the held one: the late answer is really delivered, and the model drops
  // its rows because clearing took the session away.
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(view.getTableCount(), 0);
  EXPECT_EQ(view.form().tradeTable->model()->rowCount(), 0);
  ASSERT_EQ(updates.count(), 1) << "only the clearing";
  EXPECT_EQ(updates.at(0).at(0).toInt(), -3);
  // Without a session a refresh sends nothing.
  view.RefreshFormInfo();
  // The two are the load and the held refresh; clearing left no session, so the last refresh
  // returns before sending.
  EXPECT_EQ(trade.sentCount("420512"), 2);
}

}  // namespace
