// The chart's formula object on its hot path: calcIt of MACD over 10,000
// cached day bars (the copy out of the chart data cache, the conversion
// into the engine's bars, the saved parameters, the calculation and the
// copy of the outputs), beside the same formula's kernel recalculating the
// same bars handed in directly. The results are compared before timing.
// Then the pointer's way over a six-line object (MA2) at 300 shown bars:
// hitTest and handleMouseMove (with its tip text) along the first line,
// beside a plain loop over the same output values.
#include "bench/offscreen_bench.h"
#include "bench/chart_bench_bars.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/chart/chart_self_index_object.h"
#include "quote/chart/tests/chart_cache_test_access.h"
#include "quote/chart/tests/chart_object_test_access.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "testing/recording_chart_axis.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Orvex;

constexpr int kBars = 10000;
// The same code names the stock, the cache entry and the kernel's input; the comparison depends on
// all three agreeing.
constexpr char kCode[] = "600000";

// A context over the built application folder's system formula store, and
// a MACD object whose cached day series holds the 10,000 bars.
struct Rig {
  // Every early return leaves ready false. The object is built only after the formula store has
  // been found and knows MACD.
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    context = std::make_unique<COrvexGlobal>();
    if (!context->Initialize(nullptr) || !context->ChartCache())
      return;
    // Called before the formula store is asked for.
    context->InitializeCalcInterface();
    ISelfFace* face = context->SelfFace();
    // The lookup takes a writable character pointer, so the name is a local array rather than a
    // literal. A missing store and an unknown name both end as a negative index.
    char macd[] = "MACD";
    const int index = face ? face->GetIndexNo(0, macd) : -1;
    if (index < 0)
      return;
    stock = invalidStockRecord();
    stock.setcode = 1;
    std::strcpy(stock.code, kCode);
    stock.nkey = GetNKey(1, kCode);
    object = std::make_unique<CChartSelfIndexObject>(*context, axis, stock, OBJECT_TYPE(0), index,
                                                     PERIOD_DAY, nullptr);
    bars = orvex::bench::dayBars(kBars);
    CChartDataCache& cache = *context->ChartCache();
    // The cache entry has the stock's market and code and the object's period. The bars are copied
    // in, and the vector stays as the argument for calcIt and the input of the direct kernel.
    ChartData& data = ChartCacheTestAccess::data(cache, ChartCacheTestAccess::key(cache, 1, kCode, PERIOD_DAY));
    data.bars.assign(bars.begin(), bars.end());
    ready = true;
  }
  // The object was built on the context, so it goes before the context is uninitialized.
  ~Rig() {
    object.reset();
    if (context)
      context->UnInitialize();
  }

  QTemporaryDir home;
  std::unique_ptr<COrvexGlobal> context;
  // Axis and stock are declared before the object made from them, and so outlive it.
  orvex::testing::RecordingChartAxis axis;
  tagCodeWithMultiNames stock{};
  std::unique_ptr<CChartSelfIndexObject> object;
  std::vector<AnalyData> bars;
  bool ready = false;
};

Rig* g_rig = nullptr;

// MACD's outputs straight from a kernel of its own.
struct DirectKernel {
  // The conversion into the engine's records happens once here, outside the timing. The object
  // does it in every calcIt, which is part of what the ratio shows. The rig's bars must be filled
  // first.
  DirectKernel() : kernel(NewCalcKernel()) {
    records.resize(kBars);
    RawData2CalcData(kCode, 1, PERIOD_DAY, g_rig->bars.data(), records.data(), kBars, 0);
    // A null kernel leaves loaded false. Check loaded before calling run, which uses the kernel
    // without a test.
    loaded = kernel && kernel->ChangeFormular(0, "MACD");
  }
  ~DirectKernel() { DelCalcKernel(kernel); }
  bool run() {
    // The input is handed over before every recalculation, so each run covers the whole series.
    kernel->InputData(0, PERIOD_DAY, 1, kCode, records.data(), kBars, 0, nullptr, nullptr);
    return kernel->ReCalc();
  }
  const double* output(int i) {
    int n = 0;
    const OutVarInfo* out = kernel->GetOutPut(n);
    const double* series = nullptr;
    // GetOutPut sets n to the number of outputs, and an index at or beyond it returns null. The
    // place pData points at holds the address of the series, not the values, so one pointer is
    // copied out of it. The caller gets the kernel's own array, not a copy.
    if (i < n)
      std::memcpy(&series, out[i].pData, sizeof series);
    return series;
  }

  ICalcKernel* kernel;
  std::vector<tag_HISDAT> records;
  bool loaded = false;
};

