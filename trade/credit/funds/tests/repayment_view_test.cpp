// The cash repayment page against the scripted trader: the form in both
// modes, the amount due, the contract combo fed by the embedded list, the
// two repayments with their confirmation and what each answer leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <map>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/queries/query_margin_trading_view.h"
#include "trade/credit/queries/query_short_selling_view.h"
#include "trade/credit/funds/repayment_view.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/queries/tests/contracts_fixture.h"
#include "trade/credit/common/tests/credit_model_fixture.h"

namespace {

using contracttest::marginRow;
using contracttest::shortRow;
using credittest::Notice;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;
using orvex::testing::waitUntil;

// One row of the amount due query. The amount is passed as text, so the cases can also give the
// page values that are no number.
QJsonObject due(const QString& fpaybal) { return {{"fundid", "120000889"}, {"fpaybal", fpaybal}}; }

// Holds one page on one scripted trade. The tests script the answers, drive the form through ui(),
// and read what was sent from the trade and which boxes opened from the responder.
class Repayment : public ::testing::Test {
 protected:
  // The second number is the credit fund account, the one the page's requests are expected to
  // carry.
  Repayment() { trade.login("120000888", "120000889"); }
  // Members are destroyed in reverse order, which would take the responder before the page. The
  // reset makes the page go first, while the trade and the responder both still exist.
  ~Repayment() override { page.reset(); }

  // Can be called again in a test: the new page is built first and the old one is deleted when the
  // pointer is assigned. The window is activated because several tests depend on keyboard focus. A
  // failed ASSERT here leaves this helper, not the test.
  void open(const QString& mode = "RZ") {
    page = std::make_unique<CRepaymentView>(&trade, R"({"custid":"120000888"})", mode);
    page->resize(900, 400);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), orvex::testing::kEventMs));
  }
  // Opens the margin page and loads the amount due and two contracts.
  void load(const QString& fpaybal = "31670.63") {
    trade.answer("420913", ScriptedTrade::rows({due(fpaybal)}));
    trade.answer("420921", ScriptedTrade::rows({marginRow(1), marginRow(2, {{"stkname", "宁德时代"}})}));
    open();
    // The count is taken just before the refresh, which leads to two answers: the amount due and
    // the contract list.
    const int before = trade.answered();
    page->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
  }
  // The struct is const but the widgets it points to are not, so tests can type and click through
  // it.
  const Ui_CRepaymentView& ui() const { return page->form(); }
  QStringList comboItems() const {
    QStringList items;
    for (int i = 0; i < ui().repayOrderCombx->count(); ++i) items << ui().repayOrderCombx->itemText(i);
    return items;
  }
  // Copies the requests of one function in the order they were sent, so tests can check both how
  // many there were and what they carried.
  QList<ScriptedTrade::Sent> sentOf(const QString& funcid) const {
    QList<ScriptedTrade::Sent> found;
    for (const ScriptedTrade::Sent& s : trade.sent())
      if (s.funcid == funcid) found << s;
    return found;
  }
  // Types `amount` into the field as a user does and leaves it.
  void typeAmount(const QString& amount) {
    ui().repayAmountDspx->setFocus();
    // Cleared first, or the keys would go into the amount already there.
    ui().repayAmountDspx->clear();
    QTest::keyClicks(ui().repayAmountDspx, amount);
    // Moving the focus away ends the edit and gives the amount its two decimals: "12.5" becomes
    // "12.50".
    ui().repayConfirmBtn->setFocus();
  }
  // Accepts the confirmation, keeping its message.
  void confirm(QString* message, bool accept = true) {
    // Queued for the next dialog and run when it opens. The pointer is copied into the closure, so
    // the string must live until that dialog has closed; null means the message is not wanted.
    responder.act([message, accept](QDialog* dialog) {
      const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
      if (message) *message = text ? text->text() : QString();
      accept ? dialog->accept() : dialog->reject();
    });
  }

  // Declared before the page, which keeps a pointer to it, so that it outlives the page.
  ScriptedTrade trade;
  std::unique_ptr<CRepaymentView> page;
  DialogResponder responder;
};

