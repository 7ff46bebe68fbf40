// The market-data API's life: version and banners, the slot order of both
// interfaces, refusals in the wrong state, proxies (the password never
// logged), server switching, connection events and Release.
#include "marketdata/client/tests/market_fixture.h"
#include "testing/fake_proxy.h"

#include <cstring>
#include <type_traits>

namespace quorin_test {
namespace {

using namespace HQAPI;
using orvex::testing::FakeProxy;
using orvex::testing::MarketDataServer;

// The byte offset of a virtual function in its table (Itanium ABI: a
// pointer to a virtual member holds 1 + the offset).
template <class F>
std::ptrdiff_t slotOf(F member) {
  // A member pointer is wider than this integer: its first word describes the function and the
  // next one the adjustment of this. Only the first word is copied, and memcpy is used because the
  // language has no cast from a member pointer to an integer.
  std::ptrdiff_t raw;
  static_assert(sizeof member >= sizeof raw);
  std::memcpy(&raw, &member, sizeof raw);
  // Turns the byte offset into a slot index. With 8-byte pointers, slot 3 lies at offset 24 and is
  // stored as 25, and (25 - 1) / 8 gives 3. This holds for virtual members only, since for others
  // the word is a code address.
  return (raw - 1) / std::ptrdiff_t(sizeof(void*));
}

TEST(MarketApiInterfaces, SlotsInTheDesignedOrder) {
  // Callers compiled against the header call through slot numbers, so moving or inserting a
  // virtual function would make them reach the wrong one without any error at link time.
  EXPECT_EQ(slotOf(&CMarketApi::Init), 0);
  EXPECT_EQ(slotOf(&CMarketApi::Start), 1);
  EXPECT_EQ(slotOf(&CMarketApi::Release), 2);
  EXPECT_EQ(slotOf(&CMarketApi::RegisterServer), 3);
  EXPECT_EQ(slotOf(&CMarketApi::SwitchServer), 4);
  EXPECT_EQ(slotOf(&CMarketApi::SetProxy), 5);
  EXPECT_EQ(slotOf(&CMarketApi::IsConnected), 6);
  // The cast picks one of the two overloads, which share a name but have a slot each.
  EXPECT_EQ(slotOf(static_cast<int (CMarketApi::*)(BUSITYPE, OPTYPE, const char*)>(&CMarketApi::SubscribeMarketData)),
            7);
  EXPECT_EQ(slotOf(static_cast<int (CMarketApi::*)(BUSITYPE, OPTYPE, long long)>(&CMarketApi::SubscribeMarketData)),
            8);
  EXPECT_EQ(slotOf(&CMarketApi::Request), 9);
  EXPECT_EQ(slotOf(&CMarketSpi::OnConnected), 0);
  EXPECT_EQ(slotOf(&CMarketSpi::OnDisConnected), 1);
  EXPECT_EQ(slotOf(&CMarketSpi::OnNtyMarketData), 2);
  EXPECT_EQ(slotOf(&CMarketSpi::OnError), 3);
  // Under this ABI a virtual destructor would take two slots and shift the functions declared
  // after it.
  EXPECT_FALSE(std::has_virtual_destructor_v<CMarketApi>);
  EXPECT_FALSE(std::has_virtual_destructor_v<CMarketSpi>);
  EXPECT_STREQ(CMarketApi::GetApiVersion(), "1.1.1");
}

class MarketApiLifeTest : public MarketApiTest {};

TEST_F(MarketApiLifeTest, StartAndProxyRefuseInTheWrongState) {
  create();
  EXPECT_EQ(api->SetProxy(PROXY_HTTP, "127.0.0.1", 8080, "", ""), -1);
  api->SwitchServer("127.0.0.1:1");  // no transport yet: logged, nothing touched
  EXPECT_FALSE(api->Start());
  // Because this call is ignored, the next Start still fails after Init, now for want of a server.
  // The two refusals therefore leave different log lines, each expected once.
  api->RegisterServer("127.0.0.1:1");  // before Init: ignored
  api->Init(&spi);
  EXPECT_FALSE(api->Start());
  RecordingSpi other;
  api->Init(&other);  // a second Init keeps the first spi and logs nothing
  int id = 0;
  EXPECT_EQ(api->SubscribeMarketData(BUSI_SNAPSHOT, OP_ADD, "SZ"), -1);
  EXPECT_EQ(api->Request(BUSI_CODECHAIN, &id, id), -1);
  release();

  const QByteArray log = logText();
  EXPECT_TRUE(log.contains("========================================================\n\n"));
  EXPECT_TRUE(log.contains("====================  quorin(version:1.1.1) start...  =================="));
  EXPECT_TRUE(log.contains("[=>CMarketApiImp::SetProxy:"));
  EXPECT_TRUE(log.contains("] you must call init first."));
  EXPECT_EQ(log.count("Error! please call init."), 1);
  EXPECT_EQ(log.count("Error! please registserver."), 1);
  EXPECT_EQ(log.count("] OK..."), 1);
  EXPECT_EQ(log.count("RegisterServer:"), 1) << "begin only";
  EXPECT_TRUE(log.contains("[=>CMarketApiImp::Stop:"));
  // Release on an api that was never started must skip the waiting step entirely.
  EXPECT_FALSE(log.contains("] wait ")) << "nothing was stopped";
}

TEST_F(MarketApiLifeTest, SetProxyArgumentsAndThePasswordNeverLogged) {
  MarketDataServer server;
  FakeProxy::Script script;
  script.socks5Method = 2;  // user and password
  FakeProxy proxy(FakeProxy::Kind::Socks5, server.port(), script);
  create();
  api->Init(&spi);
  // SetProxy takes the port as a short, so one above 32767 arrives negative: 40000 becomes -25536.
  // Such a value still has to work as a port, and the log check below applies the same conversion.
  const quint16 port = proxy.port();
  EXPECT_EQ(api->SetProxy(PROXY_SOCKS5, "", short(port), "u", "p"), -1);
  EXPECT_EQ(api->SetProxy(PROXY_SOCKS5, "127.0.0.1", 0, "u", "p"), -1);
  EXPECT_EQ(api->SetProxy(PROXY_SOCKS5, "127.0.0.1", short(port), "someone", "never-logged-72"), 0);
  api->RegisterServer(server.entry().toStdString().c_str());
  ASSERT_TRUE(api->Start());
  ASSERT_TRUE(spi.waitFor(SpiCall::Connected, 1));
  ASSERT_TRUE(proxy.waitForHandshake());
  EXPECT_EQ(proxy.seen().user, "someone");
  EXPECT_EQ(proxy.seen().password, "never-logged-72");

  // Removing the proxy drops the connection; the next one goes direct.
  const int upgrades = server.upgrades().size();
  // Returns -1 although it does take effect, so the result alone does not tell a removal from a
  // refusal.
  EXPECT_EQ(api->SetProxy(PROXY_NONE, "127.0.0.1", short(port), "", ""), -1);
  ASSERT_TRUE(spi.waitFor(SpiCall::Connected, 2));
  EXPECT_EQ(spi.count(SpiCall::Disconnected), 1);
  EXPECT_GT(server.upgrades().size(), upgrades);
  EXPECT_EQ(api->SetProxy(PROXY_HTTP, nullptr, 80, "", ""), -1);
  EXPECT_EQ(api->SetProxy(PROXY_HTTP, "127.0.0.1", -1, "", ""), -1);
  release();

  const QByteArray log = logText();
  // Five calls returned -1, and the log separates them. The empty address and port 0 are wrong
  // arguments, while PROXY_NONE, the null address and port -1 each count as removing the proxy.
  EXPECT_EQ(log.count("] wrong param! check ip or port."), 2);
  EXPECT_TRUE(log.contains("] type=3 ip=127.0.0.1 port=" + QByteArray::number(short(port)) + ",username=someone"));
  EXPECT_EQ(log.count("] reset proxy.there is no proxy now."), 3);
  EXPECT_FALSE(log.contains("never-logged-72"));
}

TEST_F(MarketApiLifeTest, AnyOtherProxyTypeIsHttpConnect) {
  MarketDataServer server;
  FakeProxy proxy(FakeProxy::Kind::Http, server.port());
  // Made long so that a wait would show: had SetProxy waited for a connection to close, it would
  // have taken up to 3 seconds, and the test allows half of that.
  fmdc::marketDataSettings().closeTimeout = std::chrono::milliseconds(3000);
  create();
  api->Init(&spi);
  const auto begun = std::chrono::steady_clock::now();
  // Null for user and password is accepted and means a proxy without a login.
  EXPECT_EQ(api->SetProxy(PROXYTYPE(7), "127.0.0.1", short(proxy.port()), nullptr, nullptr), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - begun, fmdc::marketDataSettings().closeTimeout / 2)
      << "before Start there is no connection to drop and nothing to wait for";
  api->RegisterServer(server.entry().toStdString().c_str());
  ASSERT_TRUE(api->Start());
  ASSERT_TRUE(spi.waitFor(SpiCall::Connected, 1));
  ASSERT_TRUE(proxy.waitForHandshake());
  EXPECT_TRUE(proxy.seen().handshake.startsWith("CONNECT 127.0.0.1:" + QByteArray::number(server.port())));
}

TEST_F(MarketApiLifeTest, WrongProxyArgumentsLeaveTheConnectionAlone) {
  MarketDataServer server;
  connectTo(server);
  EXPECT_EQ(api->SetProxy(PROXY_HTTP, "", 8080, "", ""), -1);
  EXPECT_EQ(api->SetProxy(PROXY_HTTP, "127.0.0.1", 0, "", ""), -1);
  // There is no event to wait for when nothing should happen, so the test leaves time for a wrong
  // disconnect to show up.
  orvex::testing::settle(200);
  EXPECT_EQ(spi.count(SpiCall::Disconnected), 0);
  EXPECT_TRUE(api->IsConnected());
}

TEST_F(MarketApiLifeTest, ConnectionEventsAndTheFlagAroundTheCallbacks) {
  MarketDataServer server;
  connectTo(server);
  // The flag changes only after OnConnected has returned, so it may still be false when the
  // recorded callback is seen. Hence the polling.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return api->IsConnected(); }));
  // connectedInside is what IsConnected returned during the callback. A caller that asks from
  // within OnConnected gets false, and from within OnDisConnected still gets true.
  EXPECT_FALSE(spi.calls()[0].connectedInside) << "the flag is set after OnConnected";

  server.closeSessions(true);
  ASSERT_TRUE(spi.waitFor(SpiCall::Disconnected, 1));
  ASSERT_TRUE(spi.waitFor(SpiCall::Connected, 2));
  for (const SpiCall& c : spi.calls()) {
    if (c.kind == SpiCall::Disconnected) {
      EXPECT_TRUE(c.connectedInside) << "cleared after OnDisConnected";
    }
  }

  // Errors and rejected time-outs are only logged.
  const std::size_t calls = spi.calls().size();
  // The event handler is called directly, with no transport involved. Neither code may reach the
  // spi or change the flag.
  api->cb_event(1002, "请求超时");
  api->cb_event(-1, "some failure");
  EXPECT_EQ(spi.calls().size(), calls);
  EXPECT_TRUE(api->IsConnected());
  release();
  const QByteArray log = logText();
  // The message arrives as UTF-8, three bytes for each character, and is logged as GBK with two,
  // so four characters make the eight bytes here.
  EXPECT_TRUE(log.contains("] error! type=1002 msg=\xC7\xEB\xC7\xF3\xB3\xAC\xCA\xB1")) << "the text in GBK";
  EXPECT_TRUE(log.contains("] error! type=-1 msg=some failure"));
  EXPECT_TRUE(log.contains("] timed_req_codechain has been canceled."));
}

TEST_F(MarketApiLifeTest, DisconnectBeforeAnyConnectionStillReports) {
  create();
  api->Init(&spi);
  // Codes 1001 and 1003 each produce OnDisConnected without a look at the flag, so a caller can
  // get it with no OnConnected before it.
  api->cb_event(1001, "lost");
  api->cb_event(1003, "proxy failed");
  EXPECT_EQ(spi.count(SpiCall::Disconnected), 2);
  EXPECT_FALSE(api->IsConnected());
}

TEST_F(MarketApiLifeTest, SwitchServerToAFixedAddressAndBack) {
  MarketDataServer first, second;
  connectTo(first);
  // Switching drops the present connection and goes to the given address, so the second server
  // gets a session and the spi a second OnConnected.
  api->SwitchServer(second.entry().toStdString().c_str());
  ASSERT_TRUE(second.waitForSessions(1));
  ASSERT_TRUE(spi.waitFor(SpiCall::Connected, 2));
  api->SwitchServer("");
  ASSERT_TRUE(spi.waitFor(SpiCall::Connected, 3, 10000));
  release();
  const QByteArray log = logText();
  EXPECT_EQ(log.count("] fixServerIP="), 1) << "the empty text is the list again";
  EXPECT_TRUE(log.contains("] fixServerIP=" + second.entry().toUtf8()));
  EXPECT_EQ(log.count("[=>CMarketApiImp::SwitchServer:"), 5);
}

TEST_F(MarketApiLifeTest, ReleaseEndsEveryThreadItStarted) {
  Logger::GetInstance()->GetLogger()->info("the log's own threads start here");
  const int threads = threadCount();
  create();
  // Creating the object already starts threads, before Init or Start, so even an unused api has to
  // be released.
  EXPECT_GT(threadCount(), threads);
  release();  // never initialised
  EXPECT_TRUE(threadCountBackTo(threads)) << threadCount();

  create();
  api->Init(&spi);
  release();  // initialised, no server
  EXPECT_TRUE(threadCountBackTo(threads)) << threadCount();

  // A Start that failed in the transport: both flags set, so Stop stops it.
  fmdc::marketDataSettings().requestTimeout = 0;
  create();
  api->Init(&spi);
  api->RegisterServer("127.0.0.1:1");
  EXPECT_FALSE(api->Start());
  release();
  const QByteArray log = logText();
  EXPECT_TRUE(log.contains("] m_pFmdcClient->init error!"));
  // Of the three releases only the last had a started transport to stop.
  EXPECT_EQ(log.count("] wait "), 1);
  // Stop released the log too; started again, the count is the first one.
  Logger::GetInstance()->GetLogger()->info("again");
  EXPECT_TRUE(threadCountBackTo(threads)) << threadCount();
}

TEST_F(MarketApiLifeTest, ReleaseAfterARunningSessionLeavesNoThread) {
  MarketDataServer server;
  Logger::GetInstance()->GetLogger()->info("the log's own threads start here");
  const int threads = threadCount();
  connectTo(server);
  release();
  // Release closes the log together with its threads, while the baseline was taken with the log
  // running. Logging once more brings those threads back so that the counts can be compared.
  Logger::GetInstance()->GetLogger()->info("again");
  EXPECT_TRUE(threadCountBackTo(threads)) << threadCount();
}

// A service that fails every attempt for a long run: the log holds the
// start, the first failed attempt with its events, and nothing per attempt.
TEST_F(MarketApiLifeTest, ALongRunOfFailedAttemptsLeavesAFewLogLines) {
  auto& s = fmdc::marketDataSettings();
  // Pauses of one millisecond let a hundred attempts pass in a short time. They are set before the
  // api is created so that it works with them from its first attempt.
  s.failedAttemptPause = s.failedAttemptPauseMax = s.allFailedPause = std::chrono::milliseconds(1);
  MarketDataServer server;
  server.setRefuse(true);
  create();
  api->Init(&spi);
  api->RegisterServer(server.entry().toStdString().c_str());
  ASSERT_TRUE(api->Start());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return server.upgrades().size() >= 100; }));
  release();
  const QByteArray log = logText();
  EXPECT_EQ(log.count("] error! type="), 3) << "connect failed, handshake failed, all hosts failed";
  // At least a hundred attempts were made, so even one line for each of them would go far over
  // this limit.
  EXPECT_LE(log.count('\n'), 30) << log.toStdString();
  // A handshake that is refused never made a connection, so the spi hears neither of a connect nor
  // of a disconnect.
  EXPECT_EQ(spi.count(SpiCall::Connected) + spi.count(SpiCall::Disconnected), 0);
}

}  // namespace
}  // namespace quorin_test
