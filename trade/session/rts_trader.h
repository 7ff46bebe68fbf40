#pragma once
// CRtsTrader: the one implementation of QelmTrade::ITrade. It owns the
// registered sessions, the table of sent requests (filed by synchronisation
// id until one party answers them: the gateway's answer, the time-out
// thread, the failure path, or shut-down), the time-out thread and the
// worker, and the trade configuration. There is one trader at a time
// (m_pFTrade), through which the gateway's and the LTS client's answer
// callbacks reach it.
//
// Threads: the interface on the GUI thread; answers on the gateway's answer
// threads and the LTS client's thread; the time-out thread. Every answer
// is attached and OnResponse emitted on the request's own thread (posted
// there from the others), and an auto-delete request is deleted after its
// receivers there returned. Two recursive locks, never held together, and
// neither while answers are built, OnResponse is emitted, or the cache,
// the manager or the gateway is called.

#include <QMap>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/controls/trade_interface.h"
#include "common/dialogs/trade_config.h"

class CRtsRequest;
class CRtsResponse;
class CRtsSession;
class TimerWorker;

class CRtsTrader : public QelmTrade::ITrade {
 public:
  CRtsTrader();
  ~CRtsTrader() override;

  bool Init() override;
  bool Uninit() override;
  QelmTrade::IRequest* PrepareRequest(const char* unused, const char* funcid) override;
  QelmTrade::ILoginSession* GetSession(const char* custId) override;
  std::pair<bool, QelmTrade::ILoginSession*> Login(QelmTrade::IRequest* request) override;
  bool Logout(const char* custId) override;
  bool Request(QelmTrade::IRequest* request) override;
  int RequestAsyn(QelmTrade::IRequest* request) override;
  int LtsRequestAsyn(QelmTrade::IRequest* request) override;
  QStringList GetAccountsList() override;
  QString GetChoseCustId() override;
  void SetChoseCustId(QString custId) override;
  QelmTrade::MyConfig* GetConfig() override;
  void SetConfig() override;
  bool addSession(QString custId, QelmTrade::ILoginSession* session) override;
  bool CheckConnect(int kind) override;
  int checkLocalCert(char*, char*, char*, int) override;
  bool requestZocomm(char* command, void* out, int outSize) override;
  void* GetManageInfo() override;

  // The sessions in customer-id order, copied under the session lock.
  QList<CRtsSession*> getAllSession();

  CRtsRequest* GetRequest(uint64_t id);
  void AddSentRequest(uint64_t id, CRtsRequest* request);
  CRtsRequest* RemoveSentRequest(uint64_t id);
  // Delivers one answer (owned from here on) to the request filed under its
  // syn; origin: the answer's byte length for gateway answers, 6 for answers
  // that must not be cached.
  void ProcessPack(CRtsResponse* answer, const std::string& text, int origin);
  int InitReqBase(CRtsRequest* request);
  void CleanAllRequest();
  size_t sentCount();
  bool timeoutThreadRunning() const { return timeoutThread_.joinable(); }
  TimerWorker* worker() const { return worker_; }

  static int AsynRequestCallback(intptr_t context, void* body, int length, char* idText, int,
                                 char*, int, char*, int, int, void*);
  static void Lts_MessageCallback(long long id, unsigned, int status, char* data, unsigned length);
  static void Lts_EventCallback(int code, char* text);
  void checkTimeoutProc();
  // One pass of the time-out thread: answers every request filed longer
  // than the time-out; how many.
  int checkTimeouts();

  static std::atomic<CRtsTrader*> m_pFTrade;

  // The eleven texts GetManageInfo hands out.
  struct ManageInfo {
    std::string field[11];
  };

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;
  // Uninit's steps 1 to 4 (also the destructor's).
  void stopThreads();
  // Answers the time-out thread found (late) or left at its end.
  void answerAll(std::map<uint64_t, CRtsRequest*> requests, const char* line, const char* text);
  static QString configDir();

  std::atomic<bool> stop_{true};
  std::thread timeoutThread_;
  std::atomic<bool> timeoutFinished_{false};
  TimerWorker* worker_ = nullptr;
  std::recursive_mutex tableLock_;
  std::map<uint64_t, CRtsRequest*> sent_;
  std::recursive_mutex sessionLock_;
  QMap<QString, CRtsSession*> sessions_;
  QStringList accounts_;
  QString chosenCustId_;
  QelmTrade::MyConfig config_;
  std::unique_ptr<ManageInfo> manageInfo_;
  // Wakes the time-out thread from its pause when it is asked to stop.
  std::mutex pauseMutex_;
  std::condition_variable pause_;
};
