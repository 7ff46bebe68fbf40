// Loading and compiling formulas into the kernel.
#include "formula/kernel/ccalc_kernel.h"

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/output_lines.h"
#include "formula/compiler/text_protection.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"
#include "formula/kernel/run_plan.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

using namespace calvex;

namespace {

const char kCompiled[] = "编译成功!";
const char kNoCode[] = "没有公式源码，也没有编译结果!";

std::string plainSource(const char* protectedText) {
    if (!protectedText || !*protectedText)
        return {};
    std::lock_guard<std::recursive_mutex> hold(g_gsLock);
    return fromMemoryForm(protectedText);
}

bool hasConditionalJump(const FormularC& f) {
    return std::any_of(f.vPCodeData.begin(), f.vPCodeData.end(),
                       [](const P_Code& c) { return c.nOp == op::kJe || c.nOp == op::kJnt; });
}

// Stored code this thread copied last, by container key, valid while no
// container changed: kernels made one per stock load the same formula again
// and again, and then need no lock at all. Beside the code, the run plan
// made from it, valid while the function list stays the same.
class StoredCodeCache {
public:
    const std::vector<char>* find(uint64_t key, uint64_t generation) {
        Entry* e = entry(key, generation);
        return e ? &e->bytes : nullptr;
    }
    void keep(uint64_t key, uint64_t generation, const std::vector<char>& bytes) {
        if (generation != m_generation || m_entries.size() >= kKept) {
            m_entries.clear();
            m_generation = generation;
        }
        m_entries[key] = Entry{bytes, nullptr, 0};
    }
    // The plan of the kept code of key loaded into f, made once; null when
    // that code is no longer kept.
    std::shared_ptr<const RunPlan> plan(uint64_t key, uint64_t generation, const FormularC& f) {
        Entry* e = entry(key, generation);
        if (!e)
            return nullptr;
        const unsigned functions = functionListGeneration();
        if (!e->plan || e->functions != functions || !e->plan->fits(f)) {
            e->plan = std::make_shared<const RunPlan>(makeRunPlan(f));
            e->functions = functions;
        }
        return e->plan;
    }

private:
    struct Entry {
        std::vector<char> bytes;
        std::shared_ptr<const RunPlan> plan;
        unsigned functions;  // the function list's generation the plan was made in
    };
    Entry* entry(uint64_t key, uint64_t generation) {
        if (generation != m_generation) {
            m_entries.clear();
            m_generation = generation;
        }
        auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : &it->second;
    }

    static constexpr size_t kKept = 16;
    uint64_t m_generation = 0;
    std::map<uint64_t, Entry> m_entries;
};

StoredCodeCache& storedCode() {
    thread_local StoredCodeCache cache;
    return cache;
}

void initOutput(OutVarInfo& out) {
    std::memset(&out, 0, sizeof out);
    const int32_t sound = kDefaultSound;
    std::memcpy(out.extInfo + 62, &sound, sizeof sound);
}

}  // namespace

bool CCalcKernel::ChangeFormular(short set, const char* code) {
    if (!isFormulaSet(set) || !code)
        return false;
    std::string stored;  // the catalogue's spelling keys its compiled code
    {
        // The record changes under this lock when another kernel compiles
        // the formula.
        std::lock_guard<CCalvexCompiler> hold(*CCalvexCompiler::GetInstance());
        const SelfIndex* rec = findLiveRecord(set, code);
        if (!rec)
            return false;
        m_strSrc = rec->source ? rec->source : "";
        stored = rec->code;
    }
    m_bNeedCalc = 1;
    nFormulaSet = set;
    pszFormulaCode = code;
    m_Formular.bLoaded = 0;
    ClearPCode();
    m_Formular.llKey = formulaContainerKey(set, code);
    if (!loadOrCompile(set, stored.c_str(), m_strSrc) || !install(false))
        return false;
    // Kernels loading the same stored code share its plan.
    if (m_nStoredGeneration)
        m_Formular.pPlan = storedCode().plan(m_Formular.llKey, m_nStoredGeneration, m_Formular);
    return true;
}

