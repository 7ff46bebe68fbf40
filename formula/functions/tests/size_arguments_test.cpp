// Arguments that become a size, a count or a loop bound: window lengths,
// periods, the N-th extreme, decimals. Beyond the series, negative, NaN or
// infinite, none of them allocates by itself or loops past the series, and
// each gives what the function gives just past the series (or for a period
// below 1); small values agree with plain loops.

#include "formula/functions/entries.h"
#include "formula/functions/plugin_entry.h"
#include "testing/fake_function_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Tarvo;
using orvex::testing::FakeCalcEnv;
using orvex::testing::ScriptedHostData;

namespace {

using Series = std::vector<double>;
const double NaN = invalidValue();
const double kInf = std::numeric_limits<double>::infinity();
constexpr int kBars = 40;
// The closes used here lie between 16 and 24.2, so this value can't be mistaken for a price. It is
// finite, so an invalid value written by a function shows up too.
constexpr double kUntouched = 777;  // what a result holds where nothing is written

// Past the series; 2^31 and 2^32 + 5 wrapped round to small periods once.
// Infinities are invalid values, as NaN is, for the functions that say so.
const double kBeyond[] = {kBars + 7, 1e7, 2147483648.0, 4294967301.0, 4e12, 1e300};
const double kBelow[] = {-4e12, -2147483649.0, -4294967301.0, -1e300};
// Kept apart from the lists above because the functions don't treat these alike: an infinite M
// counts as beyond the series, while an infinite number of decimals gives the most decimals.
const double kInvalid[] = {NaN, kInf, -kInf};

// Arguments and results both have kCalcReserve places behind the bars, so a write past the series
// hits the marker value and can be seen.
Series untouched() { return Series(kBars + kCalcReserve, kUntouched); }
Series filled(double v) { return Series(kBars + kCalcReserve, v); }

// Equality is exact, with two NaN counted as equal, which == alone would deny.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

::testing::AssertionResult sameSeries(const Series& got, const Series& want)
{
    // Runs over the whole buffer, tail included, so a stray write past the bars fails here as
    // well. want must be at least as long as got.
    for (size_t i = 0; i < got.size(); ++i)
        if (!same(got[i], want[i]))
            return ::testing::AssertionFailure() << "bar " << i << ": " << got[i] << ", want " << want[i];
    return ::testing::AssertionSuccess();
}

// Nothing is written at or after the bar count.
::testing::AssertionResult staysInSeries(const Series& r)
{
    // Starts at the first place behind the bars. These must all still hold the marker.
    for (size_t i = kBars; i < r.size(); ++i)
        if (r[i] != kUntouched)
            return ::testing::AssertionFailure() << "wrote " << r[i] << " at bar " << i;
    return ::testing::AssertionSuccess();
}

// Swings of several percent (so the zigzag turns), with a repeated close.
void swingBars(FakeCalcEnv& f)
{
    f.dailyBars(20240102);
    for (int i = 0; i < kBars; ++i) {
        const double c = i == 17 ? 20 + 4 * std::sin(16 / 2.2) : 20 + 4 * std::sin(i / 2.2) + 0.1 * (i % 3);
        tag_HISDAT& b = f.bars[size_t(i)];
        b.dClose = c;
        b.dOpen = c - 0.1;
        b.dHigh = c + 0.3;
        b.dLow = c - 0.3;
        b.dVolume = 1000 + 10 * (i % 7);
    }
}

Series closes(const FakeCalcEnv& f)
{
    // Behind the bars the argument is NaN, so a function that reads past the series tends to show
    // it in its result.
    Series x = filled(NaN);
    for (int i = 0; i < kBars; ++i)
        x[size_t(i)] = f.bars[size_t(i)].dClose;
    return x;
}

// ---- The zigzag family ----------------------------------------------------

using ExtremaFn = long (*)(E*, D*, D*, D*, D*);

// The extremes read as the family's description words it: a list of M
// slots, shifted by one on every new extreme (only for small M).
Series extremaByList(const Series& z, int m, bool peak, bool bars)
{
    // Starting from a copy of the zigzag means that, in the value form, bars without an M-th
    // extreme yet keep the zigzag's own value.
    Series r = z;
    // For a peak, away means the line falls after bar i and toward means it rises; for a trough
    // the two are mirrored. Both read bar i + 1, so i must stay below the last bar.
    auto away = [&](int i) { return peak ? z[i] > z[i + 1] : z[i] < z[i + 1]; };
    auto toward = [&](int i) { return peak ? z[i + 1] > z[i] : z[i + 1] < z[i]; };
    int i = 1;
    while (i < kBars && !std::isfinite(z[i]))
        ++i;
    // A line that is already leaving an extreme when it begins doesn't count as having one. That
    // part is passed over, then the line is followed up to the first real turn.
    while (i < kBars - 1 && away(i))
        ++i;
    if (i >= kBars - 1)
        return r;
    while (i < kBars - 1 && toward(i))
        ++i;
    // slots[0] is the latest extreme and slots[m - 1] the M-th latest, with -1 for none. With M =
    // 2 and peaks at bars 5 and 19, the last slot is -1 up to bar 18 and 5 from bar 19. M must be
    // at least 1.
    std::vector<int> slots(size_t(m), -1);
    slots[0] = i;
    std::vector<int> at(kBars, -1);
    // Starts as false so that the first extreme, already in slot 0, isn't entered a second time
    // when the loop begins on its bar.
    bool prevNotAway = false;
    for (int l = i; l <= kBars - 2; ++l) {
        // An extreme is the bar where the line turns away after a bar on which it did not.
        if (away(l) && prevNotAway) {
            slots.pop_back();
            slots.insert(slots.begin(), l);
        }
        prevNotAway = !away(l);
        at[size_t(l)] = slots[size_t(m - 1)];
    }
    // The last bar has no next bar to turn towards, so it takes the list as it stands.
    at[kBars - 1] = slots[size_t(m - 1)];
    for (int k = 0; k < kBars; ++k) {
        if (at[size_t(k)] >= 0)
            r[size_t(k)] = bars ? k - at[size_t(k)] : z[size_t(at[size_t(k)])];
        else if (bars)
            r[size_t(k)] = NaN;
    }
    return r;
}

// One row per function. The two flags tell the reference which direction to look in and whether
// the result is a distance in bars or a value.
struct Extrema {
    const char* name;
    ExtremaFn fn;
    bool peak;
    bool bars;
};

const Extrema kExtrema[] = {
    {"PEAK", Peak, true, false},
    {"TROUGH", Trough, false, false},
    {"PEAKBARS", PeakBars, true, true},
    {"TROUGHBARS", TroughBars, false, true},
};

TEST(SizeArguments, ZigzagExtremesForEveryM)
{
    FakeCalcEnv f(kBars);
    swingBars(f);
    Series sel = filled(3), pct = filled(5), zig = untouched();
    // The zigzag is computed with the same two arguments as the calls below, so the reference
    // reads the line the functions themselves work on.
    Zig(&f.env, zig.data(), sel.data(), pct.data());
    for (const Extrema& e : kExtrema) {
        SCOPED_TRACE(e.name);
        auto call = [&](double m) {
            Series r = untouched(), mArg = filled(m);
            e.fn(&f.env, r.data(), sel.data(), pct.data(), mArg.data());
            EXPECT_TRUE(staysInSeries(r)) << m;
            return r;
        };
        // M = kBars is the largest that still lies within the series. The list reference remains
        // affordable at this size.
        for (int m : {1, 2, 3, kBars})
            EXPECT_TRUE(sameSeries(call(m), extremaByList(zig, m, e.peak, e.bars))) << "M = " << m;
        // The swings give several extremes of each kind, but never kBars.
        EXPECT_FALSE(sameSeries(call(1), call(3)));
        // Just past the series is the measure for everything larger. 4294967298 is 2^32 + 2, which
        // would act as 2 if cut to 32 bits.
        const Series none = call(kBars + 1);
        EXPECT_TRUE(sameSeries(none, extremaByList(zig, kBars + 1, e.peak, e.bars)));
        for (double m : {1e7, 4e12, 1e300, kInf, 4294967298.0})
            EXPECT_TRUE(sameSeries(call(m), none)) << "M = " << m;
        // Below 1 or NaN nothing is written at all, so the result keeps its marker on every bar.
        // Minus infinity belongs here, plus infinity to the large values above.
        for (double m : {-1.0, 0.0, NaN, -kInf, -4e12})
            EXPECT_TRUE(sameSeries(call(m), untouched())) << "M = " << m;
    }
}

TEST(SizeArguments, ZigzagExtremesOverManyBarsDoNotDependOnM)
{
    // Kept M slots cost bars x M: 10^7 of them over 20,000 bars would not end.
    const int n = 20000;
    FakeCalcEnv f(n);
    // The sine repeats every 18 * pi bars, about 56.5, which gives some 350 peaks over the series.
    for (int i = 0; i < n; ++i)
        f.bars[size_t(i)].dClose = 50 + 10 * std::sin(i / 9.0);
    Series sel(n + kCalcReserve, 3), pct(n + kCalcReserve, 5);
    Series one(n + kCalcReserve, 1), far(n + kCalcReserve, 1e7), huge(n + kCalcReserve, 4e12);
    Series r1(n + kCalcReserve), rFar(n + kCalcReserve), rHuge(n + kCalcReserve);
    PeakBars(&f.env, r1.data(), sel.data(), pct.data(), one.data());
    PeakBars(&f.env, rFar.data(), sel.data(), pct.data(), far.data());
    PeakBars(&f.env, rHuge.data(), sel.data(), pct.data(), huge.data());
    // There are far fewer peaks than either M asks for, so each bar is invalid.
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isnan(rFar[size_t(i)])) << i;
        ASSERT_TRUE(std::isnan(rHuge[size_t(i)])) << i;
    }
    // A peak every 18*pi bars: the latest is never further back.
    for (int i = n / 2; i < n; ++i)
        ASSERT_TRUE(r1[size_t(i)] >= 0 && r1[size_t(i)] < 18 * M_PI + 1) << i << " " << r1[size_t(i)];
}

