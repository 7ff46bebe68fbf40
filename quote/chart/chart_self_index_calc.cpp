// The chart object's calculation on the chart's bars and its value range:
// formulas through the object's kernel over the cached series, price and
// mark objects from their stock's cached bars matched by bar time, the
// ex-rights marks from the stock's capital changes.
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <limits>
#include <strings.h>
#include <unordered_map>

#include "formula/compiler/ext_symbol_info.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/analy_time.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

// Per bar: a flag, then the record's type, date and four values, in the order markExRights writes
// them.
constexpr int kExRightsOutputs = 7;

constexpr int kMinute0931 = 571;      // minutes since midnight
constexpr int kLineVolumeStick = 1;   // the range reaches down to 0
constexpr int kLineHidden = 255;      // not drawn, not ranged
// The line style within an output's drawing attributes (OutVarInfo::extInfo).
constexpr size_t kLineStyleOffset = offsetof(ExtSymbolInfo, value) + sizeof(int32_t) * kAttrLineStyle;
// The offset is pinned because kernelRange reads the style from raw bytes; a changed layout stops
// the build instead of giving wrong styles.
static_assert(kLineStyleOffset == 54, "line style of the drawing attributes");

// The running maximum starts at the lowest finite double, the minimum at
// the highest: an indicator whose values all lie at or below 0 keeps its
// true maximum.
constexpr double kMaxStart = std::numeric_limits<double>::lowest();
constexpr double kMinStart = std::numeric_limits<double>::max();

void fillNaN(double* values, int n) {
  // The engine's "no value": every byte 255.
  if (values && n > 0)
    std::memset(values, 0xFF, sizeof(double) * size_t(n));
}

// Copies the bytes because the source may not be aligned for T: the line style, for one, starts at
// offset 54, which is no multiple of 4.
template <typename T>
T bytesAs(const unsigned char* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

// Periods whose bars span several days, for which markExRights matches a range of dates instead of
// one day.
bool isWeekType(Period period) {
  return period == PERIOD_WEEK || period == PERIOD_MONTH || period == PERIOD_QUARTER ||
         period == PERIOD_YEAR;
}

// The running extremes of calcRatio.
struct Range {
  // An end still at its start value means no value was taken; the callers then leave the object's
  // extreme as NaN.
  double max = kMaxStart;
  double min = kMinStart;
  void take(double v) {
    if (!std::isfinite(v))
      return;
    if (v > max)
      max = v;
    // Tested apart from the maximum, as the first value taken has to set both ends.
    if (v < min)
      min = v;
  }
};

}  // namespace

bool CChartSelfIndexObject::calcIt(const tagCodeWithMultiNames& stock, const AnalyData* bars,
                                   int count, Period period, int factor, int adjust) {
  // The count drives every array size, so an unusable input becomes an empty calculation instead
  // of a failure.
  if (count < 0 || (!bars && count > 0))
    count = 0;  // nothing to match against
  // An overlaid object keeps the stock it was given; the others follow the chart's stock.
  if (!isOverlapObject())
    stock_ = stock;
  period_ = period;
  factor_ = factor;
  // Sizing comes before the branches because they write into these arrays, and it clears old
  // results, so a calculation that fails later leaves no stale values.
  adjustDataSize(count);
  const int kind = int(kind_);
  if (kind > kKindSpecial)
    return false;
  if (isDrawableObject() || kind == 2 || kind == 3 || kind == kKindSpecial)
    return calcFormula(count, adjust);
  if (kind == kKindExRights || kind == kKindMarks || kind == kKindPrice) {
    if (bars_.empty())
      return false;
    // Marks are placed by the times of the object's own bars, so those must be filled first.
    readStockData(bars, adjust);
    if (kind == kKindExRights)
      markExRights();
    return true;
  }
  return kind == kKindSpecialLine;
}

