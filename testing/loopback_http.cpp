/*
 * One thread polls the listener, a wake descriptor, a release pipe and the connections still
 * waiting for an answer. Bytes gather per connection until parseRequest finds a whole request,
 * which is recorded and then given to the handler on that same thread. The response decides what
 * follows: sent and closed, left silent, cut short, or kept in the connection until releaseHeld
 * writes to the pipe. Test threads touch only the locked request list, the atomic held count and
 * the pipe.
 */
#include "testing/loopback_http.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <list>
#include <vector>

namespace orvex::testing {

// Lives in a std::list, so the pointers that run() gathers stay valid while other connections are
// added or erased.
struct LoopbackHttpServer::Connection {
  int fd = -1;
  QByteArray buffer;
  bool answered = false;  // or silenced: no more reading
  QByteArray held;        // an answer kept until released
};

namespace {

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Parses a complete request from `data`; false while it is incomplete.
bool parseRequest(const QByteArray& data, HttpRequest& out) {
  // The head ends before the blank line, whose four bytes are counted apart: a head of 50 bytes
  // with Content-Length 10 is complete at 64 bytes. Without that header the length is 0 and the
  // request ends at the blank line.
  const int headEnd = data.indexOf("\r\n\r\n");
  if (headEnd < 0)
    return false;
  // Splitting at the line feed leaves a carriage return on the lines, which trimmed() takes off.
  const QList<QByteArray> lines = data.left(headEnd).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  out.method = first.value(0);
  out.target = first.value(1);
  out.headers.clear();
  for (int i = 1; i < lines.size(); ++i) {
    const int colon = lines[i].indexOf(':');
    if (colon > 0)
      out.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
  }
  const int length = out.header("Content-Length").toInt();
  if (data.size() < headEnd + 4 + length)
    return false;
  out.body = data.mid(headEnd + 4, length);
  return true;
}

QByteArray render(const HttpResponse& r) {
  QByteArray text = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
  text += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
  for (const auto& h : r.headers)
    text += h.first + ": " + h.second + "\r\n";
  text += "Connection: close\r\n\r\n";
  return text + r.body;
}

}  // namespace

QByteArray HttpRequest::header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0)
      return h.second;
  return {};
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  // Non-blocking, so that the draining loop in run() stops once the pipe is empty. If the pipe
  // can't be made, both ends are -1, and poll skips a negative descriptor.
  if (::pipe2(releasePipe_, O_CLOEXEC | O_NONBLOCK) != 0)
    releasePipe_[0] = releasePipe_[1] = -1;
  thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  listener_.wake();
  thread_.join();
  for (int fd : releasePipe_)
    if (fd >= 0) ::close(fd);
}

void LoopbackHttpServer::releaseHeld() { peer::wake(releasePipe_[1]); }

int LoopbackHttpServer::heldCount() const { return held_.load(); }

QByteArray LoopbackHttpServer::url(const QByteArray& path) const {
  return "http://127.0.0.1:" + QByteArray::number(port()) + path;
}

void LoopbackHttpServer::run() {
  std::list<Connection> connections;
  for (;;) {
    std::vector<pollfd> fds{{listener_.wakeFd(), POLLIN, 0}, {listener_.fd(), POLLIN, 0},
                            {releasePipe_[0], POLLIN, 0}};
    std::vector<Connection*> polled;
    for (Connection& c : connections) {
      // An answered connection that is still open is silent, stalled or held. It is not polled, so
      // the client closing it goes unnoticed here.
      if (c.answered) continue;
      fds.push_back({c.fd, POLLIN, 0});
      polled.push_back(&c);
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) break;
    // Releases come before new requests are served: an answer that becomes held later in this
    // round waits for the next releaseHeld().
    if (fds[2].revents & POLLIN) {
      char drain[64];
      while (::read(releasePipe_[0], drain, sizeof drain) > 0) {}
      for (auto it = connections.begin(); it != connections.end();) {
        if (it->held.isEmpty()) { ++it; continue; }
        --held_;  // before the client can see the answer
        [[maybe_unused]] auto w = ::send(it->fd, it->held.constData(), it->held.size(), MSG_NOSIGNAL);
        ::close(it->fd);
        it = connections.erase(it);
      }
    }
    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) connections.push_back({fd, {}, false, {}});
    }
    // Slots 0 to 2 are fixed, hence the offset of 3. The release step above can't have erased any
    // of these, since it takes only connections with a held answer and those were not polled.
    for (size_t i = 0; i < polled.size(); ++i) {
      if (!fds[i + 3].revents) continue;
      Connection& c = *polled[i];
      if (!serve(c)) {
        ::close(c.fd);
        connections.remove_if([&](const Connection& x) { return &x == &c; });
      }
    }
  }
  for (Connection& c : connections) ::close(c.fd);
}

// Reads from one connection; false when it is to be closed.
bool LoopbackHttpServer::serve(Connection& c) {
  char buf[65536];
  const ssize_t n = ::read(c.fd, buf, sizeof buf);
  if (n <= 0)
    return false;
  c.buffer.append(buf, int(n));
  HttpRequest request;
  if (!parseRequest(c.buffer, request))
    return true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the handler runs, so waitForRequests can return while the answer is still to
    // come.
    requests_.append(request);
  }
  cv_.notify_all();
  HttpResponse response;
  if (handler_)
    response = handler_(request);
  else
    response.status = 404;
  // Set for each outcome, so a connection serves one request and bytes after it are not read.
  c.answered = true;
  if (response.silent)
    return true;
  QByteArray text = render(response);
  if (response.held) {
    c.held = text;
    ++held_;
    return true;
  }
  // Cuts only the body, while Content-Length still names the full size: of 5 bytes, 5 - 2 = 3 are
  // chopped and 2 are sent, leaving the client waiting for the rest.
  if (response.stallInBody)
    text.chop(response.body.size() - response.body.size() / 2);
  [[maybe_unused]] auto w = ::send(c.fd, text.constData(), text.size(), MSG_NOSIGNAL);
  // True keeps the stalled connection open; a full answer returns false and run() closes it.
  return response.stallInBody;
}

QList<HttpRequest> LoopbackHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool LoopbackHttpServer::waitForRequests(int n, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return requests_.size() >= n; });
}

}  // namespace orvex::testing
