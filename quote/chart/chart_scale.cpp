// Y scales of the chart regions: the value range from the objects, the
// grid of round values for the ruler and the value at a pixel row.
#include <algorithm>
#include <cmath>

#include "quote/chart/base_chart_panel.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

bool finite(double v) { return std::isfinite(v); }

// Number of whole steps of `unit` that cover the range, counted between round values: top 10.3 and
// bottom 7.6 with unit 1 give 11 - 7 = 4.
double steps(double top, double bottom, double unit) {
  return std::ceil(top / unit) - std::floor(bottom / unit);
}

}  // namespace

// Region 0 uses the smallest price step, 0.01 at two decimals. Other regions go by the larger
// magnitude: 250000000 gives unit 100000000 with unitPower 8, 0.03 gives unit 0.01, and 10000
// itself still gives 1.
double CBaseChartPanel::valueUnit(int region, double bottom, double top) {
  if (region == 0)
    return std::pow(0.1, priceDecimals());
  ChartRegion& r = regions[region];
  r.unitPower = 0;
  double m = std::max(std::fabs(bottom), std::fabs(top));
  double unit = 1;
  // Keeps 0 and infinity out of the loops below, which would not end for them.
  if (IsDoubleZero(m) || !finite(m))
    return unit;
  if (m > 10000) {
    do {
      r.unitPower = int16_t(r.unitPower + 4);
      unit *= 10000;
      m /= 10000;
    } while (m > 10000);
  } else if (m < 1) {
    do {
      unit /= 10;
      m *= 10;
    } while (m < 1);
  }
  return unit;
}

// Reads the ranges the objects already hold, so their calcRatio must have run for the shown bars.
// The first object is required; the others widen its range.
bool CBaseChartPanel::CalcOneRegionRatio(int region) {
  if (region < 0 || region >= kMaxRegions)
    return false;
  ChartRegion& r = regions[region];
  if (!bars || r.objectCount <= 0 || !r.objects[0])
    return false;
  int p = 0;
  r.maxValue = r.objects[0]->maximizeValue(p);
  r.minValue = r.objects[0]->minimizeValue(p);
  needRatio = true;
  for (int j = 1; j < r.objectCount; ++j) {
    IChartObject* o = r.objects[j];
    if (!o)
      continue;
    // An overlaid stock must not stretch the scale of the region's own objects.
    if (o->type() == 0 && static_cast<CChartSelfIndexObject*>(o)->isOverlapObject())
      continue;
    const double lo = o->minimizeValue(p);
    const double hi = o->maximizeValue(p);
    // A bound that is not finite so far is replaced by the first finite one, so a main object
    // without values does not spoil the range.
    if (finite(lo) && (r.minValue > lo || !finite(r.minValue)))
      r.minValue = lo;
    if (finite(hi) && (hi > r.maxValue || !finite(r.maxValue)))
      r.maxValue = hi;
  }
  if (finite(r.maxValue) && finite(r.minValue) && r.maxValue >= r.minValue) {
    const double unit = valueUnit(region, r.minValue, r.maxValue);
    double top = std::ceil(r.maxValue / unit) * unit;
    double bottom = std::floor(r.minValue / unit) * unit;
    // A bound that already sits on a round value gets one more step of room. Equal bounds of 5
    // with unit 1 become 4 and 6, which also keeps the divisor of the scale from being 0.
    if (IsEquals(bottom, r.minValue))
      bottom -= unit;
    if (IsEquals(top, r.maxValue))
      top += unit;
    r.minValue = bottom;
    r.maxValue = top;
  }
  r.scale = r.plotRect.height() / (r.maxValue - r.minValue);
  // Kept apart because the logarithmic mode replaces maxValue and minValue below, while
  // CalcOneAxis builds its grid from the plain values.
  r.scaleTop = r.maxValue;
  r.scaleBottom = r.minValue;
  r.linearScale = r.scale;
  if (region > 0)
    return true;
  percentSmall = false;
  switch (axisMode) {
    case 2:
      if (firstItem >= 0 && firstItem < itemCount)
        percentRange = (r.maxValue - bars[firstItem].close) * 100 / r.maxValue;
      percentSmall = percentRange < 10;
      CalcR100_AXIS(0);
      return true;
    case 1: {
      // log10 of a bound at or below 0 has no finite value.
      if (!(r.maxValue > 0) || !(r.minValue > 0)) {
        Q_EMIT SetAxis(0, nullptr, 0);
        return false;
      }
      // From here on the two bounds are exponents: 1000 and 10 become 3 and 1, and the scale is
      // the plot height divided by 2. GetValFromY turns them back.
      r.maxValue = std::log10(r.maxValue);
      r.minValue = std::log10(r.minValue);
      const double d = r.maxValue - r.minValue;
      r.scale = d > 0.01 ? r.plotRect.height() / d : 1.0;
      return true;
    }
    default:
      return true;
  }
}