TEST_F(Repayment, TheModesGiveTheirTitleAndTheirContractList) {
  struct Case {
    const char* mode;
    const char* title;
    bool margin;
  };
  // Only "RZ" gives the margin page. An unknown mode and an empty one both fall back to the
  // interest page with the short selling list.
  for (const Case& c : {Case{"RZ", "信用-直接还款", true}, Case{"RQ", "信用-息费还款", false},
                        Case{"XQ", "信用-息费还款", false}, Case{"", "信用-息费还款", false}}) {
    open(c.mode);
    EXPECT_EQ(page->caption()->form().titleLbl->text(), c.title) << c.mode;
    EXPECT_EQ(page->marginMode(), c.margin) << c.mode;
    // For a given mode one of these two casts succeeds and the other gives null, so the list's
    // real type is checked and not just its presence.
    EXPECT_EQ(qobject_cast<CQueryMarginTradingView*>(page->contractList()) != nullptr, c.margin) << c.mode;
    EXPECT_EQ(qobject_cast<CQueryShortSellingView*>(page->contractList()) != nullptr, !c.margin) << c.mode;
    EXPECT_EQ(page->contractList()->parentWidget(), page.get());
    EXPECT_EQ(comboItems(), QStringList({"全部"}));
    EXPECT_EQ(ui().repayValueLbl->text(), "");
  }
  // Four pages have been opened on this trade by now, and none of them sent a query by itself.
  EXPECT_EQ(trade.sentCount(), 0) << "nothing is sent before the first refresh";
  // From here on the checks look at the last page opened. The order of the currencies matters: the
  // request carries the number in front of the name, so index 1 is sent as "1".
  QStringList currencies;
  for (int i = 0; i < ui().moneyTypeCombx->count(); ++i) currencies << ui().moneyTypeCombx->itemText(i);
  EXPECT_EQ(currencies, QStringList({"0：人民币", "1：美元", "2：港币"}));
  EXPECT_EQ(ui().repayAmountDspx->property("InputType").toInt(), 2);
  EXPECT_EQ(ui().repayAmountDspx->decimals(), 2);
  EXPECT_DOUBLE_EQ(ui().repayAmountDspx->maximum(), 9999999999.0);
  EXPECT_EQ(ui().scrollArea->width(), 280);
  EXPECT_EQ(ui().repaymentVlayout->itemAt(0)->widget(), page->caption());
  // The field's own line edit aside, Tab goes on to the button.
  QWidget* next = ui().repayAmountDspx->nextInFocusChain();
  while (next && ui().repayAmountDspx->isAncestorOf(next)) next = next->nextInFocusChain();
  EXPECT_EQ(next, ui().repayConfirmBtn);
}

TEST_F(Repayment, TheRefreshAsksTheAmountDueAndTheContracts) {
  struct Case {
    const char* mode;
    const char* contracts;
  };
  for (const Case& c : {Case{"RZ", "420921"}, Case{"RQ", "420923"}}) {
    // A new trade for each mode starts its counts at zero. It is declared before the view and so
    // is destroyed after it.
    ScriptedTrade fresh;
    fresh.login("120000888", "120000889");
    fresh.answer("420913", ScriptedTrade::rows({due("12.30")}));
    // A list without rows is still an answer and counts towards the two waited for below.
    fresh.answer(c.contracts, ScriptedTrade::rows({}));
    CRepaymentView view(&fresh, R"({"custid":"120000888"})", c.mode);
    view.RefreshFormInfo();
    ASSERT_TRUE(fresh.waitForAnswers(2)) << c.mode;
    const QList<ScriptedTrade::Sent> sent = fresh.sent();
    ASSERT_EQ(sent.size(), 2) << c.mode;
    EXPECT_EQ(sent[0].funcid, "420913");
    EXPECT_EQ(sent[0].kind, 2);
    // Compares the parameter names as a whole and in order, so an added, missing or moved one
    // fails.
    EXPECT_EQ(sent[0].names(), QStringList({"fundid", "moneytype"}));
    EXPECT_EQ(sent[0].param("fundid"), "120000889");
    EXPECT_EQ(sent[0].param("moneytype"), "0");
    // The amount due is asked first with the same function in both modes; the contract list's
    // function is what differs.
    EXPECT_EQ(sent[1].funcid, c.contracts);
    EXPECT_EQ(view.form().repayValueLbl->text(), "12.30");
  }
}

TEST_F(Repayment, TheAmountDueIsShownWithALeadingZeroAndTheLastRowWins) {
  struct Case {
    QList<QJsonObject> rows;
    QString shown;
  };
  // Where there are several rows the last one counts and they are not added up: 1.00, 2.00 and .75
  // show 0.75, not 3.75.
  const Case cases[] = {
      {{due(".50")}, "0.50"},
      {{due("12.30")}, "12.30"},
      {{due("1.00"), due("2.00"), due(".75")}, "0.75"},
      {{due("8.00"), due("99.10")}, "99.10"},
      // The last row without the amount: not known, never a blank.
      {{due("8.00"), QJsonObject{{"other", "x"}}}, "--"},
      // Every amount with two decimals; no number is no amount.
      {{due("nan")}, "--"},
      {{due("inf")}, "--"},
      {{due("abc")}, "--"},
      {{due("-100")}, "-100.00"},
      {{due("31670.6")}, "31670.60"},
      {{due("4.00")}, "4.00"},
  };
  // One page serves the whole table, so a case has to replace what the one before it left. The
  // last one leaves 4.00, which the check after the loop relies on.
  open();
  for (const Case& c : cases) {
    trade.answer("420913", ScriptedTrade::rows(c.rows));
    const int before = trade.answered();
    page->sendQueryTotalAmount();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(ui().repayValueLbl->text(), c.shown);
    // With "全部" chosen, the label and the amount the page keeps must agree.
    EXPECT_EQ(page->totalAmount(), c.shown);
  }
  // No rows keep what was shown.
  trade.answer("420913", ScriptedTrade::rows({}));
  // Counted again, since the wait goes by the total of answers and the loop has raised it.
  const int before = trade.answered();
  page->sendQueryTotalAmount();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(ui().repayValueLbl->text(), "4.00");
}

