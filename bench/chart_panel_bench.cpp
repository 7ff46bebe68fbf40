// The chart panel's upkeep after a quote: CalcAllGS over 10,000 cached day
// bars of three regions (the price object, MACD and VOL), the value range
// of every object over the 300 shown bars, the range and the grid of each
// region. Beside it, the same two formulas' kernels recalculating the same
// bars handed in directly: what the upkeep adds to the calculation itself.
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/chart/tests/chart_cache_test_access.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "testing/test_chart.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Orvex;

constexpr int kBars = 10000;
constexpr int kShown = 300;
constexpr char kCode[] = "600000";
const char* const kFormulas[] = {"MACD", "VOL"};

// A test chart of three regions over the built application folder's
// system formulas, its stock's day series cached.
struct Rig {
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    context = std::make_unique<COrvexGlobal>();
    if (!context->Initialize(nullptr) || !context->ChartCache())
      return;
    context->InitializeCalcInterface();
    ISelfFace* face = context->SelfFace();
    if (!face)
      return;
    bars = orvex::bench::dayBars(kBars);
    CChartDataCache& cache = *context->ChartCache();
    ChartData& data = ChartCacheTestAccess::data(cache, ChartCacheTestAccess::key(cache, 1, kCode, PERIOD_DAY));
    data.bars.assign(bars.begin(), bars.end());

    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    chart = new orvex::testing::TestChart(host.get());
    chart->setRect(0, 0, 1200, 800);
    tagCodeWithMultiNames stock = invalidStockRecord();
    stock.setcode = 1;
    std::strcpy(stock.code, kCode);
    stock.nkey = GetNKey(1, kCode);
    chart->fillStockData(stock);
    chart->layout(3);
    chart->setBars(QVector<AnalyData>(bars.begin(), bars.end()));
    chart->showBars(kShown, 3);
    chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(34), -1, nullptr));
    for (int i = 0; i < 2; ++i) {
      char code[16];
      std::strcpy(code, kFormulas[i]);
      const int index = face->GetIndexNo(0, code);
      if (index < 0)
        return;
      chart->appendObject(i + 1, chart->AddObjectByIndex(OBJECT_TYPE(0), index, nullptr));
    }
    chart->adjustMode = 0;  // the cache holds the raw series only
    chart->CacheStockAnalyData();
    ready = true;
  }
  ~Rig() {
    delete chart;  // before its host goes: it reads the host's context
    host.reset();
    if (context)
      context->UnInitialize();
  }

  // What a chart does after a quote changed its bars.
  bool upkeep() {
    bool ok = chart->CalcAllGS();
    for (int r = 0; r < chart->regionCount; ++r) {
      for (int j = 0; j < chart->regions[r].objectCount; ++j)
        ok = chart->CalcOneGSRatio(chart->regions[r].objects[j], chart->firstItem) && ok;
      ok = chart->CalcOneRegionRatio(r) && ok;
      chart->CalcOneAxis(r);
      ok = chart->regions[r].axisValid && ok;
    }
    return ok;
  }

  QTemporaryDir home;
  std::unique_ptr<COrvexGlobal> context;
  std::unique_ptr<COrvexWidget> host;
  orvex::testing::TestChart* chart = nullptr;
  std::vector<AnalyData> bars;
  bool ready = false;
};

Rig* g_rig = nullptr;

// The two formulas' own kernels over the same bars.
struct DirectKernels {
  DirectKernels() {
    records.resize(kBars);
    RawData2CalcData(kCode, 1, PERIOD_DAY, g_rig->bars.data(), records.data(), kBars, 0);
    for (const char* code : kFormulas) {
      ICalcKernel* k = NewCalcKernel();
      if (!k || !k->ChangeFormular(0, code)) {
        DelCalcKernel(k);
        return;
      }
      kernels.push_back(k);
    }
    loaded = true;
  }
  ~DirectKernels() {
    for (ICalcKernel* k : kernels)
      DelCalcKernel(k);
  }
  bool run() {
    bool ok = true;
    for (ICalcKernel* k : kernels) {
      k->InputData(0, PERIOD_DAY, 1, kCode, records.data(), kBars, 0, nullptr, nullptr);
      ok = k->ReCalc() && ok;
    }
    return ok;
  }

  std::vector<ICalcKernel*> kernels;
  std::vector<tag_HISDAT> records;
  bool loaded = false;
};

void BM_ChartUpkeepOfThreeRegionsOver10000Bars(benchmark::State& state) {
  if (!g_rig->ready || !g_rig->upkeep()) {
    state.SkipWithError("no chart with MACD and VOL, or its upkeep fails");
    return;
  }
  for (auto _ : state) {
    const bool ok = g_rig->upkeep();
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ChartUpkeepOfThreeRegionsOver10000Bars)->Unit(benchmark::kMillisecond);

void BM_KernelsReCalcAloneOver10000Bars(benchmark::State& state) {
  DirectKernels direct;
  if (!direct.loaded) {
    state.SkipWithError("MACD or VOL does not load");
    return;
  }
  for (auto _ : state) {
    const bool ok = direct.run();
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_KernelsReCalcAloneOver10000Bars)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(
      argc, argv, g_rig, orvex::bench::DebugLines::Off,
      {{"BM_ChartUpkeepOfThreeRegionsOver10000Bars", "BM_KernelsReCalcAloneOver10000Bars"}});
}
