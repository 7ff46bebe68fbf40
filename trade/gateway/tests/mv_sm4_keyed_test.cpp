/*
 * Checks the keyed SM4 cipher as raw bytes, as hex text in memory and as a one-line file. The
 * expected cipher text comes from reference, which builds the same result out of OpenSSL
 * primitives. protectText and unprotect wrap the text form and readProtected the file form;
 * decrypted buffers start with a 32-byte digest, which the readers skip. The IVs come from
 * caPublicKeyX in the shared gateway settings, so encrypting and decrypting must happen under the
 * same value.
 */
#include "trade/gateway/mv_sm4_keyed.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/tests/openssl_reference.h"
#include "trade/gateway/tests/work_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace zocomm {
namespace {

using testref::Bytes;

const Bytes kKey = {'t', 'r', 'a', 'd', 'e', '-', 'k', 'e', 'y', '-', '0', '1'};

// Mode 1 encrypts and mode 0 decrypts. The output is exactly as long as the input, because the
// cipher adds no padding.
Bytes keyed(int mode, const Bytes& key, const Bytes& data) {
  Bytes out(data.size());
  EXPECT_EQ(mv2018_sm4(mode, key.data(), static_cast<int>(key.size()),
                       static_cast<int>(data.size()), data.data(), out.data()),
            0);
  return out;
}

// The keyed cipher composed from OpenSSL's SM3, RC4 and SM4-CBC.
Bytes reference(const Bytes& key, const Bytes& data) {
  const std::string& cax = gatewaySettings().caPublicKeyX;
  // The IVs are the raw characters of the key's text, not the bytes its hex digits stand for. iv2
  // is the same text moved on by one character, so the setting needs at least 17 characters.
  Bytes iv1(cax.begin(), cax.begin() + 16);
  Bytes iv2(cax.begin() + 1, cax.begin() + 17);
  Bytes seed = iv1;
  seed.insert(seed.end(), iv2.begin(), iv2.end());
  seed.insert(seed.end(), key.begin(), key.end());
  // One 32-byte digest of both IVs and the key supplies all the cipher keys: bytes 0 to 15 are k1,
  // 16 to 31 are k2, and RC4 takes 8 to 23, overlapping both.
  Bytes k = testref::sm3(seed);
  Bytes k1(k.begin(), k.begin() + 16), k2(k.begin() + 16, k.end());
  // The odd bytes are taken from the front, not the end: with 17 bytes, byte 0 goes through RC4
  // and the other 16 through CBC.
  size_t r = data.size() % 16, d = data.size() - r;
  Bytes out;
  if (r) out = testref::rc4(Bytes(k.begin() + 8, k.begin() + 24), Bytes(data.begin(), data.begin() + r));
  Bytes body(data.begin() + r, data.end());
  // One chain covers up to 160 aligned bytes and also longer runs with an odd number of blocks,
  // which cannot be halved on a block boundary: 176 % 32 is 16, so 176 stays whole, while 192 is
  // split into 96 and 96.
  if (d > 0 && (d <= 160 || d % 32 != 0)) {
    Bytes c = testref::sm4Cbc(true, k1, iv1, body);
    out.insert(out.end(), c.begin(), c.end());
  } else if (d > 0) {
    Bytes a = testref::sm4Cbc(true, k1, iv1, Bytes(body.begin(), body.begin() + d / 2));
    Bytes b = testref::sm4Cbc(true, k2, iv2, Bytes(body.begin() + d / 2, body.end()));
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

TEST(KeyedCipher, RoundTripsAndMatchesTheOpenSslComposition) {
  // The lengths reach each path: 1 and 15 use RC4 alone, 16 one CBC chain, 17 both, 160 and 176 a
  // single long chain, 192 two chains, and 200 an 8-byte RC4 head before two chains.
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 160u, 176u, 192u, 200u}) {
    Bytes plain = testref::randomBytes(length);
    Bytes cipher = keyed(1, kKey, plain);
    EXPECT_EQ(cipher, reference(kKey, plain)) << length;
    EXPECT_EQ(keyed(0, kKey, cipher), plain) << length;
    // An empty text is equal under any key, so the wrong-key check would fail for it.
    if (length > 0) {
      EXPECT_NE(keyed(0, Bytes{'x'}, cipher), plain) << length;
    }
  }
}

TEST(KeyedCipher, LongAlignedRunsUseTwoIndependentHalves) {
  // 192 bytes split in two CBC runs: changing the second half leaves the
  // first half's cipher text alone.
  Bytes plain = testref::randomBytes(192);
  Bytes changed = plain;
  // The second run covers bytes 96 to 191, so byte 150 lies inside it.
  changed[150] ^= 1;
  Bytes a = keyed(1, kKey, plain), b = keyed(1, kKey, changed);
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + 96, b.begin()));
  EXPECT_NE(a, b);
}

std::string protectText(const Bytes& plain, const Bytes& key = kKey) {
  char* text = nullptr;
  int length = -1;
  EXPECT_EQ(mv2018_sm4_m2m_encrypt(key.data(), static_cast<int>(key.size()), plain.data(),
                                   static_cast<int>(plain.size()), &text, &length),
            0);
  // The callee allocates the text and gives its length, so it is copied by length before the
  // buffer is handed back.
  std::string out(text, static_cast<size_t>(length));
  mv2018_sm4_free_output(reinterpret_cast<unsigned char*>(text), length);
  return out;
}

