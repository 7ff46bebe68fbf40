#pragma once
// Orvex::CSimilarKPanel (panel kind 38): the similar-K search of one stock.
// The first stock attribute (6001) makes the stock current and starts the
// one and only search: the match answer ("相似K线") and the count answer
// ("涨跌家数") of the web functions, fetched on the event loop by a fetch
// the panel owns (answers for a deleted panel are dropped). When both
// answers pass, the lists are replaced: up to ten matches with the 15-day
// forecast averaged over the matches added, and the rising, falling and
// flat counts of the distribution. The first match is then selected and
// announced on the inner group as two "SKMatchStockChanged" messages (6007
// the match, 6008 the forecast); a click on a row announces that row.
//
// Layout: a 70-pixel header, the match list (a 22-pixel caption, 50-pixel
// rows, a vertical scroll bar on the host at its right edge) and a
// 238-pixel distribution block with a ring chart. Sizes below 200 x 400
// keep the previous layout.
//
// The scroll bar is a child of the host, owned and deleted by the panel.
// GUI thread only.

#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QPointer>
#include <QRectF>
#include <QScrollBar>
#include <QVector>



namespace Orvex {

class CSimilarKFetch;

class ORVEX_EXPORT CSimilarKPanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 10;
  static constexpr int kDays = 15;

  explicit CSimilarKPanel(COrvexWidget* host);
  ~CSimilarKPanel() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 6001 while no stock is shown: the stock and its search; else ignored.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool mousePressEvent(QMouseEvent* event) override;
  bool mouseMoveEvent(QMouseEvent* event) override;
  bool mouseReleaseEvent(QMouseEvent* event) override;

  // Starts the search of `stock`; the lists change when both answers pass.
  void SendReqCommad(tagCode stock);
  void processData(const QByteArray& matches, const QByteArray& counts);
  void ParseData(const QByteArray& answer);
  void ParseDataZD(const QByteArray& answer);
  void OnClickItem(int row);
  void onLButtonDown(QPointF point);
  void OnVscrollBarMoved(int value);
  void refreshVScrollBar();
  void DrawLeftItem(QPainter& painter, const QRectF& rect);
  void DrawSimilarItem(QPainter& painter, const QRectF& rect);
  void DrawZdfb(QPainter& painter, const QRectF& rect);
  // paintEvent without the background and the outer frame.
  void DrawIt(QPainter& painter);

  // State, for tests.
  const QVector<SKMatchData>& matches() const { return matches_; }
  const SKForeData& forecast() const { return forecast_; }
  QScrollBar* scrollBar() const { return scrollBar_; }
  CSimilarKFetch* fetch() const { return fetch_; }
  int firstRow() const { return first_; }
  int selectedRow() const { return selected_; }
  int matchCount() const { return count_; }
  int rowsThatFit() const { return rows_; }
  int rising() const { return rising_; }
  int falling() const { return falling_; }
  int flat() const { return flat_; }

 private:
  void answered(bool ok, const QByteArray& matches, const QByteArray& counts);
  void drawRow(QPainter& painter, const QRectF& list, int i);
  void drawRing(QPainter& painter, const QPointF& centre, double textHeight, int total);
  void drawLegend(QPainter& painter, const QPointF& centre);

  SKForeData forecast_{};
  QVector<SKMatchData> matches_;
  QPointer<QScrollBar> scrollBar_;
  CSimilarKFetch* fetch_ = nullptr;
  QRectF drawRect_;
  int first_ = 0;
  int selected_ = 0;
  int count_ = 0;
  int rows_ = 0;
  const double headHeight_ = 70;
  const double zdfbHeight_ = 238;
  const double captionHeight_ = 22;
  const double rowHeight_ = 50;
  int rising_ = 0;
  int falling_ = 0;
  int flat_ = 0;
};

}  // namespace Orvex
