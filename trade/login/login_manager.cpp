#include "trade/login/login_manager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QtDebug>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <string>

#include "common/dialogs/image_button.h"
#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"
#include "skin/skin.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/des_encrypt.h"
#include "trade/login/login_settings.h"
#include "trade/login/response_relay.h"
#include "trade/module/pc_info.h"

QString CLoginManager::COMM_TOKEN_SERIAL_NO = QStringLiteral(ORVEX_MOBILE_TOKEN_SERIAL);
QString CLoginManager::m_cur_user;
QString CLoginManager::m_user_code;
QString CLoginManager::m_comm_pwd;
QString CLoginManager::m_mac;
QString CLoginManager::m_ip;
QString CLoginManager::m_serial;

namespace {

const char kBranch[] = "7003";

const char kBlueButton[] =
    "QPushButton{color:white;background-color:rgb(14,150,254);border-radius:3px;padding-left:10px;"
    "padding-right:10px;}"
    "QPushButton:hover,QPushButton:disabled{background-color:rgb(44,137,255);}"
    "QPushButton:pressed{background-color:rgb(14,135,228);}";
const char kAccountStyle[] =
    "QLineEdit{background-color:white;color:black;border:1px solid black;}"
    "QLineEdit:hover{border:1px solid rgb(47,150,255);}";
const char kCodeStyle[] =
    "QLineEdit{background-color:white;color:black;border:1px solid gray;}"
    "QLineEdit:hover{border:1px solid rgb(47,150,255);}";

QString machineMac() {
  const auto& source = zocore::loginSideSettings().macText;
  return source ? source() : PcInfo::getMac();
}

QString machineIp() {
  const auto& source = zocore::loginSideSettings().localIpText;
  return source ? source() : PcInfo::getLip();
}

QString arrayText(const QelmTrade::IResponse* answer, const char* name) {
  const char* value = answer->GetArrayStringField(0, name, "");
  return QString::fromLocal8Bit(value ? value : "");
}

}  // namespace

bool check_phone_num(QString number, QString& error) {
  if (number.size() != 11) {
    error = QCoreApplication::translate("QObject", "手机号码长度不正确！");
    return false;
  }
  for (const QChar c : number) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      error = QCoreApplication::translate("QObject", "手机号码只能输入数字！");
      return false;
    }
  }
  return true;
}

