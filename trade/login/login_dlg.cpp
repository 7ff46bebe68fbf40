#include "trade/login/login_dlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QtDebug>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bus/endpoint.h"
#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "skin/skin.h"
#include "trade/login/account_item.h"
#include "trade/login/chooseyyb.h"
#include "trade/login/connection_label.h"
#include "trade/login/login_failure.h"
#include "trade/login/login_form_common.h"
#include "trade/login/login_settings_dialog.h"
#include "trade/login/login_sso.h"
#include "trade/login/login_trader.h"
#include "trade/login/response_relay.h"
#include "trade/login/show_yyb.h"
#include "trade/login/yyb_file.h"
#include "trade/module/pc_info.h"
#include "trade/module/trade_helpers.h"
#include "trade/session/log_copy.h"

using zocore::SavedLogin;
using zocore::SavedLoginFile;

namespace {

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

bool registered(QelmTrade::ILoginSession* session) {
  if (!g_pTrader || !session) return false;
  for (const QString& id : g_pTrader->GetAccountsList())
    if (g_pTrader->GetSession(id.toUtf8().constData()) == session) return true;
  return false;
}

// Gives back a session the trader does not hold.
void releaseUnregistered(QelmTrade::ILoginSession* session) {
  if (session && !registered(session)) session->Release();
}

QString rowText(const QelmTrade::IResponse* answer, int row, const char* name) {
  const char* value = answer->GetArrayStringField(row, name, "");
  return QString::fromUtf8(value ? value : "");
}

}  // namespace

void Ui_LoginDlg::setupUi(QDialog* dialog) {
  Ui_LoginDlgPro::setupUi(dialog);
  dialog->setObjectName(QStringLiteral("LoginDlg"));
  label_loginBg->setPixmap(QPixmap(QStringLiteral(":/images/images/login_logo.png")));
  // The current skin's arrow; the library's own without a skin.
  const QString skinArrow =
      QStringLiteral(":/%1/trade_down_normal.png").arg(OrvexSkin::CSkin::Instance()->skinName());
  if (QFile::exists(skinArrow))
    pushButton_down->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1)}").arg(skinArrow));
  retranslateUi(dialog);
}

void Ui_LoginDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(QCoreApplication::translate("LoginDlg", "登录"));
  label_title->setText(QCoreApplication::translate("LoginDlg", "登录ZolanAlpha"));
  label_version->setText(QCoreApplication::translate("LoginDlg", "v1.0.0603"));
  checkBox_save->setText(QCoreApplication::translate("LoginDlg", "保存账号"));
  pushButton_login->setText(QCoreApplication::translate("LoginDlg", "登录"));
}

LoginDlg::LoginDlg(QWidget* parent) : CMovableUI<QDialog>(parent) {
  std::memset(m_sm3, 0, sizeof m_sm3);
  setProperty("__disable_style_sheet__", true);
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setStyleSheet(QStringLiteral("color:black;"));
  m_connectionLabel = new ConnectionLabel(this);
  connect(m_connectionLabel, &ConnectionLabel::connectionStateChanged, this, &LoginDlg::connectionChanged);
  connect(m_connectionLabel, &ConnectionLabel::gatewayNotStarted, this, &LoginDlg::gatewayNotStarted);
  initVal();
  initWidget();
  initConnect();
  init();
  loadingBusinessDepartment(true);
  getSM3();
}

LoginDlg::~LoginDlg() {
  ui.lineEdit_login->removeEventFilter(this);
  ui.lineEdit_password->removeEventFilter(this);
  delete m_endpoint;
  m_endpoint = nullptr;
  delete m_connectionLabel;
  m_connectionLabel = nullptr;
  qDebug().noquote() << QStringLiteral("LoginDlg 登录析构");
  // A login still running ends with the dialog; its session goes back.
  delete m_ssoLogin;
  m_ssoLogin = nullptr;
  releaseUnregistered(m_startSession);
  releaseQuerySession();
}

void LoginDlg::initVal() {
  m_keypad = nullptr;
  m_yybPicker = nullptr;
  m_ssoLogin = nullptr;
  m_endpoint = nullptr;
  m_accountLeft = m_listShown = m_eyeClicked = false;
  m_showMode = QStringLiteral("hidden");
}

