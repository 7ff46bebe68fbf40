#include "testing/quote_server.h"

#include "testing/peer_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace orvex::testing {

namespace {

// Byte positions of the protocol's headers.
constexpr int kRequestHeader = 29;
constexpr int kAnswerHeader = 37;

template <typename T>
T readLe(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void writeLe(char* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace

QByteArray zlibCompressed(const QByteArray& data) {
  uLongf size = compressBound(uLong(data.size()));
  QByteArray out(int(size), '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
               reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size())) != Z_OK)
    throw std::runtime_error("zlib compress failed");
  out.resize(int(size));
  return out;
}

QByteArray QuoteAnswerFrame::encode() const {
  const QByteArray wire = compress ? zlibCompressed(body) : body;
  QByteArray frame(kAnswerHeader, '\0');
  writeLe<quint32>(frame.data() + 8, wireLength.value_or(quint32(wire.size())));
  writeLe<quint32>(frame.data() + 12, rawLength.value_or(quint32(body.size())));
  frame[17] = compress ? 1 : 0;
  writeLe<quint32>(frame.data() + 24, requestId);
  writeLe<quint32>(frame.data() + 28, subIndex);
  writeLe<qint32>(frame.data() + 33, type);
  return frame + wire;
}

QuoteAnswerFrame answerTo(const QuoteRequestFrame& request, const QByteArray& body, bool compress) {
  QuoteAnswerFrame a;
  a.type = request.type;
  a.requestId = request.requestId;
  a.subIndex = request.subIndex;
  a.body = body;
  a.compress = compress;
  return a;
}

QByteArray monitorBody(qint32 users, qint32 maxUsers, bool ready) {
  QByteArray body(427, '\0');
  writeLe<qint32>(body.data(), users);
  writeLe<qint32>(body.data() + 4, maxUsers);
  body[14] = ready ? 1 : 0;
  return body;
}

QByteArray authorizeBody(const QByteArray& json) {
  QByteArray body(4, '\0');
  writeLe<quint32>(body.data(), quint32(json.size()));
  return body + json;
}

LoopbackQuoteServer::LoopbackQuoteServer(quint16 port) : listener_(port), thread_([this] { run(); }) {}

LoopbackQuoteServer::~LoopbackQuoteServer() {
  listener_.wake();
  thread_.join();
}

void LoopbackQuoteServer::onRequest(qint16 type, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_[type] = std::move(handler);
}

void LoopbackQuoteServer::answerMonitor(qint32 users, qint32 maxUsers, bool ready, int delayMs) {
  onRequest(21, [=](const QuoteRequestFrame& r) {
    QuoteAnswerFrame a = answerTo(r, monitorBody(users, maxUsers, ready));
    a.delayMs = delayMs;
    return QList<QuoteAnswerFrame>{a};
  });
}

void LoopbackQuoteServer::answerAuthorize(const QByteArray& result, const QByteArray& msg) {
  const QByteArray json = "{\"result\":\"" + result + "\",\"msg\":\"" + msg + "\"}";
  onRequest(30000, [=](const QuoteRequestFrame& r) {
    return QList<QuoteAnswerFrame>{answerTo(r, authorizeBody(json))};
  });
}

void LoopbackQuoteServer::setFaults(const QuoteFaultPlan& plan) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_ = plan;
}

int LoopbackQuoteServer::damagedAnswers(qint16 type) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return faults_.damaged(type);
}

void LoopbackQuoteServer::sendToAll(const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int fd : clientFds_) peer::writeFull(fd, bytes.constData(), size_t(bytes.size()));
}

void LoopbackQuoteServer::dropClients() {
  dropRequested_ = true;
  listener_.wake();
}

bool LoopbackQuoteServer::sendTo(int client, const QByteArray& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto fd = clientIds_.constFind(client);
  if (fd == clientIds_.constEnd())
    return false;
  peer::writeFull(*fd, bytes.constData(), size_t(bytes.size()));
  return true;
}

QMap<int, QSet<qint64>> LoopbackQuoteServer::subscriptions() const {
  // Copied whole: a shared copy would be read here while the server thread
  // changes it.
  std::lock_guard<std::mutex> lock(mutex_);
  QMap<int, QSet<qint64>> copy;
  for (auto it = subscriptions_.cbegin(); it != subscriptions_.cend(); ++it) {
    QSet<qint64>& keys = copy[it.key()];
    for (qint64 key : it.value())
      keys.insert(key);
  }
  return copy;
}

void LoopbackQuoteServer::follow(const QuoteRequestFrame& r) {
  if (r.type != 134 && r.type != 135)
    return;
  qint16 n = 0;
  if (r.payload.size() >= 2)
    std::memcpy(&n, r.payload.constData(), sizeof n);
  QSet<qint64>& keys = subscriptions_[r.client];
  if (r.type == 135 && n == -1)
    keys.clear();
  for (int i = 0; i < n && 2 + 8 * (i + 1) <= r.payload.size(); ++i) {
    qint64 key = 0;
    std::memcpy(&key, r.payload.constData() + 2 + 8 * i, sizeof key);
    if (r.type == 134)
      keys.insert(key);
    else
      keys.remove(key);
  }
}

