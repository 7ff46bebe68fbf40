// The built-in quote connection: server ranking, the receive cycle against
// loopback servers, its handler calls, keep-alive and the stock-key map.
#include <gtest/gtest.h>

#include "quote/comm/dorv_communication.h"
#include "quote/comm/stock_code.h"
#include "quote/comm/tests/comm_test_support.h"
#include "testing/log_capture.h"
#include "testing/peer_io.h"
#include "testing/wait.h"

#include <QDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>

using namespace Orvex;
using commtest::Event;
using commtest::RecordingHandler;
using commtest::serverAt;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::waitUntil;

namespace {

std::vector<ServerResult> listOf(std::initializer_list<const LoopbackQuoteServer*> servers, int type = 1) {
  std::vector<ServerResult> list;
  for (const LoopbackQuoteServer* s : servers) list.emplace_back(serverAt(s->port(), type));
  return list;
}

monitorinfo monitor(int users, int maxUsers, bool ready) {
  const QByteArray body = orvex::testing::monitorBody(users, maxUsers, ready);
  monitorinfo info;
  // Copied from the bytes a server would send, so the ranking sees the layout used on the wire.
  std::memcpy(&info, body.constData(), sizeof info);
  return info;
}

TEST(ServerRanking, GradesAndKeys) {
  using std::chrono::nanoseconds;
  // The load is users * 1000 / maxUsers, rounded down: 2500 of 5000 gives 500 and 10 of 800 gives
  // 12. A maximum above 1000 makes a server Large. Negative users count as 0. The last case works
  // out at 10^12 and is capped at 0xFFFFFFFE, one below the value reserved for servers without a
  // maximum.
  struct Case {
    int users, maxUsers;
    bool ready;
    uint64_t grade, load;
  } cases[] = {
      {2500, 5000, true, ServerResult::Large, 500},
      {10, 800, true, ServerResult::Small, 12},
      {0, 1000, true, ServerResult::Small, 0},
      {0, 1001, true, ServerResult::Large, 0},
      {5, 0, true, ServerResult::Small, 0xFFFFFFFFu},   // no maximum: last of the ready
      {5, -3, true, ServerResult::Small, 0xFFFFFFFFu},
      {-7, 3000, true, ServerResult::Large, 0},
      {2000000000, 2, true, ServerResult::Small, 0xFFFFFFFEu},
  };
  for (const Case& c : cases) {
    ServerResult r;
    r.rank(monitor(c.users, c.maxUsers, c.ready), nanoseconds(1234));
    EXPECT_TRUE(r.ready);
    EXPECT_EQ(r.grade, c.grade) << c.users << "/" << c.maxUsers;
    // The sort key holds the load in its upper 32 bits and the probe time in nanoseconds in the
    // lower 32, so time decides only between equal loads.
    EXPECT_EQ(r.sortKey >> 32, c.load) << c.users << "/" << c.maxUsers;
    EXPECT_EQ(r.sortKey & 0xFFFFFFFFu, 1234u);
  }
  ServerResult notReady;
  notReady.rank(monitor(1, 5000, false), nanoseconds(10));
  EXPECT_FALSE(notReady.ready);
  EXPECT_EQ(notReady.grade, ServerResult::kNone);
  EXPECT_EQ(notReady.sortKey, ServerResult::kNone);

  ServerResult slow;
  // 9 seconds are 9,000,000,000 ns, more than the 4,294,967,295 that fit in 32 bits. Without the
  // cap the excess would spill into the load.
  slow.rank(monitor(0, 5000, true), std::chrono::seconds(9));
  EXPECT_EQ(slow.sortKey & 0xFFFFFFFFu, 0xFFFFFFFFu);  // the time saturates, the load stays
  EXPECT_EQ(slow.sortKey >> 32, 0u);

  // Ready before silent before not ready; a ready server without maximum
  // after every other ready one.
  ServerResult silent;
  silent.rankNoAnswer();
  ServerResult unlimited;
  unlimited.rank(monitor(0, 0, true), nanoseconds(1));
  ServerResult small;
  // Load 998 and a long probe time, yet still ahead of the server without a maximum, whose load is
  // the highest value possible.
  small.rank(monitor(799, 800, true), nanoseconds(999999));
  EXPECT_TRUE(small < unlimited);
  EXPECT_TRUE(unlimited < silent);
  EXPECT_TRUE(silent < notReady);
}

TEST(ServerRanking, ProbesRankLoopbackServersAndLateProbesCountAsSilent) {
  commtest::QuickSettings quick;
  LoopbackQuoteServer a, b, c, late, unready;
  a.answerMonitor(2500, 5000, true);
  b.answerMonitor(10, 800, true);
  c.answerMonitor(300, 3000, true);
  // The 1800 ms stay below the 2 second probeIoSeconds, so this probe does succeed, only after the
  // ranking has ended.
  late.answerMonitor(0, 10000, true, 1800);  // would rank first, but answers after the wait
  unready.answerMonitor(0, 10000, false);
  std::vector<ServerResult> list = listOf({&late, &unready, &a, &b, &c});

  CDorvCommunication::sortBestServer(list, 1);  // the designed one-second wait

  ASSERT_EQ(list.size(), 5u);
  // The grade outranks the load: c (load 100) and a (load 500) are Large and come before b, which
  // is Small despite its load of 12.
  EXPECT_EQ(list[0].port, c.port());
  EXPECT_EQ(list[1].port, a.port());
  EXPECT_EQ(list[2].port, b.port());
  EXPECT_EQ(list[3].port, late.port());
  EXPECT_EQ(list[4].port, unready.port());
  EXPECT_EQ(list[0].sortKey >> 32, 100u);
  EXPECT_EQ(list[1].sortKey >> 32, 500u);
  EXPECT_EQ(list[3].grade, uint64_t(ServerResult::NoAnswer));
  EXPECT_EQ(list[3].index, 0u);  // its place before the sort
  EXPECT_EQ(list[4].grade, ServerResult::kNone);

  // The late probe finishes later, and leaves the ranked list alone.
  const std::vector<ServerResult> ranked = list;
  ASSERT_TRUE(waitUntil([&] { return late.requests().size() == 1 && late.openClients() == 0; }));
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].port, ranked[i].port);
    EXPECT_EQ(list[i].grade, ranked[i].grade);
    EXPECT_EQ(list[i].sortKey, ranked[i].sortKey);
  }
}

