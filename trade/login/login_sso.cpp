// The sign-on chain up to the account query: pre-login 822, ticket
// W12100001, unified password 823, token W12100000 and the query 10201094.
#include "trade/login/login_sso.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtDebug>

#include <cstring>
#include <mutex>
#include <string>

#include "trade/gateway/mv_des.h"
#include "trade/login/login_failure.h"
#include "trade/login/login_settings.h"
#include "trade/login/login_trader.h"
#include "trade/login/request_wait.h"
#include "trade/login/response_relay.h"
#include "trade/login/sso_log.h"
#include "trade/module/pc_info.h"
#include "trade/module/trade_helpers.h"

namespace {

constexpr int kTerminalBuffer = 1024;
constexpr int kTerminalLimit = 504;  // its cipher text fills the buffer

const char kPreLoginService[] = "KRVOJZJY";

QByteArray local(const QString& text) { return text.toLocal8Bit(); }

void setParam(QelmTrade::IRequest* request, const char* name, const QByteArray& value) {
  request->SetParam(name, value.constData(), false);
}

// The first row's field, or empty.
QByteArray firstRow(const QelmTrade::IResponse* answer, const char* name) {
  const char* value = answer->GetArrayStringField(0, name, "");
  return QByteArray(value ? value : "");
}

// Copies a field into a fixed array; false when it does not fit.
template <size_t N>
bool copyField(char (&out)[N], const QByteArray& value) {
  if (static_cast<size_t>(value.size()) >= N) return false;
  std::memset(out, 0, N);
  std::memcpy(out, value.constData(), static_cast<size_t>(value.size()));
  return true;
}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

LoginSSO::LoginSSO(QObject* parent, QelmTrade::ILoginSession* session, QString account, QString password,
                   QString systemId)
    : QObject(parent),
      m_session(session),
      m_password(std::move(password)),
      m_account(std::move(account)),
      m_systemId(std::move(systemId)) {
  std::memset(m_hardInfo, 0, sizeof m_hardInfo);
  std::memset(m_validateCode, 0, sizeof m_validateCode);
  std::memset(m_yhzxPassword, 0, sizeof m_yhzxPassword);
  std::memset(m_passwordSm3, 0, sizeof m_passwordSm3);
  m_encodedPassword = EncodePasswordByPelvox(m_password);
  // The gate digests bufSize bytes: the UTF-8 length covers every character.
  const QByteArray bytes = m_password.toUtf8();
  const QJsonObject command{{"cmd", "RTS_MV_BUF_SM3"}, {"buf", m_password}, {"bufSize", bytes.size()}};
  QByteArray text = QJsonDocument(command).toJson(QJsonDocument::Compact);
  if (!g_pTrader || !g_pTrader->requestZocomm(text.data(), m_passwordSm3, sizeof m_passwordSm3)) {
    qDebug("一户通sm3密码失败");
    std::memset(m_passwordSm3, 0, sizeof m_passwordSm3);
  }
  text.fill('\0');
  Init();
}

LoginSSO::~LoginSSO() {
  qDebug("~LoginSSO");
  std::memset(m_passwordSm3, 0, sizeof m_passwordSm3);
  std::memset(m_yhzxPassword, 0, sizeof m_yhzxPassword);
}

void LoginSSO::Init() {
  m_mac = PcInfo::getMac();
  m_localIp = PcInfo::getLip();
}

void LoginSSO::finish(bool ok, const QString& text) {
  if (m_finished) return;
  m_finished = true;
  emit loginFinish(ok, text);
}

QString LoginSSO::getSType(const QString& account) {
  const int n = account.size();
  const QString head = account.left(2);
  if (n >= 12 && head == QLatin1String("65")) return QStringLiteral("1");
  if (n >= 15) return QStringLiteral("2");
  if (n >= 12 && n <= 14) return head == QLatin1String("57") ? QStringLiteral("5") : QStringLiteral("0");
  if (n == 10) {
    const QChar first = account.at(0);
    if (first == QLatin1Char('0')) return QStringLiteral("H");
    if (first == QLatin1Char('A')) return QStringLiteral("G");
    if (first == QLatin1Char('C')) return QStringLiteral("I");
  }
  return QStringLiteral("1");
}

QString LoginSSO::certType(const QString& kind) {
  if (kind == QLatin1String("2")) return QStringLiteral("0");
  if (kind == QLatin1String("5") || kind == QLatin1String("G") || kind == QLatin1String("H") ||
      kind == QLatin1String("I"))
    return QStringLiteral("1");
  return kind;
}

QString LoginSSO::longCustIdtoShort(const QString& clientId) {
  bool ok = false;
  const int value = clientId.right(12).toInt(&ok, 10);
  return ok ? QString::number(value) : QStringLiteral("0");
}

int LoginSSO::nodeNumber(const QString& sysNodeId, QString* serverId) {
  bool ok = false;
  int n = sysNodeId.toInt(&ok, 10);
  if (!ok) n = 0;
  if (n == 3) {
    if (serverId && !serverId->isEmpty()) *serverId = QString::number(serverId->toInt() - 1000);
    return 3;
  }
  if (n <= 0) return 9601;
  return n * 1000 + 1;
}

QString LoginSSO::encryptTerminalInfo(const QByteArray& text, const QByteArray& key) {
  if (text.isEmpty() || text.size() > kTerminalLimit || key.size() < 8) return QString();
  char buffer[kTerminalBuffer] = {};
  std::memcpy(buffer, text.constData(), static_cast<size_t>(text.size()));
  if (zocomm::encryptchar(buffer, text.size(), key.constData()) < 0) return QString();
  return QString::fromLatin1(buffer).toUpper();
}

void LoginSSO::ucLogin() { get822(); }

// The next step waits for its answer (and may ask the user) in an event
// loop of its own: it runs once the delivering answer is done with.
void LoginSSO::afterDelivery(std::function<void()> step) { QTimer::singleShot(0, this, std::move(step)); }

void LoginSSO::get822() {
  if (!g_pTrader || !m_session) {
    OnRsp(nullptr);
    return;
  }
  QelmTrade::IRequest* request = m_session->PrepareRequest("822", 5);
  request->setProperty("RTS_TYPE", QString::fromLatin1(kPreLoginService));
  setParam(request, "zo_pro_ip", local(m_localIp));
  setParam(request, "zo_pro_mac", local(m_mac.toLower()));
  if (!zocore::requestWaiting(this, request)) return;
  OnRsp(request->GetResponse());
}

void LoginSSO::OnRsp(const QelmTrade::IResponse* answer) {
  if (!answer) {
    qDebug("获取get822token统一认证失败");
    finish(false, zocore::noAnswerText());
    return;
  }
  if (!answer->success()) {
    qDebug() << "统一认证返回数据异常: " << answer->errmsg();
    finish(false, zocore::failureText(answer));
    return;
  }
  qDebug() << "LoginSSO::OnMessage" << zocore::answerLogText(answer).c_str();
  switch (answer->funcid()) {
    case 822:
      if (!copyField(m_validateCode, firstRow(answer, "validate_code")) ||
          !copyField(m_hardInfo, firstRow(answer, "hard_info"))) {
        finish(false, tr("统一认证返回数据超长"));
        return;
      }
      m_randNo = QString::fromUtf8(firstRow(answer, "randno"));
      GetYhtTicket();
      return;
    case 823:
      if (!copyField(m_yhzxPassword, firstRow(answer, "yhzx_password"))) {
        finish(false, tr("统一认证返回数据超长"));
        return;
      }
      GetYhtSSoToken();
      return;
    default:
      finish(false, tr("统一认证返回了意外的功能号: %1").arg(QString::fromLatin1(answer->sfuncid())));
  }
}

bool LoginSSO::sendAsync(QelmTrade::IRequest* request, void (LoginSSO::*handler)(const QelmTrade::IResponse*),
                         const char* failLine) {
  zocore::onResponse(request, this, [this, handler](const QelmTrade::IResponse* answer) {
    (this->*handler)(answer);
  });
  if (g_pTrader->RequestAsyn(request) >= 0) return true;
  qDebug("%s", failLine);
  finish(false, zocore::noAnswerText());
  return false;
}

void LoginSSO::GetYhtTicket() {
  const QString kind = getSType(m_account);
  const QString cert = certType(kind);
  if (m_systemId == QLatin1String("65")) m_account = longFundToShort(m_account);
  QelmTrade::IRequest* request = m_session->PrepareRequest("W12100001", 1001);
  const QByteArray mac = m_mac.toUtf8(), ip = m_localIp.toUtf8();
  setParam(request, "CERT_TYPE", cert.toUtf8());
  setParam(request, "ACCT_CODE", m_account.toUtf8());
  setParam(request, "ACCT_TYPE", kind.toUtf8());
  setParam(request, "ID_TYPE", cert.toUtf8());
  setParam(request, "OP_SITE", mac);
  setParam(request, "OP_PROGRAM", ip);
  setParam(request, "AUTH_BIND_STATION", m_hardInfo);
  setParam(request, "VALIDATE_CODE", m_validateCode);
  setParam(request, "USER_CODE", "0");
  setParam(request, "CERT_KIND", "0");
  setParam(request, "TERMINAL_SOURCE", "03");
  setParam(request, "SYSTEM_ID", m_systemId.toUtf8());
  setParam(request, "BRANCH_NO", QByteArray::fromStdString(m_session->GetUserInfo()->orgid));
  sendAsync(request, &LoginSSO::OnMessage, "发送统一认证失败");
}

void LoginSSO::OnMessage(const QelmTrade::IResponse* answer) {
  if (!answer || !answer->success()) {
    const QString message = zocore::failureText(answer);
    qDebug() << "统一认证返回数据异常: " << message;
    finish(false, message);
    return;
  }
  qDebug() << "LoginSSO::OnMessage" << zocore::answerLogText(answer).c_str();
  m_ticket = QString::fromUtf8(firstRow(answer, "SECRECT_KEY"));
  m_userCode = QString::fromUtf8(firstRow(answer, "USER_CODE"));
  m_session->GetUserInfo()->user_code = utf8(m_userCode);
  afterDelivery([this] { get823(); });
}

void LoginSSO::get823() {
  QelmTrade::IRequest* request = m_session->PrepareRequest("823", 5);
  request->setProperty("RTS_TYPE", QString::fromLatin1(kPreLoginService));
  setParam(request, "yhzx_ticket", local(m_ticket));
  setParam(request, "password", m_systemId == QLatin1String("65") ? m_encodedPassword : m_password.toUtf8());
  setParam(request, "rand_no", local(m_randNo));
  if (!zocore::requestWaiting(this, request)) return;
  OnRsp(request->GetResponse());
}

void LoginSSO::GetYhtSSoToken() {
  const QString kind = getSType(m_account);
  const QString cert = certType(kind);
  const QString input = getInputType(m_account);
  m_plainQuery = input == QLatin1String("0") || input == QLatin1String("7") ? 0 : 1;
  QelmTrade::IRequest* request = m_session->PrepareRequest("W12100000", 1001);
  const QByteArray mac = m_mac.toUtf8(), ip = m_localIp.toUtf8();
  setParam(request, "CERT_TYPE", cert.toUtf8());
  setParam(request, "ACCT_CODE", m_account.toUtf8());
  setParam(request, "ACCT_TYPE", kind.toUtf8());
  setParam(request, "AUTH_KEY", "");
  setParam(request, "AUTH_BIND_STATION", "");
  setParam(request, "PASSWORD", m_yhzxPassword);
  setParam(request, "OP_SITE", mac);
  setParam(request, "OP_PROGRAM", ip);
  setParam(request, "TERMINAL_SOURCE", "03");
  setParam(request, "SYSTEM_ID", m_systemId.toUtf8());
  setParam(request, "AUTH_PRODUCT_TYPE", "");
  setParam(request, "AUTH_KEY", "");
  setParam(request, "AUTH_BIND_STATION", m_hardInfo);
  setParam(request, "CERT_KIND", "0");
  setParam(request, "BRANCH_NO", QByteArray::fromStdString(m_session->GetUserInfo()->orgid));
  setParam(request, "BUSIN_DATE", "202001");
  sendAsync(request, &LoginSSO::RspSSOToken, "获取token统一认证失败");
}

QString LoginSSO::webParams() const {
  const QByteArray terminal = PcInfo::getPcInfo().toUtf8();
  const QString encrypted = encryptTerminalInfo(terminal, zocore::loginSideSettings().webDesKey);
  if (encrypted.isEmpty() && !terminal.isEmpty()) qDebug("LoginSSO: terminal text too long for the web query");
  QString version;
  {
    std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
    version = PcInfo::m_version;
  }
  // All values at once: a value holding "%1" is never taken for a marker.
  return QStringLiteral(
             "&cifAccount=%1&user_code=%2&businAccount=%3&clientId=%4&sourceType=7818aazpjdwq"
             "&isShowTopFoot=false&port=8800&loginFlag=1&terminalinfo=%5&version=%6&cid=9532iywnl")
      .arg(m_cifAccount, m_userCode, m_cuacctCode, m_custCode, encrypted, version);
}

void LoginSSO::RspSSOToken(const QelmTrade::IResponse* answer) {
  if (!answer || !answer->success()) {
    const QString message = zocore::failureText(answer);
    qDebug() << "统一认证失败： " << message;
    finish(false, message);
    return;
  }
  qDebug() << "统一认证成功： " << zocore::answerLogText(answer).c_str();
  m_userToken = QString::fromUtf8(firstRow(answer, "USER_TOKEN"));
  m_cifAccount = QString::fromUtf8(firstRow(answer, "CIF_ACCOUNT"));
  m_cuacctCode = QString::fromUtf8(firstRow(answer, "CUACCT_CODE"));
  m_custCode = QString::fromUtf8(firstRow(answer, "CUST_CODE"));
  m_tokenSerialNo = QString::fromUtf8(firstRow(answer, "TOKEN_SERIAL_NO"));
  QelmTrade::UserInfo& user = *m_session->GetUserInfo();
  user.token_serial_no = utf8(m_tokenSerialNo);
  user.user_token = utf8(m_userToken);
  user.systype = "012";
  user.cifaccount = utf8(m_cifAccount);
  user.custname = firstRow(answer, "CUST_FNAME").toStdString();
  user.web_params = utf8(webParams());
  afterDelivery([this] {
    getLoginAccInfo();
    fillManageInfo();
  });
}

void LoginSSO::fillManageInfo() {
  if (!g_pTrader) return;
  auto* fields = static_cast<std::string*>(g_pTrader->GetManageInfo());
  if (!fields) return;
  fields[10] = utf8(PcInfo::getLip());
  fields[9] = utf8(PcInfo::getMac());
}

void LoginSSO::getLoginAccInfo() {
  QelmTrade::IRequest* request = m_session->PrepareRequest("10201094", 1005);
  const QelmTrade::UserInfo& user = *m_session->GetUserInfo();
  setParam(request, "client_id", m_custCode.toUtf8());
  setParam(request, "cif_account", QByteArray::fromStdString(user.cifaccount));
  setParam(request, "user_token", QByteArray::fromStdString(user.user_token));
  for (const char* name : {"busin_account", "branch_no", "password", "op_branch_no", "op_station", "identity_type"})
    setParam(request, name, QByteArray());
  setParam(request, "businsys_id", m_systemId.toUtf8());
  if (!zocore::requestWaiting(this, request)) return;
  const QelmTrade::IResponse* answer = request->GetResponse();
  if (!answer) {
    qDebug("LoginSSO: 10201094 not answered");
    finish(false, zocore::noAnswerText());
    return;
  }
  if (m_plainQuery == 1)
    rspGetAccInfo(answer);
  else
    rspGetAccInfoYht(answer);
}
