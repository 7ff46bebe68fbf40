/*
 * Checks the decimal quote time yyyymmddhhmmssmmm and the calendar, period and trading-minute
 * functions around it. Conversions go from packed bar times, dates, time_t, time points and
 * QDateTime into that number and back, and many are compared with Qt's own calendar over long
 * ranges. Tests that depend on local time use a fixture with a fixed zone; the rest are plain
 * arithmetic. The last test ties the number that groups day bars to the period starts computed
 * from the same dates.
 */
#include <gtest/gtest.h>

#include "quote/services/bar_time.h"
#include "quote/services/quote_time.h"
#include "testing/time_zone.h"

#include <QDateTime>

#include <ctime>
#include <memory>

using namespace Orvex;

namespace {

// A fixed zone without daylight saving, so local-time results are exact.
class LocalZone : public ::testing::Test {
 protected:
  // Set up before each test body and released after it, so the zone holds for the whole test. The
  // expected values show it to be eight hours ahead of UTC.
  orvex::testing::FixedTimeZone zone;
};

// Packs a minute bar's time: minutes in the low 16 bits, month × 100 + day in the next 11, years
// since 2004 above. 1231 is below 2048, so the date does not run into the year, and with a year of
// at most 31 the whole stays below 2^32.
long_short minuteBar(int yearFrom2004, int monthDay, int minute) {
  return (long_short(yearFrom2004) << 27) | (long_short(monthDay) << 16) | long_short(minute);
}

}  // namespace

// With the flag false the number is a packed minute bar: 19, 1231 and 570 give 2023-12-31 09:30.
// With true it is a plain yyyymmdd date. Parts that are not given become the start of the period,
// so 202403 is the first of March at midnight.
TEST(QuoteTime, BuildsAndTakesApart) {
  EXPECT_EQ(LongShort2QuoteTime(minuteBar(19, 1231, 570), false), 20231231093000000LL);
  EXPECT_EQ(LongShort2QuoteTime(minuteBar(0, 101, 0), false), 20040101000000000LL);
  EXPECT_EQ(LongShort2QuoteTime(minuteBar(31, 1231, 1439), false), 20351231235900000LL);
  EXPECT_EQ(LongShort2QuoteTime(20240105, true), 20240105000000000LL);
  EXPECT_EQ(Minutes2QuoteTime(20240102, 570), 20240102093000000LL);
  EXPECT_EQ(Minutes2QuoteTime(20240102, 1439), 20240102235900000LL);
  EXPECT_EQ(Date2QuoteTime(20240102), 20240102000000000LL);
  EXPECT_EQ(YearMonth2QuoteTime(202403), 20240301000000000LL);
  EXPECT_EQ(Year2QuoteTime(2024), 20240101000000000LL);

  const QuoteTime qt = 20240229153045123LL;
  EXPECT_EQ(GetDateFromQuoteTime(qt), 20240229);
  EXPECT_EQ(GetYearMonthFromQuoteTime(qt), 202402);
  EXPECT_EQ(GetYearFromQuoteTime(qt), 2024);
  EXPECT_EQ(GetMonthFromQuoteTime(qt), 2);
  EXPECT_EQ(GetDayFromQuoteTime(qt), 29);
  EXPECT_EQ(GetHourFromQuoteTime(qt), 15);
  EXPECT_EQ(GetMinuteFromQuoteTime(qt), 30);
  EXPECT_EQ(GetSecondFromQuoteTime(qt), 45);
  EXPECT_EQ(GetMSecondFromQuoteTime(qt), 123);
  EXPECT_EQ(GetMinutesFromQuoteTime(qt), 930);
  EXPECT_EQ(GetTimeFromQuoteTime(qt), 153045);
}

