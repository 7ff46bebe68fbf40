/*
 * Registers numbered formulas in five sets, tops the function registry up to a fixed total and
 * reloads the editor's snapshot, then reports whether both totals were reached. Registry rows keep
 * bare pointers into a file-level vector of strings, so those texts must outlive the rows.
 * Clearing therefore drops the rows before the texts, and it empties the whole registry, including
 * rows that were there before the fill.
 */
#include "bench/editor_catalogue.h"

#include <cstdio>
#include <string>
#include <vector>

#include "formula/editor/formular_global.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/formula_catalogue.h"

namespace orvex::bench {

namespace {
const short kSets[] = {0, 1, 2, 3, 10};
std::vector<std::string> g_functionTexts;  // the extra rows' texts
}  // namespace

bool fillEditorCatalogue() {
  for (short set : kSets)
    for (int i = 0; i < kEditorFormulasPerSet; ++i) {
      const std::string code = "F" + std::to_string(set) + "_" + std::to_string(i);
      SelfIndex* rec = orvex::testing::addFormula(set, code.c_str(), "");
      if (!rec) return false;
      std::snprintf(rec->name, sizeof rec->name, "formula %d of set %d", i, set);
    }
  int count = 0;
  GetFuncInfo(&count);
  const int extra = kEditorFunctions - count;
  g_functionTexts.reserve(size_t(extra > 0 ? extra : 0) * 2);
  for (int i = 0; i < extra; ++i) {
    g_functionTexts.push_back("BENCHFN" + std::to_string(i));
    g_functionTexts.push_back("description of function " + std::to_string(i));
  }
  // Rows are made only after all texts are stored, since a growing vector would invalidate the
  // c_str pointers. Row 3 uses texts 6 and 7.
  for (int i = 0; i < extra; ++i) {
    FuncInfo row{};
    row.pszGroup = "bench";
    row.pszName = g_functionTexts[size_t(2 * i)].c_str();
    row.pszDesc = g_functionTexts[size_t(2 * i + 1)].c_str();
    row.pszHelp = row.pszDesc;
    row.szParam[0] = '2';
    row.dwGroupHash = 7;
    row.dwNameHash = uint32_t(i + 1);
    calvex::g_aRawFunc.push_back(row);
  }
  CFormularGlobal& g = CFormularGlobal::Instance();
  g.reloadFormularTableData();
  return g.functions().size() >= size_t(kEditorFunctions) &&
         g.formulars().size() >= size_t(5 * kEditorFormulasPerSet);
}

void clearEditorCatalogue() {
  orvex::testing::clearCatalogue();
  calvex::g_aRawFunc.clear();
  g_functionTexts.clear();
}

}  // namespace orvex::bench
