/*
 * Builds the staff login form and runs a login from typed or saved account to accept(). Typing, a
 * chosen row and the saved-login list keep a clear account and its masked form in step; the field
 * may show either, while logins use the clear one. The length and prefix of that account choose
 * between the unified sign-on, run by a LoginSSO object, and a direct request whose answer comes
 * back to OnMessage. Both paths lock the form first and must unlock it on failure. A session is
 * given back unless the trader has registered it, and branch data is looked up by account through
 * three maps.
 */
#include "trade/login/login_dlg_pro.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QtDebug>

#include <cstring>

#include "common/dialogs/keybord.h"
#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "trade/login/account_item.h"
#include "trade/login/chooseyyb.h"
#include "trade/login/connection_label.h"
#include "trade/login/login_failure.h"
#include "trade/login/login_form_common.h"
#include "trade/login/login_settings_dialog.h"
#include "trade/login/login_sso.h"
#include "trade/login/login_trader.h"
#include "trade/login/response_relay.h"
#include "trade/login/yyb_file.h"
#include "trade/module/pc_info.h"
#include "trade/module/trade_helpers.h"
#include "trade/session/log_copy.h"

using zocore::SavedLogin;
using zocore::SavedLoginFile;

namespace {

// The skins' CJK face stands in for the designed one.
const char kFont[] = "Noto Sans CJK SC";

const char kEditStyle[] =
    "QLineEdit{background:white;padding-left:5px;border:1px solid #C6CBD0;border-radius:2px;"
    "font-family:'Noto Sans CJK SC';font-size:16px;color:#222222;}"
    "QLineEdit:hover{border:1px solid rgb(21,131,221);}";

const char kLoginStyle[] =
    "QPushButton{color:white;background-color:rgb(48,150,255);border-radius:2px;"
    "font-family:'Noto Sans CJK SC';font-size:16px;}"
    "QPushButton:hover{background-color:rgb(94,173,255);}"
    "QPushButton:pressed{background-color:rgb(94,173,255);padding-left:3px;padding-top:3px;}"
    "QPushButton:disabled{color:white;background-color:rgb(173,216,230);}";

// Builds a button's picture rules. A null hover or pressed name leaves that rule out, so the
// button keeps its normal picture in that state, as the eye and keypad buttons do.
QString imageStyle(const char* normal, const char* hover, const char* pressed) {
  const QString base = QStringLiteral(":/images/images/");
  QString style = QStringLiteral("QPushButton{border-image:url(%1%2)}").arg(base, QLatin1String(normal));
  if (hover) style += QStringLiteral("QPushButton:hover{border-image:url(%1%2)}").arg(base, QLatin1String(hover));
  if (pressed)
    style += QStringLiteral("QPushButton:pressed{border-image:url(%1%2)}").arg(base, QLatin1String(pressed));
  return style;
}

// An answer for the log: no ticket, token, password or session id.
QString answerForLog(const QelmTrade::IResponse* answer) {
  // The log copy is filtered a second time as JSON. Text that does not parse as JSON is returned
  // just as answerLogCopy gave it.
  const QByteArray copy = QByteArray::fromStdString(zocomm::answerLogCopy(answer->ToString()));
  QJsonDocument doc = QJsonDocument::fromJson(copy);
  if (doc.isNull()) return QString::fromUtf8(copy);
  // A std::function held in a named variable lets the lambda call itself, so the two keys are
  // removed at every depth of nested objects and arrays.
  std::function<QJsonValue(const QJsonValue&)> strip = [&](const QJsonValue& value) -> QJsonValue {
    if (value.isObject()) {
      QJsonObject object = value.toObject();
      object.remove(QStringLiteral("nToken"));
      object.remove(QStringLiteral("SessionID"));
      // QJsonObject hands out copies of nested values, so the stripped child has to be written
      // back into its parent; the array branch does the same.
      for (auto it = object.begin(); it != object.end(); ++it) it.value() = strip(it.value());
      return object;
    }
    if (value.isArray()) {
      QJsonArray array = value.toArray();
      for (int i = 0; i < array.size(); ++i) array[i] = strip(array.at(i));
      return array;
    }
    return value;
  };
  // QJsonDocument keeps objects and arrays apart, so the top level is wrapped as the kind it is
  // and unwrapped the same way below.
  const QJsonValue clean = strip(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
  doc = clean.isArray() ? QJsonDocument(clean.toArray()) : QJsonDocument(clean.toObject());
  return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

// Reads a field of the answer's first row. A null result becomes "", because building a
// std::string from a null pointer is undefined.
std::string arrayText(const QelmTrade::IResponse* answer, const char* name) {
  const char* value = answer->GetArrayStringField(0, name, "");
  return value ? value : "";
}

// Looks for the session by pointer among the sessions of all listed accounts. ucLogin uses the
// result to decide whether a finished sequence's session still has to be released; without a
// trader or a session the answer is false.
bool registered(QelmTrade::ILoginSession* session) {
  if (!g_pTrader || !session) return false;
  for (const QString& id : g_pTrader->GetAccountsList())
    if (g_pTrader->GetSession(id.toUtf8().constData()) == session) return true;
  return false;
}

}  // namespace

void Ui_LoginDlgPro::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("LoginDlgPro"));
  dialog->resize(700, 425);
  // The object name is more than a label: connectSlotsByName at the end of setupUi finds the
  // widgets by it, so renaming one here cuts off its on_..._clicked slot.
  const auto place = [](QWidget* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, width, height);
  };
  // Created first, so the picture lies beneath the siblings created after it.
  label_loginBg = new QLabel(dialog);
  place(label_loginBg, "label_loginBg", 0, 0, 260, 430);
  label_loginBg->setPixmap(QPixmap(QStringLiteral(":/images/images/login_logo_zyfk.png")));
  label_title = new QLabel(dialog);
  place(label_title, "label_title", 300, 50, 261, 51);
  label_title->setStyleSheet(QStringLiteral("font-family:'%1';font-size:22px;color:#222222;").arg(kFont));
  label_version = new QLabel(dialog);
  place(label_version, "label_version", 570, 70, 91, 21);
  label_version->setStyleSheet(QStringLiteral("font-size:18px;color:rgb(153,153,153);"));
  pushButton_config = new QPushButton(dialog);
  place(pushButton_config, "pushButton_config", 640, 20, 16, 16);
  pushButton_config->setStyleSheet(imageStyle("config.png", "config_hover.png", "config_press.png"));
  pushButton_close = new QPushButton(dialog);
  place(pushButton_close, "pushButton_close", 670, 20, 14, 14);
  pushButton_close->setStyleSheet(imageStyle("x.png", "x_hover.png", "x_press.png"));
  lineEdit_login = new QLineEdit(dialog);
  place(lineEdit_login, "lineEdit_login", 300, 130, 322, 36);
  lineEdit_login->setStyleSheet(QString::fromLatin1(kEditStyle));
  // The arrow lies inside the account field, which spans x 300 to 622, while the arrow covers 600
  // to 615. It must be created after the field to stay on top and receive clicks.
  pushButton_down = new QPushButton(dialog);
  place(pushButton_down, "pushButton_down", 600, 140, 15, 14);
  pushButton_down->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/ClassicBlack/trade_down_normal)}"));
  pushButton_tran = new QPushButton(dialog);
  place(pushButton_tran, "pushButton_tran", 640, 140, 25, 20);
  pushButton_tran->setStyleSheet(imageStyle("password_close.png", nullptr, nullptr));
  lineEdit_password = new QLineEdit(dialog);
  place(lineEdit_password, "lineEdit_password", 300, 180, 322, 36);
  lineEdit_password->setStyleSheet(QString::fromLatin1(kEditStyle));
  lineEdit_password->setEchoMode(QLineEdit::Password);
  pushButton_keybord = new QPushButton(dialog);
  place(pushButton_keybord, "pushButton_keybord", 640, 190, 25, 20);
  pushButton_keybord->setStyleSheet(imageStyle("keybord.png", nullptr, nullptr));
  checkBox_save = new QCheckBox(dialog);
  place(checkBox_save, "checkBox_save", 300, 260, 131, 41);
  checkBox_save->setStyleSheet(QStringLiteral(
      "QCheckBox{font-size:14px;}"
      "QCheckBox::indicator:unchecked{image:url(:/images/images/saveCk.png)}"
      "QCheckBox::indicator:unchecked:hover{image:url(:/images/images/saveCk_hover.png)}"
      "QCheckBox::indicator:checked{image:url(:/images/images/saveCk_press.png)}"));
  pushButton_login = new QPushButton(dialog);
  place(pushButton_login, "pushButton_login", 300, 310, 366, 36);
  pushButton_login->setStyleSheet(QString::fromLatin1(kLoginStyle));
  horizontalLayoutWidget = new QWidget(dialog);
  place(horizontalLayoutWidget, "horizontalLayoutWidget", 300, 370, 141, 31);
  horizontalLayout = new QHBoxLayout(horizontalLayoutWidget);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(4);
  horizontalLayout->setContentsMargins(0, 0, 0, 0);
  label_light = new QLabel(horizontalLayoutWidget);
  label_light->setObjectName(QStringLiteral("label_light"));
  label_light->setFixedSize(10, 10);
  label_light->setAlignment(Qt::AlignCenter);
  horizontalLayout->addWidget(label_light);
  label_connect = new QLabel(horizontalLayoutWidget);
  label_connect->setObjectName(QStringLiteral("label_connect"));
  label_connect->setMinimumSize(80, 15);
  label_connect->setMaximumHeight(15);
  label_connect->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalLayout->addWidget(label_connect);
  // The expanding spacer takes up the spare width, which keeps the light and its text at the left
  // edge.
  horizontalSpacer = new QSpacerItem(40, 15, QSizePolicy::Expanding, QSizePolicy::Minimum);
  horizontalLayout->addItem(horizontalSpacer);

  retranslateUi(dialog);
  // Each call links one pair, so the order of the calls forms the chain. Tab goes from the account
  // straight to the password, before any button.
  QWidget::setTabOrder(lineEdit_login, lineEdit_password);
  QWidget::setTabOrder(lineEdit_password, pushButton_down);
  QWidget::setTabOrder(pushButton_down, pushButton_keybord);
  QWidget::setTabOrder(pushButton_keybord, checkBox_save);
  QWidget::setTabOrder(checkBox_save, pushButton_tran);
  QWidget::setTabOrder(pushButton_tran, pushButton_login);
  QWidget::setTabOrder(pushButton_login, pushButton_config);
  QWidget::setTabOrder(pushButton_config, pushButton_close);
  // Connects slots named on_<object name>_<signal>, such as on_pushButton_tran_clicked. It has to
  // follow the creation and naming of the widgets. initConnect leaves those buttons out;
  // connecting them there too would run their slots twice per click.
  QMetaObject::connectSlotsByName(dialog);
}

