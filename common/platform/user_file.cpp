#include "common/platform/user_file.h"

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>
#include <QTextCodec>
#include <QtDebug>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvex::platform {
namespace {

QString systemError(int code) { return qt_error_string(code); }

void fail(QString* error, const QString& why) {
  if (error)
    *error = why;
}

bool failErrno(QString* error) {
  fail(error, systemError(errno));
  return false;
}

// The file a write replaces: a symbolic link's target, so the link stays.
QString targetOf(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// A name beside `target` that nothing uses yet.
QString temporaryName(const QString& target) {
  const quint64 r = QRandomGenerator::global()->generate64();
  return target + QLatin1Char('.') + QString::number(r, 36);
}

bool writeAll(int fd, const QByteArray& bytes, QString* error) {
  const char* at = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, size_t(left));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // A write that stores nothing without a reason is a full disk.
      if (n == 0)
        errno = ENOSPC;
      return failErrno(error);
    }
    at += n;
    left -= n;
  }
  return true;
}

// Flushes the folder's entry of a renamed file; file systems that cannot
// sync a folder say EINVAL, which is no failure of the write.
bool syncFolder(const QString& folder, QString* error) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return failErrno(error);
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  const int code = errno;
  ::close(fd);
  if (!ok)
    fail(error, systemError(code));
  return ok;
}

// The folder a file was to go into is missing: the reason its maker could
// not make it (a folder that refuses a new entry, a full disk), found by
// making and removing one in the nearest folder there is. ENOENT's text
// when a folder could have been made.
QString whyFolderMissing(const QString& folder) {
  QString above = QDir::cleanPath(folder);
  while (!QFileInfo(above).exists() && QFileInfo(above).path() != above)
    above = QFileInfo(above).path();
  if (!QFileInfo(above).isDir())
    return systemError(ENOTDIR);
  const QByteArray probe = QFile::encodeName(temporaryName(above + QStringLiteral("/.folder")));
  if (::mkdir(probe.constData(), 0700) != 0)
    return systemError(errno);
  ::rmdir(probe.constData());
  return systemError(ENOENT);
}

// A new, empty temporary file beside `target`, open for writing (an
// existing target's mode given to it); its name in *temp. -1 with nothing
// left on failure.
int openTemporary(const QString& target, const UserFileOptions& options, QString* temp, QString* error) {
  struct stat old {};
  const QByteArray native = QFile::encodeName(target);
  const bool replacing = ::stat(native.constData(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) {
    fail(error, S_ISDIR(old.st_mode) ? systemError(EISDIR) : QStringLiteral("not a plain file"));
    return -1;
  }
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 16; ++tries) {
    *temp = temporaryName(target);
    fd = ::open(QFile::encodeName(*temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                options.ownerOnly ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0) {
    if (errno == ENOENT)
      fail(error, whyFolderMissing(QFileInfo(target).absolutePath()));
    else
      failErrno(error);
    return -1;
  }
  if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
    failErrno(error);
    ::close(fd);
    ::unlink(QFile::encodeName(*temp).constData());
    return -1;
  }
  return fd;
}

// Closes the temporary file `fd` written so far (`ok`: every write went
// through), flushed to the disk first when durable; on any failure it is
// removed.
bool closeTemporary(int fd, const QString& temp, const UserFileOptions& options, bool ok, QString* error) {
  ok = ok && (!options.durable || ::fsync(fd) == 0 || failErrno(error));
  if (::close(fd) != 0 && ok)
    ok = failErrno(error);
  if (!ok)
    ::unlink(QFile::encodeName(temp).constData());
  return ok;
}

// A temporary file beside `target` holding `bytes`, closed; its name in
// *temp. On failure nothing is left.
bool writeTemporary(const QString& target, const QByteArray& bytes, const UserFileOptions& options,
                    QString* temp, QString* error) {
  const int fd = openTemporary(target, options, temp, error);
  return fd >= 0 && closeTemporary(fd, *temp, options, writeAll(fd, bytes, error), error);
}

// Puts the finished temporary file in the target's place.
bool putInPlace(const QString& temp, const QString& target, const UserFileOptions& options, QString* error) {
  if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
    const bool ok = failErrno(error);
    ::unlink(QFile::encodeName(temp).constData());
    return ok;
  }
  return !options.durable || syncFolder(QFileInfo(target).absolutePath(), error);
}

bool syncFile(const QString& path, QString* error) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return failErrno(error);
  const bool ok = ::fsync(fd) == 0 || failErrno(error);
  ::close(fd);
  return ok;
}

// A value as it reads back from an INI file.
QVariant canonical(const QVariant& v) {
  if (v.type() == QVariant::StringList || v.type() == QVariant::List)
    return v.toStringList();
  if (v.canConvert<QString>())
    return v.toString();
  return v;
}

