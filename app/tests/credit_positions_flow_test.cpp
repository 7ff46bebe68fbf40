// The credit positions as a user meets them after make run: the credit
// tab's 资金股份 lists the summary and the collateral of the loopback
// gateway's credit book, and the prices the loopback market-data service
// pushes when the page subscribes (10.29 for SH600000, the book's own)
// re-value the rows to the cent; a user page's tool box tile "持仓" shows
// the credit positions panel. Both shipped skins.
#include "app/tests/credit_tab_flow.h"

namespace {

using credittest::CreditTabFlow;

const QString kPagesSwitch = QStringLiteral("SwitchView:class=CLayoutEditView");
const QString kToolBox = QStringLiteral("^工具箱$");

}  // namespace

TEST_P(CreditTabFlow, TheFundStockPageListsTheBookAndFollowsThePushedPriceToTheCent) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  // A push before the account summary is dropped: the positions come after
  // the summary, so the subscription's one push meets a loaded summary.
  host.setEnvironment(QStringLiteral("ORVEX_GATEWAY_FUNC_DELAY"), QStringLiteral("420503=1500"));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);

  // 资金股份, the tree's fourth row.
  const int mark = host.log().size();
  const QImage empty = desktop.waitForStill(pages, 300, kReactMs);
  ASSERT_TRUE(openPage(*frame, 3)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420503"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(desktop.waitForChange(pages, empty, kReactMs));
  // The page is up, its positions still on their way.
  const QRect trade = tradeArea(*frame);
  const QRect firstRow(trade.left() + 230, trade.top() + 133, 950, 24);
  const QImage noRow = desktop.grab(firstRow);
  ASSERT_TRUE(desktop.waitForChange(firstRow, noRow, kReactMs)) << "the positions come";
  desktop.waitForStill(pages, 800, kReactMs);
  desktop.saveScreenshot("e2e_credit_fund_stock_" + skin, tradeArea(*frame));

  // The subscription's push of the book's prices (10.29 for SH600000)
  // re-valued the rows at once. A reload after the 3-s window shows the
  // gateway's own figures and brings no further push: the summary and the
  // rows read the same to the cent (5000 x 10.29 is 51450.00, not the
  // 51449.50 of a price cut to 10.2899).
  ASSERT_TRUE(host.waitForLog(QStringLiteral("pushed prices re-valued a row"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  const QRect figures(trade.left() + 230, trade.top() + 66, 950, 160);
  const QImage revalued = desktop.waitForStill(figures, 800, kReactMs);
  desktop.saveScreenshot("e2e_credit_fund_stock_revalued_" + skin, trade);
  orvex::testing::settle(3200);
  const int reload = host.log().size();
  ASSERT_TRUE(desktop.click(trade.topLeft() + QPoint(1146, 52)));  // 刷新
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420503"), kReactMs, reload))
      << qPrintable(host.log().mid(reload));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("account summary:"), kReactMs, reload));
  desktop.waitForStill(pages, 1500, kReactMs);
  desktop.saveScreenshot("e2e_credit_fund_stock_reloaded_" + skin, trade);
  EXPECT_FALSE(host.log().mid(reload).contains(QStringLiteral("pushed prices re-valued"))) << "no further push";
  EXPECT_TRUE(desktop.waitForImage(figures, revalued, kReactMs)) << "the re-valued figures are the gateway's";
  quit();
}

TEST_P(CreditTabFlow, TheToolBoxPositionsTileShowsTheCreditPositionsPanel) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  desktop.waitForStill(frame->geometry, 1500, kStartMs);

  // A user page: "行情" > "自定义面板", the gallery's "个股分析".
  int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 210, 55)));
  ASSERT_TRUE(host.waitForLog(kPagesSwitch, kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 410, 240)));
  desktop.waitForStill(frame->geometry, 800, kReactMs);

  // The tool box, its tab "交易", the tile "持仓".
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 63, 77)));
  const auto box = desktop.waitForWindow(kToolBox, kReactMs);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(box->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45)));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45), 5));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*box, 40, 170)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("sendQueryStockReq:420503"), kReactMs, mark))
      << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame->geometry, 1000, kReactMs);
  desktop.saveScreenshot("e2e_credit_position_panel_" + skin);
  quit();
}

INSTANTIATE_TEST_SUITE_P(Skins, CreditTabFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
