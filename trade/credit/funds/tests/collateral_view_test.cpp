// The securities repayment and collateral transfer page against the
// scripted trader: what each mode sets, the stock information with its
// candidates and selection dialog, the repayable quantity, the checks and
// confirmation before an order, the order requests of each mode, and what
// the answers show.
#include <QKeyEvent>
#include <QScrollArea>

#include "testing/wait.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/funds/tests/collateral_fixture.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_module.h"

namespace {

using collateraltest::CollateralFixture;
using collateraltest::stockRow;
using orvex::testing::ScriptedTrade;

// Drives the page through its widgets while a scripted trader answers by function number and
// records what was sent. Most tests open a mode (XQHQ repays securities, DBZC transfers out, DBZR
// transfers in), script the answers, enter a six-character code, then compare widgets, recorded
// requests and the dialogs collected in shown and selectRows. Answers and expected dialogs have to
// be set up before the action that needs them. Where a test runs several cases, the trader and its
// counters live through all of them, so many waits and counts are relative to a value read
// beforehand.
class CollateralPage : public CollateralFixture {};

// Makes one page per mode and compares what it reports with the texts, flags and style on its
// form. The %1 in the availability format is still unfilled here; later tests see it replaced, so
// that 300 gives [可还券：300 股].
TEST_F(CollateralPage, EachModeSetsItsTextsFlagsAndButton) {
  struct Row {
    const char* type;
    QString mode, operation, title, number, button, bsflag, avail;
    const QString& background;
    bool toCredit;
  };
  const Row rows[] = {
      {"sec_repayment", "XQHQ", "现券还券", "信用-现券还券", "还券数量：", "还券", "0[", "[可还券：%1 股]",
       CreditGlobal::Style::BACKGROUND_RED, false},
      {"collateral_to_regular", "DBZC", "担保品转出", "信用-担保品转出", "转出数量：", "转出", "0t",
       "[最大可转出：%1 股]", CreditGlobal::Style::BACKGROUND_BLUE, false},
      {"collateral_to_credit", "DBZR", "担保品转入", "信用-担保品转入", "转入数量：", "转入", "0s",
       "[最大可转入：%1 股]", CreditGlobal::Style::BACKGROUND_BLUE, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    // Through the factory, as the trade window makes it.
    std::unique_ptr<CZoTradePage> made(
        credit::createPage(QString::fromLatin1(r.type), R"({"custid":"120000888"})", &trade));
    // The factory returns the base page type, so the cast proves that each type string leads to
    // the collateral view. The unique_ptr deletes the page at the end of the pass, while the
    // trader lives on.
    auto* view = qobject_cast<CCollateralAndRepaymentView*>(made.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->mode(), r.mode);
    EXPECT_EQ(view->operation(), r.operation);
    EXPECT_EQ(view->title(), r.title);
    EXPECT_EQ(view->bsflag(), r.bsflag);
    EXPECT_EQ(view->availFormat(), r.avail);
    EXPECT_EQ(view->toCredit(), r.toCredit);
    EXPECT_EQ(view->queryState(), 0);
    const Ui_CCollateralAndRepaymentView& u = view->form();
    EXPECT_EQ(view->caption()->form().titleLbl->text(), r.title);
    EXPECT_EQ(u.numberLbl->text(), r.number);
    EXPECT_EQ(u.confirmBtn->text(), r.button);
    const QString sheet = u.confirmBtn->styleSheet();
    EXPECT_TRUE(sheet.contains(CreditGlobal::Style::BORDER_RADIUS));
    EXPECT_TRUE(sheet.contains(r.background)) << qPrintable(sheet);
    EXPECT_TRUE(sheet.endsWith(CreditGlobal::Style::FONT_COLOR_WRITE));
    EXPECT_EQ(u.stkCodeLedt->property("InputType").toInt(), 3);
    EXPECT_EQ(u.numberLedt->property("InputType").toInt(), 1);
    EXPECT_EQ(u.scrollArea->width(), 280);
    EXPECT_EQ(u.resetLbl->text(), "重填");
    EXPECT_EQ(u.secuidCombx->styleSheet(), "QComboBox{combobox-popup:0;}");
    EXPECT_EQ(u.stkCodeLbl->text(), "证券代码：");
    EXPECT_EQ(u.secuidLbl->text(), "股东代码：");
  }
  EXPECT_EQ(trade.sentCount(), 0) << "nothing is sent on construction";
  EXPECT_STREQ(CCollateralAndRepaymentView::modeOf("XXXX").mode, "XQHQ");
}

// In 10000000001 the first ten keystrokes give 1000000000, and the eleventh, which would pass the
// bound, is dropped. Characters other than digits are dropped one by one, so 12a3 leaves 123 and
// -5 leaves 5.
TEST_F(CollateralPage, TheQuantityTakesDigitsUpToItsBound) {
  open("DBZC");
  struct Case {
    const char* typed;
    QString kept;
  };
  const Case cases[] = {{"100", "100"}, {"12a3", "123"}, {"-5", "5"}, {"1000000000", "1000000000"},
                        {"10000000001", "1000000000"}};
  for (const Case& c : cases) {
    ui().numberLedt->clear();
    ui().numberLedt->setFocus();
    // Key events pass through the field's own input handling character by character;
    // QLineEdit::setText would put the whole string in past any validator. The field is cleared
    // first because typed keys add to what is there.
    QTest::keyClicks(ui().numberLedt, c.typed);
    EXPECT_EQ(ui().numberLedt->text(), c.kept) << c.typed;
  }
}

// The one answer row is for market 1, where the client has two credit holder accounts, so the page
// builds two candidates and asks the user to choose. The choice then triggers the second request,
// 420410, whose quantity is shown in place of the stock answer's.
TEST_F(CollateralPage, RepaymentAsksTheCreditAccountAndChoosesAmongItsTwoShanghaiHolders) {
  open("XQHQ");
  trade.answer("420421", ScriptedTrade::rows({stockRow("1", "800")}));
  // With 100, 300 and the stock answer's 800 all different, the label tells which source was used:
  // it has to read 300, from the last row.
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "100"}}, {{"maxstkqty", "300"}}}));
  chooseInDialog(1);
  ui().stkCodeLedt->setFocus();
  QTest::keyClicks(ui().stkCodeLedt, "60003");
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount(), 0) << "five characters send nothing";
  QTest::keyClicks(ui().stkCodeLedt, "6");
  ASSERT_TRUE(trade.waitForAnswers(2));

  const QList<ScriptedTrade::Sent> info = sentOf("420421");
  ASSERT_EQ(info.size(), 1);
  EXPECT_EQ(info[0].kind, 2);
  EXPECT_EQ(info[0].names(), QStringList({"fundid", "stkcode", "bsflag", "custid"}));
  EXPECT_EQ(info[0].param("fundid"), "120000889");
  EXPECT_EQ(info[0].param("stkcode"), "600036");
  EXPECT_EQ(info[0].param("bsflag"), "0[");
  EXPECT_EQ(info[0].param("custid"), "120000888");

  ASSERT_EQ(selectRows.size(), 2) << "one answer row, two credit holders of its market";
  EXPECT_EQ(selectRows[0].mid(1), (QVector<QString>{"600036", "招商银行", "E018880001", "800", "沪A"}));
  EXPECT_EQ(selectRows[1][3], "E018880002");
  ASSERT_TRUE(page->selectDialog());
  ASSERT_EQ(page->stockRows().size(), 2);
  EXPECT_EQ(page->stockRows()[0], (QVector<QString>{"0", "600036", "招商银行", "E018880001", "800", "沪A"}));
  EXPECT_EQ(page->stockRows()[1][0], "0") << "the candidates keep the unchecked state";
  EXPECT_EQ(page->secuidList(), QStringList({"E018880001", "E018880002"}));
  EXPECT_EQ(page->secuidMarket().value("E018880002"), "1");
  EXPECT_EQ(ui().secuidCombx->count(), 2);
  EXPECT_EQ(ui().secuidCombx->currentText(), "E018880002");
  EXPECT_EQ(ui().stkNameShowLbl->text(), "招商银行");
  EXPECT_EQ(page->queryState(), 2);

  const QList<ScriptedTrade::Sent> most = sentOf("420410");
  ASSERT_EQ(most.size(), 1) << "the chosen account asks its repayable quantity once";
  EXPECT_EQ(most[0].kind, 2);
  EXPECT_EQ(most[0].names(), QStringList({"fundid", "stkcode", "bsflag", "secuid", "market", "price", "credittype"}));
  EXPECT_EQ(most[0].param("fundid"), "120000889");
  EXPECT_EQ(most[0].param("bsflag"), "0[");
  EXPECT_EQ(most[0].param("secuid"), "E018880002");
  EXPECT_EQ(most[0].param("market"), "1");
  EXPECT_EQ(most[0].param("price"), "");
  EXPECT_EQ(most[0].param("credittype"), "0");
  EXPECT_EQ(ui().availableVolumeLbl->text(), "[可还券：300 股]")
      << "the last row of 420410, never the stock answer's 800";

  // Choosing the other account asks again for it.
  trade.answer("420410", ScriptedTrade::rows({}));
  // The combo stands at index 1, so index 0 is a real change and signals one. The wait counts from
  // the start of the test: two answers are in already and the new 420410 is the third.
  ui().secuidCombx->setCurrentIndex(0);
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(sentOf("420410").last().param("secuid"), "E018880001");
  EXPECT_EQ(ui().availableVolumeLbl->text(), "[可还券： 股]") << "an answer without rows leaves the number empty";
}

