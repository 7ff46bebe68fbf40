#include "formula/functions/statistics.h"

#include "formula/functions/call_hints.h"
#include "formula/functions/eight_lanes.h"
#include "formula/functions/entries.h"
#include "formula/functions/four_lanes.h"
#include "formula/functions/running_sums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#ifdef TARVO_FOUR_LANES
#define TARVO_SPREAD_LANES 1
#endif
#ifdef TARVO_EIGHT_LANES
#define TARVO_SPREAD_WIDE_LANES 1
#endif

namespace Tarvo {

namespace {

// The window of bar i: length m, every value valid, not before first.
bool windowOf(int i, double period, int first, const double* x, int minLength, int& m)
{
    if (!isValid(period) || period < 1.0)
        return false;
    m = double2int(period);
    if (m < minLength || i - m + 1 < first)
        return false;
    for (int k = i - m + 1; k <= i; ++k) {
        if (!isValid(x[k]))
            return false;
    }
    return true;
}

// --- The two-pass definitions (single-bar mode, and every fresh window) ---

double meanOf(const double* x, int lo, int m)
{
    double s = 0;
    for (int k = lo; k < lo + m; ++k)
        s += x[k];
    return s / m;
}

double devsqOf(const double* x, int lo, int m)
{
    const double mean = meanOf(x, lo, m);
    double s = 0;
    for (int k = lo; k < lo + m; ++k)
        s += (x[k] - mean) * (x[k] - mean);
    return s;
}

double slopeOf(const double* x, int lo, int m)
{
    const double tm = (m + 1) / 2.0;
    const double ym = meanOf(x, lo, m);
    double sty = 0, stt = 0;
    for (int k = 0; k < m; ++k) {
        const double dt = (k + 1) - tm;
        sty += dt * (x[lo + k] - ym);
        stt += dt * dt;
    }
    return sty / stt;
}

// --- Running sums ---

constexpr double kUnit = 0x1p-53;  // the unit roundoff of double
// The largest error bound, relative to the result, the running sums may
// carry; past it the window is summed afresh.
constexpr double kTolerance = 0x1p-33;
// The same for the spread statistics: their roundings after the sum add a
// few units, and a square root halves the relative error, so each ends
// within a relative 5e-10 of its sum's exact statistic.
constexpr double kSpreadTolerance = 0x1p-31;
constexpr double kRootTolerance = 0x1p-30;
// A slope below this share of the largest one the window's spread allows
// is held to an absolute bound instead.
constexpr double kSlopeFloor = 0x1p-20;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A window length and what the running forms divide by.
struct Length {
    explicit Length(int length)
        : m(length), inverse(1.0 / length), sampleInverse(1.0 / (length - 1)),
          half((length - 1) / 2.0), stt(length * (double(length) * length - 1) / 12)
    {
    }
    int m;
    double inverse;        // 1/m
    double sampleInverse;  // 1/(m - 1)
    double half;           // (m - 1)/2, the newest bar's t - tm
    double stt;            // sum((t - tm)^2) over t = 1 .. m
};

// Sums over a window [lo, hi] of valid values, shifted by c: d = x - c,
// d*d and, for line fits, (k - k0)*d with k the bar. Beside each sum, the
// sum of the magnitudes of its running results, which bounds the rounding
// of every add and remove since the window was summed afresh (a value is
// removed as the same rounded term it was added as). The shift is the
// window's mean when summed afresh, or its value when all values are
// equal, so that a flat window sums to exact zeros.
template <bool kLine>
class RunningWindow {
public:
    bool held() const { return m_hi >= m_lo; }

    // The shift and the sums with their bounds, for windows slid side by
    // side outside (as slide does).
    struct Sums {
        double c, s1, s2, a1, a2;
    };
    Sums sums() const { return {m_c, m_s1, m_s2, m_a1, m_a2}; }
    // Whether the window last summed afresh holds one value alone: its sums
    // are then exact zeros.
    bool flat() const { return m_flat; }

    void restart(const double* x, int lo, int hi)
    {
        double lowest = x[lo], highest = x[lo];
        for (int k = lo + 1; k <= hi; ++k) {
            lowest = std::min(lowest, x[k]);
            highest = std::max(highest, x[k]);
        }
        m_flat = lowest == highest;
        m_c = m_flat ? lowest : meanOf(x, lo, hi - lo + 1);
        m_lo = lo;
        m_hi = hi;
        m_k0 = lo;
        m_s1 = m_s2 = m_sw = m_a1 = m_a2 = m_aw = 0;
        for (int k = lo; k <= hi; ++k)
            add(x[k], k);
    }

