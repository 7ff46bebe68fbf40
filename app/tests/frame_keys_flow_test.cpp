// The frame's keys and menus over an open menu or a second press: Escape
// with the K-line chart's menu open closes the menu and stays on the chart
// (a bare Escape then goes back to the list); 分析 > K线分析 pressed again
// keeps the chart's period; 分析 > 个股诊断 opens the diagnosis.
#include <QImage>
#include <QRegularExpression>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

class FrameKeysFlow : public HostFlow {
 protected:
  // 分析 > K线分析 (分析's bar opened first unless it shows already), then
  // the frame's switch to the stock view of 000001 after `mark`, whatever
  // command the entry runs.
  bool openKLine(const VirtualDesktop::Window& frame, int mark, bool openMenu = true) const {
    if ((openMenu && !openTopMenu(frame, 396)) || !desktop.click(fromLeft(frame, 140, 55))) return false;
    static const QRegularExpression stockView(
        QStringLiteral("SwitchView:class=CLayoutView,type=2,param1=-?\\d+,setcode=0,code=000001"));
    return orvex::testing::waitUntil([&] { return stockView.match(host.log().mid(mark)).hasMatch(); }, kReactMs,
                                     100);
  }
  int switches(int from) const { return host.log().mid(from).count(QStringLiteral("SwitchView:")); }
};

}  // namespace

TEST_F(FrameKeysFlow, EscapeClosesTheChartsMenuFirstAndOnlyABareEscapeGoesBack) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_TRUE(openKLine(frame, host.log().size())) << qPrintable(host.log().right(2000));
  desktop.waitForStill(frame.geometry, 500, kReactMs);

  // The chart's right-button menu over the price pane.
  const QList<unsigned long> before = desktop.windowIds();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 400, 400), 3));
  const auto menu = desktop.waitForNewWindow(before, kReactMs);
  ASSERT_TRUE(menu) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(menu->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_frame_keys_menu"), menu->geometry.adjusted(-10, -10, 10, 10));

  const int mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  EXPECT_TRUE(desktop.waitForWindowGone(menu->id, kReactMs)) << "the menu stayed open";
  // The bare Escape that follows goes back to the list: the first one did
  // not, so the list's switch is the only one since the menu.
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  EXPECT_EQ(switches(mark), 1) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_frame_keys_back"), frame.geometry);

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}

TEST_F(FrameKeysFlow, KLineAnalysisAgainKeepsThePeriod) {
  keepMarketStill();  // the title line compared shows the last price too
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_TRUE(openKLine(frame, host.log().size())) << qPrintable(host.log().right(2000));
  // The period bar along the chart's top, with the chosen period marked,
  // and the chart's title line naming the period.
  const QRect periods(fromLeft(frame, 0, 60), QSize(900, 60));
  const QImage first = desktop.waitForStill(periods, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_frame_keys_kline_first"), frame.geometry);

  for (int again = 1; again <= 2; ++again) {
    ASSERT_TRUE(openKLine(frame, host.log().size(), false)) << again;
    EXPECT_TRUE(desktop.waitForStill(periods, 800, kReactMs) == first) << "the period changed at press " << again;
  }
  desktop.saveScreenshot(QStringLiteral("e2e_frame_keys_kline_again"), frame.geometry);

  // 分析 > 个股诊断, beside it, shows the diagnosis of the same stock.
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 228, 55)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=35,"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame.geometry, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_frame_keys_diagnosis"), frame.geometry);

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}
