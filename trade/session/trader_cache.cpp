#include "trade/session/trader_cache.h"

namespace zocomm {

namespace {

TraderCache* g_installed = nullptr;

}  // namespace

TraderCache& traderCache() {
  static TraderCache none;
  return g_installed ? *g_installed : none;
}

void setTraderCache(TraderCache* cache) { g_installed = cache; }

}  // namespace zocomm
