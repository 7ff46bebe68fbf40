// Ex-rights adjustment of bars and share capital by date, from the capital
// changes the communicator keeps.
#include <algorithm>
#include <cmath>

#include "quote/comm/quote_comm.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/data_source.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

constexpr uint8_t kDividend = 1;  // cash, rights price, bonus, rights (per 10)
constexpr uint8_t kPriceFactor = 11;

bool isCapitalChange(uint8_t type) {
  switch (type) {
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
      return true;
    default:
      return false;
  }
}

// In these periods the bar holding an ex-date is not scaled as a whole: adjustBackward starts at
// the bar after it, and adjustForward passes it to straddle.
bool isLongPeriod(short period) {
  return period == 5 || period == 6 || period == 9 || period == 10 || period == 11;
}

using provider::barDate;

double cents(double price) { return std::round(price * 100) / 100; }  // halves away from zero

// Turns a price after the change into its equivalent before it. With B01 = 1, B03 = 10 and B02 =
// B04 = 0, a price of 10 becomes (1 + 10 * 20) / 10 = 20.1.
double backward(const CWDATA& r, double p) {
  if (r.type == kPriceFactor)
    return cents(p * r.B03);
  return cents((r.B01 + p * (10 + r.B03 + r.B04) - r.B04 * r.B02) / 10);
}

// The inverse of backward apart from rounding: with the same record 20.1 becomes (201 - 1) / 20 =
// 10. A zero divisor returns the price unchanged.
double forward(const CWDATA& r, double p) {
  if (r.type == kPriceFactor)
    return r.B03 != 0 ? cents(p / r.B03) : p;
  const double shares = 10 + r.B03 + r.B04;
  return shares != 0 ? cents((p * 10 - r.B01 + r.B02 * r.B04) / shares) : p;
}

template <class Adjust>
void adjustPrices(AnalyData& bar, Adjust adjust) {
  bar.open = adjust(bar.open);
  bar.high = adjust(bar.high);
  bar.low = adjust(bar.low);
  bar.close = adjust(bar.close);
  bar.reference = adjust(bar.reference);
}

// Raises the bars from each ex-date onwards. Records are taken last to first, so a bar behind
// several changes has the latest one undone first; this relies on records in ascending date order.
void adjustBackward(const QVector<CWDATA>& records, AnalyData* bars, long first, long last,
                    short period) {
  for (int k = records.size() - 1; k >= 0; --k) {
    const CWDATA& r = records[k];
    if (r.type != kDividend && r.type != kPriceFactor)
      continue;
    for (long i = first; i <= last; ++i) {
      // The first bar has no predecessor, so its own date less one stands in: a record matches
      // there only when it falls exactly on that bar's date, and earlier records change nothing.
      const int previous = i == first ? barDate(bars[i], period) - 1 : barDate(bars[i - 1], period);
      if (barDate(bars[i], period) < r.date || previous >= r.date)
        continue;
      for (long j = isLongPeriod(period) ? i + 1 : i; j <= last; ++j)
        adjustPrices(bars[j], [&](double p) { return backward(r, p); });
    }
  }
}

// A long bar holding the ex-date: its open and high follow the adjusted
// bar before it within bounds.
void straddle(const CWDATA& r, const AnalyData& before, AnalyData& bar) {
  const double oldOpen = bar.open, oldHigh = bar.high;
  bar.open = forward(r, bar.open);
  bar.high = forward(r, bar.high);
  if (bar.high < 0.9 * before.close)
    bar.high = oldHigh;
  // Mirrors a high that fell below the close to the other side of it: close 10 and high 9.5 give
  // 10.5. The low is mirrored about the open in the same way below.
  if (bar.high < bar.close)
    bar.high = 2 * bar.close - bar.high;
  if (bar.open < 0.9 * before.close) {
    bar.open = oldOpen;
    bar.high = oldHigh;
  }
  if (bar.low > bar.open)
    bar.low = 2 * bar.open - bar.low;
}

