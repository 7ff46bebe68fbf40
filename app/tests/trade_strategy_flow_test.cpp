// The trade strategies in the running program: "策略" > "交易策略" opens
// view 27, the strategy buttons beside their explanation picture, and a
// click on the second button shows its own picture.
#include <QImage>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::VirtualDesktop;

namespace {

// Pixels that differ between two grabs of one area.
int changedPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x)
      n += a.pixel(x, y) != b.pixel(x, y);
  }
  return n;
}

}  // namespace

class TradeStrategyFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(TradeStrategyFlow, MenuOpensTheTradeStrategiesAndAClickChangesThePicture) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  ASSERT_TRUE(openTopMenu(frame, 462)) << "策略 has its own second bar";
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, 50, 55)));  // 策略 > 交易策略
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=27,param1=1"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  orvex::testing::settle(1000);
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  desktop.saveScreenshot("e2e_strategy_" + skin + "_view", frame.geometry);

  // The picture beside the column of buttons.
  const QRect picture = QRect(frame.geometry.left() + 200, frame.geometry.top() + 140, 600, 400);
  const QImage before = desktop.grab(picture);
  ASSERT_TRUE(desktop.click(fromLeft(frame, 80, 200)));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return changedPixels(before, desktop.grab(picture)) > 2000; }, kReactMs, 100))
      << "the second button's picture";
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot("e2e_strategy_" + skin + "_second", frame.geometry).isEmpty());

  EXPECT_TRUE(quitThroughQuestion(frame));
  EXPECT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skins, TradeStrategyFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
