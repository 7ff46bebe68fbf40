#include "formula/compiler/selfface.h"

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/group_store.h"
#include "formula/compiler/kernel_port.h"
#include "formula/compiler/text_protection.h"

#include <cstring>
#include <string>
#include <strings.h>

using namespace calvex;

namespace {

const char kMsgEmptyCode[] = "测试失败，公式名不能为空!";
const char kMsgDuplicate[] = "公式名重复，测试失败!";
const char kMsgTestOk[] = "公式测试正常.....OK !";

// The one record under construction in the process (see CreateNew), with
// its own source and information text: it reaches the catalogue's buffers
// only when SubNew or ImportNew adds it.
SelfIndex m_tmpSelf;
std::string s_tmpSrc;
std::string s_tmpInfo;

bool isScratch(const SelfIndex* rec)
{
    return rec == &m_tmpSelf;
}

// A record the catalogue may change the buffers of: one of its live
// records, or one of another set or code (an import still on its way in).
bool mayTouchBuffers(const SelfIndex* rec)
{
    if (liveRecordPosition(rec->nset, rec) >= 0)
        return true;
    const SelfIndex* live = findLiveRecord(rec->nset, rec->code);
    return !live;
}

using Lock = std::lock_guard<std::recursive_mutex>;

const char* storedSource(short set, const char* code)
{
    auto it = g_aSIdxMap[set].find(code);
    return it == g_aSIdxMap[set].end() ? "" : it->second.GetSrc();
}

// Drops the records a failed load appended after the first `count` slots.
void rollbackTo(short set, int count)
{
    while (g_nGSIndex[set] > count) {
        int last = g_nGSIndex[set] - 1;
        auto it = g_aSIdxMap[set].find(g_aGSIndex[set][last].code);
        if (it != g_aSIdxMap[set].end() && it->second.Record() == &g_aGSIndex[set][last])
            it->second.ResetIt();
        removeRecord(set, last);
    }
}

bool reloadSet(short set, bool (*load)(short))
{
    int before = g_nGSIndex[set];
    if (load(set))
        return true;
    rollbackTo(set, before);
    return false;
}

}  // namespace

namespace {
// Catalogues alive in the process, under g_gsLockComplie.
int s_nLiveCatalogues = 0;
}  // namespace

CSelfFace::CSelfFace() : m_pKernel(KernelCreate())
{
    Lock hold(g_gsLockComplie);
    ++s_nLiveCatalogues;
}

// The plug-in list is shared by every catalogue and kernel of the process:
// only the last catalogue empties it. An earlier one leaves the list, and
// its kernel tells the plug-ins itself when it is destroyed.
CSelfFace::~CSelfFace()
{
    {
        Lock hold(g_gsLockComplie);
        if (--s_nLiveCatalogues == 0)
            KernelReleasePlugins(m_pKernel);
    }
    KernelDestroy(m_pKernel);
}

void CSelfFace::setMessage(const char* text)
{
    copyField(m_szMsg, sizeof(m_szMsg), text);
}

void CSelfFace::RegisterDataIO(DataIoFunc fn)
{
    m_fDataIO = fn;
    if (!KernelDataIO())
        KernelRegisterDataIO(fn);
    Lock hold(g_gsLockComplie);
    KernelRefreshPlugins(fn);
}

SelfIndex* CSelfFace::GetIt(short set, const char* code)
{
    if (!isFormulaSet(set))
        return nullptr;
    if (!code)
        return &g_aGSIndex[set][0];
    return findLiveRecord(set, code);
}

SelfIndex* CSelfFace::GetIt(short set, unsigned hash)
{
    if (!isFormulaSet(set))
        return nullptr;
    for (int i = 0; i < g_nGSIndex[set]; ++i) {
        if (g_aGSIndex[set][i].hash == hash)
            return &g_aGSIndex[set][i];
    }
    return nullptr;
}

SelfIndex* CSelfFace::GetIndexInfo(short set, int i)
{
    if (!isFormulaSet(set) || i < 0 || i >= g_nGSIndex[set])
        return nullptr;
    return &g_aGSIndex[set][i];
}

int CSelfFace::GetIndexNo(short set, char* code)
{
    SelfIndex* rec = GetIt(set, static_cast<const char*>(code));
    return rec ? int(rec - g_aGSIndex[set]) : -1;
}

