/*
 * Times one monitor exchange per server on detached threads and reports the results as signals
 * from a timer on the owner's thread. start() gives each server an outcome record held jointly by
 * the test and its thread. The thread fills the record and sets `done` last; poll() runs every 20
 * ms, emits each finished record once, and ends the run when none is pending.
 */
#include "quote/facade/speed_test.h"

#include <QPointer>

#include <atomic>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "quote/comm/comm_config.h"
#include "quote/comm/comm_settings.h"
#include "quote/comm/dorv_communication.h"

namespace Orvex {

namespace {
constexpr int kPollMs = 20;
}  // namespace

struct CSpeedTest::Outcome {
  std::atomic<bool> done{false};
  bool reported = false;  // owner's thread only
  // Written by the probe before `done`, read after it.
  bool ok = false;
  double milliseconds = 0;
  int maxUsers = 0;
};

CSpeedTest::CSpeedTest(QObject* parent) : QObject(parent) {
  poller_.setInterval(kPollMs);
  connect(&poller_, &QTimer::timeout, this, &CSpeedTest::poll);
}

CSpeedTest::~CSpeedTest() = default;

void CSpeedTest::start(const QVector<QuoteServerInfo>& servers, const ProxyInfo& proxy) {
  outcomes_.clear();
  const SocketProxy socketProxy = ToSocketProxy(proxy);
  const CommSettings settings = commSettings();
  for (const QuoteServerInfo& server : servers) {
    auto outcome = std::make_shared<Outcome>();
    outcomes_.push_back(outcome);
    const std::string address = server.address.toStdString();
    const int port = server.port;
    try {
      // Everything is captured by value, because the detached thread may outlive both this call
      // and the test object.
      std::thread([outcome, address, port, socketProxy, settings] {
        const auto begin = std::chrono::steady_clock::now();
        monitorinfo info{};
        outcome->ok = CDorvCommunication::HOST_MONITOR_INFO(
            address.c_str(), port, info, socketProxy, settings.probeConnectSeconds,
            settings.probeIoSeconds);
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - begin;
        outcome->milliseconds = elapsed.count();
        outcome->maxUsers = info.maxUsers;
        // Pairs with the acquire load in poll(): a poll that sees `done` also sees the three
        // results written before it.
        outcome->done.store(true, std::memory_order_release);
      }).detach();
    } catch (const std::system_error&) {
      outcome->done.store(true, std::memory_order_release);  // reported as failed
    }
  }
  poller_.start();
}

void CSpeedTest::poll() {
  bool pending = false;
  // A receiver may start a new test, or delete this one, from a signal:
  // work on this run's list and stop when either happened.
  const QPointer<CSpeedTest> self(this);
  const std::vector<std::shared_ptr<Outcome>> run = outcomes_;
  for (size_t i = 0; i < run.size(); ++i) {
    Outcome& o = *run[i];
    if (o.reported)
      continue;
    if (!o.done.load(std::memory_order_acquire)) {
      pending = true;
      continue;
    }
    // The record stays in the list until the run ends, so this flag keeps later polls from
    // emitting the index again.
    o.reported = true;
    if (o.ok)
      emit answered(int(i), o.milliseconds, o.maxUsers);
    else
      emit failed(int(i));
    // `self` is tested first, since outcomes_ is gone once the object is deleted. A restart
    // allocates new records, so the lists then differ.
    if (!self || outcomes_ != run)
      return;
  }
  if (pending)
    return;
  // Stopped and cleared before the signal, so a receiver sees isRunning() false and may call
  // start() at once.
  poller_.stop();
  outcomes_.clear();
  emit finished();
}

}  // namespace Orvex
