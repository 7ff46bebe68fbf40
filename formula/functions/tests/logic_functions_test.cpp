// Logic, filter, rounding, zigzag and stop-and-reverse functions on an
// environment.

#include "formula/functions/entries.h"
#include "testing/fake_function_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tarvo;
using orvex::testing::FakeCalcEnv;

namespace {

const double NaN = invalidValue();
using Series = std::vector<double>;

// Takes a copy and appends 300 NaN entries, so the arrays handed to a function are longer than the
// bar count. An empty argument gives a result buffer that starts as NaN throughout.
Series padded(Series v) { v.resize(v.size() + 300, NaN); return v; }

// Compares only as many bars as the expectation lists, so the appended reserve is never looked at.
// NaN is unequal to itself and needs its own branch; other values may differ by a few units in the
// last place.
void expectPrefix(const Series& got, const Series& want)
{
    for (size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "bar " << i << " got " << got[i];
        else
            EXPECT_DOUBLE_EQ(got[i], want[i]) << "bar " << i;
    }
}

}  // namespace

TEST(LogicFunctions, Rounding)
{
    FakeCalcEnv f(3);
    Series x = padded({-3.5, 3.5, NaN}), r = padded({});
    // Bar 2 of the input is NaN. The 7 placed here has to survive all three calls, which shows
    // that an invalid input leaves the result bar untouched rather than overwriting it.
    r[2] = 7;
    IntPart(&f.env, r.data(), x.data());
    expectPrefix(r, {-3, 3, 7});
    // The negative value tells the functions apart: -3.5 gives -3 when cut toward zero, -4 when
    // rounded down and -3 when rounded up.
    Floor(&f.env, r.data(), x.data());
    expectPrefix(r, {-4, 3, 7});
    Ceiling(&f.env, r.data(), x.data());
    expectPrefix(r, {-3, 4, 7});
}

TEST(LogicFunctions, DocumentedRunsAndFilters)
{
    FakeCalcEnv f(6);
    Series r = padded(Series(6, NaN));
    Series rising = padded({1, 2, 3, 4, 5, 6}), three = padded(Series(6, 3));
    // With a period of 3 the first 1 falls on bar 3, the earliest bar with three rises behind it
    // (1 to 2, 2 to 3, 3 to 4).
    Upnday(&f.env, r.data(), rising.data(), three.data());
    expectPrefix(r, {0, 0, 0, 1, 1, 1});

    Series onlyLast = padded({0, 0, 0, 0, 0, 1}), five = padded(Series(6, 5));
    // r[5] still holds 1 from Upnday, so the 0 expected below must have been written by this call.
    Exist(&f.env, r.data(), onlyLast.data(), five.data());
    EXPECT_EQ(r[5], 0);
    Every(&f.env, r.data(), onlyLast.data(), five.data());
    EXPECT_EQ(r[5], 0);

    Series all = padded(Series(6, 1)), zero = padded(Series(6, 0));
    Last(&f.env, r.data(), all.data(), zero.data(), zero.data());
    expectPrefix(r, {1, 1, 1, 1, 1, 1});

    FakeCalcEnv g(14);
    Series every = padded(Series(14, 1)), n5 = padded(Series(14, 5)), fr = padded({});
    // A passed signal mutes the next five bars, so a condition that is true everywhere passes on
    // bars 0, 6 and 12.
    Filter(&g.env, fr.data(), every.data(), n5.data());
    expectPrefix(fr, {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});

    FakeCalcEnv t(4);
    Series open = padded({0, 1, 1, 0}), close = padded({0, 0, 0, 1}), mode = padded(Series(4, 0)), tr = padded({});
    // In mode 0 both sides come through: the open on bar 1 gives 2, the repeated open on bar 2 is
    // muted, and the close on bar 3 gives 1.
    TFilter(&t.env, tr.data(), open.data(), close.data(), mode.data());
    expectPrefix(tr, {0, 2, 0, 1});
}

