#pragma once
// Moving statistics over the window of the last n bars (n from the period
// series, rounded). A window holding an invalid value, or reaching before
// the first valid bar, gives no value. Every value is within a few units of
// roundoff of its window's exact statistic, beside outliers and far from
// zero alike: the window's sums are kept exactly, carried from bar to bar
// in whole-series mode (O(1) a bar while the window slides) and summed
// afresh in single-bar mode, so a one-bar update gives what a whole run
// gives.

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
// WMA's whole-series cores: the mean of the window weighted 1 (oldest) ..
// m (newest), with the period m on every bar, or each bar's own from n.
void weightedMeans(const Frame& f, double* y, const double* x, int m);
void weightedMeansPerBar(const Frame& f, double* y, const double* x, const double* n);

}  // namespace Tarvo
