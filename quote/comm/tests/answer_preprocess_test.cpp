// The built-in connection's pre-processing: count checks, the stock of the
// answers that do not name it, and the rewriting of compact bodies into
// fixed records; every answer sits in a heap block of exactly its size, so
// a read past it fails the test under AddressSanitizer.
#include <gtest/gtest.h>

#include "quote/comm/answer_layout.h"
#include "quote/comm/answer_preprocess.h"
#include "quote/comm/comm_config.h"
#include "quote/comm/quote_caches.h"
#include "quote/comm/tests/answer_bytes.h"
#include "quote/comm/tests/test_stocks.h"
#include "testing/compact_coder.h"
#include "testing/exact_bytes.h"
#include "testing/quote_server.h"

#include <cstring>
#include <map>

using namespace Orvex;
using commtest::code32;
using commtest::le;
using namespace orvex::testing;

namespace {

// Drives CAnswerPreprocessor with hand-built answers and reads the bodies it hands back. The
// fixture loads two markets and three stocks into the caches and keeps a map from request id to
// stock key, which the preprocessor queries through a callback. A test files a stock where the
// answer does not carry one, frames the body as an Answer, passes it to run and compares what
// bodyOf copies out. A null result means the answer was dropped, the same header means it passed
// unchanged, and another header holds the rewritten form.
template <typename T>
T at(const char* p, int offset) {
  T v;
  // Offsets such as 2 or 6 need not suit the alignment of T, so the value is copied out instead of
  // being read through a cast pointer.
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

// One answer, header and body, in a heap block of exactly its size.
struct Answer : ExactBytes {
  // The frame belongs to the Answer, so header() is valid only while it lives. An answer expected
  // back unchanged must be a named variable, as a temporary is gone at the end of its statement.
  Answer(int32_t type, uint32_t id, const QByteArray& body) : ExactBytes(frameOf(type, id, body)) {}
  static QByteArray frameOf(int32_t type, uint32_t id, const QByteArray& body) {
    QuoteAnswerFrame f;
    f.type = type;
    f.requestId = id;
    f.subIndex = 2;
    f.body = body;
    return f.encode();
  }
  const tagAnsHeader* header() const { return as<tagAnsHeader>(); }
};

// Copies rawLength bytes from behind the header, a length that a rewrite has to set itself. The
// QByteArray owns its copy, so a later run cannot change what a test is still comparing.
QByteArray bodyOf(const tagAnsHeader* a) {
  return QByteArray(reinterpret_cast<const char*>(a) + kAnswerHeaderSize, int(a->rawLength));
}

class PreprocessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostMoreInfo market{};
    market.market = 1;
    // Session bounds in minutes of the day: 570 to 690 is 9:30 to 11:30 and 780 to 900 is 13:00 to
    // 15:00, together 240 trading minutes. The minute tests below count on these numbers.
    const short day[8] = {570, 690, 780, 900, 0, 0, 0, 0};
    std::memcpy(market.sections, day, sizeof day);
    HostMoreInfo futures = market;
    futures.market = 5;
    const HostMoreInfo both[] = {market, futures};
    caches.updateMarkets(both, 2, {1, 5});
    add(1, "600000", 2);
    add(1, "510050", 3);
    add(5, "rb2101", 0);
  }
  void add(short market, const char* code, short decimals) { caches.storeCodeEntry(commtest::codeEntry(market, code, decimals)); }
  // Files the stock of a request id, as sending the request does.
  void file(uint32_t id, short market, const char* code) { keys[id] = GetNKey(market, code); }
  const tagAnsHeader* run(const Answer& a) { return pre.process(a.header()); }

  // Declared before pre, which is given its address: members are destroyed in reverse order, so
  // caches and keys outlive the preprocessor.
  CQuoteCaches caches;
  std::map<uint32_t, long long> keys;
  CAnswerPreprocessor pre{&caches, [this](uint32_t id, long long& key) {
                            auto it = keys.find(id);
                            if (it == keys.end()) return false;
                            key = it->second;
                            // Erasing makes the entry good for one lookup; a second answer with
                            // the same id finds no stock.
                            keys.erase(it);
                            return true;
                          }};
};

