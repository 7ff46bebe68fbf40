// The plug-in's optional promises to the kernel: functions marked as writing
// every bar do so in whole-series calls without changing a value the old
// calling contract gave, number arguments announced by the kernel give the
// same results as spread series, and the kernel's own price columns follow
// every change of its bars.

#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/fake_function_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace {

using Series = std::vector<double>;
constexpr int kBars = 40;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kSentinel = 12345.5;

uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The kernel's invalid value: every bit set.
double kernelInvalid()
{
    double v;
    std::memset(&v, 0xFF, sizeof v);
    return v;
}

CalcFunction functionNamed(const char* name)
{
    for (const FuncInfo& f : calvex::g_aRawFunc)
        if (strcasecmp(f.pszName, name) == 0)
            return f.pfnFunc;
    return nullptr;
}

class CallTraits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitialGlobalVar();
        RegisterDataIO(nullptr);
        InitialGlobalVar();
    }
};

// One whole-series call of fn over fake bars; args are series of `bars`
// (plus the reserve), numbers marks those holding one number throughout
// and, when announce is set, is told to the plug-in as the kernel does.
Series call(CalcFunction fn, std::vector<Series> args, double fillWith, unsigned long long numbers, bool announce,
            int bars = kBars)
{
    orvex::testing::FakeCalcEnv e(bars);
    for (int i = 0; i < bars; ++i) {
        e.bars[size_t(i)].dClose = 10 + i % 7;
        e.bars[size_t(i)].dOpen = 9 + i % 5;
        e.bars[size_t(i)].dHigh = 12 + i % 3;
        e.bars[size_t(i)].dLow = 8 - i % 4;
    }
    Series result(bars + kCalcReserve, fillWith);
    void* pointers[kMaxCallArgs] = {};
    for (size_t k = 0; k < args.size(); ++k) {
        args[k].resize(bars + kCalcReserve, args[k].empty() ? kNaN : args[k].back());
        pointers[k] = args[k].data();
    }
    const calvex::CallTraits traits = calvex::callTraits(fn);
    if (announce && traits.numbers)
        traits.numbers(pointers, unsigned(args.size()), numbers);
    CallFunction(&e.env, fn, unsigned(args.size()), result.data(), pointers);
    if (announce && traits.numbers)
        traits.numbers(nullptr, 0, 0);
    result.resize(bars);
    return result;
}

Series spread(double v) { return Series(kBars, v); }

// Leading gaps, a gap in the middle, and a clean series.
std::vector<Series> inputs()
{
    Series gaps(kBars), clean(kBars);
    for (int i = 0; i < kBars; ++i) {
        clean[size_t(i)] = 5 + std::sin(i * 0.7) * 3;
        gaps[size_t(i)] = (i < 3 || i == 20 || i == 21) ? kNaN : clean[size_t(i)];
    }
    return {gaps, clean, spread(kNaN)};
}

void expectSameBits(const Series& a, const Series& b, const std::string& what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::isnan(a[i]) || std::isnan(b[i]))
            EXPECT_TRUE(std::isnan(a[i]) && std::isnan(b[i])) << what << " bar " << i << ": " << a[i] << " " << b[i];
        else
            EXPECT_EQ(bits(a[i]), bits(b[i])) << what << " bar " << i << ": " << a[i] << " " << b[i];
    }
}

}  // namespace

