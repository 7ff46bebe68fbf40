// Today's orders through the real trader and the loopback gateway's credit
// book: the cancel page lists the pending orders, 全撤 cancels them with the
// gateway's texts in the result box, closing it reloads an empty list, and
// today's orders then show them 已撤; a final order is refused.
#include "common/dialogs/trade_config.h"
#include "testing/credit_book.h"
#include "testing/credit_today_answers.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/com_data_model.h"
#include "trade/credit/entrust_today_view.h"
#include "trade/credit/tests/entrust_today_fixture.h"
#include "trade/session/tests/trader_fixture.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::waitUntil;

// Logs in with the credit book's account and drives two order pages over the same session, first a
// cancelling one and then a listing one. Answers come asynchronously, so each step waits for the
// model's query status or the result box's count before results are read. The book is const and
// supplies the expected rows, while the gateway's own orders change as they are cancelled, so the
// listing page has to come last.
class TodayTrader : public tradertest::TraderFixture {
 protected:
  // Overwrites inputid and orgid of the base fixture's login request with the book's. A failed
  // login gives an empty string, which the test checks before building a page.
  QString creditLogin() {
    QelmTrade::IRequest* request = loginRequest();
    request->SetParam("inputid", book.fundid.toUtf8().constData(), false);
    request->SetParam("orgid", book.orgid.toUtf8().constData(), false);
    QelmTrade::ILoginSession* session = trader()->Login(request).second;
    if (!session) return QString();
    return QString::fromStdString(session->GetUserInfo()->custid);
  }
  static QString params(const QString& custid) { return QStringLiteral(R"({"custid":"%1"})").arg(custid); }
  const CreditBook book = CreditBook::standard();
};

TEST_F(TodayTrader, PendingOrdersAreCancelledAndListedCancelled) {
  startTrader();
  const QString custid = creditLogin();
  ASSERT_FALSE(custid.isEmpty());
  trader()->GetConfig()->iCancleConfirm = 0;
  CEntrustTodayView cancelPage(trader(), params(custid), false, true, nullptr, false);
  cancelPage.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return cancelPage.model()->getQueryStatus() == 2; }, 10000));
  const QJsonArray pending = orvex::testing::creditTodayRows(book, book.fundid, true);
  // An empty list would satisfy the later counts without a single cancel, and pending.at(0) is
  // read further down.
  ASSERT_GT(pending.size(), 0);
  ASSERT_EQ(cancelPage.getTableCount(), pending.size());
  EXPECT_EQ(gateway->requests().back().json.value("funcid").toString(), "420414");
  EXPECT_EQ(gateway->requests().back().json.value("orderdate").toString(), "");

  cancelPage.cancelAll();
  CTradeMessageBox* box = cancelPage.model()->resultBox();
  ASSERT_TRUE(waitUntil([&] { return box->currentCount() == pending.size(); }, 10000));
  EXPECT_TRUE(todaytest::boxText(box).contains("撤单请求已受理"));
  EXPECT_FALSE(todaytest::boxText(box).contains("[")) << "the gateway's code prefix is cleaned";
  box->OnclickedCloseBtn();
  ASSERT_TRUE(waitUntil([&] { return cancelPage.model()->getQueryStatus() == 2; }, 10000));
  EXPECT_EQ(cancelPage.getTableCount(), 0) << "nothing left to cancel";

  CEntrustTodayView today(trader(), params(custid), false, false, nullptr, false);
  today.RefreshFormInfo();
  ASSERT_TRUE(waitUntil([&] { return today.model()->getQueryStatus() == 2; }, 10000));
  ComDataModel* grid = today.model()->getGridModel();
  int cancelled = 0;
  for (int r = 0; r < grid->m_rowCount; ++r) {
    // Only the first formerly pending order is looked up. Its matches are counted because a
    // missing row would otherwise skip the checks below and pass unnoticed.
    if (grid->getData(r, 1) != pending.at(0).toObject().value("ordersno").toString()) continue;
    EXPECT_EQ(grid->getData(r, 5), "已撤");
    EXPECT_EQ(grid->getData(r, 0), "-1");
    ++cancelled;
  }
  EXPECT_EQ(cancelled, 1);

  // A final order is refused with the gateway's text.
  CTradeMessageBox* refused = today.model()->resultBox();
  // The request goes straight from the model here, not through cancelAll, so the box is given its
  // total of one and shown by hand.
  refused->SetTotalCounts(1);
  refused->show();
  ASSERT_TRUE(today.model()->sendCancelEntrustReq(pending.at(0).toObject().value("ordersno").toString()));
  ASSERT_TRUE(waitUntil([&] { return refused->currentCount() == 1; }, 10000));
  EXPECT_EQ(todaytest::boxText(refused), "第1笔：委托已成交或已撤销，不能撤单");
  refused->hide();
}

}  // namespace