// Each case sets a count against the bytes behind it. Type 1730 adds two 32-bit counts: 3 + 4 fits
// its 7 bytes, 3 + 5 does not, and two INT32_MAX would wrap to -2 in 32-bit arithmetic and slip
// under the limit. Type 1734 has its second count behind as many 33-byte records as the first one
// says, so a wrong first count moves the place where the second is read.
TEST_F(PreprocessTest, CountChecksDropWhatTheBodyCannotHold) {
  struct Case {
    int32_t type;
    QByteArray body;
    bool handedOn;
  } cases[] = {
      {10038, le<int32_t>(-1) + QByteArray(8, 'x'), false},
      {10038, le<int32_t>(5) + QByteArray(4, 'x'), false},
      {10038, le<int32_t>(4) + QByteArray(4, 'x'), true},
      {10038, QByteArray(3, '\0'), false},  // not even the count
      {1361, le<int16_t>(0), false},
      {1361, le<int16_t>(1), true},
      {22, le<int16_t>(-1), false},
      {23, le<int16_t>(3) + QByteArray(3, 'x'), true},  // the count check bounds bytes; the dispatch checks records
      {1729, le<int16_t>(0) + le<int16_t>(2) + QByteArray(1, 'x'), false},
      {1730, le<int32_t>(3) + le<int32_t>(4) + QByteArray(7, 'x'), true},
      {1730, le<int32_t>(3) + le<int32_t>(5) + QByteArray(7, 'x'), false},
      {1730, le<int32_t>(INT32_MAX) + le<int32_t>(INT32_MAX) + QByteArray(7, 'x'), false},
      {1734, le<int16_t>(1) + QByteArray(33, 'c') + le<int16_t>(2) + QByteArray(2, 'q'), true},
      {1734, le<int16_t>(1) + QByteArray(33, 'c') + le<int16_t>(3) + QByteArray(2, 'q'), false},
      {1734, le<int16_t>(2) + QByteArray(33, 'c'), false},
      {1805, QByteArray(36, '\0') + le<int32_t>(2) + QByteArray(1, 'x'), false},
      {20108, le<int32_t>(0) + le<int32_t>(3) + QByteArray(3, 'x'), true},
      {4031, QByteArray("anything"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.body.toHex().constData());
    const Answer a(c.type, 7, c.body);
    const tagAnsHeader* out = run(a);
    if (c.handedOn)
      EXPECT_EQ(out, a.header());  // unchanged, not copied
    else
      EXPECT_EQ(out, nullptr);
  }
}

TEST_F(PreprocessTest, MappedAnswersNeedTheirFiledStockOnce) {
  // The body is valid in itself, so the null result for id 40 can only come from the missing
  // stock.
  const QByteArray none = le<int16_t>(0);
  EXPECT_EQ(run(Answer(1366, 40, none)), nullptr);  // nothing filed
  file(41, 1, "600000");
  const Answer empty(1366, 41, none);
  EXPECT_EQ(run(empty), empty.header());  // no bars: unchanged
  EXPECT_EQ(keys.count(41), 0u);
  EXPECT_EQ(run(empty), nullptr);  // the entry went with the first answer
  file(42, 1, "688999");           // a stock the code list does not know
  EXPECT_EQ(run(Answer(4069, 42, le<int16_t>(1) + codedTicks({{}}, false))), nullptr);
}

TEST_F(PreprocessTest, RankingsBecomeNineGroupsOfTwenty) {
  for (int n : {3, 25}) {
    SCOPED_TRACE(n);
    // One count byte, then nine groups of n items of 15 bytes. An item starts with its index and
    // is filled with its group's letter, so a misplaced one shows. With n = 3 a group stays partly
    // empty, with 25 it is cut to 20.
    QByteArray body(1, char(n));
    for (int g = 0; g < 9; ++g)
      for (int i = 0; i < n; ++i) body += QByteArray(15, char('a' + g)).replace(0, 2, le<int16_t>(int16_t(i)));
    const tagAnsHeader* out = run(Answer(1205, 1, body));
    ASSERT_NE(out, nullptr);
    // A group takes a 4-byte count and room for 20 items of 15 bytes, 304 in all, and nine groups
    // make 2736 whatever n is. The unary plus passes a copy of the field, because gtest takes
    // references and a misaligned field of a packed record cannot be bound to one.
    EXPECT_EQ(+out->rawLength, 2736u);
    EXPECT_EQ(+out->bodyLength, 2736u);
    const QByteArray b = bodyOf(out);
    const int kept = std::min(n, 20);
    for (int g = 0; g < 9; ++g) {
      EXPECT_EQ(at<int32_t>(b.constData(), g * 304), kept);
      // Group g starts at 1 + 15 * n * g in the input but at 304 * g in the output: for n = 25 and
      // g = 1 that is 376 against 304.
      EXPECT_EQ(b.mid(g * 304 + 4, 15), body.mid(1 + g * 15 * n, 15));
      EXPECT_EQ(b.mid(g * 304 + 4 + (kept - 1) * 15, 15), body.mid(1 + g * 15 * n + (kept - 1) * 15, 15));
    }
  }
  // The count check passes (9 x 3 + 1 bytes), but the items are not there.
  EXPECT_EQ(run(Answer(1205, 1, QByteArray(1, 3) + QByteArray(27, 'x'))), nullptr);
  EXPECT_EQ(run(Answer(1205, 1, QByteArray(1, char(-1)))), nullptr);
}

TEST_F(PreprocessTest, TicksOfAFiledStockBecomeRecords) {
  QVector<CodedTick> ticks;
  // Only the first tick carries a full price, 1025; the others add 1 each, so tick 9 stands at
  // 1034 and is stored times ten as 10340. The fifth value, 7, is written only when the ticks are
  // coded with open interest.
  for (int i = 0; i < 10; ++i) ticks.append({qint16(570 + i), qint16(i * 1000), i ? 1 : 1025, 100 + i, 7, 1});
  file(50, 1, "600000");
  const tagAnsHeader* out = run(Answer(4069, 50, le<int16_t>(10) + codedTicks(ticks, false)));
  ASSERT_NE(out, nullptr);
  // A 2-byte count and ten records of 26 bytes.
  EXPECT_EQ(+out->rawLength, 262u);
  EXPECT_EQ(+out->bodyLength, 262u);
  EXPECT_EQ(+out->requestId, 50u);
  EXPECT_EQ(+out->subIndex, 2u);
  EXPECT_EQ(+out->type, 4069);
  const QByteArray b = bodyOf(out);
  EXPECT_EQ(at<int16_t>(b.constData(), 0), 10);
  const auto* t = reinterpret_cast<const TickData_new*>(b.constData() + 2);
  EXPECT_EQ(+t[9].minute, 579);
  EXPECT_EQ(+t[9].nowPrice, (1025 + 9) * 10);
  EXPECT_EQ(+t[9].volInStockDif, 0);

  // Markets above 2 carry the change of open interest; type 4070 starts at 6.
  file(51, 5, "rb2101");
  // Four bytes between the count and the ticks pass through untouched, which gives a head of 6 and
  // two records of 26 behind it.
  out = run(Answer(4070, 51, le<int16_t>(2) + QByteArray(4, 'h') + codedTicks(ticks.mid(0, 2), true)));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 6u + 52);
  EXPECT_EQ(bodyOf(out).mid(2, 4), "hhhh");
  EXPECT_EQ(reinterpret_cast<const TickData_new*>(bodyOf(out).constData() + 6)[1].volInStockDif, 7);
}

