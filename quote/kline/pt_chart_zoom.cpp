// The K-line chart's zoom and pan: the wanted bar count changed by a
// factor with its zoom records, the window moved by bars, the wheel and
// pinch zooms, and switching the cross cursor off.
#include <QDebug>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

constexpr double kWheelIn = 0.9;
constexpr double kWheelOut = 1.1;

// Appends `wanted` to `grow` when it holds entries; otherwise trims the
// other record's tail past `wanted` and appends to it, or to `grow` when
// nothing is left of it.
void recordZoom(QVector<int>& grow, QVector<int>& other, int wanted, bool zoomIn) {
  if (!grow.isEmpty()) {
    grow.append(wanted);
    return;
  }
  while (!other.isEmpty() && (zoomIn ? other.last() >= wanted : other.last() <= wanted))
    other.removeLast();
  if (!other.isEmpty())
    other.append(wanted);
  else
    grow.append(wanted);
}

}  // namespace

QPointF CPTChart::LastPt;

void CPTChart::zoomWillNum(double factor, QPointF point) {
  if (!std::isfinite(factor) || factor <= 0) {
    qWarning() << "CPTChart: zoom factor" << factor << "ignored";
    return;
  }
  const int w = wantedCount, n = itemCount;
  const int showNum = context().ShowNum();
  if (factor > 1 && ((n < showNum && zoomInRecord.isEmpty()) || (w >= n && n >= showNum)))
    return;
  if (factor < 1 && w < 5)
    return;
  adjustChartNumber(wantedCount, regions[0].plotRect.width(), factor);
  if (factor < 1)
    recordZoom(zoomInRecord, zoomOutRecord, wantedCount, true);
  else if (factor > 1)
    recordZoom(zoomOutRecord, zoomInRecord, wantedCount, false);

  homeKeyCount = endKeyCount = 0;
  needRatio = true;
  CalcAllGS();
  CalcAllRatio(true, false);
  repaint();
  if (factor > 1) {
    requestLength = std::max(requestLength, wantedCount);
    UpdateCacheRequestLength();
    if (wantedCount > itemCount)
      ReadData(0);
  }
  if (selectedBar != -1 && selectedBar < itemCount) {
    keyboardCross = true;
    mouseCross = false;
  }
  if (point != QPointF(0, 0)) {
    if (mouseCross)
      selectedBar = firstItem + GetItemNoFromX(point.x() - x());
    else if (keyboardCross)
      selectedBar = cursorItem;
  }
}

bool CPTChart::XPan(int n, bool recalc) {
  const int count = itemCount, shown = visibleCount, oldFirst = firstItem;
  if (n == 0 || count <= 0)
    return false;
  if (n > 0) {
    if (firstItem + shown >= count)
      return false;
    firstItem = std::min(firstItem + n, count - shown);
    ReCalcMinMaxValue();
    lastItem = std::min(lastItem + (firstItem - oldFirst), count - 1);
  } else {
    if (firstItem == 0)
      return false;
    firstItem = std::max(firstItem + n, 0);
    ReCalcMinMaxValue();
    lastItem += firstItem - oldFirst;
    if (count >= wantedCount && shown < wantedCount) {
      const int last = std::min(lastItem + wantedCount - shown, count - 1);
      visibleCount += last - lastItem;
      lastItem = last;
    }
  }
  // Both tables on the pitch CalcAllRatio uses, so lines placed before
  // the next layout land where it will put the bars.
  const double step = itemWidth + itemDistance;
  const double half = step / 2;
  xPositions.resize(std::max(0, visibleCount));
  for (int k = 0; k < xPositions.size(); ++k)
    xPositions[k] = leftAxisWidth + half + k * step;
  itemX.resize(count);
  for (int i = 0; i < count; ++i)
    itemX[i] = leftAxisWidth + half + (i - firstItem) * step;

  const int from = std::max(lastItem - visibleCount + 1, 0);
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    ChartRegion& r = regions[i];
    for (int j = 0; j < r.objectCount; ++j)
      CalcOneGSRatio(r.objects[j], from);
  }
  if (recalc) {
    for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
      CalcOneRegionRatio(i);
    needRatio = true;
  }
  return true;
}

bool CPTChart::wheelEvent(QWheelEvent* event) {
  if (!event || !mouseCross || intervalFirst == -1)
    return false;
  const int delta = event->angleDelta().y();
  if (delta > 14)
    zoomWillNum(kWheelIn, event->position());
  else if (delta <= -15)
    zoomWillNum(kWheelOut, event->position());
  event->accept();
  return true;
}

void CPTChart::touchZoom(QPointF pos, QPointF, double scale, double) {
  if (!(scale > 0) || !std::isfinite(scale))
    return;
  zoomWillNum(1 / scale, pos);
}

void CPTChart::CloseCrossSursor() {
  mouseCross = keyboardCross = false;
  selectedBar = -1;
  infoShown = false;
  DeleteInfoDlg();
  repaint();
}

void CPTChart::ResetCross(QPainter& painter) {
  DrawLastState(painter);
  mouseCross = keyboardCross = false;
  selectedBar = -1;
}

void CPTChart::SetXPanState(int state) {
  xPanState = state;
  if (state == 0) {
    needRatio = true;
    repaint();
  }
}

}  // namespace Orvex
