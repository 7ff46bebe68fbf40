/*
 * Checks SM2 signing, encryption, key derivation and key agreement against published example
 * values, against OpenSSL's own primitives and by round trips. The fixture builds a curve group
 * for each test, and the points are created on that group. A ciphertext travels from
 * sm2_ciphertext_value_st to a tagged item, back into a second struct and then into decryption.
 * These structs are zeroed before first use and released with SM2_CIPHERTEXT_VALUE_free. This
 * define has to stand before the OpenSSL headers, which read it to decide on deprecation warnings.
 */
#define OPENSSL_SUPPRESS_DEPRECATED
#include "trade/gateway/mv_sm2.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/kdf.h>

#include <cstring>
#include <string>

#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_tlv.h"
#include "trade/gateway/tests/openssl_reference.h"

namespace zocomm {
namespace {

using testref::Bytes;
using testref::fromHex;

// Worked examples of the SM2 standard on its Fp-256 example curve.
const char* kSignD = "128B2FA8BD433C6C068C8D803DFF79792A519A55171B1B650C23661D15897263";
const char* kSignX = "0AE4C7798AA0F119471BEE11825BE46202BB79E2A5844495E97C04FF4DF2548A";
const char* kSignY = "7C0240F88F1CD4E16352A73C17B7F16F07353E53A176D684A9FE0C6BB798E857";
// Digest that is signed: SM3 over the signer's identity hash followed by the text "message
// digest", recomputed in the signature test.
const char* kSignE = "B524F552CD82B8B028476E005C377FB19A87E6FC682D48BB5D42E3D9B9EFFE76";
// The one-time number of the signature. The x coordinate of [k]G goes into r, which lets the test
// check r without running the signer.
const char* kSignK = "6CB28D99385C175C94F94E934817663FC176D925DD72B727260DBAAE1FB2F96F";
const char* kSignR = "40F1EC59F793D9F49E09DCEF49130D4194F79FB1EED2CAA55BACDB49C4E755D1";
const char* kSignS = "6FC6DAC32C5D5CF10C77DFB20F7C2EB667A457872FB09EC56327A67EC7DEEBE7";
const char* kEncD = "1649AB77A00637BD5E2EFE283FBF353534AA7F7CB89463F208DDBC2920BB0DA0";
const char* kEncX = "435B39CCA8F3B508C1488AFC67BE491A0F7BA07E581A0E4849A5CF70628A7E0A";
const char* kEncY = "75DDBA78F15FEECB4C7895E2C1CDF5FE01DEBB2CDBADF45399CCF77BBA076A42";
// The one-time number of the encryption; [k]G must give the C1 point below.
const char* kEncK = "4C62EEFD6ECFC2B95B92FD6C3D9575148AFA17425546D49018E5388D49DD7B4F";
const char* kEncC1X = "245C26FB68B1DDDDB12C4B6BF9F2B6D5FE60A383B0D18D1C4144ABF17F6252E7";
const char* kEncC1Y = "76CB9264C2A7E88E52B19903FDC47378F605E36811F5C07423A24B84400F01B8";
// 19 bytes, the length of "encryption standard", since C2 is as long as the message.
const char* kEncC2 = "650053A89B41C418B0C3AAD00D886C00286467";
const char* kEncC3 = "9C3D7360C30156FAB7C80A0276712DA9D8094A634B766D3A285E07480653426D";

// Owns one BIGNUM for the length of a scope. BN_hex2bn allocates the number itself when the
// pointer is null, so v has to start as nullptr in the hex constructor. Pass v to OpenSSL calls,
// but never to one that takes ownership, because the destructor frees it.
struct Bn {
  BIGNUM* v = nullptr;
  explicit Bn(const char* hex) { EXPECT_GT(BN_hex2bn(&v, hex), 0); }
  Bn() : v(BN_new()) {}
  ~Bn() { BN_free(v); }
};

class Sm2 : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(mv2018_init_ec_group(&group), 0); }
  void TearDown() override { EC_GROUP_free(group); }

