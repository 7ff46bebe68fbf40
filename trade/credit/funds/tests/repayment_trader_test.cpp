// The repayment page through the real trader and the loopback gateway's
// credit book: the amount due and the contracts as the book has them, a
// confirmed repayment lowering the debt and the cash, and the book's
// refusals, which change nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "testing/credit_book.h"
#include "testing/credit_repay_answers.h"
#include "testing/dialog_responder.h"
#include "testing/gateway_account.h"
#include "testing/wait.h"
#include "trade/credit/queries/contract_list_view.h"
#include "trade/credit/funds/repayment_view.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"

namespace {

using credittest::Notice;
using orvex::testing::CreditBook;
using orvex::testing::GatewayAccount;
using orvex::testing::waitUntil;

// The book keeps its figures as JSON strings. A missing field, or a value that is not a string,
// reads as 0.
double number(const QJsonObject& row, const char* field) { return row.value(QLatin1String(field)).toString().toDouble(); }

// Finds a contract by its sno, which is not the ordersno used in requests: "R0000002" here is
// ordersno "100023" there. An unknown sno gives an empty object.
QJsonObject bookContract(const CreditBook& b, const QString& sno) {
  for (const QJsonValue& v : b.contracts)
    if (v.toObject().value("sno").toString() == sno) return v.toObject();
  return {};
}

// The book answers directly, without a link.
TEST(RepaymentBook, RefusalsLeaveTheBookAsItWas) {
  struct Case {
    const char* funcid;
    const char* amount;
    const char* moneytype;
    const char* ordersno;
    const char* message;
  };
  // The first five amounts are no positive number. Then come an amount above the available cash, a
  // currency without debt, and two contract numbers that are not open. In the last row the
  // contract is a listed one, so it is the amount of 0 that is refused.
  const Case cases[] = {
      {"420417", "", "0", "", "还款金额无效"},
      {"420417", "abc", "0", "", "还款金额无效"},
      {"420417", "0.00", "0", "", "还款金额无效"},
      {"420417", "-5", "0", "", "还款金额无效"},
      {"420417", "nan", "0", "", "还款金额无效"},
      {"420417", "120000.01", "0", "", "可用资金不足"},
      {"420417", "10", "1", "", "该币种无可偿还负债"},
      {"420419", "10", "0", "4711", "合约不存在或已了结"},
      {"420419", "10", "0", "100031", "合约不存在或已了结"},
      {"420419", "0", "0", "90017", "还款金额无效"},
  };
  GatewayAccount account;
  // Held by value, so it is a snapshot that later requests to the account cannot change.
  const CreditBook before = account.data().credit;
  for (const Case& c : cases) {
    QJsonObject request{{"funcid", c.funcid},     {"fundid", before.fundid}, {"moneytype", c.moneytype},
                        {"fundeffect", c.amount}, {"ordersno", c.ordersno},  {"orderdate", ""}};
    QJsonObject out;
    // A refusal is still an answer: the call returns true, and the refusal itself is in code and
    // msg.
    ASSERT_TRUE(account.answer(request, out)) << c.funcid;
    EXPECT_NE(out.value("code").toInt(), 0) << c.funcid << " " << c.amount;
    EXPECT_EQ(out.value("msg").toString(), QString::fromUtf8(c.message)) << c.funcid << " " << c.amount;
  }
  // A valid amount and currency, but sent for another fund account than the book's, so the account
  // is the one thing left to refuse.
  QJsonObject other{{"funcid", "420417"}, {"fundid", "120000888"}, {"moneytype", "0"}, {"fundeffect", "10"}};
  QJsonObject out;
  ASSERT_TRUE(account.answer(other, out));
  EXPECT_NE(out.value("code").toInt(), 0) << "the ordinary fund account has no credit debt";
  const CreditBook after = account.data().credit;
  // Compared once after the whole series, so a change made by one of the refused requests would
  // show here.
  EXPECT_EQ(after.contracts, before.contracts);
  EXPECT_EQ(after.cash, before.cash);
  EXPECT_EQ(after.creditLines, before.creditLines);
}

// Asks for 100 more than a contract owes and follows what the book applies, then repays the same
// contract again, and last a lending contract.
TEST(RepaymentBook, ARepaymentAppliesNoMoreThanIsOwed) {
  GatewayAccount account;
  const CreditBook before = account.data().credit;
  const QJsonObject catl = bookContract(before, "R0000002");
  const double owed = number(catl, "fundbal") + number(catl, "remaininterest");
  // The cash must cover even the excess, or the request would be refused for lack of funds before
  // the capping could be seen.
  ASSERT_LT(owed + 100, number(before.cash, "fundavl"));
  // A contract is addressed by its order number together with its order date, so the date is taken
  // from the book's own row.
  QJsonObject request{{"funcid", "420419"}, {"fundid", before.fundid},  {"moneytype", "0"},
                      {"orderdate", catl.value("orderdate")}, {"ordersno", "100023"},
                      {"fundeffect", QString::number(owed + 100, 'f', 2)}, {"remark", "0"}};
  QJsonObject out;
  ASSERT_TRUE(account.answer(request, out));
  ASSERT_EQ(out.value("code").toInt(), 0) << qPrintable(out.value("msg").toString());
  const QJsonArray rows = out.value("data").toArray();
  ASSERT_EQ(rows.size(), 1);
  // The answer carries the amount applied and not the amount asked: with 500.00 owed, a request
  // for 600.00 would be answered with 500.00.
  EXPECT_EQ(rows[0].toObject().value("fundeffect").toString(), QString::number(owed, 'f', 2));
  const CreditBook after = account.data().credit;
  EXPECT_EQ(number(bookContract(after, "R0000002"), "fundbal"), 0);
  EXPECT_EQ(number(bookContract(after, "R0000002"), "remaininterest"), 0);
  // The cash falls by what was owed, without the extra 100. The tolerance allows for the rounding
  // of doubles.
  EXPECT_NEAR(number(after.cash, "fundbal"), number(before.cash, "fundbal") - owed, 0.001);
  // The neighbouring contract must be untouched, which shows that the repayment went by contract
  // and was not spread over the debt.
  EXPECT_EQ(bookContract(after, "R0000001"), bookContract(before, "R0000001"));

  // Paid off: a second repayment of the contract has nothing to apply.
  ASSERT_TRUE(account.answer(request, out));
  // The same request again. The paid-off contract gets a message of its own, different from the
  // one for an unknown or closed number.
  EXPECT_EQ(out.value("msg").toString(), "该合约无待偿还负债");

  // A lending contract takes its interest only.
  const QJsonObject cmb = bookContract(after, "Q0000001");
  // The request is reused: the function, the fund account and the currency stay, and only the
  // contract and the amount are replaced. Of the 1000 asked, the answer shows just the remaining
  // interest as applied.
  request.insert("ordersno", "70011");
  request.insert("orderdate", cmb.value("orderdate"));
  request.insert("fundeffect", "1000");
  ASSERT_TRUE(account.answer(request, out));
  ASSERT_EQ(out.value("code").toInt(), 0) << qPrintable(out.value("msg").toString());
  EXPECT_EQ(out.value("data").toArray()[0].toObject().value("fundeffect").toString(),
            cmb.value("remaininterest").toString());
}

// Connects the page to the gateway's credit book. The tests compare the starting figures in book
// with current(), and queue in responder the replies to the boxes the page will open.
class RepaymentTrader : public credittest::CreditTraderFixture {
 protected:
  // Logs in as the book's customer and fills in the credit fund account on the session's user
  // info. A short id already there is kept, while the full id is overwritten. A failed login gives
  // null, which the tests assert on before they make a page.
  QelmTrade::ILoginSession* creditLogin() {
    QelmTrade::ILoginSession* session = logInAs(book);
    if (session) {
      QelmTrade::UserInfo* info = session->GetUserInfo();
      info->credit_fundid_full = book.fullFundid.toStdString();
      if (info->credit_fundid.empty()) info->credit_fundid = book.fundid.toStdString();
    }
    return session;
  }
  QString params() const { return QStringLiteral(R"({"custid":"%1"})").arg(book.custid); }
  // Returns a copy of the gateway's book at the time of the call, so it has to be called again
  // after a repayment to see the new figures.
  CreditBook current() const { return gateway->account().data().credit; }

