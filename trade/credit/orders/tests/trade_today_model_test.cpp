// Today's trades model through the scripted trader: columns of both
// variants, the query's fields, the row texts and colours, paging on the
// position string, failures, and answers from the trader's own thread.
#include <QColor>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>

#include <chrono>
#include <thread>

#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/credit/orders/tests/trades_fixture.h"
#include "trade/credit/orders/trade_today_model.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using tradestest::fillRow;
using tradestest::fills;
using tradestest::TradesTest;

using Pairs = QList<QPair<QString, QString>>;

// Reads the headers by the grid's own column count, so a missing or extra column changes the list
// as well as a wrong title.
QStringList titles(const CTradeTodayModel& model) {
  QStringList out;
  for (int c = 0; c < model.getGridModel()->columnCount(); ++c) out << model.getColumnNameByIndex(c);
  return out;
}

// Sends one query and waits for its answer.
void queryOnce(ScriptedTrade& trade, CTradeTodayModel& model) {
  // Waits for one answer more than before. It needs a model with no query out, which would drop
  // the send, and a trader that is not holding answers, since nothing here releases them.
  const int before = trade.answered();
  model.sendQueryTradeReq();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
}

// The variants share titles but not fields: column 1 reads creditdigestid in the standard one and
// bsflag2 when embedded. Columns 4 and 5 both read matchtype and differ only in how they word it.
TEST_F(TradesTest, BothVariantsHaveThirteenColumnsAndSendNothingYet) {
  const QStringList expected{"流水号",   "方向",     "证券代码", "证券名称", "成交类型", "成交状态", "成交数量",
                             "成交价格", "成交金额", "成交时间", "股东代码", "委托数量", "委托价格"};
  CTradeTodayModel standard(&trade, session, nullptr, false);
  CTradeTodayModel embedded(&trade, session, nullptr, true);
  EXPECT_EQ(titles(standard), expected);
  EXPECT_EQ(titles(embedded), expected);
  EXPECT_EQ(standard.getAllServerColumns().mid(0, 6),
            QStringList({"ordersno", "creditdigestid", "stkcode", "stkname", "matchtype", "matchtype"}));
  EXPECT_EQ(embedded.getAllServerColumns().value(1), "bsflag2");
  EXPECT_EQ(standard.getAllServerColumns().mid(6),
            QStringList({"matchqty", "matchprice", "matchamt", "matchtime", "secuid", "orderqty", "orderprice"}));
  EXPECT_EQ(trade.sentCount(), 0);
  // Query status as these tests see it: 0 before any query and after a failure, 1 while an answer
  // is out, 2 after a good answer.
  EXPECT_EQ(standard.getQueryStatus(), 0);
}

// The list of pairs is compared as a whole, so order counts as well as values. The standard
// variant still sends the bankcode field, only empty, and the empty filters are sent too.
TEST_F(TradesTest, TheQueryCarriesItsFieldsInOrderAndTheBankCodeOnlyEmbedded) {
  for (bool embedded : {false, true}) {
    SCOPED_TRACE(embedded);
    CTradeTodayModel model(&trade, session, nullptr, embedded);
    orvex::testing::LogCapture log;
    trade.answer("420512", ScriptedTrade::rows({}));
    queryOnce(trade, model);
    const ScriptedTrade::Sent sent = trade.sent().last();
    EXPECT_EQ(sent.funcid, "420512");
    EXPECT_EQ(sent.kind, 2);
    EXPECT_EQ(sent.params, (Pairs{{"custid", "120000888"},
                                  {"fundid", "120000889"},
                                  {"qryflag", "1"},
                                  {"count", "200"},
                                  {"poststr", ""},
                                  {"market", ""},
                                  {"secuid", ""},
                                  {"stkcode", ""},
                                  {"ordersno", ""},
                                  {"bankcode", embedded ? "B01" : ""}}));
    EXPECT_TRUE(log.contains(QtInfoMsg, "sendQueryFundReq:420512"));
  }
}

