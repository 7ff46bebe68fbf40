/*
 * Pins the edge cases of the numeric helpers: rounding, the constant-array check, the searches for
 * valid and invalid values, index codes and tolerant comparisons. The tests share no state, so
 * they can run in any order. The table-driven ones print the failing input.
 */
#include "formula/functions/calc_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Tarvo;

TEST(CalcFrame, Double2IntRoundsHalfToEven)
{
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, where adding 0.5 and truncating
    // would give 3 for 2.5.
    const struct { double in; int out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {4.5, 4},
        {2.4999, 2}, {-2.6, -3}, {123456.7, 123457}, {-2147483647.0, -2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(double2int(c.in), c.out) << c.in;
}

TEST(CalcFrame, ArrayIsSameRejectsNaNAnywhere)
{
    const double nan = invalidValue();
    // 1e-7 apart still counts as the same, while 0.1 apart in differ does not.
    const double same[] = {5, 5.0000001, 5};
    const double gap[] = {5, nan, 5};
    const double first[] = {nan};
    const double differ[] = {5, 5.1};
    EXPECT_TRUE(array_is_same(same, 3));
    EXPECT_FALSE(array_is_same(gap, 3));
    // Even a lone NaN fails, though one finite value or an empty array passes.
    EXPECT_FALSE(array_is_same(first, 1));
    EXPECT_FALSE(array_is_same(differ, 2));
    EXPECT_TRUE(array_is_same(differ, 1));
    EXPECT_TRUE(array_is_same(differ, 0));
}

TEST(CalcFrame, KernelInvalidPatternCountsAsInvalid)
{
    double allOnes;
    std::memset(&allOnes, 0xff, sizeof allOnes);
    const double x[] = {allOnes, 1.0};
    EXPECT_EQ(firstValid(x, 2), 1);
    // With no valid value in range the result is the count, here 1.
    EXPECT_EQ(firstValid(x, 1), 1);
}

TEST(CalcFrame, FirstInvalidFindsTheFirstNonFiniteValue)
{
    // Every kind of invalid value, alone or after another, at places in and
    // across the blocks the search takes, from starts on and off them.
    double allOnes;
    std::memset(&allOnes, 0xff, sizeof allOnes);
    const double bad[] = {invalidValue(), -invalidValue(), INFINITY, -INFINITY, allOnes};
    const int count = 300;
    for (const double b : bad) {
        for (int at : {0, 1, 63, 64, 65, 127, 128, 130, 191, 255, 256, 299}) {
            for (int from : {0, 1, 5, 64, 129}) {
                std::vector<double> x(count);
                for (int i = 0; i < count; ++i)
                    x[size_t(i)] = 1e300 * ((i % 7) - 3.0) + i;  // large, finite
                x[size_t(at)] = b;
                // A second invalid value must not hide the first; it becomes the answer when from
                // lies between the two.
                if (at + 40 < count)
                    x[size_t(at + 40)] = invalidValue();
                // A plain scan gives the expected index, or count when nothing invalid remains.
                int want = count;
                for (int i = from; i < count && want == count; ++i)
                    if (!std::isfinite(x[size_t(i)]))
                        want = i;
                EXPECT_EQ(firstInvalid(x.data(), from, count), want) << b << " at " << at << " from " << from;
                if (from < at) {  // none before it
                    // The range ends just before the bad value, so the end itself comes back.
                    EXPECT_EQ(firstInvalid(x.data(), from, at), at) << b << " at " << at << " from " << from;
                }
            }
        }
    }
}

TEST(CalcFrame, IndexCodes)
{
    // The market matters: 000001 is an index in market 1 but not in 0.
    const struct { const char* code; int market; bool index; } cases[] = {
        {"000001", 1, true},  {"600000", 1, false}, {"399001", 0, true}, {"000001", 0, false},
        {"880001", 1, true},  {"880001", 0, true},  {"777000", 1, true}, {"990000", 0, true},
        {"999001", 1, true},  {"300750", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testzs(c.code, c.market), c.index) << c.code << " " << c.market;
}

TEST(CalcFrame, ToleranceComparisons)
{
    // A gap of 1e-7 counts as equal, one of 1e-5 as less.
    EXPECT_FALSE(isLess(1.0, 1.0000001));
    EXPECT_TRUE(isLess(1.0, 1.00001));
    EXPECT_TRUE(isZero(9e-7));
    EXPECT_FALSE(isLess(invalidValue(), 1.0));
}
