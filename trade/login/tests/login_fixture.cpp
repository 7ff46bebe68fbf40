#include "trade/login/tests/login_fixture.h"

#include <QDir>
#include <QFile>

#include <cstring>

#include "testing/wait.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/login_settings.h"
#include "trade/login/login_sso.h"
#include "trade/login/login_trader.h"
#include "trade/session/rts_request.h"

namespace logintest {

namespace {

const char kUnitsWithServices[] =
    "[DIVEZ]\nLine.0=L1\nUnitIDAlias=DIVEZ,KRVOJZJY,UC-RTS,HY-RTS,HZ-RTS,HS-RTS,ZYFK-RTS,T2-RTS\n[RUZUR]\nLine.0=L1\n";

const char kServices[] =
    "[0]\ntype=uc\nurl=uc/password\n[1]\ntype=uc\nurl=uc/sso\n[2]\ntype=uc\nurl=uc/other\n"
    "[3]\ntype=uc\nurl=uc/other\n[4]\ntype=zhlc\nurl=zhlc/holders\n[5]\ntype=zhlc\nurl=zhlc/accounts\n"
    "[6]\ntype=sfcg\nurl=sfcg/bank\n";

}  // namespace

void RecordingTrader::record(QelmTrade::IRequest* request, bool async) {
  SentRequest s;
  s.async = async;
  const char* funcid = request->GetStringParam("funcid", "");
  s.funcid = funcid ? funcid : "";
  s.service = request->property("RTS_TYPE").toString().toStdString();
  s.serverType = request->property("SERVER_TYPE").toInt();
  s.text = *static_cast<const std::string*>(request->GetRequest());
  if (auto* rts = dynamic_cast<CRtsRequest*>(request)) s.body = rts->GetRequestBody();
  std::lock_guard<std::mutex> lock(mutex_);
  sent_.push_back(std::move(s));
}

bool RecordingTrader::Request(QelmTrade::IRequest* request) {
  record(request, false);
  return target_->Request(request);
}

int RecordingTrader::RequestAsyn(QelmTrade::IRequest* request) {
  record(request, true);
  const char* funcid = request->GetStringParam("funcid", "");
  if (failSends || (!failFuncid.empty() && failFuncid == funcid)) {
    if (request->IsAutoDelete()) request->deleteLater();
    return -1;
  }
  return target_->RequestAsyn(request);
}

bool RecordingTrader::requestZocomm(char* command, void* out, int size) {
  if (command && std::strcmp(command, "CONNECTION_STATUS") != 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_ << QString::fromUtf8(command);
  }
  if (command && std::strcmp(command, "CONNECTION_STATUS") == 0) {
    ++statusCalls;
    const int scripted = status.load();
    if (scripted >= 0) {
      if (!out || size < 4) return false;
      std::memcpy(out, &scripted, sizeof scripted);
      return true;
    }
  }
  return target_->requestZocomm(command, out, size);
}

std::vector<SentRequest> RecordingTrader::sent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sent_;
}

QStringList RecordingTrader::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

QStringList RecordingTrader::funcids() const {
  QStringList out;
  for (const SentRequest& s : sent()) out << QString::fromStdString(s.funcid);
  return out;
}

int RecordingTrader::count(const std::string& funcid) const {
  int n = 0;
  for (const SentRequest& s : sent()) n += s.funcid == funcid;
  return n;
}

LoginFixture::LoginFixture() {
  units = kUnitsWithServices;
  zocomm::setTradeCredentialStore(orvex::platform::createMemoryCredentialStore());
  zocore::resetLoginSideSettings();
  QDir().mkpath(folders.homeFile("wt"));
  QFile file(folders.homeFile("wt/mv_service.ini"));
  file.open(QIODevice::WriteOnly);
  file.write(kServices);
}

LoginFixture::~LoginFixture() {
  g_pTrader = nullptr;
  zocomm::setTradeCredentialStore(nullptr);
  zocore::resetLoginSideSettings();
}

void LoginFixture::start(orvex::testing::GatewayServer::Knobs knobs) {
  startTrader(knobs);
  recorder = std::make_unique<RecordingTrader>(trader());
  g_pTrader = recorder.get();
}

SignOnResult LoginFixture::signOn(const QString& account, const QString& password, const QString& system,
                                  const char* orgid) {
  SignOnResult result;
  QelmTrade::ILoginSession* session = g_pTrader->GetSession(nullptr);
  session->GetUserInfo()->orgid = orgid;
  auto* sso = new LoginSSO(nullptr, session, account, password, system);
  bool returned = false;
  QObject::connect(sso, &LoginSSO::loginFinish, [&](bool ok, QString text) {
    result.finished = true;
    result.ok = ok;
    result.text = text;
    ++result.finishes;
    result.beforeReturn = !returned;
  });
  sso->ucLogin();
  returned = true;
  orvex::testing::waitUntil([&] { return result.finished; });
  // A second loginFinish would come from a late answer.
  orvex::testing::settle(50);
  delete sso;
  // The main session of a unified sign-on is never registered.
  bool registered = false;
  for (const QString& id : trader()->GetAccountsList())
    registered = registered || trader()->GetSession(id.toUtf8().constData()) == session;
  if (!registered) session->Release();
  return result;
}

}  // namespace logintest
