// The copy of the shipped "rts", "config" and "wt" folders into the home
// folder at every start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/shell/system_files.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"

namespace {

using orvex::testing::readFile;
using orvex::testing::writeFile;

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

TEST_F(SystemFiles, LaterStartRestoresShippedFilesAndKeepsTheUsersSettings) {
  shipInstallation();
  copySystemFile();
  edit("rts/a.dat", "changed");
  ASSERT_TRUE(QFile::remove(folders.homeFile("rts/sub/deep/b.dat")));
  edit("config/wt_config.ini", "my wt");
  edit("config/mv_local.ini", "my mv");
  edit("config/WT_CONFIG.ini", "my upper");
  edit("wt/x/wt_config.ini", "my wt2");
  edit("wt/y/mv_local.ini", "my mv2");
  edit("rts/own.txt", "own");
  // A newer installation.
  ship("rts/a.dat", "a2");
  ship("config/wt_config.ini", "wt v2");

  copySystemFile();
  EXPECT_EQ(home("rts/a.dat"), "a2");
  EXPECT_EQ(home("rts/sub/deep/b.dat"), "b");
  EXPECT_EQ(home("config/wt_config.ini"), "my wt");
  EXPECT_EQ(home("config/mv_local.ini"), "my mv");
  EXPECT_EQ(home("wt/x/wt_config.ini"), "my wt2");
  EXPECT_EQ(home("wt/y/mv_local.ini"), "my mv2");
  // The keep-list compares names exactly.
  EXPECT_EQ(home("config/WT_CONFIG.ini"), "upper");
  EXPECT_EQ(home("rts/own.txt"), "own");
}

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
  edit("file", "a file, not a folder");
  EXPECT_FALSE(copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("file/rts"), true));
  // Only one level is made.
  EXPECT_FALSE(copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("x/y"), true));
  EXPECT_TRUE(copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("x"), true));
  EXPECT_EQ(home("x/a.dat"), "a");
}

TEST_F(SystemFiles, WithoutOverwriteExistingFilesStay) {
  ship("rts/a.dat", "new");
  edit("rts/a.dat", "old");
  EXPECT_TRUE(copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("rts"), false));
  EXPECT_EQ(home("rts/a.dat"), "old");
}
