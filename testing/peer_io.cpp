#include "testing/peer_io.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace orvex::testing::peer {

sockaddr_in loopbackAddress(quint16 port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

quint16 bindLoopback(int fd, quint16 port) {
  // Also on an ephemeral port: a peer started again on the port it had
  // finds its closed connections still waiting there (TIME_WAIT), which
  // only a socket that allowed reuse lets go.
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = loopbackAddress(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    throw std::runtime_error("loopback bind failed");
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

int listenLoopback(quint16& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("loopback socket failed");
  port = bindLoopback(fd, port);
  if (::listen(fd, 16) != 0) throw std::runtime_error("loopback listen failed");
  return fd;
}

int connectLoopback(quint16 port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopbackAddress(port);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

quint16 refusingPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("loopback socket failed");
  // No SO_REUSEADDR: with it, another socket that allows reuse could bind
  // the same port and listen there.
  sockaddr_in a = loopbackAddress(0);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    throw std::runtime_error("loopback bind failed");
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);  // the socket stays open on purpose
}

bool waitReadable(int fd, int wakeFd, int timeoutMs) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  int rc;
  do {
    rc = ::poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  return rc > 0 && !fds[1].revents && fds[0].revents;
}

bool readFull(int fd, void* buffer, size_t n, int wakeFd, int timeoutMs) {
  char* p = static_cast<char*>(buffer);
  while (n > 0) {
    if (!waitReadable(fd, wakeFd, timeoutMs)) return false;
    ssize_t got = ::recv(fd, p, n, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= size_t(got);
  }
  return true;
}

bool writeFull(int fd, const void* buffer, size_t n) {
  const char* p = static_cast<const char*>(buffer);
  while (n > 0) {
    ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    p += sent;
    n -= size_t(sent);
  }
  return true;
}

void wake(int wakeFd) {
  const char c = 0;
  [[maybe_unused]] auto n = ::write(wakeFd, &c, 1);
}

Listener::Listener(quint16 port) : port_(port) {
  fd_ = listenLoopback(port_);
  if (::pipe(pipe_) != 0) throw std::runtime_error("pipe failed");
}

Listener::~Listener() {
  ::close(fd_);
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

}  // namespace orvex::testing::peer
