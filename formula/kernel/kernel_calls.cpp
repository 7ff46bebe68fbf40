// Calls of registry functions and referenced formulas, with their per-run
// caches.
#include "formula/kernel/ccalc_kernel.h"

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/code_helpers.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/text_protection.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"
#include "formula/kernel/pcode_values.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <cstdio>
#include <mutex>
#include <string>
#include <strings.h>

using namespace calvex;

namespace {

// The precision in each message limits the bytes taken from a name, so an overlong name cannot
// push out the rest of the text.
const char kMissingFormula[] = "引用的公式不存在: %.100s";
const char kCallDoesNotFit[] = "函数%.60s的参数不符";
const char kMissingLine[] = "引用的公式%.60s没有输出线: %.40s";

// Whether a call fits the function's row as the compiler makes it: the
// result of the row's kind, the number of arguments within what the row
// takes, a number or series where it takes one (a multiple result passes
// its first output, which must then be a series) and a text where it takes
// text. Damaged stored code may not fit, and the function would be handed
// what it cannot read or write.
bool callFits(const FuncInfo& row, const SymbolInfo* result, const std::vector<SymbolInfo*>& args) {
    if (result->cType != row.szParam[0])
        return false;
    const int n = std::max(0, int(strnlen(row.szParam, sizeof row.szParam)) - 1);
    // Both limits at zero mean exactly the n declared arguments. With n = 3, limits 2 and 0 allow
    // 2 to 3 arguments, and limits 1 and 5 allow 1 to 5.
    int lo = row.nMinParam, hi = row.nMaxParam;
    if (lo == 0 && hi == 0)
        lo = hi = n;
    else
        hi = std::max(n, hi);
    const int given = int(args.size());
    if (given < lo || given > hi || given > kMaxCallArgs)
        return false;
    // Only arguments with a declared kind are compared; those between n and hi are merely counted.
    for (int i = 0; i < given && i < n; ++i) {
        const char declared = row.szParam[i + 1];
        const SymbolInfo* a = args[size_t(i)];
        const char passed = a->cType == kTypeMulti ? a->szOutTypes[0] : a->cType;
        if (declared == kTypeNumber || declared == kTypeSeries) {
            if (a->cType == kTypeMulti ? passed != kTypeSeries : passed != kTypeNumber && passed != kTypeSeries)
                return false;
        } else if (declared == kTypeText || declared == kTypeTextSeries) {
            if (passed != kTypeText && passed != kTypeTextSeries)
                return false;
        }
    }
    return true;
}

// The names of a call's arguments, each followed by '|': the whole list,
// so calls share a remembered result only when every argument is the same.
std::string argumentText(const std::vector<SymbolInfo*>& args) {
    std::string text;
    for (const SymbolInfo* s : args) {
        // The length is bounded because a name may fill its field without an end mark.
        text.append(s->szName, strnlen(s->szName, sizeof s->szName));
        text += '|';
    }
    return text;
}

// The environment, the caller and the argument names are part of the key, so one formula used by
// two callers or with other arguments is loaded once for each. A null code or argument text counts
// as empty.
FORMULAR_KEY formulaKey(ICalcEnviron* env, FormularC* caller, short set, const char* code, const char* args) {
    FORMULAR_KEY key;
    key.nSet = set;
    copyField(key.szCode, sizeof key.szCode, code ? code : "");
    key.pEnv = env;
    key.pCaller = caller;
    key.strArgs = args ? args : "";
    return key;
}

bool hasJump(const FormularC& f) {
    return std::any_of(f.vPCodeData.begin(), f.vPCodeData.end(),
                       [](const P_Code& c) { return c.nOp == op::kJe || c.nOp == op::kJnt; });
}

// A line named in a reference (a number selects by position instead).
bool namesALine(const char* name) {
    // "MA1" names a line, while "12" and an empty name do not. At most 32 bytes are looked at.
    const size_t n = strnlen(name, 32);
    return n > 0 && std::any_of(name, name + n, [](char c) { return c < '0' || c > '9'; });
}

// Output of f named name (ignoring case), else its first; null when none.
const OutVarInfo* selectOutput(const FormularC& f, const char* name, bool& named) {
    // named tells the two cases apart: false with a result means that the first output stands in
    // for a name not found. The pointer leads into f.vOutput and lasts only until that list
    // changes.
    named = false;
    for (const OutVarInfo& o : f.vOutput)
        if (name && *name && strcasecmp(o.szName, name) == 0) {
            named = true;
            return &o;
        }
    return f.vOutput.empty() ? nullptr : &f.vOutput.front();
}

}  // namespace

