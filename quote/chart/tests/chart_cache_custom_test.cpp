// Custom periods: bars combined on every read from the cached series of
// the base period, checked against an aggregation written here from the
// rules (open of the first bar, close and time of the last, extremes,
// sums) and against the loopback server's own longer bars.
#include <gtest/gtest.h>

#include <QDate>

#include <random>

#include "quote/chart/tests/chart_cache_fixture.h"
#include "quote/services/stock_type.h"
#include "testing/wait.h"

using namespace Orvex;
using namespace charttest;

namespace {

// Builds one bar whose fields differ enough to show which bar of a group a combined value came
// from. The high and low lie 0.5 outside the open and close, and the reference sits 0.1 under the
// open, so it changes whenever the open does.
AnalyData dayBar(int date, double open, double close, double volume) {
  AnalyData b;
  b.time = uint32_t(date);
  b.open = open;
  b.close = close;
  b.high = std::max(open, close) + 0.5;
  b.low = std::min(open, close) - 0.5;
  b.amount = volume * close;
  b.volume = volume;
  // Volumes of 100, 200 and 300 give counts of 3, 6 and 9, so a count kept from the first bar can
  // be told from a sum.
  b.count = int32_t(volume) % 97;
  b.reference = open - 0.1;
  b.advancing = int16_t(date % 300);
  b.declining = int16_t(date % 200);
  return b;
}

int dateOf(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
// Undoes dateOf(): 20261102 splits into 2026, 11 and 2.
QDate toDate(uint32_t yyyymmdd) { return QDate(int(yyyymmdd / 10000), int(yyyymmdd / 100 % 100), int(yyyymmdd % 100)); }

// The calendar group of a day bar, independently of the library.
int calendarKey(uint32_t date, Period period) {
  // Two bars belong together when their keys are equal. Keys are compared within one period, so
  // the differing scales of the cases do not matter.
  const QDate d = toDate(date);
  switch (period) {
    case PERIOD_WEEK:
      // Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0, so a Sunday starts
      // its own week. Monday 2026-11-02 goes back one day and gets the key 20261101.
      return dateOf(d.addDays(-(d.dayOfWeek() % 7)));  // weeks start on Sunday
    case PERIOD_MONTH:
      return d.year() * 100 + d.month();
    case PERIOD_QUARTER:
      // Quarters count from 0: November 2026 gives 20260 + 3 = 20263.
      return d.year() * 10 + (d.month() - 1) / 3;
    case PERIOD_YEAR:
      return d.year();
    default:
      return int(date);
  }
}

// A plain stock's combined bar: the first bar's open, count and index
// counts; the last bar's time, close and reference; extremes and sums.
AnalyData aggregate(const std::vector<AnalyData>& group) {
  // The group must not be empty and must run from oldest to newest. The copy of the first bar
  // already supplies open, count, advancing and declining, which the loop leaves alone; a group of
  // one bar comes back unchanged.
  AnalyData out = group.front();
  for (size_t i = 1; i < group.size(); ++i) {
    const AnalyData& b = group[i];
    out.time = b.time;
    out.close = b.close;
    out.high = std::max(out.high, b.high);
    out.low = std::min(out.low, b.low);
    out.amount += b.amount;
    out.volume += b.volume;
    // Holds for plain stocks. Indices and futures keep the first bar's reference, which is why
    // they have a test of their own and do not go through this function.
    out.reference = b.reference;
  }
  return out;
}

// Groups in two passes: first by calendar, then by `factor` of the resulting bars. With PERIOD_DAY
// the first pass leaves each date alone, so the factor counts days.
std::vector<AnalyData> expectedBars(const std::vector<AnalyData>& days, Period period, int factor) {
  std::vector<std::vector<AnalyData>> groups;
  for (const AnalyData& b : days) {
    // A bar is compared with the newest group and no other, so the days must come in ascending
    // order; a date out of order would open a second group for the same week or month.
    if (groups.empty() || calendarKey(groups.back().back().time, period) != calendarKey(b.time, period))
      groups.emplace_back();
    groups.back().push_back(b);
  }
  std::vector<AnalyData> first;
  for (const auto& g : groups)
    first.push_back(aggregate(g));
  // Factors 0 and 1 mean no second pass, and an empty input must leave here because the code below
  // would have nothing to group.
  if (factor < 2 || first.empty())
    return first;
  // Every `factor` of them counted back from the newest; the oldest may hold fewer.
  std::vector<AnalyData> out;
  // Size of the oldest group. Seven bars by three give 1, then 3 and 3; six bars leave no
  // remainder, so the head is a full 3. A head of 0 would keep `from` at 0 in the loop below and
  // never end it.
  const size_t head = first.size() % size_t(factor) == 0 ? size_t(factor) : first.size() % size_t(factor);
  // With seven bars and factor 3, `from` takes the values 0, 1 and 4, which cuts the ranges 0-1,
  // 1-4 and 4-7, ends excluded.
  for (size_t from = 0; from < first.size(); from += from == 0 ? head : size_t(factor))
    out.push_back(aggregate(std::vector<AnalyData>(first.begin() + long(from),
                                                   first.begin() + long(from + (from == 0 ? head : size_t(factor))))));
  return out;
}

// Prices are copied or picked from the input bars, so they must match exactly. Amount and volume
// are sums of doubles and may differ in the last bits.
void expectBar(const AnalyData& got, const AnalyData& want) {
  EXPECT_EQ(got.time, want.time);
  EXPECT_EQ(got.open, want.open);
  EXPECT_EQ(got.high, want.high);
  EXPECT_EQ(got.low, want.low);
  EXPECT_EQ(got.close, want.close);
  EXPECT_DOUBLE_EQ(got.amount, want.amount);
  EXPECT_DOUBLE_EQ(got.volume, want.volume);
  EXPECT_EQ(got.count, want.count);
  EXPECT_EQ(got.reference, want.reference);
  EXPECT_EQ(got.advancing, want.advancing);
  EXPECT_EQ(got.declining, want.declining);
}

class CustomPeriods : public ChartCacheFixture {
 protected:
  // Puts bars under the key of a stock and period, as loaded bars.
  ChartData& hold(short setcode, const char* code, Period period, const std::vector<AnalyData>& bars) {
    // Reaches into the cache directly, so start() must have run. The returned reference is the
    // cache's own entry, which lets a test change one of its three series afterwards.
    ChartData& data = Access::data(*cache, key(setcode, code, period));
    data.bars.assign(bars.begin(), bars.end());
    // All three series start out equal, so a read with any of the adjust values 0, 1 and 2 gives
    // the same bars until a test alters one.
    data.forwardBars = data.bars;
    data.backwardBars = data.bars;
    return data;
  }
  std::vector<AnalyData> read(short setcode, const char* code, Period period, int factor, int adjust = 0) {
    // Starts with three blank bars, so a read that appended to the vector instead of replacing its
    // content would show in the size.
    std::vector<AnalyData> out(3);
    cache->GetCacheData(setcode, code, CustomPeriod{period, factor, {}}, adjust, out);
    return out;
  }
  // Gives `n` bars from Monday 2026-11-02 on, skipping weekends. Bar k, counted from 0, opens at
  // 10 + k, closes at 10.5 + k and has a volume of 100 * (1 + k); the seventh bar is Tuesday
  // 2026-11-10.
  static std::vector<AnalyData> weekdays(int n) {
    std::vector<AnalyData> out;
    for (QDate d(2026, 11, 2); int(out.size()) < n; d = d.addDays(1))
      if (d.dayOfWeek() <= 5)
        out.push_back(dayBar(dateOf(d), 10 + int(out.size()), 10.5 + int(out.size()), 100 * (1 + int(out.size()))));
    return out;
  }
};

}  // namespace

// Seven days by three must fall into 1 + 3 + 3. Dropping the oldest day then removes the short
// first bar and leaves the two full ones as they were, because the groups are anchored at the
// newest bar.
TEST_F(CustomPeriods, DaysByThreeCountBackFromTheNewest) {
  start();
  const std::vector<AnalyData> seven = weekdays(7);
  hold(1, "600000", PERIOD_DAY, seven);
  std::vector<AnalyData> got = read(1, "600000", PERIOD_DAY, 3);
  ASSERT_EQ(got.size(), 3u);
  expectBar(got[0], seven[0]);
  expectBar(got[1], aggregate({seven[1], seven[2], seven[3]}));
  expectBar(got[2], aggregate({seven[4], seven[5], seven[6]}));

  hold(1, "600000", PERIOD_DAY, std::vector<AnalyData>(seven.begin() + 1, seven.end()));
  got = read(1, "600000", PERIOD_DAY, 3);
  ASSERT_EQ(got.size(), 2u);
  expectBar(got[0], aggregate({seven[1], seven[2], seven[3]}));
  expectBar(got[1], aggregate({seven[4], seven[5], seven[6]}));

  // Factors 0 and 1 leave each day a bar of its own.
  EXPECT_EQ(read(1, "600000", PERIOD_DAY, 1).size(), 6u);
  EXPECT_EQ(read(1, "600000", PERIOD_DAY, 0).size(), 6u);
}

TEST_F(CustomPeriods, RandomCalendarGroupingsMatchAnIndependentAggregation) {
  start();
  // The fixed seed draws the same sequence on each run, so a failing round can be repeated.
  std::mt19937 random(20261216);
  const Period periods[] = {PERIOD_DAY, PERIOD_WEEK, PERIOD_MONTH, PERIOD_QUARTER, PERIOD_YEAR};
  for (int round = 0; round < 60; ++round) {
    const Period period = periods[random() % 5];
    // Runs from 0 to 6, so the factors that combine nothing are drawn as well.
    const int factor = int(random() % 7);
    std::vector<AnalyData> days;
    QDate d(2023, 1, 2);
    const int n = 1 + int(random() % 120);
    for (int i = 0; i < n; ++i) {
      // Steps of 1 to 9 days keep the dates ascending, as expectedBars() needs, and can jump over
      // a whole week. The longest series, 120 bars, spans up to 1080 days and so crosses years
      // too.
      d = d.addDays(1 + int(random() % 9));
      days.push_back(dayBar(dateOf(d), 5 + random() % 1000 / 100.0, 5 + random() % 1000 / 100.0,
                            double(100 + random() % 5000)));
    }
    SCOPED_TRACE(QString("period %1 factor %2 bars %3").arg(period).arg(factor).arg(n).toStdString());
    // The day bars go under the key of the drawn period itself, for example PERIOD_WEEK, so the
    // read has to group them by calendar before it applies the factor.
    hold(1, "600000", period, days);
    const std::vector<AnalyData> want = expectedBars(days, period, factor);
    const std::vector<AnalyData> got = read(1, "600000", period, factor);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
      expectBar(got[i], want[i]);
  }
}

TEST_F(CustomPeriods, ThreeFiveMinuteBarsAreTheServersFifteenMinuteBars) {
  start();
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_MIN5));
  ASSERT_TRUE(waitSignals(0, 1));
  orvex::testing::settle(200);
  const orvex::testing::MarketStock& spdb = stock(1, "600000");
  const QVector<CodedBar> five = market->periodBars(spdb, PERIOD_MIN5);
  // Groups count back from the newest bar, so the comparisons below need the complete series; a
  // part of it would lack the oldest combined bars.
  ASSERT_EQ(bars(1, "600000", PERIOD_MIN5).size(), size_t(five.size()));  // the whole series
  expectSameBars(read(1, "600000", PERIOD_MIN5, 3), market->periodBars(spdb, PERIOD_MIN15));
  expectSameBars(read(1, "600000", PERIOD_MIN5, 12), market->periodBars(spdb, PERIOD_MIN60));
  expectSameBars(read(1, "600000", PERIOD_MIN5, 1), five);
  // The forward series is checked against the same unadjusted server bars, so for this stock it
  // has to equal the raw one.
  expectSameBars(read(1, "600000", PERIOD_MIN5, 3, 1), market->periodBars(spdb, PERIOD_MIN15));
}

