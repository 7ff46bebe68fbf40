#pragma once
// What the wizard's popup and dialog share: the row a completion takes and
// the Up/Down moves through the rows.

#include <QJsonObject>
#include <QStandardItemModel>
#include <QTableView>

#include "quote/facade/widgets/complete_model.h"

namespace Orvex::keyguy {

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

}  // namespace Orvex::keyguy
