#pragma once
// Orvex::CWtQueueDlg: the modal, frameless order-queue dialog of one price
// level of one stock: the volume of every order queued there, ten a row,
// paged. Market 0 asks the Level-2 server for the queue at the price (1735)
// when the data are set and every 500 ms; market 1 takes the best-level
// queues of the stock's pushed snapshots (only the best bid and best ask
// have one); other markets show no orders. Pushed snapshots also correct
// the side (1 bid, 0 ask, -1 neither) from the best prices.
//
// Answers are taken only for the stock and price asked and when their
// count fits their body; a queue shorter than the page shown starts again
// at page 1. Without grid rows (a dialog under 100 px) nothing is paged.
//
// The caller creates it without a parent, calls SetData, runs it with exec
// and deletes it; deleting it drops the stock's push subscription. GUI
// thread only; answers and snapshots arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QDialog>
#include <QVector>

#include "common/dialogs/movable_ui.h"

class CCaptionBar;
class QSpacerItem;
class QVBoxLayout;

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;

// The dialog's form: the caption bar above a stretching spacer.
struct Ui_CWtQueueDlg {
  QVBoxLayout* verticalLayout = nullptr;
  CCaptionBar* caption = nullptr;
  QSpacerItem* spacer = nullptr;
  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class ORVEX_EXPORT CWtQueueDlg : public CMovableUI<QDialog> {
  Q_OBJECT
 public:
  static constexpr int kRefreshMs = 500;
  static constexpr int kColumns = 10;

  // Works through the process's context (COrvexGlobal::Instance).
  explicit CWtQueueDlg(QWidget* parent);
  // The same with `context`, which must outlive the dialog.
  CWtQueueDlg(COrvexGlobal& context, QWidget* parent);
  ~CWtQueueDlg() override;

  // side: 1 bid, 0 ask, -1 neither.
  void SetData(const tagCodeWithMultiNames& stock, double price, int side);
  void CalcIt();
  void quoteChanged(QByteArray quotes);
  void response();
  void OnPageDown();
  void OnPageUp();

  int side() const { return side_; }
  double price() const { return price_; }
  const QVector<OrderQueueItem>& queue() const { return queue_; }
  int firstIndex() const { return firstIndex_; }
  int rows() const { return rows_; }
  int pageCount() const { return pageCount_; }
  int currentPage() const { return currentPage_; }
  const tagCodeWithMultiNames& stock() const { return stock_; }

 protected:
  void timerEvent(QTimerEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  CQuoteComm* communicator() const;
  void requestQueue();
  // The side a price takes between the best prices b1 and a1; `side` when
  // it lies between them.
  static int sideAt(double price, double b1, double a1, int side);
  void takeQueue(QVector<OrderQueueItem> queue);
  void drawHeader(QPainter& painter);
  void drawGrid(QPainter& painter);

  COrvexGlobal& context_;
  Ui_CWtQueueDlg ui;
  double headerHeight_ = 40.0;
  double cellHeight_ = 30.0;
  double captionHeight_ = 30.0;
  int side_ = -1;
  tagCodeWithMultiNames stock_{};
  CurrStockDataEx snapshot_{};
  double price_ = 0;
  QVector<OrderQueueItem> queue_;
  int timerId_ = 0;
  int firstIndex_ = 0;
  int columns_ = kColumns;
  int rows_ = 0;
  int pageCount_ = 0;
  int currentPage_ = 1;
};

// Opens the dialog for `price` of `stock` (side 0), runs it and deletes it.
ORVEX_EXPORT void RunQueueDialog(COrvexGlobal& context, const tagCodeWithMultiNames& stock, double price);

}  // namespace Orvex