TEST_F(CallTraits, ThePluginTellsWhatItPromises)
{
    const unsigned long close = calvex::callTraits(functionNamed("CLOSE")).bits;
    EXPECT_TRUE(close & kCalcTraitWritesAll);
    EXPECT_EQ((close & kCalcTraitPriceMask) >> kCalcTraitPriceShift, unsigned(kCalcPriceClose + 1));
    EXPECT_EQ((calvex::callTraits(functionNamed("LOW")).bits & kCalcTraitPriceMask) >> kCalcTraitPriceShift,
              unsigned(kCalcPriceLow + 1));
    const calvex::CallTraits ema = calvex::callTraits(functionNamed("EMA"));
    EXPECT_TRUE(ema.bits & kCalcTraitNumberArgs);
    EXPECT_NE(ema.numbers, nullptr);
    EXPECT_EQ(ema.bits & kCalcTraitPriceMask, 0u);
    // COUNT and VOL promise the one-bar road alone; functions it promises
    // nothing of are called as they always were.
    EXPECT_EQ(calvex::callTraits(functionNamed("COUNT")).bits, unsigned(kCalcTraitOneBar));
    EXPECT_EQ(calvex::callTraits(functionNamed("VOL")).bits, unsigned(kCalcTraitOneBar));
    EXPECT_EQ(calvex::callTraits(functionNamed("ZIG")).bits, 0u);
    EXPECT_EQ(calvex::callTraits(functionNamed("XMA")).bits, 0u);
}

// Every function marked as writing every bar, over gaps, bad and good
// periods: no bar keeps what the result held before, the values are those
// of a result pre-filled with the kernel's invalid value, and announced
// numbers change nothing.
TEST_F(CallTraits, MarkedFunctionsWriteEveryBarAndGiveTheSameValues)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> numberSets;  // the number arguments after x, per case
        bool secondSeries = false;                   // MAX/MIN: a series second operand too
    };
    Series varying(kBars);
    for (int i = 0; i < kBars; ++i)
        varying[size_t(i)] = 2 + i % 3;
    const std::vector<Case> cases = {
        {"EMA", {{12}, {1}, {3}, {-1}, {0}, {kNaN}, {100}}},
        {"EXPMA", {{5}, {kNaN}}},
        {"SMA", {{6, 1}, {3, 1}, {2, 2}, {5, 0}, {kNaN, 1}, {100, 1}}},
        {"REF", {{1}, {0}, {3}, {39}, {40}, {100}, {kNaN}, {-2}}},
        {"HHV", {{9}, {1}, {0}, {kNaN}, {100}}},
        {"LLV", {{9}, {1}, {0}, {kNaN}, {100}}},
        {"MAX", {{0}, {6}, {kNaN}}, true},
        {"MIN", {{0}, {6}, {kNaN}}, true},
        {"ABS", {{}}},
        {"MA", {{20}, {5}, {1}, {0.5}, {0}, {-3}, {kNaN}, {39}, {40}, {100}}},
        {"STD", {{20}, {5}, {1}, {0.5}, {0}, {-3}, {kNaN}, {39}, {40}, {100}}},
        {"DEVSQ", {{5}, {1}, {0}, {kNaN}, {100}}},
        {"VAR", {{5}, {1}, {0}, {kNaN}, {100}}},
        {"VARP", {{5}, {1}, {0}, {kNaN}, {100}}},
        {"STDP", {{5}, {1}, {0}, {kNaN}, {100}}},
    };
    for (const Case& c : cases) {
        const CalcFunction fn = functionNamed(c.name);
        ASSERT_NE(fn, nullptr) << c.name;
        ASSERT_TRUE(calvex::callTraits(fn).bits & kCalcTraitWritesAll) << c.name;
        for (const Series& x : inputs()) {
            for (const std::vector<double>& numbers : c.numberSets) {
                std::vector<Series> args{x};
                unsigned long long mask = 0;
                for (double v : numbers) {
                    mask |= 1ull << args.size();
                    args.push_back(spread(v));
                }
                const std::string what = std::string(c.name) + " " + std::to_string(numbers.empty() ? 0 : numbers[0]);
                const Series old = call(fn, args, kernelInvalid(), mask, false);
                const Series plain = call(fn, args, kSentinel, mask, false);
                const Series told = call(fn, args, kSentinel, mask, true);
                for (double v : plain)
                    ASSERT_NE(bits(v), bits(kSentinel)) << what;
                expectSameBits(plain, old, what);
                expectSameBits(told, old, what + " announced");
                if (c.secondSeries) {  // the number first, then two series
                    std::vector<Series> swapped{args[1], args[0]};
                    expectSameBits(call(fn, swapped, kSentinel, 1, true), call(fn, swapped, kernelInvalid(), 1, false),
                                   what + " swapped");
                    const Series both = call(fn, {x, varying}, kSentinel, 0, true);
                    expectSameBits(both, call(fn, {x, varying}, kernelInvalid(), 0, false), what + " series");
                }
            }
            // Periods changing from bar to bar are read per bar.
            if (!c.numberSets.empty() && c.numberSets[0].size() == 1 && !c.secondSeries) {
                const Series v = call(fn, {x, varying}, kSentinel, 0, true);
                expectSameBits(v, call(fn, {x, varying}, kernelInvalid(), 0, false), std::string(c.name) + " varying");
            }
        }
    }
}

