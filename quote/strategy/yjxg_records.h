#pragma once
// The one-key stock-picking service's strategy record (answer 20104) and
// its four strategy groups. The record is packed little-endian and copied
// from the answer body as it stands; its texts need not end in a zero:
// read them with fieldText/fieldBytes.

#include <quote/orvex_global.h>

#include <cstddef>
#include <cstdint>

namespace Orvex {

#pragma pack(push, 1)

// One strategy of a group (152 bytes).
struct StrategyOnekey_Result {
  char code[64];      // sent back as "group" and as attribute 5003
  char name[32];      // UTF-8
  char pickType[32];  // UTF-8, shown through "%1选股"
  double dayReturn;   // a fraction: 0.0123 is 1.23 %
  int32_t rising;     // picked stocks that rose
  int32_t falling;    // picked stocks that fell
  int32_t picked;     // picked stocks
  int32_t date;       // yyyymmdd
};

#pragma pack(pop)

static_assert(sizeof(StrategyOnekey_Result) == 152, "StrategyOnekey_Result size");
static_assert(offsetof(StrategyOnekey_Result, name) == 64 && offsetof(StrategyOnekey_Result, pickType) == 96 &&
                  offsetof(StrategyOnekey_Result, dayReturn) == 128 && offsetof(StrategyOnekey_Result, rising) == 136 &&
                  offsetof(StrategyOnekey_Result, falling) == 140 && offsetof(StrategyOnekey_Result, picked) == 144 &&
                  offsetof(StrategyOnekey_Result, date) == 148,
              "StrategyOnekey_Result layout");

// The group codes by kind: 0 "xt" 形态, 1 "ts" 特色, 2 "bd" 波段, 3 "qs" 趋势.
ORVEX_EXPORT extern const char* const type[4];
constexpr int kOneKeyKinds = 4;

}  // namespace Orvex
