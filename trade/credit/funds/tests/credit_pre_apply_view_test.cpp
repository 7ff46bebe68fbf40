// The short-selling reservation page against the scripted trader: the code
// checks, the input checks in their order, the confirmation, the
// application's parameters and what the form keeps afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/funds/credit_pre_apply_view.h"
#include "trade/credit/common/tests/credit_model_fixture.h"

namespace {

using credittest::Notice;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

const QDate kFirst(2026, 3, 1);

QJsonObject underlying(const QString& market = "101") {
  return {{"stkname", "浦发银行"}, {"market", market}, {"secuid", "E018880001"}};
}

class PreApply : public ::testing::Test {
 protected:
  PreApply() {
    session = trade.login("120000888", "120000889");
    QelmTrade::UserInfo* info = session->GetUserInfo();
    info->client_id = "000120000888";
    info->credit_fundid_full = "1300120000889";
    info->user_code = "U120000888";
    CCreditPreApplyView::setDateSource([] { return kFirst; });
    page = std::make_unique<CCreditPreApplyView>(&trade, R"({"custid":"120000888"})");
    page->show();
    page->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get(), orvex::testing::kEventMs)) << "the page shown";
  }
  ~PreApply() override {
    page.reset();
    CCreditPreApplyView::setDateSource(nullptr);
  }
  const Ui_CCreditPreApplyView& ui() const { return page->form(); }
  // A code answered as an underlying security of `market`.
  void enterCode(const QString& code, const QString& market = "101") {
    trade.answer("420421", ScriptedTrade::rows({{{"stkcode", code}}}));
    trade.answer("420903", ScriptedTrade::rows({underlying(market)}));
    const int before = trade.answered();
    ui().stockcodeLedt->setText(code);
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
  }
  // Code, quantity and the declaration as a user completes them.
  void fillValid(const QString& market = "101") {
    enterCode("600000", market);
    ui().applyVolumeLedt->setText("600");
    ui().statementCbx->setChecked(true);
  }
  QList<ScriptedTrade::Sent> applications() const {
    QList<ScriptedTrade::Sent> found;
    for (const ScriptedTrade::Sent& s : trade.sent())
      if (s.funcid == "11360031") found << s;
    return found;
  }

  ScriptedTrade trade;
  QelmTrade::ILoginSession* session = nullptr;
  std::unique_ptr<CCreditPreApplyView> page;
  DialogResponder responder;
};

TEST_F(PreApply, TheFormAsBuilt) {
  EXPECT_EQ(page->caption()->form().titleLbl->text(), "信用-预约融券");
  EXPECT_FALSE(page->caption()->form().queryResult->isVisible());
  EXPECT_EQ(ui().startDedt->date(), kFirst);
  EXPECT_FALSE(ui().startDedt->isEnabled());
  EXPECT_EQ(ui().endDedt->date(), kFirst.addDays(3)) << "the end date sent: the start plus the period";
  EXPECT_FALSE(ui().endDedt->isEnabled()) << "it follows the period";
  EXPECT_DOUBLE_EQ(ui().creditDspx->value(), 8.35);
  EXPECT_DOUBLE_EQ(ui().mgfeeDspx->value(), 8.35);
  EXPECT_EQ(ui().useDaysCombx->currentText(), "3");
  EXPECT_EQ(ui().useDaysCombx->count(), 5);
  EXPECT_TRUE(ui().useDaysCombx->isEditable());
  const QList<QPair<QWidget*, int>> inputTypes = {{ui().stockcodeLedt, 3}, {ui().applyVolumeLedt, 1},
                                                  {ui().creditDspx, 2},    {ui().mgfeeDspx, 2},
                                                  {ui().endDedt, 1},       {ui().useDaysCombx, 1}};
  for (const auto& [widget, type] : inputTypes)
    EXPECT_EQ(widget->property("InputType").toInt(), type) << qPrintable(widget->objectName());
  EXPECT_FALSE(ui().statementCbx->isChecked());
  EXPECT_EQ(trade.sentCount(), 0) << "nothing is sent on construction";

  // The tab order: Tab from the code field reaches each field that takes
  // input in turn.
  const QList<QWidget*> order = {ui().stockcodeLedt, ui().applyVolumeLedt, ui().minVolumeLedt, ui().creditDspx,
                                 ui().mgfeeDspx,     ui().useDaysCombx,    ui().confirmBtn};
  ui().stockcodeLedt->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return ui().stockcodeLedt->hasFocus(); }));
  QList<QWidget*> reached{QApplication::focusWidget()};
  for (int i = 1; i < order.size(); ++i) {
    QWidget* from = QApplication::focusWidget();
    for (int press = 0; press < 4 && QApplication::focusWidget() == from; ++press)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached << QApplication::focusWidget();
  }
  QStringList names;
  for (QWidget* r : reached) names << (r ? r->objectName() + "/" + r->metaObject()->className() : "null");
  EXPECT_EQ(reached, order) << qPrintable(names.join(" "));
}

