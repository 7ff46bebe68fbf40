// The drawing family of the chart panel: the shared geometry, selection
// marks, lines, dots and formula candles. Sticks and filled areas:
// chart_fills.cpp; numbers, texts and icons: chart_texts.cpp.
#include <QLine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

#include "quote/chart/base_chart_panel.h"
#include "quote/chart/chart_drawing.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

using namespace chartdraw;

namespace {

// In pixels; selectionMark leaves out a point that is not further than this from the last mark.
constexpr double kMarkSpacing = 40;

// One DRAWLINE segment, from bar `start` to bar `end`.
struct LineSegment {
  // Start and end are indices into the whole series, not positions among the shown bars, with
  // start always below end.
  int start;
  int end;
  double price1;
  double price2;
  // Taken from the expand series at the start bar.
  bool extend;
};

// Segments scanned backwards from the last bar: each end is a bar whose
// cond2 holds, its start the latest earlier bar whose cond1 holds.
std::vector<LineSegment> collectSegments(int count, const double* cond1, const double* price1,
                                         const double* cond2, const double* price2,
                                         const double* expand) {
  // With 10 bars, cond1 holding at 1, 2 and 6 and cond2 at 4, 8 and 9, the scan takes end 9 with
  // start 6, then end 4 with start 2. End 8 and start 1 stay unused. The result is 2 to 4, then 6
  // to 9.
  std::vector<LineSegment> out;
  int c = count;
  while (c >= 1) {
    const int j = c - 1;
    if (!holdsFinite(cond2[j])) {
      c = j;
      continue;
    }
    int k = j - 1;
    while (k >= 0 && !holdsFinite(cond1[k]))
      --k;
    if (k < 0)
      break;  // no earlier start for this end nor for any end before it
    out.push_back({k, j, price1[k], price2[j], holds(expand[k])});
    // The next end is searched strictly before this start, so segments share no bar and an end
    // inside this segment is passed over.
    c = k;
  }
  // The scan finds the latest segment first; xDrawLine needs ascending order because it reads the
  // next segment to limit an extension.
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

// Limited by both the visible count and the positions at hand, so a loop up to this count stays
// inside xPositions. A negative visibleCount gives 0.
int CBaseChartPanel::shownCount() const { return std::max(0, std::min(visibleCount, int(xPositions.size()))); }

// Needs at least one shown bar, since bars outside the window are placed from the first or last
// position. With firstItem 100, 50 shown and pitch 8, bar 97 lies 24 pixels left of the first
// position and bar 152 lies 24 right of the last.
double CBaseChartPanel::barX(int bar) const {
  const int n = shownCount();
  const int i = bar - firstItem;
  if (i >= 0 && i < n)
    return xPositions[i];
  const double pitch = itemWidth + itemDistance;
  if (i < 0)
    return xPositions[0] + i * pitch;
  return xPositions[n - 1] + (i - (n - 1)) * pitch;
}

// The common entry check of the drawing methods. It tests pointers, not lengths: the arrays must
// still reach firstItem + shownCount() values.
bool CBaseChartPanel::drawable(int region, std::initializer_list<const void*> arrays) const {
  if (region < 0 || region >= kMaxRegions || shownCount() <= 0)
    return false;
  return std::all_of(arrays.begin(), arrays.end(), [](const void* a) { return a != nullptr; });
}

bool CBaseChartPanel::isSelectedLine(int region, int object, int line) const {
  if (!selectedObject || region < 0 || region >= kMaxRegions || object < 0 ||
      object >= ChartRegion::kMaxObjects)
    return false;
  return regions[region].objects[object] == selectedObject && selectedLine == line;
}

// The caller owns lastMark and starts it at 0 for each line, so points at x 40 or less get no
// mark. Points must arrive from left to right for the spacing to work.
void CBaseChartPanel::selectionMark(QPainter& painter, QPointF at, double& lastMark) {
  if (at.x() - lastMark <= kMarkSpacing)
    return;
  if (OrvexSkin::CSkinImplement* skin = context().skin())
    skin->fillRect(painter, QRectF(at.x() - 2, at.y() - 2, 4, 4), QStringLiteral("LEVEL"));
  marksDrawn = true;
  lastMark = at.x();
}

// Joins consecutive valid values and breaks the line at a gap. The shared points buffer collects
// one run at a time and must have room for the shown bars.
void CBaseChartPanel::DrawZBLine(QPainter& painter, int region, int object, int line, const double* values,
                                 QColor colour, double width) {
  if (!points || !drawable(region, {values}) || object < 0 || object >= regions[region].objectCount ||
      !regions[region].objects[object])
    return;
  const bool marks = isSelectedLine(region, object, line);
  const QPen pen = linePen(colour, width);
  double lastMark = 0;
  int run = 0;
  // A run of one point has no line to draw, so a single value between two gaps leaves nothing but
  // a possible selection mark.
  const auto flush = [&] {
    if (run > 1) {
      painter.setPen(pen);
      painter.drawPolyline(points, run);
    }
    run = 0;
  };
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const double v = values[firstItem + i];
    const double x = xPositions[i];
    // A bar whose position is 0 breaks the line just as a missing value does.
    if (!valid(v) || IsDoubleZero(x)) {
      flush();
      continue;
    }
    const QPointF at(trunc(x), trunc(yOf(region, object, v)));
    points[run++] = at;
    if (marks)
      selectionMark(painter, at, lastMark);
  }
  // A run that reaches the last shown bar meets no gap, so it has to be drawn here.
  flush();
}

// Draws a stick from the row of value 0 to each valid value and joins the tips. The tips are
// joined when a run ends, so that line lies over the sticks of its run.
void CBaseChartPanel::DrawLineStick(QPainter& painter, int region, int object, int line,
                                    const double* values, QColor colour, double width) {
  if (!points || !drawable(region, {values}))
    return;
  const bool marks = isSelectedLine(region, object, line);
  const double yZero = yOf(region, object, 0.0);
  // Set once for both the sticks and the joining line; nothing in the loop may leave another pen
  // on the painter.
  painter.setPen(linePen(colour, width));
  double lastMark = 0;
  int run = 0;
  const auto flush = [&] {
    if (run > 1)
      painter.drawPolyline(points, run);
    run = 0;
  };
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const double v = values[firstItem + i];
    if (!valid(v)) {
      flush();
      continue;
    }
    const double x = xPositions[i], y = yOf(region, object, v);
    points[run++] = QPointF(x, y);
    painter.drawLine(QLine(trunc(x), trunc(yZero), trunc(x), trunc(y)));
    if (marks)
      selectionMark(painter, QPointF(x, y), lastMark);
  }
  flush();
}

