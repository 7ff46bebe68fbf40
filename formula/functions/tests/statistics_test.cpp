// Moving statistics against GSL, their single-bar agreement, and the
// whole-series running sums against the two-pass definitions.

#include "formula/functions/moving_averages.h"
#include "formula/functions/statistics.h"
#include "formula/functions/tests/swinging_closes.h"
#include "formula/functions/window_functions.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gsl/gsl_fit.h>
#include <gsl/gsl_statistics_double.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Tarvo;

namespace {

const double NaN = invalidValue();
using Series = std::vector<double>;
using Fn = std::function<void(const Frame&, double*, const double*, const double*)>;

Series run(const Fn& fn, const Series& x, const Series& n)
{
    Series y(x.size() + 300, NaN);
    fn(Frame{int(x.size()), 0, true}, y.data(), x.data(), n.data());
    y.resize(x.size());
    return y;
}

}  // namespace

TEST(Statistics, SmallWindows)
{
    const Series x = {1, 2, 3}, three(3, 3.0);
    EXPECT_DOUBLE_EQ(run(devsq, x, three)[2], 2);
    EXPECT_DOUBLE_EQ(run(varp, x, three)[2], 2.0 / 3);
    EXPECT_DOUBLE_EQ(run(var, x, three)[2], 1);
    EXPECT_DOUBLE_EQ(run(stdev, x, three)[2], 1);
    EXPECT_DOUBLE_EQ(run(stdp, x, three)[2], std::sqrt(2.0 / 3));
    EXPECT_TRUE(std::isnan(run(devsq, x, three)[1]));

    const Series s = {2, 4, 6, 8}, four(4, 4.0);
    EXPECT_DOUBLE_EQ(run(slope, s, four)[3], 2);
    EXPECT_DOUBLE_EQ(run(forcast, s, four)[3], 8);
    const Series flat(4, 5.0);
    EXPECT_DOUBLE_EQ(run(forcast, flat, four)[3], 5);
    EXPECT_TRUE(std::isnan(run(slope, s, Series(4, 1.0))[3]));  // one point has no slope

    const Series gap = {1, 2, NaN, 4, 5, 6};
    const Series g = run(devsq, gap, Series(6, 3.0));
    EXPECT_TRUE(std::isnan(g[3]) && std::isnan(g[4]));
    EXPECT_DOUBLE_EQ(g[5], 2);
}

TEST(Statistics, RandomWindowsMatchGsl)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> v(-50, 150);
    const int n = 400;
    Series x(n);
    for (double& e : x)
        e = v(rng);
    for (int m : {2, 5, 20, 61}) {
        const Series period(n, m);
        const Series sv = run(var, x, period), pv = run(varp, x, period), sd = run(stdev, x, period);
        const Series sp = run(stdp, x, period), sl = run(slope, x, period), fc = run(forcast, x, period);
        std::vector<double> t(m);
        for (int k = 0; k < m; ++k)
            t[k] = k + 1;
        for (int i = m - 1; i < n; ++i) {
            const double* w = x.data() + i - m + 1;
            const double mean = gsl_stats_mean(w, 1, m);
            EXPECT_NEAR(sv[i], gsl_stats_variance_m(w, 1, m, mean), 1e-8) << m << " " << i;
            EXPECT_NEAR(pv[i], gsl_stats_variance_with_fixed_mean(w, 1, m, mean), 1e-8);
            EXPECT_NEAR(sd[i], gsl_stats_sd(w, 1, m), 1e-9);
            EXPECT_NEAR(sp[i], gsl_stats_sd_with_fixed_mean(w, 1, m, mean), 1e-9);
            double c0, c1, cov00, cov01, cov11, sumsq;
            gsl_fit_linear(t.data(), 1, w, 1, m, &c0, &c1, &cov00, &cov01, &cov11, &sumsq);
            EXPECT_NEAR(sl[i], c1, 1e-9);
            EXPECT_NEAR(fc[i], c0 + c1 * m, 1e-8);
        }
    }
}

TEST(Statistics, SingleBarRunAgreesWithWholeSeries)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> v(1, 9);
    const int n = 50;
    Series x(n);
    for (double& e : x)
        e = v(rng);
    x[0] = NaN;
    x[17] = NaN;
    Series varying(n);
    for (int i = 0; i < n; ++i)
        varying[i] = 1 + i % 5;
    const std::vector<Fn> fns = {devsq, varp, var, stdp, stdev, forcast, slope};
    for (const Fn& fn : fns) {
        for (const Series& p : {Series(n, 3.0), varying, Series(n, 0.0)}) {
            for (int i = 1; i < n; ++i) {
                Series y(n + 300, NaN), ref(n + 300, NaN);
                fn(Frame{i, 0, true}, y.data(), x.data(), p.data());
                fn(Frame{i + 1, i, false}, y.data(), x.data(), p.data());
                fn(Frame{i + 1, 0, true}, ref.data(), x.data(), p.data());
                if (std::isnan(ref[i]))
                    EXPECT_TRUE(std::isnan(y[i])) << i;
                else
                    EXPECT_NEAR(y[i], ref[i], 1e-12) << i;
            }
        }
    }
}

