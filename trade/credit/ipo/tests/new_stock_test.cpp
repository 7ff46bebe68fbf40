// The subscription page over the scripted trader: today's issues with
// their marks, remarks and colours, the quotas, the purchasable quantity,
// choosing an issue, the confirmed subscription, the result tabs and the
// page's layout state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>

#include "common/controls/switch_ex.h"
#include "skin/skin.h"
#include "common/dialogs/trade_config.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/ipo/tests/new_stock_fixture.h"

namespace {

using namespace newstocktest;
using orvex::testing::settle;
using orvex::testing::waitUntil;

// Joins the gtest fixture with the page fixture. Each test gets its own trader, session and page,
// and the destructor of NewStockPage restores the shared settings, so tests may change them
// freely. A test scripts its answers first, then triggers the page, then waits on the trader's
// answer count before it reads the form.
class NewStock : public ::testing::Test, public NewStockPage {
 protected:
  // The page refreshed once, with today's issues and quotas answered.
  void refreshed(int answers = 3) {
    // The caller scripts today's issues, and the purchasable quantity if an issue will be chosen;
    // the empty quota answer is scripted here. Three answers are the list, the quotas and the
    // quantity of the first issue. With an empty list no issue is chosen and no quantity asked, so
    // such a caller passes 2.
    make();
    trade.answer("410224", ScriptedTrade::rows({}));
    page->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(answers));
  }
  QString text(int row, int col) { return page->todayModel()->getData(row, col); }
};

TEST_F(NewStock, TodaysIssuesAreAskedWithEmptyFiltersAndTheFirstIssueIsChosen) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}}));
  refreshed();
  const auto today = sentOf("410225");
  ASSERT_EQ(today.size(), 1);
  EXPECT_EQ(today[0].kind, 2);
  // QStringList compares by position, so this fixes the order of the parameters as well as their
  // names.
  EXPECT_EQ(today[0].names(), QStringList({"market", "fundid", "stkcode", "ipotype", "secuid"}));
  EXPECT_EQ(today[0].param("fundid"), "880001");
  for (const char* empty : {"market", "stkcode", "ipotype", "secuid"}) EXPECT_EQ(today[0].param(empty), "");
  EXPECT_EQ(ui()->resultLbl->text(), "查询结果: 共「2」条记录");

  EXPECT_EQ(ui()->lineEdit_code->text(), "787001");
  EXPECT_EQ(ui()->comboBox_name->currentText(), "科创新材");
  EXPECT_EQ(ui()->lineEdit_price->text(), "32.50");
  EXPECT_EQ(page->chosenMark(), "(科)");
  ASSERT_GE(sentOf("420410").size(), 1);
  // The first of possibly several queries is taken, because the code box can ask again for the
  // same issue at a later event.
  const auto canBuy = sentOf("420410").first();
  EXPECT_EQ(canBuy.names(),
            QStringList({"market", "fundid", "stkcode", "bankcode", "bsflag", "price", "credittype", "secuid"}));
  // Market 1 of the chosen issue leads to the session's Shanghai account E1, and the price is the
  // issue's own. The bank code goes out empty here although the session has B01; the subscription
  // itself, checked further down, does send it.
  EXPECT_EQ(flat(canBuy), QStringList({"market=1", "fundid=880001", "stkcode=787001", "bankcode=", "bsflag=0B",
                                        "price=32.50", "credittype=0", "secuid=E1"}));

  // The name list: one entry per issue, then the empty item.
  ASSERT_EQ(ui()->comboBox_name->count(), 3);
  EXPECT_EQ(ui()->comboBox_name->itemText(1), "创业智能");
  EXPECT_EQ(ui()->comboBox_name->itemText(2), "");
  // Grid rows and the issue list for the batch side.
  ComDataModel* m = page->todayModel();
  ASSERT_EQ(m->rowCount(), 2);
  // The grid name carries the board mark, here from kind 5, while the name list above shows the
  // plain name. Status "0" reads 未申购 and the second issue's "1" reads 已申购.
  EXPECT_EQ(QStringList({text(0, 0), text(0, 1), text(0, 2), text(0, 3), text(0, 4), text(0, 7)}),
            QStringList({"申购", "未申购", "科创新材(科)", "787001", "32.50", "股票"}));
  EXPECT_EQ(text(1, 1), "已申购");
  ASSERT_EQ(page->issueList().size(), 2);
  // Market 2 gives the Shenzhen account. issueList() keeps the answer's order and the marked names
  // for the batch side, while issues() finds the same issue by its code.
  EXPECT_EQ(page->issueList()[1].value("secuid"), "S1");
  EXPECT_EQ(page->issueList()[1].value("stkname"), "创业智能(创)");
  EXPECT_EQ(page->issueList()[0].value("maxqty"), "5000");
  EXPECT_EQ(page->issues().value("301101").secuid, "S1");
}

TEST_F(NewStock, BoardMarksByKindAndCode) {
  // Kind 5 gives one mark for two different codes, while kind 3 and an empty kind go by the start
  // of the code: 001201 is (深) and 605101 is (CDR), but 601001 has none under kind 3. Kind "55" is
  // compared whole, so it does not count as 5 and its mark comes from the code.
  struct Case {
    const char *substktype, *code, *mark;
  } cases[] = {{"5", "000001", "(科)"}, {"5", "601001", "(科)"},   {"3", "001201", "(深)"},
               {"3", "301201", "(创)"}, {"3", "732101", "(沪)"},   {"3", "605101", "(CDR)"},
               {"3", "609101", "(CDR)"}, {"3", "601001", ""},      {"", "001201", "(深)"},
               {"", "605001", "(CDR)"}, {"1", "600001", "(深CDR)"}, {"2", "600001", "(创)"},
               {"6", "600001", "(科CDR)"}, {"7", "600001", "(创)"}, {"8", "600001", "(创CDR)"},
               {"9", "600001", "(创企)"}, {"55", "001201", "(深)"}};
  for (const Case& c : cases)
    EXPECT_EQ(CNewStock::boardMark(c.substktype, c.code), QString::fromUtf8(c.mark))
        << c.substktype << " " << c.code;
}