// A failed amount due shows none: no figure of the earlier answer stands
// beside the failure.
// What is owed is the page's own figure: a failure to read it is said in
// the page's caption, as a refusal, with no box.
TEST_F(Repayment, FailedAmountQueriesAreToldAndClearTheLabel) {
  open();
  // The caption belongs to the page and stays the same through the test, so one pointer serves for
  // each of the outcomes.
  const CResultLabel* caption = page->caption()->form().queryResult;
  trade.answer("420913", ScriptedTrade::rows({due("5.00")}));
  page->sendQueryTotalAmount();
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(caption->fullText(), "");

  // The earlier 5.00 is still on the label here, so the empty label below shows that the error
  // cleared it.
  trade.answer("420913", ScriptedTrade::error(-120, "资金账号不存在"));
  page->sendQueryTotalAmount();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(caption->fullText(), "应还金额查询失败：资金账号不存在（错误代码：-120）");
  EXPECT_EQ(ui().repayValueLbl->text(), "");
  EXPECT_EQ(page->totalAmount(), "");

  trade.answer("420913", ScriptedTrade::timeout());
  page->sendQueryTotalAmount();
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(caption->fullText(), "应还金额查询超时...");
  EXPECT_EQ(ui().repayValueLbl->text(), "");

  // Shown again by a good answer, then a query the trader would not send.
  trade.answer("420913", ScriptedTrade::rows({due("5.00")}));
  const int answered = trade.answered();
  page->sendQueryTotalAmount();
  ASSERT_TRUE(trade.waitForAnswers(answered + 1));
  ASSERT_EQ(ui().repayValueLbl->text(), "5.00");
  EXPECT_EQ(caption->fullText(), "") << "nothing to say once it is shown";

  // The refusal is reported within the call itself. No answer will come, so the caption is read at
  // once without a wait.
  trade.refuseNext();
  page->sendQueryTotalAmount();
  EXPECT_EQ(caption->fullText(), "请求失败！");
  EXPECT_EQ(ui().repayValueLbl->text(), "");
  // Gives a box that opens late the time to appear before its absence is checked.
  orvex::testing::settle(30);
  EXPECT_TRUE(responder.seen().isEmpty()) << "no box";
}

TEST_F(Repayment, TheListedContractsFillTheComboAndANegativeCountLeavesIt) {
  load();
  EXPECT_EQ(comboItems(), QStringList({"全部", "1001:浦发银行", "1002:宁德时代"}));
  // The contracts alone, without the "全部" that the combo puts in front of them.
  EXPECT_EQ(page->getAllSNO(), QStringList({"1001:浦发银行", "1002:宁德时代"}));
  EXPECT_EQ(ui().repayOrderCombx->currentIndex(), 0);
  EXPECT_EQ(ui().repayValueLbl->text(), "31670.63");

  // An error of the list leaves the items and the amount typed; what the
  // chosen contract owes was the earlier list's and goes.
  ui().repayOrderCombx->setCurrentIndex(2);
  ASSERT_FALSE(ui().repayValueLbl->text().isEmpty());
  typeAmount("20");
  trade.answer("420921", ScriptedTrade::error(-5, "系统忙"));
  // Refreshes the list alone. The wait below is for the third answer since the start: two from the
  // loading and this one.
  page->contractList()->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(comboItems(), QStringList({"全部", "1001:浦发银行", "1002:宁德时代"}));
  EXPECT_EQ(ui().repayOrderCombx->currentIndex(), 2);
  EXPECT_EQ(ui().repayValueLbl->text(), "");
  EXPECT_EQ(ui().repayAmountDspx->text(), "20.00");

  // Zero contracts leave "全部" alone, showing the amount due.
  trade.answer("420921", ScriptedTrade::rows({}));
  page->contractList()->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(comboItems(), QStringList({"全部"}));
  EXPECT_EQ(ui().repayValueLbl->text(), "31670.63");
}

