#pragma once
// Catalogue formulas for tests of the formula engine: a stored formula with a
// plain source, and emptying the catalogue again.

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/text_protection.h"

#include <cstring>
#include <string>

namespace orvex::testing {

// A catalogue formula with a plain source (may be empty).
inline SelfIndex* addFormula(short set, const char* code, const std::string& plain) {
    SelfIndex rec;
    std::memset(&rec, 0, sizeof rec);
    rec.nset = set;
    copyField(rec.code, sizeof rec.code, code);
    SelfIndex* slot = appendRecord(set, rec);
    if (slot && !plain.empty())
        bufferEntry(set, code).SetSrc(toMemoryForm(plain).c_str());
    return slot;
}

// Empties every set and drops the compiler with its compiled code.
inline void clearCatalogue() {
    for (int s = 0; s < kFormulaSetCount; ++s) {
        while (g_nGSIndex[s] > 0)
            removeRecord(s, g_nGSIndex[s] - 1);
        g_aSIdxMap[s].clear();
    }
    CCalvexCompiler::Release();
}

}  // namespace orvex::testing
