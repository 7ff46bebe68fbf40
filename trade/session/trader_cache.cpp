#include "trade/session/trader_cache.h"

namespace zocomm {

namespace {

TraderCache* g_installed = nullptr;

}  // namespace

std::string cacheKey(const std::string& custid, const std::string& body) {
  return std::to_string(custid.size()) + ":" + custid + body;
}

std::string cacheKeyBody(const std::string& key) {
  const size_t colon = key.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 9) return key;
  size_t length = 0;
  for (size_t i = 0; i < colon; ++i) {
    if (key[i] < '0' || key[i] > '9') return key;
    length = length * 10 + static_cast<size_t>(key[i] - '0');
  }
  if (colon + 1 + length > key.size()) return key;
  return key.substr(colon + 1 + length);
}

// Never destroyed, for a trader torn down by the exit handlers.
TraderCache& traderCache() {
  static TraderCache& none = *new TraderCache;
  return g_installed ? *g_installed : none;
}

void setTraderCache(TraderCache* cache) { g_installed = cache; }

}  // namespace zocomm
