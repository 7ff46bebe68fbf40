#pragma once
// Blocking socket helpers for the loopback peers: listening and connecting
// on 127.0.0.1 only, and exact reads that give up when the peer's wake pipe
// fires or a bound passes.

#include <QtGlobal>

#include <netinet/in.h>

#include <cstddef>

#include "testing/wait.h"

namespace orvex::testing::peer {

sockaddr_in loopbackAddress(quint16 port);
// Binds fd to 127.0.0.1 with the given port (0: an ephemeral one) and
// returns the port.
quint16 bindLoopback(int fd, quint16 port = 0);
// A listening TCP socket on 127.0.0.1 with the port given in `port` (0: an
// ephemeral one, written back).
int listenLoopback(quint16& port);
// A connected TCP socket to 127.0.0.1:port, or -1.
int connectLoopback(quint16 port);
// A port on 127.0.0.1 that refuses every connection until the process
// ends: its socket stays bound without listening, so no other peer, and no
// client's own ephemeral port, can take it over while a test relies on it.
quint16 refusingPort();
// Waits until fd is readable; false when wakeFd fired or timeoutMs passed.
bool waitReadable(int fd, int wakeFd, int timeoutMs);
// Exactly n bytes, or false (closed, woken, timed out).
bool readFull(int fd, void* buffer, size_t n, int wakeFd, int timeoutMs = kEventMs);
bool writeFull(int fd, const void* buffer, size_t n);
void wake(int wakeFd);

// A listening socket on 127.0.0.1 and the wake pipe that stops the peer's
// thread; the destructor closes both (join the thread first).
class Listener {
 public:
  // port 0: an ephemeral port.
  explicit Listener(quint16 port = 0);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int fd() const { return fd_; }
  quint16 port() const { return port_; }
  int wakeFd() const { return pipe_[0]; }  // readable once wake() was called
  void wake() { peer::wake(pipe_[1]); }

 private:
  int fd_ = -1;
  quint16 port_ = 0;
  int pipe_[2] = {-1, -1};
};

}  // namespace orvex::testing::peer
