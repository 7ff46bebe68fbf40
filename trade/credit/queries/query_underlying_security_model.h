#pragma once
// CQueryUnderlyingSecurityModel: the securities that may be bought on
// margin or sold short, with their margin ratios (420903). One answer holds
// the whole list and replaces the rows; the model keeps no query status,
// so a request may go while another is out. GUI thread only.

#include "trade/credit/common/common_trade_model.h"

class CQueryUnderlyingSecurityModel : public CommonTradeModel {
  Q_OBJECT
 public:
  CQueryUnderlyingSecurityModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  // The list for `code` ("" for every security).
  void sendQueryUnderlyingSecurityReq(QString code);
  void resetQuery() override;

 public slots:
  void handleQueryUnderlyingSecurityRsp(const QelmTrade::IResponse* response);
};
