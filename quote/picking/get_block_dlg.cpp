/*
 * Lets the user pick one block and adds a list of stocks, or a single stock, to it; blocks can
 * also be created, renamed and deleted from the same form. Each row carries its block id under
 * Qt::UserRole, and the handlers read that id from the current row, so the visible text is never a
 * key. The constructor connects the buttons and fills the list; from then on a create appends a
 * row, a rename changes one text and a delete rebuilds the list. The communicator is fetched anew
 * for each action and may be null.
 */
#include "quote/picking/get_block_dlg.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>
#include <QtDebug>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/dialog_context.h"
#include "quote/picking/edit_block_dlg.h"
#include "quote/picking/form_place.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/block_changes.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Evaluated for its side effect during static initialisation, so that the dialog can be opened by
// class name. The constructor names it in Q_UNUSED because nothing else reads it.
const bool registered = COrvexGlobal::registerDialog<CGetBlockDlg>();

// With the condition block at 9999 the first user block id is 10000. The fixed blocks 9002 and
// 9999 lie below it, which is how they are told from blocks that may be renamed or deleted.
constexpr int kFirstUserBlock = kPickResultBlock + 1;

using picking::place;

}  // namespace

void Ui_CGetBlockDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CGetBlockDlg"));
  dialog->resize(400, 310);
  widget = place<CCaptionBar>(dialog, "widget", QRect(0, 0, 400, 30));
  listWidget = place<QListWidget>(dialog, "listWidget", QRect(12, 42, 270, 256));
  pushButton_ok = place<QPushButton>(dialog, "pushButton_ok", QRect(296, 42, 92, 28));
  pushButton_cancle = place<QPushButton>(dialog, "pushButton_cancle", QRect(296, 78, 92, 28));
  pushButton_new = place<QPushButton>(dialog, "pushButton_new", QRect(296, 150, 92, 28));
  pushButton_del = place<QPushButton>(dialog, "pushButton_del", QRect(296, 186, 92, 28));
  pushButton_rename = place<QPushButton>(dialog, "pushButton_rename", QRect(296, 222, 92, 28));
  // Has to follow the creation of the buttons, since it writes through their pointers.
  retranslateUi(dialog);
}

void Ui_CGetBlockDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CGetBlockDlg::tr("加入到板块"));
  pushButton_ok->setText(CGetBlockDlg::tr("确定"));
  pushButton_cancle->setText(CGetBlockDlg::tr("取消"));
  pushButton_new->setText(CGetBlockDlg::tr("新建"));
  pushButton_del->setText(CGetBlockDlg::tr("删除"));
  pushButton_rename->setText(CGetBlockDlg::tr("重命名"));
}

CGetBlockDlg::CGetBlockDlg(QWidget* parent) : CGetBlockDlg(contextFor(parent), parent) {}

// stock_ starts as the context's invalid stock, not as zeros, because onOk compares against that
// key to see whether a stock was ever set.
CGetBlockDlg::CGetBlockDlg(COrvexGlobal& context, QWidget* parent)
    : QDialog(parent), context_(context), stock_(context.invalidStock()) {
  Q_UNUSED(registered);
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  connect(ui.pushButton_ok, &QPushButton::clicked, this, &CGetBlockDlg::onOk);
  connect(ui.pushButton_cancle, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui.pushButton_new, &QPushButton::clicked, this, &CGetBlockDlg::onNew);
  connect(ui.pushButton_del, &QPushButton::clicked, this, &CGetBlockDlg::onDelete);
  connect(ui.pushButton_rename, &QPushButton::clicked, this, &CGetBlockDlg::onRename);
  connect(ui.listWidget, &QListWidget::currentItemChanged, this, &CGetBlockDlg::updateButtons);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
  fillList();
}

CQuoteComm* CGetBlockDlg::communicator() const { return context_.quoteLink().communicator(); }

// The list given to the item's constructor appends the item and owns it. count_ is read back from
// the widget, so it stays right both after a refill and after a single append.
void CGetBlockDlg::addItem(const QString& text, int id) {
  auto* item = new QListWidgetItem(text, ui.listWidget);
  item->setData(Qt::UserRole, id);
  count_ = ui.listWidget->count();
}

// The two fixed rows are added first and do not depend on the communicator, so the list has them
// even when there is no connection.
void CGetBlockDlg::fillList() {
  ui.listWidget->clear();
  addItem(tr("自选"), kWatchListBlock);
  addItem(tr("条件"), kPickResultBlock);
  if (CQuoteComm* comm = communicator()) {
    QVector<UserBlock> blocks;
    comm->GetBlock(blocks);
    for (const UserBlock& block : blocks) {
      // Ids up to 9999 are skipped, so a fixed block among the results cannot be listed a second
      // time.
      if (block.id >= kFirstUserBlock)
        addItem(userBlockText(block.name), block.id);
    }
  }
  // Starts with no choice, so confirming at once adds nothing. The buttons are updated by hand
  // because no change signal comes when the current item was already null.
  ui.listWidget->setCurrentItem(nullptr);
  updateButtons();
}

