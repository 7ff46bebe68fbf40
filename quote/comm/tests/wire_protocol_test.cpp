/*
 * Checks the quote link's framing from both ends: the bytes CQuoteRequest lays out, and what
 * CAnswerReader makes of answers that are whole, short, oversized or damaged. WireTest cases queue
 * frames, call trigger() and pull results from the reader over a loopback socket; where the exact
 * cut or read position matters, encoded frames are fed from memory instead. A good frame queued
 * behind a refused one shows that the stream is still aligned, which is what makes keeping the
 * link possible. Request ids continue from one request object to the next, so the first framing
 * test depends on running first.
 */
#include <gtest/gtest.h>

#include "quote/comm/answer_reader.h"
#include "quote/comm/quote_request.h"
#include "testing/quote_faults.h"
#include "testing/quote_server.h"
#include "testing/wait.h"

#include <zlib.h>

#include <cstring>

using namespace Orvex;
using orvex::testing::answerTo;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::monitorBody;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;

namespace {

// Copies the bytes instead of casting the pointer, because a field may sit at an address
// unsuitable for T. The value is taken in host byte order and nothing checks the offset against
// the buffer.
template <typename T>
T readAt(const char* p, size_t offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

// Takes the length from the header's own word at offset 20, so a wrong length there also shows up
// as a wrong size. The index must be in range: request() gives null otherwise, and this reads
// through it.
QByteArray subRequest(CQuoteRequest& r, int i) {
  const char* p = r.request(i);
  return QByteArray(p, kRequestHeaderSize + int(readAt<uint32_t>(p, 20)));
}

// answerSize() counts the header too, so a header-only answer gives 37 - 37 = 0 bytes. Call it
// only after Answer or HeaderOnly, since answer() is null after a refused body. The result is a
// copy and survives the next read into the reader's buffers.
QByteArray bodyOf(const CAnswerReader& reader) {
  return QByteArray(reinterpret_cast<const char*>(reader.answer()) + kAnswerHeaderSize,
                    int(reader.answerSize()) - kAnswerHeaderSize);
}

QByteArray zlibCompress(const QByteArray& data) {
  // compressBound gives the worst-case size, which compress needs as room; it then overwrites size
  // with the bytes really produced, and the resize below cuts the unused tail.
  uLongf size = compressBound(uLong(data.size()));
  QByteArray out(int(size), '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size,
           reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()));
  out.resize(int(size));
  return out;
}

// A client connected to a loopback quote server whose type-1 handler sends
// the frames the test queues; a request of type 1 makes it send them.
class WireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler reads frames when the request arrives, not now, so a test fills frames first and
    // calls trigger() afterwards.
    server.onRequest(1, [this](const QuoteRequestFrame&) { return frames; });
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Connect("127.0.0.1", server.port(), 5));
    ASSERT_TRUE(socket.SetTimeout(5));
  }
  // Sends one 31-byte request: the 29-byte header and a body holding nothing but the type. A
  // failed assertion here returns from trigger() only; the calling test runs on.
  void trigger() {
    CQuoteRequest r(1);
    char* sub = r.addRequest(2);
    const int16_t type = 1;
    std::memcpy(sub + kRequestHeaderSize, &type, 2);
    ASSERT_TRUE(socket.SendExact(sub, kRequestHeaderSize + 2));
  }
  // Ids 9 and 2 are fixed so that tests can look for them in the answers. Tests that need a header
  // at odds with its body change rawLength or wireLength on the returned frame, before encode() is
  // called.
  static QuoteAnswerFrame frame(int32_t type, const QByteArray& body, bool compress = false) {
    QuoteAnswerFrame f;
    f.type = type;
    f.requestId = 9;
    f.subIndex = 2;
    f.body = body;
    f.compress = compress;
    return f;
  }

  LoopbackQuoteServer server;
  QList<QuoteAnswerFrame> frames;
  VSocket socket;
  // Built from socket, so it has to stay declared below it.
  CSocketAnswerSource source{socket};
  // The limit is 1 << 20 = 1048576 bytes; the over-limit test announces exactly one byte more.
  CAnswerReader reader{1u << 20};
};

}  // namespace

