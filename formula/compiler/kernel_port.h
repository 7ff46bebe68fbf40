#pragma once

// What the formula catalogue needs of the calculation kernel. The kernel
// installs its entry points with setKernelPort when the library loads; tests
// may install a stand-in. Without a port no kernel is created and nothing
// compiles.

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"

#include <vector>

// Owned by the caller until KernelDestroy; null is ignored there.
ICalcKernel* KernelCreate();
void KernelDestroy(ICalcKernel* kernel);

// Compiles the memory-form source of (set, code) and keeps its compiled code in
// the formula's buffer entry; false with a message when it does not compile.
bool KernelCompile(ICalcKernel* kernel, short set, const char* code, const char* src);
// The same for a check: the message and parameters in the kernel, nothing
// kept for the formula of (set, code).
bool KernelCheck(ICalcKernel* kernel, short set, const char* code, const char* src);
const char* KernelLastErr(ICalcKernel* kernel);
// Parameters of the formula the kernel compiled last; owned by the kernel.
const std::vector<ParamInfoEx*>& KernelParams(ICalcKernel* kernel);

// Process-wide data callback: the first call loads the function plug-ins.
void KernelRegisterDataIO(DataIoFunc fn);
// Hands fn to every loaded plug-in without registering its functions again.
// The caller holds g_gsLockComplie.
void KernelRefreshPlugins(DataIoFunc fn);
// Tells every loaded plug-in that the kernel's environment goes away and
// empties the plug-in list. The caller holds g_gsLockComplie.
void KernelReleasePlugins(ICalcKernel* kernel);
// The process-wide data callback, null until registered.
DataIoFunc KernelDataIO();

struct KernelPort {
    ICalcKernel* (*create)() = nullptr;
    void (*destroy)(ICalcKernel*) = nullptr;
    bool (*compile)(ICalcKernel*, short, const char*, const char*) = nullptr;
    bool (*check)(ICalcKernel*, short, const char*, const char*) = nullptr;
    const char* (*lastErr)(ICalcKernel*) = nullptr;
    const std::vector<ParamInfoEx*>& (*params)(ICalcKernel*) = nullptr;
    void (*registerDataIO)(DataIoFunc) = nullptr;
    void (*refreshPlugins)(DataIoFunc) = nullptr;
    void (*releasePlugins)(ICalcKernel*) = nullptr;
    DataIoFunc (*dataIO)() = nullptr;
};

// Installed before the first catalogue is created; every entry must be set.
void setKernelPort(const KernelPort& port);
