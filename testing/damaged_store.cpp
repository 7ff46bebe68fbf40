/*
 * Damages database files in repeatable ways, recognises the copies a store sets aside, and blocks
 * access to files and folders for a while. The guards at the end share restrict() and restore():
 * the constructor changes the mode and, for root, lowers the thread's capabilities, and the
 * destructor undoes both. As capabilities belong to a thread, a guard must be destroyed on the
 * thread that made it.
 */
#include "testing/damaged_store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <random>

namespace orvex::testing {

namespace {

// The standard fixes the output of mt19937 for a given seed, so the bytes are the same on every
// run.
QByteArray randomBytes(int size, unsigned seed) {
  std::mt19937 engine(seed);
  QByteArray bytes(size, '\0');
  for (char& c : bytes)
    c = char(engine() & 0xFF);
  return bytes;
}

int pageSize(const QByteArray& file) {
  if (file.size() < 100)
    return 0;
  // SQLite stores its page size big-endian at offset 16 of a 100-byte header: bytes 0x10 0x00 give
  // 4096. The value 1 stands for 65536, which does not fit in two bytes.
  const int size = (uchar(file[16]) << 8) | uchar(file[17]);
  return size == 1 ? 65536 : size;
}

QByteArray damaged(const QByteArray& file, Damage damage) {
  switch (damage) {
    case Damage::RandomBytes:
      return randomBytes(3000, 87);
    case Damage::CutToHalf:
      return file.left(file.size() / 2);
    case Damage::DamagedPages: {
      const int page = pageSize(file);
      return file.left(page) + randomBytes(file.size() - page, 88);
    }
  }
  return file;
}

// The capabilities that let root ignore the mode bits of files and folders.
constexpr unsigned kFileCapabilities =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool changeEffective(bool keep) {
  // Pid 0 means the calling thread. Version 3 takes two data blocks of 32 bits each, and the three
  // capabilities used here lie in the first.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0)
    return false;
  // Only the effective set is changed. The permitted set stays as it was, and that is what allows
  // the rights to be raised again later.
  if (keep)
    data[0].effective |= data[0].permitted & kFileCapabilities;
  else
    data[0].effective &= ~kFileCapabilities;
  return syscall(SYS_capset, &header, data) == 0;  // this thread only
}

}  // namespace

std::vector<Damage> damageCases() {
  return {Damage::RandomBytes, Damage::CutToHalf, Damage::DamagedPages};
}

std::string damageCaseName(const ::testing::TestParamInfo<Damage>& info) {
  switch (info.param) {
    case Damage::RandomBytes:
      return "RandomBytes";
    case Damage::CutToHalf:
      return "CutToHalf";
    case Damage::DamagedPages:
      return "DamagedPages";
  }
  return "Unknown";
}

QByteArray damageFile(const QString& path, Damage damage) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) {
    ADD_FAILURE() << "cannot open " << qPrintable(path);
    return {};
  }
  const QByteArray before = file.readAll();
  if (damage != Damage::RandomBytes && before.size() < 2 * pageSize(before))
    ADD_FAILURE() << qPrintable(path) << " has fewer than two pages";
  const QByteArray after = damaged(before, damage);
  // The new bytes may be fewer than the old, so the file is emptied first. The seek is needed
  // because readAll left the position at the old end.
  file.resize(0);
  file.seek(0);
  file.write(after);
  return after;
}

QStringList keptAside(const QString& folder, const QString& name) {
  // System is what brings pipes and sockets into the list; AllEntries does not include them.
  return QDir(folder).entryList({name + ".damaged-*"}, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                QDir::Name);
}

bool isKeptAsideName(const QString& fileName, const QString& name) {
  // Escaping makes the dot in a name such as "store.db" match only a dot.
  const QRegularExpression pattern("^" + QRegularExpression::escape(name) +
                                   "\\.damaged-\\d{8}-\\d{6}(-\\d+)?$");
  return pattern.match(fileName).hasMatch();
}

namespace {

// Sets the mode of `path` and, as root, drops this thread's rights to
// ignore it; true when the rights were dropped.
bool restrict(const QByteArray& path, mode_t mode) {
  // The mode is set while root still has its rights, as changing another user's file needs
  // CAP_FOWNER.
  EXPECT_EQ(::chmod(path.constData(), mode), 0);
  if (::geteuid() != 0)
    return false;
  const bool dropped = changeEffective(false);
  EXPECT_TRUE(dropped) << "cannot drop root's file capabilities";
  return dropped;
}

void restore(const QByteArray& path, mode_t mode, bool dropped) {
  // The rights come back before chmod for the same reason, the reverse of the order in restrict().
  if (dropped)
    changeEffective(true);
  ::chmod(path.constData(), mode);
}

}  // namespace

// folder_ is declared before dropped_, so the path is already encoded when restrict() reads it.
// The member order must not change.
ReadOnlyFolder::ReadOnlyFolder(const QString& folder)
    : folder_(QFile::encodeName(folder)), dropped_(restrict(folder_, 0555)) {}

ReadOnlyFolder::~ReadOnlyFolder() { restore(folder_, 0755, dropped_); }

ClosedFolder::ClosedFolder(const QString& folder)
    : folder_(QFile::encodeName(folder)), dropped_(restrict(folder_, 0444)) {}

ClosedFolder::~ClosedFolder() { restore(folder_, 0755, dropped_); }

UnreadableFile::UnreadableFile(const QString& path) : path_(QFile::encodeName(path)), dropped_(restrict(path_, 0)) {}

UnreadableFile::~UnreadableFile() { restore(path_, 0644, dropped_); }

}  // namespace orvex::testing
