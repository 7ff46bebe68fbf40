/*
 * Stores a JSON object as one scrambled QString in a Qt data stream and reads it back. Writing
 * goes from JSON through SimpleCrypt and the stream to the file, and reading reverses those steps,
 * so key and stream version must match on both sides.
 */
#include "common/dialogs/product_file.h"

#include <QDataStream>
#include <QFile>
#include <QJsonDocument>

#include "common/dialogs/simple_crypt.h"
#include "common/platform/user_file.h"
#include "common/platform/file_kind.h"

QJsonObject readProductFile(const QString& path, quint64 key) {
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "product file"))
    return {};
  QDataStream stream(&file);
  stream.setVersion(QDataStream::Qt_5_12);
  QString scrambled;
  stream >> scrambled;
  SimpleCrypt crypt(key);
  QByteArray bytes = crypt.decryptToString(scrambled).toLocal8Bit();
  // The JSON parser rejects bytes after the object, so everything from the first NUL on is cut.
  const int end = bytes.indexOf('\0');
  if (end >= 0)
    bytes.truncate(end);
  return QJsonDocument::fromJson(bytes).object();
}

bool writeProductFile(const QString& path, const QJsonObject& info, quint64 key, QString* error) {
  QByteArray bytes;
  SimpleCrypt crypt(key);
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(QDataStream::Qt_5_12);
  stream << crypt.encryptToString(QJsonDocument(info).toJson(QJsonDocument::Compact));
  return orvex::platform::writeUserFile(path, bytes, error);
}

QString productFileVersion(const QString& path, quint64 key) {
  const QJsonObject info = readProductFile(path, key);
  // A file without the entry, or an unreadable one, gives an empty string.
  return info.value(QStringLiteral("product_version")).toString().remove(QLatin1Char('v'));
}
