// The market-data transport's hot paths, each beside a reference in the
// same run:
// - queuing a request (`async_request` on a live session) beside a mutex
//   lock plus two lock-free queue appends;
// - one million log lines through the client log's `GetLogger` beside the
//   same spdlog logger used directly;
// - a push stream from the loopback service through the transport (log at
//   error level, and at info level as designed) beside a bare Beast reader.
#include "bench/bench_support.h"
#include "marketdata/client/client_impl.h"
#include "marketdata/client/logger.h"
#include "marketdata/client/marketdata_settings.h"
#include "testing/marketdata_server.h"
#include "testing/wait.h"

#include <boost/asio/connect.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <spdlog/async.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using orvex::testing::MarketDataServer;
namespace net = boost::asio;
namespace websocket = boost::beast::websocket;

// Measures what the transport costs when it queues requests, writes log lines and delivers pushes,
// with a barer way of doing the same work beside it. A session to a loopback server is brought up
// before timing starts; for the stream tests, received messages raise an atomic counter that the
// benchmark thread polls until a whole burst has arrived. The client log is shared by the whole
// process, so the benchmarks that go through it set the level they need. The fixed iteration
// counts become part of the benchmark names, and main's pairs have to spell them the same way.
constexpr int kPushes = 20000;
// With 20000 pushes of 180 bytes, one iteration moves 3,600,000 payload bytes.
const QByteArray kPushData(180, 'q');

// A transport with a session up to `server`, counting what it receives.
struct LiveTransport {
  explicit LiveTransport(MarketDataServer& server) {
    transport = std::make_shared<fmdc::client_impl>();
    // The first callback latches connected: once code 1000 has come, later codes leave it true.
    // The second counts messages and ignores their content.
    transport->init(server.entry().toStdString(), 300, 1000,
                    [this](int code, const char*) { connected = connected || code == 1000; },
                    [this](int, int, int, const char*, unsigned) { ++received; });
    transport->start();
    // Waiting here keeps connecting out of the timed loops and lets them send at once.
    orvex::testing::waitUntil([this] { return connected.load(); }, 10000);
  }
  ~LiveTransport() {
    // The callbacks hold this object's address, so the transport must have stopped and been joined
    // before the two atomics below are destroyed.
    transport->stop();
    transport->join();
  }
  std::shared_ptr<fmdc::client_impl> transport;
  std::atomic<bool> connected{false};
  std::atomic<long> received{0};
};

void BM_AsyncRequest(benchmark::State& state) {
  Logger::GetInstance()->SetLogLevel(4);
  MarketDataServer server;
  server.setAnswer(501, MarketDataServer::Answer(0, "ok"));  // answered: the pending table stays small
  // Declared after the server and therefore destroyed before it, so the transport closes while its
  // peer still exists.
  LiveTransport live(server);
  const std::string params(40, 'p');
  for (auto _ : state) benchmark::DoNotOptimize(live.transport->async_request(501, params));
  state.SetItemsProcessed(state.iterations());
}
// The count ends up in the name as "/iterations:200000".
BENCHMARK(BM_AsyncRequest)->Iterations(200000);

void BM_MutexAndTwoQueueAppends(benchmark::State& state) {
  std::mutex mutex;
  int32_t seq = 0;
  moodycamel::ConcurrentQueue<int32_t> ids(192);
  // Neither queue is drained, so both grow to 200000 entries over the run.
  moodycamel::ConcurrentQueue<fmdc::SENDMSGINFO> records(192);
  const std::string params(40, 'p');
  for (auto _ : state) {
    int32_t id;
    {
      // The lock covers the number alone; the appends need none, because the queues are themselves
      // safe for concurrent use.
      std::lock_guard<std::mutex> lock(mutex);
      id = ++seq;
    }
    ids.enqueue(id);
    records.enqueue(fmdc::SENDMSGINFO{id, params});
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutexAndTwoQueueAppends)->Iterations(200000);

void BM_GetLoggerLines(benchmark::State& state) {
  Logger::GetInstance()->SetLogLevel(2);
  for (auto _ : state) Logger::GetInstance()->GetLogger()->info("[=>bench::line:{}] quote {} {}", 1, 600000, 10.25);
  // Runs after the loop, so closing the log is not timed. Later users have to ask GetInstance
  // again and not keep an old pointer.
  Logger::Release();
  state.SetItemsProcessed(state.iterations());
}
// Wall time is used because part of the work may happen on another thread, which the benchmark
// thread's CPU time would miss.
BENCHMARK(BM_GetLoggerLines)->Iterations(1000000)->UseRealTime();

// The same logger as the client log's, used without the day check.
void BM_SpdlogLines(benchmark::State& state) {
  QTemporaryDir folder;
  // One worker serves a queue of 20480 entries. With a million lines and the blocking policy
  // below, a full queue makes the caller wait, so no line is dropped and the writer's speed shows
  // in the result.
  spdlog::init_thread_pool(20480, 1);
  auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
      (folder.path() + "/plain.log").toStdString(), 104857600, 100);
  sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [thread %t] [%^%5l%$] %v");
  auto logger = std::make_shared<spdlog::async_logger>("bench-plain", sink, spdlog::thread_pool(),
                                                       spdlog::async_overflow_policy::block);
  logger->set_level(spdlog::level::info);
  logger->flush_on(spdlog::level::info);
  for (auto _ : state) logger->info("[=>bench::line:{}] quote {} {}", 1, 600000, 10.25);
  // Shutting spdlog down ends its worker once the queued lines are handled. The sink is declared
  // after the folder, so the file is closed before the folder is deleted.
  logger.reset();
  spdlog::shutdown();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpdlogLines)->Iterations(1000000)->UseRealTime();