  // Returns a new point that the caller must free. OpenSSL refuses coordinates that are not on the
  // curve, so a mistyped constant fails here and not later in the test.
  EC_POINT* point(const char* x, const char* y) {
    Bn bx(x), by(y);
    EC_POINT* p = EC_POINT_new(group);
    EXPECT_TRUE(EC_POINT_set_affine_coordinates(group, p, bx.v, by.v, nullptr));
    return p;
  }
  // [d]G as hex texts.
  std::pair<std::string, std::string> times(const char* d) {
    Bn bd(d), x, y;
    EC_POINT* p = EC_POINT_new(group);
    EXPECT_TRUE(EC_POINT_mul(group, p, bd.v, nullptr, nullptr, nullptr));
    EXPECT_TRUE(EC_POINT_get_affine_coordinates(group, p, x.v, y.v, nullptr));
    EC_POINT_free(p);
    // BN_bn2hex writes upper case and whole bytes, so 0AE4... keeps its first 0 and can be
    // compared with the constants as text. It would drop a leading zero byte. The buffers come
    // from OpenSSL and are freed with OPENSSL_free after being copied.
    char *xs = BN_bn2hex(x.v), *ys = BN_bn2hex(y.v);
    std::pair<std::string, std::string> out(xs, ys);
    OPENSSL_free(xs);
    OPENSSL_free(ys);
    return out;
  }
  // Passes on the raw result: 1 for a valid signature, 0 for a rejected one.
  int verify(const Bytes& e, const char* r, const char* s, const EC_POINT* pub) {
    ECDSA_SIG* sig = ECDSA_SIG_new();
    BIGNUM *br = nullptr, *bs = nullptr;
    BN_hex2bn(&br, r);
    BN_hex2bn(&bs, s);
    // From here sig owns br and bs, so they are freed with it and must not be freed separately.
    ECDSA_SIG_set0(sig, br, bs);
    int rc = mv2018_sm2_do_verify_ex(group, e.data(), static_cast<int>(e.size()), sig, pub);
    ECDSA_SIG_free(sig);
    return rc;
  }

  // Starts as null because gtest runs TearDown even when SetUp fails, and freeing a null group
  // does nothing.
  EC_GROUP* group = nullptr;
};

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST_F(Sm2, GroupIsTheExampleCurveAndItsOrderAnnihilatesTheGenerator) {
  Bn p, a, b, n, x, y;
  ASSERT_TRUE(EC_GROUP_get_curve(group, p.v, a.v, b.v, nullptr));
  ASSERT_TRUE(EC_GROUP_get_order(group, n.v, nullptr));
  ASSERT_TRUE(
      EC_POINT_get_affine_coordinates(group, EC_GROUP_get0_generator(group), x.v, y.v, nullptr));
  const st_mv2018_smx_curve& c = mv2018_smx_curve;
  for (auto [got, want] :
       {std::pair{p.v, c.p}, {a.v, c.a}, {b.v, c.b}, {n.v, c.n}, {x.v, c.gx}, {y.v, c.gy}}) {
    char* h = BN_bn2hex(got);
    EXPECT_STREQ(h, want);
    OPENSSL_free(h);
  }
  // Pins the table to the example curve. The loop above compares the group with the same table it
  // may be built from, so it would not notice a changed curve.
  EXPECT_EQ(std::string(c.p).substr(0, 8), "8542D69E");
  EXPECT_EQ(BN_check_prime(n.v, nullptr, nullptr), 1);
  EXPECT_EQ(EC_GROUP_get_degree(group), 256);

  EC_POINT* q = EC_POINT_new(group);
  ASSERT_TRUE(EC_POINT_mul(group, q, n.v, nullptr, nullptr, nullptr));
  EXPECT_EQ(EC_POINT_is_at_infinity(group, q), 1);
  // [n]G is the point at infinity but [n-1]G is not, as it equals -G. This shows that the
  // multiplication does not simply return infinity for large factors.
  BN_sub_word(n.v, 1);
  ASSERT_TRUE(EC_POINT_mul(group, q, n.v, nullptr, nullptr, nullptr));
  EXPECT_EQ(EC_POINT_is_at_infinity(group, q), 0);
  EC_POINT_free(q);
}

