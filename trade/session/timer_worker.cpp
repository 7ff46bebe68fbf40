#include "trade/session/timer_worker.h"

#include <QTimer>
#include <QtDebug>

#include <chrono>
#include <string>
#include <thread>

#include "trade/module/pc_info.h"
#include "trade/module/trade_settings.h"
#include "trade/session/rts_do.h"
#include "trade/session/rts_session.h"
#include "trade/session/rts_trader.h"

TimerWorker::TimerWorker(CRtsTrader* trader)
    : session_(new CRtsSession()), trader_(trader), refreshMs_(zocomm::tradeSettings().serverIdRefreshMs) {
  session_->GetUserInfo()->orgid = "0001";
}

TimerWorker::~TimerWorker() { session_->Release(); }

void TimerWorker::run() {
  loadPcInfo();
  // The timer and its connection stay on this thread; each pass is handed
  // to the thread that owns the worker.
  QTimer timer;
  connect(&timer, &QTimer::timeout, &timer,
          [this] { QMetaObject::invokeMethod(this, &TimerWorker::updateAllServerId, Qt::QueuedConnection); });
  timer.start(refreshMs_);
  exec();
}

void TimerWorker::loadPcInfo() {
  qDebug("TimerWorker: begin to load pc info");
  PcInfo::collectMachine();
  PcInfo::getVersion();
  PcInfo::setMacSNO();
  PcInfo::setMacHD();
  PcInfo::setPcInfo();
  qDebug("TimerWorker: load pc info finish!");
}

void TimerWorker::updateAllServerId() {
  qDebug("更新核心号");
  for (CRtsSession* session : trader_->getAllSession()) {
    qDebug("更新核心号serverid: %s", session->GetUserInfo()->custid.c_str());
    updateServerIdAyn(session);
  }
}

void TimerWorker::updateServerIdAyn(CRtsSession* session) {
  const QelmTrade::UserInfo info = *session->GetUserInfo();
  if (!info.fundid.empty()) sendServerIdQuery(session, 0, info.fundid);
  if (!info.credit_fundid.empty()) sendServerIdQuery(session, 1, info.credit_fundid);
}

void TimerWorker::sendServerIdQuery(CRtsSession* session, int serverType, const std::string& fundid) {
  QelmTrade::IRequest* request = session->PrepareRequest("410312", 1);
  request->setProperty("serverType", serverType);
  request->setProperty("custid", QString::fromStdString(session->GetUserInfo()->custid));
  request->SetParam("inputid", fundid.c_str(), false);
  request->SetParam("inputtype", "Z", false);
  connect(request, &QelmTrade::IRequest::OnResponse, this, &TimerWorker::OnMessage);
  trader_->RequestAsyn(request);
}

void TimerWorker::OnMessage(const QelmTrade::IResponse* answer) {
  auto* request = qobject_cast<QelmTrade::IRequest*>(sender());
  if (!request || !answer || answer->errorcode() < 0 || answer->funcid() != 410312) return;
  const int serverType = request->property("serverType").toInt();
  const QByteArray custid = request->property("custid").toString().toUtf8();
  QelmTrade::ILoginSession* session = trader_->GetSession(custid.constData());
  if (!session || !answer->is_array()) return;
  const char* serverid = answer->GetArrayStringField(0, "serverid", nullptr);
  if (!serverid) return;
  if (serverType == 1) session->GetUserInfo()->credit_serverid = serverid;
  if (serverType == 0) session->GetUserInfo()->serverid = serverid;
}

int TimerWorker::getRTSInfo() {
  char divez[] = "DIVEZ";
  char ruzur[] = "RUZUR";
  // Bounded by the request time-out: without a link the request is not made.
  const int64_t until = zocomm::tradeClockNanos() + zocomm::tradeSettings().requestTimeoutMs * 1000000;
  while (RtsDo::checkConnection(divez) == 0 && RtsDo::checkConnection(ruzur) == 0) {
    if (zocomm::tradeClockNanos() > until) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  QelmTrade::IRequest* request = session_->PrepareRequest("801", 5);
  request->SetParam("zo_version", PcInfo::getVersion().toUtf8().constData(), false);
  connect(request, &QelmTrade::IRequest::OnResponse, this, &TimerWorker::OnMessage);
  return trader_->RequestAsyn(request);
}
