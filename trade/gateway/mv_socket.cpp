#include "trade/gateway/mv_socket.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zocomm {
namespace {

// Time left of a bound that started at `start`, at least 0.
int leftOf(int64_t start, int boundMs) {
  int64_t left = start + boundMs - mv2018_now_ms();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

int mv2018_wait_socket(int sock, short events, int timeoutMs) {
  pollfd fd{sock, events, 0};
  int n = poll(&fd, 1, timeoutMs);
  if (n < 0) return -1;
  return n == 0 ? 0 : fd.revents;
}

int atomic_out(int sock, const void* bytes, int length) {
  const char* p = static_cast<const char*>(bytes);
  int64_t start = mv2018_now_ms();
  int done = 0;
  while (done < length) {
    ssize_t n = send(sock, p + done, static_cast<size_t>(length - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && wouldBlock(errno)) {
      int left = leftOf(start, gatewaySettings().frameRestWaitMs);
      if (left > 0 && mv2018_wait_socket(sock, POLLOUT, left) > 0) continue;
    }
    return -1;
  }
  return done;
}

int atomic_in(int sock, void* buffer, int length) {
  char* p = static_cast<char*>(buffer);
  int64_t start = mv2018_now_ms();
  int bound = gatewaySettings().atomicInWaitMs;
  if (mv2018_wait_socket(sock, POLLIN, bound) <= 0) return -1;
  int done = 0;
  while (done < length) {
    ssize_t n = recv(sock, p + done, static_cast<size_t>(length - done), 0);
    if (n > 0) {
      done += static_cast<int>(n);
      continue;
    }
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    int left = leftOf(start, bound);
    if (!wouldBlock(errno) || left == 0 || mv2018_wait_socket(sock, POLLIN, left) <= 0) return -1;
  }
  return done;
}

int recv_all(int sock, unsigned char* buffer, int n) {
  // A link closed meanwhile has no socket (0): never read descriptor 0.
  if (sock <= 0) return -1;
  int64_t start = mv2018_now_ms();
  int got = 0;
  while (got < n) {
    ssize_t r = recv(sock, buffer + got, static_cast<size_t>(n - got), 0);
    if (r > 0) {
      got += static_cast<int>(r);
      continue;
    }
    if (r == 0) return got;
    if (errno == EINTR) continue;
    // The design retried a blocked read at once; wait for data, bounded.
    int left = leftOf(start, gatewaySettings().frameRestWaitMs);
    if (wouldBlock(errno) && left > 0 && mv2018_wait_socket(sock, POLLIN, left) > 0) continue;
    write_log("client", __LINE__, "recv_all need_recv:%d error:%d\n", n, -1);
    return -1;
  }
  return got;
}

int mv2018_clt_connect_withtimeout(const char* ip, int port, int* sock) {
  *sock = 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (!ip || inet_pton(AF_INET, ip, &address.sin_addr) != 1) return -1;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    close(fd);
    return -1;
  }
  int rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (rc != 0) {
    bool ok = false;
    if (errno == EINPROGRESS) {
      int seen = mv2018_wait_socket(fd, POLLIN | POLLOUT, gatewaySettings().connectTimeoutMs);
      int error = 0;
      socklen_t size = sizeof error;
      if (seen > 0 && (seen & POLLOUT) && !(seen & (POLLIN | POLLERR | POLLHUP)))
        ok = true;
      else if (seen > 0 && (seen & POLLOUT))
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (!ok) {
      close(fd);
      return -1;
    }
  }
  *sock = fd;
  return 0;
}

int mv2018_close_socket(int sock) {
  if (sock == 0) return -1;
  close(sock);
  return 0;
}

}  // namespace zocomm