TEST_F(Repayment, RepaidContractsAreNotOffered) {
  trade.answer("420913", ScriptedTrade::rows({due("1.00")}));
  // The first row carries lifestatus "1" and is left out of the combo, although the list answered
  // with two rows. The second takes its name from the fixture.
  trade.answer("420921", ScriptedTrade::rows({marginRow(1, {{"lifestatus", "1"}}), marginRow(2)}));
  open();
  page->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(comboItems(), QStringList({"全部", "1002:浦发银行"}));
}

TEST_F(Repayment, ChoosingAContractShowsItsOutstandingAmount) {
  load();
  ui().repayAmountDspx->setValue(5);
  // The amount of 5 was entered for the former choice, so it does not carry over to the contract
  // now chosen.
  ui().repayOrderCombx->setCurrentIndex(1);
  EXPECT_EQ(ui().repayValueLbl->text(), "1012.75") << "balance and expected interest";
  EXPECT_EQ(ui().repayAmountDspx->text(), "") << "a new choice clears the amount";

  // A click on a list row selects its item; an unlisted number changes nothing.
  emit page->contractList()->snoChosed("1002");
  // Both contracts owe the same 1012.75, so it is the index that shows which one is chosen.
  EXPECT_EQ(ui().repayOrderCombx->currentIndex(), 2);
  EXPECT_EQ(ui().repayValueLbl->text(), "1012.75");
  // The combo has no item with this number, so the choice made by the signal before it stays.
  emit page->contractList()->snoChosed("4711");
  EXPECT_EQ(ui().repayOrderCombx->currentIndex(), 2);

  // A real click on the first row of the grid.
  auto* grid = page->contractList()->getTableView();
  const QRect cell = grid->visualRect(grid->model()->index(0, 2));
  ASSERT_TRUE(cell.isValid());
  // An item view takes its mouse events on the viewport, and visualRect is in viewport
  // coordinates, so the click is sent there and not to the grid itself.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(ui().repayOrderCombx->currentIndex(), 1);

  ui().repayOrderCombx->setCurrentIndex(0);
  EXPECT_EQ(ui().repayValueLbl->text(), "31670.63");
}

TEST_F(Repayment, AClickOnTheAmountDueCopiesItAndTheResetEmptiesTheField) {
  load("1000.00");
  QTest::mouseClick(ui().repayValueLbl, Qt::LeftButton);
  // Clicking the label copies the figure into the field, decimals included.
  EXPECT_EQ(ui().repayAmountDspx->text(), "1000.00");
  QTest::mouseClick(ui().resetLbl, Qt::LeftButton);
  EXPECT_EQ(ui().repayAmountDspx->text(), "");
  EXPECT_TRUE(waitUntil([&] { return ui().repayAmountDspx->hasFocus(); }));

  // An amount due that is not known is no amount to take over.
  for (const char* unknown : {"", "--"}) {
    // Set on the label directly, in place of an answer that gives no amount. The reset has left
    // the field empty, so something wrongly copied would show.
    ui().repayValueLbl->setText(QString::fromLatin1(unknown));
    QTest::mouseClick(ui().repayValueLbl, Qt::LeftButton);
    EXPECT_EQ(ui().repayAmountDspx->text(), "") << unknown;
  }
}

TEST_F(Repayment, ReturnMovesOnOnlyFromAFilledAmount) {
  load();
  ui().repayAmountDspx->setFocus();
  // The focus arrives only once the window is active, which takes the event loop, so it is waited
  // for before a key is sent.
  ASSERT_TRUE(waitUntil([&] { return ui().repayAmountDspx->hasFocus(); }));
  ui().repayAmountDspx->clear();
  QTest::keyClick(ui().repayAmountDspx, Qt::Key_Return);
  EXPECT_TRUE(ui().repayAmountDspx->hasFocus()) << "an empty amount keeps the focus";

  QTest::keyClicks(ui().repayAmountDspx, "25");
  QTest::keyClick(ui().repayAmountDspx, Qt::Key_Return);
  EXPECT_TRUE(waitUntil([&] { return ui().repayConfirmBtn->hasFocus(); }));

  // Return on the button with an empty amount asks for one and goes back.
  ui().repayAmountDspx->clear();
  QList<Notice> notices;
  // Queued before the key press, because the notice opens and closes while the press is being
  // handled.
  credittest::answerNotice(responder, &notices);
  QTest::keyClick(ui().repayConfirmBtn, Qt::Key_Return);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].title, "还款");
  EXPECT_EQ(notices[0].text, "请输入还款金额！");
  // Asks the page for its focus widget instead of using hasFocus: the answer holds even if the
  // window is not yet active again after the box.
  EXPECT_EQ(page->focusWidget(), ui().repayAmountDspx) << "the focus goes back to the amount";
  // Neither kind of repayment may have gone out, so both functions are counted.
  EXPECT_EQ(sentOf("420417").size() + sentOf("420419").size(), 0);
}

