// The history quote calculator in the running program, in both shipped
// skins: ".935" and Return open it, "确定" on a fresh home (no bars) asks
// to download, Yes downloads the A shares from the loopback server, and
// the frame switches to the stage-statistics view: the strip above the
// list sorted by 涨跌幅度.
#include <QDir>
#include <QFile>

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

  EXPECT_TRUE(quitThroughQuestion(frame));
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skins, StageFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
