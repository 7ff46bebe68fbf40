#pragma once
// The entry points of the libraries around the context, by function. The
// defaults are the formula engine's own and the library's formula data
// provider; the formula editor and the chart data cache are later parts of
// the library and have none yet: while a hook is empty the context skips
// that call (no editor, no chart cache). Tests install recording stand-ins
// (testing/context_standins.h).

#include <quote/orvex_global.h>

#include <functional>

#include "formula/compiler/selfface.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "quote/services/context/data_provider.h"

namespace Orvex {

class CChartDataCache;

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
  std::function<void(const char* root)> ideInitial;
  std::function<void()> ideUnInitial;
  std::function<bool()> ideShowFormularTree;
  std::function<void(short set, const char* name)> idePopFormularInfo;

  // The chart data cache: made after the local quote cache has loaded,
  // given back to deleteChartCache.
  std::function<CChartDataCache*()> newChartCache;
  std::function<void(CChartDataCache*)> deleteChartCache;
};

}  // namespace Orvex
