#pragma once
// Functions over a window of past bars or over the history of a condition.
// A condition is true when it is not zero (NaN counts as true). In
// single-bar mode each computes bar f.cur exactly as whole-series mode does
// over the bars up to it.

#include "formula/functions/calc_frame.h"

namespace Tarvo {

void backset(const Frame& f, double* y, const double* x, const double* n);
void barscount(const Frame& f, double* y, const double* x);
void barslast(const Frame& f, double* y, const double* x);
void barslastcount(const Frame& f, double* y, const double* x);
void barssince(const Frame& f, double* y, const double* x);
void count(const Frame& f, double* y, const double* x, const double* n);
// 1 where x holds (not NaN, not zero) and no signal kept within the n bars
// before covers the bar (the period is the kept signal's), else 0. A bar
// alone reads the kept signals of the bars before it from y.
void filter(const Frame& f, double* y, const double* x, const double* n);

// Highest (lowest) valid x over max(i0, j-p+1) .. j. A period that rounds
// below 1 means every bar from the first valid one.
// In whole-series mode every bar is written (invalid where nothing is
// computed); numberPeriod says n holds one number throughout.
void hhv(const Frame& f, double* y, const double* x, const double* n);
void llv(const Frame& f, double* y, const double* x, const double* n);
void hhvNumberPeriod(const Frame& f, double* y, const double* x, const double* n);
void llvNumberPeriod(const Frame& f, double* y, const double* x, const double* n);
// As hhv/llv, but 0 where c is not above 0.
void hhvEx(const Frame& f, double* y, const double* x, const double* n, const double* c);
void llvEx(const Frame& f, double* y, const double* x, const double* n, const double* c);
// Bars since the first extreme of the window.
void hhvbars(const Frame& f, double* y, const double* x, const double* n);
void llvbars(const Frame& f, double* y, const double* x, const double* n);

// x of p bars before; in whole-series mode every bar is written (invalid
// where there is none).
void ref(const Frame& f, double* y, const double* x, const double* n);
void refNumberPeriod(const Frame& f, double* y, const double* x, const double* n);
void sum(const Frame& f, double* y, const double* x, const double* n);
void sumbars(const Frame& f, double* y, const double* x, const double* a);
void cross(const Frame& f, double* y, const double* a, const double* b);
void longcross(const Frame& f, double* y, const double* a, const double* b, const double* n);
void avedev(const Frame& f, double* y, const double* x, const double* n);

}  // namespace Tarvo