void Ui_LoginDlgPro::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(QCoreApplication::translate("LoginDlgPro", "登录"));
  label_title->setText(QCoreApplication::translate("LoginDlgPro", "登陆自营管理系统"));
  // Holds only until initWidget writes the running program's version over it; calling
  // retranslateUi again later would bring this fixed text back.
  label_version->setText(QCoreApplication::translate("LoginDlgPro", "v1.0.0603"));
  checkBox_save->setText(QCoreApplication::translate("LoginDlgPro", "保存账号"));
  pushButton_login->setText(QCoreApplication::translate("LoginDlgPro", "登录"));
}

// The order matters: setupUi creates the widgets everything else touches, initWidget creates the
// account list, and only then can loadingBusinessDepartment fill it. m_sm3 is zeroed first, so it
// reads as an empty string until getSM3 has run.
LoginDlgPro::LoginDlgPro(QWidget* parent) : CMovableUI<QDialog>(parent) {
  std::memset(m_sm3, 0, sizeof m_sm3);
  setProperty("__disable_style_sheet__", true);
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setStyleSheet(QStringLiteral("color:black;"));
  m_connectionLabel = new ConnectionLabel(this);
  connect(m_connectionLabel, &ConnectionLabel::connectionStateChanged, this, &LoginDlgPro::connectionChanged);
  connect(m_connectionLabel, &ConnectionLabel::gatewayNotStarted, this, &LoginDlgPro::gatewayNotStarted);
  initVal();
  initWidget();
  initConnect();
  init();
  loadingBusinessDepartment(true);
  getSM3();
}

