#pragma once
// Sums and products carried exactly: a rounded value beside the rest it
// rounded off (Knuth's two-sum, Dekker's split and product). Written once
// for doubles and for GCC vectors of doubles alike: the same operations in
// the same order give every lane the bits one double gets. Every function
// is inlined into its caller, whatever instruction set that was built for.
//
// A function built for an instruction set hands these helpers its vectors
// by reference (or inside a record) and gets them back inside a record, as
// a function built for any processor takes and gives them in memory; GCC's
// notes about vectors passing between the helpers themselves are silenced
// with -Wno-psabi, every call being inlined.

#include <cmath>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Tarvo {

#define TARVO_EXACT __attribute__((always_inline)) inline

// The unit roundoff of double: a rounded add or multiply is within this
// share of its exact result.
constexpr double kUnit = 0x1p-53;

// Four and eight doubles, one a lane (the registers of AVX and AVX-512).
typedef double Lanes4 __attribute__((vector_size(32)));
typedef double Lanes8 __attribute__((vector_size(64)));

template <class V>
struct Exact {
    V hi, lo;
};

// hi + lo == a + b, hi the rounded sum (barring overflow).
template <class V>
TARVO_EXACT Exact<V> twoSum(V a, V b)
{
    const V s = a + b;
    const V back = s - a;
    return {s, (a - (s - back)) + (b - back)};
}

// hi + lo == a with at most 26 significant bits in each (|a| below 2^995).
template <class V>
TARVO_EXACT Exact<V> split(V a)
{
    const V t = a * 134217729.0;  // 2^27 + 1
    const V hi = t - (t - a);
    return {hi, a - hi};
}

// hi + lo == a * b, hi the rounded product (while neither overflows nor
// the rest falls below the normal range).
template <class V>
TARVO_EXACT Exact<V> splitProduct(V a, V b)
{
    const Exact<V> x = split(a), y = split(b);
    const V p = a * b;
    return {p, (((x.hi * y.hi - p) + x.hi * y.lo) + x.lo * y.hi) + x.lo * y.lo};
}

// splitProduct(a, n) for n a whole number below 2^26 (it needs no split).
template <class V>
TARVO_EXACT Exact<V> splitProductSmall(V a, V n)
{
    const Exact<V> x = split(a);
    const V p = a * n;
    return {p, (x.hi * n - p) + x.lo * n};
}

// splitProduct(a, a).
template <class V>
TARVO_EXACT Exact<V> splitSquare(V a)
{
    const Exact<V> x = split(a);
    const V p = a * a;
    const V cross = x.hi * x.lo;
    return {p, (((x.hi * x.hi - p) + cross) + cross) + x.lo * x.lo};
}

template <class V>
TARVO_EXACT Exact<V> twoProduct(V a, V b)
{
    return splitProduct(a, b);
}
template <class V>
TARVO_EXACT Exact<V> twoProductSmall(V a, V n)
{
    return splitProductSmall(a, n);
}
template <class V>
TARVO_EXACT Exact<V> twoSquare(V a)
{
    return splitSquare(a);
}

#if defined(__x86_64__) || defined(__i386__)
// Eight lanes live only in functions built for AVX-512, whose fused
// multiply-subtract gives the rest of a product in one operation: the bits
// of the split wherever that is exact (no operand near overflow, no rest
// below the normal range, or a zero operand), and the split elsewhere.
#define TARVO_EXACT_WIDE __attribute__((target("avx512f"))) inline

TARVO_EXACT_WIDE bool splitExact(__m512d a, __m512d b, __m512d p)
{
    const __m512d zero = _mm512_setzero_pd();
    const __m512d size = _mm512_abs_pd(p), top = _mm512_set1_pd(0x1p+995);
    const __mmask8 inRange = _mm512_cmp_pd_mask(size, _mm512_set1_pd(0x1p-960), _CMP_GE_OQ) &
                             _mm512_cmp_pd_mask(size, _mm512_set1_pd(0x1p+1000), _CMP_LE_OQ) &
                             _mm512_cmp_pd_mask(_mm512_abs_pd(a), top, _CMP_LT_OQ) &
                             _mm512_cmp_pd_mask(_mm512_abs_pd(b), top, _CMP_LT_OQ);
    return (inRange | _mm512_cmp_pd_mask(a, zero, _CMP_EQ_OQ) | _mm512_cmp_pd_mask(b, zero, _CMP_EQ_OQ)) == 0xFF;
}

