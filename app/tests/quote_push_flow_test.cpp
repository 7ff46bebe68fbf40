// Pushed quotes in the running program over the loopback market, which
// moves on one trading minute every few seconds and pushes each link the
// snapshots of the stocks it subscribed. Two views of 600000 (the stock
// view and 多周期同屏), 多周期同屏 turned to 600036: the stock view still
// shows 600000 moving, and the server pushes both. A stock chosen while the
// quote server was away is pushed once it is back, and the stock left then
// is not.
#include <QImage>
#include <QSet>

#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::QuoteMarket;
using orvex::testing::VirtualDesktop;

namespace {

const qint64 kPufa = QuoteMarket::stockKey(1, "600000");
const qint64 kCmb = QuoteMarket::stockKey(1, "600036");

class QuotePushFlow : public HostFlow {
 protected:
  // Every key the quote server's links have subscribed and not cancelled.
  QSet<qint64> serverHolds() const {
    QSet<qint64> all;
    for (const QSet<qint64>& keys : quoteServer()->subscriptions())
      all += keys;
    return all;
  }
  bool serverHolds(qint64 key, bool held) const {
    return orvex::testing::waitUntil([&] { return serverHolds().contains(key) == held; }, kReactMs, 100);
  }
  // Types a code over the frame and takes it: that stock's view.
  void openStock(const char* code) {
    const int mark = host.log().size();
    ASSERT_TRUE(chooseInWizard(QString::fromLatin1(code)));
    ASSERT_TRUE(host.waitForLog(switchLine(2, 0, QStringLiteral("1"), QString::fromLatin1(code)), kReactMs, mark))
        << qPrintable(host.log().mid(mark));
  }
  // The view area between the menu bars and the status bar.
  static QRect viewArea(const VirtualDesktop::Window& frame) {
    return QRect(frame.geometry.left(), frame.geometry.top() + 70, frame.geometry.width(),
                 frame.geometry.height() - 70 - 34);
  }
  // The next two steps of the market each change what `area` shows.
  void expectMovingWithTheSteps(const QRect& area, const QString& shot) {
    for (int i = 0; i < 2; ++i) {
      const int step = walk().step();
      desktop.waitForStill(area, 300, kReactMs);
      const QImage before = desktop.grab(area);
      ASSERT_TRUE(walk().waitForStep(step + 1, kReactMs)) << "the market stopped at step " << step;
      EXPECT_TRUE(desktop.waitForChange(area, before, kReactMs)) << "nothing moved after step " << step + 1;
    }
    desktop.waitForStill(area, 300, kReactMs);
    EXPECT_FALSE(desktop.saveScreenshot(shot, area).isEmpty());
  }
};

}  // namespace

TEST_F(QuotePushFlow, TheStockViewOf600000MovesOnAfterTheOtherViewLeftIt) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));

  ASSERT_NO_FATAL_FAILURE(openStock("600000"));
  ASSERT_TRUE(serverHolds(kPufa, true));
  // 多周期同屏 of the same stock: its charts over the periods.
  const int mark = host.log().size();
  ASSERT_TRUE(chooseInWizard(QStringLiteral(".004")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("SwitchView:class=CLayoutView,type=5,"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(viewArea(frame), 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_push_periods"), frame.geometry);

  // 多周期同屏 turns to 600036 and no longer shows 600000; the stock view
  // behind it still does.
  const QImage periods = desktop.grab(viewArea(frame));
  ASSERT_TRUE(chooseInWizard(QStringLiteral("600036")));
  ASSERT_TRUE(serverHolds(kCmb, true));
  ASSERT_TRUE(desktop.waitForChange(viewArea(frame), periods, kReactMs));
  desktop.waitForStill(viewArea(frame), 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_push_periods_600036"), frame.geometry);
  orvex::testing::settle(1000);
  EXPECT_TRUE(serverHolds().contains(kPufa)) << "600000 is still shown by the stock view";

  // Back to the stock view: 600000 moves with the pushes.
  const QImage turned = desktop.grab(viewArea(frame));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForChange(viewArea(frame), turned, kReactMs));
  ASSERT_NO_FATAL_FAILURE(expectMovingWithTheSteps(viewArea(frame), QStringLiteral("e2e_push_stock_view_moving")));
  EXPECT_TRUE(serverHolds().contains(kPufa));

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}

TEST_F(QuotePushFlow, AStockChosenWhileTheServerWasAwayIsPushedWhenItIsBack) {
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  ASSERT_TRUE(host.waitForLog(switchLine(1, 9002), kReactMs));
  ASSERT_NO_FATAL_FAILURE(openStock("600000"));
  ASSERT_TRUE(serverHolds(kPufa, true));

  int mark = host.log().size();
  stopQuoteServer();
  ASSERT_TRUE(waitForQuoteLinkLost(mark)) << qPrintable(host.log().mid(mark));
  // The user goes on to 600036 while the server is away.
  ASSERT_NO_FATAL_FAILURE(openStock("600036"));
  orvex::testing::settle(1000);

  restartQuoteServer();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !quoteServer()->requests().isEmpty(); }, kStartMs, 100))
      << "the program did not come back to the server";
  EXPECT_TRUE(serverHolds(kCmb, true)) << "the stock shown is not pushed";
  EXPECT_TRUE(serverHolds(kPufa, false)) << "the stock left while the server was away is pushed";
  ASSERT_NO_FATAL_FAILURE(expectMovingWithTheSteps(viewArea(frame), QStringLiteral("e2e_push_after_outage")));

  ASSERT_TRUE(quitThroughQuestion(frame));
  ASSERT_TRUE(host.waitForExit(kStartMs));
  EXPECT_EQ(host.exitCode(), 0);
  EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
}
