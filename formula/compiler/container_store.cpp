// Container compression, catalogue storage, unpacking and the dump files of
// the compiler.
#include "formula/compiler/calvex_compiler.h"

#include "formula/compiler/formula_tables.h"
#include "formula/compiler/function_registry.h"
#include "formula/compiler/real_file_block_data.h"
#include "formula/compiler/stored_code_check.h"
#include "formula/kernel/formular_c.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>
#include <QtDebug>

#include <cstdlib>
#include <strings.h>
#include <zlib.h>

namespace {

// Dumps are kept in whole records of this size, so GetDumpLen reports a multiple of 4096 whatever
// length was dumped.
constexpr int kDumpRecord = 4096;
constexpr int kDumpBlock = 16384;

// Header and body share one zeroed block, which is why bodyOf can find the body at a fixed offset.
// Release it with freeContainer.
WEXAELFHeader* allocContainer(size_t body) {
    return static_cast<WEXAELFHeader*>(std::calloc(1, kContainerHeaderSize + body));
}
char* bodyOf(WEXAELFHeader* c) { return reinterpret_cast<char*>(c) + kContainerHeaderSize; }

// Copies count raw elements and returns the address just past them, where the next table starts.
// It checks no bounds: the caller must have compared the counts with the bytes held.
template <typename T>
const char* readTable(const char* at, size_t count, std::vector<T>& table) {
    if (count) {
        table.resize(count);
        std::memcpy(static_cast<void*>(table.data()), at, count * sizeof(T));
    }
    return at + count * sizeof(T);
}

// The header's counts must describe exactly the body that is held.
bool consistent(const WEXAELFHeader* c) {
    // The tables may be shorter than the body but not longer, and a container still marked
    // compressed fails.
    return !c->bCompressed && c->nBodyLen >= 0 && c->nStoredLen == c->nBodyLen &&
           containerBodyLength(*c) <= size_t(c->nStoredLen);
}

// The largest body a header's counts can describe, and zlib's largest
// inflation ratio: lengths beyond either mark a damaged container.
constexpr size_t kMaxContainerBody = 65535 * (sizeof(CompiledConstBuffer) + sizeof(ParamInfoEx) +
                                              sizeof(ExtSymbolInfo) + sizeof(SymbolInfo) + sizeof(P_Code));
constexpr size_t kMaxInflation = 1032;

// Lengths a compressed container may carry, checked before any allocation.
bool plausibleLengths(const WEXAELFHeader* c) {
    const size_t body = size_t(c->nBodyLen);
    // For example, 100 stored bytes can claim a body of at most 103200. Both lengths must be
    // positive before the casts to size_t, which UncompressELF checks first.
    return body <= kMaxContainerBody && body <= size_t(c->nStoredLen) * kMaxInflation &&
           containerBodyLength(*c) <= body;
}

bool plainFileName(const QString& name) { return !name.isEmpty() && name != "." && name != ".."; }

// Stored code that is not used, named by the set and code its header
// gives (GBK, as the catalogue keeps them).
bool refuse(const WEXAELFHeader& h, const char* why) {
    // The stored code may fill its array without a terminator, so the length is bounded by the
    // array.
    const QByteArray code(h.szCode, int(strnlen(h.szCode, sizeof h.szCode)));
    const QTextCodec* gbk = QTextCodec::codecForName("GBK");
    qWarning().noquote() << QStringLiteral("stored compiled formula %1/%2 refused: %3")
                                .arg(h.nSet)
                                .arg(gbk ? gbk->toUnicode(code) : QString::fromLatin1(code))
                                .arg(QLatin1String(why));
    return false;
}

}  // namespace