// `v` with characters and bytes of its own. A text made by QStringLiteral
// shares the static data of the library that made it; QtCore keeps the
// values of every settings object in a process-wide cache until the exit,
// long after a page library that wrote them is unloaded.
QVariant ownedCopy(const QVariant& v) {
  switch (v.userType()) {
    case QMetaType::QString: {
      const QString text = v.toString();
      return text.isNull() ? QVariant(QString()) : QVariant(QString(text.constData(), text.size()));
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = v.toByteArray();
      return bytes.isNull() ? QVariant(QByteArray()) : QVariant(QByteArray(bytes.constData(), bytes.size()));
    }
    case QMetaType::QStringList: {
      QStringList list;
      for (const QString& text : v.toStringList()) list << ownedCopy(text).toString();
      return list;
    }
    case QMetaType::QVariantList: {
      QVariantList list;
      for (const QVariant& item : v.toList()) list << ownedCopy(item);
      return list;
    }
    case QMetaType::QVariantMap: {
      QVariantMap map;
      const QVariantMap from = v.toMap();
      for (auto it = from.cbegin(); it != from.cend(); ++it) map.insert(ownedCopy(it.key()).toString(), ownedCopy(*it));
      return map;
    }
    default:
      return v;
  }
}

// Every value of `settings` stored again as an owned copy.
void ownValues(QSettings& settings) {
  while (!settings.group().isEmpty()) settings.endGroup();
  for (const QString& key : settings.allKeys()) settings.setValue(key, ownedCopy(settings.value(key)));
}

// Whether the file at `path` holds exactly the keys and values of `expected`.
bool holdsAll(const QString& path, const QSettings& expected) {
  const QSettings written(path, QSettings::IniFormat);
  if (written.status() != QSettings::NoError)
    return false;
  QStringList want = expected.allKeys(), have = written.allKeys();
  want.sort();
  have.sort();
  if (want != have)
    return false;
  for (const QString& key : want)
    if (canonical(written.value(key)) != canonical(expected.value(key)))
      return false;
  return true;
}

// QSettings says only that it could not write the file beside `target`:
// a file of about its size, written there the same way, gives the system's
// reason (a full disk, a folder that refuses it).
QString whySettingsNotWritten(const QString& target, const QSettings& settings, qint64 oldSize) {
  qint64 size = oldSize;
  for (const QString& key : settings.allKeys())
    size += key.toUtf8().size() + canonical(settings.value(key)).toString().toUtf8().size() + 2;
  UserFileOptions draft;
  draft.durable = false;
  QString temp, why;
  if (!writeTemporary(target, QByteArray(int(qMin<qint64>(size + 1, 1 << 20)), '\n'), draft, &temp, &why))
    return why;
  ::unlink(QFile::encodeName(temp).constData());
  return QStringLiteral("the settings could not be written");
}

// In the program's home a folder, pipe, socket or device where the file
// goes is set aside first (a symbolic link to one is moved itself, never
// what it points to). Elsewhere, as in a folder the user chose for an
// export, nothing of the user's is moved: the write refuses it.
bool roomFor(const QString& target, QString* error) {
  if (!insideApplicationHome(target) || clearForFile(target, "user file"))
    return true;
  fail(error, QStringLiteral("not a plain file"));
  return false;
}

}  // namespace

bool makeFolders(const QString& path, QString* error) {
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (QFileInfo(clean).isDir())
    return true;
  const QString parent = QFileInfo(clean).path();
  if (parent != clean && !QFileInfo(parent).exists() && !makeFolders(parent, error))
    return false;
  if (::mkdir(QFile::encodeName(clean).constData(), 0777) != 0 && errno != EEXIST)
    return failErrno(error);
  if (QFileInfo(clean).isDir())
    return true;
  fail(error, systemError(ENOTDIR));
  return false;
}

bool writeUserFile(const QString& path, const QByteArray& bytes, QString* error,
                   const UserFileOptions& options) {
  if (!roomFor(path, error))
    return false;
  const QString target = targetOf(path);
  QString temp;
  return writeTemporary(target, bytes, options, &temp, error) &&
         putInPlace(temp, target, options, error);
}

UserFileStream::UserFileStream(const UserFileOptions& options) : options_(options) {}

UserFileStream::~UserFileStream() { abandon(); }

bool UserFileStream::open(const QString& path, QString* error) {
  abandon();
  if (!roomFor(path, error))
    return false;
  target_ = targetOf(path);
  fd_ = openTemporary(target_, options_, &temp_, error);
  return fd_ >= 0;
}

