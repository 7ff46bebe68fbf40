// The data items over hand-made records: financial ratios, live and dated
// quote figures, the guards against zero divisors and bars outside the
// series.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "quote/strategy/strategy_data_items.h"

using namespace Orvex;

namespace {

// Copies the four bytes of the float with memcpy because the offsets used here, such as 49 or 33,
// are odd, so a float pointer to them would be misaligned. The offset counts bytes and is not
// range checked.
void put(BaseInfo& base, int offset, float v) {
  std::memcpy(reinterpret_cast<char*>(&base) + offset, &v, sizeof v);
}

tag_HISDAT bar(double open, double high, double low, double close, double volume) {
  tag_HISDAT b{};
  b.dOpen = open;
  b.dHigh = high;
  b.dLow = low;
  b.dClose = close;
  b.dVolume = volume;
  b.dAmount = close * volume;
  return b;
}

// The inputs point into the object's own members, so a copied Records would still read the
// original's base, info and bars. The tests therefore build each one in place and pass it by
// reference.
struct Records {
  Records() {
    put(base, 49, 10000);   // total shares
    put(base, 33, 8000);    // circulating
    put(base, 149, 5000);   // after-tax profit
    put(base, 153, 4500);   // net profit
    put(base, 109, 50000);  // equity
    put(base, 77, 100000);  // assets
    put(base, 105, 2000);   // capital reserve
    put(base, 165, 6);      // a half-year report
    info.unit = 100;
    info.volBase = 50;
    in.base = &base;
    in.info = &info;
    in.quote.preClosePrice = 10;
    in.quote.openPrice = 10.1;
    in.quote.highPrice = 10.8;
    in.quote.lowPrice = 9.9;
    in.quote.nowPrice = 10.5;
    in.quote.volume = 4000;
    in.quote.average = 10.3;
    for (int i = 0; i < 10; ++i) {
      // Fractions make truncation visible: ten levels of 30 and 10 give 300 and 100, hence exactly
      // 50 for item 53, while untruncated sums of 307 and 102 would give about 50.12.
      in.quote.buyVolumeArray[i] = 30.7;
      in.quote.sellVolumeArray[i] = 10.2;
    }
    // Oldest bar first. A gap counts back from the last one, t = 6 - 1 - gap, so gap 1 is bar 4,
    // gap 5 is bar 0 and gap 6 falls before the series.
    bars = {bar(9, 9.5, 8.5, 9, 1000), bar(9, 10, 9, 10, 2000), bar(10, 11, 9.5, 10.5, 3000),
            bar(10, 10.2, 9.4, 10, 1000), bar(10, 10.4, 9.8, 10.2, 2000), bar(10, 11, 10, 11, 6000)};
    // Edits to existing bars show through this pointer, but growing the vector may move its
    // storage and would require setting the pointer and count again.
    in.bars = bars.data();
    in.n = int(bars.size());
  }
  BaseInfo base{};
  StkInfo info{};
  std::vector<tag_HISDAT> bars;
  DataItemInputs in;
};

}  // namespace

TEST(StrategyDataItems, FiguresOfTheLiveSnapshotAndTheFinancialRecord) {
  Records r;
  struct Case {
    int code;
    double expected;
  };
  // NAN marks items that must yield no figure. Among the others, item 34 is 5000 / 50000 x 100 =
  // 10 and item 48 is (10.8 - 9.9) / 10 x 100 = 9.
  const Case cases[] = {
      {0, 10000},   {1, 8000},  {33, 5000},    {32, 0},       {28, 0.05},  {26, 0.02},
      {29, 0.5},    {34, 10.0}, {7, 105000},   {8, 84000},    {40, 10.5},  {41, 10.8},
      {42, 9.9},    {43, 10.1}, {44, 10},      {45, 4000},    {46, NAN},   {47, 5.00},
      {48, 9.0},    {49, 10.3},
      // e = 4500 x 12 / 6 / 100000 = 0.09
      {50, 10.5 / 0.09},
      // 100 x 4000 / (8000 x 100)
      {51, 0.5},
      // (300 - 100) x 100 / 400, the volumes truncated first
      {53, 50},     {54, NAN},  {-1, NAN},     {35, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const double v = CalcDataItem(c.code, r.in);
    // NaN never compares as near to anything, itself included, so it needs a check of its own.
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(v)) << v;
    else
      EXPECT_NEAR(v, c.expected, 1e-9);
  }
}

