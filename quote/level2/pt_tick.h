#pragma once
// Orvex::CPTTick (panel kind 5): the trade list of one stock, oldest at the
// top, the newest at the bottom of the last page. Today's trades or, with
// a history date, a past day's come from the quote server 40 at a time,
// each page the 40 before those held; live trades are derived from the
// stock's pushed snapshots; STAR-market stocks add their after-hours
// fixed-price trades (flag 3), polled once a second from 15:05 to 15:30.
//
// Panel style 2 is the large form (title, headers, three columns of 30 px
// rows), every other style the compact one (one column of 20 px rows).
// The skin's stock-info style picks the layout (1 QVR, 2 WBN, 3 YRK, else
// the default); under style 3 a 20 px band on top is kept for the
// "分时成交" strip in every panel style but 2.
//
// Late answers for another stock are dropped. A page is loaded by the
// panels' rule (CPanelLoad): an empty answer or one whose records do not
// fit its body is asked again; when the tries are spent an empty list
// shows "数据加载失败" and loads again on the stock's next snapshot. GUI thread only; the communicator's
// and the bus's signals arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QList>

class QTimer;

namespace Orvex {

class CPanelLoad;
class CQuoteRequest;

class ORVEX_EXPORT CPTTick : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kPageTicks = 40;
  static constexpr int kAfterHoursMs = 1000;

  explicit CPTTick(COrvexWidget* host);
  ~CPTTick() override;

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

  // The history date (yyyymmdd, 0 today), used from the next reset on.
  void OnSetDate(int date);
  void RequestData();
  void ReadData();
  void response();
  void quoteChanged(QByteArray quotes);
  void onUpdate();
  void onMarketInit();
  void OnTimerRequest();
  void onModuleMessage(QByteArray topic, QByteArray message);
  void CalcIt();
  void OnPageUp();
  void OnPageDown();
  void OnUp(int) {}
  void OnDown(int) {}

  void DrawIt(QPainter& painter);
  void DrawIt_QVR(QPainter& painter);
  void DrawIt_WBN(QPainter& painter);
  void DrawIt_YRK(QPainter& painter);

  // State, for hosts and tests.
  const QList<TickData_new>& ticks() const { return ticks_; }
  int tickCount() const { return tickCount_; }
  int lastTickCount() const { return lastTickCount_; }
  int firstVisible() const { return firstVisible_; }
  int cursorRow() const { return cursorRow_; }
  int rowsPerColumn() const { return rowsPerColumn_; }
  int columnCount() const { return columnCount_; }
  int capacity() const { return rowsPerColumn_ * columnCount_; }
  double baseTotal() const { return baseTotal_; }
  bool requestPending() const { return requestPending_; }
  bool allLoaded() const { return allLoaded_; }
  const QTimer* afterHoursTimer() const { return afterHoursTimer_; }
  const CPanelLoad& pageLoad() const { return *pageLoad_; }
  // The stored price's scale: 10000 for 4 decimals, 100000 for 5, else 1000.
  double priceScale() const;

 protected:
  enum class Layout { Default, QVR, WBN, YRK };
  void drawTicks(QPainter& painter, Layout layout);

  int tickCount_ = 0;
  int lastTickCount_ = 0;
  int firstVisible_ = 0;
  int cursorRow_ = 0;
  int rowsPerColumn_ = 0;
  int columnCount_ = 1;
  double baseTotal_ = 0;
  bool requestPending_ = false;
  bool allLoaded_ = false;
  QList<TickData_new> ticks_;
  QTimer* afterHoursTimer_;
  CPanelLoad* pageLoad_;

 private:
  void reset();
  double snapshotTotal() const;
  // The top band kept for the compact strip under stock-info style 3.
  int topBand() const;
  bool afterHoursDue() const;
  // Takes a page answer of the current load; false when it is of no use.
  bool takePage(CQuoteRequest& request, int type);
  void mergePage(const TickData_new* records, int n);
  void mergeAfterHours(const QVector<KCBDataEx>& records);
  void followNewest();
};

}  // namespace Orvex
