// A cash repayment as a user makes it: the demo account logs in with its
// credit account, the credit tab's tree opens "直接还款", the amount
// 1000.00 is typed, Return moves to the confirm button, Return asks, the
// confirmation is accepted; the gateway's credit book owes 1000.00 less
// financing and the amount due the page asks again is 1000.00 lower. Seen
// from outside: windows, the log, the gateway's lines, the screen.
#include <QRegularExpression>

#include "app/tests/credit_tab_flow.h"

namespace {

constexpr int kServiceGroupRow = 6;  // 业务办理
constexpr int kRepaymentRow = 7;     // its "直接还款"
// The amount field from the page area's top left.
const QPoint kAmountField(190, 139);
// The amount due's line ("还款金额:<amount>").
const QPoint kDueLabel(10, 182);

struct Due {
  double amount = -1, financing = -1;
};
// The last "amount due <fpaybal> financing <balance>" line of the gateway.
Due lastDue(const QString& output) {
  Due due;
  QRegularExpressionMatchIterator it =
      QRegularExpression(QStringLiteral("amount due ([0-9.]+) financing ([0-9.]+)")).globalMatch(output);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    due = {m.captured(1).toDouble(), m.captured(2).toDouble()};
  }
  return due;
}

class CreditRepayFlow : public credittest::CreditTabFlow {};

}  // namespace

TEST_F(CreditRepayFlow, AConfirmedCashRepaymentLowersTheDebtAndTheAmountDue) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect trade = tradeArea(*frame);

  // 业务办理 > 直接还款: the page asks the amount due and the contracts.
  ASSERT_TRUE(toggleGroup(*frame, kServiceGroupRow)) << "the group opens";
  int mark = host.output().size();
  ASSERT_TRUE(desktop.click(treeRow(*frame, kRepaymentRow)));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("amount due"); }, kReactMs, 40))
      << qPrintable(host.output().mid(mark)) << qPrintable(host.log().right(3000));
  desktop.waitForStill(trade, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_repayment_page"));
  const Due before = lastDue(host.output());
  ASSERT_GT(before.financing, 1000) << qPrintable(host.output().right(2000));
  const QRect pages = pageArea(*frame);
  const QRect dueLabel(pages.topLeft() + kDueLabel, QSize(200, 26));
  const QImage dueBefore = desktop.waitForStill(dueLabel, 300, kReactMs);

  // The amount typed; Return to the confirm button; Return asks.
  ASSERT_TRUE(desktop.click(pages.topLeft() + kAmountField));
  ASSERT_TRUE(desktop.type(QStringLiteral("1000.00")));
  desktop.waitForStill(trade, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_repayment_amount"), trade);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  desktop.waitForStill(trade, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^还款$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_repayment_confirm"), confirm->geometry);
  mark = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));

  // The result; once it is closed the page asks again.
  const auto outcome = desktop.waitForWindow(QStringLiteral("^还款结果$"), kStartMs);
  ASSERT_TRUE(outcome) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  desktop.waitForStill(outcome->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_repayment_done"), outcome->geometry);
  EXPECT_TRUE(host.output().mid(mark).contains(QStringLiteral("repayment 420417 1000.00")))
      << qPrintable(host.output().mid(mark));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(outcome->id, kReactMs));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("amount due"); }, kReactMs, 40))
      << qPrintable(host.output().mid(mark));
  const Due after = lastDue(host.output());
  EXPECT_NEAR(after.financing, before.financing - 1000, 0.001);
  EXPECT_NEAR(after.amount, before.amount - 1000, 0.001);
  desktop.waitForStill(trade, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_repayment_after"));
  EXPECT_NE(desktop.waitForStill(dueLabel, 300, kReactMs), dueBefore) << "the amount due shown changed";

  quit();
}
