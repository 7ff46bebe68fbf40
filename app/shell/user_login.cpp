/*
 * Signs the bound user in to the rights service and turns the answer into the login state of
 * CMainFrame. An accepted UserLogin starts auth_timer, whose ticks run CheckUser; both get state 2
 * or 3 from the rights text through CheckUserRight and hasLevel2Right. The functions share the
 * globals auth_face and auth_timer and test them for null before use.
 */
#include "app/shell/user_login.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include "app/shell/main_frame.h"
#include "quote/facade/system_config.h"
#include "rights/auth_interface.h"

IAuthInterFace* auth_face = nullptr;
QTimer* auth_timer = nullptr;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("QObject", text); }

std::function<QDate()>& dateSource() {
  // Built at the first call, so it does not depend on the order in which globals are set up.
  static std::function<QDate()> source;
  return source;
}

QDate today() { return dateSource() ? dateSource()() : QDate::currentDate(); }

// Logs name no user: the user name is the bound mobile number.
void signedIn(bool level2) {
  if (level2) {
    qDebug().noquote() << "Level2高端行情权限";
    CMainFrame::ChangeLoginState(3);
  } else {
    qDebug().noquote() << "Level1普通行情权限";
    CMainFrame::ChangeLoginState(2);
  }
}

}  // namespace

bool hasLevel2Right(const QByteArray& rights, const QDate& today) {
  const QList<QByteArray> entries = rights.split('|');
  for (const QByteArray& entry : entries) {
    const QList<QByteArray> fields = entry.split(',');
    bool number = false;
    if (fields.size() != 3 || fields[0].toInt(&number) != 1 || !number)
      continue;
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QDate start = QDate::fromString(QString::fromLatin1(fields[1]), format);
    const QDate end = QDate::fromString(QString::fromLatin1(fields[2]), format);
    // A flagged entry with an unreadable date ends the search; later entries get no chance.
    if (!start.isValid() || !end.isValid())
      return false;
    // From 2024-05-01 to the same day is 0 days and fails; to 2024-05-02 it is 1, and both days
    // count as valid.
    return start.daysTo(end) >= 1 && start <= today && today <= end;
  }
  return false;
}

void setRightsDateSource(std::function<QDate()> source) { dateSource() = std::move(source); }

bool CheckUserRight(const QByteArray& rights) { return hasLevel2Right(rights, today()); }

bool CheckUserRight() {
  if (!auth_face)
    return false;
  const char* rights = auth_face->rightInfo();
  return CheckUserRight(QByteArray(rights ? rights : ""));
}

bool UserLogin(QString& error) {
  if (!g_config || g_config->getCurrentUserName().isEmpty()) {
    qDebug().noquote() << "未绑定手机号";
    error = tr("未绑定手机号");
    CMainFrame::ChangeLoginState(0);
    return false;
  }
  if (!auth_face) {
    error = tr("没有可用的认证服务");
    qWarning().noquote() << tr("获取用户权限失败:") + error;
    CMainFrame::ChangeLoginState(1);
    return false;
  }
  // This local object keeps the name and password alive while login works on their raw pointers.
  const Orvex::QuoteUserInfo user = g_config->getCurrentUser();
  const char* reason = nullptr;
  if (auth_face->login(user.username.constData(), user.password.constData(), "", "", &reason)) {
    if (auth_timer)
      auth_timer->start(1000);
    signedIn(CheckUserRight());
    return true;
  }
  error = QString::fromUtf8(reason ? reason : "");
  qWarning().noquote() << tr("获取用户权限失败:") + error;
  CMainFrame::ChangeLoginState(1);
  return false;
}

void CheckUser() {
  if (!auth_face)
    return;
  if (auth_face->unique()) {
    // Worked out anew at each tick, so a right that runs out at midnight drops the state from 3 to
    // 2 without a new sign-in.
    CMainFrame::ChangeLoginState(CheckUserRight() ? 3 : 2);
    return;
  }
  // Stopped first, so that no further tick repeats the fall back and the toast.
  if (auth_timer)
    auth_timer->stop();
  const char* reason = auth_face->error();
  const QString text = QString::fromUtf8(reason ? reason : "");
  CMainFrame::KickOff();
  CMainFrame::PopMsgNotify(text, QStringLiteral("Warning"));
}

void UserLogout() {
  if (auth_timer)
    auth_timer->stop();
  if (auth_face)
    auth_face->logout();
}