// Brings a symbol that names a function or formula without arguments up to the current bar, so its
// value can be read. Other symbols need nothing and return true. False means the run has to stop,
// with the reason left in the main formula's message.
bool CCalcKernel::CallNameIsFunc(SymbolInfo* s, ICalcEnviron* e, FormularC* caller, ICalcEnviron* callEnv, int bar) {
    if ((s->cRefKind != kRefFunction && s->cRefKind != kRefFormula) || s->nGivenArgs != 0)
        return true;
    if (refersOther(s))
        callEnv = SwitchCalcEnviron(callEnv, s);
    if (s->cRefKind == kRefFunction) {
        // A run index at or past the current bar means the value is already there.
        if (s->nRunIndex >= callEnv->nCurPos || s->nFuncIndex >= g_aRawFunc.size())
            return true;
        const FuncInfo& fn = g_aRawFunc[s->nFuncIndex];
        if (!fn.pfnFunc)
            return true;
        if (!callFits(fn, s, {}))
            return damagedCall(fn);
        // Functions of kind 1 are called in a whole run or at the last bar: stepping through 100
        // bars, only position 99 calls them.
        if (fn.cCalcKind == 1 && !callEnv->bWholeCalc && callEnv->nCurPos != callEnv->nDataNum - 1)
            return true;
        // No arguments were given, so the function sees null for each one it declares.
        void* args[kMaxCallArgs] = {};
        const unsigned n = unsigned(std::max<int>(s->nGivenArgs, s->nNeedArgs));
        const CallingFunction calling(m_nCallingFunc, s->nFuncIndex);
        if (s->cType == kTypeMulti) {
            void* outputs[kSlotCount];
            std::memcpy(outputs, s->value, sizeof outputs);
            CallFunctionMulti(callEnv, fn.pfnFunc, n, outputs, args);
        } else if (s->cType == kTypeNumber) {
            // The function gets a full-length scratch series for a number result, and the first
            // element is taken back. It starts out as the present value, which stays if the
            // function writes nothing.
            m_vNumberTemp.assign(size_t(m_nMaxAlloc + kCalcReserve), symbolNumber(s));
            CallFunction(callEnv, fn.pfnFunc, n, m_vNumberTemp.data(), args);
            setSymbolNumber(s, m_vNumberTemp[0]);
        } else if (void* result = slotOf(s, 0)) {
            invoke(callEnv, fn.pfnFunc, n, result, args, 0, s->cType == kTypeSeries);
        }
    } else {
        // In a step run the formula is run again even when this bar is done; only a whole run may
        // skip it.
        if (callEnv->bWholeCalc && s->nRunIndex >= callEnv->nCurPos)
            return true;
        // A formula that cannot run fails the run that needs it.
        if (!DirectCallFormular(callEnv, caller, s, s->nSet, s->szRefName, "", bar))
            return false;
    }
    // Set after success only, so a call that failed is not taken for done.
    s->nRunIndex = callEnv->nCurPos;
    DuiQiPeriodData(s, e, callEnv);
    return true;
}

