// The watch list's formula columns in the running program: a user formula
// with two outputs written in the formula manager, both outputs added as
// columns through the column menu's "新增指标列", then a column in front of
// them deleted with "删除当前列". Every column behind the deleted one moves
// left by its width and shows what it showed before.
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <optional>

#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"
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

  // The editor's source replaced by `source` and "提交"; false when the
  // editor stays.
  bool submitSource(const VirtualDesktop::Window& editor, const QString& source) {
    const QPoint e = editor.geometry.topLeft();
    if (!desktop.click(e + QPoint(600, 300)) || !desktop.key(QStringLiteral("ctrl+a")) || !desktop.type(source))
      return false;
    return desktop.click(e + QPoint(1055, 81)) && desktop.waitForWindowGone(editor.id, kReactMs);
  }
};

}  // namespace

TEST_F(GridColumnsFlow, AColumnDeletedInFrontOfFormulaColumnsLeavesTheirValuesInPlace) {
  keepMarketStill();  // the cells are compared before and after, pixel for pixel
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  // A formula of two outputs, submitted into the first group.
  const auto manager = openFormulaManager(frame, QStringLiteral("e2e_grid_columns_manager"));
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

// A formula column follows its formula and the market: AAA (X:CLOSE;) as a
// watch-list column; AAA imported from a file whose code line reads " AAA "
// asks to overwrite AAA and stores no second code; AAA changed in the editor
// and submitted. Each time the column shows the new definition's value
// within seconds, without 重新计算; then a step of the market changes it.
// AAA deleted in the manager: the column shows "--" within seconds.
TEST_F(GridColumnsFlow, AFormulaColumnFollowsItsFormulaAndTheMarket) {
  keepMarketStill();  // the market moves by one step, late in the flow
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  const orvex::testing::MarketStock* stock = market().find(1, "600000");
  ASSERT_NE(stock, nullptr);
  const qint64 key = orvex::testing::QuoteMarket::stockKey(1, "600000");
  const double price = market().nowPrice(*stock) / 1000.0;

  // AAA in the first group, as a column in front of 总量.
  auto manager = openFormulaManager(frame, QStringLiteral("e2e_grid_follow_manager"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(manager->geometry.topLeft() + QPoint(kButtonX, 111)));  // 新建公式
  auto editor = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_grid_follow_new"));
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(editor->geometry.topLeft() + QPoint(140, 50)) && desktop.type(QStringLiteral("AAA")));
  ASSERT_TRUE(desktop.click(editor->geometry.topLeft() + QPoint(340, 50)) && desktop.type(QStringLiteral("jia")));
  ASSERT_TRUE(submitSource(*editor, QStringLiteral("X:CLOSE;"))) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(manager->geometry.topLeft() + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));
  const QRect titles(fromLeft(frame, 0, kTitleY - 9), QSize(frame.geometry.width(), 18));
  desktop.waitForStill(titles, 500, kReactMs);
  const QImage titlesBefore = desktop.grab(titles);
  int mark = host.log().size();
  ASSERT_NO_FATAL_FAILURE(addColumn(frame, 596, 0));
  std::optional<double> shown = waitForFormulaCell(key, mark);
  ASSERT_TRUE(shown) << qPrintable(host.log().mid(mark).right(3000));
  EXPECT_NEAR(*shown, price, 0.0005);

  // " AAA " imported over it: the overwrite question, one AAA stored.
  const QString path = host.home() + QStringLiteral("/spaced.FNC");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("//{{AFX\n//公式名称: AAA \n//中文名称:空格用户\n//指标介绍:\n//}}AFX\nX:CLOSE*2;").toUtf8());
  file.close();
  manager = openFormulaManager(frame, QStringLiteral("e2e_grid_follow_manager_again"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  const QPoint m = manager->geometry.topLeft();
  ASSERT_TRUE(desktop.click(m + QPoint(140, 70)) && desktop.type(QStringLiteral("AAA:")));
  QList<unsigned long> before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 197)));  // 导入公式
  const auto chooser = openAfter(before, QStringLiteral("e2e_grid_follow_import_dialog"));
  ASSERT_TRUE(chooser) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")) && desktop.type(path) && desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(chooser->id, kReactMs));
  mark = host.log().size();
  const auto question = openAfter(before, QStringLiteral("e2e_grid_follow_import_question"));
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows());
  ASSERT_EQ(boxButtons(*question).size(), 2) << "no overwrite question: the import took \" AAA \" as a new code";
  ASSERT_TRUE(clickBoxButton(*question, 0) && desktop.waitForWindowGone(question->id, kReactMs));  // 是
  const auto result = openAfter(before, QStringLiteral("e2e_grid_follow_import_result"));
  ASSERT_TRUE(result) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(clickBoxButton(*result, 0) && desktop.waitForWindowGone(result->id, kReactMs));
  EXPECT_EQ(orvex::testing::sqliteOutput(host.home() + QStringLiteral("/userlab.dat"),
                                         QStringLiteral("select '[' || code || ']' from Formular where code like '%AAA%';")),
            QByteArray("[AAA]\n"));
  shown = waitForFormulaCell(key, mark);
  ASSERT_TRUE(shown) << "the column kept the old definition after the import";
  EXPECT_NEAR(*shown, 2 * price, 0.0005);

  // AAA changed in the editor: "浏览公式", the source replaced, "提交".
  ASSERT_TRUE(desktop.click(m + QPoint(140, 70)) && desktop.type(QStringLiteral("AAA:")));
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 82)));
  editor = open(QStringLiteral("^公式编辑器$"), QStringLiteral("e2e_grid_follow_edit"));
  ASSERT_TRUE(editor) << qPrintable(desktop.describeWindows());
  mark = host.log().size();
  ASSERT_TRUE(submitSource(*editor, QStringLiteral("X:CLOSE*3;"))) << qPrintable(desktop.describeWindows());
  shown = waitForFormulaCell(key, mark);
  ASSERT_TRUE(shown) << "the column kept the old definition after 提交";
  EXPECT_NEAR(*shown, 3 * price, 0.0005);
  ASSERT_TRUE(desktop.click(m + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));

  // The market's next step: the column's cells change with the prices.
  // The titles first differ from before the column came at its title's
  // first letter; those behind it moved right by its width (its title's
  // width + 20, the title drawn in the middle).
  const QRect rows(fromLeft(frame, 0, kTitleY + 10), QSize(frame.geometry.width(), 60));
  desktop.waitForStill(rows.united(titles), 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_grid_follow_still"), frame.geometry);
  const QImage titlesAfter = desktop.grab(titles);
  int left = 0;
  while (left < titles.width() &&
         titlesAfter.copy(left, 0, 1, titles.height()) == titlesBefore.copy(left, 0, 1, titles.height()))
    ++left;
  ASSERT_LT(left, titles.width()) << "no column title came";
  const int span = titles.width() - left - 240;
  int width = 0;
  for (int w = 30; w < 200 && width == 0; ++w)
    if (titlesAfter.copy(left + w, 0, span, titles.height()) == titlesBefore.copy(left, 0, span, titles.height()))
      width = w;
  ASSERT_GT(width, 0) << "the titles behind the column did not move as one";
  const QRect column(rows.topLeft() + QPoint(left - 6, 0), QSize(width - 10, rows.height()));
  const QImage cells = desktop.grab(column);
  walk().advance();
  ASSERT_NE(walk().current()->nowPrice(*walk().current()->find(1, "600000")), market().nowPrice(*stock));
  EXPECT_TRUE(desktop.waitForChange(column, cells, kReactMs)) << "the formula cells stayed as the market moved";
  desktop.waitForStill(rows, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_grid_follow_moved"), frame.geometry);

  // AAA deleted in the manager: within seconds the column shows "--", the
  // log says why, and the market's next step leaves it so.
  const QImage valued = desktop.grab(column);
  manager = openFormulaManager(frame, QStringLiteral("e2e_grid_follow_manager_delete"));
  ASSERT_TRUE(manager) << qPrintable(desktop.describeWindows());
  const QPoint d = manager->geometry.topLeft();
  ASSERT_TRUE(desktop.click(d + QPoint(140, 70)) && desktop.type(QStringLiteral("AAA:")));
  mark = host.log().size();
  before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(d + QPoint(kButtonX, 168)));  // 删除公式
  for (const QString& shot : {QStringLiteral("e2e_grid_follow_delete_question"), QStringLiteral("e2e_grid_follow_deleted")}) {
    const auto box = openAfter(before, shot);  // asked first (Return is 是), then told
    ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")) && desktop.waitForWindowGone(box->id, kReactMs));
  }
  EXPECT_TRUE(host.waitForLog(QStringLiteral("formula 0/AAA is no longer in the catalogue, its cells show --"), kReactMs, mark))
      << qPrintable(host.log().mid(mark).right(3000));
  ASSERT_TRUE(desktop.click(d + QPoint(kButtonX, 437)));  // 退出
  ASSERT_TRUE(desktop.waitForWindowGone(manager->id, kReactMs));
  EXPECT_TRUE(desktop.waitForChange(column, valued, kReactMs)) << "the column kept the deleted formula's values";
  desktop.waitForStill(rows, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_grid_follow_formula_deleted"), frame.geometry);
  // The market's next step brings no value back into it.
  const QImage still = desktop.grab(rows);
  walk().advance();
  EXPECT_TRUE(desktop.waitForChange(rows, still, kReactMs)) << "the market did not move";
  desktop.waitForStill(rows, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_grid_follow_deleted_moved"), frame.geometry);
  EXPECT_FALSE(host.log().mid(mark).contains(QStringLiteral("formula cell:")))
      << "a value came back: " << qPrintable(host.log().mid(mark).right(3000));

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}