TEST(ServerProbe, MonitorExchange) {
  commtest::QuickSettings quick;
  LoopbackQuoteServer server;
  server.answerMonitor(42, 4200, true);
  monitorinfo info;
  ASSERT_TRUE(CDorvCommunication::HOST_MONITOR_INFO("127.0.0.1", server.port(), info));
  EXPECT_EQ(info.users, 42);
  EXPECT_EQ(info.maxUsers, 4200);
  const auto probes = server.requests();
  ASSERT_EQ(probes.size(), 1);
  EXPECT_EQ(probes[0].raw.size(), 31);
  // Probes carry id 0, which sets them apart from heartbeats of the same type.
  EXPECT_EQ(probes[0].requestId, 0u);
  EXPECT_FALSE(CDorvCommunication::HOST_MONITOR_INFO("127.0.0.1", orvex::testing::peer::refusingPort(), info));

  LoopbackQuoteServer mute;  // answers nothing: the I/O time-out ends the probe
  // Shortens the wait for the silent server from 2 seconds to 1.
  commSettings().probeIoSeconds = 1;
  EXPECT_FALSE(CDorvCommunication::HOST_MONITOR_INFO("127.0.0.1", mute.port(), info));
}

// The keep-alive settings of the client socket connected to `port`.
struct KeepAlive {
  int on = 0, idle = 0, interval = 0, count = 0;
};
// Looks through the process's own descriptors for sockets whose peer has the given port. The
// server runs in this process too, but its accepted sockets have the client's port as peer and do
// not match. Connections without keep-alive are passed over. The result is the number found, so a
// caller can insist on exactly one; out describes the last.
int keepAliveSockets(quint16 port, KeepAlive& out) {
  int found = 0;
  // Socket entries here are links without a real target, which QDir lists only with the System
  // filter.
  for (const QString& name : QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
    const int fd = name.toInt();
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    // Fails for ordinary files and for sockets that are not connected, which are skipped that way.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 || peer.sin_family != AF_INET ||
        ntohs(peer.sin_port) != port)
      continue;
    KeepAlive k;
    socklen_t n = sizeof(int);
    ::getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &k.on, &n);
    if (!k.on) continue;
    ::getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &k.idle, &n);
    ::getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &k.interval, &n);
    ::getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &k.count, &n);
    out = k;
    ++found;
  }
  return found;
}

