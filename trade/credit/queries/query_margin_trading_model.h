#pragma once
// CQueryMarginTradingModel: the margin-financing contracts (420921) of the
// credit account, 18 columns after the optional selection column. Its
// cache's "repay" is 应付融资款余额 plus 融资预计利息 with 2 decimals;
// the extension sends the 系统日期 cell as "sysdate"; resetQuery also
// empties the cache. GUI thread only.

#include "trade/credit/queries/contract_list_model.h"

class CQueryMarginTradingModel : public CContractListModel {
  Q_OBJECT
 public:
  CQueryMarginTradingModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent,
                           bool withSelection);

  void sendQueryMarginTradingReq() { sendQuery(); }
  void handleQueryMarginTradingRsp(const QelmTrade::IResponse* response) { handleQueryRsp(response); }
};
