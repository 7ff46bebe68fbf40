/*
 * Puts positions, orders and trades behind three tabs with one shared result line and refresh
 * button. A tab click sets the index of the stacked widget, and that index then decides which page
 * is queried and whose counts may reach the result line. The order and trade pages sit whole in
 * the stack, but of the positions page only the table does, so that page lives beside the stack
 * and the destructor has to hand its table back.
 */
#include "trade/credit/orders/query_trade_info_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/controls/switch_ex.h"
#include "common/dialogs/trade_config.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/orders/entrust_today_model.h"
#include "trade/credit/orders/entrust_today_view.h"
#include "trade/credit/orders/query_asset_stock_model.h"
#include "trade/credit/orders/query_asset_stock_view.h"
#include "trade/credit/orders/trade_today_model.h"
#include "trade/credit/orders/trade_today_view.h"
#include "trade/credit/common/wrap_row_layout.h"
#include "trade/credit/common/zo_dialog.h"

void Ui_CQueryTradeInfoView::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CQueryTradeInfoView"));
  page->setWindowTitle(QStringLiteral("CQueryTradeInfoView"));
  page->resize(703, 268);
  // Ignored width and a zero minimum let the page be made narrower than its tabs; the caption row
  // then wraps instead of widening the parent.
  page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  page->setMinimumSize(0, 0);
  page->setMaximumSize(16777215, 10000);
  page->setFont(CreditGlobal::cjkFont(11));
  verticalLayout_4 = new QVBoxLayout(page);
  verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
  verticalLayout_4->setSpacing(2);
  verticalLayout_4->setContentsMargins(1, 1, 1, 1);

  CaptionWidget = new QWidget(page);
  CaptionWidget->setObjectName(QStringLiteral("CaptionWidget"));
  horizontalLayout_3 = new QHBoxLayout(CaptionWidget);
  horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
  horizontalLayout_3->setSpacing(1);
  horizontalLayout_3->setContentsMargins(1, 1, 1, 0);
  // The tabs, the result and, at the right end, 刷新; where the tabs leave
  // no room the result and 刷新 go to a second line.
  horizontalLayout = new WrapRowLayout(2, 2);
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  switchEx = new CSwitchEx(CaptionWidget, Qt::Horizontal);
  switchEx->setObjectName(QStringLiteral("switchEx"));
  horizontalLayout->addWidget(switchEx);
  queryResultLbl = new CResultLabel(CaptionWidget);
  queryResultLbl->setObjectName(QStringLiteral("queryResultLbl"));
  queryResultLbl->setFont(page->font());
  horizontalLayout->addWidget(queryResultLbl);
  refreshBtn = new QPushButton(CaptionWidget);
  refreshBtn->setObjectName(QStringLiteral("refreshBtn"));
  refreshBtn->setMaximumSize(60, 100);
  refreshBtn->setFocusPolicy(Qt::ClickFocus);
  refreshBtn->setStyleSheet(QString());
  horizontalLayout->addWidget(refreshBtn);
  // setAlignment only finds a widget the layout already holds, so it must follow addWidget.
  horizontalLayout->setAlignment(refreshBtn, Qt::AlignRight);
  horizontalLayout_3->addLayout(horizontalLayout);
  verticalLayout_4->addWidget(CaptionWidget);

  stackedWidget = new QStackedWidget(page);
  stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
  stackedWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  verticalLayout_4->addWidget(stackedWidget, 1);

  queryResultLbl->setText(CQueryTradeInfoView::tr("查询结果"));
  refreshBtn->setText(CQueryTradeInfoView::tr("刷新"));
}

