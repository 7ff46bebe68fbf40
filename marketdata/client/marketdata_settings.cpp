#include "marketdata/client/marketdata_settings.h"

#include <algorithm>

namespace fmdc {

long long MarketDataSettings::nowSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(clock().time_since_epoch()).count();
}

MarketDataSettings::ms MarketDataSettings::failurePause(int failures) const {
  ms pause = failedAttemptPause;
  for (int i = 1; i < failures && pause < failedAttemptPauseMax; ++i) pause *= 2;
  return std::min(pause, std::max(failedAttemptPause, failedAttemptPauseMax));
}

MarketDataSettings& marketDataSettings() {
  static MarketDataSettings settings;
  return settings;
}

void resetMarketDataSettings() { marketDataSettings() = MarketDataSettings(); }

}  // namespace fmdc
