// The transport's session against the loopback market-data service: the
// upgrade request, fail-over through the list, refused hand-shakes, lost
// sessions, server switching, disconnect, and stop.
#include "marketdata/client/tests/client_fixture.h"
#include "testing/marketdata_server.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>


namespace quorin_test {
namespace {

using orvex::testing::MarketDataServer;
using orvex::testing::settle;
using orvex::testing::waitUntil;

class SessionTest : public ClientTest {};

TEST_F(SessionTest, TheUpgradeRequestCarriesExactlyTheStandardFields) {
  MarketDataServer server;
  startClient(server.entry().toStdString());
  ASSERT_TRUE(waitConnected());
  ASSERT_TRUE(server.waitForUpgrades(1));
  const MarketDataServer::Upgrade u = server.upgrades().front();
  EXPECT_EQ(u.method, "GET");
  EXPECT_EQ(u.target, "/ws?token=Qm8tRv2kLs5Wx1Nd7Hc3Pb==&len=24");
  EXPECT_EQ(u.version, "HTTP/1.1");
  QList<QByteArray> names;
  for (const auto& h : u.headers) names << h.first.toLower();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (QList<QByteArray>{"connection", "host", "sec-websocket-key", "sec-websocket-version", "upgrade"}));
  EXPECT_EQ(u.header("Host"), "127.0.0.1");
  EXPECT_EQ(u.header("Upgrade").toLower(), "websocket");
  EXPECT_EQ(u.header("Connection").toLower(), "upgrade");
  EXPECT_EQ(u.header("Sec-WebSocket-Version"), "13");
  const auto key = QByteArray::fromBase64Encoding(u.header("Sec-WebSocket-Key"), QByteArray::AbortOnBase64DecodingErrors);
  ASSERT_TRUE(key);
  EXPECT_EQ(key.decoded.size(), 16);

  const auto events = recorder.eventList();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().code, 1000);
  EXPECT_EQ(events.back().text, "connect ws success.");
}

TEST_F(SessionTest, EachHandshakeGetsAFreshKeyAndTheTokenComesFromTheSettings) {
  fmdc::marketDataSettings().accessToken = "c2hvcnQ=";
  MarketDataServer server;
  startClient(server.entry().toStdString());
  ASSERT_TRUE(waitConnected());
  server.closeSessions(false);
  ASSERT_TRUE(waitConnected(2));
  const auto upgrades = server.upgrades();
  ASSERT_EQ(upgrades.size(), 2);
  EXPECT_EQ(upgrades[0].target, "/ws?token=c2hvcnQ=&len=8");
  EXPECT_NE(upgrades[0].header("Sec-WebSocket-Key"), upgrades[1].header("Sec-WebSocket-Key"));
}

TEST_F(SessionTest, TwoRefusingEntriesAlternateWithAPassReportAfterEverySecondFailure) {
  const std::string a = loopbackEntry(refusingPort());
  const std::string b = loopbackEntry(refusingPort());
  startClient(a + "," + b);
  ASSERT_TRUE(recorder.waitForEvents("connect failed:", 6));
  stopClient();

  // Failures of both entries in turn, each followed by the switch notice;
  // every second one also by the pass report.
  const std::string head = "connect failed:", tail = ",Connection refused";
  std::vector<std::string> order;
  std::vector<std::string> kinds;
  for (const Event& e : recorder.eventList()) {
    if (e.text.rfind(head, 0) == 0) {
      EXPECT_EQ(e.code, ECONNREFUSED);
      ASSERT_GT(e.text.size(), head.size() + tail.size());
      EXPECT_EQ(e.text.substr(e.text.size() - tail.size()), tail);
      order.push_back(e.text.substr(head.size(), e.text.size() - head.size() - tail.size()));
      kinds.push_back("failed");
    } else if (e.text == "connect to all hq host failed.") {
      EXPECT_EQ(e.code, -1);
      kinds.push_back("all");
    } else {
      EXPECT_EQ(e.text, "connect 127.0.0.1 timeout, now switch to next..");
      EXPECT_EQ(e.code, -1);
      kinds.push_back("switch");
    }
  }
  ASSERT_GE(order.size(), 6u);
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << i;
  EXPECT_TRUE(order[0] == a || order[0] == b);
  const std::vector<std::string> cycle{"failed", "switch", "failed", "all", "switch"};
  for (std::size_t i = 0; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], cycle[i % cycle.size()]) << i;
}

