// The bus internals: hashes, addresses, the shared table, frames and the
// failure paths that need a look inside the transport.
#include <gtest/gtest.h>

#include <nng/nng.h>
#include <nng/protocol/pubsub0/pub.h>
#include <openssl/evp.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

#include "bus/bus_settings.h"
#include "bus/bus_table.h"
#include "bus/endpoint.h"
#include "bus/endpoint_inproc.h"
#include "bus/endpoint_ipc.h"
#include "bus/hash.h"
#include "bus/topic_frame.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace LocalCommunication;
using orvex::testing::LogCapture;
using orvex::testing::waitUntil;

namespace {

// Computes the digest with OpenSSL so that the address test compares against an independent MD5.
QByteArray md5HexByOpenSsl(const QByteArray& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.constData(), size_t(data.size()), digest, &len, EVP_md5(), nullptr);
  return QByteArray(reinterpret_cast<char*>(digest), int(len)).toHex();
}

// Gives null when the endpoint is unconnected or runs another transport, so the tests assert
// connect() before they dereference the result.
EndPointInproc* inproc(EndPoint& e) { return qobject_cast<EndPointInproc*>(getInterface(&e)); }

}  // namespace

TEST(BusHash, GivesTheDesignedValues) {
  // By hand: 'a' is 97, 97 * 131 + 98 = 12805, and 12805 * 131 + 99 = 1677554. With 31 the steps
  // are 3105 and 96354. Hash64 puts the first result in the high half and the second in the low
  // half.
  EXPECT_EQ(Hash<quint32>("abc", 131), 1677554u);
  EXPECT_EQ(Hash<quint32>("abc", 31), 96354u);
  EXPECT_EQ(Hash64("abc"), 7205039567370338ull);
  EXPECT_EQ(Hash64(""), 0ull);
  // Byte 228 is -28 as a signed 8-bit value, which wraps to 2^32 - 28. An unsigned reading would
  // give 228, so this pins the sign extension.
  EXPECT_EQ(Hash<quint32>(QByteArray(1, char(228)), 131), 4294967296ull - 28);
  EXPECT_EQ(Hash<quint32>(QByteArray(1, char(228)), 31), 4294967296ull - 28);
  // Multiplier 0 keeps only the last byte: the TCP bus ports.
  EXPECT_EQ(EndPointIPC::firstPort("/opt/app/binS"), 1107);
  // Byte 200 counts as -56, so the port lands below the base: 1024 - 56 = 968. The path ending in
  // 'S' (83) gives 1024 + 83 = 1107.
  EXPECT_EQ(EndPointIPC::firstPort(QByteArray("x") + char(200)), 768 + 200);
  EXPECT_EQ(EndPointIPC::firstPort(""), 1024);
}

TEST(BusAddress, IsMd5HexOfTheUtf8Path) {
  // The non-ASCII path makes the result depend on the encoding, so hashing anything but the UTF-8
  // bytes would show.
  const QString path = QString::fromUtf8("/应用/目录 app");
  const QByteArray address = EndPointInproc::busAddress(path.toUtf8());
  EXPECT_EQ(address, "inproc://" + md5HexByOpenSsl(path.toUtf8()));
  EXPECT_EQ(address.size(), 9 + 32);
  EXPECT_EQ(address, address.toLower());
}

TEST(BusCore, FirstEndpointIsCoreAndMembersShareTheTable) {
  EndPoint a, b, other;
  ASSERT_TRUE(a.connect("/bus/core"));
  ASSERT_TRUE(b.connect("/bus/core"));
  ASSERT_TRUE(other.connect("/bus/other"));
  EXPECT_TRUE(inproc(a)->isCore());
  EXPECT_FALSE(inproc(b)->isCore());
  EXPECT_TRUE(inproc(other)->isCore());
  // The group is created by b, which is not the bus core, yet its entry shows up in the table seen
  // through a: both read the same bytes. The endpoint on the other path has a table of its own.
  ASSERT_TRUE(b.subscribe("G1", "t"));
  EXPECT_EQ(inproc(a)->table()->bytes(), inproc(b)->table()->bytes());
  EXPECT_EQ(inproc(a)->table()->groupCount(), 1);
  EXPECT_EQ(inproc(other)->table()->groupCount(), 0);
  // A third endpoint joins the existing group without a new entry.
  ASSERT_TRUE(a.subscribe("G1", "t"));
  EXPECT_EQ(inproc(a)->table()->groupCount(), 1);
  // The creator leaving removes its entry for everyone.
  b.disconnect();
  EXPECT_EQ(inproc(a)->table()->groupCount(), 0);
}

