// The operators on hand-made value rows, the combination of verdicts, the
// collection of ranking values and the top lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "quote/strategy/my_strategy.h"

using namespace Orvex;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Marks a condition that gives no yes or no. The combination passes over it: {kNo, 1} picks the
// stock in both modes, while {kNo, kNo} picks nothing even when all are asked for.
constexpr int64_t kNo = MyStrategy::kNoVerdict;

// The struct starts zeroed and strncpy stops one byte short of the field, so a code that is too
// long is cut but still ends in a null.
tagCodeWithMultiNames stock(const char* code, long long key) {
  tagCodeWithMultiNames s{};
  s.setcode = 1;
  std::strncpy(s.code, code, sizeof s.code - 1);
  s.nkey = key;
  return s;
}

// Builds a condition that compares its main line with the single constant n. The main line's type
// follows the kind, 2 for kind 2 and 1 otherwise.
SingleCon con(int kind, int op, double n = 0) {
  SingleCon c;
  c.nKind = kind;
  c.sProc = int16_t(op);
  c.mainLine.sType = kind == 2 ? 2 : 1;
  CalcLine other;
  other.sType = 4;
  other.dValue = n;
  c.otherLines = {other};
  return c;
}

// An engine prepared for `conditions` conditions, with rows set by hand.
struct Prepared {
  // The conditions go in before InitAllData, and their number bounds what verdicts() may write,
  // since it fills one block of m_lReadNum cells per condition.
  explicit Prepared(int conditions) {
    for (int i = 0; i < conditions; ++i) {
      SingleCon c = con(1, -1);
      s.AddSingleCon(c);
    }
    s.InitAllData();  // no data source: the reference has no bars
  }
  ~Prepared() { s.UnInitAllData(); }
  // M lies at the start of m_pValue and O begins m_lReadNum cells later, whatever the number of
  // bars in use. Both vectors need the same length, because m.size() alone drives the loop, and
  // neither may exceed m_lReadNum. Cells past the given bars keep their old values.
  void rows(std::vector<double> m, std::vector<double> o) {
    s.m_lMyReadNum = int(m.size());
    // Clears the whole reserve, not just the bars in use, so a 1 left by the operator before
    // cannot pass for the result of the next.
    std::fill_n(s.m_pCurOut.get(), s.m_lReadNum, 0);
    for (size_t i = 0; i < m.size(); ++i) {
      s.m_pValue[i] = m[i];
      s.m_pValue[size_t(s.m_lReadNum) + i] = o[i];
    }
  }
  // Runs one operator over the rows and reads its verdict at the last bar: index 2 for three bars.
  // The clamp makes position 0 the one read when there are no bars.
  int64_t verdict(MyStrategy::ConProc op) {
    (s.*op)();
    return s.m_pCurOut[size_t(std::max(s.m_lMyReadNum - 1, 0))];
  }
  // With one bar in use the last verdict of a condition sits in the first cell of its block, so
  // condition 2 is written at 2 * m_lReadNum.
  void verdicts(std::vector<int64_t> last) {
    s.m_lMyReadNum = 1;
    for (size_t c = 0; c < last.size(); ++c)
      s.m_pConOut[c * size_t(s.m_lReadNum)] = last[c];
  }
  MyStrategy s{nullptr};
};

}  // namespace