void pushStream(benchmark::State& state, int logLevel) {
  Logger::GetInstance()->SetLogLevel(logLevel);
  MarketDataServer server;
  LiveTransport live(server);
  for (auto _ : state) {
    // Read before the burst so no arrival is missed. The counter keeps running: from 20000 the
    // next target is 40000. The wait ends only when the whole burst has been counted.
    const long target = live.received + kPushes;
    server.pushBurst(10001, kPushData, kPushes);
    while (live.received < target) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * kPushes);
  state.SetBytesProcessed(state.iterations() * kPushes * kPushData.size());
}

void BM_PushStreamTransport(benchmark::State& state) { pushStream(state, 4); }
BENCHMARK(BM_PushStreamTransport)->Iterations(10)->UseRealTime();

void BM_PushStreamTransportLogged(benchmark::State& state) { pushStream(state, 2); }
BENCHMARK(BM_PushStreamTransportLogged)->Iterations(10)->UseRealTime();

// A bare Beast reader on the same service: read, count, next.
void BM_PushStreamBeast(benchmark::State& state) {
  MarketDataServer server;
  net::io_context ioc;
  websocket::stream<net::ip::tcp::socket> ws(ioc);
  ws.next_layer().connect({net::ip::make_address_v4("127.0.0.1"), server.port()});
  ws.handshake("127.0.0.1", "/ws?token=Qm8tRv2kLs5Wx1Nd7Hc3Pb==&len=24");
  // Without this the first burst could be sent before the server has a session to send it to, and
  // the count would fall short.
  server.waitForSessions(1);
  std::atomic<long> received{0};
  std::thread reader([&] {
    boost::beast::flat_buffer buffer;
    boost::system::error_code ec;
    while (!ec) {
      ws.read(buffer, ec);
      // read appends to the buffer, so it is emptied after each message; otherwise it would grow
      // through the run.
      buffer.consume(buffer.size());
      if (!ec) ++received;
    }
  });
  for (auto _ : state) {
    const long target = received + kPushes;
    server.pushBurst(10001, kPushData, kPushes);
    while (received < target) std::this_thread::yield();
  }
  boost::system::error_code ignored;
  // Makes the blocked read fail, which ends the reader's loop. It must come before join, which
  // would otherwise wait forever.
  ws.next_layer().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
  reader.join();
  state.SetItemsProcessed(state.iterations() * kPushes);
  state.SetBytesProcessed(state.iterations() * kPushes * kPushData.size());
}
BENCHMARK(BM_PushStreamBeast)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the loopback service's thread needs one
  QTemporaryDir home;
  // Set before a benchmark first asks for the logger.
  qputenv("ORVEX_HOME", home.path().toUtf8());
  // The Beast reader is the reference for both transport runs, the quiet one and the logged one.
  const int rc = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_AsyncRequest/iterations:200000", "BM_MutexAndTwoQueueAppends/iterations:200000"},
       {"BM_GetLoggerLines/iterations:1000000/real_time", "BM_SpdlogLines/iterations:1000000/real_time"},
       {"BM_PushStreamTransport/iterations:10/real_time", "BM_PushStreamBeast/iterations:10/real_time"},
       {"BM_PushStreamTransportLogged/iterations:10/real_time", "BM_PushStreamBeast/iterations:10/real_time"}});
  Logger::Release();
  return rc;
}
