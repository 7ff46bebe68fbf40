// Intraday minute averages, bars within one day, and series the host keeps
// by date (relative strength, market breadth) aligned with the bars.

#include "formula/functions/entries.h"
#include "formula/functions/tarvo_global.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

namespace Tarvo {

#pragma pack(push, 1)
// Answers formula calls about a bar's place within its day and copies host data onto the bars.
// Dated records are fetched into a zeroed buffer and joined to the bars by calendar date, while
// today's minutes are joined by index alone. Results go into the caller's array, and the functions
// return 0 even when they stop early, so a bar that gets no value keeps what the array held
// before.
struct rps_zb {
    int64_t time;  // QuoteTime of the day
    double value[20];
};
struct market_gsk {
    int64_t time;
    int32_t value[16];
};
#pragma pack(pop)
// The data callback fills these records through a plain pointer, so a changed size would shift the
// records after the first: 8 + 20 * 8 = 168 here and 8 + 16 * 4 = 72 below.
static_assert(sizeof(rps_zb) == 168, "rps_zb layout");
static_assert(sizeof(market_gsk) == 72, "market_gsk layout");

// Group names of the indicator tree, ended by an empty row.
#pragma pack(push, 1)
struct ZBGroupRow {
    int64_t key;
    char name[255];
};
#pragma pack(pop)
// 8 + 255 = 263 holds only under one-byte packing; the natural alignment of int64_t would pad a
// row to 264.
static_assert(sizeof(ZBGroupRow) == 263, "ZBGroupRow layout");
// A const object at namespace scope has internal linkage by default; this extern declaration ahead
// of the definition gives the table its external, unmangled name.
extern "C" TARVO_EXPORT const ZBGroupRow g_aZBGroup[9];
const ZBGroupRow g_aZBGroup[9] = {{0, "大势型"}, {0, "超买超卖型"}, {0, "趋势型"}, {0, "能量型"}, {0, "成交量型"},
                                  {0, "均线型"}, {0, "路径型"}, {0, "其他"}, {0, ""}};

namespace {

constexpr int kMaxMinutes = 1500;
constexpr int32_t kDailyPeriod = 4;

// Integer division drops the nine time-of-day digits: 20240315093000000 becomes 20240315.
int barDate(const ICalcEnviron* e, int i) { return static_cast<int>(e->pHisDat[i].llTime / 1000000000LL); }

std::time_t midnight(int date)
{
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    // Reading both dates as standard time keeps a daylight-saving change between them from
    // shifting their distance by an hour.
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

// Walks both series from their newest ends, calling match(bar, record) on
// equal dates.
template <typename DateOf, typename Match>
void mergeByDate(const ICalcEnviron* e, int records, DateOf dateOf, Match match)
{
    // Both series must ascend by date. A match uses up one bar and one record, so when several
    // bars share a date, a single record for it reaches just the newest of them.
    int i = e->nDataNum - 1, j = records - 1;
    while (i >= 0 && j >= 0) {
        const long long d = barDate(e, i), r = dateOf(j);
        if (d == r) {
            match(i--, j--);
        } else if (d < r) {
            --j;
        } else {
            --i;
        }
    }
}

// Number of records to request, for at least one bar: the calendar days spanned or the bar count,
// whichever is larger. Fifty weekly bars span 343 days, so 343 daily records are requested rather
// than 50; with minute bars the bar count usually wins.
int historyLength(const ICalcEnviron* e)
{
    const int n = e->nDataNum;
    const int gap = time_gap(barDate(e, n - 1), barDate(e, 0));
    return gap > n ? gap : n;
}

bool forward(const double* a) { return isNaN(a[0]) || std::fabs(a[0]) < 0.0001; }

long relativeStrength(E* e, D* r, D* nArg, short kind)
{
    const int n = e->nDataNum;
    if (n < 1 || g_pDataIoFunc == nullptr || isNaN(nArg[0]))
        return 0;
    const int col = double2int(nArg[0]);
    if (col < 0 || col > 19)
        return 0;
    const int m = historyLength(e);
    std::vector<rps_zb> recs(static_cast<size_t>(m));
    std::memset(recs.data(), 0, recs.size() * sizeof(rps_zb));
    int32_t period = kDailyPeriod;
    int got = g_pDataIoFunc(e->szCode, e->nSetCode, kind, recs.data(), m, 0, 0, e->cAdjust, &period);
    // The count becomes an index bound, so it is held within 0 to m; a negative result then
    // matches nothing.
    got = got < 0 ? 0 : (got > m ? m : got);
    mergeByDate(e, got, [&](int j) { return recs[j].time / 1000000000LL; },
                [&](int i, int j) { r[i] = recs[j].value[col]; });
    return 0;
}

}  // namespace

int time_gap(int date1, int date2)
{
    const double seconds = std::fabs(std::difftime(midnight(date1), midnight(date2)));
    return double2int(seconds / 86400);
}

// Today's minute prices and volumes by minute index; nothing calls these.
TARVO_EXPORT long ZS_PRICE(E* e, D* r);
TARVO_EXPORT long ZST_VOLUME(E* e, D* r);

namespace {

// The host hands today's minutes over as bars: the price as the close, the
// average as the reference value.
template <typename Field>
long minuteField(E* e, D* r, Field field)
{
    const int n = e->nDataNum;
    if (n < 1 || g_pDataIoFunc == nullptr)
        return 0;
    std::vector<tag_HISDAT> recs(kMaxMinutes);
    std::memset(static_cast<void*>(recs.data()), 0, recs.size() * sizeof(tag_HISDAT));
    // The returned count is not used: entries left unfilled stay zero from the memset, and bar i
    // takes minute i without comparing times.
    ReadData(e, kPeriodIntraday, recs.data(), kMaxMinutes);
    for (int i = 0; i < n && i < kMaxMinutes; ++i)
        r[i] = field(recs[i]);
    return 0;
}

}  // namespace

long ZST_AVERAGE(E* e, D* r) { return minuteField(e, r, [](const tag_HISDAT& m) { return m.dRefValue; }); }
long ZS_PRICE(E* e, D* r) { return minuteField(e, r, [](const tag_HISDAT& m) { return m.dClose; }); }
long ZST_VOLUME(E* e, D* r) { return minuteField(e, r, [](const tag_HISDAT& m) { return m.dVolume; }); }

long CurrbarsCount(E* e, D* r)
{
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = e->nDataNum - i;
    return 0;
}

long BarsposOneDay(E* e, D* r, D* a)
{
    const int n = e->nDataNum;
    if (n < 1)
        return 0;
    // Forward numbering counts from a day's first bar, backward from its last: three bars of one
    // day give 1, 2, 3 or 3, 2, 1.
    const bool fwd = forward(a);
    const int start = fwd ? 0 : n - 1, dir = fwd ? 1 : -1;
    int p = 1;
    r[start] = 1;
    for (int i = start + dir; i >= 0 && i < n; i += dir) {
        p = barDate(e, i) == barDate(e, i - dir) ? p + 1 : 1;
        r[i] = p;
    }
    return 0;
}

long BarsCountOneDay(E* e, D* r, D* x, D* a)
{
    const int n = e->nDataNum;
    if (n < 1)
        return 0;
    auto held = [x](int i) { return !isNaN(x[i]) && std::fabs(x[i]) >= 0.0001; };
    const bool fwd = forward(a);
    const int start = fwd ? 0 : n - 1, dir = fwd ? 1 : -1;
    int c = held(start) ? 1 : 0;
    r[start] = c;
    for (int i = start + dir; i >= 0 && i < n; i += dir) {
        // The reset must come before the count, so that a condition on the first visited bar of a
        // day counts as 1. Conditions 1, 0, 1 within a day give 1, 0, 2 going forward.
        if (barDate(e, i) != barDate(e, i - dir))
            c = 0;
        if (held(i))
            ++c;
        r[i] = held(i) ? c : 0;
    }
    return 0;
}

long f_rps(E* e, D* r, D* n) { return relativeStrength(e, r, n, kReqRelativeStrength); }
long f_rpsma(E* e, D* r, D* n) { return relativeStrength(e, r, n, kReqRelativeStrengthMa); }

long f_sknum(E* e, D* r, D* a, D* b)
{
    const int n = e->nDataNum;
    if (n < 1 || g_pDataIoFunc == nullptr || isNaN(a[0]) || isNaN(b[0]))
        return 0;
    const int g = double2int(a[0]), k = double2int(b[0]);
    // Group 0 uses k as the column directly and group 2 starts at column 3, so g = 2, k = 1 reads
    // column 4. In group 2, k above 12 passes the first test but lands beyond column 15, which the
    // next check rejects.
    const int at = k < 0 || k > 15 ? -1 : g == 0 ? k : (g == 2 ? 3 + k : -1);
    if (at < 0 || at > 15)
        return 0;
    const int m = historyLength(e);
    std::vector<market_gsk> recs(static_cast<size_t>(m));
    std::memset(recs.data(), 0, recs.size() * sizeof(market_gsk));
    int got = ReadData(e, kReqBreadth, recs.data(), m);
    got = got < 0 ? 0 : (got > m ? m : got);
    mergeByDate(e, got, [&](int j) { return recs[j].time / 1000000000LL; },
                [&](int i, int j) { r[i] = recs[j].value[at]; });
    return 0;
}

}  // namespace Tarvo