TEST(LogicFunctions, SingleBarRunAgreesWithWholeSeries)
{
    const int n = 30;
    Series x(n), y(n), a(n), b(n), p(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::sin(i * 0.7) + (i % 7 == 3 ? 0 : 1) * 0.1;
        y[i] = std::cos(i * 0.3) * 0.5;
        // a runs through 0 to 3 and b through 0, 3, 1, 4, 2, so the pair occurs in either order: 1
        // and 3 on bar 1, 2 and 1 on bar 2. The period p stays within 1 to 4.
        a[i] = i % 4;
        b[i] = (i * 3) % 5;
        p[i] = 1 + i % 4;
    }
    x[5] = NaN;
    using Fn = std::function<void(E*, D*)>;
    const std::vector<std::pair<const char*, Fn>> fns = {
        {"upnday", [&](E* e, D* r) { Upnday(e, r, x.data(), p.data()); }},
        {"downnday", [&](E* e, D* r) { Downnday(e, r, x.data(), p.data()); }},
        {"nday", [&](E* e, D* r) { Nday(e, r, x.data(), y.data(), p.data()); }},
        {"exist", [&](E* e, D* r) { Exist(e, r, x.data(), p.data()); }},
        {"every", [&](E* e, D* r) { Every(e, r, x.data(), p.data()); }},
        {"last", [&](E* e, D* r) { Last(e, r, x.data(), a.data(), b.data()); }},
        {"range", [&](E* e, D* r) { Range(e, r, x.data(), y.data(), a.data()); }},
        {"between", [&](E* e, D* r) { Between(e, r, x.data(), y.data(), a.data()); }},
        {"floor", [&](E* e, D* r) { Floor(e, r, x.data()); }},
    };
    for (const auto& fn : fns) {
        // Starts at 1 so that the first run has at least one earlier bar to work on.
        for (int i = 1; i < n; ++i) {
            FakeCalcEnv f(i);
            Series got(n + 300, NaN), ref(n + 300, NaN);
            fn.second(&f.env, got.data());
            // The buffer keeps the results for bars 0 to i-1 while the environment grows by one
            // bar and asks for bar i alone. The switch back to a whole calculation then fills a
            // separate buffer as reference, and bar i must match it exactly, without rounding
            // tolerance.
            f.env.nDataNum = i + 1;
            f.env.nCurPos = i;
            f.env.bWholeCalc = 0;
            fn.second(&f.env, got.data());
            f.env.bWholeCalc = 1;
            fn.second(&f.env, ref.data());
            if (std::isnan(ref[i]))
                EXPECT_TRUE(std::isnan(got[i])) << fn.first << " " << i;
            else
                EXPECT_EQ(got[i], ref[i]) << fn.first << " " << i;
        }
    }
}

TEST(LogicFunctions, ZigzagAndStopAndReverse)
{
    FakeCalcEnv f(8);
    const double closes[] = {10, 12, 15, 13, 11, 14, 16, 15};
    const double lows[] = {9, 11, 14, 12, 8.5, 13, 15, 14};
    for (int i = 0; i < 8; ++i) {
        f.bars[i].dClose = closes[i];
        f.bars[i].dLow = lows[i];
        f.bars[i].dHigh = closes[i] + 1;
    }
    Series sel = padded(Series(8, 3)), r = padded({});
    // A turning percentage of zero or below is expected to give 0 on every bar.
    for (double p : {0.0, -5.0}) {
        Series np = padded(Series(8, p));
        Zig(&f.env, r.data(), sel.data(), np.data());
        expectPrefix(r, Series(8, 0));
    }
    // Bars between turns lie on a straight line: bar 1 is halfway from 10 to 15, so 12.5, and bar
    // 5 halfway from 11 to 16, so 13.5. The final drop from 16 to 15 is only 6.25%, under the 10%
    // needed for a turn.
    Series ten = padded(Series(8, 10));
    Zig(&f.env, r.data(), sel.data(), ten.data());
    // Turns at the peak 15 (bar 2) and the trough 11 (bar 4), then to the last close.
    expectPrefix(r, {10, 12.5, 15, 13, 11, 13.5, 16, 15});

    Series big = padded(Series(8, 70));  // no move of 70% at all
    Zig(&f.env, r.data(), sel.data(), big.data());
    // Without a turn the line runs from the first close to the last, 10 to 15 in seven steps of
    // 5/7. Those fractions are inexact in binary, hence the tolerance.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(r[i], 10 + i * 5.0 / 7, 1e-12);

    Series n3 = padded(Series(8, 3)), step = padded(Series(8, 2)), limit = padded(Series(8, 20)), s = padded({});
    Sar(&f.env, s.data(), n3.data(), step.data(), limit.data());
    EXPECT_TRUE(std::isnan(s[1]));
    EXPECT_EQ(s[2], 9);  // lowest low of the first three bars
    Series turn = padded({});
    SarTurn(&f.env, turn.data(), n3.data(), step.data(), limit.data());
    EXPECT_EQ(turn[7], 0);
    // A period equal to the number of bars is expected to yield no value at all, not even on bar
    // 7.
    Series n8 = padded(Series(8, 8)), none = padded({});
    Sar(&f.env, none.data(), n8.data(), step.data(), limit.data());
    expectPrefix(none, Series(8, NaN));
}

