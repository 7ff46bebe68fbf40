// The drawing family of the chart panel: sticks, formula bars, the band
// between two series, gradient backgrounds and conditional areas.
#include <QLine>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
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

// Paints the bar-shaped and filled parts of a chart region: sticks from the zero line, bars
// between two prices, the band between two series, background gradients and areas chosen by
// conditions. The series methods walk the shown bars by i, read their series at firstItem + i and
// map values to pixels through the region's scale, where y grows downwards. Gaps and failed
// conditions either skip a bar or end the polygon being built. The two 3D stick methods share
// drawBars3D and differ in how they pick the body; the area methods collect separate runs into one
// path and fill it once.
constexpr int kRegionConditions = 10;

// The formula bar's type word: round to nearest, absurd values pinned.
int barType(double v) { return double2int(std::clamp(v, -1e6, 1e6)); }

// Half the body of a formula bar: `width` sixteenths of the pitch each
// side (10 gives 1.25 pitches); no body for a width that is no number.
double stickHalf(double pitch, double width) { return valid(width) ? pitch * width / 16 : 0; }

// The bars of STICKLINE3D and STICKLINE3DEX.
struct Bars3D {
  // The three series are indexed by absolute bar, firstItem + i, not by screen position.
  const double* cond;
  const double* price1;
  const double* price2;
  // Sixteenths of the pitch to each side, as stickHalf takes it: with a pitch of 8, a width of 8
  // gives 4 pixels each side. Zero, negative and non-finite widths reduce the bar to a single
  // vertical line.
  double width;
  // Used for the line, the hollow outline and the first gradient colour.
  QColor colour;
};

// Draws the bars where cond holds and both prices count. The type word,
// starting at `type` and moved on by next(bar, type) at each drawn bar,
// picks the body: 0 hollow in the background colour, 1 a gradient mirrored
// across the bar, others one mirrored along it.
template <class Next>
void drawBars3D(CBaseChartPanel& panel, OrvexSkin::CSkinImplement& skin, QPainter& painter, int region,
                int object, const Bars3D& b, QColor colour2, int type, Next next) {
  const double half = stickHalf(panel.itemWidth + panel.itemDistance, b.width);
  const QColor back = skin.GetColor(QStringLiteral("BACK"));
  const int n = std::min(panel.visibleCount, int(panel.xPositions.size()));
  for (int i = 0; i < n; ++i) {
    const int bar = panel.firstItem + i;
    // Skipped bars never reach next(), so a type word given on a bar whose condition fails does
    // not change the bodies of later bars.
    if (!holdsFinite(b.cond[bar]) || !valid(b.price1[bar]) || !valid(b.price2[bar]))
      continue;
    next(bar, type);
    const double x = panel.xPositions[i];
    // Both ends are cut to whole pixels before they are compared, so two different prices that
    // land on the same pixel row take the flat-line branch below instead of giving a body without
    // height.
    const int y1 = trunc(panel.GetYPosOfRegion(region, b.price1[bar], object));
    const int y2 = trunc(panel.GetYPosOfRegion(region, b.price2[bar], object));
    painter.setPen(b.colour);
    if (half <= 0) {
      painter.drawLine(QLine(trunc(x), y1, trunc(x), y2));
    } else if (y1 == y2) {
      painter.drawLine(QLine(trunc(x - half), y1, trunc(x + half), y2));
    } else if (type != 0) {
      // The rectangle is one pixel larger to the right and below, so the fill also covers the
      // pixel row and column of the end coordinates.
      skin.gradientFill(painter, normalizeRect(x - half, y1, x + half + 1, y2 + 1), b.colour, colour2,
                        type == 1 ? Qt::Horizontal : Qt::Vertical, true);
    } else {
      panel.FillBar(painter, normalizeRect(x - half, y1, x + half, y2), back);
      painter.setPen(b.colour);
      // Integer coordinates again, to keep the outline on the same rows as y1 and y2; the height
      // is signed and follows the order of the two prices.
      const QRect outline(trunc(x - half), y1, trunc(2 * half), y2 - y1);
      painter.drawRects(&outline, 1);
    }
  }
}

}  // namespace