// Runs first in this program: the first id of the run.
TEST(QuoteRequestFraming, SubRequestsShareOneIdAndCountTheirIndex) {
  CQuoteRequest r(1);
  // The id stays 0 until the first addRequest draws one; the two later calls reuse it.
  EXPECT_EQ(r.requestId(), 0u);
  ASSERT_NE(r.addRequest(10), nullptr);
  ASSERT_NE(r.addRequest(2), nullptr);
  ASSERT_NE(r.addRequest(300), nullptr);
  ASSERT_EQ(r.requestCount(), 3);
  EXPECT_EQ(r.requestId(), 1u);
  const int lengths[] = {10, 2, 300};
  for (int i = 0; i < 3; ++i) {
    QByteArray sub = subRequest(r, i);
    // The header size is written out as 29, so a change to the constant cannot pass unnoticed. The
    // three sizes expected are 39, 31 and 329.
    EXPECT_EQ(sub.size(), 29 + lengths[i]);
    EXPECT_EQ(sub.left(4), QByteArray(4, '\0'));
    EXPECT_EQ(uchar(sub[4]), 0x0C);
    EXPECT_EQ(sub.mid(5, 7), QByteArray(7, '\0'));
    EXPECT_EQ(readAt<uint32_t>(sub.constData(), 12), 1u);
    EXPECT_EQ(readAt<uint32_t>(sub.constData(), 16), uint32_t(i));
    EXPECT_EQ(readAt<uint32_t>(sub.constData(), 20), uint32_t(lengths[i]));
    EXPECT_EQ(readAt<uint32_t>(sub.constData(), 24), uint32_t(lengths[i]));
    EXPECT_EQ(sub[28], '\0');
    // The body is handed out zeroed, so bytes the caller leaves unset go out as zeros.
    EXPECT_EQ(sub.mid(29), QByteArray(lengths[i], '\0'));
  }
  EXPECT_EQ(r.request(3), nullptr);
  EXPECT_EQ(r.request(-1), nullptr);

  CQuoteRequest next(0);
  next.addRequest(2);
  // A second request object draws the next number, 2, although it was constructed with a different
  // argument.
  EXPECT_EQ(next.requestId(), 2u);
  EXPECT_EQ(next.addRequest(1), nullptr);  // no room for the request type
  EXPECT_EQ(next.addRequest(-5), nullptr);
  // The two refused calls leave no trace: the count still covers only the first sub-request.
  EXPECT_EQ(next.requestCount(), 1);
}

TEST(QuoteRequestFraming, TheMonitorRequestIsThirtyOneBytes) {
  const QByteArray probe = MakeMonitorRequest();
  ASSERT_EQ(probe.size(), 31);
  EXPECT_EQ(uchar(probe[4]), 0x0C);
  EXPECT_EQ(readAt<uint32_t>(probe.constData(), 12), 0u);
  EXPECT_EQ(readAt<uint32_t>(probe.constData(), 16), 0u);
  EXPECT_EQ(readAt<uint32_t>(probe.constData(), 20), 2u);
  EXPECT_EQ(readAt<uint32_t>(probe.constData(), 24), 2u);
  // 0x15 0x00 is 21 in little-endian order, the type the monitor answer below carries as well. The
  // explicit length keeps the zero byte, at which a plain C string would end.
  EXPECT_EQ(probe.mid(29), QByteArray("\x15\x00", 2));
}

