// Today's trades through the real trader and the loopback gateway's credit
// book: the fills and their texts, paging past the last page, the
// embedded request, a silent gateway, and a shut-down with a query out.
#include <QScrollBar>
#include <QSignalSpy>

#include "testing/credit_book.h"
#include "testing/credit_files.h"
#include "testing/credit_trades_answers.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/orders/query_trade_info_view.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/orders/trade_today_view.h"
#include "trade/module/trade_settings.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::settle;
using orvex::testing::waitUntil;

// Runs the pages against the real trader and a gateway serving the standard credit book, so
// requests and answers cross threads and have to be waited for.
class TradesTrader : public credittest::CreditTraderFixture {
 protected:
  void SetUp() override {
    // The business-flag texts are cleared before each test and again after it, so that flags read
    // from one test's folder do not show up in the next.
    CreditFunc::resetForTests();
    // The book's fills use the flags 0B and 0S, so the file has to name these; the scripted tests
    // write 01 and 02 instead.
    ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"0B 买入", "0S 卖出"}));
  }
  void TearDown() override { CreditFunc::resetForTests(); }
  // Logs in and gives the page text of the credit customer; "" when refused.
  QString logIn() {
    // A refused login leaves the session null and the text empty, which is why each test asserts
    // that the parameters are not empty before it builds a page.
    session = logInAs(book);
    return session ? QStringLiteral(R"({"custid":"%1"})").arg(QString::fromStdString(session->GetUserInfo()->custid))
                   : QString();
  }
  // Takes the newest request whatever its function number, and needs at least one; call it only
  // after a wait has shown that the wanted request arrived.
  QJsonObject lastRequest() const { return gateway->requests().back().json; }

  const CreditBook book = CreditBook::standard();
  QelmTrade::ILoginSession* session = nullptr;
};

TEST_F(TradesTrader, TheBooksFillsWithTheirTextsAndPagingPastTheEnd) {
  startTrader();
  const QString params = logIn();
  ASSERT_FALSE(params.isEmpty());
  const QJsonArray fills = orvex::testing::creditTradeRows(book, book.fundid);
  // The literal count 8, the position string "8" and the row numbers below all rest on this size,
  // so a changed book stops the test here.
  ASSERT_EQ(fills.size(), 8);
  CTradeTodayView page(trader(), params);
  page.RefreshFormInfo();
  // The handler sets status 2 before it adds the rows, but both happen in one call on the GUI
  // thread, so a poll from this thread sees them together.
  ASSERT_TRUE(waitUntil([&] { return page.model()->getQueryStatus() == 2; }));
  ASSERT_EQ(received("420512"), 1);
  const QJsonObject sent = lastRequest();
  // An empty position string asks for the first page, and the bank code is empty because a page
  // standing alone is not embedded.
  const struct {
    const char* name;
    QString value;
  } fields[] = {{"custid", book.custid}, {"fundid", book.fundid}, {"qryflag", "1"}, {"count", "200"},
                {"poststr", ""},         {"market", ""},          {"secuid", ""},   {"stkcode", ""},
                {"ordersno", ""},        {"bankcode", ""}};
  for (const auto& f : fields) EXPECT_EQ(sent.value(f.name).toString(), f.value) << f.name;
  ASSERT_EQ(page.getTableCount(), fills.size());
  EXPECT_EQ(page.caption()->form().queryResult->text(), "查询结果：共「8」条记录");

  ComDataModel* grid = page.model()->getGridModel();
  const QJsonObject first = fills.at(0).toObject();
  EXPECT_EQ(grid->getData(0, 0), first.value("ordersno").toString());
  EXPECT_EQ(grid->getData(0, 3), first.value("stkname").toString()) << "UTF-8 from the gateway's GBK";
  // Columns 4 and 5 come from the same "matchtype" value, read once as type and once as status:
  // row 4 gives 撤单 and 成交, row 5 an empty type and 废单.
  const struct {
    int row, column;
    const char* text;
  } cells[] = {{0, 1, "融资买入"}, {3, 1, "卖券还款"},    {4, 1, "买入"},        {5, 1, "卖出"},
               {6, 1, "买入"},     {0, 4, "成交"},        {4, 4, "撤单"},        {4, 5, "成交"},
               {5, 4, ""},         {5, 5, "废单"},        {0, 9, "09:30:15.12"}, {2, 9, "10:05:12.07"},
               {1, 9, "09:45:00.03"}};
  for (const auto& c : cells) EXPECT_EQ(grid->getData(c.row, c.column), c.text) << c.row << "," << c.column;

  // The scroll after the last page asks from the last position again and
  // an empty answer keeps the rows.
  page.scrollBarChanged(page.form().tradeTable->verticalScrollBar()->maximum());
  // Both halves are needed: the count shows that the second request reached the gateway, the
  // status that its answer has been handled.
  ASSERT_TRUE(waitUntil([&] { return received("420512") == 2 && page.model()->getQueryStatus() == 2; }));
  // Each row handled overwrites the stored position, so after eight rows that of the last one is
  // sent.
  EXPECT_EQ(lastRequest().value("poststr").toString(), "8");
  // With a position string stored the request is no first page, so the handler does not rewind the
  // row count, and an answer of no rows leaves 8.
  EXPECT_EQ(page.getTableCount(), 8);
  EXPECT_EQ(page.caption()->form().queryResult->text(), "查询结果：共「8」条记录");
}

