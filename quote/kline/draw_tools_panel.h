#pragma once
// Orvex::CPTDrawToolsPanel: the K-line chart's drawing-tool palette, a
// narrow column at the chart's right edge with one 25 x 25 icon button per
// tool of `drawtools`, two to a row. Hovering a button shows its tooltip
// once, a left press marks it pressed and announces its kind with
// OnDrawLineTools, a release clears every mark. The icons are frames of the
// skin strips "LineToolNor", "LineToolHot" and "LineToolSel" (one frame per
// button plus one, frame i for the button at position i).
//
// A child of the chart's host widget, created once by the chart; GUI thread
// only.

#include <quote/orvex_global.h>

#include <QMap>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace Orvex {

// Tool kinds of the palette's buttons in palette order: the line tools 1
// to 19 and "删除画线" (21); kind 20 has no button.
inline constexpr int drawtools[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21};

class ORVEX_EXPORT CPTDrawToolsPanel : public QWidget {
  Q_OBJECT
 public:
  struct DrawToolItem {
    int kind = 0;
    int state = 0;  // 0 normal, 1 hovered, 2 pressed
    QRectF rect;    // widget coordinates; empty until the first resize
  };
  static constexpr int kItemSize = 25;
  static constexpr int kTop = 5;

  explicit CPTDrawToolsPanel(QWidget* parent);

  // Keyed by kind; the key order is the palette order.
  const QMap<int, DrawToolItem>& items() const { return items_; }
  // The translated tooltip of a palette kind; empty for any other kind.
  static QString toolTipOf(int kind);
  // The kind of the button under p, 0 for none.
  int kindAt(QPointF p) const;

 signals:
  void OnDrawLineTools(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Lays the buttons out for the new width: two centred columns (integer
  // pixels), ten rows from y 5; every state goes back to normal.
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QMap<int, DrawToolItem> items_;
};

}  // namespace Orvex
