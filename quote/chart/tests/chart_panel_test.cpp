// The chart panel base over the loopback market and the formula store:
// making objects, showing, replacing and removing formulas in regions, the
// per-item buffers, the objects' calculation and the Y scales.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <cstring>

#include "quote/chart/tests/chart_panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"
#include "quote/services/text_codec.h"

using namespace Orvex;
using charttest::RangeObject;

namespace {

// Helpers that append straight to a region, going round ChangGS, so a test can set up the exact
// state ChangGS then meets. Their ASSERT_TRUE leaves only the helper when it fails; the test body
// itself runs on.
class ChartPanel : public charttest::ChartPanelFixture {
 protected:
  // Region 0 holds the price object first.
  void withPrice() { ASSERT_TRUE(chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(34), -1, nullptr))); }
  // The index counts within the formula set for kind 0, so it has to be looked up after the last
  // formula is stored.
  void place(int region, int kind, int index) {
    ASSERT_TRUE(chart->appendObject(region, chart->AddObjectByIndex(OBJECT_TYPE(kind), index, nullptr)));
  }
  // The key under which the context remembers a market's indicators; zbMain and zbFav are both
  // read with it.
  int market() const { return BigIndexofSetCode(chart->currentStock().setcode); }
};

TEST_F(ChartPanel, StartsWithItsDesignedValuesAndEmptyRegions) {
  // With no regions laid out, the rectangles stay null and the values below are those the chart
  // was constructed with.
  startChart(0);
  EXPECT_EQ(chart->visibleCount, 1);
  EXPECT_EQ(chart->requestLength, 5);
  EXPECT_EQ(chart->period, PERIOD_DAY);
  EXPECT_EQ(chart->adjustMode, 1);
  EXPECT_EQ(chart->customPeriod.period, -1);
  // The empty range is inverted: the low starts at 2^31 - 1 and the high at -2^31, so it can't be
  // taken for the range of real bars.
  EXPECT_EQ(chart->visibleLow, 2147483647.0);
  EXPECT_EQ(chart->visibleHigh, -2147483648.0);
  EXPECT_EQ(chart->minGridGap, 30);
  EXPECT_EQ(chart->maxGridGap, 80);
  EXPECT_EQ(chart->valueBoxWidth, 60);
  EXPECT_EQ(chart->selfLineIndex, -1);
  EXPECT_TRUE(chart->chartMarksEnabled);
  EXPECT_EQ(chart->workBuffer.size(), 64000u);
  for (const ChartRegion& r : chart->regions) {
    EXPECT_EQ(r.objectCount, 0);
    EXPECT_FALSE(r.axisValid);
    EXPECT_TRUE(r.rect.isNull());
  }
  EXPECT_FALSE(chart->isPanelAcceptInputEvent());
  chart->setPanelStyle(8, 2);
  EXPECT_TRUE(chart->isPanelAcceptInputEvent());
}

