#pragma once
// Orvex::CPTLV2MMPanel (panel kind 4): the Level-2 bid/ask ladder of one
// stock, asks above and bids below a centre line, one level a row, between
// an order-imbalance strip and an average-price strip.
//
// Shenzhen and Shanghai A shares (market 0 codes 000-004 and 30, market 1
// codes 6) run in full-depth mode: the whole book is asked for (1730) on a
// stock change and every 500 ms, and the "DetailMM" button brings the
// centre line home. Other stocks show the ten levels of their pushed
// snapshots. A book answer is taken only for the current stock and only
// when its counts fit its body.
//
// Level index: i >= 0 is bid level i + 1, i < 0 ask level -i. Row slot k
// (from the top) shows index k - rowsPerPage/2 + scrollPos.
//
// Mouse: a left click on a level's bid column sells into it, on its ask
// column buys from it (the level's price and whole volume, through
// quickEntrust); a click on a queue marker opens the order-queue dialog
// (deeper levels only in full-depth mode). A right click offers lightning
// orders, the block dialogs and the watch list. Without ladder rows (a
// panel under 163 px) nothing is hit.
//
// GUI thread only; answers and snapshots arrive queued.

#include <quote/comm/quote_records.h>
#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QVector>

#include <climits>

class CImageButton;
class QTimer;

namespace Orvex {

// The queue-marker glyphs: bid-side cells, ask-side cells.
extern ORVEX_EXPORT const QString PKFlag[2];

class ORVEX_EXPORT CPTLV2MMPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 500;
  static constexpr int kNoRow = INT_MAX;
  // Band heights: each strip, the ladder's header, the default row.
  static constexpr double kStrip = 52;
  static constexpr double kHeader = 33;
  static constexpr double kRow = 26;

  explicit CPTLV2MMPanel(COrvexWidget* host);
  ~CPTLV2MMPanel() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 3010: the auto-hide flag.
  void setPanelAttributeValue(PanelAttibute id, bool value) override;
  // 6001: the stock change.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  bool preEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;

  void OnHome();
  void OnTimerRequestMmp();
  void quoteChanged(QByteArray quotes);
  void updateVisableState();
  void response();
  void ReLayout();
  void OnScroll(int delta);
  void OnPageDown();
  void OnPageUp();
  void OnLineUp();
  void OnLineDown();
  void LButtonDown(QPointF point);
  void RButtonDown(QPointF point);
  // The zone of x in a row of level `index`: -1 none, 1 queue marker, 2 bid
  // column, 3 price, 4 ask column, 5 volume.
  int HitTest(double x, int index) const;
  void OpenWtQueueDlg(double price);
  void OnInBlock();
  void OnAddToBlock();
  void OnDelFromBlock();
  void OnAddToZxg();
  void OnDelFromZxg();

  void DrawIt(QPainter& painter);
  void DrawWb(QPainter& painter, const QRectF& rect);
  void DrawMM(QPainter& painter, const QRectF& rect);
  void DrawBsAverage(QPainter& painter, const QRectF& rect);
  // One order-count cell: the count ("--" below 1) beside its marker strip.
  void DrawBlock(QPainter& painter, const QRectF& rect, bool left, int count);
  // The same cell with a given text, always in the with-orders colours.
  void DrawBlock(QPainter& painter, const QRectF& rect, bool left, const QString& text);

  // The level index of a point's row; false when the point is on no ladder
  // row or the row names no level.
  bool rowIndexAt(QPointF point, int& index) const;

  const QVector<PKData>& bids() const { return bids_; }
  const QVector<PKData>& asks() const { return asks_; }
  int scrollPos() const { return scrollPos_; }
  int selectedRow() const { return selectedRow_; }
  int rowsPerPage() const { return rowsPerPage_; }
  double rowHeight() const { return rowHeight_; }
  bool fullDepth() const { return fullDepth_; }
  CImageButton* detailButton() const { return detailButton_; }
  const QTimer* requestTimer() const { return requestTimer_; }

 protected:
  CImageButton* detailButton_;
  QVector<PKData> bids_;
  QVector<PKData> asks_;
  QTimer* requestTimer_;
  int scrollPos_ = 0;
  int selectedRow_ = kNoRow;
  int rowsPerPage_ = 0;
  double rowHeight_ = kRow;
  bool fullDepth_ = false;
  bool autoHide_ = false;

 private:
  bool namesLevel(int index) const;
  const PKData& level(int index) const;
  // A quick order at the level of `index`; none for a level without price.
  void entrust(int index, int bs);
  double referencePriceForColours() const;
};

}  // namespace Orvex