TEST(StrategyOperators, TableOfOperatorsOnTheLastBars) {
  struct Case {
    const char* caption;
    MyStrategy::ConProc op;
    std::vector<double> m, o;
    int64_t expected;
  };
  // M goes 1, 1, 3 against a constant 2: below it on the bar before, above it on the last one,
  // hence an upward cross.
  const std::vector<double> m3 = {1, 1, 3}, o3 = {2, 2, 2};
  // The turn cases set the middle bar of M against the outer bars of O. In {5, 1, 9} the 1 is
  // below 2 and 3; the 4 in {5, 4, 9} is not, although it is below its own neighbours 5 and 9. For
  // equality, 1.00005 differs from 1 by 0.00005 and passes, 1.0002 by 0.0002 and fails.
  const Case cases[] = {
      {"上穿", &MyStrategy::CalcUpCross, m3, o3, 1},
      {"下破", &MyStrategy::CalcDnCross, m3, o3, 0},
      {"上涨", &MyStrategy::CalcUp, m3, o3, 1},
      {"下跌", &MyStrategy::CalcDn, m3, o3, 0},
      {"大于", &MyStrategy::CalcGreater, m3, o3, 1},
      {"小于", &MyStrategy::CalcLess, m3, o3, 0},
      {"下破 on a fall", &MyStrategy::CalcDnCross, {3, 3, 1}, o3, 1},
      {"下跌 on a fall", &MyStrategy::CalcDn, {3, 3, 1}, o3, 1},
      {"等于 within 0.0001", &MyStrategy::CalcEqual, {1.00005}, {1.0}, 1},
      {"等于 beyond", &MyStrategy::CalcEqual, {1.0002}, {1.0}, 0},
      {"大于 a NaN operand", &MyStrategy::CalcGreater, {kNaN}, {1.0}, 0},
      {"小于 an infinite operand", &MyStrategy::CalcLess, {1}, {kInf}, 0},
      {"上穿 a NaN before", &MyStrategy::CalcUpCross, {kNaN, 3}, {2, 2}, 0},
      {"上穿 on one bar", &MyStrategy::CalcUpCross, {3}, {2}, 0},
      {"上涨 on one bar", &MyStrategy::CalcUp, {1}, {2}, 0},
      {"上拐", &MyStrategy::CalcTurnUp, {5, 1, 9}, {2, 9, 3}, 1},
      {"上拐 not below both", &MyStrategy::CalcTurnUp, {5, 4, 9}, {2, 9, 3}, 0},
      {"下拐", &MyStrategy::CalcTurnDn, {5, 9, 1}, {2, 9, 3}, 1},
      {"上拐 on two bars", &MyStrategy::CalcTurnUp, {1, 1}, {2, 9}, 0},
      {"上拐 an infinite operand", &MyStrategy::CalcTurnUp, {5, 1, 9}, {kInf, 9, 3}, 0},
  };
  Prepared p(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    p.rows(c.m, c.o);
    EXPECT_EQ(p.verdict(c.op), c.expected);
  }
  // The table reaches them by operator code, with no entry for ranking.
  EXPECT_EQ(MyStrategy::UConProc[6], &MyStrategy::CalcUpCross);
  // Codes 3 to 5 hold null pointers, so whoever calls through the table has to leave ranking
  // conditions out first.
  EXPECT_EQ(MyStrategy::UConProc[11], &MyStrategy::CalcTurnDn);
  for (int rank : {3, 4, 5})
    EXPECT_EQ(MyStrategy::UConProc[rank], nullptr);
}

TEST(StrategyOperators, WithoutBarsPositionZeroGetsOneMinusOneOrZero) {
  Prepared p(1);
  p.rows({}, {});
  // Empty rows write no values, so the operands at position 0 are set by hand after rows() has put
  // the bar count to 0.
  p.s.m_pValue[0] = 2;
  p.s.m_pValue[size_t(p.s.m_lReadNum)] = 1;
  EXPECT_EQ(p.verdict(&MyStrategy::CalcGreater), 1);
  EXPECT_EQ(p.verdict(&MyStrategy::CalcLess), -1);
  EXPECT_EQ(p.verdict(&MyStrategy::CalcUp), -1);  // O[0] > M[0]
  EXPECT_EQ(p.verdict(&MyStrategy::CalcDn), 1);
  // A NaN gives 0 here, not the -1 of a comparison that fails.
  p.s.m_pValue[0] = kNaN;
  EXPECT_EQ(p.verdict(&MyStrategy::CalcGreater), 0);
}

TEST(StrategyCombination, AllAndAnyOverTheLastVerdicts) {
  struct Case {
    std::vector<int64_t> verdicts;
    bool all, picked;
  };
  // The order of the verdicts matters: {1, 2} passes when all are asked for, {2, 1} fails in both
  // modes. A -1 is stronger than a 0 under "any": {1, 0} picks the stock, {1, -1} does not.
  const Case cases[] = {
      {{1, 0}, true, false},         {{1, 0}, false, true},
      {{kNo, 1}, true, true},        {{kNo, 1}, false, true},
      {{2, 1}, true, false},         {{2, 1}, false, false},
      {{1, 2}, true, true},          {{1, 1, 1}, true, true},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false, true},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, true, false},
      {{0, -1}, false, false},       {{-1, 1}, false, false},
      {{1, -1}, false, false},       {{kNo, kNo}, true, false},
      {{1, kNo}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.verdicts) + (c.all ? " all" : " any"));
    Prepared p(int(c.verdicts.size()));
    p.verdicts(c.verdicts);
    EXPECT_EQ(p.s.CalcFinalOut(c.all), c.picked);
  }
  // Without bars: position 0, a 1 met by a -1 turns by the mode.
  Prepared p(2);
  p.verdicts({1, -1});
  // Has to follow verdicts(), which sets the count to 1. The same pair {1, -1} is refused under
  // "any" in the table above, where there is one bar.
  p.s.m_lMyReadNum = 0;
  EXPECT_FALSE(p.s.CalcFinalOut(true));
  EXPECT_TRUE(p.s.CalcFinalOut(false));
}

