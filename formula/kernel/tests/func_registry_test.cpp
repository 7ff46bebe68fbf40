/*
 * Checks the table of formula functions from plug-in loading to the call itself, then the built-in
 * functions and the C entry points beside it. The FunctionRegistry tests share one process-wide
 * table: the suite's set-up fills it once, and rows added by one test are still there for the
 * next. Their order therefore matters, since the exact name list is compared before a further row
 * is added, and the test that unloads the plug-ins comes last and loads them again. The
 * CallFunction and InternalFunctions tests need no plug-ins and pass in an environment they fill
 * by hand.
 */
#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_hash.h"
#include "formula/compiler/function_registry.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/formular_c.h"
#include "formula/kernel/internal_functions.h"
#include "testing/calc_plugins/test_calc_plugin.h"
#include "testing/mapped_libraries.h"

#include <gtest/gtest.h>

#include <QDir>

#include <array>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

int fakeIo(const char*, short, short, void*, int, int64_t, int64_t, char, void*) { return 0; }

std::string cwd() {
    char buf[1024] = {};
    return getcwd(buf, sizeof buf) ? buf : "";
}

std::string pluginPath(int variant) {
    return std::string(CALC_PLUGIN_APP) + "/extern/libcalc_plugin_" + std::to_string(variant) + ".so";
}

// The record of a loaded plug-in, or null when it is not loaded.
TestPluginLog* pluginLog(int variant) {
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking never
    // loads it. A successful call still takes a reference, which the dlclose below gives back; the
    // function pointer stays usable because the earlier load holds its own.
    void* lib = dlopen(pluginPath(variant).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!lib)
        return nullptr;
    auto fn = reinterpret_cast<TestPluginLogFn>(dlsym(lib, "TestPluginRecord"));
    dlclose(lib);
    return fn ? fn() : nullptr;
}

// Copies the names into strings, so a list taken before a rebuild can be compared with the table
// after it.
std::vector<std::string> registryNames() {
    int n = 0;
    FuncInfo* rows = GetFuncInfo(&n);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(rows[i].pszName);
    return names;
}

class FunctionRegistry : public ::testing::Test {
protected:
    // The folder variable and the working directory are set and saved before InitialGlobalVar
    // loads the plug-ins. That load and the two RegisterDataIO calls make up the three
    // registrations the first test counts, with the callback seen as null, null, then fakeIo.
    static void SetUpTestSuite() {
        qputenv("ORVEX_APPDIR", CALC_PLUGIN_APP);
        s_cwdBefore = new std::string(cwd());
        InitialGlobalVar();
        RegisterDataIO(nullptr);
        RegisterDataIO(&fakeIo);
    }
    static void TearDownTestSuite() {
        delete s_cwdBefore;
        s_cwdBefore = nullptr;
    }
    static std::string* s_cwdBefore;
};
std::string* FunctionRegistry::s_cwdBefore = nullptr;

TEST_F(FunctionRegistry, PluginsLoadInFileOrderAndTheFirstNameWins) {
    // Three internal rows come first, then six from plug-in 1 (FOO to SEEPOS) and one from plug-in
    // 2. This puts FOO at index 3, which later tests rely on.
    const std::vector<std::string> expected = {"OUTPUTDEBUGSTRING", "BARSTATUS", "MULKDATA", "FOO",
                                               "COUNTCALLS",        "ADDN",      "CLS", "VOLP", "SEEPOS", "BONLY"};
    EXPECT_EQ(registryNames(), expected);
    EXPECT_EQ(calvex::g_exDLL.size(), 2u);
    // Loading must leave the process's working directory as it was.
    EXPECT_EQ(cwd(), *s_cwdBefore);

    TestPluginLog* first = pluginLog(1);
    TestPluginLog* second = pluginLog(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->rowsAccepted, 6);
    EXPECT_EQ(second->rowsAccepted, 1);
    EXPECT_EQ(second->rowsRefused, 1);  // "foo" lost to "FOO"
    // Without NotifyDelICalcKernel the third is closed unregistered.
    EXPECT_EQ(pluginLog(3), nullptr);

    // Loaded with no callback, then told of null, then of the real one.
    ASSERT_EQ(first->registerCalls, 3);
    EXPECT_EQ(first->ioSeen[0], nullptr);
    EXPECT_EQ(first->ioSeen[1], nullptr);
    EXPECT_EQ(first->ioSeen[2], &fakeIo);

    int n = 0;
    FuncInfo* rows = GetFuncInfo(&n);
    EXPECT_EQ(rows[3].dwNameHash, hhlhash("FOO"));
    EXPECT_EQ(rows[3].dwGroupHash, hhlhash("测试函数"));
}

