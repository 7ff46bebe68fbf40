// A user whose home folder the program cannot write (a folder made
// read-only, a read-only home on a first start): the start ends in one box
// naming the folder and the reason, whether the user answers it or the
// program is ended from outside, and no second home is made beside it.
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <csignal>

#include "testing/host_flow.h"
#include "testing/test_files.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;

namespace {

const QString kName = QStringLiteral("." ORVEX_BUNDLE_ID);

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// `folder` read-only while it lives (the program runs without root's rights
// to ignore it).
class ReadOnly {
 public:
  explicit ReadOnly(const QString& folder) : folder_(QFile::encodeName(folder)) {
    EXPECT_EQ(::chmod(folder_.constData(), 0555), 0);
  }
  ~ReadOnly() { ::chmod(folder_.constData(), 0755); }
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;

 private:
  QByteArray folder_;
};

class HomeFolderFlow : public HostFlow {};

}  // namespace

TEST_F(HomeFolderFlow, AHomeThatCannotBeWrittenIsSaidInABoxAndTheStartEnds) {
  const struct Row {
    const char* what;
    bool homeFolderThere;  // else a first start under a read-only home
    bool answered;         // else the program is ended with SIGTERM
  } rows[] = {
      {"a read-only home folder, 确定", true, true},
      {"a read-only home folder, SIGTERM", true, false},
      {"a read-only user's home on a first start, 确定", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString userHome = QDir(host.home()).filePath(QStringLiteral("user-%1").arg(&row - rows));
    const QString home = QDir(userHome).filePath(kName);
    ASSERT_TRUE(QDir().mkpath(userHome));
    if (row.homeFolderThere)
      orvex::testing::writeFile(home + "/userdata/mine.txt", "the user's");
    const QStringList before = entries(userHome);
    const QStringList homeBefore = entries(home);

    host.useUserHome(userHome);
    host.dropRootFileRights();
    {
      ReadOnly readOnly(row.homeFolderThere ? home : userHome);
      ASSERT_TRUE(host.start());
      const auto box = desktop.waitForWindow(QStringLiteral("启动"), kStartMs);
      ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(4000));
      const QString said = QStringLiteral("home folder %1 cannot be used: Permission denied").arg(home);
      EXPECT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(said); }, kReactMs, 40))
          << qPrintable(host.output().right(4000));
      desktop.waitForStill(box->geometry, 300, kReactMs);
      if (&row == rows) {
        EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_home_cannot_be_used"), box->geometry).isEmpty());
      }
      EXPECT_TRUE(desktop.windows(mainFrameTitle()).isEmpty()) << "nothing else of the start runs";
      if (row.answered) {
        EXPECT_EQ(boxButtons(*box).size(), 1);
        ASSERT_TRUE(clickBoxButton(*box, 0));
      } else {
        ASSERT_TRUE(host.signalProgram(SIGTERM));
      }
      ASSERT_TRUE(host.waitForExit(kReactMs)) << qPrintable(host.output().right(4000));
    }
    EXPECT_EQ(host.exitCode(), 253) << qPrintable(host.output().right(4000));
    EXPECT_FALSE(host.output().contains("AddressSanitizer")) << qPrintable(host.output().right(4000));
    EXPECT_TRUE(host.output().contains("----------------程序关闭------------------"));
    EXPECT_EQ(entries(userHome), before) << "no second home beside it";
    EXPECT_FALSE(QFileInfo::exists(QDir(userHome).filePath("." + kName)));
    EXPECT_EQ(entries(home), homeBefore) << "nothing copied into it";
    if (row.homeFolderThere) {
      EXPECT_EQ(orvex::testing::readFile(home + "/userdata/mine.txt"), "the user's");
    }
  }
}
