// Keyed line and shape primitives.
#include "skin/skin_implement.h"

#include <QLinearGradient>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>

namespace OrvexSkin {

namespace {

// The square cap extends a line by half the pen width at both ends. asRectangle depends on this,
// so the two must change together.
QPen strokePen(const QColor& color, Qt::PenStyle style, double width) {
  return QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
}

// Replaces the painter's pen and does not restore it, so the pen outlives the call. The brush is
// not touched: shapes drawn after this with drawRect, drawPath or drawEllipse are also filled if
// the painter has a brush set.
void stroke(QPainter& p, const QColor& color, Qt::PenStyle style, double width) {
  p.setPen(strokePen(color, style, width));
}

// A rectangle with positive width and height is filled without changing the pen. With a zero or
// negative side it goes to the outline branch, which does replace the pen.
void fillColorRect(QPainter& p, const QRectF& rect, const QColor& color) {
  if (rect.width() > 0 && rect.height() > 0) {
    p.fillRect(rect, color);
    return;
  }
  // A degenerate rectangle still shows as a line.
  p.setPen(QPen(color, 1, Qt::SolidLine));
  p.drawRect(rect);
}

// The colours run along the line from one point to the other, while area only limits what is
// painted. Parts of the area beyond either point take the nearest end colour.
void fillGradient(QPainter& p, const QRectF& area, const QPointF& from, const QPointF& to,
                  const QColor& first, const QColor& second) {
  QLinearGradient gradient(from, to);
  gradient.setColorAt(0, first);
  gradient.setColorAt(1, second);
  p.fillRect(area, QBrush(gradient));
}

// The number says where the tip points: 1 down, 2 left, 3 right, and any other value up. The base
// lies on the opposite side of the rectangle, and the tip is at the middle of its own side.
QPainterPath trianglePath(const QRectF& r, int direction) {
  const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  QPolygonF points;
  switch (direction) {
    case 1: points << QPointF(x, y) << QPointF(x + w / 2, y + h) << QPointF(x + w, y); break;
    case 2: points << QPointF(x + w, y) << QPointF(x, y + h / 2) << QPointF(x + w, y + h); break;
    case 3: points << QPointF(x, y) << QPointF(x + w, y + h / 2) << QPointF(x, y + h); break;
    default: points << QPointF(x, y + h) << QPointF(x + w / 2, y) << QPointF(x + w, y + h); break;
  }
  // addPolygon does not close the outline itself, so the first point is repeated.
  points << points.first();
  QPainterPath path;
  path.addPolygon(points);
  return path;
}

// Angles are in degrees, counted counter-clockwise from three o'clock, not in the sixteenths of a
// degree that QPainter::drawPie takes. A start of 90 with a sweep of -90 gives the upper right
// quarter.
QPainterPath piePath(const QRectF& r, double startAngle, double sweepLength) {
  // Starting at the centre makes arcTo add the first radius, and closeSubpath adds the second.
  QPainterPath path(r.center());
  path.arcTo(r, startAngle, sweepLength);
  path.closeSubpath();
  return path;
}

QPainterPath roundRectPath(const QRectF& r, double radius) {
  QPainterPath path;
  // AbsoluteSize takes the radius in the rectangle's own units instead of as a percentage of its
  // sides.
  path.addRoundedRect(r, radius, radius, Qt::AbsoluteSize);
  return path;
}

QPainterPath ellipsePath(const QRectF& r) {
  QPainterPath path;
  path.addEllipse(r);
  return path;
}

QRectF aroundCentre(const QPointF& c, double rx, double ry) {
  return QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
}

// A solid, one-pixel, upright or level line of at least a pixel, on a
// raster painter without antialiasing that only moves: the rectangle its
// square-capped pen covers, filled, lights the same pixels, and the raster
// engine fills a rectangle far faster than it steps along a line.
bool asRectangle(const QPainter& p, const QPointF& p1, const QPointF& p2, Qt::PenStyle style, double width,
                 QRectF& rect) {
  // A painter that is not active has no paint engine, hence the null test before its type is read.
  // Scaling and rotation are ruled out because the pen would then no longer cover an upright
  // rectangle one pixel wide.
  if (style != Qt::SolidLine || width != 1 || p.testRenderHint(QPainter::Antialiasing) || !p.paintEngine() ||
      p.paintEngine()->type() != QPaintEngine::Raster || p.transform().type() > QTransform::TxTranslate)
    return false;
  if (p1.x() == p2.x() && std::fabs(p2.y() - p1.y()) >= 1) {
    // Half a pixel is added all round for the pen and its caps: a line from (10, 5) to (10, 15)
    // becomes x 9.5, y 4.5, width 1, height 11, which covers both end pixels.
    rect = QRectF(p1.x() - 0.5, std::min(p1.y(), p2.y()) - 0.5, 1, std::fabs(p2.y() - p1.y()) + 1);
    return true;
  }
  if (p1.y() == p2.y() && std::fabs(p2.x() - p1.x()) >= 1) {
    rect = QRectF(std::min(p1.x(), p2.x()) - 0.5, p1.y() - 0.5, std::fabs(p2.x() - p1.x()) + 1, 1);
    return true;
  }
  return false;
}

}  // namespace

// Draws a dot, a filled rectangle or a real line, whichever fits the end points. The pen is set in
// all three cases, so the painter is left in the same state whichever branch runs.
void CSkinImplement::drawLine(QPainter& p, const QString& key, const QPointF& p1,
                              const QPointF& p2, Qt::PenStyle style, double width) {
  const QColor color = GetColor(key);
  stroke(p, color, style, width);
  QRectF rect;
  if (p1 == p2)  // Qt's fuzzy point equality
    p.drawPoint(p1);
  else if (color.isValid() && asRectangle(p, p1, p2, style, width, rect))
    p.fillRect(rect, color);
  else
    p.drawLine(p1, p2);
}

void CSkinImplement::drawLines(QPainter& p, const QString& key, const QVector<QPointF>& points,
                               Qt::PenStyle style, double width) {
  stroke(p, GetColor(key), style, width);
  if (!points.isEmpty())
    p.drawPolyline(points.constData(), points.size());
}

// Draws the line, then fills from it down to the bottom of the area. The gradient spans the height
// of the area, not that of the points, so a given height has the same colour whatever the data.
// With no points only the pen is set.
void CSkinImplement::fillLines(QPainter& p, const QString& lineKey, const QString& topKey,
                               const QString& bottomKey, const QVector<QPointF>& points,
                               const QRectF& area, Qt::PenStyle style, double width) {
  stroke(p, GetColor(lineKey), style, width);
  if (points.isEmpty())
    return;
  p.drawPolyline(points.constData(), points.size());
  QLinearGradient gradient(area.x(), area.top(), area.x(), area.bottom());
  gradient.setColorAt(0, GetColor(topKey));
  gradient.setColorAt(1, GetColor(bottomKey));
  QPolygonF polygon(points);
  // An open line is closed through the bottom of the area: (0, 10), (50, 30), (100, 20) with
  // bottom 100 gains (100, 100), (0, 100) and (0, 10). The right corner comes first, so the points
  // are expected to run from left to right. A line that already ends where it began is filled as
  // it stands.
  if (!(polygon.first() == polygon.last())) {
    const QRectF bounds = polygon.boundingRect();
    polygon << QPointF(bounds.right(), area.bottom()) << QPointF(bounds.left(), area.bottom())
            << polygon.first();
  }
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  path.addPolygon(polygon);
  p.fillPath(path, QBrush(gradient));
}

void CSkinImplement::drawPath(QPainter& p, const QString& key, const QPainterPath& path,
                              Qt::PenStyle style, double width) {
  stroke(p, GetColor(key), style, width);
  p.drawPath(path);
}

// Fills with a brush of its own, so neither the painter's pen nor its brush affects the result or
// is changed.
void CSkinImplement::fillPath(QPainter& p, const QString& key, const QPainterPath& path) {
  p.fillPath(path, QBrush(GetColor(key)));
}

void CSkinImplement::drawPoint(QPainter& p, const QPointF& point, const QString& key,
                               double pointSize) {
  // The pen width is the size of the dot, which comes out square because of the square cap.
  stroke(p, GetColor(key), Qt::SolidLine, pointSize);
  p.drawPoint(point);
}

// Needs two pens: a wide one for the dots, then one of width 1 for the line that joins them. The
// line is painted over the dots, and the thin pen is the one left on the painter.
void CSkinImplement::drawPointLines(QPainter& p, const QString& key,
                                    const QVector<QPointF>& points, double pointSize) {
  const QColor color = GetColor(key);
  stroke(p, color, Qt::SolidLine, pointSize);
  p.drawPoints(points.constData(), points.size());
  stroke(p, color, Qt::SolidLine, 1);
  if (!points.isEmpty())
    p.drawPolyline(points.constData(), points.size());
}

void CSkinImplement::drawRect(QPainter& p, const QRectF& rect, const QString& key,
                              Qt::PenStyle style, double width) {
  stroke(p, GetColor(key), style, width);
  p.drawRect(rect);
}

void CSkinImplement::drawRoundRect(QPainter& p, const QRectF& rect, double radius,
                                   const QString& key, Qt::PenStyle style, double width) {
  drawRoundRect(p, rect, radius, GetColor(key), style, width);
}

// The keyed overload ends up here, so a change to the outline affects both.
void CSkinImplement::drawRoundRect(QPainter& p, const QRectF& rect, double radius,
                                   const QColor& color, Qt::PenStyle style, double width) {
  stroke(p, color, style, width);
  p.drawPath(roundRectPath(rect, radius));
}

void CSkinImplement::fillRect(QPainter& p, const QRectF& rect, const QString& key) {
  fillColorRect(p, rect, GetColor(key));
}

void CSkinImplement::fillRectAlpha(QPainter& p, const QRectF& rect, const QString& key,
                                   double opacity) {
  QColor color = GetColor(key);
  // The opacity replaces the alpha of the skin colour and is not multiplied with it: a colour with
  // alpha 0.5 and an opacity of 0.8 is painted at 0.8. Values outside 0 to 1 are clamped first.
  color.setAlphaF(qBound(0.0, opacity, 1.0));
  fillColorRect(p, rect, color);
}

void CSkinImplement::fillRoundRect(QPainter& p, const QRectF& rect, double radius,
                                   const QString& key) {
  fillRoundRect(p, rect, radius, GetColor(key));
}

void CSkinImplement::fillRoundRect(QPainter& p, const QRectF& rect, double radius,
                                   const QColor& color) {
  p.fillPath(roundRectPath(rect, radius), QBrush(color));
}

void CSkinImplement::fillTriangle(QPainter& p, const QRectF& rect, const QString& key,
                                  int direction) {
  p.fillPath(trianglePath(rect, direction), QBrush(GetColor(key)));
}

void CSkinImplement::gradientFill(QPainter& p, const QRectF& rect, const QString& firstKey,
                                  const QString& secondKey, Qt::Orientation orientation,
                                  bool mirrored) {
  gradientFill(p, rect, GetColor(firstKey), GetColor(secondKey), orientation, mirrored);
}

// Unmirrored, the first colour is at the left or top and the second at the opposite edge.
// Mirrored, the rectangle is painted as two halves, each with its own gradient.
void CSkinImplement::gradientFill(QPainter& p, const QRectF& rect, const QColor& first,
                                  const QColor& second, Qt::Orientation orientation,
                                  bool mirrored) {
  // Normalizing turns a negative width or height into a positive one, so the edges below are in
  // left-to-right, top-to-bottom order.
  const QRectF r = rect.normalized();
  if (orientation != Qt::Horizontal && orientation != Qt::Vertical)
    return;
  if (!mirrored) {
    // The end point shares one coordinate with the start, which keeps the gradient exactly level
    // or upright.
    const QPointF end = orientation == Qt::Vertical ? QPointF(r.x(), r.bottom())
                                                    : QPointF(r.right(), r.y());
    fillGradient(p, r, QPointF(r.x(), r.y()), end, first, second);
    return;
  }
  if (orientation == Qt::Horizontal) {
    const double mid = r.x() + r.width() / 2;
    const QRectF left(r.x(), r.y(), mid - r.x(), r.height());
    const QRectF right(mid, r.y(), r.right() - mid, r.height());
    // Both halves run from their outer edge to the middle: for x from 0 to 100 the first colour is
    // at 0 and 100 and the second at 50.
    fillGradient(p, left, left.topLeft(), QPointF(mid, r.y()), first, second);
    fillGradient(p, right, right.topRight(), QPointF(mid, r.y()), first, second);
    return;
  }
  // Vertical and mirrored: halves split across the height, both gradients
  // running across the width in opposite directions.
  const double mid = r.y() + r.height() / 2;
  const QRectF top(r.x(), r.y(), r.width(), mid - r.y());
  const QRectF bottom(r.x(), mid, r.width(), r.bottom() - mid);
  // At the left edge the top half shows the first colour and the bottom half the second; at the
  // right edge it is the other way round.
  fillGradient(p, top, top.topLeft(), top.topRight(), first, second);
  fillGradient(p, bottom, bottom.topRight(), bottom.topLeft(), first, second);
}

void CSkinImplement::draw3DRect(QPainter& p, const QRectF& rect, const QString& topLeftKey,
                                const QString& bottomRightKey) {
  // The full outline comes first, then the left and top edges are painted over it. In the reverse
  // order the outline would hide them.
  drawRect(p, rect, bottomRightKey, Qt::SolidLine, 1);
  // The corner is computed from height and width so that the line ends on the outline that
  // drawRect made.
  drawLine(p, topLeftKey, rect.topLeft(), QPointF(rect.x(), rect.y() + rect.height()),
           Qt::SolidLine, 1);
  drawLine(p, topLeftKey, rect.topLeft(), QPointF(rect.x() + rect.width(), rect.y()),
           Qt::SolidLine, 1);
}

// The outline includes both radii, unlike drawArc, which strokes only the curve.
void CSkinImplement::drawPie(QPainter& p, const QRectF& rect, double startAngle,
                             double sweepLength, const QString& key, Qt::PenStyle style,
                             double width) {
  stroke(p, GetColor(key), style, width);
  p.drawPath(piePath(rect, startAngle, sweepLength));
}

void CSkinImplement::fillPie(QPainter& p, const QRectF& rect, double startAngle,
                             double sweepLength, const QString& key) {
  p.fillPath(piePath(rect, startAngle, sweepLength), QBrush(GetColor(key)));
}

void CSkinImplement::drawEllipse(QPainter& p, const QRectF& rect, const QString& key,
                                 Qt::PenStyle style, double width) {
  stroke(p, GetColor(key), style, width);
  p.drawEllipse(rect);
}

void CSkinImplement::drawEllipse(QPainter& p, const QPointF& centre, double rx, double ry,
                                 const QString& key, Qt::PenStyle style, double width) {
  drawEllipse(p, aroundCentre(centre, rx, ry), key, style, width);
}

void CSkinImplement::fillEllipse(QPainter& p, const QRectF& rect, const QString& key) {
  // Filling a path leaves out the outline that QPainter::drawEllipse would add with the current
  // pen.
  p.fillPath(ellipsePath(rect), QBrush(GetColor(key)));
}

void CSkinImplement::fillEllipse(QPainter& p, const QPointF& centre, double rx, double ry,
                                 const QString& key) {
  fillEllipse(p, aroundCentre(centre, rx, ry), key);
}

void CSkinImplement::drawArc(QPainter& p, const QRectF& rect, double startAngle,
                             double sweepLength, const QString& key, Qt::PenStyle style,
                             double width) {
  stroke(p, GetColor(key), style, width);
  QPainterPath path;
  // Moves to the start of the arc first; otherwise arcTo would join it to the path's origin with a
  // straight line.
  path.arcMoveTo(rect, startAngle);
  path.arcTo(rect, startAngle, sweepLength);
  p.drawPath(path);
}

// Sets the pen, then leaves the drawing to the overload without a key.
void CSkinImplement::drawCross(QPainter& p, const QPointF& point, const QString& key,
                               Qt::PenStyle style, double width) {
  stroke(p, GetColor(key), style, width);
  drawCross(p, point);
}

// Uses whatever pen the painter has, so callers can set it once and draw many crosses. The arms
// reach 3 units each way: at (10, 10) they run from (7, 7) to (13, 13) and from (13, 7) to (7,
// 13).
void CSkinImplement::drawCross(QPainter& p, const QPointF& point) {
  QPainterPath path;
  path.moveTo(point + QPointF(-3, -3));
  path.lineTo(point + QPointF(3, 3));
  // A second moveTo starts a separate stroke, so no line joins the two diagonals.
  path.moveTo(point + QPointF(3, -3));
  path.lineTo(point + QPointF(-3, 3));
  p.drawPath(path);
}

}  // namespace OrvexSkin
