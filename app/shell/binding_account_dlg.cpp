/*
 * Runs the two-step phone binding: the first request has a code sent and starts a countdown, the
 * second trades phone and code for a token and signs the user in. m_codeSent links the steps,
 * since the login handler sends nothing until a code request has succeeded. Both handlers check
 * the input, then the configured URL, and only then call post(), which hands back the answer
 * before they go on. Each prepares a failure text first and replaces it as the answer allows.
 */
#include "app/shell/binding_account_dlg.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "app/shell/user_login.h"
#include "common/dialogs/image_button.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/system_config.h"
#include "quote/services/http_fetch.h"
#include "skin/skin.h"

namespace {

void warn(QWidget* parent, const QString& text) {
  CMessageBox::message(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

// A form body of the pairs, percent-encoded.
QByteArray formBody(const QList<QPair<QString, QString>>& items) {
  QUrlQuery query;
  // Names and values are encoded before they go in, because QUrlQuery leaves a "+" as it is and a
  // form reader takes that for a space. A value "a+b" goes in as "a%2Bb" and comes out the same.
  for (const auto& item : items)
    query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(item.first)),
                       QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
  return query.query(QUrl::FullyEncoded).toLatin1();
}

// POSTs the form; the answer's JSON object, or an empty one (with `ok`
// false) when the request failed or the answer is no object.
QJsonObject post(const QUrl& url, const QByteArray& body, bool& ok) {
  Orvex::HttpHeaderMap headers;
  headers.insert("Content-Type", "application/x-www-form-urlencoded");
  QByteArray answer;
  ok = Orvex::GetFileByUrl(url, answer, std::chrono::milliseconds(shellSettings().bindingWaitMs),
                           headers, QByteArrayLiteral("POST"), body);
  // The text is parsed whatever the request returned, so callers test ok before they read the
  // object. A JSON array or broken text makes ok false and the object empty.
  const QJsonDocument doc = QJsonDocument::fromJson(answer);
  ok = ok && doc.isObject();
  return doc.object();
}

const char kAccountStyle[] =
    "QLineEdit:!hover{background-color:white;color:black;border-color:black;}"
    "QLineEdit:hover{background-color:white;color:black;border-color:rgb(47,150,255);}";
const char kCodeStyle[] =
    "QLineEdit:!hover{background-color:white;color:black;border-color:gray;}"
    "QLineEdit:hover{background-color:white;color:black;border-color:rgb(47,150,255);}";

}  // namespace

bool check_phone_num(const QString& phone, QString& message) {
  // The length is tested first, so "12a" is reported as a wrong length and not as a wrong
  // character. On success message is left untouched.
  if (phone.size() != 11) {
    message = QCoreApplication::translate("QObject", "手机号码长度不正确！");
    return false;
  }
  for (const QChar c : phone) {
    if (!c.isDigit()) {
      message = QCoreApplication::translate("QObject", "手机号码只能输入数字！");
      return false;
    }
  }
  return true;
}

QString maskPhoneNumber(const QString& phone) {
  // Below 8 characters the kept 3 and 4 would cover the whole text: 7 would show everything. From
  // 8 on at least one star remains, and 11 digits get 11 - 7 = 4 stars.
  if (phone.size() < 8)
    return QString(phone.size(), QLatin1Char('*'));
  return phone.left(3) + QString(phone.size() - 7, QLatin1Char('*')) + phone.right(4);
}

CBindingAccountDlg::CBindingAccountDlg(int loginState, QWidget* parent)
    : CMovableUI<QDialog>(parent), m_loginState(loginState) {
  // Comes first, because the style sheets and connections below need the widgets it creates.
  setupUi();
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setProperty("__disable_style_sheet__", true);
  m_account->setStyleSheet(QString::fromLatin1(kAccountStyle));
  m_verification->setStyleSheet(QString::fromLatin1(kCodeStyle));
  m_timer = new QTimer(this);
  // One tick a second, matching the seconds counted in m_countdown; the timer starts only when a
  // code has been sent.
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, &CBindingAccountDlg::OnTimerCanGetCode);
  connect(m_getCode, &QPushButton::clicked, this, &CBindingAccountDlg::OnClickButtonVerification);
  connect(m_login, &QPushButton::clicked, this, &CBindingAccountDlg::OnClickButtonLogin);
  connect(m_verification, &QLineEdit::textChanged, this, &CBindingAccountDlg::OnVerificationEdit);
  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void CBindingAccountDlg::setupUi() {
  setObjectName(QStringLiteral("CBindingAccountDlg"));
  setFixedSize(700, 430);
  // Positions are fixed pixels in the 700 by 430 window. paintEvent() draws the captions of the
  // two fields at matching coordinates, so a field and its caption have to move together.
  const auto place = [](QWidget* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, width, height);
  };
  m_account = new QLineEdit(this);
  place(m_account, "account", 377, 140, 270, 34);
  m_account->setPlaceholderText(tr("请输入账号"));
  m_verification = new QLineEdit(this);
  place(m_verification, "verification", 377, 188, 151, 34);
  m_verification->setPlaceholderText(tr("请输入短信验证码"));
  m_verification->setEchoMode(QLineEdit::Password);
  // Stays disabled until a code request succeeds.
  m_verification->setEnabled(false);
  m_getCode = new QPushButton(tr("获取验证码"), this);
  place(m_getCode, "get_verification_binding", 546, 188, 101, 34);
  m_timeout = new QLabel(this);
  place(m_timeout, "timeout", 649, 188, 51, 34);
  m_timeout->setStyleSheet(QStringLiteral("color:red;"));
  m_login = new QPushButton(tr("登录"), this);
  place(m_login, "login_binding", 293, 292, 354, 40);
  m_close = new CImageButton(this);
  place(m_close, "close", 675, 10, 18, 14);
  m_close->setSingleImage(QStringLiteral("BindingClose"), CImageButton::Three);
  place(new QLabel(this), "mKHLabel", 10, 0, 260, 430);
  place(new CImageButton(this), "mConnectButton", 293, 380, 16, 16);
}

