// The tree manager: shortcut keys from the trade configuration written into
// the labels and found again, the default item of each account kind, and
// the window's key filter opening an item.
#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>

#include <memory>

#include "common/controls/zo_trade_page.h"
#include "common/dialogs/trade_config.h"
#include "testing/wait.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/tree_widget_mng.h"

namespace vantro_test {
namespace {

using orvex::testing::waitUntil;

// One tree per account kind, items named after their client ids.
class TreeWidgetMngTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const QStringList ids[] = {
        {"stock:ptmr", "stock:ptmc", "stock:cd", "stock:zjgp", "stock:plmr", "stock:plmc"},
        {"credit:buy", "credit:sell", "credit:cancel", "credit:query_fund_stock"},
        {"stock:md_dzhbuy", "stock:md_dzhsell"}};
    for (int i = 0; i < 3; ++i) {
      trees[i] = std::make_unique<QTreeWidget>();
      QMap<QString, QTreeWidgetItem*> items;
      for (const QString& id : ids[i]) {
        auto* item = new QTreeWidgetItem(trees[i].get(), QStringList{"名" + id.section(':', 1)});
        items.insert(id, item);
      }
      ASSERT_TRUE(mng.addTree2ClientId2Item(trees[i].get(), items));
      tabs.insert(QString::number(i), trees[i].get());
    }
    config().stock = "0";
    config().credit = "1";
    config().maccount = "2";
    ASSERT_TRUE(mng.setFunc2Tab(tabs));
  }
  QelmTrade::MyConfig& config() { return *trade.GetConfig(); }
  QTreeWidgetItem* item(int tree, const QString& id) { return mng.getItemByClientId(trees[tree].get(), id); }
  QString label(int tree, const QString& id) { return item(tree, id)->text(0); }

  std::unique_ptr<QTreeWidget> trees[3];
  QMap<QString, QTreeWidget*> tabs;
  CTreeWidgetMng mng;
};

TEST_F(TreeWidgetMngTest, KeysGoIntoLabelsWithOnePairOfParentheses) {
  config().shortcutStock.sBuy = "F2";
  config().shortcutCredit.sSell = "Ctrl+S";
  config().sSell = "Alt+2";
  EXPECT_TRUE(mng.updateConfig());
  EXPECT_EQ(label(0, "stock:ptmr"), "名ptmr(F2)");
  EXPECT_EQ(label(1, "credit:sell"), "名sell(Ctrl+S)");
  EXPECT_EQ(label(2, "stock:md_dzhsell"), "名md_dzhsell(Alt+2)");
  EXPECT_EQ(label(0, "stock:ptmc"), "名ptmc") << "an empty key leaves the label";
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence(Qt::Key_F2)), item(0, "stock:ptmr"));
  EXPECT_EQ(mng.getItemByKeySeq(trees[1].get(), QKeySequence(Qt::CTRL | Qt::Key_S)), item(1, "credit:sell"));
  EXPECT_EQ(mng.getItemByKeySeq(trees[1].get(), QKeySequence(Qt::Key_F2)), nullptr) << "keys are per tree";

  config().shortcutStock.sBuy = "F3";
  mng.updateConfig();
  EXPECT_EQ(label(0, "stock:ptmr"), "名ptmr(F3)");
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence(Qt::Key_F2)), nullptr);

  config().shortcutStock.sBuy.clear();
  mng.updateConfig();
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence(Qt::Key_F3)), nullptr) << "removed";
  EXPECT_EQ(label(0, "stock:ptmr"), "名ptmr(F3)") << "the label keeps the old key";
}

TEST_F(TreeWidgetMngTest, LabelRewriting) {
  struct Case {
    QString before, key, after;
    bool result;
  } cases[] = {
      {"买入", "F2", "买入(F2)", true},          {"买入(F2)", "F3", "买入(F3)", true},
      {"a(b)c)", "F4", "a(F4)", true},            {"x)", "F5", "F5)", true},
      {"买入", "", "买入", false},
  };
  for (const Case& c : cases) {
    QTreeWidgetItem item(QStringList{c.before});
    QKeySequence keys(c.key);
    EXPECT_EQ(mng.updateItemNameWithKeySeq(&item, keys), c.result) << c.before.toStdString();
    EXPECT_EQ(item.text(0), c.after) << c.before.toStdString();
  }
  QKeySequence keys("F2");
  EXPECT_FALSE(mng.updateItemNameWithKeySeq(nullptr, keys));
}

TEST_F(TreeWidgetMngTest, DefaultsByIsDefaultView) {
  struct Case {
    std::string view;
    QString stock, credit, maccount;
  } cases[] = {
      {"zjgp", "stock:zjgp", "credit:query_fund_stock", ""},
      {"ptmc", "stock:ptmc", "credit:sell", "stock:md_dzhsell"},
      {"ptmr", "stock:ptmr", "credit:buy", "stock:md_dzhbuy"},
      {"cd", "stock:cd", "", ""},
      {"", "stock:cd", "", ""},  // empty: earlier defaults stay
      {"PTMR", "stock:PTMR", "", ""},
  };
  for (const Case& c : cases) {
    config().isDefaultView = c.view;
    mng.updateConfig();
    EXPECT_EQ(mng.getDefaultClientIdOfTreeWidget(trees[0].get()), c.stock) << c.view;
    EXPECT_EQ(mng.getDefaultClientIdOfTreeWidget(trees[1].get()), c.credit) << c.view;
    EXPECT_EQ(mng.getDefaultClientIdOfTreeWidget(trees[2].get()), c.maccount) << c.view;
  }
  EXPECT_EQ(mng.getDefaultClientIdOfTreeWidget(nullptr), "");
}

