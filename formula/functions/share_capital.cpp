// Share capital per bar and the turnover-based indicators built on it.

#include "formula/functions/share_capital.h"

#include "formula/functions/entries.h"

#include <cstring>

namespace Tarvo {

// Asks the host callback for one share-capital record per bar and builds indicators on turnover, a
// bar's volume over its circulating capital. Each indicator loads the records afresh through
// readCapital and returns 0 either way; with no records it leaves the result array untouched. The
// smoothed and cost series are recursions from bar 0, so a bar's value depends on the bars before
// it.
bool ReadGb(const ICalcEnviron* env, tag_GBInfo* out)
{
    const int n = env->nDataNum;
    if (n <= 0)
        return false;
    std::memset(out, 0, sizeof(tag_GBInfo) * static_cast<size_t>(n));
    // Tested after the clearing, so the records are zero even when no callback is set.
    if (g_pDataIoFunc == nullptr)
        return false;
    std::vector<long long> dates(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        dates[i] = env->pHisDat[i].llTime / 1000000000LL;
    return g_pDataIoFunc(env->szCode, env->nSetCode, kReqShareCapital, out, n, 0, 0, env->cAdjust,
                         dates.data()) > 0;
}

std::vector<tag_GBInfo> readCapital(const ICalcEnviron* env)
{
    std::vector<tag_GBInfo> gb(static_cast<size_t>(env->nDataNum > 0 ? env->nDataNum : 0));
    if (gb.empty() || !ReadGb(env, gb.data()))
        gb.clear();
    return gb;
}

namespace {

double turnover(const ICalcEnviron* e, const std::vector<tag_GBInfo>& gb, int i)
{
    return e->pHisDat[i].dVolume / gb[i].dCirculating;
}

long smoothedTurnover(E* e, D* r, const D* n, bool fixed)
{
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (gb.empty())
        return 0;
    const double t0 = turnover(e, gb, 0);
    // Equals 50 + 50 * t0: a first turnover of 0.02 seeds the recursion with 51.
    r[0] = ((1 - t0) * -0.5 + 1) * 100;
    for (int i = 1; i < e->nDataNum; ++i) {
        const double t = turnover(e, gb, i);
        // The fixed form is the other one with n = 13 and must not read n, which Qsdn passes as
        // null. From 51 with t = 0.02 it gives 2 + 0.98 * 51 * 12 / 13, about 48.14.
        r[i] = fixed ? 100 * t + (1 - t) * r[i - 1] * 12 / 13
                     : 100 * t + (n[i] - 1) * (1 - t) * r[i - 1] / n[i];
    }
    return 0;
}

// The turnover-weighted running cost of each bar.
std::vector<double> runningCost(const ICalcEnviron* e, const std::vector<tag_GBInfo>& gb, const D* n)
{
    const int count = e->nDataNum;
    std::vector<double> cost(static_cast<size_t>(count));
    auto mid = [e](int i) { return (e->pHisDat[i].dOpen + e->pHisDat[i].dClose) / 2; };
    double t = turnover(e, gb, 0);
    double a = mid(0) * t, b = t;
    // Set directly, since a / b would be 0 / 0 on a first bar without volume.
    cost[0] = mid(0);
    for (int i = 1; i < count; ++i) {
        t = turnover(e, gb, i);
        const double k = 1 - 1 / n[i];
        // a and b fade by the same factor, so a / b stays a weighted mean of the midpoints.
        // Midpoints 10 then 12, turnover 0.1 and n = 5 give 1.92 / 0.172, about 11.16.
        a = a * (1 - t) * k + mid(i) * t;
        b = (1 - t) * b * k + t;
        cost[i] = a / b;
    }
    return cost;
}

// Works out to 100 * s * circ / (s + circ): s equal to circ gives 50 * circ.
double pressure(double s, double circ) { return (100 - 100 / (s / circ + 1)) * circ; }

}  // namespace

long SYS_ER(E* e, D* r)
{
    const std::vector<tag_GBInfo> gb = readCapital(e);
    for (size_t i = 0; i < gb.size(); ++i)
        r[i] = turnover(e, gb, static_cast<int>(i));
    return 0;
}

long Scrd(E* e, D* r, D* n) { return smoothedTurnover(e, r, n, false); }
long Qsdn(E* e, D* r) { return smoothedTurnover(e, r, nullptr, true); }

long Cma(E* e, D* r, D* n)
{
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (gb.empty())
        return 0;
    const std::vector<double> cost = runningCost(e, gb, n);
    std::copy(cost.begin(), cost.end(), r);
    return 0;
}

long Ljwd(E* e, D* r, D* n)
{
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (gb.empty())
        return 0;
    const std::vector<double> cost = runningCost(e, gb, n);
    for (size_t i = 0; i < cost.size(); ++i)
        r[i] = (e->pHisDat[i].dClose - cost[i]) / cost[i] * 100;
    return 0;
}

long Zjqs(E* e, D* r)
{
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (gb.empty())
        return 0;
    const int n = e->nDataNum;
    std::vector<double> lots(static_cast<size_t>(n) + kCalcReserve), thirteen(lots.size(), 13.0);
    // Starts out invalid, so a bar Sum leaves unwritten does not pass for a zero sum.
    std::vector<double> sums(lots.size(), invalidValue());
    for (int i = 0; i < n; ++i)
        lots[i] = e->pHisDat[i].dVolume / 100;
    Sum(e, sums.data(), lots.data(), thirteen.data());
    for (int i = 0; i < n; ++i) {
        const double circ = gb[i].dCirculating;
        // The inner result serves as the outer call's s.
        r[i] = pressure(pressure(sums[i], circ), circ);
    }
    return 0;
}

long Capital(E* e, D* r)
{
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (gb.empty())
        return 0;
    // The last bar's capital is spread over the whole series, earlier changes ignored.
    const double c = gb.back().dCirculating;
    if (c <= 0.1)
        return 0;
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = c / 100;
    return 0;
}

}  // namespace Tarvo
