// The quote send path end to end: requests built by a catalogue builder,
// queued with SendRequest, taken by the send thread, filed, written through
// the (test) communication plug-in, answered through the handler and
// released; beside a plain moodycamel ConcurrentQueue moving the same
// number of pointers in and out.
#include "bench/bench_support.h"
#include "quote/comm/comm_config.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_plugin_control.h"

#include <QCoreApplication>
#include <QLibrary>

#include <concurrentqueue/concurrentqueue.h>

#include <array>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr int kBatch = 64;

// A communicator whose only working connection is the test plug-in.
struct Rig {
  Rig() {
    qputenv("ORVEX_APPDIR", COMM_PLUGIN_DIR);
    library.setFileName(QStringLiteral(COMM_PLUGIN_DIR "/libtest_comm_plugin.so"));
    if (!library.load()) return;
    control = reinterpret_cast<CommPluginControlFunc>(library.resolve("TestCommPluginControl"))();
    control->reset();
    auto config = std::make_shared<Orvex::CCommConfigValues>();
    config->setCommunicationDllName("libtest_comm_plugin.so");
    Orvex::setCommConfig(config);
    // A level-1 server nobody runs: the built-in link never comes up.
    Orvex::QuoteServerInfo nowhere;
    nowhere.address = "127.0.0.1";
    nowhere.port = 1;
    nowhere.type = 1;
    comm.Connect({nowhere}, 1);
    control->connected = true;
    control->handler.load()->onConnected(control->connection);
    while (taken() == 0) std::this_thread::yield();  // the market request
    clear();
  }
  ~Rig() {
    comm.Disconnect();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  size_t taken() {
    std::lock_guard<std::mutex> lock(control->mutex);
    return control->taken.size();
  }
  void clear() {
    std::lock_guard<std::mutex> lock(control->mutex);
    control->taken.clear();
  }

  QLibrary library;
  CommPluginControl* control = nullptr;
  Orvex::CQuoteComm comm;
};

void BM_SendPathRoundTrip(benchmark::State& state) {
  Rig rig;
  if (!rig.control) {
    state.SkipWithError("test communication plug-in not built");
    return;
  }
  const Orvex::tagCode stock{1, "600519"};
  std::vector<std::array<char, Orvex::kAnswerHeaderSize + 8>> answers(kBatch);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) rig.comm.SendRequest(rig.comm.GetTickData(stock, 0, 100));
    while (rig.taken() < size_t(kBatch)) std::this_thread::yield();
    std::vector<Orvex::tagReqHeader> sent;
    {
      std::lock_guard<std::mutex> lock(rig.control->mutex);
      sent.swap(rig.control->taken);
    }
    for (int i = 0; i < kBatch; ++i) {
      Orvex::tagAnsHeader h{};
      h.bodyLength = h.rawLength = 8;
      h.requestId = sent[size_t(i)].requestId;
      h.subIndex = sent[size_t(i)].subIndex;
      h.type = 4069;
      std::memcpy(answers[size_t(i)].data(), &h, sizeof h);
      rig.comm.handleData(rig.control->connection,
                          reinterpret_cast<const Orvex::tagAnsHeader*>(answers[size_t(i)].data()));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_SendPathRoundTrip)->UseRealTime();

void BM_ConcurrentQueueAlone(benchmark::State& state) {
  moodycamel::ConcurrentQueue<void*> queue(192);
  std::vector<int> items(kBatch);
  for (auto _ : state) {
    for (int& item : items) queue.enqueue(&item);
    void* out = nullptr;
    for (int i = 0; i < kBatch; ++i) queue.try_dequeue(out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ConcurrentQueueAlone)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return orvex::bench::runWithRatios(argc, argv, {{"BM_SendPathRoundTrip/real_time", "BM_ConcurrentQueueAlone/real_time"}});
}
