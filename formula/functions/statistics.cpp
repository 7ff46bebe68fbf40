#include "formula/functions/statistics.h"

#include "formula/functions/call_hints.h"
#include "formula/functions/eight_lanes.h"
#include "formula/functions/entries.h"
#include "formula/functions/exact_sums.h"
#include "formula/functions/four_lanes.h"
#include "formula/functions/running_sums.h"
#include "formula/functions/slid_memo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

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
    m = isValid(period) ? windowBars(period) : 0;
    if (m < 1 || m < minLength || i - m + 1 < first)
        return false;
    for (int k = i - m + 1; k <= i; ++k) {
        if (!isValid(x[k]))
            return false;
    }
    return true;
}

// --- The plain two-pass forms: for windows whose squares overflow, and
// line windows too long for exact weights ---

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

// --- Exact window sums ---
//
// A window's sums of d = x - c (c a shift), of d*d and, for lines, of
// (k - lo)*d with k the bar and lo the window's first are kept exactly:
// each add leaves its rest in a second sum, and a bound on what adding the
// rests rounded off grows beside them. The statistics are then worked out from the pairs
// with the cancellations done exactly, and a bound on their error before
// the last rounding. A value whose bound stays within the tolerance below
// is within a few units of roundoff of its window's exact statistic,
// outliers, offsets and drift included; past it (mostly once a far-off
// value has left the window) the window is summed afresh.

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTolerance = 2 * kUnit;
// Line windows up to this length keep exact weights and divisors; longer
// ones take the two-pass form.
constexpr int kLongestExactLine = 1 << 24;

// A window length and what the statistics divide by.
struct Length {
    explicit Length(int length)
        : m(length), count(length), inverse(1.0 / length), sampleInverse(1.0 / (length - 1)),
          pairs(double(length) * (length + 1)), pairsInverse(1.0 / pairs), half(pairs / 2), halfInverse(1.0 / half),
          sixths(double(length - 1) * length * (length + 1) / 6),
          reach(40 * kUnit * kUnit * squared(double(length) + shortStretchOf(length) + 2.5)),
          weightedReach(16 * kUnit * kUnit * cubed(double(length) + shortStretchOf(length) + 3) * (length + 3) / pairs +
                        4 * kUnit * kUnit / length),
          small(length < (1 << 26)), smallPairs(pairs < double(1 << 26))
    {
    }
    static double squared(double v) { return v * v; }
    static double cubed(double v) { return v * v * v; }
    int m;
    double count;          // m
    double inverse;        // 1/m
    double sampleInverse;  // 1/(m - 1)
    double pairs;          // m(m + 1)
    double pairsInverse;   // 1/(m(m + 1))
    double half;           // m(m + 1)/2, WMA's sum of weights
    double halfInverse;    // 1/half
    double sixths;         // (m - 1)m(m + 1)/6, twice sum((t - tm)^2)
    double reach;          // 40 u^2 (K + 2.5)^2, K the most adds spread sums take (devsqOfSums)
    double weightedReach;  // 16 u^2 (K + 3)^3 (m + 3) / (m(m + 1)) + 4 u^2 / m, the same K (weightedValue)
    bool small;            // m takes no split in an exact product
    bool smallPairs;       // nor m(m + 1)
};

// A value and a bound on its error before its last rounding.
template <class V>
struct Bounded {
    V value, error;
};

// The spread statistics' sums: sum(d) as s1 + e1 and sum(d*d) as s2 + e2
// over the window's shares below, and the largest |s2| or d*d met since the
// window was summed afresh (devsqOfSums says what they bound).
template <class V>
struct SpreadSums {
    V c, s1, e1, s2, e2, largest;
};

// One value's share: d + dl == x - c exactly, and q + ql == (x - c)^2 but
// for a few u^2 q (ql's own rounding and dl^2).
template <class V>
struct SpreadTerm {
    V d, dl, q, ql;
};

// How lanes take the exact parts of their sums, every road with the same
// bits: Split as any processor does; Fused, the rests of products in one
// fused multiply-subtract (the lanes' values far from overflow and
// underflow); Near, also x - c in one subtraction, exact as the values lie
// near one another (nearByOf).
enum class Road { Split, Fused, Near };

template <Road kRoad = Road::Split, class V>
TARVO_EXACT SpreadTerm<V> spreadTerm(const V& x, const V& c)
{
#ifdef TARVO_FOUR_LANES
    if constexpr (kRoad == Road::Near) {
        // x - c exact: no rest to carry (a rest of zero adds nothing).
        const V d = x - c;
        const Exact<V> q = fusedSquare(d);
        return {d, V{}, q.hi, q.lo};
    }
#endif
    const Exact<V> d = twoSum(x, -c);
#ifdef TARVO_FOUR_LANES
    if constexpr (kRoad == Road::Fused) {
        const Exact<V> q = fusedSquare(d.hi);
        return {d.hi, d.lo, q.hi, q.lo + 2.0 * (d.hi * d.lo)};
    }
#endif
    const Exact<V> q = twoSquare(d.hi);
    return {d.hi, d.lo, q.hi, q.lo + 2.0 * (d.hi * d.lo)};
}

// sum(d) as s1 + e1 one value on at both ends: in = x(in) - c enters and
// out = x(out) - c leaves (either may be zero), each as a pair. A value
// leaves as the very pair it entered as, so only the adds of the rests
// round, and r1 grows by what they may (unless the sums are for one value
// alone, kBound false: the sums come out the same).
template <bool kBound = true, class V>
TARVO_EXACT void slideFirst(V& s1, V& e1, V& r1, Exact<V> in, Exact<V> out)
{
    const Exact<V> a = twoSum(in.hi, -out.hi);
    const Exact<V> n1 = twoSum(s1, a.hi);
    s1 = n1.hi;
    e1 = e1 + ((n1.lo + a.lo) + (in.lo - out.lo));
    if (kBound)
        r1 = r1 + (magnitude(e1) + kUnit * (4.0 * magnitude(s1) + 7.0 * (magnitude(in.hi) + magnitude(out.hi))));
}

// The larger of a and b (b where either is NaN).
template <class V>
TARVO_EXACT V larger(const V& a, const V& b)
{
    return a > b ? a : b;
}

// The spread sums one value on at both ends (either share may be zero):
// sum(d) and sum(d*d) each as a pair, a value leaving as the very shares it
// entered as, so only the adds of the rests round, each within a few u of
// the largest sum or share met since the window was summed afresh: the
// sums keep that (unless they are for one value alone, kBound false: the
// sums come out the same). On the Near road both
// shares and their difference are exact, and zero rests add nothing.
template <bool kBound = true, Road kRoad = Road::Split, class V>
TARVO_EXACT void slideSpread(SpreadSums<V>& s, const SpreadTerm<V>& in, const SpreadTerm<V>& out)
{
    if constexpr (kRoad == Road::Near) {
        const Exact<V> n1 = twoSum(s.s1, in.d - out.d);
        s.s1 = n1.hi;
        s.e1 = s.e1 + n1.lo;
    } else {
        const Exact<V> a = twoSum(in.d, -out.d);
        const Exact<V> n1 = twoSum(s.s1, a.hi);
        s.s1 = n1.hi;
        s.e1 = s.e1 + ((n1.lo + a.lo) + (in.dl - out.dl));
    }
    const Exact<V> b = twoSum(in.q, -out.q);
    const Exact<V> n2 = twoSum(s.s2, b.hi);
    s.s2 = n2.hi;
    s.e2 = s.e2 + ((n2.lo + b.lo) + (in.ql - out.ql));
    if (kBound)
        s.largest = larger(s.largest, larger(magnitude(s.s2), in.q));
}

// sum((x - mean)^2) = sum(d^2) - sum(d)^2/m with its error bound. With q
// = s1/m rounded and r = s1 - q m exactly, sum(d)^2/m is s1 q + s1 (r +
// 2 e1)/m + e1^2/m; s1 q is taken as an exact pair, so where the two sums
// cancel only their difference rounds, and then the small rest (q for
// s1/m). The bound: u of that difference, and reach L, reach = 40 u^2 (K +
// 2.5)^2 (more than u^2 (40 K (K + 5) + 25)), for all else, L the sums'
// largest and K their adds: no more than m + shortStretchOf(m), as a
// window is summed afresh at least where its stretch begins. sum(d*d) is within 5 K (K + 5) u^2 L of s2 + e2 (each rest
// within 8.02 u L, the adds of the rests within u of their sums, each
// share's own 3 u^2 d*d); sum(d) within 3 K (K + 5) u^2 L1 of s1 + e1, L1
// the largest |s1| or |d| met, and L1^2 <= m L; the rest's roundings,
// e1^2/m and what sum(d)'s error makes of sum(d)^2/m are within u^2 L of a
// few K^2. (kRoad as spreadTerm's.)
template <Road kRoad = Road::Split, class V>
TARVO_EXACT Bounded<V> devsqOfSums(const SpreadSums<V>& s, const V& m, const V& inverse, const V& reach, bool small)
{
    const V q = s.s1 * inverse;
    Exact<V> product;
    V r;
#ifdef TARVO_FOUR_LANES
    if constexpr (kRoad != Road::Split) {
        // r is fewer than 4m units of q's last bit, so a double: one fused
        // operation gives it exactly, as the split product does.
        fusedRemainder(r, s.s1, q, m);
        product = fusedProduct(s.s1, q);
    } else
#endif
    {
        const Exact<V> back = small ? twoProductSmall(q, m) : twoProduct(q, m);
        r = (s.s1 - back.hi) - back.lo;
        product = twoProduct(s.s1, q);
    }
    const V high = s.s2 - product.hi;
    const V low = s.e2 - product.lo;
    const V rest = low - q * (r + 2.0 * s.e1);
    const V error = (1.001 * kUnit) * magnitude(high) + reach * s.largest;
    return {high + rest, error};
}