int CSelfFace::GetSelfNum(short set)
{
    return isFormulaSet(set) ? g_nGSIndex[set] : 0;
}

const char* CSelfFace::GetLastErr()
{
    return m_szMsg;
}

SelfIndex* CSelfFace::CreateNew()
{
    Lock hold(g_gsLock);
    memset(&m_tmpSelf, 0, sizeof(m_tmpSelf));
    s_tmpSrc.clear();
    s_tmpInfo.clear();
    m_pNewSelf = &m_tmpSelf;
    return m_pNewSelf;
}

void CSelfFace::SetSrc(SelfIndex* rec, const char* src, const char* oldCode)
{
    if (!rec || !isFormulaSet(rec->nset))
        return;
    Lock hold(g_gsLock);
    if (isScratch(rec)) {
        if (src) {
            s_tmpSrc = src;
            rec->source = &s_tmpSrc[0];
        }
        return;
    }
    if (!mayTouchBuffers(rec))
        return;
    // Only the entry this record left behind goes, never another formula's;
    // its information text goes with the record to the new code.
    std::string info;
    bool movedInfo = false;
    if (oldCode && strcmp(oldCode, rec->code) != 0) {
        auto it = g_aSIdxMap[rec->nset].find(oldCode);
        if (it != g_aSIdxMap[rec->nset].end() && (!it->second.Record() || it->second.Record() == rec)) {
            movedInfo = it->second.HasInfo();
            info = it->second.GetInfo();
            g_aSIdxMap[rec->nset].erase(it);
            rec->source = rec->introdue = rec->compiled = nullptr;
            rec->compiledLen = 0;
        }
    }
    SIdxMap& entry = bufferEntry(rec->nset, rec->code);
    if (movedInfo && !entry.HasInfo())
        entry.SetInfo(info.c_str());
    entry.Attach(rec);
    entry.SetSrc(src);
}

void CSelfFace::SetInfo(SelfIndex* rec, const char* info)
{
    if (!rec || !isFormulaSet(rec->nset) || !info)
        return;
    if (isScratch(rec)) {
        Lock hold(g_gsLock);
        s_tmpInfo = info;
        rec->introdue = &s_tmpInfo[0];
        return;
    }
    if (mayTouchBuffers(rec))
        bufferEntry(rec->nset, rec->code).SetInfo(info);
}

void CSelfFace::SetCompiled(SelfIndex* rec, const char* bytes, int n)
{
    if (rec && isFormulaSet(rec->nset) && !isScratch(rec) && mayTouchBuffers(rec))
        bufferEntry(rec->nset, rec->code).SetCompiled(bytes, n);
}

bool CSelfFace::checkSource(short set, const char* code, const char* src)
{
    if (KernelCheck(m_pKernel, set, code, src))
        return true;
    setMessage(KernelLastErr(m_pKernel));
    return false;
}

// The new record joins the set with the scratch texts, its compiled code
// kept, and is stored; a failed store write takes it out again.
SelfIndex* CSelfFace::addRecord(short set, const SelfIndex& rec, const std::string& src, const std::string& info,
                                bool store)
{
    SelfIndex* slot = appendRecord(set, rec);
    if (!slot)
        return nullptr;
    SIdxMap& entry = bufferEntry(set, slot->code);
    entry.SetSrc(src.c_str());
    entry.SetInfo(info.c_str());
    KernelCompile(m_pKernel, set, slot->code, src.c_str());
    if (!store || SaveOneSelfIndex(slot))
        return slot;
    const std::string code = slot->code;
    removeRecord(set, liveRecordPosition(set, slot));
    g_aSIdxMap[set].erase(code);
    CCalvexCompiler::GetInstance()->FreeELFBuffer(set, code.c_str());
    return nullptr;
}

bool CSelfFace::TestNew(short set, const char* code)
{
    Lock hold(g_gsLock);
    m_tmpSelf.nset = set;
    copyField(m_tmpSelf.code, sizeof(m_tmpSelf.code), code);
    if (!m_tmpSelf.code[0]) {
        setMessage(kMsgEmptyCode);
        return false;
    }
    if (!isEditableSet(set) || !checkSource(set, m_tmpSelf.code, s_tmpSrc.c_str()))
        return false;
    m_tmpSelf.hash = Code2Hash(set, m_tmpSelf.code);
    setMessage(kMsgTestOk);
    if (findLiveRecord(set, m_tmpSelf.code)) {
        setMessage(kMsgDuplicate);
        return false;
    }
    return true;
}

