// The windowed statistics and WMA against exact references worked out in
// whole numbers, window by window, on the whole-series road and on the one-bar
// update road (a changed last bar, bars appended one at a time): beside an
// outlier, at large offsets, over constant runs and over ordinary prices.
// A value may be off by as much as a two-pass computation in doubles is
// (its mean the exact mean rounded once) or by 16 units of roundoff of the
// exact value, whichever is more: no more.

#include "formula/functions/moving_averages.h"
#include "formula/functions/statistics.h"
#include "formula/functions/tests/swinging_closes.h"
#include "formula/functions/window_functions.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Tarvo;

// Named apart: the tests of one program build as one unit.
namespace statistics_reference {

using boost::multiprecision::cpp_int;
using Real = boost::multiprecision::cpp_bin_float_100;
using Series = std::vector<double>;
using Fn = std::function<void(const Frame&, double*, const double*, const double*)>;

const double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRoundoff = 0x1p-53;
constexpr double kSlack = 16 * kRoundoff;

enum class Stat { Ma, Devsq, Varp, Var, Stdp, Std, Avedev, Slope, Forcast, Wma };

struct StatFn {
    const char* name;
    Stat stat;
    Fn fn;
};

const StatFn kStats[] = {
    {"MA", Stat::Ma, ma},          {"DEVSQ", Stat::Devsq, devsq}, {"VARP", Stat::Varp, varp},
    {"VAR", Stat::Var, var},       {"STDP", Stat::Stdp, stdp},    {"STD", Stat::Std, stdev},
    {"AVEDEV", Stat::Avedev, avedev}, {"SLOPE", Stat::Slope, slope}, {"FORCAST", Stat::Forcast, forcast},
    {"WMA", Stat::Wma, wma},
};

// v as a whole number times 2^e (e the exponent of its last bit).
void wholeOf(double v, cpp_int& n, int& e)
{
    int exponent;
    const double f = std::frexp(v, &exponent);
    n = cpp_int(static_cast<long long>(std::ldexp(f, 53)));
    e = exponent - 53;
}

cpp_int shifted(const cpp_int& n, int by) { return by >= 0 ? cpp_int(n << by) : cpp_int(n >> -by); }

Real scaled(const cpp_int& num, const cpp_int& den, int e)
{
    return ldexp(Real(num) / Real(den), e);
}

// The exact statistic of the window x[lo .. lo+b-1] (AVEDEV: b bars, the
// period a dividing), and the value a two-pass computation in doubles gives
// when its mean is the exact mean rounded once.
struct Reference {
    Real exact;
    double twoPass;
};

Reference referenceOf(Stat stat, const double* w, int b, int a)
{
    // Every value a whole multiple of 2^e, e the least exponent of the window.
    std::vector<cpp_int> n(static_cast<size_t>(b));
    std::vector<int> es(static_cast<size_t>(b));
    int e = std::numeric_limits<int>::max();
    for (int k = 0; k < b; ++k) {
        wholeOf(w[k], n[size_t(k)], es[size_t(k)]);
        if (w[k] != 0)
            e = std::min(e, es[size_t(k)]);
    }
    if (e == std::numeric_limits<int>::max())
        e = 0;  // all zeros
    for (int k = 0; k < b; ++k)
        n[size_t(k)] = w[k] == 0 ? cpp_int(0) : shifted(n[size_t(k)], es[size_t(k)] - e);
    cpp_int s = 0, q = 0, t = 0;
    for (int k = 0; k < b; ++k) {
        s += n[size_t(k)];
        q += n[size_t(k)] * n[size_t(k)];
        t += (k + 1) * n[size_t(k)];
    }
    const int m = b;
    const Real mean = scaled(s, cpp_int(a), e);
    const double meanRounded = mean.convert_to<double>();
    const Real devsqExact = scaled(m * q - s * s, cpp_int(m), 2 * e);
    double dev = 0, sty = 0, stt = 0, abs = 0, weighted = 0;
    for (int k = 0; k < b; ++k) {
        weighted += (k + 1) * w[k];
        dev += (w[k] - meanRounded) * (w[k] - meanRounded);
        const double dt = (k + 1) - (m + 1) / 2.0;
        sty += dt * (w[k] - meanRounded);
        stt += dt * dt;
        abs += std::fabs(w[k] - meanRounded);
    }
    switch (stat) {
    case Stat::Ma: return {mean, meanRounded};
    case Stat::Devsq: return {devsqExact, dev};
    case Stat::Varp: return {devsqExact / m, dev / m};
    case Stat::Var: return {devsqExact / (m - 1), dev / (m - 1)};
    case Stat::Stdp: return {sqrt(devsqExact / m), std::sqrt(dev / m)};
    case Stat::Std: return {sqrt(devsqExact / (m - 1)), std::sqrt(dev / (m - 1))};
    case Stat::Avedev: {
        cpp_int deviations = 0;  // sum(|a x - s|), the deviations times a
        for (int k = 0; k < b; ++k) {
            const cpp_int d = a * n[size_t(k)] - s;
            deviations += d < 0 ? cpp_int(-d) : d;
        }
        return {scaled(deviations, cpp_int(a) * a, e), abs / a};
    }
    case Stat::Slope: {
        // 12 sum((t - tm) x) / ((m - 1) m (m + 1)).
        const cpp_int num = 6 * (2 * t - (m + 1) * s);
        return {scaled(num, cpp_int(m - 1) * m * (m + 1), e), sty / stt};
    }
    case Stat::Forcast: {
        // mean + slope (m - 1)/2 = (6 sum(t x) - 2 (m + 1) sum(x)) / (m (m + 1)).
        const cpp_int num = 6 * t - 2 * (m + 1) * s;
        return {scaled(num, cpp_int(m) * (m + 1), e), meanRounded + sty / stt * (m - (m + 1) / 2.0)};
    }
    case Stat::Wma:
        // sum(t x) / (m (m + 1) / 2); in doubles, that sum divided.
        return {scaled(2 * t, cpp_int(m) * (m + 1), e), weighted * 2.0 / m / (m + 1)};
    }
    return {0, 0};
}

// The window of bar i with the period p, as each statistic takes it; false
// when bar i has none (it reaches before the series or holds an invalid
// value; AVEDEV: a NaN).
bool windowAt(Stat stat, const Series& x, int i, double p, int& lo, int& b, int& a)
{
    a = double2int(p);
    if (stat == Stat::Avedev) {
        b = std::min(i, a - 1) + 1;
    } else {
        b = a;
        if (a < ((stat == Stat::Slope || stat == Stat::Forcast) ? 2 : 1) || i - a + 1 < 0)
            return false;
    }
    lo = i - b + 1;
    for (int k = lo; k <= i; ++k)
        if (!std::isfinite(x[size_t(k)]))
            return false;
    return true;
}

// "" when y[from .. count) keeps within reach of the references, else the
// first bar that does not.
std::string check(Stat stat, const Series& x, const Series& n, const Series& y, int from)
{
    for (int i = from; i < int(x.size()); ++i) {
        int lo, b, a;
        if (!windowAt(stat, x, i, n[size_t(i)], lo, b, a))
            continue;
        const Reference r = referenceOf(stat, x.data() + lo, b, a);
        if (boost::multiprecision::isnan(r.exact)) {  // VAR and STD of one value
            if (!std::isnan(y[size_t(i)]))
                return "bar " + std::to_string(i) + ": " + std::to_string(y[size_t(i)]) + " where there is none";
            continue;
        }
        const Real error = abs(Real(y[size_t(i)]) - r.exact);
        const Real reach = std::max(Real(abs(Real(r.twoPass) - r.exact)), Real(kSlack * abs(r.exact)));
        if (!(error <= reach)) {
            char text[240];
            std::snprintf(text, sizeof text, "bar %d: %.17g, exactly %.17g (off by %.3g, a two-pass gets %.17g)", i,
                          y[size_t(i)], r.exact.convert_to<double>(), error.convert_to<double>(), r.twoPass);
            return text;
        }
    }
    return "";
}

enum class Road { Whole, ChangedLastBar, Appended };

const char* roadName(Road r)
{
    return r == Road::Whole ? "whole series" : r == Road::ChangedLastBar ? "changed last bar" : "appended bars";
}

// The results the road gives over x with the periods n, and the first bar
// it computed on its own: the whole series at once; the whole series with
// an earlier last value, then the last bar alone with its own; the bars
// before `appendFrom` at once, then each later one alone as it arrives.
Series runRoad(const Fn& fn, Road road, const Series& x, const Series& n, double earlierLast, int appendFrom, int& from)
{
    const int count = int(x.size());
    Series y(x.size() + 300, NaN), period(n), bars(x);
    period.resize(x.size() + 300, n.back());
    bars.resize(x.size() + 300, NaN);
    switch (road) {
    case Road::Whole:
        fn(Frame{count, 0, true}, y.data(), bars.data(), period.data());
        from = 0;
        break;
    case Road::ChangedLastBar: {
        const double last = bars[size_t(count - 1)];
        bars[size_t(count - 1)] = earlierLast;
        fn(Frame{count, 0, true}, y.data(), bars.data(), period.data());
        bars[size_t(count - 1)] = last;
        fn(Frame{count, count - 1, false}, y.data(), bars.data(), period.data());
        from = count - 1;
        break;
    }
    case Road::Appended:
        std::fill(bars.begin() + appendFrom, bars.end(), NaN);
        fn(Frame{appendFrom, 0, true}, y.data(), bars.data(), period.data());
        for (int i = appendFrom; i < count; ++i) {
            bars[size_t(i)] = x[size_t(i)];
            fn(Frame{i + 1, i, false}, y.data(), bars.data(), period.data());
        }
        from = appendFrom;
        break;
    }
    y.resize(x.size());
    return y;
}

// A random walk in steps of `tick` about start, as closing prices.
Series walk(int count, unsigned seed, double start, double tick)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> step(-3, 3);
    Series x(static_cast<size_t>(count));
    long long at = 0;
    for (double& v : x) {
        at += step(rng);
        v = start + double(at) * tick;
    }
    return x;
}

