// The grids of chart cells over the loopback market, with the chart kinds
// still the factory's recording stand-ins: the grid's shape, the cells'
// kinds, periods and groups, the multi-stock panel's walk through its
// list, a stock typed into one cell, F5, Escape and the arrow keys.
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>

#include <algorithm>

#include "quote/panels/base/standin_panel.h"
#include "quote/panels/grids/dgtl_panel.h"
#include "quote/panels/grids/dzq_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/context/stock_domain.h"

using namespace Orvex;

namespace {

CStandInPanel* standIn(const COrvexWidget* cell) { return qobject_cast<CStandInPanel*>(cell->panel()); }

// The stocks the cells were last given, "1:600000" each.
QStringList shownStocks(const QList<COrvexWidget*>& cells) {
  // Goes through a cell's whole delivery log and keeps the last stock, so earlier stocks do not
  // show. A cell that got none yields an empty string, which keeps the list in step with the
  // cells.
  QStringList out;
  for (const COrvexWidget* cell : cells) {
    QString last;
    for (const CStandInPanel::Delivery& d : standIn(cell)->deliveries())
      if (d.id == kAttributeStock)
        last = d.value.toString();
    out << last;
  }
  return out;
}

QString text(const tagCode& s) { return QStringLiteral("%1:%2").arg(int(s.setcode)).arg(s.code); }

// rows x columns of the cells in the grid; "0x0" without cells.
QString shapeOf(const QWidget& host, const QList<COrvexWidget*>& cells) {
  // Takes the highest row and column reached by a cell, plus one. Hidden cells count as well,
  // since they keep their place in the layout. Without cells the loop does not touch the layout.
  auto* grid = qobject_cast<QGridLayout*>(host.layout());
  int rows = 0, columns = 0;
  for (COrvexWidget* cell : cells) {
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(cell), &r, &c, &rs, &cs);
    rows = std::max(rows, r + 1);
    columns = std::max(columns, c + 1);
  }
  return QStringLiteral("%1x%2").arg(rows).arg(columns);
}

// Keys go in through preEvent(), the way a grid sees them ahead of the cell with the focus; the
// result tells whether the grid kept the key.
bool press(CBasePanel& panel, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  return panel.preEvent(&e);
}

// Keeps each host made by a test alive until the end, the newest at hosts.back(), so several grids
// can exist side by side.
class GridPanels : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    // The flag is static and outlives a panel. Resetting it before and after each test keeps one
    // test's switch to K-line charts from deciding how the next one starts.
    CDGTLPanel::m_pKLine = false;
  }
  void TearDown() override {
    // Hosts go before the context they were built on.
    hosts.clear();
    CDGTLPanel::m_pKLine = false;
    PanelFixture::TearDown();
  }
  // A shown host with a panel of `type` made with `attributes`.
  template <class Panel>
  Panel* make(PanelType type, const PanelAttibutes& attributes = {}) {
    auto host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->setObjectName(QStringLiteral("grid%1").arg(hosts.size()));
    // The groups are set before createPanel(), so the panel has them to hand on while it makes its
    // cells.
    host->setScreenGroup("screen");
    host->setMessageGroup("view");
    host->setInnerGroup("in");
    host->setOuterGroup("out");
    host->resize(600, 400);
    host->show();
    if (!host->createPanel(type, 0, &attributes))
      return nullptr;
    // Stored only after the panel was made; on failure the local pointer destroys the host and the
    // caller gets null.
    hosts.push_back(std::move(host));
    return qobject_cast<Panel*>(hosts.back()->panel());
  }
  // The watch list made of the first ten Shanghai stocks of the market.
  QVector<tagCodeWithMultiNames> tenInTheWatchList() {
    // A copy of the list, so entries can be deleted from the watch list while the loop runs over
    // it.
    QVector<tagCodeWithMultiNames> old;
    FilterCode(*context, 9002, old);
    for (const tagCodeWithMultiNames& s : old)
      comm().DeleteZXG(s.nkey, 9002);
    QVector<tagCodeWithMultiNames> ten;
    for (const auto& s : market->stocksOf(1))
      if (ten.size() < 10 && s.code.startsWith("60"))
        ten << stock(1, s.code.constData());
    EXPECT_EQ(ten.size(), 10);
    EXPECT_TRUE(comm().AddZXG(ten.constData(), ten.size(), -1));
    return ten;
  }

  // A multi-stock panel given the watch list's domain once made (the
  // library's current stock it shows first may lie outside the list).
  CDGTLPanel* showingTheWatchList() {
    // Kind 33 is the multi-stock grid, and attribute 4008 gives it the domain, here 9002 for the
    // watch list.
    auto* panel = make<CDGTLPanel>(33);
    if (panel)
      hosts.back()->setPanelAttribute(4008, 9002);
    return panel;
  }

  std::vector<std::unique_ptr<COrvexWidget>> hosts;
};

}  // namespace