TEST_F(PreprocessTest, BarsInAllThreeForms) {
  QVector<CodedBar> bars(2);
  bars[0] = {20261214, 10000, 10200, 10300, 9900, 5000, 51000.f, 0, 0, 0};
  bars[1] = {20261215, 10150, 10100, 10250, 10050, 6000, 61000.f, 0, 0, 0};
  // Prices are in thousandths here, so the close of 10100 comes back as 10.1. The same run serves
  // all three forms, which differ in their heads and in the number of runs.
  const QByteArray run1 = codedBars(bars, BarKind::Plain);

  file(60, 1, "600000");
  const tagAnsHeader* out = run(Answer(1366, 60, le<int16_t>(2) + run1));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 2u + 160);
  auto bar = [](const tagAnsHeader* a, int offset, int i) {
    AnalyData b;
    std::memcpy(static_cast<void*>(&b), bodyOf(a).constData() + offset + 80 * i, 80);
    return b;
  };
  EXPECT_DOUBLE_EQ(bar(out, 2, 1).close, 10.1);
  EXPECT_EQ(bar(out, 2, 1).count, 0);  // unset fields are zero, not the unset marker

  file(61, 1, "600000");
  // One count of 2 applies to each of three runs, hence six bars of 80 bytes.
  out = run(Answer(1370, 61, le<int16_t>(2) + run1 + run1 + run1));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 2u + 480);
  // Bar 5 is the last of the third run. Each run starts from its own base again; a close carried
  // over from the run before would shift this value.
  EXPECT_DOUBLE_EQ(bar(out, 2, 5).close, 10.1);

  // The echoed request takes 2 + 32 + 2 + 11 + 2 = 49 bytes and ends with the count. It names the
  // stock itself, which is why id 62 is never filed.
  QByteArray echo = le<int16_t>(1) + code32("600000") + le<int16_t>(4) + QByteArray(11, 'e') + le<int16_t>(2);
  out = run(Answer(1367, 62, echo + run1));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 49u + 160);
  EXPECT_EQ(bodyOf(out).left(49), echo);
  EXPECT_DOUBLE_EQ(bar(out, 49, 0).high, 10.3);
  // One bar short of its count.
  EXPECT_EQ(run(Answer(1367, 62, echo + run1.left(run1.size() - 1))), nullptr);
}

