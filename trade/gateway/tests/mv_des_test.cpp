#include "trade/gateway/mv_des.h"

#include "trade/gateway/des_core.h"
#include "trade/gateway/tests/openssl_reference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zocomm {
namespace {

using testref::Bytes;

std::string encryptText(const Bytes& block, const Bytes& key) {
  unsigned char out[17];
  DES(block.data(), out, key.data(), 0);
  return std::string(reinterpret_cast<char*>(out));
}

TEST(Des, PublishedExample) {
  Bytes key = testref::fromHex("133457799BBCDFF1");
  Bytes plain = testref::fromHex("0123456789ABCDEF");
  EXPECT_EQ(encryptText(plain, key), "85e813540f0ab405");
  unsigned char back[8];
  DES(reinterpret_cast<const unsigned char*>("85E813540F0AB405"), back, key.data(), 'D');
  EXPECT_EQ(Bytes(back, back + 8), plain);
}

TEST(Des, EveryEncryptModeMatchesOpenSslAndDecryptsBack) {
  for (int round = 0; round < 50; ++round) {
    Bytes key = testref::randomBytes(8);
    Bytes block = testref::randomBytes(8);
    std::string expected = testref::toHex(testref::desEcb(key, block));
    for (char mode : {char(0), 'E', 'e'}) {
      unsigned char out[17];
      DES(block.data(), out, key.data(), mode);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), expected);
      unsigned char back[8];
      DES(out, back, key.data(), 'x');
      EXPECT_EQ(Bytes(back, back + 8), block);
    }
  }
}

TEST(Des, SingleBlockHelpersAgreeWithTheTextForm) {
  Bytes key = testref::randomBytes(8);
  Bytes block = testref::randomBytes(8);
  unsigned char enc[8], dec[8];
  des(block.data(), key.data(), enc);
  EXPECT_EQ(testref::toHex(enc, 8), encryptText(block, key));
  undes(enc, key.data(), dec);
  EXPECT_EQ(Bytes(dec, dec + 8), block);

  char text[17];
  EXPECT_EQ(Des("abcdefghijkl", text, key.data(), 0), 0);  // only the first 8 count
  EXPECT_EQ(std::string(text), encryptText(Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, key));
  EXPECT_EQ(Des("abc", text, key.data(), 0), 0);            // zero-padded
  EXPECT_EQ(std::string(text), encryptText(Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0}, key));
  char plain[8];
  EXPECT_EQ(Des(text, plain, key.data(), 1), 0);
  EXPECT_EQ(std::string(plain, 3), "abc");
  char untouched[17] = "unchanged";
  EXPECT_EQ(Des("abc", untouched, key.data(), 2), 0);
  EXPECT_STREQ(untouched, "unchanged");
}

TEST(EncryptChar, RoundTripsTextsInBlocks) {
  const char* key = "k3y-8chr";
  char text[64] = "123456789";
  EXPECT_EQ(encryptchar(text, 9, key), 32);
  EXPECT_EQ(strlen(text), 32u);
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(isxdigit(text[i]) && !isupper(text[i]));
  EXPECT_EQ(decryptchar(text, 32, key), 9);
  EXPECT_STREQ(text, "123456789");

  char empty[4] = "abc";
  EXPECT_EQ(encryptchar(empty, 0, key), 0);
  EXPECT_STREQ(empty, "");
}

TEST(EncryptChar, PlainTextStopsAtAZeroByte) {
  const char* key = "k3y-8chr";
  char text[64];
  memcpy(text, "abc\0defgh", 9);
  ASSERT_EQ(encryptchar(text, 9, key), 32);
  EXPECT_EQ(decryptchar(text, 32, key), 3);
  EXPECT_STREQ(text, "abc");
}

TEST(EncryptChar, InputsBeyondTheWorkBuffersAreRefusedUntouched) {
  const char* key = "k3y-8chr";
  std::string big(1001, 'a');
  std::string buffer = big + std::string(2100, '\0');
  EXPECT_EQ(encryptchar(&buffer[0], 1001, key), -1);
  EXPECT_EQ(buffer.substr(0, 1001), big);

  std::string limit(1000, 'b');
  std::string room = limit + std::string(2100, '\0');
  EXPECT_EQ(encryptchar(&room[0], 1000, key), 2000);
  EXPECT_EQ(decryptchar(&room[0], 2000, key), 1000);
  EXPECT_EQ(room.substr(0, 1000), limit);

  std::string cipher(4016, '0');
  EXPECT_EQ(decryptchar(&cipher[0], 4016, key), -1);
  EXPECT_EQ(cipher, std::string(4016, '0'));
  std::string ragged(20, '0');
  EXPECT_EQ(decryptchar(&ragged[0], 20, key), -1);
}

