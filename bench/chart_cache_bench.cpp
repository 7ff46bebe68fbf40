// The chart data cache's hot paths. A push of 200 snapshots reaching 1,000
// registered 15-minute series (quoteChanged with UpdateData patching the
// pushed stocks' newest bars), beside a std::unordered_map lookup of the
// 200 keys; and a custom-period read combining 10,000 day bars by five,
// beside a plain copy of the same deque.
#include "bench/bench_support.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/chart/tests/chart_cache_test_access.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/test_stocks.h"
#include "quote/services/context/orvex_context.h"

#include <QCoreApplication>
#include <QDate>

#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

using namespace Orvex;

// Dividing kStocks by kPushed gives the stride between pushed stocks, 1000 / 200 = 5. Keep kPushed
// at or below kStocks: a larger one makes the stride 0, and the same stock would fill the whole
// push.
constexpr int kStocks = 1000;
constexpr int kPushed = 200;
constexpr int kTradingDate = 20261216;

QByteArray codeOf(int i) { return QByteArray::number(600000 + i); }

// The tick makes successive snapshots of one stock differ. The price cycles every 50 ticks (tick 1
// gives 10.01, tick 50 gives 10 again), while volume and amount keep growing.
CurrStockDataEx snapshotOf(int i, int tick) {
  CurrStockDataEx q{};
  q.nkey = GetNKey(1, codeOf(i).constData());
  q.tickCount = tick;
  // Packs date and time into one decimal number, yyyymmdd then hhmmssmmm: 10:31:00.000 on the
  // trading date becomes 20261216103100000. The LL suffix keeps the product out of 32-bit
  // arithmetic.
  q.quoteTime = kTradingDate * 1000000000LL + 10 * 10000000LL + 31 * 100000LL;
  q.preClosePrice = 10;
  q.openPrice = 10.1;
  q.highPrice = 10.5;
  q.lowPrice = 9.8;
  q.nowPrice = 10 + (tick % 50) * 0.01;
  q.volume = 1e5 + tick;
  q.amount = 1e6 + tick;
  return q;
}

// A context whose communicator knows one market and 1,000 stocks, and a
// cache holding a loaded 15-minute series of each.
struct Rig {
  Rig() {
    HostMoreInfo market{};
    market.market = 1;
    // Session bounds in minutes of the day: 570 is 09:30, 690 is 11:30, 780 is 13:00 and 900 is
    // 15:00. The unused pairs stay 0.
    const short day[8] = {570, 690, 780, 900, 0, 0, 0, 0};
    std::memcpy(market.sections, day, sizeof day);
    market.infdate = kTradingDate;
    comm().updateMarkets(&market, 1, {1});
    for (int i = 0; i < kStocks; ++i) {
      CQuoteCaches::CodeEntry e = commtest::codeEntry(1, codeOf(i).constData());
      e.record.unit = 100;
      comm().storeCodeEntry(e);
    }
    comm().rebuildLists();
    cache = std::make_unique<CChartDataCache>(context);
    for (int i = 0; i < kStocks; ++i) {
      cache->AddDataType(1, codeOf(i).constData(), PERIOD_MIN15);
      const ChartReqKey key = ChartCacheTestAccess::key(*cache, 1, codeOf(i).constData(), PERIOD_MIN15);
      ChartData& data = ChartCacheTestAccess::data(*cache, key);
      for (int b = 0; b < 200; ++b) {
        AnalyData bar;
        // Minute bars pack their time in bits: years since 2004 from bit 27, month * 100 + day
        // from bit 16, and the minute of the day below. The minutes cycle through 585, 600, 615
        // and 630, so the last bar (b = 199) stands at 630, which is 10:30, one minute before the
        // snapshots' time.
        bar.time = (uint32_t(22) << 27 | uint32_t(1216) << 16) | uint32_t(585 + 15 * (b % 4));
        bar.open = bar.high = bar.low = bar.close = 10;
        bar.amount = bar.volume = 0;
        data.bars.push_back(bar);
      }
      data.forwardBars = data.bars;
      // Every series takes one snapshot at tick 1 here, outside the timing. The benchmark counts
      // on from 2, so its first push already differs from what the series holds.
      const CurrStockDataEx first = snapshotOf(i, 1);
      comm().updateSnapshot(first);
      ChartCacheTestAccess::apply(*cache, key, first);
    }
  }
  CQuoteComm& comm() { return context.communication(); }

  // Declared before the cache, which is built on it, so that the cache is destroyed first.
  COrvexGlobal context;
  std::unique_ptr<CChartDataCache> cache;
};

