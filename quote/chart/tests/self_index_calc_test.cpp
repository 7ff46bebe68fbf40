// The chart object's calculation through the real formula engine on the
// loopback market's cached bars, the ex-rights marks from the stock's
// capital changes, and the value ranges the Y scale reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <deque>
#include <limits>
#include <string>

#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/chart/tests/chart_object_fixture.h"
#include "quote/services/context/orvex_context.h"

using namespace Orvex;
using namespace charttest;
using orvex::testing::MarketCapitalChange;

namespace {

// Stands for a bar without a value. It compares unequal even to itself, so the checks have to use
// std::isnan().
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tests call start() themselves, before calculated() or make(), because one of them must first
// add events to the market. calculated() leaves the stock and its bars in spdb and days, so that a
// test can calculate again on the same input.
class ChartObjectCalc : public ChartObjectFixture {
 protected:
  // An object of a formula stored as `code`, calculated on the stock's day
  // bars as the chart shows them.
  std::unique_ptr<CChartSelfIndexObject> calculated(const char* code, const std::string& source,
                                                    int32_t drawMode = 0) {
    // Stores the formula, loads the day bars into the cache, makes the object for the formula's
    // index and calculates once. The 1 passed to calcIt() is the period factor, meaning bars that
    // are not combined.
    const int index = addFormula(0, code, source, drawMode);
    spdb = stockOf(1, "600000");
    days = loaded(1, "600000", PERIOD_DAY);
    auto object = make(0, index, spdb, PERIOD_DAY);
    EXPECT_TRUE(object->calcIt(spdb, days.data(), int(days.size()), PERIOD_DAY, 1, 0));
    return object;
  }
  // 0 until calculated() or the test itself has filled days.
  int count() const { return int(days.size()); }

  tagCodeWithMultiNames spdb{};
  std::vector<AnalyData> days;
};

void expectSeries(const std::vector<double>& got, const std::vector<double>& want) {
  // The loop indexes got by the length of want, so a difference in size must end the comparison
  // here. The ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    // A NaN in want demands a NaN in got; a 0 or a leftover number in its place fails.
    if (std::isnan(want[i]))
      EXPECT_TRUE(std::isnan(got[i])) << i << ": " << got[i];
    else
      EXPECT_NEAR(got[i], want[i], 1e-9) << i;
  }
}

ParamInfoEx savedParam(const char* name, double value) {
  ParamInfoEx p;
  std::memset(&p, 0, sizeof p);
  // The record was zeroed and one byte less than the field is copied, so even a name that fills
  // the field stays terminated.
  std::strncpy(p.szCode, name, sizeof p.szCode - 1);
  p.dMin = 1;
  p.dMax = 100;
  p.dDefault = 5;
  p.dStep = 1;
  p.dValue = value;
  // The value goes into all 50 slots as well as dValue, so the outcome doesn't depend on which of
  // them the calculation reads. It differs from the default 5 in the calls below, which makes a
  // saved value that was ignored visible.
  double perSlot[50];
  std::fill(std::begin(perSlot), std::end(perSlot), value);
  std::memcpy(p.dValues, perSlot, sizeof perSlot);  // the record is packed
  return p;
}

}  // namespace

TEST_F(ChartObjectCalc, AMovingAverageEqualsTheMeanOfTheCachedCloses) {
  start();
  auto object = calculated("MA5T", "M:MA(CLOSE,5);");
  ASSERT_EQ(ObjectAccess::outputCount(*object), 1);
  // Enough bars for the 5-bar window to be full on most of the chart.
  ASSERT_GT(count(), 20);
  std::vector<double> want = movingMean(closesOf(days), 5);
  // Beyond the chart's bars every array holds NaN.
  want.resize(size_t(count() + CChartSelfIndexObject::kSpareValues), kNaN);
  // Reads kSpareValues entries past the last bar, so the check covers the end of the array too.
  expectSeries(values(*object, 0, int(want.size())), want);
  EXPECT_EQ(int(ObjectAccess::kernel(*object)->nPeriod), PERIOD_DAY);
}

