/*
 * Checks date and time arithmetic, bar positions within trading sessions, tolerant comparison of
 * doubles, and text hashing. Dates are decimal integers such as 20240517, and a quote time appends
 * nine digits to the date, beginning with hour and minute. Times of day are minutes since
 * midnight, so 570 is 9:30. The tests keep no state between them and can run in any order.
 */
#include "formula/kernel/quote_time.h"
#include "formula/kernel/text_hash.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Decimal packing: 17 May 2024 becomes 20240517, so integer order is date order.
int toInt(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

TEST(QuoteTime, CalendarAgreesWithQDate) {
    for (QDate d(1990, 1, 1); d <= QDate(2050, 12, 31); d = d.addDays(1)) {
        const int date = toInt(d);
        ASSERT_EQ(GetBackDate(date), toInt(d.addDays(-1))) << date;
        ASSERT_EQ(GetForwardDate(date), toInt(d.addDays(1))) << date;
        // QDate numbers Monday to Sunday 1 to 7; the remainder turns Sunday into 0 and leaves the
        // other days alone.
        ASSERT_EQ(GetWeek(date), d.dayOfWeek() % 7) << date;
        ASSERT_EQ(IsLeapYear(d.year()), QDate::isLeapYear(d.year())) << date;
    }
}

TEST(QuoteTime, CalendarEdges) {
    EXPECT_EQ(GetBackDate(20240301), 20240229);
    EXPECT_EQ(GetBackDate(20230301), 20230228);
    EXPECT_EQ(GetBackDate(20240101), 20231231);
    EXPECT_EQ(GetForwardDate(20231231), 20240101);
    EXPECT_EQ(GetForwardDate(20240228), 20240229);
    // 1900 divides by 100 but not by 400, so it is no leap year, while 2000 is. The loop from 1990
    // on cannot reach 1900.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_EQ(GetWeek(20240101), 1);  // a Monday
    EXPECT_EQ(GetWeek(20240107), 0);  // a Sunday
}

TEST(QuoteTime, Parts) {
    // Gives 20240517143512345. The LL suffixes matter, since the date times 1000000000 overflows
    // 32 bits.
    const long long t = 20240517LL * 1000000000LL + 14LL * 10000000LL + 35LL * 100000LL + 12345;
    EXPECT_EQ(GetDateFromQuoteTime(t), 20240517);
    EXPECT_EQ(GetYearMonthFromQuoteTime(t), 202405);
    EXPECT_EQ(GetYearFromQuoteTime(t), 2024);
    EXPECT_EQ(GetMonthFromQuoteTime(t), 5);
    EXPECT_EQ(GetHourFromQuoteTime(t), 14);
    EXPECT_EQ(GetMinuteFromQuoteTime(t), 35);
    EXPECT_EQ(GetMinutesFromQuoteTime(t), 14 * 60 + 35);
    EXPECT_EQ(Date2QuoteTime(20240517), 20240517000000000LL);
    EXPECT_EQ(Year2QuoteTime(2024), 20240101000000000LL);
    EXPECT_EQ(YearMonth2QuoteTime(202405), 20240501000000000LL);
    // 875 is 14 * 60 + 35, hence the digits 1435 after the date.
    EXPECT_EQ(Minutes2QuoteTime(20240517, 875), 20240517143500000LL);
}

TEST(QuoteTime, MinutesOnTheCircle) {
    // The end comes first, the start second: 30 - 1410 is -1380, and adding the 1440 minutes of a
    // day gives the 60 from 23:30 to 00:30.
    EXPECT_EQ(TimeSpan(30, 1410), 60);
    EXPECT_EQ(TimeSpan(700, 570), 130);
    EXPECT_TRUE(isInTimeSpan(10, 1410, 30));
    // The start is outside the span and the end inside, also across midnight, so adjoining spans
    // never share a minute.
    EXPECT_FALSE(isInTimeSpan(1410, 1410, 30));
    EXPECT_TRUE(isInTimeSpan(30, 1410, 30));
    EXPECT_FALSE(isInTimeSpan(570, 570, 690));
    EXPECT_TRUE(isInTimeSpan(690, 570, 690));
}

TEST(QuoteTime, Periods) {
    for (short p : {0, 1, 2, 3, 7, 21})
        EXPECT_TRUE(IsMinutePeriod(p)) << p;
    for (short p : {4, 5, 6, 8, 9, 10, 11, 12})
        EXPECT_FALSE(IsMinutePeriod(p)) << p;
    // A minute period ranks below a period of days or longer, even when its number is larger.
    EXPECT_EQ(GetBiggerPeriod(7, 4), 4);
    // Period 21 is the exception to the numeric rule: it has one-minute bars, as the index 119 at
    // minute 690 shows below, so it ranks under period 0.
    EXPECT_EQ(GetBiggerPeriod(21, 0), 0);
    EXPECT_EQ(GetBiggerPeriod(0, 4), 4);
    EXPECT_EQ(GetBiggerPeriod(5, 1), 5);
    EXPECT_EQ(GetBiggerPeriod(4, 6), 6);
    EXPECT_EQ(GetBiggerPeriod(0, 7), 7);  // numeric rule between minute periods
}

// Four pairs of start and end: 9:30-11:30, 13:00-15:00, and two empty sections that fill the
// table.
const short kSessions[8] = {570, 690, 780, 900, 900, 900, 900, 900};

TEST(QuoteTime, BarIndexInTradingSections) {
    EXPECT_EQ(GetMinuteIdxByMarket(kSessions, 0, 575), 0);
    // A bar includes its end minute: 690 is 120 minutes after the open, and (120 - 1) / 5 gives
    // 23. Minute 781 then starts bar 24, because the lunch break takes up no bars.
    EXPECT_EQ(GetMinuteIdxByMarket(kSessions, 0, 690), 23);
    EXPECT_EQ(GetMinuteIdxByMarket(kSessions, 0, 781), 24);
    EXPECT_EQ(GetMinuteIdxByMarket(kSessions, 0, 560), 0);  // shortly before the open
    EXPECT_EQ(GetMinuteIdxByMarket(kSessions, 7, 571), 0);
    EXPECT_EQ(GetMinuteIdxByMarket(kSessions, 3, 900), 3);
    EXPECT_EQ(GetMinuteIdxByMarket(kSessions, 21, 690), 119);
    EXPECT_EQ(GetMinuteIdxByMarket(kSessions, 4, 600), 0);
    EXPECT_EQ(GetMinuteByMarket(kSessions, 0, 23), 690);
    // The way back: 24 bars fill the morning, so bar 24 is the first after lunch and ends at 780 +
    // 5.
    EXPECT_EQ(GetMinuteByMarket(kSessions, 0, 24), 785);
    EXPECT_EQ(GetMinuteByMarket(kSessions, 3, 3), 900);
    EXPECT_EQ(GetMinuteByMarket(kSessions, 0, 100), 900);  // past the last section
}

TEST(QuoteTime, BarTimeOfPeriod) {
    const long long sunday = 20240107LL * 1000000000LL;
    // A week is named by its Monday. Sunday the 7th counts towards the week that follows, Saturday
    // the 13th towards the one that began on the 8th.
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, sunday, 5, 1), 20240108LL * 1000000000LL);
    const long long saturday = 20240113LL * 1000000000LL;
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, saturday, 5, 1), 20240108LL * 1000000000LL);
    const long long may = 20240517LL * 1000000000LL + 143500000LL;
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, may, 10, 1), 20240601LL * 1000000000LL);
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, may, 4, 1), 20240517LL * 1000000000LL);
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, may, 6, 1), 20240501LL * 1000000000LL);
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, may, 11, 1), 20240101LL * 1000000000LL);
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, may, 8, 1), may);
    // 14:35 lies in the bar 14:30-14:35 of five minutes, and 14:31-15:00 of thirty.
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, may, 0, 1), Minutes2QuoteTime(20240517, 875));
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, may, 2, 1), Minutes2QuoteTime(20240517, 900));
    // Two five-minute bars per bar: bar 24/25 pair ends at 13:05.
    const long long t1302 = Minutes2QuoteTime(20240517, 782);
    EXPECT_EQ(GetAnalyQuoteTime(kSessions, t1302, 0, 2), Minutes2QuoteTime(20240517, 785));
}

