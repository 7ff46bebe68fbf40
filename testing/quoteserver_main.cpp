// quoteserver: the loopback quote server as a small program, for running
// the terminal on one machine. Serves the small deterministic market of
// testing/quote_market.h on 127.0.0.1 (an ephemeral port, or the one given
// as the first argument), prints "port <n>" on its first line and serves
// until SIGINT or SIGTERM. The market moves on one trading minute every
// ORVEX_QUOTE_WALK_MS milliseconds (3000 when unset; 0 keeps it still),
// pushing the snapshots each client subscribed (testing/quote_market_walk.h).
// For tests only, ORVEX_QUOTE_FAULTS damages answers
// (testing/quote_faults.h), e.g. "31:corrupt:all". A setting it cannot
// read ends the program with 2.

#include "testing/quote_faults.h"
#include "testing/quote_market.h"
#include "testing/quote_market_walk.h"
#include "testing/quote_server.h"

#include <QString>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // the server thread inherits the mask

  orvex::testing::QuoteFaultPlan faults;
  QString error;
  if (!faults.parse(QString::fromLocal8Bit(qgetenv("ORVEX_QUOTE_FAULTS")), &error)) {
    std::fprintf(stderr, "quoteserver: ORVEX_QUOTE_FAULTS: %s\n", qPrintable(error));
    return 2;
  }

  std::chrono::milliseconds interval;
  if (!orvex::testing::MarketWalk::parseInterval(QString::fromLocal8Bit(qgetenv("ORVEX_QUOTE_WALK_MS")), interval,
                                                 &error)) {
    std::fprintf(stderr, "quoteserver: ORVEX_QUOTE_WALK_MS: %s\n", qPrintable(error));
    return 2;
  }

  const quint16 port = argc > 1 ? quint16(std::atoi(argv[1])) : 0;
  orvex::testing::LoopbackQuoteServer server(port);
  orvex::testing::QuoteMarket market = orvex::testing::QuoteMarket::standard();
  market.countIndexBreadth();
  orvex::testing::MarketWalk walk(server, market, interval);
  server.setFaults(faults);
  std::printf("port %u\n", unsigned(server.port()));
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}
