// The test of a batch: bounds, the figures by id, the flags, equality and
// an indicator condition over local bars and today's snapshot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "quote/comm/quote_records.h"
#include "quote/picking/tests/filter_fixture.h"
#include "testing/log_capture.h"
#include "testing/recording_dialog.h"
#include "testing/wait.h"

using Orvex::CFilterPanel;
using Orvex::CurrStockDataEx;
using Orvex::FilterControl;
using Orvex::tagCodeWithMultiNames;
using orvex::testing::RecordingDialog;

namespace {

// Offers two known Shanghai stocks to the tests. They set a stock's figures in its snapshot, put
// conditions on the panel and compare the keys, in the form "market:code", that the filter lets
// through.
class FilterEval : public filtertest::FilterFixture {
 protected:
  void SetUp() override {
    // A failed ASSERT in the base SetUp returns only from that function; the wrapper stops this
    // one too, before it looks up stocks in a market that was not set up.
    ASSERT_NO_FATAL_FAILURE(FilterFixture::SetUp());
    pufa = stock(1, "600000");
    cmb = stock(1, "600036");
    ASSERT_EQ(filtertest::key(pufa), "1:600000");
    ASSERT_EQ(filtertest::key(cmb), "1:600036");
  }
  // Changes the last price alone; the snapshot's other figures stay as they were.
  void setLast(const tagCodeWithMultiNames& s, double last) {
    editSnapshot(s, [last](CurrStockDataEx& q) { q.nowPrice = last; });
  }
  tagCodeWithMultiNames pufa, cmb;
};

// GetValue's reading of the two edits. A text that yields 0 counts only if it begins with "0", so
// "0abc" is 0 while "abc" is an error. The lower text is trimmed first, the upper is not. The
// upper bound passes through a float, which turns 16777217 into 16777216.
TEST_F(FilterEval, BoundsAreReadAsTypedWithTheirOwnPrecision) {
  panel->AddFilterElem(2007, "最新");
  struct Case {
    const char* lower;
    const char* upper;
    bool ok;
    double wantLower;  // NaN: absent
    double wantUpper;
  };
  // Marks a bound that is absent. NaN equals nothing, not even itself, so it is tested with isnan
  // and not with EXPECT_EQ.
  const double none = std::nan("");
  const Case cases[] = {
      {" 5 ", "", true, 5, none},
      {"", " 0", false, none, none},  // the upper bound is not trimmed
      {"", "0", true, none, 0},
      {"0abc", "", true, 0, none},
      {"abc", "", false, none, none},
      {"", "abc", false, none, none},
      {"7x", "", false, none, none},  // no number: 0, and it does not begin with "0"
      {"16777217", "16777217", true, 16777217.0, 16777216.0},
      {"", "", true, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lower) + "|" + c.upper);
    setRange(2007, c.lower, c.upper);
    FilterControl control = panel->controls().value(2007);
    // Starts at a value that no case expects, so an output GetValue left unset would show.
    double lower = 1, upper = 1;
    ASSERT_EQ(panel->GetValue(control, lower, upper), c.ok);
    // After a refusal only the return value is checked; the outputs are not compared.
    if (!c.ok)
      continue;
    if (std::isnan(c.wantLower))
      EXPECT_TRUE(std::isnan(lower));
    else
      EXPECT_EQ(lower, c.wantLower);
    if (std::isnan(c.wantUpper))
      EXPECT_TRUE(std::isnan(upper));
    else
      EXPECT_EQ(upper, c.wantUpper);
  }
}

