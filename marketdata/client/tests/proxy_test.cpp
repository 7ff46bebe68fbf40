// The proxy connector's hand-shakes, byte for byte, against the fake
// proxies of testing/, and its refusals.
#include "marketdata/client/cbproxy.h"
#include "marketdata/client/tests/client_fixture.h"
#include "testing/fake_proxy.h"

#include <boost/asio/io_context.hpp>

#include <QElapsedTimer>

namespace quorin_test {
namespace {

using fmdc::CBProxy;
using fmdc::ProxyStatus;
using orvex::testing::FakeProxy;

class ProxyTest : public ClientTest {
 protected:
  // Connects a connector of `kind` to `proxy` and asks it for a tunnel to
  // 10.1.2.3:8080.
  ProxyStatus tunnel(FakeProxy& proxy, uint16_t kind, const std::string& user = "", const std::string& password = "") {
    CBProxy connector(nullptr);
    EXPECT_TRUE(connector.SetProxyAddr(kind, "127.0.0.1", proxy.port(), user, password));
    boost::asio::ip::tcp::socket socket(ioc);
    const ProxyStatus connected = connector.ConnectProxyServer(socket);
    EXPECT_EQ(connected.code, 0) << connected.message;
    // The fake records what it read before it answers.
    return connector.ConnectServer(socket, "10.1.2.3", 8080);
  }

