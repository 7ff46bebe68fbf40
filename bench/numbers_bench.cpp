// Prices to scaled integers on the push path: the nearest count of a price
// written with few decimals (the common case), of one on a half (decided
// by the exact decimal), beside the truncating product it replaced; and a
// sum of two amounts as exact decimals beside the double sum.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_support.h"
#include "common/numbers/decimal.h"
#include "common/numbers/scaled_price.h"

namespace {

std::vector<double> prices(double step) {
  std::vector<double> out;
  for (int i = 0; i < 1024; ++i) out.push_back(10.0 + i * step);
  return out;
}

void BM_TruncatedProduct(benchmark::State& state) {
  const std::vector<double> p = prices(0.01);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(int32_t(p[i++ & 1023] * 10000));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TruncatedProduct);

void BM_ScaledPriceTwoDecimals(benchmark::State& state) {
  const std::vector<double> p = prices(0.01);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(orvex::numbers::scaledPrice32(p[i++ & 1023], 4));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScaledPriceTwoDecimals);

void BM_ScaledPriceOnAHalf(benchmark::State& state) {
  const std::vector<double> p = prices(0.00015);  // every other one ends in 5 at the fifth decimal
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(orvex::numbers::scaledPrice32(p[i++ & 1023], 4));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScaledPriceOnAHalf);

void BM_DoubleSum(benchmark::State& state) {
  double a = 187311.0, b = 0.5;
  for (auto _ : state) benchmark::DoNotOptimize(a + b);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoubleSum);

void BM_DecimalSumAndText(benchmark::State& state) {
  const orvex::numbers::Decimal a = *orvex::numbers::Decimal::parse("12345678901234567890.12");
  const orvex::numbers::Decimal b = *orvex::numbers::Decimal::parse("0.5");
  for (auto _ : state) benchmark::DoNotOptimize((a + b).fixed(2));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecimalSumAndText);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_ScaledPriceTwoDecimals", "BM_TruncatedProduct"},
                                      {"BM_ScaledPriceOnAHalf", "BM_TruncatedProduct"},
                                      {"BM_DecimalSumAndText", "BM_DoubleSum"}});
}
