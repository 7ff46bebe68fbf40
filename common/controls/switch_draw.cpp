// Drawing of CSwitchEx: background, more button, separators and the items
// of each mode, all through skin keys.
#include <QPainter>

#include "common/controls/switch_ex.h"
#include "common/controls/switch_paint.h"
#include "skin/skin.h"

namespace {

using switchpaint::inner;
using switchpaint::kSingleLine;
// Breaks between any two characters, so that a rectangle one character wide stacks the label
// downwards.
constexpr int kWrapDown = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWrapAnywhere;

OrvexSkin::CSkin* skin() { return OrvexSkin::CSkin::Instance(); }

}  // namespace

// Keys and switches of the framed family (modes 2, 3, 5, 7, 8).
struct CSwitchEx::Keys {
  // The braces in the Draw routines fill these fields by position, so a new field or another order
  // means changing all five lists.
  const char* frame;  // null: no frame
  const char* font;
  const char* bgSelect;
  const char* fgSelect;
  const char* bgHover;
  const char* fgHover;
  const char* bgNormal;  // null: no fill
  const char* fgNormal;
  bool verticalText;
  bool images;
  // When set, a menu item with images shows its label and arrow; otherwise the image wins if
  // images is on, and no arrow is drawn.
  bool menuFirst;
  bool innerText;
  bool selectionLine;
};

// The selected item stays Selected under the mouse, as that test comes first.
int CSwitchEx::stateOf(const SwitchItem* item) const {
  using switchpaint::State;
  return int(item == currentItem_ ? State::Selected
             : item == hoverItem_ ? State::Hover
                                  : State::Normal);
}

void CSwitchEx::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawBackground(p);
  DrawMoreButton(p);
  for (SwitchItem* item : strip_.shown()) DrawItem(p, item);
}

// One pixel short of the bar's height.
void CSwitchEx::DrawBackground(QPainter& p) {
  if (!backgroundEnabled_) return;
  // A bar 30 px high gets a rectangle 29 px high, whose bottom edge at y 29 still lies on the
  // widget's last pixel row.
  switchpaint::background(*skin(), p, QRectF(0, 0, width(), height() - 1), mode_);
}

void CSwitchEx::setBackgroundColorEnable(bool on) {
  backgroundEnabled_ = on;
  update();
}

void CSwitchEx::DrawMoreButton(QPainter& p) { switchpaint::moreButton(*skin(), p, strip_, mode_); }

void CSwitchEx::DrawItem(QPainter& p, SwitchItem* item) {
  // Handled before the mode is looked at, so a separator is drawn even in a mode where text items
  // draw nothing.
  if (item->isSeparator) return DrawSeparator(p, item);
  switch (mode_) {
    case ModeSwitch:
      return DrawSwith(p, item);
    case ModeButton:
      return DrawButton(p, item);
    case ModeFlatButton:
      return DrawFlatButton(p, item);
    case ModeFlatBlue:
      return DrawFlatBlue(p, item);
    case ModeIKButton:
      return DrawModeIKButton(p, item);
    case ModeImageButton:
      return DrawImageButton(p, item);
    case ModeNavButton:
      return DrawNavButton(p, item);
    case ModeCaptionButton:
      return DrawCaptionButton(p, item);
    default:
      return;
  }
}

void CSwitchEx::DrawSeparator(QPainter& p, SwitchItem* item) {
  switchpaint::separator(*skin(), p, strip_, item);
}

