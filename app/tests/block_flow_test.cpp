// The user blocks in the running program: the quote list's row menu adds
// the row's stock to a block made on the way ("加入到板块", "新建", a name,
// "确定"), and "所属板块分析" lists that block; a double click on it shows
// the block in the quote list.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "testing/host_flow.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

class BlockFlow : public HostFlow {
 protected:
  // The list's first row, from the frame's corner.
  static constexpr QPoint kFirstRow{5, 100};
  // Entries of the watch list's row menu, top to bottom.
  static constexpr int kMenuEntries = 12;
  static constexpr int kInBlockEntry = 7;   // 所属板块分析
  static constexpr int kAddToBlockEntry = 8;  // 加入到板块

  // The row menu of the list's first row, then its entry `index`; false
  // when the menu does not come.
  bool chooseInRowMenu(const VirtualDesktop::Window& frame, int index, const QString& shot) {
    const QList<unsigned long> known = desktop.windowIds();
    if (!desktop.click(frame.geometry.topLeft() + kFirstRow, 3))
      return false;
    const auto menu = desktop.waitForNewWindow(known, kReactMs);
    if (!menu)
      return false;
    desktop.waitForStill(menu->geometry, 300, kReactMs);
    desktop.saveScreenshot(shot, menu->geometry);
    // A row whose price has not come yet offers no 闪电买入/闪电卖出 (the two
    // entries after 打开); entries of one whole height (the font's, about
    // 22 to 32 px) inside a 6-px frame.
    const int height = menu->geometry.height();
    int entries = 0;
    for (const int n : {kMenuEntries, kMenuEntries - 2}) {
      const int inside = height - 6;
      if (inside % n == 0 && inside / n >= 22 && inside / n <= 32)
        entries = n;
    }
    if (entries == 0)
      return false;
    const int at = index - (kMenuEntries - entries);
    const int y = height * (2 * at + 1) / (2 * entries);
    return desktop.click(menu->geometry.topLeft() + QPoint(60, y));
  }
  std::optional<VirtualDesktop::Window> dialog(const QString& title) {
    const auto found = desktop.waitForWindow(title, kReactMs);
    if (found)
      desktop.waitForStill(found->geometry, 300, kReactMs);
    return found;
  }
  QString blockDb() const { return host.home() + QStringLiteral("/userdata/block"); }
  QString sql(const QString& query) const {
    return QString::fromUtf8(orvex::testing::sqliteOutput(blockDb(), query)).trimmed();
  }
  // 加入到板块 > 新建 with a name and abbreviation typed and 确定 pressed;
  // the add dialog and the edit dialog, empty when one did not come.
  struct Creating {
    std::optional<VirtualDesktop::Window> add, edit;
  };
  Creating createFromRowMenu(const VirtualDesktop::Window& frame, const QString& name, const QString& key,
                             const QString& shot) {
    Creating c;
    if (!chooseInRowMenu(frame, kAddToBlockEntry, shot + "_row_menu")) return c;
    c.add = dialog(QStringLiteral("^加入到板块$"));
    if (!c.add || !desktop.click(c.add->geometry.topLeft() + QPoint(342, 164))) return c;  // 新建
    c.edit = dialog(QStringLiteral("^创建板块$"));
    if (!c.edit) return c;
    const QPoint e = c.edit->geometry.topLeft();
    if (!desktop.click(e + QPoint(191, 57)) || !desktop.type(name) || !desktop.click(e + QPoint(191, 93)) ||
        !desktop.type(key))
      c.edit.reset();
    else
      desktop.waitForStill(c.edit->geometry, 300, kReactMs);
    if (c.edit && !desktop.click(e + QPoint(342, 93)))  // 确定
      c.edit.reset();
    return c;
  }
};

}  // namespace

