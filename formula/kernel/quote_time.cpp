#include "formula/kernel/quote_time.h"

#include <cmath>

namespace {

constexpr long long kDay = 1000000000LL;
constexpr int kMinutesPerDay = 1440;
const int kDaysPerMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int barLength(short period) {
    switch (period) {
    case 0: return 5;
    case 1: return 15;
    case 2: return 30;
    case 3: return 60;
    case 7:
    case 21: return 1;
    default: return 0;
    }
}

int makeDate(int year, int month, int day) { return year * 10000 + month * 100 + day; }

int stepBack(int date, int days) {
    for (int i = 0; i < days; ++i)
        date = GetBackDate(date);
    return date;
}

}  // namespace

bool IsDoubleZero(double x) { return std::fabs(x) < 0.000001; }
bool IsDoubleEquals(double a, double b) { return IsDoubleZero(a - b); }
bool IsDoubleLess(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return false;
    return a < b && !IsDoubleEquals(a, b);
}

int GetDateFromQuoteTime(long long t) { return static_cast<int>(t / kDay); }
int GetYearMonthFromQuoteTime(long long t) { return static_cast<int>(t / 100000000000LL); }
int GetYearFromQuoteTime(long long t) { return static_cast<int>(t / 10000000000000LL); }
int GetMonthFromQuoteTime(long long t) {
    return static_cast<int>((t % 10000000000000LL) / 100000000000LL);
}
int GetHourFromQuoteTime(long long t) { return static_cast<int>((t % kDay) / 10000000LL); }
int GetMinuteFromQuoteTime(long long t) { return static_cast<int>((t % 10000000LL) / 100000LL); }
short GetMinutesFromQuoteTime(long long t) {
    return static_cast<short>(GetHourFromQuoteTime(t) * 60 + GetMinuteFromQuoteTime(t));
}
long long Date2QuoteTime(int date) { return date * kDay; }
long long Year2QuoteTime(int year) { return (year * 10000LL + 101) * kDay; }
long long YearMonth2QuoteTime(int yearMonth) { return (yearMonth * 100LL + 1) * kDay; }
long long Minutes2QuoteTime(int date, int minutes) {
    return date * kDay + (minutes / 60) * 10000000LL + (minutes % 60) * 100000LL;
}

int TimeSpan(int a, int b) { return a < b ? a - b + kMinutesPerDay : a - b; }

bool isInTimeSpan(int x, int from, int to) {
    if (to >= from)
        return from < x && x <= to;
    return (from < x && x < kMinutesPerDay) || (0 <= x && x <= to);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDaysPerMonth[month];
}

int GetWeek(int date) {
    int y = date / 10000;
    int m = date / 100 % 100;
    const int d = date % 100;
    if (m < 3) {
        m += 12;
        --y;
    }
    return (d + 2 * m + 3 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400 + 1) % 7;
}

int GetBackDate(int date) {
    const int y = date / 10000, m = date / 100 % 100, d = date % 100;
    if (d > 1)
        return date - 1;
    if (m <= 1)
        return makeDate(y - 1, 12, 31);
    return makeDate(y, m - 1, DaysInMonth(y, m - 1));
}

int GetForwardDate(int date) {
    const int y = date / 10000, m = date / 100 % 100, d = date % 100;
    if (d < DaysInMonth(y, m))
        return date + 1;
    if (m >= 12)
        return makeDate(y + 1, 1, 1);
    return makeDate(y, m + 1, 1);
}

bool IsMinutePeriod(short p) { return barLength(p) > 0; }

short GetBiggerPeriod(short p1, short p2) {
    if (p1 == 7 || p1 == 21)
        return p2;
    const bool m1 = IsMinutePeriod(p1), m2 = IsMinutePeriod(p2);
    if (m1 != m2)
        return m1 ? p2 : p1;
    return p1 > p2 ? p1 : p2;
}

short GetMinuteIdxByMarket(const short* s, short period, short minute) {
    bool early = false;
    if (isInTimeSpan(minute, s[7], s[0])) {
        if (TimeSpan(s[0], s[7]) < 30 || TimeSpan(s[0], minute) < 30)
            return 0;
        early = true;
    }
    int count = 0;
    for (int i = 0; i < 7; ++i) {
        if (isInTimeSpan(minute, s[i], s[i + 1])) {
            if (i % 2 == 0) {
                count += TimeSpan(minute, s[i]);
                if (period == 21 && minute == s[i + 1])
                    --count;
            } else if (minute != s[i + 1]) {
                --count;
            }
            break;
        }
        if (i % 2 == 0)
            count += TimeSpan(s[i + 1], s[i]);
    }
    const int r = count - 1;
    switch (period) {
    case 0: return static_cast<short>(r / 5);
    case 1: return static_cast<short>(r / 15);
    case 2: return static_cast<short>(r / 30);
    case 3: return static_cast<short>(r / 60);
    case 7: return static_cast<short>(r);
    case 21: return static_cast<short>(early ? count - 1 : count);
    default: return 0;
    }
}

short GetMinuteByMarket(const short* s, short period, short n) {
    int c = (n + 1) * barLength(period);
    for (int k = 0; k < 4; ++k) {
        const int open = s[2 * k];
        const int length = TimeSpan(s[2 * k + 1], open);
        if (length >= c)
            return static_cast<short>((open + c) % kMinutesPerDay);
        c -= length;
    }
    return s[7];
}

long long GetAnalyQuoteTime(const short* s, long long t, short period, int n) {
    const int date = GetDateFromQuoteTime(t);
    if (IsMinutePeriod(period)) {
        const int per = n >= 1 ? n : 1;
        const short idx = GetMinuteIdxByMarket(s, period, GetMinutesFromQuoteTime(t));
        const short bar = static_cast<short>(per * (idx / per));
        return Minutes2QuoteTime(date, GetMinuteByMarket(s, period, bar));
    }
    switch (period) {
    case 4: return Date2QuoteTime(date);
    case 5: {
        const int w = GetWeek(date);
        const int monday = w == 0 ? GetForwardDate(date) : stepBack(date, w - 1);
        return Date2QuoteTime(monday);
    }
    case 6: return YearMonth2QuoteTime(date / 100);
    case 10: {
        const int q = (date / 100 % 100 - 1) / 3 + 1;
        return Date2QuoteTime(date / 10000 * 10000 + q * 300 + 1);
    }
    case 11: return Year2QuoteTime(date / 10000);
    default: return t;
    }
}
