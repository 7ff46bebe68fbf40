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

}  // namespace
