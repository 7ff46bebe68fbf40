// Bar arrays, symbol buffers and their resizing.
#include "formula/kernel/ccalc_kernel.h"

#include "formula/compiler/code_helpers.h"
#include "formula/kernel/run_plan.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/kernel_symbols.h"
#include "formula/kernel/series_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>

using namespace calvex;

namespace {

// A request for zero bytes still gets one, since calloc of nothing may return null.
void* allocBytes(size_t n) { return std::calloc(1, n ? n : 1); }

// Drops the run plan with the tables, because the plan refers to symbols by their index in
// vSymbol. The next InitialCalcVar then makes a new plan.
void freeFormulaTables(FormularC& f) {
    f.vOutput.clear();
    f.vOut2Sym.clear();
    f.vSymbol.clear();
    f.vParam.clear();
    f.vRegParam.clear();
    f.vParamSym.clear();
    f.vPCode.clear();
    f.vConstBuf.clear();
    f.vSymbolData.clear();
    f.vParamData.clear();
    f.vExtSymbol.clear();
    f.vPCodeData.clear();
    f.bVarInit = 0;
    f.pPlan.reset();
    f.vVersionSeries.clear();
}

}  // namespace

// Allocates a zeroed bar array and, when array is a known one, moves up to keep bars of it,
// starting at from, to the front of the new one. The old array is found by address in
// m_vHisDatInfo, which owns all bar arrays. With a null owner the old owner stays, and its pointer
// is set to the new array.
tag_HISDAT* CCalcKernel::NewHisDat(tag_HISDAT** owner, tag_HISDAT* array, int count, int from, int keep) {
    barsChanged();
    tag_HISDAT* old = nullptr;
    tag_HISDAT** oldOwner = nullptr;
    int oldCount = 0;
    if (array) {
        auto it = std::find_if(m_vHisDatInfo.begin(), m_vHisDatInfo.end(),
                               [&](const HISDATAINFO& h) { return h.pBars == array; });
        if (it != m_vHisDatInfo.end()) {
            old = it->pBars;
            oldOwner = it->ppOwner;
            oldCount = it->nCount;
            m_vHisDatInfo.erase(it);
        }
        array = nullptr;
    }
    // At least one record is allocated, so a count of zero still gives an array.
    const int n = std::max(count, 1);
    array = static_cast<tag_HISDAT*>(allocBytes(sizeof(tag_HISDAT) * size_t(n)));
    HISDATAINFO info{array, owner ? owner : oldOwner, n};
    m_vHisDatInfo.push_back(info);
    if (info.ppOwner)
        std::memcpy(static_cast<void*>(info.ppOwner), &array, sizeof array);
    if (old) {
        // Never past either array (derived environments may hold fewer bars).
        const int copy = std::min({keep, n, oldCount - from});
        // For 100 old bars, from 20 and keep 80, the newest 80 are copied. An environment holding
        // 50 bars gives 30, and one holding 10 gives -10, so nothing is copied.
        if (copy > 0 && from >= 0)
            std::memcpy(array, old + from, sizeof(tag_HISDAT) * size_t(copy));
        std::free(old);
    }
    return array;
}

// Gives p a series only when it has none. The kernel owns the array through m_vCalcArray, so
// callers must not free it. All bytes are set to 0xFF, which as a double is a NaN and marks bars
// without a value.
double* CCalcKernel::CheckDoubleArray(double*& p) {
    if (!p) {
        const size_t n = size_t(m_nMaxAlloc + kCalcReserve);
        // A series of the last run of the same size serves again: no new
        // pages to fault in.
        if (!m_vSpareSeries.empty() && m_nSpareCapacity == n) {
            p = m_vSpareSeries.back();
            m_vSpareSeries.pop_back();
        } else {
            p = takeSeries(n);
        }
        // A spare still holds the numbers of the last run, so it has to be overwritten like a new
        // array.
        std::memset(p, 0xFF, sizeof(double) * n);
        keepArray(p, n);
    }
    return p;
}

