// Writing the calculation state into a block file and restoring it.
#include "formula/kernel/ccalc_kernel.h"

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_tables.h"
#include "formula/kernel/kernel_symbols.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace calvex;

namespace {

// Header fields of a dump record (the rest of the header stays zero).
constexpr size_t kDumpCapacity = 158;
constexpr size_t kDumpBars = 166;
constexpr size_t kDumpArrays = 174;
constexpr size_t kDumpSeries = 176;
constexpr size_t kDumpTexts = 194;

template <typename T>
void put(std::vector<char>& r, size_t at, T v) {
    std::memcpy(r.data() + at, &v, sizeof v);
}
template <typename T>
T get(const std::vector<char>& r, size_t at) {
    T v;
    std::memcpy(&v, r.data() + at, sizeof v);
    return v;
}
void append(std::vector<char>& r, const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    r.insert(r.end(), c, c + n);
}

// Bytes one walked slot contributes to the record.
size_t slotBytes(const BufferSlot& b, int capacity) {
    const bool multiNumber = b.symbol && b.symbol->cType == kTypeMulti && b.kind == kTypeNumber;
    if (multiNumber)
        return sizeof(double);
    if (b.kind == kTypeSeries)
        return sizeof(double) * size_t(capacity);
    if (b.kind == kTypeTextSeries)
        return size_t(kTextSize) * size_t(capacity);
    return 0;
}

}  // namespace

bool CCalcKernel::DumpIt(unsigned long long key, const char* path) {
    m_bOneBarReady = 0;
    // Every array is written at the capacity: arrays of a run before an
    // InputData that brought more bars grow to it first.
    if (nAllocNum > 0 && arraysHold() < size_t(nAllocNum))
        ResizeAllocCalc(nAllocNum);
    const int capacity = nAllocNum;
    std::vector<char> record(kContainerHeaderSize, 0);
    put<int64_t>(record, kDumpCapacity, capacity);
    put<int64_t>(record, kDumpBars, nDataNum);
    put<uint16_t>(record, kDumpArrays, uint16_t(m_vHisDatInfo.size()));
    put<uint64_t>(record, kDumpSeries, m_vCalcArray.size());
    put<uint16_t>(record, kDumpTexts, uint16_t(m_vStrArray.size()));
    clearConstArgs();
    // The own bars come first; a reload restores only those.
    std::stable_partition(m_vHisDatInfo.begin(), m_vHisDatInfo.end(),
                          [this](const HISDATAINFO& h) { return h.ppOwner == &pHisDat; });
    for (HISDATAINFO& h : m_vHisDatInfo) {
        std::vector<tag_HISDAT> bars(size_t(std::max(capacity, 0)));
        if (h.pBars)
            std::memcpy(bars.data(), h.pBars, sizeof(tag_HISDAT) * size_t(std::min(capacity, h.nCount)));
        append(record, bars.data(), sizeof(tag_HISDAT) * bars.size());
        std::free(h.pBars);
        h.pBars = nullptr;
        if (h.ppOwner)
            std::memset(static_cast<void*>(h.ppOwner), 0, sizeof(tag_HISDAT*));
    }
    walkBuffers([&](BufferSlot& b) {
        const void* p = b.get();
        const size_t n = slotBytes(b, capacity);
        if (n && p) {
            append(record, p, n);
        } else if (n) {
            record.resize(record.size() + n, 0);
        }
        if (b.kind == kTypeText)
            b.set(nullptr);
    });
    CCalvexCompiler::GetInstance()->DumpIt(key, path, record.data(), long(record.size()));
    ClearPCode();
    ClearCalcBuffer();
    return true;
}

bool CCalcKernel::ReloadIt(unsigned long long key, const char* path) {
    m_bOneBarReady = 0;
    CCalvexCompiler* compiler = CCalvexCompiler::GetInstance();
    std::lock_guard<CCalvexCompiler> hold(*compiler);
    const SelfIndex* rec = isFormulaSet(nFormulaSet) && pszFormulaCode ? findLiveRecord(nFormulaSet, pszFormulaCode) : nullptr;
    const std::string stored = rec ? rec->code : (pszFormulaCode ? pszFormulaCode : "");
    const char* code = stored.c_str();
    const uint64_t formulaKey = formulaContainerKey(nFormulaSet, code);
    if (!compiler->ELF2FromularC(nFormulaSet, code, formulaKey, m_Formular))
        return false;
    m_Formular.llKey = formulaKey;
    compiler->LoadFromStaticCode(&m_Formular);
    const long length = compiler->GetDumpLen(key, path);
    if (length < long(kContainerHeaderSize))
        return false;
    std::vector<char> record(static_cast<size_t>(length));
    compiler->ReloadIt(key, path, record.data(), length);
    const int64_t storedCapacity = get<int64_t>(record, kDumpCapacity);
    const int64_t storedBars = get<int64_t>(record, kDumpBars);
    // A damaged record: the bars must fit the capacity, and the own bars
    // (written first, at full capacity) must fit the record.
    const size_t body = record.size() - kContainerHeaderSize;
    if (storedBars < 0 || storedBars > storedCapacity || storedCapacity > INT32_MAX ||
        (get<uint16_t>(record, kDumpArrays) > 0 && uint64_t(storedCapacity) > body / sizeof(tag_HISDAT)))
        return false;
    const int capacity = int(storedCapacity);
    const int bars = int(storedBars);
    size_t at = kContainerHeaderSize;
    auto take = [&](void* to, size_t n) {
        const size_t have = at < record.size() ? std::min(n, record.size() - at) : 0;
        if (to)
            std::memcpy(to, record.data() + at, have);
        at += n;
    };
    nAllocNum = capacity;
    m_nMaxAlloc = capacity;
    nDataNum = bars;
    m_vHisDatInfo.erase(std::remove_if(m_vHisDatInfo.begin(), m_vHisDatInfo.end(),
                                       [](const HISDATAINFO& h) { return !h.pBars; }),
                        m_vHisDatInfo.end());
    // Bars of derived environments (gone with the dump) are skipped.
    const int arrays = get<uint16_t>(record, kDumpArrays);
    for (int i = 0; i < arrays; ++i) {
        if (i == 0) {
            tag_HISDAT* own = NewHisDat(&pHisDat, nullptr, capacity, 0, 0);
            take(own, sizeof(tag_HISDAT) * size_t(capacity));
        } else {
            take(nullptr, sizeof(tag_HISDAT) * size_t(capacity));
        }
    }
    clearConstArgs();
    walkBuffers([&](BufferSlot& b) {
        const size_t n = slotBytes(b, capacity);
        if (b.symbol && b.symbol->cType == kTypeMulti && b.kind == kTypeNumber) {
            double v = 0;
            take(&v, sizeof v);
            b.set(numberCell(v));
        } else if (b.kind == kTypeSeries) {
            double* d = nullptr;
            CheckDoubleArray(d);
            take(d, n);
            b.set(d);
        } else if (b.kind == kTypeTextSeries) {
            char* t = nullptr;
            CheckStringArray(t);
            take(t, n);
            b.set(t);
        } else if (b.kind == kTypeText) {
            b.set(nullptr);
        }
    });
    m_Formular.bLoaded = 1;
    m_Formular.bStepCalc = 0;
    for (const P_Code& c : m_Formular.vPCodeData)
        if (c.nOp == op::kJe || c.nOp == op::kJnt)
            m_Formular.bStepCalc = 1;
    m_Formular.vOutput.clear();
    m_Formular.vOut2Sym.clear();
    m_Formular.vRegParam.clear();
    m_vCalcDataInfo.clear();
    GenOutPut(m_Formular);
    return true;
}
