/*
 * Draws the status strip and chart lines, and turns numbers and texts into colours, pens and
 * rectangles. Both line functions first work out end points on the borders of the region and then
 * share one clipped drawing step. That step cuts off whatever still lies outside, so the computed
 * points need not be inside the region themselves.
 */
#include "quote/services/draw_helpers.h"

#include <algorithm>
#include <cmath>

#include "skin/skin.h"

namespace Orvex {

namespace {

bool nearZero(double v) { return std::fabs(v) < 0.000001; }

void drawClipped(QPainter& painter, const QLineF& line, const QRectF& clip, const QPen& pen) {
  painter.save();
  // Replaces a clip the caller may have set instead of intersecting with it; the save and restore
  // around it bring the caller's clip, pen and hints back.
  painter.setClipRect(clip, Qt::ReplaceClip);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(pen);
  painter.drawLine(line);
  painter.restore();
}

}  // namespace

void DrawSwim(QPainter& painter, QRectF rect, QString text) {
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  skin->fillRect(painter, rect, QStringLiteral("INVERSE"));
  skin->drawText(painter, rect, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("SwimTxt"),
                 QStringLiteral("StatusBar"), text);
}

void ClipLine(QPainter& painter, QLineF line, QRectF clip, const QPen& pen,
              QPainter::CompositionMode) {
  const double dx = line.dx(), dy = line.dy();
  QPointF end = line.p2();
  // Upright lines are handled first because the slope below divides by dx. If both points
  // coincide, the end stays where it is.
  if (nearZero(dx)) {
    if (dy < 0)
      end.setY(clip.top());
    else if (dy > 0)
      end.setY(clip.top() + clip.height());
  } else if (nearZero(dy)) {
    if (dx < 0)
      end.setX(clip.left());
    else
      end.setX(clip.left() + clip.width());
  } else {
    // The ray is carried to the side it heads for. From (0,0) through (2,1) with the right edge at
    // 10, it ends at (10, 5). A steep ray ends above or below the region and is cut by the clip.
    const double x = dx < 0 ? clip.left() : clip.left() + clip.width();
    end = QPointF(x, line.y1() + (x - line.x1()) * dy / dx);
  }
  drawClipped(painter, QLineF(line.p1(), end), clip, pen);
}

void ClipLineExt(QPainter& painter, QLineF line, QRectF clip, const QPen& pen,
                 QPainter::CompositionMode) {
  const double dx = line.dx(), dy = line.dy();
  const double top = clip.top(), bottom = clip.top() + clip.height();
  if (nearZero(dx)) {
    line = QLineF(line.x1(), top, line.x2(), bottom);
  } else if (nearZero(dy)) {
    line = QLineF(clip.left(), line.y1(), clip.left() + clip.width(), line.y2());
  } else {
    // Solves for x at a given y, which is possible because level lines were handled above.
    const auto xAt = [&](double y) { return line.x1() + (y - line.y1()) * dx / dy; };
    line = QLineF(xAt(top), top, xAt(bottom), bottom);
  }
  drawClipped(painter, line, clip, pen);
}

QColor GetZBColor(int i) {
  // The remainder of a negative number is negative in C++, hence the added 20: -1 gives 19 and so
  // ZB20, while 20 gives 0 and so ZB1.
  const int n = (i % 20 + 20) % 20 + 1;
  return OrvexSkin::CSkin::Instance()->GetColor(QStringLiteral("ZB%1").arg(n));
}

QColor GetStdColor(QString text) {
  if (!text.startsWith(QLatin1String("COLOR"), Qt::CaseInsensitive))
    return QColor(text);
  bool ok = false;
  const uint rgb = text.mid(5).toUInt(&ok, 16);
  return ok ? QColor(QRgb(0xFF000000u | (rgb & 0xFFFFFFu))) : QColor(Qt::black);
}

QString GetRgbString(unsigned rgb) {
  return QStringLiteral("rgb(%1,%2,%3)")
      .arg((rgb >> 16) & 0xFF)
      .arg((rgb >> 8) & 0xFF)
      .arg(rgb & 0xFF);
}

long GetRgbFromCOLORREF(long color) { return color; }

void SetStyleFromWindowType(QPen& pen, int style) {
  static const Qt::PenStyle kLines[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                        Qt::SolidLine,   Qt::CustomDashLine};
  // Entry 6 of the table only fills the gap and is never used. As an example of a whole word,
  // 0x10102 gives a dotted line, square cap, round join and a non-cosmetic pen. A zero field is a
  // setting too.
  const int line = style & 0xF;
  if (line <= 7 && line != 6)
    pen.setStyle(kLines[line]);
  switch (style & 0xF00) {
    case 0:
      pen.setCapStyle(Qt::RoundCap);
      break;
    case 0x100:
      pen.setCapStyle(Qt::SquareCap);
      break;
    case 0x200:
      pen.setCapStyle(Qt::FlatCap);
      break;
    default:
      break;
  }
  switch (style & 0xF000) {
    case 0:
      pen.setJoinStyle(Qt::RoundJoin);
      break;
    case 0x1000:
      pen.setJoinStyle(Qt::BevelJoin);
      break;
    case 0x2000:
      pen.setJoinStyle(Qt::MiterJoin);
      break;
    default:
      break;
  }
  switch (style & 0xF0000) {
    case 0:
      pen.setCosmetic(true);
      break;
    case 0x10000:
      pen.setCosmetic(false);
      break;
    default:
      break;
  }
}

QRectF normalizeRect(double x1, double y1, double x2, double y2) {
  const double left = std::min(x1, x2), top = std::min(y1, y2);
  return QRectF(left, top, std::max(x1, x2) - left, std::max(std::max(y1, y2) - top, 1.0));
}

}  // namespace Orvex
