#pragma once
// CQueryMarginTradingView: the margin-financing contracts page ("融资情况
// 查询"). A click on the selection column flips the row's tick, then every
// click reports the row's order number. GUI thread only.

#include "trade/credit/queries/contract_list_view.h"
#include "trade/credit/queries/query_margin_trading_model.h"

class CQueryMarginTradingView : public CContractListView {
  Q_OBJECT
 public:
  CQueryMarginTradingView(QelmTrade::ITrade* trade, QString params, QWidget* parent, bool withSelection);

  void tableScrollChanged(int value) { scrolledTo(value); }
  void onCellCliecked(const QModelIndex& index);
  // No margin and no spacing around the page's parts.
  void setMargin();
};