// A repayable quantity of 0 raises a warning once the code is answered, but doesn't stop the
// order: after the usual confirmation the 200 shares go out and the trader gives the verdict.
TEST_F(CollateralPage, RepaymentWithNothingAvailableWarnsAndStillSends) {
  open("XQHQ");
  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "0", "000001", "平安银行")}));
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "0"}}}));
  expectDialog();
  enterCode("000001", 2);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return shown.size() == 1; }));
  EXPECT_EQ(shown[0].title, "提示");
  EXPECT_EQ(shown[0].text, "您的账户中没有查到 平安银行 的可用数量，无法还券");
  EXPECT_EQ(ui().secuidCombx->currentText(), "0608880001") << "one Shenzhen holder: no dialog";
  EXPECT_EQ(ui().stkNameShowLbl->text(), "平安银行");

  expectDialog();  // the confirmation
  trade.answer("420415", ScriptedTrade::rows({{{"orderid", "77"}}}));
  expectDialog();  // the success
  // Two dialogs are queued at this point, used in the order they come up: the confirmation before
  // the request, the success box after its answer. The third answer of the test is the order's,
  // after the two for the code.
  confirm("200");
  ASSERT_TRUE(trade.waitForAnswers(3));
  const QList<ScriptedTrade::Sent> order = sentOf("420415");
  ASSERT_EQ(order.size(), 1) << "the broker decides on the quantity";
  EXPECT_EQ(order[0].param("orderqty"), "200");
  EXPECT_EQ(order[0].param("market"), "2");
}

