#include "common/controls/switch_ex.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QMouseEvent>
#include <algorithm>

#include "skin/skin.h"

namespace {

const QString SWITCH_ARROW_DOWN = QString::fromUtf8("\xe2\x96\xbc");
const QString SWITCH_ARROW_RIGHT = QString::fromUtf8("\xe2\x96\xb6");

}  // namespace

CSwitchEx::CSwitchEx(QWidget* parent, Qt::Orientation orientation, QMargins padding)
    : QWidget(parent), orientation_(orientation), padding_(padding) {
  setAttribute(Qt::WA_MouseTracking);
}

CSwitchEx::~CSwitchEx() { ClearAll(); }

void CSwitchEx::setItemSize(int extent) {
  itemSize_ = extent;
  ReCalcItemSize();
  update();
}

void CSwitchEx::changeMode(SwitchMode mode) {
  setFocusPolicy(Qt::NoFocus);
  mode_ = mode;
  ReLayout();
  update();
}

void CSwitchEx::setOrientation(Qt::Orientation orientation) {
  orientation_ = orientation;
  ReLayout();
  update();
}

void CSwitchEx::SetPadding(QMarginsF padding) {
  padding_ = padding;
  ReCalcItemSize();
  update();
}

bool CSwitchEx::owns(SwitchItem* item) const {
  return item && (leading_.contains(item) || trailing_.contains(item));
}

QSizeF CSwitchEx::CalcItemSize(SwitchItem* item) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  QSizeF size;
  if (item->isImage) {
    size = skin->GetBitmapSize(item->image);
  } else {
    QSizeF text = skin->textSize(this, "Switch", item->label);
    if (item->menu) {
      const QSizeF arrow =
          skin->textSize(this, "Switch", horizontal() ? SWITCH_ARROW_DOWN : SWITCH_ARROW_RIGHT);
      text = QSizeF(text.width() + arrow.width(), std::max(text.height(), arrow.height()));
    }
    size = horizontal() ? QSizeF(text.width() + 30, height()) : QSizeF(width(), text.height() + 10);
  }
  return size + QSizeF(padding_.left() + padding_.right(), padding_.top() + padding_.bottom());
}

QSizeF CSwitchEx::fixedOrNatural(SwitchItem* item) {
  const int fixed = itemSize_;
  if (fixed == 0) return CalcItemSize(item);
  return horizontal() ? QSizeF(fixed, height()) : QSizeF(width(), fixed);
}

SwitchItem* CSwitchEx::addItem(SwitchItem* item, bool trailing, int index) {
  QVector<SwitchItem*>& group = trailing ? trailing_ : leading_;
  group.insert(std::clamp(index, 0, group.size()), item);
  ReLayout();
  update();
  return item;
}

SwitchItem* CSwitchEx::AddNormalSwitch(QString label, std::function<void()> action, bool trailing,
                                       QMenu* menu) {
  return AddNormalSwitchByIndex((trailing ? trailing_ : leading_).size(), label, action, trailing,
                                menu);
}

SwitchItem* CSwitchEx::AddNormalSwitchByIndex(int index, QString label,
                                              std::function<void()> action, bool trailing,
                                              QMenu* menu) {
  auto* item = new SwitchItem;
  item->label = label;
  item->action = std::move(action);
  item->menu = menu;
  item->rect.setSize(fixedOrNatural(item));
  return addItem(item, trailing, index);
}

SwitchItem* CSwitchEx::AddImageSwitch(QString label, QString image, QString selectedImage,
                                      std::function<void()> action, bool trailing) {
  auto* item = new SwitchItem;
  item->label = label;
  item->image = image;
  item->selectedImage = selectedImage;
  item->isImage = true;
  item->action = std::move(action);
  const QSizeF natural = CalcItemSize(item);
  const int ratio = std::max(1, metric(QPaintDevice::PdmDevicePixelRatio));
  item->rect.setSize(horizontal() ? QSizeF(int(natural.width()), height() / ratio)
                                  : QSizeF(width() / ratio, int(natural.height())));
  return addItem(item, trailing, (trailing ? trailing_ : leading_).size());
}

SwitchItem* CSwitchEx::AddSeparator(int extent, bool trailing) {
  auto* item = new SwitchItem;
  item->isSeparator = true;
  item->rect.setSize(horizontal() ? QSizeF(extent, height()) : QSizeF(width(), extent));
  return addItem(item, trailing, (trailing ? trailing_ : leading_).size());
}

bool CSwitchEx::ModifySwitch(QString label, QString newLabel, std::function<void()> action) {
  for (SwitchItem* item : leading_ + trailing_) {
    if (item->label != label) continue;
    item->label = newLabel;
    item->action = std::move(action);
    update();
    return true;
  }
  return false;
}

