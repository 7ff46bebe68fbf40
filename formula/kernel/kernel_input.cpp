// Bars into the own and derived environments, and the alignment of series
// computed on another period or stock.
#include "formula/kernel/ccalc_kernel.h"

#include "formula/compiler/code_helpers.h"
#include "formula/compiler/formula_tables.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"
#include "formula/kernel/quote_time.h"

#include <algorithm>
#include <map>
#include <strings.h>

using namespace calvex;

namespace {

bool isKernelMinutePeriod(short p) { return (p >= 0 && p <= 3) || p == 7 || p == 8; }

void setCode(ICalcEnviron* e, const char* code) { copyField(e->szCode, sizeof e->szCode, code ? code : ""); }

}  // namespace

int CCalcKernel::InputData(int other, short period, short market, const char* code, void* bars, int count,
                           char adjust, void* extra, CalcDataInfo* info) {
    return inputData(other, period, market, code, 0, 0, false, bars, count, adjust, extra, info);
}

int CCalcKernel::InputData(int other, short period, short market, const char* code, long long from, long long to,
                           void* bars, int count, char adjust, void* extra, CalcDataInfo* info) {
    llFromTime = from;
    llToTime = to;
    return inputData(other, period, market, code, from, to, true, bars, count, adjust, extra, info);
}

int CCalcKernel::fetchBars(ICalcEnviron*, const char* code, short market, short period, long long from,
                           long long to, int count, char adjust, void* extra, std::vector<tag_HISDAT>& out) {
    out.clear();
    DataIoFunc io = pfnDataIO;
    if (!io)
        return 0;
    int n = std::max(0, io(code, market, period, nullptr, -1, from, to, adjust, extra));
    if (count < 1)
        count = n;
    const int want = std::min(n, count);
    // Every period, the minutes of period 21 included, arrives as bars.
    out.resize(size_t(want + kCalcReserve));
    const int got = std::min(want, std::max(0, io(code, market, period, out.data(), want, from, to, adjust, extra)));
    out.resize(size_t(got));
    return got;
}

int CCalcKernel::inputData(int other, short period, short market, const char* code, long long from, long long to,
                           bool range, void* bars, int count, char adjust, void* extra, CalcDataInfo* info) {
    ICalcEnviron* target = env();
    if (other == 0) {
        DeleteInputData();
        m_nMaxAlloc = 0;
        llFromTime = llToTime = 0;
    } else {
        ICalcEnvKey key;
        if (info) {
            key.nSetCode = info->nSetCode;
            std::memcpy(key.szCode, info->szCode, sizeof key.szCode);
            key.nPeriod = info->nPeriod;
        } else {
            key.nSetCode = market == nSetCode ? -1 : market;
            if (code && strcasecmp(code, szCode) != 0)
                copyField(key.szCode, sizeof key.szCode, code);
            key.nPeriod = period;
        }
        // A series without an environment of its own is the own series.
        if (ICalcEnviron* filed = findEnv(key))
            target = filed;
    }
    target->cAdjust = adjust;
    target->nPeriod = info && info->nPeriod != -1 ? info->nPeriod : period;
    const short asked = target->nPeriod;
    target->nDataNum = count;
    target->nSetCode = market;
    setCode(target, code);
    target->nCurPos = 0;
    target->nAllocNum = 0;
    target->pszRootDir = pszRootDir;
    ReadStockOpenCloseData(market, code, target->nSession);
    NewHisDat(&target->pHisDat, target->pHisDat, std::max(count, 0) + kCalcReserve, 0, 0);
    if (count > 0 && bars) {
        std::memcpy(target->pHisDat, bars, sizeof(tag_HISDAT) * size_t(count));
    } else if (pfnDataIO) {
        std::vector<tag_HISDAT> fetched;
        const long long f = range ? from : 0, t = range ? to : 0;
        target->nDataNum = fetchBars(target, code, market, asked, f, t, count, adjust, extra, fetched);
        NewHisDat(&target->pHisDat, target->pHisDat, target->nDataNum + kCalcReserve, 0, 0);
        if (!fetched.empty())
            std::memcpy(target->pHisDat, fetched.data(), sizeof(tag_HISDAT) * fetched.size());
    }
    if (target->nDataNum < 0)
        target->nDataNum = 0;
    if (target->nAllocNum < target->nDataNum)
        target->nAllocNum = target->nDataNum + kCalcReserve;
    m_nMaxAlloc = std::max(m_nMaxAlloc, int{target->nAllocNum});
    if (other == 0 && pfnDataIO)
        refreshOthers(from, to, range, adjust, extra);
    m_bNeedCalc = 1;
    barsChanged();
    // Price fields the formulas use come from the new bars while they are
    // still in the cache.
    if (target == env() && m_nPriceFieldsUsed != 0)
        takePriceColumns();
    notifyPlugins(env(), kKernelChanged, kChangedInput, 0);
    return nDataNum;
}