void LoginDlg::initWidget() {
  m_accountList = zocore::setUpLoginFields(
      this, ui, tr("身份证号/一户通号/资金号"), tr("密码"),
      QStringLiteral("background-color:white;font-family: 'Noto Sans CJK SC';font-size: 14px;color: #222222;"));
  connect(m_accountList, &QListWidget::clicked, this, &LoginDlg::slot_choose_login);

  ui.checkBox_save->setChecked(true);
  ui.label_version->setText(QStringLiteral("v") + PcInfo::getVersion());
  // Return reaches the dialog from every button, which then logs in; a
  // first dialog without saved logins starts in the account field.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  ui.lineEdit_login->setFocus();
}

void LoginDlg::initConnect() {
  connect(ui.pushButton_login, &QPushButton::clicked, this, &LoginDlg::slot_pushButton_login_clicked);
  connect(ui.pushButton_close, &QPushButton::clicked, this, &QDialog::close);
  connect(ui.pushButton_down, &QPushButton::clicked, this, &LoginDlg::slot_show_login_info);
  connect(ui.lineEdit_login, &QLineEdit::textEdited, this, &LoginDlg::loginLineEdit);
  connect(ui.lineEdit_login, &QLineEdit::editingFinished, this, &LoginDlg::queryFundAccInfo);
}

void LoginDlg::init() {
  if (!readConfigFile(QStringLiteral("mv_yyb.ini"))) qDebug("read ini file failed");
  slot_creat_yyb();
  zocore::requestLoginPlugin();
  if (!m_endpoint) {
    m_endpoint = new LocalCommunication::EndPoint(nullptr);
    m_endpoint->connect(QCoreApplication::applicationDirPath());
    m_endpoint->subscribe(QByteArrayLiteral("Global"), QByteArrayLiteral("Trade"));
  }
}

void LoginDlg::getSM3() {
  const QString path = zocore::sm3ConfigPath();
  qDebug().noquote() << path;
  zocore::fetchSm3(path, m_sm3, sizeof m_sm3);
}

QString LoginDlg::GetCustID() const {
  return m_session ? fromUtf8(m_session->GetUserInfo()->custid) : QString();
}

void LoginDlg::inform(const QString& text) { CMessageBox::message(this, QMessageBox::Information, text); }

void LoginDlg::selectPassword() {
  ui.lineEdit_password->setFocus();
  ui.lineEdit_password->selectAll();
}

void LoginDlg::sendToHost(const QString& msg) {
  if (!m_endpoint) return;
  const QByteArray json =
      QJsonDocument(QJsonObject{{"cmd", QStringLiteral("KRVOWT_NOWADDUSER")}, {"msg", msg}}).toJson();
  m_endpoint->sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("TOQVR"), json);
}

// ---- form behaviour ----

void LoginDlg::connectionChanged(bool connected) {
  zocore::setLightState(ui, connected, connected ? tr(" 联机") : tr(" 连接中..."));
  update();
}

// No link will come: the light says so, and the main log why.
void LoginDlg::gatewayNotStarted() {
  zocore::setLightState(ui, false, tr(" 网关未启动"));
  qWarning().noquote() << QStringLiteral("trade login: the gateway client is not running; see rts/mvlog");
  update();
}

void LoginDlg::lockControl() { zocore::setLoginFormLocked(ui, true, tr("登录中...")); }

void LoginDlg::unlockControl() { zocore::setLoginFormLocked(ui, false, tr("登录")); }

void LoginDlg::showListWidget() { zocore::showAccountList(m_accountList, m_listShown, true); }

void LoginDlg::hideListWidget() { zocore::showAccountList(m_accountList, m_listShown, false); }

void LoginDlg::slot_show_login_info() {
  if (m_listShown)
    hideListWidget();
  else
    showListWidget();
}

void LoginDlg::on_pushButton_tran_clicked() {
  m_eyeClicked = true;
  hideListWidget();
  zocore::toggleAccountShow(ui, m_showMode, m_clearAccount, m_maskedAccount,
                            [this](bool masked) { loadingBusinessDepartment(masked); });
}

void LoginDlg::on_pushButton_keybord_clicked() {
  KeyBord* keypad = zocore::openKeypad(this, ui, m_keypad);
  connect(keypad, &KeyBord::signal_sendpasswd, this, &LoginDlg::slot_recive_passwd);
}

