// The about dialog: the installed version and the about page over https.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "app/shell/about_dlg.h"
#include "app/shell/product_info.h"
#include "app/shell/shell_settings.h"
#include "testing/temp_folders.h"

// Constructs CAboutDlg twice, first with a version file in the home folder and then without it,
// and compares the label, title and page address, then maps skin names to page keys. The file and
// the current folder are in place before the dialog is built, and the first dialog is gone before
// the file is removed.
TEST(AboutDlg, ShowsTheVersionAndAsksForThePageOverHttps) {
  orvex::testing::TempFolders folders;
  resetShellSettings();
  QDir().mkpath(folders.homeFile("config"));
  ASSERT_TRUE(writeProductInfo(folders.homeFile("config/product_info.dat"),
                               {{"product_version", "v3.0.2"}}));
  // The current folder belongs to the whole process, so it is remembered here and put back for the
  // tests that follow.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folders.home());
  {
    CAboutDlg about;
    EXPECT_EQ(about.GetProductVersion(), QString("v3.0.2"));
    EXPECT_EQ(about.findChild<QLabel*>("productVersionLbl")->text(), QString("v3.0.2"));
    EXPECT_EQ(about.windowTitle(), QString("关于本系统"));
    const QUrl page = about.pageUrl();
    EXPECT_EQ(page.scheme(), QString("https"));
    EXPECT_EQ(page.path(), QString("/public/zo/zohelp/aboutzo.html"));
    EXPECT_EQ(page.fragment(), QString("ver=v3.0.2&skin=ClassicBlack"));
    // Found by object name and read through its "url" property, so the test needs no web view
    // type.
    QWidget* view = about.findChild<QWidget*>("widget");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->property("url").toUrl(), page);
  }
  // An unreadable file: "0.0" and an empty version in the page.
  ASSERT_TRUE(QFile::remove(folders.homeFile("config/product_info.dat")));
  {
    CAboutDlg about;
    EXPECT_EQ(about.findChild<QLabel*>("productVersionLbl")->text(), QString("0.0"));
    EXPECT_EQ(about.pageUrl().fragment(), QString("ver=&skin=ClassicBlack"));
    EXPECT_TRUE(about.GetProductVersion().isEmpty());
  }
  QDir::setCurrent(previous);
  // "dark" is the row without a key of its own: it gets the same key as "经典黑".
  struct Case {
    const char* skin;
    const char* key;
  } cases[] = {{"经典黑", "ClassicBlack"}, {"科技蓝", "TechnicalBlue"},
               {"经典雅白", "ClassicWhite"}, {"dark", "ClassicBlack"}};
  for (const Case& t : cases)
    EXPECT_EQ(CAboutDlg::skinKey(QString::fromUtf8(t.skin)), QString(t.key)) << t.skin;
}