TEST_F(BlockFlow, ANewBlockTakesTheRowsStockAndIsShownFromItsContainingBlocks) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs)) << qPrintable(host.log());
  desktop.waitForStill(frame.geometry, 500, kReactMs);

  // 加入到板块 > 新建: the name and abbreviation typed, 确定.
  ASSERT_TRUE(chooseInRowMenu(frame, kAddToBlockEntry, QStringLiteral("e2e_block_row_menu")));
  const auto add = dialog(QStringLiteral("^加入到板块$"));
  ASSERT_TRUE(add) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(add->geometry.size(), QSize(400, 310));
  desktop.saveScreenshot(QStringLiteral("e2e_block_add"), add->geometry);
  ASSERT_TRUE(desktop.click(add->geometry.topLeft() + QPoint(342, 164)));  // 新建
  const auto edit = dialog(QStringLiteral("^创建板块$"));
  ASSERT_TRUE(edit) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(edit->geometry.topLeft() + QPoint(191, 57)));
  ASSERT_TRUE(desktop.type(QStringLiteral("Flow1")));
  ASSERT_TRUE(desktop.click(edit->geometry.topLeft() + QPoint(191, 93)));
  ASSERT_TRUE(desktop.type(QStringLiteral("fl1")));
  desktop.waitForStill(edit->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_block_create"), edit->geometry);
  ASSERT_TRUE(desktop.click(edit->geometry.topLeft() + QPoint(342, 93)));  // 确定
  ASSERT_TRUE(desktop.waitForWindowGone(edit->id, kReactMs));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !sql("select id from block where name='Flow1';").isEmpty(); },
                                        kReactMs, 100))
      << "the block was not created";
  const QString id = sql("select id from block where name='Flow1';");
  EXPECT_EQ(sql("select [key] from block where name='Flow1';"), "fl1");
  // The new block is the third row; chosen, 确定 adds the stock.
  desktop.waitForStill(add->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(add->geometry.topLeft() + QPoint(100, 91)));
  desktop.waitForStill(add->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_block_add_chosen"), add->geometry);
  ASSERT_TRUE(desktop.click(add->geometry.topLeft() + QPoint(342, 56)));  // 确定
  ASSERT_TRUE(desktop.waitForWindowGone(add->id, kReactMs));
  QString code;
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] {
        code = sql(QStringLiteral("select code from stock where id=%1;").arg(id));
        return !code.isEmpty();
      },
      kReactMs, 100))
      << "the stock was not added";
  ASSERT_FALSE(code.contains('\n')) << "one stock: " << qPrintable(code);

  // 所属板块分析 lists the block last, with its one stock; a double click
  // shows it: the list keeps one row.
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  const QRect lowerRows(frame.geometry.topLeft() + QPoint(0, 116), QSize(600, 60));
  const QImage before = desktop.grab(lowerRows);
  ASSERT_TRUE(chooseInRowMenu(frame, kInBlockEntry, QStringLiteral("e2e_block_row_menu_2")));
  const auto in = dialog(QStringLiteral("%1所属板块$").arg(code));
  ASSERT_TRUE(in) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(QStringLiteral("e2e_block_in_block"), in->geometry);
  // Its rows: the configured blocks of the stock, then the store's lists
  // holding it (the watch list, then the new block).
  const int stored = sql(QStringLiteral("select count(*) from stock where code='%1';").arg(code)).toInt();
  int configured = 0;
  const QRegularExpression member(QStringLiteral("<block [^>]*>[^/]*(<[A-Z]+/>)*<(SH|SZ|BJ)%1/>").arg(code));
  for (auto it = member.globalMatch(market().blockXml); it.hasNext(); it.next())
    ++configured;
  const int rows = configured + stored;
  ASSERT_GE(rows, 1);
  const QPoint last = in->geometry.topLeft() + QPoint(60, 30 + 30 + 30 * (rows - 1) + 15);
  ASSERT_TRUE(desktop.doubleClick(last));
  ASSERT_TRUE(desktop.waitForWindowGone(in->id, kReactMs)) << "no double click taken: " << rows << " rows";
  EXPECT_TRUE(desktop.waitForChange(lowerRows, before, kReactMs)) << "the list still shows the watch list";
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_block_shown"), frame.geometry).isEmpty());
  EXPECT_TRUE(quitThroughQuestion(frame));
}

// A block made while another program holds the store's write lock: the
// refusal says the store's own error, never that the name is taken, and
// the typed name stays in the dialog; nothing is stored.
TEST_F(BlockFlow, ABlockTheStoreCannotTakeSaysTheStoresError) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs)) << qPrintable(host.log());
  desktop.waitForStill(frame.geometry, 500, kReactMs);

  QProcess holder;
  holder.start(QStringLiteral("sqlite3"), {blockDb()});
  ASSERT_TRUE(holder.waitForStarted(kReactMs));
  holder.write("begin immediate;\nselect 'held';\n");
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] {
        holder.waitForReadyRead(100);
        return holder.peek(64).contains("held");
      },
      kReactMs, 50))
      << "the lock was not taken: " << holder.readAllStandardError().constData();

  const int from = host.log().size();
  const QList<unsigned long> before = desktop.windowIds();
  const Creating c = createFromRowMenu(frame, QStringLiteral("Flow2"), QStringLiteral("fl2"),
                                       QStringLiteral("e2e_block_locked"));
  ASSERT_TRUE(c.add && c.edit) << qPrintable(desktop.describeWindows());
  // The store waits out its busy time (a minute) before it gives up.
  ASSERT_TRUE(host.waitForLog(QStringLiteral("user block not created: "), kStartMs, from)) << qPrintable(host.log());
  const QString said = host.log().mid(from);
  EXPECT_TRUE(said.contains(QStringLiteral("user block not created: 板块保存失败：SQLITE_BUSY[5]: database is locked")))
      << qPrintable(said);
  EXPECT_FALSE(said.contains(QStringLiteral("板块同名"))) << qPrintable(said);
  QList<unsigned long> known = before;
  known << c.add->id << c.edit->id;
  const auto box = desktop.waitForNewWindow(known, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(box->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_block_locked_refusal"), box->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs));
  EXPECT_FALSE(desktop.waitForWindowGone(c.edit->id, 1000)) << "the typed name is gone";

  holder.write("rollback;\n");
  holder.closeWriteChannel();
  EXPECT_TRUE(holder.waitForFinished(kReactMs));
  EXPECT_EQ(sql("select count(*) from block where name='Flow2';"), "0");
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(c.edit->id, kReactMs));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(c.add->id, kReactMs));
  EXPECT_TRUE(quitThroughQuestion(frame));
}
