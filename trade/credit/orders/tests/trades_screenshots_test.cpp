// The positions/orders/trades container on each tab and the today's-trades
// page, filled from the scripted trader, on a desktop of their own in both
// shipped skins: credit_trades_<tab>_<skin>, credit_trades_page_<skin>.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "common/controls/switch_ex.h"
#include "common/dialogs/trade_config.h"
#include "skin/skin.h"
#include "testing/credit_files.h"
#include "testing/temp_folders.h"
#include "testing/virtual_desktop.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/query_trade_info_view.h"
#include "trade/credit/common/tests/skin_shots.h"
#include "trade/credit/orders/tests/trades_fixture.h"
#include "trade/credit/orders/trade_today_view.h"

namespace {

using OrvexSkin::CSkin;
using orvex::testing::ScriptedTrade;
using tradestest::fillRow;

// The position in this list is the tab index in the container, and the word goes into the file
// name, so the order must follow the tabs.
const char* const kTabs[] = {"positions", "orders", "trades"};

// The name without folder and ending has to equal an entry of the list the parent run fills, for
// instance credit_trades_orders_dark.
QString shotPath(const QString& name, const QString& skin) {
  return QString("%1/credit_trades_%2_%3.png").arg(SCREENSHOT_DIR, name, skin);
}

// Scripts one answer for each tab's query before any view exists. The page uses the 420512 answer
// again, so tab and page show the same fills.
void scriptAnswers(ScriptedTrade& trade) {
  // The figures agree with each other: 5000 shares at 9.950 are 49750.00 with a gain of 750.00
  // over 9.800, and 2000 at 35.200 against 36.000 lose 1600.00, so a gain and a loss are both
  // pictured.
  trade.answer("420503", ScriptedTrade::rows({{{"stkcode", "600000"}, {"stkname", "浦发银行"}, {"stkbal", "5000"},
                                               {"stkavl", "4500"}, {"lastprice", "9.950"}, {"costprice", "9.800"},
                                               {"mktval", "49750.00"}, {"income", "750.00"}, {"market", "1"},
                                               {"poststr", "1"}},
                                              {{"stkcode", "600036"}, {"stkname", "招商银行"}, {"stkbal", "2000"},
                                               {"stkavl", "2000"}, {"lastprice", "35.200"}, {"costprice", "36.000"},
                                               {"mktval", "70400.00"}, {"income", "-1600.00"}, {"market", "1"},
                                               {"poststr", "2"}}}));
  // One order filled completely, 500 at 9.80 for 4900.00, and one with nothing filled.
  trade.answer("420510",
               ScriptedTrade::rows({{{"ordersno", "800001"}, {"stkname", "浦发银行"}, {"stkcode", "600000"},
                                     {"bsflag2", "01"}, {"orderstatus", "8"}, {"orderqty", "500"},
                                     {"orderprice", "9.80"}, {"matchqty", "500"}, {"matchamt", "4900.00"},
                                     {"opertime", "9410700"}, {"creditdigestid", "b"}, {"poststr", "1"}},
                                    {{"ordersno", "800002"}, {"stkname", "招商银行"}, {"stkcode", "600036"},
                                     {"bsflag2", "02"}, {"orderstatus", "2"}, {"orderqty", "200"},
                                     {"orderprice", "35.20"}, {"matchqty", "0"}, {"matchamt", "0.00"},
                                     {"opertime", "10053300"}, {"creditdigestid", "c"}, {"poststr", "2"}}}));
  // The four fills differ in digest, flag and match type (0, 1, 2), so that several texts and row
  // colours are seen. The times have seven digits before ten o'clock and eight from then on.
  trade.answer("420512",
               ScriptedTrade::rows({fillRow(0),
                                    fillRow(1, {{"creditdigestid", "c"}, {"bsflag2", "02"}, {"stkcode", "600036"},
                                                {"stkname", "招商银行"}, {"matchprice", "35.20"},
                                                {"matchtime", "10051207"}}),
                                    fillRow(2, {{"creditdigestid", "9"}, {"matchtype", "1"}, {"matchqty", "0"},
                                                {"matchtime", "11000000"}}),
                                    fillRow(3, {{"creditdigestid", "z"}, {"bsflag2", "02"}, {"matchtype", "2"},
                                                {"matchtime", "13150550"}})}));
}

// The skin is applied before the window is shown and the picture is taken after it is exposed. A
// failed ASSERT leaves only this function, not the caller.
template <class Page>
void showAndSave(Page& page, const QString& path) {
  CSkin::Instance()->setStyleSheet(&page);
  page.move(10, 10);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, orvex::testing::kEventMs));
  QTest::qWait(200);
  EXPECT_TRUE(page.grab().save(path));
}

