// The user's formulas and typed work are kept when a change is refused or
// cancelled, in the running program: a group with two formulas, then a
// submit under a code in use, an overwriting import of a source that does
// not compile, 删除分组 answered 否 and typing into a freshly opened
// editor. Each leaves the user store as it was, byte for byte, and the
// program ends with it so.
#include <QFile>
#include <QImage>

#include <functional>
#include <optional>

#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

constexpr int kButtonX = 335;  // the manager's column of buttons
const QPoint kCode(140, 50), kName(340, 50), kSource(600, 300), kSubmit(1055, 81), kCancel(1155, 81);

class FormulaWorkFlow : public HostFlow {
 protected:
  QString store() const { return host.home() + QStringLiteral("/userlab.dat"); }
  QByteArray storeBytes() const {
    QFile file(store());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QByteArray rows(const QString& sql) const { return orvex::testing::sqliteOutput(store(), sql); }

  // The tree's row found by typing the start of its text.
  bool current(const QString& start) const {
    return desktop.click(manager->geometry.topLeft() + QPoint(140, 70)) && desktop.type(start);
  }
  bool press(int y) const { return desktop.click(manager->geometry.topLeft() + QPoint(kButtonX, y)); }
  bool answer(const std::optional<VirtualDesktop::Window>& window, int button) const {
    return window && clickBoxButton(*window, button) && desktop.waitForWindowGone(window->id, kReactMs);
  }
  // The source's first lines, right of where its caret starts.
  static QRect sourceArea(const VirtualDesktop::Window& editor) {
    return QRect(editor.geometry.topLeft() + QPoint(80, 105), QSize(600, 60));
  }
  // "新建公式" on the current row, the fields and the source typed, "提交".
  bool submitNew(const QString& code, const QString& name, const QString& source) const {
    if (!press(111)) return false;
    const auto editor = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_formula_work_new_") + code);
    if (!editor) return false;
    const QPoint e = editor->geometry.topLeft();
    return desktop.click(e + kSource) && desktop.type(source) && desktop.click(e + kCode) && desktop.type(code) &&
           desktop.click(e + kName) && desktop.type(name) && desktop.click(e + kSubmit) &&
           desktop.waitForWindowGone(editor->id, kReactMs);
  }
  // "浏览公式" on the formula, the picture of its source, "取消".
  QImage browsedSource(const QString& code, const QString& shot) const {
    if (!current(code + QStringLiteral(":")) || !press(82)) return QImage();
    const auto editor = open(QStringLiteral("^公式编辑器$"), shot);
    if (!editor) return QImage();
    const QImage source = desktop.waitForStill(sourceArea(*editor), 500, kReactMs);
    desktop.click(editor->geometry.topLeft() + kCancel);
    return desktop.waitForWindowGone(editor->id, kReactMs) ? source : QImage();
  }
  // Closed with typed work: "是否保存修改?" answered 否, the middle one of
  // its three buttons (they stand too close for boxButtons to part them).
  void closeUnsaved(const VirtualDesktop::Window& editor, const QString& keys, const QString& shot) const {
    const QList<unsigned long> before = desktop.windowIds();
    if (keys.isEmpty())
      ASSERT_TRUE(desktop.click(editor.geometry.topLeft() + kCancel));
    else
      ASSERT_TRUE(desktop.key(keys));
    const auto question = openAfter(before, shot);
    ASSERT_TRUE(question) << "no question: " << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.click(QPoint(question->geometry.center().x(), question->geometry.bottom() - 27)));
    EXPECT_TRUE(desktop.waitForWindowGone(question->id, kReactMs));
    EXPECT_TRUE(desktop.waitForWindowGone(editor.id, kReactMs));
  }


 public:
  // The cases. AAA open, a line added, its code changed to BBB, "提交": "公式已存在!",
  // the editor and the typed source stay.
  void renameToACodeInUse() const {
    ASSERT_TRUE(current(QStringLiteral("AAA:")) && press(82));
    const auto editor = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_formula_work_rename_open"));
    ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
    const QPoint e = editor->geometry.topLeft();
    ASSERT_TRUE(desktop.click(e + kSource) && desktop.key(QStringLiteral("ctrl+End Return")) &&
                desktop.type(QStringLiteral("Y:OPEN;")));
    ASSERT_TRUE(desktop.click(e + kCode) && desktop.key(QStringLiteral("ctrl+a")) && desktop.type(QStringLiteral("BBB")));
    const QImage typed = desktop.waitForStill(sourceArea(*editor), 300, kReactMs);
    const QList<unsigned long> before = desktop.windowIds();
    ASSERT_TRUE(desktop.click(e + kSubmit));
    ASSERT_TRUE(answer(openAfter(before, QStringLiteral("e2e_formula_work_rename_refused")), 0))
        << "no refusal: " << qPrintable(desktop.describeWindows());
    ASSERT_FALSE(desktop.waitForWindowGone(editor->id, 1000)) << "the editor closed";
    desktop.waitForStill(editor->geometry, 300, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_formula_work_rename_kept"), editor->geometry);
    EXPECT_TRUE(desktop.grab(sourceArea(*editor)) == typed) << "the typed source is gone";
    closeUnsaved(*editor, QString(), QStringLiteral("e2e_formula_work_rename_question"));
  }

  // AAA.FNC holding "X1:FOO(;" into the group, 是 to overwriting AAA: refused.
  void importABrokenSource() const {
    const QString path = host.home() + QStringLiteral("/AAA.FNC");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("//{{AFX\n//公式名称:AAA\n//中文名称:坏的\n//指标介绍:\n//}}AFX\nX1:FOO(;").toUtf8());
    file.close();
    ASSERT_TRUE(current(QStringLiteral("保留组")));
    const QList<unsigned long> before = desktop.windowIds();
    ASSERT_TRUE(press(197));
    const auto chooser = openAfter(before, QStringLiteral("e2e_formula_work_import_dialog"));
    ASSERT_TRUE(chooser) << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")) && desktop.type(path) && desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(chooser->id, kReactMs));
    ASSERT_TRUE(answer(openAfter(before, QStringLiteral("e2e_formula_work_import_question")), 0));
    ASSERT_TRUE(answer(openAfter(before, QStringLiteral("e2e_formula_work_import_refused")), 0));
  }

