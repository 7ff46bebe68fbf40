#pragma once
// What the multi-stock and multi-period panels share: the grid's shape, the
// grid layout on the panel's host widget, the cell hosts they make there
// (a chart panel of one kind, style 6, with the panel's four groups), the
// stock and period given to a cell's panel, and the keys both route.
// GUI thread only.

#include <quote/comm/stock_code.h>
#include <quote/facade/host/panel_types.h>

#include <QByteArray>
#include <QList>

class QEvent;
class QGridLayout;
class QKeyEvent;

namespace Orvex {

class CBasePanel;
class COrvexWidget;

struct GridShape {
  int rows = 0;
  int columns = 0;
};

// rows = the nearest integer of the square root of `count` (ties to even),
// columns = count / rows; no cell for a count below 1. So 6 gives 2 x 3,
// 5 gives 2 x 2 and 3 gives 2 x 1.
GridShape GridShapeOf(int count);

// A grid layout without spacing or margins installed on the panel's host
// widget. A layout the host still carries (from a panel on its way out)
// is deleted first: a widget holds one layout.
QGridLayout* MakeGridLayout(CBasePanel& panel);

// A new cell host, a child of the panel's host widget sharing its outer
// host, holding a panel of `type` in style 6, taking input methods, and
// given the panel's screen, message, outer and inner groups in that order.
COrvexWidget* MakeGridCell(CBasePanel& panel, PanelType type);

// Hands every cell a group name through the host's setter of that group.
using CellGroupSetter = bool (COrvexWidget::*)(QByteArray);
void PassGroupToCells(const QList<COrvexWidget*>& cells, CellGroupSetter setter, const QByteArray& group);

// Takes every cell out of the grid and deletes it; empties the list.
void DropGridCells(QGridLayout* grid, QList<COrvexWidget*>& cells);

// Hands the cell's panel the stock (attribute 6001) or an int attribute;
// nothing for a cell without a panel.
void GiveCellStock(COrvexWidget* cell, const tagCodeWithMultiNames& stock);
void GiveCellInt(COrvexWidget* cell, PanelAttibute id, int value);

// The focused widget of the window the panel's host is in.
QWidget* HostWindowFocus(const CBasePanel& panel);

// The key press `event` is, while the panel's host is visible; else null.
QKeyEvent* VisibleKeyPress(const CBasePanel& panel, QEvent* event);

// Escape: when another panel host has the focus, the panel's own host
// takes it back; true then.
bool RefocusOwnHost(CBasePanel& panel);

}  // namespace Orvex