TEST_F(PreprocessTest, MinutesOfSeveralDaysAreDecodedADayAtATime) {
  QVector<CodedMinute> minutes;
  // The price is 1000 at records 0 and 240 and rises by 1 in between. The date digits are the same
  // throughout, so the restart at 240 cannot come from a change of date; it matches the 120 + 120
  // minutes of the two sessions.
  for (int i = 0; i < 250; ++i) minutes.append({20261215093100000LL + i * 100000LL, i % 240 == 0 ? 1000 : 1, 0, 1, 1});
  QByteArray head = le<int16_t>(250) + QByteArray(8, 'z');
  CurrStockDataEx quote{};
  quote.nkey = GetNKey(1, "600000");
  // The key inside this raw snapshot names the stock, so nothing is filed for id 70. The head
  // comes to 2 + 8 + 1904 = 1914 bytes.
  head += QByteArray(reinterpret_cast<const char*>(&quote), sizeof quote);
  const tagAnsHeader* out = run(Answer(1369, 70, head + codedMinutes(minutes, true)));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 1914u + 250 * 76);
  const QByteArray b = bodyOf(out);
  EXPECT_EQ(b.left(1914), head);
  const auto* m = reinterpret_cast<const MinuteData*>(b.constData() + 1914);
  EXPECT_NEAR(m[239].price, 10.00 + 2.39, 1e-9);
  EXPECT_DOUBLE_EQ(+m[240].price, 10.00);  // a new day starts from zero again
  EXPECT_DOUBLE_EQ(+m[249].price, 10.09);

  quote.nkey = GetNKey(1, "688999");  // not in the code list
  const QByteArray unknown =
      le<int16_t>(1) + QByteArray(8, 'z') + QByteArray(reinterpret_cast<const char*>(&quote), sizeof quote);
  EXPECT_EQ(run(Answer(1369, 71, unknown + codedMinutes(minutes.mid(0, 1), true))), nullptr);
  // The snapshot in head still names 600000, so it is the zero count that drops this one, whereas
  // type 1366 hands an empty answer on.
  EXPECT_EQ(run(Answer(1369, 72, le<int16_t>(0) + head.mid(2))), nullptr);
}

