// Whole-series recalculation of a script with several outputs, beside a
// hand-written loop computing the same series; an update of the last bar
// beside a whole recalculation. The test plug-in's functions do not promise
// the one-bar road, so the update runs over every bar as a ReCalc does; the
// live road with the shipped functions is timed by formula_engine_bench.
#include "bench/bench_support.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/quote_time.h"

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const char kScript[] = "M:=CLS*2; A:M+VOLP; B:(CLS-A)/VOLP; C:A>B; D:CLS[1];";

void setUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("ORVEX_APPDIR", CALC_PLUGIN_APP);
    InitialGlobalVar();
    RegisterDataIO(nullptr);
}

std::vector<tag_HISDAT> makeBars(int n) {
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    std::memset(bars.data(), 0, bars.size() * sizeof(tag_HISDAT));
    for (int i = 0; i < n; ++i) {
        bars[size_t(i)].llTime = Date2QuoteTime(20000101) + i;
        bars[size_t(i)].dClose = 10 + std::sin(i * 0.01);
        bars[size_t(i)].dVolume = i % 97 == 0 ? 0 : 1000 + i % 13;
    }
    return bars;
}

ICalcKernel* loadedKernel(std::vector<tag_HISDAT>& bars) {
    ICalcKernel* k = NewCalcKernel();
    if (!k->SetFormularScript(kScript))
        return k;
    k->InputData(0, 4, 0, "000001", bars.data(), int(bars.size()), 0, nullptr, nullptr);
    return k;
}

void BM_ReCalc(benchmark::State& state) {
    setUp();
    std::vector<tag_HISDAT> bars = makeBars(int(state.range(0)));
    ICalcKernel* k = loadedKernel(bars);
    for (auto _ : state)
        benchmark::DoNotOptimize(k->ReCalc());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    DelCalcKernel(k);
}

// The same five series, written out by hand.
void BM_HandLoop(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<tag_HISDAT> bars = makeBars(n);
    const size_t count = static_cast<size_t>(n);
    std::vector<double> m(count), a(count), b(count), c(count), d(count);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const double close = bars[size_t(i)].dClose, vol = bars[size_t(i)].dVolume;
            m[size_t(i)] = close * 2;
            a[size_t(i)] = m[size_t(i)] + vol;
            const double q = std::fabs(vol) < 1e-6 ? NAN : (close - a[size_t(i)]) / vol;
            b[size_t(i)] = std::isnan(q) && i > 0 ? b[size_t(i) - 1] : q;
            c[size_t(i)] = a[size_t(i)] > b[size_t(i)] + 1e-6 ? 1 : 0;
            d[size_t(i)] = i > 0 ? bars[size_t(i) - 1].dClose : NAN;
        }
        benchmark::DoNotOptimize(d.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Items are bars brought up to date: one per update.
void BM_UpdateLastBar(benchmark::State& state) {
    setUp();
    std::vector<tag_HISDAT> bars = makeBars(int(state.range(0)));
    ICalcKernel* k = loadedKernel(bars);
    k->ReCalc();
    tag_HISDAT last = bars.back();
    for (auto _ : state) {
        last.dClose += 0.001;
        benchmark::DoNotOptimize(k->UpdateData(&last, int(bars.size()) - 1));
    }
    state.SetItemsProcessed(state.iterations());
    DelCalcKernel(k);
}

// Items as above: a whole recalculation per changed bar.
void BM_ReCalcPerBar(benchmark::State& state) {
    setUp();
    std::vector<tag_HISDAT> bars = makeBars(int(state.range(0)));
    ICalcKernel* k = loadedKernel(bars);
    for (auto _ : state)
        benchmark::DoNotOptimize(k->ReCalc());
    state.SetItemsProcessed(state.iterations());
    DelCalcKernel(k);
}

}  // namespace

BENCHMARK(BM_ReCalc)->Arg(10000)->Arg(100000);
BENCHMARK(BM_HandLoop)->Arg(10000)->Arg(100000);
BENCHMARK(BM_UpdateLastBar)->Arg(10000);
BENCHMARK(BM_ReCalcPerBar)->Arg(10000);

int main(int argc, char** argv) {
    return orvex::bench::runWithRatios(argc, argv,
                                       {{"BM_ReCalc/10000", "BM_HandLoop/10000"},
                                        {"BM_ReCalc/100000", "BM_HandLoop/100000"},
                                        {"BM_UpdateLastBar/10000", "BM_ReCalcPerBar/10000"}});
}
