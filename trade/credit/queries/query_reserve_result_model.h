#pragma once
// The short-selling reservations' outcome for a date range, one request
// for the whole range: CQueryReserveResultModel lists the allotted locked
// securities (420618) with the quantities still unused and offers "展期" on
// rows that can be extended (420620, sendExtendReq);
// CQueryReserveExtendResultModel lists the extension applications
// (420619). An extension that timed out may have been filed: it says so,
// the list is asked again and no extension goes until a refresh of the
// list has answered (sendGuard). GUI thread only.

#include "trade/credit/common/common_date_query_model.h"

class CSendGuard;

class CQueryReserveResultModel : public CommonDateQueryModel {
  Q_OBJECT
 public:
  CQueryReserveResultModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  using CommonDateQueryModel::sendRequest;
  void sendRequest(QString key) override;
  void handleResponse(const QelmTrade::IResponse* response) override;

  // Rates in percent, as entered.
  void sendExtendReq(QString sno, QString sysdate, QString days, QString usedFeeRate, QString unusedFeeRate,
                     QString qty);
  void handleExtendRsp(const QelmTrade::IResponse* response);
  CSendGuard* sendGuard() const { return m_guard; }

 private:
  int m_nAnswers = 0;
  CSendGuard* m_guard = nullptr;
};

class CQueryReserveExtendResultModel : public CommonDateQueryModel {
  Q_OBJECT
 public:
  CQueryReserveExtendResultModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  using CommonDateQueryModel::sendRequest;
  void sendRequest(QString key) override;
  void handleResponse(const QelmTrade::IResponse* response) override;

 private:
  int m_nAnswers = 0;
};
