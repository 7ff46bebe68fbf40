// Averages and window functions on plain series: the documented values,
// independent references, and single-bar runs against whole-series runs.

#include "formula/functions/moving_averages.h"
#include "formula/functions/window_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Tarvo;

namespace {

// The invalid value is a NaN, which never equals itself, so the checks below ask std::isnan
// instead of comparing.
const double NaN = invalidValue();
using Series = std::vector<double>;
using Fn = std::function<void(const Frame&, double*)>;

// Runs fn over the whole series into a fresh (all invalid) result.
Series whole(const Fn& fn, int count)
{
    // The result has 300 spare places behind the bars, so a write past the last bar still lands in
    // owned memory. The resize then drops that tail, which means these tests don't look at what
    // was written there.
    Series y(count + 300, NaN);
    // A frame is given here as the bar count, the first bar to compute and whether this is a run
    // over the whole series. The single-bar tests fill the same three fields with a later first
    // bar and false.
    fn(Frame{count, 0, true}, y.data());
    y.resize(count);
    return y;
}

Series constant(double v, int n) { return Series(n, v); }

// Compares bar by bar. A wanted NaN accepts nothing but a NaN, and a wanted number fails against a
// NaN because EXPECT_NEAR is false for it.
void expectSeries(const Series& got, const Series& want, double tol = 1e-12)
{
    // This one has to be fatal, since the loop indexes got by the size of want. It leaves only
    // this helper, so the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "bar " << i << " got " << got[i];
        else
            EXPECT_NEAR(got[i], want[i], tol) << "bar " << i;
    }
}

}  // namespace

TEST(SeriesFunctions, DocumentedValues)
{
    // Windows of three that touch the gap at bar 2 have no mean, so bars 2 to 4 are invalid. The
    // first whole window after it is 4, 5, 6 with mean 5. The period series built inside the call
    // lives until the full expression ends, so its pointer holds for the run.
    const Series x7 = {1, 2, NaN, 4, 5, 6, 7};
    expectSeries(whole([&](const Frame& f, double* y) { ma(f, y, x7.data(), constant(3, 7).data()); }, 7),
                 {NaN, NaN, NaN, NaN, NaN, 5, 6});

    const Series x4 = {1, 2, 3, 4};
    // The newest bar weighs most: (1*1 + 2*2 + 3*3) / 6 is 14/6. The period 3.4 on the last bar
    // must give the same 20/6 as 3, so the fraction has no effect even when the period differs by
    // bar.
    Series varying = {3, 3, 3, 3.4};
    // The loop owns both period series and deletes each at the end of its pass.
    for (const Series* n : {new Series(constant(3, 4)), new Series(varying)}) {
        expectSeries(whole([&](const Frame& f, double* y) { wma(f, y, x4.data(), n->data()); }, 4),
                     {NaN, NaN, 14.0 / 6, 20.0 / 6});
        delete n;
    }

    // The window is shortened at the start instead of giving invalid bars. At bar 3 the 5 of bar 1
    // is still among the last three, at bar 4 it has dropped out and 4 is the highest.
    const Series h = {1, 5, 2, 3, 4};
    expectSeries(whole([&](const Frame& f, double* y) { hhv(f, y, h.data(), constant(3, 5).data()); }, 5),
                 {1, 5, 5, 5, 4});

    // Counts the bars since the latest nonzero flag, 0 on the flag itself. Before the first flag
    // there is nothing to count from, hence the two NaN of the second series.
    const Series b = {1, 0, 0, 1, 0};
    expectSeries(whole([&](const Frame& f, double* y) { barslast(f, y, b.data()); }, 5), {0, 1, 2, 0, 1});
    const Series b2 = {0, 0, 1};
    expectSeries(whole([&](const Frame& f, double* y) { barslast(f, y, b2.data()); }, 3), {NaN, NaN, 0});

    // A shift of 0 or less gives the series back unchanged. A shift of 2 has nothing to refer to
    // on its first two bars.
    for (double n : {0.0, -3.0})
        expectSeries(whole([&](const Frame& f, double* y) { ref(f, y, h.data(), constant(n, 5).data()); }, 5), h);
    expectSeries(whole([&](const Frame& f, double* y) { ref(f, y, h.data(), constant(2, 5).data()); }, 5),
                 {NaN, NaN, 1, 5, 2});
}

