// Reservations, their results and extensions, and delivery slips through
// the real trader and the loopback gateway's credit book.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTextBrowser>

#include "testing/credit_book.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "testing/credit_reserve_answers.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/history_query_models.h"
#include "trade/credit/queries/query_delievery_model.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/credit/queries/query_reserve_result_model.h"
#include "trade/credit/common/trade_message_box.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::DialogResponder;
using orvex::testing::waitUntil;

// Year first and fixed width, so comparing two of these strings compares the dates. The delivery
// test relies on that.
QString day(const QDate& date) { return date.toString("yyyyMMdd"); }

class ReserveTrader : public credittest::CreditTraderFixture {
 protected:
  // The reservation service's requests (kind 4) go to T2-RTS, as in the
  // shipped configuration.
  ReserveTrader() { units = "[DIVEZ]\nLine.0=L1\nUnitIDAlias=DIVEZ,KRVOJZJY,UC-RTS,HY-RTS,T2-RTS\n[RUZUR]\nLine.0=L1\n"; }
  // Starts the trader itself, so the tests of this class don't call startTrader(). It returns null
  // when the login fails, and the account fields are filled in before a model can read them.
  QelmTrade::ILoginSession* creditLogin() {
    startTrader();
    QelmTrade::ILoginSession* session = logInAs(book);
    if (session) {
      // The sign-on's record of the credit account.
      QelmTrade::UserInfo* info = session->GetUserInfo();
      // The reservation query sends these two back as "client_id" and "kx_fundId", which the first
      // test checks. Without them the query would not name the book's account.
      info->client_id = book.clientCode.toStdString();
      info->credit_fundid_full = book.fullFundid.toStdString();
      info->user_code = "U7001";
    }
    return session;
  }
  // Searches from the newest request back, so a repeated query gives its latest sending. If there
  // was none, the empty object yields "" for any field, and a comparison with a real value fails.
  QJsonObject lastRequest(const QString& funcid) const {
    const auto all = gateway->requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->json.value("funcid").toString() == funcid) return it->json;
    return {};
  }
  // Comparing a whole column as one list checks the number of rows and their order along with the
  // values.
  QStringList column(ComDataModel* grid, int c) const {
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r) cells << grid->getData(r, c);
    return cells;
  }
  const CreditBook book = CreditBook::standard();
};

TEST_F(ReserveTrader, ReservationsAreListedAndTickedOnesWithdrawn) {
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  // Of the two reservations that can be withdrawn, Y0001 goes through and Y0002 is refused, so one
  // run shows both kinds of result line.
  gateway->account().setHandler("11360033", orvex::testing::reserveCancelHandler("Y0002"));
  CQueryPreCreditModel model(trader(), session, nullptr);
  model.resultBox()->setProperty("answersItself", true);
  model.setQueryDate(day(book.tradingDate.addMonths(-6)), day(book.tradingDate));
  model.checkAndRequest("");
  ComDataModel* grid = model.getGridModel();
  const int all = orvex::testing::reservationRows(book).size();
  // These models are waited for at status 0, unlike the contract pages with their 2. The row count
  // belongs to the condition, so the wait can't end before the whole list is in the grid.
  ASSERT_TRUE(waitUntil([&] { return model.getQueryStatus() == 0 && grid->rowCount() == all; }));
  const QJsonObject query = lastRequest("11360032");
  EXPECT_EQ(query.value("kx_fundId").toString(), book.fullFundid);
  EXPECT_EQ(query.value("client_id").toString(), book.clientCode);
  EXPECT_EQ(query.value("kx_sysId").toString(), "3");
  // Column 0 holds the tick box: "0" is an unticked box and "-1" means no box. Here the first two
  // of seven reservations can be withdrawn.
  EXPECT_EQ(column(grid, 0), (QStringList{"0", "0", "-1", "-1", "-1", "-1", "-1"}));
  EXPECT_EQ(grid->getData(0, 6), "8.50");

  model.selectAll();
  DialogResponder responder;
  // Accepts the question that cancelSelected() asks, so it has to be set before that call.
  responder.act([](QDialog* d) { d->accept(); });
  model.cancelSelected();
  CTradeMessageBox* box = model.resultBox();
  ASSERT_TRUE(waitUntil([&] { return box->isVisible(); }));
  // Seven rows are listed but two requests go out: selectAll() passes over the rows without a box.
  EXPECT_EQ(received("11360033"), 2);
  EXPECT_EQ(box->form().textBrowser->toPlainText(),
            QString("第1笔：撤单委托发送成功，该笔委托号为：Y0001，具体是否撤单成功，请您随后查阅成交记录。\n"
                    "第2笔：撤单失败:") +
                orvex::testing::kReserveCancelRefused);
  // The list again: the withdrawn one has no box any more.
  ASSERT_TRUE(waitUntil([&] { return received("11360032") == 2 && model.getQueryStatus() == 0; }));
  // A wait of its own, because the request count and the status don't tell whether the grid
  // already shows the new state of the first row.
  ASSERT_TRUE(waitUntil([&] { return grid->getData(0, 0) == "-1"; }));
  EXPECT_EQ(grid->getData(0, 15), "已撤");
  // The refused reservation keeps its box and can be ticked again.
  EXPECT_EQ(grid->getData(1, 0), "0");
  EXPECT_EQ(gateway->account().data().credit.withdrawnReservations, QStringList{"Y0001"});
  box->OnclickedCloseBtn();
}

