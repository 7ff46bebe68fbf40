#include "quote/services/price_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

constexpr double kTolerance = 0.000001;

// A double at a byte offset of a record (reserved blocks read as doubles).
double doubleAt(const void* record, size_t offset) {
  double v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}

int32_t intAt(const void* record, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}

bool sameDoubles(const CurrStockDataEx& a, const CurrStockDataEx& b, size_t from, int count) {
  for (int i = 0; i < count; ++i) {
    if (!IsEquals(doubleAt(&a, from + 8 * i), doubleAt(&b, from + 8 * i)))
      return false;
  }
  return true;
}

bool sameInts(const CurrStockDataEx& a, const CurrStockDataEx& b, size_t from, int count) {
  for (int i = 0; i < count; ++i) {
    if (intAt(&a, from + 4 * i) != intAt(&b, from + 4 * i))
      return false;
  }
  return true;
}

bool sameQueue(const OrderQueueItem* a, const OrderQueueItem* b, int count) {
  count = std::clamp(count, 0, 50);
  for (int i = 0; i < count; ++i) {
    if (!IsEquals(a[i].volume, b[i].volume) || a[i].state != b[i].state)
      return false;
  }
  return true;
}

bool sameSurface(const CurrStockDataEx& a, const CurrStockDataEx& b) {
  return a.nkey == b.nkey && a.status == b.status && a.quoteTime == b.quoteTime &&
         a.inOutFlag == b.inOutFlag && a.tickCount == b.tickCount &&
         sameDoubles(a, b, offsetof(CurrStockDataEx, preClosePrice), 24) &&
         sameDoubles(a, b, offsetof(CurrStockDataEx, reserved), 2) &&
         IsEquals(a.preYield, b.preYield) && IsEquals(a.yieldIndex, b.yieldIndex) &&
         IsEquals(a.lead, b.lead) && a.indexUpCount == b.indexUpCount &&
         a.indexLevelCount == b.indexLevelCount && a.indexDownCount == b.indexDownCount &&
         a.extFlag == b.extFlag;
}

bool sameBook(const CurrStockDataEx& a, const CurrStockDataEx& b) {
  const size_t extended = offsetof(CurrStockDataEx, reserved) + 16;
  return sameDoubles(a, b, offsetof(CurrStockDataEx, totalBuyVolume), 4) &&
         sameInts(a, b, offsetof(CurrStockDataEx, buyPriceCount), 4) &&
         a.buyOrderCount == b.buyOrderCount && a.buyQueueCount == b.buyQueueCount &&
         a.sellOrderCount == b.sellOrderCount && a.sellQueueCount == b.sellQueueCount &&
         sameInts(a, b, extended, 2) && sameDoubles(a, b, extended + 8, 4) &&
         sameDoubles(a, b, offsetof(CurrStockDataEx, buyPriceArray), 40) &&
         sameQueue(a.buyQueue, b.buyQueue, a.buyQueueCount) &&
         sameQueue(a.sellQueue, b.sellQueue, a.sellQueueCount);
}

}  // namespace

double Round(double x, short decimals) {
  const double a = std::pow(0.1, decimals);
  const double scaled = x / a;
  return a * std::trunc(scaled + std::copysign(0.49999999999999994, scaled));
}

bool IsDoubleZero(double x) { return std::fabs(x) < kTolerance; }

bool IsEquals(double a, double b) { return std::fabs(a - b) < kTolerance; }

// The sum lands the value in the low mantissa bits, rounded by the FPU's
// round-to-nearest-even.
int double2int(double x) {
  const double shifted = x + 6755399441055744.0;
  int32_t low;
  std::memcpy(&low, &shifted, sizeof low);
  return low;
}

bool adjustChartNumber(int& count, double width, double factor) {
  if (!(factor > 0) || !std::isfinite(factor))
    return false;
  int m = double2int(count * factor);
  if (m == count)
    return false;
  if (width > m * 100.0)
    m = double2int(width / 100);
  m = std::max(m, 5);
  int result = m;
  if (m - count >= 201)
    result = count + 200;
  else if (count - m >= 201)
    result = count - 200;
  if (result == count)
    return false;
  count = result;
  return true;
}

double GetMax(const double* values, int n) {
  if (!values || n < 1)
    return -std::numeric_limits<double>::infinity();
  double best = values[0];
  for (int i = 1; i < n; ++i) {
    if (values[i] > best)
      best = values[i];
  }
  return best;
}

bool IsValidAnalyData(const AnalyData& bar) {
  for (double v : {bar.open, bar.high, bar.low, bar.close, bar.amount, bar.volume, bar.reference}) {
    if (std::isnan(v))
      return false;
  }
  return bar.count >= 0;
}

void SetInvalidAnalyData(AnalyData* bars, int n) {
  if (bars && n > 0)
    std::memset(static_cast<void*>(bars), 0xFF, sizeof(AnalyData) * size_t(n));
}

bool IsSameQuote(const CurrStockDataEx& a, const CurrStockDataEx& b, bool deep) {
  return sameSurface(a, b) && (!deep || sameBook(a, b));
}

double GetNowPrice(const CurrStockDataEx& quote, bool settle) {
  if (!IsDoubleZero(quote.nowPrice))
    return quote.nowPrice;
  return settle ? quote.settle : quote.preClosePrice;
}

double cal_averagetmp(short setcode, const char* code, const CurrStockDataEx& q, long unit) {
  const char* c = code ? code : "";
  if (setcode == 0 || setcode == 1 || setcode == 12) {
    const double fallback = IsDoubleZero(q.preYield) ? q.preClosePrice : q.preYield;
    if (testzs(c, setcode) || testzs_other(c, setcode))
      return IsDoubleZero(q.yieldIndex) ? fallback : q.yieldIndex;
    if ((setcode == 1 && c[0] == '2') || (setcode == 0 && std::strncmp(c, "13", 2) == 0))
      return q.nowPrice;
    if (IsDoubleZero(q.volume) || IsDoubleZero(q.amount))
      return fallback;
    // A unit below one share would divide by zero.
    return q.amount / q.volume / double(std::max(unit, 1L));
  }
  if (setcode == 2)
    return q.volume != 0 ? q.amount / q.volume : q.nowPrice;
  return IsDoubleZero(q.average) ? q.settle : q.extPrice3;
}

QString GetPriceColor(double price, double reference) {
  if (IsEquals(price, reference))
    return QStringLiteral("LEVEL");
  return price > reference ? QStringLiteral("UP") : QStringLiteral("DOWN");
}

QString GetPJ(double score) {
  static const struct {
    double above;
    const char* grade;
  } kGrades[] = {{95, "A"}, {85, "B"}, {75, "C"}, {55, "D"}, {40, "E"}, {20, "F"}};
  for (const auto& g : kGrades) {
    if (score > g.above)
      return QLatin1String(g.grade);
  }
  return QStringLiteral("G");
}

}  // namespace Orvex
