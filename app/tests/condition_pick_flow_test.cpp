// The condition stock-picking dialog in the running program, in both
// shipped skins: after the day bars of the A shares were downloaded
// (".933"), "策略" > "条件选股" opens it, "总股本" "大于" 1000000 is added,
// "执行选股" refreshes the snapshots of the A shares (a data-item plan asks
// no question) and picks them into block 9999, and the frame shows view 33
// of that block. Closing it then asks first, as the condition was never
// saved.
#include <QRegularExpression>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

// The frame titles the dialog with its layout name.
const QString kDialog = QStringLiteral("^选股器$");
const QString kDownload = QStringLiteral("^数据下载$");
// Places in the dialog (860 x 550): the tree's second top row ("财务选股")
// and its first child ("总股本") once that row is open; the buttons.
constexpr int kTreeX = 80;
constexpr int kTreeTop = 79;
constexpr int kRow = 20;
const QPoint kAdd(555, 77);
const QPoint kExecute(635, 517);
const QPoint kClose(816, 469);
// The inside of the list of chosen conditions.
const QRect kList(641, 80, 199, 249);

}  // namespace

class ConditionPickFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {
 protected:
  // The day bars of the A shares through the download dialog, as a user
  // brings the local history up to date first.
  void downloadAShares(const VirtualDesktop::Window& frame) {
    ASSERT_TRUE(chooseInWizard(QStringLiteral(".933")));
    const auto download = desktop.waitForWindow(kDownload, kReactMs, QSize(600, 300));
    ASSERT_TRUE(download) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(download->geometry, 500, kReactMs);
    ASSERT_TRUE(desktop.click(fromLeft(*download, 460, 55)));
    orvex::testing::settle(500);
    ASSERT_TRUE(desktop.key(QStringLiteral("Down Down Down Down Down Return")));  // 沪深A股
    orvex::testing::settle(500);
    const int mark = host.log().size();
    ASSERT_TRUE(desktop.click(fromLeft(*download, 616, 367)));  // 开始下载
    ASSERT_TRUE(host.waitForLog(QStringLiteral("download finished:stocks="), 120000, mark))
        << qPrintable(host.log().mid(mark));
    const auto box = desktop.waitForNewWindow({frame.id, download->id}, kReactMs);
    ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs));
    ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
    ASSERT_TRUE(desktop.waitForNoWindow(kDownload, kReactMs));
  }
};

TEST_P(ConditionPickFlow, TheStrategyMenuPicksIntoBlock9999AndShowsView33) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_NO_FATAL_FAILURE(downloadAShares(frame));

  ASSERT_TRUE(openTopMenu(frame, 486)) << "策略";
  desktop.saveScreenshot("e2e_condition_pick_" + skin + "_menu", frame.geometry);
  ASSERT_TRUE(desktop.click(fromLeft(frame, 343, 55)));  // 条件选股, the fourth entry
  const auto dialog = desktop.waitForWindow(kDialog, kReactMs, QSize(800, 500));
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  EXPECT_EQ(dialog->geometry.size(), QSize(860, 550));
  desktop.waitForStill(dialog->geometry, 500, kReactMs);
  const QPoint origin = dialog->geometry.topLeft();

  // 财务选股 opened with Right, 总股本 clicked; Tab to the operator (大于
  // one down) and the operand.
  ASSERT_TRUE(desktop.click(origin + QPoint(kTreeX, kTreeTop + kRow + kRow / 2)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Right")));
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.click(origin + QPoint(kTreeX + 20, kTreeTop + 2 * kRow + kRow / 2)));
  orvex::testing::settle(300);
  ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Down")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
  ASSERT_TRUE(desktop.type(QStringLiteral("1000000")));
  ASSERT_TRUE(desktop.click(origin + kAdd));
  desktop.waitForStill(dialog->geometry, 500, kReactMs);
  desktop.saveScreenshot("e2e_condition_pick_" + skin + "_dialog", dialog->geometry);
  // The condition is wider than the list: its row holds it on a second
  // line instead of running out of sight, and no sideways scroll bar comes.
  const QImage list = desktop.grab(QRect(origin + kList.topLeft(), kList.size()));
  const QRgb empty = list.pixel(100, 200);  // below the only row
  const auto marked = [&list, empty](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 2; x < list.width() - 2; ++x)
        n += list.pixel(x, y) != empty;
    return n;
  };
  EXPECT_GT(marked(22, 36), 200) << "the second line of the condition's row";
  EXPECT_EQ(marked(list.height() - 13, list.height() - 2), 0) << "a sideways scroll bar under the rows";

  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(origin + kExecute));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("download finished:stocks="), 120000, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("stock picking finished:"), 120000, mark))
      << qPrintable(host.log().mid(mark));
  // Some of the A shares hold more than 10^10 shares, not all.
  const QString done = host.log().mid(mark);
  const QRegularExpressionMatch counts =
      QRegularExpression(QStringLiteral("stock picking finished:stocks=(\\d+),picked=(\\d+)")).match(done);
  ASSERT_TRUE(counts.hasMatch()) << qPrintable(done);
  EXPECT_GT(counts.captured(2).toInt(), 0);
  EXPECT_LT(counts.captured(2).toInt(), counts.captured(1).toInt());
  ASSERT_TRUE(host.waitForLog(switchLine(33, 9999), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(dialog->geometry, 500, kReactMs);
  desktop.saveScreenshot("e2e_condition_pick_" + skin + "_done", dialog->geometry);

  // Escape over the condition, never saved, asks first: Escape again (取消)
  // keeps the dialog with it. 关闭 asks again and 否, the middle of its
  // three buttons, ends the dialog; the frame shows the picked stocks.
  QList<unsigned long> before = desktop.windowIds();
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  auto question = openAfter(before, "e2e_condition_pick_" + skin + "_question");
  ASSERT_TRUE(question) << "Escape dropped the condition without asking: " << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(question->id, kReactMs));
  EXPECT_FALSE(desktop.waitForNoWindow(kDialog, 1000)) << "取消 closed the dialog";
  ASSERT_TRUE(desktop.click(origin + kClose));
  question = openAfter(before, "e2e_condition_pick_" + skin + "_question_close");
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(QPoint(question->geometry.center().x(), question->geometry.bottom() - 27)));
  ASSERT_TRUE(desktop.waitForNoWindow(kDialog, kReactMs)) << qPrintable(desktop.describeWindows());
  orvex::testing::settle(1500);
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  const QString shot = desktop.saveScreenshot("e2e_condition_pick_" + skin + "_view", frame.geometry);
  EXPECT_FALSE(shot.isEmpty());

  EXPECT_TRUE(quitThroughQuestion(frame));
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skins, ConditionPickFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
