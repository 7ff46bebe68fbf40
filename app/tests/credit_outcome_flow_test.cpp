// Requests that change the account, as a user meets a gateway too slow to
// answer them within the session's ten seconds (ORVEX_GATEWAY_FUNC_DELAY
// holds the answer back longer, after the gateway carried the request
// out): the page says the outcome is unknown and how to check it, asks
// its query again, and the form sends nothing more, changed or not, until
// a refresh (the trade window's 刷新) has answered; then it asks again
// before it sends.
// One page per test: the order, the cancel, the bank transfer, the
// collateral transfer, the reservation, the subscription, the cash
// repayment and the contract extension. Seen from outside: windows, the
// gateway's lines, the log, the screen (each page's notice is kept as a
// screenshot).
#include "app/tests/credit_tab_flow.h"

namespace {

using orvex::testing::VirtualDesktop;

// Longer than the session's time-out.
const QString kLate = QStringLiteral("12500");
// The time-out comes after ten seconds; on a loaded machine a while more.
constexpr int kTimeOutMs = 60000;
// A press that must bring no window and send nothing: a little while.
constexpr int kQuietMs = 2000;

class CreditOutcomeFlow : public credittest::CreditTabFlow {
 protected:
  // The gateway answers `funcid` late, after carrying it out.
  void answerLate(const char* funcid) {
    host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_FUNC_DELAY"), QLatin1String(funcid) + '=' + kLate);
  }
  int lines(const QString& text, int from = 0) const { return host.output().mid(from).count(text); }
  // The notice of the time-out: kept as `shot`, then closed with Return.
  void unknownOutcome(const QString& title, const QString& shot) {
    const auto notice = desktop.waitForWindow(title, kTimeOutMs);
    ASSERT_TRUE(notice) << "the time-out's notice" << qPrintable(desktop.describeWindows())
                        << qPrintable(host.log().right(3000));
    desktop.waitForStill(notice->geometry, 500, kReactMs);
    desktop.saveScreenshot(shot, notice->geometry);
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs)) << qPrintable(desktop.describeWindows());
  }
  // A press of the locked form: no window comes, nothing goes.
  void pressIsRefused(const QPoint& at, const QString& sent, int from) {
    const QList<unsigned long> known = desktop.windowIds();
    ASSERT_TRUE(desktop.click(at));
    EXPECT_FALSE(desktop.waitForNewWindow(known, kQuietMs)) << "no confirmation for a second request"
                                                            << qPrintable(desktop.describeWindows());
    EXPECT_EQ(lines(sent, from), 0) << "nothing sent again on the time-out" << qPrintable(host.output().mid(from));
  }
  // The trade window's 刷新: the page's refresh, and the form freed once
  // it answered (the log says so, naming the request).
  void refreshFrees(const VirtualDesktop::Window& frame, const QString& funcid) {
    const int mark = host.log().size();
    const QRect trade = tradeArea(frame);
    ASSERT_TRUE(desktop.click(QPoint(trade.right() - 48, trade.top() + 78)));
    ASSERT_TRUE(host.waitForLog(QStringLiteral("send lock freed by a refresh: ") + funcid, kReactMs, mark))
        << qPrintable(host.log().mid(mark));
    desktop.waitForStill(QRect(QPoint(0, 0), desktop.size()), 500, kReactMs);
  }
  // The confirmation `title` of a form that may send again, declined.
  void confirmationComes(const QString& title) {
    const auto confirm = desktop.waitForWindow(title, kReactMs);
    ASSERT_TRUE(confirm) << "the changed form asks again" << qPrintable(desktop.describeWindows());
    desktop.waitForStill(confirm->geometry, 300, kReactMs);
    ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
    ASSERT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));
  }
};

}  // namespace

