// Formula files in the running program: a formula made through the manager
// is exported through Qt's save dialog, deleted, imported back into its
// group, and its group exported into a folder of the group's name.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

#include <optional>

#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

// Steps and checks come from two sides: mouse and keys drive the real windows, while rows() and
// read() look at the store and the exported files on disk, so a window that merely looks right
// does not pass.
class FormulaFilesFlow : public HostFlow {
 protected:
  // The tree's row found by typing the start of its text.
  bool current(const QPoint& manager, const QString& start) const {
    // The click puts the keyboard on the tree and the typed start then selects the row, which the
    // manager's buttons act on. A failed click ends the chain, so no text goes to some other
    // window.
    return desktop.click(manager + QPoint(140, 70)) && desktop.type(start);
  }
  // Queries the user store in the host's home directly. The result is the tool's raw text with its
  // line end, hence "1\n" and "0\n" in the comparisons.
  QByteArray rows(const QString& sql) const {
    return orvex::testing::sqliteOutput(host.home() + QStringLiteral("/userlab.dat"), sql);
  }
  // Opened without QIODevice::Text, so a CR LF arrives as two bytes and can be compared. A file
  // that cannot be opened gives an empty array, which fails against the non-empty expected text.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

// Pixels from the manager's left edge; the y offset picks the button: 111 new, 168 delete, 197
// import, 226 export.
constexpr int kButtonX = 335;

}  // namespace

TEST_F(FormulaFilesFlow, ExportDeleteImportAndAGroupFolder) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_TRUE(desktop.click(fromLeft(frame, 500, 400)));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+f")));
  const auto manager = desktop.waitForWindow(QStringLiteral("^公式管理器$"), kReactMs);
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(manager->geometry, 300, kReactMs);
  // Taken once the window is still. Each later click in the manager is an offset from this point,
  // so the window must not move during the test.
  const QPoint at = manager->geometry.topLeft();

  // ABC in set 0's "其他", through "新建公式".
  ASSERT_TRUE(current(at, QStringLiteral("其他")));
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 111)));
  const auto editor = desktop.waitForWindow(QStringLiteral("^公式编辑器$"), kReactMs);
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(editor->geometry, 300, kReactMs);
  const QPoint e = editor->geometry.topLeft();
  ASSERT_TRUE(desktop.click(e + QPoint(600, 300)));
  ASSERT_TRUE(desktop.type(QStringLiteral("X:CLOSE;")));
  ASSERT_TRUE(desktop.click(e + QPoint(140, 50)));
  ASSERT_TRUE(desktop.type(QStringLiteral("ABC")));
  ASSERT_TRUE(desktop.click(e + QPoint(340, 50)));
  ASSERT_TRUE(desktop.type(QStringLiteral("FILES")));
  ASSERT_TRUE(desktop.click(e + QPoint(1055, 81)));  // 提交
  ASSERT_TRUE(desktop.waitForWindowGone(editor->id, kReactMs)) << qPrintable(desktop.describeWindows());
  // The starting count: the 0 after the deletion and the 1 after the import mean something because
  // the row was stored here.
  ASSERT_EQ(rows("select count(*) from Formular where code='ABC';"), "1\n");

  // "导出公式" on ABC: Qt's save dialog, a path typed.
  const QString single = host.home() + QStringLiteral("/ABC.FNC");
  ASSERT_TRUE(current(at, QStringLiteral("ABC:")));
  // Listed before the click, so that openAfter can tell the dialog from the windows already there.
  QList<unsigned long> before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 226)));
  auto dialog = openAfter(before, QStringLiteral("e2e_formula_files_save_dialog"));
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows());
  // Selects what the name field already holds, so the typed path replaces it instead of being
  // added to it.
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(single));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return QFile::exists(single); }, kReactMs, 100));
  // The header lines end in LF, but CR LF stands between the closing //}}AFX and the source.
  EXPECT_EQ(read(single),
            QStringLiteral("//{{AFX\n//公式名称:ABC\n//中文名称:FILES\n//指标介绍:\n//}}AFX\r\nX:CLOSE;").toUtf8());

  // "删除公式", then the group row and "导入公式" with the file.
  ASSERT_TRUE(current(at, QStringLiteral("ABC:")));
  // One list serves both boxes, as neither is in it. The first must be gone before the second
  // pass, or openAfter could find it again.
  before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 168)));
  // Asked first (Return is 是), then told.
  for (const char* shot : {"e2e_formula_files_delete_question", "e2e_formula_files_deleted"}) {
    const auto box = openAfter(before, QString::fromLatin1(shot));
    ASSERT_TRUE(box) << shot;
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs)) << shot;
  }
  ASSERT_EQ(rows("select count(*) from Formular where code='ABC';"), "0\n");
  // The deletion took away the current row, so the group is selected again as the target of the
  // import.
  ASSERT_TRUE(current(at, QStringLiteral("其他")));
  before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 197)));
  dialog = openAfter(before, QStringLiteral("e2e_formula_files_open_dialog"));
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(single));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs));
  const auto box = openAfter(before, QStringLiteral("e2e_formula_files_imported"));
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs));
  // A count of 1 also rules out a second copy. The group itself is checked later, by the folder in
  // the exported path.
  EXPECT_EQ(rows("select count(*) from Formular where code='ABC';"), "1\n") << "ABC is back";
  desktop.waitForStill(manager->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_files_back"), manager->geometry);

  // The group row, "导出公式", a folder chosen: <folder>/其他/ABC.FNC.
  const QString folder = host.home() + QStringLiteral("/export");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(current(at, QStringLiteral("其他")));
  before = desktop.windowIds();
  // The same button as for the single file: with a group row current it asks for a folder.
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 226)));
  dialog = openAfter(before, QStringLiteral("e2e_formula_files_folder_dialog"));
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(folder));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  // A typed folder may first be entered: then Return chooses it.
  if (!desktop.waitForWindowGone(dialog->id, 2000)) {
    // Reached when the dialog is still open after two seconds; a Return sent without that check
    // could land in another window.
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  }
  ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs));
  // The import keeps the single file's CR LF as the start of the source, and the group export ends
  // its header with LF, so the expected bytes between them are LF CR LF.
  const QString grouped = folder + QStringLiteral("/其他/ABC.FNC");
  if (!orvex::testing::waitUntil([&] { return QFile::exists(grouped); }, kReactMs, 100)) {
    // On a timeout, the paths under the home that contain "export" and the stored codes with their
    // groups go into the failure text, to show whether the file landed elsewhere or the formula
    // sits in another group.
    QStringList found;
    for (QDirIterator it(host.home(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
      found << it.next();
    desktop.saveScreenshot(QStringLiteral("e2e_formula_files_no_folder"));
    ADD_FAILURE() << qPrintable(desktop.describeWindows()) << qPrintable(found.filter("export").join('\n'))
                  << rows("select code, ngrp from Formular;").constData();
  }
  // The imported source kept the single file's CR LF at its start.
  EXPECT_EQ(read(grouped),
            QStringLiteral("//{{AFX\n//公式名称:ABC\n//中文名称:FILES\n//指标介绍:\n//}}AFX\n\r\nX:CLOSE;").toUtf8());
}
