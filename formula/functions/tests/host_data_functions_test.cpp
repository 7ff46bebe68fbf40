// Functions that ask the host for data: share capital, chips, index bars,
// finance and quote figures, intraday and date-aligned series.

#include "formula/functions/basic_env_info.h"
#include "formula/functions/chip_ladder.h"
#include "formula/functions/entries.h"
#include "formula/functions/plugin_entry.h"
#include "testing/fake_function_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Tarvo;
using orvex::testing::FakeCalcEnv;
using orvex::testing::ScriptedHostData;

namespace {

const double NaN = invalidValue();
using Series = std::vector<double>;

Series series(int n, double v = NaN) { return Series(n + 300, v); }

// Every bar has circulating capital circ (and total 2 * circ).
void answerCapital(ScriptedHostData& io, double circ)
{
    io.answer(kReqShareCapital, [circ](void* buffer, int count, void* extra) {
        EXPECT_NE(extra, nullptr);
        auto* rec = static_cast<double*>(buffer);
        for (int i = 0; i < count; ++i) {
            rec[2 * i] = 2 * circ;
            rec[2 * i + 1] = circ;
        }
        return 1;
    });
}

void setBar(tag_HISDAT& b, double low, double high, double close, double volume)
{
    b.dLow = low;
    b.dHigh = high;
    b.dClose = close;
    b.dOpen = close;
    b.dVolume = volume;
}

class HostData : public ::testing::Test {
protected:
    void SetUp() override { RegisterExternCalc(nullptr, io.callback()); }
    void TearDown() override { RegisterExternCalc(nullptr, nullptr); }
    ScriptedHostData io;
};

}  // namespace

TEST_F(HostData, FlatBarPutsItsVolumeInOneCell)
{
    FakeCalcEnv f(2);
    f.dailyBars(20240102);
    setBar(f.bars[0], 10, 10, 10, 500);
    setBar(f.bars[1], 10, 10, 10, 300);
    answerCapital(io, 10000);
    Series r = series(2), p = series(2, 100);
    Cost(&f.env, r.data(), p.data());
    EXPECT_DOUBLE_EQ(r[0], 10);
    EXPECT_DOUBLE_EQ(r[1], 10);
    for (double bad : {0.0, 150.0}) {
        Series q = series(2, bad), untouched = series(2);
        Cost(&f.env, untouched.data(), q.data());
        EXPECT_TRUE(std::isnan(untouched[1]));
    }
}

TEST(ChipLadder, TurnoverAboveOneEmptiesOlderHoldingsWithoutFlippingThem)
{
    ChipLadder ladder(1000, 2000, 100);
    tag_HISDAT first{}, second{};
    setBar(first, 10, 10, 10, 100);
    setBar(second, 20, 20, 20, 300);
    ladder.step(first, 1.0, true);
    ladder.step(second, 3.0, true);
    EXPECT_EQ(ladder.holdings()[0], 0);
    EXPECT_EQ(ladder.holdings()[1000], 300);
    for (double h : ladder.holdings())
        ASSERT_GE(h, 0);
}

TEST(ChipLadder, TriangleRisesToTheApexAndFallsToTheHigh)
{
    ChipLadder ladder(0, 8, 1);
    tag_HISDAT bar{};
    setBar(bar, 0, 8, 6, 60);  // apex (0 + 8 + 12) / 4 = 5
    ladder.step(bar, 0, false);
    // Peak h = volume / (apex - low) = 12; the total is not rescaled to the volume.
    const std::vector<double> want = {0, 2.4, 4.8, 7.2, 9.6, 12, 8, 4, 0};
    for (int c = 0; c < 9; ++c)
        EXPECT_DOUBLE_EQ(ladder.holdings()[c], want[c]) << c;
}

TEST_F(HostData, CostWithoutCapitalWritesNothing)
{
    FakeCalcEnv f(2);
    setBar(f.bars[0], 10, 11, 10.5, 100);
    setBar(f.bars[1], 10, 11, 10.5, 100);
    Series r = series(2), p = series(2, 50);
    Cost(&f.env, r.data(), p.data());
    EXPECT_TRUE(std::isnan(r[0]) && std::isnan(r[1]));
    EXPECT_EQ(io.requests(kReqShareCapital), 1);
}

