#pragma once
// A fake trader for tests of trade pages and dialogs: sessions are
// registered per customer id as a successful login would, and removed again
// on logout. Requests are never sent: PrepareRequest gives null, the
// sending operations fail (false, -1) and count the calls. The configuration
// record and the management-information record are plain members.
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/controls/trade_interface.h"
#include "testing/wait.h"

namespace orvex::testing {

// A session that only holds its record and holder accounts.
class FakeSession final : public QelmTrade::ILoginSession {
 public:
  FakeSession() = default;
  ~FakeSession() = default;
  void Release() override;
  bool IsLogin() override { return true; }
  const char* errormsg() override { return ""; }
  bool CheckPassword(const char* password) override;
  QStringList GetGdInfo(const char* market) override;
  void SetGdInfo(const char* market, const char* account) override;
  QStringList GetCreditGdInfo(const char* market) override;
  void SetCreditGdInfo(const char* market, const char* account) override;
  QelmTrade::IRequest* PrepareRequest(const char*, int) override { return nullptr; }
  QelmTrade::UserInfo* GetUserInfo() override { return &info_; }

 private:
  QHash<QString, QStringList> holders_, creditHolders_;
  QelmTrade::UserInfo info_;
};

class FakeTrade : public QelmTrade::ITrade {
 public:
  FakeTrade();
  ~FakeTrade() override;
  // Registers a session for `custId` and returns it (owned by the fake).
  QelmTrade::ILoginSession* login(const QString& custId);
  void logout(const QString& custId);
  int lookups() const { return lookups_; }
  int sends() const { return sends_; }

  bool Init() override { return true; }
  bool Uninit() override { return true; }
  QelmTrade::IRequest* PrepareRequest(const char*, const char*) override { return nullptr; }
  QelmTrade::ILoginSession* GetSession(const char* custId) override;
  std::pair<bool, QelmTrade::ILoginSession*> Login(QelmTrade::IRequest*) override;
  bool Logout(const char* custId) override;
  bool Request(QelmTrade::IRequest*) override;
  int RequestAsyn(QelmTrade::IRequest*) override;
  int LtsRequestAsyn(QelmTrade::IRequest*) override;
  QStringList GetAccountsList() override { return accounts_; }
  QString GetChoseCustId() override { return chosen_; }
  void SetChoseCustId(QString custId) override { chosen_ = custId; }
  QelmTrade::MyConfig* GetConfig() override { return config_.get(); }
  void SetConfig() override {}
  bool addSession(QString custId, QelmTrade::ILoginSession* session) override;
  bool CheckConnect(int) override { return false; }
  int checkLocalCert(char*, char*, char*, int) override { return 0; }
  bool requestZocomm(char*, void*, int) override { return false; }
  void* GetManageInfo() override { return manageInfo_; }

 private:
  struct Deleter {
    void operator()(QelmTrade::ILoginSession* s) const { s->Release(); }
  };
  QHash<QString, std::shared_ptr<QelmTrade::ILoginSession>> sessions_;
  QStringList accounts_;
  QString chosen_;
  std::unique_ptr<QelmTrade::MyConfig> config_;
  std::string manageInfo_[11];
  int lookups_ = 0;
  int sends_ = 0;
};

// A scripted trader and session for tests of credit pages and models,
// built on the trade session's own request and answer objects (link the
// trade session: libzocomm or its module). Requests are recorded (function
// id, kind, parameters in the order set) and answered per function id from
// a script: rows, an error, the session's time-out (-9999), or nothing.
// Each function id keeps a queue of answers; the last one repeats until
// another is queued behind it (which then replaces it once used). By
// default the trader's worker thread posts each answer to its request's
// thread, where it is emitted and the request then deleted, as the real
// trader's are; During
// delivers inside RequestAsyn on the calling thread (the answer cache),
// Held keeps them until releaseHeld, Never drops them.
//
//   ScriptedTrade trade;
//   auto* session = trade.login("c1", "880001");
//   trade.answer("420510", ScriptedTrade::rows({{{"ordersno", "1"}}}));
//   ... model sends ...
//   ASSERT_TRUE(trade.waitForAnswers(1));
//   EXPECT_EQ(trade.sent().first().param("fundid"), "880001");
//
// The interface is for the GUI thread; sent(), answered() and the waits
// may be called from any thread. The destructor joins the worker and
// deletes what is still held.
class ScriptedSession;

class ScriptedTrade : public QelmTrade::ITrade {
 public:
  enum class Delivery { Worker, During, Held, Never };
  struct Answer {
    int code = 0;  // 0 success; -9999 the session's time-out
    QString msg = QStringLiteral("ok");
    QJsonArray rows;
    // Sent as "data" in place of the rows when not empty: an answer that
    // is no array.
    QJsonObject object;
    // When not empty, the whole answer text as it is (e.g. no JSON).
    QString raw;
  };
  struct Sent {
    QString funcid;
    int kind = 0;
    QList<QPair<QString, QString>> params;  // in the order set
    bool refused = false;  // RequestAsyn refused it
    // The last value set for `name`; "" when never set.
    QString param(const QString& name) const;
    QStringList names() const;
  };

