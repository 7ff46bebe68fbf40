#pragma once
// Sums the plug-in keeps running along a series: a window sum that stays as
// exact as summing the window afresh (compensated), and the first-order
// recursion Y = K*Y' + T*X of the exponential averages, eight bars per step.

#include "formula/functions/calc_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Tarvo {

// A running sum with Neumaier's compensation: adding and later removing
// values of any magnitude leaves the sum of what remains to the last bit.
class CompensatedSum {
public:
    void add(double v)
    {
        const double t = m_sum + v;
        const double back = t - m_sum;
        m_error += (m_sum - (t - back)) + (v - back);
        m_sum = t;
    }
    double value() const { return m_sum + m_error; }
    // The sum as a running part and the rest its adds rounded off.
    double high() const { return m_sum; }
    double low() const { return m_error; }
    void clear() { m_sum = m_error = 0; }

private:
    double m_sum = 0;
    double m_error = 0;
};

// Windows of one period slid over a run of valid bars come in stretches of
// this many bars (sixteen windows for longer ones, so the fresh sums stay a
// small share, but no more than four windows and 4,096 bars, so a one-bar
// update slides a bounded stretch), each begun with its window summed
// afresh: a bar's value then follows from its place in the run alone, and
// four stretches can slide side by side.
constexpr int kStretchBars = 512;
inline int stretchOf(int period)
{
    const long long windows = std::min(16LL * period, 4LL * period + 4096);
    return int(std::min<long long>(1 << 28, std::max<long long>(kStretchBars, windows)));
}

// The stretches of the windowed statistics, whose slides cost more: the
// power of two from 4 * period up (2 * period past 512 bars), 64 at least.
// Few enough that a one-bar update slides at most a stretch and a window,
// whatever the series' length, and enough that the fresh sums stay a small
// share of a whole run.
inline int shortStretchOf(int period)
{
    long long stretch = 64;
    while (stretch < (period <= 512 ? 4LL : 2LL) * period && stretch < (1 << 28))
        stretch *= 2;
    return int(stretch);
}

// Whether the processor has the AVX that the side-by-side roads take.
bool avxSideBySide();

// Four stretches of stretchOf(n) bars from bar s side by side, each from
// its window of n bars summed afresh and slid one bar on: y holds their
// window sums, the bits a CompensatedSum gives over each (every value in
// x[s - n + 1, s + 4 stretches) valid). False, with nothing written, where
// the processor has no AVX.
bool windowSumLanes(const double* x, double* y, int s, int n);

// Y = keep*Y' + take*X, the recursion of EMA and SMA, with the powers of
// keep that take it eight bars at a time.
struct Smoothing {
    Smoothing(double k, double t) : keep(k), take(t)
    {
        double p = 1;
        for (double& power : powers)
            power = p *= keep;
    }
    double keep;
    double take;
    double powers[8];  // keep, keep^2, ... keep^8
};

constexpr int kStepBars = 8;

