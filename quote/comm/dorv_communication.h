#pragma once
// The built-in quote connection: one TCP link of one level (1 or 2) to the
// best server of its list. Its receive thread probes every server in
// parallel, ranks them, connects to the best one through the configured
// proxy, reads answers and hands each to the handler, and goes round again
// after a loss while the configuration allows automatic server switching.
//
// Threads: the constructor starts the receive thread, the destructor stops
// and joins it (the handler then still gets the loss and, on the way out,
// onConnectionDegeneration). Every handler call runs on the receive thread.
// sendRequest is called by the communicator's send thread only; the other
// operations from any thread.

#include <quote/comm/answer_preprocess.h>
#include <quote/comm/protocol_communication.h>
#include <quote/comm/server_result.h>
#include <quote/comm/socket_proxy.h>
#include <quote/comm/vsocket.h>
#include <quote/orvex_global.h>

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvex {

class CAnswerReader;
class CQuoteCaches;

class ORVEX_EXPORT CDorvCommunication : public QObject, public IProtocolCommunication {
  Q_OBJECT
 public:
  // The handler is not owned and must outlive the connection. The
  // pre-processing looks stocks up in `caches` (not owned; by default the
  // handler's when it is the communicator, else none).
  CDorvCommunication(int level, IProtocolHandler* handler, std::vector<ServerResult> servers,
                     const CQuoteCaches* caches = nullptr);
  ~CDorvCommunication() override;

  bool isConnected() const override { return connected_; }
  // The push channel arrives with the push library; until then there is
  // none and every push operation fails.
  bool isPushConnected() const override { return false; }
  bool pushSubscribe(const long long* keys, int n) override;
  bool pushUnSubscribe(const long long* keys, int n) override;
  bool pushUnSubscribeAll() override;
  // True when all 29 + payload-length bytes were written. Requests whose
  // answers do not name their stock leave the stock's key filed under the
  // request id first (see stockKeyOf).
  bool sendRequest(const tagReqHeader* subRequest) override;
  // The entry the last ranking chose; an empty entry before the first one.
  const QuoteServerInfo& serverInfo() const override;

  // The stock key filed for a request id by sendRequest; `take` removes it.
  bool stockKeyOf(uint32_t requestId, long long& key, bool take = false);

  // Probes one server through the configured proxy: the monitor exchange
  // with the connect and I/O time-outs of the settings.
  static bool HOST_MONITOR_INFO(const char* address, int port, monitorinfo& out);
  static bool HOST_MONITOR_INFO(const char* address, int port, monitorinfo& out,
                                const SocketProxy& proxy, int connectSeconds, int ioSeconds);
  // Probes every entry in parallel, waits `wait` (cut short by `stop`) and
  // sorts the list. A probe still running then counts as not answered and
  // never touches the list afterwards.
  static void sortBestServer(std::vector<ServerResult>& list, std::chrono::milliseconds wait,
                             StopSignal* stop = nullptr);
  static void sortBestServer(std::vector<ServerResult>& list, int waitSeconds);

 protected:
  // One good answer with a body, before it reaches the handler: the monitor
  // answer and the unsubscription reply stay here (an answer of either to
  // a request of the communicator still reaches it, so the request ends);
  // every other one is pre-processed and handed on, or dropped.
  virtual void processPackage(const tagAnsHeader* answer);

 private:
  enum class Cycle { Next, Leave };

  void recvThreadProc();
  Cycle runCycle(bool& lost);
  bool connectTo(const ServerResult& server);
  void readLoop(CAnswerReader& reader);
  void onLinkUp(const ServerResult& server);
  void setChosen(const ServerResult& server);
  void onMonitor(const tagAnsHeader* answer);

  IProtocolHandler* handler_;
  std::vector<ServerResult> servers_;  // receive thread only
  StopSignal stop_;
  std::atomic<bool> connected_{false};
  VSocket socket_;

  mutable std::mutex chosenLock_;
  QuoteServerInfo chosen_;

  std::recursive_mutex keyLock_;
  std::map<uint32_t, long long> stockKeys_;
  CAnswerPreprocessor preprocess_;  // receive thread only

  std::thread recvThread_;
};

}  // namespace Orvex
