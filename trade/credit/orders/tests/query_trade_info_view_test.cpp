// The positions/orders/trades container in a bare host widget: its form
// and labels, the first query of each tab, the 2-second rule on the page
// clock, the result label, shortcuts, refresh and the owner's updates.
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "common/controls/switch_ex.h"
#include "common/dialogs/trade_config.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/entrust_today_model.h"
#include "trade/credit/orders/entrust_today_view.h"
#include "trade/credit/orders/query_asset_stock_model.h"
#include "trade/credit/orders/query_asset_stock_view.h"
#include "trade/credit/orders/query_trade_info_view.h"
#include "trade/credit/orders/tests/trades_fixture.h"
#include "trade/credit/orders/trade_today_model.h"
#include "trade/credit/common/trade_message_box.h"
#include "trade/credit/orders/trade_today_view.h"

namespace {

using orvex::testing::ScriptedTrade;
using tradestest::fillRow;
using tradestest::fills;
using tradestest::TradesTest;

// Every value is a string. The available amount (stkavl) is set apart from the fixed balance of
// 1000, so a reader of the wrong field shows up: the last test wants 800 for 600000, not 1000. The
// position string is built from the code and so differs from row to row.
QJsonObject position(const QString& code, const QString& available) {
  return {{"stkcode", code},      {"stkname", "浦发银行"}, {"stkbal", "1000"},   {"rembal", "1000"},
          {"stkavl", available},  {"lastprice", "10.00"}, {"mktval", "10000"}, {"costprice", "10"},
          {"moneytype", "0"},     {"market", "1"},        {"poststr", "P" + code}};
}

// Rows differ only in order number and position string: order(1) is 5001 with "E1". Both carry
// status "2", which the cancel-all test counts on as still pending.
QJsonObject order(int i) {
  return {{"ordersno", QString::number(5000 + i)}, {"stkcode", "600000"}, {"stkname", "浦发银行"},
          {"bsflag2", "01"},       {"orderstatus", "2"},  {"orderqty", "100"}, {"orderprice", "9.80"},
          {"opertime", "9301512"}, {"poststr", QString("E%1").arg(i)}};
}

// Fixture that builds the container in a host widget against the scripted trader. Time comes from
// the two counters below instead of the real clock, so the tests decide whether a switch falls
// inside the 2 seconds.
class Container : public TradesTest {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  // Keys and answers are set before make(), so the view is built with the keys the label test
  // expects and a first query finds its rows: two positions, two orders and three fills.
  void SetUp() override {
    TradesTest::SetUp();
    QelmTrade::ShortcutStock& keys = trade.GetConfig()->shortcutStock;
    keys.sPosition = "F1";
    // Left empty on purpose: it gives the label test its tab without a key.
    keys.sEntrust = "";
    keys.sTrade = "F3";
    trade.GetConfig()->shortcutCredit.sAllCancle = "F9";
    trade.answer("420503", ScriptedTrade::rows({position("600000", "800"), position("600036", "300")}));
    trade.answer("420510", ScriptedTrade::rows({order(0), order(1)}));
    trade.answer("420512", ScriptedTrade::rows(fills(0, 3)));
    make();
  }
  // Builds the credit variant (the true argument) as a child of host. The view and the positions
  // model get their own clocks, since the 2-second rule and the 3-second wait are separate limits.
  void make() {
    host = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(host.get());
    view = new CQueryTradeInfoView(&trade, params, true, host.get());
    layout->addWidget(view);
    host->resize(800, 300);
    // The lambda reads the member at each call, so a test moves the page clock just by changing
    // now.
    view->setClock([this] { return now; });
    // The positions loop waits 3 s between starts on its own clock.
    view->m_stockView->model()->setClock([this] { return positionsMs += 5000; });
  }
  // The view goes before its host. A deleted QWidget leaves its parent's child list, so
  // host.reset() does not delete it again; in the other order the host would free the view first
  // and delete view would free it twice.
  void TearDown() override {
    delete view;
    host.reset();
    TradesTest::TearDown();
  }
  // Switches with the mouse's action and waits for what it sent.
  void switchTo(int tab) {
    // Both counts are taken before the switch, and the wait is for as many new answers as requests
    // went out. A switch that sends nothing must skip the wait, which would otherwise run into its
    // time limit. No earlier answer may still be out, or it would be counted as one of these.
    const int before = trade.answered();
    const int sent = trade.sentCount();
    view->switchClicked(tab);
    if (trade.sentCount() > sent) {
      ASSERT_TRUE(trade.waitForAnswers(before + (trade.sentCount() - sent)));
    }
  }
  QString label() const { return view->form().queryResultLbl->text(); }
  int current() const { return view->form().stackedWidget->currentIndex(); }

