// Formula storage: reloading a set of 1000 formulas against a raw SELECT of
// the same rows, writing the set back unchanged (compared, nothing written)
// and changed, RC5 throughput, and case-insensitive look-ups in a full set.
#include "bench/bench_support.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/formula_tables.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"

#include <sqlite3.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>

using namespace calvex;

namespace {

// Times loading, saving, ciphering and looking up formulas against a temporary SQLite store and
// the global in-memory sets. The store is created on first use and shared by the load, save and
// raw SELECT runs, which work on set 0; the look-up benchmark fills set 1 and leaves set 0 alone.
// Since the sets are globals, a benchmark first clears the one it is about to fill.
constexpr int kFormulas = 1000;

// The record array, the count and the map describe the same set, so they are emptied together;
// clearing one alone would leave them in disagreement.
void clearSet(int set)
{
    memset(g_aGSIndex[set], 0, sizeof(g_aGSIndex[set]));
    g_nGSIndex[set] = 0;
    g_aSIdxMap[set].clear();
}

std::string code(int i)
{
    return "FORMULA_" + std::to_string(i);
}

// A user store with kFormulas formulas in set 0, made once.
const QTemporaryDir& store()
{
    static QTemporaryDir dir;
    static bool made = [] {
        // Both directories point into the temporary one before the store is created, so the
        // benchmark's files stay apart from a user's own.
        g_szRootDir = dir.path().toStdString();
        g_szUserDir = dir.path().toStdString();
        CreateFormularUS(g_szUserDir.c_str(), true);
        std::string source = toMemoryForm("DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;");
        for (int i = 0; i < kFormulas; ++i) {
            SelfIndex rec;
            // Zeroing gives the fields that are not set below a known value of 0.
            memset(&rec, 0, sizeof(rec));
            copyField(rec.code, sizeof(rec.code), code(i).c_str());
            copyField(rec.name, sizeof(rec.name), "benchmark formula");
            copyField(rec.passwd, sizeof(rec.passwd), toMemoryForm("pw").c_str());
            rec.ndelstatus = 2;
            // The record only borrows this buffer; source lives until the loop has ended.
            rec.source = &source[0];
            SaveOneSelfIndex(&rec);
        }
        return true;
    }();
    (void)made;
    return dir;
}

// Loading prints progress lines; keep them out of the report.
struct QuietStdout {
    QuietStdout() : saved(dup(1))
    {
        // Text still in the stdio buffer belongs to the report and must go out before descriptor 1
        // is switched, or it would end up in /dev/null. The destructor flushes for the opposite
        // reason, so that the progress lines do not reach the restored output.
        fflush(stdout);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    int saved;
};

void BM_ReLoad1000(benchmark::State& state)
{
    store();
    CSelfFace face;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing, so that each reload starts from nothing and the count
        // checked after the loop comes from the last reload alone.
        clearSet(0);
        state.ResumeTiming();
        QuietStdout quiet;
        face.ReLoad(0, "any");
    }
    if (g_nGSIndex[0] != kFormulas)
        state.SkipWithError("reload lost formulas");
    state.SetItemsProcessed(state.iterations() * kFormulas);
}
BENCHMARK(BM_ReLoad1000)->Unit(benchmark::kMillisecond);

// The whole set written back (a group renamed): arg 0 as stored, so each
// row is compared and none written; arg 1 every row changed.
void BM_SaveSet1000(benchmark::State& state)
{
    store();
    CSelfFace face;
    clearSet(0);
    {
        // The inner block ends the redirection before the timed loop begins.
        QuietStdout quiet;
        face.ReLoad(0, "any");
    }
    const bool changed = state.range(0) != 0;
    uint32_t date = 20240101;
    bool ok = true;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            // A new value on each pass, 20240102 on the first and 20240103 on the second, makes
            // each row differ from what the pass before wrote.
            ++date;
            for (int i = 0; i < g_nGSIndex[0]; ++i)
                g_aGSIndex[0][i].date = date;
            state.ResumeTiming();
        }
        // The save stands on the left of && so that it still runs after an earlier failure, while
        // ok stays false once any pass has failed.
        ok = SaveSelfToDB(0) && ok;
    }
    if (!ok)
        state.SkipWithError("the set was not written");
    state.SetItemsProcessed(state.iterations() * kFormulas);
}
BENCHMARK(BM_SaveSet1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RawSelect1000(benchmark::State& state)
{
    std::string path = store().filePath("userlab.dat").toStdString();
    for (auto _ : state) {
        // Opening, preparing and closing are repeated on each pass and so form part of the
        // yardstick.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "select * from Formular where nset=? order by code asc;", -1, &stmt, nullptr);
        sqlite3_bind_int(stmt, 1, 0);
        size_t bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Each column is fetched as text and its length summed, so the values are really read;
            // a NULL column yields a null pointer and adds 0.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                bytes += size_t(sqlite3_column_bytes(stmt, c)) + (sqlite3_column_text(stmt, c) ? 1 : 0);
        }
        benchmark::DoNotOptimize(bytes);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kFormulas);
}
BENCHMARK(BM_RawSelect1000)->Unit(benchmark::kMillisecond);

