// Pushed quotes: the packets of the push library decoded with their bounds
// (Snappy from the system library), the relays into the caches and
// signals, and the subscriptions of a connection over TCP and over the
// push library's stand-in, against the loopback server's market.
#include <gtest/gtest.h>

#include "common/platform/apphome.h"
#include "quote/comm/dorv_communication.h"
#include "quote/comm/push_packets.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/answer_bytes.h"
#include "quote/comm/tests/comm_test_access.h"
#include "quote/comm/tests/comm_test_support.h"
#include "quote/services/stock_type.h"
#include "testing/compact_coder.h"
#include "testing/exact_bytes.h"
#include "testing/log_capture.h"
#include "testing/quote_market.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"

#include <QDir>
#include <QLibrary>
#include <QRegularExpression>

#include <snappy.h>

#include <cstring>
#include <mutex>

using namespace Orvex;
using commtest::le;
using commtest::snapshot;
using orvex::testing::CodedMinute;
using orvex::testing::CodedSnapshot;
using orvex::testing::LogCapture;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteMarket;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

// The compressed bytes can contain zeros, so the result is built from pointer and size and not as
// a C string.
QByteArray snappyOf(const QByteArray& raw) {
  std::string out;
  snappy::Compress(raw.constData(), size_t(raw.size()), &out);
  return QByteArray(out.data(), int(out.size()));
}

// The count stands in front of the compressed block and is not compressed itself, so a test can
// make it disagree with the block's contents.
QByteArray counted(int16_t n, const QByteArray& raw) { return le(n) + snappyOf(raw); }

// The index goes into the price too, so ticks of one stock differ in their bytes. The struct
// starts zeroed, which lets whole records be compared.
QByteArray tick(long long key, int index) {
  Push_TickB t{};
  t.stockKey = key;
  t.streamIndex = index;
  t.tick.price = 10 + index;
  return QByteArray(reinterpret_cast<const char*>(&t), sizeof t);
}

// Prices are whole hundredths: a now of 990 is decoded as 9.90, and the previous close of 1000
// stands for 10.00.
CodedSnapshot codedOf(qint8 setcode, const char* code, qint64 now) {
  CodedSnapshot s;
  s.setcode = setcode;
  s.code = code;
  s.now = now;
  s.preClose = 1000;
  s.open = 1000;
  s.high = 1100;
  s.low = 900;
  return s;
}

// What a decoded packet delivered.
struct Sink : IPushSink {
  void pushQuotes(QVector<CurrStockDataEx>& q) override { quotes += q; }
  void pushMinutes(const combzst_req* r, const combzst_ans* a, int coded) override {
    // Copied, not kept as a pointer: decode() lets go of the packet's bytes when it returns, and
    // the tests read the sink after that.
    req = *r;
    count = a->count;
    codedLength = coded;
    ++minutePackets;
  }
  // Appends, so ticks of several packets add up in one sink. The 53 is the size of one record on
  // the wire.
  void pushTicks(const Push_TickB* t, int n) override { ticks += QByteArray(reinterpret_cast<const char*>(t), 53 * n); }
  QVector<CurrStockDataEx> quotes;
  QByteArray ticks;
  // The length starts at -1 so that a packet with no minute bytes, which sets 0, can be told from
  // no packet at all.
  combzst_req req{};
  int count = 0, codedLength = -1, minutePackets = 0;
};

bool decode(uint8_t kind, const QByteArray& packet, Sink& sink) {
  const orvex::testing::ExactBytes bytes(packet);
  return DecodePushPacket(kind, bytes.as<char>(), packet.size(), nullptr, sink);
}

}  // namespace

TEST(PushPackets, Level2SnapshotsMustFillTheBlockExactly) {
  const QByteArray two = snapshot(11, 1.5) + snapshot(22, 2.5);
  // Two records of 1904 bytes each.
  ASSERT_EQ(two.size(), 3808);
  for (uint8_t kind : {144, 145}) {
    Sink sink;
    EXPECT_TRUE(decode(kind, counted(2, two), sink));
    ASSERT_EQ(sink.quotes.size(), 2);
    // The unary plus hands over a copy of the value. The EXPECT macros take their arguments by
    // reference, which a field of a packed struct cannot be bound to.
    EXPECT_EQ(+sink.quotes[1].nkey, 22);
    EXPECT_EQ(+sink.quotes[1].nowPrice, 2.5);
  }
  LogCapture log;
  Sink sink;
  // One byte short of 3808: the whole packet is dropped, including the first snapshot, which is
  // complete.
  EXPECT_FALSE(decode(144, counted(2, two.left(3807)), sink));
  EXPECT_TRUE(sink.quotes.isEmpty());
  EXPECT_TRUE(log.contains(QtInfoMsg, "UDP LV2 len error:len=3807,size=3808"));
}