// A period series and how to name it.
struct Periods {
    std::string name;
    Series n;
};

struct Fixture {
    std::string name;
    Series x;
    std::vector<Periods> periods;
    double earlierLast;  // the last bar's value before it changed
    int appendFrom;
    bool lanesOnly = false;  // only for the statistics whose stretches slide side by side
};

// One period on every bar of x.
std::vector<Periods> each(const Series& x, std::initializer_list<double> ps)
{
    std::vector<Periods> out;
    for (double p : ps) {
        char name[32];
        std::snprintf(name, sizeof name, "%g", p);
        out.push_back({name, Series(x.size(), p)});
    }
    return out;
}

std::vector<Fixture> fixtures()
{
    std::vector<Fixture> out;
    // Nine closes near 10 and one bad tick.
    const Series tick = {10.0012, 9.9987, 10.0031, 9.9969, 10.0044, 1e12, 10.005570659816463, 10.0021, 9.9993, 10.0008};
    out.push_back({"nine closes about 10 and a tick of 1e12", tick, each(tick, {2, 3, 5, 9}), 10.0, 4});
    // Closes in cents about 10 and a tick of 1e12: WMA(C,2) at bar 5 is
    // (10.03 + 2 x 10.00) / 3 = 10.01, whatever the tick before.
    const Series inCents = {10, 10.02, 10.04, 1e12, 10.03, 10.00, 10.02, 10.04, 10.01, 10.03, 10.00, 10.02};
    std::vector<Periods> centsPeriods = each(inCents, {2, 3, 5});
    centsPeriods.push_back({"1 .. 4 by bar", {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}});
    out.push_back({"twelve closes in cents about 10 and a tick of 1e12", inCents, centsPeriods, 10.0, 5});
    // A tick of 1e15 and the 290 closes after it.
    Series far = walk(300, 8, 10, 0.01);
    far[9] = 1e15;
    out.push_back({"300 closes about 10, a tick of 1e15 at bar 9", far, each(far, {2, 5, 20}), 10.0, 250});
    Series spike = walk(257, 1, 10, 0.0001);
    spike[128] = 1e12;
    std::vector<Periods> spikePeriods = each(spike, {2, 5, 9, 20});
    // Periods per bar: windows that grow and shrink as they pass the tick.
    Series cycling(spike.size()), growing(spike.size());
    for (size_t i = 0; i < spike.size(); ++i) {
        cycling[i] = double(2 + i % 8);
        growing[i] = double(i + 1);
    }
    spikePeriods.push_back({"2 .. 9 by bar", cycling});
    spikePeriods.push_back({"the bar's count", growing});
    out.push_back({"257 closes about 10, a tick of 1e12 at bar 128", spike, spikePeriods, 10.0, 120});
    const Series high = walk(600, 2, 1e9, 0.001), cents = walk(300, 3, 1e12, 0.01);
    out.push_back({"closes about 1e9 moving by 1e-3", high, each(high, {20, 256}), 1e9, 540});
    out.push_back({"closes about 1e12 in cents", cents, each(cents, {10, 20}), 1e12, 260});
    // A constant run after moves, one of a value a double cannot hold
    // (0.1) and one at a large offset after a bad tick.
    Series tenths = walk(80, 4, 0.3, 0.001);
    std::fill(tenths.begin() + 40, tenths.end(), 0.1);
    out.push_back({"a run of 0.1 after moves", tenths, each(tenths, {3, 10, 20}), 0.1, 45});
    Series flat = walk(120, 5, 1e6, 0.01);
    flat[50] = 1e12;
    std::fill(flat.begin() + 60, flat.end(), 1e6 + 10.23);
    out.push_back({"a run at 1e6 + 10.23 after a bad tick", flat, each(flat, {5, 20}), 1e6 + 10.23, 70});
    const Series prices = walk(1000, 6, 30, 0.01), longer = walk(17000, 7, 1e4, 0.01);
    out.push_back({"closes about 30 in cents", prices, each(prices, {5, 20, 60}), 30.0, 950});
    // Long enough for stretches of windows to slide side by side.
    out.push_back({"17,000 closes about 1e4 in cents", longer, each(longer, {20}), 1e4, 16990, true});
    // Swinging past a factor of two within a stretch, in cents.
    const Series swinging = swingingCloses(17000, 1.97);
    out.push_back({"17,000 closes swinging from 1 to 2.97", swinging, each(swinging, {20}), 2.0, 16990, true});
    return out;
}

