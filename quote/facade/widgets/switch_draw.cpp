// Drawing of Orvex::CSwitchEx: the shared background, more button,
// separators and modes 1 and 4, and the bar's own framed modes (labels
// rotated along a vertical bar), IK and image buttons and strategy tabs.
#include <QPainter>

#include "common/controls/switch_paint.h"
#include "quote/facade/widgets/switch_ex.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

using switchpaint::byState;
using switchpaint::inner;
using switchpaint::kSingleLine;
using switchpaint::State;

// The rectangle `r` as seen after rotating the painter by 270 degrees, so
// text drawn in it reads from bottom to top across the same pixels.
QRectF rotated(const QRectF& r) {
  return QRectF(-(r.y() + r.height()), r.x(), r.height(), r.width());
}

}  // namespace

// Keys of the framed family (modes 2, 3, 7, 8).
struct CSwitchEx::Keys {
  const char* frame;  // null: no frame
  const char* font;
  const char* bgSelect;
  const char* fgSelect;
  const char* bgHover;
  const char* fgHover;
  const char* bgNormal;  // null: no fill
  const char* fgNormal;
  bool selectionLine;
};

bool CSwitchEx::isSelected(const SwitchItem* item) const {
  return item == leadingSelection_ || item == trailingSelection_;
}

int CSwitchEx::stateOf(const SwitchItem* item) const {
  return int(isSelected(item)       ? State::Selected
             : item == hoverItem_ ? State::Hover
                                  : State::Normal);
}

void CSwitchEx::paintEvent(QPaintEvent*) {
  if (!skin())
    return;
  QPainter p(this);
  DrawBackground(p);
  DrawMoreButton(p);
  for (::SwitchItem* item : strip_.shown())
    DrawItem(p, static_cast<SwitchItem*>(item));
}

// The whole bar.
void CSwitchEx::DrawBackground(QPainter& p) {
  switchpaint::background(*skin(), p, QRectF(0, 0, width(), height()), mode_);
}

void CSwitchEx::DrawMoreButton(QPainter& p) { switchpaint::moreButton(*skin(), p, strip_, mode_); }

void CSwitchEx::DrawItem(QPainter& p, SwitchItem* item) {
  if (item->isSeparator)
    return DrawSeparator(p, item);
  switch (mode_) {
    case ModeSwitch: return DrawSwith(p, item);
    case ModeButton: return DrawButton(p, item);
    case ModeFlatButton: return DrawFlatButton(p, item);
    case ModeFlatBlue: return DrawFlatBlue(p, item);
    case ModeIKButton: return DrawModeIKButton(p, item);
    case ModeImageButton: return DrawImageButton(p, item);
    case ModeNavButton: return DrawNavButton(p, item);
    case ModeCaptionButton: return DrawCaptionButton(p, item);
    case ModeStrategySwitch: return DrawStrategySwitch(p, item);
    default: return;
  }
}

void CSwitchEx::DrawSeparator(QPainter& p, SwitchItem* item) {
  switchpaint::separator(*skin(), p, strip_, item);
}

void CSwitchEx::DrawSwith(QPainter& p, SwitchItem* item) {
  switchpaint::segment(*skin(), p, QRectF(rect()), item, State(stateOf(item)));
}

void CSwitchEx::DrawFlatBlue(QPainter& p, SwitchItem* item) {
  switchpaint::flatBlue(*skin(), p, strip_, QRectF(rect()), item, State(stateOf(item)));
}

// Images first, unrotated; menus with their arrow and no fill; otherwise
// the state's fill and label. Fills and labels use the inner rectangle,
// seen rotated along a vertical bar.
void CSwitchEx::drawFramed(QPainter& p, SwitchItem* item, const Keys& k) {
  OrvexSkin::CSkinImplement& s = *skin();
  const QRectF pad = strip_.padded(item);
  if (!pad.intersects(QRectF(rect())))
    return;
  if (k.frame)
    s.drawRect(p, pad, k.frame, Qt::SolidLine, 1.0);
  const QRectF in = inner(pad);
  if (item->isImage) {
    s.drawImage(p, in, isSelected(item) ? item->selectedImage : item->image, 1, 0, false, false);
    return;
  }
  QRectF r = in;
  if (!horizontal()) {
    p.save();
    p.rotate(270);
    r = rotated(in);
  }
  if (item->menu) {
    s.drawText(p, r, kSingleLine, k.fgNormal, k.font, switchpaint::menuLabel(strip_, item));
  } else {
    const State state = State(stateOf(item));
    const char* bg = byState(state, k.bgSelect, k.bgHover, k.bgNormal);
    const char* fg = byState(state, k.fgSelect, k.fgHover, k.fgNormal);
    if (bg)
      s.fillRect(p, r, bg);
    s.drawText(p, r, kSingleLine, fg, k.font, item->label);
    // The last 2 pixels of the inner rectangle across the bar, and beyond.
    if (k.selectionLine && state == State::Selected)
      s.fillRect(p, r.translated(0, r.height() - 2), "SwitchSelLine");
  }
  if (!horizontal())
    p.restore();
}

