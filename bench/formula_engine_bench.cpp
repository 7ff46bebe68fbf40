// The formula engine on the common indicators: a whole ReCalc over 100,000
// bars beside a hand-written loop computing the same outputs from the same
// bars (checked before timing; BOLL's and STD's loop slide a window's sums,
// the engine's running sums are held to the two-pass definition); the
// per-stock path of report grids and stock
// filters on 1, 2 and 4 threads; the one-bar update at 10,000 and 100,000
// bars; the zigzag's extremes (PEAKBARS, for the 2nd and the 10^7-th peak)
// beside the zigzag they read.
#include "bench/bench_support.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/formula_catalogue.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Series = std::vector<double>;
// Length of the one series shared by the whole-run benchmarks. kStockBars is the length of each
// short series in stocks().
constexpr int kWholeBars = 100000;
constexpr int kStockBars = 250;
// Marks a bar without a value. sameOutputs compares NaN positions, so the hand loops must leave it
// exactly where the engine does.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void setUpEngine()
{
    // Initialising a local static runs the lambda once, even when several benchmark threads arrive
    // together; the others wait until it is done.
    static const bool done = [] {
        // A directory already set in the environment is kept, and the built-in one is only the
        // fallback.
        if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
            qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
        InitialGlobalVar();
        RegisterDataIO(nullptr);
        InitialGlobalVar();
        return true;
    }();
    (void)done;
}

// A random walk in cents with highs and lows around the close.
std::vector<tag_HISDAT> makeBars(int n, unsigned seed)
{
    // The generator is seeded by the caller, so a run with the same build gets the same bars each
    // time.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    // Rounds to two decimals: 30.456 becomes 3045.6, then 3046, then 30.46.
    auto cents = [](double v) { return std::round(v * 100) / 100; };
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    // Zeroes the fields that the loop below does not set, so no bar carries indeterminate values
    // into the kernel.
    std::memset(bars.data(), 0, bars.size() * sizeof(tag_HISDAT));
    double p = 30;
    for (int i = 0; i < n; ++i) {
        tag_HISDAT& b = bars[size_t(i)];
        // A step moves the price by at most 0.30 either way, and the floor of 1.0 keeps the walk
        // from reaching zero or below.
        p = cents(std::max(1.0, p + (u(rng) - 0.5) * 0.6));
        // The time is a rising counter and not a calendar date: bar 31 gives 20000132 before the
        // scaling. BM_AppendBar continues with the same step.
        b.llTime = (20000101LL + i) * 1000000000LL;
        b.dClose = p;
        b.dHigh = cents(p + u(rng) * 0.4);
        b.dLow = cents(p - u(rng) * 0.4);
        // High and low have to be set first, since the open is drawn between them.
        b.dOpen = cents(b.dLow + u(rng) * (b.dHigh - b.dLow));
        b.dVolume = 1e5 + i % 1000;
    }
    return bars;
}

const std::vector<tag_HISDAT>& wholeBars()
{
    // Built on first use and then shared by reference. A caller that wants other prices has to
    // copy the bars, as deviationErrors does.
    static const std::vector<tag_HISDAT> bars = makeBars(kWholeBars, 7);
    return bars;
}

// --- Hand-written loops: one pass per indicator, outputs into out[k]. ---

using Outputs = std::vector<Series>;
using HandLoop = void (*)(const std::vector<tag_HISDAT>& bars, Outputs& out);

// Keeps a running sum of the last M closes. With M = 5 the first value is at bar 4, and bar 5 adds
// its own close and takes out bar 0's. Like the other loops it writes through raw pointers, so out
// must already be sized to the bars.
template <int M>
void loopMa(const std::vector<tag_HISDAT>& b, Outputs& out)
{
    double* y = out[0].data();
    const int n = int(b.size());
    double s = 0;
    for (int i = 0; i < n; ++i) {
        s += b[size_t(i)].dClose;
        if (i >= M)
            s -= b[size_t(i) - M].dClose;
        y[i] = i >= M - 1 ? s / M : kNaN;
    }
}

// Y = ((N-1)Y' + 2X)/(N+1) with the two factors worked out once.
struct Smooth {
    // The two factors add up to 1. ema(12) gives 11/13 and 2/13, sma(3, 1) gives 2/3 and 1/3; the
    // conversions to double keep sma from dividing integers.
    double keep, take;
    static Smooth ema(int n) { return {(n - 1.0) / (n + 1.0), 2.0 / (n + 1.0)}; }
    static Smooth sma(int n, int m) { return {double(n - m) / n, double(m) / n}; }
    double step(double prev, double x) const { return keep * prev + take * x; }
};

void loopEma12(const std::vector<tag_HISDAT>& b, Outputs& out)
{
    const Smooth k = Smooth::ema(12);
    double* y = out[0].data();
    // The first close seeds the average, so there is a value from bar 0 on and the series must not
    // be empty.
    double e = b[0].dClose;
    y[0] = e;
    for (size_t i = 1; i < b.size(); ++i)
        y[i] = e = k.step(e, b[i].dClose);
}

void loopMacd(const std::vector<tag_HISDAT>& b, Outputs& out)
{
    const Smooth k12 = Smooth::ema(12), k26 = Smooth::ema(26), k9 = Smooth::ema(9);
    double *dif = out[0].data(), *dea = out[1].data(), *macd = out[2].data();
    // Both averages start from the same close, so bar 0 gives 0 in all three outputs.
    double e12 = b[0].dClose, e26 = e12, d = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i > 0) {
            e12 = k12.step(e12, b[i].dClose);
            e26 = k26.step(e26, b[i].dClose);
        }
        dif[i] = e12 - e26;
        // The signal line is seeded with the first difference and afterwards smooths it, so dif[i]
        // has to be stored before this line.
        d = i > 0 ? k9.step(d, dif[i]) : dif[i];
        dea[i] = d;
        macd[i] = 2 * (dif[i] - d);
    }
}

