#pragma once
// Sums the plug-in keeps running along a series: a window sum that stays as
// exact as summing the window afresh (compensated), and the first-order
// recursion Y = K*Y' + T*X of the exponential averages, several bars per step.

#include "formula/functions/calc_frame.h"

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

// Y = keep*Y' + take*X, the recursion of EMA and SMA.
struct Smoothing {
    double keep;
    double take;
};

// y[j] = step(prev, x[j]) for j in [from, to), prev starting as y[from-1].
// Where prev and four inputs in a row are finite, step must be
// keep*prev + take*x: those bars go four at a time, so the chain through
// prev is one multiply-add per four bars instead of one per bar (the result
// differs from the bar-by-bar one in the last bits only).
template <typename Step>
void recurrence(double* y, const double* x, int from, int to, double prev, Smoothing k, Step step)
{
    const double k2 = k.keep * k.keep, k3 = k2 * k.keep, k4 = k3 * k.keep;
    int j = from;
    while (j < to) {
        if (j + 4 <= to && isValid(prev) && isValid(x[j]) && isValid(x[j + 1]) && isValid(x[j + 2])
            && isValid(x[j + 3])) {
            const double u0 = k.take * x[j], u1 = k.take * x[j + 1];
            const double u2 = k.take * x[j + 2], u3 = k.take * x[j + 3];
            const double l1 = k.keep * u0 + u1;
            const double l2 = k.keep * l1 + u2;
            const double l3 = k.keep * l2 + u3;
            y[j] = k.keep * prev + u0;
            y[j + 1] = k2 * prev + l1;
            y[j + 2] = k3 * prev + l2;
            prev = y[j + 3] = k4 * prev + l3;
            j += 4;
            continue;
        }
        prev = y[j] = step(prev, x[j]);
        ++j;
    }
}

}  // namespace Tarvo
