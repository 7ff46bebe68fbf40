// The account answer of a sign-on: the unified list (one session per
// qualifying account, the user picks the main one) or the plain list (rows
// of the typed account fill the main session), then server ids, holder
// accounts, bank codes and trade passwords of the new sessions.
#include <QWidget>
#include <QtDebug>

#include <string>

#include "trade/login/login_failure.h"
#include "trade/login/login_settings.h"
#include "trade/login/login_sso.h"
#include "trade/login/login_trader.h"
#include "trade/login/request_wait.h"
#include "trade/login/response_relay.h"
#include "trade/login/show_yyb.h"
#include "trade/login/sso_log.h"
#include "trade/module/trade_helpers.h"

struct LoginSSO::Row {
  QString assetProp, bankNo, branchId, branchName, branchNo, businAccount, businsysId, cifAccount, clientId,
      clientName, custProperty, clearChange, mainFlag, serverId, sysNodeId, tradeChange, organFlag, signFlag;
  QString shortFund, shortCust;
  int node = 0;
};

namespace {

using QelmTrade::IResponse;
using QelmTrade::UserInfo;

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

QString field(const IResponse* answer, int row, const char* name, bool local = false) {
  const char* value = answer->GetArrayStringField(row, name, "");
  if (!value) return QString();
  return local ? QString::fromLocal8Bit(value) : QString::fromUtf8(value);
}

QString kindText(const QString& system, const QString& property, const QString& asset, bool* known) {
  *known = true;
  if (system == QLatin1String("76")) return QStringLiteral("外汇");
  if (system == QLatin1String("65")) return QStringLiteral("互换");
  if (system == QLatin1String("57")) return QStringLiteral("场外");
  if (system == QLatin1String("3")) {
    if (property == QLatin1String("4")) return QStringLiteral("投顾");
    if (asset == QLatin1String("0")) return QStringLiteral("普");
    if (asset == QLatin1String("7")) return QStringLiteral("信");
    if (asset == QLatin1String("B")) return QStringLiteral("期权");
    return QString();
  }
  *known = false;
  return QString();
}

}  // namespace

namespace {

LoginSSO::Row readRow(const IResponse* answer, int i) {
  LoginSSO::Row r;
  r.assetProp = field(answer, i, "asset_prop");
  r.bankNo = field(answer, i, "bank_no");
  r.branchId = field(answer, i, "branch_id");
  r.branchName = field(answer, i, "branch_name", true);
  r.branchNo = field(answer, i, "branch_no");
  r.businAccount = field(answer, i, "busin_account");
  r.businsysId = field(answer, i, "businsys_id");
  r.cifAccount = field(answer, i, "cif_account");
  r.clientId = field(answer, i, "client_id");
  r.clientName = field(answer, i, "client_name", true);
  r.custProperty = field(answer, i, "cust_property");
  r.clearChange = field(answer, i, "kx_clearchange_flag");
  r.mainFlag = field(answer, i, "kx_main_flag");
  r.serverId = field(answer, i, "kx_serverid");
  r.sysNodeId = field(answer, i, "kx_sysnodeid");
  r.tradeChange = field(answer, i, "kx_tradechange_flag");
  r.organFlag = field(answer, i, "organ_flag");
  r.signFlag = field(answer, i, "sign_flag");
  r.shortFund = longFundToShort(r.businAccount);
  r.shortCust = LoginSSO::longCustIdtoShort(r.clientId);
  r.node = LoginSSO::nodeNumber(r.sysNodeId, &r.serverId);
  return r;
}

}  // namespace