// On success the old container is freed and the caller's pointer moves to the compressed one. On
// failure both stay as they were.
bool CCalvexCompiler::CompressELF(WEXAELFHeader*& container) {
    if (!container)
        return false;
    if (container->bCompressed)
        return true;
    const uLong length = uLong(container->nStoredLen < 0 ? 0 : container->nStoredLen);
    // At least compressBound, so compress has room even for data that does not shrink. A body of
    // 1000 gets 2224 bytes.
    uLongf capacity = uLongf(container->nBodyLen) * 6 / 5 + 1024;
    if (capacity < compressBound(length))
        capacity = compressBound(length);
    WEXAELFHeader* c = allocContainer(capacity);
    std::memcpy(static_cast<void*>(c), container, kContainerHeaderSize);
    if (compress(reinterpret_cast<Bytef*>(bodyOf(c)), &capacity,
                 reinterpret_cast<const Bytef*>(bodyOf(container)), length) != Z_OK) {
        freeContainer(c);
        return false;
    }
    // nBodyLen, copied with the header, keeps the uncompressed length that UncompressELF later
    // needs, while nStoredLen takes the size compress wrote back into capacity.
    c->bCompressed = 1;
    c->nStoredLen = int32_t(capacity);
    FreeELFBuffer(container);
    container = c;
    AddELFBuffer(c);
    return true;
}

bool CCalvexCompiler::UncompressELF(WEXAELFHeader*& container) {
    if (!container)
        return false;
    // A container marked compressed but without stored bytes also answers true here, unchanged.
    // CopyELF then turns it down, as consistent() wants the mark cleared.
    if (!container->bCompressed || container->nStoredLen < 1)
        return true;
    if (container->nBodyLen <= 0 || !plausibleLengths(container))
        return false;
    uLongf capacity = uLongf(std::max(container->nBodyLen, container->nStoredLen)) * 6 / 5 + 1024;
    WEXAELFHeader* c = allocContainer(capacity);
    std::memcpy(static_cast<void*>(c), container, kContainerHeaderSize);
    const int rc = uncompress(reinterpret_cast<Bytef*>(bodyOf(c)), &capacity,
                              reinterpret_cast<const Bytef*>(bodyOf(container)), uLong(container->nStoredLen));
    // uncompress sets capacity to the bytes it produced. The buffer is larger than the declared
    // body, so a stream that inflates a little too far is caught by this comparison.
    if (rc != Z_OK || capacity != uLongf(container->nBodyLen)) {
        freeContainer(c);
        return false;
    }
    c->bCompressed = 0;
    c->nStoredLen = c->nBodyLen;
    FreeELFBuffer(container);
    container = c;
    AddELFBuffer(c);
    return true;
}

bool CCalvexCompiler::CreateELFFile(WEXAELFHeader* container) {
    if (!container)
        return false;
    // CompressELF may free the container and point local at its replacement, so only local is used
    // from here on, and callers must not use their own pointer afterwards. If compression fails,
    // the plain container is stored, and its header says so.
    WEXAELFHeader* local = container;
    CompressELF(local);
    std::lock_guard<CCalvexCompiler> hold(*this);
    SIdxMap& entry = bufferEntry(local->nSet, std::string(local->szCode, strnlen(local->szCode, 128)));
    entry.SetCompiled(reinterpret_cast<const char*>(local), int(kContainerHeaderSize) + local->nStoredLen);
    return true;
}

bool CCalvexCompiler::LoadELFFile(short set, const char* code, uint64_t) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    int n = 0;
    const char* bytes = bufferEntry(set, code ? code : "").GetCompiled(n);
    if (!bytes || n < int(kContainerHeaderSize) + 1)
        return false;
    WEXAELFHeader h;
    std::memcpy(&h, bytes, sizeof h);
    // A stored length beyond the bytes held marks a damaged entry.
    if (h.nStoredLen < 0 || size_t(h.nStoredLen) > size_t(n) - kContainerHeaderSize)
        return false;
    WEXAELFHeader* c = allocContainer(size_t(n) - kContainerHeaderSize);
    std::memcpy(static_cast<void*>(c), bytes, size_t(n));
    // Registration goes by the stored header and not by the key argument, so CopyELF looks its key
    // up again after a load.
    AddELFBuffer(c);
    return true;
}

bool CCalvexCompiler::ELF2FromularC(short set, const char* code, uint64_t key, FormularC& f) {
    // Held across both steps. CopyELF locks again inside, which the recursive mutex allows.
    std::lock_guard<CCalvexCompiler> hold(*this);
    std::vector<char> bytes;
    return CopyELF(set, code, key, bytes) && UnpackELF(bytes, f);
}