TEST_F(ChartPanel, MakesObjectsByIndexNameAndStockCode) {
  startChart();
  // Copied now as the reference for the fallback check near the end, where an unknown formula must
  // come back on this stock.
  const tagCodeWithMultiNames own = chart->currentStock();
  formula("VOL", false, "V:VOL;");
  formula("MYMA", true, "M:MA(C,5);");
  const int vol = indexOf("VOL"), ma = indexOf("MYMA");

  // A formula kind can't do without an index, so -1 gives null; kind 34 takes the same -1 because
  // its object isn't picked from a list.
  EXPECT_EQ(chart->AddObjectByIndex(OBJECT_TYPE(0), -1, nullptr), nullptr);
  // What the Add calls return belongs to the caller until appendObject takes it. These objects are
  // not appended, so each unique_ptr frees its own, before the fixture deletes the chart.
  std::unique_ptr<CChartSelfIndexObject> price(chart->AddObjectByIndex(OBJECT_TYPE(34), -1, nullptr));
  EXPECT_STREQ(price->zbcode(), "STANDK");
  // The flag is read when the object is made: the same kind 34 gives OVERLAPK instead of STANDK.
  // It is put back by hand because stockPrice below has to come out as STANDK. The lower-case name
  // shows that letter case doesn't matter here.
  chart->overlayNext = true;
  std::unique_ptr<CChartSelfIndexObject> overlay(chart->AddObjectByName(OBJECT_TYPE(34), "standk", nullptr));
  EXPECT_STREQ(overlay->zbcode(), "OVERLAPK");
  chart->overlayNext = false;

  // Kind 35 names its object by index; 2 and 3 give the same one.
  struct { int index; const char* code; } specials[] = {
      {1, "资金控制"}, {2, "评分压力"}, {3, "评分压力"}, {4, "个股天气"}, {5, "主力雷达"}, {6, "主力操盘"}, {0, "资金动力"}, {9, "资金动力"}};
  for (const auto& s : specials) {
    std::unique_ptr<CChartSelfIndexObject> o(chart->AddObjectByIndex(OBJECT_TYPE(35), s.index, nullptr));
    // zbcode holds GBK bytes while the table is UTF-8, so the expected text is converted before
    // the bytes are compared. Indexes 0 and 9 lie outside the named 1 to 6 and share one default.
    EXPECT_EQ(QByteArray(o->zbcode()), toGBK(QString::fromUtf8(s.code))) << s.index;
  }
  for (int kind : {31, 32, 33}) {
    std::unique_ptr<CChartSelfIndexObject> o(chart->AddObjectByIndex(OBJECT_TYPE(kind), 0, nullptr));
    EXPECT_STREQ(o->zbcode(), kind == 31 ? "GBBQ" : kind == 32 ? "THUNDER" : "GGBW");
  }

  // By name: found, and a name the set does not hold gives its first formula.
  std::unique_ptr<CChartSelfIndexObject> byName(chart->AddObjectByName(OBJECT_TYPE(0), "MYMA", nullptr));
  // Compared by kind and index, which tells the found formula from the first-formula default as
  // long as MYMA isn't at index 0.
  EXPECT_TRUE(byName->locateObject(OBJECT_TYPE(0), ma));
  std::unique_ptr<CChartSelfIndexObject> first(chart->AddObjectByName(OBJECT_TYPE(0), "NOSUCH", nullptr));
  EXPECT_TRUE(first->locateObject(OBJECT_TYPE(0), 0));

  // By stock code: that stock; an unknown formula gives VOL for the chart's own stock.
  std::unique_ptr<CChartSelfIndexObject> other(chart->AddObjectNameCode(OBJECT_TYPE(0), "MYMA", "600036", 1));
  // The code text starts one byte into the stock record, hence the + 1.
  EXPECT_STREQ(other->stock() + 1, "600036");
  std::unique_ptr<CChartSelfIndexObject> unknown(chart->AddObjectNameCode(OBJECT_TYPE(1), "NOSUCH", "600036", 1));
  // The fallback drops the requested kind as well as the stock: kind 1 was asked for and a kind 0
  // object comes back.
  EXPECT_TRUE(unknown->locateObject(OBJECT_TYPE(0), vol));
  EXPECT_STREQ(unknown->zbcode(), "VOL");
  // Compares only the leading tagCode part, so the names that follow it in the chart's record play
  // no role.
  EXPECT_EQ(std::memcmp(unknown->stock(), &own, sizeof(tagCode)), 0);
  std::unique_ptr<CChartSelfIndexObject> stockPrice(chart->AddObjectNameCode(OBJECT_TYPE(34), "StandK", "600036", 1));
  EXPECT_STREQ(stockPrice->zbcode(), "STANDK");
  EXPECT_STREQ(stockPrice->stock() + 1, "600036");
}

