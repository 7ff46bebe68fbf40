// The shortcut-key tables: thirteen stock rows, thirteen credit rows, the
// two fixed global keys; captured keys are checked against the table's
// other rows (and, for stock, the global keys).
#include <QHeaderView>
#include <QtDebug>

#include "common/controls/trade_interface.h"
#include "common/dialogs/trade_config.h"
#include "trade/settings/deal_setup_widget.h"
#include "trade/settings/form_builder.h"
#include "trade/settings/table_line_edit.h"

using formbuilder::T;
using QelmTrade::ShortcutKeys;

namespace {

// Shows the shortcut keys in three tables, checks each captured key and copies the keys to and
// from the record. An edit in the stock or credit table ends in CellEditFinished or
// CellEditFinished2, which marks the row, locks or unlocks the other rows and notes the verdict in
// m_checkMap. A row number means the same in kRows, the tables and both key lists. The tables must
// be initialised before ReadShortcutParm, which needs their editors, and that must run before a
// key is captured, as it fills the lists.
constexpr int kRowHeight = 37;
// Keys of m_checkMap. Code that looks up an entry has to use the same spelling, odd letters
// included.
constexpr char kStockEntry[] = "stcokShortcut";
constexpr char kCreditEntry[] = "creditShortcut";

struct ShortcutRow {
  const char* function;
  // One member pointer serves both shortcutStock and shortcutCredit, as they have the same type.
  std::string ShortcutKeys::*field;
};

// The row order is the shared index for tables and lists. kRowCount follows the array, so a new
// row here extends both tables, the read and the write.
const ShortcutRow kRows[] = {
    {"买入股票", &ShortcutKeys::sBuy},          {"卖出股票", &ShortcutKeys::sSell},
    {"撤单", &ShortcutKeys::sCancel},           {"查询", &ShortcutKeys::sFundStock},
    {"持仓", &ShortcutKeys::sPosition},         {"成交", &ShortcutKeys::sEntrust},
    {"委托", &ShortcutKeys::sTrade},            {"全撤", &ShortcutKeys::sAllCancle},
    {"撤买", &ShortcutKeys::sBuyCancle},        {"撤卖", &ShortcutKeys::sSellCancle},
    {"撤最后", &ShortcutKeys::sLastedCancle},   {"批量下单-买入", &ShortcutKeys::sBuys},
    {"批量下单-卖出", &ShortcutKeys::sSells},
};
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

// Clears only the edit flag, so the cell can still be selected with its row.
QTableWidgetItem* fixedItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

void shapeTable(QTableWidget* table, int rows) {
  table->setFrameShape(QFrame::NoFrame);
  table->setColumnCount(3);
  table->setRowCount(rows);
  table->setHorizontalHeaderLabels({T("功能说明"), T("键位设定"), T("设置说明")});
  QHeaderView* header = table->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Stretch);
  // A disabled header ignores the mouse, so the columns keep their equal stretched widths.
  header->setEnabled(false);
  header->setFixedHeight(kRowHeight);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStyleSheet(
      "background-color:rgba(235,235,235,0.28);font:18px;QHeaderView::section{font:18px '宋体'; "
      "padding-left:2px; }");
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// The cast holds because fillRows and InitWholeTable put a CTableLineEdit into column 1 of each
// row. For a row outside the table cellWidget gives null.
CTableLineEdit* editorOf(QTableWidget* table, int row) {
  return static_cast<CTableLineEdit*>(table->cellWidget(row, 1));
}

// A template, because each caller passes a lambda and every lambda has its own type.
template <class Slot>
void fillRows(QTableWidget* table, CDealSetupWidget* owner, Slot slot) {
  shapeTable(table, kRowCount);
  for (int row = 0; row < kRowCount; ++row) {
    table->setItem(row, 0, fixedItem(T(kRows[row].function)));
    auto* editor = new CTableLineEdit(row, table);
    editor->setStyleSheet("border:0px;");
    table->setCellWidget(row, 1, editor);
    table->setItem(row, 2, fixedItem(T("正常")));
    // The slot gets the row along with the key, so one slot serves the whole table. With owner as
    // context, the connection ends when the settings widget is destroyed.
    QObject::connect(editor, &CTableLineEdit::signal_editFinished, owner, slot);
  }
}

void markRow(QTableWidget* table, int row, bool ok, const QString& status) {
  editorOf(table, row)->setStyleSheet(ok ? "color:green" : "color:red");
  QTableWidgetItem* item = table->item(row, 2);
  item->setForeground(ok ? QColor("green") : QColor(Qt::red));
  item->setText(status);
}

// Leaves the given row as it is, so a refused key can still be corrected: with row 4 refused, rows
// 0 to 3 and 5 to 12 are disabled and row 4 stays open.
void enableOthers(QTableWidget* table, int row, bool on) {
  for (int r = 0; r < table->rowCount(); ++r)
    if (r != row) editorOf(table, r)->setEnabled(on);
}

}  // namespace

void CDealSetupWidget::InitStockTable() {
  fillRows(ui.tableWidget_shortcut, this,
           [this](int row, QString key) { CellEditFinished(row, key); });
}

void CDealSetupWidget::InitCreditTable() {
  fillRows(ui.tableWidget_credit, this,
           [this](int row, QString key) { CellEditFinished2(row, key); });
}

