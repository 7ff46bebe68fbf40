// Fans, shapes, marks, notes and the bar highlight of the K-line chart:
// speed-resistance lines, the Gann fan and the point fan, the rectangle and
// the arc, text notes, up and down marks and one candlestick redrawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "quote/chart/chart_letters.h"
#include "quote/kline/pt_chart_draw.h"
#include "quote/services/draw_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex::linedraw {

namespace {

// Draws one tool per call: drawShapes picks the function by the line's nWay, and that function
// takes anchors, pens, clip rectangle and skin from the shared Scene. Tools made of straight lines
// go through s.ray, while arcs, notes, marks and the highlighted bar are painted by the skin and
// are left out when there is none. Two functions also write: drawNote stores the text width that
// the hit test later reads, and drawMark moves the scene's first anchor. The arc and fan geometry
// is repeated in IsSelectOne and has to change together with it.
const QString kToolColour = QStringLiteral("DRAWLINETOOL");
const QString kChartFont = QStringLiteral("StockChart");

QPen dotted(const Scene& s) { return s.pen(1, Qt::DotLine); }

void drawSpeed(Scene& s) {
  const QPointF p0 = s.p0, p1 = s.p1;
  const double dy = std::trunc(p1.y() - p0.y());
  const QPen solid = s.solid();
  s.ray(p0, p1, solid);
  // The two extra lines are steeper than the base line, as the fraction is added beyond p1: with y
  // going from 100 to 200 they end at 238.2 and 261.8.
  s.ray(p0, QPointF(p1.x(), p1.y() + 0.382 * dy), solid);
  s.ray(p0, QPointF(p1.x(), p1.y() + 0.618 * dy), solid);
  if (s.selected) {
    s.handleIn(p0);
    s.handleIn(p1);
  }
}

void drawGann(Scene& s) {
  const QPointF p0 = s.p0, p1 = s.p1;
  const QPen solid = s.solid();
  // The cross comes before the order check below, so a start point is visible while p1 is not yet
  // to its right.
  if (s.chart.drawingMode) {
    s.ray(QPointF(p0.x(), p0.y() - 6), QPointF(p0.x(), p0.y() + 6), solid);
    s.ray(QPointF(p0.x() - 6, p0.y()), QPointF(p0.x() + 6, p0.y()), solid);
  }
  if (!(p0.x() < p1.x()))
    return;
  const double right = s.R.x() + s.R.width();
  s.ray(p0, QPointF(right, p0.y()), solid);
  s.ray(p0, QPointF(p0.x(), p1.y() <= p0.y() ? s.R.y() : s.R.y() + s.R.height()), solid);
  // A start on the right border has no fan.
  if (right - p0.x() > 1e-6) {
    // f is the rise of the line p0-p1 carried on to the right border, and each ratio scales it.
    // From (100, 300) through (200, 250) with the border at 500, f = -50 * 400 / 100 = -200, so
    // ratio 1 ends at y = 100. That ratio is the line through p1 itself and is the solid one.
    const double f = (p1.y() - p0.y()) * (right - p0.x()) / (p1.x() - p0.x());
    const QPen dots = dotted(s);
    for (int i = int(std::size(fang)) - 1; i >= 0; --i)
      s.ray(p0, QPointF(right, p0.y() + fang[i] * f), fang[i] == 1 ? solid : dots);
  }
  if (s.selected) {
    s.handle(p0);
    s.handle(p1);
  }
}

void drawPointFan(Scene& s) {
  CPTChart& c = s.chart;
  const double x0 = s.barX(c.GetItemNoFromTime(s.line.TimeS));
  if (!std::isfinite(x0))
    return;
  const double y0 = s.Y(s.line.fPriceS);
  const double right = s.R.x() + s.R.width();
  const QPen solid = s.solid(), dots = dotted(s);
  const QPointF o(x0, y0);
  for (int l = 0; l < 9; ++l) {
    const double xl = s.barX(c.GetItemNoFromTime(long(quint32(s.line.TimeR[l]))));
    if (!std::isfinite(xl))
      continue;  // its bar is not loaded
    const double yl = s.Y(s.line.fPriceR[l]);
    const QPen& pen = l == 4 ? solid : dots;
    if (QPointF(xl, yl) != o)
      s.ray(o, QPointF(xl, yl), pen);
    // Carries the line on from the point to the right border at the same slope. From (100, 200)
    // through (150, 180) with the border at 400 it ends at 200 - 20 * 300 / 50 = 80. A point
    // straight above or below the start has no slope and would divide by zero.
    if (xl != x0)
      s.ray(QPointF(xl, yl), QPointF(right, y0 + (yl - y0) * (right - x0) / (xl - x0)), pen);
  }
  s.ray(o, QPointF(right, y0), solid);
  // The last point alone decides whether the vertical runs to the bottom or the top border.
  const double y8 = s.Y(s.line.fPriceR[8]);
  s.ray(o, QPointF(x0, y8 > y0 ? s.R.y() + s.R.height() : s.R.y()), solid);
}

void drawRect(Scene& s) {
  const QPointF p0 = s.p0, p1 = s.p1;
  const QPen solid = s.solid();
  const QPointF a(p0.x(), p1.y()), b(p1.x(), p0.y());
  s.ray(p0, a, solid);
  s.ray(a, p1, solid);
  s.ray(p1, b, solid);
  s.ray(b, p0, solid);
  if (s.selected) {
    if (s.inR(p0)) {
      s.handle(p0);
      s.label(true, p0, QPointF(-3, -12));
    }
    if (s.inR(p1)) {
      s.handle(p1);
      s.label(false, p1, QPointF(-3, -12));
    }
  }
}

// Draws half an ellipse that starts at p0, has p1 as its middle and ends at far, the mirror image
// of p0. The direction from p0 to p1 selects which half. For p0 (100, 100) and p1 (60, 70) the box
// is (20, 70, 80, 60): p0 is its right end, p1 its top and far = (20, 100) its left end, so the
// arc starts at 0 degrees.
void drawArc(Scene& s) {
  const QPointF p0 = s.p0, p1 = s.p1;
  if (p0.x() == 0 || p1.x() == 0)
    return;
  // qFuzzyCompare is relative and fails for values next to zero, which the absolute test covers.
  const bool sameY = qFuzzyCompare(p0.y(), p1.y()) || std::fabs(p0.y() - p1.y()) <= 1e-12;
  if (qFuzzyCompare(p0.x(), p1.x()) && sameY)
    return;
  QRectF box;
  double start;
  QPointF far;
  if (p1.x() < p0.x() && p1.y() < p0.y()) {
    box = QRectF(2 * p1.x() - p0.x(), p1.y(), 2 * (p0.x() - p1.x()), 2 * (p0.y() - p1.y()));
    start = 0;
    far = QPointF(2 * p1.x() - p0.x(), p0.y());
  } else if (p1.x() < p0.x()) {
    box = QRectF(p1.x(), p0.y(), 2 * (p0.x() - p1.x()), 2 * (p1.y() - p0.y()));
    start = 90;
    far = QPointF(p0.x(), 2 * p1.y() - p0.y());
  } else if (p1.y() < p0.y()) {
    box = QRectF(2 * p0.x() - p1.x(), 2 * p1.y() - p0.y(), 2 * (p1.x() - p0.x()), 2 * (p0.y() - p1.y()));
    start = 270;
    far = QPointF(p0.x(), 2 * p1.y() - p0.y());
  } else {
    box = QRectF(p0.x(), 2 * p0.y() - p1.y(), 2 * (p1.x() - p0.x()), 2 * (p1.y() - p0.y()));
    start = 180;
    far = QPointF(2 * p1.x() - p0.x(), p0.y());
  }
  // The arc is drawn whole or not at all: both ends and the middle have to lie in the plot.
  if (s.skin && s.inR(p0) && s.inR(far) && s.inR(p1))
    s.skin->drawArc(s.painter, box, start, 180, kToolColour, Qt::SolidLine, 1);
  if (s.selected) {
    s.handleIn(p0);
    s.handleIn(p1);
    s.label(true, p0);
    s.label(false, p1);
  }
}

void drawNote(Scene& s) {
  if (!s.detail || !s.inR(s.p0) || !s.skin)
    return;
  // The length is bounded by the buffer, which may be filled without a terminating zero.
  const QString text = QString::fromUtf8(s.line.buffer, int(strnlen(s.line.buffer, sizeof s.line.buffer)));
  const double width = s.skin->textSize(s.chart.host(), kChartFont, text).width();
  // IsSelectOne uses this width as the horizontal reach of a press on the note. The bound of 2e9
  // keeps the conversion within 32 bits.
  s.line.textWidth = std::isfinite(width) && std::fabs(width) < 2e9 ? qint32(width) : 0;
  const QRectF p = s.plot();
  const QRectF box(s.p0, QPointF(p.x() + p.width(), p.y() + p.height()));
  const QSizeF size = box.width() > 0 && box.height() > 0
                          ? s.skin->drawText(s.painter, box, Qt::AlignLeft, QStringLiteral("TXT"), kChartFont, text)
                          : QSizeF();
  if (s.selected)
    s.skin->drawRect(s.painter, QRectF(s.p0, size), QStringLiteral("LEVEL"), Qt::SolidLine, 1);
}

void drawMark(Scene& s) {
  if (!s.detail || !s.inR(s.p0))
    return;
  const bool up = s.line.nWay == DRAW_UP_MARK;
  const QPointF q = s.p0 + QPointF(-13, up ? -8 : -24);
  // The moved corner goes back into the scene before the skin is checked, so s.p0 changes even
  // when no image is drawn.
  s.p0 = q;
  if (!s.skin)
    return;
  QString image = up ? QStringLiteral("EXP_UP") : QStringLiteral("EXP_DOWN");
  if (s.selected)
    image += QStringLiteral("_SEL");
  s.skin->drawImage(s.painter, QRectF(q, QSizeF(32, 32)), image, 1, 0, false, false);
  if (s.selected)
    s.label(true, q, QPointF(-3, 18));
}

void drawBarMark(Scene& s) {
  CPTChart& c = s.chart;
  const int b = c.GetItemNoFromTime(s.line.TimeS);
  if (b < 0 || b >= c.itemCount || b >= c.itemX.size() || !c.bars || !s.skin)
    return;
  const AnalyData& bar = c.bars[b];
  const double yo = s.Y(bar.open), yh = s.Y(bar.high), yl = s.Y(bar.low), yc = s.Y(bar.close);
  const double x = c.itemX[b];
  // Leaves a gap between neighbouring bodies when the bars have little distance. Width 8 and
  // distance 0 give min(4, 3) = 3; width 1 and distance 0 give 0, the case handled separately for
  // an unchanged bar.
  const double half = std::min(c.itemWidth / 2, std::max((c.itemWidth + c.itemDistance) / 2 - 1, 0.0));
  // Compared in panel coordinates, before the origin is added. The negated form also rejects an x
  // that is not a number.
  if (!(x - half > c.axisWidth))
    return;  // left of the value axis
  const double hx = x + s.origin.x();
  OrvexSkin::CSkinImplement& skin = *s.skin;
  const QRectF body = normalizeRect(hx - half, yc, hx + half, yo);
  if (bar.close > bar.open) {
    skin.drawRect(s.painter, body, kToolColour, Qt::SolidLine, 1);
    skin.fillRect(s.painter, body, kToolColour);
    // A rising bar gets its wick in two pieces outside the body; a falling one gets a single line
    // across it.
    skin.drawLine(s.painter, kToolColour, QPointF(hx, yc), QPointF(hx, yh), Qt::SolidLine, 1);
    skin.drawLine(s.painter, kToolColour, QPointF(hx, yo), QPointF(hx, yl), Qt::SolidLine, 1);
  } else if (bar.close < bar.open) {
    skin.fillRect(s.painter, body, kToolColour);
    skin.drawLine(s.painter, kToolColour, QPointF(hx, yl), QPointF(hx, yh), Qt::SolidLine, 1);
  } else {
    // With no half width the flat stroke would have no length, so it is made one pixel long.
    if (bar.close > 0 && half == 0 && c.itemWidth > 0)
      skin.drawLine(s.painter, kToolColour, QPointF(hx, yc), QPointF(hx + 1, yc), Qt::SolidLine, 1);
    else
      skin.drawLine(s.painter, kToolColour, QPointF(hx - half, yc), QPointF(hx + half, yc), Qt::SolidLine, 1);
    skin.drawLine(s.painter, kToolColour, QPointF(hx, yh), QPointF(hx, yl), Qt::SolidLine, 1);
  }
}

}  // namespace

void drawShapes(Scene& s) {
  switch (s.line.nWay) {
    case DRAW_SPEED:
      drawSpeed(s);
      break;
    case DRAW_GANN:
      drawGann(s);
      break;
    case DRAW_POINT_FAN:
      drawPointFan(s);
      break;
    case DRAW_RECT:
      drawRect(s);
      break;
    case DRAW_ARC:
      drawArc(s);
      break;
    case DRAW_TEXT:
      drawNote(s);
      break;
    case DRAW_UP_MARK:
    case DRAW_DOWN_MARK:
      drawMark(s);
      break;
    case DRAW_BAR_MARK:
      drawBarMark(s);
      break;
    default:
      break;
  }
}

}  // namespace Orvex::linedraw
