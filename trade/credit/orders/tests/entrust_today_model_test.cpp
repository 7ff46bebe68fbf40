// Today's orders model through the scripted trader: the columns of each
// use, the query's fields, answers handled during the hand-over, the row
// texts, paging, and cancels one by one and in batches.
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "common/dialogs/trade_config.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/orders/entrust_today_model.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/orders/tests/entrust_today_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using todaytest::orderRow;
using todaytest::TodayTest;

using Pairs = QList<QPair<QString, QString>>;

// The column count comes from the grid and the names from the model, so the comparison also
// notices when the two disagree about how many columns there are.
QStringList titles(const CEntrustTodayModel& model) {
  QStringList out;
  for (int c = 0; c < model.getGridModel()->columnCount(); ++c) out << model.getColumnNameByIndex(c);
  return out;
}

// The first flag of the constructor picks the cancel columns and the second the embedded ones. The
// thirteen common titles take indexes 0 to 12, so whatever a use adds starts at 13. Other tests
// here address columns by these numbers, for example 4 for 买卖 and 10 for 委托时间.
TEST_F(TodayTest, EachUseHasItsColumns) {
  const QStringList common{"选择", "委托号", "证券名称", "证券代码", "买卖", "状态", "委托数量",
                           "委托价格", "成交数量", "撤单数量", "委托时间", "股东代码", "委托日期"};
  CEntrustTodayModel all(&trade, session, false, false, nullptr);
  EXPECT_EQ(titles(all), common + QStringList({"成交均价", "交易摘要", "备注"}));
  CEntrustTodayModel cancel(&trade, session, true, false, nullptr);
  EXPECT_EQ(titles(cancel), common + QStringList({"交易摘要", "备注"}));
  // Without 成交均价 the 交易摘要 column sits at 13 here and at 14 in the model of all orders. The server
  // field has to move along, or the column would show another field's value under its title.
  EXPECT_EQ(cancel.getAllServerColumns().value(13), "creditdigestid") << "fields move with their titles";
  CEntrustTodayModel embedded(&trade, session, false, true, nullptr);
  EXPECT_EQ(titles(embedded), common + QStringList({"成交均价", "成交金额", "备注"}));
  // Index 14 is 成交金额 in this use and 交易摘要 in the model of all orders, so a column number means
  // nothing without knowing which use built the model.
  EXPECT_EQ(embedded.getAllServerColumns().value(14), "matchamt");
  EXPECT_EQ(cancel.resultBox()->form().label->text(), "撤单");
  EXPECT_EQ(trade.sentCount(), 0) << "construction sends nothing";
}