TEST_F(HostData, IndexBarsComeFromTheMarketsMainIndex)
{
    std::vector<tag_HISDAT> index(3);
    for (int i = 0; i < 3; ++i) {
        index[i].llTime = (20240102LL + i) * 1000000000LL;
        index[i].dClose = 3000 + i;
    }
    io.answerBars(kPeriodDay, index);
    FakeCalcEnv sh(3, "600000", 1);
    sh.dailyBars(20240102);
    Series r = series(3);
    IndexC(&sh.env, r.data());
    EXPECT_EQ(io.log().back().code, "000001");
    EXPECT_EQ(io.log().back().market, 1);
    EXPECT_EQ(r[2], 3002);

    FakeCalcEnv sz(3, "000002", 0);
    sz.dailyBars(20240103);  // one day later: the last bar has no index bar
    Series s = series(3);
    IndexC(&sz.env, s.data());
    EXPECT_EQ(io.log().back().code, "399001");
    EXPECT_EQ(io.log().back().market, 0);
    EXPECT_EQ(s[0], 3001);
    EXPECT_TRUE(std::isnan(s[2]));

    FakeCalcEnv other(3, "XYZ", 5);
    const size_t before = io.log().size();
    IndexC(&other.env, s.data());
    EXPECT_EQ(io.log().size(), before);
}

TEST_F(HostData, BarsWithinADay)
{
    FakeCalcEnv f(720);
    for (int d = 0; d < 3; ++d) {
        for (int m = 0; m < 240; ++m)
            f.bars[d * 240 + m].llTime = (20240102LL + d) * 1000000000LL + (930 + m) * 100000LL;
    }
    Series r = series(720), zero = series(720, 0), one = series(720, 1);
    BarsposOneDay(&f.env, r.data(), zero.data());
    for (int i = 0; i < 720; ++i)
        ASSERT_EQ(r[i], i % 240 + 1) << i;
    BarsposOneDay(&f.env, r.data(), one.data());
    EXPECT_EQ(r[0], 240);
    EXPECT_EQ(r[239], 1);

    Series cond = series(720, 0);
    cond[2] = cond[5] = 1;
    BarsCountOneDay(&f.env, r.data(), cond.data(), zero.data());
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[5], 2);
    EXPECT_EQ(r[4], 0);
    EXPECT_EQ(r[242], 0);
}

TEST_F(HostData, QuoteFieldsOfThirtyTwoBits)
{
    io.answer(kReqSnapshot, [](void* buffer, int, void*) {
        auto* rec = static_cast<unsigned char*>(buffer);
        const int32_t direction = -1, samples = 42;
        const double last = 11, prev = 10;
        std::memcpy(rec + 96, &direction, 4);
        std::memcpy(rec + 100, "\x7f\x7f\x7f\x7f", 4);  // whatever follows the field
        std::memcpy(rec + 436, &samples, 4);
        std::memcpy(rec + 40, &last, 8);
        std::memcpy(rec + 8, &prev, 8);
        return 1;
    });
    FakeCalcEnv f(2);
    Series r = series(2);
    const struct { double n; double want; } cases[] = {{40, -1}, {50, 42}, {7, 11}, {3, 10}, {12, 1}, {14, 0.1}};
    for (const auto& c : cases) {
        Series n = series(2, c.n);
        DynaInfo(&f.env, r.data(), n.data());
        EXPECT_DOUBLE_EQ(r[1], c.want) << c.n;
    }
    Series none = series(2), n18 = series(2, 18);
    DynaInfo(&f.env, none.data(), n18.data());
    EXPECT_TRUE(std::isnan(none[0]));
}

TEST_F(HostData, FinanceSkipsIndexesAndReadsCapitalPerBar)
{
    answerCapital(io, 50000);
    FakeCalcEnv stock(2, "600000", 1);
    Series r = series(2), seven = series(2, 7);
    Finance(&stock.env, r.data(), seven.data());
    EXPECT_DOUBLE_EQ(r[0], 5);
    FakeCalcEnv index(2, "000001", 1);
    Series s = series(2);
    Finance(&index.env, s.data(), seven.data());
    EXPECT_TRUE(std::isnan(s[0]));

    Series c = series(2);
    Capital(&stock.env, c.data());
    EXPECT_DOUBLE_EQ(c[1], 500);
}