// Guards the divisors in the KDJ and RSI loops. Below the limit they keep the previous quotient
// and do not divide.
bool nearZero(double x) { return std::fabs(x) < 1e-6; }

void loopKdj(const std::vector<tag_HISDAT>& b, Outputs& out)
{
    const Smooth k3 = Smooth::sma(3, 1);
    double *k = out[0].data(), *d = out[1].data(), *j = out[2].data();
    // q stays NaN until a window with a usable range comes up, so there is no invented value
    // before the first real quotient.
    double q = kNaN, kv = kNaN, dv = kNaN;
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        double hh = b[i].dHigh, ll = b[i].dLow;
        // The window is the current bar and up to 8 before it: bar 10 covers 2 to 10. Bars 0 to 7
        // use the bars there are, so no leading NaN arises from the window length.
        for (size_t w = i >= 8 ? i - 8 : 0; w < i; ++w) {
            hh = std::max(hh, b[w].dHigh);
            ll = std::min(ll, b[w].dLow);
        }
        // A zero range repeats the previous quotient.
        if (!nearZero(hh - ll))
            q = (b[i].dClose - ll) / (hh - ll);
        const double rsv = q * 100;
        // Bar 0 seeds both averages. dv smooths the kv of this same bar, so kv must be updated
        // first.
        kv = i > 0 ? k3.step(kv, rsv) : rsv;
        dv = i > 0 ? k3.step(dv, kv) : kv;
        k[i] = kv;
        d[i] = dv;
        j[i] = 3 * kv - 2 * dv;
    }
}

// The window's sum and sum of squares of x - c slid along the bars, c and
// both sums taken afresh every kResum bars so rounding cannot pile up.
class SlidingSquares {
public:
    // m must be at least 2, because the sample deviation divides by m - 1.
    explicit SlidingSquares(int m) : m_(m) {}
    // Bar i of b on; the sample deviation of the last m bars.
    double stepDeviation(const std::vector<tag_HISDAT>& b, int i)
    {
        // Bar 0 is a multiple of kResum, so the first call sets c_ and the sums. Bars must then
        // come one by one in order: at bar 128 with m = 20 the sums are rebuilt from bars 109 to
        // 128.
        if (i % kResum == 0) {
            c_ = b[size_t(i)].dClose;
            s1_ = s2_ = 0;
            for (int k = std::max(0, i - m_ + 1); k <= i; ++k) {
                const double d = b[size_t(k)].dClose - c_;
                s1_ += d;
                s2_ += d * d;
            }
        } else {
            const double in = b[size_t(i)].dClose - c_;
            s1_ += in;
            s2_ += in * in;
            // The leaving bar is measured from the same c_ as the sums hold, since c_ changes only
            // when they are rebuilt. Until m bars are in, nothing leaves.
            if (i >= m_) {
                const double out = b[size_t(i - m_)].dClose - c_;
                s1_ -= out;
                s2_ -= out * out;
            }
        }
        // The squared deviations add up to s2 - s1 * s1 / m whatever c is. For offsets 0, 1, 2
        // that is 5 - 9/3 = 2, and 2/2 gives a deviation of 1. Rounding can push a flat window
        // slightly below zero, so the max keeps sqrt from giving NaN.
        return std::sqrt(std::max(0.0, s2_ - s1_ * s1_ / m_) / (m_ - 1));
    }

private:
    static constexpr int kResum = 128;
    int m_;
    double c_ = 0, s1_ = 0, s2_ = 0;
};

void loopStd(const std::vector<tag_HISDAT>& b, Outputs& out)
{
    constexpr int m = 20;
    double* sd = out[0].data();
    SlidingSquares window(m);
    const int n = int(b.size());
    for (int i = 0; i < n; ++i) {
        // Called for the first 19 bars too, although their result is dropped, because the window's
        // sums are built up by these calls.
        const double v = window.stepDeviation(b, i);
        sd[i] = i < m - 1 ? kNaN : v;
    }
}

void loopBoll(const std::vector<tag_HISDAT>& b, Outputs& out)
{
    constexpr int m = 20;
    double *mid = out[0].data(), *ub = out[1].data(), *lb = out[2].data();
    const int n = int(b.size());
    SlidingSquares window(m);
    double s = 0;
    for (int i = 0; i < n; ++i) {
        s += b[size_t(i)].dClose;
        if (i >= m)
            s -= b[size_t(i - m)].dClose;
        // Has to stay above the early continue: skipping it for the first 19 bars would leave
        // their closes out of the sums.
        const double sd = window.stepDeviation(b, i);
        if (i < m - 1) {
            mid[i] = ub[i] = lb[i] = kNaN;
            continue;
        }
        mid[i] = s / m;
        ub[i] = mid[i] + 2 * sd;
        lb[i] = mid[i] - 2 * sd;
    }
}

void loopRsi(const std::vector<tag_HISDAT>& b, Outputs& out)
{
    // One smoothing per period 6, 12 and 24, each giving the newest change a weight of 1/N.
    const Smooth k[3] = {Smooth::sma(6, 1), Smooth::sma(12, 1), Smooth::sma(24, 1)};
    // up and all get their first values at bar 1, the first bar with a change. Bar 0 has no
    // previous close, so its outputs are NaN.
    double up[3], all[3], q[3] = {kNaN, kNaN, kNaN};
    for (int r = 0; r < 3; ++r)
        out[size_t(r)][0] = kNaN;
    for (size_t i = 1; i < b.size(); ++i) {
        const double d = b[i].dClose - b[i - 1].dClose;
        // u is the rise and a the size of the move. Closes 30.00 then 29.90 give u = 0 and a =
        // 0.10, which lowers the quotient up / all.
        const double u = d > 0 ? d : 0, a = std::fabs(d);
        for (int r = 0; r < 3; ++r) {
            up[r] = i > 1 ? k[r].step(up[r], u) : u;
            all[r] = i > 1 ? k[r].step(all[r], a) : a;
            if (!nearZero(all[r]))
                q[r] = up[r] / all[r];
            out[size_t(r)][i] = q[r] * 100;
        }
    }
}

