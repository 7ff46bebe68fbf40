// Data items: one small reader per group of codes.
#include "quote/strategy/strategy_data_items.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

// Computes one figure per item code: CalcDataItem turns away a snapshot with a zero open, then
// hands the code to the reader of its group. Financial figures are read from the packed record by
// byte offset. Quote figures come from the snapshot when gap is 0 or less, otherwise mostly from
// bar t through barAt. A figure that cannot be had travels back as NaN, so a caller has to test
// for NaN and not for zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The single-precision figure at a byte offset of the financial record.
double field(const BaseInfo& base, int offset) {
  // The offsets used are odd, so the float may be unaligned; memcpy reads it without the undefined
  // behaviour of dereferencing a cast pointer.
  float v;
  std::memcpy(&v, reinterpret_cast<const char*>(&base) + offset, sizeof v);
  return double(v);
}

// Codes read straight from the financial record.
int plainOffset(int code) {
  // Indexed by code 0 to 33, so code 10 reads offset 81. The -1 entries are the codes that
  // financial works out itself: 7, 8 and 26 to 29.
  static const int kOffsets[] = {49,  33,  57,  61,  65,  69,  73,  -1,  -1,  77,  81,  89,
                                 93,  97,  101, 105, 121, 125, 129, 133, 137, 141, 153, 157,
                                 109, 161, -1,  -1,  -1,  -1,  105, 113, 145, 149};
  return code >= 0 && code < int(std::size(kOffsets)) ? kOffsets[code] : -1;
}

bool live(const DataItemInputs& in) { return in.gap <= 0; }

// Bar t, or null when it lies outside the series.
const tag_HISDAT* barAt(const DataItemInputs& in, int back) {
  // With n 10 and gap 2, back 0 is bar 7 and back 1 is bar 6. A negative gap puts back 0 past the
  // end, which gives null.
  const int t = in.n - 1 - in.gap - back;
  return in.bars && t >= 0 && t < in.n ? &in.bars[t] : nullptr;
}

double nonZero(double v) { return IsDoubleZero(v) ? kNaN : v; }

double perShare(const BaseInfo& base, int offset) {
  const double shares = field(base, 49) * 10;
  return shares > 1 ? field(base, offset) / shares : kNaN;
}

double financial(int code, const DataItemInputs& in) {
  if (!in.base)
    return kNaN;
  const BaseInfo& b = *in.base;
  switch (code) {
    case 7: return field(b, 49) * in.quote.nowPrice;
    case 8: return field(b, 33) * in.quote.nowPrice;
    case 26: return perShare(b, 105);
    case 27: return perShare(b, 157);
    case 28: return perShare(b, 149);
    case 29: return !in.index && field(b, 77) > 1 ? field(b, 109) / field(b, 77) : kNaN;
    case 34: return !in.index && field(b, 109) > 1 ? field(b, 149) / field(b, 109) * 100 : kNaN;
    default: break;
  }
  const int offset = plainOffset(code);
  return offset < 0 ? kNaN : field(b, offset);
}

// 40-46: the snapshot live, bar t in history; zero is no figure.
double price(int code, const DataItemInputs& in) {
  const CurrStockDataEx& q = in.quote;
  if (live(in)) {
    // The order must follow codes 40 to 46, since code - 40 is the index; CalcDataItem admits no
    // other code here.
    const double values[] = {q.nowPrice, q.highPrice, q.lowPrice, q.openPrice,
                             q.preClosePrice, q.volume, q.amount};
    return nonZero(values[code - 40]);
  }
  const tag_HISDAT* t = barAt(in, 0);
  if (!t)
    return kNaN;
  const double values[] = {t->dClose, t->dHigh, t->dLow, t->dOpen, t->dClose, t->dVolume, t->dAmount};
  return nonZero(values[code - 40]);
}

double change(const DataItemInputs& in) {
  if (live(in)) {
    const double pre = in.quote.preClosePrice;
    if (IsDoubleZero(pre))
      return kNaN;
    const double last = in.quote.nowPrice;
    // A zero last price counts as no change instead of a fall of 100 per cent. From 10 to 10.25
    // the result is 2.5.
    return Round((IsDoubleZero(last) ? 0 : last - pre) / pre * 100, 2);
  }
  const tag_HISDAT* t = barAt(in, 0);
  const tag_HISDAT* before = barAt(in, 1);
  if (!t || !before || IsDoubleZero(before->dClose))
    return kNaN;
  const double diff = IsDoubleZero(t->dClose) ? 0 : t->dClose - before->dClose;
  return Round(diff / before->dClose * 100, 2);
}

