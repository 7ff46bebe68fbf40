#include "app/shell/system_files.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/platform/apphome.h"

namespace {

// The user's own edits of these files survive every start.
bool keepUserCopy(const QString& fileName) {
  return fileName == QLatin1String("wt_config.ini") || fileName == QLatin1String("mv_local.ini");
}

QString tr(const char* text) { return QCoreApplication::translate("main", text); }

}  // namespace

bool copyDirectoryFiles(const QString& source, const QString& target, bool overwrite) {
  const QDir sourceDir(source);
  QDir targetDir(target);
  if (!targetDir.exists() && !targetDir.mkdir(targetDir.absolutePath()))
    return false;
  const QFileInfoList entries = sourceDir.entryInfoList();
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
      continue;
    if (entry.isDir()) {
      copyDirectoryFiles(entry.filePath(), targetDir.filePath(name), overwrite);
      continue;
    }
    const QString copy = targetDir.filePath(name);
    if (overwrite && !keepUserCopy(name) && targetDir.exists(name))
      targetDir.remove(name);
    if (QFile::copy(entry.filePath(), copy))
      qDebug().noquote() << "file:" + name + " copied";
  }
  return true;
}

void copySystemFile() {
  const QString app = orvex::platform::applicationDirPath();
  const QString home = orvex::platform::applicationHomePath();
  for (const char* folder : {"rts", "config", "wt"}) {
    const QString source = app + QDir::separator() + QLatin1String(folder);
    qInfo().noquote() << tr("拷贝文件源路径:") + source;
    const QString target = home + QDir::separator() + QLatin1String(folder);
    qInfo().noquote() << tr("拷贝目标路径:") + target;
    if (copyDirectoryFiles(source, target, true))
      qInfo().noquote() << tr("拷贝文件夹到沙盒:") + target;
  }
}
