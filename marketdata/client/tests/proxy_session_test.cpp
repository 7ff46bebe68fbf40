// Sessions through proxies: the fake ones of testing/, microsocks and
// tinyproxy from test-written configurations; refusals that keep the
// transport trying; and logs that never hold the token or the password.
#include "marketdata/client/client.h"
#include "marketdata/client/tests/client_fixture.h"
#include "testing/fake_proxy.h"
#include "testing/marketdata_server.h"

namespace quorin_test {
namespace {

using orvex::testing::FakeProxy;
using orvex::testing::MarketDataServer;
using orvex::testing::ProxyProcess;

class ProxySessionTest : public ClientTest {
 protected:
  void through(uint16_t kind, quint16 proxyPort, const std::string& user = "", const std::string& password = "") {
    client = std::make_shared<fmdc::client_impl>();
    client->set_proxy(kind, "127.0.0.1", proxyPort, user, password);
    ASSERT_TRUE(client->init(server.entry().toStdString(), 300, 1000, recorder.events(), recorder.messages()));
    client->start();
  }
  // The session is up, through the proxy, and carries a request.
  void expectSession() {
    ASSERT_TRUE(waitConnected(1, 8000));
    ASSERT_TRUE(server.waitForUpgrades(1));
    EXPECT_EQ(server.upgrades()[0].header("Host"), QByteArray::fromStdString(server.entry().toStdString()))
        << "through a proxy the host carries the port";
    server.setAnswer(5, MarketDataServer::Answer{0, "through"});
    ASSERT_GT(client->async_request(5, "x"), 0);
    ASSERT_TRUE(recorder.waitForMessages(1));
    EXPECT_EQ(recorder.messageList()[0].data, "through");
  }

  MarketDataServer server;
};

TEST_F(ProxySessionTest, SessionsThroughEachKindOfFakeProxy) {
  const struct {
    FakeProxy::Kind fake;
    uint16_t kind;
  } kinds[] = {{FakeProxy::Kind::Http, 0}, {FakeProxy::Kind::Socks4a, 1}, {FakeProxy::Kind::Socks5, 2}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    recorder.clear();
    MarketDataServer fresh;
    FakeProxy proxy(k.fake, fresh.port());
    client = std::make_shared<fmdc::client_impl>();
    client->set_proxy(k.kind, "127.0.0.1", proxy.port(), "", "");
    ASSERT_TRUE(client->init(fresh.entry().toStdString(), 300, 1000, recorder.events(), recorder.messages()));
    client->start();
    ASSERT_TRUE(waitConnected());
    EXPECT_EQ(proxy.seen().host, "127.0.0.1");
    EXPECT_EQ(proxy.seen().port, fresh.port());
    EXPECT_EQ(fresh.upgrades()[0].header("Host"), QByteArray::fromStdString(fresh.entry().toStdString()));
    stopClient();
  }
}

TEST_F(ProxySessionTest, ASessionThroughMicrosocksWithAuthentication) {
  auto proxy = ProxyProcess::microsocks("quote-user", "s0cks-Pass");
  through(2, proxy->port(), "quote-user", "s0cks-Pass");
  expectSession();
}

TEST_F(ProxySessionTest, ASessionThroughTinyproxyWithAuthentication) {
  auto proxy = ProxyProcess::tinyproxy("quote-user", "h77p-Pass");
  through(0, proxy->port(), "quote-user", "h77p-Pass");
  expectSession();
}

TEST_F(ProxySessionTest, ARefusingProxyKeepsTheTransportTrying) {
  FakeProxy::Script script;
  script.httpReply = "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n";
  FakeProxy proxy(FakeProxy::Kind::Http, server.port(), script);
  through(0, proxy.port(), "u", "wrong");
  ASSERT_TRUE(proxy.waitForHandshake());
  orvex::testing::settle(300);
  stopClient();
  EXPECT_GE(logText().count("check error![HTTP/1.1 407 Proxy Authentication Required\r]"), 2);
  EXPECT_EQ(recorder.count("connect ws success."), 0);
  EXPECT_EQ(server.connections(), 0);
}

TEST_F(ProxySessionTest, ANonNumericProxyAddressFailsEachAttemptWithEvent1003) {
  client = std::make_shared<fmdc::client_impl>();
  client->set_proxy(2, "proxy.example", 1080, "", "");
  ASSERT_TRUE(client->init(server.entry().toStdString(), 300, 1000, recorder.events(), recorder.messages()));
  client->start();
  ASSERT_TRUE(recorder.waitForEvents("connect proxy:invalid proxy address: proxy.example", 2, 1003));
  // Removing the proxy lets the next attempt go straight to the server.
  client->reset_proxy();
  ASSERT_TRUE(waitConnected());
}

TEST_F(ProxySessionTest, NeitherTheTokenNorTheProxyPasswordReachesTheLog) {
  const std::string token = "Zt9QwX4rLm2Kp7Vb1Nc8Hd==";
  const std::string password = "Pr0xy-Secret-91";
  fmdc::marketDataSettings().accessToken = token;
  FakeProxy proxy(FakeProxy::Kind::Http, server.port());
  fmdc::client* facade = create_client(0);
  facade->set_proxy(0, "127.0.0.1", proxy.port(), "quote-user", password.c_str());
  ASSERT_TRUE(facade->init(server.entry().toStdString().c_str(), 300, 1000, recorder.events(), recorder.messages()));
  ASSERT_TRUE(waitConnected());
  EXPECT_EQ(server.upgrades()[0].target, QByteArray::fromStdString("/ws?token=" + token + "&len=24"));
  EXPECT_EQ(proxy.seen().password, QByteArray::fromStdString(password));
  server.closeSessions(false);
  ASSERT_TRUE(waitConnected(2));
  delete facade;

  const QByteArray log = logText();
  EXPECT_TRUE(log.contains("username=quote-user")) << "the log is there";
  EXPECT_FALSE(log.contains(QByteArray::fromStdString(token)));
  EXPECT_FALSE(log.contains(QByteArray::fromStdString(password)));
  EXPECT_FALSE(log.contains(QByteArray::fromStdString("quote-user:" + password).toBase64()));
  EXPECT_FALSE(log.contains("/ws?"));
}

}  // namespace
}  // namespace quorin_test