TEST_F(ReserveTrader, ResultsOfferExtensionsAndTheApplicationIsListed) {
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  CQueryReserveResultModel results(trader(), session, nullptr);
  results.setQueryDate(day(book.tradingDate.addDays(-270)), day(book.tradingDate));
  results.checkAndRequest("");
  ComDataModel* grid = results.getGridModel();
  ASSERT_TRUE(waitUntil([&] { return results.getQueryStatus() == 0 && grid->rowCount() == 3; }));
  // The first and third results offer an extension; the empty cell offers none. The application
  // below uses the first row.
  EXPECT_EQ(column(grid, 0), (QStringList{"展期", "", "展期"}));
  EXPECT_EQ(grid->getData(0, 6), "4000");
  EXPECT_EQ(grid->getData(0, 8), "2500");
  EXPECT_EQ(lastRequest("420618").value("begdate").toString(), day(book.tradingDate.addDays(-270)));

  DialogResponder responder;
  QString told;
  // Records the title and text before accepting, since the dialog may be gone afterwards. "told"
  // stays empty until then, which is what the wait below looks at.
  responder.act([&](QDialog* d) {
    const QLabel* text = d->findChild<QLabel*>("msg_lbl");
    told = d->windowTitle() + "|" + (text ? text->text() : QString());
    d->accept();
  });
  // The fourth and fifth arguments are the two fee rates. They must not change places: 8.50 is
  // recorded as "app_usedfeerate" and 1.25 as "app_unusedfeerate".
  results.sendExtendReq(grid->getData(0, 2), grid->getData(0, 1), "28", "8.50", "1.25", "1000");
  ASSERT_TRUE(waitUntil([&] { return !told.isEmpty(); }));
  EXPECT_EQ(told, "展期成功|申请编号为E0101");
  const auto recorded = gateway->account().data().credit.reserveExtensions;
  ASSERT_EQ(recorded.size(), 1);
  EXPECT_EQ(recorded.at(0).toObject().value("app_usedfeerate").toString(), "8.50") << "percent, as entered";
  EXPECT_EQ(recorded.at(0).toObject().value("app_unusedfeerate").toString(), "1.25");
  EXPECT_EQ(recorded.at(0).toObject().value("sno").toString(), "L0001");

  CQueryReserveExtendResultModel extensions(trader(), session, nullptr);
  extensions.setQueryDate(day(book.tradingDate.addDays(-270)), day(book.tradingDate));
  extensions.checkAndRequest("");
  ComDataModel* applied = extensions.getGridModel();
  // Queried after the application, so the one just made joins the book's four as the fifth and
  // last row, not yet approved.
  ASSERT_TRUE(waitUntil([&] { return extensions.getQueryStatus() == 0 && applied->rowCount() == 5; }));
  EXPECT_EQ(column(applied, 13), (QStringList{"未审批", "审批同意", "审批拒绝", "过期作废", "未审批"}));
  EXPECT_EQ(applied->getData(4, 1), "E0101");
  EXPECT_EQ(applied->getData(4, 8), "8.50");
}

TEST_F(ReserveTrader, TheDeliveryWalkCoversEveryMonthAndPage) {
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  CQueryDelieveryModel model(trader(), session, nullptr);
  // Starting on the first of a month gives whole months and then a part of the current one. A
  // trading day of 20240315 would make the range 20231201 to 20240315, which is four calendar
  // months.
  const QDate month(book.tradingDate.year(), book.tradingDate.month(), 1);
  model.setQueryDate(day(month.addMonths(-3)), day(book.tradingDate));
  model.checkAndRequest("");
  ComDataModel* grid = model.getGridModel();
  int all = 0;
  // Adds 1 for each delivery up to the trading day. The start of the range isn't looked at, so a
  // row dated before it, if added to the book, would upset the count.
  for (const QJsonValue& v : orvex::testing::deliveryRows(book)) all += v.toObject().value("bizdate").toString() <= day(book.tradingDate);
  // Four months need four requests; the fifth is the second page of a month that doesn't fit on
  // one.
  ASSERT_TRUE(waitUntil([&] { return model.getQueryStatus() == 0 && received("411520") == 5; }));
  EXPECT_EQ(grid->rowCount(), all);
  // The negative net commission of the second row.
  const QJsonObject second = orvex::testing::deliveryRows(book).at(1).toObject();
  EXPECT_EQ(grid->getData(1, 21), second.value("fee_sxf").toString());
  EXPECT_EQ(grid->getData(1, 22), "0.00");
  EXPECT_EQ(grid->getData(1, 9), "浦发银行") << "UTF-8 from the gateway's GBK";
}

TEST_F(ReserveTrader, ExtensionResultsOfTheBookInEveryState) {
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  CQueryExtendResultModel model(trader(), session, nullptr);
  // One month with both ends included: for 20240315 the range begins on 20240216.
  model.setQueryDate(day(book.tradingDate.addMonths(-1).addDays(1)), day(book.tradingDate));
  model.checkAndRequest("");
  ComDataModel* grid = model.getGridModel();
  const int all = orvex::testing::extendResultRows(book).size();
  ASSERT_TRUE(waitUntil([&] { return model.getQueryStatus() == 0 && grid->rowCount() == all; }));
  EXPECT_EQ(column(grid, 8), (QStringList{"未审批", "通过", "拒绝", "未申请"}));
  // The third row is the refused one, and this column gives the reason for it.
  EXPECT_EQ(grid->getData(2, 10), "额度不足");
  const QJsonObject sent = lastRequest("420435");
  EXPECT_EQ(sent.value("custid").toString(), book.custid);
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
}

}  // namespace
