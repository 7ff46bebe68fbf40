#include "trade/module/trade_settings.h"

namespace zocomm {

TradeSettings& tradeSettings() {
  static TradeSettings settings;
  return settings;
}

void resetTradeSettings() { tradeSettings() = TradeSettings(); }

}  // namespace zocomm
