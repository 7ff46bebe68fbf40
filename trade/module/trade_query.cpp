// The trade-mark query service: queries on group "Global", topic
// "TradeQuery", for the account shown in the trade window of the query's
// screen, answered on topic "TradeQuery" of the screen's group. Debug lines
// name commands and sizes, never the rows. GUI thread only.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/controls/trade_interface.h"
#include "common/platform/apphome.h"
#include "trade/module/mem_cache.h"
#include "trade/module/trade_mng.h"

namespace {

const QByteArray kGlobal = QByteArrayLiteral("Global");
const QByteArray kTradeQuery = QByteArrayLiteral("TradeQuery");
const QByteArray kTradeNotify = QByteArrayLiteral("TradeNotify");
const QByteArray kUserLogin = QByteArrayLiteral("USERLOGIN");
const QByteArray kAccountChanged = QByteArrayLiteral("AccountChanged");
// Waiting queries are asked again this often after a login, this many times.
constexpr int kRetryMs = 1000;
constexpr int kRetries = 10;

QString member(const QJsonObject& query, const char* name) {
  const QJsonValue value = query.value(QLatin1String(name));
  return value.isString() ? value.toString() : QString();
}

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

void logAnswer(const char* what, const QByteArray& text) { qDebug("%s%d bytes", what, int(text.size())); }

}  // namespace

void CMemCache::Init() {
  InitSqLiteDb();
  if (endpoint_) return;
  endpoint_ = new LocalCommunication::EndPoint();
  endpoint_->connect(orvex::platform::applicationDirPath());
  connect(endpoint_, &LocalCommunication::EndPoint::messageReceived, this, &CMemCache::onModuleMessage);
  endpoint_->subscribe(kGlobal, QList<QByteArray>{kTradeQuery, kTradeNotify, kUserLogin, kAccountChanged});
  if (!retry_) {
    // Not a child: it goes with the service (Release), before the object.
    retry_ = new QTimer;
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &CMemCache::retryWaiting);
  }
}

void CMemCache::retryWaiting() {
  if (waiting_.empty() || ++retries_ > kRetries) {
    retry_->stop();
    return;
  }
  // Each goes through the service again; one whose screen has no account
  // yet waits once more.
  std::map<std::tuple<QString, QString, QString>, QByteArray> queries;
  queries.swap(waiting_);
  for (const auto& entry : queries) onModuleMessage(kTradeQuery, entry.second, kGlobal);
  if (!waiting_.empty()) return;
  qInfo("trade marks: chart queries asked again (%d)", int(queries.size()));
  retry_->stop();
}

void CMemCache::publish(const QString& screenId, const QByteArray& message) {
  if (endpoint_) endpoint_->sendMessage(screenId.toUtf8(), kTradeQuery, message);
}

