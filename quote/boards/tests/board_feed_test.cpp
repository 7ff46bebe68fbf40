// The boards' checked reads: one stock's snapshots out of a pushed batch,
// and counted answers read only when every announced record is there.
#include <gtest/gtest.h>

#include <cstring>

#include "quote/boards/board_feed.h"
#include "quote/comm/quote_request.h"
#include "quote/comm/wire_protocol.h"

using namespace Orvex;

namespace {

// The byte array takes its own copy of the record, so snapshots can be joined with + into a batch
// after the local one is gone.
QByteArray snapshot(qint64 key, double last) {
  CurrStockDataEx s{};
  s.nkey = key;
  s.nowPrice = last;
  return QByteArray(reinterpret_cast<const char*>(&s), sizeof s);
}

// Four bytes in the machine's own byte order, used as the count in front of the records.
QByteArray i32(qint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }

// A one-slot request answered with `type` and `body`.
std::unique_ptr<CQuoteRequest> answered(int type, const QByteArray& body) {
  // The type goes into the request as well as into the answer header, so question and answer
  // agree. A reader that wants 10032 and meets 10031 therefore fails on its own check, not on a
  // mismatched pair.
  auto request = std::make_unique<CQuoteRequest>(0);
  char* sub = request->addRequest(2);
  const int16_t asked = int16_t(type);
  std::memcpy(sub + kRequestHeaderSize, &asked, 2);
  tagAnsHeader h{};
  h.bodyLength = h.rawLength = uint32_t(body.size());
  h.requestId = request->requestId();
  h.type = type;
  // Header and body must lie in one block: setAnswer is given only the header's address, and the
  // lengths in it say how much follows.
  QByteArray frame(reinterpret_cast<const char*>(&h), sizeof h);
  frame += body;
  request->setAnswer(reinterpret_cast<const tagAnsHeader*>(frame.constData()));
  return request;
}

}  // namespace

TEST(BoardFeed, SnapshotsOfOneStockInBatchOrderWithoutThePartialTail) {
  // The fourth record is cut to 1000 bytes. That makes a partial tail only while CurrStockDataEx
  // is longer than this; otherwise it would count as a third match for key 7.
  const QByteArray batch = snapshot(7, 1) + snapshot(8, 2) + snapshot(7, 3) + snapshot(7, 4).left(1000);
  const QVector<CurrStockDataEx> mine = SnapshotsOf(batch, 7);
  ASSERT_EQ(mine.size(), 2);
  EXPECT_EQ(mine[0].nowPrice, 1);
  EXPECT_EQ(mine[1].nowPrice, 3);  // the later one last
  EXPECT_EQ(SnapshotsOf(batch, 8).size(), 1);
  EXPECT_TRUE(SnapshotsOf(batch, 9).isEmpty());
  EXPECT_TRUE(SnapshotsOf(snapshot(0, 1), 0).isEmpty());  // key 0 is no stock
  EXPECT_TRUE(SnapshotsOf(QByteArray(), 7).isEmpty());
}

TEST(BoardFeed, CountedAnswersAreReadWholeOrNotAtAll) {
  KCBDataEx r{};
  r.nkey = 42;
  r.volume = 1500;
  const QByteArray one(reinterpret_cast<const char*>(&r), sizeof r);
  struct Case {
    const char* what;
    int type;
    QByteArray body;
    CountedAnswer result;
    int records;
  };
  // A record takes 900 bytes, so one record behind its count makes 904. Count 5 would need 4 + 5 *
  // 900 = 4504 bytes and is refused. The huge count times 900 does not fit 32 bits, so a size
  // check done in 32 bits could wrap and let it through. Surplus bytes are no error: the count
  // decides how many records are read.
  const Case cases[] = {
      {"two whole records", 10032, i32(2) + one + one, CountedAnswer::Read, 2},
      {"count 0", 10032, i32(0), CountedAnswer::Read, 0},
      {"count 5 in 904 bytes", 10032, i32(5) + one, CountedAnswer::Broken, 0},
      {"one byte short", 10032, i32(1) + one.left(899), CountedAnswer::Broken, 0},
      {"negative count", 10032, i32(-1) + one, CountedAnswer::Broken, 0},
      {"huge count", 10032, i32(0x7fffffff) + one, CountedAnswer::Broken, 0},
      {"no count", 10032, QByteArray(3, '\0'), CountedAnswer::Broken, 0},
      {"empty body (timed out)", 10032, QByteArray(), CountedAnswer::Broken, 0},
      {"another type", 10031, i32(1) + one, CountedAnswer::OtherType, 0},
      {"bytes past the records", 10032, i32(1) + one + QByteArray(7, 'x'), CountedAnswer::Read, 1},
  };
  for (const Case& c : cases) {
    auto request = answered(c.type, c.body);
    // The vector starts with one record, so the count 0 case also shows that a successful read
    // empties what was there before.
    QVector<KCBDataEx> out{KCBDataEx{}};
    EXPECT_EQ(ReadCountedRecords(*request, 0, 10032, out), c.result) << c.what;
    if (c.result == CountedAnswer::Read) {
      ASSERT_EQ(out.size(), c.records) << c.what;
      for (const KCBDataEx& k : out)
        EXPECT_EQ(k.nkey, 42) << c.what;
    }
  }
  auto request = answered(10032, i32(1) + one);
  QByteArray bytes;
  // The request has one slot, index 0. Asking for a slot it lacks reports OtherType, not Broken.
  EXPECT_EQ(ReadCountedAnswer(*request, 1, 10032, 900, bytes), CountedAnswer::OtherType);  // no slot 1
}
