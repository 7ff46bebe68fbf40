#include "trade/session/rts_session.h"

#include <QJsonObject>

#include "trade/module/trade_mng.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string rowText(const QelmTrade::IResponse& answer, int row, const char* name) {
  const char* value = answer.GetArrayStringField(row, name, "");
  return value ? value : "";
}

std::string paramText(const QelmTrade::IRequest& request, const char* name) {
  const char* value = request.GetStringParam(name, "");
  return value ? value : "";
}

// The empty market lists every market's accounts as <prefix><market>:<account>.
QStringList listed(const std::map<std::string, QStringList>& holders, const char* market,
                   const QString& prefix) {
  if (!market) return {};
  if (*market) {
    auto found = holders.find(market);
    return found == holders.end() ? QStringList() : found->second;
  }
  QStringList all;
  for (const auto& [name, accounts] : holders)
    for (const QString& account : accounts)
      all << prefix + QString::fromStdString(name) + ':' + account;
  return all;
}

}  // namespace

CRtsSession::CRtsSession() : info_(std::make_unique<QelmTrade::UserInfo>()) { InitWfwService(); }

CRtsSession::~CRtsSession() = default;

void CRtsSession::Release() { delete this; }

bool CRtsSession::IsLogin() { return loggedIn_.load(); }

const char* CRtsSession::errormsg() { return errorMsg_.c_str(); }

// An empty kept form means no form was kept (no encoder, no digest): it
// matches nothing, not even an empty input.
bool CRtsSession::CheckPassword(const char* password) {
  if (!password || !*password) return false;
  Lock lock(lock_);
  const std::string& kept = info_->pwd_is_trdpwd ? info_->trdpwd : info_->sso_password;
  return !kept.empty() && kept == password;
}

QStringList CRtsSession::GetGdInfo(const char* market) {
  Lock lock(lock_);
  return listed(holders_, market, QStringLiteral("P"));
}

void CRtsSession::SetGdInfo(const char* market, const char* account) {
  if (!market || !account) return;
  Lock lock(lock_);
  holders_[market] << QString::fromLocal8Bit(account);
}

QStringList CRtsSession::GetCreditGdInfo(const char* market) {
  Lock lock(lock_);
  return listed(creditHolders_, market, QStringLiteral("R"));
}

void CRtsSession::SetCreditGdInfo(const char* market, const char* account) {
  if (!market || !*market) return;
  Lock lock(lock_);
  creditHolders_[market] << QString::fromLocal8Bit(account ? account : "");
}

QelmTrade::UserInfo* CRtsSession::GetUserInfo() { return info_.get(); }

bool CRtsSession::storeOutcome(const QelmTrade::IResponse& answer) {
  Lock lock(lock_);
  loggedIn_.store(answer.success());
  const char* message = answer.errmsg();
  errorMsg_ = message ? message : "";
  return answer.success();
}

// The first row's "creditflag" decides for every row; rows without both
// "market" and "secuid" are skipped; duplicates are kept.
void CRtsSession::appendHolders(const QelmTrade::IResponse& answer, const std::string& creditflag) {
  if (creditflag != "0" && creditflag != "1") return;
  auto& holders = creditflag == "0" ? holders_ : creditHolders_;
  for (int row = 0; row < answer.GetArraySize(); ++row) {
    const char* market = answer.GetArrayStringField(row, "market", nullptr);
    const char* secuid = answer.GetArrayStringField(row, "secuid", nullptr);
    if (market && secuid) holders[market] << QString::fromUtf8(secuid);
  }
}

void CRtsSession::SetLoginData(const QelmTrade::IRequest& request, const QelmTrade::IResponse& answer) {
  if (!storeOutcome(answer)) return;
  Lock lock(lock_);
  hardwareAddress_ = paramText(request, "netaddr");
  info_->trdpwd = paramText(request, "trdpwd");
  info_->custid = rowText(answer, 0, "custid");
  info_->orgid = rowText(answer, 0, "orgid");
  info_->systype += "012";
  const std::string creditflag = rowText(answer, 0, "creditflag");
  if (creditflag == "0") {
    info_->fundid = rowText(answer, 0, "fundid");
    info_->custname = rowText(answer, 0, "custname");
    info_->bankcode = rowText(answer, 0, "bankcode");
  } else if (creditflag == "1") {
    info_->credit_fundid = rowText(answer, 0, "fundid");
    info_->custname = rowText(answer, 0, "custname");
    info_->credit_bankcode = rowText(answer, 0, "bankcode");
  }
  appendHolders(answer, creditflag);
}

void CRtsSession::UpdateLoginData(const QelmTrade::IRequest&, const QelmTrade::IResponse& answer) {
  if (!storeOutcome(answer)) return;
  Lock lock(lock_);
  const std::string creditflag = rowText(answer, 0, "creditflag");
  const bool ordinary = creditflag == "0" && info_->fundid.empty();
  const bool credit = creditflag == "1" && info_->credit_fundid.empty();
  if (ordinary || credit) {
    (ordinary ? info_->fundid : info_->credit_fundid) = rowText(answer, 0, "fundid");
    info_->custname = rowText(answer, 0, "custname");
    (ordinary ? info_->bankcode : info_->credit_bankcode) = rowText(answer, 0, "bankcode");
    const QString tab = QString::fromStdString(creditflag);
    const QString custid = QString::fromStdString(info_->custid);
    CTradeMng* manager = CTradeMng::GetInstance();
    manager->sendMessage(QByteArrayLiteral("Vantro"),
                         {{"cmd", "changeFuncTab"}, {"funcTabId", tab}, {"custid", custid}});
    emit manager->changeFuncTab(tab, custid);
  }
  appendHolders(answer, creditflag);
}

bool CRtsSession::queryServerId(const std::string& fundid, std::string& serverid) {
  QelmTrade::ITrade* trader = CTradeMng::GetInstance()->trader();
  if (!trader) return false;
  QelmTrade::IRequest* request = PrepareRequest("410312", 1);
  request->SetParam("inputid", fundid.c_str(), false);
  request->SetParam("inputtype", "Z", false);
  // The answer is read before control returns to the event loop, which
  // would delete the request.
  if (!trader->Request(request)) return false;
  const QelmTrade::IResponse* answer = request->GetResponse();
  if (!answer || !answer->is_array()) return false;
  serverid = rowText(*answer, 0, "serverid");
  return true;
}

void CRtsSession::UpdateServerId() {
  std::string fundid, creditFundid, serverid;
  {
    Lock lock(lock_);
    fundid = info_->fundid;
    creditFundid = info_->credit_fundid;
  }
  if (!fundid.empty() && queryServerId(fundid, serverid)) {
    Lock lock(lock_);
    info_->serverid = serverid;
  }
  if (!creditFundid.empty() && queryServerId(creditFundid, serverid)) {
    Lock lock(lock_);
    info_->credit_serverid = serverid;
  }
}

bool CRtsSession::isReLogin(std::string fundid, std::string orgid) {
  Lock lock(lock_);
  return orgid == info_->orgid && (fundid == info_->fundid || fundid == info_->credit_fundid);
}

bool CRtsSession::CheckAccountInfo(const char* custid, const char* orgid) {
  if (!custid || !orgid) return false;
  Lock lock(lock_);
  return info_->custid == custid && info_->orgid == orgid;
}
