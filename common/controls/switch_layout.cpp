// Layouts of CSwitchEx: show-all, paged with the more button, equal share.
#include "common/controls/switch_ex.h"

// Sets position and extent along the bar and stretches the item across it; the position across
// stays as it was.
void CSwitchEx::place(SwitchItem* item, qreal pos, qreal extent) {
  QRectF& r = item->rect;
  if (horizontal()) {
    r.moveLeft(pos);
    r.setWidth(extent);
    r.setHeight(height());
  } else {
    r.moveTop(pos);
    r.setHeight(extent);
    r.setWidth(width());
  }
}

void CSwitchEx::ReLayout() {
  // An empty bar must stop here, or ReLayoutSwitch would divide by zero items.
  if (leading_.isEmpty() && trailing_.isEmpty()) return;
  if (mode_ == ModeSwitch)
    ReLayoutSwitch();
  else if (barExtent() >= GetMaximumSize())
    ReLayoutShowAll();
  else
    ReLayoutMoreButton();
}

// Trailing items from the far end inwards; returns where the group starts.
qreal CSwitchEx::placeTrailing() {
  // The first trailing item ends up outermost: on a bar of 300, extents 40 and 60 land at 260 and
  // 200, and 200 is returned.
  qreal p = barExtent();
  for (SwitchItem* item : trailing_) {
    const qreal extent = along(item->rect.size());
    p -= extent;
    place(item, p, extent);
  }
  return p;
}

void CSwitchEx::ReLayoutShowAll() {
  moreVisible_ = false;
  moreRect_ = QRectF();
  firstVisible_ = 0;
  visibleCount_ = leading_.size();
  placeTrailing();
  qreal x = 0;
  for (SwitchItem* item : leading_) {
    const qreal extent = along(item->rect.size());
    place(item, x, extent);
    x += extent;
  }
}

void CSwitchEx::ReLayoutMoreButton() {
  moreVisible_ = true;
  const qreal room = placeTrailing() - kMoreExtent;
  moreRect_ =
      horizontal() ? QRectF(room, 0, kMoreExtent, height()) : QRectF(0, room, width(), kMoreExtent);
  int first = std::min<int>(firstVisible_, leading_.size());
  qreal sum = 0;
  for (int i = first; i < leading_.size(); ++i) sum += along(leading_[i]->rect.size());
  // Pages back while the item before still fits, so freed room is used: with four items of 50,
  // room 122 and first 3, it stops at 2, as three items need 150.
  while (first > 0 && room > sum + along(leading_[first - 1]->rect.size())) {
    --first;
    sum += along(leading_[first]->rect.size());
  }
  firstVisible_ = first;
  int count = 0;
  qreal total = 0;
  for (int i = first; i < leading_.size(); ++i) {
    const qreal extent = along(leading_[i]->rect.size());
    total += extent;
    // An exact fit stays visible; items beyond the break keep their former rectangles.
    if (total > room) break;
    ++count;
    place(leading_[i], total - extent, extent);
  }
  visibleCount_ = count;
}

// A bar of 300 with two leading items and one trailing gives each 100; trailing items follow the
// leading ones forwards, unlike in placeTrailing.
void CSwitchEx::ReLayoutSwitch() {
  firstVisible_ = 0;
  moreVisible_ = false;
  moreRect_ = QRectF();
  const int n = leading_.size() + trailing_.size();
  const qreal share = barExtent() / n;
  qreal sum = 0;
  for (SwitchItem* item : leading_) {
    place(item, sum, share);
    sum += share;
  }
  visibleCount_ = leading_.size();
  // The trailing group shares the rest of the bar equally.
  if (trailing_.isEmpty()) return;
  const qreal rest = (barExtent() - sum) / trailing_.size();
  for (SwitchItem* item : trailing_) {
    place(item, sum, rest);
    sum += rest;
  }
}

void CSwitchEx::DoClickMoreItem(bool back) {
  const int before = firstVisible_;
  if (back && firstVisible_ >= 1)
    --firstVisible_;
  else if (!back && firstVisible_ + visibleCount_ < leading_.size())
    ++firstVisible_;
  // At either end of the group nothing moves, so no new layout is needed.
  if (firstVisible_ == before) return;
  ReLayout();
  update();
}
