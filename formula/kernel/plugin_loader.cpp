// Loading of the function plug-ins and forwarding of the data callback.
#include "formula/kernel/func_registry.h"

#include "formula/brief_lock.h"

#include "common/platform/apphome.h"
#include "common/platform/kept_library.h"
#include "formula/compiler/formula_tables.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <shared_mutex>
#include <strings.h>
#include <unordered_map>

namespace calvex {

std::map<std::string, CalcDLLInfo> g_exDLL;
DataIoFunc g_fDataIO = nullptr;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

bool s_loadtimes = false;

// Traits of the loaded plug-ins' functions: written while plug-ins load,
// read by kernels on any thread.
std::shared_mutex s_traitsLock;
std::unordered_map<CalcFunction, CallTraits> s_traits;

// Asks a plug-in with the optional traits export about the rows it has just
// registered (from index first of g_aRegFunc on).
void takeTraits(void* lib, size_t first) {
    auto traits = reinterpret_cast<ExternCalcTraitsFn>(dlsym(lib, "ExternCalcTraits"));
    if (!traits)
        return;
    auto numbers = reinterpret_cast<ExternCalcNumberArgsFn>(dlsym(lib, "ExternCalcNumberArgs"));
    std::unique_lock<std::shared_mutex> hold(s_traitsLock);
    for (size_t i = first; i < g_aRegFunc.size(); ++i) {
        const CalcFunction fn = g_aRegFunc[i].pfnFunc;
        if (!fn)
            continue;
        CallTraits t;
        t.bits = traits(fn);
        if (t.bits & kCalcTraitNumberArgs) {
            if (numbers)
                t.numbers = numbers;
            else
                t.bits &= ~kCalcTraitNumberArgs;
        }
        if (t.bits != 0)
            s_traits[fn] = t;
    }
}

bool isPluginName(const std::string& name) {
    static const char kSuffix[] = ".so";
    const size_t n = sizeof kSuffix - 1;
    return name.size() > n && strcasecmp(name.c_str() + name.size() - n, kSuffix) == 0;
}

std::vector<std::string> pluginNames(const std::string& folder) {
    std::vector<std::string> names;
    const QDir dir(QString::fromLocal8Bit(folder.c_str()));
    if (!dir.exists())
        return names;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        const std::string name = entry.toLocal8Bit().toStdString();
        if (isPluginName(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void loadOne(const std::string& path) {
    if (path.size() > 511 || path.empty() || path[0] != '/')
        return;
    void* probe = dlopen(path.c_str(), RTLD_LOCAL | RTLD_NOW);
    if (!probe)
        return;
    auto reg = reinterpret_cast<RegisterExternCalcFn>(dlsym(probe, "RegisterExternCalc"));
    auto notify = reinterpret_cast<NotifyDelICalcKernelFn>(dlsym(probe, "NotifyDelICalcKernel"));
    // A library without both entries made nothing of ours yet and goes;
    // one taken stays mapped for good, as its functions may be kept anywhere.
    void* lib = reg && notify ? orvex::platform::openKept(path.c_str()) : nullptr;
    dlclose(probe);
    if (!lib)
        return;
    const size_t first = g_aRegFunc.size();
    reg(&RegisterFunc, g_fDataIO);
    takeTraits(lib, first);
    CalcDLLInfo info;
    copyField(info.szPath, sizeof info.szPath, path.c_str());
    info.hLib = lib;
    info.pfnRegister = reg;
    info.pfnNotify = notify;
    g_exDLL[path] = info;
}

void unloadAtExit() { unloadPlugins(); }

}  // namespace

std::string pluginFolder() {
    // The root given to NewSelfFace; a host that registers its callback
    // before creating a catalogue gets the application folder.
    const QString root = g_szRootDir.empty() ? orvex::platform::applicationDirPath()
                                             : QString::fromLocal8Bit(g_szRootDir.c_str());
    return QDir(root).absoluteFilePath("extern").toLocal8Bit().toStdString() + "/";
}

void loadPlugins(const std::string& folder) {
    const std::string base = QDir(QString::fromLocal8Bit(folder.c_str())).absolutePath().toLocal8Bit().toStdString();
    const std::vector<std::string> names = pluginNames(base);
    if (names.empty())
        return;
    Lock hold(g_gsLockComplie);
    for (const std::string& name : names)
        loadOne(base + "/" + name);
}

void notifyPlugins(ICalcEnviron* env, unsigned message, long p1, long p2) {
    BriefLock<std::recursive_mutex> hold(g_gsLockComplie);
    for (auto& entry : g_exDLL)
        entry.second.pfnNotify(env, message, p1, p2);
}

void unloadPlugins() {
    Lock hold(g_gsLockComplie);
    {
        std::unique_lock<std::shared_mutex> traits(s_traitsLock);
        s_traits.clear();
    }
    for (auto& entry : g_exDLL)
        dlclose(entry.second.hLib);
    g_exDLL.clear();
}

CallTraits callTraits(CalcFunction fn) {
    std::shared_lock<std::shared_mutex> hold(s_traitsLock);
    auto it = s_traits.find(fn);
    return it == s_traits.end() ? CallTraits{} : it->second;
}

}  // namespace calvex

using namespace calvex;

void RegisterDataIO(DataIoFunc f) {
    g_fDataIO = f;
    if (!s_loadtimes) {
        s_loadtimes = true;
        std::atexit(&unloadAtExit);
        loadPlugins(pluginFolder());
    }
    Lock hold(g_gsLockComplie);
    for (auto& entry : g_exDLL)
        entry.second.pfnRegister(&RegisterFuncDoNothing, g_fDataIO);
}
