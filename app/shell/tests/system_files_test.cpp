// The copy of the shipped "rts", "config" and "wt" folders into the home
// folder at every start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/shell/system_files.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"

namespace {

using orvex::testing::readFile;
using orvex::testing::writeFile;

// Two folder trees stand for the installation and the user's home: ship() writes to the first,
// edit() and home() write and read the second, and copySystemFile() is what carries files from one
// to the other. Calling it twice plays a first and a later start.
class SystemFiles : public ::testing::Test {
 protected:
  void ship(const QString& relative, const QByteArray& text) {
    writeFile(folders.appFile(relative), text);
  }
  QByteArray home(const QString& relative) const { return readFile(folders.homeFile(relative)); }
  void edit(const QString& relative, const QByteArray& text) {
    writeFile(folders.homeFile(relative), text);
  }

  // Shipped files, at several depths, with the names that are kept.
  void shipInstallation() {
    // wt_config.ini and mv_local.ini are the names whose home copies survive a later start, at any
    // depth. WT_CONFIG.ini differs from the first in case alone, so the set needs a case-sensitive
    // file system.
    ship("rts/a.dat", "a");
    ship("rts/sub/deep/b.dat", "b");
    ship("config/wt_config.ini", "wt");
    ship("config/mv_local.ini", "mv");
    ship("config/WT_CONFIG.ini", "upper");
    ship("wt/x/wt_config.ini", "wt2");
    ship("wt/y/mv_local.ini", "mv2");
    ship("config/.hidden", "h");
    ship("other/not-shipped.txt", "o");
  }

  orvex::testing::TempFolders folders;
};

}  // namespace

TEST_F(SystemFiles, FirstStartCopiesEveryShippedFile) {
  shipInstallation();
  copySystemFile();
  EXPECT_EQ(home("rts/a.dat"), "a");
  EXPECT_EQ(home("rts/sub/deep/b.dat"), "b");
  EXPECT_EQ(home("config/wt_config.ini"), "wt");  // the user has none yet
  EXPECT_EQ(home("config/mv_local.ini"), "mv");
  EXPECT_EQ(home("config/WT_CONFIG.ini"), "upper");
  EXPECT_EQ(home("wt/x/wt_config.ini"), "wt2");
  EXPECT_EQ(home("wt/y/mv_local.ini"), "mv2");
  // Hidden entries are not listed, and only the three folders are copied.
  EXPECT_FALSE(QFileInfo::exists(folders.homeFile("config/.hidden")));
  EXPECT_FALSE(QFileInfo::exists(folders.homeFile("other")));
}

// Between the two starts the home copies are changed or deleted and the installation moves on.
// Ordinary files must then equal the installation again, while the kept names must hold the user's
// text.
TEST_F(SystemFiles, LaterStartRestoresShippedFilesAndKeepsTheUsersSettings) {
  shipInstallation();
  copySystemFile();
  edit("rts/a.dat", "changed");
  // A deleted file must come back at the next start just as a changed one does.
  ASSERT_TRUE(QFile::remove(folders.homeFile("rts/sub/deep/b.dat")));
  edit("config/wt_config.ini", "my wt");
  // The text has a UnitID because a kept mv_local.ini without one is set aside, as the
  // LocalWithoutUnit case below shows.
  edit("config/mv_local.ini", "[Main]\nUnitID=MINE\n");
  edit("config/WT_CONFIG.ini", "my upper");
  edit("wt/x/wt_config.ini", "my wt2");
  edit("wt/y/mv_local.ini", "[Main]\nUnitID=MINE2\n");
  edit("rts/own.txt", "own");
  // A newer installation.
  ship("rts/a.dat", "a2");
  // The shipped settings change too, so "my wt" below shows that the user's copy wins even over a
  // newer shipped one.
  ship("config/wt_config.ini", "wt v2");

  copySystemFile();
  EXPECT_EQ(home("rts/a.dat"), "a2");
  EXPECT_EQ(home("rts/sub/deep/b.dat"), "b");
  EXPECT_EQ(home("config/wt_config.ini"), "my wt");
  EXPECT_EQ(home("config/mv_local.ini"), "[Main]\nUnitID=MINE\n");
  EXPECT_EQ(home("wt/x/wt_config.ini"), "my wt2");
  EXPECT_EQ(home("wt/y/mv_local.ini"), "[Main]\nUnitID=MINE2\n");
  // The keep-list compares names exactly.
  EXPECT_EQ(home("config/WT_CONFIG.ini"), "upper");
  // The copy adds and replaces but does not clear the folder: a file that was never shipped stays.
  EXPECT_EQ(home("rts/own.txt"), "own");
}

