// The history orders, trades, statement and extension-result models.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/history_query_models.h"
#include "trade/credit/queries/tests/reserve_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// Rows differ in the paging key poststr and, when given, the time. The number is padded to five
// digits, so order(199) carries P00199, and a test can tell from a sent key which row the model
// paged on. The default time has seven digits, with no leading zero for the hour.
QJsonObject order(int i, const QString& time = "9301500") {
  return QJsonObject{{"orderdate", "20240105"}, {"opertime", time},       {"bsflag2", "0B"},
                     {"stkcode", "600000"},     {"stkname", "浦发银行"},   {"orderprice", "9.80"},
                     {"orderqty", "100"},       {"orderfrzamt", "980.00"}, {"matchqty", "100"},
                     {"matchamt", "980.00"},    {"cancelqty", "0"},       {"orderstatus", "8"},
                     {"poststr", QString("P%1").arg(i, 5, 10, QChar('0'))}};
}

using History = credittest::ReserveFixture;

// Two models share one scripted server here, and its answers and sent requests count on across
// both: the orders query takes the first two, the trades query the third.
TEST_F(History, OrdersAndTradesSendTheirFieldsAndPageOnTheFirstKey) {
  CHistoryEntrustModel orders(&trade, session, nullptr);
  orvex::testing::LogCapture log;
  // A page of 200 rows makes the model ask again, so a second, empty page is queued to end the
  // walk. The shorter pages used further down end it by themselves.
  trade.answer("411511", ScriptedTrade::generated(200, [](int i) { return order(i); }));
  trade.answer("411511", ScriptedTrade::rows({}));
  orders.setQueryDate("20240101", "20240331");
  orders.checkAndRequest("600000");
  orders.checkAndRequest("600036");  // a second press while the first runs
  ASSERT_TRUE(trade.waitForAnswers(2));
  // Two requests are the two pages of the first press. A third would mean that the second press
  // had started a query of its own.
  ASSERT_EQ(trade.sentCount("411511"), 2);
  const auto first = trade.sent().at(0);
  EXPECT_EQ(first.kind, 2);
  // The lists are compared element by element, so the order in which the fields are sent counts as
  // well as their names.
  EXPECT_EQ(first.names(), (QStringList{"custid", "fundid", "qryflag", "count", "poststr", "market", "secuid",
                                        "stkcode", "ordersno", "bankcode", "strdate", "enddate"}));
  // The two account numbers differ in the last digit alone, so a swap of customer and fund account
  // shows up here.
  EXPECT_EQ(first.param("custid"), "120000888");
  EXPECT_EQ(first.param("fundid"), "120000889");
  EXPECT_EQ(first.param("strdate"), "20240101") << "one series over the whole range";
  EXPECT_EQ(first.param("enddate"), "20240331");
  const auto second = trade.sent().at(1);
  // The next page is asked for with the key of the last row received: rows 0 to 199 arrived, and
  // order(199) has P00199.
  EXPECT_EQ(second.param("poststr"), "P00199");
  EXPECT_EQ(second.param("stkcode"), "600000") << "the key the query started with";
  EXPECT_EQ(orders.getQueryStatus(), 0);
  EXPECT_EQ(orders.getGridModel()->rowCount(), 200);
  EXPECT_EQ(orders.getGridModel()->columnCount(), 12);
  // The seven digits 9301500 are read from the right: 00 hundredths, 15 seconds, 30 minutes, and
  // the remaining 9 is padded to 09.
  EXPECT_EQ(orders.getGridModel()->getData(0, 1), "09:30:15.00");
  // Status and side are compared with the shared parsers instead of fixed words, so a new wording
  // there needs no change here.
  EXPECT_EQ(orders.getGridModel()->getData(0, 11), CommonTradeModel::parseOrderStatus("8"));
  EXPECT_EQ(orders.getGridModel()->getData(0, 2), CommonTradeModel::parseBSFlag("0B"));
  EXPECT_EQ(log.count("sendQueryFundReq:411511"), 2);

  CHistoryTradeModel trades(&trade, session, nullptr);
  QSignalSpy updates(&trades, &CommonTradeModel::dataUpdated);
  trade.answer("411513", ScriptedTrade::rows({}));
  trades.setQueryDate("20240101", "20240331");
  trades.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(3));
  // The list is that of the orders without ordersno.
  EXPECT_EQ(trade.sent().at(2).names(), (QStringList{"custid", "fundid", "qryflag", "count", "poststr", "market",
                                                     "secuid", "stkcode", "bankcode", "strdate", "enddate"}));
  EXPECT_TRUE(log.contains("sendQQueryReq:411513"));
  // The first argument of dataUpdated is the row count when a query succeeds and a negative code
  // otherwise, so an empty result must arrive as 0.
  EXPECT_EQ(updates.last().at(0).toInt(), 0) << "no rows: the count 0";
  EXPECT_EQ(trades.getGridModel()->columnCount(), 10);
}

