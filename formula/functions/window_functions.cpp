#include "formula/functions/window_functions.h"
#include "formula/functions/exact_sums.h"
#include "formula/functions/eight_lanes.h"
#include "formula/functions/four_lanes.h"
#include "formula/functions/running_sums.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Tarvo {

namespace {

int prefixCount(const Frame& f) { return f.whole ? f.count : f.cur + 1; }

bool counts(double v) { return !isNaN(v) && !isZero(v); }

// Runs fn(j) over every bar in whole-series mode, or over f.cur alone.
template <typename Fn>
void eachBar(const Frame& f, int from, Fn fn)
{
    if (!f.whole) {
        if (f.cur >= from)
            fn(f.cur);
        return;
    }
    for (int j = from; j < f.count; ++j)
        fn(j);
}

int lastTrueAtOrBefore(const double* x, int j, int i0)
{
    for (int k = j; k >= i0; --k) {
        if (isTrue(x[k]))
            return k;
    }
    return -1;
}

int countIn(const double* x, int lo, int hi)
{
    int c = 0;
    for (int k = std::max(lo, 0); k <= hi; ++k)
        c += counts(x[k]) ? 1 : 0;
    return c;
}

int firstOf(const double* a, const double* b, const double* c, int count)
{
    for (int i = 0; i < count; ++i) {
        if (isValid(a[i]) && isValid(b[i]) && (c == nullptr || isValid(c[i])))
            return i;
    }
    return count;
}

bool below(double a, double b) { return isNaN(a) || isNaN(b) || a < b; }

}  // namespace

void backset(const Frame& f, double* y, const double* x, const double* n)
{
    const int i0 = firstValid(x, f.count);
    const bool same = array_is_same(n, f.count);
    for (int i = i0; i < f.count; ++i) {
        if (!isValid(x[i]) || isZero(x[i])) {
            y[i] = 0;
            continue;
        }
        const double nv = same ? n[0] : n[i];
        // No bar to set: the true bar itself is 0, as a false one.
        const int p = windowBars(nv);
        if (p < 1) {
            y[i] = 0;
            continue;
        }
        for (int k = std::max(0, i - p + 1); k <= i; ++k)
            y[k] = 1;
    }
}

void barscount(const Frame& f, double* y, const double* x)
{
    const int i0 = firstValid(x, prefixCount(f));
    eachBar(f, i0, [&](int j) { y[j] = j - i0; });
}

void barslast(const Frame& f, double* y, const double* x)
{
    const int i0 = firstValid(x, prefixCount(f));
    if (!f.whole) {
        const int k = f.cur >= i0 ? lastTrueAtOrBefore(x, f.cur, i0) : -1;
        if (k >= 0)
            y[f.cur] = f.cur - k;
        return;
    }
    int last = -1;
    for (int j = i0; j < f.count; ++j) {
        if (isTrue(x[j]))
            last = j;
        if (last >= 0)
            y[j] = j - last;
    }
}

void filter(const Frame& f, double* y, const double* x, const double* n)
{
    if (!f.whole) {
        // Only the last signal kept before bar i can cover it: the bars each
        // kept signal covers come before the next kept one.
        const int i = f.cur;
        const int i0 = i >= 0 && i < f.count ? firstValid(x, i + 1) : i + 1;
        if (i < i0)
            return;
        int j = i - 1;
        while (j >= i0 && y[j] != 1)
            --j;
        const bool covered = j >= i0 && n[j] > 0 && (long long)j + double2int(n[j]) >= i;
        y[i] = counts(x[i]) && !covered ? 1 : 0;
        return;
    }
    const int count = f.count;
    for (int i = firstValid(x, count); i < count; ++i) {
        y[i] = 0;
        if (!counts(x[i]))
            continue;
        y[i] = 1;
        if (n[i] > 0) {
            const int k = std::min(double2int(n[i]), count - 1 - i);
            for (int j = 1; j <= k; ++j)
                y[i + j] = 0;
            i += std::max(k, 0);
        }
    }
}

void barslastcount(const Frame& f, double* y, const double* x)
{
    const int i0 = firstValid(x, prefixCount(f));
    if (!f.whole) {
        if (f.cur < i0)
            return;
        int c = 0;
        for (int k = f.cur; k >= i0 && isTrue(x[k]); --k)
            ++c;
        y[f.cur] = c;
        return;
    }
    int c = 0;
    for (int j = i0; j < f.count; ++j) {
        c = isTrue(x[j]) ? c + 1 : 0;
        y[j] = c;
    }
}