double* CCalcKernel::seriesWrittenFirst(int bars) {
    // The run writes bars 0 .. bars-1 before anything reads them; only the
    // bars beyond need the invalid value.
    double* p = nullptr;
    const size_t n = size_t(m_nMaxAlloc + kCalcReserve);
    // With a capacity of 150 and 120 bars, elements 0 to 119 keep whatever was there and 120 to
    // 149 become invalid. A negative bar count fills the whole array.
    const size_t from = std::min(n, size_t(std::max(bars, 0)));
    if (!m_vSpareSeries.empty() && m_nSpareCapacity == n) {
        p = m_vSpareSeries.back();
        m_vSpareSeries.pop_back();
    } else {
        p = takeSeries(n);
    }
    std::memset(p + from, 0xFF, sizeof(double) * (n - from));
    keepArray(p, n);
    return p;
}

// The two lists run in parallel: entry i of one belongs to entry i of the other. Capacity 1 marks
// a number cell, which dropArray frees in another way than a series.
void CCalcKernel::keepArray(double* p, size_t capacity) {
    m_vCalcArray.push_back(p);
    m_vCalcCapacity.push_back(capacity);
}

// Hands the arrays back after their users have let go of them. With keepSpares, arrays of the
// current size wait for the next run; others are released at once.
void CCalcKernel::releaseArrays(bool keepSpares) {
    const size_t n = size_t(m_nMaxAlloc + kCalcReserve);
    // All spares share the one size in m_nSpareCapacity, so spares of another size must go before
    // new ones are added.
    if (!keepSpares || m_nSpareCapacity != n)
        dropSpares();
    for (size_t i = 0; i < m_vCalcArray.size(); ++i) {
        if (keepSpares && m_vCalcCapacity[i] == n) {
            m_vSpareSeries.push_back(m_vCalcArray[i]);
            m_nSpareCapacity = n;
        } else {
            dropArray(m_vCalcArray[i], m_vCalcCapacity[i]);
        }
    }
    m_vCalcArray.clear();
    m_vCalcCapacity.clear();
}

// The capacity decides how memory goes back: series came from takeSeries, number cells from malloc
// in numberCell.
void CCalcKernel::dropArray(double* p, size_t capacity) {
    if (capacity > 1)
        giveSeries(p, capacity);
    else
        std::free(p);  // a number cell
}

void CCalcKernel::dropSpares() {
    for (double* d : m_vSpareSeries)
        giveSeries(d, m_nSpareCapacity);
    m_vSpareSeries.clear();
    m_nSpareCapacity = 0;
}

// One block holds a text of kTextSize bytes for each bar, zeroed so that each starts empty. The
// recorded capacity counts bars, not bytes.
char* CCalcKernel::CheckStringArray(char*& p) {
    if (!p) {
        const size_t n = size_t(m_nMaxAlloc + kCalcReserve);
        p = static_cast<char*>(allocBytes(n * kTextSize));
        m_vStrArray.push_back(p);
        m_vStrCapacity.push_back(n);
    }
    return p;
}

char* CCalcKernel::CheckString(char*& p) {
    if (!p) {
        // A single text is recorded with capacity 1, so arraysHold does not take it for a short
        // series.
        p = static_cast<char*>(allocBytes(kTextSize));
        m_vStrArray.push_back(p);
        m_vStrCapacity.push_back(1);
    }
    return p;
}

// Tells how many bars the shortest series can take: capacities 1, 150 and 130 give 130. Without
// any series it gives the largest size_t, so no bar count exceeds it.
size_t CCalcKernel::arraysHold() const {
    size_t fewest = std::numeric_limits<size_t>::max();
    // Capacity 1: a number cell or a single text, not a series.
    for (size_t c : m_vCalcCapacity)
        if (c > 1)
            fewest = std::min(fewest, c);
    for (size_t c : m_vStrCapacity)
        if (c > 1)
            fewest = std::min(fewest, c);
    return fewest;
}

std::vector<FormularC*> CCalcKernel::allFormulas() {
    std::vector<FormularC*> all{&m_Formular};
    for (auto& entry : m_mapFormular)
        all.push_back(entry.second);
    return all;
}

void CCalcKernel::deleteContexts() {
    for (auto& entry : m_mapFuncContext)
        delete entry.second;
    // m_mapFuncDone points at the same objects just deleted, so both maps must be emptied
    // together.
    m_mapFuncContext.clear();
    m_mapFuncDone.clear();
}

// The cell is recorded like a series but with capacity 1, so it is released with the other arrays
// of the run.
void* CCalcKernel::numberCell(double value) {
    auto* cell = static_cast<double*>(std::malloc(sizeof(double)));
    *cell = value;
    keepArray(cell, 1);
    return cell;
}