TEST(SizeArguments, StopAndReverseStartPeriod)
{
    FakeCalcEnv f(kBars);
    swingBars(f);
    Series step = filled(2), limit = filled(20);
    auto sar = [&](double start) {
        Series r = untouched(), nArg = filled(start);
        Sar(&f.env, r.data(), nArg.data(), step.data(), limit.data());
        EXPECT_TRUE(staysInSeries(r)) << start;
        return r;
    };
    auto turn = [&](double start) {
        Series r = untouched(), nArg = filled(start);
        SarTurn(&f.env, r.data(), nArg.data(), step.data(), limit.data());
        EXPECT_TRUE(staysInSeries(r)) << start;
        return r;
    };
    // With a start period of 4 the first value falls on bar 3 and is the lowest low of the first
    // four bars.
    EXPECT_EQ(sar(4)[3], std::min({f.bars[0].dLow, f.bars[1].dLow, f.bars[2].dLow, f.bars[3].dLow}));
    // A start beyond the series leaves Sar without a first value, so it writes nothing. SarTurn is
    // held to what it gives for a start of kBars.
    for (double v : kBeyond) {
        EXPECT_TRUE(sameSeries(sar(v), untouched())) << v;
        EXPECT_TRUE(sameSeries(turn(v), turn(kBars))) << v;
    }
    for (double v : {-1.0, NaN, -kInf, -4e12})
        EXPECT_TRUE(sameSeries(sar(v), untouched())) << v;
}

