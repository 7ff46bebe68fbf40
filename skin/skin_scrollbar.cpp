// Scroll bars of the application style: no arrow buttons, skin colours.
#include "skin/skin_implement.h"

#include <QStyleOptionSlider>
#include <QWidget>

namespace OrvexSkin {

namespace {

// A rectangle `start` to `start + length` along the bar.
QRect along(const QStyleOptionSlider* o, int start, int length) {
  // Only the size of the option's rectangle is used; positions count from 0 at the start of the
  // bar.
  const QRect& r = o->rect;
  return o->orientation == Qt::Horizontal ? QRect(start, 0, length, r.height())
                                          : QRect(0, start, r.width(), length);
}

// Adds a suffix only when this sub-control is the active one: an active, sunken slider turns
// "ScrollButton" into "ScrollButtonPress", while the other parts keep their plain keys.
QString stateKey(const QStyleOptionComplex* o, QStyle::SubControl sub, const char* base) {
  QString key = QLatin1String(base);
  if (o->activeSubControls & sub)
    key += (o->state & QStyle::State_Sunken) ? QLatin1String("Press") : QLatin1String("Hover");
  return key;
}

}  // namespace

// Splits the bar into page area, slider and page area. With length 200, values 0 to 300 and page
// step 100, the slider is 100 * 200 / 400 = 50 long. At position 150 it starts at 75, leaving 75
// on either side, provided the minimum slider length is not above 50.
QRect CSkinImplement::scrollBarRect(const QStyleOptionSlider* o, SubControl sub) const {
  const bool horizontal = o->orientation == Qt::Horizontal;
  const int length = horizontal ? o->rect.width() : o->rect.height();
  // Computed in 64 bits because the difference of two ints can exceed an int. A range of zero
  // leaves the slider filling the bar.
  const qint64 range = qint64(o->maximum) - o->minimum;
  int slider = length;
  if (range != 0) {
    slider = int(qint64(o->pageStep) * length / (range + o->pageStep));
    const int minimum = QProxyStyle::pixelMetric(PM_ScrollBarSliderMin, o, nullptr);
    if (slider < minimum || range > 0x3FFFFFFF)
      slider = minimum;
    // On a bar shorter than the minimum slider this keeps length - slider from going negative.
    slider = qMin(slider, length);
  }
  const int start = sliderPositionFromValue(o->minimum, o->maximum, o->sliderPosition,
                                            length - slider, o->upsideDown);
  switch (sub) {
    // The arrows get zero length at the two ends, so the groove and pages take up the whole bar.
    case SC_ScrollBarSubLine: return along(o, 0, 0);
    case SC_ScrollBarAddLine: return along(o, length, 0);
    case SC_ScrollBarSubPage: return along(o, 0, start);
    case SC_ScrollBarAddPage: return along(o, start + slider, length - start - slider);
    case SC_ScrollBarSlider: return along(o, start, slider);
    case SC_ScrollBarGroove: return along(o, 0, length);
    default: return QRect();
  }
}

QRect CSkinImplement::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl sub, const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || !slider || slider->version < 1)
    return QProxyStyle::subControlRect(control, option, sub, widget);
  const QRect rect = scrollBarRect(slider, sub);
  // visualRect mirrors the rectangle for right-to-left layouts. A null rectangle, as for an
  // unknown sub-control, is returned as it is.
  return rect.isNull() ? rect : visualRect(slider->direction, slider->rect, rect);
}

bool CSkinImplement::drawScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
  const auto* o = qstyleoption_cast<const QStyleOptionSlider*>(option);
  // Returning false means nothing has been painted, so the caller can still draw the bar another
  // way.
  if (!o || o->version < 1 || !widget || !_needStyleSheet(widget->window()))
    return false;
  auto* self = const_cast<CSkinImplement*>(this);
  const bool vertical = o->orientation == Qt::Vertical;
  // Asking the outermost style keeps the painted parts in line with any geometry that a wrapping
  // style overrides.
  const QStyle* geometry = proxy();
  if (o->subControls & SC_ScrollBarGroove)
    self->fillRect(*painter, geometry->subControlRect(CC_ScrollBar, o, SC_ScrollBarGroove, widget),
                   stateKey(o, SC_ScrollBarGroove, "ScrollBack"));
  // The direction numbers are those of trianglePath: 0 up, 1 down, 2 left, 3 right.
  const struct {
    SubControl sub;
    int direction;
  } arrows[] = {{SC_ScrollBarSubLine, vertical ? 0 : 2}, {SC_ScrollBarAddLine, vertical ? 1 : 3}};
  for (const auto& arrow : arrows) {
    if (!(o->subControls & arrow.sub))
      continue;
    const QRect r = geometry->subControlRect(CC_ScrollBar, o, arrow.sub, widget);
    // The zero-length arrows from scrollBarRect stop here; only a proxy that gives them an area
    // gets them drawn.
    if (!r.isEmpty())
      self->fillTriangle(*painter, r.adjusted(1, 1, -1, -1), stateKey(o, arrow.sub, "ScrollArrow"),
                         arrow.direction);
  }
  if (o->subControls & SC_ScrollBarSlider) {
    const QRect r = geometry->subControlRect(CC_ScrollBar, o, SC_ScrollBarSlider, widget);
    const double thickness = vertical ? r.width() : r.height();
    // The radius is half the inset thickness, which gives fully round ends: a bar 12 wide has a
    // slider 10 wide with radius 5.
    self->fillRoundRect(*painter, r.adjusted(1, 1, -1, -1), thickness / 2 - 1,
                        stateKey(o, SC_ScrollBarSlider, "ScrollButton"));
  }
  return true;
}

}  // namespace OrvexSkin
