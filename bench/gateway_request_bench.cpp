// The gateway client's request paths, each beside a reference in the same
// run: a synchronous request round trip through the loopback gateway
// (MV_send_request, MV_recv_answer) and an asynchronous one to the answer
// callback, both beside a bare TCP echo of the same bytes on loopback, and
// the configuration lookup that link choice makes per candidate link
// (MV_mvconf) beside std::unordered_map; and large answers, assembled from
// the gateway's pieces (one past a single answer-buffer list goes to a
// buffer of its own), beside one copy of as many bytes. The waits are the
// designed ones:
// the synchronous wait polls every 10 ms, an asynchronous request pauses
// 30 ms after its message base and the answer thread polls every 10 ms,
// so both round trips have a floor that the echo has not.


#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "bench/bench_gateway.h"
#include "bench/bench_support.h"
#include "testing/gateway_account.h"
#include "testing/gateway_server.h"
#include "testing/peer_io.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_api.h"
#include "trade/gateway/mv_clt_ctx.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_startup.h"

namespace {

using namespace zocomm;

const std::string kRequest = R"({"funcid":"410312","synid":"1","inputid":"110000888"})";

// A started client with two ready links to a loopback gateway.
struct Client {
  orvex::bench::BenchGateway peer;
  int handle = -1;
  Client() {
    int rc = orvex::bench::quietly([] { return MV_init(kCounterCode); });
    orvex::bench::BenchGateway::waitLinks();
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

void BM_TcpEchoRoundTrip(benchmark::State& state) { orvex::bench::tcpEchoRoundTrip(state, 224); }

// An answer of about range(0) KiB: rows of 1 KiB each.
constexpr char kLargeFuncId[] = "990903";
void BM_LargeAnswerRoundTrip(benchmark::State& state) {
  Client& c = client();
  const int rows = static_cast<int>(state.range(0));
  c.peer.gateway->account().setHandler(QString::fromLatin1(kLargeFuncId), [rows](const QJsonObject&, auto&) {
    orvex::testing::GatewayAccount::Reply reply;
    const QString filler(1000, QLatin1Char('x'));
    for (int i = 0; i < rows; ++i) reply.data.append(QJsonObject{{"n", QString::number(i)}, {"text", filler}});
    return reply;
  });
  const std::string request = std::string(R"({"funcid":")") + kLargeFuncId + R"(","synid":"1"})";
  int64_t bytes = 0;
  for (auto _ : state) {
    if (MV_send_request(c.handle, nullptr, nullptr, "DIVEZ", "RTS", request.data(), static_cast<int>(request.size()),
                        0, nullptr) != 0)
      state.SkipWithError("send");
    int length = 0, flag = 0;
    char* answer = MV_recv_answer(c.handle, 0, 20, &length, &flag, nullptr);
    if (!answer || length <= 0) {
      state.SkipWithError("no answer");
      break;
    }
    bytes += length;
    MV_free_ans(answer);
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The floor of taking as many bytes once: one copy.
void BM_LargeAnswerCopy(benchmark::State& state) {
  const std::string source(static_cast<size_t>(state.range(0)) * 1024, 'x');
  for (auto _ : state) {
    std::string copy(source);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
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
// 64 KiB, past one answer-buffer list (about 868 KiB), and 4 MiB.
BENCHMARK(BM_LargeAnswerRoundTrip)->Arg(64)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeAnswerCopy)->Arg(64)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfLookupPerCandidate);
BENCHMARK(BM_UnorderedMapPerCandidate);

}  // namespace

int main(int argc, char** argv) {
  int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_SyncRequestRoundTrip/min_time:2.000/real_time", "BM_TcpEchoRoundTrip/real_time"},
       {"BM_AsyncRequestRoundTrip/min_time:2.000/real_time", "BM_TcpEchoRoundTrip/real_time"},
       {"BM_LargeAnswerRoundTrip/1024/real_time", "BM_LargeAnswerCopy/1024"},
       {"BM_LargeAnswerRoundTrip/4096/real_time", "BM_LargeAnswerCopy/4096"},
       {"BM_ConfLookupPerCandidate", "BM_UnorderedMapPerCandidate"}});
  orvex::bench::quietly([] { return MV_clean(); });
  return rc;
}
