// The intraday chart's answers: one day, several days, lead values,
// history days, their checks, and the repairs of the minutes.
#include <gtest/gtest.h>

#include <cstring>

#include "quote/intraday/tests/intraday_fixture.h"
#include "testing/compact_coder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace Orvex;
using intradaytest::IntradayFixture;

namespace {

// Each test starts with a running panel that has settled on stock 600000 of market 1. Tests then
// feed hand-made answers straight to the panel or let the loopback server reply, and compare the
// panel's stored minutes.
class IntradayData : public IntradayFixture {
 protected:
  void SetUp() override {
    startPanel();
    // A failed ASSERT in startPanel() returns only from that helper, so SetUp has to stop by
    // itself before it uses the panel.
    if (HasFatalFailure())
      return;
    show(1, "600000");
    settle();
    // Read after settling, so the made-up days are as long as the panel's own trading day.
    mc = panel->minutesPerDay;
    snapshot = snapshotOf(1, "600000");
  }
  // `days` runs of mc minutes each (the last one `todayCount` long),
  // dated one day apart from 20261201.
  static QVector<MinuteData> daysOf(int days, int mc, int todayCount) {
    // For 4 days with todayCount 10 this gives 3 * mc + 10 records, with day bases 10, 11, 12 and
    // 13. The date is a plain integer sum, so the days must stay within December.
    QVector<MinuteData> all;
    for (int d = 0; d < days; ++d)
      all += minuteRun(d + 1 == days ? todayCount : mc, 20261201 + d, 10.0 + d, 0.001);
    return all;
  }

