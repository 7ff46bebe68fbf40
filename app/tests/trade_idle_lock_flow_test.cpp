// The idle lock as a user meets it with an order half-way: the demo
// account's settings lock trading after one minute without input; the
// credit tab's 买入 form is filled and its order button asks for the
// confirmation, which the user leaves open. When the trade window locks,
// the confirmation goes with it, so no order can be confirmed behind the
// locked screen; after the trade password unlocks it, the form still holds
// the order and asks again. Seen from outside: windows, the gateway's
// lines, the screen.
#include <QDir>
#include <QFile>

#include "app/tests/credit_tab_flow.h"

namespace {

using orvex::testing::SignOnNames;
using orvex::testing::VirtualDesktop;

// One minute of the idle lock, and a while more on a loaded machine.
constexpr int kLockMs = 150000;
// Time for a press that must bring nothing.
constexpr int kQuietMs = 3000;

class IdleLockFlow : public credittest::CreditTabFlow {
 protected:
  void SetUp() override {
    CreditTabFlow::SetUp();
    // The user's trade settings (kept over the shipped ones at every start):
    // confirm each order, lock after one idle minute.
    ASSERT_TRUE(QDir(host.home()).mkpath(QStringLiteral("wt")));
    QFile settings(host.home() + QStringLiteral("/wt/wt_config.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[DealSetup]\niWtPreConfirm=1\niCancleConfirm=1\niWtsucceedConfirm=1\n\n"
                   "[SystemConfig]\nisLockTime=1\n");
  }
  // 交易还原 in the status bar, then the trade password.
  void unlock(const VirtualDesktop::Window& frame) {
    const QList<unsigned long> known = desktop.windowIds();
    ASSERT_TRUE(desktop.click(fromRight(frame, 93, 1007)));
    const auto dialog = desktop.waitForNewWindow(known, kReactMs);
    ASSERT_TRUE(dialog) << "the unlock dialog" << qPrintable(desktop.describeWindows());
    desktop.waitForStill(dialog->geometry, 500, kReactMs);
    ASSERT_TRUE(desktop.waitForFocus(dialog->id, kReactMs)) << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs)) << qPrintable(desktop.describeWindows());
  }
};

}  // namespace

TEST_F(IdleLockFlow, TheLockTakesAnOpenOrderConfirmationAway) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect trade = tradeArea(*frame);
  const QPoint orderButton = buyForm(*frame).order;
  ASSERT_NO_FATAL_FAILURE(
      fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.25"), QStringLiteral("200")));
  ASSERT_TRUE(desktop.click(orderButton));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_idle_lock_asked"));

  // No input from here on: the minute runs out and the tree goes.
  int out = host.output().size();
  const QImage tree = desktop.waitForStill(treeArea(*frame), 300, kReactMs);
  ASSERT_TRUE(desktop.waitForChange(treeArea(*frame), tree, kLockMs)) << "the trade window locks";
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_idle_lock_locked"));
  const bool closed = desktop.waitForWindowGone(confirm->id, kReactMs);
  EXPECT_TRUE(closed) << "the confirmation stays open over the locked trade window"
                      << qPrintable(desktop.describeWindows());
  // A user back at the desk presses Return: nothing may be ordered.
  if (!closed) {
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  }
  EXPECT_FALSE(outputSays(QStringLiteral("credit order "), out, kQuietMs))
      << "an order went out while trading was locked" << qPrintable(host.output().mid(out));
  if (!closed) return;

  // Unlocked with the trade password, the form holds the order and asks again.
  ASSERT_NO_FATAL_FAILURE(unlock(*frame));
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_idle_lock_unlocked"), trade);
  ASSERT_TRUE(desktop.click(orderButton));
  const auto again = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(again) << "the form asks again after the unlock" << qPrintable(desktop.describeWindows());
  desktop.waitForStill(again->geometry, 300, kReactMs);
  out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_TRUE(outputSays(QStringLiteral("credit order 600000 200 10.25"), out, kReactMs))
      << "the order the form kept goes once confirmed" << qPrintable(host.output().mid(out));
  const auto notice = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(notice) << "the success notice" << qPrintable(desktop.describeWindows());
  desktop.waitForStill(notice->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs));
  quit();
}
