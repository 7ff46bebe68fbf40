/*
 * Lists the user blocks that hold one stock and takes the stock out of the ticked ones. SetStock
 * only stores the stock and marks the table stale; Init, called directly or from showEvent, asks
 * the communicator for the blocks and adds a row for each, keeping the block id as user data on
 * the column-0 item. onDelete finds the ticked rows through blocktable and reads those ids back.
 * With no communicator the list stays empty.
 */
#include "quote/picking/block_gp_del.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "common/controls/caption_bar.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/dialog_context.h"
#include "quote/picking/block_table.h"
#include "quote/picking/form_place.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Initialised when the library loads, so the dialog is registered before a caller asks for it by
// class name.
const bool registered = COrvexGlobal::registerDialog<CBlockGPDel>();

using picking::place;

}  // namespace

void Ui_CBlockGPDel::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CBlockGPDel"));
  dialog->resize(317, 360);
  caption = place<CCaptionBar>(dialog, "caption", QRect(0, 0, 317, 30));
  tableWidget = place<QTableWidget>(dialog, "tableWidget", QRect(12, 40, 172, 280));
  label = place<QLabel>(dialog, "label", QRect(12, 326, 293, 24));
  pushButton_BatchDel = place<QPushButton>(dialog, "pushButton_BatchDel", QRect(192, 40, 115, 28));
  pushButton_SelAll = place<QPushButton>(dialog, "pushButton_SelAll", QRect(192, 96, 115, 28));
  pushButton_SelNone = place<QPushButton>(dialog, "pushButton_SelNone", QRect(192, 132, 115, 28));
  pushButton_Cancel = place<QPushButton>(dialog, "pushButton_Cancel", QRect(192, 292, 115, 28));
  retranslateUi(dialog);
}

void Ui_CBlockGPDel::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CBlockGPDel::tr("从板块中删除"));
  pushButton_BatchDel->setText(CBlockGPDel::tr("从板块中删除"));
  pushButton_SelAll->setText(CBlockGPDel::tr("全选中"));
  pushButton_SelNone->setText(CBlockGPDel::tr("全不选"));
  pushButton_Cancel->setText(CBlockGPDel::tr("关闭"));
  label->clear();
}

CBlockGPDel::CBlockGPDel(QWidget* parent) : CBlockGPDel(contextFor(parent), parent) {}

// The stock starts as the context's invalid one, so an Init before SetStock queries with that
// value.
CBlockGPDel::CBlockGPDel(COrvexGlobal& context, QWidget* parent)
    : QDialog(parent), context_(context), stock_(context.invalidStock()) {
  Q_UNUSED(registered);
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  blocktable::setUp(ui.tableWidget, tr("板块简称"), tr("板块名称"), 90);
  // Stretch makes the two columns share the table's width, so the 90 given to setUp no longer
  // decides it.
  ui.tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  ui.tableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  blocktable::tickOnSelection(ui.tableWidget);
  connect(ui.pushButton_BatchDel, &QPushButton::clicked, this, &CBlockGPDel::onDelete);
  connect(ui.pushButton_SelAll, &QPushButton::clicked, this, [this] { blocktable::tickAll(ui.tableWidget, true); });
  connect(ui.pushButton_SelNone, &QPushButton::clicked, this, [this] { blocktable::tickAll(ui.tableWidget, false); });
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
}

CQuoteComm* CBlockGPDel::communicator() const { return context_.quoteLink().communicator(); }

void CBlockGPDel::SetStock(const tagCodeWithMultiNames& stock) {
  stock_ = stock;
  pending_ = true;
}

void CBlockGPDel::Init() {
  pending_ = false;
  QTableWidget* table = ui.tableWidget;
  table->clearContents();
  // addRow appends at the current row count, so the old rows must go first or a second Init would
  // list below them.
  table->setRowCount(0);
  QVector<UserBlock> blocks;
  if (CQuoteComm* comm = communicator())
    comm->GetBlock(stock_, blocks);
  for (const UserBlock& block : blocks) {
    const int row = blocktable::addRow(table, userBlockText(block.key), userBlockText(block.name), true);
    table->item(row, 0)->setData(Qt::UserRole, block.id);
  }
  rows_ = table->rowCount();
  ui.pushButton_BatchDel->setEnabled(rows_ > 0);
  ui.label->setText(rows_ > 0 ? QString() : tr("该品种不属于任何自定义版块!"));
}

void CBlockGPDel::showEvent(QShowEvent* event) {
  // A caller that ran Init itself has cleared the flag, so showing does not query again; a later
  // SetStock sets it once more.
  if (pending_)
    Init();
  QDialog::showEvent(event);
}

void CBlockGPDel::onDelete() {
  const QVector<int> ticked = blocktable::tickedRows(ui.tableWidget);
  CQuoteComm* comm = communicator();
  // Nothing ticked or no communicator ends as Rejected, so Accepted means that at least one
  // DeleteZXG call was made.
  if (ticked.isEmpty() || !comm)
    return reject();
  for (int row : ticked)
    comm->DeleteZXG(stock_.nkey, ui.tableWidget->item(row, 0)->data(Qt::UserRole).toInt());
  accept();
}

}  // namespace Orvex
