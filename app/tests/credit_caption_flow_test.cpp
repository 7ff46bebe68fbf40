// The credit panel's account caption as a user meets it: the demo account
// logs in, a user page gets the tool box's "当日委托" panel, whose caption
// lists the credit fund account and "添加用户"; choosing "添加用户" brings
// the trade login again. Seen from outside: windows, the log, the screen.
#include <QImage>

#include <optional>

#include "testing/gateway_signon.h"
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::SignOnNames;
using orvex::testing::VirtualDesktop;

namespace {

const QString kLoginTitle = QStringLiteral("^登录$");
const QString kToolBox = QStringLiteral("^工具箱$");
const QString kPagesSwitch = QStringLiteral("SwitchView:class=CLayoutEditView");

}  // namespace

TEST_F(HostFlow, TheCreditPanelsCaptionListsTheCreditAccountAndAddsAUser) {
  ASSERT_TRUE(host.startLikeMakeRun());
  const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
  ASSERT_TRUE(frame) << qPrintable(host.output());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("links ready 2")); },
                                        kStartMs, 40))
      << qPrintable(host.output());

  // The demo account: F12, the account, its password.
  ASSERT_TRUE(desktop.key(QStringLiteral("F12")));
  auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
  ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log());
  ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(login->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPlain)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
  desktop.waitForStill(login->geometry, 800, kReactMs);
  ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(kLoginTitle, kStartMs)) << qPrintable(desktop.describeWindows())
                                                              << qPrintable(host.log().right(4000));
  desktop.waitForStill(frame->geometry, 1500, kStartMs);

  // A user page: "行情" > "自定义面板", the gallery's "个股分析".
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 210, 55)));
  ASSERT_TRUE(host.waitForLog(kPagesSwitch, kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 410, 240)));
  desktop.waitForStill(frame->geometry, 800, kReactMs);

  // The tool box, its tab "交易", the tile "当日委托".
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 63, 77)));
  const auto box = desktop.waitForWindow(kToolBox, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(box->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_toolbox"), box->geometry);
  // "分析" is the last tab shown; the wheel over the tabs goes one further.
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45)));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45), 5));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_toolbox_trade"), box->geometry);
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*box, 123, 170)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame->geometry, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_panel"));

  // The panel's caption row: its account list, opened.
  const QPoint accounts = fromLeft(*frame, 155, 105);
  // The shown entry's text, inside the list's frame.
  const QRect captionRow(fromLeft(*frame, 108, 99), QSize(82, 12));
  const QRect listArea(fromLeft(*frame, 0, 88), QSize(600, 90));
  const QImage closed = desktop.waitForStill(captionRow, 300, kReactMs);
  const QImage beforeList = desktop.grab(listArea);
  ASSERT_TRUE(desktop.click(accounts));
  ASSERT_TRUE(desktop.waitForChange(listArea, beforeList, kReactMs)) << "the list opens";
  desktop.waitForStill(listArea, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_list"), listArea);

  // "添加用户", the last entry: the trade login comes for a further account.
  ASSERT_TRUE(desktop.key(QStringLiteral("Down")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  login = desktop.waitForWindow(kLoginTitle, kReactMs);
  ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
  desktop.waitForStill(login->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_add_user"));
  // Its close button, right in its caption.
  ASSERT_TRUE(desktop.click(QPoint(login->geometry.right() - 24, login->geometry.top() + 27)));
  ASSERT_TRUE(desktop.waitForNoWindow(kLoginTitle, kReactMs)) << qPrintable(desktop.describeWindows());
  // The list shows the page's account again, not "添加用户".
  EXPECT_EQ(desktop.waitForStill(captionRow, 500, kReactMs), closed) << "the caption as before";
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_after_login"), listArea);

  const auto again = desktop.waitForWindow(mainFrameTitle(), kReactMs);
  ASSERT_TRUE(again);
  EXPECT_TRUE(quitThroughQuestion(*again)) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
}