// The shapes fit rows = rounded square root of the count and columns = count / rows rounded down.
// For 8 that is 3 and 2, for 5 it is 2 and 2, so a grid may have fewer cells than asked for.
TEST_F(GridPanels, TheGridTakesTheNearestSquareShape) {
  const struct {
    int count;
    const char* shape;
  } cases[] = {{6, "2x3"}, {5, "2x2"}, {8, "3x2"}, {3, "2x1"}, {2, "1x2"}, {9, "3x3"},
               {4, "2x2"}, {1, "1x1"}, {0, "0x0"}, {-3, "0x0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    auto* stocks = make<CDGTLPanel>(33, {{4025, c.count}});
    ASSERT_NE(stocks, nullptr);
    // Works the number of cells out of the shape, not the count: 5 asks for five but "2x2" holds
    // four.
    const int cells = c.count < 1 ? 0 : QString(c.shape).left(1).toInt() * QString(c.shape).right(1).toInt();
    ASSERT_EQ(stocks->timeShareHosts().size(), cells);
    ASSERT_EQ(stocks->klineHosts().size(), cells);
    EXPECT_EQ(shapeOf(*hosts.back(), stocks->timeShareHosts()), c.shape);
    EXPECT_EQ(shapeOf(*hosts.back(), stocks->klineHosts()), c.shape) << "one of each kind per place";
    // The multi-period grid has six periods and refuses larger counts, so it is compared up to
    // six.
    if (c.count <= 6) {
      auto* periods = make<CDzqPanel>(34, {{4025, c.count}});
      ASSERT_NE(periods, nullptr);
      EXPECT_EQ(shapeOf(*hosts.back(), periods->hosts()), c.shape);
    }
  }
}

// Follows one grid through its life: the cells as made, a refused count, a new group, a smaller
// grid and an unknown stock.
TEST_F(GridPanels, TheMultiPeriodCellsAreATimeShareChartThenFiveKLines) {
  auto* panel = make<CDzqPanel>(34, {{kAttributeStock, BuildStock(tagCode{1, "600000"})}});
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->hosts().size(), 6);
  const int periods[] = {21, 0, 1, 4, 5, 6};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const COrvexWidget* cell = panel->hosts()[i];
    // Kind 7 is the time-share chart and 8 the K-line chart.
    EXPECT_EQ(cell->panelType(), i == 0 ? 7 : 8);
    EXPECT_EQ(cell->panelStyle(), 6);
    EXPECT_TRUE(cell->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(cell->isVisible());
    const QStringList journal = standIn(cell)->journal();
    // The order matters: a cell has its groups and its period, attribute 4004, before a stock
    // arrives, so the stock finds the cell set up.
    EXPECT_EQ(journal.mid(0, 6), QStringList({"create", "screen:screen", "message:view", "outer:out",
                                               "inner:in", "attr:4004"}));
    EXPECT_EQ(standIn(cell)->deliveries().first().value.toInt(), periods[i]);
  }
  EXPECT_EQ(shownStocks(panel->hosts()), QVector<QString>(6, "1:600000").toList());

  // Seven is more than there are periods: nothing changes.
  const QList<COrvexWidget*> before = panel->hosts();
  hosts.back()->setPanelAttribute(4025, 7);
  EXPECT_EQ(panel->count(), 6);
  // Compares the pointers, so even a rebuild to the same six cells would fail.
  EXPECT_EQ(panel->hosts(), before);

  // Groups pass down to every cell.
  hosts.back()->setInnerGroup("in2");
  for (const COrvexWidget* cell : panel->hosts())
    EXPECT_EQ(cell->panel()->innerGroup(), "in2");
  EXPECT_EQ(panel->innerGroup(), "in2");

  // A smaller grid gets the stock again; its first cell stays the time-share chart.
  hosts.back()->setPanelAttribute(4025, 2);
  // The smaller grid shows the stock in both cells without the test sending it again, so the panel
  // must remember it.
  ASSERT_EQ(panel->hosts().size(), 2);
  EXPECT_EQ(panel->hosts()[0]->panelType(), 7);
  EXPECT_EQ(shownStocks(panel->hosts()), QVector<QString>(2, "1:600000").toList());

  // A stock without a code-list record reaches no cell.
  hosts.back()->setPanelAttribute(kAttributeStock, BuildStock(tagCode{1, "999999"}));
  // The last delivery is still the earlier stock, which shows that the unknown one was stopped at
  // the grid.
  EXPECT_EQ(shownStocks(panel->hosts()), QVector<QString>(2, "1:600000").toList());
}