TEST_F(PreprocessTest, HistoricMinutesGetTheirMinuteOfDay) {
  file(80, 1, "600000");
  // The first value of a minute, its quote time, is 0 because the untimed form does not use it.
  // The prices are 1000, then 2 and 3 more, which ends at 1005.
  const QVector<CodedMinute> minutes = {{0, 1000, 0, 5, 50}, {0, 2, 0, 6, 60}, {0, 3, 0, 7, 70}};
  const tagAnsHeader* out = run(Answer(4068, 80, le<int16_t>(3) + QByteArray(4, 'd') + codedMinutes(minutes, false)));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 6u + 3 * 76);
  const QByteArray b = bodyOf(out);
  const auto* m = reinterpret_cast<const MinuteData*>(b.constData() + 6);
  // With no time in the bytes, the minute follows from the position: the first record is one past
  // the opening at 570, the third is 573.
  EXPECT_EQ(+m[0].minute, 571);
  EXPECT_EQ(+m[2].minute, 573);
  EXPECT_DOUBLE_EQ(+m[2].price, 10.05);
  file(81, 1, "600000");
  EXPECT_EQ(run(Answer(4068, 81, le<int16_t>(0) + QByteArray(4, 'd'))), nullptr);
}

CodedSnapshot snapshotOf(const char* code, qint64 now) {
  CodedSnapshot s;
  s.setcode = 1;
  s.code = code;
  s.now = now;
  s.preClose = now - 5;
  return s;
}

TEST_F(PreprocessTest, SnapshotListsBecomeRecords) {
  const QByteArray two = codedSnapshotEx(snapshotOf("600000", 1025)) + codedSnapshotEx(snapshotOf("510050", 2650));
  const tagAnsHeader* out = run(Answer(1724, 90, QByteArray("ab") + le<int16_t>(2) + two));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 4u + 2 * 1904);
  QByteArray b = bodyOf(out);
  EXPECT_EQ(b.left(2), "ab");
  auto quote = [](const QByteArray& body, int offset) {
    CurrStockDataEx q;
    std::memcpy(&q, body.constData() + offset, sizeof q);
    return q;
  };
  // One unit is 0.01 for 600000 and 0.001 for 510050, so the scale has to be looked up for each
  // record, not once for the list.
  EXPECT_DOUBLE_EQ(quote(b, 4).nowPrice, 10.25);
  EXPECT_DOUBLE_EQ(quote(b, 4 + 1904).nowPrice, 2.65);  // three decimals

  // Type 1726 puts 154 raw bytes behind each coded snapshot. A coded snapshot has no fixed length,
  // so this part is found only by decoding what stands before it. Rewritten, a record is 1904 +
  // 154 = 2058 bytes.
  const QByteArray calc(154, 'k');
  out = run(Answer(1726, 91,
                   QByteArray("ab") + le<int16_t>(2) + codedSnapshotEx(snapshotOf("600000", 1025)) + calc +
                       codedSnapshotEx(snapshotOf("600000", 1030)) + calc));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 4u + 2 * 2058);
  b = bodyOf(out);
  EXPECT_EQ(b.mid(4 + 1904, 154), calc);
  EXPECT_DOUBLE_EQ(quote(b, 4 + 2058).nowPrice, 10.30);
  // The second record's raw part is one byte short.
  EXPECT_EQ(
      run(Answer(1726, 91,
                 QByteArray("ab") + le<int16_t>(1) + codedSnapshotEx(snapshotOf("600000", 1025)) + calc.left(153))),
      nullptr);
}

