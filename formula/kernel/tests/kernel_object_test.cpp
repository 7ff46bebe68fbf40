#include "formula/kernel/tests/kernel_test_support.h"

#include "formula/kernel/quote_time.h"
#include "testing/allocation_watch.h"
#include "testing/iconv_reference.h"
#include "testing/log_capture.h"
#include "testing/temp_folders.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <functional>
#include <cmath>

using namespace kernel_test;
using orvex::testing::DataCall;
using orvex::testing::dailyBars;
using orvex::testing::weeklyBars;

namespace {

class KernelObject : public ::testing::Test {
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
    ICalcKernel* kernel() {
        kernels.push_back(NewCalcKernel());
        return kernels.back();
    }
    // k: a new kernel on the catalogue formula code (script), run over bars.
    // code must outlive the kernel.
    void runStored(ICalcKernel*& k, const char* code, const char* script, std::vector<tag_HISDAT>& bars) {
        addFormula(0, code, script);
        k = kernel();
        ASSERT_TRUE(k->ChangeFormular(0, code)) << k->GetLastErr();
        ASSERT_EQ(k->InputData(0, 4, 0, "000001", bars.data(), int(bars.size()), 0, nullptr, nullptr),
                  int(bars.size()));
        ASSERT_TRUE(k->ReCalc());
    }
    std::vector<ICalcKernel*> kernels;
    orvex::testing::TempFolders folders;
};

// X = 1 where the close is above 11, else 2, decided by a conditional jump;
// P = SEEPOS records every position the program runs at.
std::vector<SymbolInfo> jumpSymbols() {
    SymbolInfo x = makeSymbol("X", kTypeSeries, kClassOutput);
    SymbolInfo p = makeSymbol("P", kTypeSeries, kClassOutput);
    p.nStmtNo = x.nStmtNo = 0;
    p.nStmtNo = 1;
    return {x,
            functionSymbol("CLS"),
            numberSymbol("11", 11),
            makeSymbol("__T1__", kTypeSeries, kClassVariable),
            labelSymbol("else", 4),
            labelSymbol("end", 6),
            numberSymbol("1", 1),
            numberSymbol("2", 2),
            functionSymbol("SEEPOS"),
            p,
            labelSymbol("ret", 8)};
}

std::vector<P_Code> jumpProgram() {
    return {instruction(">", 3, 1, 2), instruction("JNT", 3, 0, 4), instruction(":", 0, 0, 6),
            instruction("JMP", 5),     instruction("LBL", 4, 4),     instruction(":", 0, 0, 7),
            instruction("LBL", 5, 6),  instruction(":=", 9, 9, 8),   instruction("LBL", 10, 8)};
}

TEST_F(KernelObject, LifecycleMessagesReachEveryPlugin) {
    TestPluginLog* a = pluginLog(1);
    TestPluginLog* b = pluginLog(2);
    ASSERT_TRUE(a && b);
    const int beforeA = a->messageCount, beforeB = b->messageCount;
    ICalcKernel* k = NewCalcKernel();
    int n = -1;
    EXPECT_EQ(k->GetOutPut(n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(k->GetRegPara(n), nullptr);
    EXPECT_EQ(k->GetCalcDataInfo(n), nullptr);
    EXPECT_FALSE(k->ReCalc());
    ICalcEnviron* env = k;
    DelCalcKernel(k);
    DelCalcKernel(nullptr);
    for (TestPluginLog* log : {a, b}) {
        const int before = log == a ? beforeA : beforeB;
        ASSERT_EQ(log->messageCount, before + 2);
        const TestPluginMessage& created = log->messages[before];
        const TestPluginMessage& destroyed = log->messages[before + 1];
        EXPECT_EQ(created.message, kKernelCreated);
        EXPECT_EQ(destroyed.message, kKernelDestroyed);
        EXPECT_EQ(created.env, env);
        EXPECT_EQ(destroyed.env, env);
        EXPECT_EQ(std::memcmp(created.uuid, destroyed.uuid, 16), 0);
        const unsigned char none[16] = {};
        EXPECT_NE(std::memcmp(created.uuid, none, 16), 0);
    }
}

TEST_F(KernelObject, ChangeFormularUsesStoredCodeAndIgnoresCase) {
    addFormula(0, "JUMPY", "");
    storeProgram(0, "JUMPY", jumpSymbols(), jumpProgram());
    ICalcKernel* k = kernel();
    EXPECT_TRUE(k->ChangeFormular(0, "jumpy"));  // no source: only the stored code can load
    EXPECT_STREQ(k->GetLastErr(), "编译成功!");
    int n = 0;
    ASSERT_NE(k->GetOutPut(n), nullptr);
    EXPECT_EQ(n, 2);

    addFormula(0, "EMPTY", "");
    EXPECT_FALSE(k->ChangeFormular(0, "EMPTY"));
    EXPECT_STREQ(k->GetLastErr(), "没有公式源码，也没有编译结果!");
    EXPECT_EQ(k->GetOutPut(n), nullptr);
    EXPECT_FALSE(k->ReCalc());
    EXPECT_FALSE(k->ChangeFormular(0, "NOSUCH"));
    EXPECT_STREQ(k->GetLastErr(), "没有公式源码，也没有编译结果!");  // unchanged

    addFormula(0, "SRC", "A:FOO;");
    EXPECT_TRUE(k->ChangeFormular(0, "src"));
    EXPECT_STREQ(k->GetLastErr(), "编译成功!");
    int len = 0;
    EXPECT_NE(bufferEntry(0, "SRC").GetCompiled(len), nullptr);  // stored for next time
    EXPECT_FALSE(k->SetFormularScript("A:NOSUCHNAME;"));
    EXPECT_NE(QString(k->GetLastErr()).indexOf("nosuchname", 0, Qt::CaseInsensitive), -1);
}

TEST_F(KernelObject, DamagedStoredCodeIsRecompiledFromSource) {
    addFormula(0, "DMG", "A:CLS+1;");
    std::vector<SymbolInfo> symbols = jumpSymbols();
    storeProgram(0, "DMG", symbols, jumpProgram());
    int n = 0;
    const char* bytes = bufferEntry(0, "DMG").GetCompiled(n);
    std::string damaged(bytes, size_t(n));
    const uint16_t tooMany = 5000;
    std::memcpy(&damaged[offsetof(WEXAELFHeader, nSymbol)], &tooMany, sizeof tooMany);
    bufferEntry(0, "DMG").SetCompiled(damaged.data(), int(damaged.size()));

    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->ChangeFormular(0, "DMG")) << k->GetLastErr();
    std::vector<tag_HISDAT> bars = dailyBars(20240102, 3, 1);
    k->InputData(0, 4, 0, "000001", bars.data(), 3, 0, nullptr, nullptr);
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "A"), (std::vector<double>{2, 3, 4}));
    // The stored code is the fresh compilation now.
    WEXAELFHeader h;
    std::memcpy(&h, bufferEntry(0, "DMG").GetCompiled(n), sizeof h);
    EXPECT_EQ(h.bCompressed, 1);
    EXPECT_LT(h.nSymbol, 100);
}