// Bars without a vertex do not break this line: the vertices on either side are joined directly.
// Vertices at shown bars 2, 7 and 9 give two strokes, 2 to 7 and 7 to 9.
void CBaseChartPanel::xPloyLine(QPainter& painter, int region, int object, int, const double* cond,
                                const double* price, QColor colour, double width, int style) {
  if (!drawable(region, {cond, price}))
    return;
  QPolygonF vertices;
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    if (holds(cond[bar]) && valid(price[bar]))
      vertices << QPointF(xPositions[i], yOf(region, object, price[bar]));
  }
  if (vertices.isEmpty())
    return;
  QPen pen = linePen(colour, width);
  SetStyleFromWindowType(pen, style);
  painter.setPen(pen);
  painter.drawPolyline(vertices);
}

void CBaseChartPanel::xDrawLine(QPainter& painter, int region, int object, int, const double* cond1,
                                const double* price1, const double* cond2, const double* price2,
                                const double* expand, QColor colour, double width, int style) {
  if (!drawable(region, {cond1, price1, cond2, price2, expand}))
    return;
  // Pairs are searched over the whole series, since a segment may start or end outside the window;
  // the five arrays must therefore hold itemCount values. barX places the ends that are not shown.
  const std::vector<LineSegment> segments = collectSegments(itemCount, cond1, price1, cond2, price2, expand);
  if (segments.empty())
    return;
  QPen pen = linePen(colour, width);
  SetStyleFromWindowType(pen, style);
  const QRectF plot = regions[region].plotRect;
  for (size_t s = 0; s < segments.size(); ++s) {
    const LineSegment& seg = segments[s];
    // A segment without valid prices is not drawn, yet its start still limits the extension of the
    // segment before it.
    if (!valid(seg.price1) || !valid(seg.price2))
      continue;
    const QLineF segment(barX(seg.start), yOf(region, object, seg.price1), barX(seg.end),
                         yOf(region, object, seg.price2));
    if (!seg.extend) {
      painter.save();
      painter.setPen(pen);
      painter.drawLine(segment);
      painter.restore();
      continue;
    }
    // An extension stops at the bar before the next segment's start.
    const double xEnd = s + 1 < segments.size() ? barX(segments[s + 1].start - 1) : plot.x() + plot.width();
    // The clip begins at the segment's start and has the plot's height, so an extended line shows
    // neither left of its start nor outside the plot.
    const QRectF clip(segment.x1(), plot.y(), xEnd - segment.x1(), plot.height());
    // Source mode replaces the pixels underneath instead of blending with them.
    ClipLine(painter, segment, clip, pen, QPainter::CompositionMode_Source);
  }
}

