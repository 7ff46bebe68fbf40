#pragma once
// One configured quote server with the result of its last probe, and how a
// probe answer ranks it. A connection sorts its list ascending by (grade,
// sort key): ready servers for more than 1000 users first, then smaller
// ready servers, then servers that gave no usable answer, then servers that
// answered "not ready"; within a grade the lower load, then the faster
// probe.

#include <quote/comm/wire_protocol.h>
#include <quote/facade/system_records.h>
#include <quote/orvex_global.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Orvex {

struct ServerResult : QuoteServerInfo {
  static constexpr uint64_t kNone = ~uint64_t(0);
  enum Grade : uint64_t { Large = 1, Small = 2, NoAnswer = 3, NotReady = kNone };

  ServerResult() = default;
  explicit ServerResult(const QuoteServerInfo& info) : QuoteServerInfo(info) {}

  bool ready = true;
  uint64_t index = kNone;  // position before the last sort
  uint64_t grade = kNone;
  // High half: users per mille of the maximum; low half: probe time in ns.
  uint64_t sortKey = kNone;

  // Ranks a probe that answered `info` after `elapsed`. A ready server
  // reporting no maximum (0 or less) ranks last among the ready ones.
  void rank(const monitorinfo& info, std::chrono::nanoseconds elapsed);
  // No usable answer in this cycle.
  void rankNoAnswer();
};

ORVEX_EXPORT bool operator<(const ServerResult& a, const ServerResult& b);

// A stop request that also cuts short the waits of the thread it stops.
class StopSignal {
 public:
  void stop();
  void reset();
  bool stopped() const;
  // Waits `wait`; false when stopped before or during the wait.
  bool waitFor(std::chrono::milliseconds wait);

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool stopped_ = false;
};

}  // namespace Orvex
