// The plug-in's entry points: what it offers a registrar and how it keeps
// per-environment state across the kernel's messages.

#include "formula/functions/basic_env_info.h"
#include "formula/functions/calc_env.h"
#include "formula/functions/function_table.h"
#include "formula/functions/plugin_entry.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// A registrar that refuses a name already taken, ignoring case.
std::vector<const FuncInfo*> g_accepted;
std::vector<const FuncInfo*> g_refused;

// Scans the accepted rows for the same name and files the new one in g_accepted or g_refused, in
// the order offered. It stores the row's address, so the table must outlive both lists.
bool registrar(const FuncInfo* row, char* scratch)
{
    EXPECT_NE(scratch, nullptr);
    for (const FuncInfo* r : g_accepted) {
        if (strcasecmp(r->pszName, row->pszName) == 0) {
            g_refused.push_back(row);
            return false;
        }
    }
    g_accepted.push_back(row);
    return true;
}

int fakeIo(const char*, short, short, void*, int, int64_t, int64_t, char, void*) { return 0; }

}  // namespace

TEST(PluginEntry, RegistersTheTableIntoAnEmptyRegistry)
{
    g_accepted.clear();
    g_refused.clear();
    // Refused rows neither stop the registration nor change the result: 19 are turned down below
    // and the call still returns 0.
    EXPECT_EQ(RegisterExternCalc(registrar, fakeIo), 0);
    EXPECT_EQ(Tarvo::g_pDataIoFunc, &fakeIo);
    // 293 accepted and 19 refused make 312, the same as the group counts in TableShape added up,
    // so a row added to the table changes both tests.
    EXPECT_EQ(g_accepted.size(), 293u);
    ASSERT_EQ(g_refused.size(), 19u);

    std::vector<std::string> refused;
    for (const FuncInfo* r : g_refused)
        refused.push_back(std::string(r->pszGroup) + ":" + r->pszName);
    const std::vector<std::string> expected = {
        "内嵌函数:LN", "引用函数:BACKSET", "引用函数:BARSCOUNT", "引用函数:BARSLAST",
        "引用函数:BARSSINCE", "引用函数:COUNT", "引用函数:DMA", "引用函数:HHV",
        "引用函数:HHVBARS", "引用函数:LLV", "引用函数:LLVBARS", "引用函数:REF", "引用函数:SUM",
        "引用函数:SUMBARS", "引用函数:MEMA", "引用函数:EXPMA", "引用函数:EXPMEMA",
        "引用函数:VOLUNIT", "统计函数:AVEDEV"};
    EXPECT_EQ(refused, expected);

    // Registering again offers the same rows; the plug-in keeps no record.
    g_accepted.clear();
    // Both lists have to be emptied first: with the old g_accepted still in place the registrar
    // would refuse every row as a duplicate.
    g_refused.clear();
    RegisterExternCalc(registrar, nullptr);
    EXPECT_EQ(g_accepted.size(), 293u);
    EXPECT_EQ(Tarvo::g_pDataIoFunc, nullptr);
    // Without a registrar no row is offered, yet the data function is still stored and the result
    // is 0.
    EXPECT_EQ(RegisterExternCalc(nullptr, fakeIo), 0);
    EXPECT_EQ(Tarvo::g_pDataIoFunc, &fakeIo);
}

