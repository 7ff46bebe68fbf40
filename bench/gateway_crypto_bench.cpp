// SM3 and SM4-CBC of the trading gateway over 64 MiB, beside OpenSSL's EVP
// SM3 and SM4-CBC on the same data. One item is one byte.
#include "bench/bench_support.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <vector>

namespace {

// Hashes and enciphers one shared 64 MiB random buffer with the gateway's SM3 and SM4-CBC and with
// OpenSSL's. Each benchmark fetches the buffer before its loop, so filling it is not timed, and
// reports through the same counter. Both ciphers use the same fixed key and starting vector.
constexpr size_t kSize = 64u << 20;

const std::vector<unsigned char>& data() {
  static std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> b(kSize);
    // The size is 64 * 1,048,576 = 67,108,864 bytes, which fits the int that this call and the
    // cipher calls take.
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) abort();
    return b;
  }();
  return bytes;
}

const unsigned char kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const unsigned char kIv[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

void count(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
}

void BM_Sm3Ours(benchmark::State& state) {
  const auto& in = data();
  unsigned char digest[32];
  for (auto _ : state) {
    zocomm::mv2018_sm3(in.data(), static_cast<int>(in.size()), digest);
    benchmark::DoNotOptimize(digest);
  }
  count(state);
}

void BM_Sm3OpenSsl(benchmark::State& state) {
  const auto& in = data();
  unsigned char digest[32];
  unsigned int n = 0;
  for (auto _ : state) {
    EVP_Digest(in.data(), in.size(), digest, &n, EVP_sm3(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  count(state);
}

void BM_Sm4CbcOurs(benchmark::State& state) {
  const auto& in = data();
  std::vector<unsigned char> out(kSize);
  zocomm::sm4_context ctx;
  zocomm::mv2018_sm4_setkey_enc(&ctx, kKey);
  for (auto _ : state) {
    unsigned char iv[16];
    // The cipher takes a writable vector, so each pass starts from a copy and kIv stays as it is.
    std::copy(kIv, kIv + 16, iv);
    zocomm::mv2018_sm4_cbc(&ctx, 1, static_cast<int>(kSize), iv, in.data(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  count(state);
}

void BM_Sm4CbcOpenSsl(benchmark::State& state) {
  const auto& in = data();
  // EVP_EncryptUpdate may write up to one block beyond the input length, hence 16 spare bytes.
  std::vector<unsigned char> out(kSize + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int n = 0;
    EVP_EncryptInit_ex(ctx, EVP_sm4_cbc(), nullptr, kKey, kIv);
    // The input is exactly 4,194,304 blocks of 16 bytes, so without padding the update call puts
    // out everything and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(kSize));
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  count(state);
}

BENCHMARK(BM_Sm3Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sm3OpenSsl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sm4CbcOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sm4CbcOpenSsl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(
      argc, argv, {{"BM_Sm3Ours", "BM_Sm3OpenSsl"}, {"BM_Sm4CbcOurs", "BM_Sm4CbcOpenSsl"}});
}