TEST_F(NewStock, RemarksOnlyForTheListedKindsAndTheStatusColour) {
  // The arguments after the kind run as gaintype, voterighttype, vieflag and zczflag. A vieflag of
  // "2" adds no text, so the first case has three remarks, while "1" in the last case adds the
  // fourth. Kind 5 gets none from the very same flags.
  EXPECT_EQ(CNewStock::remarks("7", "1", "0", "2", "1"), QStringList({"目前未盈利", "不存在投票权差异", "注册制"}));
  EXPECT_EQ(CNewStock::remarks("5", "1", "0", "2", "1"), QStringList());
  EXPECT_EQ(CNewStock::remarks("1", "0", "1", "1", "0"),
            QStringList({"目前已盈利", "存在投票权差异", "具有协议控制架构", "非注册制"}));

  QJsonObject registered = issue("301101", "创业智能", "2", "7", "18.88");
  registered.insert("gaintype", "1");
  registered.insert("voterighttype", "0");
  registered.insert("vieflag", "2");
  registered.insert("zczflag", "1");
  // The STAR row is a copy with the same four flags, so its empty remark can only come from its
  // kind and not from absent fields.
  QJsonObject star = registered;
  star.insert("substktype", "5");
  star.insert("stkcode", "787001");
  star.insert("sbstatus", "1");
  QJsonObject noStatus = issue("001201", "深市电子", "2", "3", "12.36", "");
  trade.answer("410225", ScriptedTrade::rows({registered, star, noStatus}));
  refreshed();
  EXPECT_EQ(text(0, 8), "目前未盈利,不存在投票权差异,注册制");
  EXPECT_EQ(text(1, 8), "");
  EXPECT_EQ(text(0, 7), "股票");
  ComDataModel* m = page->todayModel();
  const QColor subscribed("#FF2A48");
  EXPECT_EQ(text(0, 1), "未申购");
  // An invalid variant means the model names no colour and the view uses its own, so a row not yet
  // subscribed looks like ordinary text.
  EXPECT_FALSE(m->data(m->index(0, 1), Qt::ForegroundRole).isValid()) << "default colour";
  EXPECT_EQ(text(1, 1), "已申购");
  EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>(), subscribed);
  EXPECT_EQ(text(2, 1), "已申购") << "an empty status counts as subscribed";
  EXPECT_EQ(m->data(m->index(2, 1), Qt::ForegroundRole).value<QColor>(), subscribed);
}

TEST_F(NewStock, NoIssuesAndFailedAnswers) {
  trade.answer("410225", ScriptedTrade::rows({}));
  // Two answers only, the list and the quotas: without an issue there is nothing to choose and no
  // quantity to ask for.
  refreshed(2);
  EXPECT_EQ(ui()->resultLbl->text(), "查询结果: 共「0」条记录");
  EXPECT_EQ(page->todayModel()->rowCount(), 0);
  // The one entry is the empty item that closes the list after the issues; it is there even when
  // there are none.
  EXPECT_EQ(ui()->comboBox_name->count(), 1);
  EXPECT_TRUE(ui()->lineEdit_code->text().isEmpty()) << "the panel stays as it was";

  // A good answer, then failures: the grid empties, the issue list stays.
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({}));
  page->OnReqTodayStockInfo();
  ASSERT_TRUE(waitUntil([&] { return page->todayModel()->rowCount() == 2; }));
  trade.answer("410225", ScriptedTrade::error(-1, "<b>系统繁忙</b>"));
  page->OnReqTodayStockInfo();
  ASSERT_TRUE(waitUntil([&] { return page->todayModel()->rowCount() == 0; }));
  EXPECT_EQ(ui()->resultLbl->text(), "<b>系统繁忙</b>") << "shown as typed";
  // The gateway's text is shown as plain text, so a tag in it appears as characters and is not
  // rendered.
  EXPECT_EQ(ui()->resultLbl->textFormat(), Qt::PlainText);
  // The lookup by code is emptied with the grid, so a code from the earlier answer no longer
  // counts as an issue of today, while issueList() still holds the two entries of the last good
  // answer.
  EXPECT_TRUE(page->issues().isEmpty());
  EXPECT_EQ(page->issueList().size(), 2);
  EXPECT_EQ(ui()->comboBox_name->count(), 1);
  // A failure that brings no text falls back to the page's own sentence, so the status line is not
  // left blank.
  trade.answer("410225", ScriptedTrade::error(-1, ""));
  page->OnReqTodayStockInfo();
  ASSERT_TRUE(waitUntil([&] { return ui()->resultLbl->text() == "请求失败，请重试！"; }));
}

