#pragma once
// CEntrustModel: the order form's half that talks to the trade session. It
// asks for a code's stock information (420421) and keeps it per market and
// per credit holder account, asks for the maximum quantity (420410, or
// 410410 for the ordinary account), sends orders (420411) and asks which
// order type the gateway applies (420625). Results come back through the
// signals and getters below.
//
// Requests go out only with a trader and a session; one the trader refuses
// shows "请求失败!" and changes nothing. A stock-information answer is
// worked on a copy, since the market choice runs a nested event loop.
// Owns its selection dialog; its batch result box is a child of the page.
// GUI thread only.

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "trade/credit/common/common_trade_model.h"
#include "trade/credit/common/trade_message_box.h"

class XSelectDialog;

class CEntrustModel : public CommonTradeModel {
  Q_OBJECT
 public:
  // bs 0 buy ("0B"), anything else sell ("0S"); creditType 0 ordinary,
  // 1 financing, 2 securities lending.
  CEntrustModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, int bs, int creditType,
                QWidget* parent);
  ~CEntrustModel() override;

  void sendQueryStockInfoReq(QString code);
  // Sends nothing for a code shorter than 6, an empty or unknown account or
  // an empty price; the code sent is that of the last stock information.
  void sendQueryCanBuyReq(QString bsflag, QString code, QString secuid, QString price, bool credit);
  // The hand-over's result: the request's number, below 1 when not sent.
  int sendEntrustReq(QString price, QString qty, QString secuid, QString bsflag);
  void sendQueryOrderType(QString secuid, QString code, QString bsflag, QString price, QString qty);

  // The detail map of the first market (ascending), or an empty map.
  QMap<QString, QString> getStockInfo() const;
  // [market, submarket] of a credit holder account; two empty texts when unknown.
  QStringList getMarketBySecuid(QString secuid) const;
  QStringList getSecuids() const { return m_secuidData.keys(); }
  // The nine-item summary of an account; empty when unknown.
  QStringList getStockData(QString secuid) const { return m_secuidData.value(secuid); }
  // maxstkqty, maxpayqty, sepremqty, fundcreditavl, stkdebtsavl,
  // sgmaxstkqty, maxunlimitstkqty.
  QStringList getCanBuyData() const;
  QString getOrderType() const { return m_orderType; }
  QString getStockCode() const { return m_stockCode; }
  bool isBatch() const { return m_isBatch; }

  void setBatchEntrust() { m_isBatch = true; }
  // Announces a batch of n orders and shows the result box.
  void setEntrustCnt(int n);
  void setMsgTitle(const QString& title);

  XSelectDialog* selectDialog() const { return m_selectDialog; }
  CTradeMessageBox* messageBox() const { return m_msgBox; }

  void handleQueryStockInfoResp(const QelmTrade::IResponse* response);
  void handleQueryCanBuyRsp(const QelmTrade::IResponse* response);
  void handleEntrustResp(const QelmTrade::IResponse* response);
  void handleQueryOederTypeRsp(const QelmTrade::IResponse* response);

 signals:
  void dataUpdated();
  void entrustSuccess();
  void canBuyUpdated();
  void entrustResult(int code);
  void tooltipMsg(const QString& msg);

 private:
  using Fields = QVector<QPair<const char*, QString>>;
  // Prepares, fills in order and hands over; the hand-over's result, or 0
  // when there was nothing to send with.
  template <class Handler>
  int send(const char* funcid, int kind, const Fields& fields, Handler handler);
  QString custId() const;
  QString creditFundId() const;
  QString marketOf(const QString& secuid) const;
  // Files one answer row of the stock information.
  void takeStockRow(const QelmTrade::IResponse* answer, int row);
  // The market the user picked among several answer rows; "" for all.
  QString chooseMarket(const QelmTrade::IResponse* answer);

  QString m_stockCode;
  QString m_bsFlag;
  QString m_stockFlag;
  QString m_handFlag;
  int m_creditType = 0;
  QString m_stockName;
  QMap<QString, QStringList> m_secuidMarkets;
  QString m_lastPrice;
  QString m_upPrice;
  QString m_downPrice;
  QString m_stockAvailable;
  QString m_maxUnlimitStkQty;
  QString m_fundAvailable;
  QString m_maxStkQty;
  QString m_maxPayQty;
  QString m_sepremQty;
  QString m_fundCreditAvl;
  QString m_stkDebtsAvl;
  QString m_sgMaxStkQty;
  QString m_orderType;
  QMap<QString, QStringList> m_secuidData;
  QMap<QString, QMap<QString, QString>> m_stockInfo;
  // The code whose stock information is filed.
  QString m_filedCode;
  XSelectDialog* m_selectDialog = nullptr;
  bool m_isBatch = false;
  // A child of the page, which may go first.
  QPointer<CTradeMessageBox> m_msgBox;
};
