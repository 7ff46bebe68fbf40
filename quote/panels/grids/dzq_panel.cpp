/*
 * Shows one stock in a grid of charts that differ in their period. rebuild makes the cells and
 * sets each period from MultiPeriod, and giveStockToCells then hands them the stock kept by the
 * base class. New cells know no stock, so a change of the count runs both steps in that order.
 */
#include "quote/panels/grids/dzq_panel.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/panels/grids/grid_cells.h"

namespace Orvex {

namespace {

[[maybe_unused]] const PanelMaker registered = SetPanelMaker(34, &MakePanel<CDzqPanel>);

constexpr PanelAttibute kAttributeCount = 4025;
constexpr PanelAttibute kAttributePeriod = 4004;
// Taken from the table, so the limit follows it. A grid has at most count_ cells, which keeps the
// index into MultiPeriod in range.
constexpr int kMaxCells = int(sizeof MultiPeriod / sizeof MultiPeriod[0]);

}  // namespace

CDzqPanel::CDzqPanel(COrvexWidget* host) : CStockPanel(host), grid_(MakeGridLayout(*this)) {}

CDzqPanel::~CDzqPanel() {
  // Cells go before the layout, which must still be there to release them.
  DropGridCells(grid_, hosts_);
  delete grid_;
}

void CDzqPanel::passGroup(const QByteArray& group, CellGroupSetter setter) {
  PassGroupToCells(hosts_, setter, group);
}

bool CDzqPanel::setScreenGroup(QByteArray group) {
  passGroup(group, &COrvexWidget::setScreenGroup);
  return CStockPanel::setScreenGroup(group);
}

bool CDzqPanel::setMessageGroup(QByteArray group) {
  passGroup(group, &COrvexWidget::setMessageGroup);
  return CStockPanel::setMessageGroup(group);
}

bool CDzqPanel::setInnerGroup(QByteArray group) {
  passGroup(group, &COrvexWidget::setInnerGroup);
  return CStockPanel::setInnerGroup(group);
}

bool CDzqPanel::setOuterGroup(QByteArray group) {
  passGroup(group, &COrvexWidget::setOuterGroup);
  return CStockPanel::setOuterGroup(group);
}

void CDzqPanel::rebuild() {
  DropGridCells(grid_, hosts_);
  if (!grid_)
    return;
  const GridShape shape = GridShapeOf(count_);
  for (int r = 0; r < shape.rows; ++r) {
    for (int c = 0; c < shape.columns; ++c) {
      const bool first = r == 0 && c == 0;
      COrvexWidget* cell = MakeGridCell(*this, first ? 7 : 8);
      // The table is read row by row: in the 2 x 3 grid, row 1 and column 0 give 1 * 3 + 0 = 3,
      // PERIOD_DAY.
      GiveCellInt(cell, kAttributePeriod, MultiPeriod[r * shape.columns + c]);
      hosts_.append(cell);
      cell->show();
      grid_->addWidget(cell, r, c);
    }
  }
}

bool CDzqPanel::create() {
  // No stock is handed out here; the cells receive one with attribute 6001.
  rebuild();
  return true;
}

void CDzqPanel::giveStockToCells() {
  if (!hasStkInfo_)
    return;
  for (COrvexWidget* cell : hosts_)
    GiveCellStock(cell, stock_);
}

void CDzqPanel::setPanelAttributeValue(PanelAttibute id, int value) {
  // A count above the table's size is ignored before count_ changes, so the present grid stays. A
  // count below 1 passes and leaves no cells.
  if (id != kAttributeCount || value > kMaxCells)
    return;
  count_ = value;
  rebuild();
  giveStockToCells();
}

void CDzqPanel::setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& value) {
  if (id != kAttributeStock)
    return;
  // This comes first because giveStockToCells works from the inherited hasStkInfo_ and stock_, not
  // from the value passed in.
  fillStockData(value);
  giveStockToCells();
}

void CDzqPanel::paintEvent(QPainter&) {}

bool CDzqPanel::preEvent(QEvent* event) {
  QKeyEvent* key = VisibleKeyPress(*this, event);
  if (!key)
    return false;
  switch (key->key()) {
    case Qt::Key_Escape:
      return RefocusOwnHost(*this);
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Every period's chart gets the key, and it counts as handled whatever the cells return.
      for (COrvexWidget* cell : hosts_)
        cell->preEvent(event);
      return true;
    default:
      return false;
  }
}

}  // namespace Orvex
