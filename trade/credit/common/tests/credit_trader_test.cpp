// The base cycle through the real trader and the loopback gateway's credit
// book: today's orders staged, the answer cache within 2 s, and the
// session's time-out reaching the query caption.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "testing/credit_book.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "trade/credit/common/tests/credit_model_fixture.h"
#include "trade/module/mem_cache.h"
#include "trade/module/trade_settings.h"
#include "trade/session/trader_cache.h"

namespace {

using credittest::OrdersModel;
using orvex::testing::CreditBook;
using orvex::testing::waitUntil;

class CreditTrader : public credittest::CreditTraderFixture {
 protected:
  // The trade module's answer cache, as its entry point installs it.
  CreditTrader() { zocomm::setTraderCache(CMemCache::GetInstance()); }
  ~CreditTrader() override { zocomm::setTraderCache(nullptr); }
  // The demo customer's credit login.
  QelmTrade::ILoginSession* creditLogin() {
    return logInAs(book);
  }
  const CreditBook book = CreditBook::standard();
};

TEST_F(CreditTrader, TodaysOrdersOfTheCreditBookAreStagedAndRepeatsComeFromTheCache) {
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  OrdersModel model(trader(), session, /*cached=*/true);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  model.sendRequest();
  ASSERT_GE(model.lastSend, 1);
  ASSERT_TRUE(waitUntil([&] { return model.answers == 1; }));
  EXPECT_EQ(model.getQueryStatus(), 0);
  ASSERT_EQ(received("420510"), 1);
  const QJsonObject sent = gateway->requests().back().json;
  EXPECT_EQ(sent.value("fundid").toString(), book.fundid);
  EXPECT_EQ(sent.value("custid").toString(), book.custid);
  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->rowCount(), book.todayOrders.size());
  const QJsonObject first = book.todayOrders.at(0).toObject();
  EXPECT_EQ(grid->getData(0, 0), first.value("ordersno").toString());
  EXPECT_EQ(grid->getData(0, 2), first.value("stkname").toString()) << "UTF-8 from the gateway's GBK";
  EXPECT_EQ(grid->getData(0, 4), CommonTradeModel::parseOrderStatus(first.value("orderstatus").toString()));
  EXPECT_EQ(updates.last().at(0).toInt(), book.todayOrders.size());

  // The identical request within 2 s: answered during RequestAsyn.
  OrdersModel again(trader(), session, /*cached=*/true);
  again.sendRequest();
  EXPECT_EQ(again.answers, 1) << "handled before RequestAsyn returned";
  EXPECT_EQ(again.getQueryStatus(), 0) << "the handler's status stays";
  EXPECT_EQ(again.getGridModel()->rowCount(), book.todayOrders.size());
  orvex::testing::settle(50);
  EXPECT_EQ(received("420510"), 1) << "the gateway was not asked again";
}

TEST_F(CreditTrader, ASilentGatewayEndsInTheTimeOutOnTheCaption) {
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  zocomm::tradeSettings().requestTimeoutMs = 300;
  orvex::testing::GatewayServer::Knobs silent;
  silent.drop = true;
  gateway->setKnobs(silent);
  OrdersModel model(trader(), session);
  CCreditCaption caption(nullptr, true);
  QObject::connect(&model, &CommonTradeModel::dataUpdated, &caption, &CCreditCaption::setQueryCounts);
  // A page position no answer in the cache has.
  model.query("T0001");
  EXPECT_EQ(caption.form().queryResult->text(), "正在查询...");
  ASSERT_TRUE(waitUntil([&] { return model.answers == 1; }));
  EXPECT_EQ(caption.form().queryResult->text(), "请求超时...");
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
}

}  // namespace
