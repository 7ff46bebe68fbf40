// The formula editor in the running program: the K-line chart's lower
// indicator, by its right-button menu "修改指标公式(&M)", opens "公式编辑器"
// on that system formula, locked; its test compiles it, its three pickers
// open and "取消" closes it.
#include <QColor>
#include <QImage>

#include <optional>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

class FormulaEditorFlow : public HostFlow {
 protected:
  // A near-white pixel of the area (the dark skin's first indicator line),
  // searched column by column.
  std::optional<QPoint> lineIn(const QRect& area) const {
    const QImage image = desktop.grab(area);
    for (int x = 10; x < image.width(); x += 7)
      for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 220 && c.green() > 220 && c.blue() > 220)
          return area.topLeft() + QPoint(x, y);
      }
    return std::nullopt;
  }
};

}  // namespace

TEST_F(FormulaEditorFlow, TheChartsIndicatorMenuOpensTheEditorOnItsFormula) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_TRUE(openTopMenu(frame, 396));  // 分析
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 140, 55)));  // 分析 > K线分析
  ASSERT_TRUE(host.waitForLog(switchLine(2, 300, QStringLiteral("0"), QStringLiteral("000001")), kReactMs, mark));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_editor_kline"), frame.geometry);

  // The lower indicator (MACD), right button on its white DIF line: the
  // chart object's menu and its "修改指标公式(&M)".
  const std::optional<QPoint> line = lineIn(QRect(fromLeft(frame, 70, 770), QSize(220, 170)));
  ASSERT_TRUE(line) << "no indicator line in the lower pane";
  const QList<unsigned long> before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(*line, 3));
  const auto menu = desktop.waitForNewWindow(before, kReactMs);
  ASSERT_TRUE(menu) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_editor_menu"), menu->geometry.adjusted(-10, -10, 10, 10));
  // The fourth of its four entries.
  ASSERT_TRUE(desktop.click(menu->geometry.topLeft() + QPoint(60, menu->geometry.height() * 7 / 8)));
  const auto editor = desktop.waitForWindow(QStringLiteral("^公式编辑器$"), kReactMs);
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(editor->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_editor_open"), editor->geometry);
  const QPoint origin = editor->geometry.topLeft();

  // A key in the locked source: the message instead of a change.
  QList<unsigned long> shown = desktop.windowIds();
  ASSERT_TRUE(desktop.click(origin + QPoint(600, 400)));
  ASSERT_TRUE(desktop.key(QStringLiteral("a")));
  const auto locked = desktop.waitForNewWindow(shown, kReactMs);
  ASSERT_TRUE(locked) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(locked->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_editor_locked"), locked->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(locked->id, kReactMs));

  // "测试" compiles it: the result pane opens below the source.
  const QRect pane(origin + QPoint(0, 690), QSize(600, 100));
  const QImage beforeTest = desktop.grab(pane);
  ASSERT_TRUE(desktop.click(origin + QPoint(1155, 51)));
  EXPECT_TRUE(desktop.waitForChange(pane, beforeTest, kReactMs)) << "no result pane";
  desktop.waitForStill(editor->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_editor_tested"), editor->geometry);

  // The three pickers open over it and close with Escape; nothing reaches
  // the locked source.
  const QRect source(origin + QPoint(75, 105), QSize(600, 140));  // right of the caret
  const QImage sourceBefore = desktop.grab(source);
  const struct {
    QPoint button;
    const char* title;
    const char* shot;
  } pickers[] = {
      {QPoint(1055, 51), "^函数表$", "e2e_formula_editor_functions"},
      {QPoint(955, 51), "^引入公式$", "e2e_formula_editor_formulas"},
      {QPoint(955, 81), "^公式信息$", "e2e_formula_editor_info"},
  };
  for (const auto& picker : pickers) {
    ASSERT_TRUE(desktop.click(origin + picker.button)) << picker.title;
    const auto window = open(QString::fromUtf8(picker.title), QString::fromUtf8(picker.shot));
    ASSERT_TRUE(window) << picker.title << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
    ASSERT_TRUE(desktop.waitForWindowGone(window->id, kReactMs)) << picker.title;
  }
  desktop.waitForStill(editor->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_formula_editor_after_pickers"), editor->geometry);
  EXPECT_EQ(desktop.grab(source), sourceBefore) << "the source changed";

  // "取消" closes the editor.
  ASSERT_TRUE(desktop.click(origin + QPoint(1155, 81)));
  EXPECT_TRUE(desktop.waitForWindowGone(editor->id, kReactMs));
}