TEST_F(CollateralPage, ASecondCompletionBeforeTheAnswerSendsNoSecondRequest) {
  open("DBZC");
  trade.setDelivery("420421", ScriptedTrade::Delivery::Held);
  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
  ui().stkCodeLedt->setText("000001");
  // The state follows the stock query: 0 with none asked, 1 while one is out, 2 once it is
  // answered. In state 1 a completed code sends nothing, so shortening to 00000 and completing
  // again leaves the count at 1.
  EXPECT_EQ(page->queryState(), 1);
  ui().stkCodeLedt->setText("00000");
  ui().stkCodeLedt->setText("000001");
  EXPECT_EQ(trade.sentCount("420421"), 1);
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(page->queryState(), 2);
  EXPECT_EQ(ui().availableVolumeLbl->text(), "[最大可转出：300 股]") << "transfers show the stock answer's quantity";
  EXPECT_EQ(trade.sentCount("420410"), 0) << "only repayment asks 420410";

  // Answered, a new code asks again.
  trade.setDelivery("420421", ScriptedTrade::Delivery::Worker);
  ui().stkCodeLedt->setText("00000");
  enterCode("000001", 1);
  EXPECT_EQ(trade.sentCount("420421"), 2);
}

// A refused send gets no answer to move the state to 2, so the page has to return it to 0 itself.
// If it stayed at 1, the second entry of the code would be blocked as if a query were still out.
TEST_F(CollateralPage, ARefusedStockRequestIsToldAndReleasesTheQuery) {
  open("DBZC");
  expectDialog();
  trade.refuseNext();
  ui().stkCodeLedt->setText("600036");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return shown.size() == 1; }));
  EXPECT_EQ(shown[0].text, "请求失败!");
  EXPECT_EQ(page->queryState(), 0);
  trade.answer("420421", ScriptedTrade::rows({stockRow()}));
  chooseInDialog(0);
  ui().stkCodeLedt->setText("60003");
  enterCode("600036", 1);
  EXPECT_EQ(trade.sentCount("420421"), 2);
  EXPECT_EQ(ui().secuidCombx->currentText(), "E018880001");
}