TEST_F(SessionTest, AThreeEntryListSplitsOnCommasAndBlanks) {
  EXPECT_EQ(fmdc::split_server_list("10.1.2.3:9001,10.1.2.4:9002 10.1.2.5:9003"),
            (std::vector<std::string>{"10.1.2.3:9001", "10.1.2.4:9002", "10.1.2.5:9003"}));
  EXPECT_EQ(fmdc::split_server_list(" ,a:1,, \tb:2 ,"), (std::vector<std::string>{"", "a:1", "b:2"}));
  EXPECT_TRUE(fmdc::split_server_list("").empty());

  std::string list;
  for (int i = 0; i < 3; ++i) list += loopbackEntry(refusingPort()) + (i == 0 ? "," : " ");
  startClient(list);
  ASSERT_TRUE(recorder.waitForEvents("connect to all hq host failed.", 2));
  stopClient();
  EXPECT_GE(recorder.count("connect failed:"), 6) << "a pass report after every third failure";
  EXPECT_LE(recorder.count("connect failed:"), 8);
}

TEST_F(SessionTest, ARefusedHandshakeReportsBothTextsAndMovesToTheNextEntry) {
  fmdc::marketDataSettings().failedAttemptPause = std::chrono::milliseconds(300);
  MarketDataServer refusing, later;
  refusing.setRefuse(true);
  later.setRefuse(true);
  const std::string bad = refusing.entry().toStdString();
  startClient(bad + "," + later.entry().toStdString());
  // Whichever entry came first, once the refusing one failed its
  // successor is tried next.
  ASSERT_TRUE(waitUntil([&] { return recorder.countContaining("handshake failed:", ", addr:" + bad) >= 1; }));
  later.setRefuse(false);
  ASSERT_TRUE(waitConnected(1, 8000));

  // The pair, with the pass report between them after every second failure.
  std::vector<Event> events;
  for (const Event& e : recorder.eventList())
    if (e.text != "connect to all hq host failed.") events.push_back(e);
  std::size_t i = 0;
  while (i < events.size() && events[i].text.find("addr:" + bad) == std::string::npos) ++i;
  ASSERT_LT(i, events.size());
  ASSERT_GE(i, 1u);
  EXPECT_EQ(events[i - 1].text.rfind("connect failed:" + bad + ",", 0), 0u) << events[i - 1].text;
  EXPECT_EQ(events[i - 1].code, events[i].code);
  EXPECT_EQ(events[i].text.rfind("handshake failed:", 0), 0u);
  EXPECT_EQ(events[i].text.substr(17, events[i].text.find(", addr:") - 17),
            events[i - 1].text.substr(events[i - 1].text.find(',') + 1)) << "both carry the same error text";
  EXPECT_EQ(events.back().code, 1000);
  EXPECT_EQ(events.back().text, "connect ws success.");
  EXPECT_EQ(refusing.upgrades().size(), 1) << "the next attempt went to the next entry";
}

TEST_F(SessionTest, ASilentServerFailsTheHandshakeAfterItsBound) {
  MarketDataServer silent;
  silent.setSilent(true);
  startClient(silent.entry().toStdString());
  ASSERT_TRUE(recorder.waitForEvents("handshake failed:", 1, 0, 4000));
  EXPECT_TRUE(silent.waitForUpgrades(2)) << "and tries again";
}

TEST_F(SessionTest, ALostSessionIsReportedByTheNextFailedPingAndRebuilt) {
  for (bool withHandshake : {false, true}) {
    recorder.clear();
    MarketDataServer server;
    startClient(server.entry().toStdString());
    ASSERT_TRUE(waitConnected());
    ASSERT_TRUE(server.waitForPings(1)) << "pings run while the session is up";
    server.closeSessions(withHandshake);
    ASSERT_TRUE(recorder.waitForEvents("ping failed, " + server.entry().toStdString(), 1, 1001)) << withHandshake;
    ASSERT_TRUE(waitConnected(2)) << withHandshake;
    EXPECT_EQ(server.upgrades().size(), 2);
    // The read failure came first, as a plain -1 event.
    const auto events = recorder.eventList();
    const auto ping = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.code == 1001; });
    EXPECT_TRUE(std::any_of(events.begin(), ping, [](const Event& e) { return e.code == -1; }));
    stopClient();
  }
}

TEST_F(SessionTest, PongsAreNotAwaited) {
  MarketDataServer server;
  server.setIgnorePings(true);
  startClient(server.entry().toStdString());
  ASSERT_TRUE(waitConnected());
  ASSERT_TRUE(server.waitForPings(4));
  EXPECT_EQ(recorder.count("ping failed", 1001), 0);
  EXPECT_EQ(server.upgrades().size(), 1);
}