// MA and STD take an announced period as one number (no pass over its
// series to see that it is one) and leave every bit, invalid bars
// included, as the spread series does; they write every bar.
TEST_F(CallTraits, AnnouncedPeriodsOfMaAndStdChangeNoBit)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* name : {"MA", "STD"}) {
        const CalcFunction fn = functionNamed(name);
        ASSERT_NE(fn, nullptr) << name;
        const calvex::CallTraits traits = calvex::callTraits(fn);
        EXPECT_TRUE(traits.bits & kCalcTraitNumberArgs) << name;
        EXPECT_TRUE(traits.bits & kCalcTraitWritesAll) << name;
        for (const Series& x : inputs())
            for (double period : {20.0, 5.0, 2.0, 1.0, 0.5, 0.0, -3.0, 39.0, 40.0, 100.0, 1e10, kNaN, inf, -inf}) {
                const std::string what = std::string(name) + " " + std::to_string(period);
                const Series spreadOne = call(fn, {x, spread(period)}, kernelInvalid(), 2, false);
                const Series told = call(fn, {x, spread(period)}, kernelInvalid(), 2, true);
                for (size_t i = 0; i < told.size(); ++i)
                    ASSERT_EQ(bits(told[i]), bits(spreadOne[i])) << what << " bar " << i;
            }
    }
}

// MA and the spread statistics over long series (stretches slid side by
// side, gaps in later ones), with periods per bar or one period, good,
// below 1, NaN or past the series: a result full of finite values ends
// with every bit that one filled as the kernel fills it ends with, so each
// bar holds its value or the kernel's invalid one.
TEST_F(CallTraits, MaAndSpreadStatisticsLeaveNothingOfTheResultBefore)
{
    const int bars = 20000;
    Series walk(bars), gaps(bars), perBar(bars);
    for (int i = 0; i < bars; ++i) {
        walk[size_t(i)] = 1e4 + 50 * std::sin(i * 0.01) + (i % 7) * 0.01;
        perBar[size_t(i)] = i % 50 == 0 ? kNaN : i % 37 == 0 ? 0 : 1 + i % 30;
    }
    gaps = walk;
    for (int i : {0, 1, 2, 9000, 17000, 17001, 19990})
        gaps[size_t(i)] = kNaN;
    struct Input {
        const char* name;
        Series x;
        int bars;
    };
    const std::vector<Input> inputs = {
        {"walk", walk, bars}, {"gaps", gaps, bars}, {"no value", Series(bars, kNaN), bars}, {"ten bars", walk, 10}};
    const double inf = std::numeric_limits<double>::infinity();
    for (const char* name : {"MA", "STD", "DEVSQ", "VAR", "VARP", "STDP"}) {
        const CalcFunction fn = functionNamed(name);
        ASSERT_NE(fn, nullptr) << name;
        ASSERT_TRUE(calvex::callTraits(fn).bits & kCalcTraitWritesAll) << name;
        for (const Input& in : inputs) {
            const Series x(in.x.begin(), in.x.begin() + in.bars);
            std::vector<std::pair<std::string, Series>> periods = {{"per bar", Series(perBar.begin(), perBar.begin() + in.bars)}};
            for (double p : {20.0, 5.0, 2.0, 1.0, 0.5, 0.0, -3.0, kNaN, inf, 25000.0})
                periods.push_back({std::to_string(p), Series(size_t(in.bars), p)});
            for (const auto& [pname, n] : periods) {
                const unsigned long long mask = pname == "per bar" ? 0 : 2;
                const std::string what = std::string(name) + " over " + in.name + ", period " + pname;
                const Series old = call(fn, {x, n}, kernelInvalid(), mask, false, in.bars);
                for (bool announce : {false, true}) {
                    const Series y = call(fn, {x, n}, kSentinel, mask, announce, in.bars);
                    for (int i = 0; i < in.bars; ++i)
                        ASSERT_EQ(bits(y[size_t(i)]), bits(old[size_t(i)]))
                            << what << (announce ? " announced" : "") << " bar " << i << ": " << y[size_t(i)]
                            << " against " << old[size_t(i)];
                }
                // Most bars have a window, where good ones fit.
                if (in.bars == bars && !std::isnan(in.x[size_t(bars - 1)]) &&
                    (pname == "per bar" || n[0] == 20)) {
                    EXPECT_GT(std::count_if(old.begin(), old.end(), [](double v) { return std::isfinite(v); }), bars / 2)
                        << what;
                }
            }
        }
    }
}

