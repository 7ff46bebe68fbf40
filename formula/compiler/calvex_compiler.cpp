/*
 * Turns formula source into packed tables and keeps the results as containers in a map keyed by a
 * hash of set and code. Source passes through the lexer and parser under the compiler lock, then
 * packTables; from there it becomes a cached container, a byte copy for the caller, or the tables
 * of a FormularC. The map owns its containers, and the generation counter rises whenever one is
 * added or the map is emptied, so holders of container pointers can notice the change.
 */
#include "formula/compiler/calvex_compiler.h"

#include "formula/brief_lock.h"

#include "formula/compiler/dorvgo_lex.h"
#include "formula/compiler/dorvgo_parser.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/function_registry.h"
#include "formula/compiler/ir_packer.h"
#include "formula/compiler/output_lines.h"
#include "formula/compiler/real_file_block_data.h"
#include "formula/compiler/text_protection.h"
#include "formula/kernel/formular_c.h"
#include "formula/kernel/kernel_symbols.h"
#include "formula/kernel/text_hash.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

CCalvexCompiler* g_compiler = nullptr;
std::mutex g_instanceLock;  // guards creating and dropping g_compiler
const IFunctionRegistry* g_registry = nullptr;
std::atomic<uint64_t> g_compilations{0};
std::atomic<CCalvexCompiler*> g_published{nullptr};  // g_compiler, read without the lock
// Starts at 1, so a holder that begins with 0 sees its state as out of date.
std::atomic<uint64_t> g_containerGeneration{1};

// Parses source under the compiler lock; the parser keeps the records.
bool parse(CCalvexCompiler& c, const char* source, CDorvGoLex& lex, CDorvGoParser& parser, char* err) {
    // Counted before the outcome is known, so failed parses count too; relaxed order is enough
    // because no other data depends on the number.
    g_compilations.fetch_add(1, std::memory_order_relaxed);
    c.Lock();
    parser.SetLex(&lex);
    parser.Initial();
    lex.ReleaseAll();
    lex.SetPaserStr(source ? source : "");
    const int result = parser.yyparse();
    c.UnLock();
    if (result == CDorvGoParser::kAccepted)
        return true;
    // The caller's err buffer must hold at least 256 bytes.
    if (err)
        copyField(err, 256, parser.GetErrorText().c_str());
    return false;
}

// The header keeps each count in 16 bits: 65535 entries still fit, while 65536 would be stored as
// 0.
bool fitsCounts(const PackedTables& t, char* err) {
    const size_t limit = 0xFFFF;
    if (t.consts.size() <= limit && t.params.size() <= limit && t.exts.size() <= limit &&
        t.symbols.size() <= limit && t.codes.size() <= limit)
        return true;
    if (err)
        copyField(err, 256, "formula too large");
    return false;
}

template <typename T>
char* appendTable(char* at, const std::vector<T>& table) {
    // An empty vector may give a null data pointer, which memcpy must not receive; the position
    // then stays where it was.
    if (!table.empty())
        std::memcpy(at, table.data(), table.size() * sizeof(T));
    return at + table.size() * sizeof(T);
}

// Header and body share one zeroed block, so a single free releases both.
WEXAELFHeader* allocContainer(size_t body) {
    return static_cast<WEXAELFHeader*>(std::calloc(1, kContainerHeaderSize + body));
}

char* bodyOf(WEXAELFHeader* c) { return reinterpret_cast<char*>(c) + kContainerHeaderSize; }

}  // namespace

void setCompilerRegistry(const IFunctionRegistry* registry) { g_registry = registry; }
const IFunctionRegistry* compilerRegistry() { return g_registry; }

// Upper-casing makes the key ignore the case of the code: set 0 with "ma" or "Ma" hashes "0MA"
// both times. A null code counts as empty.
uint64_t formulaContainerKey(short set, const char* code) {
    char text[1024];
    std::snprintf(text, sizeof text, "%d%s", set, code ? code : "");
    strupr(text);
    return GenHash64(text, std::strlen(text));
}

void freeContainer(WEXAELFHeader* container) { std::free(container); }

CCalvexCompiler::CCalvexCompiler() = default;

uint64_t CCalvexCompiler::compilationCount() { return g_compilations.load(std::memory_order_relaxed); }

