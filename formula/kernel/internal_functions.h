#pragma once

// The three functions the library registers itself, ahead of any plug-in.

#include "formula/kernel/calc_environ.h"

namespace calvex {

// Writes text, without a line end, to standard error.
long FOutputDebugString(ICalcEnviron* env, char* result, const char* text);
// 0 on the first bar, 2 on the last bar or in a whole-series pass, else 1.
long BarStatus(ICalcEnviron* env, double* result);
// Open, high, close and low of the current bar into outputs 0 to 3.
long MulKData(ICalcEnviron* env, void** outputs);

}  // namespace calvex
