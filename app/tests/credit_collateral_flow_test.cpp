// Collateral moved into the credit account as a user does it after make
// run: the demo account logs in with its credit account, the credit tab's
// tree opens 业务办理 > 担保品转入, 600036 and 100 shares are typed, the
// confirmation is accepted and the loopback gateway's book holds the 100
// shares in the credit account (the ordinary account 900). Both shipped
// skins.
#include "app/tests/credit_tab_flow.h"

namespace {

using credittest::CreditTabFlow;

const QString kConfirmTitle = QStringLiteral("^信用-担保品转入$");
const QString kNoticeTitle = QStringLiteral("^提示$");
const QString kMoved = QStringLiteral("collateral order 410427 0s 600036 100 credit 100 ordinary 900");
// The code field, from the page area's top left.
constexpr int kCodeX = 140, kCodeY = 86;

}  // namespace

TEST_P(CreditTabFlow, AConfirmedTransferInMovesTheSharesToTheCreditAccount) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);

  // 业务办理 > 担保品转入 (the group's fifth item).
  ASSERT_NO_FATAL_FAILURE(openGroupPage(*frame, 6, 11));
  desktop.saveScreenshot("e2e_credit_collateral_in_" + skin, tradeArea(*frame));

  // The code asks the ordinary account's holding; the focus moves on to
  // the quantity.
  const QPoint page = pages.topLeft();
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(page + QPoint(kCodeX, kCodeY)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600036")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockInfoReq funcid 420421"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("stock info 600036")); },
                                        kReactMs, 40));
  desktop.waitForStill(pages, 800, kReactMs);
  ASSERT_TRUE(desktop.type(QStringLiteral("100")));
  desktop.waitForStill(pages, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_collateral_in_filled_" + skin, tradeArea(*frame));

  // Return in the quantity asks the confirmation; accepted, the gateway
  // moves the shares.
  mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto confirm = desktop.waitForWindow(kConfirmTitle, kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_collateral_in_confirm_" + skin, confirm->geometry);
  EXPECT_FALSE(host.output().contains(QStringLiteral("collateral order"))) << "nothing before the confirmation";
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(kMoved); }, kReactMs, 40))
      << qPrintable(host.output().right(3000));
  EXPECT_EQ(host.output().count(QStringLiteral("collateral order")), 1);
  EXPECT_TRUE(host.waitForLog(QStringLiteral("sendSecRepaymentReq funcid 410427"), kReactMs, mark));
  const auto notice = desktop.waitForWindow(kNoticeTitle, kReactMs);
  ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(notice->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_collateral_in_done_" + skin, notice->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(kNoticeTitle, kReactMs)) << qPrintable(desktop.describeWindows());
  quit();
}

INSTANTIATE_TEST_SUITE_P(Skins, CreditTabFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
