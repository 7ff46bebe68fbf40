// Column sets of the quote list grid: loading with its display order,
// extended fields, formula keys and sort column; saving; the column
// placement; scroll bars and scrolling; the shipped sets.
#include <QFile>
#include <QScrollBar>

#include <tinyxml.h>

#include "quote/facade/xml_io.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/orvex_context.h"

using namespace Orvex;
using gridtest::columnSet;
using gridtest::item;

namespace {

using GridColumns = gridtest::GridFixture;

// Three columns of 60, 80 and 100 pixels, the first and last fixed, are enough to tell the
// scrolling positions from the pinned ones.
TEST_F(GridColumns, OffsetsPlaceEveryColumnAndPinTheFixedOnes) {
  GridColumn set = columnSet(8201, {});
  set.columns = {item(0, 60, true), item(1, 80), item(6, 100, true)};
  ASSERT_TRUE(load(set));
  const auto& o = panel->columnOffsets();
  ASSERT_EQ(o.size(), 3);
  // The scrolling position sums the widths of all columns before: 0, then 60, then 60 + 80 = 140.
  EXPECT_EQ((QVector<int>{o[0].left, o[1].left, o[2].left}), (QVector<int>{0, 60, 140}));
  // The pinned position sums only the fixed columns before it, so the third column pins at 60,
  // right behind the first, and the 80 of the scrolling column is not counted.
  EXPECT_EQ((QVector<int>{o[0].fixedLeft, o[1].fixedLeft, o[2].fixedLeft}), (QVector<int>{0, 60, 60}));
  EXPECT_EQ((QVector<int>{o[0].id, o[1].id, o[2].id}), (QVector<int>{0, 1, 6}));
  EXPECT_TRUE(o[2].fixed);
  EXPECT_FALSE(o[1].fixed);
  EXPECT_EQ(o[1].width, 80);
  EXPECT_EQ(panel->totalWidth(), 240);
}

TEST_F(GridColumns, AnUnknownSetLogsAndLeavesNoColumns) {
  // A good set is loaded first, so that the empty grid below proves the failed load dropped the
  // old columns instead of leaving them on display.
  ASSERT_TRUE(load(columnSet(8202, {0, 1})));
  orvex::testing::LogCapture log;
  EXPECT_FALSE(panel->LoadGridConfig(8999));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "行情报价加载表格配置错误:domain=8999"));
  // The id of the failed set is kept all the same, although no columns belong to it.
  EXPECT_EQ(panel->gridId(), 8999);
  EXPECT_EQ(panel->GetTotalColumn(), 0);
  EXPECT_EQ(panel->totalWidth(), 0);

  // Nothing displayed: saving stores nothing and names the domain.
  panel->SetDomain(6);
  // Cleared so that the next check sees only what the save logs, not the message of the failed
  // load.
  log.clear();
  EXPECT_FALSE(panel->SaveGridConfig());
  EXPECT_TRUE(log.contains(QtCriticalMsg, "行情报价保存表格配置错误:domain=6"));
  EXPECT_TRUE(context->config().getReportGridColumn(8999).columns.isEmpty());
}

TEST_F(GridColumns, TheDefaultItemLiesOutsideTheDisplayedColumns) {
  ASSERT_TRUE(load(columnSet(8203, {0, 1, 6})));
  // Three columns take positions 0 to 2, so -1 and 3 are the nearest positions outside at either
  // end.
  for (int column : {-1, 3}) {
    const GridColumnItem c = panel->GetColumn(column);
    EXPECT_EQ(c.id, -1) << column;
    EXPECT_EQ(c.align, 1);
    EXPECT_EQ(c.period, 4);
    EXPECT_EQ(c.width, 0);
    EXPECT_FALSE(c.fixed);
    EXPECT_TRUE(c.title.isEmpty());
    EXPECT_TRUE(c.name.isEmpty());
  }
  EXPECT_EQ(panel->GetColumn(2).id, 6);
  panel->ChangeSortColunm(-1);  // the default item is no column to sort by
  EXPECT_EQ(panel->GetCurrentSortType(), -1);
}