TEST(PluginEntry, TableShape)
{
    std::map<std::string, int> groups;
    int kind2 = 0, draw = 0;
    const FuncInfo* winner = nullptr;
    for (int i = 0; i < Tarvo::kSysFuncRows - 1; ++i) {
        const FuncInfo& r = Tarvo::g_SysFunc[i];
        ++groups[r.pszGroup];
        kind2 += r.cCalcKind == 2;
        EXPECT_NE(r.cCalcKind, 1) << r.pszName;
        const CalcFunction fn = r.pfnFunc;  // packed member: copy before use
        EXPECT_NE(fn, nullptr) << r.pszName;
        // The comparison macros take their arguments by reference, which a packed field wider than
        // a byte cannot give, so the hash is copied first as well.
        const uint32_t hash = r.dwGroupHash;
        EXPECT_EQ(hash, 0u);
        if (r.bDraw) {
            ++draw;
            EXPECT_STREQ(r.pszGroup, "画图函数");
            // A drawing row's output string is its parameter string without the first character:
            // "abc" would go with "bc".
            EXPECT_STREQ(r.szOutput, r.szParam + 1) << r.pszName;
        }
        if (std::string(r.pszName) == "WINNER")
            winner = &r;
    }
    EXPECT_STREQ(Tarvo::g_SysFunc[Tarvo::kSysFuncRows - 1].pszGroup, "");
    const std::map<std::string, int> want = {
        {"行情函数", 30}, {"几何函数", 26}, {"内嵌函数", 20}, {"引用函数", 53}, {"逻辑函数", 10},
        {"算术函数", 2}, {"数学函数", 5}, {"统计函数", 12}, {"指数函数", 34}, {"财务函数", 39},
        {"动态行情", 51}, {"画图函数", 30}};
    EXPECT_EQ(groups, want);
    EXPECT_EQ(kind2, 154);
    EXPECT_EQ(draw, 29);
    ASSERT_NE(winner, nullptr);
    EXPECT_STREQ(winner->szOutput, "2222");
    EXPECT_EQ(winner->bDraw, 0);
    EXPECT_STREQ(Tarvo::g_SysFunc[0].pszHelp, "返回该周期开盘价\r\n用法: \r\nOPEN");
}

TEST(PluginEntry, QuotedRowTexts)
{
    const struct { const char* name; const char* desc; const char* help; } rows[] = {
        {"OPEN", "开盘价", "返回该周期开盘价\r\n用法: \r\nOPEN"},
        {"SMA", "累积平均", "返回累积平均\r\n用法:\r\nSMA(X,N,M):X的M日累积平均,M为权重,如Y=(X*M+Y'*(N-M))/N"},
        {"DORV", "内部函数", "内部函数\r\n用法:\r\nDORV(A,B,X,M):内部函数"},
        {"INBLOCK", "是否属于某板块", "是否属于某板块.\r\n用法:if(INBLOCK('沪深300'),x,y);"},
        {"FINANCE(1)", "总股本(万股)", "FINANCE(1) 总股本"},
    };
    for (const auto& want : rows) {
        const FuncInfo* found = nullptr;
        // The search ends at the first match, since a non-null found stops the loop. The
        // comparison heeds case, unlike the registrar's.
        for (int i = 0; i < Tarvo::kSysFuncRows - 1 && !found; ++i)
            found = std::string(Tarvo::g_SysFunc[i].pszName) == want.name ? &Tarvo::g_SysFunc[i] : nullptr;
        ASSERT_NE(found, nullptr) << want.name;
        EXPECT_STREQ(found->pszDesc, want.desc);
        EXPECT_STREQ(found->pszHelp, want.help);
    }
    for (int i = 0; i < Tarvo::kSysFuncRows - 1; ++i) {
        if (std::string(Tarvo::g_SysFunc[i].pszName) == "WINNER") {
            // rfind with position 0 can match only at the start, which makes this a prefix test;
            // the help text after the quoted part is left unchecked.
            EXPECT_EQ(std::string(Tarvo::g_SysFunc[i].pszHelp).rfind("获利盘比例.\r\n用法:\r\nWINNER(CLOSE),表示以当前收市价卖出的获利盘比例", 0), 0u);
        }
    }
}

