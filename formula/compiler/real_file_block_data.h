#pragma once

// Byte records under 64-bit keys in a data file of fixed-size blocks and an
// index file (<path>.idx) of 25-byte entries saying which block holds how many
// records of which key. Freed blocks are reused lowest entry first.
// WriteFile, ReadFile, GetRecordNum and DelFileAll hold the object's lock;
// OpenFile, CloseFile and SetBlockInfo are used before and after them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct tagBlockIndex {
    uint8_t state;  // 1 in use, 2 free, 0 being reused (never written)
    uint64_t key;
    int64_t used;
    int64_t block;
};
#pragma pack(pop)

static_assert(sizeof(tagBlockIndex) == 25, "tagBlockIndex layout");
static_assert(offsetof(tagBlockIndex, key) == 1, "tagBlockIndex layout");
static_assert(offsetof(tagBlockIndex, used) == 9, "tagBlockIndex layout");
static_assert(offsetof(tagBlockIndex, block) == 17, "tagBlockIndex layout");

struct RealFileBlockInfo {
    int64_t size = 0;
    int64_t writes = 0;
    int64_t reads = 0;
    FILE* file = nullptr;
};

class CRealFileBlockData {
public:
    CRealFileBlockData() = default;
    CRealFileBlockData(int recordSize, int blockLength);
    ~CRealFileBlockData();
    CRealFileBlockData(const CRealFileBlockData&) = delete;
    CRealFileBlockData& operator=(const CRealFileBlockData&) = delete;

    void SetBlockInfo(int recordSize, int blockLength, int unused);
    // Opens both files with mode, creating them ("w+b") when that fails.
    bool OpenFile(const char* path, const char* mode);
    void CloseFile();
    bool IsOpen() const;

    // Results count records actually written or copied.
    long WriteFile(uint64_t key, long count, const char* data);
    // buffer holds count records.
    long ReadFile(uint64_t key, long first, long count, char* buffer);
    long GetRecordNum(uint64_t key);
    // Frees the key's blocks, in memory and in the index file.
    void DelFileAll(uint64_t key);
    bool externSize(RealFileBlockInfo& info, long length);

private:
    struct KeyBlocks {
        std::vector<int64_t> positions;
        tagBlockIndex last{};
        int64_t lastPos = -1;
    };

    void LoadLastBlockIndex();
    void UpdateIndex2Mem();
    void rebuildKeys();
    bool validEntry(const tagBlockIndex& e) const;
    // Lowest free entry position after `after`; -1 when there is none.
    int64_t GetValiableBlockNo(int64_t after);
    long AppendNewBlock(uint64_t key, long count, const char* data);
    bool writeEntry(int64_t pos, const tagBlockIndex& e);
    bool writeAt(RealFileBlockInfo& info, int64_t offset, const void* bytes, size_t n);

    std::recursive_mutex m_lock;
    int m_nRecordSize = 1;
    int m_nBlockLength = 32768;
    int m_nRecordsPerBlock = 1;
    std::vector<tagBlockIndex> m_entries;
    std::map<uint64_t, KeyBlocks> m_keys;
    std::set<int64_t> m_free;
    RealFileBlockInfo m_data;
    RealFileBlockInfo m_index;
};
