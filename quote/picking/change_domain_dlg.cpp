// CChangeDomainDlg: the rows of categories and blocks, the toggling and
// the selection handed back.
#include "quote/picking/change_domain_dlg.h"

#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include "common/controls/caption_bar.h"
#include "quote/comm/user_block.h"
#include "quote/facade/block_records.h"
#include "quote/facade/config.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/quote_link.h"
#include "quote/services/icon_grid.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Builds one flat icon list of stock domains and turns clicks on it into a selection. FillDomain
// gives each row a number that indexes rows_ and m_rowSel and is stored in the item, so a click
// finds its flag and OnOk finds its domain. The caller's m_domain and m_nDomainNum must be set
// before FillDomain, because addRow reads them to preset the flags. Clicks change flags and icons
// alone; OnOk writes the flagged rows back, so a cancelled dialog leaves the caller's selection as
// it was.
constexpr int kLastCategory = 15;
// Both limits are inclusive: ids 0 to 12 are tried with m_bTypeOnly set, 0 to 15 without it.
constexpr int kLastTypeOnlyCategory = 12;
constexpr int kUserBlockKind = 5;

}  // namespace

void Ui_CChangeDomainDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CChangeDomainDlg"));
  dialog->resize(370, 313);
  caption = new CCaptionBar(dialog);
  caption->setObjectName(QStringLiteral("caption"));
  // A QRect made from two corner points includes both, so this one is 370 wide and 30 high.
  caption->setGeometry(QRect(QPoint(0, 0), QPoint(369, 29)));
  domainlist = new QListWidget(dialog);
  domainlist->setObjectName(QStringLiteral("domainlist"));
  domainlist->setGeometry(QRect(QPoint(10, 60), QPoint(360, 270)));
  domainlist->setViewMode(QListView::IconMode);
  domainlist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  domainlist->setIconSize(QSize(16, 16));
  domainlist->setResizeMode(QListView::Adjust);
  domainlist->setMovement(QListView::Static);
  pushButton_ok = new QPushButton(dialog);
  pushButton_ok->setObjectName(QStringLiteral("pushButton_ok"));
  pushButton_ok->setGeometry(QRect(QPoint(90, 280), QPoint(164, 302)));
  pushButton_cancel = new QPushButton(dialog);
  pushButton_cancel->setObjectName(QStringLiteral("pushButton_cancel"));
  pushButton_cancel->setGeometry(QRect(QPoint(190, 280), QPoint(264, 302)));
  retranslateUi(dialog);
}

void Ui_CChangeDomainDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CChangeDomainDlg::tr("改变范围"));
  pushButton_ok->setText(CChangeDomainDlg::tr("确定"));
  pushButton_cancel->setText(CChangeDomainDlg::tr("取消"));
}

CChangeDomainDlg::CChangeDomainDlg(QWidget* parent) : CChangeDomainDlg(COrvexGlobal::Instance(), parent) {}

CChangeDomainDlg::CChangeDomainDlg(COrvexGlobal& context, QWidget* parent)
    : CMovableUI<QDialog>(parent), context_(context) {
  if (OrvexSkin::CSkinImplement* skin = context_.skin()) {
    m_iconBlock = skin->GetIcon(QStringLiteral("block"), false);
    m_iconBlockSel = skin->GetIcon(QStringLiteral("block_sel"), false);
  }
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  connect(ui.pushButton_ok, &QPushButton::clicked, this, &CChangeDomainDlg::OnOk);
  connect(ui.pushButton_cancel, &QPushButton::clicked, this, &CChangeDomainDlg::OnCancel);
  connect(ui.domainlist, &QListWidget::itemClicked, this, &CChangeDomainDlg::OnListItemClicked);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
}

void CChangeDomainDlg::addRow(const GpDomain_Struct& domain) {
  // The number is taken before the appends, so it equals the new entry's index in rows_ and
  // m_rowSel; FillDomain must have emptied both and reset the counter.
  const int row = m_nRowNum++;
  rows_.append(domain);
  const bool selected = TestSelected(domain.kind, domain.index);
  m_rowSel.append(selected ? 1 : 0);
  auto* item = new QListWidgetItem(selected ? m_iconBlockSel : m_iconBlock, domain.name, ui.domainlist);
  item->setData(Qt::UserRole, row);
}

