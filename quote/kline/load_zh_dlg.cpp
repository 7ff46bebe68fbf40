/*
 * Lets the user load or delete one stored indicator combination. The constructor places the
 * controls at fixed positions and calls fill, which writes the configuration's list into the table
 * in list order. Table row and list index are therefore the same number, and OnDone depends on
 * that when it turns the selected row into a list entry. Both methods fetch the list by reference
 * from the context, so a deletion or a raised use count changes the configuration's own list.
 */
#include "quote/kline/load_zh_dlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

constexpr int kRowHeight = 16;
constexpr int kColumnWidth = 80;

QTableWidgetItem* cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

CLoadZHDlg::CLoadZHDlg(bool deleteMode, QWidget* parent)
    : CLoadZHDlg(COrvexGlobal::Instance(), deleteMode, parent) {}

CLoadZHDlg::CLoadZHDlg(COrvexGlobal& context, bool deleteMode, QWidget* parent)
    : QDialog(parent), context_(context), deleteMode_(deleteMode) {
  setWindowTitle(tr("指标组合"));
  setFixedSize(450, 310);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  caption_ = new CCaptionBar(this);
  caption_->setGeometry(0, 0, 450, 30);
  caption_->setFixedHeight(30);
  caption_->setTitle(windowTitle());

  action_ = new QPushButton(deleteMode ? tr("删除组合") : tr("加载组合"), this);
  action_->setGeometry(270, 280, 70, 22);
  connect(action_, &QPushButton::clicked, this, &CLoadZHDlg::OnDone);
  cancel_ = new QPushButton(tr("取消"), this);
  cancel_->setGeometry(360, 280, 70, 22);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  table_ = new QTableWidget(this);
  table_->setGeometry(0, 40, 450, 230);
  table_->setColumnCount(kColumns);
  // Two fixed titles plus twelve numbered ones give the 14 of kColumns, so horizontalHeaderItem
  // returns an item for every column below.
  QStringList titles{tr("组合名称"), tr("窗口个数")};
  for (int i = 1; i <= 12; ++i)
    titles << tr("指标%1").arg(i);
  table_->setHorizontalHeaderLabels(titles);
  for (int c = 0; c < kColumns; ++c) {
    table_->setColumnWidth(c, kColumnWidth);
    table_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->verticalHeader()->setVisible(false);
  // A header keeps its sections at or above its minimum size, so the minimum is lowered before 16
  // is set as the default.
  table_->verticalHeader()->setMinimumSectionSize(kRowHeight);
  table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  fill();
}

void CLoadZHDlg::fill() {
  const QVector<ZBZHInfo>& list = context_.config().getAllZbZh();
  table_->setRowCount(list.size());
  for (int row = 0; row < list.size(); ++row) {
    const ZBZHInfo& z = list[row];
    table_->setRowHeight(row, kRowHeight);
    table_->setItem(row, 0, cell(z.name));
    table_->setItem(row, 1, cell(QString::number(z.winNum)));
    // Cells past the combination's count stay blank: with a count of 3, columns 2 to 4 get names
    // and 5 to 13 empty text.
    for (int i = 0; i < 12; ++i)
      table_->setItem(row, 2 + i, cell(i < z.count ? z.wins[i].name : QString()));
  }
}

void CLoadZHDlg::OnDone() {
  QVector<ZBZHInfo>& list = context_.config().getAllZbZh();
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  // Single selection leaves at most one row; none gives -1, which the range check below turns into
  // the warning.
  const int row = rows.isEmpty() ? -1 : rows.first().row();
  if (row < 0 || row >= list.size()) {
    CMessageBox::message(this, QMessageBox::Warning, tr("没有选择要装入的组合!"));
    return;
  }
  if (deleteMode_) {
    list.remove(row);
    table_->removeRow(row);
    CMessageBox::message(this, QMessageBox::Information, tr("删除成功!"), QMessageBox::Ok);
  } else {
    chosen_ = row;
    // Copied before the increment, so the copy holds the use count without this load.
    info_ = list[row];
    ++list[row].useTimes;
  }
  accept();
}

}  // namespace Orvex
