// 策略 > 一键选股 in the running program: the one-key strategies beside the
// chosen strategy's picks above its profit history, in both skins.
#include <QImage>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::VirtualDesktop;

namespace {

class OneKeyFlow : public HostFlow, public ::testing::WithParamInterface<const char*> {
 protected:
  static constexpr int kStrategyMenuX = 486;  // 策略, before 帮助
  static constexpr int kOneKeyEntryX = 639;   // the seventh entry, after 条件过滤
  static constexpr int kViewTop = 70;         // below the caption and menu bars

  // Requests of `type` whose code (the payload's first text) is `code`.
  int asked(qint16 type, const QByteArray& code) const {
    int n = 0;
    for (const QuoteRequestFrame& r : quoteServer()->requests())
      n += r.type == type && QByteArray(r.payload.constData(), int(qstrnlen(r.payload.constData(), 64))) == code;
    return n;
  }
  // The middle of strategy row k of the list.
  QPoint row(const VirtualDesktop::Window& frame, int k) const { return fromLeft(frame, 120, kViewTop + 13 + 56 * k + 25); }
  QString shot(const char* name) const { return QStringLiteral("e2e_%1_%2").arg(QLatin1String(name), GetParam()); }
};

}  // namespace

// The first strategy is chosen as the view opens; another one shows its
// picks and no history, a click back on "S1" fills the grid again and the
// profit panel draws S1's curve.
TEST_P(OneKeyFlow, AClickOnAStrategyFillsThePicksAndTheProfitCurve) {
  chooseSkin(QString::fromLatin1(GetParam()));
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_TRUE(openTopMenu(frame, kStrategyMenuX));
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(frame, kOneKeyEntryX, 55)));
  ASSERT_TRUE(host.waitForLog(switchLine(42, 0), kReactMs, mark));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return asked(20104, "xt") >= 1 && asked(20106, "S1") >= 1 && asked(20105, "S1") >= 1; }, kReactMs));
  desktop.waitForStill(frame.geometry, 800, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(shot("onekey"), frame.geometry).isEmpty());

  // The profit panel: the lower two fifths right of the list.
  const int viewHeight = frame.geometry.height() - kViewTop;
  const QRect profit(frame.geometry.x() + 330, frame.geometry.y() + kViewTop + viewHeight * 3 / 5 + 10,
                     frame.geometry.width() - 340, viewHeight * 2 / 5 - 40);
  ASSERT_TRUE(desktop.click(row(frame, 1)));  // 阳包阴: picks, no history
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return asked(20106, "xt2") == 1 && asked(20105, "xt2") == 1; },
                                        kReactMs));
  desktop.waitForStill(frame.geometry, 800, kReactMs);
  const QImage withoutCurve = desktop.grab(profit);

  const int picks = asked(20106, "S1"), profits = asked(20105, "S1");
  ASSERT_TRUE(desktop.click(row(frame, 0)));  // 倒锤线, "S1"
  EXPECT_TRUE(orvex::testing::waitUntil(
      [&] { return asked(20106, "S1") == picks + 1 && asked(20105, "S1") == profits + 1; }, kReactMs));
  EXPECT_TRUE(desktop.waitForChange(profit, withoutCurve, kReactMs)) << "S1's curve is drawn";
  desktop.waitForStill(frame.geometry, 800, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(shot("onekey_s1"), frame.geometry).isEmpty());
  EXPECT_TRUE(quitThroughQuestion(frame));
}

INSTANTIATE_TEST_SUITE_P(Skins, OneKeyFlow, ::testing::Values("dark", "light"));