// The credit tab's 买入: an order of 600000 whose answer comes too late.
TEST_F(CreditOutcomeFlow, AnOrderThatTimesOutIsUnknownAndTheFormSendsNoSecondOrder) {
  answerLate("420411");
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect trade = tradeArea(*frame);
  const BuyForm form = buyForm(*frame);
  ASSERT_NO_FATAL_FAILURE(
      fillBuyForm(*frame, QStringLiteral("600000"), QStringLiteral("10.25"), QStringLiteral("200")));
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_order_filled"), trade);
  ASSERT_TRUE(desktop.click(form.order));
  auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  int out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(outputSays(QStringLiteral("credit order 600000 200 10.25"), out)) << qPrintable(host.output().mid(out));
  ASSERT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));

  // Ten seconds on: unknown, and today's orders asked again.
  const int asked = out;
  ASSERT_NO_FATAL_FAILURE(unknownOutcome(QStringLiteral("^提示$"), QStringLiteral("e2e_outcome_order_notice")));
  EXPECT_TRUE(outputSays(QStringLiteral("today orders 420510"), asked)) << "the page's orders asked again"
                                                                       << qPrintable(host.output().mid(asked));
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_order_locked"), trade);

  // The order button again, and Return in the quantity: no second order.
  out = host.output().size();
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(form.order, QStringLiteral("credit order "), out));
  const QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.click(form.quantity));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_FALSE(desktop.waitForNewWindow(known, kQuietMs)) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(lines(QStringLiteral("credit order "), out), 0) << qPrintable(host.output().mid(out));

  // A changed quantity frees nothing either.
  ASSERT_TRUE(desktop.click(form.quantity));
  ASSERT_TRUE(desktop.key(QStringLiteral("End")));
  ASSERT_TRUE(desktop.type(QStringLiteral("0")));
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(form.order, QStringLiteral("credit order "), out));
  // 刷新: the page asked again; once that answered, the form asks before it sends.
  ASSERT_NO_FATAL_FAILURE(refreshFrees(*frame, QStringLiteral("420411")));
  ASSERT_TRUE(desktop.click(form.order));
  ASSERT_NO_FATAL_FAILURE(confirmationComes(QStringLiteral("^委托$")));
  EXPECT_EQ(lines(QStringLiteral("credit order "), out), 0);
  quit();
}

