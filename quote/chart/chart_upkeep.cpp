// Calculation of the chart's objects on the panel's bars and the upkeep of
// the chart data cache around stock, period and length changes.
#include <QDebug>
#include <QWidget>

#include <cmath>

#include "quote/chart/base_chart_panel.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"

namespace Orvex {

// Keeps the formulas of the chart regions calculated on the panel's bars and their data caches in
// step with stock, period and length. A calculation goes from calcIt() over the loaded bars to
// calcRatio() over the visible ones and then to the region's ratio. Upkeep loops reach the formula
// objects through this helper, where type() 0 is what permits the cast to CChartSelfIndexObject.
template <class F>
void CBaseChartPanel::forEachFormulaObject(F f) {
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    const ChartRegion& r = regions[i];
    for (int j = 0; j < r.objectCount; ++j) {
      IChartObject* o = r.objects[j];
      if (o && o->type() == 0)
        f(*static_cast<CChartSelfIndexObject*>(o));
    }
  }
}

// False means no object, no bars or a failed calcIt(). A custom period passes its own factor, a
// standard one always 1.
bool CBaseChartPanel::CalcOne(IChartObject* object) {
  if (!object || itemCount <= 0)
    return false;
  if (customPeriodOn)
    return object->calcIt(stock_, bars, itemCount, Period(customPeriod.period), customPeriod.factor,
                          adjustMode);
  return object->calcIt(stock_, bars, itemCount, period, 1, adjustMode);
}

// The range includes both ends: first 100 with 50 visible bars gives 100 to 149. Having nothing to
// do counts as success here, unlike in CalcOne().
bool CBaseChartPanel::CalcOneGSRatio(IChartObject* object, int first) {
  if (!object || visibleCount <= 0)
    return true;
  return object->calcRatio(first, first + visibleCount - 1);
}

bool CBaseChartPanel::CalcAllGS() {
  if (itemCount <= 0)
    return true;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    ChartRegion& r = regions[i];
    for (int j = 0; j < r.objectCount; ++j)
      CalcOne(r.objects[j]);
  }
  return true;
}

// The cached data is dropped before changeGS() and requested again after it, so the request is
// made for the changed formula. Without calc only needRatio is set and the values wait for a later
// calculation.
void CBaseChartPanel::ChangGS(int region, CChartSelfIndexObject* object, bool calc) {
  if (!object)
    return;
  object->cleanupAnalyCache(stock_);
  object->changeGS();
  if (customPeriodOn)
    object->cacheAnalyData(stock_, Period(customPeriod.period), customPeriod.factor);
  else
    object->cacheAnalyData(stock_, period, 1);
  if (calc) {
    CalcOne(object);
    CalcOneGSRatio(object, firstShownItem());
    CalcOneRegionRatio(region);
  }
  needRatio = true;
}

void CBaseChartPanel::followFormulaStore(short set, const QByteArray& code) {
  bool touched = false;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    ChartRegion& r = regions[i];
    // Runs backwards so that taking object j out of the region does not shift the ones still to be
    // visited.
    for (int j = r.objectCount - 1; j >= 0; --j) {
      IChartObject* o = r.objects[j];
      if (!o || o->type() != 0)
        continue;
      auto* f = static_cast<CChartSelfIndexObject*>(o);
      const CChartSelfIndexObject::StoreState state = f->followStore();
      if (state == CChartSelfIndexObject::StoreState::kGone) {
        // The warning reads the type and code from f, so it has to come before the removal; f is
        // not touched afterwards.
        qWarning().noquote() << QStringLiteral("chart region %1: formula %2/%3 is no longer in the catalogue, its pane is removed")
                                    .arg(i)
                                    .arg(int(f->zbtype()))
                                    .arg(fromGBK(f->zbcode()));
        RegionSubOne(i, f);
        touched = true;
      } else if (state == CChartSelfIndexObject::StoreState::kChanged ||
                 (int(f->zbtype()) == set && !code.isEmpty() && qstricmp(f->zbcode(), code.constData()) == 0)) {
        ChangGS(i, f, true);
        touched = true;
      } else if (CalcOne(f)) {
        // The formulas it refers to may have changed or gone.
        CalcOneGSRatio(f, firstShownItem());
        CalcOneRegionRatio(i);
        touched = true;
      }
    }
  }
  if (!touched)
    return;
  needRatio = true;
  host()->update();
}

void CBaseChartPanel::CleanupAnalyCache() {
  forEachFormulaObject([this](CChartSelfIndexObject& o) { o.cleanupAnalyCache(stock_); });
}

// The chart cache is cleaned up last, once the formula objects have made their requests.
void CBaseChartPanel::CacheStockAnalyData() {
  forEachFormulaObject([this](CChartSelfIndexObject& o) {
    if (customPeriodOn)
      o.cacheAnalyData(stock_, customPeriod);
    else
      o.cacheAnalyData(stock_, period, 1);
  });
  if (CChartDataCache* cache = context().ChartCache())
    cache->Cleanup();
}

void CBaseChartPanel::UpdateCacheRequestLength() {
  forEachFormulaObject([this](CChartSelfIndexObject& o) { o.updateCacheLength(stock_, requestLength); });
}

// Starts from the first shown bar and widens: lows 9.8, 9.5, 9.9 give 9.5. The loop also stops at
// the last loaded bar, and without a valid first bar the old limits stay.
void CBaseChartPanel::ReCalcMinMaxValue() {
  if (!bars || firstItem < 0 || firstItem >= itemCount)
    return;
  visibleLow = bars[firstItem].low;
  visibleHigh = bars[firstItem].high;
  for (int i = 0; i < visibleCount && firstItem + i < itemCount; ++i) {
    const AnalyData& b = bars[firstItem + i];
    if (b.low < visibleLow)
      visibleLow = b.low;
    if (b.high > visibleHigh)
      visibleHigh = b.high;
  }
}

}  // namespace Orvex
