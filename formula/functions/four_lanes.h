#pragma once
// Four stretches of a series slid side by side, one in each lane of an AVX
// register: bars of the four rows read into one register per bar, and
// results written back row by row, four bars at a time.

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARVO_FOUR_LANES 1
#endif

namespace Tarvo {

// Stretches slid side by side.
constexpr int kLanes = 4;

}  // namespace Tarvo

#ifdef TARVO_FOUR_LANES

#include <algorithm>
#include <vector>

namespace Tarvo {

// out[i] = {a[i], b[i], c[i], d[i]} for i < 4.
__attribute__((target("avx"))) inline void transpose(const __m256d a, const __m256d b, const __m256d c,
                                                      const __m256d d, __m256d* out)
{
    const __m256d ab0 = _mm256_unpacklo_pd(a, b), ab1 = _mm256_unpackhi_pd(a, b);
    const __m256d cd0 = _mm256_unpacklo_pd(c, d), cd1 = _mm256_unpackhi_pd(c, d);
    out[0] = _mm256_permute2f128_pd(ab0, cd0, 0x20);
    out[1] = _mm256_permute2f128_pd(ab1, cd1, 0x20);
    out[2] = _mm256_permute2f128_pd(ab0, cd0, 0x31);
    out[3] = _mm256_permute2f128_pd(ab1, cd1, 0x31);
}

// {a[0], a[1], b[0], b[1]}.
__attribute__((target("avx"))) inline __m256d twoPairs(const double* a, const double* b)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(a)), _mm_loadu_pd(b), 1);
}

// Bars t .. t+3 of the four rows, one register per bar:
// out[k] = {row[0][t+k], row[1][t+k], row[2][t+k], row[3][t+k]}.
__attribute__((target("avx"))) inline void loadColumns(const double* const* row, int t, __m256d* out)
{
    // {r0[t], r0[t+1], r2[t], r2[t+1]} beside the same of rows 1 and 3.
    const __m256d low02 = twoPairs(row[0] + t, row[2] + t), low13 = twoPairs(row[1] + t, row[3] + t);
    const __m256d high02 = twoPairs(row[0] + t + 2, row[2] + t + 2), high13 = twoPairs(row[1] + t + 2, row[3] + t + 2);
    out[0] = _mm256_unpacklo_pd(low02, low13);
    out[1] = _mm256_unpackhi_pd(low02, low13);
    out[2] = _mm256_unpacklo_pd(high02, high13);
    out[3] = _mm256_unpackhi_pd(high02, high13);
}

// The inverse of loadColumns: row[j][t+k] = v[k][j] for j, k < 4.
__attribute__((target("avx"))) inline void storeColumns(double* const* row, int t, const __m256d* v)
{
    // Rows 0 and 2 of bars t, t+1 in even, rows 1 and 3 in odd.
    const __m256d even01 = _mm256_unpacklo_pd(v[0], v[1]), odd01 = _mm256_unpackhi_pd(v[0], v[1]);
    const __m256d even23 = _mm256_unpacklo_pd(v[2], v[3]), odd23 = _mm256_unpackhi_pd(v[2], v[3]);
    _mm_storeu_pd(row[0] + t, _mm256_castpd256_pd128(even01));
    _mm_storeu_pd(row[0] + t + 2, _mm256_castpd256_pd128(even23));
    _mm_storeu_pd(row[1] + t, _mm256_castpd256_pd128(odd01));
    _mm_storeu_pd(row[1] + t + 2, _mm256_castpd256_pd128(odd23));
    _mm_storeu_pd(row[2] + t, _mm256_extractf128_pd(even01, 1));
    _mm_storeu_pd(row[2] + t + 2, _mm256_extractf128_pd(even23, 1));
    _mm_storeu_pd(row[3] + t, _mm256_extractf128_pd(odd01, 1));
    _mm_storeu_pd(row[3] + t + 2, _mm256_extractf128_pd(odd23, 1));
}

// Bar t of the four rows in one register.
__attribute__((target("avx"))) inline __m256d column(const double* const* row, int t)
{
    return _mm256_set_pd(row[3][t], row[2][t], row[1][t], row[0][t]);
}

// row[j][t] = v[j] for j < 4.
__attribute__((target("avx"))) inline void storeColumn(double* const* row, int t, const __m256d v)
{
    const __m128d low = _mm256_castpd256_pd128(v), high = _mm256_extractf128_pd(v, 1);
    _mm_storel_pd(row[0] + t, low);
    _mm_storeh_pd(row[1] + t, low);
    _mm_storel_pd(row[2] + t, high);
    _mm_storeh_pd(row[3] + t, high);
}