TEST_F(SessionTest, InitRefusesANonPositiveTimeoutWithoutAThreadOrAnAttempt) {
  MarketDataServer server;
  Logger::GetInstance()->GetLogger()->info("the log's own threads start here");
  const int threads = threadCount();
  for (int timeout : {0, -5}) {
    recorder.clear();
    auto impl = std::make_shared<fmdc::client_impl>();
    EXPECT_FALSE(impl->init(server.entry().toStdString(), timeout, 1000, recorder.events(), recorder.messages()));
    const auto events = recorder.eventList();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 1002);
    EXPECT_EQ(events[0].text, "request_timeout off limit, must > 0 ,but provided:" + std::to_string(timeout));
    EXPECT_TRUE(threadCountBackTo(threads)) << threadCount();
  }
  settle(100);
  EXPECT_EQ(server.connections(), 0);
  EXPECT_TRUE(logText().contains("] [error] [=>client_impl::init:"));

  recorder.clear();
  auto empty = std::make_shared<fmdc::client_impl>();
  EXPECT_FALSE(empty->init("", 300, 1000, recorder.events(), recorder.messages()));
  EXPECT_EQ(recorder.count("server list is empty", -1), 1);
}

TEST_F(SessionTest, EntriesThatAreNoIpv4AddressAndPortFailTheirAttemptOnly) {
  MarketDataServer server;
  for (const std::string bad : {"localhost:9001", "127.0.0.1", "127.0.0.1:http", "[::1]:9001", "127.0.0.1:70000"}) {
    recorder.clear();
    startClient(bad);
    ASSERT_TRUE(recorder.waitForEvents("connect failed:" + bad + ",", 2)) << bad;
    client->do_async_connect_fixed_addr(server.entry().toStdString().c_str());
    ASSERT_TRUE(waitConnected()) << bad;
    stopClient();
  }
}

TEST_F(SessionTest, AFixedEntryIsTakenAfterTheNextFailedPingAndNullReturnsToTheList) {
  MarketDataServer first, second;
  startClient(first.entry().toStdString());
  ASSERT_TRUE(waitConnected());
  client->do_async_connect_fixed_addr(second.entry().toStdString().c_str());
  ASSERT_TRUE(recorder.waitForEvents("ping failed, " + second.entry().toStdString(), 1, 1001));
  ASSERT_TRUE(waitConnected(2));
  EXPECT_EQ(second.upgrades().size(), 1);

  // Fixed: a lost session comes back to the same entry.
  second.closeSessions(false);
  ASSERT_TRUE(waitConnected(3));
  EXPECT_EQ(second.upgrades().size(), 2);
  EXPECT_EQ(first.upgrades().size(), 1);

  // Back to the list of two entries, at a random one.
  client->do_async_connect_fixed_addr(nullptr);
  ASSERT_TRUE(waitConnected(4));
  EXPECT_EQ(first.upgrades().size() + second.upgrades().size(), 4);
}

TEST_F(SessionTest, DisconnectReturnsAfterItsPauseAndTheSessionComesBack) {
  MarketDataServer server;
  startClient(server.entry().toStdString());
  ASSERT_TRUE(waitConnected());
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_TRUE(client->disconnect());
  EXPECT_GE(elapsed.elapsed(), 25) << "the failed close pauses";
  ASSERT_TRUE(recorder.waitForEvents("ping failed, ", 1, 1001));
  ASSERT_TRUE(waitConnected(2));
  stopClient();
  EXPECT_TRUE(logText().contains("[=>client_impl::disconnect:"));
}

TEST_F(SessionTest, StopAndJoinReturnWithinTheBoundAgainstAPeerThatNeverCloses) {
  MarketDataServer server;
  server.setNeverClose(true);
  startClient(server.entry().toStdString());
  ASSERT_TRUE(waitConnected());
  QElapsedTimer elapsed;
  elapsed.start();
  client->stop();
  client->join();
  EXPECT_LT(elapsed.elapsed(), 300 + 1000);
  EXPECT_EQ(recorder.count("", 1001), 0) << "no events after stop";
  std::weak_ptr<fmdc::client_impl> gone = client;
  client.reset();
  EXPECT_TRUE(gone.expired()) << "no handler holds the transport after join";
}

