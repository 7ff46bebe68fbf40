// Reservation applications: the query's fields and cells, the selection
// column, and the batch of cancels with its result box.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QLabel>
#include <QTextBrowser>

#include "testing/fake_answer.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/queries/tests/reserve_fixture.h"
#include "trade/credit/common/trade_message_box.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::FakeListAnswer;
using orvex::testing::ScriptedTrade;

QJsonObject reservation(const QString& sno, const QString& chk, const QString& status, const QString& market = "1") {
  return QJsonObject{{"tradeDate", "20240105"},   {"kx_sNo", sno},          {"client_id", "000120000888"},
                     {"kx_begDate", "20240108"},  {"kx_endDate", "20240408"}, {"kx_usedFeeRate", "0.01"},
                     {"kx_unusedFeeRate", ".5"},  {"kx_reserveQty", "1000"}, {"kx_chkReserveQty", "800"},
                     {"stkCode", "600036"},       {"kx_stkName", "招商银行"}, {"kx_market", market},
                     {"kx_useDays", "90"},        {"kx_chkUseDays", "60"},   {"kx_status", status},
                     {"kx_cancelDate", ""},       {"kx_chkStatus", chk},     {"kx_chkRemark", "ok"}};
}

class PreCredit : public credittest::ReserveFixture {
 protected:
  // A query of the given rows, answered and published.
  void load(CQueryPreCreditModel& model, const QList<QJsonObject>& rows, const QString& code = QString()) {
    // The result box is modeless to the tests: it is looked at, not answered.
    model.resultBox()->setProperty("answersItself", true);
    trade.answer("11360032", ScriptedTrade::rows(rows));
    const int before = trade.answered();
    model.setQueryDate("20240101", "20240131");
    model.checkAndRequest(code);
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
  }
  QStringList column0(CQueryPreCreditModel& model) {
    QStringList cells;
    for (int r = 0; r < model.getGridModel()->rowCount(); ++r) cells << model.getGridModel()->getData(r, 0);
    return cells;
  }
  QList<ScriptedTrade::Sent> sentOf(const QString& funcid) {
    QList<ScriptedTrade::Sent> out;
    for (const auto& s : trade.sent())
      if (s.funcid == funcid) out << s;
    return out;
  }
};

TEST_F(PreCredit, TheQuerySendsItsFieldsInOrderAndTheCellsFollowTheRules) {
  CQueryPreCreditModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  orvex::testing::LogCapture log;
  load(model, {reservation("S1", "0", "0"), reservation("S2", "1", "1", "AB"), reservation("S3", "0", "1", "2"),
               reservation("S4", "2", "0", "D")},
       "600036");
  ASSERT_EQ(trade.sentCount("11360032"), 1);
  const auto sent = trade.sent().first();
  EXPECT_EQ(sent.kind, 4);
  EXPECT_EQ(sent.names(), (QStringList{"client_id", "kx_fundId", "kx_begDate", "kx_endDate", "busin_account",
                                       "stkCode", "kx_status", "kx_market", "kx_sysId", "user_code"}));
  const QStringList values{"000120000888", "1300120000889", "20240101", "20240131", "1300120000889",
                           "600036",       "",              "",         "3",        "U7001"};
  for (int i = 0; i < values.size(); ++i) EXPECT_EQ(sent.params.at(i).second, values.at(i)) << sent.names().at(i).toStdString();
  EXPECT_TRUE(log.contains(QtInfoMsg, "sendQQueryReq:11360032"));
  ASSERT_GE(updates.size(), 2);
  EXPECT_EQ(updates.first().at(0).toInt(), -2);
  EXPECT_EQ(updates.last().at(0).toInt(), 4);
  EXPECT_EQ(model.getQueryStatus(), 0);

  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->rowCount(), 4);
  ASSERT_EQ(grid->columnCount(), 19);
  EXPECT_EQ(column0(model), (QStringList{"0", "-1", "-1", "-1"})) << "a check box only when both are 0";
  EXPECT_EQ(grid->getData(0, 6), "1.00");
  EXPECT_EQ(grid->getData(0, 7), "50.00") << "a leading point reads as 0.5";
  // Approved quantities and terms only on approved rows.
  EXPECT_EQ(grid->getData(0, 9), "--");
  EXPECT_EQ(grid->getData(0, 14), "--");
  EXPECT_EQ(grid->getData(1, 9), "800");
  EXPECT_EQ(grid->getData(1, 14), "60");
  EXPECT_EQ(grid->getData(3, 9), "--");
  struct Case {
    int row;
    const char* market;
    const char* status;
    const char* chk;
  };
  const Case cases[] = {{0, "沪A", "初始", "未审批"},
                        {1, "市场类型解析错误", "有效", "已审批"},
                        {2, "深A", "有效", "未审批"},
                        {3, "沪B", "初始", "暂无券源"}};
  for (const Case& c : cases) {
    EXPECT_EQ(grid->getData(c.row, 12), c.market) << c.row;
    EXPECT_EQ(grid->getData(c.row, 15), c.status) << c.row;
    EXPECT_EQ(grid->getData(c.row, 17), c.chk) << c.row;
  }
  EXPECT_EQ(grid->getData(0, 1), "20240105");
  EXPECT_EQ(grid->getData(0, 2), "S1");
  EXPECT_EQ(grid->getData(0, 11), "招商银行");

  // The next answer replaces the list.
  load(model, {reservation("S9", "0", "0")});
  EXPECT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->getData(0, 2), "S9");
}

