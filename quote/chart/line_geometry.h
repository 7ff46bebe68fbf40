#pragma once
// Geometry of the self-drawn line tools that both charts share: the half
// ellipse of an arc and the horizontal offset of a channel's third anchor.
// Pure functions; a shape that cannot be built says so instead of giving
// values that are not finite.

#include <QPointF>
#include <QRectF>

#include <cmath>

namespace Orvex {

// The half ellipse whose apex is `apex` and one of whose diameter ends is
// `end` (y grows downwards). `ellipse` bounds the whole ellipse, `half` the
// half drawn and hit; `start` is Qt's start angle in degrees (sweep 180).
// valid is false when the arc has no width or no height.
struct HalfArc {
  bool valid = false;
  QPointF centre;
  double a = 0, b = 0;  // semi-axes
  QRectF ellipse;
  QRectF half;
  double start = 0;
};

inline HalfArc halfArc(QPointF end, QPointF apex) {
  HalfArc h;
  h.a = std::fabs(apex.x() - end.x());
  h.b = std::fabs(apex.y() - end.y());
  if (!(h.a > 0) || !(h.b > 0) || !std::isfinite(h.a) || !std::isfinite(h.b))
    return h;
  const bool left = end.x() > apex.x(), above = end.y() > apex.y();
  if (left && above) {  // upper half
    h.centre = QPointF(apex.x(), end.y());
    h.half = QRectF(QPointF(apex.x() - h.a, apex.y()), QPointF(end.x(), end.y()));
    h.start = 0;
  } else if (left) {  // left half
    h.centre = QPointF(end.x(), apex.y());
    h.half = QRectF(QPointF(apex.x(), end.y()), QPointF(end.x(), end.y() + 2 * h.b));
    h.start = 90;
  } else if (above) {  // right half
    h.centre = QPointF(end.x(), apex.y());
    h.half = QRectF(QPointF(end.x(), apex.y() - h.b), QPointF(apex.x(), end.y()));
    h.start = 270;
  } else {  // lower half
    h.centre = QPointF(apex.x(), end.y());
    h.half = QRectF(QPointF(end.x(), end.y()), QPointF(end.x() + 2 * h.a, apex.y()));
    h.start = 180;
  }
  h.ellipse = QRectF(h.centre.x() - h.a, h.centre.y() - h.b, 2 * h.a, 2 * h.b);
  h.valid = true;
  return h;
}

// Whether p lies in r, edges included (QRectF::contains with an empty
// rectangle says no).
inline bool containsClosed(const QRectF& r, QPointF p) {
  return r.left() <= p.x() && p.x() <= r.right() && r.top() <= p.y() && p.y() <= r.bottom();
}

// Horizontal distance of c from the line through a and b: |c.x - x of the
// line at c.y|. NaN for a flat line (no x at c.y) or a point.
inline double channelOffset(QPointF a, QPointF b, QPointF c) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  if (dy == 0 || !std::isfinite(dx) || !std::isfinite(dy))
    return std::nan("");
  if (dx == 0)
    return std::fabs(c.x() - a.x());
  const double k = dy / dx;
  return std::fabs(c.x() - (a.x() + (c.y() - a.y()) / k));
}

}  // namespace Orvex
