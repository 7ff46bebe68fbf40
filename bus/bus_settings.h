#pragma once
// Time limits of the bus. Tests may shrink them; set before connecting.

#include "bus/endpoint_global.h"

namespace LocalCommunication {

struct ENDPOINT_EXPORT BusSettings {
  // How long `request` waits for a service's reply before giving up.
  int requestTimeoutMs = 5000;
};

ENDPOINT_EXPORT BusSettings& busSettings();

}  // namespace LocalCommunication
