#pragma once
// Counts of pushes and answers a connection dropped as damaged, logged once
// per kind per CommSettings::dropLogPeriod with the count, and whether the
// pushes keep failing: the last pushDegradedDrops pushes in a row were
// dropped, until one is taken whole. Any thread.

#include <chrono>
#include <mutex>

namespace Orvex {

class CDropTally {
 public:
  enum Kind { Push, Answer, kKinds };
  using Clock = std::chrono::steady_clock;

  // Each returns true when the degraded state changed.
  bool dropped(Kind kind, Clock::time_point now = Clock::now());
  bool pushTaken();
  // Logs the counts whose period is over.
  void flush(Clock::time_point now = Clock::now());
  bool degraded() const;
  // Drops of `kind` since the start.
  int total(Kind kind) const;

 private:
  void logDue(Kind kind, Clock::time_point now);

  mutable std::mutex lock_;
  int unlogged_[kKinds] = {};
  int total_[kKinds] = {};
  Clock::time_point nextLog_[kKinds] = {};
  int pushRun_ = 0;  // pushes dropped in a row
  bool degraded_ = false;
};

}  // namespace Orvex
