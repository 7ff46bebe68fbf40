#pragma once
// Every long wait of the gateway client and its one built-in constant, in one
// record. The defaults are the designed values; tests shrink the waits and
// inject a clock. Set it up before the client starts; it is read, never
// written, while the client runs.

#include <ctime>
#include <functional>
#include <string>

namespace zocomm {

struct GatewaySettings {
  // Wall clock in seconds (message-list ages, log file names).
  std::function<time_t()> clock = [] { return ::time(nullptr); };

  // Message lists: a node's lifetime, the slack after it before expiry
  // discards the node, and the margin before it after which a release is
  // refused.
  unsigned listLifetimeSeconds = 120;
  unsigned listExpirySlackSeconds = 18;
  unsigned listReleaseMarginSeconds = 8;

  // Lookups wait for a running full reload in these steps, then read anyway.
  int confReloadWaitsMs[3] = {3000, 2000, 1000};

  // The CA public-key X coordinate, 64 upper-case hexadecimal characters;
  // the keyed cipher takes its initialisation vectors from it.
  std::string caPublicKeyX =
      "32C4AE2C1F1981195F9904466A39C9948FE30BBFF2660BE1715A4589334C74C7";
  // The CA public-key Y coordinate; with X it checks the root container.
  std::string caPublicKeyY =
      "BC3736A2F4F6779C59BDCEE36B692153D0A9877CC62A474002DF32E52139F0A0";

  // Password of the key containers; shipped containers are made with it.
  // Never logged.
  std::string containerPassword = "807913";
};

GatewaySettings& gatewaySettings();
// Restores the defaults (tests).
void resetGatewaySettings();

}  // namespace zocomm
