// The credit account's new-share subscription as a user meets it: the demo
// account "120000888" logs in, the credit tab's tree opens "新股申购" with
// the gateway's issues and quotas; an issue chosen in "操作" is subscribed
// with real keys, which the gateway records once, and reads "已申购"
// afterwards; two more through "批量申购" in one batch order; both result
// tabs query. In both shipped skins.
#include <QRegularExpression>

#include "app/tests/credit_tab_flow.h"

using orvex::testing::VirtualDesktop;

namespace {

// Where the page's parts sit on the page of the maximised frame: the "操作"
// cell of the second issue, the quantity box, the three switch items and
// the help button.
const QPoint kSecondIssue(443, 110), kQuantity(125, 211), kHelp(377, 16), kBatch(298, 271);
// In the batch frame (under its 30-px caption): the tick of the list's row
// r and the "一键申购" button, from the frame's bottom.
QPoint tickOf(int r) { return QPoint(36, 30 + 69 + 31 * r); }
// The frame grows to its columns; the button stays in its middle.
constexpr int kBatchBuyX = -21, kBatchBuyFromBottom = 14;
const QPoint kTabs[] = {{440, 18}, {533, 18}, {627, 18}};

class NewStockFlow : public credittest::CreditTabFlow {
 protected:
  QString shot(const char* name) const {
    return QStringLiteral("e2e_new_stock_%1_%2").arg(QLatin1String(name), QLatin1String(GetParam()));
  }
  // Clicks `at` and waits until `area` changed and is still again.
  QImage clickAndSettle(QPoint at, const QRect& area) {
    const QImage before = desktop.waitForStill(area, 500, kReactMs);
    EXPECT_TRUE(desktop.click(at));
    EXPECT_TRUE(desktop.waitForChange(area, before, kReactMs)) << at.x() << "," << at.y();
    return desktop.waitForStill(area, 800, kReactMs);
  }
  // A new window over the frame, still.
  std::optional<VirtualDesktop::Window> dialogOver(const VirtualDesktop::Window& frame) {
    auto dialog = desktop.waitForNewWindow({frame.id}, kReactMs);
    if (dialog) desktop.waitForStill(dialog->geometry, 500, kReactMs);
    return dialog;
  }
  int subscriptions(const QString& code) const {
    return host.output().count(QStringLiteral("ipo subscription %1 ").arg(code));
  }
  // Logged in, the credit tab's "新股申购" with the first issue chosen.
  void openPage(std::optional<VirtualDesktop::Window>& frame, QRect& page) {
    ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
    ASSERT_NO_FATAL_FAILURE(logIn(*frame));
    ASSERT_NO_FATAL_FAILURE(openCreditTab(frame));
    constexpr int kGroupRow = 6, kItem = 6;
    EXPECT_TRUE(toggleGroup(*frame, kGroupRow));
    const int mark = host.log().size();
    ASSERT_TRUE(desktop.click(treeRow(*frame, kGroupRow + 1 + kItem)));
    // Today's issues answered: the first issue's purchasable quantity is asked.
    ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqCanBuy"), kReactMs, mark))
        << qPrintable(host.log().mid(mark).right(4000));
    page = pageBody(*frame);
    desktop.waitForStill(page, 1000, kReactMs);
  }
  // Into the quantity box, `quantity` typed as a user would (none: the box
  // as it stands), then Return twice (to the button, then the button): the
  // confirmation over the frame, still.
  std::optional<VirtualDesktop::Window> askToSubscribe(const VirtualDesktop::Window& frame, const QRect& page,
                                                       const QString& quantity = QString()) {
    if (!desktop.click(page.topLeft() + kQuantity)) return std::nullopt;
    if (!quantity.isNull() && !(desktop.key(QStringLiteral("ctrl+a")) && desktop.type(quantity))) return std::nullopt;
    if (!desktop.key(QStringLiteral("Return")) || !desktop.key(QStringLiteral("Return"))) return std::nullopt;
    return dialogOver(frame);
  }
  void quitCleanly(const VirtualDesktop::Window& frame) {
    ASSERT_TRUE(quitThroughQuestion(frame)) << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
    EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
    EXPECT_FALSE(host.output().contains(QStringLiteral("AddressSanitizer"))) << qPrintable(host.output().right(8000));
  }
};

}  // namespace

