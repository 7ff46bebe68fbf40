/*
 * Builds two-column tables whose only record of a ticked row is the check state of its column-0
 * item. setUp comes first, as it creates the columns that addRow fills; the tick functions then
 * read or write the check states directly.
 */
#include "quote/picking/block_table.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>

namespace Orvex {

namespace blocktable {

void setUp(QTableWidget* table, const QString& first, const QString& second, int width) {
  table->setColumnCount(2);
  table->setHorizontalHeaderLabels({first, second});
  table->horizontalHeader()->setDefaultSectionSize(width);
  table->horizontalHeader()->setSectionsClickable(false);
  // The last column takes the remaining width, so the default width in effect sizes the first one.
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->hide();
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // This stops text editing only; check boxes still toggle through the item's ItemIsUserCheckable
  // flag.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QTableWidgetItem* checkableItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // The flag alone draws no box; an item shows one only once a check state is set.
  item->setCheckState(Qt::Unchecked);
  return item;
}

int addRow(QTableWidget* table, const QString& first, const QString& second, bool checkable) {
  const int row = table->rowCount();
  table->insertRow(row);
  table->setItem(row, 0, checkable ? checkableItem(first) : new QTableWidgetItem(first));
  table->setItem(row, 1, new QTableWidgetItem(second));
  return row;
}

void tickOnSelection(QTableWidget* table) {
  QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, table,
                   [table](const QItemSelection& selected, const QItemSelection&) {
                     // Only newly selected cells arrive here. A row comes once per column, which
                     // is harmless since ticking twice changes nothing.
                     for (const QModelIndex& index : selected.indexes()) {
                       if (QTableWidgetItem* item = table->item(index.row(), 0))
                         item->setCheckState(Qt::Checked);
                     }
                   });
}

void tickAll(QTableWidget* table, bool ticked) {
  for (int row = 0; row < table->rowCount(); ++row) {
    if (QTableWidgetItem* item = table->item(row, 0))
      item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

QVector<int> tickedRows(const QTableWidget* table) {
  QVector<int> rows;
  for (int row = 0; row < table->rowCount(); ++row) {
    const QTableWidgetItem* item = table->item(row, 0);
    if (item && item->checkState() == Qt::Checked)
      rows.append(row);
  }
  return rows;
}

}  // namespace blocktable

}  // namespace Orvex
