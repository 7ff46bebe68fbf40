// Today's orders through the real trader and the loopback gateway's credit
// book: the cancel page lists the pending orders, 全撤 cancels them with the
// gateway's texts in the result box, closing it reloads an empty list, and
// today's orders then show them 已撤; a final order is refused; 450 extra
// orders come in three pages; every digest code's row texts; a repeated
// query within 2 s answered by the module's answer cache during the
// hand-over.
#include <QScrollBar>
#include <QSignalSpy>

#include "common/dialogs/trade_config.h"
#include "testing/credit_book.h"
#include "testing/credit_files.h"
#include "testing/credit_today_answers.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/orders/entrust_today_view.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/orders/tests/entrust_today_fixture.h"
#include "trade/module/mem_cache.h"
#include "trade/session/trader_cache.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::creditTodayExtraOrder;
using orvex::testing::waitUntil;

constexpr int kWaitMs = orvex::testing::kEventMs;

// Fixture for pages on the real trader: requests travel to a loopback gateway that keeps its own
// copy of the credit book. A test starts the trader, logs in, acts on a page or model, and
// compares the grid with `book` and with what the gateway received.
class TodayTrader : public credittest::CreditTraderFixture {
 protected:
  void SetUp() override {
    // Done before and after each test, so that nothing CreditFunc has kept passes from one test to
    // the next.
    CreditFunc::resetForTests();
    ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"0B 买入", "0S 卖出"}));
  }
  void TearDown() override { CreditFunc::resetForTests(); }
  QString creditLogin() {
    // `session` stays null when the login fails; the empty string returned then stops the test at
    // its ASSERT, before a page is built on it.
    session = logInAs(book);
    return session ? QString::fromStdString(session->GetUserInfo()->custid) : QString();
  }
  // Files `count` extra orders in the gateway's book.
  void useExtraOrders(int count) {
    orvex::testing::CreditTodayKnobs knobs;
    knobs.extraOrders = count;
    // Replaces the gateway's handlers for the functions in the map, so it has to run before the
    // page's first query.
    for (auto& [funcid, handler] : orvex::testing::creditTodayHandlers(knobs))
      gateway->account().setHandler(funcid, handler);
  }
  static QString params(const QString& custid) { return QStringLiteral(R"({"custid":"%1"})").arg(custid); }
  // The grid row of an order number; -1 when not listed.
  static int rowOf(const CEntrustTodayModel* model, const QString& order) {
    // Column 1 holds the order number. Rows are looked up by it because the extra orders come
    // after the book's own, so an order's index is not its row.
    const ComDataModel* grid = model->getGridModel();
    for (int r = 0; r < grid->m_rowCount; ++r)
      if (grid->getData(r, 1) == order) return r;
    return -1;
  }
  // Status 2 means that the answer is in the grid, 1 that a query is still out.
  static bool loaded(const CEntrustTodayView& view) { return view.model()->getQueryStatus() == 2; }
  // Stays as it was at login. Cancels change the gateway's copy only, so the tests can compute
  // from here what an order looked like before.
  const CreditBook book = CreditBook::standard();
  QelmTrade::ILoginSession* session = nullptr;
};