void CDealSetupWidget::InitWholeTable() {
  QTableWidget* table = ui.tableWidget_whole;
  shapeTable(table, 2);
  const char* const functions[] = {"刷新", "显示/隐藏交易模块"};
  // The same two names are refused by CellEditFinished, so a change here has to be made there too.
  // These rows are for display: no signal is connected and no record field belongs to them.
  const char* const keys[] = {"F5", "F12"};
  for (int row = 0; row < 2; ++row) {
    table->setItem(row, 0, fixedItem(T(functions[row])));
    auto* editor = new CTableLineEdit(row, table);
    editor->setStyleSheet("border:0px;");
    editor->setText(keys[row]);
    editor->setEnabled(false);
    editor->setFocusPolicy(Qt::NoFocus);
    table->setCellWidget(row, 1, editor);
    table->setItem(row, 2, fixedItem(T("正常")));
  }
}

void CDealSetupWidget::SetLineEditEnable(int row, bool on) {
  enableOthers(ui.tableWidget_shortcut, row, on);
}

void CDealSetupWidget::SetLineEditEnable2(int row, bool on) {
  enableOthers(ui.tableWidget_credit, row, on);
}

void CDealSetupWidget::CellEditFinished(int row, QString key) {
  QTableWidget* table = ui.tableWidget_shortcut;
  if (row < 0 || row >= kRowCount) return;
  // Global keys are refused before the list is touched, so m_shortCutList keeps the row's previous
  // key. The other rows stay locked until this one gets an acceptable key.
  if (key == "F5" || key == "F12") {
    markRow(table, row, false, T("%1为全局快捷键！").arg(key));
    SetLineEditEnable(row, false);
    m_checkMap[kStockEntry] = false;
    return;
  }
  m_shortCutList[row] = key;
  // Empty keys are not compared, so several rows may go without one.
  if (key.isEmpty()) {
    editorOf(table, row)->setText(T("空"));
    return;
  }
  // The list already holds the new key at this row, so the first hit may be the row itself; then
  // the search goes on behind it. If row 3 gets a key that row 7 has, the first hit is 3 and the
  // second search finds 7. If row 1 has it, the first hit is already the clash. A negative result
  // means the key is unique.
  const int other = m_shortCutList.indexOf(key);
  const int clash = other == row ? m_shortCutList.indexOf(key, row + 1) : other;
  if (clash < 0) {
    markRow(table, row, true, T("正常"));
    SetLineEditEnable(row, true);
    m_checkMap[kStockEntry] = true;
  } else {
    markRow(table, row, false, T("与%1重复").arg(T(kRows[clash].function)));
    SetLineEditEnable(row, false);
    m_checkMap[kStockEntry] = false;
  }
}

void CDealSetupWidget::CellEditFinished2(int row, QString key) {
  QTableWidget* table = ui.tableWidget_credit;
  // The range test comes first because at() needs a valid index. A key equal to the stored one
  // ends here, with the row's marks unchanged.
  if (row < 0 || row >= kRowCount || key == m_shortCutList2.at(row)) return;
  m_shortCutList2[row] = key;
  if (key.isEmpty()) {
    editorOf(table, row)->setText(T("空"));
    return;
  }
  // Same search as in the stock table, but over the credit list, so one key may serve both a stock
  // and a credit function.
  const int other = m_shortCutList2.indexOf(key);
  const int clash = other == row ? m_shortCutList2.indexOf(key, row + 1) : other;
  if (clash < 0) {
    markRow(table, row, true, T("正常"));
    SetLineEditEnable2(row, true);
    m_checkMap[kCreditEntry] = true;
  } else {
    markRow(table, row, false, T("与%1重复").arg(T(kRows[clash].function)));
    SetLineEditEnable2(row, false);
    m_checkMap[kCreditEntry] = false;
  }
  qDebug() << "edit m_shortCutList2 " << m_shortCutList2;
}

// Record texts are UTF-8.
void CDealSetupWidget::ReadShortcutParm() {
  const QelmTrade::MyConfig& c = *m_trade->GetConfig();
  // The loop appends, so a second read without clearing would leave the old keys in front and
  // shift every index.
  m_shortCutList.clear();
  m_shortCutList2.clear();
  for (const ShortcutRow& r : kRows) {
    m_shortCutList << QString::fromStdString(c.shortcutStock.*r.field);
    m_shortCutList2 << QString::fromStdString(c.shortcutCredit.*r.field);
  }
  for (int row = 0; row < kRowCount; ++row) {
    editorOf(ui.tableWidget_shortcut, row)->setText(m_shortCutList.at(row));
    editorOf(ui.tableWidget_credit, row)->setText(m_shortCutList2.at(row));
  }
}

// The editors' texts are saved, not the lists.
void CDealSetupWidget::WriteShortcutParm() {
  // m_checkMap is not consulted here; holding back a save while a table has a clash is up to the
  // caller.
  QelmTrade::MyConfig& c = *m_trade->GetConfig();
  for (int row = 0; row < kRowCount; ++row) {
    c.shortcutStock.*kRows[row].field =
        editorOf(ui.tableWidget_shortcut, row)->text().toUtf8().toStdString();
    c.shortcutCredit.*kRows[row].field =
        editorOf(ui.tableWidget_credit, row)->text().toUtf8().toStdString();
  }
}