void barssince(const Frame& f, double* y, const double* x)
{
    const int count = prefixCount(f);
    int s = firstValid(x, count);
    while (s < count && !isTrue(x[s]))
        ++s;
    eachBar(f, s, [&](int j) { y[j] = j - s; });
}

namespace {

// COUNT's window at a bar of period v: no bar for a NaN period (a count of
// 0), every bar so far (0), or the last b bars.
constexpr int kNoBars = -1;
int countWindow(double v) { return isNaN(v) ? kNoBars : windowBars(v); }

// The bars of window b at bar j start at bar 0.
bool countsFromStart(int b, int j) { return b == 0 || b > j; }

}  // namespace

// A count is a whole number, exact whichever way it is worked out: a
// running count, a window counted afresh, or the count of the bar before
// one bar on.
void count(const Frame& f, double* y, const double* x, const double* n)
{
    if (f.whole && all_same_bits(n, f.count)) {
        const int p = countWindow(n[0]);
        int c = 0;
        for (int i = 0; i < f.count; ++i) {
            if (p == kNoBars) {
                y[i] = 0;
                continue;
            }
            c += counts(x[i]) ? 1 : 0;
            if (p > 0 && i >= p)
                c -= counts(x[i - p]) ? 1 : 0;
            y[i] = c;
        }
        return;
    }
    eachBar(f, 0, [&](int j) {
        const int b = countWindow(n[j]);
        const int before = j > 0 ? countWindow(n[j - 1]) : kNoBars;
        if (b == kNoBars)
            y[j] = 0;
        else if (countsFromStart(b, j) && before != kNoBars && countsFromStart(before, j - 1))
            y[j] = y[j - 1] + (counts(x[j]) ? 1 : 0);
        else
            y[j] = countIn(x, b == 0 ? 0 : j - b + 1, j);
    });
}

namespace {

void refRun(const Frame& f, double* y, const double* x, const double* n, bool numberPeriod)
{
    const int s = firstOf(x, n, nullptr, prefixCount(f));
    if (!f.whole) {
        eachBar(f, s, [&](int j) {
            const int p = windowBars(n[j]);
            if (p < 1)
                y[j] = x[j];
            else if (j >= p)
                y[j] = x[j - p];
        });
        return;
    }
    // Every bar is written: invalid where no bar p back exists.
    fillInvalid(y, 0, std::min(s, f.count));
    if (numberPeriod && s < f.count) {
        const int p = windowBars(n[0]);
        if (p < 1) {
            std::copy(x + s, x + f.count, y + s);
            return;
        }
        const int from = std::max(s, std::min(p, f.count));
        fillInvalid(y, s, from);
        if (from < f.count)
            std::copy(x + (from - p), x + (f.count - p), y + from);
        return;
    }
    for (int j = s; j < f.count; ++j) {
        const int p = windowBars(n[j]);
        if (p < 1)
            y[j] = x[j];
        else
            y[j] = j >= p ? x[j - p] : invalidValue();
    }
}

}  // namespace

void ref(const Frame& f, double* y, const double* x, const double* n) { refRun(f, y, x, n, false); }
void refNumberPeriod(const Frame& f, double* y, const double* x, const double* n) { refRun(f, y, x, n, true); }

namespace {

// SUM's period at a bar: 0 for every bar from bar 0.
int sumPeriod(double v) { return isValid(v) ? windowBars(v) : 0; }

// The first bar of the window of period p at bar i.
int sumFrom(int p, int i) { return p == 0 ? 0 : std::max(0, i - p + 1); }

// A window's running sum restarts where a stretch of stretchOf(p) bars
// begins (every such number of bars from bar 0) and where the period
// changes; between, it is the sum of the bar before one bar on. A window
// from bar 0 restarts from the result of the bar before when that one
// also summed from bar 0, and is otherwise summed afresh. A bar's sum so
// follows from the bars since its stretch began.
bool sumStretchBegins(int i, int p) { return i % stretchOf(p) == 0; }

void sumStart(CompensatedSum& s, const double* y, const double* x, int i, int p, int before)
{
    s.clear();
    const int from = sumFrom(p, i);
    if (from == 0 && i > 0 && sumFrom(before, i - 1) == 0 && before >= 0) {
        s.add(y[i - 1]);
        if (isValid(x[i]))
            s.add(x[i]);
        return;
    }
    for (int k = from; k <= i; ++k)
        if (isValid(x[k]))
            s.add(x[k]);
}

void sumSlide(CompensatedSum& s, const double* x, int i, int p)
{
    if (isValid(x[i]))
        s.add(x[i]);
    if (p > 0 && i >= p && isValid(x[i - p]))
        s.add(-x[i - p]);
}

}  // namespace