// The expected fields are compared as an ordered list, so a field sent in another place fails just
// like a wrong value. Function 420414 takes an empty orderdate in front, 420510 has none. bankcode
// comes last and is filled just in the extended case.
TEST_F(TodayTest, TheQueryFieldsFollowFilterAndExtension) {
  const Pairs tail{{"custid", "120000888"}, {"fundid", "120000889"}, {"qryflag", "0"}, {"count", "200"},
                   {"poststr", ""},         {"market", ""},          {"secuid", ""},   {"stkcode", ""},
                   {"ordersno", ""}};
  struct Case {
    bool cancelMode, extended;
    const char* funcid;
    Pairs expected;
  };
  // The cancel mode alone switches the function. The extended flag keeps 420510 and changes
  // nothing but the last value, from an empty bankcode to B01.
  const Case cases[] = {
      {true, false, "420414", Pairs{{"orderdate", ""}} + tail + Pairs{{"bankcode", ""}}},
      {false, false, "420510", tail + Pairs{{"bankcode", ""}}},
      {false, true, "420510", tail + Pairs{{"bankcode", "B01"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.funcid);
    CEntrustTodayModel model(&trade, session, c.cancelMode, c.extended, nullptr);
    trade.answer(c.funcid, ScriptedTrade::rows({}));
    // The trader is shared by all the models of this test and its answer count keeps growing, so
    // each wait is relative to the count taken just before the query. Each case has its own model,
    // which is why poststr is still empty.
    const int before = trade.answered();
    model.sendQueryEntrustTodayReq();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    const ScriptedTrade::Sent sent = trade.sent().last();
    EXPECT_EQ(sent.funcid, c.funcid);
    EXPECT_EQ(sent.kind, 2);
    EXPECT_EQ(sent.params, c.expected);
  }
  // The filter switches the function and reloads from the first page.
  CEntrustTodayModel model(&trade, session, false, false, nullptr);
  // The row is scripted under 420414, while this model was built to ask 420510. One row in the
  // grid therefore shows that the switched function was asked and its answer taken. setFilterFlag
  // sends the query itself; nothing else here does.
  trade.answer("420414", ScriptedTrade::rows({orderRow(1)}));
  const int before = trade.answered();
  model.setFilterFlag(true);
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(trade.sent().last().funcid, "420414");
  EXPECT_EQ(model.getGridModel()->m_rowCount, 1);
}

TEST_F(TodayTest, AnAnswerDuringTheHandOverIsStagedBeforeItReturns) {
  // The answer arrives while the send call is still running, so the checks below need no waiting.
  // Whatever the sender does after handing over must not overwrite what the answer handler has
  // already set, such as the query status.
  trade.setDelivery(ScriptedTrade::Delivery::During);
  CEntrustTodayModel model(&trade, session, false, false, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("420510", ScriptedTrade::rows({orderRow(0), orderRow(1)}));
  orvex::testing::LogCapture log;
  model.sendQueryEntrustTodayReq();
  EXPECT_EQ(model.getGridModel()->m_rowCount, 2);
  EXPECT_EQ(model.getQueryStatus(), 2) << "the handler's status survives the hand-over";
  // The first signal carries -2 and the second carries 2, which matches the two rows of the
  // answer. A listener must therefore not take the argument for a row count without looking at its
  // sign.
  ASSERT_EQ(updates.size(), 2);
  EXPECT_EQ(updates[0][0].toInt(), -2);
  EXPECT_EQ(updates[1][0].toInt(), 2);
  EXPECT_TRUE(log.contains("sendQueryStockReq:420510"));
}

// The 买卖 text is chosen in a fixed order: the cancel flag first, then a digest that is not blank,
// then the credit type, then the plain side. With digest "a" and credit type "1" the digest wins
// and gives 普通买入-买入; with the cancel flag set neither of them shows.
TEST_F(TodayTest, RowTexts) {
  struct Case {
    const char* name;
    QJsonObject with;
    int column;  // in the model of all orders
    const char* text;
  };
  // Times are split from the right because the hour may have one digit: 9301512 gives 12, 15, 30
  // and then 9, shown as 09:30:15.12, while 14591999 has eight digits. In column 14 the kinds R, P
  // and Q are translated just when the digest is "u"; with digest "a" the same R is shown as it
  // came.
  const Case cases[] = {
      {"cancel order", {{"cancelflag", "t"}, {"creditdigestid", "b"}}, 4, "买入撤单"},
      {"digest b", {{"creditdigestid", "b"}}, 4, "融资买入-买入"},
      {"digest outside the table", {{"creditdigestid", "x"}, {"bsflag2", "02"}}, 4, "x-卖出"},
      {"empty digest", {{"creditdigestid", ""}}, 4, "买入"},
      {"blank digest", {{"creditdigestid", " "}}, 4, "买入"},
      // Without a digest the credit type tells a margin buy and a short sell.
      {"margin buy without a digest", {{"creditdigestid", ""}, {"credittype", "1"}}, 4, "融资买入-买入"},
      {"short sell without a digest", {{"creditdigestid", " "}, {"credittype", "2"}, {"bsflag2", "02"}}, 4,
       "融券卖出-卖出"},
      {"ordinary without a digest", {{"creditdigestid", ""}, {"credittype", "0"}}, 4, "买入"},
      {"the digest before the credit type", {{"creditdigestid", "a"}, {"credittype", "1"}}, 4, "普通买入-买入"},
      {"cancel order with a credit type", {{"cancelflag", "t"}, {"creditdigestid", ""}, {"credittype", "1"}}, 4,
       "买入撤单"},
      {"u with R", {{"creditdigestid", "u"}, {"extkind1", "R"}}, 14, "主动卖券还款"},
      {"u with P", {{"creditdigestid", "u"}, {"extkind1", "P"}}, 14, "同标被转还款"},
      {"u with Q", {{"creditdigestid", "u"}, {"extkind1", "Q"}}, 14, "其他被转还款"},
      {"u with another kind", {{"creditdigestid", "u"}, {"extkind1", "Z"}}, 14, "Z"},
      {"a shows the kind", {{"creditdigestid", "a"}, {"extkind1", "R"}}, 14, "R"},
      {"time", {{"opertime", "9301512"}}, 10, "09:30:15.12"},
      {"afternoon time", {{"opertime", "14591999"}}, 10, "14:59:19.99"},
      {"status", {{"orderstatus", "7"}}, 5, "部成"},
      {"unknown status", {{"orderstatus", "?"}}, 5, "委托状态解析错误"},
      {"name", {{"stkname", "浦发银行"}}, 2, "浦发银行"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEntrustTodayModel model(&trade, session, false, false, nullptr);
    trade.answer("420510", ScriptedTrade::rows({orderRow(0, c.with)}));
    const int before = trade.answered();
    model.sendQueryEntrustTodayReq();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(model.getGridModel()->getData(0, c.column), QString::fromUtf8(c.text));
  }
  // An absent extension kind leaves 交易摘要 empty; amounts get their 0.
  QJsonObject bare = orderRow(0, {{"matchamt", ".5"}});
  // orderRow fills extkind1 with an empty text, and its second argument can replace or add fields
  // but not take one away. Removing the key afterwards is what makes the field really absent.
  bare.remove("extkind1");
  CEntrustTodayModel embedded(&trade, session, false, true, nullptr);
  CEntrustTodayModel all(&trade, session, false, false, nullptr);
  // Both answers wait under the same function number and are used in the order they were scripted.
  // The embedded model gets the two rows because it asks first; swapping the two sends below would
  // give each model the other's answer.
  trade.answer("420510", ScriptedTrade::rows({bare, orderRow(1, {{"matchamt", "12.5"}})}));
  trade.answer("420510", ScriptedTrade::rows({bare}));
  const int before = trade.answered();
  embedded.sendQueryEntrustTodayReq();
  all.sendQueryEntrustTodayReq();
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  // An amount of ".5" gains its leading zero and "12.5" stays as it is. The same index 14 is read
  // from both models, but it is the amount in the embedded one and 交易摘要 in the other.
  EXPECT_EQ(embedded.getGridModel()->getData(0, 14), "0.5");
  EXPECT_EQ(embedded.getGridModel()->getData(1, 14), "12.5");
  EXPECT_EQ(all.getGridModel()->getData(0, 14), "");
}

// The decision is made on the status text, not on the code. 部成已撤 is final although it begins with
// 部成, which can be cancelled, so comparing just the beginning would be wrong. A status that could
// not be read still counts as cancelable.
TEST_F(TodayTest, FinalOrdersCannotBeCancelled) {
  const struct {
    const char* status;
    bool cancelable;
  } texts[] = {{"部撤", false}, {"已撤", false}, {"已成", false}, {"废单", false}, {"部成已撤", false},
               {"已报待撤", true}, {"部成", true}, {"委托状态解析错误", true}, {"已报", true}};
  for (const auto& t : texts) EXPECT_EQ(CEntrustTodayModel::canBeCanceled(t.status), t.cancelable) << t.status;
  // The check column follows: "0" for cancelable rows, "-1" for the others.
  CEntrustTodayModel model(&trade, session, false, false, nullptr);
  // Codes 6 and 8 are final, 3 is not, and X is outside the table. X ends up as the error text, so
  // its row stays cancelable and gets "0".
  trade.answer("420510", ScriptedTrade::rows({orderRow(0, {{"orderstatus", "6"}}), orderRow(1, {{"orderstatus", "3"}}),
                                              orderRow(2, {{"orderstatus", "8"}}), orderRow(3, {{"orderstatus", "X"}})}));
  const int before = trade.answered();
  model.sendQueryEntrustTodayReq();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  ComDataModel* grid = model.getGridModel();
  EXPECT_EQ((QStringList{grid->getData(0, 0), grid->getData(1, 0), grid->getData(2, 0), grid->getData(3, 0)}),
            (QStringList{"-1", "0", "-1", "0"}));
  // changeState toggles the check. Row 0 is final and keeps "-1", row 1 goes from "0" to "1", and
  // row 3 is toggled twice and is back at "0".
  model.changeState(0, QString());
  model.changeState(1, QString());
  model.changeState(3, QString());
  model.changeState(3, QString());
  EXPECT_EQ((QStringList{grid->getData(0, 0), grid->getData(1, 0), grid->getData(3, 0)}),
            (QStringList{"-1", "1", "0"}));
}

// A code outside the table comes back unchanged, so a new one is still visible to the user. The
// match takes the whole code and its case: "B" is not "b", and "ab" is not read as "a". Empty and
// blank codes both give an empty text.
TEST_F(TodayTest, DigestTexts) {
  const struct {
    const char* code;
    const char* text;
  } cases[] = {{"a", "普通买入"}, {"g", "余券划转"}, {"n", "到期融资平仓"}, {"o", "到期融券平仓"},
               {"t", "到期现券还券"}, {"u", "卖券还款"}, {"", ""}, {" ", ""}, {"v", "v"}, {"B", "B"}, {"ab", "ab"}};
  for (const auto& c : cases) EXPECT_EQ(CEntrustTodayModel::parseCreditDigestid(c.code), c.text) << c.code;
}

TEST_F(TodayTest, PagesFollowThePositionStringAndOneQueryAtATime) {
  // Held answers stay with the trader until releaseHeld, so the test can ask again while the first
  // query is surely still out, and can look at a request before its answer changes the model.
  trade.setDelivery(ScriptedTrade::Delivery::Held);
  CEntrustTodayModel model(&trade, session, false, false, nullptr);
  // Row i carries order number 5000 + i and position P followed by i in four digits. The first
  // page ends with row 199, so the model has to keep P0199 and send it with the next query. The
  // second page starts at 200 and ends at 249, giving order 5249 and position P0249.
  trade.answer("420510", ScriptedTrade::generated(200, [](int i) { return orderRow(i); }));
  trade.answer("420510", ScriptedTrade::generated(50, [](int i) { return orderRow(200 + i); }));
  model.sendQueryEntrustTodayReq();
  model.sendQueryEntrustTodayReq();
  EXPECT_EQ(trade.sentCount("420510"), 1) << "a query while one is out does nothing";
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(model.postStr(), "P0199");
  model.sendQueryEntrustTodayReq();
  EXPECT_EQ(trade.sent().last().param("poststr"), "P0199");
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(2));
  // A later page is appended to the rows already there: 200 + 50 = 250.
  EXPECT_EQ(model.getGridModel()->m_rowCount, 250);
  EXPECT_EQ(model.getGridModel()->getData(249, 1), "5249");
  // An empty page keeps the position string; a refresh starts over.
  trade.answer("420510", ScriptedTrade::rows({}));
  model.sendQueryEntrustTodayReq();
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(model.postStr(), "P0249");
  EXPECT_EQ(model.getGridModel()->m_rowCount, 250);
  trade.answer("420510", ScriptedTrade::rows({}));
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  // The refresh drops the position before it sends, so the request asks for the first page. An
  // empty answer then means no orders at all and empties the grid, unlike the empty later page
  // above, which kept its 250 rows.
  model.refreshEntrustData();
  EXPECT_EQ(trade.sent().last().param("poststr"), "");
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_EQ(updates.last()[0].toInt(), 0);
  EXPECT_EQ(model.postStr(), "");
}

// Listeners get -3 for an error answer, whatever the server's own code was, and -1 for a time-out.
// The status has to return to 0 each time, because a query sent while another counts as running
// does nothing and the list could not be loaded again.
TEST_F(TodayTest, ErrorAnswersAndRefusedQueries) {
  CEntrustTodayModel model(&trade, session, false, false, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("420510", ScriptedTrade::error(-12, "柜台忙"));
  model.sendQueryEntrustTodayReq();
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(updates.last()[0].toInt(), -3);
  EXPECT_EQ(model.getQueryStatus(), 0);
  trade.answer("420510", ScriptedTrade::timeout());
  model.sendQueryEntrustTodayReq();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(updates.last()[0].toInt(), -1);
  DialogResponder responder;
  QList<credittest::Notice> notices;
  // The reply to the notice is set up before the refused send, so that it is ready whenever the
  // dialog opens. No answer will come for a refused query, so the test waits for the notice
  // instead.
  credittest::answerNotice(responder, &notices);
  trade.refuseNext();
  model.sendQueryEntrustTodayReq();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices.first().text, "请求失败!");
  EXPECT_EQ(model.getQueryStatus(), 0) << "a refused query blocks nothing";
}

class CancelTest : public TodayTest {
 protected:
  // A failed ASSERT in here leaves just this helper, and the calling test goes on. A caller that
  // must stop has to wrap the call in ASSERT_NO_FATAL_FAILURE.
  void load(int n, const std::function<QJsonObject(int)>& row) {
    trade.answer("420510", ScriptedTrade::generated(n, row));
    const int before = trade.answered();
    model->sendQueryEntrustTodayReq();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
  }
  // The trader and session come from the base fixture, which is built before this initializer runs
  // and destroyed after the model. The pointer lets a test put a fresh model in place.
  std::unique_ptr<CEntrustTodayModel> model =
      std::make_unique<CEntrustTodayModel>(&trade, session, false, false, nullptr);
};

TEST_F(CancelTest, ABatchSendsOneCancelPerOrderPacedAndReportsEveryAnswer) {
  load(3, [](int i) { return orderRow(i); });
  // The first two answers must read the same in the box: the code and braces around 撤单已受理 are
  // stripped, and a plain text is left alone. For the error the leading -990[-150906090] is cut
  // from the text and the code goes to the end of the line.
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "1001[-5]{撤单已受理}"}}}));
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "撤单已受理"}}}));
  trade.answer("420413", ScriptedTrade::error(-150906090, "-990[-150906090]委托已成交，不能撤单"));
  DialogResponder responder;
  responder.act([](QDialog*) {});  // the result box stays open
  const int before = trade.answered();
  const int sent = trade.sentCount("420413"), sentAll = trade.sentCount();
  QElapsedTimer clock;
  clock.start();
  model->cancelByList({"5000", "5001", "5002"});
  // The first goes at once, the others from the event loop: the call does
  // not hold the GUI thread for the batch.
  EXPECT_EQ(trade.sentCount("420413"), sent + 1);
  EXPECT_TRUE(model->cancelling());
  // The order already handed over no longer counts as pending, so two of the three are left.
  EXPECT_EQ(model->pendingCancels(), 2);
  ASSERT_TRUE(trade.waitForSent(sentAll + 3)) << "the other two cancels";
  EXPECT_GE(clock.elapsed(), 20) << "10 ms after each request";
  // cancelling() covers the sending and its pauses, not the answers. It stays true for one more
  // pause after the third request is out, and the answers have to be waited for separately.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !model->cancelling(); })) << "the pause after the last";
  EXPECT_GE(clock.elapsed(), 30) << "the last request is followed by its pause too";
  ASSERT_TRUE(trade.waitForAnswers(before + 3));
  const QList<ScriptedTrade::Sent> all = trade.sent();
  int k = 0;
  for (const ScriptedTrade::Sent& s : all.mid(all.size() - 3)) {
    EXPECT_EQ(s.funcid, "420413");
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.params, (Pairs{{"custid", "120000888"}, {"fundid", "120000889"}, {"ordersno", QString::number(5000 + k++)}}));
  }
  CTradeMessageBox* box = model->resultBox();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(todaytest::boxText(box).toStdString(),
            "第1笔：撤单已受理\n第2笔：撤单已受理\n第3笔：撤单失败：委托已成交，不能撤单（错误代码：-150906090）");
  EXPECT_EQ(box->form().label_progress->text(), "3/3笔");
  // Closing the box reloads from the first page.
  trade.answer("420510", ScriptedTrade::rows({orderRow(7)}));
  box->OnclickedCloseBtn();
  ASSERT_TRUE(trade.waitForAnswers(before + 4));
  EXPECT_EQ(trade.sent().last().funcid, "420510");
  EXPECT_EQ(trade.sent().last().param("poststr"), "");
  EXPECT_EQ(model->getGridModel()->m_rowCount, 1);
  EXPECT_EQ(model->getGridModel()->getData(0, 1), "5007");
}

