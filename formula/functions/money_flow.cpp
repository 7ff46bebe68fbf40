// Money-flow figures matched to the bars by time, and day values of runs
// of rising or falling bars.

#include "formula/functions/exported_functions.h"

#include <algorithm>
#include <vector>

namespace Tarvo {

namespace {

// Turns per-bar money-flow records into single figures, sums and shares, and spreads one price or
// extreme over each run of rising or non-rising bars. The flow functions share one routine that
// requests the records, walks them and the bars from their newest ends, and hands each matching
// pair to a small callback that writes the result. The run functions split the series into
// stretches first and then overwrite each stretch with one value, so a bar's result can depend on
// later bars.
constexpr short kReqFlowAmount = 164, kReqFlowVolume = 165, kReqFlowCount = 166;

bool dayPeriod(short p) { return p == 4 || p == 5 || p == 6 || p == 9 || p == 10 || p == 11; }

// The record time in the bar's unit: yyyymmdd for day periods, else
// yyyymmddHHMM from the packed minute value.
long long flowTime(const tagMONEY_FLOW& rec, short period)
{
    if (dayPeriod(period))
        return rec.time;
    const uint32_t l = static_cast<uint32_t>(rec.time);
    return static_cast<long long>(((l * 32u) >> 21) * 10000LL + (l >> 27) * 100000000LL
                                  + static_cast<int16_t>(l & 0xffff) - 1463462912LL);
}

long long barTime(const tag_HISDAT& b, short period)
{
    // Dividing 20240315093000000 by 1000000000 leaves the date 20240315; dividing it by 100000
    // leaves 202403150930, down to the minute.
    return dayPeriod(period) ? b.llTime / 1000000000LL : b.llTime / 100000LL;
}

double side(const tagMONEY_FLOW& r, int q, int from, int count)
{
    // Side 1 reads the even slots and the other side the odd ones. For q = 2, from = 0 and count =
    // 2 the sum is value[1] + value[3].
    const int out = q == 1 ? 0 : 1;  // inflows and outflows alternate
    double s = 0;
    for (int k = from; k < from + count; ++k)
        s += r.value[2 * k + out];
    return s;
}

// value(record, bar) writes the bar; type picks the request kind.
template <typename Value>
long moneyFlow(E* e, D* result, int type, Value value)
{
    const int n = e->nDataNum;
    if (g_pDataIoFunc == nullptr || n < 1)
        return 0;
    std::vector<tagMONEY_FLOW> recs(static_cast<size_t>(n), tagMONEY_FLOW{});
    const short kind = type == 8 ? kReqFlowVolume : (type == 9 ? kReqFlowCount : kReqFlowAmount);
    const int got = g_pDataIoFunc(e->szCode, e->nSetCode, kind, recs.data(), n, 0, 0, e->cAdjust, e);
    // At most n records fit the buffer, so a larger count is cut; a zero or negative one makes r
    // negative and the loop never starts. Bars without a record of equal time keep their old
    // result.
    int r = std::min(got, n) - 1, d = n - 1;
    while (r >= 0 && d >= 0) {
        const long long g = flowTime(recs[r], e->nPeriod), t = barTime(e->pHisDat[d], e->nPeriod);
        if (g == t) {
            value(recs[r], d, result);
            --r;
            --d;
        } else if (t < g) {
            --r;
        } else {
            --d;
        }
    }
    return 0;
}

long single(E* e, D* result, int type)
{
    // The type doubles as the slot in value. The callers pass 0 to 7, which never selects the
    // volume or count request, so these figures come from the amount records.
    return moneyFlow(e, result, type, [type](const tagMONEY_FLOW& rec, int d, D* out) { out[d] = rec.value[type]; });
}

bool risingAt(const tag_HISDAT* bars, int i)
{
    // The first bar has no previous close and is measured against its own open. An unchanged close
    // counts as not rising.
    const double prev = i == 0 ? bars[0].dOpen : bars[i - 1].dClose;
    return (bars[i].dClose - prev) / prev > 0;
}

// Calls fn(first, last) for every run of bars with the same rising state.
template <typename Fn>
void eachRun(const E* e, Fn fn)
{
    const int n = e->nDataNum;
    // The runs follow one another without gaps or overlap: states up, up, down, down, up give (0,
    // 1), (2, 3) and (4, 4).
    for (int start = 0; start < n;) {
        int end = start;
        while (end + 1 < n && risingAt(e->pHisDat, end + 1) == risingAt(e->pHisDat, start))
            ++end;
        fn(start, end);
        start = end + 1;
    }
}

}  // namespace

long Sys_SuperIn(E* e, D* r) { return single(e, r, 0); }
long Sys_SuperOut(E* e, D* r) { return single(e, r, 1); }
long Sys_BigIn(E* e, D* r) { return single(e, r, 2); }
long Sys_BigOut(E* e, D* r) { return single(e, r, 3); }
long Sys_MidIn(E* e, D* r) { return single(e, r, 4); }
long Sys_MidOut(E* e, D* r) { return single(e, r, 5); }
long Sys_SmallIn(E* e, D* r) { return single(e, r, 6); }
long Sys_SmallOut(E* e, D* r) { return single(e, r, 7); }

long Sys_Order(E* e, D* r, D* q)
{
    return moneyFlow(e, r, 9, [q](const tagMONEY_FLOW& rec, int d, D* out) {
        // Other values of q leave the bar unwritten.
        if (q[d] == 1 || q[d] == 2)
            out[d] = side(rec, static_cast<int>(q[d]), 0, 4);
    });
}

long Sys_OrderVol(E* e, D* r, D* q, D* rr)
{
    return moneyFlow(e, r, 8, [q, rr](const tagMONEY_FLOW& rec, int d, D* out) {
        if (q[d] != 1 && q[d] != 2)
            return;
        const int s = static_cast<int>(q[d]);
        const int kind = truncToInt(rr[d]);
        // A higher kind drops pairs from the end of the record: kind 0 sums all four, while kind 2
        // with q = 1 sums value[0] + value[2].
        const int counts[] = {4, 3, 2, 1};
        if (kind >= 0 && kind <= 3)
            out[d] = side(rec, s, 0, counts[kind]);
    });
}

long Sys_BigOrder(E* e, D* r, D* q, D* rr)
{
    return moneyFlow(e, r, -1, [q, rr](const tagMONEY_FLOW& rec, int d, D* out) {
        if (q[d] != 1 && q[d] != 2)
            return;
        const int s = static_cast<int>(q[d]);
        const double total = side(rec, s, 0, 4);
        // Written as a negation so that a NaN total is turned away together with zero and negative
        // ones, before it serves as the divisor.
        if (!(total > 0))
            return;
        // Without a kind array the first two pairs are used. The kind is compared exactly, not
        // truncated as in Sys_OrderVol, so 2.5 writes nothing.
        const double kind = rr == nullptr ? 2 : rr[d];
        if (kind == 2)
            out[d] = side(rec, s, 0, 2) / total;
        else if (kind == 1)
            out[d] = side(rec, s, 0, 3) / total;
        else if (kind == 3)
            out[d] = side(rec, s, 0, 1) / total;
    });
}

void Deassign(int a, int b, int index, double* values, int type)
{
    // Works in place on values[index - b + 1] to values[index - a], newest first. The value at
    // index - a is read before any range check, so that position must exist even when a is not
    // below b.
    double c = values[index - a];
    for (int k = index - a - 1; k >= index - b + 1; --k) {
        const double v = values[k];
        if (type == 0)
            c = std::max(c, v);
        else if (type == 1)
            c = std::min(c, v);
        else if (type == 2 && v < c)
            c += v;
    }
    for (int k = index - a; a < b && k >= index - b + 1; --k)
        values[k] = c;
}

void Deassign_Low(int a, int b, int index, double* values) { Deassign(a, b, index, values, 1); }
void Deassign_Vol(int a, int b, int index, double* values) { Deassign(a, b, index, values, 2); }

long Sys_DClose(E* e, D* r)
{
    // Each bar of a run gets the close of the run's last bar, so these values change when a new
    // bar extends the latest run.
    eachRun(e, [&](int s, int t) { std::fill(r + s, r + t + 1, e->pHisDat[t].dClose); });
    return 0;
}

long Sys_DOpen(E* e, D* r)
{
    eachRun(e, [&](int s, int t) { std::fill(r + s, r + t + 1, e->pHisDat[s].dOpen); });
    return 0;
}

long Sys_DHigh(E* e, D* r)
{
    // The highs must be copied first because Deassign reads and overwrites the result array
    // itself.
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = e->pHisDat[i].dHigh;
    // The arguments cover exactly bars s to t: for s = 3 and t = 5, b is 3 and the lowest index is
    // 5 - 3 + 1 = 3. Highs 10, 12, 11 all become 12.
    eachRun(e, [&](int s, int t) { Deassign(0, t - s + 1, t, r, 0); });
    return 0;
}

long Sys_DLow(E* e, D* r)
{
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = e->pHisDat[i].dLow;
    // Type 1 keeps the minimum, so lows 9, 7, 8 in one run all become 7.
    eachRun(e, [&](int s, int t) { Deassign(0, t - s + 1, t, r, 1); });
    return 0;
}

long Sys_DVol(E* e, D* r)
{
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = e->pHisDat[i].dClose * 100;
    eachRun(e, [&](int s, int t) { Deassign(0, t - s + 1, t, r, 2); });
    return 0;
}

}  // namespace Tarvo
