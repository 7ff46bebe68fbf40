#pragma once

// A compiled formula inside a kernel and the records a kernel hands out.
// OutVarInfo and CalcDataInfo are read by the host byte for byte; FormularC
// stays inside the library (its vectors keep their natural alignment).

#include "formula/compiler/elf_container.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)

struct OutVarInfo {
    char cType;
    char szName[126];
    uint8_t cDrawKind;  // 0 plain, 1 drawing result, 2 a drawing result in the statement
    char szFuncName[101];
    unsigned char extInfo[250];
    char szOutTypes[51];
    unsigned char pData[8];  // series/text pointer or the number's bytes
    void* pValues[50];
    int32_t nLineNo;
};

struct CalcDataInfo {
    int16_t nSetCode;  // -1: own stock
    char szCode[32];   // empty: own stock
    int16_t nPeriod;   // -1: own period
};

#pragma pack(pop)

static_assert(sizeof(OutVarInfo) == 942, "OutVarInfo layout");
static_assert(offsetof(OutVarInfo, cDrawKind) == 127, "OutVarInfo layout");
static_assert(offsetof(OutVarInfo, szFuncName) == 128, "OutVarInfo layout");
static_assert(offsetof(OutVarInfo, extInfo) == 229, "OutVarInfo layout");
static_assert(offsetof(OutVarInfo, szOutTypes) == 479, "OutVarInfo layout");
static_assert(offsetof(OutVarInfo, pData) == 530, "OutVarInfo layout");
static_assert(offsetof(OutVarInfo, pValues) == 538, "OutVarInfo layout");
static_assert(offsetof(OutVarInfo, nLineNo) == 938, "OutVarInfo layout");
static_assert(sizeof(CalcDataInfo) == 36, "CalcDataInfo layout");
static_assert(offsetof(CalcDataInfo, nPeriod) == 34, "CalcDataInfo layout");

// Equal market and period, code equal ignoring ASCII case.
bool sameCalcData(const CalcDataInfo& a, const CalcDataInfo& b);

namespace calvex {
struct RunPlan;
}

struct OutVar2Symbol {
    SymbolInfo* pSymbol = nullptr;
};

struct FormularC {
    uint64_t llKey = 0;
    SelfIndex* pIndex = nullptr;
    std::vector<OutVarInfo> vOutput;
    std::vector<OutVar2Symbol> vOut2Sym;
    std::vector<SymbolInfo*> vSymbol;
    std::vector<ParamInfoEx*> vParam;
    std::vector<ParamInfoEx*> vRegParam;
    std::string strMsg;
    int32_t nRunCounter = 0;
    int32_t nRunReserved = 0;
    std::vector<SymbolInfo*> vParamSym;
    int32_t nConstructed = 1;
    int32_t nCallCount = 0;
    std::vector<P_Code*> vPCode;
    std::vector<CompiledConstBuffer> vConstBuf;
    std::vector<SymbolInfo> vSymbolData;
    std::vector<ParamInfoEx> vParamData;
    std::vector<ExtSymbolInfo> vExtSymbol;
    std::vector<P_Code> vPCodeData;
    uint8_t bStepCalc = 0;  // conditional jumps: run bar by bar
    uint8_t bLoaded = 0;
    uint8_t bVarInit = 0;
    std::shared_ptr<const calvex::RunPlan> pPlan;  // made on the first run after a load
    // The series of the plan's versions (RunPlan::versionOwner), made with
    // the symbols' buffers; an own series is also its symbol's slot between
    // runs.
    std::vector<double*> vVersionSeries;
};