// Fills an empty slot with storage for its kind and leaves a filled one alone, so results already
// there survive a second call.
void CCalcKernel::createSlot(SymbolInfo* s, int slot, char kind) {
    if (slotOf(s, slot))
        return;
    void* p = nullptr;
    if (kind == kTypeSeries) {
        double* d = nullptr;
        p = CheckDoubleArray(d);
    } else if (kind == kTypeText) {
        char* t = nullptr;
        p = CheckString(t);
    } else if (kind == kTypeTextSeries) {
        char* t = nullptr;
        p = CheckStringArray(t);
    } else if (kind == kTypeNumber) {
        double invalid;
        // The same bytes as an unset bar, so a number output reads as invalid until a function
        // writes it.
        std::memset(&invalid, 0xFF, sizeof invalid);
        p = numberCell(invalid);
    }
    setSlot(s, slot, p);
}

// Visits each place that holds a movable buffer, in the main formula and the referenced ones. Text
// constants are left out because they point into vConstBuf, and plain numbers because they have no
// buffer. A multiple result is visited once per output, each with its own kind.
void CCalcKernel::walkBuffers(const std::function<void(BufferSlot&)>& visit) {
    for (FormularC* f : allFormulas()) {
        for (SymbolInfo* s : f->vSymbol) {
            if (isTextConst(s))
                continue;
            BufferSlot b{s, nullptr, 0, s->cType};
            if (s->cType == kTypeSeries || s->cType == kTypeText || s->cType == kTypeTextSeries) {
                visit(b);
            } else if (s->cType == kTypeMulti) {
                for (int k = 0; k < outputCount(s); ++k) {
                    b.slot = k;
                    b.kind = s->szOutTypes[k];
                    visit(b);
                }
            }
        }
        // Parameter records carry a buffer only for a series; their texts lie inside the record.
        for (ParamInfoEx* p : f->vParam) {
            if (p->cType != kTypeSeries)
                continue;
            BufferSlot b{nullptr, p, 0, kTypeSeries};
            visit(b);
        }
    }
}

// A slot stands for a parameter record when param is set, else for one output of a symbol; set()
// chooses the same way.
void* BufferSlot::get() const { return param ? paramSeries(param) : slotOf(symbol, slot); }

void BufferSlot::set(void* p) {
    if (param)
        setParamSeries(param, static_cast<double*>(p));
    else
        setSlot(symbol, slot, p);
}