// A failed page: the walk ends and no row of its earlier pages stands
// under the error as if the list were whole.
TEST_F(History, AnErrorLeavesNoRowsOfEarlierPages) {
  CHistoryTradeModel trades(&trade, session, nullptr);
  QSignalSpy updates(&trades, &CommonTradeModel::dataUpdated);
  // The full first page gets the model to ask for a second, which then fails. Its 200 rows were
  // already received when the error comes.
  trade.answer("411513", ScriptedTrade::generated(200, [](int i) { return order(i); }));
  trade.answer("411513", ScriptedTrade::error(-1, "超时重试"));
  trades.setQueryDate("20240101", "20240331");
  trades.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(trades.getGridModel()->rowCount(), 0);
  // The server's own -1 is not passed on: the signal carries the model's code -3, with the
  // server's text as second argument.
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "超时重试");
  // The status returns to 0 after a failure just as after a complete list.
  EXPECT_EQ(trades.getQueryStatus(), 0);
}

// The range is cut at calendar months, the first piece starting on the given start date and the
// last ending on the given end date. Each piece is paged until a page of fewer than 200 rows
// comes, and then the next month starts.
TEST_F(History, TheStatementWalksMonthsWithoutCustomerAndPagesWithin) {
  CQueryAccountStatmentModel model(&trade, session, nullptr);
  orvex::testing::LogCapture log;
  // The key is the date followed by 1000 + i, so the last of 200 rows of 20230120 has the key
  // 202301201199.
  auto rows = [](const QString& date, int n) {
    return ScriptedTrade::generated(n, [date](int i) {
      return QJsonObject{{"bizdate", date}, {"moneytype", "x"}, {"ordertime", "14570012"},
                         {"digestname", "融资买入"}, {"poststr", date + QString::number(1000 + i)}};
    });
  };
  // January needs two requests because its first page is full. The empty February must not stop
  // the walk, or the two March rows would be lost. The total is 200 + 1 + 0 + 2 = 203.
  trade.answer("411521", rows("20230120", 200));
  trade.answer("411521", rows("20230131", 1));
  trade.answer("411521", rows("20230210", 0));
  trade.answer("411521", rows("20230305", 2));
  model.setQueryDate("20230115", "20230310");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(4));
  QStringList sent;
  // Each request is written as start..end@key. Nothing follows the @ in the first request of each
  // month, which shows that the paging key is reset when the month changes.
  for (const auto& s : trade.sent()) sent << s.param("strdate") + ".." + s.param("enddate") + "@" + s.param("poststr");
  EXPECT_EQ(sent, (QStringList{"20230115..20230131@", "20230115..20230131@202301201199", "20230201..20230228@",
                               "20230301..20230310@"}));
  EXPECT_EQ(trade.sent().first().names(), (QStringList{"strdate", "enddate", "fundid", "qryflag", "count", "poststr",
                                                       "printflag", "bizdate", "sno", "digestid", "stkcode"}));
  // Orders and trades log each request, the statement none, so the absence is checked on the
  // function id itself.
  EXPECT_FALSE(log.contains("411521")) << "no log line";
  EXPECT_EQ(model.getGridModel()->rowCount(), 203);
  EXPECT_EQ(model.getGridModel()->columnCount(), 17);
  EXPECT_EQ(model.getGridModel()->getData(0, 5), "人民币") << "no number reads as 0";
  // The eight digits 14570012 end in the hundredths: 14:57:00 and 12.
  EXPECT_EQ(model.getGridModel()->getData(0, 3), "14:57:00.12");
  EXPECT_EQ(model.getGridModel()->getData(0, 4), model.getGridModel()->getData(0, 13));
  EXPECT_EQ(model.getQueryStatus(), 0);

  // A one-day range, and an error that ends the walk.
  trade.answer("411521", ScriptedTrade::error(-9, "无此账户"));
  // Equal start and end dates are a valid range and make a single request. The same model is used
  // again, so the error also has to clear the 203 rows of the run before.
  model.setQueryDate("20230301", "20230301");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(5));
  EXPECT_EQ(trade.sent().at(4).param("strdate"), "20230301");
  EXPECT_EQ(trade.sent().at(4).param("enddate"), "20230301");
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
}

// The caption's states a model reports.
using States = QList<QPair<int, QString>>;