int unprotect(const std::string& text, Bytes* plain, const Bytes& key = kKey) {
  // The junk pointer and the length of -1 prove that a failing call resets both outputs, which the
  // else branch checks.
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  int length = -1;
  int code = mv2018_sm4_m2m_decrypt(key.data(), static_cast<int>(key.size()), text.data(),
                                    static_cast<int>(text.size()), &out, &length);
  if (code == 0) {
    plain->assign(out + 32, out + length);
  } else {
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0);
  }
  // Runs after failures too, so the release has to accept a null buffer; it must also clear the
  // caller's pointer.
  mv2018_free_ppuc_output(&out, length);
  EXPECT_EQ(out, nullptr);
  return code;
}

TEST(ProtectedText, IsDigestAndCipherInLowerCaseHex) {
  Bytes plain = testref::randomBytes(45);
  std::string text = protectText(plain);
  // Each byte takes two digits: 45 plain bytes give 2 * (32 + 45) = 154 characters.
  ASSERT_EQ(text.size(), 2 * (32 + plain.size()));
  Bytes expected = testref::sm3(plain);
  Bytes cipher = reference(kKey, plain);
  expected.insert(expected.end(), cipher.begin(), cipher.end());
  EXPECT_EQ(text, testref::toHex(expected));

  Bytes back;
  EXPECT_EQ(unprotect(text, &back), 0);
  EXPECT_EQ(back, plain);
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(toupper(c));
  EXPECT_EQ(unprotect(upper, &back), 0);
  EXPECT_EQ(back, plain);
}

TEST(ProtectedText, RejectsShortDamagedOrForeignTexts) {
  Bytes plain = testref::randomBytes(20);
  std::string text = protectText(plain);
  Bytes out;
  // The digest alone takes 64 digits, so 63 is one too few for any text.
  EXPECT_EQ(unprotect(text.substr(0, 63), &out), -621);
  EXPECT_EQ(unprotect(text, &out, Bytes{'o', 't', 'h', 'e', 'r'}), -615);
  std::string damaged = text;
  // Digits 0 to 63 are the digest, so digit 70 belongs to cipher byte 3. The damage therefore hits
  // the cipher text, and it is reported with the same code as a wrong key.
  damaged[70] = damaged[70] == '0' ? '1' : '0';
  EXPECT_EQ(unprotect(damaged, &out), -615);
  EXPECT_EQ(unprotect(text + "7", &out), 0);  // an odd last digit is ignored
  EXPECT_EQ(out, plain);
  unsigned char* buffer = nullptr;
  int length = 0;
  // 12 is the length of kKey. A null text and a zero length have codes of their own, apart from
  // that of a text that is too short.
  EXPECT_EQ(mv2018_sm4_m2m_decrypt(kKey.data(), 12, nullptr, 10, &buffer, &length), -594);
  EXPECT_EQ(mv2018_sm4_m2m_decrypt(kKey.data(), 12, "00", 0, &buffer, &length), -595);
}

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int readProtected(const char* path, Bytes* plain) {
  unsigned char* out = nullptr;
  int length = 0;
  int code = mv2018_sm4_f2m(kKey.data(), static_cast<int>(kKey.size()), path, &out, &length);
  if (code == 0) plain->assign(out + 32, out + length);
  mv2018_free_ppuc_output(&out, length);
  return code;
}

TEST(ProtectedFile, RoundTripsAsOnePrivateLine) {
  testref::WorkDir dir;
  Bytes plain = testref::randomBytes(300);
  ASSERT_EQ(mv2018_sm4_m2f(kKey.data(), 12, plain.data(), 300, "secret.dat"), 0);
  EXPECT_EQ(readFile("secret.dat"), protectText(plain) + "\n");
  struct stat info {};
  ASSERT_EQ(stat("secret.dat", &info), 0);
  // The mask drops the file type bits; what is left must allow reading and writing to the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  Bytes back;
  EXPECT_EQ(readProtected("secret.dat", &back), 0);
  EXPECT_EQ(back, plain);
}

TEST(ProtectedFile, BadFilesAreRefused) {
  testref::WorkDir dir;
  Bytes plain = testref::randomBytes(40);
  Bytes out;
  EXPECT_EQ(readProtected("missing.dat", &out), -538);

  // Without the final line end the last digit is lost.
  std::string text = protectText(plain);
  std::ofstream("bare.dat") << text;
  EXPECT_EQ(readProtected("bare.dat", &out), -534);

  // Two lines no longer read back.
  ASSERT_EQ(mv2018_sm4_m2f(kKey.data(), 12, plain.data(), 40, "twice.dat"), 0);
  // The second call adds a line instead of replacing the first, so a caller who wants to store a
  // new value has to remove the old file beforehand.
  ASSERT_EQ(mv2018_sm4_m2f(kKey.data(), 12, plain.data(), 40, "twice.dat"), 0);
  EXPECT_LT(readProtected("twice.dat", &out), 0);

  // 40 digits are fewer than the 64 of a digest; the code is the same as for a missing file.
  std::ofstream("short.dat") << std::string(40, 'a') << "\n";
  EXPECT_EQ(readProtected("short.dat", &out), -538);
}

TEST(ProtectedFile, WriteFailureIsReported) {
  testref::WorkDir dir;
  Bytes plain = testref::randomBytes(10);
  EXPECT_LT(mv2018_sm4_m2f(kKey.data(), 12, plain.data(), 10, "no/such/folder/x.dat"), 0);
  EXPECT_LT(mv2018_sm4_m2f(kKey.data(), 12, plain.data(), 10, "rts"), 0);  // a folder
  // On Linux /dev/full opens normally and refuses the data with a no-space error, so this case
  // fails only once the text is written out, unlike the two before it.
  EXPECT_LT(mv2018_sm4_m2f(kKey.data(), 12, plain.data(), 10, "/dev/full"), 0);
}

}  // namespace
}  // namespace zocomm
