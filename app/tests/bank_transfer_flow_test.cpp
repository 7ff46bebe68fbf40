// A bank-to-securities transfer as a user makes it: the demo account logs
// in with its credit account, the credit tab's tree opens "银证转账", the
// amount 100.00 is typed and the transfer confirmed; the gateway's credit
// book holds 100.00 more and today's transfers list it. Seen from outside:
// windows, the log, the gateway's lines, the screen. Then the other way,
// from the securities account to the bank, which sends the fund password
// encoded: with the encoder make run ships it goes and the form is emptied;
// from a folder without the encoder the page refuses before sending.
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/tests/credit_tab_flow.h"
#include "testing/app_folder.h"

namespace {

// The credit tree's rows in the maximised frame, and the page's widgets
// from the page's top-left corner.
constexpr int kServiceGroupRow = 6;  // 业务办理
constexpr int kTransferRow = 12;     // its "银证转账"
const QPoint kPageCorner(218, 545);
const QPoint kAmountField(180, 183);
const QPoint kTransferButton(182, 245);
const QPoint kTodayItem(483, 17);
const QPoint kFundItem(373, 17);
// The form of 券商转银行.
const QPoint kToBankTab(175, 54);
const QPoint kToBankAmount(183, 183);
const QPoint kFundPassword(183, 212);
const QPoint kToBankButton(182, 270);
// 查询 beside the bank balance, the history's item, and the result count
// right of the items.
const QPoint kBalanceQuery(294, 215);
const QPoint kHistoryItem(600, 17);
const QRect kResultLabel(690, 5, 300, 28);
// The side menu's 独立交易 on the maximised frame; in the standalone window,
// from its top left, the result tabs' row, the tabs with the row below
// them, and the side menu's 刷新.
const QPoint kFloat(1232, 721);
const QRect kFloatingTabs(560, 63, 330, 26);
const QRect kFloatingHead(556, 61, 340, 62);
const QPoint kFloatingRefresh(952, 100);

// The last "credit funds <balance>" line of the gateway.
QString lastFunds(const QString& output) {
  QString funds;
  QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("credit funds ([0-9.]+)")).globalMatch(output);
  while (it.hasNext()) funds = it.next().captured(1);
  return funds;
}

using orvex::testing::VirtualDesktop;

class BankTransferFlow : public credittest::CreditTabFlow {
 protected:
  // On the credit tab: 银证转账 open on its 券商转银行 form, 50.00 and the
  // fund password typed; the page's corner.
  // On the credit tab: 银证转账 open, its funds shown; the page's corner.
  std::optional<QPoint> openTransferPage(const VirtualDesktop::Window& frame) {
    EXPECT_TRUE(toggleGroup(frame, kServiceGroupRow)) << "the group opens";
    const int mark = host.output().size();
    EXPECT_TRUE(desktop.click(treeRow(frame, kTransferRow)));
    EXPECT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("credit funds"); },
                                          kReactMs, 40))
        << "the page asks for the funds" << qPrintable(host.output().mid(mark));
    desktop.waitForStill(tradeArea(frame), 1000, kReactMs);
    if (HasFailure()) return std::nullopt;
    return fromLeft(frame, kPageCorner.x(), kPageCorner.y());
  }
  std::optional<QPoint> fillToBank(const VirtualDesktop::Window& frame) {
    const auto opened = openTransferPage(frame);
    if (!opened) return std::nullopt;
    const QPoint corner = *opened;
    const QRect trade = tradeArea(frame);
    const QImage before = desktop.grab(trade);
    EXPECT_TRUE(desktop.click(corner + kToBankTab));
    EXPECT_TRUE(desktop.waitForChange(trade, before, kReactMs)) << "the 券商转银行 form";
    desktop.waitForStill(trade, 500, kReactMs);
    EXPECT_TRUE(desktop.click(corner + kToBankAmount));
    EXPECT_TRUE(desktop.type(QStringLiteral("50.00")));
    EXPECT_TRUE(desktop.click(corner + kFundPassword));
    EXPECT_TRUE(desktop.type(QStringLiteral("135790")));
    desktop.waitForStill(trade, 300, kReactMs);
    if (HasFailure()) return std::nullopt;
    return corner;
  }
  void quit(const VirtualDesktop::Window& frame) {
    EXPECT_TRUE(quitThroughQuestion(frame)) << qPrintable(desktop.describeWindows());
    EXPECT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
    EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
  }
  // The same, and nothing the sanitizers or a crash would have printed.
  void quitCleanly(const VirtualDesktop::Window& frame) {
    ASSERT_TRUE(quitThroughQuestion(frame)) << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
    for (const char* sign : {"AddressSanitizer", "runtime error", "Segmentation fault", "Aborted"})
      EXPECT_FALSE(host.output().contains(QLatin1String(sign))) << sign << qPrintable(host.output().right(8000));
  }
  // How many of the history's pages were asked for.
  int historyAsked() const { return host.log().count(QStringLiteral("CBankTransfer-OnReqBankTransfer")); }
};

}  // namespace