// Rows of one holder account each stand for that account alone: the
// chooser lists each with its own quantity, and the one chosen shows it.
TEST_F(CollateralPage, TransferOutListsEachHolderAccountWithItsOwnQuantity) {
  open("DBZC");
  QJsonObject held = stockRow("1", "5000", "600000", "浦发银行");
  held.insert("secuid", "E018880001");
  QJsonObject none = stockRow("1", "0", "600000", "浦发银行");
  none.insert("secuid", "E018880002");
  // Each row names its own account, so it yields one candidate. Expanding each row to both
  // Shanghai accounts, as the repayment test's single row is, would list four entries and mix up
  // the 5000 and the 0.
  trade.answer("420421", ScriptedTrade::rows({held, none}));
  chooseInDialog(0);
  enterCode("600000", 1);
  ASSERT_EQ(selectRows.size(), 2) << "two accounts, not two per account";
  EXPECT_EQ(selectRows[0].mid(1), (QVector<QString>{"600000", "浦发银行", "E018880001", "5000", "沪A"}));
  EXPECT_EQ(selectRows[1].mid(1), (QVector<QString>{"600000", "浦发银行", "E018880002", "0", "沪A"}));
  EXPECT_EQ(page->secuidList(), QStringList({"E018880001", "E018880002"}));
  EXPECT_EQ(ui().secuidCombx->currentText(), "E018880001");
  EXPECT_EQ(ui().availableVolumeLbl->text(), "[最大可转出：5000 股]");
  // Checked straight after the index change, without waiting for an answer: in a transfer the
  // quantity comes from the candidate already held, here 5000 for the first account and 0 for the
  // second.
  ui().secuidCombx->setCurrentIndex(1);
  EXPECT_EQ(ui().availableVolumeLbl->text(), "[最大可转出：0 股]");
}

TEST_F(CollateralPage, TransferInTakesTheOrdinaryHoldingWithoutADialog) {
  open("DBZR");
  QJsonObject row = stockRow("1", "1000");
  row.insert("secuid", "A118880001");
  trade.answer("420421", ScriptedTrade::rows({row}));
  enterCode("600036", 1);
  // Transfer in works from the ordinary account, so the query has kind 1 and fund account
  // 120000888, where repayment asks with kind 2 and 120000889.
  const ScriptedTrade::Sent info = sentOf("420421").first();
  EXPECT_EQ(info.kind, 1);
  EXPECT_EQ(info.param("fundid"), "120000888");
  EXPECT_EQ(info.param("bsflag"), "0s");
  EXPECT_EQ(ui().secuidCombx->count(), 1);
  EXPECT_EQ(ui().secuidCombx->currentText(), "A118880001");
  EXPECT_EQ(ui().availableVolumeLbl->text(), "[最大可转入：1000 股]");
  EXPECT_EQ(page->selectDialog(), nullptr);
  EXPECT_EQ(page->secuidMarket().value("A118880001"), "1");
  EXPECT_EQ(page->focusWidget(), ui().numberLedt) << "the focus moves on to the quantity";
}

TEST_F(CollateralPage, NoCandidateIsToldAndEmptiesTheForm) {
  struct Case {
    const char* mode;
    ScriptedTrade::Answer answer;
    QString text;
  };
  // A row with an empty secuid counts as no holding, so transfer in gives the same message for it
  // as for an answer without rows.
  QJsonObject noAccount = stockRow();
  noAccount.insert("secuid", "");
  const Case cases[] = {
      {"DBZR", ScriptedTrade::rows({}), "未持有该证券，无法进行担保品转入！"},
      {"DBZR", ScriptedTrade::rows({noAccount}), "未持有该证券，无法进行担保品转入！"},
      {"DBZC", ScriptedTrade::rows({}), "未查询到该证券的信用股东账户"},
      // A market without a credit holder account gives no candidate.
      {"XQHQ", ScriptedTrade::rows({stockRow("3")}), "未查询到该证券的信用股东账户"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    shown.clear();
    open(c.mode);
    trade.answer("420421", c.answer);
    expectDialog();
    ui().numberLedt->setText("100");
    enterCode("600036", 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "提示");
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(ui().stkCodeLedt->text(), "");
    EXPECT_EQ(ui().numberLedt->text(), "");
    EXPECT_EQ(ui().secuidCombx->count(), 0);
    EXPECT_EQ(trade.sentCount("420410"), 0);
    EXPECT_EQ(page->queryState(), 2);
  }
}

// Walks the gates one at a time: a complete code, a quantity, a quantity above 0, and the user's
// consent. Each failing gate shows one box, and the request counts at the end prove that none let
// an order out.
TEST_F(CollateralPage, ChecksAndConfirmationComeBeforeAnyOrder) {
  open("DBZC");
  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
  enterCode("000001", 1);
  // Taken after the first code's query. Entering the code again below adds one more query, and the
  // final count allows just that one, so an order slipping through would break it.
  const int sentBefore = trade.sentCount();

  // Return in the quantity field with a short code: the check, nothing sent.
  ui().stkCodeLedt->setText("00000");
  expectDialog();
  ui().numberLedt->setText("100");
  // Return goes the way of the button: the focus moves there and the checks run, so a code of five
  // characters is refused although the quantity of 100 is fine.
  QTest::keyClick(ui().numberLedt, Qt::Key_Return);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].text, "请输入完整的股票代码！");
  EXPECT_EQ(page->focusWidget(), ui().confirmBtn) << "Return moves the focus to the button";

  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
  enterCode("000001", 1);
  expectDialog();
  confirm("");
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[1].text, "请输入数量！");
  expectDialog();
  confirm("000");
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[2].text, "请输入数量！") << "a quantity of 0 moves nothing";
  // Drops the entry for 000, bringing the list from three back to two, so the declined
  // confirmation becomes the third entry and is read at index 2.
  shown.removeLast();

  expectDialog(false);  // declined
  confirm("100");
  ASSERT_EQ(shown.size(), 3);
  // The caption is the page title without an English "Credit - ".
  EXPECT_EQ(shown[2].title, "信用-担保品转出");
  EXPECT_EQ(shown[2].text, "【信用-担保品转出】\n股票名称：平安银行\n股东代码：0608880001\n股票数量：100股")
      << "the holder account sent is named";
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount(), sentBefore + 1) << "only the second stock query went";
  EXPECT_EQ(trade.sentCount("420415"), 0);
  EXPECT_EQ(ui().numberLedt->text(), "100") << "a declined order keeps the input";
}

