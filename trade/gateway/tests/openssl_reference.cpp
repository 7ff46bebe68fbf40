/*
 * Computes digests, MACs and cipher results with OpenSSL for use as expected values in tests. The
 * cipher functions choose an algorithm and hand it to runCipher(), which does the whole operation
 * in one call; RC4 and DES first need the legacy provider loaded. Failed OpenSSL calls end the
 * process through require(), so callers get no error result to test.
 */
#include "trade/gateway/tests/openssl_reference.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>

namespace zocomm::testref {
namespace {

void require(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "OpenSSL reference failed: %s\n", what);
    abort();
  }
}

Bytes runCipher(const EVP_CIPHER* cipher, bool encrypt, const Bytes& key, const Bytes* iv,
                const Bytes& data) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  require(ctx, "cipher context");
  require(EVP_CipherInit_ex2(ctx, cipher, nullptr, nullptr, encrypt ? 1 : 0, nullptr) == 1, "init");
  // The cipher is set before the key because the key length must be known when the key is read.
  // RC4 takes varying lengths; a fixed-length cipher such as SM4 fails here on a wrong one. The -1
  // in the next call keeps the direction chosen above.
  require(EVP_CIPHER_CTX_set_key_length(ctx, static_cast<int>(key.size())) == 1, "key length");
  require(EVP_CipherInit_ex2(ctx, nullptr, key.data(), iv ? iv->data() : nullptr, -1, nullptr) == 1,
          "key");
  // With padding left on, 16 bytes of SM4 input would encrypt to 32. With it off, a partial last
  // block makes the final call fail and aborts.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  Bytes out(data.size() + 32);
  int n = 0, tail = 0;
  require(EVP_CipherUpdate(ctx, out.data(), &n, data.data(), static_cast<int>(data.size())) == 1,
          "update");
  require(EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1, "final");
  out.resize(static_cast<size_t>(n + tail));
  EVP_CIPHER_CTX_free(ctx);
  return out;
}

struct LegacyProviders {
  LegacyProviders() {
    legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one, so
    // SM3 and SM4 would stop resolving without this line.
    base = OSSL_PROVIDER_load(nullptr, "default");
    require(legacy && base, "legacy provider");
  }
  ~LegacyProviders() {
    OSSL_PROVIDER_unload(legacy);
    OSSL_PROVIDER_unload(base);
  }
  OSSL_PROVIDER* legacy;
  OSSL_PROVIDER* base;
};

}  // namespace

Bytes sm3(const Bytes& data) {
  Bytes out(32);
  unsigned int n = 0;
  require(EVP_Digest(data.data(), data.size(), out.data(), &n, EVP_sm3(), nullptr) == 1, "sm3");
  return out;
}

Bytes hmacSm3(const Bytes& key, const Bytes& data) {
  Bytes out(32);
  unsigned int n = 0;
  // data() of an empty vector may be null, which OpenSSL's HMAC calls can take as "no key given";
  // a real pointer with length 0 states an empty key.
  static const unsigned char none = 0;
  require(HMAC(EVP_sm3(), key.empty() ? &none : key.data(), static_cast<int>(key.size()),
               data.data(), data.size(), out.data(), &n) != nullptr,
          "hmac");
  return out;
}

Bytes sm4Cbc(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& data) {
  return runCipher(EVP_sm4_cbc(), encrypt, key, &iv, data);
}

Bytes sm4Ecb(bool encrypt, const Bytes& key, const Bytes& data) {
  return runCipher(EVP_sm4_ecb(), encrypt, key, nullptr, data);
}

Bytes rc4(const Bytes& key, const Bytes& data) {
  static LegacyProviders providers;
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
  require(cipher, "rc4 fetch");
  // RC4 XORs the data with a key stream, so the encrypt direction also decrypts.
  Bytes out = runCipher(cipher, true, key, nullptr, data);
  EVP_CIPHER_free(cipher);
  return out;
}

Bytes desEcb(const Bytes& key, const Bytes& block) {
  static LegacyProviders providers;
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
  require(cipher, "des fetch");
  Bytes out = runCipher(cipher, true, key, nullptr, block);
  EVP_CIPHER_free(cipher);
  return out;
}

Bytes randomBytes(size_t n) {
  Bytes out(n);
  if (n) require(RAND_bytes(out.data(), static_cast<int>(n)) == 1, "rand");
  return out;
}

Bytes fromHex(const std::string& hex) {
  Bytes out;
  // Writing i + 1 < size() avoids wrapping below zero on an empty string. An odd last digit is
  // dropped: "abc" gives the single byte 0xab.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string toHex(const unsigned char* data, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

}  // namespace zocomm::testref