// Calls the function named by b with the pushed arguments and puts its result into a. Results of
// this run are looked up in m_mapFuncDone first; otherwise the prepared context is taken from
// m_mapFuncContext, or made on the first call. Without a result symbol there is nothing to do.
bool CCalcKernel::callFunction(FormularC& caller, ICalcEnviron* e, SymbolInfo* a, SymbolInfo* b,
                               std::vector<SymbolInfo*>& pushed, int bar, int site) {
    if (!a)
        return true;
    ICalcEnviron* callEnv = refersOther(a) ? SwitchCalcEnviron(e, a) : e;
    CallFuncKey key;
    key.nFuncIndex = b->nFuncIndex;
    key.pEnv = callEnv;
    key.pCaller = &caller;
    key.strArgs = argumentText(pushed);
    // A site number keeps the call from sharing: arguments "C|N|" at site 7 give "C|N|@7", which
    // matches no other site.
    if (site >= 0)  // the names' text ends in '|', so no shared key looks like this
        key.strArgs += '@' + std::to_string(site);
    auto done = m_mapFuncDone.find(key);
    if (done != m_mapFuncDone.end()) {
        LoadSaveFuncValue(done->second, a);
        DuiQiPeriodData(a, e, callEnv);
        return true;
    }
    auto found = m_mapFuncContext.find(key);
    CallFuncVal* v = found != m_mapFuncContext.end() ? found->second : nullptr;
    if (!v) {
        // The pointer stays guarded until the map holds it, so a failing insertion frees the
        // context. From then on deleteContexts frees it.
        std::unique_ptr<CallFuncVal> made(SaveFuncContext(caller, callEnv, a, b, pushed, bar));
        m_mapFuncContext[key] = made.get();
        v = made.release();
    }
    // Without a function the result symbol keeps its value and the run goes on.
    if (!v->pfnFunc)
        return true;
    if (!v->bArgsFit)
        return damagedCall(g_aRawFunc[b->nFuncIndex]);
    void* args[kMaxCallArgs] = {};
    unsigned long long numbers = 0;
    // The argument symbols are brought up to date first, as the context only remembers where their
    // buffers are.
    for (int k = std::min(v->nArgs, kMaxCallArgs) - 1; k >= 0; --k) {
        if (size_t(k) < v->vArgSym.size() && !CallNameIsFunc(v->vArgSym[size_t(k)], e, &caller, callEnv, bar))
            return false;
        args[k] = v->pArgs[k];
        // Functions read arguments bar by bar, so a plain number is passed as a series holding it
        // at each bar.
        if (v->vIsConst[size_t(k)] && size_t(k) < v->vArgSym.size()) {
            args[k] = constArgBlock(symbolNumber(v->vArgSym[size_t(k)]), callEnv->nDataNum);
            // Bit k marks argument k as a constant: arguments 1 and 2 give 2 + 4 = 6. Arguments
            // from 64 on have no bit and are passed without the mark.
            if (k < 64)
                numbers |= 1ull << k;
        }
    }
    const CallingFunction calling(m_nCallingFunc, b->nFuncIndex);
    if (v->cType == kTypeMulti)
        CallFunctionMulti(v->pEnv, v->pfnFunc, unsigned(v->nArgs), v->pOutSlots, args);
    else
        invoke(v->pEnv, v->pfnFunc, unsigned(v->nArgs), v->pResult, args, numbers, v->cType == kTypeSeries);
    // A number result was written to the scratch series; its first element is the value.
    if (v->cType == kTypeNumber && !v->vTemp.empty())
        v->dValue = v->vTemp[0];
    LoadSaveFuncValue(v, a);
    DuiQiPeriodData(a, e, callEnv);
    // Recorded only here, after the call went through, so a failed one is not remembered as done.
    m_mapFuncDone[key] = v;
    return true;
}

// Calls one function, taking short cuts only at the start of a whole run: a plain price series is
// copied from a column, and constant arguments are announced to functions that ask for it. Other
// calls go straight to the function.
long CCalcKernel::invoke(ICalcEnviron* env, CalcFunction fn, unsigned n, void* result, void** args,
                         unsigned long long numbers, bool seriesResult) {
    if (!env->bWholeCalc || env->nCurPos > 0)
        return CallFunction(env, fn, n, result, args);
    const CallTraits traits = callTraits(fn);
    // The field is stored plus one, so 0 means no price function and 1 means field 0.
    const unsigned long field = (traits.bits & kCalcTraitPriceMask) >> kCalcTraitPriceShift;
    // The columns are taken from this kernel's own bars, so a derived environment may not use
    // them. When the copy is refused, the normal call below does the work.
    if (field != 0 && seriesResult && n == 0 && env == CCalcKernel::env() &&
        copyPriceField(int(field - 1), static_cast<double*>(result)))
        return 0;
    if (!traits.numbers || numbers == 0)
        return CallFunction(env, fn, n, result, args);
    // The announcement ends with the call, also when the call throws.
    struct Announced {
        ExternCalcNumberArgsFn numbers;
        ~Announced() { numbers(nullptr, 0, 0); }
    } announced{traits.numbers};
    traits.numbers(args, n, numbers);
    return CallFunction(env, fn, n, result, args);
}

bool CCalcKernel::priceColumnCurrent(int f) const {
    // The version shows changed bars, the pointer a replaced array and the length a changed bar
    // count; a column failing one of these tests must be taken again.
    const PriceColumn& c = m_priceColumns[f];
    return c.valid && c.version == m_nBarsVersion && c.bars == pHisDat && pHisDat &&
           c.values.size() == size_t(nDataNum > 0 ? int{nDataNum} : 0);
}