void LoginSSO::rspGetAccInfoYht(const IResponse* answer) {
  qDebug() << "一户通、身份证登录" << zocore::answerLogText(answer).c_str();
  if (!answer->success()) {
    finish(false, zocore::failureText(answer));
    return;
  }
  QStringList lines, custIds;
  const QelmTrade::UserInfo& main = *m_session->GetUserInfo();
  for (int i = 0; i < answer->GetArraySize(); ++i) {
    const Row row = readRow(answer, i);
    if (row.signFlag == QLatin1String("0")) {
      m_unsignedSeen = 1;
      continue;
    }
    if (row.mainFlag != QLatin1String("0")) continue;
    bool known = false;
    const QString kind = kindText(row.businsysId, row.custProperty, row.assetProp, &known);
    if (!known) continue;
    lines << row.shortFund + QLatin1Char(',') + row.branchName + QLatin1Char(',') + kind;
    custIds << row.shortCust;
    const QByteArray id = row.shortCust.toUtf8();
    if (g_pTrader->GetSession(id.constData())) continue;
    QelmTrade::ILoginSession* session = m_sessions.value(row.shortCust);
    if (!session) {
      session = g_pTrader->GetSession(nullptr);
      m_sessions.insert(row.shortCust, session);
      UserInfo& user = *session->GetUserInfo();
      user.user_token = main.user_token;
      user.token_serial_no = main.token_serial_no;
      user.user_code = main.user_code;
      keepPasswordForm(user);
    }
    fillRecord(*session->GetUserInfo(), row, true, session);
  }
  if (lines.isEmpty()) {
    qDebug("此次没有符合条件的账号");
    finish(false, m_unsignedSeen ? QStringLiteral("综合理财获取客户代码为空(账户未签约一户通!)")
                                 : zocore::failureText(answer));
    return;
  }
  QString line;
  m_chosenCustId = chooseAccount(lines, custIds, &line);
  // Registered once the user has chosen: the trade windows show no account
  // while the chooser is open.
  registerSessions();
  qDebug() << "选择的主资金账号:" << m_chosenCustId << line;
  if (QelmTrade::ILoginSession* chosen = g_pTrader->GetSession(m_chosenCustId.toUtf8().constData())) {
    const QString kind = line.section(QLatin1Char(','), 2, 2);
    chosen->GetUserInfo()->acct_kind = kind == QStringLiteral("普") ? "0" : kind == QStringLiteral("信") ? "1" : "";
  }
  if (m_sessions.isEmpty()) {
    finish(true, m_chosenCustId);
    return;
  }
  m_followUps = true;
  m_queried = m_sessions.values();
  getServerId();
  getGDInfo();
  getYHTPsw();
  m_followUps = false;
  gdAnswered();
}

void LoginSSO::registerSessions() {
  for (auto it = m_sessions.begin(); it != m_sessions.end();) {
    QelmTrade::ILoginSession* session = it.value();
    if (g_pTrader->addSession(QString::fromStdString(session->GetUserInfo()->custid), session)) {
      ++it;
      continue;
    }
    // Not taken by the trader: nobody else would release it.
    qDebug() << "LoginSSO: session not registered" << it.key();
    session->Release();
    it = m_sessions.erase(it);
  }
}

QString LoginSSO::chooseAccount(const QStringList& lines, const QStringList& custIds, QString* line) {
  int index = 0;
  if (lines.size() > 1) {
    ShowYYB dialog(lines, qobject_cast<QWidget*>(parent()));
    if (dialog.exec() == 1 && dialog.selected() >= 0 && dialog.selected() < lines.size())
      index = dialog.selected();
  }
  *line = lines.at(index);
  return custIds.at(index);
}

void LoginSSO::rspGetAccInfo(const IResponse* answer) {
  qDebug() << "LoginSSO::rspGetAccInfo" << zocore::answerLogText(answer).c_str();
  if (!answer->success()) {
    finish(false, zocore::failureText(answer));
    return;
  }
  UserInfo& main = *m_session->GetUserInfo();
  for (int i = 0; i < answer->GetArraySize(); ++i) fillRecord(main, readRow(answer, i), false, m_session);
  m_chosenCustId = longFundToShort(m_custCode);
  g_pTrader->addSession(m_chosenCustId, m_session);
  if (m_systemId != QLatin1String("3") && m_systemId != QLatin1String("03")) {
    finish(true, m_chosenCustId);
    return;
  }
  m_sessions.insert(m_chosenCustId, m_session);
  m_followUps = true;
  m_queried = m_sessions.values();
  getServerId();
  getGDInfo();
  m_followUps = false;
  gdAnswered();
}

// The unlock check compares with the kept form: the encoder's when the
// account logs in with it, else the SM3 digest (also when the encoder is
// missing, whose empty form would prove nothing).
void LoginSSO::keepPasswordForm(UserInfo& user) const {
  user.sso_password = m_passwordSm3;
  user.pwd_is_trdpwd = m_plainQuery && !m_encodedPassword.isEmpty() ? 1 : 0;
}