// ---- Window lengths and periods -------------------------------------------

using PeriodCall = std::function<void(E*, D* r, D* x, D* n)>;

struct PeriodRow {
    const char* name;
    PeriodCall call;
    // The period from which on every larger one gives the same: just past
    // the series, or twice that for the centred windows (half of the
    // period lies before the bar); infinite when the period always counts.
    double past = kBars + 1;
    // A period read at each bar that enters the value itself (as the
    // divisor of a recursion): no two periods give the same there.
    bool varyingEntersValue = false;
};

// Plain loops for small periods.
Series plainMa(const Series& x, int p)
{
    Series r = untouched();
    // Periods of 1 have no such bars; periods above kBars are held to the series by the minimum.
    for (int i = 0; i < std::min(p - 1, kBars); ++i)
        r[size_t(i)] = NaN;  // no whole window (MA writes every bar)
    for (int i = p - 1; i < kBars; ++i) {
        double s = 0;
        for (int k = i - p + 1; k <= i; ++k)
            s += x[size_t(k)];
        r[size_t(i)] = s / p;
    }
    return r;
}

Series plainSum(const Series& x, int p)
{
    Series r = untouched();
    for (int i = 0; i < kBars; ++i) {
        double s = 0;
        // The window is cut at bar 0, so early bars have a partial sum: with period 5, bar 2 adds
        // bars 0 to 2.
        for (int k = std::max(0, i - p + 1); k <= i; ++k)
            s += x[size_t(k)];
        r[size_t(i)] = s;
    }
    return r;
}