TEST_F(ChartObjectCalc, OutputsAreAlignedToTheChartsLastBar) {
  start();
  auto object = calculated("CLOSES", "X:C;");
  const std::vector<double> closes = closesOf(days);
  // The last bars of chart and kernel coincide. With 7, chart bar 7 holds the first close and bars
  // 0 to 6 hold NaN; with -10, chart bar 0 holds closes[10] and the ten oldest closes are dropped.
  for (int extra : {7, 0, -10}) {
    SCOPED_TRACE(extra);
    // The chart shows `extra` bars more (or fewer) than the kernel gets.
    std::vector<AnalyData> chart(size_t(count() + extra));
    // The chart's bars are all empty records and only their number counts; the values still come
    // from the cached bars.
    ASSERT_TRUE(object->calcIt(spdb, chart.data(), int(chart.size()), PERIOD_DAY, 1, 0));
    std::vector<double> want(chart.size(), kNaN);
    for (int i = 0; i < int(chart.size()); ++i)
      if (i - extra >= 0 && i - extra < count())
        want[size_t(i)] = closes[size_t(i - extra)];
    expectSeries(values(*object, 0, int(chart.size())), want);
  }
}

TEST_F(ChartObjectCalc, EachOutputIsCopiedByItsTypeAndANumberIsAConstantLine) {
  start();
  // The compiler makes a number assigned to an output a series of it.
  auto object = calculated("CONSTANT", "X:RGB(0,1,2);Y:C;");
  ASSERT_EQ(ObjectAccess::outputCount(*object), 2);
  // RGB(0,1,2) is 0 * 65536 + 1 * 256 + 2 = 258, with red in the highest of the three bytes.
  std::vector<double> want(size_t(count()), 258);
  want.resize(want.size() + 5, kNaN);
  expectSeries(values(*object, 0, int(want.size())), want);

  // The shipped functions make no number outputs: the copy by type, on
  // output records as the kernel fills them, a chart of 6 bars over a
  // kernel of 4.
  const double kernelSeries[4] = {1.5, 2.5, 3.5, 4.5};
  // 6 - 4 = 2 bars stay unset in front, then come the four values. The seventh entry lies beyond
  // the chart and must not be touched.
  const std::vector<double> aligned = {kNaN, kNaN, 1.5, 2.5, 3.5, 4.5, kNaN};
  double number = 0;
  const struct {
    const char* name;
    char type, outType;
    double number;
    bool series;  // the kernel's series, else the number over every bar
  } rows[] = {
      {"number", '0', 0, 7.25, false},
      {"number 0", '0', 0, 0, false},  // all bytes 0 and still a line
      {"multi number", 'E', '0', -3.5, false},
      {"multi series", 'E', '2', 0, true},
      {"series", '2', 0, 0, true},
      {"text", '1', 0, kNaN, false},  // nothing is copied
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    OutVarInfo out;
    std::memset(&out, 0, sizeof out);
    out.cType = r.type;
    out.szOutTypes[0] = r.outType;
    number = r.number;
    const double* series = kernelSeries;
    // For type '0' the eight bytes of pData are the number itself; for the other types they hold
    // the address of a series.
    if (r.type == '0')
      std::memcpy(out.pData, &number, sizeof number);
    else
      std::memcpy(out.pData, &series, sizeof series);
    // For type 'E' szOutTypes[0] decides how pValues[0] is read: '0' as the address of a single
    // number, '2' as that of a series. The const_cast is there because the field takes a pointer
    // to data that isn't const.
    out.pValues[0] = r.type == 'E' && !r.series ? static_cast<void*>(&number)
                                               : const_cast<double*>(kernelSeries);
    std::vector<double> target(7, kNaN);
    // 6 is the number of bars on the chart and 4 that of the kernel.
    ObjectAccess::copyOutput(out, target.data(), 6, 4);
    // A number covers all six bars, including the two that the kernel has no data for. The "text"
    // row has NaN as its number, so there the target must stay as it was.
    std::vector<double> want(6, r.number);
    want.push_back(kNaN);  // nothing beyond the chart's bars
    expectSeries(target, r.series ? aligned : want);
  }
}