LoginDlgPro::~LoginDlgPro() {
  // The fields are children and are deleted by the base class destructor, after this class's
  // members are gone. The filters are removed here so that no late event reaches eventFilter,
  // which uses those members.
  ui.lineEdit_login->removeEventFilter(this);
  ui.lineEdit_password->removeEventFilter(this);
  qDebug().noquote() << QStringLiteral("LoginDlg 登录析构");
  delete m_connectionLabel;
  m_connectionLabel = nullptr;
  // Deleting the sequence fires its destroyed handler, which gives back the sign-on's session if
  // it was not registered. releaseAttempt then does the same for the direct request's session.
  delete m_ssoLogin;
  releaseAttempt();
}

void LoginDlgPro::initVal() {
  m_loginSession = nullptr;
  m_drag = zocore::SurfaceDrag();
  m_accountLeft = m_listShown = m_eyeClicked = false;
  m_showMode = QStringLiteral("hidden");
}

void LoginDlgPro::initWidget() {
  m_accountList = zocore::setUpLoginFields(
      this, ui, tr("员工工号"), tr("密码"),
      QStringLiteral("background-color:white;font-family: %1;font-size: 14px;color: #222222;line-height: 14px;")
          .arg(kFont));

  ui.checkBox_save->setChecked(true);
  ui.label_version->setText(QStringLiteral("v") + PcInfo::getVersion());
}

