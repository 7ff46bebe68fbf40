// A function plug-in for the kernel's tests. PLUGIN_VARIANT picks the rows:
//   1: FOO (fills 1), COUNTCALLS(x) (copies x, counts calls), ADDN(x, n),
//      CLS and VOLP (close and volume of the bars), SEEPOS (records nCurPos,
//      fills 1)
//   2: foo (fills 2), BONLY
//   3: CONLY, without NotifyDelICalcKernel (the kernel must refuse it)

#include "testing/calc_plugins/test_calc_plugin.h"
#include "formula/kernel/func_info.h"

#include <cstring>

// C linkage and default visibility keep the plain name exported, so the entry points can be looked
// up in the loaded library.
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TestPluginLog g_log;

void fill(ICalcEnviron* env, double* out, double v) {
    for (int i = 0; i < env->nDataNum; ++i)
        out[i] = v;
}

// The value is the variant number, so a result of 1 or 2 tells which plug-in's function ran.
[[maybe_unused]] long foo(ICalcEnviron* env, double* out) {
    fill(env, out, PLUGIN_VARIANT);
    return 0;
}

[[maybe_unused]] long countCalls(ICalcEnviron* env, double* out, const double* x) {
    ++g_log.counterCalls;
    // A negative bar count becomes 0; cast straight to size_t it would ask memcpy for a huge
    // length.
    std::memcpy(out, x, sizeof(double) * size_t(env->nDataNum > 0 ? env->nDataNum : 0));
    return 0;
}

// n is read bar by bar like x, so it has to be an array of nDataNum values, not a single number.
[[maybe_unused]] long addN(ICalcEnviron* env, double* out, const double* x, const double* n) {
    for (int i = 0; i < env->nDataNum; ++i)
        out[i] = x[i] + n[i];
    return 0;
}

[[maybe_unused]] long closes(ICalcEnviron* env, double* out) {
    // Without bars the loop does not start and out keeps whatever it held.
    for (int i = 0; env->pHisDat && i < env->nDataNum; ++i)
        out[i] = env->pHisDat[i].dClose;
    return 0;
}

[[maybe_unused]] long volumes(ICalcEnviron* env, double* out) {
    for (int i = 0; env->pHisDat && i < env->nDataNum; ++i)
        out[i] = env->pHisDat[i].dVolume;
    return 0;
}

[[maybe_unused]] long seePosition(ICalcEnviron* env, double* out) {
    // Positions past the 4096 slots are counted but not stored, so positionCount can exceed the
    // number of readable entries.
    if (g_log.positionCount < 4096)
        g_log.positions[g_log.positionCount] = env->nCurPos;
    ++g_log.positionCount;
    fill(env, out, 1);
    return 0;
}

FuncInfo row(const char* name, const char* param, CalcFunction fn) {
    FuncInfo f{};
    f.pszGroup = "测试函数";
    f.pszName = name;
    f.pszDesc = name;
    // Copying at most one byte less than the field leaves the last zero from f{} in place, so
    // szParam stays terminated.
    std::strncpy(f.szParam, param, sizeof f.szParam - 1);
    f.pfnFunc = fn;
    f.pszHelp = "";
    return f;
}

template <typename F>
CalcFunction entry(F f) {
    // Rows hold one pointer type though the functions take different arguments; a call is defined
    // only after casting back to the true signature.
    return reinterpret_cast<CalcFunction>(f);
}

}  // namespace

PLUGIN_EXPORT TestPluginLog* TestPluginRecord() { return &g_log; }

PLUGIN_EXPORT long RegisterExternCalc(FuncRegistrar registrar, DataIoFunc io) {
    // Calls after the eighth keep no io but still raise the count.
    if (g_log.registerCalls < 8)
        g_log.ioSeen[g_log.registerCalls] = io;
    ++g_log.registerCalls;
#if PLUGIN_VARIANT == 1
    const FuncInfo rows[] = {row("FOO", "2", entry(&foo)), row("COUNTCALLS", "22", entry(&countCalls)),
                             row("ADDN", "220", entry(&addN)), row("CLS", "2", entry(&closes)),
                             row("VOLP", "2", entry(&volumes)), row("SEEPOS", "2", entry(&seePosition))};
#elif PLUGIN_VARIANT == 2
    const FuncInfo rows[] = {row("foo", "2", entry(&foo)), row("BONLY", "2", entry(&foo))};
#else
    const FuncInfo rows[] = {row("CONLY", "2", entry(&foo))};
#endif
    char scratch[256];
    for (const FuncInfo& r : rows) {
        const bool accepted = registrar(&r, scratch);
        // registerCalls was raised above, so 1 means the first call: if all six rows of variant 1
        // are accepted then, rowsAccepted stays 6 whatever later registrars answer.
        if (g_log.registerCalls == 1)
            (accepted ? g_log.rowsAccepted : g_log.rowsRefused) += 1;
    }
    return 0;
}

#if PLUGIN_VARIANT != 3
PLUGIN_EXPORT long NotifyDelICalcKernel(ICalcEnviron* env, unsigned message, long p1, long) {
    if (g_log.messageCount < 256) {
        TestPluginMessage& m = g_log.messages[g_log.messageCount];
        m.env = env;
        m.message = message;
        m.p1 = p1;
        // The uuid is copied, so the record keeps its bytes as they were at this call, whatever
        // happens to env later. A stored message needs a non-null env.
        std::memcpy(m.uuid, env->uuid, sizeof m.uuid);
    }
    ++g_log.messageCount;
    return 0;
}
#endif
