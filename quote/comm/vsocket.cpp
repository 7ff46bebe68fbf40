#include "quote/comm/vsocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <strings.h>
#include <thread>

namespace Orvex {

namespace {

std::atomic<int> g_initialised{0};

int setInt(int fd, int level, int name, int value) {
  return ::setsockopt(fd, level, name, &value, sizeof value);
}

std::string addressText(const SocketAddress_t& a, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a.address.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&a.address);
    port = ntohs(in->sin_port);
    return ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) ? text : "";
  }
  if (a.address.ss_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(&a.address);
    port = ntohs(in->sin6_port);
    return ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text) ? text : "";
  }
  return std::string();
}

}  // namespace

// Holds the descriptor for one call, so a Close() from another thread waits
// until the call has left it.
class VSocket::Use {
 public:
  explicit Use(VSocket& s) : s_(s) {
    s_.users_.fetch_add(1);
    fd = s_.fd_.load();
  }
  ~Use() { s_.users_.fetch_sub(1); }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  int fd;

 private:
  VSocket& s_;
};

VSocket::VSocket(unsigned char family, int fd) : family_(family), fd_(fd) {
  Initialise();
  if (fd >= 0) {
    SocketAddress_t a;
    a.length = sizeof a.address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a.address), &a.length) == 0)
      family_ = static_cast<unsigned char>(a.address.ss_family);
  }
}

VSocket::VSocket(VSocket&& other) noexcept : family_(other.family_), fd_(other.fd_.exchange(-1)) {
  Initialise();
}

VSocket& VSocket::operator=(VSocket&& other) noexcept {
  if (this != &other) {
    Close();
    family_ = other.family_;
    fd_ = other.fd_.exchange(-1);
  }
  return *this;
}

VSocket::~VSocket() {
  Close();
  UnInitialise();
}

void VSocket::Initialise() {
  if (g_initialised.fetch_add(1) == 0) ::signal(SIGPIPE, SIG_IGN);
}

void VSocket::UnInitialise() {
  g_initialised.fetch_sub(1);
}

