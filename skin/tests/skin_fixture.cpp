/*
 * Builds binary skin packages with Qt's rcc tool and puts an engine in place for one test. `add`
 * writes the contents to a source folder, lists them in a .qrc file and has rcc pack that into the
 * temporary folder, whose path a test then hands to EngineScope. The image helpers supply PNG
 * contents whose pixels tell their position.
 */
#include "skin/tests/skin_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStyleFactory>

namespace skintest {

bool PackageFolder::add(const QString& fileName, const QMap<QString, QByteArray>& files) {
  // A new number per call (src1, src2) keeps the skin.xml of one package from overwriting that of
  // another.
  const QString source = dir_.filePath(QStringLiteral("src%1").arg(++serial_));
  QString qrc = QStringLiteral("<RCC><qresource prefix=\"/\">\n");
  for (auto it = files.begin(); it != files.end(); ++it) {
    const QString target = source + QLatin1Char('/') + it.key();
    QDir().mkpath(QFileInfo(target).path());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(it.value()) != it.value().size())
      return false;
    qrc += QStringLiteral("<file alias=\"%1\">%2</file>\n").arg(it.key(), target);
  }
  qrc += QStringLiteral("</qresource></RCC>\n");
  QFile qrcFile(source + QStringLiteral(".qrc"));
  if (!qrcFile.open(QIODevice::WriteOnly))
    return false;
  qrcFile.write(qrc.toUtf8());
  // rcc runs as another process, so the list must be written out before it starts.
  qrcFile.close();
  QProcess rcc;
  rcc.start(QStringLiteral(ORVEX_RCC), {QStringLiteral("-binary"), qrcFile.fileName(),
                                        QStringLiteral("-o"), dir_.filePath(fileName)});
  return rcc.waitForFinished(30000) && rcc.exitCode() == 0;
}

EngineScope::EngineScope(const QString& folder) {
  OrvexSkin::CSkinImplement::CreateIt(QDir(folder));
  engine_ = OrvexSkin::CSkinImplement::GetIt();
  // The pointer stays valid without a hold because the engine, as the application style, lives
  // until the destructor replaces it.
  engine_->ReleaseIt();
}

EngineScope::~EngineScope() {
  // The application deletes its old style when another one replaces it.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

QByteArray png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QImage coordinateImage(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixel(x, y, qRgb(x, y, 7));
  return image;
}

}  // namespace skintest