TEST_F(ChartPanel, TradingSystemAndColouredKLineObjectsAreRecordedWithTheirTitles) {
  startChart();
  // The set number and the object kind agree: set 2 is made as kind 2, set 3 as kind 3. The index
  // returned counts within its own set.
  const int expert = addFormulaToSet(2, "EXPA", "ENTERLONG:C>O;EXITLONG:C<O;");
  const int colourK = addFormulaToSet(3, "KCOL", "X:C>O;");
  std::unique_ptr<CChartSelfIndexObject> e(chart->AddObjectByIndex(OBJECT_TYPE(2), expert, nullptr));
  std::unique_ptr<CChartSelfIndexObject> k(chart->AddObjectByIndex(OBJECT_TYPE(3), colourK, nullptr));
  // The chart notes the object as soon as it is made, without appendObject, and does not take
  // ownership.
  EXPECT_EQ(chart->expertInfo.object, e.get());
  EXPECT_EQ(chart->expertInfo.title, QStringLiteral("交易系统:EXPA\tEXPA"));
  EXPECT_EQ(chart->colourKInfo.object, k.get());
  EXPECT_TRUE(chart->colourKOn);
  EXPECT_EQ(chart->colourKInfo.title, QStringLiteral("五彩K线:KCOL\tKCOL"));
  // Making the coloured object also writes its code to the shared context, not just to the chart.
  EXPECT_EQ(context->systemIndex(), QStringLiteral("KCOL"));
  // Cleared while e and k are still alive: the unique_ptrs free them at the end of the test,
  // before the chart is deleted, and the records would otherwise keep pointing at freed objects.
  chart->colourKInfo.reset();
  chart->expertInfo.reset();
  EXPECT_EQ(chart->colourKInfo.object, nullptr);
  EXPECT_TRUE(chart->colourKInfo.title.isEmpty());
}