TEST_F(GridColumns, TheStoredSortFieldBecomesADisplayPosition) {
  // The set stores the field id 6, which stands at positions 1 and 3. Sorting works on the
  // position, so the id has to be translated at load.
  ASSERT_TRUE(load(columnSet(8204, {0, 6, 9, 6}, 6)));
  EXPECT_EQ(panel->GetCurrentSortType(), 1);  // the first of the two
  ASSERT_TRUE(load(columnSet(8205, {0, 6, 9}, 10)));
  EXPECT_EQ(panel->GetCurrentSortType(), -1);  // not among the columns
  ASSERT_TRUE(load(columnSet(8206, {0, 6, 9})));
  EXPECT_EQ(panel->GetCurrentSortType(), -1);
}

TEST_F(GridColumns, SavingKeepsColumnsOrderAndSortColumnAndDropsHiddenOnes) {
  // The set lists five items and sorts by field 9, descending. Both settings have to survive the
  // save and the reload below.
  GridColumn set = columnSet(8207, {0, 1, 6, 9, 12}, 9);
  set.ascend = false;
  ASSERT_TRUE(load(set));
  // The column menu's result: field 1 hidden, 12 moved to the front.
  panel->m_visibleColumns = {4, 0, 2, 3};
  // Visible columns are indexes into the item list, so 4, 0, 2, 3 show fields 12, 0, 6, 9, and
  // index 1 (field 1) is left out. Position 3 therefore holds field 9.
  panel->m_column.sort = 3;  // field 9
  panel->RecalcColunmOffset();
  ASSERT_TRUE(panel->SaveGridConfig());
  // Reads the field ids through the display positions, so the same check serves after the save and
  // after the reload.
  auto fields = [this] {
    QVector<int> ids;
    for (int p = 0; p < panel->GetTotalColumn(); ++p)
      ids << panel->GetColumn(p).id;
    return ids;
  };
  EXPECT_EQ(fields(), (QVector<int>{12, 0, 6, 9}));
  // Saving also rewrites the items in display order, so the indexes become 0 to 3 again. The old
  // index 4 would point past the four items that remain.
  EXPECT_EQ(panel->visibleColumns(), (QVector<int>{0, 1, 2, 3}));
  EXPECT_EQ(panel->GetCurrentSortType(), 3);

  // Read from the configuration and not from the panel, to show that the hidden column is gone
  // from the stored set as well.
  const GridColumn stored = context->config().getReportGridColumn(8207);
  ASSERT_EQ(stored.columns.size(), 4);
  EXPECT_EQ(stored.sort, 9);  // stored as the field id
  EXPECT_FALSE(stored.ascend);

  // The round trip: the stored field id 9 has to lead back to position 3, and the moved column has
  // to stay in front.
  ASSERT_TRUE(panel->LoadGridConfig(8207));
  EXPECT_EQ(fields(), (QVector<int>{12, 0, 6, 9}));
  EXPECT_EQ(panel->GetCurrentSortType(), 3);
  EXPECT_FALSE(panel->IsAscendSort());
}