TEST(StrategyCurrentCondition, VerdictsOfFormulaKindsAndRankingCollection) {
  Prepared p(1);
  p.s.AddSortCon(0);
  p.s.SetCurGpIndex(stock("600000", 1));
  p.rows({1, 2, 2.9}, {0, 0, 0});
  SingleCon formula = con(1, -1);
  p.s.CalcCurCon(formula);
  EXPECT_EQ(p.s.m_pCurOut[2], 2);  // truncated
  p.rows({1, 2, kNaN}, {0, 0, 0});
  p.s.CalcCurCon(formula);
  EXPECT_EQ(p.s.m_pCurOut[2], std::numeric_limits<int64_t>::min());  // other

  // A ranking condition: no verdict of its own, its value into the map.
  p.s.PutCurTransDataToCalc(0);
  // PutCurTransDataToCalc points m_pCurMap at the map of the condition, so it must run before
  // CalcCurCon, which files the value there under the stock set last.
  ASSERT_EQ(p.s.m_pCurMap, &p.s.m_aMapSort[0]);
  SingleCon rank = con(2, 4, 2);
  p.rows({0, 0, 3.2}, {0, 0, 0});
  p.s.CalcCurCon(rank);
  EXPECT_EQ(p.s.m_pCurOut[2], kNo);
  p.s.SetCurGpIndex(stock("600036", 2));
  p.rows({0, 0, 3.2}, {0, 0, 0});
  p.s.CalcCurCon(rank);  // the same value: the later stock replaces
  p.s.SetCurGpIndex(stock("600048", 3));
  p.rows({0, 0, kNaN}, {0, 0, 0});
  p.s.CalcCurCon(rank);  // NaN is never ranked
  // The map is keyed by value, so two stocks at 3.2 share one entry.
  ASSERT_EQ(p.s.m_aMapSort[0].size(), 1u);
  EXPECT_EQ(p.s.m_aMapSort[0].begin()->second.nkey, 2);

  // A condition dated back ranks the value at its bar.
  p.s.m_nConGap = 1;
  p.s.SetCurGpIndex(stock("600050", 4));
  // With three bars and a gap of 1 the ranked position is 2 - 1 = 1, so 1.5 enters the map and the
  // 9 of the last bar does not.
  p.rows({0, 1.5, 9}, {0, 0, 0});
  p.s.CalcCurCon(rank);
  EXPECT_EQ(p.s.m_aMapSort[0].count(1.5), 1u);
  // Its verdict is stored the gap further on; position n - 1 keeps 0.
  p.s.PutCurTransDataBack(0);
  EXPECT_EQ(p.s.m_pConOut[2], 0);
  // The verdict from position 2 lands at 2 + 1 = 3.
  EXPECT_EQ(p.s.m_pConOut[3], kNo);
  p.s.m_nConGap = 0;

  // A condition that is not registered collects into no map.
  Prepared q(2);
  q.s.AddSortCon(1);
  // Selecting the registered condition first means the null below also shows that the earlier
  // choice is dropped.
  q.s.PutCurTransDataToCalc(1);
  q.s.PutCurTransDataToCalc(0);
  EXPECT_EQ(q.s.m_pCurMap, nullptr);
}