TEST(PushPackets, TimeSharePacketsNeedTheirHead) {
  LogCapture log;
  Sink sink;
  // The head is 44 bytes, a 40-byte request and two 2-byte numbers, so 43 is the longest block
  // that must be refused.
  EXPECT_FALSE(decode(139, snappyOf(QByteArray(43, '\1')), sink));
  EXPECT_TRUE(log.contains(QtInfoMsg, "UDP ZST len error:len=43,size=44"));
  EXPECT_EQ(sink.minutePackets, 0);

  combzst_req req{};
  req.type = 4068;
  req.market = 1;
  std::strcpy(req.code, "600000");
  req.requestId = 77;
  // Says three minutes but carries none. The decoder accepts it and passes on the count and the
  // length of what follows; whether they agree is left to the receiver, as PushMinute shows
  // further down.
  const QByteArray head = QByteArray(reinterpret_cast<const char*>(&req), sizeof req) + le<int16_t>(3) + le<int16_t>(0);
  EXPECT_TRUE(decode(139, snappyOf(head), sink));
  EXPECT_TRUE(decode(139, snappyOf(head + "xyz"), sink));
  EXPECT_EQ(sink.minutePackets, 2);
  EXPECT_EQ(sink.req.requestId, 77u);
  EXPECT_STREQ(sink.req.code, "600000");
  EXPECT_EQ(sink.count, 3);
  // The sink keeps the values of the latest packet: 47 bytes less the 44 of the head leave the 3
  // of "xyz".
  EXPECT_EQ(sink.codedLength, 3);
}

TEST(PushPackets, TicksNeedExactly53BytesEach) {
  const QByteArray three = tick(5, 0) + tick(5, 1) + tick(5, 2);
  ASSERT_EQ(three.size(), 159);
  Sink sink;
  EXPECT_TRUE(decode(146, counted(3, three), sink));
  EXPECT_TRUE(decode(147, counted(3, three), sink));
  EXPECT_EQ(sink.ticks, three + three);
  LogCapture log;
  EXPECT_FALSE(decode(146, counted(3, three.left(158)), sink));
  // A count of -1 asks for -53 bytes, which the empty block's length of 0 does not match, so a
  // negative count fails by the same comparison as a short block.
  EXPECT_FALSE(decode(146, counted(-1, QByteArray()), sink));
  EXPECT_TRUE(log.contains(QtInfoMsg, "UDP TICK len error:len=158,size=159"));
  EXPECT_TRUE(log.contains(QtInfoMsg, "UDP TICK len error:len=0,size=-53"));
  // Twice 159 from the two good packets; the refused ones added nothing.
  EXPECT_EQ(sink.ticks.size(), 318);
}

TEST(PushPackets, CompactSnapshotsAreDecodedUpToTheBlocksEnd) {
  // Kind 134 has no count in front. Its records stand one behind the other, and the end of the
  // block is what ends the decoding.
  const QByteArray a = orvex::testing::codedSnapshot(codedOf(1, "600000", 1025));
  const QByteArray b = orvex::testing::codedSnapshot(codedOf(0, "000001", 990));
  Sink sink;
  EXPECT_TRUE(decode(134, snappyOf(a + b), sink));
  ASSERT_EQ(sink.quotes.size(), 2);
  EXPECT_EQ(+sink.quotes[0].nkey, GetNKey(1, "600000"));
  EXPECT_EQ(+sink.quotes[1].nkey, GetNKey(0, "000001"));
  EXPECT_DOUBLE_EQ(+sink.quotes[1].nowPrice, 9.90);

  // A stray byte behind them: warned about, the whole records still go.
  LogCapture log;
  // A fresh sink, so that the two records counted below come from this packet alone.
  Sink more;
  EXPECT_TRUE(decode(134, snappyOf(a + b + QByteArray(1, '\x80')), more));
  EXPECT_EQ(more.quotes.size(), 2);
  EXPECT_TRUE(log.contains(QtWarningMsg,
                           QString("UDP diffcode error:difflen=%1,len=%2").arg(a.size() + b.size()).arg(a.size() + b.size() + 1)));
  // Kind 142 decodes at most its count.
  Sink one;
  // The block holds two records and the count says one. Decoding stops after the first, and the
  // packet still counts as good.
  EXPECT_TRUE(decode(142, counted(1, a + b), one));
  EXPECT_EQ(one.quotes.size(), 1);
}

