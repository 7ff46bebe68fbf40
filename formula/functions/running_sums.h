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
// keep that take it four bars at a time.
struct Smoothing {
    double keep;
    double take;
    double keep2 = keep * keep;
    double keep3 = keep2 * keep;
    double keep4 = keep3 * keep;
};

// The bits of a number, to tell a repeated parameter without a tolerance.
inline uint64_t bitsOf(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// p[0..3] all have the bits b.
inline bool fourWithBits(const double* p, uint64_t b)
{
    return bitsOf(p[0]) == b && bitsOf(p[1]) == b && bitsOf(p[2]) == b && bitsOf(p[3]) == b;
}

// prev and x[0..3] all finite (a sum of the inputs is, barring overflow,
// which only sends the caller the slow way). The inputs are summed apart
// from prev, off the chain through it.
inline bool fourFinite(double prev, const double* x)
{
    const double s = (x[0] + x[1]) + (x[2] + x[3]);
    return s - s == 0 && prev - prev == 0;
}

// y[0..3] from prev and x[0..3]: the four bars' own parts first, so the
// chain through prev is one multiply-add per four bars instead of one per
// bar (the result differs from the bar-by-bar one in the last bits only).
// Returns y[3].
inline double fourSteps(double* y, const double* x, double prev, const Smoothing& k)
{
    const double u0 = k.take * x[0], u1 = k.take * x[1];
    const double u2 = k.take * x[2], u3 = k.take * x[3];
    const double l1 = k.keep * u0 + u1;
    const double l2 = k.keep * l1 + u2;
    const double l3 = k.keep * l2 + u3;
    y[0] = k.keep * prev + u0;
    y[1] = k.keep2 * prev + l1;
    y[2] = k.keep3 * prev + l2;
    return y[3] = k.keep4 * prev + l3;
}

}  // namespace Tarvo