TEST_F(ChartObjectCalc, SavedParametersApplyByNameInAnyLetterCaseOnEveryCalculation) {
  start();
  auto object = calculated("PMA", "params\n  int N(5,1,100);\n  int M(2,1,100);\nX:MA(CLOSE,N);Y:MA(CLOSE,M);");
  const std::vector<double> closes = closesOf(days);
  expectSeries(values(*object, 0, count()), movingMean(closes, 5));
  expectSeries(values(*object, 1, count()), movingMean(closes, 2));
  // Two rounds, because the second one fails if the saved values are read only once and then kept.
  for (int n : {10, 3}) {
    SCOPED_TRACE(n);
    // The saved rows in another order than the formula's, in lower case.
    ParamInfoEx rows[2] = {savedParam("m", 4), savedParam("n", n)};
    ParamInfoEx* list[2] = {&rows[0], &rows[1]};
    WriteParamToDB(0, "PMA", 2, list);
    ASSERT_TRUE(object->calcIt(spdb, days.data(), count(), PERIOD_DAY, 1, 0));
    expectSeries(values(*object, 0, count()), movingMean(closes, n));
    // M gets 4 and N gets n by name. Matched by position, the first row would give N the 4 and M
    // the n.
    expectSeries(values(*object, 1, count()), movingMean(closes, 4));
  }
}

TEST_F(ChartObjectCalc, AFormulaEditedInTheStoreIsReloadedAtTheNextCalculation) {
  start();
  auto object = calculated("EDITED", "X:C;");
  const std::vector<double> closes = closesOf(days);
  expectSeries(values(*object, 0, count()), closes);
  // The cache's reference count after the first calculation. The same count after the reload means
  // that no reference was lost and none was left behind.
  const int held = refCount(1, "600000", PERIOD_DAY);

  editFormula(0, "EDITED", "X:C*2;Y:O;");
  // Nothing tells the object about the edit; calcIt() has to notice by itself that the stored
  // formula has changed.
  ASSERT_TRUE(object->calcIt(spdb, days.data(), count(), PERIOD_DAY, 1, 0));
  std::vector<double> doubled = closes;
  for (double& v : doubled)
    v *= 2;
  EXPECT_EQ(ObjectAccess::outputCount(*object), 2);
  expectSeries(values(*object, 0, count()), doubled);
  // Released and registered again around the reload.
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), held);
}

TEST_F(ChartObjectCalc, AReloadWithFewerOutputsLeavesNoArrayOfAnEarlierSize) {
  start();
  auto object = calculated("SHRINK", "X:C;Y:O;Z:H;");
  // Two very different lengths, so that an array kept from the 10-bar chart would be far too short
  // for the 3000-bar one.
  std::vector<AnalyData> shortChart(10), longChart(3000);
  ASSERT_TRUE(object->calcIt(spdb, shortChart.data(), 10, PERIOD_DAY, 1, 0));
  editFormula(0, "SHRINK", "X:C;");
  object->changeGS();
  ASSERT_EQ(ObjectAccess::outputCount(*object), 1);
  ASSERT_TRUE(object->calcIt(spdb, longChart.data(), 3000, PERIOD_DAY, 1, 0));
  // The arrays of the two outputs that went away must be gone. If they stayed, three outputs would
  // be scanned up to bar 2999 below, over arrays made for 10 bars.
  EXPECT_EQ(ObjectAccess::output(*object, 1), nullptr);
  EXPECT_EQ(ObjectAccess::output(*object, 2), nullptr);
  // Three outputs again before the next calculation: the range is that of
  // the one array of the long chart.
  editFormula(0, "SHRINK", "X:C;Y:O;Z:H;");
  object->changeGS();
  ASSERT_EQ(ObjectAccess::outputCount(*object), 3);
  ASSERT_TRUE(object->calcRatio(0, 2999));
  int bar = 0;
  const std::vector<double> closes = closesOf(days);
  // The chart is longer than the cached data, so its first bars hold NaN. Those must be skipped
  // for the range to equal that of the closes.
  EXPECT_EQ(object->maximizeValue(bar), *std::max_element(closes.begin(), closes.end()));
  EXPECT_EQ(object->minimizeValue(bar), *std::min_element(closes.begin(), closes.end()));
}