TEST_F(PreCredit, AClickFlipsASelectableRowAndNothingElse) {
  CQueryPreCreditModel model(&trade, session, nullptr);
  load(model, {reservation("S1", "0", "0"), reservation("S2", "1", "1")});
  ComDataModel* grid = model.getGridModel();
  model.checkBoxClicked(grid->index(0, 5));
  EXPECT_EQ(column0(model), (QStringList{"1", "-1"})) << "any cell of the row";
  model.checkBoxClicked(grid->index(1, 0));
  EXPECT_EQ(column0(model), (QStringList{"1", "-1"})) << "a row without box stays";
  model.checkBoxClicked(grid->index(0, 0));
  EXPECT_EQ(column0(model), (QStringList{"0", "-1"}));
  model.checkBoxClicked(QModelIndex());
  model.selectAll();
  EXPECT_EQ(column0(model), (QStringList{"1", "-1"})) << "select all leaves rows without box";
}

TEST_F(PreCredit, NothingTickedOrADeclinedQuestionSendsNothing) {
  CQueryPreCreditModel model(&trade, session, nullptr);
  load(model, {reservation("S1", "0", "0")});
  DialogResponder responder;
  reply(responder);
  model.cancelSelected();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).title, "展期申请");
  EXPECT_EQ(shown.at(0).text, "请选择需要撤单的委托！");
  model.checkBoxClicked(model.getGridModel()->index(0, 0));
  reply(responder, false);
  model.cancelSelected();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown.at(1).title, "展期撤单");
  EXPECT_EQ(shown.at(1).text, "确定撤销选中委托吗？");
  EXPECT_EQ(responder.seen().at(1).buttons, (QStringList{"确定", "取消"}));
  EXPECT_EQ(trade.sentCount("11360033"), 0);
}