void CCalcKernel::takePriceColumns() {
    if (!pHisDat || nDataNum <= 0)
        return;
    const size_t n = size_t(nDataNum);
    // Every field asked for since the kernel began, in one walk over the
    // bars (88-byte records: the walk costs the same for one field or four).
    double* columns[4] = {};
    for (int k = 0; k < 4; ++k) {
        PriceColumn& c = m_priceColumns[k];
        // A field not asked for so far, or still current, keeps a null column, and the walk below
        // skips it.
        if (!(m_nPriceFieldsUsed & (1u << k)) || priceColumnCurrent(k))
            continue;
        c.values.resize(n);
        columns[k] = c.values.data();
        c.version = m_nBarsVersion;
        c.bars = pHisDat;
        c.valid = true;
    }
    const tag_HISDAT* bars = pHisDat;
    for (size_t j = 0; j < n; ++j) {
        const tag_HISDAT& b = bars[j];
        if (columns[kCalcPriceOpen])
            columns[kCalcPriceOpen][j] = b.dOpen;
        if (columns[kCalcPriceHigh])
            columns[kCalcPriceHigh][j] = b.dHigh;
        if (columns[kCalcPriceLow])
            columns[kCalcPriceLow][j] = b.dLow;
        if (columns[kCalcPriceClose])
            columns[kCalcPriceClose][j] = b.dClose;
    }
}

void CCalcKernel::ownBarWritten(int index) {
    // Columns current before the write follow it; others are taken again.
    const int count = nDataNum > 0 ? int{nDataNum} : 0;
    // Runs after the bar is stored but before nDataNum is raised for an appended one. With 120
    // bars, index 120 appends to a column of 120 values, which then fits the new count; index 119
    // overwrites the last value.
    for (int k = 0; k < 4; ++k) {
        PriceColumn& c = m_priceColumns[k];
        if (!priceColumnCurrent(k) || index < 0 || index > count || !pHisDat) {
            // The next copyPriceField then takes the whole column again.
            c.valid = false;
            continue;
        }
        const tag_HISDAT& b = pHisDat[index];
        const double v = k == kCalcPriceOpen ? b.dOpen : k == kCalcPriceHigh ? b.dHigh
                                                     : k == kCalcPriceLow ? b.dLow : b.dClose;
        if (index == count)
            c.values.push_back(v);
        else
            c.values[size_t(index)] = v;
    }
}

bool CCalcKernel::copyPriceField(int f, double* out) {
    // False makes invoke call the function itself, so a field out of range or missing bars are
    // left to it.
    if (f < 0 || f >= 4 || !pHisDat || nDataNum <= 0)
        return false;
    // Marked before the columns are taken, because takePriceColumns skips fields that are not
    // marked.
    m_nPriceFieldsUsed |= 1u << f;
    if (!priceColumnCurrent(f))
        takePriceColumns();
    std::memcpy(out, m_priceColumns[f].values.data(), sizeof(double) * size_t(nDataNum));
    return true;
}

