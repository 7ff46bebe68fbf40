#pragma once
// CEntrustTodayModel: today's orders of the credit account, or only the
// cancelable ones (the filter flag: 420414 instead of 420510), 200 rows a
// page after the position string ("poststr" of the last row received).
// Column 0 holds the check state: "1" checked, "0" not, "-1" for an order
// that can no longer be cancelled. Cancels go one request (420413) per
// order number, 10 ms apart, paced by a timer so the GUI thread goes on
// meanwhile; every answer is a line of the result box, whose closing
// reloads from the first page. While cancels are unanswered the model
// starts no new batch; a cancel that timed out may have been carried out,
// so its line says so, today's orders are asked again and the cancels stay
// locked (sendGuard) until a refresh of them has answered.
//
// Cancel mode drops 成交均价; the extended columns show 成交金额 instead of
// 交易摘要 and send the credit bank code. The page owns the model; the
// model owns its grid model and result box. GUI thread only; answers from
// another thread arrive queued.

#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "trade/credit/common/common_trade_model.h"

class CSendGuard;
class CTradeMessageBox;

class CEntrustTodayModel : public CommonTradeModel {
  Q_OBJECT
 public:
  CEntrustTodayModel(QelmTrade::ITrade* trade, QelmTrade::ILoginSession* session, bool cancelMode, bool extended,
                     QWidget* parent);
  ~CEntrustTodayModel() override;

  // resetQuery, then the first page.
  void refreshEntrustData();
  // The next page, the first when the position string is empty; nothing
  // while a query is out or without trader or session.
  void sendQueryEntrustTodayReq();
  void handleQueryEntrustRsp(const QelmTrade::IResponse* response);
  // True: cancelable orders only. Reloads.
  void setFilterFlag(bool filter);
  bool filterFlag() const { return m_bFilter; }
  // Shows the result box and sends one cancel per order number in list
  // order: the first at once, each further one 10 ms after the one before
  // (from the event loop); an empty list only tells the user so. A list
  // given while a batch is being sent goes on behind it, in the same box.
  // A cancel that could not be handed over has its line in the box too
  // (and its notice); one never answered gets the session's time-out.
  void cancelByList(const QStringList& orders);
  // A batch is being sent: orders left, or the pause after the last one.
  bool cancelling() const;
  int pendingCancels() const { return m_cancelQueue.size(); }
  // A double click: the row's order after confirmation; nothing in the
  // check column or on a row that cannot be cancelled.
  void cancelByIndex(const QModelIndex& index);
  bool cancelConfirm(const QString& order, const QString& code, const QString& qty);
  // False when the request was not handed over.
  bool sendCancelEntrustReq(const QString& order);
  void handleCancelEntrustRsp(const QelmTrade::IResponse* response);
  // A new check state for `row`; "" toggles. Rows at "-1" keep theirs.
  void changeState(int row, QString state);

  static QString parseCreditDigestid(const QString& code);
  // The digest text of a row's "credittype" when it carries no digest: 融资买入
  // for 1, 融券卖出 for 2, empty otherwise.
  static QString creditTypeDigest(const QString& creditType);
  static bool canBeCanceled(const QString& status);

  CTradeMessageBox* resultBox() const { return m_resultBox.get(); }
  // The lock of the cancels; the page adds its cancel buttons.
  CSendGuard* sendGuard() const { return m_guard; }
  QString postStr() const { return m_postStr; }
  bool extended() const { return m_bExtended; }

 public slots:
  void resetQuery() override;

 private:
  void hideAvgPrice();
  QStringList rowCells(const QelmTrade::IResponse* response, int row) const;
  // Counts one cancel of the list handed over (or not); once none is left
  // to send or unanswered, the lock follows the outcome.
  void cancelSent();
  // cancelSent for a cancel that could not be handed over.
  void cancelNotSent();
  // One line of the result box; `kind` goes to the log.
  void addResult(const QString& text, const char* kind);
  void finishCancels();
  // The next order of the batch, then the pause.
  void sendNextCancel();

  QString m_postStr;
  bool m_bFilter;
  std::unique_ptr<CTradeMessageBox> m_resultBox;
  bool m_bExtended;
  CSendGuard* m_guard = nullptr;
  bool m_bFirstPageOut = false;
  int m_nCancelsToSend = 0;
  int m_nCancelsOut = 0;
  bool m_bCancelTimedOut = false;
  QStringList m_cancelQueue;
  QTimer m_cancelPause;       // single shot, batchPauseMs after each cancel request
  bool m_cancelSending = false;  // inside a hand-over (a refusal's notice runs a loop)
};