void LoginDlg::slot_recive_passwd(const QString& _psswd) { ui.lineEdit_password->setText(_psswd); }

void LoginDlg::on_pushButton_config_clicked() {
  LoginSettings settings(nullptr);
  settings.setWindowFlags(settings.windowFlags() | Qt::FramelessWindowHint);
  settings.exec();
}

void LoginDlg::keyPressEvent(QKeyEvent* event) { zocore::handleReturnKey(this, ui, event); }

bool LoginDlg::eventFilter(QObject* watched, QEvent* event) {
  if (zocore::fieldEventHidesList(ui, watched, event, m_accountLeft, m_clearAccount)) hideListWidget();
  return false;
}

void LoginDlg::mousePressEvent(QMouseEvent* e) {
  if (m_drag.press(e)) hideListWidget();
  QWidget::mousePressEvent(e);
}

void LoginDlg::mouseMoveEvent(QMouseEvent* e) {
  if (!m_drag.move(this, e)) return;
  QWidget::mouseMoveEvent(e);
  e->accept();
}

void LoginDlg::mouseReleaseEvent(QMouseEvent* e) {
  m_drag.release(e);
  QWidget::mouseReleaseEvent(e);
}

void LoginDlg::paintEvent(QPaintEvent*) { zocore::paintLoginFrame(this); }

// Placed by the program, so that its boxes know where it is.
void LoginDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnParent(this);
}

// ---- the login sequence ----

QString LoginDlg::loginSystem(const QString& kind, const QString& systemId) {
  const bool accountKind = kind == QLatin1String("1");
  if ((accountKind || kind == QLatin1String("SZ") || kind == QLatin1String("SH") || kind == QLatin1String("SHB")) &&
      systemId == QLatin1String("3"))
    return QStringLiteral("3");
  if (accountKind && (systemId == QLatin1String("65") || systemId == QLatin1String("76"))) return systemId;
  if (kind == QLatin1String("0") || kind == QLatin1String("7")) return QStringLiteral("3");
  return QString();
}

void LoginDlg::slot_pushButton_login_clicked() {
  const QString account = m_clearAccount;
  const QString password = ui.lineEdit_password->text();
  if (account.isEmpty()) return inform(tr("账号不能为空!"));
  if (m_branchNo.isEmpty() && !m_branchProblem.isEmpty()) {
    zocore::logLoginFailure(account, m_branchProblem);
    return inform(m_branchProblem);
  }
  if (m_branchNo.isEmpty()) return inform(tr("请选择营业部!"));
  if (m_systemId.isEmpty()) return inform(tr("系统id为空!"));
  if (password.isEmpty()) return inform(tr("密码不能为空!"));
  lockControl();
  const QString system = loginSystem(getInputType(account), m_systemId);
  if (system.isEmpty()) {
    // No business system takes this account in the system chosen.
    unlockControl();
    inform(tr("该账号不能登录所选业务系统，请重新选择营业部!"));
    return;
  }
  ucLogin(account, system);
}

void LoginDlg::ucLogin(const QString& account, const QString& systemId) {
  const QString password = ui.lineEdit_password->text();
  QelmTrade::ILoginSession* starting = g_pTrader ? g_pTrader->GetSession(nullptr) : nullptr;
  if (!starting) {
    unlockControl();
    inform(tr("统一认证: ") + tr("无法建立会话"));
    selectPassword();
    return;
  }
  starting->GetUserInfo()->orgid = utf8(m_branchNo);
  m_ssoLogin = new LoginSSO(this, starting, account, password, systemId);
  m_startSession = starting;
  LoginSSO* sso = m_ssoLogin;
  connect(
      sso, &LoginSSO::loginFinish, this,
      [this, sso, account, systemId, starting](bool ok, QString value) {
        sso->deleteLater();
        if (m_ssoLogin == sso) m_ssoLogin = nullptr;
        // The end may come from inside an answer's delivery; the outcome
        // (perhaps a box) is shown after it.
        QTimer::singleShot(0, this, [=] {
          m_startSession = nullptr;
          loginFinished(ok, value, account, systemId, starting);
        });
      },
      Qt::DirectConnection);
  sso->ucLogin();
}

