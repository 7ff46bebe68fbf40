// The current minute of the intraday chart, kept alive from pushed
// snapshots between minute answers.
#include <algorithm>
#include <cmath>

#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

int64_t roundedCount(double v) { return int64_t(std::nearbyint(v)); }

// Sums of the amounts and volumes of minutes 0 .. n - 2.
void earlierTotals(const QVector<MinuteData>& series, int n, double& amount, double& volume) {
  // Minute n - 1 is left out because callers derive it as the day's total less these sums. With n
  // = 3 minutes 0 and 1 count; with n = 1 both sums stay 0 and the first minute takes the whole
  // total.
  amount = volume = 0;
  for (int i = 0; i + 1 < n && i < series.size(); ++i) {
    amount += series[i].amount;
    volume += double(series[i].volume);
  }
}

// Appends copies of the last minute, without trades, up to `n` minutes.
template <typename MinuteOf>
void extend(QVector<MinuteData>& series, int n, MinuteOf minuteOf) {
  while (series.size() < n) {
    MinuteData m = series.last();
    m.volume = 0;
    m.buyVol = 0;
    m.sellVol = 0;
    m.minute = int16_t(minuteOf(series.size()));
    series.append(m);
  }
}

}  // namespace

void CPTDynPanel::DTWH_currMinute(CurrStockDataEx& snapshot) {
  if (marketClosed_)
    return;
  // Runs before the minute count is tested, so auction entries are still recorded while no minute
  // has begun.
  captureAuction(snapshot);
  const int n = loadedMinutes;
  CQuoteComm* comm = communicator();
  if (n < 1 || !comm)
    return;
  // fillMissing copies the last row, so one must exist; the previous close stands in until a
  // trade.
  if (minutes.isEmpty()) {
    MinuteData first{};
    first.minute = int16_t(comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, 0));
    first.price = first.average = snapshot.preClosePrice;
    minutes.append(first);
  }
  fillMissing();
  double now = snapshot.nowPrice;
  if (now == 0)
    now = n >= 2 ? minutes[n - 2].price : snapshot.preClosePrice;
  // Walks forward so that a repaired minute feeds the next one and a run of empty minutes takes
  // the last good values. Row 0 has no predecessor and stays as it is.
  for (int i = 1; i < n; ++i) {
    MinuteData& m = minutes[i];
    const MinuteData& before = minutes[i - 1];
    if (m.holdVol < 1)
      m.holdVol = before.holdVol;
    // Looks at the price as well, so it must come before the price is repaired below.
    if (m.average <= 0.01 || m.price <= 0.01)
      m.average = before.average;
    if (m.price <= 0.01)
      m.price = before.price;
  }
  MinuteData& last = minutes[n - 1];
  const QByteArray code = codeOf(stock_);
  last.price = now;
  last.average = cal_averagetmp(stock_.setcode, code.constData(), snapshot, stkInfo_.unit);
  last.lead = snapshot.lead;
  if (isFutures_) {
    last.holdVol = int64_t(snapshot.openInterest != 0 ? snapshot.openInterest : snapshot.preOpenInterest);
    last.buyVol = int64_t(snapshot.totalBuyVolume);
    last.sellVol = int64_t(snapshot.totalSellVolume);
  } else if (isIndex_) {
    last.buyVol = snapshot.indexUpCount;
    last.sellVol = snapshot.indexDownCount;
    if (snapshot.preYield > 0)
      last.average *= snapshot.preClosePrice / snapshot.preYield;
  } else {
    last.buyVol = int64_t(snapshot.totalBuyVolume);
    last.sellVol = int64_t(snapshot.totalSellVolume);
  }
  double amounts = 0, volumes = 0;
  earlierTotals(minutes, n, amounts, volumes);
  // The snapshot holds day totals, so the minute gets the remainder: 5000 for the day less 4200
  // earlier leaves 800. When the earlier minutes already exceed the total, 0 is stored.
  last.amount = std::max(0.0, snapshot.amount - amounts);
  if (isIndex_ && !isFutures_)
    last.volume = roundedCount(snapshot.amount / 10000);
  else
    last.volume = std::max<int64_t>(0, roundedCount(snapshot.volume - volumes));
  currentOverlays();
  // Average volume per minute so far over the base: 1200 in 4 minutes with a base of 100 gives 3.
  // The index test bounds the fixed-size array.
  if (n - 1 < kRatioSize) {
    if (isIndex_)
      volumeRatio[size_t(n - 1)] = snapshot.lead;
    else if (stkInfo_.volBase > 0)
      volumeRatio[size_t(n - 1)] = snapshot.volume / n / stkInfo_.volBase;
  }
  FillRegionData();
}

