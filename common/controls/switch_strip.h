#pragma once
// SwitchStrip: what the switch bars of libvantro (CSwitchEx) and liborvex
// (Orvex::CSwitchEx) share: the two item groups along one axis (leading
// from the start, trailing from the far end inwards), the show-all, paged
// and equal-share layouts with the 38-pixel more button, paging, hit
// testing, and performing an item (its menu below or beside it, else its
// action). Selection, sizing and drawing are the bars' own.
//
// The strip holds the items and destroys them with the bar's deleter. It is
// compiled into each library that carries a bar and hidden there. GUI
// thread only; the paging counters are atomic because the bars expose them.

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <atomic>

#include "common/controls/switch_item.h"

class QWidget;

class SwitchStrip {
 public:
  static constexpr int kMoreExtent = 38;
  using Destroy = void (*)(::SwitchItem*);

  // `bar` is the widget the strip lays out (not owned).
  SwitchStrip(QWidget* bar, Qt::Orientation orientation, QMarginsF padding, Destroy destroy);
  ~SwitchStrip();
  SwitchStrip(const SwitchStrip&) = delete;
  SwitchStrip& operator=(const SwitchStrip&) = delete;

  bool horizontal() const { return orientation == Qt::Horizontal; }
  qreal along(const QSizeF& size) const { return horizontal() ? size.width() : size.height(); }
  qreal barExtent() const;
  qreal barThickness() const;
  // A size of `extent` along the bar and the bar's thickness across it.
  QSizeF alongBar(qreal extent) const;
  // An image item's size: its natural extent along the bar in whole pixels,
  // the bar's thickness over the device pixel ratio across it.
  QSizeF imageSize(QSizeF natural) const;
  // The item's rectangle shrunk by the padding.
  QRectF padded(const ::SwitchItem* item) const;

  bool owns(const ::SwitchItem* item) const;
  bool isLeading(const ::SwitchItem* item) const {
    return item && leading.contains(const_cast<::SwitchItem*>(item));
  }
  bool isTrailing(const ::SwitchItem* item) const {
    return item && trailing.contains(const_cast<::SwitchItem*>(item));
  }
  // Inserts at `index` of the group, clamped to it; no layout.
  ::SwitchItem* insert(::SwitchItem* item, bool trailingGroup, int index);
  // Destroys every item, shows the group from its start, hides the button.
  void clear();

  // 38 + the widest leading item + the trailing group: the smallest bar
  // showing one leading item.
  qreal minimumSize() const;
  // The extent of all items: the bar extent at which everything shows.
  qreal maximumSize() const;
  // Equal shares (mode 1), else everything when it fits, else paged.
  void layout(bool equalShare);
  // One page step; true when the first shown item changed (then laid out).
  bool page(bool back);

  bool onMoreButton(QPointF point) const;
  // The half of the more button that pages back.
  bool inBackHalf(QPointF point) const;
  // The trailing item, then the shown leading item, holding the point.
  ::SwitchItem* itemAt(QPointF point) const;
  // Trailing items in group order, then the shown leading items.
  QVector<::SwitchItem*> shown() const;

  // Pops up the item's menu (when it has actions) or runs its action. True
  // when the bar is to repaint: after an action, unless the action
  // destroyed the bar.
  bool perform(::SwitchItem* item);

  QVector<::SwitchItem*> leading;
  QVector<::SwitchItem*> trailing;
  std::atomic<int> firstVisible{0};
  std::atomic<int> visibleCount{0};
  std::atomic<int> itemSize{0};  // fixed extent of new text items; 0: natural
  std::atomic<bool> moreVisible{false};
  QRectF moreRect;
  Qt::Orientation orientation;
  QMarginsF padding;

 private:
  void layoutShowAll();
  void layoutPaged();
  void layoutEqualShare();
  qreal placeTrailing();
  void place(::SwitchItem* item, qreal pos, qreal extent);
  void popupMenu(::SwitchItem* item);

  QWidget* bar_;
  Destroy destroy_;
};