// A list the gateway refuses says its reason in the status line without
// the gateway's bracketed code; a code alone says the request failed.
TEST_F(NewStock, AListsRefusalShowsItsReasonWithoutTheGatewaysCode) {
  make();
  // The pointer to member lets one loop drive all three list queries. In the third case the number
  // before the bracket goes as well as the bracket; in the fourth nothing is left after that, so
  // the general sentence appears.
  const struct {
    const char* funcid;
    void (CNewStock::*ask)();
    QString gateway;
    QString shown;
  } cases[] = {
      {"410225", &CNewStock::OnReqTodayStockInfo, "[-88]今日无新股发行", "今日无新股发行"},
      {"411518", &CNewStock::OnclickedQuery, "[-88]配号查询暂停服务", "配号查询暂停服务"},
      {"411519", &CNewStock::OnclickedQuery_win, "-411519[-88]中签查询暂停服务", "中签查询暂停服务"},
      {"410225", &CNewStock::OnReqTodayStockInfo, "[-88]", "请求失败，请重试！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gateway.toStdString());
    trade.answer(c.funcid, ScriptedTrade::error(-88, c.gateway));
    // Taken before the request, so the wait below is for this answer and not an earlier one. Each
    // expected text differs from that of the case before it, so a status line left unchanged
    // cannot pass.
    const int before = trade.answered();
    (page.get()->*c.ask)();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    ASSERT_TRUE(waitUntil([&] { return ui()->resultLbl->text() == c.shown; }))
        << qPrintable(ui()->resultLbl->text());
  }
}

TEST_F(NewStock, QuotasCountOnlyTheSessionsCreditAccounts) {
  trade.answer("410225", ScriptedTrade::rows({}));
  make();
  // maxqty1 of the Shanghai record is the STAR quota. The third record has a known account but
  // market 5, and its quantity of 1 turns up in no label. The labels group the digits, as in
  // 12,000, while the getters return the bare number.
  trade.answer("410224", ScriptedTrade::rows({{{"market", "1"}, {"secuid", "E1"}, {"maxqty", "12000"},
                                               {"maxqty1", "5000"}},
                                              {{"market", "2"}, {"secuid", "S1"}, {"maxqty", "8500"}},
                                              {{"market", "5"}, {"secuid", "E1"}, {"maxqty", "1"}}}));
  page->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(ui()->label_hu_v->text(), "12,000");
  EXPECT_EQ(ui()->label_ke_v->text(), "5,000");
  EXPECT_EQ(ui()->label_shen_v->text(), "8,500");
  EXPECT_EQ(page->shanghaiQuota(), "12000");
  EXPECT_EQ(page->starQuota(), "5000");
  EXPECT_EQ(page->shenzhenQuota(), "8500");
  EXPECT_TRUE(sentOf("410224")[0].names() == QStringList()) << "no parameters of the page's own";

  // A Shanghai record of an account that is no credit account of the session.
  trade.answer("410224", ScriptedTrade::rows({{{"market", "1"}, {"secuid", "X9"}, {"maxqty", "99000"},
                                               {"maxqty1", "99000"}}}));
  // Each good answer replaces all three quotas. The Shanghai record is dropped for its account X9,
  // and Shenzhen, absent from this answer, falls to 0 too instead of keeping its 8500.
  page->OnReqLimitMoney();
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(ui()->label_hu_v->text(), "0") << "the labels say what the quotas are";
  EXPECT_EQ(ui()->label_ke_v->text(), "0");
  EXPECT_EQ(ui()->label_shen_v->text(), "0");
  EXPECT_EQ(page->shanghaiQuota(), "0");
  EXPECT_EQ(page->starQuota(), "0");
  EXPECT_EQ(page->shenzhenQuota(), "0");

  // The page's own figures: the failure is said in its caption, no box.
  trade.answer("410224", ScriptedTrade::error(-5, "系统忙"));
  const int before = trade.answered();
  page->OnReqLimitMoney();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  // Leaves time for a message box to come up, so the empty list of seen dialogs means that none
  // was shown.
  orvex::testing::settle(30);
  EXPECT_TRUE(responder.seen().isEmpty());
  EXPECT_EQ(ui()->resultLbl->text(), "额度查询失败：系统忙（错误代码：-5）");
  // No quota is known after a failure: none of an earlier answer stands beside it.
  for (QLabel* quota : {ui()->label_hu_v, ui()->label_shen_v, ui()->label_ke_v}) EXPECT_EQ(quota->text(), "--");
  // The labels tell an unknown quota, "--", from a quota of zero, but the getter gives "0" for
  // both.
  EXPECT_EQ(page->shanghaiQuota(), "0");
}

TEST_F(NewStock, PurchasableQuantityTakesTheSmallerOnlyWhenItIsPositive) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({}));
  refreshed();
  // The rule is the smaller of the two numbers, with the second ignored unless it is positive. So
  // 500 and 300 give 300, 500 and 0 give 500, 500 and 800 give 500, and "abc", which is no number,
  // leaves 500.
  struct Case {
    QString max, sg, shown;
  } cases[] = {{"500", "300", "300"}, {"500", "0", "500"}, {"500", "800", "500"}, {"500", "abc", "500"}};
  for (const Case& c : cases) {
    trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", c.max}, {"sgmaxstkqty", c.sg}}}));
    const int before = trade.answered();
    page->OnReqCanBuy("787001");
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(ui()->label_maxcanbuy_v->text(), c.shown) << c.sg.toStdString();
    // The quantity found is also put into the box, and the label beside it spells the same number
    // in Chinese; the three have to agree.
    EXPECT_EQ(ui()->spinBox->value(), c.shown.toInt());
    EXPECT_EQ(ui()->label_total_vol->text(), CreditFunc::intToChinese(c.shown.toInt()) + " 股");
    EXPECT_TRUE(ui()->label_maxcanbuy->isVisibleTo(page.get()));
  }

  // After a failure the reason takes the place of the number and the caption of the maximum is
  // hidden, since there is no maximum to name. The box is checked by text() because a cleared
  // QSpinBox can still report its last value().
  trade.answer("420410", ScriptedTrade::timeout());
  int before = trade.answered();
  page->OnReqCanBuy("787001");
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(ui()->label_maxcanbuy_v->text(), "请求超时");
  EXPECT_FALSE(ui()->label_maxcanbuy->isVisibleTo(page.get()));
  EXPECT_TRUE(ui()->spinBox->text().isEmpty());

  trade.answer("420410", ScriptedTrade::error(-7, "<b>x</b>"));
  before = trade.answered();
  page->OnReqCanBuy("787001");
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(ui()->label_maxcanbuy_v->text(), "<b>x</b>");
  EXPECT_EQ(ui()->label_maxcanbuy_v->textFormat(), Qt::PlainText);
  // Qt guesses whether a tool tip is rich text, so the tip has to arrive escaped. Parsing it as
  // HTML gives back what the user would read, and that must be the raw message.
  QTextDocument tip;
  tip.setHtml(ui()->label_maxcanbuy_v->toolTip());
  EXPECT_EQ(tip.toPlainText(), "<b>x</b>") << "the tool tip shows the markup literally";

  // A code that is no issue of today is never asked.
  const int sent = trade.sentCount("420410");
  page->OnReqCanBuy("999999");
  EXPECT_EQ(trade.sentCount("420410"), sent);
}

// The purchasable quantity answered after the user typed a quantity shows
// as the maximum and leaves the typed quantity, a failure as well; an
// untouched box takes the maximum (or is emptied by the failure).
TEST_F(NewStock, APurchasableQuantityAnsweredLateKeepsTheTypedQuantity) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({}));
  refreshed();
  // Choosing the first issue may ask more than once. All those answers must be in before the loop,
  // or a late one could fill the box and spoil the counts below.
  ASSERT_TRUE(trade.waitForAllAnswers());
  struct Case {
    const char* what;
    ScriptedTrade::Answer answer;
    const char* typed;  // "" types nothing
    const char* after;
  };
  const Case cases[] = {
      {"untouched", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}}), "", "5000"},
      {"typed", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}}), "1500", "1500"},
      {"typed, then a failure", ScriptedTrade::error(-7, "无可申购额度"), "1500", "1500"},
      {"untouched, then a failure", ScriptedTrade::timeout(), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the request, so the box counts as untouched while the answer is out. 1000 is none
    // of the expected results, so a box that merely kept it would fail.
    ui()->spinBox->setValue(1000);
    // Holding the answer back puts the typing between request and answer for certain, with no race
    // on timing. releaseHeld() then returns 1, which shows that exactly one request was waiting.
    trade.setDelivery("420410", ScriptedTrade::Delivery::Held);
    trade.answer("420410", c.answer);
    page->OnReqCanBuy("787001");
    if (*c.typed) {
      ui()->spinBox->setFocus();
      // With the old text selected, the typed digits replace 1000 and are not added to it.
      ui()->spinBox->selectAll();
      QTest::keyClicks(ui()->spinBox, c.typed);
    }
    const int before = trade.answered();
    ASSERT_EQ(trade.releaseHeld(), 1);
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(ui()->spinBox->text(), c.after);
    trade.setDelivery("420410", ScriptedTrade::Delivery::Worker);
  }
  // The reason of the last failure stands in the label of the maximum; keeping or emptying the
  // quantity box does not change what that label says.
  EXPECT_EQ(ui()->label_maxcanbuy_v->text(), "请求超时");
}