TEST(LogicFunctions, PeaksAndTroughsOfTheZigzag)
{
    FakeCalcEnv f(8);
    const double closes[] = {10, 12, 15, 13, 11, 14, 16, 15};
    for (int i = 0; i < 8; ++i)
        f.bars[i].dClose = closes[i];
    Series sel = padded(Series(8, 3)), ten = padded(Series(8, 10)), one = padded(Series(8, 1)), two = padded(Series(8, 2));
    Series r = padded({});
    // From bar 2 the latest peak is held until the next one, 16 on bar 6. Before the first peak
    // the expected values are those of the zigzag line itself, 10 and 12.5.
    Peak(&f.env, r.data(), sel.data(), ten.data(), one.data());
    expectPrefix(r, {10, 12.5, 15, 15, 15, 15, 16, 16});
    // Counts the bars since the peak, restarting at 0 on bar 6. r held 10 and 12.5 on the first
    // two bars, so their NaN has to come from this call.
    PeakBars(&f.env, r.data(), sel.data(), ten.data(), one.data());
    expectPrefix(r, {NaN, NaN, 0, 1, 2, 3, 0, 1});
    // Asks for the peak before the latest. Only one exists until bar 6, so the zigzag line shows
    // through up to bar 5, and then the older peak 15 appears.
    Peak(&f.env, r.data(), sel.data(), ten.data(), two.data());
    expectPrefix(r, {10, 12.5, 15, 13, 11, 13.5, 15, 15});
    // The starting low of 10 does not count as a trough; the first is 11 on bar 4, which is then
    // held to the end.
    Trough(&f.env, r.data(), sel.data(), ten.data(), one.data());
    expectPrefix(r, {10, 12.5, 15, 13, 11, 11, 11, 11});
    TroughBars(&f.env, r.data(), sel.data(), ten.data(), one.data());
    expectPrefix(r, {NaN, NaN, NaN, NaN, 0, 1, 2, 3});
}

TEST(LogicFunctions, ReverseFilterRangesAndDateReference)
{
    FakeCalcEnv f(6);
    f.dailyBars(20011206);  // 6 Dec .. 11 Dec 2001
    Series x = padded({0, 0, 1, 0, 0, 1}), two = padded(Series(6, 2)), r = padded({});
    // Each signal clears the two bars before it: bar 2 clears bars 0 and 1, bar 5 clears bars 3
    // and 4.
    FilterX(&f.env, r.data(), x.data(), two.data());
    expectPrefix(r, {0, 0, 1, 0, 0, 1});
    Series shifted = padded({0, 1, 1, 0, 0, 1}), one = padded(Series(6, 1)), rx = padded({});
    FilterX(&f.env, rx.data(), shifted.data(), one.data());
    expectPrefix(rx, {NaN, 0, 1, NaN, 0, 1});  // bar 2 clears bar 1; bars no signal reaches stay

    Series a = padded({1, 2, 3, NaN, 5, 6}), b = padded(Series(6, 2)), c = padded(Series(6, 5)), in = padded({});
    // Both bounds are exclusive here: 2 and 5 give 0 and only 3 lies inside.
    Range(&f.env, in.data(), a.data(), b.data(), c.data());
    expectPrefix(in, {0, 0, 1, NaN, 0, 0});
    // The bounds are passed larger first and still work, and both are inclusive: 2, 3 and 5 all
    // give 1.
    Between(&f.env, in.data(), a.data(), c.data(), b.data());
    expectPrefix(in, {0, 1, 1, NaN, 1, 0});

    // The date is written as the year less 1900, then month and day, so 1011208 is 8 December
    // 2001. That is bar 2, whose value is 12.
    Series v = padded({10, 11, 12, 13, 14, 15}), date = padded(Series(6, 1011208)), ref = padded({});
    RefDate(&f.env, ref.data(), v.data(), date.data());
    expectPrefix(ref, {12, 12, 12, 12, 12, NaN});
    // Month 13 matches no bar, so no value is expected anywhere.
    Series holiday = padded(Series(6, 1011305)), none = padded({});
    RefDate(&f.env, none.data(), v.data(), holiday.data());
    expectPrefix(none, Series(6, NaN));

    FakeCalcEnv t(4);
    Series open = padded({0, 1, 1, 0}), close = padded({0, 0, 0, 1}), tr = padded({});
    // Mode 1 lets only the filtered opens through and mode 2 only the closes. tr is reused, so the
    // second pass must also reset the 2 on bar 1 to 0.
    for (double mode : {1.0, 2.0}) {
        Series m = padded(Series(4, mode));
        TFilter(&t.env, tr.data(), open.data(), close.data(), m.data());
        expectPrefix(tr, mode == 1 ? Series{0, 2, 0, 0} : Series{0, 0, 0, 1});
    }
}
