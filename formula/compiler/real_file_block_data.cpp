#include "formula/compiler/real_file_block_data.h"
#include "common/platform/file_kind.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxPathBytes = 500;

FILE* openOrCreate(const std::string& path, const char* mode)
{
    FILE* f = orvex::platform::openPlainFile(path.c_str(), mode ? mode : "r+b", "block data");
    return f ? f : orvex::platform::openPlainFile(path.c_str(), "w+b", "block data");
}

int64_t fileSize(FILE* f)
{
    if (fseeko(f, 0, SEEK_END) != 0)
        return 0;
    return int64_t(ftello(f));
}

}  // namespace

CRealFileBlockData::CRealFileBlockData(int recordSize, int blockLength)
{
    SetBlockInfo(recordSize, blockLength, 0);
}

CRealFileBlockData::~CRealFileBlockData()
{
    CloseFile();
}

void CRealFileBlockData::SetBlockInfo(int recordSize, int blockLength, int)
{
    m_nRecordSize = std::max(1, recordSize);
    m_nBlockLength = blockLength;
    m_nRecordsPerBlock = blockLength / m_nRecordSize;
    // Callers set the geometry right after opening: check the loaded entries
    // against it.
    if (IsOpen())
        rebuildKeys();
}

bool CRealFileBlockData::OpenFile(const char* path, const char* mode)
{
    CloseFile();
    if (!path)
        return false;
    std::string dataPath = path;
    m_data.file = openOrCreate(dataPath, mode);
    m_index.file = openOrCreate(dataPath.substr(0, kMaxPathBytes) + ".idx", mode);
    if (!IsOpen()) {
        CloseFile();
        return false;
    }
    LoadLastBlockIndex();
    return true;
}

void CRealFileBlockData::CloseFile()
{
    for (RealFileBlockInfo* info : {&m_data, &m_index}) {
        if (info->file)
            fclose(info->file);
        *info = RealFileBlockInfo();
    }
    m_entries.clear();
    m_keys.clear();
    m_free.clear();
}

bool CRealFileBlockData::IsOpen() const
{
    return m_data.file && m_index.file;
}

void CRealFileBlockData::UpdateIndex2Mem()
{
    m_index.size = fileSize(m_index.file);
    size_t count = size_t(m_index.size) / sizeof(tagBlockIndex);
    m_entries.assign(count, tagBlockIndex{});
    fseeko(m_index.file, 0, SEEK_SET);
    size_t got = count ? fread(m_entries.data(), sizeof(tagBlockIndex), count, m_index.file) : 0;
    m_entries.resize(got);
}

// Entries are checked against the geometry and the data file before use, so
// a damaged index never makes a read or write leave the key's blocks.
bool CRealFileBlockData::validEntry(const tagBlockIndex& e) const
{
    if (e.block < 0 || e.used < 0 || e.used > m_nRecordsPerBlock || m_nBlockLength <= 0)
        return false;
    return e.block < m_data.size / m_nBlockLength + (m_data.size % m_nBlockLength ? 1 : 0);
}

void CRealFileBlockData::LoadLastBlockIndex()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    UpdateIndex2Mem();
    m_data.size = fileSize(m_data.file);
    rebuildKeys();
}

void CRealFileBlockData::rebuildKeys()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_keys.clear();
    m_free.clear();
    for (size_t p = 0; p < m_entries.size(); ++p) {
        const tagBlockIndex& e = m_entries[p];
        if (!validEntry(e))
            continue;
        if (e.state == 1) {
            uint64_t key = e.key;
            KeyBlocks& kb = m_keys[key];
            kb.positions.push_back(int64_t(p));
            kb.last = e;
            kb.lastPos = int64_t(p);
        } else if (e.state == 2) {
            m_free.insert(int64_t(p));
        }
    }
}

bool CRealFileBlockData::writeAt(RealFileBlockInfo& info, int64_t offset, const void* bytes, size_t n)
{
    if (fseeko(info.file, offset, SEEK_SET) != 0)
        return false;
    bool ok = fwrite(bytes, 1, n, info.file) == n;
    fflush(info.file);
    ++info.writes;
    info.size = std::max(info.size, offset + int64_t(n));
    return ok;
}

bool CRealFileBlockData::writeEntry(int64_t pos, const tagBlockIndex& e)
{
    if (pos >= int64_t(m_entries.size()))
        m_entries.resize(size_t(pos) + 1);
    m_entries[size_t(pos)] = e;
    return writeAt(m_index, pos * int64_t(sizeof(tagBlockIndex)), &e, sizeof(e));
}

