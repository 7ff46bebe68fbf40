// The back test's signal and stop rules on hand-made verdict rows and
// closes held by a real calculation kernel.
#include <gtest/gtest.h>

#include <vector>

#include "formula/kernel/calc_kernel.h"
#include "quote/strategy/my_strategy.h"

using Orvex::KStrategy;
using Orvex::MyStrategy;
using Orvex::SignStrategy;

namespace {

class BackTest : public ::testing::Test {
 protected:
  // n bars with the closes, rows of n, `conditions` verdict rows.
  void setUp(const std::vector<double>& closes, int conditions = 1) {
    const int n = int(closes.size());
    std::vector<tag_HISDAT> bars(closes.size());
    for (int i = 0; i < n; ++i) {
      tag_HISDAT& b = bars[size_t(i)];
      b = tag_HISDAT{};
      b.llTime = (20260101LL + i) * 1000000000LL;
      b.dOpen = b.dHigh = b.dLow = b.dClose = closes[size_t(i)];
      b.dVolume = b.dAmount = 1000;
    }
    if (!s.m_pKernel)  // the engine makes its own
      s.m_pKernel = NewCalcKernel();
    ASSERT_EQ(s.m_pKernel->InputData(0, 4, 1, "600000", bars.data(), n, 0, nullptr, nullptr), n);
    s.m_pCalcData = s.m_pKernel->pHisDat;
    s.m_lMyReadNum = n;
    s.m_lReadNum = n + 3;  // rows are longer than the stock's bars
    s.m_nCon = conditions;
    s.m_pConOut.reset(new int64_t[size_t(conditions * s.m_lReadNum)]());
    s.m_pCurOut.reset(new int64_t[size_t(s.m_lReadNum)]());
    s.m_pFinalOut.reset(new int64_t[size_t(s.m_lReadNum)]());
  }
  void put(int64_t* row, const std::vector<int64_t>& v) { std::copy(v.begin(), v.end(), row); }
  std::vector<int64_t> get(const int64_t* row) const { return std::vector<int64_t>(row, row + s.m_lMyReadNum); }
  std::vector<int64_t> tail(const int64_t* row) const {
    return std::vector<int64_t>(row + s.m_lMyReadNum, row + s.m_lReadNum);
  }

  MyStrategy s{nullptr};
};

}  // namespace