QUrl CBindingAccountDlg::functionUrl(const QString& title, bool withButtons) {
  // A null g_config gives an empty URL and ends in the same message as a missing entry. Only a URL
  // that is present but refused is logged as well.
  const QUrl url(QString::fromUtf8(g_config ? g_config->getWebFunction(title).url : QByteArray()));
  if (!url.isEmpty() && Orvex::IsSecureWebUrl(url, shellSettings().allowLoopbackHttp))
    return url;
  if (!url.isEmpty())
    qWarning().noquote() << "web function is not https:" << title;
  CMessageBox::message(this, QMessageBox::Warning, tr("配置错误！"),
                       withButtons ? QMessageBox::Ok : QMessageBox::NoButton);
  return QUrl();
}

bool CBindingAccountDlg::acceptPhone(const QString& phone) {
  QString message;
  // message stays empty for an empty number, so the warning below picks its own text in that case.
  if (!phone.isEmpty() && check_phone_num(phone, message))
    return true;
  warn(this, phone.isEmpty() ? tr("请输入手机号码！") : message);
  m_account->setFocus();
  return false;
}

void CBindingAccountDlg::OnClickButtonVerification() {
  const QString phone = m_account->text();
  if (!acceptPhone(phone))
    return;
  const QUrl url = functionUrl(QStringLiteral("Verification"), true);
  if (url.isEmpty())
    return;
  QString message = tr("获取验证码失败,请稍后重试！");
  // The earlier state is dropped before the request: if a repeated request fails, m_codeSent stays
  // false and a code received before can no longer be used to log in here.
  m_getCode->setEnabled(false);
  m_codeSent = false;
  m_countdown = 60;
  m_verification->setEnabled(false);
  bool ok = false;
  const QJsonObject answer = post(url, formBody({{QStringLiteral("phone"), phone}}), ok);
  if (ok) {
    // toInt() gives 0 for anything but a JSON number, so a code sent as the string "200" counts as
    // a refusal.
    if (answer.value(QStringLiteral("code")).toInt() == 200) {
      m_codeSent = true;
      m_verification->setEnabled(true);
      message = tr("短信验证码已发送到手机%1上").arg(phone);
      m_timer->start();
    } else {
      message = answer.value(QStringLiteral("msg")).toString();
    }
  }
  // After a success the button stays disabled, and OnTimerCanGetCode() enables it when the
  // countdown ends.
  if (!m_codeSent)
    m_getCode->setEnabled(true);
  warn(this, message);
}

