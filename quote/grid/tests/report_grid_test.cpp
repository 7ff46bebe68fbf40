// The quote list grid's core over the loopback market: construction and
// the panel factory, the layout of grid area, switch bar and scroll bars,
// the domains, the attributes, the attribute messages of linked grids and
// the selection notice.
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>

#include <tinyxml.h>

#include "quote/facade/widgets/switch_ex.h"
#include "quote/facade/xml_io.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/panels/stock/stock_caption_bar.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

using namespace Orvex;
using gridtest::columnSet;
using orvex::testing::BusObserver;

namespace {

class GridTest : public gridtest::GridFixture {
 protected:
  // The label of the switch bar's current tab.
  QString currentTab() const {
    Orvex::SwitchItem* item = panel->switchBar() ? panel->switchBar()->GetCurItem() : nullptr;
    return item ? item->label : QString();
  }
};

// Six industry blocks (block i's code is the i-th of a few known stocks)
// and one concept block, replacing the market's blocks.
const char* const kBlocks =
    "<config><bigblock code=\"HYBK\">"
    "<block code=\"880471\" setcode=\"SH\"><SH600000/><SH600036/></block>"
    "<block code=\"880380\" setcode=\"SH\"><SH600519/></block>"
    "<block code=\"600028\" setcode=\"SH\"><SH601857/></block>"
    "<block code=\"600104\" setcode=\"SH\"><SZ002594/></block>"
    "<block code=\"600900\" setcode=\"SH\"><SH600900/></block>"
    "<block code=\"601318\" setcode=\"SH\"><SH601318/><SZ000001/></block>"
    "</bigblock><bigblock code=\"CONCEPT\">"
    "<block code=\"880952\" setcode=\"SH\"><SZ002415/></block>"
    "</bigblock></config>";

TEST_F(GridTest, TheFactoryMakesTheGridForKindOneAndItAcceptsCodeDrops) {
  COrvexWidget other(*context, nullptr, nullptr);
  ASSERT_TRUE(other.createPanel(1, 0, nullptr));
  EXPECT_TRUE(other.panel()->inherits("Orvex::CReportGrid"));
  EXPECT_TRUE(other.acceptDrops());
  EXPECT_EQ(MIME_TYPE_CODE, "application/x-code");

  // Created: no set, domain -1 without rows, the request timer idle.
  auto* grid = static_cast<CReportGrid*>(other.panel());
  EXPECT_EQ(grid->gridId(), -1);
  EXPECT_EQ(grid->GetDomain(), -1);
  EXPECT_EQ(grid->GetTotalRow(), 0);
  EXPECT_EQ(grid->switchBar(), nullptr);
  EXPECT_EQ(grid->verticalScrollBar(), nullptr);
  EXPECT_EQ(grid->gridRect(), QRectF(0, 0, other.width(), other.height()));
}

TEST_F(GridTest, WholeAndPageRowsFollowTheGridArea) {
  panel->setRect(QRectF(0, 0, 600, 200));  // title 28, cell 20
  EXPECT_EQ(panel->fullRows(), 8);
  EXPECT_EQ(panel->pageRows(), 9);
  panel->m_transparent = true;
  panel->ReLayout();
  EXPECT_EQ(panel->pageRows(), 8);
  panel->m_transparent = false;

  // Scroll bars take 16 px at the bottom and 12 px at the right.
  panel->setPanelAttributeValue(3002, true);
  panel->setPanelAttributeValue(3003, true);
  ASSERT_NE(panel->verticalScrollBar(), nullptr);
  ASSERT_NE(panel->horizontalScrollBar(), nullptr);
  EXPECT_EQ(panel->gridRect(), QRectF(0, 0, 588, 184));
  EXPECT_EQ(panel->verticalScrollBar()->geometry(), QRect(588, 0, 12, 184));
  EXPECT_EQ(panel->horizontalScrollBar()->geometry(), QRect(0, 184, 600, 16));
  EXPECT_EQ(panel->fullRows(), 7);
  EXPECT_EQ(panel->pageRows(), 8);

  panel->setPanelAttributeValue(3002, false);
  panel->setPanelAttributeValue(3003, false);
  EXPECT_EQ(panel->verticalScrollBar(), nullptr);
  EXPECT_EQ(panel->horizontalScrollBar(), nullptr);
  panel->ReLayout();
  EXPECT_EQ(panel->gridRect(), QRectF(0, 0, 600, 200));

  // Too small for a row: no page.
  panel->setRect(QRectF(0, 0, 600, 20));
  EXPECT_EQ(panel->fullRows(), 0);
  EXPECT_EQ(panel->pageRows(), 0);

  // A set configured with rows 0 px high counts them as 1 px.
  GridColumn flat = columnSet(8103, {0});
  flat.cell = 0;
  ASSERT_TRUE(load(flat));
  panel->setRect(QRectF(0, 0, 600, 128));
  EXPECT_EQ(panel->fullRows(), 100);
  EXPECT_EQ(panel->GetFirstVisibleRow(), 0);
}

TEST_F(GridTest, TheSwitchBarTakesItsFullExtentTwoThirdsOrNothing) {
  panel->setPanelAttributeValue(3003, true);
  panel->setPanelAttributeValue(4010, 0);
  CSwitchEx* bar = panel->switchBar();
  ASSERT_NE(bar, nullptr);
  // Extents 300 (everything) and 120 (the more button and the widest item).
  bar->ClearAll();
  for (int extent : {82, 82, 82, 54})
    bar->AddSeparator(extent);
  ASSERT_EQ(bar->GetMaximumSize(), 300);
  ASSERT_EQ(bar->GetMinimumSize(), 120);

  struct Case {
    double width;
    int barWidth;  // -1: hidden
    int scrollWidth;
  };
  // On 350 the bar takes 233.3 px: the scroll bar gets int(350 - 233.3).
  for (const Case& c : {Case{600, 300, 300}, Case{350, 233, 116}, Case{100, -1, 100}}) {
    panel->setRect(QRectF(0, 0, c.width, 200));
    const int shown = c.barWidth < 0 ? 0 : c.barWidth;
    if (c.barWidth < 0) {
      EXPECT_TRUE(bar->isHidden()) << c.width;
    } else {
      EXPECT_FALSE(bar->isHidden()) << c.width;
      EXPECT_EQ(bar->geometry(), QRect(0, 184, c.barWidth, 16)) << c.width;
    }
    EXPECT_EQ(panel->horizontalScrollBar()->geometry(), QRect(shown, 184, c.scrollWidth, 16))
        << c.width;
    EXPECT_EQ(panel->gridRect().height(), 184) << c.width;
  }

  // Any other style removes the bar; without a horizontal bar the grid
  // gets the full height back.
  panel->setPanelAttributeValue(3003, false);
  panel->setPanelAttributeValue(4010, 2);
  EXPECT_EQ(panel->switchBar(), nullptr);
  EXPECT_EQ(panel->gridRect().height(), 200);
}

TEST_F(GridTest, TheMarketBarHasItsFourteenTabsAndFollowsTheDomain) {
  panel->setPanelAttributeValue(4010, 0);
  CSwitchEx* bar = panel->switchBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "bottomSwitch");
  EXPECT_EQ(bar->mode(), CSwitchEx::ModeFlatBlue);
  QStringList labels;
  for (int i = 0; bar->SetCurSel(i, false); ++i)
    labels << bar->GetCurItem()->label;
  EXPECT_EQ(labels, QStringList({"分类▲", "沪深Ａ股", "上证Ａ股", "深证Ａ股", "沪深Ｂ股", "创业板",
                                 "沪深基金", "沪深债券", "板块指数", "自选股", "条件股", "行业板块▲",
                                 "概念板块▲", "地域板块▲"}));

