// The transfer page against the scripted trader: the fund and bank lists,
// the forms' checks and confirmations, the requests of both directions,
// the two-step balance, today's transfers, the month-by-month history, the
// page cleared and refreshed, the soft keyboard and the log.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

#include "common/controls/switch_ex.h"
#include "common/dialogs/keybord.h"
#include "testing/fake_trade.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/funds/tests/bank_transfer_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::LogCapture;
using orvex::testing::ScriptedTrade;
using transfertest::answerNext;
using transfertest::bankRow;
using transfertest::fundRow;
using transfertest::Shown;

// Exercises a bank transfer page by scripting the trader's answers per function number and then
// checking the requests sent, the widgets, the dialogs and the log. On opening, the page asks for
// the fund list (420530), and a fund list with rows leads to the bank list (410601); most tests
// start from that state. Dialog replies are queued with answerNext before the action that opens
// the dialog, and end up in `seen`. Answers are counted over the trader's life, so tests note the
// total first and wait for a number above it. Held delivery freezes a request in flight so the
// state in between can be checked.
const char kParams[] = R"({"custid":"c1"})";
const QString kFund = QStringLiteral("880001");

// Reads one model column from top to bottom, so a single comparison checks the row count, the
// order and the texts.
QStringList column(ComDataModel* model, int col) {
  QStringList cells;
  for (int r = 0; r < model->rowCount(); ++r) cells << model->getData(r, col);
  return cells;
}

QStringList items(QComboBox* box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  return texts;
}

// Keeps the order in which the parameters were sent, so comparisons against a list also fix that
// order.
QStringList names(const ScriptedTrade::Sent& sent) {
  QStringList n;
  for (const auto& p : sent.params) n << p.first;
  return n;
}

// The outside encoder's stand-in: "E" and the 32-bit FNV-1a hash in hex.
QString fnvEncoded(const QByteArray& text) {
  // These are the standard 32-bit FNV offset basis and, in the loop, the FNV prime. The unsigned
  // type makes the multiplication wrap modulo 2^32, as the hash requires.
  quint32 hash = 2166136261u;
  // The cast stops a byte above 127 from being sign-extended, which would change the upper bits of
  // the hash.
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // The hash is padded with zeros to 8 hex digits, so an encoded password is 9 characters long
  // with its leading E.
  return QStringLiteral("E%1").arg(hash, 8, 16, QLatin1Char('0')).toUpper();
}

// Holds the trader, the dialog responder and the page under test. Tests can change the environment
// variable freely because the destructor puts the old value back.
class TransferPage : public ::testing::Test {
 protected:
  // The application folder holds the stand-in encoder, as make run's does.
  TransferPage() : appDir(qgetenv("ORVEX_APPDIR")) {
    // The old value was saved in the initializer list, which runs before this line overwrites it.
    qputenv("ORVEX_APPDIR", TRADE_OUTSIDE_DIR);
    trade.login("c1", kFund, "880000");
  }
  ~TransferPage() override {
    // The page goes first, while the trader, the responder and the environment it was made with
    // are still in place.
    page.reset();
    qputenv("ORVEX_APPDIR", appDir);
  }

  // A page whose fund list and bank list are answered with these rows.
  void open(const QList<QJsonObject>& funds, const QList<QJsonObject>& banks) {
    // Both answers are queued before construction, because the page sends the fund query there and
    // the bank query follows without any action of the test.
    trade.answer("420530", ScriptedTrade::rows(funds));
    trade.answer("410601", ScriptedTrade::rows(banks));
    page = std::make_unique<CBankTransfer>(&trade, kParams);
    // An empty fund list leads to no bank query, so one answer is all that comes; waiting for two
    // would run out.
    ASSERT_TRUE(trade.waitForAnswers(funds.isEmpty() ? 1 : 2));
  }
  // One renminbi main account with one card of each currency.
  void openStandard() {
    // The fund rows cover currencies 0 and 1, and the cards cover 0, 1 and 2. Each currency
    // therefore offers exactly one bank in the lists, which lets tests name the expected bank
    // directly.
    open({fundRow(kFund, "0", "0"), fundRow(kFund, "1", "1", "中国银行", "3005")},
         {bankRow(kFund, "工商银行", "3004", "0", "0", "0"), bankRow(kFund, "中国银行", "3005", "1"),
          bankRow(kFund, "汇丰银行", "3009", "2")});
  }
  const Ui_CBankTransfer& ui() const { return page->form(); }
  void chooseCurrency(QComboBox* currencies, QComboBox* accounts, int index) {
    currencies->setCurrentIndex(index);
    // QComboBox emits textActivated only when the user picks an entry, not on setCurrentIndex, so
    // the pick is completed by hand.
    emit currencies->textActivated(currencies->currentText());
    // The bank list is looked up for the chosen account, so a pick without an account would test
    // nothing. A failure here leaves only this helper, not the calling test.
    ASSERT_FALSE(accounts->currentText().isEmpty());
  }
  int sent(const QString& funcid) const { return trade.sentCount(funcid); }
  // Searches from the newest request backwards, since the same function number is often sent
  // several times in one test. If it was not sent at all, a default-constructed record comes back.
  ScriptedTrade::Sent last(const QString& funcid) const {
    const QList<ScriptedTrade::Sent> all = trade.sent();
    for (int i = all.size() - 1; i >= 0; --i)
      if (all.at(i).funcid == funcid) return all.at(i);
    return {};
  }

  // Members are destroyed in reverse order, so the page, declared last, would go before the trader
  // and the responder even without the explicit reset.
  const QByteArray appDir;
  ScriptedTrade trade;
  DialogResponder responder;
  QList<Shown> seen;
  std::unique_ptr<CBankTransfer> page;
};

TEST_F(TransferPage, TheFundListFillsAccountsGridAndCardsThenAsksForTheBanks) {
  open({fundRow(kFund, "0", "0"), fundRow(kFund, "1", "1", "中国银行", "3005"), fundRow(kFund, "2", "2")},
       {bankRow(kFund, "工商银行", "3004", "0")});
  const QList<ScriptedTrade::Sent> all = trade.sent();
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all.at(0).funcid, "420530");
  EXPECT_EQ(all.at(0).kind, 2);
  // The fund query asks with moneytype "0", yet the answer below holds rows of three currencies,
  // and the page has to show all of them.
  EXPECT_EQ(names(all.at(0)), QStringList({"fundid", "moneytype"}));
  EXPECT_EQ(all.at(0).param("fundid"), kFund);
  EXPECT_EQ(all.at(0).param("moneytype"), "0");
  EXPECT_EQ(all.at(1).funcid, "410601");
  EXPECT_EQ(all.at(1).kind, 2);
  EXPECT_EQ(names(all.at(1)), QStringList({"fundid", "moneytype", "bankcode"}));
  EXPECT_EQ(all.at(1).param("moneytype"), "");
  EXPECT_EQ(all.at(1).param("bankcode"), "");

  // One account entry per row, in both forms.
  EXPECT_EQ(items(ui().comboBox_bank_fundid), QStringList({kFund, kFund, kFund}));
  EXPECT_EQ(items(ui().comboBox_security_fundid), QStringList({kFund, kFund, kFund}));
  // The marks follow fundseq: "0" gives the main mark and the 1 and 2 of the other rows the
  // auxiliary one, although all three rows have the same fundid.
  EXPECT_EQ(column(page->fundModel(), 0), QStringList({kFund + "(主)", kFund + "(辅)", kFund + "(辅)"}));
  EXPECT_EQ(column(page->fundModel(), 1), QStringList({"人民币", "美元", "港币"}));
  EXPECT_EQ(page->fundModel()->getData(0, 3), "0.5") << "a leading point gets a 0";
  EXPECT_EQ(page->fundModel()->getData(0, 5), "90.00");
  EXPECT_EQ(ui().label_result->text(), QStringLiteral("查询结果：共「3」 笔记录。"));
  EXPECT_EQ(ui().tabWidget_query->currentIndex(), 0);
  EXPECT_EQ(ui().tabWidget_transfer->currentIndex(), 0);
  // The bank list's answer replaced the fund list's cards.
  ASSERT_EQ(page->bankCards().size(), 1);
  EXPECT_EQ(items(ui().comboBox_bank_into), QStringList({"工商银行"}));
}

