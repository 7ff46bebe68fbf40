#include "formula/kernel/tests/kernel_test_support.h"

#include "testing/temp_folders.h"

#include <QString>

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

using namespace kernel_test;
using orvex::testing::dailyBars;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class Interpreter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setUpProcess(); }
    void SetUp() override {
        FakeDataCallback::instance().reset();
        CCalvexCompiler::GetInstance()->SetHomeJar((folders.home() + "/kolde3/").toLocal8Bit().constData());
    }
    void TearDown() override {
        for (ICalcKernel* k : kernels)
            DelCalcKernel(k);
        clearCatalogue();
    }
    // A kernel with the script loaded and bars given (closes and volumes).
    ICalcKernel* kernelWith(const char* script, const std::vector<double>& closes,
                            const std::vector<double>& volumes = {}) {
        ICalcKernel* k = NewCalcKernel();
        kernels.push_back(k);
        EXPECT_TRUE(k->SetFormularScript(script)) << k->GetLastErr();
        giveBars(k, closes, volumes);
        return k;
    }
    static void giveBars(ICalcKernel* k, const std::vector<double>& closes, const std::vector<double>& volumes) {
        std::vector<tag_HISDAT> bars = dailyBars(20240102, int(closes.size()));
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i].dClose = closes[i];
            bars[i].dVolume = i < volumes.size() ? volumes[i] : 1;
        }
        k->InputData(0, 4, 0, "000001", bars.data(), int(bars.size()), 0, nullptr, nullptr);
    }
    std::vector<ICalcKernel*> kernels;
    orvex::testing::TempFolders folders;
};