// Both sides must have been calculated already. The object has to show exactly three outputs, and
// a missing series on either side fails the comparison. Values may differ by up to 1e-9.
bool sameOutputs(CChartSelfIndexObject& object, DirectKernel& direct) {
  if (ChartObjectTestAccess::outputCount(object) != 3)
    return false;
  for (int o = 0; o < 3; ++o) {
    const double* want = direct.output(o);
    const double* got = ChartObjectTestAccess::output(object, o);
    if (!want || !got)
      return false;
    for (int i = 0; i < kBars; ++i)
      if (!(std::isnan(want[i]) && std::isnan(got[i])) && std::abs(want[i] - got[i]) > 1e-9)
        return false;
  }
  return true;
}

void BM_CalcItMacdOver10000CachedBars(benchmark::State& state) {
  if (!g_rig->ready) {
    state.SkipWithError("no formula store with MACD or no chart cache");
    return;
  }
  CChartSelfIndexObject& object = *g_rig->object;
  DirectKernel direct;
  // The order matters: the kernel must have loaded the formula and run, and the object must have
  // calculated, before their outputs can be compared. This one pass is outside the timing.
  if (!direct.loaded || !direct.run() ||
      !object.calcIt(g_rig->stock, g_rig->bars.data(), kBars, PERIOD_DAY, 1, 0) || !sameOutputs(object, direct)) {
    state.SkipWithError("calcIt differs from the kernel's own result");
    return;
  }
  for (auto _ : state) {
    const bool ok = object.calcIt(g_rig->stock, g_rig->bars.data(), kBars, PERIOD_DAY, 1, 0);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_CalcItMacdOver10000CachedBars)->Unit(benchmark::kMillisecond);

void BM_KernelReCalcMacdOver10000BarsHandedIn(benchmark::State& state) {
  DirectKernel direct;
  if (!direct.loaded) {
    state.SkipWithError("MACD does not load");
    return;
  }
  // Input and recalculation only: the records were converted when the kernel was set up.
  for (auto _ : state) {
    const bool ok = direct.run();
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_KernelReCalcMacdOver10000BarsHandedIn)->Unit(benchmark::kMillisecond);

// A chart of 300 shown bars, 4 pixels apart, the last of the series; a
// value v at y = 2000 - 100 v. Tips are counted, not shown.
class ShownBarsAxis : public IChartAxis {
 public:
  static constexpr int kShown = 300;
  static constexpr double kPitch = 4;
  // Higher values lie further up: 10 is at y = 1000 and 10.05 at y = 995, so five pixels
  // correspond to 0.05 in value.
  static double yOf(double v) { return 2000 - 100 * v; }

  int datatype() const override { return 4; }
  bool getMaxMinPrice(double&, double&) override { return false; }
  const char* getScreenId() const override { return ""; }
  const char* getMessageGroup() const override { return ""; }
  double x() const override { return 0; }
  double y() const override { return 20; }
  double width() const override { return kShown * kPitch; }
  double height() const override { return 2000; }
  double captionHeight() const override { return 20; }
  double itemDistance() const override { return kPitch; }
  double itemWidth() const override { return kPitch - 1; }
  void objectChanged(IChartObject*) override {}
  void objectDeleted(IChartObject*) override {}
  int changeCursorType(int) override { return 0; }
  void restoreCursorType(int) override {}
  // Adding up the lengths makes use of the tip text without drawing it, and lets the benchmark see
  // afterwards whether any tip came.
  void showTip(const char* text) override { tipBytes += std::strlen(text); }
  // The questions to the user answer at once with -1 or false, so nothing can wait for input
  // during a run.
  int makeChoices(const char**, const char**) override { return -1; }
  int makeCheckableChoices(const char**, const char**, int*) override { return -1; }
  void makeAlert(const char*) override {}
  bool makeConfirm(const char*) override { return false; }
  bool makePrompt(const char*, const char*, char*, int) override { return false; }
  // Bar 9700, the first one shown, is at x = 0 and bar 9999 at x = 1196.
  double getXpos(int item) const override { return (item - first()) * kPitch; }
  double getYpos(double value, int, int) const override { return yOf(value); }
  // The inverse of getXpos, cut down to a whole bar: x = 5 gives 5 / 4 = 1 and so bar 9701.
  int getItemNo(double x) const override { return first() + int(x / kPitch); }
  bool getItemValue(int item, AnalyData& bar) const override {
    // An item outside the series returns false and leaves the caller's bar untouched.
    if (item < 0 || item >= kBars)
      return false;
    bar = g_rig->bars[size_t(item)];
    return true;
  }
  // The shown bars are the last 300 of 10,000, so this is 9700.
  static int first() { return kBars - kShown; }

  size_t tipBytes = 0;
};

// The MA2 object calculated over the rig's bars, and the pointer's way:
// for every shown bar, the y of the first line.
struct SixLines {
  // Leaves ready false when the formula is missing, cannot be calculated or has other than six
  // outputs. It uses the global rig, which must be ready.
  SixLines() {
    ISelfFace* face = g_rig->context->SelfFace();
    char code[] = "MA2";
    const int index = face ? face->GetIndexNo(0, code) : -1;
    if (index < 0)
      return;
    object = std::make_unique<CChartSelfIndexObject>(*g_rig->context, axis, g_rig->stock, OBJECT_TYPE(0), index,
                                                     PERIOD_DAY, nullptr);
    if (!object->calcIt(g_rig->stock, g_rig->bars.data(), kBars, PERIOD_DAY, 1, 0) ||
        ChartObjectTestAccess::outputCount(*object) != 6)
      return;
    // These are pointers to the object's results, not copies, so they are taken after calcIt and
    // the object is not recalculated afterwards.
    for (int i = 0; i < 6; ++i)
      outputs[i] = ChartObjectTestAccess::output(*object, i);
    // The pointer follows the first line exactly, so that line's distance is 0 at every shown bar
    // where it has a value.
    for (int k = 0; k < ShownBarsAxis::kShown; ++k)
      pointerY.push_back(ShownBarsAxis::yOf(outputs[0][ShownBarsAxis::first() + k]));
    ready = true;
  }
  // One pixel into the bar's four-pixel slot, so the conversion back finds the same bar: k = 2
  // gives x = 9, and 9 / 4 is 2.
  double pointerX(int k) const { return k * ShownBarsAxis::kPitch + 1; }
  // The plain loop: the first line within 5 pixels at every shown bar.
  long plainHits() const {
    long sum = 0;
    for (int k = 0; k < ShownBarsAxis::kShown; ++k) {
      const int bar = ShownBarsAxis::first() + k;
      int hit = -1;
      for (int i = 0; i < 6 && hit < 0; ++i)
        if (std::fabs(ShownBarsAxis::yOf(outputs[i][bar]) - pointerY[size_t(k)]) <= 5)
          hit = i;
      sum += hit;
    }
    return sum;
  }
  long objectHits() {
    long sum = 0;
    for (int k = 0; k < ShownBarsAxis::kShown; ++k)
      sum += object->hitTest(pointerX(k), pointerY[size_t(k)]);
    return sum;
  }

  // Declared before the object, which is built on it, so it outlives it.
  ShownBarsAxis axis;
  std::unique_ptr<CChartSelfIndexObject> object;
  const double* outputs[6] = {};
  std::vector<double> pointerY;
  bool ready = false;
};

void BM_HitTestSixLinesAt300ShownBars(benchmark::State& state) {
  SixLines lines;
  // The two sums are compared once before timing, so a hit test that finds other lines is reported
  // rather than measured.
  if (!lines.ready || lines.objectHits() != lines.plainHits()) {
    state.SkipWithError("no MA2 with six lines, or the hit test differs from the plain loop");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(lines.objectHits());
  state.SetItemsProcessed(state.iterations() * ShownBarsAxis::kShown);
}
BENCHMARK(BM_HitTestSixLinesAt300ShownBars)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveTipsSixLinesAt300ShownBars(benchmark::State& state) {
  SixLines lines;
  if (!lines.ready) {
    state.SkipWithError("no MA2 with six lines");
    return;
  }
  for (auto _ : state)
    for (int k = 0; k < ShownBarsAxis::kShown; ++k)
      lines.object->handleMouseMove(lines.pointerX(k), lines.pointerY[size_t(k)]);
  benchmark::DoNotOptimize(lines.axis.tipBytes);
  // The count runs over all iterations. If it is still 0, the loop produced no tip text and the
  // timing would mean nothing, so the run is marked as an error.
  if (lines.axis.tipBytes == 0)
    state.SkipWithError("no tip was shown");
  state.SetItemsProcessed(state.iterations() * ShownBarsAxis::kShown);
}
BENCHMARK(BM_MouseMoveTipsSixLinesAt300ShownBars)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopSixLinesAt300ShownBars(benchmark::State& state) {
  SixLines lines;
  if (!lines.ready) {
    state.SkipWithError("no MA2 with six lines");
    return;
  }
  // Serves as the baseline for both the hit test and the mouse move.
  for (auto _ : state)
    benchmark::DoNotOptimize(lines.plainHits());
  state.SetItemsProcessed(state.iterations() * ShownBarsAxis::kShown);
}
BENCHMARK(BM_PlainLoopSixLinesAt300ShownBars)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The rig pointer is handed over here, and the benchmarks reach the setup through it.
  return orvex::bench::runOffscreen(
      argc, argv, g_rig, orvex::bench::DebugLines::Off,
      {{"BM_CalcItMacdOver10000CachedBars", "BM_KernelReCalcMacdOver10000BarsHandedIn"},
       {"BM_HitTestSixLinesAt300ShownBars", "BM_PlainLoopSixLinesAt300ShownBars"},
       {"BM_MouseMoveTipsSixLinesAt300ShownBars", "BM_PlainLoopSixLinesAt300ShownBars"}});
}
