/*
 * Lays out two groups of items along one axis of a bar widget, then answers hit tests, paging and
 * clicks from the rectangles it stored. A layout pass writes each placed item's rectangle and
 * records the run of leading items in view as firstVisible and visibleCount; hit testing and
 * paging read that state, so they describe the last layout. Item rectangles are input as well as
 * output: the show-all and paged layouts keep each item's extent along the bar and only move it,
 * while equal share overwrites it. Changing a group therefore needs a new layout before the bar is
 * painted or clicked.
 */
#include "common/controls/switch_strip.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QPointer>
#include <QWidget>

#include <algorithm>

SwitchStrip::SwitchStrip(QWidget* bar, Qt::Orientation orientation, QMarginsF padding,
                         Destroy destroy)
    : orientation(orientation), padding(padding), bar_(bar), destroy_(destroy) {}

SwitchStrip::~SwitchStrip() { clear(); }

qreal SwitchStrip::barExtent() const { return horizontal() ? bar_->width() : bar_->height(); }

qreal SwitchStrip::barThickness() const { return horizontal() ? bar_->height() : bar_->width(); }

QSizeF SwitchStrip::alongBar(qreal extent) const {
  return horizontal() ? QSizeF(extent, bar_->height()) : QSizeF(bar_->width(), extent);
}

QSizeF SwitchStrip::imageSize(QSizeF natural) const {
  // The max keeps the divisor at 1 or more. With ratio 2, a bar 60 high and an image 41.7 wide
  // give 41 by 30.
  const int ratio = std::max(1, bar_->devicePixelRatio());
  return horizontal() ? QSizeF(int(natural.width()), bar_->height() / ratio)
                      : QSizeF(bar_->width() / ratio, int(natural.height()));
}

QRectF SwitchStrip::padded(const SwitchItem* item) const {
  const QRectF& r = item->rect;
  return QRectF(r.x() + padding.left(), r.y() + padding.top(),
                r.width() - padding.left() - padding.right(),
                r.height() - padding.top() - padding.bottom());
}

bool SwitchStrip::owns(const SwitchItem* item) const { return isLeading(item) || isTrailing(item); }

SwitchItem* SwitchStrip::insert(SwitchItem* item, bool trailingGroup, int index) {
  QVector<SwitchItem*>& group = trailingGroup ? trailing : leading;
  // Index -1 inserts at the front and an index past the end appends, so callers need not know the
  // group's size.
  group.insert(std::clamp(index, 0, group.size()), item);
  return item;
}

void SwitchStrip::clear() {
  // Emptied first: a deleter must never find a half-destroyed group.
  const QVector<SwitchItem*> items = leading + trailing;
  leading.clear();
  trailing.clear();
  for (SwitchItem* item : items)
    destroy_(item);
  // The paging state goes back to its start, but itemSize, padding and orientation keep their
  // values for the items added next.
  firstVisible = 0;
  visibleCount = 0;
  moreVisible = false;
  moreRect = QRectF();
}

qreal SwitchStrip::minimumSize() const {
  qreal largest = 0;
  for (const SwitchItem* item : leading)
    largest = std::max(largest, along(item->rect.size()));
  qreal tail = 0;
  for (const SwitchItem* item : trailing)
    tail += along(item->rect.size());
  // Leading extents 60 and 80 with one trailing item of 50 need 38 + 80 + 50 = 168.
  return kMoreExtent + largest + tail;
}

qreal SwitchStrip::maximumSize() const {
  qreal sum = 0;
  for (const SwitchItem* item : leading + trailing)
    sum += along(item->rect.size());
  return sum;
}

void SwitchStrip::place(SwitchItem* item, qreal pos, qreal extent) {
  QRectF& r = item->rect;
  if (horizontal()) {
    // moveLeft keeps the width, where setLeft would stretch the item. The position across the bar
    // is not touched.
    r.moveLeft(pos);
    r.setWidth(extent);
    r.setHeight(bar_->height());
  } else {
    r.moveTop(pos);
    r.setHeight(extent);
    r.setWidth(bar_->width());
  }
}

void SwitchStrip::layout(bool equalShare) {
  // Also guards layoutEqualShare, which divides by the number of items.
  if (leading.isEmpty() && trailing.isEmpty())
    return;
  if (equalShare)
    layoutEqualShare();
  else if (barExtent() >= maximumSize())
    layoutShowAll();
  else
    layoutPaged();
}

// Trailing items from the far end inwards; returns where the group starts.
qreal SwitchStrip::placeTrailing() {
  // On a bar of 300, trailing extents 50 and 40 land at 250 and 210, and 210 is returned: the
  // group's first item sits at the far end.
  qreal p = barExtent();
  for (SwitchItem* item : trailing) {
    const qreal extent = along(item->rect.size());
    p -= extent;
    place(item, p, extent);
  }
  return p;
}

void SwitchStrip::layoutShowAll() {
  moreVisible = false;
  moreRect = QRectF();
  firstVisible = 0;
  visibleCount = leading.size();
  placeTrailing();
  qreal x = 0;
  for (SwitchItem* item : leading) {
    const qreal extent = along(item->rect.size());
    place(item, x, extent);
    x += extent;
  }
}