// The shift of the window [lo, hi] summed afresh: its mean, or its value
// when all its values are equal (its sums then exact zeros). at(k) gives
// bar k: of one series, or of lanes side by side, each lane with the bits
// of its series alone.
template <class V, class At>
TARVO_EXACT V shiftOver(const At& at, int lo, int hi)
{
    V lowest = at(lo), highest = lowest, total{};
    for (int k = lo; k <= hi; ++k) {
        const V x = at(k);
        lowest = x < lowest ? x : lowest;
        highest = highest < x ? x : highest;
        total = total + x;
    }
    return lowest == highest ? lowest : total / double(hi - lo + 1);
}

inline double shiftOf(const double* x, int lo, int hi)
{
    return shiftOver<double>([x](int k) { return x[k]; }, lo, hi);
}

// What a scalar window's values follow from: its sums and its bars.
template <class Sums>
struct WindowState {
    Sums s;
    int lo, hi;
    void into(Sums& sums, int& low, int& high) const
    {
        sums = s;
        low = lo;
        high = hi;
    }
};

// The scalar window of the spread statistics: its bars and sums.
class SpreadWindow {
public:
    const SpreadSums<double>& sums() const { return m_s; }

    // The window [lo, hi] summed afresh, shifted by shiftOf; with kBound
    // false for its value alone, without the bounds and shares sliding on
    // needs.
    template <bool kBound = true>
    void restart(const double* x, int lo, int hi)
    {
        m_s = SpreadSums<double>{};
        m_s.c = shiftOf(x, lo, hi);
        const int m = hi - lo + 1;
        m_ringFor = kBound && m <= kRingLongest ? m : 0;
        if (m_ringFor > 0) {
            size_t size = 2;
            while (size <= size_t(m))
                size *= 2;
            if (m_ring.size() < size)
                m_ring.resize(size);
            m_mask = int(size) - 1;
        }
        for (int k = lo; k <= hi; ++k) {
            const SpreadTerm<double> t = spreadTerm(x[k], m_s.c);
            if (m_ringFor > 0)
                m_ring[size_t(k & m_mask)] = t;
            slideSpread<kBound>(m_s, t, SpreadTerm<double>{});
        }
        m_lo = lo;
        m_hi = hi;
    }

    // One bar on at both ends; the leaving share as it entered, kept in a
    // ring while the window keeps its length.
    TARVO_EXACT void slide(const double* x, int hi, int m)
    {
        const SpreadTerm<double> in = spreadTerm(x[hi], m_s.c);
        if (m_ringFor == m) {
            slideSpread(m_s, in, m_ring[size_t((hi - m) & m_mask)]);
            m_ring[size_t(hi & m_mask)] = in;
        } else {
            slideSpread(m_s, in, spreadTerm(x[hi - m], m_s.c));
        }
        m_lo = hi - m + 1;
        m_hi = hi;
    }

    Bounded<double> devsq(const Length& n) const { return devsqOfSums(m_s, n.count, n.inverse, n.reach, n.small); }

    // What the window's values follow from (the ring only spares
    // recomputing a leaving share, with the same bits).
    using State = WindowState<SpreadSums<double>>;
    State saved() const { return {m_s, m_lo, m_hi}; }
    void resume(const State& k)
    {
        k.into(m_s, m_lo, m_hi);
        m_ringFor = 0;
    }

private:
    // Windows up to this length keep their shares in the ring.
    static constexpr int kRingLongest = 1 << 16;

    SpreadSums<double> m_s{};
    int m_lo = 0, m_hi = -1;
    std::vector<SpreadTerm<double>> m_ring;
    int m_mask = 0;
    int m_ringFor = 0;  // the window length the ring holds the shares of, 0 for none
};

// The line statistics' sums (one window at a time): sum(d) as s1 + e1 and
// sum((k - lo) d) over the window's bars k as t + et, each within u*r of
// the exact sum. The weights k - lo stay below the window's length: one
// bar on, every weight drops by one, so t takes sum(d) off.
template <class V>
struct LineSumsOf {
    V c, s1, e1, r1, t, et, rt;
};
using LineSums = LineSumsOf<double>;

// Twice sum((t - tm) d) over t = 1 .. m, 2 t - (m - 1) sum(d), cancelled
// exactly into hi + lo, with a bound on its error; and sum(d) as a pair
// with its own bound.
template <class V>
struct LineParts {
    Exact<V> twiceSxy;
    V twiceSxyError;
    Exact<V> s1;
    V s1Error;
};

template <class V>
TARVO_EXACT LineParts<V> linePartsOf(const LineSumsOf<V>& s, const Length& n)
{
    LineParts<V> p;
    p.s1 = twoSum(s.s1, s.e1);
    p.s1Error = (1.001 * kUnit) * s.r1;
    const Exact<V> t = twoSum(s.t, s.et);
    const double weight = n.m - 1;
    const Exact<V> a = twoProductSmall(p.s1.hi, V{} + weight);
    const V aLo = a.lo + weight * p.s1.lo;
    const Exact<V> x = twoSum(2.0 * t.hi, -a.hi);
    const V xLo = (x.lo + 2.0 * t.lo) - aLo;
    p.twiceSxy = {x.hi, xLo};
    p.twiceSxyError = 2.002 * kUnit * s.rt + weight * p.s1Error +
                      1.01 * kUnit *
                          (magnitude(weight * p.s1.lo) + magnitude(aLo) + magnitude(x.lo) +
                           2.0 * magnitude(t.lo) + magnitude(xLo));
    return p;
}

// The scalar window of the line statistics.
class LineWindow {
public:
    // The window [lo, hi] summed afresh, shifted by its mean or, when all
    // its values are equal, by that value (kBound: as SpreadWindow's).
    template <bool kBound = true>
    void restart(const double* x, int lo, int hi)
    {
        m_s = LineSums{};
        m_s.c = shiftOf(x, lo, hi);
        m_lo = lo;
        m_hi = lo - 1;
        for (int k = lo; k <= hi; ++k)
            enterHigh<kBound>(x[k]);
    }

    // One bar on at both ends: t becomes t - sum(d) + d(out) + (m - 1) d(in).
    TARVO_EXACT void slide(const double* x, int hi, int m)
    {
        const Exact<double> in = twoSum(x[hi], -m_s.c), out = twoSum(x[hi - m], -m_s.c);
        const Exact<double> p = twoProductSmall(in.hi, double(m - 1));
        const double pq = (m - 1) * in.lo;
        const Exact<double> a = twoSum(p.hi, out.hi);
        const Exact<double> b = twoSum(a.hi, -m_s.s1);
        const Exact<double> n = twoSum(m_s.t, b.hi);
        m_s.t = n.hi;
        m_s.et = m_s.et + ((((n.lo + b.lo) + a.lo) + (p.lo + pq)) + (out.lo - m_s.e1));
        m_s.rt = m_s.rt + (std::fabs(m_s.et) + 1.001 * m_s.r1 + 1.1 * std::fabs(pq) + 6.2 * std::fabs(m_s.e1) +
                           kUnit * (7.0 * std::fabs(m_s.t) + 26.0 * std::fabs(p.hi) + 20.0 * std::fabs(out.hi) +
                                    7.0 * std::fabs(m_s.s1)));
        slideFirst(m_s.s1, m_s.e1, m_s.r1, in, out);
        m_lo = hi - m + 1;
        m_hi = hi;
    }

    const LineSums& sums() const { return m_s; }

