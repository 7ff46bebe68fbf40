/*
 * Tests the compiler singleton along the life of a container: source is compiled into a header
 * with a body, compressed, stored in the formula's buffer entry and loaded back into a FormularC.
 * Compiled containers are also held in a registry under their key, so a test that wants the stored
 * bytes read must free the held container first. The singleton and g_aSIdxMap outlive a test, so
 * TearDown releases the one and clears the other, while each test gets a temporary home of its
 * own.
 */
#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_tables.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/formular_c.h"
#include "formula/kernel/func_registry.h"
#include "formula/kernel/text_hash.h"
#include "testing/temp_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// COLORRED is here to give the formula an attribute record, which the checks on nExt and on the
// symbols' attribute positions need.
const char kMacd[] = "DIF:FOO+ADDN(FOO,2); DEA:=DIF*2; MACD:DEA-DIF, COLORRED;";

// Makes a copy, so the bytes can still be compared after CompressELF has converted the container.
std::vector<char> bytesOf(const WEXAELFHeader* c, size_t n) {
    const char* p = reinterpret_cast<const char*>(c);
    return std::vector<char>(p, p + n);
}

// Inflates with zlib's stream interface, independent of the compiler's calls.
std::vector<char> inflateAll(const char* data, size_t n) {
    // Zeroed allocator fields make zlib use its own default memory functions.
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    std::vector<char> out;
    char chunk[4096];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = uInt(n);
    int rc = Z_OK;
    // Each round yields at most 4096 bytes. A stream that breaks off ends the loop too, since
    // inflate then reports an error instead of Z_OK, and the check below fails.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    }
    EXPECT_EQ(rc, Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

class CompilerFacade : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The variable is set first, so that it is in place when InitialGlobalVar runs.
        qputenv("ORVEX_APPDIR", CALC_PLUGIN_APP);
        InitialGlobalVar();
        RegisterDataIO(nullptr);
    }
    void SetUp() override {
        compiler = CCalvexCompiler::GetInstance();
        compiler->SetHomeJar((folders.home() + "/kolde3/").toLocal8Bit().constData());
    }
    void TearDown() override {
        CCalvexCompiler::Release();
        for (int set = 0; set < kFormulaSetCount; ++set)
            g_aSIdxMap[set].clear();
    }
    WEXAELFHeader* compile(short set, const char* code, const char* source = kMacd) {
        WEXAELFHeader* c = nullptr;
        char err[256] = {};
        uint8_t jump = 0;
        // An ASSERT would not compile in a function that returns a value, so a failed compilation
        // is recorded here and the caller gets whatever c holds, null if it was never set.
        EXPECT_TRUE(compiler->GenIRCode(set, code, source, &c, err, &jump)) << err;
        return c;
    }
    // Writes the bytes straight into the buffer entry without CreateELFFile, which lets a test
    // store a damaged container.
    void storeCompiled(short set, const char* code, const std::vector<char>& bytes) {
        bufferEntry(set, code).SetCompiled(bytes.data(), int(bytes.size()));
    }

    orvex::testing::TempFolders folders;
    CCalvexCompiler* compiler = nullptr;
};

TEST_F(CompilerFacade, MacdContainerHeaderKeyAndCompressedBody) {
    WEXAELFHeader* c = compile(0, "macd");
    ASSERT_NE(c, nullptr);
    // The array is zero after its 11 characters, so comparing all 18 bytes also checks the
    // padding.
    char product[18] = "Mirtovane03";
    EXPECT_EQ(std::memcmp(c->szProduct, product, 18), 0);
    // The key is hashed from the set number followed by the code in upper case. "macd" and "Macd"
    // in set 0 therefore share one key, while szCode keeps the spelling given.
    EXPECT_EQ(uint64_t{c->llKey}, GenHash64("0MACD", 5));
    EXPECT_EQ(uint64_t{c->llKey}, formulaContainerKey(0, "Macd"));
    EXPECT_STREQ(c->szCode, "macd");
    EXPECT_EQ(c->bCompiler, 1);
    EXPECT_EQ(size_t(c->nBodyLen), containerBodyLength(*c));
    EXPECT_GT(c->nSymbol, 0);
    EXPECT_GT(c->nCode, 0);
    EXPECT_GE(c->nExt, 1);  // the colour attribute
    const std::vector<char> plain = bytesOf(c, kContainerHeaderSize + size_t(c->nBodyLen));

    ASSERT_TRUE(compiler->CompressELF(c));
    EXPECT_EQ(c->bCompressed, 1);
    EXPECT_EQ(compiler->FindELF(c->llKey), c);
    const char* body = reinterpret_cast<const char*>(c) + kContainerHeaderSize;
    // Once compressed, nStoredLen counts the bytes that follow the header, and nBodyLen still
    // tells how long they are when inflated.
    const std::vector<char> inflated = inflateAll(body, size_t(c->nStoredLen));
    ASSERT_EQ(inflated.size(), size_t(c->nBodyLen));
    EXPECT_TRUE(std::equal(inflated.begin(), inflated.end(), plain.begin() + kContainerHeaderSize));

    // Converting again changes nothing.
    WEXAELFHeader* same = c;
    EXPECT_TRUE(compiler->CompressELF(same));
    EXPECT_EQ(same, c);
}