// {a * b, its rest} in one fused multiply-subtract, with no check of the
// operands' range; fusedSquare likewise, and r = s - q * m rounded once
// (exact where that is a double).
TARVO_EXACT_WIDE Exact<Lanes8> fusedProduct(const Lanes8& a, const Lanes8& b)
{
    const Lanes8 p = a * b;
    return {p, (Lanes8)_mm512_fmsub_pd((__m512d)a, (__m512d)b, (__m512d)p)};
}
TARVO_EXACT_WIDE Exact<Lanes8> fusedSquare(const Lanes8& a) { return fusedProduct(a, a); }
TARVO_EXACT_WIDE void fusedRemainder(Lanes8& r, const Lanes8& s, const Lanes8& q, const Lanes8& m)
{
    r = (Lanes8)_mm512_fnmadd_pd((__m512d)q, (__m512d)m, (__m512d)s);
}

// {a * b, its rest}: fused where the split is exact, else split().
template <class Split>
TARVO_EXACT_WIDE Exact<Lanes8> fusedWhereExact(Lanes8 a, Lanes8 b, Split split)
{
    const Exact<Lanes8> fused = fusedProduct(a, b);
    if (__builtin_expect(splitExact((__m512d)a, (__m512d)b, (__m512d)fused.hi), 1))
        return fused;
    return split();
}

template <>
TARVO_EXACT_WIDE Exact<Lanes8> twoProduct<Lanes8>(Lanes8 a, Lanes8 b)
{
    return fusedWhereExact(a, b, [a, b] { return splitProduct(a, b); });
}
template <>
TARVO_EXACT_WIDE Exact<Lanes8> twoProductSmall<Lanes8>(Lanes8 a, Lanes8 n)
{
    return fusedWhereExact(a, n, [a, n] { return splitProductSmall(a, n); });
}
template <>
TARVO_EXACT_WIDE Exact<Lanes8> twoSquare<Lanes8>(Lanes8 a)
{
    return fusedWhereExact(a, a, [a] { return splitSquare(a); });
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Four lanes in functions built for AVX with FMA, whose caller knows that
// no operand is near overflow and no rest falls below the normal range:
// the rest of a product in one fused multiply-subtract, the split's bits.
#define TARVO_EXACT_FUSED __attribute__((target("avx,fma"))) inline

TARVO_EXACT_FUSED Exact<Lanes4> fusedProduct(const Lanes4& a, const Lanes4& b)
{
    const Lanes4 p = a * b;
    return {p, (Lanes4)_mm256_fmsub_pd((__m256d)a, (__m256d)b, (__m256d)p)};
}
TARVO_EXACT_FUSED Exact<Lanes4> fusedSquare(const Lanes4& a) { return fusedProduct(a, a); }
// r = s - q * m rounded once: exact where that is a double.
TARVO_EXACT_FUSED void fusedRemainder(Lanes4& r, const Lanes4& s, const Lanes4& q, const Lanes4& m)
{
    r = (Lanes4)_mm256_fnmadd_pd((__m256d)q, (__m256d)m, (__m256d)s);
}
#endif

// The integer lanes beside each vector of doubles.
template <class V>
struct BitsOf;
template <>
struct BitsOf<Lanes4> {
    typedef int64_t type __attribute__((vector_size(32)));
};
template <>
struct BitsOf<Lanes8> {
    typedef int64_t type __attribute__((vector_size(64)));
};

// |v|: the sign bit cleared.
template <class V>
TARVO_EXACT V magnitude(V v)
{
    typedef typename BitsOf<V>::type Bits;
    return (V)((Bits)v & INT64_MAX);
}
template <>
TARVO_EXACT double magnitude<double>(double v)
{
    return std::fabs(v);
}

}  // namespace Tarvo
