// How a whole-series run shares series and skips repeated instructions:
// results must be what computing every instruction into its own fresh
// series gives.
#include "formula/kernel/tests/kernel_test_support.h"

#include "formula/kernel/func_registry.h"
#include "formula/kernel/run_plan.h"
#include "testing/temp_folders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

using namespace kernel_test;
using orvex::testing::dailyBars;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class RunPlanning : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setUpProcess(); }
    void SetUp() override { FakeDataCallback::instance().reset(); }
    void TearDown() override {
        for (ICalcKernel* k : kernels)
            DelCalcKernel(k);
    }
    ICalcKernel* kernelWith(const char* script) {
        ICalcKernel* k = NewCalcKernel();
        kernels.push_back(k);
        EXPECT_TRUE(k->SetFormularScript(script)) << k->GetLastErr();
        return k;
    }
    static std::vector<tag_HISDAT> bars(const std::vector<double>& closes, const std::vector<double>& volumes) {
        std::vector<tag_HISDAT> b = dailyBars(20240102, int(closes.size()));
        for (size_t i = 0; i < b.size(); ++i) {
            b[i].dClose = closes[i];
            b[i].dVolume = i < volumes.size() ? volumes[i] : 1;
        }
        return b;
    }
    static void give(ICalcKernel* k, std::vector<tag_HISDAT> b) {
        k->InputData(0, 4, 0, "000001", b.data(), int(b.size()), 0, nullptr, nullptr);
    }
    std::vector<ICalcKernel*> kernels;
};

