// The K-line chart's bar under the pointer: GetItemNoFromX, run on every
// mouse move, over 1,000 shown bars of 10,000, probed at every pixel
// column of the plot. Beside it the reference: a binary search for the
// nearest bar centre in the same x table. Also the layout of the shown
// window (CalcAllRatio without the objects' ranges) per paint. And the bar
// of a time (GetItemNoFromTime, several per self-drawn line on every mouse
// move) beside the plain scan over the bars.
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Orvex;

constexpr int kBars = 10000;
constexpr int kShown = 1000;
constexpr int kWidth = 1200;

struct Rig {
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    context = std::make_unique<COrvexGlobal>();
    if (!context->Initialize(nullptr))
      return;
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    chart = new CPTChart(host.get());
    chart->setRect(0, 0, kWidth, 800);
    chart->setPanelStyle(8, 3);
    const std::vector<AnalyData> series = orvex::bench::dayBars(kBars);
    chart->itemCount = kBars;
    chart->RejustAllObject(kBars);
    std::copy(series.begin(), series.end(), chart->bars);
    chart->leftAxisWidth = chart->rightAxisWidth = 60;
    chart->wantedCount = kShown;
    chart->lastItem = kBars - 1;
    ready = chart->CalcAllRatio(false, false) && chart->visibleCount == kShown;
  }
  ~Rig() {
    delete chart;
    host.reset();
    if (context)
      context->UnInitialize();
  }

  QTemporaryDir home;
  std::unique_ptr<COrvexGlobal> context;
  std::unique_ptr<COrvexWidget> host;
  CPTChart* chart = nullptr;
  bool ready = false;
};

Rig* g_rig = nullptr;

// The nearest shown bar by binary search; the left one at a midpoint.
int nearest(const QVector<double>& t, double x) {
  const auto it = std::lower_bound(t.begin(), t.end(), x);
  if (it == t.begin())
    return 0;
  if (it == t.end())
    return t.size() - 1;
  const int k = int(it - t.begin());
  return x - t[k - 1] <= t[k] - x ? k - 1 : k;
}

void BM_ItemUnderPointerOver1000ShownBars(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  CPTChart& chart = *g_rig->chart;
  for (int x = 70; x < kWidth - 80; ++x) {
    if (chart.GetItemNoFromX(x) != nearest(chart.xPositions, x)) {
      state.SkipWithError("GetItemNoFromX and the reference disagree");
      return;
    }
  }
  for (auto _ : state) {
    long sum = 0;
    for (int x = 1; x < kWidth; ++x)
      sum += chart.GetItemNoFromX(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (kWidth - 1));
}
BENCHMARK(BM_ItemUnderPointerOver1000ShownBars);

void BM_NearestBarByBinarySearch(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  const QVector<double>& table = g_rig->chart->xPositions;
  for (auto _ : state) {
    long sum = 0;
    for (int x = 1; x < kWidth; ++x)
      sum += nearest(table, x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (kWidth - 1));
}
BENCHMARK(BM_NearestBarByBinarySearch);

void BM_ShownWindowLayoutOver10000Bars(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  for (auto _ : state) {
    const bool ok = g_rig->chart->CalcAllRatio(false, false);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ShownWindowLayoutOver10000Bars)->Unit(benchmark::kMicrosecond);

// The last bar at or before t, scanned from the first.
int scanBarOfTime(const AnalyData* bars, int count, long t) {
  for (int i = 0; i < count; ++i)
    if (long(bars[i].time) <= t && (i == count - 1 || long(bars[i + 1].time) > t))
      return i;
  return -1;
}

// Every bar's day and the day after it (weekends fall between bars), and
// days before the first and after the last.
std::vector<long> probeTimes(const CPTChart& chart) {
  std::vector<long> times{long(chart.bars[0].time) - 1, long(chart.bars[chart.itemCount - 1].time) + 10};
  for (int i = 0; i < chart.itemCount; i += 7) {
    times.push_back(long(chart.bars[i].time));
    times.push_back(long(chart.bars[i].time) + 1);
  }
  return times;
}

void BM_BarOfTimeOver10000Bars(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  CPTChart& chart = *g_rig->chart;
  chart.period = PERIOD_DAY;
  const std::vector<long> times = probeTimes(chart);
  for (long t : times) {
    if (chart.GetItemNoFromTime(t) != scanBarOfTime(chart.bars, chart.itemCount, t)) {
      state.SkipWithError("GetItemNoFromTime and the scan disagree");
      return;
    }
  }
  for (auto _ : state) {
    long sum = 0;
    for (long t : times)
      sum += chart.GetItemNoFromTime(t);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * long(times.size()));
}
BENCHMARK(BM_BarOfTimeOver10000Bars);

void BM_BarOfTimeByPlainScan(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no chart");
    return;
  }
  const CPTChart& chart = *g_rig->chart;
  const std::vector<long> times = probeTimes(chart);
  for (auto _ : state) {
    long sum = 0;
    for (long t : times)
      sum += scanBarOfTime(chart.bars, chart.itemCount, t);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * long(times.size()));
}
BENCHMARK(BM_BarOfTimeByPlainScan)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(
      argc, argv, g_rig, orvex::bench::DebugLines::Off,
      {{"BM_ItemUnderPointerOver1000ShownBars", "BM_NearestBarByBinarySearch"},
       {"BM_BarOfTimeOver10000Bars", "BM_BarOfTimeByPlainScan"}});
}
