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

// Four blocks from a finite prev.
__attribute__((target("avx"))) inline int fourBlocksAvx(double* y, const double* x, double& prev, const Smoothing& k)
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
    const int finite = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(s, s), _mm256_setzero_pd(), _CMP_EQ_OQ));
    if (!(finite & 1))
        return 0;

    const __m256d keep = _mm256_set1_pd(k.keep), take = _mm256_set1_pd(k.take);
    __m256d l[kStepBars];
    __m256d run = l[0] = _mm256_mul_pd(take, t[0]);
    for (int m = 1; m < kStepBars; ++m)
        run = l[m] = _mm256_add_pd(_mm256_mul_pd(keep, run), _mm256_mul_pd(take, t[m]));
    // Back to one block per row.
    alignas(32) double own[kGroupBlocks][kStepBars];
    for (int m = 0; m < kStepBars; m += 4) {
        __m256d rows[4];
        transpose(l[m], l[m + 1], l[m + 2], l[m + 3], rows);
        for (int b = 0; b < kGroupBlocks; ++b)
            _mm256_store_pd(own[b] + m, rows[b]);
    }

    // The chain through prev first, then the blocks' bars from it.
    double from[kGroupBlocks + 1];
    from[0] = prev;
    int blocks = 0;
    const double last = k.powers[kStepBars - 1];
    while (blocks < kGroupBlocks && ((finite >> blocks) & 1) && from[blocks] - from[blocks] == 0) {
        from[blocks + 1] = last * from[blocks] + own[blocks][kStepBars - 1];
        ++blocks;
    }
    const __m256d low = _mm256_loadu_pd(k.powers), high = _mm256_loadu_pd(k.powers + 4);
    for (int b = 0; b < blocks; ++b) {
        const __m256d p = _mm256_set1_pd(from[b]);
        double* yb = y + b * kStepBars;
        _mm256_storeu_pd(yb, _mm256_add_pd(_mm256_mul_pd(low, p), _mm256_load_pd(own[b])));
        _mm256_storeu_pd(yb + 4, _mm256_add_pd(_mm256_mul_pd(high, p), _mm256_load_pd(own[b] + 4)));
    }
    prev = from[blocks];
    return blocks;
}

// prev stays in a register from group to group, so the next group's own
// parts overlap the chain of this one.
__attribute__((target("avx"))) int blockRunAvx(double* y, const double* x, int blocks, double& prev,
                                               const Smoothing& k)
{
    double p = prev;
    int b = 0;
    while (b < blocks && p - p == 0) {
        const int taken = fourBlocksAvx(y + b * kStepBars, x + b * kStepBars, p, k);
        b += taken;
        if (taken < kGroupBlocks)
            break;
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
