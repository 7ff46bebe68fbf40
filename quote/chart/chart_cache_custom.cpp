// Custom periods: bars combined on every read from the series of the base
// period, over the communicator's trading hours (combine_analy.h).
#include <algorithm>

#include "quote/chart/chart_data_cache.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/combine_analy.h"

namespace Orvex {

bool CChartDataCache::GetCacheData(short setcode, const char* code, CustomPeriod period,
                                   int adjust, std::vector<AnalyData>& out) {
  out.clear();
  if (!comm_ || !IsChartCachePeriod(period.period))
    return false;
  const Period base = Period(period.period);
  const ChartReqKey k = key(setcode, code, ChartCacheBasePeriod(base));
  const ChartData* data = find(k);
  if (!data)
    return false;
  const CQuoteComm& hours = *comm_;
  const int n = CombineAnalyCountWith(hours, k.stock, data->bars.begin(), data->bars.end(), base,
                                      period.factor);
  if (n <= 0)
    return false;
  const std::deque<AnalyData>& series =
      adjust == 1 ? data->forwardBars : adjust == 2 ? data->backwardBars : data->bars;
  // The first stage writes one bar per group before the second combines
  // them: room for the whole series, whichever series is read.
  const size_t room = std::max(size_t(n), series.size());
  out.resize(room);
  const int made =
      CombineAnalyWith(hours, k.stock, series.begin(), series.end(), out.begin(), base, period.factor);
  out.resize(size_t(std::max(made, 0)));
  return !out.empty();
}

bool CChartDataCache::RequestCacheLength(short setcode, const char* code, CustomPeriod period,
                                         int count) {
  if (!IsChartCachePeriod(period.period) || count < 0)
    return false;
  const ChartReqKey k = key(setcode, code, ChartCacheBasePeriod(Period(period.period)));
  ChartData* data = find(k);
  if (!data)
    return false;
  const long long wanted = static_cast<long long>(period.factor) * count;
  if (data->cacheLength > wanted)
    return false;
  data->cacheLength.exchange(wanted);
  requestOlder(k, data->bars.size());
  return true;
}

}  // namespace Orvex
