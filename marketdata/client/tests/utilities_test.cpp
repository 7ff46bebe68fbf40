// The small utilities: AES against FIPS 197 and the openssl tool, Base64
// against RFC 4648 and the base64 tool, and the hex dump.
#include "marketdata/client/aes_cipher.h"
#include "marketdata/client/base64.h"
#include "marketdata/client/mkt_util.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>

#include <cstring>
#include <string>
#include <vector>

namespace {

using cipher::AES_ECB_Cipher;

// Runs an external tool as the reference, with the input on its stdin and its stdout as the
// result. The checks inside are EXPECT because a function that returns a value can't use ASSERT,
// so after a failed start or a non-zero exit it still returns what was read, and the caller's own
// comparison fails as well.
QByteArray runTool(const QString& program, const QStringList& arguments, const QByteArray& input) {
  QProcess p;
  p.start(program, arguments);
  p.write(input);
  // The tools read stdin up to its end, so without closing it they would keep waiting until the
  // ten-second limit fails the test.
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(10000)) << qPrintable(program);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  return p.readAllStandardOutput();
}

// Builds the openssl command line for the given mode, "ecb" or "cbc". No padding option is passed,
// so openssl applies its default PKCS#7 padding, which the cipher has to match.
QByteArray opensslEncrypt(const char* mode, const QByteArray& key, const QByteArray& plain) {
  QStringList args{"enc", QStringLiteral("-aes-128-%1").arg(QLatin1String(mode)), "-K", key.toHex()};
  // CBC needs an IV, and the key is passed for it because the cipher under test chains its first
  // block with the key. Any other IV would change the whole reference text.
  if (QLatin1String(mode) == QLatin1String("cbc")) args << "-iv" << key.toHex();
  return runTool(QStringLiteral("openssl"), args, plain);
}

// Wraps the cipher's encode for byte arrays. The capacity goes in as the room in the buffer and
// comes back as the cipher text length. A refusal gives an empty array, which can't be mistaken
// for success because even empty input encodes to 16 bytes.
QByteArray encode(AES_ECB_Cipher& aes, const QByteArray& plain, int* result = nullptr) {
  // The 0xee fill makes the zero-byte check below meaningful: a zero found there must have been
  // written by encode.
  std::vector<uint8_t> out(256, 0xee);
  uint32_t capacity = uint32_t(out.size());
  const int32_t rc = aes.encode(reinterpret_cast<const uint8_t*>(plain.constData()), uint32_t(plain.size()), out.data(),
                                capacity);
  if (result) *result = rc;
  if (rc != 0) return QByteArray();
  EXPECT_EQ(out[capacity], 0) << "a zero byte follows the cipher text";
  return QByteArray(reinterpret_cast<const char*>(out.data()), int(capacity));
}

const QByteArray kKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

TEST(Aes, OneBlockMatchesFips197AppendixC1BothWays) {
  AES_ECB_Cipher aes(reinterpret_cast<const uint8_t*>(kKey.constData()));
  const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  uint8_t out[16], back[16];
  // Calls the raw block function, which neither pads nor chains, so 16 bytes go in and 16 come
  // out, as in the standard's example.
  aes.AES128_ECB_encrypt(reinterpret_cast<const uint8_t*>(plain.constData()), out);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(out), 16).toHex(), "69c4e0d86a7b0430d8cdb78070b4c55a");
  aes.AES128_ECB_decrypt(out, back);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(back), 16), plain);
}

TEST(Aes, FieldHelpersFollowTheAesPolynomial) {
  // 0x57 has its top bit clear, so doubling is a plain shift to 0xae with no reduction.
  EXPECT_EQ(AES_ECB_Cipher::xtime(0x57), 0xae);
  // 0xae shifted is 0x15c; dropping the ninth bit leaves 0x5c, and 0x5c xor 0x1b is 0x47.
  EXPECT_EQ(AES_ECB_Cipher::xtime(0xae), 0x47);  // reduced by 0x1b
  // 0x13 splits into 0x10, 0x02 and 0x01, so the product is 0x07 xor 0xae xor 0x57 = 0xfe.
  EXPECT_EQ(AES_ECB_Cipher::Multiply(0x57, 0x13), 0xfe);  // FIPS 197 section 4.2
  EXPECT_EQ(AES_ECB_Cipher::getSBoxValue(0x53), 0xed);
  EXPECT_EQ(AES_ECB_Cipher::getSBoxInvert(0xed), 0x53);
}

