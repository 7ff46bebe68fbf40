// GoogleTest main with a Qt application object on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include "common/platform/qt_thread_ends.h"
#include "testing/app_hooks.h"

namespace {

// The temporary files of the whole run go to a folder of this process,
// removed when the tests have run: what a death test's child or a test
// that ends its process leaves behind goes with it. A death test's child
// run again with the internal flag keeps its parent's folder.
class RunTempFolder {
 public:
  explicit RunTempFolder(const char* program) {
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    before_ = qgetenv("TMPDIR");
    const QByteArray base = before_.isEmpty() ? QByteArray("/tmp") : before_;
    QByteArray pattern = base + '/' + QFile::encodeName(QFileInfo(QFile::decodeName(program)).fileName()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    path_ = QFile::decodeName(pattern);
    qputenv("TMPDIR", pattern);
  }
  ~RunTempFolder() {
    if (path_.isEmpty()) return;
    // A folder a test left without write or search rights is opened first.
    QDirIterator folders(path_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QFile(path_).setPermissions(QFile(path_).permissions() | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    while (folders.hasNext()) {
      QFile folder(folders.next());
      folder.setPermissions(folder.permissions() | QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QDir(path_).removeRecursively();
    if (before_.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", before_);
  }
  RunTempFolder(const RunTempFolder&) = delete;
  RunTempFolder& operator=(const RunTempFolder&) = delete;

 private:
  QByteArray before_;
  QString path_;
};

}  // namespace

int main(int argc, char** argv) {
  orvex::platform::awaitQtThreadsAtExit();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  const RunTempFolder temp(argv[0]);
  orvex::testing::runBeforeApplicationHooks();
#ifdef ORVEX_TEST_CORE_APP
  QCoreApplication app(argc, argv);
#else
  QApplication app(argc, argv);
#endif
  return RUN_ALL_TESTS();
}
