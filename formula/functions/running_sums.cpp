// Runs of blocks of the averages' recursion. With AVX four blocks at once,
// each in a lane: the same multiplies and adds in the same order as one block
// alone, so the same bits.

#include "formula/functions/running_sums.h"
#include "formula/functions/eight_lanes.h"
#include "formula/functions/four_lanes.h"

#ifdef TARVO_FOUR_LANES
#define TARVO_SIDE_BY_SIDE 1
#endif

namespace Tarvo {

bool avxSideBySide()
{
#ifdef TARVO_SIDE_BY_SIDE
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
#else
    return false;
#endif
}

bool avx512SideBySide()
{
#ifdef TARVO_EIGHT_LANES
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    return avx512;
#else
    return false;
#endif
}

namespace detail {

int blockRunOneByOne(double* y, const double* x, int blocks, double& prev, const Smoothing& k)
{
    int b = 0;
    for (; b < blocks && stepFinite(prev, x + b * kStepBars); ++b)
        prev = eightSteps(y + b * kStepBars, x + b * kStepBars, prev, k);
    return b;
}

#ifdef TARVO_SIDE_BY_SIDE

namespace {

// A group's own parts: each block's bars from a zero prev, one block per
// row, and which blocks' inputs are finite (bit b for block b).
struct GroupParts {
    alignas(32) double own[kGroupBlocks][kStepBars];
    int finite;
};

__attribute__((target("avx"), always_inline)) inline void groupParts(const double* x, const Smoothing& k,
                                                                    GroupParts& g)
{
    // t[m] holds bar m of each block.
    __m256d t[kStepBars];
    for (int m = 0; m < kStepBars; m += 4) {
        transpose(_mm256_loadu_pd(x + m), _mm256_loadu_pd(x + kStepBars + m), _mm256_loadu_pd(x + 2 * kStepBars + m),
                  _mm256_loadu_pd(x + 3 * kStepBars + m), t + m);
    }
    // Each block's sum in inputsFinite's order.
    const __m256d s = _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(t[0], t[1]), _mm256_add_pd(t[2], t[3])),
                                    _mm256_add_pd(_mm256_add_pd(t[4], t[5]), _mm256_add_pd(t[6], t[7])));
    g.finite = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(s, s), _mm256_setzero_pd(), _CMP_EQ_OQ));
    const __m256d keep = _mm256_set1_pd(k.keep), take = _mm256_set1_pd(k.take);
    __m256d l[kStepBars];
    __m256d run = l[0] = _mm256_mul_pd(take, t[0]);
    for (int m = 1; m < kStepBars; ++m)
        run = l[m] = _mm256_add_pd(_mm256_mul_pd(keep, run), _mm256_mul_pd(take, t[m]));
    for (int m = 0; m < kStepBars; m += 4) {
        __m256d rows[4];
        transpose(l[m], l[m + 1], l[m + 2], l[m + 3], rows);
        for (int b = 0; b < kGroupBlocks; ++b)
            _mm256_store_pd(g.own[b] + m, rows[b]);
    }
}

// y[0..7] of one block from the chain's value before it.
__attribute__((target("avx"), always_inline)) inline void blockFrom(double* y, const double* own, double from,
                                                                   const Smoothing& k)
{
    const __m256d p = _mm256_set1_pd(from);
    _mm256_storeu_pd(y, _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(k.powers), p), _mm256_load_pd(own)));
    _mm256_storeu_pd(y + 4, _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(k.powers + 4), p), _mm256_load_pd(own + 4)));
}

// The group's blocks from a finite prev while their inputs and the chain
// stay finite; returns how many were taken.
__attribute__((target("avx"), noinline)) int groupFromSlowly(double* y, const GroupParts& g, double& prev,
                                                             const Smoothing& k)
{
    const double last = k.powers[kStepBars - 1];
    double from[kGroupBlocks + 1];
    from[0] = prev;
    int blocks = 0;
    while (blocks < kGroupBlocks && ((g.finite >> blocks) & 1) && from[blocks] - from[blocks] == 0) {
        from[blocks + 1] = last * from[blocks] + g.own[blocks][kStepBars - 1];
        ++blocks;
    }
    for (int b = 0; b < blocks; ++b)
        blockFrom(y + b * kStepBars, g.own[b], from[b], k);
    prev = from[blocks];
    return blocks;
}

// As groupFromSlowly; the usual case, four finite blocks, chains straight
// on in registers.
__attribute__((target("avx"), always_inline)) inline int groupFrom(double* y, const GroupParts& g, double& prev,
                                                                  const Smoothing& k)
{
    if (__builtin_expect(g.finite != (1 << kGroupBlocks) - 1, 0))
        return groupFromSlowly(y, g, prev, k);
    const double last = k.powers[kStepBars - 1];
    const double f0 = prev;
    const double f1 = last * f0 + g.own[0][kStepBars - 1];
    const double f2 = last * f1 + g.own[1][kStepBars - 1];
    const double f3 = last * f2 + g.own[2][kStepBars - 1];
    if (__builtin_expect(!((f1 - f1) + (f2 - f2) + (f3 - f3) == 0), 0))
        return groupFromSlowly(y, g, prev, k);
    prev = last * f3 + g.own[3][kStepBars - 1];
    blockFrom(y, g.own[0], f0, k);
    blockFrom(y + kStepBars, g.own[1], f1, k);
    blockFrom(y + 2 * kStepBars, g.own[2], f2, k);
    blockFrom(y + 3 * kStepBars, g.own[3], f3, k);
    return kGroupBlocks;
}

// The next group's own parts are worked out before this group's chain, so
// they fill the chain's waits; prev stays in a register throughout.
__attribute__((target("avx"))) int blockRunAvx(double* y, const double* x, int blocks, double& prev,
                                               const Smoothing& k)
{
    const int groups = blocks / kGroupBlocks;
    double p = prev;
    int b = 0;
    if (groups > 0 && p - p == 0) {
        GroupParts parts[2];
        groupParts(x, k, parts[0]);
        for (int g = 0; g < groups; ++g) {
            if (g + 1 < groups)
                groupParts(x + (g + 1) * kGroupBars, k, parts[(g + 1) & 1]);
            const int taken = groupFrom(y + g * kGroupBars, parts[g & 1], p, k);
            b += taken;
            if (taken < kGroupBlocks || !(p - p == 0))
                break;
        }
    }
    prev = p;
    return b;
}

}  // namespace

BlockRun blockRunSideBySide() { return avxSideBySide() ? blockRunAvx : nullptr; }

#else

BlockRun blockRunSideBySide() { return nullptr; }

#endif

}  // namespace detail

int blockRun(double* y, const double* x, int blocks, double& prev, const Smoothing& k)
{
    static const detail::BlockRun chosen = [] {
        const detail::BlockRun f = detail::blockRunSideBySide();
        return f ? f : detail::blockRunOneByOne;
    }();
    return chosen(y, x, blocks, prev, k);
}

}  // namespace Tarvo