  std::unique_ptr<QWidget> host;
  CQueryTradeInfoView* view = nullptr;
  // Page clock in seconds. It stands still unless a test moves it, so switches in a row happen at
  // the same second.
  qint64 now = 1000;
  // Each reading moves on by 5000 ms, more than the 3 s wait, so that wait does not hold back a
  // positions query here.
  qint64 positionsMs = 0;
};

// Looks at the container as built, before any switch. The page order 0 positions, 1 orders, 2
// trades is the tab numbering the other tests pass to switchClicked() and shortCutSlot().
TEST_F(Container, TheFormHoldsTheThreePagesAndSendsNothingYet) {
  const Ui_CQueryTradeInfoView& ui = view->form();
  EXPECT_EQ(view->objectName(), "CQueryTradeInfoView");
  EXPECT_EQ(view->windowTitle(), "CQueryTradeInfoView");
  EXPECT_EQ(ui.CaptionWidget->objectName(), "CaptionWidget");
  EXPECT_EQ(ui.queryResultLbl->text(), "查询结果");
  EXPECT_EQ(ui.refreshBtn->text(), "刷新");
  EXPECT_EQ(ui.refreshBtn->maximumSize(), QSize(60, 100));
  EXPECT_EQ(ui.refreshBtn->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(view->maximumSize(), QSize(16777215, 10000));
  EXPECT_EQ(view->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  ASSERT_EQ(ui.stackedWidget->count(), 3);
  // The first page is the table taken out of the positions view, while the other two pages are
  // whole views. That is why the positions view itself stays invisible.
  EXPECT_EQ(ui.stackedWidget->widget(0), view->m_stockView->getTable());
  EXPECT_EQ(ui.stackedWidget->widget(1), view->entrustView());
  EXPECT_EQ(ui.stackedWidget->widget(2), view->tradeView());
  EXPECT_FALSE(view->m_stockView->isVisible()) << "only its table is shown";
  EXPECT_TRUE(view->tradeView()->model()->embedded());
  EXPECT_TRUE(view->entrustView()->model()->extended());
  EXPECT_TRUE(view->m_stockView->model()->isCredit());
  // The cast drops the fraction and the 1 makes up for it: a maximum size of 180.5 gives a width
  // of 181.
  EXPECT_EQ(ui.switchEx->width(), static_cast<int>(ui.switchEx->GetMaximumSize()) + 1);
  QString selected;
  EXPECT_EQ(ui.switchEx->GetCurSel(selected), view->stockItem());
  EXPECT_EQ(trade.sentCount(), 0) << "construction sends nothing";
  EXPECT_EQ(label(), "查询结果");
}

// The tabs, the result and 刷新 apart and inside the caption: in one line,
// 刷新 at its right end, where there is room; in the order page of a
// standalone trade window (the host's 230 px) the result and 刷新 go to a
// second line.
TEST_F(Container, TheCaptionKeepsTheTabsTheResultAndRefreshApart) {
  const Ui_CQueryTradeInfoView& ui = view->form();
  // A two-digit count makes the label about as long as in real use; the short initial text could
  // fit where this one does not.
  ui.queryResultLbl->setText("查询结果 共「12」条记录");
  host->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), orvex::testing::kEventMs));
  for (int width : {800, 230}) {
    SCOPED_TRACE(width);
    host->resize(width, 300);
    // The layout is redone through events, so they have to run before the positions are read.
    orvex::testing::settle(10);
    const QRect caption = ui.CaptionWidget->rect();
    // Maps each widget into the caption's coordinates, so the rectangles can be compared even if
    // the widgets have different parents.
    const auto at = [&](QWidget* w) { return QRect(w->mapTo(ui.CaptionWidget, QPoint()), w->size()); };
    const QRect tabs = at(ui.switchEx), result = at(ui.queryResultLbl), refresh = at(ui.refreshBtn);
    for (const QRect& r : {tabs, result, refresh})
      EXPECT_TRUE(caption.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_GE(tabs.height(), refresh.height()) << "the tabs as high as their line";
    EXPECT_FALSE(tabs.intersects(result));
    EXPECT_FALSE(tabs.intersects(refresh)) << "刷新 under the tabs";
    EXPECT_FALSE(result.intersects(refresh));
    EXPECT_GE(result.width(), ui.queryResultLbl->sizeHint().width()) << "the result whole";
    EXPECT_GT(refresh.width(), ui.refreshBtn->fontMetrics().horizontalAdvance("刷新") + 4) << "刷新 whole";
    // QRect::right() is the last pixel inside, x + width - 1. In a caption 800 px wide that is
    // 799, so the button has to end at 798, one pixel short of the edge.
    EXPECT_EQ(refresh.right(), caption.right() - 1) << "刷新 at the right end";
    // One check for both widths: at 800 the centres must lie within a pixel of each other, which
    // allows for rounding of odd heights, and at 230 they must not.
    EXPECT_EQ(std::abs(result.center().y() - tabs.center().y()) <= 1, width == 800)
        << "the result beside the tabs only where there is room";
    EXPECT_GT(ui.stackedWidget->geometry().top(), ui.CaptionWidget->geometry().bottom()) << "the pages below";
  }
}

// The keys come from the stock shortcuts set in SetUp(), also for this credit container.
TEST_F(Container, TabLabelsTakeTheStockShortcutKeys) {
  EXPECT_EQ(view->stockItem()->label, "持仓(F1)");
  EXPECT_EQ(view->entrustItem()->label, "委托") << "no key, no empty brackets";
  EXPECT_EQ(view->tradeItem()->label, "成交(F3)");
  // The collateral variant lists the other positions.
  CQueryTradeInfoView collateral(&trade, params, false, nullptr);
  EXPECT_FALSE(collateral.m_stockView->model()->isCredit());
}

// The clock does not move between the three switches, so this also shows that a tab not yet loaded
// is queried without regard to the 2 seconds. Tab 0 comes last although it is the page shown from
// the start: being current does not count as loaded.
TEST_F(Container, TheFirstSwitchToEachTabQueriesIt) {
  host->show();
  const struct {
    int tab;
    const char* funcid;
    int rows;
  } tabs[] = {{2, "420512", 3}, {1, "420510", 2}, {0, "420503", 2}};
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.funcid);
    const int sent = trade.sentCount(t.funcid);
    switchTo(t.tab);
    EXPECT_EQ(current(), t.tab);
    EXPECT_EQ(trade.sentCount(t.funcid), sent + 1);
    EXPECT_EQ(label(), QString("查询结果 共「%1」条记录").arg(t.rows));
  }
  // Three in all: a switch to the positions sends only the list query, with no further request
  // beside it.
  EXPECT_EQ(trade.sentCount(), 3);
}

