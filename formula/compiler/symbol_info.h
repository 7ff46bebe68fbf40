#pragma once

// Records of one compilation: symbols and parse handles. SymbolInfo is
// copied byte for byte into compiled code, so its layout is a contract.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct P_Code;
struct ExtSymbolInfo;
struct ParamInfoEx;

// Value types (cType).
constexpr char kTypeNumber = '0';
constexpr char kTypeText = '1';
constexpr char kTypeSeries = '2';
constexpr char kTypeTextSeries = 'B';
constexpr char kTypeMulti = 'E';
constexpr char kTypeUntyped = '5';

// Symbol classes (cClass).
constexpr char kClassUnresolved = 0;
constexpr char kClassVariable = 1;
constexpr char kClassOutput = 2;
constexpr char kClassParam = 3;
constexpr char kClassConst = 5;
constexpr char kClassLabel = 6;
constexpr char kClassDrawCopy = 7;
constexpr char kClassUnnamedOutput = 10;

// Reference kinds (cRefKind).
constexpr char kRefOwn = 0;
constexpr char kRefFunction = 1;
constexpr char kRefFormula = 2;

#pragma pack(push, 1)

struct SymbolInfo {
    char szName[32];
    char szRefName[32];
    char szOutName[32];
    char cType;
    int16_t nUseCount;
    uint8_t bExprValue;
    uint8_t reserved1;
    int32_t nStmtNo;
    char cClass;
    char cRefKind;
    uint8_t bDraw;
    char szOutTypes[51];
    int64_t nConstIndex;
    uint8_t kernelFlag;
    unsigned char value[400];
    uint16_t nFuncIndex;
    int16_t nSet;
    char nNeedArgs;
    char nGivenArgs;
    char cFuncKind;
    ExtSymbolInfo* pExt;
    char reserved2[8];
    ParamInfoEx* pParam;
    P_Code* pLastCode;
    std::vector<void*>* pCode;
    int32_t nPeriod;
    int16_t nMarket;
    char szStock[32];
    int32_t nRunIndex;
};

// An owned auxiliary list of the parse, released by its kind.
struct XVoidPt {
    int32_t kind = -1;
    void* ptr = nullptr;
};

#pragma pack(pop)

static_assert(sizeof(SymbolInfo) == 657, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, cType) == 96, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nUseCount) == 97, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nStmtNo) == 101, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, cClass) == 105, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, szOutTypes) == 108, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nConstIndex) == 159, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, value) == 168, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nFuncIndex) == 568, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nSet) == 570, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nNeedArgs) == 572, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, pExt) == 575, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, pParam) == 591, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, pLastCode) == 599, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, pCode) == 607, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nPeriod) == 615, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nMarket) == 619, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, szStock) == 621, "SymbolInfo layout");
static_assert(offsetof(SymbolInfo, nRunIndex) == 653, "SymbolInfo layout");
static_assert(sizeof(XVoidPt) == 12, "XVoidPt layout");

// Handle kinds.
constexpr int32_t kHandleSymbols = 0;
constexpr int32_t kHandleNumbers = 1;
constexpr int32_t kHandleParams = 3;
constexpr int32_t kHandlePointers = 4;

// Value slots of a symbol; the slots are unaligned inside the packed record.
constexpr size_t kLiteralTextMax = 31;

inline double symbolNumber(const SymbolInfo* s)
{
    double d;
    std::memcpy(&d, s->value, sizeof d);
    return d;
}
inline void setSymbolNumber(SymbolInfo* s, double d) { std::memcpy(s->value, &d, sizeof d); }
inline int32_t symbolInt(const SymbolInfo* s)
{
    int32_t n;
    std::memcpy(&n, s->value, sizeof n);
    return n;
}
inline void setSymbolInt(SymbolInfo* s, int32_t n) { std::memcpy(s->value, &n, sizeof n); }
inline const char* symbolText(const SymbolInfo* s)
{
    const char* p;
    std::memcpy(&p, s->value, sizeof p);
    return p;
}
inline void setSymbolText(SymbolInfo* s, const char* p) { std::memcpy(s->value, &p, sizeof p); }
// Literal text of a numeric constant, kept in the slots after the number.
inline const char* symbolLiteral(const SymbolInfo* s)
{
    return reinterpret_cast<const char*>(s->value + 8);
}
void setSymbolLiteral(SymbolInfo* s, const char* text);
