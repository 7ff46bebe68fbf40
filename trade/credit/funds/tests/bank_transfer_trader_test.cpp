// The transfer page through the real trader and the loopback gateway's
// credit book: the book's funds and cards, a confirmed transfer that moves
// the book's money and shows in today's transfers, a refusal above what may
// be drawn, the two-step balance and a month of 450 transfers in pages.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "testing/credit_book.h"
#include "testing/credit_transfer_answers.h"
#include "testing/wait.h"
#include "trade/credit/funds/bank_transfer.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/funds/tests/bank_transfer_fixture.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::CreditTransferKnobs;
using orvex::testing::DialogResponder;
using orvex::testing::TransferBookNames;
using orvex::testing::waitUntil;
using transfertest::answerNext;
using transfertest::Shown;

constexpr int kWaitMs = orvex::testing::kEventMs;

// Each test starts logged in but without a page: openPage is left to the test, so that it can
// first change settings, gateway handlers or files that the page will meet.
class TransferTrader : public credittest::CreditTraderFixture {
 protected:
  void SetUp() override {
    startTrader();
    ASSERT_TRUE(logInAs(book));
  }
  // The page goes first, before any fixture member it was given or works with is destroyed.
  void TearDown() override { page.reset(); }
  void openPage() {
    page = std::make_unique<CBankTransfer>(trader(), QString(R"({"custid":"%1"})").arg(book.custid));
    // The count of 410601 only shows that the request reached the gateway; the three cards show
    // that the answer has reached the page too.
    ASSERT_TRUE(waitUntil([&] { return received("410601") == 1 && page->bankCards().size() == 3; }, kWaitMs));
  }
  // Reads the gateway's live book, not what the page shows, so a test can tell whether money
  // really moved. Text that is not a number comes back as 0.
  double cash(const char* key) const {
    return gateway->account().data().credit.cash.value(QLatin1String(key)).toString().toDouble();
  }
  const Ui_CBankTransfer& ui() const { return page->form(); }

  // Stays as it was at login; amounts after a transfer have to come from cash().
  const CreditBook book = CreditBook::standard();
  DialogResponder responder;
  // Grows by one entry for each answered dialog, so the tests wait on its size to know how far a
  // transfer has got.
  QList<Shown> seen;
  std::unique_ptr<CBankTransfer> page;
};

TEST_F(TransferTrader, TheBooksFundsAndCardsFillThePage) {
  openPage();
  ComDataModel* funds = page->fundModel();
  ASSERT_EQ(funds->rowCount(), 2);
  // Both rows carry the same fund id; the suffix tells the main account from the auxiliary one.
  EXPECT_EQ(funds->getData(0, 0), book.fundid + "(主)");
  EXPECT_EQ(funds->getData(1, 0), book.fundid + "(辅)");
  EXPECT_EQ(funds->getData(1, 1), "美元");
  EXPECT_EQ(funds->getData(0, 3), book.cash.value("fundbal").toString());
  EXPECT_EQ(funds->getData(0, 5), book.cash.value("maxdraw").toString());
  // Renminbi: two cards of one bank; the card of "sourcetype" 1 is left out.
  EXPECT_EQ(ui().comboBox_bank_into->count(), 2);
  EXPECT_EQ(ui().comboBox_bank_into->itemText(1), TransferBookNames::kMainBank);
  EXPECT_TRUE(ui().secToBankPwdLedt->isEnabled()) << "the last card asks for the bank password";
  for (const auto& card : page->bankCards()) EXPECT_NE(card.bankName, TransferBookNames::kSkippedBank);
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
}

TEST_F(TransferTrader, AConfirmedTransferMovesTheBooksMoneyAndShowsInTodaysTransfers) {
  openPage();
  const double before = cash("fundbal");
  ui().lineEdit_bank_money->setText("100.00");
  // Both answers are lined up before the click that sets off the dialogs, in the order in which
  // they appear.
  answerNext(responder, &seen);  // the confirmation
  answerNext(responder, &seen);  // the outcome
  ui().pushButton_bank_transfer->click();
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }, kWaitMs));
  EXPECT_TRUE(seen.at(1).text.startsWith("转账成功，流水号为：5000")) << seen.at(1).text.toStdString();
  EXPECT_DOUBLE_EQ(cash("fundbal"), before + 100);
  EXPECT_EQ(received("410605"), 1);
  QJsonObject transfer;
  // Picks the transfer by its funcid, so requests sent after it do not matter.
  for (const auto& request : gateway->requests())
    if (request.json.value("funcid").toString() == "410605") transfer = request.json;
  EXPECT_EQ(transfer.value("banktrantype").toString(), "1");

  page->ChangeTabWidgetIndex(1);
  ASSERT_TRUE(waitUntil([&] { return page->todayModel()->rowCount() == 1; }, kWaitMs));
  EXPECT_EQ(page->todayModel()->getData(0, 2), TransferBookNames::kMainBank);
  EXPECT_EQ(page->todayModel()->getData(0, 3), "银行转证券");
  EXPECT_EQ(page->todayModel()->getData(0, 5), "100.00");
  EXPECT_EQ(page->todayModel()->getData(0, 8), "成功");
  EXPECT_EQ(ui().label_result->text(), QStringLiteral("查询结果：共 「1」笔记录。"));
  // The fund page again: the new balance.
  page->ChangeTabWidgetIndex(0);
  // Waits on the value, not on the row count, since the rows from the first load may still hold
  // the old balance.
  ASSERT_TRUE(waitUntil([&] { return page->fundModel()->getData(0, 3).toDouble() == before + 100; }, kWaitMs));
}