TEST_F(TodayTrader, PendingOrdersAreCancelledAndListedCancelled) {
  startTrader();
  const QString custid = creditLogin();
  ASSERT_FALSE(custid.isEmpty());
  trader()->GetConfig()->iCancleConfirm = 0;
  CEntrustTodayView cancelPage(trader(), params(custid), false, true, nullptr, false);
  cancelPage.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return cancelPage.model()->getQueryStatus() == 2; }));
  // The expected list comes from the same book the gateway serves; the last argument keeps the
  // pending orders only.
  const QJsonArray pending = orvex::testing::creditTodayRows(book, book.fundid, true);
  ASSERT_GT(pending.size(), 0);
  ASSERT_EQ(cancelPage.getTableCount(), pending.size());
  EXPECT_EQ(gateway->requests().back().json.value("funcid").toString(), "420414");
  EXPECT_EQ(gateway->requests().back().json.value("orderdate").toString(), "");

  cancelPage.cancelAll();
  CTradeMessageBox* box = cancelPage.model()->resultBox();
  // The box counts one entry for each answered cancel, so this waits for the whole batch.
  ASSERT_TRUE(waitUntil([&] { return box->currentCount() == pending.size(); }));
  EXPECT_TRUE(todaytest::boxText(box).contains("撤单请求已受理"));
  EXPECT_FALSE(todaytest::boxText(box).contains("[")) << "the gateway's code prefix is cleaned";
  // Closes through the button's slot, since it is the closing that makes the page reload; the
  // result is the empty list checked below.
  box->OnclickedCloseBtn();
  ASSERT_TRUE(waitUntil([&] { return cancelPage.model()->getQueryStatus() == 2; }));
  EXPECT_EQ(cancelPage.getTableCount(), 0) << "nothing left to cancel";

  CEntrustTodayView today(trader(), params(custid), false, false, nullptr, false);
  today.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return today.model()->getQueryStatus() == 2; }));
  ComDataModel* grid = today.model()->getGridModel();
  int cancelled = 0;
  for (int r = 0; r < grid->m_rowCount; ++r) {
    // Skips all rows but the first formerly pending order; the counter then proves that it is
    // listed exactly once.
    if (grid->getData(r, 1) != pending.at(0).toObject().value("ordersno").toString()) continue;
    EXPECT_EQ(grid->getData(r, 5), "已撤");
    EXPECT_EQ(grid->getData(r, 0), "-1");
    ++cancelled;
  }
  EXPECT_EQ(cancelled, 1);

  // A final order is refused with the gateway's text.
  CTradeMessageBox* refused = today.model()->resultBox();
  // sendCancelEntrustReq is called directly, without the batch call that fills the box elsewhere,
  // so the total is set and the box shown by hand.
  refused->SetTotalCounts(1);
  refused->show();
  ASSERT_TRUE(today.model()->sendCancelEntrustReq(pending.at(0).toObject().value("ordersno").toString()));
  ASSERT_TRUE(waitUntil([&] { return refused->currentCount() == 1; }));
  // The order was cancelled above, so the gateway refuses it. Entries are numbered from 1, and the
  // code stands in brackets at the end.
  EXPECT_EQ(todaytest::boxText(refused).toStdString(), "第1笔：撤单失败：委托已成交或已撤销，不能撤单（错误代码：-420413）");
  refused->hide();
}

