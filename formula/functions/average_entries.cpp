// Table entries of the averages and window functions: the environment
// becomes a Frame and the numeric cores do the work.

#include "formula/functions/call_hints.h"
#include "formula/functions/entries.h"
#include "formula/functions/moving_averages.h"
#include "formula/functions/window_functions.h"

namespace Tarvo {

// The number version is chosen only when both n and m are announced as numbers; if just one is,
// the general sma runs. The two cores must keep the same signature, or the conditional expression
// would not compile.
long Sys_Sma(E* e, D* r, D* x, D* n, D* m)
{
    (announcedNumber(n) && announcedNumber(m) ? smaNumbers : sma)(frameOf(e), r, x, n, m);
    return 0;
}
// Takes its frame from frameWritingAll, unlike the other entries here, and does so for both cores;
// keep this when changing the line.
long Sys_Ma(E* e, D* r, D* x, D* n) { (announcedNumber(n) ? maNumberPeriod : ma)(frameWritingAll(e), r, x, n); return 0; }
long Sys_XMA(E* e, D* r, D* x, D* n) { xma(frameOf(e), r, x, n); return 0; }
long Sys_WMA(E* e, D* r, D* x, D* n) { wma(frameOf(e), r, x, n); return 0; }
long Expma(E* e, D* r, D* x, D* n) { (announcedNumber(n) ? expmaNumberPeriod : expma)(frameOf(e), r, x, n); return 0; }
// Forwards to Expma, so both entries give the same result and a change there reaches this one.
long Sys_Ema(E* e, D* r, D* x, D* n) { return Expma(e, r, x, n); }
long Mema(E* e, D* r, D* x, D* n) { mema(frameOf(e), r, x, n); return 0; }
long Expmema(E* e, D* r, D* x, D* n) { expmema(frameOf(e), r, x, n); return 0; }
long Dma(E* e, D* r, D* x, D* a) { dma(frameOf(e), r, x, a); return 0; }
// The third and fourth arguments are accepted but ignored; the core gets the last two. They must
// stay in the signature so that x and n keep their places.
long Sys_DORV(E* e, D* r, D*, D*, D* x, D* n) { dorv(frameOf(e), r, x, n); return 0; }

// From here on an entry passes its arguments to the core in unchanged order and returns 0 whatever
// the data, so the outcome is found in r and not in the return value.
long Backset(E* e, D* r, D* x, D* n) { backset(frameOf(e), r, x, n); return 0; }
long Barscount(E* e, D* r, D* x) { barscount(frameOf(e), r, x); return 0; }
long Barslast(E* e, D* r, D* x) { barslast(frameOf(e), r, x); return 0; }
long Barslastcount(E* e, D* r, D* x) { barslastcount(frameOf(e), r, x); return 0; }
long Barssince(E* e, D* r, D* x) { barssince(frameOf(e), r, x); return 0; }
long Count(E* e, D* r, D* x, D* n) { count(frameOf(e), r, x, n); return 0; }
// Hhv, Llv and Ref choose between two cores by the announced n, as Expma does; other entries such
// as Count and Sum have one core for both cases.
long Hhv(E* e, D* r, D* x, D* n) { (announcedNumber(n) ? hhvNumberPeriod : hhv)(frameOf(e), r, x, n); return 0; }
long Llv(E* e, D* r, D* x, D* n) { (announcedNumber(n) ? llvNumberPeriod : llv)(frameOf(e), r, x, n); return 0; }
long HhvEx(E* e, D* r, D* x, D* n, D* c) { hhvEx(frameOf(e), r, x, n, c); return 0; }
long LlvEx(E* e, D* r, D* x, D* n, D* c) { llvEx(frameOf(e), r, x, n, c); return 0; }
long Hhvbars(E* e, D* r, D* x, D* n) { hhvbars(frameOf(e), r, x, n); return 0; }
long Llvbars(E* e, D* r, D* x, D* n) { llvbars(frameOf(e), r, x, n); return 0; }
long Ref(E* e, D* r, D* x, D* n) { (announcedNumber(n) ? refNumberPeriod : ref)(frameOf(e), r, x, n); return 0; }
long Sum(E* e, D* r, D* x, D* n) { sum(frameOf(e), r, x, n); return 0; }
long Sumbars(E* e, D* r, D* x, D* a) { sumbars(frameOf(e), r, x, a); return 0; }
long Cross(E* e, D* r, D* a, D* b) { cross(frameOf(e), r, a, b); return 0; }
long LongCross(E* e, D* r, D* a, D* b, D* n) { longcross(frameOf(e), r, a, b, n); return 0; }
long Avedev(E* e, D* r, D* x, D* n) { avedev(frameOf(e), r, x, n); return 0; }

}  // namespace Tarvo
