#pragma once
// Damaged database files for the tests of the stores' set-aside rule: the
// three kinds of damage as a table of cases, the files a store set aside,
// and a folder that the test's own thread cannot write to.
//
//   INSTANTIATE_TEST_SUITE_P(Damage, MyStoreTest, ::testing::ValuesIn(damageCases()),
//                            damageCaseName);

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvex::testing {

enum class Damage {
  RandomBytes,   // the whole file replaced by 3,000 random bytes
  CutToHalf,     // the file cut to half its size
  DamagedPages,  // the header page kept, every later page random bytes
};

std::vector<Damage> damageCases();
std::string damageCaseName(const ::testing::TestParamInfo<Damage>& info);

// Damages the database file at `path` in place (the same bytes every run)
// and returns what the file then holds. CutToHalf and DamagedPages need a
// file of at least two pages.
QByteArray damageFile(const QString& path, Damage damage);

// The files, folders, pipes and sockets of `folder` whose names start with
// "<name>.damaged-", sorted.
QStringList keptAside(const QString& folder, const QString& name);
// Whether `fileName` is "<name>.damaged-<yyyyMMdd-HHmmss>", with an
// optional "-<n>" after it.
bool isKeptAsideName(const QString& fileName, const QString& name);

// While it lives, `folder` is read-only (mode 0555) for the calling thread:
// when the process runs as root, the thread also drops the capabilities
// that let root write anywhere, and takes them back at the end.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const QString& folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  QByteArray folder_;
  bool dropped_ = false;
};

// While it lives, nothing inside `folder` can be reached by the calling
// thread (mode 0444: its names still list; root's file capabilities dropped
// as above).
class ClosedFolder {
 public:
  explicit ClosedFolder(const QString& folder);
  ~ClosedFolder();
  ClosedFolder(const ClosedFolder&) = delete;
  ClosedFolder& operator=(const ClosedFolder&) = delete;

 private:
  QByteArray folder_;
  bool dropped_ = false;
};

// While it lives, the file at `path` cannot be opened by the calling thread
// (mode 0000; root's file capabilities dropped as above).
class UnreadableFile {
 public:
  explicit UnreadableFile(const QString& path);
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

 private:
  QByteArray path_;
  bool dropped_ = false;
};

}  // namespace orvex::testing