void Ui_CLoginManager::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("CLoginManager"));
  dialog->resize(700, 430);
  dialog->setMinimumSize(700, 430);
  dialog->setMaximumSize(700, 830);
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPointSize(11);
  dialog->setFont(font);
  const auto place = [](QWidget* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, width, height);
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  };
  close = new CImageButton(dialog);
  place(close, "close", 675, 10, 18, 14);
  mKHLabel = new QLabel(dialog);
  place(mKHLabel, "mKHLabel", 10, 0, 260, 430);
  tabWidget = new QTabWidget(dialog);
  place(tabWidget, "tabWidget", 280, 30, 411, 381);
  tabWidget->setStyleSheet(QStringLiteral("QTabWidget::pane{border:-1px;top:-2px;left:1px;}"));

  tabWidgetPage1 = new QWidget();
  tabWidgetPage1->setObjectName(QStringLiteral("tabWidgetPage1"));
  label_3 = new QLabel(tabWidgetPage1);
  place(label_3, "label_3", 10, 10, 361, 51);
  QFont title(QStringLiteral("Noto Sans CJK SC"));
  title.setPointSize(18);
  label_3->setFont(title);
  label_4 = new QLabel(tabWidgetPage1);
  place(label_4, "label_4", 20, 83, 54, 21);
  account = new QLineEdit(tabWidgetPage1);
  place(account, "account", 84, 78, 111, 34);
  phoneErrLbl = new QLabel(tabWidgetPage1);
  place(phoneErrLbl, "phoneErrLbl", 197, 78, 211, 34);
  label_5 = new QLabel(tabWidgetPage1);
  place(label_5, "label_5", 20, 128, 54, 31);
  verification = new QLineEdit(tabWidgetPage1);
  place(verification, "verification", 84, 126, 111, 34);
  verification->setEchoMode(QLineEdit::Password);
  get_verification_binding = new QPushButton(tabWidgetPage1);
  place(get_verification_binding, "get_verification_binding", 197, 126, 81, 34);
  get_verification_binding->setStyleSheet(QStringLiteral(
      "QPushButton{color:white;background-color:rgb(14,150,254);border-radius:2px;}"
      "QPushButton:disabled{background-color:rgb(44,137,255);}"));
  horizontalLayoutWidget = new QWidget(tabWidgetPage1);
  place(horizontalLayoutWidget, "horizontalLayoutWidget", 277, 128, 131, 31);
  horizontalLayout = new QHBoxLayout(horizontalLayoutWidget);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(6);
  horizontalLayout->setContentsMargins(0, 0, 0, 0);
  timerLbl = new QLabel(horizontalLayoutWidget);
  timerLbl->setObjectName(QStringLiteral("timerLbl"));
  timerLbl->setStyleSheet(QStringLiteral("color:red"));
  horizontalLayout->addWidget(timerLbl);
  verificationErrLbl = new QLabel(horizontalLayoutWidget);
  verificationErrLbl->setObjectName(QStringLiteral("verificationErrLbl"));
  horizontalLayout->addWidget(verificationErrLbl, 1);
  login_binding = new QPushButton(tabWidgetPage1);
  place(login_binding, "login_binding", 30, 230, 354, 40);
  login_binding->setStyleSheet(QString::fromLatin1(kBlueButton));
  tabWidget->addTab(tabWidgetPage1, QString());

  tabWidgetPage2 = new QWidget();
  tabWidgetPage2->setObjectName(QStringLiteral("tabWidgetPage2"));
  label = new QLabel(tabWidgetPage2);
  place(label, "label", 20, 40, 351, 51);
  label->setWordWrap(true);
  label_2 = new QLabel(tabWidgetPage2);
  place(label_2, "label_2", 20, 100, 61, 21);
  loggedPhoneLbl = new QLabel(tabWidgetPage2);
  place(loggedPhoneLbl, "loggedPhoneLbl", 90, 97, 151, 30);
  logoutBtn = new QPushButton(tabWidgetPage2);
  place(logoutBtn, "logoutBtn", 140, 170, 151, 41);
  logoutBtn->setStyleSheet(QString::fromLatin1(kBlueButton));
  tabWidget->addTab(tabWidgetPage2, QString());

  retranslateUi(dialog);
  tabWidget->setCurrentIndex(0);
}

void Ui_CLoginManager::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("CLoginManager", text); };
  dialog->setWindowTitle(QString());
  label_3->setText(tr("登录Kervona证券-Zolan"));
  label_4->setText(tr("手机号："));
  account->setPlaceholderText(tr("请输入账号"));
  label_5->setText(tr("验证码："));
  verification->setPlaceholderText(tr("输入短信验证码"));
  get_verification_binding->setText(tr("获取验证码"));
  login_binding->setText(tr("登录"));
  label->setText(tr("您的手机账户已登录，你可以更改或者注销本机的手机登录账号。"));
  label_2->setText(tr("手机号码："));
  logoutBtn->setText(tr("注销"));
}

CLoginManager::CLoginManager(QelmTrade::ITrade* trader, QWidget* parent)
    : CMovableUI<QDialog>(parent), m_trader(trader) {
  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, &CLoginManager::OnTimerCanGetCode);
  getMacInfo();
  setProperty("__disable_style_sheet__", true);
  ui.setupUi(this);
  loadInfo();
  getMacInfo();
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // Text in the skin's colour for its background picture (black in a light skin).
  QPalette text = palette();
  const QColor ink = OrvexSkin::CSkin::Instance()->GetColor(QStringLiteral("LoginTitle"));
  text.setColor(QPalette::WindowText, ink.isValid() ? ink : QColor(Qt::black));
  for (QLabel* label : {ui.label_3, ui.label_4, ui.label_5, ui.label, ui.label_2, ui.loggedPhoneLbl})
    label->setPalette(text);
  ui.phoneErrLbl->setStyleSheet(QStringLiteral("color:red"));
  ui.verificationErrLbl->setStyleSheet(QStringLiteral("color:red"));
  ui.close->setSingleImage(QStringLiteral("BindingClose"), CImageButton::Three);
  ui.account->setStyleSheet(QString::fromLatin1(kAccountStyle));
  ui.verification->setStyleSheet(QString::fromLatin1(kCodeStyle));
  ui.verification->setEnabled(false);
  connect(ui.verification, &QLineEdit::textChanged, this, &CLoginManager::OnVerificationEdit);
  connect(ui.account, &QLineEdit::textChanged, this, &CLoginManager::OnPhoneEdit);
  connect(ui.get_verification_binding, &QPushButton::clicked, this, &CLoginManager::OnClickButtonVerification);
  connect(ui.login_binding, &QPushButton::clicked, this, &CLoginManager::OnClickButtonLogin);
  connect(ui.close, &QPushButton::clicked, this, &QDialog::reject);
  if (isLogin()) {
    showLoggedIn();
    connect(ui.logoutBtn, &QPushButton::clicked, this, &CLoginManager::onClickLogout);
  } else {
    ui.tabWidget->setCurrentIndex(0);
  }
  ui.tabWidget->tabBar()->hide();
}

