// HHV, LLV and their variants. A constant period costs O(bars): blocks of
// the period when every value is valid, else a monotonic queue of
// candidate positions.

#include "formula/functions/window_functions.h"

#include <algorithm>
#include <vector>

namespace Tarvo {

namespace {

int prefixCount(const Frame& f) { return f.whole ? f.count : f.cur + 1; }

// Period of bar j: 0 stands for "every bar from the first valid one".
int extremePeriod(const double* n, int j) { return isValid(n[j]) ? windowBars(n[j]) : 0; }

bool better(double candidate, double current, bool high)
{
    return high ? candidate > current : candidate < current;
}

// Position of the first extreme in lo..hi, -1 when no value is valid.
int scanExtreme(const double* x, int lo, int hi, bool high)
{
    int at = -1;
    for (int k = lo; k <= hi; ++k) {
        if (isValid(x[k]) && (at < 0 || better(x[k], x[at], high)))
            at = k;
    }
    return at;
}

int windowStart(int j, int p, int i0) { return p >= 1 && j - p + 1 > i0 ? j - p + 1 : i0; }

// An extreme of equal values is the same whichever of them it is, but for
// zeros of either sign: an extreme of zero is +0, so that it does not
// depend on which zero a road met first.
inline double zeroSigned(double v) { return v + 0.0; }



// Every bar from i0 on valid: blocks of p bars aligned at i0; a window is
// the tail of one block and the head of the next, whose extremes come from
// a backward and a forward pass (three comparisons a bar, no queue).
template <bool High>
void extremeBlocks(const Frame& f, double* y, const double* x, int p, int i0)
{
    auto pick = [](double a, double b) { return High ? (b > a ? b : a) : (b < a ? b : a); };
    if (p < 1 || p >= f.count - i0) {  // every window starts at i0
        double run = x[i0];
        for (int j = i0; j < f.count; ++j)
            y[j] = zeroSigned(run = pick(run, x[j]));
        return;
    }
    std::vector<double> tails(size_t(2) * size_t(p));
    double* last = tails.data();  // tail extremes of the previous block
    double* cur = last + p;
    for (int s = i0; s < f.count; s += p) {
        const int e = std::min(s + p, f.count);
        double run = x[e - 1];
        for (int j = e - 1; j >= s; --j)
            cur[j - s] = run = pick(run, x[j]);
        run = x[s];
        for (int j = s; j < e; ++j) {
            run = pick(run, x[j]);
            const int lo = j - p + 1;
            y[j] = zeroSigned(s > i0 && lo < s ? pick(last[lo - (s - p)], run) : run);
        }
        std::swap(last, cur);
    }
}

void extremeConstant(const Frame& f, double* y, const double* x, int p, int i0, bool high)
{
    if (i0 >= f.count)
        return;
    if (firstInvalid(x, i0, f.count) == f.count) {
        if (high)
            extremeBlocks<true>(f, y, x, p, i0);
        else
            extremeBlocks<false>(f, y, x, p, i0);
        return;
    }
    // Positions with strictly decreasing (increasing) values, in a ring.
    const int cap = (p >= 1 ? std::min(p, f.count - i0) : f.count - i0) + 1;
    std::vector<int> ring(size_t(std::max(cap, 1)));
    int head = 0, size = 0;
    auto at = [&](int k) -> int& { return ring[size_t((head + k) % cap)]; };
    for (int j = i0; j < f.count; ++j) {
        if (isValid(x[j])) {
            while (size > 0 && !better(x[at(size - 1)], x[j], high))
                --size;
            at(size++) = j;
        }
        const int lo = windowStart(j, p, i0);
        while (size > 0 && at(0) < lo) {
            head = (head + 1) % cap;
            --size;
        }
        y[j] = size > 0 ? zeroSigned(x[at(0)]) : invalidValue();
    }
}

void extreme(const Frame& f, double* y, const double* x, const double* n, bool high,
             const double* c, bool numberPeriod)
{
    const int i0 = firstValid(x, prefixCount(f));
    auto put = [&](int j, double v) { y[j] = (c != nullptr && !(c[j] > 0)) ? 0.0 : zeroSigned(v); };
    // A finite number period is valid and the same on every bar.
    const bool finitePeriod = numberPeriod && prefixCount(f) > 0 && isValid(n[0]);
    // LLV gives nothing up to the first bar whose period is valid.
    const int from = high || finitePeriod ? i0 : std::max(i0, firstValid(n, prefixCount(f)));
    if (!f.whole) {
        if (f.cur < from)
            return;
        const int lo = windowStart(f.cur, extremePeriod(n, f.cur), i0);
        const int at = scanExtreme(x, lo, f.cur, high);
        if (at >= 0)
            put(f.cur, x[at]);
        return;
    }
    // Whole series: bars before i0 get nothing.
    fillInvalid(y, 0, std::min(from, f.count));
    if (from == i0 && (finitePeriod || all_same_bits(n, f.count))) {
        const int p = extremePeriod(n, 0);
        extremeConstant(f, y, x, p, i0, high);
        if (c != nullptr) {
            for (int j = i0; j < f.count; ++j) {
                if (!(c[j] > 0))
                    y[j] = 0.0;
            }
        }
        return;
    }
    fillInvalid(y, from, f.count);
    for (int j = from; j < f.count; ++j) {
        const int at = scanExtreme(x, windowStart(j, extremePeriod(n, j), i0), j, high);
        if (at >= 0)
            put(j, x[at]);
    }
}

void hhvbarsAt(int j, int i0, double* y, const double* x, const double* n)
{
    const int p = isValid(n[j]) ? windowBars(n[j]) : 0;
    const int len = p >= 1 ? p : j - i0 + 1;
    if (j - len + 1 < i0)
        return;
    const int at = scanExtreme(x, j - len + 1, j, true);
    if (at >= 0)
        y[j] = j - at;
}

int firstBoth(const double* a, const double* b, int count)
{
    for (int i = 0; i < count; ++i) {
        if (isValid(a[i]) && isValid(b[i]))
            return i;
    }
    return count;
}

void llvbarsAt(int j, int s, double* y, const double* x, const double* n)
{
    if (isNaN(n[j]))
        return;
    const int p = isValid(n[j]) ? windowBars(n[j]) : 0;
    const int at = scanExtreme(x, windowStart(j, p, s), j, false);
    if (at >= 0)
        y[j] = j - at;
}

}  // namespace

void hhv(const Frame& f, double* y, const double* x, const double* n) { extreme(f, y, x, n, true, nullptr, false); }
void llv(const Frame& f, double* y, const double* x, const double* n) { extreme(f, y, x, n, false, nullptr, false); }

void hhvNumberPeriod(const Frame& f, double* y, const double* x, const double* n)
{
    extreme(f, y, x, n, true, nullptr, true);
}

void llvNumberPeriod(const Frame& f, double* y, const double* x, const double* n)
{
    extreme(f, y, x, n, false, nullptr, true);
}

void hhvEx(const Frame& f, double* y, const double* x, const double* n, const double* c)
{
    extreme(f, y, x, n, true, c, false);
}

void llvEx(const Frame& f, double* y, const double* x, const double* n, const double* c)
{
    extreme(f, y, x, n, false, c, false);
}

void hhvbars(const Frame& f, double* y, const double* x, const double* n)
{
    const int i0 = firstValid(x, prefixCount(f));
    if (!f.whole) {
        if (f.cur >= i0)
            hhvbarsAt(f.cur, i0, y, x, n);
        return;
    }
    for (int j = i0; j < f.count; ++j)
        hhvbarsAt(j, i0, y, x, n);
}

void llvbars(const Frame& f, double* y, const double* x, const double* n)
{
    const int s = firstBoth(x, n, prefixCount(f));
    if (!f.whole) {
        if (f.cur >= s)
            llvbarsAt(f.cur, s, y, x, n);
        return;
    }
    for (int j = s; j < f.count; ++j)
        llvbarsAt(j, s, y, x, n);
}

}  // namespace Tarvo