// Four stretches of a series from bar s, one per lane, slid with a window
// of n bars: each lane's entering values, leaving values and results.
struct LaneRows {
    LaneRows() = default;
    LaneRows(const double* x, double* y, int s, int stretch, int n)
    {
        for (int j = 0; j < kLanes; ++j) {
            in[j] = x + s + j * stretch;
            gone[j] = in[j] - n;
            out[j] = y + s + j * stretch;
        }
    }
    const double* in[kLanes] = {};
    const double* gone[kLanes] = {};
    double* out[kLanes] = {};
};

// The last stretches of a series from bar s to its end at count, more than
// one and fewer than four whole ones, as lanes. Whole stretches read and
// write the series. The stretch the end cuts reads a copy of its bars that
// repeats the last value up to the stretch's length, and writes a row of
// its own, which finish() copies into the series. Lanes past the last
// stretch read the first one and write a row nobody reads. A lane's bars
// follow from its own earlier bars alone, so every bar gets the bits it has
// in a group of four whole stretches.
class TailRows {
public:
    TailRows(const double* x, double* y, int s, int stretch, int n, int count) : m_y(y)
    {
        const int whole = (count - s) / stretch;
        m_cutAt = s + whole * stretch;
        m_cut = count - m_cutAt;
        for (int j = 0; j < kLanes; ++j) {
            if (j < whole) {
                m_rows.in[j] = x + s + j * stretch;
                m_rows.gone[j] = m_rows.in[j] - n;
                m_rows.out[j] = y + s + j * stretch;
            } else if (j == whole && m_cut > 0) {
                // Its window's n - 1 bars before it, its bars, and the
                // repeats, after one slot that gone points at but never reads.
                m_copy.assign(size_t(n + stretch), x[count - 1]);
                std::copy(x + m_cutAt - n + 1, x + count, m_copy.begin() + 1);
                m_cutOut.resize(size_t(stretch));
                m_rows.in[j] = m_copy.data() + n;
                m_rows.gone[j] = m_copy.data();
                m_rows.out[j] = m_cutOut.data();
            } else {
                m_sink.resize(size_t(stretch));
                m_rows.in[j] = m_rows.in[0];
                m_rows.gone[j] = m_rows.gone[0];
                m_rows.out[j] = m_sink.data();
            }
        }
    }
    const LaneRows& rows() const { return m_rows; }
    void finish() { std::copy(m_cutOut.begin(), m_cutOut.begin() + m_cut, m_y + m_cutAt); }

private:
    LaneRows m_rows;
    double* m_y;
    int m_cutAt, m_cut;
    std::vector<double> m_copy, m_cutOut, m_sink;
};

// The last stretches from bar s to count as TailRows lays them out,
// slid by slide(rows), the cut stretch's values then in the series.
template <class Slide>
void slideTail(const double* x, double* y, int s, int stretch, int n, int count, Slide&& slide)
{
    TailRows tail(x, y, s, stretch, n, count);
    slide(tail.rows());
    tail.finish();
}

// Bars [from, to) of the rows in order, four of every lane read and
// written at a time: bar(entering, leaving, t) gives bar t's results (with
// STATE, bar(state, entering, leaving, t), the state a local of the loop
// that bar changes, so that it can stay in registers). The four bars are
// unrolled: their values then stay in registers too.
#define TARVO_SLIDE_LANES_BODY(...)                                                         \
    int t = from;                                                                           \
    for (; t + kLanes <= to; t += kLanes) {                                                 \
        __m256d xin[kLanes], xout[kLanes], r[kLanes];                                       \
        loadColumns(rows.in, t, xin);                                                       \
        loadColumns(rows.gone, t, xout);                                                    \
        _Pragma("GCC unroll 4") for (int b = 0; b < kLanes; ++b)                            \
            r[b] = bar(__VA_ARGS__ xin[b], xout[b], t + b);                                 \
        storeColumns(rows.out, t, r);                                                       \
    }                                                                                       \
    for (; t < to; ++t)                                                                     \
        storeColumn(rows.out, t, bar(__VA_ARGS__ column(rows.in, t), column(rows.gone, t), t));

template <class Bar>
__attribute__((target("avx"))) inline void slideLanes(const LaneRows& rows, int from, int to, Bar&& bar)
{
    TARVO_SLIDE_LANES_BODY()
}

template <class State, class Bar>
__attribute__((target("avx"))) inline void slideLanes(const LaneRows& rows, int from, int to, State state, Bar&& bar)
{
    TARVO_SLIDE_LANES_BODY(state, )
}

// slideLanes with a state for a bar built for AVX with FMA.
template <class State, class Bar>
__attribute__((target("avx,fma"))) inline void slideFusedLanes(const LaneRows& rows, int from, int to, State state,
                                                                Bar&& bar)
{
    TARVO_SLIDE_LANES_BODY(state, )
}

#undef TARVO_SLIDE_LANES_BODY

}  // namespace Tarvo

#endif