// Draws one vertical line per valid value, from the zero level to the value. Both ends use the
// same truncated x, so a stick stays exactly vertical, while the selection marks take the
// unrounded point.
void CBaseChartPanel::DrawStick(QPainter& painter, int region, int object, int line, const double* values,
                                QColor colour, double width) {
  if (!drawable(region, {values}))
    return;
  const bool marks = isSelectedLine(region, object, line);
  const int yZero = trunc(yOf(region, object, 0.0));
  painter.setPen(linePen(colour, width));
  // Handed to selectionMark at each bar and kept outside the lambda, so its value carries over
  // from one mark to the next.
  double lastMark = 0;
  forEachValid(*this, region, object, values, [&](int, double x, double y) {
    painter.drawLine(QLine(trunc(x), yZero, trunc(x), trunc(y)));
    if (marks)
      selectionMark(painter, QPointF(x, y), lastMark);
  });
}

// Draws the positive values first with the skin's KP entry, then the negative ones with KN,
// walking the shown bars twice. A value of exactly zero matches neither pass and leaves no stick
// and no mark.
void CBaseChartPanel::DrawColorStick(QPainter& painter, int region, int object, int line,
                                     const double* values) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {values}))
    return;
  const bool marks = isSelectedLine(region, object, line);
  const double yZero = yOf(region, object, 0.0);
  const int n = shownCount();
  double lastMark = 0;  // runs on across both passes
  for (const bool rising : {true, false}) {
    const QString key = rising ? QStringLiteral("KP") : QStringLiteral("KN");
    for (int i = 0; i < n; ++i) {
      const double v = values[firstItem + i];
      // The negated comparisons select strictly by sign: 0.5 passes only in the rising pass, -0.5
      // only in the falling one.
      if (!valid(v) || (rising ? !(v > 0) : !(v < 0)))
        continue;
      const QPointF top(xPositions[i], yOf(region, object, v));
      skin->drawLine(painter, key, QPointF(top.x(), yZero), top, Qt::SolidLine, 1);
      if (marks)
        selectionMark(painter, top, lastMark);
    }
  }
}

// Draws volume bodies from the zero level, either all in the given colour or by the direction of
// each bar. Only the second way reads the bar data, so a null bars pointer is accepted when
// useColour is set.
void CBaseChartPanel::DrawVolStick(QPainter& painter, int region, int object, int line, const double* values,
                                   bool useColour, QColor colour) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {values}) || (!useColour && !bars))
    return;
  const bool marks = isSelectedLine(region, object, line);
  const double half = std::max(itemWidth * 0.5, 0.0);
  const double yZero = yOf(region, object, 0.0);
  const QString rising = QStringLiteral("KP"), falling = QStringLiteral("KN");
  double lastMark = 0;
  forEachValid(*this, region, object, values, [&](int i, double x, double y) {
    const int bar = firstItem + i;
    const double v = values[bar];
    // Must come before bars[bar] is read: the value series may be shown for positions at or past
    // itemCount.
    if (!useColour && bar >= itemCount)
      return;
    // y is the lambda's own copy, so the change reaches the body and the mark of this bar only.
    // With yZero at 300 the body covers 300 to 301; values up to 0.1 are left as they are.
    if (y >= yZero && v > 0.1)
      y = yZero + 1;  // a volume too small for a pixel still shows
    const QRectF body = normalizeRect(x - half, yZero, x + half, y);
    if (useColour) {
      painter.fillRect(body, colour);
    } else {
      const double o = bars[bar].open, c = bars[bar].close;
      // Open and close count as different only beyond 0.001. Open 10.00 with close 10.0005 is
      // flat, so a previous close of 9.98 makes the bar rising and one of 10.02 makes it falling.
      // The first bar has no predecessor and counts as rising when flat.
      bool up = c > o + 0.001;
      if (!up && !(o > c + 0.001))  // flat: against the previous close
        up = bar == 0 || c > bars[bar - 1].close;
      // Rising bodies are outlined and falling ones filled, so the two differ in shape as well as
      // in skin entry.
      if (up)
        skin->drawRect(painter, body, rising, Qt::SolidLine, 1);
      else
        skin->fillRect(painter, body, falling);
    }
    if (marks)
      selectionMark(painter, QPointF(x, y), lastMark);
  });
}