void CCalcKernel::refreshOthers(long long from, long long to, bool range, char adjust, void* extra) {
    for (auto& entry : m_mapCalcEnv) {
        if (nDataNum <= 0)
            return;
        ICalcEnviron* e = entry.second;
        const short period = e->nPeriod == -1 ? nPeriod : e->nPeriod;
        const bool ownCode = e->szCode[0] == '\0';
        const short market = ownCode ? nSetCode : e->nSetCode;
        const char* code = ownCode ? szCode : e->szCode;
        e->nDataNum = nDataNum;
        ReadStockOpenCloseData(market, code, e->nSession);
        NewHisDat(&e->pHisDat, e->pHisDat, nDataNum + kCalcReserve, 0, 0);
        long long f = 0, t = 0;
        int count = -1;
        if (!isKernelMinutePeriod(nPeriod)) {
            f = pHisDat[0].llTime;
            t = pHisDat[nDataNum - 1].llTime;
        } else if (range) {
            f = from;
            t = to;
            count = nDataNum;
        }
        std::vector<tag_HISDAT> fetched;
        const int n = fetchBars(e, code, market, period, f, t, count, adjust, extra, fetched);
        if (e->nAllocNum < n + kCalcReserve || !e->pHisDat)
            NewHisDat(&e->pHisDat, e->pHisDat, n + kCalcReserve, 0, 0);
        e->nDataNum = n;
        if (e->nAllocNum < n)
            e->nAllocNum = n + kCalcReserve;
        m_nMaxAlloc = std::max(m_nMaxAlloc, int{e->nAllocNum});
        if (n > 0)
            std::memcpy(e->pHisDat, fetched.data(), sizeof(tag_HISDAT) * size_t(n));
    }
}

ICalcEnviron* CCalcKernel::findEnv(const ICalcEnvKey& key) {
    auto it = m_mapCalcEnv.find(key);
    return it == m_mapCalcEnv.end() ? nullptr : it->second;
}

int CCalcKernel::UpdateOtherStkPreCalc(short period, short market, const char* code, void* bar, int index) {
    ICalcEnviron* e = nullptr;
    for (auto& entry : m_mapCalcEnv) {
        ICalcEnviron* x = entry.second;
        if (x->nSetCode == market && x->nPeriod == period && strcasecmp(x->szCode, code ? code : "") == 0) {
            e = x;
            break;
        }
    }
    if (!e)
        e = env();  // a stock without an environment of its own is the own stock
    if (index > e->nDataNum)
        return e->nDataNum;  // bars are appended one at a time; a gap would leave garbage
    if (index >= 0) {
        if (e->nAllocNum < index + 1) {
            m_nMaxAlloc = std::max(m_nMaxAlloc, int{e->nAllocNum});
            ResizeAllocCalc(m_nMaxAlloc + kCalcReserve);
            RefreshOutPutData(m_Formular);
        }
        if (bar && e->pHisDat) {
            std::memcpy(e->pHisDat + index, bar, sizeof(tag_HISDAT));
            if (e == env())
                ownBarWritten(index);
        }
        e->nDataNum = std::max(int{e->nDataNum}, index + 1);
        e->nCurPos = index;
    }
    return e->nDataNum;
}