TEST_F(CollateralPage, EachModeSendsItsOrderAndShowsTheLastOrderId) {
  struct Case {
    const char* mode;
    QString funcid;
    int kind;
    QStringList names;
    QString fundid;
  };
  const QStringList credit = {"oppfundid", "oppsecuid", "oppseat", "fundid", "stkcode",
                              "bsflag",    "secuid",    "market",  "orderqty"};
  const QStringList ordinary = {"fundid", "stkcode", "bsflag", "secuid", "market", "orderqty"};
  const Case cases[] = {{"XQHQ", "420415", 2, credit, "120000889"},
                        {"DBZC", "420415", 2, credit, "120000889"},
                        {"DBZR", "410427", 1, ordinary, "120000888"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    trade.setDelivery(ScriptedTrade::Delivery::Worker);
    open(c.mode);
    const bool in = QLatin1String(c.mode) == QLatin1String("DBZR");
    QJsonObject row = stockRow("2", "500", "000001", "平安银行");
    if (in) row.insert("secuid", "A218880001");
    trade.answer("420421", ScriptedTrade::rows({row}));
    trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "500"}}}));
    const int before = trade.answered();
    ui().stkCodeLedt->setText("000001");
    // Repayment asks twice for a code, 420421 and then 420410, while the transfers ask once. If
    // the order started before the second answer was in, that answer could be mistaken for the
    // order's in the next wait.
    ASSERT_TRUE(trade.waitForAnswers(before + (in || QLatin1String(c.mode) == QLatin1String("DBZC") ? 1 : 2)));
    shown.clear();
    expectDialog();  // confirmation
    expectDialog();  // success
    trade.answer(c.funcid, ScriptedTrade::rows({{{"orderid", "A1"}}, {{"orderid", "A2"}}}));
    const int answered = trade.answered();
    // The leading zero must not switch the base: 0300 read as octal would be 192, while the
    // request has to carry 300.
    confirm("0300");
    ASSERT_TRUE(trade.waitForAnswers(answered + 1));
    const ScriptedTrade::Sent order = sentOf(c.funcid).last();
    EXPECT_EQ(order.kind, c.kind);
    EXPECT_EQ(order.names(), c.names);
    EXPECT_EQ(order.param("fundid"), c.fundid);
    // For the two credit orders the field is present and empty. For DBZR it isn't among the names
    // at all, so an empty string here also stands for a parameter that wasn't sent.
    EXPECT_EQ(order.param("oppfundid"), "");
    EXPECT_EQ(order.param("stkcode"), "000001");
    EXPECT_EQ(order.param("bsflag"), page->bsflag());
    EXPECT_EQ(order.param("secuid"), in ? "A218880001" : "0608880001");
    EXPECT_EQ(order.param("market"), "2");
    EXPECT_EQ(order.param("orderqty"), "300") << "the quantity read as a decimal integer";
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[1].title, "提示");
    EXPECT_EQ(shown[1].text, "操作成功!\n合同序号为：A2");
    EXPECT_EQ(ui().stkCodeLedt->text(), "") << "success resets the input";
    // "-" until the emptied code field's next event clears it.
    EXPECT_TRUE(ui().stkNameShowLbl->text() == "-" || ui().stkNameShowLbl->text().isEmpty());
    EXPECT_EQ(ui().availableVolumeLbl->text(), "");
  }
}