// A full record is 427 bytes. The cases miss that size by one byte in both directions, plain and
// compressed, and one carries a full record under the wrong type. A compressed body is judged by
// its inflated size.
TEST(MonitorAnswer, OnlyAFullRecordPasses) {
  QuoteRequestFrame probe;
  probe.type = 21;
  struct Case {
    QByteArray body;
    bool compress;
    int type;
    bool ok;
  } cases[] = {
      {monitorBody(10, 5000, true), false, 21, true},
      {monitorBody(10, 5000, true).left(426), false, 21, false},
      {monitorBody(10, 5000, true) + '\0', false, 21, false},
      {monitorBody(10, 5000, true), true, 21, true},
      {monitorBody(10, 5000, true).left(426), true, 21, false},
      {monitorBody(10, 5000, true), false, 22, false},
  };
  for (const Case& c : cases) {
    QuoteAnswerFrame f = answerTo(probe, c.body, c.compress);
    // Set after answerTo, so that the last case can carry type 22 in an otherwise good answer.
    f.type = c.type;
    const QByteArray wire = f.encode();
    tagAnsHeader h;
    std::memcpy(&h, wire.constData(), sizeof h);
    monitorinfo info;
    EXPECT_EQ(ReadMonitorAnswer(h, wire.constData() + 37, info), c.ok) << c.body.size() << c.compress;
    if (c.ok) {
      EXPECT_EQ(+info.users, 10);
      EXPECT_EQ(+info.maxUsers, 5000);
      EXPECT_EQ(+info.ready, 1);
    }
  }
  // A compressed body that claims 427 bytes but inflates to 426.
  QuoteAnswerFrame f = answerTo(probe, monitorBody(1, 2, true).left(426), true);
  // Unlike the compressed 426-byte case above, the header now looks right, so the mismatch can
  // only be found from the number of bytes inflated.
  f.rawLength = 427;
  const QByteArray wire = f.encode();
  tagAnsHeader h;
  std::memcpy(&h, wire.constData(), sizeof h);
  monitorinfo info;
  EXPECT_FALSE(ReadMonitorAnswer(h, wire.constData() + 37, info));
}

TEST_F(WireTest, AnswersArriveWithHeaderAndInflatedBody) {
  const QByteArray body(5000, 'q');
  frames = {frame(21, body, true), frame(1364, "plain")};
  trigger();
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::Answer);
  const char* raw = reinterpret_cast<const char*>(reader.answer());
  // On the wire the type is four little-endian bytes at offset 33, the last field before the body
  // at 37.
  EXPECT_EQ(QByteArray(raw + 33, 4), QByteArray("\x15\x00\x00\x00", 4));
  // The unary plus makes a copy: EXPECT_EQ takes its arguments by reference, and a field at offset
  // 33 is not aligned for one.
  EXPECT_EQ(+reader.answer()->type, 21);
  EXPECT_EQ(+reader.answer()->requestId, 9u);
  EXPECT_EQ(+reader.answer()->subIndex, 2u);
  // rawLength is the inflated size, 5000, and not the much smaller number of bytes sent.
  EXPECT_EQ(+reader.answer()->rawLength, 5000u);
  EXPECT_EQ(bodyOf(reader), body);
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::Answer);
  EXPECT_EQ(+reader.answer()->type, 1364);
  EXPECT_EQ(bodyOf(reader), "plain");
}

// The stream inflates to 999 bytes where 1000 are announced. The link can stay because the
// compressed bytes have all been read by then, so the next read starts at a header.
TEST_F(WireTest, ABodyOneByteShortIsDroppedAndTheLinkStays) {
  QuoteAnswerFrame shortBody = frame(10, QByteArray(999, 'x'), true);
  shortBody.rawLength = 1000;
  frames = {shortBody, frame(11, "next")};
  trigger();
  auto result = reader.next(source);
  EXPECT_EQ(result, CAnswerReader::Result::BadBody);
  EXPECT_TRUE(CAnswerReader::keepsLink(result));
  EXPECT_STREQ(CAnswerReader::errorText(result), "协议包解压缩失败");
  // There is no answer to look at after BadBody, so callers must test the result before using the
  // pointer.
  EXPECT_EQ(reader.answer(), nullptr);
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::Answer);
  EXPECT_EQ(+reader.answer()->type, 11);
  EXPECT_EQ(bodyOf(reader), "next");
  EXPECT_TRUE(socket.IsConnected());
}

