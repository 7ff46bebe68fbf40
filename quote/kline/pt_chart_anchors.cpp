// Anchors of the self-drawn K-line lines: a press becomes a bar time and a
// value, and the stored anchors become points on the chart again.
#include <algorithm>
#include <cmath>
#include <utility>

#include "quote/chart/chart_letters.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

// Kinds whose start and end anchors are kept in time order.
bool keptInTimeOrder(int kind) {
  return (kind >= DRAW_SEGMENT && kind <= DRAW_CHANNEL) ||
         (kind >= DRAW_REGRESS_BAND && kind <= DRAW_REGRESS_LINE) || kind == DRAW_ELLIPSE ||
         (kind >= DRAW_TRADE_REF && kind <= DRAW_MEASURE);
}

bool hasThirdAnchor(int kind) { return kind == DRAW_PARALLEL || kind == DRAW_CHANNEL; }

// Bar times are unsigned: minute times of later years pass 2^31, so a
// stored anchor time is read back as the 32-bit bar time it was.
long barTime(qint64 t) { return long(quint32(t)); }

}  // namespace

double CPTChart::GetLastestValue(const AnalyData* bar, double v) const {
  if (!bar)
    return v;
  const double prices[] = {bar->open, bar->high, bar->low, bar->close};
  double best = prices[0];
  double gap = std::fabs(prices[0] - v);
  for (int i = 1; i < 4; ++i) {
    const double d = std::fabs(prices[i] - v);
    if (d < gap) {
      gap = d;
      best = prices[i];
    }
  }
  return best;
}

void CPTChart::TransSelfLine(QPointF p, int line, int which) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (line >= 0 && line < lines.size())
    TransSelfLine(p, lines[line], which);
}

void CPTChart::TransSelfLine(QPointF p, DRAWLINE& line, int which) {
  const int kind = line.nWay;
  if (kind < kDrawlineFirst || kind > kDrawlineLast)
    return;
  switch (kind) {
    case DRAW_NONE:
    case DRAW_DELETE:
    case DRAW_CANCEL:
    case DRAW_BAR_MARK:
    case DRAW_POINT_FAN:
      return;
    case DRAW_TEXT:
      if (which != 0)
        return;
      break;
    default:
      break;
  }
  if (!bars || itemCount <= 0)
    return;
  // Left of the first bar or right of the last the nearest bar is taken.
  const int bar = std::clamp(firstItem + GetItemNoFromX(p.x() - x()), 0, itemCount - 1);
  const quint32 time = bars[bar].time;
  double value = GetValFromY(drawRegion, p.y() - y());
  if (kind == DRAW_BREAK_UP || kind == DRAW_BREAK_DOWN)
    value = GetLastestValue(&bars[bar], value);

  if (hasThirdAnchor(kind) && which == 2) {
    line.TimeR[0] = time;
    line.fPriceR[0] = value;
    return;
  }
  const bool start = which == 0;
  (start ? line.TimeS : line.TimeE) = qint32(time);
  if (kind >= DRAW_REGRESS_BAND && kind <= DRAW_REGRESS_LINE)
    return;  // the renderer sets their values
  (start ? line.fPriceS : line.fPriceE) = value;
  if (kind == DRAW_ARC)
    line.fPriceR[0] = value;
}

QPointF CPTChart::UTransToPoint(int index, int which) {
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (index < 0 || index >= lines.size())
    return QPointF(0, 0);
  DRAWLINE& line = lines[index];
  const int kind = line.nWay;
  if (kind < kDrawlineFirst || kind > kDrawlineLast)
    return QPointF(0, 0);
  if (keptInTimeOrder(kind) && barTime(line.TimeS) > barTime(line.TimeE) && !drawingMode) {
    std::swap(line.TimeS, line.TimeE);
    std::swap(line.fPriceS, line.fPriceE);
  }

  const QPointF origin = topLeft();
  // x of the bar with bar time t, false when it is not loaded.
  auto barX = [this](qint64 t, double& x) {
    const int bar = GetItemNoFromTime(barTime(t));
    if (bar < 0 || bar >= itemX.size())
      return false;
    x = itemX[bar];
    return true;
  };
  auto Y = [this](double v) { return GetYPosOfRegion(drawRegion, v, 0); };
  qint64 time = which == 0 ? line.TimeS : line.TimeE;
  double value = which == 0 ? line.fPriceS : line.fPriceE;
  double px = -1;

  switch (kind) {
    case DRAW_GOLDEN:
    case DRAW_PERCENT:
    case DRAW_BANDS:
      return QPointF(xPositions.isEmpty() ? 0 : xPositions[0], Y(value)) + origin;
    case DRAW_REGRESS_BAND:
    case DRAW_REGRESS_EXT:
    case DRAW_REGRESS_LINE:
    case DRAW_CYCLE:
    case DRAW_FIBONACCI:
    case DRAW_SPEED:
    case DRAW_GANN:
    case DRAW_RECT:
    case DRAW_ARC:
      if (kind == DRAW_FIBONACCI) {
        time = line.TimeE;
        value = line.fPriceE;
      }
      if (!barX(time, px))
        return QPointF(-1, 0) + origin;
      return QPointF(px, Y(value)) + origin;
    case DRAW_TEXT:
    case DRAW_UP_MARK:
    case DRAW_DOWN_MARK:
      if (!barX(time, px))
        px = -1;
      return QPointF(px, Y(value)) + origin;
    case DRAW_NONE:
    case DRAW_DELETE:
    case DRAW_CANCEL:
    case DRAW_BAR_MARK:
    case DRAW_POINT_FAN:
      return origin;
    default:  // 1 to 4, 23, 26 to 31
      if (hasThirdAnchor(kind) && which == 2) {
        time = line.TimeR[0];
        value = line.fPriceR[0];
      }
      if (!barX(time, px))
        return QPointF(0, 0);
      return QPointF(px, Y(value)) + origin;
  }
}

}  // namespace Orvex
