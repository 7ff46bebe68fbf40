#pragma once

// Stand-in for the calculation kernel used by the formula catalogue's tests
// until the real kernel is built; installKernelStandIn puts it in place. A source "compiles" when its plain text is
// not empty and holds no "ERROR"; each line "PARAM <name> <min> <max> <default>"
// declares one parameter. The compiled code kept is the plain text; a check
// compile keeps none.

#include "formula/compiler/selfface.h"

namespace orvex::testing {

struct KernelStandInStats {
    int compiles = 0;
    int registerCalls = 0;
    int refreshCalls = 0;
    int releaseCalls = 0;
    int liveKernels = 0;
};

KernelStandInStats& kernelStandInStats();
// Installs the stand-in as the catalogue's kernel and clears its stats.
void installKernelStandIn();
// Clears the stats and the process-wide data callback.
void resetKernelStandIn();

}  // namespace orvex::testing
