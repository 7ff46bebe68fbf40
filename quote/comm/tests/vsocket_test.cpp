#include <gtest/gtest.h>

#include "quote/comm/answer_reader.h"
#include "quote/comm/vsocket.h"
#include "testing/fake_proxy.h"
#include "testing/peer_io.h"
#include "testing/quote_server.h"

#include <QDir>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace Orvex;
using orvex::testing::FakeProxy;
using orvex::testing::LoopbackQuoteServer;

namespace {

using Clock = std::chrono::steady_clock;

// An integer socket option of `fd`.
int intOption(int fd, int level, int name) {
  int v = 0;
  socklen_t len = sizeof v;
  getsockopt(fd, level, name, &v, &len);
  return v;
}

std::string ipv4Text(const SocketAddress_t& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a.address)->sin_addr, text, sizeof text);
  return text;
}

SocketProxy proxyAt(int type, quint16 port) {
  SocketProxy p;
  p.type = type;
  p.ip = "127.0.0.1";
  p.port = port;
  return p;
}

// Probes the quote server through whatever the socket is connected to.
bool monitorExchange(VSocket& socket) {
  const QByteArray probe = MakeMonitorRequest();
  if (!socket.SendExact(probe.constData(), probe.size())) return false;
  CSocketAnswerSource source(socket);
  CAnswerReader reader(1u << 16);
  if (reader.next(source) != CAnswerReader::Result::Answer) return false;
  monitorinfo info;
  return ReadMonitorAnswer(*reader.answer(), reinterpret_cast<const char*>(reader.answer()) + 37, info) &&
         info.ready == 1;
}

class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.answerMonitor(3, 5000, true);
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.SetTimeout(5));
  }
  bool through(FakeProxy& proxy, int type, bool needAuth = false, const std::string& user = "",
               const std::string& password = "", const char* host = "10.9.8.7") {
    SocketProxy p = proxyAt(type, proxy.port());
    p.needAuth = needAuth;
    p.username = user;
    p.password = password;
    return socket.ConnectProxy(host, 7709, p, 5);
  }

  LoopbackQuoteServer server;
  VSocket socket;
};

// A connected pair of sockets, for line and time-out tests.
struct Pair {
  Pair() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    mine = VSocket(AF_UNIX, fds[0]);
    peer = fds[1];
  }
  ~Pair() { ::close(peer); }
  void send(const char* text) { orvex::testing::peer::writeFull(peer, text, strlen(text)); }
  VSocket mine;
  int peer;
};

}  // namespace

TEST(VSocket, ResolveNeedsNumericAddressesOrLocalhost) {
  SocketAddress_t a;
  for (const char* local : {"localhost", "LocalHost", "LOCALHOST"}) {
    ASSERT_TRUE(VSocket::Resolve(AF_INET, local, 7709, a));
    EXPECT_EQ(ipv4Text(a), "127.0.0.1");
    EXPECT_EQ(a.length, 16u);
    EXPECT_EQ(ntohs(reinterpret_cast<sockaddr_in*>(&a.address)->sin_port), 7709);
  }
  for (const char* any : {"*", "", static_cast<const char*>(nullptr)}) {
    ASSERT_TRUE(VSocket::Resolve(AF_INET, any, 1, a));
    EXPECT_EQ(ipv4Text(a), "0.0.0.0");
  }
  EXPECT_FALSE(VSocket::Resolve(AF_INET, "quote.example", 1, a));
  EXPECT_FALSE(VSocket::Resolve(AF_INET, "::1", 1, a));
  ASSERT_TRUE(VSocket::Resolve(AF_INET6, "::1", 1, a));
  EXPECT_EQ(a.length, 28u);
  EXPECT_FALSE(VSocket::Resolve(AF_UNIX, "localhost", 1, a));
}

TEST(VSocket, WithoutDescriptorEverythingFails) {
  VSocket s;
  char b[4];
  EXPECT_EQ(s.GetFd(), -1);
  EXPECT_FALSE(s.Select(0, 2));
  EXPECT_FALSE(s.Connect("127.0.0.1", 1, 1));
  EXPECT_FALSE(s.ConnectProxy("127.0.0.1", 1, SocketProxy(), 1));
  EXPECT_FALSE(s.SendExact("x", 1));
  EXPECT_FALSE(s.ReadExact(b, 1));
  EXPECT_FALSE(s.SetTimeout(1));
  EXPECT_FALSE(s.SetKeepAlive(7, 1));
  EXPECT_FALSE(s.SetBlock(true));
  EXPECT_TRUE(s.Close());
  int port = -1;
  EXPECT_EQ(s.GetPeerName(port), "");
}