// Prepares all that repeated calls of one function need: its address, where the arguments lie and
// where the result goes. It does not call that function. The buffer pointers hold only until
// buffers move, so resizing deletes the contexts. An index outside the registry gives a context
// without a function, which callFunction passes over.
CallFuncVal* CCalcKernel::SaveFuncContext(FormularC& caller, ICalcEnviron* e, SymbolInfo* result, SymbolInfo* func,
                                          const std::vector<SymbolInfo*>& args, int bar) {
    std::unique_ptr<CallFuncVal> made(new CallFuncVal);
    CallFuncVal* v = made.get();
    if (func->nFuncIndex >= g_aRawFunc.size())
        return made.release();
    const FuncInfo& row = g_aRawFunc[func->nFuncIndex];
    v->nArgs = std::max(0, int(strnlen(row.szParam, sizeof row.szParam)) - 1);
    v->pfnFunc = row.pfnFunc;
    if (!v->pfnFunc)
        return made.release();
    v->vArgSym = args;
    v->bArgsFit = callFits(row, result, args);
    v->vIsConst.assign(size_t(v->nArgs), 0);
    for (int c = std::min(v->nArgs, kMaxCallArgs) - 1; c >= 0; --c) {
        if (size_t(c) >= args.size())
            continue;
        SymbolInfo* arg = args[size_t(c)];
        // Run before the slot is read, because calling a formula replaces the pointer in the
        // symbol. callFunction makes the same call again and checks its result there.
        CallNameIsFunc(arg, e, &caller, e, bar);
        const char t = arg->cType;
        if (t == kTypeSeries || t == kTypeText || t == kTypeTextSeries || t == kTypeMulti)
            v->pArgs[c] = slotOf(arg, 0);
        else
            v->vIsConst[size_t(c)] = 1;
    }
    v->cType = result->cType;
    if (v->cType == kTypeMulti) {
        // The context keeps its own copy of the output pointers, and the function is handed that
        // copy.
        v->pResult = v->pOutSlots;
        std::memcpy(v->pOutSlots, result->value, sizeof v->pOutSlots);
    } else if (v->cType == kTypeNumber) {
        v->dValue = symbolNumber(result);
        v->vTemp.assign(size_t(m_nMaxAlloc + kCalcReserve), 0.0);
        // The bars of the environment start with the symbol's present number, the reserve beyond
        // them with 0.
        std::fill_n(v->vTemp.begin(), std::max(0, std::min(int{e->nDataNum}, int(v->vTemp.size()))), v->dValue);
        v->pResult = v->vTemp.data();
    } else {
        v->pResult = slotOf(result, 0);
    }
    v->pEnv = e;
    if (refersOther(result)) {
        v->bOtherEnv = 1;
        v->pEnv = SwitchCalcEnviron(e, result);
    }
    return made.release();
}

// A series is handed over by pointer, not copied, so symbols whose calls share a key also share
// one series.
void CCalcKernel::LoadSaveFuncValue(const CallFuncVal* v, SymbolInfo* s) {
    s->cType = v->cType;
    if (v->cType == kTypeMulti)
        std::memcpy(s->value, v->pOutSlots, sizeof v->pOutSlots);
    else if (v->cType == kTypeNumber)
        setSymbolNumber(s, v->dValue);
    else
        setSlot(s, 0, v->pResult);
}

// Runs a referenced formula with the pushed arguments and gives its chosen line to a. The formula
// must be loaded first, as its parameter records take the arguments, and they must be filled
// before DirectCallFormular, which passes them on to the symbols.
bool CCalcKernel::callFormula(FormularC& caller, ICalcEnviron* e, SymbolInfo* a, std::vector<SymbolInfo*>& pushed,
                              int bar) {
    ICalcEnviron* callEnv = refersOther(a) ? SwitchCalcEnviron(e, a) : e;
    const std::string args = argumentText(pushed);
    const FORMULAR_KEY key = formulaKey(callEnv, &caller, a->nSet, a->szRefName, args.c_str());
    auto done = m_mapFormularDone.find(key);
    if (done != m_mapFormularDone.end()) {
        // An equal call has already run the formula, so only its line is read again.
        GetCachedFormularValue(callEnv, &caller, a, done->second);
        DuiQiPeriodData(a, e, callEnv);
        return true;
    }
    if (!IniFormular(callEnv, &caller, a->nSet, a->szRefName, args.c_str()))
        return false;
    FormularC* f = m_mapFormular[key];
    if (a->cType == kTypeSeries) {
        double* own = seriesOf(a);
        CheckDoubleArray(own);
        setSlot(a, 0, own);
    }
    std::vector<ParamInfoEx*> params;
    for (ParamInfoEx* p : f->vParam)
        if (adjustable(p))
            params.push_back(p);
    // Arguments go to the adjustable parameters in order. With three parameters and two arguments,
    // the third keeps its value; surplus arguments are ignored.
    for (size_t j = 0; j < params.size() && j < pushed.size(); ++j) {
        SymbolInfo* arg = pushed[j];
        if (!CallNameIsFunc(arg, e, &caller, callEnv, bar))
            return false;
        ParamInfoEx* p = params[j];
        if (arg->cType == kTypeSeries) {
            // The record borrows the argument's series, and bindParams copies it when the
            // formula's storage is set up.
            setParamSeries(p, seriesOf(arg));
        } else if (arg->cType == kTypeText || arg->cType == kTypeTextSeries) {
            const char* text = static_cast<const char*>(slotOf(arg, 0));
            copyField(p->szText, sizeof p->szText, text ? text : "");
            setParamTextPtr(p, text);
        } else {
            // Any other kind is passed as one number, read at the current bar of the environment
            // the formula runs in.
            p->dValue = toDouble(callEnv->nCurPos, arg);
        }
    }
    if (!DirectCallFormular(callEnv, &caller, a, a->nSet, a->szRefName, args.c_str(), bar))
        return false;
    DuiQiPeriodData(a, e, callEnv);
    m_mapFormularDone[key] = f;
    return true;
}

