// One wheel notch on a 10,000-bar K-line chart with five formulas ("MA"
// over the price, "VOL", "MACD", "KDJ", "RSI" below): the wanted count
// changes, every object recalculates and the window is laid out again.
// Beside it the recalculation of the same five formulas alone; the ratio
// shows what the zoom adds to it (near 1).
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "bench/kline_bench_rig.h"

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Orvex;

constexpr int kBars = 10000;
constexpr int kWanted = 180;

struct Rig : orvex::bench::KLineRig<> {
  Rig() {
    if (!open({"MA", "VOL", "MACD", "KDJ", "RSI"}))
      return;
    if (!loadCached(orvex::bench::dayBars(kBars)))
      return;
    chart->InitRegion();
    chart->CalcAllGS();
    chart->CalcAllRatio(true, false);
    // The wheel zooms while the mouse cross is on and an interval start
    // is marked.
    chart->mouseCross = true;
    chart->intervalFirst = 0;
    ready = chart->regionCount == 5 && shows(0, "MA") && shows(1, "VOL") && shows(2, "MACD") && shows(3, "KDJ") &&
            shows(4, "RSI");
  }
  bool shows(int region, const char* code) const {
    const ChartRegion& r = chart->regions[region];
    for (int j = 0; j < r.objectCount; ++j) {
      IChartObject* o = r.objects[j];
      if (o && o->type() == 0 && qstrcmp(static_cast<CChartSelfIndexObject*>(o)->zbcode(), code) == 0)
        return true;
    }
    std::fprintf(stderr, "no %s in window %d\n", code, region + 1);
    return false;
  }

  bool ready = false;
};

Rig* rig = nullptr;

void BM_WheelNotch(benchmark::State& state) {
  if (!rig || !rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  QWheelEvent notch(QPointF(900, 300), QPointF(900, 300), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  bool zoomed = true;
  for (auto _ : state) {
    rig->chart->wantedCount = kWanted;
    rig->chart->zoomInRecord.clear();
    rig->chart->zoomOutRecord.clear();
    // A zoom with a selected bar hands the cross to the keyboard.
    rig->chart->mouseCross = true;
    rig->chart->keyboardCross = false;
    rig->chart->selectedBar = -1;
    zoomed = rig->chart->wheelEvent(&notch) && rig->chart->wantedCount == 162 && zoomed;
  }
  if (!zoomed)
    state.SkipWithError("the notch did not zoom");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WheelNotch)->Unit(benchmark::kMillisecond);

void BM_ReCalcFiveFormulas(benchmark::State& state) {
  if (!rig || !rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  for (auto _ : state)
    rig->chart->CalcAllGS();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReCalcFiveFormulas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_WheelNotch", "BM_ReCalcFiveFormulas"}});
}