QString LoginDlg::successText(const QelmTrade::UserInfo& user) {
  const QString custid = fromUtf8(user.custid);
  const QString fundid = fromUtf8(user.fundid);
  const QString branch = fromUtf8(user.branch_name);
  const QString orgid = fromUtf8(user.orgid);
  const QStringList values{QString::fromLocal8Bit(user.custname.c_str()),
                           custid,
                           fundid,
                           branch,
                           orgid,
                           fromUtf8(user.brhid),
                           QString(),
                           fromUtf8(user.cifaccount),
                           fromUtf8(user.cust_property),
                           QStringLiteral("FALSE"),
                           fromUtf8(user.user_token),
                           fromUtf8(user.token_serial_no),
                           fromUtf8(user.user_code),
                           QString(),
                           QString(),
                           QStringLiteral("1"),
                           custid,
                           fundid,
                           branch,
                           orgid,
                           QString()};
  static const QString kTemplate = QStringLiteral(
      "COMM=COMM_KRVOWT_LOGIN|SUCCESS=TRUE|SHOWTRADE=TRUE|USER_NAME=%1|USER_CUSTID=%2|USER_FUNDID=%3|"
      "USER_YYBNAME=%4|USER_ORGID=%5|USER_BRANCHID=%6|USER_CIFFLAG=%7|USER_CIFACCOUNT=%8|"
      "USER_CUSTTYPE=%9|USER_CREDITFLAG=%10|USER_TOKEN=%11|USER_IWM_ID=%12|USERCODE=%13|"
      "LAST_LOGIN_DATE=%14|LAST_LOGIN_TIME=%15|LOGINMETHOD=%16|USERCOUNT=1|CUSTID0=%17|FUNDID0=%18|"
      "YYBNAME0=%19|ORGID0=%20|USER_CREDITFLAG0=%21|ASSET_PROP0=0|");
  // One pass over the template: a value that holds "%10" stays as it is.
  QString out;
  for (int i = 0; i < kTemplate.size(); ++i) {
    if (kTemplate.at(i) != QLatin1Char('%')) {
      out += kTemplate.at(i);
      continue;
    }
    int end = i + 1;
    while (end < kTemplate.size() && kTemplate.at(end).isDigit()) ++end;
    out += values.value(kTemplate.midRef(i + 1, end - i - 1).toInt() - 1);
    i = end - 1;
  }
  return out;
}

QString LoginDlg::failureText(const QString& error) {
  return QStringLiteral("COMM=COMM_KRVOWT_LOGIN | SUCCESS = FALSE | RESULT = ") + error;
}

void LoginDlg::loginFinished(bool ok, const QString& value, const QString& account, const QString& systemId,
                             QelmTrade::ILoginSession* starting) {
  QelmTrade::ILoginSession* session =
      ok && g_pTrader ? g_pTrader->GetSession(value.toUtf8().constData()) : nullptr;
  if (!ok || !session) {
    // A success without a session for its customer counts as a failure.
    const QString error = ok ? tr("登录会话不存在") : value;
    releaseUnregistered(starting);
    unlockControl();
    zocore::logLoginFailure(account, error);
    inform(tr("统一认证: ") + error);
    selectPassword();
    sendToHost(failureText(error));
    return;
  }
  if (ui.checkBox_save->isChecked()) {
    const QString kind = getInputType(m_clearAccount);
    qDebug().noquote() << QStringLiteral("保存营业部信息：") << m_branchNo << kind << account << m_branchName
                       << systemId;
    saveLogintoFile(loginRecord(m_branchNo, kind, account, m_branchName, systemId));
  }
  m_session = session;
  g_pTrader->SetChoseCustId(value);
  if (m_session != starting) releaseUnregistered(starting);
  sendToHost(successText(*m_session->GetUserInfo()));
  accept();
}

bool LoginDlg::isQueryUserinfo() {
  const QString account = m_clearAccount;
  if (account.size() == 16 && account.startsWith(QLatin1String("65"))) {
    m_branchNo = account.mid(2, 4);
    m_systemId = QStringLiteral("65");
    return false;
  }
  const QString kind = getInputType(account);
  if (kind == QLatin1String("0") || kind == QLatin1String("7")) {
    m_branchNo = QStringLiteral("0000");
    m_branchName.clear();
    m_systemId = QStringLiteral("3");
    return false;
  }
  for (int row = 0; row < m_accountList->count(); ++row) {
    auto* item = qobject_cast<AccountItem*>(m_accountList->itemWidget(m_accountList->item(row)));
    if (!item || item->m_account != account) continue;
    m_branchNo = item->m_yyb;
    m_systemId = item->m_systemId;
    return false;
  }
  return true;
}

