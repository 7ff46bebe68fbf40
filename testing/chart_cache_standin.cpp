// The counting chart data cache, apart from the other stand-ins so that
// only programs that install it link the chart core.
#include <atomic>

#include "testing/context_standins.h"

namespace orvex::testing {

namespace {
std::atomic<int> liveCaches{0};
}  // namespace

ChartCacheStandIn::ChartCacheStandIn(Orvex::COrvexGlobal& context) : CChartDataCache(context) {
  ++liveCaches;
}
ChartCacheStandIn::~ChartCacheStandIn() { --liveCaches; }
int ChartCacheStandIn::alive() { return liveCaches; }

void installChartCacheStandIn(Orvex::ContextHooks& hooks, CallJournal* journal) {
  hooks.newChartCache = [journal](Orvex::COrvexGlobal& context) -> Orvex::CChartDataCache* {
    if (journal)
      journal->add("chartcache:new");
    return new ChartCacheStandIn(context);
  };
  hooks.deleteChartCache = [journal](Orvex::CChartDataCache* cache) {
    if (journal)
      journal->add("chartcache:delete");
    delete cache;
  };
}

}  // namespace orvex::testing
