// The formula manager's group dialogs and its group and formula deletions.
#include <QMessageBox>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "common/platform/apphome.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/store_failure.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/formular_notify.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/store_failure_text.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/engine_c_api.h"

const unsigned CIDEMainWnd::SystemGroupKeys[16] = {
    2093844373u, 3177120473u, 3376443722u, 3925436624u, 3775679522u, 3837319478u,
    3575796839u, 3653412047u, 1350082291u, 155717872u,  1804449319u, 1379221932u,
    3977538466u, 3581009260u, 1932444404u, 2197370495u};

namespace {

constexpr int32_t kSystemBit = 1 << 0;

bool isSystemGroup(unsigned key) {
  return std::find(std::begin(CIDEMainWnd::SystemGroupKeys), std::end(CIDEMainWnd::SystemGroupKeys),
                   key) != std::end(CIDEMainWnd::SystemGroupKeys);
}

uint32_t keyOf(const QString& name) {
  QByteArray gbk = toGBK(name);
  return String2Hash(reinterpret_cast<unsigned char*>(gbk.data()));
}

}  // namespace

CGroupDlg::CGroupDlg(QWidget* parent) : QDialog(parent) {
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CGroupDlg::OnOk);
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &CGroupDlg::OnCancel);
  // Typing goes to the name, not to the caption's close button.
  ui.lineEdit_Name->setFocus();
}

CGroupDlg::~CGroupDlg() = default;

void CGroupDlg::OnOk() {
  m_strName = ui.lineEdit_Name->text();
  if (m_check && !m_check(this, m_strName)) {
    ui.lineEdit_Name->setFocus();
    return;
  }
  accept();
}

void CGroupDlg::OnCancel() { reject(); }

CRenameDlg::CRenameDlg(QWidget* parent) : QDialog(parent) {
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CRenameDlg::OnOk);
  connect(ui.pushButton_Cancel, &QPushButton::clicked, this, &CRenameDlg::OnCancel);
  ui.lineEdit_NewName->setFocus();
}

CRenameDlg::~CRenameDlg() = default;

void CRenameDlg::Init() { ui.label_oldName->setText(m_strOldName); }

void CRenameDlg::OnOk() {
  m_strNewName = ui.lineEdit_NewName->text();
  m_strOldName = ui.label_oldName->text();
  if (m_check && !m_check(this, m_strNewName)) {
    ui.lineEdit_NewName->setFocus();
    return;
  }
  accept();
}

void CRenameDlg::OnCancel() { reject(); }

void CIDEMainWnd::sendDel() {
  FormularNotify::send(CFormularGlobal::Instance().endpoint(), FormularNotify::del(m_nCurSet));
}

void CIDEMainWnd::OnNewgrp() {
  CGroupDlg dlg(this);
  const short set = GetSet();
  dlg.m_check = [set](QDialog* over, const QString& name) {
    if (name.isEmpty()) {
      informOver(over, tr("分组名不能为空!"));
      return false;
    }
    ClearStoreFailure();
    if (AddGroup(set, toGBK(name).constData(), 0)) return true;
    // Refused without a store failure: the set has a group of that key.
    informOver(over, LastStoreFailure().empty() ? tr("数据库中已经有这个分组!")
                                                : storeFailureText(tr("新建分组失败!")));
    return false;
  };
  if (dlg.exec() != QDialog::Accepted) return;
  CFormularGlobal::Instance().ChangeSelfFace();
  UpdateTree();
}

void CIDEMainWnd::OnClickModifyGroup() {
  CRenameDlg dlg(this);
  dlg.m_strOldName = GetGroupName();
  dlg.Init();
  CFormularGlobal& g = CFormularGlobal::Instance();
  const short set = GetSet();
  m_nGroupKey = GetGroupKey();
  // Refusals of the group itself close the dialog; refusals of the new
  // name keep it open for another.
  bool refused = false;
  dlg.m_check = [&](QDialog* over, const QString& newName) {
    const QString oldName = dlg.m_strOldName;
    if (oldName.isEmpty()) {
      informOver(over, tr("分组名不能为空"));
      return refused = true;
    }
    if (newName.isEmpty()) {
      informOver(over, tr("分组名不能为空"));
      return false;
    }
    if (newName == oldName) {
      informOver(over, tr("分组名不能相同"));
      return false;
    }
    if (m_nGroupKey == 0) return refused = true;
    if (m_nGroupKey == kOtherGroupKey || isSystemGroup(m_nGroupKey)) {
      informOver(over, m_nGroupKey == kOtherGroupKey ? tr("''其他'组，不能修改!") : tr("系统公式分组，不能修改!"));
      return refused = true;
    }
    if (g.groupExist(set, keyOf(newName))) {
      informOver(over, tr("数据库中已经有这个分组"));
      return false;
    }
    ClearStoreFailure();
    if (renameGroup(set, newName)) return true;
    informOver(over, storeFailureText(tr("修改分组名失败!")));
    return false;
  };
  if (dlg.exec() != QDialog::Accepted || refused) return;
  g.ChangeSelfFace();
  UpdateTree();
}