TEST_F(TransferPage, AFundListWithoutRowsLeavesEverythingEmptyAndAsksNoBanks) {
  // The bank answer scripted here stays unused, because the page does not get as far as asking for
  // it.
  open({}, {});
  EXPECT_EQ(ui().label_result->text(), QStringLiteral("查询结果：共「0」 笔记录。"));
  for (QComboBox* box : {ui().comboBox_bank_fundid, ui().comboBox_security_fundid, ui().comboBox_bank_into,
                         ui().comboBox_security_into})
    EXPECT_EQ(box->count(), 0) << box->objectName().toStdString();
  EXPECT_EQ(page->fundModel()->rowCount(), 0);
  // The absence of a request cannot be waited for, so the page gets some time in which a stray one
  // would show up.
  orvex::testing::settle(50);
  EXPECT_EQ(sent("410601"), 0);
}

TEST_F(TransferPage, WithoutSessionOrCreditAccountNothingIsSent) {
  // This customer was never logged in. Every entry point that could send is tried, since each has
  // to cope with the missing session by itself.
  CBankTransfer stranger(&trade, R"({"custid":"nobody"})");
  stranger.RefreshFormInfo();
  stranger.ChangeTabWidgetIndex(1);
  stranger.ChangeTabWidgetIndex(2);
  stranger.on_queryAvlBtn_clicked();
  // This customer does have a session, but with an empty credit account, which must stop the
  // requests just as well.
  trade.login("c2", QString());
  CBankTransfer noCredit(&trade, R"({"custid":"c2"})");
  noCredit.ChangeTabWidgetIndex(1);
  noCredit.ChangeTabWidgetIndex(2);
  orvex::testing::settle(50);
  EXPECT_EQ(trade.sentCount(), 0);
  EXPECT_EQ(stranger.form().availableLbl->text(), "--");
}

TEST_F(TransferPage, TheBankListKeepsUsableCardsAndDecidesTheBankPassword) {
  // "sourcetype" 1 adds no card; the last matching card decides the field.
  struct Case {
    QString pwdflag;
    // In these cases the first character settles it: "0" and "01" switch the field off, while "1",
    // "10" and an empty flag leave it on.
    bool enabled;
  } const cases[] = {{"1", true}, {"", true}, {"0", false}, {"10", true}, {"01", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pwdflag.toStdString());
    trade.answer("420530", ScriptedTrade::rows({fundRow(kFund, "0", "0")}));
    // The first card always says "0", so the enabled cases can only come from the third row. The
    // second row has sourcetype 1 and must appear neither in the lists nor in the count of cards.
    trade.answer("410601", ScriptedTrade::rows({bankRow(kFund, "工商银行", "3004", "0", "0", "0"),
                                                bankRow(kFund, "建设银行", "3002", "0", "1", "0"),
                                                bankRow(kFund, "工商银行", "3004", "0", "2", c.pwdflag)}));
    // The trader is shared by all rounds, so the two new answers are counted from the total
    // reached so far.
    const int before = trade.answered();
    // The new page is built completely before the assignment destroys the old one, so for a moment
    // two pages use the same trader.
    page = std::make_unique<CBankTransfer>(&trade, kParams);
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
    EXPECT_EQ(items(ui().comboBox_bank_into), QStringList({"工商银行", "工商银行"})) << "two cards, twice";
    EXPECT_EQ(items(ui().comboBox_security_into), QStringList({"工商银行", "工商银行"}));
    EXPECT_EQ(ui().secToBankPwdLedt->isEnabled(), c.enabled);
    EXPECT_EQ(page->bankCards().size(), 2);
  }
}

TEST_F(TransferPage, PickingAccountsAndCurrenciesRebuildsTheBankLists) {
  open({fundRow(kFund, "0", "0")}, {bankRow(kFund, "中国银行", "3005", "1"), bankRow(kFund, "汇丰银行", "3009", "1")});
  // Dollar cards only while the forms show 人民币: empty lists, no transfer.
  EXPECT_EQ(ui().comboBox_bank_into->count(), 0);
  ui().lineEdit_bank_money->setText("100");
  // With no bank to choose, the press ends silently: the amount stays, nothing is sent, and the
  // final check on the responder shows that no box came up either.
  page->OnclickedBankTransferBtn();
  EXPECT_EQ(ui().lineEdit_bank_money->text(), "100");
  chooseCurrency(ui().comboBox_bank_moneytype, ui().comboBox_bank_fundid, 1);
  EXPECT_EQ(items(ui().comboBox_bank_into), QStringList({"中国银行", "汇丰银行"}));
  EXPECT_EQ(ui().comboBox_bank_into->currentText(), "中国银行");
  EXPECT_EQ(ui().comboBox_security_into->count(), 0) << "the other form keeps its list";
  // The same account again: the same list.
  emit ui().comboBox_bank_fundid->textActivated(kFund);
  EXPECT_EQ(items(ui().comboBox_bank_into), QStringList({"中国银行", "汇丰银行"}));
  // An account that has no card empties the list instead of leaving the banks of the previous
  // account in it.
  emit ui().comboBox_security_fundid->textActivated("999999");
  EXPECT_EQ(ui().comboBox_security_into->count(), 0);
  // A currency picked while the account list is empty.
  ui().comboBox_security_fundid->clear();
  // The chooseCurrency helper cannot be used here, because it insists on a current account and
  // this case is about having none.
  ui().comboBox_security_moneytype->setCurrentIndex(1);
  emit ui().comboBox_security_moneytype->textActivated(ui().comboBox_security_moneytype->currentText());
  EXPECT_EQ(ui().comboBox_security_into->count(), 0);
  orvex::testing::settle(20);
  EXPECT_EQ(sent("410605"), 0);
  EXPECT_EQ(responder.seen().size(), 0);
}

TEST_F(TransferPage, AmountsThatAreNoPositiveNumberAreRefused) {
  openStandard();
  // QLineEdit does not apply its validator to setText, so texts such as "1.2.3" reach the page's
  // own check. Each of them must be refused there, the empty one included.
  for (const QString& amount : {QString(), QString("."), QString("0"), QString("0.00"), QString("1.2.3")}) {
    SCOPED_TRACE(amount.toStdString());
    seen.clear();
    answerNext(responder, &seen);
    ui().lineEdit_bank_money->setText(amount);
    page->OnclickedBankTransferBtn();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.at(0).title, "提示");
    EXPECT_EQ(seen.at(0).text, "转账金额需 > 0!");
    EXPECT_TRUE(ui().lineEdit_bank_money->text().isEmpty());

    seen.clear();
    answerNext(responder, &seen);
    ui().lineEdit_security_money->setText(amount);
    // The password is filled in so that its removal together with the refused amount can be seen.
    ui().lineEdit_security_passwd->setText("135790");
    page->OnclickedSecurityTransferBtn();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.at(0).text, "转账金额需 > 0!");
    EXPECT_TRUE(ui().lineEdit_security_money->text().isEmpty());
    EXPECT_TRUE(ui().lineEdit_security_passwd->text().isEmpty()) << "the password goes with the amount";
  }
  // The validator lets digits and points through only.
  ui().lineEdit_bank_money->clear();
  // Typed keys do pass the validator: of "1a.2-" only the 1, the point and the 2 get through.
  QTest::keyClicks(ui().lineEdit_bank_money, "1a.2-");
  EXPECT_EQ(ui().lineEdit_bank_money->text(), "1.2");

  // 0.01 passes the check: the confirmation comes (declined here).
  seen.clear();
  answerNext(responder, &seen, false);
  ui().lineEdit_bank_money->setText("0.01");
  page->OnclickedBankTransferBtn();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen.at(0).title, "委托");
  // Declining leaves the amount alone, unlike a refused amount, which is cleared above.
  EXPECT_EQ(ui().lineEdit_bank_money->text(), "0.01");
  orvex::testing::settle(20);
  EXPECT_EQ(sent("410605"), 0);
}

