#pragma once

// The process-wide function registry, the loaded function plug-ins and the
// dispatch of calls to registered functions.
//
// Registry order: the internal rows, then plug-in rows in plug-in file order
// and, within a plug-in, in registration order; the first registration of a
// name (ignoring case) wins. Rows are added while plug-ins load (under
// g_gsLockComplie) or through AddNewFunc; compiler and kernels read them
// without a lock. Every walk of the plug-in table holds g_gsLockComplie.

#include "formula/calvex_global.h"
#include "formula/kernel/func_info.h"

#include <map>
#include <string>
#include <vector>

class IFunctionRegistry;

namespace calvex {

extern const FuncInfo g_SysFunc[];
extern std::vector<FuncInfo> g_aRawFunc;
extern std::vector<FuncInfo> g_aRegFunc;
extern std::map<std::string, CalcDLLInfo> g_exDLL;
extern DataIoFunc g_fDataIO;

// The registry as the compiler reads it.
const IFunctionRegistry& functionRegistry();
// Changes with every change of the function list.
unsigned functionListGeneration();
// Empties the registry, appends the internal rows, then every registered
// row whose name is not yet present.
void rebuildFunctionList();
// Folder the plug-ins are loaded from: <application dir>/extern/.
std::string pluginFolder();
// Loads every ".so" of folder in file-name order, by absolute path.
void loadPlugins(const std::string& folder);
// Sends a lifecycle message to every loaded plug-in (takes the plug-in lock).
void notifyPlugins(ICalcEnviron* env, unsigned message, long p1, long p2);
// Closes every plug-in library and empties the table.
void unloadPlugins();

// What the plug-in of a function promised about it through its optional
// exports (func_info.h); nothing for functions of plug-ins without them.
struct CallTraits {
    unsigned long bits = 0;
    ExternCalcNumberArgsFn numbers = nullptr;  // set with kCalcTraitNumberArgs
};
CallTraits callTraits(CalcFunction fn);

}  // namespace calvex

extern "C" {
CALVEX_EXPORT void RegisterDataIO(DataIoFunc f);
CALVEX_EXPORT bool RegisterFunc(const FuncInfo* row, char* scratch);
CALVEX_EXPORT bool RegisterFuncDoNothing(const FuncInfo* row, char* scratch);
// fn(env, result, args[0..n-1]); more than 49 arguments pass exactly 50.
CALVEX_EXPORT long CallFunction(ICalcEnviron* env, CalcFunction fn, unsigned n, void* result, void** args);
// fn(env, result, args) for functions of result kind 'E'.
CALVEX_EXPORT long CallFunctionMulti(ICalcEnviron* env, CalcFunction fn, unsigned n, void* result, void** args);
}