// Gives a the line of the formula that c stands for. CallNameIsFunc runs the formula and leaves it
// in m_mapSymFormular; when c has no entry there, a keeps its value and the run goes on.
bool CCalcKernel::referFormula(FormularC& caller, ICalcEnviron* e, SymbolInfo* a, SymbolInfo* c, int bar) {
    ICalcEnviron* callEnv = refersOther(a) ? SwitchCalcEnviron(e, a) : e;
    // The referenced formula runs over the bars of this run: all of them in
    // a whole-series run.
    if (!CallNameIsFunc(c, e, &caller, callEnv, bar))
        return false;
    auto it = m_mapSymFormular.find(c);
    if (it == m_mapSymFormular.end())
        return true;
    if (!GetCachedFormularValue(callEnv, &caller, a, it->second))
        return false;
    DuiQiPeriodData(a, e, callEnv);
    return true;
}

// Loads a referenced formula under its key, from compiled code if there is any, else by compiling
// its source. On failure the entry stays in the map with a null pIndex, so asking again fails
// without another attempt.
bool CCalcKernel::IniFormular(ICalcEnviron* e, FormularC* caller, short set, const char* code, const char* args) {
    const FORMULAR_KEY key = formulaKey(e, caller, set, code, args);
    if (m_mapFormular.count(key))
        return m_mapFormular[key]->pIndex != nullptr || fail(code);
    std::unique_ptr<FormularC> made(new FormularC);
    FormularC* f = made.get();
    m_mapFormular[key] = f;
    made.release();
    CCalvexCompiler* compiler = CCalvexCompiler::GetInstance();
    std::lock_guard<CCalvexCompiler> hold(*compiler);  // takes g_gsLock first
    SelfIndex* rec = isFormulaSet(set) ? findLiveRecord(set, code) : nullptr;
    // A formula not found is noted too, with a null record, so that storing it later counts as a
    // change.
    noteReference(set, code, rec);
    if (!rec)
        return fail(code);
    f->pIndex = rec;
    // From here on code is the spelling of the record. It points into stored, which must therefore
    // live to the end of the method.
    const std::string stored = rec->code;
    code = stored.c_str();
    const std::string text = rec->source && *rec->source ? fromMemoryForm(rec->source) : std::string();
    f->llKey = formulaContainerKey(set, code);
    std::string message;
    // The source is compiled only when no stored code can be loaded; the fresh code is then stored
    // and read back by the same key.
    if (!compiler->ELF2FromularC(set, code, f->llKey, *f)) {
        WEXAELFHeader* c = nullptr;
        char err[256] = {};
        if (text.empty() || !compiler->GenIRCode(set, code, text.c_str(), &c, err, &m_Formular.bStepCalc)) {
            f->pIndex = nullptr;
            m_Formular.strMsg = err;
            return false;
        }
        message = err;
        compiler->CompressELF(c);
        compiler->CreateELFFile(c);
        compiler->ELF2FromularC(set, code, f->llKey, *f);
    }
    // Set on the main formula, because InitialCalcVar reads its flag to decide how the whole run
    // goes.
    if (hasJump(*f))
        m_Formular.bStepCalc = 1;
    m_Formular.strMsg = message;
    // Emptied first, so that the lists built next do not add to what the loaded code brought.
    f->vOutput.clear();
    f->vOut2Sym.clear();
    f->vRegParam.clear();
    compiler->LoadFromStaticCode(f);
    GenOutPut(*f);
    return true;
}

void CCalcKernel::noteReference(short set, const char* code, const SelfIndex* rec) {
    // The generation is taken with the first reference, so a change made while the others load is
    // still noticed.
    if (m_vReferences.empty())
        m_nReferencesGeneration = CCalvexCompiler::containerGeneration();
    m_vReferences.push_back({set, code ? code : "", rec, rec && rec->source ? rec->source : ""});
}

