/*
 * Keeps one state object per kernel environment and recycles its per-bar arrays. Messages enter
 * through notify, which finds the entry by uuid in one of 16 locked shards: 0 creates or rebinds
 * it, 1 destroys it, and others go to its ProcessMsg. Message 2 there can resize the arrays
 * through ReAlloc, which draws on a pool private to the thread and leaves the contents unset.
 * clearPending must therefore run before the arrays are read as zeros. Formula functions reach the
 * same objects through find.
 */
#include "formula/functions/basic_env_info.h"

#include "formula/brief_lock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Tarvo {

namespace {

// Per-bar arrays of environments gone on this thread, for the next one: a
// report grid announces and drops one kernel per stock, under the kernel's
// plug-in lock.
// Environments dropped while the thread ends (after its pool) free directly.
thread_local bool t_poolGone = false;

struct ArrayPool {
    std::vector<std::pair<int, double*>> arrays;
    ~ArrayPool()
    {
        for (auto& a : arrays)
            delete[] a.second;
        // Set last, so that a giveArray running later in the thread's shutdown frees directly and
        // does not touch the destroyed vector.
        t_poolGone = true;
    }
};

ArrayPool& arrayPool()
{
    thread_local ArrayPool pool;
    return pool;
}

// A pooled array keeps its old values and a new one is uninitialized, so the caller has to see to
// the clearing.
double* takeArray(int n)
{
    if (t_poolGone)
        return new double[size_t(n)];
    auto& arrays = arrayPool().arrays;
    for (size_t i = arrays.size(); i-- > 0;) {
        if (arrays[i].first == n) {
            double* a = arrays[i].second;
            arrays[i] = arrays.back();
            arrays.pop_back();
            return a;
        }
    }
    return new double[size_t(n)];
}

// n must be the length the array was allocated with, because a later takeArray hands it out by
// that number.
void giveArray(double* a, int n)
{
    if (a == nullptr)
        return;
    if (t_poolGone) {
        delete[] a;
        return;
    }
    auto& arrays = arrayPool().arrays;
    // At most 16 arrays of up to 65536 doubles stay per thread, 8 MB in all.
    if (arrays.size() >= 16 || n > 65536) {
        delete[] a;
        return;
    }
    arrays.emplace_back(n, a);
}

}  // namespace

CBasicEnvInfo::~CBasicEnvInfo()
{
    giveArray(perBarA, allocated);
    giveArray(perBarB, allocated);
}

bool CBasicEnvInfo::CreateIt(ICalcEnviron* e)
{
    env = e;
    return true;
}

long CBasicEnvInfo::ProcessMsg(unsigned msg, long p1, long)
{
    if (msg != 2 || env == nullptr)
        return 0;
    // The unsigned cast turns a negative p1 into a huge number, so only 0, 1 and 2 pass.
    if (static_cast<unsigned long>(p1) < 3) {
        lastBarCount = env->nDataNum;
        ReAlloc();
        prices.newPass(p1 != 0);  // a formula loaded anew uses other fields
    } else if (p1 == 3 && env->nDataNum != lastBarCount) {
        ReAlloc();
    }
    return 0;
}

long CBasicEnvInfo::DestroyMe()
{
    delete this;
    return 0;
}

void CBasicEnvInfo::ReAlloc()
{
    lowPrice = highPrice = 0;
    std::memset(reserved, 0, sizeof reserved);
    const int n = (env->nDataNum > 0 ? env->nDataNum : 0) + kCalcReserve;
    // Every recalculation comes here: arrays of the right size stay, and
    // only WINNER, the one reader, pays for clearing them.
    if (perBarA == nullptr || perBarB == nullptr || allocated != n) {
        // The old arrays go back under their old length, so allocated may change only after these
        // two calls.
        giveArray(perBarA, allocated);
        giveArray(perBarB, allocated);
        perBarA = takeArray(n);
        perBarB = takeArray(n);
        allocated = n;
    }
    cleared = false;
}