// A failed purchasable-quantity answer empties the quantity box; the
// subscription then has no quantity: refused before any confirmation, not
// sent with the number of the issue chosen before (nor with none).
TEST_F(NewStock, AQuantityEmptiedByAFailedAnswerIsRefusedBeforeTheConfirmation) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "8500"}, {"sgmaxstkqty", "0"}}}));
  refreshed();
  ASSERT_TRUE(trade.waitForAllAnswers());
  settle(20);
  ASSERT_EQ(ui()->spinBox->value(), 8500);
  for (const ScriptedTrade::Answer& failed : {ScriptedTrade::timeout(), ScriptedTrade::error(-7, "无可申购额度")}) {
    // The failure of the round before left the box empty. Filling in 8500 again puts back the
    // number that must not be sent once the text is cleared.
    ui()->spinBox->setValue(8500);
    trade.answer("420410", failed);
    const int before = trade.answered();
    page->OnReqCanBuy(ui()->lineEdit_code->text());
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    ASSERT_TRUE(ui()->spinBox->text().isEmpty());
    Shown shown;
    // The message box runs inside OnclickedBuy(), so its answer has to be queued before the call.
    // It is accepted on purpose: had this been the confirmation, the subscription would have gone
    // out and the count below would not be 0.
    answerZo(shown, QDialog::Accepted);
    page->OnclickedBuy();
    EXPECT_EQ(shown.title, "申购");
    EXPECT_EQ(shown.msg, "请输入正确的申购数量") << "a notice, no confirmation";
    EXPECT_EQ(responder.pending(), 0);
    settle(20);
    EXPECT_EQ(trade.sentCount("420411"), 0);
  }
}

TEST_F(NewStock, TheFocusSettingSelectsTheQuantityLater) {
  scriptTwoIssues();
  trade.GetConfig()->iWtLineEditFocusType = 1;
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}}));
  refreshed();
  // The selection belongs to the line edit inside the spin box, which has no accessor for it, so
  // it is found as a child.
  QLineEdit* edit = ui()->spinBox->findChild<QLineEdit*>();
  ASSERT_TRUE(edit);
  // Removes any selection left by the first refresh, so the one awaited below comes from the new
  // answer. It is made after a short delay, which the fixture cuts to 1 ms, hence the polling.
  edit->deselect();
  page->OnReqCanBuy("787001");
  ASSERT_TRUE(waitUntil([&] { return edit->selectedText() == "5000"; }));
}

TEST_F(NewStock, TypingACodeClearsFillsOrWarnsOnce) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "800"}, {"sgmaxstkqty", "0"}}}));
  refreshed();
  page->show();
  QLineEdit* code = ui()->lineEdit_code;
  code->setFocus();
  code->clear();
  // Five digits are no full code yet: the name goes to the empty item and price, maximum and
  // quantity are emptied, so nothing of the issue chosen before stays beside a half-typed code.
  QTest::keyClicks(code, "30110");
  EXPECT_EQ(ui()->comboBox_name->currentText(), "");
  EXPECT_TRUE(ui()->lineEdit_price->text().isEmpty());
  EXPECT_TRUE(ui()->label_maxcanbuy_v->text().isEmpty());
  EXPECT_TRUE(ui()->spinBox->text().isEmpty());
  EXPECT_TRUE(ui()->label_total_vol->text().isEmpty() || ui()->label_total_vol->text() == "-");

  // The sixth digit completes 301101. The counts around it show that one digit fills the panel and
  // sends exactly one quantity query, with the Shenzhen account of that issue.
  int sent = trade.sentCount("420410");
  QTest::keyClick(code, '1');
  EXPECT_EQ(ui()->comboBox_name->currentText(), "创业智能");
  EXPECT_EQ(ui()->lineEdit_price->text(), "18.88");
  EXPECT_EQ(page->chosenMark(), "(创)");
  EXPECT_EQ(trade.sentCount("420410"), sent + 1);
  EXPECT_EQ(sentOf("420410").last().param("secuid"), "S1");

  // Backspace and then 9 turn the code into 301109, which is as long as a real one but is no issue
  // of today. The focus is set again first so that both keys reach the code box.
  code->setFocus();
  QTest::keyClick(code, Qt::Key_Backspace);
  Shown shown;
  answerZo(shown, QDialog::Accepted);
  sent = trade.sentCount("420410");
  QTest::keyClick(code, '9');
  // Nothing pending means the message came up during the key press itself, and a single dialog
  // seen means it was not repeated when the focus returned.
  EXPECT_EQ(responder.pending(), 0);
  EXPECT_EQ(responder.seen().size(), 1) << "the message once";
  EXPECT_EQ(shown.title, "新股");
  EXPECT_TRUE(shown.msg.startsWith("您输入的申购代码无效"));
  // A complete but unknown code leaves quantity and price at 0, unlike the half-typed code above,
  // which leaves both texts empty.
  EXPECT_EQ(ui()->spinBox->value(), 0);
  EXPECT_EQ(ui()->lineEdit_price->text(), "0");
  settle(20);
  EXPECT_EQ(trade.sentCount("420410"), sent);
}

TEST_F(NewStock, ReturnWalksFromPriceToQuantityToTheButton) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "800"}, {"sgmaxstkqty", "0"}}}));
  refreshed();
  page->show();
  // A widget reports focus only in an active window, so the page has to be on screen before the
  // walk by Return can be checked.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), orvex::testing::kEventMs));
  QTest::keyClick(ui()->lineEdit_price, Qt::Key_Return);
  EXPECT_TRUE(waitUntil([&] { return ui()->spinBox->hasFocus(); }));
  QTest::keyClick(ui()->spinBox, Qt::Key_Return);
  EXPECT_TRUE(waitUntil([&] { return ui()->pushButton_buy->hasFocus(); }));
  Shown shown;
  // Return on the button opens the confirmation, and rejecting it ends the walk there without a
  // subscription.
  answerZo(shown, QDialog::Rejected);
  QTest::keyClick(ui()->pushButton_buy, Qt::Key_Return);
  EXPECT_EQ(shown.title, "新股申购");
  EXPECT_EQ(trade.sentCount("420411"), 0);
}