// ChangGS(region, index, kind): what each region shows afterwards and what
// is remembered for the market.
TEST_F(ChartPanel, ShowingAFormulaTogglesReplacesAndRemembersAsTheRegionsRequire) {
  startChart();
  struct Case {
    const char* name;
    int period;
    QStringList region0, region1;  // before: codes of set 0 ("GBBQ": the ex-rights marks)
    int region;
    const char* code;
    QStringList after0, after1;
    const char* mainRemembered;  // "" nothing
    const char* favRemembered;
  } cases[] = {
      {"a shown main-chart formula is toggled off", 4, {"MAINA"}, {"SUBA"}, 0, "MAINA",
       {"STANDK"}, {"SUBA"}, "", ""},
      {"not on the intraday period", 21, {"MAINA"}, {"SUBA"}, 0, "MAINA",
       {"STANDK", "MAINA"}, {"SUBA"}, "", ""},
      {"another main-chart formula removes every drawable one, adjacent too", 4,
       {"GBBQ", "MAINA", "SUBB", "GBBQ"}, {"SUBA"}, 2, "MAINB",
       {"STANDK", "GBBQ", "GBBQ", "MAINB"}, {"SUBA"}, "MAINB", ""},
      {"a sub-region already showing the formula", 4, {}, {"SUBA"}, 1, "SUBA",
       {"STANDK"}, {"SUBA"}, "", ""},
      {"another formula replaces the sub-region's", 4, {}, {"GBBQ", "SUBA"}, 1, "SUBB",
       {"STANDK"}, {"GBBQ", "SUBB"}, "", "SUBB"},
      {"the object after the replaced one goes too", 4, {}, {"SUBA", "GBBQ"}, 1, "SUBB",
       {"STANDK"}, {"SUBB"}, "", "SUBB"},
      {"an empty sub-region gets it appended", 4, {}, {}, 1, "SUBB",
       {"STANDK"}, {"SUBB"}, "", "SUBB"},
  };
  formula("MAINA", true);
  formula("MAINB", true);
  formula("SUBA", false);
  formula("SUBB", false);
  // Looks the index up at each use, after all four formulas are stored, so no position goes stale.
  auto index = [this](const QString& code) { return indexOf(code.toUtf8().constData()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty regions. The counts are zeroed by hand after DelObject, so the
    // next append goes to slot 0.
    chart->DelObject();
    for (ChartRegion& r : chart->regions)
      r.objectCount = 0;
    chart->period = Period(c.period);
    // The price object goes in first, so it is in slot 0 although the table's before lists leave
    // it out. The third case thus starts as STANDK, GBBQ, MAINA, SUBB, GBBQ; MAINA and SUBB go,
    // and MAINB lands in region 0 although region 2 was asked for.
    withPrice();
    for (int region : {0, 1})
      for (const QString& code : region == 0 ? c.region0 : c.region1) {
        // GBBQ is not a stored formula, so it is made as kind 31 rather than looked up.
        if (code == "GBBQ")
          place(region, 31, 0);
        else
          place(region, 0, index(code));
      }
    // A marker name tells "nothing was remembered" from a write, and resetting it for each case
    // keeps an earlier case's name from passing a later one. Slot 0 of zbFav belongs to region 1.
    context->zbMain(market()) = IndicatorEntry{"none", 9};
    context->zbFav(market(), 0) = IndicatorEntry{"none", 9};
    chart->needRatio = false;
    chart->ChangGS(c.region, index(c.code), OBJECT_TYPE(0), false);
    EXPECT_EQ(codes(0), c.after0);
    EXPECT_EQ(codes(1), c.after1);
    EXPECT_EQ(context->zbMain(market()).name, *c.mainRemembered ? c.mainRemembered : "none");
    EXPECT_EQ(context->zbFav(market(), 0).name, *c.favRemembered ? c.favRemembered : "none");
  }
  // Negative indexes and non-drawable kinds for the price region change nothing.
  chart->ChangGS(0, -1, OBJECT_TYPE(0), true);
  chart->ChangGS(0, 0, OBJECT_TYPE(31), true);
  // The last case left region 0 with the price object alone, so this is the unchanged state.
  EXPECT_EQ(codes(0), QStringList{"STANDK"});
}

TEST_F(ChartPanel, AZoomedRegionTakesTheFormulaAndItsWindowIsRemembered) {
  startChart(4);
  formula("SUBA", false);
  formula("SUBB", false);
  const int suba = indexOf("SUBA"), subb = indexOf("SUBB");
  withPrice();
  place(1, 0, suba);
  // While region 1 is zoomed it stands in for window 3. The call below names region 2, yet the
  // formula replaces SUBA in region 1.
  chart->zoomRegion = 1;
  chart->zoomWindow = 3;
  // Slot 2 is the one for window 3, counting from zero after the price region; region 1 itself
  // would use slot 0.
  context->zbFav(market(), 2) = IndicatorEntry{"none", 9};
  chart->ChangGS(2, subb, OBJECT_TYPE(0), false);
  EXPECT_EQ(codes(1), QStringList{"SUBB"});
  EXPECT_EQ(codes(2), QStringList{});
  EXPECT_EQ(context->zbFav(market(), 2).name, "SUBB");
}

TEST_F(ChartPanel, RemovingObjectsKeepsThePriceObjectAndFollowsTheOverlays) {
  startChart();
  withPrice();
  const tagCodeWithMultiNames bank = stockOf(1, "600036"), other = stockOf(1, "600028");
  chart->overlayNext = true;
  // Passing a stock makes the object for that stock instead of the chart's own. Region 0 now holds
  // the price object and two overlays.
  ASSERT_TRUE(chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(34), -1, const_cast<tagCodeWithMultiNames*>(&bank))));
  ASSERT_TRUE(chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(34), -1, const_cast<tagCodeWithMultiNames*>(&other))));
  chart->overlayNext = false;
  // Set by hand, since the overlays were appended directly; the removals below have to keep it in
  // step.
  chart->hasOverlapedStock = true;

  // The main price object is refused: nothing at all changes.
  chart->needRatio = false;
  // needRatio is cleared first so that a refused removal can be told from one that asks for a new
  // layout.
  chart->RegionSubOne(0, chart->regions[0].objects[0]);
  EXPECT_EQ(chart->regions[0].objectCount, 3);
  EXPECT_FALSE(chart->needRatio);
  EXPECT_TRUE(chart->hasOverlapedStock);
  EXPECT_FALSE(chart->SubObject(nullptr));

  chart->RegionSubOne(0, chart->regions[0].objects[1]);
  EXPECT_EQ(codes(0), (QStringList{"STANDK", "OVERLAPK"}));
  EXPECT_TRUE(chart->hasOverlapedStock);
  EXPECT_TRUE(chart->needRatio);
  // Slot 1 again: removing the first overlay moved the second one down. Only when this last
  // overlay goes does the flag drop, and the freed slot is set to null.
  chart->RegionSubOne(0, chart->regions[0].objects[1]);
  EXPECT_EQ(codes(0), QStringList{"STANDK"});
  EXPECT_FALSE(chart->hasOverlapedStock);
  EXPECT_EQ(chart->regions[0].objects[1], nullptr);

  // A mark leaves the shown marks when it goes; deleteObject runs first.
  bool deleted = false;
  // The chart frees the mark on removal, so its own counters can't be read afterwards; the flag
  // lives outside the object for that reason.
  auto* mark = new RangeObject(0, 1, &deleted);
  ASSERT_TRUE(chart->appendObject(0, mark));
  // The map holds the same raw pointer as the region, so an entry left behind would point at a
  // freed mark.
  chart->activeMarks.insert("成本", mark);
  chart->RegionSubOne(0, mark);
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(chart->activeMarks.isEmpty());
}

