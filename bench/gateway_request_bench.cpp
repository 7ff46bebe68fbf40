// The gateway client's request paths, each beside a reference in the same
// run: a synchronous request round trip through the loopback gateway
// (MV_send_request, MV_recv_answer) and an asynchronous one to the answer
// callback, both beside a bare TCP echo of the same bytes on loopback, and
// the configuration lookup that link choice makes per candidate link
// (MV_mvconf) beside std::unordered_map. The waits are the designed ones:
// the synchronous wait polls every 10 ms, an asynchronous request pauses
// 30 ms after its message base and the answer thread polls every 10 ms,
// so both round trips have a floor that the echo has not.

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "bench/bench_support.h"
#include "testing/gateway_server.h"
#include "testing/peer_io.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_api.h"
#include "trade/gateway/mv_clt_ctx.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_startup.h"

namespace {

using namespace zocomm;
using orvex::testing::GatewayServer;

const std::string kRequest = R"({"funcid":"410312","synid":"1","inputid":"110000888"})";

void writeFile(const std::string& name, const std::string& text) {
  std::ofstream("rts/conf/" + name, std::ios::trunc) << text;
}

// Runs `step` with standard output going nowhere: start-up and shutdown
// echo their log lines there, which would bury the benchmarks' report.
template <typename Step>
int quietly(Step step) {
  fflush(stdout);
  int saved = dup(1);
  int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, 1);
  int rc = step();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(quiet);
  return rc;
}

// A started client with two ready links to a loopback gateway.
struct Client {
  QTemporaryDir dir;
  orvex::testing::GatewayIdentity identity;
  std::unique_ptr<GatewayServer> gateway;
  int handle = -1;
  Client() {
    if (chdir(dir.path().toLocal8Bit().constData()) != 0) abort();
    QDir().mkpath("rts/conf");
    QDir().mkpath("rts/mvlog");
    identity = orvex::testing::makeGatewayIdentity();
    GatewaySettings& s = gatewaySettings();
    s.caPublicKeyX = identity.ca.x;
    s.caPublicKeyY = identity.ca.y;
    orvex::testing::writeGatewayClientContainers(identity, s.containerPassword);
    gateway = std::make_unique<GatewayServer>(identity);
    std::string files[] = {"mv_local.ini", "mv2018_local.ini", "mv2018_init.ini", "mv2018_unit.ini",
                           "mv2018_line.ini"};
    writeFile(files[0], "[Main]\nUnitID=BENCH\nUseProxy=No\n");
    writeFile(files[1], "[Main]\nNodeID.0=N0\nNodeID.1=N1\n");
    writeFile(files[2], "[Client.0]\nLinkCount=2\nUnitID=DIVEZ\nSvrName=TRADE\n"
                        "[Client.1]\nUnitID=RUZUR\nSvrName=TRADE\n");
    writeFile(files[3], "[DIVEZ]\nLine.0=L1\nUnitIDAlias=DIVEZ\n[RUZUR]\nLine.0=L1\n");
    writeFile(files[4], "[L1]\nCountOfIP=1\nIP.0=127.0.0.1:" + std::to_string(gateway->port()) + "\n");
    std::string list;
    for (int i = 0; i < 5; ++i)
      list += "[" + std::to_string(i) + "]\nfilename=rts/conf/" + files[i] + "\n";
    writeFile("mv_conf_file.ini", list);
    int rc = quietly([] { return MV_init(kCounterCode); });
    for (int i = 0; i < 1000 && (MV_have_link_check("DIVEZ") == 0 || MV_have_link_check("RUZUR") == 0); ++i)
      usleep(10000);
    handle = MV_zo_login();
    if (rc != 0 || handle < 0) abort();
  }
};

Client& client() {
  static Client c;
  return c;
}

