#pragma once
// Orvex::CPTLV2Tick (panel kind 6): the Level-2 trade-by-trade stream of
// one stock for the day. Element i of the list is the trade with stream
// index i: the stream is read from the Level-2 connection (request 1732)
// from the count held, in chunks of at most 50000 chained at once, polled
// every 500 ms while the stock's snapshot is not in status 4, and extended
// by pushed trades. A pushed trade is taken only when it belongs to the
// stock and its own stream index is the count held; a gap waits for the
// next poll. Each read loads by the panels' rule (CPanelLoad): a missing
// or damaged answer, or one that would leave a gap, is asked again; once
// the tries are spent the panel shows its failed state (over no trades)
// and the next poll asks again. Answers for another stock and answers of
// an earlier attempt are dropped.
//
// Panel style 2 is the large layout (title, headers, three columns of
// 30 px rows), every other style the compact one. Without a Level-2
// connection, or for an index, the panel shows "无逐笔数据". Its paint
// frame, stock change and page keys are the scaffolding the price-volume
// and per-minute tables share. GUI thread only; signals arrive queued.

#include <quote/comm/push_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QVector>

class QTimer;

namespace Orvex {

class CPanelLoad;

class ORVEX_EXPORT CPTLV2Tick : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kChunk = 50000;
  static constexpr int kPollMs = 500;

  explicit CPTLV2Tick(COrvexWidget* host);
  ~CPTLV2Tick() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseDoubleClickEvent(QMouseEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;

  void OnSetDate(int date);
  void RequestData();
  void ReadData();
  void response();
  void OnTickChanged(QByteArray ticks);
  void OnTimerRequest();
  void onMarketInit();
  void onModuleMessage(QByteArray topic, QByteArray message);
  void CalcIt();
  void OnPageUp();
  void OnPageDown();
  void DrawIt(QPainter& painter);

  const QVector<TickDataB>& ticks() const { return ticks_; }
  int tickCount() const { return tickCount_; }
  int firstVisible() const { return firstVisible_; }
  int cursorRow() const { return cursorRow_; }
  int rowsPerColumn() const { return rowsPerColumn_; }
  int columnCount() const { return columnCount_; }
  int capacity() const { return rowsPerColumn_ * columnCount_; }
  const QTimer* requestTimer() const { return requestTimer_; }
  const CPanelLoad& streamLoad() const { return *load_; }

 protected:
  // The page after a merge that grew the list from `before` ticks.
  void placePage(int before);
  void lastPage();
  bool noStream() const;

  int tickCount_ = 0;
  int firstVisible_ = 0;
  int cursorRow_ = 0;
  int rowsPerColumn_ = 0;
  int columnCount_ = 1;
  QVector<TickDataB> ticks_;
  QTimer* requestTimer_;
  CPanelLoad* load_;
  bool failed_ = false;  // the last load failed: shown until one succeeds
};

}  // namespace Orvex
