/*
 * Keeps a per-thread list of arrays tagged with their length in doubles: giveSeries adds to it
 * until the byte total would pass kKeptBytes, and takeSeries reuses an array only on an exact
 * length match, else calls malloc.
 */
#include "formula/kernel/series_pool.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace calvex {

namespace {

constexpr size_t kKeptBytes = size_t(8) << 20;

// Kernels destroyed while the thread ends (after its pool) free directly.
thread_local bool t_poolGone = false;

struct Pool {
    std::vector<std::pair<size_t, double*>> arrays;
    size_t bytes = 0;
    ~Pool() {
        for (auto& a : arrays)
            std::free(a.second);
        // The flag is a plain bool outside the pool, so it stays readable after the pool is
        // destroyed.
        t_poolGone = true;
    }
};

Pool& pool() {
    thread_local Pool p;
    return p;
}

}  // namespace

double* takeSeries(size_t doubles) {
    if (t_poolGone)
        return static_cast<double*>(std::malloc(sizeof(double) * (doubles ? doubles : 1)));
    Pool& p = pool();
    for (size_t i = p.arrays.size(); i-- > 0;) {
        if (p.arrays[i].first != doubles)
            continue;
        double* a = p.arrays[i].second;
        // The last entry fills the gap, so the list's order is not kept.
        p.arrays[i] = p.arrays.back();
        p.arrays.pop_back();
        p.bytes -= doubles * sizeof(double);
        return a;
    }
    return static_cast<double*>(std::malloc(sizeof(double) * (doubles ? doubles : 1)));
}

void giveSeries(double* a, size_t doubles) {
    if (!a)
        return;
    if (t_poolGone) {
        std::free(a);
        return;
    }
    Pool& p = pool();
    const size_t bytes = doubles * sizeof(double);
    if (p.bytes + bytes > kKeptBytes) {
        std::free(a);
        return;
    }
    p.arrays.emplace_back(doubles, a);
    p.bytes += bytes;
}

}  // namespace calvex
