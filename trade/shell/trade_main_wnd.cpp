/*
 * Builds one screen's trade window and keeps its customer tabs in step with the side menu, the
 * stacked widget and the host. The constructor registers the window, sets up the form, the fast
 * dialogs and the bus endpoint, and then adds a tab for each customer the trader lists. tabs_
 * finds a tab by customer id, while currentCustid_ names the customer that fast orders are made
 * for. Key presses pass through eventFilter to the tree of the tab on show.
 */
#include "trade/shell/trade_main_wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTreeWidget>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/controls/common_dlg.h"
#include "common/controls/trade_interface.h"
#include "common/dialogs/trade_config.h"
#include "common/platform/apphome.h"
#include "trade/module/trade_helpers.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/tree_widget_mng.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace {

// Can be null, so each use in the methods below tests it first.
QelmTrade::ITrade* trader() { return CVantro::Instance()->getTrader(); }

}  // namespace

CTradeMainWnd::CTradeMainWnd(QString screenId, int mode, QWidget* parent)
    : QWidget(parent), screenId_(std::move(screenId)), mode_(mode) {
  if (trader() && trader()->GetConfig()) trader()->GetConfig()->wtMode = mode_;
  CVantro::Instance()->getVantroPrivate()->addMainWnd(screenId_, this);
  installEventFilter(this);
  ui.setupUi(this);
  ui.mainMenu->setMainWnd(this);
  qDebug() << "----------" << this << ui.hideMenu;

  ui.locked->hide();
  ui.min->hide();
  ui.hideMenu->setFixedWidth(8);
  ui.hideMenu->setImage(QStringLiteral("HideZxg"), QString(), QString(), QString());
  ui.hideMenu->show();
  setAttribute(Qt::WA_MouseTracking);
  qDebug() << "----------";

  fastBuyDlg_ = makeFastDialog(tr("闪电买入(普通账户)"));
  fastSellDlg_ = makeFastDialog(tr("闪电卖出(普通账户)"));

  ui.unlock->setShortcut(QKeySequence(QStringLiteral("Alt+U")));
  ui.unlock->setStyleSheet(QStringLiteral("color: #3096FF"));
  connect(ui.unlock, &QPushButton::clicked, this, &CTradeMainWnd::onUnlockClicked);
  connect(ui.hideMenu, &QPushButton::clicked, this, &CTradeMainWnd::showMenu);
  connect(ui.max, &QPushButton::clicked, this, &CTradeMainWnd::maxWindows);
  qDebug() << "----------------";

  endpoint_ = new LocalCommunication::EndPoint();
  endpoint_->connect(orvex::platform::applicationDirPath());
  connect(endpoint_, &LocalCommunication::EndPoint::messageReceived, this,
          [this](QByteArray topic, QByteArray message, QByteArray) { onModuleMessage(topic, message); });
  // The group is the screen id, so Trade messages meant for another screen do not arrive here; the
  // two Global subscriptions below are the same for every window.
  endpoint_->subscribe(screenId_.toUtf8(), QByteArrayLiteral("Trade"));
  endpoint_->subscribe(QByteArrayLiteral("Global"), QByteArrayLiteral("USERLOGIN"));
  endpoint_->subscribe(QByteArrayLiteral("Global"), QByteArrayLiteral("Trade"));
  // Comes last because addAccount puts pages into the form and sends commands to the host, so both
  // the form and the endpoint must be ready.
  initAccounts();
}

CTradeMainWnd::~CTradeMainWnd() {
  qDebug() << "CMainWnd析构";
  // The before-call refuses a close by hiding the dialog and returning false. It is cleared first
  // so that close() can go through before the delete.
  for (CCommonDlg** dialog : {&fastSellDlg_, &fastBuyDlg_}) {
    if (!*dialog) continue;
    (*dialog)->setBeforeCall({});
    (*dialog)->close();
    delete *dialog;
    *dialog = nullptr;
  }
  // A second window made under a registered id never entered the registry.
  CVantroPrivate* shell = CVantro::Instance()->getVantroPrivate();
  if (shell->window(screenId_) == this) shell->removeMainWnd(screenId_);
  // Made without a parent, so Qt does not delete it with the window's children.
  delete endpoint_;
}

// Closing a fast order dialog only hides it, so its page keeps its state.
CCommonDlg* CTradeMainWnd::makeFastDialog(const QString& title) {
  auto* dialog = new CCommonDlg(this);
  dialog->setBeforeCall([dialog] {
    dialog->hide();
    return false;
  });
  dialog->setAttribute(Qt::WA_AlwaysStackOnTop);
  dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog->setWindowTitle(title);
  dialog->captionBar()->setTitle(title);
  dialog->setFixedWidth(236);
  dialog->hide();
  return dialog;
}

