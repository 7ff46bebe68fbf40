// The account tab: which function tab opens first, logins for a missing
// account, pages made once (a failure too), refresh on showing, switching
// to an item with an input, the tree column, locking and closing.
#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QDateTime>
#include <QStackedWidget>
#include <QTreeWidget>

#include "common/controls/zo_trade_page.h"
#include "common/dialogs/trade_config.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/tree_widget_mng.h"

namespace vantro_test {
namespace {

using orvex::testing::waitUntil;

// Two function tabs as in the description's example, with trees under both
// titles.
const QByteArray kExample = R"({
  "tabs":[{"title":"普通","funcid":"0","account_type":100},{"title":"信用","funcid":"1","account_type":200}],
  "普通":[{"title":"买入","client":{"object":"widget","module":"stock","type":"ptmr"}},
          {"title":"撤单","client":{"object":"widget","module":"stock","type":"cd"}},
          {"title":"资金股份","client":{"object":"widget","module":"stock","type":"zjgp"}}],
  "信用":[{"title":"买入","client":{"object":"widget","module":"credit","type":"buy"}},
          {"title":"组","children":[{"title":"卖出","client":{"object":"widget","module":"credit","type":"sell"}},
                                    {"title":"撤单","client":{"object":"widget","module":"credit","type":"cancel"}}]},
          {"title":"两页","client":{"object":"hbox","space":4,"items":[
              {"object":"widget","module":"credit","type":"buy","stretch":1},
              {"object":"widget","module":"credit","type":"sell","stretch":1}]}}]})";

class TradeTabTest : public ShellTest {
 protected:
  // A customer with the given fund accounts and a window holding its tab.
  CTradeTab* openTab(const std::string& fund, const std::string& credit) {
    logIn("C1", fund)->GetUserInfo()->credit_fundid = credit;
    window = makeWindow("S1");
    return window->getTradeTab("C1");
  }
  QStringList created() const {
    QStringList lines;
    for (const QString& line : pageJournal())
      if (line.startsWith("create ")) lines << line.section(' ', 0, 1);
    return lines;
  }
  CTradeMainWnd* window = nullptr;
};

TEST_F(TradeTabTest, TheFirstFunctionTabWhoseAccountIsThereOpens) {
  struct Case {
    std::string fund, credit;
    QString opened;
  } cases[] = {{"310001", "", "0"}, {"", "510001", "1"}, {"", "", ""}, {"310001", "510001", "0"}};
  writeTradepad(kExample);
  for (const Case& c : cases) {
    CTradeTab* tab = openTab(c.fund, c.credit);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->currentFuncId(), c.opened) << c.fund << "/" << c.credit;
    EXPECT_EQ(tab->funcTrees().size(), c.opened.isEmpty() ? 0 : 1);
    EXPECT_EQ(tab->form().nav_widget->GetItemsLeft().size(), 2) << "the bar shows both";
    delete window;
    trade.logout("C1");
  }
}

TEST_F(TradeTabTest, AccountTypeAsTextNeedsNoAccountAndANumericIdIsEmpty) {
  writeTradepad(R"({"tabs":[{"title":"a","funcid":5,"account_type":"200"}],"a":[{"title":"x"}]})");
  CTradeTab* tab = openTab("", "");
  EXPECT_EQ(tab->funcTrees().keys(), QStringList{""});
  EXPECT_FALSE(tab->needAccount(QJsonObject{{"account_type", "200"}}));
  EXPECT_FALSE(tab->needAccount(QJsonObject{}));
  EXPECT_TRUE(tab->needAccount(QJsonObject{{"account_type", 200}}));
  EXPECT_FALSE(tab->needAccount(QJsonObject{{"account_type", 300}}));
  trade.logout("C1");
  EXPECT_TRUE(tab->needAccount(QJsonObject{{"account_type", 100}})) << "no session: no account";
}

TEST_F(TradeTabTest, MissingAccountAsksForALoginAndTheBarGoesBackWhenCancelled) {
  writeTradepad(kExample);
  CTradeTab* tab = openTab("310001", "");
  CSwitchEx* bar = tab->form().nav_widget;
  QString label;
  ASSERT_EQ(bar->GetCurSel(label), tab->barItem("0"));
  orvex::testing::LogCapture log;
  bar->SetCurSel(tab->barItem("1"), true);  // as a click on the bar does
  EXPECT_EQ(loginJournal(), (QStringList{"CreateZocoreWidget trade", "shown"}));
  EXPECT_TRUE(log.contains("tabAccount"));
  EXPECT_TRUE(log.contains("tab0needAccount"));
  EXPECT_EQ(bar->GetCurSel(label), tab->barItem("0")) << "back to the tab shown before";
  EXPECT_EQ(tab->currentFuncId(), "0");

  // A login that brings the credit account opens it.
  qputenv("ORVEX_LOGIN_STANDIN", "accept");
  qputenv("ORVEX_LOGIN_ACCOUNT", "C1:0001:123456");
  trade.loginCredit = "510001";
  EXPECT_TRUE(tab->openFuncTab("1"));
  EXPECT_EQ(tab->currentFuncId(), "1");
  EXPECT_EQ(bar->GetCurSel(label), tab->barItem("1"));
  EXPECT_FALSE(tab->openFuncTab("9")) << "an id no function tab carries";
}