TEST_F(ChartObjectCalc, CustomPeriodsFeedTheKernelTheCombinedBarsAsMultiPeriods) {
  start();
  const int index = addFormula(0, "CUSTOM", "X:C;");
  const tagCodeWithMultiNames stock = stockOf(1, "600000");
  // Combined day bars reach the kernel as period 9 and combined 5-minute bars as 8. A factor of 1
  // is no combination, and the day period keeps its own number 4.
  const struct {
    Period base;
    int factor;
    short kernelPeriod;
  } rows[] = {{PERIOD_DAY, 5, 9}, {PERIOD_MIN5, 3, 8}, {PERIOD_DAY, 1, 4}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kernelPeriod);
    loaded(1, "600000", r.base);
    std::vector<AnalyData> combined;
    // The bars expected on the chart: combined by the cache for a factor above 1, otherwise the
    // base bars as they are.
    if (r.factor > 1)
      ASSERT_TRUE(cache->GetCacheData(1, "600000", CustomPeriod{r.base, r.factor, {}}, 0, combined));
    else
      combined = bars(1, "600000", r.base);
    auto object = make(0, index, stock, r.base);
    // calcIt() is given only the base period and the factor, so the object is handed the custom
    // period beforehand.
    if (r.factor > 1)
      object->cacheAnalyData(stock, CustomPeriod{r.base, r.factor, "custom"});
    ASSERT_TRUE(object->calcIt(stock, combined.data(), int(combined.size()), r.base, r.factor, 0));
    EXPECT_EQ(int(ObjectAccess::kernel(*object)->nPeriod), r.kernelPeriod);
    expectSeries(values(*object, 0, int(combined.size())), closesOf(combined));
  }
}

TEST_F(ChartObjectCalc, IntradayBarsStartAtTheFirstSessionThatFitsTheChart) {
  start();
  const int index = addFormula(0, "MINUTES", "X:C;");
  const tagCodeWithMultiNames stock = stockOf(1, "600000");
  const std::vector<AnalyData> minutes = loaded(1, "600000", PERIOD_TIMESHARE);
  const int m = int(minutes.size());
  // Today's bars: the last session, from its 09:31 bar to the clock.
  const uint32_t today = orvex::testing::QuoteMarket::minuteTime(market->tradingDate, 0) >> 16;
  // The upper 16 bits of a minute bar's time hold its date, so shifting by 16 and comparing counts
  // the bars of today's session.
  int todays = 0;
  for (const AnalyData& b : minutes)
    todays += (b.time >> 16) == today ? 1 : 0;
  ASSERT_GT(todays, 0);
  // These bounds give the two cases their meaning: a chart of 100 bars holds all of today's
  // session and more, yet not all the loaded bars.
  ASSERT_LT(todays, 100);
  ASSERT_GT(m, 200);
  for (int shown : {100, m}) {
    SCOPED_TRACE(shown);
    auto object = make(0, index, stock, PERIOD_TIMESHARE);
    ASSERT_TRUE(object->calcIt(stock, minutes.data() + (m - shown), shown, PERIOD_TIMESHARE, 1, 0));
    // A chart of 100 bars starts inside an earlier session, which is left out as a whole. With 60
    // bars today, 60 would be fed and fill chart bars 40 to 99, while 0 to 39 stay NaN. The chart
    // of all m bars takes everything.
    const int fed = shown < m ? todays : m;
    EXPECT_EQ(int(ObjectAccess::kernel(*object)->nDataNum), fed);
    std::vector<double> want(size_t(shown), kNaN);
    for (int i = 0; i < fed; ++i)
      want[size_t(shown - fed + i)] = minutes[size_t(m - fed + i)].close;
    expectSeries(values(*object, 0, shown), want);
  }
}

