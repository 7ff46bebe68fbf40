// The credit account's securities and details as a user meets them: the
// demo account logs in, the credit tab's tree opens the collateral
// securities (then "加载更多" until there is no more), the underlying
// securities searched for 600000, the contracts, the guarantee balance and
// today's capital and debt movements. Seen from outside: the program's log
// (one line per request the pages send), the screen.
#include "app/tests/credit_tab_flow.h"

namespace {

using orvex::testing::VirtualDesktop;

class CreditSecInfoFlow : public credittest::CreditTabFlow {
 protected:
  int lines(const QString& text) const { return host.log().count(text); }
  // Waits until the log holds `text` `n` times.
  bool waitForLines(const QString& text, int n) const {
    return orvex::testing::waitUntil([&] { return lines(text) >= n; }, kReactMs, 40);
  }
  // Clicks `at` and waits until the page area changed and is still again.
  void clickAndSettle(const VirtualDesktop::Window& frame, QPoint at) {
    const QImage before = desktop.waitForStill(pageBody(frame), 300, kReactMs);
    ASSERT_TRUE(desktop.click(at));
    desktop.waitForChange(pageBody(frame), before, kReactMs);
    desktop.waitForStill(pageBody(frame), 800, kReactMs);
  }
  // A tree row that opens a page: one more "credit 2" and the request line.
  void openPage(const VirtualDesktop::Window& frame, int row, const QString& request, int requests,
                const QString& shot) {
    const int made = lines(QStringLiteral("credit 2"));
    const int sent = lines(request);
    clickAndSettle(frame, treeRow(frame, row));
    ASSERT_TRUE(waitForLines(QStringLiteral("credit 2"), made + 1)) << qPrintable(shot);
    ASSERT_TRUE(waitForLines(request, sent + requests)) << qPrintable(shot) << qPrintable(host.log().right(3000));
    desktop.waitForStill(pageBody(frame), 800, kReactMs);
    desktop.saveScreenshot(shot);
  }
};

}  // namespace

TEST_F(CreditSecInfoFlow, SecuritiesContractsAndDetailsShowTheBook) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);

  // "合约与证券": its group row, then 担保证券.
  ASSERT_TRUE(toggleGroup(*frame, 8));
  const QString backed = QStringLiteral("sendQueryBacked:420902");
  openPage(*frame, 14, backed, 1, QStringLiteral("e2e_credit_secinfo_collateral"));
  if (HasFatalFailure()) return;
  // "加载更多" under the grid: the book's last 240 securities, then no more.
  const QPoint more = fromLeft(*frame, 700, 975);
  clickAndSettle(*frame, more);
  ASSERT_TRUE(waitForLines(backed, 2)) << qPrintable(host.log().right(3000));
  desktop.waitForStill(pageBody(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_secinfo_collateral_no_more"));
  ASSERT_TRUE(desktop.click(more));
  orvex::testing::settle(1000);
  EXPECT_EQ(lines(backed), 2) << "the button is closed once there is no more";

  // 标的证券: the whole list, then 600000 typed into the code edit and 查询.
  const QString underlying = QStringLiteral("sendQueryFundReq:420903");
  openPage(*frame, 13, underlying, 1, QStringLiteral("e2e_credit_secinfo_underlying"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 389, 595)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  clickAndSettle(*frame, fromLeft(*frame, 492, 595));
  ASSERT_TRUE(waitForLines(underlying, 2)) << qPrintable(host.log().right(3000));
  desktop.waitForStill(pageBody(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_secinfo_underlying_600000"));

  // 合约查询, then the group closes.
  openPage(*frame, 11, QStringLiteral("sendRequest:420928"), 1, QStringLiteral("e2e_credit_secinfo_contract"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(toggleGroup(*frame, 8));

  // "当日查询": 保证金可用, and the two detail lists, each walked in two pages.
  ASSERT_TRUE(toggleGroup(*frame, 7));
  openPage(*frame, 11, QStringLiteral("sendQueryFundReq:420911"), 1, QStringLiteral("e2e_credit_secinfo_margin"));
  if (HasFatalFailure()) return;
  openPage(*frame, 12, QStringLiteral("sendRequest:410523"), 2, QStringLiteral("e2e_credit_secinfo_capital"));
  if (HasFatalFailure()) return;
  openPage(*frame, 13, QStringLiteral("sendRequest:420924"), 2, QStringLiteral("e2e_credit_secinfo_debt"));
  if (HasFatalFailure()) return;

  EXPECT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
}