TEST(SeriesFunctions, EdgeCasesOfTheAverages)
{
    const Series x = {1, 2, 3, 4, 5};
    // Wraps a function that takes one series and one period, so each line below needs only the
    // function and the number.
    auto run = [&](auto fn, double n) {
        return whole([&](const Frame& f, double* y) { fn(f, y, x.data(), constant(n, 5).data()); }, 5);
    };
    const Series none(5, NaN);
    // An average over a period of 0 or less has no window, so the result keeps the NaN it was
    // filled with.
    expectSeries(run(ma, 0), none);
    expectSeries(run(ma, -2), none);
    // The period 2.5 works as 2: bar 1 is (1 + 2) / 2 = 1.5.
    expectSeries(run(ma, 2.5), {NaN, 1.5, 2.5, 3.5, 4.5});
    // The expected values are means of the bar and up to two later ones: (2 + 3 + 4) / 3 = 3 at
    // bar 1, (4 + 5) / 2 = 4.5 at bar 3, 5 alone at the end. Bar 0 stays invalid.
    expectSeries(run(xma, 3), {NaN, 3, 4, 4.5, 5});
    expectSeries(run(expma, -1), none);
    // Here the window is centred and shrinks at both ends: (1 + 2) / 2 = 1.5 at bar 0, (1 + 2 + 3)
    // / 3 = 2 at bar 1, (4 + 5) / 2 = 4.5 at the last bar.
    expectSeries(run(dorv, 3), {1.5, 2, 3, 4, 4.5});

    const Series four = {1, 2, 3, 4};
    expectSeries(whole([&](const Frame& f, double* y) { dorv(f, y, four.data(), constant(3, 4).data()); }, 4),
                 {1.5, 2, 3, 3.5});
    // The first bar seeds the recursion, then 0.5 * 4 + 0.5 * 2 = 3. With a weight of 1 nothing of
    // the previous value remains, so the result is the series itself.
    const Series two = {2, 4};
    expectSeries(whole([&](const Frame& f, double* y) { dma(f, y, two.data(), constant(0.5, 2).data()); }, 2), {2, 3});
    expectSeries(whole([&](const Frame& f, double* y) { dma(f, y, x.data(), constant(1, 5).data()); }, 5), x);

    // A constant series must stay constant under the recursion: (1 * 7 + 2 * 7) / 3 = 7. When the
    // weight equals the period, only the seed bar is expected and the rest stay invalid.
    const Series c = constant(7, 5);
    expectSeries(whole([&](const Frame& f, double* y) { sma(f, y, c.data(), constant(3, 5).data(), constant(1, 5).data()); }, 5), c);
    expectSeries(whole([&](const Frame& f, double* y) { sma(f, y, c.data(), constant(3, 5).data(), constant(3, 5).data()); }, 5),
                 {7, NaN, NaN, NaN, NaN});

    // With no valid bar at all the result is invalid up to the last bar, which is expected to hold
    // 0.
    const Series empty(4, NaN);
    expectSeries(whole([&](const Frame& f, double* y) { mema(f, y, empty.data(), constant(2, 4).data()); }, 4),
                 {NaN, NaN, NaN, 0});
    // MEMA(X, 2.9) uses 2: seed mean of the first two, then (Y'+X)/2.
    expectSeries(run(mema, 2.9), {NaN, 1.5, 2.25, 3.125, 4.0625});
}

TEST(SeriesFunctions, MemaLeavesItsArgumentUntouched)
{
    Series x = {1, NaN, 3, 4, 5, 6};
    // The copy is taken before either call. The gap at bar 1 is the telling place: the seed counts
    // it as 1, and that substitute must not be written back into the argument.
    const Series before = x;
    const Series n = constant(3, 6);
    const Series y = whole([&](const Frame& f, double* r) { mema(f, r, x.data(), n.data()); }, 6);
    const Series z = whole([&](const Frame& f, double* r) { expmema(f, r, x.data(), n.data()); }, 6);
    expectSeries(x, before);
    // The gap counts as the value before it inside the seed: (1 + 1 + 3) / 3.
    EXPECT_DOUBLE_EQ(y[2], 5.0 / 3);
    EXPECT_DOUBLE_EQ(z[2], 5.0 / 3);
}