// --- Whole-series mode (running sums) against the two-pass definitions ---

namespace {

constexpr double kUnit = 0x1p-53;
const double Inf = std::numeric_limits<double>::infinity();

enum class Stat { Devsq, Varp, Var, Stdp, Std, Slope, Forcast, Wma };

struct StatFn {
    const char* name;
    Stat stat;
    Fn fn;
};

const StatFn kStats[] = {{"DEVSQ", Stat::Devsq, devsq}, {"VARP", Stat::Varp, varp},  {"VAR", Stat::Var, var},
                         {"STDP", Stat::Stdp, stdp},    {"STD", Stat::Std, stdev},   {"SLOPE", Stat::Slope, slope},
                         {"FORCAST", Stat::Forcast, forcast}, {"WMA", Stat::Wma, wma}};

// A value of the definition and the rounding it carries itself: beyond a
// relative 1e-9, results may differ by what the two-pass form cannot tell
// apart (its mean carries up to m roundings of the largest value, its
// products up to m roundings of the deviations).
struct Expected {
    double value = NaN;
    double floor = 0;
};

// The window of bar i as the definitions take it: the period rounded, not
// before the first valid bar, every value finite.
bool definedWindow(const Series& x, const Series& n, int first, int i, int minLength, int& m)
{
    if (!std::isfinite(n[i]) || n[i] < 1.0)
        return false;
    m = double2int(n[i]);
    if (m < minLength || i - m + 1 < first)
        return false;
    for (int k = i - m + 1; k <= i; ++k)
        if (!std::isfinite(x[k]))
            return false;
    return true;
}

std::vector<Expected> twoPass(Stat stat, const Series& x, const Series& n)
{
    const int count = int(x.size());
    std::vector<Expected> out(x.size());
    int first = 0;
    while (first < count && !std::isfinite(x[first]))
        ++first;
    const bool line = stat == Stat::Slope || stat == Stat::Forcast;
    for (int i = first; i < count; ++i) {
        int m;
        if (!definedWindow(x, n, first, i, line ? 2 : 1, m))
            continue;
        const int lo = i - m + 1;
        double s = 0, largest = 0;
        for (int k = lo; k <= i; ++k) {
            s += x[k];
            largest = std::max(largest, std::fabs(x[k]));
        }
        const double mean = s / m;
        double dev = 0, sty = 0, stt = 0, weighted = 0;
        for (int k = lo; k <= i; ++k) {
            weighted += (k - lo + 1) * x[k];
            dev += (x[k] - mean) * (x[k] - mean);
            const double dt = (k - lo + 1) - (m + 1) / 2.0;
            sty += dt * (x[k] - mean);
            stt += dt * dt;
        }
        const double em = m * kUnit * largest;  // the mean's rounding
        const double fd = 4 * m * em * em;
        const double fs = 4 * kUnit * m * std::sqrt(m * dev) / stt;
        Expected& e = out[size_t(i)];
        switch (stat) {
        case Stat::Devsq: e = {dev, fd}; break;
        case Stat::Varp: e = {dev / m, fd / m}; break;
        case Stat::Var: e = {dev / (m - 1), fd / (m - 1)}; break;
        case Stat::Stdp: e = {std::sqrt(dev / m), std::sqrt(fd / m)}; break;
        case Stat::Std: e = {std::sqrt(dev / (m - 1)), std::sqrt(fd / (m - 1))}; break;
        case Stat::Slope: e = {sty / stt, fs}; break;
        case Stat::Forcast: e = {mean + sty / stt * (m - (m + 1) / 2.0), fs * (m - 1) / 2 + 4 * em}; break;
        case Stat::Wma: e = {weighted * 2.0 / m / (m + 1), 2 * em}; break;
        }
    }
    return out;
}

// AVEDEV's definition: b = min(i, period - 1) + 1 bars, NaN-free, the sum
// and the deviations divided by the period.
std::vector<Expected> twoPassAvedev(const Series& x, const Series& n)
{
    const int count = int(x.size());
    std::vector<Expected> out(x.size());
    int i0 = 0;
    while (i0 < count && !std::isfinite(x[i0]))
        ++i0;
    for (int i = i0; i < count; ++i) {
        if (!std::isfinite(n[i]) || n[i] < 1.0)
            continue;
        const int a = double2int(n[i]), b = std::min(i, a - 1) + 1;
        double s = 0, largest = 0;
        bool nan = false;
        for (int k = i - b + 1; k <= i; ++k) {
            nan = nan || std::isnan(x[k]);
            s += x[k];
            largest = std::max(largest, std::fabs(x[k]));
        }
        if (nan)
            continue;
        const double mean = s / a;
        double dev = 0;
        for (int k = i - b + 1; k <= i; ++k)
            dev += std::fabs(x[k] - mean);
        // Every deviation moves with the mean's rounding.
        out[size_t(i)] = {dev / a, 4.0 * b * (b * kUnit * largest) / a};
    }
    return out;
}

// "" when got matches the definitions bar by bar, else the first bar that
// does not, with both values.
std::string compare(const Series& got, const std::vector<Expected>& want)
{
    for (size_t i = 0; i < want.size(); ++i) {
        const double g = got[i], w = want[i].value;
        bool same;
        if (std::isnan(w) || std::isnan(g) || std::isinf(w) || std::isinf(g))
            same = (std::isnan(w) && std::isnan(g)) || g == w;
        else
            same = std::fabs(g - w) <= 1e-9 * std::fabs(w) + want[i].floor;
        if (!same) {
            char text[200];
            std::snprintf(text, sizeof text, "bar %zu: %.17g, the definition gives %.17g (floor %.3g)", i, g, w,
                          want[i].floor);
            return text;
        }
    }
    return "";
}

struct SeriesCase {
    std::string name;
    Series x;
    Series n;
};

// A random walk in cents, as closing prices.
Series prices(int count, unsigned seed, double start = 30)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    Series x(static_cast<size_t>(count));
    double p = start;
    for (double& v : x) {
        p = std::max(0.01, std::round((p + u(rng) * 0.6) * 100) / 100);
        v = p;
    }
    return x;
}

