#pragma once
// A loopback quote server for tests (and, through the quoteserver program,
// for running the terminal on one machine). It speaks the quote protocol on
// 127.0.0.1 with an ephemeral port: it reads 29-byte request headers with
// their payloads and writes 37-byte answer headers with bodies, zlib-
// compressed when asked. What it answers is registered per request type.
// Its framing is written from the protocol's byte layout, independently of
// the client's code, so tests check one against the other.
//
// One thread serves every connection; handlers run on it. Register handlers
// before clients send; the destructor stops and joins the thread.

#include "testing/peer_io.h"
#include "testing/quote_faults.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "testing/wait.h"

namespace orvex::testing {

// One sub-request as the server read it.
struct QuoteRequestFrame {
  int client = 0;  // the connection it came on, numbered from 1 as accepted
  quint32 requestId = 0;
  quint32 subIndex = 0;
  qint16 type = 0;
  QByteArray payload;  // after the request type
  QByteArray raw;      // header and whole payload as received
  std::chrono::steady_clock::time_point arrived;
};

// One answer frame. The header lengths follow the body unless a test
// overrides them to build broken answers.
struct QuoteAnswerFrame {
  qint32 type = 0;
  quint32 requestId = 0;
  quint32 subIndex = 0;
  QByteArray body;             // uncompressed
  bool compress = false;       // send the body as a zlib stream
  std::optional<quint32> wireLength;  // header offset 8
  std::optional<quint32> rawLength;   // header offset 12
  int delayMs = 0;                    // sent this long after the request came

  // Header and body as they go on the wire.
  QByteArray encode() const;
};

// An answer to `request`: its id, index and type, with the given body.
QuoteAnswerFrame answerTo(const QuoteRequestFrame& request, const QByteArray& body,
                          bool compress = false);

// data as one zlib stream (zlib's compress()); throws when zlib fails.
QByteArray zlibCompressed(const QByteArray& data);

// The 427-byte body of a monitor answer (type 21).
QByteArray monitorBody(qint32 users, qint32 maxUsers, bool ready);

// The body of an authorization answer (type 30000): the u32 length of the
// JSON text, then the text.
QByteArray authorizeBody(const QByteArray& json);

class LoopbackQuoteServer {
 public:
  using Handler = std::function<QList<QuoteAnswerFrame>(const QuoteRequestFrame&)>;

  // port 0: an ephemeral port.
  explicit LoopbackQuoteServer(quint16 port = 0);
  ~LoopbackQuoteServer();
  LoopbackQuoteServer(const LoopbackQuoteServer&) = delete;
  LoopbackQuoteServer& operator=(const LoopbackQuoteServer&) = delete;

  quint16 port() const { return listener_.port(); }

  // Answers every request of `type` with what the handler returns (nothing
  // for an empty list). Types without a handler go unanswered.
  void onRequest(qint16 type, Handler handler);
  // Answers type 21 with a monitor record, after delayMs when given.
  void answerMonitor(qint32 users, qint32 maxUsers, bool ready, int delayMs = 0);
  // Answers the authorization (type 30000) with {"result": result,
  // "msg": msg}, both JSON strings.
  void answerAuthorize(const QByteArray& result, const QByteArray& msg);

  // Damages answers as the plan says (testing/quote_faults.h), from the
  // next answer on; an empty plan sends every answer whole.
  void setFaults(const QuoteFaultPlan& plan);
  // How many answers of `type` the plan damaged so far.
  int damagedAnswers(qint16 type) const;

  // Writes bytes to every connected client: pushed frames or broken ones.
  void sendToAll(const QByteArray& bytes);
  // Writes bytes to one client (QuoteRequestFrame::client); false when it
  // is gone.
  bool sendTo(int client, const QByteArray& bytes);
  // The stock keys each open client subscribed with TCP subscriptions
  // (134) and has not cancelled (135; a count of -1 cancels all).
  QMap<int, QSet<qint64>> subscriptions() const;
  // Closes every client connection.
  void dropClients();

  QList<QuoteRequestFrame> requests() const;
  bool waitForRequests(int n, int timeoutMs = kEventMs) const;
  int connections() const { return accepted_.load(); }
  int openClients() const;

  // Largest payload a request may announce; a larger one drops the client.
  static constexpr quint32 kMaxPayload = 1u << 20;

 private:
  struct Client {
    int fd;
    int id;
    QByteArray pending;
  };
  struct Delayed {
    std::chrono::steady_clock::time_point due;
    int fd;
    QByteArray bytes;
    bool closeLink = false;
  };
  void run();
  int nextDelayMs() const;
  void sendDue();
  bool serve(Client& client);  // false: drop the client
  void handle(int fd, const QuoteRequestFrame& request);
  void follow(const QuoteRequestFrame& request);  // subscriptions_, under mutex_

  peer::Listener listener_;
  std::atomic<int> accepted_{0};
  std::atomic<bool> dropRequested_{false};

  mutable std::mutex mutex_;  // clients' sockets for writing, handlers, requests
  mutable std::condition_variable cv_;
  std::vector<int> clientFds_;
  QMap<int, int> clientIds_;  // id -> fd of the open clients
  QMap<int, QSet<qint64>> subscriptions_;
  QMap<qint16, Handler> handlers_;
  QuoteFaultPlan faults_;
  QList<QuoteRequestFrame> requests_;
  std::vector<Delayed> delayed_;  // the server thread's
  std::thread thread_;
};

}  // namespace orvex::testing