CLoginManager::~CLoginManager() {
  for (QelmTrade::ILoginSession* session : m_sessions) session->Release();
}

void CLoginManager::showLoggedIn() {
  ui.tabWidget->setCurrentIndex(1);
  ui.loggedPhoneLbl->setText(m_cur_user.left(3) + QStringLiteral("****") + m_cur_user.mid(7, 4));
}

void CLoginManager::login(QelmTrade::ITrade* trader, QWidget* parent) {
  CLoginManager dialog(trader, parent);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    dialog.move(frame.topLeft());
  }
  dialog.exec();
}

void CLoginManager::logout() {
  CLoginManager dialog(nullptr, nullptr);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog.move(frame.topLeft());
  }
  dialog.exec();
}

bool CLoginManager::isLogin() {
  loadInfo();
  return m_cur_user.size() == 11;
}

QString CLoginManager::getCurrentUser() { return m_cur_user; }
QString CLoginManager::getUserCode() { return m_user_code; }
QString CLoginManager::getCommPwd() { return m_comm_pwd; }

QString CLoginManager::generateToken() {
  const QString text = QLatin1String(kBranch) + m_mac + QStringLiteral("F") + m_ip + m_user_code + QLatin1String(kBranch);
  return QString::fromLatin1(QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Md5).toHex());
}

void CLoginManager::getMacInfo() {
  m_ip = machineIp();
  m_mac = machineMac();
  m_serial = m_mac.size() >= 8 ? m_mac.left(8) : QString::fromLatin1(zocore::loginSideSettings().mobileFallbackKey);
}

QString CLoginManager::memoryFilePath() {
  const QString folder = orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("conf");
  return folder + QStringLiteral("/mv_m.ini");
}

void CLoginManager::loadInfo() {
  if (m_serial.isEmpty()) getMacInfo();
  const QString path = memoryFilePath();
  if (!orvex::platform::plainFileAt(path, "login memory")) return;
  QSettings file(path, QSettings::IniFormat);
  const QString code1 = file.value(QStringLiteral("/Main/M.CODE1")).toString();
  m_user_code = file.value(QStringLiteral("/Main/M.CODE3")).toString();
  if (code1.size() == 32) {
    DESEncrypt des;
    m_cur_user = QString::fromLatin1(DESEncrypt::untilNul(des.decrypt(code1.toLatin1(), m_serial.toLatin1())));
  }
  // The communication password is kept by the credential store.
  m_comm_pwd.clear();
  if (!m_cur_user.isEmpty()) {
    const auto secret = zocomm::tradeCredentialStore()->lookup(QLatin1String(zocomm::kMobileCommKind), m_cur_user);
    if (secret) m_comm_pwd = QString::fromUtf8(*secret);
  }
}

