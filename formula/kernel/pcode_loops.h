#pragma once

// Element loops of the interpreter's operators over a run's window
// [first, end). Each operand is a series or one number for every bar, so no
// number is spread into a scratch series first; the loops are written per
// operator so the compiler can vectorise them.

#include "formula/kernel/pcode_values.h"

#include <cstring>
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

// a[j] = f(b[j], c[j]) and a2[j] = g(b[j], c[j]) in one loop; neither result
// array may be an operand.
template <typename F, typename G>
void pairLoop(double* a, double* a2, const Operand& b, const Operand& c, int first, int end, F f, G g) {
    const double* bs = b.series;
    const double* cs = c.series;
    if (bs && cs) {
        for (int j = first; j < end; ++j) {
            a[j] = f(bs[j], cs[j]);
            a2[j] = g(bs[j], cs[j]);
        }
    } else if (bs) {
        const double cv = c.number;
        for (int j = first; j < end; ++j) {
            a[j] = f(bs[j], cv);
            a2[j] = g(bs[j], cv);
        }
    } else if (cs) {
        const double bv = b.number;
        for (int j = first; j < end; ++j) {
            a[j] = f(bv, cs[j]);
            a2[j] = g(bv, cs[j]);
        }
    } else {
        elementLoop(a, b, c, first, end, f);
        elementLoop(a2, b, c, first, end, g);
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

// Lowest j in [from, to) with a[j] NaN or infinite, to when none; blocks
// are tested first in a form the compiler vectorises (v - v is +0 for every
// finite v).
inline int firstNotFinite(const double* a, int from, int to) {
    constexpr int kBlock = 32;
    int j = from;
    for (; j + kBlock <= to; j += kBlock) {
        uint64_t any = 0;
        for (int k = 0; k < kBlock; ++k) {
            const double d = a[j + k] - a[j + k];
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            any |= bits;
        }
        if (any != 0)
            break;
    }
    for (; j < to; ++j)
        if (!std::isfinite(a[j]))
            return j;
    return to;
}

// Division: a zero divisor gives no value, and a missing quotient repeats
// the one before it. The quotients go in one vectorised pass (both branches
// computed), the repeats in a scan that stops only at missing values.
namespace detail {

using Two = double __attribute__((vector_size(16)));

template <bool SeriesB, bool SeriesC>
void quotients(double* a, const Operand& b, const Operand& c, int first, int end) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const Two noneTwo = {none, none}, eps = {0.000001, 0.000001};
    const Two bv = {b.number, b.number}, cv = {c.number, c.number};
    int j = first;
    // Pairs of bars: a division may not be done speculatively past a
    // branch, so both outcomes are computed and one chosen by a mask.
    for (; j + 2 <= end; j += 2) {
        Two x = bv, y = cv;
        if (SeriesB)
            std::memcpy(&x, b.series + j, sizeof x);
        if (SeriesC)
            std::memcpy(&y, c.series + j, sizeof y);
        const Two q = x / y;
        const Two r = (y < eps && y > -eps) ? noneTwo : q;
        std::memcpy(a + j, &r, sizeof r);
    }
    for (; j < end; ++j) {
        const double y = SeriesC ? c.series[j] : c.number;
        a[j] = zero(y) ? none : (SeriesB ? b.series[j] : b.number) / y;
    }
}

}  // namespace detail

inline void quotientLoop(double* a, const Operand& b, const Operand& c, int first, int end) {
    if (b.series && c.series)
        detail::quotients<true, true>(a, b, c, first, end);
    else if (b.series)
        detail::quotients<true, false>(a, b, c, first, end);
    else if (c.series)
        detail::quotients<false, true>(a, b, c, first, end);
    else
        detail::quotients<false, false>(a, b, c, first, end);
}
inline void repeatMissingQuotients(double* a, int first, int end) {
    for (int j = first > 1 ? first : 1; j < end; ++j) {
        j = firstNotFinite(a, j, end);
        if (j < end && std::isnan(a[j]) && !std::isnan(a[j - 1]))
            a[j] = a[j - 1];
    }
}
inline void divideLoop(double* a, const Operand& b, const Operand& c, int first, int end) {
    quotientLoop(a, b, c, first, end);
    repeatMissingQuotients(a, first, end);
}

// One pure element-wise operator (+ - * % ++ --) or a division's quotients
// over [first, end).
inline void operatorLoop(uint32_t code, double* a, const Operand& b, const Operand& c, int first, int end) {
    switch (code) {
    case op::kAdd: elementLoop(a, b, c, first, end, [](double x, double y) { return x + y; }); break;
    case op::kSub: elementLoop(a, b, c, first, end, [](double x, double y) { return x - y; }); break;
    case op::kMul: elementLoop(a, b, c, first, end, [](double x, double y) { return x * y; }); break;
    case op::kMod: elementLoop(a, b, c, first, end, [](double x, double y) { return std::fmod(x, y); }); break;
    case op::kInc: elementLoop(a, b, Operand{nullptr, 1}, first, end, [](double x, double d) { return x + d; }); break;
    case op::kDec: elementLoop(a, b, Operand{nullptr, -1}, first, end, [](double x, double d) { return x + d; }); break;
    default: quotientLoop(a, b, c, first, end); break;
    }
}

// + - * : the operators one loop may run in pairs over the same operands.
inline bool pairable(uint32_t code) { return code == op::kAdd || code == op::kSub || code == op::kMul; }

namespace detail {

template <typename F>
void pairWith(uint32_t code2, double* a, double* a2, const Operand& b, const Operand& c, int first, int end, F f) {
    switch (code2) {
    case op::kAdd: pairLoop(a, a2, b, c, first, end, f, [](double x, double y) { return x + y; }); break;
    case op::kSub: pairLoop(a, a2, b, c, first, end, f, [](double x, double y) { return x - y; }); break;
    default: pairLoop(a, a2, b, c, first, end, f, [](double x, double y) { return x * y; }); break;
    }
}

}  // namespace detail

// Two pairable operators over the same operands, as operatorLoop twice
// when neither result is an operand.
inline void operatorPair(uint32_t code, uint32_t code2, double* a, double* a2, const Operand& b, const Operand& c,
                         int first, int end) {
    switch (code) {
    case op::kAdd: detail::pairWith(code2, a, a2, b, c, first, end, [](double x, double y) { return x + y; }); break;
    case op::kSub: detail::pairWith(code2, a, a2, b, c, first, end, [](double x, double y) { return x - y; }); break;
    default: detail::pairWith(code2, a, a2, b, c, first, end, [](double x, double y) { return x * y; }); break;
    }
}

}  // namespace calvex