QList<QuoteRequestFrame> LoopbackQuoteServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool LoopbackQuoteServer::waitForRequests(int n, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return requests_.size() >= n; });
}

int LoopbackQuoteServer::openClients() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return int(clientFds_.size());
}

void LoopbackQuoteServer::run() {
  std::vector<Client> clients;
  auto drop = [&](size_t i) {
    std::lock_guard<std::mutex> lock(mutex_);
    clientFds_.erase(std::find(clientFds_.begin(), clientFds_.end(), clients[i].fd));
    clientIds_.remove(clients[i].id);
    subscriptions_.remove(clients[i].id);
    const int fd = clients[i].fd;
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [fd](const Delayed& d) { return d.fd == fd; }),
                   delayed_.end());
    ::close(clients[i].fd);
    clients.erase(clients.begin() + long(i));
  };
  for (;;) {
    std::vector<pollfd> fds{{listener_.wakeFd(), POLLIN, 0}, {listener_.fd(), POLLIN, 0}};
    for (const Client& c : clients) fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), nextDelayMs()) < 0) continue;
    if (fds[0].revents) {
      char c;
      [[maybe_unused]] auto n = ::read(listener_.wakeFd(), &c, 1);
      if (!dropRequested_.exchange(false)) break;
      while (!clients.empty()) drop(0);
      continue;
    }
    if (fds[1].revents & POLLIN) {
      int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        const int id = ++accepted_;
        clients.push_back({fd, id, {}});
        clientFds_.push_back(fd);
        clientIds_.insert(id, fd);
      }
    }
    for (size_t i = fds.size(); i-- > 2;)
      if (fds[i].revents && !serve(clients[i - 2])) drop(i - 2);
    sendDue();
  }
  while (!clients.empty()) drop(0);
}

bool LoopbackQuoteServer::serve(Client& client) {
  char buf[65536];
  ssize_t n = ::recv(client.fd, buf, sizeof buf, 0);
  if (n <= 0) return false;
  client.pending.append(buf, int(n));
  while (client.pending.size() >= kRequestHeader) {
    const char* h = client.pending.constData();
    const quint32 length = readLe<quint32>(h + 20);
    if (h[4] != 0x0C || length != readLe<quint32>(h + 24) || length < 2 || length > kMaxPayload)
      return false;  // not a request of this protocol
    if (quint32(client.pending.size()) < kRequestHeader + length) break;
    QuoteRequestFrame r;
    r.client = client.id;
    r.requestId = readLe<quint32>(h + 12);
    r.subIndex = readLe<quint32>(h + 16);
    r.type = readLe<qint16>(h + kRequestHeader);
    r.raw = client.pending.left(int(kRequestHeader + length));
    r.arrived = std::chrono::steady_clock::now();
    r.payload = r.raw.mid(kRequestHeader + 2);
    client.pending.remove(0, r.raw.size());
    handle(client.fd, r);
  }
  return true;
}

int LoopbackQuoteServer::nextDelayMs() const {
  if (delayed_.empty()) return -1;
  auto due = delayed_.front().due;
  for (const Delayed& d : delayed_) due = std::min(due, d.due);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      due - std::chrono::steady_clock::now());
  return int(std::max<long long>(left.count(), 0) + 1);
}

void LoopbackQuoteServer::sendDue() {
  const auto now = std::chrono::steady_clock::now();
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due > now) {
      ++it;
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      peer::writeFull(it->fd, it->bytes.constData(), size_t(it->bytes.size()));
      // The poll then sees the link end and drops the client.
      if (it->closeLink) ::shutdown(it->fd, SHUT_RDWR);
    }
    it = delayed_.erase(it);
  }
}

void LoopbackQuoteServer::handle(int fd, const QuoteRequestFrame& request) {
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.append(request);
    follow(request);
    handler = handlers_.value(request.type);
  }
  cv_.notify_all();
  if (!handler) return;
  QByteArray out;
  bool closeLink = false;
  for (const QuoteAnswerFrame& a : handler(request)) {
    std::optional<QuoteFault> fault;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fault = faults_.next(qint16(a.type));
    }
    const FaultyAnswer bytes = fault ? damagedAnswer(a, *fault) : FaultyAnswer{a.encode(), false};
    if (a.delayMs > 0) {
      delayed_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(a.delayMs), fd, bytes.bytes,
                          bytes.closeLink});
    } else if (!closeLink) {
      out += bytes.bytes;
      closeLink = bytes.closeLink;  // nothing after the cut
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  peer::writeFull(fd, out.constData(), size_t(out.size()));
  if (closeLink) ::shutdown(fd, SHUT_RDWR);
}

}  // namespace orvex::testing
