// Whole recalculation, the one-bar update and the output refresh.
#include "formula/kernel/ccalc_kernel.h"

#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"

#include <algorithm>
#include <cstdio>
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

bool CCalcKernel::ReCalc() {
    if (!m_Formular.bLoaded || m_Formular.vSymbol.empty() || nDataNum <= 0)
        return false;
    m_bCalcOK = 0;
    bool ok = true;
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
    return ok;
}

int CCalcKernel::UpdateData(void* bar, int index) {
    // Bars are appended one at a time: an index past the next bar is refused.
    if (index < 0 || index > nDataNum)
        return nDataNum;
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
        if (bar && pHisDat) {
            std::memcpy(pHisDat + index, bar, sizeof(tag_HISDAT));
            ownBarWritten(index);
        }
        nDataNum = std::max(int{nDataNum}, index + 1);
        nCurPos = index;
        deleteContexts();
        m_mapFormularDone.clear();
        if (m_Formular.bLoaded && m_Formular.bVarInit)
            DirectExcutePCode(m_Formular, env(), index);
    } catch (const std::bad_alloc&) {
        runThrew(kOutOfMemory);
    } catch (const std::exception& e) {
        runThrew(e.what());
    } catch (...) {
        runThrew(nullptr);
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