TEST_F(PreprocessTest, ExtraPartsAreCutIntoSlicesBehindTheirSnapshots) {
  const QByteArray coded = codedSnapshotEx(snapshotOf("600000", 1025)) + codedSnapshotEx(snapshotOf("600000", 1026));
  const QByteArray extra("0123456789A");  // 11 bytes: slices of 5, one left over
  // The total counts the 8 head bytes, the coded snapshots and the extra part, so the extra part
  // is what remains of it once the snapshots are decoded.
  const int total = 8 + coded.size() + extra.size();
  const tagAnsHeader* out =
      run(Answer(2008, 100, QByteArray("xy") + le<int16_t>(2) + le<int32_t>(total) + coded + extra));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, uint32_t(8 + 2 * 1904 + 11));
  QByteArray b = bodyOf(out);
  // The field at 4 arrives as the total and leaves as the slice length, 11 / 2 = 5. A reader needs
  // it to step from record to record, here by 1904 + 5 bytes.
  EXPECT_EQ(at<int32_t>(b.constData(), 4), 5);
  EXPECT_EQ(b.mid(8 + 1904, 5), "01234");
  EXPECT_EQ(b.mid(8 + 1909 + 1904, 5), "56789");
  EXPECT_EQ(b.right(1), "A");

  // Raw snapshots (2015) are rearranged in place; the lengths stay.
  QByteArray raw(2 * 1904, '\0');
  raw[0] = 'P';
  raw[1904] = 'Q';
  const QByteArray tail("tail");
  // The total covers the 7 extra bytes but not the tail. With slices of 7 / 2 = 3 the order
  // becomes the P record, abc, the Q record, def, then g and the tail.
  out = run(
      Answer(2015, 101, QByteArray("xy") + le<int16_t>(2) + le<int32_t>(8 + 2 * 1904 + 7) + raw + "abcdefg" + tail));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, uint32_t(8 + 2 * 1904 + 7 + 4));
  b = bodyOf(out);
  EXPECT_EQ(at<int32_t>(b.constData(), 4), 3);
  EXPECT_EQ(b.mid(8 + 1904, 3), "abc");
  EXPECT_EQ(b[8 + 1907], 'Q');
  EXPECT_EQ(b.mid(8 + 2 * 1907, 5), "gtail");

  struct Case {
    int32_t type;
    QByteArray body;
  } dropped[] = {
      // a total below the raw snapshots: a negative extra part
      {2015, QByteArray("xy") + le<int16_t>(2) + le<int32_t>(8 + 1904) + raw},
      {2012, QByteArray("xy") + le<int16_t>(2) + le<int32_t>(total + 1) + coded + extra},  // past the body
      {2012, QByteArray("xy") + le<int16_t>(-1) + le<int32_t>(8)},                         // a negative count
      {2015, QByteArray("xy") + le<int16_t>(0) + le<int32_t>(7)},                          // a total within its own head
      {2008, QByteArray("xy") + le<int16_t>(0) + le<int32_t>(12) + "abc"},                 // no records, total past the body
      {2008,
       QByteArray("xy") + le<int16_t>(2) + le<int32_t>(8 + coded.size() - 1) + coded},  // snapshots past the total
  };
  // A total has to reach past its head and snapshots but not past the end of the body.
  for (const Case& c : dropped) EXPECT_EQ(run(Answer(c.type, 102, c.body)), nullptr) << c.type;
}

// A domain with no stocks is answered with no records: handed on, with
// no slices, for the panels to show an empty list.
TEST_F(PreprocessTest, AnswersWithNoRecordsAreHandedOnEmpty) {
  for (int32_t type : {2008, 2012, 2015}) {
    SCOPED_TRACE(type);
    const tagAnsHeader* out = run(Answer(type, 103, QByteArray("xy") + le<int16_t>(0) + le<int32_t>(8)));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(+out->rawLength, 8u);
    const QByteArray b = bodyOf(out);
    EXPECT_EQ(b.left(2), "xy");
    EXPECT_EQ(at<int16_t>(b.constData(), 2), 0);
    // The slice length is a division by the count, so zero records need a case of their own, and
    // the incoming total of 8 must not be left in this field.
    EXPECT_EQ(at<int32_t>(b.constData(), 4), 0);  // no slice
    EXPECT_TRUE(AnswerRecordsFit(out));
  }
  // A part behind no records stays, and no slice is cut from it.
  const tagAnsHeader* out = run(Answer(2008, 104, QByteArray("xy") + le<int16_t>(0) + le<int32_t>(12) + "abcd"));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 12u);
  EXPECT_EQ(at<int32_t>(bodyOf(out).constData(), 4), 0);
  EXPECT_EQ(bodyOf(out).right(4), "abcd");
}

TEST_F(PreprocessTest, BlockDefinitionsAreInflatedAndTerminated) {
  // 320000 bytes that deflate to very little, so the room needed cannot be told from the size of
  // the input.
  const QByteArray text = QByteArray("<config>").repeated(40000);  // grows past the first room
  const tagAnsHeader* out = run(Answer(1360, 110, orvex::testing::zlibCompressed(text)));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, uint32_t(text.size() + 1));
  EXPECT_EQ(bodyOf(out), text + QByteArray(1, '\0'));

  EXPECT_EQ(run(Answer(1360, 111, QByteArray("not zlib"))), nullptr);
  EXPECT_EQ(run(Answer(1360, 112, orvex::testing::zlibCompressed(text).left(100))), nullptr);  // cut short
  // One byte over the limit. Its compressed form is small, so the refusal has to come from the
  // inflated length.
  const QByteArray tooLong(CAnswerPreprocessor::kMaxBlockText + 1, ' ');
  EXPECT_EQ(run(Answer(1360, 113, orvex::testing::zlibCompressed(tooLong))), nullptr);
}