TEST(VSocket, ConnectsListensAndNamesBothEnds) {
  VSocket listener;
  ASSERT_TRUE(listener.Create());
  ASSERT_TRUE(listener.Bind(0, true));
  ASSERT_TRUE(listener.Listen());
  int port = 0;
  EXPECT_EQ(listener.GetSockName(port), "127.0.0.1");
  ASSERT_GT(port, 0);

  VSocket client;
  ASSERT_TRUE(client.Create());
  ASSERT_TRUE(client.GetBlock());
  ASSERT_TRUE(client.Connect("localhost", port, 3));
  EXPECT_TRUE(client.GetBlock());  // blocking mode restored
  VSocket accepted;
  ASSERT_TRUE(listener.Accept(accepted));
  int peerPort = 0;
  EXPECT_EQ(accepted.GetPeerName(peerPort), "127.0.0.1");
  int clientPort = 0;
  client.GetSockName(clientPort);
  EXPECT_EQ(peerPort, clientPort);
  EXPECT_TRUE(client.IsConnected());
  EXPECT_FALSE(client.Select(1, 3));

  EXPECT_EQ(intOption(client.GetFd(), IPPROTO_TCP, TCP_NODELAY), 1);

  VSocket moved = std::move(client);
  EXPECT_EQ(client.GetFd(), -1);
  ASSERT_TRUE(moved.SendExact("ping", 4));
  char got[4];
  ASSERT_TRUE(accepted.ReadExact(got, 4));
  EXPECT_EQ(std::string(got, 4), "ping");
}

TEST(VSocket, AClosedPortFailsWellBeforeTheTimeOut) {
  quint16 port = 0;
  ::close(orvex::testing::peer::listenLoopback(port));
  VSocket s;
  ASSERT_TRUE(s.Create());
  const auto start = Clock::now();
  EXPECT_FALSE(s.Connect("127.0.0.1", port, 5));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(s.Connect("not.numeric", port, 5));
}

TEST(VSocket, KeepAliveAndTimeOutReachTheDescriptor) {
  VSocket s;
  ASSERT_TRUE(s.Create());
  ASSERT_TRUE(s.SetKeepAlive(7, 1));
  EXPECT_EQ(intOption(s.GetFd(), SOL_SOCKET, SO_KEEPALIVE), 1);
  EXPECT_EQ(intOption(s.GetFd(), IPPROTO_TCP, TCP_KEEPIDLE), 7);
  EXPECT_EQ(intOption(s.GetFd(), IPPROTO_TCP, TCP_KEEPINTVL), 1);
  EXPECT_EQ(intOption(s.GetFd(), IPPROTO_TCP, TCP_KEEPCNT), 5);
  ASSERT_TRUE(s.SetTimeout(10));
  timeval tv{};
  socklen_t len = sizeof tv;
  getsockopt(s.GetFd(), SOL_SOCKET, SO_RCVTIMEO, &tv, &len);
  EXPECT_EQ(tv.tv_sec, 10);
  getsockopt(s.GetFd(), SOL_SOCKET, SO_SNDTIMEO, &tv, &len);
  EXPECT_EQ(tv.tv_sec, 10);
}

TEST(VSocket, LinesEndOnlyAtCarriageReturnLineFeed) {
  Pair p;
  char line[64];
  p.send("HTTP/1.1 200 OK\r\n");
  ASSERT_TRUE(p.mine.ReceiveLine(line, sizeof line));
  EXPECT_STREQ(line, "HTTP/1.1 200 OK");
  p.send("a\nb\r\n");
  ASSERT_TRUE(p.mine.ReceiveLine(line, sizeof line));
  EXPECT_STREQ(line, "a\nb");
  p.send("0123456789");
  EXPECT_FALSE(p.mine.ReceiveLine(line, 10));
  p.send("xy");
  ::shutdown(p.peer, SHUT_WR);
  EXPECT_FALSE(p.mine.ReceiveLine(line, sizeof line));
  EXPECT_STREQ(line, "xy");
}

TEST(VSocket, AReadTimesOutAndASendToAClosedPeerFails) {
  Pair p;
  ASSERT_TRUE(p.mine.SetTimeout(1));
  char b[8];
  const auto start = Clock::now();
  EXPECT_FALSE(p.mine.ReadExact(b, 8));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
  ::close(p.peer);
  p.peer = ::socket(AF_UNIX, SOCK_STREAM, 0);  // closed again by the pair
  const std::string big(1 << 16, 'x');
  EXPECT_FALSE(p.mine.SendExact(big.data(), int(big.size())));  // no SIGPIPE
}