TEST_F(Repayment, AnEmptyAmountOrADeclinedConfirmationSendsNothing) {
  load();
  QList<Notice> notices;
  credittest::answerNotice(responder, &notices);
  QTest::mouseClick(ui().repayConfirmBtn, Qt::LeftButton);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].text, "请输入还款金额！");
  // A typed 0 is treated like an empty field: the same notice, and no confirmation.
  typeAmount("0");
  credittest::answerNotice(responder, &notices);
  QTest::mouseClick(ui().repayConfirmBtn, Qt::LeftButton);
  ASSERT_EQ(notices.size(), 2);
  EXPECT_EQ(notices[1].text, "请输入还款金额！") << "an amount of 0 repays nothing";
  EXPECT_EQ(sentOf("420417").size(), 0u);

  typeAmount("1000");
  QString message;
  confirm(&message, false);
  QTest::mouseClick(ui().repayConfirmBtn, Qt::LeftButton);
  // The confirmation gives the currency's name without the number in front of it, and the amount
  // with two decimals.
  EXPECT_EQ(message, "还款币种：人民币\n还款金额：1000.00元\n");
  EXPECT_EQ(ui().repayAmountDspx->text(), "1000.00") << "a declined repayment keeps the amount";
  // A request sent late would appear in this time, so the zero below is not read too early.
  orvex::testing::settle(30);
  EXPECT_EQ(sentOf("420417").size() + sentOf("420419").size(), 0);
}

TEST_F(Repayment, AllSendsTheCashRepaymentAndAContractItsOwnRepayment) {
  load();
  trade.answer("420417", ScriptedTrade::rows({{{"fundeffect", "1000.00"}}}));
  trade.answer("420419", ScriptedTrade::rows({{{"fundeffect", "12.50"}}}));
  // Each success shows the amount applied.
  QList<Notice> results;

  // Index 1 is the US dollar. It should show up as "美元" in the confirmation and as "1" in the
  // request.
  ui().moneyTypeCombx->setCurrentIndex(1);
  typeAmount("1000");
  QString message;
  confirm(&message);
  credittest::answerNotice(responder, &results);
  QTest::mouseClick(ui().repayConfirmBtn, Qt::LeftButton);
  EXPECT_EQ(message, "还款币种：美元\n还款金额：1000.00元\n");
  // Five requests: two from the loading, the repayment itself, and the two queries that follow a
  // repayment made.
  ASSERT_TRUE(trade.waitForSent(5));
  const QList<ScriptedTrade::Sent> cash = sentOf("420417");
  ASSERT_EQ(cash.size(), 1);
  EXPECT_EQ(cash[0].kind, 2);
  // With "全部" chosen the request names no contract, so there is no orderdate and no ordersno among
  // the parameters.
  EXPECT_EQ(cash[0].names(), QStringList({"fundid", "moneytype", "fundeffect", "remark"}));
  EXPECT_EQ(cash[0].param("fundid"), "120000889");
  EXPECT_EQ(cash[0].param("moneytype"), "1");
  EXPECT_EQ(cash[0].param("fundeffect"), "1000.00");
  EXPECT_EQ(cash[0].param("remark"), "");
  EXPECT_EQ(ui().repayAmountDspx->text(), "");
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  // The queries that follow the first repayment must be answered before the second is filled in,
  // or a list could arrive while the form is being used.
  ASSERT_TRUE(trade.waitForAnswers(trade.sentCount()));

  ui().moneyTypeCombx->setCurrentIndex(0);
  // Chosen before the amount is typed, because a new choice clears the field.
  ui().repayOrderCombx->setCurrentIndex(2);
  typeAmount("12.5");
  confirm(&message);
  credittest::answerNotice(responder, &results);
  QTest::mouseClick(ui().repayConfirmBtn, Qt::LeftButton);
  EXPECT_EQ(message, "还款币种：人民币\n还款金额：12.50元\n");
  const QList<ScriptedTrade::Sent> contract = sentOf("420419");
  ASSERT_EQ(contract.size(), 1);
  EXPECT_EQ(contract[0].kind, 2);
  EXPECT_EQ(contract[0].names(), QStringList({"fundid", "moneytype", "orderdate", "ordersno", "fundeffect", "remark"}));
  EXPECT_EQ(contract[0].param("moneytype"), "0");
  // The date is nowhere on the form. It comes from the list's row for the chosen contract.
  EXPECT_EQ(contract[0].param("orderdate"), "20261101");
  EXPECT_EQ(contract[0].param("ordersno"), "1002");
  EXPECT_EQ(contract[0].param("fundeffect"), "12.50");
  // The repayment by contract sends "0" as its remark, where the cash repayment sends an empty
  // one.
  EXPECT_EQ(contract[0].param("remark"), "0");
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  ASSERT_EQ(results.size(), 2);
  EXPECT_EQ(results[0].text, "还款成功，实际还款金额为：1000.00");
  EXPECT_EQ(results[1].text, "还款成功，实际还款金额为：12.50");
}