bool UserFileStream::write(const QByteArray& bytes, QString* error) {
  if (fd_ < 0) {
    fail(error, QStringLiteral("no file open"));
    return false;
  }
  if (writeAll(fd_, bytes, error))
    return true;
  abandon();
  return false;
}

bool UserFileStream::commit(QString* error) {
  if (fd_ < 0) {
    fail(error, QStringLiteral("no file open"));
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  return closeTemporary(fd, temp_, options_, true, error) && putInPlace(temp_, target_, options_, error);
}

void UserFileStream::abandon() {
  if (fd_ < 0)
    return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(QFile::encodeName(temp_).constData());
}

bool editUserSettings(const QString& path, const std::function<void(QSettings&)>& edit,
                      QString* error, const UserFileOptions& options) {
  if (!roomFor(path, error))
    return false;
  const QString target = targetOf(path);
  QByteArray old;
  const UserFileRead read = readUserFile(target, &old, error);
  if (read != UserFileRead::Read && read != UserFileRead::Missing) {
    if (read == UserFileRead::NotAFile)
      fail(error, QStringLiteral("not a plain file"));
    return false;
  }
  // QSettings works on a copy; the copy is then read back under a name of
  // its own, which no settings object of the process has cached.
  UserFileOptions draft = options;
  draft.durable = false;
  if (!makeFolders(QFileInfo(target).absolutePath(), error))  // as QSettings does
    return false;
  QString first, second;
  if (!writeTemporary(target, old, draft, &first, error))
    return false;
  bool ok = true;
  {
    QSettings settings(first, QSettings::IniFormat);
    edit(settings);
    ownValues(settings);
    settings.sync();
    // A FormatError is about lines of the old file QSettings could not read
    // (they are dropped); only a failed write counts here, and the read-back
    // below checks what was written.
    if (settings.status() == QSettings::AccessError) {
      fail(error, whySettingsNotWritten(target, settings, old.size()));
      ok = false;
    }
    second = temporaryName(target);
    if (ok && ::rename(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()) != 0)
      ok = failErrno(error);
    if (ok && !holdsAll(second, settings)) {
      fail(error, QStringLiteral("the file written is incomplete"));
      ok = false;
    }
  }
  ok = ok && (!options.durable || syncFile(second, error));
  if (!ok) {
    ::unlink(QFile::encodeName(first).constData());
    ::unlink(QFile::encodeName(second).constData());
    return false;
  }
  return putInPlace(second, target, options, error);
}

UserFileRead readUserFile(const QString& path, QByteArray* bytes, QString* error, qint64 limit) {
  bytes->clear();
  const QFileInfo info(path);
  if (!info.exists())
    return info.isSymLink() ? UserFileRead::NotAFile : UserFileRead::Missing;
  if (!info.isFile()) {
    fail(error, QStringLiteral("not a plain file"));
    return UserFileRead::NotAFile;
  }
  if (limit >= 0 && info.size() > limit) {
    fail(error, QStringLiteral("larger than %1 bytes").arg(limit));
    return UserFileRead::TooLarge;
  }
  // Nothing swapped in since is read (the open looks again).
  QFile file(path);
  QString why;
  if (!openPlainFile(file, QIODevice::ReadOnly, "user file", &why)) {
    fail(error, why);
    return pathKind(path) == PathKind::File ? UserFileRead::Failed : UserFileRead::NotAFile;
  }
  // readAll() cannot tell an error from the end of the file.
  QByteArray all;
  char chunk[65536];
  for (;;) {
    const qint64 n = file.read(chunk, sizeof chunk);
    if (n < 0) {
      fail(error, file.errorString());
      return UserFileRead::Failed;
    }
    if (n == 0)
      break;
    all.append(chunk, int(n));
    if (limit >= 0 && all.size() > limit) {
      fail(error, QStringLiteral("larger than %1 bytes").arg(limit));
      return UserFileRead::TooLarge;
    }
  }
  *bytes = all;
  return UserFileRead::Read;
}

namespace {

// Makes the empty file "<stem><suffix>" ("<stem>-2<suffix>", ... when the
// name is taken by anything, a dangling link too) in `folder`, readable and
// writable by its owner only: the name is the caller's from then on, and a
// writer that keeps an existing file's mode (writeUserFile) keeps it
// private. Empty, with the reason, when no file can be made there.
QString reserveKeptFile(const QString& folder, const QString& stem, const QString& suffix, QString* error) {
  const QDir dir(folder);
  for (int n = 1; n < 10000; ++n) {
    const QString name = n == 1 ? stem + suffix : QStringLiteral("%1-%2%3").arg(stem, QString::number(n), suffix);
    const QString path = dir.filePath(name);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      const bool ok = ::fchmod(fd, 0600) == 0 || failErrno(error);
      ::close(fd);
      if (ok)
        return path;
      ::unlink(QFile::encodeName(path).constData());
      return QString();
    }
    if (errno != EEXIST) {
      failErrno(error);
      return QString();
    }
  }
  fail(error, systemError(EEXIST));
  return QString();
}

// Whether `path` is the file made by reserveKeptFile as it was made.
bool stillReserved(const QString& path, const struct stat& made) {
  struct stat now {};
  return ::lstat(QFile::encodeName(path).constData(), &now) == 0 && now.st_dev == made.st_dev &&
         now.st_ino == made.st_ino && now.st_size == 0;
}

// A kept file that its writer replaced with one others may read is made
// its owner's alone.
bool keepPrivate(const QString& path, QString* error) {
  struct stat st {};
  const QByteArray native = QFile::encodeName(path);
  if (::stat(native.constData(), &st) != 0)
    return failErrno(error);
  if ((st.st_mode & 077) == 0)
    return true;
  return ::chmod(native.constData(), st.st_mode & 0700) == 0 || failErrno(error);
}

}  // namespace

