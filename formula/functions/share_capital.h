#pragma once
// Share capital per bar, as the host reports it for each bar's date.

#include "formula/kernel/calc_environ.h"

#include <vector>

namespace Tarvo {

#pragma pack(push, 1)
struct tag_GBInfo {
    double dTotal;        // total share capital
    double dCirculating;  // circulating share capital
};
#pragma pack(pop)
static_assert(sizeof(tag_GBInfo) == 16, "tag_GBInfo layout");

// Fills one record per bar (zeroed first) through request kind 103 with the
// bar dates as extra; false when there is no callback or the host answers
// 0 or less.
bool ReadGb(const ICalcEnviron* env, tag_GBInfo* out);

// The same into a vector of nDataNum records; empty on failure.
std::vector<tag_GBInfo> readCapital(const ICalcEnviron* env);

}  // namespace Tarvo