TEST(PushPackets, ShortForeignAndBrokenPacketsDeliverNothing) {
  // A valid packet for kind 144, so in the loop below the kind alone is the reason for refusing
  // it.
  const QByteArray block = counted(1, snapshot(1, 1));
  for (uint8_t kind : {135, 136, 137, 138, 140, 141, 143, 0, 255}) {
    Sink sink;
    EXPECT_FALSE(decode(kind, block, sink)) << int(kind);
    EXPECT_TRUE(sink.quotes.isEmpty());
  }
  LogCapture log;
  Sink sink;
  // One byte cannot hold the 2-byte count these kinds begin with. Kind 134 has no count, so for it
  // the empty packet is the one too short; together that makes the four log lines.
  for (uint8_t kind : {142, 144, 146}) EXPECT_FALSE(decode(kind, QByteArray(1, '\2'), sink));
  EXPECT_FALSE(decode(134, QByteArray(), sink));
  EXPECT_EQ(log.count("UDP packet too short"), 4);
  // Cleared so that the check for an empty log below sees just the packets that follow.
  log.clear();
  // Not Snappy: dropped without a word.
  EXPECT_FALSE(decode(144, le<int16_t>(1) + QByteArray(40, '\xff'), sink));
  // Both blocks fail at Snappy's own length prefix, a varint of at most five bytes: here the fifth
  // byte still announces another. The first packet has a readable count in front, so it gets as
  // far as the decompression.
  EXPECT_FALSE(decode(134, QByteArray("\xff\xff\xff\xff\xff\x0f", 6), sink));
  EXPECT_TRUE(sink.quotes.isEmpty());
  EXPECT_TRUE(log.lines().isEmpty());
}

namespace {

// A communicator with two cached Shanghai stocks and their trading hours.
class PushRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A lambda connected without a context object runs directly in the emitting thread. The tests
    // of this fixture push from their own thread, so the lists are filled before PushHQ or
    // PushTick returns and need no lock.
    QObject::connect(&comm, &CQuoteComm::quoteChanged, [this](QByteArray q) { quotes.append(q); });
    QObject::connect(&comm, &CQuoteComm::tickChanged, [this](QByteArray t) { ticks.append(t); });
    commtest::cacheShanghaiStocks(comm);
  }
  void TearDown() override {
    CommTestAccess::releaseAll(comm);
    commtest::flushDeletes();
  }
  commtest::QuickSettings quick;
  CQuoteComm comm;
  QList<QByteArray> quotes, ticks;
};

}  // namespace

TEST_F(PushRelayTest, SnapshotsOfUncachedStocksAreRelayedNotCached) {
  const long long a = GetNKey(1, "600000"), b = GetNKey(1, "600036");
  // The uncached stock stands between two cached ones, so skipping it must not end the loop: the
  // third snapshot has to reach the cache as well.
  QVector<CurrStockDataEx> pushed(3);
  // The cast to void* tells the compiler that overwriting the object's raw bytes is intended.
  std::memcpy(static_cast<void*>(&pushed[0]), snapshot(a, 10.5).constData(), 1904);
  std::memcpy(static_cast<void*>(&pushed[1]), snapshot(GetNKey(1, "688001"), 20.5).constData(), 1904);
  std::memcpy(static_cast<void*>(&pushed[2]), snapshot(b, 30.5).constData(), 1904);
  comm.PushHQ(pushed);
  ASSERT_EQ(quotes.size(), 1);
  // Three times 1904 bytes in a single signal; the uncached record begins at offset 1904 and must
  // arrive unchanged.
  EXPECT_EQ(quotes[0].size(), 5712);
  EXPECT_EQ(quotes[0].mid(1904, 1904), snapshot(GetNKey(1, "688001"), 20.5));
  CurrStockDataEx q{};
  ASSERT_TRUE(comm.GetCurrStockDataEx(a, q));
  EXPECT_EQ(+q.nowPrice, 10.5);
  ASSERT_TRUE(comm.GetCurrStockDataEx(b, q));
  EXPECT_EQ(+q.nowPrice, 30.5);
  // Still the two stocks of SetUp: a pushed snapshot does not add its stock to the cache.
  EXPECT_EQ(comm.GetStockNum(-1), 2);

  // An empty push must not reach the panels as an empty signal.
  comm.PushHQ({});
  EXPECT_EQ(quotes.size(), 1);
  const QByteArray two = tick(a, 1) + tick(b, 2);
  comm.PushTick(reinterpret_cast<const Push_TickB*>(two.constData()), 2);
  ASSERT_EQ(ticks.size(), 1);
  EXPECT_EQ(ticks[0], two);
  EXPECT_EQ(ticks[0].size(), 106);
}

