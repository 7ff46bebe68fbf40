// Self-drawn lines of the intraday chart: from a record's stored anchors
// (time items and prices) to host points for the shown day or days, and
// the hit test that finds the line under the pointer.
#include <QLineF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "quote/chart/chart_letters.h"
#include "quote/chart/line_geometry.h"
#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

constexpr double kNear = 5;         // lines, levels, Fibonacci lines, speed handles
constexpr double kNearCycle = 2;    // cycle lines
constexpr double kNearCentre = 10;  // ratio-tool handles, rectangle sides, arcs, marks
constexpr double kNearBand = 15;    // cycle handles, text notes

// Distance of p from the unbounded line through a and b; a line whose ends
// coincide is a point, so that it does not catch every press.
double lineDistance(QPointF p, QPointF a, QPointF b) {
  if (QLineF(a, b).isNull())
    return QLineF(p, a).length();
  return PointToLine(p, QLineF(a, b));
}

// Reversed bounds and NaN give false. The callers therefore pass the earlier, left anchor first.
bool between(double v, double lo, double hi) { return lo <= v && v <= hi; }

// 1 when a is nearer to x than b, else 2 (a tie gives 2).
int nearerEnd(double x, double a, double b) { return std::fabs(b - x) > std::fabs(a - x) ? 1 : 2; }

// Positive remainder.
int64_t modulo(int64_t v, int64_t n) { return ((v % n) + n) % n; }

bool isOrigin(QPointF p, QPointF origin) {
  const auto same = [](double a, double b) {
    return qFuzzyCompare(a, b) || (qFuzzyIsNull(a) && qFuzzyIsNull(b));
  };
  return same(p.x(), origin.x()) && same(p.y(), origin.y());
}

}  // namespace

