/*
 * Keeps the process-wide list of formula functions and answers the compiler's lookups by name.
 * g_aRawFunc is the list in use; g_aRegFunc remembers the rows added through RegisterFunc, so that
 * rebuildFunctionList can empty the first and restore them after the internal rows. Both functions
 * raise g_listGeneration, which tells the per-thread name indexes that they are out of date.
 */
#include "formula/kernel/func_registry.h"

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_hash.h"
#include "formula/compiler/function_registry.h"

#include <strings.h>

#include <atomic>
#include <string>
#include <unordered_map>

namespace calvex {

std::vector<FuncInfo> g_aRawFunc;
std::vector<FuncInfo> g_aRegFunc;

namespace {

const char* text(const char* p) { return p ? p : ""; }

// Changes with every change of the function list.
std::atomic<unsigned> g_listGeneration{1};

bool listed(const char* name) {
    for (const FuncInfo& f : g_aRawFunc)
        if (strcasecmp(text(f.pszName), text(name)) == 0)
            return true;
    return false;
}

// The copy is shallow: name, description and help still point at the caller's texts, which must
// outlive the list. Hashes the row brings along are overwritten.
FuncInfo hashed(const FuncInfo& row) {
    FuncInfo copy = row;
    copy.dwGroupHash = hhlhash(text(row.pszGroup));
    copy.dwNameHash = hhlhash(text(row.pszName));
    return copy;
}

class RawFunctionRegistry : public IFunctionRegistry {
public:
    size_t count() const override { return g_aRawFunc.size(); }
    // Every kernel loading stored code looks its function names up: a map
    // of the upper-cased names per thread (kernels load on several threads
    // at once), remade whenever the list changed.
    int indexOf(const char* name) const override {
        struct Index {
            // The counter starts at 1, so 0 here makes a thread's first lookup build the map.
            unsigned generation = 0;
            size_t count = 0;
            const FuncInfo* rows = nullptr;
            std::unordered_map<std::string, int> positions;
        };
        thread_local Index index;
        const unsigned generation = g_listGeneration.load(std::memory_order_acquire);
        // Size and address also catch a list that grew or moved without a new generation.
        if (index.generation != generation || index.count != g_aRawFunc.size() ||
            index.rows != g_aRawFunc.data()) {
            index.positions.clear();
            // emplace keeps the first position of a repeated name, so the earliest row wins.
            for (size_t i = 0; i < g_aRawFunc.size(); ++i)
                index.positions.emplace(upper(text(g_aRawFunc[i].pszName)), int(i));
            index.generation = generation;
            index.count = g_aRawFunc.size();
            index.rows = g_aRawFunc.data();
        }
        auto it = index.positions.find(upper(text(name)));
        return it == index.positions.end() ? -1 : it->second;
    }
    FuncRecordView at(size_t i) const override {
        const FuncInfo& f = g_aRawFunc[i];
        FuncRecordView v;
        v.code = text(f.pszName);
        v.signature = f.szParam;
        v.outTypes = f.szOutput;
        v.kind = f.cCalcKind;
        v.draw = f.bDraw;
        v.minArgs = f.nMinParam;
        v.maxArgs = f.nMaxParam;
        return v;
    }

private:
    // Changes ASCII letters alone, so other UTF-8 characters keep their bytes and the locale plays
    // no part.
    static std::string upper(const char* p) {
        std::string u(p);
        for (char& c : u)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return u;
    }
};

const RawFunctionRegistry g_registry;

// The compiler reads this registry from the moment the library is loaded.
const bool g_installed = (setCompilerRegistry(&g_registry), true);

}  // namespace

const IFunctionRegistry& functionRegistry() { return g_registry; }

unsigned functionListGeneration() { return g_listGeneration.load(std::memory_order_acquire); }

void rebuildFunctionList() {
    ++g_listGeneration;
    g_aRawFunc.clear();
    for (const FuncInfo* f = g_SysFunc; f->pszName && *f->pszName; ++f)
        g_aRawFunc.push_back(hashed(*f));
    // Internal rows win: if MA is internal and ma and FOO were registered, the list becomes MA,
    // FOO.
    for (const FuncInfo& f : g_aRegFunc)
        if (!listed(f.pszName))
            g_aRawFunc.push_back(f);
}

}  // namespace calvex

using namespace calvex;

bool RegisterFunc(const FuncInfo* row, char*) {
    if (!row || !row->pszName)
        return false;
    // The internal rows must be present before the name check, or a registered row could take an
    // internal name.
    if (g_aRawFunc.empty())
        rebuildFunctionList();
    if (listed(row->pszName))
        return false;
    const FuncInfo copy = hashed(*row);
    ++g_listGeneration;
    g_aRawFunc.push_back(copy);
    g_aRegFunc.push_back(copy);
    return true;
}

// Serves as the registrar when loaded plug-ins are told of a later callback: their rows are
// accepted without being added again.
bool RegisterFuncDoNothing(const FuncInfo*, char*) { return true; }
