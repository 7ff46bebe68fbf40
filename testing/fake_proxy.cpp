#include "testing/fake_proxy.h"

#include "testing/peer_io.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QThread>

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

FakeProxy::Script FakeProxy::Script::socks4Rejected() {
  Script s;
  s.socks4Reply = QByteArray("\x00\x5b\x00\x00\x00\x00\x00\x00", 8);
  return s;
}

FakeProxy::Script FakeProxy::Script::socks5NoMethod() {
  Script s;
  s.socks5Method = 255;
  return s;
}

FakeProxy::Script FakeProxy::Script::silentProxy() {
  Script s;
  s.silent = true;
  return s;
}

// Reads and records whatever comes until the client leaves or the proxy
// stops; never answers.
void FakeProxy::holdSilently(int fd) {
  char buffer[512];
  while (peer::waitReadable(fd, listener_.wakeFd(), -1)) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.handshake.append(buffer, int(n));
  }
}

bool FakeProxy::handshake(int fd) {
  if (script_.silent) {
    holdSilently(fd);
    return false;
  }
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
  QByteArray host;
  if (request[3] == 1) {
    unsigned char a[4];
    if (!read(fd, a, 4)) return false;
    host = QByteArray::number(a[0]) + '.' + QByteArray::number(a[1]) + '.' + QByteArray::number(a[2]) + '.' +
           QByteArray::number(a[3]);
  } else {
    if (request[3] != 3 || !read(fd, &len, 1)) return false;
    host.resize(len);
    if (!read(fd, host.data(), len)) return false;
  }
  uint16_t port;
  if (!read(fd, &port, 2)) return false;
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
  if (!named)
    host = QByteArray::number(request[4]) + '.' + QByteArray::number(request[5]) + '.' +
           QByteArray::number(request[6]) + '.' + QByteArray::number(request[7]);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.host = QString::fromUtf8(host);
    seen_.port = ntohs(port);
    seen_.user = user;
  }
  peer::writeFull(fd, script_.socks4Reply.constData(), size_t(script_.socks4Reply.size()));
  return byteAt(script_.socks4Reply, 1) == 90;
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

namespace {

// A port on 127.0.0.1 that was free a moment ago.
quint16 freeLoopbackPort() {
  quint16 port = 0;
  const int fd = peer::listenLoopback(port);
  ::close(fd);
  return port;
}

}  // namespace

std::unique_ptr<ProxyProcess> ProxyProcess::microsocks(const QByteArray& user, const QByteArray& password) {
  std::unique_ptr<ProxyProcess> p(new ProxyProcess);
  p->port_ = freeLoopbackPort();
  QStringList arguments{"-i", "127.0.0.1", "-p", QString::number(p->port_)};
  if (!user.isEmpty()) arguments << "-u" << QString::fromUtf8(user) << "-P" << QString::fromUtf8(password);
  p->start(QStringLiteral("microsocks"), arguments);
  return p;
}

std::unique_ptr<ProxyProcess> ProxyProcess::tinyproxy(const QByteArray& user, const QByteArray& password) {
  std::unique_ptr<ProxyProcess> p(new ProxyProcess);
  p->port_ = freeLoopbackPort();
  const QString dir = p->folder_.path();
  QByteArray config = "Port " + QByteArray::number(p->port_) +
                      "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\nMaxClients 8\nLogLevel Info\n"
                      "LogFile \"" + QFile::encodeName(dir) + "/tinyproxy.log\"\n"
                      "PidFile \"" + QFile::encodeName(dir) + "/tinyproxy.pid\"\n";
  if (!user.isEmpty()) config += "BasicAuth " + user + " " + password + "\n";
  QFile file(dir + "/tinyproxy.conf");
  if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
    throw std::runtime_error("tinyproxy: cannot write its configuration");
  file.close();
  p->start(QStringLiteral("tinyproxy"), {"-d", "-c", file.fileName()});
  return p;
}

void ProxyProcess::start(const QString& program, const QStringList& arguments) {
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->setStandardOutputFile(folder_.path() + "/output.txt");
  process_->start(program, arguments);
  if (!process_->waitForStarted(5000)) throw std::runtime_error(program.toStdString() + ": cannot start");
  QElapsedTimer waited;
  waited.start();
  // The probe's socket is closed again at once: the proxy sees a client
  // that leaves.
  int probe;
  while ((probe = peer::connectLoopback(port_)) < 0) {
    if (waited.elapsed() > 5000 || process_->state() != QProcess::Running)
      throw std::runtime_error(program.toStdString() + ": not listening on its port");
    QThread::msleep(10);
  }
  ::close(probe);
}

ProxyProcess::~ProxyProcess() {
  if (!process_) return;
  process_->terminate();
  if (!process_->waitForFinished(2000)) {
    process_->kill();
    process_->waitForFinished(2000);
  }
}

QByteArray ProxyProcess::output() const {
  QByteArray all;
  for (const char* name : {"/output.txt", "/tinyproxy.log"}) {
    QFile file(folder_.path() + name);
    if (file.open(QIODevice::ReadOnly)) all += file.readAll();
  }
  return all;
}

}  // namespace orvex::testing
