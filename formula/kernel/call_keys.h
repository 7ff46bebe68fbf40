#pragma once

// Keys of the kernel's caches of referenced formulas, function calls and
// derived environments, and one prepared function call.

#include "formula/kernel/calc_environ.h"
#include "formula/kernel/func_info.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

struct FormularC;
struct SymbolInfo;

struct FORMULAR_KEY {
    int32_t nTag = -1;
    int16_t nSet = 0;
    char szCode[100] = {};
    ICalcEnviron* pEnv = nullptr;
    FormularC* pCaller = nullptr;
    std::string strArgs;
};
bool operator<(const FORMULAR_KEY& a, const FORMULAR_KEY& b);

struct CallFuncKey {
    int32_t nTag = -1;
    int32_t nFuncIndex = 0;
    ICalcEnviron* pEnv = nullptr;
    FormularC* pCaller = nullptr;
    std::string strArgs;
};
bool operator<(const CallFuncKey& a, const CallFuncKey& b);

struct ICalcEnvKey {
    int16_t nSetCode = -1;
    char szCode[32] = {};
    int16_t nPeriod = -1;
};
bool operator<(const ICalcEnvKey& a, const ICalcEnvKey& b);

struct CallFuncVal {
    int32_t nArgs = 0;
    CalcFunction pfnFunc = nullptr;
    std::vector<SymbolInfo*> vArgSym;
    char cType = 0;
    void* pArgs[kMaxCallArgs] = {};
    void* pResult = nullptr;
    void* pOutSlots[kMaxCallArgs] = {};
    ICalcEnviron* pEnv = nullptr;
    std::vector<double> vTemp;
    double dValue = std::numeric_limits<double>::quiet_NaN();
    std::vector<char> vIsConst;
    uint8_t bOtherEnv = 0;
    uint8_t bArgsFit = 1;  // the pushed symbols fit the function's row
};