TEST_F(Repayment, WhatWasConfirmedIsSentEvenWhenTheListCameAgainMeanwhile) {
  load();
  trade.answer("420419", ScriptedTrade::rows({{{"fundeffect", "12.50"}}}));
  ui().repayOrderCombx->setCurrentIndex(2);
  typeAmount("12.5");
  QList<Notice> results;
  // Runs inside the open confirmation, so the list is refreshed while the repayment is still
  // waiting for the user's reply.
  responder.act([&](QDialog* dialog) {
    // The contract list answers while the question is open, the contract
    // still listed: the choice and the amount typed stay.
    trade.answer("420921", ScriptedTrade::rows({marginRow(1), marginRow(2, {{"stkname", "宁德时代"}})}));
    const int before = trade.answered();
    page->contractList()->RefreshFormInfo();
    EXPECT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(ui().repayOrderCombx->currentIndex(), 2);
    EXPECT_EQ(ui().repayAmountDspx->text(), "12.50");
    dialog->accept();
  });
  credittest::answerNotice(responder, &results);
  QTest::mouseClick(ui().repayConfirmBtn, Qt::LeftButton);
  // Had the refresh moved the choice back to "全部", the cash repayment would have been sent instead
  // of the contract's.
  ASSERT_EQ(sentOf("420417").size(), 0);
  const QList<ScriptedTrade::Sent> sent = sentOf("420419");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].param("ordersno"), "1002");
  EXPECT_EQ(sent[0].param("orderdate"), "20261101");
  EXPECT_EQ(sent[0].param("fundeffect"), "12.50");
  ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
}

TEST_F(Repayment, TheAnswersOfARepayment) {
  struct Case {
    const char* what;
    ScriptedTrade::Answer answer;
    QString title, text;  // "" shows nothing
    bool refreshes;
    // The amount after the answer: a repayment made clears it, one refused
    // or of unknown outcome leaves it to be read (the lock keeps it from
    // going twice).
    const char* amount = "";
  };
  // An answer that holds an object where the other cases have an array of rows.
  ScriptedTrade::Answer single;
  single.object = QJsonObject{{"fundeffect", "7.00"}};
  // The three rows add up to 1000.00, yet the last one's 997.00 is reported. A last row without
  // the field shows "--" even though the row before has 3.00. The answer without an array opens no
  // box and asks nothing again, but clears the amount. A time-out asks again, because the debt may
  // have changed.
  const Case cases[] = {
      {"three rows",
       ScriptedTrade::rows({{{"fundeffect", "1.00"}}, {{"fundeffect", "2.00"}}, {{"fundeffect", "997.00"}}}), "还款结果",
       "还款成功，实际还款金额为：997.00", true},
      {"a row without the field", ScriptedTrade::rows({{{"fundeffect", "3.00"}}, {{"other", "x"}}}), "还款结果",
       "还款成功，实际还款金额为：--", true},
      {"no array", single, "", "", false},
      {"the gateway's error", ScriptedTrade::error(-130, "可用资金不足"), "还款",
       "还款失败：可用资金不足（错误代码：-130）", false, "1000.00"},
      {"the session's time-out", ScriptedTrade::timeout(), "还款", "还款请求超时，结果未知，请刷新后确认", true,
       "1000.00"},
  };
  load();
  // The trade's counts run through the whole table, so the earlier requests of each function are
  // carried along here. An entry not yet there starts at 0.
  std::map<QString, int> sentBefore;
  for (const Case& c : cases) {
    for (const char* funcid : {"420417", "420419"}) {
      // Each case starts from a free form (a time-out locks it).
      page->sendGuard()->refreshAsked();
      // The pair acts as a refresh that was asked and answered well, without sending the queries,
      // so the counts below stay exact.
      page->sendGuard()->refreshAnswered(true);
      const bool byContract = QLatin1String(funcid) == QLatin1String("420419");
      // Set before the amount further down, since choosing another item clears the field.
      ui().repayOrderCombx->setCurrentIndex(byContract ? 1 : 0);
      trade.answer(funcid, c.answer);
      QList<Notice> notices;
      confirm(nullptr);
      // Queued only where a notice is expected. One left over would be spent on the next case's
      // confirmation.
      if (!c.text.isEmpty()) credittest::answerNotice(responder, &notices);
      // Taken before the repayment, so that the differences at the end count the queries it caused
      // and no others.
      const int totals = trade.sentCount("420913");
      const int lists = trade.sentCount("420921");
      const int before = trade.answered();
      ui().repayAmountDspx->setValue(1000);
      page->sendRepaymentReq();
      EXPECT_EQ(trade.sentCount(funcid), 1 + sentBefore[funcid]) << c.what;
      ++sentBefore[funcid];
      ASSERT_TRUE(trade.waitForAnswers(before + 1)) << c.what;
      if (c.refreshes) {
        // One answer for the repayment and two for the queries it set off: the amount due and the
        // list.
        ASSERT_TRUE(trade.waitForAnswers(before + 3)) << c.what;
      }
      // Leaves time for an extra query or notice, so that the counts below would catch it.
      orvex::testing::settle(20);
      EXPECT_EQ(ui().repayAmountDspx->text(), c.amount) << c.what << " " << funcid;
      ASSERT_EQ(notices.size(), c.text.isEmpty() ? 0 : 1) << c.what << " " << funcid;
      if (!c.text.isEmpty()) {
        EXPECT_EQ(notices[0].title, c.title) << c.what;
        EXPECT_EQ(notices[0].text.toStdString(), c.text.toStdString()) << c.what;
      }
      EXPECT_EQ(trade.sentCount("420913") - totals, c.refreshes ? 1 : 0) << c.what << " " << funcid;
      EXPECT_EQ(trade.sentCount("420921") - lists, c.refreshes ? 1 : 0) << c.what << " " << funcid;
    }
  }
}

