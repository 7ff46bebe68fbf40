// Decimal: exact sums of the amounts an answer carries, rounding halves away
// from zero, and no value for a text that holds no finite number. Sums and
// roundings are checked against Python's decimal module as well.
#include "common/numbers/decimal.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <random>
#include <string>
#include <vector>

namespace {

using orvex::numbers::Decimal;

// For texts a test expects to be valid. A refused one is recorded as a failure and 0 stands in, so
// the remaining cases still run and no empty optional is read.
Decimal number(const char* text) {
  const std::optional<Decimal> value = Decimal::parse(text);
  EXPECT_TRUE(value) << text;
  return value.value_or(Decimal());
}

// The operands have more digits than a double holds, or fractions such as 0.1 that binary cannot
// store. Adding 0.01 to 99999999999999999999.99 must carry through every digit.
TEST(DecimalTest, SumsAndDifferencesAreExactToTheLastDigit) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    int decimals;
    const char* expected;
  } cases[] = {
      // Doubles give 24691357802469134336.00.
      {"12345678901234567890", '+', "12345678901234567890", 2, "24691357802469135780.00"},
      {"99999999999999999999.99", '+', "0.01", 2, "100000000000000000000.00"},
      {"0.1", '+', "0.2", 2, "0.30"},
      {"1000.50", '-', "200.25", 2, "800.25"},
      {"187311.00", '-', "51450.00", 2, "135861.00"},
      {"0.1", '-', "0.3", 1, "-0.2"},
      {"5000", '*', "0.49", 2, "2450.00"},
      {"5000", '*', "10.29", 2, "51450.00"},
      {"123456789012345678", '*', "100", 0, "12345678901234567800"},
      {"-1.5", '*', "-1.5", 3, "2.250"},
  };
  for (const Case& c : cases) {
    const Decimal a = number(c.a), b = number(c.b);
    // Any op other than '+' and '-' multiplies.
    const Decimal result = c.op == '+' ? a + b : c.op == '-' ? a - b : a * b;
    EXPECT_EQ(result.fixed(c.decimals), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

// 2.675 at two places becomes 267.5, rounds to 268 and prints as 2.68; a double would already lie
// below the half. -0.001 rounds to a negative zero, whose sign is dropped before the zeros are
// padded in.
TEST(DecimalTest, FixedRoundsHalvesAwayFromZeroAndNeverWritesMinusZero) {
  struct Case {
    const char* text;
    int decimals;
    const char* expected;
  } cases[] = {{"0.125", 2, "0.13"},     {"-0.125", 2, "-0.13"}, {"2.675", 2, "2.68"},   {"1.005", 2, "1.01"},
               {"0.124999", 2, "0.12"},  {"-0.001", 2, "0.00"},  {"-0", 2, "0.00"},     {"0.5", 0, "1"},
               {"-0.5", 0, "-1"},        {"7", 3, "7.000"},      {"0.0001", 4, "0.0001"}, {"1e3", 1, "1000.0"},
               {"-12.3456", 3, "-12.346"}, {".5", 2, "0.50"},    {"5.", 1, "5.0"},       {"+2.5", 0, "3"}};
  for (const Case& c : cases) EXPECT_EQ(number(c.text).fixed(c.decimals), c.expected) << c.text;
}

// The texts fail at different steps: "12a" and "1 " stop before their end, 1e999 is out of range,
// and 1e30 is a good number that reaches the bound. "+-1" needs parse's own check, since "-1"
// would be accepted once the plus is taken off.
TEST(DecimalTest, TextsWithoutAFiniteNumberHaveNoValue) {
  for (const char* text : {"", "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "1e999", "-1e999", "1e-999", " 1",
                           "1 ", "abc", "12a", "--1", "+-1", "-+1", "++1", "e5", ".", "-", "1.2.3", "1e5e5", "0x1A",
                           "1,000", "1e30", "-1e30", "1000000000000000000000000000000", "\xef\xbc\x91"})
    EXPECT_FALSE(Decimal::parse(text)) << '"' << text << '"';
  // Just below the bound still counts.
  EXPECT_EQ(number("999999999999999999999999999999.99").fixed(2), "999999999999999999999999999999.99");
}

TEST(DecimalTest, QuotientsAndScaledCounts) {
  // A zero divisor gives an empty optional, not an infinity or an exception.
  EXPECT_FALSE(number("1").dividedBy(number("0")));
  EXPECT_EQ(number("0.49").dividedBy(number("9.80"))->fixed(6), "0.050000");
  EXPECT_EQ((number("2").dividedBy(number("3"))->fixed(2)), "0.67");
  EXPECT_EQ(number("10.29").scaled(4), 102900);
  // The count is -0.5, a half, which goes away from zero to -1.
  EXPECT_EQ(number("-0.00005").scaled(4), -1);
  // Scaled by 10^4 this is exactly the largest int64_t; the next line is one count more and must
  // be refused, not clamped.
  EXPECT_EQ(number("922337203685477.5807").scaled(4), INT64_MAX);
  EXPECT_FALSE(number("922337203685477.5808").scaled(4));
  EXPECT_EQ(number("-3.7").abs().fixed(1), "3.7");
  EXPECT_EQ(number("-3.7").sign(), -1);
  EXPECT_EQ(Decimal().sign(), 0);
  EXPECT_TRUE(number("0.30") == number("0.1") + number("0.2"));
  EXPECT_TRUE(number("-1") < number("0.5"));
}

TEST(DecimalTest, DoublesStandForTheirShortestText) {
  // At 18 places the binary error of the double would show; only zeros after 10.29 prove that the
  // shortest text was taken.
  EXPECT_EQ(Decimal::ofDouble(10.29)->fixed(18), "10.290000000000000000");
  EXPECT_EQ(Decimal::ofDouble(1e-5)->fixed(5), "0.00001");
  // The sign of a negative zero must not reach the output.
  EXPECT_EQ(Decimal::ofDouble(-0.0)->fixed(2), "0.00");
  EXPECT_FALSE(Decimal::ofDouble(std::nan("")));
  // Finite, yet far above the bound of 10^30 that parse sets.
  EXPECT_FALSE(Decimal::ofDouble(1e300));
}

// Random amounts of up to 20 integer digits and 0 to 4 decimals, summed,
// subtracted and multiplied, then rounded to 2 decimals: the same as
// Python's decimal module computes with ROUND_HALF_UP (halves away from
// zero) at 60 digits.
TEST(DecimalTest, AgreesWithPythonsDecimalModule) {
  // The fixed seed gives the same 600 cases on each run, so a failure can be repeated. Plain
  // remainders are used because the standard distributions may differ between libraries.
  std::mt19937_64 random(20240617);
  const auto amount = [&] {
    std::string text = random() % 3 == 0 ? "-" : "";
    // At most 20 integer digits and 4 decimals make 24 digits, so a product needs at most 48:
    // within Decimal's 50 and Python's 60, and neither side rounds before the final step.
    const int integers = 1 + int(random() % 20);
    for (int i = 0; i < integers; ++i) text += char('0' + random() % 10);
    const int decimals = int(random() % 5);
    if (decimals > 0) text += '.';
    for (int i = 0; i < decimals; ++i) text += char('0' + random() % 10);
    return text;
  };
  QStringList lines;
  std::vector<std::string> ours;
  for (int i = 0; i < 600; ++i) {
    const std::string a = amount(), b = amount();
    // Cycles through the operators, 200 cases each.
    const char op = "+-*"[i % 3];
    const Decimal x = number(a.c_str()), y = number(b.c_str());
    ours.push_back((op == '+' ? x + y : op == '-' ? x - y : x * y).fixed(2));
    lines << QString::fromStdString(a + ' ' + op + ' ' + b);
  }
  QProcess python;
  // Python keeps the sign of a zero, so the script prints 0.00 for any zero result, the form fixed
  // gives.
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(
                   "import sys, decimal\n"
                   "decimal.getcontext().prec = 60\n"
                   "for line in sys.stdin:\n"
                   "    a, op, b = line.split()\n"
                   "    x, y = decimal.Decimal(a), decimal.Decimal(b)\n"
                   "    r = x + y if op == '+' else x - y if op == '-' else x * y\n"
                   "    r = r.quantize(decimal.Decimal('0.01'), rounding=decimal.ROUND_HALF_UP)\n"
                   "    print('0.00' if r == 0 else r)\n")});
  ASSERT_TRUE(python.waitForStarted(10000)) << "python3 is one of the build's packages";
  python.write(lines.join(QLatin1Char('\n')).toLatin1() + '\n');
  // The script reads until its input ends; without this it would wait for more lines and the next
  // check would time out.
  python.closeWriteChannel();
  ASSERT_TRUE(python.waitForFinished(30000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
  // The output ends with a newline, which would otherwise add an empty last entry and upset the
  // count.
  const QStringList theirs = QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(theirs.size(), int(ours.size()));
  for (int i = 0; i < theirs.size(); ++i) EXPECT_EQ(ours[size_t(i)], theirs[i].toStdString()) << qPrintable(lines[i]);
}

}  // namespace