// The same readings seen through the filter. A price equal to the upper bound passes, and the two
// large-number cases show the difference in precision between the bounds.
TEST_F(FilterEval, APresentBoundTestsTheValueAndAnEmptyRangeRestrictsNothing) {
  panel->AddFilterElem(2007, "最新");
  struct Case {
    double last;
    const char* lower;
    const char* upper;
    bool passes;
  };
  const Case cases[] = {
      {10.0, "", "10", true},
      {10.01, "", "10", false},
      {10.0, " 5 ", "", true},
      {4.99, "5", "", false},
      {16777216.5, "", "16777217", false},  // the upper bound is 16777216 as a float
      {16777216.5, "16777217", "", false},  // the lower bound keeps its value
      {16777216.5, "16777216", "", true},
      {7.0, "0abc", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.last) + " " + c.lower + "|" + c.upper);
    setLast(pufa, c.last);
    setRange(2007, c.lower, c.upper);
    bool ok = false;
    // The flag tells whether the filter ran at all. Without it a refused parameter would look like
    // a stock that failed the test.
    const QStringList out = passing({pufa}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out.contains("1:600000"), c.passes);
  }
  // Both edits empty: no active condition, so nothing passes at all.
  setRange(2007, "", "");
  EXPECT_TRUE(passing({pufa, cmb}).isEmpty());
  // Beside another condition an empty range is ignored.
  panel->AddFilterElem(2001, "代码");
  setText(2001, "600036");
  // Both stocks are candidates and the price range is empty, so the code condition alone decides.
  EXPECT_EQ(passing({pufa, cmb}), QStringList({"1:600036"}));
}

// One bad bound stops the whole batch, even beside a valid condition, and the status names the
// condition at fault.
TEST_F(FilterEval, AParameterErrorTestsNothingAndNamesTheCondition) {
  panel->AddFilterElem(2045, "涨幅");
  panel->AddFilterElem(2007, "最新");
  setRange(2045, "-100", "100");
  // The leading space is what makes this an error, since the upper text is not trimmed.
  setRange(2007, "", " 0");
  QVector<tagCodeWithMultiNames> results;
  QVector<tagCodeWithMultiNames> candidates{pufa, cmb};
  EXPECT_FALSE(panel->DoFilter(results, candidates, 0, 2));
  EXPECT_TRUE(results.isEmpty());
  EXPECT_EQ(panel->statusEdit()->text(), "最新参数错误");
  // The indicator conditions are read after the quote conditions.
  setRange(2007, "abc", "");
  EXPECT_FALSE(panel->DoFilter(results, candidates, 0, 2));
  EXPECT_EQ(panel->statusEdit()->text(), "最新参数错误");
}

// An indicator condition keeps its own formula when another one leaves the
// store, and names its own when it leaves.
TEST_F(FilterEval, AnIndicatorOfADeletedFormulaIsNamedAndTestsNothing) {
  ISelfFace* face = context->SelfFace();
  ASSERT_NE(face, nullptr);
  SelfIndex* ma = movingAverage();
  ASSERT_NE(ma, nullptr);
  char code[] = "MA";
  // Has to be above 0, because the test goes on to use the formula just before this one.
  const int at = face->GetIndexNo(0, code);
  ASSERT_GT(at, 0);
  // A copy of the code, since the entry it is read from is the one deleted later.
  const QByteArray before(face->GetIndexInfo(0, at - 1)->code);
  // The chooser's prepared answer: the MA formula on period 4 with its first output.
  // OnAddZBCondition opens the chooser, so this has to come first.
  RecordingDialog::preset("Orvex::CSelectZbDlg", QDialog::Accepted,
                          {{"formula", QVariant::fromValue(ma)}, {"period", 4}, {"output", 0}, {"name", "MA.MA1"}});
  panel->OnAddZBCondition();
  ASSERT_EQ(panel->conditionList().size(), 1u);
  setRange(4001, "-100000", "100000");

  // Removes the formula that stood directly before MA. A condition that had remembered only a
  // position would now find a different formula.
  ASSERT_TRUE(face->DelOne(0, before.constData()));
  const SelfIndex* now = panel->formulaOf(panel->indicators().value(4001));
  ASSERT_NE(now, nullptr);
  EXPECT_STREQ(now->code, "MA");

  ASSERT_TRUE(face->DelOne(0, "MA"));
  // With its own formula gone the lookup gives null, not a neighbour, and DoFilter below then
  // refuses the batch.
  EXPECT_EQ(panel->formulaOf(panel->indicators().value(4001)), nullptr);
  QVector<tagCodeWithMultiNames> results;
  QVector<tagCodeWithMultiNames> candidates{pufa, cmb};
  EXPECT_FALSE(panel->DoFilter(results, candidates, 0, 2));
  EXPECT_TRUE(results.isEmpty());
  EXPECT_EQ(panel->statusEdit()->text(), "MA.MA1的公式已被删除");
}