TEST_F(CompilerFacade, LoadedTablesPointAtTheirRecords) {
    WEXAELFHeader* c = compile(0, "macd");
    ASSERT_NE(c, nullptr);
    FormularC f;
    ASSERT_TRUE(compiler->ELF2FromularC(0, "macd", c->llKey, f));
    compiler->LoadFromStaticCode(&f);
    ASSERT_EQ(f.vPCode.size(), f.vPCodeData.size());
    const P_Code* last = f.vPCode.back();
    EXPECT_EQ(uint32_t{last->nOp}, op::kLbl);
    const int32_t label = codeOperand(last, 0);
    ASSERT_LT(size_t(label), f.vSymbol.size());
    // The closing label's symbol holds the label's own position: with N instructions it is N - 1.
    EXPECT_EQ(symbolInt(f.vSymbol[size_t(label)]), int32_t(f.vPCode.size() - 1));
    EXPECT_EQ(codeOperand(last, 1), int32_t(f.vPCode.size() - 1));
    for (size_t k = 0; k < f.vPCode.size(); ++k) {
        EXPECT_EQ(int32_t{f.vPCode[k]->nIndex}, int32_t(k));
        const bool label = f.vPCode[k]->nOp == op::kLbl;  // its B word is its own position
        for (int w = 0; w < 3; ++w)
            if (!(label && w == 1)) {
                EXPECT_LT(size_t(codeOperand(f.vPCode[k], w)), f.vSymbol.size()) << k;
            }
    }
    int withAttr = 0;
    for (const SymbolInfo* s : f.vSymbol) {
        EXPECT_NE(int(s->cClass), int(kClassUnnamedOutput));
        const int32_t ext = symbolField32(s, kSymbolExtOffset);
        // A position of 0 means no attribute and real ones count from 1, so a value equal to the
        // table's size is still valid.
        EXPECT_LE(size_t(ext), f.vExtSymbol.size());
        withAttr += ext > 0;
    }
    EXPECT_GE(withAttr, 1);
}

TEST_F(CompilerFacade, StoredContainerReloadsUncompressed) {
    WEXAELFHeader* c = compile(0, "macd");
    ASSERT_TRUE(compiler->CompressELF(c));
    ASSERT_TRUE(compiler->CreateELFFile(c));
    int n = 0;
    ASSERT_NE(bufferEntry(0, "macd").GetCompiled(n), nullptr);
    EXPECT_EQ(n, int(kContainerHeaderSize) + c->nStoredLen);
    const uint64_t key = c->llKey;
    // Dropping the held container forces the load below to read the stored bytes. The upper-case
    // code reaches the same entry as "macd".
    compiler->FreeELFBuffer(0, "MACD");
    EXPECT_EQ(compiler->FindELF(key), nullptr);

    FormularC f;
    ASSERT_TRUE(compiler->ELF2FromularC(0, "macd", key, f));
    WEXAELFHeader* held = compiler->FindELF(key);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->bCompressed, 0);
    // The held container has been inflated, so its stored length is set back to the plain length.
    EXPECT_EQ(held->nStoredLen, held->nBodyLen);
    EXPECT_FALSE(f.vSymbolData.empty());
}

