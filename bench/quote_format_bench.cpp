// Display helpers on the paint paths of grids and quote panels: MakeVol
// over a spread of volumes beside a bare QString::number of the same values,
// and the deep snapshot comparison beside a memcmp of the two records.
#include "bench/bench_support.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"

#include <QString>

#include <cstring>
#include <vector>

namespace {

// Times two display helpers against the simplest calls that do similar work on the same input. The
// volume pair walks one shared list of 4096 values, built on first use, and counts an item per
// value. The comparison pair works on two separately built records with equal content, so neither
// side finds a difference that would let it stop early.
const std::vector<double>& volumes() {
  static const std::vector<double> list = [] {
    std::vector<double> out;
    double v = 0.5;
    for (int i = 0; i < 4096; ++i) {
      out.push_back(v);
      // Grows by 37% a step until the next value would pass 1e17, then restarts a little higher:
      // 0.5, 0.685, and so on up to i = 126, after which the list goes on from 126.5. This covers
      // small and huge volumes alike.
      v = v * 1.37 > 1e17 ? 0.5 + i : v * 1.37;
    }
    return out;
  }();
  return list;
}

void makeVol(benchmark::State& state) {
  for (auto _ : state) {
    for (double v : volumes())
      benchmark::DoNotOptimize(Orvex::MakeVol(v));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(volumes().size()));
}
BENCHMARK(makeVol);

void plainNumber(benchmark::State& state) {
  for (auto _ : state) {
    for (double v : volumes())
      benchmark::DoNotOptimize(QString::number(v, 'f', 2));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(volumes().size()));
}
BENCHMARK(plainNumber);

Orvex::CurrStockDataEx filled() {
  Orvex::CurrStockDataEx q;
  // Clears the padding as well; without that, recordMemcmp could see two equal records as
  // different.
  std::memset(static_cast<void*>(&q), 0, sizeof q);
  q.nkey = 42;
  q.nowPrice = 10.5;
  q.buyQueueCount = 50;
  q.sellQueueCount = 50;
  // Ten levels from 10.50 down to 10.41.
  for (int i = 0; i < 10; ++i)
    q.buyPriceArray[i] = 10.5 - 0.01 * i;
  return q;
}

void sameQuoteDeep(benchmark::State& state) {
  const Orvex::CurrStockDataEx a = filled(), b = filled();
  for (auto _ : state)
    benchmark::DoNotOptimize(Orvex::IsSameQuote(a, b, true));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(sameQuoteDeep);

void recordMemcmp(benchmark::State& state) {
  const Orvex::CurrStockDataEx a = filled(), b = filled();
  for (auto _ : state) {
    // Lets the record's address escape, so the compiler cannot work out the comparison once and
    // reuse it.
    benchmark::DoNotOptimize(&a);
    benchmark::DoNotOptimize(std::memcmp(&a, &b, sizeof a) == 0);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(recordMemcmp);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(
      argc, argv, {{"makeVol", "plainNumber"}, {"sameQuoteDeep", "recordMemcmp"}});
}
