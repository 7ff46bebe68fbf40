// The credit order-entry page as a user meets it after make run: the
// credit tab's "买入" shows the order form, the five-level quote panel and
// the positions/orders/trades container; 600000 typed into the form brings
// its stock information and five quote levels, and the main frame follows
// the stock; a click on ask 1 fills the price; the caption's click
// switches to the "卖出" page; the help button opens the help dialog.
#include "app/tests/credit_tab_flow.h"

namespace {

class CreditOrderPageFlow : public credittest::CreditTabFlow {};

}  // namespace

TEST_F(CreditOrderPageFlow, TheBuyPageShowsQuotesFillsThePriceAndSwitchesToSell) {
  // The help page from no outside server: a loopback port that refuses.
  host.setEnvironment(QStringLiteral("ORVEX_CREDIT_HELP_URL"), QStringLiteral("https://127.0.0.1:9"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);
  const QRect trade = tradeArea(*frame);

  // "买入", the tree's first row, is the tab's first page.
  int mark = 0;
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, mark)) << qPrintable(host.log().right(3000));
  desktop.click(treeRow(*frame, 0));
  desktop.waitForStill(pages, 1500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_order_page_buy"), trade);
  EXPECT_TRUE(host.log().contains(QStringLiteral("sendQueryStockReq:420503"))) << "the container lists the positions";
  const QPoint at = trade.topLeft();
  const QRect quotes(at + QPoint(472, 70), QSize(200, 215));
  const QRect price(at + QPoint(268, 140), QSize(200, 55));
  const QRect caption(at + QPoint(225, 42), QSize(240, 24));

  // 600000 typed into the code field: its stock information, then quotes.
  const QImage noQuotes = desktop.waitForStill(quotes, 300, kReactMs);
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(at + QPoint(297, 85)));
  ASSERT_TRUE(desktop.type(QStringLiteral("600000")));
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return host.output().contains(QStringLiteral("stock info 600000")); }, kReactMs, 40))
      << qPrintable(host.output().right(3000));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("CMarketInfoView::subscribe"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  EXPECT_TRUE(host.log().mid(mark).contains(QStringLiteral("SH600000")));
  ASSERT_TRUE(desktop.waitForChange(quotes, noQuotes, kReactMs)) << "five levels shown";
  desktop.waitForStill(quotes, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_order_page_quotes"), trade);
  EXPECT_TRUE(host.log().mid(mark).contains(QStringLiteral("SwitchView:class=CLayoutView,type=2,param1=0,setcode=1,code=600000")))
      << "the frame follows the form's stock" << qPrintable(host.log().mid(mark));

  // Ask 5, then ask 1: each click puts its level's price into the form.
  const QImage first = desktop.waitForStill(price, 300, kReactMs);
  ASSERT_TRUE(desktop.click(at + QPoint(575, 80)));
  ASSERT_TRUE(desktop.waitForChange(price, first, kReactMs)) << "ask 5's price";
  const QImage ask5 = desktop.waitForStill(price, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_order_page_ask5"), trade);
  ASSERT_TRUE(desktop.click(at + QPoint(575, 160)));
  ASSERT_TRUE(desktop.waitForChange(price, ask5, kReactMs)) << "ask 1's price";
  desktop.waitForStill(price, 300, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_order_page_ask1"), trade);

  // The help button: the help dialog over the page.
  ASSERT_TRUE(desktop.click(at + QPoint(659, 52)));
  const auto help = desktop.waitForWindow(QStringLiteral("^Tevra学堂$"), kReactMs);
  ASSERT_TRUE(help) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(help->geometry, 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_order_page_help"));
  EXPECT_EQ(help->geometry.size(), QSize(650, 580)) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(QPoint(help->geometry.right() - 16, help->geometry.top() + 14)));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^Tevra学堂$"), kReactMs)) << qPrintable(desktop.describeWindows());

  // The caption: the sell page comes.
  const QImage buyCaption = desktop.waitForStill(caption, 300, kReactMs);
  mark = host.log().size();
  const int made = host.log().count(QStringLiteral("credit 2"));
  ASSERT_TRUE(desktop.click(at + QPoint(420, 54)));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host.log().count(QStringLiteral("credit 2")) > made; },
                                        kReactMs, 40))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(desktop.waitForChange(caption, buyCaption, kReactMs));
  desktop.waitForStill(pages, 1000, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_order_page_sell"), trade);
  quit();
}