bool CCalvexCompiler::CopyELF(short set, const char* code, uint64_t key, std::vector<char>& bytes) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    WEXAELFHeader* c = FindELF(key);
    if (!c && LoadELFFile(set, code, key))
        c = FindELF(key);
    if (!c)
        return false;
    // UncompressELF can replace c, so the checks and the copy below see the current container. A
    // refused one leaves the registry, and the next call tries the catalogue again.
    if (!UncompressELF(c) || !consistent(c)) {
        refuse(*c, "lengths that do not fit its bytes");
        FreeELFBuffer(c);
        return false;
    }
    const char* at = reinterpret_cast<const char*>(c);
    // A private copy, since another thread may free or replace the container once the lock is
    // released.
    bytes.assign(at, at + kContainerHeaderSize + size_t(c->nStoredLen));
    return true;
}

bool CCalvexCompiler::UnpackELF(const std::vector<char>& bytes, FormularC& f) {
    WEXAELFHeader h;
    if (bytes.size() < kContainerHeaderSize)
        return false;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (containerBodyLength(h) > bytes.size() - kContainerHeaderSize)
        return refuse(h, "tables longer than its bytes");
    // Tables a container leaves out are empty, not those of an earlier
    // load; refused code leaves none.
    const auto drop = [&f] {
        f.vConstBuf.clear();
        f.vParamData.clear();
        f.vExtSymbol.clear();
        f.vSymbolData.clear();
        f.vPCodeData.clear();
    };
    drop();
    // The tables lie back to back in this order, without offsets in the header, so each read
    // starts where the previous one ended.
    const char* at = bytes.data() + kContainerHeaderSize;
    at = readTable(at, h.nConst, f.vConstBuf);
    at = readTable(at, h.nParam, f.vParamData);
    at = readTable(at, h.nExt, f.vExtSymbol);
    at = readTable(at, h.nSymbol, f.vSymbolData);
    readTable(at, h.nCode, f.vPCodeData);
    // Code that calls a function the registry no longer holds would call
    // whichever function now sits at the stored position.
    const char* why = !FixGSRefFuncPos(f.vSymbolData) ? "a call of a function no longer registered"
                                                      : storedCodeFault(f, compilerRegistry());
    // Function positions are resolved first, so storedCodeFault checks the code with the positions
    // it will run with, and is skipped when a function is missing.
    if (!why)
        return true;
    drop();
    return refuse(h, why);
}

// The pointer lists refer into the data vectors and own nothing. Call this again after UnpackELF
// or any resize of those vectors, or the pointers dangle.
void CCalvexCompiler::LoadFromStaticCode(FormularC* f) {
    f->vSymbol.clear();
    for (SymbolInfo& s : f->vSymbolData)
        f->vSymbol.push_back(&s);
    f->vParam.clear();
    for (ParamInfoEx& p : f->vParamData)
        f->vParam.push_back(&p);
    f->vPCode.clear();
    for (P_Code& c : f->vPCodeData)
        f->vPCode.push_back(&c);
}

bool CCalvexCompiler::FixGSRefFuncPos(std::vector<SymbolInfo>& symbols) {
    const IFunctionRegistry* registry = compilerRegistry();
    // Without a registry nothing can be looked up, so the stored positions stand and this counts
    // as success.
    if (!registry)
        return true;
    bool all = true;
    for (SymbolInfo& s : symbols) {
        if (s.cRefKind != kRefFunction)
            continue;
        // The function's code: a call's result symbol has a name of its own.
        s.szName[sizeof s.szName - 1] = '\0';
        s.szRefName[sizeof s.szRefName - 1] = '\0';
        // Falls back to the symbol's name when the reference name is empty. A function stored at
        // position 7 that the registry now lists at 9 gets 9.
        const int i = registry->indexOf(s.szRefName[0] ? s.szRefName : s.szName);
        if (i >= 0)
            s.nFuncIndex = uint16_t(i);
        else
            all = false;
    }
    return all;
}

// A linear search that ignores case. The first match wins, and -1 means not found.
int IFunctionRegistry::indexOf(const char* name) const {
    const size_t n = count();
    for (size_t i = 0; i < n; ++i)
        if (strcasecmp(at(i).code, name) == 0)
            return int(i);
    return -1;
}