TEST_F(PreCredit, TwoTickedRowsSendTwoCancelsAndTheBoxFollowsBothAnswers) {
  CQueryPreCreditModel model(&trade, session, nullptr);
  load(model, {reservation("S1", "0", "0"), reservation("S2", "1", "1"), reservation("S3", "0", "0")}, "600036");
  model.checkBoxClicked(model.getGridModel()->index(0, 0));
  model.checkBoxClicked(model.getGridModel()->index(2, 3));
  trade.answer("11360033", ScriptedTrade::rows({{{"kx_sNo", "S1"}, {"kx_status", "2"}, {"kx_msg", ""}}}));
  trade.answer("11360033", ScriptedTrade::rows({{{"kx_sNo", "S3"}, {"kx_status", "0"}, {"kx_msg", "已审批"}}}));
  trade.answer("11360032", ScriptedTrade::rows({reservation("S2", "1", "1")}));
  DialogResponder responder;
  reply(responder);
  const int before = trade.answered();
  model.cancelSelected();
  const auto cancels = sentOf("11360033");
  ASSERT_EQ(cancels.size(), 2);
  EXPECT_EQ(cancels.at(0).kind, 4);
  EXPECT_EQ(cancels.at(0).names(), (QStringList{"client_id", "kx_fundId", "kx_sysDate", "kx_sNo", "busin_account",
                                                "kx_status", "kx_market", "kx_sysId", "user_code"}));
  EXPECT_EQ(cancels.at(0).param("kx_sNo"), "S1");
  EXPECT_EQ(cancels.at(0).param("kx_sysDate"), "20240105");
  EXPECT_EQ(cancels.at(0).param("kx_sysId"), "3");
  EXPECT_EQ(cancels.at(0).param("user_code"), "U7001");
  EXPECT_EQ(cancels.at(1).param("kx_sNo"), "S3");
  ASSERT_TRUE(trade.waitForAnswers(before + 3));
  CTradeMessageBox* box = model.resultBox();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->form().label->text(), "撤单");
  EXPECT_EQ(box->form().textBrowser->toPlainText(),
            "第1笔：撤单委托发送成功，该笔委托号为：S1，具体是否撤单成功，请您随后查阅成交记录。\n"
            "第2笔：撤单失败:已审批");
  // The list again, for every security and the same dates.
  const auto queries = sentOf("11360032");
  ASSERT_EQ(queries.size(), 2);
  EXPECT_EQ(queries.at(1).param("stkCode"), "");
  EXPECT_EQ(queries.at(1).param("kx_begDate"), "20240101");
  EXPECT_EQ(queries.at(1).param("kx_endDate"), "20240131");
  EXPECT_EQ(model.getGridModel()->rowCount(), 1);
  box->OnclickedCloseBtn();
}

// An answer of two rows beside one of none: the box waits for both
// answers, not for as many rows as were ticked.
TEST_F(PreCredit, TheBoxCountsAnswersOfSentRequestsNotRows) {
  CQueryPreCreditModel model(&trade, session, nullptr);
  load(model, {reservation("S1", "0", "0"), reservation("S3", "0", "0")});
  model.selectAll();
  trade.setDelivery("11360033", ScriptedTrade::Delivery::Never);
  trade.setDelivery("11360032", ScriptedTrade::Delivery::Never);
  DialogResponder responder;
  reply(responder);
  model.cancelSelected();
  ASSERT_EQ(model.cancelsSent(), 2);
  FakeListAnswer two({{{"kx_sNo", "S1"}, {"kx_status", "2"}}, {{"kx_sNo", "S1b"}, {"kx_status", "2"}}});
  model.handleCancelResponse(&two);
  EXPECT_FALSE(model.resultBox()->isVisible()) << "two rows are not two answers";
  EXPECT_EQ(trade.sentCount("11360032"), 1);
  FakeListAnswer none;
  model.handleCancelResponse(&none);
  EXPECT_TRUE(model.resultBox()->isVisible());
  EXPECT_EQ(model.resultBox()->currentCount(), 2);
  EXPECT_EQ(trade.sentCount("11360032"), 2) << "queried again once";
  model.resultBox()->OnclickedCloseBtn();
}

