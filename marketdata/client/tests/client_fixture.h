#pragma once
// Shared set-up of the transport's tests: per-test home folder (the log
// lands there), waits shrunk to milliseconds, a clock the test can move
// forward, and a recorder of the transport's events and messages.

#include "marketdata/client/client_impl.h"
#include "marketdata/client/logger.h"
#include "marketdata/client/marketdata_settings.h"
#include "testing/peer_io.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"
#include "testing/wait.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorin_test {

struct Event {
  int code;
  std::string text;
};

struct Message {
  int reqid;
  int funcid;
  int errorcode;
  std::string data;
};

// Events and messages from the transport's threads.
class Recorder {
 public:
  fmdc::event_callback events() {
    return [this](int code, const char* text) {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back({code, text});
    };
  }
  fmdc::message_callback messages() {
    return [this](int reqid, int funcid, int errorcode, const char* data, unsigned int size) {
      std::lock_guard<std::mutex> lock(mutex_);
      messages_.push_back({reqid, funcid, errorcode, std::string(data, size)});
    };
  }
  std::vector<Event> eventList() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  std::vector<Message> messageList() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  // Events whose text starts with `prefix` (and have `code`, unless 0).
  int count(const std::string& prefix, int code = 0) const {
    int n = 0;
    for (const Event& e : eventList()) n += e.text.rfind(prefix, 0) == 0 && (code == 0 || e.code == code);
    return n;
  }
  // Events whose text starts with `prefix` and contains `part`.
  int countContaining(const std::string& prefix, const std::string& part) const {
    int n = 0;
    for (const Event& e : eventList()) n += e.text.rfind(prefix, 0) == 0 && e.text.find(part) != std::string::npos;
    return n;
  }
  bool waitForEvents(const std::string& prefix, int n, int code = 0, int timeoutMs = 5000) const {
    return orvex::testing::waitUntil([&] { return count(prefix, code) >= n; }, timeoutMs);
  }
  bool waitForMessages(std::size_t n, int timeoutMs = 5000) const {
    return orvex::testing::waitUntil([&] { return messageList().size() >= n; }, timeoutMs);
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
    messages_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<Message> messages_;
};

// Wall clock plus an offset the test moves forward.
inline std::atomic<long long>& clockOffsetSeconds() {
  static std::atomic<long long> offset{0};
  return offset;
}

inline void shrinkWaits(fmdc::MarketDataSettings& s) {
  using ms = std::chrono::milliseconds;
  clockOffsetSeconds() = 0;
  s.clock = [] { return std::chrono::system_clock::now() + std::chrono::seconds(clockOffsetSeconds().load()); };
  s.firstPing = ms(150);
  s.pingInterval = ms(50);
  s.firstTimeoutPass = ms(50);
  s.requestSecond = ms(20);
  s.failedAttemptPause = ms(10);
  s.failedAttemptPauseMax = ms(10);
  s.closeRetryPause = ms(10);
  s.allFailedPause = ms(20);
  s.manyFailuresWait = ms(50);
  s.writableWait = ms(500);
  s.handshakeTimeout = ms(1000);
  s.disconnectPause = ms(30);
  s.closeTimeout = ms(300);
  s.proxyManyFailuresWait = ms(50);
  s.proxyClosePause = ms(10);
  s.proxyWritableWait = ms(500);
  s.proxyIoTimeout = ms(300);
}

using orvex::testing::peer::refusingPort;

// "127.0.0.1:port" for a server list.
std::string loopbackEntry(quint16 port);
// Threads of this process now.
int threadCount();
// Whether the thread count comes back to `count` within two seconds: the
// kernel may still count a joined thread for a moment.
bool threadCountBackTo(int count);

// Per test: a home folder of its own, shrunk waits, and the log released
// afterwards so the next test starts a new one.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override { shrinkWaits(fmdc::marketDataSettings()); }
  void TearDown() override {
    stopClient();
    Logger::Release();
    fmdc::resetMarketDataSettings();
  }

  // A started transport over `servers`.
  std::shared_ptr<fmdc::client_impl> startClient(const std::string& servers, int32_t timeout = 300) {
    client = std::make_shared<fmdc::client_impl>();
    EXPECT_TRUE(client->init(servers, timeout, 1000, recorder.events(), recorder.messages()));
    client->start();
    return client;
  }
  void stopClient() {
    if (!client) return;
    client->stop();
    client->join();
    client.reset();
  }
  bool waitConnected(int n = 1, int timeoutMs = 5000) {
    return recorder.waitForEvents("connect ws success.", n, 1000, timeoutMs);
  }
  // Today's log file, after the log wrote all it had queued (the log is
  // released; the next line starts it again on the same file).
  QByteArray logText() {
    Logger::Release();
    return orvex::testing::readFile(folders.homeFile(
        QStringLiteral("Log/quorin-%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
  }

  orvex::testing::TempFolders folders;
  Recorder recorder;
  std::shared_ptr<fmdc::client_impl> client;
};

}  // namespace quorin_test