TEST(SeriesFunctions, WindowEdgeCases)
{
    // Two wrappers by argument shape: run1 for functions of one series, run2 for a series and a
    // period that is the same on every bar. The bar count follows from the series.
    auto run1 = [](auto fn, const Series& x) {
        return whole([&](const Frame& f, double* y) { fn(f, y, x.data()); }, int(x.size()));
    };
    auto run2 = [](auto fn, const Series& x, double n) {
        const Series ns = constant(n, int(x.size()));
        return whole([&](const Frame& f, double* y) { fn(f, y, x.data(), ns.data()); }, int(x.size()));
    };
    // Each nonzero bar marks itself and the bar before it, two bars in total, so bars 1 and 4 set
    // bars 0, 1, 3 and 4.
    expectSeries(run2(backset, {0, 1, 0, 0, 1}, 2), {1, 1, 0, 1, 1});
    // The length of the unbroken run of nonzero bars ending at the bar; a zero resets it.
    expectSeries(run1(barslastcount, {1, 1, 0, 1}), {1, 2, 0, 1});
    // A period of 0 counts every bar so far, as SUM's sums them.
    expectSeries(run2(count, {1, 0, 1, 1}, 0), {1, 1, 2, 3});
    expectSeries(run2(count, {1, 0, 1, 1}, -1), {1, 1, 2, 3});
    expectSeries(run2(count, {1, 0, 1, 1}, 2), {1, 1, 1, 2});
    // On bar 3 the window is 1, 2, 1 and the low occurs twice. The expected distance of 2 belongs
    // to the earlier one.
    expectSeries(run2(llvbars, {3, 1, 2, 1}, 3), {0, 0, 1, 2});
    expectSeries(run2(sum, {1, 2, 3, 4}, 0), {1, 3, 6, 10});
    // The number of bars, going back, whose sum reaches 10. Two bars give 8, too little, so only
    // bar 2 has an answer: 4 + 4 + 4 = 12 over 3 bars.
    expectSeries(run2(sumbars, {4, 4, 4}, 10), {NaN, NaN, 3});
    // Ties go to the earlier bar here too, but unlike llvbars above the bars before the first
    // whole window are invalid.
    expectSeries(run2(hhvbars, {1, 3, 2, 3}, 3), {NaN, NaN, 1, 2});

    // Reaching the other line at bar 1 and leaving it upwards from there is no cross on any bar.
    // Going from 1 to 3 past a line at 2 is. Bar 0 has no bar before it and is invalid.
    const Series a = {1, 2, 2.0000001, 3}, b = {2, 2, 2, 2};
    expectSeries(whole([&](const Frame& f, double* y) { cross(f, y, a.data(), b.data()); }, 4), {NaN, 0, 0, 0});
    const Series up = {1, 3};
    expectSeries(whole([&](const Frame& f, double* y) { cross(f, y, up.data(), b.data()); }, 2), {NaN, 1});
    // Two or more bars below and then one above is a long cross at bar 3. Unlike cross, the early
    // bars hold 0 and not NaN.
    const Series la = {1, 1, 1, 3}, lb = {2, 2, 2, 2};
    expectSeries(whole([&](const Frame& f, double* y) { longcross(f, y, la.data(), lb.data(), constant(2, 4).data()); }, 4),
                 {0, 0, 0, 1});
    // The lines do cross at bar 1, but only one bar below comes before it where two are asked for,
    // so the result is 0.
    const Series sa = {1, 3};
    expectSeries(whole([&](const Frame& f, double* y) { longcross(f, y, sa.data(), lb.data(), constant(2, 2).data()); }, 2),
                 {0, 0});

    // The period is read at each bar: the 0 at bar 2 sums everything so far, 1 + 2 + 3 = 6, and
    // the 2 at bar 3 goes back to a window, 3 + 4 = 7.
    Series varying = {1, 1, 0, 2};
    const Series x = {1, 2, 3, 4};
    expectSeries(whole([&](const Frame& f, double* y) { sum(f, y, x.data(), varying.data()); }, 4), {1, 2, 6, 7});
}

