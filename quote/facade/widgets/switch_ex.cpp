/*
 * A bar of clickable items in a leading and a trailing group. Geometry, paging and item storage
 * live in strip_, while the widget keeps the mode, one selection per group, the current item and
 * the hovered one. Adding an item measures it, inserts it and lays the bar out again; a change of
 * mode, orientation or widget size only lays it out. A left press goes through HitTest, which
 * either pages the more button or yields the item that is selected and then performed.
 */
#include "quote/facade/widgets/switch_ex.h"

#include <QMouseEvent>

#include <algorithm>

#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

const QString SWITCH_ARROW_LEFT = QString::fromUtf8("\xe2\x97\x80");
const QString SWITCH_ARROW_RIGHT = QString::fromUtf8("\xe2\x96\xb6");
const QString SWITCH_ARROW_UP = QString::fromUtf8("\xe2\x96\xb2");
const QString SWITCH_ARROW_DOWN = QString::fromUtf8("\xe2\x96\xbc");

namespace {

// The cast is unchecked; it holds because items enter the strip through addItem, which takes this
// namespace's SwitchItem. Null stays null.
SwitchItem* own(::SwitchItem* item) { return static_cast<SwitchItem*>(item); }

// Every item of the strip is one of ours.
void destroyItem(::SwitchItem* item) { delete own(item); }

}  // namespace

// The item owns its menu. deleteLater, unlike delete, lets a menu whose event handler is still
// running finish first.
SwitchItem::~SwitchItem() {
  if (menu)
    menu->deleteLater();
}

CSwitchEx::CSwitchEx(QWidget* parent, Qt::Orientation orientation, QMargins padding)
    : CSwitchEx(COrvexGlobal::Instance(), parent, orientation, padding) {}

CSwitchEx::CSwitchEx(COrvexGlobal& context, QWidget* parent, Qt::Orientation orientation,
                     QMargins padding)
    : QWidget(parent), context_(&context), strip_(this, orientation, padding, &destroyItem) {
  // Without tracking, move events arrive only while a button is held, and the hover state would
  // not follow the pointer.
  setAttribute(Qt::WA_MouseTracking);
}

CSwitchEx::~CSwitchEx() { ClearAll(); }

OrvexSkin::CSkinImplement* CSwitchEx::skin() const { return context_->skin(); }

void CSwitchEx::setItemSize(int extent) {
  strip_.itemSize = extent;
  ReCalcItemSize();
  update();
}

