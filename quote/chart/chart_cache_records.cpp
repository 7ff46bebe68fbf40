/*
 * Builds and compares the keys under which the chart cache files its series, and answers two fixed
 * lookups: which periods are kept and which market group a stock belongs to. A key resolves its
 * stock through the quote link's code list when it is built, so both comparisons work on the
 * listed stock.
 */
#include "quote/chart/chart_cache_records.h"

#include <cstring>

#include "quote/services/context/quote_link.h"

namespace Orvex {

ChartReqKey::ChartReqKey(const IQuoteLink& quotes, short setcode, const char* code, Period p)
    : period(p) {
  tagCodeWithMultiNames listed = invalidStockRecord();
  if (code)
    quotes.GetStock(GetNKey(setcode, code), listed);
  stock = listed;
}

bool operator<(const ChartReqKey& a, const ChartReqKey& b) {
  if (a.period != b.period)
    return a.period < b.period;
  if (a.similarK != b.similarK)
    return a.similarK < b.similarK;
  return a.stock < b.stock;
}

bool operator==(const ChartReqKey& a, const ChartReqKey& b) {
  return a.period == b.period && a.similarK == b.similarK && a.stock == b.stock;
}

bool IsChartCachePeriod(int period) {
  constexpr unsigned kKept = 0x200CFF;  // bit n: period n is kept
  // The range test comes first because a shift by a negative or too large count is undefined.
  // Period 8 gives 0x200C, whose low bit is 0, so it is refused.
  return period >= 0 && period <= 21 && ((kKept >> period) & 1u) != 0;
}

Period ChartCacheBasePeriod(Period period) {
  return period == PERIOD_TIMESHARE ? PERIOD_MIN1 : period;
}

int GetGskType(short setcode, const char* code) {
  if (!code)
    return -1;
  struct Group {
    short setcode;
    const char* code;
    int group;
  };
  static constexpr Group kGroups[] = {
      {1, "000016", 0}, {1, "000300", 1}, {0, "399300", 1}, {0, "399905", 2}, {0, "399006", 3}};
  for (const Group& g : kGroups)
    if (g.setcode == setcode && std::strcmp(g.code, code) == 0)
      return g.group;
  return -1;
}

}  // namespace Orvex