void LoginDlg::releaseQuerySession() {
  if (m_querySession) m_querySession->Release();
  m_querySession = nullptr;
}

void LoginDlg::queryFundAccInfo() {
  if (ui.lineEdit_login->hasFocus() || m_clearAccount.isEmpty() || !isQueryUserinfo()) return;
  m_branchNo.clear();
  m_branchName.clear();
  m_systemId.clear();
  m_branchProblem.clear();
  qDebug("queryFundAccInfo");
  QelmTrade::ILoginSession* session = g_pTrader ? g_pTrader->GetSession(nullptr) : nullptr;
  if (!session) {
    inform(tr("查询资金账号信息异常"));
    return;
  }
  releaseQuerySession();
  m_querySession = session;
  session->GetUserInfo()->orgid = "0000";
  QelmTrade::IRequest* request = session->PrepareRequest("10201063", 4);
  const std::string station = utf8(PcInfo::getLip());
  const std::string account = utf8(m_clearAccount);
  const std::pair<const char*, const char*> params[] = {
      {"identity_type", ""}, {"password", ""},     {"op_branch_no", "0000"}, {"branch_no", "0000"},
      {"op_entrust_way", "F"}, {"user_token", ""}, {"op_station", station.c_str()}, {"kx_iwm_id", ""},
      {"cif_account", ""},   {"client_id", ""},    {"inter_account", account.c_str()}, {"businsys_id", ""}};
  for (const auto& p : params) request->SetParam(p.first, p.second, false);
  // Handled after the delivery, on a copy: the handling may ask the user.
  zocore::onResponse(request, this, [this](const QelmTrade::IResponse* answer) {
    std::shared_ptr<QelmTrade::IResponse> copy(answer ? answer->clone() : nullptr);
    QTimer::singleShot(0, this, [this, copy] { onRspFundAccInfo(copy.get()); });
  });
  if (g_pTrader->RequestAsyn(request) < 1) {
    releaseQuerySession();
    m_branchProblem = zocore::noAnswerText();
    zocore::logLoginFailure(m_clearAccount, m_branchProblem);
    inform(m_branchProblem);
  }
}

void LoginDlg::onRspFundAccInfo(const QelmTrade::IResponse* answer) {
  releaseQuerySession();
  if (!answer || !answer->success()) {
    m_branchProblem = zocore::failureText(answer);
    zocore::logLoginFailure(m_clearAccount, m_branchProblem);
    inform(m_branchProblem);
    return;
  }
  qDebug().noquote() << QString::fromStdString(zocomm::answerLogCopy(answer->ToString()));
  struct Branch {
    QString name, organ, system;
  };
  QList<Branch> branches;
  QStringList names;
  const int rows = answer->GetArraySize();
  for (int row = 0; row < rows; ++row) {
    const QString system = rowText(answer, row, "businsys_id");
    if (system != QLatin1String("3") && system != QLatin1String("65") && system != QLatin1String("76")) continue;
    const Branch b{rowText(answer, row, "branch_name"), rowText(answer, row, "organ_no"), system};
    branches << b;
    names << (system == QLatin1String("76") ? b.name + QStringLiteral("(外汇)") : b.name);
  }
  if (rows == 1) {
    qDebug().noquote() << QStringLiteral("只有一个营业部，不需要选营业部");
    m_branchName = rowText(answer, 0, "branch_name");
    m_branchNo = rowText(answer, 0, "organ_no");
    m_systemId = rowText(answer, 0, "businsys_id");
    return;
  }
  if (rows == 0) {
    m_branchProblem = tr("账号不存在：没有查到该账号的营业部。");
    zocore::logLoginFailure(m_clearAccount, m_branchProblem);
    inform(m_branchProblem);
    return;
  }
  ShowYYB chooser(names, this);
  if (chooser.exec() != QDialog::Accepted) return;
  const int index = chooser.selected();
  // An index outside the kept branches chooses nothing.
  if (index < 0 || index >= branches.size()) return;
  m_branchNo = branches.at(index).organ;
  m_branchName = branches.at(index).name;
  m_systemId = branches.at(index).system;
}

