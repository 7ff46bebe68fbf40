#pragma once
// Drawing that both switch bars share, over either skin interface (the
// facade OrvexSkin::CSkin or the engine OrvexSkin::CSkinImplement, which
// offer fillRect, drawRect, drawLine and drawText alike): the bar
// background, the more button, separators, and the segmented (1) and flat
// blue (4) modes. The framed modes differ between the bars and are theirs.

#include <QPainter>
#include <QString>

#include "common/controls/switch_strip.h"

namespace switchpaint {

enum class State { Normal, Hover, Selected };

// Modes as the bars number them.
enum Mode { Switch = 1, FlatBlue = 4, ImageButton = 6, NavButton = 7, CaptionButton = 8 };

constexpr int kSingleLine = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;

inline QString glyph(const char* utf8) { return QString::fromUtf8(utf8); }

// The rectangle one pixel inside `r`.
inline QRectF inner(const QRectF& r) { return r.adjusted(1, 1, -1, -1); }

// The key of `state` among the selected, hover and normal ones.
inline const char* byState(State state, const char* selected, const char* hover,
                           const char* normal) {
  return state == State::Selected ? selected : state == State::Hover ? hover : normal;
}

// The label of an item with a menu: an up arrow across a horizontal bar, a
// right arrow along a vertical one.
inline QString menuLabel(const SwitchStrip& s, const SwitchItem* item) {
  return item->label + glyph(s.horizontal() ? "\xe2\x96\xb2" : "\xe2\x96\xb6");
}

// Modes 1 to 4 and 7 fill and frame `back`; the others leave it.
template <class Skin>
void background(Skin& skin, QPainter& p, const QRectF& back, int mode) {
  if (mode >= Switch && mode <= FlatBlue) {
    skin.fillRect(p, back, "SwitchBackground");
    skin.drawRect(p, back, "SwitchBorder", Qt::SolidLine, 1.0);
  } else if (mode == NavButton) {
    skin.fillRect(p, back, "NavSwitchBg");
    skin.drawRect(p, back, "NavSwitchBorder", Qt::SolidLine, 1.0);
  }
}

// Two halves, each drawn disabled when a page step that way would not move.
template <class Skin>
void moreButton(Skin& skin, QPainter& p, const SwitchStrip& s, int mode) {
  const QRectF& m = s.moreRect;
  if (!s.moreVisible || m.width() <= 0 || m.height() <= 0)
    return;
  const bool h = s.horizontal();
  const QRectF first = h ? QRectF(m.x(), m.y(), m.width() / 2, m.height())
                         : QRectF(m.x(), m.y(), m.width(), m.height() / 2);
  const QRectF second =
      h ? QRectF(m.x() + m.width() / 2, m.y(), m.width() - m.width() / 2, m.height())
        : QRectF(m.x(), m.y() + m.height() / 2, m.width(), m.height() - m.height() / 2);
  const char* normal = mode == NavButton ? "NavSwitchFgNormal" : "SwitchFgNormal";
  const char* firstKey = s.firstVisible < 1 ? "SwitchFgDisable" : normal;
  const char* secondKey =
      s.firstVisible + s.visibleCount < s.leading.size() ? normal : "SwitchFgDisable";
  if (mode != ImageButton && mode != CaptionButton) {
    skin.drawRect(p, m, "SwitchBorder", Qt::SolidLine, 1.0);
    if (h)
      skin.drawLine(p, "SwitchBorder", QPointF(m.x() + m.width() / 2, m.y()),
                    QPointF(m.x() + m.width() / 2, m.y() + m.height()), Qt::SolidLine, 1.0);
    else
      skin.drawLine(p, "SwitchBorder", QPointF(m.x(), m.y() + m.height() / 2),
                    QPointF(m.x() + m.width(), m.y() + m.height() / 2), Qt::SolidLine, 1.0);
  }
  const char* font = mode == CaptionButton ? "SwitchCaption"
                     : mode == NavButton   ? "NavSwitch"
                     : mode == FlatBlue    ? "SwitchBlue"
                                           : "Switch";
  skin.drawText(p, first, kSingleLine, firstKey, font, glyph(h ? "\xe2\x97\x80" : "\xe2\x96\xb2"));
  skin.drawText(p, second, kSingleLine, secondKey, font,
                glyph(h ? "\xe2\x96\xb6" : "\xe2\x96\xbc"));
}

template <class Skin>
void separator(Skin& skin, QPainter& p, const SwitchStrip& s, const SwitchItem* item) {
  skin.fillRect(p, s.padded(item), "SwitchBorder");
}

// Mode 1: the item rectangle filled by state, its label, then its frame.
// Images and menus are not treated apart.
template <class Skin>
void segment(Skin& skin, QPainter& p, const QRectF& bar, const SwitchItem* item, State state) {
  const QRectF r = item->rect;
  if (!r.intersects(bar))
    return;
  skin.fillRect(p, r, byState(state, "SwitchBgSelect", "SwitchBgHover", "SwitchBgNormal"));
  skin.drawText(p, r, kSingleLine,
                byState(state, "SwitchFgSelect", "SwitchFgHover", "SwitchFgNormal"), "Switch",
                item->label);
  skin.drawRect(p, r, "SwitchBorder", Qt::SolidLine, 1.0);
}

// Mode 4: no fill and no images; the label (with the menu arrow) in blue
// type, then the frame.
template <class Skin>
void flatBlue(Skin& skin, QPainter& p, const SwitchStrip& s, const QRectF& bar,
              const SwitchItem* item, State state) {
  const QRectF pad = s.padded(item);
  if (!pad.intersects(bar))
    return;
  const char* fg = byState(state, "SwitchFgSelectBlue", "SwitchFgHover", "SwitchFgNormal");
  skin.drawText(p, pad, kSingleLine, fg, "SwitchBlue",
                item->menu ? menuLabel(s, item) : item->label);
  skin.drawRect(p, pad, "SwitchBorder", Qt::SolidLine, 1.0);
}

}  // namespace switchpaint
