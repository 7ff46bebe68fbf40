// The calculator's bar selection and the figures of one stock.
#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <random>
#include <vector>

#include "quote/picking/calhishq_dlg.h"

using namespace Orvex;

namespace {

// Checks how a span of daily bars is picked and how the picked bars become one stock's figures,
// using hand-built bars and no open dialog. SelectSpan and SelectDays append bars from a stored
// list in date order; ComputeTJStock then takes the first bar it is given as the reference close
// and counts the rest. The helpers build input (a high or low of 0 is derived from open and
// close), run the figures on a fresh record, and reduce bars to dates for comparison. The last
// tests cover the sample indices and the download range of CCalHisHqDlg.
AnalyData bar(uint32_t date, double open, double close, double high = 0, double low = 0, double volume = 0,
              double amount = 0) {
  AnalyData b;
  b.time = date;
  b.open = open;
  b.close = close;
  b.high = high ? high : std::max(open, close);
  b.low = low ? low : std::min(open, close);
  b.volume = volume;
  b.amount = amount;
  return b;
}

std::vector<uint32_t> dates(const std::vector<AnalyData>& bars) {
  std::vector<uint32_t> out;
  for (const AnalyData& b : bars)
    out.push_back(b.time);
  return out;
}

// The day-by-day lookup the search replaces: every integer from `from` to
// `to`, the stored bars searched from the newest back, stopping at an
// earlier date.
std::vector<AnalyData> walk(const std::vector<AnalyData>& stored, long from, long to) {
  std::vector<AnalyData> out;
  for (long d = from; d <= to; ++d) {
    // Going backwards means that of two bars with one date the one stored later is met first and
    // taken.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
      if (long(it->time) == d) {
        out.push_back(*it);
        break;
      }
      // The list ascends, so an earlier date proves that day d has no bar. Integers that are no
      // calendar date, such as 20181232, end here too.
      if (long(it->time) < d)
        break;
    }
  }
  return out;
}

// Takes the bars by value, so a braced list can be passed and the caller's vector is out of reach.
// The default floating of 0 makes the turnover 0.
TJStock compute(std::vector<AnalyData> bars, float floating = 0, int* count = nullptr) {
  TJStock r = hisstat::FreshRecord();
  hisstat::ComputeTJStock(bars, floating, QStringLiteral("平安银行"), r, count);
  return r;
}

}  // namespace

TEST(CalHisHqStats, FlatUpDownBarsCountEachKindOnce) {
  int count = -1;
  const TJStock r = compute({bar(20190301, 4, 4), bar(20190304, 4, 4), bar(20190305, 5, 5), bar(20190306, 4, 4)},
                            0, &count);
  // Four bars go in but three count, because the first only supplies the reference close of 4.
  // Starting count at -1 shows that it was really written.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(r.name, QStringLiteral("平安银行"));
  EXPECT_DOUBLE_EQ(r.pre_close, 4);
  EXPECT_EQ(r.even, 3);
  EXPECT_EQ(r.sun, 0);
  EXPECT_EQ(r.shade, 0);
  // Each close is compared with the one before it: 4 to 4 is equal, 4 to 5 a rise, 5 to 4 a fall.
  EXPECT_EQ(r.eq, 1);
  EXPECT_EQ(r.inc, 1);
  EXPECT_EQ(r.dec, 1);
  EXPECT_DOUBLE_EQ(r.zdv, 0);
  EXPECT_DOUBLE_EQ(r.zdf, 0);
  EXPECT_EQ(r.zf, QStringLiteral("0.00(0.00%)"));
  EXPECT_DOUBLE_EQ(r.high, 5);
  EXPECT_DOUBLE_EQ(r.low, 4);
  EXPECT_DOUBLE_EQ(r.zefv, 1);
  // The range is measured against the reference close: (5 - 4) / 4 = 25%.
  EXPECT_DOUBLE_EQ(r.zeff, 25);
  EXPECT_EQ(r.zef, QStringLiteral("1.00(25.00%)"));
}

