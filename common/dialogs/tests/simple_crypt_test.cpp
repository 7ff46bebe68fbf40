// The scrambled format byte for byte, its failures and their error codes.
#include "common/dialogs/simple_crypt.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDataStream>
#include <QSet>

#include "testing/log_capture.h"

namespace {

// Checks SimpleCrypt from two sides: by round trips through the class itself, and against
// handMade, a second writer of the same layout that uses none of the class. handMade takes its
// checksum from crcIso3309 and, for a compressed case, its payload from zlibCompress, so a mistake
// made alike in encrypting and decrypting still shows. The later tests damage, shorten or relabel
// scrambled bytes and then read lastError, because an empty result alone can also be a valid empty
// text.
constexpr quint64 kKey = 0x0c2ad4a4acb9f023ULL;

// CRC-16 of ISO 3309 (the X.25 / HDLC frame check) written out bit by bit.
quint16 crcIso3309(const QByteArray& data) {
  quint16 crc = 0xffff;
  for (char c : data) {
    crc ^= quint8(c);
    // Bits are taken from the low end, so the shift goes right and the polynomial stands in its
    // reflected form.
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
  }
  // The inversion is the last step of the checksum. "~" works on int, hence the cast back to 16
  // bits; empty data gives 0.
  return quint16(~crc);
}

// qCompress's framing built from zlib itself: big-endian length, then a
// zlib stream.
QByteArray zlibCompress(const QByteArray& data) {
  uLongf size = compressBound(uLong(data.size()));
  QByteArray out(int(size), '\0');
  // size goes in as the room available and comes back as the bytes used, so the resize has to
  // follow. ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9),
            Z_OK);
  out.resize(int(size));
  QByteArray framed;
  // QDataStream writes integers big-endian by default: a length of 880 becomes 00 00 03 70.
  QDataStream(&framed, QIODevice::WriteOnly) << quint32(data.size());
  return framed + out;
}

// A scrambled text assembled by hand from the documented layout.
QByteArray handMade(quint64 key, const QByteArray& payload, char flags, char lead) {
  QByteArray block(1, lead);
  if (flags & 0x02) {
    // Taken over the payload as stored, that is after any compression, and written high byte
    // first.
    const quint16 crc = crcIso3309(payload);
    block.append(char(crc >> 8)).append(char(crc & 0xff));
  }
  block.append(payload);
  char previous = 0;
  for (int i = 0; i < block.size(); ++i) {
    // Mixes in one key byte, lowest first and starting over after eight, and the scrambled byte
    // before. With kKey a lead of 0x5a becomes 0x5a ^ 0x23 = 0x79, and 0x79 then enters the next
    // byte.
    block[i] = char(block.at(i) ^ char((key >> (8 * (i % 8))) & 0xff) ^ previous);
    previous = block.at(i);
  }
  return QByteArray(1, 3) + QByteArray(1, flags) + block;
}

}  // namespace

TEST(SimpleCrypt, WithoutKeyBothWaysFailWithErrorOne) {
  orvex::testing::LogCapture log;
  SimpleCrypt crypt;
  EXPECT_TRUE(crypt.encryptToByteArray(QByteArray("abc")).isEmpty());
  EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoKeySet);
  EXPECT_TRUE(log.contains(QtWarningMsg, "No key set."));
  EXPECT_TRUE(crypt.decryptToString(QString("AwIAAAA=")).isEmpty());
  EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoKeySet);
  EXPECT_EQ(log.count("No key set."), 2);
}

TEST(SimpleCrypt, EmptyPlaintextIsFiveBytes) {
  SimpleCrypt crypt(kKey);
  const QByteArray scrambled = crypt.encryptToByteArray(QByteArray());
  // Version, flags, lead byte and two checksum bytes; the payload adds nothing.
  ASSERT_EQ(scrambled.size(), 5);
  EXPECT_EQ(scrambled.at(0), 0x03);
  EXPECT_EQ(scrambled.at(1), 0x02);
  // Base64 turns five bytes into two groups of four characters.
  EXPECT_EQ(crypt.encryptToString(QString()).size(), 8);
  EXPECT_EQ(crypt.decryptToString(scrambled), QString());
  EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoError);
}

TEST(SimpleCrypt, HandMadeTextsDecrypt) {
  const QByteArray shortText = "v3.2.1";
  const QByteArray longText = QByteArray("行情交易一体化 ").repeated(40);
  const struct {
    QByteArray payload;
    char flags;
    QByteArray expected;
  } cases[] = {
      {shortText, 0x02, shortText},
      {zlibCompress(longText), 0x03, longText},
      {shortText, 0x00, shortText},  // no integrity field at all
  };
  for (const auto& c : cases) {
    for (quint64 key : {kKey, quint64(0)}) {
      SimpleCrypt crypt(key);
      EXPECT_EQ(crypt.decryptToByteArray(handMade(key, c.payload, c.flags, '\x5a')), c.expected);
      EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoError);
    }
  }
}

TEST(SimpleCrypt, OurOutputFollowsTheLayout) {
  SimpleCrypt crypt(kKey);
  const QByteArray text = "持仓 1000";
  const QByteArray scrambled = crypt.encryptToByteArray(text);
  // Re-scrambling with the same lead byte must give the same bytes.
  char lead = char(scrambled.at(2) ^ char(kKey & 0xff));
  // The chain starts from 0, so byte 2 is the lead XOR 0x23, the lowest key byte, and the lead can
  // be taken back out. Flags 0x02 also state that this short text was left uncompressed.
  EXPECT_EQ(scrambled, handMade(kKey, text, 0x02, lead));
}

