// The main chart's indicator chosen in the running program, as make run
// gives it: BOLL typed over the day K-line replaces the default one, and
// after a clean end the chart that comes back with the page shows BOLL
// again.
#include <QImage>

#include <optional>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

class KLineFormulaFlow : public HostFlow {
 protected:
  std::optional<VirtualDesktop::Window> startAsMakeRun() {
    if (!host.startLikeMakeRun()) return std::nullopt;
    const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
    if (!frame) return std::nullopt;
    desktop.waitForStill(frame->geometry, 800, kStartMs);
    return frame;
  }
  // The main chart's title line: the stock and period, then the
  // indicator's name, parameters and last values (make run's market is
  // the same at every start).
  static QRect indicatorTitle(const VirtualDesktop::Window& frame) {
    return QRect(fromLeft(frame, kTitleLeft, kTitleTop), QSize(kTitleWidth, kTitleHeight));
  }
  QImage stillTitle(const VirtualDesktop::Window& frame) const {
    return desktop.waitForStill(indicatorTitle(frame), 800, kReactMs);
  }

  static constexpr int kTitleLeft = 60, kTitleTop = 92, kTitleWidth = 500, kTitleHeight = 16;
};

}  // namespace

TEST_F(KLineFormulaFlow, TheMainChartsIndicatorChosenInTheWizardComesBackAfterARestart) {
  auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_TRUE(openTopMenu(*frame, 396));  // 分析
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 140, 55)));  // 分析 > K线分析
  ASSERT_TRUE(host.waitForLog(switchLine(2, 300, QStringLiteral("0"), QStringLiteral("000001")), kReactMs, mark));
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  const QImage standard = stillTitle(*frame);
  desktop.saveScreenshot(QStringLiteral("e2e_kline_formula_standard"), frame->geometry);

  ASSERT_TRUE(desktop.click(fromLeft(*frame, 700, 300)));  // the main chart
  desktop.waitForStill(frame->geometry, 500, kReactMs);
  ASSERT_TRUE(chooseInWizard(QStringLiteral("BOLL")));
  ASSERT_TRUE(desktop.waitForChange(indicatorTitle(*frame), standard, kReactMs)) << "BOLL did not replace it";
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  const QImage boll = stillTitle(*frame);
  desktop.saveScreenshot(QStringLiteral("e2e_kline_formula_boll"), frame->geometry);

  ASSERT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitCode(), 0);

  // Started again on the same home: the page comes back with its chart.
  frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  desktop.waitForStill(frame->geometry, 1500, kStartMs);
  const bool shown = orvex::testing::waitUntil([&] { return stillTitle(*frame) == boll; }, kReactMs, 250);
  desktop.saveScreenshot(QStringLiteral("e2e_kline_formula_restart"), frame->geometry);
  EXPECT_TRUE(shown) << "the main chart does not show BOLL again";

  ASSERT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}