void sum(const Frame& f, double* y, const double* x, const double* n)
{
    if (!f.whole) {
        // The bar as the whole-series pass gives it, from the bar its
        // stretch or its run of one period begins.
        const int i = f.cur, p = sumPeriod(n[i]), begin = i - i % stretchOf(p);
        int c = i;
        while (c > begin && sumPeriod(n[c - 1]) == p)
            --c;
        CompensatedSum s;
        sumStart(s, y, x, c, p, c > 0 ? sumPeriod(n[c - 1]) : -1);
        for (int t = c + 1; t <= i; ++t)
            sumSlide(s, x, t, p);
        y[i] = s.value();
        return;
    }
    CompensatedSum s;
    if (all_same_bits(n, f.count)) {
        const int p = sumPeriod(n[0]), stretch = stretchOf(p);
        for (int b = 0; b < f.count;) {
            // Four whole stretches of whole windows over valid bars slide
            // side by side, with the bits of each alone.
            const long long group = (long long)kLanes * stretch;
            if (p > 0 && b >= p && f.count - b >= group && firstInvalid(x, b - p + 1, int(b + group)) == b + group &&
                windowSumLanes(x, y, b, p)) {
                b = int(b + group);
                continue;
            }
            sumStart(s, y, x, b, p, b > 0 ? p : -1);
            y[b] = s.value();
            for (int i = b + 1; i < std::min(f.count, b + stretch); ++i) {
                sumSlide(s, x, i, p);
                y[i] = s.value();
            }
            b += stretch;
        }
        return;
    }
    for (int i = 0; i < f.count; ++i) {
        const int p = sumPeriod(n[i]), before = i > 0 ? sumPeriod(n[i - 1]) : -1;
        if (before != p || sumStretchBegins(i, p))
            sumStart(s, y, x, i, p, before);
        else
            sumSlide(s, x, i, p);
        y[i] = s.value();
    }
}

void sumbars(const Frame& f, double* y, const double* x, const double* a)
{
    const int s = firstOf(x, a, nullptr, prefixCount(f));
    eachBar(f, s, [&](int t) {
        if (isNaN(a[t]))
            return;
        double acc = 0;
        for (int k = t; k >= s; --k) {
            if (isNaN(x[k]))
                return;
            acc += x[k];
            if (acc >= a[t]) {
                y[t] = t - k + 1;
                return;
            }
        }
    });
}

void cross(const Frame& f, double* y, const double* a, const double* b)
{
    const int s = firstOf(a, b, nullptr, prefixCount(f));
    eachBar(f, s + 1, [&](int j) {
        y[j] = (isLess(b[j], a[j]) && isLess(a[j - 1], b[j - 1])) ? 1.0 : 0.0;
    });
}

void longcross(const Frame& f, double* y, const double* a, const double* b, const double* n)
{
    const int s = firstOf(a, b, n, prefixCount(f));
    auto value = [&](int j, int below_count) {
        return (n[j] > 0 && n[j] <= below_count) ? 1.0 : 0.0;
    };
    if (!f.whole) {
        if (f.cur < s)
            return;
        if (below(a[f.cur], b[f.cur])) {
            y[f.cur] = 0;
            return;
        }
        int c = 0;
        for (int k = f.cur - 1; k >= s && below(a[k], b[k]); --k)
            ++c;
        y[f.cur] = value(f.cur, c);
        return;
    }
    int c = 0;
    for (int j = s; j < f.count; ++j) {
        if (below(a[j], b[j])) {
            ++c;
            y[j] = 0;
        } else {
            y[j] = value(j, c);
            c = 0;
        }
    }
}