// Looks the colour up in the skin by its key and draws nothing without a skin; the overload below
// needs no skin, as it gets the finished colour.
void CBaseChartPanel::FillBar(QPainter& painter, QRectF rect, const char* colourKey) {
  if (OrvexSkin::CSkinImplement* skin = context().skin())
    skin->fillRect(painter, rect, QString::fromLatin1(colourKey));
}

void CBaseChartPanel::FillBar(QPainter& painter, QRectF rect, QColor colour) { painter.fillRect(rect, colour); }

// Draws a bar between two prices wherever cond holds: solid where empty is zero, else filled with
// the background and outlined. The choice is a running state, so a gap in empty repeats the last
// one taken.
void CBaseChartPanel::DrawStickLine(QPainter& painter, int region, int object, int, const double* cond,
                                    const double* price1, const double* price2, double width,
                                    const double* empty, QColor colour) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, price1, price2, empty}))
    return;
  const double half = stickHalf(itemWidth + itemDistance, width);
  const QColor back = skin->GetColor(QStringLiteral("BACK"));
  // Starting state for the case that the first drawn bar has no value of its own; a gap here means
  // hollow.
  bool solid = valid(empty[firstItem]) && IsDoubleZero(empty[firstItem]);
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    if (!holdsFinite(cond[bar]) || !valid(price1[bar]) || !valid(price2[bar]))
      continue;
    // Reached by drawn bars only. With empty 0, gap, 1 on three drawn bars, the bodies are solid,
    // solid, hollow.
    if (valid(empty[bar]))
      solid = IsDoubleZero(empty[bar]);
    const double x = xPositions[i];
    const double y1 = yOf(region, object, price1[bar]), y2 = yOf(region, object, price2[bar]);
    // Order matters: without a body width only a vertical line is possible, and equal prices would
    // give a rectangle of no height, so both cases leave before the fills. With a pitch of 8 and a
    // width of 10, half is 5 and a bar at x 100 reaches from 95 to 105.
    if (half <= 0) {
      painter.setPen(colour);
      painter.drawLine(QLine(trunc(x), trunc(y1), trunc(x), trunc(y2)));
    } else if (y1 == y2) {
      painter.setPen(colour);
      painter.drawLine(QLine(trunc(x - half), trunc(y1), trunc(x + half), trunc(y2)));
    } else if (solid) {
      FillBar(painter, normalizeRect(x - half, y1, x + half, y2), colour);
    } else {
      // The background goes in first to hide what was painted earlier inside the bar, then the
      // outline is laid over its edges.
      FillBar(painter, normalizeRect(x - half, y1, x + half, y2), back);
      painter.setPen(colour);
      const QRectF outline(x - half, y1, 2 * half, y2 - y1);
      painter.drawRects(&outline, 1);
    }
  }
}

void CBaseChartPanel::DrawStickLine3D(QPainter& painter, int region, int object, int, const double* cond,
                                      const double* price1, const double* price2, double width,
                                      const double* empty, QColor colour) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, price1, price2, empty}))
    return;
  // EMPTY 0 is a cylinder fading to white across the bar, else hollow.
  const auto solid = [](double e) { return IsDoubleZero(e) ? 1 : 0; };
  // The lambda moves the state on only at bars with a valid empty value. A gap at the first shown
  // bar is not zero and therefore starts the state as hollow.
  drawBars3D(*this, *skin, painter, region, object, {cond, price1, price2, width, colour},
             skin->GetColor(QStringLiteral("WHITE")), solid(empty[firstItem]), [&](int bar, int& state) {
               if (valid(empty[bar]))
                 state = solid(empty[bar]);
             });
}

// Like DrawStickLine3D, but the series gives the type word itself and the caller supplies the
// second gradient colour. A gap keeps the previous type.
void CBaseChartPanel::DrawStickLine3DEx(QPainter& painter, int region, int object, int, const double* cond,
                                        const double* price1, const double* price2, double width,
                                        const double* type, QColor colour, QColor colour2) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, price1, price2, type}))
    return;
  // Falls back to 0, a hollow body, when the first shown bar has no type; barType is called only
  // with finite values.
  const int first = valid(type[firstItem]) ? barType(type[firstItem]) : 0;
  drawBars3D(*this, *skin, painter, region, object, {cond, price1, price2, width, colour}, colour2, first,
             [&](int bar, int& state) {
               if (valid(type[bar]))
                 state = barType(type[bar]);
             });
}