void CCalcKernel::NewCalcEnv(ICalcEnviron* source, SymbolInfo* s) {
    if (s->nPeriod == -1 && s->szStock[0] == '\0')
        return;
    ICalcEnvKey key;
    key.nSetCode = s->nMarket;
    std::memcpy(key.szCode, s->szStock, sizeof key.szCode);
    key.nPeriod = int16_t(s->nPeriod);
    if (findEnv(key))
        return;
    auto* e = new ICalcEnviron;
    std::memcpy(static_cast<void*>(e), source, sizeof(ICalcEnviron));
    e->pHisDat = nullptr;
    e->nPeriod = int16_t(s->nPeriod);
    e->nSetCode = s->nMarket;
    std::memcpy(e->szCode, s->szStock, sizeof e->szCode);
    m_mapCalcEnv[key] = e;
    if (!source->pHisDat || source->nDataNum <= 0)
        return;
    const short period = s->nPeriod == -1 ? source->nPeriod : short(s->nPeriod);
    const short market = s->nMarket < 0 ? source->nSetCode : s->nMarket;
    const char* code = s->szStock[0] ? e->szCode : source->szCode;
    e->nDataNum = source->nDataNum;
    NewHisDat(&e->pHisDat, e->pHisDat, source->nDataNum + kCalcReserve, 0, 0);
    long long f = 0, t = 0;
    if (!(source->nPeriod < 4 || source->nPeriod == 7 || source->nPeriod == 8)) {
        f = source->pHisDat[0].llTime;
        t = source->pHisDat[source->nDataNum - 1].llTime;
    }
    std::vector<tag_HISDAT> fetched;
    const int n = fetchBars(e, code, market, period, f, t, -1, source->cAdjust, nullptr, fetched);
    if (e->nDataNum < n)
        NewHisDat(&e->pHisDat, e->pHisDat, n + kCalcReserve, 0, 0);
    e->nDataNum = n;
    m_nMaxAlloc = std::max(m_nMaxAlloc, n);
    if (n > 0)
        std::memcpy(e->pHisDat, fetched.data(), sizeof(tag_HISDAT) * size_t(n));
}

ICalcEnviron* CCalcKernel::SwitchCalcEnviron(ICalcEnviron* e, SymbolInfo* s) {
    ICalcEnvKey key;
    key.nSetCode = s->nMarket;
    std::memcpy(key.szCode, s->szStock, sizeof key.szCode);
    key.nPeriod = int16_t(s->nPeriod);
    ICalcEnviron* found = findEnv(key);
    return found ? found : e;
}

void CCalcKernel::DuiQiPeriodData(SymbolInfo* s, ICalcEnviron* dest, ICalcEnviron* src) {
    if (dest == src || s->kernelFlag)
        return;
    double* values = nullptr;
    if (s->cType == kTypeSeries)
        values = seriesOf(s);
    else if (s->cType == kTypeMulti && s->szOutTypes[0] == kTypeSeries)
        values = seriesOf(s);
    s->kernelFlag = 1;
    if (!values || !dest->pHisDat)
        return;
    const short p = src->nPeriod == -1 ? dest->nPeriod : GetBiggerPeriod(dest->nPeriod, src->nPeriod);
    std::map<long long, double> byBucket;
    for (int i = 0; src->pHisDat && i < src->nDataNum; ++i)
        byBucket[GetAnalyQuoteTime(src->nSession, src->pHisDat[i].llTime, p, 1)] = values[i];
    QSetInValid(values, dest->nDataNum);
    for (int j = 0; j < dest->nDataNum; ++j) {
        auto it = byBucket.find(GetAnalyQuoteTime(dest->nSession, dest->pHisDat[j].llTime, p, 1));
        if (it != byBucket.end())
            values[j] = it->second;
    }
}
