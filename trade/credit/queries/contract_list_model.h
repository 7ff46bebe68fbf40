#pragma once
// CContractListModel: what the margin-financing and short-selling contract
// models share. The contracts load 200 at a time after the position
// string ("poststr" of the last row received); with the debt-only flag
// repaid contracts ("lifestatus" "1") are left out of the grid and the
// cache but still advance the position string. Every shown row is cached
// under its order number (委托号) with "orderdate", "stkname" and "repay".
// Ticked rows (column 0 "1") can apply for extension (420434), one request
// each, answered into the result box the model owns. While applications
// are out no more go; one that timed out may have been filed, so its line
// says so, the list is asked again from the top and applications stay
// locked (sendGuard) until a refresh of the list has answered.
//
// The page owns the model; the model owns its grid model and result box.
// GUI thread only; answers from another thread arrive queued.

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

#include "trade/credit/common/common_trade_model.h"

class CSendGuard;
class CTradeMessageBox;

class CContractListModel : public CommonTradeModel {
  Q_OBJECT
 public:
  // One column after the optional selection column.
  struct Column {
    const char* spec;   // "title:type"
    const char* field;  // answer field
    Converter convert;  // null keeps the text
  };
  // What tells the two families apart.
  struct Family {
    const char* funcid;
    Params extraParams;        // after custid, fundid, moneytype, qryflag, count, poststr
    const char* boxTitle;      // untranslated
    const char* extendDate;    // the field sent as "sysdate" by the extension
    bool resetEmptiesCache;
    // The cache entry's "repay" from a row's cells.
    std::function<QString(const CContractListModel&, const QStringList&)> repay;
  };

  CContractListModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent,
                     bool withSelection, Family family, const QVector<Column>& columns);
  ~CContractListModel() override;

  bool hasSelection() const { return m_withSelection; }
  // The next page, or the first when the position string is empty;
  // nothing while a query is out or without trader or session.
  void sendQuery();
  void handleQueryRsp(const QelmTrade::IResponse* response);

  void extendSelectedStock();
  // False when nothing was sent.
  bool sendExtendReq(QString sno, QString date);
  void handleExtendRsp(const QelmTrade::IResponse* response);
  // The extension results have a page of their own.
  void sendQueryExtendResultReq() {}
  void handleQueryExtendResultRsp(const QelmTrade::IResponse*) {}

  // A copy of the cache entry; empty for a number not cached.
  QMap<QString, QString> getOrderDataBySNO(QString sno) const;
  // "ordersno:stkname" of every cached non-empty order number, in text order.
  QStringList getAllSNO() const;
  void enableShowDebtOnly() { m_debtOnly = true; }

  // The cell of the first column reading `field`; "" when none does.
  QString cellOf(const QStringList& cells, const char* field) const;
  int columnOf(const char* field) const;
  CTradeMessageBox* resultBox() const { return m_resultBox.get(); }
  // The lock of the applications; the page adds its button.
  CSendGuard* sendGuard() const { return m_guard; }

 public slots:
  void resetQuery() override;

 private:
  QStringList rowCells(const QelmTrade::IResponse* response, int row) const;
  // Once every application sent is answered: the lock follows the outcome.
  void finishExtends();

  Family m_family;
  bool m_withSelection;
  QVector<Converter> m_convert;
  QString m_postStr;
  std::map<QString, QMap<QString, QString>> m_cache;
  std::unique_ptr<CTradeMessageBox> m_resultBox;
  bool m_debtOnly = false;
  CSendGuard* m_guard = nullptr;
  int m_extendsOut = 0;
  bool m_extendTimedOut = false;
  bool m_sendingExtends = false;  // a refused one's notice runs a loop
};