TEST(PluginEntry, VariableArgumentRows)
{
    const std::map<std::string, std::pair<int, int>> want = {
        {"DRAWICON", {3, 4}}, {"FILLRGN", {2, 32}}, {"FLOATRGN", {2, 32}}, {"PARTLINE", {1, 31}}};
    for (int i = 0; i < Tarvo::kSysFuncRows - 1; ++i) {
        const FuncInfo& r = Tarvo::g_SysFunc[i];
        auto it = want.find(r.pszName);
        const std::pair<int, int> got = {r.nMinParam, r.nMaxParam};
        // A name missing from the map must have both limits at 0, so a new row with a variable
        // argument count needs an entry above.
        EXPECT_EQ(got, it == want.end() ? std::make_pair(0, 0) : it->second) << r.pszName;
    }
}

TEST(PluginEntry, PerEnvironmentStateFollowsTheMessages)
{
    auto& map = Tarvo::EnvInfoMap::instance();
    ICalcEnviron a, b;
    a.uuid[0] = 1;
    b.uuid[0] = 2;
    a.nDataNum = 10;

    NotifyDelICalcKernel(&a, 2, 0, 0);  // unknown environment: ignored
    EXPECT_EQ(map.find(&a), nullptr);
    NotifyDelICalcKernel(&a, 0, 0, 0);
    Tarvo::CBasicEnvInfo* info = map.find(&a);
    ASSERT_NE(info, nullptr);
    NotifyDelICalcKernel(&a, 0, 0, 0);
    EXPECT_EQ(map.find(&a), info);
    // perBarA stays null until message 2 arrives, as message 0 creates the entry without sizing
    // its arrays.
    EXPECT_EQ(info->perBarA, nullptr);

    NotifyDelICalcKernel(&a, 2, 1, 0);
    ASSERT_NE(info->perBarA, nullptr);
    EXPECT_EQ(info->lastBarCount, 10);
    // Index 9 is the last of the 10 bars. The mark tells arrays left alone from ones cleared or
    // refilled at the same address.
    info->perBarA[9] = 42;
    double* kept = info->perBarA;
    NotifyDelICalcKernel(&a, 2, 3, 0);  // same bar count: arrays kept
    EXPECT_EQ(info->perBarA, kept);
    EXPECT_EQ(info->perBarA[9], 42);

    NotifyDelICalcKernel(&b, 0, 0, 0);
    EXPECT_EQ(map.size(), 2u);
    NotifyDelICalcKernel(&a, 1, 0, 0);
    EXPECT_EQ(map.find(&a), nullptr);
    EXPECT_NE(map.find(&b), nullptr);

    NotifyDelICalcKernel(&a, 0, 0, 0);
    // A null environment with message 1 drops the whole map, and repeating it on an empty map does
    // nothing.
    NotifyDelICalcKernel(nullptr, 1, 0, 0);
    EXPECT_EQ(map.size(), 0u);
    NotifyDelICalcKernel(nullptr, 1, 0, 0);
    EXPECT_EQ(map.size(), 0u);
}

TEST(PluginEntry, EnvironmentsComeAndGoOnSeveralThreads)
{
    auto& map = Tarvo::EnvInfoMap::instance();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &map] {
            for (int round = 0; round < 200; ++round) {
                ICalcEnviron env;
                // Thread number and round form the identity, and 0 to 199 fits in one byte, so the
                // 800 environments all differ and no thread removes another's entry.
                env.uuid[0] = static_cast<unsigned char>(t + 1);
                env.uuid[1] = static_cast<unsigned char>(round);
                env.nDataNum = 5 + round % 3;
                NotifyDelICalcKernel(&env, 0, 0, 0);
                NotifyDelICalcKernel(&env, 2, 2, 0);
                // The pointer is used while other threads insert and remove entries, so the map
                // must keep an entry in place until its own message 1.
                Tarvo::CBasicEnvInfo* info = map.find(&env);
                // A failed ASSERT returns from this lambda alone; the other threads go on and are
                // still joined below.
                ASSERT_NE(info, nullptr);
                const int32_t bars = env.nDataNum;  // packed member: copied before use
                EXPECT_EQ(info->lastBarCount, bars);
                NotifyDelICalcKernel(&env, 1, 0, 0);
                EXPECT_EQ(map.find(&env), nullptr);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(map.size(), 0u);
}