// Takes the pictures for one skin. The argument goes only into the file names; the look comes from
// the state of CSkin, so the caller must have switched the skin already.
void shoot(const QString& skin) {
  orvex::testing::TempFolders folders;
  CreditFunc::resetForTests();
  // Folder and flags are made afresh for each skin, and the file is written before a view asks for
  // a flag's text.
  ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"01 买入", "02 卖出"}));
  ScriptedTrade trade;
  trade.login("120000888", "120000889");
  QelmTrade::ShortcutStock& keys = trade.GetConfig()->shortcutStock;
  keys.sPosition = "F6";
  keys.sEntrust = "F7";
  keys.sTrade = "F8";
  scriptAnswers(trade);
  const QString params = QStringLiteral(R"({"custid":"120000888"})");
  {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    // A parent is given although the view lives on the stack, so it has to be detached before the
    // block ends.
    CQueryTradeInfoView view(&trade, params, true, &host);
    layout->addWidget(&view);
    host.resize(900, 300);
    CSkin::Instance()->setStyleSheet(&host);
    host.move(10, 10);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, orvex::testing::kEventMs));
    for (int tab = 0; tab < 3; ++tab) {
      // Read before the switch, because the tab's first showing sends the query whose answer is
      // awaited below.
      const int before = trade.answered();
      // As a click on the strip's item.
      SwitchItem* const items[] = {view.stockItem(), view.entrustItem(), view.tradeItem()};
      view.form().switchEx->SetCurSel(items[tab], true);
      trade.waitForAnswers(before + 1);
      QTest::qWait(200);
      // Ties the picture to its name: without it a tab that did not switch would be saved under
      // the wrong word.
      EXPECT_EQ(view.form().stackedWidget->currentIndex(), tab);
      EXPECT_TRUE(host.grab().save(shotPath(kTabs[tab], skin)));
    }
    // Takes the view out of the layout and away from its parent, so that its destruction is left
    // to the stack alone. The layout itself belongs to the host.
    layout->removeWidget(&view);
    view.setParent(nullptr);
  }
  // Built without the embedded flag, so its direction column prefers the credit digest, where the
  // trades tab shows the business flag for the same fills.
  CTradeTodayView page(&trade, params);
  page.resize(1000, 260);
  const int before = trade.answered();
  page.RefreshFormInfo();
  trade.waitForAnswers(before + 1);
  showAndSave(page, shotPath("page", skin));
  // Drops the flags read from this run's temporary folder before the next skin starts with its
  // own.
  CreditFunc::resetForTests();
}

// Runs in two processes: the parent lists the pictures it expects and starts this same test on a
// new desktop, and the child, for which inChild is true, takes them.
TEST(CreditTradesScreenshots, TheContainerOnEachTabAndThePageInBothSkins) {
  if (!orvex::testing::VirtualDesktop::inChild()) {
    orvex::testing::VirtualDesktop::ChildRun run;
    // Two skins with three tabs and one page each make eight names.
    for (const char* skin : {"dark", "light"}) {
      for (const char* tab : kTabs) run.screenshots << QString("credit_trades_%1_%2").arg(tab, skin);
      run.screenshots << QString("credit_trades_page_%1").arg(skin);
    }
    // The desktop has to hold the largest window, 1000 by 260 placed at 10,10.
    orvex::testing::VirtualDesktop::runCurrentTestOnNewDesktop(QSize(1300, 800), run);
    return;
  }
  // The child must draw on a real X11 desktop; on another platform plugin the pictures would not
  // show what the test is for.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  credit::setUpModule();
  credittest::shootInBothSkins([&](const char* skin) { shoot(skin); });
}

}  // namespace