namespace {

// AVEDEV's window at bar i: b bars back from i, the period a dividing both
// the sum and the deviations.
struct AvedevWindow {
    int a, b;
};

bool avedevWindow(int i, double period, AvedevWindow& w)
{
    w.a = isValid(period) ? windowBars(period) : 0;
    if (w.a < 1)
        return false;
    w.b = std::min(i, w.a - 1) + 1;
    return true;
}

// A window's mean as hi + lo from its sum as a pair: sum/a to well
// beyond a double, so the deviations from it are as exact as x itself.
struct PairMean {
    double hi, lo;
};

TARVO_EXACT PairMean pairMean(double sum, double rest, int a)
{
    const Exact<double> s = twoSum(sum, rest);
    const double inverse = 1.0 / a;
    const double hi = s.hi * inverse;  // the rest below takes what this rounds off
    const Exact<double> back = a < (1 << 26) ? twoProductSmall(hi, double(a)) : twoProduct(hi, double(a));
    const double lo = (((s.hi - back.hi) - back.lo) + s.lo) * inverse;
    return {hi, isValid(lo) ? lo : 0.0};  // a mean too large to split keeps its rounding
}

// sum(|x[k] - mean|) over [lo, hi], four sums apart (two pairs of lanes,
// registers of the baseline instruction set).
double absDeviations(const double* x, int lo, int hi, PairMean mean)
{
    typedef double Two __attribute__((vector_size(16)));
    typedef int64_t TwoBits __attribute__((vector_size(16)));
    auto load = [](const double* p) {
        Two v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    auto dev = [&](Two v) { return (Two)((TwoBits)((v - mean.hi) - mean.lo) & INT64_MAX); };
    Two s01 = {0, 0}, s23 = {0, 0};
    int k = lo;
    for (; k + 3 <= hi; k += 4) {
        s01 += dev(load(x + k));
        s23 += dev(load(x + k + 2));
    }
    double s0 = s01[0];
    for (; k <= hi; ++k)
        s0 += std::fabs((x[k] - mean.hi) - mean.lo);
    return (s0 + s01[1]) + (s23[0] + s23[1]);
}

#ifdef TARVO_FOUR_LANES
// absDeviations with its four sums in one AVX register: the same adds in
// the same order, so the same bits.
__attribute__((target("avx"))) double absDeviationsAvx(const double* x, int lo, int hi, PairMean mean)
{
    const __m256d h = _mm256_set1_pd(mean.hi), l = _mm256_set1_pd(mean.lo);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
    __m256d s = _mm256_setzero_pd();
    int k = lo;
    for (; k + 3 <= hi; k += 4)
        s = _mm256_add_pd(s, _mm256_and_pd(_mm256_sub_pd(_mm256_sub_pd(_mm256_loadu_pd(x + k), h), l), magnitude));
    double v[4];
    _mm256_storeu_pd(v, s);
    double s0 = v[0];
    for (; k <= hi; ++k)
        s0 += std::fabs((x[k] - mean.hi) - mean.lo);
    return (s0 + v[1]) + (v[2] + v[3]);
}
#endif

// The deviations of bars first .. first + lanes - 1, one bar a lane, each
// over its window of a bars from its own mean (meanHi + meanLo by bar),
// divided by a: lane by lane the adds of absDeviations in its order, so
// the bits of each bar alone.
template <class V>
TARVO_EXACT V lanesAt(const double* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
TARVO_EXACT V deviationsAt(const double* p, const V& h, const V& l)
{
    return magnitude((lanesAt<V>(p) - h) - l);
}

template <class V>
TARVO_EXACT void absDeviationsAcross(const double* x, int first, int a, const double* meanHi, const double* meanLo,
                                     double* y)
{
    const double* w = x + first - a + 1;  // the first lane's window
    const V h = lanesAt<V>(meanHi + first), l = lanesAt<V>(meanLo + first);
    V s0 = {}, s1 = {}, s2 = {}, s3 = {};
    int k = 0;
    for (; k + 3 <= a - 1; k += 4) {
        s0 += deviationsAt(w + k, h, l);
        s1 += deviationsAt(w + k + 1, h, l);
        s2 += deviationsAt(w + k + 2, h, l);
        s3 += deviationsAt(w + k + 3, h, l);
    }
    for (; k < a; ++k)
        s0 += deviationsAt(w + k, h, l);
    const V r = ((s0 + s1) + (s2 + s3)) / double(a);
    std::memcpy(y + first, &r, sizeof r);
}

#ifdef TARVO_FOUR_LANES
__attribute__((target("avx"))) void absDeviationsFour(const double* x, int first, int a, const double* meanHi,
                                                      const double* meanLo, double* y)
{
    absDeviationsAcross<Lanes4>(x, first, a, meanHi, meanLo, y);
}
#endif
#ifdef TARVO_EIGHT_LANES
TARVO_WIDE void absDeviationsEight(const double* x, int first, int a, const double* meanHi, const double* meanLo,
                                   double* y)
{
    absDeviationsAcross<Lanes8>(x, first, a, meanHi, meanLo, y);
}
#endif

// Whole windows' deviations computed side by side, several bars at once:
// each bar's mean waits in a run of bars of one period until the run ends
// or fills the buffer.
class DeviationsAcross {
public:
    DeviationsAcross(const double* x, double* y) : m_x(x), m_y(y)
    {
#ifdef TARVO_EIGHT_LANES
        m_eight = avx512SideBySide();
#endif
#ifdef TARVO_FOUR_LANES
        m_four = avxSideBySide();
#endif
    }
    ~DeviationsAcross() { flush(); }
    DeviationsAcross(const DeviationsAcross&) = delete;
    DeviationsAcross& operator=(const DeviationsAcross&) = delete;

    // Bar i's deviations over its whole window of a bars to wait; false
    // where the processor takes no lanes.
    bool wait(int i, int a, PairMean mean)
    {
        if (!m_eight && !m_four)
            return false;
        if (m_count > 0 && (m_a != a || m_from + m_count != i || m_count == kBars))
            flush();
        if (m_count == 0) {
            m_from = i;
            m_a = a;
        }
        m_hi[m_count] = mean.hi;
        m_lo[m_count] = mean.lo;
        ++m_count;
        return true;
    }

private:
    static constexpr int kBars = 64;

    void flush()
    {
        int t = 0;
        const double* x = m_x + m_from;
        double* y = m_y + m_from;
#ifdef TARVO_EIGHT_LANES
        for (; m_eight && t + kWideLanes <= m_count; t += kWideLanes)
            absDeviationsEight(x, t, m_a, m_hi, m_lo, y);
#endif
#ifdef TARVO_FOUR_LANES
        for (; m_four && t + kLanes <= m_count; t += kLanes)
            absDeviationsFour(x, t, m_a, m_hi, m_lo, y);
#endif
        for (; t < m_count; ++t)
            y[t] = absDeviations(x, t - m_a + 1, t, PairMean{m_hi[t], m_lo[t]}) / m_a;
        m_count = 0;
    }

    const double* m_x;
    double* m_y;
    bool m_eight = false, m_four = false;
    double m_hi[kBars], m_lo[kBars];
    int m_from = 0, m_count = 0, m_a = 0;  // bars m_from .. m_from + m_count - 1 wait, with the period m_a
};

// The deviation of the window [from, i] from the mean its compensated sum
// gives, divided by the period a (in AVX where the processor has it).
double avedevFrom(const double* x, int from, int i, int a, const CompensatedSum& sum)
{
    const PairMean mean = pairMean(sum.high(), sum.low(), a);
#ifdef TARVO_FOUR_LANES
    if (avxSideBySide())
        return absDeviationsAvx(x, from, i, mean) / a;
#endif
    return absDeviations(x, from, i, mean) / a;
}

// Its window summed afresh; false when the window holds NaN. A window with
// an infinity gives what the definition gives (sum, mean, deviations).
bool avedevOf(const double* x, int i, const AvedevWindow& w, double& y)
{
    CompensatedSum sum;
    bool finite = true;
    for (int k = i - w.b + 1; k <= i; ++k) {
        if (isNaN(x[k]))
            return false;
        finite = finite && isValid(x[k]);
        sum.add(x[k]);
    }
    if (finite) {
        y = avedevFrom(x, i - w.b + 1, i, w.a, sum);
        return true;
    }
    double s = 0;
    for (int k = i - w.b + 1; k <= i; ++k)
        s += x[k];
    const double mean = s / w.a;
    double dev = 0;
    for (int k = i - w.b + 1; k <= i; ++k)
        dev += std::fabs(x[k] - mean);
    y = dev / w.a;
    return true;
}

// The bars the running sum of a window of period a has slid over since it
// was summed afresh: afresh where a stretch of shortStretchOf(a) bars begins
// (the first at i0), after a window holding an invalid value and after a
// change of period; one bar on from the window before otherwise. So a
// bar's sum, and the mean taken from it, follow from the bars since its
// stretch began, however many bars the series has.
int avedevStretchBegin(int i, int a, int i0) { return i0 + (i - i0) / shortStretchOf(a) * shortStretchOf(a); }

// The window sum one bar on: x[i] in, and the bar leaving it out.
void avedevSlide(CompensatedSum& sum, const double* x, int i, int a)
{
    sum.add(x[i]);
    if (i - a >= 0)
        sum.add(-x[i - a]);
}

void avedevFresh(CompensatedSum& sum, const double* x, int from, int i)
{
    sum.clear();
    for (int k = from; k <= i; ++k)
        sum.add(x[k]);
}

// The window of bar i holds values only: which are all finite.
enum class Held { None, Finite, Infinite };

Held avedevHeld(const double* x, int from, int i)
{
    Held h = Held::Finite;
    for (int k = from; k <= i; ++k) {
        if (isNaN(x[k]))
            return Held::None;
        if (!isValid(x[k]))
            h = Held::Infinite;
    }
    return h;
}

}  // namespace

// The window's sum runs along the series (kept exact by compensation, in
// the stretches above), and the bars since the last NaN and the last
// infinity are counted, so only the deviations are summed per bar: their
// signs follow the mean, which moves every bar, so they have no running
// form. Either mode takes the mean as a pair from the sum, so a window far
// from zero keeps the digits of its deviations; single-bar mode slides the
// sum as whole-series mode does, from the bar its stretch or its run of one
// period and finite values begins. A window holding an infinity takes the
// two-pass definition.
void avedev(const Frame& f, double* y, const double* x, const double* n)
{
    const int i0 = firstValid(x, prefixCount(f));
    if (!f.whole) {
        const int i = f.cur;
        AvedevWindow w;
        if (i < i0 || !avedevWindow(i, n[i], w))
            return;
        const int from = i - w.b + 1;
        const Held held = avedevHeld(x, from, i);
        if (held != Held::Finite) {
            if (held == Held::Infinite)
                avedevOf(x, i, w, y[i]);
            return;
        }
        const int begin = avedevStretchBegin(i, w.a, i0);
        int c = i;
        for (AvedevWindow before; c > begin && avedevWindow(c - 1, n[c - 1], before) && before.a == w.a &&
                                  isValid(x[c - 1 - before.b + 1]);)
            --c;
        CompensatedSum sum;
        avedevFresh(sum, x, c - (std::min(c, w.a - 1) + 1) + 1, c);
        for (int t = c + 1; t <= i; ++t)
            avedevSlide(sum, x, t, w.a);
        y[i] = avedevFrom(x, from, i, w.a, sum);
        return;
    }
    int lastNaN = -1, lastInf = -1;
    for (int k = 0; k < i0; ++k)
        (isNaN(x[k]) ? lastNaN : lastInf) = k;
    CompensatedSum sum;
    DeviationsAcross across(x, y);
    int slid = 0;      // the period of the finite window of the bar before, 0 for none
    int nextBegin = 0;  // the next bar a stretch of that period begins at
    for (int i = i0; i < f.count; ++i) {
        if (isNaN(x[i]))
            lastNaN = i;
        else if (!isValid(x[i]))
            lastInf = i;
        AvedevWindow w;
        if (!avedevWindow(i, n[i], w)) {
            slid = 0;
            continue;
        }
        const int from = i - w.b + 1;
        if (from <= lastNaN || from <= lastInf) {
            slid = 0;
            if (from > lastNaN)
                avedevOf(x, i, w, y[i]);
            continue;
        }
        if (slid == w.a && i != nextBegin) {
            avedevSlide(sum, x, i, w.a);
        } else {
            avedevFresh(sum, x, from, i);
            slid = w.a;
            nextBegin = int(
                std::min<long long>(INT32_MAX, (long long)avedevStretchBegin(i, w.a, i0) + shortStretchOf(w.a)));
        }
        if (w.b != w.a || !across.wait(i, w.a, pairMean(sum.high(), sum.low(), w.a)))
            y[i] = avedevFrom(x, from, i, w.a, sum);
    }
}

}  // namespace Tarvo
