#pragma once

// The kernel implementation. Its parts live in kernel_*.cpp and
// pcode_interpreter.cpp, one concern each.

#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/call_keys.h"

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One calculation buffer met by the buffer walk: a symbol slot or the bound
// series of a parameter; kind is the letter of the buffer.
struct BufferSlot {
    SymbolInfo* symbol = nullptr;
    ParamInfoEx* param = nullptr;
    int slot = 0;
    char kind = 0;
    void* get() const;
    void set(void* p);
};

struct HISDATAINFO {
    tag_HISDAT* pBars = nullptr;
    tag_HISDAT** ppOwner = nullptr;
    int nCount = 0;  // records allocated
};

// Names the registry function (its index) a run is calling while the call
// lasts; when the call throws, the name stays for the run's failure text.
class CallingFunction {
public:
    CallingFunction(int& slot, int index) : m_slot(slot), m_prev(slot), m_unwinding(std::uncaught_exceptions())
    {
        slot = index;
    }
    CallingFunction(const CallingFunction&) = delete;
    CallingFunction& operator=(const CallingFunction&) = delete;
    ~CallingFunction()
    {
        if (std::uncaught_exceptions() == m_unwinding)
            m_slot = m_prev;
    }

private:
    int& m_slot;
    int m_prev;
    int m_unwinding;
};

// Installs this kernel as the catalogue's kernel (done when the library
// loads; tests that swapped in a stand-in call it again).
void installCalcKernelPort();

class CCalcKernel : public ICalcKernel {
public:
    CCalcKernel();
    explicit CCalcKernel(DataIoFunc fn);
    CCalcKernel(const CCalcKernel&) = delete;
    CCalcKernel& operator=(const CCalcKernel&) = delete;

    bool ChangeFormular(short set, const char* code) override;
    bool ComplileFormular(short set, const char* code, const char* src) override;
    bool SetFormularScript(const char* script) override;
    // ComplileFormular for a check: the formula is loaded into this kernel
    // only; the compiled code kept for (set, code) stays as it was.
    bool TestFormular(short set, const char* code, const char* src);
    int InputData(int other, short period, short market, const char* code, void* bars, int count, char adjust,
                  void* extra, CalcDataInfo* info) override;
    int InputData(int other, short period, short market, const char* code, long long from, long long to,
                  void* bars, int count, char adjust, void* extra, CalcDataInfo* info) override;
    bool ReCalc() override;
    int UpdateOtherStkPreCalc(short period, short market, const char* code, void* bar, int index) override;
    int UpdateData(void* bar, int index) override;
    int ReduceData(int capacity) override;
    const char* GetLastErr() override { return m_Formular.strMsg.c_str(); }
    const char* GetSrc() override;
    ParamInfoEx** GetRegPara(int& n) override;
    OutVarInfo* GetOutPut(int& n) override;
    CalcDataInfo* GetCalcDataInfo(int& n) override;
    void Encry() override { m_bEncry = 1; }
    bool DumpIt(unsigned long long key, const char* path) override;
    bool ReloadIt(unsigned long long key, const char* path) override;
    bool ClearDump(unsigned long long, const char*) override { return true; }
    virtual ~CCalcKernel();

    // True when a comma stands at parenthesis depth 1.
    static bool isfuncobj(const char* text);
    ICalcEnviron* env() { return this; }
    const std::vector<ParamInfoEx*>& params() const { return m_Formular.vParam; }
    bool DirectExcutePCode(FormularC& f, ICalcEnviron* env, int bar);
    // Scratch series of the run at the current nesting depth.
    std::array<std::vector<double>, 3>& scratchFor(size_t size);

private:
    friend class PCodeRun;

