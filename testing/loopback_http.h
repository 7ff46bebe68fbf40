#pragma once
// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests of
// clients that fetch web resources. It runs its own thread (started by the
// constructor, joined by the destructor), reads each request whole (head
// and Content-Length body), records it, and answers with what the handler
// returns, closing the connection afterwards. A handler may leave a request
// unanswered, or answer only part of it (the connection stays open until the
// server goes), which is how tests make a client run into its time-out, or
// hold an answer back until the test releases it.

#include "testing/peer_io.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "testing/wait.h"

namespace orvex::testing {

struct HttpRequest {
  QByteArray method;   // "GET"
  QByteArray target;   // "/addr.xml?x=1"
  QList<QPair<QByteArray, QByteArray>> headers;  // names as sent
  QByteArray body;
  QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
};

struct HttpResponse {
  int status = 200;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;  // added after Content-Length
  bool silent = false;                           // never answer this request
  // Send the head and the first half of the body, then neither more nor
  // close (a server that stalls in the middle of an answer).
  bool stallInBody = false;
  // Keep the whole answer until releaseHeld() (or drop it with the server).
  bool held = false;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  // Without a handler every request gets 404.
  explicit LoopbackHttpServer(Handler handler = {});
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  quint16 port() const { return listener_.port(); }
  // "http://127.0.0.1:<port>" followed by `path`.
  QByteArray url(const QByteArray& path) const;
  QList<HttpRequest> requests() const;
  bool waitForRequests(int n, int timeoutMs = kEventMs) const;
  // Sends every answer held back so far and closes those connections.
  void releaseHeld();
  // How many answers are held back now.
  int heldCount() const;

 private:
  struct Connection;
  void run();
  bool serve(Connection& c);
  peer::Listener listener_;
  int releasePipe_[2] = {-1, -1};
  std::atomic<int> held_{0};
  Handler handler_;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  QList<HttpRequest> requests_;
  std::thread thread_;
};

}  // namespace orvex::testing
