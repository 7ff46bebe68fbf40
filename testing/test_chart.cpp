/*
 * Supplies the geometry and bar data that the chart base calculates with. Call layout() and
 * setBars() before showBars(), which reads region 0's left edge and itemCount; recalculate() then
 * works from the firstItem it set.
 */
#include "testing/test_chart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvex::testing {

void TestChart::paintEvent(QPainter& painter) {
  for (int i = 0; i < regionCount; ++i)
    CalcOneAxis(i);
  DrawYRule(painter, mousePoint, 0);
}

double TestChart::GetYPosOfRegion(int region, double value, int) {
  const Orvex::ChartRegion& r = regions[region];
  const double bottom = r.plotRect.y() + r.plotRect.height();
  // In this mode minValue is in log10 units, and value must be above zero.
  if (region == 0 && axisMode == 1)
    return bottom - (std::log10(value) - r.minValue) * r.scale;
  return bottom - (value - r.minValue) * r.scale;
}

// Counts slots from the left edge of the plot without adding firstItem: at pitch 8, 20 pixels in
// gives 2. Positions left of the plot give negative numbers.
int TestChart::GetItemNoFromX(double x) {
  const double pitch = itemWidth + itemDistance;
  if (pitch <= 0)
    return 0;
  return int(std::floor((x - regions[0].plotRect.x()) / pitch));
}

// With three regions, a share of 0.5 and 400 pixels between top margin and X axis, the heights are
// 200, 100 and 100.
void TestChart::layout(int count, double mainShare) {
  leftAxisWidth = rightAxisWidth = axisWidth;
  regionCount = int16_t(count);
  const double top = y() + topMargin;
  const double total = height() - topMargin - xAxisHeight;
  const double mainHeight = count > 1 ? total * mainShare : total;
  const double subHeight = count > 1 ? (total - mainHeight) / (count - 1) : 0;
  double at = top;
  for (int i = 0; i < count; ++i) {
    const double h = i == 0 ? mainHeight : subHeight;
    Orvex::ChartRegion& r = regions[i];
    r.rect = QRectF(x() + leftAxisWidth, at, width() - leftAxisWidth - rightAxisWidth, h);
    r.plotRect = QRectF(r.rect.x(), at + titleHeight, r.rect.width(), h - titleHeight);
    at += h;
  }
}

// With 100 items, 10 shown and pitch 8, items 90 to 99 are visible, each 6 wide with a gap of 2,
// centred 4, 12, 20 and so on from the plot's left edge.
void TestChart::showBars(int shown, double pitch) {
  visibleCount = std::min(shown, itemCount);
  lastItem = itemCount - 1;
  firstItem = std::max(0, lastItem - visibleCount + 1);
  itemDistance = pitch / 4;
  itemWidth = pitch - itemDistance;
  xPositions.resize(visibleCount);
  delete[] points;  // the drawing family's point buffer, one point per shown bar
  points = new QPointF[size_t(std::max(visibleCount, 1))];
  for (int i = 0; i < visibleCount; ++i)
    xPositions[i] = regions[0].plotRect.x() + (i + 0.5) * pitch;
}

void TestChart::setBars(const QVector<Orvex::AnalyData>& series) {
  RejustAllObject(series.size());
  for (int i = 0; i < series.size(); ++i)
    bars[i] = series[i];
  itemCount = series.size();
}

void TestChart::recalculate() {
  CalcAllGS();
  for (int i = 0; i < regionCount; ++i) {
    for (int j = 0; j < regions[i].objectCount; ++j)
      CalcOneGSRatio(regions[i].objects[j], firstItem);
    CalcOneRegionRatio(i);
  }
}

}  // namespace orvex::testing
