// Runs of blocks of the averages' recursion, four at a time where the
// processor allows, against one block after another: the same blocks
// taken, the same bits, nothing written past them.

#include "formula/functions/running_sums.h"
#include "formula/functions/calc_frame.h"
#include "formula/functions/moving_averages.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace Tarvo;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSentinel = -12345.678;
// Three groups of four blocks, 12 blocks or 96 bars, so a run can stop in the first group, the
// middle one or the last.
constexpr int kRunBlocks = 3 * kGroupBlocks;

struct BlockOutcome {
    int blocks;
    double prev;
    std::vector<double> y;
};

// Runs one implementation over a fresh output filled with the sentinel. The start value goes in
// through o.prev, where f leaves the value the chain has reached, so the caller's prev stays
// unchanged.
BlockOutcome runBlocks(detail::BlockRun f, const std::vector<double>& x, int blocks, double prev, const Smoothing& k)
{
    BlockOutcome o{0, prev, std::vector<double>(x.size(), kSentinel)};
    o.blocks = f(o.y.data(), x.data(), blocks, o.prev, k);
    return o;
}

// Compares bit patterns because == would take 0.0 and -0.0 as equal and a NaN as different from
// itself.
bool sameBlockBits(double a, double b) { return bitsOf(a) == bitsOf(b); }

// One input to try: shape edits the generated prices in place, and taken is the count of blocks
// expected before the run stops. With blocks of 8 bars, an invalid bar 19 lies in block 2 (bars 16
// to 23), so two blocks are taken.
struct BlockCase {
    const char* name;
    double prev;
    int blocks;  // asked for
    std::function<void(std::vector<double>&)> shape;
    int taken;
};

}  // namespace

TEST(BlockRun, TakesWhatOneBlockAfterAnotherTakesWithItsBits)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> walk(-0.3, 0.3);
    const BlockCase cases[] = {
        {"prices", 30.0, kRunBlocks, [](std::vector<double>&) {}, kRunBlocks},
        {"fewer blocks asked for", 30.0, kGroupBlocks, [](std::vector<double>&) {}, kGroupBlocks},
        {"an invalid bar in the third block", 30.0, kRunBlocks,
         [](std::vector<double>& x) { x[19] = invalidValue(); }, 2},
        {"an invalid bar in the second group", 30.0, kRunBlocks,
         [](std::vector<double>& x) { x[5 * kStepBars + 7] = invalidValue(); }, 5},
        {"an invalid bar in the last block", 30.0, kRunBlocks,
         [](std::vector<double>& x) { x[kRunBlocks * kStepBars - 1] = invalidValue(); }, kRunBlocks - 1},
        {"an infinite bar in the first", 30.0, kRunBlocks, [](std::vector<double>& x) { x[3] = kInf; }, 0},
        {"a sum that overflows in the fourth", 30.0, kRunBlocks,
         [](std::vector<double>& x) { x[24] = x[25] = DBL_MAX; }, 3},
        {"an invalid start", invalidValue(), kRunBlocks, [](std::vector<double>&) {}, 0},
        {"an infinite start", -kInf, kRunBlocks, [](std::vector<double>&) {}, 0},
        {"huge values either way", 1e300, kRunBlocks,
         [](std::vector<double>& x) {
             // The largest magnitude, at bar 95, is about 1.46e301, so sums over a block stay far
             // below the overflow limit and no block is refused.
             for (size_t i = 0; i < x.size(); ++i)
                 x[i] = (i % 3 ? 1e300 : -1e300) * (1 + double(i) / 7);
         },
         kRunBlocks},
        {"tiny values", 1e-300, kRunBlocks,
         [](std::vector<double>& x) {
             // The nonzero values, up to 4e-310, are subnormal, so an implementation that flushed
             // them to zero would differ in its bits.
             for (size_t i = 0; i < x.size(); ++i)
                 x[i] = 1e-310 * double(i % 5);
         },
         kRunBlocks},
    };
    // For EMA of period n, keep is (n - 1)/(n + 1) and the input's share 2/(n + 1): 12 gives 11/13
    // and 2/13, and 0.5 gives -1/3 and 4/3, a chain with a negative factor. For SMA of period n
    // and weight m they are (n - m)/n and m/n.
    const Smoothing factors[] = {
        {11.0 / 13, 2.0 / 13}, {25.0 / 27, 2.0 / 27}, {8.0 / 10, 2.0 / 10},  // EMA 12, 26, 9
        {2.0 / 3, 1.0 / 3},    {23.0 / 24, 1.0 / 24},                       // SMA 3 and 24, weight 1
        {0.0, 1.0},            {-1.0 / 3, 4.0 / 3},                         // EMA of periods 1 and 0.5
    };
    const detail::BlockRun sideBySide = detail::blockRunSideBySide();
    if (!sideBySide)
        std::printf("this processor runs the blocks one by one only\n");
    int checked = 0;
    for (const BlockCase& c : cases) {
        std::vector<double> x(kRunBlocks * kStepBars);
        double p = 30;
        for (double& v : x)
            v = p = std::round((p + walk(rng)) * 100) / 100;
        c.shape(x);
        for (const Smoothing& k : factors) {
            SCOPED_TRACE(std::string(c.name) + ", keep " + std::to_string(k.keep));
            // One block after another is eightSteps while stepFinite holds.
            std::vector<double> y(x.size(), kSentinel);
            double prev = c.prev;
            int b = 0;
            // The check has to come before the step: it looks at the start value and the block's
            // inputs, and a block that fails must leave the output untouched.
            for (; b < c.blocks && stepFinite(prev, x.data() + b * kStepBars); ++b)
                prev = eightSteps(y.data() + b * kStepBars, x.data() + b * kStepBars, prev, k);
            ASSERT_EQ(b, c.taken);
            if (b > 0) {
                EXPECT_TRUE(sameBlockBits(prev, y[size_t(b * kStepBars - 1)]));
            }
            for (const detail::BlockRun f : {detail::blockRunOneByOne, sideBySide, &blockRun}) {
                if (!f)
                    continue;
                const BlockOutcome got = runBlocks(f, x, c.blocks, c.prev, k);
                ASSERT_EQ(got.blocks, c.taken);
                EXPECT_TRUE(sameBlockBits(got.prev, prev)) << got.prev << " against " << prev;
                // Covers the whole output and not just the blocks taken: past them y still holds
                // the sentinel, so a write beyond the stop shows as a difference.
                for (size_t i = 0; i < x.size(); ++i) {
                    ASSERT_TRUE(sameBlockBits(got.y[i], y[i])) << "bar " << i << ": " << got.y[i] << " against "
                                                                << y[i];
                }
                ++checked;
            }
        }
    }
    // 11 cases by 7 factors by the two implementations that need no special processor make 154;
    // the side-by-side one raises the count to 231.
    EXPECT_GE(checked, int(std::size(cases) * std::size(factors) * 2));
}