void BM_SyncRequestRoundTrip(benchmark::State& state) {
  Client& c = client();
  for (auto _ : state) {
    if (MV_send_request(c.handle, nullptr, nullptr, "DIVEZ", "RTS", kRequest.data(),
                        static_cast<int>(kRequest.size()), 0, nullptr) != 0)
      state.SkipWithError("send");
    int length = 0, flag = 0;
    char* answer = MV_recv_answer(c.handle, 0, 20, &length, &flag, nullptr);
    if (!answer) state.SkipWithError("no answer");
    MV_free_ans(answer);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

struct AsyncWait {
  std::mutex mutex;
  std::condition_variable done;
  long answers = 0;
};
AsyncWait g_async;

int onAnswer(intptr_t, void*, int, char*, int, char*, int, char*, int, int, void*) {
  {
    std::lock_guard<std::mutex> lock(g_async.mutex);
    ++g_async.answers;
  }
  g_async.done.notify_all();
  return 0;
}

void BM_AsyncRequestRoundTrip(benchmark::State& state) {
  client();
  MV_set_async_ans_cb(onAnswer);
  for (auto _ : state) {
    long before = 0;
    {
      std::lock_guard<std::mutex> lock(g_async.mutex);
      before = g_async.answers;
    }
    if (MV_send_request(0, nullptr, nullptr, "DIVEZ", "RTS", kRequest.data(),
                        static_cast<int>(kRequest.size()), 0, nullptr) != 0)
      state.SkipWithError("send");
    std::unique_lock<std::mutex> lock(g_async.mutex);
    if (!g_async.done.wait_for(lock, std::chrono::seconds(5), [&] { return g_async.answers > before; }))
      state.SkipWithError("no answer");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// A loopback TCP echo of a request frame's size (about what travels for
// kRequest: one frame out, one back).
void BM_TcpEchoRoundTrip(benchmark::State& state) {
  quint16 port = 0;
  int listener = orvex::testing::peer::listenLoopback(port);
  std::thread echo([listener] {
    int fd = accept(listener, nullptr, nullptr);
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      if (!orvex::testing::peer::writeFull(fd, buffer, static_cast<size_t>(n))) break;
    close(fd);
  });
  int fd = orvex::testing::peer::connectLoopback(port);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::string frame(224, 'f');
  std::string back(frame.size(), 0);
  for (auto _ : state) {
    orvex::testing::peer::writeFull(fd, frame.data(), frame.size());
    if (!orvex::testing::peer::readFull(fd, &back[0], back.size(), -1)) state.SkipWithError("echo");
  }
  close(fd);
  echo.join();
  close(listener);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_ConfLookupPerCandidate(benchmark::State& state) {
  client();
  char alias[1024];
  for (auto _ : state) {
    benchmark::DoNotOptimize(MV_mvconf_copy(kUnitIni, "DIVEZ", "UnitIDAlias", alias, sizeof alias));
    benchmark::DoNotOptimize(alias);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_UnorderedMapPerCandidate(benchmark::State& state) {
  std::unordered_map<std::string, std::string> map;
  // As many entries as the unit file's cache range, keyed by section and key.
  map["DIVEZ\nLine.0"] = "L1";
  map["DIVEZ\nUnitIDAlias"] = "DIVEZ";
  map["RUZUR\nLine.0"] = "L1";
  char alias[1024];
  for (auto _ : state) {
    auto found = map.find(std::string("DIVEZ") + '\n' + "UnitIDAlias");
    if (found != map.end()) memcpy(alias, found->second.c_str(), found->second.size() + 1);
    benchmark::DoNotOptimize(alias);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Round trips wait: their rates are by the clock on the wall.
BENCHMARK(BM_SyncRequestRoundTrip)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_AsyncRequestRoundTrip)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_TcpEchoRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConfLookupPerCandidate);
BENCHMARK(BM_UnorderedMapPerCandidate);

}  // namespace

int main(int argc, char** argv) {
  int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_SyncRequestRoundTrip/min_time:2.000/real_time", "BM_TcpEchoRoundTrip/real_time"},
       {"BM_AsyncRequestRoundTrip/min_time:2.000/real_time", "BM_TcpEchoRoundTrip/real_time"},
       {"BM_ConfLookupPerCandidate", "BM_UnorderedMapPerCandidate"}});
  quietly(MV_clean);
  return rc;
}
