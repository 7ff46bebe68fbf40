#pragma once
// An endpoint that records every messageReceived it gets (on the bus
// thread, under a lock), for tests of anything that talks over the bus.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

#include "bus/endpoint.h"
#include "testing/wait.h"

namespace orvex::testing {

struct BusMessage {
  QByteArray topic;
  QByteArray msg;
  QByteArray group;
};

class BusObserver {
 public:
  // Connects a new endpoint with `path`; subscribe through endpoint().
  explicit BusObserver(const QString& path);
  ~BusObserver();

  LocalCommunication::EndPoint& endpoint() { return *endpoint_; }
  QList<BusMessage> messages() const;
  int count() const;
  // Waits (processing events) until at least n messages arrived.
  bool waitForCount(int n, int timeoutMs = kEventMs) const;
  void clear();

 private:
  std::unique_ptr<LocalCommunication::EndPoint> endpoint_;
  mutable std::mutex mutex_;
  QList<BusMessage> messages_;
};

}  // namespace orvex::testing
