#pragma once
// Shared pieces of the communicator's tests: quick settings, a recording
// connection handler, loopback server entries and answer frames.

#include "quote/comm/comm_config.h"
#include "quote/comm/comm_settings.h"
#include "quote/comm/protocol_communication.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "testing/quote_server.h"
#include "testing/wait.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

namespace commtest {

// Short waits for the test's lifetime, and a plain configuration
// installed in place of whatever was there.
class QuickSettings {
 public:
  QuickSettings();
  ~QuickSettings();
  Orvex::CCommConfigValues& config() { return *config_; }

 private:
  Orvex::CommSettings saved_;
  std::shared_ptr<Orvex::CCommConfigValues> config_;
};

struct Event {
  enum Kind { Connected, Disconnected, Degeneration, Error, Data };
  Kind kind;
  int level;
  QString text;
  QByteArray answer;  // header and body, for Data
};

// Records every handler call, from any thread.
class RecordingHandler : public Orvex::IProtocolHandler {
 public:
  void onConnected(Orvex::IProtocolCommunication* comm) override;
  void onDisconnected(Orvex::IProtocolCommunication* comm, const char* reason) override;
  void onConnectionDegeneration(Orvex::IProtocolCommunication* comm) override;
  void onError(Orvex::IProtocolCommunication* comm, const char* text) override;
  void handleData(Orvex::IProtocolCommunication* comm, const Orvex::tagAnsHeader* answer) override;

  QList<Event> events() const;
  int count(Event::Kind kind) const;
  bool waitFor(Event::Kind kind, int n = 1, int timeoutMs = 5000) const;
  QList<Event::Kind> kinds() const;

 private:
  void add(Event e);
  mutable std::mutex mutex_;
  QList<Event> events_;
};

Orvex::QuoteServerInfo serverAt(quint16 port, int type);
// The sub-requests of `type` the server has read, in order.
QList<orvex::testing::QuoteRequestFrame> requestsOf(const orvex::testing::LoopbackQuoteServer& server, int16_t type);
// Drops the server's clients once it has accepted `clients` of them (a
// client counts as connected before the server accepted it).
bool dropAccepted(orvex::testing::LoopbackQuoteServer& server, int clients = 1);
// A port nothing listens on.
// Gives the communicator Shanghai's trading hours and two of its stocks,
// 600000 and 600036, then rebuilds its lists.
void cacheShanghaiStocks(Orvex::CQuoteComm& comm);
// Processes deferred deletions (no event loop runs in the tests).
void flushDeletes();
// An answer frame for (id, index, type) with the body.
orvex::testing::QuoteAnswerFrame frame(quint32 id, quint32 index, qint32 type, const QByteArray& body);
// A request of one sub-request of `type` with `extra` zero bytes of payload.
Orvex::CQuoteRequest* plainRequest(int level, int16_t type, int extra = 0);
// The MD5 of `text` as the md5sum tool prints it.
QByteArray md5sumOf(const QByteArray& text);

}  // namespace commtest