TEST_F(GridColumns, ExtendedFieldsAndFormulaColumnsAreCollectedInItemOrder) {
  // Field 195 appears twice, and field 87 once with a formula that exists and once with one that
  // does not.
  GridColumn set = columnSet(8208, {0, 195, 87, 6, 156, 87, 195, 352});
  set.columns[2].name = "MA";
  set.columns[2].nset = 0;
  set.columns[2].period = 4;
  set.columns[2].nout = 1;
  set.columns[5].name = "NOSUCH";
  ASSERT_TRUE(load(set));
  // A repeated field is collected again for each column that shows it, because the record is laid
  // out column by column.
  EXPECT_EQ(panel->m_exFields, (QVector<short>{195, 156, 195}));
  // Field 195 takes two 16-bit numbers (4 bytes) and 156 takes three (6 bytes), so the record
  // holds 14 bytes.
  EXPECT_EQ(panel->m_exFieldSize, 4 + 6 + 4);
  ASSERT_EQ(panel->m_zbKeys.size(), 1);  // the missing formula has no key
  // The keys are filed under the item's index in the set, here 2, and the key repeats that index
  // in its column member.
  const calc_key key = panel->m_zbKeys.value(2);
  ASSERT_NE(key.formula, nullptr);
  EXPECT_EQ(QByteArray(key.formula->code), "MA");
  EXPECT_EQ(key.period, 4);
  EXPECT_EQ(key.output, 1);
  EXPECT_EQ(key.column, 2);

  // A load empties the rows' extended records; the cells stay.
  const tagCodeWithMultiNames s = stock(1, "600000");
  CReportGrid::RowData_t& data = panel->m_rowData[s.nkey];
  // The 14 bytes match the record size of the loaded set. Under the next set, which has no
  // extended fields, the same bytes would have no meaning.
  panel->FillRawExField(data, QByteArray(14, '\1'));
  data.cells.insert(0, CReportGrid::CellData_t());
  ASSERT_TRUE(load(columnSet(8209, {0, 6})));
  EXPECT_TRUE(panel->m_rowData[s.nkey].exBytes.isEmpty());
  EXPECT_TRUE(panel->m_rowData[s.nkey].exFieldPos.isEmpty());
  EXPECT_EQ(panel->m_rowData[s.nkey].cells.size(), 1);
  EXPECT_TRUE(panel->m_exFields.isEmpty());
  EXPECT_TRUE(panel->m_zbKeys.isEmpty());
}