void CBaseChartPanel::DrawCircleDot(QPainter& painter, int region, int object, int line,
                                    const double* values, QColor colour, double width) {
  if (!drawable(region, {values}))
    return;
  const bool marks = isSelectedLine(region, object, line);
  // From a pitch of 6 pixels on, bars get circles 12 pixels across; narrower bars get four single
  // pixels around the point.
  const bool circles = itemWidth + itemDistance >= 6;
  if (circles)
    painter.setPen(linePen(colour, width));
  else
    painter.setPen(colour);
  double lastMark = 0;
  forEachValid(*this, region, object, values, [&](int, double x, double y) {
    const int yi = trunc(y);
    if (circles) {
      painter.drawEllipse(QRectF(x - 6, yi - 6, 12, 12));
    } else {
      // The four neighbours of the point, one pixel each.
      const int xi = trunc(x), left = trunc(x - 1), right = trunc(x + 1);
      // A line whose two ends are equal paints one pixel, given the plain colour pen set above for
      // this case.
      const QLine dots[4] = {QLine(left, yi, left, yi), QLine(xi, yi - 1, xi, yi - 1),
                             QLine(xi, yi + 1, xi, yi + 1), QLine(right, yi, right, yi)};
      for (const QLine& d : dots)
        painter.drawLine(d);
    }
    if (marks)
      selectionMark(painter, QPointF(trunc(x), yi), lastMark);
  });
}

void CBaseChartPanel::DrawCrossDot(QPainter& painter, int region, int object, int line, const double* values,
                                   QColor colour, double width) {
  if (!drawable(region, {values}))
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  const bool marks = isSelectedLine(region, object, line);
  const double pitch = itemWidth + itemDistance;
  // Three sizes by pitch: below 5 the arms reach 1 pixel, from 5 to below 10 they reach 2, and
  // from 10 on the skin draws the cross.
  const int arm = pitch < 5 ? 1 : 2;
  painter.setPen(linePen(colour, width));
  double lastMark = 0;
  forEachValid(*this, region, object, values, [&](int, double x, double y) {
    const int yi = trunc(y);
    if (pitch >= 10) {
      if (skin)
        skin->drawCross(painter, QPointF(x, yi));
    } else {
      painter.drawLine(QLine(trunc(x - arm), yi - arm, trunc(x + arm), yi + arm));
      painter.drawLine(QLine(trunc(x + arm), yi - arm, trunc(x - arm), yi + arm));
    }
    if (marks)
      selectionMark(painter, QPointF(x, yi), lastMark);
  });
}