TEST_P(NewStockFlow, AnIssueFromTheListIsSubscribedOnceAndTheResultTabsQuery) {
  chooseSkin(QString::fromLatin1(GetParam()));
  auto frame = startAsMakeRun();
  // The credit tab, its group "业务办理", the item "新股申购".
  QRect page;
  ASSERT_NO_FATAL_FAILURE(openPage(frame, page));
  desktop.saveScreenshot(shot("page"));

  // "申购" in the 操作 column of the second issue (the ChiNext issue).
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(page.topLeft() + kSecondIssue));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqCanBuy"), kReactMs, mark));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(shot("chosen"));
  // The quantity box: a quantity typed brings the confirmation.
  const auto confirm = askToSubscribe(*frame, page, QStringLiteral("1000"));
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(shot("confirmation"), confirm->geometry);
  EXPECT_EQ(subscriptions("301101"), 0) << "nothing sent while the confirmation is open";
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return subscriptions("301101") == 1; }, kReactMs, 40))
      << qPrintable(host.output().right(3000));
  EXPECT_TRUE(host.output().contains(QStringLiteral("ipo subscription 301101 1000")));
  const auto answer = dialogOver(*frame);
  ASSERT_TRUE(answer) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(shot("answer"), answer->geometry);
  mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  // Today's issues again a second later: the issue reads "已申购".
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqTodayStockInfo"), kReactMs, mark));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(shot("subscribed"));
  EXPECT_EQ(subscriptions("301101"), 1) << "recorded once";

  // "批量申购": two issues ticked in the one-click list, both confirmations.
  ASSERT_TRUE(desktop.click(page.topLeft() + kBatch));
  const auto batch = dialogOver(*frame);
  ASSERT_TRUE(batch) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(batch->geometry.topLeft() + tickOf(2)));
  ASSERT_TRUE(desktop.click(batch->geometry.topLeft() + tickOf(3)));
  desktop.waitForStill(batch->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("batch_list"), batch->geometry);
  ASSERT_TRUE(desktop.click(QPoint(batch->geometry.center().x() + kBatchBuyX, batch->geometry.bottom() - kBatchBuyFromBottom)));
  const auto first = desktop.waitForNewWindow({frame->id, batch->id}, kReactMs);
  ASSERT_TRUE(first) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(first->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(first->id, kReactMs));
  const auto second = desktop.waitForNewWindow({frame->id, batch->id}, kReactMs);
  ASSERT_TRUE(second) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(second->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("batch_second_confirmation"), second->geometry);
  EXPECT_FALSE(host.output().contains(QStringLiteral("ipo batch"))) << "nothing while a confirmation is open";
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("ipo batch 2")); },
                                        kReactMs, 40))
      << qPrintable(host.output().right(3000));
  const auto reply = desktop.waitForNewWindow({frame->id, batch->id}, kReactMs);
  ASSERT_TRUE(reply) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(reply->geometry, 500, kReactMs);
  desktop.saveScreenshot(shot("batch_reply"), reply->geometry);
  mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(batch->id, kReactMs)) << "the frame hides";
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqTodayStockInfo"), kReactMs, mark));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(shot("batch_subscribed"));
  EXPECT_EQ(host.output().count(QStringLiteral("ipo batch ")), 1) << "recorded once";

  // The result tabs: each switch queries its tab.
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(page.topLeft() + kTabs[1]));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnclickedQuery :"), kReactMs, mark))
      << qPrintable(host.log().mid(mark).right(3000));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(shot("allotments"));
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(page.topLeft() + kTabs[2]));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnclickedQuery_win :"), kReactMs, mark));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(shot("winnings"));

  // The help window over the page.
  ASSERT_TRUE(desktop.click(page.topLeft() + kHelp));
  const auto help = dialogOver(*frame);
  ASSERT_TRUE(help) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(shot("help"), help->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("alt+F4")));
  ASSERT_TRUE(desktop.waitForWindowGone(help->id, kReactMs)) << qPrintable(desktop.describeWindows());

  ASSERT_NO_FATAL_FAILURE(quitCleanly(*frame));
  EXPECT_FALSE(host.output().contains(QStringLiteral("runtime error"))) << qPrintable(host.output().right(8000));
}