TEST_F(TransferPage, AnEmptyFundPasswordIsRefusedAndTheFieldsStay) {
  openStandard();
  answerNext(responder, &seen);
  // The amount is valid here, so the only reason left for refusing is the missing fund password.
  // That refusal must not cost the user the other entries.
  ui().lineEdit_security_money->setText("50");
  ui().secToBankPwdLedt->setText("2468");
  page->OnclickedSecurityTransferBtn();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen.at(0).title, "提示");
  EXPECT_EQ(seen.at(0).text, "密码不能为空!");
  EXPECT_EQ(ui().lineEdit_security_money->text(), "50");
  EXPECT_EQ(ui().secToBankPwdLedt->text(), "2468");
  EXPECT_EQ(sent("410605"), 0);
}

TEST_F(TransferPage, ConfirmationsNameAccountBankAndAmountInTheCurrency) {
  openStandard();
  struct Case {
    int currency;
    QString bank, unit;
  } const cases[] = {{0, "工商银行", "元"}, {1, "中国银行", "美元"}, {2, "汇丰银行", "港元"}};
  // The unit is not the currency's name in the combo box: the first entry is written as 元 in the
  // confirmation and the third as 港元.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit.toStdString());
    seen.clear();
    chooseCurrency(ui().comboBox_bank_moneytype, ui().comboBox_bank_fundid, c.currency);
    chooseCurrency(ui().comboBox_security_moneytype, ui().comboBox_security_fundid, c.currency);
    ui().lineEdit_bank_money->setText("100");
    ui().lineEdit_security_money->setText("100");
    ui().lineEdit_security_passwd->setText("135790");
    // Two replies are queued because the two calls below each open one dialog; they are used up in
    // that order.
    answerNext(responder, &seen, false);
    answerNext(responder, &seen, false);
    page->OnclickedBankTransferBtn();
    page->OnclickedSecurityTransferBtn();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(0).text, QString("[银行转券商]\n资金账号: %1\n转账银行: %2\n转账金额: 100%3").arg(kFund, c.bank, c.unit));
    EXPECT_EQ(seen.at(1).text, QString("[券商转银行]\n资金账号: %1\n转账银行: %2\n转账金额: 100%3").arg(kFund, c.bank, c.unit));
    EXPECT_FALSE(seen.at(1).text.contains("135790"));
    // Declined: nothing sent, the forms as they were.
    EXPECT_EQ(ui().lineEdit_bank_money->text(), "100");
    EXPECT_EQ(ui().lineEdit_security_passwd->text(), "135790");
  }
  ui().lineEdit_bank_money->setText("100.5");
  // The loop ended on the third currency, so the form is set back to the first one to get its
  // unit. The amount was entered before the switch and has to survive it, decimals unchanged.
  chooseCurrency(ui().comboBox_bank_moneytype, ui().comboBox_bank_fundid, 0);
  answerNext(responder, &seen, false);
  page->OnclickedBankTransferBtn();
  EXPECT_TRUE(seen.last().text.endsWith("\n转账金额: 100.5元"));
  orvex::testing::settle(20);
  EXPECT_EQ(sent("410605"), 0);
}

TEST_F(TransferPage, BankToSecuritiesSendsNoPasswordAndShowsTheSerialNumber) {
  openStandard();
  trade.answer("410605", ScriptedTrade::rows({QJsonObject{{"sno", "S77"}}}));
  // Holding the answer keeps the transfer in flight, so the disabled button can be observed before
  // the reply box appears.
  trade.setDelivery("410605", ScriptedTrade::Delivery::Held);
  ui().lineEdit_bank_money->setText("100");
  answerNext(responder, &seen);
  page->OnclickedBankTransferBtn();
  ASSERT_EQ(sent("410605"), 1);
  EXPECT_FALSE(ui().pushButton_bank_transfer->isEnabled()) << "until the answer";
  const ScriptedTrade::Sent s = last("410605");
  EXPECT_EQ(s.kind, 2);
  // Both password parameters are still part of the request in this direction; they are just sent
  // empty, as checked below.
  EXPECT_EQ(names(s), QStringList({"moneytype", "fundid", "fundpwd", "bankpwd", "bankcode", "banktrantype", "tranamt"}));
  EXPECT_EQ(s.param("moneytype"), "0");
  EXPECT_EQ(s.param("fundid"), kFund);
  EXPECT_EQ(s.param("fundpwd"), "");
  EXPECT_EQ(s.param("bankpwd"), "");
  EXPECT_EQ(s.param("bankcode"), "3004");
  EXPECT_EQ(s.param("banktrantype"), "1");
  EXPECT_EQ(s.param("tranamt"), "100");
  // A second reply is queued before the release, because the answer opens the box with the serial
  // number.
  answerNext(responder, &seen);
  const int before = trade.answered();
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  // The first dialog was the confirmation, the second is the reply.
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen.at(1).title, "转账应答");
  EXPECT_EQ(seen.at(1).text, "转账成功，流水号为：S77");
  EXPECT_TRUE(ui().pushButton_bank_transfer->isEnabled());
  EXPECT_EQ(ui().lineEdit_bank_money->text(), "") << "the amount of a transfer made goes";
  // One more press repeats nothing: there is no amount.
  answerNext(responder, &seen);
  page->OnclickedBankTransferBtn();
  EXPECT_EQ(seen.last().text, "转账金额需 > 0!");
  EXPECT_EQ(sent("410605"), 1);
}

// A transfer's answer that comes after the user typed the next amount
// keeps it; untouched, the amount of the transfer made goes.
TEST_F(TransferPage, ALateTransferAnswerKeepsTheAmountTypedSince) {
  openStandard();
  const struct {
    const char* typed;  // "" types nothing
    const char* after;
  } cases[] = {{"", ""}, {"250", "250"}};
  for (const auto& c : cases) {
    trade.answer("410605", ScriptedTrade::rows({QJsonObject{{"sno", "S78"}}}));
    trade.setDelivery("410605", ScriptedTrade::Delivery::Held);
    ui().lineEdit_bank_money->setText("100");
    seen.clear();
    answerNext(responder, &seen);
    // The count runs on over both rounds, so each press is measured against the number sent before
    // it.
    const int transfers = sent("410605");
    page->OnclickedBankTransferBtn();
    ASSERT_EQ(sent("410605"), transfers + 1) << c.typed;
    // The field is changed while the transfer is still out. An empty string in the table means
    // that the user leaves the 100 alone.
    if (*c.typed) ui().lineEdit_bank_money->setText(c.typed);
    answerNext(responder, &seen);
    const int before = trade.answered();
    trade.releaseHeld();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    // The trader may have counted the answer before the box has been dealt with, so the box is
    // waited for separately.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return seen.size() == 2; })) << c.typed;
    EXPECT_EQ(seen.at(1).text, "转账成功，流水号为：S78");
    EXPECT_EQ(ui().lineEdit_bank_money->text(), c.after) << c.typed;
    // Whatever is still outstanding is let in before the next round, so that its answer total
    // starts from a settled number.
    ASSERT_TRUE(trade.waitForAllAnswers());
  }
}