// A kept copy that cannot serve, and a folder in a shipped file's place:
// set aside, named in the log, and the shipped file takes the place.
struct InTheWay {
  const char* name;
  const char* file;    // in the home folder
  QByteArray content;  // "<folder>": a folder
};

// Joins the folder helpers of SystemFiles with a parameter, so the test body runs once for each
// InTheWay value.
class SystemFilesInTheWay : public SystemFiles, public ::testing::WithParamInterface<InTheWay> {};

TEST_P(SystemFilesInTheWay, IsSetAsideAndTheShippedFileUsed) {
  const InTheWay& c = GetParam();
  const QByteArray shipped = "[Main]\nUnitID=SHIPPED\n";
  // The files lie in rts/conf and not in config, so the rule has to go by the file name and not by
  // the folder. The shipped text has a UnitID and so can serve as mv_local.ini too.
  ship(QStringLiteral("rts/conf/") + c.file, shipped);
  const QString path = folders.homeFile(QStringLiteral("rts/conf/") + c.file);
  if (c.content == "<folder>") {
    // The inner folder makes the obstacle non-empty. Finding it again under the new name shows
    // that the folder was moved whole and not emptied or deleted.
    ASSERT_TRUE(QDir().mkpath(path + "/inner"));
  } else {
    edit(QStringLiteral("rts/conf/") + c.file, c.content);
  }
  orvex::testing::LogCapture log;
  copySystemFile();
  EXPECT_EQ(readFile(path), shipped);
  const QStringList kept = orvex::testing::keptAside(QFileInfo(path).absolutePath(), c.file);
  // Fatal, because the checks below use kept.first().
  ASSERT_EQ(kept.size(), 1);
  // The warning must contain the new name, so that the user can find what was set aside.
  EXPECT_TRUE(log.contains(QtWarningMsg, kept.first()));
  if (c.content == "<folder>")
    EXPECT_TRUE(QFileInfo(QFileInfo(path).absolutePath() + "/" + kept.first() + "/inner").isDir());
  else
    EXPECT_EQ(readFile(QFileInfo(path).absolutePath() + "/" + kept.first()), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemFilesInTheWay,
    ::testing::Values(InTheWay{"LocalAsFolder", "mv_local.ini", "<folder>"},
                      InTheWay{"LocalWithoutUnit", "mv_local.ini", "[Main]\nUseProxy=No\n"},
                      InTheWay{"LocalWithZeroBytes", "mv_local.ini", QByteArray("[Main]\nUnitID=X\n") + QByteArray(2, '\0')},
                      InTheWay{"TradeSettingsAsFolder", "wt_config.ini", "<folder>"},
                      InTheWay{"TradeSettingsNotText", "wt_config.ini", "\xff\xfe[DealSetup]\n\x81"},
                      InTheWay{"LineFileAsFolder", "mv2018_line.ini", "<folder>"}),
    [](const ::testing::TestParamInfo<InTheWay>& info) { return std::string(info.param.name); });

// Only config is shipped here. The home folder must still get rts and wt, with rts empty, and
// their absence must not stop config from being copied.
TEST_F(SystemFiles, MissingShippedFolderStillGivesTheFolder) {
  ship("config/system.xml", "<config/>");
  copySystemFile();
  for (const char* folder : {"rts", "config", "wt"})
    EXPECT_TRUE(QFileInfo(folders.homeFile(folder)).isDir()) << folder;
  EXPECT_TRUE(QDir(folders.homeFile("rts")).isEmpty());
  EXPECT_EQ(home("config/system.xml"), "<config/>");
}

TEST_F(SystemFiles, TargetFolderThatCannotBeMadeFails) {
  ship("rts/a.dat", "a");
  // A plain file named "file" makes it impossible to create the folder "file/rts".
  edit("file", "a file, not a folder");
  EXPECT_FALSE(copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("file/rts"), true));
  // Only one level is made.
  EXPECT_FALSE(copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("x/y"), true));
  // The same copy works once the parent exists: "x" lies directly in the home folder, whereas
  // "x/y" needed "x" first.
  EXPECT_TRUE(copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("x"), true));
  EXPECT_EQ(home("x/a.dat"), "a");
}

TEST_F(SystemFiles, WithoutOverwriteExistingFilesStay) {
  ship("rts/a.dat", "new");
  edit("rts/a.dat", "old");
  // With false as the last argument an existing file is passed over, and that still counts as
  // success.
  EXPECT_TRUE(copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("rts"), false));
  EXPECT_EQ(home("rts/a.dat"), "old");
}