TEST(VSocket, CloseFromAnotherThreadWakesABlockedRead) {
  Pair p;
  std::atomic<bool> done{false};
  bool result = true;
  std::thread reader([&] {
    char b[4];
    result = p.mine.ReadExact(b, 4);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = Clock::now();
  EXPECT_TRUE(p.mine.Close());
  reader.join();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(done.load());
  EXPECT_FALSE(result);
  EXPECT_EQ(p.mine.GetFd(), -1);
}

TEST_F(ProxyTest, NoProxyConnectsStraightToTheServer) {
  ASSERT_TRUE(socket.ConnectProxy("127.0.0.1", server.port(), SocketProxy(), 5));
  EXPECT_TRUE(monitorExchange(socket));
}

TEST_F(ProxyTest, HttpConnectSendsBasicCredentialsAndOpensTheTunnel) {
  FakeProxy proxy(FakeProxy::Kind::Http, server.port());
  ASSERT_TRUE(through(proxy, SocketProxy::Http, true, "user", "pass"));
  const FakeProxy::Seen seen = proxy.seen();
  EXPECT_EQ(seen.handshake,
            "CONNECT 10.9.8.7:7709 HTTP/1.1\r\nProxy-Connection: Keep-Alive\r\n"
            "Connection: Keep-Alive\r\nProxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n");
  EXPECT_EQ(seen.user, "user");
  EXPECT_EQ(seen.password, "pass");
  EXPECT_TRUE(monitorExchange(socket));
}

TEST_F(ProxyTest, HttpConnectWithoutAuthSendsNoCredentials) {
  FakeProxy proxy(FakeProxy::Kind::Http, server.port());
  ASSERT_TRUE(through(proxy, SocketProxy::Http, false, "user", "pass"));
  EXPECT_FALSE(proxy.seen().handshake.contains("Proxy-Authorization"));
  EXPECT_EQ(proxy.seen().host, "10.9.8.7");
  EXPECT_EQ(proxy.seen().port, 7709);
}

TEST_F(ProxyTest, HttpRepliesAreReadToTheirEnd) {
  struct Case {
    const char* reply;
    bool ok;
  } cases[] = {
      {"HTTP/1.0 200 Connection established\r\n\r\n", true},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3\r\nabc\r\n0\r\n", true},
      {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort", false},
  };
  for (const Case& c : cases) {
    FakeProxy::Script script;
    script.httpReply = c.reply;
    FakeProxy proxy(FakeProxy::Kind::Http, server.port(), script);
    ASSERT_TRUE(socket.Create());
    socket.SetTimeout(2);
    EXPECT_EQ(through(proxy, SocketProxy::Http), c.ok) << c.reply;
    // What follows the reply is the server's stream, aligned.
    if (c.ok) {
      EXPECT_TRUE(monitorExchange(socket)) << c.reply;
    }
  }
}

TEST_F(ProxyTest, Socks5WithoutAuthenticationConnectsByName) {
  FakeProxy proxy(FakeProxy::Kind::Socks5, server.port());
  ASSERT_TRUE(through(proxy, SocketProxy::Socks5));
  const FakeProxy::Seen seen = proxy.seen();
  EXPECT_EQ(seen.methods, QByteArray("\x00\x02", 2));
  EXPECT_EQ(seen.host, "10.9.8.7");
  EXPECT_EQ(seen.port, 7709);
  // greeting, then the connect request right after the method reply
  EXPECT_EQ(seen.handshake, QByteArray("\x05\x02\x00\x02\x05\x01\x00\x03\x08" "10.9.8.7\x1e\x1d", 19));
  EXPECT_TRUE(monitorExchange(socket));
}

TEST_F(ProxyTest, Socks5UserAndPassword) {
  FakeProxy::Script script;
  script.socks5Method = 2;
  FakeProxy granted(FakeProxy::Kind::Socks5, server.port(), script);
  ASSERT_TRUE(through(granted, SocketProxy::Socks5, true, "user", "pass"));
  EXPECT_EQ(granted.seen().user, "user");
  EXPECT_EQ(granted.seen().password, "pass");
  EXPECT_TRUE(monitorExchange(socket));

  FakeProxy noAuth(FakeProxy::Kind::Socks5, server.port(), script);
  ASSERT_TRUE(socket.Create());
  EXPECT_FALSE(through(noAuth, SocketProxy::Socks5, false));

  script.socks5AuthReply = QByteArray("\x01\x01", 2);
  FakeProxy refused(FakeProxy::Kind::Socks5, server.port(), script);
  ASSERT_TRUE(socket.Create());
  EXPECT_FALSE(through(refused, SocketProxy::Socks5, true, "user", "wrong"));
}

TEST_F(ProxyTest, Socks5RepliesOtherThanSucceededIPv4Fail) {
  for (const QByteArray& reply : {QByteArray("\x05\x00\x00\x04\x00\x00\x00\x00\x00\x00", 10),
                                  QByteArray("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10)}) {
    FakeProxy::Script script;
    script.socks5Reply = reply;
    FakeProxy proxy(FakeProxy::Kind::Socks5, server.port(), script);
    ASSERT_TRUE(socket.Create());
    socket.SetTimeout(2);
    EXPECT_FALSE(through(proxy, SocketProxy::Socks5));
  }
}

TEST_F(ProxyTest, Socks4aSendsTheNameAfterTheMarkerAddress) {
  FakeProxy proxy(FakeProxy::Kind::Socks4a, server.port());
  ASSERT_TRUE(through(proxy, SocketProxy::Socks4A));
  EXPECT_EQ(proxy.seen().handshake, QByteArray("\x04\x01\x1e\x1d\x00\x00\x00\x01\x00" "10.9.8.7\x00", 18));
  EXPECT_TRUE(monitorExchange(socket));

  FakeProxy::Script script;
  script.socks4Reply = QByteArray("\x04\x5a\x00\x00\x00\x00\x00\x00", 8);  // version echoed
  FakeProxy echo(FakeProxy::Kind::Socks4a, server.port(), script);
  ASSERT_TRUE(socket.Create());
  EXPECT_TRUE(through(echo, SocketProxy::Socks4A));

  script.socks4Reply = QByteArray("\x00\x5b\x00\x00\x00\x00\x00\x00", 8);
  FakeProxy rejected(FakeProxy::Kind::Socks4a, server.port(), script);
  ASSERT_TRUE(socket.Create());
  EXPECT_FALSE(through(rejected, SocketProxy::Socks4A));
}

TEST_F(ProxyTest, Socks4AndSystemSettingsFailAfterReachingTheProxy) {
  for (int type : {int(SocketProxy::Socks4), int(SocketProxy::System), 9}) {
    FakeProxy proxy(FakeProxy::Kind::Http, server.port());
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(through(proxy, type));
    EXPECT_TRUE(socket.IsConnected());  // left connected to the proxy
    socket.Close();
    ASSERT_TRUE(proxy.waitForHandshake());
    EXPECT_TRUE(proxy.seen().handshake.isEmpty());
  }
}

TEST_F(ProxyTest, OverlongFieldsAreRefusedBeforeAnythingIsSent) {
  const std::string longText(256, 'h');
  const std::string fits(255, 'u');
  struct Case {
    FakeProxy::Kind kind;
    int type;
    std::string host, user, password;
  } cases[] = {
      {FakeProxy::Kind::Http, SocketProxy::Http, longText, "u", "p"},
      {FakeProxy::Kind::Http, SocketProxy::Http, "10.0.0.1", longText, "p"},
      {FakeProxy::Kind::Http, SocketProxy::Http, "10.0.0.1\r\nX-Injected: 1", "u", "p"},
      {FakeProxy::Kind::Socks5, SocketProxy::Socks5, longText, "u", "p"},
      {FakeProxy::Kind::Socks5, SocketProxy::Socks5, "10.0.0.1", fits, longText},
      {FakeProxy::Kind::Socks4a, SocketProxy::Socks4A, longText, "", ""},
  };
  for (const Case& c : cases) {
    FakeProxy proxy(c.kind, server.port());
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(through(proxy, c.type, true, c.user, c.password, c.host.c_str()));
    socket.Close();
    ASSERT_TRUE(proxy.waitForHandshake());
    EXPECT_TRUE(proxy.seen().handshake.isEmpty()) << c.host.substr(0, 20);
  }
  // 255 bytes still fit a length byte.
  FakeProxy::Script script;
  script.socks5Method = 2;
  FakeProxy proxy(FakeProxy::Kind::Socks5, server.port(), script);
  ASSERT_TRUE(socket.Create());
  EXPECT_TRUE(through(proxy, SocketProxy::Socks5, true, fits, fits));
  EXPECT_EQ(proxy.seen().user.size(), 255);
}

TEST(QuoteServerProgram, AnswersTheMonitorProbeOnItsPrintedPort) {
  QProcess server;
  server.start(QDir(qEnvironmentVariable("ORVEX_APPDIR")).filePath("quoteserver"), QStringList());
  ASSERT_TRUE(server.waitForStarted(5000));
  ASSERT_TRUE(server.waitForReadyRead(10000));
  const QByteArray line = server.readLine().trimmed();
  ASSERT_TRUE(line.startsWith("port ")) << line.constData();
  VSocket socket;
  ASSERT_TRUE(socket.Create());
  ASSERT_TRUE(socket.SetTimeout(5));
  ASSERT_TRUE(socket.Connect("127.0.0.1", line.mid(5).toInt(), 5));
  EXPECT_TRUE(monitorExchange(socket));
  server.terminate();
  EXPECT_TRUE(server.waitForFinished(10000));
  EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(server.exitCode(), 0);
}