TEST_F(PushRelayTest, PushedMinutesAnswerTheRequestWaitingForThem) {
  auto* request = new CQuoteRequest(0);
  const int16_t type = 4068;
  // The request's body starts behind the header, and its first two bytes are the type, which must
  // be the one the pushed packet carries.
  std::memcpy(request->addRequest(40) + kRequestHeaderSize, &type, 2);
  int responses = 0;
  QByteArray stored;
  QObject::connect(request, &CQuoteRequest::response, [&] {
    ++responses;
    // Copied while the response is being delivered. Afterwards the request is no longer pending,
    // and the test does not touch its pointer again, just the id read beforehand.
    stored = QByteArray(request->answer(0), request->answerSize(0));
  });
  CommTestAccess::file(comm, request);
  const uint32_t id = request->requestId();

  combzst_req req{};
  req.type = type;
  // With the high byte set as well, taking the whole field for the market would not find the
  // stock, whose setcode is 1.
  req.market = 0x0101;  // the low byte is the market
  std::strcpy(req.code, "600000");
  req.requestId = id;
  // The prices are differences from the minute before, in hundredths: 1000 gives 10.00, then +5
  // gives 10.05 and -10 gives 9.95.
  const QByteArray coded = orvex::testing::codedMinutes(
      {{0, 1000, 0, 100, 1000}, {0, 5, 0, 200, 2000}, {0, -10, 0, 300, 3000}}, false);
  auto packet = [&](int16_t n, const QByteArray& minutes) {
    // Reads req at the time of the call, so a change to it shows in the packets built afterwards.
    // The layout is 40 bytes of request, the count, a second number and the minutes.
    return QByteArray(reinterpret_cast<const char*>(&req), sizeof req) + le(n) + le<int16_t>(0) + minutes;
  };
  auto push = [&](const QByteArray& p) {
    const orvex::testing::ExactBytes bytes(p);
    // The answer begins behind the 40-byte request, and its two numbers take 4 bytes more, so what
    // remains after 44 is the length of the coded minutes.
    comm.PushMinute(bytes.as<combzst_req>(), reinterpret_cast<const combzst_ans*>(bytes.as<char>() + 40),
                    p.size() - 44);
  };
  const tagCodeWithNkey stock = [] {
    tagCodeWithNkey s{};
    s.setcode = 1;
    std::strcpy(s.code, "600000");
    s.nkey = GetNKey(1, "600000");
    return s;
  }();

  // None of these three may store a minute or use up the waiting request. The last one decodes
  // three good minutes before it runs out of bytes, and even those are not kept.
  push(packet(0, coded));
  push(packet(-2, coded));
  push(packet(4, coded));  // one coded minute short: nothing is trusted
  QVector<MinuteData> minutes;
  comm.GetMinuteData(stock, minutes);
  EXPECT_TRUE(minutes.isEmpty());
  EXPECT_EQ(responses, 0);

  push(packet(3, coded));
  EXPECT_EQ(responses, 1);
  ASSERT_EQ(stored.size(), 41 + 76 * 3);  // header, two counts, three minutes
  // An answered request leaves the pending list, so the same id cannot answer it twice.
  EXPECT_FALSE(comm.GetRequest(id));
  comm.GetMinuteData(stock, minutes);
  ASSERT_EQ(minutes.size(), 3);
  // 571 is 9:31 in minutes since midnight, the first minute of the Shanghai session; the third
  // minute is 9:33.
  EXPECT_EQ(+minutes[0].minute, 571);
  EXPECT_EQ(+minutes[2].minute, 573);
  EXPECT_DOUBLE_EQ(+minutes[1].price, 10.05);
  MinuteData first{};
  // Copied out because offset 41 is not aligned for the struct.
  std::memcpy(&first, stored.constData() + 41, sizeof first);
  EXPECT_EQ(+first.minute, 571);

  // The id is no longer pending: the minutes are still saved.
  req.requestId = id;
  // A count below the number of coded minutes is accepted: one minute is decoded and replaces the
  // three stored before, where a count above it was refused as a whole.
  push(packet(1, coded));
  EXPECT_EQ(responses, 1);
  comm.GetMinuteData(stock, minutes);
  EXPECT_EQ(minutes.size(), 1);
}

namespace {

// The push library stand-in's test entries, from the very file the
// connections load.
struct CloudControl {
  CloudControl() {
    // The same path as the connections use, so both sides work on one loaded image and what is set
    // here is seen there.
    library.setFileName(QDir(orvex::platform::applicationDirPath()).filePath(CPushLibrary::fileName()));
    // The entries then stay null, ready() is false, and SetUp stops the test with the library's
    // error text.
    if (!library.load()) return;
    setState = reinterpret_cast<decltype(setState)>(library.resolve("CloudMessageTestSetState"));
    injectFn = reinterpret_cast<decltype(injectFn)>(library.resolve("CloudMessageTestInject"));
    waitIdle = reinterpret_cast<decltype(waitIdle)>(library.resolve("CloudMessageTestWaitIdle"));
    handles = reinterpret_cast<decltype(handles)>(library.resolve("CloudMessageTestHandles"));
    callsFn = reinterpret_cast<decltype(callsFn)>(library.resolve("CloudMessageTestCalls"));
    resetFn = reinterpret_cast<decltype(resetFn)>(library.resolve("CloudMessageTestReset"));
    if (resetFn) resetFn();
  }
  ~CloudControl() {
    if (resetFn) resetFn();
  }
  bool ready() const { return setState && injectFn && waitIdle && handles && callsFn && resetFn; }
  int inject(uint8_t kind, const QByteArray& packet) { return injectFn(nullptr, kind, packet.constData(), packet.size()); }
  QStringList calls(bool clear = false) {
    // The first call, without a buffer, asks for the length and the second fills the text. The
    // extra byte is for the terminator, at which c_str() cuts below.
    std::string text(size_t(callsFn(nullptr, 0, 0)) + 1, '\0');
    callsFn(&text[0], int(text.size()), clear ? 1 : 0);
    return QString::fromStdString(text.c_str()).split('\n', Qt::SkipEmptyParts);
  }
  // The prefix becomes part of a regular expression, so it must not contain special characters.
  // The anchor keeps out lines that merely contain the word further on.
  QStringList callsStarting(const QString& prefix) { return calls().filter(QRegularExpression("^" + prefix)); }

