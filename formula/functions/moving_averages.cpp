#include "formula/functions/moving_averages.h"
#include "formula/functions/eight_lanes.h"
#include "formula/functions/four_lanes.h"
#include "formula/functions/running_sums.h"
#include "formula/functions/slid_memo.h"
#include "formula/functions/statistics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef TARVO_FOUR_LANES
#define TARVO_MEAN_LANES 1
#endif
#ifdef TARVO_EIGHT_LANES
#define TARVO_MEAN_WIDE_LANES 1
#endif

namespace Tarvo {

namespace {

// A period read as an integer: 0 when it is invalid or rounds below 1.
int periodOf(double v) { return isValid(v) ? windowBars(v) : 0; }

// Last computed bar of the series: f.cur in single-bar mode.
int prefixCount(const Frame& f) { return f.whole ? f.count : f.cur + 1; }

bool smaParamsBad(double x, double n, double m)
{
    return isNaN(x) || isNaN(m) || isNaN(n) || m < 1.0 || m >= n;
}

// Y = (M*X + (N-M)*Y') / N, with the two factors worked out once.
Smoothing smaFactors(double n, double m) { return {(n - m) / n, m / n}; }

// One bar after prev: an invalid input gives no value, and the bar after a
// missing value starts again from its input.
double smaStep(double prev, double x, Smoothing k)
{
    if (isNaN(x))
        return invalidValue();
    if (isNaN(prev))
        return x;
    return k.keep * prev + k.take * x;
}

double smaAt(int j, const double* y, const double* x, const double* n, const double* m)
{
    if (smaParamsBad(x[j], n[j], m[j]))
        return invalidValue();
    return smaStep(y[j - 1], x[j], smaFactors(n[j], m[j]));
}

// Mean of x[j-n+1 .. j] when that window starts at or after i0 and holds
// only valid values.
bool maAt(int j, int n, int i0, const double* x, double& out)
{
    if (n < 1 || j - n + 1 < i0)
        return false;
    double sum = 0;
    for (int k = j - n + 1; k <= j; ++k) {
        if (!isValid(x[k]))
            return false;
        sum += x[k];
    }
    out = sum / n;
    return true;
}

// Windows up to this many bars are summed afresh at every bar; longer ones
// keep a compensated running sum. Either stays as exact as a fresh sum over
// any length of series.
constexpr int kShortWindow = 8;

// A long window's running sum slides in stretches of stretchOf(n) bars
// that begin at fixed bars, the first at the first whole window of the
// series (i0 + n - 1): a stretch sums its first window afresh and slides
// on. The run of valid values after a gap begins its own stretch at its
// first whole window, which lasts up to the next of the fixed bars. A bar's
// mean so follows from the bars since its stretch began, however many bars
// the series has.
int stretchBegin(int j, int n, int i0)
{
    const int anchor = i0 + n - 1, stretch = stretchOf(n);
    return anchor + (j - anchor) / stretch * stretch;
}

// The first of the fixed bars at or after j (j at or after i0 + n - 1).
int nextStretchBegin(int j, int n, int i0)
{
    const int b = stretchBegin(j, n, i0);
    return b == j ? j : int(std::min<long long>(INT32_MAX, (long long)b + stretchOf(n)));
}

// The mean at bar j of a window that slid from bar c on (c's window summed
// afresh), in the operations and order of meanStretch; on from the sum an
// earlier run on this thread slid over the same values where it can.
double slidMean(const double* x, int n, int c, int j)
{
    struct MeanTag;
    SlidMemo<CompensatedSum>& memo = slidMemo<CompensatedSum, MeanTag>();
    const int base = c - n + 1;
    const double* from = x + base;
    CompensatedSum sum;
    int at = c;  // the bar sum is at
    SlidMemo<CompensatedSum>::Kept* kept = j > c ? memo.find(n, c, from, j - base) : nullptr;
    if (kept) {
        sum = kept->state;
        at = base + kept->last;
    } else {
        for (int k = base; k <= c; ++k)
            sum.add(x[k]);
    }
    for (int i = at + 1; i < j; ++i) {
        sum.add(x[i]);
        sum.add(-x[i - n]);
    }
    if (j > c) {
        memo.keep(n, c, from, j - 1 - base, sum, kept);
        sum.add(x[j]);
        sum.add(-x[j - n]);
    }
    return sum.value() / n;
}

// Single-bar mode's mean of x[j-n+1 .. j]: as maAt, a long window as
// whole-series mode slides it, from the bar its stretch or its run of one
// period and valid values begins (looking back no further than the
// stretch). samePeriod(t) tells whether bar t has the period n.
template <class SamePeriod>
bool maAtBar(int j, int n, int i0, const double* x, double& out, SamePeriod samePeriod)
{
    if (n <= kShortWindow)
        return maAt(j, n, i0, x, out);
    if (n < 1 || j - n + 1 < i0)
        return false;
    for (int k = j - n + 1; k <= j; ++k)
        if (!isValid(x[k]))
            return false;
    const int begin = stretchBegin(j, n, i0);
    int c = j;
    while (c > begin && samePeriod(c - 1) && isValid(x[c - n]))
        --c;
    out = slidMean(x, n, c, j);
    return true;
}

// Four bars' windows summed side by side, each in its own order from its
// first bar: the same sums as one window at a time, without waiting for one
// addition before the next bar's.
void shortWindows(double* y, const double* x, int n, int from, int to)
{
    // Pairs of doubles: a register of the baseline instruction set.
    using Two = double __attribute__((vector_size(16)));
    auto load = [](const double* p) {
        Two v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const Two div = {double(n), double(n)};
    int i = from;
    for (; i + 4 <= to; i += 4) {
        Two low = {0, 0}, high = {0, 0};
        for (int k = i - n + 1; k <= i; ++k) {
            low += load(x + k);
            high += load(x + k + 2);
        }
        low /= div;
        high /= div;
        std::memcpy(y + i, &low, sizeof low);
        std::memcpy(y + i + 2, &high, sizeof high);
    }
    for (; i < to; ++i) {
        double sum = 0;
        for (int k = i - n + 1; k <= i; ++k)
            sum += x[k];
        y[i] = sum / n;
    }
}

// The means of bars [s, end), from the window of s summed afresh.
void meanStretch(double* y, const double* x, int n, int s, int end)
{
    CompensatedSum sum;
    for (int k = s - n + 1; k <= s; ++k)
        sum.add(x[k]);
    y[s] = sum.value() / n;
    for (int i = s + 1; i < end; ++i) {
        sum.add(x[i]);
        sum.add(-x[i - n]);
        y[i] = sum.value() / n;
    }
}

#ifdef TARVO_MEAN_LANES

// CompensatedSum::add in four lanes, the same operations in the same order.
__attribute__((target("avx"))) inline void addLanes(__m256d& sum, __m256d& error, __m256d v)
{
    const __m256d t = _mm256_add_pd(sum, v);
    const __m256d back = _mm256_sub_pd(t, sum);
    error = _mm256_add_pd(error, _mm256_add_pd(_mm256_sub_pd(sum, _mm256_sub_pd(t, back)), _mm256_sub_pd(v, back)));
    sum = t;
}

// Four stretches side by side, four bars of every lane read and written at
// a time, each lane from its window summed afresh and one bar on as
// meanStretch and SUM's stretches go: the window sums (their means with
// kMean), the bits of CompensatedSum over each.
template <bool kMean>
__attribute__((target("avx"))) void windowLanes(const LaneRows given, int n)
{
    const LaneRows rows = given;  // kept in registers along the lanes
    const int stretch = stretchOf(n);
    const __m256d div = _mm256_set1_pd(double(n));
    __m256d sum = _mm256_setzero_pd(), error = _mm256_setzero_pd();
    for (int k = -n + 1; k <= 0; ++k)
        addLanes(sum, error, column(rows.in, k));
    const __m256d first = _mm256_add_pd(sum, error);
    storeColumn(rows.out, 0, kMean ? _mm256_div_pd(first, div) : first);
    slideLanes(rows, 1, stretch, [&](__m256d xin, __m256d xout, int) __attribute__((target("avx"))) {
        addLanes(sum, error, xin);
        addLanes(sum, error, _mm256_xor_pd(_mm256_set1_pd(-0.0), xout));
        const __m256d total = _mm256_add_pd(sum, error);
        return kMean ? _mm256_div_pd(total, div) : total;
    });
}

#endif


#ifdef TARVO_MEAN_WIDE_LANES

// addLanes and windowLanes<true> in eight lanes: the same operations in the
// same order.
TARVO_WIDE inline void addWideLanes(__m512d& sum, __m512d& error, __m512d v)
{
    const __m512d t = _mm512_add_pd(sum, v);
    const __m512d back = _mm512_sub_pd(t, sum);
    error = _mm512_add_pd(error, _mm512_add_pd(_mm512_sub_pd(sum, _mm512_sub_pd(t, back)), _mm512_sub_pd(v, back)));
    sum = t;
}

TARVO_WIDE void meanWideLanes(const WideRows given, int n)
{
    const WideRows rows = given;
    const int stretch = stretchOf(n);
    const __m512d div = _mm512_set1_pd(double(n));
    __m512d sum = _mm512_setzero_pd(), error = _mm512_setzero_pd();
    for (int k = -n + 1; k <= 0; ++k)
        addWideLanes(sum, error, wideColumn(rows.in, k));
    storeWideColumn(rows.out, 0, _mm512_div_pd(_mm512_add_pd(sum, error), div));
    slideWideLanes(rows, n, 1, stretch, [&](__m512d xin, __m512d xout, int) TARVO_WIDE {
        addWideLanes(sum, error, xin);
        addWideLanes(sum, error, wideNegated(xout));
        return _mm512_div_pd(_mm512_add_pd(sum, error), div);
    });
}

#endif

// The means of the run of valid values from runStart, in stretches from
// its first whole window, side by side where the processor allows. Each
// group of stretches is checked just before it slides, while its values
// are read anyway. Returns the run's end: its first invalid bar, or count.
int meanRun(double* y, const double* x, int n, int runStart, int count, int i0)
{
    const int stretch = stretchOf(n);
    int s = runStart + n - 1;
    int valid = runStart;  // x[runStart, valid) are valid
    // A run after a gap slides alone up to the series' next stretch.
    if (s < count) {
        const int to = std::min(count, nextStretchBegin(s, n, i0));
        if (to > s) {
            const int end = firstInvalid(x, valid, to);
            if (end > s)
                meanStretch(y, x, n, s, end);
            if (end < to)
                return end;
            valid = s = to;
        }
    }
#ifdef TARVO_MEAN_WIDE_LANES
    if (avx512SideBySide()) {
        const long long group = (long long)kWideLanes * stretch;
        for (; count - s >= group; s += group) {
            const int to = int(s + group);
            if (firstInvalid(x, valid, to) < to)
                break;
            valid = to;
            meanWideLanes(WideRows(x, y, s, stretch, n), n);
        }
    }
#endif
#ifdef TARVO_MEAN_LANES
    if (avxSideBySide()) {
        const long long group = (long long)kLanes * stretch;
        for (; count - s >= group; s += group) {
            const int to = int(s + group);
            if (firstInvalid(x, valid, to) < to)
                break;
            valid = to;
            windowLanes<true>(LaneRows(x, y, s, stretch, n), n);
        }
        // Two to four stretches left, the last one cut by the end.
        if (s > count - group && count - s > stretch && firstInvalid(x, valid, count) == count) {
            valid = count;
            slideTail(x, y, s, stretch, n, count, [n](const LaneRows& rows) { windowLanes<true>(rows, n); });
            s = count;
        }
    }
#endif
    const int end = firstInvalid(x, valid, count);
    for (; s < end; s += stretch)
        meanStretch(y, x, n, s, std::min(end, s + stretch));
    return end;
}

// Bars checked for gaps at a time before their short windows are summed.
constexpr int kCheckedBars = 8192;

void maConstant(const Frame& f, double* y, const double* x, int n, int i0)
{
    if (n > f.count) {  // no window fits
        unwritten(f, y, 0, f.count);
        return;
    }
    int runStart = i0;  // first bar after the last invalid one
    int done = 0;       // y[0, done) written where the frame asks for every bar
    if (n <= kShortWindow) {
        // Runs of valid values, their bars checked a share at a time just
        // before their windows are summed, each on its own, from run start
        // + n - 1 on.
        int from = runStart + n - 1, valid = runStart;  // x[runStart, valid) are valid
        while (valid < f.count) {
            const int to = std::min(f.count, valid + kCheckedBars);
            const int end = firstInvalid(x, valid, to);
            unwritten(f, y, done, std::min(from, end));
            shortWindows(y, x, n, from, end);
            done = std::max(done, end);
            if (end < to) {
                runStart = valid = end + 1;
                from = runStart + n - 1;
            } else {
                from = valid = to;
            }
        }
    } else {
        while (runStart < f.count) {
            const int end = meanRun(y, x, n, runStart, f.count, i0);
            unwritten(f, y, done, std::min(runStart + n - 1, end));
            done = end;
            runStart = end + 1;
        }
    }
    unwritten(f, y, done, f.count);
}

bool xmaAt(int c, int n, int i0, int count, const double* x, double& out)
{
    if (n < 1)
        return false;
    const int h = n / 2;
    const int lo = c - h + 1;
    const int hi = std::min(c - h + n, count - 1);
    if (c - h < i0 || hi < lo)
        return false;
    double sum = 0;
    for (int k = lo; k <= hi; ++k) {
        if (!isValid(x[k]))
            return false;
        sum += x[k];
    }
    out = sum / (hi - lo + 1);
    return true;
}

// One pass over the window x[c-h+1 .. min(c-h+n, last)] as c advances, its
// sum compensated as MA's, so that a far-off value leaves no rounding behind.
void xmaConstant(const Frame& f, double* y, const double* x, int n, int i0)
{
    const int h = n / 2;
    CompensatedSum sum;
    int gaps = 0, lo = i0 + 1, hi = i0;  // the window held in sum (empty)
    for (int c = i0 + h; c < f.count; ++c) {
        const int wantLo = c - h + 1, wantHi = std::min(c - h + n, f.count - 1);
        while (hi < wantHi) {
            ++hi;
            if (isValid(x[hi]))
                sum.add(x[hi]);
            else
                ++gaps;
        }
        while (lo < wantLo) {
            if (isValid(x[lo]))
                sum.add(-x[lo]);
            else
                --gaps;
            ++lo;
        }
        if (wantHi >= wantLo && gaps == 0)
            y[c] = sum.value() / (wantHi - wantLo + 1);
    }
}

}  // namespace

namespace {

// The whole-series SMA from the seed i0 on: the bar after the seed by the
// step, then blocks of eight bars from i0 + 2 (blockByBars) whose factors
// are those of the bar before the block; with number parameters they are
// read once.
template <bool Numbers>
void smaWhole(const Frame& f, double* y, const double* x, const double* n, const double* m, int i0)
{
    double prev = y[i0] = x[i0];
    // Factors of the last parameters seen; worked out again only when the
    // parameters change (no pass over them first).
    uint64_t nBits = 0, mBits = 0;
    bool seen = false, good = false;
    Smoothing k{0, 0};
    const auto held = [&](int at) { return stepWithBits(n + at, nBits) && stepWithBits(m + at, mBits); };
    const auto keeps = [&](int t) { return Numbers || (bitsOf(n[t]) == nBits && bitsOf(m[t]) == mBits); };
    const auto step = [&](int j, double before) {
        const int at = Numbers ? 0 : j;
        if (!seen || bitsOf(n[at]) != nBits || bitsOf(m[at]) != mBits) {
            seen = true;
            nBits = bitsOf(n[at]);
            mBits = bitsOf(m[at]);
            good = !smaParamsBad(0.0, n[at], m[at]);
            if (good)
                k = smaFactors(n[at], m[at]);
        }
        return good ? smaStep(before, x[j], k) : invalidValue();
    };
    if (i0 + 1 < f.count)
        prev = y[i0 + 1] = step(i0 + 1, prev);
    runBlocks<Numbers>(y, x, i0 + 2, f.count, prev, good, k, held, keeps, step);
}

void smaRun(const Frame& f, double* y, const double* x, const double* n, const double* m, bool numbers)
{
    const int i0 = firstValid(x, prefixCount(f));
    if (!f.whole) {
        const int j = f.cur;
        if (j < i0)
            return;
        if (j <= i0 + 1) {
            y[j] = j == i0 ? x[j] : smaAt(j, y, x, n, m);
            return;
        }
        // The bar as the whole-series pass gives it: its block's value
        // while the block holds, else the step from the bar before.
        const int s = blockStart(j, i0 + 2), at = numbers ? 0 : s - 1;
        const bool good = !smaParamsBad(0.0, n[at], m[at]);
        const auto keeps = [&](int t) {
            return numbers || (bitsOf(n[t]) == bitsOf(n[at]) && bitsOf(m[t]) == bitsOf(m[at]));
        };
        if (chainedTo(y, x, s, j, good, keeps))
            y[j] = blockBar(x + s, j - s, y[s - 1], smaFactors(n[at], m[at]));
        else
            y[j] = smaAt(j, y, x, n, m);
        return;
    }
    // Every bar is written: those before the first valid input are invalid.
    fillInvalid(y, 0, i0);
    if (i0 >= f.count)
        return;
    if (numbers)
        smaWhole<true>(f, y, x, n, m, i0);
    else
        smaWhole<false>(f, y, x, n, m, i0);
}

}  // namespace

void sma(const Frame& f, double* y, const double* x, const double* n, const double* m)
{
    smaRun(f, y, x, n, m, false);
}

void smaNumbers(const Frame& f, double* y, const double* x, const double* n, const double* m)
{
    smaRun(f, y, x, n, m, true);
}

namespace {

// What array_is_same says of v spread over count bars, without the pass.
bool numberIsSame(double v, int count) { return !isNaN(v) && (isValid(v) || count <= 1); }

// Periods per bar: each bar's window as maAt or, for a long one, slid on
// from the bar before while the period stays and the window holds valid
// values (maAtBar's stretches), so every bar has the bits it has with one
// period throughout.
void maPerBar(const Frame& f, double* y, const double* x, const double* n, int i0)
{
    unwritten(f, y, 0, i0);
    CompensatedSum sum;
    int chain = 0;  // the period of the window slid at the bar before, 0 for none
    int lastInvalid = i0 - 1;
    double v;
    for (int j = i0; j < f.count; ++j) {
        if (!isValid(x[j]))
            lastInvalid = j;
        const int p = periodOf(n[j]);
        if (p < 1 || j - p + 1 <= lastInvalid) {
            chain = 0;
            unwritten(f, y, j, j + 1);
            continue;
        }
        if (p <= kShortWindow) {
            chain = 0;
            if (maAt(j, p, i0, x, v))
                y[j] = v;
            else
                unwritten(f, y, j, j + 1);
            continue;
        }
        if (chain == p && stretchBegin(j, p, i0) != j) {
            sum.add(x[j]);
            sum.add(-x[j - p]);
        } else {
            sum.clear();
            for (int k = j - p + 1; k <= j; ++k)
                sum.add(x[k]);
            chain = p;
        }
        y[j] = sum.value() / p;
    }
}

template <bool NumberPeriod>
void maRun(const Frame& f, double* y, const double* x, const double* n)
{
    const int i0 = firstValid(x, prefixCount(f));
    double v;
    if (!f.whole) {
        const int p = periodOf(n[f.cur]);
        const uint64_t bits = bitsOf(n[f.cur]);
        auto samePeriod = [&](int t) { return NumberPeriod || bitsOf(n[t]) == bits || periodOf(n[t]) == p; };
        if (maAtBar(f.cur, p, i0, x, v, samePeriod))
            y[f.cur] = v;
        return;
    }
    if (NumberPeriod ? numberIsSame(n[0], f.count) : all_same_bits(n, f.count)) {
        const int p = periodOf(n[0]);
        if (p >= 1)
            maConstant(f, y, x, p, i0);
        else
            unwritten(f, y, 0, f.count);
        return;
    }
    maPerBar(f, y, x, n, i0);
}

}  // namespace

void ma(const Frame& f, double* y, const double* x, const double* n) { maRun<false>(f, y, x, n); }

void maNumberPeriod(const Frame& f, double* y, const double* x, const double* n) { maRun<true>(f, y, x, n); }

bool windowSumLanes(const double* x, double* y, int s, int n)
{
#ifdef TARVO_MEAN_LANES
    if (avxSideBySide()) {
        windowLanes<false>(LaneRows(x, y, s, stretchOf(n), n), n);
        return true;
    }
#endif
    (void)x, (void)y, (void)s, (void)n;
    return false;
}

void xma(const Frame& f, double* y, const double* x, const double* n)
{
    const int i0 = firstValid(x, f.count);
    double v;
    if (!f.whole) {
        if (xmaAt(f.cur, periodOf(n[f.cur]), i0, f.count, x, v))
            y[f.cur] = v;
        return;
    }
    if (!array_is_same(n, f.count)) {
        for (int c = i0; c < f.count; ++c) {
            if (xmaAt(c, periodOf(n[c]), i0, f.count, x, v))
                y[c] = v;
        }
        return;
    }
    const int p = periodOf(n[0]);
    if (p < 1)
        return;
    xmaConstant(f, y, x, p, i0);
}

void wma(const Frame& f, double* y, const double* x, const double* n)
{
    // Every bar, whatever the mode, each within a few units of roundoff of
    // its window's exact weighted mean, from the statistics' exact sums.
    Frame whole = f;
    whole.whole = true;
    if (array_is_same(n, f.count)) {
        const int p = periodOf(n[0]);
        if (p >= 1)
            weightedMeans(whole, y, x, p);
        return;
    }
    weightedMeansPerBar(whole, y, x, n);
}

}  // namespace Tarvo