// outputs must equal the number of results the script gives, as it sizes the hand loop's arrays
// and sameOutputs compares the counts. Names assigned with := do not count: KDJ has four
// statements and three outputs.
struct Indicator {
    const char* name;
    const char* script;
    int outputs;
    HandLoop loop;
};

const Indicator kIndicators[] = {
    {"MA5", "MA5:MA(CLOSE,5);", 1, loopMa<5>},
    {"MA20", "MA20:MA(CLOSE,20);", 1, loopMa<20>},
    {"EMA12", "EMA12:EMA(CLOSE,12);", 1, loopEma12},
    {"MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);", 3, loopMacd},
    {"KDJ", "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100; K:SMA(RSV,3,1); D:SMA(K,3,1); J:3*K-2*D;", 3,
     loopKdj},
    {"BOLL", "BOLL:MA(CLOSE,20); UB:BOLL+2*STD(CLOSE,20); LB:BOLL-2*STD(CLOSE,20);", 3, loopBoll},
    {"STD", "SD:STD(CLOSE,20);", 1, loopStd},
    {"RSI",
     "LC:=REF(CLOSE,1); RSI1:SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100; "
     "RSI2:SMA(MAX(CLOSE-LC,0),12,1)/SMA(ABS(CLOSE-LC),12,1)*100; "
     "RSI3:SMA(MAX(CLOSE-LC,0),24,1)/SMA(ABS(CLOSE-LC),24,1)*100;",
     3, loopRsi},
};

// A kernel with script loaded over bars (the kernel keeps its own copy).
ICalcKernel* loadedKernel(const char* script, const std::vector<tag_HISDAT>& bars)
{
    // Done here so that callers need no setup of their own. The caller owns the returned kernel
    // and ends it with DelCalcKernel.
    setUpEngine();
    ICalcKernel* k = NewCalcKernel();
    std::vector<tag_HISDAT> copy(bars);
    // When the script is refused no bars are handed in, yet the kernel is still returned, so the
    // callers look at the result of ReCalc.
    if (k->SetFormularScript(script))
        k->InputData(0, kPeriodDay, 1, "600000", copy.data(), int(copy.size()), 0, nullptr, nullptr);
    return k;
}

// Copies the series out, so the comparison does not depend on the kernel's own arrays afterwards.
Outputs kernelOutputs(ICalcKernel* k)
{
    Outputs all;
    int n = 0;
    OutVarInfo* out = k->GetOutPut(n);
    for (int i = 0; i < n; ++i) {
        double* p;
        // pData holds the bytes of a pointer to the values and not the values themselves, so the
        // pointer is copied out first and then followed for nDataNum doubles.
        std::memcpy(&p, out[i].pData, sizeof p);
        all.emplace_back(p, p + k->nDataNum);
    }
    return all;
}

// The loop must give what the engine gives: equal NaN positions, values
// within 1e-12 of the series' largest magnitude.
bool sameOutputs(const Indicator& ind, const Outputs& engine, const Outputs& loop)
{
    // Checked before the loop below, which indexes both sides with the engine's count.
    if (engine.size() != loop.size())
        return false;
    for (size_t k = 0; k < engine.size(); ++k) {
        // The tolerance grows with the series: a largest value of 30 allows a difference of 3e-11.
        // A series of zeros leaves the scale at 0 and must match exactly.
        double scale = 0;
        for (double v : engine[k])
            if (!std::isnan(v))
                scale = std::max(scale, std::fabs(v));
        for (size_t i = 0; i < engine[k].size(); ++i) {
            const double a = engine[k][i], b = loop[k][i];
            if (std::isnan(a) != std::isnan(b) || (!std::isnan(a) && std::fabs(a - b) > 1e-12 * scale)) {
                std::fprintf(stderr, "%s output %zu differs at bar %zu: %.17g against %.17g\n", ind.name, k, i, a,
                             b);
                return false;
            }
        }
    }
    return true;
}

// A kernel over the whole bars that has run the indicator once; null
// (with the run's error given to the benchmark) when it cannot run.
ICalcKernel* firstRun(benchmark::State& state, const Indicator* ind, const std::vector<tag_HISDAT>& bars)
{
    ICalcKernel* k = loadedKernel(ind->script, bars);
    if (!k->ReCalc()) {
        // The error text is handed over before the kernel it came from is deleted. Callers only
        // have to return on null; otherwise the kernel is theirs to delete.
        state.SkipWithError(k->GetLastErr());
        DelCalcKernel(k);
        return nullptr;
    }
    return k;
}

// Marks the benchmark failed unless the hand loop gives the kernel's outputs.
void checkAgainstLoop(benchmark::State& state, const Indicator* ind, ICalcKernel* k,
                      const std::vector<tag_HISDAT>& bars)
{
    // Sized before the call because the loops write by index and do not grow the vectors.
    Outputs loop(size_t(ind->outputs), Series(bars.size()));
    ind->loop(bars, loop);
    if (!sameOutputs(*ind, kernelOutputs(k), loop))
        state.SkipWithError("the hand loop does not give the engine's outputs");
}

