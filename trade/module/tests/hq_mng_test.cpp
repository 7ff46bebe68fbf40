// The trade pages' quote manager: servers and proxy from the user's files,
// counted subscriptions, both record caches, pushes per page, replay,
// resubscription, cached reads and server switches; first over a recording
// market-data API, then against the loopback market-data service.
#include "trade/module/hq_mng.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QList>
#include <QStringList>

#include <cstring>
#include <mutex>
#include <vector>

#include "common/controls/zo_trade_page.h"
#include "marketdata/client/marketdata_settings.h"
#include "testing/log_capture.h"
#include "testing/marketdata_server.h"
#include "testing/recording_market_api.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/gateway/trade_secrets.h"

namespace {

using orvex::testing::LogCapture;
using orvex::testing::MarketDataServer;
using orvex::testing::RecordingMarketApi;
using orvex::testing::TempFolders;
using orvex::testing::waitUntil;

// A trade page that keeps what signal_HqData brought, delivered on its own
// (the GUI) thread.
class Page {
 public:
  Page() : page(nullptr, QString()) {
    QObject::connect(&page, &CZoTradePage::signal_HqData, &page, [this](int type, QByteArray data) {
      std::lock_guard<std::mutex> lock(mutex);
      arrays.append({type, data});
    });
  }
  QList<QPair<int, QByteArray>> received() const {
    std::lock_guard<std::mutex> lock(mutex);
    return arrays;
  }
  int count() const { return received().size(); }

  CZoTradePage page;
  mutable std::mutex mutex;
  QList<QPair<int, QByteArray>> arrays;
};

// Writes `text` to `path`. A rewrite gets a file time one second after the
// one it replaces, as an edit of the user's comes later: these tests rewrite
// within a millisecond, and QSettings keeps a process-wide copy of each file
// that it reads again only when the size or the time (to the millisecond)
// changed, so a same-size rewrite would otherwise not be seen.
void writeFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  const QFileInfo before(path);
  const QDateTime replaced = before.exists() ? before.lastModified() : QDateTime();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(text), text.size());
  ASSERT_TRUE(file.flush());
  if (replaced.isValid()) {
    ASSERT_TRUE(file.setFileTime(replaced.addSecs(1), QFileDevice::FileModificationTime));
  }
}

// A 348-byte order-book record (or 20-byte last price) of market+code.
QByteArray record(const char* market, const char* code, int size = HqMng::kDepthSize, char fill = 'x') {
  QByteArray bytes(size, fill);
  std::memset(bytes.data(), 0, 16);
  std::memcpy(bytes.data(), market, std::strlen(market));
  std::memcpy(bytes.data() + 4, code, std::strlen(code));
  return bytes;
}

class Recorded : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("ORVEX_MARKETDATA_ADDR");
    HqMng::setApiFactory([this] { return new RecordingMarketApi(&calls, starts); });
  }
  void TearDown() override {
    hq->unInitHqMng();
    HqMng::setApiFactory(nullptr);
    qunsetenv("ORVEX_MARKETDATA_ADDR");
  }
  // The calls since Start.
  QStringList after() const { return calls.mid(calls.indexOf("Start") + 1); }
  void init() {
    ASSERT_TRUE(hq->initHqMng());
    calls.clear();
    calls.append("Start");
  }

  TempFolders folders;
  QStringList calls;
  bool starts = true;
  HqMng* hq = HqMng::GetInstance();
};

