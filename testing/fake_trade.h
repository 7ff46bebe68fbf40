#pragma once
// A fake trader for tests of trade pages and dialogs: sessions are
// registered per customer id as a successful login would, and removed again
// on logout. Requests are never sent: PrepareRequest gives null, the
// sending operations fail (false, -1) and count the calls. The configuration
// record and the management-information record are plain members.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "common/controls/trade_interface.h"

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

}  // namespace orvex::testing
