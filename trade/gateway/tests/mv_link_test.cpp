// Links against the loopback gateway: the hand-shake, its frames and items,
// pings, classification, the gateway-answer checks and the time limits.
#include "trade/gateway/mv_link.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryFile>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "testing/gateway_server.h"
#include "testing/log_capture.h"
#include "testing/loopback.h"
#include "testing/peer_io.h"
#include "testing/wait.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_link_exchange.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_list.h"
#include "trade/gateway/mv_receiver.h"
#include "trade/gateway/mv_request.h"
#include "trade/gateway/tests/link_fixture.h"
#include "trade/gateway/tests/openssl_reference.h"

namespace zocomm {
namespace {

using orvex::testing::GatewayServer;
using orvex::testing::waitUntil;
using testref::Bytes;

// Keeps the order of the items, so comparing with a full vector also catches a swapped, repeated
// or additional item.
std::vector<unsigned char> tags(const GatewayServer::Frame& f) {
  std::vector<unsigned char> t;
  for (const auto& item : f.items) t.push_back(item.tag);
  return t;
}

// Runs real link threads against a server on the loopback address. Since the threads work on their
// own, tests wait for a state, a log line or a frame instead of expecting it right after a call.
class Links : public testref::LinkFixture {
 protected:
  // A link to the gateway, the receive loop running; its slot.
  int connect(GatewayServer& gateway, const std::string& more = "") {
    // The port is picked at run time, so the settings can be written only once the gateway object
    // exists.
    writeConf(oneLink("CountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(gateway.port()) + "\n", more));
    startContext();
    startReceiver();
    // Returns as soon as the client thread is started. The hand-shake goes on in the background,
    // so callers wait for the state they need with waitState.
    return startLink(1);
  }
  // Frames of one connection that carry `tag`.
  static std::vector<GatewayServer::Frame> framesWith(const GatewayServer& gateway,
                                                       unsigned char tag, int connection = 0) {
    // Connections count from 0, and a reconnect gets the next number. With the default argument a
    // test sees the first connection's frames alone, even after the client has come back.
    std::vector<GatewayServer::Frame> out;
    for (const auto& f : gateway.frames())
      if (f.connection == connection && f.has(tag)) out.push_back(f);
    return out;
  }
};

TEST_F(Links, ReachesReadyWithTheDesignedHello) {
  GatewayServer gateway(identity);
  int slot = connect(gateway);
  ASSERT_GE(slot, 0);
  ASSERT_TRUE(waitState(slot, kLinkReady)) << link(slot).state.load();
  EXPECT_TRUE(gateway.failures().empty());
  EXPECT_EQ(gateway.readyCount(), 1);

  std::vector<GatewayServer::Frame> frames = gateway.frames();
  ASSERT_GE(frames.size(), 2u);
  const GatewayServer::Frame& hello = frames[0];
  EXPECT_EQ(tags(hello), (std::vector<unsigned char>{0xE0, 0xEB, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5,
                                                      0xE8, 0xE9, 0xE6, 0xEA}));
  // The text "1010000" is seven characters and is padded with zeros to ten bytes.
  const auto* e5 = orvex::testing::gw::findItem(hello.items, 0xE5);
  EXPECT_EQ(Bytes(e5->value.begin(), e5->value.end()),
            (Bytes{'1', '0', '1', '0', '0', '0', '0', 0, 0, 0}));
  // Eight id bytes and a closing zero make 9 bytes when no unit text is configured;
  // EightCharacterUnitTextMakesSeventeenIdBytes covers the longer form.
  const auto* eb = orvex::testing::gw::findItem(hello.items, 0xEB);
  EXPECT_EQ(Bytes(eb->value.begin(), eb->value.end()),
            (Bytes{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0}));
  EXPECT_EQ(orvex::testing::gw::findItem(hello.items, 0xE0)->value.size(), 28u);
  // The confirmation: E0 and EB of 32 bytes, the session ids first.
  EXPECT_EQ(tags(frames[1]), (std::vector<unsigned char>{0xE0, 0xEB}));
  EXPECT_EQ(orvex::testing::gw::findItem(frames[1].items, 0xEB)->value.size(), 32u);

  // Both sides agreed on the same secrets.
  GatewayServer::Secrets s = gateway.secrets(0);
  {
    // The link's threads are still running, so its secrets are read under the link's own mutex.
    std::lock_guard<std::mutex> lock(link(slot).wire);
    EXPECT_EQ(Bytes(link(slot).k1, link(slot).k1 + 32), s.k1);
    EXPECT_EQ(Bytes(link(slot).k2, link(slot).k2 + 32), s.k2);
    EXPECT_EQ(Bytes(link(slot).r, link(slot).r + 32), s.r);
    EXPECT_EQ(link(slot).key_a_pri[0], 0) << "ephemeral private keys are wiped once used";
    EXPECT_EQ(link(slot).key_b_pri[0], 0);
  }
  EXPECT_STREQ(link(slot).remote_ip, "127.0.0.1");
  EXPECT_STREQ(link(slot).peer_node_id0, "GWNODE0");
  EXPECT_EQ(link(slot).peer_session0, 77);
}

TEST_F(Links, FirstFrameDeciphersWithOpenSslUnderTheInitialKey) {
  GatewayServer gateway(identity);
  int slot = connect(gateway);
  ASSERT_TRUE(waitState(slot, kLinkReady));
  const Bytes raw = gateway.frames()[0].raw;
  ASSERT_EQ(raw.size() % 16, 0u);
  // No secret is shared at this point, so the first frame's key comes from the CA's public key:
  // SM3(SM3(y) || x), of which the first 16 bytes are key 1. The steps are done with testref here,
  // apart from the gateway code.
  Bytes caYDigest = testref::sm3(Bytes(identity.ca.y.begin(), identity.ca.y.end()));
  Bytes in = caYDigest;
  in.insert(in.end(), identity.ca.x.begin(), identity.ca.x.end());
  Bytes block = testref::sm3(in);
  Bytes key(block.begin(), block.begin() + 16);
  Bytes iv(identity.ca.x.begin(), identity.ca.x.begin() + 16);
  // The hello is longer than 160 bytes and may be split in two halves;
  // its first half is always under key 1 and IV1.
  size_t half = raw.size() > 160 && raw.size() % 32 == 0 ? raw.size() / 2 : raw.size();
  Bytes plain = testref::sm4Cbc(false, key, iv, Bytes(raw.begin(), raw.begin() + half));
  Bytes outer = gateway.frames()[0].plain;
  // Cuts off the 32-byte digest, since the digest covers just what follows it.
  outer.erase(outer.begin(), outer.begin() + 32);
  EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 32), testref::sm3(outer));
  EXPECT_EQ(plain[33], 0xF7);
}

TEST_F(Links, EightCharacterUnitTextMakesSeventeenIdBytes) {
  GatewayServer gateway(identity);
  int slot = connect(gateway, "CUnitID=ABCDEFGHIJ\n");
  ASSERT_TRUE(waitState(slot, kLinkReady));
  const GatewayServer::Frame hello = gateway.frames()[0];
  const auto* eb = orvex::testing::gw::findItem(hello.items, 0xEB);
  ASSERT_EQ(eb->value.size(), 17u);
  EXPECT_EQ(std::string(eb->value.begin() + 8, eb->value.end() - 1), "ABCDEFGH");
  EXPECT_EQ(eb->value.back(), 0);
}

TEST_F(Links, PingsAndEchoesBothWays) {
  GatewayServer gateway(identity);
  int slot = connect(gateway);
  ASSERT_TRUE(waitState(slot, kLinkReady));
  // A gateway ping is answered with F1, F9, ED. The client is ready once it
  // sent its confirmation; the gateway keys its frames for the ready link
  // only after reading it.
  ASSERT_TRUE(gateway.waitFor([&] { return gateway.readyCount() == 1; }));
  ASSERT_TRUE(gateway.sendPing(0));
  ASSERT_TRUE(gateway.waitFor([&] { return !framesWith(gateway, 0xED).empty(); }));
  GatewayServer::Frame echo = framesWith(gateway, 0xED)[0];
  EXPECT_EQ(tags(echo), (std::vector<unsigned char>{0xF1, 0xF9, 0xED}));
  // A client ping carries F1, F9 (its first word the packed clock) and EC.
  uint32_t before = mv2018_get_uint_hhnnn();
  ASSERT_EQ(mv2018_snd_ping(slot), 0);
  ASSERT_TRUE(gateway.waitFor([&] { return !framesWith(gateway, 0xEC).empty(); }));
  uint32_t after = mv2018_get_uint_hhnnn();
  GatewayServer::Frame ping = framesWith(gateway, 0xEC)[0];
  ASSERT_EQ(tags(ping), (std::vector<unsigned char>{0xF1, 0xF9, 0xEC}));
  const auto* f9 = orvex::testing::gw::findItem(ping.items, 0xF9);
  ASSERT_EQ(f9->value.size(), 12u);
  // The clock word travels high byte first. The first three bytes are widened before the shift, so
  // a high bit cannot run into an int's sign.
  uint32_t clock = uint32_t{f9->value[0]} << 24 | uint32_t{f9->value[1]} << 16 |
                   uint32_t{f9->value[2]} << 8 | f9->value[3];
  EXPECT_GE(clock, before);
  EXPECT_LE(clock, after);
  // The gateway's echo sets the round-trip time.
  link(slot).rtt_ms = -1;
  ASSERT_EQ(mv2018_snd_ping(slot), 0);
  // The time was set to -1 before this ping, a value no measured round trip has, so a value of 0
  // or more must come from an echo.
  EXPECT_TRUE(waitUntil([&] { return link(slot).rtt_ms.load() >= 0; }));
}

TEST_F(Links, AnswersWithForeignIdsAreDroppedAndWithoutIdsCloseTheLink) {
  GatewayServer gateway(identity);
  int slot = connect(gateway);
  ASSERT_TRUE(waitState(slot, kLinkReady));
  // A second slot that has a message list but no connection of its own. Requests go out over the
  // ready link, and the answers end up in this slot's list.
  int handle = mv2018_app_thd_login_with_mvlist();
  ASSERT_GE(handle, 0);
  mv2018_list_ctx_t* list = link(handle).list;
  // The request gives the gateway a message base naming link and handle.
  gateway.setKnobs([] {
    GatewayServer::Knobs k;
    // Keeps the gateway from answering by itself, so that the test decides which ids each answer
    // carries.
    k.drop = true;
    return k;
  }());
  ASSERT_EQ(mv2018_send_request_ex(handle, "DIVEZ", "RTS", "{}", 2, 0, nullptr, 0, nullptr, 0), 0);
  ASSERT_TRUE(gateway.waitFor([&] { return gateway.requests().size() == 1; }));
  ASSERT_TRUE(gateway.sendAnswer(0, {}));
  ASSERT_TRUE(waitUntil([&] { return mv2018_mvlist_have_data(list) > 0; }));
  uint32_t sequence = 0;
  // The return value is the length of the complete answer. A sequence of 0 asks for whichever
  // answer is there, and the call puts the number it found into the variable.
  EXPECT_EQ(mv2018_mvlist_msg_ok(list, &sequence), 6);
  EXPECT_EQ(sequence, static_cast<uint32_t>(link(handle).wait_slots[0].load()));
  mv2018_list_data_head_t head{};
  // Takes the good answer out. Otherwise the empty-list checks below would find it and could not
  // tell it from a wrongly delivered one.
  ASSERT_EQ(mv2018_mvlist_get_data_node_index(list, &head, nullptr, nullptr, nullptr), 0);

  ASSERT_TRUE(gateway.sendAnswer(0, {true, false}));
  // Nothing visible happens when an answer is dropped, so there is no event to wait for; a fixed
  // pause gives a wrong delivery time to show up.
  orvex::testing::settle(200);
  EXPECT_EQ(mv2018_mvlist_have_data(list), 0);
  EXPECT_EQ(link(slot).state.load(), kLinkReady);
  // An answer with no ids is treated more strictly than one with foreign ids: the link itself is
  // closed, and the list stays empty.
  ASSERT_TRUE(gateway.sendAnswer(0, {false, true}));
  EXPECT_TRUE(waitUntil([&] { return logCount("close socket:" + std::to_string(slot)) == 1; }));
  EXPECT_EQ(mv2018_mvlist_have_data(list), 0);
  // The client thread reconnects.
  EXPECT_TRUE(gateway.waitFor([&] { return gateway.readyCount() >= 2; }));
}

// One way the gateway's answer can be bad, with the log text that shows which check refused it.
struct RefusedAnswer {
  const char* name;
  GatewayServer::Knobs knobs;
  const char* logged;
};

// Walks one gateway and one client through the cases in turn. Each refusal ends in a close, the
// client thread reconnects, and the next connection meets the next knobs, so the order of the
// array is the order of the connections.
TEST_F(Links, RefusedGatewayAnswersCloseTheLink) {
  GatewayServer::Knobs unsignedCert, wrongRoot, mismatch, offCurve;
  unsignedCert.certificate = GatewayServer::Certificate::Unsigned;
  wrongRoot.certificate = GatewayServer::Certificate::WrongRoot;
  mismatch.recordDigestMismatch = true;
  offCurve.offCurveP = true;
  const RefusedAnswer cases[] = {
      {"unsigned certificate", unsignedCert, "mv2018_recv_rand_body error i_ret_error:-414"},
      {"wrong root", wrongRoot, "mv2018_recv_rand_body error i_ret_error:-409"},
      {"record digest", mismatch, "mv2018_scrt_verify_node_id error:-858"},
      {"off-curve P", offCurve, "mv2018_recv_rand_body error i_ret_error:-512"},
  };
  // Shortens the hand-shake limit, so that an attempt that got a bad answer is over soon and the
  // next case can start.
  gatewaySettings().handshakeLimitMs = 600;
  GatewayServer gateway(identity, cases[0].knobs);
  int slot = connect(gateway);
  int closes = 0;
  for (const RefusedAnswer& c : cases) {
    SCOPED_TRACE(c.name);
    ++closes;
    EXPECT_TRUE(waitUntil([&] { return logCount(c.logged) == 1; })) << gatewayLog();
    // Asks for at least this many closes, not exactly: the client may reconnect before the new
    // knobs are set and be refused once more for the old reason.
    EXPECT_TRUE(
        waitUntil([&] { return logCount("close socket:" + std::to_string(slot)) >= closes; }));
    // After the last case the default knobs are put in, so the next answer is a good one and the
    // link can still become ready.
    gateway.setKnobs((&c + 1 < std::end(cases)) ? (&c + 1)->knobs : GatewayServer::Knobs());
  }
  EXPECT_EQ(gateway.readyCount(), 0);
  EXPECT_TRUE(waitState(slot, kLinkReady)) << "a good answer after the refused ones";
}

TEST_F(Links, ReadersReportTheCheckCodes) {
  // The codes behind the receive side's logs, called directly.
  GatewayServer::Knobs knobs;
  knobs.recordDigestMismatch = true;
  GatewayServer gateway(identity, knobs);
  // The steps of connect() without startReceiver(): with the receive loop running, it would take
  // the answer off the socket before the test could.
  writeConf(oneLink("CountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(gateway.port()) + "\n"));
  startContext();
  int slot = startLink(1);
  ASSERT_TRUE(waitState(slot, kLinkHelloSent));
  // Polls with no waiting time until the answer has begun to arrive, so the head is not read from
  // an empty socket.
  ASSERT_TRUE(waitUntil([&] {
    pollfd fd{link(slot).socket.load(), POLLIN, 0};
    return poll(&fd, 1, 0) == 1;
  }));
  unsigned char head[64];
  int rest = 0;
  ASSERT_EQ(mv2018_recv_rand_head(slot, head, sizeof head, rest), 0);
  // The code returned here differs from the -858 that the same knob leaves in the log in
  // RefusedGatewayAnswersCloseTheLink. The state stays at hello sent: the body reader reports the
  // refusal and does not move the link itself.
  EXPECT_EQ(mv2018_recv_rand_body(slot, head, rest), -438);
  EXPECT_EQ(link(slot).state.load(), kLinkHelloSent);
}

TEST_F(Links, WrongConfirmationIdWaitsForTheLimit) {
  GatewayServer::Knobs knobs;
  knobs.wrongConfirmationEb = true;
  GatewayServer gateway(identity, knobs);
  gatewaySettings().handshakeLimitMs = 700;
  int slot = connect(gateway);
  ASSERT_TRUE(waitState(slot, kLinkKeysAgreed));
  // The start time the limit is measured from. It is read now because a reconnect would replace
  // it.
  int64_t hello = link(slot).handshake_ms.load();
  bool left = false;
  ASSERT_TRUE(waitUntil([&] {
    left = left || link(slot).state.load() != kLinkKeysAgreed;
    return logCount("close socket:") == 1;
  }));
  // The wrong id was logged, yet the link stayed open past 700 ms, so it is the limit and not the
  // refusal that closed it.
  EXPECT_GT(mv2018_now_ms() - hello, 700);
  EXPECT_EQ(logCount("mv2018_recv_rand_body2 link random:-1805"), 1);
  // The hello and the client's confirmation both carry EB, so two such frames mean the client did
  // send its own confirmation.
  EXPECT_TRUE(gateway.waitFor([&] { return framesWith(gateway, 0xEB).size() >= 2; }));
  EXPECT_EQ(p_mv2018_ctx->ready_sum.load(), 0u) << "the link never became ready";
  EXPECT_TRUE(gateway.waitFor([&] { return gateway.connections() >= 2; }));
}

TEST_F(Links, SilentListenerIsClosedAfterTheLimitAndRetried) {
  orvex::testing::LoopbackTcpServer listener;
  gatewaySettings().handshakeLimitMs = 500;
  writeConf(oneLink("CountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(listener.port()) + "\n"));
  startContext();
  startReceiver();
  int slot = startLink(1);
  ASSERT_TRUE(waitState(slot, kLinkHelloSent));
  // Taken after the state was seen, so a little later than the true start. The check below
  // therefore asks for 450 ms and not the full 500.
  auto sent = std::chrono::steady_clock::now();
  ASSERT_TRUE(waitUntil([&] { return logCount("close socket:" + std::to_string(slot)) == 1; }));
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(450));
  EXPECT_TRUE(waitUntil([&] { return listener.connections() >= 2; }));
}

TEST_F(Links, SilentPeerAfterReadyIsPingedThenClosed) {
  GatewayServer::Knobs knobs;
  // The gateway completes the hand-shake and then stays quiet, so pings go out but no echo comes
  // back.
  knobs.silentAfterReady = true;
  GatewayServer gateway(identity, knobs);
  GatewaySettings& s = gatewaySettings();
  // The dead-link limit leaves room for two pings, at about 500 and 1000 ms, before the link is
  // closed at 1200. The sweep runs every 30 ms, which keeps its own delay small beside these
  // times.
  s.pingIntervalMs = 500;
  s.deadLinkMs = 1200;
  s.sweepIntervalMs = 30;
  int slot = connect(gateway);
  startCleaner();
  ASSERT_TRUE(waitState(slot, kLinkReady));
  ASSERT_TRUE(gateway.waitFor([&] { return framesWith(gateway, 0xEC).size() >= 2; }));
  auto pings = framesWith(gateway, 0xEC);
  EXPECT_GT(pings[1].at - pings[0].at, std::chrono::milliseconds(450));
  ASSERT_TRUE(waitUntil([&] { return logCount("close socket:" + std::to_string(slot)) == 1; }));
  auto closed = std::chrono::steady_clock::now();
  // Index 1, because the hello at index 0 also carries EB.
  const auto confirmation = framesWith(gateway, 0xEB)[1].at;  // the last frame the client got
  // Counted from the confirmation and not from the last ping: sending pings must not keep a silent
  // link alive.
  EXPECT_GT(closed - confirmation, std::chrono::milliseconds(1200));
  EXPECT_TRUE(gateway.waitFor([&] { return gateway.readyCount() >= 2; }));
}

TEST_F(Links, RefusingPortIsRetriedBackToBackThenPaced) {
  const quint16 port = orvex::testing::peer::refusingPort();
  gatewaySettings().retryPauseMs = 2000;
  writeConf(oneLink("CountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(port) + "\n"));
  startContext();
  auto start = std::chrono::steady_clock::now();
  ASSERT_GE(startLink(1), 0);
  const std::string failed = "mv2018_clt_connect_withtimeout error";
  ASSERT_TRUE(waitUntil([&] { return logCount(failed) >= 89; }));
  auto burst = std::chrono::steady_clock::now() - start;
  // The whole burst took less than one pause of 2000 ms, so no pause can lie between any two of
  // these attempts.
  EXPECT_LT(burst, std::chrono::milliseconds(2000)) << "the first 89 attempts follow each other";
  orvex::testing::settle(1000);
  // A second later the count still stands at 89, which shows the pause is running; the 90th
  // attempt comes only when it is over.
  EXPECT_EQ(logCount(failed), 89);
  EXPECT_TRUE(waitUntil([&] { return logCount(failed) == 90; }));
}

TEST_F(Links, ClosingFromTwoThreadsClosesOnce) {
  writeConf(oneLink(""));
  startContext();
  int slot = mv2018_new_mvthread();
  ASSERT_GE(slot, 0);
  // Two closers may miss each other in a single round, so the race is repeated.
  for (int round = 0; round < 20; ++round) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    link(slot).kind = kLinkKindClient;
    link(slot).socket = pair[0];
    // The slot is used again in each round, so the mark of the previous close is cleared along
    // with the new socket and state.
    link(slot).closed = 0;
    link(slot).state = kLinkReady;
    // Holds both threads at the start line until each exists, so that they call the close at
    // nearly the same time.
    std::atomic<bool> go{false};
    auto closer = [&] {
      while (!go) std::this_thread::yield();
      mv2018_svr_wkthd_close_socket(slot, 0);
    };
    std::thread a(closer), b(closer);
    go = true;
    a.join();
    b.join();
    ::close(pair[1]);
    EXPECT_EQ(link(slot).socket.load(), 0);
    EXPECT_EQ(link(slot).state.load(), kLinkClosed);
  }
  // 40 calls must leave 20 lines. The blank after the number ends it, so a search for slot 1 would
  // not count slot 10 as well.
  EXPECT_EQ(logCount("close socket:" + std::to_string(slot) + " "), 20);
}

// What /proc names a descriptor as ("socket:[inode]"); empty when closed.
std::string descriptorName(int fd) {
  char target[128] = {};
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  // readlink does not end the text with a zero, so its return value is used as the length. The
  // name carries the inode, which tells a closed socket from a new one that was given the same
  // descriptor number.
  const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Ways a link's connection is closed while the receive thread reads it.
struct CloseCase {
  const char* name;
  void (*close)(int slot);
};
const CloseCase kCloses[] = {
    // An API thread (MV_disconnect_all_connect's way: paused first, so the
    // client thread does not reconnect), the cleaner or the receiver.
    {"FromAnotherThread",
     [](int slot) {
       // Set before the close; the other way round the client thread could see the closed link and
       // connect again before the pause is in place.
       mv2018_link(slot)->paused = 1;
       mv2018_svr_wkthd_close_socket(slot, 0);
     }},
    // The stop: the client thread closes its own link on its way out.
    {"ByItsOwnThreadAtTheStop",
     [](int) {
       p_mv2018_ctx->stop |= 1;
       mv2018_receiver_wake();
     }},
};

// Adds the way of closing as a parameter, so the test below runs once for each entry of kCloses.
class LinkCloses : public Links, public ::testing::WithParamInterface<CloseCase> {};

// The peer sends ten bytes of a 64-byte frame head and holds: the receive
// thread waits in its read for the rest. A close meanwhile ends that read
// at once (the socket is shut down) and the socket is closed after it, by
// the receive thread (closing it under the read is a race the thread
// checker reports, and leaves the read waiting out its whole bound).
TEST_P(LinkCloses, EndTheReceiversReadFirstThenCloseTheSocket) {
  // The waits are put back once the threads that read them are stopped.
  struct LongWaits {
    // Restores the settings in its destructor, so this also happens when an ASSERT leaves the test
    // early. The copy in before is made ahead of the constructor's body and so holds the old
    // values.
    std::function<void()> stop;
    const GatewaySettings before = gatewaySettings();
    explicit LongWaits(std::function<void()> s) : stop(std::move(s)) {
      // With both waits at 60 seconds, a read that ends soon after the close was ended by the
      // close and did not simply run out of time.
      gatewaySettings().frameRestWaitMs = gatewaySettings().handshakeLimitMs = 60000;
    }
    ~LongWaits() {
      // Threads first, settings second: the assignment would otherwise change values that running
      // threads are still reading.
      stop();
      gatewaySettings() = before;
    }
  } longWaits([this] { stopAll(); });
  orvex::testing::LoopbackTcpServer peer([](const QByteArray&) { return QByteArray(10, '\x5a'); });
  writeConf(oneLink("CountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(peer.port()) + "\n"));
  startContext();
  startReceiver();
  const int slot = startLink(1);
  ASSERT_GE(slot, 0);
  // Served (last_recv_ms set) and the ten bytes taken: it waits for more.
  ASSERT_TRUE(waitUntil(
      [&] {
        const int sock = link(slot).socket.load();
        int pending = -1;
        // An empty socket buffer alone is not enough, since it is empty before the ten bytes
        // arrive too. last_recv_ms above 0 shows the receive thread has served the link, and
        // pending starts at -1 so that a failed ioctl does not count as empty.
        return link(slot).last_recv_ms.load() > 0 && sock > 0 && ioctl(sock, FIONREAD, &pending) == 0 &&
               pending == 0;
      }))
      << "the receive thread did not read the partial head";
  const int sock = link(slot).socket.load();
  // Remembered before the close. Afterwards the number may be unused or belong to something else,
  // and in both cases the name differs.
  const std::string name = descriptorName(sock);
  ASSERT_EQ(name.rfind("socket:", 0), 0u) << name;

  GetParam().close(slot);
  EXPECT_TRUE(waitUntil([&] { return logCount("recv_all head error") > 0; }))
      << "the read waits on after the close";
  EXPECT_TRUE(waitUntil([&] { return descriptorName(sock) != name; })) << "the socket stays open";
  EXPECT_EQ(link(slot).socket.load(), 0);
  EXPECT_EQ(link(slot).state.load(), kLinkClosed);
}

INSTANTIATE_TEST_SUITE_P(Closes, LinkCloses, ::testing::ValuesIn(kCloses),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                           // The names in kCloses have letters only, as gtest accepts just
                           // letters, digits and underscores in a parameter name.
                           return std::string(info.param.name);
                         });

TEST_F(Links, ThreadThatCannotStartFailsOnlyItsLink) {
  GatewayServer gateway(identity);
  writeConf(oneLink("CountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(gateway.port()) + "\n"));
  startContext();
  startReceiver();
  auto real = gatewaySettings().startThread;
  // Put in after the receive thread was started, so the link's thread is the one that fails. The
  // 11 returned here must appear in the log line.
  gatewaySettings().startThread = [](pthread_t*, void* (*)(void*), void*) { return 11; };
  EXPECT_EQ(mv2018_start_clt_thd(&p_mv2018_ctx->net, 1), -1);
  EXPECT_EQ(logCount("pthread_create start error i_ret_error:11"), 1);
  // Put back before the second start, which needs a real thread to reach ready.
  gatewaySettings().startThread = real;
  int slot = startLink(1);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(slot, 0) << "the failed start gave its slot back";
  EXPECT_TRUE(waitState(slot, kLinkReady));
}

TEST_F(Links, SecretsStayOutOfEveryLog) {
  orvex::testing::LogCapture qtLog;
  // Empties the buffer before descriptor 1 is redirected, or text printed by earlier tests would
  // land in the file.
  fflush(stdout);
  QTemporaryFile out;
  ASSERT_TRUE(out.open());
  int saved = dup(1);
  dup2(out.handle(), 1);
  GatewayServer gateway(identity);
  int slot = connect(gateway);
  // Kept in a variable and asserted later: an ASSERT here would leave the test with standard
  // output still pointing at the file.
  bool ready = waitState(slot, kLinkReady);
  GatewayServer::Secrets s = gateway.secrets(0);
  // Stops the threads before the output is collected, so nothing is printed or logged after the
  // texts are read.
  stopAll();
  fflush(stdout);
  dup2(saved, 1);
  ::close(saved);
  ASSERT_TRUE(ready);
  out.seek(0);
  std::string printed = out.readAll().toStdString();
  std::string logs = gatewayLog();
  // Makes sure there is a log to search. With an empty one the checks below would pass without
  // showing anything.
  ASSERT_NE(logs.find("close socket:"), std::string::npos) << "the log was written";
  std::vector<std::string> secrets = {testref::toHex(s.k1), testref::toHex(s.k2),
                                      testref::toHex(s.r), identity.client.pri};
  // Taken by value, because the loop below rewrites the letters in place.
  for (std::string secret : secrets) {
    for (int upper = 0; upper < 2; ++upper) {
      for (char& ch : secret) ch = upper ? toupper(ch) : tolower(ch);
      // Searching for the first 16 characters also finds a secret that was printed only in part.
      // Both letter cases are tried, since hex can be printed either way.
      std::string part = secret.substr(0, 16);
      EXPECT_EQ(logs.find(part), std::string::npos);
      EXPECT_EQ(printed.find(part), std::string::npos);
      for (const auto& line : qtLog.lines())
        EXPECT_FALSE(line.text.contains(QString::fromStdString(part)));
    }
  }
}

}  // namespace
}  // namespace zocomm