TEST_F(ChartObjectCalc, ExRightsMarksFallOnTheBarThatHoldsTheEventsDate) {
  // The events are added before start(), so that the market has them when the services come up.
  // The one of 2020 must leave no mark on either chart.
  for (const MarketCapitalChange& c :
       {MarketCapitalChange{"600000", 1, 20200101, 2, {1, 2, 3, 4}},
        MarketCapitalChange{"600000", 1, 20261209, 1, {3, 0, 1.5f, 0}}})
    market->capitalChanges.append(c);
  start();
  const tagCodeWithMultiNames stock = stockOf(1, "600000");
  // On a weekly chart the event of Wednesday 12-09 marks the week that ends
  // on Friday 12-11, with the event's own date.
  const struct {
    Period period;
    uint32_t markedBar;
  } rows[] = {{PERIOD_WEEK, 20261211u}, {PERIOD_DAY, 20261209u}};
  for (const auto& [period, markedBar] : rows) {
    SCOPED_TRACE(period);
    const std::vector<AnalyData> chart = loaded(1, "600000", period);
    const int n = int(chart.size());
    // The marks are no stored formula, hence the index -1.
    auto marks = make(31, -1, stock, period, "GBBQ");
    ASSERT_TRUE(marks->calcIt(stock, chart.data(), n, period, 1, 0));
    int marked = 0;
    for (int i = 0; i < n; ++i) {
      const std::vector<double> flag = values(*marks, 0, n);
      // A bar without an event has 0 as its flag, not NaN, while the six outputs that describe an
      // event are NaN.
      if (chart[size_t(i)].time != markedBar) {
        EXPECT_EQ(flag[size_t(i)], 0) << chart[size_t(i)].time;
        for (int o = 1; o < 7; ++o)
          EXPECT_TRUE(std::isnan(values(*marks, o, n)[size_t(i)])) << o;
        continue;
      }
      ++marked;
      // The flag, then the event's type 1, its date and its four numbers, in the order of the
      // record added above.
      const double want[7] = {1, 1, 20261209, 3, 0, 1.5, 0};
      for (int o = 0; o < 7; ++o)
        EXPECT_EQ(values(*marks, o, n)[size_t(i)], want[o]) << o;
    }
    // Without this count the loop would also pass if the expected bar were not on the chart at
    // all.
    EXPECT_EQ(marked, 1);
  }
}

