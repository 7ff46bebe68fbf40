#include "common/platform/file_kind.h"

#include <QFile>
#include <QtDebug>

#include <sys/stat.h>

#include <cerrno>

#include "common/platform/apphome.h"
#include "common/platform/user_file.h"

namespace orvex::platform {
namespace {

bool statOf(const QString& path, struct stat* st, int* code) {
  if (::stat(QFile::encodeName(path).constData(), st) == 0)
    return true;
  *code = errno;
  return false;
}

}  // namespace

PathKind pathKind(const QString& path) {
  struct stat st {};
  int code = 0;
  if (!statOf(path, &st, &code))
    return code == ENOENT || code == ENOTDIR ? PathKind::Missing : PathKind::Unknown;
  if (S_ISREG(st.st_mode))
    return PathKind::File;
  return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Special;
}

QString describePathKind(const QString& path) {
  struct stat st {};
  int code = 0;
  if (!statOf(path, &st, &code) || S_ISREG(st.st_mode))
    return {};
  if (S_ISDIR(st.st_mode))
    return QStringLiteral("a folder");
  if (S_ISFIFO(st.st_mode))
    return QStringLiteral("a named pipe");
  if (S_ISSOCK(st.st_mode))
    return QStringLiteral("a socket");
  return QStringLiteral("a device");
}

bool clearForFile(const QString& path, QString* keptAs, QString* error) {
  if (keptAs)
    keptAs->clear();
  const PathKind kind = pathKind(path);
  if (kind != PathKind::Folder && kind != PathKind::Special)
    return true;
  const QString kept = keepAside(path, error);
  if (keptAs)
    *keptAs = kept;
  return !kept.isEmpty();
}

bool clearForFile(const QString& path, const char* what) {
  const PathKind kind = pathKind(path);
  if (kind != PathKind::Folder && kind != PathKind::Special)
    return true;
  const QString was = describePathKind(path);
  QString kept, error;
  const bool clear = clearForFile(path, &kept, &error);
  if (!clear)
    qWarning().noquote() << QStringLiteral("%1 %2 is %3 and stays in the way: %4").arg(what, path, was, error);
  else if (!kept.isEmpty())
    qWarning().noquote() << QStringLiteral("%1 %2 was %3; kept as %4").arg(what, path, was, kept);
  return clear;
}

bool plainFileAt(const QString& path, const char* what) {
  return clearForFile(path, what) && pathKind(path) == PathKind::File;
}

namespace {

bool readableFile(const QString& path) {
  return pathKind(path) == PathKind::File && QFile(path).open(QIODevice::ReadOnly);
}

}  // namespace

QString homeFileToRead(const QString& relative, const char* what) {
  const QString own = applicationHomePath() + QLatin1Char('/') + relative;
  if (plainFileAt(own, what) && readableFile(own))
    return own;
  const QString shipped = applicationDirPath() + QLatin1Char('/') + relative;
  if (!readableFile(shipped))
    return QString();
  qWarning().noquote() << what << own << "cannot be read; the shipped" << shipped << "is read";
  return shipped;
}

}  // namespace orvex::platform
