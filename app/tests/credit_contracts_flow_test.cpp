// The credit contracts as a user meets them: the demo account logs in, the
// credit tab's "合约与证券" opens "融资合约" with the book's contracts, two
// rows are ticked and "展期申请" pressed: the gateway receives two
// extension applications and the result box lists both; "到期合约" lists
// the expiring contracts. Seen from outside: windows, the log, the
// gateway's output, the screen.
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
const QString kResultBox = QStringLiteral("^CTradeMessageBox$");

}  // namespace

class CreditContractsFlow : public HostFlow {
 protected:
  // Places on the contract page, from the page area's top left: the
  // selection column, the first row and the row pitch, 展期申请.
  static constexpr int kTickX = 33, kFirstRowY = 113, kRowPitch = 31, kExtendX = 31, kExtendY = 48;

  void logIn(const VirtualDesktop::Window& frame) {
    ASSERT_TRUE(desktop.key(QStringLiteral("F12")));
    const auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
    ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(login->geometry, 500, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPlain)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
    desktop.waitForStill(login->geometry, 800, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForNoWindow(kLoginTitle, kStartMs)) << qPrintable(desktop.describeWindows())
                                                                << qPrintable(host.log().right(4000));
    desktop.waitForStill(frame.geometry, 1500, kStartMs);
  }
  // A row of the trade tree, counted from its top.
  static QPoint treeRow(const VirtualDesktop::Window& frame, int index) {
    return fromLeft(frame, 60, 559 + index * 23);
  }
  static QRect pageArea(const VirtualDesktop::Window& frame) {
    return QRect(fromLeft(frame, 230, 545), fromRight(frame, 110, 960));
  }
  // Opens a tree row's page and waits for its log line.
  void openPage(const VirtualDesktop::Window& frame, int row, const QString& line) {
    const int mark = host.log().size();
    ASSERT_TRUE(desktop.click(treeRow(frame, row)));
    ASSERT_TRUE(host.waitForLog(line, kReactMs, mark)) << qPrintable(host.log().mid(mark));
  }
};

TEST_F(CreditContractsFlow, TwoTickedContractsApplyForExtensionAndTheExpiringOnesAreListed) {
  ASSERT_TRUE(host.startLikeMakeRun());
  auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
  ASSERT_TRUE(frame) << qPrintable(host.output());
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("links ready 2")); },
                                        kStartMs, 40))
      << qPrintable(host.output());
  logIn(*frame);
  if (HasFatalFailure()) return;
  // The tree's rows need the maximised frame.
  auto full = desktop.waitForWindow(mainFrameTitle(), 3000, desktop.size());
  if (!full) {
    ASSERT_TRUE(desktop.click(fromRight(*frame, 33, 19)));
    full = desktop.waitForWindow(mainFrameTitle(), kReactMs, desktop.size());
  }
  ASSERT_TRUE(full) << qPrintable(desktop.describeWindows());
  frame = full;
  const QRect treeArea(frame->geometry.left(), frame->geometry.center().y() + 30, 215, 440);
  QImage before = desktop.waitForStill(treeArea, 800, kReactMs);
  // The tab "信用交易", then the group "合约与证券".
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 209, 533)));
  ASSERT_TRUE(desktop.waitForChange(treeArea, before, kReactMs)) << "the credit tree shows";
  before = desktop.waitForStill(treeArea, 500, kReactMs);
  ASSERT_TRUE(desktop.click(treeRow(*frame, 8)));
  ASSERT_TRUE(desktop.waitForChange(treeArea, before, kReactMs)) << "合约与证券 opens";
  desktop.waitForStill(treeArea, 300, kReactMs);

  // 融资合约: the book's contracts.
  openPage(*frame, 9, QStringLiteral("sendQueryFundReq:420921"));
  if (HasFatalFailure()) return;
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_contracts_margin"));

  // Two ticks in the selection column, then 展期申请.
  const QRect page = pageArea(*frame);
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
