// 可买 asked again when the gateway comes back, as a user meets it after
// make run: 买入, 600000 typed with a price; the gateway killed and another
// one started on its port with other amounts. The page asks again by
// itself, 可买 of the code included: 全仓 sizes the next order from the new
// gateway's maximum, not from the one shown before the link was lost.
#include "app/tests/credit_tab_flow.h"

namespace {

// The new gateway's maximum quantity of every code.
constexpr int kNewMaximum = 4300;

using CreditReaskFlow = credittest::CreditTabFlow;

}  // namespace

TEST_F(CreditReaskFlow, TheMaximumIsAskedAgainWhenTheGatewayComesBack) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect trade = tradeArea(*frame);
  const BuyForm form = buyForm(*frame);
  ASSERT_NO_FATAL_FAILURE(noteGateway());
  ASSERT_NO_FATAL_FAILURE(
      fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.29"), QStringLiteral("100")));
  desktop.saveScreenshot(QStringLiteral("e2e_reask_filled"), trade);

  // The gateway gone (kill -9), then another on its port.
  holdGateway();
  ASSERT_NO_FATAL_FAILURE(loseHeldGateway());
  const int mark = host.log().size();
  ASSERT_TRUE(startGatewayAgain({QStringLiteral("ORVEX_GATEWAY_FIELD_TEXTS=420410=maxstkqty:%1").arg(kNewMaximum)}))
      << qPrintable(gatewayOutput());
  ASSERT_NO_FATAL_FAILURE(waitForTheCodeAskedAgain(QStringLiteral("600000"), mark));
  // Its answer asks for the maximum.
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryCanBuyReq420410"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_NO_FATAL_FAILURE(closeNotices(1000));
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_reask_link_back"), trade);

  // 全仓, then the order: its quantity is the new maximum.
  ASSERT_TRUE(desktop.click(trade.topLeft() + QPoint(285, 249)));
  desktop.waitForStill(trade, 500, kReactMs);
  EXPECT_EQ(orderToTheNewGateway(form.order, QStringLiteral("600000"), QStringLiteral("e2e_reask_confirm")),
            QStringLiteral("credit order 600000 %1 10.29").arg(kNewMaximum))
      << qPrintable(gatewayOutput());
  ASSERT_NO_FATAL_FAILURE(closeNotices(3000));
  quit();
}
