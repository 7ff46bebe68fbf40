// The plug-in's entry: one chart object per kind of mark.
#include <QDebug>

#include "quote/chart/chart_object.h"
#include "quote/chartmarks/bs_point.h"
#include "quote/chartmarks/chart_mark_params.h"
#include "quote/chartmarks/chartmarks_global.h"
#include "quote/chartmarks/entrust_point.h"
#include "quote/chartmarks/position_cost.h"

// C linkage keeps the exported name unmangled, so it can be looked up by name. The caller receives
// a newly allocated object that nothing here keeps, or nullptr for an unknown type, which includes
// the -1 that readMarkParams gives for a missing one.
extern "C" CHARTMARKS_EXPORT Orvex::IChartObject* CreateChartObject(Orvex::IChartAxis& axis, const char* json) {
  const TradeChart::MarkParams params = TradeChart::readMarkParams(json);
  switch (params.type) {
    case 0:
      return new PositionCost(axis, params.object);
    case 1:
      return new BSPoint(axis, params.object);
    case 2:
      return new EntrustPoint(axis, params.object);
    default:
      qCritical().nospace() << "Unknown algorithmType in CreateChartObject(), algorithmType is : " << params.type;
      return nullptr;
  }
}