INSTANTIATE_TEST_SUITE_P(Skins, NewStockFlow, ::testing::Values("dark", "light"));

namespace {

// In the shipped skin only.
class NewStockPageFlow : public NewStockFlow {};

}  // namespace

// A subscription answered, and the program quit at once, before the page
// asks for today's issues again: it ends cleanly.
TEST_F(NewStockPageFlow, QuittingRightAfterASubscriptionEndsCleanly) {
  auto frame = startAsMakeRun();
  QRect page;
  ASSERT_NO_FATAL_FAILURE(openPage(frame, page));
  const auto confirm = askToSubscribe(*frame, page, QStringLiteral("1000"));
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  const auto answer = dialogOver(*frame);
  ASSERT_TRUE(answer) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.output().contains(QStringLiteral("ipo subscription 787001 1000")))
      << qPrintable(host.output().right(3000));
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(answer->id, kReactMs));
  ASSERT_NO_FATAL_FAILURE(quitCleanly(*frame));
  EXPECT_FALSE(host.log().mid(mark).contains(QStringLiteral("CNewStock-OnReqTodayStockInfo")))
      << "the program quit after the page asked again, not before";
}

// The purchasable quantity of the issue chosen second cannot be had (the
// gateway refuses to tell it): the quantity box empties, and 申购 with the
// box as it stands says the quantity is wrong before any confirmation and
// sends nothing, not the quantity the first issue filled in.
TEST_F(NewStockPageFlow, AQuantityTheBoxNoLongerShowsIsNotSubscribed) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_REFUSE"), QStringLiteral("420410=301101"));
  auto frame = startAsMakeRun();
  // The first issue chosen, its purchasable quantity in the box.
  QRect page;
  ASSERT_NO_FATAL_FAILURE(openPage(frame, page));
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(page.topLeft() + kSecondIssue));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CNewStock-OnReqCanBuy"), kReactMs, mark))
      << qPrintable(host.log().mid(mark).right(4000));
  desktop.waitForStill(page, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_new_stock_quantity_refused"));
  // Into the (empty) box, Return to the button, Return on it.
  mark = host.log().size();
  const auto notice = askToSubscribe(*frame, page);
  ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(QStringLiteral("e2e_new_stock_quantity_refused_notice"), notice->geometry);
  EXPECT_LT(notice->geometry.height(), 160) << "the one-line notice, not the many-line confirmation";
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs));
  orvex::testing::settle(1000);
  EXPECT_FALSE(host.log().mid(mark).contains(QStringLiteral("CNewStock-OnReqWt"))) << "no subscription sent";
  EXPECT_EQ(subscriptions(QStringLiteral("301101")), 0) << qPrintable(host.output().right(3000));
  ASSERT_NO_FATAL_FAILURE(quitCleanly(*frame));
}

// A subscription the gateway refuses: one notice right after the
// confirmation, saying the subscription failed (the gateway's reason and
// code, screenshot e2e_new_stock_refused_notice), never that its outcome
// is unknown; the program quits cleanly.
TEST_F(NewStockPageFlow, ARefusedSubscriptionSaysItFailed) {
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_REFUSE"), QStringLiteral("420411=787001"));
  auto frame = startAsMakeRun();
  QRect page;
  ASSERT_NO_FATAL_FAILURE(openPage(frame, page));
  const auto confirm = askToSubscribe(*frame, page, QStringLiteral("1000"));
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CRtsTrader error answer"), kReactMs, mark))
      << qPrintable(host.log().mid(mark).right(4000));
  ASSERT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));
  const auto notice = dialogOver(*frame);
  ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows());
  EXPECT_EQ(notice->title.toStdString(), "委托");
  EXPECT_LT(notice->geometry.height(), 160) << "the one-line notice";
  desktop.saveScreenshot(QStringLiteral("e2e_new_stock_refused_notice"), notice->geometry);
  EXPECT_EQ(subscriptions(QStringLiteral("787001")), 1) << "asked once" << qPrintable(host.output().right(3000));
  EXPECT_FALSE(host.log().mid(mark).contains(QStringLiteral("send outcome unknown")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs));
  ASSERT_NO_FATAL_FAILURE(quitCleanly(*frame));
}
