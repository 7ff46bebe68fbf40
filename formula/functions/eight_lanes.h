#pragma once
// Eight stretches of a series slid side by side, one in each lane of an
// AVX-512 register: as four_lanes.h, eight bars of every row read and
// written at a time. Each lane does what one stretch alone does, so the
// bits are those of the four-lane and the one-stretch roads.

#include "formula/functions/four_lanes.h"

#include <cstdint>
#include <vector>

// Clang refuses the shared always-inline helpers instantiated for eight
// lanes outside a function built for AVX-512: its builds take four.
#if defined(TARVO_FOUR_LANES) && !defined(__clang__)
#define TARVO_EIGHT_LANES 1
#endif

namespace Tarvo {

constexpr int kWideLanes = 8;

// Whether the processor (and the system) has the AVX-512 the eight-lane
// roads take.
bool avx512SideBySide();

}  // namespace Tarvo

#ifdef TARVO_EIGHT_LANES

namespace Tarvo {

#define TARVO_WIDE __attribute__((target("avx512f")))
// For the shuffles of a step, which must stay in its registers.
#define TARVO_WIDE_INLINE __attribute__((target("avx512f"), always_inline))

// The unmasked shuffles, written as their zero-masked forms with every
// element kept: the same instructions, without the unset register the
// compiler's own headers pass them (and warn of).
constexpr __mmask8 kAllLanes = 0xFF;

// v[k] = {v[0][k], ..., v[7][k]} for k < 8 on entry: an 8 x 8 transpose.
TARVO_WIDE_INLINE inline void transposeWide(__m512d* v)
{
    // Pairs of rows: {r0[0], r1[0], r0[2], r1[2], ...} and the odd bars.
    __m512d p[8];
    for (int j = 0; j < 8; j += 2) {
        p[j] = _mm512_maskz_unpacklo_pd(kAllLanes, v[j], v[j + 1]);
        p[j + 1] = _mm512_maskz_unpackhi_pd(kAllLanes, v[j], v[j + 1]);
    }
    // Quads of rows: of bars {0, 4}, {2, 6} (from the even pairs) and
    // {1, 5}, {3, 7} (from the odd ones), rows 0..3 then rows 4..7.
    const __m512i lowPairs = _mm512_set_epi64(13, 12, 5, 4, 9, 8, 1, 0);
    const __m512i highPairs = _mm512_set_epi64(15, 14, 7, 6, 11, 10, 3, 2);
    __m512d q[8];
    for (int h = 0; h < 2; ++h) {
        const __m512d* a = p + 4 * h;  // rows 4h, 4h+1 and 4h+2, 4h+3
        q[4 * h + 0] = _mm512_permutex2var_pd(a[0], lowPairs, a[2]);   // bars 0, 4
        q[4 * h + 1] = _mm512_permutex2var_pd(a[0], highPairs, a[2]);  // bars 2, 6
        q[4 * h + 2] = _mm512_permutex2var_pd(a[1], lowPairs, a[3]);   // bars 1, 5
        q[4 * h + 3] = _mm512_permutex2var_pd(a[1], highPairs, a[3]);  // bars 3, 7
    }
    // Rows 0..3 beside rows 4..7.
    const int low[4] = {0, 2, 1, 3}, high[4] = {4, 6, 5, 7};
    for (int k = 0; k < 4; ++k) {
        v[low[k]] = _mm512_maskz_shuffle_f64x2(kAllLanes, q[k], q[4 + k], 0x44);
        v[high[k]] = _mm512_maskz_shuffle_f64x2(kAllLanes, q[k], q[4 + k], 0xEE);
    }
}

// Bars t .. t+7 of the eight rows, one register per bar:
// out[k] = {row[0][t+k], ..., row[7][t+k]}.
TARVO_WIDE_INLINE inline void loadWideColumns(const double* const* row, int t, __m512d* out)
{
    for (int j = 0; j < kWideLanes; ++j)
        out[j] = _mm512_loadu_pd(row[j] + t);
    transposeWide(out);
}

// The inverse of loadWideColumns: row[j][t+k] = v[k][j].
TARVO_WIDE_INLINE inline void storeWideColumns(double* const* row, int t, __m512d* v)
{
    transposeWide(v);
    for (int j = 0; j < kWideLanes; ++j)
        _mm512_storeu_pd(row[j] + t, v[j]);
}

// Bar t of the eight rows in one register, and back.
TARVO_WIDE inline __m512d wideColumn(const double* const* row, int t)
{
    return _mm512_set_pd(row[7][t], row[6][t], row[5][t], row[4][t], row[3][t], row[2][t], row[1][t], row[0][t]);
}
TARVO_WIDE inline void storeWideColumn(double* const* row, int t, const __m512d v)
{
    alignas(64) double lanes[kWideLanes];
    _mm512_store_pd(lanes, v);
    for (int j = 0; j < kWideLanes; ++j)
        row[j][t] = lanes[j];
}

// Eight stretches of a series from bar s, slid with a window of n bars.
struct WideRows {
    WideRows(const double* x, double* y, int s, int stretch, int n)
    {
        for (int j = 0; j < kWideLanes; ++j) {
            in[j] = x + s + j * stretch;
            gone[j] = in[j] - n;
            out[j] = y + s + j * stretch;
        }
    }
    const double* in[kWideLanes];
    const double* gone[kWideLanes];
    double* out[kWideLanes];
};

// Bars [from, to) of the rows in order, eight of every lane read and
// written at a time: bar(entering, leaving, t) gives bar t's results. The
// leaving values are the entering ones of n bars before, kept as read in
// a ring of columns, so each bar's values are read and turned once.
template <class Bar>
TARVO_WIDE inline void slideWideLanes(const WideRows& rows, int n, int from, int to, Bar&& bar)
{
    int size = 1;
    while (size < n + kWideLanes)
        size *= 2;
    const int mask = size - 1;
    // Columns on 64-byte lines.
    std::vector<double> store(size_t(size + 1) * kWideLanes);
    double* const ring = store.data() + (-(reinterpret_cast<uintptr_t>(store.data()) / sizeof(double)) & 7);
    auto put = [ring, mask](int t, __m512d v) TARVO_WIDE { _mm512_store_pd(ring + (t & mask) * kWideLanes, v); };
    auto get = [ring, mask](int t) TARVO_WIDE { return _mm512_load_pd(ring + (t & mask) * kWideLanes); };
    // The window before from, as columns.
    int t = from - n;
    for (; t + kWideLanes <= from; t += kWideLanes) {
        __m512d v[kWideLanes];
        loadWideColumns(rows.in, t, v);
        for (int b = 0; b < kWideLanes; ++b)
            put(t + b, v[b]);
    }
    for (; t < from; ++t)
        put(t, wideColumn(rows.in, t));
    for (t = from; t + kWideLanes <= to; t += kWideLanes) {
        __m512d xin[kWideLanes], r[kWideLanes];
        loadWideColumns(rows.in, t, xin);
        for (int b = 0; b < kWideLanes; ++b) {
            put(t + b, xin[b]);
            r[b] = bar(xin[b], get(t + b - n), t + b);
        }
        storeWideColumns(rows.out, t, r);
    }
    for (; t < to; ++t)
        storeWideColumn(rows.out, t, bar(wideColumn(rows.in, t), wideColumn(rows.gone, t), t));
}

// |v| and -v, exactly: the sign bit cleared or flipped.
TARVO_WIDE inline __m512d wideMagnitude(__m512d v) { return _mm512_abs_pd(v); }
TARVO_WIDE inline __m512d wideNegated(__m512d v)
{
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(v), _mm512_set1_epi64(INT64_MIN)));
}

}  // namespace Tarvo

#endif
