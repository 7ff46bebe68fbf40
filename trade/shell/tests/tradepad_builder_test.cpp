// The account tab's builder: widget pages with their parameters, size
// policies and sizes, container layouts, trees with client ids, and the
// translator of the description's texts.
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QStackedLayout>
#include <QTranslator>
#include <QTreeWidget>

#include <memory>

#include "common/controls/zo_trade_page.h"
#include "testing/log_capture.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/translator.h"
#include "trade/shell/tree_widget_mng.h"

namespace vantro_test {
namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

QString typeOf(QWidget* widget) {
  auto* page = qobject_cast<CZoTradePage*>(widget);
  return page ? QJsonDocument::fromJson(page->GetParams().toUtf8()).object().value("type").toString() : QString();
}

class TradepadBuilderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    logIn("C1");
    tab = std::make_unique<CTradeTab>(nullptr, "W1", "C1");
  }
  void TearDown() override {
    tab.reset();
    ShellTest::TearDown();
  }
  std::unique_ptr<CTradeTab> tab;
};

TEST_F(TradepadBuilderTest, SizePolicyAndSize) {
  constexpr int kAny = QWIDGETSIZE_MAX;
  struct Case {
    const char* extra;
    QSizePolicy::Policy horizontal, vertical;
    int minW, maxW, minH, maxH;
  } cases[] = {
      {R"("w":300,"h":200)", QSizePolicy::Fixed, QSizePolicy::Expanding, 300, 300, 200, kAny},
      {R"("policy":"Preferred","w":300)", QSizePolicy::Preferred, QSizePolicy::Preferred, 300, kAny, 0, kAny},
      {R"("policy":"preferred,expanding")", QSizePolicy::Preferred, QSizePolicy::Expanding, 0, kAny, 0, kAny},
      {R"("policy":"Preferred, Expanding","h":50)", QSizePolicy::Preferred, QSizePolicy::Fixed, 0, kAny, 50, 50},
      {R"("policy":"MINIMUMEXPANDING,Ignored,Maximum")", QSizePolicy::MinimumExpanding, QSizePolicy::Ignored, 0,
       kAny, 0, kAny},
      {R"("policy":" Expanding","w":"wide")", QSizePolicy::Fixed, QSizePolicy::Fixed, 0, 0, 0, kAny},
      {R"("policy":7,"w":120.7)", QSizePolicy::Fixed, QSizePolicy::Expanding, 120, 120, 0, kAny},
  };
  for (const Case& c : cases) {
    const QByteArray text = QByteArray(R"({"object":"widget","module":"stock","type":"ptmr",)") + c.extra + "}";
    std::unique_ptr<CZoTradePage> page(tab->create_widget(QJsonDocument::fromJson(text).object()));
    ASSERT_NE(page, nullptr) << c.extra;
    EXPECT_EQ(page->sizePolicy().horizontalPolicy(), c.horizontal) << c.extra;
    EXPECT_EQ(page->sizePolicy().verticalPolicy(), c.vertical) << c.extra;
    EXPECT_EQ(page->minimumWidth(), c.minW) << c.extra;
    EXPECT_EQ(page->maximumWidth(), c.maxW) << c.extra;
    EXPECT_EQ(page->minimumHeight(), c.minH) << c.extra;
    EXPECT_EQ(page->maximumHeight(), c.maxH) << c.extra;
  }
}

TEST_F(TradepadBuilderTest, WidgetParametersCarryTheTabsCustomerAndScreenGroup) {
  std::unique_ptr<CZoTradePage> page(tab->create_widget(
      json(R"({"object":"widget","module":"stock","type":"zjgp","custid":"X9","extra":[1,2],"load":true})")));
  ASSERT_NE(page, nullptr);
  const QJsonObject params = QJsonDocument::fromJson(page->GetParams().toUtf8()).object();
  EXPECT_EQ(params.value("custid").toString(), "C1") << "the file's custid is replaced";
  EXPECT_EQ(params.value("extra").toArray().size(), 2) << "every other key travels";
  EXPECT_EQ(params.value("module").toString(), "stock");
  EXPECT_TRUE(page->GetParams().contains("\n    ")) << "indented JSON text";
  EXPECT_EQ(page->getScreenId(), "W1");
  EXPECT_EQ(tab->create_widget(json(R"({"object":"widget","module":"stock","type":"nosuch"})")), nullptr);
  EXPECT_EQ(tab->create_widget(json(R"({"object":"widget","module":"../stock","type":"ptmr"})")), nullptr);
}

TEST_F(TradepadBuilderTest, StackedLayoutShowsTheSelectedChildThatWasMade) {
  std::unique_ptr<CZoTradePage> page(tab->create_client(json(R"({"object":"Stacked","sel":1,"space":3,"items":[
      {"object":"widget","module":"stock","type":"nosuch"},
      {"object":"widget","module":"stock","type":"ptmr"},
      {"object":"vbox","items":[{"object":"widget","module":"stock","type":"cd"}]},
      {"object":"widget","module":"stock","type":"ptmc"}]})")));
  ASSERT_NE(page, nullptr);
  auto* layout = qobject_cast<QStackedLayout*>(page->layout());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->count(), 2) << "the failed child and the nested layout are left out";
  EXPECT_EQ(typeOf(layout->currentWidget()), "ptmc");
  EXPECT_EQ(layout->spacing(), 3);
  const QJsonObject params = QJsonDocument::fromJson(page->GetParams().toUtf8()).object();
  EXPECT_EQ(params, json(R"({"custid":"C1"})")) << "a container page knows only the customer";
  EXPECT_EQ(page->getScreenId(), QByteArray()) << "no screen group for the container";
}