TEST_F(Sm2, PublishedSignatureVerifiesAgainstItsDigest) {
  // The example's keys, digest and k must agree with each other.
  EXPECT_EQ(times(kSignD), std::make_pair(std::string(kSignX), std::string(kSignY)));
  const std::string id = "ALICE123@YAHOO.COM";
  const st_mv2018_smx_curve& c = mv2018_smx_curve;
  // The identity hash covers, in this order, the identity's length in bits as two bytes, the
  // identity, a, b, the generator and the public key. The 18 characters make 144 bits, which is
  // 0x0090.
  Bytes za = testref::sm3(concat({{0x00, 0x90},
                                  text(id),
                                  fromHex(c.a),
                                  fromHex(c.b),
                                  fromHex(c.gx),
                                  fromHex(c.gy),
                                  fromHex(kSignX),
                                  fromHex(kSignY)}));
  Bytes e = fromHex(kSignE);
  EXPECT_EQ(testref::sm3(concat({za, text("message digest")})), e);
  Bn n, r(kSignR), sum, x1(times(kSignK).first.c_str());
  EC_GROUP_get_order(group, n.v, nullptr);
  Bn en(kSignE);
  BN_CTX* ctx = BN_CTX_new();
  // The signature's first half is r = (e + x1) mod n, where x1 is the x coordinate of [k]G.
  BN_mod_add(sum.v, en.v, x1.v, n.v, ctx);
  BN_CTX_free(ctx);
  EXPECT_EQ(BN_cmp(sum.v, r.v), 0);

  EC_POINT* pub = point(kSignX, kSignY);
  EXPECT_EQ(verify(e, kSignR, kSignS, pub), 1);
  for (size_t bit : {0u, 77u, 255u}) {
    Bytes flipped = e;
    // Bit 77, for example, is bit 5 of byte 9. The three positions touch the first byte, an inner
    // one and the last.
    flipped[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    EXPECT_EQ(verify(flipped, kSignR, kSignS, pub), 0) << bit;
  }
  std::string s = kSignS;
  // The last digit is 7 and becomes 6. The other branch makes sure the text still changes if the
  // constant ends differently.
  s.back() = s.back() == '7' ? '6' : '7';
  EXPECT_EQ(verify(e, kSignR, s.c_str(), pub), 0);
  EC_POINT_free(pub);
}

TEST_F(Sm2, SignaturesOutsideTheirRangeAreRejected) {
  EC_POINT* pub = point(kSignX, kSignY);
  Bytes e = fromHex(kSignE);
  const std::string n = mv2018_smx_curve.n;
  Bn bn(n.c_str()), r(kSignR), t;
  // Verification uses t = (r + s) mod n as the factor of the public key. With s = n - r that
  // factor is 0 and the key would drop out of the check, so this pair has to be refused although
  // both halves are in range.
  BN_sub(t.v, bn.v, r.v);  // r + s = n
  char* complement = BN_bn2hex(t.v);
  struct Case {
    std::string r, s;
  } cases[] = {{"0", kSignS}, {kSignR, "0"}, {n, kSignS}, {kSignR, n}, {kSignR, complement}};
  for (const Case& c : cases)
    EXPECT_EQ(verify(e, c.r.c_str(), c.s.c_str(), pub), 0) << c.r << " " << c.s;
  OPENSSL_free(complement);
  EC_POINT_free(pub);
}

TEST_F(Sm2, PublishedCiphertextDecryptsToItsMessage) {
  EXPECT_EQ(times(kEncD), std::make_pair(std::string(kEncX), std::string(kEncY)));
  EXPECT_EQ(times(kEncK), std::make_pair(std::string(kEncC1X), std::string(kEncC1Y)));
  sm2_ciphertext_value_st cv;
  memset(&cv, 0, sizeof cv);
  // The struct takes over the point; SM2_CIPHERTEXT_VALUE_free releases it and sets C1 back to
  // null.
  cv.C1 = point(kEncC1X, kEncC1Y);
  Bytes c2 = fromHex(kEncC2), c3 = fromHex(kEncC3);
  memcpy(cv.C2, c2.data(), c2.size());
  cv.C2_len = c2.size();
  memcpy(cv.C3, c3.data(), 32);
  cv.C3_len = 32;
  Bn d(kEncD);
  unsigned char out[888];
  size_t outlen = 0;
  ASSERT_EQ(mv2018_sm2_do_decrypt_ex(group, &cv, out, &outlen, d.v), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), outlen), "encryption standard");

  // The same ciphertext in its item form: C1 as two hex texts, then C2, C3.
  unsigned char item[kSmxCvItemCapacity];
  ASSERT_GT(mv2018_st_smx_cv_2_tlv(group, item, &cv), 0);
  unsigned char f8 = 0xF8;
  int len = 0;
  // The returned pointer leads into item, so it is not freed and is valid only as long as item is.
  const unsigned char* x = mv2018_tlv_get_value_by_tag(item, &f8, 1, &len);
  // 65 bytes are 64 hex digits and the terminating zero, which the item stores as well. The string
  // built from kEncC1X takes in that zero on purpose.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(x), static_cast<size_t>(len)),
            std::string(kEncC1X, 65));
  sm2_ciphertext_value_st back;
  memset(&back, 0, sizeof back);
  // back has no C1 yet; unlike encryption, reading an item creates the point itself.
  ASSERT_EQ(mv2018_tlv_2_st_smx_cv(group, &back, item), 0);
  ASSERT_EQ(mv2018_sm2_do_decrypt_ex(group, &back, out, &outlen, d.v), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), outlen), "encryption standard");
  SM2_CIPHERTEXT_VALUE_free(&back);

  // A changed bit in C2 changes the recovered message, which then no longer matches the digest in
  // C3.
  cv.C2[3] ^= 1;
  EXPECT_EQ(mv2018_sm2_do_decrypt_ex(group, &cv, out, &outlen, d.v), -1425);
  SM2_CIPHERTEXT_VALUE_free(&cv);
  EXPECT_EQ(cv.C1, nullptr);
}