TEST(SimpleCrypt, RoundTripsAndCompressesOnlyWhenShorter) {
  SimpleCrypt crypt(kKey);
  const QString shortText = QStringLiteral("短");
  const QString longText = QStringLiteral("重复的文本").repeated(50);
  const QByteArray a = crypt.encryptToByteArray(shortText);
  const QByteArray b = crypt.encryptToByteArray(longText);
  EXPECT_EQ(a.at(1), 0x02);
  // Bit 0x01 marks a compressed payload, bit 0x02 the checksum. The long text is 750 bytes of
  // UTF-8.
  EXPECT_EQ(b.at(1), 0x03);
  EXPECT_LT(b.size(), longText.toUtf8().size());
  EXPECT_EQ(crypt.decryptToString(a), shortText);
  EXPECT_EQ(crypt.decryptToString(crypt.encryptToString(longText)), longText);
}

TEST(SimpleCrypt, SameTextScramblesDifferentlyAcrossCalls) {
  SimpleCrypt crypt(kKey);
  QSet<QByteArray> seen;
  for (int i = 0; i < 8; ++i) seen.insert(crypt.encryptToByteArray(QByteArray("same text")));
  // Only the lead byte can vary for one key and text, so some repeats among the eight are allowed.
  EXPECT_GT(seen.size(), 1);
}

TEST(SimpleCrypt, DamageIsReported) {
  orvex::testing::LogCapture log;
  SimpleCrypt crypt(kKey);
  QByteArray scrambled = crypt.encryptToByteArray(QByteArray("position 300"));

  QByteArray flipped = scrambled;
  // No byte follows the last one in the chain, so just the final "0" of the text turns into "1"
  // and the checksum must notice.
  flipped[flipped.size() - 1] = char(flipped.at(flipped.size() - 1) ^ 0x01);
  EXPECT_TRUE(crypt.decryptToByteArray(flipped).isEmpty());
  EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorIntegrityFailed);

  QByteArray version = scrambled;
  version[0] = 2;
  EXPECT_TRUE(crypt.decryptToByteArray(version).isEmpty());
  EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorUnknownVersion);
  EXPECT_TRUE(log.contains(QtWarningMsg, "Invalid version or not a cyphertext."));

  // Changes the second key byte only, so block bytes 1 and 9 come out wrong: the high checksum
  // byte and one letter of the text.
  SimpleCrypt other(kKey ^ 0x1000);
  other.decryptToByteArray(scrambled);
  EXPECT_EQ(other.lastError(), SimpleCrypt::ErrorIntegrityFailed);
}

TEST(SimpleCrypt, TooShortInputIsAnErrorNotTheLastResult) {
  SimpleCrypt crypt(kKey);
  for (const QByteArray& input : {QByteArray(), QByteArray(1, 3), QByteArray("\x03\x02", 2)}) {
    crypt.encryptToByteArray(QByteArray("ok"));
    // Starts each round from a cleared error, so the code checked below must come from this
    // decryption.
    ASSERT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoError);
    EXPECT_TRUE(crypt.decryptToByteArray(input).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorUnknownVersion) << input.size();
  }
}

TEST(SimpleCrypt, BrokenCompressedPayloadIsAnError) {
  SimpleCrypt crypt(kKey);
  QByteArray bad = zlibCompress(QByteArray(200, 'x'));
  bad[bad.size() - 3] = char(bad.at(bad.size() - 3) ^ 0x55);  // breaks the adler32
  // handMade computes the checksum over the already broken payload, so the integrity check passes
  // and the failure has to come from decompression.
  EXPECT_TRUE(crypt.decryptToByteArray(handMade(kKey, bad, 0x03, 7)).isEmpty());
  EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorDecompressionFailed);

  // An empty text compressed on purpose is no failure.
  SimpleCrypt always(kKey);
  always.setCompressionMode(SimpleCrypt::CompressionAlways);
  EXPECT_TRUE(crypt.decryptToByteArray(always.encryptToByteArray(QByteArray())).isEmpty());
  // The same object failed just before, so this also shows that a good call resets the error.
  EXPECT_EQ(crypt.lastError(), SimpleCrypt::ErrorNoError);
}

TEST(SimpleCrypt, HashProtectionRoundTripsAndDetectsDamage) {
  SimpleCrypt crypt(kKey);
  crypt.setIntegrityProtectionMode(SimpleCrypt::ProtectionHash);
  QByteArray scrambled = crypt.encryptToByteArray(QByteArray("hash me"));
  EXPECT_EQ(scrambled.at(1), 0x04);
  EXPECT_EQ(scrambled.size(), 2 + 1 + 20 + 7);
  // The reader is left in its default mode: the flags byte, not the setting, tells it which
  // protection to check.
  EXPECT_EQ(SimpleCrypt(kKey).decryptToByteArray(scrambled), QByteArray("hash me"));
  scrambled[scrambled.size() - 1] = char(scrambled.at(scrambled.size() - 1) ^ 0x10);
  SimpleCrypt reader(kKey);
  reader.decryptToByteArray(scrambled);
  EXPECT_EQ(reader.lastError(), SimpleCrypt::ErrorIntegrityFailed);
}
