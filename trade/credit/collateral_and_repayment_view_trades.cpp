// The positions/orders/trades container beside the collateral form.
#include <QHBoxLayout>

#include "trade/credit/collateral_and_repayment_view.h"

// Puts an empty host widget beside the form, in its horizontal layout. The view owns it as parent,
// and the expanding policy lets it take up the spare width and height.
void CCollateralAndRepaymentView::createTradeInfoView(bool credit) {
  Q_UNUSED(credit);
  m_tradeInfoHost = new QWidget(this);
  m_tradeInfoHost->setObjectName(QStringLiteral("tradeInfoHost"));
  m_tradeInfoHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  ui.horizontalLayout->addWidget(m_tradeInfoHost);
}

void CCollateralAndRepaymentView::switchTradeTab(int tab) { Q_UNUSED(tab); }

void CCollateralAndRepaymentView::refreshTradeInfo() {}
