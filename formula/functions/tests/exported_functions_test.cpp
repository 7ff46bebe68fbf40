// Functions the plug-in exports outside its table.

#include "formula/functions/exported_functions.h"
#include "testing/fake_function_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tarvo;
using orvex::testing::FakeCalcEnv;
using orvex::testing::ScriptedHostData;

namespace {

const double NaN = invalidValue();

FakeCalcEnv runOf(const std::vector<double>& opens, const std::vector<double>& closes)
{
    FakeCalcEnv f(int(closes.size()));
    for (size_t i = 0; i < closes.size(); ++i) {
        f.bars[i].dOpen = opens[i];
        f.bars[i].dClose = closes[i];
        f.bars[i].dHigh = closes[i] + 1 + i;
        f.bars[i].dLow = opens[i] - 1;
    }
    return f;
}

}  // namespace

TEST(ExportedFunctions, RunsOfRisingBars)
{
    FakeCalcEnv f = runOf({9, 10, 11, 12}, {10, 11, 12, 11});
    std::vector<double> r(304, NaN);
    Sys_DClose(&f.env, r.data());
    EXPECT_EQ(std::vector<double>(r.begin(), r.begin() + 4), (std::vector<double>{12, 12, 12, 11}));
    Sys_DOpen(&f.env, r.data());
    EXPECT_EQ(std::vector<double>(r.begin(), r.begin() + 4), (std::vector<double>{9, 9, 9, 12}));
    Sys_DHigh(&f.env, r.data());
    EXPECT_EQ(std::vector<double>(r.begin(), r.begin() + 4), (std::vector<double>{15, 15, 15, 15}));
    Sys_DLow(&f.env, r.data());
    EXPECT_EQ(std::vector<double>(r.begin(), r.begin() + 4), (std::vector<double>{8, 8, 8, 11}));
}

TEST(ExportedFunctions, StatusAndAccountWithoutContext)
{
    FakeCalcEnv f(4);
    std::vector<double> r(304, NaN);
    DISPSTATUS(&f.env, r.data());
    EXPECT_TRUE(std::isnan(r[0]));
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[3], 2);
    f.env.nDispPos = 1;
    DISPSTATUS(&f.env, r.data());
    EXPECT_EQ(r[0], 1);

    BARSTATUS(&f.env, r.data());
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(r[3], 2);

    std::vector<double> held(304, 5);
    MonoHoldVol(&f.env, held.data(), "600000");
    EXPECT_EQ(held[0], 5);

    Sys_PClose(&f.env, r.data());
    EXPECT_EQ(f.env.bUsePrice, 1);
}

TEST(ExportedFunctions, MoneyFlowMatchesDayBars)
{
    ScriptedHostData io;
    io.answer(164, [](void* buffer, int count, void* extra) {
        EXPECT_NE(extra, nullptr);
        auto* rec = static_cast<tagMONEY_FLOW*>(buffer);
        rec[0].time = 20240103;
        for (int k = 0; k < 8; ++k)
            rec[0].value[k] = float(k + 1);
        return count > 0 ? 1 : 0;
    });
    g_pDataIoFunc = io.callback();
    FakeCalcEnv f(3);
    f.dailyBars(20240102);
    std::vector<double> r(303, NaN);
    Sys_BigIn(&f.env, r.data());
    EXPECT_TRUE(std::isnan(r[0]));
    EXPECT_EQ(r[1], 3);
    std::vector<double> q(303, 1), share(303, 2);
    Sys_BigOrder(&f.env, r.data(), q.data(), share.data());
    EXPECT_DOUBLE_EQ(r[1], (1.0 + 3) / (1 + 3 + 5 + 7));
    g_pDataIoFunc = nullptr;
}
