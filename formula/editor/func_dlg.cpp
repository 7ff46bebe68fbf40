#include "formula/editor/func_dlg.h"

#include <QTreeWidgetItem>

#include <set>

#include "formula/editor/column_font.h"
#include "formula/editor/formular_global.h"

namespace {

const std::map<uint64_t, FunctionTableInf>& functionTable() {
  return CFormularGlobal::Instance().functions();
}

uint32_t groupOf(uint64_t id) { return uint32_t(id >> 32); }

}  // namespace

CFuncDlg::CFuncDlg(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  setFixedSize(490, 628);
  ui.treeType->setHeaderHidden(true);
  ui.treeName->setHeaderHidden(true);
  // The names are padded to line the descriptions up.
  useColumnFont(ui.treeName);
  Init();
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CFuncDlg::OnOk);
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &CFuncDlg::OnCancel);
  connect(ui.treeName, &QTreeWidget::currentItemChanged, this, &CFuncDlg::OnTreeNameChanged);
  connect(ui.treeType, &QTreeWidget::currentItemChanged, this, &CFuncDlg::OnTreeTypeChanged);
  connect(ui.lineEdit_value, &QLineEdit::textChanged, this, &CFuncDlg::OnSearchContent);
  connect(ui.pushButton_find, &QPushButton::clicked, this, &CFuncDlg::OnFindNext);
}

CFuncDlg::~CFuncDlg() = default;

void CFuncDlg::Init() {
  const auto& table = functionTable();
  if (table.empty()) return;
  const uint32_t current = GetCurrentGroup();
  ui.treeType->clear();
  auto* all = new QTreeWidgetItem(ui.treeType, QStringList(tr("全部函数")));
  QTreeWidgetItem* marked = current == 0 ? all : nullptr;
  std::set<uint32_t> seen;
  for (const auto& entry : table) {
    const uint32_t group = groupOf(entry.first);
    if (!seen.insert(group).second) continue;
    auto* row = new QTreeWidgetItem(ui.treeType, QStringList(entry.second.strGroup));
    row->setData(0, Qt::UserRole, group);
    if (group == current && !marked) marked = row;
  }
  // The marked group is the current one, its functions listed.
  if (marked) ui.treeType->setCurrentItem(marked);
  UpdateShowTree(GetCurrentGroup());
}

uint32_t CFuncDlg::GetCurrentGroup() const {
  const QTreeWidgetItem* row = ui.treeType->currentItem();
  if (!row) return 0;
  const QVariant group = row->data(0, Qt::UserRole);
  return group.isValid() ? group.toUInt() : 0;
}

void CFuncDlg::UpdateShowTree(uint32_t group) {
  ui.treeName->clear();
  for (const auto& entry : functionTable()) {
    if (group != 0 && groupOf(entry.first) != group) continue;
    const FunctionTableInf& f = entry.second;
    auto* row = new QTreeWidgetItem(ui.treeName, QStringList(f.strName.leftJustified(20) + ':' + f.strDesc));
    row->setData(0, Qt::UserRole, qulonglong(entry.first));
  }
}

void CFuncDlg::OnTreeTypeChanged() { UpdateShowTree(GetCurrentGroup()); }

void CFuncDlg::OnTreeNameChanged() {
  const QTreeWidgetItem* row = ui.treeName->currentItem();
  if (!row) {
    m_strHelp.clear();
    ui.textEdit->clear();
    return;
  }
  m_nFuncId = row->data(0, Qt::UserRole).toULongLong();
  const auto& table = functionTable();
  const auto found = table.find(m_nFuncId);
  const FunctionTableInf f = found != table.end() ? found->second : FunctionTableInf();
  m_strHelp = f.strName + "  " + f.strDesc + "\r\n" + f.strHelp;
  ui.textEdit->setPlainText(m_strHelp);
}

void CFuncDlg::showFirstMatch() {
  if (m_mapFind.empty()) return;
  const uint64_t id = m_mapFind.begin()->first;
  UpdateShowTree(groupOf(id));
  for (int i = 0; i < ui.treeName->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ui.treeName->topLevelItem(i);
    if (row->data(0, Qt::UserRole).toULongLong() == id) {
      ui.treeName->setCurrentItem(row);
      break;
    }
  }
  m_mapFind.erase(m_mapFind.begin());
}

void CFuncDlg::OnSearchContent(const QString& text) {
  m_mapFind.clear();
  for (const auto& entry : functionTable()) {
    const FunctionTableInf& f = entry.second;
    if (f.strName.contains(text, Qt::CaseInsensitive) || f.strDesc.contains(text, Qt::CaseInsensitive))
      m_mapFind.insert(entry);
  }
  showFirstMatch();
}

void CFuncDlg::OnFindNext() {
  if (m_mapFind.empty()) {
    OnSearchContent(ui.lineEdit_value->text());
    return;
  }
  showFirstMatch();
}

void CFuncDlg::OnOk() {
  if (ui.treeName->currentItem()) accept();
}

void CFuncDlg::OnCancel() { reject(); }