  // A QLibrary does not unload its file when destroyed, so the library stays in the process for
  // the tests that follow.
  QLibrary library;
  void (*setState)(void*, int) = nullptr;
  int (*injectFn)(void*, unsigned char, const char*, int) = nullptr;
  int (*waitIdle)(int) = nullptr;
  int (*handles)() = nullptr;
  int (*callsFn)(char*, int, int) = nullptr;
  void (*resetFn)() = nullptr;
};

// Counts what a connection sends and hears through the communicator.
class PushLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cloud.ready()) << cloud.library.errorString().toStdString();
    // Unconfirmed keys are sent again at this interval. At 100 ms the tests can watch several
    // rounds, and their settle times are chosen against it: settle(400) spans about four steps.
    commSettings().pushStateInterval = std::chrono::milliseconds(100);
    market = std::make_shared<QuoteMarket>(QuoteMarket::standard());
    orvex::testing::serveMarket(server, market);
    // Runs in whichever thread emits the signal, which may be a connection's, hence the locked
    // lists and the atomic counters.
    QObject::connect(&comm, &CQuoteComm::quoteChanged, [this](QByteArray q) { add(quotes, q); });
    QObject::connect(&comm, &CQuoteComm::tickChanged, [this](QByteArray t) { add(ticks, t); });
    QObject::connect(&comm, &CQuoteComm::pushServerStateUpdate, [this] { ++stateReports; });
    QObject::connect(&comm, &CQuoteComm::complete, [this](bool ok) { completed = ok; });
  }
  void TearDown() override {
    // Must come before the members are destroyed: the lists and the mutex are declared after the
    // communicator and go first, while its signals still write to them.
    comm.Disconnect();
    commtest::flushDeletes();
  }
  void add(QList<QByteArray>& list, const QByteArray& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    list.append(bytes);
  }
  // The list comes by reference and is read under the lock; passing it by value would copy it
  // before the lock is taken.
  int count(const QList<QByteArray>& list) {
    std::lock_guard<std::mutex> lock(mutex);
    return list.size();
  }
  QByteArray last(const QList<QByteArray>& list) {
    std::lock_guard<std::mutex> lock(mutex);
    return list.isEmpty() ? QByteArray() : list.last();
  }
  bool startUp() {
    // The push address is given in each case, but a push handle is opened just where the test has
    // switched push on in the configuration.
    QuoteServerInfo info = commtest::serverAt(server.port(), 1);
    info.pushAddress = "127.0.0.1";
    info.pushPort = 7001;
    // Waits for complete(true) and not merely for the link, so requests of the start-up do not mix
    // with those a test counts.
    return comm.Connect({info}, 1) && waitUntil([&] { return completed.load(); });
  }
  // The raw pointer does not keep the connection alive, so the tests call this anew for each use
  // instead of storing the result.
  CDorvCommunication* link() { return dynamic_cast<CDorvCommunication*>(comm.GetDefaultCommunication(1).get()); }
  QList<QuoteRequestFrame> seen(int16_t type) const { return commtest::requestsOf(server, type); }
  // The TCP subscriptions of `key`, in the order the server saw them.
  int subscriptionsOf(long long key, int16_t type = 134) const {
    // A payload is a 2-byte count and then 8-byte keys, so 10 bytes is the least that names one.
    // Just the first key is compared: a key further back is not counted, nor is the cancel-all
    // message, which is a bare count of -1.
    int n = 0;
    for (const QuoteRequestFrame& r : seen(type))
      if (r.payload.size() >= 10 && r.payload.mid(2, 8) == le<qint64>(key)) ++n;
    return n;
  }
  // Leaves 134 unanswered.
  void silenceSubscriptions() {
    // The server still records the requests, so seen() counts them although the client gets no
    // answer.
    server.onRequest(134, [](const QuoteRequestFrame&) { return QList<QuoteAnswerFrame>{}; });
  }

  commtest::QuickSettings quick;
  CloudControl cloud;
  LoopbackQuoteServer server;
  std::shared_ptr<QuoteMarket> market;
  CQuoteComm comm;
  std::mutex mutex;
  QList<QByteArray> quotes, ticks;
  std::atomic<int> stateReports{0};
  std::atomic<bool> completed{false};
  const long long key = GetNKey(1, "600000");
  QObject view, otherView;  // two subscribers
};

}  // namespace