TEST_F(CancelTest, ARefusedCancelIsToldAndTheBatchGoesOn) {
  load(3, [](int i) { return orderRow(i); });
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "ok1"}}}));
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "ok3"}}}));
  DialogResponder responder;
  responder.act([](QDialog*) {});  // the result box stays open
  QList<credittest::Notice> notices;
  // The second hand-over is refused while the batch runs.
  responder.act([&](QDialog* dialog) {
    notices.append({dialog->windowTitle(), dialog->findChild<QLabel*>("msg_lbl")->text()});
    dialog->accept();
  });
  const int before = trade.answered();
  const int sent = trade.sentCount("420413");
  // The trader counts every hand-over, the loading query included, so the refused call is set
  // relative to the count after load: + 1 is order 5000, + 2 is order 5001. The refused call still
  // counts as sent but uses up no scripted answer, so ok3 goes to the third order.
  trade.refuseAt = trade.calls + 2;
  model->cancelByList({"5000", "5001", "5002"});
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  EXPECT_EQ(trade.sentCount("420413"), sent + 3) << "the third order still goes";
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices.first().title, "提示");
  EXPECT_EQ(notices.first().text, "撤单请求失败!");
  // The refused one has its line too, counted before the third was sent;
  // the first one's answer may come before or after it.
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  const QString text = todaytest::boxText(model->resultBox());
  // The number in a line counts results as they come in, not orders in the list. If the refusal is
  // noted before the first answer arrives, it becomes 第1笔 although it belongs to the second order.
  EXPECT_TRUE(text == "第1笔：ok1\n第2笔：撤单请求失败!\n第3笔：ok3" ||
              text == "第1笔：撤单请求失败!\n第2笔：ok1\n第3笔：ok3")
      << qPrintable(text);
  EXPECT_EQ(model->resultBox()->form().label_progress->text(), "3/3笔");
  EXPECT_EQ(model->sendGuard()->state(), CSendGuard::State::Ready);
}

