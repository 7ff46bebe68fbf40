/*
 * Forwards the catalogue's kernel calls to the function table installed by setKernelPort. Each
 * wrapper checks its entry, so without a port the calls yield null, false, an empty list or a
 * fixed message, or do nothing. The table is a plain global without a lock, so it must be
 * installed before other threads call in.
 */
#include "formula/compiler/kernel_port.h"

namespace {

KernelPort g_port;

const char kNoKernel[] = "no calculation kernel";

}  // namespace

void setKernelPort(const KernelPort& port)
{
    g_port = port;
}

ICalcKernel* KernelCreate()
{
    return g_port.create ? g_port.create() : nullptr;
}

void KernelDestroy(ICalcKernel* kernel)
{
    if (kernel && g_port.destroy)
        g_port.destroy(kernel);
}

bool KernelCompile(ICalcKernel* kernel, short set, const char* code, const char* src)
{
    return kernel && g_port.compile && g_port.compile(kernel, set, code, src);
}

bool KernelCheck(ICalcKernel* kernel, short set, const char* code, const char* src)
{
    return kernel && g_port.check && g_port.check(kernel, set, code, src);
}

const char* KernelLastErr(ICalcKernel* kernel)
{
    return kernel && g_port.lastErr ? g_port.lastErr(kernel) : kNoKernel;
}

const std::vector<ParamInfoEx*>& KernelParams(ICalcKernel* kernel)
{
    // Static because a reference to it is returned.
    static const std::vector<ParamInfoEx*> none;
    return kernel && g_port.params ? g_port.params(kernel) : none;
}

void KernelRegisterDataIO(DataIoFunc fn)
{
    if (g_port.registerDataIO)
        g_port.registerDataIO(fn);
}

void KernelRefreshPlugins(DataIoFunc fn)
{
    if (g_port.refreshPlugins)
        g_port.refreshPlugins(fn);
}

// Unlike KernelDestroy, this hands a null kernel on to the port.
void KernelReleasePlugins(ICalcKernel* kernel)
{
    if (g_port.releasePlugins)
        g_port.releasePlugins(kernel);
}

DataIoFunc KernelDataIO()
{
    return g_port.dataIO ? g_port.dataIO() : nullptr;
}