TEST_F(PushLinkTest, WithoutPushTheTcpSubscriptionIsSentUntilConfirmed) {
  ASSERT_TRUE(startUp());
  silenceSubscriptions();
  // An empty list and key 0 are both refused before anything is subscribed.
  EXPECT_FALSE(comm.PushSubscribe(&view, QVector<long long>{}));
  EXPECT_FALSE(comm.PushSubscribe(&view, 0LL));

  EXPECT_TRUE(comm.PushSubscribe(&view, key));
  ASSERT_TRUE(waitUntil([&] { return subscriptionsOf(key) >= 1; }));
  const QuoteRequestFrame first = seen(134).first();
  // The payload excludes the type: 2 bytes of type, 2 of count and 8 for the key.
  EXPECT_EQ(first.payload.size() + 2, 12);  // type, n, one key
  EXPECT_EQ(first.payload.left(2), le<int16_t>(1));
  // Unconfirmed: sent again by the push-state step.
  ASSERT_TRUE(waitUntil([&] { return subscriptionsOf(key) >= 3; }));
  EXPECT_EQ(link()->tcpPendingKeys(), QVector<long long>{key});
  EXPECT_EQ(cloud.handles(), 0);  // push is off: no handle at all

  // The server answers: the key is confirmed, its snapshot cached, and the
  // re-sending stops.
  server.onRequest(134, [this](const QuoteRequestFrame& r) {
    // Replaces the silent handler while the client is still re-sending, so the next repeat of the
    // subscription is the one that gets answered.
    return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, market->subscribed(r.payload))};
  });
  ASSERT_TRUE(waitUntil([&] { return link()->tcpPendingKeys().isEmpty(); }));
  ASSERT_TRUE(waitUntil([&] { return count(quotes) >= 1; }));
  // Lets a repeat that was already on its way arrive before the count is taken; otherwise it would
  // look like one sent after the confirmation.
  settle(50);
  const int sent = subscriptionsOf(key);
  settle(400);
  EXPECT_EQ(subscriptionsOf(key), sent);

  // A second subscriber: nothing is sent, the cached snapshot comes at once;
  // the connection carries the stock once for both.
  const int heard = count(quotes);
  EXPECT_TRUE(comm.PushSubscribe(&otherView, key));
  // Checked without waiting: the cached snapshot has to be emitted before PushSubscribe returns.
  EXPECT_EQ(count(quotes), heard + 1);
  EXPECT_EQ(last(quotes).left(8), le<qint64>(key));
  EXPECT_EQ(comm.PushHolders(key), 2);
  // The two levels count different things. The communicator counts the views, here 2, while the
  // connection carries the key once for all of them.
  EXPECT_EQ(link()->subscriberCount(key), 1);
  settle(300);
  EXPECT_EQ(subscriptionsOf(key), sent);
}

TEST_F(PushLinkTest, UnsubscribingEndsAKeyWhenItsLastSubscriberGoes) {
  ASSERT_TRUE(startUp());
  ASSERT_TRUE(comm.PushSubscribe(&view, key));
  ASSERT_TRUE(comm.PushSubscribe(&otherView, key));
  EXPECT_TRUE(comm.PushUnSubscribe(&view, key));
  // That nothing is sent can be shown just by giving it time: 200 ms is about two push-state
  // steps.
  settle(200);
  EXPECT_EQ(subscriptionsOf(key, 135), 0);
  EXPECT_EQ(comm.PushHolders(key), 1);
  EXPECT_EQ(link()->subscriberCount(key), 1);
  EXPECT_TRUE(comm.PushUnSubscribe(&otherView, key));
  ASSERT_TRUE(waitUntil([&] { return subscriptionsOf(key, 135) == 1; }));
  EXPECT_TRUE(link()->subscribedKeys().isEmpty());
  EXPECT_TRUE(link()->tcpPendingKeys().isEmpty());
  // The connection itself still unsubscribes a key it never carried; the
  // communicator sends nothing for a stock nobody held.
  const long long other = GetNKey(1, "600036");
  EXPECT_TRUE(comm.PushUnSubscribe(&view, QVector<long long>{other}));
  // The raw connection call does not ask whether the key is held. Exactly one 135 below also
  // proves that the communicator's call above, though it returned true, sent nothing.
  ASSERT_TRUE(link()->pushUnSubscribe(&other, 1));
  ASSERT_TRUE(waitUntil([&] { return subscriptionsOf(other, 135) == 1; }));
  const int before = seen(135).size();
  // With no key carried there is nothing to cancel, so this succeeds without a request, while a
  // key count of 0 is refused as a bad call.
  EXPECT_TRUE(link()->pushUnSubscribeAll());
  EXPECT_FALSE(link()->pushSubscribe(&key, 0));
  EXPECT_FALSE(link()->pushUnSubscribe(&key, 0));
  settle(200);
  EXPECT_EQ(seen(135).size(), before);
}