    // One bar on at both ends: the entering and the leaving term go in as
    // one difference, whose rounding is bounded with the others.
    void slide(const double* x, int hi, int m)
    {
        const int out = hi - m;
        const double din = x[hi] - m_c, dout = x[out] - m_c;
        const double dd = din - dout, dq = din * din - dout * dout;
        m_s1 += dd;
        m_s2 += dq;
        m_a1 += std::fabs(m_s1) + std::fabs(dd);
        m_a2 += std::fabs(m_s2) + std::fabs(dq);
        if (kLine) {
            const double dw = (hi - m_k0) * din - (out - m_k0) * dout;
            m_sw += dw;
            m_aw += std::fabs(m_sw) + std::fabs(dw);
        }
        m_lo = out + 1;
        m_hi = hi;
    }

    // The window [lo, hi] (hi not before the one held) by adding and
    // removing values; false when summing it afresh is no dearer.
    bool moveTo(const double* x, int lo, int hi)
    {
        if (!held() || lo > m_hi)
            return false;
        const int added = (hi - m_hi) + std::max(0, m_lo - lo);
        const int removed = std::max(0, lo - m_lo);
        if (added + removed >= hi - lo + 1)
            return false;
        for (int k = m_hi + 1; k <= hi; ++k)
            add(x[k], k);
        for (int k = m_lo - 1; k >= lo; --k)
            add(x[k], k);
        for (int k = m_lo; k < lo; ++k)
            remove(x[k], k);
        m_lo = lo;
        m_hi = hi;
        return true;
    }

    // The sum of squared deviations, and whether its error bound is within
    // the tolerance: 2u (a2 + 6 (|s2| + p) + 2 |s1| a1 / m) + 2 (u a1)^2 / m
    // at most tolerance times the sum.
    double devsq(const Length& n) const { return m_s2 - m_s1 * m_s1 * n.inverse; }
    bool devsqSound(const Length& n, double tolerance = kTolerance) const
    {
        const double k = 2 * kUnit / tolerance;
        const double p = m_s1 * m_s1 * n.inverse;
        const double e = k * (m_a2 + 6 * (std::fabs(m_s2) + p) + m_a1 * n.inverse * (2 * std::fabs(m_s1) + kUnit * m_a1));
        return e <= m_s2 - p && e < kInf;
    }

    // The mean, and sum((t - tm) * (x - mean)) over t = 1 .. m.
    double mean(const Length& n) const { return m_c + m_s1 * n.inverse; }
    double sxy(const Length& n) const { return m_sw - weight(n) * m_s1; }
    // Whether the line's error bounds are within the tolerance: of sxy
    // against its own size or the floor, and (withMean) of the mean.
    bool lineSound(const Length& n, bool withMean) const
    {
        if (!devsqSound(n))
            return false;
        const double v = std::max(0.0, devsq(n));
        const double w = weight(n);
        const double s = sxy(n);
        const double sumAbs = std::sqrt(n.m * std::fabs(m_s2));  // bounds sum(|d|)
        const double e1 = kUnit * (m_a1 + sumAbs);
        const double ew = kUnit * (m_aw + 2.0 * (m_hi - m_k0 + 1) * sumAbs);
        const double e = 2 * (ew + std::fabs(w) * e1 + 2 * kUnit * (std::fabs(w * m_s1) + std::fabs(s)));
        if (!(e <= kTolerance * (std::fabs(s) + kSlopeFloor * std::sqrt(n.stt * v)) && e < kInf))
            return false;
        return !withMean || 2 * e1 <= kTolerance * (std::fabs(n.m * m_c + m_s1) + std::sqrt(n.m * v));
    }

private:
    // t - tm = (k - k0) - weight for the bar k of the window held.
    double weight(const Length& n) const { return (m_lo - m_k0) + n.half; }

    void add(double v, int k)
    {
        const double d = v - m_c;
        m_s1 += d;
        m_a1 += std::fabs(m_s1);
        m_s2 += d * d;
        m_a2 += std::fabs(m_s2);
        if (kLine) {
            m_sw += (k - m_k0) * d;
            m_aw += std::fabs(m_sw);
        }
    }
    void remove(double v, int k)
    {
        const double d = v - m_c;
        m_s1 -= d;
        m_a1 += std::fabs(m_s1);
        m_s2 -= d * d;
        m_a2 += std::fabs(m_s2);
        if (kLine) {
            m_sw -= (k - m_k0) * d;
            m_aw += std::fabs(m_sw);
        }
    }

