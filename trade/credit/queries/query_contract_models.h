#pragma once
// The lists of the contract page: the credit contracts (420928, one
// request), today's capital movements (410523) and today's debt movements
// (420924), the two detail lists walked in pages of 200 rows by "poststr"
// until a page is not full. resetQuery starts a list afresh: the first
// answer overwrites the rows from row 0 (the rows shown stay until then),
// and answers still due to requests sent before it are dropped. Only the
// capital list marks a walk as running (status 1). GUI thread only;
// answers arrive through the request's signal.

#include "trade/credit/common/common_trade_model.h"
#include "trade/credit/common/credit_query_request.h"

// The family's request and answer handling.
class CQueryListModel : public CommonTradeModel {
  Q_OBJECT
 public:
  void resetQuery() override;
  QString positionString() const { return m_postStr; }

 public slots:
  void handleResponese(const QelmTrade::IResponse* response);

 protected:
  CQueryListModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent, bool paged,
                  bool marksRunning);
  void addColumn(const char* spec, const char* field, Converter converter = nullptr);
  void sendList(const char* funcid, const creditquery::Fields& fields);

  QString m_postStr;

 private:
  const bool m_paged;
  const bool m_marksRunning;
  // Counts the lists started; an answer of an earlier one is dropped.
  int m_walk = 0;
  // The next answer starts the rows from row 0.
  bool m_restart = true;
};

class CQueryContractModel : public CQueryListModel {
  Q_OBJECT
 public:
  CQueryContractModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);
  void sendRequest() override;
};

class CQueryCapitalDetailModel : public CQueryListModel {
  Q_OBJECT
 public:
  CQueryCapitalDetailModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);
  void sendRequest() override;
};

class CQueryDebtDetailModel : public CQueryListModel {
  Q_OBJECT
 public:
  CQueryDebtDetailModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);
  void sendRequest() override;

  // The display texts of the movement codes; "" for an unknown code.
  static QString parseCreditdebtstype(const QString& code);
  static QString parseDirect(const QString& code);
  static QString parsePaykind(const QString& code);
};
