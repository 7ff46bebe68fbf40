#pragma once
// The calling frame every formula function of the plug-in shares: which bars
// a call computes, how invalid values look and how periods are read.
//
// Numeric cores take a Frame and plain arrays, so they run without a kernel;
// the table entries convert the kernel's environment into a Frame.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Tarvo {

struct Frame {
    int count = 0;       // bars in every array (the environment's bar count)
    int cur = 0;         // bar computed in single-bar mode
    bool whole = true;   // whole-series mode when true
    // Whole-series mode writes every bar, those it computes no value for
    // with the kernel's fill (unwritten); otherwise it leaves them.
    bool writeAll = false;
};

inline double invalidValue() { return std::numeric_limits<double>::quiet_NaN(); }
// Writes the invalid value to y[from .. to).
inline void fillInvalid(double* y, int from, int to)
{
    for (int j = from; j < to; ++j)
        y[j] = invalidValue();
}
// Writes y[from .. to) as the kernel fills a result before a call that
// does not write every bar (every bit set, a NaN), where the frame asks
// for every bar: the bars a whole-series call computes no value for.
inline void unwritten(const Frame& f, double* y, int from, int to)
{
    if (f.writeAll && to > from)
        std::memset(y + from, 0xFF, sizeof(double) * size_t(to - from));
}
inline bool isNaN(double x) { return std::isnan(x); }
// Neither NaN nor infinite.
inline bool isValid(double x) { return std::isfinite(x); }

inline bool isZero(double x) { return std::fabs(x) < 1e-6; }
inline bool isEqual(double a, double b) { return std::fabs(a - b) < 1e-6; }
inline bool isLess(double a, double b) { return !isEqual(a, b) && a < b; }

// Round to nearest, ties to even; exact for |x| < 2^31. Beyond the int
// range (infinities included) the nearer int bound, so a period that large
// lies past any series instead of wrapping round to a small one. NaN gives
// an unspecified number: callers test for NaN first.
int double2int(double x);

// A period of bars as every window function reads it, a number or one per
// bar alike: rounded as double2int does, and 0 (every bar so far) where it
// rounds below 1. NaN reads as 0 too; a function that gives something else
// for it tests for NaN first.
inline int windowBars(double period)
{
    if (isNaN(period))
        return 0;
    const int p = double2int(period);
    return p < 1 ? 0 : p;
}

// The integer part (fraction dropped), saturating at the int bounds as
// double2int does; NaN gives 0.
int truncToInt(double x);

// True when values[0] is not NaN and every other value is not NaN and
// within 1e-6 of it.
bool array_is_same(const double* values, int count);

// True when all count values have the same bytes (a number spread over the
// bars by the kernel).
bool all_same_bits(const double* values, int count);

// Lowest index in [from, to) holding an invalid value (NaN or infinite);
// to when there is none.
int firstInvalid(const double* x, int from, int to);

// Lowest index holding a valid value; count when none does.
int firstValid(const double* x, int count);

// Whether a code is an index code of its market.
bool testzs(const char* code, int market);

// A condition is true when it is not zero (NaN counts as true).
inline bool isTrue(double x) { return isNaN(x) || x != 0.0; }

}  // namespace Tarvo