    int m_lo = 0, m_hi = -1, m_k0 = 0;
    bool m_flat = false;
    double m_c = 0;
    double m_s1 = 0, m_s2 = 0, m_sw = 0;
    double m_a1 = 0, m_a2 = 0, m_aw = 0;
};

// A statistic of the squared deviations: its value from their sum, the
// two-pass form dividing as defined, the running one by the inverses.
enum class SpreadKind { Devsq, Varp, Var, Stdp, Std };

template <SpreadKind kKind>
struct Spread {
    static constexpr bool kLine = false;
    static constexpr int kMinLength = 1;
    static double twoPass(const double* x, int lo, int m)
    {
        const double v = devsqOf(x, lo, m);
        switch (kKind) {
        case SpreadKind::Devsq: return v;
        case SpreadKind::Varp: return v / m;
        case SpreadKind::Var: return v / (m - 1);
        case SpreadKind::Stdp: return std::sqrt(v / m);
        case SpreadKind::Std: return std::sqrt(v / (m - 1));
        }
        return v;
    }
    static constexpr double kTol =
        kKind == SpreadKind::Stdp || kKind == SpreadKind::Std ? kRootTolerance : kSpreadTolerance;
    static bool sound(const RunningWindow<false>& w, const Length& n) { return w.devsqSound(n, kTol); }
    static double running(const RunningWindow<false>& w, const Length& n)
    {
        const double v = w.devsq(n);
        switch (kKind) {
        case SpreadKind::Devsq: return v;
        case SpreadKind::Varp: return v * n.inverse;
        case SpreadKind::Var: return v * n.sampleInverse;
        case SpreadKind::Stdp: return std::sqrt(v * n.inverse);
        case SpreadKind::Std: return std::sqrt(v * n.sampleInverse);
        }
        return v;
    }
};

struct SlopeLine {
    static constexpr bool kLine = true;
    static constexpr int kMinLength = 2;
    static double twoPass(const double* x, int lo, int m) { return slopeOf(x, lo, m); }
    static bool sound(const RunningWindow<true>& w, const Length& n) { return w.lineSound(n, false); }
    static double running(const RunningWindow<true>& w, const Length& n) { return w.sxy(n) / n.stt; }
};

struct ForcastLine {
    static constexpr bool kLine = true;
    static constexpr int kMinLength = 2;
    static double twoPass(const double* x, int lo, int m)
    {
        return meanOf(x, lo, m) + slopeOf(x, lo, m) * (m - (m + 1) / 2.0);
    }
    static bool sound(const RunningWindow<true>& w, const Length& n) { return w.lineSound(n, true); }
    static double running(const RunningWindow<true>& w, const Length& n)
    {
        return w.mean(n) + w.sxy(n) / n.stt * n.half;
    }
};

// The value of a window just summed afresh into w: the two-pass one, or of
// a flat window the running one from its sums of exact zeros (where the
// two-pass mean may round off the value).
template <class Stat, class Window>
double freshValue(const Window& w, const double* x, int lo, const Length& n)
{
    return w.flat() ? Stat::running(w, n) : Stat::twoPass(x, lo, n.m);
}

#ifdef TARVO_SPREAD_LANES

__attribute__((target("avx"))) inline __m256d magnitude(__m256d v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }

// What the lanes of a spread statistic multiply and compare by.
struct SpreadConstants {
    __m256d inv, sampleInv, unit, bound, inf, six, two;
};
__attribute__((target("avx"))) inline SpreadConstants spreadConstants(const Length& n, double tolerance)
{
    return {_mm256_set1_pd(n.inverse), _mm256_set1_pd(n.sampleInverse), _mm256_set1_pd(kUnit),
            _mm256_set1_pd(2 * kUnit / tolerance), _mm256_set1_pd(kInf), _mm256_set1_pd(6), _mm256_set1_pd(2)};
}

// RunningWindow::sums of four lanes.
struct SpreadSums {
    __m256d c, s1, s2, a1, a2;
};

// The lanes' sums and the bar's values after restartLanes.
struct SpreadRestart {
    SpreadSums v;
    __m256d r;
};

// Lanes whose bound failed at bar t (bit j of sound clear) summed afresh
// by restart(j, t, sums), which gives the fresh value: it takes the place
// of the running one in r. Taken by value, so that the sums stay in
// registers along the lanes.
template <class Restart>
__attribute__((target("avx"), noinline)) SpreadRestart restartLanes(SpreadSums v, __m256d r, int sound, int t,
                                                                    Restart& restart)
{
    alignas(32) double c[kLanes], s1[kLanes], s2[kLanes], a1[kLanes], a2[kLanes], got[kLanes];
    _mm256_store_pd(c, v.c), _mm256_store_pd(s1, v.s1), _mm256_store_pd(s2, v.s2);
    _mm256_store_pd(a1, v.a1), _mm256_store_pd(a2, v.a2), _mm256_store_pd(got, r);
    for (int j = 0; j < kLanes; ++j) {
        if (!((sound >> j) & 1)) {
            RunningWindow<false>::Sums sums;
            got[j] = restart(j, t, sums);
            c[j] = sums.c, s1[j] = sums.s1, s2[j] = sums.s2, a1[j] = sums.a1, a2[j] = sums.a2;
        }
    }
    return {{_mm256_load_pd(c), _mm256_load_pd(s1), _mm256_load_pd(s2), _mm256_load_pd(a1), _mm256_load_pd(a2)},
            _mm256_load_pd(got)};
}

// The sums of every lane one bar on, as RunningWindow::slide moves them,
// with what the bound and the value are made of.
struct SpreadSlid {
    __m256d m1, m2;     // |s1| and |s2|
    __m256d p, spread;  // s1*s1/m and s2 - p
};
__attribute__((target("avx"), always_inline)) inline SpreadSlid slideSums(SpreadSums& v, __m256d xin,
                                                                          __m256d xout, const SpreadConstants& k)
{
    const __m256d din = _mm256_sub_pd(xin, v.c), dout = _mm256_sub_pd(xout, v.c);
    const __m256d dd = _mm256_sub_pd(din, dout);
    const __m256d dq = _mm256_sub_pd(_mm256_mul_pd(din, din), _mm256_mul_pd(dout, dout));
    v.s1 = _mm256_add_pd(v.s1, dd);
    v.s2 = _mm256_add_pd(v.s2, dq);
    const __m256d m1 = magnitude(v.s1), m2 = magnitude(v.s2);
    v.a1 = _mm256_add_pd(v.a1, _mm256_add_pd(m1, magnitude(dd)));
    v.a2 = _mm256_add_pd(v.a2, _mm256_add_pd(m2, magnitude(dq)));
    const __m256d p = _mm256_mul_pd(_mm256_mul_pd(v.s1, v.s1), k.inv);
    return {m1, m2, p, _mm256_sub_pd(v.s2, p)};
}

// devsqSound's test in every lane (bit j for lane j) from a1, a2 and the
// terms |s1|, |s2|, p and the spread it is held against.
__attribute__((target("avx"), always_inline)) inline int spreadSound(const SpreadSums& v, const SpreadSlid& w,
                                                                     const SpreadConstants& k)
{
    const __m256d tail = _mm256_mul_pd(_mm256_mul_pd(v.a1, k.inv),
                                       _mm256_add_pd(_mm256_mul_pd(k.two, w.m1), _mm256_mul_pd(k.unit, v.a1)));
    const __m256d e =
        _mm256_mul_pd(k.bound, _mm256_add_pd(_mm256_add_pd(v.a2, _mm256_mul_pd(k.six, _mm256_add_pd(w.m2, w.p))), tail));
    return _mm256_movemask_pd(
        _mm256_and_pd(_mm256_cmp_pd(e, w.spread, _CMP_LE_OQ), _mm256_cmp_pd(e, k.inf, _CMP_LT_OQ)));
}

// Spread::running in every lane.
template <SpreadKind kKind>
__attribute__((target("avx"), always_inline)) inline __m256d spreadValue(__m256d spread, const SpreadConstants& k)
{
    switch (kKind) {
    case SpreadKind::Devsq: return spread;
    case SpreadKind::Varp: return _mm256_mul_pd(spread, k.inv);
    case SpreadKind::Var: return _mm256_mul_pd(spread, k.sampleInv);
    case SpreadKind::Stdp: return _mm256_sqrt_pd(_mm256_mul_pd(spread, k.inv));
    case SpreadKind::Std: return _mm256_sqrt_pd(_mm256_mul_pd(spread, k.sampleInv));
    }
    return spread;
}

// One bar on in every lane from the raw entering and leaving values: the
// adds, bounds and tests of RunningWindow::slide, devsqSound and
// Spread::running in their order. Returns the values of bar t, a lane
// whose bound fails summed afresh by restart.
template <SpreadKind kKind, class Restart>
__attribute__((target("avx"))) inline __m256d spreadBar(SpreadSums& v, __m256d xin, __m256d xout,
                                                         const SpreadConstants& k, int t, Restart& restart)
{
    const SpreadSlid w = slideSums(v, xin, xout, k);
    const int sound = spreadSound(v, w, k);
    __m256d r = spreadValue<kKind>(w.spread, k);
    if (__builtin_expect(sound != (1 << kLanes) - 1, 0)) {
        const SpreadRestart fresh = restartLanes(v, r, sound, t, restart);
        v = fresh.v;
        r = fresh.r;
    }
    return r;
}

// Four bars of every lane slid as spreadBar slides them, with one bound
// for the four: devsqSound's test on the largest terms it grows with,
// against the least spread. Every term only grows with its inputs
// (rounding included), so where the four-bar test holds every bar's own
// holds; a sum gone infinite or NaN carries into a1 or a2 and fails it.
// Returns false, v then to be slid again bar by bar, when it fails.
template <SpreadKind kKind>
__attribute__((target("avx"))) inline bool spreadFourBars(SpreadSums& v, const __m256d* xin, const __m256d* xout,
                                                          const SpreadConstants& k, __m256d* r)
{
    SpreadSlid most = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), k.inf};
    for (int b = 0; b < kLanes; ++b) {
        const SpreadSlid w = slideSums(v, xin[b], xout[b], k);
        most.m1 = _mm256_max_pd(most.m1, w.m1);
        most.m2 = _mm256_max_pd(most.m2, w.m2);
        most.p = _mm256_max_pd(most.p, w.p);
        most.spread = _mm256_min_pd(most.spread, w.spread);
        r[b] = spreadValue<kKind>(w.spread, k);
    }
    return spreadSound(v, most, k) == (1 << kLanes) - 1;
}

