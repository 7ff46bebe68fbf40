#pragma once
// The entry points of the libraries around the context, by function. The
// defaults are the formula engine's own, the library's formula data
// provider and the chart core's data cache (when the chart core is part of
// the binary, as in the library: it binds itself at load time) and the
// formula editor (bound the same way by the library's module that links
// it). While a hook is empty the context skips that call (no editor, no
// chart cache).
// Tests install recording stand-ins (testing/context_standins.h).

#include <quote/orvex_global.h>

#include <functional>

#include "formula/compiler/selfface.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "quote/services/context/data_provider.h"

namespace Orvex {

class CChartDataCache;
class COrvexGlobal;

// What the chart core hands over when it is part of the binary: the maker
// and deleter of its data cache (the defaults of the hooks below) and the
// reader of the cache's records that the formula data provider serves:
// kind 310 or 311 the relative-strength records of the stock's day series,
// 312 the breadth records of its market group; the newest min(count, held)
// copied to `buffer`, the number held without a buffer or with a negative
// count. Set once at load time, before any context is made.
struct ChartCacheBinding {
  CChartDataCache* (*make)(COrvexGlobal& context) = nullptr;
  void (*destroy)(CChartDataCache* cache) = nullptr;
  int (*records)(const CChartDataCache& cache, short kind, short setcode, const char* code,
                 void* buffer, int count) = nullptr;
};
ORVEX_EXPORT void SetChartCacheBinding(const ChartCacheBinding& binding);
ORVEX_EXPORT const ChartCacheBinding& chartCacheBinding();

// What the formula editor library hands over when a module linking it is
// part of the binary: its set-up and release (IDE_Initial, IDE_UnInitial),
// the formula manager (IDE_ShowFormularTree) and the editor on one formula
// (IDE_PopFormularInfo): the defaults of the editor hooks below. Set once
// at load time, before any context is made.
struct FormulaEditorBinding {
  bool (*initial)(const char* root) = nullptr;
  bool (*unInitial)() = nullptr;
  bool (*showFormularTree)() = nullptr;
  bool (*popFormularInfo)(short set, const char* code) = nullptr;
};
ORVEX_EXPORT void SetFormulaEditorBinding(const FormulaEditorBinding& binding);
ORVEX_EXPORT const FormulaEditorBinding& formulaEditorBinding();

// Compiles a formula's source in a calculation kernel of its own
// (NewCalcKernel, ComplileFormular, DelCalcKernel); true when it compiled.
ORVEX_EXPORT bool CompileInOwnKernel(short set, const char* name, const char* source);

struct ContextHooks {
  // The formula engine.
  std::function<ISelfFace*(const char* root)> newSelfFace = &NewSelfFace;
  std::function<void(ISelfFace*)> delSelfFace = &DelSelfFace;
  std::function<void(DataIoFunc)> registerDataIO = &RegisterDataIO;
  DataIoFunc dataProvider = &CalcCallBackFunc;
  // The formula store's groups (names in GBK) and the test compilation of a
  // changed formula, for the formula editor's notices.
  std::function<bool(short set, const char* name, short subtype)> addGroup = &AddGroup;
  std::function<bool(short set, unsigned key, short subtype)> delGroup = &DelGroup;
  std::function<bool(short set, const char* name, const char* source)> compileFormula =
      &CompileInOwnKernel;
  // The formula store's message handlers (FormulaMsgHandler).
  std::function<void(void* handler)> setMsgHandle = &SetMsgHandle;

  // The formula editor.
  std::function<void(const char* root)> ideInitial = formulaEditorBinding().initial;
  std::function<void()> ideUnInitial = formulaEditorBinding().unInitial;
  std::function<bool()> ideShowFormularTree = formulaEditorBinding().showFormularTree;
  // The editor's result is dropped.
  std::function<void(short set, const char* name)> idePopFormularInfo =
      formulaEditorBinding().popFormularInfo;

  // The chart data cache: made for the context after the local quote cache
  // has loaded, given back to deleteChartCache.
  std::function<CChartDataCache*(COrvexGlobal&)> newChartCache = chartCacheBinding().make;
  std::function<void(CChartDataCache*)> deleteChartCache = chartCacheBinding().destroy;
};

}  // namespace Orvex
