/*
 * Records bus messages as they arrive and lets a test poll for them; the handler appends on the
 * emitting thread while tests read copies, so mutex_ guards each access to messages_.
 */
#include "testing/bus_observer.h"

#include "testing/wait.h"

namespace orvex::testing {

BusObserver::BusObserver(const QString& path)
    : endpoint_(std::make_unique<LocalCommunication::EndPoint>()) {
  // Connected before the endpoint joins the bus, so no early message is missed.
  QObject::connect(
      endpoint_.get(), &LocalCommunication::EndPoint::messageReceived, endpoint_.get(),
      [this](const QByteArray& topic, const QByteArray& msg, const QByteArray& group) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.append({topic, msg, group});
      },
      Qt::DirectConnection);
  endpoint_->connect(path);
}

// The endpoint goes first, while the mutex and list its handler uses still exist; default member
// order would destroy those before it.
BusObserver::~BusObserver() { endpoint_.reset(); }

QList<BusMessage> BusObserver::messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

int BusObserver::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_.size();
}

bool BusObserver::waitForCount(int n, int timeoutMs) const {
  return waitUntil([&] { return count() >= n; }, timeoutMs);
}

void BusObserver::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.clear();
}

}  // namespace orvex::testing
