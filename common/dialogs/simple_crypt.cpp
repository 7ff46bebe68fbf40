/*
 * Scrambles bytes reversibly with a 64-bit key, optionally compressing them and adding a check
 * value. The result is a version byte, a flags byte and a scrambled block holding a random byte,
 * the check value and the payload. Decrypting follows the stored flags and not this object's
 * modes, so data written under other modes still reads. Failures return an empty array, and
 * lastError_ tells them from an empty text.
 */
#include "common/dialogs/simple_crypt.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QRandomGenerator>
#include <QtDebug>

namespace {

// First byte of every result; decrypting refuses data that starts with another value, so changing
// it makes stored texts unreadable.
constexpr char kVersion = 3;

quint16 crc16(const QByteArray& data) { return qChecksum(data.constData(), uint(data.size())); }

QByteArray sha1(const QByteArray& data) {
  return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

}  // namespace

SimpleCrypt::SimpleCrypt() = default;

SimpleCrypt::SimpleCrypt(quint64 key) : key_(key) { splitKey(); }

void SimpleCrypt::setKey(quint64 key) {
  key_ = key;
  splitKey();
}

// Cuts the key into bytes, lowest first: 0x0201 starts with 0x01, then 0x02. An empty keyParts_ is
// the sign that no key was set.
void SimpleCrypt::splitKey() {
  keyParts_.clear();
  keyParts_.resize(8);
  for (int i = 0; i < 8; ++i) keyParts_[i] = char((key_ >> (8 * i)) & 0xff);
}

QByteArray SimpleCrypt::encryptToByteArray(const QString& plaintext) {
  return encryptToByteArray(plaintext.toUtf8());
}

QByteArray SimpleCrypt::encryptToByteArray(QByteArray plaintext) {
  if (keyParts_.isEmpty()) {
    qWarning() << "No key set.";
    lastError_ = ErrorNoKeySet;
    return QByteArray();
  }
  CryptoFlags flags = CryptoFlagNone;
  QByteArray payload = plaintext;
  if (compressionMode_ == CompressionAlways) {
    payload = qCompress(payload, 9);
    flags |= CryptoFlagCompression;
  } else if (compressionMode_ == CompressionAuto) {
    QByteArray compressed = qCompress(payload, 9);
    // Very short texts grow under qCompress, which adds a header, so Auto keeps them as they are
    // and leaves the flag off.
    if (compressed.size() < payload.size()) {
      payload = compressed;
      flags |= CryptoFlagCompression;
    }
  }

  QByteArray integrity;
  // The check covers the payload after compression, so decrypting can test it before unpacking.
  if (protectionMode_ == ProtectionChecksum) {
    flags |= CryptoFlagChecksum;
    QDataStream s(&integrity, QIODevice::WriteOnly);
    s << crc16(payload);
  } else if (protectionMode_ == ProtectionHash) {
    flags |= CryptoFlagHash;
    integrity = sha1(payload);
  }

  // The random lead byte makes equal texts scramble differently; it hides
  // nothing, so the system generator is plenty.
  QByteArray block;
  block.reserve(1 + integrity.size() + payload.size());
  block.append(char(QRandomGenerator::system()->generate() & 0xff));
  block.append(integrity);
  block.append(payload);

  char previous = 0;
  for (int i = 0; i < block.size(); ++i) {
    // Each byte is mixed with a key byte and the previous output byte. With key bytes 0x02 and
    // 0x01, the input 0x10, 0x41 becomes 0x12, 0x52.
    block[i] = char(block.at(i) ^ keyParts_.at(i % 8) ^ previous);
    previous = block.at(i);
  }

  QByteArray result;
  result.reserve(2 + block.size());
  // Version and flags stay unscrambled, because decrypting reads them before it undoes the block.
  result.append(kVersion);
  result.append(char(int(flags)));
  result.append(block);
  lastError_ = ErrorNoError;
  return result;
}

QString SimpleCrypt::encryptToString(const QString& plaintext) {
  return encryptToString(plaintext.toUtf8());
}

QString SimpleCrypt::encryptToString(QByteArray plaintext) {
  return QString::fromLatin1(encryptToByteArray(plaintext).toBase64());
}

QString SimpleCrypt::decryptToString(const QString& cyphertext) {
  return QString::fromUtf8(decryptToByteArray(cyphertext));
}

QString SimpleCrypt::decryptToString(QByteArray cyphertext) {
  return QString::fromUtf8(decryptToByteArray(cyphertext));
}

QByteArray SimpleCrypt::decryptToByteArray(const QString& cyphertext) {
  return decryptToByteArray(QByteArray::fromBase64(cyphertext.toLatin1()));
}

// Cuts the stored value off the front of rest, leaving the bare payload for the caller: 2 bytes
// for the checksum, 20 for SHA-1. With neither flag set there is nothing to compare and the result
// is true.
bool SimpleCrypt::checkIntegrity(QByteArray& rest, char flags) {
  if (flags & CryptoFlagChecksum) {
    if (rest.size() < 2) return false;
    quint16 stored = 0;
    QDataStream s(rest.left(2));
    s >> stored;
    rest = rest.mid(2);
    return stored == crc16(rest);
  }
  if (flags & CryptoFlagHash) {
    if (rest.size() < 20) return false;
    const QByteArray stored = rest.left(20);
    rest = rest.mid(20);
    return stored == sha1(rest);
  }
  return true;
}

QByteArray SimpleCrypt::decryptToByteArray(QByteArray cyphertext) {
  if (keyParts_.isEmpty()) {
    qWarning() << "No key set.";
    lastError_ = ErrorNoKeySet;
    return QByteArray();
  }
  // Too short to hold version, flags and the lead byte: no text of ours.
  if (cyphertext.size() < 3) {
    qWarning() << "Invalid version or not a cyphertext.";
    lastError_ = ErrorUnknownVersion;
    return QByteArray();
  }
  if (cyphertext.at(0) != kVersion) {
    qWarning() << "Invalid version or not a cyphertext.";
    lastError_ = ErrorUnknownVersion;
    return QByteArray();
  }
  const char flags = cyphertext.at(1);
  QByteArray block = cyphertext.mid(2);
  char previous = 0;
  for (int i = 0; i < block.size(); ++i) {
    // Saved before the slot is overwritten, because the next byte needs the scrambled value: 0x52
    // with previous 0x12 and key byte 0x01 gives 0x41 again.
    const char c = block.at(i);
    block[i] = char(c ^ previous ^ keyParts_.at(i % 8));
    previous = c;
  }
  // Drops the random lead byte, which carries no data.
  QByteArray rest = block.mid(1);
  if (!checkIntegrity(rest, flags)) {
    lastError_ = ErrorIntegrityFailed;
    return QByteArray();
  }
  if (flags & CryptoFlagCompression) {
    // qUncompress gives an empty array both for an empty text and on failure;
    // only the length header tells them apart.
    const bool declaresEmpty = rest.size() >= 4 && rest.left(4) == QByteArray(4, '\0');
    QByteArray payload = qUncompress(rest);
    if (payload.isEmpty() && !declaresEmpty) {
      qWarning() << "Compressed data is corrupt.";
      lastError_ = ErrorDecompressionFailed;
      return QByteArray();
    }
    rest = payload;
  }
  lastError_ = ErrorNoError;
  return rest;
}
