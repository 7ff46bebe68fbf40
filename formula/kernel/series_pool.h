#pragma once

// Series arrays of kernels destroyed on this thread, kept for the next
// kernel made there: a report grid or a stock filter makes and drops one
// kernel per stock, and handing such arrays back to the allocator each time
// makes it return and fault in pages again, which threads do one at a time.

#include <cstddef>

namespace calvex {

// An array of doubles with unspecified contents.
double* takeSeries(size_t doubles);
// Keeps p (from takeSeries or malloc, doubles long) for a later takeSeries,
// or frees it when the thread keeps enough already.
void giveSeries(double* p, size_t doubles);

}  // namespace calvex