TEST_F(HostData, RelativeStrengthAverageAsksTheDailySeries)
{
    io.answer(kReqRelativeStrengthMa, [](void* buffer, int count, void* extra) {
        if (extra == nullptr || *static_cast<int32_t*>(extra) != 4)
            return 0;
        auto* rec = static_cast<unsigned char*>(buffer);
        const int64_t time = 20240103LL * 1000000000LL;
        const double v = 77;
        std::memcpy(rec, &time, 8);
        std::memcpy(rec + 8 + 2 * 8, &v, 8);
        return count > 0 ? 1 : 0;
    });
    FakeCalcEnv f(3);
    f.dailyBars(20240102);
    Series r = series(3), col = series(3, 2);
    f_rpsma(&f.env, r.data(), col.data());
    EXPECT_TRUE(std::isnan(r[0]));
    EXPECT_EQ(r[1], 77);

    Series g1 = series(3, 1), k0 = series(3, 0), s = series(3);
    f_sknum(&f.env, s.data(), g1.data(), k0.data());
    EXPECT_EQ(io.requests(kReqBreadth), 0);
}

TEST_F(HostData, WinnerNeedsTheEnvironmentsState)
{
    FakeCalcEnv f(3);
    f.dailyBars(20240102);
    for (int i = 0; i < 3; ++i)
        setBar(f.bars[i], 10, 12, 11, 100);
    f.env.uuid[0] = 9;
    answerCapital(io, 1000);
    Series x = series(3, 11), out = series(3);
    void* args[] = {x.data()};
    void* outs[] = {out.data()};
    Winner(&f.env, outs, args);
    EXPECT_TRUE(std::isnan(out[2]));
    NotifyDelICalcKernel(&f.env, 0, 0, 0);
    NotifyDelICalcKernel(&f.env, 2, 1, 0);
    Winner(&f.env, outs, args);
    EXPECT_GE(out[2], 1.0);
    NotifyDelICalcKernel(&f.env, 1, 0, 0);
}

TEST_F(HostData, EarlierHoldingsMatchAFreshHistogramPerBar)
{
    const int n = 80;
    FakeCalcEnv f(n);
    f.dailyBars(20230101);
    Series x = series(n);
    for (int i = 0; i < n; ++i) {
        const double mid = 20 + 5 * std::sin(i * 0.2) + (i > 60 ? 8 : 0);  // the range grows late
        setBar(f.bars[i], mid - 0.4, mid + 0.3, mid + 0.1, 1000 + 37 * (i % 11));
        x[i] = mid + 0.05 * (i % 7 - 3);
    }
    answerCapital(io, 20000);
    for (double win : {1.0, 5.0}) {
        Series r = series(n), w = series(n, win);
        PWinner(&f.env, r.data(), w.data(), x.data());
        for (int i = int(win) - 1; i < n; ++i) {
            const int to = i - int(win) + 1;
            double low, high;
            priceRange(f.bars.data(), 0, to, low, high);
            ChipLadder ladder(int(std::nearbyint(low * 100)), int(std::nearbyint(high * 100)), 100);
            for (int k = 0; k <= to; ++k)
                ladder.step(f.bars[k], f.bars[k].dVolume / 20000, true);
            const int idx = std::min<int>(int(std::nearbyint(x[i] * 100)), ladder.hiCell()) - ladder.loCell();
            if (idx >= 0 && ladder.sum(0, idx) > 0) {
                EXPECT_NEAR(r[i], ladder.sum(0, idx) / ladder.total(), 1e-12) << win << " " << i;
            }
        }
    }
}