    void Initialize();
    // Buffers (kernel_buffers.cpp).
    // The owner field may sit unaligned in the packed environment: it is only
    // written and read with memcpy.
    tag_HISDAT* NewHisDat(tag_HISDAT** owner, tag_HISDAT* array, int count, int from, int keep);
    double* CheckDoubleArray(double*& p);
    char* CheckStringArray(char*& p);
    char* CheckString(char*& p);
    void ResizeAllocCalc(int capacity);
    bool InitialCalcVar(FormularC& f, ICalcEnviron* env);
    void ClearCalcBuffer();
    void ClearPCode();
    bool DeleteInputData();
    // Frees the bar array owned by a derived environment about to go.
    void dropBars(ICalcEnviron* e);
    void deleteContexts();
    // The formulas loaded for references, their contexts and records: loaded
    // afresh on the next run.
    void forgetReferencedFormulas();
    std::vector<FormularC*> allFormulas();
    void* numberCell(double value);
    void keepArray(double* p, size_t capacity);
    // A series the run writes in full up to bars before reading it.
    double* seriesWrittenFirst(int bars);
    // Frees the arrays of m_vCalcArray; with keepSpares, series of the
    // current size wait in m_vSpareSeries for the next run.
    void releaseArrays(bool keepSpares);
    void dropSpares();
    void dropArray(double* p, size_t capacity);
    // The fewest bars any live series or text series holds (SIZE_MAX with
    // none): an InputData that brings more bars leaves the arrays of the
    // last run at their old size.
    size_t arraysHold() const;
    void clearConstArgs();
    // A series holding value over count bars, passed for a number argument.
    double* constArgBlock(double value, int count);
    void createSlot(SymbolInfo* s, int slot, char kind);
    void bindParams(FormularC& f, ICalcEnviron* env);
    // Own formula, then every referenced formula: symbols, then parameters.
    void walkBuffers(const std::function<void(BufferSlot&)>& visit);
    // Loading (kernel_loading.cpp).
    // Sets m_nStoredGeneration: the generation of the stored code loaded,
    // 0 when the formula was compiled instead.
    bool loadOrCompile(short set, const char* code, const std::string& protectedSource);
    // Under the compiler lock (recursive; loadOrCompile holds it).
    bool compileAndLoad(short set, const char* code, const std::string& protectedSource);
    bool install(bool fromScript);
    void GenOutPut(FormularC& f);
    // Input (kernel_input.cpp).
    int inputData(int other, short period, short market, const char* code, long long from, long long to,
                  bool range, void* bars, int count, char adjust, void* extra, CalcDataInfo* info);
    int fetchBars(ICalcEnviron* e, const char* code, short market, short period, long long from, long long to,
                  int count, char adjust, void* extra, std::vector<tag_HISDAT>& out);
    void refreshOthers(long long from, long long to, bool range, char adjust, void* extra);
    ICalcEnviron* findEnv(const ICalcEnvKey& key);
    void NewCalcEnv(ICalcEnviron* source, SymbolInfo* s);
    ICalcEnviron* SwitchCalcEnviron(ICalcEnviron* env, SymbolInfo* s);
    void DuiQiPeriodData(SymbolInfo* s, ICalcEnviron* dest, ICalcEnviron* src);
    // Calls (kernel_calls.cpp).
    // False when s names a referenced formula that cannot run.
    bool CallNameIsFunc(SymbolInfo* s, ICalcEnviron* env, FormularC* caller, ICalcEnviron* callEnv, int bar);
    // A site >= 0 (the call's instruction) keeps the call's context and
    // result apart from other calls of the same text.
    bool callFunction(FormularC& caller, ICalcEnviron* env, SymbolInfo* a, SymbolInfo* b,
                      std::vector<SymbolInfo*>& pushed, int bar, int site = -1);
    bool callFormula(FormularC& caller, ICalcEnviron* env, SymbolInfo* a, std::vector<SymbolInfo*>& pushed,
                     int bar);
    bool referFormula(FormularC& caller, ICalcEnviron* env, SymbolInfo* a, SymbolInfo* c, int bar);
    bool IniFormular(ICalcEnviron* env, FormularC* caller, short set, const char* code, const char* args);
    // Remembers what a referenced formula was loaded from (rec null: none
    // was found).
    void noteReference(short set, const char* code, const SelfIndex* rec);
    // The referenced formulas are dropped, to be loaded again by the run,
    // once one of them was changed, deleted or stored anew in the catalogue
    // since it was loaded; true when they were dropped.
    bool dropChangedReferences();
    bool DirectCallFormular(ICalcEnviron* env, FormularC* caller, SymbolInfo* s, short set, const char* code,
                            const char* args, int bar);
    bool GetCachedFormularValue(ICalcEnviron* env, FormularC* caller, SymbolInfo* s, FormularC* f);
    CallFuncVal* SaveFuncContext(FormularC& caller, ICalcEnviron* env, SymbolInfo* result, SymbolInfo* func,
                                 const std::vector<SymbolInfo*>& args, int bar);
    void LoadSaveFuncValue(const CallFuncVal* v, SymbolInfo* s);
    // Calls fn as CallFunction does. In a whole-series call it tells the
    // plug-in which arguments are numbers (bits of numbers) when the function
    // reads that, and copies a price field of the own bars from the kernel's
    // column of it in place of calling a price function (series results).
    long invoke(ICalcEnviron* env, CalcFunction fn, unsigned n, void* result, void** args,
                unsigned long long numbers, bool seriesResult);
    // Writes price field f of the own bars to out[0 .. nDataNum), from the
    // column kept since the bars last changed; false without bars.
    bool copyPriceField(int f, double* out);
    bool priceColumnCurrent(int f) const;
    // Takes every price field used so far from the own bars, in one walk.
    void takePriceColumns();
    // The own bars changed: price columns must be taken again.
    void barsChanged() { ++m_nBarsVersion; }
    // Own bar index was written (before the bar count grows to cover it):
    // current columns take the one value.
    void ownBarWritten(int index);
    // Records why a referenced formula cannot run; always false.
    bool fail(const char* code);
    // Records a call whose arguments do not fit the function (damaged
    // stored code): the call is not made; always false.
    bool damagedCall(const FuncInfo& row);
    // Records that a run ended in an exception (of a function, when one was
    // being called); always false.
    bool runThrew(const char* what);
    void RefreshOutPutData(FormularC& f);
    // Recalculation (kernel_recalc.cpp). The whole run of ReCalc, also made
    // by UpdateData where one bar alone cannot give its result.
    bool recalcAll();
    // Whether the arrays hold, bar for bar, what a whole run over the bars
    // before index gave, so that a run over the changed or new last bar
    // index alone gives what a whole run over the bars would.
    bool oneBarHolds(int index) const;
    // After a whole run that succeeded: whether its state serves updates of
    // one bar (m_bOneBarReady), with the parameter values it used.
    void noteOneBarReady();
    // The run over bar index alone; false when it cannot stand for a whole
    // run (it failed, or loaded a referenced formula).
    bool runOneBar(int index);
    // Every series element index set to no value, as a whole run finds it.
    void clearBar(int index);
    // The values of the own formula's parameters, as the run used them.
    std::vector<std::string> paramValues() const;