bool VSocket::Create() {
  Close();
  int fd = ::socket(family_, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  fd_ = fd;
  return setInt(fd, SOL_SOCKET, SO_REUSEADDR, 1) == 0 && setInt(fd, IPPROTO_TCP, TCP_NODELAY, 1) == 0;
}

bool VSocket::Close() {
  int fd = fd_.exchange(-1);
  if (fd < 0) return true;
  ::shutdown(fd, SHUT_RDWR);  // wakes a call blocked on it
  while (users_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::close(fd);
  return true;
}

bool VSocket::Shutdown() {
  Use use(*this);
  if (use.fd >= 0) ::shutdown(use.fd, SHUT_RDWR);
  return true;
}

bool VSocket::GetBlock() const {
  int fd = fd_.load();
  if (fd < 0) return false;
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && !(flags & O_NONBLOCK);
}

bool VSocket::SetBlock(bool blocking) {
  Use use(*this);
  if (use.fd < 0) return false;
  int flags = ::fcntl(use.fd, F_GETFL);
  if (flags < 0) return false;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return ::fcntl(use.fd, F_SETFL, flags) == 0;
}

bool VSocket::Select(int seconds, int direction) {
  Use use(*this);
  if (use.fd < 0 || direction < 0 || direction > 2) return false;
  pollfd p{use.fd, short(direction == 0 ? POLLIN : direction == 1 ? POLLOUT : POLLIN | POLLOUT), 0};
  int rc;
  do {
    rc = ::poll(&p, 1, seconds * 1000);
  } while (rc < 0 && errno == EINTR);
  if (rc <= 0) return false;
  int error = 0;
  socklen_t len = sizeof error;
  return ::getsockopt(use.fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
}

bool VSocket::IsConnected() {
  return Select(0, 2);
}

bool VSocket::Resolve(unsigned char family, const char* host, int port, SocketAddress_t& out) {
  out = SocketAddress_t();
  const bool any = !host || !*host || std::strcmp(host, "*") == 0;
  const bool local = host && ::strcasecmp(host, "localhost") == 0;
  if (family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&out.address);
    in->sin_family = AF_INET;
    in->sin_port = htons(uint16_t(port));
    if (any) in->sin_addr.s_addr = htonl(INADDR_ANY);
    else if (local) in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    else if (::inet_pton(AF_INET, host, &in->sin_addr) != 1) return false;
    out.length = sizeof(sockaddr_in);
    return true;
  }
  if (family == AF_INET6) {
    auto* in = reinterpret_cast<sockaddr_in6*>(&out.address);
    in->sin6_family = AF_INET6;
    in->sin6_port = htons(uint16_t(port));
    if (any) in->sin6_addr = in6addr_any;
    else if (local) in->sin6_addr = in6addr_loopback;
    else if (::inet_pton(AF_INET6, host, &in->sin6_addr) != 1) return false;
    out.length = sizeof(sockaddr_in6);
    return true;
  }
  return false;
}

bool VSocket::Bind(int port, bool localOnly) {
  Use use(*this);
  SocketAddress_t a;
  if (use.fd < 0 || !Resolve(family_, localOnly ? "localhost" : "*", port, a)) return false;
  return ::bind(use.fd, reinterpret_cast<sockaddr*>(&a.address), a.length) == 0;
}

bool VSocket::Listen() {
  Use use(*this);
  return use.fd >= 0 && ::listen(use.fd, 128) == 0;
}

bool VSocket::Accept(VSocket& client) {
  Use use(*this);
  if (use.fd < 0) return false;
  int fd;
  do {
    fd = ::accept4(use.fd, nullptr, nullptr, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  client.Close();
  client.family_ = family_;
  client.fd_ = fd;
  return true;
}

bool VSocket::Connect(const char* host, int port, int seconds) {
  SocketAddress_t a;
  bool connected = false;
  bool wasBlocking;
  {
    Use use(*this);
    if (use.fd < 0 || !Resolve(family_, host, port, a)) return false;
    wasBlocking = GetBlock();
    if (wasBlocking && !SetBlock(false)) return false;
    connected = ::connect(use.fd, reinterpret_cast<sockaddr*>(&a.address), a.length) == 0;
  }
  // Refused or still in progress: the wait says which.
  if (!connected) connected = Select(seconds, 1);
  if (wasBlocking) SetBlock(true);
  return connected;
}

bool VSocket::ConnectProxy(const char* host, int port, const SocketProxy& proxy, int seconds) {
  if (fd_.load() < 0) return false;
  if (proxy.type == SocketProxy::None) return Connect(host, port, seconds);
  return Connect(proxy.ip.c_str(), proxy.port, seconds) && SendProxyRequst(proxy, host, port);
}

int VSocket::Send(const void* buffer, int length) {
  Use use(*this);
  if (use.fd < 0) return -1;
  return int(::send(use.fd, buffer, size_t(length), MSG_NOSIGNAL));
}

int VSocket::Read(void* buffer, int length) {
  Use use(*this);
  if (use.fd < 0) return -1;
  return int(::recv(use.fd, buffer, size_t(length), 0));
}

bool VSocket::SendExact(const void* buffer, int length) {
  const char* p = static_cast<const char*>(buffer);
  while (length > 0) {
    int n = Send(p, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= n;
  }
  return true;
}

bool VSocket::ReadExact(void* buffer, int length) {
  char* p = static_cast<char*>(buffer);
  while (length > 0) {
    int n = Read(p, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= n;
  }
  return true;
}

bool VSocket::ReceiveLine(char* buffer, int size) {
  for (int i = 0; i < size; ++i) {
    int n;
    do {
      n = Read(buffer + i, 1);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      buffer[i] = '\0';
      return false;
    }
    if (buffer[i] == '\n' && i > 0 && buffer[i - 1] == '\r') {
      buffer[i - 1] = '\0';
      return true;
    }
  }
  return false;
}

bool VSocket::SkipLength(int count) {
  char scratch[1024];
  while (count > 0) {
    int piece = count < int(sizeof scratch) ? count : int(sizeof scratch);
    if (!ReadExact(scratch, piece)) return false;
    count -= piece;
  }
  return true;
}

bool VSocket::SetKeepAlive(int idle, int interval) {
  Use use(*this);
  return use.fd >= 0 && setInt(use.fd, SOL_SOCKET, SO_KEEPALIVE, 1) == 0 &&
         setInt(use.fd, IPPROTO_TCP, TCP_KEEPCNT, 5) == 0 &&
         setInt(use.fd, IPPROTO_TCP, TCP_KEEPINTVL, interval) == 0 &&
         setInt(use.fd, IPPROTO_TCP, TCP_KEEPIDLE, idle) == 0;
}

bool VSocket::SetTimeout(int seconds) {
  Use use(*this);
  if (use.fd < 0) return false;
  timeval tv{seconds, 0};
  return ::setsockopt(use.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0 &&
         ::setsockopt(use.fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0;
}

bool VSocket::GetPeerAddress(SocketAddress_t& out) {
  return readAddress(::getpeername, out);
}

bool VSocket::GetSockAddress(SocketAddress_t& out) {
  return readAddress(::getsockname, out);
}

bool VSocket::readAddress(int (*query)(int, sockaddr*, socklen_t*), SocketAddress_t& out) {
  Use use(*this);
  out = SocketAddress_t();
  out.length = sizeof out.address;
  return use.fd >= 0 && query(use.fd, reinterpret_cast<sockaddr*>(&out.address), &out.length) == 0;
}

std::string VSocket::GetPeerName(int& port) {
  SocketAddress_t a;
  return GetPeerAddress(a) ? addressText(a, port) : std::string();
}

std::string VSocket::GetSockName(int& port) {
  SocketAddress_t a;
  return GetSockAddress(a) ? addressText(a, port) : std::string();
}

}  // namespace Orvex