long CRealFileBlockData::WriteFile(uint64_t key, long count, const char* data)
{
    if (count <= 0 || !data || !IsOpen() || m_nRecordsPerBlock <= 0)
        return 0;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    long written = 0;
    auto it = m_keys.find(key);
    if (it != m_keys.end() && it->second.lastPos >= 0) {
        KeyBlocks& kb = it->second;
        long n = std::min<long>(long(m_nRecordsPerBlock - kb.last.used), count);
        if (n > 0) {
            int64_t offset = kb.last.block * m_nBlockLength + kb.last.used * m_nRecordSize;
            if (!writeAt(m_data, offset, data, size_t(n) * size_t(m_nRecordSize)))
                return 0;
            kb.last.used += n;
            writeEntry(kb.lastPos, kb.last);
            written = n;
        }
    }
    if (written < count)
        written += AppendNewBlock(key, count - written, data + size_t(written) * size_t(m_nRecordSize));
    return written;
}

// A key's records are read in the order of its entry positions: it only
// takes free entries after its last one.
int64_t CRealFileBlockData::GetValiableBlockNo(int64_t after)
{
    auto it = m_free.upper_bound(after);
    if (it == m_free.end())
        return -1;
    int64_t pos = *it;
    m_free.erase(it);
    m_entries[size_t(pos)].state = 0;
    return pos;
}

long CRealFileBlockData::AppendNewBlock(uint64_t key, long count, const char* data)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    std::vector<char> block(size_t(m_nBlockLength), 0);
    long placed = 0;
    KeyBlocks& kb = m_keys[key];
    while (placed < count) {
        int64_t pos = GetValiableBlockNo(kb.lastPos);
        long n = std::min<long>(count - placed, m_nRecordsPerBlock);
        std::fill(block.begin(), block.end(), 0);
        memcpy(block.data(), data + size_t(placed) * size_t(m_nRecordSize), size_t(n) * size_t(m_nRecordSize));
        int64_t b = pos >= 0 ? m_entries[size_t(pos)].block : m_data.size / m_nBlockLength;
        if (!writeAt(m_data, b * m_nBlockLength, block.data(), block.size()))
            break;
        if (pos < 0)
            pos = int64_t(m_entries.size());
        tagBlockIndex e{1, key, n, b};
        writeEntry(pos, e);
        kb.positions.push_back(pos);
        kb.last = e;
        kb.lastPos = pos;
        placed += n;
    }
    return placed;
}

long CRealFileBlockData::ReadFile(uint64_t key, long first, long count, char* buffer)
{
    if (count <= 0 || first < 0 || !buffer || !IsOpen())
        return 0;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    auto it = m_keys.find(key);
    if (it == m_keys.end())
        return 0;
    long read = 0;
    int64_t total = 0;
    for (int64_t pos : it->second.positions) {
        if (read >= count)
            break;
        const tagBlockIndex& e = m_entries[size_t(pos)];
        if (total + e.used > first) {
            int64_t from = std::max<int64_t>(0, first - total);
            long n = long(std::min<int64_t>(e.used - from, count - read));
            if (fseeko(m_data.file, e.block * m_nBlockLength + from * m_nRecordSize, SEEK_SET) != 0)
                break;
            size_t got = fread(buffer + size_t(read) * size_t(m_nRecordSize), size_t(m_nRecordSize),
                               size_t(n), m_data.file);
            ++m_data.reads;
            read += long(got);
            if (got < size_t(n))
                break;
        }
        total += e.used;
    }
    return read;
}

long CRealFileBlockData::GetRecordNum(uint64_t key)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    auto it = m_keys.find(key);
    if (it == m_keys.end())
        return 0;
    long sum = 0;
    for (int64_t pos : it->second.positions)
        sum += long(m_entries[size_t(pos)].used);
    return sum;
}

void CRealFileBlockData::DelFileAll(uint64_t key)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    auto it = m_keys.find(key);
    if (it == m_keys.end())
        return;
    for (int64_t pos : it->second.positions) {
        tagBlockIndex e = m_entries[size_t(pos)];
        if (e.state != 1 || e.key != key)
            continue;
        e.state = 2;
        writeEntry(pos, e);
        m_free.insert(pos);
    }
    m_keys.erase(it);
}

bool CRealFileBlockData::externSize(RealFileBlockInfo& info, long length)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!info.file || length <= 0)
        return true;
    std::vector<char> zeros(size_t(length), 0);
    writeAt(info, fileSize(info.file), zeros.data(), zeros.size());
    return true;
}
