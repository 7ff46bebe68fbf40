// The subscription page through the real trader and the loopback
// gateway's credit book: today's issues with the book's holder accounts,
// the quotas of its credit accounts, and a subscription that reads
// "已申购" in the next answer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QSpinBox>

#include "testing/credit_book.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "testing/credit_ipo_answers.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/ipo/new_stock.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::ipoIssues;
using orvex::testing::IpoQuotas;
using orvex::testing::waitUntil;

// Gives each test a short requery delay and a login against one credit book, so the values a page
// shows can be compared with the data the gateway serves. The tests share an order: start the
// trader, log in, build the page with the session's custid, refresh, then wait for rows before
// reading them.
class NewStockTrader : public credittest::CreditTraderFixture {
 protected:
  // newStockSettings() is shared state that outlives a test. The delay is cut to 20 ms before a
  // page exists, and the destructor puts the defaults back so later tests don't inherit it.
  NewStockTrader() { newStockSettings().requeryMs = 20; }
  ~NewStockTrader() override { newStockSettings() = NewStockSettings(); }
  QelmTrade::ILoginSession* creditLogin() {
    return logInAs(book);
  }
  // Finds a row by issue code in column 3 of today's table. It returns -1 when the code is absent
  // and callers pass that straight to getData, so wait for the rows first.
  int rowOf(ComDataModel* m, const QString& code) {
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->getData(r, 3) == code) return r;
    return -1;
  }
  const CreditBook book = CreditBook::standard();
};

TEST_F(NewStockTrader, TheBooksIssuesQuotasAndASubscriptionSeenAsSubscribed) {
  orvex::testing::DialogResponder responder;
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  const QString custid = QString::fromStdString(session->GetUserInfo()->custid);
  CNewStock page(trader(), QStringLiteral(R"({"custid":"%1"})").arg(custid));
  page.RefreshFormInfo();
  ComDataModel* today = page.todayModel();
  const int issues = static_cast<int>(ipoIssues().size());
  ASSERT_TRUE(waitUntil([&] { return today->rowCount() == issues; }));
  // The quota is waited for separately from the rows, as a filled table doesn't prove that the
  // quota has left its initial "0".
  ASSERT_TRUE(waitUntil([&] { return page.shanghaiQuota() != "0"; }));
  EXPECT_EQ(page.shanghaiQuota(), QString::number(IpoQuotas::kShanghai)) << "the foreign account is not counted";
  EXPECT_EQ(page.starQuota(), QString::number(IpoQuotas::kStar));
  EXPECT_EQ(page.shenzhenQuota(), QString::number(IpoQuotas::kShenzhen));
  // The label groups thousands with a comma, whereas the quota getters above return plain digits.
  EXPECT_EQ(page.form()->label_hu_v->text(), "12,000");
  EXPECT_EQ(today->getData(rowOf(today, "787001"), 2), "科创新材(科)");
  EXPECT_EQ(today->getData(rowOf(today, "301101"), 8), "目前未盈利,不存在投票权差异,注册制");
  EXPECT_EQ(today->getData(rowOf(today, "605101"), 2), "存托凭证(CDR)");
  EXPECT_EQ(today->getData(rowOf(today, "780102"), 1), "已申购");
  EXPECT_EQ(page.issues().value("301101").secuid, session->GetCreditGdInfo("2").value(0));
  // value() yields an empty string for a missing key or index, so the equality above could hold
  // with both sides empty. This check rules that out.
  EXPECT_FALSE(page.issues().value("301101").secuid.isEmpty());

  // The ChiNext issue: the purchasable quantity is capped by the quota.
  const int row = rowOf(today, "301101");
  EXPECT_EQ(today->getData(row, 1), "未申购");
  page.OnClickedTodayTable(today->index(row, 0));
  ASSERT_TRUE(waitUntil([&] { return page.form()->spinBox->value() == IpoQuotas::kShenzhen; }));

  // Both replies are queued before the purchase starts and are used in order: the first accepts
  // the confirmation, the second reads the result dialog's text before closing it.
  responder.answer(QDialog::Accepted);  // the confirmation
  QString answerText;
  responder.act([&](QDialog* d) {
    answerText = qobject_cast<CZoDialog*>(d)->form()->msg_lbl->text();
    d->done(QDialog::Accepted);
  });
  page.OnclickedBuy();
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(received("420411"), 1);
  EXPECT_TRUE(answerText.startsWith("委托成功,委托序号:7")) << answerText.toStdString();
  // The second 410225 is the requery that follows the subscription. The count alone is not enough,
  // because the request is counted before its answer reaches the table; the row is looked up
  // afresh on each poll.
  ASSERT_TRUE(waitUntil([&] { return received("410225") == 2 && today->getData(rowOf(today, "301101"), 1) == "已申购"; }));
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
}