bool CSelfFace::SubNew(short set, const char* code)
{
    Lock hold(g_gsLock);
    if (!TestNew(set, code))
        return false;
    SelfIndex* slot = addRecord(set, m_tmpSelf, s_tmpSrc, s_tmpInfo, true);
    if (!slot)
        return false;
    WriteParamToDB(slot->nset, slot->code, KernelParams(m_pKernel));
    return true;
}

bool CSelfFace::DelOne(short set, const char* code)
{
    if (!isEditableSet(set))
        return false;
    Lock hold(g_gsLock);
    SelfIndex* rec = findLiveRecord(set, code);
    if (!rec || !DelOneSelfIndexUS(rec))
        return false;
    const std::string deleted = rec->code;
    auto it = g_aSIdxMap[set].find(rec->code);
    if (it != g_aSIdxMap[set].end())
        it->second.ResetIt();
    removeRecord(set, liveRecordPosition(set, rec));
    // Its compiled code goes too: kernels that refer to it see the change.
    CCalvexCompiler::GetInstance()->FreeELFBuffer(set, deleted.c_str());
    return true;
}

bool CSelfFace::SaveIt(short set, const char* code, const char* oldCode)
{
    Lock hold(g_gsLock);
    if (!code)
        return SaveSelfToDB(set);
    SelfIndex* rec = GetIt(set, code);
    if (!rec)
        return true;
    bool writable = !rec->noSave && !(rec->ndelstatus & kStatusSystem);
    if (writable && !SaveOneSelfIndex(rec))
        return false;
    // Compiled (and kept) only once stored: a refused write changes nothing.
    bool ok = true;
    ICalcKernel* kernel = KernelCreate();
    if (KernelCompile(kernel, set, rec->code, storedSource(set, rec->code)))
        ok = WriteCompiledParams(set, code, KernelParams(kernel));
    KernelDestroy(kernel);
    // The old rows go only once the record is stored under its new code.
    if (oldCode && strcasecmp(oldCode, code) != 0) {
        SelfIndex old = *rec;
        copyField(old.code, sizeof(old.code), oldCode);
        ok = DelOneSelfIndexUS(&old) && ok;
    }
    return ok;
}

bool CSelfFace::ReLoad(short set, const char* code)
{
    if (!isFormulaSet(set))
        return false;
    Lock hold(g_gsLock);
    bool ok = true;
    if (!code) {
        ok = LoadGruopInfo() && ok;
        ok = LoadGruopInfoUS() && ok;
    }
    ok = reloadSet(set, LoadDBSelfIndex) && ok;
    ok = reloadSet(set, LoadDBSelfIndexUS) && ok;
    return ok;
}

bool CSelfFace::ImportNew(SelfIndex* rec, bool noSave)
{
    if (!rec || !isFormulaSet(rec->nset) || g_nGSIndex[rec->nset] >= kMaxSelfPerSet)
        return false;
    Lock hold(g_gsLock);
    rec->noSave = noSave ? 1 : 0;
    short set = rec->nset;
    if (!rec->code[0]) {
        setMessage(kMsgEmptyCode);
        return false;
    }
    if (!isEditableSet(set))
        return false;
    if (findLiveRecord(set, rec->code)) {
        setMessage(kMsgDuplicate);
        return false;
    }
    const std::string src = isScratch(rec) ? s_tmpSrc : storedSource(set, rec->code);
    const std::string info = isScratch(rec) ? s_tmpInfo : std::string(rec->introdue ? rec->introdue : "");
    if (!checkSource(set, rec->code, src.c_str()))
        return false;
    rec->hash = Code2Hash(set, rec->code);
    setMessage(kMsgTestOk);
    return addRecord(set, *rec, src, info, !noSave) != nullptr;
}

void CSelfFace::SetUserLevel(unsigned short level, unsigned*)
{
    g_nLevel = level;
}

double* CSelfFace::AllocDouble(int n)
{
    if (n < 0)
        return nullptr;
    return new double[size_t(6) * size_t(n) + 300];
}

void CSelfFace::FreeDouble(double* p)
{
    delete[] p;
}
