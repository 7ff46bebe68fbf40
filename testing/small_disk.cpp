/*
 * Covers a folder with a size-limited tmpfs and writes the folder's files back onto it. The
 * constructor reads them into memory, mounts, then restores the copies; mounted_ gates both fill()
 * and the unmounting, while error_ keeps the latest failure as text.
 */
#include "testing/small_disk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

namespace orvex::testing {

SmallDisk::SmallDisk(const QString& folder, int kilobytes) : folder_(QDir::cleanPath(folder)) {
  if (::geteuid() != 0) {
    error_ = QStringLiteral("a tmpfs needs root");
    return;
  }
  QDir().mkpath(folder_);
  // What the folder holds, copied onto the new disk.
  QList<QPair<QString, QByteArray>> files;
  // Read before mounting, because the mount hides the folder's own contents; paths are kept
  // relative so subfolders can be rebuilt.
  QDirIterator it(folder_, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly))
      files.append({QDir(folder_).relativeFilePath(file.fileName()), file.readAll()});
  }
  const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
  if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
    error_ = qt_error_string(errno);
    return;
  }
  mounted_ = true;
  for (const auto& entry : files) {
    const QString path = QDir(folder_).filePath(entry.first);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.second) != entry.second.size())
      error_ = QStringLiteral("%1 does not fit").arg(entry.first);
  }
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH takes the mount off the path even while files on it are open.
  if (mounted_)
    ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool SmallDisk::fill() {
  if (!mounted_)
    return false;
  const int fd = ::open(QFile::encodeName(folder_ + QStringLiteral("/.fill")).constData(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  static const char block[4096] = {};
  bool full = false;
  // Each ENOSPC halves the size, from 4096 to 2048 and on down to 1, and the loop ends once a
  // single byte is refused. Another error stops it at once with false.
  for (size_t size = sizeof block; size > 0;) {
    if (::write(fd, block, size) < 0) {
      full = errno == ENOSPC;
      if (!full) break;
      size /= 2;  // the last page's worth
    }
  }
  ::close(fd);
  return full;
}

}  // namespace orvex::testing