TEST(QuoteTime, DoubleComparisons) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(IsDoubleZero(0.0000009));
    // The tolerance itself is excluded: a value must be smaller than 0.000001 to count as zero.
    EXPECT_FALSE(IsDoubleZero(0.000001));
    EXPECT_TRUE(IsDoubleEquals(1.0, 1.0000001));
    EXPECT_FALSE(IsDoubleLess(1.0, 1.0000001));
    EXPECT_TRUE(IsDoubleLess(1.0, 1.00001));
    // NaN makes the comparison false on either side, so a false result does not prove the first
    // value is at least the second.
    EXPECT_FALSE(IsDoubleLess(nan, 1.0));
    EXPECT_FALSE(IsDoubleLess(1.0, nan));
}

TEST(TextHash, HashesAndFolding) {
    EXPECT_EQ(GenHash64("", 0), 0u);
    // Starts from 0 and multiplies before adding each byte: 97 * 31 + 98 = 3105.
    EXPECT_EQ(GenHash("ab", 2, 31), 97u * 31 + 98);
    // Bytes count as signed values.
    const char high[] = {static_cast<char>(0xC0)};
    EXPECT_EQ(GenHash(high, 1, 131), static_cast<unsigned>(-64));
    const uint64_t h = GenHash64("0MACD", 5);
    // The upper 32 bits hold the hash with multiplier 131, the lower 32 the one with 31.
    EXPECT_EQ(h >> 32, GenHash("0MACD", 5, 131));
    EXPECT_EQ(h & 0xffffffffu, GenHash("0MACD", 5, 31));
    // A writable array, as both functions change the text in place. The two bytes after the
    // letters must survive, since only ASCII letters are folded.
    char text[] = "MaCd\xC3\xA9";
    EXPECT_STREQ(strupr(text), "MACD\xC3\xA9");
    EXPECT_STREQ(strlwr(text), "macd\xC3\xA9");
    EXPECT_EQ(strupr(nullptr), nullptr);
}

}  // namespace
