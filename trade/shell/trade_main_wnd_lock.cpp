// Locking and unlocking a trade window, and the fast order dialogs.
#include <QDialog>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPointer>

#include "common/controls/common_dlg.h"
#include "common/controls/trade_interface.h"
#include "common/dialogs/message_box.h"
#include "common/controls/zo_trade_page.h"
#include "common/dialogs/trade_config.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/tradepad_module.h"
#include "trade/shell/unlock_dialog.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

// The mode copied into the configuration by the window built last.
bool CTradeMainWnd::configMode2() const {
  QelmTrade::ITrade* trader = CVantro::Instance()->getTrader();
  return trader && trader->GetConfig() && trader->GetConfig()->wtMode == 2;
}

bool CTradeMainWnd::lock() {
  // A question a page asked (an order's confirmation) cannot be answered
  // behind the lock: it ends as declined.
  for (QDialog* dialog : ui.stackedWidget->findChildren<QDialog*>())
    if (dialog->isVisible() && dialog->isModal()) dialog->reject();
  if (configMode2()) {
    ui.stackedWidget->hide();
    ui.mainMenu->hide();
    ui.hideMenu->hide();
    ui.locked->show();
    return true;
  }
  if (floating_) dockOrFloat();
  ui.stackedWidget->hide();
  ui.locked->show();
  return send({{"cmd", "MainLocked"}});
}

bool CTradeMainWnd::unlock() {
  if (configMode2()) {
    if (!showUnlockDialog()) return false;
    ui.stackedWidget->show();
    ui.mainMenu->show();
    ui.hideMenu->show();
    ui.locked->hide();
    return true;
  }
  ui.stackedWidget->show();
  ui.locked->hide();
  return send({{"cmd", "MainUnLocked"}});
}

bool CTradeMainWnd::showUnlockDialog() {
  CUnLockDialog dialog(this, currentCustid_);
  return dialog.exec() == QDialog::Accepted;
}

void CTradeMainWnd::onUnlockClicked() {
  if (showUnlockDialog()) CVantro::Instance()->getVantroPrivate()->unlockAll();
}

bool CTradeMainWnd::allLocked() {
  for (CTradeTab* tab : qAsConst(tabs_))
    if (!tab->isLocked()) return false;
  return true;
}

void CTradeMainWnd::Entrust(QString, QJsonObject order) {
  if (currentCustid_.isNull()) {
    openTrade(screenId_, true, 0);
    return;
  }
  showFastEntrust(order);
}

// Nothing here sends an order: the page is filled and the user confirms.
void CTradeMainWnd::showFastEntrust(QJsonObject order) {
  QelmTrade::ITrade* trader = CVantro::Instance()->getTrader();
  QelmTrade::ILoginSession* session =
      trader ? trader->GetSession(currentCustid_.toUtf8().constData()) : nullptr;
  // A customer logged out since (no session) is told the same as one
  // without an ordinary fund account.
  if (!session || session->GetUserInfo()->fundid.empty()) {
    CMessageBox::message(this, QMessageBox::Information, tr("请登录普通交易账号"), tr("提示"));
    return;
  }
  const int bs = order.value("bs").toInt(0);
  order.insert("custid", currentCustid_);
  order.insert("source", "fastEntrust");
  if (bs != 0 && bs != 1) return;
  const bool buy = bs == 1;
  CCommonDlg* dialog = buy ? fastBuyDlg_ : fastSellDlg_;
  CZoTradePage*& page = buy ? fastBuyPage_ : fastSellPage_;
  const QString text = QString::fromUtf8(QJsonDocument(order).toJson());
  if (page) {
    page->SetElementInfo(text);
  } else {
    page = CTradepadModule::Instance()->LoadModuleWidget(QStringLiteral("stock"),
                                                         buy ? QStringLiteral("sdmr") : QStringLiteral("sdmc"), text);
    // No page: no dialog; the next order of this direction asks again.
    if (!page) return;
    page->setMinimumHeight(320);
    page->setScreenGroup(screenId_.toUtf8());
  }
  dialog->setCentralWidget(page);
  dialog->show();
}