TEST_F(BackTest, ThinningRules) {
  struct Case {
    const char* what;
    std::vector<int64_t> in;
    int days;  // 0: keep the first of each run
    std::vector<int64_t> out;
  };
  const Case cases[] = {
      {"runs keep their first buy", {1, 1, 0, 1, 1, 1}, 0, {1, 0, 0, 1, 0, 0}},
      {"no buy: unchanged", {0, -1, 0, -1, 0, 0}, 0, {0, -1, 0, -1, 0, 0}},
      {"sells end a run", {1, -1, 1, 1, 0, 1}, 0, {1, -1, 1, 0, 0, 1}},
      {"three days", {1, 1, 1, 1, 0, 1}, 3, {1, 0, 0, 1, 0, 0}},
      {"two days", {1, 1, 1, 1, 0, 1}, 2, {1, 0, 1, 0, 0, 1}},
      {"past the last bar", {0, 0, 0, 0, 1, 1}, 5, {0, 0, 0, 0, 1, 0}},
      {"one day keeps every buy", {1, 1, 0, 1, 1, 1}, 1, {1, 1, 0, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setUp(std::vector<double>(6, 10.0));
    put(s.m_pCurOut.get(), c.in);
    s.m_pCurOut[6] = 1;  // beyond the stock's bars: never touched
    s.m_pCurOut[7] = 1;
    if (c.days == 0)
      s.CalcContiNoBuy();
    else
      s.CalcContiDayNoBuy(c.days);
    EXPECT_EQ(get(s.m_pCurOut.get()), c.out);
    EXPECT_EQ(s.m_pCurOut[6], 1);
    EXPECT_EQ(s.m_pCurOut[7], 1);
  }
}

TEST_F(BackTest, SignRuleRewritesItsConditionsRow) {
  setUp(std::vector<double>(6, 10.0), 2);
  put(s.m_pConOut.get(), {1, 1, 1, 0, 1, 1});
  put(s.m_pConOut.get() + s.m_lReadNum, {1, 1, 0, 1, 1, 1});
  s.m_curSign = SignStrategy{1, true, 1, 0};
  s.TransWithSign();
  EXPECT_EQ(get(s.m_pConOut.get()), (std::vector<int64_t>{1, 1, 1, 0, 1, 1})) << "the other row stays";
  EXPECT_EQ(get(s.m_pConOut.get() + s.m_lReadNum), (std::vector<int64_t>{1, 0, 0, 1, 0, 0}));

  s.m_curSign = SignStrategy{0, true, 0, 3};
  s.TransWithSign();
  EXPECT_EQ(get(s.m_pConOut.get()), (std::vector<int64_t>{1, 0, 0, 0, 1, 0}));
  // No thinning asked, or a condition that does not exist: nothing moves.
  put(s.m_pConOut.get(), {1, 1, 1, 1, 1, 1});
  s.m_curSign = SignStrategy{0, false, 1, 3};
  s.TransWithSign();
  s.m_curSign = SignStrategy{5, true, 1, 3};
  s.TransWithSign();
  EXPECT_EQ(get(s.m_pConOut.get()), (std::vector<int64_t>(6, 1)));
}

TEST_F(BackTest, LossFromTheBuyPrice) {
  // 10 % after a buy at 10.0: the first close below 9.0 after one above it.
  setUp({10.0, 9.5, 9.2, 8.8, 9.3, 8.5});
  put(s.m_pFinalOut.get(), {1, 0, 0, 0, 0, 0});
  s.m_curKs = KStrategy{0, 0, 10};
  s.TransWithKS();
  EXPECT_EQ(get(s.m_pFinalOut.get()), (std::vector<int64_t>{1, 0, 0, -1, 0, 0}));

  // Every buy after a sell starts again from its own close.
  setUp({10, 9.5, 8.8, 8.5, 9, 20, 20, 19, 17.9, 17});
  put(s.m_pFinalOut.get(), {1, 0, 0, 0, -1, 0, 1, 0, 0, 0});
  s.TransWithKS();
  EXPECT_EQ(get(s.m_pFinalOut.get()), (std::vector<int64_t>{1, 0, -1, 0, -1, 0, 1, 0, -1, 0}));
  EXPECT_EQ(tail(s.m_pFinalOut.get()), (std::vector<int64_t>(3, 0)));

  // A buy on bar 0 never reads a close before it: with a limit above the
  // buy's close the first bar itself would qualify.
  setUp({10.0, 12.0, 10.5});
  put(s.m_pFinalOut.get(), {1, 0, 0});
  s.m_curKs = KStrategy{0, 0, -10};
  s.CalcMaxKS();
  EXPECT_EQ(get(s.m_pFinalOut.get()), (std::vector<int64_t>{1, 0, -1}));
}

TEST_F(BackTest, LossOverALookBackAndUnknownStops) {
  setUp({10, 12, 14, 16, 13, 12});
  put(s.m_pFinalOut.get(), {1, 0, 0, 0, 0, 0});
  s.m_curKs = KStrategy{1, 1, 10};
  s.TransWithKS();
  EXPECT_EQ(get(s.m_pFinalOut.get()), (std::vector<int64_t>{1, 0, 0, 0, -1, 0}));

  // A stop type without a rule changes nothing.
  for (int16_t type : {int16_t(2), int16_t(-1), int16_t(100)}) {
    put(s.m_pFinalOut.get(), {1, 0, 0, 0, 0, 0});
    s.m_curKs = KStrategy{type, 1, 10};
    s.TransWithKS();
    EXPECT_EQ(get(s.m_pFinalOut.get()), (std::vector<int64_t>{1, 0, 0, 0, 0, 0})) << type;
  }
}
