#include "trade/gateway/gateway_settings.h"

#include <cstdlib>

namespace zocomm {

std::string GatewaySettings::environmentText(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

// Never destroyed: the link threads read it until they are joined, and a
// process that ends through exit() may still run them while the statics go.
GatewaySettings& gatewaySettings() {
  static GatewaySettings& settings = *new GatewaySettings;
  return settings;
}

void resetGatewaySettings() { gatewaySettings() = GatewaySettings(); }

}  // namespace zocomm