CQueryTradeInfoView::CQueryTradeInfoView(QelmTrade::ITrade* trade, QString params, bool credit, QWidget* parent)
    : CCreditPage(trade, params, parent) {
  ui.setupUi(this);

  m_stockView = new CQueryAssetStockView(trade, params, true, credit, parent, false);
  // This moves the table from the positions page to the stack, at index 0. It has to come first:
  // in an empty stack, inserting at 1 would land at 0 and shift the tab numbers used throughout.
  ui.stackedWidget->addWidget(m_stockView->getTable());
  // Only its table is within: the positions page hears this one's asking.
  connect(this, &CCreditPage::askingForLink, m_stockView, &CCreditPage::askingForLink);

  m_entrustView = new CEntrustTodayView(trade, params, true, true, nullptr, false);
  connect(m_entrustView->model(), &CommonTradeModel::dataUpdated, this, &CQueryTradeInfoView::updateEntrustSize);
  ui.stackedWidget->insertWidget(1, m_entrustView);

  m_tradeView = new CTradeTodayView(trade, params, this, true, false);
  connect(m_tradeView->model(), &CommonTradeModel::dataUpdated, this, &CQueryTradeInfoView::updateTradeSize);
  ui.stackedWidget->insertWidget(2, m_tradeView);

  ui.switchEx->changeMode(CSwitchEx::ModeNavButton);
  // Together with the last line of the constructor this sets the stacking from the top: tabs,
  // result, refresh button. Where they overlap, the tabs stay on top.
  ui.queryResultLbl->stackUnder(ui.switchEx);

  const QelmTrade::MyConfig* config = trade ? trade->GetConfig() : nullptr;
  // The member pointer picks one key out of the shortcut settings. Without a trade object or a
  // configuration the result is empty, and the tab shows its plain label; a key of F1 would give
  // 持仓(F1).
  auto key = [config](const std::string QelmTrade::ShortcutKeys::*which) {
    return config ? QString::fromUtf8((config->shortcutStock.*which).c_str()) : QString();
  };
  // The key in brackets after the label; no key, no empty "()".
  const auto labelled = [](const QString& text, const QString& shortcut) {
    return shortcut.isEmpty() ? text : text + QStringLiteral("(%1)").arg(shortcut);
  };
  m_stockItem = ui.switchEx->AddNormalSwitch(labelled(tr("持仓"), key(&QelmTrade::ShortcutKeys::sPosition)),
                                             [this] { switchClicked(0); });
  m_entrustItem = ui.switchEx->AddNormalSwitch(labelled(tr("委托"), key(&QelmTrade::ShortcutKeys::sEntrust)),
                                               [this] { switchClicked(1); });
  m_tradeItem = ui.switchEx->AddNormalSwitch(labelled(tr("成交"), key(&QelmTrade::ShortcutKeys::sTrade)),
                                             [this] { switchClicked(2); });
  // The cast drops any fraction, so one is added: 210.6 becomes 211 and the last tab is not cut
  // short.
  ui.switchEx->setFixedWidth(static_cast<int>(ui.switchEx->GetMaximumSize()) + 1);
  ui.switchEx->SetCurSel(m_stockItem, false);

  connect(m_stockView->model(), &CommonTradeModel::dataUpdated, this, &CQueryTradeInfoView::updatePositionSize);
  connect(ui.refreshBtn, &QPushButton::clicked, this, &CQueryTradeInfoView::onRefreshClicked);
  ui.refreshBtn->stackUnder(ui.queryResultLbl);
}

CQueryTradeInfoView::~CQueryTradeInfoView() {
  // The positions table goes back to its page, which tears it down after
  // its model as on its own.
  QWidget* table = m_stockView->getTable();
  // removeWidget leaves the table a child of the stack, so setParent is needed as well for it to
  // be destroyed with its own page.
  ui.stackedWidget->removeWidget(table);
  table->setParent(m_stockView);
  delete m_stockView;
  m_stockView = nullptr;
  // Deleting a child widget also takes it out of its parent, so the stack does not delete this
  // page a second time.
  delete m_entrustView;
  m_entrustView = nullptr;
  delete m_tradeView;
  m_tradeView = nullptr;
}

// Shows a tab and queries it if it is empty or the last recorded refresh is at least 2 seconds
// old; otherwise only the count is shown again. With rows listed and a refresh at second 100, a
// click at 101 shows the count and one at 102 queries. The time is shared by all three tabs and
// does not move when only the count is shown.
void CQueryTradeInfoView::switchClicked(int tab) {
  ui.stackedWidget->setCurrentIndex(tab);
  const qint64 now = clockSeconds();
  int count = 0;
  if (tab == 0) {
    count = m_stockView->getTableCount();
  } else if (tab == 1) {
    m_entrustView->changeSize(false);
    count = m_entrustView->getTableCount();
  } else if (tab == 2) {
    count = m_tradeView->getTableCount();
  }
  // If the clock has gone back, the negative difference turns into a huge unsigned number, so the
  // tab is refreshed rather than held off.
  if (count == 0 || static_cast<quint64>(now - m_lastSwitchTime) >= 2) {
    m_lastSwitchTime = now;
    RefreshFormInfo();
    return;
  }
  if (tab == 0)
    updatePositionSize(count, QString());
  else if (tab == 1)
    updateEntrustSize(count, QString());
  else if (tab == 2)
    updateTradeSize(count, QString());
}

