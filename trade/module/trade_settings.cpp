#include "trade/module/trade_settings.h"

#include <chrono>

namespace zocomm {

// Never destroyed: the trader's threads read it until they are joined,
// which may be after the statics went when the process ends through exit().
TradeSettings& tradeSettings() {
  static TradeSettings& settings = *new TradeSettings;
  return settings;
}

void resetTradeSettings() { tradeSettings() = TradeSettings(); }

int64_t tradeClockNanos() {
  const auto& clock = tradeSettings().clock;
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t tradeWallSeconds() {
  const auto& clock = tradeSettings().wallClock;
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace zocomm
