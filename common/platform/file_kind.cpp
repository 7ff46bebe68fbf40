/*
 * Looks at what a path holds before a file is opened, moves non-files out of the way where that is
 * allowed, and opens the rest without blocking. pathKind is the base; clearForFile moves,
 * plainFileAt decides whether moving is allowed, and the openPlainFile overloads for QFile and
 * stdio translate their modes to open flags and go through the descriptor one. No state is kept
 * between calls, so the path is looked at afresh at each step, and the opened descriptor is
 * checked once more.
 */
#include "common/platform/file_kind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  // ENOTDIR means a component above is not a folder, so nothing can be at the path; other errors,
  // such as EACCES, prove neither presence nor absence.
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
  // Described before the move; afterwards the path is normally free and the text would be empty.
  const QString was = describePathKind(path);
  QString kept, error;
  const bool clear = clearForFile(path, &kept, &error);
  if (!clear)
    qWarning().noquote() << QStringLiteral("%1 %2 is %3 and stays in the way: %4").arg(what, path, was, error);
  else if (!kept.isEmpty())
    qWarning().noquote() << QStringLiteral("%1 %2 was %3; kept as %4").arg(what, path, was, kept);
  return clear;
}

namespace {

// Compares cleaned path text, without resolving links. The added slash keeps /a/app2/x from
// counting as inside /a/app, and the folder itself is not inside. An empty folder is refused
// because the slash alone would match every absolute path.
bool inside(const QString& path, const QString& folder) {
  return !folder.isEmpty() &&
         QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

// The folders whose files are the program's own: what is in the way there
// may be moved.
bool programsOwn(const QString& path) {
  return inside(path, applicationHomePath()) || inside(path, applicationDirPath()) || inside(path, QDir::tempPath());
}

}  // namespace

bool insideApplicationHome(const QString& path) { return inside(path, applicationHomePath()); }

bool plainFileAt(const QString& path, const char* what) {
  const PathKind kind = pathKind(path);
  if (kind != PathKind::Folder && kind != PathKind::Special)
    return kind == PathKind::File;
  const QString was = describePathKind(path);
  // This default reason is the one logged when programsOwn is false; a failed move reports its own
  // instead.
  QString kept, error = QStringLiteral("not in a folder of the program's");
  if (programsOwn(path) && clearForFile(path, &kept, &error)) {
    if (!kept.isEmpty())
      qWarning().noquote() << QStringLiteral("%1 %2 was %3; kept as %4").arg(what, path, was, kept);
    return pathKind(path) == PathKind::File;
  }
  qWarning().noquote()
      << QStringLiteral("%1 %2 is %3 and stays in the way (%4); it is not opened, as if missing").arg(what, path, was, error);
  return false;
}

bool settingsFileAt(const QString& path, const char* what) {
  // The second look comes after plainFileAt may have moved a folder away: the path is then Missing
  // and the answer true.
  return plainFileAt(path, what) || pathKind(path) == PathKind::Missing;
}

namespace {

void failWith(QString* error, int code) {
  if (error)
    *error = qt_error_string(code);
  // Set last, since building the text above may change errno.
  errno = code;
}

}  // namespace

int openPlainFile(const QString& path, int flags, const char* what, QString* error) {
  const bool creating = (flags & O_CREAT) != 0;
  // plainFileAt runs first, so with O_CREAT a folder it moved aside leaves a missing path that
  // passes.
  if (!plainFileAt(path, what) && !(creating && pathKind(path) == PathKind::Missing)) {
    failWith(error, pathKind(path) == PathKind::Unknown ? EACCES : ENOENT);
    return -1;
  }
  // Never blocks on a pipe swapped in since the lookup; never follows into
  // a terminal.
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    failWith(error, errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int code = errno;
    ::close(fd);
    qWarning().noquote() << what << path << "changed into something that is not a file while it was opened";
    failWith(error, S_ISREG(st.st_mode) ? code : ENOENT);
    return -1;
  }
  // O_NONBLOCK was only for the open; it is taken off so callers get an ordinary blocking
  // descriptor.
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int code = errno;
    ::close(fd);
    failWith(error, code);
    return -1;
  }
  return fd;
}

bool openPlainFile(QFile& file, QIODevice::OpenMode mode, const char* what, QString* error) {
  // Qt's resources are no files on the disk.
  if (file.fileName().startsWith(QLatin1Char(':'))) {
    const bool opened = file.open(mode);
    if (!opened && error)
      *error = file.errorString();
    return opened;
  }
  int flags = (mode & QIODevice::ReadWrite) == QIODevice::ReadWrite ? O_RDWR
              : (mode & QIODevice::WriteOnly)                     ? O_WRONLY
                                                                  : O_RDONLY;
  // WriteOnly alone gives O_WRONLY, O_CREAT and O_TRUNC; ReadWrite gives O_RDWR and O_CREAT and
  // keeps the contents.
  if (mode & QIODevice::WriteOnly) {
    if (!(mode & QIODevice::ExistingOnly))
      flags |= O_CREAT;
    // QFile truncates a file opened write-only unless it appends or reads.
    if ((mode & QIODevice::Truncate) || !(mode & (QIODevice::Append | QIODevice::ReadOnly)))
      flags |= O_TRUNC;
    if (mode & QIODevice::Append)
      flags |= O_APPEND;
  }
  const int fd = openPlainFile(file.fileName(), flags, what, error);
  if (fd < 0)
    return false;
  // Truncation and creation were settled by the open above, so those bits are dropped here. On
  // success the QFile owns the descriptor and closes it; on failure it is closed below.
  if (!file.open(fd, mode & ~(QIODevice::Truncate | QIODevice::NewOnly | QIODevice::ExistingOnly),
                 QFileDevice::AutoCloseHandle)) {
    if (error)
      *error = file.errorString();
    ::close(fd);
    return false;
  }
  return true;
}

std::FILE* openPlainFile(const char* path, const char* mode, const char* what) {
  const bool plus = std::strchr(mode, '+') != nullptr;
  int flags = plus ? O_RDWR : O_RDONLY;
  // fdopen neither creates nor truncates, so what "w" and "a" promise must be in the flags: "r+b"
  // gives O_RDWR, "wb" gives O_WRONLY with O_CREAT and O_TRUNC.
  if (mode[0] == 'w')
    flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
  else if (mode[0] == 'a')
    flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
  const int fd = openPlainFile(QFile::decodeName(path), flags, what);
  if (fd < 0)
    return nullptr;
  std::FILE* stream = ::fdopen(fd, mode);
  if (!stream) {
    const int code = errno;
    ::close(fd);
    errno = code;
  }
  return stream;
}

namespace {

// Really opens the file, so the system itself tests the permissions; the QFile closes it on
// return.
bool readableFile(const QString& path) {
  QFile file(path);
  return openPlainFile(file, QIODevice::ReadOnly, "file");
}

}  // namespace

QString homeFileToRead(const QString& relative, const char* what) {
  const QString own = applicationHomePath() + QLatin1Char('/') + relative;
  // The lookup comes first so that its warning carries the caller's name for the file;
  // readableFile would say only "file".
  if (plainFileAt(own, what) && readableFile(own))
    return own;
  const QString shipped = applicationDirPath() + QLatin1Char('/') + relative;
  if (!readableFile(shipped))
    return QString();
  qWarning().noquote() << what << own << "cannot be read; the shipped" << shipped << "is read";
  return shipped;
}

}  // namespace orvex::platform