// The catalogue's notices reach the panel: a condition whose formula left
// the catalogue is named at once, before any filtering, and logged once.
TEST_F(FilterEval, AConditionWhoseFormulaLeavesTheCatalogueIsNamedAtOnce) {
  ISelfFace* face = context->SelfFace();
  ASSERT_NE(face, nullptr);
  SelfIndex* kdj = face->GetIt(0, "KDJ");
  ASSERT_NE(kdj, nullptr);
  RecordingDialog::preset("Orvex::CSelectZbDlg", QDialog::Accepted,
                          {{"formula", QVariant::fromValue(kdj)}, {"period", 4}, {"output", 0}, {"name", "KDJ.K"}});
  panel->OnAddZBCondition();
  ASSERT_EQ(panel->conditionList().size(), 1u);
  // Capture begins before the deletion, so the first report of the missing formula is counted too.
  orvex::testing::LogCapture log;
  ASSERT_TRUE(face->DelOne(0, "KDJ"));
  const QString told = QStringLiteral("KDJ.K的公式已被删除");
  // The panel's subscription may still be connecting: notices until one
  // arrives.
  int sent = 0;
  // Sends one notice and gives it 300 ms to show in the status. The outer waitUntil repeats this,
  // so a notice sent before the subscription stood does not fail the test.
  const auto tellOnce = [&] {
    ++sent;
    bus->endpoint().sendMessage("Global", "SelfIndexStored", R"({"type":"del","set":0})");
    return orvex::testing::waitUntil([&] { return panel->statusEdit()->text() == told; }, 300);
  };
  EXPECT_TRUE(orvex::testing::waitUntil(tellOnce)) << qPrintable(panel->statusEdit()->text());
  // Told again: the log names it once.
  bus->endpoint().sendMessage("Global", "SelfIndexModified", R"({"type":"modify","set":0,"key":"MA"})");
  orvex::testing::settle(300);
  EXPECT_EQ(panel->statusEdit()->text(), told);
  // Exactly one line, however many notices the loop had to send and although a further notice
  // about MA followed.
  EXPECT_EQ(log.count("filter condition KDJ.K: formula 0/KDJ is no longer in the catalogue"), 1) << sent << " notices";
}

TEST_F(FilterEval, OrderRatioAndDifference) {
  panel->AddFilterElem(2012, "委比");
  panel->AddFilterElem(2013, "委差");
  // Clears all ten levels before setting the first one, so volumes left from the served snapshot
  // cannot enter the sums.
  auto book = [this](const tagCodeWithMultiNames& s, double bid, double ask) {
    editSnapshot(s, [bid, ask](CurrStockDataEx& q) {
      for (int i = 0; i < 10; ++i)
        q.buyVolumeArray[i] = q.sellVolumeArray[i] = 0;
      q.buyVolumeArray[0] = bid;
      q.sellVolumeArray[0] = ask;
    });
  };
  book(pufa, 300, 100);
  book(cmb, 0, 0);
  // With 300 bid and 100 asked the ratio is 200 / 400 * 100 = 50 and the difference is 200. Equal
  // lower and upper bounds let exactly that value through.
  setRange(2012, "50", "50");
  setRange(2013, "200", "200");
  EXPECT_EQ(passing({pufa, cmb}), QStringList({"1:600000"}));
  // With every volume zero the ratio fails even the widest range.
  setRange(2012, "-1000", "1000");
  setRange(2013, "", "");
  EXPECT_EQ(passing({pufa, cmb}), QStringList({"1:600000"}));
  // Volumes are cut to whole numbers first: 300.9 and 100.9 are 300 and 100.
  book(pufa, 300.9, 100.9);
  // Uncut volumes would give 200 / 401.8 * 100, about 49.78, and miss this range; cut to 300 and
  // 100 they give 50 again.
  setRange(2012, "50", "50");
  EXPECT_EQ(passing({pufa}), QStringList({"1:600000"}));
}