// Independent reference for the key derivation: OpenSSL's X963KDF run with SM3 and no shared info.
Bytes x963Sm3(const Bytes& z, size_t n) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "X963KDF", nullptr);
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  char digest[] = "SM3";
  // A length of 0 makes OpenSSL measure the text itself. The name is a char array because the call
  // takes a non-const pointer.
  OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
                         OSSL_PARAM_construct_octet_string(
                             OSSL_KDF_PARAM_KEY, const_cast<unsigned char*>(z.data()), z.size()),
                         OSSL_PARAM_construct_end()};
  Bytes out(n);
  EXPECT_EQ(EVP_KDF_derive(ctx, out.data(), n, params), 1);
  EVP_KDF_CTX_free(ctx);
  EVP_KDF_free(kdf);
  return out;
}

TEST(Sm2Kdf, EqualsOpenSslX963KdfWithSm3) {
  for (size_t zlen : {1u, 33u, 64u}) {
    Bytes z = testref::randomBytes(zlen);
    // SM3 yields 32 bytes a block, so the lengths cover a part of a block, exact blocks (32, 64)
    // and a cut last block (33, 100).
    for (size_t klen : {1u, 19u, 32u, 33u, 64u, 100u}) {
      Bytes out(klen);
      EXPECT_EQ(mv2018_sm3_x9_63_kdf(z.data(), z.size(), out.data(), klen), 1);
      EXPECT_EQ(out, x963Sm3(z, klen)) << zlen << "/" << klen;
    }
    Bytes block(32);
    mv2018_sm3_x9_63_kdf(z.data(), z.size(), block.data(), 32);
    // One block is SM3 over the input and a four-byte big-endian counter that starts at 1, not 0.
    EXPECT_EQ(block, testref::sm3(concat({z, {0, 0, 0, 1}})));
  }
}

