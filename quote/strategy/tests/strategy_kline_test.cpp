// Bar and pair classes, the pattern searches and pattern tests on
// hand-made bars, and the value of a pattern condition where the trend
// test cannot run (too few bars, no formula store).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "quote/strategy/condition_tables.h"
#include "quote/strategy/my_strategy.h"

using Orvex::AnalyData;
using Orvex::MyStrategy;

namespace {

// A negative h or l asks for a shadow of 0.1 beyond the body, so bar(10.0, 10.3) gets a high of
// 10.4 and a low of 9.9. A real price below zero can therefore not be passed. Amount and volume
// are the same on all of these bars, so the tests here depend on prices and dates alone.
AnalyData bar(double o, double c, double h = -1, double l = -1, uint32_t date = 20260101) {
  AnalyData b;
  b.time = date;
  b.open = o;
  b.close = c;
  b.high = h < 0 ? std::max(o, c) + 0.1 : h;
  b.low = l < 0 ? std::min(o, c) - 0.1 : l;
  b.amount = b.volume = 1000;
  b.count = 0;
  b.reference = 0;
  return b;
}

// Quiet medium bars (no pair type of interest) to put in front of a shape.
std::vector<AnalyData> lead(int n) {
  std::vector<AnalyData> out;
  // The run starts with a down bar from 10.3 to 10.0 and then alternates. Neighbouring bodies
  // share both ends, so none covers the next with a margin, and being of opposite colour no two of
  // them are parallel.
  for (int i = 0; i < n; ++i)
    out.push_back(i % 2 ? bar(10.0, 10.3) : bar(10.3, 10.0));
  return out;
}

std::vector<AnalyData> concat(std::vector<AnalyData> a, const std::vector<AnalyData>& b) {
  // The first list arrives by value and is extended in place. The renumbering below covers both
  // parts, so dates rise without a gap across the join. They are plain consecutive integers and
  // not calendar days: bar 39 gets 20260140, which is enough where dates are just compared.
  a.insert(a.end(), b.begin(), b.end());
  for (size_t i = 0; i < a.size(); ++i)
    a[i].time = uint32_t(20260101 + i);
  return a;
}

// Two parallel up bars (pair type 18).
std::vector<AnalyData> parallelUps(int n) {
  std::vector<AnalyData> out;
  // n bars make n - 1 parallel pairs, so a shape that needs two pairs takes three bars.
  for (int i = 0; i < n; ++i)
    out.push_back(bar(10.0, 10.5));
  return out;
}

int pattern(int id, const std::vector<AnalyData>& d, int t = -1) {
  // An array of exactly the bars: a read past the last one is caught.
  std::unique_ptr<AnalyData[]> exact(new AnalyData[d.size()]);
  std::copy(d.begin(), d.end(), exact.get());
  // A negative t picks the newest bar. Any other t goes through unchecked, even one past the
  // series, which a later test relies on when it asks for t = 40 on 23 bars.
  return MyStrategy::KPatternTest(id, exact.get(), int(d.size()), t < 0 ? int(d.size()) - 1 : t);
}

}  // namespace