TEST_F(TodayTrader, FourHundredFiftyOrdersComeInThreePagesAndOneQueryAtATime) {
  startTrader();
  useExtraOrders(450);
  const QString custid = creditLogin();
  ASSERT_FALSE(custid.isEmpty());
  // The page size is 200, so the total arrives as 200, 200 and the rest.
  const int total = book.todayOrders.size() + 450;
  CEntrustTodayView view(trader(), params(custid), false, false, nullptr, false);
  view.resize(900, 300);
  view.show();
  view.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return loaded(view); }, kWaitMs));
  ASSERT_EQ(view.getTableCount(), 200);
  QScrollBar* bar = view.form().entrustTable->verticalScrollBar();
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }, kWaitMs));

  // The second page is held at the gateway while the user scrolls on.
  orvex::testing::GatewayServer::Knobs slow;
  // Long enough for the scrolling and the direct call below to happen while the second page is
  // still out.
  slow.delayMs = 400;
  gateway->setKnobs(slow);
  bar->setValue(bar->maximum());
  // The status changes within the scroll itself, with no event loop in between; that is what
  // blocks the next query.
  EXPECT_EQ(view.model()->getQueryStatus(), 1);
  ASSERT_TRUE(waitUntil([&] { return received("420510") == 2; }, kWaitMs));
  // Here the position is the number of rows already loaded: 200 for the second page, 400 for the
  // third.
  EXPECT_EQ(gateway->requests().back().json.value("poststr").toString(), "200");
  // Two more attempts while the status is 1: the bottom reached again by scrolling, then a direct
  // call. Neither may reach the gateway.
  bar->setValue(bar->maximum() - 1);
  bar->setValue(bar->maximum());
  view.updateEntrustTodayInfo();
  ASSERT_TRUE(waitUntil([&] { return loaded(view); }, kWaitMs));
  EXPECT_EQ(received("420510"), 2) << "a query while one is out sends nothing";
  EXPECT_EQ(view.getTableCount(), 400);
  // Takes the delay off again, so that the third page comes at once.
  gateway->setKnobs({});

  // The third page: the rest.
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > bar->value(); }, kWaitMs));
  // The wait above matters: until the new rows have lengthened the bar, its maximum is its present
  // value and setting it would change nothing.
  bar->setValue(bar->maximum());
  ASSERT_TRUE(waitUntil([&] { return view.getTableCount() == total; }, kWaitMs));
  EXPECT_EQ(received("420510"), 3);
  EXPECT_EQ(gateway->requests().back().json.value("poststr").toString(), "400");
  const ComDataModel* grid = view.model()->getGridModel();
  EXPECT_EQ(grid->getData(0, 1), book.todayOrders.at(0).toObject().value("ordersno").toString());
  // The extra orders count from 0, so 449 is the last of the 450.
  EXPECT_EQ(grid->getData(total - 1, 1), creditTodayExtraOrder(book, 449).value("ordersno").toString())
      << "every order once, in the gateway's order";
  // Comparing neighbours finds a row repeated where two pages meet, such as rows 199 and 200.
  for (int r = 1; r < total; ++r) ASSERT_NE(grid->getData(r, 1), grid->getData(r - 1, 1)) << r;
}

TEST_F(TodayTrader, RowTextsOfEveryDigestCode) {
  startTrader();
  useExtraOrders(orvex::testing::kTodayDigestCount);
  const QString custid = creditLogin();
  ASSERT_FALSE(custid.isEmpty());
  CEntrustTodayView today(trader(), params(custid), false, false, nullptr, false);
  // The embedded list is opened beside the plain page because the amounts are read from its grid,
  // while the other texts come from the plain one.
  CEntrustTodayView embedded(trader(), params(custid), true, false, nullptr, false);
  today.RefreshFormInfo();
  embedded.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return loaded(today) && loaded(embedded); }, kWaitMs));
  const int digest = today.model()->getColumnIndexByName("交易摘要");
  const int time = today.model()->getColumnIndexByName("委托时间");
  const int amount = embedded.model()->getColumnIndexByName("成交金额");
  ASSERT_GT(digest, 0);
  ASSERT_GT(amount, 0);

  struct Case {
    int k;
    const char *bs, *digest, *status, *check, *time, *amount;
  };
  // Order k is timed 3k seconds after 09:30:00 with k as the hundredths: k = 20 gives 60 seconds,
  // so 09:31:00.20. Only 已报 and 部成 can be checked ("0"); the final states have "-1". An amount
  // other than 0.00 goes with the states that include a fill: 部成, 已成 and 部撤.
  const Case cases[] = {
      {0, "普通买入-买入", "", "已报", "0", "09:30:00.00", "0.00"},
      {1, "融资买入-卖出", "", "部成", "0", "09:30:03.01", "0.5"},
      {2, "普通卖出-买入", "", "已成", "-1", "09:30:06.02", "0.5"},
      {5, "现券还券-卖出", "", "废单", "-1", "09:30:15.05", "0.00"},
      {8, "买入撤单", "", "已成", "-1", "09:30:24.08", "0.5"},
      {17, "卖出撤单", "", "已成", "-1", "09:30:51.17", "0.5"},
      {19, "到期现券还券-卖出", "", "部成", "0", "09:30:57.19", "0.5"},
      {20, "卖券还款-买入", "主动卖券还款", "已成", "-1", "09:31:00.20", "0.5"},
      {21, "卖券还款-卖出", "同标被转还款", "已撤", "-1", "09:31:03.21", "0.00"},
      {22, "卖券还款-买入", "其他被转还款", "部撤", "-1", "09:31:06.22", "0.5"},
      {23, "x-卖出", "", "废单", "-1", "09:31:09.23", "0.00"},
      {24, "买入", "", "已报", "0", "09:31:12.24", "0.00"},
      {25, "卖出", "", "部成", "0", "09:31:15.25", "0.5"},
  };
  const ComDataModel* grid = today.model()->getGridModel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    const QString order = creditTodayExtraOrder(book, c.k).value("ordersno").toString();
    const int row = rowOf(today.model(), order);
    // Guards the reads below, as rowOf gives -1 for an order that is not listed.
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->getData(row, 4), c.bs);
    EXPECT_EQ(grid->getData(row, digest), c.digest);
    EXPECT_EQ(grid->getData(row, 5), c.status);
    EXPECT_EQ(grid->getData(row, 0), c.check);
    EXPECT_EQ(grid->getData(row, time), c.time);
    const int embeddedRow = rowOf(embedded.model(), order);
    ASSERT_GE(embeddedRow, 0);
    EXPECT_EQ(embedded.model()->getGridModel()->getData(embeddedRow, amount), c.amount);
  }
}

