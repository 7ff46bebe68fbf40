#pragma once
// The built-in quote connection: one TCP link of one level (1 or 2) to the
// best server of its list. Its receive thread probes every server in
// parallel, ranks them, connects to the best one through the configured
// proxy, reads answers and hands each to the handler, and goes round again
// after a loss while the configuration allows automatic server switching.
//
// Each connection also keeps the push subscriptions of its level (stock
// key -> subscriber count) and carries them over the push library when the
// configuration enables push and the library reports its link up, else as
// TCP subscription requests (134/135) through the communicator. Keys not yet
// confirmed by pushed data are sent again by the push-state step, run after
// each connection, after a new key, and by a timer (pushStateInterval).
//
// Threads: the constructor starts the receive thread and the push-state
// timer (on the constructing thread's event loop), the destructor closes
// the push handle, then stops and joins the receive thread (the handler then
// still gets the loss and, on the way out, onConnectionDegeneration). Every
// handler call runs on the receive thread; decoded pushes reach the
// communicator on the push library's thread. sendRequest is called by the
// communicator's send thread only; the other operations from any thread.

#include <quote/comm/answer_preprocess.h>
#include <quote/comm/protocol_communication.h>
#include <quote/comm/push_library.h>
#include <quote/comm/push_packets.h>
#include <quote/comm/server_result.h>
#include <quote/comm/socket_proxy.h>
#include <quote/comm/vsocket.h>
#include <quote/orvex_global.h>

#include <QObject>
#include <QReadWriteLock>
#include <QVector>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace Orvex {

class CAnswerReader;
class CQuoteCaches;
class CQuoteComm;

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
  // The push library reported its link up at the last push-state step.
  bool isPushConnected() const override { return pushConnected_; }
  // Counts each key; a new key makes the push-state step run, a known one
  // hands the communicator's snapshot of it to PushHQ at once. False for
  // n < 1.
  bool pushSubscribe(const long long* keys, int n) override;
  // Lowers each count; keys that reach 0 (or were never counted) are
  // unsubscribed at once. False for n < 1.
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

  // The push channel (dorv_push.cpp). ConnectPush opens a push handle for
  // the server when push is enabled and the library loads; DisconnectPush
  // closes it (a callback running on it is finished first); StopPush
  // closes it for good, so no callback reaches this connection any more.
  void ConnectPush(const QuoteServerInfo& server);
  void DisconnectPush();
  void StopPush();
  // The push-state step: push link up -> the unconfirmed keys go over the
  // push channel; lost, off or absent -> the TCP-pending keys not sent yet
  // go as TCP subscriptions, each once (`again`: every unconfirmed one, the
  // timer's resend). False when nothing could be sent.
  bool SubFromPushSrv(bool again = false);
  bool UnSubFromPushSrv(const QVector<long long>& keys);
  bool TCPSubOrUnsub(const QVector<long long>& keys, bool subscribe);
  bool TCPUnsubAll();
  // The subscribed keys (count >= 1), and those still pending on each
  // channel, in key order.
  QVector<long long> subscribedKeys() const;
  QVector<long long> pushPendingKeys() const;
  QVector<long long> tcpPendingKeys() const;
  int subscriberCount(long long key) const;

 protected:
  // The TCP-pending keys to send now, marked sent.
  QVector<long long> takeTcpPending(bool again);
  // One good answer with a body, before it reaches the handler: the monitor
  // answer and the unsubscription reply stay here (an answer of either to
  // a request of the communicator still reaches it, so the request ends);
  // every other one is pre-processed and handed on, or dropped. The
  // communicator hears of a dropped answer (and of one whose body did not
  // inflate) by its request id, for the retries of its start-up chain.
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
  // Push channel helpers (dorv_push.cpp).
  class PushSink;
  static void _PushClientPack(void* handle, unsigned char kind, const char* data, int length, void* user);
  void PushClientPack(unsigned char kind, const char* data, int length);
  void confirmTcpKeys(const tagAnsHeader* answer);
  void repend();
  bool subscribeOnPush(int kind, const QVector<long long>& keys);
  void reportPushState();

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

  // Push state. The push lock guards the three key sets; handleUse_ is
  // held shared while the library is called with the handle and exclusive
  // while the handle is made or taken away, so no call uses a closed one.
  CQuoteComm* comm_ = nullptr;  // the handler, when it is the communicator
  mutable QReadWriteLock pushLock_{QReadWriteLock::Recursive};
  std::map<long long, int> subscribers_;
  std::map<long long, int> pushPending_;
  std::map<long long, int> tcpPending_;
  std::shared_mutex handleUse_;
  std::atomic<void*> pushHandle_{nullptr};
  bool pushStopped_ = false;  // under handleUse_
  CPushLibrary pushLibrary_;
  std::atomic<bool> pushConnected_{false};

  std::thread recvThread_;
};

}  // namespace Orvex