// The acquire load pairs with the release store below, so a thread that sees the pointer also sees
// the finished object without taking the lock.
CCalvexCompiler* CCalvexCompiler::GetInstance() {
    if (CCalvexCompiler* c = g_published.load(std::memory_order_acquire))
        return c;
    calvex::BriefLock<std::mutex> hold(g_instanceLock);
    // Checked again under the lock, since another thread may have created the instance while this
    // one waited.
    if (!g_compiler) {
        g_compiler = new CCalvexCompiler;
        g_published.store(g_compiler, std::memory_order_release);
    }
    return g_compiler;
}

void CCalvexCompiler::Release() {
    std::lock_guard<std::mutex> hold(g_instanceLock);
    // Withdrawn before the delete, so new callers go to the lock and wait there. Pointers handed
    // out earlier are invalid afterwards, so their users must be finished by now.
    g_published.store(nullptr, std::memory_order_release);
    delete g_compiler;
    g_compiler = nullptr;
}

uint64_t CCalvexCompiler::containerGeneration() { return g_containerGeneration.load(std::memory_order_acquire); }

void CCalvexCompiler::containersChanged() { g_containerGeneration.fetch_add(1, std::memory_order_acq_rel); }

CCalvexCompiler::~CCalvexCompiler() {
    m_mapDump.clear();
    Lock();
    for (auto& entry : m_mapELF)
        freeContainer(entry.second);
    m_mapELF.clear();
    containersChanged();
    UnLock();
}

// Takes the global lock first and the compiler's own second; code needing both must keep this
// order, or two threads could each wait for the other.
void CCalvexCompiler::Lock() {
    calvex::lockBriefly(g_gsLock);
    calvex::lockBriefly(m_lock);
}

void CCalvexCompiler::UnLock() {
    m_lock.unlock();
    g_gsLock.unlock();
}

void CCalvexCompiler::SetHomeJar(const char* home) { m_strHome = home ? home : ""; }

// Returns a block the caller owns, or null on failure with the reason in err.
WEXAELFHeader* CCalvexCompiler::buildContainer(short set, const char* code, const char* source, char* err,
                                               uint8_t* hasJump) {
    CDorvGoLex lex;
    CDorvGoParser parser(g_registry);
    if (!parse(*this, source, lex, parser, err))
        return nullptr;
    PackedTables t;
    // The caller's flag goes in as the starting value and is written back even when the count
    // check then fails.
    uint8_t jump = hasJump ? *hasJump : 0;
    packTables(parser, t, &jump);
    if (hasJump)
        *hasJump = jump;
    if (!fitsCounts(t, err))
        return nullptr;
    WEXAELFHeader h;
    std::memcpy(h.szProduct, kContainerProduct, sizeof kContainerProduct - 1);
    h.nSet = set;
    copyField(h.szCode, 128, code ? code : "");
    h.llKey = formulaContainerKey(set, code);
    h.bCompiler = 1;
    h.nConst = uint16_t(t.consts.size());
    h.nParam = uint16_t(t.params.size());
    h.nExt = uint16_t(t.exts.size());
    h.nSymbol = uint16_t(t.symbols.size());
    h.nCode = uint16_t(t.codes.size());
    // Works from the counts in h, so those must be set first.
    const size_t body = containerBodyLength(h);
    h.nBodyLen = h.nStoredLen = int32_t(body);
    WEXAELFHeader* c = allocContainer(body);
    std::memcpy(static_cast<void*>(c), &h, sizeof h);
    // No offsets are written: a table's place follows from the counts and this order alone, so a
    // reader must step through consts, params, exts, symbols and codes likewise.
    char* at = bodyOf(c);
    at = appendTable(at, t.consts);
    at = appendTable(at, t.params);
    at = appendTable(at, t.exts);
    at = appendTable(at, t.symbols);
    appendTable(at, t.codes);
    return c;
}

bool CCalvexCompiler::GenIRCode(short set, const char* code, const char* source, WEXAELFHeader** out,
                                char* err, uint8_t* hasJump) {
    WEXAELFHeader* c = buildContainer(set, code, source, err, hasJump);
    if (!c)
        return false;
    // Ownership passes to the map here, so *out is only borrowed and dies when the same key is
    // compiled again.
    AddELFBuffer(c);
    if (out)
        *out = c;
    return true;
}

