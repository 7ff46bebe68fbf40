// The credit funds pages as a user meets them after make run: the demo
// account logs in with its credit account, the credit tab's tree opens the
// asset-liability sheet (filled from the loopback gateway's credit book)
// and the short-selling reservation, where a reservation of 600000 typed
// in is declined once (the gateway hears nothing) and then confirmed (the
// gateway files it). Both shipped skins.
#include "app/tests/credit_tab_flow.h"

namespace {

using credittest::CreditTabFlow;

const QString kConfirmTitle = QStringLiteral("^委托确认$");
const QString kNoticeTitle = QStringLiteral("^提示$");
const QString kReserved = QStringLiteral("reservation 600000 600");
// The reservation page's fields, from the page area's top left.
constexpr int kCodeX = 258, kCodeY = 86;
constexpr int kStatementX = 114, kStatementY = 377;
constexpr int kConfirmX = 258, kConfirmY = 431;

}  // namespace

TEST_P(CreditTabFlow, TheSheetShowsTheBookAndAConfirmedReservationReachesTheGateway) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);

  // 当日查询 > 资产负债 (the group's third item).
  ASSERT_TRUE(toggleGroup(*frame, 7)) << "当日查询 opens";
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, 10)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryBalanceSheetReq fundid 120000889"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pages, 800, kReactMs);
  desktop.saveScreenshot("e2e_credit_balance_" + skin, tradeArea(*frame));
  ASSERT_TRUE(toggleGroup(*frame, 7)) << "当日查询 closes";

  // 预约与展期 > 预约融券.
  ASSERT_NO_FATAL_FAILURE(openGroupPage(*frame, 10, 11));
  desktop.saveScreenshot("e2e_credit_pre_apply_" + skin, tradeArea(*frame));

  // The code: 420421 and 420903 answer; the focus moves to the quantity.
  const QPoint page = pages.topLeft();
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(page + QPoint(kCodeX, kCodeY)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryUnderlying funcid 420903"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pages, 800, kReactMs);
  ASSERT_TRUE(desktop.type(QStringLiteral("600")));
  ASSERT_TRUE(desktop.click(page + QPoint(kStatementX, kStatementY)));
  desktop.waitForStill(pages, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_pre_apply_filled_" + skin, tradeArea(*frame));

  // Declined: nothing reaches the gateway.
  ASSERT_TRUE(desktop.click(page + QPoint(kConfirmX, kConfirmY)));
  auto confirm = desktop.waitForWindow(kConfirmTitle, kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_pre_apply_confirm_" + skin, confirm->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForNoWindow(kConfirmTitle, kReactMs)) << qPrintable(desktop.describeWindows());
  orvex::testing::settle(1500);
  EXPECT_FALSE(host.output().contains(QStringLiteral("reservation "))) << qPrintable(host.output().right(2000));

  // Confirmed: the gateway files it and the serial number shows.
  ASSERT_TRUE(desktop.click(page + QPoint(kConfirmX, kConfirmY)));
  confirm = desktop.waitForWindow(kConfirmTitle, kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(kReserved); }, kReactMs, 40))
      << qPrintable(host.output().right(3000));
  EXPECT_EQ(host.output().count(QStringLiteral("reservation ")), 1);
  const auto notice = desktop.waitForWindow(kNoticeTitle, kReactMs);
  ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(notice->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_pre_apply_done_" + skin, notice->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(kNoticeTitle, kReactMs)) << qPrintable(desktop.describeWindows());
  quit();
}

INSTANTIATE_TEST_SUITE_P(Skins, CreditTabFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
