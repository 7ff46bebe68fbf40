// Entries of the shipped configuration in the running program: F6, the
// keyboard commands of the views the layout now carries, F10 without a
// configured page, and the menu's "帮助 > 关于".
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

const QString kWizard = QStringLiteral("^CKeyGuyDialog$");

// The start of the frame's line for a switch to a view of `type`.
QString switchPrefix(int type, int param1) {
  return QStringLiteral("SwitchView:class=CLayoutView,type=%1,param1=%2,").arg(type).arg(param1);
}

}  // namespace

class EntriesFlow : public HostFlow {
 protected:
  // Runs a keyboard command through the wizard and waits for the view it
  // opens; then keeps a screenshot of the view.
  void runCommand(const VirtualDesktop::Window& frame, const QString& command, int type,
                  int param1, const QString& shot) {
    const int mark = host.log().size();
    ASSERT_TRUE(chooseInWizard(command)) << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(host.waitForLog(switchPrefix(type, param1), kReactMs, mark))
        << qPrintable(command) << "\n" << qPrintable(host.log().mid(mark));
    ASSERT_TRUE(desktop.waitForNoWindow(kWizard, kReactMs));
    desktop.waitForStill(frame.geometry, 800, kReactMs);
    EXPECT_FALSE(desktop.saveScreenshot(shot, frame.geometry).isEmpty());
  }
};

TEST_F(EntriesFlow, MendedKeysAndCommandsOpenTheirViews) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  // A stock first, so that the views of one stock have one to show.
  int mark = host.log().size();
  ASSERT_TRUE(chooseInWizard(QStringLiteral("600000")));
  ASSERT_TRUE(host.waitForLog(switchLine(2, 0, QStringLiteral("1"), QStringLiteral("600000")),
                              kReactMs, mark));
  ASSERT_TRUE(desktop.waitForNoWindow(kWizard, kReactMs));

  mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("F6")));
  ASSERT_TRUE(host.waitForLog(switchPrefix(16, 9002), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame.geometry, 800, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_entry_f6_watch_list"), frame.geometry)
                   .isEmpty());

  // Each view keeps the command's first parameter in its log line.
  const struct {
    const char* command;
    int type, param1;
    const char* shot;
  } commands[] = {
      {"00", 18, 0, "e2e_entry_00_multi_stock"},
      {".004", 5, 0, "e2e_entry_004_multi_period"},
      {".001", 3, 0, "e2e_entry_001_panorama"},
      {".6", 28, 0, "e2e_entry_6_money_map"},
      {".003", 30, 30, "e2e_entry_003_block_money"},
      {".4", 9, -1, "e2e_entry_4_block_analysis"},
  };
  for (const auto& c : commands)
    ASSERT_NO_FATAL_FAILURE(runCommand(frame, QString::fromLatin1(c.command), c.type, c.param1,
                                       QString::fromLatin1(c.shot)));

  // F10 has no page configured: the user is told so, nothing switches.
  mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("F10")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("entry opens nothing: F10"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  const QRect corner(desktop.size().width() - 300, desktop.size().height() - 220, 300, 220);
  orvex::testing::settle(1500);  // the notice slides in for a second
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_entry_f10_notice"), corner).isEmpty());
  EXPECT_EQ(host.log().indexOf(QStringLiteral("SwitchView:"), mark), -1);
}

TEST_F(EntriesFlow, HelpAboutOpensTheAboutDialog) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_TRUE(openTopMenu(frame, 575)) << "帮助 has its own second bar";
  desktop.saveScreenshot(QStringLiteral("e2e_entry_help_bar"), frame.geometry.adjusted(0, 0, 0, -900));
  ASSERT_TRUE(desktop.click(fromLeft(frame, 50, 55)));  // 帮助 > 关于
  const auto about = desktop.waitForWindow(QStringLiteral("^关于本系统$"), kReactMs);
  ASSERT_TRUE(about) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(about->geometry, 300, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_entry_help_about"), about->geometry).isEmpty());
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  EXPECT_TRUE(desktop.waitForNoWindow(QStringLiteral("^关于本系统$"), kReactMs));
}