TEST_F(CallTraits, PriceFunctionsWriteEveryBar)
{
    for (const char* name : {"OPEN", "HIGH", "LOW", "CLOSE"}) {
        const CalcFunction fn = functionNamed(name);
        const Series v = call(fn, {}, kSentinel, 0, false);
        for (double x : v)
            EXPECT_NE(bits(x), bits(kSentinel)) << name;
    }
}

// Every output series of a kernel after its run.
static std::vector<Series> allOutputs(ICalcKernel* k)
{
    int count = 0;
    OutVarInfo* out = k->GetOutPut(count);
    std::vector<Series> all;
    for (int i = 0; i < count; ++i) {
        double* p;
        std::memcpy(&p, out[i].pData, sizeof p);
        all.emplace_back(p, p + k->nDataNum);
    }
    return all;
}

// The kernel copies price fields from columns kept between runs: every way
// its bars change must reach the next run.
TEST_F(CallTraits, PriceColumnsFollowEveryChangeOfTheBars)
{
    auto bars = [](double base, int n) {
        std::vector<tag_HISDAT> b(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            b[size_t(i)].llTime = (20200101LL + i) * 1000000000LL;
            b[size_t(i)].dClose = base + i;
            b[size_t(i)].dHigh = base + i + 1;
            b[size_t(i)].dLow = base + i - 1;
            b[size_t(i)].dOpen = base + i;
        }
        return b;
    };
    std::unique_ptr<ICalcKernel, void (*)(ICalcKernel*)> owned(NewCalcKernel(), DelCalcKernel);
    ICalcKernel* k = owned.get();
    ASSERT_TRUE(k->SetFormularScript("X:CLOSE; Y:EMA(CLOSE,3); Z:HIGH-LOW;")) << k->GetLastErr();
    auto outputs = [k]() { return allOutputs(k); };
    auto freshOutputs = [](std::vector<tag_HISDAT> b) {
        ICalcKernel* f = NewCalcKernel();
        EXPECT_TRUE(f->SetFormularScript("X:CLOSE; Y:EMA(CLOSE,3); Z:HIGH-LOW;"));
        f->InputData(0, kPeriodDay, 1, "600000", b.data(), int(b.size()), 0, nullptr, nullptr);
        EXPECT_TRUE(f->ReCalc());
        std::vector<Series> all = allOutputs(f);
        DelCalcKernel(f);
        return all;
    };
    auto same = [](const std::vector<Series>& a, const std::vector<Series>& b, const char* step) {
        ASSERT_EQ(a.size(), b.size()) << step;
        for (size_t i = 0; i < a.size(); ++i)
            expectSameBits(a[i], b[i], step);
    };

    std::vector<tag_HISDAT> b = bars(10, 30);
    k->InputData(0, kPeriodDay, 1, "600000", b.data(), int(b.size()), 0, nullptr, nullptr);
    ASSERT_TRUE(k->ReCalc());
    ASSERT_TRUE(k->ReCalc());  // from the columns
    same(outputs(), freshOutputs(b), "first input");

    // Other bars of the same count.
    b = bars(50, 30);
    k->InputData(0, kPeriodDay, 1, "600000", b.data(), int(b.size()), 0, nullptr, nullptr);
    ASSERT_TRUE(k->ReCalc());
    same(outputs(), freshOutputs(b), "new input");

    // The last bar changed in place, then a bar added.
    b.back().dClose = 7;
    b.back().dHigh = 9;
    k->UpdateData(&b.back(), int(b.size()) - 1);
    ASSERT_TRUE(k->ReCalc());
    same(outputs(), freshOutputs(b), "updated bar");
    tag_HISDAT next = b.back();
    next.llTime += 1000000000LL;
    next.dClose = 99;
    b.push_back(next);
    k->UpdateData(&b.back(), int(b.size()) - 1);
    ASSERT_TRUE(k->ReCalc());
    same(outputs(), freshOutputs(b), "added bar");

    // The own stock's bar through the other-stock update.
    b.back().dClose = 3;
    b.back().dLow = 1;
    k->UpdateOtherStkPreCalc(kPeriodDay, 1, "600000", &b.back(), int(b.size()) - 1);
    ASSERT_TRUE(k->ReCalc());
    same(outputs(), freshOutputs(b), "own bar as another stock's");
}

