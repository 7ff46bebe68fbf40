// Fuzzes the reader of stored compiled formulas: the bytes are the compiled
// code the catalogue holds for a formula (as reloaded from its store), which
// a kernel then loads and, when that succeeds, calculates over day bars.
// The formula has no source, so damaged code is never compiled afresh.
// Seeded with the compiled code of every shipped system formula, as stored
// (compressed) and uncompressed.

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_tables.h"
#include "formula/kernel/fuzz/formula_world.h"
#include "quote/comm/fuzz/fuzz_seeds.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

using orvex::fuzzing::FormulaWorld;

namespace {

const char kCode[] = "FUZZSTORED";

// The stored form with its body inflated (a container the reader also takes).
QByteArray uncompressed(const QByteArray& stored)
{
    WEXAELFHeader h;
    if (size_t(stored.size()) < sizeof h)
        return {};
    std::memcpy(&h, stored.constData(), sizeof h);
    if (!h.bCompressed || h.nBodyLen <= 0)
        return {};
    QByteArray body(h.nBodyLen, '\0');
    uLongf length = uLongf(h.nBodyLen);
    if (uncompress(reinterpret_cast<Bytef*>(body.data()), &length,
                   reinterpret_cast<const Bytef*>(stored.constData() + sizeof h), uLong(stored.size() - sizeof h)) != Z_OK)
        return {};
    h.bCompressed = 0;
    h.nStoredLen = h.nBodyLen;
    return QByteArray(reinterpret_cast<const char*>(&h), int(sizeof h)) + body;
}

// The stored code of another formula, as that of the fuzzed one (the header
// names the formula whose code it is).
QByteArray renamed(QByteArray stored)
{
    WEXAELFHeader h;
    if (size_t(stored.size()) < sizeof h)
        return {};
    std::memcpy(&h, stored.constData(), sizeof h);
    h.nSet = 0;
    std::memset(h.szCode, 0, sizeof h.szCode);
    std::memcpy(h.szCode, kCode, sizeof kCode);
    h.llKey = formulaContainerKey(0, kCode);
    std::memcpy(stored.data(), &h, sizeof h);
    return stored;
}

QList<QByteArray> seeds()
{
    QList<QByteArray> all;
    for (const SelfIndex* rec : FormulaWorld::start().systemFormulas()) {
        ICalcKernel* k = NewCalcKernel();
        if (k->ChangeFormular(rec->nset, rec->code)) {
            int n = 0;
            const char* bytes = bufferEntry(rec->nset, rec->code).GetCompiled(n);
            const QByteArray stored = renamed(QByteArray(bytes, bytes ? n : 0));
            all << stored << uncompressed(stored);
        }
        DelCalcKernel(k);
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    orvex::fuzzing::silenceMessages();
    FormulaWorld::start();
    SelfIndex rec{};
    rec.nset = 0;
    copyField(rec.code, sizeof rec.code, kCode);
    appendRecord(0, rec);
    orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The next load reads the stored bytes, not a container kept from before.
    CCalvexCompiler::GetInstance()->FreeELFBuffer(0, kCode);
    bufferEntry(0, kCode).SetCompiled(reinterpret_cast<const char*>(data), int(size));
    ICalcKernel* k = NewCalcKernel();
    if (k->ChangeFormular(0, kCode))
        FormulaWorld::start().run(k);
    DelCalcKernel(k);
    return 0;
}