    using State = WindowState<LineSums>;
    State saved() const { return {m_s, m_lo, m_hi}; }
    void resume(const State& k) { k.into(m_s, m_lo, m_hi); }

private:
    // x at bar hi + 1, its weight the window's length so far.
    template <bool kBound = true>
    void enterHigh(double v)
    {
        const Exact<double> d = twoSum(v, -m_s.c);
        const double w = m_hi + 1 - m_lo;
        const Exact<double> p = twoProductSmall(d.hi, w);
        const double pq = w * d.lo;
        const Exact<double> a = twoSum(m_s.t, p.hi);
        m_s.t = a.hi;
        m_s.et = m_s.et + (a.lo + (p.lo + pq));
        if (kBound)
            m_s.rt = m_s.rt + (std::fabs(m_s.et) + 1.1 * std::fabs(pq) +
                               kUnit * (3.0 * std::fabs(m_s.t) + 5.0 * std::fabs(p.hi)));
        slideFirst<kBound>(m_s.s1, m_s.e1, m_s.r1, d, Exact<double>{0, 0});
        ++m_hi;
    }
    LineSums m_s{};
    int m_lo = 0, m_hi = -1;
};

// A statistic's value from its window's sums, whether the sums' bound lets
// the running sums give it, and whether the sums stayed finite.
struct Taken {
    double value;
    bool sound;
    bool finite;
};

// Whether error <= kTolerance value, error finite: the difference is NaN
// where both are infinite, negative only where error is the larger.
template <class V>
TARVO_EXACT bool withinTolerance(V error, V value)
{
    return kTolerance * value - error >= 0;
}

// A statistic of the squared deviations.
enum class SpreadKind { Devsq, Varp, Var, Stdp, Std };

template <SpreadKind kKind>
struct Spread {
    using Window = SpreadWindow;
    static constexpr int kMinLength = 1;
    static constexpr int kLongestExact = std::numeric_limits<int>::max();
    static double twoPass(const double* x, int lo, int m) { return finish(devsqOf(x, lo, m), Length(m)); }
    static double finish(double v, const Length& n)
    {
        switch (kKind) {
        case SpreadKind::Devsq: return v;
        case SpreadKind::Varp: return v * n.inverse;
        case SpreadKind::Var: return v * n.sampleInverse;
        case SpreadKind::Stdp: return std::sqrt(v * n.inverse);
        case SpreadKind::Std: return std::sqrt(v * n.sampleInverse);
        }
        return v;
    }
    TARVO_EXACT static Taken take(const SpreadWindow& w, const Length& n) { return taken(w.devsq(n), n); }
    TARVO_EXACT static Taken taken(const Bounded<double>& b, const Length& n)
    {
        return {finish(b.value, n), withinTolerance(b.error, b.value), b.error < kInf};
    }
};

// A line statistic's value, its error bound, and what the bound is held
// against.
template <class V>
struct LineTaken {
    V value, error, scale;
};

TARVO_EXACT Taken taken(const LineTaken<double>& t)
{
    return {t.value, withinTolerance(t.error, t.scale), t.error < kInf};
}

struct SlopeLine {
    using Window = LineWindow;
    static constexpr int kMinLength = 2;
    static constexpr int kLongestExact = kLongestExactLine;
    static double twoPass(const double* x, int lo, int m) { return slopeOf(x, lo, m); }
    // 2 sum((t - tm) d) / (2 sum((t - tm)^2)), sound where the error of the
    // numerator is within the tolerance of it.
    template <class V>
    TARVO_EXACT static LineTaken<V> takeOf(const LineSumsOf<V>& s, const Length& n)
    {
        const LineParts<V> p = linePartsOf(s, n);
        const V twice = p.twiceSxy.hi + p.twiceSxy.lo;
        return {twice / n.sixths, p.twiceSxyError, magnitude(twice)};
    }
    TARVO_EXACT static Taken take(const LineWindow& w, const Length& n) { return taken(takeOf(w.sums(), n)); }
};

struct ForcastLine {
    using Window = LineWindow;
    static constexpr int kMinLength = 2;
    static constexpr int kLongestExact = kLongestExactLine;
    static double twoPass(const double* x, int lo, int m)
    {
        return meanOf(x, lo, m) + slopeOf(x, lo, m) * (m - (m + 1) / 2.0);
    }
    // The line's value at the newest bar, mean + slope (m - 1)/2: c +
    // sum(d)/m + 6 sum((t - tm) d)/(m (m + 1)), its three terms added as
    // pairs so that a far-off value the line passes by cancels exactly.
    template <class V>
    TARVO_EXACT static LineTaken<V> takeOf(const LineSumsOf<V>& s, const Length& n)
    {
        const LineParts<V> p = linePartsOf(s, n);
        // sum(d)/m as a1 + a1Lo.
        const V a1 = p.s1.hi * n.inverse;
        const Exact<V> a1Back = twoProductSmall(a1, V{} + n.count);
        const V a1Lo = (((p.s1.hi - a1Back.hi) - a1Back.lo) + p.s1.lo) * n.inverse;
        // 3 (2 sum((t - tm) d)) / (m (m + 1)) as b + bLo.
        const Exact<V> t = twoProductSmall(p.twiceSxy.hi, V{} + 3.0);
        const V tLo = t.lo + 3.0 * p.twiceSxy.lo;
        const V b = t.hi * n.pairsInverse;
        const Exact<V> bBack = n.smallPairs ? twoProductSmall(b, V{} + n.pairs) : twoProduct(b, V{} + n.pairs);
        const V bLo = (((t.hi - bBack.hi) - bBack.lo) + tLo) * n.pairsInverse;
        const Exact<V> g = twoSum(a1, b);
        const Exact<V> h = twoSum(s.c, g.hi);
        const V value = h.hi + ((h.lo + g.lo) + (a1Lo + bLo));
        const V error = 1.01 * (p.s1Error * n.inverse + 3.0 * p.twiceSxyError * n.pairsInverse) +
                        kUnit * kUnit * 12.0 * (magnitude(a1) + magnitude(b)) +
                        1.01 * kUnit * n.pairsInverse * (3.0 * magnitude(p.twiceSxy.lo) + magnitude(tLo)) +
                        2.02 * kUnit * (magnitude(h.lo) + magnitude(g.lo) + magnitude(a1Lo) + magnitude(bLo));
        return {value, error, magnitude(value)};
    }
    TARVO_EXACT static Taken take(const LineWindow& w, const Length& n) { return taken(takeOf(w.sums(), n)); }
};

// --- WMA: the window's mean weighted 1 (oldest) .. m (newest) ---
//
// Its sums, of d = x - c (c a shift): sum(d) as s1 + e1 and sum(k d) over
// the weights k as w + ew, each add exact but for the adds of the rests;
// and the largest m |d| met since the window was summed afresh
// (weightedValue says what it bounds). One bar on, every weight drops by
// one: w takes sum(d) off (the leaving value with it) and the entering
// value comes in at weight m.
template <class V>
struct WeightedSums {
    V c, s1, e1, w, ew, largest;
};

// {a * n, its rest} for n a whole number below 2^26: fused where the lanes'
// values allow (Road::Fused and Near, the split's bits), else split.
template <Road kRoad = Road::Split, class V>
TARVO_EXACT Exact<V> weightedProduct(const V& a, const V& n)
{
#ifdef TARVO_FOUR_LANES
    if constexpr (kRoad != Road::Split)
        return fusedProduct(a, n);
#endif
    return twoProductSmall(a, n);
}

// x - c as a pair: on the Near road the difference is exact, and its rest
// the zero twoSum gives.
template <Road kRoad = Road::Split, class V>
TARVO_EXACT Exact<V> shifted(const V& x, const V& c)
{
    if constexpr (kRoad == Road::Near)
        return {x - c, V{}};
    return twoSum(x, -c);
}

// a + the product of the rest of a difference: on the Near road that rest
// is +0, and so is the product; adding it leaves a as it is, a being no -0
// (no rest here is: an exact zero of a rounded sum or of a fused
// multiply-subtract is +0, and no sum begins at -0).
template <Road kRoad = Road::Split, class V>
TARVO_EXACT V plusRest(const V& a, const V& rest)
{
    if constexpr (kRoad == Road::Near)
        return a;
    return a + rest;
}

// x entering a filling window at weight k (m the window's length).
template <Road kRoad = Road::Split, class V>
TARVO_EXACT void enterWeighted(WeightedSums<V>& s, const V& x, const V& k, const V& m)
{
    const Exact<V> d = shifted<kRoad>(x, s.c);
    const Exact<V> p = weightedProduct<kRoad>(d.hi, k);
    const Exact<V> a = twoSum(s.w, p.hi);
    s.w = a.hi;
    s.ew = s.ew + (a.lo + plusRest<kRoad>(p.lo, k * d.lo));
    const Exact<V> n1 = twoSum(s.s1, d.hi);
    s.s1 = n1.hi;
    s.e1 = s.e1 + plusRest<kRoad>(n1.lo, d.lo);
    s.largest = larger(s.largest, m * magnitude(d.hi));
}

