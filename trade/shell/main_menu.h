#pragma once
// MainMenu: the side menu of a trade window: the current account with the
// pop-up of all logged-in accounts, refresh, trade settings (the plug-in
// "dealSetup" of the application folder, in a modal dialog), shrink, float
// or dock, lock, add an account and log out. Commands act on the window set
// by setMainWnd and do nothing before. GUI thread only.

#include <QString>
#include <QWidget>

#include "trade/shell/main_menu_form.h"

class CTradeMainWnd;

class MainMenu : public QWidget {
  Q_OBJECT
 public:
  explicit MainMenu(QWidget* parent = nullptr);

  void setMainWnd(CTradeMainWnd* window);
  // Names the customer on "user", whole (a long name in a smaller font); a
  // customer without a session changes nothing.
  void setCurrentAccount(QString custid);
  void setDlText(bool floating);
  void showAccountList();
  void addAccount();
  void logout();
  void lock();
  void dl();
  void minWindows();
  void OnclickedConfigBtn();
  void OnclickedRefreshBtn();
  bool eventFilter(QObject* watched, QEvent* event) override;

  const Ui_MainMenu& form() const { return ui; }
  // The customer id last told by the window.
  QString currentAccount() const { return account_; }
  // The row text of an account in the pop-up.
  static QString accountRow(const QString& name, const QString& branch, const QString& fund,
                            const QString& credit);

 private:
  void fitUserName();

  static constexpr int kMenuPointSize = 14;
  static constexpr int kSmallestPointSize = 9;
  Ui_MainMenu ui;
  CTradeMainWnd* window_ = nullptr;
  QString account_;
};