TEST_F(NewStock, AStarIssueFromTheGridSubscribesAfterConfirmation) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "1000"}}}));
  refreshed();
  // ChiNext by name first, then STAR through "操作".
  ui()->comboBox_name->setCurrentIndex(1);
  // The name list starts with the ChiNext issue, so both the code and the mark have to change when
  // the grid chooses the STAR issue; a mark kept from before would put the wrong hint in the
  // confirmation.
  EXPECT_EQ(page->chosenMark(), "(创)");
  page->OnClickedTodayTable(page->todayModel()->index(0, 1));
  EXPECT_EQ(ui()->lineEdit_code->text(), "301101") << "only column 0 chooses";
  page->OnClickedTodayTable(page->todayModel()->index(0, 0));
  EXPECT_EQ(ui()->lineEdit_code->text(), "787001");
  EXPECT_EQ(ui()->comboBox_name->currentText(), "科创新材");
  EXPECT_EQ(page->chosenMark(), "(科)");
  // The code box asks once more at its next event; both answers in.
  QEvent poke(QEvent::User);
  QCoreApplication::sendEvent(ui()->lineEdit_code, &poke);
  ASSERT_TRUE(trade.waitForAllAnswers());
  settle(20);
  // Of 5000 and 1000 the smaller positive number is filled in.
  EXPECT_EQ(ui()->spinBox->value(), 1000);
  // Differs from the filled-in 1000, so the 1500 in the confirmation and in the order shows that
  // both read the box and not the answer.
  ui()->spinBox->setValue(1500);

  Shown shown;
  answerZo(shown, QDialog::Rejected);
  page->OnclickedBuy();
  EXPECT_EQ(shown.title, "新股申购");
  EXPECT_EQ(shown.op, "新股申购");
  // Only the start and the end are compared: the start repeats what will be ordered, the end is
  // the board hint for a STAR issue, and the wording between them is left open.
  EXPECT_TRUE(shown.msg.startsWith("操作类别：新股申购\n股票名称：科创新材\n委托价格：32.50\n委托数量：1500\n\n小提示："));
  EXPECT_TRUE(shown.msg.endsWith("您申购的新股包含科创板标的，请注意投资风险\n")) << shown.msg.toStdString();
  settle(20);
  EXPECT_EQ(trade.sentCount("420411"), 0) << "nothing after 取消";

  // The answer has two records, and the order number reported below is that of the last one,
  // 7000123, not 1.
  trade.answer("420411", ScriptedTrade::rows({{{"ordersno", "1"}}, {{"ordersno", "7000123"}}}));
  const int todayBefore = trade.sentCount("410225");
  bool sentWhileOpen = false;
  Shown answer;
  // Two reactions are queued and used in order. The first looks from inside the open confirmation
  // whether the order has already gone, then accepts it; the second takes the box that reports the
  // order number.
  responder.act([&](QDialog* d) {
    sentWhileOpen = trade.sentCount("420411") > 0;
    d->done(QDialog::Accepted);
  });
  answerZo(answer, QDialog::Accepted);
  page->OnclickedBuy();
  EXPECT_FALSE(sentWhileOpen);
  ASSERT_EQ(trade.sentCount("420411"), 1);
  // Code, price and quantity are those confirmed, market and account follow the issue, and the
  // bank code now comes from the user info. The list is compared in the order sent.
  EXPECT_EQ(flat(sentOf("420411")[0]),
            QStringList({"custid=c1", "market=1", "fundid=880001", "stkcode=787001", "bankcode=B01", "bsflag=0B",
                         "price=32.50", "qty=1500", "secuid=E1", "ordergroup=", "remark=", "bankpwd=",
                         "credittype=0"}));
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(answer.title, "委托应答");
  EXPECT_EQ(answer.msg, "委托成功,委托序号:7000123");
  // After a success the panel is emptied, so a second click does not find the same order still
  // filled in. Today's issues follow after the delay, which the fixture sets to 50 ms.
  EXPECT_TRUE(ui()->lineEdit_code->text().isEmpty());
  EXPECT_TRUE(ui()->spinBox->text().isEmpty());
  ASSERT_TRUE(waitUntil([&] { return trade.sentCount("410225") == todayBefore + 1; }))
      << "today's issues again after the delay";
}

TEST_F(NewStock, AChiNextHintAFailedOrderAndTheChecksBeforeConfirming) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}}));
  refreshed();
  ui()->comboBox_name->setCurrentIndex(1);
  trade.answer("420411", ScriptedTrade::error(-130, "申购数量超过上限"));
  Shown confirm, failed;
  // The queue follows the order on screen: the confirmation comes inside OnclickedBuy(), the
  // failure once the answer has arrived.
  answerZo(confirm, QDialog::Accepted);
  answerZo(failed, QDialog::Accepted);
  page->OnclickedBuy();
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_TRUE(confirm.msg.endsWith("您申购的新股包含注册制创业板标的，请注意投资风险\n"));
  EXPECT_EQ(failed.title, "委托");
  EXPECT_EQ(failed.msg.toStdString(), "申购失败：申购数量超过上限（错误代码：-130）");
  // Unlike after a success, code and quantity stay after a refusal, so the user can correct the
  // quantity without choosing the issue again.
  EXPECT_EQ(ui()->lineEdit_code->text(), "301101") << "the panel stays";
  EXPECT_EQ(ui()->spinBox->value(), 5000);

  // An unknown code: the code box's message first, then the button's.
  Shown typed, invalid;
  answerZo(typed, QDialog::Accepted);
  ui()->lineEdit_code->setText("123456");
  QEvent poke(QEvent::User);
  QCoreApplication::sendEvent(ui()->lineEdit_code, &poke);
  EXPECT_EQ(typed.title, "新股");
  answerZo(invalid, QDialog::Accepted);
  // The button checks the code itself and does not rely on the box having complained already. The
  // count stays at 1, which is the order refused above.
  page->OnclickedBuy();
  EXPECT_EQ(invalid.title, "新股");
  EXPECT_TRUE(invalid.msg.startsWith("您输入的申购代码无效"));
  settle(20);
  EXPECT_EQ(trade.sentCount("420411"), 1);
}

// A subscription the session timed out may stand: the page says so, asks
// today's issues again, and neither the single nor the batch subscription
// goes, whatever the user picks, until a refresh has answered.
TEST_F(NewStock, ATimedOutSubscriptionIsUnknownAndLocksTheSubscriptions) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "0"}}}));
  refreshed();
  ui()->comboBox_name->setCurrentIndex(1);
  trade.answer("420411", ScriptedTrade::timeout());
  // The number of list queries before the order; the time-out has to add exactly one, and the
  // waiting lock must hold in spite of it.
  const int todayBefore = trade.sentCount("410225");
  Shown confirm, outcome;
  answerZo(confirm, QDialog::Accepted);
  answerZo(outcome, QDialog::Accepted);
  page->OnclickedBuy();
  // OnclickedBuy() has returned, so the confirmation is over and the order is on its way, while
  // its outcome has not been shown yet. The button is off for that stretch already, before any
  // time-out is known.
  EXPECT_FALSE(ui()->pushButton_buy->isEnabled()) << "while it is out";
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(outcome.title, "委托");
  EXPECT_EQ(outcome.msg, "申购请求超时，结果未知，请查询当日委托确认");
  EXPECT_EQ(trade.sentCount("410225"), todayBefore + 1) << "today's issues again";
  EXPECT_FALSE(ui()->pushButton_buy->isEnabled());
  EXPECT_FALSE(ui()->pushButton_buys->isEnabled());
  // A direct call goes past the disabled button, so the slots must refuse by themselves too. The
  // key press tries the way through the button, and the batch is tried because it could order the
  // same issue again.
  page->OnclickedBuy();
  QTest::keyClick(ui()->pushButton_buy, Qt::Key_Return);
  page->OnclickedBuys();
  settle(20);
  EXPECT_EQ(trade.sentCount("420411"), 1) << "no second subscription on the time-out";
  EXPECT_TRUE(page->batchFrames().isEmpty()) << "nor the batch's list";
  page->OnClickedTodayTable(page->todayModel()->index(0, 0));
  EXPECT_FALSE(ui()->pushButton_buy->isEnabled()) << "a choice frees nothing";
  // The choice's own queries answered first, so the one awaited is the refresh's.
  ASSERT_TRUE(trade.waitForAllAnswers());
  // The list asked again by the time-out is among the answers now in, and it lifts the lock no
  // more than the quantity query of the choice does. It takes a call of RefreshFormInfo() and an
  // answer to it.
  EXPECT_FALSE(ui()->pushButton_buy->isEnabled()) << "nor do their answers";
  const int answered = trade.answered();
  page->RefreshFormInfo();
  EXPECT_FALSE(ui()->pushButton_buy->isEnabled()) << "until the refresh's answer";
  // The count was read after every earlier answer had arrived, so one more can only belong to this
  // refresh, and that is enough to free both buttons.
  ASSERT_TRUE(trade.waitForAnswers(answered + 1));
  EXPECT_TRUE(ui()->pushButton_buy->isEnabled());
  EXPECT_TRUE(ui()->pushButton_buys->isEnabled());
}

