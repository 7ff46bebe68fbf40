#include "rights/auth_implement.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/platform/apphome.h"
#include "rights/auth_settings.h"
#include "rights/machine_identity.h"
#include "common/platform/file_kind.h"

using orvex::rights::AuthAnswer;
using orvex::rights::authSettings;
using orvex::rights::CommandMembers;

namespace {

QString utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// INI values holding a comma come back as a list; the entry is the whole text.
QString iniText(const QVariant& value) {
  if (value.type() == QVariant::StringList)
    return value.toStringList().join(QLatin1Char(','));
  return value.toString();
}

// A server address for the log: the path carries the account id.
QString serverOnly(const QUrl& url) {
  return url
      .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
      .toString();
}

}  // namespace

CAuthImplement::CAuthImplement()
    : m_socket(std::make_unique<QWebSocket>(QString(), QWebSocketProtocol::Version13)),
      m_heartbeat(std::make_unique<QTimer>()),
      m_reconnect(std::make_unique<QTimer>()) {
  m_mac = orvex::rights::machineMac();
  m_cpuId = orvex::rights::machineCpuId();
  m_reconnect->setSingleShot(true);
  m_reconnect->setTimerType(Qt::CoarseTimer);
  // The answer handler must come first: login's wait ends on the same signal.
  connect(m_socket.get(), &QWebSocket::textMessageReceived, this, &CAuthImplement::textMessageReceived);
  connect(m_socket.get(), &QWebSocket::connected, this, &CAuthImplement::connected);
  connect(m_socket.get(), &QWebSocket::disconnected, this, &CAuthImplement::disconnected);
  connect(m_heartbeat.get(), &QTimer::timeout, this, &CAuthImplement::heartbeat);
  connect(m_reconnect.get(), &QTimer::timeout, this, &CAuthImplement::reopen);
}

CAuthImplement::~CAuthImplement() {
  logout();
  m_heartbeat->stop();
  m_reconnect->stop();
  // Closing the socket below must not reach the handlers of a dying client.
  disconnect(m_socket.get(), nullptr, this, nullptr);
  m_heartbeat.reset();
  m_reconnect.reset();
  m_socket.reset();
}

bool CAuthImplement::loadConfig(const char* path) {
  const QString file = path ? utf8(path) : orvex::platform::applicationDirPath() + QStringLiteral("/auth.ini");
  const QFileInfo info(file);
  if (!orvex::platform::plainFileAt(file, "rights settings"))
    return false;
  QSettings ini(info.absoluteFilePath(), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("Auth"));
  m_servers.clear();
  m_passwordType = ini.value(QStringLiteral("encodetype"), 1).toInt();
  const int total = ini.value(QStringLiteral("Total"), 0).toInt();
  // Only keys present are looked at, so a huge "Total" costs nothing.
  QMap<int, QString> entries;
  const QStringList keys = ini.childKeys();
  for (const QString& key : keys) {
    if (!key.startsWith(QLatin1String("Server")))
      continue;
    bool ok = false;
    const int n = key.mid(6).toInt(&ok);
    if (ok && n >= 1 && n <= total && key == QStringLiteral("Server%1").arg(n))
      entries.insert(n, iniText(ini.value(key)));
  }
  for (const QString& entry : qAsConst(entries)) {
    if (!entry.isEmpty())
      m_servers.append(entry);
  }
  return !m_servers.isEmpty();
}

bool CAuthImplement::login(const char* id, const char* password, const char* campaignId, const char*,
                           const char** error) {
  // Events run while login waits; a call from one of them would reopen the
  // socket under the waiting call, so it is turned away.
  if (m_inLogin) {
    qWarning().noquote() << tr("认证正在进行，忽略重复登录");
    if (error)
      *error = m_error.constData();
    return false;
  }
  const QScopedValueRollback<bool> inLogin(m_inLogin, true);
  m_error = tr("认证服务器配置不正确").toUtf8();
  if (!m_servers.isEmpty()) {
    logout();
    m_reconnect->stop();
    m_accountId = utf8(id);
    const char* pw = password ? password : "";
    m_passwordDigest = orvex::rights::passwordDigest(QByteArray::fromRawData(pw, int(std::strlen(pw))));
    m_campaignId = utf8(campaignId);
    for (const QString& entry : qAsConst(m_servers)) {
      // The account id is one path segment: escape it so it cannot end the
      // path or start a query or fragment.
      const QUrl url(entry + QString::fromLatin1(QUrl::toPercentEncoding(m_accountId)), QUrl::TolerantMode);
      if (!acceptsAddress(url))
        continue;
      if (awaitAnswer(url)) {
        if (m_online && m_heartbeatSeconds > 0)
          startHeartbeat();
        break;
      }
      m_online = false;
      m_error = tr("连接认证服务器超时").toUtf8();
      closeSocket();
    }
  }
  if (error)
    *error = m_error.constData();
  return m_online;
}

bool CAuthImplement::acceptsAddress(const QUrl& url) const {
  const QString scheme = url.scheme();
  if (scheme.compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0)
    return true;
  if (scheme.compare(QLatin1String("ws"), Qt::CaseInsensitive) == 0 && authSettings().allowPlainWebSocket)
    return true;
  qWarning().noquote() << tr("认证服务器地址不安全，已跳过") << serverOnly(url);
  return false;
}

void CAuthImplement::prepareTls() {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + authSettings().extraCaCertificates);
  m_socket->setSslConfiguration(tls);
}

