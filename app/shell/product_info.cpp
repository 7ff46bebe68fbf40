/*
 * Reads and writes the product version file through the shared product-file helpers with the key
 * from shellSettings(), and turns a version text into one number.
 */
#include "app/shell/product_info.h"

#include <QStringList>

#include "app/shell/shell_settings.h"
#include "common/dialogs/product_file.h"
#include "common/platform/apphome.h"

QJsonObject readProductInfo(const QString& path) {
  return readProductFile(path, shellSettings().productInfoKey);
}

bool writeProductInfo(const QString& path, const QJsonObject& info) {
  return writeProductFile(path, info, shellSettings().productInfoKey);
}

QString storedProductVersion() {
  return readProductInfo(QStringLiteral("config/product_info.dat"))
      .value(QStringLiteral("product_version"))
      .toString();
}

QString getStringVersion() {
  return productFileVersion(orvex::platform::applicationHomePath() +
                                QStringLiteral("/config/product_info.dat"),
                            shellSettings().productInfoKey);
}

int productVersionNumber(const QString& version) {
  const QStringList parts = version.split(QLatin1Char('.'));
  if (parts.size() != 3)
    return -1;
  // "3.1.2" gives 3000000 + 100000 + 2 = 3100002. toInt() yields 0 for "v3", so a stored "v" must
  // be stripped before the call.
  return parts[0].toInt() * 1000000 + parts[1].toInt() * 100000 + parts[2].toInt();
}