TEST_F(ChartPanel, AFullRegionRefusesFurtherObjects) {
  startChart();
  for (int i = 0; i < ChartRegion::kMaxObjects; ++i)
    ASSERT_TRUE(chart->appendObject(1, new RangeObject(0, 1)));
  bool deleted = false;
  // appendObject takes ownership even when it refuses: the object is deleted at once, and the
  // caller must not delete it again.
  EXPECT_FALSE(chart->appendObject(1, new RangeObject(0, 1, &deleted)));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(chart->regions[1].objectCount, ChartRegion::kMaxObjects);
  // ChangGS appends nothing either.
  formula("SUBA", false);
  chart->ChangGS(1, indexOf("SUBA"), OBJECT_TYPE(0), false);
  EXPECT_EQ(chart->regions[1].objectCount, ChartRegion::kMaxObjects);
}

TEST_F(ChartPanel, ItemBuffersAreRenewedAndMarkedInvalid) {
  startChart();
  // With no items the position lists are empty, but bars still has to be a non-null pointer.
  chart->RejustAllObject(0);
  EXPECT_TRUE(chart->itemX.isEmpty());
  EXPECT_TRUE(chart->xPositions.isEmpty());
  EXPECT_NE(chart->bars, nullptr);
  EXPECT_EQ(chart->xGridCount, 0);
  chart->RejustAllObject(4);
  ASSERT_EQ(chart->itemX.size(), 4);
  EXPECT_EQ(chart->xPositions, QVector<double>(4, 0.0));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(chart->xGridLines[i], 0.0);
    // NaN in close marks an item without data. It compares unequal to itself, so isnan is needed
    // in place of an equality check.
    EXPECT_TRUE(std::isnan(chart->bars[i].close));
  }
}

