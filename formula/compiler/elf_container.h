#pragma once

// The compiled-code container: a 212-byte header followed by five tables
// (text constants, parameters, draw attributes, symbols, instructions), each
// present only when its count is not 0; the body may be a zlib stream.

#include "formula/compiler/ext_symbol_info.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/p_code.h"
#include "formula/compiler/symbol_info.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#pragma pack(push, 1)

struct WEXAELFHeader {
    WEXAELFHeader() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

    char szProduct[18];
    int16_t nSet;
    char szCode[128];
    uint64_t llKey;
    uint8_t bCompiler;
    uint8_t bCompressed;
    char reserved[36];
    uint16_t nConst;
    uint16_t nParam;
    uint16_t nExt;
    uint16_t nSymbol;
    uint16_t nCode;
    int32_t nBodyLen;    // before compression
    int32_t nStoredLen;  // bytes that follow the header
};

// One text constant of a compiled formula.
struct CompiledConstBuffer {
    char text[256];
};

#pragma pack(pop)

static_assert(sizeof(WEXAELFHeader) == 212, "WEXAELFHeader layout");
static_assert(offsetof(WEXAELFHeader, nSet) == 18, "WEXAELFHeader layout");
static_assert(offsetof(WEXAELFHeader, szCode) == 20, "WEXAELFHeader layout");
static_assert(offsetof(WEXAELFHeader, llKey) == 148, "WEXAELFHeader layout");
static_assert(offsetof(WEXAELFHeader, bCompressed) == 157, "WEXAELFHeader layout");
static_assert(offsetof(WEXAELFHeader, nConst) == 194, "WEXAELFHeader layout");
static_assert(offsetof(WEXAELFHeader, nCode) == 202, "WEXAELFHeader layout");
static_assert(offsetof(WEXAELFHeader, nBodyLen) == 204, "WEXAELFHeader layout");
static_assert(offsetof(WEXAELFHeader, nStoredLen) == 208, "WEXAELFHeader layout");
static_assert(sizeof(CompiledConstBuffer) == 256, "CompiledConstBuffer layout");
static_assert(sizeof(ParamInfoEx) == 1012 && sizeof(ExtSymbolInfo) == 250 && sizeof(SymbolInfo) == 657 &&
                  sizeof(P_Code) == 37,
              "container record sizes");

constexpr char kContainerProduct[] = "Mirtovane03";
constexpr size_t kContainerHeaderSize = sizeof(WEXAELFHeader);

// Byte offsets of the operand words of an instruction in a loaded program.
constexpr size_t kCodeOperandOffset = 13;
constexpr size_t kSymbolExtOffset = 575;
constexpr size_t kSymbolParamOffset = 591;

inline int32_t codeOperand(const P_Code* code, int which) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(code) + kCodeOperandOffset + 4 * which, sizeof v);
    return v;
}
inline void setCodeOperand(P_Code* code, int which, int32_t v) {
    std::memcpy(reinterpret_cast<char*>(code) + kCodeOperandOffset + 4 * which, &v, sizeof v);
}
inline int32_t symbolField32(const SymbolInfo* s, size_t offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(s) + offset, sizeof v);
    return v;
}
inline void setSymbolField32(SymbolInfo* s, size_t offset, int32_t v) {
    std::memset(reinterpret_cast<char*>(s) + offset, 0, 8);
    std::memcpy(reinterpret_cast<char*>(s) + offset, &v, sizeof v);
}

// Body length for the given table counts.
inline size_t containerBodyLength(const WEXAELFHeader& h) {
    return size_t(h.nConst) * sizeof(CompiledConstBuffer) + size_t(h.nParam) * sizeof(ParamInfoEx) +
           size_t(h.nExt) * sizeof(ExtSymbolInfo) + size_t(h.nSymbol) * sizeof(SymbolInfo) +
           size_t(h.nCode) * sizeof(P_Code);
}