// ---- the direct login request ----

QString LoginDlg::terminalId(const QString& mac) {
  return QString::fromLatin1(QCryptographicHash::hash(mac.toLocal8Bit(), QCryptographicHash::Md5).toHex())
      .mid(8, 16);
}

QMap<QString, QString> LoginDlg::branchSection() const {
  return m_yybSections.value(m_yybIndex.value(m_accountYyb.value(m_clearAccount)));
}

void LoginDlg::slot_reciveNewPwd(const QString& encodedPassword) {
  if (encodedPassword.isEmpty()) {
    unlockControl();
    inform(tr("缺少DLLENCODE文件!"));
    return;
  }
  DealWithNewPwd(encodedPassword);
}

namespace {

std::map<std::string, std::string> baseInfo(const char* funcid, const std::string& branchNo,
                                            const QString& address, const QString& mac, const char* sm3,
                                            const QString& uuid) {
  return {{"funcid", funcid},
          {"branchno", branchNo},
          {"c_cn", "KRVO"},
          {"zo_ip", "ZO" + utf8(address)},
          {"zo_mac", utf8(mac)},
          {"server_id", ""},
          {"zo_pro_sm3", sm3},
          {"zo_pro_uuid", utf8(uuid)},
          {"zo_pro_version", utf8(PcInfo::getVersion())}};
}

}  // namespace

void LoginDlg::DealWithNewPwd(const QString& encodedPassword) {
  const std::string branchNo = utf8(branchSection().value(QStringLiteral("hs_branch_no")));
  QelmTrade::IRequest* request = g_pTrader ? g_pTrader->PrepareRequest("", "410305") : nullptr;
  if (!request) {
    unlockControl();
    zocore::logLoginFailure(m_clearAccount, zocore::noAnswerText());
    inform(zocore::noAnswerText());
    selectPassword();
    return;
  }
  QString address = PcInfo::m_pcLip, mac = PcInfo::m_pcMac;
  const QString uuid = terminalId(PcInfo::m_pcMac);
  if (address.isEmpty()) address = PcInfo::getLip();
  if (mac.isEmpty()) mac = PcInfo::getMac();
  qDebug().noquote() << "DealWithNewPwd uuid" << uuid;
  request->SetParam("baseinfo", baseInfo("410305", branchNo, address, mac, m_sm3, uuid), false);
  request->setProperty("RTS_TYPE", QStringLiteral("KRVOJZJY"));
  const std::string password = utf8(encodedPassword), account = utf8(m_clearAccount);
  const std::string netaddr = utf8(mac), terminal = utf8(PcInfo::getPcInfo());
  const std::pair<const char*, const char*> params[] = {
      {"custid", ""},          {"custorgid", branchNo.c_str()}, {"trdpwd", password.c_str()},
      {"netaddr", netaddr.c_str()}, {"orgid", branchNo.c_str()}, {"operway", "F"},
      {"ext", "1"},            {"funcid", "410305"},           {"inputtype", "Z"},
      {"inputid", account.c_str()}, {"bankpwd", ""},            {"inputinfo", ""},
      {"terminalinfo", terminal.c_str()}};
  for (const auto& p : params) request->SetParam(p.first, p.second, false);
  const std::pair<bool, QelmTrade::ILoginSession*> result = g_pTrader->Login(request);
  m_session = result.second;
  if (!m_session || !m_session->IsLogin()) {
    const QString error = tr("登录失败！") + zocore::failureText(request->GetResponse());
    zocore::logLoginFailure(m_clearAccount, error);
    inform(error);
    unlockControl();
    selectPassword();
    return;
  }
  if (result.first) {
    inform(tr("已登录该账号！"));
    unlockControl();
    selectPassword();
    return;
  }
  m_session->GetUserInfo()->branch_name = utf8(branchSection().value(QStringLiteral("yyb_name")));
  m_ssoLogin = new LoginSSO(nullptr, m_session, m_clearAccount, ui.lineEdit_password->text(), QStringLiteral("3"));
  LoginSSO* sso = m_ssoLogin;
  connect(
      sso, &LoginSSO::loginFinish, this,
      [this, sso](bool ok, QString value) {
        sso->deleteLater();
        if (m_ssoLogin == sso) m_ssoLogin = nullptr;
        directFinished(ok, value);
      },
      Qt::DirectConnection);
  sso->ucLogin();
}

