// Zigzag line, the peaks and troughs read from it, and the parabolic
// stop-and-reverse. All compute the whole series; numeric parameters are
// read at the last bar.

#include "formula/functions/entries.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tarvo {

namespace {

// A parameter read at the last bar, fraction dropped; NaN counts as 0.
int truncAtLast(const double* v, int n) { return truncToInt(v[n - 1]); }

// Fills r from a to b, both ends included, with the straight line joining s[a] and s[b]; a must
// not exceed b.
void line(double* r, const double* s, int a, int b)
{
    // With a equal to b the division below would be 0 / 0 and store NaN.
    if (a == b) {
        r[a] = s[a];
        return;
    }
    for (int j = 0; j <= b - a; ++j)
        r[a + j] = s[a] + j * (s[b] - s[a]) / (b - a);
}

// k is a selector or a series: when its last value truncates to 0, 1, 2 or 3 the source is the
// open, high, low or close, otherwise k itself.
std::vector<double> zigSource(const ICalcEnviron* e, const double* k)
{
    const int n = e->nDataNum;
    std::vector<double> s(k, k + n);
    const int sel = truncAtLast(k, n);
    if (sel < 0 || sel > 3)
        return s;
    for (int i = 0; i < n; ++i) {
        const tag_HISDAT& b = e->pHisDat[i];
        s[i] = sel == 0 ? b.dOpen : sel == 1 ? b.dHigh : sel == 2 ? b.dLow : b.dClose;
    }
    return s;
}

// Walks the bars with two positions: pivot, the last confirmed turn, and c, the extreme of the leg
// still open. A leg is drawn only once a reversal of p percent confirms its end. Bars before the
// first valid one are left as they were.
void zigLine(int n, double* r, const double* s, int p)
{
    const int f0 = firstValid(s, n);
    if (f0 >= n)
        return;
    const int end = n - 1;
    int pivot = f0, c = -1;
    bool rising = false;
    // The first leg starts where the source has moved p percent from its first valid value: from
    // 50 with p = 10, at 45 or 55. If no bar does, c stays -1 and the result is one straight line.
    for (int j = f0 + 1; j < end; ++j) {
        if (s[f0] * p <= std::fabs(s[j] - s[f0]) * 100) {
            rising = s[f0] < s[j];
            c = j;
            break;
        }
    }
    for (int k = c + 1; c >= 0 && k <= n - 2; ++k) {
        // On a flat stretch both tests would hold; the maximum takes precedence, so a bar is never
        // both.
        const bool localMax = s[k] >= s[k - 1] && s[k] >= s[k + 1];
        const bool localMin = !localMax && s[k] <= s[k - 1] && s[k] <= s[k + 1];
        const double m = s[c];
        // The comparison is strict, so of equal extremes the earliest stays the candidate.
        if (rising ? (localMax && s[k] > m) : (localMin && s[k] < m)) {
            c = k;
        } else if (rising ? (localMin && (m - s[k]) * 100 >= m * p)
                          : (localMax && (s[k] - m) * 100 >= m * p)) {
            // The reversal is large enough: after a high of 20 with p = 10, a local low of 18
            // gives 200 >= 200. The old extreme becomes the pivot and this bar the new candidate.
            line(r, s, pivot, c);
            pivot = c;
            c = k;
            rising = !rising;
        }
    }
    const double last = s[end];
    if (c >= n - 2 && (rising ? s[c] <= last : last <= s[c]))
        c = end;
    // The open leg is drawn to its candidate, then a line joins that to the last bar. Without a
    // candidate the line runs from the pivot.
    const int t = c >= 0 ? c : pivot;
    line(r, s, pivot, t);
    if (t < end)
        line(r, s, t, end);
}

// Per bar, the position of the m-th latest peak (trough) of z; -1 where it
// has not formed. False when z has no first peak (trough) to start from.
// Every extreme found so far is kept (at most one per bar), so neither the
// memory nor the time depends on m: an m beyond them is never reached.
bool extremaPositions(const std::vector<double>& z, int m, bool peak, std::vector<int>& at)
{
    const int n = static_cast<int>(z.size());
    auto away = [&](int i) { return peak ? z[i] > z[i + 1] : z[i] < z[i + 1]; };
    auto toward = [&](int i) { return peak ? z[i + 1] > z[i] : z[i + 1] < z[i]; };
    int i = 1;
    while (i < n && !isValid(z[i]))
        ++i;
    while (i < n - 1 && away(i))
        ++i;
    if (i >= n - 1)
        return false;
    while (i < n - 1 && toward(i))
        ++i;
    at.assign(n, -1);
    std::vector<int> found{i};  // oldest first
    // Needs m of at least 1, which extremaValue checks first; m = 1 is the latest extreme.
    auto mth = [&] { return found.size() >= static_cast<size_t>(m) ? found[found.size() - m] : -1; };
    bool prevNotAway = false;  // the first extreme is already recorded
    for (int l = i; l <= n - 2; ++l) {
        if (away(l) && prevNotAway)
            found.push_back(l);
        prevNotAway = !away(l);
        at[l] = mth();
    }
    at[n - 1] = mth();
    return true;
}

long extremaValue(E* e, D* r, D* k, D* n, D* mArg, bool peak, bool bars)
{
    const int count = e->nDataNum;
    if (count < 1)
        return 0;
    const int m = truncAtLast(mArg, count);
    if (m <= 0)
        return 0;
    for (int i = 0; i < count; ++i)
        r[i] = 0;
    const int p = truncAtLast(n, count);
    const std::vector<double> s = zigSource(e, k);
    if (p > 0)
        zigLine(count, r, s.data(), p);
    // The line is copied because r is overwritten from the front, while later bars still read the
    // values at earlier extremes.
    const std::vector<double> z(r, r + count);
    std::vector<int> at;
    if (!extremaPositions(z, m, peak, at))
        return 0;
    for (int i = 0; i < count; ++i) {
        if (at[i] >= 0)
            r[i] = bars ? i - at[i] : z[at[i]];
        else if (bars)
            r[i] = invalidValue();
    }
    return 0;
}

}  // namespace