// The new group, its formulas moved into it in the store, the old group
// gone; a store that refuses a step leaves memory and the store as before.
bool CIDEMainWnd::renameGroup(short set, const QString& newName) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  const uint32_t newKey = keyOf(newName);
  if (!face || !AddGroup(set, toGBK(newName).constData(), 0)) return false;
  std::vector<SelfIndex*> moved;
  const int count = face->GetSelfNum(set);
  for (int i = 0; i < count; ++i)
    if (SelfIndex* rec = face->GetIndexInfo(set, i))
      if (rec->ngrp == m_nGroupKey) {
        rec->ngrp = newKey;
        moved.push_back(rec);
      }
  if (face->SaveIt(set, nullptr, nullptr) && DelGroup(set, m_nGroupKey, 0)) return true;
  for (SelfIndex* rec : moved) rec->ngrp = m_nGroupKey;
  face->SaveIt(set, nullptr, nullptr);
  DelGroup(set, newKey, 0);
  return false;
}

void CIDEMainWnd::OnDelgroup() {
  m_nGroupKey = GetGroupKey();
  if (m_nGroupKey == 0) {
    sendDel();
    return;
  }
  if (m_nGroupKey == kOtherGroupKey) {
    inform(tr("'其他'组，不能删除!"));
    return;
  }
  if (isSystemGroup(m_nGroupKey)) {
    inform(tr("系统公式分组，不能删除!"));
    return;
  }
  CFormularGlobal& g = CFormularGlobal::Instance();
  const short set = GetSet();
  ISelfFace* face = g.selfFace();
  int formulas = 0;
  for (int i = 0, n = face ? face->GetSelfNum(set) : 0; i < n; ++i)
    if (const SelfIndex* rec = face->GetIndexInfo(set, i)) formulas += rec->ngrp == m_nGroupKey ? 1 : 0;
  const QString group = GetGroupName();
  if (!confirm(formulas > 0 ? tr("确定删除分组\"%1\"及其中的%2个公式吗?").arg(group).arg(formulas)
                            : tr("确定删除分组\"%1\"吗?").arg(group)))
    return;
  ClearStoreFailure();
  const bool deleted = deleteGroupFormulas(set, m_nGroupKey) && DelGroup(set, m_nGroupKey, 0);
  g.ChangeSelfFace();
  UpdateTree();
  if (!deleted) inform(storeFailureText(tr("删除分组失败!")));
  sendDel();
}

bool CIDEMainWnd::deleteGroupFormulas(short set, unsigned key) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  if (!face) return true;
  // A deletion moves the next formula into slot i: read it again.
  for (int i = 0; i < face->GetSelfNum(set);) {
    const SelfIndex* rec = face->GetIndexInfo(set, i);
    if (!rec || rec->ngrp != key) {
      ++i;
      continue;
    }
    const short own = rec->nset;
    char code[sizeof rec->code + 1] = {};
    std::memcpy(code, rec->code, sizeof rec->code);
    if (!face->DelOne(own, code)) return false;
    noteDeleted(own, code);
  }
  return true;
}

void CIDEMainWnd::OnDelgs() {
  CFormularGlobal& g = CFormularGlobal::Instance();
  ISelfFace* face = g.selfFace();
  const short set = GetSet();
  const QByteArray code = toGBK(GetKeyName());
  const SelfIndex* rec = face ? face->GetIt(set, code.constData()) : nullptr;
  if (rec) {
    const QString recCode = fromGBK(rec->code, sizeof rec->code);
    const QString recName = fromGBK(rec->name, sizeof rec->name);
    if (rec->ndelstatus & kSystemBit) {
      inform(tr("%1:%2 是系统公式，不能删除!").arg(recCode, recName));
      return;
    }
    if (int(rec->userlevel) > g.userLevel()) {
      inform(tr("%1:%2 高于用户级别，不能删除!").arg(recCode, recName));
      return;
    }
    if (!confirm(tr("确定删除公式%1:%2吗?").arg(recCode, recName))) return;
    ClearStoreFailure();
    if (face->DelOne(set, code.constData())) {
      g.ChangeSelfFace();
      noteDeleted(set, code.constData());
      inform(tr("公式已经删除"));
      UpdateTree();
    } else {
      inform(storeFailureText(tr("删除公式失败!")));
    }
  }
  sendDel();
}

void CIDEMainWnd::OnDeldb() {
  const QString title = QStringLiteral("Pravelto");
  if (CMessageBox::message(this, QMessageBox::Information, tr("您确信删除现有全部公式吗!"), title,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  CreateFormularUS(orvex::platform::applicationHomePathText(), 1);
  inform(tr("删除公式库成功!"), title);
  UpdateTree();
}
