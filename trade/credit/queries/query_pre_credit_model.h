#pragma once
// CQueryPreCreditModel: the short-selling reservation applications of a
// date range (11360032, one request for the whole range) with a selection
// column, and the withdrawal of the ticked undecided ones (one 11360033 per
// row, sent back to back). The result box opens once every sent cancel is
// answered, with one line per answer row (or per failed answer), and the
// list is asked again for all securities. While cancels are out no more
// go; one that timed out may have been carried out, so its line says so
// and cancels stay locked (sendGuard) until a refresh of the list has
// answered. GUI thread only.

#include <QModelIndex>
#include <QPointer>
#include <QStringList>

#include "trade/credit/common/common_date_query_model.h"
#include "trade/credit/common/trade_message_box.h"

class CSendGuard;

class CQueryPreCreditModel : public CommonDateQueryModel {
  Q_OBJECT
 public:
  CQueryPreCreditModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, QWidget* parent);
  ~CQueryPreCreditModel() override;

  using CommonDateQueryModel::sendRequest;
  void sendRequest(QString key) override;
  void handleResponse(const QelmTrade::IResponse* response) override;
  void cancelSelected() override;

  void sendCancelReq(QString sno, QString date);
  void handleCancelResponse(const QelmTrade::IResponse* response);
  // A click on any cell of a selectable row flips its tick.
  void checkBoxClicked(const QModelIndex& index);

  CTradeMessageBox* resultBox() const { return m_pResultBox; }
  CSendGuard* sendGuard() const { return m_guard; }
  // Cancels of the running batch sent and answered so far.
  int cancelsSent() const { return m_nCancelsSent; }
  int cancelsAnswered() const { return m_nCancelsAnswered; }

 private:
  void showResultsWhenDone();

  QStringList m_listResults;
  // Rows ticked at the last cancelSelected.
  int m_nExpected = 0;
  int m_nCancelsSent = 0;
  int m_nCancelsAnswered = 0;
  bool m_bSendingCancels = false;
  int m_nAnswers = 0;
  // A child of the page, which may go first.
  QPointer<CTradeMessageBox> m_pResultBox;
  CSendGuard* m_guard = nullptr;
  bool m_bCancelTimedOut = false;
};