// Fills the area between two series with colour1 where the first is greater and colour2 where the
// second is. The band is cut into pieces at gaps, at equal values and at crossings; each piece
// keeps its greater side in upper and its smaller side in lower, and goes to the path that matches
// its side.
void CBaseChartPanel::xDrawBand(QPainter& painter, int region, int object, int, const double* values1,
                                const double* values2, QColor colour1, QColor colour2) {
  if (!drawable(region, {values1, values2}))
    return;
  const int n = shownCount();
  const auto bothValid = [&](int i) { return valid(values1[firstItem + i]) && valid(values2[firstItem + i]); };
  const auto pointOf = [&](int i, const double* values) {
    return QPointF(xPositions[i], yOf(region, object, values[firstItem + i]));
  };
  QPainterPath abovePath, belowPath;
  QPolygonF upper, lower;
  bool above = false;
  QPointF prev1, prev2;
  // Files the piece by the current value of above, so it must run before that flag is flipped. A
  // piece with an empty lower is just a starting point without area and is dropped.
  const auto close = [&] {
    if (!lower.isEmpty())
      (above ? abovePath : belowPath).addPolygon(closedOutline(upper, lower));
    upper.clear();
    lower.clear();
  };
  // Starts a piece at shown bar i (both values valid there).
  const auto start = [&](int i) {
    const double v1 = values1[firstItem + i], v2 = values2[firstItem + i];
    prev1 = pointOf(i, values1);
    prev2 = pointOf(i, values2);
    above = v1 > v2;
    // Equal values are one shared point: it goes to upper alone, and the next bar opens the piece
    // from there to both sides.
    if (IsEquals(v1, v2)) {
      upper << prev1;
    } else {
      upper << (above ? prev1 : prev2);
      lower << (above ? prev2 : prev1);
    }
  };
  int i = 0;
  while (i < n && !bothValid(i))
    ++i;
  if (i == n)
    return;
  start(i);
  for (++i; i < n; ++i) {
    if (!bothValid(i)) {
      close();
      while (i < n && !bothValid(i))
        ++i;
      // The loop's own step then moves past bar i, whose points start() has just stored.
      if (i < n)
        start(i);
      continue;
    }
    const double v1 = values1[firstItem + i], v2 = values2[firstItem + i];
    const QPointF q1 = pointOf(i, values1), q2 = pointOf(i, values2);
    const QPointF& greater = v1 > v2 ? q1 : q2;
    const QPointF& smaller = v1 > v2 ? q2 : q1;
    if (IsEquals(v1, v2)) {
      // A piece that has area is tapered to the shared point and filed; the same point then begins
      // the next piece.
      if (!lower.isEmpty()) {
        upper << q1;
        close();
      }
      upper.clear();
      lower.clear();
      upper << q1;
      // The side after a touch is only a guess. If the next bar lies on the old side after all,
      // the crossing branch flips it back, with the crossing falling on the shared point.
      above = !above;
    } else if ((v1 > v2) != above) {
      // The lines crossed between the bars: both pieces end at the crossing.
      QPointF v;
      // Works on pixels: if the first line goes from y 100 to 80 while the second stays at 90,
      // they meet halfway between the bars at y 90. Parallel segments have no such point and use
      // the first line's previous one.
      if (QLineF(prev1, q1).intersects(QLineF(prev2, q2), &v) == QLineF::NoIntersection)
        v = prev1;
      if (!lower.isEmpty()) {
        upper << v;
        close();
      }
      upper.clear();
      lower.clear();
      upper << v << greater;
      lower << smaller;
      above = !above;
    } else {
      upper << greater;
      lower << smaller;
    }
    // The next crossing test needs the segment ends of this bar, so all branches that placed
    // points come through here.
    prev1 = q1;
    prev2 = q2;
  }
  close();
  if (!abovePath.isEmpty())
    painter.fillPath(abovePath, QBrush(colour1, Qt::SolidPattern));
  if (!belowPath.isEmpty())
    painter.fillPath(belowPath, QBrush(colour2, Qt::SolidPattern));
}