void SwitchStrip::layoutPaged() {
  moreVisible = true;
  // With a bar of 300 and a trailing item of 50, room is 250 - 38 = 212 and the button covers 212
  // to 250. On a very short bar room is negative and no leading item is shown.
  const qreal room = placeTrailing() - kMoreExtent;
  moreRect = horizontal() ? QRectF(room, 0, kMoreExtent, bar_->height())
                          : QRectF(0, room, bar_->width(), kMoreExtent);
  // The group may have shrunk since the last layout, so the old start is capped at its size.
  int first = std::min<int>(firstVisible, leading.size());
  qreal sum = 0;
  for (int i = first; i < leading.size(); ++i)
    sum += along(leading[i]->rect.size());
  // A grown bar pulls earlier items back into view.
  while (first > 0 && room > sum + along(leading[first - 1]->rect.size())) {
    --first;
    sum += along(leading[first]->rect.size());
  }
  firstVisible = first;
  int count = 0;
  qreal total = 0;
  for (int i = first; i < leading.size(); ++i) {
    const qreal extent = along(leading[i]->rect.size());
    total += extent;
    // An exact fit still shows. Items from here on keep old rectangles, which shown() leaves out,
    // so they cannot be hit.
    if (total > room)
      break;
    ++count;
    place(leading[i], total - extent, extent);
  }
  visibleCount = count;
}

void SwitchStrip::layoutEqualShare() {
  firstVisible = 0;
  moreVisible = false;
  moreRect = QRectF();
  const int n = leading.size() + trailing.size();
  const qreal share = barExtent() / n;
  qreal sum = 0;
  for (SwitchItem* item : leading) {
    place(item, sum, share);
    sum += share;
  }
  visibleCount = leading.size();
  // The trailing group shares the rest of the bar equally.
  if (trailing.isEmpty())
    return;
  // Bar 300 with two leading and one trailing item: share is 100, rest is (300 - 200) / 1 = 100.
  // Unlike placeTrailing, this runs the trailing group forwards.
  const qreal rest = (barExtent() - sum) / trailing.size();
  for (SwitchItem* item : trailing) {
    place(item, sum, rest);
    sum += rest;
  }
}

bool SwitchStrip::page(bool back) {
  const int before = firstVisible;
  // When everything shows, firstVisible is 0 and visibleCount is the whole group, so neither
  // branch moves and the call returns false.
  if (back && firstVisible >= 1)
    --firstVisible;
  else if (!back && firstVisible + visibleCount < leading.size())
    ++firstVisible;
  if (firstVisible == before)
    return false;
  layout(false);
  return true;
}

bool SwitchStrip::onMoreButton(QPointF point) const {
  return moreVisible && moreRect.contains(point);
}

bool SwitchStrip::inBackHalf(QPointF point) const {
  // Only the middle is compared, so callers check onMoreButton first. For a button at 212 the
  // middle is 231: x 230 pages back, 231 forward.
  return horizontal() ? point.x() < moreRect.x() + moreRect.width() * 0.5
                      : point.y() < moreRect.y() + moreRect.height() * 0.5;
}

SwitchItem* SwitchStrip::itemAt(QPointF point) const {
  // QRectF::contains includes the edges, so a point on a shared edge goes to the item listed
  // first.
  for (SwitchItem* item : shown())
    if (item->rect.contains(point))
      return item;
  return nullptr;
}

QVector<SwitchItem*> SwitchStrip::shown() const {
  QVector<SwitchItem*> items = trailing;
  const int end = firstVisible + visibleCount;
  for (int i = firstVisible; i < end && i < leading.size(); ++i)
    items.append(leading[i]);
  return items;
}

bool SwitchStrip::perform(SwitchItem* item) {
  if (!item)
    return false;
  if (item->menu) {
    popupMenu(item);
    return false;
  }
  // The action may rebuild the bar (deleting the item that holds it) or
  // destroy the bar itself.
  const std::function<void()> action = item->action;
  // After the action only locals are read: if the bar went, this strip may have gone with it, and
  // the QPointer tells without touching bar_.
  const QPointer<QWidget> bar(bar_);
  if (action)
    action();
  return !bar.isNull();
}

void SwitchStrip::popupMenu(SwitchItem* item) {
  QMenu* menu = item->menu;
  if (menu->actions().isEmpty())
    return;
  const QRect avail = QApplication::desktop()->availableGeometry(bar_);
  // A menu that was never shown has no real size yet, and the fit test below needs one.
  menu->adjustSize();
  const QSize size = menu->size();
  const QRectF r = item->rect;
  QPoint anchor = bar_->mapToGlobal(horizontal() ? QPointF(r.left(), r.bottom()).toPoint()
                                                 : QPointF(r.right(), r.top()).toPoint());
  // A menu that does not fit whole opens upwards: on a horizontal bar its bottom meets the item's
  // top, on a vertical one the item's bottom.
  if (!avail.contains(QRect(anchor, size))) {
    anchor = horizontal() ? bar_->mapToGlobal(r.topLeft().toPoint()) - QPoint(0, size.height())
                          : bar_->mapToGlobal(QPointF(r.right(), r.bottom()).toPoint()) -
                                QPoint(0, size.height());
  }
  menu->popup(anchor);
}
