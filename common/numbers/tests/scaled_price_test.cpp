// Prices to scaled integers: nearest count, halves away from zero, the
// double standing for the decimal text it was read from; a refusal for
// what has no count.
#include "common/numbers/scaled_price.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using orvex::numbers::scaledPrice;
using orvex::numbers::scaledPrice32;

TEST(ScaledPriceTest, NearestCountOfTheDecimalsItWasWrittenWith) {
  struct Case {
    double price;
    int decimals;
    int64_t expected;
  } cases[] = {
      {10.29, 4, 102900},  // 10.29 x 10000 is 102899.99999999999 as a double
      {2.653, 4, 26530},   {35.64, 4, 356400},   {0.001, 4, 10},      {-1.23, 4, -12300},
      {9.87659, 4, 98766}, {10.25, 4, 102500},   {0.0, 4, 0},         {-0.0, 4, 0},
      // Halves: away from zero, as the text says, whichever side of the
      // half the double lies.
      {0.00005, 4, 1},     {-0.00005, 4, -1},    {0.00015, 4, 2},     {1.00005, 4, 10001},
      {-2.00035, 4, -20004}, {2.5, 0, 3},        {-2.5, 0, -3},       {0.0004999, 4, 5},
      {1.005, 3, 1005},    {1.001, 3, 1001},     {10.29, 3, 10290},   {100.35, 2, 10035},
      // Large but within 64 bits.
      {9e14, 4, 9000000000000000000},          {123456789.0123, 4, 1234567890123},
  };
  for (const Case& c : cases) EXPECT_EQ(scaledPrice(c.price, c.decimals), c.expected) << c.price << " at " << c.decimals;
}

TEST(ScaledPriceTest, RefusesWhatHasNoCount) {
  const double refused[] = {std::nan(""), -std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e15, -1e15, 1e300};
  for (double price : refused) EXPECT_FALSE(scaledPrice(price, 4)) << price;
  EXPECT_FALSE(scaledPrice(1.0, -1));
  EXPECT_FALSE(scaledPrice(1.0, 19));
  // The packed records' 32 bits: the bound itself and no further.
  EXPECT_EQ(scaledPrice32(214748.3647, 4), INT32_MAX);
  EXPECT_EQ(scaledPrice32(-214748.3648, 4), INT32_MIN);
  EXPECT_FALSE(scaledPrice32(214748.3648, 4));
  EXPECT_FALSE(scaledPrice32(1e12, 4));
  EXPECT_FALSE(scaledPrice32(std::nan(""), 4));
}

// Every price of up to four decimals below 200 gives its own count, and
// every five-decimal price below 20 the count its text rounds to, halves
// away from zero, computed from the digits of the text alone.
TEST(ScaledPriceTest, EveryWrittenPriceOfARangeGivesItsCount) {
  char text[32];
  int wrong = 0;
  for (int64_t n = 0; n < 2000000 && wrong < 5; ++n) {
    std::snprintf(text, sizeof text, "%lld.%04lld", (long long)(n / 10000), (long long)(n % 10000));
    const double price = std::strtod(text, nullptr);
    if (scaledPrice(price, 4) != n || scaledPrice(-price, 4) != -n) {
      ADD_FAILURE() << text;
      ++wrong;
    }
  }
  for (int64_t n = 0; n < 2000000 && wrong < 5; ++n) {
    std::snprintf(text, sizeof text, "%lld.%05lld", (long long)(n / 100000), (long long)(n % 100000));
    const double price = std::strtod(text, nullptr);
    const int64_t expected = (n + 5) / 10;
    if (scaledPrice(price, 4) != expected || scaledPrice(-price, 4) != -expected) {
      ADD_FAILURE() << text;
      ++wrong;
    }
  }
}

}  // namespace
