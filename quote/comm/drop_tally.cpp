/*
 * Tallies damaged pushes and answers under one lock. Each drop raises a total and an unlogged
 * count, which is logged and zeroed once its period is over; until then it waits for a later drop
 * or a flush. Only pushes move the degraded flag.
 */
#include "quote/comm/drop_tally.h"

#include "quote/comm/comm_settings.h"

#include <QDebug>

namespace Orvex {

namespace {

const char* kindName(CDropTally::Kind kind) { return kind == CDropTally::Push ? "pushes" : "answers"; }

}  // namespace

// The caller must hold lock_. nextLog_ starts at zero, so a first drop is logged without waiting.
void CDropTally::logDue(Kind kind, Clock::time_point now) {
  if (unlogged_[kind] == 0 || now < nextLog_[kind]) return;
  const auto period = commSettings().dropLogPeriod;
  qWarning("quote %s dropped as damaged: %d in the last %lld s", kindName(kind), unlogged_[kind],
           static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(period).count()));
  unlogged_[kind] = 0;
  nextLog_[kind] = now + period;
}

bool CDropTally::dropped(Kind kind, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(lock_);
  ++unlogged_[kind];
  ++total_[kind];
  logDue(kind, now);
  if (kind != Push) return false;
  ++pushRun_;
  const bool was = degraded_;
  // With a limit of 3, the third drop in a row returns true and the fourth false.
  degraded_ = pushRun_ >= commSettings().pushDegradedDrops;
  return degraded_ != was;
}

bool CDropTally::pushTaken() {
  std::lock_guard<std::mutex> lock(lock_);
  pushRun_ = 0;
  const bool was = degraded_;
  degraded_ = false;
  return was;
}

void CDropTally::flush(Clock::time_point now) {
  std::lock_guard<std::mutex> lock(lock_);
  for (int kind = 0; kind < kKinds; ++kind) logDue(Kind(kind), now);
}

bool CDropTally::degraded() const {
  std::lock_guard<std::mutex> lock(lock_);
  return degraded_;
}

int CDropTally::total(Kind kind) const {
  std::lock_guard<std::mutex> lock(lock_);
  return total_[kind];
}

}  // namespace Orvex