void BM_QuoteChangedOver1000Keys(benchmark::State& state) {
  Rig rig;
  int tick = 1;
  for (auto _ : state) {
    // Building the snapshots and storing them in the communicator is left out of the timing; only
    // the cache's handling of the push is measured.
    state.PauseTiming();
    ++tick;
    QByteArray push;
    for (int i = 0; i < kPushed; ++i) {
      const CurrStockDataEx q = snapshotOf(i * (kStocks / kPushed), tick);
      rig.comm().updateSnapshot(q);
      // The push is the raw bytes of 200 structures back to back, with no header or count, so the
      // receiver has to work with the same structure layout.
      push.append(reinterpret_cast<const char*>(&q), sizeof q);
    }
    state.ResumeTiming();
    ChartCacheTestAccess::quote(*rig.cache, push);
  }
  state.SetItemsProcessed(state.iterations() * kPushed);
}
BENCHMARK(BM_QuoteChangedOver1000Keys);

void BM_UnorderedMapLookupOf200Keys(benchmark::State& state) {
  std::unordered_map<long long, CurrStockDataEx> quotes;
  for (int i = 0; i < kStocks; ++i)
    quotes.emplace(GetNKey(1, codeOf(i).constData()), snapshotOf(i, 1));
  std::vector<long long> pushed;
  for (int i = 0; i < kPushed; ++i)
    pushed.push_back(GetNKey(1, codeOf(i * (kStocks / kPushed)).constData()));
  for (auto _ : state) {
    double sum = 0;
    // The result of find is used without a check. That holds because the pushed keys are a subset
    // of the inserted ones: the highest index is 199 * 5 = 995, below 1,000.
    for (long long key : pushed)
      sum += quotes.find(key)->second.nowPrice;
    // Handing over the sum keeps the optimizer from dropping the lookups.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPushed);
}
BENCHMARK(BM_UnorderedMapLookupOf200Keys);

constexpr int kDays = 10000;

std::deque<AnalyData> tenThousandDays() {
  std::deque<AnalyData> days;
  // Starts on a Monday and passes over Saturdays and Sundays, so 10,000 bars span 2,000 full
  // weeks.
  for (QDate d(1990, 1, 1); int(days.size()) < kDays; d = d.addDays(1)) {
    if (d.dayOfWeek() > 5)
      continue;
    AnalyData bar;
    // Day bars carry a plain decimal date such as 19900101, unlike the bit-packed time of the
    // minute bars above.
    bar.time = uint32_t(d.year() * 10000 + d.month() * 100 + d.day());
    bar.open = bar.high = bar.low = bar.close = 10 + days.size() % 7;
    bar.amount = bar.volume = 100;
    bar.count = 0;
    bar.reference = 0;
    days.push_back(bar);
  }
  return days;
}

void BM_CustomPeriodReadOf10000Bars(benchmark::State& state) {
  Rig rig;
  const ChartReqKey key = ChartCacheTestAccess::key(*rig.cache, 1, "600000", PERIOD_DAY);
  // The day series is put straight into the cache's entry, under the same market, code and base
  // period that the read below names.
  ChartCacheTestAccess::data(*rig.cache, key).bars = tenThousandDays();
  std::vector<AnalyData> out;
  for (auto _ : state) {
    rig.cache->GetCacheData(1, "600000", CustomPeriod{PERIOD_DAY, 5, {}}, 0, out);
    benchmark::DoNotOptimize(out.data());
  }
  // Five day bars make one combined bar, so 2,000 are expected. The check looks at the last read
  // only and stands outside the loop to stay untimed.
  if (out.size() != kDays / 5)
    state.SkipWithError("wrong number of combined bars");
  state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_CustomPeriodReadOf10000Bars);

void BM_PlainCopyOf10000Bars(benchmark::State& state) {
  const std::deque<AnalyData> days = tenThousandDays();
  std::vector<AnalyData> out;
  for (auto _ : state) {
    // After the first pass the vector already has its capacity, so later passes copy without
    // allocating.
    out.assign(days.begin(), days.end());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_PlainCopyOf10000Bars);

}  // namespace

int main(int argc, char** argv) {
  // The cache's debug lines are off in a deployed build's log settings.
  qputenv("QT_LOGGING_RULES", "*.debug=false");
  QCoreApplication app(argc, argv);
  // The pairs are matched by name: renaming a benchmark function means changing its string here
  // too.
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_QuoteChangedOver1000Keys", "BM_UnorderedMapLookupOf200Keys"},
                                      {"BM_CustomPeriodReadOf10000Bars", "BM_PlainCopyOf10000Bars"}});
}