// The connection keeps a plain pointer to the handler and calls it from its own thread. Each test
// holds its link in a local, so the link is gone before the handler is.
class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { server.answerMonitor(10, 5000, true); }
  // The thread starts on construction, so server answers and settings have to be in place before
  // this is called.
  std::unique_ptr<CDorvCommunication> open(int level, std::vector<ServerResult> list) {
    return std::make_unique<CDorvCommunication>(level, &handler, std::move(list));
  }

  commtest::QuickSettings quick;
  LoopbackQuoteServer server;
  RecordingHandler handler;
};

TEST_F(ConnectionTest, AnEmptyListEndsTheThreadWithoutACall) {
  auto link = open(1, {});
  orvex::testing::settle(150);
  EXPECT_FALSE(link->isConnected());
  EXPECT_TRUE(link->serverInfo().address.isEmpty());
  // Destruction waits for the thread, so the list read afterwards is final. With no servers given
  // there is not even the degeneration call that other links make on their way out.
  link.reset();
  EXPECT_TRUE(handler.events().isEmpty());
}

TEST_F(ConnectionTest, ConnectsWithKeepAliveAndHandsOnAnswers) {
  auto link = open(1, listOf({&server}));
  ASSERT_TRUE(handler.waitFor(Event::Connected));
  EXPECT_TRUE(link->isConnected());
  EXPECT_EQ(link->serverInfo().port, server.port());
  EXPECT_EQ(link->serverInfo().address, "127.0.0.1");

  KeepAlive k;
  ASSERT_EQ(keepAliveSockets(server.port(), k), 1);
  EXPECT_EQ(k.idle, 7);
  EXPECT_EQ(k.interval, 1);
  EXPECT_EQ(k.count, 5);

  // A good answer, a header alone, a body that does not inflate (the link
  // stays), then another good one.
  ASSERT_TRUE(waitUntil([&] { return server.openClients() == 1; }));
  // The body is marked as compressed but is no valid stream. Its length in the header is right, so
  // the receiver can still find the start of the next frame.
  auto broken = commtest::frame(5, 0, 4031, QByteArray(100, 'x'));
  broken.compress = true;
  broken.rawLength = 101;
  // Sent as one block, so the receiver has to split the four frames by their lengths.
  server.sendToAll(commtest::frame(3, 1, 4031, "body").encode() + commtest::frame(4, 0, 1360, "").encode() +
                   broken.encode() + commtest::frame(6, 0, 4031, "after").encode());
  ASSERT_TRUE(handler.waitFor(Event::Data, 3));
  const QList<Event> events = handler.events();
  QList<QByteArray> answers;
  for (const Event& e : events)
    if (e.kind == Event::Data) answers.append(e.answer);
  ASSERT_EQ(answers.size(), 3);
  EXPECT_EQ(answers[0].mid(kAnswerHeaderSize), "body");
  EXPECT_EQ(answers[1].size(), kAnswerHeaderSize);
  EXPECT_EQ(answers[2].mid(kAnswerHeaderSize), "after");
  // Needs no wait: the broken frame came before the third good one, so its error is already
  // recorded.
  ASSERT_EQ(handler.count(Event::Error), 1);
  for (const Event& e : events)
    if (e.kind == Event::Error) {
      EXPECT_EQ(e.text, QString("协议包解压缩失败"));
    }
  EXPECT_TRUE(link->isConnected());
}

