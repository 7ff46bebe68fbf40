#pragma once
// The one-key stock-picking service's four strategy groups, by kind; the
// strategy record of its answers is StrategyOnekey_Result.

#include <quote/orvex_global.h>
#include <quote/strategy/onekey_result.h>

namespace Orvex {

// The group codes by kind: 0 "xt" 形态, 1 "ts" 特色, 2 "bd" 波段, 3 "qs" 趋势.
ORVEX_EXPORT extern const char* const type[4];
constexpr int kOneKeyKinds = 4;

}  // namespace Orvex
