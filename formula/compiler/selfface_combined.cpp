// Combined conditions (set 10), stored straight to the user store.
#include "formula/compiler/selfface.h"

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/group_store.h"
#include "formula/compiler/text_protection.h"

#include <algorithm>
#include <strings.h>

using namespace calvex;

namespace {

constexpr short kCombinedSet = 10;

// Group of that name in set 10, appended when missing; appended tells which.
const FGroupInfo& combinedGroup(const char* name, bool& appended)
{
    // The returned group is an element of the list itself, so read it before the list changes
    // again.
    auto& list = g_aGroup[kCombinedSet];
    for (const FGroupInfo& g : list) {
        if (strcasecmp(g.szgrp, name) == 0) {
            appended = false;
            return g;
        }
    }
    int16_t subtype = 0;
    // A new group takes the highest subtype plus one: with 1 and 4 in use it gets 5, and the gap
    // stays unused. An empty list starts at 1.
    for (const FGroupInfo& g : list)
        subtype = std::max<int16_t>(subtype, g.subtype);
    if (!list.empty())
        ++subtype;
    else
        subtype = 1;
    list.emplace_back(kCombinedSet, subtype, hhlhash(name), name);
    appended = true;
    return list.back();
}

}  // namespace

bool CSelfFace::SaveComboxFormular(const char* code, const char* name, const char* src,
                                   const char* password, const char* group)
{
    // CreateNew takes g_gsLock again, which works because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> hold(g_gsLock);
    SelfIndex* rec = CreateNew();
    rec->nset = kCombinedSet;
    copyField(rec->code, sizeof(rec->code), code);
    copyField(rec->name, sizeof(rec->name), name);
    copyField(rec->passwd, sizeof(rec->passwd), toMemoryForm(password ? password : "").c_str());

    auto& entries = g_aSIdxMap[kCombinedSet];
    // The old entry is copied before Attach and SetSrc change it, so a failed store can put it
    // back.
    bool hadEntry = entries.count(rec->code) != 0;
    SIdxMap previous = hadEntry ? entries[rec->code] : SIdxMap();
    SIdxMap& entry = bufferEntry(kCombinedSet, rec->code);
    entry.Attach(rec);
    entry.SetSrc(toMemoryForm(src ? src : "").c_str());

    bool appended = false;
    rec->ngrp = combinedGroup(group ? group : "", appended).nkey;
    if (!SaveOneSelfIndex(rec)) {
        // A group added by this call is still the last in the list, so pop_back removes exactly
        // that one; a group that was already there stays.
        if (appended)
            g_aGroup[kCombinedSet].pop_back();
        if (hadEntry) {
            entry = previous;
            if (entry.Record())
                entry.Attach(entry.Record());
        } else {
            entries.erase(rec->code);
        }
        // The scratch record outlives this call and must not keep pointing at the text just
        // withdrawn.
        rec->source = nullptr;
        return false;
    }
    return SaveGroup2DB(kCombinedSet, 0);
}