TEST_F(PreApply, TheSixthDigitChecksTheStockAndAnUnderlyingRowFillsTheName) {
  QTest::keyClicks(ui().stockcodeLedt, "60000");
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount(), 0) << "five digits send nothing";
  trade.answer("420421", ScriptedTrade::rows({{{"stkcode", "600000"}}}));
  trade.answer("420903", ScriptedTrade::rows({underlying()}));
  ui().stockcodeLedt->setFocus();
  QTest::keyClicks(ui().stockcodeLedt, "0");
  ASSERT_TRUE(trade.waitForAnswers(2));
  const QList<ScriptedTrade::Sent> sent = trade.sent();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].funcid, "420421");
  EXPECT_EQ(sent[0].kind, 2);
  EXPECT_EQ(sent[0].names(), QStringList({"fundid", "stkcode", "bsflag"}));
  EXPECT_EQ(sent[0].param("fundid"), "120000889");
  EXPECT_EQ(sent[0].param("stkcode"), "600000");
  EXPECT_EQ(sent[0].param("bsflag"), "0");
  EXPECT_EQ(sent[1].funcid, "420903");
  EXPECT_EQ(sent[1].kind, 2);
  EXPECT_EQ(sent[1].names(), QStringList({"stkcode", "market", "poststr", "count", "qryflag"}));
  EXPECT_EQ(sent[1].param("stkcode"), "600000");
  EXPECT_EQ(sent[1].param("qryflag"), "1");
  EXPECT_EQ(sent[1].param("market"), "");
  EXPECT_EQ(ui().stknameShowLbl->text(), "浦发银行");
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return ui().applyVolumeLedt->hasFocus(); }))
      << "the focus moves on to the quantity";

  // Shortening the code empties only the name.
  QTest::keyClick(ui().stockcodeLedt, Qt::Key_Backspace);
  EXPECT_EQ(ui().stknameShowLbl->text(), "");
}

TEST_F(PreApply, AStockThatIsNoUnderlyingSecurityIsTold) {
  QList<Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.answer("420421", ScriptedTrade::rows({{{"stkcode", "000001"}}}));
  trade.answer("420903", ScriptedTrade::rows({}));
  ui().stockcodeLedt->setText("000001");
  ASSERT_TRUE(trade.waitForAnswers(2));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices[0].title, "提示");
  EXPECT_EQ(notices[0].text, "非标的证券，不可预约。");
  EXPECT_EQ(ui().stknameShowLbl->text(), "");
}

// The page's own query: said in its caption, as a refusal, and no box.
TEST_F(PreApply, AFailedStockInformationIsSaidInTheCaptionAndAsksNoFurther) {
  trade.answer("420421", ScriptedTrade::error(-11, "证券代码不存在"));
  ui().stockcodeLedt->setText("999999");
  ASSERT_TRUE(trade.waitForAnswers(1));
  const CResultLabel* caption = page->caption()->form().queryResult;
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !caption->fullText().isEmpty(); }));
  EXPECT_EQ(caption->fullText(), "证券信息查询失败：证券代码不存在（错误代码：-11）");
  EXPECT_TRUE(caption->isVisibleTo(page.get()));
  orvex::testing::settle(30);
  EXPECT_EQ(trade.sentCount("420903"), 0);
}

