/*
 * Runs a bar of selectable items: it measures them against the skin, hands them to strip_ for
 * placing and turns mouse events into selection, actions and paging. An item is sized before it
 * enters the strip; ReLayout then adjusts the text widths and lets the strip position the items.
 * ReLayout does not repaint, so whoever starts a change also calls update. currentItem_,
 * previousItem_ and hoverItem_ point at items the strip holds and must be cleared together with
 * them.
 */
#include "common/controls/switch_ex.h"

#include <QMouseEvent>
#include <algorithm>

#include "skin/skin.h"

namespace {

const QString SWITCH_ARROW_DOWN = QString::fromUtf8("\xe2\x96\xbc");
const QString SWITCH_ARROW_RIGHT = QString::fromUtf8("\xe2\x96\xb6");
// The room a horizontal text item has beside its text.
constexpr int kTextRoom = 30;

void destroyItem(SwitchItem* item) { delete item; }

}  // namespace

CSwitchEx::CSwitchEx(QWidget* parent, Qt::Orientation orientation, QMargins padding)
    : QWidget(parent), strip_(this, orientation, padding, &destroyItem) {
  // Without tracking, move events arrive only while a button is held, and hovering would not show.
  setAttribute(Qt::WA_MouseTracking);
}

CSwitchEx::~CSwitchEx() { ClearAll(); }

void CSwitchEx::setItemSize(int extent) {
  strip_.itemSize = extent;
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
  strip_.orientation = orientation;
  ReLayout();
  update();
}

void CSwitchEx::SetPadding(QMarginsF padding) {
  strip_.padding = padding;
  ReCalcItemSize();
  update();
}

void CSwitchEx::ReLayout() {
  // Widths must be settled first, as the strip positions items by their rectangles.
  fitTextItems();
  strip_.layout(mode_ == ModeSwitch);
}

void CSwitchEx::setLeastTextRoom(int least) {
  // Turned off: the text items back at their natural widths.
  if (least <= 0 && leastTextRoom_ > 0)
    for (SwitchItem* item : strip_.leading + strip_.trailing)
      if (!item->isImage && !item->isSeparator) item->rect.setWidth(fixedOrNatural(item).width());
  // At 0 fitTextItems returns at once, which is why the loop above has to undo any narrowing
  // itself.
  leastTextRoom_ = std::max(least, 0);
  ReLayout();
  update();
}

// Measures text anew on each call, so narrowed items regain their width when the bar grows. With a
// least room of 10 each text item can give 20: two of 100 on a bar of 180 exceed it by 20 out of
// 40 spare, so share is 0.5 and both become 90. On a bar of 140 the share stops at 1, both become
// 80, and the remaining excess is left to strip_.layout.
void CSwitchEx::fitTextItems() {
  if (leastTextRoom_ <= 0 || !horizontal() || strip_.itemSize != 0 || mode_ == ModeSwitch) return;
  const QVector<SwitchItem*> items = strip_.leading + strip_.trailing;
  QVector<qreal> natural;
  qreal total = 0, spare = 0;
  for (SwitchItem* item : items) {
    const bool text = !item->isImage && !item->isSeparator;
    natural << (text ? CalcItemSize(item).width() : item->rect.width());
    total += natural.back();
    if (text) spare += std::max(0, kTextRoom - leastTextRoom_);
  }
  // Every text item gives up the same share of what it may give.
  const qreal share = spare > 0 ? std::clamp(total - width(), qreal(0), spare) / spare : 0;
  for (int i = 0; i < items.size(); ++i) {
    SwitchItem* item = items.at(i);
    if (!item->isImage && !item->isSeparator)
      item->rect.setWidth(natural.at(i) - share * std::max(0, kTextRoom - leastTextRoom_));
  }
}

