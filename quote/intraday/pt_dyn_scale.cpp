// The intraday chart's scales: the x axis over the trading sections, the
// price half-range around the reference price with its data repairs, and
// the maxima of the lower areas.
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/quote_time.h"

namespace Orvex {

namespace {

// Turns the loaded minutes, the quote and the overlays into the scales the chart draws with.
// CalcIt drives the rest in a fixed order: it lays out the x positions from calcAxis, widens the
// high and low by the minutes, repairs the averages, and then applies the floors and the limit
// cap, because the later steps work on priceHalfRange as the earlier ones left it. The helpers
// correct the minute records in place, so a repaired average or a dropped volume stays that way
// for later readers.
constexpr double kMaxMinuteVolume = 2000000000.0;

// Codes whose average price comes in another unit than the price, and the
// divisor that brings it back.
struct UnitFix {
  const char* code;
  double divisor;
};
constexpr UnitFix kUnitFixes[] = {{"BAPYT", 10}, {"BNI", 10}, {"BSC", 10}, {"BLC", 100}, {"BWGS", 50}, {"BWSS", 50}};

// Markets whose average prices get the outlier fix.
constexpr short kOutlierMarkets[] = {0, 1, 3, 4, 5, 6, 8};

// Compares without regard to case; 1 means the code is not in the table, and unitFix then does
// nothing.
double unitDivisor(const char* code) {
  for (const UnitFix& f : kUnitFixes)
    if (qstricmp(code, f.code) == 0)
      return f.divisor;
  return 1;
}

}  // namespace

double CPTDynPanel::CalcIt() {
  itemCount = shownMinutes();
  const double r = referencePrice_;
  basePrice = r;
  multiDayView = multiDay;
  double high = r, low = r;
  CQuoteComm* comm = communicator();
  CurrStockDataEx quote{};
  if (comm)
    comm->GetCurrStockDataEx(stock_.nkey, quote);
  // Another shown day starts from the reference alone. A quoted 0 counts as no value, since it
  // would otherwise stretch the range down to zero.
  if (showsToday()) {
    if (quote.highPrice != 0)
      high = quote.highPrice;
    if (quote.lowPrice != 0)
      low = quote.lowPrice;
  }
  double half = std::max(std::fabs(high - r), std::fabs(low - r));
  volumeMax = holdMax = 30;
  // Without minutes or movement the range would be 0, so each price row gets one smallest price
  // step: 8 rows at 2 decimals give 0.08.
  if (half == 0 && minutes.isEmpty())
    half = priceRows * std::pow(10.0, -priceDecimals());
  // Outside the auction view an empty day ends here with 0, before the x positions and
  // ratiosCalculated are touched. The auction view goes on with the axisMinutes it already has.
  if (minutes.isEmpty()) {
    priceHalfRange = half;
    if (!auctionView)
      return 0;
  } else {
    calcAxis();
  }
  const double x0 = plotLeft + (auctionView ? auctionWidth : 0);
  pixelsPerMinute = axisMinutes > 0 ? (plotRight - x0) / axisMinutes : 0;
  QVector<double> xs(std::max(axisMinutes, 0) + 1);
  for (int k = 0; k < axisMinutes; ++k)
    xs[k] = x0 + k * pixelsPerMinute;
  // The extra entry closes the last minute exactly on the plot's edge: 240 minutes over 480 pixels
  // give 2 pixels each and 241 positions.
  xs[xs.size() - 1] = plotRight;
  xPositions = xs;
  itemX = xs;

  holdMin = minutes.isEmpty() ? 0 : double(minutes[0].holdVol);
  // This market's average is rebuilt as the running mean of the prices, before widenByMinutes
  // reads it: 10, 12, 14 give 10, 11, 12.
  if (market_ == 10) {
    double sum = 0;
    for (int i = 0; i < minutes.size(); ++i) {
      sum += minutes[i].price;
      minutes[i].average = sum / (i + 1);
    }
  }
  if (auctionView) {
    for (const AuctionDataBEx& a : auctionEx) {
      high = std::max(high, double(a.price));
      low = std::min(low, double(a.price));
      volumeMax = std::max(volumeMax, (a.matchedVolume + a.unmatchedVolume) * 1.1);
    }
  }
  widenByMinutes(high, low);
  volumeMax = volumeMax * 11 / 10;
  // A tenth of the span is added on both sides, but at least 10, so a flat series keeps some
  // height: 5000 to 5400 becomes 4960 to 5440.
  const double margin = std::max(100.0, holdMax - holdMin) / 10;
  holdMin -= margin;
  holdMax += margin;
  half = std::max(std::fabs(high - r), std::fabs(low - r));
  const double tick = std::pow(0.1, priceDecimals());

  const int loaded = std::min(loadedMinutes, int(minutes.size()));
  // An overlay counts by its relative move, carried over to this stock's reference: close 20,
  // price 21 and r = 10 give 10.5, so half becomes at least 0.5. A close near 0 is skipped because
  // it is the divisor.
  for (const tagCodeWithMultiNames& s : overlays) {
    auto it = overlayMinutes.constFind(s.nkey);
    StkInfo info{};
    if (it == overlayMinutes.cend() || it->isEmpty() || !comm || !comm->GetStockCode(s, info) || info.close < 0.001)
      continue;
    const int count = std::min(int(it->size()), loaded) - 1;
    for (int i = 0; i < count; ++i)
      half = std::max(half, std::fabs((*it)[i].price * r / info.close - r));
  }
  priceHalfRange = half;
  // The unit fix runs before the outlier fix, which could otherwise overwrite an average that only
  // needed dividing.
  unitFix(r);
  outlierFix(r);
  half = std::max({priceHalfRange, std::fabs(high - r), std::fabs(low - r)});
  priceHalfRange = half;
  floors(r, tick);
  sideMaxima();

  itemCount = shownMinutes();
  for (int g = 0; g < regionCount && g < kMaxRegions; ++g) {
    for (int j = 0; j < regions[g].objectCount; ++j)
      CalcOneGSRatio(regions[g].objects[j], firstItem);
    CalcOneRegionRatio(g);
  }
  ratiosCalculated = true;
  return priceHalfRange;
}

void CPTDynPanel::calcAxis() {
  CQuoteComm* comm = communicator();
  if (comm)
    comm->GetStockOpenClose(stock_, sections);
  // The day's open and close pairs are repeated for each shown day. At 40 sections both the list
  // and axisMinutes stop growing, so the two stay in step.
  if (wholeDayAxis) {
    const int n = std::min(GetCPTSectNum(sections), 4);
    const int days = multiDay ? previousDays + 1 : 1;
    sectionCount = 0;
    axisMinutes = 0;
    for (int d = 0; d < days; ++d) {
      for (int s = 0; s < n && sectionCount < 40; ++s) {
        axisSections[sectionCount][0] = sections[2 * s];
        axisSections[sectionCount][1] = sections[2 * s + 1];
        axisMinutes += TimeSpan(sections[2 * s + 1], sections[2 * s]);
        ++sectionCount;
      }
    }
  } else {
    short open = 0, close = 0;
    const QTime t = QDateTime::fromSecsSinceEpoch(comm ? comm->GetServerTime() : 0).time();
    if (comm)
      comm->GetMinuteSelection(stock_, open, close, short(t.hour() * 60 + t.minute()));
    axisSections[0][0] = open;
    axisSections[0][1] = close;
    axisMinutes = comm ? comm->GetMinuteCountByMarket(stock_, PERIOD_TIMESHARE) : minutesPerDay;
    sectionCount = 1;
  }
}

void CPTDynPanel::widenByMinutes(double& high, double& low) {
  const auto measure = [this](const MinuteData& m) { return isIndex_ ? m.amount / 10000 : double(m.volume); };
  const int loaded = std::min(loadedMinutes, int(minutes.size()));
  for (int i = 0; i < loaded; ++i) {
    MinuteData& m = minutes[i];
    high = std::max(high, double(m.price));
    low = std::min(low, double(m.price));
    if (leadLine) {
      high = std::max(high, double(m.average));
      low = std::min(low, double(m.average));
    }
    // Zeroed in the record itself, so the volume maximum and later readers of the minute both
    // ignore it.
    if (double(m.volume) > kMaxMinuteVolume)
      m.volume = 0;
    volumeMax = std::max(volumeMax, measure(m));
    holdMax = std::max(holdMax, double(m.holdVol));
    holdMin = std::min(holdMin, double(m.holdVol));
  }
  if (!multiDay)
    return;
  for (int d = 0; d < previousDays && d < kMaxDays - 1; ++d) {
    if (dayReference[d] < 0.001)
      continue;
    for (int i = 0; i < minutesPerDay && i < kDayMinutes; ++i) {
      const MinuteData& m = dayMinutes[size_t(d) * kDayMinutes + size_t(i)];
      high = std::max(high, double(m.price));
      low = std::min(low, double(m.price));
      if (leadLine) {
        high = std::max(high, double(m.average));
        low = std::min(low, double(m.average));
      }
      volumeMax = std::max(volumeMax, measure(m));
    }
  }
}

// Divides only averages more than 10.1% above or below the reference, so one already brought near
// it is left alone when CalcIt runs again. With r = 5 and divisor 10, 50.2 becomes 5.02 and then
// stays.
void CPTDynPanel::unitFix(double r) {
  const double divisor = unitDivisor(codeOf(stock_).constData());
  if (divisor == 1 || r == 0)
    return;
  const int loaded = std::min(loadedMinutes, int(minutes.size()));
  for (int i = 0; i < loaded; ++i)
    if (std::fabs(minutes[i].average - r) / r > 0.101)
      minutes[i].average /= divisor;
}

// Replaces an average further than four half-ranges from the reference by its already repaired
// predecessor, so a run of bad values repeats the last good one. With r = 10 and a half-range of
// 0.5, the averages 10.2, 13, 14 become 10.2 three times. The range then grows to cover what
// remains.
void CPTDynPanel::outlierFix(double r) {
  if (std::find(std::begin(kOutlierMarkets), std::end(kOutlierMarkets), market_) == std::end(kOutlierMarkets))
    return;
  const int loaded = std::min(loadedMinutes, int(minutes.size()));
  const double limit = 4 * priceHalfRange;
  for (int i = 0; i < loaded; ++i) {
    MinuteData& m = minutes[i];
    if (std::fabs(m.average - r) > limit)
      m.average = i == 0 ? r : minutes[i - 1].average;
  }
  for (int i = 0; i < loaded; ++i)
    priceHalfRange = std::max(priceHalfRange, std::fabs(minutes[i].average - r));
}

// An index gets at least r * tick, so 3000 at 2 decimals gives 30. For other stocks the limit cap
// comes after the row floor and wins over it: r = 10 with a limit of 11 holds half to 1.
void CPTDynPanel::floors(double r, double tick) {
  double& half = priceHalfRange;
  const double rowsFloor = tick * priceRows;
  if (isIndex_) {
    if (r > 0 && tick > half / r)
      half = r * tick;
    if (half < rowsFloor)
      half = rowsFloor;
    return;
  }
  if (half < rowsFloor)
    half = rowsFloor;
  CurrStockDataEx quote{};
  if (CQuoteComm* comm = communicator())
    comm->GetCurrStockDataEx(stock_.nkey, quote);
  // A limit at or below the reference would leave no range to draw in.
  if (quote.limitUpPrice != 0 && showDate_ == 0 && quote.limitUpPrice - r > 0)
    half = std::min(half, quote.limitUpPrice - r);
}

// The maxima start above 0, or are raised to 1 for leadMax, so areas without data still have a
// nonzero scale.
void CPTDynPanel::sideMaxima() {
  const int loaded = std::min(loadedMinutes, int(minutes.size()));
  leadMax = 0;
  if (leadLine)
    for (int i = 0; i < loaded; ++i)
      leadMax = std::max(leadMax, std::fabs(minutes[i].lead));
  if (leadMax == 0)
    leadMax = 1;
  ratioMax = 0.01;
  ratioMin = 0;
  for (int i = 0; i < loaded && i < kRatioSize; ++i) {
    ratioMax = std::max(ratioMax, volumeRatio[size_t(i)]);
    ratioMin = std::min(ratioMin, volumeRatio[size_t(i)]);
  }
  powerMax = 1;
  for (int i = 0; i < loaded; ++i)
    powerMax = std::max({powerMax, double(minutes[i].buyVol), double(minutes[i].sellVol)});
}

}  // namespace Orvex
