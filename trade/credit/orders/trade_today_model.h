#pragma once
// CTradeTodayModel: today's fills of the credit account (420512), 200 rows
// a page after the position string of the last row received. 成交类型 and
// 成交状态 both read "matchtype": the first such column as the trade type,
// every later one as the status. The direction column of the embedded
// variant shows the business flag; the standard one the credit digest of
// "creditdigestid", else the business flag of "bsflag2". Rows whose
// direction holds "买" are red, "卖" blue.
//
// No end-of-list signal: a scroll after the last page asks again from the
// same position string. GUI thread only; answers from another thread
// arrive queued (never blocking, so the answering thread never waits for
// the GUI thread).

#include <QString>
#include <QStringList>

#include "trade/credit/common/common_trade_model.h"

class CTradeTodayModel : public CommonTradeModel {
  Q_OBJECT
 public:
  CTradeTodayModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent, bool embedded);
  ~CTradeTodayModel() override;

  // One page from the stored position string (the first when it is
  // empty); nothing without trader or session or while an answer is out.
  void sendQueryTradeReq();
  void handleQueryTradeRsp(const QelmTrade::IResponse* response);

  QString postStr() const { return m_poststr; }
  bool embedded() const { return m_embedded; }
  // The cells of answer row `row`, one per column.
  QStringList rowCells(const QelmTrade::IResponse* response, int row) const;

 public slots:
  // Only forgets the position string: rows and status stay.
  void resetQuery() override;

 private:
  QString m_poststr;
  bool m_embedded;
  // Answers handled, so that one handled during the hand-over is seen.
  int m_answers = 0;
  // The request out asks for the first page.
  bool m_firstPageOut = false;
};