TEST_F(GridColumns, TheVerticalBarShowsOnlyWhileRowsOutnumberTheWholeRows) {
  ASSERT_TRUE(load(columnSet(8210, {0, 1, 6})));
  panel->setPanelAttributeValue(3002, true);
  // The header takes 28 and each row 20, so 28 + 10 * 20 = 228 leaves no part of a row over.
  panel->setRect(QRectF(0, 0, 400, 228));  // 10 whole rows
  QVector<tagCodeWithMultiNames> rows;
  for (const char* code : {"600000", "600028", "600036", "600104", "600519", "600900", "601318",
                           "601398", "601857", "688001"})
    rows << stock(1, code);
  // Ten rows fill the ten places exactly, which must not bring up the bar yet.
  panel->SetDomain(rows, 9011);
  QScrollBar* bar = panel->verticalScrollBar();
  EXPECT_TRUE(bar->isHidden());

  rows << stock(0, "000001") << stock(0, "000002");
  panel->SetDomain(rows, 9011);
  EXPECT_FALSE(bar->isHidden());
  // The content is 28 + 12 * 20 = 268 high and the panel 228, so 40 remain to scroll. A page is
  // the ten whole rows, 200, without the header.
  EXPECT_EQ(bar->maximum(), 28 - 228 + 12 * 20);
  EXPECT_EQ(bar->pageStep(), 200);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(GridColumns, ScrollingToARowStopsAtTheLastPageAndSkipsTheCurrentOne) {
  ASSERT_TRUE(load(columnSet(8211, {0, 6})));
  // 28 for the header and 5 * 20 for the rows.
  panel->setRect(QRectF(0, 0, 400, 128));  // 5 page rows
  ASSERT_EQ(panel->pageRows(), 5);
  QVector<tagCodeWithMultiNames> rows;
  for (const char* code : {"600000", "600028", "600036", "600104", "600519", "600900", "601318",
                           "601398", "601857", "688001"})
    rows << stock(1, code);
  panel->SetDomain(rows, 9011);

  panel->ToSomeRow(3);
  EXPECT_EQ(panel->GetFirstVisibleRow(), 3);
  panel->ToSomeRow(100);  // rows + 1 - page rows
  // A target beyond the end is cut to 10 + 1 - 5 = 6, and a negative one to the top.
  EXPECT_EQ(panel->GetFirstVisibleRow(), 6);
  panel->ToSomeRow(-4);
  EXPECT_EQ(panel->m_vOffset, 0);

  // The current first row again: no new request is scheduled.
  panel->ToSomeRow(2);
  // The earlier scrolling may have left the timer running. Once it is stopped, an active timer can
  // only come from the call that follows.
  panel->m_requestTimer->stop();
  panel->ToSomeRow(2);
  EXPECT_FALSE(panel->m_requestTimer->isActive());
  panel->ToSomeRow(4);
  EXPECT_TRUE(panel->m_requestTimer->isActive());
  EXPECT_EQ(panel->m_requestTimer->interval(), 200);
}

TEST_F(GridColumns, ScrollingToAColumnGoesToItsLeftEdge) {
  GridColumn set = columnSet(8212, {});
  // The left edges are 0, 60, 140 and 240, and the total width is 310.
  set.columns = {item(0, 60, true), item(6, 80), item(9, 100), item(6, 70)};
  ASSERT_TRUE(load(set));
  panel->setPanelAttributeValue(3003, true);
  panel->setRect(QRectF(0, 0, 200, 200));
  QScrollBar* bar = panel->horizontalScrollBar();
  EXPECT_EQ(bar->maximum(), 310 - 200);
  EXPECT_EQ(bar->pageStep(), 200);

  panel->ToSomeCol(2);
  // The offset is the negated left edge and is not held to the bar's range: -140 goes past the 110
  // that the bar allows.
  EXPECT_EQ(panel->m_hOffset, -140);
  EXPECT_EQ(bar->value(), 110);  // the bar stops at its end
  panel->ToSomeColById(6);       // the first of the two
  EXPECT_EQ(panel->m_hOffset, -60);
  EXPECT_EQ(bar->value(), 60);
  // Positions run from 0 to 3, and field 87 is not in the set. None of the three calls may move
  // the grid away from -60.
  panel->ToSomeCol(4);  // outside: nothing
  panel->ToSomeCol(-1);
  panel->ToSomeColById(87);
  EXPECT_EQ(panel->m_hOffset, -60);

  // Everything fits: the range stays 0 to 0.
  panel->setRect(QRectF(0, 0, 800, 200));
  EXPECT_EQ(bar->maximum(), 0);
}

// The sets shipped in data/config/system.xml load, and every column's field
// is one the catalogue knows.
TEST_F(GridColumns, TheShippedSetsLoad) {
  QFile file(QStringLiteral(SHIPPED_SYSTEM_XML));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  TiXmlDocument doc;
  ASSERT_EQ(xmlio::parse(doc, file.readAll()), xmlio::Parsed::Ok);
  QHash<int, GridColumn> sets;
  context->config().loadColunmConfig(doc.RootElement(), sets);
  // These ids must be there, while further sets in the file are allowed and go through the same
  // checks below.
  for (int id : {1, 6, 80, 9100, 9101, 9102, 9103, 9200, 9300, 9302, 9400, 9410, 9411, 9412, 9600})
    EXPECT_TRUE(sets.contains(id)) << id;
  for (const GridColumn& set : qAsConst(sets)) {
    ASSERT_TRUE(load(set)) << set.id;
    EXPECT_GT(panel->totalWidth(), 0) << set.id;
    // These are the items as parsed from the file, so an empty title or a zero width here comes
    // from the configuration and not from the panel.
    for (const GridColumnItem& c : set.columns) {
      EXPECT_FALSE(c.title.isEmpty()) << set.id << " " << c.id;
      EXPECT_GT(c.width, 0) << set.id << " " << c.id;
    }
    // A negative sort field means that the set has no sort column. Any other must be found among
    // its own columns, or the position would be -1.
    if (set.sort >= 0) {
      EXPECT_GE(panel->GetCurrentSortType(), 0) << set.id;
    }
  }
}

}  // namespace
