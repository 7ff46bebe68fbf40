#include "app/shell/product_info.h"

#include <QDataStream>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>

#include "app/shell/shell_settings.h"
#include "common/dialogs/simple_crypt.h"
#include "common/platform/apphome.h"

QJsonObject readProductInfo(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QDataStream stream(&file);
  stream.setVersion(QDataStream::Qt_5_12);
  QString scrambled;
  stream >> scrambled;
  SimpleCrypt crypt(shellSettings().productInfoKey);
  QByteArray bytes = crypt.decryptToString(scrambled).toLocal8Bit();
  const int end = bytes.indexOf('\0');
  if (end >= 0)
    bytes.truncate(end);
  return QJsonDocument::fromJson(bytes).object();
}

bool writeProductInfo(const QString& path, const QJsonObject& info) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  SimpleCrypt crypt(shellSettings().productInfoKey);
  QDataStream stream(&file);
  stream.setVersion(QDataStream::Qt_5_12);
  stream << crypt.encryptToString(QJsonDocument(info).toJson(QJsonDocument::Compact));
  return stream.status() == QDataStream::Ok && file.commit();
}

QString getStringVersion() {
  const QJsonObject info = readProductInfo(orvex::platform::applicationHomePath() +
                                           QStringLiteral("/config/product_info.dat"));
  return info.value(QStringLiteral("product_version")).toString().remove(QLatin1Char('v'));
}

int productVersionNumber(const QString& version) {
  const QStringList parts = version.split(QLatin1Char('.'));
  if (parts.size() != 3)
    return -1;
  return parts[0].toInt() * 1000000 + parts[1].toInt() * 100000 + parts[2].toInt();
}
