// Whole recalculation, the one-bar update and the output refresh.
#include "formula/kernel/ccalc_kernel.h"

#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"
#include "formula/kernel/run_plan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

using namespace calvex;

namespace {

const char kOutOfMemory[] = "内存不足";
const char kUnknownError[] = "未知错误";

}  // namespace

bool CCalcKernel::runThrew(const char* what) {
    if (!m_bRunThrew)
        m_strMsgBeforeThrow = m_Formular.strMsg;
    m_bRunThrew = 1;
    const char* reason = what && *what ? what : kUnknownError;
    char text[256];
    if (m_nCallingFunc >= 0 && size_t(m_nCallingFunc) < g_aRawFunc.size() && g_aRawFunc[m_nCallingFunc].pszName)
        std::snprintf(text, sizeof text, "函数%.60s计算出错: %.120s", g_aRawFunc[m_nCallingFunc].pszName, reason);
    else
        std::snprintf(text, sizeof text, "公式计算出错: %.120s", reason);
    m_Formular.strMsg = text;
    m_nCallingFunc = -1;
    return false;
}

bool CCalcKernel::ReCalc() { return recalcAll(); }

bool CCalcKernel::recalcAll() {
    if (!m_Formular.bLoaded || m_Formular.vSymbol.empty() || nDataNum <= 0)
        return false;
    m_bCalcOK = 0;
    m_bOneBarReady = 0;
    m_bCountBound = 0;
    bool ok = true;
    dropChangedReferences();
    // Nothing a function throws (allocation failures included) leaves the
    // kernel: the run fails with the reason in GetLastErr.
    try {
        nCurPos = 0;
        ClearCalcBuffer();
        notifyPlugins(env(), kKernelChanged, kChangedRecalc, 0);
        m_Formular.nRunCounter = m_Formular.nRunReserved = 0;
        m_nRunDepth = 0;
        bWholeCalc = m_Formular.bStepCalc ? 0 : 1;
        InitialCalcVar(m_Formular, env());
        nCurPos = 0;
        if (bWholeCalc) {
            ok = DirectExcutePCode(m_Formular, env(), -1);
        } else {
            for (int i = 0; i < nDataNum; ++i) {
                nCurPos = i;
                m_mapFormularDone.clear();
                m_mapFuncDone.clear();
                ok = DirectExcutePCode(m_Formular, env(), i) && ok;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = runThrew(kOutOfMemory);
    } catch (const std::exception& e) {
        ok = runThrew(e.what());
    } catch (...) {
        ok = runThrew(nullptr);
    }
    if (ok && m_bRunThrew) {
        m_Formular.strMsg = m_strMsgBeforeThrow;
        m_bRunThrew = 0;
    }
    m_bCalcOK = ok ? 1 : 0;
    RefreshOutPutData(m_Formular);
    m_bNeedCalc = 0;
    if (ok)
        noteOneBarReady();
    return ok;
}

void CCalcKernel::noteOneBarReady() {
    try {
        const std::vector<FormularC*> all = allFormulas();
        m_vParamsRun = paramValues();
        m_bOneBarReady = std::all_of(all.begin(), all.end(), [this](const FormularC* f) {
            return f->pPlan && f->pPlan->oneBar && f->bVarInit && (f == &m_Formular || f->pIndex);
        });
    } catch (...) {
        m_bOneBarReady = 0;  // the next update runs over every bar
    }
}

std::vector<std::string> CCalcKernel::paramValues() const {
    std::vector<std::string> values;
    for (const ParamInfoEx* p : m_Formular.vParam) {
        std::string v(reinterpret_cast<const char*>(&p->dValue), sizeof p->dValue);
        v.append(p->szText, strnlen(p->szText, sizeof p->szText));
        values.push_back(std::move(v));
    }
    return values;
}

bool CCalcKernel::oneBarHolds(int index) const {
    // A bar before the last changes every later one; new parameter values,
    // new bars or a new formula change every bar.
    return m_bOneBarReady && !m_bNeedCalc && index >= nDataNum - 1 && !(index == nDataNum && m_bCountBound) &&
           size_t(index) < arraysHold() && paramValues() == m_vParamsRun;
}

void CCalcKernel::clearBar(int index) {
    double none;
    std::memset(&none, 0xFF, sizeof none);
    walkBuffers([&](BufferSlot& b) {
        if (b.param)
            return;  // bound by the run from its record or the caller
        if (b.kind == kTypeSeries) {
            if (auto* d = static_cast<double*>(b.get()))
                d[index] = none;
        } else if (b.kind == kTypeTextSeries) {
            if (auto* t = static_cast<char*>(b.get()))
                std::memset(t + size_t(index) * kTextSize, 0, kTextSize);
        }
    });
    for (FormularC* f : allFormulas())
        for (double* d : f->vVersionSeries)
            if (d)
                d[index] = none;
}

bool CCalcKernel::runOneBar(int index) {
    const size_t loaded = m_mapFormular.size();
    clearBar(index);
    return DirectExcutePCode(m_Formular, env(), index) && m_mapFormular.size() == loaded;
}

int CCalcKernel::UpdateData(void* bar, int index) {
    // Bars are appended one at a time: an index past the next bar is refused.
    if (index < 0 || index > nDataNum)
        return nDataNum;
    bool oneBar = false;
    try {
        for (FormularC* f : allFormulas())
            for (SymbolInfo* s : f->vSymbol) {
                s->nRunIndex = -1;
                s->kernelFlag = 0;
            }
        bWholeCalc = 0;
        const bool beyond = nAllocNum < index + 1;
        // After an InputData that brought more bars than the last run's
        // arrays hold, the arrays grow to the bars before the bar is run.
        if (beyond || arraysHold() < size_t(nAllocNum)) {
            m_nMaxAlloc = std::max(m_nMaxAlloc, int{nAllocNum});
            ResizeAllocCalc(beyond ? m_nMaxAlloc + kCalcReserve : int{nAllocNum});
            RefreshOutPutData(m_Formular);
        }
        dropChangedReferences();
        oneBar = oneBarHolds(index);
        if (bar && pHisDat) {
            std::memcpy(pHisDat + index, bar, sizeof(tag_HISDAT));
            ownBarWritten(index);
        }
        nDataNum = std::max(int{nDataNum}, index + 1);
        nCurPos = index;
        deleteContexts();
        m_mapFormularDone.clear();
        if (oneBar && runOneBar(index))
            return nDataNum;
    } catch (...) {
        // The whole run below gives the result, or the reason it has none.
    }
    // The bar alone cannot give what a whole run over the bars gives.
    if (m_Formular.bLoaded) {
        recalcAll();
        bWholeCalc = 0;
        nCurPos = index;
    }
    return nDataNum;
}

void CCalcKernel::RefreshOutPutData(FormularC& f) {
    for (size_t i = 0; i < f.vOutput.size() && i < f.vOut2Sym.size(); ++i) {
        const SymbolInfo* s = f.vOut2Sym[i].pSymbol;
        if (!s)
            continue;
        OutVarInfo& out = f.vOutput[i];
        std::memcpy(out.pData, s->value, sizeof out.pData);
        std::memcpy(out.pValues, s->value, sizeof out.pValues);
        if (s->cType == kTypeMulti && s->szOutTypes[0] == kTypeNumber) {
            const double* cell = static_cast<const double*>(slotOf(s, 0));
            const double v = cell ? *cell : 0.0;
            std::memcpy(out.pData, &v, sizeof v);
        }
    }
}
