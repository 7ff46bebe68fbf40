#pragma once
// CQueryShortSellingView: the short-selling contracts page ("融券情况
// 查询"). A click on the selection column flips the row's tick without a
// signal; a click elsewhere reports the row's order number. GUI thread only.

#include "trade/credit/queries/contract_list_view.h"
#include "trade/credit/queries/query_short_selling_model.h"

class CQueryShortSellingView : public CContractListView {
  Q_OBJECT
 public:
  CQueryShortSellingView(QelmTrade::ITrade* trade, QString params, QWidget* parent, bool withSelection);

  void scrollBarChanged(int value) { scrolledTo(value); }
  void onCellCliecked(const QModelIndex& index);
  // Always empty.
  QStringList getOrderDateAndNO(QString) { return {}; }
};
