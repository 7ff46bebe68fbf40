#include "app/shell/system_files.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"

namespace {

// The user's own edits of these files survive every start, as long as the
// file can be read as settings and holds the key it cannot do without.
struct KeptFile {
  const char* name;
  const char* required;  // "group/key", or null
};
const KeptFile kKeptFiles[] = {{"wt_config.ini", nullptr}, {"mv_local.ini", "Main/UnitID"}};

const KeptFile* keptFile(const QString& fileName) {
  for (const KeptFile& kept : kKeptFiles)
    if (fileName == QLatin1String(kept.name)) return &kept;
  return nullptr;
}

// Whether the user's copy at `path` stays. A damaged one is set aside
// (never deleted) so the shipped file takes its place.
bool keepUserCopy(const QString& path, const KeptFile& kept) {
  if (!orvex::platform::plainFileAt(path, "user settings")) return false;  // set aside, or treated as missing
  if (orvex::platform::keepDamagedSettingsAside(path, "user settings")) return false;
  if (!QFileInfo::exists(path)) return false;  // in the way, and could not be moved
  if (!kept.required || !QSettings(path, QSettings::IniFormat).value(QLatin1String(kept.required)).toString().isEmpty())
    return true;
  QString error;
  const QString aside = orvex::platform::keepAside(path, &error);
  if (aside.isEmpty()) {
    qWarning().noquote() << "user settings" << path << "has no" << kept.required << "and stays:" << error;
    return true;
  }
  qWarning().noquote() << "user settings" << path << "has no" << kept.required << "; kept as" << aside
                       << "- the shipped file is used";
  return false;
}

// A shipped file into the home folder, replacing what is there whole or
// not at all (a folder in its place is set aside by the writer).
void copyShipped(const QString& source, const QString& copy) {
  QByteArray bytes;
  QString error;
  if (orvex::platform::readUserFile(source, &bytes, &error) != orvex::platform::UserFileRead::Read ||
      !orvex::platform::writeUserFile(copy, bytes, &error)) {
    qWarning().noquote() << "file:" << copy << "not copied:" << error;
    return;
  }
  qDebug().noquote() << "file:" + QFileInfo(copy).fileName() + " copied";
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
    const KeptFile* kept = keptFile(name);
    const bool present = QFileInfo::exists(copy);
    if (present && (!overwrite || (kept && keepUserCopy(copy, *kept))))
      continue;
    copyShipped(entry.filePath(), copy);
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