TEST_F(TodayTrader, PartFilledPendingAndFinalOrdersInOneBatch) {
  startTrader();
  useExtraOrders(orvex::testing::kTodayDigestCount);
  const QString custid = creditLogin();
  ASSERT_FALSE(custid.isEmpty());
  CEntrustTodayView page(trader(), params(custid), false, true, nullptr, false);
  // 部成, 已成 and 已报.
  const QString partFilled = creditTodayExtraOrder(book, 1).value("ordersno").toString();
  const QString final = creditTodayExtraOrder(book, 2).value("ordersno").toString();
  const QString pending = creditTodayExtraOrder(book, 0).value("ordersno").toString();
  // Called on the model with a list of its own, so that a filled order gets into the batch, which
  // the page's group cancels would leave out.
  page.model()->cancelByList({partFilled, final, pending});
  CTradeMessageBox* box = page.model()->resultBox();
  ASSERT_TRUE(waitUntil([&] { return box->currentCount() == 3; }, kWaitMs));
  const QString text = todaytest::boxText(box);
  // One refusal in the middle must not stop the batch: the orders before and after it are both
  // accepted.
  EXPECT_EQ(text.count("撤单请求已受理"), 2) << qPrintable(text);
  EXPECT_EQ(text.count("委托已成交或已撤销，不能撤单"), 1) << qPrintable(text);
  EXPECT_FALSE(text.contains("[")) << "the gateway's code prefixes are cleaned";

  // Reads the gateway's present book. An unknown number gives an empty object, whose texts are
  // empty, so the comparisons below fail instead of passing by chance.
  auto bookOrder = [&](const QString& sno) {
    for (const QJsonValue& v : gateway->account().data().credit.todayOrders)
      if (v.toObject().value("ordersno").toString() == sno) return v.toObject();
    return QJsonObject();
  };
  const QJsonObject was = creditTodayExtraOrder(book, 1);
  EXPECT_EQ(bookOrder(partFilled).value("orderstatus").toString(), "5");
  // Only the unfilled rest is cancelled: the ordered quantity less the matched one.
  EXPECT_EQ(bookOrder(partFilled).value("cancelqty").toString(),
            QString::number(was.value("orderqty").toString().toInt() - was.value("matchqty").toString().toInt()));
  // The filled order keeps its status in spite of the cancel request.
  EXPECT_EQ(bookOrder(final).value("orderstatus").toString(), "8");
  EXPECT_EQ(bookOrder(pending).value("orderstatus").toString(), "6");

  // Closing the box reloads the cancelable orders: none of the three.
  box->OnclickedCloseBtn();
  ASSERT_TRUE(waitUntil([&] { return loaded(page); }, kWaitMs));
  for (const QString& sno : {partFilled, final, pending}) EXPECT_EQ(rowOf(page.model(), sno), -1) << qPrintable(sno);
  // The cancel page no longer lists the three, so their final texts are read from a page without
  // the filter.
  CEntrustTodayView today(trader(), params(custid), false, false, nullptr, false);
  today.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return loaded(today); }, kWaitMs));
  const ComDataModel* grid = today.model()->getGridModel();
  EXPECT_EQ(grid->getData(rowOf(today.model(), partFilled), 5), "部撤");
  EXPECT_EQ(grid->getData(rowOf(today.model(), final), 5), "已成");
  EXPECT_EQ(grid->getData(rowOf(today.model(), pending), 5), "已撤");
}