// Turns one anchor of a stored line into a host point. The panel's origin doubles as the answer
// for no point: an unknown index or kind, or a line not shown for these days. Callers test for it
// with isOrigin before they use the result.
QPointF CPTDynPanel::UTransToPoint(int index, int which) {
  const QPointF origin(x(), y());
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  if (index < 0 || index >= lines.size() || which < 0 || which > 2)
    return origin;
  const DRAWLINE& line = lines[index];
  const int kind = line.nWay;
  if (kind < DRAW_SEGMENT || kind > DRAW_DOWN_MARK)
    return origin;

  // The later anchor L (TimeS on a tie) and the earlier one E.
  const bool startLater = line.TimeS >= line.TimeE;
  // The prices travel with their times when the anchors are ordered. TimeS 500 and TimeE 480 give
  // L 500 with fPriceS and E 480 with fPriceE, whichever end was drawn first.
  const int64_t L = startLater ? line.TimeS : line.TimeE, E = startLater ? line.TimeE : line.TimeS;
  const double PL = startLater ? line.fPriceS : line.fPriceE, PE = startLater ? line.fPriceE : line.fPriceS;

  // Day slot and the reference date before which lines are hidden.
  const int64_t perDay = std::max(1, minutesPerDay);
  const int64_t date = line.TimeR[1];
  const int earlier = multiDay ? std::clamp(previousDays, 0, kMaxDays) : 0;
  int64_t reference = 0;
  int slot = 0;
  // For one day the reference is the server date, or 0 without a communicator, which hides no line
  // with a positive date. For several days it is dayDate[0]. A line date found at dayDate[1] gets
  // slot 1; a date not found gets slot number earlier, the place after all previous days.
  if (earlier == 0) {
    CQuoteComm* comm = communicator();
    reference = comm ? comm->GetServerDate() : 0;
  } else {
    reference = dayDate[0];
    slot = int(std::find(dayDate, dayDate + earlier, date) - dayDate);
  }
  // This is only remembered here, because the ratio tools and Fibonacci lines return from the
  // switch before it is tested.
  const bool past = date < reference;

  const double x0 = auctionLeft() + origin.x();
  // In doubles: a stored time far from L must not overflow.
  const double base = double(modulo(L, perDay) + slot * perDay) - double(L);
  // The later anchor fixes the day and other times keep their distance from it. With 240 minutes a
  // day, L 490 and slot 1, L lands on item 250 (490 mod 240 is 10, plus 240), and an anchor at 470
  // lands on item 230.
  const auto X = [&](int64_t t) { return x0 + (base + double(t)) * pixelsPerMinute; };
  const auto Y = [&](double price) { return GetYPosOfRegion(drawRegion, price, 0) + origin.y(); };

  switch (kind) {
    case DRAW_GOLDEN:
    case DRAW_PERCENT:
    case DRAW_BANDS: {
      // These tools are horizontal levels, so their x is the first item whatever the stored times
      // are. The prices stay in stored order, S before E.
      const double x = (itemX.isEmpty() ? auctionLeft() : itemX[0]) + origin.x();
      return QPointF(x, Y(which == 1 ? line.fPriceE : line.fPriceS));
    }
    case DRAW_FIBONACCI:
      // The same point is returned for each value of which, so A1, A2 and A3 are equal for this
      // kind.
      return QPointF(X(line.TimeE), Y(line.fPriceE));
    // With 240 minutes a day and L 490 the day begins at 480: an earlier anchor at 480 hides the
    // line, one at 481 keeps it.
    case DRAW_REGRESS_BAND:
    case DRAW_REGRESS_EXT:
    case DRAW_REGRESS_LINE:
      // Both anchors on the line's day, the earlier one after its first item.
      if (E <= L - modulo(L, perDay))
        return origin;
      break;
    default:
      break;
  }
  if (past)
    return origin;
  // From DRAW_SPEED upwards the anchors keep their drawn roles, because figures such as the speed
  // lines and the fan start at the first one. Kinds below it get them in time order, which the
  // left-to-right tests in IsSelectOne need.
  if (kind >= DRAW_SPEED) {
    if (which == 1)
      return QPointF(X(line.TimeE), Y(line.fPriceE));
    return QPointF(X(line.TimeS), Y(line.fPriceS));
  }
  if (which == 1)
    return QPointF(X(L), Y(PL));
  // Just these two kinds have a third anchor; for the others a request for it falls through to the
  // first anchor.
  if (which == 2 && (kind == DRAW_PARALLEL || kind == DRAW_CHANNEL))
    return QPointF(X(line.TimeR[0]), Y(line.fPriceR[0]));
  return QPointF(X(E), Y(PE));
}

// Returns the first line of the current stock under the pointer, in list order, or -1. The list
// holds lines of other stocks too, so the result is an index into the whole list. While a line is
// being drawn nothing can be selected.
int CPTDynPanel::SelectSelfLine(int region, QPointF point) {
  if (drawingMode)
    return -1;
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineDataZST();
  for (int i = 0; i < lines.size(); ++i) {
    DRAWLINE& line = lines[i];
    if (line.SetCode != stock_.setcode || std::strncmp(line.Code, stock_.code, 6) != 0)
      continue;
    if (IsSelectOne(region, point, i, line))
      return i;
  }
  return -1;
}

