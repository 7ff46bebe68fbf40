// The formula manager in the running program: Ctrl+F opens it; a new group,
// a new protected formula in it written in the editor, the password asked
// before browsing it, the group renamed, "选中退出", ".900" opening it
// again, the formula deleted; the user store after the program closed.
#include <QImage>

#include <optional>

#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

// Fixture for the one long test below. It adds a helper for message boxes and two for the user
// store to what HostFlow gives. The store is read from outside the program, both while it runs and
// after it has ended.
class FormulaManagerFlow : public HostFlow {
 protected:
  // A message box over the others: its picture, then Return.
  bool answerMessage(const QList<unsigned long>& before, const QString& shot) const {
    // A box counts as new only against the window list in `before`. If none comes, the result is
    // empty and no Return is sent. The wait for it to go lets a second call share the same list,
    // as the first box can then not be taken for the next one.
    const auto box = openAfter(before, shot);
    return box && desktop.key(QStringLiteral("Return")) && desktop.waitForWindowGone(box->id, kReactMs);
  }
  QString userStore() const { return host.home() + QStringLiteral("/userlab.dat"); }
  // The output is compared as raw bytes, with the newline that ends each row, so one code reads
  // "ABC\n" and Chinese text stays in the store's own encoding.
  QByteArray rows(const QString& sql) const { return orvex::testing::sqliteOutput(userStore(), sql); }
};

// An offset from the manager's left edge. The buttons differ only in y, e.g. 82 for "浏览公式", 111
// for "新建公式" and 168 for "删除公式".
constexpr int kButtonX = 335;  // the manager's column of buttons

}  // namespace