bool slidesSideBySide(Stat s) { return s != Stat::Avedev && s != Stat::Slope && s != Stat::Forcast; }

// WMA over 100,000 closes in cents about 30 (where running sums drift), on
// its one-period road and on its road of periods per bar (the same window
// length from a period a quarter more on one bar).
void weightedMeanOverALongSeries()
{
    const Series x = walk(100000, 9, 30, 0.01);
    for (double period : {5.0}) {
        Series nudged(x.size(), period);
        nudged[3] = period + 0.25;
        for (const Series& n : {Series(x.size(), period), nudged}) {
            Series y(x.size() + 300, NaN);
            wma(Frame{int(x.size()), 0, true}, y.data(), x.data(), n.data());
            y.resize(x.size());
            EXPECT_EQ(check(Stat::Wma, x, n, y, 0), "")
                << "WMA(" << period << ")" << (n[3] == period ? "" : ", periods per bar");
        }
    }
}

void everyWindowOnEveryRoad()
{
    for (const Fixture& fx : fixtures()) {
        for (const Periods& p : fx.periods) {
            for (const StatFn& s : kStats) {
                if (fx.lanesOnly && !slidesSideBySide(s.stat))
                    continue;
                for (Road road : {Road::Whole, Road::ChangedLastBar, Road::Appended}) {
                    int from;
                    const Series y = runRoad(s.fn, road, fx.x, p.n, fx.earlierLast, fx.appendFrom, from);
                    EXPECT_EQ(check(s.stat, fx.x, p.n, y, from), "")
                        << s.name << "(" << p.name << ") over " << fx.name << ", " << roadName(road);
                }
            }
        }
    }
}

