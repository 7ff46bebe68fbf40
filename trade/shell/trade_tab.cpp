#include "trade/shell/trade_tab.h"

#include <QCloseEvent>
#include <QTreeWidget>
#include <QtDebug>

#include "common/controls/trade_interface.h"
#include "common/controls/zo_trade_page.h"
#include "trade/shell/trade_main_wnd.h"
#include "trade/shell/translator.h"
#include "trade/shell/tree_widget_mng.h"
#include "trade/shell/vantro.h"

namespace {

constexpr int kNavMode = 7;
constexpr int kBarItemExtent = 140;
constexpr int kOrdinaryAccount = 100;
constexpr int kCreditAccount = 200;

QelmTrade::ITrade* trader() { return CVantro::Instance()->getTrader(); }

}  // namespace

CTradeTab::CTradeTab(QWidget*, QString windowId, QString custid)
    : QWidget(nullptr), custid_(std::move(custid)), windowId_(std::move(windowId)) {
  ui.setupUi(this);
  ui.hideMenu->setImage(QStringLiteral("ShowZxg"), QString(), QString(), QString());
  ui.nav_widget->changeMode(CSwitchEx::SwitchMode(kNavMode));
  ui.nav_widget->setItemSize(kBarItemExtent);
  loadTradepad();
  create_func_tabs();
  connect(ui.hideMenu, &QPushButton::clicked, this, &CTradeTab::showMenu);
}

CTradeTab::~CTradeTab() {
  qDebug() << "CTradeTab析构";
  delete treeMng_;
}

void CTradeTab::create_func_tabs() {
  const QJsonArray tabs = root_.value("tabs").toArray();
  if (tabs.isEmpty()) return;
  SwitchItem* first = nullptr;
  for (const QJsonValue& value : tabs) {
    const QJsonObject tab = value.toObject();
    const QString funcid = tab.value("funcid").toString();
    SwitchItem* item = ui.nav_widget->AddNormalSwitch(
        CTranslator::format(tab.value("title").toString()), [this, funcid] { openFuncTab(funcid); });
    barItems_.insert(funcid, item);
    if (!first && !needAccount(tab)) first = item;
  }
  if (first) ui.nav_widget->SetCurSel(first, true);
}

// A customer without a session lacks both accounts.
bool CTradeTab::needAccount(QJsonObject funcTab) {
  QelmTrade::ILoginSession* session =
      trader() ? trader()->GetSession(custid_.toUtf8().constData()) : nullptr;
  if (!funcTab.contains("account_type")) return false;
  const double type = funcTab.value("account_type").toDouble(0);
  if (type != kCreditAccount && type != kOrdinaryAccount) return false;
  if (!session) return true;
  const QelmTrade::UserInfo* info = session->GetUserInfo();
  return type == kCreditAccount ? info->credit_fundid.empty() : info->fundid.empty();
}

QJsonObject CTradeTab::funcTabObject(const QString& funcid) const {
  for (const QJsonValue& value : root_.value("tabs").toArray()) {
    const QJsonObject tab = value.toObject();
    if (tab.value("funcid").toString() == funcid) return tab;
  }
  return QJsonObject();
}

void CTradeTab::backToLastBarItem() { ui.nav_widget->SetCurSel(ui.nav_widget->GetLastSel(), false); }

bool CTradeTab::openFuncTab(QString funcid) {
  qDebug() << "tab0";
  if (QTreeWidget* tree = trees_.value(funcid)) {
    onClickTab(tree);
    // Opened by id, not by the bar: the bar follows.
    QString label;
    SwitchItem* item = barItems_.value(funcid);
    if (item && ui.nav_widget->GetCurSel(label) != item) ui.nav_widget->SetCurSel(item, false);
    qDebug() << "tab00";
    return true;
  }
  qDebug() << "tab000";
  const QJsonObject tab = funcTabObject(funcid);
  if (needAccount(tab)) {
    qDebug() << "tabAccount";
    const bool loggedIn = openTrade(windowId_, true, 0) != nullptr;
    if (!loggedIn || needAccount(tab)) {
      backToLastBarItem();
      qDebug() << "tab0needAccount";
      return false;
    }
  }
  QTreeWidget* tree = create_tab(root_.value(tab.value("title").toString()).toArray());
  if (!tree) {
    backToLastBarItem();
    return false;
  }
  qDebug() << "tab1";
  ui.nav_stackedWidget->addWidget(tree);
  trees_.insert(funcid, tree);
  treeMng_->setFunc2Tab(trees_);
  treeMng_->updateConfig();
  const QString defaultId = treeMng_->getDefaultClientIdOfTreeWidget(tree);
  if (!defaultId.isEmpty()) switchTo(funcid, defaultId, QString());
  onClickTab(tree);
  ui.nav_widget->SetCurSel(barItems_.value(funcid), false);
  return true;
}