TEST(CalHisHqStats, ChangeTextHasTwoDecimals) {
  const TJStock r = compute({bar(20190301, 10, 10), bar(20190304, 10, 10.5)});
  EXPECT_DOUBLE_EQ(r.zdv, 0.5);
  // 10.5 - 10 = 0.5, and 0.5 / 10 = 5%.
  EXPECT_DOUBLE_EQ(r.zdf, 5);
  EXPECT_EQ(r.zf, QStringLiteral("0.50(5.00%)"));
  EXPECT_EQ(r.sun, 1);
  EXPECT_EQ(r.inc, 1);
  EXPECT_EQ(hisstat::ChangeText(-1.234, -12.345), QStringLiteral("-1.23(-12.35%)"));
  // A change that rounds to nothing carries no minus sign.
  const struct {
    double value, percent;
    const char* text;
  } small[] = {{-0.001, -0.004, "0.00(0.00%)"}, {-0.004, -0.005, "0.00(-0.01%)"}, {0.0, -0.0, "0.00(0.00%)"},
               {-0.006, 0.001, "-0.01(0.00%)"}};
  // The value and the percentage lose their sign separately. For -0.004 and -0.005 the first
  // rounds to 0.00 and drops the minus, while the second rounds to -0.01 and keeps it.
  for (const auto& c : small)
    EXPECT_EQ(hisstat::ChangeText(c.value, c.percent), QString::fromLatin1(c.text)) << c.value << " " << c.percent;
}

TEST(CalHisHqStats, VolumeTurnoverAndAverage) {
  // 300,000 shares, 3.3 million in amount, floating capital 0.7 (single
  // precision, multiplied in single precision).
  const std::vector<AnalyData> bars = {bar(20190301, 10, 10), bar(20190304, 10, 11, 12, 9, 100000, 1000000),
                                       bar(20190305, 11, 12, 12, 10, 200000, 2300000)};
  struct Case {
    float floating;
    double hsl;
  };
  const float f = 0.7f;
  // Turnover is the volume divided by a hundred times the floating capital. A zero or negative
  // capital must give 0 and not a division by it.
  for (const Case& c : {Case{f, 300000.0 / double(f * 100.0f)}, Case{0, 0}, Case{-5, 0}}) {
    const TJStock r = compute(bars, c.floating);
    EXPECT_DOUBLE_EQ(r.hsl, c.hsl) << c.floating;
    // 300,000 / 100 = 3000. The average is amount over volume, 3,300,000 / 300,000 = 11, and like
    // the prices below it does not depend on the floating capital.
    EXPECT_DOUBLE_EQ(r.vol, 3000);
    EXPECT_DOUBLE_EQ(r.amount, 3300000);
    EXPECT_DOUBLE_EQ(r.average, 11);
    EXPECT_DOUBLE_EQ(r.open, 10);
    EXPECT_DOUBLE_EQ(r.close, 12);
    EXPECT_DOUBLE_EQ(r.high, 12);
    EXPECT_DOUBLE_EQ(r.low, 9);
  }
  // The single-precision product differs from the double one.
  EXPECT_NE(300000.0 / double(f * 100.0f), 300000.0 / (double(f) * 100.0));
}

TEST(CalHisHqStats, ReferenceCloseZeroKeepsThePercentagesAtZero) {
  const TJStock r = compute({bar(20190301, 0, 0), bar(20190304, 4, 5, 6, 3)});
  // The absolute figures need no division and are still filled in: 5 - 0 = 5 for the change, 6 - 3
  // = 3 for the range. Just the percentages and the two texts fall back.
  EXPECT_DOUBLE_EQ(r.zdv, 5);
  EXPECT_DOUBLE_EQ(r.zdf, 0);
  EXPECT_DOUBLE_EQ(r.zefv, 3);
  EXPECT_DOUBLE_EQ(r.zeff, 0);
  EXPECT_TRUE(std::isfinite(r.zdf) && std::isfinite(r.zeff));
  EXPECT_EQ(r.zf, QStringLiteral("--"));
  EXPECT_EQ(r.zef, QStringLiteral("--"));
}

