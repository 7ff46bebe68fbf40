// Columns by their widest text and labels that keep clear of each other.
#include <gtest/gtest.h>

#include "quote/services/text_fit.h"

using Orvex::FitColumns;
using Orvex::FittedColumn;
using Orvex::LabelSpans;

// The columns start at 10 with a gap of 5. For widths 20 and 40 in 100, 25 + 45 = 70 is needed,
// and the spare 30 adds 15 to each, giving 40 and 60. In 80 a third column of 30 would need 105,
// so it gets width 0 at the right edge, 90.
TEST(FitColumns, WidestTextsPlusGapThenTheRestSharedOrLeftOutFromTheRight) {
  struct Case {
    const char* name;
    QVector<double> widest;
    double width;
    QVector<FittedColumn> expected;
  } cases[] = {
      {"room to spare", {20, 40}, 100, {{10, 40}, {50, 60}}},
      {"exactly", {20, 40}, 70, {{10, 25}, {35, 45}}},
      {"the last left out", {20, 40, 30}, 80, {{10, 30}, {40, 50}, {90, 0}}},
      {"none fits", {90}, 50, {{10, 0}}},
      {"no columns", {}, 50, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QVector<FittedColumn> got = FitColumns(c.widest, 10, c.width, 5);
    // Stops the test on a wrong size, as the loop below indexes both lists.
    ASSERT_EQ(got.size(), c.expected.size());
    for (int i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].left, c.expected[i].left) << i;
      EXPECT_DOUBLE_EQ(got[i].width, c.expected[i].width) << i;
    }
  }
}

// With a gap of 4 the blocked span 0 to 30 keeps labels off until 34, so 32 is refused and 34
// accepted. Refused spans must leave no trace.
TEST(LabelSpans, ALabelIsPlacedOnlyClearOfThoseBefore) {
  LabelSpans spans(4);
  spans.block(0, 30);
  EXPECT_FALSE(spans.take(32, 60)) << "within the gap of the blocked span";
  EXPECT_TRUE(spans.take(34, 60));
  EXPECT_FALSE(spans.take(40, 50)) << "inside a placed one";
  EXPECT_FALSE(spans.take(100, 20)) << "given backwards, it still spans 20 to 100";
  EXPECT_TRUE(spans.take(64, 70));
  LabelSpans touching;
  EXPECT_TRUE(touching.take(0, 10));
  EXPECT_TRUE(touching.take(10, 20)) << "no gap: touching spans are clear";
  EXPECT_FALSE(touching.take(19.5, 25));
}
