#pragma once
// CLoginManager: the mobile-phone login. The user types a number, asks for
// an SMS code (registration 12000001, then the code 12000010), types the
// code (check 12000011) and receives the communication password
// (12000108), all unified-authentication requests (kind 3, branch "7003")
// on sessions of the trader that are given back after their answers. The
// number is remembered in "conf/mv_m.ini" of the per-user folder,
// DES-enciphered under a key taken from the MAC text; the communication
// password is kept by the credential store (kind "mobile-comm", account the
// number), never in the file. A remembered number opens the logout page.
// The class-wide results outlive the dialog for the library's entry point.
// GUI thread; answers arrive queued.

#include <QDialog>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

#include "common/controls/trade_interface.h"
#include "common/dialogs/movable_ui.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class CImageButton;

class Ui_CLoginManager {
 public:
  CImageButton* close;
  QLabel* mKHLabel;
  QTabWidget* tabWidget;
  QWidget* tabWidgetPage1;
  QLabel* label_3;
  QLabel* label_4;
  QLineEdit* account;
  QLabel* phoneErrLbl;
  QLabel* label_5;
  QLineEdit* verification;
  QPushButton* get_verification_binding;
  QWidget* horizontalLayoutWidget;
  QHBoxLayout* horizontalLayout;
  QLabel* timerLbl;
  QLabel* verificationErrLbl;
  QPushButton* login_binding;
  QWidget* tabWidgetPage2;
  QLabel* label;
  QLabel* label_2;
  QLabel* loggedPhoneLbl;
  QPushButton* logoutBtn;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

// Number check: exactly 11 characters, all ASCII digits.
bool check_phone_num(QString number, QString& error);

class CLoginManager : public CMovableUI<QDialog> {
  Q_OBJECT
 public:
  CLoginManager(QelmTrade::ITrade* trader, QWidget* parent);
  ~CLoginManager() override;

  static void login(QelmTrade::ITrade* trader, QWidget* parent);
  static void logout();
  static bool isLogin();
  static QString getCurrentUser();
  static QString getUserCode();
  static QString getCommPwd();
  static QString generateToken();

  // Token serial number of the requests (a build setting; never logged).
  static QString COMM_TOKEN_SERIAL_NO;

  const Ui_CLoginManager& form() const { return ui; }
  int countDown() const { return m_countDown; }
  bool codeRequested() const { return m_codeRequested.load(); }
  QTimer* countDownTimer() const { return m_timer; }

  void OnClickButtonVerification();
  void OnClickButtonLogin();
  void OnVerificationEdit(QString text);
  void OnPhoneEdit(QString text);
  void OnTimerCanGetCode();
  void onClickLogout();
  void handleRegisterResp(const QelmTrade::IResponse* answer);
  void handleVerificationResp(const QelmTrade::IResponse* answer);
  void handleCheckResp(const QelmTrade::IResponse* answer);
  void handleCommPwdResp(const QelmTrade::IResponse* answer);

  // The memory file's path; the class-wide key and machine texts.
  static QString memoryFilePath();
  static void getMacInfo();
  static void loadInfo();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  using Handler = void (CLoginManager::*)(const QelmTrade::IResponse*);
  struct Param {
    const char* name;
    QString value;
  };
  void send(const char* funcid, const QList<Param>& params, Handler handler, const QString& failText);
  void saveInfoToFile(const QString& number, const QString& password, const QString& userCode);
  void showPhoneError(const QString& text);
  void showVerificationErr(const QString& text);
  void resetDlg();
  void stopCountDown();
  void showLoggedIn();
  // False (the error shown) for a failed answer.
  bool answered(const QelmTrade::IResponse* answer);

  Ui_CLoginManager ui;
  std::atomic<bool> m_codeRequested{false};
  int m_countDown = 60;
  QTimer* m_timer = nullptr;
  QelmTrade::ITrade* m_trader = nullptr;
  // Sessions of requests still waiting for their answers.
  QSet<QelmTrade::ILoginSession*> m_sessions;

  static QString m_cur_user;
  static QString m_user_code;
  static QString m_comm_pwd;
  static QString m_mac;
  static QString m_ip;
  static QString m_serial;
};
