// The chart's own object: kinds and their outputs, formulas loaded from the
// store (or not), the price objects' registrations with the chart data
// cache through stock changes, the similar-K switch, and what deleting a
// formula object clears in the context.
#include <gtest/gtest.h>

#include <QString>

#include <cmath>

#include "formula/kernel/calc_kernel.h"
#include "quote/chart/tests/chart_object_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/wait.h"

using namespace Orvex;
using namespace charttest;

namespace {

class ChartObject : public ChartObjectFixture {};

QByteArray codeOf(const CChartSelfIndexObject& object) {
  return QByteArray(object.stock() + 1);  // behind the market byte
}

}  // namespace

TEST_F(ChartObject, EachKindStartsWithItsOutputsAndAnswersItsQueries) {
  start();
  const tagCodeWithMultiNames spdb = stockOf(1, "600000");
  const std::vector<AnalyData> days = loaded(1, "600000", PERIOD_DAY);
  const struct {
    int kind;
    const char* code;
    int outputs;
    uint32_t property;
  } kinds[] = {{31, "GBBQ", 7, 0}, {32, "THUNDER", 3, 0}, {33, "GGBW", 2, 0}, {34, "STANDK", 1, 2}, {5, "LINE", 0, 0}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    auto object = make(k.kind, -1, spdb, PERIOD_DAY, k.code);
    EXPECT_EQ(object->type(), 0);
    EXPECT_EQ(ObjectAccess::outputCount(*object), k.outputs);
    EXPECT_EQ(ObjectAccess::property(*object), k.property);
    EXPECT_EQ(ObjectAccess::kernel(*object), nullptr);
    EXPECT_STREQ(object->zbcode(), k.code);
    EXPECT_EQ(object->zbtype(), k.kind);
    EXPECT_EQ(object->isStockObject(), k.kind == 34);
    EXPECT_TRUE(object->locateObject(OBJECT_TYPE(k.kind), -1));
    EXPECT_FALSE(object->locateObject(OBJECT_TYPE(k.kind), 0));
    EXPECT_FALSE(object->isDrawableObject());
    int bar = 0;
    EXPECT_TRUE(std::isnan(object->maximizeValue(bar)));
    EXPECT_EQ(bar, -1);
    // A point in the caption strip is never a hit.
    EXPECT_EQ(object->hitTest(10, 10), -1);
    // The marks and price kinds compute from their stock's bars; kind 5
    // keeps what it is handed and computes nothing.
    EXPECT_EQ(object->calcIt(spdb, days.data(), int(days.size()), PERIOD_DAY, 1, 0), k.kind != 32 && k.kind != 5);
    // Outputs exist for the marks, sized to the chart with room to spare.
    for (int o = 0; o < k.outputs && k.kind != 34; ++o)
      EXPECT_EQ(values(*object, o, int(days.size())).size(), days.size()) << o;
  }
  EXPECT_EQ(QByteArray(make(34, -1, spdb, PERIOD_DAY, "STANDK")->stock()), QByteArray("\x01" "600000"));
}

TEST_F(ChartObject, AFormulaMissingFromTheStoreGivesNoKernelRegistersNothingAndDoesNotCalculate) {
  start();
  addFormula(0, "HAS", "X:C;");
  const tagCodeWithMultiNames bank = stockOf(1, "600036");
  // The catalogue outlives a test, so earlier tests' trading systems may
  // stand in set 2: its index lies past any of them.
  const struct {
    int kind;
    long index;
    const char* code;
  } missing[] = {{0, 5000, nullptr}, {0, -1, nullptr}, {1, 0, nullptr}, {35, 0, "NOSUCH"}, {2, 5000, "HAS"}};
  for (const auto& m : missing) {
    SCOPED_TRACE(m.kind);
    auto object = make(m.kind, m.index, bank, PERIOD_DAY, m.code);
    EXPECT_EQ(ObjectAccess::kernel(*object), nullptr);
    EXPECT_EQ(object->selfindex(), nullptr);
    std::vector<AnalyData> chart(20);
    EXPECT_FALSE(object->calcIt(bank, chart.data(), int(chart.size()), PERIOD_DAY, 1, 0));
    object->cacheAnalyData(bank, PERIOD_WEEK, 1);
    EXPECT_TRUE(object->deleteObject());
  }
  EXPECT_FALSE(Access::known(*cache, key(1, "600036", PERIOD_DAY)));
  EXPECT_FALSE(Access::known(*cache, key(1, "600036", PERIOD_WEEK)));
  EXPECT_EQ(subscriptions(134, 1, "600036"), 0);
}