TEST_F(FunctionRegistry, AddingAndRebuildingKeepTheOrder) {
    FuncInfo row{};
    row.pszGroup = "g";
    row.pszName = "Foo";
    std::strcpy(row.szParam, "2");
    // "Foo" is refused because FOO is already listed: names are matched without regard to case.
    EXPECT_FALSE(AddNewFunc(&row));
    EXPECT_FALSE(RegisterFunc(&row, nullptr));
    row.pszName = "ExtraOne";
    EXPECT_TRUE(AddNewFunc(&row));
    const std::vector<std::string> before = registryNames();
    EXPECT_EQ(before.back(), "ExtraOne");
    // A second initialisation must neither drop the row added by hand nor list a plug-in's rows
    // twice.
    InitialGlobalVar();
    EXPECT_EQ(registryNames(), before);
    // Reports success even for a name already in the table, and adds nothing.
    EXPECT_TRUE(RegisterFuncDoNothing(&row, nullptr));
    EXPECT_EQ(registryNames(), before);
}

TEST_F(FunctionRegistry, CompilerResolvesRegisteredFunctions) {
    const IFunctionRegistry* reg = compilerRegistry();
    ASSERT_NE(reg, nullptr);
    EXPECT_STREQ(reg->at(3).code, "FOO");

    FormularC f;
    char err[256] = {};
    uint8_t jump = 0;
    ASSERT_TRUE(CCalvexCompiler::GetInstance()->GenIRCodeNoSave(&f, "x:foo;", err, &jump)) << err;
    const SymbolInfo* foo = nullptr;
    for (const SymbolInfo& s : f.vSymbolData)
        if (s.cRefKind == kRefFunction)
            foo = &s;
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(int(foo->nFuncIndex), 3);

    // Positions are fixed again on every load.
    f.vSymbolData[size_t(foo - f.vSymbolData.data())].nFuncIndex = 99;
    // foo points into this same vector, so the repaired index is read back through it: 99 becomes
    // 3 again.
    CCalvexCompiler::GetInstance()->FixGSRefFuncPos(f.vSymbolData);
    EXPECT_EQ(int(foo->nFuncIndex), 3);
}

// Records every pointer it receives.
std::vector<void*> g_seen;

template <size_t I>
using Ptr = void*;

template <typename Seq>
struct Recorder;
template <size_t... I>
struct Recorder<std::index_sequence<I...>> {
    // The pack expands to exactly one void* per index, so the return value tells which arity was
    // called and g_seen holds the result pointer followed by the arguments.
    static long fn(ICalcEnviron*, void* result, Ptr<I>... args) {
        g_seen = {result, args...};
        return long(sizeof...(I));
    }
};

template <size_t N>
CalcFunction recorder() {
    return reinterpret_cast<CalcFunction>(&Recorder<std::make_index_sequence<N>>::fn);
}

// Distinct made-up addresses, compared but never dereferenced; marker(2) is 0x1010.
void* marker(size_t i) { return reinterpret_cast<void*>(0x1000 + i * 8); }

TEST(CallFunction, PassesAtMostFiftyArguments) {
    ICalcEnviron env;
    double result[1];
    EXPECT_EQ(CallFunction(&env, recorder<0>(), 0, result, nullptr), 0);
    EXPECT_EQ(g_seen, std::vector<void*>{result});

    std::vector<void*> three = {marker(0), marker(1), marker(2)};
    EXPECT_EQ(CallFunction(&env, recorder<3>(), 3, result, three.data()), 3);
    EXPECT_EQ(g_seen, (std::vector<void*>{result, marker(0), marker(1), marker(2)}));

    // Exactly 50 entries: reading one more would be caught by the sanitizer.
    std::vector<void*> fifty;
    for (size_t i = 0; i < 50; ++i)
        fifty.push_back(marker(i));
    // Counts above the limit are cut to 50, even unsigned(-1), the largest unsigned value.
    for (unsigned n : {50u, 60u, unsigned(-1)}) {
        // Cleared so that the pointers of the previous round cannot satisfy the checks.
        g_seen.clear();
        EXPECT_EQ(CallFunction(&env, recorder<50>(), n, result, fifty.data()), 50) << n;
        ASSERT_EQ(g_seen.size(), 51u);
        for (size_t i = 0; i < 50; ++i)
            ASSERT_EQ(g_seen[i + 1], marker(i)) << i;
    }
}