// Draws the frame, then exactly one of menu label, image or plain label. Only a plain label gets
// state colours, a fill and the selection line; a menu label stays in the normal colour even while
// selected or hovered.
void CSwitchEx::drawFramed(QPainter& p, SwitchItem* item, const Keys& k) {
  const QRectF pad = strip_.padded(item);
  if (!pad.intersects(QRectF(rect()))) return;
  if (k.frame) skin()->drawRect(p, pad, k.frame, Qt::SolidLine, 1.0);
  QRectF textRect = k.innerText ? inner(pad) : pad;
  int flags = kSingleLine;
  if (k.verticalText && !horizontal()) {
    // Narrows the rectangle to the width of one full character, centred: with a width of 40 and a
    // character of 16, d is 12, leaving 16 between two margins of 12.
    const qreal c = skin()->textSize(this, k.font, QStringLiteral("一")).width();
    const qreal d = (textRect.width() - c) * 0.5;
    textRect.adjust(d, 0, -d, 0);
    flags = kWrapDown;
  }
  const bool image = k.images && item->isImage;
  const bool menu = item->menu != nullptr;
  if (k.menuFirst && menu) {
    skin()->drawText(p, textRect, flags, k.fgNormal, k.font, switchpaint::menuLabel(strip_, item));
    return;
  }
  if (image) {
    skin()->drawImage(p, inner(pad), item == currentItem_ ? item->selectedImage : item->image, 1, 0,
                      false, false);
    return;
  }
  if (menu && !k.menuFirst) {
    skin()->drawText(p, textRect, flags, k.fgNormal, k.font, switchpaint::menuLabel(strip_, item));
    return;
  }
  const auto state = switchpaint::State(stateOf(item));
  const char* bg = switchpaint::byState(state, k.bgSelect, k.bgHover, k.bgNormal);
  const char* fg = switchpaint::byState(state, k.fgSelect, k.fgHover, k.fgNormal);
  // The key is null for a caption item that is neither selected nor hovered, and the bar's
  // background then shows through.
  if (bg) skin()->fillRect(p, inner(pad), bg);
  skin()->drawText(p, textRect, flags, fg, k.font, item->label);
  if (k.selectionLine && item == currentItem_) {
    // Shifted by its own extent less 2, the rectangle overlaps the item's inner area only along
    // the last 2 px: at an inner height of 28 it moves down by 26.
    QRectF line = inner(pad);
    if (horizontal())
      line.translate(0, line.height() - 2);
    else
      line.translate(line.width() - 2, 0);
    skin()->fillRect(p, line, "SwitchSelLine");
  }
}

void CSwitchEx::DrawButton(QPainter& p, SwitchItem* item) {
  drawFramed(
      p, item,
      {"SwitchBorder", "Switch", "SwitchBgSelect", "SwitchFgSelect", "SwitchBgHover",
       "SwitchFgHover", "SwitchBgNormal", "SwitchFgNormal", true, true, false, false, false});
}

// Same keys as DrawButton, without the frame.
void CSwitchEx::DrawFlatButton(QPainter& p, SwitchItem* item) {
  drawFramed(
      p, item,
      {nullptr, "Switch", "SwitchBgSelect", "SwitchFgSelect", "SwitchBgHover", "SwitchFgHover",
       "SwitchBgNormal", "SwitchFgNormal", true, true, false, false, false});
}

// Image items show their label here.
void CSwitchEx::DrawModeIKButton(QPainter& p, SwitchItem* item) {
  drawFramed(
      p, item,
      {"SwitchBorder", "Switch", "SwitchBgSelect", "SwitchFgSelect", "SwitchBgHover",
       "SwitchFgHover", "SwitchBgNormal", "SwitchFgNormal", false, false, false, true, false});
}

// The one framed mode where a menu outranks an image and the selected item gets a line.
void CSwitchEx::DrawNavButton(QPainter& p, SwitchItem* item) {
  drawFramed(p, item,
             {"NavSwitchBorder", "NavSwitch", "NavSwitchBgSelect", "NavSwitchFgSelect",
              "NavSwitchBgHover", "NavSwitchFgHover", "NavSwitchBgNormal", "NavSwitchFgNormal",
              true, true, true, false, true});
}

void CSwitchEx::DrawCaptionButton(QPainter& p, SwitchItem* item) {
  drawFramed(p, item,
             {nullptr, "SwitchCaption", "SwitchBgSelect", "SwitchFgSelect", "SwitchBgHover",
              "SwitchFgHover", nullptr, "SwitchFgNormal", true, true, false, false, false});
}

// Works on the bare item rectangle, so the strip with its padding is not passed.
void CSwitchEx::DrawSwith(QPainter& p, SwitchItem* item) {
  switchpaint::segment(*skin(), p, QRectF(rect()), item, switchpaint::State(stateOf(item)));
}

void CSwitchEx::DrawFlatBlue(QPainter& p, SwitchItem* item) {
  switchpaint::flatBlue(*skin(), p, strip_, QRectF(rect()), item,
                        switchpaint::State(stateOf(item)));
}

void CSwitchEx::DrawImageButton(QPainter& p, SwitchItem* item) {
  const QRectF pad = strip_.padded(item);
  // A text item draws nothing in this mode; an image fills the whole padded rectangle, where
  // drawFramed keeps 1 px free on each side.
  if (!item->isImage || !pad.intersects(QRectF(rect()))) return;
  skin()->drawImage(p, pad, item == currentItem_ ? item->selectedImage : item->image, 1, 0, false,
                    false);
}