// Cancels that cannot go (the gateway's link is down, or the session went
// while the batch was sent) are not carried out: each gets its line, the
// box reaches its end, and the cancels are free again at once.
TEST_F(CancelTest, CancelsThatCannotGoEachGetALineAndTheBoxEnds) {
  struct Case {
    const char* name;
    bool sessionGone;  // else every hand-over is refused
    int notices;
  };
  for (const Case& c : {Case{"link down", false, 3}, Case{"session gone", true, 0}}) {
    SCOPED_TRACE(c.name);
    // Each case gets a new model, so that the lines, the progress and the guard state of the case
    // before cannot be mistaken for its own results.
    model = std::make_unique<CEntrustTodayModel>(&trade, session, false, false, nullptr);
    load(3, [](int i) { return orderRow(i); });
    QPushButton cancelButton;
    model->sendGuard()->addButton(&cancelButton);
    DialogResponder responder;
    responder.act([](QDialog*) {});  // the result box stays open
    QList<credittest::Notice> notices;
    for (int i = 0; i < c.notices; ++i) credittest::answerNotice(responder, &notices);
    const int sent = trade.sentCount("420413");
    // This comes after load, which itself needs a session and a working hand-over. Without a
    // session nothing reaches the trader and no notice opens; a refused hand-over is counted as
    // sent and brings one notice for each order.
    if (c.sessionGone)
      model->changeSession(nullptr, false);
    else
      trade.refuseNext(3);
    orvex::testing::LogCapture log;
    model->cancelByList({"5000", "5001", "5002"});
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !model->cancelling(); }));
    EXPECT_EQ(trade.sentCount("420413"), sent + (c.sessionGone ? 0 : 3)) << "each one is tried";
    EXPECT_EQ(notices.size(), c.notices);
    CTradeMessageBox* box = model->resultBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(todaytest::boxText(box), "第1笔：撤单请求失败!\n第2笔：撤单请求失败!\n第3笔：撤单请求失败!");
    EXPECT_EQ(box->form().label_progress->text(), "3/3笔");
    EXPECT_EQ(box->form().progressBar->value(), 100);
    EXPECT_EQ(log.count("cancel result 3/3: not sent"), 1);
    EXPECT_EQ(model->sendGuard()->state(), CSendGuard::State::Ready) << "nothing went: nothing is unknown";
    EXPECT_TRUE(cancelButton.isEnabled());
    box->OnclickedCloseBtn();
    // The session and the refusals are put back for the next round. No action left with the
    // responder means that exactly the expected dialogs opened: the box, and three notices or
    // none.
    model->changeSession(session, false);
    trade.refuseNext(0);
    EXPECT_EQ(responder.pending(), 0);
  }
}

