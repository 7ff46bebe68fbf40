#pragma once

// The host's intraday minute record and its conversion into the kernel's
// bar record: the host answers data kind 21 with bars made this way.

#include "formula/kernel/calc_environ.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#pragma pack(push, 1)
struct MinuteData {
    char head[12];
    double dPrice;
    double dAverage;
    int64_t llVolume;
    char tail[40];
};
#pragma pack(pop)

static_assert(sizeof(MinuteData) == 76, "MinuteData layout");
static_assert(offsetof(MinuteData, dPrice) == 12, "MinuteData layout");
static_assert(offsetof(MinuteData, dAverage) == 20, "MinuteData layout");
static_assert(offsetof(MinuteData, llVolume) == 28, "MinuteData layout");

// Price as open, high, low and close; the average as the reference value.
inline tag_HISDAT minuteToBar(const MinuteData& m) {
    tag_HISDAT bar;
    std::memset(&bar, 0, sizeof bar);
    bar.dOpen = bar.dHigh = bar.dLow = bar.dClose = m.dPrice;
    bar.dRefValue = m.dAverage;
    bar.dVolume = double(m.llVolume);
    return bar;
}