TEST_F(TransferPage, SecuritiesToBankSendsTheEncodedFundPasswordAndTheBankPasswordOnlyWhenAsked) {
  // The bank asks for its password ("1"), then does not ("0").
  for (const QString& flag : {QString("1"), QString("0")}) {
    SCOPED_TRACE(flag.toStdString());
    trade.answer("420530", ScriptedTrade::rows({fundRow(kFund, "0", "0")}));
    trade.answer("410601", ScriptedTrade::rows({bankRow(kFund, "工商银行", "3004", "0", "0", flag)}));
    // A success without rows carries no serial number, so the confirmation remains the only dialog
    // of this transfer.
    trade.answer("410605", ScriptedTrade::rows({}));
    int before = trade.answered();
    page = std::make_unique<CBankTransfer>(&trade, kParams);
    ASSERT_TRUE(trade.waitForAnswers(before + 2));
    ui().lineEdit_security_money->setText("20.5");
    ui().lineEdit_security_passwd->setText("135790");
    // The bank password is set in both rounds, even when the field is disabled. With flag "0" the
    // page must leave it out although the field holds text.
    ui().secToBankPwdLedt->setText("2468");
    seen.clear();
    answerNext(responder, &seen);
    before = trade.answered();
    page->OnclickedSecurityTransferBtn();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    const ScriptedTrade::Sent s = last("410605");
    EXPECT_EQ(names(s), QStringList({"moneytype", "fundid", "fundpwd", "bankpwd", "bankcode", "banktrantype", "tranamt"}));
    // The fund password travels only in its encoded form, while the bank password below is sent as
    // typed.
    EXPECT_EQ(s.param("fundpwd"), fnvEncoded("135790"));
    EXPECT_EQ(s.param("bankpwd"), flag == "1" ? "2468" : "");
    EXPECT_EQ(s.param("banktrantype"), "2");
    EXPECT_EQ(s.param("tranamt"), "20.5");
    EXPECT_EQ(seen.size(), 1) << "a success without rows shows nothing";
    EXPECT_TRUE(ui().pushButton_security_transfer->isEnabled());
    for (QLineEdit* field : {ui().lineEdit_security_money, ui().lineEdit_security_passwd, ui().secToBankPwdLedt})
      EXPECT_EQ(field->text(), "") << "amount and passwords of a transfer made go";
  }
}

TEST_F(TransferPage, WithoutTheEncoderNoTransferToTheBankGoesAndTheFormStays) {
  openStandard();
  // The folder is changed after the page was opened, so this also requires the page to look for
  // the encoder when it transfers and not once at construction. The fixture's destructor restores
  // the variable.
  qputenv("ORVEX_APPDIR", "/nonexistent-application-folder");
  ui().lineEdit_security_money->setText("20.5");
  ui().lineEdit_security_passwd->setText("135790");
  answerNext(responder, &seen);
  page->OnclickedSecurityTransferBtn();
  ASSERT_EQ(seen.size(), 1) << "no confirmation for a transfer that cannot go";
  EXPECT_EQ(seen.at(0).text, CBankTransfer::noEncoderText());
  // Called straight, as a confirmed transfer would: still nothing sent.
  answerNext(responder, &seen);
  // This skips the button's checks and goes straight to the request, which therefore needs its own
  // test for the encoder.
  page->OnReqSecurityToBank();
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen.at(1).text, CBankTransfer::noEncoderText());
  orvex::testing::settle(20);
  EXPECT_EQ(sent("410605"), 0) << "never with an empty fund password";
  EXPECT_EQ(ui().lineEdit_security_money->text(), "20.5");
  EXPECT_EQ(ui().lineEdit_security_passwd->text(), "135790");
  EXPECT_TRUE(ui().pushButton_security_transfer->isEnabled());
}

TEST_F(TransferPage, FailedAndTimedOutTransfers) {
  openStandard();
  ui().lineEdit_bank_money->setText("100");
  // The broker's refusal: its text.
  trade.answer("410605", ScriptedTrade::error(-1, "银行账户余额不足"));
  // Two replies are needed: one accepts the confirmation, the other closes the box with the
  // broker's text.
  answerNext(responder, &seen);
  answerNext(responder, &seen);
  int before = trade.answered();
  page->OnclickedBankTransferBtn();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen.at(1).title, "转账应答");
  EXPECT_EQ(seen.at(1).text.toStdString(), "转账失败：银行账户余额不足（错误代码：-1）");
  EXPECT_TRUE(ui().pushButton_bank_transfer->isEnabled());

  // The session's time-out: the money may have moved. Today's transfers
  // are asked once and shown, the funds asked again, and the form stays
  // locked: neither the button nor Return sends again, nor does a changed
  // amount free it, until a refresh has answered.
  trade.answer("410605", ScriptedTrade::timeout());
  // Today's list is scripted in advance, because the page asks for it by itself once the time-out
  // has been reported.
  trade.answer("410608", ScriptedTrade::rows({}));
  seen.clear();
  answerNext(responder, &seen);
  answerNext(responder, &seen);
  const int funds = sent("420530");
  before = trade.answered();
  page->OnclickedBankTransferBtn();
  // At least three answers are due after the press: the transfer's time-out, today's transfers and
  // the fund list.
  ASSERT_TRUE(trade.waitForAnswers(before + 3));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen.at(1).title, "转账应答");
  EXPECT_EQ(seen.at(1).text, "转账请求超时，结果未知，请查询当日转账");
  EXPECT_EQ(sent("410608"), 1);
  // The empty sno asks for the whole day. The balance query uses the same function number with
  // kind 1 and a serial number, so both values are checked to tell the two apart.
  EXPECT_EQ(last("410608").param("sno"), "");
  EXPECT_EQ(last("410608").kind, 2);
  EXPECT_EQ(sent("420530"), funds + 1) << "the balances shown are asked again";
  EXPECT_EQ(ui().tabWidget_query->currentIndex(), 1);
  EXPECT_FALSE(ui().pushButton_bank_transfer->isEnabled());
  EXPECT_EQ(ui().lineEdit_bank_money->text(), "100") << "nothing is known to have moved";
  page->OnclickedBankTransferBtn();
  // Return is a second way to the same transfer, so the lock has to hold for it as well as for a
  // direct call.
  QTest::keyClick(page.get(), Qt::Key_Return);
  QTest::keyClicks(ui().lineEdit_bank_money, "0");
  page->OnclickedBankTransferBtn();
  orvex::testing::settle(20);
  // The two are the refused transfer and the timed-out one; none of the three attempts above added
  // another.
  EXPECT_EQ(sent("410605"), 2) << "the time-out is no invitation to send again";
  EXPECT_EQ(seen.size(), 2);
  EXPECT_FALSE(ui().pushButton_bank_transfer->isEnabled()) << "an edit frees nothing";
  // The other direction is another form: it may send.
  EXPECT_TRUE(ui().pushButton_security_transfer->isEnabled());
  // The page's refresh: today's transfers asked again free it once listed.
  before = trade.answered();
  page->RefreshFormInfo();
  EXPECT_FALSE(ui().pushButton_bank_transfer->isEnabled()) << "until the refresh's answer";
  // The page shown is now today's transfers, so the refresh repeats that query, and its answer is
  // the one that unlocks the form.
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_TRUE(ui().pushButton_bank_transfer->isEnabled());
  // The amount was edited during the lock, so it is set again before the next attempt.
  ui().lineEdit_bank_money->setText("100");

  // Refused by the trader: the button comes back.
  trade.refuseNext();
  seen.clear();
  answerNext(responder, &seen);
  answerNext(responder, &seen);
  page->OnclickedBankTransferBtn();
  // Nothing is waited for, because a refused send is reported within the call, right after the
  // confirmation.
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen.at(1).text, "请求失败!");
  EXPECT_TRUE(ui().pushButton_bank_transfer->isEnabled());
}