void BM_ReCalc(benchmark::State& state, const Indicator* ind)
{
    const std::vector<tag_HISDAT>& bars = wholeBars();
    ICalcKernel* k = firstRun(state, ind, bars);
    if (!k)
        return;
    // Compared before the timed runs, outside the measurement.
    checkAgainstLoop(state, ind, k, bars);
    for (auto _ : state)
        benchmark::DoNotOptimize(k->ReCalc());
    state.SetItemsProcessed(state.iterations() * int64_t(bars.size()));
    DelCalcKernel(k);
}

// As BM_ReCalc, after new bars: the same bars handed in again before every
// run (with input, the kernel copies the bars and takes the price fields the
// formula used); BM_InputOnly is that input alone.
void BM_ReCalcAfterInput(benchmark::State& state, const Indicator* ind)
{
    const std::vector<tag_HISDAT>& bars = wholeBars();
    ICalcKernel* k = firstRun(state, ind, bars);
    if (!k)
        return;
    // InputData takes a pointer to mutable bars, so it gets a copy made outside the timing and the
    // shared series stays as it is.
    std::vector<tag_HISDAT> copy(bars);
    for (auto _ : state) {
        k->InputData(0, kPeriodDay, 1, "600000", copy.data(), int(copy.size()), 0, nullptr, nullptr);
        benchmark::DoNotOptimize(k->ReCalc());
    }
    // Checked after the timed runs, so it covers the outputs left by repeated input and not just
    // those of the first run.
    checkAgainstLoop(state, ind, k, bars);
    state.SetItemsProcessed(state.iterations() * int64_t(bars.size()));
    DelCalcKernel(k);
}

void BM_InputOnly(benchmark::State& state, const Indicator* ind)
{
    const std::vector<tag_HISDAT>& bars = wholeBars();
    ICalcKernel* k = loadedKernel(ind->script, bars);
    // One run first, as in BM_ReCalcAfterInput, so that the inputs timed in both start from a
    // kernel that has calculated. printSummary subtracts one time from the other.
    k->ReCalc();
    std::vector<tag_HISDAT> copy(bars);
    for (auto _ : state)
        k->InputData(0, kPeriodDay, 1, "600000", copy.data(), int(copy.size()), 0, nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * int64_t(bars.size()));
    DelCalcKernel(k);
}

// As BM_ReCalc, with the last bar updated before every run (a live quote).
void BM_ReCalcAfterUpdate(benchmark::State& state, const Indicator* ind)
{
    const std::vector<tag_HISDAT>& bars = wholeBars();
    ICalcKernel* k = firstRun(state, ind, bars);
    if (!k)
        return;
    // The last bar is handed back unchanged at index 99,999, so the outputs must still agree with
    // the hand loop over the original bars after timing.
    tag_HISDAT last = bars.back();
    for (auto _ : state) {
        k->UpdateData(&last, int(bars.size()) - 1);
        benchmark::DoNotOptimize(k->ReCalc());
    }
    checkAgainstLoop(state, ind, k, bars);
    state.SetItemsProcessed(state.iterations() * int64_t(bars.size()));
    DelCalcKernel(k);
}

void BM_HandLoop(benchmark::State& state, const Indicator* ind)
{
    const std::vector<tag_HISDAT>& bars = wholeBars();
    // Allocated once, so the loop is timed on its arithmetic and its stores.
    Outputs out(size_t(ind->outputs), Series(bars.size()));
    for (auto _ : state) {
        ind->loop(bars, out);
        benchmark::DoNotOptimize(out[0].data());
        // Makes the compiler treat memory as read here, so that it keeps the stores of each pass.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(bars.size()));
}

// --- BOLL as one loop of unguarded running sums over a close column (no
// compensation, no error bound, nothing summed afresh): the speed such a
// loop buys, beside what it costs in exactness on closes far from zero. ---

constexpr int kBollLength = 20;

// With kDeviation, also the deviation itself into sd.
template <bool kDeviation = false>
void unguardedBoll(const double* c, int n, double* mid, double* ub, double* lb, double* sd = nullptr)
{
    // Shares its length with the two-pass loop and the error check, so all of them judge the same
    // windows.
    constexpr int m = kBollLength;
    // The divisions by 20 and 19 are worked out once and become multiplications in the loop.
    const double inv = 1.0 / m, sampleInv = 1.0 / (m - 1);
    double s = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
        s += c[i];
        // The squares are of the raw closes. Near 10^6 the sum is about 2 * 10^13, where
        // neighbouring doubles lie some 0.004 apart, so a deviation of a few cents is largely lost
        // in rounding.
        s2 += c[i] * c[i];
        if (i >= m) {
            s -= c[i - m];
            s2 -= c[i - m] * c[i - m];
        }
        if (i < m - 1) {
            mid[i] = ub[i] = lb[i] = kNaN;
            continue;
        }
        // When rounding makes the difference negative the result is NaN, which worstDeviationError
        // counts as an error of 1.
        const double d = std::sqrt((s2 - s * s * inv) * sampleInv);
        mid[i] = s * inv;
        ub[i] = mid[i] + 2 * d;
        lb[i] = mid[i] - 2 * d;
        // Settled at compile time: without kDeviation the store does not exist, so sd may stay
        // null.
        if constexpr (kDeviation)
            sd[i] = d;
    }
}

// Gathers the closes into one contiguous column, so the loops that use it do not step over the
// other fields of each bar.
Series closesOf(const std::vector<tag_HISDAT>& bars)
{
    Series c(bars.size());
    for (size_t i = 0; i < bars.size(); ++i)
        c[i] = bars[i].dClose;
    return c;
}