// The order is fixed: the kernel gets its series, then the saved parameters, then calculates, and
// the outputs are copied last. A failed step returns before the copy, so the outputs keep the NaN
// set by the sizing.
bool CChartSelfIndexObject::calcFormula(int count, int adjust) {
  ISelfFace* face = context_.SelfFace();
  const SelfIndex* record = kernel_ && face ? face->GetIt(formulaSet(), code_) : nullptr;
  if (!record)
    return false;
  // A protected source other than the kernel's: the formula was changed in
  // the store since it was loaded.
  if (record->source && strcasecmp(record->source, kernel_->GetSrc()) != 0) {
    // Copied so that the caching call after the reload gets the same stock whatever the cleanup
    // does to the member.
    const tagCodeWithMultiNames stock = stock_;
    cleanupAnalyCache(stock);
    if (!kernel_->ChangeFormular(formulaSet(), code_))
      return false;
    cacheAnalyData(stock, period_, factor_);
    if (CChartDataCache* cache = context_.ChartCache())
      cache->Cleanup();
  }
  inputSeries(dataSeries(), count, adjust);
  applySavedParams(*record);
  if (!kernel_->ReCalc())
    return false;
  copyOutputs(count);
  return true;
}

// Feeds the kernel one series per entry. A market of -1 stands for the object's own stock and a
// period of -1 for the chart's period; other values name a fixed stock or period.
void CChartSelfIndexObject::inputSeries(const std::vector<CalcDataInfo>& series, int count,
                                        int adjust) {
  CChartDataCache* cache = context_.ChartCache();
  if (!cache)
    return;
  std::vector<AnalyData> bars;
  std::vector<tag_HISDAT> records;
  for (const CalcDataInfo& info : series) {
    const bool own = info.nSetCode == -1;
    const short market = own ? short(stock_.setcode) : info.nSetCode;
    // One byte longer than the field and zeroed, so a code that fills the whole field still ends
    // in a zero.
    char code[sizeof info.szCode + 1] = {};
    std::memcpy(code, own ? stock_.code : info.szCode, sizeof info.szCode);
    short kernelPeriod = info.nPeriod;
    bars.clear();
    if (info.nPeriod != -1) {
      cache->GetCacheData(market, code, Period(info.nPeriod), adjust, false, bars);
    } else if (factor_ < 2) {
      cache->GetCacheData(market, code, period_, adjust, false, bars);
      kernelPeriod = short(period_);
    } else {
      // Combined periods have no code of their own in the kernel: a factor of 3 on days is passed
      // as the multi-day period, other bases as the multi-minute one.
      cache->GetCacheData(market, code, CustomPeriod{period_, factor_, QString()}, adjust, bars);
      kernelPeriod = period_ == PERIOD_DAY ? kPeriodMultiDay : kPeriodMultiMin;
    }
    const int m = int(bars.size());
    // An empty series is not handed over; the remaining entries still are.
    if (m == 0)
      continue;
    // The intraday series starts at the first session that fits the chart.
    int start = 0;
    if (kernelPeriod == kPeriodIntraday && count < m) {
      // With two sessions of 240 bars and a count of 300, the session at 0 leaves 480 bars, too
      // many, and the one at 240 leaves 240, so start becomes 240. If none fits, the whole series
      // is used.
      for (int j = 0; j < m; ++j) {
        if ((bars[size_t(j)].time & 0xFFFF) == kMinute0931 && m - j <= count) {
          start = j;
          break;
        }
      }
    }
    const int length = m - start;
    records.assign(size_t(length), tag_HISDAT{});
    if (!RawData2CalcData(code, market, kernelPeriod, bars.data() + start, records.data(), length, 0))
      continue;
    // InputData takes a pointer it could write through, while the series list is const, so it gets
    // a copy.
    CalcDataInfo key = info;
    kernel_->InputData(1, kernelPeriod, market, code, records.data(), length, char(adjust), nullptr,
                       &key);
  }
}

