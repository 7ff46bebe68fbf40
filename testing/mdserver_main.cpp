// mdserver: the loopback market-data service as a small program, for
// running the terminal on one machine. Serves the deterministic market of
// the loopback quote server on 127.0.0.1 (an ephemeral port, or the one
// given as the first argument), prints "port <n>" on its first line and
// serves until SIGINT or SIGTERM.

#include "testing/marketdata_server.h"

#include <QCoreApplication>

#include <csignal>
#include <memory>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // the server thread inherits the mask

  QCoreApplication app(argc, argv);  // the server thread's event loop needs one
  const quint16 port = argc > 1 ? quint16(std::atoi(argv[1])) : 0;
  orvex::testing::MarketDataServer server(port);
  orvex::testing::serveMarketData(server, std::make_shared<orvex::testing::MarketDataFeed>());
  std::printf("port %u\n", unsigned(server.port()));
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}