// Along a horizontal bar, a text of 50 with an arrow of 12 and padding of 2 on either side needs
// 50 + 12 + 30 + 4 = 96; across it the item takes the bar's height plus padding. A vertical bar
// swaps the roles, with 10 px added to the text height.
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
    size = horizontal() ? QSizeF(text.width() + kTextRoom, height()) : QSizeF(width(), text.height() + 10);
  }
  const QMarginsF& pad = strip_.padding;
  return size + QSizeF(pad.left() + pad.right(), pad.top() + pad.bottom());
}

// A fixed size of 0 stands for natural measuring.
QSizeF CSwitchEx::fixedOrNatural(SwitchItem* item) {
  const int fixed = strip_.itemSize;
  return fixed == 0 ? CalcItemSize(item) : strip_.alongBar(fixed);
}

SwitchItem* CSwitchEx::addItem(SwitchItem* item, bool trailing, int index) {
  strip_.insert(item, trailing, index);
  ReLayout();
  update();
  return item;
}

SwitchItem* CSwitchEx::AddNormalSwitch(QString label, std::function<void()> action, bool trailing,
                                       QMenu* menu) {
  return AddNormalSwitchByIndex((trailing ? strip_.trailing : strip_.leading).size(), label,
                                action, trailing, menu);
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
  // Set before CalcItemSize, which picks between bitmap and text by this flag.
  item->isImage = true;
  item->action = std::move(action);
  item->rect.setSize(strip_.imageSize(CalcItemSize(item)));
  return addItem(item, trailing, (trailing ? strip_.trailing : strip_.leading).size());
}

SwitchItem* CSwitchEx::AddSeparator(int extent, bool trailing) {
  auto* item = new SwitchItem;
  item->isSeparator = true;
  item->rect.setSize(strip_.alongBar(extent));
  return addItem(item, trailing, (trailing ? strip_.trailing : strip_.leading).size());
}

// Changes the first item with this label, leading group before trailing; later duplicates stay as
// they are. False means nothing matched.
bool CSwitchEx::ModifySwitch(QString label, QString newLabel, std::function<void()> action) {
  for (SwitchItem* item : strip_.leading + strip_.trailing) {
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
  for (SwitchItem* item : strip_.leading + strip_.trailing) {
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
  if (!strip_.owns(item)) return;
  item->label = label;
  update();
}

void CSwitchEx::ClearAll() {
  // Dropped before the strip releases the items, so no pointer to a deleted item is left for
  // painting or mouse handling.
  hoverItem_ = currentItem_ = previousItem_ = nullptr;
  strip_.clear();
  update();
}

void CSwitchEx::SetCurSel(SwitchItem* item, bool click) {
  // An item the strip does not hold leaves the selection as it was.
  if (!strip_.owns(item)) return;
  previousItem_ = currentItem_;
  currentItem_ = item;
  if (click) DoClickItem();
  update();
}

// With nothing selected, label keeps the caller's value and the result is null.
SwitchItem* CSwitchEx::GetCurSel(QString& label) {
  if (currentItem_) label = currentItem_->label;
  return currentItem_;
}

qreal CSwitchEx::GetMinimumSize() { return strip_.minimumSize(); }

qreal CSwitchEx::GetMaximumSize() { return strip_.maximumSize(); }

void CSwitchEx::ReCalcItemSize() {
  for (SwitchItem* item : strip_.leading + strip_.trailing) item->rect.setSize(CalcItemSize(item));
  ReLayout();
}

// The more button is tested before the items, and only a call with click set turns the page;
// presses and moves pass false.
SwitchItem* CSwitchEx::HitTest(QPointF point, bool click) {
  if (strip_.onMoreButton(point)) {
    if (click) DoClickMoreItem(strip_.inBackHalf(point));
    return nullptr;
  }
  return strip_.itemAt(point);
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
  // The press already made its item current, so leaving it before the release skips the action but
  // keeps the selection.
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
  if (strip_.perform(currentItem_)) update();
}

void CSwitchEx::DoClickMoreItem(bool back) {
  if (strip_.page(back)) update();
}