void CBaseChartPanel::xDrawPointDot(QPainter& painter, int region, int object, int, const double* cond1,
                                    const double* values1, const double* cond2, const double* values2,
                                    QColor colour, double width) {
  if (!drawable(region, {cond1, values1, cond2, values2}))
    return;
  QPolygonF dots;
  // True while a start waits for its end. Further cond1 bars are then ignored, and a bar that
  // opens a pair cannot also close it.
  bool open = false;
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    if (!open && holds(cond1[bar]) && valid(values1[bar])) {
      dots << QPointF(xPositions[i], yOf(region, object, values1[bar]));
      open = true;
    } else if (open && holds(cond2[bar]) && valid(values2[bar])) {
      // The start is repeated before the end. Starts at bars 2 and 3 and an end at bar 5 give the
      // points 2, 2, 5; drawn as points, the repeated one falls on the same place.
      dots << dots.last() << QPointF(xPositions[i], yOf(region, object, values2[bar]));
      open = false;
    }
  }
  if (dots.isEmpty())
    return;
  painter.setPen(linePen(colour, width));
  painter.drawPoints(dots);
}

void CBaseChartPanel::DrawPointDot(QPainter& painter, int region, int object, int line, const double* values,
                                   QColor colour, double width) {
  if (!drawable(region, {values}))
    return;
  const bool marks = isSelectedLine(region, object, line);
  // Wider dots are filled with the colour directly and need no pen.
  if (width <= 3)
    painter.setPen(colour);
  double lastMark = 0;
  forEachValid(*this, region, object, values, [&](int, double x, double y) {
    if (width <= 3) {
      painter.drawLine(QLine(trunc(x), trunc(y), trunc(x + 1), trunc(y)));
    } else {
      // A square centred on the point: width 5 at x 100 starts at 97 (97.5 cut) and covers columns
      // 97 to 101.
      const int side = trunc(width);
      painter.fillRect(QRect(trunc(x - width / 2), trunc(y - width / 2), side, side), colour);
    }
    if (marks) {
      selectionMark(painter, QPointF(x, y), lastMark);
      // The distance to the next mark counts from the whole pixel column: after a mark at 60.7 the
      // next one may come beyond x 100, not 100.7.
      lastMark = trunc(lastMark);
    }
  });
}

// Candles from four formula series instead of stock bars. A bar with one invalid value among the
// four is left out.
void CBaseChartPanel::DrawKLine(QPainter& painter, int region, int object, int, const double* open,
                                const double* high, const double* low, const double* close, double width) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {open, high, low, close}))
    return;
  const double half = itemWidth * 0.5;
  const QString rising = QStringLiteral("KP"), falling = QStringLiteral("KN"), flat = QStringLiteral("LEVEL");
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    const double o = open[bar], h = high[bar], l = low[bar], c = close[bar];
    if (!valid(o) || !valid(h) || !valid(l) || !valid(c))
      continue;
    const double x = xPositions[i];
    const double yo = yOf(region, object, o), yh = yOf(region, object, h);
    const double yl = yOf(region, object, l), yc = yOf(region, object, c);
    // Compared without tolerance, unlike shapeOf for stock bars: a tiny difference between open
    // and close already makes a rising or falling candle.
    if (o < c) {
      skin->drawRect(painter, normalizeRect(x - half, yc, x + half, yo), rising, Qt::SolidLine, width);
      skin->drawLine(painter, rising, QPointF(x, yc), QPointF(x, yh), Qt::SolidLine, width);
      skin->drawLine(painter, rising, QPointF(x, yo), QPointF(x, yl), Qt::SolidLine, width);
    } else if (c < o) {
      skin->fillRect(painter, normalizeRect(x - half, yc, x + half, yo), falling);
      skin->drawLine(painter, falling, QPointF(x, yl), QPointF(x, yh), Qt::SolidLine, width);
    } else {
      skin->drawLine(painter, flat, QPointF(x - half, yc), QPointF(x + half, yc), Qt::SolidLine, width);
      skin->drawLine(painter, flat, QPointF(x, yh), QPointF(x, yl), Qt::SolidLine, width);
    }
  }
}

}  // namespace Orvex