void BM_UnguardedBoll(benchmark::State& state)
{
    // The column is gathered before timing, so its cost is not in this loop's figure.
    const Series c = closesOf(wholeBars());
    const int n = int(c.size());
    Series mid(c.size()), ub(c.size()), lb(c.size());
    for (auto _ : state) {
        unguardedBoll(c.data(), n, mid.data(), ub.data(), lb.data());
        benchmark::DoNotOptimize(mid.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}

// STD(CLOSE,20) as defined, over the close column: each window's mean,
// then its squared deviations.
void BM_TwoPassStd(benchmark::State& state)
{
    const Series c = closesOf(wholeBars());
    const int n = int(c.size());
    constexpr int m = kBollLength;
    // Filled with NaN once. The loop begins at bar 19, so the first 19 entries keep it.
    Series sd(c.size(), kNaN);
    for (auto _ : state) {
        // Each window is read twice and nothing is carried to the next, so errors do not build up,
        // at the price of about 40 reads per bar.
        for (int i = m - 1; i < n; ++i) {
            double s = 0;
            for (int k = i - m + 1; k <= i; ++k)
                s += c[size_t(k)];
            const double mean = s / m;
            double d = 0;
            for (int k = i - m + 1; k <= i; ++k)
                d += (c[size_t(k)] - mean) * (c[size_t(k)] - mean);
            sd[size_t(i)] = std::sqrt(d / (m - 1));
        }
        benchmark::DoNotOptimize(sd.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}

// The largest relative error of a sample deviation of kBollLength bars
// against the two-pass one in long double; a missing value counts as 1.
double worstDeviationError(const Series& c, const Series& sd)
{
    constexpr int m = kBollLength;
    double worst = 0;
    // Starts at the first full window. The earlier bars have no deviation to compare.
    for (size_t i = m - 1; i < c.size(); ++i) {
        long double mean = 0, sum = 0;
        for (size_t k = i + 1 - m; k <= i; ++k)
            mean += c[k];
        mean /= m;
        for (size_t k = i + 1 - m; k <= i; ++k)
            sum += (c[k] - mean) * (c[k] - mean);
        const double want = double(std::sqrt(sum / (m - 1)));
        // NaN is tested first because a comparison with it would be false and the missing value
        // would go unnoticed. A window whose true deviation is 0 is left out, as a relative error
        // needs a divisor.
        if (std::isnan(sd[i]))
            worst = std::max(worst, 1.0);
        else if (want > 0)
            worst = std::max(worst, std::fabs(sd[i] - want) / want);
    }
    return worst;
}

// The deviation's largest error from the unguarded loop and from the
// engine, on the bench's closes moved up by offset.
std::pair<double, double> deviationErrors(double offset)
{
    // A copy, so the shift does not reach the shared bars. Only the close is moved, and the loop
    // and the engine both get the moved closes.
    std::vector<tag_HISDAT> bars = wholeBars();
    for (tag_HISDAT& b : bars)
        b.dClose += offset;
    const Series c = closesOf(bars);
    Series mid(c.size()), ub(c.size()), lb(c.size()), sd(c.size(), kNaN);
    unguardedBoll<true>(c.data(), int(c.size()), mid.data(), ub.data(), lb.data(), sd.data());
    const double loop = worstDeviationError(c, sd);
    // Stays 1 when the run fails or the output has another shape, the same weight as a missing
    // deviation.
    double engine = 1;
    const std::string script = "SD:STD(CLOSE," + std::to_string(kBollLength) + ");";
    ICalcKernel* k = loadedKernel(script.c_str(), bars);
    if (k->ReCalc()) {
        const Outputs got = kernelOutputs(k);
        if (got.size() == 1 && got[0].size() == c.size())
            engine = worstDeviationError(c, got[0]);
    }
    DelCalcKernel(k);
    return {loop, engine};
}

// --- The per-stock path: a fresh kernel per stock on the stored "MACD". ---

const char kMacdSource[] = "DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);";

const std::vector<std::vector<tag_HISDAT>>& stocks()
{
    static const std::vector<std::vector<tag_HISDAT>> all = [] {
        std::vector<std::vector<tag_HISDAT>> s;
        // Seeds 100 to 163 give 64 different series, so consecutive iterations do not work on the
        // same numbers.
        for (unsigned i = 0; i < 64; ++i)
            s.push_back(makeBars(kStockBars, 100 + i));
        return s;
    }();
    return all;
}

void storeMacd()
{
    // Runs once even when the threads of BM_PerStock start together, and sets the engine up before
    // the formula is added.
    static const bool done = [] {
        setUpEngine();
        orvex::testing::addFormula(0, "MACD", kMacdSource);
        return true;
    }();
    (void)done;
}

// Output 2 is the third result of the script, MACD. Fewer than three outputs give NaN, and the
// kernel must hold at least one bar for the last index to be valid.
double lastMacd(ICalcKernel* k)
{
    int n = 0;
    OutVarInfo* out = k->GetOutPut(n);
    if (n < 3)
        return kNaN;
    double* p;
    std::memcpy(&p, out[2].pData, sizeof p);
    return p[k->nDataNum - 1];
}

// Items are stocks; with several threads each runs its own kernels and the
// rate is the total over the wall-clock time.
void BM_PerStock(benchmark::State& state)
{
    storeMacd();
    const auto& all = stocks();
    std::vector<tag_HISDAT> bars;
    // Threads begin at stocks 0, 7, 14 and 21, so they do not all start on the same series.
    size_t s = size_t(state.thread_index()) * 7;
    for (auto _ : state) {
        // Assigning into the same vector reuses its storage after the first pass, and the kernel
        // gets a mutable copy and not the shared bars.
        bars = all[s++ % all.size()];
        ICalcKernel* k = NewCalcKernel();
        if (k->ChangeFormular(0, "MACD")) {
            k->InputData(0, kPeriodDay, 1, "600000", bars.data(), int(bars.size()), 0, nullptr, nullptr);
            if (k->ReCalc())
                benchmark::DoNotOptimize(lastMacd(k));
        }
        // Deleted in each pass, also when the formula or the run failed, so making and ending a
        // kernel belongs to the time per stock.
        DelCalcKernel(k);
    }
    state.SetItemsProcessed(state.iterations());
}

// The recalculation alone, on a kernel loaded once.
void BM_PerStockReCalcOnly(benchmark::State& state)
{
    storeMacd();
    ICalcKernel* k = NewCalcKernel();
    // One stock for the whole run, with formula and input loaded before timing, so the difference
    // to BM_PerStock shows what the setup costs.
    std::vector<tag_HISDAT> bars = stocks()[0];
    k->ChangeFormular(0, "MACD");
    k->InputData(0, kPeriodDay, 1, "600000", bars.data(), int(bars.size()), 0, nullptr, nullptr);
    for (auto _ : state) {
        k->ReCalc();
        benchmark::DoNotOptimize(lastMacd(k));
    }
    state.SetItemsProcessed(state.iterations());
    DelCalcKernel(k);
}

void BM_PerStockHandLoop(benchmark::State& state)
{
    const auto& all = stocks();
    // Reused for each stock, which fits because they all have kStockBars bars.
    Outputs out(3, Series(kStockBars));
    size_t s = 0;
    for (auto _ : state) {
        loopMacd(all[s++ % all.size()], out);
        benchmark::DoNotOptimize(out[2].back());
    }
    state.SetItemsProcessed(state.iterations());
}

// --- The zigzag's extremes beside the zigzag alone. ---

// Items are bars.
void BM_Zigzag(benchmark::State& state, const char* script)
{
    const std::vector<tag_HISDAT>& bars = wholeBars();
    ICalcKernel* k = loadedKernel(script, bars);
    if (!k->ReCalc()) {
        state.SkipWithError(k->GetLastErr());
        DelCalcKernel(k);
        return;
    }
    // A repeated ReCalc on unchanged bars, so the scripts differ in the functions they call and
    // not in their input.
    for (auto _ : state)
        benchmark::DoNotOptimize(k->ReCalc());
    state.SetItemsProcessed(state.iterations() * int64_t(bars.size()));
    DelCalcKernel(k);
}

// --- The one-bar update of the last bar after a whole ReCalc. ---

std::string allIndicators()
{
    std::string script;
    // strcmp is nonzero for different names, so the four single-output entries are left out. MACD,
    // KDJ, BOLL and RSI remain, 12 outputs joined in one script.
    for (const Indicator& ind : kIndicators)
        if (std::strcmp(ind.name, "MA5") != 0 && std::strcmp(ind.name, "MA20") != 0 && std::strcmp(ind.name, "EMA12") != 0 &&
            std::strcmp(ind.name, "STD") != 0)
            script += ind.script;
    return script;
}

// A script's last bar updated over n bars made from seed. Items are updates.
void updateLastBar(benchmark::State& state, const std::string& script, int n, unsigned seed = 13)
{
    const std::vector<tag_HISDAT> bars = makeBars(n, seed);
    ICalcKernel* k = loadedKernel(script.c_str(), bars);
    if (!k->ReCalc())
        state.SkipWithError(k->GetLastErr());
    tag_HISDAT last = bars.back();
    for (auto _ : state) {
        // Moves the close a cent further each time, so no update repeats the bar already stored.
        // Index n - 1 overwrites the last bar, and the length stays the same.
        last.dClose += 0.01;
        benchmark::DoNotOptimize(k->UpdateData(&last, n - 1));
    }
    state.SetItemsProcessed(state.iterations());
    DelCalcKernel(k);
}

// Uses seed 11 as BM_AppendBar does, so updating and appending start from the same bars.
void BM_UpdateLastBar(benchmark::State& state) { updateLastBar(state, allIndicators(), int(state.range(0)), 11); }

// One windowed statistic alone: range(0) the window, range(1) the bars.
void BM_UpdateWindow(benchmark::State& state, const char* function)
{
    // Builds a script such as Y:STD(CLOSE,20); from the function's name and the window.
    const int m = int(state.range(0));
    updateLastBar(state, std::string("Y:") + function + "(CLOSE," + std::to_string(m) + ");", int(state.range(1)));
}

// A condition's functions over range(0) bars.
void BM_UpdateCondition(benchmark::State& state, const char* script)
{
    updateLastBar(state, script, int(state.range(0)));
}

// The name goes into the benchmark's name and the script into the kernel. printSummary walks the
// same table to find the rates again.
const struct {
    const char* name;
    const char* script;
} kConditions[] = {{"BARSLAST", "Y:BARSLAST(CLOSE>REF(CLOSE,1));"}, {"FILTER", "Y:FILTER(CLOSE>REF(CLOSE,1),5);"}};

void BM_AppendBar(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<tag_HISDAT> bars = makeBars(n, 11);
    const std::string script = allIndicators();
    ICalcKernel* k = loadedKernel(script.c_str(), bars);
    if (!k->ReCalc())
        state.SkipWithError(k->GetLastErr());
    tag_HISDAT next = bars.back();
    // Index of the next bar, one past the last. A kernel takes bars n to n + 249 and is then
    // replaced.
    int at = n;
    for (auto _ : state) {
        // Keep within the reserve so no iteration regrows the arrays.
        if (at == n + 250) {
            // Replacing the kernel is not timed. It starts again with n bars, so at goes back to
            // n.
            state.PauseTiming();
            DelCalcKernel(k);
            k = loadedKernel(script.c_str(), bars);
            k->ReCalc();
            at = n;
            state.ResumeTiming();
        }
        // Goes on in the step makeBars uses, so times keep rising. It is not set back with the
        // kernel, which still leaves it later than the stored bars.
        next.llTime += 1000000000LL;
        benchmark::DoNotOptimize(k->UpdateData(&next, at++));
    }
    state.SetItemsProcessed(state.iterations());
    DelCalcKernel(k);
}

// Turns items per second into time: 200 million bars per second are 5 ns per bar. Without a
// recorded rate it gives 0, which callers test before they divide.
double nsPerItem(const std::string& name)
{
    const double rate = orvex::bench::recordedRate(name);
    return rate > 0 ? 1e9 / rate : 0;
}

// Used both as function names in the scripts and as parts of the benchmark names, so registration
// and summary stay in step.
const char* const kUpdatedStatistics[] = {"MA", "STD", "VAR", "FORCAST", "SLOPE", "AVEDEV"};

void printSummary()
{
    std::printf("\nwhole ReCalc over %d bars, ns per bar (engine / hand loop = time ratio, target):\n", kWholeBars);
    for (const Indicator& ind : kIndicators) {
        // The names must be put together exactly as main registers them, or the rate is not found
        // and the row is left out.
        const double e = nsPerItem(std::string("ReCalc/") + ind.name);
        const double h = nsPerItem(std::string("HandLoop/") + ind.name);
        // True for a name that is none of the four: MA5, MA20, EMA12 and MACD get the target 2x,
        // the others 3x.
        const bool tight = std::strcmp(ind.name, "KDJ") && std::strcmp(ind.name, "BOLL") && std::strcmp(ind.name, "RSI") &&
                           std::strcmp(ind.name, "STD");
        if (e > 0 && h > 0)
            std::printf("  %-6s %8.2f / %6.2f = %5.2fx (<= %dx)\n", ind.name, e, h, e / h, tight ? 2 : 3);
    }
    std::printf("after a one-bar update (UpdateData + ReCalc) and after new input (InputData + ReCalc,\n"
                "InputData alone), ns per bar; ratios to the hand loop (for input: of the difference):\n");
    for (const Indicator& ind : kIndicators) {
        const double u = nsPerItem(std::string("ReCalcAfterUpdate/") + ind.name);
        // Taking InputOnly from this leaves the recalculation: 12 ns with input and 4 ns for input
        // alone, beside a hand loop of 2 ns, print as 4x.
        const double a = nsPerItem(std::string("ReCalcAfterInput/") + ind.name);
        const double i = nsPerItem(std::string("InputOnly/") + ind.name);
        const double h = nsPerItem(std::string("HandLoop/") + ind.name);
        if (u > 0 && a > 0 && i > 0 && h > 0)
            std::printf("  %-6s update %6.2f (%4.2fx)   input %6.2f, alone %6.2f (%4.2fx)\n", ind.name, u, u / h, a,
                        i, (a - i) / h);
    }
    const double one = orvex::bench::recordedRate("BM_PerStock/real_time/threads:1");
    std::printf("per-stock path (stored MACD, %d day bars):\n", kStockBars);
    for (int t : {1, 2, 4}) {
        // The rate is the total of all threads, so one stock takes t / r seconds of a thread:
        // 40,000 stocks per second on 4 threads are 100 us each.
        const double r = orvex::bench::recordedRate("BM_PerStock/real_time/threads:" + std::to_string(t));
        if (r > 0)
            std::printf("  %d thread(s): %9.0f stocks/s, %6.2f us per stock, %4.2fx one thread%s\n", t, r,
                        1e6 * t / r, one > 0 ? r / one : 0.0, t == 4 ? " (>= 3x)" : "");
    }
    std::printf("  ReCalc alone %.2f us, hand loop %.2f us\n", nsPerItem("BM_PerStockReCalcOnly") / 1000,
                nsPerItem("BM_PerStockHandLoop") / 1000);
    // A ratio near 1 means the cost of an update does not grow with the number of bars.
    const double u10 = nsPerItem("BM_UpdateLastBar/10000"), u100 = nsPerItem("BM_UpdateLastBar/100000");
    if (u10 > 0 && u100 > 0)
        std::printf("UpdateData of the last bar: %.2f us at 10,000 bars, %.2f us at 100,000 (%.2fx)\n", u10 / 1000,
                    u100 / 1000, u100 / u10);
    const double a10 = nsPerItem("BM_AppendBar/10000"), a100 = nsPerItem("BM_AppendBar/100000");
    if (a10 > 0 && a100 > 0)
        std::printf("UpdateData of a new bar:    %.2f us at 10,000 bars, %.2f us at 100,000 (%.2fx)\n", a10 / 1000,
                    a100 / 1000, a100 / a10);
    std::printf("UpdateData of the last bar of one statistic, us (window, bars):\n");
    for (const char* fn : kUpdatedStatistics) {
        std::printf("  %-8s", fn);
        // The order window, then bars, follows the arguments given to ArgsProduct, which form the
        // end of each name.
        for (int m : {20, 2049})
            for (int n : {10000, 100000})
                std::printf("  %d/%d %.2f", m, n,
                            nsPerItem(std::string("UpdateWindow/") + fn + "/" + std::to_string(m) + "/" +
                                      std::to_string(n)) / 1000);
        std::printf("\n");
    }
    for (const auto& c : kConditions) {
        const std::string at = std::string("UpdateCondition/") + c.name + "/";
        std::printf("  %-8s  10000 %.2f  100000 %.2f\n", c.name, nsPerItem(at + "10000") / 1000,
                    nsPerItem(at + "100000") / 1000);
    }
    const double std20 = nsPerItem("ReCalc/STD"), twoPass = nsPerItem("BM_TwoPassStd");
    if (std20 > 0 && twoPass > 0)
        std::printf("STD(CLOSE,20) beside a plain two-pass loop: engine %.2f, loop %.2f ns per bar (%.2fx, <= 1x)\n",
                    std20, twoPass, std20 / twoPass);
    const double boll = nsPerItem("ReCalc/BOLL"), unguarded = nsPerItem("BM_UnguardedBoll");
    if (boll > 0 && unguarded > 0) {
        // Worked out only when both rates exist, since each call runs the engine over all bars
        // again. In the pair, first is the loop's error and second the engine's.
        const auto near = deviationErrors(0), far = deviationErrors(1e6);
        std::printf("BOLL beside one loop of unguarded running sums over a close column: engine %.2f, loop %.2f\n"
                    "ns per bar (%.2fx, <= 1x); the deviation's largest relative error, closes as they are / + 10^6:\n"
                    "loop %.2g / %.2g, engine %.2g / %.2g (<= 1e-9; a missing deviation counts as 1)\n",
                    boll, unguarded, boll / unguarded, near.first, far.first, near.second, far.second);
    }
    // The zigzag alone is the base for both ratios, so they show what finding the peaks adds to
    // it.
    const double zig = nsPerItem("Zigzag/ZIG"), peak2 = nsPerItem("Zigzag/PEAKBARS_2"),
                 peakFar = nsPerItem("Zigzag/PEAKBARS_1e7");
    if (zig > 0 && peak2 > 0 && peakFar > 0)
        std::printf("ReCalc over %d bars, ns per bar: ZIG(CLOSE,5) %.2f, PEAKBARS(CLOSE,5,2) %.2f (%.2fx; its\n"
                    "extremes pass over the zigzag, <= 2x), PEAKBARS(CLOSE,5,10^7) %.2f (%.2fx)\n",
                    kWholeBars, zig, peak2, peak2 / zig, peakFar, peakFar / zig);
}

}  // namespace

int main(int argc, char** argv)
{
    // Taken by reference, so &ind points into kIndicators, which outlives the run, and not to a
    // loop copy that would be gone by then.
    for (const Indicator& ind : kIndicators) {
        benchmark::RegisterBenchmark((std::string("ReCalc/") + ind.name).c_str(), BM_ReCalc, &ind);
        benchmark::RegisterBenchmark((std::string("HandLoop/") + ind.name).c_str(), BM_HandLoop, &ind);
    }
    for (const Indicator& ind : kIndicators) {
        benchmark::RegisterBenchmark((std::string("ReCalcAfterUpdate/") + ind.name).c_str(), BM_ReCalcAfterUpdate,
                                     &ind);
        benchmark::RegisterBenchmark((std::string("ReCalcAfterInput/") + ind.name).c_str(), BM_ReCalcAfterInput, &ind);
        benchmark::RegisterBenchmark((std::string("InputOnly/") + ind.name).c_str(), BM_InputOnly, &ind);
    }
    benchmark::RegisterBenchmark("BM_UnguardedBoll", BM_UnguardedBoll);
    // UseRealTime bases the rate on wall-clock time, which makes the thread counts comparable. It
    // also adds real_time to the names that printSummary and the ratio pairs look up.
    benchmark::RegisterBenchmark("BM_PerStock", BM_PerStock)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();
    benchmark::RegisterBenchmark("BM_PerStockReCalcOnly", BM_PerStockReCalcOnly);
    benchmark::RegisterBenchmark("BM_PerStockHandLoop", BM_PerStockHandLoop);
    benchmark::RegisterBenchmark("BM_UpdateLastBar", BM_UpdateLastBar)->Arg(10000)->Arg(100000);
    benchmark::RegisterBenchmark("BM_AppendBar", BM_AppendBar)->Arg(10000)->Arg(100000);
    benchmark::RegisterBenchmark("BM_TwoPassStd", BM_TwoPassStd);
    // Two windows by two lengths make four runs for each of the six statistics.
    for (const char* fn : kUpdatedStatistics)
        benchmark::RegisterBenchmark((std::string("UpdateWindow/") + fn).c_str(), BM_UpdateWindow, fn)
            ->ArgsProduct({{20, 2049}, {10000, 100000}});
    for (const auto& c : kConditions)
        benchmark::RegisterBenchmark((std::string("UpdateCondition/") + c.name).c_str(), BM_UpdateCondition, c.script)
            ->Arg(10000)
            ->Arg(100000);
    benchmark::RegisterBenchmark("Zigzag/ZIG", BM_Zigzag, "Z:ZIG(CLOSE,5);");
    benchmark::RegisterBenchmark("Zigzag/PEAKBARS_2", BM_Zigzag, "P:PEAKBARS(CLOSE,5,2);");
    benchmark::RegisterBenchmark("Zigzag/PEAKBARS_1e7", BM_Zigzag, "P:PEAKBARS(CLOSE,5,10000000);");
    const int rc = orvex::bench::runWithRatios(argc, argv,
                                               {{"ReCalc/MA5", "HandLoop/MA5"},
                                                {"ReCalc/MA20", "HandLoop/MA20"},
                                                {"ReCalc/EMA12", "HandLoop/EMA12"},
                                                {"ReCalc/MACD", "HandLoop/MACD"},
                                                {"ReCalc/KDJ", "HandLoop/KDJ"},
                                                {"ReCalc/BOLL", "HandLoop/BOLL"},
                                                {"ReCalc/STD", "HandLoop/STD"},
                                                {"ReCalc/BOLL", "BM_UnguardedBoll"},
                                                {"ReCalc/STD", "BM_TwoPassStd"},
                                                {"ReCalc/RSI", "HandLoop/RSI"},
                                                {"BM_PerStock/real_time/threads:4", "BM_PerStock/real_time/threads:1"},
                                                {"BM_UpdateLastBar/100000", "BM_UpdateLastBar/10000"},
                                                {"Zigzag/PEAKBARS_2", "Zigzag/ZIG"},
                                                {"Zigzag/PEAKBARS_1e7", "Zigzag/ZIG"}});
    // Comes after the run because it reads the rates recorded there. Its own error measurements do
    // not change rc.
    printSummary();
    return rc;
}