  ScriptedTrade();
  ~ScriptedTrade() override;

  // Registers a logged-in session (owned by the trader) and appends the
  // id to the account list; a repeated id returns the same session with
  // its record set to the accounts given now.
  ScriptedSession* login(const QString& custId, const QString& creditFund, const QString& fund = QString());
  void logout(const QString& custId);
  void setAccounts(const QStringList& ids) { accounts_ = ids; }

  static Answer rows(const QList<QJsonObject>& rows);
  static Answer error(int code, const QString& msg);
  static Answer timeout();
  // `n` rows from `row(i)`.
  static Answer generated(int n, const std::function<QJsonObject(int)>& row);
  // Appends to the function id's queue.
  void answer(const QString& funcid, Answer answer);
  // The function id's queue becomes this one answer, whatever it held.
  void answerOnly(const QString& funcid, Answer answer);
  void setDelivery(Delivery delivery) { delivery_ = delivery; }
  void setDelivery(const QString& funcid, Delivery delivery) { deliveries_[funcid] = delivery; }
  // The next `n` RequestAsyn calls refuse with -1.
  void refuseNext(int n = 1) { refusals_ = n; }
  // Hands the held answers to the worker; how many.
  int releaseHeld();

  QList<Sent> sent() const;
  int sentCount(const QString& funcid = QString()) const;
  // Answers delivered so far (any delivery): a worker's answer counts once
  // its delivery runs on the request's thread (or is dropped with its
  // request), never while it waits in that thread's queue.
  int answered() const;
  // Worker answers on their way: taken from the script and not yet
  // delivered.
  int inFlight() const;
  // Worker answers the worker thread has handed to their request's thread,
  // delivered there or not (the worker never waits for that thread).
  int handedOver() const;
  bool waitForSent(int n, int timeoutMs = kEventMs) const;
  // Waits, processing events, until `n` answers were delivered and no
  // worker answer is on its way any more (so an answer to a request sent
  // before the count was read, a follow-up one included, has run too).
  bool waitForAnswers(int n, int timeoutMs = kEventMs) const;
  // Waits as above until every request sent so far, follow-ups sent by the
  // answers' handlers included, has its answer; held, never-answered and
  // refused requests are not waited for.
  bool waitForAllAnswers(int timeoutMs = kEventMs) const;