void LoginDlg::directFinished(bool ok, const QString& value) {
  if (!ok) {
    unlockControl();
    zocore::logLoginFailure(m_clearAccount, value);
    CMessageBox::message(this, QMessageBox::Information, QStringLiteral("统一认证:") + value, tr("提示"));
    selectPassword();
    if (m_endpoint) {
      const QByteArray json = QJsonDocument(QJsonObject{{"cmd", QStringLiteral("KRVOWT_NOWADDUSER")},
                                                        {"msg", QStringLiteral("KRVOWT_NOWADDUSER | SUCCESS = FALSE | "
                                                                               "RESULT = ") + value}})
                                  .toJson();
      m_endpoint->sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("TOQVR"), json);
    }
    return;
  }
  if (ui.checkBox_save->isChecked()) saveUserInformation();
  sendToHost(successText(*m_session->GetUserInfo()));
  SendLoginLog(m_clearAccount.toUtf8().constData());
  accept();
}

void LoginDlg::SendLoginLog(const char* account) {
  qDebug("SendLoginLog");
  if (m_session && m_session->IsLogin() && g_pTrader) {
    const QString uuid = terminalId(PcInfo::m_pcMac);
    qDebug().noquote() << "SendLoginLog uuid" << uuid;
    QelmTrade::IRequest* request = g_pTrader->PrepareRequest("", "410308");
    QString address = PcInfo::m_pcLip, mac = PcInfo::m_pcMac;
    if (address.isEmpty()) address = PcInfo::getLip();
    if (mac.isEmpty()) mac = PcInfo::getMac();
    bool sent = false;
    if (request) {
      request->SetParam("baseinfo",
                        baseInfo("410308", m_session->GetUserInfo()->bankcode, address, mac, m_sm3, uuid), false);
      request->setProperty("RTS_TYPE", QStringLiteral("KRVOJZJY"));
      const std::string netaddr = utf8(mac), ipaddr = utf8(address), terminal = utf8(PcInfo::setPcInfo());
      const std::pair<const char*, const char*> params[] = {
          {"fundid", account ? account : ""}, {"telno", ""}, {"netaddr", netaddr.c_str()},
          {"ipaddr", ipaddr.c_str()},         {"remark", ""}, {"remark1", ""}, {"remark2", ""},
          {"remark3", "zopc pro"},            {"remark4", "login success"}, {"remark5", ""},
          {"terminalinfo", terminal.c_str()}};
      for (const auto& p : params) request->SetParam(p.first, p.second, false);
      sent = g_pTrader->RequestAsyn(request) >= 1;
    }
    if (!sent) qDebug("SendLoginLog fail");
  }
  qDebug("SendLoginLog end");
}

void LoginDlg::serverNotRes() {
  unlockControl();
  CMessageBox::message(this, QMessageBox::Information, tr("当前网络连接超时，请尝试重新登陆或检查网络设置。"),
                       tr("提示"));
  for (int row = 0; row < m_accountList->count(); ++row) {
    auto* item = qobject_cast<AccountItem*>(m_accountList->itemWidget(m_accountList->item(row)));
    if (item && (item->m_account == ui.lineEdit_login->text() || item->m_hiddenAccount == ui.lineEdit_login->text()))
      return;
  }
  m_accountYyb.remove(m_clearAccount);
}

// ---- saved logins and the branch pickers ----

bool LoginDlg::readConfigFile(const QString& fileName) {
  return zocore::readBranchSections(fileName, this, m_yybSections, m_yybIndex);
}

void LoginDlg::slot_creat_yyb() {
  delete m_yybPicker;
  m_yybPicker = new Chooseyyb(this);
  connect(m_yybPicker, &Chooseyyb::sig_sendToParent, this, &LoginDlg::slot_reciveMsgFromChoose);
}

void LoginDlg::slot_reciveMsgFromChoose(const QString& _value) {
  if (!_value.isEmpty()) m_accountYyb[m_clearAccount] = _value;
  m_yybPicker->close();
}

