// The collateral and securities repayment page through the real trader
// and the loopback gateway's credit book: shares of the ordinary account
// moved in, repaid against the lending contract, moved out again, and a
// transfer beyond the holding refused with nothing moved.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "testing/credit_book.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/common/select_dialog.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/common/x_line_edit.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::DialogResponder;
using orvex::testing::waitUntil;

// Adds the quantities of the code over all holder accounts; a code without a row counts as 0.
int held(const QJsonArray& rows, const QString& code) {
  int total = 0;
  for (const QJsonValue& v : rows)
    if (v.toObject().value("stkcode").toString() == code) total += v.toObject().value("stkavl").toString().toInt();
  return total;
}

// Logs in with the credit book and answers the page's dialogs. The texts and choices pile up over
// the whole test, across the pages it opens, so the indexes and counts used in the test run on
// from one block to the next.
class CollateralTrader : public credittest::CreditTraderFixture {
 protected:
  // Gives null when the login fails, which the test has to check. The book's customer number
  // serves as the ordinary fund account, and the credit one is filled in only if the login left it
  // empty.
  QelmTrade::ILoginSession* creditLogin() {
    QelmTrade::ILoginSession* session = logInAs(book);
    if (session) {
      // The ordinary fund account, as the unified sign-on gives it beside the credit one.
      QelmTrade::UserInfo* info = session->GetUserInfo();
      info->fundid = book.custid.toStdString();
      if (info->credit_fundid.empty()) info->credit_fundid = book.fundid.toStdString();
    }
    return session;
  }
  std::unique_ptr<CCollateralAndRepaymentView> open(const QString& mode) {
    auto page = std::make_unique<CCollateralAndRepaymentView>(trader(), QStringLiteral(R"({"custid":"%1"})").arg(book.custid),
                                                              mode);
    page->show();
    return page;
  }
  // Dialogs answered in order: accepted notices kept, the selection
  // dialog's first row taken.
  void answerNext(int count) {
    // Queues one responder per expected dialog, so it has to be called before the action that
    // opens them. A selection dialog is counted in choices and not in texts, which keeps the
    // numbering of the notices unaffected.
    for (int i = 0; i < count; ++i)
      responder.act([this](QDialog* dialog) {
        if (auto* select = qobject_cast<XSelectDialog*>(dialog)) {
          choices << select->rows().size();
          select->onConfirmClicked();
          return;
        }
        const QLabel* text = dialog->findChild<QLabel*>("msg_lbl");
        // A dialog without the label still adds an empty text, so that waitForText() counts it.
        texts << (text ? text->text() : QString());
        dialog->accept();
      });
  }
  // n is the total since the start of the test, not the number of new notices.
  bool waitForText(int n) { return waitUntil([&] { return texts.size() >= n; }); }

  const CreditBook book = CreditBook::standard();
  DialogResponder responder;
  QStringList texts;
  QList<int> choices;
};

TEST_F(CollateralTrader, SharesMoveInAreRepaidAndMoveOutAgain) {
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  // These two holders are why the repayment and transfer out pages below open the account choice.
  ASSERT_EQ(session->GetCreditGdInfo("1").size(), 2) << "the book's two Shanghai credit holders";

  {
    auto page = open("DBZR");
    page->form().stkCodeLedt->setText("600036");
    ASSERT_TRUE(waitUntil([&] { return page->queryState() == 2; }));
    EXPECT_EQ(page->form().secuidCombx->currentText(), "A118880001");
    EXPECT_EQ(page->form().availableVolumeLbl->text(), "[最大可转入：1000 股]");
    // The last request received is the stock query of the code just entered; it must go out with
    // the ordinary account for a transfer in.
    const QJsonObject asked = gateway->requests().back().json;
    EXPECT_EQ(asked.value("fundid").toString(), book.custid);
    EXPECT_EQ(asked.value("bsflag").toString(), "0s");

    // Beyond the holding: the broker's refusal, nothing moved.
    answerNext(2);
    page->form().numberLedt->setText("5000");
    page->form().confirmBtn->click();
    ASSERT_TRUE(waitForText(2));
    EXPECT_EQ(texts[1].toStdString(), "担保品转入失败：转入数量超过可用数量（错误代码：-251011）");
    EXPECT_EQ(held(gateway->account().data().positions, "600036"), 1000);

    answerNext(2);
    page->form().numberLedt->setText("300");
    page->form().confirmBtn->click();
    ASSERT_TRUE(waitForText(4));
    EXPECT_TRUE(texts[3].startsWith("操作成功!\n合同序号为：9000")) << qPrintable(texts[3]);
    // The refused order of 5000 counts too: it reached the gateway, so the refusal is the
    // gateway's and not a check in the page.
    EXPECT_EQ(received("410427"), 2);
    const orvex::testing::GatewayAccountData a = gateway->account().data();
    EXPECT_EQ(held(a.positions, "600036"), 700);
    EXPECT_EQ(held(a.credit.collateral, "600036"), 300);
  }
  {
    auto page = open("XQHQ");
    // Queued before the code is entered, since the choice opens while the code is being looked up.
    answerNext(1);  // the account choice
    page->form().stkCodeLedt->setText("600036");
    // The lesser of the 300 shares moved in and the 500 owed.
    ASSERT_TRUE(waitUntil([&] { return page->form().availableVolumeLbl->text() == "[可还券：300 股]"; }))
        << qPrintable(page->form().availableVolumeLbl->text());
    EXPECT_EQ(choices, QList<int>{2});
    answerNext(2);
    page->form().numberLedt->setText("200");
    page->form().confirmBtn->click();
    // Four notices from the transfers in and two from this repayment; the account choice added
    // none.
    ASSERT_TRUE(waitForText(6));
    EXPECT_TRUE(texts[5].startsWith("操作成功!")) << qPrintable(texts[5]);
    const orvex::testing::GatewayAccountData a = gateway->account().data();
    // 300 - 200 = 100 shares remain as collateral, and the debt falls from 500 to 300.
    EXPECT_EQ(held(a.credit.collateral, "600036"), 100);
    int owed = 0;
    for (const QJsonValue& c : a.credit.contracts)
      if (c.toObject().value("stkcode").toString() == "600036") owed += c.toObject().value("stkbal").toString().toInt();
    EXPECT_EQ(owed, 300);
  }
  {
    auto page = open("DBZC");
    answerNext(1);
    page->form().stkCodeLedt->setText("600036");
    ASSERT_TRUE(waitUntil([&] { return page->form().secuidCombx->count() == 2; }));
    EXPECT_EQ(page->form().availableVolumeLbl->text(), "[最大可转出：100 股]");
    answerNext(2);
    page->form().numberLedt->setText("100");
    page->form().confirmBtn->click();
    ASSERT_TRUE(waitForText(8));
    EXPECT_TRUE(texts[7].startsWith("操作成功!")) << qPrintable(texts[7]);
    const orvex::testing::GatewayAccountData a = gateway->account().data();
    // The last 100 leave the credit account and the ordinary one goes from 700 to 800. It stays
    // 200 short of its first 1000, because the repaid shares do not come back.
    EXPECT_EQ(held(a.credit.collateral, "600036"), 0);
    EXPECT_EQ(held(a.positions, "600036"), 800);
  }
}

}  // namespace
