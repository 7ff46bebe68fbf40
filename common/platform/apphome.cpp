#include "common/platform/apphome.h"

#include "common/platform/user_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace orvex::platform {
namespace {

void tell(QString* problem, const QString& why) {
  if (problem)
    *problem = why;
}

// Empty when a file can be made in `folder` (a probe made and removed at
// once), else the system's reason.
QString whyNotWritable(const QString& folder) {
  QByteArray probe = QFile::encodeName(folder) + "/.probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0)
    return qt_error_string(errno);
  ::close(fd);
  ::unlink(probe.constData());
  return QString();
}

// Why `path` cannot be the home: it cannot be made, or no file can be made
// in it. Empty when it serves.
QString whyNotHome(const QString& path) {
  QString why;
  return makeFolders(path, &why) ? whyNotWritable(path) : why;
}

// The standard application-data folder; named after the bundle when the
// program has not named itself yet (before the application object exists).
QString appDataFolder(QString* problem) {
  QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (path.isEmpty()) {
    tell(problem, QStringLiteral("no folder for application data"));
    return QString();
  }
  if (QCoreApplication::applicationName().isEmpty())
    path = QDir(path).filePath(QStringLiteral(ORVEX_BUNDLE_ID));
  tell(problem, whyNotHome(path));
  return path;
}

struct Home {
  QString path;
  QString problem;
};

// Computed once: the first call comes from main before other threads run.
const Home& foundHome() {
  static const Home home = [] {
    Home found;
    found.path = findHomeFolder(QDir::homePath(), &found.problem);
    return found;
  }();
  return home;
}

}  // namespace

QString findHomeFolder(const QString& home, QString* problem) {
  tell(problem, QString());
  if (!home.isEmpty() && QFileInfo(home).isDir()) {
    QString name = QStringLiteral("." ORVEX_BUNDLE_ID);
    for (int tries = 0; tries < kHomeFolderTries; ++tries, name.prepend(QLatin1Char('.'))) {
      const QString path = QDir(home).filePath(name);
      const QFileInfo info(path);
      // A folder is the home, usable or not; only a file or a dangling
      // link in the way moves it on.
      if (info.isDir() || (!info.exists() && !info.isSymLink())) {
        tell(problem, whyNotHome(path));
        return path;
      }
    }
  }
  return appDataFolder(problem);
}

QString applicationHomePath() {
  const QByteArray over = qgetenv("ORVEX_HOME");
  if (!over.isEmpty()) {
    const QString path = QString::fromLocal8Bit(over);
    QDir().mkpath(path);
    return path;
  }
  return foundHome().path;
}

QString applicationHomeProblem() {
  const QByteArray over = qgetenv("ORVEX_HOME");
  if (!over.isEmpty())
    return whyNotHome(QString::fromLocal8Bit(over));
  return foundHome().problem;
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