TEST_F(TradesTrader, EachTabsFirstSwitchAsksTheGateway) {
  startTrader();
  const QString params = logIn();
  ASSERT_FALSE(params.isEmpty());
  CQueryTradeInfoView container(trader(), params, true, nullptr);
  // Gives a request sent by mistake during construction time to arrive before the zero is checked.
  settle(100);
  EXPECT_EQ(received("420503") + received("420510") + received("420512"), 0) << "construction asks nothing";
  // Pairs each tab index with the query behind it: 0 positions, 1 orders, 2 trades.
  const struct {
    int tab;
    const char* funcid;
  } tabs[] = {{2, "420512"}, {1, "420510"}, {0, "420503"}};
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.funcid);
    container.switchClicked(t.tab);
    ASSERT_TRUE(gateway->waitFor([&] { return received(t.funcid) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return container.form().queryResultLbl->text().startsWith("查询结果 共"); }));
  }
  const QJsonArray fills = orvex::testing::creditTradeRows(book, book.fundid);
  EXPECT_EQ(container.tradeView()->getTableCount(), fills.size());
  // The same fill reads 融资买入 on the page standing alone, which prefers the credit digest; the
  // embedded tab shows the flag of "bsflag2".
  EXPECT_EQ(container.tradeView()->model()->getGridModel()->getData(0, 1), "买入") << "the business flag";
  // The tab's request carries the credit bank code of the login.
  int trades = 0;
  for (const auto& request : gateway->requests()) {
    if (request.json.value("funcid").toString() != "420512") continue;
    ++trades;
    EXPECT_EQ(request.json.value("bankcode").toString(), book.bankcode);
  }
  // Proves that the loop compared a bank code at all, and that the one switch sent one query.
  EXPECT_EQ(trades, 1);
}

TEST_F(TradesTrader, ASilentGatewayEndsInTheTimeOutTexts) {
  startTrader();
  const QString params = logIn();
  ASSERT_FALSE(params.isEmpty());
  // Shortened only after the login, so that just the queries below run under the 300 ms limit.
  zocomm::tradeSettings().requestTimeoutMs = 300;
  orvex::testing::GatewayServer::Knobs silent;
  silent.drop = true;
  gateway->setKnobs(silent);
  CTradeTodayView page(trader(), params);
  CQueryTradeInfoView container(trader(), params, true, nullptr);
  page.RefreshFormInfo();
  // Checked without a wait, so the text has to be set within the refresh call itself.
  EXPECT_EQ(page.caption()->form().queryResult->text(), "正在查询...");
  container.switchClicked(2);
  EXPECT_EQ(container.form().queryResultLbl->text(), "正在查询...");
  // A failed answer ends in status 0, not 2, which tells it from an answer with rows; page and
  // container then word the time-out differently.
  ASSERT_TRUE(waitUntil([&] { return page.model()->getQueryStatus() == 0; }));
  ASSERT_TRUE(waitUntil([&] { return container.tradeView()->model()->getQueryStatus() == 0; }));
  EXPECT_EQ(page.caption()->form().queryResult->text(), "请求超时...");
  EXPECT_EQ(container.form().queryResultLbl->text(), "请求超时，请重试...");
  EXPECT_EQ(page.getTableCount(), 0);
}

// The trader's shut-down answers what is out from its own threads and
// joins them: with a 420512 out it returns, and the page then shows the
// trader's time-out.
TEST_F(TradesTrader, ShuttingDownWithAQueryOutReturns) {
  startTrader();
  const QString params = logIn();
  ASSERT_FALSE(params.isEmpty());
  orvex::testing::GatewayServer::Knobs silent;
  silent.drop = true;
  gateway->setKnobs(silent);
  CTradeTodayView page(trader(), params);
  page.RefreshFormInfo();
  // The query has to be at the gateway before the shut-down starts, else nothing would be out and
  // the case would not be tested.
  ASSERT_TRUE(gateway->waitFor([&] { return received("420512") == 1; }));
  ASSERT_EQ(page.model()->getQueryStatus(), 1);
  // The GUI thread sits in this call while the trader's threads are joined; an answer that blocked
  // on the GUI thread would hang here, so answers are queued.
  ASSERT_TRUE(trader()->Uninit());
  // The queued time-out is handled only once the event loop runs again, hence the wait after the
  // trader is already down.
  ASSERT_TRUE(waitUntil([&] { return page.model()->getQueryStatus() == 0; }));
  EXPECT_EQ(page.caption()->form().queryResult->text(), "请求超时...");
}

}  // namespace
