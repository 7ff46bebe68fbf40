#pragma once
// Sums the plug-in keeps running along a series: a window sum that stays as
// exact as summing the window afresh (compensated), and the first-order
// recursion Y = K*Y' + T*X of the exponential averages, four bars per step.

#include "formula/functions/calc_frame.h"

#include <cstdint>
#include <cstring>

namespace Tarvo {

// A running sum with Neumaier's compensation: adding and later removing
// values of any magnitude leaves the sum of what remains to the last bit.
class CompensatedSum {
public:
    void add(double v)
    {
        const double t = m_sum + v;
        const double back = t - m_sum;
        m_error += (m_sum - (t - back)) + (v - back);
        m_sum = t;
    }
    double value() const { return m_sum + m_error; }
    void clear() { m_sum = m_error = 0; }

private:
    double m_sum = 0;
    double m_error = 0;
};

// Y = keep*Y' + take*X, the recursion of EMA and SMA, with the powers of
// keep that take it eight bars at a time.
struct Smoothing {
    Smoothing(double k, double t) : keep(k), take(t)
    {
        double p = 1;
        for (double& power : powers)
            power = p *= keep;
    }
    double keep;
    double take;
    double powers[8];  // keep, keep^2, ... keep^8
};

constexpr int kStepBars = 8;

// The bits of a number, to tell a repeated parameter without a tolerance.
inline uint64_t bitsOf(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// p[0..7] all have the bits b.
inline bool stepWithBits(const double* p, uint64_t b)
{
    uint64_t diff = 0;
    for (int i = 0; i < kStepBars; ++i)
        diff |= bitsOf(p[i]) ^ b;
    return diff == 0;
}

// prev and x[0..7] all finite (a sum of the inputs is, barring overflow,
// which only sends the caller the slow way). The inputs are summed apart
// from prev, off the chain through it.
inline bool stepFinite(double prev, const double* x)
{
    const double s = ((x[0] + x[1]) + (x[2] + x[3])) + ((x[4] + x[5]) + (x[6] + x[7]));
    return s - s == 0 && prev - prev == 0;
}

// y[0..7] from prev and x[0..7]: the bars' own parts first, so the chain
// through prev is one multiply-add per eight bars instead of one per bar
// (the result differs from the bar-by-bar one in the last bits only).
// Returns y[7].
inline double eightSteps(double* y, const double* x, double prev, const Smoothing& k)
{
    // l[m] = keep*l[m-1] + take*x[m], from l[0] = take*x[0].
    double l[kStepBars];
    double run = k.take * x[0];
    l[0] = run;
    for (int m = 1; m < kStepBars; ++m)
        l[m] = run = k.keep * run + k.take * x[m];
    for (int m = 0; m < kStepBars; ++m)
        y[m] = k.powers[m] * prev + l[m];
    return y[kStepBars - 1];
}

}  // namespace Tarvo
