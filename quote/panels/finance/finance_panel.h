#pragma once
// Orvex::CFinancePanel (panel kind 17): the current stock's basic financial
// data from its base data record as twenty label/value rows (share
// capital, per-share figures, balance-sheet and income items, P/E and
// return on equity), scrolled by rows with the wheel and the arrow and
// page keys. A value-less row is a section title.
//
// It reloads the stock when the communicator finishes its start-up (so a
// panel made before the quote connection shows the data once it arrives)
// and takes the stock's pushed snapshots for the P/E row. Panels smaller
// than 180 x 40, or without a code-list record, show only the background
// and the border; a stock without company accounts shows "无财务数据".
//
// GUI thread only; the communicator's signals arrive queued.

#include <quote/panels/stock/stock_panel.h>

#include <QByteArray>
#include <QRectF>
#include <QString>

namespace Orvex {

class ORVEX_EXPORT CFinancePanel : public CStockPanel {
  Q_OBJECT
 public:
  static constexpr int kRows = 20;
  static constexpr int kRowHeight = 20;

  explicit CFinancePanel(COrvexWidget* host);

  bool create() override;
  using CStockPanel::setPanelAttributeValue;
  // 6001: the stock, shown from its first row.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) override;
  void paintEvent(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  bool wheelEvent(QWheelEvent* event) override;
  bool keyPressEvent(QKeyEvent* event) override;

  void onMarketInit();
  // Concatenated 1904-byte snapshots; those of the current stock are kept.
  void quoteChanged(QByteArray quotes);
  // Rebuilds the rows from the base data (nothing without a code-list record).
  void readData();
  // Draws rows first row to end row - 1, 20 pixels each, from the top of `area`.
  void DrawBB(QPainter& painter, QRectF area);

  const QString& label(int row) const { return labels_[row]; }
  const QString& value(int row) const { return values_[row]; }
  int firstRow() const { return firstRow_; }
  int endRow() const { return endRow_; }
  int visibleRows() const { return visibleRows_; }

 private:
  void fitRows();
  // Moves the shown rows by `step` (within 0 to 20); true when they moved.
  bool scrollBy(int step);
  bool pageUp();
  bool pageDown();
  void repaint();

  QString labels_[kRows];
  QString values_[kRows];
  int firstRow_ = 0;
  int endRow_ = 0;
  int visibleRows_ = 0;
};

}  // namespace Orvex
