#pragma once
// CRtsSession: the one implementation of QelmTrade::ILoginSession. It keeps
// what a login produced (the user information, the holder accounts per
// market of the ordinary and the credit account), the local and hardware
// addresses sent with requests, and the micro-service table read from
// <home>/wt/mv_service.ini at construction. One recursive lock guards the
// record, the holder accounts and the addresses; the logged-in flag is
// atomic. Ended only by Release.

#include <QStringList>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/controls/trade_interface.h"

class CRtsSession final : public QelmTrade::ILoginSession {
 public:
  // One entry of the micro-service table: type 101..105 (-1 for an unknown
  // type name), request kind 1000 + section, URL (at most 254 bytes).
  struct Service {
    int type = -1;
    int kind = 0;
    std::string url;
  };

  CRtsSession();

  // The service that requests of `kind` (1 to 10) go to; null for none.
  static const char* kindService(int kind);

  void Release() override;
  bool IsLogin() override;
  const char* errormsg() override;
  bool CheckPassword(const char* password) override;
  QStringList GetGdInfo(const char* market) override;
  void SetGdInfo(const char* market, const char* account) override;
  QStringList GetCreditGdInfo(const char* market) override;
  void SetCreditGdInfo(const char* market, const char* account) override;
  QelmTrade::IRequest* PrepareRequest(const char* funcid, int kind) override;
  QelmTrade::UserInfo* GetUserInfo() override;

  // Fills a new session from a login request and its answer; an
  // unsuccessful answer only sets the flag and the message.
  void SetLoginData(const QelmTrade::IRequest& request, const QelmTrade::IResponse& answer);
  // Another login of the same customer with its other fund-account kind:
  // fills that kind once and announces it ("changeFuncTab").
  void UpdateLoginData(const QelmTrade::IRequest& request, const QelmTrade::IResponse& answer);
  // Synchronous server-id queries (410312) of both fund accounts.
  void UpdateServerId();
  bool isReLogin(std::string fundid, std::string orgid);
  bool CheckAccountInfo(const char* custid, const char* orgid);
  std::map<int, Service> services() const { return services_; }

 private:
  ~CRtsSession();
  void InitWfwService();
  // Both kinds of login data: flag and message; false when unsuccessful.
  bool storeOutcome(const QelmTrade::IResponse& answer);
  void appendHolders(const QelmTrade::IResponse& answer, const std::string& creditflag);
  // The server id of `fundid` by a synchronous 410312, or false.
  bool queryServerId(const std::string& fundid, std::string& serverid);
  void addKindParams(QelmTrade::IRequest& request, int kind, const char* funcid);
  void addServiceParams(QelmTrade::IRequest& request, int type, const char* funcid);

  std::atomic<bool> loggedIn_{false};
  std::recursive_mutex lock_;
  std::string errorMsg_;
  std::string localAddress_;
  std::string hardwareAddress_;
  std::map<std::string, QStringList> holders_;
  std::map<std::string, QStringList> creditHolders_;
  std::unique_ptr<QelmTrade::UserInfo> info_;
  std::map<int, Service> services_;
};