TEST_F(TransferPage, TheBalanceAsksTheBankThenReadsItOnceAfterTheDelay) {
  // A newly constructed settings object shows the normal delay, untouched by what the test sets in
  // the shared object below.
  EXPECT_EQ(credit::CreditSettings().bankBalanceDelayMs, 5000);
  const int delay = credit::creditSettings().bankBalanceDelayMs;
  // The settings object is shared by the whole process, so the old delay is put back at the end of
  // the test. The short delay still leaves time to check that the second step has not gone out too
  // early.
  credit::creditSettings().bankBalanceDelayMs = 300;
  openStandard();
  trade.answer("410606", ScriptedTrade::rows({QJsonObject{{"sno", "Q9"}}}));
  trade.answer("410608", ScriptedTrade::rows({QJsonObject{{"fundbal", ".5"}}}));
  // A currency other than the first makes sure that moneytype "1" and bank code 3005 come from the
  // form and are not defaults.
  chooseCurrency(ui().comboBox_bank_moneytype, ui().comboBox_bank_fundid, 1);
  int before = trade.answered();
  page->on_queryAvlBtn_clicked();
  EXPECT_FALSE(ui().queryBtn->isEnabled());
  const ScriptedTrade::Sent ask = last("410606");
  EXPECT_EQ(ask.kind, 1);
  EXPECT_EQ(names(ask), QStringList({"fundid", "fundpwd", "bankpwd", "moneytype", "bankcode"}));
  EXPECT_EQ(ask.param("moneytype"), "1");
  EXPECT_EQ(ask.param("bankcode"), "3005");
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(sent("410608"), 0) << "not before the delay";
  EXPECT_FALSE(ui().queryBtn->isEnabled());
  // No action of the test triggers this request; it goes out by itself when the delay is over, so
  // it has to be polled for.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return sent("410608") == 1; }));
  const ScriptedTrade::Sent read = last("410608");
  EXPECT_EQ(read.kind, 1);
  EXPECT_EQ(names(read), QStringList({"fundid", "sno", "moneytype"}));
  // The serial number of the first answer links the two steps: the bank's reply is read under it.
  EXPECT_EQ(read.param("sno"), "Q9");
  EXPECT_EQ(read.param("moneytype"), "1");
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  EXPECT_EQ(ui().availableLbl->text(), "0.5");
  EXPECT_TRUE(ui().queryBtn->isEnabled());
  // The pause is longer than the 300 of the delay, so a timer that fired repeatedly would send
  // another request within it.
  orvex::testing::settle(400);
  EXPECT_EQ(sent("410608"), 1) << "exactly one";

  // A step 1 without "sno": step 2 goes with an empty one.
  trade.answer("410606", ScriptedTrade::rows({QJsonObject{{"x", "1"}}}));
  trade.answer("410608", ScriptedTrade::rows({QJsonObject{{"fundbal", "0"}}}));
  before = trade.answered();
  page->on_queryAvlBtn_clicked();
  // The old balance is taken away as soon as a new query starts, before either answer has come.
  EXPECT_EQ(ui().availableLbl->text(), "--");
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  EXPECT_EQ(last("410608").param("sno"), "");
  EXPECT_EQ(ui().availableLbl->text(), "0");
  credit::creditSettings().bankBalanceDelayMs = delay;
}

TEST_F(TransferPage, ThePageGoneBeforeTheDelaySendsNoSecondStep) {
  const int delay = credit::creditSettings().bankBalanceDelayMs;
  credit::creditSettings().bankBalanceDelayMs = 200;
  openStandard();
  trade.answer("410606", ScriptedTrade::rows({QJsonObject{{"sno", "Q1"}}}));
  const int before = trade.answered();
  page->on_queryAvlBtn_clicked();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  // The page is destroyed after the first answer, when the second step is due but has not been
  // sent. The pause that follows outlasts the delay of 200, so a step that survived the page would
  // show.
  page.reset();
  orvex::testing::settle(500);
  EXPECT_EQ(sent("410608"), 0);
  credit::creditSettings().bankBalanceDelayMs = delay;
}

TEST_F(TransferPage, BalanceRefusalsAndMissingCards) {
  // No card: that message even with no bank chosen.
  open({fundRow(kFund, "0", "0")}, {});
  answerNext(responder, &seen);
  page->on_queryAvlBtn_clicked();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen.at(0).text, "无可用银行卡信息！");
  // Cards, but none for the form's currency.
  trade.answer("410601", ScriptedTrade::rows({bankRow(kFund, "中国银行", "3005", "1")}));
  int before = trade.answered();
  // Only the bank list is asked again, so the forms keep their currency and the dollar card does
  // not match it.
  page->OnReqBankInfo();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  answerNext(responder, &seen);
  page->on_queryAvlBtn_clicked();
  ASSERT_EQ(seen.size(), 2);
  // The two refusals differ: above there was no card at all, here there is a card but none to
  // choose in this currency.
  EXPECT_EQ(seen.at(1).text, "请先选择银行");
  EXPECT_EQ(sent("410606"), 0);

  chooseCurrency(ui().comboBox_bank_moneytype, ui().comboBox_bank_fundid, 1);
  const QString hours = "抱歉，该银行非交易时间，请于交易日8:30—16:00转账或查询余额";
  // The longer texts show that the page looks for known parts of a message. The third contains
  // both the time restriction and the code, and the time restriction wins; the code alone gives
  // the other fixed text. Anything unknown is quoted with its error number.
  struct Case {
    QString error, shown;
  } const cases[] = {{"-1[2]当前时间禁止查询", hours},
                     {"数据已经同步，请稍后", hours},
                     {"当前时间禁止 MSG:-410606030[160911050]", hours},
                     {"MSG:-410606030[160911050]", "'抱歉，该银行不支持查询银行资金余额！"},
                     {"银行无应答", "查询余额失败：银行无应答（错误代码：-1）"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.toStdString());
    seen.clear();
    trade.answer("410606", ScriptedTrade::error(-1, c.error));
    answerNext(responder, &seen);
    before = trade.answered();
    page->on_queryAvlBtn_clicked();
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.at(0).title, "提示");
    EXPECT_EQ(seen.at(0).text, c.shown);
    EXPECT_TRUE(ui().queryBtn->isEnabled());
  }
  orvex::testing::settle(50);
  EXPECT_EQ(sent("410608"), 0);
}

TEST_F(TransferPage, TodaysTransfersShowTheirBankStatusAndMessageOnOneLine) {
  openStandard();
  auto row = [](const QString& sno, const QString& code, const QString& status, const QString& msg,
                const QString& remark) {
    return QJsonObject{{"sno", sno},       {"fundid", "880001"}, {"bankcode", code},      {"banktranid", "1"},
                       {"moneytype", "0"}, {"fundeffect", ".5"}, {"operdate", "20240105"}, {"opertime", "9350012"},
                       {"status", status}, {"bankmsg", msg},     {"remark", remark}};
  };
  // Each row stands for one case: a success with a message, a failure whose message has line
  // breaks, an unknown bank code with only a remark, and a status that has no name.
  trade.answer("410608", ScriptedTrade::rows({row("1", "3004", "2", "已受理", "r"), row("2", "3004", "3", "余额\n不足\n", ""),
                                              row("3", "9999", "3", "", "备注"), row("4", "3004", "-1", "", "")}));
  // The answer is held so that the second selection really meets a query that is still out.
  trade.setDelivery("410608", ScriptedTrade::Delivery::Held);
  page->ChangeTabWidgetIndex(1);
  page->ChangeTabWidgetIndex(1);
  ASSERT_EQ(sent("410608"), 1) << "a second selection while the query is out sends nothing";
  EXPECT_EQ(ui().label_result->text(), "数据加载中...");
  const ScriptedTrade::Sent s = last("410608");
  EXPECT_EQ(names(s), QStringList({"fundid", "moneytype", "sno"}));
  const int before = trade.answered();
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  ComDataModel* today = page->todayModel();
  ASSERT_EQ(today->rowCount(), 4);
  EXPECT_EQ(ui().label_result->text(), QStringLiteral("查询结果：共 「4」笔记录。"));
  // A successful row shows neither its message nor its remark. A failed one shows its message with
  // the line breaks removed or, if it has none, the remark.
  EXPECT_EQ(column(today, 9), QStringList({"", "余额不足", "备注", ""}));
  // Names are looked up by bank code in the cards loaded at the start; 9999 is not among them and
  // stays blank.
  EXPECT_EQ(column(today, 2), QStringList({"工商银行", "工商银行", "", "工商银行"}));
  EXPECT_EQ(column(today, 8), QStringList({"成功", "失败", "失败", "null"}));
  EXPECT_EQ(today->getData(0, 3), "银行转证券");
  EXPECT_EQ(today->getData(0, 5), "0.5");
  // The time arrives with seven digits because its leading zero is missing. It is read as
  // 09350012, giving 09:35:00.12.
  EXPECT_EQ(today->getData(0, 7), "09:35:00.12");
  // The same on the fund page.
  trade.setDelivery("420530", ScriptedTrade::Delivery::Held);
  page->ChangeTabWidgetIndex(0);
  page->ChangeTabWidgetIndex(0);
  // One request is from opening the page and one from the two selections, the second of which
  // found the first still out.
  EXPECT_EQ(sent("420530"), 2);
  const int held = trade.answered();
  trade.releaseHeld();
  // Releasing the fund list brings two answers, because the page goes on to ask for the banks.
  ASSERT_TRUE(trade.waitForAnswers(held + 2));
}

