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
// new line where the next one would pass the right edge. Every line is as
// high as the highest item and gives each item that height (one that
// cannot grow is centred in it); items aligned right at a line's end stand
// at its right end. A row that fits its width looks as a box row; a narrow one
// keeps its texts whole. GUI thread only; it owns its items.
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
  // The lines the items take at `width`.
  int lineCount(int width) const {
    int lines = 0;
    arrange(QRect(0, 0, width, 0), false, &lines);
    return lines;
  }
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
  // Places the items in `rect` (when `apply`); the height they take, and
  // the number of lines in `lines`.
  int arrange(const QRect& rect, bool apply, int* lines = nullptr) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    // Every line is as high as the highest item, as a box row would be.
    int lineHeight = 0;
    for (QLayoutItem* item : m_items)
      if (!item->isEmpty()) lineHeight = std::max(lineHeight, item->sizeHint().height());
    int x = area.x(), y = area.y();
    QList<QPair<QLayoutItem*, int>> line;
    const auto place = [&] {
      // Trailing items aligned right stand at the line's right end.
      int right = area.x() + area.width();
      int trailing = line.size();
      while (trailing > 0 && (line[trailing - 1].first->alignment() & Qt::AlignRight)) {
        --trailing;
        right -= line[trailing].second;
        if (apply) line[trailing].first->setGeometry(QRect(right, y, line[trailing].second, lineHeight));
        right -= m_horizontal;
      }
      int left = area.x();
      for (int i = 0; i < trailing; ++i) {
        if (apply) line[i].first->setGeometry(QRect(left, y, line[i].second, lineHeight));
        left += line[i].second + m_horizontal;
      }
      line.clear();
    };
    for (QLayoutItem* item : m_items) {
      if (item->isEmpty()) continue;
      const int hint = std::max(item->sizeHint().width(), item->minimumSize().width());
      const int width = std::min(hint, std::max(area.width(), item->minimumSize().width()));
      if (!line.isEmpty() && x + width > area.x() + area.width()) {
        place();
        y += lineHeight + m_vertical;
        x = area.x();
      }
      line.append({item, width});
      x += width + m_horizontal;
    }
    place();
    if (lines) *lines = (y - area.y()) / (lineHeight + m_vertical) + 1;
    return y + lineHeight - rect.y() + m.bottom();
  }

  QList<QLayoutItem*> m_items;
  int m_horizontal;
  int m_vertical;
};
