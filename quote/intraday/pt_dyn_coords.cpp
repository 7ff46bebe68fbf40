// Value and time coordinates of the intraday chart. A range that is zero
// or not finite maps to NaN: the painting draws nothing for it.
#include <cmath>
#include <limits>

#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// a + b * c / range, NaN over an empty range.
double scaled(double base, double span, double value, double range) {
  if (range == 0 || !std::isfinite(range))
    return kNaN;
  return base + span * value / range;
}

}  // namespace

double CPTDynPanel::GetYFromValue(double price) const {
  const double h = priceHalfRange;
  return scaled(chartTop, pricePlotBottom - chartTop, referencePrice_ + h - price, 2 * h);
}

double CPTDynPanel::GetValFromY(int, double y) {
  return scaled(referencePrice_, priceHalfRange, priceMiddle - y, priceMiddle - chartTop);
}

double CPTDynPanel::GetYLxFromValue(double lead) const {
  return scaled(priceMiddle, priceMiddle - chartTop, lead / -3, leadMax);
}

double CPTDynPanel::GetYVolFromValue(double value, bool volume) const {
  if (volume)
    return scaled(volumeBottom, -(volumeBottom - priceBottom), value, volumeMax);
  return scaled(volumeBottom, -(volumeBottom - priceBottom), value - holdMin, holdMax - holdMin);
}

double CPTDynPanel::GetYLbFromValue(double ratio) const {
  return scaled(chartBottom, -(chartBottom - indicatorTop), ratio - ratioMin, ratioMax - ratioMin);
}

double CPTDynPanel::GetYZBFromValue(double value) const {
  return scaled(chartBottom, -(chartBottom - indicatorTop), value - indicatorMin, indicatorMax - indicatorMin);
}

double CPTDynPanel::GetYMmldFromValue(int64_t power) const {
  return scaled(chartBottom, -(chartBottom - indicatorTop), double(power), powerMax);
}

double CPTDynPanel::GetYDiffFromValue(int64_t difference) const {
  const int64_t q = difference / 2;
  return scaled((indicatorTop + chartBottom) / 2, -(chartBottom - indicatorTop), double(q), powerMax);
}

double CPTDynPanel::GetXFromMinute(int minute, int day) {
  if (xPositions.isEmpty())
    return plotLeft;
  CQuoteComm* comm = communicator();
  int k = comm ? short(comm->GetMinuteIdxByMarket(stock_, PERIOD_TIMESHARE, short(minute))) : 0;
  if (day > 0 && multiDay && day < previousDays)
    k += day * minutesPerDay;
  if (k < 0 || k >= xPositions.size())
    return kNaN;
  return xPositions[k];
}

int CPTDynPanel::GetItemNoFromTime(int minute) {
  CQuoteComm* comm = communicator();
  const int k = comm ? short(comm->GetMinuteIdxByMarket(stock_, PERIOD_TIMESHARE, short(minute))) : 0;
  return k + (multiDay ? minutesPerDay * previousDays : 0);
}

double CPTDynPanel::GetYPosOfRegion(int region, double value, int object) {
  if (region == 0)
    return GetYFromValue(value) + 20;
  if (region < 0 || region >= regionCount || object < 0 || object >= regions[region].objectCount)
    return kNaN;
  IChartObject* o = regions[region].objects[object];
  if (!o)
    return kNaN;
  int bar = 0;
  const double lo = o->minimizeValue(bar), hi = o->maximizeValue(bar);
  const QRectF& plot = regions[region].plotRect;
  return scaled(plot.top() + plot.height(), -plot.height(), value - lo, hi - lo);
}

int CPTDynPanel::GetItemNoFromX(double x) {
  const double x0 = auctionLeft();
  const int first = (multiDay ? previousDays : 0) == 0 ? 1 : 0;
  const double k = pixelsPerMinute > 0 ? (x - x0) / pixelsPerMinute : kNaN;
  if (!std::isfinite(k) || std::fabs(k) > 1e9)
    return first;
  const int item = double2int(k);
  return item <= 0 ? first : item;
}

int CPTDynPanel::GetTimeFromX(double x) {
  const int k = GetItemNoFromX(x);
  CQuoteComm* comm = communicator();
  if (!comm)
    return firstMinute;
  if (multiDay) {
    const int day = std::max(1, minutesPerDay);
    return k == 0 ? short(comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, 0))
                  : short(comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, short((k - 1) % day)));
  }
  return k == 0 ? firstMinute : short(comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, short(k - 1)));
}

double CPTDynPanel::auctionLeft() const { return plotLeft + (auctionView ? auctionWidth : 0); }

}  // namespace Orvex
