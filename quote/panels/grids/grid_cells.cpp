/*
 * Builds, feeds and removes the chart cells of a grid panel, and answers the focus and key
 * questions such panels share. It keeps no state: the calling panel owns the list of cells and the
 * layout pointer and passes them in.
 */
#include "quote/panels/grids/grid_cells.h"

#include <QGridLayout>
#include <QKeyEvent>

#include <cmath>

#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/base/base_panel.h"
#include "quote/services/price_helpers.h"

namespace Orvex {

namespace {

constexpr PanelStyle kCellStyle = 6;

}  // namespace

GridShape GridShapeOf(int count) {
  if (count < 1)
    return {};
  // A count of 8 has the root 2.83, so 3 rows and 8 / 3 = 2 columns: six cells. The division
  // rounds down, so there are never more cells than asked for, and rows is at least 1 here.
  const int rows = double2int(std::sqrt(double(count)));
  return {rows, count / rows};
}

QGridLayout* MakeGridLayout(CBasePanel& panel) {
  QWidget* host = panel.host();
  delete host->layout();
  auto* grid = new QGridLayout(host);
  grid->setSpacing(0);
  grid->setContentsMargins(0, 0, 0, 0);
  return grid;
}

COrvexWidget* MakeGridCell(CBasePanel& panel, PanelType type) {
  COrvexWidget* owner = panel.orvexHost();
  auto* cell = new COrvexWidget(owner->context(), owner, owner->host());
  cell->createPanel(type, kCellStyle, nullptr);
  cell->setAttribute(Qt::WA_InputMethodEnabled);
  // The groups are copied as they stand now; later changes reach the cell through
  // PassGroupToCells.
  cell->setScreenGroup(panel.screenGroup());
  cell->setMessageGroup(panel.messageGroup());
  cell->setOuterGroup(panel.outerGroup());
  cell->setInnerGroup(panel.innerGroup());
  return cell;
}

void PassGroupToCells(const QList<COrvexWidget*>& cells, CellGroupSetter setter, const QByteArray& group) {
  for (COrvexWidget* cell : cells)
    (cell->*setter)(group);
}

void DropGridCells(QGridLayout* grid, QList<COrvexWidget*>& cells) {
  for (COrvexWidget* cell : cells) {
    // The layout may be gone already; the cells still have to be deleted.
    if (grid)
      grid->removeWidget(cell);
    delete cell;
  }
  // Emptied at once so that the caller's list keeps no pointers to deleted cells.
  cells.clear();
}

void GiveCellStock(COrvexWidget* cell, const tagCodeWithMultiNames& stock) {
  if (CBasePanel* p = cell->panel())
    p->setPanelAttributeValue(kAttributeStock, stock);
}

void GiveCellInt(COrvexWidget* cell, PanelAttibute id, int value) {
  if (CBasePanel* p = cell->panel())
    p->setPanelAttributeValue(id, value);
}

// This is the window's own focus widget, which Qt also reports while the window is inactive; it
// can be null.
QWidget* HostWindowFocus(const CBasePanel& panel) { return panel.host()->window()->focusWidget(); }

QKeyEvent* VisibleKeyPress(const CBasePanel& panel, QEvent* event) {
  if (!event || event->type() != QEvent::KeyPress || !panel.host()->isVisible())
    return nullptr;
  return static_cast<QKeyEvent*>(event);
}

bool RefocusOwnHost(CBasePanel& panel) {
  auto* focused = qobject_cast<COrvexWidget*>(HostWindowFocus(panel));
  // False when the panel's own host already has the focus, so Escape is not used up for nothing.
  if (!focused || focused == panel.host())
    return false;
  panel.host()->setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace Orvex