  struct Case {
    int domain;
    const char* tab;
  };
  for (const Case& c : {Case{6, "沪深Ａ股"}, Case{0, "上证Ａ股"}, Case{9002, "自选股"},
                        Case{205, "行业板块▲"}, Case{150, "地域板块▲"}, Case{1300, "概念板块▲"},
                        Case{19, "分类▲"}, Case{30, "板块指数"}, Case{9011, "分类▲"}}) {
    panel->SetDomain(c.domain);
    EXPECT_EQ(currentTab(), QString::fromUtf8(c.tab)) << c.domain;
  }

  // The block-list bar: no object name; domains other than 34-37 select
  // its first tab, never a tab of the old bar.
  panel->setPanelAttributeValue(4010, 1);
  ASSERT_NE(panel->switchBar(), nullptr);
  EXPECT_TRUE(panel->switchBar()->objectName().isEmpty());
  EXPECT_EQ(panel->switchItem(6), nullptr);
  panel->SetDomain(205);
  EXPECT_EQ(currentTab(), "行业");
  panel->SetDomain(37);
  EXPECT_EQ(currentTab(), "概念");
}

TEST_F(GridTest, ABarMadeAfterTheDomainShowsItsTab) {
  panel->setPanelAttributeValue(4008, 6);
  panel->setPanelAttributeValue(4010, 0);
  EXPECT_EQ(currentTab(), "沪深Ａ股");
}

