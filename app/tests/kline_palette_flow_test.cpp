// The K-line chart's drawing-tool palette in the running program: the
// period bar's "画线" shows it at the chart's right edge and hides it again.
#include <QImage>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

TEST_F(HostFlow, PeriodBarShowsAndHidesTheDrawingToolPalette) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_TRUE(openTopMenu(frame, 396));  // 分析
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 140, 55)));  // 分析 > K线分析
  ASSERT_TRUE(host.waitForLog(switchLine(2, 300, QStringLiteral("0"), QStringLiteral("000001")), kReactMs, mark));
  desktop.waitForStill(frame.geometry, 500, kReactMs);

  // The period bar's "画线", second from the right of the chart (which
  // ends at x 979 of the maximised frame, left of the quote panels); the
  // palette's face (either skin's "FrameClient") then fills the column
  // below its icons at the chart's right edge.
  const QPoint drawItem = fromLeft(frame, 886, 78);
  const QRect column(fromLeft(frame, 925, 400), QSize(40, 400));
  const int area = column.width() * column.height();
  const auto face = [&] { return pixelsOf(desktop.grab(column), {0x17191E, 0xF4F5F7}); };
  ASSERT_LT(face(), area / 10) << "the chart's own column first";
  ASSERT_TRUE(desktop.click(drawItem));
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return face() > area * 9 / 10; }, kReactMs, 250))
      << "no palette at the chart's right edge";
  // Hovering the first tool lights its button and shows its name.
  const QRect firstTool(fromLeft(frame, 920, 94), QSize(25, 25));
  const QImage plain = desktop.grab(firstTool);
  ASSERT_TRUE(desktop.movePointer(firstTool.center()));
  EXPECT_TRUE(desktop.waitForChange(firstTool, plain, kReactMs)) << "the hovered button";
  desktop.waitForStill(QRect(firstTool.topLeft(), QSize(150, 80)), 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_kline_palette"), frame.geometry);
  ASSERT_TRUE(desktop.click(drawItem));
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return face() < area / 10; }, kReactMs, 250))
      << "the chart takes its column back";
}