// The clock runs 1000, 1001, 1002, then back to 902 and on to 907. The comments below follow these
// values.
TEST_F(Container, ASwitchBackWithinTwoSecondsOnlyShowsTheCount) {
  switchTo(2);
  switchTo(1);
  ASSERT_EQ(trade.sentCount(), 2);
  now += 1;
  switchTo(2);
  EXPECT_EQ(trade.sentCount(), 2) << "within 2 s of the last switch that queried";
  EXPECT_EQ(label(), "查询结果 共「3」条记录");
  switchTo(1);
  EXPECT_EQ(trade.sentCount(), 2);
  EXPECT_EQ(label(), "查询结果 共「2」条记录");
  now += 1;
  // The clock is at 1002 and the last querying switches were at 1000: a difference of exactly 2 is
  // already enough.
  switchTo(2);
  EXPECT_EQ(trade.sentCount("420512"), 2) << "2 s after: queries again";
  // A clock set back counts as a long time.
  now -= 100;
  switchTo(1);
  EXPECT_EQ(trade.sentCount("420510"), 2);
  // An empty tab queries whatever the time.
  now += 5;
  switchTo(2);
  trade.answer("420512", ScriptedTrade::rows({}));
  const int answered = trade.answered();
  // Refreshes the trades page in place, so that it becomes empty without another tab switch.
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(answered + 1));
  EXPECT_EQ(label(), "查询结果 共「0」条记录");
  const int trades = trade.sentCount("420512");
  // The orders were last queried at 902, 5 s ago, yet nothing is sent, because the switch to the
  // trades at 907 did query. The 2 seconds run from one time shared by all tabs, not from one per
  // tab.
  switchTo(1);
  EXPECT_EQ(trade.sentCount("420510"), 2) << "within 2 s: the count only";
  switchTo(2);
  EXPECT_EQ(trade.sentCount("420512"), trades + 1) << "empty: queried again at once";
}

