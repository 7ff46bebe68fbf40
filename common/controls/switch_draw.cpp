// Drawing of CSwitchEx: background, more button, separators and the items
// of each mode, all through skin keys.
#include <QPainter>

#include "common/controls/switch_ex.h"
#include "skin/skin.h"

namespace {

constexpr int kSingleLine = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kWrapDown = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWrapAnywhere;

OrvexSkin::CSkin* skin() { return OrvexSkin::CSkin::Instance(); }

QRectF inner(const QRectF& r) { return r.adjusted(1, 1, -1, -1); }

}  // namespace

// Keys and switches of the framed family (modes 2, 3, 5, 7, 8).
struct CSwitchEx::Keys {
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
  bool menuFirst;
  bool innerText;
  bool selectionLine;
};

QRectF CSwitchEx::padded(const SwitchItem* item) const {
  const QRectF& r = item->rect;
  return QRectF(r.x() + padding_.left(), r.y() + padding_.top(),
                r.width() - padding_.left() - padding_.right(),
                r.height() - padding_.top() - padding_.bottom());
}

QString CSwitchEx::menuLabel(const SwitchItem* item) const {
  return item->label + QString::fromUtf8(horizontal() ? "\xe2\x96\xb2" : "\xe2\x96\xb6");
}

void CSwitchEx::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawBackground(p);
  DrawMoreButton(p);
  for (SwitchItem* item : trailing_) DrawItem(p, item);
  const int end = firstVisible_ + visibleCount_;
  for (int i = firstVisible_; i < end && i < leading_.size(); ++i) DrawItem(p, leading_[i]);
}

void CSwitchEx::DrawBackground(QPainter& p) {
  const QRectF back(0, 0, width(), height() - 1);
  if (mode_ >= ModeSwitch && mode_ <= ModeFlatBlue) {
    skin()->fillRect(p, back, "SwitchBackground");
    skin()->drawRect(p, back, "SwitchBorder", Qt::SolidLine, 1.0);
  } else if (mode_ == ModeNavButton) {
    skin()->fillRect(p, back, "NavSwitchBg");
    skin()->drawRect(p, back, "NavSwitchBorder", Qt::SolidLine, 1.0);
  }
}

void CSwitchEx::DrawMoreButton(QPainter& p) {
  if (!moreVisible_ || moreRect_.width() <= 0 || moreRect_.height() <= 0) return;
  const QRectF& m = moreRect_;
  const QRectF first = horizontal() ? QRectF(m.x(), m.y(), m.width() / 2, m.height())
                                    : QRectF(m.x(), m.y(), m.width(), m.height() / 2);
  const QRectF second =
      horizontal() ? QRectF(m.x() + m.width() / 2, m.y(), m.width() - m.width() / 2, m.height())
                   : QRectF(m.x(), m.y() + m.height() / 2, m.width(), m.height() - m.height() / 2);
  const char* normal = mode_ == ModeNavButton ? "NavSwitchFgNormal" : "SwitchFgNormal";
  const char* firstKey = firstVisible_ < 1 ? "SwitchFgDisable" : normal;
  const char* secondKey =
      firstVisible_ + visibleCount_ < leading_.size() ? normal : "SwitchFgDisable";
  if (mode_ != ModeImageButton && mode_ != ModeCaptionButton) {
    skin()->drawRect(p, m, "SwitchBorder", Qt::SolidLine, 1.0);
    if (horizontal())
      skin()->drawLine(p, "SwitchBorder", QPointF(m.x() + m.width() / 2, m.y()),
                       QPointF(m.x() + m.width() / 2, m.y() + m.height()), Qt::SolidLine, 1.0);
    else
      skin()->drawLine(p, "SwitchBorder", QPointF(m.x(), m.y() + m.height() / 2),
                       QPointF(m.x() + m.width(), m.y() + m.height() / 2), Qt::SolidLine, 1.0);
  }
  const char* font = mode_ == ModeCaptionButton ? "SwitchCaption"
                     : mode_ == ModeNavButton   ? "NavSwitch"
                     : mode_ == ModeFlatBlue    ? "SwitchBlue"
                                                : "Switch";
  skin()->drawText(p, first, kSingleLine, firstKey, font,
                   QString::fromUtf8(horizontal() ? "\xe2\x97\x80" : "\xe2\x96\xb2"));
  skin()->drawText(p, second, kSingleLine, secondKey, font,
                   QString::fromUtf8(horizontal() ? "\xe2\x96\xb6" : "\xe2\x96\xbc"));
}

