#pragma once
// CQueryShortSellingModel: the short-selling contracts (420923, with
// "secuid", "market" and "stkcode" sent empty) of the credit account, 21
// columns after the optional selection column. Its cache's "repay" is the
// 融券费用 cell with a "0" before a leading point; the extension sends the
// 发生日期 cell as "sysdate"; resetQuery leaves the cache to the next
// first page. GUI thread only.

#include "trade/credit/queries/contract_list_model.h"

class CQueryShortSellingModel : public CContractListModel {
  Q_OBJECT
 public:
  CQueryShortSellingModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent,
                          bool withSelection);

  void sendQueryShortSellingReq() { sendQuery(); }
  void handleQueryShortSellingRsp(const QelmTrade::IResponse* response) { handleQueryRsp(response); }
};
