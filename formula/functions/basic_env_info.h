#pragma once
// Per-environment state of the plug-in, created and destroyed on the
// kernel's lifecycle messages. The chip-distribution functions keep their
// per-bar buffers here.

#include "formula/functions/price_columns.h"
#include "formula/kernel/calc_environ.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>
#include <mutex>

namespace Tarvo {

class ICalcClassInterface {
public:
    virtual ~ICalcClassInterface() {}
    virtual bool CreateIt(ICalcEnviron* env) = 0;
    virtual long ProcessMsg(unsigned msg, long p1, long p2) = 0;
    // Releases what the object holds and deletes it.
    virtual long DestroyMe() = 0;
};

class CBasicEnvInfo : public ICalcClassInterface {
public:
    explicit CBasicEnvInfo(ICalcEnviron* e) : env(e) {}
    ~CBasicEnvInfo() override;

    bool CreateIt(ICalcEnviron* e) override;
    // Message 2 with p1 0..2 reallocates the per-bar arrays; p1 3 only when
    // the bar count changed.
    long ProcessMsg(unsigned msg, long p1, long p2) override;
    long DestroyMe() override;

    // Sizes perBarA and perBarB for the bar count; their contents read as
    // zero until clearPending runs (before WINNER reads them).
    void ReAlloc();
    void clearPending();
    // The winner ratio of the chip histogram in whole currency units.
    void Winner(const double* prices, double* result);

    ICalcEnviron* env = nullptr;
    double* perBarA = nullptr;  // total share capital per bar
    double* perBarB = nullptr;  // circulating share capital per bar
    double lowPrice = 0;
    double highPrice = 0;
    double reserved[8] = {};
    int32_t lastBarCount = 0;
    int32_t allocated = 0;  // doubles in perBarA and perBarB
    bool cleared = true;    // false: the arrays still have to be zeroed
    PriceColumns prices;    // price fields of whole passes
};

// Key of the per-environment map: the environment's uuid, ordered bytewise.
struct uuid_key {
    std::array<unsigned char, 16> bytes{};
    bool operator<(const uuid_key& o) const { return std::memcmp(bytes.data(), o.bytes.data(), 16) < 0; }
};

uuid_key keyOf(const ICalcEnviron* env);

// The state of every live environment. Lookups, creations and removals take
// the lock of the entry's shard, so kernels on several threads may come and
// go while others run.
class EnvInfoMap {
public:
    static EnvInfoMap& instance();
    // Messages of NotifyDelICalcKernel; a null env is a broadcast.
    void notify(ICalcEnviron* env, unsigned msg, long p1, long p2);
    // The state of env, null when it never announced itself.
    CBasicEnvInfo* find(const ICalcEnviron* env);
    size_t size();

private:
    // Entries sorted by key in shards picked by the key: kernels on several
    // threads mostly meet different shards, and a flat array keeps each
    // message to a cache line or two.
    using Entry = std::pair<uuid_key, ICalcClassInterface*>;
    struct alignas(64) Shard {
        std::mutex lock;
        std::vector<Entry> entries;
        std::vector<Entry>::iterator locate(const uuid_key& key);
    };
    static constexpr size_t kShards = 16;
    static bool before(const Entry& e, const uuid_key& k);
    Shard& shardOf(const uuid_key& key);
    Shard m_shards[kShards];
};

}  // namespace Tarvo
