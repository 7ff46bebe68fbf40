// HHV, LLV and their variants. The constant-period path keeps a monotonic
// queue of candidate positions so a series costs O(bars).

#include "formula/functions/window_functions.h"

#include <deque>

namespace Tarvo {

namespace {

int prefixCount(const Frame& f) { return f.whole ? f.count : f.cur + 1; }

// Period of bar j: 0 stands for "every bar from the first valid one".
int extremePeriod(const double* n, int j, bool keepLast)
{
    for (int k = j; k >= 0; --k) {
        if (isValid(n[k]) && n[k] >= 1.0)
            return double2int(n[k]);
        if (!keepLast)
            return 0;
    }
    return 0;
}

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

void extremeConstant(const Frame& f, double* y, const double* x, int p, int i0, bool high)
{
    std::deque<int> q;  // positions with strictly decreasing (increasing) values
    for (int j = i0; j < f.count; ++j) {
        if (isValid(x[j])) {
            while (!q.empty() && !better(x[q.back()], x[j], high))
                q.pop_back();
            q.push_back(j);
        }
        const int lo = windowStart(j, p, i0);
        while (!q.empty() && q.front() < lo)
            q.pop_front();
        if (!q.empty())
            y[j] = x[q.front()];
    }
}

void extreme(const Frame& f, double* y, const double* x, const double* n, bool high,
             const double* c)
{
    const int i0 = firstValid(x, prefixCount(f));
    auto put = [&](int j, double v) { y[j] = (c != nullptr && !(c[j] > 0)) ? 0.0 : v; };
    if (!f.whole) {
        if (f.cur < i0)
            return;
        const int lo = windowStart(f.cur, extremePeriod(n, f.cur, high), i0);
        const int at = scanExtreme(x, lo, f.cur, high);
        if (at >= 0)
            put(f.cur, x[at]);
        return;
    }
    if (!high && firstValid(n, f.count) >= f.count)
        return;
    if (array_is_same(n, f.count)) {
        const int p = extremePeriod(n, 0, false);
        extremeConstant(f, y, x, p, i0, high);
        if (c != nullptr) {
            for (int j = i0; j < f.count; ++j) {
                if (!(c[j] > 0))
                    y[j] = 0.0;
            }
        }
        return;
    }
    for (int j = i0; j < f.count; ++j) {
        const int at = scanExtreme(x, windowStart(j, extremePeriod(n, j, high), i0), j, high);
        if (at >= 0)
            put(j, x[at]);
    }
}

void hhvbarsAt(int j, int i0, double* y, const double* x, const double* n)
{
    const int p = (isValid(n[j]) && n[j] > 0) ? double2int(n[j]) : 0;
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
    const int p = isValid(n[j]) ? double2int(n[j]) : 0;
    const int at = scanExtreme(x, windowStart(j, p, s), j, false);
    if (at >= 0)
        y[j] = j - at;
}

}  // namespace

void hhv(const Frame& f, double* y, const double* x, const double* n) { extreme(f, y, x, n, true, nullptr); }
void llv(const Frame& f, double* y, const double* x, const double* n) { extreme(f, y, x, n, false, nullptr); }

void hhvEx(const Frame& f, double* y, const double* x, const double* n, const double* c)
{
    extreme(f, y, x, n, true, c);
}

void llvEx(const Frame& f, double* y, const double* x, const double* n, const double* c)
{
    extreme(f, y, x, n, false, c);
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
