// SM2 signing, verification and encryption of a 32-byte digest or link
// random, as the gateway's handshake uses them, beside OpenSSL's own SM2
// (its recommended curve, same field size) on the same inputs. One item is
// one operation.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "trade/gateway/mv_sm2.h"

namespace {

// Member initialisers run before the constructor body, so the key object exists when the group is
// attached to it. Attaching must come before EC_KEY_generate_key, which draws the key pair on
// whatever group the key holds. The checks differ in sense: mv2018_init_ec_group reports success
// as 0, while the OpenSSL calls return nonzero.
struct Ours {
  EC_GROUP* group = nullptr;
  EC_KEY* key = EC_KEY_new();
  Ours() {
    if (zocomm::mv2018_init_ec_group(&group) != 0 || !EC_KEY_set_group(key, group) ||
        !EC_KEY_generate_key(key))
      abort();
  }
};

// Built on the first call and then shared by the three Ours benchmarks, so curve setup and key
// generation stay outside the timed loops.
Ours& ours() {
  static Ours o;
  return o;
}

EVP_PKEY* reference() {
  static EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "SM2");
  if (!key) abort();
  return key;
}

// The static initialiser calls RAND_bytes on the first call only; later calls return the same 32
// bytes, so both implementations work on one input per process.
const unsigned char* digest() {
  static unsigned char d[32];
  static bool once = RAND_bytes(d, sizeof d) == 1;
  if (!once) abort();
  return d;
}

void count(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_Sm2SignOurs(benchmark::State& state) {
  Ours& o = ours();
  for (auto _ : state) {
    // A fresh signature object for each pass, so its allocation and release count towards the
    // measured time.
    ECDSA_SIG* sig = ECDSA_SIG_new();
    if (zocomm::mv2018_sm2_do_sign_ex(o.group, sig, digest(), 32, EC_KEY_get0_private_key(o.key)) !=
        1)
      abort();
    ECDSA_SIG_free(sig);
  }
  count(state);
}

void BM_Sm2SignOpenSsl(benchmark::State& state) {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(reference(), nullptr);
  unsigned char out[128];
  for (auto _ : state) {
    // EVP_PKEY_sign reads n as the buffer's capacity and overwrites it with the length written, so
    // it is reset on every pass. A DER signature on a 256-bit curve takes at most 72 bytes, well
    // within 128.
    size_t n = sizeof out;
    if (EVP_PKEY_sign_init(ctx) != 1 || EVP_PKEY_sign(ctx, out, &n, digest(), 32) != 1) abort();
  }
  EVP_PKEY_CTX_free(ctx);
  count(state);
}

void BM_Sm2VerifyOurs(benchmark::State& state) {
  Ours& o = ours();
  ECDSA_SIG* sig = ECDSA_SIG_new();
  // Signed once ahead of the loop, so the timing covers verification alone.
  zocomm::mv2018_sm2_do_sign_ex(o.group, sig, digest(), 32, EC_KEY_get0_private_key(o.key));
  for (auto _ : state)
    if (zocomm::mv2018_sm2_do_verify_ex(o.group, digest(), 32, sig,
                                        EC_KEY_get0_public_key(o.key)) != 1)
      abort();
  ECDSA_SIG_free(sig);
  count(state);
}

void BM_Sm2VerifyOpenSsl(benchmark::State& state) {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(reference(), nullptr);
  unsigned char sig[128];
  size_t n = sizeof sig;
  // Signing leaves the actual signature length in n, and the loop passes that length, not the
  // buffer's 128, to EVP_PKEY_verify.
  if (EVP_PKEY_sign_init(ctx) != 1 || EVP_PKEY_sign(ctx, sig, &n, digest(), 32) != 1) abort();
  for (auto _ : state)
    if (EVP_PKEY_verify_init(ctx) != 1 || EVP_PKEY_verify(ctx, sig, n, digest(), 32) != 1) abort();
  EVP_PKEY_CTX_free(ctx);
  count(state);
}

void BM_Sm2EncryptOurs(benchmark::State& state) {
  Ours& o = ours();
  for (auto _ : state) {
    sm2_ciphertext_value_st cv;
    // Zeroing comes first, as it would otherwise wipe the C1 point allocated on the next line.
    memset(&cv, 0, sizeof cv);
    cv.C1 = EC_POINT_new(o.group);
    if (zocomm::mv2018_sm2_do_encrypt_ex(o.group, &cv, digest(), 32,
                                         EC_KEY_get0_public_key(o.key)) != 1)
      abort();
    zocomm::SM2_CIPHERTEXT_VALUE_free(&cv);
  }
  count(state);
}

void BM_Sm2EncryptOpenSsl(benchmark::State& state) {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(reference(), nullptr);
  unsigned char out[256];
  for (auto _ : state) {
    // Capacity on entry, ciphertext length on return, hence the reset. For 32 bytes of input the
    // DER form holds two coordinates, a 32-byte hash and the data, about 140 bytes.
    size_t n = sizeof out;
    if (EVP_PKEY_encrypt_init(ctx) != 1 || EVP_PKEY_encrypt(ctx, out, &n, digest(), 32) != 1)
      abort();
  }
  EVP_PKEY_CTX_free(ctx);
  count(state);
}

BENCHMARK(BM_Sm2SignOurs);
BENCHMARK(BM_Sm2SignOpenSsl);
BENCHMARK(BM_Sm2VerifyOurs);
BENCHMARK(BM_Sm2VerifyOpenSsl);
BENCHMARK(BM_Sm2EncryptOurs);
BENCHMARK(BM_Sm2EncryptOpenSsl);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"BM_Sm2SignOurs", "BM_Sm2SignOpenSsl"},
                                      {"BM_Sm2VerifyOurs", "BM_Sm2VerifyOpenSsl"},
                                      {"BM_Sm2EncryptOurs", "BM_Sm2EncryptOpenSsl"}});
}