TEST_F(GridTest, Screenshots) {
  ASSERT_TRUE(load(columnSet(8110, {151, 0, 1, 14, 6, 12, 9})));
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    host->resize(800, 300);
    panel->setPanelAttributeValue(4010, 0);
    panel->setPanelAttributeValue(3002, true);
    panel->setPanelAttributeValue(3003, true);
    panel->setPanelAttributeValue(4008, 6);
    host->show();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
    const QImage image = host->grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/report_grid_%1.png").arg(skin)));
    // Right of the last column: the grid's own background.
    EXPECT_EQ(QColor(image.pixel(600, 100)), context->skin()->GetColor("GRIDBACK")) << skin;
    EXPECT_EQ(panel->switchBar()->geometry().bottom(), 299);
    host->hide();
  }
}

TEST_F(GridTest, ATabShowsItsDomainAndTellsTheLinkedGrids) {
  host->setObjectName("left");
  host->setMessageGroup("view");
  host->setInnerGroup("in");
  BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("view", QByteArray("in")));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "view", "in"));
  panel->setPanelAttributeValue(4010, 0);

  for (int pass = 0; pass < 2; ++pass) {  // the current domain again still tells
    panel->switchBar()->SetCurSel(panel->switchItem(0), true);
    EXPECT_EQ(panel->GetDomain(), 0);
    QVector<tagCodeWithMultiNames> shanghai;
    FilterCode(*context, 0, shanghai);
    EXPECT_EQ(panel->GetAllGP().size(), shanghai.size());
    EXPECT_GT(shanghai.size(), 5);
    ASSERT_TRUE(observer.waitForCount(1));
    orvex::testing::settle(50);
    ASSERT_EQ(observer.count(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(observer.messages()[0].msg).object(),
              (QJsonObject{{"cmd", "AttributeChanged"}, {"key", 4008}, {"value", 0}, {"sender", "left"}}));
    observer.clear();
  }
}