long Zig(E* e, D* r, D* k, D* n)
{
    const int count = e->nDataNum;
    if (count < 1)
        return 0;
    // Bars before the first valid source value, and all bars when p is not positive, stay 0.
    for (int i = 0; i < count; ++i)
        r[i] = 0;
    const int p = truncAtLast(n, count);
    if (p <= 0)
        return 0;
    const std::vector<double> s = zigSource(e, k);
    zigLine(count, r, s.data(), p);
    return 0;
}

long Peak(E* e, D* r, D* k, D* n, D* m) { return extremaValue(e, r, k, n, m, true, false); }
long Trough(E* e, D* r, D* k, D* n, D* m) { return extremaValue(e, r, k, n, m, false, false); }
long PeakBars(E* e, D* r, D* k, D* n, D* m) { return extremaValue(e, r, k, n, m, true, true); }
long TroughBars(E* e, D* r, D* k, D* n, D* m) { return extremaValue(e, r, k, n, m, false, true); }

long Sar(E* e, D* r, D* nArg, D* sArg, D* mArg)
{
    const int n = e->nDataNum;
    if (n < 1)
        return 0;
    const int start = truncAtLast(nArg, n);
    if (start < 1 || start >= n)
        return 0;
    const tag_HISDAT* bars = e->pHisDat;
    double low = bars[0].dLow;
    for (int i = 1; i < start; ++i)
        low = std::min(low, bars[i].dLow);
    // The stop is seeded with the lowest low of the first start bars; earlier bars are not
    // written.
    r[start - 1] = low;
    // Both arrive as percentages: 2 means 0.02.
    const double step = sArg[n - 1] / 100, limit = mArg[n - 1] / 100;
    bool isLong = true;
    double ep = bars[0].dHigh, af = step;
    for (int i = start; i < n; ++i) {
        // ep may move before the stop is limited, so the extreme from before this bar is kept.
        const double prev = r[i - 1], h = bars[i].dHigh, l = bars[i].dLow, oldEp = ep;
        double sar;
        if (isLong && prev <= l) {
            if (h > ep) {
                af = std::min(af + step, limit);
                ep = h;
            }
            // With prev 10, ep 12, af 0.02, a high of 13 and a low of 11, af becomes 0.04 and the
            // stop 10 + 0.04 * 3 = 10.12. It may not pass the bar's low or the earlier extreme.
            sar = std::min({prev + af * (ep - prev), l, oldEp});
        } else if (isLong) {
            af = step;
            // The low broke the stop: the side flips, af restarts, and the new stop lies no lower
            // than the old extreme or this bar's high.
            sar = std::max({oldEp + af * (l - oldEp), h, oldEp});
            ep = l;
            isLong = false;
        } else if (h <= prev) {
            if (l < ep) {
                af = std::min(af + step, limit);
                ep = l;
            }
            sar = std::max({prev + af * (ep - prev), h, oldEp});
        } else {
            af = step;
            sar = std::min({prev + af * (h - oldEp), l, oldEp});
            ep = h;
            isLong = true;
        }
        r[i] = sar;
    }
    return 0;
}

// Marks turns of the stop: -1 at a strict local high, 1 at a strict local low, else 0. Stops of
// 10, 11, 10.5 give -1 at the middle bar, so a mark depends on the bar after it.
long SarTurn(E* e, D* r, D* nArg, D* sArg, D* mArg)
{
    const int n = e->nDataNum;
    if (n < 1)
        return 0;
    // Prefilled as invalid so that firstValid finds where Sar began writing.
    std::vector<double> sar(static_cast<size_t>(n), invalidValue());
    Sar(e, sar.data(), nArg, sArg, mArg);
    const int v = firstValid(sar.data(), n);
    for (int i = v + 1; i <= n - 2; ++i) {
        if (sar[i] > sar[i + 1] && sar[i] > sar[i - 1])
            r[i] = -1;
        else if (sar[i] < sar[i + 1] && sar[i] < sar[i - 1])
            r[i] = 1;
        else
            r[i] = 0;
    }
    // The last bar has no following stop to compare with, so it gets 0, provided an earlier bar
    // has a stop.
    if (v < n - 1)
        r[n - 1] = 0;
    return 0;
}

}  // namespace Tarvo
