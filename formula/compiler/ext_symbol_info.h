#pragma once

// Draw attributes of one output line, copied byte for byte into compiled
// code. The unit kind and text share their bytes with value[4..6].

#include <cstddef>
#include <cstdint>
#include <cstring>

#pragma pack(push, 1)

struct ExtSymbolInfo {
    uint8_t flag[50];
    int32_t value[50];
};

#pragma pack(pop)

static_assert(sizeof(ExtSymbolInfo) == 250, "ExtSymbolInfo layout");
static_assert(offsetof(ExtSymbolInfo, value) == 50, "ExtSymbolInfo layout");

// Attribute positions in flag[] and value[].
constexpr int kAttrColor = 0;
constexpr int kAttrLineStyle = 1;
constexpr int kAttrThick = 2;
constexpr int kAttrSound = 3;
constexpr int kAttrPrecision = 4;

constexpr size_t kUnitKindOffset = 66;
constexpr size_t kUnitTextOffset = 67;
constexpr size_t kUnitTextSize = 10;
constexpr uint8_t kUnitPlain = 1;
constexpr uint8_t kUnitF = 2;
constexpr int32_t kDefaultSound = 3;

inline uint8_t* extBytes(ExtSymbolInfo* e) { return reinterpret_cast<uint8_t*>(e); }
inline uint8_t extUnitKind(const ExtSymbolInfo* e) { return reinterpret_cast<const uint8_t*>(e)[kUnitKindOffset]; }
inline const char* extUnitText(const ExtSymbolInfo* e)
{
    return reinterpret_cast<const char*>(e) + kUnitTextOffset;
}
// Zeroed record with the default sound number.
inline void initExtSymbolInfo(ExtSymbolInfo* e)
{
    std::memset(e, 0, sizeof *e);
    e->value[kAttrSound] = kDefaultSound;
}
