#pragma once
// Combining time-ordered bars (and money-flow records) into a longer period
// over any source of trading hours (see bar_time.h). The local history
// store, the formula data provider and the chart data cache share these.
//
// Bars: adjacent bars with the same key (AnalyTimeWith of the period and
// step, period start) form one bar; a multi-day period keys by date. Then,
// for a step of 2 or more on a period that is not a minute period, every
// `step` of those bars become one, counted back from the newest so the
// newest bar is whole. `out` has room for as many records as the input and
// may be `first` itself. Stateless, any thread.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/bar_time.h>
#include <quote/services/stock_type.h>

namespace Orvex {

// Merges a later bar into an aggregate: time and close from the bar, high
// and low widened, amount and volume added, the open kept. addCount: the
// counts are added and the reference kept; else the reference is the bar's
// unless keepReference.
ORVEX_EXPORT void _UpdateAnalyData(AnalyData& aggregate, const AnalyData& bar, bool addCount, bool keepReference);
// Time from the record, the eight amounts added.
ORVEX_EXPORT void _UpdateMoneyflowData(tagMONEY_FLOW& aggregate, const tagMONEY_FLOW& record);

namespace combine_detail {

// The group of a bar: equal exactly when AnalyTimeWith (period start) is,
// as a quote time or a calendar number instead of a local time, so that
// no bar costs a conversion through the C library's local time.
template <class Hours>
long long groupKey(const Hours& hours, const tagCodeWithNkey& stock, Period period, uint32_t time, int step) {
  if (period == PERIOD_MULTIDAY) return time;
  if (IsMinutePeriod(period)) {
    const int index = hours.GetMinuteIdxByMarket(stock, period, short(BarMinute(time)));
    const CustomPeriod groups{period, step, QString()};
    const int minute = step > 1 ? hours.GetMinuteByMarket(stock, groups, short(index / step + 1))
                                : hours.GetMinuteByMarket(stock, period, short(index));
    return Minutes2QuoteTime(BarDate(time), minute);
  }
  return IsDayTypePeriod(period) ? CalendarGroup(int(time), period) : -1;
}

inline bool secondPass(Period period, int step) { return step >= 2 && !IsMinutePeriod(period); }

}  // namespace combine_detail

// The number of bars CombineAnalyWith gives.
template <class Hours, class It>
int CombineAnalyCountWith(const Hours& hours, const tagCodeWithNkey& stock, It first, It last, Period period,
                          int step) {
  int groups = 0;
  long long current = 0;
  for (It it = first; it != last; ++it) {
    const long long key = combine_detail::groupKey(hours, stock, period, (*it).time, step);
    if (groups == 0 || key != current) ++groups;
    current = key;
  }
  return combine_detail::secondPass(period, step) ? (groups + step - 1) / step : groups;
}

template <class Hours, class It, class Out>
int CombineAnalyWith(const Hours& hours, const tagCodeWithNkey& stock, It first, It last, Out out, Period period,
                     int step) {
  const bool addCount = IsQHMarket(stock.setcode);
  const bool keepReference = testzs(stock.code, stock.setcode);
  int n = 0;
  long long current = 0;
  for (It it = first; it != last; ++it) {
    const AnalyData bar = *it;  // read before a write into the same storage
    const long long key = combine_detail::groupKey(hours, stock, period, bar.time, step);
    if (n > 0 && key == current) {
      _UpdateAnalyData(out[n - 1], bar, addCount, keepReference);
    } else {
      out[n++] = bar;
      current = key;
    }
  }
  if (n == 0 || !combine_detail::secondPass(period, step)) return n;
  const int oldest = n % step == 0 ? step : n % step;
  int written = 0;
  for (int from = 0; from < n; from += (from == 0 ? oldest : step)) {
    const int size = from == 0 ? oldest : step;
    const AnalyData head = out[from];
    out[written] = head;
    for (int i = 1; i < size; ++i) _UpdateAnalyData(out[written], AnalyData(out[from + i]), addCount, keepReference);
    ++written;
  }
  return written;
}

template <class Hours, class It, class Out>
int CombineMoneyflowWith(const Hours& hours, const tagCodeWithNkey& stock, It first, It last, Out out,
                         Period period) {
  int n = 0;
  long long current = 0;
  for (It it = first; it != last; ++it) {
    const tagMONEY_FLOW record = *it;
    const long long key = combine_detail::groupKey(hours, stock, period, record.time, 1);
    if (n > 0 && key == current) {
      _UpdateMoneyflowData(out[n - 1], record);
    } else {
      out[n++] = record;
      current = key;
    }
  }
  return n;
}

}  // namespace Orvex
