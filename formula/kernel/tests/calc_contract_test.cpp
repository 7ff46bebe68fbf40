#include "formula/kernel/calc_environ.h"
#include "formula/kernel/func_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

TEST(CalcContract, RecordSizes) {
    EXPECT_EQ(sizeof(ICalcEnviron), 262u);
    EXPECT_EQ(sizeof(tag_HISDAT), 88u);
    EXPECT_EQ(sizeof(FuncInfo), 281u);
}

TEST(CalcContract, FreshEnvironmentIsZeroedButTheFlagAndReserve) {
    alignas(8) unsigned char raw[sizeof(ICalcEnviron)];
    std::memset(raw, 0xAB, sizeof raw);
    // The fill must reach memory: the construction starts a new object, and
    // an optimiser may otherwise drop stores to the storage before it.
    asm volatile("" : : "r"(raw) : "memory");
    auto* env = new (raw) ICalcEnviron;
    EXPECT_EQ(int{env->nDataNum}, 0);
    EXPECT_EQ(static_cast<void*>(env->pHisDat), nullptr);
    EXPECT_EQ(static_cast<void*>(env->pAccountCtx), nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(env->pfnDataIO), nullptr);
    const unsigned char clearUuid[16] = {};
    EXPECT_EQ(std::memcmp(env->uuid, clearUuid, 16), 0);
    // bWholeCalc and cReserved9 are left as they are: what they hold then is
    // not a value anybody may read, so only the other bytes are looked at.
    for (size_t i = 0; i < sizeof raw; ++i) {
        const bool kept = i == offsetof(ICalcEnviron, bWholeCalc) ||
                          (i >= offsetof(ICalcEnviron, cReserved9) && i < offsetof(ICalcEnviron, nFormulaSet));
        if (!kept) {
            ASSERT_EQ(raw[i], 0) << "byte " << i;
        }
    }
}

}  // namespace