Series plainExtreme(const Series& x, int p, bool high)
{
    Series r = untouched();
    for (int i = 0; i < kBars; ++i) {
        // Begins with the bar's own value, which is part of any window, so no artificial starting
        // extreme is needed.
        double v = x[size_t(i)];
        for (int k = std::max(0, i - p + 1); k <= i; ++k)
            v = high ? std::max(v, x[size_t(k)]) : std::min(v, x[size_t(k)]);
        r[size_t(i)] = v;
    }
    return r;
}

Series plainRef(const Series& x, int p)
{
    Series r = untouched();
    for (int i = 0; i < kBars; ++i)
        r[size_t(i)] = i >= p ? x[size_t(i - p)] : NaN;
    return r;
}

Series plainCount(const Series& x, int p)
{
    Series r = untouched();
    for (int i = 0; i < kBars; ++i) {
        int c = 0;
        for (int k = std::max(0, i - p + 1); k <= i; ++k)
            c += x[size_t(k)] != 0 ? 1 : 0;
        r[size_t(i)] = c;
    }
    return r;
}

// AVEDEV divides by the period itself, however many bars the window holds.
Series plainAvedev(const Series& x, double period)
{
    Series r = untouched();
    // Periods above 2147483647 count as that number, so 4e12 divides by it and not by 4e12.
    const double a = std::min(period, 2147483647.0);
    for (int i = 0; i < kBars; ++i) {
        // Bar 2 with period 5 has 3 bars in its window but divides by 5. For 10, 20, 30 the mean
        // is 60 / 5 = 12 and the result (2 + 8 + 18) / 5 = 5.6.
        const int b = int(std::min<double>(i, a - 1)) + 1;
        double s = 0;
        for (int k = i - b + 1; k <= i; ++k)
            s += x[size_t(k)];
        const double mean = s / a;
        double dev = 0;
        for (int k = i - b + 1; k <= i; ++k)
            dev += std::fabs(x[size_t(k)] - mean);
        r[size_t(i)] = dev / a;
    }
    return r;
}

// Each test gets its own bars, closes, flags and scripted host data, and calls every row of the
// table through run.
class Periods : public ::testing::Test {
protected:
    void SetUp() override
    {
        swingBars(f);
        x = closes(f);
        signal = filled(NaN);
        // Flags are set at bars 0, 1, 5, 9, 13, 17, 18 and so on: irregular distances, with two in
        // a row now and then.
        for (int i = 0; i < kBars; ++i)
            signal[size_t(i)] = i % 4 == 1 || i % 9 == 0 ? 1 : 0;
        RegisterExternCalc(nullptr, io.callback());
        // The answer is two doubles for each record, 40000 and 20000, the same throughout, so
        // share capital adds no variation of its own. The buffer must have room for 2 * count
        // doubles.
        io.answer(kReqShareCapital, [](void* buffer, int count, void*) {
            auto* rec = static_cast<double*>(buffer);
            for (int i = 0; i < count; ++i) {
                rec[2 * i] = 40000;
                rec[2 * i + 1] = 20000;
            }
            return 1;
        });
    }
    // Cleared after each test, because io goes away with the fixture and its callback must not
    // stay registered.
    void TearDown() override { RegisterExternCalc(nullptr, nullptr); }

    // The period as a number (every bar), or varying (3 before the last bar).
    Series run(const PeriodCall& call, double period, bool varying)
    {
        Series r = untouched(), n = filled(period);
        // With varying set, the tested period stands on the last bar and behind it. A function
        // that picks one period for the whole series would therefore give itself away.
        if (varying)
            std::fill(n.begin(), n.begin() + kBars - 1, 3.0);
        call(&f.env, r.data(), x.data(), n.data());
        EXPECT_TRUE(staysInSeries(r)) << period;
        return r;
    }

