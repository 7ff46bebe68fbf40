#pragma once

// How the kernel reads and writes the fields of a loaded symbol. The record
// is packed, so slots and wide fields go through memcpy.

#include "formula/compiler/elf_container.h"
#include "formula/kernel/formular_c.h"

#include <cstring>

namespace calvex {

constexpr int kSlotCount = 50;
constexpr int kTextSize = 256;

inline void* slotOf(const SymbolInfo* s, int k) {
    void* p;
    std::memcpy(&p, s->value + 8 * k, sizeof p);
    return p;
}
inline void setSlot(SymbolInfo* s, int k, const void* p) { std::memcpy(s->value + 8 * k, &p, sizeof p); }
inline double* seriesOf(const SymbolInfo* s) { return static_cast<double*>(slotOf(s, 0)); }

inline int32_t extIndex(const SymbolInfo* s) { return symbolField32(s, kSymbolExtOffset); }
inline int32_t paramIndex(const SymbolInfo* s) { return symbolField32(s, kSymbolParamOffset); }
inline bool refersOther(const SymbolInfo* s) { return s->nPeriod != -1 || s->szStock[0] != '\0'; }
inline bool isTextConst(const SymbolInfo* s) { return s->cType == kTypeText && s->cClass == kClassConst; }
inline bool isParamSymbol(const SymbolInfo* s) { return s->cClass == 3 || s->cClass == 4; }
// Number of sub-outputs of an 'E' symbol.
inline int outputCount(const SymbolInfo* s) { return int(strnlen(s->szOutTypes, kSlotCount)); }

// Kernel fields of a parameter record: its bound series and text pointer.
constexpr size_t kParamSeriesOffset = 740;
constexpr size_t kParamTextPtrOffset = 1004;
inline double* paramSeries(const ParamInfoEx* p) {
    double* s;
    std::memcpy(&s, reinterpret_cast<const char*>(p) + kParamSeriesOffset, sizeof s);
    return s;
}
inline void setParamSeries(ParamInfoEx* p, double* s) {
    std::memcpy(reinterpret_cast<char*>(p) + kParamSeriesOffset, &s, sizeof s);
}
inline void setParamTextPtr(ParamInfoEx* p, const char* t) {
    std::memcpy(reinterpret_cast<char*>(p) + kParamTextPtrOffset, &t, sizeof t);
}
inline bool adjustable(const ParamInfoEx* p) { return p->cClass == 3 || p->cClass == 4; }

inline CalcDataInfo dataInfoOf(const SymbolInfo* s) {
    CalcDataInfo d{};
    d.nSetCode = s->nMarket;
    std::memcpy(d.szCode, s->szStock, sizeof d.szCode);
    d.nPeriod = int16_t(s->nPeriod);
    return d;
}

}  // namespace calvex