TEST_F(GridTest, AttributeMessagesComeOnlyFromListedSenders) {
  host->setObjectName("right");
  host->setProperty("__event__", QStringList{"left"});
  host->setMessageGroup("view");
  host->setInnerGroup("in");
  BusObserver sender(context->RouterName());
  auto send = [&](const QJsonObject& o) {
    sender.endpoint().sendMessage("view", "in", QJsonDocument(o).toJson(QJsonDocument::Compact));
  };
  const QJsonObject toSeven{{"cmd", "AttributeChanged"}, {"key", 4008}, {"value", 7}, {"sender", "left"}};
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    send(toSeven);
    return panel->GetDomain() == 7;
  }));
  EXPECT_EQ(host->panelAttribute(4008).toInt(), 7);

  // Unlisted senders (names compare with case), other commands, texts
  // that are no JSON object, another topic: nothing.
  send(QJsonObject{{"cmd", "AttributeChanged"}, {"key", 4008}, {"value", 9}, {"sender", "Left"}});
  send(QJsonObject{{"cmd", "AttributeChanged"}, {"key", 4008}, {"value", 9}, {"sender", "other"}});
  send(QJsonObject{{"cmd", "Changed"}, {"key", 4008}, {"value", 9}, {"sender", "left"}});
  sender.endpoint().sendMessage("view", "in", "[4008, 9]");
  sender.endpoint().sendMessage("view", "out", QJsonDocument(QJsonObject{
      {"cmd", "AttributeChanged"}, {"key", 4008}, {"value", 9}, {"sender", "left"}}).toJson());
  orvex::testing::settle(300);
  EXPECT_EQ(panel->GetDomain(), 7);
}

TEST_F(GridTest, SelectingABlockOfAListTellsTheLinkedGridItsDomain) {
  TiXmlDocument blocks;
  ASSERT_EQ(xmlio::parse(blocks, kBlocks), xmlio::Parsed::Ok);
  ASSERT_TRUE(context->config().loadBlock(blocks.RootElement()));
  host->setObjectName("blocks");
  host->setMessageGroup("view");
  host->setInnerGroup("in");
  BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("view", QByteArray("in")));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "view", "in"));

  struct Case {
    int domain;
    int row;
    int announced;
  };
  for (const Case& c : {Case{36, 5, 205}, Case{36, 0, 200}, Case{37, 0, 300}}) {
    panel->SetDomain(c.domain);
    ASSERT_GT(panel->GetTotalRow(), c.row);
    panel->m_curRow = c.row;
    panel->notifyCurrentSelectRowChanged(false);
    ASSERT_TRUE(observer.waitForCount(2)) << c.domain;
    orvex::testing::settle(50);
    QStringList commands;
    QJsonObject attribute;
    for (const auto& m : observer.messages()) {
      const QJsonObject o = QJsonDocument::fromJson(m.msg).object();
      commands << o.value("cmd").toString();
      if (o.value("cmd") == "AttributeChanged")
        attribute = o;
    }
    commands.sort();
    EXPECT_EQ(commands, QStringList({"AttributeChanged", "StockChanged"})) << c.domain;
    EXPECT_EQ(attribute, (QJsonObject{{"cmd", "AttributeChanged"}, {"key", 4008},
                                      {"value", c.announced}, {"sender", "blocks"}}));
    EXPECT_EQ(panel->GetCurrentGPInfo().nkey, panel->GetAllGP()[c.row].nkey);
    observer.clear();
  }

  // The stock that is already the panel's: no notice at all.
  panel->notifyCurrentSelectRowChanged(false);
  orvex::testing::settle(200);
  EXPECT_EQ(observer.count(), 0);
  // A row outside the rows: nothing.
  panel->m_curRow = panel->GetTotalRow();
  panel->notifyCurrentSelectRowChanged(false);
  orvex::testing::settle(100);
  EXPECT_EQ(observer.count(), 0);
}