TEST_F(Recorded, ServersFromTheUsersFileWithTheQuotePort) {
  struct Case {
    const char* ini;
    const char* env;
    QStringList servers;
  };
  const Case cases[] = {
      {"[HQIP]\nCountOfIP=2\nIP.0=10.0.0.1\nIP.1=10.0.0.2\nUseLocalIP=yes\nLocalIP=10.9.9.9\n", "",
       {"10.0.0.1:15679", "10.0.0.2:15679"}},
      {"[HQIP]\nCountOfIP=2\nIP.0=10.0.0.1\nIP.1=10.0.0.2\nUseLocalIP=Yes\nLocalIP=10.9.9.9\n", "",
       {"10.0.0.1:15679", "10.0.0.2:15679", "10.9.9.9:15679"}},
      {"[HQIP]\nCountOfIP=x\nIP.0=10.0.0.1\n", "", {}},
      {"[HQIP]\nCountOfIP=1\nIP.0=10.0.0.1\n", "127.0.0.1:4321", {"127.0.0.1:4321"}},
      {"[HQIP]\nCountOfIP=1\nIP.0=10.0.0.1\n", "127.0.0.1", {"10.0.0.1:15679"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    writeFile(folders.homeFile("wt/wt_hq.ini"), c.ini);
    if (*c.env) qputenv("ORVEX_MARKETDATA_ADDR", c.env);
    calls.clear();
    hq->initHqMng();
    QStringList servers;
    for (const QString& call : calls)
      if (call.startsWith("RegisterServer ")) servers.append(call.mid(15));
    EXPECT_EQ(servers, c.servers);
    EXPECT_EQ(calls.first(), "Init");
    EXPECT_EQ(calls.last(), "Start");
    hq->unInitHqMng();
    qunsetenv("ORVEX_MARKETDATA_ADDR");
  }
}

TEST_F(Recorded, ProxyFromTheGatewaysLocalFileAndThePasswordFromTheStore) {
  struct Case {
    const char* use;
    const char* type;
    QString call;  // empty: no proxy
  };
  const Case cases[] = {
      {"Yes", "SOCKS5", "SetProxy 3 10.1.2.3 1080 alice s3cr3t-Pw"},
      {"Yes", "HTTP", "SetProxy 1 10.1.2.3 1080 alice s3cr3t-Pw"},
      {"Yes", "socks5", ""},
      {"Yes", "SOCKS4", ""},
      {"yes", "SOCKS5", ""},
  };
  writeFile(folders.homeFile("wt/wt_hq.ini"), "[HQIP]\nCountOfIP=1\nIP.0=10.0.0.1\n");
  std::shared_ptr<orvex::platform::CredentialStore> store = orvex::platform::createMemoryCredentialStore();
  zocomm::setTradeCredentialStore(store);
  ASSERT_TRUE(zocomm::storeTradeProxyPassword("s3cr3t-Pw"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A password left in the file is not the one used.
    writeFile(folders.homeFile("rts/conf/mv_local.ini"),
              QByteArray("[Main]\nUseProxy=") + c.use + "\nProxy.0=10.1.2.3\nProxy.0.Port=1080\nProxy.0.Type=" +
                  c.type + "\nProxy.0.User=alice\nProxy.0.PassWd=stale-in-file\n");
    LogCapture log;
    calls.clear();
    hq->initHqMng();
    const QStringList proxies = calls.filter("SetProxy");
    EXPECT_EQ(proxies, c.call.isEmpty() ? QStringList() : QStringList{c.call});
    EXPECT_LT(calls.indexOf(QRegularExpression("^SetProxy.*")), calls.indexOf("Start"));
    EXPECT_EQ(log.count("s3cr3t"), 0);
    hq->unInitHqMng();
  }
  // Nothing stored: an empty password.
  ASSERT_TRUE(zocomm::storeTradeProxyPassword(""));
  writeFile(folders.homeFile("rts/conf/mv_local.ini"),
            "[Main]\nUseProxy=Yes\nProxy.0=10.1.2.3\nProxy.0.Port=1080\nProxy.0.Type=HTTP\n"
            "Proxy.0.User=alice\nProxy.0.PassWd=\n");
  calls.clear();
  hq->initHqMng();
  EXPECT_EQ(calls.filter("SetProxy"), QStringList{"SetProxy 1 10.1.2.3 1080 alice "});
  hq->unInitHqMng();
  zocomm::setTradeCredentialStore(nullptr);
}

TEST_F(Recorded, StartFailureAndWorkWithoutApi) {
  starts = false;
  LogCapture log;
  EXPECT_FALSE(hq->initHqMng());
  EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("启动行情失败!")));
  EXPECT_TRUE(hq->hasApi()) << "kept until released";
  hq->unInitHqMng();
  EXPECT_EQ(calls.last(), "Release");

  Page a;
  calls.clear();
  hq->subscribe(&a.page, 0, {"SH600000"});
  hq->unsubAll(&a.page);
  hq->switchServer("10.1.1.1");
  hq->setProxy(1, "h", 1, "", "");
  char out[HqMng::kDepthSize] = {};
  hq->getHqData(0, {"SH600000"}, out);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(log.contains("HqMng::subscribe: zopage is null or busiType invalid"));
  EXPECT_TRUE(log.contains("HqMng::unsubAll page is invalid"));
}

TEST_F(Recorded, OneServiceSubscriptionPerStockHoweverManyPagesHoldIt) {
  init();
  Page a, b;
  hq->subscribe(&a.page, 0, {"SH600000", "SZ000001"});
  hq->subscribe(&b.page, 0, {"SH600000"});
  hq->subscribe(&a.page, 0, {"SH600000"});  // a holds it twice now
  EXPECT_EQ(after(), QStringList{"Subscribe 0 0 SH600000,SZ000001"});

  hq->unsubscribe(&a.page, 0, {"SH600000", "SH999999"});
  hq->unsubscribe(&b.page, 0, {"SH600000"});
  EXPECT_EQ(after().size(), 1) << "a still holds SH600000 once";
  hq->unsubscribe(&a.page, 0, {"SH600000"});
  EXPECT_EQ(after().last(), "Subscribe 0 1 SH600000");

  // unsubAll drops a page whatever its counts; a later page subscribes afresh.
  hq->subscribe(&a.page, 1, {"SZ000002", "SZ000002", "SZ000002"});
  hq->subscribe(&b.page, 1, {"SZ000001"});
  hq->unsubAll(&a.page);
  EXPECT_EQ(after().mid(4), (QStringList{"Subscribe 0 1 SZ000001", "Subscribe 1 1 SZ000002"}));
  hq->subscribe(&b.page, 1, {"SZ000002"});
  EXPECT_EQ(after().last(), "Subscribe 1 0 SZ000002");

  LogCapture log;
  const int before = after().size();
  for (int type : {13, -1}) hq->subscribe(&a.page, type, {"SH600000"});
  hq->subscribe(nullptr, 0, {"SH600000"});
  hq->unsubscribe(&a.page, 13, {"SH600000"});
  EXPECT_EQ(after().size(), before);
  EXPECT_EQ(log.count("HqMng::subscribe: zopage is null or busiType invalid"), 3);
  EXPECT_EQ(log.count("HqMng::unsubscribe: zopage is null or busiType invalid"), 1);
}

TEST_F(Recorded, PushesGoToEachPageOnceAndFillTheCaches) {
  init();
  Page a, b;
  hq->subscribe(&a.page, 0, {"SH600000", "SZ000001"});
  hq->subscribe(&b.page, 0, {"SZ000002"});
  const QByteArray push = record("SH", "600000", 348, '1') + record("SZ", "000002", 348, '2') +
                          record("SZ", "000001", 348, '3') + record("BJ", "830000", 348, '4');
  hq->OnNtyMarketData(HQAPI::BUSI_DEEPMARKET, 0, push.constData(), 4);
  ASSERT_TRUE(waitUntil([&] { return a.count() == 1 && b.count() == 1; }));
  EXPECT_EQ(a.received().at(0), qMakePair(0, push.left(348) + push.mid(696, 348)));
  EXPECT_EQ(b.received().at(0), qMakePair(0, push.mid(348, 348)));

  // Cached also for the stock nobody held: a page subscribing gets it at once.
  Page c;
  QObject::disconnect(&c.page, &CZoTradePage::signal_HqData, nullptr, nullptr);
  QList<QByteArray> direct;
  QObject::connect(&c.page, &CZoTradePage::signal_HqData, [&](int, QByteArray d) { direct.append(d); });
  hq->subscribe(&c.page, 0, {"BJ830000", "SH600000", "SZ999999"});
  ASSERT_EQ(direct.size(), 1) << "replayed during the call";
  EXPECT_EQ(direct.at(0), push.mid(1044, 348) + push.left(348));

  // Last prices: 20-byte records; other types are dropped with a line.
  hq->subscribe(&a.page, 1, {"SZ000001"});
  const QByteArray prices = record("SZ", "000001", 20, '5') + record("SH", "600000", 20, '6');
  hq->OnNtyMarketData(HQAPI::BUSI_LASTPRICE, 0, prices.constData(), 2);
  ASSERT_TRUE(waitUntil([&] { return a.count() == 2; }));
  EXPECT_EQ(a.received().at(1), qMakePair(1, prices.left(20)));
  LogCapture log;
  hq->OnNtyMarketData(HQAPI::BUSI_SNAPSHOT, 0, push.constData(), 1);
  EXPECT_TRUE(log.contains(QStringLiteral("无法处理case类型")));

  // The last page leaving a stock drops its record.
  hq->unsubscribe(&b.page, 0, {"SZ000002"});
  char out[348];
  std::memset(out, 0x11, sizeof out);
  hq->getHqData(0, {"SZ000002"}, out);
  EXPECT_EQ(QByteArray(out, 348), QByteArray(348, 0x11));
}

TEST_F(Recorded, CachedReadsFillOnlyTheSlotsOfCachedKeys) {
  init();
  const QByteArray push = record("SH", "600000", 348, 'a') + record("SZ", "000001", 348, 'c');
  hq->OnNtyMarketData(HQAPI::BUSI_DEEPMARKET, 0, push.constData(), 2);
  const QByteArray price = record("SZ", "000001", 20, 'p');
  hq->OnNtyMarketData(HQAPI::BUSI_LASTPRICE, 0, price.constData(), 1);

  QByteArray out(3 * 348, char(0xEE));
  hq->getHqData(0, {"SH600000", "SZ000002", "SZ000001"}, out.data());
  EXPECT_EQ(out.left(348), push.left(348));
  EXPECT_EQ(out.mid(348, 348), QByteArray(348, char(0xEE)));
  EXPECT_EQ(out.mid(696), push.mid(348));

  QByteArray prices(2 * 20, char(0xEE));
  hq->getHqData(1, {"SZ000002", "SZ000001"}, prices.data());
  EXPECT_EQ(prices, QByteArray(20, char(0xEE)) + price);
  QByteArray other(348, char(0xEE));
  hq->getHqData(2, {"SH600000"}, other.data());
  hq->getHqData(0, {}, other.data());
  EXPECT_EQ(other, QByteArray(348, char(0xEE)));
}

TEST_F(Recorded, ReconnectSubscribesEveryHeldStockOncePerTypeAndServerSwitches) {
  init();
  Page a, b;
  hq->subscribe(&a.page, 0, {"SZ000001", "SH600000"});
  hq->subscribe(&b.page, 0, {"SH600000"});
  hq->subscribe(&b.page, 1, {"SZ000002"});
  hq->subscribe(&b.page, 12, {"SH600036"});
  calls.clear();
  hq->OnDisConnected();
  hq->OnConnected();
  EXPECT_EQ(calls, (QStringList{"Subscribe 0 0 SH600000,SZ000001", "Subscribe 1 0 SZ000002",
                                "Subscribe 12 0 SH600036"}));

  calls.clear();
  hq->switchServer("10.1.1.1");
  hq->switchServer("");
  EXPECT_EQ(calls, (QStringList{"SwitchServer 10.1.1.1:15679", "SwitchServer null"}));
}

// Against the loopback market-data service, through the real client (its
// objects are linked into this program, so its waits can shrink).
class Served : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dropped link is seen by the next ping, and retried at once.
    auto& settings = fmdc::marketDataSettings();
    settings.firstPing = std::chrono::milliseconds(150);
    settings.pingInterval = std::chrono::milliseconds(50);
    settings.failedAttemptPause = settings.closeRetryPause = settings.allFailedPause = std::chrono::milliseconds(10);
    settings.disconnectPause = std::chrono::milliseconds(30);
    orvex::testing::serveMarketData(server, std::make_shared<orvex::testing::MarketDataFeed>());
    qputenv("ORVEX_MARKETDATA_ADDR", server.entry().toUtf8());
    ASSERT_TRUE(hq->initHqMng());
    ASSERT_TRUE(waitUntil([&] { return log.contains("connected and HQ Version: "); }));
  }
  void TearDown() override {
    hq->unInitHqMng();
    qunsetenv("ORVEX_MARKETDATA_ADDR");
    fmdc::resetMarketDataSettings();
  }
  // The (un)subscriptions of a function that name `code`, as "add"/"del".
  QStringList requestsFor(qint32 funcid, const QByteArray& code) const {
    QStringList out;
    for (const auto& r : server.requests()) {
      if (r.funcid != funcid || !r.param.contains(code)) continue;
      out.append(r.param.contains(QByteArray("\x03" "del")) ? "del" : "add");
    }
    return out;
  }

  TempFolders folders;
  MarketDataServer server;
  LogCapture log;
  HqMng* hq = HqMng::GetInstance();
};