// addAccount skips customers who have a tab, so calling this again adds tabs only for new ones.
void CTradeMainWnd::initAccounts() {
  qDebug().noquote() << "载入模式交易wtMode: " + QString::number(mode_);
  if (!trader()) return;
  for (const QString& custid : trader()->GetAccountsList()) addAccount(custid);
}

bool CTradeMainWnd::addAccount(QString custid) {
  ui.mainMenu->setCurrentAccount(custid);
  if (tabs_.contains(custid)) return false;
  auto* tab = new CTradeTab(this, screenId_, custid);
  tabs_.insert(custid, tab);
  currentCustid_ = custid;
  ui.stackedWidget->addWidget(tab);
  // Sent when the table goes from empty to one tab, ahead of that customer's own command: adding
  // C1 and then C2 sends AlreadyRun, add C1, add C2.
  if (tabs_.size() == 1) send({{"cmd", "AlreadyRun"}});
  send({{"cmd", "add"}, {"custid", custid}});
  return true;
}

// An id without a tab returns false before anything changes. Otherwise the current id, the menu
// and the page move together, so a fast order goes to the customer on show.
bool CTradeMainWnd::showAccount(QString custid) {
  CTradeTab* tab = tabs_.value(custid);
  if (!tab) return false;
  currentCustid_ = custid;
  ui.mainMenu->setCurrentAccount(custid);
  ui.stackedWidget->setCurrentWidget(tab);
  return true;
}

bool CTradeMainWnd::removeAccount(QString custid) {
  CTradeTab* tab = tabs_.value(custid);
  if (!tab) return false;
  // removeWidget takes the page out of the stack without deleting it, which is why the tab is
  // hidden separately below.
  ui.stackedWidget->removeWidget(tab);
  tabs_.remove(custid);
  tab->hide();
  if (trader()) trader()->Logout(custid.toUtf8().constData());
  // The stack may now show another page, and showAccount brings currentCustid_ and the menu in
  // line with it. After the last tab there is no page, and currentCustid_ keeps the removed id.
  if (CTradeTab* shown = currentTab()) showAccount(shown->custid());
  return true;
}

CTradeTab* CTradeMainWnd::getTradeTab(QString custid) { return tabs_.value(custid); }

// Gives null when the stack is empty, so callers test the result.
CTradeTab* CTradeMainWnd::currentTab() const {
  return qobject_cast<CTradeTab*>(ui.stackedWidget->currentWidget());
}

void CTradeMainWnd::refreshCurrentWidget() {
  if (CTradeTab* tab = currentTab()) tab->refreshCurrentWidget();
}

void CTradeMainWnd::showMenu() {
  // Read before the change, so it is the state after the click, and the image is chosen for that
  // state: HideZxg with the menu open, ShowZxg with it closed.
  const bool show = ui.mainMenu->isHidden();
  ui.mainMenu->setVisible(show);
  ui.hideMenu->setImage(show ? QStringLiteral("HideZxg") : QStringLiteral("ShowZxg"), QString(),
                        QString(), QString());
}

// Key presses that reach the window itself (sent to it, or passed on
// unaccepted by a widget inside it) open the current tree's item of that
// key; F5 refreshes the shown page when no shortcut takes it.
bool CTradeMainWnd::eventFilter(QObject* watched, QEvent* event) {
  if (!isActiveWindow() || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return false;
  // A key that carries text stays with a focused widget that accepts it, so typing does not
  // trigger menu items. F5 carries no text and gets past this test.
  if (!key->text().isEmpty() && IsKeyEventAcceptable(focus, key)) return false;
  // isAncestorOf is false for the window itself, so the focus has to be on a widget inside it.
  if (!isAncestorOf(focus)) return false;
  CTradeTab* tab = currentTab();
  if (!tab) return false;
  QTreeWidget* tree = tab->getCurrentTreeWidget();
  CTreeWidgetMng* trees = tab->getTreeWidgetMng();
  // The key and its modifiers are joined into one value, so B pressed with Ctrl is looked up as
  // Ctrl+B and not as plain B.
  QTreeWidgetItem* item = trees ? trees->getItemByKeySeq(tree, QKeySequence(key->key() | int(key->modifiers())))
                                : nullptr;
  if (item) {
    tree->setCurrentItem(item);
    tab->onClickMenuItem(item);
    tab->setCurrentItem(item);
    // True ends the event here, so a key used for a menu item is not handled a second time.
    return true;
  }
  if (key->key() == Qt::Key_Shift) {
    qDebug() << "vantro Qt::Key_Shift";
    return false;
  }
  if (key->key() == Qt::Key_F5) {
    tab->refreshCurrentWidget();
    return true;
  }
  return false;
}
