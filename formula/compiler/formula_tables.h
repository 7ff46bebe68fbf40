#pragma once

// Process-wide formula tables shared by every catalogue object, the compiler
// and the calculation kernels. Record slots never move: each set has
// kMaxSelfPerSet slots allocated once, and g_nGSIndex[set] of them are live.
// Writers hold g_gsLock; when both locks are needed, g_gsLock is taken before
// g_gsLockComplie.

#include "formula/compiler/formula_records.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

constexpr int kFormulaSetCount = 11;
constexpr int kMaxSelfPerSet = 1000;

// Side buffers of one formula: protected source, information text and
// compiled code. The attached record's pointers follow the stored copies.
class SIdxMap {
public:
    void SetSrc(const char* text);
    void SetInfo(const char* text);
    void SetCompiled(const char* bytes, int n);
    // Forgets the compiled code (the source changed).
    void DropCompiled();
    const char* GetSrc() const { return m_sSrc.c_str(); }
    const char* GetInfo() const { return m_sInfo.c_str(); }
    // Null when no compiled code is held; n receives the length.
    const char* GetCompiled(int& n) const;
    // Empties source and information and detaches the record; keeps the code.
    void ResetIt();
    void Attach(SelfIndex* rec);
    SelfIndex* Record() const { return m_pRec; }
    bool HasSrc() const { return m_bHasSrc; }
    bool HasInfo() const { return m_bHasInfo; }

private:
    void Repoint();

    SelfIndex* m_pRec = nullptr;
    std::string m_sSrc;
    std::string m_sInfo;
    std::string m_sCompiled;
    bool m_bHasSrc = false;
    bool m_bHasInfo = false;
    bool m_bHasCompiled = false;
};

extern SelfIndex g_aGSIndex[kFormulaSetCount][kMaxSelfPerSet];
extern int g_nGSIndex[kFormulaSetCount];
extern std::map<std::string, SIdxMap> g_aSIdxMap[kFormulaSetCount];
extern std::vector<FGroupInfo> g_aGroup[kFormulaSetCount];
extern unsigned short g_nLevel;
extern std::recursive_mutex g_gsLock;
extern std::recursive_mutex g_gsLockComplie;

// Root (application) and user directories of the formula stores.
extern std::string g_szRootDir;
extern std::string g_szUserDir;

// Default indicator groups and function groups (GBK), each list ended by "".
extern const char* const g_aZBGroupNames[];
extern const char* const g_szFunGP[];

inline bool isFormulaSet(int set) { return set >= 0 && set < kFormulaSetCount; }
// Sets that may be tested, added, imported and deleted.
inline bool isEditableSet(int set) { return (set >= 0 && set <= 4) || set == 10; }

// First live record of set whose code equals code ignoring ASCII case.
SelfIndex* findLiveRecord(int set, const char* code);
int liveRecordPosition(int set, const SelfIndex* rec);
// Appends a copy of rec to set and attaches the slot to its buffer entry;
// null when the set is full.
SelfIndex* appendRecord(int set, const SelfIndex& rec);
// Removes the live record at pos; later records keep their order.
void removeRecord(int set, int pos);
SIdxMap& bufferEntry(int set, const std::string& code);

// Copies text into a fixed field, cutting it and always terminating.
void copyField(char* field, size_t size, const char* text);
