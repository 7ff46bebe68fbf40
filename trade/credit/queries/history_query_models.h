#pragma once
// The date-range history queries of the credit account:
// CHistoryEntrustModel (orders, 411511) and CHistoryTradeModel (trades,
// 411513) page through the whole range with the position string, 200 rows
// a request; CQueryAccountStatmentModel (411521) walks the range month by
// month and pages within each month; CQueryExtendResultModel (420435)
// asks the whole range at once and filters on the application status.
// A follow-up page keeps the key the query started with. Orders, trades
// and the statement ask for nothing over a reversed range: the emptied
// list stays and the caption ends on the warning. GUI thread only.

#include <QStringList>

#include "trade/credit/common/common_date_query_model.h"

// Orders and trades: one paged series over the whole range.
class CHistoryPagedModel : public CommonDateQueryModel {
  Q_OBJECT
 public:
  using CommonDateQueryModel::sendRequest;
  void sendRequest(QString key) override;
  void handleResponse(const QelmTrade::IResponse* response) override;

 protected:
  CHistoryPagedModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent,
                     const char* funcid, const char* logTag, bool withOrderNumber);

 private:
  const char* m_funcid;
  const char* m_logTag;
  bool m_bOrderNumber;
  int m_nAnswers = 0;
};

class CHistoryEntrustModel : public CHistoryPagedModel {
  Q_OBJECT
 public:
  CHistoryEntrustModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);
};

class CHistoryTradeModel : public CHistoryPagedModel {
  Q_OBJECT
 public:
  CHistoryTradeModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);
};

class CQueryAccountStatmentModel : public CommonDateQueryModel {
  Q_OBJECT
 public:
  CQueryAccountStatmentModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  void resetQuery() override;
  using CommonDateQueryModel::sendRequest;
  void sendRequest(QString key) override;
  void handleResponse(const QelmTrade::IResponse* response) override;

  QStringList workingChunks() const { return m_listWorkDates; }

 private:
  QStringList m_listWorkDates;
  QString m_strLastKey;
  int m_nAnswers = 0;
};

class CQueryExtendResultModel : public CommonDateQueryModel {
  Q_OBJECT
 public:
  CQueryExtendResultModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  using CommonDateQueryModel::sendRequest;
  void sendRequest(QString key) override;
  void handleResponse(const QelmTrade::IResponse* response) override;
  void filterByType() override {}
  // True without a type filter; else whether the first application-status
  // column's cell is the filter type (false without such a column).
  bool isMatchType(const QStringList& row) override;

 private:
  int m_nAnswers = 0;
};
