#pragma once
// A loopback trading gateway for benchmarks, with a fresh working folder
// holding a gateway client's configuration for it: two links, DIVEZ (its
// unit also serving `divezAliases`) and RUZUR, on one line. Start the client
// afterwards (MV_init, or a trader). Not thread-safe; one per process.

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "testing/gateway_server.h"

namespace orvex::bench {

struct BenchGateway {
  explicit BenchGateway(const std::string& divezAliases = "DIVEZ");
  // Both links ready within 10 s.
  static bool waitLinks();

  QTemporaryDir dir;
  orvex::testing::GatewayIdentity identity;
  std::unique_ptr<orvex::testing::GatewayServer> gateway;
};

// One round trip per iteration of `bytes` bytes through a bare TCP echo on
// loopback (the reference of request round trips).
void tcpEchoRoundTrip(benchmark::State& state, size_t bytes);

// Runs `step` with standard output going nowhere: the gateway client's
// start-up and shutdown echo their log lines there.
int quietly(int (*step)());

}  // namespace orvex::bench