TEST_F(BankTransferFlow, ABankTransferTypedAndConfirmedMovesTheMoneyAndShowsToday) {
  auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));

  // 信用交易, 业务办理, 银证转账: the page asks for the credit funds.
  ASSERT_NO_FATAL_FAILURE(openCreditTab(frame));
  const QRect tradeArea = CreditTabFlow::tradeArea(*frame);
  ASSERT_TRUE(toggleGroup(*frame, kServiceGroupRow)) << "the group opens";
  int mark = host.output().size();
  ASSERT_TRUE(desktop.click(treeRow(*frame, kTransferRow)));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("today transfers") ||
                                                     host.output().mid(mark).contains("credit funds"); },
                                        kReactMs, 40))
      << qPrintable(host.output().mid(mark)) << qPrintable(host.log().right(3000));
  desktop.waitForStill(tradeArea, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_page"));
  const QString fundsBefore = lastFunds(host.output());
  ASSERT_FALSE(fundsBefore.isEmpty()) << qPrintable(host.output().right(2000));

  // The amount, typed; 转账; the confirmation accepted with Return.
  const QPoint corner = fromLeft(*frame, kPageCorner.x(), kPageCorner.y());
  ASSERT_TRUE(desktop.click(corner + kAmountField));
  ASSERT_TRUE(desktop.type(QStringLiteral("100.00")));
  desktop.waitForStill(tradeArea, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_amount"), tradeArea);
  ASSERT_TRUE(desktop.click(corner + kTransferButton));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_confirm"), confirm->geometry);
  mark = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto outcome = desktop.waitForWindow(QStringLiteral("^转账应答$"), kStartMs);
  ASSERT_TRUE(outcome) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  desktop.waitForStill(outcome->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_done"), outcome->geometry);
  EXPECT_TRUE(host.output().mid(mark).contains(QStringLiteral("bank transfer 1 100.00")))
      << qPrintable(host.output().mid(mark));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(outcome->id, kReactMs));

  // 当日转账查询 lists it; 资金查询 shows the book's new balance.
  mark = host.output().size();
  const QImage before = desktop.waitForStill(tradeArea, 300, kReactMs);
  ASSERT_TRUE(desktop.click(corner + kTodayItem));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("today transfers 1"); },
                                        kReactMs, 40))
      << qPrintable(host.output().mid(mark));
  ASSERT_TRUE(desktop.waitForChange(tradeArea, before, kReactMs)) << "the today page shows";
  desktop.waitForStill(tradeArea, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_today"));
  mark = host.output().size();
  ASSERT_TRUE(desktop.click(corner + kFundItem));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("credit funds"); }, kReactMs,
                                        40));
  EXPECT_DOUBLE_EQ(lastFunds(host.output()).toDouble(), fundsBefore.toDouble() + 100);
  desktop.waitForStill(tradeArea, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_funds"));

  EXPECT_TRUE(quitThroughQuestion(*frame)) << qPrintable(desktop.describeWindows());
  EXPECT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(4000));
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
}