// Four stocks, each in a different state, show what the limit flag asks for: the last price at the
// limit, a trade today and a previous close.
TEST_F(FilterEval, LimitFlagsKeepOnlyStocksAtTheLimitWithPrices) {
  const tagCodeWithMultiNames a = stock(1, "600519"), b = stock(1, "600900"), c = stock(0, "000001"),
                              d = stock(0, "000002");
  const QVector<tagCodeWithMultiNames> all{a, b, c, d};
  for (const auto& s : all)
    ASSERT_NE(filtertest::key(s), "-1:") << filtertest::key(s).toStdString();
  editSnapshot(a, [](CurrStockDataEx& q) { q.nowPrice = q.limitUpPrice; });         // at the limit
  editSnapshot(b, [](CurrStockDataEx& q) { q.nowPrice = q.limitUpPrice - 0.01; });  // below it
  editSnapshot(c, [](CurrStockDataEx& q) { q.nowPrice = 0; });                      // no trade yet
  editSnapshot(d, [](CurrStockDataEx& q) {                                          // no previous close
    q.nowPrice = q.limitUpPrice;
    q.preClosePrice = 0;
  });
  panel->AddFilterElem(2057, "涨停");
  // For a flag condition the check box takes the label's place, and there are no bounds to fill
  // in.
  auto* box = qobject_cast<QCheckBox*>(control(2057).label);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isChecked()) << "a new flag starts checked";
  EXPECT_EQ(passing(all), QStringList({filtertest::key(a)}));
  // Unchecked it restricts nothing, and alone nothing passes.
  box->setChecked(false);
  EXPECT_TRUE(passing(all).isEmpty());
  panel->AddFilterElem(2007, "最新");
  // The lower bound includes 0, so the stock without a trade passes as well and all four are kept.
  setRange(2007, "0", "");
  EXPECT_EQ(passing(all).size(), 4);
  // 跌停 mirrors it at the lower limit.
  panel->DelFilterElem(2007);
  panel->AddFilterElem(2058, "跌停");
  editSnapshot(b, [](CurrStockDataEx& q) { q.nowPrice = q.limitDownPrice; });
  // Only b is at its lower limit. The 涨停 flag is still on the panel but unchecked, so it does not
  // take part.
  EXPECT_EQ(passing(all), QStringList({filtertest::key(b)}));
}

