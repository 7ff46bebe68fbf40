#pragma once

// The calculation kernel: one compiled formula, the bars of its own stock and
// period (the embedded environment, whose address the plug-ins receive), one
// environment per other stock or period the formula reads, the formulas it
// calls and the caches of their results.
//
// A kernel is used by one thread at a time; kernels on different threads share
// only the library's globals and locks. No operation throws: loads report
// false with the reason in GetLastErr, queries report n = 0 and null.
// Arrays handed out (outputs, parameters) stay valid until the next load,
// InputData, ReCalc or UpdateData of the same kernel.
//
// UpdateData (a changed last bar, or the next bar) leaves the outputs as a
// ReCalc over the bars would: it computes that bar alone where every function
// of the formula and of the formulas it refers to promises the bits of a
// whole run for one bar (kCalcTraitOneBar), and runs over every bar again
// otherwise (an earlier bar, new input, new parameter values included).

#include "formula/calvex_global.h"
#include "formula/kernel/calc_environ.h"
#include "formula/kernel/formular_c.h"

class ICalcKernel : public ICalcEnviron {
public:
    virtual bool ChangeFormular(short set, const char* code) = 0;
    virtual bool ComplileFormular(short set, const char* code, const char* src) = 0;
    virtual bool SetFormularScript(const char* script) = 0;
    virtual int InputData(int other, short period, short market, const char* code, void* bars, int count,
                          char adjust, void* extra, CalcDataInfo* info) = 0;
    virtual int InputData(int other, short period, short market, const char* code, long long from, long long to,
                          void* bars, int count, char adjust, void* extra, CalcDataInfo* info) = 0;
    virtual bool ReCalc() = 0;
    virtual int UpdateOtherStkPreCalc(short period, short market, const char* code, void* bar, int index) = 0;
    virtual int UpdateData(void* bar, int index) = 0;
    virtual int ReduceData(int capacity) = 0;
    virtual const char* GetLastErr() = 0;
    virtual const char* GetSrc() = 0;
    virtual ParamInfoEx** GetRegPara(int& n) = 0;
    virtual OutVarInfo* GetOutPut(int& n) = 0;
    virtual CalcDataInfo* GetCalcDataInfo(int& n) = 0;
    virtual void Encry() = 0;
    virtual bool DumpIt(unsigned long long key, const char* path) = 0;
    virtual bool ReloadIt(unsigned long long key, const char* path) = 0;
    virtual bool ClearDump(unsigned long long key, const char* path) = 0;

protected:
    ICalcKernel() = default;
    ~ICalcKernel() = default;
};

extern "C" {
// A kernel taking the data callback registered at this moment.
CALVEX_EXPORT ICalcKernel* NewCalcKernel();
// A kernel using fn as its data callback.
CALVEX_EXPORT ICalcKernel* NewCalcKernel2(DataIoFunc fn);
// Destroys k; null is ignored.
CALVEX_EXPORT void DelCalcKernel(ICalcKernel* k);
// Compiles the memory-form source of (set, code) into k for a check: k's
// message, outputs and parameters as after ComplileFormular, while the
// compiled code kept for that formula is left alone. False for a null k.
CALVEX_EXPORT bool TestCalcFormular(ICalcKernel* k, short set, const char* code, const char* src);
// Removes a dump file of the cache folder (only the file name of path is
// used); 0 on success, -1 on failure.
CALVEX_EXPORT int DelDumpFile(const char* path);
}