// One bar on: xin enters at weight m, xout (the oldest) leaves, as the very
// pair it entered as.
template <Road kRoad = Road::Split, class V>
TARVO_EXACT void slideWeighted(WeightedSums<V>& s, const V& xin, const V& xout, const V& m)
{
    const Exact<V> in = shifted<kRoad>(xin, s.c), out = shifted<kRoad>(xout, s.c);
    const Exact<V> p = weightedProduct<kRoad>(in.hi, m);
    const Exact<V> a = twoSum(s.w, -s.s1);
    const Exact<V> b = twoSum(a.hi, p.hi);
    s.w = b.hi;
    s.ew = s.ew + (((a.lo + b.lo) + plusRest<kRoad>(p.lo, m * in.lo)) - s.e1);
    // slideFirst's sum(d); on the Near road the two values' difference is
    // exact, its rest zero.
    const Exact<V> step = kRoad == Road::Near ? Exact<V>{in.hi - out.hi, V{}} : twoSum(in.hi, -out.hi);
    const Exact<V> n1 = twoSum(s.s1, step.hi);
    s.s1 = n1.hi;
    s.e1 = s.e1 + plusRest<kRoad>(plusRest<kRoad>(n1.lo, step.lo), in.lo - out.lo);
    s.largest = larger(s.largest, magnitude(p.hi));
}

// c + 2 sum(k d) / (m(m + 1)), the division's rest carried, so that the
// shift and a far-off value beside it cancel exactly; with a bound on its
// error before the last rounding. With L' the sums' largest, every sum and
// share is within L = L' (m + 3)/2. sum(d) is within 6 (K + 3)^2 u^2 L of
// s1 + e1 after K adds: each rest within 5.1 u L, e1 within 5.1 K u L.
// Each bar's rest of w is within (7 + 5.1 K) u L, and w takes s1 + e1 off
// with that error, so w + ew is within 12 (K + 3)^3 u^2 L of sum(k d)
// (reach: a third more, over m(m + 1) / 2); K is no more than m +
// shortStretchOf(m), as for the spreads. The division's rest: 3 u of bLo,
// 4 u^2 of b (no more than L' / m: in reach too), u of the last add's.
template <Road kRoad = Road::Split, class V>
TARVO_EXACT LineTaken<V> weightedValue(const WeightedSums<V>& s, const V& half, const V& halfInverse, const V& reach,
                                       bool smallHalf)
{
    const V b = s.w * halfInverse;
    // w - b half: a whole number of units of b's last bit, fewer than 5
    // half of them, so a double; the fused road takes it in one operation,
    // exactly as the split does.
    V r;
#ifdef TARVO_FOUR_LANES
    if constexpr (kRoad != Road::Split) {
        fusedRemainder(r, s.w, b, half);
    } else
#endif
    {
        const Exact<V> back = smallHalf ? twoProductSmall(b, half) : twoProduct(b, half);
        r = (s.w - back.hi) - back.lo;
    }
    const V bLo = (r + s.ew) * halfInverse;
    const Exact<V> h = twoSum(s.c, b);
    const V value = h.hi + (h.lo + bLo);
    const V error = reach * s.largest + (4.04 * kUnit) * (magnitude(h.lo) + magnitude(bLo));
    return {value, error, magnitude(value)};
}

// The scalar window of WMA.
class WeightedWindow {
public:
    // The window [lo, hi] summed afresh, shifted by shiftOf (kBound: as
    // SpreadWindow's; the bound costs nothing here).
    template <bool = true>
    void restart(const double* x, int lo, int hi)
    {
        m_s = WeightedSums<double>{};
        m_s.c = shiftOf(x, lo, hi);
        for (int k = lo; k <= hi; ++k)
            enterWeighted(m_s, x[k], double(k - lo + 1), double(hi - lo + 1));
    }
    TARVO_EXACT void slide(const double* x, int hi, int m) { slideWeighted(m_s, x[hi], x[hi - m], double(m)); }
    const WeightedSums<double>& sums() const { return m_s; }

private:
    WeightedSums<double> m_s{};
};

struct WeightedMean {
    using Window = WeightedWindow;
    static constexpr int kMinLength = 1;
    static constexpr int kLongestExact = kLongestExactLine;
    // The weighted sum in doubles, as one window alone gives it.
    static double twoPass(const double* x, int lo, int m)
    {
        double w = 0;
        for (int k = 0; k < m; ++k)
            w += (k + 1) * x[lo + k];
        return w * 2.0 / m / (m + 1);
    }
    TARVO_EXACT static Taken take(const WeightedWindow& w, const Length& n)
    {
        return taken(weightedValue(w.sums(), n.half, n.halfInverse, n.weightedReach, n.smallPairs));
    }
};

// A fresh window's value: from its sums, or the two-pass form where they
// overflowed.
template <class Stat>
double settled(const Taken& t, const double* x, int lo, const Length& n)
{
    return t.finite && isValid(t.value) ? t.value : Stat::twoPass(x, lo, n.m);
}

// The value of the window [lo, hi] summed afresh into w: from its exact
// sums, or the two-pass form where they overflowed or the window is too
// long for exact weights. kBound false sums it for this value alone (the
// same value, w then not to slide on).
template <class Stat, bool kBound = true>
double freshValue(typename Stat::Window& w, const double* x, int lo, int hi, const Length& n)
{
    if (n.m > Stat::kLongestExact) {
        w = typename Stat::Window();
        return Stat::twoPass(x, lo, n.m);
    }
    w.template restart<kBound>(x, lo, hi);
    return settled<Stat>(Stat::take(w, n), x, lo, n);
}

// Lane j of the lanes' line sums set from one scalar window's.
template <class V>
TARVO_EXACT void setLineLane(LineSumsOf<V>& v, int j, const LineSums& s)
{
    v.c[j] = s.c, v.s1[j] = s.s1, v.e1[j] = s.e1, v.r1[j] = s.r1, v.t[j] = s.t, v.et[j] = s.et, v.rt[j] = s.rt;
}

// A line statistic's bars from i on, COUNT at a time in lanes of V, SOUND
// telling which lanes' bounds hold (lineFours, lineEights).
#define TARVO_LINE_LANES_BODY(V, COUNT, SOUND)                                        \
    while (i + COUNT <= end) {                                                       \
        LineSumsOf<V> v;                                                             \
        for (int j = 0; j < COUNT; ++j) {                                            \
            w.slide(x, i + j, m);                                                    \
            setLineLane(v, j, w.sums());                                             \
        }                                                                            \
        const LineTaken<V> t = Line::takeOf(v, n);                                   \
        i = takeSound(y, i, COUNT, SOUND(t.error, t.scale), t.value, m, n, fresh);   \
    }                                                                                \
    return i;

#ifdef TARVO_SPREAD_LANES

// Bars i .. i + count - 1 given the values worked out for them side by side
// while their bounds hold (bit j of sound for bar i + j); the first whose
// bound fails summed afresh by fresh(lo, hi). Returns the next bar to take.
template <class V, class Fresh>
TARVO_EXACT int takeSound(double* y, int i, int count, unsigned sound, const V& values, int m, const Length& n,
                          Fresh& fresh)
{
    int j = 0;
    for (; j < count && ((sound >> j) & 1); ++j)
        y[i + j] = values[j];
    if (j == count)
        return i + count;
    fresh(i + j - m + 1, i + j, n);
    return i + j + 1;
}

// Lane j of the lanes' sums set from one scalar window's.
template <class V>
TARVO_EXACT void setLane(SpreadSums<V>& v, int j, const SpreadSums<double>& s)
{
    v.c[j] = s.c, v.s1[j] = s.s1, v.e1[j] = s.e1, v.s2[j] = s.s2, v.e2[j] = s.e2;
    v.largest[j] = s.largest;
}

// What kCount stretches slid side by side share, whatever the width of
// their lanes: each lane's scalar window, where its window is summed afresh
// (its bars counted from the lane's first), and what the lanes divide by.
template <SpreadKind kKind, class V, int kCount>
struct SpreadGroup {
    TARVO_EXACT SpreadGroup(const double* const* rows, int length, const Length& n)
        : in(rows), m(length), n(n), count(V{} + n.count), inverse(V{} + n.inverse),
          sampleInverse(V{} + n.sampleInverse), reach(V{} + n.reach)
    {
    }
    // Each lane's first window summed afresh into out[j][0]; their sums.
    // The lanes add side by side what SpreadWindow::restart adds alone, in
    // its order, so each lane gets the bits of its window alone.
    template <Road kRoad = Road::Split>
    TARVO_EXACT SpreadSums<V> start(double* const* out)
    {
        SpreadSums<V> v{};
        v.c = shiftOver<V>([this](int k) { return columnAt(k); }, 1 - m, 0);
        for (int k = 1 - m; k <= 0; ++k)
            slideSpread<true, kRoad>(v, spreadTerm<kRoad>(columnAt(k), v.c), SpreadTerm<V>{});
        const Bounded<V> b = devsqOfSums<kRoad>(v, count, inverse, reach, n.small);
        for (int j = 0; j < kCount; ++j)
            out[j][0] = settled<Spread<kKind>>(Spread<kKind>::taken(Bounded<double>{b.value[j], b.error[j]}, n),
                                               in[j], 1 - m, n);
        return v;
    }
    // The lanes one bar on, and their devsq with its bound.
    template <Road kRoad = Road::Split>
    TARVO_EXACT Bounded<V> step(SpreadSums<V>& v, const V& xin, const V& xout) const
    {
        slideSpread<true, kRoad>(v, spreadTerm<kRoad>(xin, v.c), spreadTerm<kRoad>(xout, v.c));
        return devsqOfSums<kRoad>(v, count, inverse, reach, n.small);
    }
    double restart(int j, int t) { return freshValue<Spread<kKind>>(w[j], in[j], t - m + 1, t, n); }
    // Bar k of every lane.
    TARVO_EXACT V columnAt(int k) const
    {
        V x;
        for (int j = 0; j < kCount; ++j)
            x[j] = in[j][k];
        return x;
    }