TEST_F(CollateralPage, FailedAnswersAreToldAndTheInputStays) {
  struct Case {
    const char* what;
    ScriptedTrade::Answer answer;
    bool refuse;
    QString text;
    // The shares may have moved: the quantity shown is asked again.
    bool asksAgain = false;
  };
  // The broker's text arrives with its code in front, [-251010], and is shown with the code moved
  // behind it. The rows given to the last case are not delivered, as that send is refused.
  const Case cases[] = {
      {"time-out", ScriptedTrade::timeout(), false, "担保品转出请求超时，结果未知，请查询当日委托确认", true},
      {"broker error", ScriptedTrade::error(-251010, "[-251010]转出数量超过可用数量"), false,
       "担保品转出失败：转出数量超过可用数量（错误代码：-251010）"},
      {"not sent", ScriptedTrade::rows({}), true, "请求失败!"},
  };
  open("DBZC");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A time-out locks the form: each case starts from a free one.
    page->sendGuard()->refreshAsked();
    // Asked and then answered with true, as in a refresh that succeeded. Without the pair the
    // broker-error case, which follows the time-out, would meet a locked form and send nothing.
    page->sendGuard()->refreshAnswered(true);
    trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
    // The previous case leaves 000001 in the field, so it is cut first to make the next entry a
    // change that asks for the stock again.
    ui().stkCodeLedt->setText("00000");
    enterCode("000001", 1);
    shown.clear();
    expectDialog();  // confirmation
    expectDialog();  // what went wrong
    trade.answer("420415", c.answer);
    if (c.refuse) trade.refuseNext();
    const int answered = trade.answered();
    const int asked = sentOf("420421").size();
    confirm("100");
    if (!c.refuse) {
      ASSERT_TRUE(trade.waitForAnswers(answered + 1));
    }
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[1].text.toStdString(), c.text.toStdString());
    // The next case's code finds no query of this one still out.
    if (c.asksAgain) {
      ASSERT_TRUE(orvex::testing::waitUntil([&] { return sentOf("420421").size() > asked; }));
      ASSERT_TRUE(trade.waitForAllAnswers());
    }
    EXPECT_EQ(ui().stkCodeLedt->text(), "000001");
    EXPECT_EQ(ui().numberLedt->text(), "100");
  }

  // The stock query's failures are the page's own: its caption says them,
  // with no box.
  shown.clear();
  trade.answer("420421", ScriptedTrade::timeout());
  ui().stkCodeLedt->setText("60003");
  enterCode("600036", 1);
  orvex::testing::settle(30);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(page->caption()->form().queryResult->fullText(), "证券信息查询超时...");
  EXPECT_EQ(page->queryState(), 2);
}

// A transfer the session timed out may have been made: the page shows
// today's orders of its container, and the form sends no second one until
// the user changes it.
// A collateral move the session timed out may have been made: the form
// says so, today's orders and the quantity it showed are asked again (the
// shares may have moved), and it stays locked, whatever the user types,
// until a refresh of the page has answered.
TEST_F(CollateralPage, ATimedOutOrderLocksTheFormUntilARefreshAnswered) {
  open("DBZR");
  QJsonObject row = stockRow("2", "500", "000001", "平安银行");
  row.insert("secuid", "A218880001");
  trade.answer("420421", ScriptedTrade::rows({row}));
  enterCode("000001", 1);
  ASSERT_EQ(ui().availableVolumeLbl->text(), "[最大可转入：500 股]");
  trade.answer("410427", ScriptedTrade::timeout());
  // insert replaces the value under an existing key, so the repeated query answers 200 where the
  // first gave 500. The label can read 200 only if the page asked again after the time-out.
  row.insert("stkavl", "200");
  trade.answer("420421", ScriptedTrade::rows({row}));
  const int todays = trade.sentCount("420510");
  const int infos = trade.sentCount("420421");
  shown.clear();
  expectDialog();  // confirmation
  expectDialog();  // the outcome
  const int answered = trade.answered();
  confirm("300");
  EXPECT_FALSE(ui().confirmBtn->isEnabled()) << "while the order is out";
  ASSERT_TRUE(trade.waitForAnswers(answered + 1));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return shown.size() == 2; }));
  EXPECT_EQ(shown[1].text, "担保品转入请求超时，结果未知，请查询当日委托确认");
  EXPECT_GT(trade.sentCount("420510"), todays) << "today's orders asked again";
  EXPECT_EQ(trade.sentCount("420421"), infos + 1) << "the quantity shown asked again";
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return ui().availableVolumeLbl->text() == "[最大可转入：200 股]"; }))
      << ui().availableVolumeLbl->text().toStdString();
  EXPECT_EQ(ui().secuidCombx->currentText(), "A218880001");
  EXPECT_FALSE(ui().confirmBtn->isEnabled());
  EXPECT_EQ(ui().numberLedt->text(), "300");
  // Three ways past the disabled button are tried: calling the send directly, Return in the
  // quantity field, and an edit of the quantity. The order count must stay at 1 and no further box
  // may appear.
  page->sendSecRepaymentReq();
  QTest::keyClick(ui().numberLedt, Qt::Key_Return);
  QTest::keyClicks(ui().numberLedt, "0");
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount("410427"), 1) << "not again on the time-out";
  EXPECT_EQ(shown.size(), 2) << "not even asked";
  EXPECT_FALSE(ui().confirmBtn->isEnabled()) << "an edit frees nothing";
  trade.answer("420510", ScriptedTrade::error(-1, "系统忙"));
  // The edits' own queries answered first, so the ones awaited are the refreshes'.
  ASSERT_TRUE(trade.waitForAllAnswers());
  int listed = trade.answered();
  // The locked form opens again on the answer to the 420510 that this refresh asks for. An error
  // answer leaves it locked; the empty list scripted afterwards is a success and unlocks it, since
  // what counts is that the query was answered, not that it found orders.
  page->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(listed + 1));
  EXPECT_FALSE(ui().confirmBtn->isEnabled()) << "a refresh that failed frees nothing";
  trade.answer("420510", ScriptedTrade::rows({}));
  listed = trade.answered();
  page->RefreshFormInfo();
  EXPECT_FALSE(ui().confirmBtn->isEnabled()) << "until the refresh's answer";
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return ui().confirmBtn->isEnabled(); }));
}

