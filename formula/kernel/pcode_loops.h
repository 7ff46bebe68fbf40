#pragma once

// Element loops of the interpreter's operators over a run's window
// [first, end). Each operand is a series or one number for every bar, so no
// number is spread into a scratch series first; the loops are written per
// operator so the compiler can vectorise them.

#include "formula/kernel/pcode_values.h"

#include <limits>

namespace calvex {

// a[j] = f(b[j], c[j]) over the window; the result array may be an operand.
template <typename F>
void elementLoop(double* a, const Operand& b, const Operand& c, int first, int end, F f) {
    const double* bs = b.series;
    const double* cs = c.series;
    if (bs && cs) {
        for (int j = first; j < end; ++j)
            a[j] = f(bs[j], cs[j]);
    } else if (bs) {
        const double cv = c.number;
        for (int j = first; j < end; ++j)
            a[j] = f(bs[j], cv);
    } else if (cs) {
        const double bv = b.number;
        for (int j = first; j < end; ++j)
            a[j] = f(bv, cs[j]);
    } else {
        const double v = f(b.number, c.number);
        for (int j = first; j < end; ++j)
            a[j] = v;
    }
}

// As elementLoop, but an element for which f declines keeps its value.
template <typename F>
void guardedLoop(double* a, const Operand& b, const Operand& c, int first, int end, F f) {
    double v;
    for (int j = first; j < end; ++j)
        if (f(b.at(j), c.at(j), v))
            a[j] = v;
}

// Division: a zero divisor gives no value, and a missing quotient repeats
// the one before it.
inline void divideLoop(double* a, const Operand& b, const Operand& c, int first, int end) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    elementLoop(a, b, c, first, end, [none](double x, double y) { return zero(y) ? none : x / y; });
    for (int j = first > 1 ? first : 1; j < end; ++j)
        if (std::isnan(a[j]) && !std::isnan(a[j - 1]))
            a[j] = a[j - 1];
}

}  // namespace calvex
