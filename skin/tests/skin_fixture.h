#pragma once
// Test support for the skin: packages built with rcc into a temporary
// folder, and an engine that lives for one test.

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include "skin/skin_implement.h"

namespace skintest {

// A temporary skin folder into which packages are packed.
class PackageFolder {
 public:
  QString path() const { return dir_.path(); }
  // Packs `files` (path inside the package -> contents) as `fileName`.
  bool add(const QString& fileName, const QMap<QString, QByteArray>& files);
  bool addXml(const QString& fileName, const QByteArray& skinXml) {
    return add(fileName, {{QStringLiteral("skin.xml"), skinXml}});
  }

 private:
  QTemporaryDir dir_;
  int serial_ = 0;
};

// Creates the engine over a folder (as the application style) and removes
// it again when the scope ends.
class EngineScope {
 public:
  explicit EngineScope(const QString& folder);
  ~EngineScope();
  EngineScope(const EngineScope&) = delete;
  EngineScope& operator=(const EngineScope&) = delete;

  OrvexSkin::CSkinImplement* operator->() const { return engine_; }
  OrvexSkin::CSkinImplement* get() const { return engine_; }

 private:
  OrvexSkin::CSkinImplement* engine_;
};

// The image encoded as PNG.
QByteArray png(const QImage& image);
// An image of `size` whose pixel (x, y) is the colour rgb(x, y, 7): any
// piece cut out of it tells where it came from.
QImage coordinateImage(QSize size);

}  // namespace skintest