TEST_F(NewStock, ARefusedRequestShowsOneNotice) {
  make();
  Shown shown;
  answerZo(shown, QDialog::Accepted);
  // The request is turned down when it is made, so no answer will follow. This is told in a box of
  // its own and not in the status line, which is where failed answers go.
  trade.refuseNext(1);
  page->OnReqTodayStockInfo();
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(shown.title, "提示");
  EXPECT_EQ(shown.msg, "请求失败!");
  EXPECT_TRUE(ui()->resultLbl->text().isEmpty()) << "no status change";
}

TEST_F(NewStock, WithoutASessionNothingIsSent) {
  // Only "c1" has logged in to the trader, so this customer has no session. The page still has to
  // be usable: each request ends with the general sentence in the status line.
  page = std::make_unique<CNewStock>(&trade, QStringLiteral(R"({"custid":"nobody"})"));
  page->RefreshFormInfo();
  page->OnReqCanBuy("787001");
  page->OnReqWt("787001", 500);
  EXPECT_EQ(ui()->resultLbl->text(), "请求失败，请重试！");
  settle(20);
  // Without a function number the count covers every request, so the list, the quotas, the
  // quantity and the subscription are all shown to have stayed back.
  EXPECT_EQ(trade.sentCount(), 0);
}

TEST_F(NewStock, TabsQueryOnlyAfterTheFirstRefresh) {
  make();
  EXPECT_TRUE(page->firstRefreshPending());
  // Before the first refresh a switch only turns the page over. The first RefreshFormInfo() then
  // asks for the tab in front, here the allotments, together with the quotas.
  page->onSwitchClicked(1);
  EXPECT_EQ(ui()->tabWidget->currentIndex(), 1);
  settle(20);
  EXPECT_EQ(trade.sentCount(), 0);
  trade.answer("411518", ScriptedTrade::rows({}));
  trade.answer("410224", ScriptedTrade::rows({}));
  page->RefreshFormInfo();
  EXPECT_FALSE(page->firstRefreshPending());
  EXPECT_EQ(trade.sentCount("411518"), 1);
  EXPECT_EQ(trade.sentCount("410224"), 1);
  trade.answer("411519", ScriptedTrade::rows({}));
  // From now on each switch asks at once, for the list of its tab and for the quotas again, which
  // makes the four answers awaited at the end.
  page->onSwitchClicked(2);
  EXPECT_EQ(trade.sentCount("411519"), 1);
  EXPECT_EQ(trade.sentCount("410224"), 2);
  ASSERT_TRUE(trade.waitForAnswers(4));
}

TEST_F(NewStock, ElementInfoGivesTheSizeAndTakesOnlyAWholeOne) {
  make();
  page->resize(800, 400);
  const QJsonObject info = QJsonDocument::fromJson(page->GetElementInfo().toUtf8()).object();
  // The whole object is compared, so an added key would fail as well as a wrong size.
  EXPECT_EQ(info, QJsonObject({{"module", "md_xgsg"}, {"width", 800}, {"height", 400}}));
  // A width of 0, a text that is no JSON and a missing width each leave the size as it was. The
  // height of 500 is not applied alone: either both numbers are usable or nothing changes.
  page->SetElementInfo(R"({"width":0,"height":500})");
  EXPECT_EQ(page->size(), QSize(800, 400));
  page->SetElementInfo("no json");
  EXPECT_EQ(page->size(), QSize(800, 400));
  page->SetElementInfo(R"({"height":500})");
  EXPECT_EQ(page->size(), QSize(800, 400));
  page->SetElementInfo(R"({"width":900,"height":500})");
  EXPECT_EQ(page->size(), QSize(900, 500));
}

TEST_F(NewStock, ClearingEmptiesThePanelButKeepsTheGrid) {
  scriptTwoIssues();
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "800"}, {"sgmaxstkqty", "0"}}}));
  refreshed();
  page->ClearFormInfo();
  EXPECT_TRUE(ui()->lineEdit_code->text().isEmpty());
  // Even the empty item goes here, whereas an empty answer leaves that one entry in the list.
  EXPECT_EQ(ui()->comboBox_name->count(), 0);
  EXPECT_TRUE(ui()->lineEdit_price->text().isEmpty());
  EXPECT_EQ(ui()->spinBox->value(), 0);
  EXPECT_EQ(ui()->label_hu_v->text(), "0");
  // The start goes back to the first of the current month: on the 17th, 1 - 17 moves the date 16
  // days back.
  EXPECT_EQ(ui()->dateEdit_start->date(), QDate::currentDate().addDays(1 - QDate::currentDate().day()));
  // Grid and lookup keep the two issues, so one can be chosen again after clearing without a new
  // query.
  EXPECT_EQ(page->todayModel()->rowCount(), 2);
  EXPECT_EQ(page->issues().size(), 2);
}