TEST_F(CustomPeriods, IndicesKeepTheFirstReferenceAndFuturesSumTheirCounts) {
  start();
  // Secures the premises: the library must take 000001 of market 1 for an index and market 2 for
  // futures, or the three reads below would not exercise different rules.
  ASSERT_TRUE(testzs("000001", 1));
  ASSERT_TRUE(IsQHMarket(2));
  // The counts are 3, 6, 9 and 12 and the references about 9.9, 10.9, 11.9 and 12.9. By two,
  // futures must therefore count 9 and 21 while the others keep 3 and 9, and just the plain stock
  // takes the references 10.9 and 12.9.
  const std::vector<AnalyData> four = weekdays(4);
  hold(1, "000001", PERIOD_DAY, four);
  hold(2, "430047", PERIOD_DAY, four);
  hold(1, "600000", PERIOD_DAY, four);
  const std::vector<AnalyData> index = read(1, "000001", PERIOD_DAY, 2);
  const std::vector<AnalyData> futures = read(2, "430047", PERIOD_DAY, 2);
  const std::vector<AnalyData> plain = read(1, "600000", PERIOD_DAY, 2);
  ASSERT_EQ(index.size(), 2u);
  ASSERT_EQ(futures.size(), 2u);
  ASSERT_EQ(plain.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const AnalyData& first = four[2 * i];
    const AnalyData& last = four[2 * i + 1];
    EXPECT_EQ(index[i].reference, first.reference);
    EXPECT_EQ(index[i].count, first.count);
    EXPECT_EQ(futures[i].reference, first.reference);
    EXPECT_EQ(futures[i].count, first.count + last.count);
    EXPECT_EQ(plain[i].reference, last.reference);
    EXPECT_EQ(plain[i].count, first.count);
    EXPECT_EQ(index[i].advancing, first.advancing);
  }
}

