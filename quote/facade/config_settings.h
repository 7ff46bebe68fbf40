#pragma once
// Waits and switches of the configuration store, in one record so tests can
// shrink them; the defaults are the designed values.

namespace Orvex {

struct ConfigSettings {
  // Bound on fetching the remote address configuration.
  int addrFetchTimeoutMs = 5000;
  // The remote address configuration is fetched over https only; plain http
  // is accepted for the host 127.0.0.1 when this is set (tests).
  bool allowLoopbackHttp = false;
};

}  // namespace Orvex