// Tests one line and, on a hit, makes it the selected one. The local handle ends as 1 or 2 for an
// end of the line, 0 for its body and -1 for a miss. handlePoints is overwritten even on a miss.
bool CPTDynPanel::IsSelectOne(int region, QPointF point, int index, DRAWLINE& line) {
  const QPointF origin(x(), y());
  const QPointF A1 = UTransToPoint(index, 0), A2 = UTransToPoint(index, 1), A3 = UTransToPoint(index, 2);
  handlePoints[0] = A1;
  handlePoints[1] = A2;
  handlePoints[2] = A3;
  const int kind = line.nWay;
  if (kind < DRAW_SEGMENT || kind > DRAW_DOWN_MARK || region < 0 || region >= kMaxRegions)
    return false;
  // A hidden line (both anchors at the origin) is not there to be hit;
  // the ratio tools and Fibonacci lines are never hidden.
  const bool everyDay = (kind >= DRAW_GOLDEN && kind <= DRAW_BANDS) || kind == DRAW_FIBONACCI;
  if (!everyDay && isOrigin(A1, origin) && isOrigin(A2, origin))
    return false;
  const double px = point.x(), py = point.y();
  const QRectF& C = drawClipRect;
  const double left = C.left(), right = C.left() + C.width();
  // The distance is to the unbounded line, so tools with a limited width must also check px
  // against their ends.
  const auto near = [&](QPointF a, QPointF b) { return lineDistance(point, a, b) <= kNear; };
  const auto Y = [&](double price) { return GetYPosOfRegion(drawRegion, price, 0) + origin.y(); };
  const auto itemAt = [&](int k) { return k >= 0 && k < itemX.size() ? itemX[k] + origin.x() : std::nan(""); };
  const bool insideC = between(px, left, right);
  int handle = -1;  // stays -1 on a miss

  switch (kind) {
    case DRAW_SEGMENT:
    case DRAW_REGRESS_LINE:
      if (between(px, A1.x(), A2.x()) && near(A1, A2))
        handle = nearerEnd(px, A1.x(), A2.x());
      break;
    case DRAW_LINE:
    case DRAW_PARALLEL:
      if (insideC && near(A1, A2)) {
        handle = nearerEnd(px, A1.x(), A2.x());
      } else if (kind == DRAW_PARALLEL && insideC && !isOrigin(A3, origin)) {
        // Rebuilds the second point of the parallel as the drawing does, at the left edge of the
        // clip rectangle. The nearer end is then chosen between A3 and that edge.
        const double xL = std::trunc(left);
        QPointF other;
        if (A1.x() == A2.x()) {
          other = QPointF(A3.x(), A3.y() + 1);  // a vertical base: the vertical through A3
        } else {
          const double k = (A2.y() - A1.y()) / (A2.x() - A1.x());
          other = QPointF(xL, std::trunc(A3.y() - k * A3.x() + k * xL));
        }
        if (std::isfinite(other.y()) && near(A3, other))
          handle = nearerEnd(px, A3.x(), xL);
      }
      break;
    case DRAW_CHANNEL: {
      if (between(px, A1.x(), A2.x()) && near(A1, A2)) {
        handle = nearerEnd(px, A1.x(), A2.x());
        break;
      }
      const double d = channelOffset(A1, A2, A3);
      if (!std::isfinite(d) || isOrigin(A3, origin))
        break;
      // With d = 30 a base starting at x 100 is tried again from 70 and from 130. The first copy
      // that is hit ends the search.
      for (const double shift : {-d, d}) {
        const QPointF a(A1.x() + shift, A1.y()), b(A2.x() + shift, A2.y());
        if (between(px, a.x(), b.x()) && near(a, b)) {
          handle = nearerEnd(px, a.x(), b.x());
          break;
        }
      }
      break;
    }
    case DRAW_GOLDEN:
    case DRAW_PERCENT:
    case DRAW_BANDS: {
      const double yS = Y(line.fPriceS), yE = Y(line.fPriceE);
      const bool onS = std::fabs(py - yS) <= kNear;
      if (onS || std::fabs(py - yE) <= kNear) {
        // On an anchor's level, the handle counts within 10 pixels of the chart's middle and the
        // rest of the level is body. With a middle of 300, px 305 gives 1 or 2 and px 400 gives 0.
        // When both levels are near, S wins.
        handle = std::fabs(px - (left + C.width() / 2)) <= kNearCentre ? (onS ? 1 : 2) : 0;
        break;
      }
      const double* ratios = kind == DRAW_GOLDEN ? fGOLD : kind == DRAW_PERCENT ? fDFBX : fBDX;
      const int count = kind == DRAW_PERCENT ? int(std::size(fDFBX)) : int(std::size(fGOLD));
      for (int i = 1; i < count && handle < 0; ++i)
        if (std::fabs(py - (yS + ratios[i] * (yE - yS))) <= kNear)
          handle = 0;
      break;
    }
    case DRAW_REGRESS_BAND:
    case DRAW_REGRESS_EXT: {
      // Kind 9 reaches the right edge of the drawing area (host coordinates).
      const double end = kind == DRAW_REGRESS_BAND ? A2.x() : drawRect.right() + origin.x();
      // Besides the base, two more lines are tested; their heights at the two anchors come from
      // the record, entries 9 and 8 and entries 7 and 6 of fPriceR. As near() is unbounded, these
      // lines go on to the chosen end.
      if (!between(px, A1.x(), end))
        break;
      if (near(A1, A2) || near(QPointF(A1.x(), Y(line.fPriceR[9])), QPointF(A2.x(), Y(line.fPriceR[8]))) ||
          near(QPointF(A1.x(), Y(line.fPriceR[7])), QPointF(A2.x(), Y(line.fPriceR[6]))))
        handle = nearerEnd(px, A1.x(), A2.x());
      break;
    }
    case DRAW_CYCLE: {
      // Equal times would give a period of 0 and a loop that does not advance, so they are refused
      // together with negative times.
      if (line.TimeS < 0 || line.TimeE < 0 || line.TimeS == line.TimeE || isOrigin(A1, origin))
        break;
      const int64_t p = std::abs(int64_t(line.TimeE) - line.TimeS);
      // In several days the lines start where the drawing puts them: on the
      // first anchor's item in the line's day slot.
      int64_t shift = 0;
      // Stored times 490 and 520 with the first anchor drawn at item 250 give a shift of -240, so
      // the loop visits items 250, 280, 310 and so on.
      if (multiDay && previousDays > 0)
        shift = GetItemNoFromX(A1.x() - origin.x()) - std::min(line.TimeS, line.TimeE);
      const double centre = regions[region].rect.center().y() + origin.y();
      const int64_t end = std::min<int64_t>(itemCount, itemX.size());
      for (int64_t k = std::min(line.TimeS, line.TimeE) + shift; k < end; k += p) {
        // Written as a negation so that a NaN position counts as a miss.
        if (!(std::fabs(px - itemAt(int(k))) <= kNearCycle))
          continue;
        const bool middle = std::fabs(py - centre) <= kNearBand;
        // Just the lines of the two stored anchors have handles, and those sit near the region's
        // middle height. In the example above, item 250 gives 1, item 280 gives 2 and item 310
        // gives 0.
        handle = middle && k == line.TimeS + shift ? 1 : middle && k == line.TimeE + shift ? 2 : 0;
        break;
      }
      break;
    }
    case DRAW_FIBONACCI: {
      const int start = GetItemNoFromX(A2.x() - origin.x());
      const int end = std::min<int>(itemCount, itemX.size());
      // Distances are counted from the anchor item, as in the drawing, so the test meets the same
      // lines.
      for (int k = std::max(start, 0); k < end && handle < 0; ++k)
        if ((k == start || IsFBLQ(k - start)) && std::fabs(px - itemAt(k)) <= kNear)
          handle = 0;
      break;
    }
    case DRAW_SPEED: {
      // The anchors are tried before the rays. All three rays start at A1 and one passes through
      // A2, so in the other order a press on a handle would be taken as the body.
      if (std::fabs(px - A1.x()) <= kNear && std::fabs(py - A1.y()) <= kNear) {
        handle = 1;
      } else if (std::fabs(px - A2.x()) <= kNear && std::fabs(py - A2.y()) <= kNear) {
        handle = 2;
      } else {
        const double dy = A2.y() - A1.y();
        if (near(A1, A2) || near(A1, QPointF(A2.x(), A2.y() + 0.382 * dy)) ||
            near(A1, QPointF(A2.x(), A2.y() + 0.618 * dy)))
          handle = 0;
      }
      break;
    }
    case DRAW_GANN: {
      // Same condition as in the drawing: without it D would divide by zero for anchors on one
      // vertical.
      if (!(A2.x() > A1.x()))
        break;
      // The vertical arm points the way the fan opens: up when the second anchor is level with the
      // first or above it, otherwise down.
      const double edge = A2.y() <= A1.y() ? C.top() : C.top() + C.height();
      bool hit = near(A1, QPointF(right, A1.y())) || near(A1, QPointF(A1.x(), edge));
      const double D = (A2.y() - A1.y()) * (right - A1.x()) / (A2.x() - A1.x());
      for (int i = int(std::size(fang)) - 1; i >= 0 && !hit; --i)
        hit = near(A1, QPointF(right, A1.y() + fang[i] * D));
      if (hit)
        handle = 0;
      break;
    }
    case DRAW_RECT: {
      // The band reaches 5 pixels beyond the rectangle at both ends. Corners at y 100.6 and 200.2
      // are cut to 100 and 200, giving 95 to 205.
      const double lo = std::trunc(std::min(A1.y(), A2.y())) - kNear, hi = std::trunc(std::max(A1.y(), A2.y())) + kNear;
      const bool band = lo < py && py < hi;
      // The vertical sides come first, because they alone can yield a corner handle; the
      // horizontal sides tested last give just the body.
      if (std::fabs(px - A1.x()) <= kNearCentre && band)
        handle = std::fabs(py - A1.y()) <= kNearCentre ? 1 : 0;
      else if (std::fabs(px - A2.x()) <= kNearCentre && band)
        handle = std::fabs(py - A2.y()) <= kNearCentre ? 2 : 0;
      else if ((std::fabs(py - A1.y()) <= kNear || std::fabs(py - A2.y()) <= kNear) &&
               std::trunc(std::min(A1.x(), A2.x())) < px && px < std::trunc(std::max(A1.x(), A2.x())))
        handle = 0;
      break;
    }
    case DRAW_ARC: {
      if (A1.x() == origin.x() || A2.x() == origin.x())
        break;
      const HalfArc arc = halfArc(A1, A2);  // no width or no height: no arc
      // The half rectangle keeps the undrawn half of the ellipse from being hit.
      if (!arc.valid || !containsClosed(arc.half, point))
        break;
      const double cx = arc.centre.x(), cy = arc.centre.y();
      const double ey = (py - cy) / arc.b, ex = (px - cx) / arc.a;
      // Half width of the ellipse at the pointer's height: with a = 50, b = 30 and the pointer 18
      // below the centre, ey is 0.6 and dx is 40. The max keeps a slightly negative value out of
      // the square root.
      const double dx = std::trunc(arc.a * std::sqrt(std::max(0.0, 1 - ey * ey)));
      if (std::fabs(px - (cx + dx)) <= kNearCentre || std::fabs(px - (cx - dx)) <= kNearCentre) {
        handle = 0;
        break;
      }
      // The same test turned round, for the flat stretch near the arc's peak, where a small change
      // in height moves the sideways distance a lot.
      const double dy = arc.b * std::sqrt(std::max(0.0, 1 - ex * ex));
      if (std::fabs(py - (cy + dy)) <= kNearCentre || std::fabs(py - (cy - std::trunc(dy))) <= kNearCentre)
        handle = 0;
      break;
    }
    case DRAW_TEXT:
      // textWidth is filled in by MoveDrawPanRatio, so the reach of a note depends on a full draw
      // having measured its text.
      if (std::fabs(px - A1.x()) <= line.textWidth && std::fabs(py - A1.y()) <= kNearBand)
        handle = 0;
      break;
    default:  // the two marks
      if (std::fabs(px - A1.x()) <= kNearCentre && std::fabs(py - A1.y()) <= kNearCentre)
        handle = 0;
      break;
  }
  // A miss leaves here, before the selection fields are touched, so the line selected earlier
  // stays selected.
  if (handle < 0)
    return false;

  lineGrabbed = true;
  selectedObjectRegion = int16_t(region);
  editCounter = 0;
  // MoveDrawPanRatio reads this index to show the handles, and the Delete key in keyPressEvent
  // reads it to know whether a line is selected.
  selfLineIndex = int16_t(index);
  selectedHit = handle;
  // The gap between the later stored time and the item under the pointer. With a later time of 490
  // and the pointer on item 250 it is 240; adding it to a new pointer item of 260 gives 500.
  dragTime = int64_t(std::max(line.TimeS, line.TimeE)) - GetItemNoFromX(px - origin.x());
  dragY = 0;
  lineModified = false;
  return true;
}

}  // namespace Orvex
