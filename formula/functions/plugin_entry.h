#pragma once
// The two C entry points the calculation kernel binds by name.

#include "formula/functions/tarvo_global.h"
#include "formula/kernel/func_info.h"

extern "C" {
// Hands every table row to registrar (when not null) and keeps io for the
// functions' own data requests. Returns 0.
TARVO_EXPORT long RegisterExternCalc(FuncRegistrar registrar, DataIoFunc io);
// Lifecycle messages of calculation environments (null env: all of them).
TARVO_EXPORT long NotifyDelICalcKernel(ICalcEnviron* env, unsigned msg, long p1, long p2);
// Optional exports the kernel reads when present (func_info.h): what it may
// rely on about a function of the table, and the number arguments of the
// call about to run on this thread.
TARVO_EXPORT unsigned long ExternCalcTraits(CalcFunction fn);
TARVO_EXPORT void ExternCalcNumberArgs(void* const* args, unsigned count, unsigned long long numbers);
}