// The text is compared whole: no partial match, no trimming, and no market, so one code can keep
// an index and a stock together.
TEST_F(FilterEval, CodeAndNameMatchExactly) {
  // The same code in both markets, which makes the candidates differ by market alone.
  const tagCodeWithMultiNames index = stock(1, "000001"), bank = stock(0, "000001");
  ASSERT_EQ(filtertest::key(index), "1:000001");
  ASSERT_EQ(filtertest::key(bank), "0:000001");
  const QVector<tagCodeWithMultiNames> all{index, bank, pufa};
  panel->AddFilterElem(2001, "代码");
  struct Case {
    const char* text;
    QStringList want;
  };
  const Case cases[] = {
      {"000001", {"1:000001", "0:000001"}},  // either market
      {"00001", {}},
      {"000001 ", {}},
      {"600000", {"1:600000"}},
      {"60000", {}},
      {"600000 ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    setText(2001, c.text);
    // The order counts as well: results come in the order of the candidates.
    EXPECT_EQ(passing(all), c.want);
  }
  panel->DelFilterElem(2001);
  panel->AddFilterElem(2002, "名称");
  setText(2002, QString::fromUtf8(pufa.name));
  EXPECT_EQ(passing(all), QStringList({"1:600000"}));
}

// Sets every figure by hand, then checks for each condition id that a narrow range around the
// expected value keeps the stock and a range just above it does not.
TEST_F(FilterEval, FiguresByIdFromTheSnapshot) {
  editSnapshot(pufa, [](CurrStockDataEx& q) {
    q.preClosePrice = 10;
    q.nowPrice = 11;
    q.highPrice = 11.5;
    q.lowPrice = 9.5;
    q.zengsu = 1.25;
    for (int i = 0; i < 5; ++i) {
      q.buyPriceArray[i] = 10.9 - 0.01 * i;
      q.sellPriceArray[i] = 11.0 + 0.01 * i;
      q.buyVolumeArray[i] = 100 + i;
      q.sellVolumeArray[i] = 200 + i;
    }
  });
  struct Case {
    int id;
    double value;
  };
  // Derived from the prices set above: 11 - 10 = 1 is the change, 1 / 10 gives 10 percent, and
  // (11.5 - 9.5) / 10 gives 20 percent. The fifth level has i = 4, so its buy price is 10.9 - 0.04
  // = 10.86 and its buy volume 104.
  const Case cases[] = {
      {2042, 1.0},   {2045, 10.0},  {2046, 20.0},  {2047, 1.25},  {2052, 1.25}, {2021, 10.9},
      {2017, 10.9},  {2025, 10.86}, {2031, 11.0},  {2035, 11.04}, {2026, 100},  {2015, 100},
      {2030, 104},   {2036, 200},   {2016, 200},   {2040, 204},   {2003, 10},   {2005, 11.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The id must not be on the panel yet, so the range set next belongs to the condition this
    // round adds.
    const FilterControl none = control(c.id);
    ASSERT_EQ(none.left, nullptr);
    panel->AddFilterElem(c.id, QString::number(c.id));
    // The margin absorbs binary rounding, as in 10.9 - 0.04, and the upper bound's reading as a
    // float.
    setRange(c.id, QString::number(c.value - 0.001, 'f', 6), QString::number(c.value + 0.001, 'f', 6));
    EXPECT_EQ(passing({pufa}), QStringList({"1:600000"}));
    setRange(c.id, QString::number(c.value + 0.001, 'f', 6), "");
    EXPECT_TRUE(passing({pufa}).isEmpty());
    // Removed so that the next id is tested alone; conditions left on the panel would also have to
    // pass.
    panel->DelFilterElem(c.id);
  }
}

TEST_F(FilterEval, MarketValueBoundsAreInTenThousands) {
  Orvex::BaseInfo base{};
  ASSERT_TRUE(comm().GetBaseInfo(pufa, base));
  // Without shares the value would be 0 and both ranges would shrink to a single point.
  ASSERT_GT(base.totalShares(), 0);
  CurrStockDataEx q{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(pufa, q));
  // The previous close stands in while the last price is 0. A price of 10 with a capital of 100
  // gives 1000, the number typed into the edits.
  const double price = q.nowPrice != 0 ? q.nowPrice : q.preClosePrice;
  // In 10,000 units of money: the price times the capital in 10,000 shares.
  const double value = price * double(base.totalShares());
  panel->AddFilterElem(2043, "总市值");
  setRange(2043, QString::number(value * 0.999, 'f', 2), QString::number(value * 1.001, 'f', 2));
  EXPECT_EQ(passing({pufa}), QStringList({"1:600000"}));
  setRange(2043, QString::number(value * 1.001, 'f', 2), "");
  EXPECT_TRUE(passing({pufa}).isEmpty());
}

// MA(CLOSE,5) on day bars: the stored bars adjusted forward for the cash
// dividend of 8 per ten shares on 2026-11-16 (prices before it 0.80
// lower), today's stored bar replaced by the snapshot's last price.
TEST_F(FilterEval, AnIndicatorUsesAdjustedBarsWithTodayFromTheSnapshot) {
  SelfIndex* ma = movingAverage();
  ASSERT_NE(ma, nullptr);
  const tagCodeWithMultiNames dam = stock(1, "600900");
  ASSERT_EQ(filtertest::key(dam), "1:600900");
  // The last stored bar carries this date. It counts as today's bar, and is replaced by the
  // snapshot, only while the server is on the same day.
  ASSERT_EQ(comm().GetServerDate(), 20261216);
  struct Bar {
    quint32 date;
    double close;
  };
  // The average takes the last five bars. 10.40 and 10.60 lie before the dividend and become 9.60
  // and 9.80, the two oldest fall out of the window, and 11.11 gives way to 10.30.
  const Bar stored[] = {{20261110, 10.00}, {20261111, 10.20}, {20261112, 10.40}, {20261113, 10.60},
                        {20261117, 9.90},  {20261118, 10.10}, {20261216, 11.11}};
  std::vector<Orvex::AnalyData> bars;
  for (const Bar& s : stored) {
    Orvex::AnalyData b;
    b.time = s.date;
    b.open = b.high = b.low = b.close = s.close;
    b.amount = 1e6;
    b.volume = 1e5;
    b.count = 0;
    b.reference = 0;
    b.advancing = b.declining = 0;
    bars.push_back(b);
  }
  // Period 4 is also the period in the chooser's answer below, so the condition reads exactly
  // these bars.
  ASSERT_TRUE(comm().SaveAnalyData(1, "600900", 4, bars));
  editSnapshot(dam, [](CurrStockDataEx& q) {
    q.nowPrice = q.highPrice = q.lowPrice = q.openPrice = 10.30;
  });
  RecordingDialog::preset("Orvex::CSelectZbDlg", QDialog::Accepted,
                          {{"formula", QVariant::fromValue(ma)}, {"period", 4}, {"output", 0}, {"name", "MA.MA1"}});
  panel->OnAddZBCondition();
  ASSERT_EQ(panel->conditionList().size(), 1u);
  EXPECT_EQ(panel->conditionList()[0].id, 4001);
  // (9.60 + 9.80 + 9.90 + 10.10 + 10.30) / 5
  const double want = 9.94;
  // Room for 9.9395 to 9.9405 only. Unadjusted prices would average 10.26, and today's stored
  // close in place of the snapshot 10.102, so either mistake falls outside.
  setRange(4001, QString::number(want - 0.0005, 'f', 4), QString::number(want + 0.0005, 'f', 4));
  EXPECT_EQ(passing({dam}), QStringList({"1:600900"}));
  // Neither the stored close of today (11.11) nor raw prices give it.
  setRange(4001, QString::number(want + 0.0005, 'f', 4), "");
  // The ranges just above and just below the value both reject the stock, which pins the result
  // from either side.
  EXPECT_TRUE(passing({dam}).isEmpty());
  setRange(4001, "", QString::number(want - 0.0005, 'f', 4));
  EXPECT_TRUE(passing({dam}).isEmpty());
  // A stock without local bars has only today's bar: MA5 of one bar is no value.
  setRange(4001, "-100000", "100000");
  // Even the widest range rejects a stock whose indicator has no value, as missing data is not
  // treated as 0.
  EXPECT_FALSE(passing({pufa}).contains("1:600000"));
}

}  // namespace

namespace {

// The loopback market's snapshots carry a rise speed, which 涨速 tests.
TEST_F(FilterEval, TheRiseSpeedComesFromTheServedSnapshot) {
  // The expected speed is worked out from the market's own data, so the test follows the figure
  // from the server through the communicator to the filter.
  const orvex::testing::MarketStock* served = market->find(1, "600000");
  ASSERT_NE(served, nullptr);
  const double speed = market->riseSpeed(*served);
  // A speed of 0 could not be told from a figure that never arrived.
  ASSERT_NE(speed, 0.0) << "the market's minutes move the price";
  Orvex::CurrStockDataEx q{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(pufa, q));
  EXPECT_NEAR(q.zengsu, speed, 1e-9);
  panel->AddFilterElem(2047, "涨速");
  setRange(2047, QString::number(speed - 0.001, 'f', 6), QString::number(speed + 0.001, 'f', 6));
  EXPECT_EQ(passing({pufa}), QStringList({"1:600000"}));
  // Starts just above the served speed, so the stock has to drop out; this shows that the bound
  // really acts on the figure.
  setRange(2047, QString::number(speed + 0.001, 'f', 6), "");
  EXPECT_TRUE(passing({pufa}).isEmpty());
}

}  // namespace