  int mc = 0;
  CurrStockDataEx snapshot{};
};

// The panel holds today and up to nine earlier days. Of twelve days the last is today and the nine
// before it are kept, so the two oldest fall out and day 0 is 20261203.
TEST_F(IntradayData, AMultiDayAnswerFillsTheNewestEarlierDaysAndToday) {
  struct Case {
    const char* what;
    int days, todayCount;
    int earlier;       // earlier days kept
    int firstDate;     // date of earlier day 0
  } cases[] = {
      {"exactly one day", 1, 0, 0, 0},
      {"three days and ten minutes", 4, 10, 3, 20261201},
      {"twelve days", 12, 0, 9, 20261203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->multiDay = true;
    panel->previousDays = 9;
    // A todayCount of 0 stands for a full last day.
    const int today = c.todayCount ? c.todayCount : mc;
    const QVector<MinuteData> all = daysOf(c.days, mc, today);
    feed(answer(1369, minutesBody(all.size(), 9.5, snapshot, all)));
    ASSERT_EQ(panel->minutes.size(), today);
    // The unary plus hands the macro a temporary value instead of a reference to the record's
    // field.
    EXPECT_EQ(+(panel->minutes.first().date), +(all[all.size() - today].date));
    EXPECT_EQ(panel->loadedMinutes, today);
    for (int d = 0; d < CPTDynPanel::kMaxDays; ++d) {
      // Slots past the kept days must be empty, in the date as well as in the first minute's
      // price.
      if (d >= c.earlier) {
        EXPECT_EQ(panel->dayDate[d], 0) << d;
        EXPECT_EQ(+(panel->dayMinutes[size_t(d) * CPTDynPanel::kDayMinutes].price), 0) << d;
        continue;
      }
      EXPECT_EQ(panel->dayDate[d], c.firstDate + d) << d;
      // A day's reference is the last price of the day before. Up to ten days nothing is cut off,
      // so day 0 takes the answer's own 9.5. With twelve days, day 0 follows the dropped 20261202
      // and gets 10 + 2 - 1 = 11, plus 0.001 * (mc - 1).
      const double reference = d == 0 && c.days <= 10 ? 9.5 : 10.0 + (c.firstDate - 20261201 + d - 1) + 0.001 * (mc - 1);
      EXPECT_NEAR(panel->dayReference[d], reference, 1e-9) << d;
      // Days lie kDayMinutes apart in one flat array, however short mc is, so the last minute of
      // day d is at d * kDayMinutes + mc - 1.
      EXPECT_EQ(+(panel->dayMinutes[size_t(d) * CPTDynPanel::kDayMinutes + mc - 1].date), c.firstDate + d) << d;
    }
  }
}

// Several days from the loopback server, through the communicator's
// decoding: every earlier day and today carry the server's own prices.
TEST_F(IntradayData, SeveralDaysFromTheServerKeepEachDaysPrices) {
  // The four days include today, which leaves three earlier ones.
  panel->OnManyDayZST(4);
  settle();
  ASSERT_TRUE(panel->multiDay);
  ASSERT_EQ(panel->previousDays, 3);
  const auto& stock = marketStock(1, "600000");
  const QVector<QDate> earlier = market->earlierDays(3);
  ASSERT_EQ(earlier.size(), 3);
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(d);
    const QVector<orvex::testing::QuoteMarket::Minute> served = market->dayMinutes(stock, earlier[d]);
    ASSERT_EQ(served.size(), mc);
    EXPECT_EQ(panel->dayDate[d], earlier[d].year() * 10000 + earlier[d].month() * 100 + earlier[d].day());
    // A sample of every 47th minute stands for the day.
    for (int j = 0; j < mc; j += 47) {
      const MinuteData& m = panel->dayMinutes[size_t(d) * CPTDynPanel::kDayMinutes + size_t(j)];
      // The server keeps prices as whole thousandths: 10250 is 10.25.
      EXPECT_NEAR(m.price, served[j].price / 1000.0, 1e-9) << j;
      EXPECT_NEAR(m.average, served[j].average / 1000.0, 1e-6) << j;
    }
  }
  const QVector<orvex::testing::QuoteMarket::Minute> today = market->dayMinutes(stock, market->tradingDate);
  ASSERT_EQ(panel->minutes.size(), today.size());
  for (int j = 0; j < today.size(); ++j)
    EXPECT_NEAR(panel->minutes[j].price, today[j].price / 1000.0, 1e-9) << j;
}

// Each malformed answer must leave the minutes already shown untouched, in single-day and
// multi-day mode alike. The case of more than a day does carry all the mc + 1 records it counts,
// so its length alone is what rules it out.
TEST_F(IntradayData, AnswersThatDoNotHoldTheirCountAreDroppedAndKeepTheMinutes) {
  const QVector<MinuteData> before = panel->minutes;
  orvex::testing::LogCapture log;
  const QVector<MinuteData> run = minuteRun(5, 20261216, 10.0);
  QByteArray shortBody = minutesBody(6, 9.5, snapshot, run);  // six counted, five there
  struct Case {
    const char* what;
    bool multiDay;
    QByteArray bytes;
  } cases[] = {
      {"count beyond the body", false, answer(1369, shortBody)},
      {"count beyond the body, multi-day", true, answer(1369, shortBody)},
      {"more than a day", false, answer(1369, minutesBody(mc + 1, 9.5, snapshot, daysOf(2, mc, 1)))},
      {"cut before the snapshot", false, answer(1369, shortBody.left(100))},
      {"negative count", false, answer(1369, minutesBody(-3, 9.5, snapshot, run))},
      {"history count beyond the body", false, answer(4068, QByteArray("\x09\x00\0\0\0\0", 6))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->multiDay = c.multiDay;
    feed(c.bytes);
    ASSERT_EQ(panel->minutes.size(), before.size());
    // Comparing raw bytes covers all fields of the records at once.
    EXPECT_EQ(std::memcmp(panel->minutes.constData(), before.constData(), size_t(before.size()) * sizeof(MinuteData)), 0);
  }
  // A lower bound: the test does not ask for a log entry from each of the six cases.
  EXPECT_GE(log.count("dropped"), 4);
}

TEST_F(IntradayData, LeadValuesBeforeTheMinutesAppearWithThem) {
  show(1, "000001");
  settle();
  ASSERT_TRUE(panel->leadLine);
  // Without minutes the lead values have nothing to attach to, so they must wait in parkedLead
  // until the 1369 answer comes.
  panel->minutes.clear();
  // The values are differences in ten-thousandths: the running sums 30000, 20000 and 70000 become
  // 3, 2 and 7. The fourth minute has no lead value and stays 0.
  const qint64 numbers[] = {30000, -10000, 50000};
  orvex::testing::CompactWriter w;
  for (qint64 n : numbers)
    w.number(n);
  // The count goes in front as two bytes, low byte first.
  QByteArray lead(2, '\0');
  lead[0] = 3;
  feed(answer(1362, lead + w.data()));
  ASSERT_EQ(panel->parkedLead.size(), 3);
  EXPECT_TRUE(panel->minutes.isEmpty());
  const CurrStockDataEx q = snapshotOf(1, "000001");
  feed(answer(1369, minutesBody(4, 3000, q, minuteRun(4, 20261216, 3000.0))));
  ASSERT_EQ(panel->minutes.size(), 4);
  const double want[] = {3, 2, 7, 0};
  for (int i = 0; i < 4; ++i)
    EXPECT_DOUBLE_EQ(panel->minutes[i].lead, want[i]) << i;
}

TEST_F(IntradayData, AZeroPriceMinuteTakesTheLastTradeAndAnIndexItsLastSaneAverage) {
  QVector<MinuteData> run = minuteRun(3, 20261216, 10.0, 0.1);
  // A minute without a price takes price and average from the minute before, and its volume of 55
  // is cleared, while its time stays. The minute after it keeps its own price.
  run[1].price = 0;
  run[1].average = 0;
  run[1].volume = 55;
  feed(answer(1369, minutesBody(3, 10.0, snapshot, run)));
  ASSERT_EQ(panel->minutes.size(), 3);
  EXPECT_DOUBLE_EQ(panel->minutes[1].price, run[0].price);
  EXPECT_DOUBLE_EQ(panel->minutes[1].average, run[0].average);
  EXPECT_EQ(+(panel->minutes[1].volume), 0);
  EXPECT_EQ(+(panel->minutes[1].minute), 572);
  EXPECT_DOUBLE_EQ(panel->minutes[2].price, run[2].price);

  show(1, "000001");
  settle();
  const CurrStockDataEx q = snapshotOf(1, "000001");
  QVector<MinuteData> index = minuteRun(3, 20261216, 3000.0, 1.0);
  // An average of 4.5 times the 3000 reference is out of proportion for an index, so the one of
  // minute 0 replaces it.
  index[1].average = 4.5 * 3000;
  index[2].average = 3.9 * 3000;
  feed(answer(1369, minutesBody(3, 3000.0, q, index)));
  ASSERT_EQ(panel->minutes.size(), 3);
  EXPECT_DOUBLE_EQ(panel->minutes[1].average, index[0].average);
}

TEST_F(IntradayData, AHistoryDateAsksOnlyForThatDay) {
  // The overlay is there to show that a history date sends no request for it: exactly one 4068
  // request is expected below.
  panel->overlays.append(stockOf(0, "000002"));
  show(1, "000001");
  settle();
  // Taken after settling, so the requests of the normal start do not count.
  const int from = requestCount();
  panel->setPanelAttributeValue(4001, 20261215);
  const auto& s = marketStock(1, "000001");
  const auto want = market->dayMinutes(s, QDate(2026, 12, 15));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->minutes.size() == want.size(); }));
  const auto asks = requestsOf(4068, from);
  ASSERT_EQ(asks.size(), 1);
  // The request's payload begins with the date as a 32-bit integer.
  EXPECT_EQ(*reinterpret_cast<const qint32*>(asks[0].payload.constData()), 20261215);
  EXPECT_TRUE(requestsOf(1362, from).isEmpty());
  EXPECT_TRUE(requestsOf(1369, from).isEmpty());
  EXPECT_EQ(+(panel->minutes.last().minute), 900);
  EXPECT_NEAR(panel->minutes.last().price, want.last().price / 1000.0, 1e-9);
  EXPECT_FLOAT_EQ(float(panel->referencePrice_), float(s.lastClose / 1000.0));
  EXPECT_EQ(panel->GetDate(0), 20261215);
  screenshot("history");
}

TEST_F(IntradayData, AHistoryAnswerForAStockLeftBehindIsDropped) {
  // Set before the stock changes, so that both of them ask for a history day.
  panel->showDate_ = 20261215;
  orvex::testing::LogCapture log;
  // No events are processed between the two calls, so the answer for 600036 arrives when the panel
  // is already on 600519.
  panel->setPanelAttributeValue(6001, stockOf(1, "600036"));  // asks for 600036's day
  panel->setPanelAttributeValue(6001, stockOf(1, "600519"));  // before any answer came
  const auto want = market->dayMinutes(marketStock(1, "600519"), QDate(2026, 12, 15));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return log.count("another stock or date") == 1; }));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->minutes.size() == want.size(); }));
  // Both stocks can have equally many minutes, so the size does not tell whose day arrived; the
  // prices do.
  for (int i = 0; i < want.size(); ++i)
    ASSERT_NEAR(panel->minutes[i].price, want[i].price / 1000.0, 1e-9) << i;
}

}  // namespace
