#pragma once
// CAccountAssetModel: the money summary of the logged-in credit account as
// display texts, refreshed by three gateway requests of kind 2: 420530
// (stock value and cash), 420502 (total asset), and 420920 (debts and the
// final total asset), which only the 420502 answer sends. Every handled
// answer that changed the texts emits assetDataUpdated. A value an answer
// does not carry, or a failed or empty answer's, shows as "--"; the net
// asset needs all three of its figures. The trader and the
// session are not owned. GUI thread only; answers from the trader's threads
// arrive queued.

#include <QString>
#include <QStringList>

#include "trade/credit/common/common_trade_model.h"

class CAccountAssetModel : public CommonTradeModel {
  Q_OBJECT
 public:
  CAccountAssetModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  // Empty without trader or session; else customer name, total asset,
  // stock value, available funds, drawable funds, fund balance, net asset
  // and the credit fund account, in this order.
  QStringList getAccountInfo() const;
  // 0 idle, 1 sent, 2 answered.
  int getDesirableFundStatus() const { return m_nDesirableFundStatus; }
  // The base's handling, the gateway's text passed through the trade-text
  // translator.
  void handleRspErr(const QelmTrade::IResponse* response, const QString& tag) override;

 public slots:
  void refreshAccountAsset();
  void sendQueryDesirableFundReq();
  void sendQueryTotalAssetReq();
  void sendQueryDebtReq();
  void handleQueryDesirableFundRes(const QelmTrade::IResponse* rsp);
  void handleQueryTotalAssetRes(const QelmTrade::IResponse* rsp);
  void handleQueryDebtRsp(const QelmTrade::IResponse* rsp);

 signals:
  void assetDataUpdated();

 protected:
  QString m_strTotalAsset;
  QString m_strStockValue;
  QString m_strFundAvl;
  QString m_strMaxDraw;
  QString m_strFundBal;
  QString m_strNetAsset;
  QString m_strFinancingDebt;
  QString m_strShortSellDebt;
  int m_nDesirableFundStatus = 0;

 private:
  // Prepares a kind 2 request with the given parameters; null without
  // trader or session.
  QelmTrade::IRequest* prepare(const char* funcid, bool withCustomer);
  // Hands the request over; false (after the notice) when it was refused.
  bool handOverAsset(QelmTrade::IRequest* request, const char* name, const char* funcid);
  // The values of a failed fund answer (420530) show as missing.
  void clearFundValues();
};
