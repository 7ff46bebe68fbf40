// The Blowfish cipher against OpenSSL's and the published test vectors.
// OpenSSL reads block halves and key words big-endian; CBlowfish reads
// both little-endian, so the comparisons swap each 4-byte group.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <QByteArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "quote/facade/blowfish.h"

namespace {

QByteArray swapGroups(QByteArray bytes) {
  for (int i = 0; i + 4 <= bytes.size(); i += 4)
    std::reverse(bytes.begin() + i, bytes.begin() + i + 4);
  return bytes;
}

unsigned char* u(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

QByteArray opensslEcb(const QByteArray& key, const QByteArray& plain) {
  BF_KEY k;
  BF_set_key(&k, key.size(), reinterpret_cast<const unsigned char*>(key.constData()));
  QByteArray out(plain.size(), '\0');
  for (int i = 0; i < plain.size(); i += 8)
    BF_ecb_encrypt(reinterpret_cast<const unsigned char*>(plain.constData()) + i,
                   reinterpret_cast<unsigned char*>(out.data()) + i, &k, BF_ENCRYPT);
  return out;
}

// Enciphers with a key schedule equal to the standard one for `key`.
QByteArray ours(const QByteArray& key, QByteArray plain) {
  QByteArray k = swapGroups(key);
  Orvex::CBlowfish cipher(u(k), quint16(k.size()));
  QByteArray data = swapGroups(plain);
  EXPECT_TRUE(cipher.Encrypt(u(data), data.size()));
  return swapGroups(data);
}

}  // namespace

TEST(Blowfish, PublishedTestVectors) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } vectors[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
  };
  for (const auto& v : vectors) {
    const QByteArray key = QByteArray::fromHex(v.key);
    const QByteArray plain = QByteArray::fromHex(v.plain);
    EXPECT_EQ(ours(key, plain).toHex().toUpper(), QByteArray(v.cipher)) << v.key;
    EXPECT_EQ(opensslEcb(key, plain).toHex().toUpper(), QByteArray(v.cipher)) << v.key;
  }
}

TEST(Blowfish, MatchesOpenSslForRandomKeysAndData) {
  QRandomGenerator rng(20240102);
  for (int keyLength : {4, 8, 16, 32, 56}) {
    QByteArray key(keyLength, '\0');
    QByteArray plain(8 * 16, '\0');
    for (char& c : key) c = char(rng.bounded(256));
    for (char& c : plain) c = char(rng.bounded(256));
    const QByteArray expected = opensslEcb(key, plain);
    EXPECT_EQ(ours(key, plain), expected) << keyLength;
    // And back.
    QByteArray k = swapGroups(key);
    Orvex::CBlowfish cipher(u(k), quint16(k.size()));
    QByteArray data = swapGroups(expected);
    ASSERT_TRUE(cipher.Decrypt(u(data), data.size()));
    EXPECT_EQ(swapGroups(data), plain) << keyLength;
  }
}

// The unkeyed state is the initial tables: a zero key changes nothing
// before the schedule's first encipherment of the zero block, whose result
// OpenSSL's schedule stores as its first two P words.
TEST(Blowfish, UnkeyedStateIsTheInitialTables) {
  const unsigned char zero[4] = {0, 0, 0, 0};
  BF_KEY k;
  BF_set_key(&k, 4, zero);
  quint32 l = 0, r = 0;
  Orvex::CBlowfish().Blowfish_encipher(&l, &r);
  EXPECT_EQ(l, quint32(k.P[0]));
  EXPECT_EQ(r, quint32(k.P[1]));
  EXPECT_EQ(Orvex::CBlowfish::kInitP[0], 0x243F6A88u);
  EXPECT_EQ(Orvex::CBlowfish::kInitS[3][255], 0x3AC372E6u);
  Orvex::CBlowfish().Blowfish_decipher(&l, &r);
  EXPECT_EQ(l, 0u);
  EXPECT_EQ(r, 0u);
}

TEST(Blowfish, BuffersAreProcessedInPlaceByWholeBlocks) {
  Orvex::CBlowfish cipher;
  QByteArray data("0123456789abcdef");
  const QByteArray original = data;
  ASSERT_TRUE(cipher.Encrypt(u(data), data.size()));
  EXPECT_NE(data, original);
  // ECB: equal blocks give equal cipher blocks.
  QByteArray twice("samesamesamesame");
  ASSERT_TRUE(cipher.Encrypt(u(twice), twice.size()));
  EXPECT_EQ(twice.left(8), twice.mid(8));
  ASSERT_TRUE(cipher.Decrypt(u(data), data.size()));
  EXPECT_EQ(data, original);

  QByteArray odd("0123456789");
  EXPECT_FALSE(cipher.Encrypt(u(odd), odd.size()));
  EXPECT_FALSE(cipher.Decrypt(u(odd), odd.size()));
  EXPECT_EQ(odd, QByteArray("0123456789"));
  EXPECT_TRUE(cipher.Encrypt(nullptr, 0));
}