void CBasicEnvInfo::clearPending()
{
    if (cleared || perBarA == nullptr || perBarB == nullptr)
        return;
    // A bar whose capital was never read counts as no capital.
    std::fill(perBarA, perBarA + allocated, 0.0);
    std::fill(perBarB, perBarB + allocated, 0.0);
    cleared = true;
}

uuid_key keyOf(const ICalcEnviron* env)
{
    uuid_key k;
    std::memcpy(k.bytes.data(), env->uuid, 16);
    return k;
}

bool EnvInfoMap::before(const Entry& e, const uuid_key& k) { return e.first < k; }

std::vector<EnvInfoMap::Entry>::iterator EnvInfoMap::Shard::locate(const uuid_key& key)
{
    auto it = std::lower_bound(entries.begin(), entries.end(), key, before);
    // lower_bound gives the first key not below the one sought; the second test turns a mere
    // neighbour into a miss.
    return it != entries.end() && !(key < it->first) ? it : entries.end();
}

EnvInfoMap::Shard& EnvInfoMap::shardOf(const uuid_key& key)
{
    // The last bytes differ from kernel to kernel.
    unsigned h = 0;
    for (int i = 8; i < 16; ++i)
        h = h * 31u + key.bytes[size_t(i)];
    return m_shards[h % kShards];
}

EnvInfoMap& EnvInfoMap::instance()
{
    static EnvInfoMap map;
    return map;
}

void EnvInfoMap::notify(ICalcEnviron* env, unsigned msg, long p1, long p2)
{
    if (env == nullptr) {
        for (Shard& shard : m_shards) {
            calvex::BriefLock<std::mutex> hold(shard.lock);
            for (auto& entry : shard.entries) {
                if (entry.second == nullptr)
                    continue;
                if (msg == 1)
                    entry.second->DestroyMe();
                else if (msg == 0)
                    entry.second->CreateIt(nullptr);
                else
                    entry.second->ProcessMsg(msg, p1, p2);
            }
            // The objects are already deleted, so their pointers must leave the shard before its
            // lock is released.
            if (msg == 1)
                shard.entries.clear();
        }
        return;
    }
    const uuid_key key = keyOf(env);
    Shard& shard = shardOf(key);
    calvex::BriefLock<std::mutex> hold(shard.lock);
    auto it = shard.locate(key);
    // locate reports a miss as end(), not as a place to insert, so the sorted position is searched
    // for again. Every binary search in the shard depends on that order.
    if (msg == 0 && it == shard.entries.end())
        it = shard.entries.emplace(std::lower_bound(shard.entries.begin(), shard.entries.end(), key, before), key,
                                   new CBasicEnvInfo(env));
    if (it == shard.entries.end() || it->second == nullptr)
        return;
    if (msg == 1) {
        it->second->DestroyMe();
        shard.entries.erase(it);
    } else if (msg == 0) {
        it->second->CreateIt(env);
    } else {
        it->second->ProcessMsg(msg, p1, p2);
    }
}

CBasicEnvInfo* EnvInfoMap::find(const ICalcEnviron* env)
{
    const uuid_key key = keyOf(env);
    Shard& shard = shardOf(key);
    calvex::BriefLock<std::mutex> hold(shard.lock);
    auto it = shard.locate(key);
    // The cast holds because notify stores nothing but CBasicEnvInfo objects. The lock ends with
    // this call, and the pointer lasts only until message 1 deletes the object.
    return it == shard.entries.end() ? nullptr : static_cast<CBasicEnvInfo*>(it->second);
}

size_t EnvInfoMap::size()
{
    size_t n = 0;
    for (Shard& shard : m_shards) {
        calvex::BriefLock<std::mutex> hold(shard.lock);
        n += shard.entries.size();
    }
    return n;
}

}  // namespace Tarvo