TEST_F(TradeTabTest, LoadedPagesComeWithTheTreeOthersOnFirstPressAndFailuresOnce) {
  writeTradepad(R"({"tabs":[{"title":"t","funcid":"0"}],"t":[
      {"title":"a","client":{"object":"widget","module":"stock","type":"ptmc"}},
      {"title":"b","client":{"object":"widget","module":"stock","type":"zjgp","load":true}},
      {"title":"c","client":{"object":"widget","module":"stock","type":"nosuch"}},
      {"title":"d","client":{"object":"other"}},
      {"title":"e","client":{"object":"widget","module":"stock","type":"cd"}}]})");
  CTradeTab* tab = openTab("310001", "");
  EXPECT_EQ(created(), (QStringList{"create zjgp", "create ptmc"})) << "the loaded page first";
  QTreeWidget* tree = tab->getCurrentTreeWidget();
  ASSERT_NE(tree, nullptr);
  QWidget* shown = tab->getCurrentWidget();
  for (int i = 0; i < 3; ++i) {
    tab->onClickMenuItem(tree->topLevelItem(2));
    tab->onClickMenuItem(tree->topLevelItem(3));
  }
  EXPECT_EQ(pageCalls("create nosuch unknown"), 1) << "the loader is asked once, ever";
  EXPECT_TRUE(tab->hasPageAttempt(tree->topLevelItem(2)));
  EXPECT_EQ(tab->pageOf(tree->topLevelItem(2)), nullptr);
  EXPECT_EQ(tab->getCurrentWidget(), shown) << "the stack keeps what it showed";
  tab->onClickMenuItem(tree->topLevelItem(4));
  tab->onClickMenuItem(tree->topLevelItem(4));
  EXPECT_EQ(created().count("create cd"), 1);
  EXPECT_EQ(tab->getCurrentWidget(), tab->pageOf(tree->topLevelItem(4)));
  EXPECT_EQ(pageCalls("setScreenGroup cd S1"), 1);
}

TEST_F(TradeTabTest, ShownAgainWithinTenSecondsIsNotRefreshedF5Always) {
  writeTradepad(kExample);
  CTradeTab* tab = openTab("310001", "");
  QTreeWidget* tree = tab->getCurrentTreeWidget();
  QTreeWidgetItem* buy = tree->topLevelItem(0);
  CZoTradePage* page = tab->pageOf(buy);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(pageCalls("RefreshFormInfo ptmr"), 1) << "shown first";
  const qint64 start = QDateTime::currentSecsSinceEpoch();
  qint64 now = start + 5;
  page->setClock([&] { return now; });
  tab->onClickMenuItem(tree->topLevelItem(1));
  tab->onClickMenuItem(buy);
  EXPECT_EQ(pageCalls("RefreshFormInfo ptmr"), 1) << "within 10 s";
  now = start + 12;
  tab->onClickMenuItem(buy);
  EXPECT_EQ(pageCalls("RefreshFormInfo ptmr"), 2) << "after 10 s";
  tab->refreshCurrentWidget();
  tab->refreshCurrentWidget();
  EXPECT_EQ(pageCalls("RefreshFormInfo ptmr"), 4) << "F5 always";
  tab->refreshAll();
  EXPECT_EQ(pageCalls("RefreshFormInfo ptmr"), 5);
  EXPECT_EQ(pageCalls("RefreshFormInfo cd"), 2) << "every page of the stack";
}

