// Text, element-wise mathematical and colour functions.

#include "formula/functions/entries.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Tarvo {

namespace {

constexpr int kMaxDecimals = 20;

// Decimal count of a text conversion: rounded, clamped to 0..20 (an
// infinite count too); NaN gives 0.
int decimalsOf(double d)
{
    // A NaN would fail both comparisons below and reach the cast to int, which is undefined for
    // it, so it is answered first.
    if (isNaN(d))
        return 0;
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    // The clamp comes before the cast, so an infinite or huge count is never converted to int.
    const double r = std::nearbyint(d);
    return r < 0 ? 0 : (r > kMaxDecimals ? kMaxDecimals : static_cast<int>(r));
}

// The buffer must hold kTextSize bytes. A longer result, such as 1e300 with 20 decimals, is cut to
// fit and still ends in a zero byte.
void printFixed(char* out, double value, int decimals)
{
    std::snprintf(out, kTextSize, "%.*f", decimals, value);
}

// Applies fn to all bars or to the current one alone. A bar whose x is NaN is not written, so r
// keeps what it held there; an infinity does go to fn, and a NaN that fn returns, as for the root
// of -1, is stored.
template <typename Fn>
long unary(ICalcEnviron* e, double* r, const double* x, Fn fn)
{
    const Frame f = frameOf(e);
    auto one = [&](int j) {
        if (!isNaN(x[j]))
            r[j] = fn(x[j]);
    };
    if (!f.whole) {
        if (f.cur >= 0 && f.cur < f.count)
            one(f.cur);
        return 0;
    }
    for (int j = 0; j < f.count; ++j)
        one(j);
    return 0;
}

// ABS writes every bar of a whole-series call, invalid where x is.
long absolute(ICalcEnviron* e, double* r, const double* x)
{
    const Frame f = frameOf(e);
    if (!f.whole) {
        // Unlike the whole-series loop below, a single bar with NaN leaves r as it was.
        if (f.cur >= 0 && f.cur < f.count && !isNaN(x[f.cur]))
            r[f.cur] = std::fabs(x[f.cur]);
        return 0;
    }
    const double none = invalidValue();
    for (int j = 0; j < f.count; ++j)
        r[j] = isNaN(x[j]) ? none : std::fabs(x[j]);
    return 0;
}

// Works as unary does, but needs both operands. The test also keeps std::pow from turning a NaN
// into a number, as it would for pow(NaN, 0), which is 1.
template <typename Fn>
long binary(ICalcEnviron* e, double* r, const double* x, const double* y, Fn fn)
{
    const Frame f = frameOf(e);
    auto one = [&](int j) {
        if (!isNaN(x[j]) && !isNaN(y[j]))
            r[j] = fn(x[j], y[j]);
    };
    if (!f.whole) {
        if (f.cur >= 0 && f.cur < f.count)
            one(f.cur);
        return 0;
    }
    for (int j = 0; j < f.count; ++j)
        one(j);
    return 0;
}

}  // namespace

long f_NumtoStr(ICalcEnviron* e, char* r, double* n, double* m)
{
    // A negative position falls back to bar 0 for the decimal count; the number itself comes from
    // element 0 at any position.
    const int cur = e->nCurPos < 0 ? 0 : e->nCurPos;
    printFixed(r, n[0], decimalsOf(m[cur]));
    return 0;
}

long f_StrCat(ICalcEnviron*, char* r, const char* a, const char* b)
{
    // The precisions bound how far each text is read, so a slot filled without a zero byte is not
    // overrun; kTextSize bounds the joined result.
    std::snprintf(r, kTextSize, "%.*s%.*s", textLength(a), a ? a : "", textLength(b), b ? b : "");
    return 0;
}

long f_Con2Str(ICalcEnviron* e, char* r, double* a, double* n)
{
    const int cur = e->nCurPos < 0 ? 0 : e->nCurPos;
    // The text shows the last bar's value, whatever the current position. With no bars there is no
    // element to read and 0 is printed, as it is for an invalid value: with two decimals, "0.00".
    const double v = e->nDataNum > 0 ? a[e->nDataNum - 1] : 0.0;
    printFixed(r, isValid(v) ? v : 0.0, decimalsOf(n[cur]));
    return 0;
}

long f_sqrt(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::sqrt(v); }); }
long f_exp(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::exp(v); }); }
long f_log10(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::log10(v); }); }
long f_log(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::log(v); }); }
// Goes through absolute, not unary, so that invalid bars of a whole series are written too.
long f_fabs(ICalcEnviron* e, double* r, double* x) { return absolute(e, r, x); }
long f_acos(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::acos(v); }); }
long f_asin(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::asin(v); }); }
long f_atan(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::atan(v); }); }
long f_cos(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::cos(v); }); }
long f_cosh(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::cosh(v); }); }
long f_sin(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::sin(v); }); }
long f_sinh(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::sinh(v); }); }
long f_tan(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::tan(v); }); }
long f_tanh(ICalcEnviron* e, double* r, double* x) { return unary(e, r, x, [](double v) { return std::tanh(v); }); }

long f_pow(ICalcEnviron* e, double* r, double* x, double* y)
{
    return binary(e, r, x, y, [](double a, double b) { return std::pow(a, b); });
}

long f_fmod(ICalcEnviron* e, double* r, double* x, double* y)
{
    // The result takes the sign of x: -7 and 3 give -1. A zero divisor gives NaN.
    return binary(e, r, x, y, [](double a, double b) { return std::fmod(a, b); });
}

long f_rgb(ICalcEnviron* e, double* r, double* red, double* green, double* blue)
{
    // Only the first element of each component is used. Red 255, green 128 and blue 0 give
    // 16711680 + 32768 + 0 = 16744448.
    const uint32_t v = static_cast<uint32_t>(double2int(red[0])) * 65536u
                       + static_cast<uint32_t>(double2int(green[0])) * 256u
                       + static_cast<uint32_t>(double2int(blue[0]));
    // The one colour is repeated on every bar, and r[0] is written even when there are no bars.
    const int n = e->nDataNum > 0 ? e->nDataNum : 1;
    for (int j = 0; j < n; ++j)
        r[j] = v;
    return 0;
}

}  // namespace Tarvo
