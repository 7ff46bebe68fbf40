// The list grids fed with records: rows from the records, the fields they
// fill from them and their comparisons.
#include <cmath>
#include <limits>

#include "quote/grid/list_grids.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"

using namespace Orvex;
using gridtest::columnSet;

namespace {

// Feeds record vectors to list grids through setPanelAttributeValue and reads back the rows, cell
// texts, colour keys and field comparisons. make builds a grid with chosen columns, record gives a
// record its stock, and cell has the grid fill one cell. The records must be set before cell is
// called, because it takes the stock from the grid's current rows. Columns are addressed by
// display position, so position 0 is the first id passed to make.
class ListGridTest : public gridtest::GridFixture {
 protected:
  template <class Grid>
  std::unique_ptr<Grid> make(const QVector<int>& fields, int sortField = -1) {
    auto grid = std::make_unique<Grid>(host.get());
    // The columns are stored under 8800 before the grid loads that id. A second make in the same
    // test replaces the stored set.
    context->config().saveReportGridColumn(8800, columnSet(8800, fields, sortField));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(grid->LoadGridConfig(8800));
    return grid;
  }
  template <class Record>
  Record record(const tagCodeWithMultiNames& s) {
    Record r{};
    // Assigns just the key base of the record; its own fields keep the values from the
    // initialisation above.
    static_cast<tagCodeWithNkey&>(r) = s;
    return r;
  }
  // The cell of display position `column` on row `row`.
  template <class Grid>
  CReportGrid::CellData_t cell(Grid& grid, int row, int column) {
    const tagCodeWithMultiNames s = grid.GetAllGP()[row];
    CReportGrid::RowData_t data = rowFor(s);
    return grid.FillCellData(s, row, data, column);
  }
  // Packs date and time into one decimal number with three trailing zeros: 20261216 and 92503 give
  // 20261216092503000. The 64-bit factors are needed because the product does not fit an int.
  static qint64 at(int date, int hhmmss) { return qint64(date) * 1000000000LL + qint64(hhmmss) * 1000; }
};

TEST_F(ListGridTest, FactoryMakesEachKind) {
  for (int kind : {58, 59, 60, 61}) {
    COrvexWidget other(*context, nullptr, nullptr);
    ASSERT_TRUE(other.createPanel(kind, 0, nullptr)) << kind;
    EXPECT_NE(qobject_cast<CReportGrid*>(other.panel()), nullptr) << kind;
  }
}

TEST_F(ListGridTest, VerdictsRoundHalfToEvenAndTimesArePadded) {
  auto grid = make<JHJJGrid>({0, 318, 319});
  const tagCodeWithMultiNames s = stock(1, "600000");
  // Rounded to even, 0.5 becomes 0 and 2.5 becomes 2, where rounding halves up would give 1 and 3.
  // Results 3 and -1 (from -0.6) have no verdict.
  const struct {
    double state;
    const char* text;  // null: the base cell's text
  } cases[] = {{0.4, "多"}, {1.0, "空"}, {1.5, "混战"}, {2.5, "混战"}, {0.5, "多"}, {3, nullptr},
               {-0.6, nullptr}};
  for (const auto& c : cases) {
    JHJJtagExnKey r = record<JHJJtagExnKey>(s);
    r.fState = c.state;
    r.selecttime = at(20261216, 92503);
    grid->setPanelAttributeValue(6011, QVector<JHJJtagExnKey>{r});
    ASSERT_EQ(grid->GetDomain(), 9302);
    EXPECT_EQ(cell(*grid, 0, 2).text, c.text ? QString::fromUtf8(c.text) : CReportGrid::CellData_t().text)
        << c.state;
    EXPECT_EQ(cell(*grid, 0, 2).colorKey, "GRIDOTHER");
    EXPECT_EQ(cell(*grid, 0, 1).text, "09:25:03");
  }
}

TEST_F(ListGridTest, FirstStockOfTheAuctionListBecomesCurrentAndOtherIdsAreIgnored) {
  auto grid = make<JHJJGrid>({0, 1});
  const tagCodeWithMultiNames a = stock(0, "000001"), b = stock(1, "600000");
  // b is sent first although its code is the higher one, so the current stock shows that the order
  // of the records counts.
  grid->setPanelAttributeValue(6010, QVector<JHJJtagExnKey>{record<JHJJtagExnKey>(b), record<JHJJtagExnKey>(a)});
  EXPECT_EQ(grid->GetDomain(), 9300);
  EXPECT_EQ(grid->GetCurrentGPInfo().nkey, b.nkey);
  grid->setPanelAttributeValue(6010, QVector<JHJJtagExnKey>{});  // empty: current stays
  EXPECT_EQ(grid->GetTotalRow(), 0);
  EXPECT_TRUE(grid->records().isEmpty());
  EXPECT_EQ(grid->GetCurrentGPInfo().nkey, b.nkey);
  // ZTZYGrid takes its records through 6012; the auction grid must not react to it, so the emptied
  // list stays empty.
  grid->setPanelAttributeValue(6012, QVector<JHJJtagExnKey>{record<JHJJtagExnKey>(a)});
  EXPECT_EQ(grid->GetTotalRow(), 0);
}

TEST_F(ListGridTest, RepeatedKeysAddRowsShowingTheLaterRecordAndUnknownKeysTheInvalidStock) {
  auto grid = make<CXQNGrid>({0, 341, 342, 343});
  const tagCodeWithMultiNames s = stock(1, "600000");
  // later is copied from first and so has the same key; unknown gets a key that is expected to
  // match no stock.
  CXQNtagExnKey first = record<CXQNtagExnKey>(s), later = first, unknown{};
  first.days = 3;
  first.fex = 0.1;
  later.days = 7;
  later.fex = 0.1234;
  unknown.nkey = 987654321;
  grid->setPanelAttributeValue(6009, QVector<CXQNtagExnKey>{first, unknown, later});
  ASSERT_EQ(grid->GetTotalRow(), 3);
  EXPECT_EQ(grid->GetAllGP()[1].nkey, context->invalidStock().nkey);
  // Rows 0 and 2 both read the record stored last for their key. Had row 0 kept its own record, it
  // would show 3 and 10.00%.
  for (int row : {0, 2}) {
    EXPECT_EQ(cell(*grid, row, 1).text, "7");
    EXPECT_EQ(cell(*grid, row, 1).colorKey, "GRIDVOLUME");
    EXPECT_EQ(cell(*grid, row, 2).text, "12.34%");
    EXPECT_EQ(cell(*grid, row, 3).text, "0.12");  // the row's price decimals
  }
}

TEST_F(ListGridTest, PoolCellsAndANaNChangeKeepingTheBaseCell) {
  auto grid = make<GpcGrid>({0, 284, 285, 286, 287});
  const tagCodeWithMultiNames s = stock(1, "600000");
  StrategyPool_listnKey r = record<StrategyPool_listnKey>(s);
  r.selecttime = at(20261210, 93000);
  r.selectprice = 1;  // below any price of the market
  r.selectzaf = -0.0525;
  r.fivedayszaf = std::numeric_limits<double>::quiet_NaN();
  grid->setPanelAttributeValue(6014, QVector<StrategyPool_listnKey>{r});
  EXPECT_EQ(grid->GetDomain(), 9600);
  EXPECT_EQ(cell(*grid, 0, 1).text, "20261210");
  EXPECT_EQ(cell(*grid, 0, 2).text, "1.00");
  EXPECT_EQ(cell(*grid, 0, 2).colorKey, "DOWN");
  EXPECT_EQ(cell(*grid, 0, 3).text, "-5.25");
  EXPECT_EQ(cell(*grid, 0, 3).colorKey, "DOWN");
  // A plain grid with the one column 287 supplies the expected text, so the NaN cell is compared
  // with what the base class shows for the same stock.
  auto probe = make<CReportGrid>({287});
  probe->SetDomain(QVector<tagCodeWithMultiNames>{s}, 9011);
  EXPECT_EQ(cell(*grid, 0, 4).text, cell(*probe, 0, 0).text);
}

TEST_F(ListGridTest, LimitUpListSortsByTimeOfDayWhateverTheDate) {
  auto grid = make<ZTZYGrid>({0, 320, 321, 322, 323});
  const tagCodeWithMultiNames a = stock(0, "000001"), b = stock(1, "600000"), c = stock(1, "600036");
  ZTZYtagExnKey ra = record<ZTZYtagExnKey>(a), rb = record<ZTZYtagExnKey>(b), rc = record<ZTZYtagExnKey>(c);
  ra.selecttime = at(20261201, 140000);  // earliest date, latest time
  rb.selecttime = at(20261215, 93000);
  rc.selecttime = at(20261210, 110000);
  rc.fivezaf = std::numeric_limits<double>::infinity();
  rb.selectzaf = 0.1;
  grid->setPanelAttributeValue(6012, QVector<ZTZYtagExnKey>{ra, rb, rc});
  EXPECT_EQ(cell(*grid, 1, 2).text, "10.00%");
  EXPECT_EQ(cell(*grid, 1, 2).colorKey, "UP");
  // The cell shows the date, while the comparisons below go by the time of day in the same field.
  EXPECT_EQ(cell(*grid, 0, 4).text, "20261201");
  EXPECT_EQ(cell(*grid, 0, 4).colorKey, "GRIDOTHER");
  EXPECT_EQ(grid->CompareExField(a, b, 323), -1);  // larger first
  EXPECT_EQ(grid->CompareExField(b, c, 323), 1);
  EXPECT_EQ(grid->CompareExField(c, a, 323), 1);
  // Takes the display position 4, not the field id 323. Larger times first gives 14:00, 11:00,
  // 09:30; comparing whole stamps larger first would give the reverse order.
  grid->ChangeSortColunm(4);  // ascending: the latest time first
  grid->Sort();
  QStringList codes;
  for (const tagCodeWithMultiNames& s : grid->GetAllGP())
    codes << QString::fromLatin1(s.code);
  EXPECT_EQ(codes, QStringList({"000001", "600036", "600000"}));
}

}  // namespace