QString LoginDlg::loginRecord(const QString& branchNo, const QString& kind, const QString& account,
                              const QString& branchName, const QString& systemId) {
  QString name = branchName;
  name.replace(QLatin1Char(','), QChar(0xFF0C)).replace(QLatin1Char(';'), QChar(0xFF1B));
  return QStringList{branchNo, kind, account, name, systemId}.join(QLatin1Char(','));
}

void LoginDlg::saveLogintoFile(const QString& record) {
  QString text, why;
  if (!m_savedLogins.readList(text)) {
    m_savedLogins.writeList(record + QLatin1Char(';'), &why);
  } else {
    const QString next = SavedLoginFile::withNewestFirst(text, record);
    qDebug().noquote() << QStringLiteral("待写入文件: ") + next;
    m_savedLogins.writeList(next, &why);
  }
  zocore::tellLoginNotSaved(this, why);
}

void LoginDlg::saveUserInformation() {
  const QMap<QString, QString> section = branchSection();
  SavedLogin entry;
  entry.branchNo = section.value(QStringLiteral("hs_branch_no"));
  entry.account = m_clearAccount;
  entry.branchName = section.value(QStringLiteral("yyb_name"));
  QString why;
  m_savedLogins.save(entry, &why);
  zocore::tellLoginNotSaved(this, why);
}

void LoginDlg::deleteSpecifiedUserInformationOnIniFile(const QString& account) {
  QString text;
  if (!m_savedLogins.readList(text)) return;
  const QString next = m_savedLogins.remove(account);
  qDebug().noquote() << QStringLiteral("删除用户信息 :") + next;
  m_accountYyb.remove(account);
}

void LoginDlg::loadingBusinessDepartment(bool masked) {
  QList<SavedLogin> entries;
  if (!zocore::savedLoginsForList(m_savedLogins, ui, entries)) return;
  m_accountYyb.clear();
  m_accountList->clear();
  for (int i = 0; i < entries.size(); ++i) {
    const SavedLogin& entry = entries.at(i);
    m_accountYyb[entry.account] = entry.branchName;
    AccountItem* row = zocore::addAccountRow(m_accountList, entry, masked);
    row->m_yyb = entry.branchNo;
    row->m_systemId = entry.systemId;
    connect(row, &AccountItem::signal_showItemText, this, &LoginDlg::slot_showItemText);
    connect(row, &AccountItem::signal_deleteItem, this, &LoginDlg::slot_deleteItem);
    if (i == 0 && !m_eyeClicked) {
      m_clearAccount = entry.account;
      m_maskedAccount = row->m_hiddenAccount;
      ui.lineEdit_login->setText(m_maskedAccount);
      m_branchNo = entry.branchNo;
      m_branchName = entry.branchName;
      m_systemId = entry.systemId;
    }
  }
  ui.checkBox_save->setChecked(true);
}

void LoginDlg::slot_showItemText(int, QString text, QString account, QString branchNo, QString systemId) {
  m_clearAccount = account;
  const QStringList lines = text.split(QLatin1Char('\n'));
  m_maskedAccount = lines.value(0);
  ui.lineEdit_login->setText(m_maskedAccount);
  hideListWidget();
  m_branchName = lines.value(1);
  m_branchNo = branchNo;
  m_systemId = systemId;
  ui.lineEdit_password->clear();
}

void LoginDlg::slot_deleteItem(int index, QString) {
  QString account;
  if (!zocore::takeAccountRow(m_accountList, index, account)) return;
  deleteSpecifiedUserInformationOnIniFile(account);
  if (account == m_clearAccount) {
    ui.lineEdit_login->clear();
    m_clearAccount.clear();
  }
}

void LoginDlg::loginLineEdit(const QString& text) {
  hideListWidget();
  m_clearAccount = zocore::clearAccountAfterEdit(text, m_maskedAccount);
  if (text.contains(QLatin1Char('*'))) ui.lineEdit_login->setText(m_clearAccount);
  m_maskedAccount = hiddenZJ(m_clearAccount);
  qDebug().noquote() << "loginLineEdit" << ui.lineEdit_login->text() << text;
}

void LoginDlg::slot_choose_login(const QModelIndex& index) {
  const QStringList parts = index.data().toString().split(QLatin1Char('\n'));
  qDebug().noquote() << "slot_choose_login" << parts;
  if (parts.size() >= 2) ui.lineEdit_login->setText(parts.first());
}