// A recursion that grows (SMA with a weight past twice its period) runs
// its chain to infinity inside a group whose inputs are all finite: the
// blocks up to it are taken, as one block after another takes them.
TEST(BlockRun, StopsWhereAGrowingChainOverflowsInsideAGroup)
{
    const Smoothing grows(-2.0, 3.0);  // 256 times per block
    // The largest double is about 1.8e308. From 1e305 the tenth doubling gives 1.02e308 and the
    // eleventh overflows, at bar 10 in block 1; from 1e295 the 45th overflows, at bar 44 in block
    // 5. The block where it happens still counts, since its start and inputs were finite, which
    // gives 2 and 6.
    struct Case {
        const char* name;
        double prev;
        int taken;
    } cases[] = {{"in the first group", 1e305, 2}, {"in the second group", 1e295, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x(kRunBlocks * kStepBars);
        // Inputs run from 30 to 31.5, so nothing but the chain itself can end the run.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = 30 + double(i % 7) / 4;
        std::vector<double> y(x.size(), kSentinel);
        double prev = c.prev;
        int b = 0;
        for (; b < kRunBlocks && stepFinite(prev, x.data() + b * kStepBars); ++b)
            prev = eightSteps(y.data() + b * kStepBars, x.data() + b * kStepBars, prev, grows);
        ASSERT_EQ(b, c.taken);
        for (const detail::BlockRun f : {detail::blockRunOneByOne, detail::blockRunSideBySide(), &blockRun}) {
            if (!f)
                continue;
            const BlockOutcome got = runBlocks(f, x, kRunBlocks, c.prev, grows);
            ASSERT_EQ(got.blocks, c.taken);
            EXPECT_TRUE(sameBlockBits(got.prev, prev)) << got.prev << " against " << prev;
            for (size_t i = 0; i < x.size(); ++i)
                ASSERT_TRUE(sameBlockBits(got.y[i], y[i])) << "bar " << i << ": " << got.y[i] << " against " << y[i];
        }
    }
}

TEST(BlockRun, LooksAheadOnlyOverWholeGroupsWhoseParametersHold)
{
    const auto heldUpTo = [](int last) { return [last](int b) { return b < last; }; };
    // With numbers set the predicate does not matter: in the third case it holds nowhere and the
    // ten groups are still given, the 7 spare bars dropped. Otherwise a group counts only when its
    // four blocks hold: held below 7 covers blocks 0 to 3 but fails at block 7, giving one group,
    // and held below 3 gives none. The look-ahead stops at four groups even when more would hold.
    struct {
        int bars;
        bool numbers;
        int heldBefore;  // held(b) for b below this
        int blocks;
    } const cases[] = {
        {kGroupBars - 1, true, 99, 0},
        {kGroupBars, true, 99, kGroupBlocks},
        {10 * kGroupBars + 7, true, 0, 10 * kGroupBlocks},
        {10 * kGroupBars, false, 99, 4 * kGroupBlocks},  // looks a few groups ahead at most
        {10 * kGroupBars, false, 7, kGroupBlocks},
        {10 * kGroupBars, false, 3, 0},
        {2 * kGroupBars, false, 99, 2 * kGroupBlocks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bars " + std::to_string(c.bars) + ", held below " + std::to_string(c.heldBefore));
        const int blocks = c.numbers ? heldBlocks<true>(c.bars, heldUpTo(c.heldBefore))
                                     : heldBlocks<false>(c.bars, heldUpTo(c.heldBefore));
        EXPECT_EQ(blocks, c.blocks);
    }
}

// EMA and SMA with their parameters given per bar take the runs of blocks
// while the parameters hold: where they hold throughout, the bits of the
// number road; where they change, the bar-by-bar recursion within rounding.
TEST(BlockRun, ParametersPerBarTakeTheSameBlocksAsNumbers)
{
    const int count = 1000;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> walk(-0.3, 0.3);
    std::vector<double> x(static_cast<size_t>(count));
    double p = 30;
    for (double& v : x)
        v = p = std::round((p + walk(rng)) * 100) / 100;
    // Invalid bars: before the first valid one, alone, and a run of them.
    for (int i : {0, 1, 2, 77, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 640})
        x[size_t(i)] = invalidValue();

    const auto whole = [&](const std::function<void(const Frame&, double*)>& fn) {
        std::vector<double> y(size_t(count), kSentinel);
        fn(Frame{count, 0, true}, y.data());
        return y;
    };
    const std::vector<double> twelve(size_t(count), 12.0), six(size_t(count), 6.0), one(size_t(count), 1.0);
    const auto expectSameBits = [&](const std::vector<double>& a, const std::vector<double>& b, const char* what) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(sameBlockBits(a[size_t(i)], b[size_t(i)])) << what << ", bar " << i << ": " << a[size_t(i)]
                                                                   << " against " << b[size_t(i)];
        }
    };
    expectSameBits(whole([&](const Frame& f, double* y) { expma(f, y, x.data(), twelve.data()); }),
                   whole([&](const Frame& f, double* y) { expmaNumberPeriod(f, y, x.data(), twelve.data()); }),
                   "EMA 12");
    expectSameBits(whole([&](const Frame& f, double* y) { sma(f, y, x.data(), six.data(), one.data()); }),
                   whole([&](const Frame& f, double* y) { smaNumbers(f, y, x.data(), six.data(), one.data()); }),
                   "SMA 6, 1");

    // The period 12 to bar 499, then 26; the weight 1 to bar 599, then 2.
    std::vector<double> period(twelve), weight(one);
    // From bar 500 the EMA factors go from 11/13 and 2/13 to 25/27 and 2/27; from bar 600 those of
    // SMA go from 5/6 and 1/6 to 4/6 and 2/6.
    std::fill(period.begin() + 500, period.end(), 26.0);
    std::fill(weight.begin() + 600, weight.end(), 2.0);
    const std::vector<double> ema = whole([&](const Frame& f, double* y) { expma(f, y, x.data(), period.data()); });
    const std::vector<double> smaw =
        whole([&](const Frame& f, double* y) { sma(f, y, x.data(), six.data(), weight.data()); });
    // EMA keeps its value over an invalid bar; SMA gives none there and
    // starts again from the next input.
    double e = invalidValue(), s = invalidValue();
    for (int i = 0; i < count; ++i) {
        const double v = x[size_t(i)], n = period[size_t(i)], m = weight[size_t(i)];
        // Bars 0 to 2 are invalid, so e stays NaN through them and the chain starts at bar 3 with
        // that bar's input.
        if (std::isnan(e))
            e = v;
        else if (!std::isnan(v))
            e = (n - 1) / (n + 1) * e + 2 / (n + 1) * v;
        // After the lone invalid bar 77, s is NaN and bar 78 takes its input unchanged as the new
        // start.
        if (std::isnan(v))
            s = invalidValue();
        else
            s = std::isnan(s) ? v : (6 - m) / 6 * s + m / 6 * v;
        for (const auto& [got, want, what] : {std::tuple{ema[size_t(i)], e, "EMA"}, {smaw[size_t(i)], s, "SMA"}}) {
            // A NaN is near nothing, itself included, so invalid bars are tested apart. For the
            // rest the tolerance is relative, about 3e-11 at a value of 30, and needs a positive
            // want; equal bits are not asked for, because this loop may round its factors and
            // products in another order than the functions do.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << what << ", bar " << i;
            else
                EXPECT_NEAR(got, want, 1e-12 * want) << what << ", bar " << i;
        }
    }
}