// A failed query's rows go with it (no funds of an earlier answer beside
// the failure); the accounts to transfer with stay.
TEST_F(TransferPage, FailedQueriesShowTheirTextAndEmptyTheirRows) {
  openStandard();
  ASSERT_EQ(page->fundModel()->rowCount(), 2);
  trade.answer("420530", ScriptedTrade::error(-1, "系统忙"));
  const int before = trade.answered();
  page->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(ui().label_result->text(), "系统忙");
  EXPECT_EQ(page->fundModel()->rowCount(), 0);
  EXPECT_EQ(ui().comboBox_bank_fundid->count(), 2);
  // A failed bank list: said in the fund list's caption, never in a
  // transfer's box; the cards and lists as they were.
  trade.answer("410601", ScriptedTrade::error(-1, "银行列表查询失败"));
  // Both bank queries below are counted from this total, so they wait for one and two answers
  // above it.
  const int asked = trade.answered();
  page->OnReqBankInfo();
  ASSERT_TRUE(trade.waitForAnswers(asked + 1));
  orvex::testing::settle(20);
  EXPECT_EQ(seen.size(), 0) << "no box for a list";
  // The caption may shorten what it displays, so the complete message is read through fullText().
  EXPECT_EQ(ui().label_result->fullText(), "银行列表查询失败");
  EXPECT_EQ(page->bankCards().size(), 3);
  // Three cards are kept, but only one of them is in the currency the form shows.
  EXPECT_EQ(ui().comboBox_bank_into->count(), 1);
  // A list's time-out: its caption says so.
  trade.answer("410601", ScriptedTrade::timeout());
  page->OnReqBankInfo();
  ASSERT_TRUE(trade.waitForAnswers(asked + 2));
  EXPECT_EQ(ui().label_result->fullText(), "请求超时...");
  // Refused sends: the caption says it at once, with no box and no count
  // (nothing was asked), and the query may go again.
  trade.refuseNext();
  page->RefreshFormInfo();
  // No wait is needed, since a refused send changes the caption before the call returns.
  EXPECT_EQ(ui().label_result->fullText(), QStringLiteral("请求失败!"));
  trade.refuseNext();
  page->ChangeTabWidgetIndex(2);
  EXPECT_EQ(ui().label_result->fullText(), QStringLiteral("请求失败!"));
  orvex::testing::settle(20);
  EXPECT_EQ(seen.size(), 0) << "no box for a list";
  trade.answer("410609", ScriptedTrade::rows({}));
  page->OnclickedBankBtn();
  // The refused attempt counts as sent too, so 2 means that the second press really got through to
  // the trader.
  EXPECT_EQ(sent("410609"), 2) << "the flag came back after the refusal";
}

// A long refusal in the caption asks no more room of the page: floated in
// a window of its own, the page keeps its tabs clear of the caption, which
// ends in "…" where its room ends.
TEST_F(TransferPage, ALongCaptionNeverWidensThePage) {
  openStandard();
  page->show();
  // Both widths are taken while the caption is short and serve as the measure after the long text
  // has arrived.
  const int least = page->minimumSizeHint().width();
  const int tabs = ui().switchex2->width();
  const QString refusal = QStringLiteral("系统正在进行日终清算，资金查询暂停服务，请于清算完成后再试，或联系您的开户营业部咨询详情");
  trade.answer("420530", ScriptedTrade::error(-1, refusal));
  const int before = trade.answered();
  page->RefreshFormInfo();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(ui().label_result->fullText(), refusal);
  EXPECT_EQ(page->minimumSizeHint().width(), least);
  // Only a little more than the minimum is granted, so the long message cannot fit and has to be
  // cut.
  page->resize(least + 40, 400);
  orvex::testing::settle(50);
  EXPECT_EQ(ui().switchex2->width(), tabs) << "the tabs keep their width";
  EXPECT_GE(ui().label_result->x(), ui().switchex2->geometry().right()) << "the caption beside the tabs, not over them";
  EXPECT_LE(ui().label_result->geometry().right(), page->width());
  EXPECT_TRUE(ui().label_result->elided());
}

// Each result page keeps its own status text and label_result tells the
// shown page's: a late answer of a page not shown changes only its page's
// text, which shows when that page is chosen again.
TEST_F(TransferPage, TheResultTextIsThatOfThePageShown) {
  openStandard();
  QLabel* label = ui().label_result;
  ASSERT_EQ(label->text(), QStringLiteral("查询结果：共「2」 笔记录。"));
  // The history is held back; today's transfers answer meanwhile.
  trade.setDelivery("410609", ScriptedTrade::Delivery::Held);
  trade.answer("410609", ScriptedTrade::generated(3, [](int i) { return QJsonObject{{"sno", QString::number(i)}}; }));
  // Both dates lie in one month, so the history needs a single query and one release completes it.
  ui().dateEdit_bank_start->setDate(QDate(2024, 3, 1));
  ui().dateEdit_bank_end->setDate(QDate(2024, 3, 5));
  page->ChangeTabWidgetIndex(CBankTransfer::HistoryPage);
  EXPECT_EQ(label->text(), "数据加载中...");
  trade.answer("410608", ScriptedTrade::rows({QJsonObject{{"sno", "1"}}}));
  int before = trade.answered();
  page->ChangeTabWidgetIndex(CBankTransfer::TodayPage);
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  const QString todayCount = QStringLiteral("查询结果：共 「1」笔记录。");
  EXPECT_EQ(label->text(), todayCount);
  before = trade.answered();
  // The returned number shows that only the history was held back.
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(page->bankModel()->rowCount(), 3) << "the late answer fills its grid";
  EXPECT_EQ(label->text(), todayCount) << "and leaves the count of the page shown";
  EXPECT_EQ(page->resultText(CBankTransfer::HistoryPage), QStringLiteral("查询结果：共 「3」 笔记录。"));

  // A failed answer of a page not shown: its text waits for its page too.
  trade.answer("410609", ScriptedTrade::error(-1, "查询失败"));
  page->ChangeTabWidgetIndex(CBankTransfer::HistoryPage);
  EXPECT_EQ(label->text(), "数据加载中...");
  // The history is still set to be held, so from here on both queries wait and the next release
  // delivers two answers.
  trade.setDelivery("410608", ScriptedTrade::Delivery::Held);
  page->ChangeTabWidgetIndex(CBankTransfer::TodayPage);
  EXPECT_EQ(label->text(), "数据加载中...");
  before = trade.answered();
  ASSERT_EQ(trade.releaseHeld(), 2);
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  EXPECT_EQ(label->text(), todayCount);
  EXPECT_EQ(page->resultText(CBankTransfer::HistoryPage), "查询失败");

  // A page whose query is still out, chosen again, sends nothing and shows
  // its own loading text, not the count of the page shown before.
  page->ChangeTabWidgetIndex(CBankTransfer::TodayPage);
  trade.answer("420530", ScriptedTrade::error(-1, "系统忙"));
  before = trade.answered();
  page->ChangeTabWidgetIndex(CBankTransfer::FundPage);
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  EXPECT_EQ(label->text(), "系统忙");
  const int todaySent = sent("410608");
  page->ChangeTabWidgetIndex(CBankTransfer::TodayPage);
  // The page was left with its query still out; choosing it again must show that state without
  // asking twice.
  EXPECT_EQ(sent("410608"), todaySent);
  EXPECT_EQ(label->text(), "数据加载中...");
  before = trade.answered();
  page->ChangeTabWidgetIndex(CBankTransfer::FundPage);
  EXPECT_EQ(label->text(), "数据加载中...") << "the fund list asked again";
  ASSERT_EQ(trade.releaseHeld(), 1);
  // Two answers are counted from before the switch: the fund list, delivered at once, and today's
  // list, released here. No new fund answer was scripted, so the trader gives its last one again,
  // the failure.
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  EXPECT_EQ(label->text(), "系统忙");
  EXPECT_EQ(page->resultText(CBankTransfer::TodayPage), todayCount);
}

