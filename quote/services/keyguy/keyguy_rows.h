#pragma once
// What the wizard's popup and dialog share: the look of their row lists,
// the row a completion takes and the keys that move through the rows.

#include <QHeaderView>
#include <QJsonObject>
#include <QStandardItemModel>
#include <QTableView>

#include "quote/facade/widgets/complete_model.h"

namespace Orvex::keyguy {

// Whole rows, one at a time, read-only, in model order; no grid, headers or
// scroll bars.
inline void setUpRowList(QTableView& view) {
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setSortingEnabled(false);
  view.setShowGrid(false);
  view.horizontalHeader()->hide();
  view.verticalHeader()->hide();
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The JSON of the current row, or of row 0 without a current row (an empty
// object when that row carries none).
inline QJsonObject currentContent(const QTableView& view, const QStandardItemModel& model) {
  const QModelIndex current = view.currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  return model.index(row, 0).data(kCompleteDataRole).toJsonObject();
}

// Selects the row `step` away from the current one when there is one.
inline void moveCurrentRow(QTableView& view, const QStandardItemModel& model, int step) {
  const QModelIndex current = view.currentIndex();
  const int next = (current.isValid() ? current.row() : 0) + step;
  if (next >= 0 && next < model.rowCount())
    view.selectRow(next);
}

// A key pressed in the wizard's edit: Return and Enter give what `complete`
// gives, Up and Down move the current row and are taken, others are not.
template <class Complete>
bool handleKey(QTableView& view, const QStandardItemModel& model, int key, Complete complete) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return complete();
    case Qt::Key_Down:
      moveCurrentRow(view, model, 1);
      return true;
    case Qt::Key_Up:
      moveCurrentRow(view, model, -1);
      return true;
    default:
      return false;
  }
}

}  // namespace Orvex::keyguy