// Emits the models' signal directly, so label texts can be tested without preparing an answer for
// each state.
TEST_F(Container, TheLabelFollowsTheShownTabOnly) {
  switchTo(2);
  // A count from a page that is not shown leaves the label.
  emit view->entrustView()->model()->dataUpdated(7, QString());
  emit view->m_stockView->model()->dataUpdated(-1, QString());
  EXPECT_EQ(label(), "查询结果 共「3」条记录");
  // Negative counts are states: -1 a time-out, -2 a query under way, -3 a failure whose own text
  // is shown, even an empty one. From 0 up the number is a row count and the text is ignored, as
  // "x" with 12 shows.
  const struct {
    int count;
    QString text, label;
  } cases[] = {{-1, "", "请求超时，请重试..."}, {-2, "", "正在查询..."},
               {-3, "柜台忙", "柜台忙"},       {-3, "", ""},
               {0, "", "查询结果 共「0」条记录"}, {12, "x", "查询结果 共「12」条记录"}};
  for (const auto& c : cases) {
    emit view->tradeView()->model()->dataUpdated(c.count, c.text);
    EXPECT_EQ(label(), c.label) << c.count;
  }
  // Without a session of its own the container ignores the trades page.
  CQueryTradeInfoView stranger(&trade, R"({"custid":"nobody"})", true, nullptr);
  // The trades tab has to be the shown one here; otherwise the rule for hidden pages would drop
  // the count and the missing session would not be tested.
  stranger.switchClicked(2);
  const QString before = stranger.form().queryResultLbl->text();
  emit stranger.tradeView()->model()->dataUpdated(5, QString());
  EXPECT_EQ(stranger.form().queryResultLbl->text(), before);
}

TEST_F(Container, ShortcutsSwitchOnceAndForgetMouseChoices) {
  // Every switch queries here: the clock moves on by 5 s before each.
  QList<int> switched;
  // Context object of the connection. Declared after switched, it is destroyed first, which cuts
  // the connection while the list still exists.
  QObject listening;
  QObject::connect(view->form().stackedWidget, &QStackedWidget::currentChanged, &listening,
                   [&](int tab) { switched << tab; });
  // Like switchTo(), but through the shortcut slot and with the clock moved past the 2 seconds, so
  // a missing request means the shortcut was ignored and not that the time rule held it back.
  auto shortcut = [&](int tab) {
    now += 5;
    const int sent = trade.sentCount();
    const int answered = trade.answered();
    view->shortCutSlot(tab);
    if (trade.sentCount() > sent) {
      ASSERT_TRUE(trade.waitForAnswers(answered + trade.sentCount() - sent));
    }
  };
  shortcut(0);
  shortcut(0);
  EXPECT_EQ(trade.sentCount("420503"), 1) << "the same shortcut twice switches once";
  shortcut(1);
  EXPECT_EQ(current(), 1);
  shortcut(0);
  EXPECT_EQ(current(), 0);
  EXPECT_EQ(trade.sentCount("420503"), 2);
  EXPECT_EQ(trade.sentCount("420510"), 1) << "0, 1, 0 switches three times";
  // Only two page changes for three accepted shortcuts: page 0 was already current at the first
  // one, which sent its query without a change signal.
  EXPECT_EQ(switched, QList<int>({1, 0}));
  // A mouse switch does not count as a shortcut.
  switchTo(2);
  // The last shortcut was 0, so 0 is refused although the mouse has moved to tab 2 since. The
  // comparison is with the last shortcut, not with the shown page.
  shortcut(0);
  EXPECT_EQ(current(), 2) << "the tab last chosen by shortcut is ignored";
  view->showEntrust();
  EXPECT_EQ(current(), 1);
  shortcut(0);
  EXPECT_EQ(current(), 1) << "showEntrust leaves the remembered shortcut";
  shortcut(7);
  EXPECT_EQ(current(), 1) << "no such tab";
  shortcut(2);
  EXPECT_EQ(current(), 2);
}

