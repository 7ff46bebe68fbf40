// quoteserver: the loopback quote server as a small program, for running
// the terminal on one machine. Listens on 127.0.0.1 (an ephemeral port),
// prints "port <n>" on its first line and serves until SIGINT or SIGTERM.

#include "testing/quote_server.h"

#include <csignal>
#include <cstdio>

int main() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // the server thread inherits the mask

  orvex::testing::LoopbackQuoteServer server;
  server.answerMonitor(1, 5000, true);
  server.answerAuthorize("1", "ok");
  std::printf("port %u\n", unsigned(server.port()));
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}