// Compressed stored code whose header claims a body it cannot hold (beyond
// what the stored bytes could inflate to, beyond what any counts describe,
// or shorter than its own counts) is refused before anything is allocated
// for it, and the formula is compiled afresh from its source.
TEST_F(KernelObject, StoredCodeWithImpossibleLengthsIsRecompiledWithoutLargeAllocation) {
    if (!orvex::testing::AllocationWatch::available())
        GTEST_SKIP() << "allocations are only seen under a sanitizer";
    struct Case {
        const char* what;
        int32_t bodyLen;
        uint16_t symbols;
    };
    const Case cases[] = {
        {"body length of a damaged 758-byte record", 2087615589, 0},
        {"body far beyond the stored bytes' inflation", 100000000, 0},
        {"body length past every count's reach", 0x7fffffff, 0},
        {"counts longer than the body", 657, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addFormula(0, "BIG", "A:CLS+1;");
        // The stored form: a 212-byte header, then a zlib stream padded
        // to 546 bytes (758 in all).
        WEXAELFHeader h;
        std::strcpy(h.szCode, "BIG");
        h.llKey = formulaContainerKey(0, "BIG");
        h.bCompressed = 1;
        h.nSymbol = c.symbols;
        h.nBodyLen = c.bodyLen;
        h.nStoredLen = 546;
        QByteArray body = qCompress(QByteArray(4096, 'x')).mid(4);
        body.append(QByteArray(h.nStoredLen - body.size(), '\0'));
        QByteArray record(reinterpret_cast<const char*>(&h), sizeof h);
        record += body;
        ASSERT_EQ(record.size(), 758);
        bufferEntry(0, "BIG").SetCompiled(record.constData(), record.size());

        ICalcKernel* k = kernel();
        {
            orvex::testing::AllocationWatch watch;
            ASSERT_TRUE(k->ChangeFormular(0, "BIG")) << k->GetLastErr();
            EXPECT_LT(watch.largest(), size_t(16) << 20);
        }
        std::vector<tag_HISDAT> bars = dailyBars(20240102, 3, 1);
        k->InputData(0, 4, 0, "000001", bars.data(), 3, 0, nullptr, nullptr);
        ASSERT_TRUE(k->ReCalc());
        EXPECT_EQ(output(k, "A"), (std::vector<double>{2, 3, 4}));
        int n = 0;
        const char* stored = bufferEntry(0, "BIG").GetCompiled(n);
        ASSERT_GE(n, int(sizeof h));
        WEXAELFHeader fresh;
        std::memcpy(&fresh, stored, sizeof fresh);
        EXPECT_EQ(size_t(fresh.nBodyLen), containerBodyLength(fresh));
        EXPECT_EQ(n, int(sizeof fresh) + fresh.nStoredLen);
        clearCatalogue();
    }
}

// Stored code the registry no longer fits: a function gone since it was
// compiled (its stored position now names another one), a call whose
// arguments the function does not take, a jump back that never ends.
TEST_F(KernelObject, StoredCodeThatNoLongerFitsIsNotRun) {
    const std::vector<tag_HISDAT> bars = dailyBars(20240102, 3, 1);
    auto give = [&](ICalcKernel* k) {
        std::vector<tag_HISDAT> copy = bars;
        k->InputData(0, 4, 0, "000001", copy.data(), 3, 0, nullptr, nullptr);
    };
    SymbolInfo gone = functionSymbol("GONE");
    gone.nFuncIndex = uint16_t(functionIndex("CLS"));
    const std::vector<SymbolInfo> goneSymbols = {makeSymbol("X", kTypeSeries, kClassOutput), gone};
    const std::vector<P_Code> goneProgram = {instruction(":", 0, 0, 1)};
    addFormula(0, "GONESRC", "A:CLS+1;");
    storeProgram(0, "GONESRC", goneSymbols, goneProgram);
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->ChangeFormular(0, "GONESRC")) << k->GetLastErr();  // compiled afresh
    give(k);
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "A"), (std::vector<double>{2, 3, 4}));
    addFormula(0, "GONE", "");
    storeProgram(0, "GONE", goneSymbols, goneProgram);
    EXPECT_FALSE(k->ChangeFormular(0, "GONE"));
    EXPECT_STREQ(k->GetLastErr(), "没有公式源码，也没有编译结果!");

    // CLS takes no argument: the call is not made and the run fails.
    addFormula(0, "MISFIT", "");
    storeProgram(0, "MISFIT",
                 {makeSymbol("X", kTypeSeries, kClassOutput), functionSymbol("CLS"), numberSymbol("11", 11)},
                 {instruction("PUSH", 2), instruction("FUC", 1, 1), instruction(":", 0, 0, 1)});
    ASSERT_TRUE(k->ChangeFormular(0, "MISFIT")) << k->GetLastErr();
    give(k);
    EXPECT_FALSE(k->ReCalc());
    EXPECT_STREQ(k->GetLastErr(), "函数CLS的参数不符");

    addFormula(0, "ENDLESS", "");
    storeProgram(0, "ENDLESS",
                 {makeSymbol("X", kTypeSeries, kClassOutput), functionSymbol("CLS"), labelSymbol("again", 0)},
                 {instruction("LBL", 2, 2), instruction(":", 0, 0, 1), instruction("JMP", 2)});
    ASSERT_TRUE(k->ChangeFormular(0, "ENDLESS")) << k->GetLastErr();
    give(k);
    EXPECT_FALSE(k->ReCalc());
    EXPECT_STREQ(k->GetLastErr(), "公式代码已损坏: 运行不能结束");
    EXPECT_EQ(output(k, "X"), (std::vector<double>{1, 2, 3}));

    // The kernel goes on with sound code.
    ASSERT_TRUE(k->ChangeFormular(0, "GONESRC"));
    give(k);
    EXPECT_TRUE(k->ReCalc());
}