TEST_F(ChartObject, AFormulaObjectLoadsItsKernelAndHoldsItsSeriesUntilItGoes) {
  start();
  // Bit 0x80 of the store's word: the range includes 0 (0x1000 here).
  const int index = addFormula(0, "TWO", "X:C;Y:SH600036$CLOSE;", 0x81);
  const tagCodeWithMultiNames spdb = stockOf(1, "600000");
  {
    auto object = make(0, index, spdb, PERIOD_DAY);
    ASSERT_NE(ObjectAccess::kernel(*object), nullptr);
    EXPECT_STREQ(object->zbcode(), "TWO");
    EXPECT_EQ(object->selfindex(), face().GetIt(0, "TWO"));
    EXPECT_EQ(ObjectAccess::property(*object), 0x1081u);
    EXPECT_EQ(ObjectAccess::outputCount(*object), 2);
    EXPECT_TRUE(object->isMainObject());
    EXPECT_TRUE(object->isZbObject() && object->isDrawableObject());
    EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 1);
    EXPECT_EQ(refCount(1, "600036", PERIOD_DAY), 1);
    // A stock change: released for the old stock, registered for the new.
    object->cleanupAnalyCache(spdb);
    EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 0);
    EXPECT_EQ(refCount(1, "600036", PERIOD_DAY), 0);
    object->cacheAnalyData(stockOf(0, "000001"), CustomPeriod{PERIOD_MIN5, 3, "15x"});
    EXPECT_TRUE(ObjectAccess::custom(*object));
    EXPECT_EQ(ObjectAccess::period(*object), PERIOD_MIN5);
    EXPECT_EQ(ObjectAccess::factor(*object), 3);
    EXPECT_EQ(ObjectAccess::customPeriod(*object).name, "15x");
    EXPECT_EQ(refCount(0, "000001", PERIOD_MIN5), 1);
    EXPECT_EQ(refCount(1, "600036", PERIOD_MIN5), 1);
  }
  // The destructor releases what the object holds.
  EXPECT_EQ(refCount(0, "000001", PERIOD_MIN5), 0);
  EXPECT_EQ(refCount(1, "600036", PERIOD_MIN5), 0);

  // So does a special line whose formula the store has, though it keeps no
  // output arrays.
  const int line = addFormulaToSet(8, "LINE8", "X:C;");
  {
    auto special = make(8, line, spdb, PERIOD_DAY);
    ASSERT_NE(ObjectAccess::kernel(*special), nullptr);
    EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 1);
    std::vector<AnalyData> chart(20);
    EXPECT_TRUE(special->calcIt(spdb, chart.data(), int(chart.size()), PERIOD_DAY, 1, 0));
    EXPECT_EQ(special->hisData().size(), chart.size());
    EXPECT_EQ(ObjectAccess::output(*special, 0), nullptr);
  }
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 0);
}

TEST_F(ChartObject, AnOverlaidPriceObjectKeepsItsStockUntilItsOwnStockIsCleanedUp) {
  start();
  const tagCodeWithMultiNames spdb = stockOf(1, "600000"), bank = stockOf(1, "600036");
  const std::vector<AnalyData> days = loaded(1, "600000", PERIOD_DAY);
  auto overlay = make(34, -1, bank, PERIOD_DAY, "overlapk");
  ASSERT_TRUE(overlay->isOverlapObject());
  EXPECT_EQ(refCount(1, "600036", PERIOD_DAY), 1);

  overlay->cacheAnalyData(spdb, PERIOD_DAY, 1);
  EXPECT_EQ(codeOf(*overlay), "600036");
  EXPECT_EQ(refCount(1, "600036", PERIOD_DAY), 2);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !bars(1, "600036", PERIOD_DAY).empty(); }));
  EXPECT_TRUE(overlay->calcIt(spdb, days.data(), int(days.size()), PERIOD_DAY, 1, 0));
  EXPECT_EQ(codeOf(*overlay), "600036");
  // Its own bars, matched to the chart's by date.
  const std::vector<AnalyData> own = bars(1, "600036", PERIOD_DAY);
  ASSERT_EQ(overlay->hisData().size(), days.size());
  EXPECT_EQ(overlay->hisData().back().close, own.back().close);

  overlay->cleanupAnalyCache(spdb);
  EXPECT_EQ(codeOf(*overlay), "600036");
  overlay->cleanupAnalyCache(bank);
  EXPECT_EQ(QByteArray(overlay->stock(), 1), QByteArray(1, char(-1)));
  EXPECT_EQ(ObjectAccess::stock(*overlay).nkey, 0);
  // An invalid stock reads nothing: every bar stays invalid.
  EXPECT_TRUE(overlay->calcIt(spdb, days.data(), int(days.size()), PERIOD_DAY, 1, 0));
  EXPECT_EQ(codeOf(*overlay), "");
}