// Cell i shows entry (first + i) modulo the list size. Starting at 8 of 10, the six cells show 8,
// 9, 0, 1, 2 and 3.
TEST_F(GridPanels, TheCellsWalkTheListFromTheStockOnAndWrapRound) {
  const QVector<tagCodeWithMultiNames> ten = tenInTheWatchList();
  auto* panel = showingTheWatchList();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->stocks().size(), 10);
  EXPECT_EQ(shownStocks(panel->timeShareHosts()),
            QStringList({text(ten[0]), text(ten[1]), text(ten[2]), text(ten[3]), text(ten[4]), text(ten[5])}))
      << "a domain is shown from its first entry";

  hosts.back()->setPanelAttribute(kAttributeStock, BuildStock(ten[8]));
  EXPECT_EQ(panel->firstIndex(), 8);
  EXPECT_EQ(shownStocks(panel->timeShareHosts()),
            QStringList({text(ten[8]), text(ten[9]), text(ten[0]), text(ten[1]), text(ten[2]), text(ten[3])}));
  EXPECT_TRUE(panel->klineHosts().first()->isHidden());

  // The same domain again changes nothing.
  const int delivered = standIn(panel->timeShareHosts()[0])->deliveries().size();
  hosts.back()->setPanelAttribute(4008, 9002);
  EXPECT_EQ(standIn(panel->timeShareHosts()[0])->deliveries().size(), delivered);

  // A stock outside the list brings the list of its kind.
  hosts.back()->setPanelAttribute(kAttributeStock, BuildStock(tagCode{0, "000001"}));
  EXPECT_GT(panel->stocks().size(), 1);
  EXPECT_EQ(shownStocks(panel->timeShareHosts()).first(), "0:000001");
  // After the list was replaced, firstIndex() has to point into the new list, not the old one.
  EXPECT_EQ(panel->stocks()[panel->firstIndex()].nkey, stock(0, "000001").nkey);
}

// The focus decides what a stock sent to the grid means: with a cell focused it goes into that
// cell, otherwise the whole grid starts from it.
TEST_F(GridPanels, AStockTypedIntoACellTakesThatCellsPlace) {
  const QVector<tagCodeWithMultiNames> ten = tenInTheWatchList();
  auto* panel = showingTheWatchList();
  ASSERT_NE(panel, nullptr);
  hosts.back()->setPanelAttribute(kAttributeStock, BuildStock(ten[2]));  // cells show 2 to 7
  const QStringList before = shownStocks(panel->timeShareHosts());

  // Cell 3 shows position 5; the stock at position 9 is typed into it.
  panel->timeShareHosts()[3]->setFocus();
  // Asks the window for its focus widget, which holds even if the test's window is not the active
  // one; hasFocus() would depend on that.
  ASSERT_EQ(hosts.back()->window()->focusWidget(), panel->timeShareHosts()[3]);
  hosts.back()->setPanelAttribute(kAttributeStock, BuildStock(ten[9]));
  QStringList expected = before;
  expected[3] = text(ten[9]);
  EXPECT_EQ(shownStocks(panel->timeShareHosts()), expected) << "only cell 3 changes";
  EXPECT_EQ(panel->stocks()[5].nkey, ten[9].nkey);
  // Swapping instead of overwriting keeps each stock in the list once.
  EXPECT_EQ(panel->stocks()[9].nkey, ten[5].nkey) << "the two entries swapped";

  // A stock outside the list replaces the entry.
  const tagCodeWithMultiNames outside = stock(0, "000002");
  hosts.back()->setPanelAttribute(kAttributeStock, BuildStock(outside));
  EXPECT_EQ(panel->stocks()[5].nkey, outside.nkey);
  // The size stays at 10: the entry is replaced, not inserted, so the other cells keep their
  // positions.
  EXPECT_EQ(panel->stocks().size(), 10);
  EXPECT_EQ(shownStocks(panel->timeShareHosts())[3], text(outside));
}

// With a first index of -1, cell 1 would work out to entry -1 + 1 = 0 and overwrite a stock that
// is not on show. The cell must take the stock while the list stays as it was.
TEST_F(GridPanels, ACellSelectionWithoutAShownPositionLeavesTheListAlone) {
  auto* panel = make<CDGTLPanel>(33);
  ASSERT_NE(panel, nullptr);
  const QVector<tagCodeWithMultiNames> list = panel->stocks();
  panel->setCurrentStock(stock(2, "430047"));  // Beijing: not in the list
  ASSERT_EQ(panel->firstIndex(), -1);
  panel->setSelectionStock(1, stock(1, "600036"));
  EXPECT_EQ(shownStocks(panel->timeShareHosts())[1], "1:600036");
  EXPECT_EQ(panel->stocks().size(), list.size());
  EXPECT_TRUE(std::equal(list.cbegin(), list.cend(), panel->stocks().cbegin(),
                         [](const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b) { return a.nkey == b.nkey; }));
  // Six cells carry the indices 0 to 5, so 6 and -1 lie just outside; both calls have to return
  // without touching a cell.
  panel->setSelectionStock(6, stock(1, "600036"));  // no such cell
  panel->setSelectionStock(-1, stock(1, "600036"));
}