// Four stretches of m-bar windows in lanes: in each lane the same
// adds, bounds and tests as one stretch alone, in the same order, so the
// same bits. A lane whose bound fails is summed afresh, as alone. Four
// bars of every lane are read and written at a time.
template <SpreadKind kKind>
__attribute__((target("avx"))) void spreadLanes(const LaneRows given, int m, const Length& n)
{
    const LaneRows rows = given;  // kept in registers along the lanes
    const int stretch = stretchOf(m);
    const SpreadConstants k = spreadConstants(n, Spread<kKind>::kTol);
    RunningWindow<false> w[kLanes];
    // Lane j's window of bar t summed afresh, its bars counted from the
    // lane's first.
    auto restart = [&](int j, int t, RunningWindow<false>::Sums& sums) {
        w[j].restart(rows.in[j], t - m + 1, t);
        sums = w[j].sums();
        return freshValue<Spread<kKind>>(w[j], rows.in[j], t - m + 1, n);
    };
    alignas(32) double c[kLanes], s1[kLanes], s2[kLanes], a1[kLanes], a2[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        RunningWindow<false>::Sums sums;
        rows.out[j][0] = restart(j, 0, sums);
        c[j] = sums.c, s1[j] = sums.s1, s2[j] = sums.s2, a1[j] = sums.a1, a2[j] = sums.a2;
    }
    SpreadSums v = {_mm256_load_pd(c), _mm256_load_pd(s1), _mm256_load_pd(s2), _mm256_load_pd(a1),
                    _mm256_load_pd(a2)};
    // slideLanes' walk, four bars at a time under one bound; where it
    // fails, bar by bar (kept apart from slideLanes: a callback for the
    // four bars made this loop 6% slower).
    int t = 1;
    for (; t + kLanes <= stretch; t += kLanes) {
        __m256d xin[kLanes], xout[kLanes], r[kLanes];
        loadColumns(rows.in, t, xin);
        loadColumns(rows.gone, t, xout);
        const SpreadSums before = v;
        if (__builtin_expect(!spreadFourBars<kKind>(v, xin, xout, k, r), 0)) {
            v = before;
            for (int b = 0; b < kLanes; ++b)
                r[b] = spreadBar<kKind>(v, xin[b], xout[b], k, t + b, restart);
        }
        storeColumns(rows.out, t, r);
    }
    for (; t < stretch; ++t)
        storeColumn(rows.out, t, spreadBar<kKind>(v, column(rows.in, t), column(rows.gone, t), k, t, restart));
}

