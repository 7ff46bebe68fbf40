#pragma once
// The loopback market moving on, for make run's quote server and the
// end-to-end fixture: a deterministic walk of prices and volumes. Step n is
// the start market n trading minutes further (QuoteMarket::atStep), the
// same for the same n on every run; until the first step every answer is
// the start market's. The walk serves the market on the server
// (serveMarket), each answer from the step reached when it is asked, and
// after each step pushes to every client the snapshots of the stocks it
// subscribed (one answer 1728 without request id). At the close it stops.
//
// A thread of its own steps every interval (none with interval 0: a still
// market that only advance() moves); the destructor joins it. The server's
// handlers keep what they need alive, so the walk may go before the server.

#include "testing/quote_market.h"
#include "testing/quote_server.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace orvex::testing {

class MarketWalk {
 public:
  static constexpr std::chrono::milliseconds kDefaultInterval{3000};

  MarketWalk(LoopbackQuoteServer& server, const QuoteMarket& start, std::chrono::milliseconds interval,
             int firstStep = 0);
  ~MarketWalk();
  MarketWalk(const MarketWalk&) = delete;
  MarketWalk& operator=(const MarketWalk&) = delete;

  int step() const;
  // The market of the step reached.
  std::shared_ptr<const QuoteMarket> current() const;
  // One step now, with its pushes; nothing after the close.
  void advance();
  // Waits until the walk has reached `step`; false after the bound.
  bool waitForStep(int step, int timeoutMs) const;

  // The interval a setting gives: empty for kDefaultInterval, else a whole
  // number of milliseconds, 0 for a still market. False, with the reason,
  // for any other text.
  static bool parseInterval(const QString& text, std::chrono::milliseconds& interval, QString* error);

 private:
  struct State;
  void run();
  void push(const QuoteMarket& market);

  LoopbackQuoteServer& server_;
  const QuoteMarket start_;
  const std::chrono::milliseconds interval_;
  std::shared_ptr<State> state_;
  bool stop_ = false;  // under state_->mutex
  std::thread thread_;
};

}  // namespace orvex::testing
