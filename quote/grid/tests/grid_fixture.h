#pragma once
// A quote list grid in a host on the loopback market (the panel tests'
// context: the library's own communicator, snapshots of every stock
// fetched), with its protected state open to the tests, and column sets
// built in the tests.

#include <QVector>

#include "quote/grid/report_grid.h"
#include "quote/panels/tests/panel_fixture.h"
#include "testing/fake_self_face.h"
#include "testing/log_capture.h"

namespace gridtest {

class GridProbe : public Orvex::CReportGrid {
 public:
  using CReportGrid::CReportGrid;
  using CReportGrid::m_blockCode;
  using CReportGrid::m_calcQueue;
  using CReportGrid::m_column;
  using CReportGrid::dropRow;
  using CReportGrid::m_curColumn;
  using CReportGrid::m_curRow;
  using CReportGrid::m_domain;
  using CReportGrid::m_gridId;
  using CReportGrid::m_pageRows;
  using CReportGrid::m_repaintTimer;
  using CReportGrid::MergeRequest;
  using CReportGrid::OnRequestTimer;
  using CReportGrid::response;
  using CReportGrid::m_exFields;
  using CReportGrid::m_exFieldSize;
  using CReportGrid::m_hOffset;
  using CReportGrid::m_multiSel;
  using CReportGrid::m_multiSelect;
  using CReportGrid::m_requestInterval;
  using CReportGrid::m_requestTimer;
  using CReportGrid::m_rowData;
  using CReportGrid::m_rows;
  using CReportGrid::m_selectFirstRow;
  using CReportGrid::m_tjInfo;
  using CReportGrid::m_transparent;
  using CReportGrid::m_vOffset;
  using CReportGrid::m_visibleColumns;
  using CReportGrid::m_zbKeys;
  using CReportGrid::m_zbMutex;
  using CReportGrid::m_zbResults;
  using CReportGrid::m_zbParams;
  using CReportGrid::m_menuColumn;
  using CReportGrid::FillCurrentPage;
  using CReportGrid::onModuleMessage;
};

// A column of field `id`.
Orvex::GridColumnItem item(int id, int width = 60, bool fixed = false);
// A set of one column per field, sorted by `sortField` (-1: none).
Orvex::GridColumn columnSet(int id, const QVector<int>& fields, int sortField = -1);

// The formula catalogue is `formulas`, with "MA" in set 0.
class GridFixture : public panelstest::HostedPanelFixture<GridProbe> {
 protected:
  GridFixture();

  // Stores `set` as the user's set of its id and loads it into the grid.
  bool load(const Orvex::GridColumn& set);
  // The cell of `field` for `stock` with `data`, through a set of that
  // field alone (an extended field's record is `bytes`).
  Orvex::CReportGrid::CellData_t cellOf(int field, const Orvex::tagCodeWithMultiNames& stock,
                                        Orvex::CReportGrid::RowData_t& data,
                                        const QByteArray& bytes = QByteArray());
  // The stock's row as the grid would fill it from the communicator.
  Orvex::CReportGrid::RowData_t rowFor(const Orvex::tagCodeWithMultiNames& stock);
  // The codes of the grid's rows, "setcode:code", in order.
  QStringList rowCodes() const;
  // Puts the stocks in the watch list and shows it.
  void showWatchList(const QVector<Orvex::tagCodeWithMultiNames>& stocks);

  orvex::testing::FakeSelfFace formulas;
};

}  // namespace gridtest
