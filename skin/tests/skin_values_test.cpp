/*
 * Pins how skin texts become integers, booleans and colours, checking each parser against literal
 * results and giving null to the integer and boolean ones. Integer cases are also compared with
 * strtol in base 0, so the table and the C library have to agree.
 */
#include "skin/skin_values.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace OrvexSkin;

// The prefix picks the base: "010" is octal 8, while "08" stops at the 8, no octal digit, and
// gives 0.
TEST(SkinValues, IntegersReadAsCLiterals) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"010", 8},  {"08", 0},    {"0x10", 16}, {"42", 42}, {"-7", -7},
               {" 12", 12}, {"12px", 12}, {"", 0},      {"abc", 0}, {"0X1f", 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(parseInt(c.text), c.expected) << c.text;
    EXPECT_EQ(parseInt(c.text), static_cast<int>(std::strtol(c.text, nullptr, 0))) << c.text;
  }
  EXPECT_EQ(parseInt(nullptr), 0);
}

TEST(SkinValues, BooleansFalseOnlyForEmptyZeroOrFalse) {
  for (const char* no : {"", "0", "false", "FALSE", "False", "fAlSe"})
    EXPECT_FALSE(parseBool(no)) << no;
  for (const char* yes : {"1", "true", "00", "no", "off", " 0", "false "})
    EXPECT_TRUE(parseBool(yes)) << yes;
  EXPECT_FALSE(parseBool(nullptr));
}

TEST(SkinValues, ColoursAreHexadecimalArgb) {
  EXPECT_EQ(parseColor("FF102030").rgba(), 0xFF102030u);
  EXPECT_EQ(parseColor("FF102030").alpha(), 255);
  // Six digits leave the alpha at 0: fully transparent.
  EXPECT_EQ(parseColor("102030").rgba(), 0x00102030u);
  EXPECT_EQ(parseColor("102030").alpha(), 0);
  EXPECT_EQ(parseColor("0xFF102030").rgba(), parseColor("FF102030").rgba());
  // Nine or more digits keep the low 32 bits, as strtoul would.
  EXPECT_EQ(parseColor("1FF102030").rgba(), 0xFF102030u);
  EXPECT_EQ(parseColor("80abcdefZZ").rgba(), 0x80ABCDEFu);
  EXPECT_EQ(parseColor("zz").rgba(), 0u);
  // A text without digits gives colour 0 yet counts as valid, so isValid() does not tell a bad
  // text.
  EXPECT_TRUE(parseColor("zz").isValid());
}