TEST(KLineClasses, SingleBars) {
  struct Case {
    const char* what;
    AnalyData b;
    int upDown, size, shadow;  // -1: not checked
  };
  // The body ratio is measured against the close: with open 10 and ratio 0.09 the close is 10 /
  // 0.91 = 10.989, and 0.989 / 10.989 = 0.09. The shadow rows set high and low outright. O 10, C
  // 11, H 11.6, L 9.8 has an upper shadow of 0.6 and a lower one of 0.2 and gives 6, while 0.1
  // above and 0.3 below gives 7.
  const Case cases[] = {
      {"open 10, close 10.0005: flat", bar(10, 10.0005), 11, -1, -1},
      {"open 10, close 11: up", bar(10, 11), 9, -1, -1},
      {"open 11, close 10: down", bar(11, 10), 10, -1, -1},
      {"body ratio 0.09: big", bar(10, 10.0 / 0.91 * 1.0), -1, 12, -1},
      {"body ratio 0.01: small", bar(10, 10.0 / 0.99), -1, 3, -1},
      {"body ratio 0.05: medium", bar(10, 10.0 / 0.95), -1, 16, -1},
      {"O 10, C 11, H 11, L 10: no shadows", bar(10, 11, 11, 10), 9, -1, 1},
      {"O 10, C 11, H 11, L 9: lower shadow only", bar(10, 11, 11, 9), 9, -1, 2},
      {"upper shadow only", bar(10, 11, 12, 10), 9, -1, 3},
      {"equal shadows", bar(10, 11, 11.5, 9.5), 9, -1, 8},
      {"long upper shadow", bar(10, 10.2, 11.0, 9.95), 9, -1, 4},
      {"long lower shadow", bar(10, 10.2, 10.25, 9.0), 9, -1, 5},
      {"lower above 0.1, upper longer", bar(10, 11, 11.6, 9.8), 9, -1, 6},
      {"lower longer, short shadows", bar(10, 11, 11.1, 9.7), 9, -1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.upDown >= 0) {
      EXPECT_EQ(MyStrategy::OddK_UpDown(c.b), c.upDown);
    }
    if (c.size >= 0) {
      EXPECT_EQ(MyStrategy::OddK_Size(c.b), c.size);
    }
    if (c.shadow >= 0) {
      EXPECT_EQ(MyStrategy::OddK_Shadow(c.b), c.shadow);
    }
  }
}

TEST(KLineClasses, ADojiHasShadowClassSevenWhateverItsShadows) {
  // The five bars have no shadow, an upper one, a lower one, and two mixtures of both. With open
  // equal to close they all share class 7, so even the bar without shadows does not get the 1 that
  // an up bar without shadows gets above.
  const AnalyData dojis[] = {bar(10, 10, 10, 10), bar(10, 10, 11, 10), bar(10, 10, 10, 9), bar(10, 10, 12, 9.9),
                             bar(10, 10, 10.1, 8)};
  for (const AnalyData& d : dojis) {
    EXPECT_EQ(MyStrategy::OddK_UpDown(d), 11);
    EXPECT_EQ(MyStrategy::OddK_Shadow(d), 7) << d.high << " " << d.low;
  }
}

