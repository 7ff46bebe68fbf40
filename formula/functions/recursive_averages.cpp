// The recursive averages: each bar follows from the bar before it, so the
// single-bar path reads the previous result and must see what a whole-series
// pass wrote there.

#include "formula/functions/moving_averages.h"
#include "formula/functions/running_sums.h"

#include <algorithm>
#include <vector>

namespace Tarvo {

namespace {

bool expmaPeriodOk(double p) { return !isNaN(p) && std::fabs(p + 1.0) > 1e-6; }

// Y = ((P-1)*Y' + 2*X) / (P+1), with the two factors worked out once.
Smoothing expmaFactors(double p) { return {(p - 1.0) / (p + 1.0), 2.0 / (p + 1.0)}; }

double expmaStep(double prev, double x, Smoothing k)
{
    if (isNaN(prev))
        return invalidValue();
    if (isNaN(x))
        return prev;
    return k.keep * prev + k.take * x;
}

// The seed of MEMA/EXPMEMA: the bar holding the seed mean and its period.
struct MemaSeed {
    bool ok = false;
    int last = -1;      // bar receiving the seed mean
    long period = 0;
    double value = 0;
};

long truncated(double v) { return truncToInt(v); }

MemaSeed memaSeed(const double* x, const double* n, int count, bool strict)
{
    MemaSeed s;
    int first = 0;
    while (first < count && isNaN(n[first]))
        ++first;
    if (first >= count)
        return s;
    long p = truncated(n[first]);
    if (p <= 0 || (strict ? first + p >= count : first + p > count))
        return s;
    const int c = firstValid(x, count);
    long end = c + p;
    if (end <= count && !isNaN(n[end - 1]) && truncated(n[end - 1]) > 0) {
        p = truncated(n[end - 1]);
        end = c + p;
    }
    double sum = 0, prev = 0;
    long k = c;
    for (; k < end && k < count; ++k) {
        // Gaps inside the seed take the value before them (on a copy).
        const double v = (isNaN(x[k]) && k > 0) ? prev : x[k];
        sum += v;
        prev = v;
    }
    if (k == 0)
        return s;
    s.ok = true;
    s.last = static_cast<int>(k - 1);
    s.period = p;
    s.value = sum / p;
    return s;
}

double memaStep(double prev, double x, long p, bool expo)
{
    if (isNaN(prev))
        return invalidValue();
    if (isNaN(x))
        return prev;
    return expo ? (prev * (p - 1) + 2.0 * x) / (p + 1) : (prev * (p - 1) + x) / p;
}

void memaRun(const Frame& f, double* y, const double* x, const double* n, bool expo)
{
    const int count = f.whole ? f.count : f.cur + 1;
    const MemaSeed s = memaSeed(x, n, count, !expo);
    if (!s.ok)
        return;
    if (!f.whole) {
        if (f.cur == s.last) {
            y[f.cur] = s.value;
        } else if (f.cur > s.last) {
            long p = s.period;
            for (int k = f.cur; k > s.last; --k) {
                if (!isNaN(n[k]) && truncated(n[k]) > 0) {
                    p = truncated(n[k]);
                    break;
                }
            }
            // A whole pass over one bar less may not have reached the seed.
            const double prev = f.cur - 1 == s.last ? s.value : y[f.cur - 1];
            y[f.cur] = memaStep(prev, x[f.cur], p, expo);
        }
        return;
    }
    y[s.last] = s.value;
    long p = s.period;
    for (int k = s.last + 1; k < f.count; ++k) {
        if (!isNaN(n[k]) && truncated(n[k]) > 0)
            p = truncated(n[k]);
        y[k] = memaStep(y[k - 1], x[k], p, expo);
    }
}

int firstBoth(const double* a, const double* b, int count)
{
    for (int i = 0; i < count; ++i) {
        if (isValid(a[i]) && isValid(b[i]))
            return i;
    }
    return count;
}

double dmaStep(double prev, double x, double a)
{
    return a < 1.0 ? a * x + (1.0 - a) * prev : x;
}

// The period in effect at bar j (after the seed i0): the last period at
// or before j that a bar after the seed sets, else that of the first bar
// whose period is given.
double expmaPeriodAt(const double* n, int j, int i0, int first, bool numberPeriod)
{
    if (!numberPeriod)
        for (int t = j; t > i0; --t)
            if (expmaPeriodOk(n[t]))
                return n[t];
    return n[first];
}

// The whole-series EXPMA from the seed i0 on: blocks of eight bars from
// i0 + 1 (blockByBars); with a number period the period is not read again.
template <bool NumberPeriod>
void expmaWhole(const Frame& f, double* y, const double* x, const double* n, double p, int i0)
{
    Smoothing k = expmaFactors(p);
    uint64_t pBits = bitsOf(p);
    double prev = y[i0] = x[i0];
    // Eight bars of the period held and finite values go together; the
    // period is read as it goes (no pass over it first).
    const auto held = [&](int at) { return stepWithBits(n + at, pBits); };
    const auto keeps = [&](int t) { return NumberPeriod || bitsOf(n[t]) == pBits; };
    const auto step = [&](int j, double before) {
        if (!NumberPeriod && expmaPeriodOk(n[j]) && bitsOf(n[j]) != pBits) {
            p = n[j];
            pBits = bitsOf(p);
            k = expmaFactors(p);
        }
        return expmaStep(before, x[j], k);
    };
    const bool good = true;
    runBlocks<NumberPeriod>(y, x, i0 + 1, f.count, prev, good, k, held, keeps, step);
}

void expmaRun(const Frame& f, double* y, const double* x, const double* n, bool numberPeriod)
{
    const int count = f.whole ? f.count : f.cur + 1;
    int first = 0;
    while (first < count && isNaN(n[first]))
        ++first;
    // A whole-series pass writes every bar: bars it computes nothing for
    // are invalid. The seed is the first valid value from the first bar
    // with a period on, so no bar waits for a later bar's period.
    if (first >= count || !expmaPeriodOk(n[first])) {
        if (f.whole)
            fillInvalid(y, 0, f.count);
        return;
    }
    const int i0 = first + firstValid(x + first, count - first);
    if (f.whole)
        fillInvalid(y, 0, std::min(i0, f.count));
    if (i0 >= count)
        return;
    if (!f.whole) {
        const int j = f.cur;
        if (j == i0) {
            y[j] = x[j];
            return;
        }
        // The bar as the whole-series pass gives it: its block's value
        // while the block holds, else the step from the bar before.
        const int s = blockStart(j, i0 + 1);
        const double p = expmaPeriodAt(n, s - 1, i0, first, numberPeriod);
        const auto keeps = [&](int t) { return numberPeriod || bitsOf(n[t]) == bitsOf(p); };
        if (chainedTo(y, x, s, j, true, keeps))
            y[j] = blockBar(x + s, j - s, y[s - 1], expmaFactors(p));
        else
            y[j] = expmaStep(y[j - 1], x[j], expmaFactors(expmaPeriodAt(n, j, i0, first, numberPeriod)));
        return;
    }
    if (numberPeriod)
        expmaWhole<true>(f, y, x, n, n[first], i0);
    else
        expmaWhole<false>(f, y, x, n, expmaPeriodAt(n, i0, i0, first, false), i0);
}

}  // namespace

void expma(const Frame& f, double* y, const double* x, const double* n) { expmaRun(f, y, x, n, false); }

void expmaNumberPeriod(const Frame& f, double* y, const double* x, const double* n)
{
    expmaRun(f, y, x, n, true);
}

void mema(const Frame& f, double* y, const double* x, const double* n) { memaRun(f, y, x, n, false); }

void expmema(const Frame& f, double* y, const double* x, const double* n) { memaRun(f, y, x, n, true); }

void dma(const Frame& f, double* y, const double* x, const double* a)
{
    const int count = f.whole ? f.count : f.cur + 1;
    const int s = firstBoth(x, a, count);
    if (s >= count)
        return;
    if (!f.whole) {
        if (f.cur >= s)
            y[f.cur] = f.cur == s ? x[s] : dmaStep(y[f.cur - 1], x[f.cur], a[f.cur]);
        return;
    }
    y[s] = x[s];
    for (int j = s + 1; j < f.count; ++j)
        y[j] = dmaStep(y[j - 1], x[j], a[j]);
}

void dorv(const Frame& f, double* y, const double* x, const double* n)
{
    if (f.count < 1)
        return;
    const double last = n[f.count - 1];
    if (isNaN(last))
        return;
    const int p = double2int(last);
    if (p <= 0)
        return;
    const int i0 = firstValid(x, f.count);
    for (int j = i0; j < f.count; ++j) {
        double sum = 0;
        int used = 0;
        const int lo = j - p / 2;
        for (int k = std::max(lo, i0); k < std::min(lo + p, f.count); ++k) {
            sum += x[k];
            ++used;
        }
        if (used > 0)
            y[j] = sum / used;
    }
}

}  // namespace Tarvo