void CPTDynPanel::captureAuction(const CurrStockDataEx& snapshot) {
  // Entries are taken only with no earlier days shown and for something other than an index or
  // repo, while there is a best bid but no opening price yet.
  if (!auctionView || (multiDay && previousDays > 0) || isIndex_ || isRepo_ || snapshot.status != 13 ||
      !snapshotUpdated_ || snapshot.openPrice != 0 || snapshot.buyPriceArray[0] == 0)
    return;
  AuctionDataBEx a{};
  a.time = snapshot.quoteTime;
  a.price = snapshot.nowPrice != 0 ? snapshot.nowPrice : snapshot.buyPriceArray[0];
  a.matchedVolume = snapshot.buyVolumeArray[0];
  const double bid2 = snapshot.buyVolumeArray[1], ask2 = snapshot.sellVolumeArray[1];
  // The second level carries the unmatched side: a bid there gives flag 1, an ask alone 0, neither
  // 2. drawAuction turns these into the up, down and level colours.
  a.unmatchedVolume = bid2 != 0 ? bid2 : ask2;
  a.flag = bid2 != 0 ? 1 : ask2 == 0 ? 2 : 0;
  auctionEx.append(a);
  CalcIt();
}

// Relies on the caller for a non-null quote service and at least one row. Positions are appended
// along with the rows, so both lists grow together.
void CPTDynPanel::fillMissing() {
  CQuoteComm* comm = communicator();
  while (minutes.size() < loadedMinutes) {
    const int i = minutes.size();
    MinuteData m = minutes.last();
    m.amount = 0;
    m.volume = 0;
    m.buyVol = 0;
    m.sellVol = 0;
    m.minute = int16_t(comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, short(i)));
    minutes.append(m);
    const double x = i * pixelsPerMinute + plotLeft;
    xPositions.append(x);
    itemX.append(x);
  }
}

void CPTDynPanel::currentOverlays() {
  CQuoteComm* comm = communicator();
  const int n = loadedMinutes;
  for (const tagCodeWithMultiNames& s : overlays) {
    auto it = overlayMinutes.find(s.nkey);
    if (it == overlayMinutes.end() || it->isEmpty())
      continue;
    StkInfo info{};
    CurrStockDataEx q{};
    comm->GetStockCode(s, info);
    if (!comm->GetCurrStockDataEx(s.nkey, q) || q.tickCount == 0 || q.preClosePrice < 0)
      continue;
    QVector<MinuteData>& series = *it;
    extend(series, n, [&](int i) { return comm->GetMinuteByMarket(s, PERIOD_TIMESHARE, short(i)); });
    if (series.size() < n)
      continue;
    const QByteArray code = codeOf(s);
    MinuteData& m = series[n - 1];
    // Without a trade price the overlay keeps its previous minute's price, or in the first minute
    // the previous close.
    m.price = q.nowPrice != 0 ? q.nowPrice : n >= 2 ? series[n - 2].price : q.preClosePrice;
    m.average = cal_averagetmp(s.setcode, code.constData(), q, info.unit);
    double amounts = 0, volumes = 0;
    earlierTotals(series, n, amounts, volumes);
    m.amount = std::max(0.0, q.amount - amounts);
    const int64_t volume = std::max<int64_t>(0, roundedCount(q.volume - volumes));
    if (IsQHMarket(s.setcode)) {
      m.holdVol = int64_t(q.openInterest != 0 ? q.openInterest : q.preOpenInterest);
      m.buyVol = int64_t(q.totalBuyVolume);
      m.sellVol = int64_t(q.totalSellVolume);
      m.volume = volume;
      continue;
    }
    m.lead = q.lead;
    if (testzs(code.constData(), s.setcode)) {
      m.buyVol = q.indexUpCount;
      m.sellVol = q.indexDownCount;
      if (q.preYield > 0)
        m.average *= q.preClosePrice / q.preYield;
      m.volume = roundedCount(q.amount / 10000);
    } else {
      m.buyVol = int64_t(q.totalBuyVolume);
      m.sellVol = int64_t(q.totalSellVolume);
      m.volume = volume;
    }
  }
}

}  // namespace Orvex