// Brings the bars before each ex-date to the price level after it, oldest record first. Records
// dated after the server's date are skipped, as they have not taken effect.
void adjustForward(const QVector<CWDATA>& records, AnalyData* bars, long first, long last,
                   short period, int serverDate) {
  for (const CWDATA& r : records) {
    if ((r.type != kDividend && r.type != kPriceFactor) || r.date > serverDate)
      continue;
    for (long i = first; i <= last; ++i) {
      const int next = i == last ? barDate(bars[i], period) + 1 : barDate(bars[i + 1], period);
      if (barDate(bars[i], period) >= r.date || next < r.date)
        continue;
      for (long j = first; j <= i; ++j)
        adjustPrices(bars[j], [&](double p) { return forward(r, p); });
      // Runs after the loop above because straddle measures its bounds against the already
      // adjusted close of bars[i].
      if (isLongPeriod(period) && i < last)
        straddle(r, bars[i], bars[i + 1]);
    }
  }
}

}  // namespace

// Adjusts bars[first..last] in place, both ends included: mode 1 forward, mode 2 backward. It
// returns n whether or not anything was adjusted, and last is not checked against n, so the caller
// must keep it inside the array.
long _TQData(const tagCodeWithNkey& stock, AnalyData* bars, long first, long last, long n,
             short mode, short period) {
  if (n <= 0 || !bars || period == 21 || (mode != 1 && mode != 2) || first < 0 || last < first)
    return n;
  const provider::Source source = provider::current();
  if (!source.comm)
    return n;
  if (period < 0 || period > 11)
    return n;  // no date to compare with
  QVector<CWDATA> records;
  source.comm->GetGpCwData(stock, records);
  if (records.isEmpty())
    return n;
  if (mode == 2)
    adjustBackward(records, bars, first, last, period);
  else
    adjustForward(records, bars, first, last, period, source.comm->GetServerDate());
  return n;
}

void ReadLTGB_ZGB(const tagCodeWithNkey& stock, const long* dates, double* floating, double* total,
                  int n, double floatingDefault, double totalDefault) {
  if (!dates || !floating || !total || n < 1)
    return;
  for (int i = 0; i < n; ++i) {
    floating[i] = floatingDefault;
    total[i] = totalDefault;
  }
  const provider::Source source = provider::current();
  if (!source.comm)
    return;
  QVector<CWDATA> all;
  source.comm->GetGpCwData(stock, all);
  QVector<CWDATA> records;
  for (const CWDATA& r : all)
    if (isCapitalChange(r.type))
      records.append(r);
  // Without a change between the first and last date the defaults stay, even if older or newer
  // changes exist. The test needs dates in ascending order.
  const bool inRange = std::any_of(records.begin(), records.end(), [&](const CWDATA& r) {
    return r.date >= dates[0] && r.date <= dates[n - 1];
  });
  if (!inRange)
    return;
  // Each date takes the first change on or after it, and so does every
  // later date until one finds a later change; past the last change the
  // dates keep the one found last.
  int k = 0;
  // k never moves back, so both lists must ascend. With changes on 20200110 and 20200601, the
  // dates 20200105, 20200201 and 20200701 take the first, the second and again the second.
  for (int i = 0; i < n; ++i) {
    while (k < records.size() && records[k].date < dates[i])
      ++k;
    if (k == records.size()) {
      for (int j = i; j < n && i > 0; ++j) {
        floating[j] = floating[i - 1];
        total[j] = total[i - 1];
      }
      return;
    }
    // In capital-change records B03 and B04 hold share capital, not the per-10 terms that backward
    // and forward read from a dividend record.
    floating[i] = records[k].B03;
    total[i] = records[k].B04;
  }
}

// Sums the share capital of the index's configured members. Members without base info are left out
// of both sums, and both are zero when there is no communicator or context.
void GetzsGb_Ltgb(const tagCodeWithNkey& index, double& total, double& floating) {
  total = 0;
  floating = 0;
  const provider::Source source = provider::current();
  if (!source.comm || !source.context)
    return;
  for (const tagCodeWithMultiNames& member : source.context->config().getZsCfg(index.nkey)) {
    BaseInfo base{};
    if (!source.comm->GetBaseInfo(member, base))
      continue;
    total += base.totalShares();
    floating += base.circulatingA();
  }
}

}  // namespace Orvex