// Changes the number of bars the buffers are made for. Growing keeps all bars in place; shrinking
// drops the oldest. From 100 bars to 80, shift is 20 and keep is 80, so old bar 20 becomes bar 0.
// Each buffer is copied into a new array, and the old ones are freed at the end.
void CCalcKernel::ResizeAllocCalc(int a) {
    const int n = nDataNum;
    int shift = 0, keep = n;
    if (a < n) {
        shift = n - a;
        keep = a;
        nAllocNum = a;
        nDataNum = a;
        if (nAllocNum < m_nMaxAlloc)
            m_nMaxAlloc = nAllocNum;
    } else {
        nAllocNum = a;
        m_nMaxAlloc = std::max(m_nMaxAlloc, a);
    }
    // The cached constant series were made for the old m_nMaxAlloc.
    clearConstArgs();
    // The loop needs a copy of the list, as NewHisDat erases and appends entries in the member
    // itself.
    const std::vector<HISDATAINFO> bars = m_vHisDatInfo;
    for (HISDATAINFO h : bars)
        NewHisDat(nullptr, h.pBars, a, shift, keep);
    std::vector<double*> oldSeries;
    std::vector<size_t> oldCapacity;
    std::vector<char*> oldTexts;
    std::vector<size_t> oldTextCapacity;
    // Swapping empties the member lists, so the arrays made below are recorded afresh while the
    // old ones stay alive to be read.
    oldSeries.swap(m_vCalcArray);
    oldCapacity.swap(m_vCalcCapacity);
    dropSpares();
    oldTexts.swap(m_vStrArray);
    oldTextCapacity.swap(m_vStrCapacity);
    const size_t copy = size_t(std::max(0, std::min(keep, m_nMaxAlloc + kCalcReserve)));
    // Bars copied from an old array: at most copy (never past the new
    // arrays), and no more than it holds from the shift on (arrays of a run
    // before an InputData that brought more bars are shorter than the bars).
    std::unordered_map<const void*, size_t> held;
    for (size_t i = 0; i < oldSeries.size(); ++i)
        held.emplace(oldSeries[i], oldCapacity[i]);
    for (size_t i = 0; i < oldTexts.size(); ++i)
        held.emplace(oldTexts[i], oldTextCapacity[i]);
    auto copied = [&](const void* old) {
        const auto it = held.find(old);
        if (it == held.end())
            return copy;
        // With shift 20 and copy 80, an old array of 90 bars gives 70, and one of 15 gives none.
        return it->second > size_t(shift) ? std::min(copy, it->second - size_t(shift)) : size_t{0};
    };
    walkBuffers([&](BufferSlot& b) {
        void* old = b.get();
        if (!old)
            return;
        // A number output is one value, not one per bar, so it is carried over without the shift.
        if (b.symbol && b.symbol->cType == kTypeMulti && b.kind == kTypeNumber) {
            b.set(numberCell(*static_cast<double*>(old)));
        } else if (b.kind == kTypeSeries) {
            double* d = nullptr;
            CheckDoubleArray(d);
            std::memcpy(d, static_cast<double*>(old) + shift, sizeof(double) * copied(old));
            b.set(d);
        } else if (b.kind == kTypeTextSeries) {
            char* t = nullptr;
            CheckStringArray(t);
            std::memcpy(t, static_cast<char*>(old) + size_t(shift) * kTextSize, copied(old) * kTextSize);
            b.set(t);
        } else if (b.kind == kTypeText) {
            // The old text is freed below, so the slot must not keep pointing to it.
            b.set(nullptr);
        }
    });
    // The walk gave every symbol a copy of its own: symbols of a run plan
    // that share a series (and may skip computing it) share again, and the
    // versions of variables take their new series.
    for (FormularC* f : allFormulas()) {
        if (!f->pPlan)
            continue;
        for (const SharedBuffer& b : f->pPlan->shared)
            setSlot(f->vSymbol[size_t(b.symbol)], 0, slotOf(f->vSymbol[size_t(b.owner)], 0));
        const std::vector<int>& owners = f->pPlan->versionOwner;
        for (size_t v = 0; v < f->vVersionSeries.size() && v < owners.size(); ++v) {
            double*& d = f->vVersionSeries[v];
            // A version with an owner borrows the symbol's new series; one without has its own
            // array, which is moved like the others.
            if (owners[v] >= 0) {
                d = seriesOf(f->vSymbol[size_t(owners[v])]);
            } else if (d) {
                double* moved = nullptr;
                CheckDoubleArray(moved);
                std::memcpy(moved, d + shift, sizeof(double) * copied(d));
                d = moved;
            }
        }
    }
    // Freed only now, because the walk and the version loop both read from the old arrays.
    for (size_t i = 0; i < oldSeries.size(); ++i)
        dropArray(oldSeries[i], oldCapacity[i]);
    for (char* t : oldTexts)
        std::free(t);
    // Call contexts hold plain pointers to argument and result buffers, which have just been
    // replaced.
    deleteContexts();
}

// Returns the number of bars after the change. Zero, a negative number or the present allocation
// changes nothing.
int CCalcKernel::ReduceData(int a) {
    if (a <= 0 || a == nAllocNum)
        return nDataNum;
    // Cut bars leave results that a whole run over the rest would not give.
    m_bOneBarReady = 0;
    ResizeAllocCalc(a);
    // The series have moved, so the outputs have to be pointed at the new ones before anyone reads
    // them.
    RefreshOutPutData(m_Formular);
    nDataNum = std::min(int{nDataNum}, a);
    // After a cut from 100 bars to 80, position 99 becomes 79.
    if (nCurPos > nDataNum - 1)
        nCurPos = nDataNum - 1;
    return nDataNum;
}

