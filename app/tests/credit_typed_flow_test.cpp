// What the user typed stays when the link comes back, as a user meets it
// after make run: 卖出, 600000 at a typed price, the order out while the
// gateway is held and then gone; the session's time-out says the outcome is
// unknown. A gateway on the same port again: the page asks the code again
// by itself and frees its order button. The price the user typed is still
// the one the next order carries, whatever the market's price is now.
#include "app/tests/credit_tab_flow.h"

namespace {

// The time-out comes after ten seconds; on a loaded machine a while more.
constexpr int kTimeOutMs = 60000;

using CreditTypedFlow = credittest::CreditTabFlow;

}  // namespace

TEST_F(CreditTypedFlow, ATypedPriceStaysWhenTheLinkComesBack) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect trade = tradeArea(*frame);
  const BuyForm form = buyForm(*frame);
  ASSERT_NO_FATAL_FAILURE(noteGateway());
  // 卖出, the tree's second row: its default price is the market's.
  ASSERT_NO_FATAL_FAILURE(
      fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.29"), QStringLiteral("100"), 1));
  desktop.saveScreenshot(QStringLiteral("e2e_typed_price_filled"), trade);

  // The order goes out, the gateway is held and then gone.
  int mark = orderWithTheGatewayLost(*frame);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(host.waitForLog(QStringLiteral("send outcome unknown: 420411"), kTimeOutMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_NO_FATAL_FAILURE(closeNotices(3000));

  // A gateway on the same port: the page asks again by itself and the
  // order button is live once the answer came.
  mark = host.log().size();
  ASSERT_TRUE(startGatewayAgain()) << qPrintable(gatewayOutput());
  ASSERT_NO_FATAL_FAILURE(waitForTheCodeAskedAgain(QStringLiteral("600000"), mark));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("send lock freed by a refresh: 420411"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_NO_FATAL_FAILURE(closeNotices(1000));
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_typed_price_link_back"), trade);

  // The next order carries the price typed, not the market's price of now.
  EXPECT_EQ(orderToTheNewGateway(form.order, QStringLiteral("600000"), QStringLiteral("e2e_typed_price_confirm")),
            QStringLiteral("credit order 600000 100 10.29"))
      << qPrintable(gatewayOutput());
  ASSERT_NO_FATAL_FAILURE(closeNotices(3000));
  quit();
}