void LoginDlgPro::initConnect() {
  connect(ui.pushButton_login, &QPushButton::clicked, this, &LoginDlgPro::slot_pushButton_login_clicked);
  connect(ui.pushButton_close, &QPushButton::clicked, this, &QDialog::close);
  connect(ui.pushButton_down, &QPushButton::clicked, this, &LoginDlgPro::slot_show_login_info);
  // textEdited fires for the user's edits only, not for setText. With textChanged, each masked
  // account written by the code would come back through loginLineEdit as if it had been typed.
  connect(ui.lineEdit_login, &QLineEdit::textEdited, this, &LoginDlgPro::loginLineEdit);
}

void LoginDlgPro::init() {
  // A failed read is only logged. The maps then give no match, so branchOf returns an empty branch
  // and the dialog still opens.
  if (!readConfigFile(QStringLiteral("mv_yyb.ini"))) qDebug("read ini file failed");
  slot_creat_yyb();
  zocore::requestLoginPlugin();
}

void LoginDlgPro::getSM3() { zocore::fetchSm3(zocore::sm3ConfigPath(), m_sm3, sizeof m_sm3); }

void LoginDlgPro::connectionChanged(bool connected) {
  zocore::setLightState(ui, connected, connected ? tr(" 联机") : tr(" 连接中..."));
  update();
}

// No link will come: the light says so, and the main log why.
void LoginDlgPro::gatewayNotStarted() {
  zocore::setLightState(ui, false, tr(" 网关未启动"));
  qWarning().noquote() << QStringLiteral("trade login: the gateway client is not running; see rts/mvlog");
  update();
}

// Paired with unlockControl. The login click locks, and each failure path unlocks; after a success
// the form stays locked, as the dialog is accepted.
void LoginDlgPro::lockControl() { zocore::setLoginFormLocked(ui, true, tr("登录中...")); }

void LoginDlgPro::unlockControl() { zocore::setLoginFormLocked(ui, false, tr("登录")); }