TEST(StrategyRanking, TopListsAndTheirApplication) {
  MyStrategy s(nullptr);
  const tagCodeWithMultiNames a = stock("A", 1), b = stock("B", 2), c = stock("C", 3), d = stock("D", 4);
  for (int op : {4, 5, 3}) {
    SingleCon r = con(2, op, 2);
    // AddSortCon takes the index the condition is about to get, which equals the list's size only
    // until AddSingleCon has run.
    s.AddSortCon(s.m_curPlans.myCons.size());
    s.AddSingleCon(r);
  }
  for (MyStrategy::SortMap& map : s.m_aMapSort) {
    map[3.2] = a;
    map[1.5] = b;
    map[2.7] = c;
  }
  auto names = [](const QVector<tagCodeWithMultiNames>& list) {
    QStringList out;
    for (const tagCodeWithMultiNames& x : list)
      out << x.code;
    return out;
  };
  struct Case {
    int op;
    double n;
    QStringList expected;
  };
  // By value the map reads B 1.5, C 2.7, A 3.2. Operator 4 takes N from the low end, 5 takes N
  // from the high end, and both stop at the three present. Operator 3 takes the Nth from the low
  // end alone: N 0 gives the first, N 9 nothing. Operator 1 is no ranking and leaves the list
  // empty.
  const Case cases[] = {
      {4, 2, {"B", "C"}}, {5, 2, {"A", "C"}}, {3, 2, {"C"}},    {4, 9, {"B", "C", "A"}},
      {5, 9, {"A", "C", "B"}}, {3, 9, {}},   {3, 1, {"B"}},     {3, 0, {"B"}},
      {4, 0, {}},         {5, 0, {}},         {4, 2.5, {"B", "C"}}, {4, 3.5, {"B", "C", "A"}},
      {5, 1.5, {"A", "C"}}, {1, 2, {}},
  };
  // Starts with a stock that is in no map, and is reused from case to case, so a result that was
  // appended instead of replaced would show.
  QVector<tagCodeWithMultiNames> list = {d};
  for (const Case& t : cases) {
    SCOPED_TRACE(QString("op %1 N %2").arg(t.op).arg(t.n).toStdString());
    SingleCon r = con(2, t.op, t.n);
    s.CalcSortCon(0, r, 0, list);
    EXPECT_EQ(names(list), t.expected);
  }
  // N is the nearest integer, halves to even, as std::nearbyint rounds.
  MyStrategy five(nullptr);
  five.AddSortCon(0);
  for (int i = 0; i < 5; ++i)
    five.m_aMapSort[0][double(i)] = stock(QByteArray::number(i).constData(), i + 10);
  // Five entries keep each N under the cap, so the sizes are the rounded numbers themselves: 2, 4,
  // 2, 0 and 4.
  for (double n : {2.5, 3.5, 1.5, 0.5, 4.49}) {
    SingleCon r = con(2, 4, n);
    five.CalcSortCon(0, r, 0, list);
    EXPECT_EQ(list.size(), int(std::nearbyint(n))) << n;
  }
  SingleCon r = con(2, 4, 2);
  // The list still holds four stocks from the loop, so an index without a map must empty it.
  s.CalcSortCon(7, r, 0, list);  // no such map
  EXPECT_TRUE(list.isEmpty());

  // One ranking condition, "排名前 2" = [B, C].
  MyStrategy one(nullptr);
  SingleCon top = con(2, 4, 2);
  one.AddSortCon(0);
  one.AddSingleCon(top);
  one.m_aMapSort[0] = s.m_aMapSort[0];
  QVector<tagCodeWithMultiNames> picked = {b, d};
  // A first argument of 1 narrows the given list to the stocks ranked; 0 keeps it and appends the
  // ranked ones not yet in it, so B is not doubled below.
  one.FiltSortRes(1, 0, 0, picked);
  EXPECT_EQ(names(picked), QStringList({"B"}));
  picked = {b, d};
  one.FiltSortRes(0, 0, 0, picked);
  EXPECT_EQ(names(picked), QStringList({"B", "D", "C"}));
  // An empty map narrows to nothing and extends by nothing.
  one.m_aMapSort[0].clear();
  picked = {b, d};
  one.FiltSortRes(0, 0, 0, picked);
  EXPECT_EQ(names(picked), QStringList({"B", "D"}));
  one.FiltSortRes(1, 0, 0, picked);
  EXPECT_TRUE(picked.isEmpty());

  // Several: narrowing keeps what every list holds ([B, C] and [A, C]).
  QVector<tagCodeWithMultiNames> all = {a, b, c, d};
  s.FiltSortRes(1, 0, 0, all);
  EXPECT_EQ(names(all), QStringList({"C"}));
  all = {d};
  // The lists are appended in the order of the conditions: B and C from the first, A from the
  // second; the third, [C], adds nothing.
  s.FiltSortRes(0, 0, 0, all);
  EXPECT_EQ(names(all), QStringList({"D", "B", "C", "A"}));
}

TEST(StrategyCurrentCondition, EveryConditionStartsFromNaNRows) {
  // Values of the condition before must not become operands of the next.
  Prepared p(1);
  p.s.SetCurGpIndex(stock("600000", 1));
  // These rows are an upward cross, 1 under 2 and then 3 over 2, so if they survived, the last
  // check would give 1.
  p.rows({1, 1, 3}, {2, 2, 2});
  SingleCon item = con(2, 6, 5);  // a data item: no source, no figure
  // Succeeds although there is no figure: M turns to NaN on the bars in use while O takes the
  // constant 5.
  ASSERT_TRUE(p.s.InputCurConData(item));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isnan(p.s.m_pValue[size_t(i)])) << i;
    EXPECT_EQ(p.s.m_pValue[size_t(p.s.m_lReadNum + i)], 5) << i;
  }
  EXPECT_EQ(p.verdict(&MyStrategy::CalcUpCross), 0);
}
