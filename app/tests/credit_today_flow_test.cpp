// Today's credit orders as a user meets them after make run: the demo
// account logs in, the credit tab's "撤单" lists the book's pending credit
// orders, 全撤 confirmed sends one cancel each and the result box shows the
// gateway's texts; closing it reloads an empty list, and "当日委托" lists
// those orders 已撤. Then the tool box: an order confirmed in a "融资买入"
// form appears in a "当日委托" panel without a refresh. And 全撤 of
// "当日委托" with the gateway gone: the result box still ends. Seen from
// outside: windows, the log, the gateway's output, the screen.
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>

#include "app/tests/credit_tab_flow.h"

namespace {

// The batch result box, titled by its page's operation.
const QString kResultBox = QStringLiteral("^撤单$");
const QString kCancelQuestion = QStringLiteral("^撤单$");
const QString kToolBox = QStringLiteral("^工具箱$");

// The book's pending credit order.
const char kPendingOrder[] = "800002";
// The session's time-out comes after ten seconds; on a loaded machine a while more.
constexpr int kTimeOutMs = 60000;

}  // namespace

class CreditTodayFlow : public credittest::CreditTabFlow {
 protected:
  // The cancel page's 全撤, from the page body's top left.
  static constexpr int kCancelAllX = 85, kCancelAllY = 47;
};

