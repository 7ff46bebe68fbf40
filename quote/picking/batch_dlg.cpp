/*
 * Lists a set of stocks with tick boxes and lets the user add the ticked ones to a block or delete
 * them from the current one. The setters only store their input and mark it pending, and the table
 * is built from it when the dialog is next shown. Table rows and the stored list share their
 * order, which is how a tick is traced back to its stock. Adding hands the ticked stocks to a
 * second dialog, while deleting sends their keys through the communicator after a confirmation.
 * Both actions do nothing without a tick and otherwise close the dialog as accepted.
 */
#include "quote/picking/batch_dlg.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/dialog_context.h"
#include "quote/picking/block_table.h"
#include "quote/picking/form_place.h"
#include "quote/picking/get_block_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Registers the dialog class during static initialization, before any instance exists. The
// constructor mentions the constant so that it counts as used.
const bool registered = COrvexGlobal::registerDialog<CBatchDlg>();

using picking::place;

}  // namespace

void Ui_CBatchDlg::setupUi(QDialog* dialog) {
  // A name given by the caller beforehand is kept.
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CBatchDlg"));
  dialog->resize(362, 572);
  caption = place<CCaptionBar>(dialog, "caption", QRect(0, 0, 362, 30));
  tableWidget = place<QTableWidget>(dialog, "tableWidget", QRect(12, 40, 214, 520));
  pushButton_BatchAdd = place<QPushButton>(dialog, "pushButton_BatchAdd", QRect(234, 40, 118, 28));
  pushButton_BatchDel = place<QPushButton>(dialog, "pushButton_BatchDel", QRect(234, 76, 118, 28));
  pushButton_SelAll = place<QPushButton>(dialog, "pushButton_SelAll", QRect(234, 132, 118, 28));
  pushButton_SelNone = place<QPushButton>(dialog, "pushButton_SelNone", QRect(234, 168, 118, 28));
  pushButton_Cancel = place<QPushButton>(dialog, "pushButton_Cancel", QRect(234, 532, 118, 28));
  // Has to come last, since it sets texts on the buttons created above.
  retranslateUi(dialog);
}

// Puts the general window title back, so a title with a stock count needs updateTitle()
// afterwards.
void Ui_CBatchDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CBatchDlg::tr("批量操作"));
  pushButton_BatchAdd->setText(CBatchDlg::tr("加入到板块"));
  pushButton_BatchDel->setText(CBatchDlg::tr("从板块中删除"));
  pushButton_SelAll->setText(CBatchDlg::tr("全选"));
  pushButton_SelNone->setText(CBatchDlg::tr("全不选"));
  pushButton_Cancel->setText(CBatchDlg::tr("关闭"));
}

// Finds the context through the parent and leaves the real work to the other constructor.
CBatchDlg::CBatchDlg(QWidget* parent) : CBatchDlg(contextFor(parent), parent) {}

CBatchDlg::CBatchDlg(COrvexGlobal& context, QWidget* parent) : QDialog(parent), context_(context) {
  Q_UNUSED(registered);
  ui.setupUi(this);
  // The flag is added to the existing ones, so the window remains a dialog. The caption widget
  // takes the place of the system's title bar.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  blocktable::setUp(ui.tableWidget, tr("品种代码"), tr("品种名称"), 100);
  blocktable::tickOnSelection(ui.tableWidget);
  connect(ui.pushButton_BatchAdd, &QPushButton::clicked, this, &CBatchDlg::onAdd);
  connect(ui.pushButton_BatchDel, &QPushButton::clicked, this, &CBatchDlg::onDelete);
  connect(ui.pushButton_SelAll, &QPushButton::clicked, this, [this] { blocktable::tickAll(ui.tableWidget, true); });
  connect(ui.pushButton_SelNone, &QPushButton::clicked, this, [this] { blocktable::tickAll(ui.tableWidget, false); });
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
}

CQuoteComm* CBatchDlg::communicator() const { return context_.quoteLink().communicator(); }