// A cancel the session timed out may have been carried out: its line says
// so, today's orders are asked again at once, and no cancel goes, whatever
// the selection, until a refresh of them has answered.
TEST_F(CancelTest, ATimedOutCancelIsUnknownAndLocksTheCancelsUntilARefreshAnswered) {
  load(3, [](int i) { return orderRow(i); });
  QPushButton cancelButton;
  model->sendGuard()->addButton(&cancelButton);
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "撤单已受理"}}}));
  trade.answer("420413", ScriptedTrade::timeout());
  // The third answer serves the query that the model sends by itself after the time-out. Order
  // 5001 comes back still pending, so from here on it is the guard, not the order's status, that
  // stops a cancel.
  trade.answer("420510", ScriptedTrade::rows({orderRow(0, {{"orderstatus", "6"}}), orderRow(1)}));
  DialogResponder responder;
  responder.act([](QDialog*) {});  // the result box stays open
  const int before = trade.answered();
  const int queries = trade.sentCount("420510");
  model->cancelByList({"5000", "5001"});
  EXPECT_FALSE(cancelButton.isEnabled()) << "while the cancels are out";
  ASSERT_TRUE(trade.waitForAnswers(before + 3)) << "two cancels and today's orders again";
  EXPECT_EQ(todaytest::boxText(model->resultBox()), "第1笔：撤单已受理\n第2笔：撤单请求超时，结果未知，请刷新后确认");
  EXPECT_EQ(trade.sentCount("420510"), queries + 1);
  EXPECT_EQ(model->getGridModel()->getData(0, 1), "5000");
  // Today's orders have already been asked and answered again at this point, yet the guard stays
  // Unknown. That automatic query does not lift the lock.
  EXPECT_EQ(model->sendGuard()->state(), CSendGuard::State::Unknown);
  EXPECT_FALSE(cancelButton.isEnabled());

  const int cancels = trade.sentCount("420413");
  model->cancelByList({"5001"});
  // Without the confirmation a double click would send at once, so the unchanged count below is
  // the work of the guard and not of an open question.
  trade.GetConfig()->iCancleConfirm = 0;
  model->cancelByIndex(model->getGridModel()->index(1, 2));
  // Cancels can also go out later from the event loop, so it gets some time to run before the
  // count is compared.
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount("420413"), cancels) << "no cancel goes again on the time-out";

  model->changeState(1, QString());
  model->changeState(1, QString());
  model->cancelByList({"5001"});
  EXPECT_EQ(trade.sentCount("420413"), cancels) << "a change of the selection frees nothing";

  // The guard has to be told that a refresh was asked before an answer can free the cancels.
  // Asking alone is not enough: the button stays disabled until load has brought the rows.
  model->sendGuard()->refreshAsked();
  EXPECT_FALSE(cancelButton.isEnabled()) << "until the refresh's answer";
  ASSERT_NO_FATAL_FAILURE(load(2, [](int i) { return orderRow(i); }));
  EXPECT_TRUE(cancelButton.isEnabled());
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "撤单已受理"}}}));
  // The enabled button is not taken as proof; the cancel itself has to reach the trader again.
  model->cancelByList({"5001"});
  EXPECT_EQ(trade.sentCount("420413"), cancels + 1);
}

