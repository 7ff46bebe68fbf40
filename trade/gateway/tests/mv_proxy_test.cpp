// Proxy tunnels: SOCKS5 and HTTP CONNECT hand-shakes against the fake
// proxies, the settings refresh, and whole sessions to the loopback gateway
// through the fakes, microsocks and tinyproxy.
#include "trade/gateway/mv_proxy.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "testing/fake_proxy.h"
#include "testing/gateway_server.h"
#include "testing/loopback.h"
#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/mv_socket.h"
#include "trade/gateway/tests/link_fixture.h"
#include "trade/gateway/trade_secrets.h"

namespace zocomm {
namespace {

using orvex::testing::FakeProxy;
using orvex::testing::GatewayServer;
using orvex::testing::LoopbackTcpServer;
using orvex::testing::waitUntil;

const char* const kPassword = "Pa55-Geheim";

QByteArray socks5Request(quint16 port) {
  return QByteArray("\x05\x01\x00\x01\x0a\x01\x02\x03", 8) + char(port >> 8) + char(port & 0xFF);
}

class Tunnels : public testref::LinkFixture {
 protected:
  Tunnels() { gatewaySettings().proxyShortLinePauseMs = 10; }
  ~Tunnels() override {
    for (int fd : sockets) ::close(fd);
  }
  int open(quint16 port) {
    int fd = orvex::testing::peer::connectLoopback(port);
    sockets.push_back(fd);
    return fd;
  }
  // Writes "ping" through the tunnel and reads the target's 4-byte answer.
  static std::string roundTrip(int fd) {
    char buffer[5] = {0};
    if (::send(fd, "ping", 4, MSG_NOSIGNAL) != 4 || atomic_in(fd, buffer, 4) != 4) return {};
    return buffer;
  }
  std::vector<int> sockets;
};

TEST_F(Tunnels, Socks5ConsumesEachBoundAddressForm) {
  LoopbackTcpServer target([](const QByteArray&) { return QByteArray("pong"); });
  struct Case {
    const char* name;
    QByteArray reply;
  } cases[] = {
      {"IPv4", QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10)},
      {"name of 10", QByteArray("\x05\x00\x00\x03\x0a", 5) + QByteArray(12, 'n')},
      {"IPv6", QByteArray("\x05\x00\x00\x04", 4) + QByteArray(18, '\x06')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProxy::Script script;
    script.socks5Reply = c.reply;
    FakeProxy proxy(FakeProxy::Kind::Socks5, target.port(), script);
    int fd = open(proxy.port());
    ASSERT_EQ(MV_begin_socks5_relay(fd, "10.1.2.3", 1888, "127.0.0.1", "", ""), 0);
    ASSERT_TRUE(proxy.waitForHandshake());
    EXPECT_EQ(proxy.seen().handshake, QByteArray("\x05\x02\x00\x02", 4) + socks5Request(1888));
    EXPECT_EQ(proxy.seen().host, "10.1.2.3");
    EXPECT_EQ(roundTrip(fd), "pong");
  }
}

TEST_F(Tunnels, Socks5UserAndPasswordAndTheirFailures) {
  FakeProxy::Script script;
  script.socks5Method = 2;
  {
    FakeProxy proxy(FakeProxy::Kind::Socks5, 0, script);
    ASSERT_EQ(MV_begin_socks5_relay(open(proxy.port()), "10.1.2.3", 7000, "127.0.0.1", "user",
                                    kPassword),
              0);
    ASSERT_TRUE(proxy.waitForHandshake());
    EXPECT_EQ(proxy.seen().user, "user");
    EXPECT_EQ(proxy.seen().password, kPassword);
  }
  {
    // A user without a password: the sub-negotiation is never sent.
    FakeProxy proxy(FakeProxy::Kind::Socks5, 0, script);
    int fd = open(proxy.port());
    EXPECT_EQ(MV_begin_socks5_relay(fd, "10.1.2.3", 7000, "127.0.0.1", "user", ""), -1);
    ::shutdown(fd, SHUT_WR);
    ASSERT_TRUE(proxy.waitForHandshake());
    EXPECT_EQ(proxy.seen().handshake, QByteArray("\x05\x02\x00\x02", 4));
    EXPECT_EQ(logCount("Authentication failed error"), 1);
  }
  {
    script.socks5AuthReply = QByteArray("\x01\x01", 2);
    FakeProxy proxy(FakeProxy::Kind::Socks5, 0, script);
    EXPECT_EQ(MV_begin_socks5_relay(open(proxy.port()), "10.1.2.3", 7000, "127.0.0.1", "user",
                                    kPassword),
              -1);
    EXPECT_EQ(logCount("Authentication failed error"), 2);
  }
  EXPECT_EQ(gatewayLog().find(kPassword), std::string::npos);
}

TEST_F(Tunnels, Socks5RefusesWhatItCannotSend) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  sockets.push_back(pair[0]);
  sockets.push_back(pair[1]);
  std::string longName(256, 'u');
  EXPECT_EQ(MV_socks5_do_auth_userpass(pair[0], longName.c_str(), "pw"), -1);
  EXPECT_EQ(MV_socks5_do_auth_userpass(pair[0], "user", longName.c_str()), -1);
  EXPECT_EQ(MV_begin_socks5_relay(pair[0], "gateway.example", 1888, "127.0.0.1", "", ""), -1);
  EXPECT_EQ(MV_begin_socks5_relay(pair[0], "10.1.2", 1888, "127.0.0.1", "", ""), -1);
  char probe;
  EXPECT_EQ(recv(pair[1], &probe, 1, MSG_DONTWAIT), -1) << "nothing was sent";
  // A rejected method and a refused connect.
  FakeProxy::Script script;
  script.socks5Method = 0xFF;
  FakeProxy refused(FakeProxy::Kind::Socks5, 0, script);
  EXPECT_EQ(MV_begin_socks5_relay(open(refused.port()), "10.1.2.3", 1, "127.0.0.1", "", ""), -1);
  EXPECT_EQ(logCount("MV_begin_socks5_relay error"), 1);
  script.socks5Method = 0;
  script.socks5Reply = QByteArray("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10);
  FakeProxy failing(FakeProxy::Kind::Socks5, 0, script);
  EXPECT_EQ(MV_begin_socks5_relay(open(failing.port()), "10.1.2.3", 1, "127.0.0.1", "", ""), -1);
  EXPECT_EQ(logCount("SOCKS5_REP_SUCCEEDED failed error"), 1);
}

TEST_F(Tunnels, TunnelFailuresFailTheAttemptWithTheirCodes) {
  writeConf({});
  init_mvnet(8, 6);
  mv2018_clt_thd_ctx_t ctx;
  ctx.slot = mv2018_new_mvthread();
  ctx.use_proxy = 1;
  ctx.proxy_host = "127.0.0.1";
  ctx.remote_port = 1888;
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  sockets.push_back(pair[0]);
  sockets.push_back(pair[1]);
  ctx.socket = pair[0];
  // A gateway address that is no dotted IPv4 text: the attempt fails, the
  // process goes on.
  snprintf(link(ctx.slot).remote_ip, sizeof link(ctx.slot).remote_ip, "gateway.example");
  ctx.proxy_type = "SOCKS5";
  EXPECT_EQ(mv2018_clt_connect_1(&ctx), -1733);
  ::shutdown(pair[1], SHUT_RDWR);
  snprintf(link(ctx.slot).remote_ip, sizeof link(ctx.slot).remote_ip, "10.1.2.3");
  ctx.proxy_type = "HTTP";
  EXPECT_EQ(mv2018_clt_connect_1(&ctx), -1743);
  ctx.proxy_type = "SOCKS4";
  EXPECT_EQ(mv2018_clt_connect_1(&ctx), 0) << "another type opens no tunnel";
  EXPECT_EQ(mv2018_clt_connect_1(nullptr), -1723);
}

TEST_F(Tunnels, HttpRequestsWithAndWithoutCredentials) {
  LoopbackTcpServer target([](const QByteArray&) { return QByteArray("pong"); });
  {
    FakeProxy proxy(FakeProxy::Kind::Http, target.port());
    int fd = open(proxy.port());
    ASSERT_EQ(MV_ConnectHTTPProxyTunnel(fd, "10.1.2.3", 1888, "user", kPassword), 0);
    ASSERT_TRUE(proxy.waitForHandshake());
    EXPECT_EQ(proxy.seen().handshake,
              "CONNECT 10.1.2.3:1888 HTTP/1.0\r\nProxy-Authorization: Basic " +
                  QByteArray("user:").append(kPassword).toBase64() + "\r\n\r\n");
    EXPECT_EQ(roundTrip(fd), "pong");
  }
  {
    FakeProxy::Script script;
    script.httpReply = "HTTP/1.1 200 OK\r\nVia: fake\r\n\r\n";
    FakeProxy proxy(FakeProxy::Kind::Http, target.port(), script);
    int fd = open(proxy.port());
    ASSERT_EQ(MV_ConnectHTTPProxyTunnel(fd, "10.1.2.3", 1888, "user", ""), 0);
    ASSERT_TRUE(proxy.waitForHandshake());
    EXPECT_EQ(proxy.seen().handshake,
              "CONNECT 10.1.2.3:1888 HTTP/1.0\r\nHost: 10.1.2.3:1888\r\nUser-Agent: KRVOZolan/2.10 "
              "(OpenSSL 0.9.6)\r\n\r\n");
    EXPECT_EQ(roundTrip(fd), "pong");
  }
  // Credentials too long for the header: nothing is sent.
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  sockets.push_back(pair[0]);
  sockets.push_back(pair[1]);
  std::string user(60, 'u'), password(60, 'p');
  EXPECT_EQ(MV_ConnectHTTPProxyTunnel(pair[0], "10.1.2.3", 1888, user.c_str(), password.c_str()), -1);
  char probe;
  EXPECT_EQ(recv(pair[1], &probe, 1, MSG_DONTWAIT), -1);
  char header[256];
  EXPECT_EQ(MV_basic_auth(header, user.c_str(), password.substr(1).c_str()), header);
}

TEST_F(Tunnels, HttpRepliesThatFail) {
  struct Case {
    const char* name;
    QByteArray reply;
    const char* logged;
  } cases[] = {
      {"407", "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", "Proxy requires authorization"},
      {"403", "HTTP/1.1 403 Forbidden\r\nX: y\r\n\r\n", "HTTP1.1,Received error code 403 from proxy"},
      {"no status line", "\r\n", "HTTP1.0,Received error code 0 from proxy"},
      {"headers never end", "HTTP/1.0 200 OK\r\n", nullptr},
  };
  gatewaySettings().proxyLineWaitMs = 500;
  int failures = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProxy::Script script;
    script.httpReply = c.reply;
    FakeProxy proxy(FakeProxy::Kind::Http, 0, script);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(MV_ConnectHTTPProxyTunnel(open(proxy.port()), "10.1.2.3", 1888, "user", kPassword), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    if (c.logged) {
      EXPECT_EQ(logCount(c.logged), 1);
      EXPECT_EQ(logCount("1708"), ++failures);
    }
  }
  EXPECT_EQ(gatewayLog().find(kPassword), std::string::npos);
}

TEST_F(Tunnels, SilentProxyFailsWithinItsBound) {
  gatewaySettings().proxyLineWaitMs = 300;
  FakeProxy::Script script;
  script.silent = true;
  for (FakeProxy::Kind kind : {FakeProxy::Kind::Http, FakeProxy::Kind::Socks5}) {
    gatewaySettings().atomicInWaitMs = 300;
    FakeProxy proxy(kind, 0, script);
    auto start = std::chrono::steady_clock::now();
    int fd = open(proxy.port());
    int rc = kind == FakeProxy::Kind::Http
                 ? MV_ConnectHTTPProxyTunnel(fd, "10.1.2.3", 1888, "", "")
                 : MV_begin_socks5_relay(fd, "10.1.2.3", 1888, "127.0.0.1", "", "");
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(rc, -1);
    EXPECT_GE(took, std::chrono::milliseconds(250));
    EXPECT_LT(took, std::chrono::milliseconds(2000));
  }
}

TEST_F(Tunnels, RefreshBringsTheCacheInLineWithTheFile) {
  auto local = [](const std::string& text) {
    std::ofstream("rts/conf/mv_local.ini", std::ios::trunc) << text;
  };
  writeConf({{"mv_local.ini", "[Main]\nUseProxy=No\n[DIVEZ]\nIP.0=10.0.0.1\nIP.1=10.0.0.2\n"}});
  init_mvnet(8, 6);
  int slot = mv2018_new_mvthread();
  snprintf(link(slot).unit_id, sizeof link(slot).unit_id, "DIVEZ");
  local("[Main]\nUseProxy=Yes\nProxy.0=127.0.0.9\nProxy.0.Port=3128\nProxy.0.Type=HTTP\n"
        "[DIVEZ]\nUseLocalIP=yes\nIP.0=10.0.0.7\nIP.1=none\nIP.2=10.0.0.9\n");
  EXPECT_EQ(mv2018_set_proxy_from_ini(slot), 0);
  auto cached = [](const char* section, const char* key) {
    return MV_mvconf_text("rts/conf/mv_local.ini", section, key);
  };
  EXPECT_EQ(cached("DIVEZ", "UseLocalIP"), "Yes");
  EXPECT_EQ(cached("DIVEZ", "IP.0"), "10.0.0.7");
  EXPECT_EQ(cached("DIVEZ", "IP.1"), "") << "the old value is emptied, no dot stops the list";
  EXPECT_EQ(cached("DIVEZ", "IP.2"), "");
  EXPECT_EQ(cached("Main", "UseProxy"), "Yes");
  EXPECT_EQ(cached("Main", "Proxy.0"), "127.0.0.9");
  EXPECT_EQ(cached("Main", "Proxy.0.Port"), "3128");
  EXPECT_EQ(mv2018_proxy_count(), 1);
  // Values over 18 characters stop the refresh with nothing stored.
  local("[Main]\nUseProxy=Yes\nProxy.0=127.0.0.10\nProxy.0.User=" + std::string(19, 'u') + "\n");
  EXPECT_EQ(mv2018_set_proxy_from_ini(slot), -1);
  EXPECT_EQ(cached("Main", "Proxy.0"), "127.0.0.9");
  // No proxy in the file switches it off.
  local("[Main]\nUseProxy=Yes\n");
  EXPECT_EQ(mv2018_set_proxy_from_ini(slot), 0);
  EXPECT_EQ(cached("Main", "UseProxy"), "No");
}

// Whole sessions to the loopback gateway through a proxy.
class ProxySessions : public testref::LinkFixture {
 protected:
  ProxySessions() : gateway(identity) {
    setTradeCredentialStore(orvex::platform::createMemoryCredentialStore());
  }
  ~ProxySessions() override {
    stopAll();
    setTradeCredentialStore(nullptr);
    for (QProcess* p : processes) {
      p->kill();
      p->waitForFinished(3000);
      delete p;
    }
  }
  // A link to the gateway's address through the proxy of `main`.
  int connectThrough(const std::string& main) {
    testref::ConfFiles files =
        oneLink("CountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(gateway.port()) + "\n");
    files["mv_local.ini"] = "[Main]\n" + main;
    writeConf(files);
    startContext();
    startReceiver();
    return startLink(1);
  }
  static quint16 freePort() {
    orvex::testing::peer::Listener probe;
    return probe.port();
  }
  // Starts a proxy program and waits until it listens on `port`.
  bool startProgram(const QString& program, const QStringList& arguments, quint16 port) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return false;
    auto* p = new QProcess;
    processes.push_back(p);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(program, arguments);
    if (!p->waitForStarted(5000)) return false;
    return waitUntil([&] {
      int fd = orvex::testing::peer::connectLoopback(port);
      if (fd >= 0) ::close(fd);
      return fd >= 0;
    });
  }
  GatewayServer gateway;
  std::vector<QProcess*> processes;
};

TEST_F(ProxySessions, ThroughFakeSocks5WithANamedBoundAddress) {
  FakeProxy::Script script;
  script.socks5Reply = QByteArray("\x05\x00\x00\x03\x0a", 5) + QByteArray(12, 'n');
  FakeProxy socks(FakeProxy::Kind::Socks5, gateway.port(), script);
  int slot = connectThrough("UseProxy=Yes\nProxy.0=127.0.0.1\nProxy.0.Port=" +
                            std::to_string(socks.port()) + "\nProxy.0.Type=SOCKS5\n");
  ASSERT_TRUE(waitState(slot, kLinkReady));
  EXPECT_EQ(socks.seen().port, gateway.port());
  EXPECT_EQ(gateway.readyCount(), 1);
}

TEST_F(ProxySessions, ThroughFakeHttpProxy) {
  FakeProxy http(FakeProxy::Kind::Http, gateway.port());
  // The password comes from the credential store; a stale one in the file is not used.
  ASSERT_TRUE(storeTradeProxyPassword(kPassword));
  int slot = connectThrough("UseProxy=y\nProxy.0=127.0.0.1\nProxy.0.Port=" +
                            std::to_string(http.port()) + "\nProxy.0.Type=HTTP\nProxy.0.User=u\n"
                            "Proxy.0.PassWd=stale\n");
  ASSERT_TRUE(waitState(slot, kLinkReady));
  EXPECT_EQ(http.seen().user, "u");
  EXPECT_EQ(http.seen().password, kPassword);
  EXPECT_EQ(gatewayLog().find(kPassword), std::string::npos);
}

TEST_F(ProxySessions, ThroughMicrosocksWithUserAndPassword) {
  quint16 port = freePort();
  ASSERT_TRUE(startProgram("microsocks",
                           {"-i", "127.0.0.1", "-p", QString::number(port), "-u", "trader", "-P",
                            kPassword},
                           port));
  ASSERT_TRUE(storeTradeProxyPassword(kPassword));
  int slot = connectThrough("UseProxy=Yes\nProxy.0=127.0.0.1\nProxy.0.Port=" + std::to_string(port) +
                            "\nProxy.0.Type=SOCKS5\nProxy.0.User=trader\nProxy.0.PassWd=\n");
  EXPECT_TRUE(waitState(slot, kLinkReady)) << gatewayLog();
  EXPECT_EQ(gatewayLog().find(kPassword), std::string::npos);
}

TEST_F(ProxySessions, ThroughTinyproxy) {
  quint16 port = freePort();
  std::ofstream("tinyproxy.conf") << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\n"
                                  << "Allow 127.0.0.1\nConnectPort " << gateway.port()
                                  << "\nMaxClients 8\nLogLevel Warning\n";
  ASSERT_TRUE(startProgram("tinyproxy", {"-d", "-c", "tinyproxy.conf"}, port));
  int slot = connectThrough("UseProxy=Yes\nProxy.0=127.0.0.1\nProxy.0.Port=" + std::to_string(port) +
                            "\nProxy.0.Type=HTTP\n");
  EXPECT_TRUE(waitState(slot, kLinkReady)) << gatewayLog();
}

}  // namespace
}  // namespace zocomm