void CBaseChartPanel::CalcR100_AXIS(int) {}

// Needs the bounds left by CalcOneRegionRatio. axisValid stays false unless a grid is reached, so
// an early return leaves no stale ruler.
void CBaseChartPanel::CalcOneAxis(int region) {
  if (region < 0 || region >= kMaxRegions)
    return;
  ChartRegion& r = regions[region];
  r.axisValid = false;
  r.unitPower = 0;
  r.gridStart = r.gridStep = r.gridSpan = 0;
  if (std::isnan(r.scaleTop) || std::isnan(r.scaleBottom) || !finite(r.scaleTop) ||
      !finite(r.scaleBottom))
    return;
  // Called again for its second result too: it sets unitPower anew after the reset above.
  double unit = valueUnit(region, r.scaleBottom, r.scaleTop);
  const double h = r.rect.height();
  if (h <= 1)
    return;
  // Pixels per grid step. The loops below change the unit until this fits between the least and
  // greatest gap.
  double gap = h / std::max(1.0, steps(r.scaleTop, r.scaleBottom, unit));
  if (minGridGap > gap) {
    do {
      // One step already spans a region lower than the least gap: coarser
      // steps cannot widen it.
      if (steps(r.scaleTop, r.scaleBottom, unit) <= 1)
        break;
      // With a least gap of 20, a gap of 12 is settled by a unit five times as large; a gap of 5
      // first takes a unit ten times as large and is measured again.
      if (2 * gap > minGridGap) {
        unit *= 5;
        break;
      }
      unit *= 10;
      gap = h / std::max(1.0, steps(r.scaleTop, r.scaleBottom, unit));
    } while (minGridGap > gap);
  } else if (gap > maxGridGap) {
    if (maxGridGap > gap / 5) {
      unit *= 0.5;
    } else {
      for (;;) {
        if (IsDoubleZero(unit))
          return;
        unit /= 10;
        // With height 300, range 0 to 1, unit 1 and a greatest gap of 50, the gap of 300 is too
        // wide; unit 0.1 makes it 30 and ends the loop.
        gap = h / std::max(2.0, steps(r.scaleTop, r.scaleBottom, unit));
        if (gap <= maxGridGap)
          break;
        if (maxGridGap > gap / 5) {
          unit *= 0.5;
          break;
        }
      }
    }
  }
  r.axisValid = true;
  // The grid starts at the multiple at or below the bottom and ends at the one at or above the
  // top: 9.7 to 12.2 with unit 0.5 starts at 9.5 and spans 3.
  const double k = std::floor(r.scaleBottom / unit);
  r.gridStart = unit * k;
  r.gridSpan = (std::ceil(r.scaleTop / unit) - k) * unit;
  r.gridStep = unit;
}

double CBaseChartPanel::GetValFromY(int region, double y) {
  if (region < 0 || region >= kMaxRegions)
    return 0;
  const ChartRegion& r = regions[region];
  // Pixel rows grow downwards, so values are measured up from the plot's lower edge.
  const double bottom = r.plotRect.y() + r.plotRect.height();
  if (region > 0) {
    if (IsDoubleZero(r.linearScale))
      return r.scaleBottom;
    return (bottom - y) / r.linearScale + r.scaleBottom;
  }
  if (axisMode == 1) {
    if (itemCount <= 0 || !bars)
      return 0;
    const double v = (bottom - y) / r.scale + r.minValue;
    // The scale is in powers of ten here. An exponent of 20 or more is not raised; the open of the
    // first shown bar is returned instead.
    return v < 20 ? std::pow(10.0, v) : bars[firstItem].open;
  }
  if (axisMode == 2) {
    if (itemCount <= 0 || !bars)
      return 0;
    const double b = bars[firstItem].open;
    // The row gives a change relative to the first shown bar's open: 0.05 on an open of 10 is
    // 10.5.
    return ((bottom - y) / percentScale + percentBase) * b + b;
  }
  return (bottom - y) / r.scale + r.minValue;
}

}  // namespace Orvex
