/*
 * Checks the SM4 block cipher in ECB and CBC mode and the RC4 wrappers against published values
 * and OpenSSL. The ecb and cbc helpers build a key schedule for one direction and then process the
 * whole buffer. Data lengths are whole 16-byte blocks throughout the SM4 tests. The chaining test
 * calls CBC directly, because it depends on the IV being updated between calls.
 */
#include "trade/gateway/mv_sm4.h"

#include "trade/gateway/tests/openssl_reference.h"

#include <gtest/gtest.h>

namespace zocomm {
namespace {

using testref::Bytes;

// Encryption and decryption need different key schedules, so the setkey call must match the
// direction passed to the cipher.
Bytes ecb(bool encrypt, const Bytes& key, const Bytes& data) {
  sm4_context ctx;
  if (encrypt)
    mv2018_sm4_setkey_enc(&ctx, key.data());
  else
    mv2018_sm4_setkey_dec(&ctx, key.data());
  Bytes out(data.size());
  mv2018_sm4_ecb(&ctx, encrypt, static_cast<int>(data.size()), data.data(), out.data());
  return out;
}

// The IV is taken by value because the cipher call overwrites it; the caller can then use the same
// IV again to decrypt.
Bytes cbc(bool encrypt, const Bytes& key, Bytes iv, const Bytes& data) {
  sm4_context ctx;
  if (encrypt)
    mv2018_sm4_setkey_enc(&ctx, key.data());
  else
    mv2018_sm4_setkey_dec(&ctx, key.data());
  Bytes out(data.size());
  mv2018_sm4_cbc(&ctx, encrypt ? 1 : 0, static_cast<int>(data.size()), iv.data(), data.data(),
                 out.data());
  return out;
}

TEST(Sm4, PublishedExample) {
  Bytes key = testref::fromHex("0123456789abcdeffedcba9876543210");
  // The published example uses the same 16 bytes as key and as plain text.
  Bytes cipher = ecb(true, key, key);
  EXPECT_EQ(testref::toHex(cipher), "681edf34d206965e86b3e94f536e4246");
  EXPECT_EQ(ecb(false, key, cipher), key);
}

TEST(Sm4, PublishedMillionFoldExample) {
  Bytes key = testref::fromHex("0123456789abcdeffedcba9876543210");
  sm4_context ctx;
  mv2018_sm4_setkey_enc(&ctx, key.data());
  Bytes block = key;
  // Each result is the next input in the same buffer, so this also exercises encryption in place.
  for (int i = 0; i < 1000000; ++i) mv2018_sm4_ecb(&ctx, 1, 16, block.data(), block.data());
  EXPECT_EQ(testref::toHex(block), "595298c7c6fd271f0402f804c33d3f66");
}

TEST(Sm4, EcbMatchesOpenSsl) {
  Bytes key = testref::randomBytes(16);
  Bytes data = testref::randomBytes(16 * 37);
  EXPECT_EQ(ecb(true, key, data), testref::sm4Ecb(true, key, data));
  EXPECT_EQ(ecb(false, key, data), testref::sm4Ecb(false, key, data));
}

TEST(Sm4, CbcOnRandomDataMatchesOpenSsl) {
  for (size_t blocks : {1u, 2u, 17u, 256u}) {
    Bytes key = testref::randomBytes(16);
    Bytes iv = testref::randomBytes(16);
    Bytes data = testref::randomBytes(16 * blocks);
    Bytes cipher = cbc(true, key, iv, data);
    EXPECT_EQ(cipher, testref::sm4Cbc(true, key, iv, data)) << blocks;
    EXPECT_EQ(cbc(false, key, iv, cipher), data) << blocks;
  }
}

TEST(Sm4, CbcCallsContinueOneChainInPlace) {
  Bytes key = testref::randomBytes(16);
  Bytes iv = testref::randomBytes(16);
  Bytes data = testref::randomBytes(96);
  sm4_context ctx;
  sm4_setkey_enc(&ctx, key.data());
  Bytes chained = iv;
  Bytes buffer = data;
  // This call leaves the last cipher block in chained, and the next one starts from it; 32 and 64
  // bytes together must equal one 96-byte run.
  sm4_crypt_cbc(&ctx, 1, 32, chained.data(), buffer.data(), buffer.data());
  sm4_crypt_cbc(&ctx, 1, 64, chained.data(), buffer.data() + 32, buffer.data() + 32);
  Bytes expected = testref::sm4Cbc(true, key, iv, data);
  EXPECT_EQ(buffer, expected);
  EXPECT_EQ(chained, Bytes(expected.end() - 16, expected.end()));
}

TEST(Rc4, WrappersMatchTheLegacyProvider) {
  Bytes key = testref::randomBytes(16);
  Bytes data = testref::randomBytes(1000);
  RC4_KEY state;
  MV2018_RC4_set_key(&state, 16, key.data());
  Bytes out(data.size());
  // RC4 XORs the data with a key stream and moves its state forward, so the key must be set again
  // before the same stream can be repeated.
  MV2018_RC4(&state, static_cast<int>(data.size()), data.data(), out.data());
  EXPECT_EQ(out, testref::rc4(key, data));
}

}  // namespace
}  // namespace zocomm
