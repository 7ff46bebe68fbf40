#pragma once
// Settings of the trade session and the trade module, with the designed
// values as defaults. Set them up before the trader starts; they are read,
// never written, while it runs, but for the request time-out.

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <functional>

namespace zocomm {

// Milliseconds the time-out thread reads while others may set them (a test
// shortens the time-out once logged in).
class LiveMs {
 public:
  LiveMs(int64_t ms) : ms_(ms) {}  // NOLINT: set as a number
  LiveMs(const LiveMs& other) : ms_(int64_t(other)) {}
  LiveMs& operator=(const LiveMs& other) { return *this = int64_t(other); }
  LiveMs& operator=(int64_t ms) {
    ms_.store(ms, std::memory_order_relaxed);
    return *this;
  }
  operator int64_t() const { return ms_.load(std::memory_order_relaxed); }

 private:
  std::atomic<int64_t> ms_;
};

struct TradeSettings {
  // The LTS server, host:port.
  QString ltsServerAddress = QStringLiteral("127.0.0.1:24026");
  // Key of the scrambled product information file "config/product_info.dat"
  // (the shell's key).
  quint64 productInfoKey = 0x5e71b6f38d4e17b5ULL;
  // An asynchronous request unanswered for longer than this gets the
  // time-out answer; the time-out thread looks once a pass.
  LiveMs requestTimeoutMs = 10000;
  int timeoutPassMs = 100;
  // The worker's server-id refresh interval.
  int serverIdRefreshMs = 180000;
  // Steady-clock nanoseconds of send times and time-out checks; null: the
  // steady clock.
  std::function<int64_t()> clock;

  // The trade-history store's connection user and password (SQLite itself
  // takes neither; kept for the connection as designed, never logged).
  QString historyDbUser = QStringLiteral("krvo");
  QString historyDbPassword = QStringLiteral("Lp7kTd2Hm9Wq#rXe");
  // A history fetch walks at most this many months; a longer span is
  // refused before any request.
  int historyWalkMonths = 120;
  // Seconds since the epoch of the answer cache's stores and look-ups;
  // null: the system clock.
  std::function<int64_t()> wallClock;
};

TradeSettings& tradeSettings();
// Back to the defaults (tests).
void resetTradeSettings();
// The settings' clock, or the steady clock, in nanoseconds.
int64_t tradeClockNanos();
// The settings' wall clock, or the system clock, in seconds since the epoch.
int64_t tradeWallSeconds();

}  // namespace zocomm