TEST(StrategyDataItems, ZeroDivisorsIndicesAndMissingRecordsGiveNaN) {
  struct Case {
    const char* what;
    int code;
    std::function<void(Records&)> change;
  };
  const Case cases[] = {
      {"open 0: every item", 0, [](Records& r) { r.in.quote.openPrice = 0; }},
      {"open 0: the last price", 40, [](Records& r) { r.in.quote.openPrice = 0; }},
      {"per share with shares x 10 <= 1", 28, [](Records& r) { put(r.base, 49, 0.05f); }},
      {"equity ratio of an index", 29, [](Records& r) { r.in.index = true; }},
      {"equity ratio with assets <= 1", 29, [](Records& r) { put(r.base, 77, 1); }},
      {"return with equity <= 1", 34, [](Records& r) { put(r.base, 109, 0); }},
      {"change with no previous close", 47, [](Records& r) { r.in.quote.preClosePrice = 0; }},
      {"amplitude with no previous close", 48, [](Records& r) { r.in.quote.preClosePrice = 0; }},
      {"average of an index", 49, [](Records& r) { r.in.index = true; }},
      {"earnings ratio without months", 50, [](Records& r) { put(r.base, 165, 0); }},
      {"earnings ratio of an index", 50, [](Records& r) { r.in.index = true; }},
      {"turnover without circulating shares", 51, [](Records& r) { put(r.base, 33, 0); }},
      {"volume ratio without a minute", 52, [](Records& r) { r.in.minuteIndex = -1; }},
      {"book ratio of an empty book", 53,
       [](Records& r) {
         std::memset(r.in.quote.buyVolumeArray, 0, sizeof r.in.quote.buyVolumeArray);
         std::memset(r.in.quote.sellVolumeArray, 0, sizeof r.in.quote.sellVolumeArray);
       }},
      {"no financial record", 0, [](Records& r) { r.in.base = nullptr; }},
      {"last price zero", 40, [](Records& r) { r.in.quote.nowPrice = 0; }},
      {"dated: change with a zero close before", 47,
       [](Records& r) {
         r.in.gap = 1;
         // With t = 4 the change divides by the close of bar 3.
         r.bars[3].dClose = 0;
       }},
      {"dated: change of the first bar", 47, [](Records& r) { r.in.gap = 5; }},
      {"dated: a bar before the first", 40, [](Records& r) { r.in.gap = 6; }},
      {"dated: amplitude of a zero close", 48,
       [](Records& r) {
         // The dated amplitude divides by the close of bar t itself, unlike the live one, which
         // uses the previous close.
         r.in.gap = 1;
         r.bars[4].dClose = 0;
       }},
      {"dated: volume ratio over bars before the first", 52, [](Records& r) { r.in.gap = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture for each case keeps one change from causing the NaN of the next.
    Records r;
    c.change(r);
    EXPECT_TRUE(std::isnan(CalcDataItem(c.code, r.in)));
  }
}

TEST(StrategyDataItems, DatedFiguresComeFromBarT) {
  Records r;
  r.in.gap = 1;  // bar t = 4: close 10.2 after 10
  EXPECT_DOUBLE_EQ(CalcDataItem(40, r.in), 10.2);
  EXPECT_DOUBLE_EQ(CalcDataItem(41, r.in), 10.4);
  EXPECT_DOUBLE_EQ(CalcDataItem(43, r.in), 10);
  EXPECT_DOUBLE_EQ(CalcDataItem(44, r.in), 10.2);  // as the close of bar t
  // (10.2 - 10) / 10 x 100, measured against the close of bar 3.
  EXPECT_DOUBLE_EQ(CalcDataItem(47, r.in), 2.0);
  EXPECT_NEAR(CalcDataItem(48, r.in), 0.6 / 10.2 * 100, 1e-9);
  // A zero close at t counts as no change.
  r.bars[4].dClose = 0;
  EXPECT_DOUBLE_EQ(CalcDataItem(47, r.in), 0.0);
  // Restored first, since a zero close would make the amplitude below NaN instead of 0.
  r.bars[4].dClose = 10.2;
  // A zero high counts as no range.
  r.bars[4].dHigh = 0;
  EXPECT_DOUBLE_EQ(CalcDataItem(48, r.in), 0.0);
  r.bars[4].dHigh = 10.4;
  // Earnings ratio on the close of t.
  EXPECT_NEAR(CalcDataItem(50, r.in), 10.2 / 0.09, 1e-9);
  // Turnover: a bar's volume is in shares already (2000 / (8000 x 100)).
  EXPECT_NEAR(CalcDataItem(51, r.in), 2000.0 / 800000, 1e-12);
  // Volume ratio over bars 0-4: 2000 x 5 / 9000.
  EXPECT_NEAR(CalcDataItem(52, r.in), 2000.0 * 5 / 9000, 1e-12);
  // Live, a series of more than five bars still takes the snapshot's minute.
  r.in.gap = 0;
  // The index counts from zero, so 59 means 60 elapsed minutes, and -1 would leave none to divide
  // by. The snapshot gives 4000 / 60 / 50, about 1.33, whereas bars 1-5 would give 6000 x 5 /
  // 14000, about 2.14.
  r.in.minuteIndex = 59;
  EXPECT_NEAR(CalcDataItem(52, r.in), 4000.0 / 60 / 50, 1e-12);
}

TEST(StrategyDataItems, MinuteOfAQuoteTime) {
  // Hours and minutes become minutes since midnight, 10 x 60 + 30 = 630; the seconds and
  // milliseconds are dropped.
  EXPECT_EQ(QuoteTimeMinute(20261216103012345LL), 630);
  EXPECT_EQ(QuoteTimeMinute(20261216093000000LL), 570);
}
