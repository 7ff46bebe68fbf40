// Window and average functions of the formula plug-in beside plain loops,
// the moving statistics (running sums) beside their two-pass definitions
// written as plain loops, and the chip-distribution functions beside COST.

#include "bench/bench_support.h"
#include "formula/functions/entries.h"
#include "formula/functions/moving_averages.h"
#include "formula/functions/statistics.h"
#include "formula/functions/window_functions.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <vector>

namespace {

using Series = std::vector<double>;
// Also the slot key in prices(): this length gets slot 0, and any other length gets slot 1.
constexpr int kValues = 1000000;
constexpr int kScriptBars = 100000;

// Gives a random walk of n prices, built on first request and then reused. Slot 1 serves whatever
// length is not kValues and keeps the first one asked for, so callers must stay with kValues and
// kScriptBars; a third length would get a series of the wrong size.
const Series& prices(int n)
{
    // Both slots exist from the start, so the outer vector never grows and references returned
    // earlier stay valid.
    static std::vector<Series> cache(2);
    Series& s = cache[n == kValues ? 0 : 1];
    if (s.empty()) {
        // The fixed seed gives the same walk in each run, so timings compare like with like.
        std::mt19937 rng(1);
        std::normal_distribution<double> step(0, 0.2);
        // The walk fills the first n elements and the last 300 stay 0. Every buffer handed to a
        // core here carries the same tail of 300.
        s.resize(n + 300);
        double p = 50;
        // The floored value is stored back in p, so the walk goes on from the floor: 1.1 with a
        // step of -0.3 becomes 1.0, not 0.8. Prices therefore stay positive.
        for (int i = 0; i < n; ++i)
            s[i] = p = std::max(1.0, p + step(rng));
    }
    return s;
}

using Core = void (*)(const Tarvo::Frame&, double*, const double*, const double*);

// The core over the first `bars` values (all of them unless told).
void runCore(benchmark::State& state, Core core, int bars = kValues)
{
    const Series& x = prices(kValues);
    // The cores take the period as a series with one value per bar, not as a scalar: Arg(20) fills
    // it with 20.0.
    const Series n(size_t(bars) + 300, static_cast<double>(state.range(0)));
    Series y(size_t(bars) + 300);
    for (auto _ : state) {
        // Starts at bar 0 with the flag set, where runOneBar() starts at the last bar with it
        // clear. The output buffer is reused, so its allocation is not timed.
        core(Tarvo::Frame{bars, 0, true}, y.data(), x.data(), n.data());
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * bars);
}

void BM_Ma(benchmark::State& s) { runCore(s, Tarvo::ma); }
void BM_Sum(benchmark::State& s) { runCore(s, Tarvo::sum); }
void BM_Hhv(benchmark::State& s) { runCore(s, Tarvo::hhv); }
void BM_Llv(benchmark::State& s) { runCore(s, Tarvo::llv); }
void BM_Count(benchmark::State& s) { runCore(s, Tarvo::count); }
void BM_Wma(benchmark::State& s) { runCore(s, Tarvo::wma); }

// Costs one addition and at most one subtraction per bar whatever the period, which makes it the
// yardstick for the window cores in main().
void BM_RunningSum(benchmark::State& state)
{
    const Series& x = prices(kValues);
    const int p = static_cast<int>(state.range(0));
    Series y(kValues);
    for (auto _ : state) {
        double s = 0;
        for (int i = 0; i < kValues; ++i) {
            s += x[i];
            // Drops the bar that has just left the window: with p = 20, bar 20 removes x[0] and
            // leaves x[1] to x[20]. Before that the sum is partial but is still divided by p.
            if (i >= p)
                s -= x[i - p];
            y[i] = s / p;
        }
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Std(benchmark::State& s) { runCore(s, Tarvo::stdev); }
void BM_Var(benchmark::State& s) { runCore(s, Tarvo::var); }
void BM_Slope(benchmark::State& s) { runCore(s, Tarvo::slope); }
void BM_Forcast(benchmark::State& s) { runCore(s, Tarvo::forcast); }
void BM_Avedev(benchmark::State& s) { runCore(s, Tarvo::avedev); }

// A chart's series: few enough bars that one or two stretches of windows
// slide (no groups of them side by side).
constexpr int kChartBars = 3000;

void BM_StdChart(benchmark::State& s) { runCore(s, Tarvo::stdev, kChartBars); }
void BM_ForcastChart(benchmark::State& s) { runCore(s, Tarvo::forcast, kChartBars); }
void BM_WmaChart(benchmark::State& s) { runCore(s, Tarvo::wma, kChartBars); }

// The live road: the last bar alone, as a pushed quote recomputes it.
void runOneBar(benchmark::State& state, Core core)
{
    const Series& x = prices(kValues);
    const Series n(kValues + 300, static_cast<double>(state.range(0)));
    Series y(kValues + 300);
    for (auto _ : state) {
        // The frame still covers all kValues bars, so the three series keep their full length
        // although the start index is 999999.
        core(Tarvo::Frame{kValues, kValues - 1, false}, y.data(), x.data(), n.data());
        benchmark::DoNotOptimize(y.data());
    }
    // Counts one item per call, so the rate is in recomputed bars and cannot be set against the
    // per-bar rates of runCore().
    state.SetItemsProcessed(state.iterations());
}

void BM_StdOneBar(benchmark::State& s) { runOneBar(s, Tarvo::stdev); }
void BM_ForcastOneBar(benchmark::State& s) { runOneBar(s, Tarvo::forcast); }
void BM_AvedevOneBar(benchmark::State& s) { runOneBar(s, Tarvo::avedev); }

// The window's mean, then its squared deviations over every window of
// range(0) bars; finish(sum of squares, m) gives the statistic.
template <class Finish>
void twoPassSpread(benchmark::State& state, Finish finish)
{
    const Series& x = prices(kValues);
    const int p = static_cast<int>(state.range(0));
    Series y(kValues);
    for (auto _ : state) {
        // Starts at the first full window: with p = 20, bar 19 covers x[0] to x[19]. Earlier
        // outputs keep their initial 0.
        for (int i = p - 1; i < kValues; ++i) {
            double s = 0;
            for (int k = i - p + 1; k <= i; ++k)
                s += x[k];
            // The mean has to be complete before any deviation is taken, hence a second walk over
            // the window and about 2 * p element visits per output.
            const double mean = s / p;
            double d = 0;
            for (int k = i - p + 1; k <= i; ++k)
                d += (x[k] - mean) * (x[k] - mean);
            y[i] = finish(d, p);
        }
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// STD(X,N) and VAR(X,N) as defined.
void BM_TwoPassStd(benchmark::State& s) { twoPassSpread(s, [](double d, int p) { return std::sqrt(d / (p - 1)); }); }
// The divisor is p - 1, the sample form, so the period must be at least 2; the registered ones are
// 20 and 250.
void BM_TwoPassVar(benchmark::State& s) { twoPassSpread(s, [](double d, int p) { return d / (p - 1); }); }

// The least-squares line over t = 1 .. N of every window of range(0) bars:
// finish(mean, slope, m) gives the statistic.
template <class Finish>
void twoPassLine(benchmark::State& state, Finish finish)
{
    const Series& x = prices(kValues);
    const int p = static_cast<int>(state.range(0));
    // The mean of t = 1 .. p, which is 10.5 for p = 20. The offsets dt then run from -9.5 to 9.5
    // and sum to zero.
    const double tm = (p + 1) / 2.0;
    Series y(kValues);
    for (auto _ : state) {
        for (int i = p - 1; i < kValues; ++i) {
            double s = 0;
            for (int k = i - p + 1; k <= i; ++k)
                s += x[k];
            const double ym = s / p;
            // stt depends on p alone (665 for p = 20), yet it is summed again for each window, so
            // its cost is part of the time measured.
            double sty = 0, stt = 0;
            for (int k = 0; k < p; ++k) {
                // k = 0 is the oldest bar of the window, at t = 1, and k = p - 1 is bar i, so a
                // rising series gives a positive slope.
                const double dt = (k + 1) - tm;
                sty += dt * (x[i - p + 1 + k] - ym);
                stt += dt * dt;
            }
            // stt is zero when p is 1, so this division too needs a period of at least 2.
            y[i] = finish(ym, sty / stt, p);
        }
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// SLOPE(X,N) and FORCAST(X,N) as defined: the slope, and the line's value
// at the newest bar.
void BM_TwoPassSlope(benchmark::State& s) { twoPassLine(s, [](double, double b, int) { return b; }); }
void BM_TwoPassForcast(benchmark::State& s)
{
    // The fitted line passes through (mean t, ym), so its value at t = p is ym plus the slope
    // times the distance from the mean: ym + 9.5 * b for p = 20.
    twoPassLine(s, [](double ym, double b, int p) { return ym + b * (p - (p + 1) / 2.0); });
}

// AVEDEV(X,N) as defined: the window's mean, then its absolute deviations.
void BM_TwoPassAvedev(benchmark::State& state)
{
    const Series& x = prices(kValues);
    const int p = static_cast<int>(state.range(0));
    Series y(kValues);
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            // The number of bars in the window, which grows until it is full: with p = 20, bar 0
            // has 1, bar 5 has 6, and bar 19 onwards has 20. Outputs thus start at bar 0, unlike
            // in twoPassSpread(), while both divisions below use p throughout.
            const int b = std::min(i, p - 1) + 1;
            double s = 0;
            for (int k = i - b + 1; k <= i; ++k)
                s += x[k];
            const double mean = s / p;
            double d = 0;
            for (int k = i - b + 1; k <= i; ++k)
                d += std::fabs(x[k] - mean);
            y[i] = d / p;
        }
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// Sliding maximum with a queue of bar indices whose prices fall strictly from front to back, so
// the front is the window's maximum. Each index is pushed once and popped at most once, which
// keeps the cost per bar roughly constant for any period.
void BM_DequeMax(benchmark::State& state)
{
    const Series& x = prices(kValues);
    const int p = static_cast<int>(state.range(0));
    Series y(kValues);
    for (auto _ : state) {
        // A fresh queue for each pass; indices left from the previous pass would point at the end
        // of the series.
        std::deque<int> q;
        for (int i = 0; i < kValues; ++i) {
            // An older bar that is not above the new one can never be the maximum again. For
            // prices 5, 3, 4 the 3 is dropped and the queue holds 5, 4. Ties go to the newer bar,
            // which stays in the window longer.
            while (!q.empty() && x[q.back()] <= x[i])
                q.pop_back();
            q.push_back(i);
            // One check is enough, because i moves by one and at most one index can expire. With p
            // = 20, index 0 leaves at bar 20.
            if (q.front() <= i - p)
                q.pop_front();
            y[i] = x[q.front()];
        }
        benchmark::DoNotOptimize(y.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

// MA5, MA10, MACD(12, 26, 9) and KDJ(9, 3, 3) through the plug-in's cores.
void BM_IndicatorScript(benchmark::State& state)
{
    const int n = kScriptBars;
    const Series& c = prices(n);
    Series h(c), l(c);
    for (int i = 0; i < n; ++i) {
        // Highs and lows are the close shifted by a constant 0.3, the same rule as in the kernel
        // and plain-loop versions, so the three work on equal bars.
        h[i] += 0.3;
        l[i] -= 0.3;
    }
    // Turns a constant into a series, as the cores expect for periods and weights; with NAN it
    // makes an output buffer.
    auto num = [n](double v) { return Series(n + 300, v); };
    const Series n5 = num(5), n10 = num(10), n12 = num(12), n26 = num(26), n9 = num(9), n3 = num(3), n1 = num(1);
    const Tarvo::Frame f{n, 0, true};
    for (auto _ : state) {
        // The buffers are created inside the timed loop, so allocating and filling them counts
        // towards the result, as it does for the fewer buffers of BM_IndicatorLoops.
        Series ma5 = num(NAN), ma10 = num(NAN), e12 = num(NAN), e26 = num(NAN), dif = num(NAN), dea = num(NAN);
        Series macd = num(NAN), lo = num(NAN), hi = num(NAN), rsv = num(NAN), k = num(NAN), d = num(NAN), j = num(NAN);
        Tarvo::ma(f, ma5.data(), c.data(), n5.data());
        Tarvo::ma(f, ma10.data(), c.data(), n10.data());
        Tarvo::expma(f, e12.data(), c.data(), n12.data());
        Tarvo::expma(f, e26.data(), c.data(), n26.data());
        // The order follows the data: both averages come before their difference, dea smooths that
        // difference, and macd needs dea.
        for (int i = 0; i < n; ++i)
            dif[i] = e12[i] - e26[i];
        Tarvo::expma(f, dea.data(), dif.data(), n9.data());
        for (int i = 0; i < n; ++i)
            macd[i] = 2 * (dif[i] - dea[i]);
        Tarvo::llv(f, lo.data(), l.data(), n9.data());
        Tarvo::hhv(f, hi.data(), h.data(), n9.data());
        for (int i = 0; i < n; ++i)
            rsv[i] = (c[i] - lo[i]) / (hi[i] - lo[i]) * 100;
        // d smooths k and j combines the two, so these calls cannot be swapped. For k = 60 and d =
        // 50, j is 80.
        Tarvo::sma(f, k.data(), rsv.data(), n3.data(), n1.data());
        Tarvo::sma(f, d.data(), k.data(), n3.data(), n1.data());
        for (int i = 0; i < n; ++i)
            j[i] = 3 * k[i] - 2 * d[i];
        benchmark::DoNotOptimize(j.data());
        benchmark::DoNotOptimize(macd.data());
        benchmark::DoNotOptimize(ma10.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The same indicators as one formula through the compiler, the kernel and
// the plug-in loaded from the application's extern folder.
void BM_KernelScript(benchmark::State& state)
{
    // A function-local static runs this setup once per process, however often the benchmark
    // function is entered.
    static bool loaded = [] {
        InitialGlobalVar();
        RegisterDataIO(nullptr);
        InitialGlobalVar();
        return true;
    }();
    (void)loaded;
    const int n = kScriptBars;
    const Series& c = prices(n);
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Adds i to the date digits without calendar rules, so i = 31 gives 20000132. The stamps
        // rise strictly from bar to bar, and that is all they are built for.
        bars[i].llTime = (20000101LL + i) * 1000000000LL;
        bars[i].dClose = bars[i].dOpen = c[i];
        bars[i].dHigh = c[i] + 0.3;
        bars[i].dLow = c[i] - 0.3;
    }
    ICalcKernel* k = NewCalcKernel();
    // The script and the bars are set before the timed loop, so the timing covers ReCalc() and
    // fetching the output.
    const bool ok = k->SetFormularScript(
        "MA5:MA(C,5); MA10:MA(C,10); DIF:EMA(C,12)-EMA(C,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA); "
        "RSV:=(C-LLV(L,9))/(HHV(H,9)-LLV(L,9))*100; K:SMA(RSV,3,1); D:SMA(K,3,1); J:3*K-2*D;");
    k->InputData(0, kPeriodDay, 1, "600000", bars.data(), n, 0, nullptr, nullptr);
    // After SkipWithError() the loop below runs no iteration, and control still reaches
    // DelCalcKernel(), so the kernel is released on this path too.
    if (!ok || calvex::g_aRegFunc.empty())
        state.SkipWithError("the formula or the plug-in did not load");
    for (auto _ : state) {
        k->ReCalc();
        int count = 0;
        benchmark::DoNotOptimize(k->GetOutPut(count));
    }
    DelCalcKernel(k);
    state.SetItemsProcessed(state.iterations() * n);
}

// Computes all the indicators in one pass, carrying running sums, averages and queues from bar to
// bar instead of filling a series for each step.
void BM_IndicatorLoops(benchmark::State& state)
{
    const int n = kScriptBars;
    const Series& c = prices(n);
    for (auto _ : state) {
        Series ma5(n, NAN), ma10(n, NAN), macd(n), j(n, NAN);
        // The starting values of e12, e26, dea, k and d are replaced at bar 0, where each average
        // takes its first input as it is.
        double s5 = 0, s10 = 0, e12 = c[0], e26 = c[0], dea = 0, k = 50, d = 50;
        std::deque<int> qh, ql;
        for (int i = 0; i < n; ++i) {
            s5 += c[i] - (i >= 5 ? c[i - 5] : 0);
            s10 += c[i] - (i >= 10 ? c[i - 10] : 0);
            if (i >= 4)
                ma5[i] = s5 / 5;
            if (i >= 9)
                ma10[i] = s10 / 10;
            // The newest value has weight 2 / (N + 1): 2/13 for N = 12, 2/27 for N = 26 and 2/10
            // for the 9-bar dea.
            e12 = i ? (11 * e12 + 2 * c[i]) / 13 : c[i];
            e26 = i ? (25 * e26 + 2 * c[i]) / 27 : c[i];
            const double dif = e12 - e26;
            dea = i ? (8 * dea + 2 * dif) / 10 : dif;
            macd[i] = 2 * (dif - dea);
            const double hi = c[i] + 0.3, lo = c[i] - 0.3;
            // The queues compare closes rather than highs and lows. The constant shift of 0.3
            // keeps the order, so the same bars win, and the shift is added back for h9 and l9.
            while (!qh.empty() && c[qh.back()] <= c[i])
                qh.pop_back();
            while (!ql.empty() && c[ql.back()] >= c[i])
                ql.pop_back();
            qh.push_back(i);
            ql.push_back(i);
            if (qh.front() <= i - 9)
                qh.pop_front();
            if (ql.front() <= i - 9)
                ql.pop_front();
            const double h9 = c[qh.front()] + 0.3, l9 = c[ql.front()] - 0.3;
            // h9 - l9 is about 0.6 even when all nine closes are equal, so the division is
            // defined; a flat window gives 50.
            const double rsv = (c[i] - l9) / (h9 - l9) * 100;
            k = i ? (rsv + 2 * k) / 3 : rsv;
            // Uses the k just updated, so it must follow the line above. With k = 50, d = 50 and
            // rsv = 80, k becomes 60 and d about 53.3.
            d = i ? (k + 2 * d) / 3 : k;
            // The last term adds zero; it is the one place where hi and lo are used.
            j[i] = 3 * k - 2 * d + 0 * (hi - lo);
        }
        benchmark::DoNotOptimize(j.data());
        benchmark::DoNotOptimize(macd.data());
        benchmark::DoNotOptimize(ma10.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Chips: 2000 daily bars whose prices span 45 currency units (4500 cents).
constexpr int kChipBars = 2000;

// Data callback for the chip functions. It answers the share-capital request with count pairs of
// doubles, so the buffer must hold 2 * count of them, and returns 0 for any other kind or a null
// buffer.
int capitalIo(const char*, short, short kind, void* buffer, int count, int64_t, int64_t, char, void*)
{
    if (kind != Tarvo::kReqShareCapital || buffer == nullptr)
        return 0;
    auto* rec = static_cast<double*>(buffer);
    for (int i = 0; i < count; ++i) {
        rec[2 * i] = 2e8;
        rec[2 * i + 1] = 1e8;
    }
    return 1;
}

// Bars and parameters shared by the chip benchmarks. env holds a raw pointer into bars, so the
// object must not be copied and bars must not be resized after construction.
struct ChipData {
    ChipData() : bars(kChipBars + 300), x(kChipBars + 300), p(kChipBars + 300, 50), win(kChipBars + 300, 60)
    {
        std::mt19937 rng(2);
        std::uniform_real_distribution<double> vol(1e5, 2e6), spread(0.05, 1.2);
        for (int i = 0; i < kChipBars; ++i) {
            // The mid price swings between 10.5 and 54.5, a little over three full waves in 2000
            // bars, so later bars trade again at earlier prices.
            const double mid = 32.5 + 22.0 * std::sin(i * 0.01);
            const double s = spread(rng);
            bars[i].llTime = (20000101LL + i) * 1000000000LL;
            bars[i].dLow = mid - s;
            bars[i].dHigh = mid + s;
            bars[i].dClose = bars[i].dOpen = mid;
            bars[i].dVolume = vol(rng);
            x[i] = mid;
        }
        env.nDataNum = kChipBars;
        env.pHisDat = bars.data();
        env.bWholeCalc = 1;
        env.nSetCode = 1;
        // Building the data also installs the callback globally, so chips() has to run before any
        // chip function is called.
        Tarvo::g_pDataIoFunc = capitalIo;
    }
    ICalcEnviron env;
    std::vector<tag_HISDAT> bars;
    Series x, p, win;
};

ChipData& chips()
{
    // Built on first use and shared from then on. The benchmarks call chips() ahead of their
    // loops, which keeps the construction out of the timing.
    static ChipData data;
    return data;
}

void BM_Cost(benchmark::State& state)
{
    ChipData& d = chips();
    Series out(kChipBars + 300);
    for (auto _ : state)
        Tarvo::Cost(&d.env, out.data(), d.p.data());
    state.SetItemsProcessed(state.iterations() * kChipBars);
}

void BM_LWinner(benchmark::State& state)
{
    ChipData& d = chips();
    Series out(kChipBars + 300);
    // Passes a window of 60 for every bar and the bar's own mid price as the price to test.
    for (auto _ : state)
        Tarvo::LWinner(&d.env, out.data(), d.win.data(), d.x.data());
    state.SetItemsProcessed(state.iterations() * kChipBars);
}

void BM_PWinner(benchmark::State& state)
{
    ChipData& d = chips();
    Series out(kChipBars + 300);
    for (auto _ : state)
        Tarvo::PWinner(&d.env, out.data(), d.win.data(), d.x.data());
    state.SetItemsProcessed(state.iterations() * kChipBars);
}

// Each Arg becomes part of the name, as in BM_Ma/20, and main() refers to benchmarks by these
// strings, so a renamed function or changed period needs the same edit there.
BENCHMARK(BM_Ma)->Arg(20)->Arg(250);
BENCHMARK(BM_Sum)->Arg(20)->Arg(250);
BENCHMARK(BM_Count)->Arg(20)->Arg(250);
BENCHMARK(BM_Wma)->Arg(20)->Arg(250);
BENCHMARK(BM_RunningSum)->Arg(20)->Arg(250);
BENCHMARK(BM_Hhv)->Arg(20)->Arg(250);
BENCHMARK(BM_Llv)->Arg(20)->Arg(250);
BENCHMARK(BM_DequeMax)->Arg(20)->Arg(250);
BENCHMARK(BM_Std)->Arg(20)->Arg(250);
BENCHMARK(BM_TwoPassStd)->Arg(20)->Arg(250);
BENCHMARK(BM_Var)->Arg(20)->Arg(250);
BENCHMARK(BM_TwoPassVar)->Arg(20)->Arg(250);
BENCHMARK(BM_Slope)->Arg(20)->Arg(250);
BENCHMARK(BM_TwoPassSlope)->Arg(20)->Arg(250);
BENCHMARK(BM_Forcast)->Arg(20)->Arg(250);
BENCHMARK(BM_TwoPassForcast)->Arg(20)->Arg(250);
BENCHMARK(BM_Avedev)->Arg(20)->Arg(250);
BENCHMARK(BM_TwoPassAvedev)->Arg(20)->Arg(250);
BENCHMARK(BM_StdChart)->Arg(20)->Arg(250);
BENCHMARK(BM_ForcastChart)->Arg(20)->Arg(250);
BENCHMARK(BM_WmaChart)->Arg(20)->Arg(250);
BENCHMARK(BM_StdOneBar)->Arg(20)->Arg(250);
BENCHMARK(BM_ForcastOneBar)->Arg(20)->Arg(250);
BENCHMARK(BM_AvedevOneBar)->Arg(20)->Arg(250);
// Registered without an argument, so the names in main() have no suffix.
BENCHMARK(BM_IndicatorScript);
BENCHMARK(BM_KernelScript);
BENCHMARK(BM_IndicatorLoops);
BENCHMARK(BM_Cost);
BENCHMARK(BM_LWinner);
BENCHMARK(BM_PWinner);

}  // namespace

int main(int argc, char** argv)
{
    // A folder already given in the environment wins over the one built in. It is set before the
    // benchmarks run, as BM_KernelScript loads the plug-in on its first entry.
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
        qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    // Each pair names a benchmark and then its yardstick, with the same period on both sides where
    // there is one.
    return orvex::bench::runWithRatios(argc, argv,
                                       {{"BM_Ma/20", "BM_RunningSum/20"},
                                        {"BM_Ma/250", "BM_RunningSum/250"},
                                        {"BM_Sum/20", "BM_RunningSum/20"},
                                        {"BM_Sum/250", "BM_RunningSum/250"},
                                        {"BM_Count/20", "BM_RunningSum/20"},
                                        {"BM_Count/250", "BM_RunningSum/250"},
                                        {"BM_Wma/20", "BM_RunningSum/20"},
                                        {"BM_Wma/250", "BM_RunningSum/250"},
                                        {"BM_Hhv/20", "BM_DequeMax/20"},
                                        {"BM_Hhv/250", "BM_DequeMax/250"},
                                        {"BM_Llv/20", "BM_DequeMax/20"},
                                        {"BM_Llv/250", "BM_DequeMax/250"},
                                        {"BM_Std/20", "BM_TwoPassStd/20"},
                                        {"BM_Std/250", "BM_TwoPassStd/250"},
                                        {"BM_Var/20", "BM_TwoPassVar/20"},
                                        {"BM_Var/250", "BM_TwoPassVar/250"},
                                        {"BM_Forcast/20", "BM_TwoPassForcast/20"},
                                        {"BM_Forcast/250", "BM_TwoPassForcast/250"},
                                        {"BM_Slope/20", "BM_TwoPassSlope/20"},
                                        {"BM_Slope/250", "BM_TwoPassSlope/250"},
                                        {"BM_Avedev/20", "BM_TwoPassAvedev/20"},
                                        {"BM_Avedev/250", "BM_TwoPassAvedev/250"},
                                        {"BM_Std/20", "BM_RunningSum/20"},
                                        {"BM_IndicatorScript", "BM_IndicatorLoops"},
                                        {"BM_KernelScript", "BM_IndicatorLoops"},
                                        {"BM_LWinner", "BM_Cost"},
                                        {"BM_PWinner", "BM_Cost"}});
}