void CLoginManager::saveInfoToFile(const QString& number, const QString& password, const QString& userCode) {
  const QString path = memoryFilePath();
  QDir().mkpath(QFileInfo(path).path());
  if (!number.isEmpty() && !password.isEmpty() &&
      !zocomm::tradeCredentialStore()->store(QLatin1String(zocomm::kMobileCommKind), number, password.toUtf8()))
    qWarning("CLoginManager: the credential store did not keep the communication password");
  orvex::platform::UserFileOptions secret;
  secret.ownerOnly = true;
  QString error;
  const bool written = orvex::platform::editUserSettings(
      path,
      [&](QSettings& file) {
        if (number.isEmpty()) {
          for (const char* key : {"/Main/M.CODE1", "/Main/M.VERS", "/Main/M.CODE2", "/Main/M.CODE3"})
            file.setValue(QLatin1String(key), QString());
          return;
        }
        DESEncrypt des;
        file.setValue(QStringLiteral("/Main/M.CODE1"),
                      QString::fromLatin1(des.encrypt(number.toLatin1(), m_serial.toLatin1())));
        file.setValue(QStringLiteral("/Main/M.VERS"), QStringLiteral("1"));
        // The file keeps the key, empty: the password goes to the credential store.
        file.setValue(QStringLiteral("/Main/M.CODE2"), QString());
        if (!userCode.isEmpty()) file.setValue(QStringLiteral("/Main/M.CODE3"), userCode);
      },
      &error, secret);
  if (!written) qWarning().noquote() << "CLoginManager:" << path << "not written:" << error;
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  if (number.isEmpty() || !m_trader) return;
  auto* block = static_cast<std::string*>(m_trader->GetManageInfo());
  if (!block) return;
  block[2] = number.toStdString();
  block[3] = userCode.toStdString();
  block[4] = password.toStdString();
  block[9] = machineMac().toStdString();
  block[10] = machineIp().toStdString();
}

void CLoginManager::showPhoneError(const QString& text) { ui.phoneErrLbl->setText(text); }

void CLoginManager::stopCountDown() {
  m_timer->stop();
  ui.timerLbl->clear();
  // A stopped count-down gives the button back.
  ui.get_verification_binding->setEnabled(true);
}

void CLoginManager::showVerificationErr(const QString& text) {
  if (text.isEmpty()) {
    ui.verificationErrLbl->clear();
    return;
  }
  ui.verificationErrLbl->setText(text);
  stopCountDown();
}

void CLoginManager::resetDlg() {
  ui.verification->clear();
  ui.phoneErrLbl->clear();
  ui.verificationErrLbl->clear();
  stopCountDown();
}

void CLoginManager::send(const char* funcid, const QList<Param>& params, Handler handler,
                         const QString& failText) {
  QelmTrade::ILoginSession* session = m_trader ? m_trader->GetSession(nullptr) : nullptr;
  if (!session) {
    showVerificationErr(QStringLiteral("Invalid session"));
    return;
  }
  session->GetUserInfo()->orgid = kBranch;
  QelmTrade::IRequest* request = session->PrepareRequest(funcid, 3);
  for (const Param& p : params) request->SetParam(p.name, p.value.toUtf8().constData(), false);
  m_sessions.insert(session);
  zocore::onResponse(request, this, [this, session, handler](const QelmTrade::IResponse* answer) {
    (this->*handler)(answer);
    // The request carries what it needs; its session goes after the answer.
    if (m_sessions.remove(session)) session->Release();
  });
  if (m_trader->RequestAsyn(request) < 1) {
    if (m_sessions.remove(session)) session->Release();
    showVerificationErr(failText);
  }
}

bool CLoginManager::answered(const QelmTrade::IResponse* answer) {
  if (answer && answer->success()) return true;
  const char* message = answer ? answer->errmsg() : "";
  showVerificationErr(QString::fromLocal8Bit(message ? message : ""));
  return false;
}

void CLoginManager::OnClickButtonVerification() {
  showVerificationErr(QString());
  const QString number = ui.account->text();
  if (number.isEmpty()) {
    showPhoneError(tr("请输入手机号码！"));
    ui.account->setFocus();
    return;
  }
  QString error;
  if (!check_phone_num(number, error)) {
    showPhoneError(error);
    ui.account->setFocus();
    return;
  }
  m_cur_user = number;
  send("12000001",
       {{"MOBILE", number}, {"USER_NAME", number}, {"USER_FNAME", number}, {"ACCT_TYPE", "6"},
        {"TERMINAL_SOURCE", "03"}, {"USER_SOURCE", "03"}, {"USER_TOKEN", "0"}, {"TOKEN_SERIAL_NO", "0"},
        {"USER_CODE", "0"}, {"PASSWORD", QString()}},
       &CLoginManager::handleRegisterResp, tr("请求失败01"));
}

void CLoginManager::handleRegisterResp(const QelmTrade::IResponse* answer) {
  if (!answered(answer)) return;
  m_user_code = QString::fromUtf8(answer->GetArrayStringField(0, "USER_CODE", ""));
  send("12000010",
       {{"ACCT_TYPE", "6"}, {"ACCT_CODE", m_cur_user}, {"MOBILE_TEL", QString()}, {"USER_CODE", m_user_code},
        {"USER_TOKEN", generateToken()}, {"TOKEN_SERIAL_NO", COMM_TOKEN_SERIAL_NO}, {"PASSWORD", QString()}},
       &CLoginManager::handleVerificationResp, tr("验证码请求失败"));
}