TEST_F(PushLinkTest, TheConnectedPushChannelCarriesSubscriptionsAndData) {
  quick.config().setOpenPush(true);
  // Set before connecting, so the handle opened during start-up finds the channel in the state
  // that isPushConnected() reports as connected.
  cloud.setState(nullptr, 2);
  ASSERT_TRUE(startUp());
  ASSERT_TRUE(waitUntil([&] { return cloud.handles() == 1 && link()->isPushConnected(); }));
  EXPECT_TRUE(comm.IsPushConnected());
  EXPECT_GT(stateReports.load(), 0);
  EXPECT_EQ(cloud.callsStarting("create").value(0), "create 127.0.0.1 7001");
  EXPECT_TRUE(cloud.calls().contains("register"));
  // While the channel is up the TCP subscriptions are cancelled.
  ASSERT_TRUE(waitUntil([&] { return !seen(135).isEmpty(); }));
  // A count of -1 with no keys behind it cancels all TCP subscriptions of the link, so quotes do
  // not arrive by both ways.
  EXPECT_EQ(seen(135).first().payload, le<int16_t>(-1));

  // Empties the record, so the first subscribe line found below belongs to the call that follows.
  cloud.calls(true);
  ASSERT_TRUE(comm.PushSubscribe(&view, key));
  // Read without waiting: the call goes into the library before PushSubscribe returns.
  EXPECT_EQ(cloud.callsStarting("subscribe").value(0), QString("subscribe 134 %1").arg(key));
  EXPECT_EQ(subscriptionsOf(key), 0);
  // No data yet: subscribed again by the next steps.
  ASSERT_TRUE(waitUntil([&] { return cloud.callsStarting("subscribe 134").size() >= 2; }));

  ASSERT_EQ(cloud.inject(144, counted(1, snapshot(key, 11.5))), 1);
  ASSERT_TRUE(waitUntil([&] { return count(quotes) == 1; }));
  EXPECT_EQ(last(quotes), snapshot(key, 11.5));
  CurrStockDataEx q{};
  ASSERT_TRUE(comm.GetCurrStockDataEx(key, q));
  EXPECT_EQ(+q.nowPrice, 11.5);
  // The first pushed data confirms the key, as an answer does on TCP. The quiet 300 ms after it,
  // about three steps, show that the repeating has ended.
  EXPECT_TRUE(link()->pushPendingKeys().isEmpty());
  cloud.calls(true);
  settle(300);
  EXPECT_TRUE(cloud.callsStarting("subscribe").isEmpty());

  cloud.inject(146, counted(2, tick(key, 1) + tick(key, 2)));
  ASSERT_TRUE(waitUntil([&] { return count(ticks) == 1; }));
  EXPECT_EQ(last(ticks).size(), 106);

  ASSERT_TRUE(comm.PushUnSubscribe(&view, key));
  // The library has one entry for both directions, and the message type tells them apart: 134
  // subscribes and 135 cancels.
  EXPECT_EQ(cloud.callsStarting("subscribe").value(0), QString("subscribe 135 %1").arg(key));
  EXPECT_EQ(subscriptionsOf(key, 135), 0);
}

TEST_F(PushLinkTest, ALostPushLinkHandsTheKeysToTcp) {
  quick.config().setOpenPush(true);
  cloud.setState(nullptr, 2);
  ASSERT_TRUE(startUp());
  silenceSubscriptions();
  ASSERT_TRUE(comm.PushSubscribe(&view, key));
  ASSERT_TRUE(waitUntil([&] { return link()->isPushConnected(); }));
  EXPECT_EQ(subscriptionsOf(key), 0);
  cloud.setState(nullptr, 6);
  // The second request shows that TCP has taken over the repeating as well, since the server
  // leaves 134 unanswered.
  ASSERT_TRUE(waitUntil([&] { return subscriptionsOf(key) >= 2; }));
  EXPECT_FALSE(link()->isPushConnected());
  // Still pending on the push side, because no pushed data ever confirmed it there.
  EXPECT_EQ(link()->pushPendingKeys(), QVector<long long>{key});
}

TEST_F(PushLinkTest, APushLibraryThatIsNotThereLeavesEverythingToTcp) {
  orvex::testing::TempFolders folders;  // an application folder without the library
  quick.config().setOpenPush(true);
  cloud.setState(nullptr, 2);
  ASSERT_TRUE(startUp());
  silenceSubscriptions();
  ASSERT_TRUE(comm.PushSubscribe(&view, key));
  ASSERT_TRUE(waitUntil([&] { return subscriptionsOf(key) >= 1; }));
  EXPECT_EQ(cloud.handles(), 0);
  EXPECT_FALSE(comm.IsPushConnected());
}