TEST_F(CancelTest, ABatchGivenWhileOneIsSentGoesOnBehindIt) {
  load(3, [](int i) { return orderRow(i); });
  // One scripted answer serves all three cancels, as the three ok lines at the end show.
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "ok"}}}));
  DialogResponder responder;
  responder.act([](QDialog*) {});  // the result box stays open
  const int before = trade.answered();
  const int sent = trade.sentCount();
  model->cancelByList({"5000", "5001"});
  model->cancelByList({"5002"});
  EXPECT_EQ(trade.sentCount(), sent + 1) << "the second list waits for the first";
  ASSERT_TRUE(trade.waitForAnswers(before + 3));
  QStringList orders;
  // This takes all requests since the batch began, whatever their function. A list query in
  // between would add an empty order number, so the comparison also shows that nothing was sent
  // among the cancels.
  for (const ScriptedTrade::Sent& s : trade.sent().mid(sent)) orders << s.param("ordersno");
  EXPECT_EQ(orders, (QStringList{"5000", "5001", "5002"}));
  // The second list raises the total of the open box to three; it does not start a new count.
  EXPECT_EQ(model->resultBox()->form().label_progress->text(), "3/3笔");
  EXPECT_EQ(todaytest::boxText(model->resultBox()), "第1笔：ok\n第2笔：ok\n第3笔：ok");
}