QString keepUnsavedWork(const QStringList& folders, const QString& stem, const QString& suffix,
                        const std::function<bool(const QString& path, QString* error)>& write,
                        const QString& what, QString* error) {
  for (const QString& folder : folders) {
    QString why;
    QString path;
    if (makeFolders(folder, &why))
      path = reserveKeptFile(folder, stem, suffix, &why);
    if (!path.isEmpty()) {
      struct stat made {};
      ::lstat(QFile::encodeName(path).constData(), &made);
      if (write(path, &why) && keepPrivate(path, &why)) {
        qInfo().noquote() << QStringLiteral("%1 kept in %2").arg(what, path);
        return path;
      }
      // What the failed write left of the reserved name goes.
      if (stillReserved(path, made))
        ::unlink(QFile::encodeName(path).constData());
    } else {
      path = QDir(folder).filePath(stem + suffix);
    }
    qWarning().noquote() << QStringLiteral("%1 not kept in %2: %3").arg(what, path, why);
    fail(error, why);
  }
  qWarning().noquote() << QStringLiteral("%1 could not be kept: no folder took it").arg(what);
  return QString();
}

QString keepUnsavedBytes(const QStringList& folders, const QString& stem, const QString& suffix,
                         const QByteArray& bytes, const QString& what) {
  UserFileOptions options;
  options.ownerOnly = true;
  const auto write = [&](const QString& path, QString* why) { return writeUserFile(path, bytes, why, options); };
  return keepUnsavedWork(folders, stem.arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))),
                         suffix, write, what);
}

QString keepAside(const QString& path, QString* error) {
  const QString base = path + QStringLiteral(".damaged-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = base;
  for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
    target = base + QLatin1Char('-') + QString::number(n);
  // rename(2) moves a folder as well as a file, and never across disks.
  if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0)
    return target;
  failErrno(error);
  return {};
}

QString settingsDamage(const QString& path) {
  QByteArray bytes;
  QString why;
  switch (readUserFile(path, &bytes, &why)) {
    case UserFileRead::Missing:
      return {};
    case UserFileRead::Read:
      break;
    default:
      return why;
  }
  if (bytes.contains('\0'))
    return QStringLiteral("a zero byte at %1").arg(bytes.indexOf('\0'));
  QTextCodec::ConverterState state;
  QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
  if (state.invalidChars > 0)
    return QStringLiteral("text that is not UTF-8");
  // A name of its own: QSettings caches what it read per path.
  const QString copy = temporaryName(QFileInfo(path).absoluteFilePath());
  UserFileOptions draft;
  draft.durable = false;
  QString temp;
  if (!writeTemporary(copy, bytes, draft, &temp, &why))
    return {};  // nothing to tell about the file itself
  const QSettings::Status status = QSettings(temp, QSettings::IniFormat).status();
  ::unlink(QFile::encodeName(temp).constData());
  return status == QSettings::FormatError ? QStringLiteral("lines that are no settings") : QString();
}

bool keepDamagedSettingsAside(const QString& path, const char* what) {
  const QString why = settingsDamage(path);
  if (why.isEmpty())
    return false;
  QString error;
  const QString kept = keepAside(path, &error);
  if (kept.isEmpty()) {
    qWarning().noquote() << what << path << "is damaged (" + why + ") and stays where it is:" << error;
    return false;
  }
  qWarning().noquote() << what << path << "is damaged (" + why + "); kept as" << kept
                       << "- the defaults are used";
  return true;
}

}  // namespace orvex::platform