TEST_F(PreApply, TheChecksComeInTheirOrderAndNothingIsSent) {
  struct Case {
    const char* what;
    std::function<void(const Ui_CCreditPreApplyView&)> change;
    QString message;  // "" passes the checks
  };
  const Case cases[] = {
      {"unticked", [](auto& u) { u.statementCbx->setChecked(false); }, "委托前请勾选申明!"},
      {"five characters", [](auto& u) { u.stockcodeLedt->setText("60000"); }, "请输入正确的证券代码!"},
      {"quantity 99", [](auto& u) { u.applyVolumeLedt->setText("99"); }, "预约数量不能小于100!"},
      {"quantity 100", [](auto& u) { u.applyVolumeLedt->setText("100"); }, ""},
      {"quantity not all digits", [](auto& u) { u.applyVolumeLedt->setText("6e2"); }, "预约数量不能小于100!"},
      // The minimum holds the quantity's copy; what the user makes of it goes as typed.
      {"minimum as copied", [](auto&) {}, ""},
      {"minimum below the quantity", [](auto& u) { u.minVolumeLedt->setText("100"); }, ""},
      {"minimum typed behind the copy", [](auto& u) { u.minVolumeLedt->setText("600500"); },
       "最低满足数量不能大于预约数量!"},
      {"minimum empty", [](auto& u) { u.minVolumeLedt->clear(); }, "请输入正确的最低满足数量!"},
      {"minimum 0", [](auto& u) { u.minVolumeLedt->setText("0"); }, "请输入正确的最低满足数量!"},
      {"minimum negative", [](auto& u) { u.minVolumeLedt->setText("-5"); }, "请输入正确的最低满足数量!"},
      {"minimum not digits", [](auto& u) { u.minVolumeLedt->setText("3O0"); }, "请输入正确的最低满足数量!"},
      {"minimum of ten digits", [](auto& u) { u.minVolumeLedt->setText("1000000000"); },
       "请输入正确的最低满足数量!"},
      {"start after end", [](auto& u) { u.endDedt->setDate(kFirst.addDays(-1)); }, "起始日期不能大于结束日期！"},
      {"start on end", [](auto& u) { u.endDedt->setDate(kFirst); }, ""},
      {"empty period", [](auto& u) { u.useDaysCombx->setEditText(""); }, "请输入正确的使用期限!"},
      {"no number of days", [](auto& u) { u.useDaysCombx->setEditText("abc"); }, "请输入正确的使用期限!"},
      {"unticked and short code", [](auto& u) {
         u.statementCbx->setChecked(false);
         u.stockcodeLedt->setText("6");
       }, "委托前请勾选申明!"},
  };
  fillValid();
  const int sentBefore = trade.sentCount();
  for (const Case& c : cases) {
    ui().stockcodeLedt->blockSignals(true);
    ui().stockcodeLedt->setText("600000");
    ui().stockcodeLedt->blockSignals(false);
    ui().applyVolumeLedt->setText("600");
    ui().minVolumeLedt->setText("600");
    ui().statementCbx->setChecked(true);
    ui().endDedt->setDate(kFirst.addDays(1));
    ui().useDaysCombx->setCurrentIndex(0);
    ui().stockcodeLedt->blockSignals(true);
    c.change(ui());
    ui().stockcodeLedt->blockSignals(false);
    QList<Notice> notices;
    if (!c.message.isEmpty()) credittest::answerNotice(responder, &notices);
    const bool passed = page->checkData();
    EXPECT_EQ(passed, c.message.isEmpty()) << c.what;
    if (c.message.isEmpty()) continue;
    ASSERT_EQ(notices.size(), 1) << c.what;
    EXPECT_EQ(notices[0].title, "提示") << c.what;
    EXPECT_EQ(notices[0].text, c.message) << c.what;
  }
  EXPECT_EQ(trade.sentCount(), sentBefore);
}

// The confirmation names every value the application sends: the minimum
// too, and the end date sent (the start plus the period), which is the
// date the end date field shows.
TEST_F(PreApply, TheConfirmationNamesWhatIsSentAndADeclinedOneSendsNothing) {
  const struct {
    const char* period;
    const char* minimum;
    const char* detail;
  } cases[] = {
      {"3", "600",
       "证券代码: 600000\n预约数量: 600\n最低满足数量: 600\n申请融券费率: 8.35%\n申请管理费率: 8.35%\n"
       "预约有效起始日期: 2026/03/01\n预约有效结束日期: 2026/03/04\n使用期限: 3天"},
      {"14", "200",
       "证券代码: 600000\n预约数量: 600\n最低满足数量: 200\n申请融券费率: 8.35%\n申请管理费率: 8.35%\n"
       "预约有效起始日期: 2026/03/01\n预约有效结束日期: 2026/03/15\n使用期限: 14天"},
  };
  fillValid();
  for (const auto& c : cases) {
    ui().useDaysCombx->setEditText(QString::fromLatin1(c.period));
    ui().minVolumeLedt->setText(QString::fromLatin1(c.minimum));
    QString detail;
    responder.act([&](QDialog* dialog) {
      detail = dialog->findChild<QLabel*>("msg_lbl")->text();
      dialog->reject();
    });
    const int before = trade.sentCount();
    ui().confirmBtn->click();
    EXPECT_EQ(trade.sentCount(), before);
    EXPECT_EQ(detail, QString::fromUtf8(c.detail)) << c.period;
    EXPECT_TRUE(detail.contains("预约有效结束日期: " + ui().endDedt->date().toString("yyyy/MM/dd"))) << c.period;
  }
}

