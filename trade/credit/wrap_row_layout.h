#pragma once
// WrapRowLayout: a row of fields that goes on in a second line where its
// width runs out, for pages shown both docked and in a narrow window.

#include <QLayout>
#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>

#include <algorithm>

// Lays its items out left to right at their preferred widths and starts a
// new line where the next one would pass the right edge; each line is as
// high as its highest item, which are centred in it, and items aligned
// right at a line's end stand at its right end. A row that fits its width
// looks as a box row; a narrow one keeps its texts whole. GUI thread only;
// it owns its items.
class WrapRowLayout : public QLayout {
 public:
  WrapRowLayout(int horizontal, int vertical) : m_horizontal(horizontal), m_vertical(vertical) {
    setContentsMargins(0, 0, 0, 0);
  }
  ~WrapRowLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { m_items.append(item); }
  void addRow(QLayout* row) {
    addChildLayout(row);
    addItem(row);
  }
  int count() const override { return m_items.size(); }
  QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
  QLayoutItem* takeAt(int index) override {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  QSize sizeHint() const override {
    int width = 0, height = 0, shown = 0;
    for (QLayoutItem* item : m_items) {
      if (item->isEmpty()) continue;
      width += item->sizeHint().width() + (shown++ ? m_horizontal : 0);
      height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
  }
  QSize minimumSize() const override {
    int width = 0, height = 0;
    for (QLayoutItem* item : m_items) {
      if (item->isEmpty()) continue;
      width = std::max(width, item->minimumSize().width());
      height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
  }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    arrange(rect, true);
  }

 private:
  // Places the items in `rect` (when `apply`); the height they take.
  int arrange(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x(), y = area.y(), lineHeight = 0;
    QList<QPair<QLayoutItem*, QSize>> line;
    const auto place = [&] {
      // Trailing items aligned right stand at the line's right end.
      int right = area.x() + area.width();
      int trailing = line.size();
      while (trailing > 0 && (line[trailing - 1].first->alignment() & Qt::AlignRight)) {
        --trailing;
        right -= line[trailing].second.width();
        if (apply) {
          const QSize size = line[trailing].second;
          line[trailing].first->setGeometry(QRect(QPoint(right, y + (lineHeight - size.height()) / 2), size));
        }
        right -= m_horizontal;
      }
      int left = area.x();
      for (int i = 0; i < trailing; ++i) {
        const QSize size = line[i].second;
        if (apply) line[i].first->setGeometry(QRect(QPoint(left, y + (lineHeight - size.height()) / 2), size));
        left += size.width() + m_horizontal;
      }
      line.clear();
    };
    for (QLayoutItem* item : m_items) {
      if (item->isEmpty()) continue;
      const QSize hint = item->sizeHint().expandedTo(item->minimumSize());
      const QSize size(std::min(hint.width(), std::max(area.width(), item->minimumSize().width())), hint.height());
      if (!line.isEmpty() && x + size.width() > area.x() + area.width()) {
        place();
        y += lineHeight + m_vertical;
        x = area.x();
        lineHeight = 0;
      }
      line.append({item, size});
      x += size.width() + m_horizontal;
      lineHeight = std::max(lineHeight, size.height());
    }
    place();
    return y + lineHeight - rect.y() + m.bottom();
  }

  QList<QLayoutItem*> m_items;
  int m_horizontal;
  int m_vertical;
};
