#pragma once
// How long the GUI thread goes without running its event loop while work
// proceeds from it: a 16-ms heartbeat timer beside the work, the longest
// gap between beats (or from the start to the first), as wall time and as
// the GUI thread's own CPU time. On a loaded machine the wall gap also
// holds the time the thread waited for a processor; the CPU gap is what
// one step of the work itself took.

#include <time.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace orvex::bench {

struct Stall {
  double wallMs = 0;
  double cpuMs = 0;
  bool ended = false;  // finished held before the limit
};

inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Runs `start` from the event loop, then the loop until `finished` holds
// (asked at every beat) or `limitMs` has passed.
inline Stall longestStall(const std::function<void()>& start, const std::function<bool()>& finished,
                          int limitMs = 600000) {
  QElapsedTimer clock;
  qint64 last = 0;
  double lastCpu = threadCpuMs();
  Stall stall;
  bool started = false;
  int beatsAfter = 0;
  QEventLoop loop;
  QTimer heartbeat;
  heartbeat.setInterval(16);
  heartbeat.setTimerType(Qt::PreciseTimer);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    const double cpu = threadCpuMs();
    stall.wallMs = std::max(stall.wallMs, double(now - last));
    stall.cpuMs = std::max(stall.cpuMs, cpu - lastCpu);
    last = now;
    lastCpu = cpu;
    if (started && !stall.ended) stall.ended = finished();
    // Two beats after the end, so that the end's own step is measured.
    if ((stall.ended && ++beatsAfter == 2) || now > limitMs) loop.quit();
  });
  clock.start();
  heartbeat.start();
  QTimer::singleShot(0, [&] {
    start();
    started = true;
  });
  loop.exec();
  return stall;
}

// Keeps the larger of each.
inline void keepWorst(Stall& worst, const Stall& s) {
  worst.wallMs = std::max(worst.wallMs, s.wallMs);
  worst.cpuMs = std::max(worst.cpuMs, s.cpuMs);
}

}  // namespace orvex::bench
