#pragma once
// LoginDlgPro: the staff login dialog of the "zyfk" and "otc" login types.
// A staff number and a digit password sign in by the unified sign-on
// (14 characters: system "57"; 16 beginning "65": system "65") or by the
// direct login request 5 (request kind 8) on a new session of g_pTrader.
// Accepted once a session is logged in and registered; closing rejects.
// It shows the gateway link's state, offers the digit keypad and the login
// settings, and keeps saved logins with their branch offices in
// "wt/mv_myyyb.ini" (masked in the field and the list until the eye button
// shows them in clear). Frameless and dragged by its surface. GUI thread;
// answers reach it queued without blocking the thread that delivers them.

#include <QDialog>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "common/controls/trade_interface.h"
#include "common/dialogs/keybord.h"
#include "common/dialogs/movable_ui.h"
#include "trade/login/login_form_common.h"
#include "trade/login/saved_logins.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpacerItem;
class ConnectionLabel;

class Chooseyyb;
class LoginSSO;

class Ui_LoginDlgPro {
 public:
  QLabel* label_loginBg;
  QLabel* label_title;
  QLabel* label_version;
  QPushButton* pushButton_config;
  QPushButton* pushButton_close;
  QLineEdit* lineEdit_login;
  QPushButton* pushButton_down;
  QPushButton* pushButton_tran;
  QLineEdit* lineEdit_password;
  QPushButton* pushButton_keybord;
  QCheckBox* checkBox_save;
  QPushButton* pushButton_login;
  QWidget* horizontalLayoutWidget;
  QHBoxLayout* horizontalLayout;
  QLabel* label_light;
  QLabel* label_connect;
  QSpacerItem* horizontalSpacer;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class LoginDlgPro : public CMovableUI<QDialog> {
  Q_OBJECT
 public:
  explicit LoginDlgPro(QWidget* parent = nullptr);
  ~LoginDlgPro() override;

  const Ui_LoginDlgPro& form() const { return ui; }
  QListWidget* accountList() const { return m_accountList; }
  KeyBord* keypad() const { return m_keypad; }
  QString clearAccount() const { return m_clearAccount; }
  QString maskedAccount() const { return m_maskedAccount; }
  QString showMode() const { return m_showMode; }
  QString sm3() const { return QString::fromLatin1(m_sm3); }
  // Branch office of an account as the saved list and the picker know it.
  QString accountBranch(const QString& account) const { return m_accountYyb.value(account); }

  // The branch number and name of an account ("hs_branch_no", "yyb_name").
  zocore::SavedLogin branchOf(const QString& account) const;

 public slots:
  void slot_pushButton_login_clicked();
  void on_pushButton_config_clicked();
  void on_pushButton_keybord_clicked();
  void slot_recive_passwd(const QString& _psswd);
  void on_pushButton_tran_clicked();
  void slot_showItemText(int index, QString text, QString clearAct);
  void slot_deleteItem(int index, QString itemText);
  void slot_creat_yyb();
  void slot_show_login_info();
  void slot_reciveMsgFromChoose(const QString& _value);
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 public:
  void connectionChanged(bool connected);
  void gatewayNotStarted();
  void lockControl();
  void unlockControl();
  void ucLogin(QString systemId);
  void DealWithNewPwd(const QString& unused);
  void OnMessage(const QelmTrade::IResponse* answer, QelmTrade::IRequest* request);

  // Saved logins.
  bool readConfigFile(const QString& fileName);
  void loadingBusinessDepartment(bool masked);
  void saveUserInformation();
  void deleteSpecifiedUserInformationOnIniFile(const QString& account);
  void hideListWidget();
  void showListWidget();
  void loginLineEdit(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void initVal();
  void initWidget();
  void initConnect();
  void init();
  void getSM3();
  void failLogin(const QString& text);
  void releaseAttempt();

  Ui_LoginDlgPro ui;
  QelmTrade::ILoginSession* m_loginSession = nullptr;
  bool m_sessionRegistered = false;
  QMap<QString, QMap<QString, QString>> m_yybSections;
  QMap<QString, QString> m_yybIndex;
  zocore::SurfaceDrag m_drag;
  QMap<QString, QString> m_accountYyb;
  ConnectionLabel* m_connectionLabel = nullptr;
  QPointer<KeyBord> m_keypad;
  Chooseyyb* m_yybPicker = nullptr;
  bool m_accountLeft = false;
  bool m_listShown = false;
  bool m_eyeClicked = false;
  QListWidget* m_accountList = nullptr;
  LoginSSO* m_ssoLogin = nullptr;
  char m_sm3[128];
  QString m_clearAccount;
  QString m_maskedAccount;
  QString m_showMode = QStringLiteral("hidden");
  zocore::SavedLoginFile m_savedLogins;
};
