// Value and time coordinates of the intraday chart.
#include <cmath>

#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"

namespace Orvex {

double CPTDynPanel::GetYFromValue(double price) const {
  const double h = priceHalfRange;
  if (h == 0)
    return priceMiddle;
  return chartTop + (referencePrice_ + h - price) * (pricePlotBottom - chartTop) / (2 * h);
}

double CPTDynPanel::GetValFromY(int, double y) {
  const double span = priceMiddle - chartTop;
  return span == 0 ? referencePrice_ : referencePrice_ + (priceMiddle - y) * priceHalfRange / span;
}

double CPTDynPanel::GetYPosOfRegion(int region, double value, int object) {
  if (region == 0)
    return GetYFromValue(value) + 20;
  if (region < 0 || region >= regionCount || object < 0 || object >= regions[region].objectCount)
    return 0;
  IChartObject* o = regions[region].objects[object];
  int bar = 0;
  const double lo = o->minimizeValue(bar), hi = o->maximizeValue(bar);
  const QRectF& plot = regions[region].plotRect;
  if (hi == lo)
    return plot.bottom();
  return plot.top() + plot.height() - (value - lo) * plot.height() / (hi - lo);
}

int CPTDynPanel::GetItemNoFromX(double x) {
  const double x0 = plotLeft + (auctionView ? auctionWidth : 0);
  if (pixelsPerMinute <= 0)
    return 0;
  const int k = int(std::nearbyint((x - x0) / pixelsPerMinute));
  if (k <= 0)
    return multiDay ? 0 : 1;
  return k;
}

int CPTDynPanel::GetTimeFromX(double x) {
  const int k = GetItemNoFromX(x);
  CQuoteComm* comm = communicator();
  if (!comm)
    return firstMinute;
  if (multiDay) {
    const int day = std::max(1, minutesPerDay);
    return k == 0 ? comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, 0)
                  : short(comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, short((k - 1) % day)));
  }
  return k == 0 ? firstMinute : short(comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, short(k - 1)));
}

}  // namespace Orvex