TEST_F(GridTest, DomainsBringTheirRowsAndRefreshIntervals) {
  panel->SetDomain(9002);
  EXPECT_EQ(panel->m_requestInterval, 600);
  EXPECT_EQ(panel->m_requestTimer->interval(), 200);  // the first refresh comes soon
  EXPECT_TRUE(panel->m_requestTimer->isActive());

  panel->SetDomain(2);
  EXPECT_EQ(panel->m_requestInterval, 4000);
  QVector<tagCodeWithMultiNames> shenzhen;
  FilterCode(*context, 2, shenzhen);
  EXPECT_GT(shenzhen.size(), 5);
  EXPECT_EQ(panel->GetTotalRow(), shenzhen.size());
  EXPECT_TRUE(panel->m_selectFirstRow);

  // A domain without selection shows no rows.
  panel->SetDomain(4444);
  EXPECT_EQ(panel->GetDomain(), 4444);
  EXPECT_EQ(panel->GetTotalRow(), 0);

  // An explicit list, also from attributes 6003 and 6013.
  const QVector<tagCodeWithMultiNames> list{stock(1, "600519"), stock(0, "000001")};
  for (int attribute : {6003, 6013}) {
    panel->SetDomain(3);
    panel->setPanelAttributeValue(attribute, list);
    EXPECT_EQ(panel->GetDomain(), 9011);
    EXPECT_EQ(rowCodes(), QStringList({"1:600519", "0:000001"}));
    EXPECT_EQ(panel->m_requestInterval, 4000);
  }
}

TEST_F(GridTest, ABlockShowsItsMembersOrTheFundsConfiguredStocks) {
  panel->setPanelAttributeValue(4008, 6);
  const tagCodeWithMultiNames banks = stock(1, "880471");
  panel->SetDomain(banks);
  EXPECT_EQ(panel->GetDomain(), -1);
  EXPECT_EQ(panel->GetBlockCode().nkey, banks.nkey);
  EXPECT_EQ(rowCodes(), QStringList({"1:600000", "1:600036", "1:601398", "0:000001"}));

  // A key that neither the blocks nor the fund configuration know: empty.
  panel->SetDomain(stock(1, "600000"));
  EXPECT_EQ(panel->GetDomain(), -1);
  EXPECT_EQ(panel->GetTotalRow(), 0);

  // The invalid stock changes nothing.
  panel->SetDomain(6);
  const int rows = panel->GetTotalRow();
  panel->SetDomain(context->invalidStock());
  EXPECT_EQ(panel->GetDomain(), 6);
  EXPECT_EQ(panel->GetTotalRow(), rows);
}

TEST_F(GridTest, TheCaptionBarShowsTheDomain) {
  panel->SetDomain(0);
  auto* bar = qobject_cast<CStockCaptionBar*>(host->createCaptionBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->titleShown());
  const QString shanghai = bar->title();
  EXPECT_FALSE(shanghai.isEmpty());
  panel->SetDomain(2);  // the bar follows through the panel's domain notice
  EXPECT_NE(bar->title(), shanghai);
}

TEST_F(GridTest, AttributesAtTheirCurrentValueChangeNothing) {
  ASSERT_TRUE(load(columnSet(8101, {0, 1, 6})));
  panel->setPanelAttributeValue(4008, 2);
  panel->m_vOffset = -40;
  panel->setPanelAttributeValue(4008, 2);  // no reload: the offset stays
  EXPECT_EQ(panel->m_vOffset, -40);
  panel->SetDomain(2);  // called directly it always reloads
  EXPECT_EQ(panel->m_vOffset, 0);

  panel->ChangeSortColunm(2);
  panel->setPanelAttributeValue(4009, 8101);  // the loaded set: kept as changed
  EXPECT_EQ(panel->GetCurrentSortType(), 2);
  panel->setPanelAttributeValue(3007, false);
  EXPECT_FALSE(panel->m_selectFirstRow);
  panel->SetDomain(2);
  EXPECT_TRUE(panel->m_selectFirstRow);
}