// Fills the plot's full height from a bar where cond1 holds to the next later bar where cond2
// holds. Further cond1 bars in between are ignored: cond1 at 2 and 4 with cond2 at 6 gives one
// fill from 2 to 6. A stretch still open at the last shown bar is not drawn.
void CBaseChartPanel::xFillBack(QPainter& painter, int region, int, int, const double* cond1,
                                const double* cond2, const double* type, QColor colour1, QColor colour2) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond1, cond2, type}))
    return;
  const QRectF plot = regions[region].plotRect;
  bool open = false;
  double startX = 0;
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    if (!open) {
      if (holdsFinite(cond1[bar])) {
        startX = xPositions[i];
        open = true;
      }
      // Leaves before cond2 is looked at, so one bar cannot both open and close a stretch.
      continue;
    }
    if (!holdsFinite(cond2[bar]))
      continue;
    const double width = xPositions[i] - startX;
    // The direction is read at the closing bar: type 0 runs the gradient horizontally, other
    // values vertically.
    if (width > 0)
      skin->gradientFill(painter, QRectF(startX, plot.y(), width, plot.height()), colour1, colour2,
                         IsDoubleZero(type[bar]) ? Qt::Horizontal : Qt::Vertical, false);
    open = false;
  }
}

void CBaseChartPanel::xFillAllBack(QPainter& painter, int region, int, int, bool horizontal, QColor colour1,
                                   QColor colour2) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // No series is involved here, so the region index is checked directly before it is used on
  // regions.
  if (!skin || region < 0 || region >= kMaxRegions)
    return;
  skin->gradientFill(painter, regions[region].plotRect, colour1, colour2,
                     horizontal ? Qt::Horizontal : Qt::Vertical, false);
}

// Takes the corners in thousandths of the plot's width and height, counted from its top left, so
// the rectangle keeps its relative place when the panel is resized.
void CBaseChartPanel::xDrawRectRelate(QPainter& painter, int region, int, int, double x1, double y1, double x2,
                                      double y2, QColor colour) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || region < 0 || region >= kMaxRegions)
    return;
  // Written as a negated test so that NaN is turned away together with negative coordinates.
  if (!(x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0))
    return;
  const QRectF plot = regions[region].plotRect;
  const double w = plot.width() / 1000, h = plot.height() / 1000;
  const int left = trunc(plot.x() + w * x1), top = trunc(plot.y() + h * y1);
  // QRect's corner form includes the right and bottom pixels, hence the -1. With the plot at x 50
  // and 500 wide, x1 200 and x2 600 give left 150 and right 349, which is 200 pixels.
  const int right = left + trunc((x2 - x1) * w) - 1, bottom = top + trunc((y2 - y1) * h) - 1;
  painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), colour);
  skin->drawRect(painter, QRectF(left, top, right - left + 1, bottom - top + 1), QStringLiteral("WHITE"),
                 Qt::SolidLine, 1);
}

// Fills between two price lines, once per condition and in that condition's colour; where several
// hold, the later one is painted on top. conds and colours must each have kRegionConditions
// entries, but a single condition may be null.
void CBaseChartPanel::DrawFILLRGN(QPainter& painter, int region, int object, int, const double* price1,
                                  const double* price2, double** conds, QColor* colours) {
  if (!drawable(region, {price1, price2, conds, colours}))
    return;
  const int n = shownCount();
  QPolygonF a, b;
  for (int k = 0; k < kRegionConditions; ++k) {
    const double* cond = conds[k];
    QPainterPath area;
    const auto close = [&] {
      // One bar alone has no width to fill, so a run needs two neighbouring bars. Three bars give
      // an outline of seven points: three along a, three back along b, and the first again.
      if (a.size() >= 2)
        area.addPolygon(closedOutline(a, b));
      a.clear();
      b.clear();
    };
    for (int i = 0; cond && i < n; ++i) {
      const int bar = firstItem + i;
      // The condition is compared with exact zero here, without the tolerance of holds().
      if (!valid(price1[bar]) || !valid(price2[bar]) || !valid(cond[bar]) || cond[bar] == 0) {
        close();
        continue;
      }
      a << QPointF(xPositions[i], yOf(region, object, price1[bar] + kEdgeOffset));
      b << QPointF(xPositions[i], yOf(region, object, price2[bar] - kEdgeOffset));
    }
    close();
    if (!area.isEmpty())
      painter.fillPath(area, QBrush(colours[k], Qt::SolidPattern));
  }
}