void CMemCache::onModuleMessage(QByteArray topic, QByteArray message, QByteArray) {
  const QJsonDocument doc = QJsonDocument::fromJson(message);
  if (!doc.isObject()) return;
  if (topic == kTradeNotify) {
    // The trading of a security changed: the orders shown are old now.
    qDebug("TradeNotify: %d bytes", int(message.size()));
    QString custid;
    if (screenSession(member(doc.object(), "screenId"), &custid)) refreshOrdersFromRTS(custid);
    return;
  }
  if (topic == kUserLogin || topic == kAccountChanged) {
    retries_ = 0;
    if (retry_ && !waiting_.empty()) retry_->start();
    return;
  }
  if (topic != kTradeQuery) return;
  const QJsonObject query = doc.object();
  const QString screenId = member(query, "screenId");
  QString custid;
  QelmTrade::ILoginSession* session = screenSession(screenId, &custid);
  if (!session) {
    // A chart made before the login: its query is answered once there is
    // an account (a cancel is never kept for later).
    const QString cmd = member(query, "cmd");
    if (cmd != QLatin1String("EntrustCancel") && !screenId.isEmpty())
      waiting_[{screenId, cmd, member(query, "stkcode")}] = message;
    return;
  }
  const QelmTrade::UserInfo& user = *session->GetUserInfo();
  const QString stkcode = member(query, "stkcode");
  const QString key = getLongFundid(QString::fromStdString(user.fundid), QString::fromStdString(user.orgid),
                                    QStringLiteral("03")) +
                      QLatin1Char(':') + stkcode;
  const QString cmd = member(query, "cmd");
  if (cmd == QLatin1String("HistoryTrade")) {
    pendingCode_ = stkcode;
    pendingStart_ = member(query, "start");
    pendingEnd_ = member(query, "end");
    checkDBCache(QStringLiteral("411513"), custid, QString::fromStdString(user.fundid), stkcode, pendingStart_,
                 pendingEnd_, screenId);
  } else if (cmd == QLatin1String("TodayTrade") || cmd == QLatin1String("EntrustTodayTrade")) {
    watchers_[{screenId, cmd}].insert(stkcode);
    bool empty;
    {
      Lock lock(lock_);
      empty = orders_.empty();
    }
    if (empty) getOrderAccFromRTS(custid);
    answerOrders(cmd, key, stkcode, screenId);
  } else if (cmd == QLatin1String("HolderCostPrice")) {
    QString row;
    {
      Lock lock(lock_);
      auto found = positions_.find(key);
      if (found == positions_.end()) return;
      row = found->second;
    }
    const QByteArray text = compact(QJsonObject{
        {"cmd", cmd}, {"data", QJsonDocument::fromJson(row.toUtf8()).object()}});
    logAnswer("HolderCostPrice Data: ", text);
    publish(screenId, text);
  } else if (cmd == QLatin1String("EntrustCancel")) {
    CancelOrderFromRTS(custid, member(query, "ordersno"), member(query, "orderdate"), screenId,
                       member(query, "objectId"));
  } else {
    qDebug("No service");
  }
}

void CMemCache::answerOrders(const QString& cmd, const QString& key, const QString& stkcode,
                             const QString& screenId) {
  const bool filledOnly = cmd == QLatin1String("TodayTrade");
  std::map<QString, QString> filed;
  {
    Lock lock(lock_);
    auto found = orders_.find(key);
    if (found == orders_.end()) {
      if (!filledOnly) publish(screenId, QByteArrayLiteral("{}"));
      return;
    }
    filed = found->second;
  }
  QJsonArray data;
  for (const auto& entry : filed) {
    const QJsonObject row = QJsonDocument::fromJson(entry.second.toUtf8()).object();
    if (filledOnly && (row.value(QLatin1String("orderstatus")) != QJsonValue(QStringLiteral("8")) ||
                       row.value(QLatin1String("stkcode")) != QJsonValue(stkcode)))
      continue;
    data.append(row);
  }
  const QByteArray text = compact(QJsonObject{{"cmd", cmd}, {"stkcode", stkcode}, {"data", data}});
  logAnswer(filledOnly ? "TodayTrade Data: " : "EntrustTodayTrade Data: ", text);
  publish(screenId, text);
}

void CMemCache::sendMsg(const QString& stkcode, const QString& start, const QString& end,
                        const QString& screenId) {
  const QByteArray text =
      compact(QJsonObject{{"cmd", "HistoryTrade"}, {"stkcode", stkcode}, {"data", getHisBsFromdb(stkcode, start, end)}});
  logAnswer("HistoryTrade Data: ", text);
  publish(screenId, text);
}