// Can be called again: m_domain is not touched, so the flags return to the last applied selection
// and unconfirmed clicks are lost.
void CChangeDomainDlg::FillDomain() {
  ui.domainlist->clear();
  rows_.clear();
  m_rowSel.clear();
  m_nRowNum = 0;
  m_nTypeNum = 0;
  const CConfig& config = context_.config();
  const QHash<int, QString>& names = config.getGPType();
  const int last = m_bTypeOnly ? kLastTypeOnlyCategory : kLastCategory;
  for (int id = 0; id <= last; ++id) {
    const QString name = names.value(id);
    if (name.isEmpty())
      continue;
    // The index is the category id, not the row: if id 1 has no name, id 2 lands in row 1 but
    // keeps index 2.
    addRow(GpDomain_Struct{0, qint16(id), name});
    ++m_nTypeNum;
  }
  if (m_bTypeOnly) {
    FitIconGrid(ui.domainlist);
    return;
  }
  const QLocale locale;
  // The order fixes the kind numbers: area 1, industry 2, concept 3, read below as lists[kind -
  // 1].
  const QVector<BlockData>* lists[] = {&config.getAllAreaBlock(), &config.getAllIndustryBlock(),
                                       &config.getAllConceptBlock()};
  for (int kind = 1; kind <= 3; ++kind) {
    const QVector<BlockData>& blocks = *lists[kind - 1];
    for (int i = 0; i < blocks.size(); ++i)
      addRow(GpDomain_Struct{qint16(kind), qint16(i), GetStockNameByLocale(blocks[i].stock, locale)});
  }
  QVector<UserBlock> users;
  context_.quoteLink().GetBlock(users);
  for (int i = 0; i < users.size(); ++i)
    addRow(GpDomain_Struct{kUserBlockKind, qint16(i), userBlockText(users[i].name)});
  FitIconGrid(ui.domainlist);
}

void CChangeDomainDlg::OnListItemClicked(QListWidgetItem* item) {
  // A single-selection list toggles the clicked row only.
  QList<QListWidgetItem*> rows;
  // In the other selection modes each selected row flips on its own, so a mix of on and off comes
  // out reversed.
  if (ui.domainlist->selectionMode() == QAbstractItemView::SingleSelection || ui.domainlist->selectedItems().isEmpty()) {
    if (item)
      rows << item;
  } else {
    rows = ui.domainlist->selectedItems();
  }
  for (QListWidgetItem* row : rows) {
    const int n = row->data(Qt::UserRole).toInt();
    if (n < 0 || n >= m_rowSel.size())
      continue;
    m_rowSel[n] = m_rowSel[n] ? 0 : 1;
    row->setIcon(m_rowSel[n] ? m_iconBlockSel : m_iconBlock);
  }
}

void CChangeDomainDlg::OnOk() {
  // With m_bKeepDomain the dialog is still accepted, but m_domain keeps what the caller put there.
  if (!m_bKeepDomain) {
    m_nDomainNum = 0;
    m_domain.clear();
    for (int row = 0; row < m_nRowNum && row < m_rowSel.size(); ++row) {
      if (m_rowSel[row] == 1)
        FillGPDomain(row);
    }
  }
  done(1);
}

void CChangeDomainDlg::OnCancel() { done(0); }

GpDomain_Struct CChangeDomainDlg::rowDomain(int row) const {
  return row >= 0 && row < rows_.size() ? rows_[row] : GpDomain_Struct{};
}

int CChangeDomainDlg::FillGPDomain(int row) {
  if (row < 0 || row >= rows_.size())
    return m_nDomainNum;
  // Cuts or pads the list to the valid count so that the append lands at index m_nDomainNum: with
  // a count of 2 and 5 stored entries, 3 are dropped and the new one gets index 2.
  m_domain.resize(m_nDomainNum);
  m_domain.append(rows_[row]);
  return ++m_nDomainNum;
}

// Compares kind and index but not the name, so a translated name does not matter. The count and
// the vector are separate public fields, hence both bounds.
bool CChangeDomainDlg::TestSelected(int kind, int index) const {
  for (int i = 0; i < m_nDomainNum && i < m_domain.size(); ++i) {
    if (m_domain[i].kind == kind && m_domain[i].index == index)
      return true;
  }
  return false;
}

}  // namespace Orvex
