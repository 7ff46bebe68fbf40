// The layout builder's readers of integer and boolean attribute texts. The
// panel attributes it reads through the quote library are tested with that
// library (quote/services/context/tests/panel_attribute_test.cpp).
#include <gtest/gtest.h>

#include <climits>

#include "app/views/layout_xml.h"

TEST(LayoutXmlValues, IntegersAndBooleans) {
  using orvex::views::parseBool;
  using orvex::views::parseInt;
  EXPECT_EQ(parseInt("0x1F"), 31);
  EXPECT_EQ(parseInt("017"), 15);
  EXPECT_EQ(parseInt("-12abc"), -12);
  EXPECT_EQ(parseInt("abc"), 0);
  EXPECT_EQ(parseInt("99999999999"), INT_MAX);
  EXPECT_EQ(parseInt(nullptr), 0);
  for (const char* f : {"", "0", "false", "FaLsE"}) EXPECT_FALSE(parseBool(f)) << f;
  for (const char* t : {"1", "true", "no", "00", " false"}) EXPECT_TRUE(parseBool(t)) << t;
}