// Saved values are matched by parameter name, ignoring case, not by position, so they still find
// their parameter when the formula's order has changed. Unmatched parameters keep the kernel's
// values.
void CChartSelfIndexObject::applySavedParams(const SelfIndex& record) {
  int n = 0;
  ParamInfoEx** params = kernel_->GetRegPara(n);
  if (!params || n <= 0)
    return;
  std::vector<ParamInfoEx> saved(static_cast<size_t>(n));  // zeroed
  // Caps the result at the buffer's size; a negative result makes the loop below run zero times.
  const int read = std::min(n, LoadParamToDB(record.nset, record.code, n, saved.data()));
  for (int s = 0; s < read; ++s) {
    for (int k = 0; k < n; ++k) {
      if (params[k] && strncasecmp(params[k]->szCode, saved[size_t(s)].szCode, sizeof saved[0].szCode) == 0) {
        params[k]->dValue = saved[size_t(s)].dValue;
        std::memcpy(params[k]->dValues, saved[size_t(s)].dValues, sizeof params[k]->dValues);
        break;
      }
    }
  }
}

void CChartSelfIndexObject::copyOutputs(int count) {
  int on = 0;
  const OutVarInfo* outputs = kernel_->GetOutPut(on);
  // The object has room for kMaxOutputs series; later outputs are left out.
  on = std::min(std::max(on, 0), int(kMaxOutputs));
  // A changed number of outputs needs new arrays before copying. The sizing fills them with NaN,
  // so doing it after the copy would wipe the results.
  if (on != outputCount_) {
    outputCount_ = on;
    adjustDataSize(count);
  }
  if (!outputs)
    return;
  const int bars = std::max(0, int(kernel_->nDataNum));
  for (int i = 0; i < outputCount_; ++i)
    if (outputs_[i])
      copyOutput(outputs[i], outputs_[i], count, bars);
}

// Type '2' is a series and '0' a single number spread over the bars. For 'E' the kind comes from
// the first output type and the data from pValues instead of pData. Other types leave the target
// at NaN.
void CChartSelfIndexObject::copyOutput(const OutVarInfo& out, double* target, int count, int bars) {
  // pData holds a series pointer or a number's bytes; a number 0 has all
  // its bytes zero and is still a line, so only pointers are checked.
  const double* series = nullptr;
  if (out.cType == 'E' && out.szOutTypes[0] == '2') {
    series = static_cast<const double*>(out.pValues[0]);
  } else if (out.cType == 'E' && out.szOutTypes[0] == '0') {
    if (out.pValues[0])
      std::fill(target, target + count, *static_cast<const double*>(out.pValues[0]));
    return;
  } else if (out.cType == '2') {
    series = bytesAs<const double*>(out.pData);
  } else if (out.cType == '0') {
    std::fill(target, target + count, bytesAs<double>(out.pData));
    return;
  }
  // Aligned to the chart's last bar.
  const int k = std::min(count, bars);
  if (series && k > 0)
    std::memcpy(target + (count - k), series + (bars - k), sizeof(double) * size_t(k));
}

void CChartSelfIndexObject::readStockData(const AnalyData* bars, int adjust) {
  if (bars_.empty() || stock_ == context_.invalidStock())
    return;
  // Marked invalid first, so bars that find no match below, or a missing cache, show nothing
  // instead of old prices.
  SetInvalidAnalyData(bars_.data(), int(bars_.size()));
  CChartDataCache* cache = context_.ChartCache();
  if (!cache)
    return;
  std::vector<AnalyData> fetched;
  if (factor_ < 2)
    cache->GetCacheData(stock_.setcode, stock_.code, period_, adjust, codeIs("SIMILARK"), fetched);
  else
    cache->GetCacheData(stock_.setcode, stock_.code, CustomPeriod{period_, factor_, QString()}, adjust,
                        fetched);
  // Equal lengths are taken as bar for bar the same and copied without comparing times.
  if (fetched.size() == bars_.size()) {
    bars_ = fetched;
    return;
  }
  if (!bars)
    return;
  // Each chart bar takes the last fetched bar of its time.
  std::unordered_map<uint32_t, size_t> byTime;
  for (size_t i = 0; i < fetched.size(); ++i)
    byTime[fetched[i].time] = i;
  // `bars` must hold as many entries as bars_. A time not found leaves that bar invalid.
  for (size_t j = bars_.size(); j-- > 0;) {
    const auto found = byTime.find(bars[j].time);
    if (found != byTime.end())
      bars_[j] = fetched[found->second];
  }
}