void CSwitchEx::DrawButton(QPainter& p, SwitchItem* item) {
  drawFramed(p, item,
             {"SwitchBorder", "Switch", "SwitchBgSelect", "SwitchFgSelect", "SwitchBgHover",
              "SwitchFgHover", "SwitchBgNormal", "SwitchFgNormal", false});
}

void CSwitchEx::DrawFlatButton(QPainter& p, SwitchItem* item) {
  drawFramed(p, item,
             {nullptr, "Switch", "SwitchBgSelect", "SwitchFgSelect", "SwitchBgHover",
              "SwitchFgHover", "SwitchBgNormal", "SwitchFgNormal", false});
}

void CSwitchEx::DrawNavButton(QPainter& p, SwitchItem* item) {
  drawFramed(p, item,
             {"NavSwitchBorder", "NavSwitch", "NavSwitchBgSelect", "NavSwitchFgSelect",
              "NavSwitchBgHover", "NavSwitchFgHover", "NavSwitchBgNormal", "NavSwitchFgNormal",
              true});
}

void CSwitchEx::DrawCaptionButton(QPainter& p, SwitchItem* item) {
  drawFramed(p, item,
             {nullptr, "SwitchCaption", "SwitchBgSelect", "SwitchFgSelect", "SwitchBgHover",
              "SwitchFgHover", nullptr, "SwitchFgNormal", false});
}

// The padded rectangle filled by state, its label, and its frame last;
// image items show their label.
void CSwitchEx::DrawModeIKButton(QPainter& p, SwitchItem* item) {
  OrvexSkin::CSkinImplement& s = *skin();
  const QRectF pad = strip_.padded(item);
  if (!pad.intersects(QRectF(rect())))
    return;
  if (item->menu) {
    s.drawText(p, pad, kSingleLine, "SwitchFgNormal", "Switch",
               switchpaint::menuLabel(strip_, item));
  } else {
    const State state = State(stateOf(item));
    s.fillRect(p, pad, byState(state, "SwitchBgSelect", "SwitchBgHover", "SwitchBgNormal"));
    s.drawText(p, pad, kSingleLine,
               byState(state, "SwitchFgSelect", "SwitchFgHover", "SwitchFgNormal"), "Switch",
               item->label);
  }
  s.drawRect(p, pad, "SwitchBorder", Qt::SolidLine, 1.0);
}

void CSwitchEx::DrawImageButton(QPainter& p, SwitchItem* item) {
  if (!item->isImage || !item->rect.intersects(QRectF(rect())))
    return;
  skin()->drawImage(p, strip_.padded(item), isSelected(item) ? item->selectedImage : item->image,
                    1, 0, false, false);
}

// Strategy tabs: no background; the selected label underlined by a 2-pixel
// line inset 5 pixels at each end.
void CSwitchEx::DrawStrategySwitch(QPainter& p, SwitchItem* item) {
  OrvexSkin::CSkinImplement& s = *skin();
  const QRectF r = item->rect;
  if (!r.intersects(QRectF(rect())))
    return;
  const State state = State(stateOf(item));
  if (state == State::Selected) {
    s.drawText(p, r, kSingleLine, "StrategySwitchFgSelect", "NavSwitchSel", item->label);
    const QRectF in = inner(strip_.padded(item));
    s.fillRect(p, QRectF(in.x() + 5, in.y() + in.height() - 2, in.width() - 10, 2),
               "StrategySwitchSelLine");
  } else {
    s.drawText(p, r, kSingleLine,
               state == State::Hover ? "StrategySwitchFgHover" : "StrategySwitchFgNormal",
               "NavSwitch", item->label);
  }
}

}  // namespace Orvex