    std::vector<PeriodRow> rows()
    {
        // The rows keep this pointer, so signal must not be resized or replaced while they are in
        // use.
        const D* sig = signal.data();
        // Adapts functions that take flags instead of prices: the closes passed by run are ignored
        // and the fixture's flags go in their place.
        auto withSignal = [sig](long (*fn)(E*, D*, D*, D*)) {
            return [fn, sig](E* e, D* r, D*, D* n) { fn(e, r, const_cast<D*>(sig), n); };
        };
        // For the centred windows past is 2 * 40 + 2 = 82, so the value 47 in kBeyond is still run
        // but not compared for them. The infinite past of AVEDEV excludes it from that comparison
        // altogether.
        return {
            {"MA", Sys_Ma}, {"XMA", Sys_XMA, 2 * kBars + 2}, {"WMA", Sys_WMA},
            {"MEMA", Mema, kBars + 1, true}, {"EXPMEMA", Expmema, kBars + 1, true},
            {"DORV", [](E* e, D* r, D* x, D* n) { Sys_DORV(e, r, x, x, x, n); }, 2 * kBars + 2},
            {"BACKSET", withSignal(Backset)}, {"COUNT", withSignal(Count)},
            {"HHV", Hhv}, {"LLV", Llv}, {"HHVBARS", Hhvbars}, {"LLVBARS", Llvbars},
            {"HHVEX", [sig](E* e, D* r, D* x, D* n) { HhvEx(e, r, x, n, const_cast<D*>(sig)); }},
            {"LLVEX", [sig](E* e, D* r, D* x, D* n) { LlvEx(e, r, x, n, const_cast<D*>(sig)); }},
            {"REF", Ref}, {"SUM", Sum}, {"AVEDEV", Avedev, kInf},  // against a plain loop below
            {"DEVSQ", Devsq}, {"VAR", Var}, {"VARP", Varp}, {"STD", Std}, {"STDP", Stdp},
            {"FORCAST", Forcast}, {"SLOPE", Slope},
            {"FILTER", withSignal(Filter)}, {"FILTERX", withSignal(FilterX)},
            {"LAST (A)", [sig](E* e, D* r, D*, D* n) {
                 // LAST has two bounds. This row varies the first with the second held at 0, the
                 // next row varies the second with the first held at 1.
                 Series b = filled(0);
                 Last(e, r, const_cast<D*>(sig), n, b.data());
             }},
            {"LAST (B)", [sig](E* e, D* r, D*, D* n) {
                 Series a = filled(1);
                 Last(e, r, const_cast<D*>(sig), a.data(), n);
             }},
            {"LWINNER", [](E* e, D* r, D* x, D* n) { LWinner(e, r, n, x); }},
            {"PWINNER", [](E* e, D* r, D* x, D* n) { PWinner(e, r, n, x); }},
            {"PPART", [](E* e, D* r, D*, D* n) { PPart(e, r, n); }},
        };
    }

    FakeCalcEnv f{kBars};
    Series x, signal;
    ScriptedHostData io;
};

TEST_F(Periods, SmallPeriodsAgreeWithPlainLoops)
{
    for (int p : {1, 2, 5, kBars}) {
        SCOPED_TRACE(p);
        // Sums and means are compared with a tolerance, as adding in another order may round
        // differently. The extremes and shifted values below are picked, not computed, so they
        // must match exactly.
        const Series ma = run(Sys_Ma, p, false), sum = run(Sum, p, false), wantMa = plainMa(x, p);
        for (int i = 0; i < kBars; ++i) {
            if (std::isnan(wantMa[size_t(i)]))
                EXPECT_TRUE(std::isnan(ma[size_t(i)])) << i;
            else
                EXPECT_NEAR(ma[size_t(i)], wantMa[size_t(i)], 1e-12) << i;
            EXPECT_NEAR(sum[size_t(i)], plainSum(x, p)[size_t(i)], 1e-9) << i;
        }
        EXPECT_TRUE(sameSeries(run(Hhv, p, false), plainExtreme(x, p, true)));
        EXPECT_TRUE(sameSeries(run(Llv, p, false), plainExtreme(x, p, false)));
        EXPECT_TRUE(sameSeries(run(Ref, p, false), plainRef(x, p)));
        // Called directly because run passes the closes, while this count is of the flags.
        Series r = untouched(), n = filled(p);
        Count(&f.env, r.data(), signal.data(), n.data());
        EXPECT_TRUE(sameSeries(r, plainCount(signal, p)));
        const Series avedev = run(Avedev, p, false), plain = plainAvedev(x, p);
        for (int i = 0; i < kBars; ++i)
            EXPECT_NEAR(avedev[size_t(i)], plain[size_t(i)], 1e-12) << i;
    }
}

