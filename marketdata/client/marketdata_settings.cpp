#include "marketdata/client/marketdata_settings.h"

namespace fmdc {

long long MarketDataSettings::nowSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(clock().time_since_epoch()).count();
}

MarketDataSettings& marketDataSettings() {
  static MarketDataSettings settings;
  return settings;
}

void resetMarketDataSettings() { marketDataSettings() = MarketDataSettings(); }

}  // namespace fmdc