// Returns true when the referenced formulas were dropped and have to be loaded again.
bool CCalcKernel::dropChangedReferences() {
    // Every change of a formula's definition in the catalogue (stored again,
    // loaded again from its store, deleted) changes the compiled code's
    // generation: only then are the records looked at.
    const uint64_t generation = CCalvexCompiler::containerGeneration();
    if (m_vReferences.empty() || generation == m_nReferencesGeneration)
        return false;
    // Stored even when nothing here has changed, so a change to some unrelated formula costs one
    // comparison only.
    m_nReferencesGeneration = generation;
    bool changed = false;
    {
        std::lock_guard<CCalvexCompiler> hold(*CCalvexCompiler::GetInstance());
        for (const LoadedReference& r : m_vReferences) {
            const SelfIndex* rec = findLiveRecord(r.set, r.code.c_str());
            // A replaced, added or deleted record shows in the pointer, and one edited in place
            // shows in the saved source text.
            if (rec != r.record || (rec && r.source != (rec->source ? rec->source : ""))) {
                changed = true;
                break;
            }
        }
    }
    if (!changed)
        return false;
    forgetReferencedFormulas();
    // The results came from the old definitions, so a one-bar update may not build on them.
    m_bOneBarReady = 0;
    return true;
}

// The maps and contexts that refer to the formulas are emptied together with them. Clearing
// m_vReferences makes the next noteReference take a new generation.
void CCalcKernel::forgetReferencedFormulas() {
    m_mapSymFormular.clear();
    m_mapFormularDone.clear();
    deleteContexts();
    for (auto& entry : m_mapFormular)
        delete entry.second;
    m_mapFormular.clear();
    m_vReferences.clear();
}

bool CCalcKernel::damagedCall(const FuncInfo& row) {
    char text[256];
    std::snprintf(text, sizeof text, kCallDoesNotFit, row.pszName ? row.pszName : "");
    // The message goes to the main formula, also when the call stands in a referenced one; the
    // false result can be returned as it is.
    m_Formular.strMsg = text;
    return false;
}

bool CCalcKernel::fail(const char* code) {
    char text[256];
    std::snprintf(text, sizeof text, kMissingFormula, code ? code : "");
    m_Formular.strMsg = text;
    return false;
}

// Loads the formula if needed, sets up its storage, runs its code and gives the chosen output to
// s. The order matters: the code needs the buffers, and the outputs are right only after the run.
bool CCalcKernel::DirectCallFormular(ICalcEnviron* e, FormularC* caller, SymbolInfo* s, short set, const char* code,
                                     const char* args, int bar) {
    const FORMULAR_KEY key = formulaKey(e, caller, set, code, args);
    if (!IniFormular(e, caller, set, code, args))
        return false;
    FormularC* f = m_mapFormular[key];
    if (!f->pIndex)
        return false;
    InitialCalcVar(*f, e);
    if (!DirectExcutePCode(*f, e, bar))
        return false;
    ++f->nCallCount;
    RefreshOutPutData(*f);
    bool named = false;
    // The bytes of pData are copied, so for a series s then points at the formula's own values. A
    // name not found takes the first output here.
    if (const OutVarInfo* o = selectOutput(*f, s->szOutName, named))
        std::memcpy(s->value, o->pData, sizeof o->pData);
    // This link is how referFormula finds the formula from the symbol.
    m_mapSymFormular[s] = f;
    return true;
}

bool CCalcKernel::GetCachedFormularValue(ICalcEnviron*, FormularC*, SymbolInfo* s, FormularC* f) {
    if (!f || !f->pIndex)
        return false;
    // The buffers may have changed since the formula ran, so the outputs are refreshed before one
    // is chosen.
    RefreshOutPutData(*f);
    bool named = false;
    const OutVarInfo* o = selectOutput(*f, s->szOutName, named);
    // A line the formula does not have is never read as its first.
    if (!named && namesALine(s->szOutName)) {
        char text[256];
        std::snprintf(text, sizeof text, kMissingLine, f->pIndex->code, s->szOutName);
        m_Formular.strMsg = text;
        return false;
    }
    if (o)
        std::memcpy(s->value, o->pData, sizeof o->pData);
    // Reached with an empty name or one made of digits. s then holds the first output, and the
    // link lets referFormula find f through it.
    if (!named)
        m_mapSymFormular[s] = f;
    return true;
}
