/*
 * Pins the bytes of the quote records and the rules by which stocks are told apart. The layout
 * tests set a field by name and read it back from the raw record at a fixed offset, so a moved,
 * resized or padded field fails even though code using the names would still compile. The identity
 * tests cover comparison, ordering and the computed keys, which follow different rules about case.
 * The last test builds stored answers by hand, with counts and lengths that contradict each other,
 * and checks how many records may be read. No test depends on another.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Orvex;

namespace {

// The key is passed in rather than computed, so a test can give two codes one key or one code two
// keys. Zeroing first gives the padding and the unused code bytes a fixed value.
tagCodeWithNkey stock(int8_t market, const char* code, int64_t key) {
  tagCodeWithNkey s;
  std::memset(&s, 0, sizeof s);
  s.setcode = market;
  std::strncpy(s.code, code, sizeof s.code);
  s.nkey = key;
  return s;
}

// Copies instead of dereferencing a cast pointer, because packed fields lie at offsets their types
// are not aligned to, such as an int16_t at 27.
template <typename T>
T readAt(const void* record, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}

}  // namespace

TEST(QuoteRecords, SnapshotFieldsLieAtTheirDesignedBytes) {
  CurrStockDataEx s;
  std::memset(&s, 0, sizeof s);
  s.nkey = 0x1122334455667788;
  s.quoteTime = 20240102093000123;
  s.nowPrice = 10.25;
  s.sellPriceArray[0] = 10.26;
  // Queue entries are 12 bytes apart, so the last of 50 has its volume at 600 + 49 * 12 = 1188,
  // which is no multiple of 8 and would not hold under natural alignment.
  s.buyQueue[49].volume = 300;
  s.sellQueueCount = 50;
  s.preYield = 3.5;
  // The high bit of the low 16 is set, so reading 0xBEEF back as an int32_t also shows that the
  // value was not sign-extended. The field at 1900 takes the last four bytes of the 1904.
  s.extFlag = 0xBEEF;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&s);
  EXPECT_EQ(bytes[0], 0x88);  // little-endian key at 0
  EXPECT_EQ(readAt<int64_t>(&s, 16), 20240102093000123);
  EXPECT_EQ(readAt<double>(&s, 64), 10.25);
  EXPECT_EQ(readAt<double>(&s, 432), 10.26);
  EXPECT_EQ(readAt<double>(&s, 600 + 49 * 12), 300.0);
  EXPECT_EQ(readAt<int32_t>(&s, 1204), 50);
  EXPECT_EQ(readAt<double>(&s, 1864), 3.5);
  EXPECT_EQ(readAt<int32_t>(&s, 1900), 0xBEEF);
  EXPECT_EQ(sizeof s, 1904u);

  std::vector<CurrStockDataEx> two(2);
  std::memset(two.data(), 0, sizeof(CurrStockDataEx) * 2);
  two[1].nowPrice = 7;
  // quoteChanged carries snapshots back to back: the second starts at 1904.
  EXPECT_EQ(readAt<double>(two.data(), 1904 + 64), 7.0);
}

TEST(QuoteRecords, ADefaultBarIsEightyBytesOfTheUnsetMarker) {
  // A default bar is filled with the marker and not with zeros, so a bar nobody filled can be told
  // from one whose price is 0. FundBCode below starts as zeros instead.
  AnalyData bar;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&bar);
  EXPECT_EQ(sizeof bar, 80u);
  EXPECT_TRUE(std::all_of(bytes, bytes + 80, [](unsigned char b) { return b == 0x7A; }));
  EXPECT_NE(bar.close, 0.0);
  std::vector<AnalyData> bars(3);
  EXPECT_EQ(std::memcmp(&bars[2], &bar, sizeof bar), 0);

  FundBCode fund;
  EXPECT_TRUE(std::all_of(fund.bytes, fund.bytes + sizeof fund.bytes, [](char b) { return b == 0; }));
}

TEST(QuoteRecords, CodeListAndMarketRecordsKeepTheirOffsets) {
  StkInfoEx info;
  std::memset(&info, 0, sizeof info);
  info.info.nkey = 42;
  info.info.baseVersion = 3;
  std::strcpy(info.engName, "PING AN");
  EXPECT_EQ(readAt<int64_t>(&info, 104), 42);
  EXPECT_EQ(readAt<int16_t>(&info, 128), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(&info) + 260, "PING AN");

  // `market` at 1 and `qt` at 27 are odd offsets for two-byte fields, so the record must stay
  // packed to single bytes; default alignment would shift them and all that follows.
  HostMoreInfo m;
  std::memset(&m, 0, sizeof m);
  m.market = 1;
  m.qt = 2345;
  m.byesterday = 1;
  m.infdate = 20240102;
  EXPECT_EQ(readAt<int16_t>(&m, 1), 1);
  EXPECT_EQ(readAt<int16_t>(&m, 27), 2345);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&m)[43], 1);
  EXPECT_EQ(readAt<int32_t>(&m, 44), 20240102);
}

TEST(StockIdentity, CodesCompareIgnoringCaseWithinOneMarket) {
  tagCode lower{1, "sh600000"}, upper{1, "SH600000"}, other{0, "SH600000"};
  EXPECT_TRUE(lower == upper);
  // Neither is less than the other, which agrees with their being equal; sorting and sorted
  // containers rely on that.
  EXPECT_FALSE(lower < upper || upper < lower);
  EXPECT_TRUE(lower != other);
  EXPECT_TRUE(other < upper);

  tagCode none{-1, ""}, first{0, "000001"};
  EXPECT_TRUE(none < first);  // market 255 is -1 as a signed byte
  tagCode abc{0, "abc"}, abd{0, "ABD"};
  EXPECT_TRUE(abc < abd);
  EXPECT_FALSE(abd < abc);

  // The six characters fill the initializer with no terminator written, and the last digit decides
  // the order.
  tagCode_old a{1, {'6', '0', '0', '0', '0', '0'}}, b{1, {'6', '0', '0', '0', '0', '1'}};
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a != b);
}

TEST(StockIdentity, KeyedRecordsAreEqualByKeyAndOrderedByCode) {
  // Equal keys settle both operators: the records differ in market and code, yet they are equal
  // and neither comes first.
  tagCodeWithNkey a = stock(0, "000001", 7), b = stock(1, "600000", 7);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b || b < a);

  // Equality and order part ways here: different keys make the records unequal, but the order sees
  // the same market and code. A std::set or std::map using `<` would keep just one of the two.
  tagCodeWithNkey c = stock(0, "000001", 1), d = stock(0, "000001", 2);
  EXPECT_TRUE(c != d);
  EXPECT_FALSE(c < d || d < c);  // the same market and code

  std::vector<tagCodeWithNkey> list = {stock(1, "600000", 3), stock(0, "000002", 2),
                                       stock(0, "000001", 1)};
  std::sort(list.begin(), list.end());
  EXPECT_STREQ(list[0].code, "000001");
  EXPECT_STREQ(list[2].code, "600000");

  tagCodeWithRelate r1, r2;
  std::memset(&r1, 0, sizeof r1);
  std::memset(&r2, 0, sizeof r2);
  // Assigns the base part alone, leaving `relate` to be set separately. `relate` decides the order
  // first; on a tie the stock does, so market 0 then comes before market 1.
  static_cast<tagCodeWithNkey&>(r1) = stock(1, "600000", 3);
  static_cast<tagCodeWithNkey&>(r2) = stock(0, "000001", 1);
  r1.relate = 1;
  r2.relate = 2;
  EXPECT_TRUE(r1 < r2);
  r2.relate = 1;
  EXPECT_TRUE(r2 < r1);
}

TEST(StockIdentity, KeysFollowTheRule) {
  EXPECT_EQ(GetNKey(1, "000001"), 0x100B60CA74B4E972LL);
  EXPECT_EQ(GetNKey(1, "000001"), 1156124152008337778LL);
  EXPECT_EQ(GetNKey(0, "399001"), static_cast<long long>(0xED15CA96457022EEULL));
  EXPECT_EQ(GetNKey(-1, ""), 0x1738000005A4LL);
  // A null code counts as an empty one, and even market -1 with no code has a key other than 0.
  EXPECT_EQ(GetNKey(-1, nullptr), GetNKey(-1, ""));
  // tagCode treats such codes as equal, so two codes can compare equal and still have different
  // keys.
  EXPECT_NE(GetNKey(0, "abc"), GetNKey(0, "ABC"));  // no case folding

  tagCode full;
  full.setcode = 1;
  // Reading must stop at the end of the field, since no terminator marks it; the key has to match
  // that of the same 32 characters in a terminated string.
  std::memset(full.code, '9', sizeof full.code);  // 32 characters, no NUL
  EXPECT_EQ(GetNKey(full), GetNKey(1, std::string(32, '9').c_str()));
  tagCode sh{1, "000001"};
  EXPECT_EQ(GetNKey(sh), GetNKey(1, "000001"));
}

TEST(StockIdentity, AllKindsMeetsEveryNonEmptySet) {
  // A set is three 64-bit words compared bit by bit. `low` and `high` have bits in different words
  // and so do not meet, while `all` has to cover both ends.
  StockCodeType empty{{0, 0, 0}}, high{{0, 0, 1ull << 47}}, low{{1, 0, 0}};
  EXPECT_TRUE(StockCodeType::all.intersects(high));
  EXPECT_TRUE(StockCodeType::all.intersects(low));
  EXPECT_FALSE(StockCodeType::all.intersects(empty));
  EXPECT_FALSE(low.intersects(high));
}

// Counted records of a stored answer: never more than its body holds,
// whatever its count or header claims.
TEST(AnswerLayout, CountedRecordsStopAtTheEndOfTheBody) {
  // The raw length is passed apart from the real body size so that the two can disagree. A body
  // under four bytes has no room for the count, and none is written.
  const auto stored = [](int32_t count, int bodyBytes, uint32_t rawLength) {
    QByteArray a(kAnswerHeaderSize + bodyBytes, '\0');
    tagAnsHeader h{};
    h.type = 20105;
    h.rawLength = rawLength;
    std::memcpy(a.data(), &h, sizeof h);
    if (bodyBytes >= 4) std::memcpy(a.data() + kAnswerHeaderSize, &count, 4);
    return a;
  };
  // The result is the smallest of the count and what fits into the body and into the claimed raw
  // length, after four bytes for the count. With raw length 20 that is (20 - 4) / 12 = 1 although
  // three records are present; 35 bytes hold two whole records of 12. A negative count gives 0,
  // and 0x7fffffff times 12 would overflow 32 bits, so the fit has to limit it.
  const struct {
    int32_t count;
    int body;
    uint32_t raw;
    int size;
    int records;
  } cases[] = {
      {3, 4 + 36, 40, 12, 3},     {5, 4 + 36, 40, 12, 3},    {3, 4 + 35, 39, 12, 2},
      {3, 4 + 36, 20, 12, 1},     {-2, 4 + 36, 40, 12, 0},   {1, 2, 2, 12, 0},
      {2, 4 + 1800, 1804, 900, 2}, {2, 4 + 1799, 1803, 900, 1}, {0x7fffffff, 4 + 24, 28, 12, 2},
  };
  for (const auto& c : cases) {
    const QByteArray a = stored(c.count, c.body, c.raw);
    EXPECT_EQ(AnswerCountedRecords(a.constData(), a.size(), c.size), c.records)
        << c.count << " " << c.body << " " << c.raw;
  }
  EXPECT_EQ(AnswerCountedRecords(nullptr, 100, 12), 0);
  const QByteArray a = stored(1, 16, 16);
  // A record size of 0 gives no records instead of a division by zero.
  EXPECT_EQ(AnswerCountedRecords(a.constData(), a.size(), 0), 0);
  EXPECT_EQ(StoredAnswerType(a.constData(), a.size()), 20105);
  EXPECT_EQ(StoredAnswerType(a.constData(), kAnswerHeaderSize - 1), 0);

  StrategyOnekey_Profit second{20261216, -0.0125};
  QByteArray two = stored(2, 4 + 24, 28);
  // Record 1 starts after the header, the four-byte count and one 12-byte record.
  std::memcpy(two.data() + kAnswerHeaderSize + 4 + 12, &second, sizeof second);
  const auto read = CountedRecord<StrategyOnekey_Profit>(two.constData(), 1);
  EXPECT_EQ(+read.date, 20261216);  // packed: compared by value
  EXPECT_EQ(+read.profit, -0.0125);
}