// Stored code first; the source is compiled and stored when there is none
// (only then is it decrypted). Finding the stored code and compiling hold
// the compiler lock (and with it the catalogue lock) in one stretch, so
// kernels loading the same formula at once compile it once.
bool CCalcKernel::loadOrCompile(short set, const char* code, const std::string& protectedSource) {
    CCalvexCompiler* compiler = CCalvexCompiler::GetInstance();
    m_nStoredGeneration = 0;
    const uint64_t current = CCalvexCompiler::containerGeneration();
    if (const std::vector<char>* kept = storedCode().find(m_Formular.llKey, current))
        if (compiler->UnpackELF(*kept, m_Formular)) {
            m_nStoredGeneration = current;
            return true;
        }
    std::vector<char> stored;
    uint64_t generation = 0;
    {
        // Kernels of several threads load the same stored code: only the
        // copy of its bytes needs the lock, not unpacking them.
        std::lock_guard<CCalvexCompiler> hold(*compiler);
        if (!compiler->CopyELF(set, code, m_Formular.llKey, stored))
            return compileAndLoad(set, code, protectedSource);
        generation = CCalvexCompiler::containerGeneration();
    }
    if (compiler->UnpackELF(stored, m_Formular)) {
        storedCode().keep(m_Formular.llKey, generation, stored);
        m_nStoredGeneration = generation;
        return true;
    }
    // Stored code that cannot be used (damaged, or calling a function no
    // longer registered) is compiled afresh from the source.
    std::lock_guard<CCalvexCompiler> hold(*compiler);
    compiler->FreeELFBuffer(set, code);
    return compileAndLoad(set, code, protectedSource);
}

// Compiles, stores and loads the source; the caller holds the compiler lock.
bool CCalcKernel::compileAndLoad(short set, const char* code, const std::string& protectedSource) {
    CCalvexCompiler* compiler = CCalvexCompiler::GetInstance();
    std::lock_guard<CCalvexCompiler> hold(*compiler);
    const std::string text = plainSource(protectedSource.c_str());
    if (text.empty()) {
        m_Formular.strMsg = kNoCode;
        return false;
    }
    WEXAELFHeader* c = nullptr;
    char err[256] = {};
    if (!compiler->GenIRCode(set, code, text.c_str(), &c, err, &m_Formular.bStepCalc)) {
        m_Formular.strMsg = err;
        return false;
    }
    compiler->CompressELF(c);
    compiler->CreateELFFile(c);
    if (compiler->ELF2FromularC(set, code, m_Formular.llKey, m_Formular))
        return true;
    m_Formular.strMsg = kNoCode;
    return false;
}

bool CCalcKernel::ComplileFormular(short set, const char* code, const char* src) {
    if (!src || !code)
        return false;
    m_bNeedCalc = 1;
    const std::string text = plainSource(src);
    nFormulaSet = set;
    pszFormulaCode = code;
    m_Formular.bLoaded = 0;
    ClearPCode();
    m_Formular.llKey = formulaContainerKey(set, code);
    CCalvexCompiler* compiler = CCalvexCompiler::GetInstance();
    {
        // Another kernel compiling the same code replaces (and frees) the
        // container kept under its key: hold the lock until it is unpacked.
        std::lock_guard<CCalvexCompiler> hold(*compiler);
        WEXAELFHeader* c = nullptr;
        char err[256] = {};
        const bool ok = compiler->GenIRCode(set, code, text.c_str(), &c, err, &m_Formular.bStepCalc);
        m_Formular.strMsg = err;
        if (!ok)
            return false;
        compiler->CompressELF(c);
        compiler->CreateELFFile(c);
        if (!compiler->ELF2FromularC(set, code, m_Formular.llKey, m_Formular))
            return false;
    }
    return install(false);
}

bool CCalcKernel::SetFormularScript(const char* script) {
    if (!script)
        return false;
    m_bNeedCalc = 1;
    nFormulaSet = 0;
    pszFormulaCode = "";
    m_Formular.bLoaded = 0;
    ClearPCode();
    char err[256] = {};
    const bool ok =
        CCalvexCompiler::GetInstance()->GenIRCodeNoSave(&m_Formular, script, err, &m_Formular.bStepCalc);
    m_Formular.strMsg = err;
    if (!ok)
        return false;
    return install(true);
}