TEST_F(GridTest, SortAttributesChooseTheColumnAndTheDirection) {
  ASSERT_TRUE(load(columnSet(8102, {0, 6, 9})));
  // 3005 without a sort column: no column, only a sort later.
  panel->setPanelAttributeValue(3005, false);
  EXPECT_EQ(panel->GetCurrentSortType(), -1);
  EXPECT_TRUE(panel->IsAscendSort());

  panel->setPanelAttributeValue(4007, 9);
  EXPECT_EQ(panel->GetCurrentSortType(), 2);
  EXPECT_TRUE(panel->IsAscendSort());
  panel->setPanelAttributeValue(3005, false);
  EXPECT_EQ(panel->GetCurrentSortType(), 2);
  EXPECT_FALSE(panel->IsAscendSort());
  panel->setPanelAttributeValue(4007, 6);  // keeps the direction
  EXPECT_EQ(panel->GetCurrentSortType(), 1);
  EXPECT_FALSE(panel->IsAscendSort());
  panel->setPanelAttributeValue(4007, 87);  // not shown: nothing
  EXPECT_EQ(panel->GetCurrentSortType(), 1);
}

TEST_F(GridTest, IntervalStatisticsAreCopied) {
  TJInfo info;
  info.name = "区间";
  info.start = QDate(2026, 11, 2);
  info.end = QDate(2026, 12, 15);
  info.stocks[stock(1, "600000").nkey].close = 10.5;
  panel->setPanelAttributeValue(6015, &info);
  info.stocks.clear();
  EXPECT_EQ(panel->m_tjInfo.name, "区间");
  EXPECT_EQ(panel->m_tjInfo.end, QDate(2026, 12, 15));
  ASSERT_EQ(panel->m_tjInfo.stocks.size(), 1);
  panel->setPanelAttributeValue(6015, static_cast<const TJInfo*>(nullptr));
  EXPECT_EQ(panel->m_tjInfo.stocks.size(), 1);
}

}  // namespace

namespace {

TEST_F(GridTest, TheLeftSwitchLoadsASetWithItsDomain) {
  ASSERT_TRUE(load(columnSet(80, {0, 1, 14})));
  ASSERT_TRUE(load(columnSet(8120, {0, 6})));
  panel->SetDomain(2);
  panel->OnLeftSwitch(8120);
  EXPECT_EQ(panel->gridId(), 8120);
  EXPECT_EQ(panel->GetDomain(), 6);
  panel->SetDomain(31);  // a block index list: set 80 and the value as domain
  panel->OnLeftSwitch(33);
  EXPECT_EQ(panel->gridId(), 80);
  EXPECT_EQ(panel->GetDomain(), 33);
}

TEST_F(GridTest, WatchListChangesAndACompletedStartUpRefill) {
  ASSERT_TRUE(load(columnSet(8130, {0, 6})));
  panel->setRect(QRectF(0, 0, 400, 400));
  const tagCodeWithMultiNames bank = stock(1, "600000");
  panel->SetDomain(QVector<tagCodeWithMultiNames>{bank, stock(1, "600036")}, 9011);
  EXPECT_EQ(panel->m_rowData[bank.nkey].cells.value(0).colorKey, "GRIDCODE");
  ASSERT_TRUE(comm().AddZXG(&bank, 1, -1));
  // The watch list changed: its members' code cells are marked at once.
  ASSERT_TRUE(orvex::testing::waitUntil(
      [&] { return panel->m_rowData[bank.nkey].cells.value(0).colorKey == "ZXGGRID"; }));

  // A change of the list shown reloads it.
  panel->SetDomain(9002);
  ASSERT_EQ(panel->GetTotalRow(), 1);
  const tagCodeWithMultiNames other = stock(0, "000001");
  ASSERT_TRUE(comm().AddZXG(&other, 1, -1));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->GetTotalRow() == 2; }));

  // The communicator's start-up ended again: row data is rebuilt.
  panel->SetDomain(2);
  panel->m_rowData[12345].precision = 7;
  emit comm().complete(true);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !panel->m_rowData.contains(12345); }));
  EXPECT_EQ(panel->m_rowData[other.nkey].precision, 2);
  EXPECT_EQ(panel->m_rowData[other.nkey].cells.value(0).text, "000001");
}

}  // namespace
