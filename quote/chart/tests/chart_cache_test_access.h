#pragma once
// Reaches the chart data cache's internals for tests and benchmarks:
// answers and quotes handed to it directly, and its maps read back.

#include <QByteArray>
#include <QObject>

#include "quote/chart/chart_data_cache.h"
#include "quote/comm/quote_request.h"

namespace Orvex {

class ChartCacheTestAccess {
 public:
  // The cache reads the request's first answer once it is answered.
  static void listen(CChartDataCache& cache, CQuoteRequest* request) {
    QObject::connect(request, &CQuoteRequest::response, &cache, &CChartDataCache::ProcessData);
  }
  static void quote(CChartDataCache& cache, const QByteArray& records) { cache.quoteChanged(records); }
  static ChartReqKey key(const CChartDataCache& cache, short setcode, const char* code, Period period,
                         bool similarK = false) {
    ChartReqKey k = cache.key(setcode, code, period);
    k.similarK = similarK ? 1 : 0;
    return k;
  }
  // The series of a key, made when missing (refCount 0).
  static ChartData& data(CChartDataCache& cache, const ChartReqKey& key) {
    return cache.keyData.try_emplace(key, 300).first->second;
  }
  static bool known(const CChartDataCache& cache, const ChartReqKey& key) { return cache.keyData.count(key) != 0; }
  static bool pending(const CChartDataCache& cache, const ChartReqKey& key) {
    return cache.pendingRequests.count(key) != 0;
  }
  static bool applied(const CChartDataCache& cache, const ChartReqKey& key) {
    return cache.lastSnapshots.count(key) != 0;
  }
  static void apply(CChartDataCache& cache, const ChartReqKey& key, const CurrStockDataEx& quote) {
    cache.lastSnapshots[key] = quote;
  }
};

}  // namespace Orvex