TEST_F(Interpreter, ArithmeticKeepsNaNAndDivisionCarriesForward) {
    ICalcKernel* k = kernelWith("B:=CLS; A:B+2; Q:CLS/VOLP; M:CLS*VOLP-1;", {1, 2, kNaN, 4, 5, 6},
                                {0, 1, 2, 0, 0, 3});
    ASSERT_TRUE(k->ReCalc());
    EXPECT_TRUE(sameSeries(output(k, "A"), {3, 4, kNaN, 6, 7, 8}));
    // Bar 0 has a zero divisor and nothing before it; every later invalid
    // quotient (NaN close, zero volume) repeats the one before.
    EXPECT_TRUE(sameSeries(output(k, "Q"), {kNaN, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(sameSeries(output(k, "M"), {-1, 1, kNaN, -1, -1, 17}));

    ICalcKernel* k2 = kernelWith("Q:CLS/VOLP;", {10, 20, 30, 40}, {2, 0, 5, 0});
    ASSERT_TRUE(k2->ReCalc());
    EXPECT_TRUE(sameSeries(output(k2, "Q"), {5, 5, 6, 6}));
}

TEST_F(Interpreter, ComparisonsOfInvalidValues) {
    ICalcKernel* k = kernelWith("E:CLS==VOLP; N:CLS!=VOLP; L:CLS<VOLP; G:CLS>=VOLP;", {kNaN, kNaN, 1, 2, 3},
                                {kNaN, 1, 1, 3, 2});
    ASSERT_TRUE(k->ReCalc());
    EXPECT_TRUE(sameSeries(output(k, "E"), {1, 0, 1, 0, 0}));
    EXPECT_TRUE(sameSeries(output(k, "N"), {0, 1, 0, 1, 1}));
    // One NaN leaves the element as it was (invalid).
    EXPECT_TRUE(sameSeries(output(k, "L"), {kNaN, kNaN, 0, 1, 0}));
    EXPECT_TRUE(sameSeries(output(k, "G"), {kNaN, kNaN, 1, 0, 1}));
}

TEST_F(Interpreter, ReferenceToEarlierBars) {
    ICalcKernel* k = kernelWith("R1:CLS[1]; R4:CLS[4]; R9:CLS[9];", {10, 11, 12, 13, 14});
    ASSERT_TRUE(k->ReCalc());
    EXPECT_TRUE(sameSeries(output(k, "R1"), {kNaN, 10, 11, 12, 13}));
    EXPECT_TRUE(sameSeries(output(k, "R4"), {10, 10, 10, 10, 10}));
    EXPECT_TRUE(sameSeries(output(k, "R9"), {10, 10, 10, 10, 10}));  // offsets beyond count as bars - 1
}

// A program written by hand, run straight by the interpreter with buffers
// of its own.
struct HandProgram {
    std::vector<SymbolInfo> symbols;
    std::vector<P_Code> code;
    std::vector<std::vector<double>> buffers;
    FormularC f;

    void finish(int capacity) {
        f.vSymbolData = symbols;
        f.vPCodeData = code;
        for (size_t i = 0; i < f.vPCodeData.size(); ++i)
            f.vPCodeData[i].nIndex = int32_t(i);
        buffers.reserve(f.vSymbolData.size());
        for (SymbolInfo& s : f.vSymbolData) {
            f.vSymbol.push_back(&s);
            if (s.cType == kTypeSeries) {
                buffers.emplace_back(size_t(capacity), kNaN);
                calvex::setSlot(&s, 0, buffers.back().data());
            }
        }
        for (P_Code& c : f.vPCodeData)
            f.vPCode.push_back(&c);
    }
    std::vector<double> series(int i, int n) const {
        const double* p = calvex::seriesOf(f.vSymbol[size_t(i)]);
        return std::vector<double>(p, p + n);
    }
};

TEST_F(Interpreter, WholeSeriesJumpsAreDecidedByTheLastBar) {
    for (double last : {13.0, 9.0}) {
        ICalcKernel* k = kernelWith("A:CLS;", {9, 10, 12, last});
        HandProgram p;
        p.symbols = {makeSymbol("X", kTypeSeries, kClassOutput), functionSymbol("CLS"), numberSymbol("11", 11),
                     makeSymbol("__T1__", kTypeSeries, kClassVariable), labelSymbol("else", 4),
                     labelSymbol("end", 6), numberSymbol("1", 1), numberSymbol("2", 2)};
        p.code = {instruction(">", 3, 1, 2), instruction("JNT", 3, 0, 4), instruction(":", 0, 0, 6),
                  instruction("JMP", 5), instruction("LBL", 4, 4), instruction(":", 0, 0, 7),
                  instruction("LBL", 5, 6)};
        p.finish(400);
        auto* impl = static_cast<CCalcKernel*>(k);
        k->bWholeCalc = 1;
        ASSERT_TRUE(impl->DirectExcutePCode(p.f, k, -1));
        const double expected = last > 11 ? 1 : 2;
        EXPECT_EQ(p.series(0, 4), std::vector<double>(4, expected)) << last;
        // One bar alone: only that element, decided on that bar.
        ASSERT_TRUE(impl->DirectExcutePCode(p.f, k, 1));
        EXPECT_EQ(p.series(0, 4), (std::vector<double>{expected, 2, expected, expected})) << last;
    }
}

TEST_F(Interpreter, NumberModeLogicAndJumpIfEqual) {
    ICalcKernel* k = kernelWith("A:CLS;", {1, 2});
    HandProgram p;
    p.symbols = {makeSymbol("and", kTypeNumber, kClassVariable), makeSymbol("or", kTypeNumber, kClassVariable),
                 numberSymbol("nan", kNaN), numberSymbol("1", 1), numberSymbol("0", 0),
                 makeSymbol("hit", kTypeNumber, kClassVariable), labelSymbol("at", 7), numberSymbol("7", 7)};
    setSymbolNumber(&p.symbols[5], 0);
    p.code = {instruction("&&", 0, 2, 3), instruction("||", 1, 2, 4), instruction("JE", 3, 3, 6),
              instruction(":=", 5, 5, 3), instruction("NOP", 0), instruction("NOP", 0),
              instruction("NOP", 0), instruction("LBL", 6, 7), instruction(":=", 5, 5, 7)};
    p.finish(10);
    ASSERT_TRUE(static_cast<CCalcKernel*>(k)->DirectExcutePCode(p.f, k, -1));
    EXPECT_EQ(symbolNumber(p.f.vSymbol[0]), 1);  // NaN counts as true
    EXPECT_EQ(symbolNumber(p.f.vSymbol[1]), 0);  // NaN counts as false
    // JE resumes after the label: the assignment of 1 is skipped, 7 is stored.
    EXPECT_EQ(symbolNumber(p.f.vSymbol[5]), 7);
}

// A stored label may hold any value: a jump before the first instruction
// fails the run instead of reading outside the program.
TEST_F(Interpreter, JumpBeforeTheProgramFailsTheRun) {
    ICalcKernel* k = kernelWith("A:CLS;", {1, 2});
    struct Case {
        const char* opcode;
        int label;
    };
    for (const Case& c : {Case{"JMP", -1}, Case{"JMP", -7}, Case{"JNT", -3}, Case{"JE", -2}}) {
        HandProgram p;
        p.symbols = {makeSymbol("x", kTypeNumber, kClassVariable), numberSymbol("0", 0),
                     labelSymbol("bad", c.label), numberSymbol("5", 5)};
        const bool jmp = std::strcmp(c.opcode, "JMP") == 0;
        p.code = {instruction(":=", 0, 0, 3), jmp ? instruction("JMP", 2) : instruction(c.opcode, 1, 1, 2),
                  instruction(":=", 0, 0, 1)};
        p.finish(10);
        EXPECT_FALSE(static_cast<CCalcKernel*>(k)->DirectExcutePCode(p.f, k, -1)) << c.opcode << " " << c.label;
        EXPECT_EQ(symbolNumber(p.f.vSymbol[0]), 5) << c.opcode;  // nothing after the jump ran
    }
    // A jump within the program still runs to its end.
    HandProgram p;
    p.symbols = {makeSymbol("x", kTypeNumber, kClassVariable), labelSymbol("end", 3), numberSymbol("5", 5)};
    p.code = {instruction("JMP", 1), instruction(":=", 0, 0, 2), instruction("NOP", 0), instruction("LBL", 1, 3)};
    p.finish(10);
    EXPECT_TRUE(static_cast<CCalcKernel*>(k)->DirectExcutePCode(p.f, k, -1));
}

TEST_F(Interpreter, SelfReferenceStopsAfterFiftyRuns) {
    addFormula(0, "SELFREF", "X:SELFREF+1;");
    ICalcKernel* k = NewCalcKernel();
    kernels.push_back(k);
    ASSERT_TRUE(k->ChangeFormular(0, "SELFREF")) << k->GetLastErr();
    giveBars(k, {1, 2, 3}, {});
    EXPECT_FALSE(k->ReCalc());
    EXPECT_FALSE(k->ReCalc());
}

TEST_F(Interpreter, ReferencedFormulaRunsOncePerRecalculation) {
    addFormula(0, "CALLEE", "params int n(1); V:COUNTCALLS(CLS)+n;");
    // The cache key holds the argument names: CLS twice is one call.
    addFormula(0, "CALLER", "X:CALLEE(CLS); Y:CALLEE(CLS); Z:CALLEE(VOLP);");
    TestPluginLog* log = pluginLog(1);
    ICalcKernel* first = NewCalcKernel();
    ICalcKernel* second = NewCalcKernel();
    kernels = {first, second};
    for (ICalcKernel* k : kernels) {
        ASSERT_TRUE(k->ChangeFormular(0, "CALLER")) << k->GetLastErr();
        giveBars(k, {1, 2, 3}, {});
    }
    const int before = log->counterCalls;
    ASSERT_TRUE(first->ReCalc());
    EXPECT_EQ(log->counterCalls - before, 2);  // once for CLS, once for VOLP
    // A series bound to a number parameter leaves its default.
    EXPECT_EQ(output(first, "X"), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(output(first, "Y"), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(output(first, "Z"), (std::vector<double>{2, 3, 4}));
    ASSERT_TRUE(first->ReCalc());
    EXPECT_EQ(log->counterCalls - before, 4);
    // The second kernel has its own copy, alive after the first is gone.
    DelCalcKernel(first);
    kernels = {second};
    ASSERT_TRUE(second->ReCalc());
    EXPECT_EQ(log->counterCalls - before, 6);
    EXPECT_EQ(output(second, "Z"), (std::vector<double>{2, 3, 4}));
}

TEST_F(Interpreter, MissingReferencedFormulaFailsEveryRun) {
    addFormula(0, "GONE", "G:CLS;");
    addFormula(0, "USER", "X:GONE; Y:CLS;");
    ICalcKernel* k = NewCalcKernel();
    kernels.push_back(k);
    ASSERT_TRUE(k->ChangeFormular(0, "USER")) << k->GetLastErr();
    giveBars(k, {1, 2, 3}, {});
    removeRecord(0, 0);
    for (int run = 0; run < 3; ++run) {
        EXPECT_FALSE(k->ReCalc()) << run;
        EXPECT_NE(QString(k->GetLastErr()).indexOf("gone", 0, Qt::CaseInsensitive), -1) << run;
    }
}

TEST_F(Interpreter, RecalculationIsRepeatableAndReadsParameters) {
    ICalcKernel* k = kernelWith("params int n(3); A:CLS+n;", {1, 2, 3});
    ASSERT_TRUE(k->ReCalc());
    const std::vector<double> once = output(k, "A");
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "A"), once);
    EXPECT_EQ(once, (std::vector<double>{4, 5, 6}));
    int n = 0;
    ParamInfoEx** params = k->GetRegPara(n);
    ASSERT_EQ(n, 1);
    params[0]->dValue = 10;
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "A"), (std::vector<double>{11, 12, 13}));
}

TEST_F(Interpreter, OneBarUpdateChangesOnlyThatBar) {
    ICalcKernel* k = kernelWith("A:CLS*2; B:A[1];", {1, 2, 3, 4});
    ASSERT_TRUE(k->ReCalc());
    const std::vector<double> a = output(k, "A"), b = output(k, "B");
    tag_HISDAT bar = k->pHisDat[3];
    bar.dClose = 50;
    EXPECT_EQ(k->UpdateData(&bar, -1), 4);
    EXPECT_EQ(output(k, "A"), a);
    EXPECT_EQ(k->UpdateData(&bar, 4), 5);
    const std::vector<double> a2 = output(k, "A"), b2 = output(k, "B");
    ASSERT_EQ(a2.size(), 5u);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), a2.begin()));
    EXPECT_EQ(a2[4], 100);
    EXPECT_TRUE(sameSeries(std::vector<double>(b2.begin(), b2.begin() + 4), b));
    EXPECT_EQ(b2[4], 8);
    bar.dClose = 60;
    EXPECT_EQ(k->UpdateData(&bar, 4), 5);
    EXPECT_EQ(output(k, "A")[4], 120);
    EXPECT_EQ(output(k, "A")[3], 8);
    // A bar further on than the next one is refused: the arrays hold only
    // the next bar's room.
    EXPECT_EQ(k->UpdateData(&bar, 400), 5);
    EXPECT_EQ(k->UpdateData(&bar, 6), 5);
    EXPECT_EQ(output(k, "A")[4], 120);
}

