// An ex-rights switch on a 10,000-bar K-line chart with "MA", "VOL" and
// "MACD" (the cached series of the other mode copied over the bars, then
// every object recalculated), beside the recalculation of the same three
// formulas on the same bars alone; the ratio shows what the switch adds.
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "bench/kline_bench_rig.h"
#include "quote/chart/tests/chart_cache_test_access.h"
#include "quote/kline/pt_chart.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Orvex;

constexpr int kBars = 10000;

struct Rig : orvex::bench::KLineRig<> {
  Rig() {
    if (!open({"MA", "VOL", "MACD"}))
      return;
    // The three series of the day key: raw, forward (earlier prices
    // lowered) and backward (later ones raised).
    ChartData* shown = showCachedStock();
    if (!shown)
      return;
    ChartData& data = *shown;
    const std::vector<AnalyData> raw = orvex::bench::dayBars(kBars);
    data.bars.assign(raw.begin(), raw.end());
    data.forwardBars = data.bars;
    data.backwardBars = data.bars;
    for (size_t i = 0; i < raw.size() / 2; ++i)
      for (double* p : {&data.forwardBars[i].open, &data.forwardBars[i].close, &data.forwardBars[i].high,
                        &data.forwardBars[i].low})
        *p *= 0.9;
    for (size_t i = raw.size() / 2; i < raw.size(); ++i)
      for (double* p : {&data.backwardBars[i].open, &data.backwardBars[i].close, &data.backwardBars[i].high,
                        &data.backwardBars[i].low})
        *p *= 1.1;
    load(data.forwardBars);
    chart->CalcAllGS();
    ready = chart->regionCount == 3;
  }

  bool ready = false;
};

Rig* rig = nullptr;

void BM_ExRightsSwitch(benchmark::State& state) {
  if (!rig || !rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  int mode = rig->chart->adjustMode;
  for (auto _ : state) {
    mode = mode == 1 ? 0 : 1;
    rig->chart->OnTQ(mode);
  }
  if (rig->chart->adjustMode != mode || rig->chart->itemCount != kBars)
    state.SkipWithError("the mode did not change");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExRightsSwitch)->Unit(benchmark::kMillisecond);

void BM_ReCalcAlone(benchmark::State& state) {
  if (!rig || !rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  for (auto _ : state)
    rig->chart->ReCalcAll(true);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReCalcAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_ExRightsSwitch", "BM_ReCalcAlone"}});
}
