// Numbers of the gateway's answers as the credit pages show them: exact
// amounts of any length, and no figure for a field that holds no finite
// number (NaN, inf, 1e999, text), in a shown field, a sum or a ratio.
#include <gtest/gtest.h>

#include "testing/fake_answer.h"
#include "trade/credit/common/credit_numbers.h"

namespace {

using credit::Amount;
using orvex::testing::FakeListAnswer;

TEST(CreditNumbers, AFieldShowsAsReceivedOnlyWhenItHoldsAFiniteNumber) {
  struct Case {
    const char* text;
    const char* amount;     // shownAmount
    const char* twoPlaces;  // displayAmount(…, 2)
  } const cases[] = {
      {"200.5", "200.5", "200.50"},
      {"24691357802469135780", "24691357802469135780", "24691357802469135780.00"},
      {" 7 ", " 7 ", "7.00"},
      {"-0.005", "-0.005", "-0.01"},
      {"nan", "--", "--"},
      {"NaN", "--", "--"},
      {"inf", "--", "--"},
      {"-Infinity", "--", "--"},
      {"1e999", "--", "--"},
      {"n/a", "--", "n/a"},  // a text: shown as written in a grid cell, no amount
      {"", "--", ""},
  };
  for (const Case& c : cases) {
    FakeListAnswer answer(QList<FakeListAnswer::Row>{{{"fundbal", c.text}}});
    EXPECT_EQ(credit::shownAmount(&answer, 0, "fundbal"), QString::fromUtf8(c.amount)) << c.text;
    EXPECT_EQ(credit::displayAmount(QString::fromUtf8(c.text), 2), QString::fromUtf8(c.twoPlaces)) << c.text;
  }
  FakeListAnswer none(QList<FakeListAnswer::Row>{FakeListAnswer::Row()});
  EXPECT_EQ(credit::shownAmount(&none, 0, "fundbal"), "--") << "a field the row does not carry";
  EXPECT_FALSE(credit::answerNumber(&none, 0, "fundbal"));
}

// Sums, differences, products and ratios of shown texts: exact to the last
// digit, and without a value as soon as one term has none.
TEST(CreditNumbers, SumsProductsAndRatiosNeedEveryTerm) {
  const auto sum = [](const QString& a, const QString& b) {
    const std::optional<Amount> x = credit::numberOf(a), y = credit::numberOf(b);
    return credit::amountText(x && y ? std::optional<Amount>(*x + *y) : std::nullopt, 2);
  };
  struct Case {
    const char *a, *b, *sum, *product, *ratio;
  } const cases[] = {
      {"12345678901234567890", "12345678901234567890", "24691357802469135780.00",
       "152415787532388367501905199875019052100.00", "1.00"},
      {"0.1", "0.2", "0.30", "0.02", "0.50"},
      {"5000", "10.29", "5010.29", "51450.00", "485.91"},
      {"1.005", "0", "1.01", "0.00", "--"},  // a zero divisor: no ratio
      {"nan", "1", "--", "--", "--"},
      {"1", "inf", "--", "--", "--"},
      {"1e999", "1", "--", "--", "--"},
      {"--", "1", "--", "--", "--"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sum(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(credit::amountText(credit::productOf(c.a, c.b), 2), c.product) << c.a << " x " << c.b;
    EXPECT_EQ(credit::ratioText(credit::numberOf(c.a), credit::numberOf(c.b), 2), c.ratio) << c.a << " / " << c.b;
  }
}

}  // namespace
