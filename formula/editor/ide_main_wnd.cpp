#include "formula/editor/ide_main_wnd.h"

#include <QMessageBox>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "formula/compiler/selfface.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/formular_notify.h"
#include "formula/editor/pass_dlg.h"
#include "formula/editor/text_helpers.h"
#include "formula/editor/txt_edit_dlg.h"
#include "formula/kernel/engine_c_api.h"

bool CIDEMainWnd::m_bNeedAuth = false;

namespace {

constexpr int32_t kSystemBit = 1 << 0;
constexpr int32_t kHiddenBit = 1 << 7;

QByteArray codeOf(const SelfIndex& rec) {
  return QByteArray(rec.code, int(strnlen(rec.code, sizeof rec.code)));
}

QByteArray passwordOf(const SelfIndex& rec) {
  return QByteArray(rec.passwd, int(strnlen(rec.passwd, sizeof rec.passwd)));
}

}  // namespace

CIDEMainWnd::CIDEMainWnd(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFixedSize(390, 455);
  std::memset(&m_authCode, 0, sizeof m_authCode);

  ui.pushButton_modifyActive->hide();
  ui.ZBtree->setHeaderHidden(true);
  connect(ui.pushButton_BGSZ, &QPushButton::clicked, this, &CIDEMainWnd::OnBgsz);
  connect(ui.pushButton_BALL, &QPushButton::clicked, this, &CIDEMainWnd::OnBall);
  connect(ui.pushButton_BSYSTEM, &QPushButton::clicked, this, &CIDEMainWnd::OnSysFormular);
  connect(ui.pushButton_BUSER, &QPushButton::clicked, this, &CIDEMainWnd::OnUserFormular);
  connect(ui.pushButton_BROWS, &QPushButton::clicked, this, &CIDEMainWnd::OnBrows);
  connect(ui.pushButton_NEWGS, &QPushButton::clicked, this, &CIDEMainWnd::OnNewgs);
  connect(ui.pushButton_NEWGRP, &QPushButton::clicked, this, &CIDEMainWnd::OnNewgrp);
  connect(ui.pushButton_DELGS, &QPushButton::clicked, this, &CIDEMainWnd::OnDelgs);
  connect(ui.pushButton_IMPORTGS, &QPushButton::clicked, this, &CIDEMainWnd::OnImport);
  connect(ui.pushButton_EXPORTGS, &QPushButton::clicked, this, &CIDEMainWnd::OnExport);
  connect(ui.pushButton_MODIFYGROUP, &QPushButton::clicked, this, &CIDEMainWnd::OnClickModifyGroup);
  connect(ui.pushButton_DELGROUP, &QPushButton::clicked, this, &CIDEMainWnd::OnDelgroup);
  connect(ui.pushButton_modifyActive, &QPushButton::clicked, this,
          &CIDEMainWnd::OnBnClickedBtnModifyactive);
  connect(ui.pushButton_SELCTOK, &QPushButton::clicked, this, &CIDEMainWnd::OnBnClickedSelectok);
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CIDEMainWnd::OnBnClickedOk);
  connect(ui.ZBtree, &QTreeWidget::itemExpanded, this, &CIDEMainWnd::OnTreeItemExpand);
  connect(ui.ZBtree, &QTreeWidget::currentItemChanged, this, &CIDEMainWnd::OnTreeCurrentItemExpand);
  connect(ui.ZBtree, &QTreeWidget::itemDoubleClicked, this, &CIDEMainWnd::OnTreeItemDoubleClicked);
  connect(ui.ZBtree, &QTreeWidget::itemPressed, this, &CIDEMainWnd::OnTreeItemPressed);

  InitData();
  if (m_bNeedAuth) {
    firstActivation();
    if (!m_bActivationRefused) ui.pushButton_modifyActive->show();
  }
}

CIDEMainWnd::~CIDEMainWnd() = default;