namespace {

// Stored code using every table: X := P (a series parameter, drawn with
// the one draw attribute record), a text constant T, Y := CLS, and the
// closing label compiled code ends with.
struct StoredFormula {
    std::vector<SymbolInfo> symbols;
    std::vector<P_Code> program = {instruction(":", 0, 0, 1), instruction(":", 4, 4, 3), instruction("LBL", 2, 2)};
    StoredTables tables;
    SymbolInfo& x() { return symbols[0]; }
    SymbolInfo& p() { return symbols[1]; }
    SymbolInfo& t() { return symbols[2]; }
    SymbolInfo& cls() { return symbols[3]; }
    SymbolInfo& y() { return symbols[4]; }
    ParamInfoEx& record() { return tables.params[0]; }

    StoredFormula() {
        SymbolInfo x = makeSymbol("X", kTypeSeries, kClassOutput);
        setSymbolField32(&x, kSymbolExtOffset, 1);
        SymbolInfo p = makeSymbol("P", kTypeSeries, kClassParam);
        setSymbolField32(&p, kSymbolParamOffset, 1);
        SymbolInfo t = makeSymbol("T", kTypeText, kClassConst);
        t.nConstIndex = 0;
        SymbolInfo y = makeSymbol("Y", kTypeSeries, kClassOutput);
        y.nStmtNo = 1;
        symbols = {x, p, t, functionSymbol("CLS"), y};
        CompiledConstBuffer text{};
        copyField(text.text, sizeof text.text, "abc");
        ParamInfoEx record;
        std::memset(&record, 0, sizeof record);
        copyField(record.szCode, sizeof record.szCode, "P");
        record.cType = kTypeSeries;
        record.cClass = 3;
        ExtSymbolInfo ext;
        initExtSymbolInfo(&ext);
        tables = {{text}, {record}, {ext}};
    }
    // Replaces the stored code and any container kept from an earlier load.
    void store(const char* code) const {
        CCalvexCompiler::GetInstance()->FreeELFBuffer(0, code);
        storeProgram(0, code, symbols, program, tables);
    }
};

// Bytes that are no pointer of this process.
void scribble(void* at, size_t n) { std::memset(at, 0x41, n); }

}  // namespace