TEST_F(TransferTrader, MoreThanMayBeDrawnIsRefusedAndNothingMoves) {
  ASSERT_TRUE(QFile::copy(TRADE_OUTSIDE_DIR "/libDllEncode.so", folders.appFile("libDllEncode.so")));
  openPage();
  const double before = cash("fundbal");
  // Turns to the securities-to-bank side, whose amount, password and button are separate widgets.
  page->switchClicked(1);
  // One yuan above the limit. The fixed format matters for large sums: 1234568.5 becomes
  // "1234568.50", where the default would give "1.23457e+06".
  ui().lineEdit_security_money->setText(QString::number(cash("maxdraw") + 1, 'f', 2));
  ui().lineEdit_security_passwd->setText("135790");
  answerNext(responder, &seen);
  answerNext(responder, &seen);
  ui().pushButton_security_transfer->click();
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }, kWaitMs));
  EXPECT_EQ(seen.at(1).title, "转账应答");
  EXPECT_EQ(seen.at(1).text.toStdString(),
            QStringLiteral("转账失败：%1（错误代码：-410605005）").arg(TransferBookNames::kOverdrawText).toStdString());
  EXPECT_DOUBLE_EQ(cash("fundbal"), before);
  // The refused transfer must still be the last request, and it has to carry a fund password.
  EXPECT_FALSE(gateway->requests().back().json.value("fundpwd").toString().isEmpty());
  EXPECT_TRUE(ui().pushButton_security_transfer->isEnabled());
}

TEST_F(TransferTrader, TheBalanceComesInTwoStepsOrTheBanksHoursAreShown) {
  // The settings are shared and outlive the page, so the old delay is kept and put back at the
  // end.
  const int delay = credit::creditSettings().bankBalanceDelayMs;
  credit::creditSettings().bankBalanceDelayMs = 100;
  openPage();
  page->on_queryAvlBtn_clicked();
  // The enabled button marks the end of both steps, so the counts and the label can be checked at
  // once.
  ASSERT_TRUE(waitUntil([&] { return ui().queryBtn->isEnabled(); }, kWaitMs));
  EXPECT_EQ(received("410606"), 1);
  EXPECT_EQ(received("410608"), 1);
  EXPECT_EQ(ui().availableLbl->text(), "0.5");

  CreditTransferKnobs closed;
  closed.bankClosed = true;
  // Swaps the handlers under the open page; only the next query meets the closed bank.
  for (auto& [funcid, handler] : orvex::testing::creditTransferHandlers(closed))
    gateway->account().setHandler(funcid, handler);
  answerNext(responder, &seen);
  page->on_queryAvlBtn_clicked();
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }, kWaitMs));
  EXPECT_EQ(seen.at(0).text, "抱歉，该银行非交易时间，请于交易日8:30—16:00转账或查询余额");
  // Three times the 100 ms delay, enough for a second step to show itself. The count of 410608
  // must stay at the 1 from the first query.
  orvex::testing::settle(300);
  EXPECT_EQ(received("410608"), 1);
  credit::creditSettings().bankBalanceDelayMs = delay;
}

TEST_F(TransferTrader, AMonthOf450TransfersComesInPagesOf200) {
  CreditTransferKnobs busy;
  busy.busyMonthTransfers = 450;
  for (auto& [funcid, handler] : orvex::testing::creditTransferHandlers(busy))
    gateway->account().setHandler(funcid, handler);
  openPage();
  // The whole calendar month before the trading date: from 2024-03-31 one month back is
  // 2024-02-29, which gives 2024-02-01 to 2024-02-29.
  const QDate month = book.tradingDate.addMonths(-1);
  const QDate first(month.year(), month.month(), 1);
  const QDate last = first.addDays(first.daysInMonth() - 1);
  int expected = 0;
  for (const QJsonValue& v : orvex::testing::transferHistory(book, busy)) {
    const QString date = v.toObject().value("operdate").toString();
    // Dates written as yyyyMMdd sort as text in calendar order, and each match adds 1.
    expected += date >= first.toString("yyyyMMdd") && date <= last.toString("yyyyMMdd");
  }
  // Between 401 and 599 rows always take three pages of 200, for example 200 + 200 + 50 for 450,
  // which is what the request count below relies on.
  ASSERT_GT(expected, 400);
  ASSERT_LT(expected, 600);
  // The range is set before the tab is opened, because opening it starts the query.
  ui().dateEdit_bank_start->setDate(first);
  ui().dateEdit_bank_end->setDate(last);
  page->ChangeTabWidgetIndex(2);
  ASSERT_TRUE(waitUntil([&] { return page->bankModel()->rowCount() == expected && received("410609") == 3; }, kWaitMs));
  EXPECT_EQ(ui().label_result->text(), QStringLiteral("查询结果：共 「%1」 笔记录。").arg(expected));
  // Leaves time for a needless fourth request to arrive.
  orvex::testing::settle(100);
  EXPECT_EQ(received("410609"), 3);
  // No row twice: the pages follow each other.
  QSet<QString> serials;
  // The set drops repeated serials, so its size matches the row count only if all of them differ.
  for (int r = 0; r < expected; ++r) serials.insert(page->bankModel()->getData(r, 0));
  EXPECT_EQ(serials.size(), expected);
}

}  // namespace
