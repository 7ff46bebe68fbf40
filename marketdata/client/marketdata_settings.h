#pragma once
// Every wait and bound of the market-data API, its transport, proxy connector
// and log, with the designed values as defaults, the clock they read and the
// service's access token, in one record so tests can shrink the waits and
// move the clock. Set it up before a transport is created; the transport's
// threads read it while they run.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace fmdc {

struct MarketDataSettings {
  using ms = std::chrono::milliseconds;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Wall clock of request ages, time-out passes and the log's day.
  Clock clock = [] { return std::chrono::system_clock::now(); };

  // Secret of the service, carried in the upgrade request's target; never
  // logged.
  std::string accessToken = "Qm8tRv2kLs5Wx1Nd7Hc3Pb==";

  // Session: the first ping after the hand-shake, then one after each ping
  // written; the first time-out pass after the hand-shake.
  ms firstPing{30000};
  ms pingInterval{5000};
  ms firstTimeoutPass{60000};
  // Length of one second of the request time-out (passes, waiters).
  ms requestSecond{1000};

  // Connection attempts: the pause before an attempt that follows a failed
  // one (also after a local socket failure or a proxy refused at once),
  // doubled with each further failure in a row up to `failedAttemptPauseMax`,
  // the pause before closing a socket a second time, the pause after each
  // pass through the server list, and from `manyFailures` failures on the
  // wait before every attempt.
  ms failedAttemptPause{2000};
  ms failedAttemptPauseMax{30000};
  ms closeRetryPause{2000};
  ms allFailedPause{3000};
  int manyFailures = 1000;
  ms manyFailuresWait{10000};
  // How long a connected socket may take to become writable.
  ms writableWait{2000};
  // Bound of the WebSocket upgrade exchange with a server that stays silent.
  ms handshakeTimeout{30000};
  // `disconnect`: the pause after its failed close.
  ms disconnectPause{2000};
  // `stop`: how long the closing hand-shake may take before the socket is
  // dropped.
  ms closeTimeout{5000};
  // A received message larger than this is a read failure.
  std::size_t maxMessageBytes = std::size_t(64) << 20;
  // Send thread: a short pause after every `sendPauseEvery` messages.
  std::chrono::microseconds sendPause{10};
  int sendPauseEvery = 3;

  // Proxy connector: from `proxyManyFailures` failures on the wait before
  // every attempt, the pause after closing a socket left open, how long the
  // connection to the proxy may take to become writable, and the bound of
  // each send and receive of its hand-shake.
  int proxyManyFailures = 50;
  ms proxyManyFailuresWait{10000};
  ms proxyClosePause{2000};
  ms proxyWritableWait{10000};
  ms proxyIoTimeout{10000};

  // Log: how often every logger is flushed.
  std::chrono::seconds logFlushInterval{1};

  // Market-data API: the request time-out in seconds it hands to the
  // transport (also the age at which a half-joined answer is dropped).
  int32_t requestTimeout = 300;
  // Its timed market-information query: the base interval in seconds, the
  // random interval (`randomBase` plus a draw modulo `randomSpan` seconds)
  // used outside 08:00-09:05 once the server clock is known, the length of
  // one second of these waits, and the draw, seeded with the clock's
  // seconds before each use.
  uint32_t timedQueryInterval = 120;
  uint32_t timedQueryRandomBase = 1800;
  uint32_t timedQueryRandomSpan = 1800;
  ms timedQuerySecond{1000};
  std::function<uint32_t(uint32_t seed)> timedQueryDraw = [](uint32_t seed) {
    return uint32_t(std::minstd_rand(seed)());
  };

  // Seconds since the epoch by `clock`.
  long long nowSeconds() const;
  // The pause before the attempt that follows `failures` failed ones in a
  // row (none counted: the first pause).
  ms failurePause(int failures) const;
};

// The process-wide record.
MarketDataSettings& marketDataSettings();
// Restores the defaults (tests).
void resetMarketDataSettings();

}  // namespace fmdc
