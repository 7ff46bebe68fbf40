/*
 * Makes writes fail as on a full disk by lowering the process's soft file-size limit, and checks
 * that a failed save leaves its folder untouched. A FullDisk applies the limit for one scope, and
 * refusedOnFullDisk compares the file's bytes and the folder listing taken before and after that
 * scope. Limit and signal handler belong to the whole process, so overlapping instances must end
 * in reverse order.
 */
#include "testing/full_disk.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>

#include "testing/test_files.h"

namespace orvex::testing {

FullDisk::FullDisk(rlim_t room) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  handler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Starting from the saved limits keeps the hard limit as it was, so the destructor may raise the
  // soft one again without privileges.
  rlimit small = saved_;
  small.rlim_cur = room;
  setrlimit(RLIMIT_FSIZE, &small);
}

FullDisk::~FullDisk() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, handler_);
}

namespace {

QStringList folderEntries(const QString& path) {
  return QDir(QFileInfo(path).absolutePath())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

::testing::AssertionResult refusedOnFullDisk(const QString& path, const std::function<bool()>& save, rlim_t room) {
  const QByteArray before = readFile(path);
  const QStringList entries = folderEntries(path);
  bool saved = false;
  {
    FullDisk full(room);
    saved = save();
  }
  const QByteArray after = readFile(path);
  if (saved)
    return ::testing::AssertionFailure() << "the save reported success on a full disk";
  if (after != before)
    return ::testing::AssertionFailure()
           << qPrintable(path) << " changed: " << before.size() << " bytes before, " << after.size() << " after";
  if (folderEntries(path) != entries)
    return ::testing::AssertionFailure() << "the folder changed: "
                                         << qPrintable(folderEntries(path).join(QLatin1Char(' ')));
  return ::testing::AssertionSuccess();
}

}  // namespace orvex::testing