// The same -3 that a failed answer gives, so the text tells the two apart. It is compared with
// both the signal and the dialog.
const QPair<int, QString> kReversed{-3, QStringLiteral("开始日期不能大于结束日期！")};

// A reversed range on orders, trades and the statement: told once by the
// dialog; each query with it asks for nothing and ends on the warning in
// the caption over the emptied list, never on "querying" or the earlier
// count; a good range afterwards is asked for and listed.
TEST_F(History, AReversedRangeAsksNothingAndEndsOnItsWarning) {
  struct Case {
    const char* funcid;
    // Makes a new model for each round; the caller takes ownership of the returned pointer.
    std::function<CommonDateQueryModel*(ScriptedTrade&, QelmTrade::ILoginSession*)> make;
  };
  const Case cases[] = {
      {"411511", [](ScriptedTrade& t, QelmTrade::ILoginSession* s) { return new CHistoryEntrustModel(&t, s, nullptr); }},
      {"411513", [](ScriptedTrade& t, QelmTrade::ILoginSession* s) { return new CHistoryTradeModel(&t, s, nullptr); }},
      {"411521",
       [](ScriptedTrade& t, QelmTrade::ILoginSession* s) { return new CQueryAccountStatmentModel(&t, s, nullptr); }},
  };
  // Counts on through the three models, since they share one scripted server: two answers per
  // model, 1 and 2 for the first, 5 and 6 for the last.
  int answers = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funcid);
    std::unique_ptr<CommonDateQueryModel> model(c.make(trade, session));
    States states;
    // Records each state in order, so that the test can look at the last one and also rule out a
    // state that was shown only in between.
    QObject::connect(model.get(), &CommonTradeModel::dataUpdated,
                     [&](int count, const QString& text) { states.append({count, text}); });
    const auto rows = [](int n) { return ScriptedTrade::generated(n, [](int i) { return order(i); }); };
    // Rows of an earlier query are on show.
    trade.answer(c.funcid, rows(3));
    model->setQueryDate("20240105", "20240120");
    model->checkAndRequest("");
    ASSERT_TRUE(trade.waitForAnswers(++answers));
    ASSERT_EQ(model->getGridModel()->rowCount(), 3);
    ASSERT_EQ(states.last().first, 3);
    // Taken after the good query, so any request caused by the reversed range would raise the
    // count above it.
    const int sent = trade.sentCount(c.funcid);

    // The record of dialogs would otherwise still hold the warning of the previous model, and the
    // count of one below would fail.
    shown.clear();
    DialogResponder responder;
    // One reply is prepared before the range is set and has to do for both queries, as the second
    // one brings no dialog.
    reply(responder);
    model->setQueryDate("20240120", "20240105");
    for (int query = 0; query < 2; ++query) {
      SCOPED_TRACE(query);
      states.clear();
      model->checkAndRequest("600000");
      // There is no wait between the query and these checks: the warning has to be reported before
      // checkAndRequest returns.
      ASSERT_FALSE(states.isEmpty());
      EXPECT_EQ(states.last(), kReversed);
      EXPECT_FALSE(states.contains(qMakePair(-2, QString()))) << "nothing is asked for";
      EXPECT_EQ(model->getGridModel()->rowCount(), 0) << "the earlier range's rows go";
      EXPECT_EQ(model->getQueryStatus(), 0);
    }
    ASSERT_EQ(shown.size(), 1) << "told once";
    EXPECT_EQ(shown.at(0).text, kReversed.second);
    EXPECT_EQ(trade.sentCount(c.funcid), sent);

    // A good range again: asked for with its own dates, and listed.
    trade.answer(c.funcid, rows(2));
    model->setQueryDate("20240102", "20240110");
    states.clear();
    model->checkAndRequest("");
    ASSERT_TRUE(trade.waitForAnswers(++answers));
    EXPECT_EQ(trade.sentCount(c.funcid), sent + 1);
    EXPECT_EQ(trade.sent().last().param("strdate"), "20240102");
    EXPECT_EQ(trade.sent().last().param("enddate"), "20240110");
    EXPECT_EQ(model->getGridModel()->rowCount(), 2);
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last().first, 2);
  }
}

// Dates that make no month (not dates at all) end the statement at once on
// an empty result, with nothing asked.
TEST_F(History, AStatementOfNoMonthEndsOnAnEmptyResult) {
  CQueryAccountStatmentModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  // As text the first value still sorts before the second, so the range is not reversed in that
  // sense, and no reply to a dialog is prepared.
  model.setQueryDate("2024xx05", "2024yy20");
  model.checkAndRequest("");
  ASSERT_FALSE(updates.isEmpty());
  // The result is a count of 0, unlike the -3 of a reversed range.
  EXPECT_EQ(updates.last().at(0).toInt(), 0);
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(model.getQueryStatus(), 0);
}