#endif

#ifdef TARVO_SPREAD_WIDE_LANES

// spreadConstants, SpreadSums and spreadBar in eight lanes: the same
// operations in the same order.
struct WideSpreadConstants {
    __m512d inv, sampleInv, unit, bound, inf, six, two;
};
TARVO_WIDE inline WideSpreadConstants wideSpreadConstants(const Length& n, double tolerance)
{
    return {_mm512_set1_pd(n.inverse), _mm512_set1_pd(n.sampleInverse), _mm512_set1_pd(kUnit),
            _mm512_set1_pd(2 * kUnit / tolerance), _mm512_set1_pd(kInf), _mm512_set1_pd(6), _mm512_set1_pd(2)};
}

struct WideSpreadSums {
    __m512d c, s1, s2, a1, a2;
};

struct WideSpreadRestart {
    WideSpreadSums v;
    __m512d r;
};

template <class Restart>
TARVO_WIDE __attribute__((noinline)) WideSpreadRestart restartWideLanes(WideSpreadSums v, __m512d r, unsigned sound,
                                                                        int t, Restart& restart)
{
    alignas(64) double c[kWideLanes], s1[kWideLanes], s2[kWideLanes], a1[kWideLanes], a2[kWideLanes],
        got[kWideLanes];
    _mm512_store_pd(c, v.c), _mm512_store_pd(s1, v.s1), _mm512_store_pd(s2, v.s2);
    _mm512_store_pd(a1, v.a1), _mm512_store_pd(a2, v.a2), _mm512_store_pd(got, r);
    for (int j = 0; j < kWideLanes; ++j) {
        if (!((sound >> j) & 1)) {
            RunningWindow<false>::Sums sums;
            got[j] = restart(j, t, sums);
            c[j] = sums.c, s1[j] = sums.s1, s2[j] = sums.s2, a1[j] = sums.a1, a2[j] = sums.a2;
        }
    }
    return {{_mm512_load_pd(c), _mm512_load_pd(s1), _mm512_load_pd(s2), _mm512_load_pd(a1), _mm512_load_pd(a2)},
            _mm512_load_pd(got)};
}

