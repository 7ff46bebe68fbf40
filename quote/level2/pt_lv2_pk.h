#pragma once
// Orvex::CPTLV2PK (panel kind 40): the full-depth Level-2 book of one
// stock in columns of price levels that scroll horizontally: asks above a
// middle line growing upward, bids below it growing downward, under a
// title band with the stock, time, price, change, both sides' summaries
// and their volume share. The book (1730) is asked for on a stock change
// and every 500 ms for the panel's life; an answer is taken only for the
// current stock, when its counts fit its body and it holds a level. A
// click on a level's queue dot opens the order-queue dialog for its price;
// a click on the close icon asks the screen for view 501 of the stock.
// Without rows (a panel under 130 px, 146 px with the scroll bar) nothing
// is laid out in columns and nothing is hit.
//
// GUI thread only; answers and snapshots arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QScrollBar;

namespace Orvex {

class ORVEX_EXPORT CPTLV2PK : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 500;
  static constexpr double kGap = 10;  // between columns

  explicit CPTLV2PK(COrvexWidget* host);
  ~CPTLV2PK() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;

  void response();
  void quoteChanged(QByteArray quotes);
  void OnHscrollBarMoved(int val);
  void onMarketInit();
  void ReLayout();
  void DrawIt(QPainter& painter);
  void LButtonDown(QPointF point);
  // The level whose queue dot a point hits: bid (true) or ask and its
  // index; false for none.
  bool queueDotAt(QPointF point, bool& bid, int& index) const;

  const QVector<PKData>& bids() const { return bids_; }
  const QVector<PKData>& asks() const { return asks_; }
  int rowsPerColumn() const { return rowsPerColumn_; }
  int bidColumns() const { return bidColumns_; }
  int askColumns() const { return askColumns_; }
  int firstColumn() const { return firstColumn_; }
  int totalColumns() const { return totalColumns_; }
  double middleY() const { return middleY_; }
  QScrollBar* scrollBar() const { return scrollBar_; }
  QRectF closeRect() const { return closeRect_; }

 protected:
  void timerEvent(QTimerEvent* event) override;

  double bandHeight_ = 30.0;
  double rowHeight_ = 20.0;
  double columnWidth_ = 280.0;
  int rowsPerColumn_ = 0;
  int bidColumns_ = 0;
  int askColumns_ = 0;
  int firstColumn_ = 0;
  int totalColumns_ = 0;
  double middleY_ = 0;
  QScrollBar* scrollBar_;
  int requestTimerId_ = 0;
  QVector<PKData> bids_;
  QVector<PKData> asks_;
  QRectF closeRect_;

 private:
  void requestBook();
  void countColumns(double levelsHeight);
  void drawTitle(QPainter& painter);
  // The summary of one side: "总卖 ..." or "总买 ..." and its average price.
  double drawSide(QPainter& painter, double x, bool bid);
  void drawColumns(QPainter& painter, bool bid);
  void drawLevel(QPainter& painter, double top, double X, int k, const PKData& level, bool bid);
  void closeView();
};

}  // namespace Orvex