bool CSwitchEx::ModifyImageSwitch(QString label, QString newLabel, QString image,
                                  QString selectedImage, std::function<void()> action) {
  for (SwitchItem* item : leading_ + trailing_) {
    if (item->label != label) continue;
    item->label = newLabel;
    item->image = image;
    item->selectedImage = selectedImage;
    item->action = std::move(action);
    update();
    return true;
  }
  return false;
}

void CSwitchEx::SetItemLabel(SwitchItem* item, QString label) {
  if (!owns(item)) return;
  item->label = label;
  update();
}

void CSwitchEx::ClearAll() {
  qDeleteAll(leading_);
  qDeleteAll(trailing_);
  leading_.clear();
  trailing_.clear();
  firstVisible_ = 0;
  visibleCount_ = 0;
  hoverItem_ = currentItem_ = previousItem_ = nullptr;
  moreVisible_ = false;
  moreRect_ = QRectF();
  update();
}

void CSwitchEx::SetCurSel(SwitchItem* item, bool click) {
  if (!owns(item)) return;
  previousItem_ = currentItem_;
  currentItem_ = item;
  if (click) DoClickItem();
  update();
}

SwitchItem* CSwitchEx::GetCurSel(QString& label) {
  if (currentItem_) label = currentItem_->label;
  return currentItem_;
}

qreal CSwitchEx::GetMinimumSize() {
  qreal largest = 0;
  for (SwitchItem* item : leading_) largest = std::max(largest, along(item->rect.size()));
  qreal tail = 0;
  for (SwitchItem* item : trailing_) tail += along(item->rect.size());
  return kMoreExtent + largest + tail;
}

qreal CSwitchEx::GetMaximumSize() {
  qreal sum = 0;
  for (SwitchItem* item : leading_ + trailing_) sum += along(item->rect.size());
  return sum;
}

void CSwitchEx::ReCalcItemSize() {
  for (SwitchItem* item : leading_ + trailing_) item->rect.setSize(CalcItemSize(item));
  ReLayout();
}

SwitchItem* CSwitchEx::HitTest(QPointF point, bool click) {
  if (moreVisible_ && moreRect_.contains(point)) {
    if (click) {
      const bool back = horizontal() ? point.x() < moreRect_.x() + moreRect_.width() * 0.5
                                     : point.y() < moreRect_.y() + moreRect_.height() * 0.5;
      DoClickMoreItem(back);
    }
    return nullptr;
  }
  for (SwitchItem* item : trailing_)
    if (item->rect.contains(point)) return item;
  const int end = firstVisible_ + visibleCount_;
  for (int i = firstVisible_; i < end && i < leading_.size(); ++i)
    if (leading_[i]->rect.contains(point)) return leading_[i];
  return nullptr;
}

void CSwitchEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  SwitchItem* item = HitTest(QPointF(event->pos()), false);
  if (!item || item->isSeparator) return;
  previousItem_ = currentItem_;
  currentItem_ = item;
  update();
}

void CSwitchEx::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  SwitchItem* item = HitTest(QPointF(event->pos()), true);
  if (item && item == currentItem_) DoClickItem();
}

void CSwitchEx::mouseMoveEvent(QMouseEvent* event) {
  hoverItem_ = HitTest(QPointF(event->pos()), false);
  update();
}

void CSwitchEx::leaveEvent(QEvent*) {
  hoverItem_ = nullptr;
  update();
}

void CSwitchEx::resizeEvent(QResizeEvent*) {
  ReLayout();
  update();
}

void CSwitchEx::DoClickItem() {
  SwitchItem* item = currentItem_;
  if (!item) return;
  if (item->menu) {
    popupMenu(item);
    return;
  }
  // The action may rebuild the bar, which deletes the item holding it.
  const std::function<void()> action = item->action;
  if (action) action();
  update();
}

void CSwitchEx::popupMenu(SwitchItem* item) {
  QMenu* menu = item->menu;
  if (menu->actions().isEmpty()) return;
  const QRect avail = QApplication::desktop()->availableGeometry(this);
  menu->adjustSize();
  const QSize size = menu->size();
  const QRectF r = item->rect;
  QPoint anchor = mapToGlobal(horizontal() ? QPointF(r.left(), r.bottom()).toPoint()
                                           : QPointF(r.right(), r.top()).toPoint());
  if (!avail.contains(QRect(anchor, size))) {
    anchor = horizontal()
                 ? mapToGlobal(r.topLeft().toPoint()) - QPoint(0, size.height())
                 : mapToGlobal(QPointF(r.right(), r.bottom()).toPoint()) - QPoint(0, size.height());
  }
  menu->popup(anchor);
}
