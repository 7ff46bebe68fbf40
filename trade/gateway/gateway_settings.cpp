#include "trade/gateway/gateway_settings.h"

namespace zocomm {

GatewaySettings& gatewaySettings() {
  static GatewaySettings settings;
  return settings;
}

void resetGatewaySettings() { gatewaySettings() = GatewaySettings(); }

}  // namespace zocomm