// The module's answer cache installed before the trader starts and removed
// only after the fixture has stopped it (bases go in reverse order).
struct CacheInstalled {
  // The cache is set for the whole process, so the destructor puts back null and later tests ask
  // the gateway again.
  CacheInstalled() { zocomm::setTraderCache(CMemCache::GetInstance()); }
  ~CacheInstalled() { zocomm::setTraderCache(nullptr); }
};

// CacheInstalled has to stay the first base: it is then constructed before the fixture and
// destroyed after it. Swapped, the cache would go while the fixture still exists.
class TodayTraderCached : public CacheInstalled, public TodayTrader {};

TEST_F(TodayTraderCached, ARepeatWithinTwoSecondsIsAnsweredDuringTheHandOver) {
  startTrader();
  ASSERT_FALSE(creditLogin().isEmpty());
  CEntrustTodayModel first(trader(), session, false, false, nullptr);
  first.refreshEntrustData();
  ASSERT_TRUE(waitUntil([&] { return first.getQueryStatus() == 2; }, kWaitMs));
  // One request at the gateway is the baseline for the check that the repeat adds none.
  ASSERT_EQ(received("420510"), 1);

  // Same session and flags as the first model, so its first request is the same and the cache can
  // answer it.
  CEntrustTodayModel again(trader(), session, false, false, nullptr);
  // Created after the first model's query, so that model's log line is not captured and cannot be
  // taken for the repeat's.
  orvex::testing::LogCapture log;
  QList<QPair<int, int>> updates;  // count, log lines so far
  // Each signal notes how many log lines exist at that moment, which later puts signals and log
  // lines in one order.
  QObject::connect(&again, &CommonTradeModel::dataUpdated,
                   [&](int count, const QString&) { updates.append({count, log.lines().size()}); });
  again.refreshEntrustData();
  // Staged before refreshEntrustData returned.
  EXPECT_EQ(again.getGridModel()->m_rowCount, book.todayOrders.size());
  EXPECT_EQ(again.getQueryStatus(), 2) << "the handler's status survives the hand-over";
  ASSERT_EQ(updates.size(), 2);
  EXPECT_EQ(updates[0].first, -2);
  EXPECT_EQ(updates[1].first, book.todayOrders.size());
  int line = -1;
  const auto lines = log.lines();
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].text.contains("sendQueryStockReq:420510")) line = i;
  ASSERT_GE(line, 0);
  // If five lines existed at the second signal, they have indexes 0 to 4, so an index of 5 or more
  // was written after it.
  EXPECT_GE(line, updates[1].second) << "the log line follows the staging";
  // Leaves time for a stray request to arrive before the gateway's count is read.
  orvex::testing::settle(100);
  EXPECT_EQ(received("420510"), 1) << "the gateway was not asked again";

  // The next page's request differs in "poststr": it goes to the gateway.
  again.sendQueryEntrustTodayReq();
  // Status 1 shows that this answer did not come during the call, unlike the one from the cache.
  EXPECT_EQ(again.getQueryStatus(), 1);
  ASSERT_TRUE(waitUntil([&] { return received("420510") == 2; }, kWaitMs));
}

}  // namespace