TEST_F(WireTest, ZeroLengthsHandOnTheHeaderAloneAndKeepTheStreamAligned) {
  QuoteAnswerFrame empty = frame(30, QByteArray());
  QuoteAnswerFrame announced = frame(31, QByteArray(10, 'z'));
  announced.rawLength = 0;  // ten body bytes, read and dropped
  QuoteAnswerFrame notZlib = frame(32, QByteArray(20, 'n'));
  notZlib.compress = false;
  frames = {empty, announced, frame(33, "after")};
  trigger();
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::HeaderOnly);
  EXPECT_EQ(+reader.answer()->type, 30);
  EXPECT_EQ(reader.answerSize(), 37u);
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::HeaderOnly);
  EXPECT_EQ(+reader.answer()->type, 31);
  // bodyLength still tells what was on the wire, while answerSize() covers the header alone.
  EXPECT_EQ(+reader.answer()->bodyLength, 10u);
  EXPECT_EQ(reader.answerSize(), 37u);
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::Answer);
  // Had the ten dropped bytes stayed in the stream, this read would have taken them for the start
  // of a header.
  EXPECT_EQ(bodyOf(reader), "after");
}

// Without compression the wire length and rawLength must be equal. Both directions are refused, 3
// bytes claiming 300 and 6 bytes claiming 2, and both bodies are consumed, so the third frame
// reads normally.
TEST_F(WireTest, UncompressedLengthsMustAgree) {
  QuoteAnswerFrame claimsMore = frame(40, "abc");
  claimsMore.rawLength = 300;  // consumers would read 297 bytes that never came
  QuoteAnswerFrame claimsLess = frame(41, "abcdef");
  claimsLess.rawLength = 2;
  frames = {claimsMore, claimsLess, frame(42, "ok")};
  trigger();
  auto result = reader.next(source);
  EXPECT_EQ(result, CAnswerReader::Result::BadLength);
  EXPECT_TRUE(CAnswerReader::keepsLink(result));
  EXPECT_EQ(reader.next(source), CAnswerReader::Result::BadLength);
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::Answer);
  EXPECT_EQ(bodyOf(reader), "ok");
}

// Either length may break the limit: huge announces too many wire bytes, bomb a small compressed
// body that would inflate too far.
TEST_F(WireTest, ALengthOverTheLimitEndsTheLinkBeforeReadingIt) {
  QuoteAnswerFrame huge = frame(50, "tiny");
  huge.wireLength = (1u << 20) + 1;
  QuoteAnswerFrame bomb = frame(51, QByteArray(100, 'b'), true);
  bomb.rawLength = (1u << 20) + 1;
  for (const QuoteAnswerFrame& f : {huge, bomb}) {
    const QByteArray wire = f.encode();
    CBufferAnswerSource memory(wire.constData(), size_t(wire.size()));
    auto result = reader.next(memory);
    EXPECT_EQ(result, CAnswerReader::Result::TooLarge);
    EXPECT_FALSE(CAnswerReader::keepsLink(result));
    // Only the 37 header bytes were taken. With the body left unread the next header cannot be
    // found, which is why this result ends the link.
    EXPECT_EQ(memory.position(), 37u);
  }
}

TEST_F(WireTest, AShortHeaderOrBodyEndsTheLink) {
  const QByteArray full = frame(60, QByteArray(100, 'p')).encode();
  // 20 bytes stop inside the header; 87 give the whole header and half of the 100-byte body.
  for (int cut : {20, 37 + 50}) {
    CBufferAnswerSource memory(full.constData(), size_t(cut));
    auto result = reader.next(memory);
    EXPECT_EQ(result, cut < 37 ? CAnswerReader::Result::HeaderFailed : CAnswerReader::Result::BodyFailed);
    EXPECT_FALSE(CAnswerReader::keepsLink(result));
  }
  EXPECT_STREQ(CAnswerReader::errorText(CAnswerReader::Result::HeaderFailed), "接收协议包头出错");
  EXPECT_STREQ(CAnswerReader::errorText(CAnswerReader::Result::BodyFailed), "接收协议包内容出错");

  frames = {};
  server.dropClients();
  // A link closed between two answers gives the same result as a header cut short, so the result
  // alone does not tell them apart.
  EXPECT_EQ(reader.next(source), CAnswerReader::Result::HeaderFailed);
}