// The gateway gone after the login, as GetParam says: "ended" (its links
// close: nothing can be sent) or "held" (the links stay open and nothing
// is answered).
class CreditTodayGoneFlow : public CreditTodayFlow {
 protected:
  void loseGateway(bool hold) {
    if (hold) {
      holdGateway();
      return;
    }
    const pid_t peer = gatewayPid();
    ASSERT_GT(peer, 0) << qPrintable(host.output());
    const int out = host.output().size();
    ASSERT_EQ(::kill(peer, SIGTERM), 0);
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return processEnded(peer); }, kReactMs, 40));
    // The client sees its links close and fails to reconnect.
    ASSERT_TRUE(outputSays(QStringLiteral("connect_withtimeout error"), out)) << qPrintable(host.output().mid(out));
  }
  // How far the result box's progress bar is filled, in pixels: its
  // longest row of the bar's blue.
  static int barFill(const QImage& box) {
    int longest = 0;
    for (int y = 30; y < std::min(box.height(), 70); ++y) {
      int run = 0;
      for (int x = 0; x < box.width(); ++x) {
        const QColor c = box.pixelColor(x, y);
        run = c.blue() > 170 && c.red() < 120 && c.blue() - c.red() > 90 ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
    return longest;
  }
};

TEST_F(CreditTodayFlow, CancelAllFromTheCreditTabAndTodaysOrdersListThemCancelled) {
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect page = pageBody(*frame);

  // 撤单, the tree's third row: the cancelable orders.
  int out = host.output().size();
  int mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, 2)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420414"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(outputSays(QStringLiteral("today orders 420414 1 "), out)) << qPrintable(host.output().mid(out));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_cancel"), tradeArea(*frame));

  // 全撤, confirmed: one cancel, the gateway's text in the result box.
  out = host.output().size();
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(QPoint(page.left() + kCancelAllX, page.top() + kCancelAllY)));
  const auto question = desktop.waitForWindow(kCancelQuestion, kReactMs);
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(question->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_question"), question->geometry);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  // The box has the question's title: the question goes first, the box is the larger.
  ASSERT_TRUE(desktop.waitForWindowGone(question->id, kReactMs)) << qPrintable(desktop.describeWindows());
  const auto box = desktop.waitForWindow(kResultBox, kReactMs, QSize(360, 300));
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(outputSays(QStringLiteral("cancel credit order ") + kPendingOrder, out))
      << qPrintable(host.output().mid(out));
  EXPECT_EQ(host.output().mid(out).count(QStringLiteral("cancel credit order ")), 1);
  desktop.waitForStill(box->geometry, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_box"), box->geometry);

  // 确定 closes it: the list reloads, empty.
  out = host.output().size();
  ASSERT_TRUE(desktop.click(QPoint(box->geometry.center().x(), box->geometry.bottom() - 16)));
  ASSERT_TRUE(desktop.waitForNoWindow(kResultBox, kReactMs)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(outputSays(QStringLiteral("today orders 420414 0 "), out)) << qPrintable(host.output().mid(out));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_cancel_empty"), tradeArea(*frame));

  // 当日查询 > 当日委托: the book's orders, the cancelled one 已撤.
  ASSERT_TRUE(toggleGroup(*frame, 7)) << "当日查询 opens";
  out = host.output().size();
  mark = host.log().size();
  ASSERT_TRUE(openPage(*frame, 8)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420510"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(outputSays(QStringLiteral("today orders 420510 2 (1 cancelled)"), out)) << qPrintable(host.output().mid(out));
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_orders"), tradeArea(*frame));
  quit();
}

TEST_F(CreditTodayFlow, AToolBoxOrderAppearsInTheOrdersPanelWithoutARefresh) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  const auto box = openToolBox(*frame);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  // The tab "交易" (one wheel step past "分析"), the tile "当日委托".
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45)));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45), 5));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  int out = host.output().size();
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*box, 123, 170)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420510"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(outputSays(QStringLiteral("today orders 420510 2 "), out)) << qPrintable(host.output().mid(out));
  desktop.waitForStill(frame->geometry, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_panel"));
  // The tab "信用", the tile "融资买入".
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45), 5));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*box, 33, 95)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame->geometry, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_panels"));
  // The tool box goes; the form floats over the orders panel, its code
  // field and order button where the form's top left puts them.
  ASSERT_TRUE(desktop.click(QPoint(box->geometry.left() + 233, box->geometry.top() + 14)));
  ASSERT_TRUE(desktop.waitForNoWindow(kToolBox, kReactMs)) << qPrintable(desktop.describeWindows());
  const QPoint codeField = fromLeft(*frame, 89, 157);
  const QPoint orderButton = fromLeft(*frame, 161, 392);

  // 600000 at 10.25, 200 shares, confirmed.
  out = host.output().size();
  ASSERT_TRUE(desktop.click(codeField));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(outputSays(QStringLiteral("stock info 600000"), out)) << qPrintable(host.output().mid(out));
  desktop.waitForStill(frame->geometry, 800, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop.type(QStringLiteral("10.25")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.type(QStringLiteral("200")));
  desktop.waitForStill(frame->geometry, 500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_form_filled"));
  ASSERT_TRUE(desktop.click(orderButton));
  const auto confirm = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(confirm) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(confirm->geometry, 500, kReactMs);
  mark = host.log().size();
  out = host.output().size();
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(outputSays(QStringLiteral("credit order 600000 200 10.25"), out)) << qPrintable(host.output().mid(out));
  ASSERT_TRUE(desktop.waitForWindowGone(confirm->id, kReactMs));
  const auto notice = desktop.waitForWindow(QStringLiteral("^委托$"), kReactMs);
  ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(notice->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^委托$"), kReactMs));

  // The orders panel reloaded by itself: the new order is its third row.
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420510"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(outputSays(QStringLiteral("today orders 420510 3 "), out)) << qPrintable(host.output().mid(out));
  desktop.waitForStill(frame->geometry, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_panel_after_order"));
  quit();
}

// 当日查询 > 当日委托 with the gateway gone: 全撤 confirmed still ends. The
// cancel that could not go is told and has its line; the unanswered one
// has the time-out's line. Either way the box's bar fills, and 全撤 asks
// again: at once when nothing went, after the user's refresh when the
// outcome is unknown.
TEST_P(CreditTodayGoneFlow, CancelAllEndsWithALineForTheCancel) {
  const bool hold = QByteArray(GetParam()) == "held";
  const QString suffix = QString::fromLatin1(GetParam());
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect page = pageBody(*frame);
  // With the filter box before it, 全撤 sits further right than on the cancel page.
  const QPoint cancelAll(page.left() + 223, page.top() + 47);
  ASSERT_TRUE(toggleGroup(*frame, 7)) << "当日查询 opens";
  int out = host.output().size();
  ASSERT_TRUE(openPage(*frame, 8)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(outputSays(QStringLiteral("today orders 420510 2 "), out)) << qPrintable(host.output().mid(out));
  desktop.waitForStill(page, 800, kReactMs);
  ASSERT_NO_FATAL_FAILURE(loseGateway(hold));

  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(cancelAll));
  const auto question = desktop.waitForWindow(kCancelQuestion, kReactMs);
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(question->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_TRUE(desktop.waitForWindowGone(question->id, kReactMs)) << qPrintable(desktop.describeWindows());
  const auto box = desktop.waitForWindow(kResultBox, kReactMs, QSize(360, 300));
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().mid(mark));
  if (!hold) {
    // Not sent: the notice over the box.
    const auto notice = desktop.waitForWindow(QStringLiteral("^提示$"), kReactMs);
    ASSERT_TRUE(notice) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().mid(mark));
    desktop.waitForStill(notice->geometry, 500, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_credit_today_gone_notice"), box->geometry);
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(notice->id, kReactMs)) << qPrintable(desktop.describeWindows());
  }
  // The bar runs to its end with the cancel's line.
  const bool filled = orvex::testing::waitUntil([&] { return barFill(desktop.grab(box->geometry)) > 250; },
                                                hold ? kTimeOutMs : kReactMs, 200);
  desktop.waitForStill(box->geometry, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_gone_box_") + suffix, box->geometry);
  ASSERT_TRUE(filled) << "the progress bar at its end" << qPrintable(host.log().mid(mark));
  const QString line = hold ? QStringLiteral("cancel result 1/1: timed out") : QStringLiteral("cancel result 1/1: not sent");
  EXPECT_TRUE(host.log().mid(mark).contains(line)) << qPrintable(host.log().mid(mark));

  // 确定 closes it and reloads the list.
  const int closed = host.log().size();
  const QList<unsigned long> beforeClose = desktop.windowIds();
  ASSERT_TRUE(desktop.click(QPoint(box->geometry.center().x(), box->geometry.bottom() - 16)));
  ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs)) << qPrintable(desktop.describeWindows());
  if (!hold) {
    // The reload cannot go either: refused while the box was still up, it
    // brings no second notice, and the caption says it (below).
    EXPECT_FALSE(desktop.waitForNewWindow(beforeClose, 2000)) << qPrintable(desktop.describeWindows());
  }
  desktop.waitForStill(page, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_today_gone_page_") + suffix, tradeArea(*frame));
  if (!hold) {
    // The caption says the unsent reload failed (no old rows under it), not "querying".
    QString last;
    for (auto m = QRegularExpression(QStringLiteral("credit caption result (-?\\d+)")).globalMatch(host.log().mid(closed));
         m.hasNext();)
      last = m.next().captured(1);
    EXPECT_EQ(last.toStdString(), "-3") << qPrintable(host.log().mid(closed).right(3000));
  }
  if (hold) {
    // The outcome is unknown until a refresh has answered: one asked while
    // the gateway is held cannot, and 全撤 asks nothing meanwhile.
    const QPoint refresh(page.right() - 30, page.top() + 12);
    ASSERT_TRUE(desktop.click(refresh));
    desktop.waitForStill(page, 800, kReactMs);
    const QList<unsigned long> known = desktop.windowIds();
    ASSERT_TRUE(desktop.click(cancelAll));
    EXPECT_FALSE(desktop.waitForNewWindow(known, 2000)) << "still locked" << qPrintable(desktop.describeWindows());
    // The gateway answers again; the user's refresh lists the orders
    // (its query waits behind any still out).
    releaseGateway();
    const int listed = host.log().size();
    ASSERT_TRUE(desktop.click(refresh));
    ASSERT_TRUE(host.waitForLog(QStringLiteral("send lock freed by a refresh: 420413"), kTimeOutMs, listed))
        << qPrintable(host.log().mid(listed));
    desktop.waitForStill(page, 800, kReactMs);
  }
  // 全撤 asks again.
  ASSERT_TRUE(desktop.click(cancelAll));
  const auto again = desktop.waitForWindow(kCancelQuestion, kReactMs);
  ASSERT_TRUE(again) << "the cancels are free again" << qPrintable(desktop.describeWindows());
  desktop.waitForStill(again->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForWindowGone(again->id, kReactMs));
  quit();
}

INSTANTIATE_TEST_SUITE_P(Gateway, CreditTodayGoneFlow, ::testing::Values("ended", "held"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
