#pragma once
// Smoothing functions. Each writes only the bars it computes (SMA and EXPMA:
// in whole-series mode every bar, invalid where they compute nothing); in single-bar
// mode it computes bar f.cur and gives there what whole-series mode gives
// over the same bars (the recursive ones read their own previous bar).

#include "formula/functions/calc_frame.h"

namespace Tarvo {

// Y = (M*X + (N-M)*Y') / N; N and M read per bar as real numbers (once,
// from bar 0, when numbers says each holds one number throughout).
void sma(const Frame& f, double* y, const double* x, const double* n, const double* m);
void smaNumbers(const Frame& f, double* y, const double* x, const double* n, const double* m);
// Mean of the last n bars; a window with an invalid value gives nothing.
void ma(const Frame& f, double* y, const double* x, const double* n);
// As ma, with n one number spread over the bars (the kernel said so).
void maNumberPeriod(const Frame& f, double* y, const double* x, const double* n);
// Centred mean of x[c-h+1 .. c-h+n] (h = n/2), cut at the last bar.
void xma(const Frame& f, double* y, const double* x, const double* n);
// Weighted mean, weights 1..n with the newest heaviest; always the whole series,
// from exact window sums as the statistics keep theirs (statistics.h).
void wma(const Frame& f, double* y, const double* x, const double* n);
// Y = ((N-1)*Y' + 2*X) / (N+1), seeded with the first valid x.
void expma(const Frame& f, double* y, const double* x, const double* n);
// As expma, n holding one number on every bar (read at bar 0 only).
void expmaNumberPeriod(const Frame& f, double* y, const double* x, const double* n);
// Y = (Y'*(n-1) + X) / n and Y = (Y'*(n-1) + 2X) / (n+1), seeded by a mean.
// The argument is never modified.
void mema(const Frame& f, double* y, const double* x, const double* n);
void expmema(const Frame& f, double* y, const double* x, const double* n);
// Y = A*X + (1-A)*Y'.
void dma(const Frame& f, double* y, const double* x, const double* a);
// Centred mean with the period of the last bar; always the whole series.
void dorv(const Frame& f, double* y, const double* x, const double* n);

}  // namespace Tarvo