// Walks bars and records side by side, both ascending, so each record is looked at once. The flag
// is 0 on unmarked bars while the other outputs keep NaN there.
void CChartSelfIndexObject::markExRights() {
  for (int i = 0; i < kExRightsOutputs; ++i)
    if (!outputs_[i])
      return;
  QVector<CWDATA> records;
  if (CQuoteComm* comm = context_.quoteLink().communicator())
    comm->GetGpCwData(stock_, records);
  // The walk assumes ascending dates.
  std::stable_sort(records.begin(), records.end(),
                   [](const CWDATA& a, const CWDATA& b) { return a.date < b.date; });
  int next = 0;
  int lastMarked = 0;
  for (size_t i = 0; i < bars_.size(); ++i) {
    outputs_[0][i] = 0;
    const AnalyData& bar = bars_[i];
    if (!IsValidAnalyData(bar))
      continue;
    const time_t when = GetAnalyTime(context_, stock_, period_, bar.time, factor_, false);
    // The records are not advanced here, so they wait for the next bar with a usable time.
    if (when == time_t(-1))
      continue;
    struct tm local {};
    localtime_r(&when, &local);
    // The date as one decimal number, comparable with the record's: 5 March 2024 becomes 20240305.
    const int d = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    // Passes the records dated up to this bar, including those that mark nothing, so a daily
    // record between two bars is dropped rather than moved to the later one.
    for (; next < records.size() && records[next].date <= d; ++next) {
      const CWDATA& r = records[next];
      if (d <= lastMarked)
        continue;  // the bar is marked already
      // For a week bar 20240308 after 20240301, a record of 20240305 falls in between and marks
      // the later bar. The first bar has none before it and needs the exact date.
      const bool marks = isWeekType(period_)
                             ? (i == 0 && r.date == d) || (i > 0 && uint32_t(r.date) > bars_[i - 1].time)
                             : r.date == d;
      if (!marks)
        continue;
      const double values[kExRightsOutputs] = {1, double(r.type), double(r.date), r.B01, r.B02, r.B03, r.B04};
      for (int o = 0; o < kExRightsOutputs; ++o)
        outputs_[o][i] = values[o];
      // A second record that falls on the same bar is then skipped, so the first one in date order
      // stays.
      lastMarked = d;
    }
  }
}

// Makes the arrays fit `count` and empties the outputs. Stock bars of the right size keep their
// content here; readStockData invalidates them itself.
void CChartSelfIndexObject::adjustDataSize(int count) {
  count = std::max(count, 0);
  const int kind = int(kind_);
  if (kind == kKindSpecialLine || kind == kKindExRights || kind == kKindMarks || kind == kKindPrice) {
    bars_.reserve(size_t(count) + kSpareValues);
    if (bars_.size() != size_t(count)) {
      bars_.clear();
      bars_.resize(size_t(count));
    }
    // These kinds are drawn and ranged from bars_ alone, so the output arrays are left as they
    // are.
    if (kind == kKindSpecialLine || kind == kKindPrice)
      return;
  }
  ISelfFace* face = context_.SelfFace();
  if (!face)
    return;
  for (int i = 0; i < outputCount_; ++i) {
    face->FreeDouble(outputs_[i]);
    // The spare values lie behind the `count` bars; arrayCount_ leaves them out, so the range
    // methods do not read them.
    outputs_[i] = face->AllocDouble(count + kSpareValues);
    fillNaN(outputs_[i], count + kSpareValues);
    // Nothing here knows of information or built-in marks: their flags say
    // "none" on every bar, where NaN would put a mark on each.
    if (kind == kKindThunder || kind == kKindMarks)
      std::fill_n(outputs_[i], count, 0.0);
  }
  // Arrays beyond the output count (left by a reload with fewer outputs)
  // are no longer needed: returned, so that every array held is sized for
  // `count`. Kind 5 keeps the series it was handed.
  for (int i = std::max(outputCount_, kind == kKindOutside ? 1 : 0); i < kMaxOutputs; ++i) {
    if (outputs_[i])
      face->FreeDouble(outputs_[i]);
    outputs_[i] = nullptr;
  }
  arrayCount_ = count;
}