// Stored code whose fields the kernel would use as sizes, indexes,
// offsets or types out of their range is refused, with a log line naming
// the formula and what is wrong: without a source the formula does not
// load, with one it is compiled afresh (and stored again), and the kernel
// goes on with the next formula.
TEST_F(KernelObject, StoredCodeWithFieldsOutOfRangeIsRefusedAndNamed) {
    const std::vector<tag_HISDAT> bars = dailyBars(20240102, 3, 1);
    auto give = [&](ICalcKernel* k) {
        std::vector<tag_HISDAT> copy = bars;
        k->InputData(0, 4, 0, "000001", copy.data(), 3, 0, nullptr, nullptr);
    };
    struct Case {
        const char* what;
        std::function<void(StoredFormula&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"a series parameter bound to a number record (its bytes no series)",
         [](StoredFormula& f) {
             f.record().cType = kTypeNumber;
             scribble(reinterpret_cast<char*>(&f.record()) + 740, 8);
         },
         "a parameter bound to a record of another type"},
        {"a number parameter bound to a series record", [](StoredFormula& f) { f.p().cType = kTypeNumber; },
         "a parameter bound to a record of another type"},
        {"a text parameter bound to a series record", [](StoredFormula& f) { f.p().cType = kTypeText; },
         "a parameter bound to a record of another type"},
        {"a parameter past the parameters", [](StoredFormula& f) { setSymbolField32(&f.p(), kSymbolParamOffset, 2); },
         "a parameter past the parameters"},
        {"a parameter without a record", [](StoredFormula& f) { setSymbolField32(&f.p(), kSymbolParamOffset, 0); },
         "a parameter past the parameters"},
        {"a parameter of unknown type",
         [](StoredFormula& f) {
             f.record().cType = 'Q';
             f.p().cType = 'Q';
         },
         "a parameter of unknown type"},
        {"a parameter text without end", [](StoredFormula& f) { std::memset(f.record().szText, 'x', 256); },
         "a parameter text without end"},
        {"a text constant past the constants", [](StoredFormula& f) { f.t().nConstIndex = 1; },
         "a text constant past the constants"},
        {"a negative text constant index", [](StoredFormula& f) { f.t().nConstIndex = -1; },
         "a text constant past the constants"},
        {"a text constant without end", [](StoredFormula& f) { std::memset(f.tables.consts[0].text, 'y', 256); },
         "a text constant without end"},
        {"draw attributes past the attributes", [](StoredFormula& f) { setSymbolField32(&f.x(), kSymbolExtOffset, 2); },
         "draw attributes past the attributes"},
        {"negative draw attributes", [](StoredFormula& f) { setSymbolField32(&f.x(), kSymbolExtOffset, -5); },
         "draw attributes past the attributes"},
        {"a symbol of unknown type", [](StoredFormula& f) { f.y().cType = 'Z'; }, "a symbol of unknown type"},
        {"a multiple result without outputs", [](StoredFormula& f) { f.y().cType = kTypeMulti; },
         "a multiple result without outputs"},
        {"an output of unknown type",
         [](StoredFormula& f) {
             f.y().cType = kTypeMulti;
             copyField(f.y().szOutTypes, sizeof f.y().szOutTypes, "2Q");
         },
         "an output of unknown type"},
        {"a name without end", [](StoredFormula& f) { std::memset(f.x().szName, 'X', sizeof f.x().szName); },
         "a symbol name without end"},
        {"a stock code without end", [](StoredFormula& f) { std::memset(f.y().szStock, '6', sizeof f.y().szStock); },
         "a symbol name without end"},
        {"a function result of another type", [](StoredFormula& f) { f.cls().cType = kTypeNumber; },
         "a function result of another type than the function's"},
        {"an impossible argument count", [](StoredFormula& f) { f.cls().nNeedArgs = char(-3); },
         "a function call with an impossible argument count"},
        {"more arguments than a call takes", [](StoredFormula& f) { f.cls().nGivenArgs = char(kMaxCallArgs + 1); },
         "a function call with an impossible argument count"},
        {"an operand past the symbols", [](StoredFormula& f) { setCodeOperand(&f.program[1], 2, 5); },
         "an instruction's operand past the symbols"},
        {"a negative operand", [](StoredFormula& f) { f.program[0] = instruction("UNA", 0, -1, 1); },
         "an instruction's operand past the symbols"},
        {"a label past the instructions", [](StoredFormula& f) { setCodeOperand(&f.program[2], 1, 3); },
         "an instruction's operand past the symbols"},
        // As compiled before a call named like a catalogue formula was read
        // as the formula: the line of a function's result, which has none.
        {"a line read from a function's result",
         [](StoredFormula& f) { f.program.insert(f.program.begin() + 1, instruction("FRF", 4, 3, 3)); },
         "a line read from a function's result"},
    };

    ICalcKernel* k = kernel();
    StoredFormula sound;
    addFormula(0, "SOUND", "");
    sound.store("SOUND");
    ASSERT_TRUE(k->ChangeFormular(0, "SOUND")) << k->GetLastErr();
    give(k);
    ASSERT_TRUE(k->ReCalc()) << k->GetLastErr();
    EXPECT_EQ(output(k, "Y"), (std::vector<double>{1, 2, 3}));

    addFormula(0, "DAMAGED", "");
    addFormula(0, "DAMAGEDSRC", "A:CLS+1;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredFormula f;
        c.damage(f);
        f.store("DAMAGED");
        f.store("DAMAGEDSRC");
        orvex::testing::LogCapture log;
        EXPECT_FALSE(k->ChangeFormular(0, "DAMAGED"));
        EXPECT_STREQ(k->GetLastErr(), "没有公式源码，也没有编译结果!");
        EXPECT_TRUE(log.contains(QtWarningMsg, QString("stored compiled formula 0/DAMAGED refused: ") + c.reason))
            << qPrintable(log.lines().value(0).text);
        EXPECT_FALSE(k->ReCalc());

        ASSERT_TRUE(k->ChangeFormular(0, "DAMAGEDSRC")) << k->GetLastErr();
        EXPECT_TRUE(log.contains(QtWarningMsg, "stored compiled formula 0/DAMAGEDSRC refused: "));
        give(k);
        ASSERT_TRUE(k->ReCalc()) << k->GetLastErr();
        EXPECT_EQ(output(k, "A"), (std::vector<double>{2, 3, 4}));
        WEXAELFHeader h;
        int n = 0;
        std::memcpy(&h, bufferEntry(0, "DAMAGEDSRC").GetCompiled(n), sizeof h);
        EXPECT_EQ(h.bCompressed, 1) << "the fresh compilation is stored";

        ASSERT_TRUE(k->ChangeFormular(0, "SOUND")) << "the next formula loads";
        give(k);
        EXPECT_TRUE(k->ReCalc());
    }
}