TEST_F(Sm2, SignAndEncryptRoundTripThroughTheCiphertextItem) {
  EC_POINT* encPub = point(kEncX, kEncY);
  EC_POINT* signPub = point(kSignX, kSignY);
  Bn encD(kEncD), signD(kSignD);
  // 32 and 33 lie on both sides of a key stream block, and 887 is the longest message that
  // decryption accepts.
  for (size_t length : {1u, 32u, 33u, 887u}) {
    Bytes m = testref::randomBytes(length);
    // Signing takes a finished digest, so the identity hash is left out here; both sides merely
    // need the same 32 bytes.
    Bytes e = testref::sm3(m);
    ECDSA_SIG* sig = ECDSA_SIG_new();
    ASSERT_EQ(mv2018_sm2_do_sign_ex(group, sig, e.data(), 32, signD.v), 1);
    EXPECT_EQ(mv2018_sm2_do_verify_ex(group, e.data(), 32, sig, signPub), 1) << length;
    e[0] ^= 0x80;
    EXPECT_EQ(mv2018_sm2_do_verify_ex(group, e.data(), 32, sig, signPub), 0) << length;
    ECDSA_SIG_free(sig);

    sm2_ciphertext_value_st cv;
    memset(&cv, 0, sizeof cv);
    // The caller must create C1 before encrypting; without it the call fails, as the next test
    // shows.
    cv.C1 = EC_POINT_new(group);
    ASSERT_EQ(mv2018_sm2_do_encrypt_ex(group, &cv, m.data(), m.size(), encPub), 1);
    EXPECT_EQ(cv.C2_len, length);
    unsigned char item[kSmxCvItemCapacity];
    int n = mv2018_st_smx_cv_2_tlv(group, item, &cv);
    ASSERT_GT(n, 0) << length;
    EXPECT_EQ(n % 16, 0);
    SM2_CIPHERTEXT_VALUE_free(&cv);

    sm2_ciphertext_value_st back;
    memset(&back, 0, sizeof back);
    ASSERT_EQ(mv2018_tlv_2_st_smx_cv(group, &back, item), 0);
    unsigned char out[888];
    size_t outlen = 0;
    ASSERT_EQ(mv2018_sm2_do_decrypt_ex(group, &back, out, &outlen, encD.v), 1) << length;
    EXPECT_EQ(Bytes(out, out + outlen), m);
    SM2_CIPHERTEXT_VALUE_free(&back);
  }
  EC_POINT_free(encPub);
  EC_POINT_free(signPub);
}

TEST_F(Sm2, EncryptionRefusesMessagesItCannotCarry) {
  EC_POINT* pub = point(kEncX, kEncY);
  sm2_ciphertext_value_st cv;
  memset(&cv, 0, sizeof cv);
  unsigned char m[889] = {1};
  // C1 is still null here, which is what this code reports. It is created on the next line so that
  // the later calls get as far as the length check.
  EXPECT_EQ(mv2018_sm2_do_encrypt_ex(group, &cv, m, 1, pub), -1231);
  cv.C1 = EC_POINT_new(group);
  EXPECT_EQ(mv2018_sm2_do_encrypt_ex(group, &cv, m, 0, pub), -1233);
  // Lengths from 1 to 888 can be encrypted; 0 and 889 share one error code.
  EXPECT_EQ(mv2018_sm2_do_encrypt_ex(group, &cv, m, 889, pub), -1233);
  EXPECT_EQ(mv2018_sm2_do_encrypt_ex(nullptr, &cv, m, 1, pub), -1228);
  ASSERT_EQ(mv2018_sm2_do_encrypt_ex(group, &cv, m, 888, pub), 1);
  Bn d(kEncD);
  unsigned char out[888];
  size_t outlen = 0;
  // The limits differ by one: 888 bytes can be encrypted, but decryption refuses them with a code
  // of its own.
  EXPECT_EQ(mv2018_sm2_do_decrypt_ex(group, &cv, out, &outlen, d.v), -1362);
  SM2_CIPHERTEXT_VALUE_free(&cv);
  EC_POINT_free(pub);
}

// Rebuilds an FB item with FC cut to `c3len` bytes.
Bytes itemWithShortC3(const Bytes& item, int c3len) {
  const unsigned char tags[] = {0xF8, 0xF9, 0xFA, 0xFC};
  Bytes inner(2048);
  int used = 0;
  for (unsigned char tag : tags) {
    int len = 0;
    const unsigned char* v = mv2018_tlv_get_value_by_tag(item.data(), &tag, 1, &len);
    // Only the length changes. v still points at the full value in the source item, so the first
    // c3len bytes are kept.
    if (tag == 0xFC) len = c3len;
    used += mv2018_mk_tlv(inner.data() + used, 2048 - used, &tag, 1, v, len, 0);
  }
  Bytes out(2048);
  unsigned char fb = 0xFB;
  out.resize(static_cast<size_t>(mv2018_mk_tlv(out.data(), 2048, &fb, 1, inner.data(), used, 1)));
  return out;
}

