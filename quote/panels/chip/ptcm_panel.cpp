/*
 * Turns the chart's bars into a price histogram of the volume still held, and reads the profit
 * share and cost ranges from it. onReflectMsg leads to reload or cursorMoved; both copy the shared
 * record with takeInputs and end in recalculate, unless there are no bars or only a repaint is
 * due. ReadData, Reset and MainCalc must run in that order, since MainCalc needs one capital value
 * per bar and the bucket scale. Bucket numbers are absolute (price divided by step_); entryOf
 * turns them into indices of distribution_ by subtracting base_.
 */
#include "quote/panels/chip/ptcm_panel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/period.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// Initialising this constant is what registers the class for kind 12; its value is not read here.
[[maybe_unused]] const PanelMaker registered = SetPanelMaker(12, &MakePanel<CPTCMPanel>);

// Taller than any screen: a bigger price area in the record is not real.
constexpr int kMaxRows = 16384;

// Towards zero as a bucket number; what no number can hold gives 0 or the limit.
qint64 truncated(double v) {
  if (!std::isfinite(v))
    return 0;
  // Casting a double outside the qint64 range is undefined, so the value is first clamped below
  // 2^63 (about 9.22e18).
  return qint64(std::clamp(v, -9.0e18, 9.0e18));
}

bool sameStock(const tagCode& a, const tagCode& b) {
  return a.setcode == b.setcode && qstrnicmp(a.code, b.code, sizeof a.code) == 0;
}