TEST(KLinePairs, EngulfingAndHaramiNeedTheirCentMargins) {
  struct Case {
    const char* what;
    AnalyData p, q;
    int type;
    bool is;
  };
  // With P from 10.5 to 10.2, a Q from 10.18 to 10.52 reaches two cents past both ends and
  // engulfs. A top of 10.505 is half a cent past 10.5 and misses, and a bottom of 10.2 is level
  // and misses too. The harami rows mirror this with Q inside P.
  const Case cases[] = {
      // Q's body covers P's by at least a cent at both ends.
      {"bullish engulfing", bar(10.5, 10.2), bar(10.18, 10.52), 22, true},
      {"bullish, top short by half a cent", bar(10.5, 10.2), bar(10.18, 10.505), 22, false},
      {"bullish, bottom level", bar(10.5, 10.2), bar(10.2, 10.6), 22, false},
      {"bearish engulfing", bar(10.2, 10.5), bar(10.52, 10.18), 24, true},
      {"bearish, bottom short by half a cent", bar(10.2, 10.5), bar(10.6, 10.195), 24, false},
      {"bearish is no bullish", bar(10.2, 10.5), bar(10.52, 10.18), 22, false},
      // P's body holds Q's by at least a cent at both ends.
      {"bearish harami", bar(10.0, 10.8), bar(10.7, 10.1), 29, true},
      {"bearish harami, top level", bar(10.0, 10.8), bar(10.8, 10.1), 29, false},
      {"bullish harami", bar(10.8, 10.0), bar(10.1, 10.7), 31, true},
      {"bullish harami, bottom half a cent in", bar(10.8, 10.0), bar(10.005, 10.7), 31, false},
      {"bullish harami is no bearish", bar(10.8, 10.0), bar(10.1, 10.7), 29, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two bars with t = 1 form exactly one pair. A match answers with the type number that was
    // asked for and a miss with 0, so the expected value is the type itself and not a plain true.
    const AnalyData d[] = {c.p, c.q};
    EXPECT_EQ(MyStrategy::isTwinK_Style(d, 1, c.type), c.is ? c.type : 0);
    // Grouped types take their members.
    const int group = c.type < 27 ? 20 : 27;
    // Types 22 and 24 belong to group 20, types 29 and 31 to group 27, and a group query answers
    // with the group's number. Misses are not asked about their group, since such a pair can still
    // match a sibling: the row that is no bullish engulfing is a bearish one and so lies in group
    // 20.
    if (c.is) {
      EXPECT_EQ(MyStrategy::isTwinK_Style(d, 1, group), group);
    }
  }
  const AnalyData d[] = {bar(10.5, 10.2), bar(10.18, 10.52)};
  EXPECT_EQ(MyStrategy::isTwinK_Style(d, 0, 22), 0) << "bar 0 has no pair";
  // The pair matches type 22, so the zeros for 39 and 0 come from the type numbers and not from
  // the bars.
  EXPECT_EQ(MyStrategy::isTwinK_Style(d, 1, 39), 0);
  EXPECT_EQ(MyStrategy::isTwinK_Style(d, 1, 0), 0);
}

TEST(KLineSearches, RunsOfPairsCountNewestFirst) {
  // Pairs of type 18 end at bars 19 and 18 (t = 19) ...
  std::vector<AnalyData> both = concat(lead(17), parallelUps(3));
  // The positions of the pairs are asserted before any search, so a wrong result below points at
  // the search and not at the bars.
  ASSERT_EQ(MyStrategy::isTwinK_Style(both.data(), 19, 18), 18);
  ASSERT_EQ(MyStrategy::isTwinK_Style(both.data(), 18, 18), 18);
  // The numbers after the bars are window length, newest position, type, wanted count and r. The
  // result is the index of the newest match, here 19, and -1 stands for no match.
  EXPECT_EQ(MyStrategy::E_TwinK_Style(both.data(), 5, 19, 18, 2, 1), 19);
  EXPECT_EQ(MyStrategy::E_TwinK_Style(both.data(), 5, 19, 18, 2, 0), 19);
  // ... or at 19 and 17 only.
  const std::vector<AnalyData> split = concat(
      lead(15), {bar(11.0, 10.7), bar(10.0, 10.5), bar(10.0, 10.5), bar(12.0, 12.5), bar(12.0, 12.5)});
  ASSERT_EQ(MyStrategy::isTwinK_Style(split.data(), 19, 18), 18);
  ASSERT_EQ(MyStrategy::isTwinK_Style(split.data(), 18, 18), 0);
  ASSERT_EQ(MyStrategy::isTwinK_Style(split.data(), 17, 18), 18);
  EXPECT_EQ(MyStrategy::E_TwinK_Style(split.data(), 5, 19, 18, 2, 1), -1) << "r = 1 needs them consecutive";
  EXPECT_EQ(MyStrategy::E_TwinK_Style(split.data(), 5, 19, 18, 2, 0), 19) << "r = 0 counts across the gap";
  // A window of two positions covers 19 and 18. The second pair ends at 17, so the count stays at
  // one.
  EXPECT_EQ(MyStrategy::E_TwinK_Style(split.data(), 2, 19, 18, 2, 0), -1) << "the window ends first";
  EXPECT_EQ(MyStrategy::E_OddK_Style(split.data(), -1, 19, 9, 0, 0, 1, 1), -1);
  EXPECT_EQ(MyStrategy::E_OddK_Style(split.data(), 5, -1, 9, 0, 0, 1, 1), -1);
  EXPECT_EQ(MyStrategy::E_OddK_Style(split.data(), 5, 19, 9, 0, 0, 3, 1), 19);
  // The newest down bar is bar 15. A window of 4 from bar 19 covers 19 to 16 and misses it, while
  // a window of 5 reaches 15 and returns that index.
  EXPECT_EQ(MyStrategy::E_OddK_Style(split.data(), 4, 19, 10, 0, 0, 1, 1), -1);
  EXPECT_EQ(MyStrategy::E_OddK_Style(split.data(), 5, 19, 10, 0, 0, 1, 1), 15);
}

TEST(KLinePatterns, PatternsOnHandMadeBars) {
  // Id 126: a type-1 pair must end at t itself.
  const std::vector<AnalyData> climb = concat(lead(20), {bar(10.0, 10.5), bar(10.3, 10.8)});
  ASSERT_EQ(MyStrategy::isTwinK_Style(climb.data(), 21, 1), 1);
  EXPECT_EQ(pattern(126, climb), 1);
  std::vector<AnalyData> late = climb;
  late.push_back(bar(10.9, 10.7));
  EXPECT_EQ(pattern(126, late), 0) << "the newest type-1 pair ends at t - 1";
  EXPECT_EQ(pattern(126, late, 21), 1) << "with t there it holds";

  // Id 57: two rising pairs, then a down bar closing below their start.
  const std::vector<AnalyData> three =
      concat(lead(20), {bar(10.0, 10.5), bar(10.3, 10.8), bar(10.6, 11.1), bar(11.0, 9.9)});
  EXPECT_EQ(pattern(57, three), 1);
  std::vector<AnalyData> shallow = three;
  // Closing at 10.4 leaves the last bar above 10.0, where the first of the rising bars opened,
  // whereas 9.9 goes below it. The other bars stay as they are, so the depth of the close alone
  // decides.
  shallow.back() = bar(11.0, 10.4);
  EXPECT_EQ(pattern(57, shallow), 0);

  // Id 4 / 68: two type-18 pairs at t.
  EXPECT_EQ(pattern(4, concat(lead(20), parallelUps(3))), 1);
  EXPECT_EQ(pattern(4, concat(lead(20), parallelUps(2))), 0);
  // Id 75: a type-16 pair at t followed by a type-2 pair: holds only when
  // the bar after t exists.
  const std::vector<AnalyData> crows = concat(lead(20), {bar(11.0, 10.0), bar(11.1, 10.5), bar(10.8, 10.1)});
  ASSERT_EQ(MyStrategy::isTwinK_Style(crows.data(), 21, 16), 16);
  ASSERT_EQ(MyStrategy::isTwinK_Style(crows.data(), 22, 2), 2);
  EXPECT_EQ(pattern(75, crows, 21), 1);
  // Cutting the last bar makes bar 21 both the newest bar and the default t. The type-16 pair
  // still ends there, so the missing following bar is what turns the 1 into a 0.
  const std::vector<AnalyData> cut(crows.begin(), crows.end() - 1);
  EXPECT_EQ(pattern(75, cut), 0) << "no bar after t: no match";
}

TEST(KLinePatterns, TestsReadingTheBarAfterTStayInsideTheSeries) {
  // Every pattern reading bar t + 1, on many series that end at t.
  const int ids[] = {57, 58, 75, 87, 88, 89, 90, 91, 111, 127, 128};
  uint32_t seed = 7;
  for (int run = 0; run < 200; ++run) {
    std::vector<AnalyData> d;
    double c = 10;
    for (int i = 0; i < 20 + run % 7; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The seed is fixed and unsigned arithmetic wraps in a defined way, so every execution sees
      // the same 200 series. The remainder 0 to 100 becomes an open within 0.5 of the last close,
      // and the next draw puts the new close within 1.0 of that open.
      const double o = c + (double((seed >> 16) % 101) - 50) / 100.0;
      seed = seed * 1103515245u + 12345u;
      c = std::max(1.0, o + (double((seed >> 16) % 201) - 100) / 100.0);
      // Closes are held at 1.0 or more, so an open is at least 0.5 and a low at least 0.1. The low
      // never turns negative, which bar() would take as a request to derive it.
      d.push_back(bar(o, c, std::max(o, c) + double(seed % 7) / 10, std::min(o, c) - double(seed % 5) / 10));
    }
    for (int id : ids) {
      const int v = pattern(id, d);
      EXPECT_TRUE(v == 0 || v == 1) << id;
    }
  }
}

TEST(KLinePatterns, EntriesThatNeverFireGiveZero) {
  const int ids[] = {8, 9, 41, 70, 71, 86, 87, 88, 129};
  uint32_t seed = 99;
  int positions = 0;
  for (int run = 0; run < 100; ++run) {
    std::vector<AnalyData> d;
    double c = 10;
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The jump lies between -2 and 2. Half of it goes into the gap between bars and all of it
      // into the body, so a series mixes gaps of up to 1.0 with bodies of up to 2.0.
      const double jump = (double((seed >> 16) % 201) - 100) / 50.0;  // gaps and big bars
      const double o = std::max(1.0, c + jump / 2);
      c = std::max(1.0, o + jump);
      d.push_back(bar(o, c));
    }
    // Positions start at 14, the first index that a pattern condition accepts. The counter,
    // checked after the loops, shows that the loops really ran, since a loop without iterations
    // would pass too.
    for (int t = 14; t < 40; ++t, ++positions) {
      for (int id : ids)
        ASSERT_EQ(pattern(id, d, t), 0) << "id " << id << " at " << t;
    }
  }
  EXPECT_GT(positions, 0);
  EXPECT_EQ(pattern(15, concat(lead(20), parallelUps(3))), 0) << "ids without a test write 0";
  EXPECT_EQ(pattern(4, concat(lead(20), parallelUps(3)), 40), 0) << "t past the series";
}

