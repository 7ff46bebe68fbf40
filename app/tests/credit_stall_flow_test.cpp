// Requests that change the account while the trading gateway stalls (its
// process held: the links stay open and nothing is answered), as a user
// meets them after make run: the order's answer is the session's time-out,
// the page says the outcome is unknown, stays locked and the program goes
// on to its normal end. Seen from outside: windows, the log, the program's
// output (no sanitizer report), the screen.
#include "app/tests/credit_tab_flow.h"

namespace {

// The time-out comes after ten seconds; on a loaded machine a while more.
constexpr int kTimeOutMs = 60000;
// A press that must bring no window and send nothing: a little while.
constexpr int kQuietMs = 2000;

class CreditStallFlow : public credittest::CreditTabFlow {
 protected:
  bool clean() const {
    for (const char* sign : {"AddressSanitizer", "runtime error", "Segmentation fault", "Aborted"})
      if (host.output().contains(QLatin1String(sign))) return false;
    return true;
  }
};

}  // namespace

// 买入: 600000, 100 at 10.25, the gateway held just before 确定 and gone
// once the order is out. Ten seconds on the session answers with its
// time-out while the link is down: first the notice that the outcome is
// unknown (the log says so), the order button locked, and a press of it
// sends nothing; quitting ends the program cleanly.
TEST_F(CreditStallFlow, AnOrderTimedOutOnAStalledLinkIsUnknownAndTheProgramGoesOn) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect trade = tradeArea(*frame);
  const BuyForm form = buyForm(*frame);
  ASSERT_NO_FATAL_FAILURE(
      fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.25"), QStringLiteral("100")));
  // The link goes while the order is out.
  int mark = orderWithTheGatewayLost(*frame);
  ASSERT_FALSE(HasFailure());

  // The time-out: the form says the outcome is unknown, in the first notice.
  const auto notice = desktop.waitForWindow(QStringLiteral("^提示$"), kTimeOutMs);
  ASSERT_TRUE(notice) << "the time-out's notice" << qPrintable(desktop.describeWindows())
                      << qPrintable(host.output().right(6000));
  desktop.waitForStill(notice->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_stall_order_notice"), notice->geometry);
  EXPECT_TRUE(host.log().mid(mark).contains(QStringLiteral("send outcome unknown: 420411")))
      << qPrintable(host.log().mid(mark));
  EXPECT_FALSE(host.log().mid(mark).contains(QStringLiteral("request not sent")))
      << "no \"请求失败!\" before the outcome is told" << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(trade, 500, kReactMs);
  ASSERT_TRUE(host.isRunning()) << qPrintable(host.output().right(8000));
  // The page's own queries after it find no link: one notice of that.
  if (const auto failed = desktop.waitForWindow(QStringLiteral("^提示$"), 3000)) {
    desktop.waitForStill(failed->geometry, 300, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_stall_order_requery"), failed->geometry);
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(failed->id, kReactMs));
  }
  EXPECT_TRUE(host.isRunning()) << qPrintable(host.output().right(8000));
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_stall_order_locked"), trade);

  // Locked: the order button brings no confirmation and sends nothing.
  mark = host.log().size();
  const QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.click(form.order));
  EXPECT_FALSE(desktop.waitForNewWindow(known, kQuietMs)) << "no second order" << qPrintable(desktop.describeWindows());
  EXPECT_FALSE(host.log().mid(mark).contains(QStringLiteral("sendEntrustReq"))) << qPrintable(host.log().mid(mark));

  quit();
  EXPECT_TRUE(clean()) << qPrintable(host.output().right(8000));
}