// A dialog already on screen keeps its old rows, because the table is rebuilt only in showEvent().
void CBatchDlg::SetStocks(const QVector<tagCodeWithMultiNames>& stocks) {
  stocks_ = stocks;
  pending_ = true;
}

void CBatchDlg::SetBlockId(int id) {
  blockId_ = id;
  pending_ = true;
}

// The title changes at once with the number of stocks known now. Init() sets it again, so
// SetStocks() may also be called later.
void CBatchDlg::SetSource(int source) {
  source_ = source;
  updateTitle();
  pending_ = true;
}

void CBatchDlg::updateTitle() {
  setWindowTitle(source_ == 1 ? tr("从剪贴板监控到%1只品种信息").arg(stocks_.size()) : tr("批量操作"));
}

void CBatchDlg::Init() {
  pending_ = false;
  updateTitle();  // counts the stocks given by now
  // Ids up to kLastNonBlock do not stand for a block to delete from. The else branch undoes this,
  // since the same dialog can be shown again with another id.
  if (blockId_ <= kLastNonBlock) {
    ui.pushButton_BatchDel->setEnabled(false);
    ui.pushButton_BatchDel->setStyleSheet(QStringLiteral("color:000;border-color:000"));
  } else {
    ui.pushButton_BatchDel->setEnabled(true);
    ui.pushButton_BatchDel->setStyleSheet(QString());
  }
  QTableWidget* table = ui.tableWidget;
  // Painting is held back while the rows are rebuilt, and has to be switched on again at the end
  // or the table would stay frozen.
  table->setUpdatesEnabled(false);
  table->clearContents();
  table->setRowCount(0);
  table->setRowCount(stocks_.size());
  const QLocale locale;
  for (int row = 0; row < stocks_.size(); ++row) {
    const tagCodeWithMultiNames& stock = stocks_[row];
    // The length is bounded by the array, so a code that fills it without a terminating zero is
    // still read correctly.
    const QString code = QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
    table->setItem(row, 0, blocktable::checkableItem(code));
    // The table takes ownership of its items and deletes them when the rows are cleared.
    table->setItem(row, 1, new QTableWidgetItem(GetStockNameByLocale(stock, locale)));
  }
  table->setUpdatesEnabled(true);
}

void CBatchDlg::showEvent(QShowEvent* event) {
  // Showing the dialog again without new input skips the rebuild, so the ticks are kept.
  if (pending_)
    Init();
  QDialog::showEvent(event);
}

QVector<tagCodeWithMultiNames> CBatchDlg::tickedStocks() const {
  QVector<tagCodeWithMultiNames> out;
  for (int row : blocktable::tickedRows(ui.tableWidget)) {
    // Rows beyond the current list are skipped, for example rows 3 and 4 if the list now holds
    // only three stocks.
    if (row < stocks_.size())
      out.append(stocks_[row]);
  }
  return out;
}

void CBatchDlg::onAdd() {
  const QVector<tagCodeWithMultiNames> ticked = tickedStocks();
  if (ticked.isEmpty())
    return;
  CGetBlockDlg add(context_, this);
  add.SetStocks(ticked);
  // Blocks until the second dialog is closed. This one then closes too, whatever the outcome.
  add.exec();
  accept();
}

void CBatchDlg::onDelete() {
  const QVector<tagCodeWithMultiNames> ticked = tickedStocks();
  if (ticked.isEmpty())
    return;
  const int answer = CMessageBox::message(this, QMessageBox::Warning, tr("你确定从当前板块中删除这些品种吗？"),
                                          QMessageBox::Yes | QMessageBox::No);
  // Only an explicit yes goes on; otherwise the dialog stays open with its ticks.
  if (answer != QMessageBox::Yes)
    return;
  QVector<long long> keys;
  for (const tagCodeWithMultiNames& stock : ticked)
    keys.append(stock.nkey);
  if (CQuoteComm* comm = communicator())
    comm->DeleteZXG(keys, blockId_);
  removed_ = true;
  accept();
}

}  // namespace Orvex
