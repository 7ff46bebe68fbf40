// The price-volume table's live update: 10,000 snapshots folded into a
// 500-row table (each finds its row, adds the growth and sums the table
// again), beside a plain loop that sums 500 volumes 10,000 times.
#include "bench/bench_support.h"

#include <QVector>

#include "quote/level2/pt_fj_panel.h"

namespace {

constexpr int kRows = 500;
constexpr int kSnapshots = 10000;

QVector<Orvex::PriceVolTable> table() {
  QVector<Orvex::PriceVolTable> rows(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows[i].price = 20000 - 10 * i;  // 20.000 down to 15.010
    rows[i].inVol = 100 + i % 7;
    rows[i].outVol = 200 + i % 5;
    rows[i].volume = rows[i].inVol + rows[i].outVol;
  }
  return rows;
}

void BM_CalcFjSnapshots(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QVector<Orvex::PriceVolTable> rows = table();
    Orvex::PriceVolSums sums;
    for (const auto& r : rows) {
      sums.lastInside += r.inVol;
      sums.lastOutside += r.outVol;
    }
    sums.lastTotal = sums.lastInside + sums.lastOutside;
    state.ResumeTiming();
    double in = sums.lastInside, out = sums.lastOutside;
    for (int k = 0; k < kSnapshots; ++k) {
      in += 3;
      out += 4;
      // Mostly prices the table holds, now and then one between two rows.
      const double price = 20000 - 10 * (k * 37 % kRows) - (k % 50 == 0 ? 5 : 0);
      Orvex::AddPriceVolGrowth(rows, sums, price, in, out);
    }
    benchmark::DoNotOptimize(sums.totalVolume);
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
}
BENCHMARK(BM_CalcFjSnapshots)->Unit(benchmark::kMillisecond);

void BM_PlainVolumeSums(benchmark::State& state) {
  const QVector<Orvex::PriceVolTable> rows = table();
  for (auto _ : state) {
    double total = 0;
    for (int k = 0; k < kSnapshots; ++k) {
      double sum = 0;
      for (const auto& r : rows)
        sum += r.volume;
      benchmark::DoNotOptimize(sum);
      total += sum;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kSnapshots);
}
BENCHMARK(BM_PlainVolumeSums)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(argc, argv, {{"BM_CalcFjSnapshots", "BM_PlainVolumeSums"}});
}
