// The credit panel's account caption as a user meets it: the demo account
// logs in, a user page gets the tool box's "当日委托" panel, whose caption
// lists the credit fund account and "添加用户"; choosing "添加用户" brings
// the trade login again. Seen from outside: windows, the log, the screen.
#include "app/tests/credit_tab_flow.h"

namespace {

const QString kLoginTitle = QStringLiteral("^登录$");

class CreditCaptionFlow : public credittest::CreditTabFlow {};

}  // namespace

TEST_F(CreditCaptionFlow, TheCreditPanelsCaptionListsTheCreditAccountAndAddsAUser) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));

  // A user page, the tool box, its tab "交易", the tile "当日委托".
  const auto box = openToolBox(*frame);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_toolbox"), box->geometry);
  // "分析" is the last tab shown; the wheel over the tabs goes one further.
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45)));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45), 5));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_toolbox_trade"), box->geometry);
  const int mark = host.log().size();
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
  const auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
  ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
  desktop.waitForStill(login->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_add_user"));
  // Its close button, right in its caption.
  ASSERT_TRUE(desktop.click(QPoint(login->geometry.right() - 24, login->geometry.top() + 27)));
  ASSERT_TRUE(desktop.waitForNoWindow(kLoginTitle, kReactMs)) << qPrintable(desktop.describeWindows());
  // The list shows the page's account again, not "添加用户".
  EXPECT_EQ(desktop.waitForStill(captionRow, 500, kReactMs), closed) << "the caption as before";
  desktop.saveScreenshot(QStringLiteral("e2e_credit_caption_after_login"), listArea);

  quit();
}