int CIDEMainWnd::exec() {
  if (m_bActivationRefused) {
    setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  return QDialog::exec();
}

void CIDEMainWnd::inform(const QString& text, const QString& title) {
  CMessageBox::message(this, QMessageBox::Information, text, title.isEmpty() ? tr("提示") : title,
                       QMessageBox::Ok);
}

void CIDEMainWnd::informOver(QWidget* parent, const QString& text) {
  CMessageBox::message(parent, QMessageBox::Information, text, tr("提示"), QMessageBox::Ok);
}

bool CIDEMainWnd::confirm(const QString& question) {
  return CMessageBox::message(this, QMessageBox::Information, question, tr("提示"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CIDEMainWnd::InitData() {
  m_vecDeleted.clear();
  m_vecExpend.clear();
  UpdateTree();
  ui.progressBar->setRange(0, 100);
  ui.progressBar->setValue(0);
  ui.progressBar->hide();
  if (m_bNeedAuth) {
    std::strncpy(m_authCode.Company, "Tavrin", sizeof m_authCode.Company - 1);
    m_authCode.Activate = 0;
    GetAuthorizeCode(&m_authCode);
  }
}

void CIDEMainWnd::UpdateTree() {
  CFormularGlobal& g = CFormularGlobal::Instance();
  const std::map<short, QString>& names = g.formularInfo();
  const std::map<short, std::vector<GroupTableInfo>>& groups = g.groupInfo();
  m_mapSetItem.clear();
  ui.ZBtree->clear();
  ISelfFace* face = g.selfFace();
  for (short set : g.formularSet()) {
    const auto name = names.find(set);
    auto* setRow = new QTreeWidgetItem(QStringList(name != names.end() ? name->second : QString()));
    m_mapSetItem[set] = setRow;
    setRow->setData(0, Qt::UserRole, int(set));
    ui.ZBtree->addTopLevelItem(setRow);

    std::map<unsigned, QTreeWidgetItem*> groupRows;
    if (m_nShowMode == 0) {
      const auto own = groups.find(set);
      if (own != groups.end())
        for (const GroupTableInfo& group : own->second) {
          auto* row = new QTreeWidgetItem(setRow, QStringList(group.strName));
          row->setData(0, Qt::UserRole, group.nKey);
          groupRows.emplace(group.nKey, row);
        }
      if (!groupRows.count(kOtherGroupKey)) {
        auto* row = new QTreeWidgetItem(setRow, QStringList(tr("其他")));
        row->setData(0, Qt::UserRole, kOtherGroupKey);
        groupRows.emplace(kOtherGroupKey, row);
      }
    }
    if (!face) continue;
    const int count = face->GetSelfNum(set);
    for (int i = 0; i < count; ++i) {
      const SelfIndex* rec = face->GetIndexInfo(set, i);
      if (!rec || (rec->ndelstatus & kHiddenBit)) continue;
      const bool system = rec->ndelstatus & kSystemBit;
      if ((m_nShowMode == 2 && !system) || (m_nShowMode == 3 && system)) continue;
      QString text = fromGBK(rec->code, sizeof rec->code);
      if (IsDeleted(rec)) text += tr("(已删除)");
      text += ':';
      if (text.size() < 10) text = text.leftJustified(10);
      text += fromGBK(rec->name, sizeof rec->name);
      QTreeWidgetItem* parentRow = setRow;
      if (m_nShowMode == 0) {
        const uint32_t key = rec->ngrp;  // the record is packed
        const auto group = groupRows.find(key);
        parentRow = group != groupRows.end() ? group->second : groupRows[kOtherGroupKey];
      }
      new QTreeWidgetItem(parentRow, QStringList(text));
    }
  }
  ui.ZBtree->expandAll();
  const auto first = m_mapSetItem.find(0);
  if (first != m_mapSetItem.end()) first->second->setSelected(true);
}

void CIDEMainWnd::OnBgsz() {
  m_nShowMode = 0;
  UpdateTree();
}

void CIDEMainWnd::OnBall() {
  m_nShowMode = 1;
  UpdateTree();
}

void CIDEMainWnd::OnSysFormular() {
  m_nShowMode = 2;
  UpdateTree();
}

void CIDEMainWnd::OnUserFormular() {
  m_nShowMode = 3;
  UpdateTree();
}

void CIDEMainWnd::OnRef() { UpdateTree(); }

bool CIDEMainWnd::isSetRow(const QTreeWidgetItem* row) const {
  return std::any_of(m_mapSetItem.begin(), m_mapSetItem.end(),
                     [row](const auto& entry) { return entry.second == row; });
}

short CIDEMainWnd::GetSet() const {
  for (const QTreeWidgetItem* row = ui.ZBtree->currentItem(); row; row = row->parent())
    if (isSetRow(row)) return short(row->data(0, Qt::UserRole).toInt());
  return 0;
}

QString CIDEMainWnd::GetKeyName() const {
  const QTreeWidgetItem* row = ui.ZBtree->currentItem();
  if (!row) return QString();
  const QString text = row->text(0);
  const int colon = text.indexOf(':');
  return colon < 0 ? text : text.left(colon);
}

const QTreeWidgetItem* CIDEMainWnd::groupLevelRow() const {
  for (const QTreeWidgetItem* row = ui.ZBtree->currentItem(); row; row = row->parent())
    if (row->parent() && isSetRow(row->parent())) return row;
  return nullptr;
}

QString CIDEMainWnd::GetGroupName() const {
  const QTreeWidgetItem* row = groupLevelRow();
  return row ? row->text(0) : QString();
}

unsigned CIDEMainWnd::GetGroupKey() const {
  const QTreeWidgetItem* row = groupLevelRow();
  return row ? row->data(0, Qt::UserRole).toUInt() : 0u;
}

bool CIDEMainWnd::IsDeleted(const SelfIndex* rec) const {
  if (!rec) return false;
  const QByteArray code = codeOf(*rec);
  return std::any_of(m_vecDeleted.begin(), m_vecDeleted.end(), [&](const auto& deleted) {
    return deleted.first == rec->nset && deleted.second == code;
  });
}

bool CIDEMainWnd::IsDepend(const QString& name, const QString& parent) const {
  return std::any_of(m_vecExpend.begin(), m_vecExpend.end(), [&](const EXPEND_NODE& node) {
    return node.strName == name && node.strParent == parent;
  });
}

void CIDEMainWnd::noteDeleted(short set, const char* code) {
  m_vecDeleted.emplace_back(set, QByteArray(code, int(strnlen(code, sizeof(SelfIndex::code)))));
}

void CIDEMainWnd::forgetStoredAgain() {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!face) return;
  m_vecDeleted.erase(std::remove_if(m_vecDeleted.begin(), m_vecDeleted.end(),
                                    [face](const auto& deleted) {
                                      return face->GetIt(deleted.first, deleted.second.constData()) !=
                                             nullptr;
                                    }),
                     m_vecDeleted.end());
}

void CIDEMainWnd::OnBrows() {
  const QTreeWidgetItem* row = ui.ZBtree->currentItem();
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!row || row->childCount() > 0 || !face) return;
  const short set = GetSet();
  const QByteArray code = toGBK(GetKeyName());
  const SelfIndex* rec = face->GetIt(set, code.constData());
  if (!rec) return;
  if (!rec->source || !*rec->source) {
    inform(tr("无此公式源码!"));
    return;
  }
  if (int(rec->userlevel) > CFormularGlobal::Instance().userLevel()) {
    inform(CFormularGlobal::Instance().limitInfo());
    return;
  }
  if (rec->passwd[0] != '\0') {
    CPassDlg check(nullptr);
    check.m_strPassword = passwordOf(*rec);
    if (check.exec() != QDialog::Accepted) return;
    rec = face->GetIt(set, code.constData());
    if (!rec) return;
  }
  CTxtEditDlg dlg(nullptr);
  dlg.m_nHash = rec->hash;
  dlg.m_nSet = set;
  dlg.m_strKey = fromGBK(rec->code, sizeof rec->code);
  if (dlg.exec() == QDialog::Accepted) {
    forgetStoredAgain();
    UpdateTree();
  }
}

void CIDEMainWnd::OnTreeItemDoubleClicked(QTreeWidgetItem*, int) { OnBrows(); }

void CIDEMainWnd::OnNewgs() {
  CTxtEditDlg dlg(nullptr);
  dlg.m_nHash = 0;
  dlg.m_nSet = GetSet();
  dlg.m_strType = GetGroupName();
  if (dlg.exec() == QDialog::Accepted) {
    forgetStoredAgain();
    UpdateTree();
  }
}

void CIDEMainWnd::OnBnClickedSelectok() {
  if (m_nCurIndex < 0) {
    inform(tr("请选择公式!\r\n"));
    return;
  }
  FormularNotify::send(CFormularGlobal::Instance().endpoint(),
                       FormularNotify::select(GetSet(), GetKeyName()));
  accept();
}

void CIDEMainWnd::OnBnClickedOk() { accept(); }

void CIDEMainWnd::OnClose() { reject(); }

void CIDEMainWnd::OnTreeCurrentItemExpand(QTreeWidgetItem*, QTreeWidgetItem*) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!face) return;
  const short set = GetSet();
  const QString key = GetKeyName();
  QByteArray code = toGBK(key);
  const SelfIndex* rec = face->GetIt(set, code.constData());
  if (!rec) return;
  ui.label_staticInfo->setText(tr("公式:%1 中文名:%2 作者:%3 ")
                                   .arg(key, fromGBK(rec->name, sizeof rec->name),
                                        fromGBK(rec->author, sizeof rec->author)));
  m_nCurSet = set;
  m_nCurIndex = face->GetIndexNo(set, code.data());
}