TEST_F(PreApply, AnAcceptedApplicationCarriesTheEighteenParametersInOrder) {
  fillValid();
  ui().minVolumeLedt->setText("300");
  ui().useDaysCombx->setCurrentText("14");
  responder.answer(QDialog::Accepted);
  QList<Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.answer("11360031", ScriptedTrade::rows({{{"sno", "1001"}}, {{"sno", "1002"}}}));
  ui().confirmBtn->click();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  const QList<ScriptedTrade::Sent> sent = applications();
  ASSERT_EQ(sent.size(), 1);
  const ScriptedTrade::Sent& a = sent.first();
  EXPECT_EQ(a.kind, 4);
  const QList<QPair<QString, QString>> expected = {
      {"client_id", "000120000888"},   {"kx_fundId", "1300120000889"}, {"busin_account", "1300120000889"},
      {"kx_secuId", "E018880001"},     {"kx_sysId", "3"},              {"stkCode", "600000"},
      {"kx_market", "1"},              {"kx_stkName", "浦发银行"},     {"kx_reserveQty", "600"},
      {"kx_minQty", "300"},            {"kx_minRate", "100"},          {"minReqDays", "1"},
      {"kx_usedFeeRate", "0.0835"},    {"kx_unusedFeeRate", "0.0835"}, {"kx_begDate", "20260301"},
      {"kx_endDate", "20260315"},      {"user_code", "U120000888"},    {"kx_useDays", "14"}};
  EXPECT_EQ(a.params, expected);

  // The last row's serial; the quantities go, the rest stays.
  EXPECT_EQ(notices[0].text, "预约成功，预约流水号为 1002");
  EXPECT_EQ(ui().applyVolumeLedt->text(), "");
  EXPECT_EQ(ui().minVolumeLedt->text(), "");
  EXPECT_EQ(ui().stockcodeLedt->text(), "600000");
  EXPECT_DOUBLE_EQ(ui().creditDspx->value(), 8.35);
  EXPECT_EQ(ui().endDedt->date(), kFirst.addDays(14)) << "the date sent";
  EXPECT_TRUE(ui().statementCbx->isChecked());
}

TEST_F(PreApply, TheMarketOfTheUnderlyingAnswerIsConverted) {
  const QPair<QString, QString> cases[] = {{"101", "1"}, {"102", "2"}, {"1", "1"}, {"2", "2"}, {"9", ""}, {"", ""}};
  for (const auto& [market, sent] : cases) {
    fillValid(market);
    responder.answer(QDialog::Accepted);
    QList<Notice> notices;
    credittest::answerNotice(responder, &notices);
    trade.answer("11360031", ScriptedTrade::rows({{{"sno", "1"}}}));
    ui().confirmBtn->click();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
    EXPECT_EQ(applications().last().param("kx_market"), sent) << qPrintable(market);
    ui().stockcodeLedt->clear();
  }
}

TEST_F(PreApply, FailedOrRefusedApplicationsTellTheUser) {
  fillValid();
  responder.answer(QDialog::Accepted);
  QList<Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.answer("11360031", ScriptedTrade::error(-3, "超过可预约数量"));
  ui().confirmBtn->click();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices[0].text.toStdString(), "预约失败：超过可预约数量（错误代码：-3）");
  EXPECT_EQ(ui().applyVolumeLedt->text(), "600") << "a failure keeps the input";

  responder.answer(QDialog::Accepted);
  credittest::answerNotice(responder, &notices);
  trade.refuseNext();
  ui().confirmBtn->click();
  ASSERT_EQ(notices.size(), 2);
  EXPECT_EQ(notices[1].text, "请求失败！");
}