TEST_F(CustomPeriods, AShorterBackwardSeriesGivesFewerBars) {
  start();
  const std::vector<AnalyData> six = weekdays(6);
  ChartData& data = hold(1, "600000", PERIOD_DAY, six);
  // Keeps the three oldest bars. Adjust 2 reads this series and must give one combined bar, while
  // adjust 0 and 1 still find six and give two.
  data.backwardBars.resize(3);
  EXPECT_EQ(read(1, "600000", PERIOD_DAY, 3, 0).size(), 2u);
  EXPECT_EQ(read(1, "600000", PERIOD_DAY, 3, 1).size(), 2u);
  const std::vector<AnalyData> backward = read(1, "600000", PERIOD_DAY, 3, 2);
  ASSERT_EQ(backward.size(), 1u);
  expectBar(backward[0], aggregate({six[0], six[1], six[2]}));
  // A series the server sent with more bars than the raw one is combined
  // whole, within the room it needs.
  data.forwardBars.assign(six.begin(), six.end());
  // Twelve bars against six raw ones: by three they must give four, so the length of the result
  // has to follow the series that is read.
  data.forwardBars.insert(data.forwardBars.end(), six.begin(), six.end());
  EXPECT_EQ(read(1, "600000", PERIOD_DAY, 3, 1).size(), 4u);
}