QByteArray codeOf(const tagCode& stock) {
  // The length is bounded by the array, so a code that fills it without a terminating zero is
  // still read correctly.
  return QByteArray(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

}  // namespace

CPTCMPanel::CPTCMPanel(COrvexWidget* host)
    : CStockPanel(host), distribution_(kBuckets, 0.0) {
  connect(&context(), &COrvexGlobal::cbInfoChanged, this, &CPTCMPanel::onReflectMsg);
}

bool CPTCMPanel::create() { return true; }

void CPTCMPanel::onReflectMsg(int message) {
  switch (message) {
    case 5:
      ready_ = false;
      reload();
      break;
    case 4:
      reload();
      break;
    case 6:
      cursorMoved();
      break;
    default:
      break;
  }
}

void CPTCMPanel::reload() {
  const CostDistributionInfo& info = context().cbInfo();
  stock_ = info.stock;
  bars_ = info.bars;
  barCount_ = info.barCount;
  if (barCount_ < 1 || !bars_) {
    ready_ = false;
    return;
  }
  ready_ = true;
  takeInputs(info);
  recalculate();
}

bool CPTCMPanel::onlyCursorMoved(const CostDistributionInfo& info) const {
  return sameStock(info.stock, stock_) && info.barCount == barCount_ && info.lowY == bottom_ &&
         info.highY == top_ && info.bar == current_ && std::abs(info.highest - max_) < 1e-6 &&
         std::abs(info.lowest - min_) < 1e-6;
}

void CPTCMPanel::cursorMoved() {
  if (!ready_)
    return;
  const CostDistributionInfo& info = context().cbInfo();
  // Refreshed before the short path returns, because painting reads the bar's close and time
  // through this pointer.
  bars_ = info.bars;
  if (onlyCursorMoved(info)) {
    closeY_ = info.closeY;
    cursorPrice_ = info.price;
    host()->update();
    return;
  }
  barCount_ = info.barCount;
  if (barCount_ < 1 || !bars_)
    return;
  stock_ = info.stock;
  takeInputs(info);
  recalculate();
}

void CPTCMPanel::takeInputs(const CostDistributionInfo& info) {
  // Needs a barCount_ of at least 1, which both callers check first: with 0 the upper limit would
  // lie under the lower one.
  current_ = std::clamp(info.bar, 0, barCount_ - 1);
  period_ = info.period;
  bottom_ = info.lowY;
  top_ = info.highY;
  closeY_ = info.closeY;
  cursorPrice_ = info.price;
  min_ = info.lowest;
  max_ = info.highest;
}

void CPTCMPanel::recalculate() {
  ReadData();
  Reset();
  MainCalc();
  host()->update();
}

double CPTCMPanel::floatingCapital() const {
  const QByteArray code = codeOf(stock_);
  if (testzs(code.constData(), stock_.setcode) || testzs_other(code.constData(), stock_.setcode)) {
    double total = 0, floating = 0;
    GetzsGb_Ltgb(stock_, total, floating);
    return floating;
  }
  BaseInfo base{};
  CQuoteComm* comm = communicator();
  // Without base data the result is 0, and decayAndSpread then derives a capital from the volumes.
  return comm && comm->GetBaseInfo(stock_, base) ? double(base.circulatingA()) : 0.0;
}

void CPTCMPanel::ReadData() {
  if (barCount_ <= 0)
    return;
  if (stock_.nkey != lastStock_.nkey) {
    lastCapital_ = floatingCapital();
    lastStock_ = stock_;
  }
  // Filled anew on each recalculation, because decayAndSpread overwrites entries that are close to
  // zero.
  capital_.assign(size_t(barCount_), lastCapital_);
}

void CPTCMPanel::Reset() {
  min_ = context().cbInfo().lowest;
  max_ = context().cbInfo().highest;
  for (int j = 0; j < barCount_; ++j) {
    const double low = bars_[j].low, high = bars_[j].high;  // packed: no references
    min_ = std::min(min_, low);
    max_ = std::max(max_, high);
  }
  // Prices from 10 to 19.99 give a step of 0.01 and, rounding aside, buckets 1000 to 1999, which
  // are entries 0 to 999.
  step_ = (max_ - min_) / (kBuckets - 1);
  // Written as a negation so that a NaN step is caught as well.
  if (!(step_ > 0) || !std::isfinite(step_)) {
    // A flat range: one bucket whose number times the width is the price.
    step_ = std::isfinite(min_) && min_ != 0 ? std::abs(min_) : 1.0;
  }
  base_ = truncated(min_ / step_);
  topBucket_ = truncated(max_ / step_);
  std::fill(distribution_.begin(), distribution_.end(), 0.0);
}

int CPTCMPanel::entryOf(qint64 bucket) const {
  return int(std::clamp<qint64>(bucket - base_, 0, kBuckets - 1));
}

int CPTCMPanel::entryCount() const { return entryOf(topBucket_) + 1; }

void CPTCMPanel::decayAndSpread(int j) {
  const AnalyData& bar = bars_[j];
  double& capital = capital_[size_t(j)];
  if (capital < 0.001) {
    if (j == 0)
      return;
    // Fallback is the largest volume so far, leaving out bar 0: volumes 300, 500, 400 with no
    // capital give 0, 500, 500. It is stored through the reference, so the next bar can build on
    // it.
    capital = capital_[size_t(j) - 1] > bar.volume ? capital_[size_t(j) - 1] : bar.volume;
  }
  // With a capital of 5000 and a volume of 1,000,000 the turnover is 0.02, so earlier chips keep
  // 98 %. The cap at 1 keeps chips from turning negative.
  const double turnover = capital > 0.001 ? std::min(bar.volume / (capital * 10000), 1.0) : 0.01;
  for (double& chips : distribution_)
    chips *= 1 - turnover;
  // Every bar lies inside the range Reset widened to all bars.
  const qint64 low = std::clamp(truncated(bar.low / step_), base_, topBucket_);
  const qint64 high = std::clamp(truncated(bar.high / step_), base_, topBucket_);
  if (high < low)
    return;
  // Spread evenly: a volume of 5000 over buckets 1200 to 1209 adds 500 to each of the ten.
  const double share = bar.volume / double(high - low + 1);
  for (qint64 b = low; b <= high; ++b)
    distribution_[size_t(entryOf(b))] += share;
}

// Row 0 is the lowest price. A row samples one bucket instead of summing those it spans, and a
// bucket repeated by the following row is not entered twice. In a flat range the price never
// passes scan again, so row 0 alone is filled.
void CPTCMPanel::fillRows(int rowCount) {
  rows_.assign(size_t(rowCount), 0.0);
  rowPrice_ = (max_ - min_) / rowCount;
  double scan = double(base_);
  int last = -1;
  for (int r = 0; r < rowCount; ++r) {
    const double c = (min_ + r * rowPrice_) / step_;
    if (c < scan)
      continue;
    const int k = entryOf(truncated(scan - double(base_)) + base_);
    if (k != last) {
      rows_[size_t(r)] += distribution_[size_t(k)];
      last = k;
    }
    scan = c + 0.001;
  }
  pixelsPerPrice_ = max_ > min_ ? (bottom_ - top_) / (max_ - min_) : 0.0;
  peak_ = rows_.empty() ? 0.0 : std::max(0.0, *std::max_element(rows_.cbegin(), rows_.cend()));
}

void CPTCMPanel::MainCalc() {
  const auto rowCount = int(std::min<qint64>(truncated(bottom_ - top_), kMaxRows));
  if (rowCount < 1 || !bars_ || capital_.size() < size_t(barCount_))
    return;
  // Cleared here too, so that calling this public method again does not add chips to an earlier
  // result.
  std::fill(distribution_.begin(), distribution_.end(), 0.0);
  const int last = std::min(current_, barCount_ - 1);
  for (int j = 0; j <= last; ++j)
    decayAndSpread(j);
  fillRows(rowCount);
  ready_ = true;
  profitRatio_ = profitShareAt(bars_[last].close);
  GetGotLostRate();
}

double CPTCMPanel::profitShareAt(double price) const {
  // std::clamp does not catch NaN, so NaN is counted as the lowest price.
  const double q = std::isnan(price) ? min_ : std::clamp(price, min_, max_);
  const qint64 k = truncated(q / step_) - base_;
  const int end = entryCount();
  double below = 0, above = 0;
  for (int e = 0; e < end; ++e)
    (e <= k ? below : above) += distribution_[size_t(e)];
  const double total = below + above;
  return total > 0 ? below / total : 0.0;
}

// Walks the buckets upwards with a running sum; a limit is the price of the first bucket where the
// share reaches 5, 15, 85 or 95 %. Concentration is the percentage of buckets not counted as
// outside: 350 of 1000 outside gives 65.
void CPTCMPanel::GetGotLostRate() {
  low90_ = high90_ = low70_ = high70_ = concentration90_ = concentration70_ = 0;
  const int n = entryCount();
  total_ = std::accumulate(distribution_.cbegin(), distribution_.cbegin() + n, 0.0);
  bool at5 = false, at15 = false, at95 = false, at85 = false;
  int outside90 = 0, outside70 = 0;
  double cum = 0;
  for (int e = 0; e < n && total_ > 0; ++e) {
    cum += distribution_[size_t(e)];
    const double share = cum / total_;
    const double price = double(base_ + e) * step_;
    if (!at5) {
      // Empty buckets under the first chips are not counted; the bucket that reaches 5 % still is,
      // while the one that reaches 95 % is not.
      outside90 += cum > 0 ? 1 : 0;
      if (share >= 0.05) {
        low90_ = price;
        at5 = true;
      }
    }
    if (!at15) {
      outside70 += cum > 0 ? 1 : 0;
      if (share >= 0.15) {
        low70_ = price;
        at15 = true;
      }
    }
    // This is a median, not a mean: the last bucket whose running sum lies within 1 % of the total
    // from one half.
    if (std::abs(cum - total_ / 2) / total_ < 0.01)
      averageCost_ = price;
    if (at95) {
      ++outside90;
    } else if (share >= 0.95) {
      high90_ = price;
      at95 = true;
    }
    if (at85) {
      ++outside70;
    } else if (share >= 0.85) {
      high70_ = price;
      at85 = true;
    }
  }
  concentration90_ = 100 - 100.0 * outside90 / n;
  concentration70_ = 100 - 100.0 * outside70 / n;
}

qint64 CPTCMPanel::shownDate() const {
  if (!bars_ || current_ >= barCount_)
    return 0;
  const quint32 time = bars_[current_].time;
  switch (period_) {
    case PERIOD_MIN5:
    case PERIOD_MIN15:
    case PERIOD_MIN30:
    case PERIOD_MIN60:
    case PERIOD_MIN1:
    case PERIOD_MULTIMIN:
      // The top 5 bits count years from 2004 and the next 11 hold month * 100 + day: 20 and 615
      // give 200000 + 615 + 20040000 = 20240615. The low 16 bits are not used.
      return qint64(time >> 27) * 10000 + ((time >> 16) & 2047) + 20040000;
    default:
      return time;
  }
}

}  // namespace Orvex