// Code no compiler made: a unary minus whose operator operand names no
// symbol. The planner leaves it alone (it repeats nothing).
TEST_F(RunPlanning, AUnaryOperatorWithoutItsOperatorSymbolIsNoRepeat) {
    FormularC f;
    f.vSymbolData = {makeSymbol("__T1__", kTypeSeries, kClassVariable), numberSymbol("1", 1),
                     makeSymbol("__T2__", kTypeSeries, kClassVariable)};
    f.vPCodeData = {instruction("UNA", 0, 99, 1), instruction("UNA", 2, -1, 1)};
    CCalvexCompiler::GetInstance()->LoadFromStaticCode(&f);
    const calvex::RunPlan plan = calvex::makeRunPlan(f);
    EXPECT_EQ(plan.skip, (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(plan.chains.empty());
}

TEST_F(RunPlanning, RepeatedExpressionsAndCallsRunOnce) {
    // The constants 2 are two symbols of one value; the calls one call.
    ICalcKernel* k = kernelWith("X:COUNTCALLS(CLS*2)+1; Y:COUNTCALLS(CLS*2)+2; Z:CLS*2-CLS*2;");
    give(k, bars({1, 2, 3}, {}));
    TestPluginLog* log = pluginLog(1);
    ASSERT_NE(log, nullptr);
    const int before = log->counterCalls;
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(log->counterCalls - before, 1);
    EXPECT_EQ(output(k, "X"), (std::vector<double>{3, 5, 7}));
    EXPECT_EQ(output(k, "Y"), (std::vector<double>{4, 6, 8}));
    EXPECT_EQ(output(k, "Z"), (std::vector<double>{0, 0, 0}));
}

// A band's shape (one call in both lines): the call runs once per whole
// run, and the lines are bit for bit those of formulas calling it alone,
// after the whole run and after one-bar updates of the last bar and of a
// new bar, where the call is made again for each bar.
TEST_F(RunPlanning, ARepeatedCallGivesWhatSeparateCallsGive) {
    const char band[] = "MID:ADDN(CLS,0.3); UB:MID+2*COUNTCALLS(CLS*1.7); LB:MID-2*COUNTCALLS(CLS*1.7);";
    ICalcKernel* shared = kernelWith(band);
    ICalcKernel* upper = kernelWith("UB:ADDN(CLS,0.3)+2*COUNTCALLS(CLS*1.7);");
    ICalcKernel* lower = kernelWith("LB:ADDN(CLS,0.3)-2*COUNTCALLS(CLS*1.7);");
    const std::vector<double> closes = {10.1, 10.7, 9.93, 11.3, 12.01, 11.77, 12.6};
    TestPluginLog* log = pluginLog(1);
    ASSERT_NE(log, nullptr);
    for (ICalcKernel* k : {shared, upper, lower})
        give(k, bars(closes, {}));
    int before = log->counterCalls;
    ASSERT_TRUE(shared->ReCalc());
    EXPECT_EQ(log->counterCalls - before, 1);
    ASSERT_TRUE(upper->ReCalc());
    ASSERT_TRUE(lower->ReCalc());
    auto same = [&](const char* step) {
        EXPECT_TRUE(sameSeries(output(shared, "UB"), output(upper, "UB"))) << step;
        EXPECT_TRUE(sameSeries(output(shared, "LB"), output(lower, "LB"))) << step;
        const std::vector<double> ub = output(shared, "UB"), lb = output(shared, "LB");
        for (size_t i = 0; i < ub.size(); ++i)
            EXPECT_EQ(std::memcmp(&ub[i], &output(upper, "UB")[i], sizeof(double)), 0) << step << " bar " << i;
        ASSERT_EQ(lb.size(), closes.size() + (std::string(step) == "new bar" ? 1 : 0)) << step;
    };
    same("whole run");
    std::vector<tag_HISDAT> later = bars(closes, {});
    later.back().dClose = 13.37;  // the last bar changes
    for (ICalcKernel* k : {shared, upper, lower})
        EXPECT_EQ(k->UpdateData(&later.back(), int(closes.size()) - 1), int(closes.size()));
    same("last bar");
    EXPECT_EQ(output(shared, "UB").back(), 13.37 + 0.3 + 2 * (13.37 * 1.7));
    tag_HISDAT next = later.back();
    next.dClose = 9.11;
    for (ICalcKernel* k : {shared, upper, lower})
        EXPECT_EQ(k->UpdateData(&next, int(closes.size())), int(closes.size()) + 1);
    same("new bar");
    EXPECT_EQ(output(shared, "LB").back(), 9.11 + 0.3 - 2 * (9.11 * 1.7));
}

// A call whose argument changes between two calls of the same text is two
// calls.
TEST_F(RunPlanning, ACallOfAReassignedArgumentRunsAgain) {
    ICalcKernel* k = kernelWith("A:=CLS; X:COUNTCALLS(A); A:=CLS+1; Y:COUNTCALLS(A);");
    give(k, bars({1, 2, 3}, {}));
    TestPluginLog* log = pluginLog(1);
    ASSERT_NE(log, nullptr);
    const int before = log->counterCalls;
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(log->counterCalls - before, 2);
    EXPECT_EQ(output(k, "X"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(output(k, "Y"), (std::vector<double>{2, 3, 4}));
}

TEST_F(RunPlanning, AReassignedOperandIsNoRepeat) {
    ICalcKernel* k = kernelWith("A:=CLS; X:A*2; A:=CLS+1; Y:A*2;");
    give(k, bars({1, 2, 3}, {}));
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "X"), (std::vector<double>{2, 4, 6}));
    EXPECT_EQ(output(k, "Y"), (std::vector<double>{4, 6, 8}));
}

TEST_F(RunPlanning, AVariableReadBeforeItsAssignmentReadsNothing) {
    ICalcKernel* k = kernelWith("Y:A+1; A:CLS*2;");
    for (int run = 0; run < 2; ++run) {  // the second run reuses the series
        give(k, bars({1, 2, 3}, {}));
        ASSERT_TRUE(k->ReCalc());
        EXPECT_TRUE(sameSeries(output(k, "Y"), {kNaN, kNaN, kNaN})) << run;
        EXPECT_EQ(output(k, "A"), (std::vector<double>{2, 4, 6})) << run;
    }
}

TEST_F(RunPlanning, ReusedSeriesStartInvalidAgain) {
    ICalcKernel* k = kernelWith("M:ADDN(CLS,1)*2; Q:CLS/(VOLP-1); C:CLS>2;");
    give(k, bars({5, 6, 7, 8}, {3, 3, 3, 3}));
    ASSERT_TRUE(k->ReCalc());
    // Fewer bars, a first bar dividing by zero and a missing comparison.
    give(k, bars({1, 4, kNaN, 3}, {1, 3, 3, 3}));
    ASSERT_TRUE(k->ReCalc());
    EXPECT_TRUE(sameSeries(output(k, "Q"), {kNaN, 2, 2, 1.5}));  // a missing quotient repeats the last
    EXPECT_TRUE(sameSeries(output(k, "C"), {0, 1, kNaN, 1}));
    EXPECT_TRUE(sameSeries(output(k, "M"), {4, 10, kNaN, 8}));
}

// Each bar computed alone (the live path) gives what the whole run gives, for
// results written straight into variables and operators working in place.
TEST_F(RunPlanning, OneBarUpdatesMatchTheWholeRun) {
    const char script[] = "A:=CLS*2; B:A+1-VOLP; D:(CLS-1)/(VOLP-1)*100; E:ADDN(CLS,3)*2+1;";
    const std::vector<double> closes = {3, 5, 2, 7, 4, 9}, volumes = {2, 1, 3, 1, 1, 4};
    ICalcKernel* whole = kernelWith(script);
    give(whole, bars(closes, volumes));
    ASSERT_TRUE(whole->ReCalc());
    ICalcKernel* live = kernelWith(script);
    give(live, bars({closes[0]}, {volumes[0]}));
    ASSERT_TRUE(live->ReCalc());
    const std::vector<tag_HISDAT> all = bars(closes, volumes);
    for (int i = 1; i < int(all.size()); ++i) {
        tag_HISDAT bar = all[size_t(i)];
        EXPECT_EQ(live->UpdateData(&bar, i), i + 1);
    }
    for (const char* name : {"B", "D", "E"})
        EXPECT_TRUE(sameSeries(output(live, name), output(whole, name))) << name;
}

// Chained operators run over blocks of bars; a division at the end of a
// chain repeats its last quotient across block borders too.
TEST_F(RunPlanning, ChainsAcrossBlocksOfBars) {
    ICalcKernel* k = kernelWith("Q:(CLS*2-1)/(VOLP-1); R:-(CLS+1)*3+VOLP;");
    std::vector<double> closes(1000), volumes(1000);
    for (int i = 0; i < 1000; ++i) {
        closes[size_t(i)] = 1 + i % 17;
        volumes[size_t(i)] = (i >= 255 && i <= 257) || i == 511 || i == 0 ? 1 : 2 + i % 5;
    }
    give(k, bars(closes, volumes));
    ASSERT_TRUE(k->ReCalc());
    std::vector<double> q(1000), r(1000);
    for (int i = 0; i < 1000; ++i) {
        const double d = volumes[size_t(i)] - 1;
        q[size_t(i)] = std::fabs(d) < 1e-6 ? (i > 0 ? q[size_t(i) - 1] : kNaN) : (closes[size_t(i)] * 2 - 1) / d;
        r[size_t(i)] = -(closes[size_t(i)] + 1) * 3 + volumes[size_t(i)];
    }
    EXPECT_TRUE(sameSeries(output(k, "Q"), q));
    EXPECT_TRUE(sameSeries(output(k, "R"), r));
    std::vector<tag_HISDAT> more = bars(closes, volumes);
    tag_HISDAT bar = more.back();
    bar.dVolume = 1;  // the next bar repeats the last quotient
    EXPECT_EQ(k->UpdateData(&bar, 1000), 1001);
    EXPECT_EQ(output(k, "Q")[1000], q[999]);
}

// Arrays grown for bars beyond the reserve (or cut by ReduceData) are new
// arrays: a repeated instruction must still find its series shared.
TEST_F(RunPlanning, SharedSeriesStaySharedWhenArraysAreResized) {
    ICalcKernel* k = kernelWith("X:CLS*2+1; Y:CLS*2+3; Z:(CLS-1)/(VOLP-1)*10;");
    give(k, bars({1, 2, 3, 4, 5, 6}, {2, 2, 2, 2, 2, 2}));
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(k->ReduceData(4), 4);
    std::vector<tag_HISDAT> more = bars({7}, {1});
    int n = 4;
    for (int i = 0; i < 310; ++i, ++n) {  // past the 300 bars of reserve
        more[0].dClose = 7 + i;
        ASSERT_EQ(k->UpdateData(&more[0], n), n + 1);
    }
    const double last = 7 + 309;
    EXPECT_EQ(output(k, "X")[size_t(n - 1)], last * 2 + 1);
    EXPECT_EQ(output(k, "Y")[size_t(n - 1)], last * 2 + 3);
    EXPECT_EQ(output(k, "Z")[size_t(n - 1)], 10 * (6 - 1) / 1.0);  // repeats the quotient of bar 3
}

TEST_F(RunPlanning, ProgramsWithJumpsGetNoPlan) {
    std::vector<SymbolInfo> symbols = {numberSymbol("ONE", 1), labelSymbol("END", 2),
                                       makeSymbol("X", kTypeSeries, kClassOutput)};
    FormularC f;
    f.vSymbolData = symbols;
    f.vPCodeData = {instruction("JNT", 0, 0, 1), instruction("+", 2, 0, 0), instruction("LBL", 1)};
    CCalvexCompiler::GetInstance()->LoadFromStaticCode(&f);
    const calvex::RunPlan plan = calvex::makeRunPlan(f);
    EXPECT_TRUE(plan.shared.empty());
    EXPECT_TRUE(plan.noFill.empty());
    EXPECT_EQ(plan.skip, (std::vector<uint8_t>{0, 0, 0}));
}

// A plug-in without the optional exports promises nothing: its functions
// are called in every whole run, their results filled first as always.
TEST_F(RunPlanning, PluginsWithoutOptionalExportsAreCalledAsBefore) {
    for (const char* name : {"CLS", "ADDN", "COUNTCALLS"}) {
        const auto row = std::find_if(calvex::g_aRawFunc.begin(), calvex::g_aRawFunc.end(),
                                      [name](const FuncInfo& f) { return std::strcmp(f.pszName, name) == 0; });
        ASSERT_NE(row, calvex::g_aRawFunc.end()) << name;
        EXPECT_EQ(calvex::callTraits(row->pfnFunc).bits, 0u) << name;
        EXPECT_EQ(calvex::callTraits(row->pfnFunc).numbers, nullptr) << name;
    }
    ICalcKernel* k = kernelWith("X:COUNTCALLS(CLS); Y:ADDN(CLS,2);");
    TestPluginLog* log = pluginLog(1);
    ASSERT_NE(log, nullptr);
    give(k, bars({1, 2, 3}, {}));
    const int before = log->counterCalls;
    ASSERT_TRUE(k->ReCalc());
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(log->counterCalls - before, 2);
    EXPECT_EQ(output(k, "X"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(output(k, "Y"), (std::vector<double>{3, 4, 5}));
    give(k, bars({4, 5, 6}, {}));
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "X"), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(output(k, "Y"), (std::vector<double>{6, 7, 8}));
}

// Operators for the expected values, kept out of line so no multiply and
// add of one expression become one fused instruction.
[[gnu::noinline]] double add(double x, double y) { return x + y; }
[[gnu::noinline]] double sub(double x, double y) { return x - y; }
[[gnu::noinline]] double mul(double x, double y) { return x * y; }

// Bit for bit, any NaN matching any NaN.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(std::isnan(a[i]) && std::isnan(b[i])) && std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
            return false;
    return true;
}

// Program for the planner: temporaries __T1__.. of series, outputs, the
// bar-data function CLS and numbers.
struct Program {
    FormularC f;
    calvex::RunPlan plan;
    Program(std::vector<SymbolInfo> symbols, std::vector<P_Code> code) {
        f.vSymbolData = std::move(symbols);
        f.vPCodeData = std::move(code);
        CCalvexCompiler::GetInstance()->LoadFromStaticCode(&f);
        plan = calvex::makeRunPlan(f);
    }
    bool inChain(const char* name) const {
        for (size_t k = 0; k < f.vSymbol.size(); ++k)
            if (std::strcmp(f.vSymbol[k]->szName, name) == 0)
                return plan.chained(k);
        return false;
    }
};

std::vector<SymbolInfo> bandSymbols() {
    return {functionSymbol("CLS"),
            functionSymbol("VOLP"),
            numberSymbol("2", 2),
            makeSymbol("__T1__", kTypeSeries, kClassVariable),
            makeSymbol("__T2__", kTypeSeries, kClassVariable),
            makeSymbol("__T3__", kTypeSeries, kClassVariable),
            makeSymbol("UB", kTypeSeries, kClassOutput),
            makeSymbol("LB", kTypeSeries, kClassOutput),
            makeSymbol("A", kTypeSeries, kClassVariable)};
}

// T=2*VOLP read by UB's + and LB's -: one chain, where UB's + stands,
// computing T in a block for both.
TEST_F(RunPlanning, ATemporaryReadByTwoOperatorsRunsInOneChainWithThem) {
    const Program p(bandSymbols(), {instruction("*", 3, 2, 1), instruction("+", 4, 0, 3), instruction(":", 6, 6, 4),
                                    instruction("-", 5, 0, 3), instruction(":", 7, 7, 5)});
    ASSERT_EQ(p.plan.chains, (std::vector<std::vector<int>>{{0, 1, 3}}));
    EXPECT_EQ(p.plan.chainAt, (std::vector<int>{-1, 0, -1, -1, -1}));
    EXPECT_EQ(p.plan.skip, (std::vector<uint8_t>{1, 0, 0, 1, 0}));
    ASSERT_EQ(p.plan.chainFeeds.size(), 1u);
    using Feeds = std::vector<std::array<int, 2>>;
    EXPECT_EQ(p.plan.chainFeeds[0], (Feeds{{-1, -1}, {-1, 0}, {-1, 0}}));
    EXPECT_TRUE(p.inChain("__T1__"));
    EXPECT_FALSE(p.inChain("__T2__"));
    EXPECT_FALSE(p.inChain("__T3__"));
}

// LB's - cannot run where UB's + stands when an operand of it is written in
// between: T keeps its series and each operator runs where it stands.
TEST_F(RunPlanning, AnOperandWrittenAfterTheFirstReaderKeepsTheTemporary) {
    const Program p(bandSymbols(), {instruction("*", 3, 2, 1), instruction("+", 4, 0, 3), instruction(":", 6, 6, 4),
                                    instruction(":", 8, 8, 0), instruction("-", 5, 8, 3), instruction(":", 7, 7, 5)});
    EXPECT_TRUE(p.plan.chains.empty());
    EXPECT_FALSE(p.inChain("__T1__"));
    EXPECT_EQ(p.plan.skip, (std::vector<uint8_t>(6, 0)));
}

// Temporaries read by several operators, also by functions, outputs and
// divisions, with operands written in between: the whole run, every bar run
// alone, a changed last bar and a new bar all give, bit for bit, what the
// operators give one by one.
TEST_F(RunPlanning, SharedTemporariesGiveWhatTheOperatorsGiveOneByOne) {
    struct Case {
        const char* script;
        std::vector<const char*> outputs;
        // The outputs at one bar from close c, volume v and the bar before's
        // values (for repeated quotients).
        std::function<std::vector<double>(double c, double v, const std::vector<double>& before)> at;
    };
    // 1/(v-2) repeating the quotient before a zero divisor.
    auto quotient = [](double v, double before) {
        const double d = sub(v, 2);
        return std::fabs(d) < 1e-6 ? before : 1 / d;
    };
    const std::vector<Case> cases = {
        {"M:ADDN(CLS,0.5); UB:M+2*VOLP; LB:M-2*VOLP;", {"UB", "LB"},
         [](double c, double v, auto&) {
             const double m = add(c, 0.5);
             return std::vector<double>{add(m, mul(2, v)), sub(m, mul(2, v))};
         }},
        {"UB:CLS+2*VOLP; LB:CLS-2*VOLP; F:COUNTCALLS(2*VOLP)+1;", {"UB", "LB", "F"},
         [](double c, double v, auto&) {
             return std::vector<double>{add(c, mul(2, v)), sub(c, mul(2, v)), add(mul(2, v), 1)};
         }},
        {"T:2*VOLP; UB:CLS+2*VOLP; LB:CLS-2*VOLP;", {"T", "UB", "LB"},
         [](double c, double v, auto&) {
             return std::vector<double>{mul(2, v), add(c, mul(2, v)), sub(c, mul(2, v))};
         }},
        {"A:=CLS; UB:A+2*VOLP; A:=CLS*3; LB:A-2*VOLP;", {"UB", "LB"},
         [](double c, double v, auto&) {
             return std::vector<double>{add(c, mul(2, v)), sub(mul(c, 3), mul(2, v))};
         }},
        {"UB:CLS+2*VOLP; B:=CLS+1; LB:B-2*VOLP;", {"UB", "LB"},
         [](double c, double v, auto&) {
             return std::vector<double>{add(c, mul(2, v)), sub(add(c, 1), mul(2, v))};
         }},
        {"P:(CLS-VOLP)*(CLS-VOLP); Q:(CLS-VOLP)+1; R:(CLS-VOLP)*0.5-P;", {"P", "Q", "R"},
         [](double c, double v, auto&) {
             const double t = sub(c, v), p = mul(t, t);
             return std::vector<double>{p, add(t, 1), sub(mul(t, 0.5), p)};
         }},
        {"A:CLS+1/(VOLP-2); B:CLS-1/(VOLP-2); D:(CLS+1/(VOLP-2))*VOLP;", {"A", "B", "D"},
         [quotient](double c, double v, const std::vector<double>& before) {
             // The quotient before is what A holds less the close before.
             const double q = quotient(v, before.empty() ? kNaN : before[3]);
             return std::vector<double>{add(c, q), sub(c, q), mul(add(c, q), v), q};
         }},
        {"UB:CLS+2*3; LB:CLS-2*3; W:(VOLP+1)*(VOLP+1)-(VOLP+1);", {"UB", "LB", "W"},
         [](double c, double v, auto&) {
             const double w = add(v, 1);
             return std::vector<double>{add(c, mul(2, 3)), sub(c, mul(2, 3)), sub(mul(w, w), w)};
         }},
    };
    // More bars than a block, with zero divisors across a block's border.
    const int n = 600;
    std::vector<double> closes(n), volumes(n);
    for (int i = 0; i < n; ++i) {
        closes[size_t(i)] = 10 + (i * 37 % 101) * 0.013;
        volumes[size_t(i)] = (i >= 254 && i <= 257) || i == 0 || i == 411 ? 2 : 1 + (i * 13 % 17) * 0.37;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Expected series per output from the bars so far.
        auto expected = [&](const std::vector<double>& cl, const std::vector<double>& vo) {
            std::vector<std::vector<double>> out(c.outputs.size());
            std::vector<double> before;
            for (size_t j = 0; j < cl.size(); ++j) {
                before = c.at(cl[j], vo[j], before);
                for (size_t k = 0; k < out.size(); ++k)
                    out[k].push_back(before[k]);
            }
            return out;
        };
        auto check = [&](ICalcKernel* k, const std::vector<double>& cl, const std::vector<double>& vo,
                         const char* step) {
            const std::vector<std::vector<double>> want = expected(cl, vo);
            for (size_t o = 0; o < c.outputs.size(); ++o)
                EXPECT_TRUE(sameBits(output(k, c.outputs[o]), want[o])) << step << " " << c.outputs[o];
        };
        ICalcKernel* whole = kernelWith(c.script);
        give(whole, bars(closes, volumes));
        ASSERT_TRUE(whole->ReCalc()) << whole->GetLastErr();
        check(whole, closes, volumes, "whole run");
        ASSERT_TRUE(whole->ReCalc());
        check(whole, closes, volumes, "second run");

        ICalcKernel* live = kernelWith(c.script);
        give(live, bars({closes[0]}, {volumes[0]}));
        ASSERT_TRUE(live->ReCalc());
        const std::vector<tag_HISDAT> all = bars(closes, volumes);
        for (int i = 1; i < n; ++i) {
            tag_HISDAT bar = all[size_t(i)];
            ASSERT_EQ(live->UpdateData(&bar, i), i + 1);
        }
        check(live, closes, volumes, "bar by bar");

        std::vector<double> cl = closes, vo = volumes;
        tag_HISDAT bar = all.back();
        bar.dClose = cl.back() = 12.345;
        bar.dVolume = vo.back() = 2;  // a zero divisor on the last bar
        ASSERT_EQ(whole->UpdateData(&bar, n - 1), n);
        check(whole, cl, vo, "last bar");
        bar.dClose = 9.87;
        bar.dVolume = 3.5;
        cl.push_back(9.87);
        vo.push_back(3.5);
        ASSERT_EQ(whole->UpdateData(&bar, n), n + 1);
        check(whole, cl, vo, "new bar");
    }
}

}  // namespace
