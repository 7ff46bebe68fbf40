#include "common/platform/apphome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>
#include <set>
#include <string>

namespace orvex::platform {
namespace {

QString computeHome() {
  const QString home = QDir::homePath();
  if (home.isEmpty() || !QFileInfo(home).isDir())
    return QDir::currentPath();
  QString name = QStringLiteral("." ORVEX_BUNDLE_ID);
  for (int tries = 0; tries < 16; ++tries, name.prepend(QLatin1Char('.'))) {
    const QString path = QDir(home).filePath(name);
    const QFileInfo info(path);
    if (info.isDir() || (!info.exists() && QDir().mkpath(path)))
      return path;
  }
  return QDir::currentPath();
}

}  // namespace

QString applicationHomePath() {
  const QByteArray over = qgetenv("ORVEX_HOME");
  if (!over.isEmpty()) {
    const QString path = QString::fromLocal8Bit(over);
    QDir().mkpath(path);
    return path;
  }
  static const QString cached = computeHome();
  return cached;
}

const char* applicationHomePathText() {
  static std::mutex lock;
  static std::set<std::string> texts;
  const std::string path = applicationHomePath().toUtf8().toStdString();
  std::lock_guard<std::mutex> hold(lock);
  return texts.insert(path).first->c_str();
}

QString applicationDirPath() {
  const QByteArray over = qgetenv("ORVEX_APPDIR");
  if (!over.isEmpty())
    return QString::fromLocal8Bit(over);
  return QCoreApplication::applicationDirPath();
}

}  // namespace orvex::platform
