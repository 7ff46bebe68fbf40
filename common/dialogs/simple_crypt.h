#pragma once
// SimpleCrypt: scrambles small texts under a 64-bit key with a chained XOR
// so casual readers cannot read local files. It is not a cipher: never give
// it anything secret.
//
// Layout: byte 0 version (3), byte 1 flags, then the chained block of one
// random byte, the integrity field (2-byte big-endian CRC-16 or 20-byte
// SHA-1) and the payload (qCompress format when flag 0x01 is set).
// Failures return an empty result and set lastError().

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QVector>

#include "common/dialogs/zocore_global.h"

class ZOCORE_EXPORT SimpleCrypt {
 public:
  enum CompressionMode { CompressionAuto, CompressionAlways, CompressionNever };
  enum IntegrityProtectionMode { ProtectionNone, ProtectionChecksum, ProtectionHash };
  enum Error {
    ErrorNoError,
    ErrorNoKeySet,
    ErrorUnknownVersion,
    ErrorIntegrityFailed,
    // A compressed payload that does not inflate.
    ErrorDecompressionFailed
  };
  enum CryptoFlag {
    CryptoFlagNone = 0,
    CryptoFlagCompression = 0x01,
    CryptoFlagChecksum = 0x02,
    CryptoFlagHash = 0x04
  };
  Q_DECLARE_FLAGS(CryptoFlags, CryptoFlag)

  SimpleCrypt();
  explicit SimpleCrypt(quint64 key);

  void setKey(quint64 key);
  bool hasKey() const { return !keyParts_.isEmpty(); }
  void setCompressionMode(CompressionMode mode) { compressionMode_ = mode; }
  CompressionMode compressionMode() const { return compressionMode_; }
  void setIntegrityProtectionMode(IntegrityProtectionMode mode) { protectionMode_ = mode; }
  IntegrityProtectionMode integrityProtectionMode() const { return protectionMode_; }
  Error lastError() const { return lastError_; }

  QString encryptToString(const QString& plaintext);
  QString encryptToString(QByteArray plaintext);
  QByteArray encryptToByteArray(const QString& plaintext);
  QByteArray encryptToByteArray(QByteArray plaintext);

  QString decryptToString(const QString& cyphertext);
  QString decryptToString(QByteArray cyphertext);
  QByteArray decryptToByteArray(const QString& cyphertext);
  QByteArray decryptToByteArray(QByteArray cyphertext);

 private:
  void splitKey();
  bool checkIntegrity(QByteArray& rest, char flags);

  quint64 key_ = 0;
  QVector<char> keyParts_;
  CompressionMode compressionMode_ = CompressionAuto;
  IntegrityProtectionMode protectionMode_ = ProtectionChecksum;
  Error lastError_ = ErrorNoError;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SimpleCrypt::CryptoFlags)
