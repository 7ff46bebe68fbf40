#pragma once
// Small shared pieces of the chart panel's drawing family: validity of
// formula values, the walk over valid bars, the line pen and integer
// truncation. Internal to the
// chart panel's sources.

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "quote/chart/base_chart_panel.h"
#include "quote/services/price_helpers.h"

namespace Orvex::chartdraw {

// A formula value is drawn when it is finite (the kernel marks gaps NaN).
inline bool valid(double v) { return std::isfinite(v); }
// A condition holds when not within 1e-6 of zero; NaN holds.
inline bool holds(double v) { return !IsDoubleZero(v); }
// A condition that must also be finite.
inline bool holdsFinite(double v) { return valid(v) && holds(v); }

// Toward zero, as the integer QLine and QRect forms take it; values
// beyond the int range (or NaN) are pinned instead of overflowing.
inline int trunc(double v) {
  if (!(v > -2e9))
    return v > 0 ? 2000000000 : -2000000000;
  return v < 2e9 ? int(v) : 2000000000;
}

// The pen of formula lines.
inline QPen linePen(QColor colour, double width) {
  return QPen(QBrush(colour, Qt::SolidPattern), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The closed outline of an area between two point chains: `upper`, then
// `lower` backwards, back to the first upper point.
inline QPolygonF closedOutline(const QPolygonF& upper, const QPolygonF& lower) {
  QPolygonF outline = upper;
  outline.reserve(upper.size() + lower.size() + 1);
  for (int i = lower.size() - 1; i >= 0; --i)
    outline << lower[i];
  if (!upper.isEmpty())
    outline << upper.first();
  return outline;
}

// Calls f(i, x, y) for every shown bar i whose value is valid, with the
// bar's x and the value's y in the region's scale.
template <class F>
void forEachValid(CBaseChartPanel& panel, int region, int object, const double* values, F f) {
  const int n = std::min(panel.visibleCount, int(panel.xPositions.size()));
  for (int i = 0; i < n; ++i) {
    const double v = values[panel.firstItem + i];
    if (valid(v))
      f(i, panel.xPositions[i], panel.GetYPosOfRegion(region, v, object));
  }
}

// Decimals of a formula number (DRAWNUMBER's argument): 0 for a negative
// or non-finite count, at most 20 (more only pad zeros); fractions are cut.
constexpr int kMaxNumberDecimals = 20;
inline int numberDecimals(double count) {
  if (!std::isfinite(count) || count <= 0)
    return 0;
  return count < kMaxNumberDecimals ? int(count) : kMaxNumberDecimals;
}

// The single-precision 0.01 the region fills offset their edges by.
constexpr double kEdgeOffset = double(0.01f);

}  // namespace Orvex::chartdraw
