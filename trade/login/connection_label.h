#pragma once
// ConnectionLabel: watches whether the trading gateway has a usable link
// (the gate's "CONNECTION_STATUS" through g_pTrader, every few
// milliseconds on a thread of its own) and reports each change with
// connectionStateChanged, emitted on the polling thread; a gateway client
// that never started is reported once with gatewayNotStarted instead (no
// link will come of waiting). Reports start
// once a receiver is connected, so the owner always gets the first state.
// The first time a usable link is seen it asks the gateway (801) for the
// client's internet address and port and keeps them in PcInfo; a failed
// answer, or a request that could not be sent, asks again at the next poll
// that sees a link. The answer is taken on the owner's thread without
// blocking the thread that delivers it. Not a widget. With a widget as its
// parent it polls only while that widget is not hidden: a hide stops and
// joins the thread, a show starts it again (what was reported stays
// reported), so a window set aside polls a trader nobody keeps for it no
// more. The destructor stops and joins the thread (at most one poll) and
// releases its session.

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/controls/trade_interface.h"

class ConnectionLabel : public QObject {
  Q_OBJECT
 public:
  explicit ConnectionLabel(QObject* parent);
  ~ConnectionLabel() override;

  // What the polling loop has reported so far.
  struct Reported {
    bool connected = false;
    bool disconnected = false;
    bool notStarted = false;
  };

  void run();
  // One poll of the loop.
  void poll(Reported& reported);
  void getRTSInfo();
  void OnMessage(const QelmTrade::IResponse* answer);

 signals:
  void connectionStateChanged(bool connected);
  void gatewayNotStarted();

 protected:
  void connectNotify(const QMetaMethod& signal) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startPolling();
  void stopPolling();

  Reported m_reported;  // the polling thread's
  std::atomic<bool> m_rtsInfoRequested{false};
  QelmTrade::ILoginSession* m_session = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_listening{false};
  std::mutex m_waitLock;  // the pause between polls ends early on stop
  std::condition_variable m_wake;
};