// Gives each symbol of f its storage once, before its code runs; bVarInit makes later calls return
// at once until ClearCalcBuffer or a new load resets it. Own buffers come first, then shared
// series, variable versions and parameter values, as each step uses what the one before it made.
bool CCalcKernel::InitialCalcVar(FormularC& f, ICalcEnviron* e) {
    if (f.bVarInit)
        return true;
    f.vParamSym.clear();
    // The plan depends only on the loaded formula, so ClearCalcBuffer leaves it in place for the
    // next run.
    if (!f.pPlan)
        f.pPlan = std::make_shared<const RunPlan>(makeRunPlan(f));
    const RunPlan& plan = *f.pPlan;
    // Only the own environment's flag tells how the coming run goes.
    const bool wholeRun = e == env() && bWholeCalc && !m_Formular.bStepCalc;
    std::vector<uint8_t> sharer(f.vSymbol.size(), 0);
    for (const SharedBuffer& b : plan.shared)
        sharer[size_t(b.symbol)] = 1;
    for (size_t k = 0; k < f.vSymbol.size(); ++k) {
        SymbolInfo* s = f.vSymbol[k];
        if (refersOther(s))
            SwitchCalcEnviron(e, s);
        if (isParamSymbol(s))
            f.vParamSym.push_back(s);
        if (s->cType == kTypeSeries && (sharer[k] || plan.chained(k))) {
            continue;  // takes its owner's series below, or needs none
        } else if (s->cType == kTypeSeries && wholeRun && !plan.fills(k) && !slotOf(s, 0)) {
            // Skipping the fill is allowed only in a whole run where the plan does not ask for it.
            // Elsewhere a bar could be read before it is written and would show an old number.
            setSlot(s, 0, seriesWrittenFirst(e->nDataNum));
        } else if (s->cType == kTypeSeries || s->cType == kTypeTextSeries) {
            createSlot(s, 0, s->cType);
        } else if (s->cType == kTypeText) {
            // A constant points straight at its text in vConstBuf. An index outside that table
            // gets an empty text of its own instead.
            if (isTextConst(s) && s->nConstIndex >= 0 && size_t(s->nConstIndex) < f.vConstBuf.size())
                setSlot(s, 0, f.vConstBuf[size_t(s->nConstIndex)].text);
            else
                createSlot(s, 0, kTypeText);
        } else if (s->cType == kTypeMulti) {
            for (int j = 0; j < outputCount(s); ++j)
                createSlot(s, j, s->szOutTypes[j]);
        }
    }
    // Done after the loop, because an owner may stand later in vSymbol than the symbol that shares
    // its series.
    for (const SharedBuffer& b : plan.shared)
        setSlot(f.vSymbol[size_t(b.symbol)], 0, slotOf(f.vSymbol[size_t(b.owner)], 0));
    f.vVersionSeries.clear();
    for (int owner : plan.versionOwner) {
        double* d = nullptr;
        // A version without an owner symbol gets a separate series, filled with the invalid value.
        f.vVersionSeries.push_back(owner >= 0 ? seriesOf(f.vSymbol[size_t(owner)]) : CheckDoubleArray(d));
    }
    bindParams(f, e);
    f.bVarInit = 1;
    return true;
}

// Carries the values of the parameter records into the symbols that stand for them. It needs the
// slots to exist already, since a series or text series is copied into them.
void CCalcKernel::bindParams(FormularC& f, ICalcEnviron* e) {
    for (SymbolInfo* ps : f.vParamSym) {
        const int32_t idx = paramIndex(ps);
        // Parameter indexes count from 1, so index 1 is vParam[0]; 0 or an index past the list is
        // skipped.
        if (idx < 1 || size_t(idx) > f.vParam.size())
            continue;
        ParamInfoEx* rec = f.vParam[size_t(idx - 1)];
        // A record of another kind holds no value of the symbol's kind (a
        // number's bytes are no series).
        if (rec->cType != ps->cType)
            continue;
        if (ps->cType == kTypeNumber) {
            setSymbolNumber(ps, rec->dValue);
        } else if (ps->cType == kTypeSeries) {
            double* src = paramSeries(rec);
            double* dst = seriesOf(ps);
            // The values are copied, so the source must hold at least nDataNum of them.
            if (src && dst && e->nDataNum > 0)
                std::memcpy(dst, src, sizeof(double) * size_t(e->nDataNum));
        } else if (ps->cType == kTypeText) {
            // The symbol points into the record, so that text belongs to the record and is not
            // freed with m_vStrArray.
            setSlot(ps, 0, rec->szText);
        } else if (ps->cType == kTypeTextSeries) {
            if (char* dst = static_cast<char*>(slotOf(ps, 0))) {
                // Only the text of the first bar is set; strncpy may leave out the end mark, so it
                // is written separately.
                std::strncpy(dst, rec->szText, kTextSize - 1);
                dst[kTextSize - 1] = '\0';
            }
        }
    }
}

