// Level, cycle and Fibonacci time tools of the K-line chart: golden
// section, percentage and band levels, cycle lines every n bars and
// verticals at Fibonacci distances from one bar.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "quote/chart/chart_letters.h"
#include "quote/kline/pt_chart_draw.h"
#include "skin/skin_implement.h"

namespace Orvex::linedraw {

namespace {

const QString kTxt = QStringLiteral("TXT");
const QString kChartFont = QStringLiteral("StockChart");

// Golden and band levels share the count of fGOLD, so fBDX and its labels need at least as many
// entries.
void drawRatioLevels(Scene& s) {
  const int kind = s.line.nWay;
  const double* ratios = kind == DRAW_GOLDEN ? fGOLD : kind == DRAW_PERCENT ? fDFBX : fBDX;
  const QString* labels = kind == DRAW_GOLDEN ? szGOLD : kind == DRAW_PERCENT ? szDFBX : szBDX;
  const int count = kind == DRAW_PERCENT ? int(std::size(fDFBX)) : int(std::size(fGOLD));
  const QColor tool = s.skin ? s.skin->GetColor(QStringLiteral("DRAWLINETOOL")) : QColor(Qt::gray);
  const double left = s.R.x(), right = s.R.x() + s.R.width();
  const double top = s.R.y(), bottom = s.R.y() + s.R.height();
  for (int k = 0; k < count; ++k) {
    // A ratio of 0 lies on the first handle and 1 on the second: with handles at 100 and 300, 0.5
    // gives 200.
    const double y = s.p0.y() + (s.p1.y() - s.p0.y()) * ratios[k];
    QPen pen;
    if (kind == DRAW_GOLDEN)
      pen = s.pen(1, k == 0 || k == 8 ? Qt::SolidLine : Qt::DotLine);
    else
      pen = s.pen(tool, 1, Qt::DotLine);
    s.ray(QPointF(left, y), QPointF(right, y), pen);
    // The text starts 8 pixels above its level and is left out within 20 pixels of the bottom.
    if (s.detail && s.skin && top < y && y < bottom - 20)
      s.skin->drawText(s.painter, QPointF(left, y - 8), kTxt, kChartFont, labels[k]);
  }
  if (s.selected) {
    // A level spans the full width, so its handle sits in the middle and not at the point itself,
    // though the point must lie inside the clip rectangle.
    const double mid = left + s.R.width() / 2;
    if (s.inR(s.p0))
      s.handle(QPointF(mid, s.p0.y()));
    if (s.inR(s.p1))
      s.handle(QPointF(mid, s.p1.y()));
  }
}

// Works in shown-bar numbers and stores the spacing in the line while painting. Handles on bars 10
// and 17 give 7, with verticals at 10, 17, 24 and so on.
void drawCycle(Scene& s) {
  const int ia = s.itemAtX(s.p0.x()), ib = s.itemAtX(s.p1.x());
  s.line.TimeR[0] = qint64(ib) - ia;
  if (ia == ib) {
    // Two handles on one bar give no spacing, and a step of 0 would never end the loop below. The
    // cleared point goes back to the chart's handle points.
    s.p1 = QPointF(0, 0);
    return;
  }
  const int d = std::abs(ib - ia);
  s.line.TimeR[0] = d;
  const int start = std::min(ia, ib);
  if (start < 0)
    return;
  const int shown = std::min(s.chart.visibleCount, int(s.chart.xPositions.size()));
  const QPen solid = s.solid();
  const double top = s.R.y(), bottom = s.R.y() + s.R.height();
  // A 64-bit counter cannot overflow when the step is added near the end of the int range.
  for (qint64 item = start; item < shown; item += d) {
    const double x = s.shownX(int(item));
    s.ray(QPointF(x, top), QPointF(x, bottom), solid);
  }
  if (s.skin)
    s.skin->drawText(s.painter, QPointF(std::min(s.p0.x(), s.p1.x()), s.origin.y() + 50), kTxt, kChartFont,
                     CPTChart::tr("间距:%1").arg(d));
  if (s.selected && s.detail && s.skin) {
    // The second handle is left out when its bar is past the shown ones.
    for (const qint64 item : {qint64(start), qint64(start) + d}) {
      if (item >= shown)
        continue;
      const double x = s.shownX(int(item));
      s.skin->fillRect(s.painter, QRectF(x - 3, top + s.R.height() / 2 - 3, 6, 3), QStringLiteral("LEVEL"));
    }
  }
}

// Distances are counted in array indices from the base bar. Detailed painting finds that bar from
// the stored time; otherwise it comes from the second handle's x, with firstItem added to turn a
// shown number into an index.
void drawFibonacci(Scene& s) {
  CPTChart& c = s.chart;
  const int a = s.detail ? c.GetItemNoFromTime(s.line.TimeE) : s.itemAtX(s.p1.x()) + c.firstItem;
  const int f = c.firstItem;
  // The last shown bar that has a bar and an x.
  const int last = std::min({f + c.visibleCount - 1, c.itemCount - 1, int(c.itemX.size()) - 1});
  if (a > last)
    return;
  const QPen solid = s.solid();
  const double top = s.R.y(), bottom = s.R.y() + s.R.height();
  double remembered = 0;
  bool first = true;
  // Starts at the first shown bar when the base lies further left, still counting from the base:
  // base 95 and first bar 100 begin at distance 5. Distance 0 is drawn too and labelled 1.
  for (int l = std::max(a, f); l <= last; ++l) {
    const int o = l - a;
    if (o != 0 && !IsFBLQ(o))
      continue;
    const double x = s.barX(l);
    s.ray(QPointF(x, top), QPointF(x, bottom), solid);
    if (s.detail) {
      if (s.skin)
        s.skin->drawText(s.painter, QPointF(x + 3, top + 30), kTxt, kChartFont, QString::number(std::max(o, 1)));
      // Keeps the x of the first vertical only, for the handle below; it stays 0 when that bar has
      // no x.
      if (first && std::isfinite(x))
        remembered = std::trunc(x);
      first = false;
    }
  }
  if (s.selected && s.detail)
    s.handle(QPointF(remembered, top + s.R.height() / 2));
}

}  // namespace

void drawLevels(Scene& s) {
  switch (s.line.nWay) {
    case DRAW_GOLDEN:
    case DRAW_PERCENT:
    case DRAW_BANDS:
      drawRatioLevels(s);
      break;
    case DRAW_CYCLE:
      drawCycle(s);
      break;
    case DRAW_FIBONACCI:
      drawFibonacci(s);
      break;
    default:
      break;
  }
}

}  // namespace Orvex::linedraw
