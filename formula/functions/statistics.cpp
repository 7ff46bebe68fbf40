#include "formula/functions/statistics.h"

#include "formula/functions/entries.h"

#include <cmath>

namespace Tarvo {

namespace {

// The window of bar i: length m, every value valid, not before first.
bool windowOf(int i, double period, int first, const double* x, int minLength, int& m)
{
    if (!isValid(period) || period < 1.0)
        return false;
    m = double2int(period);
    if (m < minLength || i - m + 1 < first)
        return false;
    for (int k = i - m + 1; k <= i; ++k) {
        if (!isValid(x[k]))
            return false;
    }
    return true;
}

double meanOf(const double* x, int lo, int m)
{
    double s = 0;
    for (int k = lo; k < lo + m; ++k)
        s += x[k];
    return s / m;
}

double devsqOf(const double* x, int lo, int m)
{
    const double mean = meanOf(x, lo, m);
    double s = 0;
    for (int k = lo; k < lo + m; ++k)
        s += (x[k] - mean) * (x[k] - mean);
    return s;
}

double slopeOf(const double* x, int lo, int m)
{
    const double tm = (m + 1) / 2.0;
    const double ym = meanOf(x, lo, m);
    double sty = 0, stt = 0;
    for (int k = 0; k < m; ++k) {
        const double dt = (k + 1) - tm;
        sty += dt * (x[lo + k] - ym);
        stt += dt * dt;
    }
    return sty / stt;
}

template <typename Value>
void eachWindow(const Frame& f, double* y, const double* x, const double* n, int minLength, Value value)
{
    const int first = firstValid(x, f.whole ? f.count : f.cur + 1);
    auto one = [&](int i) {
        int m;
        if (windowOf(i, n[i], first, x, minLength, m))
            y[i] = value(i - m + 1, m);
    };
    if (!f.whole) {
        if (f.cur >= 0 && f.cur < f.count)
            one(f.cur);
        return;
    }
    if (all_same_bits(n, f.count) && firstInvalid(x, first, f.count) == f.count) {
        // One period and no gaps: every window from the m-th bar on is
        // complete, with no per-bar period or gap checks.
        const double period = n[0];
        if (!isValid(period) || period < 1.0)
            return;
        const int m = double2int(period);
        if (m < minLength || m > f.count)
            return;
        for (int i = first + m - 1; i < f.count; ++i)
            y[i] = value(i - m + 1, m);
        return;
    }
    for (int i = first; i < f.count; ++i)
        one(i);
}

}  // namespace

void devsq(const Frame& f, double* y, const double* x, const double* n)
{
    eachWindow(f, y, x, n, 1, [&](int lo, int m) { return devsqOf(x, lo, m); });
}

void varp(const Frame& f, double* y, const double* x, const double* n)
{
    eachWindow(f, y, x, n, 1, [&](int lo, int m) { return devsqOf(x, lo, m) / m; });
}

void var(const Frame& f, double* y, const double* x, const double* n)
{
    eachWindow(f, y, x, n, 1, [&](int lo, int m) { return devsqOf(x, lo, m) / (m - 1); });
}

void stdp(const Frame& f, double* y, const double* x, const double* n)
{
    eachWindow(f, y, x, n, 1, [&](int lo, int m) { return std::sqrt(devsqOf(x, lo, m) / m); });
}

void stdev(const Frame& f, double* y, const double* x, const double* n)
{
    eachWindow(f, y, x, n, 1, [&](int lo, int m) { return std::sqrt(devsqOf(x, lo, m) / (m - 1)); });
}

void forcast(const Frame& f, double* y, const double* x, const double* n)
{
    eachWindow(f, y, x, n, 2, [&](int lo, int m) {
        return meanOf(x, lo, m) + slopeOf(x, lo, m) * (m - (m + 1) / 2.0);
    });
}

void slope(const Frame& f, double* y, const double* x, const double* n)
{
    eachWindow(f, y, x, n, 2, [&](int lo, int m) { return slopeOf(x, lo, m); });
}

long Devsq(E* e, D* r, D* x, D* n) { devsq(frameOf(e), r, x, n); return 0; }
long Varp(E* e, D* r, D* x, D* n) { varp(frameOf(e), r, x, n); return 0; }
long Var(E* e, D* r, D* x, D* n) { var(frameOf(e), r, x, n); return 0; }
long Stdp(E* e, D* r, D* x, D* n) { stdp(frameOf(e), r, x, n); return 0; }
long Std(E* e, D* r, D* x, D* n) { stdev(frameOf(e), r, x, n); return 0; }
long Forcast(E* e, D* r, D* x, D* n) { forcast(frameOf(e), r, x, n); return 0; }
long Slope(E* e, D* r, D* x, D* n) { slope(frameOf(e), r, x, n); return 0; }

}  // namespace Tarvo
