#pragma once
// The records of the chart data cache: the key of one cached series and the
// series it holds, the relative-strength (RPS) and market-breadth (GSK)
// records as the quote servers send them, the periods the cache keeps and
// the market groups of the breadth records. Plain data, any thread.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/facade/period.h>
#include <quote/orvex_global.h>
#include <quote/services/quote_time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace Orvex {

class IQuoteLink;

// One cached series: a stock and a period, or the fixed time span of a
// similar-K comparison (similarK 1).
struct ORVEX_EXPORT ChartReqKey {
  ChartReqKey() = default;
  // The stock as the code list of `quotes` has it (the invalid stock when
  // `code` is null or not listed); `period` as given, similarK 0.
  ChartReqKey(const IQuoteLink& quotes, short setcode, const char* code, Period period);

  tagCodeWithNkey stock{};
  Period period = PERIOD_MIN5;
  uint8_t similarK = 0;
};
// By period, then the flag, then the stock's order.
ORVEX_EXPORT bool operator<(const ChartReqKey& a, const ChartReqKey& b);
// Same period, flag and stock key.
ORVEX_EXPORT bool operator==(const ChartReqKey& a, const ChartReqKey& b);

// The series of one key, oldest bar first. The adjusted copies follow the
// raw bars: forward (recent prices as traded) and backward.
struct ChartData {
  explicit ChartData(long long wanted) : cacheLength(wanted) {}

  std::atomic<long long> cacheLength;  // bars wanted
  std::atomic<int> refCount{0};        // registrations
  std::deque<AnalyData> bars;
  std::deque<AnalyData> forwardBars;
  std::deque<AnalyData> backwardBars;
  long_short timeFrom = 0;  // the span of a similar-K key
  long_short timeTo = 0;
};

#pragma pack(push, 1)

// One trading day of one stock's relative-strength values (168 bytes).
struct rps_zb {
  int64_t time;  // QuoteTime of the day
  double value[20];
};

// The breadth, depth and width counts of one market group at one time
// (72 bytes).
struct market_gsk {
  int64_t time;  // QuoteTime
  int32_t value[16];
};

#pragma pack(pop)

static_assert(sizeof(rps_zb) == 168, "rps_zb layout");
static_assert(offsetof(rps_zb, value) == 8, "rps_zb layout");
static_assert(sizeof(market_gsk) == 72, "market_gsk layout");
static_assert(offsetof(market_gsk, value) == 8, "market_gsk layout");

inline bool operator<(const market_gsk& a, const market_gsk& b) { return a.time < b.time; }

// The periods the cache keeps: 0-7, 10, 11 and 21.
ORVEX_EXPORT bool IsChartCachePeriod(int period);
// The period of the series that serves `period`: 21 (the intraday minutes)
// is served by the one-minute series, every other period by itself.
ORVEX_EXPORT Period ChartCacheBasePeriod(Period period);

// The market group of a stock's breadth records: "000016" on market 1 is
// group 0, "000300" on 1 and "399300" on 0 group 1, "399905" on 0 group 2,
// "399006" on 0 group 3; -1 for every other stock (or a null code).
ORVEX_EXPORT int GetGskType(short setcode, const char* code);

}  // namespace Orvex
