// Linear regression tools of the K-line chart: the least-squares line of
// the closes between two bars, the band enclosing every high and low of
// the span, and the band continued dotted to the last shown bar.
#include <algorithm>
#include <cmath>

#include "quote/chart/chart_letters.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/kline/pt_chart_draw.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

// Fits a least-squares line to the closes between two pixel positions, shifts it up and down into
// a band, stores the resulting prices in the line record and paints them. drawRegression hands the
// scene's two anchors to Forcast, which turns them into bar numbers, checks them, computes, and
// only then draws. A return before the prices are stored leaves both the record and the canvas
// untouched. IsSelectOne reads the stored band prices, so a press is matched against the band as
// last computed here.
void CPTChart::Forcast(QPainter& painter, double x1, double x2, int index, int kind,
                       QPainter::CompositionMode mode, bool selected) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (index < 0 || index >= lines.size() || !bars)
    return;
  const QPointF origin = topLeft();
  const double xa = std::min(x1, x2), xb = std::max(x1, x2);
  if (!std::isfinite(xa) || !std::isfinite(xb))
    return;
  // GetItemNoFromX takes panel coordinates, so the origin comes off first. The results count from
  // firstItem, hence the range check on firstItem + e.
  const int h = GetItemNoFromX(xa - origin.x()), e = GetItemNoFromX(xb - origin.x());
  if (h >= e || h < 0 || e < 0 || firstItem + e >= itemCount || firstItem < 0)
    return;
  if (drawRegion < 0 || drawRegion >= kMaxRegions || regions[drawRegion].objectCount <= 0)
    return;
  IChartObject* main = regions[drawRegion].objects[0];
  if (!main || main->type() != 0 || !static_cast<CChartSelfIndexObject*>(main)->isStockObject())
    return;

  const AnalyData* bar = bars + firstItem;
  const int n = e - h + 1;
  double sumJ = 0, sumC = 0;
  double lowest = 99999, highest = -99999;
  int lowAt = h, highAt = h;
  for (int j = h; j <= e; ++j) {
    sumJ += j;
    sumC += bar[j].close;
    if (bar[j].low < lowest) {
      lowest = bar[j].low;
      lowAt = j;
    }
    if (bar[j].high > highest) {
      highest = bar[j].high;
      highAt = j;
    }
  }
  const double mj = sumJ / n, mc = sumC / n;
  double sxx = 0, sxy = 0;
  for (int j = h; j <= e; ++j) {
    sxx += (j - mj) * (j - mj);
    sxy += (j - mj) * (bar[j].close - mc);
  }
  if (sxx < 0.0001)
    return;
  // Closes of 10, 11 and 12 at j = 0, 1, 2 give sxy = 2, sxx = 2, so k = 1 and c = 11 - 1 * 1 =
  // 10.
  const double k = sxy / sxx;
  const double c = mc - k * mj;
  double u = highest - k * highAt, l = lowest - k * lowAt;
  // The line through the highest high can still pass below another bar when the slope is not zero.
  // With k = 1 and highs 10, 10.5, 11.2, u starts at 9.2 and bar 0 raises it to 10. u only grows
  // and l only falls, so bars already passed stay enclosed.
  for (int j = h; j <= e; ++j) {
    if (u + k * j < bar[j].high)
      u = bar[j].high - k * j;
    if (bar[j].low < l + k * j)
      l = bar[j].low - k * j;
  }

  // The intercepts c, u and l change with the first shown bar because j counts from it; the prices
  // at the two ends do not.
  DRAWLINE& line = lines[index];
  line.fPriceS = c + k * h;
  line.fPriceE = c + k * e;
  line.fPriceR[9] = u + k * h;
  line.fPriceR[8] = u + k * e;
  line.fPriceR[7] = l + k * h;
  line.fPriceR[6] = l + k * e;

  auto Y = [&](double v) { return GetYPosOfRegion(drawRegion, v, 0) + origin.y(); };
  const QRectF R = drawClipRect;
  const QPen solid(QColor::fromRgb(QRgb(line.color)), 1, Qt::SolidLine);
  auto ray = [&](QPointF a, QPointF b, const QPen& pen) {
    if (std::isfinite(a.y()) && std::isfinite(b.y()))
      ClipLine(painter, QLineF(a, b), R, pen, mode);
  };
  const QPointF start(xa, Y(line.fPriceS)), end(xb, Y(line.fPriceE));
  ray(start, end, solid);
  if (selected) {
    if (OrvexSkin::CSkinImplement* skin = context().skin()) {
      skin->fillRect(painter, QRectF(start.x() - 3, start.y() - 3, 6, 6), QStringLiteral("LEVEL"));
      skin->fillRect(painter, QRectF(end.x() - 3, end.y() - 3, 6, 6), QStringLiteral("LEVEL"));
    }
  }
  if (kind == DRAW_REGRESS_BAND || kind == DRAW_REGRESS_EXT) {
    ray(QPointF(xa, Y(line.fPriceR[9])), QPointF(xb, Y(line.fPriceR[8])), solid);
    ray(QPointF(xa, Y(line.fPriceR[7])), QPointF(xb, Y(line.fPriceR[6])), solid);
  }
  if (kind == DRAW_REGRESS_EXT) {
    // The smaller of both counts keeps xPositions[m] in range.
    const int m = std::min(visibleCount, int(xPositions.size())) - 1;
    if (m < 0)
      return;
    const double xl = xPositions[m] + origin.x();
    if (xl > std::max(std::trunc(xa), std::trunc(xb))) {
      QPen dotted(QBrush(solid.color()), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
      // The same slope and intercepts taken at m continue the band without a kink: k = 0.1, e = 40
      // and m = 60 add 2 to each price.
      ray(QPointF(xb, Y(u + k * e)), QPointF(xl, Y(u + k * m)), dotted);
      ray(end, QPointF(xl, Y(c + k * m)), dotted);
      ray(QPointF(xb, Y(l + k * e)), QPointF(xl, Y(l + k * m)), dotted);
    }
  }
}

namespace linedraw {

void drawRegression(Scene& s) {
  s.chart.Forcast(s.painter, s.p0.x(), s.p1.x(), s.index, s.line.nWay, s.mode, s.selected && s.detail);
  if (!s.detail && s.p0.x() != s.p1.x()) {
    const QPen solid = s.solid();
    const double top = s.R.y(), bottom = s.R.y() + s.R.height();
    s.ray(QPointF(s.p0.x(), top), QPointF(s.p0.x(), bottom), solid);
    s.ray(QPointF(s.p1.x(), top), QPointF(s.p1.x(), bottom), solid);
  }
  if (s.selected) {
    s.label(true, s.p0);
    s.label(false, s.p1);
  }
}

}  // namespace linedraw

}  // namespace Orvex
