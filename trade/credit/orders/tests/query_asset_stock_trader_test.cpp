// The credit positions model through the real trader and the loopback
// gateway's credit book: a loop's pages, a repeat answered by the trade
// module's cache during the hand-over, and a long loop that leaves the
// event loop running between its pages.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "testing/credit_book.h"
#include "trade/credit/common/tests/credit_trader_fixture.h"
#include "testing/credit_funds_answers.h"
#include "testing/wait.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/orders/query_asset_stock_model.h"
#include "trade/module/mem_cache.h"
#include "trade/session/trader_cache.h"

namespace {

using orvex::testing::CreditBook;
using orvex::testing::waitUntil;

class PositionsTrader : public credittest::CreditTraderFixture {
 protected:
  QelmTrade::ILoginSession* creditLogin() {
    return logInAs(book);
  }
  const CreditBook book = CreditBook::standard();
};

// With the trade module's answer cache, as its entry point installs it.
class CachedPositionsTrader : public PositionsTrader {
 protected:
  CachedPositionsTrader() { zocomm::setTraderCache(CMemCache::GetInstance()); }
  ~CachedPositionsTrader() override { zocomm::setTraderCache(nullptr); }
};

TEST_F(CachedPositionsTrader, TheBooksCollateralIsListedAndARepeatComesFromTheCache) {
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  CQueryAssetStockModel model(trader(), session, true, nullptr);
  QSignalSpy ends(&model, &CommonTradeModel::noMore);
  model.startNewQueryLoop();
  ASSERT_TRUE(waitUntil([&] { return ends.count() == 1; }));
  ASSERT_EQ(model.getDataSize(), book.collateral.size());
  EXPECT_EQ(received("420503"), 1);
  EXPECT_EQ(gateway->requests().back().json.value("fundid").toString(), book.fundid);
  ComDataModel* grid = model.getGridModel();
  const QJsonObject first = book.collateral.at(0).toObject();
  EXPECT_EQ(grid->getData(0, 0), first.value("stkcode").toString());
  EXPECT_EQ(grid->getData(0, 1), first.value("stkname").toString());
  // 600000 bought below, 688001 above the last price, 510050 at it.
  EXPECT_GT(grid->getData(0, 10).toDouble(), 0);
  EXPECT_LT(grid->getData(1, 10).toDouble(), 0);
  EXPECT_EQ(grid->getData(3, 10), "0.00");

  // Within 2 s: the trade module's cache answers during RequestAsyn.
  CQueryAssetStockModel again(trader(), session, true, nullptr);
  QSignalSpy againEnds(&again, &CommonTradeModel::noMore);
  again.startNewQueryLoop();
  EXPECT_EQ(againEnds.count(), 1) << "ended before RequestAsyn returned";
  EXPECT_EQ(again.stockQueryStatus(), 0);
  EXPECT_EQ(again.getDataSize(), book.collateral.size());
  orvex::testing::settle(50);
  EXPECT_EQ(received("420503"), 1) << "the gateway was not asked again";
}

TEST_F(PositionsTrader, ALongLoopLetsATimerRunBeforeItsLastPage) {
  startTrader();
  QelmTrade::ILoginSession* session = creditLogin();
  ASSERT_TRUE(session);
  gateway->account().setHandler("420503", orvex::testing::creditPositionsHandler(10000));
  CQueryAssetStockModel model(trader(), session, true, nullptr);
  bool fired = false;
  bool firedBeforeEnd = false;
  QObject::connect(&model, &CommonTradeModel::noMore, [&] { firedBeforeEnd = fired; });
  QSignalSpy ends(&model, &CommonTradeModel::noMore);
  QTimer::singleShot(0, [&] { fired = true; });
  model.startNewQueryLoop();
  ASSERT_TRUE(waitUntil([&] { return ends.count() == 1; }, 60000));
  EXPECT_TRUE(firedBeforeEnd);
  EXPECT_EQ(model.getDataSize(), 10000);
  EXPECT_EQ(received("420503"), 51) << "50 full pages and an empty one";
  EXPECT_EQ(model.getGridModel()->rowCount(), 10000);
}

}  // namespace