    const double* const* in;
    int m;
    const Length& n;
    V count, inverse, sampleInverse, reach;
    SpreadWindow w[kCount];
};

// The lanes' sums and the bar's values once restartLanes is done.
template <class V>
struct Restarted {
    SpreadSums<V> v;
    V r;
};

// The lanes whose bound failed at bar t (bit j of sound clear) summed
// afresh, each in its own scalar window: its fresh value takes the place of
// the running one in r, and its sums go into the lanes. Built for any
// processor, so vectors pass in memory only; the caller hands copies in, so
// that along the lanes its sums stay in registers.
template <class Group, class V>
__attribute__((noinline)) Restarted<V> restartLanes(const Restarted<V>& at, unsigned sound, int t, int lanes, Group& g)
{
    Restarted<V> out = at;
    for (int j = 0; j < lanes; ++j) {
        if (!((sound >> j) & 1)) {
            out.r[j] = g.restart(j, t);
            setLane(out.v, j, g.w[j].sums());
        }
    }
    return out;
}

// Spread::finish in four lanes.
template <SpreadKind kKind>
__attribute__((target("avx"))) inline Lanes4 finishLanes(Lanes4 v, Lanes4 inverse, Lanes4 sampleInverse)
{
    switch (kKind) {
    case SpreadKind::Devsq: return v;
    case SpreadKind::Varp: return v * inverse;
    case SpreadKind::Var: return v * sampleInverse;
    case SpreadKind::Stdp: return (Lanes4)_mm256_sqrt_pd((__m256d)(v * inverse));
    case SpreadKind::Std: return (Lanes4)_mm256_sqrt_pd((__m256d)(v * sampleInverse));
    }
    return v;
}

// withinTolerance in every lane, bit j for lane j.
__attribute__((target("avx"))) inline unsigned soundLanes(Lanes4 error, Lanes4 value)
{
    return unsigned(
        _mm256_movemask_pd(_mm256_cmp_pd((__m256d)(kTolerance * value - error), _mm256_setzero_pd(), _CMP_GE_OQ)));
}

// Four stretches of m-bar windows in lanes: in each lane the sums, bounds
// and tests of one stretch alone, in the same order, so the same bits. A
// lane whose bound fails is summed afresh, as alone.
#define TARVO_SPREAD_LANES_BODY(TARGET, SLIDE, FUSED)                                                  \
    const LaneRows rows = given; /* kept in registers along the lanes */                             \
    SpreadGroup<kKind, Lanes4, kLanes> g(rows.in, m, n);                                              \
    SLIDE(rows, 1, shortStretchOf(m), g.template start<FUSED>(rows.out),                              \
          [&g](SpreadSums<Lanes4>& v, __m256d xin, __m256d xout, int t) TARGET {                      \
        const Bounded<Lanes4> b = g.template step<FUSED>(v, (Lanes4)xin, (Lanes4)xout);               \
        Lanes4 r = finishLanes<kKind>(b.value, g.inverse, g.sampleInverse);                           \
        const unsigned sound = soundLanes(b.error, b.value);                                          \
        if (__builtin_expect(sound != (1u << kLanes) - 1, 0)) {                                       \
            const Restarted<Lanes4> fresh = restartLanes(Restarted<Lanes4>{v, r}, sound, t, kLanes, g); \
            v = fresh.v;                                                                              \
            r = fresh.r;                                                                              \
        }                                                                                             \
        return (__m256d)r;                                                                            \
    });

template <SpreadKind kKind>
__attribute__((target("avx"))) void spreadLanes(const LaneRows given, int m, const Length& n)
{
    TARVO_SPREAD_LANES_BODY(__attribute__((target("avx"), always_inline)), slideLanes, Road::Split)
}

// spreadLanes on the Fused or Near road (roadOf says which the values
// allow), built for FMA.
template <SpreadKind kKind, Road kRoad>
__attribute__((target("avx,fma"))) void spreadFusedLanes(const LaneRows given, int m, const Length& n)
{
    TARVO_SPREAD_LANES_BODY(__attribute__((target("avx,fma"), always_inline)), slideFusedLanes, kRoad)
}

#undef TARVO_SPREAD_LANES_BODY

// Whether the processor has the FMA of spreadFusedLanes.
bool fusedSideBySide()
{
    static const bool fma = avxSideBySide() && __builtin_cpu_supports("fma");
    return fma;
}

// Whether sizes in [small, large] (small a normal number) lie near enough
// together that the difference of any two of them, or of one and a mean of
// theirs, is exact: with p the power of two at or below small, all are
// whole multiples of ulp(p) = p 2^-52, and so is any mean of theirs (no
// mean falls below a bound all its values keep), so a difference below 2p,
// 2^53 such units, is a double. The margin keeps a mean rounded beyond
// large within it.
bool nearByOf(double small, double large)
{
    uint64_t bits;
    std::memcpy(&bits, &small, sizeof bits);
    bits &= 0x7FF0000000000000ull;  // p: the exponent alone
    double p;
    std::memcpy(&p, &bits, sizeof p);
    return large - small <= 1.98 * p;
}

// What roadOf keeps of four values at a time.
struct RoadLooks {
    __m256d low, lowNonzero, high, any, all;
};

__attribute__((target("avx"), always_inline)) inline RoadLooks roadLooks()
{
    const __m256d inf = _mm256_set1_pd(kInf), zero = _mm256_setzero_pd();
    return {inf, inf, zero, zero, _mm256_castsi256_pd(_mm256_set1_epi64x(-1))};
}

__attribute__((target("avx"), always_inline)) inline void lookAt(RoadLooks& r, __m256d v)
{
    const __m256d a = _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX)));
    r.low = _mm256_min_pd(r.low, a);
    r.lowNonzero = _mm256_min_pd(
        r.lowNonzero, _mm256_blendv_pd(a, _mm256_set1_pd(kInf), _mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_EQ_OQ)));
    r.high = _mm256_max_pd(r.high, a);
    r.any = _mm256_or_pd(r.any, v);
    r.all = _mm256_and_pd(r.all, v);
}

// The road the lanes reading x[lo, hi) may take. Fused: every nonzero value
// between 2^-200 and 2^200 in size, so that no product the spread sums
// split comes near overflow and no rest below the normal range (all are
// whole multiples of a unit above 2^-330). Near: besides, no zero, one sign,
// and sizes closer together than nearByOf says: x - c is then exact for any
// shift c.
__attribute__((target("avx"))) Road roadOfAny(const double* x, int lo, int hi)
{
    // Two sets of looks, so that neither waits on the other.
    RoadLooks r = roadLooks(), t = roadLooks();
    int k = lo;
    for (; k + 8 <= hi; k += 8) {
        lookAt(r, _mm256_loadu_pd(x + k));
        lookAt(t, _mm256_loadu_pd(x + k + 4));
    }
    for (; k < hi; k += 4) {
        double rest[4];
        for (int j = 0; j < 4; ++j)
            rest[j] = x[std::min(k + j, hi - 1)];
        lookAt(r, _mm256_loadu_pd(rest));
    }
    const __m256d low = _mm256_min_pd(r.low, t.low), lowNonzero = _mm256_min_pd(r.lowNonzero, t.lowNonzero);
    const __m256d high = _mm256_max_pd(r.high, t.high), any = _mm256_or_pd(r.any, t.any);
    const __m256d all = _mm256_and_pd(r.all, t.all);
    alignas(32) double lows[4], nonzeros[4], highs[4], anys[4], alls[4];
    _mm256_store_pd(lows, low);
    _mm256_store_pd(nonzeros, lowNonzero);
    _mm256_store_pd(highs, high);
    _mm256_store_pd(anys, any);
    _mm256_store_pd(alls, all);
    double least = kInf, leastNonzero = kInf, most = 0;
    bool negative = false, positive = false;
    for (int j = 0; j < 4; ++j) {
        least = std::min(least, lows[j]);
        leastNonzero = std::min(leastNonzero, nonzeros[j]);
        most = std::max(most, highs[j]);
        negative |= std::signbit(anys[j]);   // a sign bit set somewhere
        positive |= !std::signbit(alls[j]);  // and clear somewhere
    }
    if (!(most <= 0x1p+200) || !(leastNonzero >= 0x1p-200))
        return Road::Split;
    return !(negative && positive) && least == leastNonzero && nearByOf(least, most) ? Road::Near : Road::Fused;
}

