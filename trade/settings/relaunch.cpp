#include "trade/settings/relaunch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

#include "common/platform/apphome.h"

namespace dealsetup {

QString relauncherPath() {
  return QFileInfo(orvex::platform::applicationDirPath() + "/" + kRelauncher).absoluteFilePath();
}

bool startRelauncher() {
  const QString path = relauncherPath();
  if (!QFileInfo(path).isExecutable()) {
    qDebug().noquote() << "restart not found:" + path;
    return false;
  }
  QProcess process;
  process.setProgram(path);
  process.setArguments({"jy"});
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kWaitPidVariable, QString::number(QCoreApplication::applicationPid()));
  process.setProcessEnvironment(env);
  const bool started = process.startDetached();
  if (!started) qDebug().noquote() << "restart failed to start:" + path;
  return started;
}

}  // namespace dealsetup
