/*
 * Shows which blocks hold one stock and reports the one the user double-clicks. A build collects
 * the configured blocks and then the user blocks into two parallel lists, entries_ for display and
 * domains_ for the result, and fills the table in the same order, so a table row is an index into
 * both. Setting a stock only marks the dialog as pending, and the build follows when it is shown.
 * The chosen row is reset by each build.
 */
#include "quote/picking/in_block_dlg.h"

#include <QLocale>
#include <QTableWidget>

#include <cstring>

#include "common/controls/caption_bar.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/block_records.h"
#include "quote/facade/host/dialog_context.h"
#include "quote/picking/block_table.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const bool registered = COrvexGlobal::registerDialog<CInBlockDlg>();

// The domain of a configured block, numbered as the domain selectors do.
int domainOf(const BlockData& block) {
  // A concept block with index 7 gets kind 3 and so becomes domain 307. Other categories have no
  // domain and give -1, the same value as no choice.
  GpDomain_Struct domain;
  switch (block.category) {
    case BLOCK_AREA: domain.kind = 1; break;
    case BLOCK_INDUSTRY: domain.kind = 2; break;
    case BLOCK_CONCEPT: domain.kind = 3; break;
    default: return -1;
  }
  domain.index = qint16(block.index);
  return GetDomain(domain);
}

// Clearing first and copying at most 31 bytes keeps the field NUL-ended: a text of 40 bytes loses
// its last 9.
void copyText(char (&field)[32], const QByteArray& text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.constData(), size_t(qMin(text.size(), int(sizeof field) - 1)));
}

INBLOCKINFO userEntry(const UserBlock& block, int count) {
  INBLOCKINFO entry;
  entry.count = count;
  entry.number = block.id;
  // The field is a signed byte, so 255 is held as -1; entryName casts it back to uint8_t before
  // comparing.
  entry.block.setcode = int8_t(255);
  copyText(entry.block.code, userBlockText(block.key).toUtf8());
  entry.block.nkey = 0;
  const QByteArray name = userBlockText(block.name).toUtf8();
  // All three names get the same text, so a reader finds it whichever language it asks for.
  copyText(entry.block.name, name);
  copyText(entry.block.englishName, name);
  copyText(entry.block.traditionalName, name);
  return entry;
}

}  // namespace

void Ui_CInBlockDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CInBlockDlg"));
  dialog->resize(242, 316);
  widget = new CCaptionBar(dialog);
  widget->setObjectName(QStringLiteral("widget"));
  widget->setGeometry(0, 0, 242, 30);
  tableWidget = new QTableWidget(dialog);
  tableWidget->setObjectName(QStringLiteral("tableWidget"));
  tableWidget->setGeometry(0, 30, 242, 286);
  retranslateUi(dialog);
}

void Ui_CInBlockDlg::retranslateUi(QDialog* dialog) { dialog->setWindowTitle(CInBlockDlg::tr("所属板块")); }

// The constructor delegated to has already run build with the invalid stock, which leaves the
// table empty and pending_ false. The body sets the flag again so that showing the dialog builds
// the real list.
CInBlockDlg::CInBlockDlg(QWidget* parent)
    : CInBlockDlg(contextFor(parent), contextFor(parent).invalidStock(), parent) {
  pending_ = true;  // the stock comes as a property
}

CInBlockDlg::CInBlockDlg(const tagCodeWithMultiNames& stock, QWidget* parent)
    : CInBlockDlg(contextFor(parent), stock, parent) {}

CInBlockDlg::CInBlockDlg(COrvexGlobal& context, const tagCodeWithMultiNames& stock, QWidget* parent)
    : QDialog(parent), context_(context), stock_(stock) {
  Q_UNUSED(registered);
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  blocktable::setUp(ui.tableWidget, tr("板块名称"), tr("品种数"), 120);
  ui.tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(ui.tableWidget, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { onDoubleClick(row); });
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
  build();
}

CQuoteComm* CInBlockDlg::communicator() const { return context_.quoteLink().communicator(); }

// Nothing is rebuilt here: until the next show, the entries and the chosen row still belong to the
// earlier build.
void CInBlockDlg::SetStock(const tagCodeWithMultiNames& stock) {
  stock_ = stock;
  pending_ = true;
}

void CInBlockDlg::showEvent(QShowEvent* event) {
  // Built before the base class handles the event, so the dialog appears with its rows. A dialog
  // shown again with the same stock keeps its list and choice.
  if (pending_)
    build();
  QDialog::showEvent(event);
}

void CInBlockDlg::build() {
  pending_ = false;
  chosen_ = -1;
  const QLocale locale;
  // The length is bounded by the field size, since a code that fills the field has no NUL to stop
  // at.
  const QString code = QString::fromLatin1(stock_.code, int(qstrnlen(stock_.code, sizeof stock_.code)));
  setWindowTitle(tr("%1 %2所属板块").arg(GetStockNameByLocale(stock_, locale), code));
  collect();
  fillTable();
}

// Each append to entries_ is paired with one to domains_; selectedBlock relies on both having the
// same length and order.
void CInBlockDlg::collect() {
  entries_.clear();
  domains_.clear();
  // With no stock set, both lists stay empty and the table has no rows.
  if (stock_.nkey == context_.invalidStock().nkey)
    return;
  for (const BlockData* block : context_.config().getAllRelateBlockData(stock_.nkey)) {
    INBLOCKINFO entry;
    entry.count = block->members.size();
    entry.number = block->index;
    entry.block = block->stock;
    entries_.append(entry);
    domains_.append(domainOf(*block));
  }
  CQuoteComm* comm = communicator();
  // Without a communicator the configured blocks collected above are still shown.
  if (!comm)
    return;
  QVector<UserBlock> blocks;
  comm->GetBlock(stock_, blocks);
  for (const UserBlock& block : blocks) {
    // A user block's member count is asked for separately, and its id serves directly as the
    // domain.
    entries_.append(userEntry(block, comm->GetZXGCount(block.id)));
    domains_.append(block.id);
  }
}

// A user block's record has key 0, for which GetStockNameByLocale gives
// nothing; its three names are the block's name.
QString CInBlockDlg::entryName(const INBLOCKINFO& entry) {
  if (entry.block.nkey == 0 && uint8_t(entry.block.setcode) == 255)
    return QString::fromUtf8(entry.block.name, int(qstrnlen(entry.block.name, sizeof entry.block.name)));
  return GetStockNameByLocale(entry.block, QLocale());
}

void CInBlockDlg::fillTable() {
  QTableWidget* table = ui.tableWidget;
  table->clearContents();
  table->setRowCount(0);
  // Rows follow entries_ without sorting; any reordering here would make a double click choose
  // another block.
  for (const INBLOCKINFO& entry : qAsConst(entries_))
    blocktable::addRow(table, entryName(entry), QString::number(entry.count), false);
}

// The range test covers the -1 of no choice, which comes out as -1 again.
int CInBlockDlg::selectedBlock() const {
  return chosen_ >= 0 && chosen_ < domains_.size() ? domains_[chosen_] : -1;
}

void CInBlockDlg::onDoubleClick(int row) {
  if (row < 0 || row >= entries_.size())
    return;
  chosen_ = row;
  accept();
}

}  // namespace Orvex
