// The trade side as make run gives it: F12 opens the stock-account login
// dialog, a wrong password shows the gateway's refusal, the demo account
// of the loopback gateway logs in and the trade window comes up in the
// frame. Seen from outside: windows, the log and the screen.
#include <QElapsedTimer>
#include <QImage>
#include <QSettings>

#include "testing/gateway_signon.h"
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::SignOnNames;
using orvex::testing::VirtualDesktop;

namespace {

const QString kLoginTitle = QStringLiteral("^登录$");

}  // namespace

TEST_F(HostFlow, TradeKeyLogsTheDemoAccountInAndShowsTheTradeWindow) {
  ASSERT_TRUE(host.startLikeMakeRun());
  const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
  ASSERT_TRUE(frame) << qPrintable(host.output());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("links ready 2")); },
                                        kStartMs, 40))
      << qPrintable(host.output());

  // The lower half of the frame, where the trade window comes.
  const QRect tradeArea(frame->geometry.left(), frame->geometry.center().y(), frame->geometry.width(),
                        frame->geometry.height() / 2 - 40);
  const QImage before = desktop.waitForStill(tradeArea, 500, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("F12")));
  const auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
  ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log());
  EXPECT_EQ(login->geometry.size(), QSize(700, 425));
  EXPECT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(login->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_trade_login_dialog"), login->geometry);

  // The account, then the field is left: the fund-account query places it.
  ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPlain)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
  desktop.waitForStill(login->geometry, 800, kReactMs);

  // A wrong password: the gateway's refusal in a message box.
  ASSERT_TRUE(desktop.type(QStringLiteral("999999")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto error = desktop.waitForNewWindow({frame->id, login->id}, kReactMs);
  ASSERT_TRUE(error) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  desktop.waitForStill(error->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_trade_login_error"), error->geometry);
  desktop.saveScreenshot(QStringLiteral("e2e_trade_login_error_screen"));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  // The box carries the program's name, as the frame does: wait for its window.
  ASSERT_TRUE(desktop.waitForWindowGone(error->id, kReactMs)) << qPrintable(desktop.describeWindows());

  // The password is selected for retyping: the right one replaces it.
  ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(kLoginTitle, kStartMs)) << qPrintable(desktop.describeWindows())
                                                              << qPrintable(host.log());
  // The trade module builds its window after the dialog closes; on a busy
  // machine the frame can stand still meanwhile, as it was before: wait
  // until the area differs from then and has settled.
  QElapsedTimer clock;
  clock.start();
  QImage after = desktop.waitForStill(tradeArea, 1500, kStartMs);
  while (after == before && clock.elapsed() < kStartMs &&
         desktop.waitForChange(tradeArea, before, int(kStartMs - clock.elapsed())))
    after = desktop.waitForStill(tradeArea, 1500, kStartMs);
  EXPECT_NE(after, before) << "the trade window shows in the frame" << qPrintable(desktop.describeWindows())
                           << qPrintable(host.log().right(8000));
  desktop.saveScreenshot(QStringLiteral("e2e_trade_window"));

  // The login is remembered, newest first, without its password.
  QSettings saved(host.home() + QStringLiteral("/wt/mv_myyyb.ini"), QSettings::IniFormat);
  const QString list = QString::fromUtf8(QByteArray::fromBase64(saved.value(QStringLiteral("QLog/Qlogintype")).toByteArray()));
  EXPECT_TRUE(list.startsWith(QStringLiteral("1300,1,120000888,深圳营业部,3;"))) << qPrintable(list);

  // The log names the login's steps and never the password.
  const QString log = host.log();
  EXPECT_FALSE(log.contains(QStringLiteral("999999")));
  EXPECT_FALSE(log.contains(QString::fromLatin1(SignOnNames::kPassword)));
}
