#pragma once
// Moving statistics over the window of the last n bars (n from the period
// series, rounded). A window holding an invalid value, or reaching before
// the first valid bar, gives no value. Single-bar mode agrees with
// whole-series mode.

#include "formula/functions/calc_frame.h"

namespace Tarvo {

// Sum of squared deviations from the window mean.
void devsq(const Frame& f, double* y, const double* x, const double* n);
// Population and sample variance, and their square roots.
void varp(const Frame& f, double* y, const double* x, const double* n);
void var(const Frame& f, double* y, const double* x, const double* n);
void stdp(const Frame& f, double* y, const double* x, const double* n);
void stdev(const Frame& f, double* y, const double* x, const double* n);
// Least-squares line a + b*t over the window (t = 1 oldest .. n newest):
// forcast gives its value at the newest bar, slope gives b. Needs n >= 2.
void forcast(const Frame& f, double* y, const double* x, const double* n);
void slope(const Frame& f, double* y, const double* x, const double* n);

}  // namespace Tarvo