TEST_F(NewStock, ResultQueriesSendTheRangeAndFillTheirGrids) {
  make();
  // Start and end on the same day are a valid range of one day. The dates go out as 20260302,
  // without the separators the fields display.
  ui()->dateEdit_start->setDate(QDate(2026, 3, 2));
  ui()->dateEdit_end->setDate(QDate(2026, 3, 2));
  trade.answer("411518", ScriptedTrade::rows({{{"bizdate", "20260302"}, {"secuid", "E1"}, {"stkcode", "787001"},
                                               {"stkname", "科创新材"}, {"mateno", "1000231"},
                                               {"matchqty", "12"}}}));
  page->OnclickedQuery();
  // Set by the call itself, before any answer; the count of records replaces it when the answer
  // arrives.
  EXPECT_EQ(ui()->resultLbl->text(), "正在查询...");
  ASSERT_TRUE(trade.waitForAnswers(1));
  const auto sent = sentOf("411518");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(flat(sent[0]), QStringList({"custid=c1", "strdate=20260302", "enddate=20260302", "fundid=880001",
                                         "stkcode=", "secuid=", "qryflag=1", "count=200", "poststr="}));
  EXPECT_EQ(page->selectModel()->rowCount(), 1);
  EXPECT_EQ(page->selectModel()->getData(0, 4), "1000231");
  EXPECT_EQ(ui()->resultLbl->text(), "查询结果: 共「1」条记录");

  auto won = [](const char* digest, const char* qty, const char* price) {
    return QJsonObject{{"digestid", digest}, {"stkcode", "787001"}, {"matchqty", qty}, {"matchprice", price}};
  };
  // Of the five records only the three with digest 220028 are listed; 220027 and "x" are left out
  // of both the grid and the count in the status line.
  trade.answer("411519", ScriptedTrade::rows({won("220027", "1", "1"), won("220028", "200", "2.5"),
                                              won("220028", "100", ".5"), won("220028", "300", ""),
                                              won("x", "1", "1")}));
  page->OnclickedQuery_win();
  ASSERT_TRUE(trade.waitForAnswers(2));
  EXPECT_EQ(ui()->resultLbl->text(), "查询结果: 共「3」条记录") << "the rows listed, not the records answered";
  ComDataModel* win = page->winModel();
  ASSERT_EQ(win->rowCount(), 3);
  // Price and amount are worked out per row: 200 at 2.5 gives 500.00, and 100 at ".5" gives 50.00
  // with the price written as 0.5. The 300 without a price show 0.00 for both and the row is still
  // listed.
  EXPECT_EQ(win->getData(0, 5), "2.5");
  EXPECT_EQ(win->getData(0, 6), "500.00");
  EXPECT_EQ(win->getData(1, 5), "0.5");
  EXPECT_EQ(win->getData(1, 6), "50.00");
  EXPECT_EQ(win->getData(2, 5), "0.00");
  EXPECT_EQ(win->getData(2, 6), "0.00");

  // A failure without text empties the grid.
  trade.answer("411519", ScriptedTrade::error(-1, ""));
  page->OnclickedQuery_win();
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(win->rowCount(), 0);
  EXPECT_EQ(ui()->resultLbl->text(), "请求失败，请重试！");
}

TEST_F(NewStock, AnEndBeforeTheStartSendsNothing) {
  make();
  ui()->dateEdit_start->setDate(QDate(2026, 3, 3));
  ui()->dateEdit_end->setDate(QDate(2026, 3, 2));
  // The two result tabs have date fields of their own, so each query is given its own wrong range.
  ui()->dateEdit_start_win->setDate(QDate(2026, 3, 3));
  ui()->dateEdit_end_win->setDate(QDate(2026, 3, 2));
  // Both queries tell it in the credit pages' own box.
  Shown shown;
  answerZo(shown, QDialog::Accepted);
  page->OnclickedQuery();
  EXPECT_EQ(shown.title, "查询");
  EXPECT_EQ(shown.msg, "开始时间大于结束时间!");
  // Emptied so that the second check cannot pass on the text of the first message.
  shown = Shown();
  answerZo(shown, QDialog::Accepted);
  page->OnclickedQuery_win();
  EXPECT_EQ(shown.title, "查询");
  EXPECT_EQ(shown.msg, "开始时间大于结束时间!");
  // Time for a request that might still go out; the range is checked before sending, and the
  // status line does not even change to the waiting text.
  settle(20);
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_TRUE(ui()->resultLbl->text().isEmpty());
}

TEST_F(NewStock, TheBatchButtonIsOfferedAndTheFormIsAsDesigned) {
  make();
  // isVisible() is true only when the page itself is on screen, so the page is shown before the
  // batch button is checked.
  page->show();
  EXPECT_TRUE(ui()->pushButton_buys->isVisible());
  EXPECT_EQ(page->windowTitle(), "新股申购");
  EXPECT_EQ(ui()->lineEdit_code->property("InputType").toInt(), 3);
  EXPECT_EQ(ui()->lineEdit_price->property("InputType").toInt(), 2);
  EXPECT_EQ(ui()->spinBox->property("InputType").toInt(), 1);
  EXPECT_EQ(ui()->spinBox->maximum(), 999999999);
  EXPECT_EQ(ui()->spinBox->singleStep(), 100);
  // The price is that of the chosen issue and not for the user to edit, so the confirmation and
  // the order take it from the form as it stands.
  EXPECT_TRUE(ui()->lineEdit_price->isReadOnly());
  EXPECT_EQ(ui()->dateEdit_start->displayFormat(), "yyyy/MM/dd");
  EXPECT_EQ(ui()->todayTable->dataModel()->headerData(8, Qt::Horizontal).toString(), "备注");
  EXPECT_EQ(ui()->winingTable->dataModel()->columnCount(), 7);
  QString label;
  ui()->switchEx->GetCurSel(label);
  EXPECT_EQ(label, "今日新股");
}

// At the sizes it is shown at, on each of its three tabs and in both
// shipped skins, every label, date field, button, box and the switch bar
// lies inside the page, apart from the others, and the texts and dates are
// as wide as they ask: in a 1000x420 standalone trade window, docked in a
// 1280x1024 frame, at its first size and at its narrowest.
TEST_F(NewStock, EveryFieldWholeAtTheSizesItIsShownAt) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  // These are sizes of the page itself, not of the windows around it: the 1000x420 trade window,
  // for example, leaves it 660x350.
  const struct {
    const char* where;
    QSize size;
  } sizes[] = {{"standalone", {660, 350}}, {"docked", {950, 460}}, {"first", {1019, 495}}, {"narrowest", {610, 350}}};
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    make();
    Ui_CNewStock* f = ui();
    // Filled with real texts, because the label check measures the text against the width and an
    // empty label would fit anywhere.
    f->label_hu_v->setText("12,000");
    f->label_shen_v->setText("8,500");
    f->label_ke_v->setText("5,000");
    f->label_maxcanbuy_v->setText("5000");
    f->label_total_vol->setText("五千 股");
    f->resultLbl->setText("查询结果: 共「12」条记录");
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), orvex::testing::kEventMs));
    // Texts and dates whole; the boxes keep their designed widths.
    const QList<QWidget*> whole = {f->label_title, f->label_limit, f->label_hu, f->label_hu_v, f->label_shen,
                                   f->label_shen_v, f->label_ke, f->label_ke_v, f->label_code, f->label_name,
                                   f->label_price, f->label_maxcanbuy, f->label_maxcanbuy_v, f->label_vol,
                                   f->label_total_vol, f->pushButton_buy, f->pushButton_buys, f->switchEx,
                                   f->resultLbl, f->label_1, f->dateEdit_start, f->label_2, f->dateEdit_end,
                                   f->pushButton_query, f->label_3, f->dateEdit_start_win, f->label_4,
                                   f->dateEdit_end_win, f->pushButton_query_win};
    // These are checked for lying inside the page and clear of the others, but not against their
    // size hints, since their widths are fixed by design.
    const QList<QWidget*> boxes = {f->teachBtn, f->lineEdit_code, f->comboBox_name, f->lineEdit_price, f->spinBox};
    for (const auto& at : sizes) {
      for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(std::string(skin) + " " + at.where + " tab " + std::to_string(tab));
        page->resize(at.size);
        f->tabWidget->setCurrentIndex(tab);
        settle(10);
        QList<QPair<QWidget*, QRect>> shown;
        for (QWidget* w : whole + boxes) {
          // Skips the fields of the two tabs behind, which would otherwise seem to lie on those of
          // the tab in front.
          if (!w->isVisibleTo(page.get())) continue;
          // The fields have different parents, so their places are brought into the page's
          // coordinates before they are compared.
          const QRect r(w->mapTo(page.get(), QPoint()), w->size());
          EXPECT_TRUE(page->rect().contains(r)) << qPrintable(w->objectName()) << " at " << r.x() << "," << r.y()
                                                << " " << r.width() << "x" << r.height() << " in a page "
                                                << page->width() << "x" << page->height();
          // A label's ink fits its width; the others are as wide as they
          // ask. 数量's label keeps its designed 35 px, which the last dot
          // of its colon passes by a pixel.
          if (w == f->label_vol) {
            EXPECT_EQ(w->width(), 35);
          } else if (const auto* text = qobject_cast<QLabel*>(w)) {
            // Compares the right edge of the drawn glyphs with the label's content area. The size
            // hint also counts space the text does not draw on, which would be a stricter demand
            // than being readable.
            EXPECT_LE(text->fontMetrics().tightBoundingRect(text->text()).right(), text->contentsRect().right())
                << qPrintable(w->objectName()) << " " << text->width() << " wide";
          } else if (whole.contains(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << qPrintable(w->objectName());
          }
          // Each field is compared with those placed before it, so every pair on the tab is
          // checked once. Fields may touch: the rectangles intersect only when they share a pixel.
          for (const auto& [other, rect] : shown)
            EXPECT_FALSE(rect.intersects(r)) << qPrintable(w->objectName()) << " lies on "
                                             << qPrintable(other->objectName());
          shown.append({w, r});
        }
        // The grid of the tab below its row, inside the page.
        const QWidget* grid = tab == 0 ? static_cast<QWidget*>(f->todayTable)
                                       : tab == 1 ? static_cast<QWidget*>(f->selectTable) : f->winingTable;
        const QRect g(grid->mapTo(page.get(), QPoint()), grid->size());
        EXPECT_TRUE(page->rect().contains(g)) << "the grid at " << g.x() << " " << g.width() << " wide";
        // The lowest page is 350 high, and even there the grid has to keep enough room for a few
        // rows under the fields.
        EXPECT_GE(g.height(), 100);
        for (const auto& [other, rect] : shown)
          EXPECT_FALSE(rect.intersects(g)) << "the grid lies on " << qPrintable(other->objectName());
      }
    }
    // The page goes before the next skin is set, so each skin is measured on a page built under
    // it.
    page.reset();
  }
}

}  // namespace