// The fields only the kernel fills come from the kernel, whatever the
// stored bytes hold there: outputs point at nothing before the first run,
// and a series parameter reads no stored pointer.
TEST_F(KernelObject, StoredBytesInTheKernelsOwnFieldsAreNoPointers) {
    StoredFormula f;
    scribble(f.x().value, sizeof f.x().value);
    scribble(f.y().value, sizeof f.y().value);
    scribble(f.p().value, sizeof f.p().value);
    scribble(reinterpret_cast<char*>(&f.record()) + 740, 8);
    scribble(reinterpret_cast<char*>(&f.record()) + 1004, 8);
    addFormula(0, "SCRIBBLED", "");
    f.store("SCRIBBLED");
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->ChangeFormular(0, "SCRIBBLED")) << k->GetLastErr();
    int n = 0;
    OutVarInfo* out = k->GetOutPut(n);
    ASSERT_EQ(n, 2);
    for (int i = 0; i < n; ++i) {
        void* data;
        std::memcpy(&data, out[i].pData, sizeof data);
        EXPECT_EQ(data, nullptr) << out[i].szName;
    }
    std::vector<tag_HISDAT> bars = dailyBars(20240102, 3, 1);
    k->InputData(0, 4, 0, "000001", bars.data(), 3, 0, nullptr, nullptr);
    ASSERT_TRUE(k->ReCalc()) << k->GetLastErr();
    EXPECT_EQ(output(k, "Y"), (std::vector<double>{1, 2, 3}));
    const std::vector<double> x = output(k, "X");
    ASSERT_EQ(x.size(), 3u);
    EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](double v) { return std::isnan(v); })) << "an unbound parameter";
}