// Returns the kernel to the state before a run, while the loaded code, plans and parameter values
// stay. The slots are emptied first and the arrays released afterwards, so no symbol is left
// pointing at a released array.
void CCalcKernel::ClearCalcBuffer() {
    for (FormularC* f : allFormulas()) {
        for (SymbolInfo* s : f->vSymbol) {
            // -1 lies before bar 0, so CallNameIsFunc takes the symbol as not yet calculated.
            s->nRunIndex = -1;
            s->kernelFlag = 0;
            if (s->cType == kTypeSeries || s->cType == kTypeTextSeries || (s->cType == kTypeText && !isTextConst(s)))
                setSlot(s, 0, nullptr);
            else if (s->cType == kTypeMulti)
                for (int k = 0; k < outputCount(s); ++k)
                    setSlot(s, k, nullptr);
        }
        for (ParamInfoEx* p : f->vParam)
            if (p->cType == kTypeSeries)
                setParamSeries(p, nullptr);
        f->vParamSym.clear();
        f->vVersionSeries.clear();
        f->bVarInit = 0;
    }
    // Arrays of the current size are kept as spares for the next run.
    releaseArrays(true);
    for (char* t : m_vStrArray)
        std::free(t);
    m_vStrArray.clear();
    m_vStrCapacity.clear();
    deleteContexts();
    m_mapFormularDone.clear();
}

void CCalcKernel::clearConstArgs() { m_mapConstArg.clear(); }

// Returns a series whose first count elements hold value. The cache owns it, so callers must not
// free it. After a call for 100 bars, one for 101 writes only element 100.
double* CCalcKernel::constArgBlock(double value, int count) {
    const size_t block = size_t(m_nMaxAlloc + kCalcReserve);
    count = std::max(0, std::min(count, int(block)));
    uint64_t bits;
    // The bits are the key, so 0.0 and -0.0 stay apart and a NaN can be found again, which
    // comparing doubles would not allow.
    std::memcpy(&bits, &value, sizeof bits);
    if (m_mapConstArg.size() >= kMaxConstArgs && !m_mapConstArg.count(bits))
        m_mapConstArg.clear();
    // Functions do not write their arguments: each number keeps its series
    // from call to call and run to run (a series refilled per call costs a
    // pass over memory, and one bar's update would fill whole series), and
    // only bars added since need the number.
    ConstArg& held = m_mapConstArg[bits];
    // A changed allocation size starts the series over, with count 0, so the whole range asked for
    // is written again.
    if (held.values.size() != block) {
        held.values.assign(block, 0.0);
        held.count = 0;
    }
    if (count > held.count) {
        SetDoubleArray(held.values.data() + held.count, value, count - held.count);
        held.count = count;
    }
    return held.values.data();
}

void CCalcKernel::ClearPCode() {
    m_bRunThrew = 0;  // a load writes its own message
    freeFormulaTables(m_Formular);
    m_vCalcDataInfo.clear();
    // Goes before the environments are deleted, since formula keys and call contexts hold pointers
    // to them.
    forgetReferencedFormulas();
    for (auto& entry : m_mapCalcEnv) {
        // The bar records are found by the address of a field inside the environment, so its bars
        // must go while it still exists.
        dropBars(entry.second);
        delete entry.second;
    }
    m_mapCalcEnv.clear();
    m_Formular.strMsg.clear();
    nCurPos = 0;
}

// Frees the bars of all environments and clears their pointers. The derived environments
// themselves stay until ClearPCode.
bool CCalcKernel::DeleteInputData() {
    barsChanged();
    for (HISDATAINFO& h : m_vHisDatInfo)
        std::free(h.pBars);
    m_vHisDatInfo.clear();
    pHisDat = nullptr;
    for (auto& entry : m_mapCalcEnv)
        entry.second->pHisDat = nullptr;
    return true;
}

// Frees the bar arrays whose owner is this environment's pHisDat and leaves the arrays of other
// environments alone.
void CCalcKernel::dropBars(ICalcEnviron* e) {
    for (auto it = m_vHisDatInfo.begin(); it != m_vHisDatInfo.end();) {
        if (it->ppOwner == &e->pHisDat) {
            std::free(it->pBars);
            it = m_vHisDatInfo.erase(it);
        } else {
            ++it;
        }
    }
    e->pHisDat = nullptr;
}