  bool Init() override { return true; }
  bool Uninit() override { return true; }
  QelmTrade::IRequest* PrepareRequest(const char* unused, const char* funcid) override;
  QelmTrade::ILoginSession* GetSession(const char* custId) override;
  std::pair<bool, QelmTrade::ILoginSession*> Login(QelmTrade::IRequest*) override { return {false, nullptr}; }
  bool Logout(const char* custId) override;
  bool Request(QelmTrade::IRequest*) override { return false; }
  int RequestAsyn(QelmTrade::IRequest* request) override;
  int LtsRequestAsyn(QelmTrade::IRequest* request) override { return RequestAsyn(request); }
  QStringList GetAccountsList() override { return accounts_; }
  QString GetChoseCustId() override { return chosen_; }
  void SetChoseCustId(QString custId) override { chosen_ = custId; }
  QelmTrade::MyConfig* GetConfig() override { return config_.get(); }
  void SetConfig() override {}
  bool addSession(QString, QelmTrade::ILoginSession*) override { return false; }
  // The gateway's two links, both ready unless a test says otherwise. With
  // one of them only (the one that carries no trading request, as after a
  // reconnect before the other is back) CheckConnect is true, the command
  // gate's "REQUEST_LINK_STATUS" says 1 and RequestAsyn refuses; with none
  // CheckConnect is false and RequestAsyn refuses. Refused requests are
  // recorded (sent(), refusedCount()).
  enum class Links { None, OtherOnly, Both };
  bool CheckConnect(int) override { return links_ != Links::None; }
  void setLinked(bool up) { setLinks(up ? Links::Both : Links::None); }
  void setLinks(Links links) { links_ = links; }
  int checkLocalCert(char*, char*, char*, int) override { return 0; }
  // "REQUEST_LINK_STATUS" of kinds 1 and 2 only.
  bool requestZocomm(char* command, void* out, int outSize) override;
  void* GetManageInfo() override { return manageInfo_; }
  // Requests RequestAsyn refused so far (refuseNext, or no link for them).
  int refusedCount() const;

  // A new request of the trader's kind (used by the sessions).
  QelmTrade::IRequest* newRequest(const char* funcid, int kind);

 private:
  struct Delivered;
  Delivery deliveryOf(const QString& funcid) const;
  Answer nextAnswer(const QString& funcid);
  void post(Delivered item);
  void run();

  std::atomic<Links> links_{Links::Both};
  int refused_ = 0;
  std::map<QString, std::unique_ptr<ScriptedSession>> sessions_;
  QStringList accounts_;
  QString chosen_;
  std::unique_ptr<QelmTrade::MyConfig> config_;
  std::string manageInfo_[11];
  struct Script {
    std::deque<Answer> answers;
    bool lastUsed = false;  // the one left has answered already
  };
  std::map<QString, Script> script_;
  Delivery delivery_ = Delivery::Worker;
  std::map<QString, Delivery> deliveries_;
  int refusals_ = 0;
  int serial_ = 0;
  std::deque<Delivered> held_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  QList<Sent> sent_;
  // Shared with the posted deliveries, which may outlive the trader.
  struct Counts {
    std::atomic<int> answered{0};
    std::atomic<int> inFlight{0};
    std::atomic<int> handedOver{0};
  };
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
  std::deque<Delivered> queue_;
  bool stop_ = false;
  std::thread worker_;
};

// A logged-in account of the scripted trader: its user record (customer
// id, credit and ordinary fund accounts) and holder accounts; requests it
// prepares carry "funcid" and their kind.
class ScriptedSession final : public QelmTrade::ILoginSession {
 public:
  ScriptedSession(ScriptedTrade* trade, QString custId);
  ~ScriptedSession() = default;
  void Release() override {}
  bool IsLogin() override { return true; }
  const char* errormsg() override { return ""; }
  bool CheckPassword(const char* password) override { return holders_.CheckPassword(password); }
  QStringList GetGdInfo(const char* market) override { return holders_.GetGdInfo(market); }
  void SetGdInfo(const char* market, const char* account) override { holders_.SetGdInfo(market, account); }
  QStringList GetCreditGdInfo(const char* market) override { return holders_.GetCreditGdInfo(market); }
  void SetCreditGdInfo(const char* market, const char* account) override {
    holders_.SetCreditGdInfo(market, account);
  }
  QelmTrade::IRequest* PrepareRequest(const char* funcid, int kind) override;
  QelmTrade::UserInfo* GetUserInfo() override { return holders_.GetUserInfo(); }

 private:
  ScriptedTrade* trade_;
  FakeSession holders_;
};

}  // namespace orvex::testing