bool CChartSelfIndexObject::calcRatio(int first, int last) {
  // NaN means "no range". CalcOneRegionRatio passes over such bounds, so an object without values
  // leaves the region's scale alone.
  maximum_ = minimum_ = std::numeric_limits<double>::quiet_NaN();
  maximumBar_ = minimumBar_ = -1;
  const int kind = int(kind_);
  // Mark flags are no values: they never widen the price scale.
  if (kind == kKindExRights || kind == kKindThunder || kind == kKindMarks)
    return true;
  if (kind == kKindSpecialLine || kind == kKindPrice)
    return priceRange(first, last);
  return kernel_ ? kernelRange(first, last) : outputRange(first, last);
}

bool CChartSelfIndexObject::priceRange(int first, int last) {
  if (bars_.empty())
    return false;
  const int n = int(bars_.size());
  // A window without bars is no failure: the extremes simply stay NaN.
  if (first > last || first >= n)
    return true;
  Range range;
  for (int i = std::max(first, 0); i <= last && i < n; ++i) {
    const AnalyData& bar = bars_[size_t(i)];
    if (!IsValidAnalyData(bar))
      continue;
    // Only a strictly higher high or lower low moves: the earliest bar wins.
    if (bar.high > range.max) {
      range.max = bar.high;
      maximumBar_ = i;
    }
    if (bar.low < range.min) {
      range.min = bar.low;
      minimumBar_ = i;
    }
  }
  // The bar index doubles as the sign that a value was found.
  if (maximumBar_ >= 0)
    maximum_ = range.max;
  if (minimumBar_ >= 0)
    minimum_ = range.min;
  return true;
}

bool CChartSelfIndexObject::outputRange(int first, int last) {
  Range range;
  // Limited to the sized part of the arrays, so a window past the last bar is cut off.
  const int from = std::max(first, 0), to = std::min(last, arrayCount_ - 1);
  for (int o = 0; o < outputCount_; ++o)
    if (const double* series = outputs_[o])
      for (int i = from; i <= to; ++i)
        range.take(series[i]);
  if (!IsEquals(range.max, kMaxStart))
    maximum_ = range.max;
  if (!IsEquals(range.min, kMinStart))
    minimum_ = range.min;
  return true;
}