void LoginSSO::fillRecord(UserInfo& user, const Row& row, bool unified, QelmTrade::ILoginSession* session) {
  if (row.custProperty == QLatin1String("4")) {
    user.fundid = utf8(row.businAccount);
    if (!unified) user.cust_property = "4";
  }
  if (user.client_id.empty()) {
    user.custname = utf8(row.clientName);
    user.custid = utf8(row.shortCust);
    user.client_id = utf8(row.clientId);
    user.orgid = utf8(row.branchNo);
    user.brhid = utf8(row.branchId);
    user.branch_name = utf8(row.branchName);
    user.businsys_id = utf8(row.businsysId);
  }
  if (!unified && row.businsysId == QLatin1String("76")) user.forex_businsys_id = "76";
  if (row.businsysId == QLatin1String("65") || row.businsysId == QLatin1String("57")) {
    user.fundid = utf8(row.shortFund);
  }
  if (user.cifaccount.empty()) user.cifaccount = utf8(row.cifAccount);
  if (!unified) {
    if (user.trdpwd.empty()) user.trdpwd = m_encodedPassword.toStdString();
    keepPasswordForm(user);
  }
  if (row.mainFlag != QLatin1String("0")) return;
  if (!user.organ_flag && !row.organFlag.isEmpty() && row.organFlag != QLatin1String("0")) user.organ_flag = true;
  const QString bank = unified ? row.bankNo.trimmed() : row.bankNo;
  const bool own = row.shortFund == m_account;
  if (row.assetProp == QLatin1String("0")) {
    if (user.fundid.empty()) user.fundid = utf8(row.shortFund);
    user.fundid_full = utf8(row.businAccount);
    if (unified && bank.isEmpty())
      queryBankcode(session);
    else if (!bank.isEmpty())
      user.bankcode = utf8(bank);
    if (!row.serverId.isEmpty()) {
      user.serverid = utf8(row.serverId);
      user.nodeid = row.node;
    }
    if (!unified) {
      if (own) user.acct_kind = "0";
      user.trade_change_flag = utf8(row.tradeChange);
      user.clear_change_flag = utf8(row.clearChange);
    }
  } else if (row.assetProp == QLatin1String("7")) {
    if (user.credit_fundid_full.empty()) {
      user.credit_fundid = utf8(row.shortFund);
      user.credit_fundid_full = utf8(row.businAccount);
    }
    if (!bank.isEmpty()) user.credit_bankcode = utf8(bank);
    if (!row.serverId.isEmpty()) {
      user.credit_serverid = utf8(row.serverId);
      user.credit_nodeid = row.node;
    }
    if (!unified) {
      if (own) user.acct_kind = "1";
      user.credit_trade_change_flag = utf8(row.tradeChange);
      user.credit_clear_change_flag = utf8(row.clearChange);
    }
  } else if (row.assetProp == QLatin1String("B")) {
    user.option_fundid = utf8(row.businAccount);
    if (!row.bankNo.isEmpty()) user.option_bankcode = utf8(row.bankNo);
    user.option_serverid = utf8(row.serverId);
    user.option_nodeid = row.node;
    if (!unified) user.option_brhid = utf8(row.branchId);
  }
}

void LoginSSO::getServerId() {
  for (QelmTrade::ILoginSession* session : m_queried) {
    UserInfo& user = *session->GetUserInfo();
    struct Pass {
      int type;
      const std::string& fundid;
      std::string& serverid;
    };
    for (const Pass& pass : {Pass{0, user.fundid, user.serverid}, Pass{1, user.credit_fundid, user.credit_serverid}}) {
      if (pass.fundid.empty()) continue;
      QelmTrade::IRequest* request = session->PrepareRequest("410312", 1);
      request->setProperty("serverType", pass.type);
      request->setProperty("custid", QString::fromStdString(user.custid));
      request->SetParam("inputid", pass.fundid.c_str(), false);
      request->SetParam("inputtype", "Z", false);
      if (!zocore::requestWaiting(this, request)) return;
      const IResponse* answer = request->GetResponse();
      if (!answer) {
        qDebug("410312rsp is null");
        return;
      }
      if (!answer->success()) continue;
      qDebug() << "410312返回值:" << zocore::answerLogText(answer).c_str();
      if (answer->funcid() == 410312 && answer->is_array()) pass.serverid = answer->GetArrayStringField(0, "serverid", "");
    }
  }
}

void LoginSSO::getGDInfo() {
  for (QelmTrade::ILoginSession* session : m_queried) {
    const UserInfo& user = *session->GetUserInfo();
    QelmTrade::IRequest* request = session->PrepareRequest("300060115001", 1004);
    request->SetParam("custid", user.client_id.c_str(), false);
    request->SetParam("cif_account", user.cifaccount.c_str(), false);
    request->SetParam("user_token", user.user_token.c_str(), false);
    request->SetParam("branch_no", user.orgid.c_str(), false);
    request->SetParam("op_branch_no", "", false);
    request->SetParam("op_trust_way", "F", false);
    request->SetParam("op_station", "", false);
    zocore::onResponse(request, this, [this, session](const IResponse* answer) { rspGetGDInfo(session, answer); });
    if (g_pTrader->RequestAsyn(request) < 0) {
      // Never answered: the session counts as answered.
      qDebug("获取账户信息");
      removeWaiting(session);
    }
  }
}