// Opens the socket on url and waits for the first frame or the time limit.
bool CAuthImplement::awaitAnswer(const QUrl& url) {
  QEventLoop loop;
  connect(m_socket.get(), &QWebSocket::textMessageReceived, &loop, [&loop] { loop.exit(1); });
  if (url.scheme().compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0)
    prepareTls();
  openSocket(url);
  QTimer::singleShot(authSettings().loginWaitMs, Qt::CoarseTimer, &loop, &QEventLoop::quit);
  return loop.exec() == 1;
}

void CAuthImplement::openSocket(const QUrl& url) {
  m_lastOpen.start();
  m_socket->open(url);
}

void CAuthImplement::closeSocket() { m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString()); }

void CAuthImplement::startHeartbeat() {
  const qint64 ms = qint64(m_heartbeatSeconds) * authSettings().heartbeatUnitMs;
  m_heartbeat->start(int(std::min<qint64>(ms, INT_MAX)));
}

void CAuthImplement::sendCommand(const CommandMembers& members) {
  m_socket->sendTextMessage(QString::fromLatin1(orvex::rights::encodeCommand(members)));
  m_socket->flush();
}

QString CAuthImplement::serverLabel() const { return serverOnly(m_socket->requestUrl()); }

void CAuthImplement::connected() {
  sendCommand({{QStringLiteral("cmd"), QStringLiteral("login")},
               {QStringLiteral("encodetype"), QString::number(m_passwordType)},
               {QStringLiteral("id"), m_accountId},
               {QStringLiteral("pwd"), QString::fromLatin1(m_passwordDigest)},
               {QStringLiteral("mac"), m_mac},
               {QStringLiteral("cpu"), m_cpuId},
               {QStringLiteral("diskid"), m_diskId},
               {QStringLiteral("campainid"), m_campaignId},
               {QStringLiteral("otherinfo"), QString()}});
  qDebug().noquote() << tr("连上认证服务器") << serverLabel();
  m_wasConnected = true;
}

void CAuthImplement::textMessageReceived(const QString& message) {
  const std::optional<AuthAnswer> answer = orvex::rights::decodeAnswer(message);
  if (!answer)
    return;
  applyAnswer(*answer);
  if (!m_online) {
    closeSocket();
    qDebug().noquote() << tr("认证失败:") << QString::fromUtf8(m_error);
  }
  qDebug().noquote() << tr("收到认证服务器消息") << (m_online ? "true" : "false") << QString::fromUtf8(m_error)
                     << "info bytes" << m_rightInfo.size();
}

void CAuthImplement::applyAnswer(const AuthAnswer& a) {
  m_online = a.result != 0;
  m_error = a.reason.toUtf8();
  m_accountId = a.nickname;
  m_name = a.name.toUtf8();
  m_onlineToken = a.online;
  m_token = a.online.toUtf8();
  m_startDate = a.startDate;
  m_endDate = a.endDate;
  m_rightInfo = a.info.toUtf8();
  m_level = a.level;
  m_heartbeatSeconds = a.checkUnique;
}

void CAuthImplement::heartbeat() {
  if (m_socket->state() == QAbstractSocket::ConnectedState && m_online) {
    sendCommand({{QStringLiteral("cmd"), QStringLiteral("unique")},
                 {QStringLiteral("id"), m_accountId},
                 {QStringLiteral("online"), m_onlineToken}});
    return;
  }
  m_heartbeat->stop();
}

bool CAuthImplement::logout() {
  if (m_socket->state() != QAbstractSocket::ConnectedState || !m_online)
    return false;
  sendCommand({{QStringLiteral("cmd"), QStringLiteral("logout")},
               {QStringLiteral("id"), m_accountId},
               {QStringLiteral("online"), m_onlineToken}});
  return true;
}

void CAuthImplement::disconnected() {
  const bool was = m_wasConnected.exchange(false);
  qWarning().noquote() << tr("与认证服务器通讯断开") << serverLabel() << "last state" << (was ? "true" : "false");
  if (!m_online)
    return;
  closeSocket();
  scheduleReopen(was ? 0 : authSettings().reconnectDelayMs);
}

// A drop right after the login went out is retried at once, but never sooner
// than the least gap after the previous opening.
void CAuthImplement::scheduleReopen(int delayMs) {
  const qint64 sinceOpen = m_lastOpen.isValid() ? m_lastOpen.elapsed() : LLONG_MAX;
  const qint64 gapLeft = authSettings().minReconnectGapMs - std::min<qint64>(sinceOpen, INT_MAX);
  m_reconnect->start(int(std::max<qint64>({qint64(delayMs), gapLeft, 0})));
}

void CAuthImplement::reopen() {
  if (m_online && m_socket->state() == QAbstractSocket::UnconnectedState)
    openSocket(m_socket->requestUrl());
}

bool CAuthImplement::unique() { return m_online; }
const char* CAuthImplement::error() { return m_error.constData(); }
const char* CAuthImplement::nickname() { return m_name.constData(); }
const char* CAuthImplement::token() { return m_token.constData(); }
int32_t CAuthImplement::level() { return m_level; }
const char* CAuthImplement::rightInfo() { return m_rightInfo.constData(); }
int64_t CAuthImplement::registerDate() { return m_startDate.isValid() ? m_startDate.toSecsSinceEpoch() : 0; }
int64_t CAuthImplement::expiredDate() { return m_endDate.isValid() ? m_endDate.toSecsSinceEpoch() : 0; }

bool CAuthImplement::heartbeatRunning() const { return m_heartbeat->isActive(); }
int CAuthImplement::heartbeatIntervalMs() const { return m_heartbeat->interval(); }
QAbstractSocket::SocketState CAuthImplement::socketState() const { return m_socket->state(); }