bool CChartSelfIndexObject::kernelRange(int first, int last) {
  int on = 0;
  const OutVarInfo* outputs = kernel_->GetOutPut(on);
  const int from = std::max(first, 0);
  // Two separate limits, because the object's series and the kernel's argument series can differ
  // in length.
  const int to = std::min(last, arrayCount_ - 1);           // the object's series
  const int argTo = std::min(last, int(kernel_->nDataNum) - 1);  // the kernel's argument series
  Range range;
  bool widen = false;
  for (int i = 0; outputs && i < outputCount_ && i < on; ++i) {
    const OutVarInfo& out = outputs[i];
    const int style = bytesAs<int32_t>(out.extInfo + kLineStyleOffset);
    if (style == kLineHidden)
      continue;
    // A stick stands on 0, so the range must reach it. The negated test leaves a minimum already
    // below 0 untouched.
    if (style == kLineVolumeStick && !(range.min < 0))
      range.min = 0;
    // Plain lines are ranged from the object's own copy; drawing functions are ranged from their
    // arguments in the kernel.
    if (out.cDrawKind == 0) {
      if (const double* series = outputs_[i])
        for (int b = from; b <= to; ++b)
          range.take(series[b]);
      continue;
    }
    if (!out.pValues[0])
      continue;
    const auto arg = [&](int n) { return static_cast<const double*>(out.pValues[n]); };
    // Each pair of arguments counts the bars where both series exist.
    const auto each = [&](std::initializer_list<int> args, auto&& take) {
      for (int n : args)
        if (!arg(n))
          return;
      for (int b = from; b <= argTo; ++b)
        take(b);
    };
    // A condition counts when it is finite and not 0, so NaN conditions add no price.
    const auto set = [](double v) { return std::isfinite(v) && !IsDoubleZero(v); };
    const char* name = out.szFuncName;
    const auto is = [name](const char* f) { return strcasecmp(name, f) == 0; };
    if (is("STICKLINE") || is("STICKLINE3D") || is("STICKLINE3DEX") || is("DRAWOX")) {
      each({1, 2}, [&](int b) { range.take(arg(1)[b]); range.take(arg(2)[b]); });
    } else if (is("POLYLINE") || is("PLOYLINE")) {
      each({0, 1}, [&](int b) { if (set(arg(0)[b])) range.take(arg(1)[b]); });
    } else if (is("DRAWLINE")) {
      // A bar with one price missing adds neither of the two.
      each({1, 3}, [&](int b) {
        if (std::isfinite(arg(1)[b]) && std::isfinite(arg(3)[b])) {
          range.take(arg(1)[b]);
          range.take(arg(3)[b]);
        }
      });
    } else if (is("DRAWKLINE")) {
      each({0, 1}, [&](int b) {
        if (std::isfinite(arg(0)[b]) && std::isfinite(arg(1)[b])) {
          range.take(arg(0)[b]);
          range.take(arg(1)[b]);
        }
      });
    } else if (is("DRAWNUMBER") || is("DRAWTEXT") || is("DRAWICON")) {
      // Numbers, texts and icons take room around their price, so the finished range gets a
      // margin.
      widen = true;
      each({0, 1}, [&](int b) { if (set(arg(0)[b])) range.take(arg(1)[b]); });
    } else if (is("DRAWTEXTEX")) {
      widen = true;
    } else if (is("FILLRGN")) {
      each({0, 1}, [&](int b) { range.take(arg(0)[b]); range.take(arg(1)[b]); });
    } else if (is("DRAWBAND")) {
      each({0, 2}, [&](int b) { range.take(arg(0)[b]); range.take(arg(2)[b]); });
    }
  }
  // The whole object, not a single line, asks for 0 to be part of its range.
  if ((property_ & kPropertyZero) && !(range.min < 0))
    range.min = 0;
  if (range.max != kMaxStart)
    maximum_ = range.max;
  if (range.min != kMinStart)
    minimum_ = range.min;
  // Adds a tenth of the range at both ends: 10 to 20 becomes 9 to 21. The comparison is false when
  // an extreme is NaN, so an empty range stays empty.
  if (widen && minimum_ <= maximum_) {
    const double d = (maximum_ - minimum_) / 10;
    maximum_ += d;
    minimum_ -= d;
  }
  return true;
}

// The bar is known after a price range alone; for the other kinds it is -1 while the value may
// still exist.
double CChartSelfIndexObject::maximizeValue(int& bar) {
  bar = maximumBar_;
  return maximum_;
}

double CChartSelfIndexObject::minimizeValue(int& bar) {
  bar = minimumBar_;
  return minimum_;
}

// Uses the close of the first valid bar in the window, or the open when that is the first bar of
// the series. Without a valid bar, or for another kind, the result is 0.
double CChartSelfIndexObject::baseprice(int first, int last) const {
  if (int(kind_) != kKindPrice)
    return 0;
  const int n = int(bars_.size());
  for (int i = std::max(first, 0); i <= last && i < n; ++i) {
    const AnalyData& bar = bars_[size_t(i)];
    if (IsValidAnalyData(bar))
      return i != 0 ? bar.close : bars_[0].open;
  }
  return 0;
}

}  // namespace Orvex