// make run's folder carries the stand-in encoder: the transfer goes with
// the fund password, and the form is emptied, so that one more press asks
// for an amount instead of sending the transfer again.
TEST_F(BankTransferFlow, ATransferToTheBankGoesWithTheShippedEncoderAndEmptiesTheForm) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const auto corner = fillToBank(*frame);
  ASSERT_TRUE(corner);
  const QRect trade = tradeArea(*frame);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_to_bank_filled"), trade);
  ASSERT_TRUE(desktop.click(*corner + kToBankButton));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(2000));
  desktop.waitForStill(confirm->geometry, 300, kReactMs);
  int mark = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto outcome = desktop.waitForWindow(QStringLiteral("^转账应答$"), kStartMs);
  ASSERT_TRUE(outcome) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  desktop.waitForStill(outcome->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_to_bank_done"), outcome->geometry);
  EXPECT_TRUE(host.output().mid(mark).contains(QStringLiteral("bank transfer 2 50.00")))
      << qPrintable(host.output().mid(mark));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(outcome->id, kReactMs));
  // The book paid it out: 当日转账查询 lists it.
  mark = host.output().size();
  ASSERT_TRUE(desktop.click(*corner + kTodayItem));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("today transfers 1"); },
                                        kReactMs, 40))
      << "the transfer went through" << qPrintable(host.output().mid(mark));
  desktop.waitForStill(trade, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_to_bank_emptied"), trade);

  // 转账 once more: the emptied amount is asked for, nothing is sent.
  mark = host.output().size();
  ASSERT_TRUE(desktop.click(*corner + kToBankButton));
  const auto asked = desktop.waitForNewWindow({frame->id}, kReactMs);
  ASSERT_TRUE(asked) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(asked->title, QStringLiteral("提示")) << "the amount's notice, not a second confirmation";
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(asked->id, kReactMs));
  EXPECT_FALSE(host.output().mid(mark).contains(QStringLiteral("bank transfer"))) << qPrintable(host.output().mid(mark));
  quit(*frame);
}

// Without the encoder in the application folder the fund password cannot
// be sent: the page says so and sends nothing, no confirmation asked.
TEST_F(BankTransferFlow, WithoutTheEncoderATransferToTheBankIsRefusedBeforeSending) {
  QTemporaryDir folder;
  ASSERT_TRUE(orvex::testing::applicationFolderWithout(host, folder.filePath(QStringLiteral("app")),
                                                       QStringLiteral("libDllEncode.so")));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const auto corner = fillToBank(*frame);
  ASSERT_TRUE(corner);
  const int mark = host.output().size();
  const int logged = host.log().size();
  ASSERT_TRUE(desktop.click(*corner + kToBankButton));
  const auto refused = desktop.waitForNewWindow({frame->id}, kReactMs);
  ASSERT_TRUE(refused) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(refused->title, QStringLiteral("提示")) << "a notice, not the confirmation";
  desktop.waitForStill(refused->geometry, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_no_encoder"), refused->geometry);
  EXPECT_TRUE(host.waitForLog(QStringLiteral("no password encoder, the transfer is not sent"), kReactMs, logged))
      << qPrintable(host.log().mid(logged));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(refused->id, kReactMs));
  EXPECT_FALSE(host.output().mid(mark).contains(QStringLiteral("bank transfer"))) << qPrintable(host.output().mid(mark));
  quit(*frame);
}

// The bank's balance asked for, and the program quit at once, while the
// page waits to read it: the program ends cleanly, the balance unread.
TEST_F(BankTransferFlow, QuittingWhileTheBankBalanceIsAwaitedEndsCleanly) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const auto corner = openTransferPage(*frame);
  ASSERT_TRUE(corner);
  const int logged = host.log().size();
  ASSERT_TRUE(desktop.click(*corner + kBalanceQuery));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CBankTransfer-on_queryAvlBtn_clicked"), kReactMs, logged))
      << qPrintable(host.log().mid(logged).right(3000));
  // The loopback gateway answers the bank's step at once.
  desktop.waitForStill(tradeArea(*frame), 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_balance_asked"), tradeArea(*frame));
  ASSERT_NO_FATAL_FAILURE(quitCleanly(*frame));
  EXPECT_FALSE(host.log().mid(logged).contains(QStringLiteral("CBankTransfer-OnReqFundBal")))
      << "the program quit after the page read the balance, not before";
}