TEST(SeriesFunctions, AveragesMatchPlainReferences)
{
    // A fixed seed gives the same prices on every run with the same library, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> price(10, 20);
    const int n = 500;
    Series x(n);
    for (double& v : x)
        v = price(rng);

    const Series ma5 = whole([&](const Frame& f, double* y) { ma(f, y, x.data(), constant(5, n).data()); }, n);
    const Series ema12 = whole([&](const Frame& f, double* y) { expma(f, y, x.data(), constant(12, n).data()); }, n);
    const Series sma63 = whole([&](const Frame& f, double* y) {
        sma(f, y, x.data(), constant(6, n).data(), constant(3, n).data());
    }, n);
    // Both recursions start from the first bar, as the functions are expected to do.
    double e = x[0], s = x[0];
    for (int i = 0; i < n; ++i) {
        // The mean over 5 is compared from bar 4, the first with a whole window.
        if (i >= 4) {
            double sum5 = 0;
            for (int k = i - 4; k <= i; ++k)
                sum5 += x[k];
            EXPECT_NEAR(ma5[i], sum5 / 5, 1e-9);
        }
        if (i > 0) {
            // The smoothing factor is 2 / (period + 1), so 2/13 for 12. In the next line it is
            // weight over period, 3/6.
            e = e + 2.0 / 13 * (x[i] - e);
            s = s + 3.0 / 6 * (x[i] - s);
        }
        EXPECT_NEAR(ema12[i], e, 1e-9);
        EXPECT_NEAR(sma63[i], s, 1e-9);
    }
}

namespace {

// Every function with both modes, over one random series with gaps.
struct Case {
    const char* name;
    // One shape for all functions: a series and its periods. Those that need other arguments
    // capture them and ignore what doesn't apply.
    std::function<void(const Frame&, double*, const double* x, const double* n)> run;
};

Series randomSeries(std::mt19937& rng, int n, double gapRate)
{
    // Values are positive, between 1 and 9. The value is drawn only when the bar is no gap, so
    // changing the gap rate also changes the values that follow.
    std::uniform_real_distribution<double> v(1, 9);
    std::bernoulli_distribution gap(gapRate);
    Series x(n);
    for (double& e : x)
        e = gap(rng) ? NaN : v(rng);
    return x;
}

Series boolSeries(std::mt19937& rng, int n)
{
    std::bernoulli_distribution on(0.3);
    Series x(n);
    for (double& e : x)
        e = on(rng) ? 1 : 0;
    // One invalid flag is placed near the start whatever the generator gives, which requires at
    // least two bars.
    x[1] = NaN;
    return x;
}

}  // namespace

