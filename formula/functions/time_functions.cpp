// Date and time of each bar, split from its QuoteTime.

#include "formula/functions/entries.h"

#include <ctime>

namespace Tarvo {

namespace {

// Powers of ten that cut a QuoteTime, a decimal number laid out as year, month, day, hour, minute,
// second and three more digits: 20240102093015000 is 2 January 2024, 09:30:15.
constexpr long long kE3 = 1000LL, kE5 = 100000LL, kE7 = 10000000LL, kE9 = 1000000000LL;
constexpr long long kE11 = 100000000000LL, kE13 = 10000000000000LL;

std::tm brokenDown(long long t)
{
    std::tm tm{};
    tm.tm_year = static_cast<int>(Time2Year(t)) - 1900;
    tm.tm_mon = static_cast<int>(Time2Month(t)) - 1;
    tm.tm_mday = static_cast<int>(Time2Day(t));
    tm.tm_hour = static_cast<int>(Time2Hour(t));
    tm.tm_min = static_cast<int>(Time2Minute(t));
    tm.tm_sec = static_cast<int>(Time2Second(t));
    tm.tm_isdst = 0;
    // Called for its side effect: it fills in tm_wday and tm_yday, which the week functions read.
    // Its own result is not needed.
    std::mktime(&tm);
    return tm;
}

// Writes all bars whatever the current position; fn maps a QuoteTime to a whole number.
template <typename Fn>
long everyBar(ICalcEnviron* e, double* r, Fn fn)
{
    for (int j = 0; j < e->nDataNum; ++j)
        r[j] = static_cast<double>(fn(e->pHisDat[j].llTime));
    return 0;
}

}  // namespace

long long Time2Date(long long t) { return t / kE9; }
long long Time2Year(long long t) { return t / kE13; }
long long Time2Month(long long t) { return (t / kE11) % 100; }
// Here and below, a field is what remains when the coarser prefix is taken off the finer one:
// 20240102 - 202401 * 100 = 2.
long long Time2Day(long long t) { return t / kE9 - (t / kE11) * 100; }
// Hour, minute and second as one number without leading zeros: 09:30:15 gives 93015.
long long Time2Hms(long long t) { return t / kE3 - (t / kE9) * 1000000; }
long long Time2Hour(long long t) { return t / kE7 - (t / kE9) * 100; }
long long Time2Minute(long long t) { return t / kE5 - (t / kE7) * 100; }
long long Time2Second(long long t) { return t / kE3 - (t / kE5) * 100; }

// Sunday is 0 and Saturday 6, as in std::tm.
int Time2Week(long long t) { return brokenDown(t).tm_wday; }

int Time2WeekOfYear(long long t, int first)
{
    // tm_yday counts from 0. With first 0, days 0 to 6 are week 1; with first 3, days 0 to 3 are
    // week 0 and day 4 starts week 1.
    const int w = (first + brokenDown(t).tm_yday) / 7;
    return first == 0 ? w + 1 : w;
}

long Sys_DATE(ICalcEnviron* e, double* r)
{
    const Frame f = frameOf(e);
    if (f.whole)
        return everyBar(e, r, Time2Date);
    // A single-bar call writes its own bar only, where f_Date fills the whole series in either
    // mode.
    if (f.cur >= 0 && f.cur < f.count)
        r[f.cur] = static_cast<double>(Time2Date(e->pHisDat[f.cur].llTime));
    return 0;
}

long f_Date(ICalcEnviron* e, double* r) { return everyBar(e, r, Time2Date); }

long f_CurTDDate(ICalcEnviron* e, double* r)
{
    // Without a bar there is no last one to take the date from.
    if (e->nDataNum < 1)
        return 0;
    const double d = static_cast<double>(Time2Date(e->pHisDat[e->nDataNum - 1].llTime));
    for (int j = 0; j < e->nDataNum; ++j)
        r[j] = d;
    return 0;
}

long f_Time(ICalcEnviron* e, double* r) { return everyBar(e, r, Time2Hms); }

long f_Year(ICalcEnviron* e, double* r)
{
    // Starts at the current position, so earlier bars keep what r held; a negative position means
    // all bars.
    for (int j = e->nCurPos < 0 ? 0 : e->nCurPos; j < e->nDataNum; ++j)
        r[j] = static_cast<double>(Time2Year(e->pHisDat[j].llTime));
    return 0;
}

long f_Month(ICalcEnviron* e, double* r) { return everyBar(e, r, Time2Month); }
long f_Day(ICalcEnviron* e, double* r) { return everyBar(e, r, Time2Day); }
long f_Hour(ICalcEnviron* e, double* r) { return everyBar(e, r, Time2Hour); }
long f_Minute(ICalcEnviron* e, double* r) { return everyBar(e, r, Time2Minute); }
long f_Weekday(ICalcEnviron* e, double* r) { return everyBar(e, r, Time2Week); }

long f_FromOpen(ICalcEnviron* e, double* r)
{
    // Stays 0 on every bar if the request stores nothing.
    double minutes = 0;
    ReadData(e, kReqFromOpen, &minutes, 1);
    for (int j = 0; j < e->nDataNum; ++j)
        r[j] = minutes;
    return 0;
}

}  // namespace Tarvo
