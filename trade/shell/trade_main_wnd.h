#pragma once
// CTradeMainWnd: one screen's trade window. It holds one account tab per
// logged-in customer, the side menu with its 8-pixel button, the minimised
// and locked bars, and the two fast order dialogs. It registers itself with
// the shell under its screen id for its whole life and talks to the host
// in the group of that id (topic "Orvex"). GUI thread only.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "trade/shell/trade_main_wnd_form.h"

namespace LocalCommunication {
class EndPoint;
}
class CCommonDlg;
class CTradeTab;
class CZoTradePage;

class CTradeMainWnd : public QWidget {
  Q_OBJECT
 public:
  CTradeMainWnd(QString screenId, int mode, QWidget* parent = nullptr);
  ~CTradeMainWnd() override;

  void initAccounts();
  // False (only the side menu told) when the customer has a tab already.
  bool addAccount(QString custid);
  bool showAccount(QString custid);
  // Takes the tab out (it stays a hidden child) and logs the customer out.
  bool removeAccount(QString custid);
  CTradeTab* getTradeTab(QString custid);
  QString getCurrentCustid() const { return currentCustid_; }
  void refreshCurrentWidget();
  void showMenu();
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Messages and docking.
  void onModuleMessage(QByteArray topic, QByteArray message);
  // Floats out into a frame dialog or docks back; the new floating flag.
  bool dockOrFloat();
  bool minWindows();
  bool maxWindows();

  // Lock and fast orders.
  bool lock();
  bool unlock();
  bool showUnlockDialog();
  bool allLocked();
  void Entrust(QString topic, QJsonObject order);
  void showFastEntrust(QJsonObject order);

  QString screenId() const { return screenId_; }
  int mode() const { return mode_; }
  bool isFloating() const { return floating_; }
  const Ui_CTradeMainWnd& form() const { return ui; }
  CCommonDlg* fastDialog(bool buy) const { return buy ? fastBuyDlg_ : fastSellDlg_; }
  CZoTradePage* fastPage(bool buy) const { return buy ? fastBuyPage_ : fastSellPage_; }
  CCommonDlg* frameDialog() const;

 signals:
  void setText(bool floating);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool send(const QJsonObject& command);
  CCommonDlg* makeFastDialog(const QString& title);
  void floatOut();
  void dockBack();
  void showTrade();
  void switchWidget(const QJsonObject& object);
  void onUnlockClicked();
  bool configMode2() const;
  CTradeTab* currentTab() const;

  Ui_CTradeMainWnd ui;
  bool floating_ = false;
  QString screenId_;
  int mode_ = 0;
  QHash<QString, CTradeTab*> tabs_;
  QString currentCustid_;
  LocalCommunication::EndPoint* endpoint_ = nullptr;
  QPointer<QWidget> dockParent_;
  CCommonDlg* fastBuyDlg_ = nullptr;
  CZoTradePage* fastBuyPage_ = nullptr;
  CCommonDlg* fastSellDlg_ = nullptr;
  CZoTradePage* fastSellPage_ = nullptr;
};