// In the caption, beside the page's title, as a refusal; once the quantity
// is read, the caption has nothing more to say.
TEST_F(CollateralPage, AFailedRepayableQuantityShowsTheBrokerText) {
  open("XQHQ");
  const CResultLabel* caption = page->caption()->form().queryResult;
  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
  // Two codes are in play: the answer's own -1 and the -120 in brackets in its text. The caption
  // shows -120 and strips the brackets.
  trade.answer("420410", ScriptedTrade::error(-1, "[-120]无融券负债"));
  enterCode("000001", 2);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !caption->fullText().isEmpty(); }));
  EXPECT_EQ(caption->fullText(), "可用数量查询失败：无融券负债（错误代码：-120）");
  // isVisibleTo asks whether the label would show if the page did, so the result doesn't hang on
  // the test window being on screen.
  EXPECT_TRUE(caption->isVisibleTo(page.get()));
  EXPECT_EQ(ui().availableVolumeLbl->text(), "");
  EXPECT_TRUE(shown.isEmpty()) << "no box";

  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
  trade.answer("420410", ScriptedTrade::rows({{{"maxstkqty", "300"}}}));
  ui().stkCodeLedt->setText("00000");
  enterCode("000001", 2);
  EXPECT_EQ(caption->fullText(), "");
  EXPECT_FALSE(caption->isVisibleTo(page.get()));
}

TEST_F(CollateralPage, ShorteningTheCodeEmptiesNameAndAccountsButKeepsTheAvailability) {
  open("DBZC");
  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
  enterCode("000001", 1);
  ASSERT_EQ(ui().secuidCombx->count(), 1);
  ui().stkCodeLedt->setFocus();
  // The cursor goes to the end with no selection, so Backspace removes just the last character and
  // 000001 becomes 00000.
  ui().stkCodeLedt->end(false);
  QTest::keyClick(ui().stkCodeLedt, Qt::Key_Backspace);
  // The name and accounts are cleared when the field handles its next event, not by the Backspace
  // itself, so a key that types nothing is sent to bring that about.
  QTest::keyClick(ui().stkCodeLedt, Qt::Key_Shift);  // the next event the field receives
  EXPECT_EQ(ui().stkCodeLedt->text(), "00000");
  EXPECT_EQ(ui().stkNameShowLbl->text(), "");
  EXPECT_EQ(ui().secuidCombx->count(), 0);
  EXPECT_EQ(ui().availableVolumeLbl->text(), "[最大可转出：300 股]");
}

TEST_F(CollateralPage, TheResetLinkEmptiesTheFormAndFocusesTheCode) {
  open("DBZC");
  trade.answer("420421", ScriptedTrade::rows({stockRow("2", "300", "000001", "平安银行")}));
  enterCode("000001", 1);
  ui().numberLedt->setText("100");
  QTest::mouseClick(ui().resetLbl, Qt::LeftButton);
  EXPECT_EQ(ui().numberLedt->text(), "");
  EXPECT_EQ(ui().stkCodeLedt->text(), "");
  // "-" until the emptied code field's next event clears it.
  EXPECT_TRUE(ui().stkNameShowLbl->text() == "-" || ui().stkNameShowLbl->text().isEmpty());
  EXPECT_EQ(ui().secuidCombx->count(), 0);
  EXPECT_EQ(ui().availableVolumeLbl->text(), "");
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return ui().stkCodeLedt->hasFocus(); }));
  // Reset empties the widgets but not the state behind them: the one candidate and state 2 remain,
  // and as 2 doesn't block, the next complete code can ask again.
  EXPECT_EQ(page->stockRows().size(), 1) << "the candidates stay";
  EXPECT_EQ(page->queryState(), 2);
}