TEST_F(TreeWidgetMngTest, SameKeyTwiceAndTwoKindsOnOneTree) {
  config().shortcutStock.sBuy = "F6";
  config().shortcutStock.sSell = "F6";
  mng.updateConfig();
  EXPECT_EQ(label(0, "stock:ptmr"), "名ptmr(F6)");
  EXPECT_EQ(label(0, "stock:ptmc"), "名ptmc(F6)");
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence(Qt::Key_F6)), item(0, "stock:ptmc")) << "later row";

  config().credit = "0";  // the credit kind's keys go into the stock tree
  config().shortcutCredit.sBuy = "F6";
  config().isDefaultView = "ptmr";
  mng.updateConfig();
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence(Qt::Key_F6)), nullptr)
      << "credit:buy wins the key but has no item in that tree";
  EXPECT_EQ(mng.getDefaultClientIdOfTreeWidget(trees[0].get()), "credit:buy") << "the later kind's default";
}

TEST_F(TreeWidgetMngTest, ATreeWithoutKeysReadsTheConfigurationOnEveryPress) {
  mng.updateConfig();
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence(Qt::Key_F7)), nullptr);
  config().shortcutStock.sCancel = "F7";  // no updateConfig in between
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence(Qt::Key_F7)), item(0, "stock:cd"));
  EXPECT_EQ(label(0, "stock:cd"), "名cd(F7)");
  config().shortcutStock.sCancel = "F8";
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence(Qt::Key_F8)), nullptr)
      << "a tree with keys is not read again";
  EXPECT_EQ(mng.getItemByKeySeq(trees[0].get(), QKeySequence()), nullptr);
  EXPECT_EQ(mng.getItemByKeySeq(nullptr, QKeySequence(Qt::Key_F7)), nullptr);
}

TEST_F(TreeWidgetMngTest, RefusedRequests) {
  QMap<QString, QTreeWidget*> none;
  EXPECT_FALSE(mng.setFunc2Tab(none));
  config().shortcutStock.sBuy = "F2";
  mng.updateConfig();
  EXPECT_EQ(label(0, "stock:ptmr"), "名ptmr(F2)") << "the old tab map stays";
  EXPECT_FALSE(mng.addFuncTab("", trees[0].get()));
  EXPECT_FALSE(mng.addFuncTab("9", nullptr));
  EXPECT_TRUE(mng.addFuncTab("9", trees[0].get()));
  EXPECT_FALSE(mng.addTree2ClientId2Item(nullptr, {{"a", nullptr}}));
  EXPECT_FALSE(mng.addTree2ClientId2Item(trees[0].get(), {}));
  EXPECT_NE(item(0, "stock:ptmr"), nullptr) << "a refused map leaves the old one";
  QString key = "F2";
  EXPECT_FALSE(mng.updateKeySeq(nullptr, key, "stock:ptmr"));
  EXPECT_FALSE(mng.updateKeySeq(trees[0].get(), key, ""));
  EXPECT_TRUE(mng.updateKeySeq(trees[0].get(), key, "stock:none")) << "recorded without an item";
  EXPECT_EQ(mng.getItemByClientId(trees[0].get(), ""), nullptr);
  EXPECT_EQ(mng.getItemByClientId(nullptr, "stock:ptmr"), nullptr);
}

// The shipped description's ordinary tab with "stock" "0" and "sBuy" "F2".
TEST_F(ShellTest, TheWindowsKeyFilterOpensTheItemOfAShortcut) {
  writeTradepad(R"({"tabs":[{"title":"普通","funcid":"0","account_type":100}],
      "普通":[{"title":"撤单","client":{"object":"widget","module":"stock","type":"cd"}},
              {"title":"买入","client":{"object":"widget","module":"stock","type":"ptmr"}}]})");
  trade.GetConfig()->stock = "0";
  trade.GetConfig()->shortcutStock.sBuy = "F2";
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  CTradeTab* tab = window->getTradeTab("C1");
  QTreeWidget* tree = tab->getCurrentTreeWidget();
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* buy = tree->topLevelItem(1);
  EXPECT_EQ(buy->text(0), "买入(F2)");
  window->show();
  QApplication::setActiveWindow(window);
  tree->setFocus();
  ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow() && QApplication::focusWidget() == tree; }));
  QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  EXPECT_TRUE(window->eventFilter(window, &f2));
  EXPECT_EQ(tree->currentItem(), buy);
  EXPECT_EQ(tab->currentMenuItem(), buy);
  ASSERT_NE(tab->pageOf(buy), nullptr);
  EXPECT_EQ(tab->getCurrentWidget(), tab->pageOf(buy));

  trade.GetConfig()->shortcutStock.sBuy = "F3";
  tab->getTreeWidgetMng()->updateConfig();
  EXPECT_EQ(buy->text(0), "买入(F3)");
}

}  // namespace
}  // namespace vantro_test
