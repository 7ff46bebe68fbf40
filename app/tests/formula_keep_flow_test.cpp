// A formula test never touches the formulas the program holds: in the
// running program a new formula tested under the code of a system formula
// (macd) or of a user formula (tst1) and cancelled leaves both as they
// were, in the editor that shows them, in the user store after a write of
// the whole set, and after the program started again on the same home.
#include <QImage>

#include <optional>

#include "testing/desktop_gestures.h"
#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

constexpr int kButtonX = 335;  // the manager's column of buttons

class FormulaKeepFlow : public HostFlow {
 protected:
  // The formula's row current by the tree's search, then "浏览公式"; the
  // picture of its source in the editor, which "取消" closes again.
  QImage browsedSource(const VirtualDesktop::Window& manager, const QString& code, const QString& shot) const {
    const QPoint at = manager.geometry.topLeft();
    if (!desktop.click(at + QPoint(140, 70)) || !desktop.type(code + QStringLiteral(":")) ||
        !desktop.click(at + QPoint(kButtonX, 82)))
      return QImage();
    const auto editor = open(QStringLiteral("^公式编辑器$"), shot);
    if (!editor) return QImage();
    // Right of where the caret of the source, which has the keyboard, starts.
    const QImage source = desktop.waitForStill(QRect(editor->geometry.topLeft() + QPoint(80, 105), QSize(600, 60)),
                                               500, kReactMs);
    desktop.click(editor->geometry.topLeft() + QPoint(1155, 81));  // 取消
    desktop.waitForWindowGone(editor->id, kReactMs);
    return source;
  }
  // "新建公式" with the code, name and source typed; the editor stays open.
  std::optional<VirtualDesktop::Window> newFormula(const VirtualDesktop::Window& manager, const QString& code,
                                                   const QString& name, const QString& source,
                                                   const QString& shot) const {
    if (!desktop.click(manager.geometry.topLeft() + QPoint(kButtonX, 111))) return std::nullopt;
    const auto editor = open(QStringLiteral("^公式编辑器$"), shot);
    if (!editor) return std::nullopt;
    const QPoint e = editor->geometry.topLeft();
    if (!desktop.click(e + QPoint(600, 300)) || !desktop.type(source) || !desktop.click(e + QPoint(140, 50)) ||
        !desktop.type(code) || !desktop.click(e + QPoint(340, 50)) || !desktop.type(name))
      return std::nullopt;
    return editor;
  }
  // "测试", then the result pane once it shows.
  QImage tested(const VirtualDesktop::Window& editor, const QString& shot) const {
    const QRect pane(editor.geometry.topLeft() + QPoint(0, 690), QSize(600, 100));
    const QImage before = desktop.grab(pane);
    desktop.click(editor.geometry.topLeft() + QPoint(1155, 51));
    desktop.waitForChange(pane, before, kReactMs);
    desktop.waitForStill(editor.geometry, 300, kReactMs);
    desktop.saveScreenshot(shot, editor.geometry);
    return desktop.grab(pane);
  }
  QByteArray rows(const QString& sql) const {
    return orvex::testing::sqliteOutput(host.home() + QStringLiteral("/userlab.dat"), sql);
  }
  // "取消" on an editor with typed work: "是否保存修改?" answered 否, the
  // middle one of its three buttons.
  bool cancelTyped(const VirtualDesktop::Window& editor, const QString& shot) const {
    const QList<unsigned long> before = desktop.windowIds();
    if (!desktop.click(editor.geometry.topLeft() + QPoint(1155, 81))) return false;
    const auto question = openAfter(before, shot);
    return question && desktop.click(QPoint(question->geometry.center().x(), question->geometry.bottom() - 27)) &&
           desktop.waitForWindowGone(editor.id, kReactMs);
  }
};

}  // namespace

