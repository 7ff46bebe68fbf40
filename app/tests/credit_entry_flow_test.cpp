// The credit order form as a user meets it: the demo account logs in, a
// user page gets the tool box's "融资买入" panel form; "60" shows the
// completion list from the code-chain files, Enter takes 600000 and the
// form shows its name; 000001 asks which market. Then an order: 600000,
// a price and 200 shares, the order button; the confirmation shows,
// declined nothing goes, confirmed the gateway takes it and the success
// notice names the contract number. Seen from outside: windows, the
// gateway's lines, the screen.
#include "app/tests/credit_tab_flow.h"

namespace {

const QString kToolBox = QStringLiteral("^工具箱$");

class CreditEntryFlow : public credittest::CreditTabFlow {};

}  // namespace

TEST_F(CreditEntryFlow, TheMarginBuyPanelFormLooksUpAndOrders) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));

  // A user page, the tool box, its tab "信用" (two wheel steps past "分析"), the tile "融资买入".
  const auto box = openToolBox(*frame);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45)));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45), 5));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45), 5));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_toolbox"), box->geometry);
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*box, 33, 95)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame->geometry, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_panel"));
  // The tool box goes; the form's code field, top left of the page.
  ASSERT_TRUE(desktop.click(QPoint(box->geometry.left() + 233, box->geometry.top() + 14)));
  ASSERT_TRUE(desktop.waitForNoWindow(kToolBox, kReactMs)) << qPrintable(desktop.describeWindows());
  const QRect formArea(fromLeft(*frame, 0, 90), QSize(320, 320));
  const QPoint codeField = fromLeft(*frame, 68, 137);
  // Below the account row, which two Shanghai accounts show.
  const QPoint orderButton = fromLeft(*frame, 140, 372);

  // "60": the completion list of the code-chain files; Enter takes the first.
  ASSERT_TRUE(desktop.click(codeField));
  QImage before = desktop.waitForStill(formArea, 300, kReactMs);
  ASSERT_TRUE(desktop.type(QStringLiteral("60")));
  ASSERT_TRUE(desktop.waitForChange(formArea, before, kReactMs));
  desktop.waitForStill(formArea, 400, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_completion"), QRect(formArea.topLeft(), QSize(320, 420)));
  int out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return host.output().mid(out).contains(QStringLiteral("stock info 600000")); }, kReactMs, 40))
      << qPrintable(host.output().right(2000));
  desktop.waitForStill(formArea, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_600000"), formArea);

  // 000001 is listed in both exchanges: the form asks which.
  ASSERT_TRUE(desktop.click(codeField));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(QStringLiteral("000001")));
  const auto choice = desktop.waitForWindow(QStringLiteral("^选择证券代码$"), kReactMs);
  ASSERT_TRUE(choice) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(2000));
  desktop.waitForStill(choice->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_choice"), choice->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^选择证券代码$"), kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(formArea, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_000001"), formArea);

  // An order: 600000 at 10.25, 200 shares, the order button.
  ASSERT_TRUE(desktop.click(codeField));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  out = host.output().size();
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return host.output().mid(out).contains(QStringLiteral("stock info 600000")); }, kReactMs, 40));
  desktop.waitForStill(formArea, 800, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(QStringLiteral("10.25")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.type(QStringLiteral("200")));
  desktop.waitForStill(formArea, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_filled"), formArea);
  // Tab from the quantity reaches the order button; Return on it sends.
  ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_confirm"), confirm->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^委托$"), kReactMs));
  orvex::testing::settle(500);
  EXPECT_FALSE(host.output().mid(out).contains(QStringLiteral("credit order"))) << "declined: nothing sent";
  const QImage kept = desktop.waitForStill(formArea, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_declined"), formArea);

  ASSERT_TRUE(desktop.click(orderButton));
  confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return host.output().mid(out).contains(QStringLiteral("credit order 600000 200 10.25")); }, kReactMs, 40))
      << qPrintable(host.output().right(2000));
  ASSERT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));
  const auto notice = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(notice->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_success"), notice->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^委托$"), kReactMs));
  desktop.waitForStill(formArea, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_entry_after"), formArea);

  quit();
}