TEST_F(CancelTest, AnEmptyBatchOnlyTellsTheUser) {
  DialogResponder responder;
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  // The notice is already answered when the call returns, so the checks need no waiting. The
  // result box must stay closed, since there would be no result to bring it to its end.
  model->cancelByList({});
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices.first().title, "撤单");
  EXPECT_EQ(notices.first().text, "无对应可撤委托！");
  EXPECT_EQ(trade.sentCount("420413"), 0);
  EXPECT_FALSE(model->resultBox()->isVisible());
}

TEST_F(CancelTest, DoubleClicks) {
  // Row 0 is final and row 1 pending. Each of the two clicks below has just one reason to be
  // ignored: the first hits a cancelable row in the check column, the second a normal column of a
  // final row.
  load(2, [](int i) { return orderRow(i, {{"orderstatus", i == 0 ? "6" : "2"}}); });
  ComDataModel* grid = model->getGridModel();
  model->cancelByIndex(grid->index(1, 0));
  model->cancelByIndex(grid->index(0, 3));
  EXPECT_EQ(trade.sentCount("420413"), 0) << "the check column and final orders send nothing";

  // Without confirmation a double click cancels at once.
  trade.GetConfig()->iCancleConfirm = 0;
  trade.answer("420413", ScriptedTrade::rows({{{"msgok", "done"}}}));
  {
    DialogResponder responder;
    responder.act([](QDialog*) {});  // the result box
    const int before = trade.answered();
    model->cancelByIndex(grid->index(1, 2));
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(trade.sent().last().param("ordersno"), "5001");
    // The box reloads the list when it closes, so the same two rows are scripted again. The
    // question further down needs row 1 to be a pending order still.
    trade.answer("420510", ScriptedTrade::generated(2, [](int i) { return orderRow(i, {{"orderstatus", i == 0 ? "6" : "2"}}); }));
    model->resultBox()->OnclickedCloseBtn();
    ASSERT_TRUE(trade.waitForAnswers(before + 2)) << "the reload after the box";
  }
  // Otherwise the question decides.
  trade.GetConfig()->iCancleConfirm = 1;
  DialogResponder responder;
  QStringList questions;
  // The question is refused, so no further cancel may go. Its text is built from the clicked row:
  // order 5001, code 600000 and quantity 100.
  todaytest::answerQuestion(responder, &questions, false);
  const int sent = trade.sentCount("420413");
  model->cancelByIndex(grid->index(1, 2));
  EXPECT_EQ(trade.sentCount("420413"), sent);
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().title, "撤单");
  EXPECT_EQ(questions, QStringList{"撤销委托号：5001\n股票代码：600000 \n委托数量：100 \n"});
  EXPECT_EQ(responder.seen().first().buttons, (QStringList{"确定", "取消"}));
}

}  // namespace
