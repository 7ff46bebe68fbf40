#pragma once
// CBindingAccountDlg: signs the quote side in by mobile phone. The user
// types the number, asks for an SMS code (web function "Verification"),
// types the code and presses "登录" (web function "BindingPhone"). Both
// requests go by POST over https (plain http only to 127.0.0.1 with
// shellSettings().allowLoopbackHttp), each waiting at most bindingWaitMs;
// a web function that is missing, empty or not https is a configuration
// error and nothing is sent.
//
// The binding service answers {"code": 200, "msg", "token"}: the token is
// the credential that signs the phone in to the rights service. It becomes
// the remembered password of the new quote user (kept by the credential
// store through the configuration, never in a file); an answer without one
// is a failed binding. The phone number reaches the log only masked.
//
// Accepted after a successful binding, whether or not the rights sign-in
// that follows succeeds; rejected by the close button. GUI thread only.

#include <QDialog>
#include <QString>

#include <atomic>

#include "common/dialogs/movable_ui.h"

class CImageButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QUrl;

class CBindingAccountDlg : public CMovableUI<QDialog> {
  Q_OBJECT
 public:
  CBindingAccountDlg(int loginState, QWidget* parent = nullptr);

  void OnClickButtonVerification();
  void OnClickButtonLogin();
  void OnVerificationEdit(const QString& text);
  void OnTimerCanGetCode();

  int countdown() const { return m_countdown; }
  bool codeSent() const { return m_codeSent; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void setupUi();
  // The secure URL of a web function, or an empty URL after the message.
  QUrl functionUrl(const QString& title, bool withButtons);
  // True for a valid phone number; else false after the message, with the
  // focus on the number.
  bool acceptPhone(const QString& phone);
  bool signIn(const QString& phone, const QByteArray& token, QString& message);

  QLineEdit* m_account = nullptr;
  QLineEdit* m_verification = nullptr;
  QPushButton* m_getCode = nullptr;
  QLabel* m_timeout = nullptr;
  QPushButton* m_login = nullptr;
  CImageButton* m_close = nullptr;
  std::atomic<bool> m_codeSent{false};
  int m_countdown = 60;
  QTimer* m_timer = nullptr;
  int m_loginState = 0;
};

// True for exactly 11 decimal digits (any Unicode decimal digit); else false
// with "手机号码长度不正确！" (length) or "手机号码只能输入数字！".
bool check_phone_num(const QString& phone, QString& message);

// The number as the log may show it: the first three and the last four
// characters, the middle as "*" (138****0000); short texts become all "*".
QString maskPhoneNumber(const QString& phone);
