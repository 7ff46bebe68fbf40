#pragma once
// Moving statistics over the window of the last n bars (n from the period
// series, rounded). A window holding an invalid value, or reaching before
// the first valid bar, gives no value. Whole-series mode carries running
// sums from bar to bar (O(1) a bar while the window slides) and stays
// within a relative 2^-33 of the two-pass definitions, which single-bar
// mode computes.

#include "formula/functions/calc_frame.h"

namespace Tarvo {

// Sum of squared deviations from the window mean.
void devsq(const Frame& f, double* y, const double* x, const double* n);
// Population and sample variance, and their square roots.
void varp(const Frame& f, double* y, const double* x, const double* n);
void var(const Frame& f, double* y, const double* x, const double* n);
void stdp(const Frame& f, double* y, const double* x, const double* n);
void stdev(const Frame& f, double* y, const double* x, const double* n);
// As stdev, with n one number spread over the bars (the kernel said so).
void stdevNumberPeriod(const Frame& f, double* y, const double* x, const double* n);
// Least-squares line a + b*t over the window (t = 1 oldest .. n newest):
// forcast gives its value at the newest bar, slope gives b. Needs n >= 2.
void forcast(const Frame& f, double* y, const double* x, const double* n);
void slope(const Frame& f, double* y, const double* x, const double* n);

}  // namespace Tarvo