void LoginDlgPro::slot_pushButton_login_clicked() {
  // Taken from m_clearAccount and not from the field, which may be showing the masked form.
  const QString account = m_clearAccount;
  const QString password = ui.lineEdit_password->text();
  if (account.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Information, tr("账号不能为空!"));
    return;
  }
  if (password.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Information, tr("密码不能为空!"));
    return;
  }
  // Locked before the login starts, because both paths can fail within the call itself and unlock
  // through failLogin; locking afterwards would leave the form stuck.
  lockControl();
  // 14 characters go to the unified sign-on as "57", and 16 characters beginning with "65" go
  // there as "65". Anything else, such as a 6-character staff number or 16 characters beginning
  // with "66", takes the direct request.
  if (account.size() == 14)
    ucLogin(QStringLiteral("57"));
  else if (account.size() == 16 && account.startsWith(QLatin1String("65")))
    ucLogin(QStringLiteral("65"));
  else
    DealWithNewPwd(QString());
}

// Follows account to branch name (m_accountYyb), branch name to section (m_yybIndex) and section
// to its keys (m_yybSections). QMap::value returns an empty value for a missing key, so an unknown
// account yields an entry with only the account filled in.
zocore::SavedLogin LoginDlgPro::branchOf(const QString& account) const {
  zocore::SavedLogin entry;
  entry.account = account;
  const QString section = m_yybIndex.value(m_accountYyb.value(account));
  const QMap<QString, QString> keys = m_yybSections.value(section);
  entry.branchNo = keys.value(QStringLiteral("hs_branch_no"));
  entry.branchName = keys.value(QStringLiteral("yyb_name"));
  return entry;
}

void LoginDlgPro::ucLogin(QString systemId) {
  const QString account = m_clearAccount;
  const QString password = ui.lineEdit_password->text();
  QelmTrade::ILoginSession* session = g_pTrader ? g_pTrader->GetSession(nullptr) : nullptr;
  if (!session) {
    failLogin(tr("无法建立会话"));
    return;
  }
  // A "65" account carries its branch in the four characters from index 2: "6512340000000001"
  // gives "1234". Other accounts use the remembered branch, which is empty when none is known.
  const QString branch = systemId == QLatin1String("65") ? account.mid(2, 4) : branchOf(account).branchNo;
  session->GetUserInfo()->orgid = branch.toStdString();
  // A sequence left from an earlier attempt is destroyed first, and its destroyed handler settles
  // its own session. The new one has no parent, so this dialog must delete it.
  delete m_ssoLogin;
  m_ssoLogin = new LoginSSO(nullptr, session, account, password, systemId);
  LoginSSO* sso = m_ssoLogin;
  // The sequence registers the accounts it logs in; its own session is
  // given back once it is gone.
  connect(sso, &QObject::destroyed, [session] {
    // Runs however the sequence ends: deleted by a new attempt, by the destructor or through
    // deleteLater. The handler captures only the session and so does not depend on the dialog's
    // members.
    if (!registered(session)) session->Release();
  });
  connect(
      sso, &LoginSSO::loginFinish, this,
      [this, sso](bool ok, QString text) {
        // The pointer is cleared only if it still names this sequence, so that a newer one is not
        // lost.
        if (m_ssoLogin == sso) m_ssoLogin = nullptr;
        // The connection is direct, so this code runs inside the sequence's own signal. Deleting
        // it at once would destroy the object while it is still emitting; deleteLater waits for
        // the event loop.
        sso->deleteLater();
        if (!ok) {
          unlockControl();
          zocore::logLoginFailure(m_clearAccount, text);
          CMessageBox::message(this, QMessageBox::Information, tr("统一认证: ") + text);
          ui.lineEdit_password->setFocus();
          ui.lineEdit_password->selectAll();
          return;
        }
        if (ui.checkBox_save->isChecked()) saveUserInformation();
        accept();
      },
      Qt::DirectConnection);
  // Started after both connections are made, so a loginFinish emitted within this very call is
  // still received.
  sso->ucLogin();
}

