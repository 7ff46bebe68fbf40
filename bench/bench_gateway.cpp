/*
 * Sets up a trading gateway on loopback with the client files that lead to it, and times a bare
 * TCP exchange as a yardstick. The BenchGateway constructor works in a strict order: it enters a
 * temporary folder, makes the identity, creates the server, and only then writes the
 * configuration, which needs the server's port. waitLinks polls the client's links once the client
 * has been started elsewhere. The working folder, the gateway settings and standard output belong
 * to the whole process, so these helpers affect all its threads.
 */
#include "bench/bench_gateway.h"

#include <QDir>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "testing/peer_io.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_api.h"

namespace orvex::bench {

namespace {

// The path is relative, so the constructor must already have changed folder and made rts/conf.
void writeFile(const std::string& name, const std::string& text) {
  std::ofstream("rts/conf/" + name, std::ios::trunc) << text;
}

}  // namespace

BenchGateway::BenchGateway(const std::string& divezAliases) {
  // Stops at once on failure, since every relative path below would otherwise land in the caller's
  // folder.
  if (chdir(dir.path().toLocal8Bit().constData()) != 0) abort();
  QDir().mkpath("rts/conf");
  QDir().mkpath("rts/mvlog");
  identity = orvex::testing::makeGatewayIdentity();
  zocomm::GatewaySettings& s = zocomm::gatewaySettings();
  s.caPublicKeyX = identity.ca.x;
  s.caPublicKeyY = identity.ca.y;
  orvex::testing::writeGatewayClientContainers(identity, s.containerPassword);
  gateway = std::make_unique<orvex::testing::GatewayServer>(identity);
  // The order matters: the writes below pick files by index, and the list file numbers them 0 to
  // 4.
  std::string files[] = {"mv_local.ini", "mv2018_local.ini", "mv2018_init.ini", "mv2018_unit.ini",
                         "mv2018_line.ini"};
  writeFile(files[0], "[Main]\nUnitID=BENCH\nUseProxy=No\n");
  writeFile(files[1], "[Main]\nNodeID.0=N0\nNodeID.1=N1\n");
  writeFile(files[2], "[Client.0]\nLinkCount=2\nUnitID=DIVEZ\nSvrName=TRADE\n"
                      "[Client.1]\nUnitID=RUZUR\nSvrName=TRADE\n");
  writeFile(files[3], "[DIVEZ]\nLine.0=L1\nUnitIDAlias=" + divezAliases + "\n[RUZUR]\nLine.0=L1\n");
  writeFile(files[4], "[L1]\nCountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(gateway->port()) + "\n");
  std::string list;
  for (int i = 0; i < 5; ++i) list += "[" + std::to_string(i) + "]\nfilename=rts/conf/" + files[i] + "\n";
  writeFile("mv_conf_file.ini", list);
}

bool BenchGateway::waitLinks() {
  // 1,000 tries of 10 ms each give the 10 s limit.
  for (int i = 0; i < 1000; ++i) {
    if (zocomm::MV_have_link_check("DIVEZ") > 0 && zocomm::MV_have_link_check("RUZUR") > 0)
      return true;
    usleep(10000);
  }
  return false;
}

void tcpEchoRoundTrip(benchmark::State& state, size_t bytes) {
  quint16 port = 0;
  int listener = orvex::testing::peer::listenLoopback(port);
  std::thread echo([listener] {
    int fd = accept(listener, nullptr, nullptr);
    char buffer[4096];
    // Each chunk goes back as it arrives, so a frame above 4,096 bytes returns in pieces that the
    // other side's readFull joins.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      if (!orvex::testing::peer::writeFull(fd, buffer, static_cast<size_t>(n))) break;
    close(fd);
  });
  int fd = orvex::testing::peer::connectLoopback(port);
  int one = 1;
  // Without this, Nagle's algorithm could hold back a small frame and distort the round trip.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::string frame(bytes, 'f');
  std::string back(frame.size(), 0);
  for (auto _ : state) {
    orvex::testing::peer::writeFull(fd, frame.data(), frame.size());
    if (!orvex::testing::peer::readFull(fd, &back[0], back.size(), -1)) state.SkipWithError("echo");
  }
  // Closing first makes the echo thread's read return 0 and end its loop; joining before that
  // would wait forever.
  close(fd);
  echo.join();
  close(listener);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

int quietly(int (*step)()) {
  fflush(stdout);
  int saved = dup(1);
  int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, 1);
  int rc = step();
  // Flushed while descriptor 1 still points at /dev/null; text left in the buffer would otherwise
  // appear after the restore.
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(quiet);
  return rc;
}

}  // namespace orvex::bench