TEST_F(CustomPeriods, NothingToCombineGivesNothing) {
  start();
  // The vector is filled before each call, since a failed read must empty it as well as return
  // false. The cases are no entry for the stock, an entry without bars, and a base period of
  // PERIOD_MULTIDAY.
  std::vector<AnalyData> out(2);
  EXPECT_FALSE(cache->GetCacheData(1, "600000", CustomPeriod{PERIOD_DAY, 3, {}}, 0, out));
  EXPECT_TRUE(out.empty());
  hold(1, "600000", PERIOD_DAY, {});
  out.resize(2);
  EXPECT_FALSE(cache->GetCacheData(1, "600000", CustomPeriod{PERIOD_DAY, 3, {}}, 0, out));
  EXPECT_TRUE(out.empty());
  out.resize(2);
  EXPECT_FALSE(cache->GetCacheData(1, "600000", CustomPeriod{PERIOD_MULTIDAY, 3, {}}, 0, out));
  EXPECT_TRUE(out.empty());
}

TEST_F(CustomPeriods, TheLengthOfACustomPeriodIsCountedInBaseBars) {
  start();
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  ASSERT_TRUE(waitSignals(0, 1));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return barAsks().size() == 2; }));  // 60 held, 300 wanted
  orvex::testing::settle(100);
  // 3 x 100 is the length already wanted: asked again all the same.
  EXPECT_TRUE(cache->RequestCacheLength(1, "600000", CustomPeriod{PERIOD_DAY, 3, {}}, 100));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return barAsks().size() == 3; }));
  // The repeated request still starts 60 bars back from the newest, behind the bars already held.
  EXPECT_EQ(barAsks()[2].start, 60);
  orvex::testing::settle(100);
  // 3 x 99 = 297 is below the 300 already wanted, so it is refused. The calls after it are refused
  // for a negative length, a stock that was not added, and base periods or lengths that cannot be
  // extended.
  EXPECT_FALSE(cache->RequestCacheLength(1, "600000", CustomPeriod{PERIOD_DAY, 3, {}}, 99));
  EXPECT_FALSE(cache->RequestCacheLength(1, "600000", CustomPeriod{PERIOD_DAY, 3, {}}, -1));
  EXPECT_FALSE(cache->RequestCacheLength(1, "600036", CustomPeriod{PERIOD_DAY, 3, {}}, 500));
  EXPECT_FALSE(cache->RequestCacheLength(1, "600000", CustomPeriod{PERIOD_MULTIMIN, 3, {}}, 500));
  EXPECT_TRUE(cache->RequestCacheLength(1, "600000", CustomPeriod{PERIOD_TIMESHARE, 2, {}}, 0) == false);
  // 2 x 200 = 400 exceeds the 300 wanted so far, so a fourth request goes out.
  EXPECT_TRUE(cache->RequestCacheLength(1, "600000", CustomPeriod{PERIOD_DAY, 2, {}}, 200));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return barAsks().size() == 4; }));
  orvex::testing::settle(100);
  // Counted again after a pause: still four, so none of the refused calls sent a request of its
  // own.
  EXPECT_EQ(barAsks().size(), 4);
}