// Queries only the page on show; an empty stack has index -1 and nothing happens.
void CQueryTradeInfoView::RefreshFormInfo() {
  switch (ui.stackedWidget->currentIndex()) {
    case 0:
      m_stockView->RefreshFormInfo();
      break;
    case 1:
      m_entrustView->RefreshFormInfo();
      break;
    case 2:
      m_tradeView->RefreshFormInfo();
      break;
    default:
      break;
  }
}

// An answer for a tab no longer on show must not overwrite the result line. Its count is not lost,
// as switchClicked reads it again from the page.
void CQueryTradeInfoView::updatePositionSize(int count, QString text) {
  if (ui.stackedWidget->currentIndex() == 0) updateResultLabel(count, text);
}

void CQueryTradeInfoView::updateEntrustSize(int count, QString text) {
  if (ui.stackedWidget->currentIndex() == 1) updateResultLabel(count, text);
}

// Trades also need a session; without one the line stays as it was.
void CQueryTradeInfoView::updateTradeSize(int count, QString text) {
  if (ui.stackedWidget->currentIndex() == 2 && m_pSession) updateResultLabel(count, text);
}

// Counts of -1, -2 and -3 are states: timed out, querying and failed. Anything else is shown as a
// number of records. The text matters to the label only for -3, but listeners get both values
// unchanged, and before the label changes.
void CQueryTradeInfoView::updateResultLabel(int count, QString text) {
  emit dataUpdated(count, text);
  switch (count) {
    case -1:
      ui.queryResultLbl->setText(tr("请求超时，请重试..."));
      break;
    case -2:
      ui.queryResultLbl->setText(tr("正在查询..."));
      break;
    case -3:
      ui.queryResultLbl->setText(CZoDialog::getErrorMsg(text, false));
      break;
    default:
      ui.queryResultLbl->setText(tr("查询结果 共「%1」条记录").arg(count));
      break;
  }
}

// Skips the 2 second check of switchClicked, though the positions model still keeps its own limit
// between loops.
void CQueryTradeInfoView::onRefreshClicked() {
  // Told first: a kept answer comes during the query's hand-over.
  emit refreshAsked();
  RefreshFormInfo();
}

void CQueryTradeInfoView::shortCutSlot(int tab) {
  if (tab == m_lastShortcutTab) return;
  // Recorded even when outside 0 to 2, so the calls 1, -1, 1 select tab 1 twice, while 1, 1
  // selects it once.
  m_lastShortcutTab = tab;
  SwitchItem* const items[] = {m_stockItem, m_entrustItem, m_tradeItem};
  if (tab >= 0 && tab < 3) ui.switchEx->SetCurSel(items[tab], true);
}

// The stack hides the orders page while another tab is shown, so keys act only when the orders can
// be seen.
void CQueryTradeInfoView::handleShortCut(const QString& key) {
  if (m_entrustView && m_entrustView->isVisible()) m_entrustView->handleShortCut(key);
}

void CQueryTradeInfoView::showEntrust() { ui.switchEx->SetCurSel(m_entrustItem, true); }

// Brings up the orders and always queries them, whatever the time since the last refresh. The time
// is stamped so that a click on a filled tab within the next 2 seconds does not query again.
void CQueryTradeInfoView::refreshEntrust() {
  ui.switchEx->SetCurSel(m_entrustItem, false);
  ui.stackedWidget->setCurrentIndex(1);
  m_entrustView->changeSize(false);
  m_lastSwitchTime = clockSeconds();
  m_entrustView->RefreshFormInfo();
}

// Unlike RefreshFormInfo this reaches all three pages, shown or not; the index checks still keep
// the hidden ones off the result line.
void CQueryTradeInfoView::updateTradeInfo() {
  m_stockView->updateAssetStockInfo();
  m_entrustView->updateEntrustTodayInfo();
  m_tradeView->updateTradeTodayInfo();
}

// Reads the rows already listed, whichever tab is shown, and sends no query. Callers must tell -1,
// not listed, from a listed quantity of 0.
int CQueryTradeInfoView::queryPositionQty(const QString& code) { return m_stockView->model()->queryPositionQty(code); }
