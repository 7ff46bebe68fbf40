#pragma once

// The calculation environment every formula function receives first, the bar
// record and the host's data callback. Packed records shared byte for byte by
// the kernel, the function plug-ins and the host.

#include <cstddef>
#include <cstdint>
#include <cstring>

// Host data callback: with buffer null and count -1 it answers how many
// records it can deliver; with a buffer it fills at most count records and
// answers how many it wrote. from/to are QuoteTimes (0, 0: newest records).
using DataIoFunc = int (*)(const char* code, short market, short kind, void* buffer, int count,
                           int64_t from, int64_t to, char adjust, void* extra);

// Period codes of nPeriod and of bar requests.
enum CalcPeriod : short {
    kPeriodMin5 = 0,
    kPeriodMin15 = 1,
    kPeriodMin30 = 2,
    kPeriodMin60 = 3,
    kPeriodDay = 4,
    kPeriodWeek = 5,
    kPeriodMonth = 6,
    kPeriodMin1 = 7,
    kPeriodMultiMin = 8,
    kPeriodMultiDay = 9,
    kPeriodQuarter = 10,
    kPeriodYear = 11,
    kPeriodMin120 = 12,
    kPeriodIntraday = 21,
};

// Data callback kinds beyond the bar periods.
constexpr short kDataKindSessions = 303;

// Every calculation buffer holds this many entries beyond the bar count.
constexpr int kCalcReserve = 300;

#pragma pack(push, 1)

struct tag_HISDAT {
    int64_t llTime;  // QuoteTime
    double dOpen;
    double dHigh;
    double dLow;
    double dClose;
    double dAmount;
    double dVolume;
    int64_t llReserved;
    double dRefValue;
    float fReserved1;
    int32_t nAdvance;
    float fReserved2;
    int32_t nDecline;
};

struct ICalcEnviron {
    ICalcEnviron();

    int64_t llReserved1;
    char cReserved2;
    double dReserved3;
    int16_t nSetCode;
    char szCode[32];
    int16_t nPeriod;
    int32_t nDataNum;
    int32_t nReserved4;
    char cAdjust;  // 0 none, 1 forward, 2 backward
    int64_t llFromTime;
    int64_t llToTime;
    const char* pszRootDir;
    int32_t nCurPos;
    DataIoFunc pfnDataIO;
    int16_t nReserved5;
    int64_t llReserved6;
    tag_HISDAT* pHisDat;  // owned by the kernel
    int64_t llReserved7;
    void* pAccountCtx;
    uint8_t bUsePrice;
    unsigned char uuid[16];
    uint16_t nDispPos;
    uint8_t bWholeCalc;  // set before every pass, not by the constructor
    int32_t nReserved8;
    int32_t nAllocNum;  // bar count + kCalcReserve
    char cReserved9[8];  // not initialised
    int16_t nFormulaSet;
    const char* pszFormulaCode;
    int16_t nSession[8];  // open and close of up to four trading sections
    int32_t nReserved10;
    char cReserved11[64];
};

#pragma pack(pop)

inline ICalcEnviron::ICalcEnviron() {
    // Everything but bWholeCalc and cReserved9 starts zeroed.
    const size_t whole = offsetof(ICalcEnviron, bWholeCalc);
    const size_t r9 = offsetof(ICalcEnviron, cReserved9);
    std::memset(static_cast<void*>(this), 0, whole);
    std::memset(reinterpret_cast<char*>(this) + whole + 1, 0, r9 - whole - 1);
    std::memset(reinterpret_cast<char*>(this) + r9 + 8, 0, sizeof(ICalcEnviron) - r9 - 8);
}

static_assert(sizeof(tag_HISDAT) == 88, "tag_HISDAT layout");
static_assert(offsetof(tag_HISDAT, dOpen) == 8, "tag_HISDAT layout");
static_assert(offsetof(tag_HISDAT, dClose) == 32, "tag_HISDAT layout");
static_assert(offsetof(tag_HISDAT, dVolume) == 48, "tag_HISDAT layout");
static_assert(offsetof(tag_HISDAT, dRefValue) == 64, "tag_HISDAT layout");
static_assert(offsetof(tag_HISDAT, nAdvance) == 76, "tag_HISDAT layout");
static_assert(offsetof(tag_HISDAT, nDecline) == 84, "tag_HISDAT layout");

static_assert(sizeof(ICalcEnviron) == 262, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nSetCode) == 17, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, szCode) == 19, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nPeriod) == 51, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nDataNum) == 53, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, cAdjust) == 61, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, llFromTime) == 62, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, llToTime) == 70, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, pszRootDir) == 78, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nCurPos) == 86, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, pfnDataIO) == 90, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, pHisDat) == 108, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, pAccountCtx) == 124, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, bUsePrice) == 132, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, uuid) == 133, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nDispPos) == 149, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, bWholeCalc) == 151, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nAllocNum) == 156, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, cReserved9) == 160, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nFormulaSet) == 168, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, pszFormulaCode) == 170, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nSession) == 178, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, nReserved10) == 194, "ICalcEnviron layout");
static_assert(offsetof(ICalcEnviron, cReserved11) == 198, "ICalcEnviron layout");