// After a time-out the repayment may have been made: the form sends none
// until the user types an amount again or refreshes the page.
TEST_F(Repayment, ATimedOutRepaymentLocksTheFormUntilARefreshAnswered) {
  load();
  // Only the cash repayment is scripted to time out. The queries that follow it are answered
  // normally, which is what makes the lock visible.
  trade.answer("420417", ScriptedTrade::timeout());
  QList<Notice> notices;
  confirm(nullptr);
  credittest::answerNotice(responder, &notices);
  const int before = trade.answered();
  typeAmount("1000");
  page->sendRepaymentReq();
  EXPECT_FALSE(ui().repayConfirmBtn->isEnabled()) << "while the repayment is out";
  ASSERT_TRUE(trade.waitForAnswers(before + 3)) << "the answer, the amount due and the list";
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices[0].text, "还款请求超时，结果未知，请刷新后确认");
  // The page has by now asked the amount due and the list by itself and had both answered, and the
  // button is still locked. Those answers do not free it.
  EXPECT_FALSE(ui().repayConfirmBtn->isEnabled());
  // The amount set by the page (a click on the amount due) frees nothing;
  // the button and Return send nothing.
  ui().repayAmountDspx->setValue(500);
  // Calls the page's own send method, past the disabled button, so the refusal has to come from
  // the page and not from the widget.
  page->sendRepaymentReq();
  ui().repayConfirmBtn->setFocus();
  QTest::keyClick(ui().repayConfirmBtn, Qt::Key_Return);
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount("420417"), 1);
  // Typed by the user: still locked.
  typeAmount("600");
  EXPECT_FALSE(ui().repayConfirmBtn->isEnabled()) << "an edit frees nothing";
  // The user's refresh: what is owed asked again frees it once answered.
  ASSERT_TRUE(trade.waitForAllAnswers()) << "the edit's own queries first";
  // Taken once nothing is outstanding, so the next answer counted can only belong to the refresh
  // below.
  const int again = trade.answered();
  page->RefreshFormInfo();
  EXPECT_FALSE(ui().repayConfirmBtn->isEnabled()) << "until the refresh's answer";
  ASSERT_TRUE(trade.waitForAnswers(again + 1));
  EXPECT_TRUE(ui().repayConfirmBtn->isEnabled());
  // Freeing the form sends nothing by itself: the one request is still the repayment that timed
  // out.
  EXPECT_EQ(trade.sentCount("420417"), 1);
}

TEST_F(Repayment, ARepaymentNotSentIsToldUnderItsTitle) {
  load();
  struct Case {
    bool byContract;
    const char* title;
  };
  // The text is the same for both ways of repaying, but the title is "还款" for the cash repayment
  // and "提示" for the one by contract.
  for (const Case& c : {Case{false, "还款"}, Case{true, "提示"}}) {
    ui().repayOrderCombx->setCurrentIndex(c.byContract ? 1 : 0);
    typeAmount("10");
    QList<Notice> notices;
    confirm(nullptr);
    credittest::answerNotice(responder, &notices);
    // Set just before the click, because it applies to the next request, and that has to be the
    // repayment.
    trade.refuseNext();
    QTest::mouseClick(ui().repayConfirmBtn, Qt::LeftButton);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].title, c.title);
    EXPECT_EQ(notices[0].text, "请求失败！");
    EXPECT_EQ(ui().repayAmountDspx->text(), "10.00") << "kept to be sent again";
  }
}