TEST_F(PushLinkTest, OnlyTheServingConnectionsCurrentHandleIsHeard) {
  quick.config().setOpenPush(true);
  cloud.setState(nullptr, 2);
  // A connection of a communicator that is not connected: it never serves.
  CQuoteComm other;
  std::atomic<int> heard{0};
  QObject::connect(&other, &CQuoteComm::quoteChanged, [&](QByteArray) { ++heard; });
  {
    // Built directly and not through Connect, so it opens a push handle without being the
    // connection its communicator serves from.
    QuoteServerInfo info = commtest::serverAt(server.port(), 1);
    CDorvCommunication stray(1, &other, {ServerResult(info)});
    ASSERT_TRUE(waitUntil([&] { return cloud.handles() == 1; }));
    cloud.inject(144, counted(1, snapshot(key, 1.5)));
    // Without this wait a count of zero could simply mean that the packet had not been delivered
    // yet.
    ASSERT_TRUE(cloud.waitIdle(2000));
    EXPECT_EQ(heard.load(), 0);
  }
  EXPECT_EQ(cloud.handles(), 0);  // closed by the connection's destruction
}

TEST_F(PushLinkTest, DisconnectingClosesThePushHandleFirst) {
  quick.config().setOpenPush(true);
  cloud.setState(nullptr, 2);
  ASSERT_TRUE(startUp());
  ASSERT_TRUE(waitUntil([&] { return cloud.handles() == 1; }));
  ASSERT_TRUE(comm.PushSubscribe(&view, key));
  // Many packets in a row, so that some may still be under way when Disconnect begins.
  for (int i = 0; i < 200; ++i) cloud.inject(144, counted(1, snapshot(key, i)));
  comm.Disconnect();
  // Checked at once, with no wait: the handle has to be closed by the time Disconnect returns. The
  // count afterwards must not move, so no late packet gets through.
  EXPECT_EQ(cloud.handles(), 0);
  const int heard = count(quotes);
  settle(100);
  EXPECT_EQ(count(quotes), heard);
}

// The server stops and comes back on the same port: while it is away no
// subscription piles up, the new server gets each key exactly once, and
// the refresh after the new link ends in complete(true) although the
// market did not change, so the panels reload.
TEST_F(PushLinkTest, AServerBackAfterAnOutageGetsEachSubscriptionOnce) {
  // A key still unconfirmed at a push-state step is sent again: the steps
  // stand far enough apart for the new server's answer to come first, as
  // the product's 5 s do, also on a loaded machine.
  commSettings().pushStateInterval = std::chrono::milliseconds(1000);
  // A server of the test's own, since the fixture's lives as long as the fixture and could not be
  // stopped and started again on its port.
  auto first = std::make_unique<LoopbackQuoteServer>();
  orvex::testing::serveMarket(*first, market);
  const quint16 port = first->port();
  ASSERT_TRUE(comm.Connect({commtest::serverAt(port, 1)}, 1));
  ASSERT_TRUE(waitUntil([&] { return completed.load(); }));
  const long long other = GetNKey(0, "000001");
  ASSERT_TRUE(comm.PushSubscribe(&view, QVector<long long>{key, other}));
  ASSERT_TRUE(waitUntil([&] { return link()->tcpPendingKeys().isEmpty(); }));

  // Cleared before the server goes. Left at true from the start-up, it would satisfy the wait for
  // the reload signal below straight away.
  completed = false;
  first.reset();
  ASSERT_TRUE(waitUntil([&] { return !comm.IsConnected(); }));
  // Several push-state steps pass without a link.
  settle(int(commSettings().pushStateInterval.count()) * 6);
  // Takes the same port, the one address the communicator was given, so the link comes back
  // without another Connect.
  LoopbackQuoteServer second(port);
  orvex::testing::serveMarket(second, market);
  ASSERT_TRUE(waitUntil([&] { return completed.load(); })) << "the reload signal after the new link";
  ASSERT_TRUE(waitUntil([&] { return link()->tcpPendingKeys().isEmpty(); }));
  // Three more steps, in which a key sent twice would show up.
  settle(int(commSettings().pushStateInterval.count()) * 3);
  int keyed = 0, others = 0;
  for (const QuoteRequestFrame& r : commtest::requestsOf(second, 134)) {
    const QByteArray keys = r.payload.mid(2);
    // Walks through all keys of each request, because the two may share one: behind the 2-byte
    // count they stand at offsets 0 and 8. subscriptionsOf() would see just the first.
    for (int at = 0; at + 8 <= keys.size(); at += 8) {
      keyed += keys.mid(at, 8) == le<qint64>(key) ? 1 : 0;
      others += keys.mid(at, 8) == le<qint64>(other) ? 1 : 0;
    }
  }
  EXPECT_EQ(keyed, 1);
  EXPECT_EQ(others, 1);
}