TEST_F(FormulaKeepFlow, ATestUnderATakenCodeChangesNoFormulaInMemoryInTheStoreOrAfterARestart) {
  VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  auto manager = openFormulaManager(frame, QStringLiteral("e2e_formula_keep_manager"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  QPoint at = manager->geometry.topLeft();

  const QImage macd = browsedSource(*manager, QStringLiteral("MACD"), QStringLiteral("e2e_formula_keep_macd"));
  ASSERT_FALSE(macd.isNull()) << qPrintable(desktop.describeWindows());

  // A group of the user's, and TST1 submitted into it.
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 140)));  // 新建分组
  const auto group = open(QStringLiteral("^分组$"), QStringLiteral("e2e_formula_keep_group"));
  ASSERT_TRUE(group) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(group->geometry.topLeft() + QPoint(190, 50)));
  ASSERT_TRUE(desktop.type(QStringLiteral("保留组")));
  ASSERT_TRUE(desktop.click(group->geometry.topLeft() + QPoint(127, 92)));
  ASSERT_TRUE(desktop.waitForWindowGone(group->id, kReactMs));
  ASSERT_TRUE(desktop.click(at + QPoint(140, 70)));
  ASSERT_TRUE(desktop.type(QStringLiteral("保留组")));
  auto editor = newFormula(*manager, QStringLiteral("TST1"), QStringLiteral("测试一"), QStringLiteral("X:CLOSE;"),
                           QStringLiteral("e2e_formula_keep_tst1_new"));
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(editor->geometry.topLeft() + QPoint(1055, 81)));  // 提交
  ASSERT_TRUE(desktop.waitForWindowGone(editor->id, kReactMs)) << qPrintable(desktop.describeWindows());
  const QByteArray stored = rows("select name, hex(source) from Formular where code='TST1';");
  ASSERT_FALSE(stored.trimmed().isEmpty()) << "TST1 not stored";
  const QImage tst1 = browsedSource(*manager, QStringLiteral("TST1"), QStringLiteral("e2e_formula_keep_tst1"));
  ASSERT_FALSE(tst1.isNull());

  // New formulas under the codes of both, each tested and cancelled: the
  // test refuses the code and nothing else happens.
  const struct {
    const char* code;
    const char* source;
    const char* shot;
  } tries[] = {{"macd", "Y:CLOSE;", "e2e_formula_keep_macd_tested"}, {"tst1", "W:LOW;", "e2e_formula_keep_tst1_tested"}};
  QImage firstRefusal;
  for (const auto& t : tries) {
    ASSERT_TRUE(desktop.click(at + QPoint(140, 70)));
    ASSERT_TRUE(desktop.type(QStringLiteral("保留组")));
    editor = newFormula(*manager, QString::fromLatin1(t.code), QStringLiteral("重复"), QString::fromLatin1(t.source),
                        QString::fromLatin1(t.shot) + QStringLiteral("_typed"));
    ASSERT_TRUE(editor) << t.code << qPrintable(desktop.describeWindows());
    const QImage result = tested(*editor, QString::fromLatin1(t.shot));
    // Both refused with the one text "公式名重复，测试失败!".
    if (firstRefusal.isNull())
      firstRefusal = result;
    else
      EXPECT_TRUE(result == firstRefusal) << t.code << ": not the same refusal";
    ASSERT_TRUE(cancelTyped(*editor, QString::fromLatin1(t.shot) + QStringLiteral("_cancel")))
        << qPrintable(desktop.describeWindows());
  }
  EXPECT_TRUE(browsedSource(*manager, QStringLiteral("MACD"), QStringLiteral("e2e_formula_keep_macd_after")) == macd)
      << "MACD's source changed in memory";
  EXPECT_TRUE(browsedSource(*manager, QStringLiteral("TST1"), QStringLiteral("e2e_formula_keep_tst1_after")) == tst1)
      << "TST1's source changed in memory";

  // "修改分组名" writes the whole set from memory.
  ASSERT_TRUE(desktop.click(at + QPoint(140, 70)));
  ASSERT_TRUE(desktop.type(QStringLiteral("TST1:")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Left")));
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 254)));
  const auto rename = open(QStringLiteral("^重命名$"), QStringLiteral("e2e_formula_keep_rename"));
  ASSERT_TRUE(rename) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(rename->geometry.topLeft() + QPoint(197, 75)));
  ASSERT_TRUE(desktop.type(QStringLiteral("KEPT")));
  ASSERT_TRUE(desktop.click(rename->geometry.topLeft() + QPoint(135, 116)));
  ASSERT_TRUE(desktop.waitForWindowGone(rename->id, kReactMs));
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return rows("select szgrp from GroupInfo;").contains("KEPT"); }, kReactMs, 100))
      << "the group was not renamed";
  EXPECT_EQ(rows("select name, hex(source) from Formular where code='TST1';"), stored) << "TST1's stored row";
  ASSERT_TRUE(desktop.click(at + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));
  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_EQ(rows("select name, hex(source) from Formular where code='TST1';"), stored) << "after the end";

  // Started again on the same home: both read back as they were.
  frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  manager = openFormulaManager(frame, QStringLiteral("e2e_formula_keep_manager_again"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(browsedSource(*manager, QStringLiteral("TST1"), QStringLiteral("e2e_formula_keep_tst1_restart")) == tst1)
      << "TST1's source after the restart";
  EXPECT_TRUE(browsedSource(*manager, QStringLiteral("MACD"), QStringLiteral("e2e_formula_keep_macd_restart")) == macd)
      << "MACD's source after the restart";
  ASSERT_TRUE(desktop.click(manager->geometry.topLeft() + QPoint(kButtonX, 437)));
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));
  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
}