TEST(Aes, EncodeMatchesOpensslInBothModesAndDecodesBack) {
  const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
  for (const char* mode : {"ecb", "cbc"}) {
    AES_ECB_Cipher aes(reinterpret_cast<const uint8_t*>(key.constData()), QLatin1String(mode) == QLatin1String("cbc"));
    // The lengths sit around the block borders. Padding adds at least one byte, so 15 gives 16
    // bytes, but 16 already gives 32. 127 is the longest input that encode accepts.
    for (int len : {0, 15, 16, 17, 100, 127}) {
      QByteArray plain(len, '\0');
      // 37 is odd, so the pattern doesn't repeat within 256 bytes, and a swapped or repeated block
      // would show up.
      for (int i = 0; i < len; ++i) plain[i] = char(i * 37 + 11);
      const QByteArray cipherText = encode(aes, plain);
      EXPECT_EQ(cipherText.size(), (len / 16 + 1) * 16) << mode << " " << len;
      EXPECT_EQ(cipherText, opensslEncrypt(mode, key, plain)) << mode << " " << len;

      std::vector<uint8_t> back(cipherText.size() + 1, 0xee);
      uint32_t capacity = uint32_t(back.size());
      // ASSERT ends the test here, since the checks below would read a buffer that was never
      // properly filled.
      ASSERT_EQ(aes.decode(reinterpret_cast<const uint8_t*>(cipherText.constData()), uint32_t(cipherText.size()),
                           back.data(), capacity),
                0);
      EXPECT_EQ(capacity, uint32_t(len));
      EXPECT_EQ(QByteArray(reinterpret_cast<char*>(back.data()), len), plain);
      // Padding bytes are 1 to 16 and never zero, so a zero right after the text shows that decode
      // replaced the first padding byte with a terminator.
      EXPECT_EQ(back[std::size_t(len)], 0);
    }
  }
}

TEST(Aes, CbcChainsTheFirstBlockWithTheKeySoEqualTextsEncodeAlike) {
  AES_ECB_Cipher aes(reinterpret_cast<const uint8_t*>(kKey.constData()), true);
  const QByteArray text("same text, same key");
  // Both calls use the same object, so this also shows that the first call leaves no chaining
  // state behind for the second.
  EXPECT_EQ(encode(aes, text), encode(aes, text));
  AES_ECB_Cipher ecb(reinterpret_cast<const uint8_t*>(kKey.constData()));
  EXPECT_NE(encode(aes, text), encode(ecb, text));
}

TEST(Aes, EncodeRefusesNullInputLongInputAndTooLittleRoom) {
  AES_ECB_Cipher aes(reinterpret_cast<const uint8_t*>(kKey.constData()));
  uint8_t out[300];
  uint32_t capacity = sizeof out;
  // The capacity isn't reset before the next calls, so a refusal must leave it large enough for
  // the 127-byte encode to succeed.
  EXPECT_EQ(aes.encode(nullptr, 4, out, capacity), -1);
  const std::vector<uint8_t> big(128, 'x');
  EXPECT_EQ(aes.encode(big.data(), 128, out, capacity), -1) << "the work buffer holds 127 bytes";
  EXPECT_EQ(aes.encode(big.data(), 127, out, capacity), 0);
  // 127 bytes need a single padding byte, which makes 128.
  EXPECT_EQ(capacity, 128u);
  capacity = 32;  // 17 bytes pad to 32 and need one more for the zero byte
  EXPECT_EQ(aes.encode(big.data(), 17, out, capacity), -1);
  capacity = 33;
  EXPECT_EQ(aes.encode(big.data(), 17, out, capacity), 0);
}

// Blocks whose plain text ends in the given bytes, encrypted by hand.
QByteArray cipherOf(AES_ECB_Cipher& aes, QByteArray plain) {
  QByteArray out(plain.size(), '\0');
  // Handles whole blocks only: a plain text whose size isn't a multiple of 16 would make the last
  // step run past the end of both arrays. No padding is added, so each case decides what its final
  // bytes are.
  for (int off = 0; off < plain.size(); off += 16)
    aes.AES128_ECB_encrypt(reinterpret_cast<const uint8_t*>(plain.constData() + off),
                           reinterpret_cast<uint8_t*>(out.data() + off));
  return out;
}

TEST(Aes, DecodeChecksOnlyTheLastPaddingByteAndStoresNoWrappedLength) {
  AES_ECB_Cipher aes(reinterpret_cast<const uint8_t*>(kKey.constData()));
  // Holds the padded plain text, the expected return code and the length expected in the capacity
  // afterwards, which is checked for refused input too.
  struct Case {
    QByteArray plain;
    int32_t result;
    uint32_t length;
  };
  // The last byte is 5, so 16 - 5 = 11 bytes of text remain, although the four bytes before it
  // aren't 5 as PKCS#7 would have them.
  const QByteArray text = QByteArray("0123456789a") + QByteArray("\x01\x02\x03\x04\x05", 5);  // 16 bytes
  // With n as the last byte, the length is the input size less n. For 17 in a 16-byte input that
  // would wrap around to 4294967295 in unsigned arithmetic, so 0 is expected instead, along with
  // -1.
  const Case cases[] = {
      {text, 0, 11},                                                // last byte 5, others anything
      {QByteArray(15, 'x') + QByteArray(1, '\0'), -1, 16},         // n = 0
      {QByteArray(15, 'x') + QByteArray(1, char(17)), -1, 0},      // n > len: no wrap
      {QByteArray(31, 'x') + QByteArray(1, char(32)), 0, 0},       // n = len
      {QByteArray(31, 'x') + QByteArray(1, char(200)), -1, 0},
  };
  for (const Case& c : cases) {
    const QByteArray in = cipherOf(aes, c.plain);
    std::vector<uint8_t> out(64);
    uint32_t capacity = uint32_t(out.size());
    EXPECT_EQ(aes.decode(reinterpret_cast<const uint8_t*>(in.constData()), uint32_t(in.size()), out.data(), capacity),
              c.result)
        << c.plain.toHex().constData();
    EXPECT_EQ(capacity, c.length) << c.plain.toHex().constData();
  }
}