void LoginSSO::removeWaiting(QelmTrade::ILoginSession* session) {
  for (auto it = m_sessions.begin(); it != m_sessions.end();)
    it = it.value() == session ? m_sessions.erase(it) : std::next(it);
}

void LoginSSO::rspGetGDInfo(QelmTrade::ILoginSession* session, const IResponse* answer) {
  qDebug() << "LoginSSO::rspGetGDInfo" << zocore::answerLogText(answer).c_str();
  removeWaiting(session);
  UserInfo& user = *session->GetUserInfo();
  user.gd_filled = false;
  if (answer && answer->success()) {
    for (int i = 0; i < answer->GetArraySize(); ++i) {
      QByteArray market = answer->GetArrayStringField(i, "exchange_type", "");
      if (market == "6") market = "S";
      else if (market == "3") market = "D";
      else if (market == "4") market = "H";
      const QByteArray asset = answer->GetArrayStringField(i, "asset_prop", "");
      const char* holder = answer->GetArrayStringField(i, "stock_account", "");
      if (asset == "0") {
        user.fundid_full = answer->GetArrayStringField(i, "fundid", "");
        session->SetGdInfo(market.constData(), holder);
      } else if (asset == "1") {
        user.credit_fundid_full = answer->GetArrayStringField(i, "fundid", "");
        session->SetCreditGdInfo(market.constData(), holder);
      } else {
        session->SetGdInfo(market.constData(), holder);
      }
      bool ok = false;
      const int date = QByteArray(answer->GetArrayStringField(i, "open_date", "")).toInt(&ok, 10);
      user.open_date = ok ? date : 0;
      user.gd_filled = true;
    }
  } else {
    qDebug() << "LoginSSO: holder accounts" << (answer ? answer->errmsg() : "no answer");
  }
  gdAnswered();
}

void LoginSSO::gdAnswered() {
  if (!m_followUps && m_sessions.isEmpty()) finish(true, m_chosenCustId);
}

void LoginSSO::queryBankcode(QelmTrade::ILoginSession* session) {
  UserInfo& user = *session->GetUserInfo();
  QelmTrade::IRequest* request = session->PrepareRequest("200080410601", 1006);
  request->SetParam("ciftype", "00", false);
  request->SetParam("brhid", user.orgid.c_str(), false);
  if (!zocore::requestWaiting(this, request)) return;
  const IResponse* answer = request->GetResponse();
  if (!answer || !answer->success()) return;
  qDebug() << "200080410601返回值:" << zocore::answerLogText(answer).c_str();
  for (int i = 0; i < answer->GetArraySize(); ++i) {
    const QString code = QString::fromUtf8(answer->GetArrayStringField(i, "bankcode", "")).trimmed();
    if (code.isEmpty()) continue;
    user.bankcode = utf8(code);
    return;
  }
}

void LoginSSO::getYHTPsw() {
  const QByteArray access = zocore::loginSideSettings().accessKey.toUtf8();
  for (QelmTrade::ILoginSession* session : m_queried) {
    UserInfo& user = *session->GetUserInfo();
    QelmTrade::IRequest* request = session->PrepareRequest("W12101003", 1000);
    request->SetParam("CUST_CODE", user.client_id.c_str(), false);
    request->SetParam("SYSTEM_ID", std::to_string(user.nodeid).c_str(), false);
    request->SetParam("SYSNODE_ID", user.serverid.c_str(), false);
    request->SetParam("CUACCT_CODE", user.fundid_full.c_str(), false);
    request->SetParam("USER_CODE", user.user_code.c_str(), false);
    request->SetParam("USER_TOKEN", user.user_token.c_str(), false);
    request->SetParam("TOKEN_SERIAL_NO", user.token_serial_no.c_str(), false);
    request->SetParam("ACCESS_KEY", access.constData(), false);
    request->SetParam("BRANCH_NO", user.orgid.c_str(), false);
    if (!zocore::requestWaiting(this, request)) return;
    const IResponse* answer = request->GetResponse();
    if (!answer || !answer->success()) continue;
    qDebug() << "W12101003返回值:" << zocore::answerLogText(answer).c_str();
    user.trdpwd = answer->GetArrayStringField(0, "PASSWORD", "");
    user.lts_password = answer->GetArrayStringField(0, "SM3_PASSWORD", "");
  }
}
