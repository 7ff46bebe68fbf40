// Price fields of whole passes taken from columns: always what the bars
// hold, whatever changed between passes and whichever environment asks.

#include "formula/functions/entries.h"
#include "formula/functions/plugin_entry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Env {
    explicit Env(unsigned char id, int count) : bars(size_t(count) + kCalcReserve)
    {
        env.uuid[0] = id;
        env.nDataNum = count;
        env.pHisDat = bars.data();
        env.bWholeCalc = 1;
        for (int i = 0; i < count; ++i) {
            bars[size_t(i)].dOpen = 10 + i;
            bars[size_t(i)].dHigh = 20 + i;
            bars[size_t(i)].dLow = 5 + i;
            bars[size_t(i)].dClose = 15 + i;
        }
    }
    ICalcEnviron env;
    std::vector<tag_HISDAT> bars;
};

using Field = long (*)(ICalcEnviron*, double*);

// The field over every bar, as the function gives it.
std::vector<double> field(Env& e, Field f)
{
    std::vector<double> out(e.bars.size(), -1);
    f(&e.env, out.data());
    out.resize(size_t(e.env.nDataNum));
    return out;
}

std::vector<double> expected(const Env& e, double tag_HISDAT::*member)
{
    std::vector<double> out;
    for (int i = 0; i < e.env.nDataNum; ++i)
        out.push_back(e.bars[size_t(i)].*member);
    return out;
}

void pass(Env& e)
{
    NotifyDelICalcKernel(&e.env, 2, 2, 0);
    EXPECT_EQ(field(e, Tarvo::Sys_High), expected(e, &tag_HISDAT::dHigh));
    EXPECT_EQ(field(e, Tarvo::Sys_Low), expected(e, &tag_HISDAT::dLow));
    EXPECT_EQ(field(e, Tarvo::Sys_Close), expected(e, &tag_HISDAT::dClose));
}

}  // namespace

TEST(PriceColumns, FollowTheBarsFromPassToPass)
{
    Env e(41, 40);
    NotifyDelICalcKernel(&e.env, 0, 0, 0);
    NotifyDelICalcKernel(&e.env, 2, 0, 0);
    pass(e);
    pass(e);  // this one walks the bars once for three fields
    e.bars[7].dHigh = 999;
    e.bars[8].dClose = -3;
    NotifyDelICalcKernel(&e.env, 2, 1, 0);  // new input
    pass(e);
    // A field the last pass did not use, and fewer bars.
    e.env.nDataNum = 30;
    NotifyDelICalcKernel(&e.env, 2, 2, 0);
    EXPECT_EQ(field(e, Tarvo::Sys_Open), expected(e, &tag_HISDAT::dOpen));
    EXPECT_EQ(field(e, Tarvo::Sys_High), expected(e, &tag_HISDAT::dHigh));
    NotifyDelICalcKernel(&e.env, 1, 0, 0);
}

TEST(PriceColumns, EnvironmentsSharingAnIdentityKeepTheirBars)
{
    // Environments of other periods are copies of the kernel's, uuid
    // included, with bars of their own.
    Env own(42, 30), other(42, 12);
    other.bars[3].dHigh = 500;
    NotifyDelICalcKernel(&own.env, 0, 0, 0);
    pass(own);
    NotifyDelICalcKernel(&own.env, 2, 2, 0);
    EXPECT_EQ(field(own, Tarvo::Sys_High), expected(own, &tag_HISDAT::dHigh));
    EXPECT_EQ(field(other, Tarvo::Sys_High), expected(other, &tag_HISDAT::dHigh));
    EXPECT_EQ(field(own, Tarvo::Sys_Low), expected(own, &tag_HISDAT::dLow));
    EXPECT_EQ(field(other, Tarvo::Sys_Close), expected(other, &tag_HISDAT::dClose));
    NotifyDelICalcKernel(&own.env, 1, 0, 0);
}

TEST(PriceColumns, OneBarRunsReadTheBars)
{
    Env e(43, 20);
    NotifyDelICalcKernel(&e.env, 0, 0, 0);
    pass(e);
    pass(e);
    e.bars[19].dClose = 77;  // the live path changes the last bar, no message
    e.env.bWholeCalc = 0;
    e.env.nCurPos = 19;
    std::vector<double> out(e.bars.size(), -1);
    Tarvo::Sys_Close(&e.env, out.data());
    EXPECT_EQ(out[19], 77);
    EXPECT_EQ(out[18], -1);  // one bar only
    NotifyDelICalcKernel(&e.env, 1, 0, 0);
}