// Each stage needs what the one before left behind: the group, then ABC in it, then the new name.
// Steps that later ones rely on are therefore ASSERTs, while findings about the store are mostly
// EXPECTs, so that the run goes on.
TEST_F(FormulaManagerFlow, AGroupAndAProtectedFormulaMadeRenamedAndDeleted) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  auto manager = openFormulaManager(frame, QStringLiteral("e2e_formula_manager"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  // Later clicks in the manager are offsets from this corner, so it holds only while this window
  // stays where it is.
  QPoint at = manager->geometry.topLeft();
  ASSERT_TRUE(desktop.click(at + QPoint(248, 44)));  // 用户
  // The result is not checked: the wait only lets the drawing settle before the picture.
  desktop.waitForStill(manager->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_user"), manager->geometry);
  ASSERT_TRUE(desktop.click(at + QPoint(39, 44)));  // 公式组

  // "新建分组" in set 0.
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 140)));
  const auto group = open(QStringLiteral("^分组$"), QStringLiteral("e2e_formula_manager_group_dlg"));
  ASSERT_TRUE(group) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(group->geometry.topLeft() + QPoint(190, 50)));
  ASSERT_TRUE(desktop.type(QStringLiteral("测试组")));
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_group_typed"), group->geometry);
  ASSERT_TRUE(desktop.click(group->geometry.topLeft() + QPoint(127, 92)));
  ASSERT_TRUE(desktop.waitForWindowGone(group->id, kReactMs));
  // The closed dialog alone does not prove that the row is written, so the store is polled. The
  // bytes are 测试组 in GBK; `contains` lets other groups be listed too.
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return rows("select szgrp from GroupInfo;").contains("\xb2\xe2\xca\xd4\xd7\xe9"); }, kReactMs, 100))
      << "no group row for 测试组 (GBK)";

  // The new group current (a tree search), then "新建公式".
  ASSERT_TRUE(desktop.click(at + QPoint(140, 70)));
  ASSERT_TRUE(desktop.type(QStringLiteral("测试组")));
  desktop.waitForStill(manager->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_group_row"), manager->geometry);
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 111)));
  const auto editor = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_formula_manager_new"));
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  const QPoint e = editor->geometry.topLeft();
  // "引入函数": MA found by its name, then the source completed around it.
  ASSERT_TRUE(desktop.click(e + QPoint(600, 300)));
  ASSERT_TRUE(desktop.type(QStringLiteral("X:")));
  ASSERT_TRUE(desktop.click(e + QPoint(1055, 51)));
  const auto functions = open(QStringLiteral("^函数表$"), QStringLiteral("e2e_formula_manager_functions"));
  ASSERT_TRUE(functions) << qPrintable(desktop.describeWindows());
  const QPoint f = functions->geometry.topLeft();
  ASSERT_TRUE(desktop.click(f + QPoint(66, 602)));
  ASSERT_TRUE(desktop.type(QStringLiteral("MA")));
  ASSERT_TRUE(desktop.click(f + QPoint(330, 90)));
  // The colon ends the code, so a longer name that also starts with MA does not fit what is typed.
  ASSERT_TRUE(desktop.type(QStringLiteral("MA:")));
  desktop.waitForStill(functions->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_functions_ma"), functions->geometry);
  ASSERT_TRUE(desktop.click(f + QPoint(335, 602)));
  // The editor gets the next keys, so the function window has to be gone first.
  ASSERT_TRUE(desktop.waitForWindowGone(functions->id, kReactMs));
  desktop.waitForStill(editor->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_ma_inserted"), editor->geometry);
  // The button had the focus: back to the end of the source.
  ASSERT_TRUE(desktop.click(e + QPoint(600, 300)));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+End BackSpace BackSpace BackSpace")));  // "MA(  )" -> "MA("
  // The source is now "X:" from before the insertion, "MA(" left by the three BackSpaces, and
  // this: "X:MA(CLOSE,5);".
  ASSERT_TRUE(desktop.type(QStringLiteral("CLOSE,5);")));
  ASSERT_TRUE(desktop.click(e + QPoint(140, 50)));
  ASSERT_TRUE(desktop.type(QStringLiteral("ABC")));
  ASSERT_TRUE(desktop.click(e + QPoint(340, 50)));
  ASSERT_TRUE(desktop.type(QStringLiteral("测试公式")));

  // "测试", then "加密" with a password and "提交", confirmed in "校验密码".
  ASSERT_TRUE(desktop.click(e + QPoint(1155, 51)));
  desktop.waitForStill(editor->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_tested"), editor->geometry);
  ASSERT_TRUE(desktop.click(e + QPoint(607, 53)));
  ASSERT_TRUE(desktop.click(e + QPoint(735, 52)));
  ASSERT_TRUE(desktop.type(QStringLiteral("pw42")));
  ASSERT_TRUE(desktop.click(e + QPoint(1055, 81)));
  const auto confirm = open(QStringLiteral("^校验密码$"), QStringLiteral("e2e_formula_manager_confirm"));
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  // Typed without a click, so the dialog must open with the caret in its password field.
  ASSERT_TRUE(desktop.type(QStringLiteral("pw42")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  // The editor closing is the sign that the submit was accepted. This is no plain ASSERT because
  // the screen has to be pictured before the test stops.
  if (!desktop.waitForWindowGone(editor->id, kReactMs)) {
    desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_submit_failed"));
    FAIL() << qPrintable(desktop.describeWindows());
  }
  desktop.waitForStill(manager->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_abc"), manager->geometry);
  // Stored under the group, its password in protected form only.
  EXPECT_EQ(rows("select code from Formular where ngrp=(select nkey from GroupInfo where hex(szgrp)='B2E2CAD4D7E9');"),
            "ABC\n");
  const QByteArray password = rows("select passwd from Formular where code='ABC';");
  // Needed beside the next check, which an empty password or a missing row would pass too.
  // Trimming drops the newline that an empty value still prints.
  EXPECT_FALSE(password.trimmed().isEmpty());
  EXPECT_FALSE(password.contains("pw42"));

  // "浏览公式" on ABC asks its password first; cancelled, no editor.
  ASSERT_TRUE(desktop.click(at + QPoint(140, 70)));
  ASSERT_TRUE(desktop.type(QStringLiteral("ABC:")));
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 82)));
  const auto ask = open(QStringLiteral("^校验密码$"), QStringLiteral("e2e_formula_manager_browse_password"));
  ASSERT_TRUE(ask) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(ask->id, kReactMs));
  // The first editor is long gone, so a match could only be a new one. A passing run waits the
  // full time here.
  EXPECT_FALSE(desktop.waitForWindow(QStringLiteral("^公式编辑器$"), 1000));

  // "修改分组名" on the group (Left from its formula).
  ASSERT_TRUE(desktop.click(at + QPoint(140, 70)));
  ASSERT_TRUE(desktop.type(QStringLiteral("ABC:")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Left")));
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 254)));
  const auto rename = open(QStringLiteral("^重命名$"), QStringLiteral("e2e_formula_manager_rename"));
  ASSERT_TRUE(rename) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(rename->geometry.topLeft() + QPoint(197, 75)));
  ASSERT_TRUE(desktop.type(QStringLiteral("RENAMED")));
  ASSERT_TRUE(desktop.click(rename->geometry.topLeft() + QPoint(135, 116)));
  ASSERT_TRUE(desktop.waitForWindowGone(rename->id, kReactMs));
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return rows("select szgrp from GroupInfo;").contains("RENAMED"); },
                                        kReactMs, 100));
  // Stricter than the poll above: a name such as "测试组RENAMED" would pass `contains` but not this
  // comparison. It also shows that ABC still points to the group's key.
  EXPECT_EQ(rows("select code from Formular where ngrp=(select nkey from GroupInfo where szgrp='RENAMED');"),
            "ABC\n");
  desktop.waitForStill(manager->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_renamed"), manager->geometry);

  // "选中退出" closes it; ".900" in the wizard opens it again.
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 410)));
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));
  ASSERT_TRUE(desktop.click(fromLeft(frame, 500, 400)));
  ASSERT_TRUE(chooseInWizard(QStringLiteral(".900")));
  manager = open(QStringLiteral("^公式管理器$"), QStringLiteral("e2e_formula_manager_again"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  // The reopened manager is a new window with its own id and maybe another place, so both the
  // window and its corner are taken afresh.
  at = manager->geometry.topLeft();

  // "删除公式" on ABC: asked first (Return is 是), then told.
  ASSERT_TRUE(desktop.click(at + QPoint(140, 70)));
  ASSERT_TRUE(desktop.type(QStringLiteral("ABC:")));
  // Taken with the manager already open, so that only the question and the message after it count
  // as new.
  const QList<unsigned long> before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 168)));
  ASSERT_TRUE(answerMessage(before, QStringLiteral("e2e_formula_manager_delete_question")));
  ASSERT_TRUE(answerMessage(before, QStringLiteral("e2e_formula_manager_deleted")));
  desktop.waitForStill(manager->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_manager_after_delete"), manager->geometry);
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  // Read after the exit, so anything written while closing is included. A count prints "0" when
  // nothing matches, where a plain select would print nothing, just like a query that failed.
  EXPECT_EQ(rows("select count(*) from Formular where code='ABC';"), "0\n");
  EXPECT_EQ(rows("select szgrp from GroupInfo where szgrp='RENAMED';"), "RENAMED\n") << "the group stays";
}