// The history answers late, after the user went on to today's transfers:
// the count under today's tab stays today's; the history's tab, chosen
// again, tells the history's. The default range, a month back from
// today, is asked in two windows; the second is asked once the first is
// answered, and answered the gateway's delay later.
TEST_F(BankTransferFlow, ALateHistoryAnswerLeavesTheCountOfTheTabShown) {
  constexpr int kHistoryDelayMs = 4000;
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_FUNC_DELAY"), QStringLiteral("410609=%1").arg(kHistoryDelayMs));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const auto corner = openTransferPage(*frame);
  ASSERT_TRUE(corner);
  const QRect trade = tradeArea(*frame);
  const QRect label = kResultLabel.translated(*corner);
  const QImage fundCount = desktop.grab(label);

  // 银证转账查询: its first window is out, held back by the gateway.
  ASSERT_TRUE(desktop.click(*corner + kHistoryItem));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return historyAsked() == 1; }, kReactMs, 40))
      << qPrintable(host.log().right(3000));
  const QImage loading = desktop.waitForStill(label, 300, kReactMs);
  // 当日转账查询, answered at once.
  int mark = host.output().size();
  ASSERT_TRUE(desktop.click(*corner + kTodayItem));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("today transfers 0"); },
                                        kReactMs, 40))
      << qPrintable(host.output().mid(mark));
  ASSERT_TRUE(desktop.waitForChange(label, loading, kReactMs)) << "today's count";
  const QImage todayCount = desktop.waitForStill(label, 500, kReactMs);
  EXPECT_FALSE(todayCount == fundCount);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_today_before_history"), trade);
  ASSERT_EQ(historyAsked(), 1) << "the history answered before today's transfers were shown";

  // The first window's answer comes while today's tab shows, then the
  // second's.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return historyAsked() == 2; }, kStartMs, 40))
      << qPrintable(host.log().right(3000));
  EXPECT_TRUE(desktop.waitForStill(label, 500, kReactMs) == todayCount) << "today's tab tells today's count";
  desktop.waitForStill(label, kHistoryDelayMs + 1500, kStartMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_today_after_history"), trade);
  EXPECT_TRUE(desktop.grab(label) == todayCount) << "today's tab tells today's count, after the history's";
  EXPECT_EQ(historyAsked(), 2);

  // 银证转账查询 again: asked again, its count once answered.
  ASSERT_TRUE(desktop.click(*corner + kHistoryItem));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return historyAsked() == 4; }, kStartMs, 40))
      << qPrintable(host.log().right(3000));
  const QImage historyCount = desktop.waitForStill(label, kHistoryDelayMs + 1500, kStartMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_history_count"), trade);
  EXPECT_FALSE(historyCount == todayCount);
  EXPECT_FALSE(historyCount == loading);
  // 资金查询: the funds' count again.
  mark = host.output().size();
  ASSERT_TRUE(desktop.click(*corner + kFundItem));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().mid(mark).contains("credit funds"); }, kReactMs,
                                        40));
  desktop.waitForStill(trade, 800, kReactMs);
  EXPECT_TRUE(desktop.grab(label) == fundCount) << "the funds' count";
  quit(*frame);
}

// Floated into the standalone window (1000x420) by the side menu's
// 独立交易, the page's result caption stands clear of its tabs: the tabs
// look the same while the caption says "数据加载中..." as when it counts the
// funds. The gateway answers the funds late, so the first state stays on
// the screen for a while.
TEST_F(BankTransferFlow, FloatedTheResultCaptionLeavesTheTabsAsTheyAre) {
  constexpr int kFundsDelayMs = 3000;
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_FUNC_DELAY"), QStringLiteral("420530=%1").arg(kFundsDelayMs));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  ASSERT_TRUE(openTransferPage(*frame));
  desktop.waitForStill(tradeArea(*frame), kFundsDelayMs + 1000, kStartMs);
  const QList<unsigned long> shown = desktop.windowIds();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, kFloat.x(), kFloat.y())));
  const auto window = desktop.waitForNewWindow(shown, kReactMs);
  ASSERT_TRUE(window) << qPrintable(desktop.describeWindows());
  ASSERT_EQ(window->geometry.size(), QSize(1000, 420));
  desktop.waitForStill(window->geometry, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_floated"), window->geometry);
  const QRect tabs = kFloatingTabs.translated(window->geometry.topLeft());
  const QRect head = kFloatingHead.translated(window->geometry.topLeft());
  const QImage counted = desktop.grab(tabs);

  // 刷新: the funds asked again, "数据加载中..." until the late answer.
  const int logged = host.log().size();
  ASSERT_TRUE(desktop.click(window->geometry.topLeft() + kFloatingRefresh));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CBankTransfer-OnReqMoneyInfo"), kReactMs, logged))
      << qPrintable(host.log().mid(logged).right(3000));
  const QImage loading = desktop.waitForStill(head, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_floated_loading"), window->geometry);
  EXPECT_TRUE(desktop.grab(tabs) == counted) << "the tabs while the caption says 数据加载中...";
  ASSERT_TRUE(desktop.waitForChange(head, loading, kFundsDelayMs + kStartMs)) << "the funds' count";
  desktop.waitForStill(head, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_bank_transfer_floated_counted"), window->geometry);
  EXPECT_TRUE(desktop.grab(tabs) == counted) << "the tabs beside the count again";
  quit(*frame);
}