TEST(BusCore, ConcurrentGroupCreationsLoseNoEntry) {
  // Creates no group itself; it stays connected so the table can still be read after the creating
  // endpoints are gone.
  EndPoint anchor;
  ASSERT_TRUE(anchor.connect("/bus/concurrent"));
  constexpr int kThreads = 8, kGroupsEach = 6;
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  std::atomic<int> ready{0};
  std::vector<std::unique_ptr<EndPoint>> endpoints(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    endpoints[t] = std::make_unique<EndPoint>();
    // Connecting happens here on the main thread, so that only the group creations race.
    ASSERT_TRUE(endpoints[t]->connect("/bus/concurrent"));
  }
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each thread spins until all eight have arrived, which makes the table insertions overlap
      // as much as possible.
      ++ready;
      while (ready < kThreads) std::this_thread::yield();
      // The names never collide, since t * 100 + g is distinct for every pair: thread 2 makes
      // group-200 to group-205. A lost update would leave fewer than 8 * 6 = 48 entries.
      for (int g = 0; g < kGroupsEach; ++g)
        ok += endpoints[t]->subscribe("group-" + QByteArray::number(t * 100 + g), "x");
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(ok, kThreads * kGroupsEach);
  EXPECT_EQ(inproc(anchor)->table()->groupCount(), kThreads * kGroupsEach);
  endpoints.clear();
  EXPECT_EQ(inproc(anchor)->table()->groupCount(), 0);
}

TEST(BusCore, StaleServiceEntryFailsAtOnce) {
  EndPoint a;
  ASSERT_TRUE(a.connect("/bus/stale"));
  BusTable::Entry entry;
  // An entry nobody listens behind, as a stale table would hold.
  inproc(a)->table()->findOrAddService(Hash64("Ghost"), "inproc://service_Ghost", &entry, {});
  LogCapture log;
  QElapsedTimer timer;
  timer.start();
  // An empty answer alone could also mean a time-out; the elapsed time and the log line tell the
  // two apart.
  EXPECT_TRUE(a.request("Ghost", "x").isEmpty());
  // Well before the request's time-out, however loaded the machine.
  EXPECT_LT(timer.elapsed(), busSettings().requestTimeoutMs / 2);
  EXPECT_TRUE(log.contains(QtWarningMsg, " requested service not exist:"));
}

TEST(BusCore, ShortFramesAreIgnored) {
  EndPoint a, b;
  ASSERT_TRUE(a.connect("/bus/short"));
  ASSERT_TRUE(b.connect("/bus/short"));
  std::atomic<int> got{0};
  // A direct connection runs the lambda on the NNG thread that emits the signal, hence the atomic
  // counter.
  QObject::connect(&a, &EndPoint::messageReceived, &a, [&] { ++got; }, Qt::DirectConnection);
  // Subscribing to the empty topic matters: a short frame of zeros, if it were accepted, would
  // carry just that topic and be counted.
  ASSERT_TRUE(a.subscribe("ShortG", ""));
  nng_socket raw;
  ASSERT_EQ(nng_pub0_open(&raw), 0);
  // Dialing the group core directly bypasses sendMessage() and its framing. The core forwards
  // messages without looking into them, so the short frame is left to the member's recvmsg() to
  // drop.
  ASSERT_EQ(nng_dial(raw, "inproc://ShortG_sub", nullptr, 0), 0);
  // 143 zero bytes: an empty topic, one byte short of a frame.
  QByteArray shortFrame(143, '\0');
  ASSERT_EQ(nng_send(raw, shortFrame.data(), size_t(shortFrame.size()), 0), 0);
  ASSERT_TRUE(b.sendMessage("ShortG", "", "real"));
  ASSERT_TRUE(waitUntil([&] { return got >= 1; }));
  // The two frames come from different publishers and may arrive in either order, so a wrongly
  // accepted short frame gets time to show up before the count is checked.
  orvex::testing::settle(50);
  EXPECT_EQ(got, 1);
  nng_close(raw);
}

TEST(TopicFrame, RefusesTopicsThatDoNotFit) {
  EndPoint a;
  ASSERT_TRUE(a.connect("/bus/long"));
  LogCapture log;
  // The longest topic is 127 bytes, so 128 and 127 test both sides of the limit. The accepted call
  // also joins G before the send below is tried with a topic that is too long.
  EXPECT_FALSE(a.subscribe("G", QByteArray(128, 't')));
  EXPECT_TRUE(a.subscribe("G", QByteArray(127, 't')));
  EXPECT_FALSE(a.sendMessage("G", QByteArray(128, 't'), "m"));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "topic too long"));
  // Names that would not fit the table's address fields.
  EXPECT_FALSE(a.subscribe(QByteArray(103, 'g'), "t"));
  // At 102 bytes a group name still fits, one byte below the refused length above.
  EXPECT_TRUE(a.subscribe(QByteArray(102, 'g'), "t"));
  EXPECT_FALSE(a.registerService(QByteArray(103, 's'), [](auto, auto) { return QByteArray("r"); }));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "name too long"));
}