void BM_Rc5Encrypt(benchmark::State& state)
{
    const std::string plain(size_t(state.range(0)), 'x');
    for (auto _ : state) {
        // The cipher works in place, so each pass takes a new copy of the plain text; the copy is
        // included in the time.
        std::string text = plain;
        RC5_encrypt("#storage-key+password", text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Rc5Encrypt)->Arg(256)->Arg(64 << 10);

void BM_Rc5Decrypt(benchmark::State& state)
{
    std::string cipher(size_t(state.range(0)), 'x');
    // Enciphered once before the loop, under the same key string that the loop deciphers with.
    RC5_encrypt("#storage-key+password", cipher);
    for (auto _ : state) {
        std::string text = cipher;
        RC5_decrypt("#storage-key+password", text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Rc5Decrypt)->Arg(64 << 10);

void fillFullSet()
{
    clearSet(1);
    SelfIndex rec;
    memset(&rec, 0, sizeof(rec));
    // Filled to the limit, so look-ups run against the largest set allowed.
    for (int i = 0; i < kMaxSelfPerSet; ++i) {
        copyField(rec.code, sizeof(rec.code), code(i).c_str());
        appendRecord(1, rec);
    }
}

std::string lower(std::string s)
{
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char above 127 may give.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

void BM_GetItCaseInsensitive(benchmark::State& state)
{
    fillFullSet();
    CSelfFace face;
    std::vector<std::string> keys;
    // Every seventh code in lower case, such as "formula_0" and "formula_7", so a key never equals
    // its stored code byte for byte and the case-insensitive path must find it.
    for (int i = 0; i < kMaxSelfPerSet; i += 7)
        keys.push_back(lower(code(i)));
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(face.GetIt(1, keys[k].c_str()));
        k = (k + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetItCaseInsensitive);

// Yardstick: an ordered map keyed by the upper-cased code.
void BM_MapLookupUpperCased(benchmark::State& state)
{
    std::map<std::string, int> index;
    for (int i = 0; i < kMaxSelfPerSet; ++i)
        index[code(i)] = i;
    std::vector<std::string> keys;
    for (int i = 0; i < kMaxSelfPerSet; i += 7)
        keys.push_back(lower(code(i)));
    size_t k = 0;
    for (auto _ : state) {
        // A copy is converted, so the stored key stays in lower case and the conversion is paid
        // for at each look-up.
        std::string key = keys[k];
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        benchmark::DoNotOptimize(index.find(key));
        k = (k + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapLookupUpperCased);

}  // namespace

int main(int argc, char** argv)
{
    // The save and RC5 benchmarks have no partner here and are reported by their own figures.
    return orvex::bench::runWithRatios(argc, argv,
                                       {{"BM_ReLoad1000", "BM_RawSelect1000"},
                                        {"BM_GetItCaseInsensitive", "BM_MapLookupUpperCased"}});
}
