/*
 * Builds symbols, instructions and whole compiled containers by hand, and reads back what a kernel
 * computed from them. Symbols made by the helpers form a table, and instructions refer to it by
 * position. storeProgram writes a header and the tables as one run of bytes and registers it under
 * a set and code. The plug-in log is found only in a library that is already loaded, so
 * setUpProcess has to come first.
 */
#pragma once
// Shared set-up of the kernel tests: the test plug-ins, the scripted data
// callback, catalogue formulas, and programs written by hand (the formula
// language has no conditional statements, stored programs may).

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/text_protection.h"
#include "formula/kernel/ccalc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"
#include "testing/calc_plugins/test_calc_plugin.h"
#include "testing/fake_data_callback.h"
#include "testing/formula_catalogue.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace kernel_test {

using orvex::testing::FakeDataCallback;

// Loads the plug-ins once, with the scripted callback registered.
inline void setUpProcess() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Set before InitialGlobalVar, so that code running from there already sees this folder in the
    // environment.
    qputenv("ORVEX_APPDIR", CALC_PLUGIN_APP);
    InitialGlobalVar();
    RegisterDataIO(&FakeDataCallback::io);
    installCalcKernelPort();
}

inline TestPluginLog* pluginLog(int variant) {
    const std::string path =
        std::string(CALC_PLUGIN_APP) + "/extern/libcalc_plugin_" + std::to_string(variant) + ".so";
    // RTLD_NOLOAD returns a handle only when the library is already in the process, so a variant
    // nobody loaded gives null here instead of a fresh copy with an empty log.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!lib)
        return nullptr;
    auto fn = reinterpret_cast<TestPluginLogFn>(dlsym(lib, "TestPluginRecord"));
    // Gives back only the reference taken by the dlopen above; the loader of the plug-in still
    // holds its own, so fn stays callable.
    dlclose(lib);
    return fn ? fn() : nullptr;
}

inline int functionIndex(const char* name) {
    for (size_t i = 0; i < calvex::g_aRawFunc.size(); ++i)
        if (strcasecmp(calvex::g_aRawFunc[i].pszName, name) == 0)
            return int(i);
    return -1;
}

using orvex::testing::addFormula;
using orvex::testing::clearCatalogue;

// The series of output named name (ignoring case; nDataNum values), empty when
// absent.
inline std::vector<double> output(ICalcKernel* k, const char* name) {
    int n = 0;
    OutVarInfo* out = k->GetOutPut(n);
    for (int i = 0; i < n; ++i) {
        if (strcasecmp(out[i].szName, name) != 0)
            continue;
        double* p;
        // The bytes at pData are the address of the series, not its values. A null address gives
        // an empty vector, just like an absent name.
        std::memcpy(&p, out[i].pData, sizeof p);
        return p ? std::vector<double>(p, p + k->nDataNum) : std::vector<double>();
    }
    return {};
}

// Element-wise equality where NaN equals NaN.
inline bool sameSeries(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
            return false;
    return true;
}

inline SymbolInfo makeSymbol(const char* name, char type, char cls) {
    SymbolInfo s;
    // Clears padding too, since storeProgram copies these records out as raw bytes.
    std::memset(&s, 0, sizeof s);
    copyField(s.szName, sizeof s.szName, name);
    s.cType = type;
    s.cClass = cls;
    s.nUseCount = 1;
    s.nPeriod = -1;
    s.nMarket = -1;
    s.nRunIndex = -1;
    return s;
}

inline SymbolInfo functionSymbol(const char* name) {
    SymbolInfo s = makeSymbol(name, kTypeSeries, kClassVariable);
    s.cRefKind = kRefFunction;
    // The name must be one functionIndex finds: its -1 would be stored as 65535.
    s.nFuncIndex = uint16_t(functionIndex(name));
    return s;
}

inline SymbolInfo numberSymbol(const char* name, double v) {
    SymbolInfo s = makeSymbol(name, kTypeNumber, kClassConst);
    setSymbolNumber(&s, v);
    return s;
}

// at is the position in the program where the label's LBL instruction stands, counted from 0.
inline SymbolInfo labelSymbol(const char* name, int at) {
    SymbolInfo s = makeSymbol(name, kTypeNumber, kClassLabel);
    setSymbolInt(&s, at);
    return s;
}

// Operands are positions in the symbol table: instruction("*", 3, 2, 1) puts symbol 2 times symbol
// 1 into symbol 3. nIndex stays 0 until storeProgram numbers the program.
inline P_Code instruction(const char* opcode, int a, int b = 0, int c = 0) {
    P_Code p;
    std::memset(&p, 0, sizeof p);
    p.nOp = packOpcode(opcode);
    setCodeOperand(&p, 0, a);
    setCodeOperand(&p, 1, b);
    setCodeOperand(&p, 2, c);
    return p;
}

// The tables of stored code besides its symbols and instructions.
struct StoredTables {
    std::vector<CompiledConstBuffer> consts;
    std::vector<ParamInfoEx> params;
    std::vector<ExtSymbolInfo> exts;
};

// Copies the records' memory as it is, so T must be plain data without owned pointers.
template <typename T>
void appendRecords(std::string& bytes, const std::vector<T>& records) {
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T));
}

// Stores symbols and program (and the other tables) as the uncompressed
// compiled code of (set, code).
inline void storeProgram(short set, const char* code, const std::vector<SymbolInfo>& symbols,
                         std::vector<P_Code> program, const StoredTables& tables = {}) {
    for (size_t k = 0; k < program.size(); ++k)
        program[k].nIndex = int32_t(k);
    WEXAELFHeader h;
    std::memcpy(h.szProduct, kContainerProduct, sizeof kContainerProduct - 1);
    h.nSet = set;
    copyField(h.szCode, sizeof h.szCode, code);
    h.llKey = formulaContainerKey(set, code);
    h.nConst = uint16_t(tables.consts.size());
    h.nParam = uint16_t(tables.params.size());
    h.nExt = uint16_t(tables.exts.size());
    h.nSymbol = uint16_t(symbols.size());
    h.nCode = uint16_t(program.size());
    // Needs the five counts above, from which the body length follows. Both lengths are equal
    // because nothing is compressed.
    h.nBodyLen = h.nStoredLen = int32_t(containerBodyLength(h));
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    // The header is given counts but no offsets, so the tables must follow in exactly this order.
    appendRecords(bytes, tables.consts);
    appendRecords(bytes, tables.params);
    appendRecords(bytes, tables.exts);
    appendRecords(bytes, symbols);
    appendRecords(bytes, program);
    bufferEntry(set, code).SetCompiled(bytes.data(), int(bytes.size()));
}

}  // namespace kernel_test
