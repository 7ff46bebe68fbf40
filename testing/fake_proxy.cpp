#include "testing/fake_proxy.h"

#include "testing/peer_io.h"

#include <QList>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace orvex::testing {

namespace {

int byteAt(const QByteArray& bytes, int i) {
  return i < bytes.size() ? uchar(bytes[i]) : -1;
}

}  // namespace

FakeProxy::FakeProxy(Kind kind, quint16 targetPort) : FakeProxy(kind, targetPort, Script()) {}

FakeProxy::FakeProxy(Kind kind, quint16 targetPort, Script script)
    : kind_(kind), targetPort_(targetPort), script_(std::move(script)), thread_([this] { run(); }) {}

FakeProxy::~FakeProxy() {
  listener_.wake();
  thread_.join();
}

FakeProxy::Seen FakeProxy::seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

bool FakeProxy::waitForHandshake(int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return handshakes_ > 0; });
}

void FakeProxy::run() {
  while (peer::waitReadable(listener_.fd(), listener_.wakeFd(), -1)) {
    int client = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_ = Seen();
    }
    bool granted = handshake(client);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++handshakes_;
    }
    cv_.notify_all();
    if (granted) relay(client);
    ::close(client);
  }
}

bool FakeProxy::read(int fd, void* buffer, size_t n) {
  if (!peer::readFull(fd, buffer, n, listener_.wakeFd())) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  seen_.handshake.append(static_cast<const char*>(buffer), int(n));
  return true;
}

bool FakeProxy::readUntilNul(int fd, QByteArray& out) {
  for (char c; out.size() < 1024;) {
    if (!read(fd, &c, 1)) return false;
    if (c == '\0') return true;
    out += c;
  }
  return false;
}

bool FakeProxy::handshake(int fd) {
  if (script_.silent) return holdSilent(fd);
  switch (kind_) {
    case Kind::Http: return http(fd);
    case Kind::Socks5: return socks5(fd);
    case Kind::Socks4a: return socks4a(fd);
  }
  return false;
}

bool FakeProxy::http(int fd) {
  QByteArray request;
  while (!request.endsWith("\r\n\r\n")) {
    char c;
    if (request.size() > 8192 || !read(fd, &c, 1)) return false;
    request += c;
  }
  const QList<QByteArray> lines = request.split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  const QByteArray target = first.value(1);
  const int colon = target.lastIndexOf(':');
  QByteArray user, password;
  for (const QByteArray& line : lines) {
    const QByteArray prefix = "Proxy-Authorization: Basic ";
    if (line.startsWith(prefix)) {
      const QByteArray pair = QByteArray::fromBase64(line.mid(prefix.size()).trimmed());
      user = pair.left(pair.indexOf(':'));
      password = pair.mid(pair.indexOf(':') + 1);
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.host = QString::fromUtf8(target.left(colon));
    seen_.port = target.mid(colon + 1).toInt();
    seen_.user = user;
    seen_.password = password;
  }
  peer::writeFull(fd, script_.httpReply.constData(), size_t(script_.httpReply.size()));
  return script_.httpReply.left(script_.httpReply.indexOf('\n')).contains("200");
}

bool FakeProxy::socks5(int fd) {
  unsigned char head[2];
  if (!read(fd, head, 2) || head[0] != 5) return false;
  QByteArray methods(head[1], '\0');
  if (!read(fd, methods.data(), size_t(methods.size()))) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.methods = methods;
  }
  const char choice[2] = {5, char(script_.socks5Method)};
  peer::writeFull(fd, choice, 2);
  if (script_.socks5Method == 2) {
    unsigned char ver, len;
    QByteArray user, password;
    if (!read(fd, &ver, 1) || !read(fd, &len, 1)) return false;
    user.resize(len);
    if (!read(fd, user.data(), len) || !read(fd, &len, 1)) return false;
    password.resize(len);
    if (!read(fd, password.data(), len)) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.user = user;
      seen_.password = password;
    }
    peer::writeFull(fd, script_.socks5AuthReply.constData(), size_t(script_.socks5AuthReply.size()));
    if (byteAt(script_.socks5AuthReply, 1) != 0) return false;
  } else if (script_.socks5Method != 0) {
    return false;
  }
  unsigned char request[4], len;
  if (!read(fd, request, 4)) return false;
  if (request[3] == 1) return socks5Ipv4(fd);
  if (request[3] != 3 || !read(fd, &len, 1)) return false;
  QByteArray host(len, '\0');
  uint16_t port;
  if (!read(fd, host.data(), len) || !read(fd, &port, 2)) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.host = QString::fromUtf8(host);
    seen_.port = ntohs(port);
  }
  peer::writeFull(fd, script_.socks5Reply.constData(), size_t(script_.socks5Reply.size()));
  return byteAt(script_.socks5Reply, 1) == 0;
}

bool FakeProxy::socks4a(int fd) {
  unsigned char request[8];
  QByteArray user, host;
  if (!read(fd, request, 8) || request[0] != 4 || !readUntilNul(fd, user)) return false;
  const bool named = request[4] == 0 && request[5] == 0 && request[6] == 0 && request[7] != 0;
  if (named && !readUntilNul(fd, host)) return false;
  uint16_t port;
  std::memcpy(&port, request + 2, 2);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.host = QString::fromUtf8(host);
    seen_.port = ntohs(port);
    seen_.user = user;
  }
  peer::writeFull(fd, script_.socks4Reply.constData(), size_t(script_.socks4Reply.size()));
  return byteAt(script_.socks4Reply, 1) == 90;
}

bool FakeProxy::socks5Ipv4(int fd) {
  unsigned char address[4];
  uint16_t port;
  if (!read(fd, address, 4) || !read(fd, &port, 2)) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.host = QStringLiteral("%1.%2.%3.%4").arg(address[0]).arg(address[1]).arg(address[2]).arg(address[3]);
    seen_.port = ntohs(port);
  }
  peer::writeFull(fd, script_.socks5Reply.constData(), size_t(script_.socks5Reply.size()));
  return byteAt(script_.socks5Reply, 1) == 0;
}

bool FakeProxy::holdSilent(int fd) {
  char c;
  while (peer::waitReadable(fd, listener_.wakeFd(), -1) && ::recv(fd, &c, 1, MSG_PEEK) > 0)
    if (!read(fd, &c, 1)) break;
  return false;
}

void FakeProxy::relay(int client) {
  int target = targetPort_ ? peer::connectLoopback(targetPort_) : -1;
  for (;;) {
    pollfd fds[3] = {{listener_.wakeFd(), POLLIN, 0}, {client, POLLIN, 0}, {target, POLLIN, 0}};
    if (::poll(fds, target >= 0 ? 3 : 2, -1) < 0) continue;
    if (fds[0].revents) break;
    char buf[65536];
    int from = fds[1].revents ? client : target;
    int to = from == client ? target : client;
    ssize_t n = ::recv(from, buf, sizeof buf, 0);
    if (n <= 0) break;
    if (to >= 0 && !peer::writeFull(to, buf, size_t(n))) break;
  }
  if (target >= 0) ::close(target);
}

}  // namespace orvex::testing