template <SpreadKind kKind, class Restart>
TARVO_WIDE inline __m512d spreadWideBar(WideSpreadSums& v, __m512d xin, __m512d xout, const WideSpreadConstants& k,
                                        int t, Restart& restart)
{
    const __m512d din = _mm512_sub_pd(xin, v.c), dout = _mm512_sub_pd(xout, v.c);
    const __m512d dd = _mm512_sub_pd(din, dout);
    const __m512d dq = _mm512_sub_pd(_mm512_mul_pd(din, din), _mm512_mul_pd(dout, dout));
    v.s1 = _mm512_add_pd(v.s1, dd);
    v.s2 = _mm512_add_pd(v.s2, dq);
    v.a1 = _mm512_add_pd(v.a1, _mm512_add_pd(wideMagnitude(v.s1), wideMagnitude(dd)));
    v.a2 = _mm512_add_pd(v.a2, _mm512_add_pd(wideMagnitude(v.s2), wideMagnitude(dq)));
    const __m512d p = _mm512_mul_pd(_mm512_mul_pd(v.s1, v.s1), k.inv);
    const __m512d spread = _mm512_sub_pd(v.s2, p);
    const __m512d tail = _mm512_mul_pd(_mm512_mul_pd(v.a1, k.inv),
                                       _mm512_add_pd(_mm512_mul_pd(k.two, wideMagnitude(v.s1)), _mm512_mul_pd(k.unit, v.a1)));
    const __m512d e = _mm512_mul_pd(
        k.bound, _mm512_add_pd(_mm512_add_pd(v.a2, _mm512_mul_pd(k.six, _mm512_add_pd(wideMagnitude(v.s2), p))), tail));
    const unsigned sound = _mm512_cmp_pd_mask(e, spread, _CMP_LE_OQ) & _mm512_cmp_pd_mask(e, k.inf, _CMP_LT_OQ);
    __m512d r = spread;
    switch (kKind) {
    case SpreadKind::Devsq: break;
    case SpreadKind::Varp: r = _mm512_mul_pd(spread, k.inv); break;
    case SpreadKind::Var: r = _mm512_mul_pd(spread, k.sampleInv); break;
    case SpreadKind::Stdp: r = _mm512_maskz_sqrt_pd(kAllLanes, _mm512_mul_pd(spread, k.inv)); break;
    case SpreadKind::Std: r = _mm512_maskz_sqrt_pd(kAllLanes, _mm512_mul_pd(spread, k.sampleInv)); break;
    }
    if (__builtin_expect(sound != (1u << kWideLanes) - 1, 0)) {
        const WideSpreadRestart fresh = restartWideLanes(v, r, sound, t, restart);
        v = fresh.v;
        r = fresh.r;
    }
    return r;
}

// spreadLanes over eight stretches.
template <SpreadKind kKind>
TARVO_WIDE void spreadWideLanes(const WideRows given, int m, const Length& n)
{
    const WideRows rows = given;
    const int stretch = stretchOf(m);
    const WideSpreadConstants k = wideSpreadConstants(n, Spread<kKind>::kTol);
    RunningWindow<false> w[kWideLanes];
    auto restart = [&](int j, int t, RunningWindow<false>::Sums& sums) {
        w[j].restart(rows.in[j], t - m + 1, t);
        sums = w[j].sums();
        return freshValue<Spread<kKind>>(w[j], rows.in[j], t - m + 1, n);
    };
    alignas(64) double c[kWideLanes], s1[kWideLanes], s2[kWideLanes], a1[kWideLanes], a2[kWideLanes];
    for (int j = 0; j < kWideLanes; ++j) {
        RunningWindow<false>::Sums sums;
        rows.out[j][0] = restart(j, 0, sums);
        c[j] = sums.c, s1[j] = sums.s1, s2[j] = sums.s2, a1[j] = sums.a1, a2[j] = sums.a2;
    }
    WideSpreadSums v = {_mm512_load_pd(c), _mm512_load_pd(s1), _mm512_load_pd(s2), _mm512_load_pd(a1),
                        _mm512_load_pd(a2)};
    slideWideLanes(rows, m, 1, stretch, [&](__m512d xin, __m512d xout, int t) TARVO_WIDE {
        return spreadWideBar<kKind>(v, xin, xout, k, t, restart);
    });
}

