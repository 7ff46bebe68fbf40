#pragma once
// CQueryDelieveryModel: the credit account's delivery slips (411520) of a
// date range, asked one calendar month after the other, each month in
// pages of 200 rows; the rows of every month and page are shown together:
// their count is reported after each answer, the grid gets them paced by
// a RowPublisher (at once for the first and last page, else at most every
// 250 ms). A query started from the page while the walk runs is ignored
// (status 1 or 2). A range that gives no month asks for nothing and ends
// at once on the emptied list (the caption shows the reversed-range
// warning, or a count of 0). GUI thread only.

#include <QStringList>

#include "trade/credit/common/common_date_query_model.h"
#include "trade/credit/common/row_publisher.h"

class CQueryDelieveryModel : public CommonDateQueryModel {
  Q_OBJECT
 public:
  CQueryDelieveryModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  void resetQuery() override;
  using CommonDateQueryModel::sendRequest;
  void sendRequest(QString key) override;
  void handleResponse(const QelmTrade::IResponse* response) override;

  // The months still to walk, the running one first.
  QStringList workingChunks() const { return m_listWorkDates; }

  // The net commission and the regulatory fees of one row from its total
  // fee and net commission texts, each with two decimals.
  static QPair<QString, QString> feeCells(const QString& totalFee, const QString& netCommission);

 private:
  // False when refused for want of trader or session.
  bool sendPage(QString key);

  QStringList m_listWorkDates;
  int m_nAnswers = 0;
  RowPublisher m_publisher;
};
