// Rounding, tolerances, bar validity, snapshot comparison and prices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "quote/services/price_helpers.h"

using namespace Orvex;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The base snapshot for the comparison and price tests. All bytes are zeroed first, so the
// reserved block and unset prices are known zeros, which the price functions treat as missing. The
// bid queue counts two entries and the second has a volume, so a change to it lies inside the
// compared part.
CurrStockDataEx snapshot() {
  CurrStockDataEx q;
  std::memset(static_cast<void*>(&q), 0, sizeof q);
  q.nkey = 42;
  q.quoteTime = 20240305093000000LL;
  q.preClosePrice = 10;
  q.nowPrice = 10.5;
  q.buyQueueCount = 2;
  q.buyQueue[1].volume = 300;
  q.sellQueueCount = 1;
  return q;
}

// A double into the reserved block (offset from its start at 1808).
void setReserved(CurrStockDataEx& q, int offset, double v) {
  // The offset is in bytes, so 8 reaches 1816 and 48 reaches 1856. memcpy is used because storing
  // through a double pointer into this block could break alignment and aliasing rules.
  std::memcpy(q.reserved + offset, &v, sizeof v);
}

}  // namespace

// The second argument is the number of decimals. The value is rounded as it is stored, with no
// nudge: 2.675 is held as slightly less than that, so it gives 2.67 and not 2.68.
TEST(Rounding, HalvesAwayFromZeroOnTheBinaryValue) {
  EXPECT_EQ(Round(2.5, 0), 3.0);
  EXPECT_EQ(Round(-1.5, 0), -2.0);
  EXPECT_DOUBLE_EQ(Round(2.675, 2), 2.67);
  EXPECT_DOUBLE_EQ(Round(1.005, 2), 1.0) << "1.005 is stored just below";
  EXPECT_DOUBLE_EQ(Round(-2.345, 1), -2.3);
}

// Unlike Round, halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 1000000.5 gives
// 1000000. The sweep moves in steps of 0.25, which binary holds exactly, so it meets true halves
// and not values close to them. nearbyint rounds the same way in the default rounding mode.
TEST(Rounding, Double2IntTakesHalvesToEven) {
  const struct {
    double x;
    int n;
  } cases[] = {{2.5, 2}, {3.5, 4},   {-2.5, -2}, {2.4999, 2},
               {2.6, 3}, {-7.7, -8}, {0, 0},     {1e6 + 0.5, 1000000}};
  for (const auto& c : cases)
    EXPECT_EQ(double2int(c.x), c.n) << c.x;
  // Against the library's own even rounding.
  for (double x = -1000.25; x < 1000; x += 0.25)
    EXPECT_EQ(double2int(x), int(std::nearbyint(x))) << x;
}

// The limit itself is outside: 0.0000009 counts as zero, 0.000001 does not. NaN fails the
// comparison and so is not zero. GetPriceColor applies the same kind of tolerance, so a difference
// of 0.0000001 is still LEVEL.
TEST(Tolerance, OneMillionth) {
  EXPECT_TRUE(IsDoubleZero(0.0000009));
  EXPECT_FALSE(IsDoubleZero(0.000001));
  EXPECT_FALSE(IsDoubleZero(kNaN));
  EXPECT_TRUE(IsEquals(10.0000001, 10));
  EXPECT_FALSE(IsEquals(10.00001, 10));
  EXPECT_EQ(GetPriceColor(10.0000001, 10), "LEVEL");
  EXPECT_EQ(GetPriceColor(10.1, 10), "UP");
  EXPECT_EQ(GetPriceColor(9.9, 10), "DOWN");
}

// The count is multiplied by the factor, then limited; the result tells whether it changed. 100 ×
// 4 would be 400 but may grow by 200 only. 100 × 0.01 is 1, raised to 800 / 100 = 8, or to 5 when
// the width is 100. 1000 × 0.1 would drop by 900 and stops at 800.
TEST(ChartZoom, AdjustChartNumber) {
  int count = 100;
  EXPECT_TRUE(adjustChartNumber(count, 800, 4));
  EXPECT_EQ(count, 300) << "growth is capped at 200 a call";
  count = 100;
  EXPECT_TRUE(adjustChartNumber(count, 800, 0.01));
  EXPECT_EQ(count, 8) << "one bar per 100 pixels at least";
  count = 100;
  EXPECT_TRUE(adjustChartNumber(count, 100, 0.01));
  EXPECT_EQ(count, 5) << "never fewer than 5";
  count = 1000;
  EXPECT_TRUE(adjustChartNumber(count, 800, 0.1));
  EXPECT_EQ(count, 800) << "shrinking is capped at 200 a call";
  count = 100;
  // A factor of one, zero, below zero, NaN or infinity is refused, and the count keeps its value
  // through all five calls.
  EXPECT_FALSE(adjustChartNumber(count, 800, 1));
  EXPECT_FALSE(adjustChartNumber(count, 800, 0));
  EXPECT_FALSE(adjustChartNumber(count, 800, -2));
  EXPECT_FALSE(adjustChartNumber(count, 800, kNaN));
  EXPECT_FALSE(adjustChartNumber(count, 800, std::numeric_limits<double>::infinity()));
  EXPECT_EQ(count, 100);
  // 5 × 0.5 is below the floor of 5, so the count ends where it began and the call reports no
  // change.
  count = 5;
  EXPECT_FALSE(adjustChartNumber(count, 100, 0.5)) << "raised back to 5: no change";
}

