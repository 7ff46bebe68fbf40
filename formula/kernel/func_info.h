#pragma once

// The formula function descriptor and the entry points of a function plug-in.
//
// Calling convention: every function gets the environment first and every
// further argument as one 8-byte pointer (series and numbers as double arrays
// with one element per bar, texts as char pointers), at most 50 arguments:
//   result kinds other than 'E': fn(env, result, a0, ..., an-1)
//   result kind 'E':             fn(env, outputs, arguments)
// For a '0' result, element 0 of the result array after the call is the number.
// Functions write only the bars they compute (those promising
// kCalcTraitWritesAll, below, every bar of a whole-series call); their
// return value is not used.

#include "formula/kernel/calc_environ.h"

#include <cstddef>
#include <cstdint>

// Stored type of FuncInfo::pfnFunc; cast to the function's real signature
// (void (*)(), so that casts to and from it stay quiet).
using CalcFunction = void (*)();

constexpr int kMaxCallArgs = 50;

#pragma pack(push, 1)

struct FuncInfo {
    const char* pszGroup;  // UTF-8; an empty text ends a table of rows
    const char* pszName;   // matched ignoring case; may carry "(...)"
    const char* pszDesc;
    char szParam[52];      // result kind, then one letter per parameter
    CalcFunction pfnFunc;
    const char* pszHelp;   // lines separated by CR LF
    char cCalcKind;        // 1: only on the last bar or a whole-series pass
    char szOutput[51];     // output kinds of an 'E' function
    uint8_t bDraw;
    uint8_t nMinParam;     // both 0: exactly strlen(szParam) - 1 arguments
    uint8_t nMaxParam;
    char cReserved[126];
    uint32_t dwGroupHash;  // filled by the registrar
    uint32_t dwNameHash;   // filled by the registrar
};

#pragma pack(pop)

static_assert(sizeof(FuncInfo) == 281, "FuncInfo layout");
static_assert(offsetof(FuncInfo, pszName) == 8, "FuncInfo layout");
static_assert(offsetof(FuncInfo, pszDesc) == 16, "FuncInfo layout");
static_assert(offsetof(FuncInfo, szParam) == 24, "FuncInfo layout");
static_assert(offsetof(FuncInfo, pfnFunc) == 76, "FuncInfo layout");
static_assert(offsetof(FuncInfo, pszHelp) == 84, "FuncInfo layout");
static_assert(offsetof(FuncInfo, cCalcKind) == 92, "FuncInfo layout");
static_assert(offsetof(FuncInfo, szOutput) == 93, "FuncInfo layout");
static_assert(offsetof(FuncInfo, bDraw) == 144, "FuncInfo layout");
static_assert(offsetof(FuncInfo, nMinParam) == 145, "FuncInfo layout");
static_assert(offsetof(FuncInfo, nMaxParam) == 146, "FuncInfo layout");
static_assert(offsetof(FuncInfo, cReserved) == 147, "FuncInfo layout");
static_assert(offsetof(FuncInfo, dwGroupHash) == 273, "FuncInfo layout");
static_assert(offsetof(FuncInfo, dwNameHash) == 277, "FuncInfo layout");

// The registrar a plug-in hands its rows to; scratch is not used.
using FuncRegistrar = bool (*)(const FuncInfo* row, char* scratch);

// Exported with C linkage by every function plug-in:
//   long RegisterExternCalc(FuncRegistrar registrar, DataIoFunc io);
//   long NotifyDelICalcKernel(ICalcEnviron* env, unsigned message, long p1, long p2);
// RegisterExternCalc is called once after loading with the real registrar, and
// again on every later RegisterDataIO with one that ignores rows, so the
// plug-in learns the current callback. Results are ignored.
using RegisterExternCalcFn = long (*)(FuncRegistrar registrar, DataIoFunc io);
using NotifyDelICalcKernelFn = long (*)(ICalcEnviron* env, unsigned message, long p1, long p2);

// Lifecycle messages of NotifyDelICalcKernel.
constexpr unsigned kKernelCreated = 0;     // p1 0
constexpr unsigned kKernelDestroyed = 1;   // p1 0
constexpr unsigned kKernelChanged = 2;     // p1 below
constexpr long kChangedFormula = 0;        // compiled, loaded or set as a script
constexpr long kChangedInput = 1;          // new input data stored
constexpr long kChangedRecalc = 2;         // a full recalculation begins

// One loaded function plug-in.
struct CalcDLLInfo {
    char szPath[512] = {};
    void* hLib = nullptr;
    RegisterExternCalcFn pfnRegister = nullptr;
    NotifyDelICalcKernelFn pfnNotify = nullptr;
};

// Optional exports of a function plug-in. The kernel looks them up once when
// loading the plug-in; a plug-in without them is called exactly as above.
//   unsigned long ExternCalcTraits(CalcFunction fn);
//     what the kernel may rely on about one of the plug-in's functions
//     (kCalcTrait* bits); 0 promises nothing.
//   void ExternCalcNumberArgs(void* const* args, unsigned count, unsigned long long numbers);
//     told right before a call of a function with kCalcTraitNumberArgs, on
//     the calling thread: bit k of numbers set means args[k] holds one number
//     in every element the call reads; called again with (null, 0, 0) after
//     the call.
using ExternCalcTraitsFn = unsigned long (*)(CalcFunction fn);
using ExternCalcNumberArgsFn = void (*)(void* const* args, unsigned count, unsigned long long numbers);

// In a whole-series call (bWholeCalc set, nCurPos 0 or below) the function
// writes every element 0 .. nDataNum-1 of its result: the kernel need not
// fill the result with invalid values first.
constexpr unsigned long kCalcTraitWritesAll = 1;
// The function reads the announcements of ExternCalcNumberArgs.
constexpr unsigned long kCalcTraitNumberArgs = 2;
// A call for one bar (bWholeCalc 0, nCurPos k) writes at bar k the bits a
// whole-series call over the same bars writes there, reading bars 0..k of
// its arguments and bars before k of its result, and writes no other bar
// but with those bits; a whole-series call's bar k depends on no later bar
// and not on the number of bars. Only then does UpdateData compute a formula
// calling it for the changed or new last bar alone; otherwise it runs the
// formula over every bar again.
constexpr unsigned long kCalcTraitOneBar = 4;
// Bits 4..6: 1 + the price field (open, high, low, close) the function
// copies from every bar of the environment from nCurPos (0 or below: from
// bar 0) into its result, and nothing else; the kernel may copy the field
// itself.
constexpr unsigned kCalcTraitPriceShift = 4;
constexpr unsigned long kCalcTraitPriceMask = 7ul << kCalcTraitPriceShift;
enum CalcPriceField { kCalcPriceOpen, kCalcPriceHigh, kCalcPriceLow, kCalcPriceClose };
constexpr unsigned long calcPriceTrait(CalcPriceField f) { return (unsigned long)(f + 1) << kCalcTraitPriceShift; }
