#include "trade/gateway/gateway_settings.h"

#include <cstdlib>

namespace zocomm {

std::string GatewaySettings::environmentText(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

GatewaySettings& gatewaySettings() {
  static GatewaySettings settings;
  return settings;
}

void resetGatewaySettings() { gatewaySettings() = GatewaySettings(); }

}  // namespace zocomm