  boost::asio::io_context ioc;
};

TEST_F(ProxyTest, HttpConnectWithoutUserSendsTheShortForm) {
  FakeProxy proxy(FakeProxy::Kind::Http, 0);
  const ProxyStatus status = tunnel(proxy, CBProxy::Http);
  EXPECT_EQ(status.code, 0) << status.message;
  EXPECT_EQ(proxy.seen().handshake, "CONNECT 10.1.2.3:8080 HTTP/1.1\r\nUser-Agent: AppName/1.0\r\n\r\n");
}

TEST_F(ProxyTest, HttpConnectWithUserSendsBasicAuthorisation) {
  FakeProxy proxy(FakeProxy::Kind::Http, 0);
  EXPECT_EQ(tunnel(proxy, CBProxy::Http, "u", "p").code, 0);
  EXPECT_EQ(proxy.seen().handshake,
            "CONNECT 10.1.2.3:8080 HTTP/1.1\r\nProxy-Authorization: Basic dTpw\r\nUser-Agent:AppName/1.01\r\n"
            "Host: 10.1.2.3:8080\r\nProxy-Connection: keep-alive\r\n\r\n");

  FakeProxy second(FakeProxy::Kind::Http, 0);
  EXPECT_EQ(tunnel(second, CBProxy::Http, "user", "").code, 0);
  EXPECT_EQ(second.seen().user, "user") << "an empty password still sends the colon";
  EXPECT_TRUE(second.seen().handshake.contains("Basic dXNlcjo=\r\n"));
}

TEST_F(ProxyTest, HttpRepliesOtherThan200AreRefusalsWithTheirStatusLine) {
  struct Case {
    QByteArray reply;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"HTTP/1.0 200 Connection established\r\n\r\n", 0, ""},
      {"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic\r\n\r\n", 3,
       "HTTP/1.1 407 Proxy Authentication Required\r"},
      {"SSH-2.0-OpenSSH_9.2\r\n", 3, "SSH-2.0-OpenSSH_9.2\r"},
      {"HTTP/1.1 2000 Odd\r\n\r\n", 3, "HTTP/1.1 2000 Odd\r"},
  };
  for (const Case& c : cases) {
    FakeProxy::Script script;
    script.httpReply = c.reply;
    FakeProxy proxy(FakeProxy::Kind::Http, 0, script);
    const ProxyStatus status = tunnel(proxy, CBProxy::Http, "u", "p");
    EXPECT_EQ(status.code, c.code) << c.reply.constData();
    EXPECT_EQ(status.message, c.message);
  }
}

TEST_F(ProxyTest, Socks4SendsNineBytesAndTakesOnly5AAsGranted) {
  FakeProxy proxy(FakeProxy::Kind::Socks4a, 0);
  EXPECT_EQ(tunnel(proxy, CBProxy::Socks4, "ignored", "ignored").code, 0);
  EXPECT_EQ(proxy.seen().handshake, QByteArray("\x04\x01\x1f\x90\x0a\x01\x02\x03\x00", 9));
  EXPECT_EQ(proxy.seen().host, "10.1.2.3");

  FakeProxy rejecting(FakeProxy::Kind::Socks4a, 0, FakeProxy::Script::socks4Rejected());
  const ProxyStatus status = tunnel(rejecting, CBProxy::Socks4);
  EXPECT_EQ(status.code, 3);
  EXPECT_EQ(status.message, "") << "the reply starts with a zero byte";
}

TEST_F(ProxyTest, Socks5WithoutUserOffersNoAuthenticationAndConnectsByIpv4) {
  FakeProxy proxy(FakeProxy::Kind::Socks5, 0);
  EXPECT_EQ(tunnel(proxy, CBProxy::Socks5).code, 0);
  EXPECT_EQ(proxy.seen().handshake, QByteArray("\x05\x01\x00" "\x05\x01\x00\x01\x0a\x01\x02\x03\x1f\x90", 13));
  EXPECT_EQ(proxy.seen().port, 8080);
}

TEST_F(ProxyTest, Socks5WithUserSendsTheRfc1929Step) {
  FakeProxy::Script script;
  script.socks5Method = 2;
  FakeProxy proxy(FakeProxy::Kind::Socks5, 0, script);
  EXPECT_EQ(tunnel(proxy, CBProxy::Socks5, "u", "pw").code, 0);
  EXPECT_EQ(proxy.seen().handshake,
            QByteArray("\x05\x01\x02" "\x01\x01u\x02pw" "\x05\x01\x00\x01\x0a\x01\x02\x03\x1f\x90", 19));

  // A proxy that picks "no authentication" gets no user step.
  FakeProxy plain(FakeProxy::Kind::Socks5, 0);
  EXPECT_EQ(tunnel(plain, CBProxy::Socks5, "u", "pw").code, 0);
  EXPECT_EQ(plain.seen().handshake, QByteArray("\x05\x01\x02" "\x05\x01\x00\x01\x0a\x01\x02\x03\x1f\x90", 13));
  EXPECT_TRUE(plain.seen().user.isEmpty());

  FakeProxy::Script refusing = script;
  refusing.socks5AuthReply = QByteArray("\x01\x01", 2);
  FakeProxy wrong(FakeProxy::Kind::Socks5, 0, refusing);
  EXPECT_EQ(tunnel(wrong, CBProxy::Socks5, "u", "bad").code, 3);
}

TEST_F(ProxyTest, Socks5RefusalsAndOverlongNamesAreCode3) {
  FakeProxy noMethod(FakeProxy::Kind::Socks5, 0, FakeProxy::Script::socks5NoMethod());
  EXPECT_EQ(tunnel(noMethod, CBProxy::Socks5, "u", "p").code, 3);

  FakeProxy::Script failing;
  failing.socks5Reply = QByteArray("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10);
  FakeProxy refused(FakeProxy::Kind::Socks5, 0, failing);
  EXPECT_EQ(tunnel(refused, CBProxy::Socks5).code, 3);

  for (auto [user, password] : {std::pair{std::string(256, 'u'), std::string("p")},
                                std::pair{std::string("u"), std::string(256, 'p')}}) {
    FakeProxy proxy(FakeProxy::Kind::Socks5, 0);
    CBProxy connector(nullptr);
    connector.SetProxyAddr(CBProxy::Socks5, "127.0.0.1", proxy.port(), user, password);
    boost::asio::ip::tcp::socket socket(ioc);
    ASSERT_EQ(connector.ConnectProxyServer(socket).code, 0);
    const ProxyStatus status = connector.ConnectServer(socket, "10.1.2.3", 8080);
    EXPECT_EQ(status.code, 3);
    EXPECT_EQ(status.message, "user name or password longer than 255 bytes");
    orvex::testing::settle(50);
    EXPECT_TRUE(proxy.seen().handshake.isEmpty()) << "nothing is sent";
  }
}

TEST_F(ProxyTest, ASilentProxyIsGivenUpAfterTheIoBound) {
  for (uint16_t kind : {CBProxy::Http, CBProxy::Socks4, CBProxy::Socks5}) {
    FakeProxy proxy(FakeProxy::Kind::Http, 0, FakeProxy::Script::silentProxy());
    QElapsedTimer elapsed;
    elapsed.start();
    const ProxyStatus status = tunnel(proxy, kind, "u", "p");
    EXPECT_EQ(status.code, 3) << kind;
    EXPECT_LT(elapsed.elapsed(), 2500) << kind;
  }
}

TEST_F(ProxyTest, SettingsAndStatesThatRefuseATunnel) {
  CBProxy connector(nullptr);
  EXPECT_FALSE(connector.SetProxyAddr(CBProxy::Http, "", 8080, "", ""));
  EXPECT_FALSE(connector.SetProxyAddr(CBProxy::Http, "127.0.0.1", 0, "", ""));
  EXPECT_EQ(connector.type(), CBProxy::Unset);
  boost::asio::ip::tcp::socket socket(ioc);
  EXPECT_EQ(connector.ConnectServer(socket, "10.1.2.3", 80).code, 2) << "not connected to a proxy";

  FakeProxy proxy(FakeProxy::Kind::Http, 0);
  CBProxy unknown(nullptr);
  ASSERT_TRUE(unknown.SetProxyAddr(7, "127.0.0.1", proxy.port(), "", ""));
  ASSERT_EQ(unknown.ConnectProxyServer(socket).code, 0);
  const ProxyStatus status = unknown.ConnectServer(socket, "10.1.2.3", 80);
  EXPECT_EQ(status.code, 3);
  EXPECT_EQ(status.message, "");

  CBProxy refused(nullptr);
  refused.SetProxyAddr(CBProxy::Http, "127.0.0.1", refusingPort(), "", "");
  boost::asio::ip::tcp::socket other(ioc);
  EXPECT_EQ(refused.ConnectProxyServer(other).code, 1);
}

}  // namespace
}  // namespace quorin_test
