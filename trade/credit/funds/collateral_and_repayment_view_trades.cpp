// The positions/orders/trades container beside the collateral form.
#include <QHBoxLayout>

#include "trade/credit/funds/collateral_and_repayment_view.h"
#include "trade/credit/orders/query_asset_stock_view.h"
#include "trade/credit/orders/query_trade_info_view.h"

// The container is made with no parent and gets one by joining the form's layout. A double-clicked
// position then takes the same path as a code completed by hand, through stockCodeDone.
void CCollateralAndRepaymentView::createTradeInfoView(const QString& params, bool credit) {
  m_tradeInfoView = new CQueryTradeInfoView(m_pTrade, params, credit, nullptr);
  ui.horizontalLayout->addWidget(m_tradeInfoView);
  connect(m_tradeInfoView->m_stockView, &CQueryAssetStockView::stkTableDoubleClicked, this,
          &CCollateralAndRepaymentView::stockCodeDone);
}

void CCollateralAndRepaymentView::switchTradeTab(int tab) {
  // Before createTradeInfoView has run there is no container, and the shortcut does nothing.
  if (m_tradeInfoView) m_tradeInfoView->shortCutSlot(tab);
}

void CCollateralAndRepaymentView::refreshTradeInfo() {
  if (m_tradeInfoView) m_tradeInfoView->RefreshFormInfo();
}