TEST(KLineCondition, TooFewBarsNoDateAndOtherCodes) {
  MyStrategy s(nullptr);
  const std::vector<AnalyData> d = concat(lead(26), parallelUps(3));  // 29 bars
  // The series and its counts are put straight into the engine's fields, so the condition can be
  // valued without a context or any loading step.
  s.m_pHisData.reset(new AnalyData[d.size()]);
  std::copy(d.begin(), d.end(), s.m_pHisData.get());
  s.m_lHisReadNum = int(d.size());
  s.m_lMyReadNum = 29;
  Orvex::SingleCon con;
  con.nKind = 4;
  con.nDate = int32_t(d.back().time);
  const QVector<Orvex::CleKLine>* tables[] = {&Orvex::g_pCleKLine1, &Orvex::g_pCleKLine2, &Orvex::g_pCleKLine3,
                                               &Orvex::g_pCleKLine4};
  for (int g = 0; g < 4; ++g) {
    for (int e = 0; e < tables[g]->size(); ++e) {
      // A code is the table's number times 100 plus the row, so 214 is row 14 of the third table.
      con.nCode = g * 100 + e;
      EXPECT_EQ(s.CalcKLineCon(con), 0.0) << "29 bars, code " << con.nCode;
    }
  }
  con.nCode = 0;
  // The loaded series still has 29 bars and just the count of read bars drops, so the NaN comes
  // from that count. It is put back before the date cases.
  s.m_lMyReadNum = 14;
  EXPECT_TRUE(std::isnan(s.CalcKLineCon(con))) << "n < 15";
  s.m_lMyReadNum = 29;
  con.nDate = int32_t(d[13].time);
  EXPECT_TRUE(std::isnan(s.CalcKLineCon(con))) << "t < 14";
  // Bar 14 is the first with 14 bars before it. It yields a real 0.0, where bar 13 yields NaN: no
  // match and no answer are different results.
  con.nDate = int32_t(d[14].time);
  EXPECT_EQ(s.CalcKLineCon(con), 0.0);
  con.nDate = 20250101;
  EXPECT_TRUE(std::isnan(s.CalcKLineCon(con))) << "no bar on or before the date";
  con.nDate = int32_t(d.back().time);
  // Each code misses the tables in its own way: 400 would need a fifth table, 31 is one past the
  // 31 rows of the first, 199 lies beyond the 27 rows of the second, and -5 is negative.
  for (int code : {400, 31, 199, -5}) {
    con.nCode = code;
    EXPECT_TRUE(std::isnan(s.CalcKLineCon(con))) << code;
  }
  // The code is still -5 from the loop, so the value is NaN, and a NaN becomes the smallest 64-bit
  // integer, apart from the verdicts 0 and 1.
  EXPECT_EQ(MyStrategy::ToVerdict(s.CalcKLineCon(con)), std::numeric_limits<int64_t>::min()) << "verdict other";

  // 300 bars, but no formula store: the trend test gives 0.
  const std::vector<AnalyData> longer = concat(lead(297), parallelUps(3));
  s.m_pHisData.reset(new AnalyData[longer.size()]);
  std::copy(longer.begin(), longer.end(), s.m_pHisData.get());
  s.m_lHisReadNum = int(longer.size());
  con.nCode = 0;
  con.nDate = int32_t(longer.back().time);
  // The pattern itself matches on these bars, so the 0.0 of the whole condition must come from the
  // trend half.
  ASSERT_EQ(MyStrategy::KPatternTest(4, s.m_pHisData.get(), s.m_lHisReadNum, s.m_lHisReadNum - 1), 1);
  EXPECT_EQ(s.CalcKLineCon(con), 0.0);
}
