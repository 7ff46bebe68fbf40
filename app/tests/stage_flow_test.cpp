// The history quote calculator in the running program, in both shipped
// skins: ".935" and Return open it, "确定" on a fresh home (no bars) asks
// to download, Yes downloads the A shares from the loopback server, and
// the frame switches to the stage-statistics view: the strip above the
// list sorted by 涨跌幅度; the list moved to the watch list by its row menu
// takes the strip's name with it.
#include <QDir>
#include <QFile>
#include <QImage>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

// The frame titles the dialog with its layout name.
const QString kDialog = QStringLiteral("^阶段统计$");

}  // namespace

class StageFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(StageFlow, KeyboardCommandComputesTheASharesAndShowsView37) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  ASSERT_TRUE(chooseInWizard(QStringLiteral(".935")));
  const auto dialog = desktop.waitForWindow(kDialog, kReactMs, QSize(500, 300));
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  EXPECT_EQ(dialog->geometry.size(), QSize(590, 420));
  EXPECT_FALSE(host.log().contains("entry opens nothing: 阶段统计"));
  desktop.waitForStill(dialog->geometry, 500, kReactMs);
  desktop.saveScreenshot("e2e_stage_" + skin + "_dialog", dialog->geometry);

  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*dialog, 425, 388)));  // 确定
  // 本周期的本地数据不全，是否下载数据？ over the dialog; Yes is its default.
  const auto box = desktop.waitForNewWindow({frame.id, dialog->id}, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(box->geometry, 500, kReactMs);
  desktop.saveScreenshot("e2e_stage_" + skin + "_question", box->geometry.united(dialog->geometry));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("download finished:stocks="), 120000, mark))
      << qPrintable(host.log().mid(mark));

  // The calculator closes and the frame shows view 37 of domain 6.
  ASSERT_TRUE(desktop.waitForNoWindow(kDialog, 60000)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForLog(switchLine(37, 6), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  orvex::testing::settle(1500);
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  const QString shot = desktop.saveScreenshot("e2e_stage_" + skin + "_view", frame.geometry);
  EXPECT_FALSE(shot.isEmpty());

  // The list's row menu, 板块 > 自选: the list shows the watch list and the
  // strip above it names it, with the same span.
  const QRect strip(frame.geometry.topLeft() + QPoint(0, 70), QSize(500, 30));
  const QImage range = desktop.grab(strip);
  QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 300, 140), 3));
  const auto menu = desktop.waitForNewWindow(known, kReactMs);
  ASSERT_TRUE(menu) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  // 打开, 闪电买入, 闪电卖出, F10基本资料, 分类股票, 板块 (the sixth of eleven).
  known = desktop.windowIds();
  const int row = menu->geometry.height() / 11;
  ASSERT_TRUE(desktop.click(menu->geometry.topLeft() + QPoint(60, row * 5 + row / 2)));
  const auto blocks = desktop.waitForNewWindow(known, kReactMs);
  ASSERT_TRUE(blocks) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(blocks->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_stage_" + skin + "_blocks_menu", menu->geometry.united(blocks->geometry));
  ASSERT_TRUE(desktop.click(blocks->geometry.topLeft() + QPoint(40, blocks->geometry.height() / 12)));  // 自选
  EXPECT_TRUE(desktop.waitForChange(strip, range, kReactMs)) << "the strip still names the range";
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot("e2e_stage_" + skin + "_watch_list", frame.geometry);

  EXPECT_TRUE(quitThroughQuestion(frame));
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skins, StageFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
