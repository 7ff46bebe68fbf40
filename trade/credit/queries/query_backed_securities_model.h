#pragma once
// CQueryBackedSecutitiesModel: the securities the broker takes as
// collateral with their discount rates (420902), in pages of 2500 rows
// from the "poststr" of the last row received. A page asked for after
// resetQuery replaces the rows, later pages append; an answer of any size
// other than 2500 emits noMore. A request is refused silently while one is
// out. GUI thread only; answers arrive through the request's signal.

#include "trade/credit/common/common_trade_model.h"

class CQueryBackedSecutitiesModel : public CommonTradeModel {
  Q_OBJECT
 public:
  static constexpr int kPageRows = 2500;

  CQueryBackedSecutitiesModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  // One page for `code` ("" asks for every security) after the last row.
  void sendQueryBackedSecuritiesReq(QString code);
  void resetQuery() override;
  QString positionString() const { return m_postStr; }

 public slots:
  void handleQueryUnderlyingSecurityRsp(const QelmTrade::IResponse* response);

 private:
  QString m_postStr;
};