TEST_F(Served, PagesShareOneSubscriptionAndTheCachedRecord) {
  Page a, b;
  hq->subscribe(&a.page, 0, {"SH600000"});
  ASSERT_TRUE(waitUntil([&] { return a.count() == 1; }));
  EXPECT_EQ(a.received().at(0).second.size(), 348);
  EXPECT_EQ(a.received().at(0).second.left(10), QByteArray("SH\0\0" "600000", 10));

  hq->subscribe(&b.page, 0, {"SH600000"});
  ASSERT_EQ(b.count(), 1) << "replayed at once, on the caller's thread";
  EXPECT_EQ(b.received().at(0).second, a.received().at(0).second) << "the cached record";
  EXPECT_EQ(requestsFor(10002, "SH600000"), QStringList{"add"});

  // a twice, then once off: still held; b and a off: the service hears it.
  hq->subscribe(&a.page, 0, {"SH600000"});
  hq->unsubscribe(&a.page, 0, {"SH600000"});
  hq->unsubscribe(&b.page, 0, {"SH600000"});
  orvex::testing::settle(100);
  EXPECT_EQ(requestsFor(10002, "SH600000"), QStringList{"add"});
  hq->unsubscribe(&a.page, 0, {"SH600000"});
  ASSERT_TRUE(waitUntil([&] { return requestsFor(10002, "SH600000").size() == 2; }));
  EXPECT_EQ(requestsFor(10002, "SH600000").last(), "del");
}