TEST_F(TradesTest, RowTextsFollowTheCodes) {
  // One field change against a plain fill, and the text expected in one column of the chosen
  // variant.
  struct Case {
    QJsonObject with;
    bool embedded;
    int column;
    QString text;
  };
  // Times are read from the right: "9301512" lacks the leading zero of the hour and becomes
  // 09:30:15.12, while a value as short as "123" gives zeros and not 1.23 seconds. An unknown
  // digest letter such as "v" falls back to bsflag2, where "2" reads like "02"; an unknown flag is
  // shown with its code. An unknown matchtype goes through unchanged in column 5.
  const Case cases[] = {
      // The two readings of one "matchtype".
      {{{"matchtype", "0"}}, false, 4, "成交"},
      {{{"matchtype", "0"}}, false, 5, "成交"},
      {{{"matchtype", "1"}}, false, 4, "撤单"},
      {{{"matchtype", "1"}}, false, 5, "成交"},
      {{{"matchtype", "2"}}, false, 4, ""},
      {{{"matchtype", "2"}}, false, 5, "废单"},
      {{{"matchtype", "3"}}, false, 5, "成交"},
      {{{"matchtype", "4"}}, false, 5, "废单"},
      {{{"matchtype", "X"}}, false, 5, "X"},
      // Standard direction: the digest letter (either case), else bsflag2.
      {{{"creditdigestid", "b"}}, false, 1, "融资买入"},
      {{{"creditdigestid", "B"}}, false, 1, "融资买入"},
      {{{"creditdigestid", "u"}, {"bsflag2", "02"}}, false, 1, "卖券还款"},
      {{{"creditdigestid", "9"}, {"bsflag2", "02"}}, false, 1, "卖出"},
      {{{"creditdigestid", "v"}, {"bsflag2", "01"}}, false, 1, "买入"},
      {{{"creditdigestid", ""}, {"bsflag2", "2"}}, false, 1, "卖出"},
      {{{"creditdigestid", "z"}, {"bsflag2", "77"}}, false, 1, "未知类型：77"},
      // Embedded: the business flag whatever the digest.
      {{{"creditdigestid", "b"}, {"bsflag2", "02"}}, true, 1, "卖出"},
      // Times.
      {{{"matchtime", "9301512"}}, false, 9, "09:30:15.12"},
      {{{"matchtime", "14250099"}}, false, 9, "14:25:00.99"},
      {{{"matchtime", "123"}}, false, 9, "00:00:00.00"},
      // Plain fields.
      {{}, false, 0, "6000"},
      {{}, false, 3, "浦发银行"},
      {{{"matchqty", "300"}}, true, 6, "300"},
      {{{"orderprice", "10.01"}}, true, 12, "10.01"},
      {{{"secuid", "0123456789"}}, false, 10, "0123456789"},
  };
  CTradeTodayModel standard(&trade, session, nullptr, false);
  CTradeTodayModel embedded(&trade, session, nullptr, true);
  for (const Case& c : cases) {
    CTradeTodayModel& model = c.embedded ? embedded : standard;
    // Makes the next query a first page. Without it the new row would be appended and row 0 would
    // still show an earlier case.
    model.resetQuery();
    trade.answer("420512", ScriptedTrade::rows({fillRow(0, c.with)}));
    queryOnce(trade, model);
    EXPECT_EQ(model.getGridModel()->getData(0, c.column), c.text)
        << c.column << " " << QJsonDocument(c.with).toJson(QJsonDocument::Compact).constData();
  }
}

TEST_F(TradesTest, TheDirectionColoursTheWholeRow) {
  CTradeTodayModel model(&trade, session, nullptr, false);
  // One buying, one selling and one neutral direction, so both colours and the lack of one are
  // seen in a single answer.
  trade.answer("420512", ScriptedTrade::rows({fillRow(0, {{"creditdigestid", "b"}}),
                                              fillRow(1, {{"creditdigestid", "c"}}),
                                              fillRow(2, {{"creditdigestid", "g"}})}));
  queryOnce(trade, model);
  ComDataModel* grid = model.getGridModel();
  // Makes sure the third direction is a known one, so its missing colour is not just the result of
  // an unreadable code.
  ASSERT_EQ(grid->getData(2, 1), "余券划转");
  auto colour = [grid](int row, int column) { return grid->data(grid->index(row, column), Qt::ForegroundRole); };
  // Samples the row at its start, the direction itself, the middle and the last column.
  for (int column : {0, 1, 7, 12}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(colour(0, column).value<QColor>(), QColor("#FF2A48")) << "融资买入";
    EXPECT_EQ(colour(1, column).value<QColor>(), QColor("#4A90E2")) << "普通卖出";
    // An invalid QVariant for the foreground leaves the view to its default text colour.
    EXPECT_FALSE(colour(2, column).isValid()) << "neither";
  }
}

