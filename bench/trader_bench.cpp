// The trader's request road, each beside a reference in the same run:
// 10,000 asynchronous requests answered by the loopback gateway beside
// filing and removing 10,000 entries in a map under a recursive mutex (the
// table's own cost); one time-out pass over 10,000 outstanding requests
// beside copying such a map; and one request's round trip to its
// OnResponse beside a bare TCP echo on loopback. The gateway client's pause
// after each asynchronous message base is set to 0 here, so the rates show
// the trader and the link rather than that designed pause; the answer
// thread still polls every 10 ms, the floor of every round trip. The
// trader hands each answer to its request on the request's own thread, so
// the requests are made on the main thread and its events are run while
// the answers are awaited, as a page's thread runs them.

#include <QCoreApplication>
#include <QtGlobal>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/bench_gateway.h"
#include "bench/bench_support.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/module/trade_mng.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_trader.h"

namespace {

constexpr int kRequests = 10000;

// Answers delivered so far (on the main thread, the requests' own).
long g_answered = 0;

CRtsTrader* g_trader = nullptr;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

CRtsTrader& trader() {
  static orvex::bench::BenchGateway* peer = [] {
    zocomm::gatewaySettings().asyncSendPauseMs = 0;
    auto* p = new orvex::bench::BenchGateway("DIVEZ");
    orvex::bench::quietly([] {
      g_trader = new CRtsTrader();
      return 0;
    });
    if (!orvex::bench::BenchGateway::waitLinks()) abort();
    g_trader->Init();
    return p;
  }();
  (void)peer;
  return *g_trader;
}

CRtsRequest* positionsQuery() {
  auto* request = static_cast<CRtsRequest*>(trader().PrepareRequest("", "410503"));
  request->setProperty("RTS_TYPE", QStringLiteral("DIVEZ"));
  request->SetAutoDelete(false);
  QObject::connect(request, &QelmTrade::IRequest::OnResponse, [](const QelmTrade::IResponse*) { ++g_answered; });
  return request;
}

// Runs the main thread's events, where the answers are delivered, until
// `target` have come or a minute has passed.
bool waitAnswers(long target) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (g_answered < target) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The answer thread may still be on its way out of handing the last answer over.
void deleteAnswered(std::vector<CRtsRequest*>& requests) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (CRtsRequest* r : requests) delete r;
  requests.clear();
}

void BM_RequestAsyn10k(benchmark::State& state) {
  trader();
  std::vector<CRtsRequest*> requests;
  for (auto _ : state) {
    const long target = g_answered + kRequests;
    for (int i = 0; i < kRequests; ++i) {
      requests.push_back(positionsQuery());
      if (trader().RequestAsyn(requests.back()) < 0) state.SkipWithError("not sent");
    }
    if (!waitAnswers(target)) {
      state.SkipWithError("not all answered");
      break;
    }
    state.PauseTiming();
    deleteAnswered(requests);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRequests);
}

void BM_MapInsertErase10k(benchmark::State& state) {
  std::recursive_mutex lock;
  std::map<uint64_t, void*> table;
  for (auto _ : state) {
    for (uint64_t id = 1; id <= kRequests; ++id) {
      std::lock_guard<std::recursive_mutex> hold(lock);
      table[id] = &table;
    }
    for (uint64_t id = 1; id <= kRequests; ++id) {
      std::lock_guard<std::recursive_mutex> hold(lock);
      table.erase(id);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRequests);
}

void BM_RequestRoundTrip(benchmark::State& state) {
  trader();
  std::vector<CRtsRequest*> requests;
  for (auto _ : state) {
    const long target = g_answered + 1;
    requests.push_back(positionsQuery());
    if (trader().RequestAsyn(requests.back()) < 0) state.SkipWithError("not sent");
    if (!waitAnswers(target)) {
      state.SkipWithError("no answer");
      break;
    }
  }
  deleteAnswered(requests);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// About the size of one request frame out and its answer back.
void BM_TcpEchoRoundTrip(benchmark::State& state) { orvex::bench::tcpEchoRoundTrip(state, 600); }

// Runs with the time-out thread stopped, over requests that are not late.
void BM_TimeoutPass10k(benchmark::State& state) {
  trader().Uninit();
  std::vector<CRtsRequest*> requests;
  for (uint64_t id = 1; id <= kRequests; ++id) {
    requests.push_back(new CRtsRequest());
    requests.back()->SetAutoDelete(false);
    trader().AddSentRequest(1000000 + id, requests.back());
  }
  for (auto _ : state)
    if (trader().checkTimeouts() != 0) state.SkipWithError("a request was late");
  trader().CleanAllRequest();
  for (CRtsRequest* r : requests) delete r;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRequests);
}

void BM_CopyMap10k(benchmark::State& state) {
  std::recursive_mutex lock;
  std::map<uint64_t, CRtsRequest*> table;
  for (uint64_t id = 1; id <= kRequests; ++id) table[id] = nullptr;
  for (auto _ : state) {
    std::lock_guard<std::recursive_mutex> hold(lock);
    std::map<uint64_t, CRtsRequest*> copy = table;
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRequests);
}

BENCHMARK(BM_RequestAsyn10k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MapInsertErase10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_TcpEchoRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TimeoutPass10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyMap10k)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(quiet);  // one debug line per request
  QCoreApplication app(argc, argv);
  int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_RequestAsyn10k/iterations:3/real_time", "BM_MapInsertErase10k"},
       {"BM_TimeoutPass10k", "BM_CopyMap10k"},
       {"BM_RequestRoundTrip/min_time:1.000/real_time", "BM_TcpEchoRoundTrip/real_time"}});
  if (g_trader) orvex::bench::quietly([] {
      delete g_trader;
      return 0;
    });
  return rc;
}
