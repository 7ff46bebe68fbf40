#pragma once
// The two-column tables of the block dialogs: whole rows selected, headers
// that cannot be clicked, nothing editable, no row header, and check boxes
// as the check state of column 0. Selecting rows ticks them; a selection
// change never clears a box.

#include <QString>
#include <QVector>

class QTableWidget;
class QTableWidgetItem;

namespace Orvex {

namespace blocktable {

// Sets up `table` with the two column titles and their default width.
void setUp(QTableWidget* table, const QString& first, const QString& second, int width);
// A column-0 item with an unticked check box.
QTableWidgetItem* checkableItem(const QString& text);
// Appends a row; with `checkable` column 0 gets an unticked check box.
// The row's index.
int addRow(QTableWidget* table, const QString& first, const QString& second, bool checkable);
// Ticks the rows of every selection change from now on.
void tickOnSelection(QTableWidget* table);
// Ticks or clears every row.
void tickAll(QTableWidget* table, bool ticked);
// The indices of the ticked rows, in row order.
QVector<int> tickedRows(const QTableWidget* table);

}  // namespace blocktable

}  // namespace Orvex