void CLoginManager::handleVerificationResp(const QelmTrade::IResponse* answer) {
  if (!answered(answer)) return;
  ui.verification->setEnabled(true);
  ui.get_verification_binding->setEnabled(false);
  ui.get_verification_binding->setText(tr("重新获取"));
  m_countDown = 60;
  m_timer->start(1000);
  m_codeRequested = true;
}

void CLoginManager::OnClickButtonLogin() {
  const QString number = ui.account->text();
  if (number.isEmpty()) {
    showPhoneError(tr("请输入手机号码！"));
    ui.account->setFocus();
    return;
  }
  QString error;
  if (!check_phone_num(number, error)) {
    showPhoneError(error);
    ui.account->setFocus();
    return;
  }
  if (!m_codeRequested) {
    showVerificationErr(tr("请先获取短信验证码！"));
    ui.account->setFocus();
    return;
  }
  const QString code = ui.verification->text();
  if (code.isEmpty()) {
    showVerificationErr(tr("请输入短信验证码！"));
    ui.verification->setFocus();
    return;
  }
  if (code.size() != 6) {
    showVerificationErr(tr("短信验证码输入不正确！"));
    ui.verification->setFocus();
    return;
  }
  send("12000011",
       {{"AUTH_PRODUCT_TYPE", "4"}, {"AUTH_KEY", QStringLiteral(" | |") + code + QStringLiteral("| ")},
        {"MOBILE_TEL", m_cur_user}, {"CIF_ACCOUNT", m_user_code}, {"USER_TOKEN", generateToken()},
        {"TOKEN_SERIAL_NO", COMM_TOKEN_SERIAL_NO}, {"USER_CODE", m_user_code}},
       &CLoginManager::handleCheckResp, tr("请求失败02"));
}

void CLoginManager::handleCheckResp(const QelmTrade::IResponse* answer) {
  if (!answered(answer)) return;
  send("12000108",
       {{"ACCT_TYPE", "6"}, {"ACCT_CODE", m_cur_user}, {"MOBILE_TEL", QString()}, {"USER_CODE", m_user_code},
        {"USER_TOKEN", generateToken()}, {"TOKEN_SERIAL_NO", COMM_TOKEN_SERIAL_NO}, {"MOBILE", m_cur_user}},
       &CLoginManager::handleCommPwdResp, tr("通讯密码请求失败"));
}

void CLoginManager::handleCommPwdResp(const QelmTrade::IResponse* answer) {
  if (!answered(answer)) return;
  m_comm_pwd = arrayText(answer, "SOCKET_PWD");
  saveInfoToFile(m_cur_user, m_comm_pwd, m_user_code);
  accept();
}

void CLoginManager::OnVerificationEdit(QString text) {
  showVerificationErr(QString());
  ui.login_binding->setEnabled(text.size() > 5);
}

void CLoginManager::OnPhoneEdit(QString) {
  showPhoneError(QString());
  resetDlg();
}

void CLoginManager::OnTimerCanGetCode() {
  --m_countDown;
  if (m_countDown > 0) {
    ui.timerLbl->setText(tr("%1秒").arg(m_countDown));
    return;
  }
  stopCountDown();
}

void CLoginManager::onClickLogout() {
  if (CMessageBox::question(this, QMessageBox::Question,
                            tr("注销手机登录后你将不能使用手机账户各类功能，是否确认退出？")) != QMessageBox::Yes)
    return;
  if (!m_cur_user.isEmpty())
    zocomm::tradeCredentialStore()->remove(QLatin1String(zocomm::kMobileCommKind), m_cur_user);
  saveInfoToFile(QString(), QString(), QString());
  m_cur_user.clear();
  m_comm_pwd.clear();
  ui.tabWidget->setCurrentIndex(0);
}

void CLoginManager::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
    skin->drawImage(painter, QRectF(0, 0, 700, 430), QStringLiteral("BindingBg"), 1, 0, false, false);
    skin->drawImage(painter, QRectF(0, 0, 260, 430), QStringLiteral("BindingLogo"), 1, 0, false, false);
  }
  QDialog::paintEvent(event);
}