TEST_F(CollateralPage, WithoutASessionNothingIsSent) {
  // Logged out before the page opens, so both the stock query and the order find no session. The
  // query doesn't go out, and the state stays 0 rather than waiting at 1.
  trade.logout("120000888");
  open("DBZR");
  ui().stkCodeLedt->setText("600036");
  ui().numberLedt->setText("100");
  expectDialog();  // the confirmation is still asked
  ui().confirmBtn->click();
  orvex::testing::settle(20);
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(page->queryState(), 0);
}

}  // namespace

// A refresh of the page (asked by the user, or the link back after a move
// whose outcome was unknown) asks the quantity shown again: the maximum
// follows the position, and the account and the quantity typed stay.
TEST_F(CollateralPage, ARefreshShowsTheMaximumOfNowAndKeepsWhatWasTyped) {
  struct Case {
    const char* mode;
    const char* before;
    const char* after;
  } const cases[] = {{"DBZC", "[最大可转出：5000 股]", "[最大可转出：4900 股]"},
                     {"DBZR", "[最大可转入：5000 股]", "[最大可转入：4900 股]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    open(c.mode);
    QJsonObject row = stockRow("2", "5000", "000001", "平安银行");
    row.insert("secuid", "0608880001");
    trade.answer("420421", ScriptedTrade::rows({row}));
    enterCode("000001", 1);
    ASSERT_EQ(ui().availableVolumeLbl->text(), c.before);
    ui().numberLedt->setFocus();
    QTest::keyClicks(ui().numberLedt, "100");
    row.insert("stkavl", "4900");
    trade.answer("420421", ScriptedTrade::rows({row}));
    // The refresh asks for today's orders as well as the quantity, so 420510 needs an answer
    // before all answers can be in.
    trade.answer("420510", ScriptedTrade::rows({}));
    const int infos = trade.sentCount("420421");
    page->RefreshFormInfo();
    EXPECT_EQ(trade.sentCount("420421"), infos + 1);
    ASSERT_TRUE(trade.waitForAllAnswers());
    EXPECT_EQ(ui().availableVolumeLbl->text(), c.after);
    EXPECT_EQ(ui().secuidCombx->currentText(), "0608880001");
    EXPECT_EQ(ui().numberLedt->text(), "100");
    EXPECT_EQ(ui().stkCodeLedt->text(), "000001");
  }
}

// A move's answer that comes after the user filled the form again (another
// quantity, another code) resets nothing: the input is the next move's.
// Untouched, the form is reset as after every success.
TEST_F(CollateralPage, ALateAnswerKeepsWhatWasTypedSince) {
  struct Case {
    const char* what;
    const char* code;  // typed while the move is out; "" keeps the code
    const char* quantity;
    const char *codeAfter, *quantityAfter;
  } const cases[] = {{"untouched", "", "", "", ""},
                     {"another quantity", "", "200", "000001", "200"},
                     {"another code", "000002", "", "000002", "300"}};
  // In the second case 300 is sent and 200 typed while it is out, so 000001 and 200 stay. In the
  // third the code becomes 000002 and the quantity keeps the 300 already sent. The success box
  // appears in all three cases; just the reset depends on the input being unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open("DBZC");
    trade.answer("420421", ScriptedTrade::rows({stockRow("2", "500", "000001", "平安银行")}));
    enterCode("000001", 1);
    // Only the order is held back; the stock query keeps its own delivery, so a new code can be
    // answered while the order is still out.
    trade.setDelivery("420415", ScriptedTrade::Delivery::Held);
    trade.answer("420415", ScriptedTrade::rows({{{"orderid", "A1"}}}));
    shown.clear();
    expectDialog();  // confirmation
    expectDialog();  // success
    const int orders = trade.sentCount("420415");
    confirm("300");
    ASSERT_EQ(trade.sentCount("420415"), orders + 1);
    if (*c.code) {
      trade.answer("420421", ScriptedTrade::rows({stockRow("2", "700", "000002", "万科A")}));
      enterCode(c.code, 1);
    }
    if (*c.quantity) ui().numberLedt->setText(c.quantity);
    const int answered = trade.answered();
    ASSERT_EQ(trade.releaseHeld(), 1);
    ASSERT_TRUE(trade.waitForAnswers(answered + 1));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[1].text, "操作成功!\n合同序号为：A1");
    EXPECT_EQ(ui().stkCodeLedt->text(), c.codeAfter);
    EXPECT_EQ(ui().numberLedt->text(), c.quantityAfter);
    trade.setDelivery("420415", ScriptedTrade::Delivery::Worker);
    ASSERT_TRUE(trade.waitForAllAnswers());
  }
}