TEST_F(Container, CancelShortcutsReachTheOrdersPageOnlyWhileShown) {
  // In Qt a page is visible only while its window is, so the host must be shown for the orders
  // page to count as shown.
  host->show();
  switchTo(1);
  ASSERT_EQ(view->entrustView()->getTableCount(), 2);
  switchTo(2);
  view->handleShortCut("F9");
  // Gives a wrongly started batch time to send: cancels go out 10 ms apart, so an immediate check
  // could miss them.
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount("420413"), 0) << "the orders page is hidden";
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "ok"}}}));
  switchTo(1);
  view->handleShortCut("F8");
  EXPECT_EQ(trade.sentCount("420413"), 0) << "not a cancel key";
  view->handleShortCut("F9");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !view->entrustView()->model()->cancelling(); }))
      << "the batch's cancels, 10 ms apart";
  EXPECT_EQ(trade.sentCount("420413"), 2) << "cancel all: both pending orders";
  view->entrustView()->model()->resultBox()->hide();
}

// The clock stands still here, so both ways to refresh also prove to be free of the 2-second rule
// for switches.
TEST_F(Container, RefreshQueriesTheShownTabOnly) {
  switchTo(2);
  const int sent = trade.sentCount();
  const int before = trade.answered();
  view->form().refreshBtn->click();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(trade.sentCount(), sent + 1);
  EXPECT_EQ(trade.sent().last().funcid, "420512");
  // The page already holds three rows ending at "T0002"; a refresh drops that position and starts
  // over.
  EXPECT_EQ(trade.sent().last().param("poststr"), "") << "from the first page";
  view->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  EXPECT_EQ(trade.sentCount(), sent + 2);
  EXPECT_EQ(trade.sent().last().funcid, "420512");
  view->ClearFormInfo();
  EXPECT_EQ(view->tradeView()->getTableCount(), 3) << "clearing the container does nothing";
}

TEST_F(Container, TheOwnersUpdateAsksEachPageFromItsPositionString) {
  // The summary asked beside the positions answers too: a failure of it
  // would take the positions' rows away.
  trade.answer("420530", ScriptedTrade::rows({}));
  trade.answer("420502", ScriptedTrade::rows({}));
  // Loads all three pages first, so that each has a last row to go on from: "T0002" for the trades
  // and "E1" for the orders.
  switchTo(2);
  switchTo(1);
  switchTo(0);
  ASSERT_EQ(trade.sentCount(), 3);
  const int before = trade.answered();
  const int sent = trade.sentCount();
  view->updateTradeInfo();
  // Waits for the sends before counting them: the next line works out the number of answers from
  // sentCount(), which would be too low if a request were still to come.
  ASSERT_TRUE(trade.waitForSent(sent + 3));
  ASSERT_TRUE(trade.waitForAnswers(before + (trade.sentCount() - sent)));
  const QList<ScriptedTrade::Sent> all = trade.sent().mid(sent);
  // Finds the latest request of a function among those sent by the update. With none it returns an
  // empty record, so the checks below fail with a plain mismatch instead of reading out of range.
  auto last = [&all](const QString& funcid) {
    for (int i = all.size() - 1; i >= 0; --i)
      if (all[i].funcid == funcid) return all[i];
    return ScriptedTrade::Sent{};
  };
  EXPECT_EQ(last("420512").param("poststr"), "T0002");
  EXPECT_EQ(last("420510").param("poststr"), "E1");
  EXPECT_EQ(last("420503").funcid, "420503");
  // The positions' answer may come after the summary's asked beside it.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return view->queryPositionQty("600036") == 300; }));
  EXPECT_EQ(view->queryPositionQty("600000"), 800);
  // A code not in the list gives -1, which keeps it apart from a held position with 0 available.
  EXPECT_EQ(view->queryPositionQty("000001"), -1);
}

}  // namespace