namespace {

// The page, its confirmation and its result tabs in both shipped skins,
// for looking at.
TEST_F(NewStock, Screenshots) {
  ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(ORVEX_BIN_DIR "/skin"));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    // The skin is joined in now and the %1 stays open, to be filled with the name of each picture:
    // page, confirmation, allotments and winnings.
    const QString name = QStringLiteral(SCREENSHOT_DIR "/new_stock_%1_") + skin + ".png";
    QJsonObject registered = issue("301101", "创业智能", "2", "7", "18.88");
    registered.insert("gaintype", "1");
    registered.insert("voterighttype", "0");
    registered.insert("zczflag", "1");
    trade.answer("410225", ScriptedTrade::rows({issue("787001", "科创新材", "1", "5", "32.50"), registered,
                                                issue("001201", "深市电子", "2", "3", "12.36", "1"),
                                                issue("605101", "存托凭证", "1", "0", "45.00")}));
    trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "5000"}, {"sgmaxstkqty", "3000"}}}));
    trade.answer("410224", ScriptedTrade::rows({{{"market", "1"}, {"secuid", "E1"}, {"maxqty", "12000"},
                                                 {"maxqty1", "5000"}},
                                                {{"market", "2"}, {"secuid", "S1"}, {"maxqty", "8500"}}}));
    QWidget host;  // skinned as the trade window that embeds the page
    host.resize(1019, 495);
    make();
    page->setParent(&host);
    OrvexSkin::CSkin::Instance()->setStyleSheet(&host);
    page->resize(1019, 495);
    host.show();
    // The trader's count runs on through both skins, so every wait in this round is relative to
    // this number. The refresh adds three answers: issues, quotas and quantity.
    const int base = trade.answered();
    page->RefreshFormInfo();
    ASSERT_TRUE(trade.waitForAnswers(base + 3));
    settle(50);
    EXPECT_TRUE(host.grab().save(name.arg("page")));
    // The confirmation exists only while OnclickedBuy() runs, so its picture is taken from inside
    // the reaction, which then rejects it. No subscription is sent, and the answer counts below
    // stay right.
    responder.act([&](QDialog* d) {
      d->grab().save(name.arg("confirmation"));
      d->done(QDialog::Rejected);
    });
    page->OnclickedBuy();
    trade.answer("411518", ScriptedTrade::rows({{{"bizdate", "20260302"}, {"secuid", "E1"}, {"stkcode", "787001"},
                                                 {"stkname", "科创新材"}, {"mateno", "1000231"},
                                                 {"matchqty", "12"}}}));
    // Chosen through the switch bar, as a click would do it. The switch asks for the allotments
    // and the quotas, which raises the count from base + 3 to base + 5; the next switch makes it
    // base + 7 in the same way.
    ui()->switchEx->SetCurSel(ui()->switchEx->GetItemsLeft().value(1), true);
    ASSERT_TRUE(trade.waitForAnswers(base + 5));
    settle(50);
    EXPECT_TRUE(host.grab().save(name.arg("allotments")));
    trade.answer("411519", ScriptedTrade::rows({{{"bizdate", "20260302"}, {"secuid", "S1"}, {"stkcode", "301101"},
                                                 {"stkname", "创业智能"}, {"matchqty", "500"},
                                                 {"matchprice", "18.88"}, {"digestid", "220028"}}}));
    ui()->switchEx->SetCurSel(ui()->switchEx->GetItemsLeft().value(2), true);
    ASSERT_TRUE(trade.waitForAnswers(base + 7));
    settle(50);
    EXPECT_TRUE(host.grab().save(name.arg("winnings")));
    // The positions, in page coordinates, are printed to be read beside the pictures; nothing is
    // checked against them.
    std::printf("bar %d wide; grid at %d,%d; spin at %d,%d; help at %d,%d\n", ui()->switchEx->width(),
                ui()->todayTable->mapTo(page.get(), QPoint()).x(), ui()->todayTable->mapTo(page.get(), QPoint()).y(),
                ui()->spinBox->mapTo(page.get(), QPoint()).x(), ui()->spinBox->mapTo(page.get(), QPoint()).y(),
                ui()->teachBtn->mapTo(page.get(), QPoint()).x(), ui()->teachBtn->mapTo(page.get(), QPoint()).y());
    // The page is a child of `host` but is owned by the fixture's pointer. It has to go before
    // `host` leaves scope, or the parent would delete it first and the pointer would then delete
    // it a second time.
    page.reset();
  }
}

}  // namespace