TEST_F(History, ExtensionResultsSendTheirEightFieldsAndFilterOnTheStatus) {
  CQueryExtendResultModel model(&trade, session, nullptr);
  orvex::testing::LogCapture log;
  QList<QJsonObject> rows;
  // One row per status, in the order of the expected texts further down. The 7 stands for a code
  // that has no text of its own.
  for (const char* status : {"0", "1", "2", "*", "7"})
    rows << QJsonObject{{"applydate", "20240105"}, {"applysno", "A"},     {"sno", "R1"},
                        {"creditdirect", "1"},     {"stkcode", "600036"}, {"stkname", "招商银行"},
                        {"orderdate", "20231201"}, {"lifestatus", "2"},   {"applystatus", status}};
  trade.answer("420435", ScriptedTrade::rows(rows));
  DialogResponder responder;
  reply(responder);
  // Reversed on purpose: this model warns as well, but then sends the request with both dates
  // unchanged, where the three models above ask nothing.
  model.setQueryDate("20240110", "20240101");
  model.checkAndRequest("600036");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).text, "开始日期不能大于结束日期！");
  ASSERT_TRUE(trade.waitForAnswers(1));
  const auto sent = trade.sent().first();
  EXPECT_EQ(sent.names(), (QStringList{"custid", "fundid", "market", "stkcode", "applystatus", "creditdirect",
                                       "begindate", "enddate"}));
  EXPECT_EQ(sent.param("begindate"), "20240110") << "the dates as they are";
  EXPECT_EQ(sent.param("enddate"), "20240101");
  EXPECT_EQ(sent.param("stkcode"), "600036");
  EXPECT_TRUE(log.contains("sendQueryFundReq:420435"));
  EXPECT_EQ(model.getQueryStatus(), 0);
  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->rowCount(), 5);
  // Four codes are translated; the 7 comes through as it was received.
  const QStringList statuses{"未审批", "通过", "拒绝", "未申请", "7"};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(grid->getData(r, 8), statuses.at(r));
  EXPECT_EQ(grid->getData(0, 3), "融券合约");
  EXPECT_EQ(grid->getData(0, 7), "到期未平仓");
  QStringList row;
  // Row 1 has the status code 1, shown as 通过 in column 8, and that is the column the filter looks
  // at. Changing this one cell is enough to turn the match into a mismatch.
  for (int c = 0; c < grid->columnCount(); ++c) row << grid->getData(1, c);
  EXPECT_TRUE(model.isMatchType(row)) << "no filter matches all";
  model.setFilterType("通过");
  EXPECT_TRUE(model.isMatchType(row));
  row[8] = "拒绝";
  EXPECT_FALSE(model.isMatchType(row));
  // The next query goes at once after the answer.
  model.checkAndRequest("");
  EXPECT_EQ(trade.sentCount("420435"), 2);
}

// Pages arrive through the event loop: a zero-interval timer started with
// a 10,000-row query fires before its last page is published.
TEST_F(History, ALongQueryLeavesTheEventLoopRunning) {
  CHistoryTradeModel trades(&trade, session, nullptr);
  // The keys run on from page to page, p * 200 + i giving 0 to 9999, so no two rows share one.
  for (int p = 0; p < 50; ++p)
    trade.answer("411513", ScriptedTrade::generated(200, [p](int i) { return order(p * 200 + i); }));
  trade.answer("411513", ScriptedTrade::rows({}));
  // The -1 stands for a timer that has not fired. The row count cannot be negative, so the later
  // check for 0 or more proves that it did.
  int rowsWhenFired = -1;
  trades.setQueryDate("20240101", "20240331");
  trades.checkAndRequest("");
  QTimer::singleShot(0, &trades, [&] { rowsWhenFired = trades.getGridModel()->rowCount(); });
  // Fifty full pages and the empty one that ends the walk.
  ASSERT_TRUE(trade.waitForAnswers(51));
  EXPECT_EQ(trades.getGridModel()->rowCount(), 10000);
  ASSERT_GE(rowsWhenFired, 0);
  // Had all pages been handled in one go, the timer would have waited for the end and read 10000.
  EXPECT_LT(rowsWhenFired, 10000);
  EXPECT_EQ(trade.sentCount("411513"), 51);
  EXPECT_EQ(trades.getQueryStatus(), 0);
}

}  // namespace