std::vector<SeriesCase> seriesCases()
{
    std::vector<SeriesCase> cases;
    const int count = 3000;
    auto fixed = [](int count, double p) { return Series(size_t(count), p); };
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(0, 1);

    for (double p : {1.0, 2.0, 5.0, 20.0, 250.0, 2999.0})
        cases.push_back({"prices, period " + std::to_string(int(p)), prices(count, 1), fixed(count, p)});
    cases.push_back({"100,000 bars, period 20", prices(100000, 2), fixed(100000, 20)});
    cases.push_back({"period 2.5 rounds to 2", prices(count, 3), fixed(count, 2.5)});
    cases.push_back({"period past the series", prices(50, 3), fixed(50, 51)});

    Series volumes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        volumes[size_t(i)] = (i / 100) % 4 == 3 ? 0 : std::round(1e4 + u(rng) * 1e8);
    cases.push_back({"volumes with suspended stretches", volumes, fixed(count, 20)});

    Series offset(static_cast<size_t>(count)), cents(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        offset[size_t(i)] = 1e9 + (u(rng) - 0.5) * 2;
        cents[size_t(i)] = 1e12 + std::round(u(rng) * 100) / 100;
    }
    cases.push_back({"offset 1e9, noise of 1", offset, fixed(count, 20)});
    cases.push_back({"offset 1e12, noise in cents", cents, fixed(count, 10)});

    Series spike = prices(count, 4);
    spike[700] = 1e8;
    spike[1500] = -1e12;
    cases.push_back({"spikes in calm prices", spike, fixed(count, 20)});

    Series steps(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        steps[size_t(i)] = 10.23 + 0.37 * ((i / 37) % 5);
    cases.push_back({"flat stretches at changing levels", steps, fixed(count, 20)});

    Series trend(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        trend[size_t(i)] = 1 + i * 3.3 + std::sin(i) * 0.01;
    cases.push_back({"a steep trend past the shift", trend, fixed(count, 50)});

    Series swings(size_t(count), 0.0);
    for (int i = 0; i < 1000; ++i)
        swings[size_t(i)] = i % 2 ? 1e6 : -1e6;
    for (int i = 2000; i < count; ++i)
        swings[size_t(i)] = 1e-3 * (i % 3);
    cases.push_back({"large swings, then flat, then tiny", swings, fixed(count, 20)});

    Series tiny(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        tiny[size_t(i)] = 1e-12 * (1 + u(rng));
    cases.push_back({"values near 1e-12", tiny, fixed(count, 20)});

    Series huge = prices(200, 5);
    for (int i = 50; i < 60; ++i)
        huge[size_t(i)] = i % 2 ? 1e200 : -1e200;  // squares overflow
    cases.push_back({"squares that overflow", huge, fixed(200, 5)});

    Series gaps = prices(count, 6);
    for (int i = 0; i < 5; ++i)
        gaps[size_t(i)] = NaN;
    gaps[100] = NaN;
    gaps[101] = NaN;
    gaps[400] = Inf;
    gaps[900] = -Inf;
    for (int i = 1200; i < 1230; ++i)
        gaps[size_t(i)] = NaN;
    cases.push_back({"gaps: NaN and infinities", gaps, fixed(count, 20)});

    Series cycling(static_cast<size_t>(count)), growing(static_cast<size_t>(count)), random(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        cycling[size_t(i)] = 1 + i % 7;
        growing[size_t(i)] = i + 1;
        random[size_t(i)] = 1 + std::floor(u(rng) * 300);
    }
    random[10] = NaN;
    random[11] = 0;
    random[12] = -4;
    random[13] = 7.5;
    random[14] = Inf;
    cases.push_back({"periods 1 .. 7 by bar", prices(count, 7), cycling});
    cases.push_back({"period growing with the bar", prices(count, 8), growing});
    cases.push_back({"random periods with bad ones", prices(count, 9), random});
    cases.push_back({"random periods over gaps", gaps, random});
    cases.push_back({"cycling periods over spikes", spike, cycling});

    // Long series, many stretches of windows of one period side by side.
    const int longCount = 17384;
    for (double offset : {0.0, 1e4, 1e6, 1e8}) {
        Series x = prices(longCount, 21);
        for (double& v : x)
            v += offset;
        cases.push_back({"long prices, offset " + std::to_string(offset), x, fixed(longCount, 20)});
    }
    Series longVolumes(static_cast<size_t>(longCount));
    for (int i = 0; i < longCount; ++i)
        longVolumes[size_t(i)] = (i / 700) % 5 == 4 ? 0 : std::round(1e4 + u(rng) * 1e8);
    cases.push_back({"long volumes with suspended stretches", longVolumes, fixed(longCount, 20)});
    Series longSpikes = prices(longCount, 22, 1e4);
    for (int i : {40, 2100, 4150, 6200, 6201, 9000, 16000})
        longSpikes[size_t(i)] = i % 2 ? 1e12 : -1e8;
    for (int i = 3000; i < 3010; ++i)
        longSpikes[size_t(i)] = i % 2 ? 1e200 : -1e200;  // squares overflow
    cases.push_back({"long prices with spikes and overflows", longSpikes, fixed(longCount, 20)});
    Series longSteps(static_cast<size_t>(longCount));
    for (int i = 0; i < longCount; ++i)
        longSteps[size_t(i)] = 1e6 + 10.23 + 0.37 * ((i / 61) % 5);
    cases.push_back({"long flat stretches at 1e6", longSteps, fixed(longCount, 20)});
    cases.push_back({"long prices, period 300", prices(20000, 23, 1e5), fixed(20000, 300)});
    Series longGaps = prices(longCount, 24, 1e4);
    for (int i : {5000, 5001, 12000})
        longGaps[size_t(i)] = NaN;
    cases.push_back({"long prices with gaps", longGaps, fixed(longCount, 20)});
    Series change(static_cast<size_t>(longCount), 20.0);
    std::fill(change.begin() + 9000, change.end(), 30.0);
    cases.push_back({"long prices, period 20 then 30", prices(longCount, 25, 1e6), change});
    return cases;
}

Series wholeRun(const Fn& fn, const Series& x, const Series& n)
{
    Series y(x.size(), NaN);
    fn(Frame{int(x.size()), 0, true}, y.data(), x.data(), n.data());
    return y;
}

}  // namespace

TEST(Statistics, OnePassMatchesTheTwoPassDefinitions)
{
    for (const SeriesCase& c : seriesCases()) {
        for (const StatFn& s : kStats) {
            const std::string diff = compare(wholeRun(s.fn, c.x, c.n), twoPass(s.stat, c.x, c.n));
            EXPECT_EQ(diff, "") << s.name << " over " << c.name;
        }
        const std::string diff = compare(wholeRun(avedev, c.x, c.n), twoPassAvedev(c.x, c.n));
        EXPECT_EQ(diff, "") << "AVEDEV over " << c.name;
    }
}

TEST(Statistics, FlatWindowsGiveExactZeros)
{
    // A window of equal values has no spread and no slope, however it was
    // reached: after values far off, or after a long run.
    Series x = prices(500, 10);
    std::fill(x.begin() + 300, x.end(), 10.23);
    x[200] = 1e9;
    for (const StatFn& s : kStats) {
        if (s.stat == Stat::Forcast || s.stat == Stat::Wma)
            continue;
        const Series y = wholeRun(s.fn, x, Series(x.size(), 20.0));
        for (int i = 320; i < 500; ++i)
            ASSERT_EQ(y[size_t(i)], 0.0) << s.name << " bar " << i;
    }
    const Series f = wholeRun(forcast, x, Series(x.size(), 20.0));
    EXPECT_EQ(f[499], 10.23);
    const Series w = wholeRun(wma, x, Series(x.size(), 20.0));
    for (int i = 320; i < 500; ++i)
        ASSERT_EQ(w[size_t(i)], 10.23) << "WMA bar " << i;

    // Flat stretches deep in a long series at a large offset, after drift
    // and a spike, beginning and ending at many places of a stretch.
    Series longer = prices(20000, 12, 1e6);
    longer[5000] = 1e12;
    std::vector<std::pair<int, int>> flat;
    for (int at = 6000; at + 400 < 20000; at += 1237) {
        std::fill(longer.begin() + at, longer.begin() + at + 400, longer[size_t(at - 1)]);
        flat.push_back({at, at + 400});
    }
    for (const StatFn& s : kStats) {
        if (s.stat == Stat::Forcast)
            continue;
        const Series y = wholeRun(s.fn, longer, Series(longer.size(), 20.0));
        for (const auto& [from, to] : flat)
            for (int i = from + 19; i < to; ++i)
                ASSERT_EQ(y[size_t(i)], s.stat == Stat::Wma ? longer[size_t(from)] : 0.0) << s.name << " bar " << i;
    }
}

TEST(Statistics, WholeSeriesLeavesBarsWithoutAWindowUntouched)
{
    // Bars without a complete window keep what the caller had there.
    const double mark = -12345;
    Series x = prices(60, 11);
    x[30] = NaN;
    const Series n(60, 5.0);
    for (const StatFn& s : kStats) {
        Series y(60, mark);
        s.fn(Frame{60, 0, true}, y.data(), x.data(), n.data());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(y[size_t(i)], mark) << s.name << " bar " << i;
        for (int i = 30; i < 35; ++i)
            EXPECT_EQ(y[size_t(i)], mark) << s.name << " bar " << i;
        EXPECT_NE(y[35], mark) << s.name;
    }
}

TEST(Statistics, ABarsValueFollowsFromTheBarsUpToIt)
{
    // Whole-series values of a bar must not depend on how many bars follow
    // it, however the series is cut: over prices at an offset, with spikes
    // that send windows to be summed afresh and squares that overflow.
    Series x = prices(26000, 31, 1e6);
    for (int i : {700, 4500, 9100, 9101, 20000})
        x[size_t(i)] = i % 2 ? 1e12 : -1e9;
    x[15000] = 1e200;
    for (const StatFn& s : kStats) {
        for (double period : {5.0, 20.0, 300.0}) {
            const Series n(x.size(), period);
            const Series whole = wholeRun(s.fn, x, n);
            for (int cut : {3000, 8191, 8500, 16400, 25999}) {
                const Series head(x.begin(), x.begin() + cut);
                const Series y = wholeRun(s.fn, head, Series(size_t(cut), period));
                for (int i = 0; i < cut; ++i)
                    ASSERT_EQ(0, std::memcmp(&y[size_t(i)], &whole[size_t(i)], sizeof(double)))
                        << s.name << " period " << period << " cut at " << cut << " bar " << i << ": " << y[size_t(i)]
                        << " against " << whole[size_t(i)];
            }
        }
    }
}

TEST(Statistics, LanesSumAfreshAtAnyBarOfFourAndGoOnFromThere)
{
    // Stretches of 2048 bars slide side by side, four (or eight) bars at a
    // time. A spike leaving the window sends it to be summed afresh at bar
    // t of a stretch: at each of the bars read together, at bars in a row,
    // in one lane or in all at once, and in the last bars of a stretch.
    // Every bar keeps the bits it has when its stretch slides alone (the
    // series cut before its group of four stretches is full) or in a group
    // of four (cut before a group of eight is full).
    constexpr int m = 20, stretch = 2048, group = 4 * stretch, start = m - 1;
    const int count = start + 2 * group + 100;
    Series x = prices(count, 41, 1e4);
    auto leaveAt = [&](int lane, int t) { x[size_t(start + lane * stretch + t - m)] = 1e12; };
    for (int lane = 0; lane < 8; ++lane) {
        for (int t : {101, 206, 311, 416, 702, 703, 1201, 1202, 1203, 1204, 2045, 2046, 2047})
            leaveAt(lane, t);
        leaveAt(lane, 1500 + lane);  // one lane alone
    }
    const Series n(static_cast<size_t>(count), m);
    for (const StatFn& s : kStats) {
        const Series whole = wholeRun(s.fn, x, n);
        for (int cut : {start + group - 1, start + 2 * group - 1}) {
            const Series head(x.begin(), x.begin() + cut);
            const Series y = wholeRun(s.fn, head, Series(size_t(cut), double(m)));
            for (int i = 0; i < cut; ++i)
                ASSERT_EQ(0, std::memcmp(&y[size_t(i)], &whole[size_t(i)], sizeof(double)))
                    << s.name << " cut at " << cut << " bar " << i << ": " << y[size_t(i)] << " against "
                    << whole[size_t(i)];
        }
    }
}

TEST(Statistics, LanesOnEveryRoadOfTheirValuesGiveTheBitsOfOneBarAlone)
{
    // Groups of stretches slide in lanes on the road their values allow:
    // prices near one another (their differences exact), also within each
    // stretch alone while rising far across a group, prices beside a
    // zero and a negative value (the products' rests fused), and prices
    // beside a value near overflow (split as any processor does). Every
    // bar, worked out alone in single-bar mode, has the bits of the whole
    // run, flat windows and spikes that send lanes to be summed afresh
    // among them.
    struct Case {
        const char* name;
        double odd;         // put in once in every 500 bars (not where near or rising)
        double growth = 1;  // each bar's share of a steady rise
        int farAt = -1;     // bars seven times the close before them, here and a group and two on
        double swing = 0;   // closes swinging from 1 to 1 + swing and back instead
    } cases[] = {{"near", 0},
                 // Past a factor of two, their differences still exact
                 // (below 2, all multiples of 2^-52), and just beyond.
                 {"near by their spacing, from 1 to 2.97", 0, 1, -1, 1.97},
                 {"from 1 to 3.4", 0, 1, -1, 2.4},
                 {"near within each stretch, rising past a factor of two in a group", 0, 1.002},
                 // Period 20: the bars before groups of four stretches
                 // begin, read by their first lane's first windows.
                 {"near but for bars before groups", 0, 1, 19 + 512 - 1},
                 {"with a zero", 0.0},
                 {"with a negative", -0.3141592653589793},
                 {"with a far larger one", 100000.123},
                 {"near overflow", 1e250}};
    for (const Case& c : cases) {
        for (double period : {5.0, 20.0, 300.0}) {
            const int count = period < 100 ? 3000 : 9500;
            Series x = c.swing > 0 ? swingingCloses(size_t(count), c.swing) : prices(count, 77, 30);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] *= std::pow(c.growth, double(i));
            if (c.farAt >= 0)
                for (int at = c.farAt; at < c.farAt + 3 * 512; at += 512)
                    x[size_t(at)] = 7 * x[size_t(at - 1)];
            else if (std::string(c.name) != "near" && c.growth == 1 && c.swing == 0)
                for (int i = 250; i < count; i += 500)
                    x[size_t(i)] = c.odd;
            std::fill(x.begin() + 1200, x.begin() + 1260, x[1199]);  // flat
            x[1700] = 31.5;                                          // a spike, near still
            const Series n(size_t(count), period);
            for (const StatFn& s : kStats) {
                const Series whole = wholeRun(s.fn, x, n);
                for (int i = 0; i < count; i += period < 100 ? 3 : 41) {
                    Series y(size_t(count), NaN);
                    s.fn(Frame{count, i, false}, y.data(), x.data(), n.data());
                    ASSERT_EQ(0, std::memcmp(&y[size_t(i)], &whole[size_t(i)], sizeof(double)))
                        << s.name << ", " << c.name << ", period " << period << ", bar " << i << ": "
                        << y[size_t(i)] << " alone against " << whole[size_t(i)];
                }
            }
        }
    }
}

TEST(Statistics, SingleBarRunsGoOnFromKeptSumsOnlyOverUnchangedBars)
{
    // A single-bar run slides on from the sums the run before it on the
    // thread kept, where the bars they cover are unchanged: as bars arrive
    // one at a time, as the last bar changes again and again, as the
    // thread goes back and forth between two series of one length, and not
    // once an earlier bar changed, or the period. Every value has the bits
    // of a whole run over the bars as they are then. MA keeps its running
    // sum the same way.
    std::vector<StatFn> stats(std::begin(kStats), std::end(kStats));
    stats.push_back({"MA", Stat::Devsq, ma});
    for (double period : {20.0, 300.0}) {
        for (const StatFn& s : stats) {
            Series a = prices(2600, 91, 30), b = prices(2600, 92, 30);
            const Series n(a.size(), period);
            auto check = [&](const Series& x, int i, const char* step) {
                Series y(x.size(), NaN);
                s.fn(Frame{i + 1, i, false}, y.data(), x.data(), n.data());
                const Series head(x.begin(), x.begin() + i + 1);
                const Series whole = wholeRun(s.fn, head, Series(head.size(), period));
                ASSERT_EQ(0, std::memcmp(&y[size_t(i)], &whole[size_t(i)], sizeof(double)))
                    << s.name << ", period " << period << ", " << step << ", bar " << i << ": " << y[size_t(i)]
                    << " against " << whole[size_t(i)];
            };
            for (int i = 2300; i < 2330; ++i)
                check(a, i, "bars arriving");
            for (double v : {31.0, 29.5, 1e6, 30.25})
                a[2329] = v, check(a, 2329, "the last bar changed");
            for (int i = 2330; i < 2340; ++i) {
                check(a, i, "one series");
                check(b, i, "the other");
            }
            a[2335] += 0.5;  // inside what the last runs slid over
            check(a, 2339, "an earlier bar changed");
            a[2339 - int(period)] = 1e9;
            check(a, 2339, "a bar at the window's far end changed");
            Series other(a.size(), period);
            other[2339] = period - 1;
            Series y(a.size(), NaN);
            s.fn(Frame{2340, 2339, false}, y.data(), a.data(), other.data());
            Series head(a.begin(), a.begin() + 2340), whole(head.size(), NaN);
            s.fn(Frame{2340, 0, true}, whole.data(), head.data(), other.data());
            ASSERT_EQ(0, std::memcmp(&y[2339], &whole[2339], sizeof(double))) << s.name << ", the period changed";
        }
    }
}

TEST(Statistics, EightStretchesSideBySideHaveTheBitsOfEachAlone)
{
    // Where the processor has eight lanes, groups of eight stretches slide
    // together (elsewhere groups of four): each stretch keeps the bits it
    // has in a series of its own. Lanes are sent to be summed afresh at
    // each of the eight bars read together and in the bars after the last
    // eight of a stretch, by spikes leaving the window, by squares that
    // overflow, and by flat windows; one group at a large offset, the next
    // about 30.
    constexpr int m = 20, stretch = 2048, start = m - 1, group = 8 * stretch;
    const int count = start + 2 * group;
    Series x = prices(count, 61, 1e6);
    for (int i = start + group; i < count; ++i)
        x[size_t(i)] -= 1e6 - 30;
    for (int g = 0; g < 2; ++g) {
        const int base = start + g * group;
        for (int lane = 0; lane < 8; ++lane) {
            const int from = base + lane * stretch;
            for (int t : {9 + lane, 17 + (lane + 3) % 8, 2041 + lane % 7})
                x[size_t(from + t - m)] = lane % 2 ? 1e12 : -1e9;
            if (lane == 3)
                for (int i = from + 600; i < from + 606; ++i)
                    x[size_t(i)] = i % 2 ? 1e200 : -1e200;
            if (lane == 5)
                std::fill(x.begin() + from + 900, x.begin() + from + 1000, x[size_t(from + 899)]);
        }
    }
    const Series n(static_cast<size_t>(count), m);
    for (const StatFn& s : kStats) {
        const Series whole = wholeRun(s.fn, x, n);
        for (int j = 0; j < 16; ++j) {
            const int from = start + j * stretch;
            const Series own(x.begin() + (from - start), x.begin() + from + stretch);
            const Series alone = wholeRun(s.fn, own, Series(own.size(), double(m)));
            for (int t = 0; t < stretch; ++t)
                ASSERT_EQ(0, std::memcmp(&alone[size_t(start + t)], &whole[size_t(from + t)], sizeof(double)))
                    << s.name << " stretch " << j << " bar " << t << ": " << whole[size_t(from + t)] << " against "
                    << alone[size_t(start + t)];
        }
        if (s.stat == Stat::Forcast || s.stat == Stat::Wma)
            continue;
        for (int j : {5, 13})
            for (int i = start + j * stretch + 900 + m - 1; i < start + j * stretch + 1000; ++i)
                ASSERT_EQ(whole[size_t(i)], 0.0) << s.name << " bar " << i;
    }
}

TEST(Statistics, StretchesLeftAfterTheGroupsSlideInLanesWithTheBitsOfEachAlone)
{
    // Two to four stretches left at the end, after no group of four, after
    // one or after one of eight, the last one cut at any length or whole,
    // slide side by side. Each keeps the bits it has in a series of its own (its window's
    // bars before it, then its bars), which is short enough to slide alone.
    // Spikes leaving the window send lanes, the cut one among them, to be
    // summed afresh.
    constexpr int m = 20, stretch = 2048, group = 4 * stretch, start = m - 1;
    const struct { int whole, cut; } tails[] = {{1, 1}, {1, 2047}, {2, 0}, {2, 5}, {3, 1000}, {3, 2047}};
    for (const auto& tail : tails) {
        for (int before : {0, group, 2 * group}) {
            const int first = start + before;  // the tail's first bar
            const int count = first + tail.whole * stretch + tail.cut;
            Series x = prices(count, unsigned(50 + tail.whole), 1e4);
            const int stretches = tail.whole + (tail.cut > 0 ? 1 : 0);
            for (int j = 0; j < stretches; ++j) {
                const int length = j < tail.whole ? stretch : tail.cut;
                for (int t : {101 + j, length - 2})
                    if (t > 0 && t < length)
                        x[size_t(first + j * stretch + t - m)] = 1e12;
            }
            const Series n(static_cast<size_t>(count), m);
            for (const StatFn& s : kStats) {
                const Series whole = wholeRun(s.fn, x, n);
                for (int j = 0; j < stretches; ++j) {
                    const int from = first + j * stretch, length = j < tail.whole ? stretch : tail.cut;
                    const Series own(x.begin() + (from - start), x.begin() + from + length);
                    const Series alone = wholeRun(s.fn, own, Series(own.size(), double(m)));
                    for (int t = 0; t < length; ++t)
                        ASSERT_EQ(0, std::memcmp(&alone[size_t(start + t)], &whole[size_t(from + t)], sizeof(double)))
                            << s.name << " tail of " << tail.whole << " + " << tail.cut << " after " << before
                            << ", stretch " << j << " bar " << t << ": " << whole[size_t(from + t)] << " against "
                            << alone[size_t(start + t)];
                }
            }
        }
    }
}

TEST(Statistics, GapsFoundInLaterStretchesGiveThePerBarWay)
{
    // With one period a series is checked for gaps a group of stretches at
    // a time; a gap found late still sends the whole series the per-bar
    // way, bit for bit as periods that differ in their bits alone do (WMA
    // takes those for one period: a quarter more on one bar sends it the
    // per-bar way).
    const int count = 30000;
    const std::vector<std::vector<int>> gapSets = {
        {20000},          // inside the third group of four stretches of period 20
        {8211},           // the second group's first bar
        {16402},          // the second group's last
        {24595, 29990},   // in the stretches slid alone after the groups
        {27000},          // in the second of those
    };
    // A walk, and noise about one level (where sums carried over from far
    // off could pass for sound ones).
    const Series noise = [] {
        std::mt19937_64 rng(44);
        std::uniform_real_distribution<double> u(-0.01, 0.01);
        Series v(static_cast<size_t>(count));
        for (double& e : v)
            e = 1e4 + u(rng);
        return v;
    }();
    const Series walk = prices(count, 43, 1e4);
    for (const Series* series : {&walk, &noise}) {
        for (const std::vector<int>& gaps : gapSets) {
            Series x = *series;
            for (int g : gaps)
                x[size_t(g)] = g % 2 ? NaN : Inf;
            for (double period : {20.0, 5.0}) {
                const Series one(static_cast<size_t>(count), period);
                Series nudged = one, quarter = one;
                nudged[7] = std::nextafter(period, 100.0);  // the same window length
                quarter[7] = period + 0.25;
                for (const StatFn& s : kStats) {
                    const Series y = wholeRun(s.fn, x, one);
                    const Series want = wholeRun(s.fn, x, s.stat == Stat::Wma ? quarter : nudged);
                    for (int i = 0; i < count; ++i)
                        ASSERT_EQ(0, std::memcmp(&y[size_t(i)], &want[size_t(i)], sizeof(double)))
                            << s.name << (series == &walk ? " walk" : " noise") << ", period " << period
                            << ", gap at " << gaps[0] << ", bar " << i << ": " << y[size_t(i)] << " against "
                            << want[size_t(i)];
                }
            }
        }
    }
}

namespace {

// A series on pages of its own (with the kernel's reserve after it) whose
// bars between the first page and `readable` can be made unreadable: a call
// that reads one of them ends its process.
class GuardedSeries {
public:
    explicit GuardedSeries(const Series& x)
        : m_page(size_t(sysconf(_SC_PAGESIZE))), m_bytes(((x.size() + 300) * sizeof(double) / m_page + 1) * m_page)
    {
        void* p = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_data = p == MAP_FAILED ? nullptr : static_cast<double*>(p);
        if (m_data)
            std::copy(x.begin(), x.end(), m_data);
    }
    ~GuardedSeries()
    {
        if (m_data)
            munmap(m_data, m_bytes);
    }
    GuardedSeries(const GuardedSeries&) = delete;
    GuardedSeries& operator=(const GuardedSeries&) = delete;

    const double* data() const { return m_data; }
    // Bars from the second page up to the page holding bar `readable` (not
    // that page) unreadable; false where there are no such pages.
    bool guardBefore(int readable)
    {
        const size_t perPage = m_page / sizeof(double), pages = size_t(readable) / perPage;
        return pages > 1 && mprotect(reinterpret_cast<char*>(m_data) + m_page, (pages - 1) * m_page, PROT_NONE) == 0;
    }

private:
    size_t m_page, m_bytes;
    double* m_data;
};

// The exit status of a child running `call`, -1 where it did not exit.
int inChild(const std::function<int()>& call)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(call());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(Statistics, AnUpdateOfTheLastBarReadsNoBarFarBack)
{
    // A live update slides the last window from where its stretch began, so
    // its cost holds whatever the series' length: it reads no bar further
    // back than nine windows and 64 bars (the first bar aside; MA and SUM,
    // whose slides cost less: five windows and 4,096 bars), and gives the
    // whole run's bits.
    const int count = 60000, last = count - 1;
    const Series x = prices(count, 71, 1e4);
    struct Reaching {
        const char* name;
        Fn fn;
        int windows, bars;
    };
    std::vector<Reaching> stats = {{"AVEDEV", avedev, 9, 64}, {"MA", ma, 5, 4096}, {"SUM", sum, 5, 4096}};
    for (const StatFn& s : kStats)
        if (s.stat != Stat::Wma)  // its every call runs over the whole series
            stats.push_back({s.name, s.fn, 9, 64});
    for (const Reaching& r : stats) {
        const char* const name = r.name;
        const Fn fn = r.fn;  // a variable of its own: lambdas capture no structured binding
        const int windows = r.windows, bars = r.bars;
        for (int m : {5, 20, 250, 2049}) {
            const Series n(size_t(count) + 300, double(m));
            const Series whole = wholeRun(fn, x, Series(size_t(count), double(m)));
            GuardedSeries guarded(x);
            ASSERT_NE(guarded.data(), nullptr);
            ASSERT_TRUE(guarded.guardBefore(last - (windows * m + bars))) << m;
            const int status = inChild([&] {
                Series y(size_t(count) + 300, NaN);
                fn(Frame{count, last, false}, y.data(), guarded.data(), n.data());
                return std::memcmp(&y[size_t(last)], &whole[size_t(last)], sizeof(double)) == 0 ? 0 : 3;
            });
            EXPECT_EQ(status, 0) << name << "(" << m << "): " << (status == 3 ? "other bits" : "read a far bar");
        }
    }
}
