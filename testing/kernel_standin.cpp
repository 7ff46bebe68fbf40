/*
 * Fills a KernelPort with plain functions over a small ICalcKernel, so formula code can compile,
 * check and read parameters without real calculation. Both compile and check go through
 * ICalcKernel::compile, which leaves its message and parameters in the kernel for lastErrOf and
 * paramsOf. The counters and the data callback are process-wide, shared by all kernels, and
 * cleared by resetKernelStandIn.
 */
#include "testing/kernel_standin.h"

#include "formula/compiler/formula_tables.h"
#include "formula/compiler/kernel_port.h"
#include "formula/compiler/text_protection.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

class ICalcKernel {
public:
    // keep: the compiled code goes to the formula's buffer entry.
    bool compile(short set, const char* code, const char* src, bool keep);

    std::string lastErr;
    std::vector<std::unique_ptr<ParamInfoEx>> owned;
    // Points into owned, so these pointers last only until the next compile or the kernel's
    // destruction.
    std::vector<ParamInfoEx*> params;
};

namespace {

DataIoFunc g_dataIO = nullptr;

ParamInfoEx makeParam(const std::string& name, double lo, double hi, double def)
{
    ParamInfoEx p;
    memset(&p, 0, sizeof(p));
    copyField(p.szCode, 41, name.c_str());
    p.dMin = lo;
    p.dMax = hi;
    p.dDefault = def;
    p.dValue = def;
    p.dStep = 1;
    p.cClass = 3;
    p.cType = '0';
    // Fills all 50 values in steps of one from lo, whatever hi is: lo = 1 gives 1 to 50.
    for (int i = 0; i < 50; ++i)
        p.dValues[i] = lo + i;
    return p;
}

}  // namespace

bool ICalcKernel::compile(short set, const char* code, const char* src, bool keep)
{
    ++orvex::testing::kernelStandInStats().compiles;
    std::string plain;
    {
        std::lock_guard<std::recursive_mutex> hold(g_gsLock);
        plain = fromMemoryForm(src ? src : "");
    }
    owned.clear();
    params.clear();
    // A null source counts as empty and fails here too, with the parameters of the previous
    // compile already cleared.
    if (plain.empty() || plain.find("ERROR") != std::string::npos) {
        lastErr = "Unknown variable: ERROR\r\n";
        return false;
    }
    std::istringstream lines(plain);
    std::string word, name;
    while (lines >> word) {
        double lo = 0, hi = 0, def = 0;
        // "PARAM N 1 100 5" yields N with range 1 to 100 and default 5. A number that does not
        // parse puts the stream in a failed state, which ends the loop: earlier parameters stay
        // and the compile still succeeds.
        if (word == "PARAM" && lines >> name >> lo >> hi >> def) {
            owned.push_back(std::make_unique<ParamInfoEx>(makeParam(name, lo, hi, def)));
            params.push_back(owned.back().get());
        }
    }
    if (keep && isFormulaSet(set) && code) {
        std::lock_guard<std::recursive_mutex> hold(g_gsLock);
        bufferEntry(set, code).SetCompiled(plain.data(), int(plain.size()));
    }
    lastErr = "编译成功!";
    return true;
}

namespace {

ICalcKernel* createKernel()
{
    ++orvex::testing::kernelStandInStats().liveKernels;
    return new ICalcKernel;
}

void destroyKernel(ICalcKernel* kernel)
{
    if (!kernel)
        return;
    --orvex::testing::kernelStandInStats().liveKernels;
    delete kernel;
}

bool compileWith(ICalcKernel* kernel, short set, const char* code, const char* src)
{
    return kernel && kernel->compile(set, code, src, true);
}

bool checkWith(ICalcKernel* kernel, short set, const char* code, const char* src)
{
    return kernel && kernel->compile(set, code, src, false);
}

const char* lastErrOf(ICalcKernel* kernel)
{
    return kernel ? kernel->lastErr.c_str() : "";
}

const std::vector<ParamInfoEx*>& paramsOf(ICalcKernel* kernel)
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<ParamInfoEx*> none;
    return kernel ? kernel->params : none;
}

void registerDataIO(DataIoFunc fn)
{
    ++orvex::testing::kernelStandInStats().registerCalls;
    g_dataIO = fn;
}

void refreshPlugins(DataIoFunc fn)
{
    ++orvex::testing::kernelStandInStats().refreshCalls;
    g_dataIO = fn;
}

void releasePlugins(ICalcKernel*)
{
    ++orvex::testing::kernelStandInStats().releaseCalls;
}

DataIoFunc dataIO()
{
    return g_dataIO;
}

}  // namespace

namespace orvex::testing {

KernelStandInStats& kernelStandInStats()
{
    static KernelStandInStats stats;
    return stats;
}

void installKernelStandIn()
{
    KernelPort port;
    port.create = createKernel;
    port.destroy = destroyKernel;
    port.compile = compileWith;
    port.check = checkWith;
    port.lastErr = lastErrOf;
    port.params = paramsOf;
    port.registerDataIO = registerDataIO;
    port.refreshPlugins = refreshPlugins;
    port.releasePlugins = releasePlugins;
    port.dataIO = dataIO;
    setKernelPort(port);
    resetKernelStandIn();
}

void resetKernelStandIn()
{
    // Kernels created before the reset are still destroyed after it. With two alive, a count set
    // to 0 would end at -2.
    int live = kernelStandInStats().liveKernels;
    kernelStandInStats() = KernelStandInStats();
    kernelStandInStats().liveKernels = live;
    g_dataIO = nullptr;
}

}  // namespace orvex::testing
