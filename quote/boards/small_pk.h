#pragma once
// Orvex::CPTSmallPK (panel kind 41): the compact quote board. A strip for
// one stock, 80 pixels high (30 for an index): code and name in the header
// form of the skin's stock-info style, the price line with change and
// percent, and the button row of four 50 x 22 slots with equal gaps, of
// which "买" and "卖" are drawn; a press on them hands a one-lot order at
// the opposite best price to the trade side, the two undrawn slots ask the
// screen's trade page for its cancel and holdings queries.
//
// The stock comes with attribute 6001; the push subscription follows it.
// A stock without a code-list record or without a price sends no order.
//
// GUI thread only; the communicator's signals arrive queued.

#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QRectF>
#include <QVector>

namespace Orvex {

class ORVEX_EXPORT CPTSmallPK : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kStripHeight = 80;
  static constexpr int kIndexStripHeight = 30;
  static constexpr int kButtonTop = 55;
  static constexpr int kButtonWidth = 50;
  static constexpr int kButtonHeight = 22;

  explicit CPTSmallPK(COrvexWidget* host);
  ~CPTSmallPK() override;

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 6001 only; the current stock again changes nothing.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  // False for other buttons, an index or a press above the button row.
  bool mousePressEvent(QMouseEvent* event) override;

  void onMarketInit();
  void quoteChanged(QByteArray quotes);
  void updateVisableState();
  void zxgChanged(int block, QVector<int64_t> keys);
  void DrawIt(QPainter& painter);

  // Slot n (0-3) of the button row for a panel `width` wide.
  static QRectF buttonSlot(double width, int n);

 protected:
  double referencePrice() const;
  double lastPrice() const;

 private:
  void DrawHeaderYRK(QPainter& painter);
  void DrawHeaderWBN(QPainter& painter);
  void DrawHeader(QPainter& painter);
  void DrawPriceLine(QPainter& painter, const QRectF& line);
  void DrawButtons(QPainter& painter);
  // A one-lot order at `price`; nothing without a code record or price.
  void order(double price, int bs);
  void sendTradeQuery(const char* command);
  void repaint();
};

}  // namespace Orvex