// roadOfAny, first from the values' least and greatest alone: where those
// share one sign, no value is zero, and they bound the sizes.
__attribute__((target("avx"))) Road roadOf(const double* x, int lo, int hi)
{
    __m256d least[2] = {_mm256_set1_pd(kInf), _mm256_set1_pd(kInf)};
    __m256d most[2] = {_mm256_set1_pd(-kInf), _mm256_set1_pd(-kInf)};
    int k = lo;
    for (; k + 8 <= hi; k += 8) {
        for (int h = 0; h < 2; ++h) {
            const __m256d v = _mm256_loadu_pd(x + k + 4 * h);
            least[h] = _mm256_min_pd(least[h], v);
            most[h] = _mm256_max_pd(most[h], v);
        }
    }
    for (; k < hi; k += 4) {
        double rest[4];
        for (int j = 0; j < 4; ++j)
            rest[j] = x[std::min(k + j, hi - 1)];
        const __m256d v = _mm256_loadu_pd(rest);
        least[0] = _mm256_min_pd(least[0], v);
        most[0] = _mm256_max_pd(most[0], v);
    }
    alignas(32) double lows[4], highs[4];
    _mm256_store_pd(lows, _mm256_min_pd(least[0], least[1]));
    _mm256_store_pd(highs, _mm256_max_pd(most[0], most[1]));
    double lowest = kInf, highest = -kInf;
    for (int j = 0; j < 4; ++j) {
        lowest = std::min(lowest, lows[j]);
        highest = std::max(highest, highs[j]);
    }
    if (!(lowest > 0) && !(highest < 0))
        return roadOfAny(x, lo, hi);
    const double small = lowest > 0 ? lowest : -highest, large = lowest > 0 ? highest : -lowest;
    if (!(large <= 0x1p+200) || !(small >= 0x1p-200))
        return Road::Split;
    return nearByOf(small, large) ? Road::Near : Road::Fused;
}

// The road of `lanes` lanes of stretches from bar `from` up to `to`: the
// road every lane's values allow (a lane's sums never meet another's values).
Road lanesRoad(const double* x, int from, int stretch, int m, int to, int lanes = kLanes)
{
    Road road = Road::Near;
    for (int j = 0; j < lanes && from + j * stretch < to; ++j) {
        const int lo = from + j * stretch - m + 1, hi = std::min(to, from + (j + 1) * stretch);
        road = std::min(road, roadOf(x, lo, hi));
        if (road == Road::Split)
            break;
    }
    return road;
}

// Bar k of four rows in lanes.
TARVO_EXACT Lanes4 columnOf(const double* const* in, int k)
{
    Lanes4 x;
    for (int j = 0; j < kLanes; ++j)
        x[j] = in[j][k];
    return x;
}

// columnOf as shiftOver reads bars.
struct ColumnsOf {
    const double* const* in;
    TARVO_EXACT Lanes4 operator()(int k) const { return columnOf(in, k); }
};

// The lanes' first windows (bars 1 - m .. 0 of each row) summed afresh
// side by side, as WeightedWindow::restart sums each alone. Vectors pass in
// and out by reference or in a record, whatever the caller was built for.
template <Road kRoad>
TARVO_EXACT WeightedSums<Lanes4> firstWeighted(const double* const* in, int m, const Lanes4& weight)
{
    WeightedSums<Lanes4> s{};
    s.c = shiftOver<Lanes4>(ColumnsOf{in}, 1 - m, 0);
    for (int k = 1 - m; k <= 0; ++k)
        enterWeighted<kRoad>(s, columnOf(in, k), Lanes4{} + double(k + m), weight);
    return s;
}

// WMA's lanes' sums and the bar's values once the lanes whose bound failed
// are summed afresh.
struct WeightedRestarted {
    WeightedSums<Lanes4> v;
    Lanes4 r;
};

// The lanes whose bound failed at bar t (bit j of sound clear) summed afresh
// each in its own scalar window, as restartLanes does for the spreads.
__attribute__((noinline)) WeightedRestarted restartWeighted(const WeightedRestarted& at, unsigned sound, int t,
                                                            const LaneRows& rows, int m, const Length& n)
{
    WeightedRestarted out = at;
    for (int j = 0; j < kLanes; ++j) {
        if (!((sound >> j) & 1)) {
            WeightedWindow w;
            out.r[j] = freshValue<WeightedMean>(w, rows.in[j], t - m + 1, t, n);
            const WeightedSums<double>& s = w.sums();
            out.v.c[j] = s.c, out.v.s1[j] = s.s1, out.v.e1[j] = s.e1, out.v.w[j] = s.w, out.v.ew[j] = s.ew;
            out.v.largest[j] = s.largest;
        }
    }
    return out;
}

// Four stretches of WMA's windows in lanes: in each lane the sums, bounds
// and tests of one stretch alone, in the same order, so the same bits.
#define TARVO_WEIGHTED_LANES_BODY(TARGET, SLIDE)                                                            \
    const LaneRows rows = given; /* kept in registers along the lanes */                                  \
    const Lanes4 weight = Lanes4{} + double(m), half = Lanes4{} + n.half;                                 \
    const Lanes4 halfInverse = Lanes4{} + n.halfInverse, reach = Lanes4{} + n.weightedReach;              \
    const bool smallPairs = n.smallPairs;                                                                   \
    const WeightedSums<Lanes4> first = firstWeighted<kRoad>(rows.in, m, weight);                            \
    const LineTaken<Lanes4> start = weightedValue<kRoad>(first, half, halfInverse, reach, smallPairs);    \
    for (int j = 0; j < kLanes; ++j)                                                                        \
        rows.out[j][0] = settled<WeightedMean>(taken(LineTaken<double>{start.value[j], start.error[j],      \
                                                                        start.scale[j]}),                   \
                                               rows.in[j], 1 - m, n);                                       \
    SLIDE(rows, 1, shortStretchOf(m), first,                                                                \
          [&rows, &n, m, weight, half, halfInverse, reach, smallPairs](WeightedSums<Lanes4>& v, __m256d xin, \
                                                                         __m256d xout, int t) TARGET {      \
        slideWeighted<kRoad>(v, (Lanes4)xin, (Lanes4)xout, weight);                                         \
        const LineTaken<Lanes4> b = weightedValue<kRoad>(v, half, halfInverse, reach, smallPairs);        \
        Lanes4 r = b.value;                                                                                 \
        const unsigned sound = soundLanes(b.error, b.scale);                                                \
        if (__builtin_expect(sound != (1u << kLanes) - 1, 0)) {                                             \
            const WeightedRestarted fresh = restartWeighted(WeightedRestarted{v, r}, sound, t, rows, m, n); \
            v = fresh.v;                                                                                    \
            r = fresh.r;                                                                                    \
        }                                                                                                   \
        return (__m256d)r;                                                                                  \
    });

template <Road kRoad>
__attribute__((target("avx"))) void weightedLanes(const LaneRows given, int m, const Length& n)
{
    TARVO_WEIGHTED_LANES_BODY(__attribute__((target("avx"), always_inline)), slideLanes)
}

// weightedLanes with the rests of products fused, built for FMA.
template <Road kRoad>
__attribute__((target("avx,fma"))) void weightedFusedLanes(const LaneRows given, int m, const Length& n)
{
    TARVO_WEIGHTED_LANES_BODY(__attribute__((target("avx,fma"), always_inline)), slideFusedLanes)
}

#undef TARVO_WEIGHTED_LANES_BODY

// Bars from i on of one stretch slid alone, whole fours of them: the sums
// slid bar by bar as alone, then the four bars' values worked out from them
// side by side, each with the bits it gets alone. At a bar whose bound
// fails, fresh(lo, hi) sums its window afresh and the walk goes on after
// it. Returns the first bar not taken.
template <SpreadKind kKind, class Fresh>
__attribute__((target("avx"))) int spreadFours(SpreadWindow& w, const double* x, double* y, int i, int end, int m,
                                               const Length& n, Fresh& fresh)
{
    const Lanes4 count = Lanes4{} + n.count, inverse = Lanes4{} + n.inverse, sampleInverse = Lanes4{} + n.sampleInverse;
    const Lanes4 reach = Lanes4{} + n.reach;
    while (i + kLanes <= end) {
        SpreadSums<Lanes4> v;
        for (int j = 0; j < kLanes; ++j) {
            w.slide(x, i + j, m);
            setLane(v, j, w.sums());
        }
        const Bounded<Lanes4> b = devsqOfSums(v, count, inverse, reach, n.small);
        const Lanes4 r = finishLanes<kKind>(b.value, inverse, sampleInverse);
        i = takeSound(y, i, kLanes, soundLanes(b.error, b.value), r, m, n, fresh);
    }
    return i;
}