TEST_F(HostData, TurnoverIndicatorsOnOneBar)
{
    FakeCalcEnv f(1);
    setBar(f.bars[0], 9, 11, 10, 200);
    f.bars[0].dOpen = 8;
    answerCapital(io, 1000);  // turnover 0.2
    Series r = series(1), n = series(1, 5);
    Scrd(&f.env, r.data(), n.data());
    EXPECT_DOUBLE_EQ(r[0], 50 + 50 * 0.2);
    Qsdn(&f.env, r.data());
    EXPECT_DOUBLE_EQ(r[0], 60);
    Cma(&f.env, r.data(), n.data());
    EXPECT_DOUBLE_EQ(r[0], 9);
    Ljwd(&f.env, r.data(), n.data());
    EXPECT_DOUBLE_EQ(r[0], (10 - 9) / 9.0 * 100);
    SYS_ER(&f.env, r.data());
    EXPECT_DOUBLE_EQ(r[0], 0.2);

    FakeCalcEnv g(2);
    setBar(g.bars[0], 9, 11, 10, 200);
    setBar(g.bars[1], 9, 11, 10, 300);
    Series s = series(2), one = series(2, 1);
    Scrd(&g.env, s.data(), one.data());
    EXPECT_DOUBLE_EQ(s[1], 100 * 0.3);  // N = 1 carries nothing
    Cma(&g.env, s.data(), one.data());
    EXPECT_DOUBLE_EQ(s[1], 10);  // the cost restarts at the bar's mid price
}

TEST_F(HostData, FinanceFieldsAndMissingNumbers)
{
    io.answer(kReqStockInfo, [](void* buffer, int, void*) {
        auto* rec = static_cast<unsigned char*>(buffer);
        const double state = 123, eps = 0.5;
        const int32_t listed = 19991110;
        std::memcpy(rec + 148, &state, 8);
        std::memcpy(rec + 388, &eps, 8);
        std::memcpy(rec + 128, &listed, 4);
        return 1;
    });
    io.answer(kReqSnapshot, [](void* buffer, int, void*) {
        const double prev = 10;
        std::memcpy(static_cast<unsigned char*>(buffer) + 8, &prev, 8);
        return 1;
    });
    FakeCalcEnv f(2);
    const struct { long (*fn)(E*, D*, D*); double n; double want; } cases[] = {
        {Finance, 2, 123}, {Finance, 42, 19991110}, {Finance, 9, NaN}, {DynaInfo, 18, NaN},
        {DynaInfo, 39, 20},  // no last price: the previous close over the earnings
        {DynaInfo, 14, 0},
    };
    for (const auto& c : cases) {
        Series r = series(2), n = series(2, c.n);
        c.fn(&f.env, r.data(), n.data());
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(r[0]) && std::isnan(r[1])) << c.n;
        else
            EXPECT_DOUBLE_EQ(r[1], c.want) << c.n;
    }
    FakeCalcEnv none(0);
    Series r = series(0), n = series(0, 2);
    const size_t before = io.log().size();
    Finance(&none.env, r.data(), n.data());
    DynaInfo(&none.env, r.data(), n.data());
    EXPECT_EQ(io.log().size(), before);
}

namespace Tarvo {
long ZS_PRICE(E* e, D* r);
long ZST_VOLUME(E* e, D* r);
}  // namespace Tarvo

// Today's minutes come as the host's bars: the average is the reference
// value, one result per minute in order.
TEST_F(HostData, IntradayAverageReadsTheMinuteBars)
{
    std::vector<tag_HISDAT> minutes(3);
    for (int i = 0; i < 3; ++i) {
        std::memset(&minutes[size_t(i)], 0, sizeof(tag_HISDAT));
        minutes[size_t(i)].dClose = 10 + i;
        minutes[size_t(i)].dRefValue = 9.5 + i;
        minutes[size_t(i)].dVolume = 100 * (i + 1);
    }
    io.answerBars(kPeriodIntraday, minutes);
    FakeCalcEnv f(3);
    Series average = series(3), price = series(3), volume = series(3);
    ZST_AVERAGE(&f.env, average.data());
    ZS_PRICE(&f.env, price.data());
    ZST_VOLUME(&f.env, volume.data());
    EXPECT_EQ(Series(average.begin(), average.begin() + 3), (Series{9.5, 10.5, 11.5}));
    EXPECT_EQ(Series(price.begin(), price.begin() + 3), (Series{10, 11, 12}));
    EXPECT_EQ(Series(volume.begin(), volume.begin() + 3), (Series{100, 200, 300}));
}
