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

// The standard application-data folder; named after the bundle when the
// program has not named itself yet (before the application object exists).
QString appDataFolder() {
  QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (path.isEmpty())
    return QString();
  if (QCoreApplication::applicationName().isEmpty())
    path = QDir(path).filePath(QStringLiteral(ORVEX_BUNDLE_ID));
  return QDir().mkpath(path) ? path : QString();
}

}  // namespace

QString findHomeFolder(const QString& home) {
  if (!home.isEmpty() && QFileInfo(home).isDir()) {
    QString name = QStringLiteral("." ORVEX_BUNDLE_ID);
    for (int tries = 0; tries < kHomeFolderTries; ++tries, name.prepend(QLatin1Char('.'))) {
      const QString path = QDir(home).filePath(name);
      const QFileInfo info(path);
      if ((info.isDir() && info.isWritable()) ||
          (!info.exists() && !info.isSymLink() && QDir().mkpath(path)))
        return path;
    }
  }
  const QString fallback = appDataFolder();
  return fallback.isEmpty() ? QDir::currentPath() : fallback;
}

QString applicationHomePath() {
  const QByteArray over = qgetenv("ORVEX_HOME");
  if (!over.isEmpty()) {
    const QString path = QString::fromLocal8Bit(over);
    QDir().mkpath(path);
    return path;
  }
  static const QString cached = findHomeFolder(QDir::homePath());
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