TEST_F(TradeTabTest, SwitchToOpensTheItemAndHandsItTheInput) {
  writeTradepad(kExample);
  CTradeTab* tab = openTab("310001", "510001");
  EXPECT_TRUE(tab->switchTo("0", "stock:cd", "600000"));
  EXPECT_EQ(pageCalls("TradeInputValue cd 600000"), 1);
  QTreeWidgetItem* cd = tab->getTreeWidgetMng()->getItemByClientId(tab->funcTrees().value("0"), "stock:cd");
  EXPECT_EQ(tab->currentMenuItem(), cd);
  EXPECT_EQ(tab->getCurrentWidget(), tab->pageOf(cd));
  EXPECT_TRUE(tab->switchTo("0", "stock:zjgp", ""));
  EXPECT_EQ(pageJournal().filter("TradeInputValue").size(), 1) << "an empty input is not handed";
  EXPECT_FALSE(tab->switchTo("0", "stock:nosuch", "1"));

  // By id, not by the bar: the bar follows to the opened tab.
  QString label;
  EXPECT_TRUE(tab->switchTo("1", "credit:sell", "600036"));
  EXPECT_EQ(tab->currentFuncId(), "1");
  EXPECT_EQ(pageCalls("TradeInputValue sell 600036"), 1);
  EXPECT_TRUE(tab->openFuncTab("0"));
  EXPECT_EQ(tab->form().nav_widget->GetCurSel(label), tab->barItem("0"));
}

// Switching function tabs brings the tab's page: the one it showed last,
// else its first page (inside a group, opened), selected in its tree.
TEST_F(TradeTabTest, ThePageAreaFollowsTheFunctionTab) {
  writeTradepad(R"({
    "tabs":[{"title":"普通","funcid":"0","account_type":100},{"title":"信用","funcid":"1","account_type":200}],
    "普通":[{"title":"买入","client":{"object":"widget","module":"stock","type":"ptmr"}}],
    "信用":[{"title":"组","children":[{"title":"卖出","client":{"object":"widget","module":"credit","type":"sell"}},
                                      {"title":"撤单","client":{"object":"widget","module":"credit","type":"cancel"}}]},
            {"title":"买入","client":{"object":"widget","module":"credit","type":"buy"}}]})");
  CTradeTab* tab = openTab("310001", "510001");
  QTreeWidget* ordinary = tab->funcTrees().value("0");
  ASSERT_TRUE(ordinary);
  CZoTradePage* buy = tab->pageOf(ordinary->topLevelItem(0));
  ASSERT_TRUE(buy);
  EXPECT_EQ(tab->getCurrentWidget(), buy);

  ASSERT_TRUE(tab->openFuncTab("1"));
  QTreeWidget* credit = tab->funcTrees().value("1");
  ASSERT_TRUE(credit);
  QTreeWidgetItem* group = credit->topLevelItem(0);
  QTreeWidgetItem* sell = group->child(0);
  EXPECT_TRUE(group->isExpanded()) << "the group of the first page opens";
  EXPECT_EQ(credit->currentItem(), sell);
  EXPECT_TRUE(sell->isSelected());
  ASSERT_TRUE(tab->pageOf(sell));
  EXPECT_EQ(tab->getCurrentWidget(), tab->pageOf(sell)) << "not the ordinary tab's page";

  ASSERT_TRUE(tab->openFuncTab("0"));
  EXPECT_EQ(tab->getCurrentWidget(), buy);
  EXPECT_TRUE(ordinary->topLevelItem(0)->isSelected());
  ASSERT_TRUE(tab->openFuncTab("1"));
  EXPECT_EQ(tab->getCurrentWidget(), tab->pageOf(sell));

  // A page chosen, then a group pressed last: back on the tab, that page.
  QTreeWidgetItem* cancel = group->child(1);
  tab->onClickMenuItem(cancel);
  credit->setCurrentItem(group);
  tab->onClickMenuItem(group);
  ASSERT_TRUE(tab->openFuncTab("0"));
  ASSERT_TRUE(tab->openFuncTab("1"));
  EXPECT_EQ(tab->getCurrentWidget(), tab->pageOf(cancel));
  EXPECT_EQ(credit->currentItem(), cancel);
}

TEST_F(TradeTabTest, GroupsFoldAndUnfoldAndContainersBuildOnPress) {
  writeTradepad(kExample);
  CTradeTab* tab = openTab("", "510001");
  QTreeWidget* tree = tab->getCurrentTreeWidget();
  QTreeWidgetItem* group = tree->topLevelItem(1);
  EXPECT_FALSE(group->isExpanded());
  tab->onClickMenuItem(group);
  EXPECT_TRUE(group->isExpanded());
  tab->onClickMenuItem(group);
  EXPECT_FALSE(group->isExpanded());
  EXPECT_FALSE(tab->hasPageAttempt(group));
  tab->onClickMenuItem(tree->topLevelItem(2));
  CZoTradePage* both = tab->pageOf(tree->topLevelItem(2));
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->findChildren<CZoTradePage*>().size(), 2) << "two pages side by side";
}