#endif

// The spread statistics slide their stretches in lanes; the lines do not.
template <class Stat>
struct Lanes {
    static constexpr bool kSpread = false;
};
template <SpreadKind kKind>
struct Lanes<Spread<kKind>> {
    static constexpr bool kSpread = true;
    static constexpr SpreadKind kind = kKind;
};

// Whether the statistic and the processor slide stretches in lanes.
template <class Stat>
bool hasLanes()
{
#ifdef TARVO_SPREAD_LANES
    if constexpr (Lanes<Stat>::kSpread)
        return avxSideBySide();
#endif
    return false;
}

// Whether the statistic and the processor slide stretches in eight lanes.
template <class Stat>
bool hasWideLanes()
{
#ifdef TARVO_SPREAD_WIDE_LANES
    if constexpr (Lanes<Stat>::kSpread)
        return avx512SideBySide();
#endif
    return false;
}

// One group of kWideLanes stretches from bar `from` in lanes (hasWideLanes
// holds).
template <class Stat>
void groupInWideLanes([[maybe_unused]] const double* x, [[maybe_unused]] double* y, [[maybe_unused]] int from,
                      [[maybe_unused]] int m, [[maybe_unused]] const Length& n)
{
#ifdef TARVO_SPREAD_WIDE_LANES
    if constexpr (Lanes<Stat>::kSpread)
        spreadWideLanes<Lanes<Stat>::kind>(WideRows(x, y, from, stretchOf(m), m), m, n);
#endif
}

// One group of kLanes stretches from bar `from` in lanes, or (count given)
// the two to four stretches from there to the end (hasLanes holds).
template <class Stat>
void groupInLanes([[maybe_unused]] const double* x, [[maybe_unused]] double* y, [[maybe_unused]] int from,
                  [[maybe_unused]] int m, [[maybe_unused]] const Length& n, [[maybe_unused]] int count = -1)
{
#ifdef TARVO_SPREAD_LANES
    if constexpr (Lanes<Stat>::kSpread) {
        if (count < 0) {
            spreadLanes<Lanes<Stat>::kind>(LaneRows(x, y, from, stretchOf(m), m), m, n);
        } else {
            slideTail(x, y, from, stretchOf(m), m, count,
                      [m, &n](const LaneRows& rows) { spreadLanes<Lanes<Stat>::kind>(rows, m, n); });
        }
    }
#endif
}

