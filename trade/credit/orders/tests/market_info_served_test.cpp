// The quote panel on the trade-module route through the real quote manager
// (HqMng) against the loopback market-data service: the service's pushed
// order book reaches the panel through signal_HqData, queued from the
// client's thread, and destroying the panel ends the subscription.
#include <gtest/gtest.h>

#include <QLabel>

#include <cstring>

#include "common/dialogs/trade_config.h"
#include "marketdata/client/market_records.h"
#include "marketdata/client/marketdata_settings.h"
#include "testing/fake_trade.h"
#include "testing/log_capture.h"
#include "testing/marketdata_server.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/market_info_model.h"
#include "trade/credit/orders/market_info_view.h"
#include "trade/module/hq_mng.h"

namespace {

using orvex::testing::waitUntil;

// This function and the two below match the types of the module's entry pointers, so the panel's
// calls go to the quote manager in this process instead of a loaded library.
void subscribe(CZoTradePage* page, int type, std::vector<std::string> keys) {
  HqMng::GetInstance()->subscribe(page, type, keys);
}
void unsubscribe(CZoTradePage* page, int type, std::vector<std::string> keys) {
  HqMng::GetInstance()->unsubscribe(page, type, keys);
}
void unsubscribeAll(CZoTradePage* page) { HqMng::GetInstance()->unsubAll(page); }

class ServedPanel : public ::testing::Test {
 protected:
  // The order matters: the ping times and the server's address must be set before initHqMng, which
  // connects with them, and the log line shows that the connection is up before a panel
  // subscribes.
  void SetUp() override {
    auto& settings = fmdc::marketDataSettings();
    settings.firstPing = std::chrono::milliseconds(150);
    settings.pingInterval = std::chrono::milliseconds(50);
    orvex::testing::serveMarketData(server, std::make_shared<orvex::testing::MarketDataFeed>());
    qputenv("ORVEX_MARKETDATA_ADDR", server.entry().toUtf8());
    ASSERT_TRUE(hq->initHqMng());
    ASSERT_TRUE(waitUntil([&] { return log.contains("connected and HQ Version: "); }));
    saved = {g_sub_ptr, g_unsub_ptr, g_unsub_all_ptr};
    g_sub_ptr = &subscribe;
    g_unsub_ptr = &unsubscribe;
    g_unsub_all_ptr = &unsubscribeAll;
    trade.login("c1");
    trade.GetConfig()->wtMode = 2;
  }
  void TearDown() override {
    // The entries are put back before the manager shuts down, so nothing can call into it through
    // them afterwards.
    std::tie(g_sub_ptr, g_unsub_ptr, g_unsub_all_ptr) = saved;
    hq->unInitHqMng();
    qunsetenv("ORVEX_MARKETDATA_ADDR");
    fmdc::resetMarketDataSettings();
  }
  // Lists the matching requests in the order the server received them, as "add" or "del".
  QStringList requestsFor(qint32 funcid, const QByteArray& code) const {
    QStringList out;
    for (const auto& r : server.requests()) {
      if (r.funcid != funcid || !r.param.contains(code)) continue;
      // The literal is split because d and e are hexadecimal digits: written as one string, the
      // escape would swallow them.
      out.append(r.param.contains(QByteArray("\x03" "del")) ? "del" : "add");
    }
    return out;
  }

  orvex::testing::TempFolders folders;
  orvex::testing::MarketDataServer server;
  orvex::testing::LogCapture log;
  orvex::testing::FakeTrade trade;
  HqMng* hq = HqMng::GetInstance();
  std::tuple<WtSubscribeFunc, WtUnsubscribeFunc, WtUnsubAllFunc> saved;
};

TEST_F(ServedPanel, TheServicesOrderBookReachesThePanel) {
  auto panel = std::make_unique<CMarketInfoView>(&trade, R"({"custid":"c1"})");
  panel->stockChanged("600000");
  panel->subscribeMsgChanged("600000", "1");
  panel->setMarketData({{"stock_code", "600000"}, {"unit", "100"}, {"decimals", "2"}});
  // The record is queued from another thread, so it arrives only while waitUntil runs the event
  // loop. Until then the label shows "-".
  ASSERT_TRUE(waitUntil([&] { return panel->form().lastPriceShowLbl->text() != "-"; }));
  EXPECT_EQ(requestsFor(10002, "SH600000"), QStringList{"add"});

  // What the panel shows is the manager's cached record of the stock.
  HQAPI::ST_HQStockDataField record;
  // Zeroed first, so that a stock missing from the cache leaves no code and fails the next check.
  std::memset(&record, 0, sizeof record);
  hq->getHqData(0, {"SH600000"}, &record);
  ASSERT_EQ(QByteArray(record.code, 6), "600000");
  const int decimals = record.decimal != 0 ? record.decimal : 2;
  EXPECT_EQ(panel->form().lastPriceShowLbl->text(), QString::number(record.lastPrice / 10000.0, 'f', decimals));
  EXPECT_EQ(panel->item(4)->GetPrice(),
            record.askPrice[0] > 0 ? QString::number(record.askPrice[0] / 10000.0, 'f', decimals) : QString("-"));
  // Row 5 is the first bid. Its volume is rounded to units of 100, so 2049 shares show 20 and 2050
  // show 21, and a level with neither price nor volume shows a dash.
  EXPECT_EQ(panel->item(5)->getVolume(),
            record.bidPrice[0] > 0 || record.bidVol[0] != 0 ? QString::number((record.bidVol[0] + 50) / 100)
                                                            : QString("-"));

  panel.reset();
  // One "add" and one "del" make two. The request leaves asynchronously, so the test waits for the
  // server to see it.
  ASSERT_TRUE(waitUntil([&] { return requestsFor(10002, "SH600000").size() == 2; }));
  EXPECT_EQ(requestsFor(10002, "SH600000").last(), "del");
}

}  // namespace
