// The formula editor's catalogue snapshot over 5 sets of 1,000 formulas and
// 600 functions beside a plain loop copying as many QString triples, and
// the RC5 protection of 1 MB (protect: pad, encipher, Base64; unprotect:
// the way back) beside AES-128-ECB through libcrypto's EVP and memcpy.
#include "bench/bench_support.h"
#include "bench/editor_catalogue.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formula/compiler/text_protection.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/ide_entry.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/formula_catalogue.h"

namespace {

// This is 1,048,576 bytes, a multiple of 16, which decides how much padding BM_Aes128Ecb has to
// make room for.
constexpr int kProtectBytes = 1 << 20;

// Both snapshot benchmarks divide by this count, so their rates compare row for row. It must be
// read after the catalogue is filled.
size_t snapshotRows() {
  const CFormularGlobal& g = CFormularGlobal::Instance();
  return g.formulars().size() + g.functions().size();
}

// Each pass reloads the same global instance, so the cost of replacing the previous snapshot is
// part of the time.
void BM_ReloadSnapshot(benchmark::State& state) {
  CFormularGlobal& g = CFormularGlobal::Instance();
  for (auto _ : state) {
    g.reloadFormularTableData();
    benchmark::DoNotOptimize(g.formulars().data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(snapshotRows()));
}

struct Triple {
  QString a, b, c;
};

// The source strings are made before timing. Copying a QString would only share its data, so the
// loop builds each one from pointer and length to force an allocation.
void BM_CopyTriples(benchmark::State& state) {
  const size_t n = snapshotRows();
  std::vector<Triple> source(n);
  for (size_t i = 0; i < n; ++i)
    source[i] = {QString("F%1").arg(i), QString("formula %1").arg(i), QString("group %1").arg(i)};
  std::vector<Triple> copy;
  for (auto _ : state) {
    // clear() frees the previous pass's strings inside the timing but keeps the vector's capacity,
    // so reserve() allocates in the first pass only.
    copy.clear();
    copy.reserve(n);
    // Fresh strings from bytes, as the snapshot decodes each text.
    for (const Triple& t : source) copy.push_back({QString(t.a.constData(), t.a.size()),
                                                   QString(t.b.constData(), t.b.size()),
                                                   QString(t.c.constData(), t.c.size())});
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n));
}

// As 131 is odd, the low byte takes all 256 values before it repeats: 7, 138, 13 and so on. The
// largest product, about 137 million, fits an int.
QByteArray plainMegabyte() {
  QByteArray data(kProtectBytes, '\0');
  for (int i = 0; i < data.size(); ++i) data[i] = char(i * 131 + 7);
  return data;
}

// Both directions share this key, since the unprotect run has to undo what protectedForm did with
// it.
const char* kKey = "{6C3E4B2A-1F0D-4E8B-9A7C-5D2E1F0A9B8C}";

void BM_Rc5Protect(benchmark::State& state) {
  const QByteArray plain = plainMegabyte();
  for (auto _ : state) benchmark::DoNotOptimize(protectedForm(plain, kKey).size());
  // The plain bytes are counted, not the longer Base64 form, so the rate compares directly with
  // AES and memcpy.
  state.SetBytesProcessed(state.iterations() * kProtectBytes);
  state.SetItemsProcessed(state.iterations() * kProtectBytes);
}

void BM_Rc5Unprotect(benchmark::State& state) {
  const QByteArray form = protectedForm(plainMegabyte(), kKey);
  for (auto _ : state) {
    // RC5_decrypt works on data in place, so each pass decodes the form afresh, and that decoding
    // is timed as part of the way back.
    QByteArray data = QByteArray::fromBase64(form);
    RC5_decrypt(kKey, data);
    // With the padding removed the length must be 1,048,576 again. The test is on length and does
    // not compare the bytes.
    if (data.size() != kProtectBytes) state.SkipWithError("the round trip failed");
  }
  state.SetBytesProcessed(state.iterations() * kProtectBytes);
  state.SetItemsProcessed(state.iterations() * kProtectBytes);
}

void BM_Aes128Ecb(benchmark::State& state) {
  const QByteArray plain = plainMegabyte();
  // The input fills its last 16-byte block exactly, so the cipher's default padding adds one whole
  // block, for which the extra 16 bytes are kept.
  std::vector<unsigned char> out(size_t(kProtectBytes) + 16);
  const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int n = 0, tail = 0;
    // The context is reused, but each pass has to initialise it again because EVP_EncryptFinal_ex
    // ends an encryption. The key setup is therefore timed too.
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr);
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.constData()),
                      plain.size());
    // n is what the update wrote, so the padding block lands right behind it and tail becomes 16.
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(state.iterations() * kProtectBytes);
  state.SetItemsProcessed(state.iterations() * kProtectBytes);
}

void BM_Memcpy(benchmark::State& state) {
  const QByteArray plain = plainMegabyte();
  std::vector<char> out(static_cast<size_t>(kProtectBytes));
  for (auto _ : state) {
    std::memcpy(out.data(), plain.constData(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * kProtectBytes);
  state.SetItemsProcessed(state.iterations() * kProtectBytes);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Declared before IDE_Initial is called and destroyed when main returns, so the directories
  // outlast IDE_UnInitial.
  QTemporaryDir home, root;
  qputenv("ORVEX_HOME", home.path().toUtf8());
  qputenv("ORVEX_APPDIR", root.path().toUtf8());
  IDE_Initial(root.path().toUtf8().constData());
  if (!orvex::bench::fillEditorCatalogue()) {
    std::fprintf(stderr, "the catalogue could not be filled\n");
    return 1;
  }
  std::printf("snapshot rows: %zu formulas, %zu functions\n",
              CFormularGlobal::Instance().formulars().size(),
              CFormularGlobal::Instance().functions().size());
  benchmark::RegisterBenchmark("Snapshot/reload", BM_ReloadSnapshot);
  benchmark::RegisterBenchmark("Snapshot/copy_triples", BM_CopyTriples);
  benchmark::RegisterBenchmark("Rc5/protect_1MB", BM_Rc5Protect);
  benchmark::RegisterBenchmark("Rc5/unprotect_1MB", BM_Rc5Unprotect);
  benchmark::RegisterBenchmark("Aes128Ecb/1MB", BM_Aes128Ecb);
  benchmark::RegisterBenchmark("Memcpy/1MB", BM_Memcpy);
  // In each pair the first name is set against the second, and both must match a registered name
  // exactly. The result is kept in rc so the teardown can run before returning.
  const int rc = orvex::bench::runWithRatios(argc, argv,
                                             {{"Snapshot/reload", "Snapshot/copy_triples"},
                                              {"Rc5/protect_1MB", "Aes128Ecb/1MB"},
                                              {"Rc5/unprotect_1MB", "Aes128Ecb/1MB"},
                                              {"Rc5/protect_1MB", "Memcpy/1MB"}});
  IDE_UnInitial();
  orvex::bench::clearEditorCatalogue();
  return rc;
}
