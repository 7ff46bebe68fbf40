#pragma once
// LoginDlg: the stock-account login dialog of the login type "trade". An
// identity number, one-account number or fund account and the digit trade
// password log in through the unified sign-on of g_pTrader. The dialog
// places the account's branch office and business system by itself (a
// 16-character "65" one-account number, an identity number, a saved row, or
// the fund-account query 10201063 when the user leaves the field), keeps
// saved logins newest first in "wt/mv_myyyb.ini", and on success chooses the
// customer, announces it on the bus (group "Global", topic "TOQVR") and
// accepts. It shows the gateway link's state, offers the digit keypad and
// the login settings, and is dragged by its surface. GUI thread; answers
// reach it queued. Secrets never reach the log, the bus or a file.

#include <QDialog>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "common/controls/trade_interface.h"
#include "common/dialogs/keybord.h"
#include "common/dialogs/movable_ui.h"
#include "trade/login/login_dlg_pro.h"
#include "trade/login/saved_logins.h"

class QListWidget;
class QModelIndex;
class ConnectionLabel;
class Chooseyyb;
class LoginSSO;

namespace LocalCommunication {
class EndPoint;
}

// The form: the staff dialog's widgets with this dialog's picture and texts.
class Ui_LoginDlg : public Ui_LoginDlgPro {
 public:
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class LoginDlg : public CMovableUI<QDialog> {
  Q_OBJECT
 public:
  explicit LoginDlg(QWidget* parent = nullptr);
  ~LoginDlg() override;

  QString GetCustID() const;

  // Read access for the owner's tests and screenshots.
  const Ui_LoginDlg& form() const { return ui; }
  QListWidget* accountList() const { return m_accountList; }
  KeyBord* keypad() const { return m_keypad; }
  QString currentAccount() const { return m_clearAccount; }
  QString displayedAccount() const { return m_maskedAccount; }
  QString showMode() const { return m_showMode; }
  QString systemId() const { return m_systemId; }
  QString branchNo() const { return m_branchNo; }
  QString branchName() const { return m_branchName; }
  QString sm3() const { return QString::fromLatin1(m_sm3); }
  QelmTrade::ILoginSession* session() const { return m_session; }
  bool loginRunning() const { return m_ssoLogin != nullptr; }

  // The saved-login record of a login: five fields joined by ",", a branch
  // name's "," and ";" written in their full-width forms.
  static QString loginRecord(const QString& branchNo, const QString& kind, const QString& account,
                             const QString& branchName, const QString& systemId);
  // The announcement texts of a login's outcome.
  static QString successText(const QelmTrade::UserInfo& user);
  static QString failureText(const QString& error);
  // The login's business system for an account kind and the dialog's
  // system id; empty when no login may start.
  static QString loginSystem(const QString& kind, const QString& systemId);
  // The terminal id: 16 hex digits of the MD5 of a MAC text, from index 8.
  static QString terminalId(const QString& mac);

 public slots:
  void connectionChanged(bool connected);
  void gatewayNotStarted();
  void on_pushButton_tran_clicked();
  void on_pushButton_keybord_clicked();
  void on_pushButton_config_clicked();
  void slot_show_login_info();
  void slot_recive_passwd(const QString& _psswd);
  void slot_pushButton_login_clicked();
  void slot_reciveNewPwd(const QString& encodedPassword);
  void slot_showItemText(int index, QString text, QString account, QString branchNo, QString systemId);
  void slot_deleteItem(int index, QString text);
  void slot_choose_login(const QModelIndex& index);
  void slot_creat_yyb();
  void slot_reciveMsgFromChoose(const QString& _value);

 public:
  void lockControl();
  void unlockControl();
  void showListWidget();
  void hideListWidget();

  // The login sequence.
  void ucLogin(const QString& account, const QString& systemId);
  void queryFundAccInfo();
  bool isQueryUserinfo();
  void onRspFundAccInfo(const QelmTrade::IResponse* answer);

  // The direct login request.
  void DealWithNewPwd(const QString& encodedPassword);
  void SendLoginLog(const char* account);
  void serverNotRes();

  // Saved logins.
  bool readConfigFile(const QString& fileName);
  void loadingBusinessDepartment(bool masked);
  void saveLogintoFile(const QString& record);
  void saveUserInformation();
  void deleteSpecifiedUserInformationOnIniFile(const QString& account);
  void loginLineEdit(const QString& text);

  // Takes the host terminal's proxy settings over for the trade side.
  void mergeProxyInfo();
  // The host terminal's user folder: two levels above the per-user folder,
  // under a name that is a setting (a plain name; "Orvex" by default).
  static void setHostFolderName(const QString& name);
  static QString hostFolderPath();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void initVal();
  void initWidget();
  void initConnect();
  void init();
  void getSM3();
  void inform(const QString& text);
  void selectPassword();
  void sendToHost(const QString& msg);
  void loginFinished(bool ok, const QString& value, const QString& account, const QString& systemId,
                     QelmTrade::ILoginSession* starting);
  void directFinished(bool ok, const QString& value);
  // The branch section of the current account ("hs_branch_no", "yyb_name").
  QMap<QString, QString> branchSection() const;
  void releaseQuerySession();

  Ui_LoginDlg ui;
  QelmTrade::ILoginSession* m_session = nullptr;
  LocalCommunication::EndPoint* m_endpoint = nullptr;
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
  // The session the running sign-on started with.
  QelmTrade::ILoginSession* m_startSession = nullptr;
  char m_sm3[128];
  QString m_clearAccount;
  QString m_maskedAccount;
  QString m_showMode = QStringLiteral("hidden");
  QString m_systemId;
  QString m_branchNo;
  QString m_branchName;
  // Why the branch query of the typed account gave no branch; the login
  // says it in place of asking for a branch.
  QString m_branchProblem;
  // The session of the running fund-account query, given back after its answer.
  QelmTrade::ILoginSession* m_querySession = nullptr;
  zocore::SavedLoginFile m_savedLogins;
};