void CTradeTab::changeFuncTab(QString funcid, QString custid) {
  qDebug().noquote() << custid + ":" + custid_;
  if (custid == custid_) openFuncTab(funcid);
}

bool CTradeTab::switchTo(QString funcid, QString clientId, QString input) {
  if (!openFuncTab(funcid)) return false;
  QTreeWidgetItem* item = treeMng_ ? treeMng_->getItemByClientId(trees_.value(funcid), clientId) : nullptr;
  if (!item) return false;
  item->treeWidget()->setCurrentItem(item);
  onClickMenuItem(item);
  currentItem_ = item;
  if (!input.isEmpty())
    if (CZoTradePage* page = pages_.value(item)) page->TradeInputValue(input);
  return true;
}

void CTradeTab::onClickTab(QTreeWidget* tree) {
  ui.nav_stackedWidget->setCurrentWidget(tree);
  // The page area follows the tab: the page it showed last, or its first.
  QTreeWidgetItem* item = lastPages_.value(tree);
  if (!item) item = tree->currentItem();
  if (!item || item->childCount() > 0) item = firstPageItem(tree);
  if (item) {
    tree->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    tree->scrollToItem(item);
  }
  qDebug() << "tab2";
  onClickMenuItem(item);
}

// The first item that makes a page, its groups opened on the way.
QTreeWidgetItem* CTradeTab::firstPageItem(QTreeWidget* tree) {
  QTreeWidgetItem* item = tree->topLevelItem(0);
  while (item && item->childCount() > 0) {
    item->setExpanded(true);
    item = item->child(0);
  }
  return item;
}

void CTradeTab::onClickMenuItem(QTreeWidgetItem* item) {
  if (!item) return;
  if (item->childCount() > 0) {
    item->setExpanded(!item->isExpanded());
    return;
  }
  qDebug() << "tab3";
  currentItem_ = item;
  CZoTradePage* page = nullptr;
  if (pages_.contains(item)) {
    qDebug() << "tab4";
    page = pages_.value(item);
    if (!page) return;
  } else {
    page = create_client(descriptions_.value(item));
    if (page) {
      ui.stackedWidget->addWidget(page);
      qDebug() << "tab5";
    }
    pages_.insert(item, page);
    if (!page) return;
  }
  qDebug() << "tab6";
  if (item->treeWidget()) lastPages_.insert(item->treeWidget(), item);
  ui.stackedWidget->setCurrentWidget(page);
  if (page->RefreshTimeOut()) page->RefreshFormInfo();
}

bool CTradeTab::setCurrentItem(QTreeWidgetItem* item) {
  if (!item) return false;
  currentItem_ = item;
  return true;
}

QTreeWidget* CTradeTab::getCurrentTreeWidget() {
  return qobject_cast<QTreeWidget*>(ui.nav_stackedWidget->currentWidget());
}

QString CTradeTab::currentFuncId() const {
  QWidget* shown = ui.nav_stackedWidget->currentWidget();
  for (auto it = trees_.cbegin(); it != trees_.cend(); ++it)
    if (shown && it.value() == shown) return it.key();
  return QString();
}

QWidget* CTradeTab::getCurrentWidget() { return ui.stackedWidget->currentWidget(); }

void CTradeTab::refreshCurrentWidget() {
  if (ui.stackedWidget->count() == 0) return;
  if (auto* page = qobject_cast<CZoTradePage*>(ui.stackedWidget->currentWidget())) page->RefreshFormInfo();
}

void CTradeTab::refreshAll() {
  for (int i = 0; i < ui.stackedWidget->count(); ++i)
    if (auto* page = qobject_cast<CZoTradePage*>(ui.stackedWidget->widget(i))) page->RefreshFormInfo();
}

void CTradeTab::showMenu() {
  const bool show = ui.nav_stackedWidget->isHidden();
  ui.nav_stackedWidget->setVisible(show);
  ui.hideMenu->setImage(show ? QStringLiteral("ShowZxg") : QStringLiteral("HideZxg"), QString(), QString(),
                        QString());
}

bool CTradeTab::lockIt() {
  ui.main->hide();
  ui.nav_widget->hide();
  return true;
}

bool CTradeTab::isLocked() const { return ui.nav_widget->isHidden(); }

void CTradeTab::closeEvent(QCloseEvent* event) {
  QelmTrade::ITrade* shell = trader();
  const bool loggedOut = shell && shell->Logout(custid_.toUtf8().constData());
  if (loggedOut) {
    CTradeMainWnd* window = nullptr;
    for (QWidget* w = parentWidget(); w && !window; w = w->parentWidget())
      window = qobject_cast<CTradeMainWnd*>(w);
    if (!window) window = CVantro::Instance()->getMainWnd(windowId_, false, 0);
    if (window) window->removeAccount(custid_);
  }
  QWidget::closeEvent(event);
}