TEST_F(Repayment, WithoutASessionNothingIsSent) {
  // Undoes the login made by the fixture, before the page is opened.
  trade.logout("120000888");
  open();
  page->RefreshFormInfo();
  ui().repayAmountDspx->setValue(10);
  // Both senders are called directly, without the confirmation, so the missing session is what
  // must stop them.
  page->sendCashRepaymentReq();
  page->sendRepaymentByStockReq();
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount(), 0);
}

TEST_F(Repayment, TheFactoryMakesBothPageTypes) {
  credit::setUpModule();
  for (const char* type : {"cash_repayment", "interest_repayment"}) {
    // The smart pointer owns the page, so it is deleted at the end of the pass, while the trade
    // still exists.
    std::unique_ptr<CZoTradePage> made(credit::createPage(type, R"({"custid":"120000888"})", &trade));
    ASSERT_TRUE(made) << type;
    // The factory returns the base page type. The cast shows that both types are made by the same
    // class and differ in their mode.
    auto* view = qobject_cast<CRepaymentView*>(made.get());
    ASSERT_TRUE(view) << type;
    EXPECT_EQ(view->marginMode(), QLatin1String(type) == QLatin1String("cash_repayment")) << type;
  }
}

}  // namespace

// The contracts listed again (a refresh, a repayment elsewhere, the link
// back) keep the contract chosen and the amount typed while the contract
// is listed; one gone starts the form over at "全部".
TEST_F(Repayment, AListAnsweredAgainKeepsTheChoiceAndTheTypedAmount) {
  load();
  struct Case {
    int chosen;
    QList<QJsonObject> listed;
    int shown;
    const char* amount;
  };
  // In the third case contract 1002 moves from index 2 to index 1 because 1001 is gone, and the
  // amount stays. In the fourth 1002 itself is gone, so the form returns to index 0 with an empty
  // amount.
  const Case cases[] = {
      {0, {marginRow(1), marginRow(2)}, 0, "500.00"},
      {2, {marginRow(1), marginRow(2)}, 2, "500.00"},
      {2, {marginRow(2)}, 1, "500.00"},
      {2, {marginRow(1)}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chosen " << c.chosen << " of " << c.listed.size());
    // Puts the full list back first, since the case before may have shortened it and the index
    // chosen below counts on both contracts.
    trade.answer("420921", ScriptedTrade::rows({marginRow(1), marginRow(2)}));
    int before = trade.answered();
    page->contractList()->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    ui().repayOrderCombx->setCurrentIndex(c.chosen);
    const QString chosen = ui().repayOrderCombx->currentText();
    typeAmount("500");
    trade.answer("420921", ScriptedTrade::rows(c.listed));
    before = trade.answered();
    page->contractList()->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(ui().repayOrderCombx->currentIndex(), c.shown);
    // The index may have moved, so the text is compared to show that it is still the same
    // contract.
    if (c.shown > 0) {
      EXPECT_EQ(ui().repayOrderCombx->currentText(), chosen);
    }
    EXPECT_EQ(ui().repayAmountDspx->text(), c.amount);
  }
}

// A repayment's answer that comes after the user typed the next amount
// keeps it; untouched, the amount repaid goes with the answer that made it.
TEST_F(Repayment, ALateAnswerKeepsTheAmountTypedSince) {
  load();
  const struct {
    const char* typed;  // "" types nothing
    // "25" is expected as typed, without decimals: the button is disabled while the repayment is
    // out and cannot take the focus, so typeAmount does not leave the field.
    const char* after;
  } cases[] = {{"", ""}, {"25", "25"}};
  for (const auto& c : cases) {
    // Held back until releaseHeld, which gives the test the time between request and answer to
    // type in.
    trade.setDelivery("420417", ScriptedTrade::Delivery::Held);
    trade.answer("420417", ScriptedTrade::rows({{{"fundeffect", "1000.00"}}}));
    QList<Notice> results;
    typeAmount("1000");
    confirm(nullptr);
    credittest::answerNotice(responder, &results);
    // The earlier case has already sent a repayment through this trade, so the new one is counted
    // from here.
    const int before = sentOf("420417").size();
    QTest::mouseClick(ui().repayConfirmBtn, Qt::LeftButton);
    ASSERT_EQ(sentOf("420417").size(), before + 1) << c.typed;
    EXPECT_EQ(ui().repayAmountDspx->text(), "1000.00") << "kept while the repayment is out";
    if (*c.typed) typeAmount(c.typed);
    // Exactly one answer was waiting. Releasing it delivers the success after the field has been
    // changed or left alone.
    ASSERT_EQ(trade.releaseHeld(), 1);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; })) << c.typed;
    EXPECT_EQ(results[0].text, "还款成功，实际还款金额为：1000.00");
    EXPECT_EQ(ui().repayAmountDspx->text(), c.after) << c.typed;
    // What the repayment's account move asks again, answered.
    ASSERT_TRUE(trade.waitForAllAnswers());
  }
}