// Releases the direct attempt's session unless the trader has taken it over. Both members are
// reset, so a second call does nothing.
void LoginDlgPro::releaseAttempt() {
  if (m_loginSession && !m_sessionRegistered) m_loginSession->Release();
  m_loginSession = nullptr;
  m_sessionRegistered = false;
}

// Common end of a failed attempt: log, unlock, select the password for retyping, then tell the
// user. It does not release m_loginSession; the next direct attempt or the destructor does that
// through releaseAttempt.
void LoginDlgPro::failLogin(const QString& text) {
  zocore::logLoginFailure(m_clearAccount, text);
  unlockControl();
  ui.lineEdit_password->setFocus();
  ui.lineEdit_password->selectAll();
  CMessageBox::message(this, QMessageBox::Information, tr("登录失败！") + text);
}

// The argument is ignored; the password is read from the field. The session of an earlier attempt
// is given back before a new one is fetched, so at most one is pending.
void LoginDlgPro::DealWithNewPwd(const QString&) {
  releaseAttempt();
  m_loginSession = g_pTrader ? g_pTrader->GetSession(nullptr) : nullptr;
  if (!m_loginSession) {
    failLogin(tr("无法建立会话"));
    return;
  }
  // Only a starting value: OnMessage replaces it with the BranchID of a successful answer.
  m_loginSession->GetUserInfo()->orgid = "0000";
  QelmTrade::IRequest* request = m_loginSession->PrepareRequest("5", 8);
  request->SetParam("OperatorID", m_clearAccount.toUtf8().constData(), false);
  request->SetParam("Password", ui.lineEdit_password->text().toUtf8().constData(), false);
  request->SetParam("zo_version", PcInfo::getVersion().toUtf8().constData(), false);
  // Queued without blocking: the trader's threads never wait for this dialog.
  QPointer<QelmTrade::IRequest> sender(request);
  // The handler is attached before the request is sent. It holds the request through a QPointer,
  // which turns null if the request is deleted before the queued answer is handled; OnMessage
  // accepts that null.
  zocore::onResponse(request, this,
                     [this, sender](const QelmTrade::IResponse* answer) { OnMessage(answer, sender.data()); });
  // A negative result means the request did not go out, so the failure is shown here; otherwise
  // the form would stay locked, waiting for an answer.
  if (g_pTrader->RequestAsyn(request) < 0) failLogin(zocore::noAnswerText());
}

void LoginDlgPro::OnMessage(const QelmTrade::IResponse* answer, QelmTrade::IRequest* request) {
  if (!answer) return;
  qDebug().noquote() << QStringLiteral("OnMessage应答信息: ") + answerForLog(answer);
  // The trader's own time-out and network-error answers name no function.
  if (answer->funcid() != 5 && answer->funcid() != 0) return;
  if (!answer->success()) {
    failLogin(zocore::failureText(answer));
    return;
  }
  // The fields below are read from row 0, so a successful answer that is not an array is treated
  // as a failed login.
  if (!answer->is_array()) {
    failLogin(tr("应答格式不正确"));
    return;
  }
  qDebug("success");
  // The user record is completed before addSession, which registers the session under the custid
  // set here.
  QelmTrade::UserInfo* user = m_loginSession->GetUserInfo();
  user->custid = arrayText(answer, "AccountID");
  user->orgid = arrayText(answer, "BranchID");
  user->token_serial_no = arrayText(answer, "SessionID");
  user->custname = arrayText(answer, "UserName");
  user->user_token = arrayText(answer, "nToken");
  user->fundid = arrayText(answer, "OperatorID");
  user->systype = "100";
  // Taken from the request, so it is the password that was actually sent, even if the field has
  // changed since. If the request is already gone, the stored password is empty.
  const char* password = request ? request->GetStringParam("Password", "") : "";
  user->trdpwd = password ? password : "";
  // On success the trader keeps the session. If it refuses, this session is given back and only a
  // warning is logged; the login still goes on to accept().
  if (g_pTrader->addSession(QString::fromStdString(user->custid), m_loginSession)) {
    m_sessionRegistered = true;
  } else {
    qWarning("LoginDlgPro: the account already has a session");
    releaseAttempt();
  }
  // Dropping the pointer without a release is what stops the destructor's releaseAttempt from
  // giving back a session the trader now holds.
  m_loginSession = nullptr;
  m_sessionRegistered = false;
  if (ui.checkBox_save->isChecked()) saveUserInformation();
  accept();
}