// F5 swaps the visible set of cells, sends the current stocks to it and sets the static flag that
// later grids start from.
TEST_F(GridPanels, F5SwitchesEveryCellAndLaterPanelsStartTheSameWay) {
  const QVector<tagCodeWithMultiNames> ten = tenInTheWatchList();
  auto* panel = showingTheWatchList();
  ASSERT_NE(panel, nullptr);
  hosts.back()->setPanelAttribute(kAttributeStock, BuildStock(ten[4]));
  EXPECT_FALSE(press(*panel, Qt::Key_Up)) << "time-share charts take no arrows";

  EXPECT_TRUE(press(*panel, Qt::Key_F5));
  // The mode is the kind number of the visible charts, 8 for K-line and 7 for time-share.
  EXPECT_EQ(panel->mode(), 8);
  EXPECT_TRUE(CDGTLPanel::m_pKLine);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(panel->klineHosts()[i]->isVisible());
    EXPECT_TRUE(panel->timeShareHosts()[i]->isHidden());
  }
  // The K-line cells start at the same list position 4 as the time-share cells they replace.
  EXPECT_EQ(shownStocks(panel->klineHosts()),
            QStringList({text(ten[4]), text(ten[5]), text(ten[6]), text(ten[7]), text(ten[8]), text(ten[9])}));
  EXPECT_TRUE(press(*panel, Qt::Key_Down));
  EXPECT_FALSE(press(*panel, Qt::Key_A));

  auto* later = make<CDGTLPanel>(33, {{4025, 4}});
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->mode(), 8) << "made after F5: K-line charts";
  EXPECT_TRUE(later->klineHosts().first()->isVisible());

  EXPECT_TRUE(press(*panel, Qt::Key_F5));
  EXPECT_EQ(panel->mode(), 7);
  EXPECT_FALSE(CDGTLPanel::m_pKLine);
  EXPECT_TRUE(panel->timeShareHosts().first()->isVisible());

  // Keys reach a hidden panel not at all.
  panel->host()->hide();
  EXPECT_FALSE(press(*panel, Qt::Key_F5));
  EXPECT_EQ(panel->mode(), 7);
}

// Escape is taken while a cell has the focus and moves it to the host. Once there, a second Escape
// is passed on, free for whatever lies outside the grid.
TEST_F(GridPanels, EscapeGivesTheFocusBackToThePanelsHost) {
  auto* stocks = make<CDGTLPanel>(33);
  auto* periods = make<CDzqPanel>(34);
  ASSERT_NE(stocks, nullptr);
  ASSERT_NE(periods, nullptr);
  const struct {
    CBasePanel* panel;
    COrvexWidget* cell;
  } cases[] = {{stocks, stocks->timeShareHosts()[2]}, {periods, periods->hosts()[4]}};
  for (const auto& c : cases) {
    QWidget* own = c.panel->host();
    c.cell->setFocus();
    EXPECT_TRUE(press(*c.panel, Qt::Key_Escape));
    EXPECT_EQ(own->window()->focusWidget(), own);
    EXPECT_FALSE(press(*c.panel, Qt::Key_Escape)) << "the host has it already";
  }
  // Contrast with the multi-stock grid, which takes arrows just in K-line mode and has F5 to
  // switch; this one has no second set of cells.
  EXPECT_TRUE(press(*periods, Qt::Key_Up)) << "every period cell takes the arrows";
  EXPECT_FALSE(press(*periods, Qt::Key_F5));
}

TEST_F(GridPanels, AReplacedGridPanelLeavesNoCellsBehind) {
  auto* panel = make<CDGTLPanel>(33);
  ASSERT_NE(panel, nullptr);
  COrvexWidget& host = *hosts.back();
  // Replaces the panel in the same host, so `panel` must not be used from here on.
  ASSERT_TRUE(host.createPanel(34, 0, nullptr));
  // Objects given to deleteLater() go when their deferred event is delivered, and no event loop
  // runs here, so the test delivers these events itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* periods = qobject_cast<CDzqPanel*>(host.panel());
  ASSERT_NE(periods, nullptr);
  // Looks at direct children only, so widgets inside the cells do not count. Cells left over from
  // the first grid, two sets of six, would raise the number above 6.
  EXPECT_EQ(host.findChildren<COrvexWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 6);
  EXPECT_EQ(host.layout()->count(), 6);
}
