// Hit tests of the self-drawn lines: whether a press touches a line, which
// part of it, and the selection a following drag starts from.
#include <algorithm>
#include <cmath>

#include "quote/chart/chart_letters.h"
#include "quote/kline/pt_chart.h"

namespace Orvex {

namespace {

// Decides whether a press touches a drawn line and, if so, records what a drag needs. IsSelectOne
// converts the line's anchors to host points, measures the distance by the geometry of its kind
// and reduces the result to a part: 0 for the body, 1 or 2 for the first or second handle.
// GetItemNoFromTime finds the bar of a stored time for kinds placed by bar. Several cases repeat
// formulas of the drawing code or read values it stored, so a change to one side needs the same
// change on the other.
constexpr double kNear = 5;        // lines and levels
constexpr double kNearCycle = 2;   // cycle lines
constexpr double kNearBox = 10;    // rectangle sides, arcs, marks, handles
constexpr double kNearCentre = 15;  // text notes, cycle handles

// Distance of m from the unbounded line through a and b; a line whose ends
// coincide is a point, so that it does not catch every press.
double lineDistance(QPointF m, QPointF a, QPointF b) {
  if (QLineF(a, b).isNull())
    return QLineF(m, a).length();
  return PointToLine(m, QLineF(a, b));
}

}  // namespace

int CPTChart::GetItemNoFromTime(long t) {
  if (!bars || itemCount <= 0)
    return -1;
  // Bar times are unsigned 32-bit: a line record's signed time of a later
  // year's minute bar is read back as the bar time it was.
  t = long(quint32(t));
  // These periods demand an exact match, the others accept the bar that precedes the time. With
  // bars at 100, 200 and 300, a time of 250 gives -1 when exact and bar 1 otherwise.
  const bool exact = customPeriodOn ? customPeriod.period == 0
                                    : (period >= 0 && period <= 3) || period == 7 || period == 8;
  // Bars ascend in time. Exact: the first bar of that time; otherwise the
  // last bar at or before it.
  const AnalyData* const first = bars;
  const AnalyData* const end = bars + itemCount;
  if (exact) {
    const AnalyData* at = std::lower_bound(
        first, end, t, [](const AnalyData& bar, long time) { return long(bar.time) < time; });
    return at != end && long(at->time) == t ? int(at - first) : -1;
  }
  const AnalyData* after = std::upper_bound(
      first, end, t, [](long time, const AnalyData& bar) { return time < long(bar.time); });
  // A time before the first bar leaves after at first, so the result is -1, the same as not found.
  return int(after - first) - 1;
}

// Returns true on a hit and then sets the grab state at the end. A miss changes nothing but
// handlePoints, which are written before any check. The index is passed on unchecked.
bool CPTChart::IsSelectOne(int region, QPointF m, int index, DRAWLINE& line) {
  const QPointF p0 = UTransToPoint(index, 0), p1 = UTransToPoint(index, 1), p2 = UTransToPoint(index, 2);
  handlePoints[0] = p0;
  handlePoints[1] = p1;
  handlePoints[2] = p2;
  const int kind = line.nWay;
  if (kind < kDrawlineFirst || kind > kDrawlineLast || region < 0 || region >= kMaxRegions)
    return false;
  const QRectF R = drawClipRect;
  const double right = R.x() + R.width();
  // m, the anchors and R are host points; the scales are the panel's own.
  const QPointF origin = topLeft();
  // The distance is to the unbounded line, so a case that wants just a stretch of it has to limit
  // m.x() itself.
  auto d = [&](QPointF a, QPointF b) { return lineDistance(m, a, b); };
  auto Y = [&](double v) { return GetYPosOfRegion(region, v, 0) + origin.y(); };
  // A bar without a position yields NaN. Every comparison with it is false, so such a bar is never
  // hit.
  auto barX = [&](int bar) { return bar >= 0 && bar < itemX.size() ? itemX[bar] + origin.x() : qQNaN(); };
  // Looks at x alone, because callers have already found the press close to the line. The first
  // anchor wins when both are near: anchors at 100 and 104 with a press at 102 give 1.
  auto anchorPart = [&] {
    if (std::fabs(p0.x() - m.x()) <= kNear)
      return 1;
    return std::fabs(p1.x() - m.x()) <= kNear ? 2 : 0;
  };
  const bool insideR = R.x() <= m.x() && m.x() <= right;
  int part = -1;  // stays -1 on a miss

  switch (kind) {
    case DRAW_SEGMENT:
    case DRAW_MEASURE:
    case DRAW_LINE:
    case DRAW_PARALLEL:
    case DRAW_CHANNEL:
    case DRAW_TRADE_REF:
    case DRAW_TAKE_PROFIT:
    case DRAW_STOP_LOSS:
    case DRAW_BREAK_UP:
    case DRAW_BREAK_DOWN: {
      const bool bounded = kind == DRAW_SEGMENT || kind == DRAW_MEASURE;
      // Segment and measure end at their anchors, while the other kinds here can be touched across
      // the whole plot width.
      const bool across = bounded ? p0.x() <= m.x() && m.x() <= p1.x() : insideR;
      if (across && d(p0, p1) <= kNear) {
        part = anchorPart();
      } else if (kind == DRAW_PARALLEL || kind == DRAW_CHANNEL) {
        // A vertical base has no slope: its parallel cannot be hit.
        if (insideR && p1.x() != p0.x()) {
          const double k = (p1.y() - p0.y()) / (p1.x() - p0.x());
          const double xl = std::trunc(R.x());
          // The parallel through p2 is carried to the left border to get a second point. Slope
          // -0.5, p2 at (300, 180) and a border at 0 give y = 180 + 150 = 330. The handles are
          // then p2 as part 1 and the border point as part 2.
          const double yl = std::trunc(p2.y() - k * p2.x() + k * xl);
          if (std::isfinite(k) && std::isfinite(yl) && d(p2, QPointF(xl, yl)) <= kNear) {
            if (std::fabs(p2.x() - m.x()) <= kNear)
              part = 1;
            else
              part = std::fabs(xl - m.x()) <= kNear ? 2 : 0;
          }
        }
      } else if (line.TimeS == line.TimeE && d(p0, p1) <= kNear) {
        // With both anchors on one bar the span test above can miss a press beside the line. The
        // nearer anchor is taken, and a tie goes to the second.
        part = std::fabs(p0.x() - m.x()) < std::fabs(p1.x() - m.x()) ? 1 : 2;
      }
      break;
    }
    case DRAW_GOLDEN:
    case DRAW_PERCENT:
    case DRAW_BANDS: {
      const double y0 = Y(line.fPriceS), y1 = Y(line.fPriceE);
      const bool nearStart = std::fabs(m.y() - y0) <= kNear;
      if (nearStart || std::fabs(m.y() - y1) <= kNear) {
        // The handles of a level tool sit at the middle of the plot, on the start and end levels;
        // elsewhere on these levels the press takes the body.
        if (std::fabs(m.x() - (R.x() + R.width() / 2)) <= kNearBox)
          part = nearStart ? 1 : 2;
        else
          part = 0;
        break;
      }
      const double* ratios = kind == DRAW_GOLDEN ? fGOLD : kind == DRAW_PERCENT ? fDFBX : fBDX;
      // The bands use the length of fGOLD, so fBDX must not be shorter. The loop skips entry 0.
      const int count = kind == DRAW_PERCENT ? int(std::size(fDFBX)) : int(std::size(fGOLD));
      for (int i = 1; i < count && part < 0; ++i) {
        if (std::fabs(m.y() - (y0 + ratios[i] * (y1 - y0))) <= kNear)
          part = 0;
      }
      break;
    }
    case DRAW_REGRESS_BAND:
    case DRAW_REGRESS_EXT:
    case DRAW_REGRESS_LINE: {
      double xh = p1.x();
      // The dotted continuation lies on the same straight lines, so moving the right limit to the
      // last shown bar is enough to make it touchable. If that bar has no position, the NaN limit
      // turns every press into a miss.
      if (kind == DRAW_REGRESS_EXT)
        xh = visibleCount > 0 && visibleCount <= xPositions.size() ? xPositions[visibleCount - 1] + origin.x()
                                                                   : qQNaN();
      if (!(p0.x() <= m.x() && m.x() <= xh))
        break;
      bool hit = d(p0, p1) <= kNear;
      if (kind != DRAW_REGRESS_LINE) {
        hit = hit ||
              d(QPointF(p0.x(), Y(line.fPriceR[9])), QPointF(p1.x(), Y(line.fPriceR[8]))) <= kNear ||
              d(QPointF(p0.x(), Y(line.fPriceR[7])), QPointF(p1.x(), Y(line.fPriceR[6]))) <= kNear;
      }
      if (hit)
        part = anchorPart();
      break;
    }
    case DRAW_CYCLE: {
      const int ia = GetItemNoFromTime(line.TimeS), ib = GetItemNoFromTime(line.TimeE);
      if (ia == ib || ia < 0 || ib < 0)
        break;
      const int n = std::abs(ib - ia);
      const double c = regions[region].rect.center().y() + origin.y();
      // Cycle lines repeat at the anchors' distance: anchors on bars 10 and 14 give 10, 14, 18 and
      // so on. The anchors differ, so n is at least 1 and the loop advances. Only the two anchor
      // bars have handles, near the middle of the region's height.
      for (int bar = std::min(ia, ib); bar < itemCount; bar += n) {
        if (!(std::fabs(m.x() - barX(bar)) <= kNearCycle))
          continue;
        const bool middle = std::fabs(m.y() - c) <= kNearCentre;
        part = bar == ia && middle ? 1 : bar == ib && middle ? 2 : 0;
        break;
      }
      break;
    }
    case DRAW_FIBONACCI: {
      const int a = GetItemNoFromTime(line.TimeE);
      if (a < 0 || a >= itemCount)
        break;
      // Bars before the first shown one are skipped, but the distance is still counted from the
      // anchor a.
      for (int l = std::max(a, firstItem); l < itemCount; ++l) {
        if ((l == a || IsFBLQ(l - a)) && std::fabs(m.x() - barX(l)) <= kNear) {
          part = 0;
          break;
        }
      }
      break;
    }
    case DRAW_SPEED: {
      // The anchors are tested first, since they also lie on the line and would otherwise count as
      // body.
      if (std::fabs(m.x() - p0.x()) <= kNear && std::fabs(m.y() - p0.y()) <= kNear) {
        part = 1;
      } else if (std::fabs(m.x() - p1.x()) <= kNear && std::fabs(m.y() - p1.y()) <= kNear) {
        part = 2;
      } else {
        const double dy = p1.y() - p0.y();
        if (d(p0, p1) <= kNear || d(p0, QPointF(p1.x(), p1.y() + 0.382 * dy)) <= kNear ||
            d(p0, QPointF(p1.x(), p1.y() + 0.618 * dy)) <= kNear)
          part = 0;
      }
      break;
    }
    case DRAW_GANN: {
      if (!(p0.x() < p1.x()))
        break;
      // The horizontal and the vertical through p0 are whole lines.
      bool hit = std::fabs(m.y() - p0.y()) <= kNear || std::fabs(m.x() - p0.x()) <= kNear;
      // Same rise to the right border as in drawGann, so the tested rays match the drawn ones.
      const double s = (p1.y() - p0.y()) * (right - p0.x()) / (p1.x() - p0.x());
      for (int i = int(std::size(fang)) - 1; i >= 0 && !hit; --i)
        hit = d(p0, QPointF(right, p0.y() + fang[i] * s)) <= kNear;
      if (hit)
        part = 0;
      break;
    }
    case DRAW_RECT: {
      const double ylo = std::trunc(std::min(p0.y(), p1.y())), yhi = std::trunc(std::max(p0.y(), p1.y()));
      const double xlo = std::trunc(std::min(p0.x(), p1.x())), xhi = std::trunc(std::max(p0.x(), p1.x()));
      const bool spanY = ylo - kNear < m.y() && m.y() < yhi + kNear;
      // The upright sides come first and hold the corners. For p0 (100, 100) and p1 (200, 180), a
      // press at (105, 108) gives 1, at (105, 140) gives 0, and (150, 103) reaches the level sides
      // below and gives 0.
      if (std::fabs(m.x() - p0.x()) <= kNearBox && spanY)
        part = std::fabs(m.y() - p0.y()) <= kNearBox ? 1 : 0;
      else if (std::fabs(m.x() - p1.x()) <= kNearBox && spanY)
        part = std::fabs(m.y() - p1.y()) <= kNearBox ? 2 : 0;
      else if ((std::fabs(m.y() - p0.y()) <= kNear || std::fabs(m.y() - p1.y()) <= kNear) && xlo < m.x() &&
               m.x() < xhi)
        part = 0;
      break;
    }
    case DRAW_ARC: {
      if (p0.x() == 0 || p1.x() == 0)
        break;
      const bool sameY = qFuzzyCompare(p0.y(), p1.y()) || std::fabs(p0.y() - p1.y()) <= 1e-12;
      if (qFuzzyCompare(p0.x(), p1.x()) && sameY)
        break;
      QRectF box;
      if (p1.x() < p0.x() && p1.y() < p0.y())
        box = QRectF(2 * p1.x() - p0.x(), p1.y(), 2 * (p0.x() - p1.x()), 2 * (p0.y() - p1.y()));
      else if (p1.x() < p0.x())
        box = QRectF(p1.x(), p0.y(), 2 * (p0.x() - p1.x()), 2 * (p1.y() - p0.y()));
      else if (p1.y() < p0.y())
        box = QRectF(2 * p0.x() - p1.x(), 2 * p1.y() - p0.y(), 2 * (p1.x() - p0.x()), 2 * (p0.y() - p1.y()));
      else
        box = QRectF(p0.x(), 2 * p0.y() - p1.y(), 2 * (p1.x() - p0.x()), 2 * (p1.y() - p0.y()));
      // An arc of no width or no height is no ellipse.
      if (!(box.width() > 0) || !(box.height() > 0) || !box.contains(m))
        break;
      const double cx = box.center().x(), cy = box.center().y();
      const double a2 = box.width() * box.width() / 4, b2 = box.height() * box.height() / 4;
      const double ey = m.y() - cy, ex = m.x() - cx;
      // Solves the ellipse for x at the height of the press. With a2 = 1600, b2 = 900 and ey = 18,
      // dx = sqrt(1024) = 32. The maximum with 0 keeps rounding at the rim from giving a negative
      // root.
      const double dx = std::sqrt(std::max(0.0, (a2 * b2 - ey * ey * a2) / b2));
      if (std::fabs(m.x() - (cx + dx)) <= kNearBox || std::fabs(m.x() - (cx - std::trunc(dx))) <= kNearBox) {
        part = 0;
        break;
      }
      // Near the top and bottom the curve is almost level and the horizontal distance grows
      // quickly, so the vertical distance is tried as well.
      const double dy = std::trunc(std::sqrt(std::max(0.0, (a2 * b2 - b2 * ex * ex) / a2)));
      if (std::fabs(m.y() - (cy + dy)) <= kNearBox || std::fabs(m.y() - (cy - dy)) <= kNearBox)
        part = 0;
      break;
    }
    case DRAW_TEXT:
    case DRAW_UP_MARK:
    case DRAW_DOWN_MARK: {
      const int b = GetItemNoFromTime(line.TimeS);
      if (b < 0)
        break;
      // A note reaches as far to each side as the text width that drawNote stored; marks use a
      // fixed distance.
      const double across = kind == DRAW_TEXT ? double(line.textWidth) : kNearBox;
      const double up = kind == DRAW_TEXT ? kNearCentre : kNearBox;
      if (std::fabs(m.x() - barX(b)) <= across && std::fabs(m.y() - Y(line.fPriceS)) <= up)
        part = 0;
      break;
    }
    default:  // 20 to 25 cannot be selected
      break;
  }
  if (part < 0)
    return false;

  // From here on the press is a hit, and the fields below describe the grabbed line and the place
  // the drag starts from.
  lineGrabbed = true;
  selectedObjectRegion = int16_t(region);
  selfLineIndex = int16_t(index);
  selectedHit = part;
  // Stays 0 when the press is not over a loaded bar.
  dragTime = 0;
  const int bar = firstItem + GetItemNoFromX(m.x() - origin.x());
  if (bars && bar >= 0 && bar < itemCount)
    dragTime = bars[bar].time;
  // Converting a value outside the 64-bit range, or one that is not finite, is undefined, so such
  // a y is stored as 0.
  dragY = std::isfinite(m.y()) && std::fabs(m.y()) < 9e18 ? int64_t(m.y()) : 0;
  lineModified = false;
  return true;
}

}  // namespace Orvex