void CSwitchEx::DrawItem(QPainter& p, SwitchItem* item) {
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
  skin()->fillRect(p, padded(item), "SwitchBorder");
}

void CSwitchEx::drawFramed(QPainter& p, SwitchItem* item, const Keys& k) {
  const QRectF pad = padded(item);
  if (!pad.intersects(QRectF(rect()))) return;
  if (k.frame) skin()->drawRect(p, pad, k.frame, Qt::SolidLine, 1.0);
  QRectF textRect = k.innerText ? inner(pad) : pad;
  int flags = kSingleLine;
  if (k.verticalText && !horizontal()) {
    const qreal c = skin()->textSize(this, k.font, QStringLiteral("一")).width();
    const qreal d = (textRect.width() - c) * 0.5;
    textRect.adjust(d, 0, -d, 0);
    flags = kWrapDown;
  }
  const bool image = k.images && item->isImage;
  const bool menu = item->menu != nullptr;
  if (k.menuFirst && menu) {
    skin()->drawText(p, textRect, flags, k.fgNormal, k.font, menuLabel(item));
    return;
  }
  if (image) {
    skin()->drawImage(p, inner(pad), item == currentItem_ ? item->selectedImage : item->image, 1, 0,
                      false, false);
    return;
  }
  if (menu && !k.menuFirst) {
    skin()->drawText(p, textRect, flags, k.fgNormal, k.font, menuLabel(item));
    return;
  }
  const char* bg = k.bgNormal;
  const char* fg = k.fgNormal;
  if (item == currentItem_) {
    bg = k.bgSelect;
    fg = k.fgSelect;
  } else if (item == hoverItem_) {
    bg = k.bgHover;
    fg = k.fgHover;
  }
  if (bg) skin()->fillRect(p, inner(pad), bg);
  skin()->drawText(p, textRect, flags, fg, k.font, item->label);
  if (k.selectionLine && item == currentItem_) {
    QRectF line = inner(pad);
    if (horizontal())
      line.translate(0, line.height() - 2);
    else
      line.translate(line.width() - 2, 0);
    skin()->fillRect(p, line, "SwitchSelLine");
  }
}

namespace {
using K = const char*;
}  // namespace

void CSwitchEx::DrawButton(QPainter& p, SwitchItem* item) {
  drawFramed(
      p, item,
      {"SwitchBorder", "Switch", "SwitchBgSelect", "SwitchFgSelect", "SwitchBgHover",
       "SwitchFgHover", "SwitchBgNormal", "SwitchFgNormal", true, true, false, false, false});
}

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

void CSwitchEx::DrawSwith(QPainter& p, SwitchItem* item) {
  const QRectF r = item->rect;
  if (!r.intersects(QRectF(rect()))) return;
  K bg = "SwitchBgNormal", fg = "SwitchFgNormal";
  if (item == currentItem_) {
    bg = "SwitchBgSelect";
    fg = "SwitchFgSelect";
  } else if (item == hoverItem_) {
    bg = "SwitchBgHover";
    fg = "SwitchFgHover";
  }
  skin()->fillRect(p, r, bg);
  skin()->drawText(p, r, kSingleLine, fg, "Switch", item->label);
  skin()->drawRect(p, r, "SwitchBorder", Qt::SolidLine, 1.0);
}

void CSwitchEx::DrawFlatBlue(QPainter& p, SwitchItem* item) {
  const QRectF pad = padded(item);
  if (!pad.intersects(QRectF(rect()))) return;
  K fg = item == currentItem_ ? "SwitchFgSelectBlue"
         : item == hoverItem_ ? "SwitchFgHover"
                              : "SwitchFgNormal";
  skin()->drawText(p, pad, kSingleLine, fg, "SwitchBlue",
                   item->menu ? menuLabel(item) : item->label);
  skin()->drawRect(p, pad, "SwitchBorder", Qt::SolidLine, 1.0);
}

void CSwitchEx::DrawImageButton(QPainter& p, SwitchItem* item) {
  const QRectF pad = padded(item);
  if (!item->isImage || !pad.intersects(QRectF(rect()))) return;
  skin()->drawImage(p, pad, item == currentItem_ ? item->selectedImage : item->image, 1, 0, false,
                    false);
}