bool CCalvexCompiler::BuildIRCode(short set, const char* code, const char* source, std::vector<char>& bytes,
                                  char* err, uint8_t* hasJump) {
    WEXAELFHeader* c = buildContainer(set, code, source, err, hasJump);
    if (!c)
        return false;
    const char* at = reinterpret_cast<const char*>(c);
    // Copies header and body as one run of bytes; the container is then freed and the map stays
    // untouched.
    bytes.assign(at, at + kContainerHeaderSize + size_t(c->nStoredLen));
    freeContainer(c);
    return true;
}

bool CCalvexCompiler::GenIRCodeNoSave(FormularC* f, const char* source, char* err, uint8_t* hasJump) {
    CDorvGoLex lex;
    CDorvGoParser parser(g_registry);
    if (!f || !parse(*this, source, lex, parser, err))
        return false;
    PackedTables t;
    uint8_t jump = hasJump ? *hasJump : 0;
    packTables(parser, t, &jump);
    if (hasJump)
        *hasJump = jump;
    // The tables move straight into f without a container, so the 16-bit count limit does not
    // apply here.
    f->vConstBuf = std::move(t.consts);
    f->vParamData = std::move(t.params);
    f->vExtSymbol = std::move(t.exts);
    f->vSymbolData = std::move(t.symbols);
    f->vPCodeData = std::move(t.codes);
    FixGSRefFuncPos(f->vSymbolData);
    LoadFromStaticCode(f);
    return true;
}

bool CCalvexCompiler::FormulaShape(short set, const char* code, std::vector<std::string>& lines, int& params) {
    // Counted per thread: a call arriving while this thread is already inside gives up with no
    // lines, whereas other threads are unaffected.
    thread_local int depth = 0;
    lines.clear();
    params = 0;
    if (depth > 0 || !code)
        return false;
    struct Nested {
        Nested() { ++depth; }
        ~Nested() { --depth; }
    } nested;
    std::lock_guard<CCalvexCompiler> hold(*this);
    const SelfIndex* rec = isFormulaSet(set) ? findLiveRecord(set, code) : nullptr;
    if (!rec)
        return false;
    // The key is built from the record's own spelling of the code, not from the argument.
    const std::string stored = rec->code;
    FormularC f;
    std::vector<char> bytes;
    // Prefers the container already compiled. Without a usable one, the source is parsed just for
    // its symbols and parameters, and nothing is added to the map.
    if (!CopyELF(set, stored.c_str(), formulaContainerKey(set, stored.c_str()), bytes) || !UnpackELF(bytes, f)) {
        const std::string text = rec->source && *rec->source ? fromMemoryForm(rec->source) : std::string();
        CDorvGoLex lex;
        CDorvGoParser parser(g_registry);
        if (text.empty() || !parse(*this, text.c_str(), lex, parser, nullptr))
            return false;
        PackedTables t;
        uint8_t jump = 0;
        packTables(parser, t, &jump);
        f.vSymbolData = std::move(t.symbols);
        f.vParamData = std::move(t.params);
    }
    LoadFromStaticCode(&f);
    // Numbers run from 1 and advance with each output line, whether or not its name uses the
    // number.
    int n = 1;
    for (size_t i : calvex::outputLinePositions(f.vSymbol))
        lines.push_back(calvex::outputLineName(*f.vSymbol[i], n++));
    for (const ParamInfoEx* p : f.vParam)
        params += calvex::adjustable(p) ? 1 : 0;
    return true;
}

// Takes ownership of the container. An older one under the same key is freed, which ends pointers
// to it; adding the same pointer again keeps it.
void CCalvexCompiler::AddELFBuffer(WEXAELFHeader* container) {
    if (!container)
        return;
    std::lock_guard<CCalvexCompiler> hold(*this);
    const uint64_t key = container->llKey;
    auto& slot = m_mapELF[key];
    if (slot && slot != container)
        freeContainer(slot);
    slot = container;
    containersChanged();
}

// The lock is released on return, so the pointer stays good only until its key is replaced or the
// compiler is destroyed.
WEXAELFHeader* CCalvexCompiler::FindELF(uint64_t key) {
    std::lock_guard<CCalvexCompiler> hold(*this);
    auto it = m_mapELF.find(key);
    return it == m_mapELF.end() ? nullptr : it->second;
}