// Equal pointers show that a smaller answer goes into the buffer already there, for plain bodies
// (4000 bytes, then 1) and inflated ones (3000, then 10). It follows that next() overwrites the
// previous answer, so anything needed later must be copied first.
TEST_F(WireTest, BuffersAreReusedForSmallerAnswers) {
  const QByteArray stream = frame(70, QByteArray(4000, 'a')).encode() + frame(71, "b").encode() +
                            frame(72, QByteArray(3000, 'c'), true).encode() +
                            frame(73, QByteArray(10, 'd'), true).encode();
  CBufferAnswerSource memory(stream.constData(), size_t(stream.size()));
  ASSERT_EQ(reader.next(memory), CAnswerReader::Result::Answer);
  const void* plain = reader.answer();
  ASSERT_EQ(reader.next(memory), CAnswerReader::Result::Answer);
  EXPECT_EQ(reader.answer(), plain);
  ASSERT_EQ(reader.next(memory), CAnswerReader::Result::Answer);
  const void* inflated = reader.answer();
  ASSERT_EQ(reader.next(memory), CAnswerReader::Result::Answer);
  EXPECT_EQ(reader.answer(), inflated);
  EXPECT_EQ(bodyOf(reader), QByteArray(10, 'd'));
}

TEST_F(WireTest, TheServerSeesTheClientsFraming) {
  CQuoteRequest r(1);
  for (int i = 0; i < 3; ++i) {
    char* sub = r.addRequest(6);
    const int16_t type = 1364;
    // The type takes the first two of the six body bytes; the server reports it apart, which
    // leaves "abcd" as the payload.
    std::memcpy(sub + 29, &type, 2);
    std::memcpy(sub + 31, "abcd", 4);
  }
  for (int i = 0; i < r.requestCount(); ++i)
    ASSERT_TRUE(socket.SendExact(r.request(i), 29 + 6));
  // A successful send does not mean the server has parsed the request, so wait before reading its
  // list.
  ASSERT_TRUE(server.waitForRequests(3));
  const QList<QuoteRequestFrame> seen = server.requests();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].requestId, r.requestId());
    EXPECT_EQ(seen[i].subIndex, quint32(i));
    EXPECT_EQ(seen[i].type, 1364);
    EXPECT_EQ(seen[i].payload, QByteArray("abcd", 4));
  }
  // Compression round trip against zlib itself.
  EXPECT_EQ(zlibCompress("x"), frame(1, "x", true).encode().mid(37));
}

// The server's damaged answers, as the client's reader sees them: each for
// the first answers of its type only, the rest whole.
TEST_F(WireTest, TheServersFaultPlanDamagesTheFirstAnswersOfAType) {
  using orvex::testing::QuoteFault;
  orvex::testing::QuoteFaultPlan plan;
  // The third argument is how many answers of that type are damaged. The plan must be in place
  // before trigger() makes the server send.
  plan.add(80, QuoteFault::Corrupt, 1);
  plan.add(81, QuoteFault::Short, 2);
  plan.add(82, QuoteFault::Empty, orvex::testing::QuoteFaultPlan::kEvery);
  plan.add(83, QuoteFault::Silent, 1);
  server.setFaults(plan);
  const QByteArray body(300, 'r');
  // Nine frames are queued and eight arrive, as the first 83 is held back. Type 81 is sent
  // compressed once and plain once while its fault lasts, and the outcome is the same.
  frames = {frame(80, body), frame(80, body), frame(81, body, true), frame(81, body), frame(81, body),
            frame(82, body, true), frame(82, body), frame(83, body), frame(83, body)};
  trigger();
  // A zlib stream whose check value is wrong, announced with the body's length.
  EXPECT_EQ(reader.next(source), CAnswerReader::Result::BadBody);
  // The id outlives the refused body, so a caller can still tell which request failed.
  EXPECT_EQ(reader.lastRequestId(), 9u);
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::Answer);
  EXPECT_EQ(bodyOf(reader), body);
  // Cut by a third, its lengths agreeing, twice; then whole.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(reader.next(source), CAnswerReader::Result::Answer) << i;
    EXPECT_EQ(+reader.answer()->type, 81);
    EXPECT_EQ(bodyOf(reader), i < 2 ? body.left(200) : body) << i;
  }
  // The header alone, every time.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(reader.next(source), CAnswerReader::Result::HeaderOnly) << i;
    EXPECT_EQ(+reader.answer()->type, 82);
    EXPECT_EQ(+reader.answer()->bodyLength, 0u);
  }
  // The first 83 never comes.
  ASSERT_EQ(reader.next(source), CAnswerReader::Result::Answer);
  EXPECT_EQ(+reader.answer()->type, 83);
  // An answer that was never sent counts as damaged too, and a type outside the plan counts 0.
  EXPECT_EQ(server.damagedAnswers(80), 1);
  EXPECT_EQ(server.damagedAnswers(81), 2);
  EXPECT_EQ(server.damagedAnswers(82), 2);
  EXPECT_EQ(server.damagedAnswers(83), 1);
  EXPECT_EQ(server.damagedAnswers(84), 0);

  // zlib itself refuses the corrupt form.
  const orvex::testing::FaultyAnswer corrupt = orvex::testing::damagedAnswer(frame(80, body), QuoteFault::Corrupt);
  QByteArray out(300, '\0');
  uLongf produced = uLongf(out.size());
  // Z_DATA_ERROR means the stream itself is damaged; too little room in out would give
  // Z_BUF_ERROR.
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &produced,
                       reinterpret_cast<const Bytef*>(corrupt.bytes.constData() + 37), uLong(corrupt.bytes.size() - 37)),
            Z_DATA_ERROR);
}