TEST(Maximum, GetMaxSkipsNaNAndHasAnEmptyCase) {
  const double values[] = {3, kNaN, 7, -1, 7.5, 2};
  EXPECT_EQ(GetMax(values, 6), 7.5);
  EXPECT_EQ(GetMax(values, 2), 3);
  // No values: nothing is read (a null array is accepted).
  EXPECT_EQ(GetMax(nullptr, 0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(GetMax(values, 0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(GetMax(values, -3), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(std::max(GetMax(values, 0), 1.0), 1.0) << "the empty case never wins a comparison";
}

// A bar of zeros is valid. A NaN in any of the seven listed numbers, or a negative count, makes it
// invalid.
TEST(Bars, ValidityAndTheInvalidPattern) {
  AnalyData bar;
  std::memset(static_cast<void*>(&bar), 0, sizeof bar);
  EXPECT_TRUE(IsValidAnalyData(bar));
  // Pointers to members let one loop spoil one field at a time, each in a fresh copy of the valid
  // bar.
  for (double AnalyData::*field :
       {&AnalyData::open, &AnalyData::high, &AnalyData::low, &AnalyData::close, &AnalyData::amount,
        &AnalyData::volume, &AnalyData::reference}) {
    AnalyData b = bar;
    b.*field = kNaN;
    EXPECT_FALSE(IsValidAnalyData(b));
  }
  AnalyData negative = bar;
  negative.count = -1;
  EXPECT_FALSE(IsValidAnalyData(negative));

  AnalyData bars[3];
  std::memset(static_cast<void*>(bars), 0, sizeof bars);
  // Two bars take 160 bytes, so a bar is 80 bytes long. Filling them with 0xFF turns each double
  // into a NaN, which is what makes IsValidAnalyData reject them.
  SetInvalidAnalyData(bars, 2);
  const auto* bytes = reinterpret_cast<const unsigned char*>(bars);
  for (size_t i = 0; i < 160; ++i)
    ASSERT_EQ(bytes[i], 0xFF) << i;
  for (size_t i = 160; i < sizeof bars; ++i)
    ASSERT_EQ(bytes[i], 0) << "the third bar is untouched";
  EXPECT_FALSE(IsValidAnalyData(bars[0]));
  // A null array and a count of zero are both accepted and write nothing; the third bar is checked
  // afterwards to be still valid.
  SetInvalidAnalyData(nullptr, 3);
  SetInvalidAnalyData(bars + 2, 0);
  EXPECT_TRUE(IsValidAnalyData(bars[2]));
}

// The third argument asks for the deep comparison. The shallow one looks at fewer fields, so it
// can call two snapshots the same when the deep one does not.
TEST(Snapshots, SameQuoteShallowAndDeep) {
  const CurrStockDataEx a = snapshot();
  CurrStockDataEx b = a;
  EXPECT_TRUE(IsSameQuote(a, b, true));
  b.source = 7;
  EXPECT_TRUE(IsSameQuote(a, b, true)) << "source is not compared";
  b.nowPrice += 0.0000005;
  EXPECT_TRUE(IsSameQuote(a, b, true)) << "within the tolerance";

  // Each entry changes one field and says whether the shallow comparison notices it. Order book,
  // queue, tick count and some reserved values are seen by the deep one only.
  struct Change {
    const char* what;
    void (*apply)(CurrStockDataEx&);
    bool shallowSees;
  } changes[] = {
      {"status", [](CurrStockDataEx& q) { q.status = 3; }, true},
      {"time", [](CurrStockDataEx& q) { q.quoteTime += 1000; }, true},
      {"extValue", [](CurrStockDataEx& q) { q.extValue = 1; }, true},
      {"reserved double at 1816", [](CurrStockDataEx& q) { setReserved(q, 8, 1.0); }, true},
      {"lead", [](CurrStockDataEx& q) { q.lead = 2; }, true},
      {"extFlag", [](CurrStockDataEx& q) { q.extFlag = 1; }, true},
      {"bid volume", [](CurrStockDataEx& q) { q.buyVolumeArray[9] = 100; }, false},
      {"ask price", [](CurrStockDataEx& q) { q.sellPriceArray[0] = 10.6; }, false},
      {"total buy", [](CurrStockDataEx& q) { q.totalBuyVolume = 1; }, false},
      {"tick counts", [](CurrStockDataEx& q) { q.sellTickCount = 1; }, false},
      {"queue entry", [](CurrStockDataEx& q) { q.buyQueue[1].state = 1; }, false},
      {"reserved int at 1828", [](CurrStockDataEx& q) { q.reserved[20] = 1; }, false},
      {"reserved double at 1856", [](CurrStockDataEx& q) { setReserved(q, 48, 1.0); }, false},
  };
  // Starts from an unchanged copy each time, so a difference found belongs to this one field. The
  // deep comparison must see all of them.
  for (const Change& c : changes) {
    CurrStockDataEx changed = a;
    c.apply(changed);
    EXPECT_FALSE(IsSameQuote(a, changed, true)) << c.what;
    EXPECT_EQ(IsSameQuote(a, changed, false), !c.shallowSees) << c.what;
  }
  // Entries beyond a's queue count do not count.
  CurrStockDataEx beyond = a;
  // The count is 2, so entries 0 and 1 are compared and this third one is left out.
  beyond.buyQueue[2].volume = 5;
  EXPECT_TRUE(IsSameQuote(a, beyond, true));
}

// The counts come with the data and may be out of range. One far too large or below zero must not
// lead the comparison outside the arrays.
TEST(Snapshots, QueueCountsBeyondTheQueueAreBounded) {
  CurrStockDataEx a = snapshot();
  a.buyQueueCount = 100000;
  a.sellQueueCount = -4;
  EXPECT_TRUE(IsSameQuote(a, a, true)) << "reads stay inside the 50 entries";
}

// With no last price, GetNowPrice falls back to the previous close, or to the settlement price
// when the flag is set.
TEST(Prices, NowPriceAndAveragePrice) {
  CurrStockDataEx q = snapshot();
  EXPECT_EQ(GetNowPrice(q, false), 10.5);
  q.nowPrice = 0;
  q.settle = 9.8;
  EXPECT_EQ(GetNowPrice(q, false), 10);
  EXPECT_EQ(GetNowPrice(q, true), 9.8);

  // 21000 / 1000 / 100 gives 0.21, and 21 when the unit counts as one. Without volume there is
  // nothing to divide, so the previous average is taken if there is one, else the previous close.
  // The lines below change one record step by step, so their order matters.
  CurrStockDataEx s = snapshot();
  s.volume = 1000;
  s.amount = 21000;
  EXPECT_EQ(cal_averagetmp(0, "000002", s, 100), 0.21) << "amount / volume / unit";
  EXPECT_EQ(cal_averagetmp(0, "000002", s, 0), 21) << "a unit below one counts as one";
  EXPECT_EQ(cal_averagetmp(1, "204001", s, 100), 10.5)
      << "Shanghai codes beginning 2 take the last price";
  EXPECT_EQ(cal_averagetmp(0, "131810", s, 100), 10.5) << "Shenzhen codes beginning 13 too";
  s.volume = 0;
  EXPECT_EQ(cal_averagetmp(0, "000002", s, 100), 10) << "the previous close";
  s.preYield = 10.2;
  EXPECT_EQ(cal_averagetmp(0, "000002", s, 100), 10.2) << "the previous average first";
  s.yieldIndex = 3100;
  EXPECT_EQ(cal_averagetmp(1, "000001", s, 100), 3100) << "an index takes its own average";
  s.yieldIndex = 0;
  EXPECT_EQ(cal_averagetmp(1, "000001", s, 100), 10.2);

  // In market 2 the unit plays no part: 1000 / 200 is 5 although 100 is passed. Without volume the
  // result is the last price, not the previous close.
  CurrStockDataEx hk = snapshot();
  EXPECT_EQ(cal_averagetmp(2, "00700", hk, 100), 10.5) << "no volume: the last price";
  hk.volume = 200;
  hk.amount = 1000;
  EXPECT_EQ(cal_averagetmp(2, "00700", hk, 100), 5);

  // In market 5 the average decides the source: while it is zero the settlement price is taken,
  // and once it is set the result is extPrice3, not the average itself.
  CurrStockDataEx futures = snapshot();
  futures.settle = 3500;
  futures.extPrice3 = 3510;
  EXPECT_EQ(cal_averagetmp(5, "m2405", futures, 10), 3500);
  futures.average = 3505;
  EXPECT_EQ(cal_averagetmp(5, "m2405", futures, 10), 3510);
}

// A score exactly on a limit takes the lower grade: 95 is B, 80 is C, 40 is F and 20 is G. NaN
// fails every comparison and so ends at G.
TEST(Grades, GetPJ) {
  const struct {
    double score;
    const char* grade;
  } cases[] = {{100, "A"}, {95.5, "A"}, {95, "B"}, {86, "B"}, {80, "C"}, {60, "D"},
               {55, "E"},  {41, "E"},   {40, "F"}, {21, "F"}, {20, "G"}, {-5, "G"}};
  for (const auto& c : cases)
    EXPECT_EQ(GetPJ(c.score), c.grade) << c.score;
  EXPECT_EQ(GetPJ(kNaN), "G");
}