// Bars from i on of one stretch of a line statistic, four at a time: the
// sums slid bar by bar, then the four bars' values worked out from them
// side by side, each with the bits it gets alone; at a bar whose bound
// fails, as spreadFours. Returns the first bar not taken.
template <class Line, class Fresh>
__attribute__((target("avx"))) int lineFours(LineWindow& w, const double* x, double* y, int i, int end, int m,
                                             const Length& n, Fresh& fresh)
{
    TARVO_LINE_LANES_BODY(Lanes4, kLanes, soundLanes)
}

#endif

#ifdef TARVO_SPREAD_WIDE_LANES

// finishLanes and soundLanes in eight lanes.
template <SpreadKind kKind>
TARVO_WIDE inline Lanes8 finishWideLanes(Lanes8 v, Lanes8 inverse, Lanes8 sampleInverse)
{
    switch (kKind) {
    case SpreadKind::Devsq: return v;
    case SpreadKind::Varp: return v * inverse;
    case SpreadKind::Var: return v * sampleInverse;
    case SpreadKind::Stdp: return (Lanes8)_mm512_maskz_sqrt_pd(kAllLanes, (__m512d)(v * inverse));
    case SpreadKind::Std: return (Lanes8)_mm512_maskz_sqrt_pd(kAllLanes, (__m512d)(v * sampleInverse));
    }
    return v;
}

TARVO_WIDE inline unsigned soundWideLanes(Lanes8 error, Lanes8 value)
{
    return _mm512_cmp_pd_mask((__m512d)(kTolerance * value - error), _mm512_setzero_pd(), _CMP_GE_OQ);
}

// spreadLanes over eight stretches, on the road their values allow (the
// fused multiply-subtract comes with AVX-512).
template <SpreadKind kKind, Road kRoad>
TARVO_WIDE void spreadWideLanes(const WideRows given, int m, const Length& n)
{
    const WideRows rows = given;
    SpreadGroup<kKind, Lanes8, kWideLanes> g(rows.in, m, n);
    SpreadSums<Lanes8> v = g.template start<kRoad>(rows.out);
    slideWideLanes(rows, m, 1, shortStretchOf(m), [&](__m512d xin, __m512d xout, int t) TARVO_WIDE_INLINE {
        const Bounded<Lanes8> b = g.template step<kRoad>(v, (Lanes8)xin, (Lanes8)xout);
        Lanes8 r = finishWideLanes<kKind>(b.value, g.inverse, g.sampleInverse);
        const unsigned sound = soundWideLanes(b.error, b.value);
        if (__builtin_expect(sound != (1u << kWideLanes) - 1, 0)) {
            const Restarted<Lanes8> fresh = restartLanes(Restarted<Lanes8>{v, r}, sound, t, kWideLanes, g);
            v = fresh.v;
            r = fresh.r;
        }
        return (__m512d)r;
    });
}

// lineFours eight at a time.
template <class Line, class Fresh>
TARVO_WIDE int lineEights(LineWindow& w, const double* x, double* y, int i, int end, int m, const Length& n,
                          Fresh& fresh)
{
    TARVO_LINE_LANES_BODY(Lanes8, kWideLanes, soundWideLanes)
}

#endif

#undef TARVO_LINE_LANES_BODY

// The spread statistics slide their stretches in lanes (WMA too); the lines
// work out four values at a time from their scalar slides.
template <class Stat>
struct Lanes {
    static constexpr bool kSpread = false;
    static constexpr bool kLine = std::is_same_v<typename Stat::Window, LineWindow>;
};
template <SpreadKind kKind>
struct Lanes<Spread<kKind>> {
    static constexpr bool kSpread = true;
    static constexpr bool kLine = false;
    static constexpr SpreadKind kind = kKind;
};

// Whether the statistic and the processor slide stretches in lanes.
template <class Stat>
bool hasLanes()
{
#ifdef TARVO_SPREAD_LANES
    if constexpr (Lanes<Stat>::kSpread || std::is_same_v<Stat, WeightedMean>)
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
    if constexpr (Lanes<Stat>::kSpread) {
        const int stretch = shortStretchOf(m);
        const WideRows rows(x, y, from, stretch, m);
        switch (lanesRoad(x, from, stretch, m, from + kWideLanes * stretch, kWideLanes)) {
        case Road::Near: spreadWideLanes<Lanes<Stat>::kind, Road::Near>(rows, m, n); break;
        case Road::Fused: spreadWideLanes<Lanes<Stat>::kind, Road::Fused>(rows, m, n); break;
        case Road::Split: spreadWideLanes<Lanes<Stat>::kind, Road::Split>(rows, m, n); break;
        }
    }
#endif
}

// One group of kLanes stretches from bar `from` in lanes, or (count given)
// the two to four stretches from there to the end (hasLanes holds).
template <class Stat>
void groupInLanes([[maybe_unused]] const double* x, [[maybe_unused]] double* y, [[maybe_unused]] int from,
                  [[maybe_unused]] int m, [[maybe_unused]] const Length& n, [[maybe_unused]] int count = -1)
{
#ifdef TARVO_SPREAD_LANES
    if constexpr (std::is_same_v<Stat, WeightedMean>) {
        const int stretch = shortStretchOf(m);
        const int to = count < 0 ? from + kLanes * stretch : count;
        const Road road = fusedSideBySide() ? lanesRoad(x, from, stretch, m, to) : Road::Split;
        auto slide = [m, &n, road](const LaneRows& rows) {
            if (road == Road::Near)
                weightedFusedLanes<Road::Near>(rows, m, n);
            else if (road == Road::Fused)
                weightedFusedLanes<Road::Fused>(rows, m, n);
            else
                weightedLanes<Road::Split>(rows, m, n);
        };
        if (count < 0)
            slide(LaneRows(x, y, from, stretch, m));
        else
            slideTail(x, y, from, stretch, m, count, slide);
    }
    if constexpr (Lanes<Stat>::kSpread) {
        const int stretch = shortStretchOf(m);
        const int to = count < 0 ? from + kLanes * stretch : count;
        const Road road = fusedSideBySide() ? lanesRoad(x, from, stretch, m, to) : Road::Split;
        auto slide = [m, &n, road](const LaneRows& rows) {
            if (road == Road::Near)
                spreadFusedLanes<Lanes<Stat>::kind, Road::Near>(rows, m, n);
            else if (road == Road::Fused)
                spreadFusedLanes<Lanes<Stat>::kind, Road::Fused>(rows, m, n);
            else
                spreadLanes<Lanes<Stat>::kind>(rows, m, n);
        };
        if (count < 0)
            slide(LaneRows(x, y, from, stretch, m));
        else
            slideTail(x, y, from, stretch, m, count, slide);
    }
#endif
}

// The bars of one stretch from i on whose values the statistic works out
// several at a time where the processor allows (spreadFours, lineFours,
// lineEights); returns the first bar not taken.
template <class Stat, class Fresh>
int slideFours([[maybe_unused]] typename Stat::Window& w, [[maybe_unused]] const double* x,
               [[maybe_unused]] double* y, int i, [[maybe_unused]] int end, [[maybe_unused]] int m,
               [[maybe_unused]] const Length& n, [[maybe_unused]] Fresh& fresh)
{
#ifdef TARVO_SPREAD_LANES
    if constexpr (Lanes<Stat>::kSpread) {
        if (hasLanes<Stat>())
            return spreadFours<Lanes<Stat>::kind>(w, x, y, i, end, m, n, fresh);
    }
#endif
#ifdef TARVO_SPREAD_WIDE_LANES
    if constexpr (Lanes<Stat>::kLine) {
        if (m <= Stat::kLongestExact && avx512SideBySide())
            return lineEights<Stat>(w, x, y, i, end, m, n, fresh);
    }
#endif
#ifdef TARVO_SPREAD_LANES
    if constexpr (Lanes<Stat>::kLine) {
        if (m <= Stat::kLongestExact && avxSideBySide())
            return lineFours<Stat>(w, x, y, i, end, m, n, fresh);
    }
#endif
    return i;
}

// Windows of one length slide in stretches of shortStretchOf(m) bars that begin
// at fixed bars, the first at the series' first whole window (first + m -
// 1). A window is summed afresh where a stretch begins, at the first whole
// window after a gap or after a change of period, and where the error
// bound of the sums slid to it grew past the tolerance; otherwise it is
// the window before it slid one bar on. A bar's value so follows from the
// bars since its stretch began, however many bars the series has.
int stretchBegin(int i, int m, int first)
{
    const int anchor = first + m - 1, stretch = shortStretchOf(m);
    return anchor + (i - anchor) / stretch * stretch;
}

bool beginsStretch(int i, int m, int first) { return stretchBegin(i, m, first) == i; }