void CSwitchEx::changeMode(SwitchMode mode) {
  // Must be set before ReLayout, which reads it.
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

// Only ModeSwitch asks the strip for a different layout. Labels and images are not measured again
// here; that is ReCalcItemSize's work.
void CSwitchEx::ReLayout() { strip_.layout(mode_ == ModeSwitch); }

// Labels run along a vertical bar, so there too the label's width gives the
// item's extent.
QSizeF CSwitchEx::CalcItemSize(SwitchItem* item) {
  // Without a skin, texts and images measure 0 x 0, so a text item is left with the fixed 30 along
  // the bar plus the padding.
  OrvexSkin::CSkinImplement* s = skin();
  QSizeF size;
  if (item->isImage) {
    size = s ? s->GetBitmapSize(item->image) : QSizeF(0, 0);
  } else {
    QSizeF text = s ? s->textSize(this, "Switch", item->label) : QSizeF(0, 0);
    if (item->menu && s) {
      // A menu label is drawn with its arrow, so the arrow's width counts along the bar in both
      // orientations: a 40-wide label and a 10-wide arrow give 50, and 80 once the 30 below is
      // added.
      const QSizeF arrow =
          s->textSize(this, "Switch", horizontal() ? SWITCH_ARROW_DOWN : SWITCH_ARROW_RIGHT);
      text = QSizeF(text.width() + arrow.width(),
                    horizontal() ? std::max(text.height(), arrow.height()) : text.height());
    }
    // Along the bar the extent is the text width plus 30, across it the widget's own size. In a
    // horizontal bar 24 high, a 40-wide label gives 70 x 24, and padding of 2 on each side makes
    // that 74 x 28.
    size = horizontal() ? QSizeF(text.width() + 30, height()) : QSizeF(width(), text.width() + 30);
  }
  const QMarginsF& pad = strip_.padding;
  return size + QSizeF(pad.left() + pad.right(), pad.top() + pad.bottom());
}

void CSwitchEx::ReCalcItemSize() {
  for (::SwitchItem* item : strip_.leading + strip_.trailing)
    item->rect.setSize(CalcItemSize(own(item)));
  ReLayout();
}

// Appends to the end of the chosen group. The item's size must be set beforehand, because the
// layout runs at once. The strip holds the item from here on, and the returned pointer is only a
// handle to it.
SwitchItem* CSwitchEx::addItem(SwitchItem* item, bool trailing) {
  strip_.insert(item, trailing, (trailing ? strip_.trailing : strip_.leading).size());
  ReLayout();
  update();
  return item;
}

SwitchItem* CSwitchEx::AddNormalSwitch(QString label, std::function<void()> action, bool trailing,
                                       QMenu* menu) {
  auto* item = new SwitchItem;
  item->label = label;
  item->action = std::move(action);
  item->menu = menu;
  // Zero means no fixed extent, so the label decides. Label and menu are filled in above because
  // CalcItemSize reads both.
  const int fixed = strip_.itemSize;
  item->rect.setSize(fixed == 0 ? CalcItemSize(item) : strip_.alongBar(fixed));
  return addItem(item, trailing);
}

SwitchItem* CSwitchEx::AddImageSwitch(QString label, QString image, QString selectedImage,
                                      std::function<void()> action, bool trailing) {
  auto* item = new SwitchItem;
  item->label = label;
  item->image = image;
  item->selectedImage = selectedImage;
  // Must be set before CalcItemSize, which would otherwise measure the label instead of the
  // bitmap.
  item->isImage = true;
  item->action = std::move(action);
  item->rect.setSize(strip_.imageSize(CalcItemSize(item)));
  return addItem(item, trailing);
}

SwitchItem* CSwitchEx::AddSeparator(int extent, bool trailing) {
  auto* item = new SwitchItem;
  item->isSeparator = true;
  item->rect.setSize(strip_.alongBar(extent));
  return addItem(item, trailing);
}

void CSwitchEx::SetItemLabel(SwitchItem* item, QString label) {
  // An item the strip does not hold is ignored, here and in the two setters below, so nothing is
  // written through a stale handle.
  if (!strip_.owns(item))
    return;
  item->label = label;
  update();
}

void CSwitchEx::SetItemImage(SwitchItem* item, QString image, QString selectedImage) {
  if (!strip_.owns(item))
    return;
  item->isImage = true;
  item->image = image;
  item->selectedImage = selectedImage;
  update();
}

void CSwitchEx::SetItemAction(SwitchItem* item, std::function<void()> action) {
  if (strip_.owns(item))
    item->action = std::move(action);
}

void CSwitchEx::ClearAll() {
  // These pointers refer to items of the strip and must be dropped before it is cleared, or later
  // painting and clicks would use destroyed items.
  leadingSelection_ = trailingSelection_ = currentItem_ = hoverItem_ = nullptr;
  strip_.clear();
  update();
}

// Each group keeps its own selection, so choosing a trailing item leaves the leading one selected.
// With `click` the action runs inside this call, after currentItem_ has moved, because DoClickItem
// acts on that member.
void CSwitchEx::SetCurSel(SwitchItem* item, bool click) {
  if (strip_.isLeading(item))
    leadingSelection_ = item;
  else if (strip_.isTrailing(item))
    trailingSelection_ = item;
  else
    return;
  currentItem_ = item;
  if (click)
    DoClickItem(false);
  update();
}

// Indexes run through the leading group first and count separators: with 3 leading and 2 trailing
// items, 3 is the first trailing item and 5 is refused.
bool CSwitchEx::SetCurSel(int index, bool click) {
  const int leading = strip_.leading.size();
  if (index < 0 || index >= leading + strip_.trailing.size())
    return false;
  SetCurSel(own(index < leading ? strip_.leading[index] : strip_.trailing[index - leading]),
            click);
  return true;
}

void CSwitchEx::ClearCurSel() {
  leadingSelection_ = trailingSelection_ = currentItem_ = nullptr;
  update();
}

SwitchItem* CSwitchEx::GetCurItem(bool* isLeading) {
  if (isLeading)
    *isLeading = currentItem_ == leadingSelection_;
  return currentItem_;
}

QRectF CSwitchEx::GetCurItemRect(bool* isLeading) {
  SwitchItem* item = GetCurItem(isLeading);
  return item ? item->rect : QRectF();
}

// The index is within the item's own group, not the running one SetCurSel takes: with 3 leading
// items, the first trailing item gives 0 here and 3 there. The result is -1 when no item is
// current.
int CSwitchEx::GetCurSel(bool* isLeading) {
  GetCurItem(isLeading);
  if (!currentItem_)
    return -1;
  if (currentItem_ == leadingSelection_)
    return strip_.leading.indexOf(currentItem_);
  if (currentItem_ == trailingSelection_)
    return strip_.trailing.indexOf(currentItem_);
  return -1;
}

void CSwitchEx::DoClickItem(bool) {
  if (strip_.perform(currentItem_))
    update();
}

qreal CSwitchEx::GetMinimumSize() { return strip_.minimumSize(); }

qreal CSwitchEx::GetMaximumSize() { return strip_.maximumSize(); }

// The more button is tested before the items, so it wins where they overlap. It yields null
// whether or not it pages, and only `click` makes it page, which lets mouse moves share this test.
SwitchItem* CSwitchEx::HitTest(QPointF point, bool click) {
  if (strip_.onMoreButton(point)) {
    if (click)
      DoClickMoreItem(strip_.inBackHalf(point));
    return nullptr;
  }
  return own(strip_.itemAt(point));
}

void CSwitchEx::DoClickMoreItem(bool back) {
  if (strip_.page(back))
    update();
}

// A press pages the more button or performs the item at once.
void CSwitchEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  SwitchItem* item = HitTest(QPointF(event->pos()), true);
  if (!item || item->isSeparator)
    return;
  currentItem_ = item;
  (strip_.isLeading(item) ? leadingSelection_ : trailingSelection_) = item;
  update();
  // Comes last because the action may call ClearAll, after which `item` must not be used.
  DoClickItem(true);
}

// The press has already done the work. The empty override also keeps the release from passing on
// to the parent, as QWidget's own handler would let it.
void CSwitchEx::mouseReleaseEvent(QMouseEvent*) {}

void CSwitchEx::mouseMoveEvent(QMouseEvent* event) {
  setCursor(Qt::ArrowCursor);
  hoverItem_ = HitTest(QPointF(event->pos()), false);
  update();
}

void CSwitchEx::leaveEvent(QEvent*) {
  // No move event arrives once the pointer is outside, so the highlight has to be dropped here.
  hoverItem_ = nullptr;
  update();
}

void CSwitchEx::resizeEvent(QResizeEvent*) {
  ReLayout();
  update();
}

}  // namespace Orvex