TEST_F(ChartPanel, CalculatesEveryObjectWithThePeriodAndAdjustment) {
  startChart();
  // The chart owns both objects, but the raw pointers stay good for reading the counters because
  // it keeps them until the fixture is destroyed.
  auto* a = new RangeObject(0, 1);
  auto* b = new RangeObject(0, 1);
  ASSERT_TRUE(chart->appendObject(0, a));
  ASSERT_TRUE(chart->appendObject(2, b));
  EXPECT_TRUE(chart->CalcAllGS());  // no bars: nothing
  EXPECT_EQ(a->calcCalls, 0);
  // Without bars the two calls differ: CalcAllGS reports success with nothing done, CalcOne
  // reports failure.
  EXPECT_FALSE(chart->CalcOne(a));
  chart->setBars(rising(20, 10, 0.1));
  // Shows the last 8 of 20 bars, items 12 to 19. The objects are still calculated over all 20, as
  // lastCount shows.
  chart->showBars(8);
  EXPECT_TRUE(chart->CalcAllGS());
  EXPECT_EQ(a->calcCalls, 1);
  EXPECT_EQ(b->calcCalls, 1);
  EXPECT_EQ(b->lastCount, 20);
  EXPECT_EQ(b->lastFactor, 1);
  chart->customPeriodOn = true;
  // Three 5-minute bars make one 15-minute bar; the multiplier 3 replaces the factor 1 of an
  // ordinary period.
  chart->customPeriod = CustomPeriod{PERIOD_MIN5, 3, "15"};
  chart->CalcOne(a);
  EXPECT_EQ(a->lastFactor, 3);
  // The range runs from the given item to the last bar, 20 - 1 = 19. A null object counts as
  // success.
  EXPECT_TRUE(chart->CalcOneGSRatio(a, 12));
  EXPECT_EQ(a->ratioFirst, 12);
  EXPECT_EQ(a->ratioLast, 19);
  EXPECT_TRUE(chart->CalcOneGSRatio(nullptr, 0));

  chart->ReCalcMinMaxValue();
  // The bars rise, so the first shown bar has the lowest low, 11.05, and the last has the highest
  // high, 12.
  EXPECT_DOUBLE_EQ(chart->visibleLow, chart->bars[12].low);
  EXPECT_DOUBLE_EQ(chart->visibleHigh, chart->bars[19].high);
  // A NaN in the first shown bar is not skipped; it becomes the visible low.
  chart->bars[12].low = NaN;
  chart->ReCalcMinMaxValue();
  EXPECT_TRUE(std::isnan(chart->visibleLow));
}

TEST_F(ChartPanel, TheCacheUpkeepRegistersAndReleasesTheFormulaObjectsSeries) {
  startChart();
  withPrice();
  formula("SUBA", false);
  place(1, 0, indexOf("SUBA"));
  chart->appendObject(0, new RangeObject(0, 1));  // a mark: not the cache's business
  // Counts are compared with this starting value, since the chart may already hold the series for
  // itself.
  const int before = refCount(1, "600000", PERIOD_DAY);
  chart->CacheStockAnalyData();
  // The price object's series and the formula's close series.
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), before + 2);
  // The length changes between registering and releasing, and cleanup must still give back both
  // references.
  chart->requestLength = 300;
  chart->UpdateCacheRequestLength();
  chart->CleanupAnalyCache();
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), before);
}