TEST_F(ConnectionTest, ALostLinkReconnectsToTheRankedList) {
  auto link = open(1, listOf({&server}));
  ASSERT_TRUE(handler.waitFor(Event::Connected));
  ASSERT_TRUE(commtest::dropAccepted(server));
  ASSERT_TRUE(handler.waitFor(Event::Connected, 2));
  // The exact list also shows that a loss at level 1 brings no degeneration as long as the server
  // can be reached again.
  EXPECT_EQ(handler.kinds(), (QList<Event::Kind>{Event::Connected, Event::Disconnected, Event::Connected}));
  EXPECT_EQ(handler.events()[1].text, QString("接收协议包头出错"));
  EXPECT_EQ(handler.count(Event::Degeneration), 0);
}

TEST_F(ConnectionTest, DestroyingAConnectedLinkReportsTheLossThenDegeneration) {
  auto link = open(1, listOf({&server}));
  ASSERT_TRUE(handler.waitFor(Event::Connected));
  link.reset();
  // Compared without waiting, because both calls are made before the destructor returns. The loss
  // has the same text as one caused by the server.
  EXPECT_EQ(handler.kinds(), (QList<Event::Kind>{Event::Connected, Event::Disconnected, Event::Degeneration}));
  EXPECT_EQ(handler.events()[1].text, QString("接收协议包头出错"));
}

TEST_F(ConnectionTest, WithoutSwitchingAFailedConnectEndsTheThread) {
  quick.config().setAutoSwitchServer(false);
  // The probe passes; the link itself then goes through a proxy nobody runs.
  const quint16 deadProxy = orvex::testing::peer::refusingPort();
  // The proxy is installed while the probe is being answered, so the probe has connected already
  // and only the link that follows runs into the dead port.
  server.onRequest(21, [this, deadProxy](const orvex::testing::QuoteRequestFrame& r) {
    ProxyInfo proxy;
    proxy.type = PROXY_SOCKS5;
    proxy.ip = "127.0.0.1";
    proxy.port = deadProxy;
    quick.config().setProxyInfo(proxy);
    return QList<orvex::testing::QuoteAnswerFrame>{
        orvex::testing::answerTo(r, orvex::testing::monitorBody(1, 5000, true))};
  });
  orvex::testing::LogCapture log;
  auto link = open(1, listOf({&server}));
  ASSERT_TRUE(handler.waitFor(Event::Degeneration));
  // A failed connect is reported as a disconnect although no connect came before it, so a handler
  // must not expect the two in pairs.
  EXPECT_EQ(handler.kinds(), (QList<Event::Kind>{Event::Disconnected, Event::Degeneration}));
  EXPECT_EQ(handler.events()[0].text, QString("连接服务器超时"));
  EXPECT_TRUE(log.contains(QString("连接行情服务器:127.0.0.1:%1超时").arg(server.port())));
  // Three times noServerPause, so a second cycle would have sent its probe by now.
  orvex::testing::settle(300);
  EXPECT_EQ(server.requests().size(), 1);  // no second cycle
}