TEST(InternalFunctions, BarStatusAndMultiOutput) {
    ICalcEnviron env;
    // Starts at -1, a value the function is not expected to give, so a missing write shows.
    double status[1] = {-1};
    env.nDataNum = 1;
    env.nCurPos = 0;
    env.bWholeCalc = 1;
    // With a single bar, position 0 is both first and last; the first-bar status 0 wins, even in a
    // whole calculation.
    calvex::BarStatus(&env, status);
    EXPECT_EQ(status[0], 0);
    struct Case {
        int pos;
        uint8_t whole;
        double expected;
    } cases[] = {{2, 0, 1}, {4, 0, 2}, {2, 1, 2}, {0, 0, 0}};
    env.nDataNum = 5;
    // With five bars, position 2 gives 1 when run alone but 2 in a whole calculation; position 4
    // gives 2 as the last bar, and position 0 gives 0.
    for (const Case& c : cases) {
        env.nCurPos = c.pos;
        env.bWholeCalc = c.whole;
        calvex::BarStatus(&env, status);
        EXPECT_EQ(status[0], c.expected) << c.pos << " " << int(c.whole);
    }

    // Each field has its own tens digit, so a swapped output is visible: bar 1 holds 11, 21, 31
    // and 41.
    tag_HISDAT bars[3] = {};
    for (int i = 0; i < 3; ++i) {
        bars[i].dOpen = 10 + i;
        bars[i].dHigh = 20 + i;
        bars[i].dLow = 30 + i;
        bars[i].dClose = 40 + i;
    }
    env.pHisDat = bars;
    env.nDataNum = 3;
    env.nCurPos = 1;
    env.bWholeCalc = 1;
    std::array<std::array<double, 3>, 4> out{};
    void* outputs[4] = {out[0].data(), out[1].data(), out[2].data(), out[3].data()};
    calvex::MulKData(&env, outputs);
    // Open, high, close, low, only at the current position.
    EXPECT_EQ(out[0], (std::array<double, 3>{0, 11, 0}));
    EXPECT_EQ(out[1], (std::array<double, 3>{0, 21, 0}));
    EXPECT_EQ(out[2], (std::array<double, 3>{0, 41, 0}));
    EXPECT_EQ(out[3], (std::array<double, 3>{0, 31, 0}));
}

TEST(EngineCInterface, ArraysAndInvalidValues) {
    // Sizes of zero or below return one shared fixed text instead of an allocation. FreeArray must
    // leave it alone, which is why it is read again after being freed.
    char* key = static_cast<char*>(NewArray(0));
    EXPECT_STREQ(key, "{5E2C08D4-71A3-4B9E-A06F-3D58C1E47A92}");
    EXPECT_EQ(NewArray(-3), key);
    FreeArray(key);
    FreeArray(nullptr);
    EXPECT_STREQ(key, "{5E2C08D4-71A3-4B9E-A06F-3D58C1E47A92}");
    void* bytes = NewArray(64);
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 1, 64);
    FreeArray(bytes);

    EXPECT_FALSE(IsInValid(0.0));
    double v = 3;
    Set2InValid(&v);
    EXPECT_TRUE(IsInValid(v));
    // The invalid value is a NaN with every bit set. NaN never equals itself, so the bytes are
    // compared.
    unsigned char raw[8];
    std::memcpy(raw, &v, 8);
    for (unsigned char b : raw)
        EXPECT_EQ(b, 0xFF);

    // Starts non-zero to show that the count is written even when no group is returned.
    int n = 7;
    EXPECT_EQ(GetGroupInfo(11, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(GetCompiledCode("MACD"), nullptr);
    EXPECT_EQ(GetXSFlag(0, nullptr), 0);
    EXPECT_EQ(GetXSFlag(0, "000001"), 2);
    char guid[64];
    EXPECT_STREQ(GetGUID(guid), "{5E2C08D4-71A3-4B9E-A06F-3D58C1E47A92}");
}

}  // namespace

// Unloading forgets the plug-ins, but those taken stay mapped: a kernel or
// a formula result may still hold what they made.
TEST_F(FunctionRegistry, PluginsTakenStayMappedAfterTheyAreUnloaded) {
    ASSERT_EQ(calvex::g_exDLL.size(), 2u);
    calvex::unloadPlugins();
    EXPECT_TRUE(calvex::g_exDLL.empty());
    EXPECT_TRUE(orvex::testing::isMapped(pluginPath(1)));
    EXPECT_TRUE(orvex::testing::isMapped(pluginPath(2)));
    EXPECT_FALSE(orvex::testing::isMapped(pluginPath(3))) << "the one not taken was closed";
    // Loads the plug-ins again so that tests run later in this process find them registered.
    calvex::loadPlugins(calvex::pluginFolder());
    EXPECT_EQ(calvex::g_exDLL.size(), 2u);
}
