#pragma once
// Orvex::CPTLV2Order (panel kind 42): the Level-2 order-by-order stream of
// one stock, the extension of a stock view that the switch strip turns on
// and off. While switched on it asks every 500 ms (snapshot status not 4)
// for the orders after those held (request 10038; full batches of 50000
// chained at once); an answer is joined only where it continues the held
// list. Each read loads by the panels' rule (CPanelLoad): a missing or
// damaged answer, or one that would leave a gap, is asked again; once the
// tries are spent the panel shows its failed state (over no orders) and
// the next poll asks again. The page
// follows the newest orders until the user pages back (grey veil).
//
// The panel shows its host only when switched on, on a Level-2
// connection, for a known, non-index stock of a kind with such a stream
// (market 0 codes 000-004 and 30, market 1 codes 6), and announces the
// host's visibility with "StockExternVisibleChanged" on its inner group.
// Style 2: columns of 360 px with a title row; others: one column.
// GUI thread only; signals arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/level2/stock_extern_functional.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QVector>

#include <atomic>

class QTimer;

namespace Orvex {

class CPanelLoad;

class ORVEX_EXPORT CPTLV2Order : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kBatch = 50000;
  static constexpr int kPollMs = 500;

  explicit CPTLV2Order(COrvexWidget* host);
  ~CPTLV2Order() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;

  void OnTimerRequest();
  void onMarketInit();
  void onModuleMessage(QByteArray topic, QByteArray message);
  void response();
  void ReadData();
  void RequestData();
  void CalcIt();
  void updateVisableState();
  void onSwitchFunctional(int functional);
  void OnPageUp();
  void OnPageDown();
  void DrawIt(QPainter& painter);

  const QVector<OrderDataB>& records() const { return records_; }
  int firstRow() const { return firstRow_; }
  int selectedRow() const { return selectedRow_; }
  int rowsPerColumn() const { return rowsPerColumn_; }
  int columnCount() const { return columnCount_; }
  int pageSize() const { return pageSize_; }
  bool externShown() const { return externShown_.load(); }
  bool followLatest() const { return followLatest_.load(); }
  const QTimer* requestTimer() const { return requestTimer_; }
  const CPanelLoad& streamLoad() const { return *load_; }

 protected:
  void follow();
  void drawRecord(QPainter& painter, double x, double y, double cw, int index);

  int firstRow_ = -1;
  int selectedRow_ = -1;
  int rowsPerColumn_ = 0;
  int columnCount_ = 1;
  int pageSize_ = 0;
  QVector<OrderDataB> records_;  // contiguous: a day holds hundreds of thousands
  QTimer* requestTimer_;
  CPanelLoad* load_;
  bool failed_ = false;  // the last load failed: shown until one succeeds
  std::atomic<bool> externShown_{false};
  std::atomic<bool> followLatest_{true};
};

}  // namespace Orvex