void CCalvexCompiler::FreeELFBuffer(WEXAELFHeader*& container) {
    if (!container)
        return;
    {
        std::lock_guard<CCalvexCompiler> hold(*this);
        const uint64_t key = container->llKey;
        auto it = m_mapELF.find(key);
        // Erases the entry only if it holds this very container, so freeing an unregistered one
        // leaves another under the same key in place.
        if (it != m_mapELF.end() && it->second == container)
            m_mapELF.erase(it);
        containersChanged();
    }
    freeContainer(container);
    container = nullptr;
}

void CCalvexCompiler::FreeELFBuffer(short set, const char* code) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    WEXAELFHeader* c = FindELF(formulaContainerKey(set, code));
    if (!c)
        return;
    // c is passed by reference, so whichever container it names after this call is the one freed.
    UncompressELF(c);
    FreeELFBuffer(c);
}

// Drops any folders from path, so "a/b/x.dat" and "x.dat" name the same dump file. The result is
// empty when no file name remains or the home folder cannot be made.
std::string CCalvexCompiler::DumpPath(const char* path) const {
    const QString name = QFileInfo(QString::fromLocal8Bit(path ? path : "")).fileName();
    if (!plainFileName(name))
        return {};
    QString home = QString::fromStdString(m_strHome);
    if (home.isEmpty())
        home = QString::fromStdString(g_szUserDir) + "/kolde3/";
    if (!QDir().mkpath(home))
        return {};
    return QDir(home).filePath(name).toLocal8Bit().toStdString();
}

// Opens a file on first use and shares it by its confined path. Callers hold the lock, as the map
// is shared too. The map owns the file, so the pointer lasts until CloseDump.
CRealFileBlockData* CCalvexCompiler::dumpFile(const char* path) {
    const std::string confined = DumpPath(path);
    if (confined.empty())
        return nullptr;
    auto& file = m_mapDump[confined];
    if (!file) {
        file = std::make_unique<CRealFileBlockData>();
        file->SetBlockInfo(kDumpRecord, kDumpBlock, 1);
        if (!file->OpenFile(confined.c_str(), "r+b")) {
            // Removes the entry just made, so a later call tries to open the file again.
            m_mapDump.erase(confined);
            return nullptr;
        }
    }
    return file.get();
}

bool CCalvexCompiler::DumpIt(uint64_t key, const char* path, const char* buffer, long length) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    CRealFileBlockData* file = dumpFile(path);
    if (!file || length < 0 || (length > 0 && !buffer))
        return false;
    // A dump replaces the earlier one of its key, so a length of 0 just deletes it.
    file->DelFileAll(key);
    char record[kDumpRecord];
    for (long at = 0; at < length; at += kDumpRecord) {
        const long n = std::min<long>(kDumpRecord, length - at);
        // Zeroes pad the last record: 5000 bytes make two records, the second with 904 bytes of
        // data and 3192 zeroes, and GetDumpLen then gives 8192.
        std::memset(record, 0, sizeof record);
        std::memcpy(record, buffer + at, size_t(n));
        if (file->WriteFile(key, 1, record) != 1)
            return false;
    }
    return true;
}

long CCalvexCompiler::GetDumpLen(uint64_t key, const char* path) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    CRealFileBlockData* file = dumpFile(path);
    return file ? file->GetRecordNum(key) * kDumpRecord : 0;
}

bool CCalvexCompiler::ReloadIt(uint64_t key, const char* path, char* buffer, long length) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    CRealFileBlockData* file = dumpFile(path);
    if (!file || !buffer || length < 0)
        return false;
    // Asks for whole records only, so a length of 5000 covers one. Pass the length from GetDumpLen
    // to get the last, padded record too.
    file->ReadFile(key, 0, length / kDumpRecord, buffer);
    return true;
}

void CCalvexCompiler::DelDump(uint64_t key, const char* path) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    if (CRealFileBlockData* file = dumpFile(path))
        file->DelFileAll(key);
}

void CCalvexCompiler::CloseDump(const char* path) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    const std::string confined = DumpPath(path);
    // Erasing the entry destroys the file object. The next dump call on this path opens it anew.
    if (!confined.empty())
        m_mapDump.erase(confined);
}
