// Today's credit trades as a user meets them after make run: the demo
// account logs in with its credit account; the credit tab's tree
// 当日查询 > 当日成交 lists the loopback gateway's fills of the credit book,
// and a user page's tool box tile "当日成交" shows the trades panel. Both
// shipped skins. Seen from outside: windows, the program's log, the
// screen.
#include "app/tests/credit_tab_flow.h"

namespace {

using credittest::CreditTabFlow;

const QString kQuery = QStringLiteral("sendQueryFundReq:420512");

}  // namespace

TEST_P(CreditTabFlow, TheTreesTodaysTradesListTheBooksFills) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  auto frame = startInCreditTab();
  ASSERT_TRUE(frame);
  const QRect pages = pageArea(*frame);

  // 当日查询 (row 7) > 当日成交 (its second row).
  EXPECT_TRUE(toggleGroup(*frame, 7));
  const int mark = host.log().size();
  const QImage empty = desktop.waitForStill(pages, 300, kReactMs);
  ASSERT_TRUE(openPage(*frame, 9)) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(host.waitForLog(kQuery, kReactMs, mark)) << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(desktop.waitForChange(pages, empty, kReactMs));
  desktop.waitForStill(pages, 800, kReactMs);
  desktop.saveScreenshot("e2e_credit_trades_" + skin, tradeArea(*frame));
  // The gateway was asked once for the first page and answered it.
  EXPECT_EQ(host.log().mid(mark).count(kQuery), 1);
  quit();
}

TEST_P(CreditTabFlow, TheToolBoxTradesTileShowsTheTradesPanel) {
  const QString skin = QString::fromLatin1(GetParam());
  ASSERT_NO_FATAL_FAILURE(chooseSkin(skin));
  auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  ASSERT_NO_FATAL_FAILURE(logIn(*frame));
  desktop.waitForStill(frame->geometry, 1500, kStartMs);

  // A user page, the tool box, its tab "交易" (one wheel step past "分析"), the tile "当日成交".
  const auto box = openToolBox(*frame);
  ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(3000));
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45)));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 45), 5));
  desktop.waitForStill(box->geometry, 300, kReactMs);
  desktop.saveScreenshot("e2e_credit_trades_toolbox_" + skin, box->geometry);
  const int mark = host.log().size();
  ASSERT_TRUE(desktop.click(fromLeft(*box, 200, 170)));
  ASSERT_TRUE(host.waitForLog(QStringLiteral("credit 2"), kReactMs, mark)) << qPrintable(host.log().mid(mark));
  ASSERT_TRUE(host.waitForLog(kQuery, kReactMs, mark)) << qPrintable(host.log().mid(mark));
  desktop.waitForStill(frame->geometry, 1000, kReactMs);
  desktop.saveScreenshot("e2e_credit_trades_panel_" + skin);
  quit();
}

INSTANTIATE_TEST_SUITE_P(Skins, CreditTabFlow, ::testing::Values("dark", "light"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
