#pragma once
// Blocking socket helpers for the loopback peers: listening and connecting
// on 127.0.0.1 only, and exact reads that give up when the peer's wake pipe
// fires or a bound passes.

#include <QtGlobal>

#include <cstddef>

namespace orvex::testing::peer {

// A listening TCP socket on 127.0.0.1 with an ephemeral port.
int listenLoopback(quint16& port);
// A connected TCP socket to 127.0.0.1:port, or -1.
int connectLoopback(quint16 port);
// Waits until fd is readable; false when wakeFd fired or timeoutMs passed.
bool waitReadable(int fd, int wakeFd, int timeoutMs);
// Exactly n bytes, or false (closed, woken, timed out).
bool readFull(int fd, void* buffer, size_t n, int wakeFd, int timeoutMs = 5000);
bool writeFull(int fd, const void* buffer, size_t n);
void wake(int wakeFd);

}  // namespace orvex::testing::peer