TEST_F(KernelObject, UnnamedOutputsAreNumbered) {
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->SetFormularScript("FOO; FOO+1; NAMED:FOO;")) << k->GetLastErr();
    int n = 0;
    OutVarInfo* out = k->GetOutPut(n);
    ASSERT_EQ(n, 3);
    // Output names are GBK, like the names the formula gives.
    EXPECT_EQ(QByteArray(out[0].szName), orvex::testing::iconvBytes("输出1", "UTF-8", "GBK"));
    EXPECT_EQ(QByteArray(out[1].szName), orvex::testing::iconvBytes("输出2", "UTF-8", "GBK"));
    EXPECT_STREQ(out[2].szName, "named");
    int v = 0;
    std::memcpy(&v, out[0].extInfo + 62, sizeof v);
    EXPECT_EQ(v, 3);
}

TEST_F(KernelObject, DataNeedsAreListedOnce) {
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->SetFormularScript("A:sh600000$CLS#week; B:CLS; C:sh600000$VOLP#week; D:VOLP;"))
        << k->GetLastErr();
    int n = 0;
    CalcDataInfo* info = k->GetCalcDataInfo(n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(info[0].nSetCode, -1);
    EXPECT_STREQ(info[0].szCode, "");
    EXPECT_EQ(info[0].nPeriod, -1);
    EXPECT_EQ(info[1].nSetCode, 1);
    EXPECT_STREQ(info[1].szCode, "600000");
    EXPECT_EQ(info[1].nPeriod, 5);
}

TEST_F(KernelObject, InputThroughTheCallbackAndHandedIn) {
    auto& fake = FakeDataCallback::instance();
    fake.setBars(0, "000001", 4, dailyBars(20240102, 500));
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->SetFormularScript("A:CLS;"));
    EXPECT_EQ(k->InputData(0, 4, 0, "000001", nullptr, 200, 0, nullptr, nullptr), 200);
    EXPECT_EQ(k->pHisDat[199].dClose, 10 + 499);  // the newest 200
    EXPECT_EQ(k->InputData(0, 4, 0, "000001", nullptr, 0, 0, nullptr, nullptr), 500);
    EXPECT_EQ(int{k->nAllocNum}, 800);
    const std::vector<DataCall> calls = fake.calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const DataCall& c) { return c.kind == 303; }));

    std::vector<tag_HISDAT> given = dailyBars(20240102, 120, 50);
    EXPECT_EQ(k->InputData(0, 4, 0, "000001", given.data(), 120, 0, nullptr, nullptr), 120);
    EXPECT_EQ(int{k->nAllocNum}, 420);
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "A").at(119), 50 + 119);

    fake.forceCountAnswer(-5);
    EXPECT_EQ(k->InputData(0, 4, 0, "000001", nullptr, 0, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(k->ReCalc());
}

TEST_F(KernelObject, SeriesWithoutEnvironmentAreTheOwnSeries) {
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->SetFormularScript("A:CLS;"));
    std::vector<tag_HISDAT> own = dailyBars(20240102, 50);
    ASSERT_EQ(k->InputData(0, 4, 0, "000001", own.data(), 50, 0, nullptr, nullptr), 50);
    std::vector<tag_HISDAT> other = dailyBars(20240102, 80, 900);
    EXPECT_EQ(k->InputData(1, 4, 1, "600000", other.data(), 80, 0, nullptr, nullptr), 80);
    EXPECT_STREQ(k->szCode, "600000");
    EXPECT_EQ(k->pHisDat[79].dClose, other[79].dClose);
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "A").at(79), other[79].dClose);

    tag_HISDAT bar = other[0];
    EXPECT_EQ(k->UpdateOtherStkPreCalc(4, 2, "399001", &bar, 80), 81);
    EXPECT_EQ(k->pHisDat[80].dClose, other[0].dClose);
    EXPECT_EQ(int{k->nCurPos}, 80);
    // A bar past the end of the series would leave a gap: refused.
    EXPECT_EQ(k->UpdateOtherStkPreCalc(4, 2, "399001", &bar, 200), 81);
    EXPECT_EQ(int{k->nDataNum}, 81);
}

// The host turns its minute records into bars (minuteToBar) and hands the
// intraday series over like any other.
TEST_F(KernelObject, TheIntradaySeriesArrivesAsBars) {
    std::vector<MinuteData> minutes(3);
    for (int i = 0; i < 3; ++i) {
        std::memset(&minutes[size_t(i)], 0, sizeof(MinuteData));
        minutes[size_t(i)].dPrice = 10.5 + i;
        minutes[size_t(i)].dAverage = 10.25 + i;
        minutes[size_t(i)].llVolume = 100 * (i + 1);
    }
    FakeDataCallback::instance().setMinutes(0, "000001", minutes);
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->SetFormularScript("A:CLS; V:VOLP;"));
    ASSERT_EQ(k->InputData(0, 21, 0, "000001", nullptr, 0, 0, nullptr, nullptr), 3);
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "A"), (std::vector<double>{10.5, 11.5, 12.5}));
    EXPECT_EQ(output(k, "V"), (std::vector<double>{100, 200, 300}));
    EXPECT_EQ(k->pHisDat[2].dRefValue, 12.25);
}