TEST_F(Sm2, ShortDigestItemFailsDecryptionAndBrokenItemsAreRefused) {
  EC_POINT* pub = point(kEncX, kEncY);
  Bn d(kEncD);
  sm2_ciphertext_value_st cv;
  memset(&cv, 0, sizeof cv);
  cv.C1 = EC_POINT_new(group);
  unsigned char m[32] = {7};
  ASSERT_EQ(mv2018_sm2_do_encrypt_ex(group, &cv, m, sizeof m, pub), 1);
  Bytes item(kSmxCvItemCapacity);
  item.resize(static_cast<size_t>(mv2018_st_smx_cv_2_tlv(group, item.data(), &cv)));
  SM2_CIPHERTEXT_VALUE_free(&cv);

  Bytes shortItem = itemWithShortC3(item, 20);
  sm2_ciphertext_value_st back;
  memset(&back, 0, sizeof back);
  ASSERT_EQ(mv2018_tlv_2_st_smx_cv(group, &back, shortItem.data()), 0);
  // An FC value of 20 bytes comes back as a digest of 19, because one byte of the value is not
  // counted. Reading the item succeeds all the same; the short digest is noticed in decryption,
  // with the same code as a changed C2.
  EXPECT_EQ(back.C3_len, 19u);
  unsigned char out[888];
  size_t outlen = 0;
  EXPECT_EQ(mv2018_sm2_do_decrypt_ex(group, &back, out, &outlen, d.v), -1425);
  SM2_CIPHERTEXT_VALUE_free(&back);

  Bytes damaged = item;
  // The distance from the item's start to its value skips the outer tag and length, so the damage
  // hits the content and leaves the outer header readable.
  damaged[static_cast<size_t>(mv2018_tlv_get_value(item.data()) - item.data()) + 5] ^= 0xFF;
  // back was freed above and is cleared again, so the reader starts from an empty struct.
  memset(&back, 0, sizeof back);
  EXPECT_EQ(mv2018_tlv_2_st_smx_cv(group, &back, damaged.data()), -1867);
  SM2_CIPHERTEXT_VALUE_free(&back);
  EC_POINT_free(pub);
}

TEST_F(Sm2, KeyAgreementGivesBothSidesTheSameKey) {
  Bn dA(kSignD), dB(kEncD), rA, rB, n;
  EC_GROUP_get_order(group, n.v, nullptr);
  BN_rand_range(rA.v, n.v);
  BN_rand_range(rB.v, n.v);
  auto publicOf = [&](const BIGNUM* k) {
    EC_POINT* p = EC_POINT_new(group);
    EC_POINT_mul(group, p, k, nullptr, nullptr, nullptr);
    return p;
  };
  EC_POINT *PA = publicOf(dA.v), *PB = publicOf(dB.v), *RA = publicOf(rA.v), *RB = publicOf(rB.v);
  unsigned char ka[32], kb[32];
  // Each side passes the other's one-time and long-term public points, then its own one-time and
  // long-term private numbers. The argument order is the same for both sides; swapping the points
  // or the numbers gives another key.
  ASSERT_EQ(SM2_DH_key_ex(group, RB, PB, rA.v, dA.v, ka, 32), 1);
  ASSERT_EQ(SM2_DH_key_ex(group, RA, PA, rB.v, dB.v, kb, 32), 1);
  EXPECT_EQ(Bytes(ka, ka + 32), Bytes(kb, kb + 32));
  unsigned char other[32];
  // A wrong long-term key still returns 1. The mismatch shows only when the two results are
  // compared.
  ASSERT_EQ(SM2_DH_key_ex(group, RB, PA, rA.v, dA.v, other, 32), 1);
  EXPECT_NE(Bytes(ka, ka + 32), Bytes(other, other + 32));
  EXPECT_EQ(SM2_DH_key_ex(nullptr, RB, PB, rA.v, dA.v, ka, 32), -1603);
  EXPECT_EQ(SM2_DH_key_ex(group, nullptr, PB, rA.v, dA.v, ka, 32), -1606);
  for (EC_POINT* p : {PA, PB, RA, RB}) EC_POINT_free(p);
}