TEST_F(ChartObject, ASimilarKObjectRegistersThePlainKeyAndReleasesTheSimilarKey) {
  start();
  const tagCodeWithMultiNames spdb = stockOf(1, "600000");
  auto price = make(34, -1, spdb, PERIOD_DAY, "STANDK");
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 1);
  price->changeToSimilarK();
  EXPECT_STREQ(price->zbcode(), "SIMILARK");
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY, 20261001, 20261130));
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY, true), 1);

  price->cacheAnalyData(spdb, PERIOD_DAY, 1);
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 2);
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY, true), 1);
  price->cleanupAnalyCache(spdb);
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 2);
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY, true), 0);

  price->restoreToStandK();
  EXPECT_STREQ(price->zbcode(), "STANDK");
  // An overlaid object never becomes a similar-K one; neither do formulas.
  auto overlay = make(34, -1, spdb, PERIOD_DAY, "OVERLAPK");
  overlay->changeToSimilarK();
  EXPECT_STREQ(overlay->zbcode(), "OVERLAPK");
  auto marks = make(31, -1, spdb, PERIOD_DAY, "STANDK");
  marks->changeToSimilarK();
  EXPECT_STREQ(marks->zbcode(), "STANDK");
}

TEST_F(ChartObject, DeletingAFormulaObjectClearsTheSharedNamesItHoldsIgnoringCase) {
  start();
  const tagCodeWithMultiNames spdb = stockOf(1, "600000");  // market group 0
  const int vol = addFormula(0, "MyVol", "V:VOL;");
  const struct {
    int kind;
    long index;
    const char* code;
    QString systemIndex, zbMain;
    QString systemIndexAfter, zbMainAfter;
  } rows[] = {
      {3, 999, "Colour", "COLOUR", "Colour", "", "Colour"},   // coloured K-lines: only the shared name
      {3, 999, "Colour", "COLOURS", "x", "COLOURS", "x"},
      {0, vol, nullptr, "MYVOL", "myvol", "MYVOL", ""},       // an indicator: only the market's main formula
      {0, vol, nullptr, "", "MyVolume", "", "MyVolume"},
      {2, 999, "MyVol", "MyVol", "MyVol", "MyVol", "MyVol"},  // other kinds clear nothing
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(qPrintable(r.systemIndex + "/" + r.zbMain));
    context->systemIndex() = r.systemIndex;
    context->zbMain(0) = IndicatorEntry{r.zbMain, 3};
    auto object = make(r.kind, r.index, spdb, PERIOD_DAY, r.code);
    EXPECT_TRUE(object->deleteObject());
    EXPECT_EQ(context->systemIndex(), r.systemIndexAfter);
    EXPECT_EQ(context->zbMain(0).name, r.zbMainAfter);
  }
}

TEST_F(ChartObject, PropertyAndFormulaChangesAreReadFromTheStore) {
  start();
  const int index = addFormula(0, "Prop", "X:C;");
  const tagCodeWithMultiNames spdb = stockOf(1, "600000");
  auto object = make(0, index, spdb, PERIOD_DAY);
  EXPECT_EQ(ObjectAccess::property(*object), 0u);
  face().GetIt(0, "PROP")->ndrawmode = 0x81;
  object->changeProperty();
  EXPECT_EQ(ObjectAccess::property(*object), 0x1081u);
  EXPECT_TRUE(object->isMainObject());

  editFormula(0, "Prop", "X:C;Y:O;Z:H;");
  face().GetIt(0, "PROP")->ndrawmode = 0;
  object->changeGS();
  EXPECT_EQ(ObjectAccess::outputCount(*object), 3);
  EXPECT_EQ(ObjectAccess::property(*object), 0u);

  // A special indicator takes the record's word unchanged.
  addFormula(0, "SPECIAL", "X:C;", 0x80);
  auto special = make(35, 0, spdb, PERIOD_DAY, "special");
  ASSERT_NE(ObjectAccess::kernel(*special), nullptr);
  EXPECT_EQ(ObjectAccess::property(*special), 0x80u);
}