// History windows from 20 January to 10 March, with the leap-day rule.
class TransferHistory : public TransferPage, public ::testing::WithParamInterface<std::pair<int, QString>> {};

TEST_P(TransferHistory, WalksMonthWindowsAndPagesWithARunningCount) {
  const int year = GetParam().first;
  openStandard();
  trade.setDelivery("410609", ScriptedTrade::Delivery::Held);
  // A page of 200 rows is exactly what the query asks for, so the page must assume that more
  // follow. Its last row carries P199, the position from which the next request goes on.
  auto page200 = ScriptedTrade::generated(200, [](int i) {
    return QJsonObject{{"sno", QString::number(i)}, {"bankcode", "3004"}, {"opertime", "10150000"},
                       {"fundeffect", "10"}, {"poststr", QString("P%1").arg(i)}};
  });
  trade.answer("410609", page200);
  // Five rows are fewer than 200, which ends January; the next request starts the February window.
  trade.answer("410609", ScriptedTrade::generated(5, [](int i) { return QJsonObject{{"sno", QString("b%1").arg(i)}}; }));
  trade.answer("410609", ScriptedTrade::generated(3, [](int i) { return QJsonObject{{"sno", QString("c%1").arg(i)}}; }));
  trade.answer("410609", ScriptedTrade::generated(2, [](int i) { return QJsonObject{{"sno", QString("d%1").arg(i)}}; }));
  ui().dateEdit_bank_start->setDate(QDate(year, 1, 20));
  ui().dateEdit_bank_end->setDate(QDate(year, 3, 10));
  page->ChangeTabWidgetIndex(2);
  // The totals add up over pages and windows: 200, then 5, 3 and 2 more.
  const QList<int> counts = {200, 205, 208, 210};
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(sent("410609"), k + 1);
    const int before = trade.answered();
    // Exactly one request is held at each step, because the next one is sent only after the
    // previous answer has been taken in.
    ASSERT_EQ(trade.releaseHeld(), 1);
    ASSERT_TRUE(trade.waitForAnswers(before + 1));
    EXPECT_EQ(ui().label_result->text(), QStringLiteral("查询结果：共 「%1」 笔记录。").arg(counts.at(k)));
    EXPECT_EQ(page->bankModel()->rowCount(), counts.at(k)) << "the grid grows page by page";
  }
  orvex::testing::settle(30);
  ASSERT_EQ(sent("410609"), 4) << "complete";
  QStringList windows;
  for (const ScriptedTrade::Sent& s : trade.sent())
    if (s.funcid == "410609") windows << s.param("strdate") + "-" + s.param("enddate") + ":" + s.param("poststr");
  const QString y = QString::number(year);
  // January takes two requests with the same dates, the second with the position P199. The first
  // window starts on the chosen day, the last one ends on it, and those between cover full months.
  // The end of February comes from the test parameter.
  EXPECT_EQ(windows, QStringList({y + "0120-" + y + "0131:", y + "0120-" + y + "0131:P199",
                                  y + "0201-" + GetParam().second + ":", y + "0301-" + y + "0310:"}));
  // Requests 0 and 1 are the fund list and the bank list of the opening, so the history starts at
  // index 2.
  const ScriptedTrade::Sent first = trade.sent().at(2);
  EXPECT_EQ(names(first), QStringList({"strdate", "enddate", "fundid", "moneytype", "secuid", "qryflag", "count", "poststr"}));
  EXPECT_EQ(first.param("count"), "200");
  EXPECT_EQ(first.param("qryflag"), "1");
  EXPECT_EQ(first.kind, 2);
  EXPECT_EQ(page->bankModel()->getData(0, 2), "工商银行");
  EXPECT_EQ(page->bankModel()->getData(0, 7), "10:15:00.00");
  // Row 209 is the last of 210 and comes from the fourth answer, so rows are appended in the order
  // received.
  EXPECT_EQ(page->bankModel()->getData(209, 0), "d1");

  // Started again: the grid restarts with the first page.
  trade.answer("410609", ScriptedTrade::generated(1, [](int) { return QJsonObject{{"sno", "again"}}; }));
  ui().dateEdit_bank_start->setDate(QDate(year, 3, 1));
  ui().dateEdit_bank_end->setDate(QDate(year, 3, 1));
  page->OnclickedBankBtn();
  EXPECT_EQ(last("410609").param("strdate"), y + "0301");
  EXPECT_EQ(last("410609").param("enddate"), y + "0301") << "one window of one day";
  const int before = trade.answered();
  trade.releaseHeld();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  // The 210 rows of the previous walk are gone: a new walk replaces the grid and does not add to
  // it.
  EXPECT_EQ(page->bankModel()->rowCount(), 1);
  EXPECT_EQ(page->bankModel()->getData(0, 0), "again");
}

// The three years cover a common year, a leap year and 2100, which is divisible by 4 but is not a
// leap year. The last argument names each test after its year.
INSTANTIATE_TEST_SUITE_P(Years, TransferHistory,
                         ::testing::Values(std::make_pair(2023, QString("20230228")),
                                           std::make_pair(2024, QString("20240229")),
                                           std::make_pair(2100, QString("21000228"))),
                         [](const auto& info) { return std::to_string(info.param.first); });

TEST_F(TransferPage, AHistoryEndingBeforeItStartsIsRefused) {
  openStandard();
  ui().dateEdit_bank_start->setDate(QDate(2024, 3, 10));
  ui().dateEdit_bank_end->setDate(QDate(2024, 3, 9));
  answerNext(responder, &seen);
  page->ChangeTabWidgetIndex(2);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen.at(0).title, "查询");
  EXPECT_EQ(seen.at(0).text, "开始时间大于结束时间!");
  EXPECT_EQ(ui().label_result->text(), "数据加载中...");
  // The range is checked before the first window is made, so a reversed range costs no request.
  EXPECT_EQ(sent("410609"), 0);
  // A failed page stops the walk with its text.
  ui().dateEdit_bank_start->setDate(QDate(2024, 1, 1));
  trade.answer("410609", ScriptedTrade::error(-1, "查询失败"));
  const int before = trade.answered();
  page->OnclickedBankBtn();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  orvex::testing::settle(30);
  // From 1 January to 9 March there would be three windows; the failure of the first one means
  // that the other two are never asked.
  EXPECT_EQ(sent("410609"), 1);
  EXPECT_EQ(ui().label_result->text(), "查询失败");
}