TEST_F(NewStockTrader, TheBooksRefusalAndResultQueries) {
  orvex::testing::DialogResponder responder;
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  const QString custid = QString::fromStdString(session->GetUserInfo()->custid);
  CNewStock page(trader(), QStringLiteral(R"({"custid":"%1"})").arg(custid));
  page.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return page.todayModel()->rowCount() > 0; }));
  // Above the issue's limit: the gateway refuses, the panel stays.
  page.OnReqWt("605101", 999999);
  QString title, text;
  // OnReqWt is called directly, without the buy button's confirmation, so one queued reply covers
  // the single dialog expected.
  responder.act([&](QDialog* d) {
    title = d->windowTitle();
    text = qobject_cast<CZoDialog*>(d)->form()->msg_lbl->text();
    d->done(QDialog::Accepted);
  });
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(title, "委托");
  EXPECT_TRUE(text.contains("申购数量超过申购上限")) << text.toStdString();

  page.onSwitchClicked(1);
  ASSERT_TRUE(waitUntil([&] { return page.selectModel()->rowCount() == 2; }));
  // Column 3 holds the name in this model, not the code as in today's table, so rowOf doesn't
  // apply here.
  EXPECT_EQ(page.selectModel()->getData(0, 3), "科创新材");
  page.onSwitchClicked(2);
  ASSERT_TRUE(waitUntil([&] { return page.winModel()->rowCount() == 1; }));
  EXPECT_EQ(page.winModel()->getData(0, 6), "9440.00");
  EXPECT_EQ(page.form()->resultLbl->text(), "查询结果: 共「1」条记录") << "the count of the rows shown";
}

}  // namespace

namespace {

TEST_F(NewStockTrader, ABatchOfTwoIsPlacedAndBothReadSubscribed) {
  orvex::testing::DialogResponder responder;
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  const QString custid = QString::fromStdString(session->GetUserInfo()->custid);
  CNewStock page(trader(), QStringLiteral(R"({"custid":"%1"})").arg(custid));
  page.RefreshFormInfo();
  ComDataModel* today = page.todayModel();
  ASSERT_TRUE(waitUntil([&] { return today->rowCount() == static_cast<int>(ipoIssues().size()); }));
  QString message;
  // A batch called this way needs one reply, for the summary dialog.
  responder.act([&](QDialog* d) {
    message = qobject_cast<CZoDialog*>(d)->form()->msg_lbl->text();
    d->done(QDialog::Accepted);
  });
  page.OnHandleBuys({{"001201", 1000}, {"732101", 2000}});
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(received("410338"), 1);
  // Searches by funcid because a requery may already have been recorded after the batch. If none
  // matches, the empty object makes the checks below fail cleanly.
  const QJsonObject sent = [&] {
    for (const auto& r : gateway->requests())
      if (r.json.value("funcid").toString() == "410338") return r.json;
    return QJsonObject();
  }();
  // The count travels as a JSON string; toString() on a number would give an empty string and fail
  // here.
  EXPECT_EQ(sent.value("num").toString(), "2");
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
  EXPECT_TRUE(message.startsWith("新股申购成功数：2,失败数:0")) << message.toStdString();
  ASSERT_TRUE(waitUntil(
      [&] {
        return received("410225") == 2 && today->getData(rowOf(today, "001201"), 1) == "已申购" &&
               today->getData(rowOf(today, "732101"), 1) == "已申购";
      }));

  // One entry above its limit: the partial form with the gateway's text.
  responder.act([&](QDialog* d) {
    message = qobject_cast<CZoDialog*>(d)->form()->msg_lbl->text();
    d->done(QDialog::Accepted);
  });
  // 100 of 605101 is accepted and 999999 of 787001 is refused, giving one success and one failure.
  // The last error's text begins with the refused code.
  page.OnHandleBuys({{"605101", 100}, {"787001", 999999}});
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_TRUE(message.startsWith("新股申购成功数：1,失败数: 1\n最后一笔错误信息:\n787001")) << message.toStdString();
}

}  // namespace
