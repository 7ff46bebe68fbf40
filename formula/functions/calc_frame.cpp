/*
 * Holds number helpers the formula functions share: conversions to int that saturate, tests for a
 * constant series, searches for the first valid or invalid value, and the test for index codes.
 * firstInvalid works in two stages: a block scan tells which 64 values hold a bad one, and a plain
 * loop then finds it. The only state kept is the result of a one-time check for AVX.
 */
#include "formula/functions/calc_frame.h"

#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Tarvo {

int double2int(double x)
{
    if (x >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<int>::min();
    // Adding 1.5 * 2^52 leaves the rounded integer in the low mantissa bits.
    volatile double shifted = x + 6755399441055744.0;
    double s = shifted;
    uint64_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    // The low 32 bits hold the integer in two's complement, so negatives need no extra step; 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

int truncToInt(double x)
{
    if (isNaN(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

bool all_same_bits(const double* values, int count)
{
    // Comparing the array with itself shifted by one value checks each neighbouring pair: 4 values
    // make 3 pairs, 24 bytes.
    return values != nullptr && count > 0
           && (count == 1 || std::memcmp(values, values + 1, sizeof(double) * size_t(count - 1)) == 0);
}

bool array_is_same(const double* values, int count)
{
    if (values == nullptr || isNaN(values[0]))
        return false;
    // A number spread over the bars: every value has the same bytes.
    if (std::isfinite(values[0]) && all_same_bits(values, count))
        return true;
    for (int i = 1; i < count; ++i) {
        // Written as a negated less-than so that a NaN difference, as between two equal
        // infinities, fails too.
        if (isNaN(values[i]) || !(std::fabs(values[i] - values[0]) < 1e-6))
            return false;
    }
    return true;
}

namespace {

constexpr int kScanBlock = 64;

// The first index from i at which a block of kScanBlock values holds an
// invalid one (to - kScanBlock or less when none does): v - v is +0 for
// every finite v and NaN otherwise.
int firstInvalidBlockBaseline(const double* x, int i, int to)
{
    // Two values a register of the baseline instruction set.
    using Two = double __attribute__((vector_size(16)));
    using TwoBits = uint64_t __attribute__((vector_size(16)));
    for (; i + kScanBlock <= to; i += kScanBlock) {
        TwoBits any[2] = {};
        for (int k = 0; k < kScanBlock; k += 4) {
            Two v[2];
            std::memcpy(v, x + i + k, sizeof v);
            for (int h = 0; h < 2; ++h) {
                const Two d = v[h] - v[h];
                TwoBits bits;
                std::memcpy(&bits, &d, sizeof bits);
                any[h] |= bits;
            }
        }
        const TwoBits all = any[0] | any[1];
        if ((all[0] | all[1]) != 0)
            break;
    }
    return i;
}

#if defined(__x86_64__) || defined(__i386__)
// The same, sixteen values at a time in four registers.
__attribute__((target("avx"))) int firstInvalidBlockAvx(const double* x, int i, int to)
{
    for (; i + kScanBlock <= to; i += kScanBlock) {
        __m256d any[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd()};
        for (int k = 0; k < kScanBlock; k += 16) {
            for (int h = 0; h < 4; ++h) {
                const __m256d v = _mm256_loadu_pd(x + i + k + 4 * h);
                any[h] = _mm256_or_pd(any[h], _mm256_sub_pd(v, v));
            }
        }
        const __m256i all = _mm256_castpd_si256(_mm256_or_pd(_mm256_or_pd(any[0], any[1]), _mm256_or_pd(any[2], any[3])));
        // testz gives 1 when no bit is set, so the scan moves on only past blocks of finite
        // values.
        if (!_mm256_testz_si256(all, all))
            break;
    }
    return i;
}
#endif

}  // namespace

int firstInvalid(const double* x, int from, int to)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx = __builtin_cpu_supports("avx");
    int i = avx ? firstInvalidBlockAvx(x, from, to) : firstInvalidBlockBaseline(x, from, to);
#else
    int i = firstInvalidBlockBaseline(x, from, to);
#endif
    // Starts at the suspect block or at a tail shorter than 64. For 150 valid values from 0, the
    // blocks end at 128 and this loop checks 128 to 149.
    for (; i < to; ++i) {
        if (!isValid(x[i]))
            return i;
    }
    return to;
}

int firstValid(const double* x, int count)
{
    for (int i = 0; i < count; ++i) {
        if (isValid(x[i]))
            return i;
    }
    return count;
}

static bool inSectorRange(long v)
{
    return (v >= 880000 && v <= 884999) || (v >= 990000 && v <= 993999);
}

bool testzs(const char* code, int market)
{
    if (code == nullptr)
        return false;
    const long v = std::atol(code);
    if (market == 1) {
        const bool special = std::strncmp(code, "777", 3) == 0 || std::strncmp(code, "778", 3) == 0
                             || std::strncmp(code, "779", 3) == 0;
        // atol drops leading zeros, so 000999 reads as 999, lies below 1000 and counts as an index
        // in market 1, while 500000 goes on to inSectorRange and fails there.
        if (!(v >= 1000 && v <= 999000) || special)
            return true;
        return inSectorRange(v);
    }
    // Outside market 1 a low number such as 000999 is no index; the prefix 399 or the two ranges
    // decide.
    if (std::strncmp(code, "399", 3) == 0)
        return true;
    return inSectorRange(v);
}

}  // namespace Tarvo