TEST(SeriesFunctions, SingleBarRunAgreesWithWholeSeries)
{
    // The three series are drawn from one generator in turn, so reordering these lines changes the
    // data of them all.
    std::mt19937 rng(11);
    const int n = 60;
    const Series x = randomSeries(rng, n, 0.05);
    const Series flags = boolSeries(rng, n);
    const Series other = randomSeries(rng, n, 0.0);
    Series varying(n);
    // The periods run through 1 to 6 and start again: 1 at bar 0, 2 at bar 1, 6 at bar 5, 1 at bar
    // 6.
    for (int i = 0; i < n; ++i)
        varying[i] = 1 + (i * 7) % 6;

    // The lambdas that capture by reference use the local series above, so the list must not
    // outlive this scope. With the varying periods, sma also meets periods no larger than its
    // weight of 2; both modes have to agree there as well.
    const std::vector<Case> cases = {
        {"sma", [&](const Frame& f, double* y, const double* a, const double* p) { sma(f, y, a, p, constant(2, n).data()); }},
        {"ma", [](const Frame& f, double* y, const double* a, const double* p) { ma(f, y, a, p); }},
        {"xma", [](const Frame& f, double* y, const double* a, const double* p) { xma(f, y, a, p); }},
        {"expma", [](const Frame& f, double* y, const double* a, const double* p) { expma(f, y, a, p); }},
        {"mema", [](const Frame& f, double* y, const double* a, const double* p) { mema(f, y, a, p); }},
        {"expmema", [](const Frame& f, double* y, const double* a, const double* p) { expmema(f, y, a, p); }},
        {"dma", [&](const Frame& f, double* y, const double* a, const double*) { dma(f, y, a, constant(0.3, n).data()); }},
        {"barscount", [](const Frame& f, double* y, const double* a, const double*) { barscount(f, y, a); }},
        {"barslast", [&](const Frame& f, double* y, const double*, const double*) { barslast(f, y, flags.data()); }},
        {"barslastcount", [&](const Frame& f, double* y, const double*, const double*) { barslastcount(f, y, flags.data()); }},
        {"barssince", [&](const Frame& f, double* y, const double*, const double*) { barssince(f, y, flags.data()); }},
        {"count", [&](const Frame& f, double* y, const double*, const double* p) { count(f, y, flags.data(), p); }},
        {"hhv", [](const Frame& f, double* y, const double* a, const double* p) { hhv(f, y, a, p); }},
        {"llv", [](const Frame& f, double* y, const double* a, const double* p) { llv(f, y, a, p); }},
        {"hhvex", [&](const Frame& f, double* y, const double* a, const double* p) { hhvEx(f, y, a, p, flags.data()); }},
        {"llvex", [&](const Frame& f, double* y, const double* a, const double* p) { llvEx(f, y, a, p, flags.data()); }},
        {"hhvbars", [](const Frame& f, double* y, const double* a, const double* p) { hhvbars(f, y, a, p); }},
        {"llvbars", [](const Frame& f, double* y, const double* a, const double* p) { llvbars(f, y, a, p); }},
        {"ref", [](const Frame& f, double* y, const double* a, const double* p) { ref(f, y, a, p); }},
        {"sum", [](const Frame& f, double* y, const double* a, const double* p) { sum(f, y, a, p); }},
        {"sumbars", [&](const Frame& f, double* y, const double* a, const double*) { sumbars(f, y, a, constant(12, n).data()); }},
        {"cross", [&](const Frame& f, double* y, const double* a, const double*) { cross(f, y, a, other.data()); }},
        {"longcross", [&](const Frame& f, double* y, const double* a, const double* p) { longcross(f, y, a, other.data(), p); }},
        {"avedev", [](const Frame& f, double* y, const double* a, const double* p) { avedev(f, y, a, p); }},
    };
    for (const Case& c : cases) {
        // A fixed period, one that changes by bar, and 0. The pass owns its series; the
        // expectations inside don't return early, so the delete is reached.
        for (const Series* period : {new Series(constant(4, n)), new Series(varying), new Series(constant(0, n))}) {
            for (int i = 1; i < n; ++i) {
                // The same buffer serves both runs: the first fills bars 0 to i - 1, and the
                // second computes bar i on top of them. Recursive averages need that earlier
                // result, so a fresh buffer between the two would break the comparison.
                Series y(n + 300, NaN);
                c.run(Frame{i, 0, true}, y.data(), x.data(), period->data());
                c.run(Frame{i + 1, i, false}, y.data(), x.data(), period->data());
                // This local hides the function ref inside the loop. The case for that function is
                // already bound in the list above.
                Series ref(n + 300, NaN);
                c.run(Frame{i + 1, 0, true}, ref.data(), x.data(), period->data());
                // Only bar i is compared, as the bars before it come from a whole run either way.
                if (std::isnan(ref[i]))
                    EXPECT_TRUE(std::isnan(y[i])) << c.name << " bar " << i << " period " << (*period)[i];
                else
                    EXPECT_NEAR(y[i], ref[i], 1e-9) << c.name << " bar " << i << " period " << (*period)[i];
            }
            delete period;
        }
    }
}