// Follows one model through a full page, a short page, an empty page and a fresh start. Rows are
// numbered so that fill n has order number 6000 + n and position string "T" with n in four digits.
TEST_F(TradesTest, PagesFollowThePositionStringAndOneQueryAtATime) {
  // Held answers stay with the trader until releaseHeld(), which lets the test look at the model
  // while a query is out.
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  CTradeTodayModel model(&trade, session, nullptr, false);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  // Two answers are lined up and used in order: a full page of 200, the count the query asks for,
  // then 50 more.
  trade.answer("420512", ScriptedTrade::generated(200, [](int i) { return fillRow(i); }));
  trade.answer("420512", ScriptedTrade::generated(50, [](int i) { return fillRow(200 + i); }));
  model.sendQueryTradeReq();
  EXPECT_EQ(model.getQueryStatus(), 1);
  EXPECT_EQ(updates.last()[0].toInt(), -2);
  model.sendQueryTradeReq();
  EXPECT_EQ(trade.sentCount("420512"), 1) << "nothing while an answer is out";
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.getQueryStatus(), 2);
  // Taken from the last row received: 200 rows numbered from 0 end at 199.
  EXPECT_EQ(model.postStr(), "T0199");
  model.sendQueryTradeReq();
  EXPECT_EQ(trade.sent().last().param("poststr"), "T0199");
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(model.getGridModel()->rowCount(), 250) << "a next page appends";
  // Row 249 is the last of the second page, fill 200 + 49, so its number is 6000 + 249. The rows
  // of the first page stay in front of it.
  EXPECT_EQ(model.getGridModel()->getData(249, 0), "6249");
  EXPECT_EQ(updates.last()[0].toInt(), 250);

  // After the last page the same position string goes again; an empty
  // answer keeps the rows and reports the same count.
  trade.answer("420512", ScriptedTrade::rows({}));
  model.sendQueryTradeReq();
  EXPECT_EQ(trade.sent().last().param("poststr"), "T0249");
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(3));
  // An empty answer has no last row to take a position from, so the old one must stay; clearing it
  // would make the next query load the first page again.
  EXPECT_EQ(model.postStr(), "T0249");
  EXPECT_EQ(model.getGridModel()->rowCount(), 250);
  EXPECT_EQ(updates.last()[0].toInt(), 250);
  model.sendQueryTradeReq();
  EXPECT_EQ(trade.sent().last().param("poststr"), "T0249") << "no end of the list";

  // A shorter first page removes the surplus rows.
  trade.releaseHeld();
  // The fourth query must be answered before the reset: while it is out, the model would drop the
  // next send.
  ASSERT_TRUE(trade.waitForAnswers(4));
  trade.answer("420512", ScriptedTrade::rows(fills(900, 3)));
  // Clears the position string, so the next answer replaces the rows from the top instead of being
  // appended: 250 rows become 3.
  model.resetQuery();
  model.sendQueryTradeReq();
  EXPECT_EQ(trade.sent().last().param("poststr"), "");
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(5));
  EXPECT_EQ(model.getGridModel()->rowCount(), 3);
  EXPECT_EQ(model.getGridModel()->getData(2, 0), "6902");
  // Reading past the last row gives an empty text and not a leftover of the old list.
  EXPECT_EQ(model.getGridModel()->getData(3, 0), "") << "surplus rows are gone";
  EXPECT_EQ(updates.last()[0].toInt(), 3);
}