double range(double high, double low) { return IsDoubleZero(high) || IsDoubleZero(low) ? 0 : high - low; }

double amplitude(const DataItemInputs& in) {
  if (live(in)) {
    const CurrStockDataEx& q = in.quote;
    return IsDoubleZero(q.preClosePrice) ? kNaN
                                         : range(q.highPrice, q.lowPrice) / q.preClosePrice * 100;
  }
  const tag_HISDAT* t = barAt(in, 0);
  if (!t || IsDoubleZero(t->dClose))
    return kNaN;
  return range(t->dHigh, t->dLow) / t->dClose * 100;
}

double earningsRatio(const DataItemInputs& in) {
  if (in.index || !in.base)
    return kNaN;
  const double shares = field(*in.base, 49) * 10;
  const tag_HISDAT* t = barAt(in, 0);
  if (shares <= 1 || !t)
    return kNaN;
  // Scales the figure at 153 to twelve months by the month count at 165: 3000 over 3 months
  // becomes 12000, and with 20000 shares e is 0.6. A zero at 165 gives infinity or NaN, which the
  // isfinite test below catches.
  const double e = field(*in.base, 153) * 12 / float(field(*in.base, 165)) / shares;
  if (!std::isfinite(e) || IsDoubleZero(e) || IsDoubleZero(in.quote.nowPrice) || IsDoubleZero(t->dClose))
    return kNaN;
  return (live(in) ? in.quote.nowPrice : t->dClose) / e;
}

double turnover(const DataItemInputs& in) {
  if (in.index || !in.base || !in.info || !(field(*in.base, 33) > 0))
    return kNaN;
  // The factor 100 makes the quotient a percentage: 5000 here gives 500000, so 2000000 shares
  // traded are 4.
  const double circulating = field(*in.base, 33) * 100;
  if (live(in))
    return in.info->unit * in.quote.volume / circulating;
  const tag_HISDAT* t = barAt(in, 0);
  // A bar's volume is already in shares.
  return t ? t->dVolume / circulating : kNaN;
}

double volumeRatio(const DataItemInputs& in) {
  // With five bars or fewer, history falls through to the snapshot formula below.
  if (!live(in) && in.n > 5) {
    double sum = 0;
    for (int back = 0; back < 5; ++back) {
      const tag_HISDAT* b = barAt(in, back);
      if (!b)
        return kNaN;
      sum += b->dVolume;
    }
    // Bar t is part of its own five-bar mean: volumes 100, 100, 100, 100 and 200 give 200 * 5 /
    // 600, about 1.67.
    return barAt(in, 0)->dVolume * 5 / sum;
  }
  if (in.index || in.minuteIndex < 0 || !in.info || !(in.info->volBase > 0))
    return kNaN;
  // minuteIndex counts from zero, hence the + 1: volume 3000 at index 29 is 100 a minute, and a
  // volBase of 50 makes the ratio 2.
  return in.quote.volume / (in.minuteIndex + 1) / in.info->volBase;
}

double bookRatio(const DataItemInputs& in) {
  if (in.index)
    return kNaN;
  long long bids = 0, asks = 0;
  for (int i = 0; i < 10; ++i) {
    bids += (long long)in.quote.buyVolumeArray[i];
    asks += (long long)in.quote.sellVolumeArray[i];
  }
  // An empty book has no ratio. Bids of 600 against asks of 400 give 20.
  if (bids + asks <= 0)
    return kNaN;
  return double(float(bids - asks) * 100.0f / float(bids + asks));
}

}  // namespace

short QuoteTimeMinute(int64_t quoteTime) {
  // Drops the seconds and milliseconds, then keeps hhmm: a time ending in 093015000 leaves 930,
  // which becomes 9 * 60 + 30 = 570.
  const int hhmm = int((quoteTime / 100000) % 10000);
  return short(hhmm / 100 * 60 + hhmm % 100);
}

double CalcDataItem(int code, const DataItemInputs& in) {
  if (IsDoubleZero(in.quote.openPrice))
    return kNaN;
  if (code >= 0 && code <= 34)
    return financial(code, in);
  if (code >= 40 && code <= 46)
    return price(code, in);
  switch (code) {
    case 47: return change(in);
    case 48: return amplitude(in);
    case 49: return in.index ? kNaN : in.quote.average;
    case 50: return earningsRatio(in);
    case 51: return turnover(in);
    case 52: return volumeRatio(in);
    case 53: return bookRatio(in);
    default: return kNaN;
  }
}

}  // namespace Orvex
