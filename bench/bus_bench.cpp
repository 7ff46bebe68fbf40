// Bus throughput: one publisher, four subscribers, 256-byte messages, beside
// raw NNG pub/sub with the same fan-out. Each iteration publishes a burst
// and waits until the subscribers have drained it; the rate counts the
// messages that reached a subscriber (pub/sub drops what overflows its
// queues, on both sides alike), and "delivered" gives the share.
#include <nng/nng.h>
#include <nng/protocol/pubsub0/pub.h>
#include <nng/protocol/pubsub0/sub.h>

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "bus/endpoint.h"

namespace {

constexpr int kSubscribers = 4;
constexpr int kBurst = 256;
constexpr int kQueue = 1024;  // the bus's group socket buffers  // NNG's default per-pipe send queue
const QByteArray kPayload(256, 'q');

// Sends probes until every subscriber has one (links are up), then zeroes
// the counters.
template <typename Send>
bool warmUp(std::vector<std::atomic<long>>& counters, Send send) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  auto allSeen = [&] {
    for (const auto& c : counters)
      if (c.load() == 0) return false;
    return true;
  };
  while (!allSeen()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    send();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (auto& c : counters) c.store(0);
  return true;
}

long total(const std::vector<std::atomic<long>>& counters) {
  long sum = 0;
  for (const auto& c : counters) sum += c.load(std::memory_order_acquire);
  return sum;
}

// Waits until every subscriber has `target` messages or nothing arrived for
// 2 ms (the rest was dropped).
void drain(const std::vector<std::atomic<long>>& counters, long target) {
  const long want = target * long(counters.size());
  long last = -1;
  auto quietSince = std::chrono::steady_clock::now();
  for (;;) {
    const long now = total(counters);
    if (now >= want) return;
    if (now != last) {
      last = now;
      quietSince = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(2)) {
      return;
    }
    std::this_thread::yield();
  }
}

template <typename Send>
void publishBursts(benchmark::State& state, std::vector<std::atomic<long>>& counts, Send send) {
  long sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBurst; ++i) send();
    sent += kBurst;
    drain(counts, sent);
  }
  const long delivered = total(counts) / long(counts.size());
  state.SetItemsProcessed(delivered);
  state.counters["delivered"] = sent ? double(delivered) / double(sent) : 0.0;
}

void BM_BusPublish(benchmark::State& state) {
  using LocalCommunication::EndPoint;
  const QString path = QStringLiteral("/bench/bus");
  std::vector<std::atomic<long>> counts(kSubscribers);  // outlives the endpoints
  EndPoint publisher;
  publisher.connect(path);
  std::vector<std::unique_ptr<EndPoint>> subscribers;
  for (int i = 0; i < kSubscribers; ++i) {
    subscribers.push_back(std::make_unique<EndPoint>());
    subscribers[i]->connect(path);
    QObject::connect(subscribers[i].get(), &EndPoint::messageReceived, subscribers[i].get(),
                     [&counts, i] { counts[i].fetch_add(1, std::memory_order_release); },
                     Qt::DirectConnection);
    subscribers[i]->subscribe("Bench", "Quote");
  }
  if (!warmUp(counts, [&] { publisher.sendMessage("Bench", "Quote", kPayload); })) {
    state.SkipWithError("subscribers not reached");
    return;
  }
  publishBursts(state, counts, [&] { publisher.sendMessage("Bench", "Quote", kPayload); });
}

struct RawSubscriber {
  nng_socket socket;
  nng_aio* aio = nullptr;
  std::atomic<long>* count = nullptr;
  static void received(void* arg) {
    auto* self = static_cast<RawSubscriber*>(arg);
    if (nng_aio_result(self->aio) != 0) return;
    nng_msg_free(nng_aio_get_msg(self->aio));
    self->count->fetch_add(1, std::memory_order_release);
    nng_recv_aio(self->socket, self->aio);
  }
};

void BM_RawNngPublish(benchmark::State& state) {
  const char* url = "inproc://bench-raw";
  nng_socket pub;
  nng_pub0_open(&pub);
  nng_socket_set_int(pub, NNG_OPT_SENDBUF, kQueue);
  nng_listen(pub, url, nullptr, 0);
  std::vector<std::atomic<long>> counts(kSubscribers);
  std::vector<RawSubscriber> subs(kSubscribers);
  for (int i = 0; i < kSubscribers; ++i) {
    nng_sub0_open(&subs[i].socket);
    nng_socket_set_int(subs[i].socket, NNG_OPT_RECVBUF, kQueue);
    nng_socket_set(subs[i].socket, NNG_OPT_SUB_SUBSCRIBE, "", 0);
    nng_dial(subs[i].socket, url, nullptr, 0);
    subs[i].count = &counts[i];
    nng_aio_alloc(&subs[i].aio, &RawSubscriber::received, &subs[i]);
    nng_recv_aio(subs[i].socket, subs[i].aio);
  }
  auto send = [&] { nng_send(pub, const_cast<char*>(kPayload.constData()), size_t(kPayload.size()), 0); };
  if (!warmUp(counts, send)) {
    state.SkipWithError("subscribers not reached");
    return;
  }
  publishBursts(state, counts, send);
  for (auto& s : subs) {
    nng_close(s.socket);
    nng_aio_free(s.aio);
  }
  nng_close(pub);
}

BENCHMARK(BM_BusPublish)->UseRealTime();
BENCHMARK(BM_RawNngPublish)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Per-message debug lines are off in a deployed build's log settings.
  qputenv("QT_LOGGING_RULES", "*.debug=false");
  return orvex::bench::runWithRatios(argc, argv, {{"BM_BusPublish/real_time", "BM_RawNngPublish/real_time"}});
}