bool CMemCache::getOrderAccFromRTS(const QString& custid) {
  QelmTrade::ITrade* trader = CTradeMng::GetInstance()->trader();
  QelmTrade::ILoginSession* session = trader ? trader->GetSession(custid.toUtf8().constData()) : nullptr;
  if (!session) return true;
  QelmTrade::IRequest* request = session->PrepareRequest("410510", 1);
  if (!request) return true;
  const std::string fundid = session->GetUserInfo()->fundid;
  request->SetParam("market", "", false);
  request->SetParam("fundid", fundid.c_str(), false);
  request->SetParam("stkcode", "", false);
  request->SetParam("qryflag", "0", false);
  request->SetParam("count", "2000", false);
  for (const char* name : {"poststr", "secuid", "ordersno", "bankcode"}) request->SetParam(name, "", false);
  trader->RequestAsyn(request);
  return true;
}

void CMemCache::dropCached(const char* funcid) {
  // The test setCache files today's orders by.
  Lock lock(lock_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (zocomm::cacheKeyBody(it->first).find(funcid) != std::string::npos)
      it = entries_.erase(it);
    else
      ++it;
  }
}

bool CMemCache::refreshOrdersFromRTS(const QString& custid) {
  QelmTrade::ITrade* trader = CTradeMng::GetInstance()->trader();
  QelmTrade::ILoginSession* session = trader ? trader->GetSession(custid.toUtf8().constData()) : nullptr;
  if (!session) return false;
  QelmTrade::IRequest* request = session->PrepareRequest("410510", 1);
  if (!request) return false;
  // A cached answer would be the one the refresh is to replace.
  dropCached("410510");
  const std::string fundid = session->GetUserInfo()->fundid;
  request->SetParam("market", "", false);
  request->SetParam("fundid", fundid.c_str(), false);
  request->SetParam("stkcode", "", false);
  request->SetParam("qryflag", "0", false);
  request->SetParam("count", "2000", false);
  for (const char* name : {"poststr", "secuid", "ordersno", "bankcode"}) request->SetParam(name, "", false);
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CMemCache::OnMessage);
  ++refreshing_;
  if (trader->RequestAsyn(request) > 0) return true;
  --refreshing_;
  return false;
}

void CMemCache::republishOrders() {
  for (const auto& [watcher, codes] : watchers_) {
    const QString& screenId = watcher.first;
    QelmTrade::ILoginSession* session = screenSession(screenId);
    if (!session) continue;
    const QelmTrade::UserInfo& user = *session->GetUserInfo();
    const QString prefix = getLongFundid(QString::fromStdString(user.fundid), QString::fromStdString(user.orgid),
                                         QStringLiteral("03")) +
                           QLatin1Char(':');
    for (const QString& code : codes) answerOrders(watcher.second, prefix + code, code, screenId);
  }
}

bool CMemCache::getStkAssetFromRTS(const std::string& custid) {
  QelmTrade::ITrade* trader = CTradeMng::GetInstance()->trader();
  QelmTrade::ILoginSession* session = trader ? trader->GetSession(custid.c_str()) : nullptr;
  if (!session) return false;
  QelmTrade::IRequest* request = session->PrepareRequest("410503", 1);
  if (!request) return false;
  for (const char* name : {"market", "fundid", "stkcode"}) request->SetParam(name, "", false);
  request->SetParam("qryflag", "1", false);
  request->SetParam("count", "2000", false);
  request->SetParam("poststr", "", false);
  request->SetParam("secuid", "", false);
  trader->RequestAsyn(request);
  return true;
}

