#include "formula/compiler/formula_tables.h"

#include "formula/compiler/gbk_text.h"

#include <cstdint>
#include <cstring>
#include <strings.h>

SelfIndex g_aGSIndex[kFormulaSetCount][kMaxSelfPerSet];
int g_nGSIndex[kFormulaSetCount];
std::map<std::string, SIdxMap> g_aSIdxMap[kFormulaSetCount];
std::vector<FGroupInfo> g_aGroup[kFormulaSetCount];
unsigned short g_nLevel = 0;
std::recursive_mutex g_gsLock;
std::recursive_mutex g_gsLockComplie;
std::string g_szRootDir;
std::string g_szUserDir;

// Group names are store texts, so GBK; converted once as the library loads.
const char* const g_aZBGroupNames[] = {calvex::gbkText("大势型"), calvex::gbkText("超买超卖型"),
                                       calvex::gbkText("趋势型"),   calvex::gbkText("能量型"),
                                       calvex::gbkText("成交量型"), calvex::gbkText("均线型"),
                                       calvex::gbkText("路径型"),   calvex::gbkText("其他"),
                                       ""};
const char* const g_szFunGP[] = {calvex::gbkText("行情函数"), calvex::gbkText("日期函数"),
                                 calvex::gbkText("几何函数"), calvex::gbkText("统计函数"),
                                 calvex::gbkText("逻辑函数"), calvex::gbkText("数学函数"),
                                 calvex::gbkText("大盘函数"), calvex::gbkText("关联财务函数"),
                                 calvex::gbkText("动态行情"), calvex::gbkText("内嵌函数"),
                                 ""};

FGroupInfo::FGroupInfo(int16_t type, int16_t sub, uint32_t key, const char* name)
    : gtype(type), subtype(sub), nkey(key)
{
    copyField(szgrp, sizeof(szgrp), name);
}

void copyField(char* field, size_t size, const char* text)
{
    if (size == 0)
        return;
    size_t n = text ? strnlen(text, size - 1) : 0;
    memcpy(field, text ? text : "", n);
    field[n] = 0;
}

void SIdxMap::SetSrc(const char* text)
{
    if (!text)
        return;
    m_sSrc = text;
    m_bHasSrc = true;
    Repoint();
}

void SIdxMap::SetInfo(const char* text)
{
    if (!text)
        return;
    m_sInfo = text;
    m_bHasInfo = true;
    Repoint();
}

void SIdxMap::SetCompiled(const char* bytes, int n)
{
    if (!bytes || n < 0)
        return;
    m_sCompiled.assign(bytes, size_t(n));
    m_bHasCompiled = true;
    Repoint();
}

void SIdxMap::DropCompiled()
{
    m_sCompiled.clear();
    m_bHasCompiled = false;
    if (m_pRec) {
        m_pRec->compiled = nullptr;
        m_pRec->compiledLen = 0;
    }
}

const char* SIdxMap::GetCompiled(int& n) const
{
    n = m_bHasCompiled ? int(m_sCompiled.size()) : 0;
    return m_bHasCompiled ? m_sCompiled.data() : nullptr;
}

void SIdxMap::ResetIt()
{
    m_sSrc.clear();
    m_sInfo.clear();
    m_bHasSrc = m_bHasInfo = false;
    if (m_pRec) {
        m_pRec->source = nullptr;
        m_pRec->introdue = nullptr;
        m_pRec->reserved5 = 0;
        m_pRec = nullptr;
    }
}

void SIdxMap::Attach(SelfIndex* rec)
{
    m_pRec = rec;
    Repoint();
}

void SIdxMap::Repoint()
{
    if (!m_pRec)
        return;
    if (m_bHasSrc)
        m_pRec->source = &m_sSrc[0];
    if (m_bHasInfo)
        m_pRec->introdue = &m_sInfo[0];
    if (m_bHasCompiled) {
        m_pRec->compiled = &m_sCompiled[0];
        m_pRec->compiledLen = int32_t(m_sCompiled.size());
    }
}

SelfIndex* findLiveRecord(int set, const char* code)
{
    if (!isFormulaSet(set) || !code)
        return nullptr;
    for (int i = 0; i < g_nGSIndex[set]; ++i) {
        if (strcasecmp(g_aGSIndex[set][i].code, code) == 0)
            return &g_aGSIndex[set][i];
    }
    return nullptr;
}

int liveRecordPosition(int set, const SelfIndex* rec)
{
    if (!isFormulaSet(set) || !rec)
        return -1;
    // Compared as addresses: a record from elsewhere (a copy on the stack)
    // is no element of the array, and subtracting it would be undefined.
    const auto base = reinterpret_cast<uintptr_t>(g_aGSIndex[set]);
    const auto at = reinterpret_cast<uintptr_t>(rec);
    if (at < base || (at - base) % sizeof(SelfIndex) != 0)
        return -1;
    const uintptr_t pos = (at - base) / sizeof(SelfIndex);
    return pos < uintptr_t(g_nGSIndex[set]) ? int(pos) : -1;
}

SIdxMap& bufferEntry(int set, const std::string& code)
{
    return g_aSIdxMap[set][code];
}

SelfIndex* appendRecord(int set, const SelfIndex& rec)
{
    if (!isFormulaSet(set) || g_nGSIndex[set] >= kMaxSelfPerSet)
        return nullptr;
    SelfIndex* slot = &g_aGSIndex[set][g_nGSIndex[set]];
    *slot = rec;
    ++g_nGSIndex[set];
    bufferEntry(set, slot->code).Attach(slot);
    return slot;
}

void removeRecord(int set, int pos)
{
    int count = g_nGSIndex[set];
    if (pos < 0 || pos >= count)
        return;
    SelfIndex* slots = g_aGSIndex[set];
    for (int i = pos; i + 1 < count; ++i) {
        slots[i] = slots[i + 1];
        auto it = g_aSIdxMap[set].find(slots[i].code);
        if (it != g_aSIdxMap[set].end() && it->second.Record() == &slots[i + 1])
            it->second.Attach(&slots[i]);
    }
    memset(&slots[count - 1], 0, sizeof(SelfIndex));
    --g_nGSIndex[set];
}