// A reservation the session timed out may have been filed: the page says
// how to find out and files no second one, whatever the user changes,
// until a refresh of the page has answered.
TEST_F(PreApply, ATimedOutApplicationIsUnknownAndLocksTheForm) {
  fillValid();
  responder.answer(QDialog::Accepted);
  QList<Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.answer("11360031", ScriptedTrade::timeout());
  ui().confirmBtn->click();
  EXPECT_FALSE(ui().confirmBtn->isEnabled()) << "while it is out";
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices[0].text, "预约请求超时，结果未知，请在预约查询中确认后再申请");
  EXPECT_FALSE(ui().confirmBtn->isEnabled());
  EXPECT_EQ(ui().applyVolumeLedt->text(), "600");
  page->onConfirmClicked();
  ui().confirmBtn->setFocus();
  QTest::keyClick(ui().confirmBtn, Qt::Key_Return);
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount("11360031"), 1) << "no second application on the time-out";
  QTest::keyClicks(ui().applyVolumeLedt, "0");
  EXPECT_FALSE(ui().confirmBtn->isEnabled()) << "an edit frees nothing";
  ASSERT_TRUE(trade.waitForAllAnswers()) << "the edit's own queries first";
  const int before = trade.answered();
  page->RefreshFormInfo();
  EXPECT_FALSE(ui().confirmBtn->isEnabled()) << "until the refresh's answer";
  ASSERT_TRUE(trade.waitForAnswers(before + 2)) << "the code's check again";
  EXPECT_TRUE(ui().confirmBtn->isEnabled());
}

// The minimum copies the quantity as it is typed: a click into it and
// typing replace the copy (it read 1000500 for "1000" and "500"); once
// the user's own, a click keeps it; it takes digits only.
TEST_F(PreApply, AClickIntoTheCopiedMinimumAndTypingReplaceTheCopy) {
  page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), orvex::testing::kEventMs));
  QTest::keyClicks(ui().applyVolumeLedt, "1000");
  ASSERT_EQ(ui().minVolumeLedt->text(), "1000");
  QTest::mouseClick(ui().minVolumeLedt, Qt::LeftButton);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return ui().minVolumeLedt->hasFocus(); }));
  orvex::testing::settle(20);
  QTest::keyClicks(ui().minVolumeLedt, "500");
  EXPECT_EQ(ui().minVolumeLedt->text(), "500");
  QTest::mouseClick(ui().applyVolumeLedt, Qt::LeftButton);
  QTest::mouseClick(ui().minVolumeLedt, Qt::LeftButton);
  orvex::testing::settle(20);
  QTest::keyClick(ui().minVolumeLedt, Qt::Key_End);
  QTest::keyClicks(ui().minVolumeLedt, "0x-");
  EXPECT_EQ(ui().minVolumeLedt->text(), "5000") << "the user's own minimum, extended by a digit only";
}

TEST_F(PreApply, QuantityResetAndKeys) {
  QTest::keyClicks(ui().applyVolumeLedt, "500");
  EXPECT_EQ(ui().minVolumeLedt->text(), "500");
  ui().minVolumeLedt->setText("200");
  EXPECT_EQ(ui().applyVolumeLedt->text(), "500") << "the minimum is edited on its own";
  QTest::keyClicks(ui().applyVolumeLedt, "0");
  EXPECT_EQ(ui().minVolumeLedt->text(), "5000");

  ui().statementCbx->setChecked(true);
  ui().useDaysCombx->setCurrentIndex(2);
  ui().resetInputBtn->click();
  EXPECT_EQ(ui().endDedt->date(), kFirst.addDays(14)) << "the start plus the period kept";
  EXPECT_EQ(ui().applyVolumeLedt->text(), "");
  EXPECT_EQ(ui().minVolumeLedt->text(), "");
  EXPECT_DOUBLE_EQ(ui().creditDspx->value(), 0);
  EXPECT_DOUBLE_EQ(ui().mgfeeDspx->value(), 0);
  EXPECT_TRUE(ui().statementCbx->isChecked()) << "the declaration stays";
  EXPECT_EQ(ui().useDaysCombx->currentText(), "14") << "the period stays";

  ui().creditDspx->setValue(8.35);
  ui().creditDspx->setFocus();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return ui().creditDspx->hasFocus(); }));
  QTest::keyClick(ui().creditDspx, Qt::Key_Down);
  EXPECT_TRUE(ui().mgfeeDspx->hasFocus());
  EXPECT_DOUBLE_EQ(ui().creditDspx->value(), 8.35) << "Down does not step the rate";
  QTest::keyClick(ui().mgfeeDspx, Qt::Key_Up);
  EXPECT_TRUE(ui().creditDspx->hasFocus());
  QTest::keyClick(ui().creditDspx, Qt::Key_Return);
  EXPECT_TRUE(ui().mgfeeDspx->hasFocus()) << "Return moves on";
}