// Only an order filed among the account's today orders may be cancelled
// from the bus: any endpoint can publish on it.
void CMemCache::CancelOrderFromRTS(const QString& custid, const QString& ordersno, const QString& orderdate,
                                   const QString& screenId, const QString& objectId) {
  QelmTrade::ITrade* trader = CTradeMng::GetInstance()->trader();
  QelmTrade::ILoginSession* session = trader ? trader->GetSession(custid.toUtf8().constData()) : nullptr;
  if (!session) return;
  const QelmTrade::UserInfo& user = *session->GetUserInfo();
  const QString prefix = getLongFundid(QString::fromStdString(user.fundid), QString::fromStdString(user.orgid),
                                       QStringLiteral("03")) +
                         QLatin1Char(':');
  bool filed = false;
  if (!ordersno.isEmpty() && prefix.size() > 1) {
    Lock lock(lock_);
    for (auto it = orders_.lower_bound(prefix); it != orders_.end() && it->first.startsWith(prefix); ++it)
      if (it->second.count(ordersno)) filed = true;
  }
  if (!filed) {
    publishNotSent(ordersno, screenId, objectId);
    return;
  }
  QelmTrade::IRequest* request = session->PrepareRequest("410413", 1);
  if (!request) {
    publishNotSent(ordersno, screenId, objectId);
    return;
  }
  request->setProperty("screenId", screenId);
  request->setProperty("objectId", objectId);
  request->SetParam("custid", user.custid.c_str(), false);
  request->SetParam("moneytype", "0", false);
  request->SetParam("fundid", user.fundid.c_str(), false);
  request->SetParam("orderdate", orderdate.toLatin1().constData(), false);
  request->SetParam("ordersno", ordersno.toLatin1().constData(), false);
  request->SetParam("bankpwd", "", false);
  request->setProperty("custid", custid);
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CMemCache::OnMessage);
  if (trader->RequestAsyn(request) <= 0) publishNotSent(ordersno, screenId, objectId);
}

void CMemCache::publishNotSent(const QString& ordersno, const QString& screenId, const QString& objectId) {
  publish(screenId, compact(QJsonObject{{"cmd", "EntrustCancel"},
                                        {"orderno", ordersno},
                                        {"msg", QStringLiteral("请求失败")},
                                        {"success", false},
                                        {"errcode", -1},
                                        {"objectId", objectId}}));
}

void CMemCache::answerCancel(const QelmTrade::IResponse* answer, const QString& screenId,
                             const QString& objectId) {
  QJsonArray data;
  for (int i = 0; i < answer->GetArraySize(); ++i) {
    const char* msgok = answer->GetArrayStringField(i, "msgok", "");
    data.append(QString::fromUtf8(msgok ? msgok : ""));
  }
  const char* msg = answer->errmsg();
  // The session's time-out answer carries its own text, no message; the
  // cancel may have been carried out all the same.
  const bool timedOut = !answer->success() && answer->errorcode() == QelmTrade::kTimedOutCode;
  const QString shown = timedOut ? QStringLiteral("撤单请求超时，结果未知，委托状态将在刷新后显示")
                                 : QString::fromUtf8(msg ? msg : "");
  const QByteArray text = compact(QJsonObject{{"cmd", "EntrustCancel"},
                                              {"success", answer->success()},
                                              {"errcode", answer->errorcode()},
                                              {"msg", shown},
                                              {"objectId", objectId},
                                              {"data", data}});
  logAnswer("CMemCache::OnMessage410413 ", text);
  publish(screenId, text);
}

void CMemCache::OnMessage(const QelmTrade::IResponse* answer) {
  if (!answer) return;
  // The sending request names the function, so time-out and network
  // answers (which carry none) still move a history walk on.
  auto* request = qobject_cast<QelmTrade::IRequest*>(sender());
  const char* named = request ? request->GetStringParam("funcid", "") : answer->sfuncid();
  const QString funcid = QString::fromUtf8(named ? named : "");
  const QString screenId = request ? request->property("screenId").toString() : QString();
  if (funcid == QLatin1String("411513")) {
    onHistoryAnswer(answer, screenId);
  } else if (funcid == QLatin1String("410413")) {
    answerCancel(answer, screenId, request ? request->property("objectId").toString() : QString());
    // Cancelled or not, the order's state is the gateway's to tell.
    if (request) refreshOrdersFromRTS(request->property("custid").toString());
  } else if (funcid == QLatin1String("410510")) {
    // Filed by the trader's cache before this slot runs.
    if (refreshing_ > 0) --refreshing_;
    republishOrders();
  }
}