TEST_F(Served, AfterAReconnectEveryHeldStockIsSubscribedAgain) {
  Page a;
  hq->subscribe(&a.page, 0, {"SH600000", "SZ000001"});
  hq->subscribe(&a.page, 1, {"SZ000002"});
  auto subscriptions = [&] {
    QList<MarketDataServer::Request> out;
    for (const auto& r : server.requests())
      if (r.funcid == 10002 || r.funcid == 10003) out.append(r);
    return out;
  };
  ASSERT_TRUE(waitUntil([&] { return subscriptions().size() == 2; }));
  log.clear();
  server.closeSessions(false);
  ASSERT_TRUE(waitUntil([&] { return subscriptions().size() >= 4; }));
  orvex::testing::settle(200);
  EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("HQ disconnect断线")));
  const auto again = subscriptions().mid(2);
  ASSERT_EQ(again.size(), 2) << "one call per type";
  EXPECT_EQ(again.at(0).funcid, 10002);
  EXPECT_TRUE(again.at(0).param.contains("SH600000") && again.at(0).param.contains("SZ000001"));
  EXPECT_EQ(again.at(1).funcid, 10003);
  EXPECT_TRUE(again.at(1).param.contains("SZ000002"));
  EXPECT_GE(again.at(0).connection, 2);
}

}  // namespace
