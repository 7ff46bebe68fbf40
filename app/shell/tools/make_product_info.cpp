// Build step: writes the shipped product version file.
// make_product_info <path> <major.minor.patch>
#include <QJsonObject>
#include <QString>

#include <cstdio>

#include "app/shell/product_info.h"

// Exit code 2 means a wrong argument count and 1 a failed write, so the build step can tell them
// apart.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_product_info <path> <major.minor.patch>\n");
    return 2;
  }
  // The version is stored with a leading "v": 3.0.2 becomes "v3.0.2".
  const QJsonObject info{
      {QStringLiteral("product_version"), QStringLiteral("v") + QString::fromUtf8(argv[2])}};
  if (!writeProductInfo(QString::fromLocal8Bit(argv[1]), info)) {
    std::fprintf(stderr, "make_product_info: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