TEST(Mac, XorOfBlocksUnderFlagOne) {
  Bytes key = testref::randomBytes(8);
  Bytes data = testref::randomBytes(16);
  unsigned char out[17];
  MAC(data.data(), 16, out, key.data(), 1);
  Bytes x(8);
  for (int i = 0; i < 8; ++i) x[i] = data[i] ^ data[8 + i];
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), encryptText(x, key));

  // A short last block is zero-padded.
  MAC(data.data(), 11, out, key.data(), 1);
  Bytes y(data.begin(), data.begin() + 8);
  for (int i = 0; i < 3; ++i) y[i] ^= data[8 + i];
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), encryptText(y, key));

  unsigned char none[17];
  memset(none, 0x55, sizeof none);
  MAC(data.data(), 0, none, key.data(), 1);
  EXPECT_EQ(Bytes(none, none + 8), Bytes(8, 0));
  EXPECT_EQ(none[8], 0x55);
}

TEST(Mac, FlagZeroChainsThroughTheTextForm) {
  Bytes key = testref::randomBytes(8);
  Bytes data = testref::randomBytes(24);
  unsigned char out[17];
  MAC(data.data(), 24, out, key.data(), 0);
  // Block 1 encrypted; its first 8 text characters take block 2; and so on.
  std::string state = encryptText(Bytes(data.begin(), data.begin() + 8), key);
  for (int block = 1; block < 3; ++block) {
    Bytes next(state.begin(), state.begin() + 8);
    for (int i = 0; i < 8; ++i) next[i] ^= data[8 * block + i];
    state = encryptText(next, key);
  }
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), state);
}

TEST(HostDes, PinBlockIsFormatZeroUnderDes) {
  // 16 digits: the account field is the rightmost twelve without the check digit.
  const char* account = "4000001234567899";
  const char* key = "0123456789ABCDEF";
  char pin[20] = "123456";
  char block[17];
  ASSERT_EQ(HostDes(account, key, pin, block, 'E'), 0);
  // Clear block: 06 12 34 56 FF FF FF FF xor 00 00 00 01 23 45 67 89.
  Bytes clear = testref::fromHex("06123457DCBA9876");
  EXPECT_EQ(std::string(block), testref::toHex(testref::desEcb(testref::fromHex(key), clear)));

  char back[20] = {0};
  ASSERT_EQ(HostDes(account, key, back, block, 'D'), 0);
  EXPECT_STREQ(back, "123456");
}

TEST(HostDes, BadInputWritesNothing) {
  char block[17] = "unchanged";
  char longPin[20] = "123456789012345";
  EXPECT_EQ(HostDes("4000001234567899", "0123456789ABCDEF", longPin, block, 'E'), -1);
  EXPECT_EQ(HostDes("62220202", "0123456789ABCDEF", longPin, block, 'E'), -1);
  EXPECT_STREQ(block, "unchanged");
  EXPECT_EQ(HostDes("4000001234567899", "0123456789ABCDEF", longPin, block, 'x'), 0);
  EXPECT_STREQ(block, "unchanged");
}

TEST(DesHelpers, DisplayFormAndBits) {
  const unsigned char byte = 0xAB;
  char display[3] = {0};
  HEX_2_DSP(&byte, display, 1);
  EXPECT_STREQ(display, "AB");
  unsigned char back = 0;
  DSP_2_HEX(display, &back, 1);
  EXPECT_EQ(back, 0xAB);

  unsigned char target[2] = {0x0F, 0xF0};
  const unsigned char mask[2] = {0xFF, 0xFF};
  Do_XOR(target, mask, 2);
  EXPECT_EQ(target[0], 0xF0);
  Do_XOR(target, mask, 0);
  EXPECT_EQ(target[0], 0xF0);

  // Bit n counts from the least significant end of each byte.
  const unsigned char bits[2] = {0x01, 0x80};
  EXPECT_EQ(get_bit(bits, 1), 1);
  EXPECT_EQ(get_bit(bits, 8), 0);
  EXPECT_EQ(get_bit(bits, 16), 1);
  unsigned char out[1] = {0};
  put_bit(out, 3, 1);
  EXPECT_EQ(out[0], 0x04);

  char sixtyFour[64];
  const unsigned char value[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  expand0(value, sixtyFour);
  char sixteen[16];
  compress016(sixtyFour, sixteen);
  EXPECT_EQ(std::string(sixteen, 16), "0123456789:;<=>?");
  unsigned char again[8];
  compress0(sixtyFour, again);
  EXPECT_EQ(Bytes(again, again + 8), Bytes(value, value + 8));
}

}  // namespace
}  // namespace zocomm