TEST_F(Periods, BeyondTheSeriesIsJustPastIt)
{
    for (const PeriodRow& row : rows()) {
        SCOPED_TRACE(row.name);
        for (bool varying : {false, true}) {
            // The result for the smallest period with nothing left to change, the measure for the
            // larger ones.
            const Series past = run(row.call, row.past, varying);
            for (double v : kBeyond) {
                // Runs even where no comparison follows, since run itself checks that nothing is
                // written behind the series.
                const Series got = run(row.call, v, varying);
                if (v >= row.past && !(varying && row.varyingEntersValue)) {
                    EXPECT_TRUE(sameSeries(got, past)) << "period " << v << (varying ? " (last bar)" : "");
                }
            }
        }
    }
    // The period divides the window's sum and deviation however many bars
    // the window holds.
    for (double v : {1e7, 4e12}) {
        // The first of these divides by the period itself, the second by the limit the plain loop
        // applies. A function that shortened the period to the series would fail both.
        const Series got = run(Avedev, v, false), plain = plainAvedev(x, v);
        for (int i = 0; i < kBars; ++i)
            EXPECT_NEAR(got[size_t(i)], plain[size_t(i)], 1e-9) << v << " bar " << i;
    }
}

TEST_F(Periods, NegativeAndHugeNegativeAreBelowOne)
{
    for (const PeriodRow& row : rows()) {
        SCOPED_TRACE(row.name);
        for (bool varying : {false, true}) {
            // The period -1 stands for everything below 1. -4294967301 is -(2^32 + 5), whose low
            // 32 bits alone would read as -5, and -2147483649 lies one below the int range.
            const Series below = run(row.call, -1, varying);
            for (double v : kBelow)
                EXPECT_TRUE(sameSeries(run(row.call, v, varying), below)) << v << (varying ? " (last bar)" : "");
            for (double v : kInvalid)
                run(row.call, v, varying);  // stays inside the series
        }
    }
}

// ---- Counts and selectors ------------------------------------------------

TEST(SizeArguments, DecimalsOfTextConversions)
{
    FakeCalcEnv f(3);
    Series value = filled(0.12345);
    auto text = [&](auto fn, double decimals) {
        // The buffer is filled with a letter first, so a zero byte found in it must have been
        // written by the function.
        char out[256];
        std::memset(out, 'x', sizeof out);
        Series d = filled(decimals);
        fn(&f.env, out, value.data(), d.data());
        EXPECT_NE(std::memchr(out, 0, sizeof out), nullptr);
        return std::string(out);
    };
    for (auto fn : {f_NumtoStr, f_Con2Str}) {
        EXPECT_EQ(text(fn, 2), "0.12");
        // 20 decimals is the most that has an effect; 21 and up, infinity included, give the same
        // text.
        const std::string most = text(fn, 20);
        for (double v : {21.0, 1e7, 4e12, kInf})
            EXPECT_EQ(text(fn, v), most) << v;
        // Negative, minus infinite and NaN all act as no decimals, so 0.12345 becomes 0.
        for (double v : {-1.0, -4e12, -kInf, NaN})
            EXPECT_EQ(text(fn, v), "0") << v;
    }
}

TEST(SizeArguments, DatesBeyondEveryBar)
{
    FakeCalcEnv f(6);
    f.dailyBars(20011206);
    Series x = filled(NaN);
    for (int i = 0; i < 6; ++i)
        x[size_t(i)] = 10 + i;
    // The first date is that of a bar and selects its value, 10 + 2 = 12. The others match no bar,
    // one of them close below 2^31, and must leave the result unwritten.
    for (double date : {1011208.0, 4e12, 2147483600.0, -4e12}) {
        Series r = untouched(), a = filled(date);
        RefDate(&f.env, r.data(), x.data(), a.data());
        if (date == 1011208.0)
            EXPECT_EQ(r[0], 12);  // 8 Dec 2001 is bar 2
        else
            EXPECT_TRUE(sameSeries(r, untouched())) << date;
    }
}

}  // namespace