// Whole-series mode: one pass, the window's sums carried from bar to bar.
// A window summed afresh (the first, one after a gap, one whose sums moved
// further than a fresh sum costs, the first of a stretch, or one whose error
// bound grew past the tolerance) gives the two-pass value itself, or a flat
// one its exact zeros.
template <class Stat, bool NumberPeriod = false>
void wholeSeries(const Frame& f, double* y, const double* x, const double* n)
{
    const int first = firstValid(x, f.count);
    RunningWindow<Stat::kLine> w;
    auto fresh = [&](int lo, int i, const Length& n) {
        w.restart(x, lo, i);
        y[i] = freshValue<Stat>(w, x, lo, n);
    };
    // A number spread over the bars has the same bits throughout.
    if (NumberPeriod ? f.count > 0 : all_same_bits(n, f.count)) {
        const double period = n[0];
        const int m = isValid(period) && period >= 1.0 ? double2int(period) : 0;
        if (m < Stat::kMinLength || m > f.count - first) {
            unwritten(f, y, 0, f.count);
            return;
        }
        // Without gaps every window from the m-th bar on is complete, one
        // bar on from the last. Each span is checked for gaps just before
        // it slides, while its values are read anyway; at the first gap the
        // series goes the per-bar way from its start.
        int valid = first;  // x[first, valid) are valid
        auto validTo = [&](int to) {
            if (firstInvalid(x, valid, to) < to)
                return false;
            valid = to;
            return true;
        };
        const Length length(m);
        const int stretch = stretchOf(m);
        const long long group = (long long)kLanes * stretch;
        const bool lanes = hasLanes<Stat>();
        bool gaps = false;
        int s = first + m - 1;
        // Groups of eight stretches where the processor allows, then of four.
        const long long wideGroup = (long long)kWideLanes * stretch;
        for (const bool wide = hasWideLanes<Stat>(); wide && f.count - s >= wideGroup; s += wideGroup) {
            if ((gaps = !validTo(int(s + wideGroup))))
                break;
            groupInWideLanes<Stat>(x, y, s, m, length);
        }
        for (; lanes && !gaps && f.count - s >= group; s += group) {
            if ((gaps = !validTo(int(s + group))))
                break;
            groupInLanes<Stat>(x, y, s, m, length);
        }
        // Fewer than a group left without gaps: two to four stretches, the
        // last one cut by the end.
        if (lanes && !gaps && f.count - s > stretch) {
            if (!(gaps = !validTo(f.count))) {
                groupInLanes<Stat>(x, y, s, m, length, f.count);
                s = f.count;
            }
        }
        for (; !gaps && s < f.count; s += stretch) {
            const int end = std::min(f.count, s + stretch);
            if ((gaps = !validTo(end)))
                break;
            fresh(s - m + 1, s, length);
            for (int i = s + 1; i < end; ++i) {
                w.slide(x, i, m);
                if (Stat::sound(w, length))
                    y[i] = Stat::running(w, length);
                else
                    fresh(i - m + 1, i, length);
            }
        }
        if (!gaps) {
            unwritten(f, y, 0, first + m - 1);
            return;
        }
        w = RunningWindow<Stat::kLine>();
    }
    // Per-bar periods or gaps: the last invalid bar at or before i bounds
    // the windows that can be complete.
    unwritten(f, y, 0, first);
    int lastInvalid = first - 1;
    for (int i = first; i < f.count; ++i) {
        if (!isValid(x[i]))
            lastInvalid = i;
        const double period = n[i];
        if (!isValid(period) || period < 1.0) {
            unwritten(f, y, i, i + 1);
            continue;
        }
        const int m = double2int(period);
        const int lo = i - m + 1;
        if (m < Stat::kMinLength || lo < first || lo <= lastInvalid) {
            unwritten(f, y, i, i + 1);
            continue;
        }
        const Length length(m);
        if (w.moveTo(x, lo, i) && Stat::sound(w, length))
            y[i] = Stat::running(w, length);
        else
            fresh(lo, i, length);
    }
}

template <class Stat, bool NumberPeriod = false>
void eachWindow(const Frame& f, double* y, const double* x, const double* n)
{
    if (f.whole) {
        wholeSeries<Stat, NumberPeriod>(f, y, x, n);
        return;
    }
    if (f.cur < 0 || f.cur >= f.count)
        return;
    const int first = firstValid(x, f.cur + 1);
    int m;
    if (windowOf(f.cur, n[f.cur], first, x, Stat::kMinLength, m))
        y[f.cur] = Stat::twoPass(x, f.cur - m + 1, m);
}

}  // namespace

void devsq(const Frame& f, double* y, const double* x, const double* n) { eachWindow<Spread<SpreadKind::Devsq>>(f, y, x, n); }
void varp(const Frame& f, double* y, const double* x, const double* n) { eachWindow<Spread<SpreadKind::Varp>>(f, y, x, n); }
void var(const Frame& f, double* y, const double* x, const double* n) { eachWindow<Spread<SpreadKind::Var>>(f, y, x, n); }
void stdp(const Frame& f, double* y, const double* x, const double* n) { eachWindow<Spread<SpreadKind::Stdp>>(f, y, x, n); }
void stdev(const Frame& f, double* y, const double* x, const double* n) { eachWindow<Spread<SpreadKind::Std>>(f, y, x, n); }
void stdevNumberPeriod(const Frame& f, double* y, const double* x, const double* n)
{
    eachWindow<Spread<SpreadKind::Std>, true>(f, y, x, n);
}
void forcast(const Frame& f, double* y, const double* x, const double* n) { eachWindow<ForcastLine>(f, y, x, n); }
void slope(const Frame& f, double* y, const double* x, const double* n) { eachWindow<SlopeLine>(f, y, x, n); }

long Devsq(E* e, D* r, D* x, D* n) { devsq(frameWritingAll(e), r, x, n); return 0; }
long Varp(E* e, D* r, D* x, D* n) { varp(frameWritingAll(e), r, x, n); return 0; }
long Var(E* e, D* r, D* x, D* n) { var(frameWritingAll(e), r, x, n); return 0; }
long Stdp(E* e, D* r, D* x, D* n) { stdp(frameWritingAll(e), r, x, n); return 0; }
long Std(E* e, D* r, D* x, D* n) { (announcedNumber(n) ? stdevNumberPeriod : stdev)(frameWritingAll(e), r, x, n); return 0; }
long Forcast(E* e, D* r, D* x, D* n) { forcast(frameOf(e), r, x, n); return 0; }
long Slope(E* e, D* r, D* x, D* n) { slope(frameOf(e), r, x, n); return 0; }

}  // namespace Tarvo
