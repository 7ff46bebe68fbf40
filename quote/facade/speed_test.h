#pragma once
// Measures the response time of quote servers without blocking the GUI: one
// probe thread per server runs the monitor exchange through the given proxy,
// bounded by the probe time-outs of the communication settings (3 s to
// connect, 10 s for the exchange). Results reach the owner's thread as they
// come, in any order; `finished` follows the last one.
//
// Destroying the test, or starting a new one, abandons probes still running:
// each writes only into an outcome record it shares with the test, so a
// late probe touches nothing else and ends on its own within its bounds.
// Owner's thread only.

#include <QObject>
#include <QTimer>
#include <QVector>

#include <memory>
#include <vector>

#include "quote/facade/system_records.h"
#include "quote/facade/user_records.h"
#include "quote/orvex_global.h"

namespace Orvex {

class ORVEX_EXPORT CSpeedTest : public QObject {
  Q_OBJECT
 public:
  explicit CSpeedTest(QObject* parent = nullptr);
  ~CSpeedTest() override;

  // Probes every server, index i standing for servers[i]. An empty list
  // finishes at once (on the next event-loop turn).
  void start(const QVector<QuoteServerInfo>& servers, const ProxyInfo& proxy);
  bool isRunning() const { return !outcomes_.empty(); }

 signals:
  // The server answered after `milliseconds`, reporting `maxUsers`.
  void answered(int index, double milliseconds, int maxUsers);
  // No answer within the bounds, or no probe could be started.
  void failed(int index);
  void finished();

 private:
  struct Outcome;
  void poll();

  std::vector<std::shared_ptr<Outcome>> outcomes_;  // empty when idle
  QTimer poller_;
};

}  // namespace Orvex
