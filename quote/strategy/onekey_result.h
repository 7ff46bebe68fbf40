#pragma once
// Orvex::StrategyOnekey_Result: one strategy of the one-key stock-picking
// service's list (answer 20104), packed little-endian and copied from the
// answer body as it stands. Its texts need not end in a zero: read them
// within their fields.

#include <cstddef>
#include <cstdint>

namespace Orvex {

#pragma pack(push, 1)
struct StrategyOnekey_Result {
  char code[64];      // strategy code, sent back with 20105 and 20106
  char name[32];      // UTF-8
  char pickType[32];  // UTF-8
  double dayReturn;   // a fraction
  int32_t rising;     // picked stocks that rose
  int32_t falling;    // picked stocks that fell
  int32_t picked;
  int32_t pickDate;   // yyyymmdd
};
#pragma pack(pop)

static_assert(sizeof(StrategyOnekey_Result) == 152, "StrategyOnekey_Result size");
static_assert(offsetof(StrategyOnekey_Result, name) == 64 && offsetof(StrategyOnekey_Result, pickType) == 96 &&
                  offsetof(StrategyOnekey_Result, dayReturn) == 128 && offsetof(StrategyOnekey_Result, rising) == 136 &&
                  offsetof(StrategyOnekey_Result, falling) == 140 && offsetof(StrategyOnekey_Result, picked) == 144 &&
                  offsetof(StrategyOnekey_Result, pickDate) == 148,
              "StrategyOnekey_Result layout");

}  // namespace Orvex