TEST(CalHisHqStats, OnlyTheReferenceBarGivesNameCloseAndDefaults) {
  int count = -1;
  const TJStock r = compute({bar(20190304, 4, 7, 8, 3, 500, 3000)}, 1, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(r.name, QStringLiteral("平安银行"));
  // The reference bar gives its close of 7 and nothing else; its open, volume and amount must not
  // leak into the figures.
  EXPECT_DOUBLE_EQ(r.pre_close, 7);
  EXPECT_DOUBLE_EQ(r.open, 0);
  EXPECT_DOUBLE_EQ(r.close, 0);
  EXPECT_DOUBLE_EQ(r.vol, 0);
  EXPECT_DOUBLE_EQ(r.hsl, 0);
  EXPECT_EQ(r.even + r.sun + r.shade + r.inc + r.dec + r.eq, 0);
  EXPECT_EQ(r.zf, QStringLiteral("--"));

  TJStock untouched = hisstat::FreshRecord();
  std::vector<AnalyData> none;
  // With no bars at all even the name stays unset, unlike the case of a lone reference bar.
  hisstat::ComputeTJStock(none, 1, QStringLiteral("x"), untouched);
  EXPECT_TRUE(untouched.name.isEmpty());
}

TEST(CalHisHqStats, SpanSelection) {
  struct Case {
    const char* what;
    std::vector<uint32_t> stored;
    long start, end;
    // False when the span itself holds no bar. Nothing is appended then, even if a possible
    // reference bar lies just before the span.
    bool found;
    // The first date is the reference bar. When several bars precede the span the newest one is
    // used, so 20190303 wins over 20190302.
    std::vector<uint32_t> selected;
  };
  const std::vector<Case> cases = {
      {"reference the 3rd, only the 6th counted", {20190302, 20190303, 20190306}, 20190304, 20190310, true,
       {20190303, 20190306}},
      {"no bar in the ten days before: the first span bar is the reference",
       {20190220, 20190305, 20190306, 20190307}, 20190304, 20190310, true, {20190305, 20190306, 20190307}},
      {"bars after the end are left out", {20190301, 20190305, 20190311, 20190312}, 20190304, 20190310, true,
       {20190301, 20190305}},
      {"the figures end at the last stored bar", {20190301, 20190305}, 20190304, 20190331, true,
       {20190301, 20190305}},
      {"no bar in the span", {20190301, 20190303, 20190312}, 20190304, 20190310, false, {}},
      {"only bars after the span", {20190315}, 20190304, 20190310, false, {}},
      {"no bars", {}, 20190304, 20190310, false, {}},
      {"one-day span", {20190301, 20190304, 20190305}, 20190304, 20190305, true,
       {20190301, 20190304, 20190305}},
  };
  for (const Case& c : cases) {
    std::vector<AnalyData> stored;
    for (uint32_t d : c.stored)
      stored.push_back(bar(d, 1, 1));
    const QDate start = QDate::fromString(QString::number(c.start), "yyyyMMdd");
    std::vector<AnalyData> out{bar(20000101, 9, 9)};  // appended to, not cleared
    // The search for a reference starts ten days before the span. For 20190304 that is 20190222,
    // which is why a bar of 20190220 is too old to serve.
    const bool found = hisstat::SelectSpan(stored, hisstat::DateNumber(start.addDays(-10)), c.end, c.start,
                                           20190401, out);
    EXPECT_EQ(found, c.found) << c.what;
    std::vector<uint32_t> expected{20000101};
    expected.insert(expected.end(), c.selected.begin(), c.selected.end());
    EXPECT_EQ(dates(out), expected) << c.what;
  }
}

TEST(CalHisHqStats, OfTwoBarsOfOneDateTheLaterCounts) {
  std::vector<AnalyData> stored = {bar(20190303, 4, 4), bar(20190305, 4, 6), bar(20190305, 4, 5),
                                   bar(20190306, 5, 5)};
  std::vector<AnalyData> out;
  ASSERT_TRUE(hisstat::SelectSpan(stored, 20190222, 20190310, 20190304, 20190401, out));
  ASSERT_EQ(dates(out), (std::vector<uint32_t>{20190303, 20190305, 20190306}));
  // The two bars of the 5th close at 6 and then 5; a 5 here proves that the later one was kept.
  EXPECT_DOUBLE_EQ(out[1].close, 5);
  int count = 0;
  const TJStock r = compute(out, 0, &count);
  // The repeated date counts once, so the 5th and the 6th make two.
  EXPECT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(r.close, 5);
}

// The search against the day-by-day walk on a list with gaps, duplicates
// and a year end, over ranges inside, around and outside it.
TEST(CalHisHqStats, SearchSelectsWhatTheDailyWalkSelects) {
  std::vector<AnalyData> stored;
  double price = 1;
  for (QDate d(2018, 12, 1); d <= QDate(2019, 1, 31); d = d.addDays(1)) {
    // Skipping weekends leaves gaps in the list, so some range ends fall on days without a bar.
    if (d.dayOfWeek() > 5)
      continue;
    const long n = hisstat::DateNumber(d);
    stored.push_back(bar(uint32_t(n), price, price + 1));
    // The copy closes one higher than the first bar of that day, so comparing closes reveals which
    // of the two was picked.
    if (d.day() % 7 == 0)  // a stored duplicate
      stored.push_back(bar(uint32_t(n), price, price + 2));
    price += 1;
  }
  // The bounds are plain integers, so 20181232 and 20190100 must work although no such days exist.
  const long points[] = {20181101, 20181201, 20181203, 20181215, 20181231, 20181232, 20190100,
                         20190101, 20190102, 20190107, 20190131, 20190201, 20190301};
  for (long from : points) {
    // Every pair is tried, also those with from after to, where the walk selects nothing.
    for (long to : points) {
      std::vector<AnalyData> searched;
      hisstat::SelectDays(stored, from, to, searched);
      const std::vector<AnalyData> walked = walk(stored, from, to);
      // Must be fatal: the loop below indexes searched by the size of walked, which is valid just
      // when both have the same length.
      ASSERT_EQ(dates(searched), dates(walked)) << from << ".." << to;
      for (size_t i = 0; i < walked.size(); ++i)
        EXPECT_DOUBLE_EQ(searched[i].close, walked[i].close) << from << ".." << to << " " << walked[i].time;
    }
  }
}

TEST(CalHisHqStats, SampledIndicesFollowTheMinimalStandardGenerator) {
  // 1 and 2147483646 are the smallest and largest states this generator can hold, as it works
  // modulo 2147483647.
  for (uint32_t seed : {1u, 7u, 123456789u, 2147483646u}) {
    for (int n : {3, 10, 5000}) {
      std::minstd_rand reference(seed);
      QVector<int> expected;
      // Three draws, each reduced modulo n. Repeated indices are kept, which n = 3 makes likely.
      for (int i = 0; i < 3; ++i)
        expected << int(reference() % uint32_t(n));
      EXPECT_EQ(CCalHisHqDlg::sampleIndices(seed, n), expected) << seed << " " << n;
    }
  }
  // 48271 is the multiplier: the first output of seed 1.
  EXPECT_EQ(CCalHisHqDlg::sampleIndices(1, 100000).value(0), 48271);
  // Below three stocks a single index is returned, and with none the list is empty, so there is no
  // remainder by zero.
  EXPECT_EQ(CCalHisHqDlg::sampleIndices(5, 2).size(), 1);
  EXPECT_EQ(CCalHisHqDlg::sampleIndices(5, 1), QVector<int>{0});
  EXPECT_TRUE(CCalHisHqDlg::sampleIndices(5, 0).isEmpty());
}

TEST(CalHisHqStats, DownloadRangeHasThirtyDayMargins) {
  const QDate today(2019, 6, 30);
  QDate from, to;
  CCalHisHqDlg::downloadRange(today.addDays(-60), today.addDays(-40), today, from, to);
  // 60 + 30 = 90 days back for the start; the end moves forward from 40 to 10 days back.
  EXPECT_EQ(from, today.addDays(-90));
  EXPECT_EQ(to, today.addDays(-10));
  CCalHisHqDlg::downloadRange(today.addDays(-20), today.addDays(-10), today, from, to);
  EXPECT_EQ(from, today.addDays(-50));
  // Ten days back plus thirty would lie 20 days in the future, so the end is held at today.
  EXPECT_EQ(to, today);
  // 29 days before is still near today; 31 gives the end's margin.
  CCalHisHqDlg::downloadRange(today.addDays(-40), today.addDays(-29), today, from, to);
  EXPECT_EQ(to, today);
  CCalHisHqDlg::downloadRange(today.addDays(-40), today.addDays(-31), today, from, to);
  EXPECT_EQ(to, today.addDays(-1));
}