TEST_F(TradeTabTest, ChangeFuncTabOnlyForItsCustomer) {
  writeTradepad(kExample);
  CTradeTab* tab = openTab("310001", "510001");
  tab->changeFuncTab("1", "C2");
  EXPECT_EQ(tab->currentFuncId(), "0");
  tab->changeFuncTab("1", "C1");
  EXPECT_EQ(tab->currentFuncId(), "1");
}

TEST_F(TradeTabTest, TreeColumnLockAndForm) {
  writeTradepad(kExample);
  CTradeTab* tab = openTab("310001", "");
  const Ui_CTradeTab& ui = tab->form();
  EXPECT_EQ(tab->windowTitle(), "CTradeTab");
  // Its widest, kept whatever page is beside it.
  EXPECT_EQ(ui.nav_stackedWidget->minimumWidth(), 220);
  EXPECT_EQ(ui.nav_stackedWidget->maximumWidth(), 220);
  EXPECT_EQ(ui.nav_stackedWidget->font().family(), "Noto Sans CJK SC");
  EXPECT_EQ(ui.nav_stackedWidget->font().pointSize(), 11);
  EXPECT_EQ(ui.hideMenu->width(), 8);
  EXPECT_EQ(ui.hideMenu->currentLook().image, "ShowZxg");
  ui.hideMenu->click();
  EXPECT_TRUE(ui.nav_stackedWidget->isHidden());
  EXPECT_EQ(ui.hideMenu->currentLook().image, "HideZxg");
  tab->showMenu();
  EXPECT_FALSE(ui.nav_stackedWidget->isHidden());
  EXPECT_EQ(ui.hideMenu->currentLook().image, "ShowZxg");

  EXPECT_FALSE(tab->isLocked());
  EXPECT_FALSE(window->allLocked());
  EXPECT_TRUE(tab->lockIt());
  EXPECT_TRUE(tab->isLocked());
  EXPECT_TRUE(ui.main->isHidden());
  EXPECT_TRUE(window->allLocked()) << "its only tab is locked";
}

// The tree column is wide enough for its longest entry, at its depth,
// beside a scroll bar: nothing in the tree is elided.
TEST_F(TradeTabTest, TheTreeColumnFitsItsLongestEntry) {
  writeTradepad(R"({
    "tabs":[{"title":"普通","funcid":"0","account_type":100}],
    "普通":[{"title":"预约与展期","children":[
              {"title":"预约展期申请查询长一些的名称","client":{"object":"widget","module":"stock","type":"ptmr"}}]}]})");
  CTradeTab* tab = openTab("310001", "");
  QTreeWidget* tree = tab->funcTrees().value("0");
  ASSERT_TRUE(tree);
  const QTreeWidgetItem* deepest = tree->topLevelItem(0)->child(0);
  const int text = QFontMetrics(tree->font()).horizontalAdvance(deepest->text(0));
  const int column = tab->form().nav_stackedWidget->minimumWidth();
  EXPECT_GE(column, text + 2 * tree->indentation() + tree->verticalScrollBar()->sizeHint().width());
  EXPECT_LE(column, 300);
  EXPECT_EQ(tab->form().nav_stackedWidget->maximumWidth(), column) << "one width";
}

TEST_F(TradeTabTest, ClosingLogsOutAndLeavesTheWindow) {
  logIn("C2");
  writeTradepad(kExample);
  CTradeTab* tab = openTab("310001", "");
  orvex::testing::LogCapture log;
  tab->close();
  EXPECT_EQ(trade.GetSession("C1"), nullptr);
  EXPECT_EQ(window->getTradeTab("C1"), nullptr);
  EXPECT_NE(window->getTradeTab("C2"), nullptr);
  EXPECT_EQ(window->getCurrentCustid(), "C2");
  // Closing again finds no session: nothing else is removed.
  tab->close();
  EXPECT_NE(window->getTradeTab("C2"), nullptr);
}

TEST_F(TradeTabTest, DebugLinesFollowTheSteps) {
  writeTradepad(kExample);
  orvex::testing::LogCapture log;
  CTradeTab* tab = openTab("310001", "");
  QStringList steps;
  for (const auto& line : log.lines())
    if (line.text.startsWith("tab")) steps << line.text;
  EXPECT_EQ(steps, (QStringList{"tab0", "tab000", "tab1", "tab2", "tab3", "tab5", "tab6"}));
  log.clear();
  tab->openFuncTab("0");
  steps.clear();
  for (const auto& line : log.lines())
    if (line.text.startsWith("tab")) steps << line.text;
  EXPECT_EQ(steps, (QStringList{"tab0", "tab2", "tab3", "tab4", "tab6", "tab00"}));
  delete window;
  EXPECT_TRUE(log.contains("CTradeTab析构"));
}

}  // namespace
}  // namespace vantro_test