// Steps through each day from 1990 to 2050 and takes Qt's calendar as the reference. Qt numbers
// Sunday 7 and GetWeek numbers it 0, hence the remainder. ASSERT stops at the first wrong day,
// which avoids thousands of repeated failures.
TEST_F(LocalZone, CalendarHelpersAgreeWithQDate) {
  for (QDate d(1990, 1, 1); d <= QDate(2050, 12, 31); d = d.addDays(1)) {
    const int date = GetTimeLong(d);
    ASSERT_EQ(date, d.year() * 10000 + d.month() * 100 + d.day());
    ASSERT_EQ(GetWeek(date), d.dayOfWeek() % 7) << date;
    ASSERT_EQ(GetForwardDate(date), GetTimeLong(d.addDays(1))) << date;
    ASSERT_EQ(GetBackDate(date), GetTimeLong(d.addDays(-1))) << date;
    ASSERT_EQ(Date2Time_t(date), QDateTime(d, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch()) << date;
  }
  EXPECT_EQ(GetWeek(20240101), 1);
  EXPECT_EQ(GetBackDate(20240301), 20240229);
  EXPECT_EQ(GetBackDate(20230301), 20230228);
  EXPECT_EQ(GetForwardDate(20231231), 20240101);
  EXPECT_EQ(GetForwardDate(20000228), 20000229);
  // 2100 is outside the loop. It divides by 100 but not by 400, so it has no 29 February, unlike
  // 2000.
  EXPECT_EQ(GetForwardDate(21000228), 21000301);
}

TEST_F(LocalZone, PlatformForms) {
  EXPECT_EQ(Time_t2QuoteTime(0), 19700101080000000LL);
  EXPECT_EQ(Time_t2QuoteTime(1704069045), 20240101083045000LL);
  const MicrosecondTimepoint epoch{};
  // Microseconds below a full millisecond are cut off: 1.234567 s becomes 1.234 s.
  EXPECT_EQ(Timepoint2QuoteTime(epoch + std::chrono::microseconds(1234567)), 19700101080001234LL);
  // Before 1970 the result has to round down to the earlier second: 1.5 s before the epoch is 58.5
  // s past the minute.
  EXPECT_EQ(Timepoint2QuoteTime(epoch - std::chrono::microseconds(1500000)), 19700101075958500LL);
  EXPECT_EQ(QuoteTime2Time_t(19700101080001999LL), 1);
  EXPECT_EQ(QuoteTime2Time_t(20240101083045000LL), 1704069045);

  const QDateTime when(QDate(2024, 2, 29), QTime(15, 30, 45, 123), Qt::LocalTime);
  EXPECT_EQ(QDateTime2QuoteTime(when), 20240229153045123LL);
  EXPECT_EQ(QuoteTime2QDateTime(20240229153045123LL), when);
  EXPECT_EQ(QuoteTime2QDateTime(20240229153045123LL).toMSecsSinceEpoch(), when.toMSecsSinceEpoch());
  // currentDateTime has millisecond precision, the same as a quote time, so the round trip loses
  // nothing.
  const QDateTime now = QDateTime::currentDateTime();
  EXPECT_EQ(QuoteTime2QDateTime(QDateTime2QuoteTime(now)), now);
  EXPECT_EQ(Time_t2QuoteTime(QuoteTime2Time_t(20240229153045000LL)), 20240229153045000LL);
}

// The loop also covers numbers outside the named range, which must not count as minute periods.
TEST(QuoteTime, PeriodOrder) {
  for (int p = -2; p <= 25; ++p) {
    const bool minute = p == 0 || p == 1 || p == 2 || p == 3 || p == 7 || p == 8 || p == 12 || p == 21;
    EXPECT_EQ(IsMinutePeriod(Period(p)), minute) << p;
  }
  // Indexed by period number. Periods 8 and 9 lead to 4 in both directions and no other entry
  // leads to them, so they stand outside the cycle checked below.
  const int prev[] = {7, 0, 1, 2, 12, 4, 5, 11, 4, 4, 6, 10, 3};
  const int next[] = {1, 2, 3, 12, 5, 6, 10, 0, 4, 4, 11, 7, 4};
  for (int p = 0; p <= 12; ++p) {
    EXPECT_EQ(PrevPeriod(Period(p)), prev[p]) << p;
    EXPECT_EQ(NextPeriod(Period(p)), next[p]) << p;
  }
  for (int p : {-1, 13, 21, 22})
    EXPECT_EQ(PrevPeriod(Period(p)), PERIOD_DAY) << p;
  // The cycle: eleven steps from one minute come back to it, each step undone by the other.
  Period p = PERIOD_MIN1;
  for (int i = 0; i < 11; ++i) {
    const Period n = NextPeriod(p);
    EXPECT_EQ(PrevPeriod(n), p);
    p = n;
    // Getting back to one minute before the eleventh step would mean a shorter cycle that leaves
    // some periods out.
    if (i < 10) {
      EXPECT_NE(p, PERIOD_MIN1) << i;
    }
  }
  EXPECT_EQ(p, PERIOD_MIN1);
}

// TimeSub and TimeSpan differ for equal times: a full day of 1440 against 0. Otherwise both wrap
// over midnight, so from 1410 to 30 is 60 minutes. TimeAdd wraps too: 1430 + 20 is 1450, less 1440
// is 10.
TEST(QuoteTime, MinutesOfTheDay) {
  EXPECT_EQ(TimeSub(600, 600), 1440);
  EXPECT_EQ(TimeSub(600, 570), 30);
  EXPECT_EQ(TimeSub(30, 1410), -1380 + 1440);
  EXPECT_EQ(TimeSpan(600, 600), 0);
  EXPECT_EQ(TimeSpan(30, 1410), 60);
  EXPECT_EQ(TimeAdd(1430, 20), 10);
  EXPECT_EQ(TimeAdd(570, 30), 600);

  // isInTimeSpan leaves out the start and includes the end; isInTimePre does the opposite.
  // Sections that touch therefore share no minute.
  EXPECT_FALSE(isInTimeSpan(570, 570, 690));
  EXPECT_TRUE(isInTimeSpan(690, 570, 690));
  EXPECT_TRUE(isInTimePre(570, 570, 690));
  EXPECT_FALSE(isInTimePre(690, 570, 690));
  // A section whose start is greater than its end runs over midnight, here from 21:30 to 02:30, so
  // times on both sides of midnight are inside.
  for (int t : {0, 100, 150 - 1, 1300, 1439}) {
    EXPECT_TRUE(isInTimeSpan(t, 1290, 150)) << t;
    EXPECT_TRUE(isInTimePre(t, 1290, 150)) << t;
  }
  EXPECT_TRUE(isInTimeSpan(150, 1290, 150));
  EXPECT_FALSE(isInTimePre(150, 1290, 150));
  EXPECT_FALSE(isInTimeSpan(1290, 1290, 150));
  EXPECT_TRUE(isInTimePre(1290, 1290, 150));
  // The wrapped upper bound differs: 1439 for one, 1440 for the other.
  EXPECT_FALSE(isInTimeSpan(1440, 1290, 150));
  EXPECT_TRUE(isInTimePre(1440, 1290, 150));
  EXPECT_FALSE(isInTimeSpan(600, 1290, 150));
  EXPECT_FALSE(isInTimePre(600, 1290, 150));

  // Sections are pairs of start and end. Counting stops at the first pair of zeros, so in the
  // second array the pair after the gap is not counted.
  const short two[8] = {570, 690, 780, 900, 0, 0, 0, 0};
  EXPECT_EQ(GetCPTSectNum(two), 2);
  const short gap[8] = {570, 690, 0, 0, 780, 900, 0, 0};
  EXPECT_EQ(GetCPTSectNum(gap), 1);
  // Exactly eight values: reading a ninth would leave the buffer.
  auto four = std::make_unique<short[]>(8);
  // All four pairs are in use and no zero pair marks the end, so the count has to stop by itself.
  // The second pair ends at 150, past midnight, and still counts.
  const short values[8] = {1260, 1380, 1380, 150, 540, 615, 630, 690};
  std::copy(values, values + 8, four.get());
  EXPECT_EQ(GetCPTSectNum(four.get()), 4);
  EXPECT_EQ(GetCPTSectNum(nullptr), 0);
}

// The calendar number that groups day bars for combining agrees with the
// local period starts it stands for, for every pair of dates over two
// years and each day-type period.
TEST_F(LocalZone, CalendarGroupsAgreeWithTheLocalPeriodStarts) {
  // The range holds a leap day and two changes of year, where week, month and year boundaries are
  // easiest to get wrong.
  QList<int> dates;
  for (QDate d(2023, 11, 1); d <= QDate(2025, 2, 10); d = d.addDays(1))
    dates.append(d.year() * 10000 + d.month() * 100 + d.day());
  for (Period p : {PERIOD_DAY, PERIOD_WEEK, PERIOD_MONTH, PERIOD_QUARTER, PERIOD_YEAR}) {
    SCOPED_TRACE(int(p));
    int groups = 0;
    for (int i = 1; i < dates.size(); ++i) {
      // Dates come in order, so every group is one run: neighbours decide.
      const bool sameStart = DayAnalyTime(dates[i], p, true) == DayAnalyTime(dates[i - 1], p, true);
      // The group numbers need not match the start times; what must agree is whether two
      // neighbouring days belong together.
      EXPECT_EQ(CalendarGroup(dates[i], p) == CalendarGroup(dates[i - 1], p), sameStart) << dates[i];
      groups += sameStart ? 0 : 1;
    }
    // Makes sure at least one boundary was met, since without one the comparison would prove
    // little.
    EXPECT_GT(groups, 0);
  }
  // Minute periods are not grouped by calendar and give -1.
  EXPECT_EQ(CalendarGroup(20240105, PERIOD_MIN5), -1);
}
