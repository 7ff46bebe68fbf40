#pragma once
// The login side against the real trader and the loopback gateway: the
// micro-service table (sections 0 to 6; "uc", "zhlc" and "sfcg" served by
// the DIVEZ link), g_pTrader set to a recording trader that forwards to the
// real one, and sign-on helpers that wait for loginFinish with a bound.

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "common/controls/trade_interface.h"
#include "testing/dialog_responder.h"
#include "trade/session/tests/trader_fixture.h"

namespace logintest {

// What the login side handed to the trader, in order.
struct SentRequest {
  std::string funcid, service, body, text;
  int serverType = 0;
  bool async = false;
};

// Forwards every call to `target`; records requests; the gate's
// "CONNECTION_STATUS" can be scripted (status >= 0) and counted.
class RecordingTrader : public QelmTrade::ITrade {
 public:
  explicit RecordingTrader(QelmTrade::ITrade* target) : target_(target) {}

  std::vector<SentRequest> sent() const;
  // Gate commands other than "CONNECTION_STATUS", in order.
  QStringList commands() const;
  QStringList funcids() const;
  int count(const std::string& funcid) const;
  std::atomic<int> status{-1};
  std::atomic<int> statusCalls{0};
  // RequestAsyn fails (-1) for every request, or for one function id.
  std::atomic<bool> failSends{false};
  std::string failFuncid;

  bool Init() override { return target_->Init(); }
  bool Uninit() override { return target_->Uninit(); }
  QelmTrade::IRequest* PrepareRequest(const char* a, const char* f) override { return target_->PrepareRequest(a, f); }
  QelmTrade::ILoginSession* GetSession(const char* id) override { return target_->GetSession(id); }
  std::pair<bool, QelmTrade::ILoginSession*> Login(QelmTrade::IRequest* r) override { return target_->Login(r); }
  bool Logout(const char* id) override { return target_->Logout(id); }
  bool Request(QelmTrade::IRequest* request) override;
  int RequestAsyn(QelmTrade::IRequest* request) override;
  int LtsRequestAsyn(QelmTrade::IRequest* r) override { return target_->LtsRequestAsyn(r); }
  QStringList GetAccountsList() override { return target_->GetAccountsList(); }
  QString GetChoseCustId() override { return target_->GetChoseCustId(); }
  void SetChoseCustId(QString id) override { target_->SetChoseCustId(id); }
  QelmTrade::MyConfig* GetConfig() override { return target_->GetConfig(); }
  void SetConfig() override { target_->SetConfig(); }
  bool addSession(QString id, QelmTrade::ILoginSession* s) override { return target_->addSession(id, s); }
  bool CheckConnect(int kind) override { return target_->CheckConnect(kind); }
  int checkLocalCert(char* a, char* b, char* c, int d) override { return target_->checkLocalCert(a, b, c, d); }
  bool requestZocomm(char* command, void* out, int size) override;
  void* GetManageInfo() override { return target_->GetManageInfo(); }

 private:
  void record(QelmTrade::IRequest* request, bool async);
  QelmTrade::ITrade* target_;
  mutable std::mutex mutex_;
  std::vector<SentRequest> sent_;
  QStringList commands_;
};

struct SignOnResult {
  bool finished = false;
  bool ok = false;
  QString text;
  int finishes = 0;
  bool beforeReturn = false;
};

class LoginFixture : public tradertest::TraderFixture {
 protected:
  LoginFixture();
  ~LoginFixture() override;

  // The trader against the loopback gateway; g_pTrader is the recorder.
  void start(orvex::testing::GatewayServer::Knobs knobs = {});
  // One sign-on on a fresh session (branch `orgid`); waits for its end.
  SignOnResult signOn(const QString& account, const QString& password, const QString& system,
                      const char* orgid = "");

  std::unique_ptr<RecordingTrader> recorder;
  // Answers the account chooser of a unified sign-on.
  orvex::testing::DialogResponder responder;
};

}  // namespace logintest