    FormularC m_Formular;
    std::string m_strSrc;
    uint64_t m_nStoredGeneration = 0;
    uint8_t m_bNeedCalc = 1;
    int32_t m_nMaxAlloc = 0;
    std::vector<double*> m_vCalcArray;
    std::vector<size_t> m_vCalcCapacity;  // doubles held by each entry of m_vCalcArray
    std::vector<double*> m_vSpareSeries;
    size_t m_nSpareCapacity = 0;
    std::vector<char*> m_vStrArray;
    std::vector<size_t> m_vStrCapacity;  // texts held by each entry of m_vStrArray
    std::vector<HISDATAINFO> m_vHisDatInfo;
    std::vector<CalcDataInfo> m_vCalcDataInfo;
    std::map<FORMULAR_KEY, FormularC*> m_mapFormular;
    struct LoadedReference {
        short set;
        std::string code;
        const SelfIndex* record;  // null: not found when loaded
        std::string source;       // the record's source as loaded
    };
    std::vector<LoadedReference> m_vReferences;
    uint64_t m_nReferencesGeneration = 0;  // compiled-code generation last checked
    std::map<SymbolInfo*, FormularC*> m_mapSymFormular;
    std::map<CallFuncKey, CallFuncVal*> m_mapFuncContext;
    std::map<FORMULAR_KEY, FormularC*> m_mapFormularDone;
    std::map<CallFuncKey, CallFuncVal*> m_mapFuncDone;
    uint64_t m_nReserved = 0;
    int32_t m_nRunDepth = 0;
    std::map<ICalcEnvKey, ICalcEnviron*> m_mapCalcEnv;
    struct ConstArg {
        std::vector<double> values;  // m_nMaxAlloc + 300 doubles
        int count = 0;               // bars filled with the number
    };
    static constexpr size_t kMaxConstArgs = 64;
    std::map<uint64_t, ConstArg> m_mapConstArg;  // by the number's bytes
    std::vector<double> m_vNumberTemp;    // result of a number function
    uint8_t m_bCalcOK = 0;
    uint8_t m_bEncry = 0;
    std::deque<std::array<std::vector<double>, 3>> m_scratch;  // stable references
    std::string m_strRootDir;  // what pszRootDir points at
    // Price fields of the own bars as columns, kept from run to run while
    // the bars stay as they are (every change of them bumps the version).
    struct PriceColumn {
        std::vector<double> values;
        uint64_t version = 0;
        const tag_HISDAT* bars = nullptr;
        bool valid = false;
    };
    PriceColumn m_priceColumns[4];
    unsigned m_nPriceFieldsUsed = 0;  // bit per field ever asked for
    uint64_t m_nBarsVersion = 0;
    // After a whole run every formula of which allows it (RunPlan::oneBar):
    // UpdateData may compute the changed or new last bar alone.
    uint8_t m_bOneBarReady = 0;
    // Since the last whole run a reference reached back to the first bar
    // because of the bar count: a new bar changes earlier results.
    uint8_t m_bCountBound = 0;
    std::vector<std::string> m_vParamsRun;  // paramValues() of the last whole run
    int m_nCallingFunc = -1;  // registry index of the function being called
    uint8_t m_bRunThrew = 0;  // the last run ended in an exception
    std::string m_strMsgBeforeThrow;  // the load's message, back after a good run
};
