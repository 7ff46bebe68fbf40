#pragma once
// CZoEventSync: operation events per customer, uploaded in batches of ten
// (function 12000033, header set "UC-RTS") through the trader. After three
// failed uploads in a row (four from a fresh start) the queues go to
// "config/event_sync.dat" of the home instead, read back at the next load.
//
// An event is "<ms since epoch>:text1:text2:text3" on one line of the file;
// texts with line breaks are refused. Each upload carries its customer and
// batch number, and its answer settles that batch only: a success drops it,
// a failure leaves it in flight (saved with the queues, pending again after
// the next load). The queues are guarded by one recursive lock; the failure
// count and the customer texts belong to the object's thread (GUI).

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace QelmTrade {
class IResponse;
}

class CZoEventSync : public QObject {
 public:
  // The instance made when the library was loaded (null after destroy).
  static CZoEventSync* instance();
  // Makes the instance (reading the events file) unless there is one.
  static CZoEventSync* create();
  // Sends what is due, saves everything still queued, deletes the instance.
  static void destroy();

  CZoEventSync();
  ~CZoEventSync() override = default;

  // 1 when the event only waits, -1 when a text holds a line break, else
  // sendMsgs(custid).
  int addEvent(std::string text1, std::string text2, std::string text3, std::string custid, bool sendNow);
  // The number of events sent, 0 when none were pending, -1 at the failure
  // limit (the queues are saved instead).
  int sendMsgs(std::string custid);
  // sendMsgs for each customer with events in flight; their number, 0 at the
  // failure limit.
  int sendEvent();
  void handleResponse(const QelmTrade::IResponse* answer);
  bool saveToFile();
  bool loadFromFile();
  bool resetError();

  static QString filePath();
  int failureCount() const { return failures_; }
  // Copies taken under the lock (tests).
  std::map<std::string, std::deque<std::string>> pending();
  std::map<std::string, std::deque<std::string>> inFlight();

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;
  using Batches = std::map<uint64_t, std::deque<std::string>>;
  void settle(const std::string& custid, uint64_t batch, bool ok);

  static CZoEventSync* _instance;
  std::map<std::string, std::deque<std::string>> pending_;
  std::map<std::string, Batches> inFlight_;
  int batchSize_ = 10;
  int failures_ = -1;
  std::string currentCustomer_;
  std::string lastSentCustomer_;
  uint64_t nextBatch_ = 1;
  std::recursive_mutex lock_;
};