namespace {

// A random walk in cents from start.
Series walk(int count, unsigned seed, double start)
{
    // The generator is started anew on each call, so walks with the same seed and start share
    // their first bars whatever their length.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    Series x(static_cast<size_t>(count));
    double p = 0;
    for (double& v : x) {
        // A step is at most 0.30 either way and the position is rounded to whole cents. The start
        // is added afterwards, so a large offset doesn't disturb the rounding of the walk.
        p = std::round((p + u(rng) * 0.6) * 100) / 100;
        v = start + p;
    }
    return x;
}

// MA's definition: the window's sum (carried in long double, exact to far
// below a double's rounding here) over the period, or invalid.
Series definedMeans(const Series& x, const Series& n)
{
    const int count = int(x.size());
    Series y(x.size(), NaN);
    // Leading invalid bars are skipped; no window may reach back before the first valid one.
    int first = 0;
    while (first < count && !std::isfinite(x[size_t(first)]))
        ++first;
    for (int i = first; i < count; ++i) {
        // An invalid period, or one below 1, leaves the bar invalid.
        if (!std::isfinite(n[size_t(i)]) || n[size_t(i)] < 1)
            continue;
        const int m = double2int(n[size_t(i)]);
        // Besides the rule about the first valid bar, this keeps k below from going negative.
        if (i - m + 1 < first)
            continue;
        long double s = 0;
        bool valid = true;
        for (int k = i - m + 1; k <= i; ++k) {
            // A gap may turn the sum into NaN or infinity. That does no harm, because the flag
            // then keeps the sum from being used.
            valid = valid && std::isfinite(x[size_t(k)]);
            s += x[size_t(k)];
        }
        if (valid)
            y[size_t(i)] = double(s) / m;
    }
    return y;
}

}  // namespace

TEST(SeriesFunctions, LongWindowMeansKeepTheirExactnessAlongLongSeries)
{
    // Prices at large offsets over many stretches of long windows, with
    // gaps and with periods per bar: within a few roundings of the exact
    // mean, and with one period a bar's mean has the same bits however many
    // bars follow it.
    const int count = 20000;
    // Hides the Case of the single-bar test. It holds its series by value, so the cases don't
    // depend on the locals they were built from.
    struct Case {
        std::string name;
        Series x;
        Series n;
    };
    std::vector<Case> cases;
    for (double offset : {0.0, 1e4, 1e6, 1e8})
        for (double period : {9.0, 20.0, 250.0})
            cases.push_back({"offset " + std::to_string(offset) + ", period " + std::to_string(int(period)),
                             walk(count, 3, offset + 30), constant(period, count)});
    Series gaps = walk(count, 4, 1e6);
    // Even bars get infinity and odd ones NaN, so both kinds of invalid value occur, also at the
    // very start, where the first valid bar is 3.
    for (int i : {0, 1, 2, 3000, 9000, 9001, 15000})
        gaps[size_t(i)] = i % 2 ? NaN : INFINITY;
    cases.push_back({"gaps at 1e6, period 20", gaps, constant(20, count)});
    Series change = constant(20, count);
    std::fill(change.begin() + 10000, change.end(), 30.0);
    cases.push_back({"period 20 then 30", walk(count, 5, 1e4), change});
    Series cycling(static_cast<size_t>(count));
    // The period changes on every bar, from 9 to 21 and round again, so no window slides on with
    // the length it had one bar earlier.
    for (int i = 0; i < count; ++i)
        cycling[size_t(i)] = 9 + i % 13;
    cases.push_back({"periods 9 .. 21 by bar over gaps", gaps, cycling});

    for (const Case& c : cases) {
        const Series y = whole([&](const Frame& f, double* r) { ma(f, r, c.x.data(), c.n.data()); }, count);
        const Series want = definedMeans(c.x, c.n);
        for (int i = 0; i < count; ++i) {
            if (std::isnan(want[size_t(i)]))
                ASSERT_TRUE(std::isnan(y[size_t(i)])) << c.name << " bar " << i;
            else
                ASSERT_LE(std::fabs(y[size_t(i)] - want[size_t(i)]), 1e-15 * std::fabs(want[size_t(i)]))
                    << c.name << " bar " << i << ": " << y[size_t(i)] << " against " << want[size_t(i)];
        }
        // One period throughout (a cut of a series whose period changes
        // may hold one period alone, and go the one-period way).
        if (std::adjacent_find(c.n.begin(), c.n.end(), std::not_equal_to<double>()) != c.n.end())
            continue;
        // The shorter run sees the same data and merely a smaller bar count. Comparing bytes is
        // stricter than ==, and lets equal NaN patterns match.
        for (int cut : {2100, 8200, 12345}) {
            const Series head =
                whole([&](const Frame& f, double* r) { ma(f, r, c.x.data(), c.n.data()); }, cut);
            for (int i = 0; i < cut; ++i)
                ASSERT_EQ(0, std::memcmp(&head[size_t(i)], &y[size_t(i)], sizeof(double)))
                    << c.name << " cut at " << cut << " bar " << i;
        }
    }
}