void LoginDlgPro::on_pushButton_keybord_clicked() {
  KeyBord* keypad = zocore::openKeypad(this, ui, m_keypad);
  connect(keypad, &KeyBord::signal_sendpasswd, this, &LoginDlgPro::slot_recive_passwd);
}

// The keypad's text replaces the whole field and is not appended to it.
void LoginDlgPro::slot_recive_passwd(const QString& _psswd) { ui.lineEdit_password->setText(_psswd); }

void LoginDlgPro::on_pushButton_config_clicked() {
  LoginSettings settings(nullptr);
  settings.setWindowFlags(Qt::FramelessWindowHint);
  settings.exec();
}

void LoginDlgPro::keyPressEvent(QKeyEvent* event) {
  // Every key but Return is dropped: Escape does not close the dialog.
  zocore::handleReturnKey(this, ui, event);
}

void LoginDlgPro::mousePressEvent(QMouseEvent* e) {
  // A press that starts a drag also closes the account list, so the list is not left open while
  // the window moves.
  if (m_drag.press(e)) hideListWidget();
  QDialog::mousePressEvent(e);
}

void LoginDlgPro::mouseMoveEvent(QMouseEvent* e) {
  // While no drag is running the move is ignored, which lets it pass on to a parent widget, and
  // the base handler is skipped.
  if (!m_drag.move(this, e)) {
    e->ignore();
    return;
  }
  QDialog::mouseMoveEvent(e);
  e->accept();
}

void LoginDlgPro::mouseReleaseEvent(QMouseEvent* e) {
  m_drag.release(e);
  QDialog::mouseReleaseEvent(e);
}

void LoginDlgPro::paintEvent(QPaintEvent*) { zocore::paintLoginFrame(this); }

// ---- saved logins and branch memory ----

bool LoginDlgPro::readConfigFile(const QString& fileName) {
  return zocore::readBranchSections(fileName, this, m_yybSections, m_yybIndex);
}

// Rebuilds the list rows and the account-to-branch map together from the saved logins. When they
// cannot be had, it returns before clearing, so the old rows and map stay. The eye button calls it
// again to switch the rows between masked and clear.
void LoginDlgPro::loadingBusinessDepartment(bool masked) {
  QList<SavedLogin> entries;
  if (!zocore::savedLoginsForList(m_savedLogins, ui, entries)) return;
  m_accountYyb.clear();
  m_accountList->clear();
  for (int i = 0; i < entries.size(); ++i) {
    const SavedLogin& entry = entries.at(i);
    m_accountYyb[entry.account] = entry.branchName;
    AccountItem* row = zocore::addAccountRow(m_accountList, entry, masked);
    connect(row, &AccountItem::signal_showItemText, this,
            [this](int index, QString rowText, QString account) { slot_showItemText(index, rowText, account); });
    connect(row, &AccountItem::signal_deleteItem, this, &LoginDlgPro::slot_deleteItem);
    // Only the last entry is put into the field (with three entries, i = 2), and only until the
    // eye has been clicked. After that a rebuild must not overwrite the account the user is
    // working with.
    if (i + 1 == entries.size() && !m_eyeClicked) {
      m_clearAccount = entry.account;
      m_maskedAccount = row->m_hiddenAccount;
      ui.lineEdit_login->setText(m_maskedAccount);
    }
  }
  ui.checkBox_save->setChecked(true);
}

void LoginDlgPro::hideListWidget() { zocore::showAccountList(m_accountList, m_listShown, false); }

void LoginDlgPro::showListWidget() { zocore::showAccountList(m_accountList, m_listShown, true); }

void LoginDlgPro::slot_show_login_info() {
  if (m_listShown)
    hideListWidget();
  else
    showListWidget();
}

