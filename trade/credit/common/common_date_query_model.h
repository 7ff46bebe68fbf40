#pragma once
// CommonDateQueryModel: the base of the date-range history queries. It
// keeps the range and its calendar-month chunks ("yyyyMMdd:yyyyMMdd"),
// the key of the running query, the position string of the next page, a
// type and a stock filter, and the select-all toggle of a "check" first
// column. A query starts only from status 0 (checkAndRequest) and runs
// page by page; a subclass sends in sendRequest(key) through sendPage and
// hands each answer to handlePage. A subclass that starts a time-out timer
// keeps its id in m_nTimerId; only that timer returns the status to 0.
// A query with nothing to ask for (a reversed range) ends through
// endUnasked instead of sending. GUI thread only.

#include <QString>
#include <QStringList>

#include "trade/credit/common/common_trade_model.h"

class CommonDateQueryModel : public CommonTradeModel {
  Q_OBJECT
 public:
  CommonDateQueryModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  // The same range again does nothing.
  void setQueryDate(QString start, QString end);
  // The month chunks of the range; a reversed range tells the user and
  // gives none.
  QStringList splitDate(QString start, QString end);
  // Only at status 0: resetQuery, keep key, sendRequest(key).
  void checkAndRequest(QString key);
  void filterData();
  // An empty code clears the filter.
  void setFilterStock(const QString& code);
  void setFilterType(const QString& type);
  void selectAll();
  void addHeadName(QString spec, const char* field);

  QString startDate() const { return m_strStartDate; }
  QString endDate() const { return m_strEndDate; }
  QStringList dateChunks() const { return m_listDates; }
  QString queryKey() const { return m_strQueryKey; }
  QString postStr() const { return m_strPostStr; }
  QString filterStock() const { return m_strFilterStock; }
  QString filterType() const { return m_strFilterType; }
  bool selectAllOn() const { return m_bSelectAll; }

 using CommonTradeModel::sendRequest;
  virtual void sendRequest(QString key) { Q_UNUSED(key); }
  virtual void handleResponse(const QelmTrade::IResponse* response) { Q_UNUSED(response); }
  virtual void filterByType() {}
  virtual void cancelSelected() {}
  virtual bool isMatchType(const QStringList& row) {
    Q_UNUSED(row);
    return true;
  }
  void handleRspErr(const QelmTrade::IResponse* response, const QString& tag) override;
  void resetQuery() override;

 protected:
  void timerEvent(QTimerEvent* event) override;

  // The warning a reversed range gives.
  static QString reversedRangeText();
  // Whether the range runs backwards (the texts compared, as splitDate).
  bool reversedRange() const { return m_strEndDate < m_strStartDate; }
  // Ends a query that has nothing to ask for: status 0, and the caption
  // ends on the reversed-range warning, or else on the list's count.
  void endUnasked();

  // One page of the query for `key` ("" takes the running key) with the
  // query's own parameters after the paging and range ones.
  template <class Model>
  int sendPage(const char* funcid, QString key, Params own, void (Model::*handler)(const QelmTrade::IResponse*)) {
    if (m_nQueryStatus == 1) return 0;
    return sendCycle(pageRequest(funcid, key, std::move(own)), handler);
  }
  Request pageRequest(const char* funcid, QString& key, Params own) const;
  // A page's answer: the rows staged, the position string taken, the next
  // page asked for after a full one, then filterData. `next` sends it.
  void handlePage(const QelmTrade::IResponse* response, const std::function<void()>& next);

  QString m_strStartDate;
  QString m_strEndDate;
  QString m_strQueryKey;
  QString m_strFilterType;
  QStringList m_listDates;
  QString m_strPostStr;
  QString m_strFilterStock;
  int m_nTimerId = 0;
  bool m_bSelectAll = false;
};