  // 删除分组 on the group: asked, naming it and its two formulas; 否.
  void deleteGroupAnsweredNo() const {
    ASSERT_TRUE(current(QStringLiteral("保留组")));
    const QList<unsigned long> before = desktop.windowIds();
    ASSERT_TRUE(press(282));
    ASSERT_TRUE(answer(openAfter(before, QStringLiteral("e2e_formula_work_delete_group")), 1))
        << "no question: " << qPrintable(desktop.describeWindows());
    desktop.waitForStill(manager->geometry, 300, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_formula_work_group_kept"), manager->geometry);
  }

  // "新建公式", then "A B" and Return straight away: into the source, the
  // editor open; Escape then asks before it closes.
  void typeIntoAFreshEditor() const {
    ASSERT_TRUE(current(QStringLiteral("保留组")) && press(111));
    const auto editor = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_formula_work_fresh"));
    ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
    // The first line right of its first character: no caret is drawn there
    // before the typing nor after it (the caret is then on the second).
    const QRect firstLine(editor->geometry.topLeft() + QPoint(80, 105), QSize(600, 12));
    const QImage empty = desktop.grab(firstLine);
    ASSERT_TRUE(desktop.type(QStringLiteral("A B")) && desktop.key(QStringLiteral("Return")));
    ASSERT_FALSE(desktop.waitForWindowGone(editor->id, 1000)) << "the editor closed";
    EXPECT_TRUE(desktop.waitForChange(firstLine, empty, kReactMs)) << "nothing reached the source";
    desktop.waitForStill(editor->geometry, 300, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_formula_work_fresh_typed"), editor->geometry);
    closeUnsaved(*editor, QStringLiteral("Escape"), QStringLiteral("e2e_formula_work_fresh_question"));
  }

 protected:
  std::optional<VirtualDesktop::Window> manager;
};

}  // namespace

TEST_F(FormulaWorkFlow, RefusedAndCancelledChangesKeepTheStoreAsItWas) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  manager = openFormulaManager(frame, QStringLiteral("e2e_formula_work_manager"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());

  // The group 保留组 with AAA and BBB.
  ASSERT_TRUE(press(140));
  const auto group = open(QStringLiteral("^分组$"), QStringLiteral("e2e_formula_work_group"));
  ASSERT_TRUE(group) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(group->geometry.topLeft() + QPoint(190, 50)) && desktop.type(QStringLiteral("保留组")));
  ASSERT_TRUE(desktop.click(group->geometry.topLeft() + QPoint(127, 92)));
  ASSERT_TRUE(desktop.waitForWindowGone(group->id, kReactMs));
  for (const char* code : {"AAA", "BBB"}) {
    ASSERT_TRUE(current(QStringLiteral("保留组")));
    ASSERT_TRUE(submitNew(QString::fromLatin1(code), QStringLiteral("保留"),
                          code[0] == 'A' ? QStringLiteral("X:CLOSE;") : QStringLiteral("X:OPEN;")))
        << code << qPrintable(desktop.describeWindows());
  }
  ASSERT_EQ(rows("select code from Formular order by code;"), "AAA\nBBB\n");
  const QImage aaa = browsedSource(QStringLiteral("AAA"), QStringLiteral("e2e_formula_work_aaa"));
  ASSERT_FALSE(aaa.isNull()) << qPrintable(desktop.describeWindows());
  const QByteArray stored = storeBytes();

  const struct {
    const char* name;
    void (FormulaWorkFlow::*run)() const;
  } cases[] = {
      {"a submit under a code in use", &FormulaWorkFlow::renameToACodeInUse},
      {"an import that would overwrite with a broken source", &FormulaWorkFlow::importABrokenSource},
      {"删除分组 answered 否", &FormulaWorkFlow::deleteGroupAnsweredNo},
      {"typing into a fresh editor", &FormulaWorkFlow::typeIntoAFreshEditor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (this->*c.run)();
    desktop.waitForStill(manager->geometry, 300, kReactMs);
    EXPECT_TRUE(storeBytes() == stored) << "the store changed: "
                                        << rows("select code, hex(source) from Formular;").constData();
  }
  EXPECT_TRUE(browsedSource(QStringLiteral("AAA"), QStringLiteral("e2e_formula_work_aaa_after")) == aaa)
      << "AAA's source changed";
  EXPECT_EQ(rows("select count(*) from Formular where ngrp=(select nkey from GroupInfo where hex(szgrp)="
                 "'B1A3C1F4D7E9');"),
            "2\n")
      << "保留组 lost formulas";

  ASSERT_TRUE(press(437));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));
  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_TRUE(storeBytes() == stored) << "the store changed by the end";
}