TEST_F(PreApply, ReturnOnTheConfirmButtonConfirms) {
  fillValid();
  ui().confirmBtn->setFocus();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return ui().confirmBtn->hasFocus(); }));
  responder.answer(QDialog::Rejected);
  QTest::keyClick(ui().confirmBtn, Qt::Key_Return);
  EXPECT_EQ(responder.pending(), 0) << "the confirmation came";
  EXPECT_TRUE(applications().isEmpty());
}

TEST_F(PreApply, TheFactoryMakesThePageForItsType) {
  std::unique_ptr<CZoTradePage> made(credit::createPage("pre_credit", R"({"custid":"120000888"})", &trade));
  ASSERT_TRUE(made);
  EXPECT_STREQ(made->metaObject()->className(), "CCreditPreApplyView");
}

// Lower than the form (the standalone window's 420 pixels), the page
// scrolls down to its remark, which is whole there.
TEST_F(PreApply, AShortPageScrollsToTheWholeRemark) {
  page->resize(480, 300);
  QCoreApplication::sendPostedEvents();
  page->layout()->activate();
  QScrollBar* bar = ui().scrollArea->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the form is taller than the page";
  EXPECT_TRUE(bar->isVisibleTo(page.get())) << "a scroll bar the user can take";
  bar->setValue(bar->maximum());
  QLabel* remark = ui().label_2;
  const QRect shown = ui().scrollArea->viewport()->rect();
  const QRect at(remark->mapTo(ui().scrollArea->viewport(), QPoint()), remark->size());
  EXPECT_TRUE(shown.contains(at)) << "the remark in view at the bottom";
  EXPECT_GE(remark->height(), remark->heightForWidth(remark->width())) << "all its lines";
}

}  // namespace

// The end date field shows the date the application sends, whatever the
// period is made of: chosen, typed, or no number (the start alone).
TEST_F(PreApply, TheEndDateShownIsTheEndDateSent) {
  fillValid();
  const struct {
    const char* period;
    QDate shown;
  } cases[] = {{"3", kFirst.addDays(3)}, {"182", kFirst.addDays(182)}, {"10", kFirst.addDays(10)},
               {"", kFirst},             {"abc", kFirst},              {"30", kFirst.addDays(30)}};
  for (const auto& c : cases) {
    ui().useDaysCombx->setEditText(QString::fromLatin1(c.period));
    EXPECT_EQ(ui().endDedt->date(), c.shown) << c.period;
  }
  responder.answer(QDialog::Accepted);
  QList<Notice> notices;
  credittest::answerNotice(responder, &notices);
  trade.answer("11360031", ScriptedTrade::rows({{{"sno", "1001"}}}));
  ui().confirmBtn->click();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; }));
  const QList<ScriptedTrade::Sent> sent = applications();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].param("kx_endDate"), ui().endDedt->date().toString("yyyyMMdd"));
  EXPECT_EQ(sent[0].param("kx_endDate"), "20260331");
}

// An application's answer that comes after the user typed the next
// quantity keeps it; untouched, the quantity sent is cleared.
TEST_F(PreApply, ALateAnswerKeepsTheQuantityTypedSince) {
  const struct {
    const char* typed;  // "" types nothing
    const char* after;
  } cases[] = {{"", ""}, {"900", "900"}};
  for (const auto& c : cases) {
    ui().stockcodeLedt->clear();
    fillValid();
    trade.setDelivery("11360031", ScriptedTrade::Delivery::Held);
    trade.answer("11360031", ScriptedTrade::rows({{{"sno", "1001"}}}));
    responder.answer(QDialog::Accepted);
    QList<Notice> notices;
    credittest::answerNotice(responder, &notices);
    const int before = applications().size();
    ui().confirmBtn->click();
    ASSERT_EQ(applications().size(), before + 1) << c.typed;
    if (*c.typed) ui().applyVolumeLedt->setText(c.typed);
    ASSERT_EQ(trade.releaseHeld(), 1);
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return notices.size() == 1; })) << c.typed;
    EXPECT_EQ(notices[0].text, "预约成功，预约流水号为 1001");
    EXPECT_EQ(ui().applyVolumeLedt->text(), c.after) << c.typed;
    EXPECT_EQ(ui().stockcodeLedt->text(), "600000");
  }
}
