/*
 * Implements three built-in formula functions and the table that offers them to the engine. Each
 * function takes the calculation environment and writes its result through a pointer, using
 * nCurPos as the current bar. The table pairs each one with its name and argument kinds and ends
 * in a row of empty texts.
 */
#include "formula/kernel/internal_functions.h"

#include "formula/kernel/func_registry.h"

#include <cstdio>

namespace calvex {

namespace {

FuncInfo row(const char* name, const char* desc, const char* param, CalcFunction fn, const char* help,
             char kind, const char* outputs) {
    FuncInfo f{};
    f.pszGroup = "内部函数";
    f.pszName = name;
    f.pszDesc = desc;
    std::snprintf(f.szParam, sizeof f.szParam, "%s", param);
    f.pfnFunc = fn;
    f.pszHelp = help;
    f.cCalcKind = kind;
    std::snprintf(f.szOutput, sizeof f.szOutput, "%s", outputs);
    return f;
}

FuncInfo endRow() {
    FuncInfo f{};
    f.pszGroup = f.pszName = f.pszDesc = f.pszHelp = "";
    return f;
}

}  // namespace

long FOutputDebugString(ICalcEnviron*, char*, const char* text) {
    if (text)
        std::fputs(text, stderr);
    return 0;
}

long BarStatus(ICalcEnviron* env, double* result) {
    const int pos = env->nCurPos;
    double status = 1;
    // Position 0 is tested first, so a series of one bar gives 0, not 2.
    if (pos == 0)
        status = 0;
    else if (env->bWholeCalc == 1 || pos == env->nDataNum - 1)
        status = 2;
    result[0] = status;
    return 0;
}

long MulKData(ICalcEnviron* env, void** outputs) {
    const int i = env->nCurPos;
    // A position outside the bars, or missing bars, leaves the outputs as they were.
    if (!env->pHisDat || i < 0 || i >= env->nDataNum)
        return 0;
    const tag_HISDAT& bar = env->pHisDat[i];
    // Close comes before low here, so output 2 is the close and output 3 the low.
    const double values[4] = {bar.dOpen, bar.dHigh, bar.dClose, bar.dLow};
    for (int k = 0; k < 4; ++k)
        if (outputs[k])
            static_cast<double*>(outputs[k])[i] = values[k];
    return 0;
}

// The first letter of the kinds text is the result, the rest are the arguments: "11" returns a
// text and takes one.
const FuncInfo g_SysFunc[] = {
    row("OUTPUTDEBUGSTRING", "提示信息", "11", reinterpret_cast<CalcFunction>(&FOutputDebugString),
        "提示信息\r\n用法: \r\nOutputDebugString(\"Hello World!\")", 0, ""),
    row("BARSTATUS", "当前Bar的状态值", "0", reinterpret_cast<CalcFunction>(&BarStatus),
        "提示信息\r\n用法: \r\n当前Bar的状态值，0表示为第一个Bar，1表示为中间的普通Bar，2表示最后一个Bar。 ", 1, ""),
    row("MULKDATA", "开高收低多个输出", "E", reinterpret_cast<CalcFunction>(&MulKData), "开高收低", 2, "2222"),
    endRow(),
};

}  // namespace calvex