void CIDEMainWnd::OnTreeItemExpand(QTreeWidgetItem* item) {
  if (!item) return;
  EXPEND_NODE node{item->text(0), item->parent() ? item->parent()->text(0) : QString()};
  const auto same = [&](const EXPEND_NODE& other) {
    return other.strName == node.strName && other.strParent == node.strParent;
  };
  const auto found = std::find_if(m_vecExpend.begin(), m_vecExpend.end(), same);
  if (item->isExpanded()) {
    if (found == m_vecExpend.end()) m_vecExpend.push_back(node);
  } else if (found != m_vecExpend.end()) {
    m_vecExpend.erase(found);
  }
}

void CIDEMainWnd::OnTreeItemPressed(QTreeWidgetItem*, int) {}
void CIDEMainWnd::OnGscfg() {}
void CIDEMainWnd::LoadKeyFunc() {}

void CIDEMainWnd::firstActivation() {
  if (m_authCode.Activate != 0) return;
  inform(tr("初次启动，请设置导入导出激活密码!"));
  CPassDlg dlg(nullptr);
  dlg.m_bActivate = true;
  dlg.m_pAuthorize = &m_authCode;
  if (dlg.exec() != QDialog::Accepted) {
    m_bActivationRefused = true;
    return;
  }
  m_authCode.Activate = 1;
  SetAuthorizeCode(&m_authCode);
  inform(tr("加密公式导入导出功能已激活"));
}

void CIDEMainWnd::OnBnClickedBtnModifyactive() {
  if (!m_bNeedAuth) return;
  inform(tr("请输入原激活密码!\r\n"));
  CPassDlg check(nullptr);
  check.m_strPassword =
      QByteArray(m_authCode.AuthorizeCode, int(strnlen(m_authCode.AuthorizeCode, sizeof m_authCode.AuthorizeCode)));
  if (check.exec() != QDialog::Accepted) return;
  inform(tr("请输入新的激活密码!\r\n"));
  CPassDlg change(nullptr);
  change.m_bActivate = true;
  change.m_pAuthorize = &m_authCode;
  if (change.exec() == QDialog::Accepted) SetAuthorizeCode(&m_authCode);
}