TEST(SeriesFunctions, MeansOfTheStretchesLeftAfterTheGroupsHaveTheBitsOfEachAlone)
{
    // Two to four stretches left at the end (after no group of four, after
    // one or after one of eight), the last one cut at any length or whole,
    // slide side by side; each keeps the means it has in a series of its own (its
    // window's bars before it, then its bars), short enough to slide alone.
    const struct { int period, stretch; } windows[] = {{20, 2048}, {250, 4000}};
    const struct { int whole, cut; } tails[] = {{1, 1}, {1, 2047}, {2, 0}, {2, 5}, {3, 1000}, {3, 1999}};
    for (const auto& w : windows) {
        // The first bar with a whole window is period - 1, so 19 for period 20. A group is four
        // stretches, 4 * 2048 = 8192 bars.
        const int start = w.period - 1, group = 4 * w.stretch;
        for (const auto& tail : tails) {
            for (int before : {0, group, 2 * group}) {
                // For period 20, the tail {1, 1} and nothing before it, first is 19 and count is
                // 19 + 2048 + 1 = 2068: one whole stretch and one of a single bar.
                const int first = start + before, count = first + tail.whole * w.stretch + tail.cut;
                const Series x = walk(count, unsigned(60 + tail.whole), 1e4);
                const Series y = whole(
                    [&](const Frame& f, double* r) { ma(f, r, x.data(), constant(w.period, count).data()); }, count);
                // Only the stretches of the tail are checked. The condition admits a cut last
                // stretch and stops before an empty one, as for the tail {2, 0}.
                for (int j = 0; j * w.stretch < count - first; ++j) {
                    const int from = first + j * w.stretch, length = std::min(w.stretch, count - from);
                    // The copy begins period - 1 bars before the stretch, so its first mean falls
                    // at index start and lines up with bar from of the long run.
                    const Series own(x.begin() + (from - start), x.begin() + from + length);
                    const int n = int(own.size());
                    const Series alone = whole(
                        [&](const Frame& f, double* r) { ma(f, r, own.data(), constant(w.period, n).data()); }, n);
                    for (int t = 0; t < length; ++t)
                        ASSERT_EQ(0, std::memcmp(&alone[size_t(start + t)], &y[size_t(from + t)], sizeof(double)))
                            << "period " << w.period << ", tail of " << tail.whole << " + " << tail.cut << " after "
                            << before << ", stretch " << j << " bar " << t;
                }
            }
        }
    }
}