TEST_F(KernelObject, ReduceDataKeepsTheNewestBars) {
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->SetFormularScript("A:CLS; B:CLS*2;"));
    std::vector<tag_HISDAT> bars = dailyBars(20200102, 1000, 0);
    ASSERT_EQ(k->InputData(0, 4, 0, "000001", bars.data(), 1000, 0, nullptr, nullptr), 1000);
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(k->ReduceData(0), 1000);
    EXPECT_EQ(k->ReduceData(1300), 1000);
    k->nCurPos = 900;
    EXPECT_EQ(k->ReduceData(400), 400);
    EXPECT_EQ(int{k->nCurPos}, 399);
    const std::vector<double> a = output(k, "A"), b = output(k, "B");
    ASSERT_EQ(a.size(), 400u);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(k->pHisDat[i].dClose, 600 + i) << i;
        ASSERT_EQ(a[size_t(i)], 600 + i) << i;
        ASSERT_EQ(b[size_t(i)], 2 * (600 + i)) << i;
    }
}

TEST_F(KernelObject, DumpAndReloadGiveTheSameOutputs) {
    ICalcKernel* k = nullptr;
    std::vector<tag_HISDAT> bars = dailyBars(20200102, 1000, 5);
    ASSERT_NO_FATAL_FAILURE(runStored(k, "DUMPME", "A:CLS; B:A*2+VOLP; C:A[1];", bars));
    const std::vector<double> a = output(k, "A"), b = output(k, "B");
    ASSERT_EQ(a.size(), 1000u);
    EXPECT_TRUE(k->DumpIt(77, "state.blk"));
    int n = 0;
    EXPECT_EQ(k->GetOutPut(n), nullptr);
    EXPECT_FALSE(k->ReloadIt(78, "state.blk"));  // nothing under that key
    ASSERT_TRUE(k->ReloadIt(77, "state.blk"));
    EXPECT_EQ(int{k->nDataNum}, 1000);
    EXPECT_EQ(int{k->nAllocNum}, 1300);
    EXPECT_TRUE(sameSeries(output(k, "A"), a));
    EXPECT_TRUE(sameSeries(output(k, "B"), b));
    EXPECT_EQ(k->pHisDat[999].dClose, bars[999].dClose);
    EXPECT_TRUE(k->ClearDump(77, "state.blk"));
    EXPECT_EQ(DelDumpFile("state.blk"), 0);
    EXPECT_EQ(DelDumpFile("state.blk"), -1);
    EXPECT_FALSE(k->ReloadIt(77, "state.blk"));  // a fresh file holds nothing
}

// A dump taken after new bars arrived and before a whole run writes every
// array at the new capacity (the last run's hold fewer bars): the reload
// has the new bars and runs over them.
TEST_F(KernelObject, ADumpBeforeTheRunOfNewBarsReloadsThem) {
    ICalcKernel* k = nullptr;
    std::vector<tag_HISDAT> few = dailyBars(20200102, 20, 5);
    ASSERT_NO_FATAL_FAILURE(runStored(k, "DUMPNEW", "A:CLS*2; B:A[1];", few));
    std::vector<tag_HISDAT> bars = dailyBars(20200102, 2000, 5);
    ASSERT_EQ(k->InputData(0, 4, 0, "000001", bars.data(), 2000, 0, nullptr, nullptr), 2000);
    ASSERT_TRUE(k->DumpIt(79, "grown.blk"));
    ASSERT_TRUE(k->ReloadIt(79, "grown.blk"));
    EXPECT_EQ(int{k->nDataNum}, 2000);
    EXPECT_EQ(k->pHisDat[1999].dClose, bars[1999].dClose);
    ASSERT_TRUE(k->ReCalc());
    const std::vector<double> a = output(k, "A");
    ASSERT_EQ(a.size(), 2000u);
    EXPECT_EQ(a[1999], 2 * bars[1999].dClose);
    EXPECT_EQ(output(k, "B")[1999], 2 * bars[1998].dClose);
}

