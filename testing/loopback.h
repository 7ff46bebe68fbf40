#pragma once
// Small peers on 127.0.0.1 with ephemeral ports, for tests of clients.
// Each runs its own thread, started by the constructor and joined by the
// destructor. Nothing here ever binds another address.

#include "testing/peer_io.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "testing/wait.h"

namespace orvex::testing {

// Accepts TCP connections; every chunk read from a connection is recorded
// and, when a responder is set, its answer is written back (an empty answer
// writes nothing). closeAfterReply drops the connection after answering.
class LoopbackTcpServer {
 public:
  using Responder = std::function<QByteArray(const QByteArray& received)>;
  explicit LoopbackTcpServer(Responder responder = {});
  ~LoopbackTcpServer();
  LoopbackTcpServer(const LoopbackTcpServer&) = delete;
  LoopbackTcpServer& operator=(const LoopbackTcpServer&) = delete;

  quint16 port() const { return listener_.port(); }
  QByteArray received() const;          // all bytes so far, in order
  int connections() const { return accepted_.load(); }
  bool waitForBytes(int n, int timeoutMs = kEventMs) const;
  void setCloseAfterReply(bool on) { closeAfterReply_ = on; }

 private:
  void run();
  peer::Listener listener_;
  Responder responder_;
  std::atomic<int> accepted_{0};
  std::atomic<bool> closeAfterReply_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  QByteArray received_;
  std::thread thread_;
};

// A bound UDP socket: records datagrams it receives and can send to a port
// on 127.0.0.1.
class LoopbackUdpSocket {
 public:
  LoopbackUdpSocket();
  ~LoopbackUdpSocket();
  LoopbackUdpSocket(const LoopbackUdpSocket&) = delete;
  LoopbackUdpSocket& operator=(const LoopbackUdpSocket&) = delete;

  quint16 port() const { return port_; }
  bool sendTo(quint16 port, const QByteArray& datagram);
  QList<QByteArray> datagrams() const;
  bool waitForDatagrams(int n, int timeoutMs = kEventMs) const;

 private:
  void run();
  int fd_ = -1;
  int wakeFd_[2] = {-1, -1};
  quint16 port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  QList<QByteArray> datagrams_;
  std::thread thread_;
};

}  // namespace orvex::testing
