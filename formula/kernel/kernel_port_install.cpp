// Puts this kernel behind the formula catalogue's kernel port when the
// library loads.
#include "formula/compiler/kernel_port.h"
#include "formula/kernel/ccalc_kernel.h"
#include "formula/kernel/func_registry.h"

namespace {

CCalcKernel* impl(ICalcKernel* k) { return static_cast<CCalcKernel*>(k); }

bool compile(ICalcKernel* k, short set, const char* code, const char* src) {
    return impl(k)->ComplileFormular(set, code, src);
}

bool check(ICalcKernel* k, short set, const char* code, const char* src) {
    return impl(k)->TestFormular(set, code, src);
}

const char* lastErr(ICalcKernel* k) { return k->GetLastErr(); }

const std::vector<ParamInfoEx*>& params(ICalcKernel* k) { return impl(k)->params(); }

void refreshPlugins(DataIoFunc fn) {
    for (auto& entry : calvex::g_exDLL)
        entry.second.pfnRegister(&RegisterFuncDoNothing, fn);
}

void releasePlugins(ICalcKernel* kernel) {
    ICalcEnviron* e = kernel;
    for (auto& entry : calvex::g_exDLL)
        entry.second.pfnNotify(e, kKernelDestroyed, 0, 0);
    calvex::g_exDLL.clear();
}

DataIoFunc dataIO() { return calvex::g_fDataIO; }

KernelPort realPort() {
    KernelPort port;
    port.create = &NewCalcKernel;
    port.destroy = &DelCalcKernel;
    port.compile = &compile;
    port.check = &check;
    port.lastErr = &lastErr;
    port.params = &params;
    port.registerDataIO = &RegisterDataIO;
    port.refreshPlugins = &refreshPlugins;
    port.releasePlugins = &releasePlugins;
    port.dataIO = &dataIO;
    return port;
}

const bool g_installed = (setKernelPort(realPort()), true);

}  // namespace

void installCalcKernelPort() { setKernelPort(realPort()); }