TEST_F(TransferPage, ClearingEmptiesTheFormsOnlyAndARefreshMakesItWorkAgain) {
  openStandard();
  ui().lineEdit_bank_money->setText("10");
  ui().lineEdit_security_money->setText("20");
  ui().lineEdit_security_passwd->setText("135790");
  ui().secToBankPwdLedt->setText("2468");
  // The second form is brought to the front so that the test can tell whether clearing jumps back
  // to the first.
  page->switchClicked(1);
  const int sentBefore = trade.sentCount();
  page->ClearFormInfo();
  for (QLineEdit* edit : {ui().lineEdit_bank_money, ui().lineEdit_security_money, ui().lineEdit_security_passwd,
                          ui().secToBankPwdLedt})
    EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
  for (QComboBox* box : {ui().comboBox_bank_fundid, ui().comboBox_security_fundid, ui().comboBox_bank_into,
                         ui().comboBox_security_into})
    EXPECT_EQ(box->count(), 0) << box->objectName().toStdString();
  EXPECT_EQ(ui().comboBox_bank_moneytype->count(), 3) << "the currency lists stay";
  // Clearing sets both dates to today, whereas a new page starts its range one month back.
  EXPECT_EQ(ui().dateEdit_bank_start->date(), QDate::currentDate());
  EXPECT_EQ(ui().dateEdit_bank_end->date(), QDate::currentDate());
  EXPECT_EQ(ui().label_result->text(), "查询结果");
  EXPECT_EQ(page->fundModel()->rowCount(), 2) << "the grids keep their rows";
  EXPECT_TRUE(page->bankCards().isEmpty());
  EXPECT_EQ(ui().tabWidget_transfer->currentIndex(), 1) << "the shown form stays";
  orvex::testing::settle(30);
  EXPECT_EQ(trade.sentCount(), sentBefore);

  int before = trade.answered();
  page->RefreshFormInfo();
  // The refresh asks for the funds again and then the banks; the answers scripted at the opening
  // are given once more.
  ASSERT_TRUE(trade.waitForAnswers(before + 2));
  EXPECT_EQ(items(ui().comboBox_bank_into), QStringList({"工商银行"}));
  trade.answer("410605", ScriptedTrade::rows({QJsonObject{{"sno", "S1"}}}));
  ui().lineEdit_bank_money->setText("1");
  answerNext(responder, &seen);
  answerNext(responder, &seen);
  before = trade.answered();
  page->OnclickedBankTransferBtn();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  // The bank code can come only from the reloaded cards, since clearing had emptied them.
  EXPECT_EQ(last("410605").param("bankcode"), "3004");
  EXPECT_EQ(seen.last().text, "转账成功，流水号为：S1");
}

TEST_F(TransferPage, ReturnRunsTheShownFormsTransfer) {
  openStandard();
  page->show();
  // An amount of 0 brings up a message without any transfer, which is enough to show that Return
  // reached this form.
  ui().lineEdit_bank_money->setText("0");
  answerNext(responder, &seen);
  QTest::keyClick(ui().lineEdit_bank_money, Qt::Key_Return);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen.at(0).text, "转账金额需 > 0!");
  page->switchClicked(1);
  ui().lineEdit_security_money->setText("5");
  answerNext(responder, &seen);
  // The Enter key of the number pad has a key code of its own in Qt, so it is tested apart from
  // Return. The amount is valid now, and only the second form can complain about a password.
  QTest::keyClick(ui().lineEdit_security_money, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen.at(1).text, "密码不能为空!");
}

TEST_F(TransferPage, TheKeyboardOpensBelowTheFieldAndReplacesThePasswordWithoutLoggingIt) {
  const QByteArray appDir = qgetenv("ORVEX_APPDIR");
  qputenv("ORVEX_APPDIR", TRADE_OUTSIDE_DIR);
  // The capture starts before the page is opened, so it covers everything the page logs in this
  // test.
  LogCapture log;
  openStandard();
  page->show();
  page->switchClicked(1);
  QTest::qWait(20);
  // An old entry is put in first; without it, replacing and appending would give the same result.
  ui().lineEdit_security_passwd->setText("999");
  page->OnclickedKeyBordBtn();
  KeyBord* first = page->keyBord();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parent(), page.get());
  EXPECT_EQ(first->geometry().size(), QSize(180, 232));
  // The keyboard is placed 15 pixels below the field's upper left corner, in screen coordinates
  // because it is a window of its own.
  EXPECT_EQ(first->geometry().topLeft(), ui().lineEdit_security_passwd->mapToGlobal(QPoint(0, 15)));
  // Keys 7, 5, 3, 1 by the digits shown, then confirm.
  for (int digit : {7, 5, 3, 1}) first->form().keys[first->digitOrder().indexOf(digit)]->click();
  first->form().pushButton_14->click();
  EXPECT_EQ(ui().lineEdit_security_passwd->text(), "7531") << "replaced, not appended";
  page->OnclickedKeyBordBtn();
  EXPECT_NE(page->keyBord(), first) << "a new keyboard each time";

  ui().lineEdit_security_money->setText("10");
  ui().secToBankPwdLedt->setText("8642");
  trade.answer("410605", ScriptedTrade::rows({}));
  answerNext(responder, &seen);
  const int before = trade.answered();
  page->OnclickedSecurityTransferBtn();
  ASSERT_TRUE(trade.waitForAnswers(before + 1));
  // These lines prove that the transfer was logged at all; without them the search for secrets
  // below could pass on an empty log.
  EXPECT_TRUE(log.contains(QtInfoMsg, "CBankTransfer-OnReqSecurityToBank :"));
  EXPECT_TRUE(log.contains(QtInfoMsg, "CBankTransfer-OnReqMoneyInfo :"));
  EXPECT_TRUE(log.contains(QtDebugMsg, "CBankTransfer::OnRspSecurityToBank"));
  // Three secrets must be absent from every line: the fund password as typed, the bank password,
  // and the encoded fund password, which is what goes to the trader.
  for (const LogCapture::Line& line : log.lines()) {
    EXPECT_FALSE(line.text.contains("7531")) << line.text.toStdString();
    EXPECT_FALSE(line.text.contains("8642")) << line.text.toStdString();
    EXPECT_FALSE(line.text.contains(fnvEncoded("7531"))) << line.text.toStdString();
  }
  qputenv("ORVEX_APPDIR", appDir);
}

TEST(TransferFactory, BankTransferIsTheTransferPageWithItsTitle) {
  ScriptedTrade trade;
  std::unique_ptr<CZoTradePage> page(credit::createPage("bank_transfer", kParams, &trade));
  ASSERT_TRUE(page);
  EXPECT_STREQ(page->metaObject()->className(), "CBankTransfer");
  EXPECT_EQ(page->windowTitle(), "普通银证转账");
  // The factory hands out the base type; the class name checked above is what this cast relies on.
  auto* transfer = static_cast<CBankTransfer*>(page.get());
  EXPECT_EQ(transfer->form().switchex2->width(), static_cast<int>(transfer->form().switchex2->GetMaximumSize() + 1));
  // A new page offers the last month as its history range, so the walk can start without any input
  // from the user.
  EXPECT_EQ(transfer->form().dateEdit_bank_start->date(), QDate::currentDate().addMonths(-1));
  EXPECT_EQ(transfer->form().dateEdit_bank_start->displayFormat(), "yyyy/MM/dd");
  EXPECT_EQ(transfer->form().lineEdit_security_passwd->echoMode(), QLineEdit::Password);
  EXPECT_EQ(transfer->form().lineEdit_security_passwd->property("InputType").toInt(), 3);
  EXPECT_EQ(transfer->form().lineEdit_bank_money->property("InputType").toInt(), 2);
  EXPECT_EQ(items(transfer->form().comboBox_security_moneytype), QStringList({"人民币", "美元", "港币"}));
  EXPECT_EQ(transfer->fundModel()->headerData(3, Qt::Horizontal).toString(), "资金金额");
  EXPECT_EQ(transfer->todayModel()->columnCount(), 10);
}

}  // namespace
