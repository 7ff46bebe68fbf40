// Requests the trading gateway refuses at once with an error answer (its
// code and words), as a user meets them after make run with the gateway's
// refusal knob: a list query and an order say the refusal straight away,
// never a time-out ten seconds on, never "result unknown".
#include <QElapsedTimer>

#include "app/tests/credit_tab_flow.h"

namespace {

using orvex::testing::VirtualDesktop;

// The refusal comes at once, the session's time-out ten seconds on: what
// shows is the gateway's text and no time-out is logged (checked below),
// and it comes well before the time-out would, however long a sanitizer
// build on a loaded machine takes to draw it.
constexpr int kBeforeTimeOutMs = 7000;

class CreditRefusalFlow : public credittest::CreditTabFlow {
 protected:
  // 标的证券's place in the tree (its group opened).
  static constexpr int kSecuritiesGroupRow = 8, kUnderlyingRow = 13;
};

}  // namespace

// 标的证券 asked for 600000, which the gateway refuses: the caption shows
// the gateway's text (state -3) long before a time-out could come, over an
// empty list.
TEST_F(CreditRefusalFlow, AListQueryShowsTheRefusalAtOnce) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_REFUSE"), QStringLiteral("420903=600000"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(toggleGroup(*frame, kSecuritiesGroupRow));
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, kUnderlyingRow)) << qPrintable(host.log().right(3000));
  ASSERT_GT(captionAfter(mark).toInt(), 0) << "the whole list" << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);

  const int out = host.output().size();
  mark = askUnderlying(*frame, QStringLiteral("600000"), underlyingQueryButton(*frame));
  QElapsedTimer clock;
  clock.start();
  const QString state = captionAfter(mark, 30000);
  const qint64 took = clock.elapsed();
  EXPECT_EQ(state.toStdString(), "-3") << "the gateway's text, not a time-out" << qPrintable(host.log().mid(mark));
  EXPECT_LT(took, kBeforeTimeOutMs) << "the refusal was shown " << took << " ms after the request";
  EXPECT_FALSE(host.output().mid(out).contains(QStringLiteral("CRtsTrader Time out")));
  desktop.waitForStill(pageArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_refusal_underlying"), tradeArea(*frame));
  quit();
}

// 买入 of 600000 refused by the gateway: one notice right after the order,
// saying the order failed, with the gateway's text and code, never the notice that the outcome is
// unknown; the form is free again and the program quits cleanly.
TEST_F(CreditRefusalFlow, ARefusedOrderSaysItWasRefused) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_REFUSE"), QStringLiteral("420411=600000"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_NO_FATAL_FAILURE(
      fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.25"), QStringLiteral("100")));
  const auto confirm = askToOrder(*frame);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("Request:sendEntrustReq420411"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));
  const auto notice = desktop.waitForWindow(QStringLiteral("^提示$"), kReactMs);
  const qint64 took = clock.elapsed();
  ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().mid(mark));
  EXPECT_LT(took, kBeforeTimeOutMs) << "the refusal's notice came " << took << " ms after the order";
  desktop.waitForStill(notice->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_refusal_order_notice"), notice->geometry);
  EXPECT_FALSE(host.log().mid(mark).contains(QStringLiteral("send outcome unknown")))
      << qPrintable(host.log().mid(mark));
  EXPECT_FALSE(host.log().mid(mark).contains(QStringLiteral("CRtsTrader Time out")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs));

  // Not locked: the order button asks again.
  desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
  ASSERT_TRUE(desktop.click(buyForm(*frame).order));
  const auto again = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(again) << "a refused order leaves the form free" << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(again->id, kReactMs));
  quit();
}

// 担保品转入 with 600036 typed, whose stock information the gateway refuses:
// the page's own query, so its caption says it, as a refusal, beside the
// page's title, and no box comes over the page.
TEST_F(CreditRefusalFlow, ARefusedCodeOfACollateralPageIsSaidInItsCaption) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_REFUSE"), QStringLiteral("420421=600036"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);
  // 业务办理 > 担保品转入.
  ASSERT_NO_FATAL_FAILURE(openGroupPage(*frame, 6, 11));

  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(pages.topLeft() + QPoint(140, 86)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600036")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockInfoReq funcid 420421"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("collateral page caption: a query failed"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pages, 800, kReactMs);
  EXPECT_TRUE(desktop.windows(QStringLiteral("^提示")).isEmpty()) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(QStringLiteral("e2e_refusal_collateral_caption"), tradeArea(*frame));
  quit();
}

// A cash repayment on 直接还款, answered while the user is on 买入 (the
// gateway held while the repayment is out): the result comes over 买入
// and names the page it is of, beside its own title.
TEST_F(CreditRefusalFlow, AnAnswerOfAPageNotInViewNamesThePage) {
  constexpr int kServiceGroupRow = 6, kRepaymentRow = 7, kBuyRow = 0;
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);
  ASSERT_TRUE(toggleGroup(*frame, kServiceGroupRow)) << "业务办理 opens";
  int mark = host.output().size();
  ASSERT_TRUE(desktop.click(treeRow(*frame, kRepaymentRow)));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("amount due"); }, kReactMs, 40))
      << qPrintable(host.output().mid(mark)) << qPrintable(host.log().right(3000));
  desktop.waitForStill(pages, 800, kReactMs);

  // 1000.00, Return to the button, Return asks; accepted with the gateway held.
  ASSERT_TRUE(desktop.click(pages.topLeft() + QPoint(190, 139)));
  ASSERT_TRUE(desktop.type(QStringLiteral("1000.00")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  desktop.waitForStill(pages, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^还款$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  ASSERT_NO_FATAL_FAILURE(holdGateway());
  mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_TRUE(host.waitForLog(QStringLiteral("sendCashRepaymentReq funcid 420417"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  EXPECT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));

  // The user goes on to 买入; the gateway answers.
  const QImage repayment = desktop.waitForStill(pages, 300, kReactMs);
  ASSERT_TRUE(desktop.click(treeRow(*frame, kBuyRow)));
  ASSERT_TRUE(desktop.waitForChange(pages, repayment, kReactMs)) << "买入 in view";
  releaseGateway();
  const auto outcome = desktop.waitForWindow(QStringLiteral("^还款结果 - 直接还款$"), kStartMs);
  ASSERT_TRUE(outcome) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(outcome->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_notice_of_a_page_not_in_view"), outcome->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(outcome->id, kReactMs));
  quit();
}