  // The figures before a repayment. It is const and separate from the gateway's own book, so it
  // stays as the base for the expected differences.
  const CreditBook book = CreditBook::standard();
  orvex::testing::DialogResponder responder;
};

TEST_F(RepaymentTrader, AConfirmedRepaymentLowersTheDebtAndTheAmountDueShown) {
  startTrader();
  ASSERT_TRUE(creditLogin());
  CRepaymentView page(trader(), params(), "RZ");
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, orvex::testing::kEventMs));
  const Ui_CRepaymentView& ui = page.form();
  page.RefreshFormInfo();
  // The amount due and the contract list are separate answers, so both are waited for. Three items
  // are "全部" and two contracts.
  ASSERT_TRUE(waitUntil([&] { return ui.repayOrderCombx->count() == 3 && !ui.repayValueLbl->text().isEmpty(); }))
      << ui.repayOrderCombx->count();
  EXPECT_EQ(ui.repayValueLbl->text(), orvex::testing::amountDue(book));
  // An item reads "number:name", and the part before the first colon is the order number.
  EXPECT_EQ(ui.repayOrderCombx->itemText(1).section(':', 0, 0), "100023");
  EXPECT_EQ(ui.repayOrderCombx->itemText(2).section(':', 0, 0), "90017");

  QList<Notice> notices;
  // Made after the first load, so it records only the lists that come after this point, here the
  // one asked for by the repayment.
  QSignalSpy listed(page.contractList()->model(), &CommonTradeModel::dataUpdated);
  // Two replies in the order the boxes open: the confirmation is accepted, then the result notice
  // is read. Both must be queued before the click.
  responder.answer(QDialog::Accepted);
  credittest::answerNotice(responder, &notices);
  ui.repayAmountDspx->setFocus();
  QTest::keyClicks(ui.repayAmountDspx, "1000");
  // Leaving the field ends the edit, as it does when a user moves on to the button.
  ui.repayConfirmBtn->setFocus();
  QTest::mouseClick(ui.repayConfirmBtn, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices[0].title, "还款结果");
  EXPECT_EQ(notices[0].text, "还款成功，实际还款金额为：1000.00");
  const CreditBook after = current();
  EXPECT_NEAR(orvex::testing::financingDebt(after), orvex::testing::financingDebt(book) - 1000, 0.001);
  EXPECT_NEAR(number(after.cash, "fundbal"), number(book.cash, "fundbal") - 1000, 0.001);
  // The expected label is worked out from the starting amount due less 1000, with the two decimals
  // the page shows.
  const QString dueNow = QString::number(orvex::testing::amountDue(book).toDouble() - 1000, 'f', 2);
  ASSERT_TRUE(waitUntil([&] { return ui.repayValueLbl->text() == dueNow; })) << qPrintable(ui.repayValueLbl->text());
  // One query from the refresh and one that followed the repayment.
  EXPECT_EQ(received("420913"), 2);

  // One contract, once the list came again: its number and date reach the book.
  ASSERT_TRUE(waitUntil([&] { return !listed.isEmpty() && listed.last().at(0).toInt() >= 0; }));
  EXPECT_EQ(received("420921"), 2);
  ASSERT_EQ(ui.repayOrderCombx->count(), 3);
  ui.repayOrderCombx->setCurrentIndex(1);
  const QString contractDue = ui.repayValueLbl->text();
  // Read after the first repayment and before the second, so the difference checked at the end is
  // the second one's alone.
  const QJsonObject catl = bookContract(current(), "R0000002");
  EXPECT_EQ(contractDue.toDouble(), number(catl, "fundbal") + number(catl, "remaininterest"));
  responder.answer(QDialog::Accepted);
  credittest::answerNotice(responder, &notices);
  ui.repayAmountDspx->setValue(50);
  page.sendRepaymentReq();
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
  EXPECT_EQ(notices[1].text, "还款成功，实际还款金额为：50.00");
  // The balance falls by the full 50, so none of this repayment went to the contract's interest.
  EXPECT_NEAR(number(bookContract(current(), "R0000002"), "fundbal"), number(catl, "fundbal") - 50, 0.001);
}

TEST_F(RepaymentTrader, TheBooksRefusalIsShownAndChangesNothing) {
  startTrader();
  ASSERT_TRUE(creditLogin());
  CRepaymentView page(trader(), params(), "RZ");
  // The page is not shown here: loading the amount due and sending a repayment do not need a
  // visible window.
  page.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return !page.form().repayValueLbl->text().isEmpty(); }));
  QList<Notice> notices;
  responder.answer(QDialog::Accepted);
  credittest::answerNotice(responder, &notices);
  // More than the credit account's available cash. The page lets it through to the gateway, and it
  // is the book that refuses.
  page.form().repayAmountDspx->setValue(200000);
  page.sendRepaymentReq();
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }));
  EXPECT_EQ(notices[0].title, "还款");
  // Put together from the page's own opening words, the book's message and its code. The title
  // differs too: "还款" for a refusal, "还款结果" for a repayment made.
  EXPECT_EQ(notices[0].text.toStdString(), "还款失败：可用资金不足（错误代码：-413）");
  EXPECT_EQ(current().cash, book.cash);
  EXPECT_EQ(current().contracts, book.contracts);
  EXPECT_EQ(page.form().repayAmountDspx->text(), "200000.00") << "a refused repayment keeps its amount";
}

}  // namespace
