// The credit history pages as a user meets them: the demo account logs in
// with its credit account; from the credit tab's tree 历史查询 > 历史成交
// lists the trades and "批量导出" opens the batch export, 预约与展期 >
// 预约申请查询 ticks a row and withdraws it with "撤单" (one 11360033), and 预约结果查询 opens "预约展期申请" on
// "展期", whose confirmed "展期" sends one 420620. Seen from outside:
// windows, the program's log, the screen.
#include "app/tests/credit_tab_flow.h"

namespace {

class CreditHistoryFlow : public credittest::CreditTabFlow {};

}  // namespace

TEST_F(CreditHistoryFlow, TheCreditHistoryPagesQueryWithdrawAndExtend) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pageArea = pageBody(*frame);
  const auto rowAt = [&](int index) { return treeRow(*frame, index); };
  // 历史查询 (row 9) > 历史成交.
  EXPECT_TRUE(toggleGroup(*frame, 9)) << 9;
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(rowAt(11)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQQueryReq:411513"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_history_deal"));

  // "批量导出" opens the batch export over the page; its "×" closes it again.
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 848, 595)));
  auto exporter = desktop.waitForWindow(QStringLiteral("^数据批量导出$"), kReactMs);
  ASSERT_TRUE(exporter) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(exporter->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_history_export"));
  ASSERT_TRUE(desktop.click(QPoint(exporter->geometry.right() - 16, exporter->geometry.top() + 10)));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^数据批量导出$"), kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(pageArea, 500, kReactMs);

  // 预约与展期 (row 14 under the opened group) > 预约申请查询 (row 16).
  EXPECT_TRUE(toggleGroup(*frame, 14)) << 14;
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(rowAt(16)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQQueryReq:11360032"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_pre_credit"));

  // The undecided rows are the earliest, shown last: tick Y0001, "撤单",
  // confirm; one withdrawal goes out and the result box follows.
  const QImage unticked = desktop.waitForStill(pageArea, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 418, 875)));
  ASSERT_TRUE(desktop.waitForChange(pageArea, unticked, kReactMs)) << "the row is ticked";
  desktop.waitForStill(pageArea, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_pre_credit_ticked"));
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 293, 595)));
  auto question = desktop.waitForWindow(QStringLiteral("^展期撤单$"), kReactMs);
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(question->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_pre_credit_question"), question->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendCancelReq:11360033"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  // The list comes again after the answer.
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQQueryReq:11360032"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(pageArea, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_pre_credit_cancelled"));
  EXPECT_EQ(host.log().mid(mark).count(QStringLiteral("sendCancelReq:11360033")), 1);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  desktop.waitForStill(pageArea, 500, kReactMs);

  // 预约结果查询 (row 17): "展期" of the first row opens the dialog.
  mark = host.log().size();
  const QImage reservations = desktop.waitForStill(pageArea, 300, kReactMs);
  ASSERT_TRUE(desktop.click(rowAt(17)));
  ASSERT_TRUE(desktop.waitForChange(pageArea, reservations, kReactMs));
  desktop.waitForStill(pageArea, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_reserve_result"));
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 256, 657)));
  auto dialog = desktop.waitForWindow(QStringLiteral("^预约展期申请$"), kReactMs);
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(dialog->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_reserve_extend_dialog"), dialog->geometry);
  const QPoint extend(dialog->geometry.left() + 175, dialog->geometry.top() + 325);
  // A quantity of 0 is refused before the question; 500 is asked.
  ASSERT_TRUE(desktop.click(extend));
  const auto refused = desktop.waitForWindow(QStringLiteral("^提示$"), kReactMs);
  ASSERT_TRUE(refused) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(refused->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_reserve_extend_refused"), refused->geometry);
  EXPECT_FALSE(desktop.waitForWindow(QStringLiteral("^委托确认$"), 300));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(refused->id, kReactMs));
  ASSERT_TRUE(desktop.click(QPoint(dialog->geometry.left() + 250, dialog->geometry.top() + 224)));
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(QStringLiteral("500")));
  desktop.waitForStill(dialog->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(extend));
  auto confirm = desktop.waitForWindow(QStringLiteral("^委托确认$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_reserve_extend_question"), confirm->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendExtendReq:420620"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  auto done = desktop.waitForWindow(QStringLiteral("^展期成功$"), kReactMs);
  ASSERT_TRUE(done) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(done->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_reserve_extend_done"), done->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^展期成功$"), kReactMs));
  EXPECT_EQ(host.log().mid(mark).count(QStringLiteral("sendExtendReq:420620")), 1);
  EXPECT_TRUE(desktop.waitForWindow(QStringLiteral("^预约展期申请$"), kReactMs)) << "the dialog stays open";
  ASSERT_TRUE(desktop.click(QPoint(dialog->geometry.right() - 12, dialog->geometry.top() + 10)));
  desktop.waitForNoWindow(QStringLiteral("^预约展期申请$"), kReactMs);

  ASSERT_TRUE(quitThroughQuestion(*frame));
  EXPECT_TRUE(host.waitForExit(kStartMs));
}
