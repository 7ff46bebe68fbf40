// Display texts of quantities, amounts, dates and times in both locales.
#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>

#include "quote/services/number_format.h"

using namespace Orvex;

namespace {

// Lets a test switch the process-wide default locale, which the formatting functions follow, and
// puts the earlier one back in the destructor. The tests that run later do not inherit the last
// locale set here.
class InLocale : public ::testing::Test {
 protected:
  ~InLocale() override { QLocale::setDefault(saved_); }
  void chinese() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
  void english() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

 private:
  // A default-constructed QLocale takes the current default, so this holds the locale from before
  // the test body ran.
  QLocale saved_;
};

// One input with its expected text in the Chinese and the English locale. The texts are UTF-8 and
// go through fromUtf8 before they are compared.
struct Case {
  double v;
  const char* zh;
  const char* en;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// Chinese units change at 1e4, 1e8, 1e12 and 1e16, English ones at each factor of 1000. So 9999 is
// still a plain number in Chinese, but 9.999 thousand in English, which rounds to 10.00K. 4e15 has
// not reached 1e16 and shows as 4000.00万亿. Zero, negative, tiny, huge and NaN inputs all give two
// dashes.
TEST_F(InLocale, MakeVolLadders) {
  const Case cases[] = {
      {0, "--", "--"},
      {-5, "--", "--"},
      {0.00005, "--", "--"},
      {2e20, "--", "--"},
      {kNaN, "--", "--"},
      {999, "999", "999"},
      {9999, "9999", "10.00K"},
      {12345, "1.23万", "12.35K"},
      {234567890, "2.35亿", "234.57M"},
      {5e9, "50.00亿", "5.00B"},
      {3e12, "3.00万亿", "3.00T"},
      {4e15, "4000.00万亿", "4.00P"},
      {5e16, "5.00兆", "50.00P"},
  };
  // The value is printed with each failure, since the line number alone would not tell which case
  // it was.
  for (const Case& c : cases) {
    chinese();
    EXPECT_EQ(MakeVol(c.v), QString::fromUtf8(c.zh)) << c.v;
    english();
    EXPECT_EQ(MakeVol(c.v), QString::fromUtf8(c.en)) << c.v;
  }
}

// Unlike MakeVol, MakeVol2 keeps the sign and shows zero as 0. Its range is narrower: 1.5e10 still
// has a text, 3e10 in either direction gives dashes.
TEST_F(InLocale, SignedQuantities) {
  const Case vol2[] = {
      {-12346, "-1.23万", "-12.35K"}, {-3e10, "--", "--"},    {3e10, "--", "--"},
      {-2e9, "-20.00亿", "-2.00B"},   {-500, "-500", "-500"}, {0, "0", "0"},
      {1.5e10, "150.00亿", "15.00B"}, {kNaN, "--", "--"},
  };
  for (const Case& c : vol2) {
    chinese();
    EXPECT_EQ(MakeVol2(c.v), QString::fromUtf8(c.zh)) << c.v;
    english();
    EXPECT_EQ(MakeVol2(c.v), QString::fromUtf8(c.en)) << c.v;
    EXPECT_EQ(MakeVol3(c.v), MakeVol2(c.v)) << "other locales take MakeVol2 as it is";
  }
  // In Chinese MakeVol3 adds 股 and MakeVol4 adds 手 after the unit. MakeVol4 adds it even after the
  // dashes for zero; in English it adds nothing.
  chinese();
  EXPECT_EQ(MakeVol3(500), QString::fromUtf8("500股"));
  EXPECT_EQ(MakeVol3(-12346), QString::fromUtf8("-1.23万股"));
  EXPECT_EQ(MakeVol3(3e8), QString::fromUtf8("3.00亿股"));
  EXPECT_EQ(MakeVol4(0), QString::fromUtf8("--手"));
  EXPECT_EQ(MakeVol4(12345), QString::fromUtf8("1.23万手"));
  english();
  EXPECT_EQ(MakeVol4(12345), QString("12.35K"));
}

// These functions share the number texts but differ in what they turn into dashes. Zero shows the
// difference: MakeJE and MakeJE2 give dashes, MakeJE5 gives 0.00 and also accepts negative
// amounts.
TEST_F(InLocale, AmountFilters) {
  chinese();
  EXPECT_EQ(MakeJE(0), "--");
  EXPECT_EQ(MakeJE(kNaN), "--");
  EXPECT_EQ(MakeJE(12345), QString::fromUtf8("1.23万"));
  EXPECT_EQ(MakeJE2(-1), "--");
  EXPECT_EQ(MakeJE2(0), "--") << "MakeVol of zero";
  EXPECT_EQ(MakeJE3(0.00001), "--");
  EXPECT_EQ(MakeJE3(2e15), "--");
  EXPECT_EQ(MakeJE5(0), "0.00");
  EXPECT_EQ(MakeJE5(kInf), "--");
  EXPECT_EQ(MakeJE5(-kInf), "--");
  EXPECT_EQ(MakeJE5(-12346), QString::fromUtf8("-1.23万"));
  // The argument of MakeGB counts in ten-thousands, so 1 is shown as 1.00万. Values below one, such
  // as 0.5, and very large ones give dashes.
  EXPECT_EQ(MakeGB(0.5), "--");
  EXPECT_EQ(MakeGB(1), QString::fromUtf8("1.00万"));
  EXPECT_EQ(MakeGB(2e12), "--");
}

// The number is padded on the left to five characters, and decimals give way as the whole part
// grows: 1.50, 123.4, 5000. The unit follows the padded field. 123456 is 12.3456万, shown as 12.35,
// but 123.456K, shown as 123.5.
TEST_F(InLocale, MakeJE4KeepsAboutFourDigitsInAFieldOfFive) {
  const Case cases[] = {
      {5e12, " 5.00万亿", " 5.00T"},
      {1.5, " 1.50", " 1.50"},
      {-1.5, "-1.50", "-1.50"},
      {123.4, "123.4", "123.4"},
      {5000, " 5000", " 5.00K"},
      {123456, "12.35万", "123.5K"},
      {2.5e7, " 2500万", "25.00M"},
      {3e9, "30.00亿", " 3.00B"},
      {5e11, " 5000亿", "500.0B"},
      {2e15, "--", "--"},
      {kNaN, "--", "--"},
  };
  for (const Case& c : cases) {
    chinese();
    EXPECT_EQ(MakeJE4(c.v), QString::fromUtf8(c.zh)) << c.v;
    english();
    EXPECT_EQ(MakeJE4(c.v), QString::fromUtf8(c.en)) << c.v;
  }
}

// The format type picks the parts of the date: 1 to 3 a single part, 4 year and month, 5 month and
// day, 6 all three. Type 0 gives the same text as 5. A date that is not in the calendar gives an
// empty text.
TEST(DateTexts, ByFormatType) {
  using T = DateFormatType;
  EXPECT_EQ(GetCPTDateStr(20240229, T(6)), QString::fromUtf8("2024年02月29日"));
  EXPECT_EQ(GetCPTDateStr(20240229, T(1)), QString::fromUtf8("2024年"));
  EXPECT_EQ(GetCPTDateStr(20240229, T(2)), QString::fromUtf8("02月"));
  EXPECT_EQ(GetCPTDateStr(20240229, T(3)), QString::fromUtf8("29日"));
  EXPECT_EQ(GetCPTDateStr(20240229, T(4)), QString::fromUtf8("2024年02月"));
  EXPECT_EQ(GetCPTDateStr(20240229, T(5)), QString::fromUtf8("02月29日"));
  EXPECT_EQ(GetCPTDateStr(20240229, T(0)), QString::fromUtf8("02月29日"));
  EXPECT_EQ(GetCPTDateStr(20230229, T(6)), QString()) << "no 29 February in 2023";

  // A quote time is one decimal number, yyyymmddhhmmssmmm. The date is moved up nine digits, the
  // hour seven, the minute five and the second three, which makes 20240305090507042.
  const QuoteTime t = 20240305LL * 1000000000LL + 9 * 10000000LL + 5 * 100000LL + 7 * 1000 + 42;
  EXPECT_EQ(GetWexaDateStr(t, T(6)), QString::fromUtf8("2024年03月05日"));
  EXPECT_EQ(GetWexaDateStr(t, T(4)), QString::fromUtf8("2024年03月"));
  EXPECT_EQ(GetWexaDateStr(t, T(1)), QString::fromUtf8("2024年"));
  EXPECT_EQ(GetWexaDateStr(t, T(2)), QString::fromUtf8("03月"));
  EXPECT_EQ(GetWexaDateStr(t, T(3)), QString::fromUtf8("05日"));
  EXPECT_EQ(GetWexaDateStr(t, T(5)), QString::fromUtf8("03月05日"));
  // The first flag adds seconds, the second milliseconds. Milliseconds need the seconds too:
  // asking for them alone still gives 09:05.
  EXPECT_EQ(GetWexaTimeStr(t, false, true), "09:05");
  EXPECT_EQ(GetWexaTimeStr(t, true, false), "09:05:07");
  EXPECT_EQ(GetWexaTimeStr(t, true, true), "09:05:07.042");
}

// The number counts minutes from midnight: 570 is 9 × 60 + 30, and 1500 loses one day of 1440 and
// leaves 60. Seconds appear when a second argument is passed.
TEST(DateTexts, MinuteOfDayTimes) {
  EXPECT_EQ(GetCPTTimeStr(1500), "01:00") << "past midnight wraps";
  EXPECT_EQ(GetCPTTimeStr(570), "09:30");
  EXPECT_EQ(GetCPTTimeStr(0), "00:00");
  EXPECT_EQ(GetCPTTimeStr(899, 5), "14:59:05");
}