// The -1 for no current row fails both tests made on it: id >= 0 in onOk and the user block limit
// in updateButtons.
int CGetBlockDlg::currentId() const {
  const QListWidgetItem* item = ui.listWidget->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

void CGetBlockDlg::updateButtons() {
  const bool user = currentId() >= kFirstUserBlock;
  ui.pushButton_del->setEnabled(user);
  ui.pushButton_rename->setEnabled(user);
}

void CGetBlockDlg::onOk() {
  const int id = currentId();
  CQuoteComm* comm = communicator();
  // A list set by SetStocks wins over the single stock, which is used only when the list is empty
  // and its key is not the invalid one.
  if (id >= 0 && comm) {
    if (!stocks_.isEmpty())
      addStocksToBlock(comm, stocks_.constData(), stocks_.size(), id, this);
    else if (stock_.nkey != context_.invalidStock().nkey)
      addStocksToBlock(comm, &stock_, 1, id, this);
  }
  accept();
}

// A refused name keeps the edit dialog open with what was typed.
void CGetBlockDlg::onNew() {
  CEditBlockDlg edit(this);
  edit.SetMode(CEditBlockDlg::Create);
  // Filled by the check below through a reference; this is valid because exec returns before the
  // function ends.
  int id = -1;
  edit.setCheck([this, &id](QWidget* over, const QString& name, const QString& abbreviation) {
    if (hasBlockSpecialChar(name))
      return warn(over, tr("板块名称不能含有特殊字符!"));
    if (hasBlockSpecialChar(abbreviation))
      return warn(over, tr("分组名不能含有特殊字符!"));
    CQuoteComm* comm = communicator();
    if (!comm)
      return warn(over, tr("板块保存失败：%1").arg(tr("行情通讯未启动")));
    // The block is created while the edit dialog is still open. An id of -1 means failure, and
    // only then does the right side run, show the reason and return false.
    id = comm->CreateBlock(name.toUtf8().constData(), abbreviation.toUtf8().constData());
    return id != -1 || refused(over, *comm, name, abbreviation, -1);
  });
  // Accepting means the check passed, so id is the new block's. The row goes to the end without a
  // reload, which keeps the current choice.
  if (edit.exec() == QDialog::Accepted)
    addItem(edit.GetBlockName(), id);
}

// Why a create (`id` -1) or a rename was refused: the name taken, or the
// store's own error.
bool CGetBlockDlg::refused(QWidget* over, const CQuoteComm& comm, const QString& name,
                           const QString& abbreviation, int id) {
  const QString taken = comm.TakenBlockName(name.toUtf8().constData(), abbreviation.toUtf8().constData(), id);
  // An empty `taken` means that no name clash was found, so the store's last error is shown
  // instead; otherwise the text names the block that holds the name.
  const QString text =
      taken.isEmpty()
          ? (id == -1 ? tr("板块保存失败：%1") : tr("板块更名保存失败：%1")).arg(comm.LastStoreError())
          : (id == -1 ? tr("板块同名,无法新建!") : tr("板块更名错误!")) + tr("已有板块使用\"%1\"。").arg(taken);
  qWarning().noquote() << "user block" << (id == -1 ? "not created:" : "not renamed:") << text;
  return warn(over, text);
}

bool CGetBlockDlg::warn(QWidget* over, const QString& text) {
  CMessageBox::message(over, QMessageBox::Warning, text);
  return false;
}

void CGetBlockDlg::onDelete() {
  QListWidgetItem* item = ui.listWidget->currentItem();
  CQuoteComm* comm = communicator();
  if (!item || !comm)
    return;
  const int answer = CMessageBox::message(this, QMessageBox::Warning,
                                          tr("你确定删除板块\"%1\"吗?").arg(item->text()),
                                          QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes)
    return;
  // The id is read before fillList, which clears the list and deletes the item; `item` must not be
  // used after it.
  if (comm->DeleteBlock(item->data(Qt::UserRole).toInt()))
    fillList();
  else
    CMessageBox::message(this, QMessageBox::Warning, tr("删除板块错误!"));
}

void CGetBlockDlg::onRename() {
  QListWidgetItem* item = ui.listWidget->currentItem();
  CQuoteComm* comm = communicator();
  if (!item || !comm)
    return;
  const int id = item->data(Qt::UserRole).toInt();
  UserBlock block{};
  comm->GetBlock(id, block);
  CEditBlockDlg edit(this);
  edit.SetMode(CEditBlockDlg::Rename);
  edit.SetBlockName(userBlockText(block.name));
  edit.SetBlockShort(userBlockText(block.key));
  // The check runs the change itself: success ends the expression at once, and a failure shows its
  // reason and gives false.
  edit.setCheck([this, comm, id](QWidget* over, const QString& name, const QString& abbreviation) {
    return comm->ModifyBlock(id, name.toUtf8().constData(), abbreviation.toUtf8().constData()) ||
           refused(over, *comm, name, abbreviation, id);
  });
  // Only the text changes. The id stays in the item, so the row keeps its place and remains
  // current.
  if (edit.exec() == QDialog::Accepted)
    item->setText(edit.GetBlockName());
}

}  // namespace Orvex