TEST_F(PreprocessTest, PriceTablesAndCdpValues) {
  // The snapshot in front supplies both the stock and the price scale, so id 120 is not filed. It
  // becomes a full record of 1904 bytes, which puts the rows at 1906.
  QByteArray body = le<int16_t>(2) + codedSnapshot(snapshotOf("510050", 2650));
  body += compactNumber(2650) + compactNumber(10) + compactNumber(4) + compactNumber(6);
  body += compactNumber(1) + compactNumber(20) + compactNumber(8) + compactNumber(12);
  const tagAnsHeader* out = run(Answer(1365, 120, body));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 1906u + 40);
  const QByteArray b = bodyOf(out);
  const auto* rows = reinterpret_cast<const PriceVolTable*>(b.constData() + 1906);
  // 2650 + 1, kept as it is; a stock of two decimals would have it multiplied by ten.
  EXPECT_EQ(+rows[1].price, 2651);  // the snapshot's stock has three decimals
  EXPECT_EQ(+rows[1].volume, 20);

  file(121, 1, "600000");
  QByteArray cdp;
  for (int v : {1000, 1010, 990, 1020, 980}) cdp += compactNumber(v);
  // The flag byte stands between the first five numbers and the last three, which decode to 5 * 8
  // + 1 + 3 * 8 = 65 bytes.
  cdp += QByteArray(1, 4) + compactNumber(1) + compactNumber(2) + compactNumber(3);
  out = run(Answer(1364, 121, cdp));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(+out->rawLength, 65u);
  EXPECT_DOUBLE_EQ(reinterpret_cast<const CDPInfo*>(bodyOf(out).constData())->values[1], 10.10);
}

// Every rewritten form, cut at every length, is dropped or handed on
// whole, never read past.
TEST_F(PreprocessTest, CutBodiesAreDroppedWithoutReadingPastThem) {
  QVector<CodedBar> bars(3);
  const QByteArray snapshot = codedSnapshotEx(snapshotOf("600000", 1025));
  struct Case {
    int32_t type;
    QByteArray body;
    bool mapped;
  } cases[] = {
      {1366, le<int16_t>(3) + codedBars(bars, BarKind::Plain), true},
      {1370, le<int16_t>(1) + codedBars(bars.mid(0, 1), BarKind::Plain).repeated(3), true},
      {4069, le<int16_t>(2) + codedTicks({{}, {}}, false), true},
      {4024, le<int16_t>(2) + QByteArray(4, 'h') + QByteArray(8, '\x01'), true},
      {1364, QByteArray(9, '\x01'), true},
      {1724, QByteArray("ab") + le<int16_t>(2) + snapshot + snapshot, false},
      {2012, QByteArray("ab") + le<int16_t>(1) + le<int32_t>(8 + snapshot.size() + 3) + snapshot + "xyz", false},
      {1205, QByteArray(1, 1) + QByteArray(135, 'r'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    for (int length = 0; length <= c.body.size(); ++length) {
      // An earlier run may have used up the entry. Without filing it again, later lengths would be
      // dropped for want of a stock and the cuts would go untested.
      if (c.mapped) file(130, 1, "600000");
      const tagAnsHeader* out = run(Answer(c.type, 130, c.body.left(length)));
      if (length == c.body.size()) {
        EXPECT_NE(out, nullptr);
      } else if (out) {
        // A loose ceiling of 7576 bytes, well above the 4 + 2 * 1904 = 3812 that two snapshots of
        // type 1724 give.
        EXPECT_LE(int(out->rawLength), 4 + 3 * 80 * 3 + 2058 * 2 + 2736);  // a whole rewritten body
      }
    }
  }
}

}  // namespace