// New bars given without a whole run: the last run's arrays hold its four
// bars and the reserve, the update of a bar beyond them runs in arrays grown
// to the new bars, and a whole run then gives the new bars' results.
TEST_F(Interpreter, AnUpdateAfterMoreBarsArrivedStaysInsideItsArrays) {
    ICalcKernel* k = kernelWith("A:CLS*2; B:A[1];", {1, 2, 3, 4});
    ASSERT_TRUE(k->ReCalc());
    std::vector<double> closes(1000);
    for (size_t i = 0; i < closes.size(); ++i)
        closes[i] = 10 + double(i);
    giveBars(k, closes, {});
    tag_HISDAT bar = k->pHisDat[999];
    bar.dClose = 5000;
    EXPECT_EQ(k->UpdateData(&bar, 999), 1000);
    EXPECT_EQ(output(k, "A").at(999), 10000);
    bar.dClose = 6000;
    EXPECT_EQ(k->UpdateData(&bar, 1000), 1001);
    EXPECT_EQ(output(k, "A").at(1000), 12000);
    EXPECT_EQ(output(k, "B").at(1000), 10000);
    ASSERT_TRUE(k->ReCalc());
    const std::vector<double> a = output(k, "A"), b = output(k, "B");
    ASSERT_EQ(a.size(), 1001u);
    EXPECT_EQ(a[998], 2 * closes[998]);
    EXPECT_EQ(a[999], 10000);
    EXPECT_EQ(b[999], 2 * closes[998]);
    EXPECT_EQ(a[1000], 12000);
}

