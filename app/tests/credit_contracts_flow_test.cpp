// The credit contracts as a user meets them: the demo account logs in, the
// credit tab's "合约与证券" opens "融资合约" with the book's contracts, two
// rows are ticked and "展期申请" pressed: the gateway receives two
// extension applications and the result box lists both; "到期合约" lists
// the expiring contracts. Seen from outside: windows, the log, the
// gateway's output, the screen.
#include "app/tests/credit_tab_flow.h"

using orvex::testing::VirtualDesktop;

namespace {

// The batch result box, titled by its page's operation.
const QString kResultBox = QStringLiteral("^融资展期$");

}  // namespace

class CreditContractsFlow : public credittest::CreditTabFlow {
 protected:
  // Places on the contract page, from the page area's top left: the
  // selection column, the first row and the row pitch, 展期申请.
  static constexpr int kTickX = 33, kFirstRowY = 113, kRowPitch = 31, kExtendX = 31, kExtendY = 48;

  // Opens a tree row's page and waits for its log line.
  void openPage(const VirtualDesktop::Window& frame, int row, const QString& line) {
    const int mark = host.log().size();
    ASSERT_TRUE(desktop.click(treeRow(frame, row)));
    ASSERT_TRUE(host.waitForLog(line, kReactMs, mark)) << qPrintable(host.log().mid(mark));
  }
};

TEST_F(CreditContractsFlow, TwoTickedContractsApplyForExtensionAndTheExpiringOnesAreListed) {
  auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  // The tab "信用交易", then the group "合约与证券".
  ASSERT_NO_FATAL_FAILURE(openCreditTab(frame));
  ASSERT_TRUE(toggleGroup(*frame, 8)) << "合约与证券 opens";

  // 融资合约: the book's contracts.
  openPage(*frame, 9, QStringLiteral("sendQueryFundReq:420921"));
  if (HasFatalFailure()) return;
  desktop.waitForStill(pageBody(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_contracts_margin"));

  // Two ticks in the selection column, then 展期申请.
  const QRect page = pageBody(*frame);
  for (int row = 0; row < 2; ++row) {
    const QImage shown = desktop.waitForStill(page, 300, kReactMs);
    ASSERT_TRUE(desktop.click(QPoint(page.left() + kTickX, page.top() + kFirstRowY + row * kRowPitch)));
    EXPECT_TRUE(desktop.waitForChange(page, shown, kReactMs)) << "row " << row << " ticks";
  }
  desktop.waitForStill(page, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_contracts_ticked"));
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(QPoint(page.left() + kExtendX, page.top() + kExtendY)));
  const auto box = desktop.waitForWindow(kResultBox, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return host.output().count(QStringLiteral("extend contract ")) == 2; }, kReactMs, 40))
      << qPrintable(host.output().right(2000));
  EXPECT_TRUE(host.output().contains(QStringLiteral("extend contract R0000001")));
  EXPECT_TRUE(host.output().contains(QStringLiteral("extend contract R0000002")));
  EXPECT_EQ(host.log().mid(mark).count(QStringLiteral("sendExtendReq420434")), 2);
  desktop.waitForStill(box->geometry, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_contracts_box"), box->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForNoWindow(kResultBox, kReactMs)) << qPrintable(desktop.describeWindows());

  // 到期合约: the expiring contracts fill the page.
  const QImage margins = desktop.waitForStill(page, 300, kReactMs);
  openPage(*frame, 12, QStringLiteral("sendRequest:420433"));
  if (HasFatalFailure()) return;
  EXPECT_TRUE(desktop.waitForChange(page, margins, kReactMs)) << "the expiring contracts show";
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_contracts_todate"));

  EXPECT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
}
