// Bar keys over trading sections 09:30-11:30 and 13:00-15:00.
#include <QDateTime>

#include "quote/services/context/analy_time.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/time_zone.h"

using namespace Orvex;

namespace {

// Packs a bar time: years since 2004 from bit 27 up, month times 100 plus day in bits 16 to 26,
// minute of the day in the low 16 bits. For 20240105 at 10:00 that is 20 << 27 | 105 << 16 | 600.
// The largest month-day value, 1231, fits the 11 bits between the two shifts.
long_short minuteBar(int date, int minute) {
  return (long_short(date / 10000 - 2004) << 27) | (long_short(date % 10000) << 16) |
         long_short(minute);
}

// Reads the time as local time, so the expected seconds depend on the process time zone in force,
// for which the fixture holds its zone member.
time_t wallClock(int date, int hour, int minute) {
  const QDate day(date / 10000, date / 100 % 100, date % 100);
  return QDateTime(day, QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch();
}

class BarKeys : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    makeContext();
    // Pairs of opening and closing minutes of the day: 570 is 09:30, 690 is 11:30, 780 is 13:00
    // and 900 is 15:00. Zeros fill the unused pairs.
    quotes->setSections(1, {570, 690, 780, 900, 0, 0, 0, 0});
    stock = quotes->add(1, "600000");
    unknown = quotes->add(0, "000001");  // a market without sections
  }
  orvex::testing::FixedTimeZone zone;
  tagCodeWithNkey stock{};
  tagCodeWithNkey unknown{};
};

}  // namespace

TEST_F(BarKeys, MinuteBarsEndTheirGroup) {
  const int date = 20240105;
  const struct {
    Period period;
    // The key is a minute of the day. With n = 1, five-minute bars round up to the bar's end: 571
    // gives 575, while 600 and 690 already are ends and stay. Hourly bars behave alike, 600 giving
    // 630 and 800 giving 840. n = 0 acts as n = 1.
    int minute, n, key;
  } cases[] = {
      {PERIOD_MIN5, 600, 1, 600},  {PERIOD_MIN5, 600, 2, 595},  {PERIOD_MIN5, 600, 0, 600},
      {PERIOD_MIN5, 571, 1, 575},  {PERIOD_MIN5, 690, 1, 690},  {PERIOD_MIN5, 781, 1, 785},
      {PERIOD_MIN1, 571, 1, 571},  {PERIOD_TIMESHARE, 570, 1, 571}, {PERIOD_MIN60, 600, 1, 630},
      {PERIOD_MIN60, 800, 1, 840}, {PERIOD_MULTIMIN, 600, 1, 570}, {PERIOD_MIN120, 600, 1, 570},
  };
  for (const auto& c : cases) {
    const QuoteTime expected = Minutes2QuoteTime(date, c.key);
    EXPECT_EQ(GetAnalyQuoteTime(*context, stock, c.period, minuteBar(date, c.minute), c.n), expected)
        << c.period << " " << c.minute << " " << c.n;
    // The last five digits of a quote time are seconds and milliseconds, so this adds 30.123 s and
    // stays within the minute.
    const QuoteTime qt = Minutes2QuoteTime(date, c.minute) + 30123;  // seconds do not count
    // This overload takes the time before the period; the one for packed bar times takes it after.
    EXPECT_EQ(GetAnalyQuoteTime(*context, stock, qt, c.period, c.n), expected)
        << c.period << " " << c.minute << " " << c.n;
  }
  // No sections known: the key falls to midnight.
  EXPECT_EQ(GetAnalyQuoteTime(*context, unknown, PERIOD_MIN5, minuteBar(date, 600), 1),
            Date2QuoteTime(date));
}

TEST_F(BarKeys, CalendarKeys) {
  // Weeks are keyed by their Monday, and a Sunday counts to the week that follows: 20240107 gives
  // 20240108, as does Saturday 20240113. Quarters are keyed by the first day of their last month,
  // so 20240215 gives 20240301.
  const struct {
    Period period;
    int date, key;
  } cases[] = {
      {PERIOD_DAY, 20240105, 20240105},   {PERIOD_WEEK, 20240107, 20240108},
      {PERIOD_WEEK, 20240108, 20240108},  {PERIOD_WEEK, 20240113, 20240108},
      {PERIOD_WEEK, 20240101, 20240101},  {PERIOD_MONTH, 20240229, 20240201},
      {PERIOD_QUARTER, 20240215, 20240301}, {PERIOD_QUARTER, 20241215, 20241201},
      {PERIOD_QUARTER, 20240401, 20240601}, {PERIOD_YEAR, 20240607, 20240101},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetAnalyQuoteTime(*context, stock, c.period, long_short(c.date), 1),
              Date2QuoteTime(c.key))
        << c.period << " " << c.date;
    // Adds 10:30:00.000 to midnight; the time of day must drop out of a calendar key.
    EXPECT_EQ(GetAnalyQuoteTime(*context, stock, Date2QuoteTime(c.date) + 103000000, c.period, 1),
              Date2QuoteTime(c.key))
        << c.period << " " << c.date;
  }
  const QuoteTime qt = 20240105103000000;
  // Periods without a key differ by overload: a bar time gives 0, a quote time comes back
  // unchanged.
  for (int p : {9, 13, 20, 22, 100}) {
    EXPECT_EQ(GetAnalyQuoteTime(*context, stock, Period(p), long_short(20240105), 1), 0) << p;
    EXPECT_EQ(GetAnalyQuoteTime(*context, stock, qt, Period(p), 1), qt) << p;
  }
}