// Registry functions that throw while the switch is on, as a plug-in's
// allocation failure or its own error would.
bool g_throw = true;
long throwsNoMemory(ICalcEnviron* e, double* r, double* x) {
    if (g_throw)
        throw std::bad_alloc();
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = x[i] * 10;
    return 0;
}
long throwsItsOwn(ICalcEnviron*, double*, double*) { throw std::runtime_error("no room for the window"); }

void addThrowingFunctions() {
    static const bool added = [] {
        for (auto [name, fn] : {std::pair{"THROWSNOMEMORY", &throwsNoMemory}, std::pair{"THROWSITSOWN", &throwsItsOwn}}) {
            FuncInfo row{};
            row.pszGroup = "测试函数";
            row.pszName = name;
            row.pszDesc = row.pszHelp = "";
            std::strcpy(row.szParam, "22");
            row.pfnFunc = reinterpret_cast<CalcFunction>(fn);
            EXPECT_TRUE(AddNewFunc(&row)) << name;
        }
        return true;
    }();
    (void)added;
}

TEST_F(Interpreter, AFunctionThatThrowsFailsTheRunAndTheKernelStaysUsable) {
    addThrowingFunctions();
    g_throw = true;
    ICalcKernel* k = kernelWith("A:CLS+1; T:THROWSNOMEMORY(CLS); B:CLS*2;", {1, 2, 3, 4});
    EXPECT_FALSE(k->ReCalc());
    EXPECT_STREQ(k->GetLastErr(), "函数THROWSNOMEMORY计算出错: 内存不足");
    EXPECT_EQ(output(k, "A"), (std::vector<double>{2, 3, 4, 5}));  // computed before the failure
    tag_HISDAT bar = k->pHisDat[3];
    bar.dClose = 9;
    EXPECT_EQ(k->UpdateData(&bar, 3), 4);
    EXPECT_STREQ(k->GetLastErr(), "函数THROWSNOMEMORY计算出错: 内存不足");

    // The same formula once the function no longer throws: the load's message is back.
    g_throw = false;
    ASSERT_TRUE(k->ReCalc());
    EXPECT_STREQ(k->GetLastErr(), "编译成功!");
    EXPECT_EQ(output(k, "T"), (std::vector<double>{10, 20, 30, 90}));

    // Another formula on the same kernel, after a failure of its own.
    ASSERT_TRUE(k->SetFormularScript("X:THROWSITSOWN(CLS); Y:CLS-1;")) << k->GetLastErr();
    giveBars(k, {5, 6, 7}, {});
    EXPECT_FALSE(k->ReCalc());
    EXPECT_STREQ(k->GetLastErr(), "函数THROWSITSOWN计算出错: no room for the window");
    ASSERT_TRUE(k->SetFormularScript("C:CLS*3;")) << k->GetLastErr();
    giveBars(k, {5, 6, 7}, {});
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "C"), (std::vector<double>{15, 18, 21}));
    EXPECT_STREQ(k->GetLastErr(), "编译成功!");
    g_throw = true;
}

}  // namespace