TEST_F(ChartObjectCalc, InformationAndBuiltInMarksStartWithNoMarkOnAnyBar) {
  start();
  const tagCodeWithMultiNames stock = stockOf(1, "600000");
  const std::vector<AnalyData> chart = loaded(1, "600000", PERIOD_DAY);
  const int n = int(chart.size());
  ASSERT_GT(n, 0);
  const struct {
    int kind;
    const char* code;
    int outputs;
  } rows[] = {{32, "THUNDER", 3}, {33, "GGBW", 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    auto marks = make(row.kind, -1, stock, PERIOD_DAY, row.code);
    marks->calcIt(stock, chart.data(), n, PERIOD_DAY, 1, 0);
    for (int o = 0; o < row.outputs; ++o) {
      // One value more than there are bars, so that the last one read is the first spare value.
      const std::vector<double> flags = values(*marks, o, n + 1);
      EXPECT_EQ(std::count(flags.begin(), flags.begin() + n, 0.0), n) << o;
      EXPECT_TRUE(std::isnan(flags[size_t(n)])) << o;  // the spare values stay unset
    }
    // The flags of the price window's marks never reach its scale.
    ASSERT_TRUE(marks->calcRatio(0, n - 1));
    int bar = 0;
    EXPECT_TRUE(std::isnan(marks->maximizeValue(bar)));
    EXPECT_TRUE(std::isnan(marks->minimizeValue(bar)));
  }
}

TEST_F(ChartObjectCalc, ValueRanges) {
  start();
  spdb = stockOf(1, "600000");
  days = loaded(1, "600000", PERIOD_DAY);
  // Both ends belong to the range: bars 10 to 40.
  const int first = 10, last = 40;
  double hi = std::numeric_limits<double>::lowest(), lo = std::numeric_limits<double>::max();
  for (int i = first; i <= last; ++i) {
    hi = std::max(hi, days[size_t(i)].close);
    lo = std::min(lo, days[size_t(i)].close);
  }
  // With closes between 10 and 11 a tenth is 0.1, and the NUMBERS row expects 9.9 to 11.1.
  const double tenth = (hi - lo) / 10;
  // The expected ranges follow from the highest and lowest close of bars 10 to 40. In the BELOW
  // row the signs swap the two: closes of 10 to 11 give a maximum of -10 and a minimum of -11.
  const struct {
    const char* name;
    const char* source;
    int32_t drawMode;
    double max, min;
  } rows[] = {
      {"PLAIN", "X:C;", 0, hi, lo},
      // Volume sticks reach down to 0.
      {"STICKS", "V:C,VOLSTICK;", 0, hi, 0},
      // Hidden lines count for nothing.
      {"HIDDEN", "X:C;Y:C*100,NODRAW;", 0, hi, lo},
      // The range includes 0; with no finite value only the minimum is set.
      {"ZERO", "X:C;", 0x80, hi, 0},
      {"NOVALUE", "X:REF(C,1000);", 0x80, kNaN, 0},
      // Numbers drawn at prices widen the range by a tenth on each side.
      {"NUMBERS", "DRAWNUMBER(C>0,C,C,2);", 0, hi + tenth, lo - tenth},
      {"STICKLINE", "STICKLINE(C>0,C,C*2,2,0);", 0, 2 * hi, lo},
      // An indicator entirely below 0 keeps its true maximum.
      {"BELOW", "X:0-C;", 0, -lo, -hi},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto object = make(0, addFormula(0, r.name, r.source, r.drawMode), spdb, PERIOD_DAY);
    ASSERT_TRUE(object->calcIt(spdb, days.data(), count(), PERIOD_DAY, 1, 0));
    ASSERT_TRUE(object->calcRatio(first, last));
    // Both start at 0, so the -1 below shows that the calls set them: a formula's range names no
    // bar.
    int maxBar = 0, minBar = 0;
    const double max = object->maximizeValue(maxBar), min = object->minimizeValue(minBar);
    if (std::isnan(r.max))
      EXPECT_TRUE(std::isnan(max)) << max;
    else
      EXPECT_NEAR(max, r.max, 1e-9);
    EXPECT_NEAR(min, r.min, 1e-9);
    EXPECT_EQ(maxBar, -1);
    EXPECT_EQ(minBar, -1);
  }

  // The price object: the earliest of equal highs and lows; no bar outside
  // the range counts.
  std::deque<AnalyData>& held = Access::data(*cache, key(1, "600000", PERIOD_DAY)).bars;
  // The change is made in the cache itself, not in the copy in days, and the price object must
  // pick it up from there. Bars 12 and 30 share the highest high, 14 and 31 the lowest low, and
  // bar 41 lies just past the range.
  held[12].high = held[30].high = 1000;
  held[14].low = held[31].low = 0.5;
  held[41].high = 2000;
  auto price = make(34, -1, spdb, PERIOD_DAY, "STANDK");
  ASSERT_TRUE(price->calcIt(spdb, days.data(), count(), PERIOD_DAY, 1, 0));
  ASSERT_TRUE(price->calcRatio(first, last));
  int maxBar = 0, minBar = 0;
  EXPECT_EQ(price->maximizeValue(maxBar), 1000);
  EXPECT_EQ(price->minimizeValue(minBar), 0.5);
  EXPECT_EQ(maxBar, 12);
  EXPECT_EQ(minBar, 14);
  // For a range that starts at bar 10 the base is the close of that bar; for one that starts at
  // bar 0 it is the open.
  EXPECT_EQ(price->baseprice(first, last), held[first].close);
  EXPECT_EQ(price->baseprice(0, last), held[0].open);
  // Marks report no range at all.
  auto marks = make(32, -1, spdb, PERIOD_DAY, "THUNDER");
  marks->calcIt(spdb, days.data(), count(), PERIOD_DAY, 1, 0);
  EXPECT_TRUE(marks->calcRatio(first, last));
  EXPECT_TRUE(std::isnan(marks->maximizeValue(maxBar)));
  // maxBar still held the 12 of the price object, so the -1 shows that it is set even when there
  // is no range.
  EXPECT_EQ(maxBar, -1);
}

TEST_F(ChartObjectCalc, AScriptWithMoreOutputsThanTheObjectHoldsKeepsTheFirstThousand) {
  start();
  std::string source;
  // Output i is the close plus i, so the value of an output tells which one it is.
  for (int i = 0; i < 1010; ++i)
    source += "X" + std::to_string(i) + ":C+" + std::to_string(i) + ";";
  auto object = calculated("MANY", source);
  EXPECT_EQ(ObjectAccess::outputCount(*object), CChartSelfIndexObject::kMaxOutputs);
  const std::vector<double> closes = closesOf(days);
  std::vector<double> want = closes;
  // The last output kept has index 999, so it is the close plus 999; X1000 to X1009 are dropped.
  for (double& v : want)
    v += 999;
  expectSeries(values(*object, 999, count()), want);
  ASSERT_TRUE(object->calcRatio(0, count() - 1));
  int bar = 0;
  EXPECT_GT(object->maximizeValue(bar), 999);
  // The limit has to hold on a reload as well, as the script still has 1010 outputs.
  object->changeGS();
  EXPECT_EQ(ObjectAccess::outputCount(*object), CChartSelfIndexObject::kMaxOutputs);
}