// A dump file damaged on disk: bar counts that do not fit the stored capacity
// are refused, and the intact dump still reloads afterwards.
TEST_F(KernelObject, ReloadRefusesDamagedBarCounts) {
    ICalcKernel* k = nullptr;
    std::vector<tag_HISDAT> bars = dailyBars(20200102, 20, 5);
    ASSERT_NO_FATAL_FAILURE(runStored(k, "DUMPED", "A:CLS*2;", bars));
    const std::vector<double> a = output(k, "A");
    ASSERT_TRUE(k->DumpIt(5, "damaged.blk"));
    QFile file(folders.home() + "/kolde3/damaged.blk");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray intact = file.read(4096);
    ASSERT_EQ(intact.size(), 4096);
    struct Case {
        int64_t capacity, bars;
    };
    for (const Case& c : {Case{-4, 20}, Case{-4, -4}, Case{20, 21}, Case{320, -1}}) {
        QByteArray header = intact;
        std::memcpy(header.data() + 158, &c.capacity, 8);
        std::memcpy(header.data() + 166, &c.bars, 8);
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(header), 4096);
        ASSERT_TRUE(file.flush());
        EXPECT_FALSE(k->ReloadIt(5, "damaged.blk")) << c.capacity << " " << c.bars;
    }
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(intact), 4096);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(k->ReloadIt(5, "damaged.blk"));
    EXPECT_EQ(int{k->nDataNum}, 20);
    EXPECT_TRUE(sameSeries(output(k, "A"), a));
}

TEST_F(KernelObject, WeeklySeriesAlignsToDays) {
    auto& fake = FakeDataCallback::instance();
    // Days of three weeks; the weekly series has no bar for the middle week.
    fake.setBars(0, "000001", 4, dailyBars(20240108, 15));
    fake.setBars(0, "000001", 5, weeklyBars({20240108, 20240122}, 100));
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->SetFormularScript("W:CLS#week; D:CLS;")) << k->GetLastErr();
    ASSERT_EQ(k->InputData(0, 4, 0, "000001", nullptr, 0, 0, nullptr, nullptr), 15);
    ASSERT_TRUE(k->ReCalc());
    const std::vector<double> w = output(k, "W");
    ASSERT_EQ(w.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        if (i < 5)
            EXPECT_EQ(w[size_t(i)], 100) << i;
        else if (i < 10)
            EXPECT_TRUE(std::isnan(w[size_t(i)])) << i;
        else
            EXPECT_EQ(w[size_t(i)], 101) << i;
    }
}

TEST_F(KernelObject, AnotherStockIsAlignedByDate) {
    auto& fake = FakeDataCallback::instance();
    std::vector<tag_HISDAT> own = dailyBars(20240102, 6, 10);
    std::vector<tag_HISDAT> other = dailyBars(20240102, 6, 500);
    other.erase(other.begin() + 2);  // the other stock did not trade on day 2
    fake.setBars(0, "000001", 4, own);
    fake.setBars(1, "600000", 4, other);
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->SetFormularScript("O:sh600000$CLS; M:CLS;")) << k->GetLastErr();
    ASSERT_EQ(k->InputData(0, 4, 0, "000001", nullptr, 0, 0, nullptr, nullptr), 6);
    ASSERT_TRUE(k->ReCalc());
    EXPECT_TRUE(sameSeries(output(k, "O"), {500, 501, std::nan(""), 503, 504, 505}));
    EXPECT_EQ(output(k, "M"), (std::vector<double>{10, 11, 12, 13, 14, 15}));
    // The other stock's bars were asked for the own bars' range.
    const std::vector<DataCall> calls = fake.calls();
    const auto asked = std::find_if(calls.begin(), calls.end(),
                                    [](const DataCall& c) { return c.code == "600000" && c.kind == 4 && c.withBuffer; });
    ASSERT_NE(asked, calls.end());
    EXPECT_EQ(asked->from, own.front().llTime);
    EXPECT_EQ(asked->to, own.back().llTime);
}

TEST_F(KernelObject, StoredJumpsRunBarByBarInAFreshKernel) {
    addFormula(0, "JUMPY", "");
    storeProgram(0, "JUMPY", jumpSymbols(), jumpProgram());
    ICalcKernel* k = kernel();
    ASSERT_TRUE(k->ChangeFormular(0, "JUMPY"));
    std::vector<tag_HISDAT> bars = dailyBars(20240102, 6, 9);  // closes 9..14
    ASSERT_EQ(k->InputData(0, 4, 0, "000001", bars.data(), 6, 0, nullptr, nullptr), 6);
    TestPluginLog* log = pluginLog(1);
    const int before = log->positionCount;
    ASSERT_TRUE(k->ReCalc());
    EXPECT_EQ(output(k, "X"), (std::vector<double>{2, 2, 2, 1, 1, 1}));
    ASSERT_EQ(log->positionCount - before, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(log->positions[before + i], i);
    EXPECT_EQ(int(k->bWholeCalc), 0);
}

}  // namespace
