// The trader's life, sessions, accounts and configuration. Sending,
// answers and time-outs are in trader_dispatch.cpp.
#include "trade/session/rts_trader.h"

#include <QDir>
#include <QtDebug>

#include "common/dialogs/wr_config_file.h"
#include "common/platform/apphome.h"
#include "trade/module/trade_mng.h"
#include "trade/session/rts_do.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_session.h"
#include "trade/session/timer_worker.h"
#include "trade/session/trader_cache.h"

std::atomic<CRtsTrader*> CRtsTrader::m_pFTrade{nullptr};

namespace {

const QString kConfigFile = QStringLiteral("wt_config.ini");
char kDivez[] = "DIVEZ";
char kRuzur[] = "RUZUR";

std::string rowText(const QelmTrade::IResponse& answer, const char* name) {
  const char* value = answer.GetArrayStringField(0, name, "");
  return value ? value : "";
}

}  // namespace

CRtsTrader::CRtsTrader() {
  m_pFTrade = this;
  if (const int rc = RtsDo::initMorvane())
    qWarning("trade gateway client did not start (%d): see rts/mvlog", rc);
  LtsDo::initLts(reinterpret_cast<void*>(&Lts_EventCallback), reinterpret_cast<void*>(&Lts_MessageCallback));
  zocomm::traderCache().Init();
  WRConfigFile reader;
  reader.ReadConfigInitFile(kConfigFile, configDir(), &config_);
}

CRtsTrader::~CRtsTrader() {
  stopThreads();
  zocomm::traderCache().Release();
  // The gateway's answer threads are joined before the callbacks lose the
  // trader, so none of them is still using it once it is gone.
  RtsDo::cleanMorvane();
  CRtsTrader* self = this;
  m_pFTrade.compare_exchange_strong(self, nullptr);
  // Sessions still registered end with the trader rather than leak.
  for (CRtsSession* session : sessions_) session->Release();
}

QString CRtsTrader::configDir() {
  return orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("wt");
}

bool CRtsTrader::Init() {
  Uninit();
  RtsDo::setAsysHandle(reinterpret_cast<void*>(&AsynRequestCallback));
  stop_.store(false);
  timeoutFinished_.store(false);
  timeoutThread_ = std::thread(&CRtsTrader::checkTimeoutProc, this);
  worker_ = new TimerWorker(this);
  worker_->start(QThread::InheritPriority);
  return true;
}

bool CRtsTrader::Uninit() {
  stopThreads();
  return true;
}

QelmTrade::IRequest* CRtsTrader::PrepareRequest(const char*, const char* funcid) {
  auto* request = new CRtsRequest();
  request->SetParam("funcid", funcid ? funcid : "", false);
  return request;
}

QelmTrade::ILoginSession* CRtsTrader::GetSession(const char* custId) {
  if (!custId) return new CRtsSession();
  Lock lock(sessionLock_);
  return sessions_.value(QString::fromUtf8(custId), nullptr);
}

QList<CRtsSession*> CRtsTrader::getAllSession() {
  Lock lock(sessionLock_);
  return sessions_.values();
}

std::pair<bool, QelmTrade::ILoginSession*> CRtsTrader::Login(QelmTrade::IRequest* request) {
  if (!request) return {false, nullptr};
  if (!request->GetStringParam("inputid", nullptr) || !request->GetStringParam("orgid", nullptr)) {
    // Handed over but never sent: an auto-delete request ends here too.
    if (request->IsAutoDelete()) request->deleteLater();
    return {false, nullptr};
  }
  // Request may schedule the request's deletion; the answer is read before
  // control returns to the event loop.
  if (!Request(request)) return {false, nullptr};
  const QelmTrade::IResponse& answer = *request->GetResponse();
  const QString custid = QString::fromStdString(rowText(answer, "custid"));
  bool again = false;
  CRtsSession* session = nullptr;
  {
    Lock lock(sessionLock_);
    session = sessions_.value(custid, nullptr);
    if (!session) {
      session = new CRtsSession();
      session->SetLoginData(*request, answer);
      sessions_.insert(custid, session);
      accounts_.append(custid);
    } else if (session->isReLogin(rowText(answer, "fundid"), rowText(answer, "orgid"))) {
      again = true;
    } else {
      session->UpdateLoginData(*request, answer);
    }
  }
  session->UpdateServerId();
  CTradeMng::GetInstance()->notifyUserLogin(custid, QString::fromStdString(rowText(answer, "fundid")));
  return {again, session};
}

bool CRtsTrader::Logout(const char* custId) {
  if (!custId) return false;
  const QString key = QString::fromUtf8(custId);
  CRtsSession* session = nullptr;
  QStringList accounts;
  {
    Lock lock(sessionLock_);
    auto found = sessions_.find(key);
    if (found == sessions_.end()) return false;
    session = found.value();
    sessions_.erase(found);
    accounts_.removeOne(key);
    accounts = accounts_;
  }
  session->Release();
  emit CTradeMng::GetInstance()->accountsChanged(accounts);
  return true;
}

QStringList CRtsTrader::GetAccountsList() {
  Lock lock(sessionLock_);
  return accounts_;
}

QString CRtsTrader::GetChoseCustId() { return chosenCustId_; }

void CRtsTrader::SetChoseCustId(QString custId) { chosenCustId_ = custId; }

QelmTrade::MyConfig* CRtsTrader::GetConfig() { return &config_; }

void CRtsTrader::SetConfig() {
  WRConfigFile writer;
  writer.WriteInitFile(kConfigFile, configDir(), &config_);
  emit CTradeMng::GetInstance()->configChanged();
}

// Only sessions this trader can own (made by GetSession) are registered.
bool CRtsTrader::addSession(QString custId, QelmTrade::ILoginSession* session) {
  auto* own = dynamic_cast<CRtsSession*>(session);
  if (!own) return false;
  CTradeMng* manager = CTradeMng::GetInstance();
  QStringList accounts;
  {
    Lock lock(sessionLock_);
    if (sessions_.contains(custId)) return false;
    sessions_.insert(custId, own);
    if (custId == manager->getVistorCustid()) return true;
    accounts_.append(custId);
    accounts = accounts_;
  }
  emit manager->accountsChanged(accounts);
  const QelmTrade::UserInfo* info = own->GetUserInfo();
  manager->notifyUserLogin(QString::fromStdString(info->custid), QString::fromStdString(info->fundid));
  return true;
}

bool CRtsTrader::CheckConnect(int kind) {
  if (kind != 0) return false;
  return RtsDo::checkConnection(kDivez) > 0 || RtsDo::checkConnection(kRuzur) > 0;
}

int CRtsTrader::checkLocalCert(char*, char*, char*, int) { return 0; }

void* CRtsTrader::GetManageInfo() {
  if (!manageInfo_) manageInfo_ = std::make_unique<ManageInfo>();
  return manageInfo_.get();
}
