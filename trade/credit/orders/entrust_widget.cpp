/*
 * Builds a page from an order panel and an info container and carries events between them. A
 * static registration gives the page factory a maker that turns a page row into constructor
 * arguments. After that the page is driven by signals: an accepted order brings up the orders
 * list, an unknown outcome refreshes it, and a double-clicked position goes back into the order
 * form. Key presses and a one-shot timer are the other two ways in.
 */
#include "trade/credit/orders/entrust_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimerEvent>

#include "common/dialogs/trade_config.h"
#include "trade/credit/orders/entrust_model.h"
#include "trade/credit/orders/entrust_view.h"
#include "trade/credit/orders/entrust_with_market_info_view.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/orders/query_asset_stock_view.h"
#include "trade/credit/orders/query_trade_info_view.h"

namespace {

constexpr int kFocusDelayMs = 1000;

// Initialising this constant is what registers the maker, so it runs before any code asks for the
// page by name. A missing buySell or creditType argument converts to 0, which the order panel
// titles as an ordinary buy.
const bool registered = credit::registerPageMaker(
    "CEntrustWidget", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) {
      const QHash<QString, QString> args = credit::pageArguments(row);
      auto* page = new CEntrustWidget(trade, params, args.value(QStringLiteral("buySell")).toInt(),
                                      args.value(QStringLiteral("creditType")).toInt(),
                                      credit::pageFlag(row, QStringLiteral("batch")));
      page->setAttribute(Qt::WA_DeleteOnClose);
      return page;
    });

}  // namespace

CEntrustWidget::CEntrustWidget(QelmTrade::ITrade* trade, QString params, int buySell, int creditType, bool batch,
                               QWidget* parent)
    : CCreditPage(trade, params, parent) {
  m_strLastKey.clear();
  m_pEntrustView = new CEntrustWithMaretInfoView(trade, params, buySell, creditType, batch, this);
  m_pEntrustView->setParent(this);
  // Created without a parent; setLayout below makes this widget its parent.
  m_pTradeInfoView = new CQueryTradeInfoView(trade, params, true, nullptr);
  auto* layout = new QHBoxLayout();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pEntrustView, 0);
  layout->addWidget(m_pTradeInfoView, 0);
  setLayout(layout);
  m_bGroupsSet = false;
  m_nFocusTimer = startTimer(kFocusDelayMs, Qt::CoarseTimer);
  m_pTradeInfoView->installEventFilter(this);
  connect(m_pEntrustView->getEntrustView()->getEntrustModel(), &CEntrustModel::entrustSuccess, this,
          &CEntrustWidget::updateAllInfo);
  connect(m_pEntrustView->getEntrustView(), &CEntrustView::orderOutcomeUnknown, m_pTradeInfoView,
          &CQueryTradeInfoView::refreshEntrust);
  // The container's refresh shows the outcome of an order that timed out.
  CSendGuard* guard = m_pEntrustView->getEntrustView()->sendGuard();
  connect(m_pTradeInfoView, &CQueryTradeInfoView::refreshAsked, guard, &CSendGuard::refreshAsked);
  guard->follow(m_pTradeInfoView);
  if (CQueryAssetStockView* positions = m_pTradeInfoView->m_stockView)
    connect(positions, &CQueryAssetStockView::stkTableDoubleClicked, m_pEntrustView->getEntrustView(),
            &CEntrustView::textChanged);
}

// Each part leaves its parent's child list when deleted here, so the QWidget destructor does not
// delete it a second time.
CEntrustWidget::~CEntrustWidget() {
  delete m_pEntrustView;
  m_pEntrustView = nullptr;
  delete m_pTradeInfoView;
  m_pTradeInfoView = nullptr;
}

void CEntrustWidget::RefreshFormInfo() {
  // The groups go out before the first refresh, because the order panel passes its own screen id
  // on to its parts during that refresh. ClearFormInfo leaves the flag set, so a later refresh
  // does not send them again.
  if (!m_bGroupsSet) {
    m_bGroupsSet = true;
    m_pEntrustView->setScreenGroup(getScreenId());
    m_pTradeInfoView->setScreenGroup(getScreenId());
  }
  m_pEntrustView->RefreshFormInfo();
  m_pTradeInfoView->RefreshFormInfo();
}

void CEntrustWidget::ClearFormInfo() {
  m_pEntrustView->ClearFormInfo();
  m_pTradeInfoView->ClearFormInfo();
}

void CEntrustWidget::updateAllInfo() { m_pTradeInfoView->showEntrust(); }

void CEntrustWidget::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_nFocusTimer) {
    CCreditPage::timerEvent(event);
    return;
  }
  // startTimer repeats until killed, so the first tick ends it.
  killTimer(m_nFocusTimer);
  m_nFocusTimer = 0;
  // A field hidden meanwhile (another tab shown) would take the keyboard
  // from the visible page.
  if (isVisible()) m_pEntrustView->getEntrustView()->focusStockLedt();
}

bool CEntrustWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return CCreditPage::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Gives modifiers and key as one language-independent text such as "Ctrl+1"; a configured
  // shortcut must be spelled exactly like this to match.
  const QString text = QKeySequence(int(key->modifiers()) | key->key()).toString(QKeySequence::PortableText);
  m_pTradeInfoView->handleShortCut(text);
  // The same key again in a row is not matched again.
  if (text == m_strLastKey) return false;
  m_strLastKey = text;
  const QelmTrade::MyConfig* config = m_pTrade ? m_pTrade->GetConfig() : nullptr;
  if (!config) return false;
  const QelmTrade::ShortcutCredit& keys = config->shortcutCredit;
  const std::string* const tabs[] = {&keys.sPosition, &keys.sEntrust, &keys.sTrade};
  for (int tab = 0; tab < 3; ++tab) {
    // An empty setting matches no key. If two settings are equal, the earlier tab wins. Returning
    // true below keeps the key from the container.
    if (tabs[tab]->empty() || text != QString::fromStdString(*tabs[tab])) continue;
    m_pTradeInfoView->shortCutSlot(tab);
    return true;
  }
  return false;
}
