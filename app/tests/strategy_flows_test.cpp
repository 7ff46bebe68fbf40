// The strategy menu in the running program: the strategy centre with the
// holdings of the chosen strategy below it, and the strategy stock pools
// beside the list of the chosen sub-pool, in both skins.
#include <QImage>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::VirtualDesktop;

namespace {

class StrategyViewFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {
 protected:
  static constexpr int kStrategyMenuX = 486;  // 策略, before 帮助

  // 策略 > the entry at `x` of the second bar; waits for the view.
  void openView(const VirtualDesktop::Window& frame, int x, int view) {
    ASSERT_TRUE(openTopMenu(frame, kStrategyMenuX));
    const int mark = host.log().size();
    ASSERT_TRUE(desktop.click(fromLeft(frame, x, 55)));
    ASSERT_TRUE(host.waitForLog(switchLine(view, 0), kReactMs, mark)) << view;
    desktop.waitForStill(frame.geometry, 500, kReactMs);
  }
  // Requests of `type` whose id (the payload's first text) is `id`.
  int asked(qint16 type, const QByteArray& id) const {
    int n = 0;
    for (const QuoteRequestFrame& r : quoteServer()->requests())
      n += r.type == type && QByteArray(r.payload.constData(), int(qstrnlen(r.payload.constData(), 64))) == id;
    return n;
  }
  int requestsNaming(const QByteArray& code) const {
    int n = 0;
    for (const QuoteRequestFrame& r : quoteServer()->requests())
      n += r.payload.contains(code);
    return n;
  }
  QString shot(const char* name) const { return QStringLiteral("e2e_%1_%2").arg(QLatin1String(name), GetParam()); }
};

}  // namespace

// 策略中心: the list's first strategy is shown and its holdings asked; a
// click on the second one asks its series, statistics and holdings, and
// hovering the curve shows the day's popup with the point marked.
TEST_P(StrategyViewFlow, TheCentreFollowsTheChosenStrategyAndPassesItToTheHoldings) {
  chooseSkin(QString::fromLatin1(GetParam()));
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  openView(frame, 139, 40);  // after 交易策略
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return asked(20101, "S1") == 1 && asked(20111, "S1") >= 1; },
                                        kReactMs));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(shot("strategy_centre"), frame.geometry).isEmpty());

  // The second row of the list, 140 px high, under the 70 px of caption
  // and menu bars.
  ASSERT_TRUE(desktop.click(fromLeft(frame, 150, 70 + 140 + 60)));
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return asked(20101, "S2") == 1 && asked(20102, "S2") == 1 && asked(20111, "S2") >= 1; }, kReactMs));
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  // Over the curve: the popup with the hovered day and the yellow marks.
  const QRect chart(frame.geometry.x() + 340, frame.geometry.y() + 70, frame.geometry.width() - 340, 250);
  const QImage before = desktop.grab(chart);
  // Along the curve until a day lies under the pointer (days are some
  // 30 px apart, a day is hovered within 2 px).
  bool changed = false;
  for (int dx = 0; dx < 40 && !changed; dx += 2) {
    ASSERT_TRUE(desktop.movePointer(fromLeft(frame, 340 + 55 + 300 + dx, 70 + 110)));
    changed = desktop.waitForChange(chart, before, 300);
  }
  EXPECT_TRUE(changed) << "the popup and the marks show";
  desktop.waitForStill(chart, 300, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(shot("strategy_centre_hover"), frame.geometry).isEmpty());
  EXPECT_TRUE(quitThroughQuestion(frame));
}

// 策略股票池: the pools are asked at once; a click on the second sub-pool
// fills the list beside it with that sub-pool's stocks.
TEST_P(StrategyViewFlow, AClickedSubPoolFillsThePoolList) {
  chooseSkin(QString::fromLatin1(GetParam()));
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  openView(frame, 241, 41);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return asked(20107, "dxpool") >= 1; }, kReactMs));
  desktop.waitForStill(frame.geometry, 800, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(shot("strategy_pools"), frame.geometry).isEmpty());

  // The second sub-pool (600036, 600104, 600519): the list asks their quotes.
  const int before = requestsNaming("600519");
  const int width = frame.geometry.width() * 2 / 5;  // the pools' share of the view
  const int c = width / 3 - 1;
  const int g = int((frame.geometry.height() - 90 - 41) * 0.25);
  const QPoint box1 = fromLeft(frame, c + 2 + c / 3 + 60 + c / 2, 70 + g / 2 + 1 + g + 8 + g / 2);
  ASSERT_TRUE(desktop.click(box1));
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return requestsNaming("600519") > before; }, kReactMs));
  desktop.waitForStill(frame.geometry, 800, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(shot("strategy_pools_second"), frame.geometry).isEmpty());
  EXPECT_TRUE(quitThroughQuestion(frame));
}

INSTANTIATE_TEST_SUITE_P(Skins, StrategyViewFlow, ::testing::Values("dark", "light"));
