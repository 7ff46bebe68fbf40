#pragma once
// MainMenu: the side menu of a trade window. This bare form names the
// current account and carries the dock button, whose text follows the
// window's setText; the full menu comes with the account lists.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

class CTradeMainWnd;

class MainMenu : public QWidget {
  Q_OBJECT
 public:
  explicit MainMenu(QWidget* parent = nullptr);

  void setMainWnd(CTradeMainWnd* window);
  void setCurrentAccount(QString custid);
  QString currentAccount() const { return account_; }
  QPushButton* dockButton() const { return dock_; }

 private:
  CTradeMainWnd* window_ = nullptr;
  QString account_;
  QLabel* label_;
  QPushButton* dock_;
};