// The credit tab's 撤单: 全撤 of the book's pending order, answered too late.
TEST_F(CreditOutcomeFlow, ACancelThatTimesOutIsUnknownAndNoCancelGoesUntilARefresh) {
  answerLate("420413");
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect page = pageBody(*frame);
  int out = host.output().size();
  ASSERT_TRUE(openPage(*frame, 2)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(outputSays(QStringLiteral("today orders 420414 1 "), out)) << qPrintable(host.output().mid(out));
  desktop.waitForStill(page, 800, kReactMs);
  const QPoint cancelAll(page.left() + 85, page.top() + 47);

  ASSERT_TRUE(desktop.click(cancelAll));
  const auto question = desktop.waitForWindow(QStringLiteral("^撤单$"), kReactMs);
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(question->geometry, 300, kReactMs);
  out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(outputSays(QStringLiteral("cancel credit order 800002"), out));
  // The result box has the page's title, as the question had.
  ASSERT_TRUE(desktop.waitForWindowGone(question->id, kReactMs)) << "the question put away";
  const auto box = desktop.waitForWindow(QStringLiteral("^撤单$"), kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  // The time-out: its line in the box, and the orders asked again at once.
  ASSERT_TRUE(outputSays(QStringLiteral("today orders 420414"), out, kTimeOutMs))
      << "the cancelable orders asked again after the time-out" << qPrintable(host.output().mid(out));
  desktop.waitForStill(box->geometry, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_cancel_notice"), box->geometry);
  ASSERT_TRUE(desktop.click(QPoint(box->geometry.center().x(), box->geometry.bottom() - 16)));
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_cancel_locked"), tradeArea(*frame));

  // 全撤 again: not even asked.
  out = host.output().size();
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(cancelAll, QStringLiteral("cancel credit order"), out));
  // The user's refresh: the page lists what the gateway holds, and 全撤 asks again.
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(QPoint(page.right() - 30, page.top() + 12)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420414"), kReactMs, mark))
      << "刷新" << qPrintable(host.log().mid(mark));
  desktop.waitForStill(page, 800, kReactMs);
  ASSERT_TRUE(desktop.click(cancelAll));
  ASSERT_NO_FATAL_FAILURE(confirmationComes(QStringLiteral("^撤单$")));
  EXPECT_EQ(lines(QStringLiteral("cancel credit order"), out), 0);
  quit();
}

// 业务办理 > 银证转账: 100.00 from the bank, answered too late.
TEST_F(CreditOutcomeFlow, ATransferThatTimesOutIsUnknownAndIsNotRepeatedUntilARefreshAnswered) {
  answerLate("410605");
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(toggleGroup(*frame, 6)) << "业务办理 opens";
  int out = host.output().size();
  ASSERT_TRUE(desktop.click(treeRow(*frame, 12)));
  ASSERT_TRUE(outputSays(QStringLiteral("credit funds"), out)) << qPrintable(host.output().mid(out));
  const QRect trade = tradeArea(*frame);
  desktop.waitForStill(trade, 1000, kReactMs);
  const QPoint corner = fromLeft(*frame, 218, 545);
  const QPoint amount = corner + QPoint(180, 183), transfer = corner + QPoint(182, 245);

  ASSERT_TRUE(desktop.click(amount));
  ASSERT_TRUE(desktop.type(QStringLiteral("100.00")));
  ASSERT_TRUE(desktop.click(transfer));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(outputSays(QStringLiteral("bank transfer 1 100.00"), out));
  ASSERT_NO_FATAL_FAILURE(unknownOutcome(QStringLiteral("^转账应答$"), QStringLiteral("e2e_outcome_transfer_notice")));
  EXPECT_TRUE(outputSays(QStringLiteral("today transfers"), out)) << "today's transfers asked";
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_transfer_locked"), trade);

  out = host.output().size();
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(transfer, QStringLiteral("bank transfer"), out));
  // The amount changed by the user frees nothing; 刷新, once answered, does.
  ASSERT_TRUE(desktop.click(amount));
  ASSERT_TRUE(desktop.key(QStringLiteral("End")));
  ASSERT_TRUE(desktop.type(QStringLiteral("5")));
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(transfer, QStringLiteral("bank transfer"), out));
  ASSERT_NO_FATAL_FAILURE(refreshFrees(*frame, QStringLiteral("410605")));
  ASSERT_TRUE(desktop.click(transfer));
  ASSERT_NO_FATAL_FAILURE(confirmationComes(QStringLiteral("^委托$")));
  EXPECT_EQ(lines(QStringLiteral("bank transfer"), out), 0);
  quit();
}

// 业务办理 > 担保品转入: 100 shares of 600036, answered too late.
TEST_F(CreditOutcomeFlow, ACollateralTransferThatTimesOutIsUnknownAndIsNotRepeated) {
  answerLate("410427");
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);
  ASSERT_NO_FATAL_FAILURE(openGroupPage(*frame, 6, 11));  // 业务办理 > 担保品转入
  const QPoint code = pages.topLeft() + QPoint(140, 86);
  ASSERT_TRUE(desktop.click(code));
  int out = host.output().size();
  ASSERT_TRUE(desktop.type(QStringLiteral("600036")));
  ASSERT_TRUE(outputSays(QStringLiteral("stock info 600036"), out));
  desktop.waitForStill(pages, 800, kReactMs);
  ASSERT_TRUE(desktop.type(QStringLiteral("100")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^信用-担保品转入$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(outputSays(QStringLiteral("collateral order 410427"), out));
  ASSERT_NO_FATAL_FAILURE(unknownOutcome(QStringLiteral("^提示$"), QStringLiteral("e2e_outcome_collateral_notice")));
  EXPECT_TRUE(outputSays(QStringLiteral("today orders 420510"), out)) << "the container's orders asked again";
  desktop.waitForStill(pages, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_collateral_locked"), tradeArea(*frame));

  // Return in the quantity, as before: nothing.
  out = host.output().size();
  const QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.click(code + QPoint(0, 70)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_FALSE(desktop.waitForNewWindow(known, kQuietMs)) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(lines(QStringLiteral("collateral order"), out), 0);
  quit();
}

// 预约与展期 > 预约融券: 600 of 600000, answered too late.
TEST_F(CreditOutcomeFlow, AReservationThatTimesOutIsUnknownAndIsNotFiledTwice) {
  answerLate("11360031");
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);
  ASSERT_NO_FATAL_FAILURE(openGroupPage(*frame, 10, 11));  // 预约与展期 > 融券预约
  const QPoint page = pages.topLeft();
  const QPoint confirmButton = page + QPoint(258, 431);
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(page + QPoint(258, 86)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryUnderlying funcid 420903"), kReactMs, mark));
  desktop.waitForStill(pages, 800, kReactMs);
  ASSERT_TRUE(desktop.type(QStringLiteral("600")));
  ASSERT_TRUE(desktop.click(page + QPoint(114, 377)));
  ASSERT_TRUE(desktop.click(confirmButton));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^委托确认$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  int out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(outputSays(QStringLiteral("reservation 600000 600"), out));
  ASSERT_NO_FATAL_FAILURE(unknownOutcome(QStringLiteral("^提示$"), QStringLiteral("e2e_outcome_reservation_notice")));
  desktop.waitForStill(pages, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_reservation_locked"), tradeArea(*frame));
  out = host.output().size();
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(confirmButton, QStringLiteral("reservation "), out));
  quit();
}

// 业务办理 > 新股申购: 1000 of the ChiNext issue 301101, answered too late.
TEST_F(CreditOutcomeFlow, ASubscriptionThatTimesOutIsUnknownAndIsNotRepeated) {
  answerLate("420411");
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(toggleGroup(*frame, 6));
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(treeRow(*frame, 13)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqCanBuy"), kReactMs, mark));
  const QRect page = pageBody(*frame);
  desktop.waitForStill(page, 1000, kReactMs);
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(page.topLeft() + QPoint(443, 110)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqCanBuy"), kReactMs, mark));
  desktop.waitForStill(page, 800, kReactMs);
  const QPoint quantity = page.topLeft() + QPoint(125, 211);
  ASSERT_TRUE(desktop.click(quantity));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(QStringLiteral("1000")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  auto confirm = desktop.waitForNewWindow({frame->id}, kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  int out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(outputSays(QStringLiteral("ipo subscription 301101 1000"), out));
  mark = host.log().size();
  ASSERT_NO_FATAL_FAILURE(unknownOutcome(QStringLiteral("^委托$"), QStringLiteral("e2e_outcome_subscription_notice")));
  EXPECT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqTodayStockInfo"), kReactMs, mark)) << "today's issues again";
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_subscription_locked"), tradeArea(*frame));

  // The quantity's Return, twice as before: nothing.
  out = host.output().size();
  const QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.click(quantity));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_FALSE(desktop.waitForNewWindow(known, kQuietMs)) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(lines(QStringLiteral("ipo subscription"), out), 0);
  quit();
}

// 业务办理 > 直接还款: 1000.00, answered too late (this page said so before).
TEST_F(CreditOutcomeFlow, ARepaymentThatTimesOutIsUnknownAndTheFormWaits) {
  answerLate("420417");
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(toggleGroup(*frame, 6)) << "业务办理 opens";
  int out = host.output().size();
  ASSERT_TRUE(desktop.click(treeRow(*frame, 7)));
  ASSERT_TRUE(outputSays(QStringLiteral("amount due"), out));
  const QRect trade = tradeArea(*frame);
  desktop.waitForStill(trade, 1000, kReactMs);
  const QRect pages = pageArea(*frame);
  const QPoint amount = pages.topLeft() + QPoint(190, 139);
  ASSERT_TRUE(desktop.click(amount));
  ASSERT_TRUE(desktop.type(QStringLiteral("1000.00")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^还款$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(outputSays(QStringLiteral("repayment 420417 1000.00"), out));
  ASSERT_NO_FATAL_FAILURE(unknownOutcome(QStringLiteral("^还款$"), QStringLiteral("e2e_outcome_repayment_notice")));
  EXPECT_TRUE(outputSays(QStringLiteral("amount due"), out)) << "what is owed now";
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_repayment_locked"), trade);
  // 还款确认 and Return in the amount: nothing, not even the empty amount's notice.
  out = host.output().size();
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(amount + QPoint(0, 32), QStringLiteral("repayment 420417"), out));
  const QList<unsigned long> known = desktop.windowIds();
  ASSERT_TRUE(desktop.click(amount));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  EXPECT_FALSE(desktop.waitForNewWindow(known, kQuietMs)) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(lines(QStringLiteral("repayment 420417"), out), 0);
  quit();
}

// 合约与证券 > 融资合约: R0000002 ticked and 展期申请 pressed, answered too
// late. Its line says the outcome is unknown, the list comes again from
// the top, and neither a press nor a new tick and press sends a second
// application: the gateway receives one.
TEST_F(CreditOutcomeFlow, AnExtensionThatTimesOutIsUnknownAndIsNotAppliedForTwice) {
  answerLate("420434");
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(toggleGroup(*frame, 8)) << "合约与证券 opens";
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(treeRow(*frame, 9)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryFundReq:420921"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  const QRect page = pageBody(*frame);
  desktop.waitForStill(page, 800, kReactMs);
  const QPoint second(page.left() + 33, page.top() + 113 + 31), extend(page.left() + 31, page.top() + 48);
  const QImage unticked = desktop.grab(page);
  ASSERT_TRUE(desktop.click(second));
  ASSERT_TRUE(desktop.waitForChange(page, unticked, kReactMs)) << "R0000002 ticks";
  desktop.waitForStill(page, 300, kReactMs);
  int out = host.output().size();
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(extend));
  const auto box = desktop.waitForWindow(QStringLiteral("^融资展期$"), kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(outputSays(QStringLiteral("extend contract R0000002"), out));
  const int applied = host.output().size();
  // The time-out: the box gets its line; the outcome is unknown, the list
  // comes again, the button is locked.
  const QImage waiting = desktop.waitForStill(box->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.waitForChange(box->geometry, waiting, kTimeOutMs)) << "the time-out's line";
  EXPECT_TRUE(host.waitForLog(QStringLiteral("send outcome unknown: 420434"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  EXPECT_TRUE(host.waitForLog(QStringLiteral("sendQueryFundReq:420921"), kReactMs, mark)) << "the list again";
  desktop.waitForStill(box->geometry, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_extension_notice"), box->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_outcome_extension_locked"), tradeArea(*frame));

  // 展期申请 again, then R0000002 ticked again and 展期申请: nothing goes.
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(extend, QStringLiteral("extend contract "), applied));
  ASSERT_TRUE(desktop.click(second));
  desktop.waitForStill(page, 300, kReactMs);
  ASSERT_NO_FATAL_FAILURE(pressIsRefused(extend, QStringLiteral("extend contract "), applied));
  EXPECT_EQ(host.output().mid(out).count(QStringLiteral("extend contract ")), 1) << "one application at the gateway";
  EXPECT_EQ(host.log().mid(mark).count(QStringLiteral("sendExtendReq420434")), 1);
  quit();
}