TEST(Aes, DecodeRefusesBadLengthsBeforeDecrypting) {
  AES_ECB_Cipher aes(reinterpret_cast<const uint8_t*>(kKey.constData()));
  uint8_t in[32] = {}, out[32];
  // 0 is a multiple of 16 but is refused too, since there would be no last byte to read the
  // padding from.
  for (uint32_t len : {0u, 15u, 17u}) {
    // Refilled for each length, so that the check of the first byte can't pass or fail because of
    // an earlier round.
    std::memset(out, 0xee, sizeof out);
    uint32_t capacity = sizeof out;
    EXPECT_EQ(aes.decode(in, len, out, capacity), -1) << len;
    EXPECT_EQ(out[0], 0xee) << "nothing decrypted for length " << len;
    EXPECT_EQ(capacity, sizeof out);
  }
  uint32_t small = 16;
  EXPECT_EQ(aes.decode(in, 32, out, small), -1) << "room for less than the input";
  uint32_t capacity = sizeof out;
  EXPECT_EQ(aes.decode(nullptr, 16, out, capacity), -1);
}

TEST(HexDump, LowerCaseHexWithoutLeadingZeros) {
  EXPECT_EQ(MktUtil::get_raw_string("abc"), "hex: 61 62 63");
  EXPECT_EQ(MktUtil::get_raw_string(""), "hex:");
  // The explicit length is needed because the literal would otherwise end at its first zero byte.
  // The fe shows that bytes above 0x7f are printed unsigned, without sign extension.
  EXPECT_EQ(MktUtil::get_raw_string(std::string("\x00\x0a\xfe", 3)), "hex: 0 a fe");
}

TEST(Base64, EncodesTheRfc4648VectorsAsTheBase64Tool) {
  const char* vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                              {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
  for (const auto& v : vectors) {
    const std::string plain = v[0];
    const std::string encoded = base64_encode(reinterpret_cast<const unsigned char*>(plain.data()), unsigned(plain.size()));
    EXPECT_EQ(encoded, v[1]);
    EXPECT_EQ(base64_decode(encoded), plain);
  }
  QByteArray binary(300, '\0');
  // 7 is odd, so the first 256 entries cover each byte value once, zero included. 300 bytes are
  // 100 groups of three, so this text ends without padding.
  for (int i = 0; i < binary.size(); ++i) binary[i] = char(i * 7);
  const std::string encoded =
      base64_encode(reinterpret_cast<const unsigned char*>(binary.constData()), unsigned(binary.size()));
  // "-w 0" turns off the tool's line wrapping, and its closing newline with it, so the outputs can
  // be compared whole.
  EXPECT_EQ(QByteArray::fromStdString(encoded),
            runTool(QStringLiteral("base64"), {"-w", "0"}, binary));
  EXPECT_EQ(QByteArray::fromStdString(base64_decode(encoded)), binary);
  EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>("u:p"), 3), "dTpw");
}

TEST(Base64, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet) {
  EXPECT_EQ(base64_decode("Zm9v\nYmFy"), "foo") << "a line break ends the text";
  EXPECT_EQ(base64_decode("=Zm9v"), "");
  EXPECT_EQ(base64_decode("Zm9v YmFy"), "foo");
  EXPECT_EQ(base64_decode("Zm9v-_"), "foo");
  // One character carries six bits, which is less than a byte. Two leftover characters carry
  // twelve bits and give one byte, three carry eighteen and give two, so missing "=" signs do no
  // harm below.
  EXPECT_EQ(base64_decode("Zm9vY"), "foo") << "a single leftover character gives nothing";
  EXPECT_EQ(base64_decode("Zm9vYg"), "foob");
  EXPECT_EQ(base64_decode("Zm9vYmE"), "fooba");
  EXPECT_TRUE(is_base64('+') && is_base64('/') && is_base64('z') && is_base64('0'));
  EXPECT_FALSE(is_base64('=') || is_base64('-') || is_base64('_') || is_base64('\n') || is_base64(0));
}

}  // namespace