TEST_F(BarKeys, LocalTimesOfBarsAndPeriods) {
  // Runs through the whole quarter, including 29 February and the month ends.
  for (QDate d(2024, 1, 1); d <= QDate(2024, 3, 31); d = d.addDays(1))
    ASSERT_EQ(GetAnalyTime(*context, stock, PERIOD_QUARTER, long_short(GetTimeLong(d)), 1, true),
              Date2Time_t(20240301))
        << qPrintable(d.toString());
  EXPECT_EQ(GetAnalyTime(*context, stock, PERIOD_QUARTER, 20241215, 1, true), Date2Time_t(20241201));
  // Weeks start on Sunday here: Wednesday 20240110 gives 20240107, where GetAnalyQuoteTime keys
  // the same week by Monday 20240108.
  EXPECT_EQ(GetAnalyTime(*context, stock, PERIOD_WEEK, 20240110, 1, true), Date2Time_t(20240107));
  EXPECT_EQ(GetAnalyTime(*context, stock, PERIOD_WEEK, 20240107, 1, true), Date2Time_t(20240107));
  EXPECT_EQ(GetAnalyTime(*context, stock, PERIOD_MONTH, 20240229, 1, true), Date2Time_t(20240201));
  EXPECT_EQ(GetAnalyTime(*context, stock, PERIOD_YEAR, 20240607, 1, true), Date2Time_t(20240101));
  // With the last argument false, the bar's own date is kept at local midnight, whatever the
  // calendar period.
  for (Period p : {PERIOD_DAY, PERIOD_WEEK, PERIOD_MONTH, PERIOD_QUARTER, PERIOD_YEAR})
    EXPECT_EQ(GetAnalyTime(*context, stock, p, 20240110, 1, false), wallClock(20240110, 0, 0)) << p;
  EXPECT_EQ(GetAnalyTime(*context, stock, PERIOD_DAY, 20240110, 1, true), wallClock(20240110, 0, 0));
  for (int p : {9, 13, 20, 22})
    EXPECT_EQ(GetAnalyTime(*context, stock, Period(p), 20240110, 1, false), -1) << p;

  const int date = 20240105;
  const auto at = [&](Period p, int minute, int n) {
    return GetAnalyTime(*context, stock, p, minuteBar(date, minute), n, false);
  };
  EXPECT_EQ(at(PERIOD_MIN5, 598, 1), wallClock(date, 10, 0));
  // Groups of two five-minute bars: 09:55 and 10:00 end together at 10:00.
  EXPECT_EQ(at(PERIOD_MIN5, 595, 2), wallClock(date, 10, 0));
  EXPECT_EQ(at(PERIOD_MIN5, 600, 2), wallClock(date, 10, 0));
  // 10:05 opens the next pair, which ends at 10:10.
  EXPECT_EQ(at(PERIOD_MIN5, 605, 2), wallClock(date, 10, 10));
  EXPECT_EQ(at(PERIOD_MIN1, 781, 1), wallClock(date, 13, 1));
}

TEST_F(BarKeys, TimeSpans) {
  AnalyData days[3];
  days[0].time = 20240105;
  days[1].time = 20240103;
  days[2].time = 20240110;
  // The span runs from the earliest to the latest bar, not from first to last: 3 to 10 January is
  // 7 days although the array is out of order.
  EXPECT_EQ(GetAnalyTimeSpan(*context, stock, PERIOD_DAY, days, 3), 7 * 86400);
  EXPECT_EQ(GetAnalyTimeSpan(*context, stock, PERIOD_DAY, days, 1), 0);
  EXPECT_EQ(GetAnalyTimeSpan(*context, stock, PERIOD_DAY, days, 0), 0);
  EXPECT_EQ(GetAnalyTimeSpan(*context, stock, PERIOD_DAY, nullptr, 3), 0);
  AnalyData minutes[2];
  minutes[0].time = minuteBar(20240105, 571);
  minutes[1].time = minuteBar(20240105, 600);
  // Measured between bar ends: 571 belongs to the bar ending at 575, so the span is 600 - 575 = 25
  // minutes, not 29.
  EXPECT_EQ(GetAnalyTimeSpan(*context, stock, PERIOD_MIN5, minutes, 2), 25 * 60);
}

TEST_F(BarKeys, StarMarketAfterHours) {
  // Both edges are inside the window, which runs from 15:05:00 through 15:30:59.
  const struct {
    int hour, minute, second;
    bool after;
  } cases[] = {{15, 4, 59, false}, {15, 5, 0, true},  {15, 30, 59, true},
               {15, 31, 0, false}, {9, 30, 0, false}};
  for (const auto& c : cases) {
    quotes->setServerTime(wallClock(20240105, c.hour, c.minute) + c.second);
    EXPECT_EQ(isKcbAfterTradeTime(*context), c.after) << c.hour << ":" << c.minute << ":" << c.second;
  }
}