// The bits of a number, to tell a repeated parameter without a tolerance.
inline uint64_t bitsOf(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// p[0..7] all have the bits b.
inline bool stepWithBits(const double* p, uint64_t b)
{
    uint64_t diff = 0;
    for (int i = 0; i < kStepBars; ++i)
        diff |= bitsOf(p[i]) ^ b;
    return diff == 0;
}

// x[0..7] all finite, and so is their sum (barring overflow, which only
// sends the caller the slow way). Summed apart from any chain.
inline bool inputsFinite(const double* x)
{
    const double s = ((x[0] + x[1]) + (x[2] + x[3])) + ((x[4] + x[5]) + (x[6] + x[7]));
    return s - s == 0;
}

// prev and x[0..7] all finite.
inline bool stepFinite(double prev, const double* x) { return inputsFinite(x) && prev - prev == 0; }

// y[0..7] from prev and x[0..7]: the bars' own parts first, so the chain
// through prev is one multiply-add per eight bars instead of one per bar
// (the result differs from the bar-by-bar one in the last bits only).
// Returns y[7], worked out apart so the chain does not wait on the stores.
inline double eightSteps(double* y, const double* x, double prev, const Smoothing& k)
{
    // l[m] = keep*l[m-1] + take*x[m], from l[0] = take*x[0].
    double l[kStepBars];
    double run = k.take * x[0];
    l[0] = run;
    for (int m = 1; m < kStepBars; ++m)
        l[m] = run = k.keep * run + k.take * x[m];
    for (int m = 0; m < kStepBars; ++m)
        y[m] = k.powers[m] * prev + l[m];
    return k.powers[kStepBars - 1] * prev + l[kStepBars - 1];
}

// Bar s + m of an eight-bar block begun at bar s (m below 8), from prev =
// y[s-1] and the block's inputs up to it: the bits eightSteps gives it.
// Blocks begin at fixed bars, so a block cut by the end of the series, or
// taken one bar at a time, gives each bar what the whole block gives it.
inline double blockBar(const double* x, int m, double prev, const Smoothing& k)
{
    double run = k.take * x[0];
    for (int i = 1; i <= m; ++i)
        run = k.keep * run + k.take * x[i];
    return k.powers[m] * prev + run;
}

// The block of bars [s, end) (end at most s + 8) one bar at a time, as
// the recursions define every bar: bar j takes the block's value (blockBar
// from y[s-1]) while y[s-1] is finite, `good` holds and every bar s .. j
// has a finite input and keeps(t) says it keeps the block's factors k;
// from the first bar that does not, the step(j, y[j-1]) of the recursion.
// Returns y[end-1].
template <class Keeps, class Step>
double blockByBars(double* y, const double* x, int s, int end, bool good, const Smoothing& k, Keeps keeps, Step step)
{
    const double from = y[s - 1];
    bool chained = good && isValid(from);
    double run = 0, prev = from;
    for (int j = s; j < end; ++j) {
        chained = chained && isValid(x[j]) && keeps(j);
        if (chained) {
            run = j == s ? k.take * x[j] : k.keep * run + k.take * x[j];
            prev = y[j] = k.powers[j - s] * from + run;
        } else {
            prev = y[j] = step(j, prev);
        }
    }
    return prev;
}

// Whether bar j, in the block begun at s, takes the block's value:
// blockByBars' test for bars s .. j.
template <class Keeps>
bool chainedTo(const double* y, const double* x, int s, int j, bool good, Keeps keeps)
{
    if (!good || !isValid(y[s - 1]))
        return false;
    for (int t = s; t <= j; ++t)
        if (!isValid(x[t]) || !keeps(t))
            return false;
    return true;
}

// The block begun at or before bar j when blocks begin at `start` and
// every eighth bar after it (j at or after start).
inline int blockStart(int j, int start) { return start + (j - start) / kStepBars * kStepBars; }

// Blocks of eight bars, each with the bits eightSteps gives it, taken while
// stepFinite holds for the next one; `blocks` is a multiple of
// kGroupBlocks. Returns how many were taken (prev is then the last one's
// y[7]). The blocks' own parts do not depend on one another, so where the
// processor allows they run side by side, four at a time.
constexpr int kGroupBlocks = 4;
constexpr int kGroupBars = kGroupBlocks * kStepBars;
int blockRun(double* y, const double* x, int blocks, double& prev, const Smoothing& k);

// How many blocks of the `bars` ahead blockRun may take: whole groups, and
// with parameters per bar only the leading ones held(b) says keep the
// parameters (looked at no further than a few groups ahead, so a slow bar
// does not pay for a long look).
template <bool Numbers, class Held>
int heldBlocks(int bars, Held held)
{
    const int room = bars / kGroupBars * kGroupBlocks;
    if (Numbers)
        return room;
    constexpr int kLook = 4 * kGroupBlocks;
    int b = 0;
    while (b < room && b < kLook && held(b))
        ++b;
    return b - b % kGroupBlocks;
}

// Bar j on the fast road: blocks of eight while held(at) says the block
// from bar `at` keeps the parameters and stepFinite holds, whole groups of
// them at once. Returns the bars taken, 0 when bar j goes the slow way.
template <bool Numbers, class Held>
int fastBars(double* y, const double* x, int j, int count, double& prev, const Smoothing& k, Held held)
{
    if (j + kStepBars > count || !(Numbers || held(j)) || !stepFinite(prev, x + j))
        return 0;
    const int blocks = heldBlocks<Numbers>(count - j, [&](int b) { return held(j + b * kStepBars); });
    if (blocks > 0)
        return blockRun(y + j, x + j, blocks, prev, k) * kStepBars;
    prev = eightSteps(y + j, x + j, prev, k);
    return kStepBars;
}

// Bars [s, count) of a recursion from prev = y[s-1]: the fast road
// (fastBars) where good holds and it takes the bar, else one block of
// eight bar by bar (blockByBars). good and k are read again at every block,
// since step may change them.
template <bool Numbers, class Held, class Keeps, class Step>
void runBlocks(double* y, const double* x, int s, int count, double prev, const bool& good, const Smoothing& k,
               Held held, Keeps keeps, Step step)
{
    while (s < count) {
        if (good) {
            if (const int bars = fastBars<Numbers>(y, x, s, count, prev, k, held)) {
                s += bars;
                continue;
            }
        }
        const int end = std::min(count, s + kStepBars);
        prev = blockByBars(y, x, s, end, good, k, keeps, step);
        s = end;
    }
}

namespace detail {
using BlockRun = int (*)(double*, const double*, int, double&, const Smoothing&);
int blockRunOneByOne(double* y, const double* x, int blocks, double& prev, const Smoothing& k);
// Null where the processor lacks AVX.
BlockRun blockRunSideBySide();
}  // namespace detail

}  // namespace Tarvo
