#pragma once
// CQueryToDateCreditModel: the credit contracts falling due soon, as the
// gateway answers 420433 (one request, no paging, no "custid"), with a
// selection column. Ticked rows apply for extension (420434), one request
// each; once every sent request is answered, all answers show together in
// one result box ("展期结果"). While applications are out no more go;
// one that timed out may have been filed, so its line says so, the list
// is asked again from the top once the box is read, and applications stay
// locked (sendGuard) until a refresh of the list has answered. GUI thread
// only; answers from another thread arrive queued.

#include <QString>
#include <QStringList>

#include "trade/credit/common/common_trade_model.h"

class CSendGuard;

class CQueryToDateCreditModel : public CommonTradeModel {
  Q_OBJECT
 public:
  CQueryToDateCreditModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);

  void handleResponese(const QelmTrade::IResponse* response);
  // Ticks ("1") or unticks ("0") every row whose cell is not hidden ("-1").
  void selectAll(bool on);
  void extendSelectedStock();
  // False when nothing was sent.
  bool sendExtendReq(QString sno, QString sysdate);
  void handleExtendRsp(const QelmTrade::IResponse* response);

  int expectedAnswers() const { return m_expected; }
  QStringList extendResults() const { return m_results; }
  CSendGuard* sendGuard() const { return m_guard; }

 public slots:
  void resetQuery() override;
  void sendRequest() override;

 private:
  void showResultsWhenComplete();

  int m_expected = 0;
  bool m_sending = false;
  QStringList m_results;
  bool m_timedOut = false;
  CSendGuard* m_guard = nullptr;
};