TEST_F(Sm2, AgreedKeyTakesTheSharedPointWithoutPadding) {
  Bn dA(kSignD), dB(kEncD), rA, n, x, y;
  EC_GROUP_get_order(group, n.v, nullptr);
  EC_POINT* PB = EC_POINT_new(group);
  EC_POINT* RB = EC_POINT_new(group);
  EC_POINT* U = EC_POINT_new(group);
  ASSERT_TRUE(EC_POINT_mul(group, PB, dB.v, nullptr, nullptr, nullptr));
  // The peer's one-time point can be any valid point, so dA is reused for it and rA alone varies
  // between draws.
  ASSERT_TRUE(EC_POINT_mul(group, RB, dA.v, nullptr, nullptr, nullptr));
  // Draw ephemeral keys until the shared x has a zero top byte.
  bool found = false;
  // About one draw in 256 fits, so 5000 draws all miss about three times in a billion runs.
  for (int i = 0; i < 5000 && !found; ++i) {
    ASSERT_TRUE(BN_rand_range(rA.v, n.v));
    // On success the function returns the point it was given to fill, hence the comparison with U.
    ASSERT_EQ(sm2_compute_key_ex(group, RB, PB, rA.v, dA.v, U), U);
    ASSERT_TRUE(EC_POINT_get_affine_coordinates(group, U, x.v, y.v, nullptr));
    found = BN_num_bytes(x.v) < 32;
  }
  ASSERT_TRUE(found);
  Bytes z(static_cast<size_t>(BN_num_bytes(x.v) + BN_num_bytes(y.v)));
  // The inner call writes x and returns its length, which is the offset for y. With x at 31 bytes,
  // y starts at byte 31 and not at 32, so a padded version would derive a different key.
  BN_bn2bin(y.v, z.data() + BN_bn2bin(x.v, z.data()));
  unsigned char k[32];
  ASSERT_EQ(SM2_DH_key_ex(group, RB, PB, rA.v, dA.v, k, 32), 1);
  EXPECT_EQ(Bytes(k, k + 32), x963Sm3(z, 32));
  for (EC_POINT* p : {PB, RB, U}) EC_POINT_free(p);
}

TEST_F(Sm2, CoordinatesWithALeadingZeroByteTravelAsShortHex) {
  EC_POINT* pub = point(kEncX, kEncY);
  Bn d(kEncD), x;
  // Draw ciphertexts until C1's x has a zero top byte (about 1 in 256).
  for (int i = 0; i < 5000; ++i) {
    sm2_ciphertext_value_st cv;
    memset(&cv, 0, sizeof cv);
    cv.C1 = EC_POINT_new(group);
    unsigned char m[4] = {1, 2, 3, 4};
    // Each encryption draws a new one-time number, so the same message gives a new C1 in every
    // round.
    ASSERT_EQ(mv2018_sm2_do_encrypt_ex(group, &cv, m, 4, pub), 1);
    EC_POINT_get_affine_coordinates(group, cv.C1, x.v, nullptr, nullptr);
    if (BN_num_bytes(x.v) < 32) {
      unsigned char item[kSmxCvItemCapacity];
      ASSERT_GT(mv2018_st_smx_cv_2_tlv(group, item, &cv), 0);
      unsigned char tag = 0xF8;
      int len = 0;
      mv2018_tlv_get_value_by_tag(item, &tag, 1, &len);
      // A full coordinate takes 64 digits and a zero byte. A zero top byte removes two digits,
      // which leaves at most 63, and the reader below must accept the shorter text.
      EXPECT_LT(len, 65);
      sm2_ciphertext_value_st back;
      memset(&back, 0, sizeof back);
      ASSERT_EQ(mv2018_tlv_2_st_smx_cv(group, &back, item), 0);
      unsigned char out[8];
      size_t outlen = 0;
      EXPECT_EQ(mv2018_sm2_do_decrypt_ex(group, &back, out, &outlen, d.v), 1);
      EXPECT_EQ(Bytes(out, out + outlen), Bytes(m, m + 4));
      SM2_CIPHERTEXT_VALUE_free(&back);
      SM2_CIPHERTEXT_VALUE_free(&cv);
      EC_POINT_free(pub);
      // One short coordinate is enough. Everything allocated is freed first, because the cleanup
      // after the loop is skipped.
      return;
    }
    SM2_CIPHERTEXT_VALUE_free(&cv);
  }
  EC_POINT_free(pub);
  FAIL() << "no short coordinate drawn";
}

}  // namespace
}  // namespace zocomm