TEST_F(PreCredit, ACancelThatWasNotSentDoesNotKeepTheBoxShut) {
  CQueryPreCreditModel model(&trade, session, nullptr);
  load(model, {reservation("S1", "0", "0"), reservation("S3", "0", "0")});
  model.selectAll();
  trade.answer("11360033", ScriptedTrade::error(-7, "柜台拒绝"));
  DialogResponder responder;
  reply(responder);  // the question
  QString refused;
  responder.act([&](QDialog* d) {
    refused = message(d);
    d->accept();
  });
  trade.refuseNext(1);
  const int before = trade.answered();
  model.cancelSelected();
  EXPECT_EQ(model.cancelsSent(), 1);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !refused.isEmpty(); }));
  EXPECT_EQ(refused, "请求失败!");
  ASSERT_TRUE(trade.waitForAnswers(before + 2));  // the cancel, then the list
  EXPECT_TRUE(model.resultBox()->isVisible());
  EXPECT_EQ(model.resultBox()->form().textBrowser->toPlainText().toStdString(), "第1笔：撤单失败：柜台拒绝（错误代码：-7）");
  model.resultBox()->OnclickedCloseBtn();

  // A timed-out cancel gives its own line.
  model.checkBoxClicked(model.getGridModel()->index(0, 0));
  trade.answer("11360033", ScriptedTrade::timeout());
  reply(responder);
  // The list asked again waits, so the tick stays.
  trade.setDelivery("11360032", ScriptedTrade::Delivery::Held);
  const int lists = trade.sentCount("11360032");
  const int again = trade.answered();
  model.cancelSelected();
  ASSERT_TRUE(trade.waitForAnswers(again + 1));
  EXPECT_EQ(model.resultBox()->form().textBrowser->toPlainText(), "第1笔：撤单请求超时，结果未知，请刷新后确认");
  EXPECT_EQ(trade.sentCount("11360032"), lists + 1) << "the list is asked again";
  model.resultBox()->OnclickedCloseBtn();
  // It may have gone through: no cancel, ticks or not, until a refresh
  // of the list has answered.
  ASSERT_EQ(model.getGridModel()->getData(0, 0), "1");
  const int cancels = trade.sentCount("11360033");
  model.cancelSelected();
  model.checkBoxClicked(model.getGridModel()->index(0, 0));
  model.checkBoxClicked(model.getGridModel()->index(0, 0));
  model.cancelSelected();
  EXPECT_EQ(trade.sentCount("11360033"), cancels) << "locked after the time-out";
  // The page's own list answering frees nothing; asked by a refresh, it does.
  int listed = trade.answered();
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(listed + 1));
  model.checkBoxClicked(model.getGridModel()->index(0, 0));
  model.cancelSelected();
  EXPECT_EQ(trade.sentCount("11360033"), cancels) << "the list asked after the time-out is no refresh";
  trade.setDelivery("11360032", ScriptedTrade::Delivery::Worker);
  model.sendGuard()->refreshAsked();
  listed = trade.answered();
  model.checkAndRequest(QString());
  ASSERT_TRUE(trade.waitForAnswers(listed + 1));
  model.checkBoxClicked(model.getGridModel()->index(0, 0));
  reply(responder);
  trade.answer("11360033", ScriptedTrade::rows({}));
  const int third = trade.answered();
  model.cancelSelected();
  EXPECT_EQ(trade.sentCount("11360033"), cancels + 1) << "free after the refresh answered";
  ASSERT_TRUE(trade.waitForAnswers(third + 1));
  model.resultBox()->OnclickedCloseBtn();
}

TEST_F(PreCredit, QueryFailuresReachTheCaptionAndARefusedSendReturnsToIdle) {
  CQueryPreCreditModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("11360032", ScriptedTrade::error(-3, "无权限"));
  model.setQueryDate("20240101", "20240131");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "无权限");
  trade.answer("11360032", ScriptedTrade::timeout());
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(updates.last().at(0).toInt(), -1);
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);

  DialogResponder responder;
  QString shown;
  responder.act([&](QDialog* d) {
    shown = message(d);
    d->accept();
  });
  trade.refuseNext(1);
  model.checkAndRequest("");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, "请求失败!");
  EXPECT_EQ(model.getQueryStatus(), 0);
  // While a query is out another is not sent.
  trade.setDelivery("11360032", ScriptedTrade::Delivery::Never);
  model.sendRequest(QString());
  model.sendRequest(QString());
  EXPECT_EQ(trade.sentCount("11360032"), 4);
  EXPECT_EQ(model.getQueryStatus(), 1);
}

TEST_F(PreCredit, WithoutTraderOrSessionNothingIsSent) {
  CQueryPreCreditModel model(nullptr, session, nullptr);
  model.sendRequest(QString());
  model.sendCancelReq("S1", "20240105");
  CQueryPreCreditModel noSession(&trade, nullptr, nullptr);
  noSession.sendRequest(QString());
  noSession.sendCancelReq("S1", "20240105");
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(noSession.getQueryStatus(), 0);
}

}  // namespace