// The editor as a user reaches its tools: a compile error in the result
// pane, the source's right-button menu, and find, replace and go-to-line
// from the keyboard; nothing of it is stored.
TEST_F(FormulaKeepFlow, TheEditorsSearchKeysMenuAndMessages) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  const auto manager = openFormulaManager(frame, QStringLiteral("e2e_formula_tools_manager"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  const auto editor = newFormula(*manager, QStringLiteral("TST2"), QStringLiteral("测试二"),
                                 QStringLiteral("X:CLOSE;\nY:ABCD+1;"), QStringLiteral("e2e_formula_tools_typed"));
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  const QImage before = desktop.grab(QRect(editor->geometry.topLeft() + QPoint(0, 690), QSize(600, 100)));
  EXPECT_FALSE(tested(*editor, QStringLiteral("e2e_formula_tools_error")) == before) << "no compile message";

  // The source's own menu.
  const QList<unsigned long> known = orvex::testing::shownWindows(desktop);
  ASSERT_TRUE(desktop.click(editor->geometry.topLeft() + QPoint(600, 300), 3));
  const std::optional<QRect> menu = orvex::testing::waitForPopup(desktop, known, QSize(60, 100), kReactMs);
  ASSERT_TRUE(menu) << "no menu";
  desktop.waitForStill(*menu, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_tools_menu"), menu->adjusted(-10, -10, 10, 10));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  orvex::testing::settle(300);

  // Ctrl+F, Ctrl+H, Ctrl+G and F3 (no search yet: the find dialog).
  const struct {
    const char* keys;
    const char* title;
    const char* shot;
  } tools[] = {{"ctrl+f", "^查找$", "e2e_formula_tools_find"},
               {"ctrl+h", "^查找替换$", "e2e_formula_tools_replace"},
               {"ctrl+g", "^转到行$", "e2e_formula_tools_goto"},
               {"F3", "^查找$", "e2e_formula_tools_f3"}};
  for (const auto& t : tools) {
    ASSERT_TRUE(desktop.click(editor->geometry.topLeft() + QPoint(600, 300)));
    ASSERT_TRUE(desktop.key(QString::fromLatin1(t.keys)));
    const auto dialog = open(QString::fromUtf8(t.title), QString::fromLatin1(t.shot));
    ASSERT_TRUE(dialog) << t.keys << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
    ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs)) << t.keys;
  }
  // Ctrl+J: the completion popup for the word typed at the line's end;
  // Down and Return take its second row and put the popup away.
  const QList<unsigned long> withoutPopup = orvex::testing::shownWindows(desktop);
  ASSERT_TRUE(desktop.click(editor->geometry.topLeft() + QPoint(600, 300)));
  ASSERT_TRUE(desktop.key(QStringLiteral("End")));
  ASSERT_TRUE(desktop.type(QStringLiteral("MA")));
  orvex::testing::settle(300);
  // The line-number margin beside a second line: blank while there is one line.
  const QRect secondLine(editor->geometry.topLeft() + QPoint(0, 119), QSize(66, 16));
  const QImage oneLine = desktop.grab(secondLine);
  const QList<unsigned long> typed = orvex::testing::shownWindows(desktop);
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+j")));
  const std::optional<QRect> popup = orvex::testing::waitForPopup(desktop, typed, QSize(250, 250), kReactMs);
  ASSERT_TRUE(popup) << "no completion popup" << qPrintable(desktop.describeWindows());
  desktop.waitForStill(*popup, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_tools_key_input"), popup->united(editor->geometry));
  ASSERT_TRUE(desktop.key(QStringLiteral("Down Return")));
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return orvex::testing::shownWindows(desktop).size() <= withoutPopup.size(); }, kReactMs, 50))
      << "the popup stays";
  desktop.waitForStill(editor->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_tools_key_input_taken"), editor->geometry);
  EXPECT_EQ(desktop.grab(secondLine), oneLine) << "Return reached the source as a line break";
  ASSERT_TRUE(cancelTyped(*editor, QStringLiteral("e2e_formula_tools_cancel"))) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(rows("select count(*) from Formular where code='TST2';"), "0\n") << "nothing stored";
  ASSERT_TRUE(desktop.click(manager->geometry.topLeft() + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));
  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}