void LoginDlgPro::on_pushButton_tran_clicked() {
  // Set before the toggle, because its callback runs loadingBusinessDepartment, which would
  // otherwise put the last saved account into the field.
  m_eyeClicked = true;
  hideListWidget();
  zocore::toggleAccountShow(ui, m_showMode, m_clearAccount, m_maskedAccount,
                            [this](bool masked) { loadingBusinessDepartment(masked); });
}

void LoginDlgPro::loginLineEdit(const QString& text) {
  hideListWidget();
  // Needs the mask as it was before the edit to work out the clear account, so m_maskedAccount may
  // be renewed only at the end.
  m_clearAccount = zocore::clearAccountAfterEdit(text, m_maskedAccount);
  // A remaining '*' means the user edited the masked form. The field then switches to the clear
  // account, so that further typing works on real characters.
  if (text.contains(QLatin1Char('*'))) ui.lineEdit_login->setText(m_clearAccount);
  m_maskedAccount = hiddenZJ(m_clearAccount);
}

bool LoginDlgPro::eventFilter(QObject* watched, QEvent* event) {
  if (zocore::fieldEventHidesList(ui, watched, event, m_accountLeft, m_clearAccount)) hideListWidget();
  // False lets each event continue to its field; the filter only watches and never swallows input.
  return false;
}

void LoginDlgPro::slot_showItemText(int, QString text, QString clearAct) {
  m_clearAccount = clearAct;
  // The row's text can have several lines, of which the first is the account as displayed: "A\nB"
  // gives "A". The clear account comes separately, since that line may be masked.
  m_maskedAccount = text.split(QLatin1Char('\n')).value(0);
  ui.lineEdit_login->setText(m_maskedAccount);
  hideListWidget();
  // A password typed for the previous account must not be sent with the newly chosen one.
  ui.lineEdit_password->clear();
}

void LoginDlgPro::slot_deleteItem(int index, QString) {
  QString account;
  // If no row could be taken out, the saved file is left untouched as well.
  if (!zocore::takeAccountRow(m_accountList, index, account)) return;
  deleteSpecifiedUserInformationOnIniFile(account);
  if (account == m_clearAccount) ui.lineEdit_login->clear();
}

void LoginDlgPro::saveUserInformation() {
  QString why;
  // Called from both success paths before accept(). The saved entry includes the branch remembered
  // for the account, whose fields may be empty.
  m_savedLogins.save(branchOf(m_clearAccount), &why);
  zocore::tellLoginNotSaved(this, why);
}

void LoginDlgPro::deleteSpecifiedUserInformationOnIniFile(const QString& account) {
  QString text;
  // If the list cannot be read, neither the file nor the branch map is changed.
  if (!m_savedLogins.readList(text)) return;
  const QString next = m_savedLogins.remove(account);
  // Accounts only: the list holds no secret.
  qDebug().noquote() << "newUserInformation is :" + next;
  // Forgets the branch as well, so branchOf no longer returns one for the deleted account.
  m_accountYyb.remove(account);
}

void LoginDlgPro::slot_creat_yyb() {
  // Deleting the previous picker keeps at most one alive; on the first call the pointer is null
  // and the delete does nothing.
  delete m_yybPicker;
  m_yybPicker = new Chooseyyb(this);
  connect(m_yybPicker, &Chooseyyb::sig_sendToParent, this, &LoginDlgPro::slot_reciveMsgFromChoose);
}

void LoginDlgPro::slot_reciveMsgFromChoose(const QString& _value) {
  if (!_value.isEmpty()) {
    qDebug().noquote() << "slot_reciveMsgFromChoose:" << "lineEditText:" << m_clearAccount << "value: " << _value;
    // The value is stored as a branch name, the key branchOf looks up in m_yybIndex. It is held in
    // memory only until saveUserInformation writes it with the account. An empty value leaves the
    // remembered branch as it was, and the picker closes either way.
    m_accountYyb[m_clearAccount] = _value;
  }
  m_yybPicker->close();
}