bool CCalcKernel::install(bool fromScript) {
    if (!fromScript)
        CCalvexCompiler::GetInstance()->LoadFromStaticCode(&m_Formular);
    // Stored code carries no step report: the program itself decides.
    m_Formular.bStepCalc = hasConditionalJump(m_Formular) ? 1 : 0;
    bWholeCalc = m_Formular.bStepCalc ? 0 : 1;
    m_bCalcOK = 0;
    m_Formular.nRunCounter = 0;
    m_nRunDepth = 0;
    m_Formular.vOutput.clear();
    m_Formular.vOut2Sym.clear();
    m_Formular.vRegParam.clear();
    m_vCalcDataInfo.clear();
    m_Formular.bLoaded = 1;
    for (SymbolInfo* s : m_Formular.vSymbol)
        NewCalcEnv(env(), s);
    m_bCalcOK = 1;
    GenOutPut(m_Formular);
    m_Formular.strMsg = kCompiled;
    notifyPlugins(env(), kKernelChanged, kChangedFormula, 0);
    m_bEncry = 1;
    return true;
}

void CCalcKernel::GenOutPut(FormularC& f) {
    for (const SymbolInfo* s : f.vSymbol) {
        const CalcDataInfo d = dataInfoOf(s);
        if (std::none_of(m_vCalcDataInfo.begin(), m_vCalcDataInfo.end(),
                         [&](const CalcDataInfo& x) { return sameCalcData(x, d); }))
            m_vCalcDataInfo.push_back(d);
    }
    int n = 1;
    for (size_t i : outputLinePositions(f.vSymbol)) {
        SymbolInfo* s = f.vSymbol[i];
        OutVarInfo out;
        initOutput(out);
        out.cType = s->cType;
        out.cDrawKind = s->bDraw ? 1 : 0;
        const ExtSymbolInfo* ext = nullptr;
        for (size_t j = i; j < f.vSymbol.size() && f.vSymbol[j]->nStmtNo == s->nStmtNo; ++j) {
            const int32_t e = extIndex(f.vSymbol[j]);
            if (e >= 1 && size_t(e) <= f.vExtSymbol.size())
                ext = &f.vExtSymbol[size_t(e - 1)];
        }
        if (s->cClass != kClassDrawCopy)
            for (const SymbolInfo* o : f.vSymbol)
                if (o->nStmtNo == s->nStmtNo && o->bDraw)
                    out.cDrawKind = 2;
        if (ext)
            std::memcpy(out.extInfo, ext, sizeof out.extInfo);
        out.nLineNo = s->nStmtNo;
        std::snprintf(out.szName, sizeof out.szName, "%.125s", outputLineName(*s, n).c_str());
        std::memcpy(out.szOutTypes, s->szOutTypes, sizeof out.szOutTypes);
        if (s->cRefKind == kRefFunction && s->nFuncIndex < g_aRawFunc.size() && g_aRawFunc[s->nFuncIndex].pszName)
            std::snprintf(out.szFuncName, sizeof out.szFuncName, "%.100s", g_aRawFunc[s->nFuncIndex].pszName);
        f.vOutput.push_back(out);
        f.vOut2Sym.push_back(OutVar2Symbol{s});
        ++n;
    }
    RefreshOutPutData(f);
    for (ParamInfoEx* p : f.vParam)
        if (adjustable(p))
            f.vRegParam.push_back(p);
}

bool CCalcKernel::TestFormular(short set, const char* code, const char* src) {
    if (!src || !code)
        return false;
    m_bNeedCalc = 1;
    const std::string text = plainSource(src);
    nFormulaSet = set;
    pszFormulaCode = code;
    m_Formular.bLoaded = 0;
    ClearPCode();
    m_Formular.llKey = formulaContainerKey(set, code);
    CCalvexCompiler* compiler = CCalvexCompiler::GetInstance();
    std::vector<char> bytes;
    {
        std::lock_guard<CCalvexCompiler> hold(*compiler);
        char err[256] = {};
        const bool ok = compiler->BuildIRCode(set, code, text.c_str(), bytes, err, &m_Formular.bStepCalc);
        m_Formular.strMsg = err;
        if (!ok)
            return false;
    }
    if (!compiler->UnpackELF(bytes, m_Formular)) {
        m_Formular.strMsg = kNoCode;
        return false;
    }
    return install(false);
}