// Value ranges of a region from fixed object ranges.
TEST_F(ChartPanel, RegionRangesRoundOutwardsByTheirUnit) {
  startChart();
  chart->setBars(rising(20, 10, 0.1));
  chart->showBars(10);
  // An end already on a unit moves out by one more: 10.50 in ticks of 0.01 gives 10.51, and -3e9
  // in units of 10^8 gives -3.1e9. An end between units goes to the next: 234567 gives 240000. All
  // zeros become -1 to 1, which keeps the scale from dividing by zero.
  struct Case {
    const char* name;
    int region;
    double low, high;
    double bottom, top;
    int unitPower;
  } cases[] = {
      {"large values count in ten thousands", 1, 0, 234567, -10000, 240000, 4},
      {"small values in thousandths", 1, 0.002, 0.009, 0.001, 0.010, 0},
      {"all zero", 1, 0, 0, -1, 1, 0},
      {"region 0 in price ticks", 0, 10.00, 10.50, 9.99, 10.51, 0},
      {"beyond 10^8", 2, -3e9, 5e8, -3.1e9, 6e8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartRegion& r = chart->regions[c.region];
    chart->DelObject();
    r.objectCount = 0;
    chart->appendObject(c.region, new RangeObject(c.low, c.high));
    chart->needRatio = false;
    ASSERT_TRUE(chart->CalcOneRegionRatio(c.region));
    // The tolerance is relative above 1 and absolute below it, so one formula serves both 0.001
    // and 3.1e9.
    EXPECT_NEAR(r.minValue, c.bottom, 1e-9 * std::max(1.0, std::fabs(c.bottom)));
    EXPECT_NEAR(r.maxValue, c.top, 1e-9 * std::max(1.0, std::fabs(c.top)));
    EXPECT_EQ(r.unitPower, c.unitPower);
    // Pixels per unit of value, over the plot rectangle rather than the whole region.
    EXPECT_DOUBLE_EQ(r.scale, r.plotRect.height() / (r.maxValue - r.minValue));
    EXPECT_EQ(r.scaleTop, r.maxValue);
    EXPECT_TRUE(chart->needRatio);
  }
}

TEST_F(ChartPanel, RegionRangesSkipOverlaysAndNonFiniteRangesAndNeedObjects) {
  startChart();
  EXPECT_FALSE(chart->CalcOneRegionRatio(1));  // no bars, no objects
  chart->setBars(rising(20, 10, 0.1));
  // Bars alone are not enough; a region without objects has no range.
  EXPECT_FALSE(chart->CalcOneRegionRatio(1));
  // Each end is judged by itself: 5 comes from an object whose high is NaN, 8 from one whose low
  // is infinite. Moved out by one unit, 5 to 8 becomes 4 to 9.
  chart->appendObject(1, new RangeObject(NaN, NaN));
  chart->appendObject(1, new RangeObject(5, NaN));
  chart->appendObject(1, new RangeObject(-std::numeric_limits<double>::infinity(), 8));
  ASSERT_TRUE(chart->CalcOneRegionRatio(1));
  EXPECT_DOUBLE_EQ(chart->regions[1].minValue, 4);
  EXPECT_DOUBLE_EQ(chart->regions[1].maxValue, 9);
  // Only NaN: the ends stay NaN and no grid follows.
  chart->DelObject();
  chart->regions[1].objectCount = 0;
  chart->appendObject(1, new RangeObject(NaN, NaN));
  chart->CalcOneRegionRatio(1);
  EXPECT_TRUE(std::isnan(chart->regions[1].scaleTop));
  chart->CalcOneAxis(1);
  EXPECT_FALSE(chart->regions[1].axisValid);
}

TEST_F(ChartPanel, TheLogarithmicAxisIsRefusedForABoundAtOrBelowZero) {
  startChart();
  chart->setBars(rising(20, 10, 0.1));
  chart->showBars(10);
  chart->axisMode = 1;
  QSignalSpy axis(chart, &CBaseChartPanel::SetAxis);
  auto* price = new RangeObject(0.005, 0.02);  // the bottom rounds to 0.00
  chart->appendObject(0, price);
  EXPECT_FALSE(chart->CalcOneRegionRatio(0));
  // The refusal is reported through the signal, once, besides the false return.
  ASSERT_EQ(axis.count(), 1);
  EXPECT_EQ(axis[0][0].toInt(), 0);
  EXPECT_EQ(axis[0][2].toInt(), 0);
  EXPECT_DOUBLE_EQ(chart->regions[0].minValue, 0);  // linear values kept

  // The object is changed in place and axisMode is still 1: the refusal did not switch the mode,
  // so the same call now succeeds.
  price->low = 10;
  price->high = 100;
  EXPECT_TRUE(chart->CalcOneRegionRatio(0));
  EXPECT_EQ(axis.count(), 1);
  ChartRegion& r = chart->regions[0];
  // The range is rounded first and the logarithm taken after: 10 becomes 9.99, then log10(9.99).
  // minValue and maxValue hold logarithms, while scaleBottom keeps the plain value.
  EXPECT_NEAR(r.minValue, std::log10(9.99), 1e-12);
  EXPECT_NEAR(r.maxValue, std::log10(100.01), 1e-12);
  EXPECT_NEAR(r.scale, r.plotRect.height() / (r.maxValue - r.minValue), 1e-9);
  EXPECT_NEAR(r.scaleBottom, 9.99, 1e-12);
  // The value at a row is the inverse of the mapping; beyond 10^20 the first open.
  const double y = chart->GetYPosOfRegion(0, 42, 0);
  EXPECT_NEAR(chart->GetValFromY(0, y), 42, 1e-9);
  // 21 units of logarithm above the bottom is about 10^22, past the limit, so the first shown open
  // comes back.
  EXPECT_DOUBLE_EQ(chart->GetValFromY(0, r.plotRect.bottom() - 21 * r.scale), chart->bars[chart->firstItem].open);
}

TEST_F(ChartPanel, ThePercentageAxisMeasuresFromTheFirstShownClose) {
  startChart();
  chart->setBars(rising(20, 10, 0.1));
  chart->showBars(10);
  chart->axisMode = 2;
  chart->appendObject(0, new RangeObject(10.5, 11.8));
  ASSERT_TRUE(chart->CalcOneRegionRatio(0));
  // Item 10 is the first of the 10 shown and closes at 11. The top rounds to 11.81, so the range
  // is 0.81 * 100 / 11.81, about 6.86; the divisor is the top, not the close.
  const double close = chart->bars[chart->firstItem].close;
  EXPECT_NEAR(chart->percentRange, (11.81 - close) * 100 / 11.81, 1e-9);
  EXPECT_TRUE(chart->percentSmall);
  // Base and scale are overwritten to make the inverse easy to follow: 100 px / 1000 - 0.1 = 0,
  // which gives the first shown open itself, 10.95. The way back multiplies by the open, not the
  // close.
  chart->percentBase = -0.1;
  chart->percentScale = 1000;
  const double open = chart->bars[chart->firstItem].open;
  EXPECT_NEAR(chart->GetValFromY(0, chart->regions[0].plotRect.bottom() - 100), (0.1 - 0.1) * open + open, 1e-9);
}

TEST_F(ChartPanel, GridsUseRoundStepsBetweenTheGapLimits) {
  startChart();
  struct Case {
    double bottom, top, height;
    double step;
  } cases[] = {
      {0, 100, 300, 10},   // 3 px apart: tenfold gives 30 px
      {0, 100, 2000, 5},   // 20 px apart: fivefold
      {0, 10, 300, 1},     // 30 px apart: kept
      {0, 2, 300, 0.5},    // 150 px apart: halved
      {0, 1, 600, 0.1},    // 600 px apart: tenths
      {0, 100, 20, 100},   // lower than the least gap: one step spans it
      {5, 5, 20, 1},       // an empty range in a low region
  };
  // CalcOneAxis works from the region's height and scale ends alone, so these are set directly and
  // no bars or objects are needed.
  for (const auto& c : cases) {
    ChartRegion& r = chart->regions[1];
    r.rect.setHeight(c.height);
    r.scaleBottom = c.bottom;
    r.scaleTop = c.top;
    chart->CalcOneAxis(1);
    ASSERT_TRUE(r.axisValid) << c.top;
    EXPECT_NEAR(r.gridStep, c.step, 1e-12) << c.top;
    // For the empty range the step count is 0 and the division gives infinity, which passes the
    // check below.
    const double gap = c.height / std::ceil((c.top - c.bottom) / r.gridStep);
    // Half the least gap, 15 px, is the bound because the 20 px region holds a single step of 20
    // px, less than the full 30.
    EXPECT_GE(gap, chart->minGridGap / 2) << c.top;
    // The first line sits on a multiple of the step at or below the bottom, so labels stay round.
    EXPECT_DOUBLE_EQ(r.gridStart, std::floor(c.bottom / r.gridStep) * r.gridStep);
  }
  ChartRegion& r = chart->regions[1];
  // The last case left axisValid true, so the call itself has to clear it for a region this low.
  r.rect.setHeight(1);
  chart->CalcOneAxis(1);
  EXPECT_FALSE(r.axisValid);
}

}  // namespace