// Series the plug-in writes in full are not filled first: a run over input
// with gaps must not show what the run before left in reused series.
TEST_F(CallTraits, ARunLeavesNothingOfTheRunBefore)
{
    const char* script = "AA:=IFF(CLOSE>15,CLOSE,DRAWNULL); X1:EMA(AA,3); X2:SMA(AA,4,1); X3:REF(AA,2); "
                         "X4:HHV(AA,3); X5:MAX(AA,0); X6:ABS(AA-20); X7:MA(AA,3); X8:STD(AA,3);";
    std::vector<tag_HISDAT> b(40);
    for (int i = 0; i < 40; ++i) {
        b[size_t(i)].llTime = (20200101LL + i) * 1000000000LL;
        b[size_t(i)].dClose = 20 + i;
    }
    std::unique_ptr<ICalcKernel, void (*)(ICalcKernel*)> owned(NewCalcKernel(), DelCalcKernel);
    ICalcKernel* k = owned.get();
    ASSERT_TRUE(k->SetFormularScript(script)) << k->GetLastErr();
    k->InputData(0, kPeriodDay, 1, "600000", b.data(), 40, 0, nullptr, nullptr);
    ASSERT_TRUE(k->ReCalc());
    // Now the first half has no value.
    for (int i = 0; i < 20; ++i)
        b[size_t(i)].dClose = 5;
    k->InputData(0, kPeriodDay, 1, "600000", b.data(), 40, 0, nullptr, nullptr);
    ASSERT_TRUE(k->ReCalc());
    int count = 0;
    OutVarInfo* out = k->GetOutPut(count);
    ASSERT_EQ(count, 8);
    for (int o = 0; o < count; ++o) {
        double* p;
        std::memcpy(&p, out[o].pData, sizeof p);
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(std::isnan(p[i])) << out[o].szName << " bar " << i << ": " << p[i];
        EXPECT_FALSE(std::isnan(p[39])) << out[o].szName;
    }
}