void CBindingAccountDlg::OnTimerCanGetCode() {
  // The test uses the value before the decrement. The first tick sees 60 and shows 59, the 59th
  // sees 2 and shows 1, and the 60th sees 1, stops the timer and clears the label. m_codeSent is
  // not touched, so the code can still be entered afterwards.
  const int before = m_countdown--;
  if (before > 1) {
    m_timeout->setText(tr("%1秒").arg(m_countdown));
    return;
  }
  m_timer->stop();
  m_getCode->setEnabled(true);
  m_timeout->clear();
}

void CBindingAccountDlg::OnVerificationEdit(const QString& text) {
  // Opens the button from six characters on; a longer text passes here and is turned down by the
  // exact length test in OnClickButtonLogin().
  m_login->setEnabled(text.size() > 5);
}

void CBindingAccountDlg::OnClickButtonLogin() {
  const QString phone = m_account->text();
  if (!acceptPhone(phone))
    return;
  if (!m_codeSent) {
    warn(this, tr("请先获取短信验证码！"));
    m_account->setFocus();
    return;
  }
  const QString code = m_verification->text();
  if (code.isEmpty() || code.size() != 6) {
    warn(this, code.isEmpty() ? tr("请输入短信验证码！") : tr("短信验证码输入不正确！"));
    m_verification->setFocus();
    return;
  }
  const QUrl url = functionUrl(QStringLiteral("BindingPhone"), false);
  if (url.isEmpty())
    return;
  // Disabled while the request runs; the paths that leave the dialog open enable it again below.
  m_login->setEnabled(false);
  QString message = tr("绑定手机号码失败！");
  bool ok = false;
  const QJsonObject answer =
      post(url, formBody({{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}}), ok);
  if (ok) {
    message = answer.value(QStringLiteral("msg")).toString();
    const QByteArray token = answer.value(QStringLiteral("token")).toString().toUtf8();
    if (answer.value(QStringLiteral("code")).toInt() == 200) {
      if (!token.isEmpty()) {
        // A failed rights sign-in is only reported: the phone is already stored as the current
        // user by then, so the dialog is accepted either way.
        if (!signIn(phone, token, message))
          warn(this, message);
        accept();
        return;
      }
      // A 200 without a token is a failure, so the service's own msg, already copied into message,
      // is replaced.
      message = tr("绑定手机号码失败！");
    }
  }
  m_login->setEnabled(true);
  warn(this, message);
}

// The phone becomes the current quote user with the service's token as its
// remembered credential, then signs in to the rights service.
bool CBindingAccountDlg::signIn(const QString& phone, const QByteArray& token,
                                QString& message) {
  Orvex::QuoteUserInfo user;
  user.username = phone.toUtf8();
  user.password = token;
  user.remember = true;
  const QString previous = g_config->getCurrentUserName();
  // The former user is removed before the new one is added, so binding the same phone again stores
  // a fresh entry with the new token. g_config needs no null test here, because functionUrl() has
  // already read a URL through it.
  if (!previous.isEmpty())
    g_config->removeUser(previous);
  g_config->addUser(user);
  g_config->setCurrentUser(phone);
  qInfo().noquote() << QCoreApplication::translate("CBindingAccountDlg", "成功绑定手机号:") +
                           maskPhoneNumber(phone);
  return UserLogin(message);
}

void CBindingAccountDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  // The background goes first, since the logo covers its left 260 pixels.
  skin->drawImage(painter, QRectF(0, 0, 700, 430), QStringLiteral("BindingBg"));
  skin->drawImage(painter, QRectF(0, 0, 260, 430), QStringLiteral("BindingLogo"));
  const QString color = QStringLiteral("LoginTitle");
  skin->drawText(painter, QPointF(293, 49), color, QStringLiteral("LoginTitle"),
                 tr("登录Kervona证券-Zolan"));
  skin->drawText(painter, QPointF(293, 142), color, QStringLiteral("GridName"), tr("手机号码："));
  skin->drawText(painter, QPointF(293, 190), color, QStringLiteral("GridName"), tr("验 证 码："));
}
