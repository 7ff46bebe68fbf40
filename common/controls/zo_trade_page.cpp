/*
 * Gives a trade page its login session, its bus subscriptions and a limit on how often it
 * refreshes. The constructor joins the bus first and then looks up the session from the "custid"
 * in params; a later change of customer repeats that lookup and refreshes or clears the form.
 * Topics are subscribed under the current message group, so the group has to be set before them.
 */
#include "common/controls/zo_trade_page.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"

namespace {

// Text that is not a JSON object, or has no string "custid", yields an empty id.
QString custIdOf(const QString& params) {
  const QJsonDocument doc = QJsonDocument::fromJson(params.toUtf8());
  return doc.isObject() ? doc.object().value("custid").toString() : QString();
}

}  // namespace

CZoTradePage::CZoTradePage(QelmTrade::ITrade* trader, QString params, QWidget*)
    : QWidget(nullptr), m_pTrade(trader) {
  clock_ = [] { return qint64(QDateTime::currentDateTimeUtc().toSecsSinceEpoch()); };
  endpoint_ = new LocalCommunication::EndPoint();
  endpoint_->connect(orvex::platform::applicationDirPath());
  const QString custId = custIdOf(params);
  if (m_pTrade) m_pSession = m_pTrade->GetSession(custId.toUtf8().constData());
  Init();
  params_ = params;
}

CZoTradePage::~CZoTradePage() { delete endpoint_; }

bool CZoTradePage::setScreenGroup(QByteArray group) {
  screenGroup_ = group;
  return true;
}

bool CZoTradePage::setMessageGroup(QByteArray group) {
  messageGroup_ = group;
  return true;
}

// `stored` is cleared before subscribing, so after a failure the next call has nothing to
// unsubscribe.
bool CZoTradePage::resubscribe(QByteArray& stored, const QByteArray& topic) {
  if (!stored.isEmpty()) {
    endpoint_->unsubscribe(messageGroup_, stored);
    stored.clear();
  }
  if (!endpoint_->subscribe(messageGroup_, topic)) return false;
  stored = topic;
  return true;
}

bool CZoTradePage::setMultiTopic(QByteArray topic) { return resubscribe(multiTopic_, topic); }

bool CZoTradePage::setGroupTopic(QByteArray topic) { return resubscribe(groupTopic_, topic); }

void CZoTradePage::setCurrCustId(QString custId) {
  custId_ = custId;
  m_pSession = m_pTrade ? m_pTrade->GetSession(custId.toUtf8().constData()) : nullptr;
  if (m_pSession)
    RefreshFormInfo();
  else
    ClearFormInfo();
}

QString CZoTradePage::getCurrCustId() { return custId_; }

void CZoTradePage::setAccountsList(QStringList accounts) { accounts_ = accounts; }

QStringList CZoTradePage::getAccountsList() { return accounts_; }

bool CZoTradePage::RefreshTimeOut() {
  const qint64 now = clock_();
  // With an interval of 10, a refresh at second 100 makes 110 return false and 111 return true.
  if (now - lastRefresh_ <= refreshInterval_) return false;
  lastRefresh_ = now;
  return true;
}

void CZoTradePage::closeEvent(QCloseEvent* event) {
  // After this, setCurrCustId() finds no trader and clears the form.
  m_pTrade = nullptr;
  m_pSession = nullptr;
  QWidget::closeEvent(event);
}