TEST(SeriesFunctions, WindowSumsOfStretchesSideBySideHaveTheBitsOfEachAlone)
{
    // Values of every size from 1 to 1e16 and either sign, where the order
    // of a compensated sum's adds shows in its bits; gaps in some groups of
    // four stretches. Every bar of the whole run has the bits the one-bar
    // call gives it, which slides its own stretch alone.
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> size(0, 16);
    const int count = 42000;
    // Both arguments and results have 300 places more than the bar count.
    Series x(count + 300, NaN);
    for (int i = 0; i < count; ++i)
        x[size_t(i)] = u(rng) * std::pow(10.0, size(rng));
    for (int g : {2100, 9000, 9001, 30500})
        x[size_t(g)] = g % 2 ? NaN : INFINITY;
    // The period, and the step between the bars checked. With period 300 every fifth bar is enough
    // to keep the number of one-bar calls down.
    for (const auto& w : {std::pair<double, int>{1, 1}, {14, 1}, {300, 5}}) {
        const Series n = constant(w.first, count + 300);
        Series y(count + 300, NaN);
        sum(Frame{count, 0, true}, y.data(), x.data(), n.data());
        Series one(count + 300, NaN);
        // Reporting stops after three differing bars per period, since one wrong stretch could
        // otherwise fill the log with thousands of lines.
        int failures = 0;
        for (int i = 0; i < count && failures < 3; i += w.second) {
            // The frame keeps the full bar count and begins at bar i. Of the result, only bar i is
            // read.
            sum(Frame{count, i, false}, one.data(), x.data(), n.data());
            if (std::memcmp(&one[size_t(i)], &y[size_t(i)], sizeof(double)) != 0) {
                ADD_FAILURE() << "period " << w.first << " bar " << i << ": " << y[size_t(i)] << " where alone "
                              << one[size_t(i)];
                ++failures;
            }
        }
    }
}

TEST(SeriesFunctions, MeansOfARunFollowFromTheRunAlone)
{
    // Gaps in later groups of four stretches (and, for short windows, on
    // either side of the bars checked at a time): every run of valid
    // values has the means, bit for bit, of that run as a series of its
    // own, and bars without a whole window in it stay invalid.
    const int count = 60000;
    // The gaps in a set must ascend, because the loop below takes each run to lie between one gap
    // and the next.
    const std::vector<std::vector<int>> gapSets = {
        {},
        {20000},                      // inside the third group of period 20
        {8211},                       // the second group's first bar
        {16402},                      // and its last
        {12000, 12001, 40000},        // two in a row, and one far on
        {8191, 8192, 16383, 59999},   // about the bars checked at a time
        {5, 30000, 30010, 59990},     // a run shorter than a group
    };
    for (const std::vector<int>& gaps : gapSets) {
        Series x = walk(count, 6, 1e4);
        for (int g : gaps)
            x[size_t(g)] = g % 2 ? NaN : INFINITY;
        for (double period : {5.0, 20.0, 250.0}) {
            const std::string what = "period " + std::to_string(int(period)) + ", " + std::to_string(gaps.size()) + " gaps";
            const Series y = whole([&](const Frame& f, double* r) { ma(f, r, x.data(), constant(period, count).data()); },
                                   count);
            int runStart = 0;
            // One pass more than there are gaps, for the run from the last gap to the end of the
            // series.
            for (size_t g = 0; g <= gaps.size(); ++g) {
                const int end = g < gaps.size() ? gaps[g] : count;
                // The run is empty between two gaps in a row, and after a gap on the last bar,
                // 59999.
                if (end > runStart) {
                    const Series run(x.begin() + runStart, x.begin() + end);
                    const int length = end - runStart;
                    const Series alone = whole(
                        [&](const Frame& f, double* r) { ma(f, r, run.data(), constant(period, length).data()); }, length);
                    for (int i = 0; i < length; ++i)
                        ASSERT_EQ(0, std::memcmp(&alone[size_t(i)], &y[size_t(runStart + i)], sizeof(double)))
                            << what << " bar " << runStart + i << ": " << y[size_t(runStart + i)] << " against "
                            << alone[size_t(i)];
                    // The first period - 1 bars of a run have no whole window. For the gap at bar
                    // 5 and period 20 the run has just 5 bars, so the minimum limits the check to
                    // those.
                    for (int i = 0; i < std::min(length, int(period) - 1); ++i)
                        ASSERT_TRUE(std::isnan(y[size_t(runStart + i)])) << what << " bar " << runStart + i;
                }
                if (end < count) {
                    ASSERT_TRUE(std::isnan(y[size_t(end)])) << what << " gap " << end;
                }
                // The next run begins behind the gap, so no window may take values from both sides
                // of it.
                runStart = end + 1;
            }
        }
    }
}