TEST_F(ConnectionTest, LevelTwoDegeneratesOnceAfterALossWhenNoServerIsReady) {
  orvex::testing::LogCapture log;
  auto link = open(2, listOf({&server}, 2));
  ASSERT_TRUE(handler.waitFor(Event::Connected));
  // Made unready before the drop; otherwise the link could simply reconnect and would not
  // degenerate.
  server.answerMonitor(10, 5000, false);
  ASSERT_TRUE(commtest::dropAccepted(server));
  ASSERT_TRUE(handler.waitFor(Event::Degeneration));
  const int probes = server.requests().size();
  // Further cycles find no ready server and stay quiet.
  ASSERT_TRUE(waitUntil([&] { return server.requests().size() >= probes + 2; }));
  EXPECT_EQ(handler.count(Event::Degeneration), 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, "all server are broken: type=2"));
  EXPECT_TRUE(log.contains(QtWarningMsg, "Level2行情源全部不可用，退化到Level1"));

  // Another connection and loss: one more.
  server.answerMonitor(10, 5000, true);
  ASSERT_TRUE(handler.waitFor(Event::Connected, 2));
  server.answerMonitor(10, 5000, false);
  ASSERT_TRUE(commtest::dropAccepted(server));
  ASSERT_TRUE(handler.waitFor(Event::Degeneration, 2));
}

TEST_F(ConnectionTest, LevelOneNeverDegeneratesForUnreadyServers) {
  server.answerMonitor(10, 5000, false);
  auto link = open(1, listOf({&server}));
  // One probe per cycle, so three of them mean that repeated cycles have found no ready server.
  ASSERT_TRUE(waitUntil([&] { return server.requests().size() >= 3; }));
  EXPECT_EQ(handler.count(Event::Degeneration), 0);
  EXPECT_EQ(handler.count(Event::Connected), 0);
  link.reset();
  EXPECT_EQ(handler.kinds(), QList<Event::Kind>{Event::Degeneration});  // only on the way out
}

// A sub-request of `type` for stock (market, code) at the offsets its type uses.
QByteArray tickRequest(int16_t type, uint32_t id) {
  QByteArray sub(kRequestHeaderSize + 40, '\0');
  FillRequestHeader(sub.data(), id, 0, 40);
  char* payload = sub.data() + kRequestHeaderSize;
  // The payload holds the type at offset 0, the market at 2 and the code at 4. The rest of the 40
  // bytes stays zero, which also ends the six-character code.
  std::memcpy(payload, &type, 2);
  const int16_t market = 1;
  std::memcpy(payload + 2, &market, 2);
  std::memcpy(payload + 4, "600000", 6);
  return sub;
}

TEST_F(ConnectionTest, RequestsWhoseAnswersNameNoStockFileTheStockKey) {
  auto link = open(1, listOf({&server}));
  long long key = 0;
  const QByteArray early = tickRequest(4069, 70);
  // Sent before the link is up: the call fails, and a request that was not sent must leave no key
  // behind.
  EXPECT_FALSE(link->sendRequest(reinterpret_cast<const tagReqHeader*>(early.constData())));
  EXPECT_FALSE(link->stockKeyOf(70, key));

  ASSERT_TRUE(handler.waitFor(Event::Connected));
  const QByteArray tick = tickRequest(4069, 71);
  ASSERT_TRUE(link->sendRequest(reinterpret_cast<const tagReqHeader*>(tick.constData())));
  // Asked right after sending, so the key has to be filed by the time sendRequest returns,
  // whenever the answer may come.
  ASSERT_TRUE(link->stockKeyOf(71, key));
  EXPECT_EQ(key, GetNKey(1, "600000"));
  // The third argument takes the entry out with the lookup, which is why the next call finds
  // nothing.
  ASSERT_TRUE(link->stockKeyOf(71, key, true));
  EXPECT_FALSE(link->stockKeyOf(71, key));

  const QByteArray other = tickRequest(4031, 72);  // names its stock itself
  ASSERT_TRUE(link->sendRequest(reinterpret_cast<const tagReqHeader*>(other.constData())));
  EXPECT_FALSE(link->stockKeyOf(72, key));
  // Request 72 went out after 71 on the same link, so once it has arrived 71 can be checked too.
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& r : server.requests())
      if (r.requestId == 72) return true;
    return false;
  }));
  for (const auto& r : server.requests())
    if (r.requestId == 71) {
      // The bytes go out exactly as given, header included.
      EXPECT_EQ(r.raw, tick);
    }
}

}  // namespace