TEST_F(CompilerFacade, RecompilingReplacesTheRegistryEntry) {
    WEXAELFHeader* first = compile(0, "macd");
    // The code differs only in case, so this takes over the first container's key. After it, first
    // is only compared with null and not read through.
    WEXAELFHeader* second = compile(0, "MACD", "X:FOO;");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first == nullptr, false);
    EXPECT_EQ(compiler->FindELF(second->llKey), second);

    const std::string longCode(130, 'k');
    WEXAELFHeader* c = compile(1, longCode.c_str(), "X:FOO;");
    // szCode keeps 127 characters and a terminator, so the last three of the 130 are cut off.
    EXPECT_EQ(std::string(c->szCode), longCode.substr(0, 127));
}

TEST_F(CompilerFacade, DamagedContainersAreRefused) {
    WEXAELFHeader* c = compile(0, "macd");
    const uint64_t key = c->llKey;
    const std::vector<char> plain = bytesOf(c, kContainerHeaderSize + size_t(c->nBodyLen));
    ASSERT_TRUE(compiler->CompressELF(c));
    const std::vector<char> packed = bytesOf(c, kContainerHeaderSize + size_t(c->nStoredLen));

    // Takes the bytes by value, so each case changes a copy. The header is copied out and back,
    // which avoids reading it in place from a char buffer.
    auto withHeader = [](std::vector<char> bytes, auto change) {
        WEXAELFHeader h;
        std::memcpy(&h, bytes.data(), sizeof h);
        change(h);
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    // The header cases alter one count or length and leave the body as it was, so the disagreement
    // between the two is what must be noticed.
    struct Case {
        const char* what;
        std::vector<char> bytes;
    } cases[] = {
        {"symbol count beyond the body", withHeader(plain, [](WEXAELFHeader& h) { h.nSymbol = 60000; })},
        {"code count beyond the body", withHeader(packed, [](WEXAELFHeader& h) { h.nCode += 500; })},
        {"inflated length differs", withHeader(packed, [](WEXAELFHeader& h) { h.nBodyLen += 4096; })},
        {"stored length beyond the bytes", withHeader(packed, [](WEXAELFHeader& h) { h.nStoredLen += 100; })},
        {"truncated stream", std::vector<char>(packed.begin(), packed.end() - 20)},
        {"header only", std::vector<char>(plain.begin(), plain.begin() + kContainerHeaderSize)},
    };
    for (const Case& k : cases) {
        // Without this, a container still held under the key could answer the load and the damaged
        // bytes would not be looked at.
        compiler->FreeELFBuffer(0, "macd");
        storeCompiled(0, "macd", k.bytes);
        FormularC f;
        EXPECT_FALSE(compiler->ELF2FromularC(0, "macd", key, f)) << k.what;
        // A refused load must leave no trace: no half-filled tables in f and nothing registered
        // under the key.
        EXPECT_TRUE(f.vSymbolData.empty() && f.vPCodeData.empty()) << k.what;
        EXPECT_EQ(compiler->FindELF(key), nullptr) << k.what;
    }
}

TEST_F(CompilerFacade, DumpsStayInTheCacheFolder) {
    std::vector<char> data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    const char* path = "../../outside/state.dat";
    ASSERT_TRUE(compiler->DumpIt(42, path, data.data(), long(data.size())));
    // A dump's length is rounded up to whole blocks of 4096 bytes, so 5000 bytes take 8192. The
    // bytes from 5000 on are filled with zeros.
    EXPECT_EQ(compiler->GetDumpLen(42, path), 8192);
    std::vector<char> back(8192);
    ASSERT_TRUE(compiler->ReloadIt(42, path, back.data(), 8192));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    EXPECT_EQ(back[5000], 0);

    // Only the last part of the path names the file, so the leading folders have no effect.
    EXPECT_TRUE(QFile::exists(folders.home() + "/kolde3/state.dat"));
    EXPECT_FALSE(QDir(folders.home() + "/../outside").exists());
    // An empty path and ".." leave no usable file name, so nothing is dumped.
    EXPECT_FALSE(compiler->DumpIt(1, "", data.data(), 10));
    EXPECT_FALSE(compiler->DumpIt(1, "..", data.data(), 10));
    compiler->DelDump(42, path);
    EXPECT_EQ(compiler->GetDumpLen(42, path), 0);
}

}  // namespace
