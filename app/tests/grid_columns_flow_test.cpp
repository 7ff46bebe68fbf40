// The watch list's formula columns in the running program: a user formula
// with two outputs written in the formula manager, both outputs added as
// columns through the column menu's "新增指标列", then a column in front of
// them deleted with "删除当前列". Every column behind the deleted one moves
// left by its width and shows what it showed before.
#include <QImage>
#include <QRegularExpression>

#include <optional>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

constexpr int kButtonX = 335;  // the formula manager's column of buttons
constexpr int kTitleY = 84;    // the grid's title row, from the frame's top

class GridColumnsFlow : public HostFlow {
 protected:
  // The column menu of the title at x and its entry `row` (0 "新增指标列",
  // 3 "删除当前列").
  void columnMenu(const VirtualDesktop::Window& frame, int x, int row) {
    const QList<unsigned long> before = desktop.windowIds();
    ASSERT_TRUE(desktop.click(fromLeft(frame, x, kTitleY), 3));
    const auto menu = desktop.waitForNewWindow(before, kReactMs);
    ASSERT_TRUE(menu) << "no column menu: " << qPrintable(desktop.describeWindows());
    desktop.waitForStill(menu->geometry, 300, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_grid_columns_menu_%1").arg(row), menu->geometry);
    // By the keyboard: a menu too long for the space below the title is
    // moved up, so its entries lie at no fixed place from the click.
    for (int i = 0; i <= row; ++i)
      ASSERT_TRUE(desktop.key(QStringLiteral("Down")));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(menu->id, kReactMs));
  }

  // "新增指标列" at the title at x: 大势型's second formula (the user's,
  // after ASI), its output line `output` (0 the first).
  void addColumn(const VirtualDesktop::Window& frame, int x, int output) {
    ASSERT_NO_FATAL_FAILURE(columnMenu(frame, x, 0));
    const auto chooser = open(QStringLiteral("^选择指标$"), QStringLiteral("e2e_grid_columns_chooser"));
    ASSERT_TRUE(chooser) << qPrintable(desktop.describeWindows());
    const QPoint c = chooser->geometry.topLeft();
    ASSERT_TRUE(desktop.click(c + QPoint(39, 71)));  // 大势型
    desktop.waitForStill(chooser->geometry, 300, kReactMs);
    ASSERT_TRUE(desktop.click(c + QPoint(100, 108)));
    desktop.waitForStill(chooser->geometry, 300, kReactMs);
    if (output > 0) {
      ASSERT_TRUE(desktop.click(c + QPoint(482, 265)));  // 指标线
      orvex::testing::settle(300);
      for (int i = 0; i < output; ++i)
        ASSERT_TRUE(desktop.key(QStringLiteral("Down")));
      ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
      desktop.waitForStill(chooser->geometry, 300, kReactMs);
    }
    desktop.saveScreenshot(QStringLiteral("e2e_grid_columns_chosen"), chooser->geometry);
    ASSERT_TRUE(desktop.click(c + QPoint(387, 415)));  // 确定
    ASSERT_TRUE(desktop.waitForWindowGone(chooser->id, kReactMs));
  }
};

}  // namespace

TEST_F(GridColumnsFlow, AColumnDeletedInFrontOfFormulaColumnsLeavesTheirValuesInPlace) {
  keepMarketStill();  // the cells are compared before and after, pixel for pixel
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  // A formula of two outputs, submitted into the first group.
  ASSERT_TRUE(desktop.click(fromLeft(frame, 500, 400)));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+f")));
  const auto manager = open(QStringLiteral("^公式管理器$"), QStringLiteral("e2e_grid_columns_manager"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  const QPoint m = manager->geometry.topLeft();
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 111)));  // 新建公式
  const auto editor = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_grid_columns_editor"));
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  const QPoint e = editor->geometry.topLeft();
  ASSERT_TRUE(desktop.click(e + QPoint(600, 300)));
  ASSERT_TRUE(desktop.type(QStringLiteral("UP:CLOSE+2;DN:CLOSE-5;")));
  ASSERT_TRUE(desktop.click(e + QPoint(140, 50)));
  ASSERT_TRUE(desktop.type(QStringLiteral("GAP")));
  ASSERT_TRUE(desktop.click(e + QPoint(340, 50)));
  ASSERT_TRUE(desktop.type(QStringLiteral("gap")));
  ASSERT_TRUE(desktop.click(e + QPoint(1055, 81)));  // 提交
  if (!desktop.waitForWindowGone(editor->id, kReactMs)) {
    desktop.saveScreenshot(QStringLiteral("e2e_grid_columns_submit_failed"));
    FAIL() << qPrintable(desktop.describeWindows());
  }
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));

  // GAP.UP in front of 总量, then GAP.DN in front of GAP.UP: both behind
  // 买价 and 卖价.
  const int mark = host.log().size();
  ASSERT_NO_FATAL_FAILURE(addColumn(frame, 596, 0));
  ASSERT_NO_FATAL_FAILURE(addColumn(frame, 596, 1));
  const auto valued = [&](int n) {
    return host.log().mid(mark).count(QRegularExpression(QStringLiteral("formula cell:column=\\d+"))) >= n;
  };
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return valued(6); }, kReactMs, 100))
      << "not every cell of the two columns has a value: " << qPrintable(host.log().mid(mark).right(3000));
  const QRect titles(fromLeft(frame, 0, kTitleY - 9), QSize(frame.geometry.width(), 18));
  const QRect rows(fromLeft(frame, 0, kTitleY + 10), QSize(frame.geometry.width(), 60));
  desktop.waitForStill(rows.united(titles), 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_grid_columns_added"), frame.geometry);
  const QImage titlesBefore = desktop.grab(titles);
  const QImage rowsBefore = desktop.grab(rows);

  // "删除当前列" on 买价.
  ASSERT_NO_FATAL_FAILURE(columnMenu(frame, 458, 3));
  ASSERT_TRUE(desktop.waitForChange(titles, titlesBefore, kReactMs)) << "no column went";
  desktop.waitForStill(rows.united(titles), 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_grid_columns_deleted"), frame.geometry);
  const QImage titlesAfter = desktop.grab(titles);
  const QImage rowsAfter = desktop.grab(rows);

  // The titles from 卖价 on moved left by the deleted column's width (the
  // grid's right edge clips the last of them).
  constexpr int kFrom = 500;
  const int kSpan = frame.geometry.width() - kFrom - 40;
  std::optional<int> shift;
  for (int s = 20; s < 200 && !shift; ++s)
    if (titlesAfter.copy(kFrom - s, 0, kSpan, titles.height()) == titlesBefore.copy(kFrom, 0, kSpan, titles.height()))
      shift = s;
  ASSERT_TRUE(shift) << "the titles behind 买价 did not move left as one";
  // Their cells moved with them: the formula columns show their own values.
  EXPECT_EQ(rowsAfter.copy(kFrom - *shift, 0, kSpan, rows.height()), rowsBefore.copy(kFrom, 0, kSpan, rows.height()))
      << "the cells behind 买价 changed (shift " << *shift << ")";

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}