// Fills a strip that follows the price line and is width pixels thick, once per condition. The
// edges are worked out once for the shown bars, then each condition cuts its runs from them. Runs
// reach half a pitch beyond their bars, so even a single bar gives an area.
void CBaseChartPanel::DrawFLOATRGN(QPainter& painter, int region, int object, int, const double* price,
                                   const double* width, double** conds, QColor* colours) {
  if (!drawable(region, {price, width, conds, colours}))
    return;
  const int n = shownCount();
  const double half = std::max((itemWidth + itemDistance) * 0.5, 1.0);
  const ChartRegion& r = regions[region];
  // Pixel rows near the region's highest and lowest value, which hold the offset edge inside the
  // scale.
  const double topLimit = yOf(region, object, r.maxValue - kEdgeOffset);
  const double bottomLimit = yOf(region, object, r.minValue - kEdgeOffset);
  // Edges of every shown bar: on the price line and `width` pixels off it.
  std::vector<bool> ok(static_cast<size_t>(n));
  std::vector<double> t(static_cast<size_t>(n)), o(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    ok[size_t(i)] = valid(price[bar]) && valid(width[bar]);
    if (!ok[size_t(i)])
      continue;
    const double w = width[bar];
    t[size_t(i)] = yOf(region, object, price[bar] + kEdgeOffset);
    // A positive width lies above the line, others below. With the line at 200 and the top limit
    // at 40, a width of 30 gives 170, -30 gives 230, and 200 would give 0 but stops at 40.
    o[size_t(i)] = w > 0 ? std::max(t[size_t(i)] - w, topLimit) : std::min(t[size_t(i)] - w, bottomLimit);
  }
  // The mean of bar i's edge with its neighbour's, or its own without one.
  const auto mean = [&](const std::vector<double>& e, int i, int neighbour) {
    // The neighbour needs valid values only, not membership in the run. The offset edges of two
    // adjoining runs of different conditions therefore meet at the same height.
    const bool has = neighbour >= 0 && neighbour < n && ok[size_t(neighbour)];
    return has ? (e[size_t(i)] + e[size_t(neighbour)]) / 2 : e[size_t(i)];
  };
  QPolygonF top, other;
  for (int k = 0; k < kRegionConditions; ++k) {
    const double* cond = conds[k];
    if (!cond)
      continue;
    QPainterPath area;
    const auto close = [&] {
      area.addPolygon(closedOutline(top, other));
      top.clear();
      other.clear();
    };
    for (int i = 0; i < n; ++i) {
      const double c = cond[firstItem + i];
      // Bars without edges are never members, because their entries in t and o were left at zero.
      const bool member = valid(c) && c != 0 && ok[size_t(i)];
      const double x = xPositions[i];
      if (member) {
        // An empty top means no run is open, so this bar first adds the left border. With a pitch
        // of 8, bars at x 100 and 108 fill from 96 to 112.
        if (top.isEmpty()) {
          top << QPointF(x - half, mean(t, i, i - 1));
          other << QPointF(x - half, mean(o, i, i - 1));
        }
        top << QPointF(x, t[size_t(i)]);
        other << QPointF(x, o[size_t(i)]);
      } else if (!top.isEmpty()) {
        // The run ended at i - 1; the top edge stays level to bar i.
        top << QPointF(x - half, t[size_t(i - 1)]);
        other << QPointF(x - half, mean(o, i - 1, i));
        close();
      }
    }
    // A run that includes the last shown bar has no later bar to end it, so it is closed here. A
    // non-empty top also proves that n is at least 1.
    if (!top.isEmpty()) {
      top << QPointF(xPositions[n - 1] + half, mean(t, n - 1, n - 2));
      other << QPointF(xPositions[n - 1] + half, mean(o, n - 1, n - 2));
      close();
    }
    if (!area.isEmpty())
      painter.fillPath(area, QBrush(colours[k], Qt::SolidPattern));
  }
}

}  // namespace Orvex