// FORCAST(C,2) is the newest close itself, whatever the close before;
// SLOPE(C,2) is the step between them.
void lineThroughTwoCloses()
{
    const Series x = {10.0012, 9.9987, 10.0031, 9.9969, 10.0044, 1e12, 10.005570659816463, 10.0021, 9.9993, 10.0008};
    for (Road road : {Road::Whole, Road::ChangedLastBar, Road::Appended}) {
        for (int cut : {7, int(x.size())}) {
            const Series head(x.begin(), x.begin() + cut);
            int from;
            const Series two(head.size(), 2.0);
            const Series f = runRoad(forcast, road, head, two, 10.0, 5, from);
            const Series s = runRoad(slope, road, head, two, 10.0, 5, from);
            for (int i = std::max(from, 1); i < cut; ++i) {
                EXPECT_EQ(f[size_t(i)], head[size_t(i)]) << roadName(road) << " bar " << i;
                EXPECT_EQ(s[size_t(i)], head[size_t(i)] - head[size_t(i - 1)]) << roadName(road) << " bar " << i;
            }
        }
    }
}

// XMA with one period on the fixtures of a far-off tick: the mean of each
// bar's centred window x[c-h+1 .. c-h+n] (h = n/2), cut at the last bar, as
// close to the exact one as MA's is.
void centredMeanBesideATick()
{
    for (const Fixture& fx : fixtures()) {
        if (fx.name.find("tick") == std::string::npos)
            continue;
        const int count = int(fx.x.size());
        for (int n : {2, 3, 5, 9, 20}) {
            Series y(fx.x.size() + 300, NaN);
            xma(Frame{count, 0, true}, y.data(), fx.x.data(), Series(fx.x.size() + 300, double(n)).data());
            const int h = n / 2;
            for (int c = h; c < count; ++c) {
                const int lo = c - h + 1, hi = std::min(c - h + n, count - 1);
                if (hi < lo)
                    continue;
                const Reference r = referenceOf(Stat::Ma, fx.x.data() + lo, hi - lo + 1, hi - lo + 1);
                const Real error = abs(Real(y[size_t(c)]) - r.exact);
                EXPECT_LE(error, std::max(Real(abs(Real(r.twoPass) - r.exact)), Real(kSlack * abs(r.exact))))
                    << "XMA(" << n << ") over " << fx.name << ", bar " << c << ": " << std::setprecision(17)
                    << y[size_t(c)] << ", exactly " << r.exact.convert_to<double>();
            }
        }
    }
}

}  // namespace statistics_reference

TEST(StatisticsReference, EveryWindowOnEveryRoadWithinReachOfTheExactValue)
{
    statistics_reference::everyWindowOnEveryRoad();
}

TEST(StatisticsReference, WeightedMeanOverALongSeriesWithinReachOfTheExactValue)
{
    statistics_reference::weightedMeanOverALongSeries();
}

TEST(StatisticsReference, CentredMeanBesideATickWithinReachOfTheExactValue)
{
    statistics_reference::centredMeanBesideATick();
}

TEST(StatisticsReference, TheLineThroughTwoClosesPassesThroughTheNewest)
{
    statistics_reference::lineThroughTwoCloses();
}
