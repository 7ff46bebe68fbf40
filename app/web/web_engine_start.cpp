#include "app/web/web_engine_start.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

#include <unistd.h>

namespace {

const char kDisableSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";

WebEngineStatus& status() {
  static WebEngineStatus s;
  return s;
}

}  // namespace

// The engine takes QTWEBENGINEPROCESS_PATH when it is set, else the
// program's folder, else Qt's folder of helper programs.
WebEngineStatus probeWebEngine(const QProcessEnvironment& environment) {
  const QString name = QStringLiteral("QtWebEngineProcess");
  QStringList candidates;
  const QString given = environment.value(QStringLiteral("QTWEBENGINEPROCESS_PATH"));
  if (!given.isEmpty()) {
    candidates << given;
  } else {
    if (QCoreApplication::instance())
      candidates << QDir(QCoreApplication::applicationDirPath()).filePath(name);
    candidates << QDir(QLibraryInfo::location(QLibraryInfo::LibraryExecutablesPath)).filePath(name);
  }
  for (const QString& path : qAsConst(candidates)) {
    const QFileInfo file(path);
    if (file.isFile() && file.isExecutable())
      return {};
  }
  return {false, QCoreApplication::translate("web", "找不到网页组件 %1").arg(candidates.join(QStringLiteral(", ")))};
}

bool runningAsRoot() { return ::geteuid() == 0 || ::getuid() == 0; }

void decideWebEngineSandbox(bool asRoot) {
  if (!asRoot)
    return;
  qputenv(kDisableSandbox, "1");
  qWarning("running as root: the web engine starts without its sandbox");
}

void checkWebEngine() {
  setWebEngineStatus(probeWebEngine(QProcessEnvironment::systemEnvironment()));
  if (!status().canStart)
    qWarning().noquote() << "web engine cannot start:" << status().reason;
}

const WebEngineStatus& webEngineStatus() { return status(); }

void setWebEngineStatus(const WebEngineStatus& s) { status() = s; }

QString webEngineUnavailableText(const WebEngineStatus& s) {
  return QCoreApplication::translate("web", "网页无法显示: 网页组件无法启动。\n%1").arg(s.reason);
}