// A time-out or an error after a good answer: no row of it stays under
// the failure; a refused send says so in the caption as well.
TEST_F(TradesTest, FailedAnswersLeaveNoOldRowsAndRefusedSendsTellTheUser) {
  CTradeTodayModel model(&trade, session, nullptr, false);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  struct Case {
    ScriptedTrade::Answer answer;
    int count;
    QString text;
  };
  // A time-out brings no text of its own, and the container's label supplies one for -1; an error
  // passes on the text of the answer.
  const Case cases[] = {{ScriptedTrade::timeout(), -1, ""}, {ScriptedTrade::error(-12, "柜台忙"), -3, "柜台忙"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Each pass needs a good answer first, so there are rows to lose. The failing query then goes
    // out without a reset, as one for a next page, and still empties the list.
    trade.answer("420512", ScriptedTrade::rows(fills(0, 2)));
    queryOnce(trade, model);
    ASSERT_EQ(model.getGridModel()->rowCount(), 2);
    trade.answer("420512", c.answer);
    queryOnce(trade, model);
    EXPECT_EQ(updates.last()[0].toInt(), c.count);
    EXPECT_EQ(updates.last()[1].toString(), c.text);
    EXPECT_EQ(model.getQueryStatus(), 0);
    EXPECT_EQ(model.getGridModel()->rowCount(), 0) << "no rows of the earlier answer";
  }
  DialogResponder responder;
  QList<credittest::Notice> notices;
  // The answer to the notice is prepared before the send that brings it up.
  credittest::answerNotice(responder, &notices);
  // Drops the signals of the passes above, so the count below is that of the refused send alone.
  updates.clear();
  trade.refuseNext();
  model.sendQueryTradeReq();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.first().title, "提示");
  EXPECT_EQ(notices.first().text, "请求失败!");
  EXPECT_EQ(model.getQueryStatus(), 0) << "a refused query blocks nothing";
  // The -2 for a running query may be sent only once the trader has taken the request; otherwise
  // the caption would pass through a query that never started.
  ASSERT_EQ(updates.count(), 1) << "no -2 for a request not sent";
  EXPECT_EQ(updates.last()[0].toInt(), -3);
  EXPECT_EQ(updates.last()[1].toString(), "请求失败!");
  // Without a session nothing is sent nor shown.
  model.changeSession(nullptr, true);
  const int sentBefore = trade.sentCount();
  model.sendQueryTradeReq();
  EXPECT_EQ(trade.sentCount(), sentBefore);
  // With a null trader the call has to return before it uses the pointer.
  CTradeTodayModel noTrader(nullptr, session, nullptr, false);
  noTrader.sendQueryTradeReq();
  EXPECT_EQ(trade.sentCount(), sentBefore);
}

// A reset clears the position string but not the running query. The second send is therefore
// dropped, and the answer to the first one fills the list as usual.
TEST_F(TradesTest, AResetDuringAnOutstandingAnswerSendsNothingAndTheAnswerStillLands) {
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  CTradeTodayModel model(&trade, session, nullptr, false);
  trade.answer("420512", ScriptedTrade::rows(fills(0, 4)));
  model.sendQueryTradeReq();
  model.resetQuery();
  EXPECT_EQ(model.postStr(), "");
  model.sendQueryTradeReq();
  EXPECT_EQ(trade.sentCount("420512"), 1);
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.getGridModel()->rowCount(), 4);
  // The reset does not stick: the position is set again from the fourth row of the late answer.
  EXPECT_EQ(model.postStr(), "T0003") << "from the answer's own rows";
}

// The answer comes on the trader's worker thread: that thread goes on
// without waiting for the GUI thread, which handles it once events run.
TEST_F(TradesTest, TheAnsweringThreadDoesNotWaitForTheGuiThread) {
  // handedOver() counts answers the worker thread has passed on, answered() those delivered on
  // this thread. The gap between the two is what this test looks at.
  CTradeTodayModel model(&trade, session, nullptr, true);
  trade.answer("420512", ScriptedTrade::rows(fills(0, 3)));
  model.sendQueryTradeReq();
  QElapsedTimer waited;
  // The loop only sleeps, so nothing queued for this thread can run. A worker that waited for its
  // delivery would leave handedOver() at 0 until the time limit ends the loop, and the next check
  // would fail.
  waited.start();
  // Not processing events meanwhile.
  while (trade.handedOver() < 1 && waited.elapsed() < orvex::testing::kEventMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(trade.handedOver(), 1) << "the answering thread went on";
  EXPECT_EQ(trade.answered(), 0) << "not delivered yet";
  EXPECT_EQ(model.getQueryStatus(), 1) << "not handled yet";
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  // Waiting here runs the event loop, and only now does the model take the rows and move from
  // status 1 to 2.
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.getQueryStatus(), 2);
  EXPECT_EQ(model.getGridModel()->rowCount(), 3);
}

}  // namespace