TEST_F(TradepadBuilderTest, GridPlacesCellsAndSkipsChildrenWithoutRowOrColumn) {
  orvex::testing::LogCapture log;
  std::unique_ptr<CZoTradePage> page(tab->create_client(json(R"({"object":"grid","margin":6,"items":[
      {"object":"widget","module":"stock","type":"ptmr","row":0,"col":0,"colspan":2},
      {"object":"widget","module":"stock","type":"ptmc","col":1},
      {"object":"widget","module":"stock","type":"cd","row":-1,"col":1},
      {"object":"hbox","row":1,"col":1,"items":[{"object":"widget","module":"stock","type":"zjgp"}]}]})")));
  ASSERT_NE(page, nullptr);
  auto* grid = qobject_cast<QGridLayout*>(page->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(log.count("GridLayout child item MUST have col and row attributes."), 2);
  EXPECT_EQ(grid->count(), 2);
  EXPECT_EQ(typeOf(grid->itemAtPosition(0, 1)->widget()), "ptmr") << "spans two columns";
  ASSERT_NE(grid->itemAtPosition(1, 1), nullptr);
  EXPECT_NE(grid->itemAtPosition(1, 1)->layout(), nullptr) << "a nested layout in its cell";
  EXPECT_EQ(grid->contentsMargins(), QMargins(6, 6, 6, 6));
}

TEST_F(TradepadBuilderTest, BoxesTakeStretchForWidgetsOnly) {
  std::unique_ptr<CZoTradePage> page(tab->create_client(json(R"({"object":"HBOX","space":4,"items":[
      {"object":"widget","module":"credit","type":"buy","stretch":1},
      {"object":"vbox","stretch":5,"items":[]},
      {"object":"widget","module":"credit","type":"sell","stretch":2}]})")));
  ASSERT_NE(page, nullptr);
  auto* box = qobject_cast<QHBoxLayout*>(page->layout());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->stretch(0), 1);
  EXPECT_EQ(box->stretch(1), 0) << "a nested layout always gets 0";
  EXPECT_EQ(box->stretch(2), 2);
  EXPECT_EQ(box->spacing(), 4);

  std::unique_ptr<CZoTradePage> empty(tab->create_client(json(R"({"object":"vbox","items":[]})")));
  ASSERT_NE(empty, nullptr) << "an empty container page";
  EXPECT_EQ(empty->layout()->count(), 0);
  for (const char* client : {R"({"object":"table"})", R"({})", R"({"object":5})"})
    EXPECT_EQ(tab->create_client(json(client)), nullptr) << client;
}

TEST_F(TradepadBuilderTest, TreesRegisterClientIdsAndTheLaterRepeatWins) {
  orvex::testing::LogCapture log;
  const QJsonArray items = QJsonDocument::fromJson(R"([
      {"title":"买入","client":{"object":"widget","module":"stock","type":"ptmr"}},
      {"title":"组","children":[{"title":"again","client":{"object":"widget","module":"stock","type":"ptmr"}},
                                {"title":"box","client":{"object":"vbox","module":"stock","type":"box"}}]},
      3, "text"])").array();
  std::unique_ptr<QTreeWidget> tree(tab->create_tab(items));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->topLevelItemCount(), 4) << "non-objects give empty items";
  EXPECT_EQ(tree->topLevelItem(2)->text(0), "");
  EXPECT_TRUE(tree->isHeaderHidden());
  EXPECT_EQ(tree->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(tree->font().pointSize(), 11);
  EXPECT_EQ(log.count(QStringLiteral("Warning:shortcut set is repeated， client_id:stock:ptmr")), 1);
  EXPECT_EQ(log.count("json item: "), 4);
  QTreeWidgetItem* group = tree->topLevelItem(1);
  CTreeWidgetMng* trees = tab->getTreeWidgetMng();
  ASSERT_NE(trees, nullptr);
  EXPECT_EQ(trees->getItemByClientId(tree.get(), "stock:ptmr"), group->child(0));
  EXPECT_EQ(trees->getItemByClientId(tree.get(), "stock:box"), group->child(1)) << "any object kind";
  EXPECT_EQ(tree->topLevelItem(0)->toolTip(0), "买入");

  std::unique_ptr<QTreeWidget> other(tab->create_tab(items));
  log.clear();
  std::unique_ptr<QTreeWidget> single(tab->create_tab(QJsonDocument::fromJson(
      R"([{"client":{"object":"widget","module":"stock","type":"ptmr"}}])").array()));
  EXPECT_FALSE(log.contains("Warning:")) << "ids are counted per tree";
  EXPECT_EQ(tab->create_tab(QJsonArray()), nullptr);
}

TEST_F(TradepadBuilderTest, TranslatorUsesTheLibrarysTranslationsAndKeepsUnknownTexts) {
  EXPECT_EQ(CTranslator::format("买入"), "买入");
  QTranslator english;
  ASSERT_TRUE(english.load(":/QM/en_US/vantro_shell.qm"));
  QCoreApplication::installTranslator(&english);
  EXPECT_EQ(CTranslator::format("买入"), "Buy");
  EXPECT_EQ(CTranslator::format("信用交易"), "Credit Trading");
  EXPECT_EQ(CTranslator::format("自选页面"), "自选页面");
  EXPECT_EQ(CTranslator::format(""), "");
  QCoreApplication::removeTranslator(&english);
}

}  // namespace
}  // namespace vantro_test