// Bar i's value: the window of the bar before slid one bar on, or summed
// afresh where the bound of the slid sums grew past the tolerance.
template <class Stat>
double slidValue(typename Stat::Window& w, const double* x, int i, int m, const Length& n)
{
    w.slide(x, i, m);
    const Taken t = Stat::take(w, n);
    if (t.sound && m <= Stat::kLongestExact)
        return t.value;
    return freshValue<Stat>(w, x, i - m + 1, i, n);
}

// Whole-series mode with one period: runs of valid values, each in
// stretches, groups of them slid side by side in lanes where the processor
// allows. Every span is checked for gaps just before it slides, while its
// values are read anyway.
template <class Stat>
void onePeriod(const Frame& f, double* y, const double* x, int m, int first)
{
    typename Stat::Window w;
    const Length length(m);
    const int stretch = shortStretchOf(m);
    const long long group = (long long)kLanes * stretch, wideGroup = (long long)kWideLanes * stretch;
    const bool lanes = hasLanes<Stat>() && m <= Stat::kLongestExact, wide = hasWideLanes<Stat>();
    auto fresh = [&](int lo, int i, const Length& n) { y[i] = freshValue<Stat>(w, x, lo, i, n); };
    // Bars [s, end) of one stretch, s its first.
    auto alone = [&](int s, int end) {
        fresh(s - m + 1, s, length);
        for (int i = slideFours<Stat>(w, x, y, s + 1, end, m, length, fresh); i < end; ++i)
            y[i] = slidValue<Stat>(w, x, i, m, length);
    };
    int done = 0;  // bars before it written
    for (int runStart = first; runStart < f.count;) {
        int valid = runStart;  // x[runStart, valid) are valid
        int end = f.count;     // the run's end, once a check finds it
        // Whether x holds valid values up to `to`; if not, the run ends at
        // its first invalid bar.
        auto upTo = [&](long long to) {
            if (to <= valid)
                return true;
            const int g = firstInvalid(x, valid, int(to));
            valid = g;
            if (g < to) {
                end = g;
                return false;
            }
            return true;
        };
        int s = runStart + m - 1;
        if (s < end) {
            // A run after a gap slides alone up to the next stretch.
            const int to = int(std::min<long long>(f.count, stretchBegin(s, m, first) == s
                                                                ? s
                                                                : (long long)stretchBegin(s, m, first) + stretch));
            if (to > s) {
                upTo(to);
                if (end > s)
                    alone(s, std::min(to, end));
                s = std::min(to, end);
            }
        }
        while (wide && end - s >= wideGroup && upTo(s + wideGroup)) {
            groupInWideLanes<Stat>(x, y, s, m, length);
            s += int(wideGroup);
        }
        while (lanes && end - s >= group && upTo(s + group)) {
            groupInLanes<Stat>(x, y, s, m, length);
            s += int(group);
        }
        // Fewer than a group left: two to four stretches, the last one cut
        // by the run's end.
        while (lanes && end - s > stretch) {
            if (upTo(end)) {
                groupInLanes<Stat>(x, y, s, m, length, end);
                s = end;
            }
        }
        for (; s < end; s += stretch) {
            upTo(std::min(end, s + stretch));
            if (s < end)
                alone(s, std::min(end, s + stretch));
        }
        unwritten(f, y, done, std::min(end, runStart + m - 1));
        unwritten(f, y, end, std::min(f.count, end + 1));
        done = std::min(f.count, end + 1);
        runStart = end + 1;
    }
    unwritten(f, y, done, f.count);
}

// Whole-series mode: one period through onePeriod; periods per bar (or a
// number period that is not one) bar by bar, each window slid on from the
// window before while the period stays, the rule onePeriod follows.
template <class Stat, bool NumberPeriod = false>
void wholeSeries(const Frame& f, double* y, const double* x, const double* n)
{
    const int first = firstValid(x, f.count);
    // A number spread over the bars has the same bits throughout.
    if (NumberPeriod ? f.count > 0 : all_same_bits(n, f.count)) {
        const double period = n[0];
        const int m = isValid(period) ? windowBars(period) : 0;
        if (m < Stat::kMinLength || m > f.count - first)
            unwritten(f, y, 0, f.count);
        else
            onePeriod<Stat>(f, y, x, m, first);
        return;
    }
    typename Stat::Window w;
    unwritten(f, y, 0, first);
    int lastInvalid = first - 1;
    int slid = 0;  // the window length of the bar before, 0 when it had none
    for (int i = first; i < f.count; ++i) {
        if (!isValid(x[i]))
            lastInvalid = i;
        const double period = n[i];
        const int m = isValid(period) ? windowBars(period) : 0;
        const int lo = i - m + 1;
        if (m < Stat::kMinLength || lo < first || lo <= lastInvalid) {
            slid = 0;
            unwritten(f, y, i, i + 1);
            continue;
        }
        const Length length(m);
        if (slid == m && !beginsStretch(i, m, first))
            y[i] = slidValue<Stat>(w, x, i, m, length);
        else
            y[i] = freshValue<Stat>(w, x, lo, i, length);
        slid = m;
    }
}

// The bar from which single-bar mode slides to bar i (windows of m): back
// to where i's stretch begins, or to where its run of one period and valid
// values does.
template <bool NumberPeriod>
int slidFrom(const double* x, const double* n, int i, int m, int begin)
{
    const double period = n[i];
    int c = i;
    while (c > begin && (NumberPeriod || bitsOf(n[c - 1]) == bitsOf(period) ||
                         (isValid(n[c - 1]) && windowBars(n[c - 1]) == m)) &&
           isValid(x[c - m]))
        --c;
    return c;
}

// Single-bar mode computes its window as whole-series mode does: summed
// afresh, or slid on from the bar its stretch or its run of one period and
// valid values begins (looking back no further than the stretch).
template <class Stat, bool NumberPeriod = false>
void eachWindow(const Frame& f, double* y, const double* x, const double* n)
{
    if (f.whole) {
        wholeSeries<Stat, NumberPeriod>(f, y, x, n);
        return;
    }
    if (f.cur < 0 || f.cur >= f.count)
        return;
    const int i = f.cur;
    const int first = firstValid(x, i + 1);
    int m;
    if (!windowOf(i, n[i], first, x, Stat::kMinLength, m))
        return;
    const Length length(m);
    const int c = slidFrom<NumberPeriod>(x, n, i, m, stretchBegin(i, m, first));
    // The bars from c on, counted from the first of c's window: slid as a
    // whole run slides them up to the bar before i (several values at a time
    // where it does), or on from the sums an earlier run on this thread slid
    // over the same values; then bar i.
    const int base = c - m + 1, own = i - base;
    const double* from = x + base;
    typename Stat::Window w;
    if (own == m - 1) {
        y[i] = freshValue<Stat>(w, from, 0, own, length);
        return;
    }
    using Memo = SlidMemo<typename Stat::Window::State>;
    Memo& memo = slidMemo<typename Stat::Window::State, Stat>();
    typename Memo::Kept* kept = memo.find(m, c, from, own);
    if (kept) {
        w.resume(kept->state);
        for (int t = kept->last + 1; t < own; ++t)
            slidValue<Stat>(w, from, t, m, length);
    } else {
        std::vector<double> slid(static_cast<size_t>(own));
        auto fresh = [&](int lo, int t, const Length& n) { slid[size_t(t)] = freshValue<Stat>(w, from, lo, t, n); };
        fresh(0, m - 1, length);
        for (int t = slideFours<Stat>(w, from, slid.data(), m, own, m, length, fresh); t < own; ++t)
            slid[size_t(t)] = slidValue<Stat>(w, from, t, m, length);
    }
    memo.keep(m, c, from, own - 1, w.saved(), kept);
    y[i] = slidValue<Stat>(w, from, own, m, length);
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

void weightedMeans(const Frame& f, double* y, const double* x, int m)
{
    const int first = firstValid(x, f.count);
    if (m < 1 || m > f.count - first)
        unwritten(f, y, 0, f.count);
    else
        onePeriod<WeightedMean>(f, y, x, m, first);
}
void weightedMeansPerBar(const Frame& f, double* y, const double* x, const double* n)
{
    wholeSeries<WeightedMean>(f, y, x, n);
}

long Devsq(E* e, D* r, D* x, D* n) { devsq(frameWritingAll(e), r, x, n); return 0; }
long Varp(E* e, D* r, D* x, D* n) { varp(frameWritingAll(e), r, x, n); return 0; }
long Var(E* e, D* r, D* x, D* n) { var(frameWritingAll(e), r, x, n); return 0; }
long Stdp(E* e, D* r, D* x, D* n) { stdp(frameWritingAll(e), r, x, n); return 0; }
long Std(E* e, D* r, D* x, D* n) { (announcedNumber(n) ? stdevNumberPeriod : stdev)(frameWritingAll(e), r, x, n); return 0; }
long Forcast(E* e, D* r, D* x, D* n) { forcast(frameOf(e), r, x, n); return 0; }
long Slope(E* e, D* r, D* x, D* n) { slope(frameOf(e), r, x, n); return 0; }

}  // namespace Tarvo