TEST_F(SessionTest, StopBeforeStartAndRepeatedStopsAreHarmless) {
  auto impl = std::make_shared<fmdc::client_impl>();
  EXPECT_TRUE(impl->init(loopbackEntry(refusingPort()), 300, 1000, recorder.events(), recorder.messages()));
  impl->stop();
  impl->stop();
  impl->join();
  std::weak_ptr<fmdc::client_impl> gone = impl;
  impl.reset();
  EXPECT_TRUE(gone.expired());
}

TEST(FailurePause, DoublesWithEachFailureInARowUpToItsCap) {
  fmdc::MarketDataSettings s;
  using ms = std::chrono::milliseconds;
  struct Case {
    int failures;
    ms pause;
  } cases[] = {{0, ms(2000)}, {1, ms(2000)}, {2, ms(4000)}, {3, ms(8000)}, {4, ms(16000)},
               {5, ms(30000)}, {6, ms(30000)}, {1000, ms(30000)}, {INT32_MAX, ms(30000)}};
  for (const Case& c : cases) EXPECT_EQ(s.failurePause(c.failures).count(), c.pause.count()) << c.failures;
  s.failedAttemptPauseMax = ms(500);  // a cap below the first pause keeps the first
  EXPECT_EQ(s.failurePause(1).count(), 2000);
  EXPECT_EQ(s.failurePause(9).count(), 2000);
}

// A run of failed attempts writes its first attempt's lines only; the run's
// end and the next run are logged again.
TEST_F(SessionTest, ARunOfFailedAttemptsIsLoggedByItsFirstAttempt) {
  auto& s = fmdc::marketDataSettings();
  s.failedAttemptPause = s.failedAttemptPauseMax = s.allFailedPause = std::chrono::milliseconds(1);
  struct Case {
    const char* name;
    bool listening;
  } cases[] = {{"nothing listens", false}, {"the upgrade is refused", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.clear();
    MarketDataServer server;
    server.setRefuse(true);
    startClient(c.listening ? server.entry().toStdString() : loopbackEntry(refusingPort()));
    ASSERT_TRUE(recorder.waitForEvents("connect failed:", 2));
    const int early = logText().count('\n');
    ASSERT_TRUE(recorder.waitForEvents("connect failed:", 60, 0, 20000));
    QByteArray log = logText();
    EXPECT_EQ(log.count('\n'), early) << log.toStdString();
    EXPECT_EQ(log.count("] server addr["), 1);
    EXPECT_EQ(log.count("] connect failed:"), 1);
    EXPECT_EQ(log.count("] connect to all hq host failed!"), 1);
    // The run's summary event follows its attempt's.
    recorder.waitForEvents("connect to all hq host failed.", 60, 0, 5000);
    EXPECT_GE(recorder.count("connect to all hq host failed."), 60) << "every event still reaches the caller";
    if (c.listening) {
      server.setRefuse(false);
      ASSERT_TRUE(waitConnected());
      server.setRefuse(true);
      server.closeSessions(false);
      ASSERT_TRUE(recorder.waitForEvents("ping failed, ", 1, 1001));
      ASSERT_TRUE(waitUntil([&] { return recorder.count("connect failed:") >= 70; }));
      log = logText();
      EXPECT_EQ(log.count("] connect ws success! socket:"), 1);
      EXPECT_TRUE(log.contains("] after ")) << "the run's length is logged with its end";
      EXPECT_EQ(log.count("] connect failed:"), 2) << "the next run is logged by its first attempt";
    }
    stopClient();
    Logger::Release();
    QFile::remove(folders.homeFile(
        QStringLiteral("Log/quorin-%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
  }
}

// The pause before each attempt of a run grows: once it is long, no attempt
// comes early (a slow machine only makes them later).
TEST_F(SessionTest, AttemptsOfARunComeFurtherApart) {
  auto& s = fmdc::marketDataSettings();
  s.failedAttemptPause = std::chrono::milliseconds(10);
  s.failedAttemptPauseMax = std::chrono::milliseconds(60000);
  s.allFailedPause = std::chrono::milliseconds(0);
  startClient(loopbackEntry(refusingPort()));
  ASSERT_TRUE(recorder.waitForEvents("connect failed:", 7, 0, 10000));  // the pauses so far: 10 ms to 640 ms
  const int seen = recorder.count("connect failed:");
  settle(800);  // the next pause is 640 ms at least
  EXPECT_LE(recorder.count("connect failed:"), seen + 1);
  stopClient();
}

}  // namespace
}  // namespace quorin_test