// The header gets through and the body does not, hence BodyFailed and not HeaderFailed. The frame
// queued behind it is lost with the link.
TEST_F(WireTest, ADroppedLinkEndsMidAnswer) {
  orvex::testing::QuoteFaultPlan plan;
  plan.add(90, orvex::testing::QuoteFault::Drop, 1);
  server.setFaults(plan);
  frames = {frame(90, QByteArray(300, 'd')), frame(91, "never")};
  trigger();
  const auto result = reader.next(source);
  EXPECT_EQ(result, CAnswerReader::Result::BodyFailed);
  EXPECT_FALSE(CAnswerReader::keepsLink(result));
  // Polled, because the server may still count the client when the reader already sees the end.
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return server.openClients() == 0; }));
}

TEST(QuoteFaultPlan, ReadsItsTextForm) {
  using orvex::testing::QuoteFault;
  using orvex::testing::QuoteFaultPlan;
  QuoteFaultPlan plan;
  // Covers the accepted variations: blanks around items, a fault name in capitals, a missing
  // count, which means 1, and "all", which never runs out.
  ASSERT_TRUE(plan.parse(" 31:corrupt:all, 1111:SHORT:2,22:empty,23:silent:1,1360:drop "));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plan.next(31), QuoteFault::Corrupt) << i;
  EXPECT_EQ(plan.next(1111), QuoteFault::Short);
  EXPECT_EQ(plan.next(1111), QuoteFault::Short);
  EXPECT_EQ(plan.next(1111), std::nullopt);
  EXPECT_EQ(plan.next(22), QuoteFault::Empty);
  EXPECT_EQ(plan.next(22), std::nullopt);
  EXPECT_EQ(plan.next(23), QuoteFault::Silent);
  EXPECT_EQ(plan.next(1360), QuoteFault::Drop);
  EXPECT_EQ(plan.next(1728), std::nullopt);

  QuoteFaultPlan empty;
  EXPECT_TRUE(empty.parse(""));
  EXPECT_TRUE(empty.isEmpty());
  // In turn: no fault, unknown fault, type not a number, count zero, count negative, a field too
  // many, type 0, a type beyond the signed 16-bit range, and a count that is neither a number nor
  // "all".
  for (const char* bad : {"31", "31:broken", "x:corrupt", "31:corrupt:0", "31:corrupt:-2", "31:corrupt:1:2",
                          "0:empty", "40000:empty", "31:corrupt:some"}) {
    QString error;
    EXPECT_FALSE(plan.parse(bad, &error)) << bad;
    // None of these texts has a comma, so the message must quote the whole text.
    EXPECT_TRUE(error.contains(QString::fromLatin1(bad).split(',').first())) << bad;
  }
  EXPECT_EQ(plan.next(31), QuoteFault::Corrupt);  // a refused text leaves the plan as it was
}
